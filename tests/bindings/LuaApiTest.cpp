// The reference page of what Lua sees stays the page that the bindings give.

#include "bindings/Bindings.h"
#include "script/State.h"
#include "script/Surface.h"
#include "support/Paths.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>

// Binds everything into a new Lua state, takes a Surface from it as the description of what
// scripts can reach, and checks that description both as data and as a Markdown page. The first
// test compares the whole page with the stored one, so a changed binding fails here until the page
// is written again. The other two look at single classes, where the data shows bases, members and
// argument forms that are hard to tell apart in the page's text.
TEST(LuaApi, ThePageInDocsIsTheOneThatTheBindingsGive)
{
    Script::State state;
    Bindings::BindAll(state);
    const std::string page = Script::Surface::Of(state).ToMarkdown();
    // Binary mode keeps line endings as they are stored, since the comparison is byte for byte. A
    // file that cannot be opened leaves the text empty and fails with the same message.
    std::ifstream file(Testing::SourcePath("docs/lua-api.md"), std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a failure down to the message below instead of printing
    // both pages.
    EXPECT_TRUE(stored.str() == page)
        << "docs/lua-api.md is out of date: cmake --build build/debug --target lua-api writes it again";
}

// Uses GList as the example of a class with a base, and GComboBox as one that is listed as
// unsupported.
TEST(LuaApi, ThePageNamesClassesMembersEnumerationsAndWhatIsNotProvided)
{
    Script::State state;
    Bindings::BindAll(state);
    const auto surface = Script::Surface::Of(state);
    const auto list = std::find_if(surface.classes.begin(), surface.classes.end(),
                                   [](const auto& cls) { return cls.qualified == "UiKit.GList"; });
    // An assertion that ends the test is needed here, because the iterator is dereferenced right
    // after it. The same holds for numItems below.
    ASSERT_NE(list, surface.classes.end());
    EXPECT_THAT(list->bases, testing::ElementsAre("UiKit.GComponent"));
    EXPECT_THAT(list->methods, testing::Contains("ClickItem"));
    // Inherited members belong to the class that declares them.
    EXPECT_THAT(list->methods, testing::Not(testing::Contains("GetChild")));
    const auto numItems = std::find_if(list->properties.begin(), list->properties.end(),
                                       [](const auto& property) { return property.name == "numItems"; });
    ASSERT_NE(numItems, list->properties.end());
    EXPECT_TRUE(numItems->writable);
    EXPECT_THAT(surface.unsupported, testing::Contains("UiKit.GComboBox"));

    const std::string page = surface.ToMarkdown();
    EXPECT_THAT(page,
                testing::HasSubstr(
                    "### UiKit.GTreeNode\n\n- constructed by calling `UiKit.GTreeNode()`, `UiKit.GTreeNode(boolean)`"));
    EXPECT_THAT(page, testing::HasSubstr("- `GRoot.ScreenMatchMode`: MatchWidthOrHeight = 0, MatchWidth = 1"));
    // The line break ends the name, so a class whose name merely begins this way would not match.
    EXPECT_THAT(page, testing::HasSubstr("### Game.LuaUiDelegateHelper\n"));
}

TEST(LuaApi, EachMemberHasTheFormsOfItsOwnDeclarationAndOneDeclaredAgainIsListedWithItsClass)
{
    Script::State state;
    Bindings::BindAll(state);
    const auto surface = Script::Surface::Of(state);
    // Returns a copy, or an empty Class after recording a failure, so one missing name does not
    // stop the checks that follow. In the keys of forms a colon marks a method called on an object
    // and a dot a function called on the class.
    const auto find = [&](const std::string& name) {
        const auto found = std::find_if(surface.classes.begin(), surface.classes.end(),
                                        [&](const auto& cls) { return cls.qualified == name; });
        EXPECT_NE(found, surface.classes.end()) << name;
        return found == surface.classes.end() ? Script::Surface::Class{} : *found;
    };
    // The game's network manager declares SendRequest again, with a failure callback the engine's lacks.
    auto network = find("Game.__NetworkManager");
    EXPECT_THAT(network.methods, testing::Contains("SendRequest"));
    // ElementsAre demands exactly one form. The game's three-argument form must not be joined by
    // the two-argument form of the engine's class, which keeps its own entry.
    EXPECT_THAT(network.forms[":SendRequest"], testing::ElementsAre("(string, function, function)"));
    EXPECT_THAT(find("CorvaneEngine.NetworkManager").forms[":SendRequest"], testing::ElementsAre("(string, function)"));
    // Whole seconds, and overloads told apart by their arguments.
    EXPECT_THAT(find("CorvaneEngine.TimerManager").forms[":Schedule"],
                testing::ElementsAre("(integer, integer) → integer"));
    EXPECT_EQ(find("CorvaneEngine.Manager").forms[":SendMessageCommand"].size(), 2U);
    EXPECT_THAT(find("CorvaneEngine.Facade").forms[".SharedInstance"],
                testing::ElementsAre("() → CorvaneEngine.Facade"));

    const std::string page = surface.ToMarkdown();
    EXPECT_THAT(page, testing::HasSubstr("`:SendRequest(string, function, function)`"));
    EXPECT_THAT(page, testing::HasSubstr("`:Schedule(integer, integer) → integer`"));
}
