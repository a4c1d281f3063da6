/*
 * Turns the stored statistics into ready row texts and feeds them to a list. Opening the screen,
 * the one-second timer and a new notation lead to Refresh, which syncs the statistics with the
 * player's stage, rewrites m_Rows and makes the list draw again. The list then calls onBind for a
 * row, and Bind copies the kept texts into it. m_Source carries the row count to the list, so it
 * must follow the size of m_Rows.
 */
#include "progression/StatisticsView.h"

#include "core/EventIds.h"
#include "core/EventManager.h"
#include "core/IntegerUtil.h"
#include "data/ArmoryData.h"
#include "data/DatabaseManager.h"
#include "data/StatisticsData.h"
#include "engine/GameObject.h"
#include "engine/ListView.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "ui/Localize.h"

#include <algorithm>
#include <cmath>

namespace edgefall {
namespace {

// The first `tag` of a localized format replaced by arg (by hand: a format from a file must not
// be able to throw).
void Fill(std::string& format, std::string_view tag, std::string_view arg) {
    const size_t at = format.find(tag);
    if (at != std::string::npos) format.replace(at, tag.size(), arg);
}

std::string SourceLabel(int source) {
    switch (source) {
    case StatSource::AXES:
        return Localize("STATS_SOURCE_AXES");
    case StatSource::TOUCH:
        return Localize("STATS_SOURCE_TOUCH");
    case StatSource::BOXES:
        return Localize("STATS_SOURCE_BOXES");
    case StatSource::FEVER:
        return Localize("STATS_SOURCE_FEVER");
    case StatSource::BOOSTS:
        return Localize("STATS_SOURCE_BOOSTS");
    default: {
        // The remaining sources are weapon slots counted from 0, so source 2 is labelled with a 3.
        std::string label = Localize("STATS_SOURCE_SLOT");
        Fill(label, "{0}", std::to_string(source + 1));
        return label;
    }
    }
}

std::string BestStageText(int bestStage, int stageCount) {
    // Ten stages make one major stage: 27 splits into 2 and 7 and is shown as 3 and 8. A major
    // index at or past stageCount has no numbered title and gets the chaos label instead.
    const int major = bestStage / 10, minor = bestStage % 10;
    if (major >= stageCount) return Localize("UI_CHAOS_STAGE");
    std::string text = Localize("UI_STAGE_TITLE");
    Fill(text, "{0}", std::to_string(major + 1));
    Fill(text, "{1}", std::to_string(minor + 1));
    return text;
}

} // namespace

std::string StatisticsView::TimePlayedText(double seconds) {
    // Whole minutes, rounded down; a negative, infinite or NaN time counts as 0. For example, 3725
    // seconds give 62 minutes, which fill the hours format with 1 and 2.
    const long minutes = std::isfinite(seconds) && seconds > 0.0 ? long(seconds / 60.0) : 0;
    std::string text = Localize(minutes >= 60 ? "STATS_HOURS_MINUTES" : "STATS_MINUTES");
    if (minutes >= 60) {
        Fill(text, "{0}", std::to_string(minutes / 60));
        Fill(text, "{1}", std::to_string(minutes % 60));
    } else {
        Fill(text, "{0}", std::to_string(minutes));
    }
    return text;
}

void StatisticsView::Show(bool value) {
    View::Show(value);
    EventManager& events = EventManager::Instance();
    if (value) {
        // A new notation shows at once, not at the next second.
        events.Listen(EventId::NOTATION_CHANGED, this,
                      [this](std::string_view, const void*, const EventParam&) {
                          if (isShown()) Refresh();
                      });
        Refresh();
    } else {
        events.UnlistenAll(this);
    }
}

void StatisticsView::OnDestroy() {
    // A screen destroyed while open has not been through Show(false), and its listener holds this
    // pointer.
    EventManager::Instance().UnlistenAll(this);
}

void StatisticsView::Update() {
    if (!isShown()) return;
    m_SinceRefresh += Time::unscaledDeltaTime();
    if (m_SinceRefresh >= REFRESH_INTERVAL) Refresh();
}

void StatisticsView::Refresh() {
    // Any refresh restarts the wait, so one caused by a notation change also puts off the timed
    // one.
    m_SinceRefresh = 0.0;
    ++m_RefreshCount;
    DatabaseManager& db = DatabaseManager::Instance();
    StatisticsData& stats = db.statisticsData();
    const UserData& user = db.userData();
    stats.Sync(user.majorStageIdx(), user.minorStageIdx(), user.maxMajorStageIdx());

    // A slot still locked has nothing to show, unless it once had a sword (a rebirth keeps the
    // armory, but a save from elsewhere may not).
    std::vector<ArmoryData>& armory = db.armoryData();
    const int slots = std::min<int>(int(armory.size()), StatSource::MAX_SLOTS);
    std::array<int, StatSource::COUNT> sources{};
    size_t sourceCount = 0;
    for (int i = 0; i < slots; ++i)
        if (armory[size_t(i)].isUnlocked() || !stats.damage(i).IsZero() || !stats.gold(i).IsZero())
            sources[sourceCount++] = i;
    for (int s = StatSource::AXES; s < StatSource::COUNT; ++s)
        sources[sourceCount++] = s;
    constexpr size_t COUNT_ROWS = 3;
    // Sized once before any row is touched, because the references taken below would dangle if the
    // vector grew later. A new row has id -1, which matches no source or pair, so its labels get
    // built.
    m_Rows.resize(sourceCount + COUNT_ROWS);
    size_t r = 0;
    for (size_t i = 0; i < sourceCount; ++i) {
        const int s = sources[i];
        RowTexts& row = m_Rows[r++];
        // Labels are looked up again only when this position changes its source, as when a slot
        // opens and the rows below move down.
        if (row.id != s) row.labels = {SourceLabel(s), std::string()};
        row.id = s;
        row.isSource = true;
        row.values[0] = IntegerUtil::ConvertToAbbreviation(stats.recentDamage(s));
        row.values[1] = IntegerUtil::ConvertToAbbreviation(stats.damage(s));
        row.values[2] = IntegerUtil::ConvertToAbbreviation(stats.recentGold(s));
        row.values[3] = IntegerUtil::ConvertToAbbreviation(stats.gold(s));
    }
    // Pair ids start after the last source id, so a position that turns from a source into a pair
    // is noticed.
    int pairId = StatSource::COUNT;
    auto pair = [&](std::string_view key0, std::string value0, std::string_view key1, std::string value1) {
        RowTexts& row = m_Rows[r++];
        if (row.id != pairId) row.labels = {Localize(key0), Localize(key1)};
        row.id = pairId++;
        row.isSource = false;
        row.values[0] = std::move(value0);
        row.values[1] = std::move(value1);
    };
    auto count = [](int n) { return IntegerUtil::ConvertToAbbreviation(BigInteger(n)); };
    pair("STATS_KILLS", IntegerUtil::ConvertToAbbreviation(stats.kills()), "STATS_DUNGEON_RUNS",
         count(stats.dungeonRuns()));
    pair("STATS_BOSSES_CLEARED", count(stats.bossesCleared()), "STATS_BOSSES_FAILED",
         count(stats.bossesFailed()));
    // These two change rarely and their formats may be long: rebuilt only when they do.
    const int minutes =
        std::isfinite(user.playTime()) && user.playTime() > 0 ? int(user.playTime() / 60.0) : 0;
    const bool stageChanged = stats.bestStage() != m_ShownBestStage;
    const bool timeChanged = minutes != m_ShownMinutes;
    m_ShownBestStage = stats.bestStage();
    m_ShownMinutes = minutes;
    // The arguments below are evaluated before pair runs, so pairId is still this row's id in
    // them. An unchanged text is moved out of the row and pair moves it back in; a row that held
    // something else has its texts rebuilt.
    RowTexts& last = m_Rows[r];
    pair("STATS_BEST_STAGE",
         stageChanged || last.id != pairId ? BestStageText(stats.bestStage(), db.GetTotalStagesCount())
                                           : std::move(last.values[0]),
         "STATS_TIME_PLAYED",
         timeChanged || last.id != pairId ? TimePlayedText(user.playTime()) : std::move(last.values[1]));

    if (!m_List) return;
    if (!m_Bound) {
        m_Bound = true;
        m_List->onBind = [this](GameObject& go, size_t index) {
            if (auto* row = go.GetComponent<StatisticsRow>()) Bind(*row, index);
        };
    }
    // A changed row count or a list showing another source needs the source set again; otherwise a
    // refresh is enough.
    if (m_Source.n != m_Rows.size() || m_List->source() != &m_Source) {
        m_Source.n = m_Rows.size();
        m_List->SetSource(&m_Source);
    } else {
        m_List->Refresh();
    }
}

// A row object may have held the other kind before, so both groups are switched on each bind, and
// just the visible group gets text.
void StatisticsView::Bind(StatisticsRow& row, size_t index) const {
    if (index >= m_Rows.size()) return;
    const RowTexts& texts = m_Rows[index];
    const bool source = texts.isSource;
    if (row.m_Label) {
        row.m_Label->SetEnabled(source);
        if (source) row.m_Label->text = texts.labels[0];
    }
    for (Text* kind : row.m_Kinds)
        if (kind) kind->SetEnabled(source);
    for (size_t i = 0; i < row.m_Values.size(); ++i)
        if (Text* t = row.m_Values[i]) {
            t->SetEnabled(source);
            if (source) t->text = texts.values[i];
        }
    for (size_t i = 0; i < 2; ++i) {
        if (Text* t = row.m_CountLabels[i]) {
            t->SetEnabled(!source);
            if (!source) t->text = texts.labels[i];
        }
        if (Text* t = row.m_CountValues[i]) {
            t->SetEnabled(!source);
            if (!source) t->text = texts.values[i];
        }
    }
}

} // namespace edgefall
