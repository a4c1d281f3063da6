#pragma once
// The games service of a build without one: never signed in. Saves stay local (the warning
// once per run), loads fail, leaderboard posts are skipped.
#include "data/ICloudService.h"

namespace edgefall {

class OfflineCloudService final : public ICloudService {
  public:
    static constexpr const char* TOAST_LEADERBOARD_LOGIN = "TOAST_LEADERBOARD_LOGIN";

    void Initialize() override {}
    void SignIn(Callback successCallback, Callback failureCallback) override;
    void SignOut() override {}
    void PostToLeaderBoard(std::string_view key, int32_t value) override {}
    void ShowLeaderboard() override;
    void SaveToCloud(std::span<const uint8_t> savedData) override;
    void LoadFromCloud(LoadedCallback loadSuccessCallback, Callback loadFailedCallback) override;

    // Tests: the next save warns again, as the first save of a new run does.
    static void ResetForTests() { s_WarnedNotSignedIn = false; }

  private:
    // Never signed in is a fact of the whole run, not news at every save.
    static inline bool s_WarnedNotSignedIn = false;
};

} // namespace edgefall
