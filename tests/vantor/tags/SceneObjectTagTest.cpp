/*
 * Tags objects in a world and finds them again by name, by index and by query. Tags arrive either
 * through a component configured while it is added or through SceneObjectTag::AddTag, and both end
 * up in the same lists. The lookups are static and take no world, while each test builds its own
 * World and reuses the name "slot", so the exact lists expected here hold only if nothing from an
 * earlier test is left under that name.
 */
#include "vantor/tags/SceneObjectTag.h"

#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTesting.h"

#include <gtest/gtest.h>

namespace
{

using namespace Vantor;

struct SceneObjectTagTest : testing::Test
{
    void SetUp() override
    {
        VantorTesting::RegisterTypes();
        RegisterMoreTypes();
    }

    // Tag and priority are set in the AddComponent callback, so they belong to the adding itself
    // and are not changed on a component already listed.
    std::shared_ptr<SceneObjectTag> Tagged(const std::string& name, const std::string& tag, int priority = 0)
    {
        auto object = world.CreateObject(name);
        return object->AddComponent<SceneObjectTag>([&](SceneObjectTag& added) {
            added.tag = tag;
            added.priority = priority;
        });
    }
    // A null list and an empty one both come out as an empty vector, so a test that must tell them
    // apart calls GetObjectsByTag itself.
    std::vector<std::string> Names(std::string_view tag) const
    {
        std::vector<std::string> names;
        if (const auto list = SceneObjectTag::GetObjectsByTag(tag))
            for (const auto& entry : *list)
                names.push_back(entry->Owner().Name());
        return names;
    }

    // Declared before the world and so destroyed after it: the capture is still there while the
    // world is torn down.
    VantorTesting::LogCapture log;
    Runtime::World world;
};

TEST_F(SceneObjectTagTest, OrdersByPriorityKeepingTheOrderOfEqualOnes)
{
    Tagged("first five", "slot", 5);
    Tagged("one", "slot", 1);
    Tagged("second five", "slot", 5);
    EXPECT_EQ(Names("slot"), (std::vector<std::string>{"one", "first five", "second five"}));
    // The second argument is a zero-based index into the sorted list, not a priority. With three
    // entries 0 to 2 are valid; 3 and -1 give null.
    EXPECT_EQ(SceneObjectTag::GetObjectByTag("slot", 0)->Owner().Name(), "one");
    EXPECT_EQ(SceneObjectTag::GetObjectByTag("slot", 3), nullptr);
    EXPECT_EQ(SceneObjectTag::GetObjectByTag("slot", -1), nullptr);
}

TEST_F(SceneObjectTagTest, FindsByQueriesWithTrimmedCaselessValues)
{
    const auto tagged = Tagged("row two", "slot?row=2&open=True");
    Tagged("row three", "slot?row=3");
    auto flagged = world.CreateObject("flagged");
    auto arguments = std::make_shared<SmartDictionary>();
    // A bool here, but the text "True" in the first tag: the query open=true has to match both.
    arguments->Set("open", true);
    SceneObjectTag::AddTag(*flagged, "slot", 0, arguments);

    EXPECT_EQ(tagged->arguments->GetValue<std::string>("row"), "2");
    EXPECT_EQ(Names("slot"), (std::vector<std::string>{"row two", "row three", "flagged"}));
    EXPECT_EQ(Names("slot?row=2"), std::vector<std::string>{"row two"});
    EXPECT_EQ(Names("slot?row= 2 "), std::vector<std::string>{"row two"});
    EXPECT_EQ(Names("slot?open=true"), (std::vector<std::string>{"row two", "flagged"}));

    // A query of an unused name is an empty list; the plain name is none.
    ASSERT_NE(SceneObjectTag::GetObjectsByTag("never?a=1"), nullptr);
    EXPECT_TRUE(SceneObjectTag::GetObjectsByTag("never?a=1")->empty());
    EXPECT_EQ(SceneObjectTag::GetObjectsByTag("never"), nullptr);
}

TEST_F(SceneObjectTagTest, DropsDestroyedObjectsAndWarnsOnTheNextLookup)
{
    const auto kept = Tagged("kept", "slot");
    const auto gone = Tagged("gone", "slot");
    // The lookup follows with no frame in between, so it is the lookup that drops the dead entry
    // and logs the warning.
    world.Destroy(gone->Owner());
    EXPECT_EQ(Names("slot"), std::vector<std::string>{"kept"});
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[SceneObjectTag] Removed 1 dead \"slot\" tags!"));

    VantorTesting::Frame(world);
    // This destroys the component, not its owner, and runs a frame before looking.
    world.Destroy(*kept);
    VantorTesting::Frame(world);
    EXPECT_TRUE(SceneObjectTag::GetObjectsByTag("slot")->empty()) << "the destruction hook left the list";
}

} // namespace
