/*
 * Runs the NTP time provider against a loopback SNTP server over real UDP sockets. The fixture
 * starts a time system pointed at a chosen port, then steps frames until the expected number of
 * "timeChanged" messages has come in. The tests then compare those messages with what the provider
 * holds and with the requests the server counted. Replies arrive in real time, so a test must step
 * frames and wait before it looks at a result.
 */
#include "devkit/SntpServer.h"
#include "support/HttpTestServer.h"
#include "vantor/time/DateTimeTools.h"
#include "vantor/time/NTPTimeProvider.h"
#include "vantor/time/TimeFixture.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace
{

using namespace Vantor;
using Runtime::LogType;
using namespace std::chrono_literals;

class NTPTimeProviderTest : public VantorTesting::TimeFixture
{
protected:
    std::shared_ptr<TimeSystem> StartNtp(std::uint16_t port)
    {
        return StartTimeSystem([port](TimeSystem& system) {
            system._activeTimeProviderName = "NTP";
            system.ntpServers = {"127.0.0.1"};
            system.ntpPort = port;
        });
    }

    bool FramesUntilTimeChanges(std::size_t count)
    {
        // The count is the total since the fixture was set up, not the number of new messages, so
        // a later wait has to ask for one more than it has already seen.
        return Testing::StepUntil([&] { application->RunFrame(0.25); }, [&] { return timeChanges.size() >= count; });
    }

    static Runtime::Clock::SystemTime ServerTime()
    {
        // 2024-03-01 12:00:00.250 UTC
        return Runtime::Clock::SystemTime(std::chrono::seconds(1'709'294'400)) + 250ms;
    }
    static Base::DateTime ServerDate()
    {
        // The last part is in ticks of 100 ns: 2'500'000 of them are the 250 ms of ServerTime.
        return Base::DateTime::FromParts({2024, 3, 1, 12, 0, 0, 2'500'000}, Base::DateTimeKind::Utc);
    }

    Devkit::SntpServer server;
};

// A loopback port that nothing listens on, so that every attempt is refused at once.
std::uint16_t ClosedPort()
{
    boost::asio::io_context io;
    // Port 0 lets the system pick a free port. The socket closes on return, which leaves the
    // number known but unused.
    boost::asio::ip::udp::socket socket(io, {boost::asio::ip::address_v4::loopback(), 0});
    return socket.local_endpoint().port();
}

TEST_F(NTPTimeProviderTest, TakesTheServersTimeAndRunsOnWithTheDeviceClock)
{
    server.SetTime(ServerTime());
    const auto system = StartNtp(server.Port());
    ASSERT_TRUE(FramesUntilTimeChanges(1));
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    ASSERT_TRUE(timeChanges[0]);
    EXPECT_EQ(timeChanges[0]->kind, Base::DateTimeKind::Utc);
    EXPECT_EQ(*timeChanges[0], ServerDate()) << "the device clock stands still between frames";

    const auto provider = std::dynamic_pointer_cast<NTPTimeProvider>(system->timeProvider());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->lastSuccessfulServer(), "127.0.0.1");
    application->RunFrame(2);
    // The two seconds come from the device clock added to the server's answer; the single request
    // counted below shows that the server was not asked again.
    EXPECT_EQ(provider->currentTime(), ServerDate() + Base::TimeSpan::FromSeconds(2));

    const auto requests = server.RequestBytes();
    ASSERT_EQ(requests.size(), 1u);
    // The packet is 48 bytes, the first 0x1B and the rest zero. The zeros are built by count
    // because a literal would end at its first null byte.
    EXPECT_EQ(requests[0], std::string("\x1B") + std::string(47, '\0'));
}

TEST_F(NTPTimeProviderTest, ForgetsOnFocusLossAndAsksAgainOnFocusGain)
{
    server.SetTime(ServerTime());
    const auto system = StartNtp(server.Port());
    ASSERT_TRUE(FramesUntilTimeChanges(1));
    World().SetFocus(false);
    EXPECT_FALSE(system->timeProvider()->currentTime());
    World().SetFocus(true);
    EXPECT_FALSE(system->timeProvider()->currentTime()) << "no time while the request runs";
    // Losing focus sends no message, so the second one is the answer to the new request.
    ASSERT_TRUE(FramesUntilTimeChanges(2));
    EXPECT_TRUE(timeChanges[1]);
    EXPECT_EQ(server.Requests(), 2u);
}

TEST_F(NTPTimeProviderTest, FiveFailedAttemptsEndWithNoTimeFiveErrorsAndAReadySystem)
{
    const auto system = StartNtp(ClosedPort());
    ASSERT_TRUE(FramesUntilTimeChanges(1));
    // Giving up is still reported, as one message without a time after the fifth attempt.
    EXPECT_FALSE(timeChanges[0]);
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(log.Lines(LogType::Error).size(), 5u);
    EXPECT_FALSE(system->timeProvider()->currentTime());
}

TEST_F(NTPTimeProviderTest, ABadReplyOrNoneInTimeIsAFailedAttempt)
{
    const auto system = StartNtp(server.Port());
    // The first answer is awaited here so that its message can't be mistaken for one from the
    // loop.
    ASSERT_TRUE(FramesUntilTimeChanges(1));
    using Behaviour = Devkit::SntpServer::Behaviour;
    for (const auto behaviour :
         {Behaviour::Short, Behaviour::ClientMode, Behaviour::Refuse, Behaviour::NoTransmitTime, Behaviour::Silent})
    {
        Devkit::SntpServer bad;
        bad.SetBehaviour(behaviour);
        auto provider = std::make_shared<NTPTimeProvider>(system, std::vector<std::string>{"127.0.0.1"}, bad.Port());
        // The silent server is only given up on after this wait, five times over, so a short
        // timeout keeps that case near half a second.
        provider->receiveTimeout = 100ms;
        system->AddTimeProvider(provider);
        const auto before = timeChanges.size();
        // The provider just added answers to the name "NTP" in place of the earlier one, as the
        // five requests at the bad server show.
        system->ChangeProvider("NTP");
        ASSERT_TRUE(FramesUntilTimeChanges(before + 1));
        EXPECT_FALSE(timeChanges.back()) << static_cast<int>(behaviour);
        EXPECT_EQ(bad.Requests(), 5u) << static_cast<int>(behaviour);
        EXPECT_EQ(provider->exceptions().size(), 5u);
    }
}

} // namespace
