#include "vantor/pooling/ObjectPool.h"

#include "runtime/scene/SceneData.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTesting.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace
{

using namespace Vantor;

class Bullet : public PoolableObject
{};

struct ObjectPoolTest : testing::Test
{
    void SetUp() override
    {
        VantorTesting::RegisterTypes();
        RegisterMoreTypes();
        auto& registry = Runtime::TypeRegistry::Instance();
        if (!registry.Find<Bullet>())
            registry.Register<Bullet, PoolableObject>("VantorTest");
    }

    std::shared_ptr<ObjectPool> MakePool(int initialSize, int batch = 10)
    {
        auto object = world.CreateObject("bullets");
        return object->AddComponent<ObjectPool>([&](ObjectPool& pool) {
            pool.templateObject = Runtime::SceneTemplate(
                boost::json::parse(R"({"name":"Bullet","components":[{"class":"Bullet","deactivateInPool":true}]})"));
            pool.initialSize = initialSize;
            pool.batchCreateSize = batch;
            pool.batchCreateDelay = 0.1f;
        });
    }

    VantorTesting::LogCapture log;
    Runtime::World world;
};

TEST_F(ObjectPoolTest, FillsInBatchesFromItsFirstFrame)
{
    const auto pool = MakePool(25);
    VantorTesting::Frame(world, 0.02);
    EXPECT_EQ(pool->Count(), 10u);
    VantorTesting::Frame(world, 0.11);
    EXPECT_EQ(pool->Count(), 20u);
    VantorTesting::Frame(world, 0.11);
    EXPECT_EQ(pool->Count(), 25u);
    VantorTesting::Frame(world, 0.11);
    EXPECT_EQ(pool->Count(), 25u);
    EXPECT_FALSE(pool->pooledObjects.front()->Owner().ActiveSelf()) << "deactivated inside the pool";
}

TEST_F(ObjectPoolTest, HandsOutCopiesAndTakesThemBack)
{
    const auto pool = MakePool(0);
    VantorTesting::Frame(world);
    EXPECT_EQ(ObjectPool::GetPool<Bullet>("bullets"), pool);
    EXPECT_EQ(ObjectPool::GetPool<Bullet>("shells"), nullptr);

    const auto made = ObjectPool::Pop<Bullet>();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isInPool);
    EXPECT_EQ(made->Owner().Name(), "Bullet(Clone)");
    made->ReturnToPool();
    EXPECT_TRUE(made->isInPool);
    EXPECT_EQ(pool->Count(), 1u);
    made->ReturnToPool();
    EXPECT_EQ(pool->Count(), 1u);
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning,
                        "[Bullet, Bullet(Clone)] ReturnToPool: Tried to pool an object that is already pooled"));
    EXPECT_EQ(pool->Pop(), made);
    EXPECT_TRUE(made->Owner().ActiveSelf());
}

TEST_F(ObjectPoolTest, ForgetsAnObjectDestroyedInsideIt)
{
    const auto pool = MakePool(2);
    VantorTesting::Frame(world);
    const auto doomed = pool->pooledObjects.back();
    world.Destroy(doomed->Owner());
    VantorTesting::Frame(world);
    EXPECT_TRUE(log.Has(Runtime::LogType::Warning, "[Bullet, Bullet(Clone)] Object inside pool destroyed"));
    EXPECT_EQ(pool->Count(), 1u);
    const auto handed = pool->Pop();
    EXPECT_NE(handed, doomed);
    EXPECT_TRUE(handed->IsAlive());
}

TEST_F(ObjectPoolTest, DestroyingThePoolReportsNoPooledObject)
{
    const auto pool = MakePool(3);
    VantorTesting::Frame(world);
    world.Destroy(pool->Owner());
    VantorTesting::Frame(world);
    EXPECT_TRUE(log.Lines(Runtime::LogType::Warning).empty());
    EXPECT_TRUE(ObjectPool::pools.empty());
}

} // namespace
