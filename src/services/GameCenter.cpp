/*
 * Keeps the completions of authentications under way and runs them when an answer text arrives.
 * `Authenticate` queues the completion, records the call and asks for a scripted reply, which
 * comes back as a message to the scene object and from there to `Answer`. The queue and the
 * player's id are shared by the whole process.
 */
#include "services/GameCenter.h"

#include "base/Json.h"
#include "runtime/Application.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "services/OutsideCalls.h"
#include "services/ScriptedReplies.h"

#include <boost/json.hpp>

#include <vector>

namespace Services
{

namespace
{

struct State
{
    std::vector<GameCenter::Completion> waiting;
    std::string localUserId;
};

State& Current()
{
    static State state;
    return state;
}

/// The object that scripted answers reach.
class GameCenterStandIn : public Runtime::Component
{
protected:
    bool OnMessage(std::string_view method, std::string_view text) override
    {
        if (method != "OnAuthenticated")
            return false;
        GameCenter::Answer(text);
        return true;
    }
};

} // namespace

void GameCenter::Authenticate(Completion completion)
{
    auto& world = Runtime::Application::Current().GetWorld();
    // The object must carry this name, since a scripted line finds its target by name. It is made
    // once and outlives scene changes, so an answer can still arrive after one.
    if (!world.Find("GameCenter"))
    {
        auto object = world.CreateObject("GameCenter");
        Runtime::SceneLoading::DontDestroyOnLoad(*object);
        object->AddComponent<GameCenterStandIn>();
    }
    Current().waiting.push_back(std::move(completion));
    RecordCall("gamecenter", "Authenticate", {});
    AnswerAsScripted("gamecenter", "Authenticate");
}

std::string GameCenter::LocalUserId()
{
    return Current().localUserId;
}

void GameCenter::Answer(std::string_view text)
{
    bool successful = false;
    std::string error = "The Game Center answer could not be read";
    try
    {
        const auto answer = Base::ParseJson(text);
        if (const auto* object = answer.if_object())
        {
            const auto* ok = object->if_contains("successful");
            // Success needs a JSON true: the text "true" or a missing member counts as a failure.
            successful = ok && ok->is_bool() && ok->as_bool();
            const auto* id = object->if_contains("id");
            const auto* message = object->if_contains("error");
            error = message && message->is_string() ? std::string(message->as_string()) : std::string();
            // A failure leaves the id of an earlier success in place; a success without a text id
            // empties it.
            if (successful)
                Current().localUserId = id && id->is_string() ? std::string(id->as_string()) : std::string();
        }
    }
    catch (const Base::Error&)
    {}
    // One answer ends all the waiting authentications. The queue is emptied first, so a completion
    // that authenticates again waits for the next answer and does not disturb this loop.
    for (auto& completion : std::exchange(Current().waiting, {}))
        if (completion)
            completion(successful, error);
}

} // namespace Services
