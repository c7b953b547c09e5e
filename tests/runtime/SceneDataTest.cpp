/*
 * Builds scene objects from JSON texts and checks both what comes out and what is reported when
 * the data is wrong. A test component is registered by type so that the data can name it, and its
 * described members can be set from the data. Its creation hook records what it could see, which
 * shows the order of loading: fields first, then the whole tree, then the hooks. Bad texts have to
 * raise an error that gives the exact place, and leave the world empty.
 */
#include "runtime/scene/SceneData.h"

#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace
{

// The name default is a keyword in C++, so the enumerator carries an underscore; the data still
// writes it as "default".
BOOST_DEFINE_ENUM_CLASS(Mode, default_, fast)

class Settings : public Runtime::Component
{
public:
    std::string ApplicationName = "zentha";
    int FrameRate = 30;
    // The defaults differ from what the test data sets, so a field that was not read would be
    // noticed.
    Mode mode = Mode::fast;
    std::vector<float> weights;
    std::string seenOnAwake;
    // A count of roots cannot be -1, so this value means that Awake has not run.
    int neighboursOnAwake = -1;

protected:
    // Copies what is visible at this moment: the name shows whether the fields were set before,
    // the number of roots whether the other objects already stood.
    void Awake() override
    {
        seenOnAwake = ApplicationName;
        neighboursOnAwake = static_cast<int>(Owner().GetWorld().Roots().size());
    }

private:
    bool hidden = false;
    // Only the members listed here can be found by their description. The two records of Awake are
    // left out, and hidden is listed although it is private.
    BOOST_DESCRIBE_CLASS(Settings, (Runtime::Component), (ApplicationName, FrameRate, mode, weights), (), (hidden))
};

struct Registered : testing::Test
{
    static void SetUpTestSuite()
    {
        // Once a process: the whole program runs in one when it is started by hand.
        auto& registry = Runtime::TypeRegistry::Instance();
        // Another suite in the same process may have registered the base already, so it is looked
        // up first. It has to be known before Settings is registered on top of it.
        if (!registry.Find<Runtime::Component>())
            registry.Register<Runtime::Component>("Runtime");
        registry.Register<Settings, Runtime::Component>("Game");
    }
    Runtime::World world;

    // The test reads scene texts with Boost.JSON's parser only because they are fixed and small.
    std::vector<std::shared_ptr<Runtime::SceneObject>> Load(const char* text)
    {
        // No such file is read: the text comes from the argument, and the name only serves as the
        // beginning of error messages.
        return Runtime::SceneData::Instantiate(world, boost::json::parse(text), "scenes/MAIN.json");
    }
};

} // namespace

using SceneData = Registered;

TEST_F(SceneData, SetsFieldsBeforeTheCreationHookAndWakesAfterTheWholeTreeStands)
{
    const auto roots = Load(R"({"objects":[
        {"name":"MAIN_CONTROLLER","components":[{"class":"Settings","ApplicationName":"Other","mode":"default",
                                                  "weights":[0.5,2],"hidden":true}],
         "children":[{"name":"child","active":false}]},
        {"name":"second","position":[1,2,3]}]})");

    ASSERT_EQ(roots.size(), 2u);
    const auto settings = roots[0]->GetComponent<Settings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->seenOnAwake, "Other");
    // The component sits on the first root, yet it already counted "second" as well. The child is
    // no root and does not add to the number.
    EXPECT_EQ(settings->neighboursOnAwake, 2);
    EXPECT_EQ(settings->mode, Mode::default_);
    EXPECT_EQ(settings->weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(world.Find("second")->Position(), glm::vec3(1, 2, 3));
    // The search by name through the world passes over inactive objects, while FindChild below
    // still finds the child under its parent.
    EXPECT_EQ(world.Find("child"), nullptr) << "inactive in the data";
    EXPECT_NE(roots[0]->FindChild("child"), nullptr);
}

TEST_F(SceneData, BadDataNamesTheFileAndThePlaceAndLeavesNothingBehind)
{
    const struct
    {
        const char* scene;
        // The whole text is compared: the file, the path with indices counted from 0, then the
        // complaint. In the second case the path leads through the second root to its first child
        // and that child's first component.
        const char* message;
    } cases[] = {
        {R"({"objects":[{"name":"a","components":[{"class":"Nope"}]}]})",
         "scenes/MAIN.json: objects[0].components[0]: unknown component class \"Nope\""},
        {R"({"objects":[{"name":"a"},{"name":"b","children":[{"name":"c","components":[{"class":"Settings","Frame":1}]}]}]})",
         "scenes/MAIN.json: objects[1].children[0].components[0]: unknown field \"Frame\" of Settings"},
        {R"({"objects":[{"name":"a","components":[{"class":"Settings","FrameRate":"fast"}]}]})",
         "scenes/MAIN.json: objects[0].components[0]: Settings.FrameRate: a number expected, found a text"},
        {R"({"objects":[{"name":"a","components":[{"class":"Settings","FrameRate":3000000000}]}]})",
         "scenes/MAIN.json: objects[0].components[0]: Settings.FrameRate: a whole number in range expected, found a "
         "number"},
        {R"({"objects":[{"name":"a","components":[{"class":"Settings","mode":"slow"}]}]})",
         "scenes/MAIN.json: objects[0].components[0]: Settings.mode: \"slow\" names no enumerator"},
        {R"({"objects":[{"nam":"a"}]})", "scenes/MAIN.json: objects[0]: a \"name\" text expected"},
        {R"({"objects":[{"name":"a","colour":1}]})", "scenes/MAIN.json: objects[0]: unknown member \"colour\""},
        {R"([])", "scenes/MAIN.json: an object with an \"objects\" list expected"},
    };
    for (const auto& each : cases)
    {
        try
        {
            Load(each.scene);
            // Reached only if the bad text was accepted.
            ADD_FAILURE() << each.scene;
        }
        catch (const Base::FormatError& error)
        {
            EXPECT_STREQ(error.what(), each.message);
        }
        // A full frame runs before the check, so that objects waiting for their removal are gone.
        // In the second case the error sits in the deepest object, and neither a nor b may remain.
        world.BeginFrame(0.1);
        world.Update();
        world.LateUpdate();
        EXPECT_TRUE(world.Roots().empty()) << each.scene;
    }
}
