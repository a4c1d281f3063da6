#pragma once
// The collection book: every sword grade and enemy kind as an icon of two grids, locked until met.
// Selecting an unlocked icon shows its details.
#include "battle/ICollectionBook.h"
#include "engine/Component.h"

#include <memory>
#include <vector>

namespace edgefall {

class View;
class TabBar;
class BookWeaponView;
class BookEnemyView;
class ListViewItemSelected;
class ListViewItemSelectedDescription;
class ListViewItemSelector;
class SwordController;
class EnemyController;

class BookController final : public Component, public ICollectionBook {
  public:
    using Entry = std::shared_ptr<ListViewItemSelectedDescription>;

    // ---- Set up by the scene builder (each may be left empty). ----
    View* m_View = nullptr; // the book screen
    BookWeaponView* m_WeaponView = nullptr;
    BookEnemyView* m_EnemyView = nullptr;
    TabBar* m_TabBar = nullptr; // weapons first, enemies second
    ListViewItemSelected* m_WeaponListView = nullptr;
    ListViewItemSelected* m_MosterListView = nullptr;
    // The grids' selectors; found beside their grids when left empty.
    ListViewItemSelector* m_WeaponSelector = nullptr;
    ListViewItemSelector* m_MonsterSelector = nullptr;
    SwordController* m_SwordController = nullptr;
    EnemyController* m_EnemyController = nullptr;

    // Before its first frame: tab names (the tabs switch between the grids with their details),
    // both grids and their selection.
    void Start() override;

    void ShowBookView(bool value);
    void UnlockWeapon(int idx) override;
    void UnlockMonster(int idx) override;

    void OnSelectWeapon(int idx);
    void OnDeselectWeapon(int idx);
    void OnSelectMonster(int idx);
    void OnDeselectMonster(int idx);
    void SelectCurrentWeapon();
    void SelectCurrentMonster();

    // The entries in table order (built on first use: the battle may unlock before Start).
    const std::vector<Entry>& weaponEntries();
    const std::vector<Entry>& monsterEntries();

  private:
    void EnsureBuilt();
    void ShowTab(int index);
    static void SelectAt(ListViewItemSelected* grid, ListViewItemSelector* selector, int position);
    static ListViewItemSelectedDescription* FindEntry(std::vector<Entry>& list, int idx);

    bool m_Built = false;
    bool m_Bound = false;
    std::vector<Entry> m_WeaponEntries;
    std::vector<Entry> m_MonsterEntries;
};

} // namespace edgefall
