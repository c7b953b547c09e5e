#include "native/SaveReport.h"

#include "base/Errors.h"
#include "base/TextFormat.h"
#include "corvane/core/Environment.h"
#include "native/EconomySample.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/save/SaveSystem.h"
#include "vantor/systems/SystemLoader.h"

#include <boost/json.hpp>

namespace Sample
{

namespace
{

std::string PlayTime(const Vantor::PersistentData& data)
{
    const auto played = data.LoadTimeSpan("inGameTime");
    return played.ticks == 0 ? std::string("0") : Base::ToText(played);
}

/// The gems in the save's wallet, which the cloud's gifts and letters add to: "?" for a wallet that cannot be read.
std::string Gems(const Vantor::PersistentData& data)
{
    const auto stored = data.LoadObject<boost::json::value>(SampleWallet::SAVE_KEY, nullptr);
    if (stored.is_null())
        return "0";
    try
    {
        return std::to_string(static_cast<long long>(Vantor::Wallet::FromJson(stored).Get("gem")));
    }
    catch (const Base::FormatError&)
    {
        return "?";
    }
}

} // namespace

void SaveReport::Awake()
{
    Vantor::Messenger::RegisterObserver(Vantor::SaveSystem::MESSAGE_GAME_LOADED, *this,
                                        [this](Vantor::SmartDictionary& parameters) { Report(parameters); });
    Vantor::Messenger::RegisterObserver(Vantor::SaveSystem::MESSAGE_GAME_SAVED, *this,
                                        [this](Vantor::SmartDictionary& parameters) { ReportSaved(parameters, true); });
    Vantor::Messenger::RegisterObserver(
        Vantor::SaveSystem::MESSAGE_GAME_STORED_NOWHERE, *this,
        [this](Vantor::SmartDictionary& parameters) { ReportSaved(parameters, false); });
}

void SaveReport::Start()
{
    // Before the system loader starts the save system, which gives the loaded copy to its sources.
    if (Vantor::SaveSystem::exists())
        Vantor::SaveSystem::instance()->RegisterDataSource(
            std::static_pointer_cast<SaveReport>(Base::Share(static_cast<Runtime::Component&>(*this))));
}

void SaveReport::Update()
{
    // The scripts wait for this before they end the run, so that the save made on quitting has a loaded game to
    // save. It is set again each frame, since reading the configuration again empties the global settings.
    if (m_loaded.empty() && Vantor::CloudAuthenticationSystem::exists() &&
        Vantor::CloudAuthenticationSystem::instance()->hasLoginFailure())
        m_loaded = "0";
    // A loaded game is told once every system has started too, so that what the cloud brings with the loaded game
    // (the support gift, the server mail) has been handed out before the run ends.
    const bool started = Vantor::SystemLoader::exists() && Vantor::SystemLoader::instance()->isLoadingComplete();
    if (m_loaded == "1" && !started)
        return;
    if (!m_loaded.empty() && CorvaneEngine::Environment::GetGlobalEnv(std::string(LOADED_FLAG)) != m_loaded)
        CorvaneEngine::Environment::SetGlobalEnv(std::string(LOADED_FLAG), m_loaded);
}

void SaveReport::SaveData(Vantor::PersistentData& persistentData)
{
    persistentData.SaveObject(LAUNCHES_KEY, m_launches);
}

Vantor::PersistentLoadResolution SaveReport::LoadData(Vantor::PersistentData& persistentData)
{
    // This run is one more launch of whatever the save had.
    m_launches = persistentData.LoadObject<std::int64_t>(LAUNCHES_KEY, 0) + 1;
    return Vantor::PersistentLoadResolution::successful;
}

void SaveReport::Report(Vantor::SmartDictionary& parameters)
{
    const auto data =
        parameters.GetValue<Base::Value>(Vantor::SaveSystem::PARAM_DATA).AsObject<Vantor::PersistentData>();
    if (!data)
        return;
    m_loaded = "1";
    Runtime::Log::Plain("save number " + std::to_string(data->saveNumber()) + ", play time " + PlayTime(*data) +
                        ", gems " + Gems(*data));
}

void SaveReport::ReportSaved(Vantor::SmartDictionary& parameters, bool stored)
{
    // Saves come on every loss of focus too; the one made once the game is asked to quit is what the next start
    // finds.
    if (m_toldSaved || !Runtime::Application::Current().QuitRequested())
        return;
    const auto data =
        parameters.GetValue<Base::Value>(Vantor::SaveSystem::PARAM_DATA).AsObject<Vantor::PersistentData>();
    if (!data)
        return;
    m_toldSaved = true;
    if (!stored)
    {
        Runtime::Log::Plain("sample: save: on quitting, save number " + std::to_string(data->saveNumber()) +
                            " was stored nowhere (neither the local file nor the cloud took it); the next start "
                            "loads the save before it");
        return;
    }
    Runtime::Log::Plain("sample: save: on quitting, the game saved save number " + std::to_string(data->saveNumber()) +
                        ", launch " + std::to_string(data->LoadObject<std::int64_t>(LAUNCHES_KEY, 0)) + ", play time " +
                        PlayTime(*data) + ", gems " + Gems(*data) + "; the next start loads it");
}

} // namespace Sample
