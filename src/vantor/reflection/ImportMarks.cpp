/*
 * Keeps the import marks and activator ids of classes, and the names of marked modules, in one
 * process-wide store. The Mark functions write to it and the others only read. Import marks are
 * inherited through FindMark, while activator ids belong to the exact class.
 */
#include "vantor/reflection/ImportMarks.h"

#include <deque>
#include <map>
#include <set>
#include <unordered_set>

namespace Vantor
{

namespace
{

// Classes are keyed by the address of their TypeInfo, so that object must stay in place as long as
// its marks are used.
struct Marks
{
    std::set<std::string, std::less<>> assemblies;
    std::map<const Runtime::TypeInfo*, ImportableTypeAttribute> importable;
    std::map<const Runtime::TypeInfo*, HashedString> activatorIDs;
};

// Built on the first call, so marks can be set even during static initialisation.
Marks& AllMarks()
{
    static Marks marks;
    return marks;
}

} // namespace

void ImportMarks::MarkAssembly(std::string_view module)
{
    AllMarks().assemblies.emplace(module);
}

bool ImportMarks::IsAssemblyMarked(std::string_view module)
{
    return AllMarks().assemblies.contains(module);
}

void ImportMarks::MarkImportable(const Runtime::TypeInfo& type, ImportableTypeMethod method)
{
    AllMarks().importable[&type] = {method};
}

std::optional<ImportableTypeAttribute> ImportMarks::OwnMark(const Runtime::TypeInfo& type)
{
    const auto& importable = AllMarks().importable;
    const auto found = importable.find(&type);
    if (found == importable.end())
        return std::nullopt;
    return found->second;
}

std::optional<ImportableTypeAttribute> ImportMarks::FindMark(const Runtime::TypeInfo& type)
{
    // Breadth first, so that the nearest marked base wins.
    std::deque<const Runtime::TypeInfo*> queue{&type};
    std::unordered_set<const Runtime::TypeInfo*> seen;
    while (!queue.empty())
    {
        const auto* next = queue.front();
        queue.pop_front();
        // A base reached by two paths is examined once.
        if (!seen.insert(next).second)
            continue;
        if (auto mark = OwnMark(*next))
            return mark;
        // Bases join in declared order, so of two marked bases equally near, the one listed first
        // wins.
        queue.insert(queue.end(), next->bases.begin(), next->bases.end());
    }
    return std::nullopt;
}

void ImportMarks::MarkActivatorID(const Runtime::TypeInfo& type, const std::optional<std::string>& id)
{
    if (id)
        AllMarks().activatorIDs[&type] = HashedString(*id);
    else
        AllMarks().activatorIDs.erase(&type);
}

HashedString ImportMarks::ActivatorID(const Runtime::TypeInfo& type)
{
    const auto& ids = AllMarks().activatorIDs;
    const auto found = ids.find(&type);
    // The default key tells TypeActivator::GetTypeID to use the class name.
    return found == ids.end() ? HashedString() : found->second;
}

} // namespace Vantor
