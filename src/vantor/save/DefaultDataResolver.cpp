/*
 * Logs both copies, then picks the one to load and returns that same pointer, or null when neither
 * is usable. CanUseData screens each copy first, and only when both pass does PickOfTwo compare
 * their headers. A missing or empty copy therefore never competes on format or save number.
 */
#include "vantor/save/DefaultDataResolver.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"

namespace Vantor
{

namespace
{

// Dereferences both pointers unchecked, so it may run only after CanUseData has accepted both
// copies.
std::shared_ptr<PersistentData> PickOfTwo(const std::shared_ptr<PersistentData>& local,
                                          const std::shared_ptr<PersistentData>& cloud)
{
    if (local->saveFormat() != cloud->saveFormat())
        return cloud->saveFormat() > local->saveFormat() ? cloud : local;
    // Both GUIDs must differ. With equal formats, a local save number of 40 loses to a cloud 12
    // from another device and lineage, but wins when either GUID matches. Two missing GUIDs
    // compare equal, so they count as a match.
    if (local->deviceGUID() != cloud->deviceGUID() && local->saveGUID() != cloud->saveGUID())
        return cloud;
    return cloud->saveNumber() > local->saveNumber() ? cloud : local;
}

} // namespace

std::string DefaultDataResolver::Summary(std::string_view title, const std::shared_ptr<PersistentData>& data)
{
    std::string text(title);
    text += '\n';
    // PickDataToLoad logs before it checks either copy, so null has to be handled here.
    if (!data)
        return text + "- Empty";
    text += "- firstSaveTimestamp: " + Base::ToText(data->firstSaveTimestamp()) + '\n';
    text += "- lastSaveTimestamp: " + Base::ToText(data->lastSaveTimestamp()) + '\n';
    text += "- saveFormat: " + std::to_string(data->saveFormat()) + '\n';
    text += "- saveNumber: " + std::to_string(data->saveNumber()) + '\n';
    text += "- gameVersion: " + data->gameVersion().value_or("") + '\n';
    text += "- deviceGUID: " + data->deviceGUID().value_or("") + '\n';
    text += "- saveGUID: " + data->saveGUID().value_or("");
    return text;
}

bool DefaultDataResolver::CanUseData(const std::shared_ptr<PersistentData>& data) const
{
    // A copy whose only entry is its lineage holds nothing of the player's; choosing it would replace a real save.
    return data && !data->IsEmpty();
}

std::shared_ptr<PersistentData> DefaultDataResolver::PickDataToLoad(const std::shared_ptr<PersistentData>& localData,
                                                                    const std::shared_ptr<PersistentData>& cloudData)
{
    Runtime::Log::Info(Summary("Local Save", localData));
    Runtime::Log::Info(Summary("Cloud Save", cloudData));
    // Asked once per copy, through the virtual method, so an override changes what counts as
    // usable without touching the choice below.
    const bool hasLocal = CanUseData(localData);
    const bool hasCloud = CanUseData(cloudData);
    std::shared_ptr<PersistentData> chosen;
    if (hasLocal && !hasCloud)
    {
        Runtime::Log::Info("[DefaultDataResolver] Only local save available");
        chosen = localData;
    }
    else if (hasCloud && !hasLocal)
    {
        Runtime::Log::Info("[DefaultDataResolver] Only cloud save available");
        chosen = cloudData;
    }
    else if (!hasLocal)
        Runtime::Log::Info("[DefaultDataResolver] Neither local nor cloud save available");
    else
    {
        Runtime::Log::Info("[DefaultDataResolver] Both local and cloud saves available. Picking one to use");
        chosen = PickOfTwo(localData, cloudData);
    }
    Runtime::Log::Info(chosen && chosen == cloudData ? "[DefaultDataResolver] Using cloud save"
                                                     : "[DefaultDataResolver] Using local save");
    return chosen;
}

} // namespace Vantor
