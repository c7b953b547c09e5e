// What scripts see of the hot update.

#include "bindings/Bindings.h"
#include "corvane/update/Updater.h"
#include "script/Class.h"

namespace Bindings
{

using namespace CorvaneEngine;

namespace
{

// The scripts' forms, which take a Lua function in place of a handler.
constexpr auto CheckVersion = static_cast<std::shared_ptr<Updater::Routine> (Updater::*)(const Script::Function&)>(
    &Updater::IECheckResVersionCode);
constexpr auto AddHandler =
    static_cast<void (Updater::*)(const Script::Function&)>(&Updater::AddDownloadResourceHandler);
constexpr auto RemoveHandler =
    static_cast<void (Updater::*)(const Script::Function&)>(&Updater::RemoveDownloadResourceHandler);

} // namespace

void BindUpdater(Script::State& state)
{
    Script::Namespace lua(state, "CorvaneEngine");

    // A check or a download routine, which `ThreadManager:DoWork` starts.
    lua.Class<Updater::Routine, ScriptRoutine>("UpdaterRoutine");

    lua.Class<Updater>("Updater")
        .Enum<Updater::UPDATE_TYPE>("UPDATE_TYPE")
        .Enum<Updater::DOWNLOAD_EVENT>("DOWNLOAD_EVENT")
        .Static<&Updater::Instance>("Instance")
        .Static<&Updater::Destroy>("Destroy")
        .Method<&Updater::Init>("Init")
        .Method<CheckVersion>("IECheckResVersionCode")
        .Method<&Updater::GetNeedDownloadInfo>("GetNeedDownloadInfo")
        .Method<&Updater::Start>("Start")
        .Method<&Updater::Stop>("Stop")
        .Method<&Updater::Pause>("Pause")
        .Method<&Updater::Continue>("Continue")
        .Method<&Updater::DownloadToString>("DownloadToString")
        .Method<AddHandler>("AddDownloadResourceHandler")
        .Method<RemoveHandler>("RemoveDownloadResourceHandler")
        .Method<&Updater::InitDownload>("InitDownload")
        .Method<&Updater::PrepareDownloadNeedUpdateAssets>("PrepareDownloadNeedUpdateAssets")
        .Method<&Updater::ScriptDownloadAssets>("IEDownloadAssets")
        .Method<&Updater::ReindexCacheFiles>("ReindexCacheFiles")
        .Method<&Updater::LoadNeedUpdateAssetsList>("LoadNeedUpdateAssetsList")
        .Method<&Updater::SaveNeedUpdateList>("SaveNeedUpdateList")
        .Method<&Updater::LoadUpdatedAssetsList>("LoadUpdatedAssetsList")
        .Method<&Updater::SaveUpdatedAssetsList>("SaveUpdatedAssetsList")
        .Method<&Updater::RemoveOptUpdateAssetsFile>("RemoveOptUpdateAssetsFile")
        .Method<&Updater::RemoveNeedUpdateAssetsFile>("RemoveNeedUpdateAssetsFile")
        .Method<&Updater::SaveVersionFile>("SaveVersionFile")
        .Field<&Updater::local_res_version>("local_res_version")
        .Field<&Updater::local_app_version>("local_app_version")
        .Field<&Updater::downloaded_lvl>("downloaded_lvl")
        .Field<&Updater::local_version_path>("local_version_path")
        .Field<&Updater::downloadedSize>("downloadedSize")
        .Field<&Updater::totalNeedDownloadSize>("totalNeedDownloadSize")
        .Field<&Updater::downloadIndex>("downloadIndex")
        .Field<&Updater::run_status>("run_status");
}

} // namespace Bindings
