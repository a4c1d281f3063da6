#pragma once
// The player's level number and the experience bar towards the next level. It keeps its own
// copy of level and total experience, moved in step with the player record by the currency
// controller. One Add raises at most one level.
#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

namespace edgefall {

class Text;
class ProgressBar;

class LevelProgressBar final : public Component {
  public:
    using ExpForLevel = std::function<int32_t(int32_t level)>;

    Text* m_LevelText = nullptr;          // set by the builder
    std::string m_LevelFormat = "{0}";    // the localized level text; {0} is the level
    ProgressBar* m_ProgressBar = nullptr; // set by the builder
    int32_t m_MaxLevel = 100;
    // T(L), the total experience at which level L begins; the database's experience table
    // when left empty.
    ExpForLevel m_TotalExpForLevel;

    void Initialize(int32_t level, int32_t totalExp);
    void Add(int32_t exp, const std::function<void(int32_t)>& overflowCallback);

    int32_t level() const { return m_Level; }
    int32_t totalExp() const { return m_TotalExp; }
    int32_t barMax() const { return m_BarMax; }
    int32_t barValue() const { return m_BarValue; }

  private:
    static int32_t SaturatingAdd(int32_t a, int32_t b);
    int32_t TotalExp(int32_t level) const;
    void SetUpBar(int32_t level);
    void SetBarValue(int32_t value);
    void ShowLevel();

    int32_t m_Level = 1;
    int32_t m_TotalExp = 0;
    int32_t m_BarMax = 1;
    int32_t m_BarValue = 0;
};

} // namespace edgefall
