#pragma once
// The window that asks which game to keep when this computer's game is ahead of the cloud copy
// about to replace it, or when a save met a cloud copy changed elsewhere: both games side by side
// (level, stage, gold, play time, saved time), "keep the cloud copy" and "keep this computer's".
#include "data/SaveSummary.h"
#include "engine/Component.h"
#include "scenes/WebDavFollower.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace edgefall {

class Button;
class GameObject;
class Text;
class View;
class WebDavCloudService;

class CloudChoiceWindowController final : public Component {
  public:
    GameObject* m_Window = nullptr;
    View* m_View = nullptr; // Escape keeps this computer's game
    Text* m_Local = nullptr;
    Text* m_Cloud = nullptr;
    Button* m_KeepLocal = nullptr;
    Button* m_KeepCloud = nullptr;

    // Shows both games; the player's answer goes to `answer` once (true: keep the cloud copy), and
    // to every question still open from before.
    void Show(const SaveSummary& local, const SaveSummary& cloud, std::function<void(bool)> answer);
    // Show, with a save that does not say when it was made dated by its file or the server.
    void Ask(SaveSummary local, SaveSummary cloud, std::function<void(bool)> answer);
    void Choose(bool keepCloud);
    bool isOpen() const;
    static std::string Describe(const SaveSummary& s);
    // "3 h 12 min", "45 min", "40 s" (localized); rounded down.
    static std::string PlayTimeText(double seconds);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Hook(WebDavCloudService& service);
    std::vector<std::function<void(bool)>> m_Answers; // the questions open, oldest first
    WebDavCloudService* m_Hooked = nullptr;
    scenes::WebDavFollower m_Service;
};

} // namespace edgefall

namespace edgefall::scenes {
struct MainSceneRefs;
// The window, hidden, on the window canvas; the cloud load and the cloud saves ask through it.
void BuildCloudChoiceWindow(MainSceneRefs& refs);
} // namespace edgefall::scenes
