/*
 * Shows the top damage records in a modal window that is built once, hidden, and refilled for each
 * list. The ranking button hooks the cloud service and puts the window into its loading state; the
 * service's callback then passes the entries to Show, which fills the fixed rows. While loading,
 * Update watches the service's failure counter and turns a rise into the failed message. m_Loading
 * links these steps, and m_Shown keeps the last entries so that the records can be redrawn when
 * the number notation changes.
 */
#include "scenes/LeaderboardWindow.h"

#include "core/BigInteger.h"
#include "core/IntegerUtil.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/KeyboardShortcuts.h"
#include "scenes/MainSceneRefs.h"
#include "scenes/SceneBuild.h"
#include "ui/Localize.h"
#include "ui/NotationRedraw.h"
#include "ui/View.h"

#include <ctime>
#include <fmt/format.h>

namespace edgefall {
namespace {

constexpr Color ROW{36, 33, 54, 255};
constexpr Color OWN_ROW{92, 74, 28, 255};
constexpr Color GOLD{255, 214, 102, 255};

} // namespace

// Empty when there is no cloud service; Show then marks no row as the player's own.
std::string LeaderboardWindowController::PlayerName() {
    const WebDavCloudService* server = CloudServiceManager::Instance().webDav();
    return server ? server->user() : std::string();
}

// Formats a time in UTC, to the minute, dropping the rest: 86,460,000 ms becomes 86,460 s and
// gives "1970-01-02 00:01". The additions are needed because tm counts years from 1900 and months
// from 0. Zero, negative or unconvertible times give an empty text.
std::string LeaderboardWindowController::WhenText(int64_t milliseconds) {
    if (milliseconds <= 0) return {};
    const std::time_t seconds = std::time_t(milliseconds / 1000);
    std::tm tm{};
    if (!gmtime_r(&seconds, &tm)) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min);
}

void LeaderboardWindowController::OpenLoading() {
    if (!m_Window) return;
    m_Window->SetActive(true);
    for (Row& row : m_Rows)
        if (row.go) row.go->SetActive(false);
    m_PlayerRow = -1;
    m_Loading = true;
    const WebDavCloudService* server = CloudServiceManager::Instance().webDav();
    // The starting point for Update's comparison, so that earlier failures are not taken for this
    // read's. If the count is 3 on opening, only a count of 4 or more ends the loading as failed.
    m_FailuresAtOpen = server ? server->counters().failures : 0;
    SetStatus("LEADERBOARD_LOADING");
}

// Replaces whatever the window showed, including the loading state. With three entries, rows 0 to
// 2 appear as ranks 1 to 3 and the others are hidden; entries beyond the last row are kept in
// m_Shown but not drawn.
void LeaderboardWindowController::Show(const std::vector<Entry>& top, std::string_view playerName) {
    if (!m_Window) return;
    m_Window->SetActive(true);
    m_Loading = false;
    m_PlayerRow = -1;
    m_Shown = top;
    SetStatus(top.empty() ? "LEADERBOARD_EMPTY" : "");
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        Row& row = m_Rows[i];
        if (!row.go) continue;
        row.go->SetActive(i < top.size());
        if (i >= top.size()) continue;
        const Entry& e = top[i];
        // Only the first row of the player's name: a name posted twice by an older client is one player.
        const bool own = m_PlayerRow < 0 && !playerName.empty() && e.name == playerName;
        if (own) m_PlayerRow = int(i);
        // Colour and boldness are set for other players' rows too, because the same row objects
        // serve every list and the player's place may have moved since the last one.
        if (row.back) row.back->color = own ? OWN_ROW : ROW;
        if (row.rank) row.rank->text = fmt::format("{}", i + 1);
        if (row.name) {
            row.name->text = own ? fmt::format("{} ({})", e.name, Localize("LEADERBOARD_YOU")) : e.name;
            row.name->bold = own;
        }
        if (row.record) row.record->text = IntegerUtil::ConvertExact(BigInteger(e.record));
        if (row.when) row.when->text = WhenText(e.time);
    }
}

// Ends the loading state as well, so a failure counted after closing changes no text.
void LeaderboardWindowController::Close() {
    m_Loading = false;
    if (m_Window) m_Window->SetActive(false);
}

bool LeaderboardWindowController::isOpen() const {
    return m_Window && m_Window->activeSelf();
}

// The callback holds a weak handle, since the service may outlive this controller. The player's
// name is looked up when a list arrives, not when the hook is made, so a change of user in between
// is respected.
void LeaderboardWindowController::Hook(WebDavCloudService& service) {
    m_Hooked = &service;
    Handle<LeaderboardWindowController> weak = this;
    service.SetOnLeaderboard([weak](const std::vector<Entry>& top) {
        if (weak) weak->Show(top, PlayerName());
    });
}

void LeaderboardWindowController::Awake() {
    RedrawOnNotationChange(this, [this] {
        // Bounded by both sizes: the list can be shorter than the rows, or longer.
        for (size_t i = 0; i < m_Rows.size() && i < m_Shown.size(); ++i)
            if (m_Rows[i].record)
                m_Rows[i].record->text = IntegerUtil::ConvertExact(BigInteger(m_Shown[i].record));
    });
}

void LeaderboardWindowController::OnDestroy() {
    // Awake's redraw callback holds a plain this, so no listener may remain once the object is
    // gone.
    EventManager::Instance().UnlistenAll(this);
}

// Needs m_View and m_RankingButton to be set already. Without a KeyboardShortcuts instance the
// window is simply not registered for Escape, and without a ranking button no listener is added.
void LeaderboardWindowController::Start() {
    Handle<LeaderboardWindowController> weak = this;
    if (auto* keys = scenes::KeyboardShortcuts::Instance())
        keys->RegisterWindow(m_View, [weak] {
            if (weak) weak->Close();
        });
    if (m_RankingButton)
        m_RankingButton->onClick.AddListener([weak] {
            if (!weak) return;
            WebDavCloudService* server = CloudServiceManager::Instance().webDav();
            // The button posts and reads only with a record; signed out, the service says so.
            if (!server || !server->isSignedIn()) return;
            // With a record of zero the press ends here and the window stays closed.
            if (DatabaseManager::Instance().maxDamageDungeonData().record() == BigInteger(0)) return;
            weak->Hook(*server); // again on every press: a service made anew may sit where the old one was
            weak->OpenLoading();
        });
    m_Service.Follow([this](WebDavCloudService& server) { Hook(server); });
}

void LeaderboardWindowController::Update() {
    m_Service.Follow([this](WebDavCloudService& server) { Hook(server); });
    // A read that failed (the service logged it) leaves nothing to wait for.
    const WebDavCloudService* server = CloudServiceManager::Instance().webDav();
    // Clearing m_Loading makes this fire once per opening. A list that arrives first also clears
    // it, so a later failure leaves the shown rows alone.
    if (m_Loading && isOpen() && server && server->counters().failures > m_FailuresAtOpen) {
        m_Loading = false;
        SetStatus("LEADERBOARD_FAILED");
    }
}

// An empty key blanks the line without a lookup; any other key is localized.
void LeaderboardWindowController::SetStatus(std::string_view key) {
    if (!m_Status) return;
    if (key.empty())
        m_Status->text.clear();
    else
        m_Status->text = Localize(key);
}

} // namespace edgefall

namespace edgefall::scenes {
namespace {

constexpr Vec2 PANEL_SIZE{660.f, 1040.f};
constexpr float ROW_HEIGHT = 72.f;
constexpr float ROW_GAP = 8.f;
constexpr float ROW_WIDTH = 600.f;

} // namespace

void BuildLeaderboardWindow(MainSceneRefs& refs) {
    Transform* parent = refs.windowCanvas ? refs.windowCanvas : refs.canvas;
    const ModalWindow modal = MakeModalWindow("LeaderboardWindow", parent, 640.f, PANEL_SIZE);
    GameObject* window = modal.window;
    View* view = modal.view;
    Transform* panel = modal.panel;
    const float top = modal.top;

    MakeTitle(panel, {0.f, top + 56.f}, {ROW_WIDTH, 56.f}, 38.f, TEXT_COLOR, "LEADERBOARD_TITLE");

    // Kept outside the window's object, so the controller stays active while the window is hidden.
    auto* c = GameObject::Create("LeaderboardWindowController")->AddComponent<LeaderboardWindowController>();
    c->m_Window = window;
    c->m_View = view;
    // This text lies across the area of the upper rows. They do not clash: OpenLoading hides the
    // rows before setting a message, and Show clears the message when there are entries.
    c->m_Status = MakeText("Status", panel, {0.f, top + 300.f}, {ROW_WIDTH, 120.f}, "", 30.f, LABEL_COLOR);
    c->m_Status->wrap = true;

    // Row centres are 80 units apart, height plus gap, so row 3 sits at top + 380.
    const float firstRow = top + 140.f;
    for (size_t i = 0; i < LeaderboardWindowController::ROWS; ++i) {
        LeaderboardWindowController::Row row;
        row.go = MakeRect(fmt::format("Row{}", i), panel, {0.f, firstRow + float(i) * (ROW_HEIGHT + ROW_GAP)},
                          {ROW_WIDTH, ROW_HEIGHT});
        row.back = row.go->AddComponent<Image>();
        row.back->cornerRadius = 14.f;
        Transform* t = &row.go->transform();
        // The columns are placed from the row's centre, within -300 to 300: rank covers -292 to
        // -232, name and time -222 to 78, and record 88 to 288. Widening one means moving its
        // neighbours.
        row.rank = MakeText("Rank", t, {-262.f, 0.f}, {60.f, 56.f}, "", 30.f, GOLD);
        row.rank->bold = true;
        row.name =
            MakeText("Name", t, {-72.f, -12.f}, {300.f, 36.f}, "", 26.f, TEXT_COLOR, gfx::HAlign::Left);
        row.when =
            MakeText("When", t, {-72.f, 18.f}, {300.f, 26.f}, "", 18.f, LABEL_COLOR, gfx::HAlign::Left);
        row.record = MakeText("Record", t, {188.f, 0.f}, {200.f, 56.f}, "", 28.f, GOLD, gfx::HAlign::Right);
        row.go->SetActive(false);
        c->m_Rows.push_back(row);
    }

    Button* close = MakeLabelButton("Close", panel, {0.f, PANEL_SIZE.y * 0.5f - 70.f}, {280.f, 84.f},
                                    BUTTON_COLOR, "LEADERBOARD_CLOSE", 30.f, 18.f);
    c->m_CloseButton = close;
    Handle<LeaderboardWindowController> weak = c;
    close->onClick.AddListener([weak] {
        if (weak) weak->Close();
    });
    // Without a ranking button in the scene the pointer is not set here, and Start skips the
    // listener.
    if (refs.leaderboardButtonGO) c->m_RankingButton = refs.leaderboardButtonGO->GetComponent<Button>();
    window->SetActive(false);
}

} // namespace edgefall::scenes
