/*
 * Checks a pool that keeps a queue of idle copies for each prefab, hands them out active and takes
 * them back inactive. Each test builds its own world and pool, with the table of prefabs and
 * counts in place before the pool object is switched on. Copies then go through Get and Release,
 * and the tests follow them by address, parent, active state and idle count. The remaining tests
 * cover unknown keys, copies destroyed while idle, and finding the pool of the current scene.
 */
#include "ui/ObjectPool.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <set>

namespace edgefall {
namespace {

using testing::World;

// The pool is keyed by the address of the prefab, so these are shared constants. STRAY is never
// put in a table and serves as the unknown key.
const Prefab COIN{"Coin", [](GameObject&) {}};
const Prefab GEM{"Gem", [](GameObject&) {}};
const Prefab STRAY{"Stray", [](GameObject&) {}};

ObjectPool* MakePool(World& world, int coins, int gems = 0) {
    GameObject* go = world.Create("Pool");
    go->SetActive(false); // the builder sets the table before the pool wakes, as a scene does
    auto* pool = go->AddComponent<ObjectPool>();
    // GEM is entered even with a count of 0, which makes it a known key with an empty queue,
    // unlike STRAY.
    pool->m_ObjectPoolInfo = {{&COIN, coins}, {&GEM, gems}};
    go->SetActive(true);
    return pool;
}

TEST(ObjectPoolTest, FillsInAdvanceAndGrowsOnShortfall) {
    World world;
    ObjectPool* pool = MakePool(world, 3);
    ASSERT_EQ(pool->transform().childCount(), 3u);
    for (Transform* child : pool->transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
        EXPECT_EQ(child->gameObject().prefab(), &COIN);
    }
    EXPECT_EQ(pool->IdleCount(&GEM), 0u); // count 0: a queue and no copies

    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i)
        out.push_back(pool->Get(&COIN));
    std::set<GameObject*> distinct(out.begin(), out.end());
    EXPECT_EQ(distinct.size(), 4u);
    // The first three are the copies made in advance, handed out in the order they were created.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(&out[i]->transform(), pool->transform().GetChild(i));
    EXPECT_EQ(pool->transform().childCount(), 4u); // the fourth was made on demand
    for (GameObject* o : out) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->transform().parent(), &pool->transform());
    }
    EXPECT_EQ(pool->IdleCount(&COIN), 0u);

    // Given back in another order: handed out again in that order.
    const int order[] = {2, 0, 3, 1};
    // The idle copies form a first-in, first-out queue: released as 2, 0, 3, 1, they must come
    // back as 2, 0, 3, 1. A stack would return 1 first.
    for (int i : order)
        pool->Release(&COIN, out[i]);
    EXPECT_EQ(pool->IdleCount(&COIN), 4u);
    for (int i : order)
        EXPECT_EQ(pool->Get(&COIN), out[i]);
}

TEST(ObjectPoolTest, ReleaseMovesBackUnderThePoolKeepingWorldPlacement) {
    World world;
    ObjectPool* pool = MakePool(world, 1);
    GameObject* elsewhere = world.Create("Elsewhere");
    elsewhere->transform().SetPosition({5.f, 7.f, 0.f});
    pool->transform().SetPosition({1.f, 1.f, 0.f});

    GameObject* coin = pool->Get(&COIN);
    coin->transform().SetParent(&elsewhere->transform(), false);
    // The coin now stands at (5 + 1, 7 + 0) = (6, 7) in the world. The pool is at (1, 1), so if
    // Release kept the local position instead, the coin would jump to (2, 1).
    coin->transform().SetLocalPosition({1.f, 0.f, 0.f});
    pool->Release(&COIN, coin);
    EXPECT_EQ(coin->transform().parent(), &pool->transform());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_NEAR(coin->transform().position().x, 6.f, 1e-5f);
    EXPECT_NEAR(coin->transform().position().y, 7.f, 1e-5f);
}

TEST(ObjectPoolTest, ErrorsLeaveThePoolAsItWas) {
    World world;
    ObjectPool* pool = MakePool(world, 2);
    Log::Capture capture;

    EXPECT_EQ(pool->Get(nullptr), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "key값은 null이 될 수 없음"));

    EXPECT_EQ(pool->Get(&STRAY), nullptr);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "ObjectPool::Get - Stray 값에 해당하는 Pool 없음"));
    EXPECT_EQ(pool->IdleCount(&STRAY), 0u);
    EXPECT_EQ(pool->Get(&STRAY), nullptr); // the table was not extended

    GameObject* stray = world.Create("StrayInstance");
    // The failed Get calls above logged this same line, so without clearing, the check would pass
    // even if Release logged nothing.
    capture.Clear();
    pool->Release(&STRAY, stray);
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "ObjectPool::Get - Stray 값에 해당하는 Pool 없음"));
    // An unknown key does not stop Release from moving the object under the pool and hiding it. It
    // just joins no queue, so both idle counts stay as they were.
    EXPECT_EQ(stray->transform().parent(), &pool->transform());
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(pool->IdleCount(&STRAY), 0u);
    EXPECT_EQ(pool->IdleCount(&COIN), 2u);
}

TEST(ObjectPoolTest, CopyDestroyedWhileIdleIsNeverHandedOut) {
    World world;
    ObjectPool* pool = MakePool(world, 2);
    GameObject* first = &pool->transform().GetChild(0)->gameObject();
    Destroy(first);
    // Destruction takes effect by the end of the frame, so a step is needed before Get. From here
    // on first is only compared as an address and must not be dereferenced.
    world.Step();
    GameObject* got = pool->Get(&COIN);
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got, first);
}

TEST(ObjectPoolTest, InstanceFindsTheScenePoolAndIsSilentWithoutOne) {
    World world;
    Log::Capture capture;
    EXPECT_EQ(ObjectPool::Instance(), nullptr);
    EXPECT_TRUE(capture.lines().empty());
    ObjectPool* pool = MakePool(world, 0);
    EXPECT_EQ(ObjectPool::Instance(), pool);
    Destroy(&pool->gameObject());
    world.Step();
    EXPECT_EQ(ObjectPool::Instance(), nullptr);
    // A second pool after the first is gone shows that Instance does not hold on to the destroyed
    // one or to an earlier null result.
    ObjectPool* again = MakePool(world, 0);
    EXPECT_EQ(ObjectPool::Instance(), again);
}

} // namespace
} // namespace edgefall
