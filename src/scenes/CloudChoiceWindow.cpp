#include "scenes/CloudChoiceWindow.h"

#include "app/LoginController.h"
#include "core/IntegerUtil.h"
#include "data/CloudServiceManager.h"
#include "data/DatabaseManager.h"
#include "data/WebDavCloudService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "scenes/KeyboardShortcuts.h"
#include "ui/Localize.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>

namespace edgefall {
namespace {

std::string Line(std::string_view key, std::string_view value) {
    std::string s = Localize(key);
    if (!FillFormat(s, value)) s += std::string(" ") + std::string(value);
    return s;
}

// The file's time, for a game whose save does not say when it was made.
std::string FileTimeText(const std::string& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min);
}

// A second "{1}" of a localized format, by hand as FillFormat does the first.
void FillSecond(std::string& format, std::string_view arg) {
    if (const size_t at = format.find("{1}"); at != std::string::npos) format.replace(at, 3, arg);
}

} // namespace

std::string CloudChoiceWindowController::PlayTimeText(double seconds) {
    const int64_t whole = seconds > 0 ? int64_t(seconds) : 0;
    const int64_t minutes = whole / 60;
    std::string out = Localize(minutes >= 60 ? "CLOUD_CHOICE_HOURS"
                               : minutes > 0 ? "CLOUD_CHOICE_MINUTES"
                                             : "CLOUD_CHOICE_SECONDS");
    if (minutes >= 60) {
        FillFormat(out, std::to_string(minutes / 60));
        FillSecond(out, std::to_string(minutes % 60));
    } else {
        // Under a minute the seconds tell two fresh games apart.
        FillFormat(out, std::to_string(minutes > 0 ? minutes : whole));
    }
    return out;
}

std::string CloudChoiceWindowController::Describe(const SaveSummary& s) {
    std::string out = Line("CLOUD_CHOICE_LEVEL", std::to_string(s.level));
    out += "\n" + Line("CLOUD_CHOICE_STAGE", fmt::format("{}-{}", s.majorStageIdx + 1, s.minorStageIdx + 1));
    out += "\n" + Line("CLOUD_CHOICE_GOLD", IntegerUtil::ConvertToAbbreviation(IntegerUtil::Parse(s.gold)));
    out += "\n" + Line("CLOUD_CHOICE_PLAYED", PlayTimeText(s.playTime));
    // A save from before it kept its time: the file's or the server's, else a dash.
    const std::string when = s.savedAtMs > 0 ? SavedAtText(s.savedAtMs) : s.savedAt;
    out += "\n" + Line("CLOUD_CHOICE_SAVED", when.empty() ? std::string("-") : when);
    return out;
}

void CloudChoiceWindowController::Ask(SaveSummary local, SaveSummary cloud,
                                      std::function<void(bool)> answer) {
    if (local.savedAtMs <= 0 && local.savedAt.empty())
        local.savedAt = FileTimeText(DatabaseManager::Instance().SaveFilePath());
    if (WebDavCloudService* server = CloudServiceManager::Instance().webDav();
        server && cloud.savedAtMs <= 0 && cloud.savedAt.empty())
        cloud.savedAt = server->loadedCopyTime();
    Show(local, cloud, std::move(answer));
}

void CloudChoiceWindowController::Show(const SaveSummary& local, const SaveSummary& cloud,
                                       std::function<void(bool)> answer) {
    // A question still open (the cloud copy changed again meanwhile) waits for the same answer as
    // the new one: answering it for the player would write over a copy nobody chose to lose.
    m_Answers.push_back(std::move(answer));
    if (m_Local) m_Local->text = Describe(local);
    if (m_Cloud) m_Cloud->text = Describe(cloud);
    if (m_Window) m_Window->SetActive(true);
}

void CloudChoiceWindowController::Choose(bool keepCloud) {
    if (m_Window) m_Window->SetActive(false);
    // Oldest first, so the newest cloud copy is the one that stays when the cloud's is kept; each
    // copy given up is kept aside on the way.
    std::vector<std::function<void(bool)>> answers;
    answers.swap(m_Answers);
    for (auto& answer : answers)
        if (answer) answer(keepCloud);
}

bool CloudChoiceWindowController::isOpen() const {
    return m_Window && m_Window->activeSelf();
}

void CloudChoiceWindowController::Hook(WebDavCloudService& service) {
    m_Hooked = &service;
    // Our copy is already beside theirs on the server: compare with theirs, and ask if ours is
    // ahead; behind, theirs replaces ours with ours kept aside here too.
    service.SetOnConflict([] {
        DatabaseManager::Instance().LoadFromCloud(
            [] { SceneManager::LoadScene(LoginController::SPLASH_SCENE); }, nullptr);
    });
}

void CloudChoiceWindowController::Start() {
    Handle<CloudChoiceWindowController> weak = this;
    if (Engine* engine = Engine::instance(); engine && engine->renderer() == nullptr) {
        // Nothing is drawn, so nobody could answer: the cloud load keeps a game that is ahead.
        Log::Info("[CloudChoiceWindow] headless: a cloud copy behind this game never replaces it");
        DatabaseManager::Instance().SetCloudChooser(nullptr);
    } else {
        DatabaseManager::Instance().SetCloudChooser(
            [weak](const SaveSummary& local, const SaveSummary& cloud, std::function<void(bool)> answer) {
                if (weak) return weak->Ask(local, cloud, std::move(answer));
                Log::Warning("[CloudChoiceWindow] no window to ask through: this computer's game stays");
                answer(false);
            });
    }
    // Escape is no answer: closing it keeps this computer's game, the choice that loses nothing here.
    if (auto* keys = scenes::KeyboardShortcuts::Instance())
        keys->RegisterWindow(m_View, [weak] {
            if (weak) weak->Choose(false);
        });
    m_Service.Follow([this](WebDavCloudService& server) { Hook(server); });
}

void CloudChoiceWindowController::Update() {
    m_Service.Follow([this](WebDavCloudService& server) { Hook(server); });
}

void CloudChoiceWindowController::OnDestroy() {
    DatabaseManager::Instance().SetCloudChooser(nullptr);
    if (WebDavCloudService* server = CloudServiceManager::Instance().webDav(); server && server == m_Hooked)
        server->SetOnConflict(nullptr);
}

} // namespace edgefall
