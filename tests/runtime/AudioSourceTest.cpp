/*
 * Plays silent generated clips on a source in a small world and steps frames to check position,
 * looping, pausing, one-shots and clean-up. Playing decodes the clip if needed, and the frames
 * then move the position on by real time until the end stops it. The main clip lasts one second
 * and a default frame a quarter of one, so four frames play it through.
 */
#include "runtime/audio/AudioSource.h"

#include "AudioFixtures.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/World.h"

#include <gtest/gtest.h>

using Runtime::AudioClip;
using Runtime::AudioSource;

namespace
{

// The members are initialised in the order they are declared, so the world must stay above the
// source that is created in it.
struct AudioSources : testing::Test
{
    Runtime::World world;
    std::shared_ptr<AudioSource> source = world.CreateObject("speaker")->AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> second = Clip(1.0);

    static std::shared_ptr<AudioClip> Clip(double seconds)
    {
        return std::make_shared<AudioClip>("clip", Testing::SilentWave(seconds));
    }

    // The default of 0.25 is exact in binary, so sums of frames can be compared without a
    // tolerance.
    void Frames(int count, double seconds = 0.25)
    {
        for (int i = 0; i < count; ++i)
        {
            world.BeginFrame(seconds);
            world.Update();
            world.LateUpdate();
        }
    }
};

} // namespace

TEST_F(AudioSources, PositionRunsOnRealTimeAndTheEndStopsAClipThatDoesNotLoop)
{
    source->SetClip(second);
    world.GetClock().SetTimeScale(0);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(second->GetLoadState(), AudioClip::LoadState::Loaded) << "playing decodes the samples";
    Frames(2);
    EXPECT_DOUBLE_EQ(source->Time(), 0.5) << "a time scale of 0 does not stop the sound";
    // The position is now 0.75, still inside the clip. The fourth frame reaches 1.0, which ends
    // the sound and rewinds it to 0.
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
}

TEST_F(AudioSources, ALoopingClipWrapsRound)
{
    source->SetClip(second);
    source->SetLoop(true);
    source->Play();
    // Five frames of 0.3 make 1.5 seconds, which wraps to 0.5 in a one-second clip. 0.3 is not
    // exact in binary, hence the tolerance.
    Frames(5, 0.3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-9);
}

TEST_F(AudioSources, PauseHoldsThePositionThatPlayGoesOnFromAndStopRewinds)
{
    source->SetClip(second);
    source->Play();
    Frames(1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // These frames must not count: the position stays at 0.25 and the next Play goes on from
    // there.
    Frames(2);
    EXPECT_DOUBLE_EQ(source->Time(), 0.25);
    source->Play();
    Frames(1);
    EXPECT_DOUBLE_EQ(source->Time(), 0.5) << "going on from the pause";
    source->Play();
    EXPECT_DOUBLE_EQ(source->Time(), 0.0) << "playing a playing source starts it again";
    Frames(1);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);

    // One frame from 0.75 reaches the end at 1.0, so the source stops at once. Had Play started
    // from 0, it would still be playing.
    source->SetTime(0.75);
    source->Play();
    Frames(1);
    EXPECT_FALSE(source->IsPlaying()) << "started from the position that was set";
    source->SetTime(5);
    EXPECT_DOUBLE_EQ(source->Time(), 1.0) << "kept within the clip";
}

TEST_F(AudioSources, AnotherClipStopsTheSourceAndAnUnloadedOneIsNone)
{
    source->SetClip(second);
    source->Play();
    Frames(1);
    source->SetClip(second);
    EXPECT_TRUE(source->IsPlaying()) << "the same clip changes nothing";
    const auto other = Clip(2.0);
    source->SetClip(other);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);

    // The test still holds the clip, yet the source reports none once it is unloaded, and Play
    // then does nothing. UnloadAudioData, by contrast, leaves a clip playable.
    other->Unload();
    EXPECT_EQ(source->Clip(), nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// No clip is set on the source, so IsPlaying here answers for the one-shots alone.
TEST_F(AudioSources, OneShotsOverlapEachForItsOwnLengthAndStopEndsThem)
{
    const auto shortOne = Clip(0.5);
    source->PlayOneShot(second);
    Frames(1);
    source->PlayOneShot(shortOne, 0.5f);
    source->PlayOneShot(shortOne);
    EXPECT_EQ(source->OneShotCount(), 3u);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0) << "one-shots leave the clip's position alone";
    // The short ones have now had their 0.5 seconds, while the first stands at 0.75 and needs one
    // more frame.
    Frames(2);
    EXPECT_EQ(source->OneShotCount(), 1u) << "the short ones ended together";
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(second);
    source->Stop();
    EXPECT_EQ(source->OneShotCount(), 0u);
}

TEST_F(AudioSources, VolumeStaysBetweenSilenceAndFull)
{
    // NaN has its own case because comparisons with it are false, so a simple range check could
    // let it through. It must end as silence.
    for (const auto& [given, kept] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}})
    {
        source->SetVolume(given);
        EXPECT_EQ(source->Volume(), kept) << given;
    }
}

TEST_F(AudioSources, AClipPlayedAtAPointSoundsOnAnObjectOfItsOwnThatGoesWithIt)
{
    AudioSource::PlayClipAtPoint(world, second, {1, 2, 3}, 0.5f);
    auto* object = world.Find("One shot audio");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Position(), glm::vec3(1, 2, 3));
    const auto temporary = object->GetComponent<AudioSource>();
    ASSERT_TRUE(temporary);
    EXPECT_TRUE(temporary->IsPlaying());
    EXPECT_FLOAT_EQ(temporary->Volume(), 0.5f);
    Frames(3);
    // Looks the object up by name again, because the pointer from above may dangle once the sound
    // has ended and the object is destroyed.
    EXPECT_NE(world.Find("One shot audio"), nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(AudioSources, FreedSamplesAreDecodedAgainWhenTheClipNextPlays)
{
    source->SetClip(second);
    source->Play();
    source->Stop();
    // Frees the samples behind the source's back. The source must check the clip at each Play and
    // not assume that an earlier decode still holds.
    second->UnloadAudioData();
    source->Play();
    EXPECT_EQ(second->GetLoadState(), AudioClip::LoadState::Loaded);
    EXPECT_FALSE(second->Data().empty());
}
