#pragma once
// The dungeon tab and the way into and out of the max-damage dungeon: a ticket is spent on entry,
// the field is saved and faded out, and the dungeon runs until its 30-second timer ends or the
// player leaves.
#include "engine/Component.h"

#include <functional>

namespace edgefall {

class DungeonTabView;
class DungeonTicketButton;
class GameObject;
class MaxDamageDungeonController;
class StageController;
class Text;

class DungeonController final : public Component {
  public:
    static constexpr int MIN_PLAYER_LEVEL = 10;

    // ---- Set up by the scene builder. ----
    StageController* m_StageController = nullptr;
    MaxDamageDungeonController* m_MaxDamageDungeonController = nullptr;
    DungeonTabView* m_View = nullptr;
    GameObject* m_MaxDamageDungeonBlock = nullptr;
    Text* m_MaxDamageDescription = nullptr;
    DungeonTicketButton* m_ButtonMaxDamage = nullptr;
    // Entries without logic: they show their authored texts.
    GameObject* m_BossRaidDungeonBlock = nullptr;
    Text* m_BossRaidDescription = nullptr;
    Text* m_AxeBattleDescription = nullptr;
    DungeonTicketButton* m_ButtonBossRaid = nullptr;
    DungeonTicketButton* m_ButtonAxeBattle = nullptr;
    // Told when a run begins (the screen goes dark on the way in) and when the field is back, so
    // the scene can keep its tab screens shut in between.
    std::function<void(bool)> m_OnInDungeon;

    void Start() override;      // before its first frame: the stored tickets as the clock has them now
    void LateUpdate() override; // tells the scene the field is back once the fade home has ended

    void ShowView(bool value);
    void EnterMaxDamageDungeon();
    void ExitDungeon();
    void UpdateCellBlocking();

    // From the moment of entry until the fade back to the field has begun.
    bool inDungeon() const { return m_InDungeon; }
    // Leaving: the fade back to the field has begun and not yet ended.
    bool isLeaving() const { return m_ReturnPending; }
    // Tickets held now, worked out from the stored moment alone (the tab need not be open).
    int CurrentTickets() const;

  private:
    void SetInDungeon(bool value);
    double intervalMs() const;
    int maxTickets() const;

    bool m_InDungeon = false;
    bool m_ReturnPending = false;
};

} // namespace edgefall
