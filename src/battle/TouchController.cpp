/*
 * Turns presses on the battle area into battle actions. A press acts at once and notes its time
 * and position; Update then repeats the same three steps (action, slash, item touch) from those
 * notes while the finger stays down and the shop record allows it. Slashes come from a small ring
 * of reused trail objects.
 */
#include "battle/TouchController.h"

#include "battle/BattleController.h"
#include "battle/StatisticsCounter.h"
#include "battle/SwordTrail.h"
#include "battle/TouchableItem.h"
#include "data/DatabaseManager.h"
#include "data/ShopData.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

namespace edgefall {

void TouchController::OnEnable() {
    Input::AddWorldHandler(this);
}

void TouchController::OnDisable() {
    Input::RemoveWorldHandler(this);
    // Once the handler is removed the release no longer arrives here, so the press has to end now
    // or Update would go on repeating after the next enable.
    m_IsPressing = false;
}

void TouchController::Start() {
    m_ShopData = &DatabaseManager::Instance().shopData();
}

void TouchController::OnWorldPointerDown(const PointerEvent& e, Vec3 /*worldPosition*/) {
    m_IsPressing = true;
    m_TouchPosition = Vec3{e.position.x, e.position.y, 0.f};
    m_PrevActionTime = Time::timeAsDouble();
    if (m_BattleController) m_BattleController->Action();
    ShowSlash(m_TouchPosition);
    TouchTouchableItem(m_TouchPosition);
}

void TouchController::OnWorldPointerDrag(const PointerEvent& e, Vec3 /*worldPosition*/) {
    if (m_IsPressing) m_TouchPosition = Vec3{e.position.x, e.position.y, 0.f};
}

void TouchController::OnWorldPointerUp(const PointerEvent& /*e*/, Vec3 /*worldPosition*/) {
    m_IsPressing = false;
}

void TouchController::Update() {
    if (!m_IsPressing) return;
    const double now = Time::timeAsDouble();
    if (now - m_PrevActionTime < m_AutoAttackInterval) return;
    if (!m_ShopData || !m_ShopData->isPressAttackActivated()) return;
    // Set to now rather than advanced by the interval, so a slow frame gives one repeat and not a
    // burst. The shop check above returns before this line, so a boost switched on during a long
    // press acts on the next frame.
    m_PrevActionTime = now;
    const StatisticsCounter::PressRepeat repeat; // this hit is the press attack's
    if (m_BattleController) m_BattleController->Action();
    ShowSlash(m_TouchPosition);
    TouchTouchableItem(m_TouchPosition);
}

void TouchController::TouchTouchableItem(Vec3 position) {
    Collider2D* hit = Physics::Raycast(Vec2{position.x, position.y});
    if (!hit) return;
    if (auto* item = hit->gameObject().GetComponent<TouchableItem>()) item->Touch();
}

void TouchController::ShowSlash(Vec3 canvasPosition) {
    Camera* camera = Camera::main();
    if (!camera) return;
    SwordTrail* slash = nullptr;
    if (m_Slashes.size() < size_t(MAX_SLASHES)) {
        GameObject* go = GameObject::Create("TouchSlash", &transform());
        if (!go) return;
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->sprite = m_SlashSprite;
        renderer->size = {1.8f, 1.2f};
        renderer->sortingOrder = 40;
        slash = go->AddComponent<SwordTrail>();
        slash->m_Renderer = renderer;
        m_Slashes.push_back(slash);
    } else {
        // m_NextSlash stays 0 while the ring fills, so the first one reused is the oldest. With
        // repeats every 0.1 s, the fifth slash takes one started 0.4 s earlier, whose 0.3 s fade
        // is already over.
        slash = m_Slashes[m_NextSlash];
        m_NextSlash = (m_NextSlash + 1) % m_Slashes.size();
    }
    Vec3 world = camera->CanvasToWorld(Vec2{canvasPosition.x, canvasPosition.y});
    world.z = 0.f;
    slash->transform().SetPosition(world);
    // Each slash leans a little differently, without drawing from the game's generator.
    slash->transform().SetLocalRotationZ(25.f + float(Time::frameCount() % 7) * 8.f);
    slash->Play(1.f);
}

} // namespace edgefall
