// The reference page of what Lua sees stays the page that the bindings give.

#include "bindings/Bindings.h"
#include "script/State.h"
#include "script/Surface.h"
#include "support/Paths.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

TEST(LuaApi, ThePageInDocsIsTheOneThatTheBindingsGive)
{
    Script::State state;
    Bindings::BindAll(state);
    const std::string page = Script::Surface::Of(state).ToMarkdown();
    std::ifstream file(Testing::SourcePath("docs/lua-api.md"), std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_TRUE(stored.str() == page)
        << "docs/lua-api.md is out of date: cmake --build build/debug --target lua-api writes it again";
}

TEST(LuaApi, ThePageNamesClassesMembersEnumerationsAndWhatIsNotProvided)
{
    Script::State state;
    Bindings::BindAll(state);
    const auto surface = Script::Surface::Of(state);
    const auto list = std::find_if(surface.classes.begin(), surface.classes.end(),
                                   [](const auto& cls) { return cls.qualified == "UiKit.GList"; });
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
    EXPECT_THAT(page, testing::HasSubstr("### UiKit.GTreeNode\n\n- constructed by calling `UiKit.GTreeNode(...)`"));
    EXPECT_THAT(page, testing::HasSubstr("- `GRoot.ScreenMatchMode`: MatchWidthOrHeight = 0, MatchWidth = 1"));
    EXPECT_THAT(page, testing::HasSubstr("### Game.LuaUiDelegateHelper\n"));
}
