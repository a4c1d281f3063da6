#pragma once
// What the player sees of the time away: while it is played, a screen over everything with a bar
// ("Catching up… 3 h 12 min of 8 h"); when it is done, a window of what was gained with an OK
// button. It is also the main scene's part that ends the catch-up on its last frame.
#include "engine/Component.h"
#include "scenes/TimeAway.h"

#include <string>

namespace edgefall {

class Button;
class FillBar;
class GameObject;
class Text;
class View;

class TimeAwayWindowController final : public Component {
  public:
    static constexpr int BAR_MAX = 1000;

    GameObject* m_Overlay = nullptr; // the catching-up screen
    FillBar* m_Bar = nullptr;
    Text* m_Progress = nullptr;
    GameObject* m_Window = nullptr; // the window of gains
    View* m_View = nullptr;
    Text* m_Span = nullptr;
    Text* m_Gains = nullptr;
    Button* m_Ok = nullptr;

    void Start() override;
    void LateUpdate() override; // ends the catch-up on its last frame, then shows the gains

    void ShowProgress(double played, double total);
    void Show(const scenes::TimeAwayGains& gains);
    void Close();
    bool isOpen() const;
    bool overlayShown() const;

    // "Catching up… 3 h 12 min of 8 h"
    static std::string ProgressText(double played, double total);
    // "Your swords fought on for 3 h 12 min", or "... 12 h (the most)" past the cap.
    static std::string SpanLine(const scenes::TimeAwayGains& gains);
    // One line for each gain.
    static std::string GainsText(const scenes::TimeAwayGains& gains);
    // A span in the player's language: "3 h 12 min", "45 min", "50 s".
    static std::string SpanText(double seconds);
    // Made-up gains for a look at the window (--show away).
    static scenes::TimeAwayGains MadeUpGains();

  private:
    int64_t m_ShownMinute = -1; // the progress text is made again only when its minute changes
};

} // namespace edgefall

namespace edgefall::scenes {
struct MainSceneRefs;
// The catching-up screen and the window, hidden, on a canvas of their own over every other.
void BuildTimeAwayWindow(MainSceneRefs& refs);
} // namespace edgefall::scenes
