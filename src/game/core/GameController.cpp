/*
 * Drives the game from launch to teardown. Start leads, after a short logo wait when nothing has
 * been extracted yet, to SequenceExtractResource, which registers a progress handler and starts
 * CheckAppVersion; that chooses the version record and sets the archiver going. The archiver
 * reports through OnExtractResourceHandler, and its COMPLETED report runs OnPreparedInitialized,
 * which checks the script bundles and repairs code files before Engine::Startup. From then on
 * Update and LateUpdate also send the scripts their frame messages, until OnDestroy takes it all
 * down. s_stage records how far the start came.
 */
#include "game/core/GameController.h"

#include "base/Files.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "corvane/assets/DataFolder.h"
#include "corvane/commands/DirectorCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "game/config/GameConfigure.h"
#include "game/core/SimpleFacade.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/lua/ScriptBundleCheck.h"
#include "game/managers/GameManagers.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIHandler.h"
#include "runtime/Application.h"
#include "runtime/assets/Resources.h"
#include "runtime/graphics/Camera.h"
#include "runtime/io/Input.h"
#include "runtime/io/Log.h"
#include "runtime/io/WebRequest.h"
#include "runtime/scene/World.h"
#include "uikit/GRoot.h"
#include "uikit/Stage.h"

#include <filesystem>
#include <map>

namespace Game
{

using CorvaneEngine::Constant;
using ExtractType = CorvaneEngine::Archiver::EXTRACT_TYPE;

namespace
{

// The seven director commands, in the order in which they are registered and removed.
void RegisterDirectorCommands(CorvaneEngine::Facade& facade)
{
    facade.RegisterCommand<CorvaneEngine::StartupCommand>(Constant::LUA_FUNCTION_STARTUP);
    facade.RegisterCommand<CorvaneEngine::ShutdownCommand>(Constant::LUA_FUNCTION_SHUTDOWN);
    facade.RegisterCommand<CorvaneEngine::FinishLaunchingCommand>(Constant::LUA_FUNCTION_FINISH_LAUNCHING);
    facade.RegisterCommand<CorvaneEngine::EnterBackgroundCommand>(Constant::LUA_FUNCTION_ENTER_BACKGROUND);
    facade.RegisterCommand<CorvaneEngine::EnterForegroundCommand>(Constant::LUA_FUNCTION_ENTER_FOREGROUND);
    facade.RegisterCommand<CorvaneEngine::UpdateCommand>(Constant::LUA_FUNCTION_UPDATE);
    facade.RegisterCommand<CorvaneEngine::LateUpdateCommand>(Constant::LUA_FUNCTION_LATE_UPDATE);
}

// A missing or unreadable file counts as size 0, so RepairCode can compare sizes without testing
// for existence first.
std::int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

// Answers both buttons of the damaged-file box, so confirming and cancelling alike end the
// program.
void Quit()
{
    Runtime::Application::Quit();
}

} // namespace

// The commands are registered before the start-up message goes out, since that message is
// addressed to one of them. The two frame messages are built once here and sent again every frame;
// until they exist, Update and LateUpdate send none.
void Engine::Startup()
{
    m_facade->Startup();
    RegisterDirectorCommands(*m_facade);
    m_updateMessage = CorvaneEngine::Message::Create(Constant::LUA_FUNCTION_UPDATE);
    m_lateUpdateMessage = CorvaneEngine::Message::Create(Constant::LUA_FUNCTION_LATE_UPDATE);
    m_facade->SendMessageCommand(Constant::LUA_FUNCTION_STARTUP, {});
}

void Engine::Shutdown()
{
    // The teardown completes whatever the scripts' farewell does.
    try
    {
        m_facade->SendMessageCommand(Constant::LUA_FUNCTION_SHUTDOWN, {});
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(std::string("CE.Director.OnShutdown failed: ") + error.what());
    }
    // The frame messages go before the commands they name. The list below has to match
    // RegisterDirectorCommands: a command added only there would not be removed by this loop.
    m_updateMessage.reset();
    m_lateUpdateMessage.reset();
    for (const char* name :
         {Constant::LUA_FUNCTION_STARTUP, Constant::LUA_FUNCTION_SHUTDOWN, Constant::LUA_FUNCTION_FINISH_LAUNCHING,
          Constant::LUA_FUNCTION_ENTER_BACKGROUND, Constant::LUA_FUNCTION_ENTER_FOREGROUND,
          Constant::LUA_FUNCTION_UPDATE, Constant::LUA_FUNCTION_LATE_UPDATE})
        m_facade->RemoveCommand(name);
    m_facade->Shutdown();
}

// ReadVersionTxt(true) may wipe the data folder, so it has to finish before Prepared lets the
// archiver check the extraction. The other way round, the wipe could delete freshly extracted
// files.
Runtime::Routine Engine::CheckAppVersion()
{
    // The packaged copy is asked for and its answer not used: the choice takes the two records below only.
    const auto request =
        Runtime::WebRequest::Get(GameConfigure::Instance().GetAssetStreamsVersionFilePath())->SendWebRequest();
    Runtime::Log::Error("开始请求 mAssetStreamsVersionText");
    auto done = Runtime::WaitFor(request);
    co_await done;
    Runtime::Log::Error("获得mAssetStreamsVersionText");
    GameConfigure::Instance().mAssetStreamsVersionText.clear();
    GameConfigure::Instance().ReadVersionTxt(true);
    Prepared();
}

void Engine::Prepared()
{
    CorvaneEngine::Archiver::Instance()->CheckExtractResource();
}

// Without a main camera the result is the zero vector and false, and Update then passes no touch
// on.
bool Engine::MouseTouchedToWorld(glm::vec2 mousePosition, glm::vec3& worldPosition) const
{
    const auto camera = Runtime::Camera::Main(Runtime::Application::Current().GetWorld());
    if (!camera)
    {
        worldPosition = glm::vec3(0.0f);
        return false;
    }
    // A pointer has no depth: the point is projected at depth zero.
    worldPosition = camera->ScreenToWorldPoint({mousePosition.x, mousePosition.y, 0.0f});
    return true;
}

GameController::GameController() = default;

GameController::~GameController() = default;

bool GameController::IsExtractResource() const
{
    return ExpressionHelper::IsFileExists(CorvaneEngine::Resource::DATA_PATH() + "/" +
                                          CorvaneEngine::Resource::RESOURCE_BOOT_FILE);
}

void GameController::Awake()
{
    m_facade = SimpleFacade::Instance();
    CorvaneEngine::Debugger::Assert(m_facade != nullptr);
}

// Needs the facade that Awake fetched. The panel and the logo wait are for a data folder without
// the boot file; otherwise the version check starts at once, and the panel is first tried at an
// archiver report.
void GameController::Start()
{
    s_stage = StartStage::Preparing;
    Runtime::Application::Current().SetScreenSleepTimeout(Runtime::SleepTimeout::NeverSleep);
    Runtime::Input::SetMultiTouchEnabled(false);
    UiKit::GRoot::touchScreen = false;
    if (const auto sdk = std::dynamic_pointer_cast<GameSdkManager>(m_facade->SdkManager()))
    {
        sdk->StartSDK();
        sdk->Event("start_loading");
    }
    if (IsExtractResource())
    {
        SequenceExtractResource();
        return;
    }
    ShowExtractPanel();
    StartRoutine(SequenceShowLogo());
}

Runtime::Routine GameController::SequenceShowLogo()
{
    co_await Runtime::WaitSeconds(1.5);
    SequenceExtractResource();
}

// Also the way back in for RestoreScriptBundles. The handler is registered under `this`, the key
// that removes it, and OnPreparedInitialized has removed the earlier one by then, so a second
// round does not add a second handler.
void GameController::SequenceExtractResource()
{
    CorvaneEngine::Archiver::Instance()->AddExtractResourceHandler(
        this, Base::WhileAlive(*this, [this](ExtractType type, int index, std::optional<std::string> text, int size) {
            OnExtractResourceHandler(type, index, text, size);
        }));
    StartRoutine(CheckAppVersion());
}

// Called again at every archiver report, so the first test ends the repeats early. A panel whose
// Initialize fails is discarded, and the next report tries again.
void GameController::ShowExtractPanel()
{
    if (m_extractPanel || m_extractPanelMissing)
        return;
    // A package without the panel shows nothing, says so once, and the start goes on without it.
    if (!Runtime::Resources::Load<Runtime::TextAsset>(ExtractPanel::PackagePath()))
    {
        m_extractPanelMissing = true;
        Runtime::Log::Warning("The package has no extraction panel (resources/" + ExtractPanel::PackagePath() +
                              ".json): the start's extraction and version check show no progress");
        return;
    }
    auto panel = std::make_unique<ExtractPanel>();
    if (panel->Initialize())
        m_extractPanel = std::move(panel);
}

void GameController::HideExtractPanel()
{
    // The member is emptied before Cleanup runs, so a call back into this method would find
    // nothing to clean twice.
    if (m_extractPanel)
        std::exchange(m_extractPanel, nullptr)->Cleanup();
}

// The meaning of `index` depends on the type: with BEGAN it is the total handed to the panel. A
// missing text becomes an empty one, and without a panel the progress reports show nothing.
void GameController::OnExtractResourceHandler(ExtractType type, int index, const std::optional<std::string>& text,
                                              int size)
{
    m_extractType = type;
    ShowExtractPanel();
    switch (type)
    {
    case ExtractType::BEGAN:
        if (m_extractPanel)
            m_extractPanel->OnInitTotalCount(index);
        break;
    case ExtractType::LOADED:
        if (m_extractPanel)
            m_extractPanel->OnProgressUpdate(index, text.value_or(""), size);
        break;
    case ExtractType::UNZIP:
        if (m_extractPanel)
            m_extractPanel->OnUnzipUpdate(index, text.value_or(""), size);
        break;
    case ExtractType::COMPLETED:
        HideExtractPanel();
        OnPreparedInitialized();
        break;
    default:
        break;
    }
}

void GameController::OnPreparedInitialized()
{
    // Removed before RestoreScriptBundles, which may register the handler anew; removing it
    // afterwards would cut off that second extraction.
    CorvaneEngine::Archiver::Instance()->RemoveExtractResourceHandler(this);
    // Read before the bundle check, because the LUA_BUNDLE_MODE it sets decides whether there is
    // anything to check.
    GameConfigure::Instance().SetEngineProperty();
    if (!RestoreScriptBundles())
        return;
    const std::string backups = CorvaneEngine::Resource::DATA_PATH() + "/codebak";
    if (ExpressionHelper::IsFileExists(backups + "/codebak.txt") &&
        ExpressionHelper::IsFileExists(backups + "/codebakcomplete.txt") && !RepairCode())
    {
        s_stage = StartStage::Stopped;
        return;
    }
    if (const auto sdk = std::dynamic_pointer_cast<GameSdkManager>(CorvaneEngine::SdkManager::Instance.Lock()))
        sdk->Event("finish_loading");
    // The start-up's error is the scripts', not the extraction's that happens to have called it.
    try
    {
        Startup();
        s_stage = StartStage::Started;
    }
    catch (const std::exception& error)
    {
        s_stage = StartStage::Failed;
        Runtime::Log::Error(error.what());
    }
}

// Compares listed files with the size in the third field of their line and copies the backup over
// one that differs. Sizes alone are compared, not contents. False means that a file could not be
// repaired.
bool GameController::RepairCode()
{
    const std::string data = CorvaneEngine::Resource::DATA_PATH();
    const std::string backups = data + "/codebak";
    // The last line of a path counts, at the place where the path first appears.
    std::vector<std::string> order;
    std::map<std::string, std::string> lastLine;
    const std::string list = Base::ReadFile(backups + "/codebak.txt");
    for (const auto& raw : Base::Split(list, '\n'))
    {
        std::string line(raw);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // For the lines "a|x|10|y", "b|x|5|y", "a|x|12|y" the order is a, b, and a is held to 12.
        const std::string path = line.substr(0, line.find('|'));
        if (!lastLine.contains(path))
            order.push_back(path);
        lastLine[path] = line;
    }
    for (const auto& path : order)
    {
        const std::string& line = lastLine[path];
        const auto fields = Base::Split(line, '|');
        const auto expected = fields.size() >= 4 ? Base::TryParseInt64(fields[2]) : std::nullopt;
        // A path from the list must stay inside the data folder, and its size must be a number.
        if (fields.size() < 4 || !expected || !Base::IsSafeRelativeName(path))
        {
            CorvaneEngine::Debugger::LogWarn(Base::Value("文件格式错误！！！" + line));
            continue;
        }
        const std::string target = data + "/" + path;
        const std::string backup = backups + "/" + path;
        // A backup of another size is no source to copy from, so the pass ends here with true: the
        // start goes on, and the paths after this one are not compared.
        if (FileSize(backup) != *expected)
        {
            CorvaneEngine::Debugger::LogWarn(Base::Value("游戏备份的代码有问题了？？？" + path));
            return true;
        }
        if (FileSize(target) == *expected)
            continue;
        bool repaired = false;
        // Each try deletes and copies anew and is judged by the resulting size. After 50 failures
        // the target is deleted, so that no wrong-sized copy is left in its place.
        for (int attempt = 0; attempt < 50 && !repaired; ++attempt)
        {
            ExpressionHelper::DeleteFile(target);
            ExpressionHelper::CopyFile(backup, target);
            repaired = FileSize(target) == *expected;
        }
        if (repaired)
            continue;
        ExpressionHelper::DeleteFile(target);
        // Without its package the box cannot show, and says so in the log, text included.
        UIHandler::Instance().ShowConfirmAndCancelMessageBox("检测到文件损坏，请重登游戏。", Quit, Quit);
        return false;
    }
    return true;
}

// True lets the start go on. False means either that a new extraction has begun, which comes back
// here through its COMPLETED report, or that the start has stopped.
bool GameController::RestoreScriptBundles()
{
    if (!CorvaneEngine::Environment::LUA_BUNDLE_MODE)
        return true;
    const std::string data = CorvaneEngine::Resource::DATA_PATH();
    const auto damaged = ScriptBundleCheck::Damaged(data);
    if (damaged.empty())
        return true;
    std::string names;
    for (const auto& name : damaged)
        names += (names.empty() ? "" : ", ") + name;
    // One new extraction per controller: if a bundle is still damaged on the second pass, or the
    // wipe fails, control falls through to the stop below. Without the flag, a package with a bad
    // bundle would be extracted over and over.
    if (!m_extractedForBundles)
    {
        m_extractedForBundles = true;
        Runtime::Log::Error("The script bundle " + names +
                            " of the data folder cannot be read; the data folder is extracted again");
        try
        {
            // The version record is chosen again too, so that the hot update fetches what the extraction lacks.
            if (CorvaneEngine::DataFolder::Wipe(data))
            {
                SequenceExtractResource();
                return false;
            }
        }
        catch (const Base::Error& error)
        {
            Runtime::Log::Error(error.what());
        }
    }
    Runtime::Log::Error("The script bundle " + names + " of the data folder cannot be read and cannot be restored");
    s_stage = StartStage::Stopped;
    UIHandler::Instance().ShowConfirmAndCancelMessageBox("检测到文件损坏，请重登游戏。\n" + names, Quit, Quit);
    return false;
}

void GameController::Update()
{
    if (StopUpdate)
        return;
    if (Runtime::Input::GetMouseButton() || Runtime::Input::GetMouseButtonUp() || Runtime::Input::GetMouseButtonDown())
        if (const auto touch = m_facade->TouchManager())
        {
            glm::vec3 world;
            const auto position = Runtime::Input::MousePosition();
            // A press that starts over the UI belongs to the UI; its hold and release are still recorded.
            if (Runtime::Input::GetMouseButtonDown() && !UiKit::Stage::isTouchOnUI() &&
                MouseTouchedToWorld(position, world))
                touch->MouseButtonPressed(world.x, world.y, world.z);
            // Release is tested before hold, so a frame reports one or the other. The press test
            // stands apart, so a frame may report a press and then a move.
            if (Runtime::Input::GetMouseButtonUp() && MouseTouchedToWorld(position, world))
                touch->MouseButtonReleased(world.x, world.y, world.z);
            else if (Runtime::Input::GetMouseButton() && MouseTouchedToWorld(position, world))
                touch->MouseButtonMoved(world.x, world.y, world.z);
        }
    m_facade->Update();
    if (m_updateMessage)
        m_facade->SendMessageCommand(*m_updateMessage);
}

void GameController::LateUpdate()
{
    m_facade->LateUpdate();
    if (m_lateUpdateMessage)
        m_facade->SendMessageCommand(*m_lateUpdateMessage);
}

// Gaining focus sends the foreground message and losing it sends nothing; the background message
// comes from OnApplicationPause, which in turn ignores the resume.
void GameController::OnApplicationFocus(bool focused)
{
    if (focused)
        CorvaneEngine::Facade::SharedInstance()->SendMessageCommand(Constant::LUA_FUNCTION_ENTER_FOREGROUND, {});
}

void GameController::OnApplicationPause(bool paused)
{
    if (paused)
        CorvaneEngine::Facade::SharedInstance()->SendMessageCommand(Constant::LUA_FUNCTION_ENTER_BACKGROUND, {});
}

// Shutdown still sends through m_facade, so the pointer is released after it and the shared facade
// destroyed last. The handler goes before Shutdown, so that no archiver report starts the game
// again during the teardown. With StopUpdate set, none of this runs.
void GameController::OnDestroy()
{
    if (StopUpdate)
        return;
    HideExtractPanel();
    CorvaneEngine::Archiver::Instance()->RemoveExtractResourceHandler(this);
    Shutdown();
    m_facade.reset();
    SimpleFacade::Destroy();
}

} // namespace Game
