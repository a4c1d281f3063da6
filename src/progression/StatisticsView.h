#pragma once
// The statistics screen: damage and gold by source, over the last minute and in total, then the
// player's lifetime counts and time played. Its texts are rebuilt once a second while it is open,
// and at once for a new number notation, and kept between refreshes: the list binds its rows
// from them, so a frame in between builds no text.
#include "engine/Component.h"
#include "engine/ListSource.h"
#include "ui/View.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class ListView;
class Text;

// One list row: a source's label over two lines of numbers (damage, gold; last minute, total),
// or two counts side by side.
class StatisticsRow final : public Component {
  public:
    Text* m_Label = nullptr;
    std::array<Text*, 2> m_Kinds{};  // the captions of the damage and the gold line
    std::array<Text*, 4> m_Values{}; // damage last minute, damage total, gold last minute, gold total
    std::array<Text*, 2> m_CountLabels{};
    std::array<Text*, 2> m_CountValues{};
};

class StatisticsView final : public View {
  public:
    static constexpr double REFRESH_INTERVAL = 1.0;

    ListView* m_List = nullptr; // set by the builder

    struct RowTexts {
        int id = -1; // StatSource, or a pair of counts from StatSource::COUNT on
        bool isSource = false;
        std::array<std::string, 2> labels; // a source's name; or the two counts' names
        std::array<std::string, 4> values; // a source's four numbers; or the two counts' values
    };

    void Show(bool value) override; // opening refreshes at once, as does a new notation while open
    void Update() override;         // while open: once a second
    void OnDestroy() override;
    void Refresh();
    const std::vector<RowTexts>& rows() const { return m_Rows; }
    int refreshCount() const { return m_RefreshCount; }

    // "3 h 12 min", or "12 min" under an hour, from the localized formats.
    static std::string TimePlayedText(double seconds);

  private:
    class Source final : public ListSource {
      public:
        size_t n = 0;
        size_t count() const override { return n; }
    };
    void Bind(StatisticsRow& row, size_t index) const;

    std::vector<RowTexts> m_Rows;
    Source m_Source;
    int m_ShownBestStage = -1, m_ShownMinutes = -1;
    double m_SinceRefresh = 0.0;
    int m_RefreshCount = 0;
    bool m_Bound = false;
};

} // namespace edgefall
