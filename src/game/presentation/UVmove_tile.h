#pragma once

#include "runtime/graphics/Material.h"
#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <memory>

namespace Game
{

/// Scrolls the main texture of a material with the game time: its offset is the time since the start times the two
/// speeds, in texture units a second, and it wraps by repeating while `Tile` is on and by clamping while it is off.
/// Without a material of its own it takes its renderer's on the first frame. Runs while the object has a renderer;
/// a missing material or texture is skipped.
class UVmove_tile : public Runtime::Component
{
public:
    /// Scripts know it as "_Material".
    std::shared_ptr<Runtime::Material> material;

    float m_SpeedU = 0.0f;
    float m_SpeedV = 0.0f;
    bool Tile = true;
    BOOST_DESCRIBE_CLASS(UVmove_tile, (Runtime::Component), (m_SpeedU, m_SpeedV, Tile), (), ())

protected:
    void Start() override;
    void Update() override;
};

} // namespace Game
