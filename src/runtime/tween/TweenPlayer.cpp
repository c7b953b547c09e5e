/*
 * Keeps a world's list of running tweens: they join through `Add`, `Update` advances them and
 * drops the ended ones, and destruction kills the rest.
 */
#include "runtime/tween/TweenPlayer.h"

#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"

#include <algorithm>

namespace Runtime
{

TweenPlayer& TweenPlayer::Of(World& world)
{
    if (const auto found = world.FindObjectsOfType<TweenPlayer>(); !found.empty())
        return *found.front();
    const auto object = world.CreateObject("TweenPlayer");
    SceneLoading::DontDestroyOnLoad(*object);
    return *object->AddComponent<TweenPlayer>();
}

void TweenPlayer::Add(const std::shared_ptr<Tween>& tween)
{
    if (!tween)
        throw Base::ArgumentError("No tween to play");
    // A tween that has ended is ignored, as it cannot play again.
    if (tween->IsPlaying() && std::find(m_tweens.begin(), m_tweens.end(), tween) == m_tweens.end())
        m_tweens.push_back(tween);
}

std::size_t TweenPlayer::PlayingCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& tween) { return tween->IsPlaying(); }));
}

void TweenPlayer::KillAll()
{
    for (const auto& tween : std::vector(m_tweens))
        tween->Kill();
    m_tweens.clear();
}

void TweenPlayer::Update()
{
    // The walk goes over a copy because an action may add tweens or call `KillAll`, either of
    // which changes `m_tweens`.
    const double seconds = GetWorld().GetClock().DeltaTime();
    // Tweens played by an action during the walk begin with the next frame.
    for (const auto& tween : std::vector(m_tweens))
        World::Guarded("Update", *this, [&] { tween->Advance(seconds); });
    // An error in an update action does not end its tween, which then stays here for the next
    // frame.
    std::erase_if(m_tweens, [](const auto& tween) { return !tween->IsPlaying(); });
}

void TweenPlayer::OnDestroy()
{
    KillAll();
}

} // namespace Runtime
