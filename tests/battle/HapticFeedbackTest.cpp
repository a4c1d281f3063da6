#include "SwordTestSupport.h"

#include "battle/HapticFeedback.h"
#include "core/StaticParams.h"
#include "engine/Haptics.h"

namespace edgefall {
namespace {

using testing::SwordWorldTest;

// Critical hits rumble once each while the setting is on (or was never set), never while it is off,
// and a pulse asked of the feedback directly obeys the setting too.
TEST_F(SwordWorldTest, CriticalHitsRumbleOncePerPulseOnlyWhileVibrationIsOn) {
    struct Case {
        const char* what;
        int setting; // -1: never set
        int expected;
    };
    const Case cases[] = {{"never set", -1, 3}, {"on", 1, 3}, {"off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticParams::DeleteValue(StaticParams::VIBRATION);
        if (c.setting >= 0) StaticParams::SetValue(StaticParams::VIBRATION, c.setting == 1);
        Sword* sword = MakeSword();
        NormalEnemy* enemy = MakeEnemy(1'000'000);
        sword->m_AllCriticalMode = true;
        sword->TriggerAutoAttack(enemy);
        Haptics::ResetCount();
        for (int i = 0; i < 3; ++i)
            sword->AttackTarget(BigInteger(10), BigInteger(1), false);
        EXPECT_EQ(Haptics::requestCount(), c.expected);
        Haptics::ResetCount();
        HapticFeedback::Get().PlayMediumImpact();
        EXPECT_EQ(Haptics::requestCount(), c.expected / 3);
        Destroy(&sword->gameObject());
        Destroy(&enemy->gameObject());
        world.Step();
    }
    StaticParams::DeleteValue(StaticParams::VIBRATION);
    Haptics::ResetCount();
}

// Plain hits never rumble.
TEST_F(SwordWorldTest, PlainHitsDoNotRumble) {
    Sword* sword = MakeSword();
    NormalEnemy* enemy = MakeEnemy(1'000'000);
    sword->m_Prop.criticalProb = 0.f;
    sword->TriggerAutoAttack(enemy);
    Haptics::ResetCount();
    for (int i = 0; i < 5; ++i)
        sword->AttackTarget(BigInteger(10), BigInteger(1), false);
    EXPECT_EQ(Haptics::requestCount(), 0);
}

} // namespace
} // namespace edgefall
