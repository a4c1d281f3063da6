#include "engine/Application.h"

#include "engine/Component.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace edgefall {
namespace {

struct State {
    std::string dataPath;
    bool dataPathReady = false;
    std::optional<SystemLanguage> language;
    std::function<bool(const std::string&)> opener;
};

State& state() {
    static State s;
    return s;
}

std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/edgefall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/edgefall";
    return ".edgefall";
}

SystemLanguage FromEnvironment() {
    // POSIX precedence: LC_ALL, then LC_MESSAGES, then LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        const std::string s(v);
        if (s.rfind("ko", 0) == 0) return SystemLanguage::Korean;
        if (s.rfind("en", 0) == 0 || s == "C" || s.rfind("C.", 0) == 0 || s == "POSIX")
            return SystemLanguage::English;
        return SystemLanguage::Other;
    }
    return SystemLanguage::English;
}

bool SpawnXdgOpen(const std::string& url) {
    pid_t pid = 0;
    // One argv entry for the address: no shell ever sees it.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("Application::OpenURL: could not start xdg-open");
        return false;
    }
    // Never wait for it here (some desktops keep it until the browser closes); earlier ones are
    // reaped without blocking so no zombies pile up.
    static std::vector<pid_t> children;
    children.push_back(pid);
    std::erase_if(children, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a local file address ("file:///a%20b" is "/a b"); empty for anything else: another
// host, a relative path, a broken or NUL escape.
std::string FileUrlPath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme) return {};
    std::string_view rest = url.substr(scheme.size());
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return {};
        const int hi = HexDigit(rest[i + 1]), lo = HexDigit(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return {};
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

bool AllowedUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    // A local page only: an existing regular file of a document kind. Never a folder, a device, a
    // script or a launcher, which the desktop's handler might list or run.
    const std::string path = FileUrlPath(url);
    if (path.empty()) return false;
    const std::string ext = std::filesystem::path(path).extension().string();
    bool page = false;
    for (std::string_view kind : {".html", ".htm", ".md", ".txt"})
        page = page || ext == kind;
    std::error_code ec;
    return page && std::filesystem::is_regular_file(path, ec);
}

} // namespace

const std::string& Application::persistentDataPath() {
    auto& s = state();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    if (!s.dataPathReady) {
        s.dataPathReady = FileSystem::CreateDirectories(s.dataPath);
        if (!s.dataPathReady) Log::Error("Application: cannot create the data folder " + s.dataPath);
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::string dir) {
    auto& s = state();
    s.dataPath = std::move(dir);
    s.dataPathReady = false;
}

SystemLanguage Application::systemLanguage() {
    auto& s = state();
    if (!s.language) s.language = FromEnvironment();
    return *s.language;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    state().language = language;
}
void Application::ResetSystemLanguage() {
    state().language.reset();
}

bool Application::OpenURL(std::string_view url) {
    if (!AllowedUrl(url) || url.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos) {
        Log::Error("Application::OpenURL: refused the address \"" + std::string(url) + "\"");
        return false;
    }
    const std::string u(url);
    auto& s = state();
    return s.opener ? s.opener(u) : SpawnXdgOpen(u);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    state().opener = std::move(opener);
}

void Application::Pause(bool paused) {
    if (s_Paused == paused) return;
    s_Paused = paused;
    Scene* scene = Scene::active();
    if (!scene) return;
    // A snapshot: a handler may create or destroy objects.
    std::vector<Handle<Component>> targets;
    for (Component* c : scene->FindObjectsOfType<Component>(false))
        targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

} // namespace edgefall
