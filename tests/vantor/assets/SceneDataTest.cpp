#include "runtime/scene/SceneData.h"

#include "vantor/advertisement/EditorAdvertisementProvider.h"
#include "vantor/assets/AssetBundleSystem.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/collections/OrphanVariablesBootstrap.h"
#include "vantor/device/KnownDeviceSystem.h"
#include "vantor/io/LogWriter.h"
#include "vantor/pooling/ObjectPool.h"
#include "vantor/tags/SceneObjectTag.h"

#include <boost/json/parse.hpp>

namespace
{

using namespace Vantor;

class FrameworkSceneData : public VantorTesting::SystemFixture
{};

// Scenes name these classes and set their editor fields; a field that a class lacks would fail the scene.
TEST_F(FrameworkSceneData, BuildsTheFrameworkComponentsFromScenes)
{
    Start();
    const auto roots = Runtime::SceneData::Instantiate(World(), boost::json::parse(R"({"objects":[
        {"name":"systems","components":[
            {"class":"LocalAssetLoader","overlayPrefix":"{baseID}_extra"},
            {"class":"AssetBundleSystem","logFailedLoads":false},
            {"class":"KnownDeviceSystem","resourcePath":"StaticData/Devices","namedDependencies":[]},
            {"class":"OrphanVariablesBootstrap","resourcePaths":["a","b"]},
            {"class":"EditorAdvertisementProvider","startupDelay":2.5},
            {"class":"LogWriter","maximumLogFiles":3}]},
        {"name":"pool","components":[{"class":"ObjectPool","initialSize":2,"batchCreateSize":1,
            "templateObject":{"name":"Shell","components":[{"class":"PoolableObject","deactivateInPool":true}]}}]},
        {"name":"slot","components":[{"class":"SceneObjectTag","tag":"slot?row=1","priority":3}]}]})"),
                                                       "test");
    const auto& systems = *roots[0];
    EXPECT_EQ(systems.GetComponent<LocalAssetLoader>()->overlayPrefix, "{baseID}_extra");
    EXPECT_FALSE(systems.GetComponent<AssetBundleSystem>()->logFailedLoads);
    EXPECT_EQ(systems.GetComponent<KnownDeviceSystem>()->resourcePath, "StaticData/Devices");
    EXPECT_EQ(systems.GetComponent<OrphanVariablesBootstrap>()->resourcePaths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(systems.GetComponent<EditorAdvertisementProvider>()->startupDelay, 2.5f);
    EXPECT_EQ(systems.GetComponent<LogWriter>()->maximumLogFiles, 3);
    EXPECT_EQ(roots[1]->GetComponent<ObjectPool>()->templateObject.Name(), "Shell");
    EXPECT_EQ(SceneObjectTag::GetObjectByTag("slot?row=1")->priority, 3);
    Frames(1);
    EXPECT_EQ(roots[1]->GetComponent<ObjectPool>()->Count(), 1u);
}

} // namespace
