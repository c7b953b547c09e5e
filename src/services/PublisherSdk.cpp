#include "services/PublisherSdk.h"

#include "services/OutsideCalls.h"
#include "services/ScriptedReplies.h"

#include <memory>
#include <string>

namespace Services
{

namespace
{

/// Records each call under its SDK's name and answers none; a text method answers the empty text.
class RecordingObject : public Runtime::Android::JavaObject
{
public:
    explicit RecordingObject(std::string sdk) : m_sdk(std::move(sdk)) {}

    Base::Value Call(std::string_view method, const Base::ValueList& arguments) override
    {
        RecordCall(m_sdk, method, arguments);
        AnswerAsScripted(m_sdk, method);
        return {};
    }

private:
    std::string m_sdk;
};

/// The player's class: its one static field is the host activity.
class PlayerClass : public Runtime::Android::JavaObject
{
public:
    Base::Value Call(std::string_view method, const Base::ValueList& arguments) override
    {
        if (method == "currentActivity")
            return std::shared_ptr<Base::Object>(m_activity);
        return m_activity->Call(method, arguments);
    }

private:
    std::shared_ptr<RecordingObject> m_activity = std::make_shared<RecordingObject>("host");
};

} // namespace

void RegisterAndroidStandIns()
{
    // One SDK singleton and one player class for the process, as on a device.
    auto sdk = std::make_shared<RecordingObject>("publisher");
    Runtime::Android::RegisterStaticMethod(PUBLISHER_SDK_CLASS, "getInstance", [sdk](const Base::ValueList&) {
        return Base::Value(std::shared_ptr<Base::Object>(sdk));
    });
    auto player = std::make_shared<PlayerClass>();
    Runtime::Android::RegisterClass(PLAYER_CLASS, [player](const Base::ValueList&) { return player; });
}

} // namespace Services
