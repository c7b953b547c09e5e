/*
 * Script-facing requests and template loading for the game's managers. Each call wraps its Lua
 * functions in a C++ reply handler and passes that to the engine layer's base class; when the
 * reply comes, the handler first moves the functions into locals, then calls the one that fits.
 * Template loading in the editor tries loose resources first and goes to the asset bundle only
 * when none of them was found.
 */
#include "game/managers/GameManagers.h"

#include "corvane/core/Environment.h"
#include "runtime/Application.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Input.h"
#include "runtime/io/WebRequest.h"

#include <algorithm>

namespace Game
{

namespace
{

/// The reply handler of a request with a success and an error function.
CorvaneEngine::HttpClient::OnHttpResponseHandler Answer(Script::Function succCallback, Script::Function errorCallback)
{
    // The lambda is mutable because its captures are emptied on the first reply: a second call
    // would find both functions empty and do nothing.
    return [succ = std::move(succCallback),
            failure = std::move(errorCallback)](const std::shared_ptr<Runtime::WebRequest>& request) mutable {
        // Held here, so that both go when the call ends, however it ends.
        const Script::Function success = std::exchange(succ, Script::Function());
        const Script::Function error = std::exchange(failure, Script::Function());
        const auto text = request->Error();
        // A missing error text and an empty one both count as success; the HTTP status is not
        // looked at here.
        if (!text || text->empty())
        {
            if (success)
                success.Call(request->Text());
        }
        else if (error)
            error.Call(*text);
    };
}

} // namespace

glm::vec3 GameTouchManager::GetMousePosition() const
{
    return glm::vec3(Runtime::Input::MousePosition(), 0.0f);
}

void GameNetworkManager::SendRequest(const std::string& url, Script::Function succCallback,
                                     Script::Function errorCallback)
{
    NetworkManager::SendRequest(url, Answer(std::move(succCallback), std::move(errorCallback)));
}

void GameNetworkManager::SendPostRequest(const std::string& url, const std::string& fields,
                                         Script::Function succCallback, Script::Function errorCallback)
{
    NetworkManager::SendPostRequest(url, fields, std::nullopt,
                                    Answer(std::move(succCallback), std::move(errorCallback)));
}

void GameNetworkManager::UploadPost(const std::string& url, const std::string& fields, Script::Function callback)
{
    NetworkManager::UploadPost(url, fields, [callback = std::move(callback)](const std::string& text) mutable {
        // Taken out of the capture before the call, so the Lua function is let go when this block
        // ends, even if it raises.
        const Script::Function answer = std::exchange(callback, Script::Function());
        if (answer)
            answer.Call(text);
    });
}

void GameResourceManager::LoadTemplates(const std::string& abName, const std::vector<std::string>& assetNames,
                                        Script::Function func, bool once)
{
    if (Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor)
    {
        std::string folder = abName;
        // The bundle name doubles as a resource folder: "ui_main" with asset "Panel" is looked up
        // as "ui/main/Panel".
        std::replace(folder.begin(), folder.end(), '_', '/');
        Base::ValueList loaded;
        for (const auto& name : assetNames)
        {
            auto asset = Runtime::Resources::Load(folder + "/" + name);
            // The first missing asset ends the search, so the list may hold just the names before
            // it: with the second of three missing, `func` gets one asset.
            if (!asset)
                break;
            loaded.emplace_back(std::move(asset));
        }
        // With nothing found, `func` has not been moved or called yet, and the bundle load below
        // takes over.
        if (!loaded.empty())
        {
            // The list is wrapped in a second one, the argument list, so that the function
            // receives one list instead of one argument per asset.
            if (func)
                func.Call(Base::ValueList{Base::Value(std::move(loaded))});
            return;
        }
    }
    // The name is captured by copy because the handler needs it for the unload, when the caller's
    // string may be gone.
    LoadAsset(abName, assetNames, nullptr, [this, abName, func = std::move(func), once](const Assets& assets) mutable {
        Base::ValueList list;
        for (const auto& asset : assets)
            list.emplace_back(asset);
        // Released right after its one answer, also when it fails.
        const Script::Function answer = std::exchange(func, Script::Function());
        try
        {
            if (answer)
                answer.Call(Base::ValueList{Base::Value(std::move(list))});
        }
        catch (const std::exception&)
        {
            // The bundle is unloaded on this path too, before the exception goes on to the caller.
            if (once)
                UnloadAssetBundle(abName, false);
            throw;
        }
        if (once)
            UnloadAssetBundle(abName, false);
    });
}

} // namespace Game
