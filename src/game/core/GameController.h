#pragma once

#include "corvane/assets/Archiver.h"
#include "corvane/core/Message.h"
#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Game
{

class ExtractPanel;
class SimpleFacade;

/// The engine layer's host component: starts and stops the facade's passes and the director commands around them,
/// and sends the two per-frame messages while started.
class Engine : public Runtime::Component
{
public:
    /// The facade's start-up pass, the seven director commands, the per-frame messages, then "CE.Director.OnStartup".
    void Startup();
    /// "CE.Director.OnShutdown", then the messages and the commands go, then the facade's shutdown pass.
    void Shutdown();
    /// The routine of the version check: the packaged copy's request, then the choice of the version record.
    Runtime::Routine CheckAppVersion();
    /// Asks the extractor to bring the data folder up to date.
    void Prepared();
    /// Where a screen point meets the world through the main camera; false, and zero, without a main camera.
    bool MouseTouchedToWorld(glm::vec2 mousePosition, glm::vec3& worldPosition) const;

protected:
    std::shared_ptr<SimpleFacade> m_facade;
    std::shared_ptr<CorvaneEngine::Message> m_updateMessage;
    std::shared_ptr<CorvaneEngine::Message> m_lateUpdateMessage;
};

/// The scene controller on "MAIN_CONTROLLER": boots the client on its first frame (the SDK, the extraction behind its
/// panel, the version record, "envconf", the repair of damaged script files, then the scripts), drives the frames and
/// shuts everything down when it is destroyed.
class GameController : public Engine
{
public:
    GameController();
    ~GameController() override;

    /// While on, the frame does no engine work and the destruction does nothing. Nothing in the host sets it.
    static inline bool StopUpdate = false;

    /// How far the start of the scripts has come in this process, for the player's closing lines.
    enum class StartStage
    {
        None,      // no controller has started
        Preparing, // the first frame ran; the extraction and the version record come before the scripts
        Stopped,   // a damaged file could not be repaired: the start stays behind the message box
        Started,   // the scripts' start-up returned
        Failed,    // the scripts' start-up raised, and said why in the log
    };
    static StartStage Stage() { return s_stage; }

    /// Whether earlier runs have filled the data folder: it holds "assets.txt".
    bool IsExtractResource() const;
    void SequenceExtractResource();
    Runtime::Routine SequenceShowLogo();
    void OnExtractResourceHandler(CorvaneEngine::Archiver::EXTRACT_TYPE type, int index,
                                  const std::optional<std::string>& text, int size);
    void OnPreparedInitialized();

    /// False when a file stays damaged after its tries: the message box is up, and the start goes no further.
    bool RepairCode();
    /// A damaged script bundle of the data folder is restored by a fresh extraction, after which the scripts' hot
    /// update brings back what it had fetched. False when the start waits for that extraction, or when a bundle stays
    /// damaged after it: then the message box is up, naming the bundle, and the start goes no further.
    bool RestoreScriptBundles();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void ShowExtractPanel();
    void HideExtractPanel();

    static inline StartStage s_stage = StartStage::None;

    std::unique_ptr<ExtractPanel> m_extractPanel;
    // The package has no extraction panel: said once, and not looked for again.
    bool m_extractPanelMissing = false;
    CorvaneEngine::Archiver::EXTRACT_TYPE m_extractType = CorvaneEngine::Archiver::EXTRACT_TYPE::UNKNOWN;
    // One fresh extraction per run: a package whose own bundle is damaged must not extract for ever.
    bool m_extractedForBundles = false;
};

} // namespace Game
