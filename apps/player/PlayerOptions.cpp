#include "PlayerOptions.h"

#include "base/Json.h"
#include "runtime/types/JsonFields.h"

namespace Player
{

namespace
{

template <class T>
void ReadMember(const boost::json::object& object, const char* key, T& target, const std::string& place)
{
    if (const auto* member = object.if_contains(key))
    {
        try
        {
            target = Runtime::FromJson<T>(*member);
        }
        catch (const Base::Error& error)
        {
            throw Base::FormatError("app.json: " + place + key + ": " + error.what());
        }
    }
}

void Only(const boost::json::object& object, std::initializer_list<const char*> keys, const std::string& place)
{
    for (const auto& member : object)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* known) { return member.key() == known; }))
            throw Base::FormatError("app.json: unknown member " + place + std::string(member.key()));
}

} // namespace

void ReadAppDescription(const std::string& text, PlayerOptions& options)
{
    boost::json::value json;
    try
    {
        json = Base::ParseJson(text);
    }
    catch (const Base::FormatError& error)
    {
        throw Base::FormatError(std::string("app.json: ") + error.what());
    }
    const auto* app = json.if_object();
    if (!app)
        throw Base::FormatError("app.json: an object expected");
    Only(*app, {"name", "identifier", "version", "scene", "device"}, "");
    auto& settings = options.application;
    ReadMember(*app, "name", settings.productName, "");
    ReadMember(*app, "identifier", settings.identifier, "");
    ReadMember(*app, "version", settings.version, "");
    ReadMember(*app, "scene", options.scene, "");
    const auto* device = app->if_contains("device");
    if (!device)
        return;
    if (!device->is_object())
        throw Base::FormatError("app.json: device: an object expected");
    const auto& members = device->get_object();
    Only(members,
         {"model", "name", "uniqueIdentifier", "operatingSystem", "systemLanguage", "advertisingIdentifier",
          "networkOperatorName", "screenWidth", "screenHeight", "safeArea"},
         "device.");
    auto& info = settings.device;
    ReadMember(members, "model", info.model, "device.");
    ReadMember(members, "name", info.name, "device.");
    ReadMember(members, "uniqueIdentifier", info.uniqueIdentifier, "device.");
    ReadMember(members, "operatingSystem", info.operatingSystem, "device.");
    ReadMember(members, "systemLanguage", info.systemLanguage, "device.");
    ReadMember(members, "advertisingIdentifier", info.advertisingIdentifier, "device.");
    ReadMember(members, "networkOperatorName", info.networkOperatorName, "device.");
    ReadMember(members, "screenWidth", info.screenWidth, "device.");
    ReadMember(members, "screenHeight", info.screenHeight, "device.");
    ReadMember(members, "safeArea", info.safeArea, "device.");
}

} // namespace Player
