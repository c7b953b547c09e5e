#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace UiKit
{

class GObject;

/// Something that moves with the kit's clock: a playing transition or a running tween.
class Ticker
{
public:
    virtual ~Ticker() = default;
    /// Advances by `seconds` of game time; false once it is over, which takes it off the stage.
    virtual bool Tick(double seconds) = 0;
};

/// The kit's own scene object, made on first use and kept across scene loads: it steps every transition and tween
/// once a frame, with the frame's game time, in the order in which they started. It also carries the kit's sound
/// player, an audio source that the sound manager sends to its effects.
class Stage : public Runtime::Component
{
public:
    /// Raises `InvalidStateError` without a running application.
    static std::shared_ptr<Stage> inst();

    /// Puts the ticker on the stage until its `Tick` answers false; a ticker that is there already stays once.
    void Add(std::shared_ptr<Ticker> ticker);
    void Remove(const Ticker& ticker);

    /// The topmost shown element of the UI whose rectangle holds the screen point (pixels from the lower left
    /// corner, as the pointer reports it); none where only the bare root is. A component with children is hit
    /// through them, so that the empty parts of a full-screen container leave the press to the world.
    static std::shared_ptr<GObject> HitTest(glm::vec2 screenPosition);
    /// Whether the pointer of this frame is over the UI, which takes the touch then.
    static bool isTouchOnUI();

    /// The scale at which the stage draws the UI in the scene.
    const glm::vec3& scale() const { return m_scale; }
    void SetScale(glm::vec3 scale) { m_scale = scale; }

protected:
    void Update() override;

private:
    std::vector<std::shared_ptr<Ticker>> m_tickers;
    glm::vec3 m_scale{1.0f};
};

} // namespace UiKit
