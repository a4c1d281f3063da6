/*
 * Binds each table's columns to typed accessors, one class per table. A class names its table once
 * as the TableId of its base and again in each macro, and the two must agree, because the macro
 * picks the column number and the base picks the table. The macro must also match the kind of the
 * cell: a mismatch reads as a zero value and refuses writes. References lead to views of other
 * tables, and the Related members go the opposite way by scanning.
 */
#pragma once
// The typed row views of the tables. Big numbers and numbers as text are handed out as
// text; converting them is the caller's (records do it). Sprite and visual-asset columns are
// read-only asset keys ("sword/grade_00").
#include "data/EntityView.h"

namespace edgefall {

// Declared up front because the classes name each other as reference targets in both directions,
// such as E_Sword and E_Armory.
class E_Sword;
class E_User;
class E_Stage;
class E_Enemy;
class E_Forge;
class E_Shop;
class E_Armory;
class E_ExpTable;
class E_EnemySet;
class E_EnemySlots;
class E_Dungeon;
class E_Statistics;

// The icon, prefab and effect columns have no setter. Armory rows are found through their weapon
// column, so nothing is stored here for that link.
class E_Sword final : public EntityView<E_Sword, TableId::Sword> {
  public:
    using EntityView::EntityView;
    EF_TEXT(nameKey, Sword)
    EF_TEXT(descKey, Sword)
    EF_ASSET(icon, Sword)
    EF_ASSET(prefab, Sword)
    EF_TEXT(damage, Sword)
    EF_TEXT(goldPerAttack, Sword)
    EF_ASSET(trailEffect, Sword)
    EF_ASSET(attackEffect, Sword)
    EF_ASSET(criticalEffect, Sword)
    EF_FLOAT(attackDelay, Sword)
    EF_FLOAT(touchAttackDelay, Sword)
    EF_BOOL(isDouble, Sword)
    EF_BOOL(isUnlocked, Sword)
    EF_INT(upgradableUserLevel, Sword)
    EF_TEXT(upgradePrice, Sword)
    EF_RELATED(RelatedArmoryListUsingweaponRelation, E_Armory, Armory, weapon)
};

// swordIdx and the stage columns are plain integers, not references, so a write does not check
// that a matching row exists.
class E_User final : public EntityView<E_User, TableId::User> {
  public:
    using EntityView::EntityView;
    EF_INT(level, User)
    EF_INT(exp, User)
    EF_TEXT(gold, User)
    EF_TEXT(ruby, User)
    EF_INT(swordIdx, User)
    EF_INT(majorStageIdx, User)
    EF_INT(minorStageIdx, User)
    EF_INT(maxMajorStageIdx, User)
    EF_TEXT(remainHealth, User)
    EF_FLOAT(remainHealth2, User)
    EF_DOUBLE(playTime, User)
    EF_DOUBLE(savedAt, User)
    EF_TEXT(kills, User)
    EF_INT(bossesCleared, User)
    EF_INT(bossesFailed, User)
    EF_INT(bestStage, User)
    EF_INT(dungeonRuns, User)
};

// normalEnemy leads to a set of enemies despite its singular name; bossEnemy is one enemy and
// bossEnemies a set.
class E_Stage final : public EntityView<E_Stage, TableId::Stage> {
  public:
    using EntityView::EntityView;
    EF_BOOL(isCleared, Stage)
    EF_INT(minorStage, Stage)
    EF_REF(normalEnemy, Stage, E_EnemySet)
    EF_REF(bossEnemy, Stage, E_Enemy)
    EF_REF(bossEnemies, Stage, E_EnemySet)
    EF_TEXT(normalHealth, Stage)
    EF_TEXT(bossHealth, Stage)
    EF_TEXT(normalRewardGold, Stage)
    EF_TEXT(normalRewardRuby, Stage)
    EF_TEXT(bossRewardGold, Stage)
    EF_TEXT(bossRewardRuby, Stage)
    EF_ASSET(backgroundPrefab, Stage)
};

// gold is an integer here, while the gold columns of E_User and E_Statistics are text. Each
// Related call scans a whole table, so keep the result rather than asking again in a loop.
class E_Enemy final : public EntityView<E_Enemy, TableId::Enemy> {
  public:
    using EntityView::EntityView;
    EF_TEXT(nameKey, Enemy)
    EF_TEXT(descKey, Enemy)
    EF_ASSET(icon, Enemy)
    EF_ASSET(prefab, Enemy)
    EF_INT(gold, Enemy)
    EF_BOOL(isUnlocked, Enemy)
    EF_RELATED(RelatedEnemySetListUsingEnemiesRelation, E_EnemySet, EnemySet, Enemies)
    EF_RELATED(RelatedEnemySlotsListUsingenemyDataRelation, E_EnemySlots, EnemySlots, enemyData)
    EF_RELATED(RelatedStageListUsingbossEnemyRelation, E_Stage, Stage, bossEnemy)
};

class E_Forge final : public EntityView<E_Forge, TableId::Forge> {
  public:
    using EntityView::EntityView;
    EF_INT(spawnAxeLevel, Forge)
    EF_INT(criticalPropLevel, Forge)
    EF_INT(fastAttackLevel, Forge)
    EF_INT(monsterIncLevel, Forge)
    EF_INT(fastFixLevel, Forge)
    EF_INT(spawnAxeDurationLevel, Forge)
    EF_INT(axeDamageLevel, Forge)
    EF_INT(additionalGoldLevel, Forge)
};

class E_Shop final : public EntityView<E_Shop, TableId::Shop> {
  public:
    using EntityView::EntityView;
    EF_DOUBLE(buyPressAttackTime, Shop)
    EF_DOUBLE(buyGoldBoostTime, Shop)
    EF_DOUBLE(buyExpBoostTime, Shop)
    EF_DOUBLE(buyRubyGetTime, Shop)
    EF_DOUBLE(buyResetSkillCooltimeTime, Shop)
};

// The link to the sword is stored on this side only; E_Sword finds it by scanning.
class E_Armory final : public EntityView<E_Armory, TableId::Armory> {
  public:
    using EntityView::EntityView;
    EF_BOOL(isUnlocked, Armory)
    EF_INT(unlockLevel, Armory)
    EF_TEXT(unlockPrice, Armory)
    EF_REF(weapon, Armory, E_Sword)
    EF_INT(level, Armory)
    EF_INT(bonusDamageFactor, Armory)
    EF_INT(bonusAttackSpeedFactor, Armory)
    EF_INT(priceGain, Armory)
};

// level is an ordinary column and need not equal the row's index, so search by its value.
class E_ExpTable final : public EntityView<E_ExpTable, TableId::ExpTable> {
  public:
    using EntityView::EntityView;
    EF_INT(level, ExpTable)
    EF_INT(exp, ExpTable)
    EF_TEXT(goldReward, ExpTable)
    EF_TEXT(rubyReward, ExpTable)
    EF_BOOL(axeReward, ExpTable)
    EF_BOOL(slotReward, ExpTable)
};

// Enemies gives nullopt, not an empty vector, for a set without members.
class E_EnemySet final : public EntityView<E_EnemySet, TableId::EnemySet> {
  public:
    using EntityView::EntityView;
    EF_REFLIST(Enemies, EnemySet, E_Enemy)
    EF_RELATED(RelatedStageListUsingnormalEnemyRelation, E_Stage, Stage, normalEnemy)
    EF_RELATED(RelatedStageListUsingbossEnemiesRelation, E_Stage, Stage, bossEnemies)
};

// enemyData stores the id of an Enemy row, so the enemy's own columns are read from that row and
// not copied here.
class E_EnemySlots final : public EntityView<E_EnemySlots, TableId::EnemySlots> {
  public:
    using EntityView::EntityView;
    EF_BOOL(isEmpty, EnemySlots)
    EF_REF(enemyData, EnemySlots, E_Enemy)
    EF_TEXT(health, EnemySlots)
    EF_TEXT(maxHealth, EnemySlots)
    EF_TEXT(rewardGold, EnemySlots)
    EF_TEXT(rewardRuby, EnemySlots)
    EF_VEC(position, EnemySlots)
};

// The macro pastes tickectsCount into both the accessor and Col::Dungeon, so the spelling has to
// change in both places or in neither.
class E_Dungeon final : public EntityView<E_Dungeon, TableId::Dungeon> {
  public:
    using EntityView::EntityView;
    EF_INT(tickectsCount, Dungeon)
    EF_DOUBLE(allTicketsRegenTime, Dungeon)
    EF_TEXT(record, Dungeon)
};

class E_Statistics final : public EntityView<E_Statistics, TableId::Statistics> {
  public:
    using EntityView::EntityView;
    EF_TEXT(damage, Statistics)
    EF_TEXT(gold, Statistics)
};

} // namespace edgefall
