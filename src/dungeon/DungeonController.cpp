/*
 * Works out the tickets held from one stored moment, the time when the last spent ticket is back,
 * and spends one to start a run. Start, UpdateCellBlocking and EnterMaxDamageDungeon first clamp
 * that moment to the clock and then count from it. Entering raises m_InDungeon and hands the stage
 * controller three callbacks that drive the dungeon. Leaving takes two steps: ExitDungeon starts
 * the fade home and sets m_ReturnPending, and LateUpdate clears both flags when the fade is over.
 */
#include "dungeon/DungeonController.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "dungeon/DungeonTabView.h"
#include "dungeon/DungeonTicketButton.h"
#include "dungeon/MaxDamageDungeonController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "stage/StageController.h"
#include "ui/Localize.h"

#include <algorithm>

namespace edgefall {

// Seconds to milliseconds, the unit of the stored moment: 1800 s gives 1,800,000. Without a button
// the defaults stand in, so tickets can still be counted.
double DungeonController::intervalMs() const {
    const float seconds = m_ButtonMaxDamage ? m_ButtonMaxDamage->ticketRegenInterval()
                                            : DungeonTicketButton::DEFAULT_REGEN_INTERVAL;
    return double(seconds) * 1000.0;
}

int DungeonController::maxTickets() const {
    return m_ButtonMaxDamage ? m_ButtonMaxDamage->m_MaxTicketsCount
                             : DungeonTicketButton::DEFAULT_MAX_TICKETS;
}

void DungeonController::Start() {
    // Time spent with the game closed counts; a clock set back is drawn in before anything reads it.
    DungeonData& data = DatabaseManager::Instance().maxDamageDungeonData();
    DungeonTicketButton::ClampStoredRegenTime(data, TimeUtil::CurrentMilliseconds(), intervalMs(),
                                              maxTickets());
    data.ticketsCount(CurrentTickets());
}

// Maximum less those still growing. With 5 tickets and 30 minutes each, a moment 40 minutes ahead
// is 1.33 intervals, rounded up to 2 growing, so 3 are held; a moment already past gives all 5.
int DungeonController::CurrentTickets() const {
    const DungeonData& data = DatabaseManager::Instance().maxDamageDungeonData();
    const double remaining = data.allTicketsRegenTime() - TimeUtil::CurrentMilliseconds();
    return maxTickets() - DungeonTicketButton::GrowingCount(remaining, intervalMs(), maxTickets());
}

void DungeonController::ShowView(bool value) {
    if (value && m_InDungeon) return; // the tab stays shut during a run
    if (m_View) m_View->Show(value);
    if (value) UpdateCellBlocking();
    if (m_MaxDamageDescription) {
        std::string text = Localize("DUHGEON_MAX_DAMAGE_DESC");
        // Shown again with the tab: a notation chosen meanwhile is in it.
        FillFormat(text,
                   IntegerUtil::ConvertExact(DatabaseManager::Instance().maxDamageDungeonData().record()));
        m_MaxDamageDescription->text = std::move(text);
    }
}

void DungeonController::UpdateCellBlocking() {
    auto& db = DatabaseManager::Instance();
    const int level = db.userData().level();
    DungeonData& data = db.maxDamageDungeonData();
    const double regen = DungeonTicketButton::ClampStoredRegenTime(data, TimeUtil::CurrentMilliseconds(),
                                                                   intervalMs(), maxTickets());
    if (m_ButtonMaxDamage) {
        // InitTimer must come before the count is read: it sets the number of growing tickets that
        // GetCurrentTicketsCount subtracts from the maximum.
        m_ButtonMaxDamage->InitTimer(regen);
        const int count = m_ButtonMaxDamage->GetCurrentTicketsCount();
        m_ButtonMaxDamage->SetTicketsCount(count);
        data.ticketsCount(count);
        m_ButtonMaxDamage->Enable(data.ticketsCount() > 0);
    }
    if (m_MaxDamageDungeonBlock) m_MaxDamageDungeonBlock->SetActive(level < MIN_PLAYER_LEVEL);
}

void DungeonController::EnterMaxDamageDungeon() {
    if (m_InDungeon) return;
    auto& db = DatabaseManager::Instance();
    DungeonData& data = db.maxDamageDungeonData();
    const double now = TimeUtil::CurrentMilliseconds();
    DungeonTicketButton::ClampStoredRegenTime(data, now, intervalMs(), maxTickets());
    // The count the clock gives now, not the one stored when the tab was last seen.
    const int held = CurrentTickets();
    // Every reason to refuse is checked before the ticket is spent, so a refused entry costs
    // nothing.
    if (held <= 0 || db.userData().level() < MIN_PLAYER_LEVEL || !m_StageController ||
        !m_MaxDamageDungeonController) {
        Log::Warning("DungeonController::EnterMaxDamageDungeon - no ticket, too low a level or not set up");
        return;
    }
    ShowView(false);
    SetInDungeon(true);

    data.ticketsCount(held - 1);
    if (m_ButtonMaxDamage) {
        m_ButtonMaxDamage->SetTicketsCount(data.ticketsCount());
        m_ButtonMaxDamage->Enable(data.ticketsCount() > 0);
    }
    // The spent ticket joins the end of the queue of those growing.
    const double base = data.allTicketsRegenTime() < now ? now : data.allTicketsRegenTime();
    // With 40 minutes left (2 growing), entry makes it 70, which counts as 3. With none growing
    // the base is now, so the new ticket takes one full interval instead of gaining the time since
    // the old moment passed.
    data.allTicketsRegenTime(base + intervalMs());
    if (m_ButtonMaxDamage) m_ButtonMaxDamage->InitTimer(data.allTicketsRegenTime());

    m_StageController->SaveCurrentStage();
    MaxDamageDungeonController* dungeon = m_MaxDamageDungeonController;
    // The last callback runs after this call has returned, so it checks through the handle that
    // this controller still exists. The dungeon is captured as a plain pointer and has to outlive
    // the run.
    Handle<DungeonController> self = this;
    m_StageController->LoadDungeonWithFade([dungeon] { dungeon->SpawnDungeon(); },
                                           [dungeon] { dungeon->ShowView(true); },
                                           [self, dungeon] {
                                               EventManager::Instance().Broadcast(EventId::DISABLE_ATTACK);
                                               dungeon->Finish();
                                               if (self && self->m_ButtonMaxDamage)
                                                   self->m_ButtonMaxDamage->StopTimer();
                                           });
}

void DungeonController::ExitDungeon() {
    // The result window may stand on the main field too (the debug panel shows it): its buttons
    // close it there, with no fade to go through.
    if (m_MaxDamageDungeonController) m_MaxDamageDungeonController->ShowView(false);
    // A second call during the fade stops here, so the fade is not started twice. m_InDungeon
    // stays set until LateUpdate, which keeps the tab shut meanwhile.
    if (!m_InDungeon || m_ReturnPending) return;
    if (m_StageController) m_StageController->LoadMainFieldWithFade();
    // Only the countdown stops; the stored moment is untouched, and the next UpdateCellBlocking
    // starts counting from it again.
    if (m_ButtonMaxDamage) m_ButtonMaxDamage->StopTimer();
    m_ReturnPending = true;
}

void DungeonController::LateUpdate() {
    if (!m_ReturnPending || (m_StageController && m_StageController->isFading())) return;
    m_ReturnPending = false;
    SetInDungeon(false);
}

void DungeonController::SetInDungeon(bool value) {
    // Set before the callback, so a listener that asks inDungeon() gets the new value.
    m_InDungeon = value;
    if (m_OnInDungeon) m_OnInDungeon(value);
}

} // namespace edgefall
