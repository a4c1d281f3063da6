// A saved enemy's position lies on the battle field: one far off it is refused like any impossible
// value (the field's draw order is worked out from the height and would overflow).
#include "Fixture.h"
#include "data/Entities.h"

using namespace edgefall;
using namespace edgefall::testing;

namespace {

using FieldPositions = DataTest;

TEST_F(FieldPositions, APositionFarOffTheFieldRefusesTheSaveAndOneOnItLoads) {
    struct Case {
        Vec3 position;
        bool loads;
    };
    const Case cases[] = {
        {{0.f, 1073741824.f, 0.f}, false}, // twice the height is past the 32-bit top
        {{0.f, -1073741824.f, 0.f}, false}, {{3.4e38f, 0.f, 0.f}, false},
        {{0.f, 0.f, -101.f}, false},        {{1.75f, -2.1f, -2.1f}, true}, // a corner of the field, jittered
        {{-100.f, 100.f, 100.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z);
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        E_EnemySlots slot = E_EnemySlots::GetEntity(3);
        slot.f_isEmpty(false);
        slot.f_enemyData(E_Enemy::GetEntity(0));
        slot.f_health("10");
        slot.f_maxHealth("10");
        slot.f_position(c.position);
        const auto block = store().SaveState();
        ASSERT_TRUE(store().LoadFromTexts(FixtureTables()));
        std::string why;
        EXPECT_EQ(store().LoadState(block, &why), c.loads) << why;
        if (!c.loads) {
            EXPECT_NE(why.find("EnemySlots.position"), std::string::npos) << why;
        }
        EXPECT_EQ(E_EnemySlots::GetEntity(3).f_isEmpty(), !c.loads);
    }
}

} // namespace
