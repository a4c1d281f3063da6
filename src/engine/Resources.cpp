#include "engine/Resources.h"

#include "engine/FileSystem.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#ifndef EDGEFALL_SOURCE_DIR
#define EDGEFALL_SOURCE_DIR "."
#endif

namespace edgefall {
namespace {

struct State {
    std::string content, assets;
    std::string contentOverride, assetsOverride;
};

State& state() {
    static State s;
    return s;
}

std::string ExeDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}

std::string FindRoot(const char* envName, const char* folder) {
    if (const char* env = std::getenv(envName); env && *env) return env;
    const std::string exe = ExeDir();
    if (!exe.empty()) {
        const std::string installed = exe + "/../share/edgefall/" + folder;
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return std::string(EDGEFALL_SOURCE_DIR) + "/" + folder;
}

bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!SafeRelative(path)) {
        Log::Error("Resources::LoadText: refused the path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    const std::string base = ContentRoot() + "/" + std::string(path);
    const std::string_view name =
        path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    if (name.find('.') != std::string_view::npos) return FileSystem::ReadTextFile(base);
    for (const char* ext : {".json", ".txt"})
        if (FileSystem::Exists(base + ext)) return FileSystem::ReadTextFile(base + ext);
    return std::nullopt;
}

const std::string& Resources::ContentRoot() {
    auto& s = state();
    if (!s.contentOverride.empty()) return s.contentOverride;
    if (s.content.empty()) s.content = FindRoot("EDGEFALL_CONTENT", "content");
    return s.content;
}

const std::string& Resources::AssetsRoot() {
    auto& s = state();
    if (!s.assetsOverride.empty()) return s.assetsOverride;
    if (s.assets.empty()) s.assets = FindRoot("EDGEFALL_ASSETS", "assets");
    return s.assets;
}

void Resources::SetContentRoot(std::string dir) {
    state().contentOverride = std::move(dir);
}
void Resources::SetAssetsRoot(std::string dir) {
    state().assetsOverride = std::move(dir);
}

} // namespace edgefall
