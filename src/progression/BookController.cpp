#include "progression/BookController.h"

#include "data/DatabaseManager.h"
#include "engine/Log.h"
#include "ui/View.h"

#include <fmt/format.h>

namespace edgefall {

void BookController::Start() {
    EnsureBuilt();
}

void BookController::EnsureBuilt() {
    if (m_Built) return;
    m_Built = true;
    auto& db = DatabaseManager::Instance();
    m_WeaponEntries.clear();
    for (const SwordData& s : db.EntitiesToSwordDataList())
        m_WeaponEntries.push_back({s.info.index, s.info.icon, !s.isUnlocked()});
    m_MonsterEntries.clear();
    for (const EnemyData& e : db.EntitiesToEnemyDataList())
        m_MonsterEntries.push_back({e.info.index, e.info.icon, !e.isUnlocked()});
}

const std::vector<BookEntry>& BookController::weaponEntries() {
    EnsureBuilt();
    return m_WeaponEntries;
}

const std::vector<BookEntry>& BookController::monsterEntries() {
    EnsureBuilt();
    return m_MonsterEntries;
}

void BookController::ShowBookView(bool value) {
    if (m_View) m_View->Show(value);
}

BookEntry* BookController::FindEntry(std::vector<BookEntry>& list, int idx) {
    for (BookEntry& e : list)
        if (e.Index == idx) return &e;
    return nullptr;
}

void BookController::UnlockWeapon(int idx) {
    EnsureBuilt();
    if (BookEntry* e = FindEntry(m_WeaponEntries, idx))
        e->locked = false;
    else
        Log::Error(fmt::format("BookController::UnlockWeapon - Invalid index is used ({})", idx));
}

void BookController::UnlockMonster(int idx) {
    EnsureBuilt();
    if (BookEntry* e = FindEntry(m_MonsterEntries, idx))
        e->locked = false;
    else
        Log::Error(fmt::format("BookController::UnlockMonster - Invalid index is used ({})", idx));
}

} // namespace edgefall
