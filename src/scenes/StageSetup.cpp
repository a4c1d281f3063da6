#include "scenes/StageSetup.h"

#include "app/LocalizedText.h"
#include "engine/Button.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "stage/FeverParticles.h"
#include "stage/RunStatsCounter.h"
#include "stage/StageController.h"
#include "ui/Timer.h"

namespace edgefall {

namespace {
constexpr Color TITLE{250, 246, 255, 255};
constexpr Color TIMER_BACK{30, 20, 30, 220};
constexpr Color TIMER_FILL{230, 70, 70, 255};
constexpr Color GIVE_UP{150, 60, 70, 255};
constexpr Color BOSS{220, 60, 60, 255};

GameObject* MakeTextButton(Transform* parent, const char* name, Vec2 at, Vec2 size, Color color,
                           const char* key) {
    return &scenes::MakeLabelButton(name, parent, at, size, color, key, 22.f, 14.f, TITLE)->gameObject();
}
} // namespace

StageFlowRefs BuildStageFlow(const StageFlowSetup& setup) {
    StageFlowRefs out;
    const float width = float(gfx::CANVAS_WIDTH);

    // The background root: the scene's first background becomes its first child, which
    // SetBackground replaces.
    GameObject* root = GameObject::Create("BackgroundRoot");
    out.backgroundRoot = &root->transform();
    if (setup.background) setup.background->transform().SetParent(out.backgroundRoot, true);

    // Fever particles play over the field, behind the interface.
    Transform* fieldParent = setup.field ? setup.field : nullptr;
    GameObject* feverBg = GameObject::Create("FeverBgParticle", fieldParent);
    out.feverBgParticle = feverBg->AddComponent<FeverParticles>();
    // Embers, not bare squares: the spark art tinted warm.
    out.feverBgParticle->m_Sprite = "effect/hit_spark";
    out.feverBgParticle->m_Color = {255, 150, 70, 210};
    out.feverBgParticle->m_Size = {0.26f, 0.26f};
    out.feverBgParticle->m_Count = 30;
    GameObject* feverCoin = GameObject::Create("FeverCoinParticle", fieldParent);
    out.feverCoinParticle = feverCoin->AddComponent<FeverParticles>();
    out.feverCoinParticle->m_Sprite = "ui/coin";
    out.feverCoinParticle->m_Color = {255, 255, 255, 255};
    out.feverCoinParticle->m_Size = {0.22f, 0.22f};
    out.feverCoinParticle->m_Count = 16;
    out.feverCoinParticle->m_Speed = 2.2f;

    // One row along the top edge of the field: the title at the left, then on boss stages the
    // boss icon, the timer bar and the give-up button. The enemies' top row (its health gauges and
    // their numbers) begins about 40 px below the field's edge, so nothing here may hang lower.
    Transform* canvas = setup.canvas;
    const float rowY = scenes::FIELD_TOP + 18.f;
    constexpr float ROW_HEIGHT = 34.f;
    out.stageText = scenes::MakeText("StageText", canvas, {126.f, rowY}, {220.f, ROW_HEIGHT}, "", 28.f, TITLE,
                                     gfx::HAlign::Left);
    out.stageText->bold = true;
    out.stageText->outlineColor = gfx::BLACK;
    out.stageText->outlineWidth = 2.f;

    Image* icon = scenes::MakeImage("BossIcon", canvas, {252.f, rowY}, {26.f, 26.f}, "", BOSS);
    icon->cornerRadius = 13.f;
    icon->raycastTarget = false;
    out.bossIcon = &icon->gameObject();
    out.bossIcon->SetActive(false);

    FillBar* bar = scenes::MakeFillBar("BossTimer", canvas, {412.f, rowY}, {280.f, 24.f}, TIMER_BACK,
                                       TIMER_FILL, Timer::BAR_SCALE);
    out.bossTimer = bar->gameObject().AddComponent<Timer>();
    out.bossTimer->m_ProgressBar = bar;
    Text* seconds =
        scenes::MakeText("TimeLeft", &bar->transform(), {0.f, 0.f}, {120.f, 24.f}, "", 19.f, TITLE);
    seconds->bold = true;
    seconds->outlineColor = gfx::BLACK;
    seconds->outlineWidth = 2.f;
    out.bossTimer->m_TimeText = seconds;
    bar->gameObject().SetActive(false);

    const Vec2 giveUpAt{width - 84.f, rowY}, giveUpSize{148.f, ROW_HEIGHT};
    out.giveUpButton = MakeTextButton(canvas, "GiveUpButton", giveUpAt, giveUpSize, GIVE_UP, "UI_GIVE_UP");
    out.giveUpButton->SetActive(false);
    out.giveUpDungeonButton =
        MakeTextButton(canvas, "GiveUpDungeonButton", giveUpAt, giveUpSize, GIVE_UP, "DUNGEON_GIVE_UP");
    out.giveUpDungeonButton->SetActive(false);

    // The fade covers everything, so it is the canvas's last child; it never takes pointers.
    GameObject* fade = scenes::MakeStretched("FadeImage", canvas);
    out.fadeImage = fade->AddComponent<Image>();
    out.fadeImage->color = {0, 0, 0, 0};
    out.fadeImage->raycastTarget = false;

    GameObject* controllerGO = GameObject::Create("StageController");
    StageController* sc = controllerGO->AddComponent<StageController>();
    sc->m_BossTimer = out.bossTimer;
    sc->m_FadeImage = out.fadeImage;
    sc->m_BackgroundRoot = out.backgroundRoot;
    sc->m_FeverBgParticle = out.feverBgParticle;
    sc->m_FeverCoinParticle = out.feverCoinParticle;
    sc->m_StageText = out.stageText;
    sc->m_BossIcon = out.bossIcon;
    sc->m_GiveUpButton = out.giveUpButton;
    sc->m_GiveUpDungeonButton = out.giveUpDungeonButton;
    if (setup.background) sc->m_BackgroundSize = setup.background->size;
    controllerGO->AddComponent<RunStatsCounter>();
    out.stageController = sc;

    Handle<StageController> handle = sc;
    out.giveUpButton->GetComponent<Button>()->onClick.AddListener([handle] {
        if (StageController* s = handle.get()) s->GiveUpBossStage();
    });
    return out;
}

} // namespace edgefall
