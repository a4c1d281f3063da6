/*
 * Shows damage, free and gold texts on a test canvas and follows their look, motion and end of
 * life. The generator fetches a text from the pool and holds it as a child while it plays; when
 * the play is over, the text goes back under the pool and counts as idle again. Texts are
 * therefore found by searching the generator's children, and pooled objects carry state from one
 * use to the next. The gold text is made without the pool and is destroyed at its end. Times are
 * reached by stepping the world, so the step lengths must match the animation times.
 */
#include "ui/DamageText.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Ease.h"
#include "engine/Prefab.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"
#include "support/World.h"
#include "ui/DamageTextGenerator.h"
#include "ui/DamageTextPool.h"
#include "ui/ItemText.h"

namespace edgefall::testing {
namespace {

class DamageTextTest : public WorldTest {
  protected:
    // The pool gets its prefab before the first step, since that step runs its start-up and fills
    // it. Pool and generator are separate children of one canvas, so a text's parent tells whether
    // it is idle or playing.
    void SetUp() override {
        GameObject* canvasGo = world.Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        canvas = &canvasGo->transform();
        GameObject* poolGo = world.Create("DamageTextPool", canvas);
        pool = poolGo->AddComponent<DamageTextPool>();
        pool->m_DamageText = &textPrefab;
        GameObject* genGo = world.Create("Generator", canvas);
        genGo->AddComponent<UIRect>();
        generator = genGo->AddComponent<DamageTextGenerator>();
        world.Step(); // the pool's start-up
    }
    // Holds just the texts now under the generator. The tests take the last one as the newest,
    // which matters when earlier texts are still playing.
    std::vector<DamageText*> Shown() { return generator->gameObject().GetComponentsInChildren<DamageText>(); }
    // The scale at its pop's top (0.1 s) and where it settles (0.25 s).
    std::pair<float, float> PopOf(DamageText* t) {
        // At 60 steps a second, 6 steps reach 0.1 s and 9 more reach 0.25 s. Call this right after
        // the text is shown, or both samples miss their moments.
        world.Step(6);
        const float top = t->transform().localScale().x;
        world.Step(9);
        return {top, t->transform().localScale().x};
    }

    // The pool keeps a pointer to this prefab and may copy it again when it grows, so it is a
    // member of the fixture and not a local of the set-up.
    Prefab textPrefab{"DamageText", [](GameObject& go) {
                          go.AddComponent<UIRect>();
                          go.AddComponent<DamageText>()->m_TMPText = go.AddComponent<Text>();
                      }};
    Transform* canvas = nullptr;
    DamageTextPool* pool = nullptr;
    DamageTextGenerator* generator = nullptr;
};

TEST_F(DamageTextTest, LookAndPopFollowTheKindOfHit) {
    struct Case {
        BigInteger damage;
        bool critical;
        const char* text;
        Color color, outline;
        float top, settle;
    };
    // 1234567 gives "1.234a" because the digits are cut, not rounded; rounding would give 1.235. A
    // zero hit reads "Miss" but keeps the colours and scales of its critical flag.
    const Case cases[] = {
        {BigInteger(250), true, "250", DamageText::m_ColorEnemyCriticalDamaged, gfx::WHITE, 2.0f, 1.0f},
        {BigInteger(1234567), false, "1.234a", DamageText::m_ColorEnemyDamaged, gfx::BLACK, 1.2f, 0.7f},
        {BigInteger(0), true, "Miss", DamageText::m_ColorEnemyCriticalDamaged, gfx::WHITE, 2.0f, 1.0f},
        {BigInteger(0), false, "Miss", DamageText::m_ColorEnemyDamaged, gfx::BLACK, 1.2f, 0.7f},
    };
    for (const Case& c : cases) {
        generator->ShowDamage(c.damage, DamageText::Type::ENEMY_DAMAGED, c.critical);
        // Each case plays for only 0.25 s, so texts of earlier cases are still on show and the
        // newest has to be picked out.
        DamageText* t = Shown().back();
        EXPECT_EQ(t->m_TMPText->text, c.text);
        EXPECT_EQ(t->m_TMPText->color, c.color);
        EXPECT_EQ(t->m_TMPText->outlineColor, c.outline);
        EXPECT_EQ(t->transform().localScale().x, 0.f) << "pops from nothing";
        const auto [top, settle] = PopOf(t);
        EXPECT_NEAR(top, c.top, 1e-3f) << c.text;
        EXPECT_NEAR(settle, c.settle, 1e-3f) << c.text;
        const Vec3 p = t->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 50.f);
        EXPECT_LT(p.y, -50.f) << "rising (up is towards smaller canvas y)";
    }
}

TEST_F(DamageTextTest, RisesFadesAndReturnsToThePoolAfterItsPlay) {
    generator->ShowDamage(BigInteger(5), DamageText::Type::ENEMY_DAMAGED, false);
    DamageText* t = Shown().back();
    EXPECT_EQ(pool->idleCount(), DamageTextPool::m_PoolSize - 1);
    world.StepSeconds(0.8f);
    EXPECT_LE(t->transform().localPosition().y, -130.f);
    EXPECT_GE(t->transform().localPosition().y, -170.f);
    // Fading since 0.5 s over 0.8 s, with the default ease.
    EXPECT_NEAR(t->m_CanvasGroup->alpha, 1.f - EaseValue(DEFAULT_EASE, 0.3f / 0.8f), 0.03f);
    // 1.6 s in total: the fade ended at 0.5 + 0.8 = 1.3 s, yet the object is not back in the pool.
    world.StepSeconds(0.8f);
    EXPECT_EQ(t->m_CanvasGroup->alpha, 0.f);
    EXPECT_TRUE(t->gameObject().activeSelf()) << "still held until 1.7 s";
    world.StepSeconds(0.15f);
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(t->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->idleCount(), DamageTextPool::m_PoolSize);

    // One destroyed while it plays is not given back.
    generator->ShowDamage(BigInteger(5), DamageText::Type::ENEMY_DAMAGED, false);
    // The text is destroyed under the generator before its play ends. The 2 s wait passes the 1.7
    // s hold, so a late return of the dead object would show up in the idle count.
    Destroy(&Shown().back()->gameObject());
    world.StepSeconds(2.f);
    EXPECT_EQ(pool->idleCount(), DamageTextPool::m_PoolSize - 1);
}

TEST_F(DamageTextTest, PoolGrowsByTheShortfallAndKeepsIt) {
    // No step runs between these calls, so no text can come back and 51 separate objects are
    // needed at once.
    for (int i = 0; i < 51; ++i)
        generator->ShowDamage(BigInteger(i + 1), DamageText::Type::ENEMY_DAMAGED, false);
    EXPECT_EQ(pool->idleCount(), 0);
    // Exactly 51 shows that growth adds just the missing objects and does not, for example, double
    // the pool.
    EXPECT_EQ(pool->createdCount(), 51);
    world.StepSeconds(1.8f);
    EXPECT_EQ(pool->idleCount(), 51);
    for (int i = 0; i < 51; ++i)
        generator->ShowDamage(BigInteger(1), DamageText::Type::ENEMY_DAMAGED, false);
    EXPECT_EQ(pool->createdCount(), 51) << "no new copies once the pool has grown";
}

TEST_F(DamageTextTest, FreeTextKeepsTheScalePairThePooledObjectHolds) {
    // A fresh object: the normal pair.
    generator->ShowText("Guard", gfx::WHITE, gfx::BLACK);
    DamageText* fresh = Shown().back();
    EXPECT_EQ(fresh->m_TMPText->text, "Guard");
    auto [top, settle] = PopOf(fresh);
    EXPECT_NEAR(top, 1.2f, 1e-3f);
    EXPECT_NEAR(settle, 0.7f, 1e-3f);
    world.StepSeconds(2.f);

    // Cycle the whole queue once with critical hits, so the next fetched text last showed one.
    for (int i = 0; i < DamageTextPool::m_PoolSize; ++i)
        generator->ShowDamage(BigInteger(9), DamageText::Type::ENEMY_DAMAGED, true);
    // Lets all those texts finish and go back, so that the next fetch takes a used object with the
    // critical pair, 2.0 and 1.0.
    world.StepSeconds(2.f);
    generator->ShowText("Guard", {255, 0, 255, 255}, gfx::WHITE);
    DamageText* reused = Shown().back();
    EXPECT_EQ(reused->m_TMPText->color, (Color{255, 0, 255, 255}));
    std::tie(top, settle) = PopOf(reused);
    EXPECT_NEAR(top, 2.0f, 1e-3f);
    EXPECT_NEAR(settle, 1.0f, 1e-3f);
}

TEST_F(DamageTextTest, OtherTypesOnlyRecolour) {
    struct Case {
        DamageText::Type type;
        bool critical;
        Color color, outline;
    };
    // The critical flag changes the colours only for minion damage here; the critical heal and the
    // critical hit on the player keep the black outline.
    const Case cases[] = {
        {DamageText::Type::ENEMY_HEAL, true, DamageText::m_ColorEnemyHeal, gfx::BLACK},
        {DamageText::Type::ENEMY_DAMAGED_FROM_MINION, false, DamageText::m_ColorEnemyDamagedFromMinion,
         gfx::BLACK},
        {DamageText::Type::ENEMY_DAMAGED_FROM_MINION, true, DamageText::m_ColorEnemyCriticalDamagedFromMinion,
         gfx::WHITE},
        {DamageText::Type::PLAYER_HEAL, false, DamageText::m_ColorPlayerHeal, gfx::BLACK},
        {DamageText::Type::PLAYER_DAMAGED, true, DamageText::m_ColorPlayerDamaged, gfx::BLACK},
    };
    GameObject* go = Instantiate(textPrefab, canvas);
    auto* t = go->GetComponent<DamageText>();
    // Sets the critical pair first, whose top scale is 2, so that a type that wrongly reset the
    // pair would be noticed in the loop.
    t->SetType(DamageText::Type::ENEMY_DAMAGED, true);
    for (const Case& c : cases) {
        t->SetType(c.type, c.critical);
        EXPECT_EQ(t->m_TMPText->color, c.color);
        EXPECT_EQ(t->m_TMPText->outlineColor, c.outline);
        EXPECT_EQ(t->endScale(), 2.f) << "the pair stays as the last damage hit left it";
    }
    // Only zero becomes "Miss"; a negative number is written with its sign.
    t->SetNumber(int32_t(0));
    EXPECT_EQ(t->m_TMPText->text, "Miss");
    t->SetNumber(int32_t(-42));
    EXPECT_EQ(t->m_TMPText->text, "-42");
}

TEST_F(DamageTextTest, GoldTextRisesFadesAndIsGoneAfterTwoSeconds) {
    Prefab itemPrefab{"ItemText", [](GameObject& go) {
                          go.AddComponent<UIRect>();
                          go.AddComponent<ItemText>()->m_Text = go.AddComponent<Text>();
                      }};
    GameObject* go = Instantiate(itemPrefab, canvas, {100.f, 400.f, 0.f});
    auto* text = go->GetComponent<ItemText>();
    // The handle can be asked whether the object still lives after it is destroyed, when the raw
    // pointer may no longer be used.
    Handle<GameObject> h = go;
    text->SetNumber(1234567);
    EXPECT_EQ(text->m_Text->text, "1,234,567");
    text->Play(0.f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(text->m_CanvasGroup->alpha, 1.f);
    world.StepSeconds(0.5f);
    // One second in, the text has risen 50 from its start at y 400, as up is towards smaller y.
    EXPECT_NEAR(go->transform().localPosition().y, 350.f, 0.5f);
    // The fade starts at 0.5 s and lasts 1 s, so it is half done here: (1.0 - 0.5) / 1.
    EXPECT_NEAR(text->m_CanvasGroup->alpha, 1.f - EaseValue(DEFAULT_EASE, 0.5f), 0.03f);
    world.StepSeconds(0.55f);
    EXPECT_EQ(text->m_CanvasGroup->alpha, 0.f);
    // Brings the total to 2.05 s, just past the end of life; at 1.55 s the text was merely
    // invisible.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(h.alive());
}

} // namespace
} // namespace edgefall::testing
