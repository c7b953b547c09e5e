/*
 * Pins down what handlers may do to an event while it is being raised, and that a connection and
 * its event can be destroyed in either order.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

#include <string>

TEST(Event, ARaiseWalksTheHandlersThatItFoundButSkipsTheDisconnected)
{
    Base::Event<char> event;
    std::string heard;
    Base::Connection late;
    Base::Connection second;
    // A disconnect counts at once, so '2' is not heard. Removal by owner spares the running raise,
    // so 'k' still is, and the late handler has to wait for another raise.
    const auto first = event.Connect([&](char) {
        heard += '1';
        second.Disconnect();
        event.Remove(&heard);
        late = event.Connect([&](char) { heard += 'L'; });
    });
    second = event.Connect([&](char) { heard += '2'; });
    event.Add(&heard, [&](char argument) { heard += argument; });

    event.Raise('k');

    EXPECT_EQ(heard, "1k");
}

TEST(Event, EitherSideOfAConnectionMayGoFirst)
{
    auto event = std::make_unique<Base::Event<>>();
    int calls = 0;
    {
        const auto scoped = event->Connect([&] { ++calls; });
    }
    EXPECT_TRUE(event->IsEmpty());

    // The event dies inside its own raise, yet the next handler must still run and its connection
    // must then read as disconnected.
    const auto destroyer = event->Connect([&] { event.reset(); });
    const auto counter = event->Connect([&] { ++calls; });
    event->Raise();

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(counter.IsConnected());
}
