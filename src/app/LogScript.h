#pragma once
// The on-screen log console: time-stamped lines, the developer's own (Log) and every engine log
// line from info up, drawn as an overlay window beside the debug panel. It keeps the last
// MAX_LINES: a console left open for a long session must not grow without end.
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace edgefall {

class ImmediateUI;

class LogScript final : public Component, private Log::Listener {
  public:
    static constexpr std::size_t MAX_LINES = 500;

    struct Line {
        Log::Level level = Log::Level::Info;
        std::string text; // "[hh:mm:ss]::message", empty for an AddEnter
    };

    // Whether the scrolling area is shown (the console's buttons always are).
    bool isShowing = true;

    void Awake() override;     // creation: starts collecting the engine's lines
    void OnDestroy() override; // stops collecting

    // "[tag]: message" when the tag is not empty; to the engine log, and as a line here.
    void Log(std::string_view message);
    void Log(std::string_view tag, std::string_view message);
    void ShowHideLog();
    void ClearLog();
    // An empty line, and the area scrolled to its end.
    void AddEnter();

    // Every line as one text, each begun with "\n".
    std::string text() const;
    const std::deque<Line>& lines() const { return m_Lines; }

    // The console window, its top-left corner at position; width and height of the scrolling
    // area in unscaled pixels.
    void Draw(ImmediateUI& ui, Vec2 position, Vec2 areaSize, float scale);

    // "hh:mm:ss" of the game's wall clock, local time on a 12-hour clock (00 is 12).
    static std::string ClockText();

  private:
    void OnLogLine(Log::Level level, std::string_view text) override;
    void Append(Log::Level level, std::string_view message);

    std::deque<Line> m_Lines;
    bool m_Writing = false; // our own line is on its way through the engine log
    bool m_ScrollDown = false;
};

} // namespace edgefall
