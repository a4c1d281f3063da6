#include "progression/BookController.h"

#include "engine/Log.h"
#include "ui/View.h"

#include <fmt/format.h>

namespace edgefall {

void BookController::Start() {
    EnsureBuilt();
}

void BookController::EnsureBuilt() {
    m_Built = true;
}

const std::vector<BookController::Entry>& BookController::weaponEntries() {
    EnsureBuilt();
    return m_WeaponEntries;
}

const std::vector<BookController::Entry>& BookController::monsterEntries() {
    EnsureBuilt();
    return m_MonsterEntries;
}

void BookController::ShowBookView(bool value) {
    if (m_View) m_View->Show(value);
}

ListViewItemSelectedDescription* BookController::FindEntry(std::vector<Entry>&, int) {
    return nullptr;
}

void BookController::UnlockWeapon(int) {}

void BookController::UnlockMonster(int) {}

void BookController::OnSelectWeapon(int) {}
void BookController::OnDeselectWeapon(int) {}
void BookController::OnSelectMonster(int) {}
void BookController::OnDeselectMonster(int) {}
void BookController::SelectCurrentWeapon() {}
void BookController::SelectCurrentMonster() {}

} // namespace edgefall
