/*
 * Builds one list of entries per database table and hands it to that table's grid, whose selector
 * reports picks back here so that the matching detail panel is filled. The entries are shared with
 * the grids, so an unlock changes the very object a grid holds. Two kinds of number pass through
 * the code: a position in a grid, used for selecting, and the index stored in an entry, used for
 * database lookups and unlocking. Public calls may come before Start, so those that need the
 * entries build them first.
 */
#include "progression/BookController.h"

#include "battle/EnemyController.h"
#include "battle/SwordController.h"
#include "data/DatabaseManager.h"
#include "engine/GameObject.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/TabBar.h"
#include "progression/BookEnemyView.h"
#include "progression/BookWeaponView.h"
#include "ui/ListViewItemSelected.h"
#include "ui/ListViewItemSelectedDescription.h"
#include "ui/ListViewItemSelector.h"
#include "ui/Localize.h"
#include "ui/View.h"

#include <algorithm>
#include <string>

namespace edgefall {

namespace {
// The flag is turned round here: a record that has been met gives an entry that is not locked.
BookController::Entry MakeEntry(int index, const std::string& icon, bool met) {
    auto entry = std::make_shared<ListViewItemSelectedDescription>();
    entry->m_Index = index;
    entry->m_Icon = icon;
    entry->m_Locked = !met;
    return entry;
}

void SetShown(GameObject* go, bool value) {
    if (go) go->SetActive(value);
}
} // namespace

void BookController::Start() {
    EnsureBuilt();
    // A second Start would add the selection listeners again, and each pick would then be handled
    // twice.
    if (m_Bound) return;
    m_Bound = true;

    // The callbacks below are kept by other objects, so they hold a handle and do nothing once it
    // no longer yields the controller.
    Handle<BookController> self = this;
    // The selector is taken by reference: one found beside its grid is stored in the member, where
    // ShowTab and SelectAt look for it later.
    auto bind = [&](ListViewItemSelected* grid, ListViewItemSelector*& selector, std::vector<Entry>& entries,
                    void (BookController::*onSelect)(int), void (BookController::*onDeselect)(int)) {
        if (!grid) return;
        grid->Init();
        grid->SetItems(entries);
        if (!selector) selector = grid->gameObject().GetComponent<ListViewItemSelector>();
        if (!selector) return;
        selector->m_OnSelect.AddListener([self, onSelect](int idx) {
            if (BookController* book = self.get()) (book->*onSelect)(idx);
        });
        selector->m_OnDeselect.AddListener([self, onDeselect](int idx) {
            if (BookController* book = self.get()) (book->*onDeselect)(idx);
        });
    };
    bind(m_WeaponListView, m_WeaponSelector, m_WeaponEntries, &BookController::OnSelectWeapon,
         &BookController::OnDeselectWeapon);
    bind(m_MosterListView, m_MonsterSelector, m_MonsterEntries, &BookController::OnSelectMonster,
         &BookController::OnDeselectMonster);

    if (m_TabBar) {
        m_TabBar->SetTabName(0, Localize("BOOK_TOGGLE_WEAPON"));
        m_TabBar->SetTabName(1, Localize("BOOK_TOGGLE_MONSTER"));
        m_TabBar->onChanged = [self](int index) {
            if (BookController* book = self.get()) book->ShowTab(index);
        };
        m_TabBar->Select(0, false);
        // Called directly, so the first page is set up whether or not the Select above reports
        // through onChanged.
        ShowTab(0);
    }
}

void BookController::EnsureBuilt() {
    // Building happens once. Later calls must keep these entry objects, because the grids share
    // them and unlocks are written into them.
    if (m_Built) return;
    m_Built = true;
    auto& db = DatabaseManager::Instance();
    m_WeaponEntries.clear();
    for (const SwordData& s : db.EntitiesToSwordDataList())
        m_WeaponEntries.push_back(MakeEntry(s.info.index, s.info.icon, s.isUnlocked()));
    m_MonsterEntries.clear();
    for (const EnemyData& e : db.EntitiesToEnemyDataList())
        m_MonsterEntries.push_back(MakeEntry(e.info.index, e.info.icon, e.isUnlocked()));
}

const std::vector<BookController::Entry>& BookController::weaponEntries() {
    EnsureBuilt();
    return m_WeaponEntries;
}

const std::vector<BookController::Entry>& BookController::monsterEntries() {
    EnsureBuilt();
    return m_MonsterEntries;
}

void BookController::ShowTab(int index) {
    // A tab shows its grid with its details; -1 (never from this bar) would hide both.
    SetShown(m_WeaponListView ? &m_WeaponListView->gameObject() : nullptr, index == 0);
    SetShown(m_WeaponView ? &m_WeaponView->gameObject() : nullptr, index == 0);
    SetShown(m_MosterListView ? &m_MosterListView->gameObject() : nullptr, index == 1);
    SetShown(m_EnemyView ? &m_EnemyView->gameObject() : nullptr, index == 1);
    // A grid first shown now could not take the selection made while it was hidden.
    if (index == 0 && m_WeaponSelector && m_WeaponSelector->m_SelectedItemIdx < 0) SelectCurrentWeapon();
    if (index == 1 && m_MonsterSelector && m_MonsterSelector->m_SelectedItemIdx < 0) SelectCurrentMonster();
}

// The screen is shown before anything is selected, since a hidden grid may not take a selection.
// Hiding leaves both selections as they are.
void BookController::ShowBookView(bool value) {
    if (m_View) m_View->Show(value);
    if (!value) return;
    SelectCurrentWeapon();
    SelectCurrentMonster();
}

// Takes a grid position, not an entry's index. With 10 items, 0 to 9 are accepted, while -1 and 10
// are ignored. The negative test must come before the cast to size_t, which would turn -1 into a
// huge number.
void BookController::SelectAt(ListViewItemSelected* grid, ListViewItemSelector* selector, int position) {
    if (!grid || position < 0 || size_t(position) >= grid->items().size()) return;
    if (ListView* list = grid->listView()) list->ScrollToIndex(size_t(position));
    if (selector)
        selector->Select(position);
    else
        grid->Select(position);
}

void BookController::SelectCurrentWeapon() {
    EnsureBuilt();
    // The sword's grade serves directly as a grid position, which relies on the table listing the
    // grades in order from 0.
    if (m_SwordController) SelectAt(m_WeaponListView, m_WeaponSelector, m_SwordController->currSwordIdx());
}

void BookController::SelectCurrentMonster() {
    EnsureBuilt();
    if (m_EnemyController) SelectAt(m_MosterListView, m_MonsterSelector, m_EnemyController->currEnemyIndex());
}

// The position picked in the grid is first turned into the entry's own index, and the record is
// looked up by that.
void BookController::OnSelectWeapon(int idx) {
    if (idx < 0 || size_t(idx) >= m_WeaponEntries.size()) return;
    const SwordData sword =
        DatabaseManager::Instance().FindSwordDataAt(m_WeaponEntries[size_t(idx)]->index());
    if (m_WeaponView) m_WeaponView->ShowInfo(sword.info);
}

void BookController::OnSelectMonster(int idx) {
    if (idx < 0 || size_t(idx) >= m_MonsterEntries.size()) return;
    const EnemyData enemy =
        DatabaseManager::Instance().FindEnemyDataAt(m_MonsterEntries[size_t(idx)]->index());
    if (m_EnemyView) m_EnemyView->ShowInfo(enemy.info);
}

// Deselecting clears nothing, so the panel keeps the last details shown until another pick
// replaces them.
void BookController::OnDeselectWeapon(int) {}
void BookController::OnDeselectMonster(int) {}

// Searches by the entry's index, not its position, and gives null when none matches. The pointer
// is borrowed; the list keeps ownership.
ListViewItemSelectedDescription* BookController::FindEntry(std::vector<Entry>& list, int idx) {
    for (Entry& e : list)
        if (e && e->index() == idx) return e.get();
    return nullptr;
}

// Changes only the entry held in memory. The battle may call this before Start, in which case the
// grid later receives the entry already unlocked.
void BookController::UnlockWeapon(int idx) {
    EnsureBuilt();
    if (ListViewItemSelectedDescription* e = FindEntry(m_WeaponEntries, idx))
        e->locked(false); // the grid binds the cell showing it again
    else
        Log::Error("BookController::UnlockWeapon - Invalid index is used (" + std::to_string(idx) + ")");
}

void BookController::UnlockMonster(int idx) {
    EnsureBuilt();
    if (ListViewItemSelectedDescription* e = FindEntry(m_MonsterEntries, idx))
        e->locked(false);
    else
        Log::Error("BookController::UnlockMonster - Invalid index is used (" + std::to_string(idx) + ")");
}

} // namespace edgefall
