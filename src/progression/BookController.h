#pragma once
// The collection book: every sword grade and enemy kind, locked until met. For now the entries
// and their unlocking; the book screen's lists arrive with the screen.
#include "battle/ICollectionBook.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace edgefall {

class View;

struct BookEntry {
    int Index = 0; // row index of the sword or enemy in its table
    std::string icon;
    bool locked = true;
};

class BookController final : public Component, public ICollectionBook {
  public:
    View* m_View = nullptr; // the book screen; set by the builder

    void Start() override; // before its first frame: builds both entry lists

    void ShowBookView(bool value);
    void UnlockWeapon(int idx) override;
    void UnlockMonster(int idx) override;

    const std::vector<BookEntry>& weaponEntries();
    const std::vector<BookEntry>& monsterEntries();

  private:
    void EnsureBuilt(); // the battle may unlock before this component's Start
    static BookEntry* FindEntry(std::vector<BookEntry>& list, int idx);

    bool m_Built = false;
    std::vector<BookEntry> m_WeaponEntries;
    std::vector<BookEntry> m_MonsterEntries;
};

} // namespace edgefall
