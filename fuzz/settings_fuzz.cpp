// Bytes as settings.json, read as a start-up reads it. A file the game takes must write and read
// back to the same values (the written text is canonical, so the same text); a crash, or a file the
// game writes and then refuses, is a finding.
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace edgefall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto written = PlayerPrefs::Rewrite(text);
    if (!written) return 0;
    std::string why;
    const auto again = PlayerPrefs::Rewrite(*written, &why);
    if (!again) {
        std::fprintf(stderr, "settings_fuzz: the game refuses the file it wrote (%s)\n", why.c_str());
        std::abort();
    }
    if (*again != *written) {
        std::fprintf(stderr, "settings_fuzz: a written file read back as other values\n");
        std::abort();
    }
    return 0;
}
