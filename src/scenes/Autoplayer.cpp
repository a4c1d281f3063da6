/*
 * Turns frame time into taps and purchases through two running counters. Each call of BeforeStep
 * first releases the tap pressed the call before, then, in the main scene, may let the spender
 * shop and may press again at the point TapTarget picks. TapTarget asks the UI what lies over the
 * field's centre and aims at a button of that window when there is one it can use.
 */
#include "scenes/Autoplayer.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UIRect.h"
#include "engine/gfx/Renderer.h"
#include "progression/LevelUpView.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <utility>

namespace edgefall::scenes {
namespace {

// Both conversions below read this table, so a rule without a row gets an empty name and cannot be
// parsed.
constexpr std::pair<BuyRule, std::string_view> BUY_RULE_NAMES[] = {
    {BuyRule::None, "none"},
    {BuyRule::Greedy, "greedy"},
    {BuyRule::ForgeFirst, "forge-first"},
    {BuyRule::ArmoryFirst, "armory-first"},
};

Spender::Priority PriorityOf(BuyRule rule) {
    switch (rule) {
    case BuyRule::ForgeFirst:
        return Spender::Priority::ForgeFirst;
    case BuyRule::ArmoryFirst:
        return Spender::Priority::ArmoryFirst;
    // Greedy lands here. None would too, but BeforeStep skips the spender for that rule.
    default:
        return Spender::Priority::Cheapest;
    }
}

} // namespace

std::string_view BuyRuleName(BuyRule rule) {
    for (const auto& [r, name] : BUY_RULE_NAMES)
        if (r == rule) return name;
    return {};
}

std::optional<BuyRule> ParseBuyRule(std::string_view name) {
    for (const auto& [r, n] : BUY_RULE_NAMES)
        if (n == name) return r;
    return std::nullopt;
}

Vec2 Autoplayer::FieldCentre() {
    return {float(gfx::CANVAS_WIDTH) * 0.5f, (FIELD_TOP + FIELD_BOTTOM) * 0.5f};
}

void Autoplayer::BeforeStep(float dt) {
    if (m_Rate <= 0.0) return;
    // The release comes before the scene check, so a press made just before the main scene goes
    // away still gets its pointer-up, at the same point.
    if (m_Pressed) {
        Input::PointerUp(m_At);
        m_Pressed = false;
    }
    // The splash frames are not part of play.
    const Scene* scene = SceneManager::activeScene();
    if (!scene || scene->name() != MAIN_SCENE) return;
    if (m_BuyRule != BuyRule::None) {
        m_ShopDue += double(dt);
        if (m_ShopDue >= 1.0) {
            // One check a frame at most, with at most one second carried over: a 3.5 s step from
            // zero leaves 1.0, not 2.5.
            m_ShopDue = std::min(m_ShopDue - 1.0, 1.0);
            m_Purchases += m_Spender.Check(PriorityOf(m_BuyRule));
        }
    }
    m_Due += m_Rate * double(dt);
    if (m_Due < 1.0) return;
    // At most one tap a frame; a rate above the frame rate is capped, not queued up.
    m_Due = std::min(m_Due - 1.0, 1.0);
    m_At = TapTarget();
    Input::PointerDown(m_At);
    m_Pressed = true;
    ++m_Taps;
}

Vec2 Autoplayer::TapTarget() const {
    const Vec2 centre = FieldCentre();
    GameObject* hit = Input::RaycastUI(centre);
    if (!hit) return centre;
    // The window is the covering object's ancestor just under its canvas.
    Transform* window = &hit->transform();
    // Stops at the object whose parent holds the canvas, or at the root if no ancestor has one.
    while (window->parent() && !window->parent()->gameObject().GetComponent<Canvas>())
        window = window->parent();
    Button* button = window->gameObject().GetComponentInChildren<Button>();
    // A spending player takes a level's rewards doubled: that button is free.
    if (const auto* levelUp = window->gameObject().GetComponent<LevelUpView>();
        levelUp && m_BuyRule != BuyRule::None && levelUp->m_ConfirmAdsButton)
        button = levelUp->m_ConfirmAdsButton;
    const UIRect* rect = button ? button->gameObject().GetComponent<UIRect>() : nullptr;
    // Without a usable button the tap goes to the centre, onto whatever covers it.
    if (!rect || !button->interactable) return centre;
    const RectF r = rect->canvasBounds();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

} // namespace edgefall::scenes
