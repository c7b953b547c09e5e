#pragma once

#include "runtime/scene/Component.h"
#include "runtime/tween/Tween.h"

#include <memory>
#include <vector>

namespace Runtime
{

/// Plays the world's tweens: each frame, in its update, it advances every playing tween by the frame's game time (so
/// a time scale of 0 holds them) and lets go of those that ended. It sits on an object of its own that is kept across
/// scene loads, made the first time a tween is played in that world.
class TweenPlayer final : public Component
{
public:
    /// The world's player, made on first use.
    static TweenPlayer& Of(World& world);

    /// Starts the tween: its first advance comes with the next update. Playing a tween twice plays it once.
    template <class T>
    std::shared_ptr<T> Play(std::shared_ptr<T> tween)
    {
        Add(tween);
        return tween;
    }

    /// The tweens that have not ended yet.
    std::size_t PlayingCount() const;

    /// Kills every tween it plays.
    void KillAll();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Add(const std::shared_ptr<Tween>& tween);

    std::vector<std::shared_ptr<Tween>> m_tweens;
};

} // namespace Runtime
