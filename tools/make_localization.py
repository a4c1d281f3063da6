#!/usr/bin/env python3
"""Writes content/Localization/localization_en.json and localization_kr.json.

    python3 tools/make_localization.py

Both files come from one list of (key, English, Korean), so they always hold the same keys.
Sword and enemy names and descriptions are taken from tools/make_content.py, which owns the
nameKey/descKey columns. Placeholders are composite-format ("{0}", "{1}"); a key that takes
arguments must carry the same placeholders in both languages, which is checked here.
Standard library only; the JSON is committed.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "Localization")

TEXTS = [
    # Splash and main screen
    ("UI_LOADING", "Loading...", "불러오는 중..."),
    ("UI_LOADING_MESSAGE", "Ready! Into the battlefield.", "준비 완료! 전장으로 갑니다."),
    ("UI_GOLD", "Gold", "골드"),
    ("UI_RUBY", "Ruby", "루비"),
    ("UI_LEVEL", "Lv.{0}", "Lv.{0}"),
    ("UI_EXP", "EXP", "경험치"),
    ("UI_STAGE_TITLE", "Stage {0}-{1}", "스테이지 {0}-{1}"),
    ("UI_BOSS_STAGE", "BOSS", "보스"),
    ("UI_BOSS_TIME_LEFT", "Defeat the boss in time!", "제한 시간 안에 보스를 쓰러뜨리세요!"),
    ("UI_CHAOS_STAGE", "CHAOS", "카오스"),
    ("UI_GIVE_UP", "Give Up", "포기"),
    ("UI_FEVER", "FEVER!", "피버!"),
    ("UI_FEVER_GAUGE", "Fever", "피버"),
    ("UI_MISS", "Miss", "빗나감"),
    ("UI_CLOSE", "Close", "닫기"),
    ("UI_CONFIRM", "OK", "확인"),
    ("UI_CANCEL", "Cancel", "취소"),
    ("UI_FREE", "Free", "무료"),
    ("UI_MAX", "MAX", "최대"),
    ("UI_LOCKED", "Locked", "잠김"),
    ("UI_LEADERBOARD", "Ranking", "랭킹"),
    ("UI_LOGIN", "Sign In", "로그인"),
    ("UI_LOGOUT", "Sign Out", "로그아웃"),
    ("UI_SETTINGS", "Settings", "설정"),
    ("UI_GOLD_BOOST", "Gold x3", "골드 x3"),
    ("UI_EXP_BOOST", "EXP x3", "경험치 x3"),
    ("UI_PRESS_ATTACK", "Hold Attack", "꾹 눌러 공격"),

    # Tabs of the bottom bar
    ("UI_TAB_FORGE", "Forge", "대장간"),
    ("UI_TAB_ARMORY", "Armory", "무기고"),
    ("UI_TAB_SHOP", "Shop", "상점"),
    ("UI_TAB_DUNGEON", "Dungeon", "던전"),
    ("UI_TAB_BOOK", "Book", "도감"),

    ("UI_TAB_SETTINGS", "Settings", "설정"),

    # The buy button of every selling row: priced, free, finished
    ("BUY_CAPTION", "Buy", "구매"),
    ("BUY_FREE", "Free", "무료"),
    ("BUY_FREE_TAKE", "Take it", "받기"),
    ("BUY_PURCHASED", "MAX", "최대"),

    # Skill buttons (the four skills are always on)
    ("SKILL_FAST_ATTACK", "Fast Attack", "빠른 공격"),
    ("SKILL_MONSTER_INC", "More Monsters", "몬스터 증가"),
    ("SKILL_FAST_FIX", "Speed Fix", "빠른 수리"),
    ("SKILL_SPAWN_AXE", "Spawn Axe", "도끼 소환"),
    ("SKILL_ALWAYS_ON", "Always on", "항상 발동"),

    # Toasts
    ("TOAST_NOT_ENOUGH_GOLD", "Not enough gold.", "골드가 부족합니다."),
    ("TOAST_NOT_ENOUGH_RUBY", "Not enough rubies.", "루비가 부족합니다."),
    ("TOAST_SAVE_UNREADABLE", "Your save file cannot be read: this session will not be saved.",
     "저장 파일을 읽을 수 없어 이번 플레이는 저장되지 않습니다."),
    ("TOAST_CLEAR_ALL_STAGE", "You cleared every stage! Chaos awaits.",
     "모든 스테이지를 클리어했습니다! 이제 카오스가 기다립니다."),
    ("TOAST_UPDATE_NEW_STAGE", "New stages have arrived!", "새로운 스테이지가 추가되었습니다!"),
    ("TOAST_LOGIN_SUCCESS", "Signed in.", "로그인되었습니다."),
    ("TOAST_LOGIN_FAILED", "Sign-in failed. Please try again.", "로그인에 실패했습니다. 다시 시도해 주세요."),
    ("TOAST_LOGOUT", "Signed out.", "로그아웃되었습니다."),
    ("TOAST_LEADERBOARD_LOGIN", "Sign in to see the ranking.", "랭킹을 보려면 로그인하세요."),
    ("TOAST_LEADERBOARD_STAGE5", "Set a record in the Max Damage dungeon first.",
     "먼저 최대 피해 던전에서 기록을 세워 보세요."),
    ("TOAST_BOSS_FAILED", "Time's up! The boss got away.", "시간 초과! 보스가 달아났습니다."),
    ("TOAST_BOSS_GIVE_UP", "You gave up the boss fight.", "보스전을 포기했습니다."),

    # Level-up window
    ("LEVELUP_TITLE", "Level Up!", "레벨 업!"),
    ("LEVELUP_REWARDS", "Rewards", "보상"),
    ("LEVELUP_CONFIRM", "Take", "받기"),
    # The doubled choice is free: nothing to watch first.
    ("LEVELUP_CONFIRM_ADS", "Take x2", "2배로 받기"),
    ("LEVELUP_NO_REWARD", "No reward at this level.", "이번 레벨에는 보상이 없습니다."),
    ("REWARD_GOLD_BOX", "{0} Gold", "골드 {0}"),
    ("REWARD_RUBY_BOX", "{0} Rubies", "루비 {0}"),
    ("REWARD_UNLOCK_WEAPON", "A new sword grade can be promoted", "새로운 등급으로 무기 승급 가능"),
    ("REWARD_WEAPON_SLOT", "A new weapon slot can be opened", "새로운 무기 슬롯 개방 가능"),

    # Forge: "<row>_TITLE", "<row>_DESC" ({0} now, {1} next), "<row>_DESC_MAX_LEVEL" ({0} now)
    ("FORGE_TITLE", "Forge", "대장간"),
    ("FORGE_CRITICAL_UPGRADE_TITLE", "Critical Chance", "치명타 확률"),
    ("FORGE_CRITICAL_UPGRADE_DESC", "Critical chance {0}% → {1}%", "치명타 확률 {0}% → {1}%"),
    ("FORGE_CRITICAL_UPGRADE_DESC_MAX_LEVEL", "Critical chance {0}% (max)", "치명타 확률 {0}% (최대)"),
    ("FORGE_UPGRADE_DAMAGE_AXE_TITLE", "Touch Damage", "터치 공격력"),
    ("FORGE_UPGRADE_DAMAGE_AXE_DESC", "Touch damage {0} → {1}", "터치 공격력 {0} → {1}"),
    ("FORGE_UPGRADE_DAMAGE_AXE_DESC_MAX_LEVEL", "Touch damage {0} (max)", "터치 공격력 {0} (최대)"),
    ("FORGE_UPGRADE_ADDITIONAL_GOLD_TITLE", "Extra Gold", "추가 골드"),
    ("FORGE_UPGRADE_ADDITIONAL_GOLD_DESC", "Extra gold per hit {0}% → {1}%", "타격당 추가 골드 {0}% → {1}%"),
    ("FORGE_UPGRADE_ADDITIONAL_GOLD_DESC_MAX_LEVEL", "Extra gold per hit {0}% (max)",
     "타격당 추가 골드 {0}% (최대)"),
    ("FORGE_UPGRADE_SPAWN_AXE_TITLE", "Axe Grade", "도끼 등급"),
    ("FORGE_UPGRADE_SPAWN_AXE_DESC", "Forge the summoned axes into the next sword grade.",
     "소환 도끼를 다음 등급의 검으로 벼려냅니다."),
    ("FORGE_UPGRADE_SPAWN_AXE_DESC_MAX_LEVEL", "The axes have reached the highest grade.",
     "도끼가 최고 등급에 도달했습니다."),
    ("FORGE_FAST_ATTACK_TIME_TITLE", "Fast Attack Time", "빠른 공격 시간"),
    ("FORGE_FAST_ATTACK_TIME_DESC", "Fast attack lasts {0}s → {1}s", "빠른 공격 지속 {0}초 → {1}초"),
    ("FORGE_FAST_ATTACK_TIME_DESC_MAX_LEVEL", "Fast attack lasts {0}s (max)", "빠른 공격 지속 {0}초 (최대)"),
    ("FORGE_MONSTER_INC_TITLE", "More Monsters Time", "몬스터 증가 시간"),
    ("FORGE_MONSTER_INC_DESC", "More monsters for {0}s → {1}s", "몬스터 증가 지속 {0}초 → {1}초"),
    ("FORGE_MONSTER_INC_DESC_MAX_LEVEL", "More monsters for {0}s (max)", "몬스터 증가 지속 {0}초 (최대)"),
    ("FORGE_FAST_FIX_TITLE", "Speed Fix Time", "빠른 수리 시간"),
    ("FORGE_FAST_FIX_DESC", "Speed fix lasts {0}s → {1}s", "빠른 수리 지속 {0}초 → {1}초"),
    ("FORGE_FAST_FIX_DESC_MAX_LEVEL", "Speed fix lasts {0}s (max)", "빠른 수리 지속 {0}초 (최대)"),
    ("FORGE_SPAWN_AXE_TITLE", "Spawn Axe Time", "도끼 소환 시간"),
    ("FORGE_SPAWN_AXE_DESC", "Axes stay for {0}s → {1}s", "도끼 소환 지속 {0}초 → {1}초"),
    ("FORGE_SPAWN_AXE_DESC_MAX_LEVEL", "Axes stay for {0}s (max)", "도끼 소환 지속 {0}초 (최대)"),

    # Armory (a slot's title and description are its sword's name and description keys)
    ("ARMORY_TITLE", "Armory", "무기고"),
    ("ARMORY_SLOT_TITLE", "Weapon Slot {0}", "무기 슬롯 {0}"),
    ("ARMORY_SLOT_LOCKED", "Locked Slot", "잠긴 슬롯"),
    ("ARMORY_UNLOCK", "Open", "개방"),
    ("ARMORY_LEVEL_UP", "Level Up", "레벨 업"),
    ("ARMORY_UPGRADE", "Promote", "승급"),
    ("ARMORY_MAX_GRADE", "Highest Grade", "최고 등급"),
    ("ARMORY_DAMAGE", "Damage", "공격력"),
    ("ARMORY_ATTACK_DELAY", "Attack Delay", "공격 간격"),
    ("ARMORY_WEAPON_LEVEL_BLOCK", "Promote at player Lv.{0}", "플레이어 Lv.{0}부터 승급"),
    ("ARMORY_SLOT_LEVEL_BLOCK", "Opens at player Lv.{0}", "플레이어 Lv.{0}에 개방"),

    # Shop: "SHOP_<row>_TITLE", "SHOP_<row>_DESC"
    ("SHOP_TITLE", "Shop", "상점"),
    ("SHOP_WAIT", "Wait", "대기"),
    ("SHOP_BUY_PRESS_ATTACK_TITLE", "Hold Attack", "꾹 눌러 공격"),
    ("SHOP_BUY_PRESS_ATTACK_DESC", "Hold your finger on the field to keep attacking for 30 minutes.",
     "30분 동안 전장을 누르고 있으면 계속 공격합니다."),
    ("SHOP_BUY_GOLD_BOOST_TITLE", "Gold Boost", "골드 부스트"),
    ("SHOP_BUY_GOLD_BOOST_DESC", "Earn triple gold for 5 minutes.", "5분 동안 골드를 3배로 얻습니다."),
    ("SHOP_BUY_EXP_BOOST_TITLE", "EXP Boost", "경험치 부스트"),
    ("SHOP_BUY_EXP_BOOST_DESC", "Earn triple experience for 5 minutes.", "5분 동안 경험치를 3배로 얻습니다."),
    ("SHOP_BUY_GEM_UP_TITLE", "Free Rubies", "무료 루비"),
    ("SHOP_BUY_GEM_UP_DESC", "Take 30 rubies. Comes back every 3 minutes.", "루비 30개를 받습니다. 3분마다 다시 받을 수 있습니다."),
    ("SHOP_BUY_RESET_SKILL_DELAY_TITLE", "Ticket Refill", "입장권 충전"),
    ("SHOP_BUY_RESET_SKILL_DELAY_DESC", "Refill your dungeon tickets to 5.", "던전 입장권을 5장으로 채웁니다."),
    ("SHOP_BUY_REBIRTH_TITLE", "Rebirth", "환생"),
    ("SHOP_BUY_REBIRTH_DESC", "Go back to stage {0} and fight your way up again.",
     "스테이지 {0}(으)로 돌아가 다시 올라갑니다."),
    ("SHOP_BUY_GOLD1_TITLE", "Pouch of Gold", "골드 주머니"),
    ("SHOP_BUY_GOLD1_DESC", "790,000,000 gold.", "골드 790,000,000."),
    ("SHOP_BUY_GOLD2_TITLE", "Chest of Gold", "골드 상자"),
    ("SHOP_BUY_GOLD2_DESC", "990,000,000,000,000 gold.", "골드 990,000,000,000,000."),

    # Dungeon tab and the max-damage dungeon
    ("DUNGEON_TITLE", "Dungeons", "던전"),
    ("DUNGEON_MAX_DAMAGE_TITLE", "Max Damage", "최대 피해"),
    ("DUHGEON_MAX_DAMAGE_DESC", "Deal as much damage as you can in 30 seconds.\nBest: {0}",
     "30초 동안 최대한 많은 피해를 입히세요.\n최고 기록: {0}"),
    ("DUNGEON_BOSS_RAID_TITLE", "Boss Raid", "보스 레이드"),
    ("DUNGEON_BOSS_RAID_DESC", "Coming soon.", "준비 중입니다."),
    ("DUNGEON_AXE_BATTLE_TITLE", "Axe Battle", "도끼 전투"),
    ("DUNGEON_AXE_BATTLE_DESC", "Coming soon.", "준비 중입니다."),
    ("DUNGEON_ENTER", "Enter", "입장"),
    ("DUNGEON_LEVEL_BLOCK", "Opens at player Lv.{0}", "플레이어 Lv.{0}에 개방"),
    ("DUNGEON_TICKETS", "Tickets", "입장권"),
    ("DUNGEON_TICKET_REGEN_MIN", "Next in {0} min", "{0}분 후 충전"),
    ("DUNGEON_TICKET_REGEN_SEC", "Next in {0} s", "{0}초 후 충전"),
    ("DUNGEON_GIVE_UP", "Leave", "나가기"),
    ("DUNGEON_ACCUM_DAMAGE", "Total Damage", "누적 피해"),
    ("DUNGEON_PREV_RECORD", "Best", "최고 기록"),
    ("DUNGEON_RESULT_TITLE", "Result", "결과"),
    ("DUNGEON_RESULT_CURRENT", "This Run", "이번 기록"),
    ("DUNGEON_RESULT_PREV", "Previous Best", "이전 최고 기록"),
    ("DUNGEON_NEW_RECORD", "New Record!", "신기록!"),
    ("DUNGEON_CONFIRM", "Claim", "받기"),
    ("DUNGEON_CONFIRM_ADS", "Claim x2", "2배 받기"),

    # Collection book and unlock notice
    ("BOOK_TITLE", "Collection", "도감"),
    ("BOOK_TOGGLE_WEAPON", "Swords", "검"),
    ("BOOK_TOGGLE_MONSTER", "Monsters", "몬스터"),
    ("BOOK_DAMAGE_PER_SEC", "Damage/s", "초당 피해"),
    ("BOOK_GOLD_PER_SEC", "Gold/s", "초당 골드"),
    ("BOOK_LOCKED_NAME", "???", "???"),
    ("BOOK_LOCKED_DESC", "Not met yet.", "아직 만나지 못했습니다."),
    ("UNLOCK_TITLE_SWORD", "New Sword!", "새로운 검 획득!"),
    ("UNLOCK_TITLE_MONSTER", "New Monster!", "새로운 몬스터 발견!"),

    # Settings screen
    ("SETTINGS_TITLE", "Settings", "설정"),
    ("SETTINGS_BGM", "Music", "배경음악"),
    ("SETTINGS_SFX", "Sound Effects", "효과음"),
    ("SETTINGS_VIBRATION", "Vibration", "진동"),
    ("SETTINGS_LOW_QUALITY", "Low Graphics", "저사양 모드"),
    ("SETTINGS_LANGUAGE", "Language", "언어"),
    ("SETTINGS_LANGUAGE_ENGLISH", "English", "English"),
    ("SETTINGS_LANGUAGE_KOREAN", "한국어", "한국어"),
    ("SETTINGS_LANGUAGE_NOTICE", "The new language applies at the next launch.",
     "변경한 언어는 다음 실행부터 적용됩니다."),
    ("SETTINGS_ON", "On", "켬"),
    ("SETTINGS_OFF", "Off", "끔"),
    ("SETTINGS_ACCOUNT", "Account", "계정"),
    ("SETTINGS_TUTORIAL", "How to Play", "게임 방법"),
    ("SETTINGS_TERMS", "Terms of Service", "서비스 이용약관"),
    ("SETTINGS_PRIVACY", "Privacy Policy", "개인정보 처리방침"),
    ("SETTINGS_VERSION", "Version {0}", "버전 {0}"),

    # Tutorial pages
    ("TUTORIAL_TITLE", "How to Play", "게임 방법"),
    ("TUTORIAL_PREV", "Back", "이전"),
    ("TUTORIAL_NEXT", "Next", "다음"),
    ("TUTORIAL_CLOSE", "Start!", "시작!"),
    ("TUTORIAL_PAGE_1", "Your swords fight on their own. Tap the field to strike with your touch sword and repair worn blades.",
     "검들은 스스로 싸웁니다. 전장을 터치하면 터치 검으로 공격하고 닳은 검을 수리합니다."),
    ("TUTORIAL_PAGE_2", "Every tap fills the fever gauge. When it is full, every hit becomes critical for a while.",
     "터치할 때마다 피버 게이지가 찹니다. 가득 차면 잠시 동안 모든 공격이 치명타가 됩니다."),
    ("TUTORIAL_PAGE_3", "Clear nine stages, then beat the boss within 30 seconds to reach the next area.",
     "아홉 스테이지를 클리어한 뒤 30초 안에 보스를 쓰러뜨리면 다음 지역으로 넘어갑니다."),
    ("TUTORIAL_PAGE_4", "Spend gold in the Armory to level up and promote your swords, and open new weapon slots.",
     "무기고에서 골드로 검을 레벨 업하고 승급하며, 새 무기 슬롯을 개방하세요."),
    ("TUTORIAL_PAGE_5", "Upgrade critical chance, touch damage and your summoned axes in the Forge. Good luck!",
     "대장간에서 치명타 확률, 터치 공격력, 소환 도끼를 강화하세요. 행운을 빕니다!"),
]


# The sign-in window (server address, user name, password).
SIGNIN_TEXTS = [
    ("SIGNIN_TITLE", "Sign In to Your Cloud", "클라우드 로그인"),
    ("SIGNIN_ADDRESS", "Server address", "서버 주소"),
    ("SIGNIN_ADDRESS_HINT", "https://cloud.example.com/dav", "https://cloud.example.com/dav"),
    ("SIGNIN_USER", "User name", "사용자 이름"),
    ("SIGNIN_PASSWORD", "Password", "비밀번호"),
    ("SIGNIN_NOTE",
     "Your save is kept in a folder on this server. The password stays in the desktop keyring, or without one only until you quit.",
     "세이브는 이 서버의 폴더에 보관됩니다. 비밀번호는 데스크톱 키링에 보관되며, 키링이 없으면 종료할 때까지만 기억됩니다."),
    ("SIGNIN_BAD_ADDRESS", "The address must begin with http:// or https://.",
     "주소는 http:// 또는 https://로 시작해야 합니다."),
    ("SIGNIN_NO_USER", "Enter your user name.", "사용자 이름을 입력하세요."),
    ("SIGNIN_BUSY", "Signing in...", "로그인 중..."),
    ("SIGNIN_CANCEL", "Cancel", "취소"),
    ("SIGNIN_OK", "Sign In", "로그인"),
]


# The max-damage leaderboard window.
LEADERBOARD_TEXTS = [
    ("LEADERBOARD_TITLE", "Max Damage Ranking", "최대 데미지 랭킹"),
    ("LEADERBOARD_LOADING", "Loading the ranking...", "랭킹을 불러오는 중..."),
    ("LEADERBOARD_EMPTY", "No records yet. Be the first on the board!", "아직 기록이 없습니다. 첫 번째 주인공이 되어 보세요!"),
    ("LEADERBOARD_FAILED", "The ranking could not be loaded. Try again later.", "랭킹을 불러오지 못했습니다. 잠시 후 다시 시도하세요."),
    ("LEADERBOARD_YOU", "you", "나"),
    ("LEADERBOARD_CLOSE", "Close", "닫기"),
]


# The window that asks which game to keep: this computer's or the cloud copy.
CLOUD_CHOICE_TEXTS = [
    ("CLOUD_CHOICE_TITLE", "Which Game Do You Keep?", "어느 게임을 유지할까요?"),
    ("CLOUD_CHOICE_NOTE", "This computer's game is ahead of the cloud copy. Choose the one to play on; the other is kept in the save folder.",
     "이 컴퓨터의 게임이 클라우드 사본보다 앞서 있습니다. 계속할 게임을 고르세요. 다른 하나는 세이브 폴더에 보관됩니다."),
    ("CLOUD_CHOICE_LOCAL", "This computer", "이 컴퓨터"),
    ("CLOUD_CHOICE_CLOUD", "Cloud copy", "클라우드 사본"),
    ("CLOUD_CHOICE_LEVEL", "Level {0}", "레벨 {0}"),
    ("CLOUD_CHOICE_STAGE", "Stage {0}", "스테이지 {0}"),
    ("CLOUD_CHOICE_GOLD", "Gold {0}", "골드 {0}"),
    ("CLOUD_CHOICE_SAVED", "Saved {0}", "저장 {0}"),
    ("CLOUD_CHOICE_PLAYED", "Played {0}", "플레이 {0}"),
    ("CLOUD_CHOICE_HOURS", "{0} h {1} min", "{0}시간 {1}분"),
    ("CLOUD_CHOICE_MINUTES", "{0} min", "{0}분"),
    ("CLOUD_CHOICE_SECONDS", "{0} s", "{0}초"),
    ("CLOUD_CHOICE_KEEP_LOCAL", "Keep this computer's", "이 컴퓨터 것 유지"),
    ("CLOUD_CHOICE_KEEP_CLOUD", "Keep the cloud copy", "클라우드 사본 유지"),
]

# Carrying a save to another computer as a line of text on the clipboard.
SAVE_TEXT_TEXTS = [
    ("SETTINGS_EXPORT_SAVE", "Export save", "저장 내보내기"),
    ("SETTINGS_IMPORT_SAVE", "Import save", "저장 가져오기"),
    ("TOAST_EXPORT_DONE", "Your save is on the clipboard as one line of text", "저장이 한 줄의 글로 클립보드에 복사되었습니다"),
    ("TOAST_EXPORT_FAILED", "The save could not be copied to the clipboard", "저장을 클립보드에 복사하지 못했습니다"),
    ("TOAST_IMPORT_BAD", "The clipboard holds no usable save", "클립보드에 사용할 수 있는 저장이 없습니다"),
    ("SETTINGS_IMPORT_TITLE", "Play on this save?", "이 저장으로 플레이할까요?"),
    ("SETTINGS_IMPORT_SUMMARY", "Level {0}, stage {1}. Your game now is kept aside.", "레벨 {0}, 스테이지 {1}. 지금 게임은 따로 보관됩니다."),
    ("SETTINGS_IMPORT_CANCEL", "Cancel", "취소"),
    ("SETTINGS_IMPORT_CONFIRM", "Import", "가져오기"),
    ("TOAST_IMPORT_FAILED", "The save could not be loaded", "저장을 불러오지 못했습니다"),
]

# The settings screen's number notation and progress while away.
NOTATION_TEXTS = [
    ("SETTINGS_NOTATION", "Numbers", "숫자 표기"),
    ("SETTINGS_TIME_AWAY", "Progress while away", "오프라인 진행"),
]

# The time the game was closed, played at start: the catching-up screen and the window of gains.
TIME_AWAY_TEXTS = [
    ("TIME_AWAY_CATCHING_UP_TITLE", "Welcome Back!", "다시 오신 것을 환영합니다!"),
    ("TIME_AWAY_CATCHING_UP_NOTE", "Your swords kept fighting while you were away.", "자리를 비운 동안에도 검들은 계속 싸웠습니다."),
    ("TIME_AWAY_PROGRESS", "Catching up… {0} of {1}", "따라잡는 중… {1} 중 {0}"),
    ("TIME_AWAY_TITLE", "While You Were Away", "자리를 비운 동안"),
    ("TIME_AWAY_PLAYED", "Your swords fought on for {0}", "검들이 {0} 동안 싸웠습니다"),
    ("TIME_AWAY_MOST", "{0} (the most)", "{0} (최대)"),
    ("TIME_AWAY_HOURS", "{0} h", "{0}시간"),
    ("TIME_AWAY_MINUTES", "{0} min", "{0}분"),
    ("TIME_AWAY_SECONDS", "{0} s", "{0}초"),
    ("TIME_AWAY_GOLD", "Gold  +{0}", "골드  +{0}"),
    ("TIME_AWAY_EXP", "Experience  +{0}", "경험치  +{0}"),
    ("TIME_AWAY_LEVELS", "Levels  +{0}", "레벨  +{0}"),
    ("TIME_AWAY_STAGES", "Stages cleared  {0}", "클리어한 스테이지  {0}"),
    ("TIME_AWAY_BOSSES_CLEARED", "Bosses defeated  {0}", "처치한 보스  {0}"),
    ("TIME_AWAY_BOSSES_FAILED", "Bosses failed  {0}", "실패한 보스  {0}"),
    ("TIME_AWAY_OK", "OK", "확인"),
]

# The statistics tab: damage and gold by source, last minute and in total, and the player's
# lifetime counts.
STATISTICS_TEXTS = [
    ("UI_TAB_STATISTICS", "Statistics", "통계"),
    ("STATS_TITLE", "Statistics", "통계"),
    ("STATS_HEADER_SOURCE", "Source", "출처"),
    ("STATS_HEADER_DAMAGE", "Damage", "피해"),
    ("STATS_HEADER_GOLD", "Gold", "골드"),
    ("STATS_HEADER_MINUTE", "Last min", "최근 1분"),
    ("STATS_HEADER_TOTAL", "Total", "전체"),
    ("STATS_SOURCE_SLOT", "Sword {0}", "{0}번 검"),
    ("STATS_SOURCE_AXES", "Axes", "도끼"),
    ("STATS_SOURCE_TOUCH", "Touch sword", "터치 검"),
    ("STATS_SOURCE_BOXES", "Boxes", "상자"),
    ("STATS_SOURCE_FEVER", "Fever", "피버"),
    ("STATS_SOURCE_BOOSTS", "Shop boosts", "상점 부스트"),
    ("STATS_KILLS", "Enemies defeated", "처치한 적"),
    ("STATS_BOSSES_CLEARED", "Bosses defeated", "처치한 보스"),
    ("STATS_BOSSES_FAILED", "Bosses failed", "실패한 보스"),
    ("STATS_BEST_STAGE", "Best stage", "최고 스테이지"),
    ("STATS_DUNGEON_RUNS", "Dungeon runs", "던전 도전"),
    ("STATS_TIME_PLAYED", "Time played", "플레이 시간"),
    ("STATS_HOURS_MINUTES", "{0} h {1} min", "{0}시간 {1}분"),
    ("STATS_MINUTES", "{0} min", "{0}분"),
]


def all_texts():
    texts = list(TEXTS) + SIGNIN_TEXTS + LEADERBOARD_TEXTS + CLOUD_CHOICE_TEXTS + SAVE_TEXT_TEXTS
    texts += TIME_AWAY_TEXTS
    texts += NOTATION_TEXTS
    texts += STATISTICS_TEXTS
    for g, (en, kr, den, dkr) in enumerate(make_content.SWORD_NAMES):
        texts.append((f"SWORD_NAME_{g}", en, kr))
        texts.append((f"SWORD_DESC_{g}", den, dkr))
    for i, (_name, _kind, en, kr, den, dkr) in enumerate(make_content.ENEMIES):
        texts.append((f"ENEMY_NAME_{i}", en, kr))
        texts.append((f"ENEMY_DESC_{i}", den, dkr))
    return texts


PLACEHOLDER = re.compile(r"\{\d+\}")


def check(texts):
    keys = [k for k, _, _ in texts]
    dupes = {k for k in keys if keys.count(k) > 1}
    assert not dupes, f"duplicate keys: {sorted(dupes)}"
    for key, en, kr in texts:
        assert re.fullmatch(r"[A-Z][A-Z0-9_]*", key), key
        assert sorted(PLACEHOLDER.findall(en)) == sorted(PLACEHOLDER.findall(kr)), key
        assert en and kr, key


def write(texts):
    os.makedirs(OUT_DIR, exist_ok=True)
    for suffix, column in (("en", 1), ("kr", 2)):
        table = {t[0]: t[column] for t in texts}
        path = os.path.join(OUT_DIR, f"localization_{suffix}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print(f"wrote {len(texts)} keys to {os.path.relpath(OUT_DIR, ROOT)}")


def main():
    texts = all_texts()
    check(texts)
    write(texts)


if __name__ == "__main__":
    main()
