#!/usr/bin/env python3
"""Writes the authored rows of the game tables to content/tables/<Table>.json.

    python3 tools/make_content.py            # write the tables
    python3 tools/make_content.py --pacing   # print the pacing estimate, write nothing

Standard library only. The JSON is committed: the build never runs python.

Row ids are the first 32 hex digits of md5("<Table>/<name>"), so they never change while a
row keeps its name, and saves made with an older build still find their rows.

Pacing
------
The numbers are tuned against the real game: tools/pacing plays greedy headless runs (6 taps a
second, every free offer and the gold pack taken, the cheapest upgrade bought every second) and
prints where they are over 24 h; README.md's balance section holds its latest table. Every row
is on one curve from grade 0, stage 0 and level 2 on: the first level-up of the wooden sword
costs about fifty hits, the first boss has three times a wave enemy's health, a slot costs about
one promotion of the grade its level brings. The shape: stage 1-1 falls in a few seconds and the
first boss in under a minute; stage 10 comes at about 23 min, stage 20 at about 3 h, stage 30 at
about 6 h and the last stage at about 17 h, with no boss failed more than four times in a row
(the limit is five: the margin is kept on purpose) and the last sword grade not reached in 24 h. Prices grow a little faster per grade (1.88)
than income per stage (1.53), so each stage takes longer than the one before; bosses get
lighter against the waves as stages slow, so the time goes into slow waves rather than into
bosses failed again and again. Every gold figure is scaled by GOLD_SCALE so the shop's fixed
gold pack (790 M for 100 rubies, about one every ten minutes from the free ruby gift) is worth a
few dozen level-ups early and little later. `--pacing` still runs the old paper model below (no shop, no rewards
doubled), which is kept only as a quick estimate of how the growth rates interact.
"""

import hashlib
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "tables")

SWORD_GRADES = 32
STAGE_COUNT = 50
MAX_LEVEL = 100

# Balance knobs; the pacing comment above is worked out from these.
# Every gold figure of the tables (sword gold and prices, stage rewards, level rewards, slot
# prices) is scaled by this: the shop's fixed gold pack is then worth minutes of income, not
# hours, and the fixed forge prices stay a side dish.
GOLD_SCALE = 10000
SWORD_DAMAGE_BASE = 100
SWORD_DAMAGE_GROWTH = 1.8
SWORD_GOLD_BASE = 2
SWORD_GOLD_GROWTH = 1.75
SWORD_PRICE_BASE = 10000
SWORD_PRICE_GROWTH = 1.88
STAGE_HEALTH_BASE = 500
STAGE_HEALTH_GROWTH = 1.55
# (first major stage, boss health over a normal enemy's)
BOSS_HEALTH_FACTORS = [(0, 3), (10, 2.6), (15, 2.3), (22, 1.9), (26, 1.7), (30, 1.6), (34, 1.35), (38, 1.25), (44, 1.0)]
STAGE_GOLD_BASE = 8
STAGE_GOLD_GROWTH = 1.53

# Promotion gates: grade g needs player level PROMOTION_LEVEL_BASE + PROMOTION_LEVEL_PER_GRADE x g.
PROMOTION_LEVEL_BASE = 1
PROMOTION_LEVEL_PER_GRADE = 1.3
# The stage a player of a given level tends to be on, for the level's gold reward.
STAGE_PER_LEVEL = 1.15
SLOT_PRICE_FACTOR = 1

ARMORY_UNLOCK_LEVELS = [1, 5, 12, 16, 22, 30]
ARMORY_PRICE_GAINS = [1, 1, 2, 2, 3, 4]
DUNGEON_LEVEL = 10


def row_id(table, name):
    return hashlib.md5(f"{table}/{name}".encode("utf-8")).hexdigest()[:32]


def nice(x):
    """Rounds to three significant digits so the numbers read well in lists."""
    x = float(x)
    if x < 1000:
        return max(1, int(round(x)))
    digits = int(math.floor(math.log10(x))) + 1
    step = 10 ** (digits - 3)
    return int(round(x / step)) * step


# --------------------------------------------------------------------------- swords

SWORD_NAMES = [
    # (English, Korean, description English, description Korean)
    ("Wooden Sword", "목검", "A practice sword carved from oak. Everyone starts somewhere.",
     "참나무를 깎아 만든 연습용 검. 누구나 여기서 시작한다."),
    ("Bronze Sword", "청동검", "Heavy and dull, but it holds an edge better than wood.",
     "무겁고 투박하지만 나무보다는 날이 잘 선다."),
    ("Iron Sword", "철검", "The honest blade of village guards.", "마을 경비병들의 정직한 검."),
    ("Steel Sword", "강철검", "Folded steel that rings when it strikes.", "접쇠한 강철이 벨 때마다 맑게 울린다."),
    ("Knight's Longsword", "기사의 장검", "Long reach and a sapphire in the pommel.",
     "긴 사거리와 자루 끝의 사파이어가 자랑이다."),
    ("Silver Sword", "은검", "Bright silver that restless spirits fear.", "떠도는 영혼들이 두려워하는 빛나는 은검."),
    ("Jade Blade", "비취검", "Polished green stone, light as a feather.", "깃털처럼 가벼운, 잘 다듬은 푸른 옥돌 검."),
    ("Golden Sword", "황금검", "Too soft for war, perfect for earning gold.", "전쟁엔 무르지만 금화를 벌기엔 딱이다."),
    ("Obsidian Edge", "흑요석 검", "Volcanic glass sharper than any steel.", "어떤 강철보다 날카로운 화산 유리."),
    ("Frost Blade", "서리검", "Leaves a trail of snowflakes with every swing.", "휘두를 때마다 눈송이가 흩날린다."),
    ("Flame Sword", "화염검", "Its blade never stops burning.", "칼날이 꺼지지 않고 타오른다."),
    ("Storm Blade", "폭풍검", "Thunder follows a heartbeat after it.", "한 박자 늦게 천둥이 뒤따른다."),
    ("Crystal Sword", "수정검", "Clear as ice and twice as hard.", "얼음처럼 맑고 두 배는 단단하다."),
    ("Amethyst Blade", "자수정 검", "Hums softly with a violet glow.", "보랏빛을 내며 나지막이 울린다."),
    ("Sunsteel Sword", "태양강 검", "Forged at noon under a burning sky.", "불타는 한낮의 하늘 아래에서 벼려졌다."),
    ("Moonlight Blade", "월광검", "Glows brightest on the darkest nights.", "가장 어두운 밤에 가장 밝게 빛난다."),
    ("Venom Fang", "독아검", "A serpent's tooth grown to the length of a sword.", "검만큼 자라난 독사의 송곳니."),
    ("Blood Edge", "혈검", "It thirsts, and it is never satisfied.", "끝없이 갈증을 느끼는 검."),
    ("Tide Breaker", "파도 가르개", "Splits waves as easily as armour.", "갑옷만큼이나 파도도 쉽게 가른다."),
    ("Thunder King", "뇌제검", "Once the sceptre of a storm giant.", "한때 폭풍 거인의 홀이었다."),
    ("Ruby Blade", "루비검", "A single ruby cut into a blade.", "하나의 루비를 통째로 깎아 만든 검."),
    ("Sapphire Blade", "사파이어 검", "Deep blue and cold to the touch.", "깊은 푸른빛에 손끝이 시리다."),
    ("Emerald Blade", "에메랄드 검", "Grows back any chip overnight.", "이가 빠져도 하룻밤이면 되살아난다."),
    ("Shadow Reaver", "그림자 수확자", "Cuts the shadow first; the body follows.", "그림자를 먼저 베면 몸이 따라 쓰러진다."),
    ("Holy Avenger", "성스러운 응징자", "Blessed by a thousand prayers.", "천 번의 기도로 축복받은 검."),
    ("Dragonbone Sword", "용골검", "Carved from the spine of an ancient dragon.", "고대 용의 척추를 깎아 만들었다."),
    ("Phoenix Blade", "불사조 검", "Burns to ash and rises sharper.", "재가 되어도 더 날카롭게 되살아난다."),
    ("Starfall Sword", "유성검", "Forged from a fallen star.", "떨어진 별로 벼린 검."),
    ("Void Edge", "공허의 검", "Where it passes, nothing remains.", "지나간 자리에는 아무것도 남지 않는다."),
    ("Celestial Blade", "천상의 검", "A gift the heavens regret giving.", "하늘이 내준 것을 후회하는 선물."),
    ("Worldsplitter", "세계 절단자", "Legends say it carved the first canyon.", "최초의 협곡을 갈랐다는 전설의 검."),
    ("Edge of Dawn", "여명의 검", "The last blade. The first light.", "마지막 검, 그리고 첫 번째 빛."),
]

TRAILS = ["trail/white", "trail/blue", "trail/gold", "trail/fire", "trail/purple", "trail/rainbow"]
# Trail by grade: plain steel early, elemental colours later, the rainbow for the last few.
SWORD_TRAIL = (["trail/white"] * 6 + ["trail/blue", "trail/gold", "trail/purple", "trail/blue",
               "trail/fire", "trail/gold", "trail/blue", "trail/purple", "trail/gold", "trail/blue",
               "trail/purple", "trail/fire", "trail/blue", "trail/gold", "trail/fire", "trail/blue",
               "trail/white", "trail/purple", "trail/gold", "trail/white", "trail/fire", "trail/gold",
               "trail/purple", "trail/rainbow", "trail/rainbow", "trail/rainbow"])
assert len(SWORD_NAMES) == SWORD_GRADES and len(SWORD_TRAIL) == SWORD_GRADES


def sword_damage(g):
    return nice(SWORD_DAMAGE_BASE * SWORD_DAMAGE_GROWTH ** g)


def sword_gold(g):
    return nice(GOLD_SCALE * SWORD_GOLD_BASE * SWORD_GOLD_GROWTH ** g)


def sword_delay(g):
    return round(1.0 - 0.01 * g, 2)


def sword_price(g):
    return nice(GOLD_SCALE * SWORD_PRICE_BASE * SWORD_PRICE_GROWTH ** g)


def sword_user_level(g):
    # Player level needed to promote a fully levelled weapon of grade g to g + 1: about the level
    # a greedy player has when the gold for that grade comes in (see LEVEL_AT), so the gate holds
    # back only a player who skips the level rewards' pace.
    return min(MAX_LEVEL, max(1, int(round(PROMOTION_LEVEL_BASE + PROMOTION_LEVEL_PER_GRADE * g))))


def sword_rows():
    rows = []
    for g in range(SWORD_GRADES):
        key = f"sword/grade_{g:02d}"
        rows.append({
            "name": f"Sword {g}",
            "nameKey": f"SWORD_NAME_{g}",
            "descKey": f"SWORD_DESC_{g}",
            "icon": key,
            "prefab": key,
            "damage": str(sword_damage(g)),
            "goldPerAttack": str(sword_gold(g)),
            "trailEffect": SWORD_TRAIL[g],
            "attackEffect": "effect/hit_spark",
            "criticalEffect": "effect/hit_critical",
            "attackDelay": sword_delay(g),
            "touchAttackDelay": 0.2,
            "isDouble": g % 8 == 7,
            "isUnlocked": g == 0,
            "upgradableUserLevel": sword_user_level(g),
            "upgradePrice": str(sword_price(g)),
        })
    return rows


# --------------------------------------------------------------------------- enemies

# (row name, art kind, English name, Korean name, English description, Korean description)
ENEMIES = [
    ("Slime 0", "slime_green", "Green Slime", "초록 슬라임", "Wobbles around the meadows, harmless and sticky.", "초원을 뒹구는 끈적하고 순한 녀석."),
    ("Slime 1", "slime_blue", "Blue Slime", "파랑 슬라임", "Smells faintly of rain.", "희미하게 빗물 냄새가 난다."),
    ("Slime 2", "slime_red", "Magma Slime", "용암 슬라임", "Too hot to touch, too slow to flee.", "만지기엔 너무 뜨겁고 도망치기엔 너무 느리다."),
    ("Slime 3", "slime_purple", "Crystal Slime", "수정 슬라임", "Swallowed a gem and never let it go.", "보석을 삼키고 절대 내놓지 않는다."),
    ("Slime 4", "slime_gold", "King Slime", "킹 슬라임", "The crown is real. Nobody knows where it came from.", "왕관은 진짜다. 어디서 났는지는 아무도 모른다."),
    ("Bat 0", "bat_brown", "Cave Bat", "동굴 박쥐", "Flutters in circles and squeaks at swords.", "빙빙 날며 검을 향해 찍찍거린다."),
    ("Bat 1", "bat_purple", "Night Bat", "밤 박쥐", "Only comes out after sunset.", "해가 진 뒤에만 나타난다."),
    ("Bat 2", "bat_red", "Vampire Bat", "흡혈 박쥐", "Bites, then bites again.", "물고, 또 문다."),
    ("Mushroom 0", "mushroom_red", "Red Cap", "빨간 버섯", "Do not eat it. It does not want to be eaten.", "먹지 마시오. 먹히고 싶어 하지 않는다."),
    ("Mushroom 1", "mushroom_blue", "Blue Cap", "파란 버섯", "Glows softly in the forest shade.", "숲 그늘에서 은은하게 빛난다."),
    ("Mushroom 2", "mushroom_purple", "Spore Lord", "포자 군주", "Every sneeze starts a new colony.", "재채기 한 번에 새 군락이 생긴다."),
    ("Goblin 0", "goblin_green", "Goblin", "고블린", "Small, noisy and always hungry.", "작고 시끄럽고 늘 배고프다."),
    ("Goblin 1", "goblin_red", "Goblin Raider", "고블린 약탈자", "Steals anything that shines.", "반짝이는 건 뭐든 훔친다."),
    ("Goblin 2", "goblin_chief", "Goblin Chief", "고블린 족장", "Wears the biggest helmet and shouts the loudest.", "가장 큰 투구를 쓰고 가장 크게 소리친다."),
    ("Wolf 0", "wolf_grey", "Grey Wolf", "회색 늑대", "Hunts in packs at the forest's edge.", "숲 가장자리에서 무리 지어 사냥한다."),
    ("Wolf 1", "wolf_white", "Snow Wolf", "설원 늑대", "Its howl freezes the air.", "울음소리에 공기가 얼어붙는다."),
    ("Wolf 2", "wolf_black", "Shadow Wolf", "그림자 늑대", "You see its eyes long before its body.", "몸보다 눈빛이 먼저 보인다."),
    ("Spider 0", "spider_black", "Forest Spider", "숲 거미", "Weaves webs between the oldest trees.", "가장 오래된 나무 사이에 거미줄을 친다."),
    ("Spider 1", "spider_red", "Ember Spider", "불씨 거미", "Its silk smoulders.", "거미줄이 연기를 내며 탄다."),
    ("Spider 2", "spider_green", "Cave Crawler", "동굴 포식자", "Eight eyes, all of them watching you.", "여덟 개의 눈이 모두 당신을 보고 있다."),
    ("Skeleton 0", "skeleton_white", "Skeleton", "해골 병사", "Rattles when it walks, rattles when it falls.", "걸을 때도 덜그럭, 쓰러질 때도 덜그럭."),
    ("Skeleton 1", "skeleton_warrior", "Skeleton Warrior", "해골 전사", "Still remembers its old sword drills.", "옛날 검술 훈련을 아직도 기억한다."),
    ("Skeleton 2", "skeleton_mage", "Bone Mage", "해골 마법사", "Mutters spells no living tongue can speak.", "산 자의 혀로는 말할 수 없는 주문을 읊는다."),
    ("Ghost 0", "ghost_white", "Ghost", "유령", "Drifts through walls and through swords.", "벽도 검도 스르륵 통과한다."),
    ("Ghost 1", "ghost_blue", "Frost Wraith", "서리 망령", "Its touch leaves frost on armour.", "스치기만 해도 갑옷에 서리가 낀다."),
    ("Ghost 2", "ghost_purple", "Phantom", "팬텀", "A grudge older than the ruins it haunts.", "떠도는 폐허보다 오래된 원한."),
    ("Golem 0", "golem_stone", "Stone Golem", "바위 골렘", "Built to guard, and it never stopped.", "지키려고 만들어졌고, 멈춘 적이 없다."),
    ("Golem 1", "golem_moss", "Moss Golem", "이끼 골렘", "Flowers grow on its shoulders.", "어깨 위에 꽃이 핀다."),
    ("Golem 2", "golem_ice", "Ice Golem", "얼음 골렘", "Carved from a glacier's heart.", "빙하의 심장을 깎아 만들었다."),
    ("Golem 3", "golem_lava", "Lava Golem", "용암 골렘", "Cracks glow wherever it is struck.", "맞은 자리마다 갈라진 틈이 빛난다."),
    ("Golem 4", "golem_crystal", "Crystal Golem", "수정 골렘", "Every hit makes it ring like a bell.", "맞을 때마다 종처럼 울린다."),
    ("Imp 0", "imp_red", "Fire Imp", "불꽃 임프", "Giggles while it sets things on fire.", "킥킥거리며 불을 지른다."),
    ("Imp 1", "imp_blue", "Frost Imp", "서리 임프", "Throws snowballs with rocks inside.", "돌멩이를 넣은 눈덩이를 던진다."),
    ("Imp 2", "imp_black", "Void Imp", "공허 임프", "Slipped out of a crack in the night sky.", "밤하늘의 틈새로 빠져나왔다."),
    ("Yeti 0", "yeti_white", "Yeti", "예티", "Shy, enormous and very strong.", "수줍고 거대하며 엄청나게 힘이 세다."),
    ("Yeti 1", "yeti_blue", "Elder Yeti", "고대 예티", "Has seen a hundred winters.", "백 번의 겨울을 보았다."),
    ("Dragon 0", "dragon_green", "Forest Drake", "숲의 비룡", "A young dragon that guards the deep woods.", "깊은 숲을 지키는 어린 용."),
    ("Dragon 1", "dragon_blue", "Frost Dragon", "서리 용", "Its breath turns rivers to ice.", "숨결에 강물이 얼어붙는다."),
    ("Dragon 2", "dragon_red", "Red Dragon", "붉은 용", "Sleeps on a hoard of molten gold.", "녹아내린 황금 더미 위에서 잠든다."),
    ("Dragon 3", "dragon_black", "Abyss Dragon", "심연의 용", "Rose from the bottom of the world.", "세상의 밑바닥에서 솟아올랐다."),
    ("Dragon 4", "dragon_gold", "Golden Dragon", "황금 용", "The oldest and proudest of its kind.", "가장 오래되고 가장 오만한 용."),
    ("Dummy 0", "dummy", "Training Dummy", "훈련용 허수아비", "Takes every blow and never complains.", "모든 공격을 받아내고도 불평 한마디 없다."),
]
ENEMY_INDEX = {e[0]: i for i, e in enumerate(ENEMIES)}
assert len(ENEMIES) >= 40 and "Dummy 0" in ENEMY_INDEX and "Dragon 2" in ENEMY_INDEX


def enemy_rows():
    rows = []
    for i, (name, kind, *_rest) in enumerate(ENEMIES):
        rows.append({
            "name": name,
            "nameKey": f"ENEMY_NAME_{i}",
            "descKey": f"ENEMY_DESC_{i}",
            "icon": f"enemy/{kind}",
            "prefab": f"enemy/{kind}",
            "gold": 0,
            "isUnlocked": False,
        })
    return rows


# Regions: five major stages each share a background and an enemy mix; the boss of every
# stage comes from the region's boss list, alternating a single boss and a boss group.
REGIONS = [
    # (set name, background, normal enemies, boss group)
    ("Meadow", 0, ["Slime 0", "Slime 1", "Bat 0", "Mushroom 0"], ["Slime 4", "Goblin 2"]),
    ("Forest", 1, ["Mushroom 1", "Goblin 0", "Wolf 0", "Spider 0"], ["Goblin 2", "Dragon 0"]),
    ("Ruins", 2, ["Skeleton 0", "Skeleton 1", "Ghost 0", "Bat 1"], ["Skeleton 2", "Golem 1"]),
    ("Cave", 3, ["Spider 2", "Bat 2", "Golem 0", "Goblin 1"], ["Golem 0", "Golem 4"]),
    ("Snowfield", 4, ["Wolf 1", "Yeti 0", "Golem 2", "Ghost 1"], ["Yeti 1", "Dragon 1"]),
    ("Volcano", 5, ["Imp 0", "Golem 3", "Slime 2", "Spider 1"], ["Golem 3", "Dragon 2"]),
    ("Graveyard", 6, ["Ghost 2", "Skeleton 2", "Mushroom 2", "Wolf 2"], ["Ghost 2", "Dragon 3"]),
    ("Crystal Caves", 7, ["Golem 4", "Imp 1", "Slime 3", "Bat 1"], ["Golem 4", "Slime 3"]),
    ("Dark Meadow", 0, ["Imp 2", "Wolf 2", "Bat 2", "Mushroom 2"], ["Imp 2", "Dragon 3"]),
    ("Dragon Peak", 5, ["Dragon 0", "Dragon 1", "Imp 0", "Golem 3"], ["Dragon 2", "Dragon 4"]),
]
BACKGROUND_COUNT = 8


def enemy_set_rows():
    rows = []
    for name, _bg, normals, bosses in REGIONS:
        rows.append({"name": name, "Enemies": list(normals)})
        rows.append({"name": f"{name} Bosses", "Enemies": list(bosses)})
    return rows


def stage_normal_health(m):
    return nice(STAGE_HEALTH_BASE * STAGE_HEALTH_GROWTH ** m)


def boss_factor(m):
    # Later stages take longer to outgrow, and a boss that is a burst check retried every few
    # minutes would then fail a dozen times in a row: late bosses are lighter against the
    # waves, so the time goes into the waves (slow kills) rather than into failed bosses.
    return [f for first, f in BOSS_HEALTH_FACTORS if m >= first][-1]


def stage_boss_health(m):
    return nice(stage_normal_health(m) * boss_factor(m))


def stage_normal_gold(m):
    return nice(GOLD_SCALE * STAGE_GOLD_BASE * STAGE_GOLD_GROWTH ** m)


def stage_boss_gold(m):
    return stage_normal_gold(m) * 5


def stage_boss_ruby(m):
    return 2 + m // 5


def stage_rows():
    rows = []
    for m in range(STAGE_COUNT):
        region = REGIONS[(m // 5) % len(REGIONS)]
        name, bg, _normals, bosses = region
        single = m % 2 == 0
        rows.append({
            "name": f"Stage {m}",
            "isCleared": False,
            "minorStage": 10,
            "normalEnemy": name,
            "bossEnemy": bosses[(m // 2) % len(bosses)] if single else None,
            "bossEnemies": f"{name} Bosses",
            "normalHealth": str(stage_normal_health(m)),
            "bossHealth": str(stage_boss_health(m)),
            "normalRewardGold": str(stage_normal_gold(m)),
            "normalRewardRuby": "0",
            "bossRewardGold": str(stage_boss_gold(m)),
            "bossRewardRuby": str(stage_boss_ruby(m)),
            "backgroundPrefab": f"bg/stage_{bg:02d}",
        })
    return rows


# --------------------------------------------------------------------------- player tables

# Level-ups are events. LEVEL_AT is the curve aimed at (game seconds, level); EXP_AT is the total
# experience a greedy autoplay (6 taps/s, boosts taken) had gathered by then, measured with
# tools/pacing on a quicker pass of the tables. Experience per hit grows with the stage, and the
# stages now come later, so the levels come somewhat later than LEVEL_AT says: about every two
# minutes in the first quarter hour, every quarter hour in the second hour, every half hour
# after six (README.md's table has the measured levels). The table follows a measured curve
# rather than a formula.
LEVEL_AT = [(0, 1), (60, 2), (300, 5), (600, 7), (900, 9), (1800, 12), (3600, 16), (7200, 22),
            (10800, 26), (14400, 29), (21600, 34), (28800, 38), (36000, 42), (43200, 45),
            (86400, 60)]
EXP_AT = [(0, 0), (60, 3264), (300, 64160), (600, 250653), (900, 549075), (1800, 2139511),
          (2700, 4611121), (3600, 8055568), (7200, 24999765), (10800, 47451915),
          (14400, 72728734), (21600, 129066829), (28800, 202850926), (36000, 304996524),
          (43200, 483247974), (86400, 1339737474)]
EXP_LIMIT = 2**31 - 1 - 10**8   # totals are 32-bit; room left for gains past level 100


def interpolate(points, x):
    """Piecewise linear in x and y between the given (x, y) points; flat past the ends."""
    if x <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return points[-1][1]


def level_total_exp(level):
    """Total experience at which `level` begins."""
    if level <= 1:
        return 0
    last_level = LEVEL_AT[-1][1]
    if level <= last_level:
        t = interpolate([(lv, t) for t, lv in LEVEL_AT], level)
        return int(round(interpolate(EXP_AT, t) / 1000)) * 1000
    # Past the curve: the room left, shared evenly by the remaining levels.
    base = level_total_exp(last_level)
    step = (EXP_LIMIT - base) // (MAX_LEVEL - last_level)
    return base + step * (level - last_level)


def level_gold_reward(level):
    # About two minutes of box income at the stage a player of this level tends to be on.
    m = min(STAGE_COUNT - 1, int(level * STAGE_PER_LEVEL))
    return nice(stage_normal_gold(m) * 10 * 12 * (1 + level / 20))


def exp_rows():
    rows = []
    slot_levels = set(ARMORY_UNLOCK_LEVELS[1:])
    promo_levels = {sword_user_level(g) for g in range(1, SWORD_GRADES - 1)}
    for level in range(1, MAX_LEVEL + 1):
        ruby = 0
        if level % 10 == 0:
            ruby = 20
        elif level % 5 == 0:
            ruby = 5
        rows.append({
            "name": f"Level {level}",
            "level": level,
            "exp": level_total_exp(level),
            "goldReward": str(level_gold_reward(level)) if level > 1 else "0",
            "rubyReward": str(ruby),
            "axeReward": level in promo_levels,
            "slotReward": level in slot_levels,
        })
    assert all(a["exp"] < b["exp"] for a, b in zip(rows, rows[1:])) and rows[-1]["exp"] < 2**31 - 1
    return rows


def armory_unlock_price(i):
    # Slot 0 is open from the start. The others cost about one promotion of the grade a greedy
    # player holds when the slot's level comes: a choice between a new sword and a better one.
    if i == 0:
        return 0
    level = ARMORY_UNLOCK_LEVELS[i]
    grade = max(0, min(SWORD_GRADES - 1, int((level - PROMOTION_LEVEL_BASE) / PROMOTION_LEVEL_PER_GRADE)))
    return nice(sword_price(grade) * SLOT_PRICE_FACTOR)


def armory_rows():
    rows = []
    for i, (lvl, gain) in enumerate(zip(ARMORY_UNLOCK_LEVELS, ARMORY_PRICE_GAINS)):
        rows.append({
            "name": f"Slot {i}",
            "isUnlocked": i == 0,
            "unlockLevel": lvl,
            "unlockPrice": str(armory_unlock_price(i)),
            "weapon": "Sword 0",
            "level": 1,
            "bonusDamageFactor": 0,
            "bonusAttackSpeedFactor": 0,
            "priceGain": gain,
        })
    return rows


def user_rows():
    return [{
        "name": "Player", "level": 1, "exp": 0, "gold": "0", "ruby": "0", "swordIdx": 0,
        "majorStageIdx": 0, "minorStageIdx": 0, "maxMajorStageIdx": 0,
        "remainHealth": "0", "remainHealth2": 0.0, "playTime": 0.0, "savedAt": 0.0,
        "kills": "0", "bossesCleared": 0, "bossesFailed": 0, "bestStage": 0, "dungeonRuns": 0,
    }]


def forge_rows():
    return [{
        "name": "Forge", "spawnAxeLevel": 0, "criticalPropLevel": 1, "fastAttackLevel": 1,
        "monsterIncLevel": 1, "fastFixLevel": 1, "spawnAxeDurationLevel": 1,
        "axeDamageLevel": 1, "additionalGoldLevel": 1,
    }]


def shop_rows():
    return [{
        "name": "Shop", "buyPressAttackTime": 0, "buyGoldBoostTime": 0, "buyExpBoostTime": 0,
        "buyRubyGetTime": 0, "buyResetSkillCooltimeTime": 0,
    }]


def enemy_slot_rows():
    return [{
        "name": f"Slot {i}", "isEmpty": True, "enemyData": None, "health": "", "maxHealth": "",
        "rewardGold": "", "rewardRuby": "", "position": [0.0, 0.0, 0.0],
    } for i in range(10)]


def dungeon_rows():
    return [{"name": n, "tickectsCount": 5, "allTicketsRegenTime": 0, "record": "0"}
            for n in ("MaxDamage", "BossRaid", "AxeBattle")]


# Lifetime damage and gold by source: each armory slot's sword (the row takes the slot's name),
# then the axes, the touch sword, the boxes, fever and the shop boosts. The game counts at most
# eight slots apart (StatSource::MAX_SLOTS).
STATISTICS_SOURCES = ("Axes", "Touch", "Boxes", "Fever", "Boosts")


def statistics_rows():
    slots = [r["name"] for r in armory_rows()]
    assert len(slots) <= 8, "the game counts at most eight armory slots apart"
    return [{"name": n, "damage": "0", "gold": "0"} for n in slots + list(STATISTICS_SOURCES)]


TABLES = [
    ("Sword", sword_rows), ("User", user_rows), ("Stage", stage_rows), ("Enemy", enemy_rows),
    ("Forge", forge_rows), ("Shop", shop_rows), ("Armory", armory_rows), ("ExpTable", exp_rows),
    ("EnemySet", enemy_set_rows), ("EnemySlots", enemy_slot_rows), ("Dungeon", dungeon_rows),
    ("Statistics", statistics_rows),
]

# Columns holding row references, checked against the target table's names.
REFERENCES = {
    ("Stage", "normalEnemy"): "EnemySet", ("Stage", "bossEnemy"): "Enemy",
    ("Stage", "bossEnemies"): "EnemySet", ("Armory", "weapon"): "Sword",
    ("EnemySet", "Enemies"): "Enemy", ("EnemySlots", "enemyData"): "Enemy",
}


def build_tables():
    tables = {}
    for table, make in TABLES:
        rows = make()
        names = [r["name"] for r in rows]
        assert len(names) == len(set(names)), f"duplicate names in {table}"
        tables[table] = [{"id": row_id(table, r["name"]), **r} for r in rows]
    for (table, column), target in REFERENCES.items():
        known = {r["name"] for r in tables[target]}
        for r in tables[table]:
            value = r[column]
            for ref in (value if isinstance(value, list) else [value]):
                assert ref is None or ref in known, f"{table}.{column} -> {ref} not in {target}"
    return tables


def write_tables(tables, out_dir=OUT_DIR):
    os.makedirs(out_dir, exist_ok=True)
    for table, rows in tables.items():
        path = os.path.join(out_dir, f"{table}.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write('{"table": ' + json.dumps(table) + ', "rows": [\n')
            f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows))
            f.write("\n]}\n")
    print(f"wrote {len(tables)} tables to {os.path.relpath(out_dir, ROOT)}")


# --------------------------------------------------------------------------- pacing estimate

TAPS_PER_SECOND = 6
FAST_ATTACK_RATE = 3
TICK = 0.1
UPTIME = 0.95   # durability 50, ~1 s refill with the permanent speed fix
STAGE_PAUSE = 2.5 + 0.5
BOSS_TIME = 30.0 - 1.0   # the boss group appears while the timer already runs


def critical_price(level):
    return int(5 * (level - 1) ** (0.04 * level + 3.2) + 5)


def axe_damage_price(level):
    return int(5 * (level - 1) ** (0.039 * level + 4.5) + 15)


def additional_gold_price(level):
    return int(5 * (level - 1) ** (0.04 * level + 4.1) + 35)


def simulate(max_hours=200.0, verbose=True):
    """A greedy player: buys the cheapest affordable upgrade every second."""
    slots = [{"open": i == 0, "grade": 0, "level": 1, "bd": 0, "bs": 0} for i in range(6)]
    forge = {"crit": 1, "axe": 1, "gold": 1, "spawn": 0}
    gold, exp, level = 0.0, 0, 1
    exp_total = [r["exp"] for r in exp_rows()]
    major, minor, max_major = 0, 0, 0
    t = 0.0
    log = []
    toggle = [0]

    def hits_per_second(delay):
        period = delay / FAST_ATTACK_RATE + TICK / 2
        return UPTIME / period

    def power():
        dps, gps, auto_hits = 0.0, 0.0, 0.0
        crit = ((forge["crit"] - 1) * 0.2 + 1) / 100
        adr = (forge["axe"] - 1) * 0.01
        agr = (forge["gold"] - 1) * 0.01
        best = (0, 0)
        top = 0
        for s in slots:
            if not s["open"]:
                continue
            g = s["grade"]
            raw = sword_damage(g)
            bonus = max(1, raw // 100 * s["bd"])
            delay = sword_delay(g) * (1 - 0.005 * s["bs"])
            h = hits_per_second(delay)
            dmg = (raw + bonus) * (1 + crit) * (1 + adr)
            dps += h * dmg
            gps += h * sword_gold(g) * (1 + agr)
            auto_hits += h
            best = max(best, (raw + bonus, sword_gold(g)))
            top = max(top, g)
        axe_grade = max(top, forge["spawn"])
        h = hits_per_second(sword_delay(axe_grade)) * 2
        dps += h * sword_damage(axe_grade) * 1.01
        gps += h * sword_gold(axe_grade)
        auto_hits += h
        touch = best[0] * (forge["axe"] * 0.04 + 0.3)
        dps += TAPS_PER_SECOND * touch
        gps += TAPS_PER_SECOND * best[1]
        return dps, gps, auto_hits

    def offers():
        out = []
        for i, s in enumerate(slots):
            gain = ARMORY_PRICE_GAINS[i]
            if not s["open"]:
                if level >= ARMORY_UNLOCK_LEVELS[i]:
                    out.append((armory_unlock_price(i), ("open", i)))
                continue
            price = sword_price(s["grade"])
            if s["level"] < 100:
                out.append((price // 100 * s["level"] * gain, ("lvl", i)))
            elif s["grade"] + 1 < SWORD_GRADES and level >= sword_user_level(s["grade"]):
                out.append((price * gain, ("promo", i)))
        if forge["spawn"] + 1 < SWORD_GRADES:
            out.append((sword_price(forge["spawn"]), ("spawn", 0)))
        out.append((critical_price(forge["crit"] + 1), ("crit", 0)))
        out.append((axe_damage_price(forge["axe"] + 1), ("axe", 0)))
        out.append((additional_gold_price(forge["gold"] + 1), ("gold", 0)))
        return out

    def buy():
        nonlocal gold
        while True:
            affordable = [o for o in offers() if o[0] <= gold]
            if not affordable:
                return
            price, (kind, i) = min(affordable, key=lambda o: o[0])
            gold -= price
            s = slots[i]
            if kind == "open":
                s["open"] = True
            elif kind == "lvl":
                s["level"] += 1
                toggle[0] ^= 1
                s["bd" if toggle[0] else "bs"] += 1
            elif kind == "promo":
                s.update(grade=s["grade"] + 1, level=1, bd=0, bs=0)
            elif kind == "spawn":
                forge["spawn"] += 1
            else:
                forge[kind] += 1

    def earn(seconds, auto_hits, gps, box_gold):
        nonlocal gold, exp, level, t
        gold += gps * seconds + box_gold
        exp += int(seconds * (auto_hits * (max_major + 1) * 3 + TAPS_PER_SECOND * (max_major + 1) * 3 // 2))
        while level < MAX_LEVEL and exp >= exp_total[level]:
            level += 1
            gold += level_gold_reward(level)
        t += seconds
        buy()

    while t < max_hours * 3600 and major < STAGE_COUNT:
        dps, gps, auto_hits = power()
        if minor < 9:
            health = 4.5 * 1.05 * stage_normal_health(major) * (1 + (minor + 1) / 100)
            fight = health / dps
            singles = 0.01 * (auto_hits + TAPS_PER_SECOND) * fight * stage_normal_gold(major)
            earn(fight + STAGE_PAUSE, auto_hits, gps, stage_normal_gold(major) * 10 + singles)
            minor += 1
        else:
            health = 2.2 * stage_boss_health(major)
            fight = health / dps
            if fight <= BOSS_TIME:
                earn(fight + STAGE_PAUSE, auto_hits, gps, stage_boss_gold(major) * 20)
                log.append((major, t, level, fight, [s["grade"] for s in slots if s["open"]],
                            forge["spawn"], dps))
                major += 1
                max_major = max(max_major, major)
                minor = 0
            else:
                earn(BOSS_TIME + 2.0, auto_hits, gps, 0)
                minor = 0
    if verbose:
        print(" stage  time        level  boss fight  grades by slot      axes  dmg/s")
        for major_, t_, lvl_, fight_, grades_, spawn_, dps_ in log:
            print(f"  {major_ + 1:3d}  {t_ / 60:8.1f} min  {lvl_:4d}   {fight_:5.1f} s    "
                  f"{str(grades_):18s}  {spawn_:3d}  {dps_:.3g}")
    return log


def main():
    if "--pacing" in sys.argv:
        simulate()
        return
    # --out DIR: a scratch content folder (tables/ inside), for trying numbers with
    # EDGEFALL_CONTENT=DIR before they replace the committed ones.
    out = OUT_DIR
    if "--out" in sys.argv:
        out = os.path.join(sys.argv[sys.argv.index("--out") + 1], "tables")
    write_tables(build_tables(), out)


if __name__ == "__main__":
    main()
