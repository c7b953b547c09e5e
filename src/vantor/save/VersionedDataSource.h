#pragma once

#include "vantor/buildinfo/VersionExtensions.h"
#include "vantor/core/BehaviourSingleton.h"
#include "vantor/save/IPersistentDataSource.h"
#include "vantor/save/SaveSystem.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantor
{

/// What a versioned load function makes of the save. `useAlternate` and `useEmpty` equal those of
/// `PersistentLoadResolution` and pass through to the save system; success is 1000, not 0.
enum class VersionedLoadResolution : std::int32_t
{
    useAlternate = 1,
    useEmpty = 2,
    successful = 1000,
    callNextHighestFunction = 1001,
    callNextLowestFunction = 1002,
};
BOOST_DESCRIBE_ENUM(VersionedLoadResolution, useAlternate, useEmpty, successful, callNextHighestFunction,
                    callNextLowestFunction)

using VersionedLoadDelegate = std::function<VersionedLoadResolution(PersistentData&)>;

/// The version that a load function reads: two to four numbers as text, or a whole number n meaning n.0.
struct VersionedMethodAttribute
{
    VersionedMethodAttribute(std::string_view text) : version(Version::ParseStrict(text)) {}
    VersionedMethodAttribute(const char* text) : VersionedMethodAttribute(std::string_view(text)) {}
    VersionedMethodAttribute(int major) : version{major, 0} {}
    VersionedMethodAttribute(Version version) : version(version) {}

    Version version;
};

/// The load functions of a versioned source, one entry a version, in the order declared.
class VersionedFunctionList
{
public:
    using Entry = std::pair<Version, VersionedLoadDelegate>;

    /// One entry for each version that the function reads.
    void Add(std::initializer_list<VersionedMethodAttribute> versions, const VersionedLoadDelegate& function);
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// Runs the function of the save's format ("saveFormat" as n.0) and the lower or higher ones it passes the work
    /// to; `unknown` answers for a format that no function reads.
    PersistentLoadResolution Load(PersistentData& data,
                                  const std::function<PersistentLoadResolution(PersistentData&)>& unknown) const;

    /// The holder that an unknown save format puts on the save system's save lock for the rest of the run, so that a
    /// save this build cannot read is never overwritten.
    static PersistentLoadResolution HoldSavesForUnknownFormat();

private:
    std::vector<Entry> m_entries;
};

/// A data source whose load depends on the save's format. A derived class lists its load functions in
/// `DeclareVersionedMethods`; the list is made once, on the first load. An instance of every concrete subclass is
/// made by the save system's type import.
class VersionedDataSource : public Base::Object, public IPersistentDataSource
{
public:
    PersistentLoadResolution LoadData(PersistentData& persistentData) override;
    /// Holds saves back for the rest of the run and loads an empty save.
    virtual PersistentLoadResolution OnUnknownVersionLoad(PersistentData& persistentData);

    const std::vector<VersionedFunctionList::Entry>& versionedFunctionEntries();

protected:
    virtual void DeclareVersionedMethods(VersionedFunctionList& functions) = 0;

private:
    std::optional<VersionedFunctionList> m_functions;
};

/// The same as a scene singleton, which registers with the save system in its first frame.
template <class T>
class VersionedDataSourceSingleton : public BehaviourSingleton<T>, public IPersistentDataSource
{
public:
    PersistentLoadResolution LoadData(PersistentData& persistentData) override
    {
        return m_functions.Load(persistentData, [this](PersistentData& data) { return OnUnknownVersionLoad(data); });
    }
    virtual PersistentLoadResolution OnUnknownVersionLoad(PersistentData& /*persistentData*/)
    {
        return VersionedFunctionList::HoldSavesForUnknownFormat();
    }

    const std::vector<VersionedFunctionList::Entry>& versionedFunctionEntries() const { return m_functions.Entries(); }

protected:
    virtual void DeclareVersionedMethods(VersionedFunctionList& functions) = 0;

    void Awake() override
    {
        BehaviourSingleton<T>::Awake();
        DeclareVersionedMethods(m_functions);
    }
    void Start() override
    {
        if (SaveSystem::exists())
            SaveSystem::instance()->RegisterDataSource(
                std::static_pointer_cast<T>(Base::Share(static_cast<Runtime::Component&>(*this))));
    }

private:
    VersionedFunctionList m_functions;
};

} // namespace Vantor
