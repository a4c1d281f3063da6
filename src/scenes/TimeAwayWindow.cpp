/*
 * Shows the catch-up on time away and then what it brought. BuildTimeAwayWindow makes an opaque
 * overlay with a bar and a separate modal window, hands their parts to a controller and leaves
 * both hidden. While the shared TimeAway is active, each LateUpdate either moves the bar or, once
 * the frames to play are used up, finishes the catch-up, swaps the overlay for the window and
 * fills in the result. The static text functions only build strings from localized formats, so
 * they work without any widgets.
 */
#include "scenes/TimeAwayWindow.h"

#include "core/IntegerUtil.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FillBar.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/KeyboardShortcuts.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "ui/Localize.h"
#include "ui/View.h"

#include <cmath>
#include <string_view>

namespace edgefall {
namespace {

// Puts arg in place of "{n}" of a localized format, by hand: a format read from a file must not
// be able to throw.
void Fill(std::string& format, int n, std::string_view arg) {
    // Only the first "{n}" is replaced. A format without the mark stays as it is and the argument
    // is dropped.
    const std::string mark = "{" + std::to_string(n) + "}";
    if (const size_t at = format.find(mark); at != std::string::npos) format.replace(at, mark.size(), arg);
}

std::string Line(std::string_view key, std::string_view arg) {
    std::string out = Localize(key);
    Fill(out, 0, arg);
    return out;
}

} // namespace

// Hours and minutes are shown when they are not zero, seconds only when both are. 29520 s gives h
// = 8 and m = 492 % 60 = 12; 3605 s gives the hour alone, its 5 s dropped.
std::string TimeAwayWindowController::SpanText(double seconds) {
    // A negative span counts as 0, which ends up as the seconds line with "0".
    const int64_t s = int64_t(std::floor(std::max(0.0, seconds)));
    const int64_t h = s / 3600, m = (s / 60) % 60;
    std::string out;
    if (h > 0) out = Line("TIME_AWAY_HOURS", std::to_string(h));
    // The space goes in only after an hours part, so "45 min" has no leading blank.
    if (m > 0) out += (out.empty() ? "" : " ") + Line("TIME_AWAY_MINUTES", std::to_string(m));
    // Reached only below one minute, so s is 0 to 59 here.
    if (out.empty()) out = Line("TIME_AWAY_SECONDS", std::to_string(s));
    return out;
}

std::string TimeAwayWindowController::ProgressText(double played, double total) {
    std::string out = Localize("TIME_AWAY_PROGRESS");
    Fill(out, 0, SpanText(played));
    Fill(out, 1, SpanText(total));
    return out;
}

std::string TimeAwayWindowController::SpanLine(const scenes::TimeAwayGains& g) {
    // A capped span is wrapped twice: first in the "the most" format, then, like any other, in the
    // "played" one.
    const std::string span = g.capped ? Line("TIME_AWAY_MOST", SpanText(g.seconds)) : SpanText(g.seconds);
    return Line("TIME_AWAY_PLAYED", span);
}

std::string TimeAwayWindowController::GainsText(const scenes::TimeAwayGains& g) {
    std::string out = Line("TIME_AWAY_GOLD", IntegerUtil::ConvertToAbbreviation(g.gold));
    // Experience is turned into a BigInteger only to get the same abbreviation as the gold; the
    // counts below are written out in full.
    out += "\n" + Line("TIME_AWAY_EXP", IntegerUtil::ConvertToAbbreviation(BigInteger(g.exp)));
    out += "\n" + Line("TIME_AWAY_LEVELS", std::to_string(g.levels));
    out += "\n" + Line("TIME_AWAY_STAGES", std::to_string(g.stages));
    out += "\n" + Line("TIME_AWAY_BOSSES_CLEARED", std::to_string(g.bossesCleared));
    out += "\n" + Line("TIME_AWAY_BOSSES_FAILED", std::to_string(g.bossesFailed));
    return out;
}

scenes::TimeAwayGains TimeAwayWindowController::MadeUpGains() {
    scenes::TimeAwayGains g;
    // 29520 s, which SpanText splits into 8 hours and 12 minutes, so both of its parts can be
    // seen.
    g.seconds = 8 * 3600.0 + 12 * 60.0;
    g.away = g.seconds;
    g.gold = BigInteger(98765432);
    g.exp = 45678;
    g.levels = 3;
    g.stages = 57;
    g.bossesCleared = 5;
    g.bossesFailed = 2;
    return g;
}

void TimeAwayWindowController::Start() {
    // The listeners below are kept by other objects, so they hold a handle and do nothing once
    // this controller is gone.
    Handle<TimeAwayWindowController> weak = this;
    if (auto* keys = scenes::KeyboardShortcuts::Instance())
        keys->RegisterWindow(m_View, [weak] {
            if (weak) weak->Close();
        });
    if (m_Ok)
        m_Ok->onClick.AddListener([weak] {
            if (weak) weak->Close();
        });
    const auto& away = scenes::TimeAway::Instance();
    // Puts the overlay up at once if a catch-up is already running, without waiting for the first
    // LateUpdate.
    if (away.catchingUp()) ShowProgress(away.secondsPlayed(), away.secondsToPlay());
}

void TimeAwayWindowController::LateUpdate() {
    auto& away = scenes::TimeAway::Instance();
    if (!away.active()) return;
    // This component only reads the frame counts and does not advance them. Finish must run before
    // result() is read, and the overlay goes off before the window opens, since it covers the
    // whole canvas.
    if (away.framesPlayed() >= away.framesToPlay()) {
        away.Finish();
        if (m_Overlay) m_Overlay->SetActive(false);
        Show(*away.result());
        return;
    }
    ShowProgress(away.secondsPlayed(), away.secondsToPlay());
}

void TimeAwayWindowController::ShowProgress(double played, double total) {
    if (m_Overlay && !m_Overlay->activeSelf()) m_Overlay->SetActive(true);
    // The share played, scaled to the bar's range and cut to a whole number: 7200 s of 28800 s is
    // 0.25, so 250 of 1000. A total of 0 gives an empty bar instead of a division by zero.
    if (m_Bar) m_Bar->SetValue(total > 0.0 ? int(played / total * BAR_MAX) : 0);
    const auto minute = int64_t(played / 60.0);
    // The bar moves on every call, but the text is built and localized once per played minute. The
    // field starts at -1, so minute 0 counts as a change and the first call writes the text.
    if (minute == m_ShownMinute) return;
    m_ShownMinute = minute;
    if (m_Progress) m_Progress->SetText(ProgressText(played, total));
}

// The texts are set before the window is switched on, so it opens already filled. Each part is
// optional and is skipped when null.
void TimeAwayWindowController::Show(const scenes::TimeAwayGains& gains) {
    if (m_Span) m_Span->SetText(SpanLine(gains));
    if (m_Gains) m_Gains->SetText(GainsText(gains));
    if (m_Window) m_Window->SetActive(true);
    if (m_View) m_View->Show(true);
}

// Undoes Show in the opposite order: the view first, then the window object.
void TimeAwayWindowController::Close() {
    if (m_View) m_View->Show(false);
    if (m_Window) m_Window->SetActive(false);
}

bool TimeAwayWindowController::isOpen() const {
    return m_Window && m_Window->activeSelf();
}

bool TimeAwayWindowController::overlayShown() const {
    return m_Overlay && m_Overlay->activeSelf();
}

} // namespace edgefall

namespace edgefall::scenes {
namespace {
constexpr Color OVERLAY{20, 18, 30, 255};
constexpr Color BAR_BACK{52, 48, 70, 255};
constexpr Color BAR_FILL{246, 196, 74, 255};
constexpr Color GOLD{255, 214, 102, 255};
constexpr Vec2 PANEL_SIZE{600.f, 640.f};
} // namespace

void BuildTimeAwayWindow(MainSceneRefs&) {
    // Over every other canvas: while catching up it is all that is drawn.
    GameObject* canvasGo = GameObject::Create("TimeAwayCanvas");
    canvasGo->AddComponent<Canvas>()->sortingOrder = 3;
    Transform* canvas = &canvasGo->transform();

    GameObject* overlay = MakeRect("CatchingUp", canvas, {0.f, 0.f},
                                   {float(gfx::CANVAS_WIDTH), float(gfx::CANVAS_HEIGHT)}, {0.f, 0.f});
    overlay->AddComponent<Image>()->color = OVERLAY; // opaque, and takes every tap
    Transform* o = &overlay->transform();
    MakeTitle(o, {360.f, 520.f}, {640.f, 64.f}, 40.f, TEXT_COLOR, "TIME_AWAY_CATCHING_UP_TITLE");
    Text* note = MakeText("Note", o, {360.f, 600.f}, {600.f, 90.f}, "", 26.f, LABEL_COLOR);
    note->wrap = true;
    Localize(note, "TIME_AWAY_CATCHING_UP_NOTE");
    // The bar's maximum has to be the same BAR_MAX that ShowProgress scales to.
    FillBar* bar = MakeFillBar("Bar", o, {360.f, 700.f}, {560.f, 36.f}, BAR_BACK, BAR_FILL,
                               TimeAwayWindowController::BAR_MAX);
    Text* progress = MakeText("Progress", o, {360.f, 766.f}, {640.f, 56.f}, "", 30.f, TEXT_COLOR);

    const ModalWindow modal = MakeModalWindow("TimeAwayWindow", canvas, 640.f, PANEL_SIZE);
    Transform* panel = modal.panel;
    const float top = modal.top;
    Text* wTitle = MakeText("Title", panel, {0.f, top + 60.f}, {PANEL_SIZE.x - 60.f, 60.f}, "", 38.f, GOLD);
    wTitle->bold = true;
    Localize(wTitle, "TIME_AWAY_TITLE");
    Text* span =
        MakeText("Span", panel, {0.f, top + 130.f}, {PANEL_SIZE.x - 60.f, 70.f}, "", 26.f, LABEL_COLOR);
    span->wrap = true;
    Text* gains = MakeText("Gains", panel, {0.f, top + 330.f}, {PANEL_SIZE.x - 120.f, 300.f}, "", 30.f,
                           TEXT_COLOR, gfx::HAlign::Left);
    Button* ok = MakeLabelButton("Ok", panel, {0.f, PANEL_SIZE.y * 0.5f - 70.f}, {280.f, 84.f}, BUTTON_COLOR,
                                 "TIME_AWAY_OK", 30.f, 18.f);

    // The controller sits on an object of its own, so switching off the overlay or the window does
    // not switch it off too.
    auto* c = GameObject::Create("TimeAwayWindowController")->AddComponent<TimeAwayWindowController>();
    c->m_Overlay = overlay;
    c->m_Bar = bar;
    c->m_Progress = progress;
    c->m_Window = modal.window;
    c->m_View = modal.view;
    c->m_Span = span;
    c->m_Gains = gains;
    c->m_Ok = ok;
    overlay->SetActive(false);
    modal.window->SetActive(false);
}

} // namespace edgefall::scenes
