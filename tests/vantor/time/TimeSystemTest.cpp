/*
 * Covers how the time system picks a provider, when it asks for the time and when it forgets it,
 * and then the SNTP packet format by itself. The system tests switch to small in-process providers
 * that answer inside the call, so after the first frames no waiting is needed. What they check is
 * mostly the number of requests made and of messages sent. The packet tests need no application
 * and work on byte arrays.
 */
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/SntpClient.h"
#include "vantor/time/TimeFixture.h"

#include <array>

namespace
{

using namespace Vantor;
using Runtime::LogType;

class TimeSystemTest : public VantorTesting::TimeFixture
{};

Base::DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Base::DateTime::FromParts({year, month, day, hour, minute, second}, Base::DateTimeKind::Utc);
}

TEST_F(TimeSystemTest, WithTheDeviceProviderIsReadyInItsStartAndSendsTheDeviceTimeInUtc)
{
    const auto system = StartTimeSystem();
    Frames(3);
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    ASSERT_EQ(timeChanges.size(), 1u);
    ASSERT_TRUE(timeChanges[0]);
    EXPECT_EQ(timeChanges[0]->kind, Base::DateTimeKind::Utc);
    EXPECT_EQ(*timeChanges[0], DateTimeTools::UtcNow());
    ASSERT_TRUE(system->timeProvider());
    EXPECT_EQ(system->timeProvider()->name(), "Device");
    EXPECT_TRUE(system->GetTimeProvider("NTP"));
    EXPECT_FALSE(system->GetTimeProvider(""));
    EXPECT_FALSE(system->GetTimeProvider(nullptr));
}

TEST_F(TimeSystemTest, AnUnknownProviderFailsTheSystemAndAChangeCanStillPickOne)
{
    const auto system = StartTimeSystem([](TimeSystem& system) { system._activeTimeProviderName = "Sundial"; });
    Frames(3);
    // The failed status is not the end: providers can still be added and chosen below, and the
    // message comes within ChangeProvider, without another frame.
    EXPECT_EQ(system->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "[TimeSystem] No default time provider was set. Consider using \"Device\" or \"NTP\"."));
    EXPECT_TRUE(timeChanges.empty());

    auto fixed = std::make_shared<FixedTimeProvider>();
    fixed->fixedTime = Utc(2024, 3, 1);
    system->AddTimeProvider(fixed);
    system->ChangeProvider("Fixed");
    ASSERT_EQ(timeChanges.size(), 1u);
    EXPECT_EQ(timeChanges[0], Utc(2024, 3, 1));
    EXPECT_EQ(system->activeTimeProviderName(), HashedString("Fixed"));

    system->ChangeProvider("Nothing");
    // The unknown name still drops the provider that was active, so the system is left with none.
    EXPECT_FALSE(system->timeProvider());
    EXPECT_EQ(timeChanges.size(), 1u) << "an unknown name reports nothing";
}

// A provider that remembers until it is told to forget, and counts its requests.
class MemoryProvider : public ITimeProvider
{
public:
    std::string name() const override { return "Memory"; }
    std::optional<Base::DateTime> currentTime() const override { return time; }
    void ForgetTime() override { time.reset(); }
    void RequestTime(TimeRequestCallback callback) override
    {
        // Counted before anything else, so a request made without a callback counts as well. The
        // answer is given before this method returns.
        ++requests;
        time = Base::DateTime{Utc(2024, 1, 1).ticks, Base::DateTimeKind::Utc};
        if (callback)
            callback(time);
    }
    std::optional<Base::DateTime> time;
    int requests = 0;
};

TEST_F(TimeSystemTest, LosingFocusForgetsTheTimeAndGainingItAsksAgainOnlyWhenNoneIsKnown)
{
    const auto system = StartTimeSystem();
    Frames(3);
    const auto memory = std::make_shared<MemoryProvider>();
    system->AddTimeProvider(memory);
    system->ChangeProvider("Memory");
    // ChangeProvider itself asks the new provider once.
    ASSERT_EQ(memory->requests, 1);

    World().SetFocus(true);
    EXPECT_EQ(memory->requests, 1) << "the time is known";
    World().SetFocus(false);
    EXPECT_FALSE(memory->time);
    World().SetFocus(true);
    EXPECT_EQ(memory->requests, 2);
    // The three messages are the device time at the start, the answer on the change to "Memory"
    // and the answer on regaining focus. Losing focus sends none.
    EXPECT_EQ(timeChanges.size(), 3u);
}

TEST_F(TimeSystemTest, TheEditorKeepsTheTimeOnFocusLossWhenTold)
{
    Runtime::ApplicationSettings editor;
    editor.platform = Runtime::PlatformKind::Editor;
    // Both parts matter: the platform is the editor and the flag is off. The test above shows the
    // time being dropped on the same loss of focus without them.
    const auto system = StartTimeSystem([](TimeSystem& system) { system.dropInternetTimeInEditor = false; }, editor);
    Frames(3);
    const auto memory = std::make_shared<MemoryProvider>();
    system->AddTimeProvider(memory);
    system->ChangeProvider("Memory");
    World().SetFocus(false);
    EXPECT_TRUE(memory->time);
}

TEST(Sntp, TheRequestIsAClientPacketOfVersionThree)
{
    const auto request = Sntp::MakeRequest();
    // In bits this is 00 011 011: no leap warning, version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_TRUE(std::all_of(request.begin() + 1, request.end(), [](auto byte) { return byte == 0; }));
}

TEST(Sntp, ReadsTheTransmitTimeAndRefusesWhatIsNoServerAnswer)
{
    std::array<std::uint8_t, 48> reply{};
    // In bits 00 011 100: version 3 again, but mode 4 for a server. The next byte is the stratum,
    // which must not be 0.
    reply[0] = 0x1C;
    reply[1] = 2;
    // 2024-03-01 00:00:00 UTC is 3'918'240'000 s after 1900.
    const std::uint32_t seconds = 3'918'240'000u;
    // The seconds go in with the highest byte first: 3'918'240'000 is 0xE98B9900, so bytes 40 to
    // 43 become E9, 8B, 99 and 00.
    for (int i = 0; i < 4; ++i)
        reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
    reply[44] = 0x80;
    EXPECT_EQ(Sntp::ReadTransmitTime(reply), Utc(2024, 3, 1) + Base::TimeSpan{500 * 10'000})
        << "a fraction word of 0x80000000 is half a second";

    struct Case
    {
        const char* what;
        std::size_t index;
        std::uint8_t value;
        std::size_t size;
    };
    const Case cases[] = {
        {"short", 0, 0x1C, 47},
        {"client mode", 0, 0x1B, 48},
        {"broadcast mode", 0, 0x1D, 48},
        {"stratum 0", 1, 0, 48},
    };
    for (const auto& c : cases)
    {
        auto bad = reply;
        // Each case spoils one thing in a fresh copy of the good reply. The "short" case writes
        // back the byte that was there, so only its length of 47 is wrong.
        bad[c.index] = c.value;
        EXPECT_THROW(Sntp::ReadTransmitTime(std::span(bad).first(c.size)), Base::FormatError) << c.what;
    }
    auto zero = reply;
    // Clears the seconds and the fraction together, since a timestamp of all zero bits means that
    // the server has no time to give.
    std::fill(zero.begin() + 40, zero.end(), 0);
    EXPECT_THROW(Sntp::ReadTransmitTime(zero), Base::FormatError) << "no transmit time";
}

} // namespace
