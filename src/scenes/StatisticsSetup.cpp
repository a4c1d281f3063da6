// The statistics screen: a fixed header naming the number columns over a list of rows, each
// source's damage and gold (last minute, total), then the lifetime counts two by two. The counter that feeds
// the statistics from the battle sits on the screens' canvas, which is never hidden.
#include "battle/StatisticsCounter.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Text.h"
#include "engine/UIRect.h"
#include "progression/StatisticsView.h"
#include "scenes/SceneBuild.h"
#include "scenes/ScreenSetup.h"

namespace edgefall::scenes {
namespace {
constexpr Color ROW{40, 37, 60, 255};
constexpr Color DAMAGE_COLOR{255, 168, 150, 255};
constexpr Color GOLD_COLOR{255, 216, 110, 255};
constexpr float ROW_HEIGHT = 80.f;
constexpr float HEADER_HEIGHT = 40.f;
// Row-local x (the row's centre is 0) of a source row: the name, the line captions, then the
// last minute's and the total's numbers, right-aligned, wide enough for the longest notation.
constexpr float LEFT = -ROW_WIDTH * 0.5f + 16.f;
constexpr float RIGHT = ROW_WIDTH * 0.5f - 14.f;
constexpr float LABEL_WIDTH = 170.f;
constexpr float KIND_LEFT = LEFT + LABEL_WIDTH + 4.f;
constexpr float KIND_WIDTH = 100.f;
constexpr float NUMBER_WIDTH = (RIGHT - KIND_LEFT - KIND_WIDTH - 10.f) * 0.5f;
constexpr float MINUTE_X = KIND_LEFT + KIND_WIDTH + NUMBER_WIDTH * 0.5f;
constexpr float TOTAL_X = RIGHT - NUMBER_WIDTH * 0.5f;
constexpr float LINE = 17.f; // the damage line above the centre, the gold line below
// A row of two counts: each half its name on the left and its value on the right.
constexpr float HALF = ROW_WIDTH * 0.5f;
constexpr float COUNT_VALUE_WIDTH = 140.f;

void BuildStatisticsRow(GameObject& go) {
    go.AddComponent<UIRect>()->SetSize({ROW_WIDTH, ROW_HEIGHT});
    MakeRowBack(go, ROW)->cornerRadius = 14.f;
    Transform* t = &go.transform();
    auto* row = go.AddComponent<StatisticsRow>();
    row->m_Label = MakeText("Label", t, {LEFT + LABEL_WIDTH * 0.5f, 0.f}, {LABEL_WIDTH, ROW_HEIGHT - 8.f}, "",
                            23.f, TEXT_COLOR, gfx::HAlign::Left);
    row->m_Label->bold = true;
    const char* kinds[] = {"STATS_HEADER_DAMAGE", "STATS_HEADER_GOLD"};
    const Color colors[] = {DAMAGE_COLOR, GOLD_COLOR};
    for (int k = 0; k < 2; ++k) {
        const float y = k == 0 ? -LINE : LINE;
        row->m_Kinds[size_t(k)] = MakeText("Kind" + std::to_string(k), t, {KIND_LEFT + KIND_WIDTH * 0.5f, y},
                                           {KIND_WIDTH, 30.f}, "", 18.f, colors[k], gfx::HAlign::Left);
        Localize(row->m_Kinds[size_t(k)], kinds[k]);
        for (int c = 0; c < 2; ++c) {
            Text* value = MakeText("Value" + std::to_string(2 * k + c), t, {c == 0 ? MINUTE_X : TOTAL_X, y},
                                   {NUMBER_WIDTH, 32.f}, "", 22.f, colors[k], gfx::HAlign::Right);
            value->bold = c == 1;
            row->m_Values[size_t(2 * k + c)] = value;
        }
    }
    for (int h = 0; h < 2; ++h) {
        const float left = -HALF + float(h) * HALF + 16.f, right = float(h) * HALF - 14.f;
        const float labelWidth = right - left - COUNT_VALUE_WIDTH - 4.f;
        row->m_CountLabels[size_t(h)] =
            MakeText("CountLabel" + std::to_string(h), t, {left + labelWidth * 0.5f, 0.f},
                     {labelWidth, ROW_HEIGHT - 8.f}, "", 20.f, LABEL_COLOR, gfx::HAlign::Left);
        row->m_CountLabels[size_t(h)]->wrap = true;
        Text* value =
            MakeText("CountValue" + std::to_string(h), t, {right - COUNT_VALUE_WIDTH * 0.5f, 0.f},
                     {COUNT_VALUE_WIDTH, ROW_HEIGHT - 8.f}, "", 23.f, TEXT_COLOR, gfx::HAlign::Right);
        value->bold = true;
        row->m_CountValues[size_t(h)] = value;
    }
}

// The column titles over the rows: the sources, then "Last min" and "Total" over the numbers.
void BuildHeader(Transform* body, float width) {
    GameObject* header =
        MakeRect("Header", body, {width * 0.5f, HEADER_HEIGHT * 0.5f + 6.f}, {ROW_WIDTH, HEADER_HEIGHT});
    Transform* t = &header->transform();
    Text* source = MakeText("Source", t, {LEFT + LABEL_WIDTH * 0.5f, 0.f}, {LABEL_WIDTH, 30.f}, "", 19.f,
                            LABEL_COLOR, gfx::HAlign::Left);
    Localize(source, "STATS_HEADER_SOURCE");
    Text* minute = MakeText("Minute", t, {MINUTE_X, 0.f}, {NUMBER_WIDTH, 30.f}, "", 19.f, LABEL_COLOR,
                            gfx::HAlign::Right);
    Localize(minute, "STATS_HEADER_MINUTE");
    Text* total =
        MakeText("Total", t, {TOTAL_X, 0.f}, {NUMBER_WIDTH, 30.f}, "", 19.f, LABEL_COLOR, gfx::HAlign::Right);
    Localize(total, "STATS_HEADER_TOTAL");
}
} // namespace

void BuildStatisticsScreen(const ScreensSetup& setup, ScreensRefs& out) {
    setup.canvas->gameObject().AddComponent<StatisticsCounter>();

    ScreenFrame frame = MakeScreenFrame(setup.canvas, "StatisticsView", "STATS_TITLE");
    BuildHeader(frame.body, frame.bodySize.x);
    ListFrame list = MakeList(frame.body, "List", {0.f, HEADER_HEIGHT + 8.f},
                              {frame.bodySize.x, frame.bodySize.y - HEADER_HEIGHT - 12.f});
    list.list->cellSize = {ROW_WIDTH, ROW_HEIGHT};
    list.list->spacing = {0.f, 8.f};
    list.list->padding = 4.f;
    list.list->rowTemplate = setup.templates->Add("StatisticsRow", BuildStatisticsRow);

    auto* view = frame.root->AddComponent<StatisticsView>();
    view->m_View = frame.root;
    view->m_List = list.list;
    frame.root->SetActive(false);

    out.statisticsView = view;
    Handle<StatisticsView> weak = view;
    out.statisticsShow = [weak](bool value) {
        if (weak) weak->Show(value);
    };
    out.statisticsClose = frame.close;
}

} // namespace edgefall::scenes
