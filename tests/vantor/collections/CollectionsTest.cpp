/*
 * Checks the collection helpers, the result and nullable wrappers and the typed variable lookup on
 * plain values, without a scene or an application. Each test builds its own input and compares
 * what the helper returns with what is left in the container or wrapper. No state passes from one
 * test to the next.
 */
#include "vantor/collections/CollectionExtensions.h"
#include "vantor/collections/OrphanVariables.h"
#include "vantor/collections/ValueWrappers.h"
#include "vantor/serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using namespace Vantor;

TEST(CollectionExtensions, RemovesAdjacentAndLeadingMatchesFromALinkedList)
{
    // 2 and 4 stand side by side at the head, so a loop that steps past the element after a
    // removed one would leave 4 behind.
    std::list<int> list = {2, 4, 1, 6, 3};
    std::vector<int> removed;
    EXPECT_EQ(CollectionExtensions::RemoveAll(list, [](int value) { return value % 2 == 0; },
                                              {[&](const int& value) { removed.push_back(value); }}),
              3);
    EXPECT_EQ(list, (std::list<int>{1, 3}));
    EXPECT_EQ(removed, (std::vector<int>{2, 4, 6}));

    std::vector<int> vector = {1, 1, 2, 1};
    EXPECT_EQ(CollectionExtensions::RemoveAll(vector, [](int value) { return value == 1; }), 3);
    EXPECT_EQ(vector, std::vector<int>{2});
}

TEST(CollectionExtensions, EmptiesAMapThroughItsCopyAndKeepsTheLastOfEqualKeys)
{
    std::map<std::string, int> map = {{"a", 1}, {"b", 2}};
    EXPECT_EQ(CollectionExtensions::RemoveAll(map, [](const std::string&, int) { return true; }), 2);
    EXPECT_TRUE(map.empty());

    struct Item
    {
        std::string key;
        int value;
    };
    // The first and third items share the key "a": 1 goes in, then 3 replaces it, which leaves two
    // entries.
    const auto dictionary = CollectionExtensions::ToDictionary<std::map<std::string, Item>>(
        std::vector<Item>{{"a", 1}, {"b", 2}, {"a", 3}}, [](const Item& item) { return item.key; });
    EXPECT_EQ(dictionary.size(), 2u);
    EXPECT_EQ(dictionary.at("a").value, 3);
    EXPECT_EQ(CollectionExtensions::GetValueOrDefault(map, "x"), 0);

    // `none` starts as an optional that does hold a vector, an empty one; the call turns it into
    // an optional without a value.
    std::optional<std::vector<int>> one{{1}}, none{std::vector<int>{}};
    CollectionExtensions::NullCollectionIfEmpty(one);
    CollectionExtensions::NullCollectionIfEmpty(none);
    EXPECT_TRUE(one);
    EXPECT_FALSE(none);
}

TEST(AsyncResult, AnErrorNeverCountsAsSuccess)
{
    EXPECT_TRUE(AsyncResult::Success().Successful);
    EXPECT_FALSE(AsyncResult::Error("").Successful);
    EXPECT_FALSE(AsyncResult::Error("lost").Successful);
    // An empty message means success to the constructor, so Error("") cannot go by the message
    // alone to mark a failure.
    EXPECT_TRUE(AsyncResult("").Successful) << "the constructor's rule stays";
    EXPECT_FALSE(TypedAsyncResult<int>::Error("").Successful);
    EXPECT_EQ(TypedAsyncResult<int>::Success(4).Result, 4);
    EXPECT_THROW(Nullable<int>::ValueOf(nullptr), Base::InvalidStateError);
    EXPECT_EQ(Nullable<int>::ToOptional(Nullable<int>::From(std::optional<int>(5))), 5);
}

TEST(OrphanVariables, ReadsValuesOnlyAsTheirOwnKinds)
{
    OrphanVariables variables(JsonSerializer::DeserializeObject<OrphanVariables::Values>(
        R"({"whole":5,"half":5.5,"name":"x","on":true,"huge":4000000000})"));
    EXPECT_EQ(variables.GetInt("whole", -1), 5);
    // 5.5 is not cut down to 5; a value of another kind gives the caller's default.
    EXPECT_EQ(variables.GetInt("half", -1), -1);
    EXPECT_EQ(variables.GetFloat("half", -1), 5.5f);
    EXPECT_EQ(variables.GetDouble("half", -1), 5.5);
    EXPECT_EQ(variables.GetString("whole", "fallback"), "fallback");
    EXPECT_EQ(variables.GetString("name", "fallback"), "x");
    EXPECT_TRUE(variables.GetBool("on", false));
    EXPECT_EQ(variables.GetInt("missing", 7), 7);
    // 4000000000 is a whole number but lies above 2147483647, the largest 32-bit int, so the call
    // throws instead of returning the default 0.
    EXPECT_THROW(variables.GetInt("huge", 0), Base::ArgumentError);

    variables.AddRange({{HashedString("whole"), Base::Value(std::int64_t(6))}});
    EXPECT_EQ(variables.GetInt("whole", -1), 6);
}

} // namespace
