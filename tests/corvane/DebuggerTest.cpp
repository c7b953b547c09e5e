/*
 * Checks which log channel the Debugger's levels reach, how placeholders are filled in, and that a
 * failed Assert raises an error carrying its text.
 */
#include "corvane/core/Debugger.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

using CorvaneEngine::Debugger;
using Runtime::LogType;

TEST(Debugger, WritesEachLevelToItsChannel)
{
    Testing::LogCapture log;
    Debugger::LogDebug("d");
    Debugger::LogInfo(42);
    Debugger::LogWarn("{0} of {1}", {1, "two"});
    Debugger::LogError("e");
    Debugger::LogFatal("f");
    // UNKNOWN writes nothing, hence five lines from six calls; Debug shares the Info channel and
    // Fatal the Error channel.
    Debugger::Log(Debugger::DEBUG_LEVEL::UNKNOWN, "nothing");

    EXPECT_EQ(log.Of(LogType::Info), (std::vector<std::string>{"d", "42"}));
    EXPECT_EQ(log.Of(LogType::Warning), (std::vector<std::string>{"1 of two"}));
    EXPECT_EQ(log.Of(LogType::Error), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(log.lines.size(), 5u);
}

TEST(Debugger, AFailedAssertRaisesWithItsText)
{
    EXPECT_NO_THROW(Debugger::Assert(true));
    EXPECT_NO_THROW(Debugger::Assert(true, "fine"));

    try
    {
        Debugger::Assert(false, "目标管理器{0}已被注册到容器中！", {"TIMER_MANAGER"});
        FAIL();
    }
    catch (const CorvaneEngine::AssertError& error)
    {
        EXPECT_STREQ(error.what(), "目标管理器TIMER_MANAGER已被注册到容器中！");
    }
    try
    {
        Debugger::Assert(false);
        FAIL();
    }
    catch (const Base::InvalidStateError& error)
    {
        EXPECT_STREQ(error.what(), "");
    }
    EXPECT_THROW(Debugger::Assert(false, 7), CorvaneEngine::AssertError);
}

TEST(Debugger, AnAssertFormatsItsTextEvenWhenTheConditionHolds)
{
    // The text is built whatever the condition says, so "{1}" with a single argument raises
    // FormatError though the condition is true.
    EXPECT_THROW(Debugger::Assert(true, "{0} and {1}", {"one"}), Base::FormatError);
    EXPECT_THROW(Debugger::LogInfo("{2}", {}), Base::FormatError);
}
