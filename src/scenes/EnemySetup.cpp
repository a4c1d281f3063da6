/*
 * Builds the enemy side of the battle: the overlay with its clipped field area, templates for
 * enemies, drops and floating texts, and the objects that use them. BuildEnemyField registers each
 * template as a build function that runs when an instance is made, then wires builder, controller,
 * dropper, pool and gauge to those templates. The templates are owned by a component on the
 * controller's object, so the pointers in the returned refs are valid only as long as that object
 * lives. The clip and the item text come before the templates that capture them.
 */
#include "scenes/EnemySetup.h"
#include "progression/BookController.h"
#include "scenes/ShopSetup.h"

#include "battle/BattleFeedback.h"
#include "battle/BossEnemy.h"
#include "battle/EnemyBuilder.h"
#include "battle/EnemyController.h"
#include "battle/FeverGauge.h"
#include "battle/FeverItem.h"
#include "battle/Gauge.h"
#include "battle/GoldBox.h"
#include "battle/HitParticle.h"
#include "battle/ItemDropper.h"
#include "battle/NormalEnemy.h"
#include "battle/RubyBox.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/RectMask.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIRect.h"
#include "scenes/SceneBuild.h"
#include "ui/DamageText.h"
#include "ui/DamageTextGenerator.h"
#include "ui/DamageTextPool.h"
#include "ui/ItemText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace edgefall {

namespace {

// Art keys (assets/<key>.svg).
constexpr const char* GOLD_BOX_ART = "item/gold_box";
constexpr const char* RUBY_BOX_ART = "item/ruby_box";
constexpr const char* SPARK_ART = "effect/hit_spark";
constexpr const char* CRITICAL_ART = "effect/hit_critical";
// A round coin tinted dark and squashed flat makes the enemies' ground shadow.
constexpr const char* SHADOW_ART = "ui/coin";

constexpr Color GAUGE_BACK{18, 14, 24, 210};
constexpr Color HEALTH_FILL{226, 62, 62, 255};
constexpr Color BOSS_FILL{244, 186, 48, 255};
constexpr Color FEVER_BACK{24, 20, 34, 220};
constexpr Color FEVER_FILL{255, 136, 36, 255};
constexpr Color GOLD_TEXT{255, 214, 64, 255};
// Applied to a boss's model, shadow, critical burst and death puff. The bar sizes are chosen
// separately, because they are in canvas pixels.
constexpr float BOSS_SCALE = 1.35f;
// Drops are drawn above the hit sparks at 30, and both above the enemies' shadow at -5.
constexpr int ITEM_ORDER = 40;
constexpr int SPARK_ORDER = 30;

// Owns the templates of the enemy part; lives and dies with the scene.
class EnemyFieldAssets final : public Component {
  public:
    // Held by pointer because Add hands out raw addresses: when the vector grows it moves only the
    // pointers, and the templates stay where they are. Stored by value, earlier addresses would
    // dangle.
    std::vector<std::unique_ptr<Prefab>> prefabs;
    // The result is borrowed and must not be deleted; it lasts as long as this component.
    const Prefab* Add(std::string name, std::function<void(GameObject&)> build) {
        prefabs.push_back(std::make_unique<Prefab>(Prefab{std::move(name), std::move(build)}));
        return prefabs.back().get();
    }
};

// A bar: back, horizontal fill and the FillBar that drives it.
FillBar* MakeBar(Transform* holder, Vec2 size, Color back, Color fill) {
    // Unlike scenes::MakeFillBar, the parts are children of a holder the caller placed.
    Image* b = scenes::MakeImage("Back", holder, {0.f, 0.f}, size, {}, back);
    // A radius of half the height gives fully round ends, 8 for the boss's 16 high bar.
    b->cornerRadius = size.y * 0.5f;
    // The fill is 4 smaller both ways and centred, which leaves a 2 pixel rim of the back: 166 x
    // 12 inside 170 x 16.
    Image* f = scenes::MakeImage("Fill", holder, {0.f, 0.f}, {size.x - 4.f, size.y - 4.f}, {}, fill);
    f->fillMethod = gfx::FillMethod::Horizontal;
    f->fillOrigin = 0;
    // The driver goes onto the caller's holder, so one holder should carry one bar.
    auto* bar = holder->gameObject().AddComponent<FillBar>();
    bar->fill = f;
    return bar;
}

// Only stores the burst's settings; nothing is emitted here. Size and distance are in world units,
// and callers apply any boss scaling themselves.
HitParticle* MakeParticle(Transform* parent, const char* name, const char* art, Color color, int count,
                          float size, float distance, float duration) {
    GameObject* go = GameObject::Create(name, parent);
    auto* p = go->AddComponent<HitParticle>();
    p->m_Sprite = art;
    p->m_Color = color;
    p->m_Count = count;
    p->m_Size = size;
    p->m_Distance = distance;
    p->m_Duration = duration;
    p->m_SortingOrder = SPARK_ORDER;
    return p;
}

// Runs once for each enemy made and builds two trees: the body under go in the world, and the
// gauge with the damage-number spot under the overlay. T must have the members filled in at the
// end.
template <class T> void BuildEnemyTree(GameObject& go, Transform* overlay, bool boss) {
    const float scale = boss ? BOSS_SCALE : 1.f;
    Transform* root = &go.transform();

    GameObject* shadow = GameObject::Create("Shadow", root);
    auto* shadowSprite = shadow->AddComponent<SpriteRenderer>();
    shadowSprite->sprite = SHADOW_ART;
    shadowSprite->color = {0, 0, 0, 90};
    // The shadow is not under the scaled model root, so the scale is multiplied in by hand: 1.2 x
    // 0.32 for a normal enemy, 1.62 x 0.432 for a boss. Its height below needs the same factor to
    // stay at the feet.
    shadowSprite->size = {1.2f * scale, 0.32f * scale};
    shadowSprite->sortingOrder = -5;
    shadow->transform().SetLocalPosition({0.f, -0.5f * scale, 0.f});

    GameObject* modelRoot = GameObject::Create("ModelRoot", root);
    modelRoot->transform().SetLocalScale(scale);

    // The ordinary spark has the same size for both kinds of enemy; only the critical burst and
    // the death puff grow with a boss, the burst from 0.45 to about 0.61. All three hang on the
    // root, beside the model.
    HitParticle* spark = MakeParticle(root, "HitSpark", SPARK_ART, gfx::WHITE, 6, 0.28f, 0.7f, 0.3f);
    HitParticle* critical = MakeParticle(root, "CriticalBurst", CRITICAL_ART, {255, 226, 140, 255}, 8,
                                         0.45f * scale, 1.05f * scale, 0.4f);
    HitParticle* death = MakeParticle(root, "DeathPuff", SPARK_ART, {190, 186, 210, 255}, 10, 0.4f * scale,
                                      1.1f * scale, 0.6f);

    auto* hit = go.AddComponent<BattleFeedback>();
    // Only the model root is punched, so shadow and bursts keep still while the body bounces.
    hit->m_PunchTarget = &modelRoot->transform();
    hit->m_Punch = 1.08f;

    // The interface part: the health gauge and the damage-number spot, on the overlay canvas.
    GameObject* ui = GameObject::Create(std::string(go.name()) + " UI", overlay);
    const Vec2 barSize = boss ? Vec2{170.f, 16.f} : Vec2{120.f, 14.f};
    GameObject* holder = scenes::MakeRect("Gauge", &ui->transform(), {0.f, 0.f}, barSize);
    FillBar* bar = MakeBar(&holder->transform(), barSize, GAUGE_BACK, boss ? BOSS_FILL : HEALTH_FILL);
    // Sits just above the bar, as canvas y grows downwards: for a normal enemy the box is centred
    // at -18 and covers -30 to -6, with the bar's top at -7. The extra 60 of width gives long
    // numbers room beyond a short bar.
    GameObject* valueGo =
        scenes::MakeRect("Value", &holder->transform(), {0.f, -barSize.y - 4.f}, {barSize.x + 60.f, 24.f});
    auto* value = valueGo->AddComponent<Text>();
    value->fontSize = boss ? 22.f : 19.f;
    value->bold = true;
    value->outlineColor = gfx::BLACK;
    value->outlineWidth = 2.f;
    auto* gauge = holder->AddComponent<Gauge>();
    gauge->m_Bar = bar;
    gauge->m_Text = value;
    // Has no size, since it only marks the spot and carries the generator.
    GameObject* texts = scenes::MakeRect("DamageTexts", &ui->transform(), {0.f, 0.f}, {0.f, 0.f});
    auto* generator = texts->AddComponent<DamageTextGenerator>();

    auto* enemy = go.AddComponent<T>();
    enemy->m_ModelRoot = &modelRoot->transform();
    enemy->m_Shadow = shadow;
    enemy->m_Gauge = gauge;
    enemy->m_GaugeHolder = holder;
    enemy->m_DamageTextGenerator = generator;
    enemy->m_HitFeedback = hit;
    enemy->m_NormalHitParticle = spark;
    enemy->m_CriticalHitParticle = critical;
    enemy->m_DeathParticle = death;
    // The interface part is not a child of the enemy, so hiding or destroying the enemy's object
    // does not reach it. This pointer is how the enemy can take it along.
    enemy->m_UIRoot = ui;
}

// Shared body of every drop: sprite, round collider, bump and the item component T. The item is
// returned so that a template can set what only its own type has, as the ruby box does with its
// icon.
template <class T> T* BuildItem(GameObject& go, const char* art, Color tint, const Prefab* itemText) {
    auto* sprite = go.AddComponent<SpriteRenderer>();
    sprite->sprite = art;
    sprite->color = tint;
    sprite->size = {0.78f, 0.78f};
    sprite->sortingOrder = ITEM_ORDER;
    auto* collider = go.AddComponent<Collider2D>();
    collider->SetCircle(0.5f);
    collider->order = 10;
    auto* bump = go.AddComponent<BattleFeedback>();
    // The whole item is punched, as a drop has no separate model root.
    bump->m_PunchTarget = &go.transform();
    bump->m_Punch = 1.35f;
    bump->m_PunchDuration = 0.2f;
    auto* item = go.AddComponent<T>();
    item->m_ItemTextPrefab = itemText;
    item->m_BumpFeedback = bump;
    return item;
}

} // namespace

EnemyFieldRefs BuildEnemyField(const EnemyFieldSetup& setup) {
    EnemyFieldRefs refs;

    // The overlay canvas: health gauges, damage numbers and the critical flash, under the menus.
    GameObject* overlayGo = GameObject::Create("BattleOverlay");
    // Without the overlay nothing else is built, and the caller gets refs as they were
    // default-made.
    if (!overlayGo) return refs;
    overlayGo->AddComponent<Canvas>()->sortingOrder = setup.overlaySortingOrder;
    refs.overlay = &overlayGo->transform();
    // The enemies' interface parts live in a clip the size of the field. Its pivot sits at the
    // canvas origin, so its children keep placing themselves in plain canvas pixels.
    const float fieldHeight = std::max(1.f, setup.fieldBottomCanvasY - setup.fieldTopCanvasY);
    GameObject* clipGo = GameObject::Create("FieldClip", refs.overlay);
    auto* clipRect = clipGo->AddComponent<UIRect>();
    clipRect->SetSize({float(gfx::CANVAS_WIDTH), fieldHeight});
    // A pivot outside the rectangle moves it down without moving its origin. With the field from
    // 100 to 900 the height is 800 and the pivot -0.125, so the top lies 0.125 * 800 = 100 below
    // the origin. The minimum height of 1 above keeps this division defined.
    clipRect->pivot = {0.f, -setup.fieldTopCanvasY / fieldHeight};
    clipGo->AddComponent<RectMask>();
    Transform* overlay = &clipGo->transform();
    refs.fieldClip = overlay;

    GameObject* controllerGo = GameObject::Create("EnemyController", setup.field);
    // Added to the controller's object before the controller itself, because the templates have to
    // exist before anything can be wired to them.
    auto* assets = controllerGo->AddComponent<EnemyFieldAssets>();

    refs.damageText = assets->Add("DamageText", [](GameObject& go) {
        go.AddComponent<UIRect>()->SetSize({280.f, 72.f});
        auto* text = go.AddComponent<Text>();
        text->fontSize = 44.f;
        text->bold = true;
        text->outlineColor = gfx::BLACK;
        text->outlineWidth = 3.f;
        go.AddComponent<CanvasGroup>();
        go.AddComponent<DamageText>()->m_TMPText = text;
    });
    refs.itemText = assets->Add("ItemText", [](GameObject& go) {
        go.AddComponent<UIRect>()->SetSize({320.f, 60.f});
        auto* text = go.AddComponent<Text>();
        text->fontSize = 38.f;
        text->bold = true;
        text->color = GOLD_TEXT;
        text->outlineColor = gfx::BLACK;
        text->outlineWidth = 3.f;
        go.AddComponent<CanvasGroup>();
        go.AddComponent<ItemText>()->m_Text = text;
    });
    // The enemy templates keep the clip's address for later, so enemies can be made only while the
    // clip exists.
    refs.normalEnemy = assets->Add(
        "NormalEnemy", [overlay](GameObject& go) { BuildEnemyTree<NormalEnemy>(go, overlay, false); });
    refs.bossEnemy =
        assets->Add("BossEnemy", [overlay](GameObject& go) { BuildEnemyTree<BossEnemy>(go, overlay, true); });
    // A local copy for the lambdas to capture by value. They run long after this function has
    // returned, when a reference to refs would dangle.
    const Prefab* itemText = refs.itemText;
    // The ruby box flies the reward flights' own icon, which the scene's pool keeps ready.
    const Prefab* rubyIcon = setup.rubyIcon ? setup.rubyIcon : &RubyIconPrefab();
    refs.goldBox = assets->Add("GoldBox", [itemText](GameObject& go) {
        BuildItem<GoldBox>(go, GOLD_BOX_ART, gfx::WHITE, itemText);
    });
    refs.rubyBox = assets->Add("RubyBox", [itemText, rubyIcon](GameObject& go) {
        BuildItem<RubyBox>(go, RUBY_BOX_ART, gfx::WHITE, itemText)->m_IconPrefab = rubyIcon;
    });
    // Uses the same art as the fever gauge's active icon, tinted orange.
    refs.feverItem = assets->Add("FeverItem", [itemText](GameObject& go) {
        BuildItem<FeverItem>(go, CRITICAL_ART, {255, 150, 60, 255}, itemText);
    });

    // Damage-number pool, on the overlay.
    GameObject* poolGo = GameObject::Create("DamageTextPool", overlay);
    // The pool hangs under the field clip, unlike the flash below, which is put directly on the
    // overlay so that the clip does not cut it to the field.
    refs.damageTextPool = poolGo->AddComponent<DamageTextPool>();
    refs.damageTextPool->m_DamageText = refs.damageText;

    // The critical flash: the whole screen blinks white for a moment.
    Image* flash =
        scenes::MakeImage("CriticalFeedback", refs.overlay, {360.f, 640.f},
                          {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)}, {}, {255, 255, 255, 0});
    // The image starts with alpha 0 and stays invisible until the feedback raises it. The tag lets
    // other code find it without a reference.
    flash->gameObject().SetTag("CriticalFeedback");
    refs.criticalFeedback = flash->gameObject().AddComponent<BattleFeedback>();
    refs.criticalFeedback->m_FlashImage = flash;
    refs.criticalFeedback->m_FlashAlpha = 0.22f;

    // Enemies' parent, builder and controller.
    GameObject* enemiesGo = GameObject::Create("Enemies", setup.field);
    refs.enemyRoot = &enemiesGo->transform();
    refs.builder = enemiesGo->AddComponent<EnemyBuilder>();
    refs.builder->m_NormalEnemyPrefab = refs.normalEnemy;
    refs.builder->m_BossEnemyPrefab = refs.bossEnemy;
    refs.builder->m_Root = refs.enemyRoot;
    // The component comes only now, when the builder it needs is complete, though its object was
    // made earlier to hold the templates.
    refs.enemyController = controllerGo->AddComponent<EnemyController>();
    refs.enemyController->m_Builder = refs.builder;
    refs.enemyController->m_BookController = setup.book;

    // Drops are thrown from the middle of the field and land along its lower edge.
    GameObject* dropperGo = GameObject::Create("ItemDropper", setup.field);
    GameObject* spawn = GameObject::Create("SpawnPosition", &dropperGo->transform());
    spawn->transform().SetLocalPosition({0.f, 0.3f, 0.f});
    GameObject* drop = GameObject::Create("DropPosition", &dropperGo->transform());
    // Measured from the field's centre in world units, with y upwards: a field 8 high gives -4 +
    // 0.75 = -3.25, so drops land a little above the lower edge.
    drop->transform().SetLocalPosition({0.f, -setup.fieldSize.y * 0.5f + 0.75f, 0.f});
    refs.itemDropper = dropperGo->AddComponent<ItemDropper>();
    refs.itemDropper->m_GoldBoxPrefab = refs.goldBox;
    refs.itemDropper->m_RubyBoxPrefab = refs.rubyBox;
    refs.itemDropper->m_FeverItemPrefab = refs.feverItem;
    refs.itemDropper->m_ItemTextPrefab = refs.itemText;
    refs.itemDropper->m_SpwanPosition = &spawn->transform();
    refs.itemDropper->m_DropPosition = &drop->transform();

    // The fever gauge along the bottom of the field.
    if (setup.canvas) {
        // Without a canvas this part is skipped and the gauge entries in refs keep their defaults,
        // so users of them must allow for that.
        const Vec2 size{540.f, 24.f};
        GameObject* holder =
            scenes::MakeRect("FeverGauge", setup.canvas,
                             {float(gfx::CANVAS_WIDTH) * 0.5f + 24.f, setup.feverGaugeCanvasY}, size);
        FillBar* bar = MakeBar(&holder->transform(), size, FEVER_BACK, FEVER_FILL);
        // The icon covers -328 to -272 and the bar starts at -270. The holder's shift of 24 to the
        // right makes up for the icon: together they reach from 304 left to 294 right of the
        // canvas centre.
        Image* icon = scenes::MakeImage("Icon", &holder->transform(), {-size.x * 0.5f - 30.f, 0.f},
                                        {56.f, 56.f}, SPARK_ART);
        auto* fever = holder->AddComponent<FeverGauge>();
        fever->m_ProgressBar = bar;
        fever->m_Icon = icon;
        // The same art the icon was made with, so the gauge looks inactive from the start.
        fever->m_InactiveSprite = SPARK_ART;
        fever->m_ActiveSprite = CRITICAL_ART;
        refs.feverGauge = fever;
        refs.feverGaugeGO = holder;
    }
    return refs;
}

} // namespace edgefall
