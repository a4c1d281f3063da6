#pragma once
// Receives the battle area's pointer events: each press is one battle action and a touch on a
// dropped item; while the finger stays down with the press-attack boost on, the action repeats
// every 0.1 s. Also flashes a slash where the finger strikes.
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace edgefall {

class BattleController;
class ShopData;
class SwordTrail;

class TouchController final : public Component, public IWorldPointerHandler {
  public:
    static constexpr int MAX_SLASHES = 4;

    BattleController* m_BattleController = nullptr; // set by the builder
    ShopData* m_ShopData = nullptr;                 // fetched when it starts
    std::string m_SlashSprite = "trail/white";

    bool m_IsPressing = false;
    Vec3 m_TouchPosition;          // canvas position of the pressing finger, z 0
    double m_PrevActionTime = 0.0; // game time of the last action
    double m_AutoAttackInterval = 0.1;

    void OnEnable() override;
    void OnDisable() override;
    // Before the first frame: fetches the shop record.
    void Start() override;
    // Every frame: the held-finger repeat.
    void Update() override;

    void OnWorldPointerDown(const PointerEvent& e, Vec3 worldPosition) override;
    void OnWorldPointerDrag(const PointerEvent& e, Vec3 worldPosition) override;
    void OnWorldPointerUp(const PointerEvent& e, Vec3 worldPosition) override;

    // Collects the dropped item under the screen position, if the ray hits one first.
    void TouchTouchableItem(Vec3 position);

  private:
    void ShowSlash(Vec3 canvasPosition);

    std::vector<SwordTrail*> m_Slashes;
    size_t m_NextSlash = 0;
};

} // namespace edgefall
