// The icon table: icon urls "resourceid/bundle/asset" become textures loaded from texture bundles, one shared record
// per bundle file while requests for it overlap, kept for reuse until an idle sweep or `cleanAllIcon` lets them go.

#include "base/ScopeExit.h"
#include "base/Text.h"
#include "corvane/assets/ResourceManager.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/Application.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/assets/Resources.h"
#include "uikit/NTexture.h"

#include <algorithm>
#include <exception>

namespace Game
{

namespace
{

// Empty parts are kept, so n separators give n + 1 parts: "a//b" gives "a", "" and "b", and an
// empty text gives one empty part. LoadIcon's check for three parts counts on this.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Wraps the texture in a list of one, the form in which AnswerIcon takes a loaded texture.
Base::Value Delivered(std::shared_ptr<Runtime::Texture> texture)
{
    return Base::ValueList{Base::Value(std::move(texture))};
}

} // namespace

void GameGuiManager::LoadIcon(const std::string& url, LoadCompleteCallback onSuccess, LoadErrorCallback onFail)
{
    // The table is keyed by the whole url. On a hit the callback runs before LoadIcon returns, and
    // nothing is queued.
    if (const auto cached = _pool.find(url); cached != _pool.end())
    {
        if (onSuccess)
            onSuccess(cached->second, url);
        return;
    }
    const auto parts = Split(url, '/');
    if (parts.size() != 3)
        return;
    // Queued before any loading starts, because AnswerIcon looks the request up in this list and
    // may be called before LoadIcon returns, as in the debug branch below.
    _items.push_back(LoadItem{url, parts[0], parts[1], parts[2], std::move(onSuccess), std::move(onFail)});
    if (CorvaneEngine::Environment::DEBUG_MODE)
    {
        // In debug mode no bundle is opened; the bundle name is turned into a resource folder. The
        // url "7/ui_icons/sword" loads "ui/icons/sword".
        std::string folder = parts[1];
        std::replace(folder.begin(), folder.end(), '_', '/');
        AnswerIcon(parts[0], Delivered(Runtime::Resources::Load<Runtime::Texture>(folder + "/" + parts[2])));
        return;
    }
    StartRoutine(DoLoadTextureAsync(parts[0], parts[1], parts[2]));
}

// The strings are taken by value so that the routine owns them: it outlives the call that made it,
// and references to the caller's strings could dangle after the wait.
Runtime::Routine GameGuiManager::DoLoadTextureAsync(std::string resourceID, std::string assetBundle,
                                                    std::string assetNames)
{
    const std::string path = CorvaneEngine::ResourceManager::GetRealAssetPath(assetBundle);
    if (path.empty())
    {
        AnswerIcon(resourceID, {});
        co_return;
    }
    const auto bundleFile = CorvaneEngine::ResourceManager::FindBundleFile(path);
    const std::string& file = bundleFile.path;
    if (!bundleFile.Exists())
    {
        AnswerIcon(resourceID, {});
        co_return;
    }
    if (const auto found = mTextureAbRefDic.find(file); found != mTextureAbRefDic.end())
    {
        const auto record = found->second;
        // Counted before the branch, so a request holds the record whether it waits for the bundle
        // to open or starts its asset load now.
        record->RefAdd();
        if (record->mLoading)
            record->mCallBackList.push_back({resourceID, assetNames});
        else
            StartRoutine(DoLoadTextureAsyncByAbRef(record, resourceID, assetNames));
        co_return;
    }
    // The count starts at 1, which stands for this first request, so there is no RefAdd here.
    const auto record = std::make_shared<TextureAbRef>(file);
    // Entered before the wait below. Requests that arrive while the file is opening then find the
    // record and join its waiting list instead of opening the same file again.
    mTextureAbRefDic[file] = record;
    record->mCallBackList.push_back({resourceID, assetNames});
    const auto request = std::make_shared<Runtime::AssetBundleCreateRequest>(GetWorld().GetClock(), bundleFile.Load());
    auto opened = Runtime::WaitFor(request);
    co_await opened;
    auto bundle = request->Bundle();
    if (!bundle)
    {
        // Left in place, the record would hold every later request for this file for good.
        FailAllWaiting(file, record);
        co_return;
    }
    record->ChangeStatus(std::move(bundle), false);
    // The list is emptied before the loop, which runs over its own copy, so changes to the
    // record's list can't disturb it. Three overlapping requests mean a count of 3 and three
    // loads, and the last to finish brings it to 0.
    for (const auto& waiting : std::exchange(record->mCallBackList, {}))
        StartRoutine(DoLoadTextureAsyncByAbRef(record, waiting.mResourceID, waiting.mAssetNames));
}

void GameGuiManager::FailAllWaiting(const std::string& file, const std::shared_ptr<TextureAbRef>& record)
{
    // Removed before the callbacks run, so one that asks again starts a new record. The comparison
    // spares a different record that has since taken the same key.
    if (const auto found = mTextureAbRefDic.find(file); found != mTextureAbRefDic.end() && found->second == record)
        mTextureAbRefDic.erase(found);
    record->ChangeStatus(nullptr, false);
    record->mRefCount = 0;
    // Every waiting request hears of it, in order, even when an earlier one's callback raises.
    std::exception_ptr first;
    for (const auto& waiting : std::exchange(record->mCallBackList, {}))
    {
        try
        {
            AnswerIcon(waiting.mResourceID, {});
        }
        catch (const std::exception&)
        {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

Runtime::Routine GameGuiManager::DoLoadTextureAsyncByAbRef(std::shared_ptr<TextureAbRef> abRef, std::string resourceID,
                                                           std::string assetNames)
{
    // Answering with none runs the request's failure callback, unless its url has reached the icon
    // table in the meantime.
    if (!abRef || !abRef->mAb || !abRef->mAb->IsAlive())
    {
        AnswerIcon(resourceID, {});
        co_return;
    }
    const auto request = abRef->mAb->LoadAssetAsync(assetNames, GetWorld().GetClock());
    auto loaded = Runtime::WaitFor(request);
    co_await loaded;
    // This load's share is given back before the answer, but the guard below checks the count only
    // when the routine ends. If the answer's callback has brought in another request for the same
    // file, the count is above 0 again and the bundle stays open.
    abRef->RefDel();
    // The record goes after the last outstanding load, also when the answer's callback raises.
    const Base::ScopeExit release([this, abRef] {
        const auto found = mTextureAbRefDic.find(abRef->mUrl);
        if (abRef->mRefCount < 1 && found != mTextureAbRefDic.end() && found->second == abRef)
        {
            mTextureAbRefDic.erase(found);
            if (const auto bundle = std::exchange(abRef->mAb, nullptr); bundle && bundle->IsAlive())
                bundle->Unload(false);
        }
    });
    // An asset that is missing or isn't a texture gives null here and is answered as a failure.
    auto texture = std::dynamic_pointer_cast<Runtime::Texture>(request->GetAsset());
    AnswerIcon(resourceID, texture ? Delivered(std::move(texture)) : Base::Value());
}

void GameGuiManager::AnswerIcon(const std::string& eventID, const Base::Value& data)
{
    // Matched by resourceid alone, the first part of the url; the rest of the url plays no part in
    // the choice.
    const auto found =
        std::find_if(_items.begin(), _items.end(), [&](const LoadItem& item) { return item.resourceid == eventID; });
    if (found == _items.end())
        return;
    std::shared_ptr<UiKit::NTexture> answer;
    // The table comes before the data. When two requests for one url overlap, the first answer
    // fills the table and the second gets the same NTexture, even if its own load delivered none.
    if (const auto cached = _pool.find(found->url); cached != _pool.end())
        answer = cached->second;
    else
    {
        // Data of another kind than a list of textures leaves the request waiting.
        if (!data.IsNone() && !data.Is<Base::ValueList>())
            return;
        const Base::ValueList* list = data.IsNone() ? nullptr : &data.Get<Base::ValueList>();
        const Base::Value first = list && !list->empty() ? list->front() : Base::Value();
        if (!first.IsNone() && !first.Is<Runtime::Texture>())
            return;
        if (first.IsNone())
        {
            // Out of the list before its callback runs, so that the callback may ask again.
            const LoadItem item = std::move(*found);
            _items.erase(found);
            if (item.onFail)
                item.onFail(item.url);
            return;
        }
        answer = std::make_shared<UiKit::NTexture>(first.AsObject<Runtime::Texture>());
        _pool[found->url] = answer;
    }
    answer->SetDestroyMethod(UiKit::DestroyMethod::Unload);
    // Moved out and erased first, as in the failure case: a callback that calls LoadIcon adds to
    // _items, which would invalidate the iterator.
    const LoadItem item = std::move(*found);
    _items.erase(found);
    if (item.onSuccess)
        item.onSuccess(answer, item.url);
}

// Runs for as long as the component's routines do. Up to MAX_POOL_SIZE entries nothing is freed;
// above it every icon with a refCount of 0 goes, not just the surplus: of 14 entries with 9 idle,
// 5 remain.
Runtime::Routine GameGuiManager::FreeIdleIcons()
{
    for (;;)
    {
        co_await Runtime::WaitSeconds(POOL_CHECK_TIME);
        if (_pool.size() <= static_cast<std::size_t>(MAX_POOL_SIZE))
            continue;
        // Collected first, since erasing from the map inside the loop over it would invalidate the
        // loop's iterator.
        std::vector<std::string> idle;
        for (const auto& [url, texture] : _pool)
            if (texture->refCount() == 0)
                idle.push_back(url);
        for (const auto& url : idle)
        {
            _pool[url]->Dispose();
            _pool.erase(url);
        }
    }
}

// Pending requests aren't touched, so loads still under way can fill the table again afterwards.
void GameGuiManager::cleanAllIcon()
{
    for (const auto& [url, texture] : _pool)
        texture->Dispose();
    _pool.clear();
}

// Only the load is wrapped: no LoadItem is queued, so the result reaches a callback only if a
// request with this resourceID is already pending.
std::shared_ptr<GuiRoutine> GameGuiManager::LuaDoLoadTextureAsync(const std::string& resourceID,
                                                                  const std::string& assetBundle,
                                                                  const std::string& assetNames)
{
    return std::make_shared<GuiRoutine>(DoLoadTextureAsync(resourceID, assetBundle, assetNames));
}

// The load gives back one count of abRef when it finishes but takes none itself, so the script
// needs a RefAdd for each routine that isn't already counted.
std::shared_ptr<GuiRoutine> GameGuiManager::LuaDoLoadTextureAsyncByAbRef(const std::shared_ptr<TextureAbRef>& abRef,
                                                                         const std::string& resourceID,
                                                                         const std::string& assetNames)
{
    return std::make_shared<GuiRoutine>(DoLoadTextureAsyncByAbRef(abRef, resourceID, assetNames));
}

} // namespace Game
