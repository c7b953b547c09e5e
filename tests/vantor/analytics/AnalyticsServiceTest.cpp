#include "vantor/analytics/AnalyticsService.h"

#include "vantor/VantorTesting.h"
#include "vantor/core/AnalyticsLink.h"

#include <gtest/gtest.h>

TEST(Analytics, ResetKeepsConsumersUnlessAsked)
{
    struct Consumer : Base::Object, Vantor::ICustomEventConsumer
    {
        void LogCustomEvent(const std::string&, const Vantor::SmartDictionary&) override {}
    };
    auto consumer = std::make_shared<Consumer>();
    Vantor::AnalyticsService::AddConsumer(*consumer);
    int prepared = 0;
    const auto connection = Vantor::AnalyticsService::onCommonEventProperties().Connect([&](auto&) { ++prepared; });
    Vantor::AnalyticsService::recordedEvents().push_back({"levelUp", {}});

    Vantor::AnalyticsService::ResetService(false, true);
    EXPECT_EQ(Vantor::AnalyticsService::customEventConsumers().size(), 1u);
    EXPECT_TRUE(Vantor::AnalyticsService::onCommonEventProperties().IsEmpty());
    EXPECT_TRUE(Vantor::AnalyticsService::recordedEvents().empty());
    EXPECT_TRUE(Vantor::AnalyticsService::canRequestAdvertisingIdentifier);
    VantorTesting::RegisterTypes();
    Vantor::AnalyticsService::canRequestAdvertisingIdentifier = false;
    EXPECT_FALSE(Vantor::AnalyticsLink::CanRequestAdvertisingIdentifier()) << "the core reads the service's switch";

    EXPECT_TRUE(Vantor::AnalyticsService::RemoveConsumer(*consumer));
    EXPECT_FALSE(Vantor::AnalyticsService::RemoveConsumer(*consumer));
    struct Plain : Base::Object
    {};
    EXPECT_THROW(Vantor::AnalyticsService::AddConsumer(*std::make_shared<Plain>()), Base::ArgumentError);
}
