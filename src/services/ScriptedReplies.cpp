/*
 * Plays back replies from a script in the package. `AnswerAsScripted` counts the calls of each SDK
 * method, looks for script lines with that method and count, and queues their replies on a
 * component in the world. That component counts frames down in its update and sends each due reply
 * to a scene object by name. Script, counts and component are held in one process-wide state that
 * starts afresh when the component is gone.
 */
#include "services/ScriptedReplies.h"

#include "base/Json.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"
#include "runtime/io/Log.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Services
{

namespace
{

// Among the built-in resources, which every packed package carries as they stand.
constexpr const char* FILE_NAME = "resources/outside-replies.jsonl";

struct Scripted
{
    std::string sdk;
    std::string method;
    int call = 1;
    int after = 1;
    std::string object;
    std::string message;
    std::string text;
};

struct Pending
{
    int framesLeft;
    std::string object;
    std::string message;
    std::string text;
};

// An absent member gives the fallback, but one of another kind raises an error, which ends the
// reading of the whole script.
std::string Member(const boost::json::object& line, std::string_view name, std::string_view fallback = "")
{
    const auto* member = line.if_contains(name);
    if (!member)
        return std::string(fallback);
    if (!member->is_string())
        throw Base::FormatError(std::string(FILE_NAME) + ": \"" + std::string(name) + "\" is not a text");
    return std::string(member->as_string());
}

std::vector<Scripted> ReadScript()
{
    std::vector<Scripted> script;
    auto& package = Runtime::Application::Current().GetPackage();
    if (!package.Exists(FILE_NAME))
        return script;
    const auto text = package.Read(FILE_NAME);
    std::size_t start = 0;
    while (start < text.size())
    {
        // A last line without a line break ends at the text's size: for "a\nb" the ends are 1 and
        // 3, and the start then moves to 4, which stops the loop.
        const auto end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        const auto json = Base::ParseJson(line);
        const auto* object = json.if_object();
        if (!object)
            throw Base::FormatError(std::string(FILE_NAME) + ": a line is not a JSON object");
        // A line without "sdk" or "method" is accepted with an empty text there, which matches no
        // named call.
        Scripted reply{Member(*object, "sdk"),
                       Member(*object, "method"),
                       1,
                       1,
                       Member(*object, "object", "MAIN_SETTING"),
                       Member(*object, "message", "SdkCallBack"),
                       Member(*object, "text")};
        const auto count = [&](const char* name, int& into) {
            // Clamped before the cast so that the number fits an int: 0 becomes 1 and 2,000,000
            // becomes 1,000,000. A member that is not an integer leaves the default of 1.
            if (const auto* member = object->if_contains(name); member && member->is_int64())
                into = static_cast<int>(std::clamp<std::int64_t>(member->as_int64(), 1, 1'000'000));
        };
        count("call", reply.call);
        count("after", reply.after);
        script.push_back(std::move(reply));
    }
    return script;
}

/// Delivers the replies that are due, at the start of the frames' updates.
class ReplyDelivery : public Runtime::Component
{
public:
    std::vector<Pending> pending;

protected:
    void Update() override
    {
        // The list is taken out first because a delivered message may lead to a new call that
        // queues a reply. Such a reply lands in `pending` and is first counted down on the next
        // update.
        auto due = std::move(pending);
        pending.clear();
        for (auto& reply : due)
        {
            if (--reply.framesLeft > 0)
            {
                pending.push_back(std::move(reply));
                continue;
            }
            auto* target = GetWorld().Find(reply.object);
            // A reply without a taker is logged and dropped, not tried again.
            if (!target || !target->SendMessage(reply.message, reply.text))
                Runtime::Log::Warning("A scripted reply found no " + reply.message + " on " + reply.object);
        }
    }
};

struct State
{
    std::optional<std::vector<Scripted>> script;
    std::map<std::string, int, std::less<>> calls;
    // Does not keep the component alive; its end is the sign that the script and the counts are
    // out of date.
    std::weak_ptr<ReplyDelivery> delivery;
};

State& Current()
{
    static State state;
    return state;
}

ReplyDelivery& Delivery()
{
    auto& state = Current();
    if (auto delivery = state.delivery.lock(); delivery && delivery->IsAlive())
        return *delivery;
    auto object = Runtime::Application::Current().GetWorld().CreateObject("OutsideReplies");
    Runtime::SceneLoading::DontDestroyOnLoad(*object);
    auto delivery = object->AddComponent<ReplyDelivery>();
    state.delivery = delivery;
    return *delivery;
}

} // namespace

void AnswerAsScripted(std::string_view sdk, std::string_view method)
{
    if (!Runtime::Application::Exists())
        return;
    auto& state = Current();
    // The script and its counts belong to one application: a later one in this process reads its own package and
    // counts its calls from one.
    if (const auto delivery = state.delivery.lock(); !delivery || !delivery->IsAlive())
    {
        state.script.reset();
        state.calls.clear();
        Delivery();
    }
    if (!state.script)
    {
        try
        {
            state.script = ReadScript();
        }
        catch (const Base::Error& error)
        {
            Runtime::Log::Error(std::string("The scripted replies are not read: ") + error.what());
            // An empty script stands in for one that failed, so the error is logged once and the
            // file is not read again at the next call.
            state.script.emplace();
        }
    }
    // Counts calls without a scripted reply too, under keys such as "gamecenter.Authenticate"; the
    // first call is 1. Several lines may name the same call, and each of them queues its reply.
    const int call = ++state.calls[std::string(sdk) + "." + std::string(method)];
    for (const auto& line : *state.script)
        if (line.sdk == sdk && line.method == method && line.call == call)
            // One more frame than asked: this frame's update may already have passed the delivery.
            Delivery().pending.push_back({line.after + 1, line.object, line.message, line.text});
}

} // namespace Services
