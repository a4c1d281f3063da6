#pragma once
// The max-damage board: the top entries the server's service reads back (rank, name, record,
// when), the player's own row marked, a loading text while the read is in flight and a text for
// an empty board. It opens from the Ranking button when signed in; the offline service still
// answers with its sign-in toast and never opens it.
#include "data/WebDavCloudService.h"
#include "engine/Component.h"
#include "scenes/WebDavFollower.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace edgefall {

class Button;
class GameObject;
class Image;
class Text;
class View;

class LeaderboardWindowController final : public Component {
  public:
    using Entry = WebDavCloudService::LeaderboardEntry;
    static constexpr size_t ROWS = WebDavCloudService::LEADERBOARD_TOP;

    struct Row {
        GameObject* go = nullptr;
        Image* back = nullptr;
        Text* rank = nullptr;
        Text* name = nullptr;
        Text* record = nullptr;
        Text* when = nullptr;
    };

    GameObject* m_Window = nullptr; // set in the scene
    View* m_View = nullptr;
    Text* m_Status = nullptr; // loading, empty board, or a failed read
    Button* m_CloseButton = nullptr;
    Button* m_RankingButton = nullptr; // the main screen's: opens the window as its read goes out
    std::vector<Row> m_Rows;

    // Open with the loading text; the service's answer fills it.
    void OpenLoading();
    // Open with these entries, highest first; the row whose name is playerName is marked.
    void Show(const std::vector<Entry>& top, std::string_view playerName);
    void Close();
    bool isOpen() const;
    bool loading() const { return m_Loading; }
    // The row index marked as the player's, or -1.
    int playerRow() const { return m_PlayerRow; }

    // The name the board knows the player by: the cloud user name (the service posts under it).
    static std::string PlayerName();
    // "2026-12-24 15:57" (UTC) from wall-clock milliseconds; empty for no time.
    static std::string WhenText(int64_t milliseconds);

    void Awake() override; // creation: the records are written again on a notation change
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Hook(WebDavCloudService& service);
    void SetStatus(std::string_view key);
    WebDavCloudService* m_Hooked = nullptr;
    scenes::WebDavFollower m_Service;
    bool m_Loading = false;
    int m_FailuresAtOpen = 0;
    int m_PlayerRow = -1;
    std::vector<Entry> m_Shown; // the rows' records, for a notation change
};

} // namespace edgefall

namespace edgefall::scenes {
struct MainSceneRefs;
// The window, hidden, on the window canvas.
void BuildLeaderboardWindow(MainSceneRefs& refs);
} // namespace edgefall::scenes
