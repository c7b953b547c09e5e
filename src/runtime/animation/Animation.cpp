/*
 * Keeps animation as plain state and advances it by the frame's delta time, without drawing or
 * sampling anything. Animators and particle systems hold their own time, while a skeletal
 * component hands its scaled time to a shared state object, which spreads it over its tracks. The
 * types become available to scene data once `RegisterAnimationTypes` has run.
 */
#include "runtime/animation/Animation.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"

#include <array>

namespace Runtime
{

namespace
{

// Builds the table for CRC-32 in its reflected form, one entry for each byte value. For 128, seven
// shifts bring the value down to 1 and the eighth yields 0xEDB88320.
std::array<std::uint32_t, 256> CrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

float FrameTime(const Component& component)
{
    return static_cast<float>(component.GetWorld().GetClock().DeltaTime());
}

} // namespace

int Animator::StringToHash(std::string_view name)
{
    // Built once, on the first call, and then shared by later ones.
    static const auto table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : name)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    // An empty name leaves the register untouched, so its hash is 0, the same value an animator
    // holds before anything is played.
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

void Animator::Play(int stateNameHash, int layer, std::optional<float> normalizedTime)
{
    // Must compare before the hash is overwritten. Replaying the current state at time 1.5 without
    // a given time leaves it at 1.5; passing 0 restarts it, and a different state starts at 0.
    if (stateNameHash != m_stateHash || normalizedTime)
        m_stateTime = normalizedTime.value_or(0.0f);
    m_stateHash = stateNameHash;
    m_layer = layer < 0 ? 0 : layer;
    ++m_playCount;
}

void Animator::Update()
{
    m_stateTime += FrameTime(*this) * speed;
}

// Runs the action on this system alone, or on those of the whole subtree. The walk keeps raw
// object pointers, so an action must not destroy objects.
template <class Action>
void ParticleSystem::Each(bool withChildren, Action action)
{
    if (!withChildren)
    {
        action(*this);
        return;
    }
    // Every system under the object, inactive ones included, as the engine's children walk does.
    std::vector<SceneObject*> pending{&Owner()};
    while (!pending.empty())
    {
        SceneObject* object = pending.back();
        pending.pop_back();
        for (const auto& system : object->GetComponents<ParticleSystem>())
            action(*system);
        // Pushed in reverse so that they pop in their own order: with children A and B, A and its
        // descendants come before B. A child that is no longer alive is skipped with its whole
        // subtree.
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
            if ((*it)->IsAlive())
                pending.push_back(it->get());
    }
}

void ParticleSystem::Play(bool withChildren)
{
    // A stopped system starts again from 0, while a paused one resumes where it stood.
    Each(withChildren, [](ParticleSystem& system) {
        if (system.m_state == State::Stopped)
            system.m_time = 0.0f;
        system.m_state = State::Playing;
    });
}

void ParticleSystem::Pause(bool withChildren)
{
    // A stopped system stays stopped, so a later `Play` still restarts it from 0.
    Each(withChildren, [](ParticleSystem& system) {
        if (system.m_state == State::Playing)
            system.m_state = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren)
{
    // The time is kept and can still be read until `Clear` or the next `Play` resets it.
    Each(withChildren, [](ParticleSystem& system) { system.m_state = State::Stopped; });
}

void ParticleSystem::Clear(bool withChildren)
{
    Each(withChildren, [](ParticleSystem& system) { system.m_time = 0.0f; });
}

void ParticleSystem::Awake()
{
    if (playOnAwake)
        m_state = State::Playing;
}

void ParticleSystem::Update()
{
    if (m_state == State::Playing)
        m_time += FrameTime(*this);
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::SetAnimation(int trackIndex, std::string animation,
                                                                         bool loop)
{
    // A new entry replaces the track's old one. Whoever still holds the old entry keeps a valid
    // object, but its time no longer advances.
    auto entry = std::make_shared<SkeletonTrackEntry>();
    entry->animation = std::move(animation);
    entry->loop = loop;
    m_tracks[trackIndex] = entry;
    return entry;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::GetCurrent(int trackIndex) const
{
    const auto found = m_tracks.find(trackIndex);
    return found == m_tracks.end() ? nullptr : found->second;
}

void SkeletonAnimationState::Update(float deltaTime)
{
    for (auto& [_, track] : m_tracks)
        track->trackTime += deltaTime * m_timeScale;
}

void SkeletonAnimation::Initialize(bool overwrite)
{
    // Overwriting drops the old state with its tracks and its own time scale, so code that kept a
    // pointer to it must fetch the new one.
    if (m_state && !overwrite)
        return;
    m_state = std::make_shared<SkeletonAnimationState>();
    if (!AnimationName.empty())
        m_state->SetAnimation(0, AnimationName, loop);
}

SkeletonAnimationState& SkeletonAnimation::AnimationState()
{
    Initialize(false);
    return *m_state;
}

void SkeletonAnimation::Update()
{
    // A frame of 0.1 seconds with `timeScale` 2 and a state scale of 0.5 moves each track by 0.1.
    if (m_state)
        m_state->Update(FrameTime(*this) * timeScale);
}

void RegisterAnimationTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<Animator, Component>("Runtime");
    registry.Register<ParticleSystem, Component>("Runtime");
    registry.Register<SkeletonAnimation, Component>("Runtime");
    registry.Register<Cloth, Component>("Runtime");
}

} // namespace Runtime
