/*
 * Names the keys under which EventManager files its listeners and finds them again at a broadcast.
 * Each constant is a view of a string literal, so it stays valid for the whole run and allocates
 * nothing. An id tells the compiler nothing about its parameter: sender and listeners must agree
 * on the EventParam kind, since an accessor for another kind gives nullptr or nullopt.
 */
#pragma once
// Every event id of the game. Listeners compare ids by text; these constants keep the spelling in
// one place.
#include <string_view>

namespace edgefall::EventId {

// Each text must be unique: two constants with the same text would share one listener list, and a
// broadcast of either would reach the listeners of both.
constexpr std::string_view ADD_DAMAGE = "ADD_DAMAGE";
constexpr std::string_view ADD_EXP = "ADD_EXP";
constexpr std::string_view ADD_GOLD = "ADD_GOLD";
// Ids match on the whole text, not on a prefix: a listener of ADD_GOLD does not hear
// ADD_GOLD_WITH_FEEDBACK.
constexpr std::string_view ADD_GOLD_WITH_FEEDBACK = "ADD_GOLD_WITH_FEEDBACK";
constexpr std::string_view ADD_GOLD_WITH_SPREAD = "ADD_GOLD_WITH_SPREAD";
constexpr std::string_view ADD_RUBY = "ADD_RUBY";
constexpr std::string_view ADD_RUBY_WITH_SPREAD = "ADD_RUBY_WITH_SPREAD";
constexpr std::string_view CLEAR_BOSS = "CLEAR_BOSS";
constexpr std::string_view COUNTER_UP_ADD_GOLD = "COUNTER_UP_ADD_GOLD";
constexpr std::string_view COUNTER_UP_ADD_RUBY = "COUNTER_UP_ADD_RUBY";
constexpr std::string_view COUNTER_UP_FINISH = "COUNTER_UP_FINISH";
constexpr std::string_view DISABLE_ATTACK = "DISABLE_ATTACK";
constexpr std::string_view DISABLE_DROP_FEVER_ITEM = "DISABLE_DROP_FEVER_ITEM";
constexpr std::string_view DROP_ITEM_FEVER = "DROP_ITEM_FEVER";
constexpr std::string_view DROP_ITEM_MULTIPLE = "DROP_ITEM_MULTIPLE";
constexpr std::string_view DROP_ITEM_REWARD = "DROP_ITEM_REWARD";
constexpr std::string_view DROP_ITEM_SINGLE = "DROP_ITEM_SINGLE";
constexpr std::string_view ENABLE_ATTACK = "ENABLE_ATTACK";
constexpr std::string_view ENABLE_DROP_FEVER_ITEM = "ENABLE_DROP_FEVER_ITEM";
constexpr std::string_view END_FEVER_MODE = "END_FEVER_MODE";
constexpr std::string_view ENEMY_BOSS_DEAD = "ENEMY_BOSS_DEAD";
constexpr std::string_view ENEMY_NORMAL_DEAD = "ENEMY_NORMAL_DEAD";
constexpr std::string_view ENEMY_POST_DYING_BOSS = "ENEMY_POST_DYING_BOSS";
constexpr std::string_view ENEMY_POST_DYING_NORMAL = "ENEMY_POST_DYING_NORMAL";
constexpr std::string_view FEEL_FEVER_GAUGE = "FEEL_FEVER_GAUGE";
// The number notation changed (core/NumberNotation.h): every text that shows an amount writes it again.
constexpr std::string_view NOTATION_CHANGED = "NOTATION_CHANGED";
constexpr std::string_view REMOVE_ALL_ITEMS = "REMOVE_ALL_ITEMS";
constexpr std::string_view SET_GOLD = "SET_GOLD";
constexpr std::string_view SET_RUBY = "SET_RUBY";
constexpr std::string_view START_FEVER_MODE = "START_FEVER_MODE";
constexpr std::string_view UPDATE_ARMORY_NOTI = "UPDATE_ARMORY_NOTI";
constexpr std::string_view UPDATE_FORGE_NOTI = "UPDATE_FORGE_NOTI";
constexpr std::string_view USE_GOLD = "USE_GOLD";
constexpr std::string_view USE_RUBY = "USE_RUBY";

} // namespace edgefall::EventId
