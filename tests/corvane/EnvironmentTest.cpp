/*
 * Checks the settings of Environment, which SetProperty writes by field name or number, together
 * with the map of free keys and the bundle password. The settings are static, so a value set here
 * stays until something writes it again.
 */
#include "corvane/core/Environment.h"

#include <gtest/gtest.h>

using CorvaneEngine::Environment;

TEST(Environment, SetsASettingByItsFieldNameOrItsNumber)
{
    Environment::SetProperty("DEBUG_MODE", true);
    EXPECT_TRUE(Environment::DEBUG_MODE);
    Environment::SetProperty(Environment::FIELD_NAME::DEBUG_MODE, false);
    EXPECT_FALSE(Environment::DEBUG_MODE);

    Environment::SetProperty(Environment::FIELD_NAME::APPLICATION_NAME, "Zentha");
    EXPECT_EQ(Environment::APPLICATION_NAME, "Zentha");
    // Settings beyond the numbered fifteen are set by name too.
    Environment::SetProperty("LOGIN_SERVER_PORT", 8080.0);
    // A double with a whole value is accepted for this number, while the next test has 1.5 refused
    // for ROBOT_MODE.
    EXPECT_EQ(Environment::LOGIN_SERVER_PORT, 8080);
    Environment::SetProperty("ANIMATION_INTERVAL", 0.1);
    // The double 0.1 is narrowed to float, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(Environment::ANIMATION_INTERVAL, 0.1f);
}

TEST(Environment, AValueOfAnotherKindOrAnUnknownNameRaisesAndKeepsTheSetting)
{
    struct Case
    {
        const char* field;
        Base::Value value;
    };
    // Values are not converted between these kinds: 1 is no bool, "3" is not parsed and true is no
    // number.
    const Case cases[] = {
        {"DEBUG_MODE", 1}, {"ROBOT_MODE", 1.5}, {"ROBOT_MODE", "3"}, {"APPLICATION_NAME", 7}, {"CHANNEL_ID", true},
    };
    for (const auto& [field, value] : cases)
        EXPECT_THROW(Environment::SetProperty(field, value), Base::CastError) << field;
    EXPECT_FALSE(Environment::DEBUG_MODE);
    EXPECT_EQ(Environment::ROBOT_MODE, 0);
    EXPECT_EQ(Environment::APPLICATION_NAME, "zentha");
    EXPECT_EQ(Environment::CHANNEL_ID, 0);

    EXPECT_THROW(Environment::SetProperty("NO_SUCH_MODE", true), Base::ArgumentError);
    // The map's name raises the same error as an unknown one: it cannot be set as a property.
    EXPECT_THROW(Environment::SetProperty("GLOBAL_ENV_MAPPING", "x"), Base::ArgumentError);
}

TEST(Environment, TheGlobalMapKeepsTheLastValueOfAKey)
{
    Environment::SetGlobalEnv("FrameRate", "30");
    Environment::SetGlobalEnv("FrameRate", "60");
    EXPECT_EQ(Environment::GetGlobalEnv("FrameRate"), "60");
    // An absent key reads as nullopt and does not raise.
    EXPECT_EQ(Environment::GetGlobalEnv("Absent"), std::nullopt);
    Environment::CleanupGlobalEnv();
    EXPECT_EQ(Environment::GetGlobalEnv("FrameRate"), std::nullopt);
}

TEST(Environment, TheBundlePasswordHasNoValueUntilOneIsSet)
{
    EXPECT_TRUE(Environment::LuaBundlePassword.empty());
    // The accessor raises while no password is set, where the bare field can still be read.
    EXPECT_THROW(Environment::BundlePassword(), Base::InvalidStateError);
    Environment::SetProperty("LuaBundlePassword", "123456789abcdef");
    EXPECT_EQ(Environment::BundlePassword(), "123456789abcdef");
    Environment::SetProperty("LuaBundlePassword", "");
    EXPECT_THROW(Environment::BundlePassword(), Base::InvalidStateError);
}
