/*
 * Keeps a level and an experience bar in step. Initialize sets both from saved values, and Add
 * moves them on, reporting a new level through its callback. The bar counts from the start of the
 * current level, so its maximum is the difference between two neighbouring totals from TotalExp.
 */
#include "ui/LevelProgressBar.h"

#include "engine/Text.h"
#include "ui/Localize.h"
#include "ui/ProgressBar.h"

#if __has_include("data/DatabaseManager.h")
#include "data/DatabaseManager.h"
#define EDGEFALL_HAS_DATABASE 1
#endif

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace edgefall {

int32_t LevelProgressBar::TotalExp(int32_t level) const {
    // A supplied function takes precedence over the database table; a build without the database
    // header falls back to 0.
    if (m_TotalExpForLevel) return m_TotalExpForLevel(level);
#ifdef EDGEFALL_HAS_DATABASE
    return DatabaseManager::Instance().FindTotalExpForLevel(level);
#else
    return 0;
#endif
}

void LevelProgressBar::SetBarValue(int32_t value) {
    m_BarValue = std::min(value, m_BarMax); // the bar never holds more than its maximum
    if (m_ProgressBar) m_ProgressBar->value(m_BarValue);
}

void LevelProgressBar::SetUpBar(int32_t level) {
    if (level < m_MaxLevel) {
        const int32_t begin = TotalExp(level);
        // With totals of 100 for level 2 and 250 for level 3, a player at level 2 with 130 gets a
        // maximum of 150 and a value of 30.
        m_BarMax = TotalExp(level + 1) - begin;
        if (m_ProgressBar) m_ProgressBar->max(m_BarMax);
        SetBarValue(m_TotalExp - begin);
    } else {
        // There is no next level to measure against, so value and maximum are both the top level's
        // total.
        m_BarMax = TotalExp(m_MaxLevel);
        if (m_ProgressBar) m_ProgressBar->max(m_BarMax);
        SetBarValue(m_BarMax);
    }
}

void LevelProgressBar::ShowLevel() {
    if (!m_LevelText) return;
    std::string text = m_LevelFormat;
    // A format that can't be filled is replaced by the bare number.
    if (!FillFormat(text, std::to_string(m_Level))) text = std::to_string(m_Level);
    m_LevelText->text = std::move(text);
}

void LevelProgressBar::Initialize(int32_t level, int32_t totalExp) {
    m_Level = std::min(level, m_MaxLevel);
    m_TotalExp = totalExp;
    SetUpBar(m_Level);
    ShowLevel();
}

int32_t LevelProgressBar::SaturatingAdd(int32_t a, int32_t b) {
    // The sum is taken in 64 bits, where two 32-bit values can't overflow, and clamped afterwards.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void LevelProgressBar::Add(int32_t exp, const std::function<void(int32_t)>& overflowCallback) {
    if (m_Level >= m_MaxLevel) {
        m_Level = m_MaxLevel;
        return;
    }
    // A saved total near the 32-bit top must not wrap round to a negative bar.
    m_TotalExp = SaturatingAdd(m_TotalExp, exp);
    const int32_t v = SaturatingAdd(m_BarValue, exp);
    if (v >= m_BarMax) {
        // Saved first because SetUpBar overwrites m_BarMax. From 80 of 100, a gain of 50 makes v
        // 130, and 30 carries over into the next level.
        const int32_t oldMax = m_BarMax;
        ++m_Level;
        ShowLevel();
        SetUpBar(m_Level);
        if (overflowCallback) overflowCallback(m_Level);
        // Only the rest beyond this level shows; a gain over several levels leaves a full bar.
        SetBarValue(v - oldMax);
    } else {
        SetBarValue(v);
    }
}

} // namespace edgefall
