#pragma once
// The game's single entry to the games service; forwards to the ICloudService in use.
#include "data/ICloudService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace edgefall {

class WebDavCloudService;

class CloudServiceManager final {
  public:
    static constexpr std::string_view MAX_DAMAGE_KEY = "max_damage";
    static constexpr std::string_view MAX_STAGE_KEY = "max_stage";

    static CloudServiceManager& Instance();

    void Initialize() { m_CloudService->Initialize(); }
    void SignIn(ICloudService::Callback success, ICloudService::Callback failure) {
        m_CloudService->SignIn(std::move(success), std::move(failure));
    }
    void SignOut() { m_CloudService->SignOut(); }
    void ShowLeaderboard() { m_CloudService->ShowLeaderboard(); }
    void SaveToCloud(std::span<const uint8_t> savedData) { m_CloudService->SaveToCloud(savedData); }
    void LoadFromCloud(ICloudService::LoadedCallback success, ICloudService::Callback failed) {
        m_CloudService->LoadFromCloud(std::move(success), std::move(failed));
    }
    void PostToMaxStageLeaderBoard(int32_t value) { m_CloudService->PostToLeaderBoard(MAX_STAGE_KEY, value); }
    void PoseToMaxDamageLeaderBoard(int32_t value) {
        m_CloudService->PostToLeaderBoard(MAX_DAMAGE_KEY, value);
    }

    // Services tell the player things (not signed in, say) as localized toasts, which live above
    // this folder: the scene hands in how to show one. Without it the notice is only logged.
    using Notice = std::function<void(std::string_view localizationKey)>;
    void SetNotice(Notice notice) { m_Notice = std::move(notice); }
    void ShowNotice(std::string_view localizationKey);

    // Swaps the service (tests, a build with a real service). Null restores the offline one.
    void SetService(std::unique_ptr<ICloudService> service);
    ICloudService& service() { return *m_CloudService; }
    // The service as the WebDAV one when that is in use (its windows need more than the
    // interface), else null; found once per SetService.
    WebDavCloudService* webDav() { return m_WebDav; }
    // Changes with every SetService: what a caller found out about the service holds until then.
    uint64_t serviceGeneration() const { return m_Generation; }

  private:
    CloudServiceManager();
    std::unique_ptr<ICloudService> m_CloudService;
    WebDavCloudService* m_WebDav = nullptr;
    uint64_t m_Generation = 0;
    Notice m_Notice;
};

} // namespace edgefall
