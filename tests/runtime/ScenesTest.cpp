#include "runtime/scene/Scenes.h"

#include "base/Zip.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace
{

struct Scenes : testing::Test
{
    Runtime::World world;
    Runtime::Scenes& scenes = world.GetScenes();

    Scenes()
    {
        Runtime::SceneLoading::SetSource([](const std::string& name) -> boost::json::value {
            if (name != "arena")
                throw Base::FileError("no scenes/" + name + ".json");
            return boost::json::parse(R"({"objects":[{"name":"pillar"}]})");
        });
    }

    void Frame()
    {
        world.BeginFrame(1.0 / 60);
        world.Update();
        world.LateUpdate();
    }
};

} // namespace

TEST_F(Scenes, LoadsAdditivelyOverThreeFramesWithRisingProgress)
{
    world.CreateObject("controller");
    auto load = scenes.LoadAdditiveAsync("arena");
    ASSERT_TRUE(load);
    std::vector<float> progress{load->Progress()};
    while (!load->IsDone())
    {
        EXPECT_EQ(world.Find("pillar"), nullptr);
        Frame();
        progress.push_back(load->Progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.45f, 0.9f, 1.0f}));
    EXPECT_EQ(scenes.Names(), (std::vector<std::string>{"MAIN", "arena"}));
    ASSERT_NE(world.Find("pillar"), nullptr);
    EXPECT_EQ(world.Find("pillar")->Scene(), "arena");
    EXPECT_EQ(world.Find("controller")->Scene(), "MAIN");
    EXPECT_EQ(scenes.Active(), "MAIN");
}

TEST_F(Scenes, FindsScenesInLoadedBundlesAndKeepsWhatItReadWhenTheBundleGoes)
{
    Base::ZipWriter zip;
    zip.Add("Dungeon.scene", R"({"objects":[{"name":"gate","children":[{"name":"torch"}]}]})");
    auto bundle = Runtime::AssetBundle::LoadFromMemory(zip.Finish(), "dungeon.assetpack");
    auto load = scenes.LoadAdditiveAsync("Dungeon");
    ASSERT_TRUE(load);
    bundle->Unload(false);
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_TRUE(load->IsDone());
    EXPECT_NE(world.Find("gate/torch"), nullptr);

    EXPECT_EQ(scenes.LoadAdditiveAsync("Dungeon2"), nullptr);
    EXPECT_EQ(scenes.LoadAdditiveAsync("missing"), nullptr);
}

TEST_F(Scenes, UnloadsAScenesObjectsAndMovesTheActiveSceneOn)
{
    EXPECT_TRUE(scenes.Create("WORLD"));
    EXPECT_FALSE(scenes.Create("WORLD"));
    EXPECT_TRUE(scenes.SetActive("WORLD"));
    EXPECT_FALSE(scenes.SetActive("VIEW"));
    auto camera = world.CreateObject("MainCamera");
    EXPECT_EQ(camera->Scene(), "WORLD");

    EXPECT_TRUE(scenes.Unload("WORLD"));
    EXPECT_FALSE(camera->IsAlive());
    EXPECT_EQ(scenes.Active(), "MAIN");
    EXPECT_FALSE(scenes.Unload("WORLD"));
}
