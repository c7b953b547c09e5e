#include "corvane/timing/Session.h"

#include <gtest/gtest.h>

using CorvaneEngine::Session;

// Each test runs in a process of its own, so the counters start fresh.
TEST(Session, GlobalAndNamedNumbersStartAbove10000)
{
    EXPECT_EQ(Session::AutoIncrement(), 10001);
    EXPECT_EQ(Session::AutoIncrement(), 10002);
    EXPECT_EQ(Session::AutoIncrement("download"), 10001);
    EXPECT_EQ(Session::AutoIncrement("download"), 10002);
    EXPECT_EQ(Session::AutoIncrement("upload"), 10001);
    EXPECT_EQ(Session::AutoIncrement(), 10003);
}

TEST(Session, CleanupMakesTheNextGlobalNumberOne)
{
    Session::AutoIncrement();
    Session::AutoIncrement("download");
    Session::CleanupAllSession();
    EXPECT_EQ(Session::AutoIncrement(), 1);
    EXPECT_EQ(Session::AutoIncrement("download"), 10001);
}
