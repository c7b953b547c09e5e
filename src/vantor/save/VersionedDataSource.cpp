/*
 * Picks the load function that matches a save's format and follows the chain when that function
 * passes the work to a lower or higher version. The chain ends with a resolution for the save
 * system, or with the caller's fallback when no function fits or a function comes up twice. The
 * fallback used here locks saving and asks for an empty save.
 */
#include "vantor/save/VersionedDataSource.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "vantor/save/SaveSystem.h"

#include <algorithm>
#include <tuple>

namespace Vantor
{

namespace
{

// Orders versions by major, then minor, build and revision, so 1.10 comes after 1.9.
bool Below(const Version& left, const Version& right)
{
    return std::tie(left.major, left.minor, left.build, left.revision) <
           std::tie(right.major, right.minor, right.build, right.revision);
}

} // namespace

void VersionedFunctionList::Add(std::initializer_list<VersionedMethodAttribute> versions,
                                const VersionedLoadDelegate& function)
{
    for (const auto& mark : versions)
        m_entries.emplace_back(mark.version, function);
}

PersistentLoadResolution
VersionedFunctionList::Load(PersistentData& data,
                            const std::function<PersistentLoadResolution(PersistentData&)>& unknown) const
{
    Version version{data.saveFormat(), 0};
    // Only an exact match starts the chain, and of two entries with one version the first declared
    // wins. Format 3 looks for 3.0 and does not settle for 2.0.
    auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.first == version; });
    if (found == m_entries.end())
        return unknown(data);
    // One flag for each entry bounds the loop: every pass marks a new entry or returns.
    std::vector<bool> run(m_entries.size(), false);
    for (;;)
    {
        // Two functions that pass the work to each other would load for ever: that save is one nobody can read.
        const auto index = static_cast<std::size_t>(found - m_entries.begin());
        if (run[index])
        {
            Runtime::Log::Error(Base::Format("[VersionedDataSource] A load function hands the load of save format {0} "
                                             "back to a function already run",
                                             data.saveFormat()));
            return unknown(data);
        }
        run[index] = true;
        const auto answer = found->second(data);
        const Entry* next = nullptr;
        switch (answer)
        {
        case VersionedLoadResolution::successful:
            return PersistentLoadResolution::successful;
        case VersionedLoadResolution::callNextLowestFunction:
            // Keeps the closest version below the current one, whatever the order of declaration.
            // With 1.0, 4.0 and 2.0 declared and 4.0 just run, 1.0 is taken first and then
            // replaced by 2.0.
            for (const auto& entry : m_entries)
                if (Below(entry.first, version) && (!next || Below(next->first, entry.first)))
                    next = &entry;
            break;
        case VersionedLoadResolution::callNextHighestFunction:
            for (const auto& entry : m_entries)
                if (Below(version, entry.first) && (!next || Below(entry.first, next->first)))
                    next = &entry;
            break;
        default:
            // The remaining answers, 1 and 2, have the same numbers in both enums, so the cast
            // keeps their meaning.
            return static_cast<PersistentLoadResolution>(answer);
        }
        // Passing the work on past the last function leaves nothing undone.
        if (!next)
            return PersistentLoadResolution::successful;
        // The next step counts from the function just chosen, not from the save's own format.
        version = next->first;
        found = m_entries.begin() + (next - m_entries.data());
    }
}

PersistentLoadResolution VersionedFunctionList::HoldSavesForUnknownFormat()
{
    // Without a live save system there is nothing to lock, and the answer is still an empty save.
    if (const auto system = SaveSystem::instance(); system && SaveSystem::exists())
        system->saveLock.Add("UnknownSaveFormat");
    return PersistentLoadResolution::useEmpty;
}

PersistentLoadResolution VersionedDataSource::LoadData(PersistentData& persistentData)
{
    // Called for its effect: it fills m_functions, which the next line dereferences.
    versionedFunctionEntries();
    return m_functions->Load(persistentData, [this](PersistentData& data) { return OnUnknownVersionLoad(data); });
}

PersistentLoadResolution VersionedDataSource::OnUnknownVersionLoad(PersistentData& /*persistentData*/)
{
    return VersionedFunctionList::HoldSavesForUnknownFormat();
}

const std::vector<VersionedFunctionList::Entry>& VersionedDataSource::versionedFunctionEntries()
{
    if (!m_functions)
    {
        // The list is built on demand because a base constructor could not reach the derived
        // class's DeclareVersionedMethods.
        m_functions.emplace();
        DeclareVersionedMethods(*m_functions);
    }
    return m_functions->Entries();
}

} // namespace Vantor
