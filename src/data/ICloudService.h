#pragma once
// The games service behind cloud saves, sign-in and the leaderboard. Answers arrive through the
// callbacks on the main thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace edgefall {

class ICloudService {
  public:
    using Callback = std::function<void()>;
    using LoadedCallback = std::function<void(std::span<const uint8_t> savedData)>;

    virtual ~ICloudService() = default;
    virtual void Initialize() = 0;
    virtual void SignIn(Callback successCallback, Callback failureCallback) = 0;
    virtual void SignOut() = 0;
    virtual void PostToLeaderBoard(std::string_view key, int32_t value) = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void SaveToCloud(std::span<const uint8_t> savedData) = 0;
    virtual void LoadFromCloud(LoadedCallback loadSuccessCallback, Callback loadFailedCallback) = 0;
};

} // namespace edgefall
