#pragma once
// The engine log: debug, info, warning and error lines for developers. The game never shows these to
// the player. Tests capture lines with Log::Capture instead of reading stderr.
#include <string>
#include <string_view>
#include <vector>

namespace edgefall::Log {

enum class Level { Debug, Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

// Chatter for a developer at work (a line per repair touch): kept off the console and the log
// file unless debug lines are on; captures always see it.
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

void SetDebugEnabled(bool enabled);
// Silences the console sink (headless runs that print a report on stdout keep stderr quiet).
void SetConsoleEnabled(bool enabled);
// Also appends every line to this file (the data folder's log), on disk at once from info up;
// empty path stops it.
void SetFile(const std::string& path);

// While alive, records every line logged (lines still reach the other sinks).
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return m_Lines; }
    bool Contains(Level level, std::string_view text) const; // a line of that level holding text
    size_t Count(Level level) const;
    void Clear() { m_Lines.clear(); }

  private:
    friend void Write(Level, std::string_view);
    std::vector<Line> m_Lines;
    Capture* m_Previous = nullptr;
};

void Write(Level level, std::string_view text);

// Sees every line from info up as it is logged (the in-game console). A line logged from inside
// OnLogLine reaches the other sinks but no listener.
class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnLogLine(Level level, std::string_view text) = 0;
};
void AddListener(Listener* listener);
void RemoveListener(Listener* listener);

} // namespace edgefall::Log
