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

bool IsDir(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Found from the executable, so a build moved or installed anywhere reads its own files: the
// installed layout, a folder beside the binary, then the tree a build folder sits in. The source
// path of the build is only the last resort (a build folder outside the tree, run in place).
std::string FindRoot(const char* envName, const char* folder) {
    if (const char* env = std::getenv(envName); env && *env) return env;
    const std::string exe = ExeDir();
    if (!exe.empty()) {
        for (const char* rel : {"/../share/edgefall/", "/", "/../"}) {
            const std::string dir = exe + rel + folder;
            if (IsDir(dir)) return dir;
        }
    }
    const std::string source = std::string(EDGEFALL_SOURCE_DIR) + "/" + folder;
    if (IsDir(source)) return source;
    // None found: named beside the binary, where the message about the missing file points.
    return (exe.empty() ? std::string(".") : exe + "/../share/edgefall") + "/" + folder;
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
