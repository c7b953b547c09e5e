/*
 * Builds the running application from its settings, publishes it through one static pointer and
 * drives the world frame by frame until the orderly end. Construction opens the package and
 * preferences, makes the world and gives scene loading a source that reads from the package. The
 * destructor undoes this in reverse, after `End` has shut the world down and saved the
 * preferences. The static pointer is plain and unlocked, so it belongs to one thread.
 */
#include "runtime/Application.h"

#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/assets/Package.h"
#include "runtime/io/Input.h"
#include "runtime/io/InputScript.h"
#include "runtime/io/Log.h"
#include "runtime/io/WebRequest.h"
#include "runtime/scene/SceneData.h"
#include "runtime/scene/SceneLoading.h"

#include <filesystem>

namespace Runtime
{

namespace
{
Application* current = nullptr;
} // namespace

Application::Application(ApplicationSettings settings)
    : m_settings(std::move(settings)),
      m_package(Package::Open(m_settings.packagePath, m_settings.packageFileLimit)),
      m_preferences(m_settings.homePath + "/preferences.json"),
      m_world(std::make_unique<World>())
{
    // Throwing from the constructor means the destructor never runs for this object, so the
    // pointer to the application already running is left as it was.
    if (current)
        throw Base::InvalidStateError("Only one application can run at a time");
    // The path that the package reports replaces the given one, and `DataPath` and
    // `StreamingAssetsPath` build on it.
    m_settings.packagePath = m_package->Path();
    std::filesystem::create_directories(PersistentDataPath());
    std::filesystem::create_directories(TemporaryCachePath());
    current = this;
    // The source captures `this`, which is why the destructor must clear it.
    SceneLoading::SetSource(
        [this](const std::string& name) { return Base::ParseJson(m_package->Read("scenes/" + name + ".json")); });
}

Application::~Application()
{
    // `End` still needs the world, and `current` stays set until the world is gone, so code that
    // runs while objects are destroyed can still call `Current`.
    End();
    m_world.reset();
    SceneLoading::SetSource({});
    current = nullptr;
}

void Application::LoadScene(const std::string& name)
{
    const std::string file = "scenes/" + name + ".json";
    // The first scene is the active one from here on; what its objects' hooks make active instead stays active, as
    // the object manager does with the world scene that it makes its camera in.
    m_world->SetCreationScene(name);
    SceneData::Instantiate(*m_world, Base::ParseJson(m_package->Read(file)), file);
}

void Application::RunFrame(double realSeconds, InputScript* input)
{
    // The clock moves first because the input script is asked for its lines by frame count; input
    // arrives before `Update`, so that hooks see it in the same frame.
    m_world->BeginFrame(realSeconds);
    Input::BeginFrame();
    if (input)
        input->Deliver(m_world->GetClock().FrameCount(), *m_world);
    m_world->Update();
    m_world->LateUpdate();
}

void Application::End()
{
    if (m_ended)
        return;
    // Set before the steps below, so a hook that calls `End` during them returns at once.
    m_ended = true;
    m_world->SetFocus(false);
    m_world->SetPause(true);
    // Requests already sent get two seconds at most; what still runs then is cancelled with its owner.
    m_world->Shutdown([] { WebRequest::SettleInFlight(std::chrono::seconds(2)); });
    try
    {
        // Saved after the shutdown, to include what objects write while they end. A failure is
        // logged and not passed on, since an exception leaving the destructor would terminate the
        // process.
        m_preferences.Save();
    }
    catch (const std::exception& error)
    {
        Log::Error(std::string("The preferences were not saved: ") + error.what());
    }
}

Application& Application::Current()
{
    if (!current)
        throw Base::InvalidStateError("No application is running");
    return *current;
}

bool Application::Exists()
{
    return current != nullptr;
}

bool Application::IsMobilePlatform() const
{
    return m_settings.platform == PlatformKind::Android || m_settings.platform == PlatformKind::IPhone;
}

std::string Application::PersistentDataPath() const
{
    return m_settings.homePath + "/files";
}

std::string Application::TemporaryCachePath() const
{
    return m_settings.homePath + "/cache";
}

std::string Application::StreamingAssetsPath() const
{
    switch (m_settings.platform)
    {
    case PlatformKind::Android:
        return "jar:file://" + DataPath() + "!/assets";
    case PlatformKind::IPhone:
        return DataPath() + "/Raw";
    default:
        return DataPath() + "/StreamingAssets";
    }
}

void Application::Quit()
{
    if (current)
        current->m_quitRequested = true;
}

} // namespace Runtime
