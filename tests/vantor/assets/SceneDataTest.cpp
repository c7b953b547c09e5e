/*
 * Builds framework components from scene JSON and checks that their fields, references and
 * start-up order come out as written. Instantiate turns the text into live objects and returns the
 * roots in the order of the file; the frames run afterwards let systems prepare, which is when
 * references to other components are resolved. Malformed scenes throw while being built, whereas
 * references that lead nowhere are logged and dropped.
 */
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

#include <algorithm>

namespace
{

using namespace Vantor;

// Adds nothing to the fixture; googletest takes the suite's name from the class, and this gives
// the scene tests one of their own.
class FrameworkSceneData : public VantorTesting::SystemFixture
{};

// Scenes name these classes and set their editor fields; a field that a class lacks would fail the scene.
TEST_F(FrameworkSceneData, BuildsTheFrameworkComponentsFromScenes)
{
    Start();
    // Classes are named without their namespace here. The pool's templateObject is a whole object
    // nested inside a component's field, and the tag contains a question mark and an equals sign
    // to show that it is matched as plain text.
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
    // The index follows the order of "objects": 0 is systems, 1 is pool and 2 is slot.
    const auto& systems = *roots[0];
    EXPECT_EQ(systems.GetComponent<LocalAssetLoader>()->overlayPrefix, "{baseID}_extra");
    EXPECT_FALSE(systems.GetComponent<AssetBundleSystem>()->logFailedLoads);
    EXPECT_EQ(systems.GetComponent<KnownDeviceSystem>()->resourcePath, "StaticData/Devices");
    EXPECT_EQ(systems.GetComponent<OrphanVariablesBootstrap>()->resourcePaths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(systems.GetComponent<EditorAdvertisementProvider>()->startupDelay, 2.5f);
    EXPECT_EQ(systems.GetComponent<LogWriter>()->maximumLogFiles, 3);
    EXPECT_EQ(roots[1]->GetComponent<ObjectPool>()->templateObject.Name(), "Shell");
    EXPECT_EQ(SceneObjectTag::GetObjectByTag("slot?row=1")->priority, 3);
    // The pool wants 2 instances but creates 1 per batch, so a single frame leaves it with 1. This
    // shows that both numbers were read from the scene.
    Frames(1);
    EXPECT_EQ(roots[1]->GetComponent<ObjectPool>()->Count(), 1u);
}

TEST_F(FrameworkSceneData, ReferencedDependenciesNameComponentsOfTheSceneByObjectAndClass)
{
    Start();
    // "devices" stands before "loaders", so its reference cannot be resolved while it is being
    // built. Of the three references one is good, one names an object that does not exist and one
    // a class that does not exist; the last two are dropped with a warning, which leaves a list of
    // 1.
    const auto roots = Runtime::SceneData::Instantiate(World(), boost::json::parse(R"({"objects":[
        {"name":"devices","components":[{"class":"KnownDeviceSystem","referencedDependencies":[
            {"object":"loaders/local","class":"Vantor.LocalAssetLoader"},
            {"object":"nowhere","class":"Vantor.LocalAssetLoader"},
            {"object":"loaders/local","class":"Vantor.NoSuchLoader"}]}]},
        {"name":"loaders","children":[{"name":"local","components":[{"class":"LocalAssetLoader"}]}]}]})"),
                                                       "test");
    const auto devices = roots[0]->GetComponent<KnownDeviceSystem>();
    Frames(1);
    // Found once the system prepares, after the later object was built.
    ASSERT_EQ(devices->referencedDependencies.size(), 1u);
    // Compares addresses, so the reference must lead to the very component on the nested object
    // and not merely to one of the same class.
    EXPECT_EQ(devices->referencedDependencies[0].Get(),
              World().Find("loaders/local")->GetComponent<LocalAssetLoader>().get());
    const auto known = devices->GetKnownDependencies();
    // The list may hold other kinds of dependency, for which the cast gives null, so the type is
    // read only after that test. A reference counts as a strong dependency: the system waits for
    // the loader.
    EXPECT_TRUE(std::any_of(known.begin(), known.end(), [](const auto& dependency) {
        const auto system = std::dynamic_pointer_cast<const SystemDependency>(dependency);
        return system && system->Type->FullName() == "Vantor.LocalAssetLoader" && !system->IsWeak;
    }));
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "The referenced dependency Vantor.LocalAssetLoader on \"nowhere\" "
                                                   "is not in the scene"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "The referenced dependency Vantor.NoSuchLoader on \"loaders/local\" "
                                                   "names no known class"));

    // Each text breaks the format in its own way: a string where a list belongs, an entry without
    // a class, and an object given as a number. Unlike a well-formed reference to something
    // missing, these must throw from Instantiate. Streaming the text names the case that failed.
    for (const char* bad : {R"("loaders/local")", R"([{"object":"loaders/local"}])", R"([{"class":"X","object":1}])"})
        EXPECT_THROW(
            Runtime::SceneData::Instantiate(
                World(),
                boost::json::parse(std::string(R"({"objects":[{"name":"d","components":[)") +
                                   R"({"class":"KnownDeviceSystem","referencedDependencies":)" + bad + "}]}]}"),
                "bad"),
            Base::FormatError)
            << bad;
}

TEST_F(FrameworkSceneData, SystemsThatWaitForEachOtherOrThemselvesAreNamed)
{
    Start();
    // Two rings are set up: devices and time wait for each other, and consent waits for itself.
    // None of them can become ready, so without a message they would simply wait on.
    Runtime::SceneData::Instantiate(World(), boost::json::parse(R"({"objects":[
        {"name":"devices","components":[{"class":"KnownDeviceSystem","referencedDependencies":[
            {"object":"time","class":"Vantor.TimeSystem"}]}]},
        {"name":"time","components":[{"class":"TimeSystem","referencedDependencies":[
            {"object":"devices","class":"Vantor.KnownDeviceSystem"}]}]},
        {"name":"consent","components":[{"class":"TindleGdprSystem","referencedDependencies":[
            {"object":"consent","class":"Vantor.TindleGdprSystem"}]}]}]})"),
                                    "test");
    Frames(3);
    // The ring is printed with its first system repeated at the end. The match includes where it
    // starts, at TimeSystem, although devices comes first in the scene, so a change in the order
    // of the search would show here.
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "These systems wait for each other and none can start: "
                                                 "TimeSystem -> KnownDeviceSystem -> TimeSystem"));
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "none can start: TindleGdprSystem -> TindleGdprSystem"));
    // Three frames have run and the systems are still waiting, yet there are 2 errors, so a ring
    // is reported neither again on later frames nor once per member.
    EXPECT_EQ(log.Lines(Runtime::LogType::Error).size(), 2u) << "each ring once";
}

} // namespace
