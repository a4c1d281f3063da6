/*
 * Owns the games service in use and answers for it when there is none: the offline service is in
 * place from the start, refuses sign-in and loads through their failure callbacks, and drops
 * saves. Notices travel from a service through ShowNotice to whatever the scene set, or to the
 * log.
 */
#include "data/CloudServiceManager.h"
#include "data/OfflineCloudService.h"
#include "data/WebDavCloudService.h"
#include "engine/Log.h"

#include <string>

namespace edgefall {

CloudServiceManager& CloudServiceManager::Instance() {
    static CloudServiceManager s_Instance;
    return s_Instance;
}

CloudServiceManager::CloudServiceManager() : m_CloudService(std::make_unique<OfflineCloudService>()) {}

void CloudServiceManager::SetService(std::unique_ptr<ICloudService> service) {
    m_CloudService = service ? std::move(service) : std::make_unique<OfflineCloudService>();
    // Taken anew on each swap, since the old pointer would outlive the service just destroyed.
    m_WebDav = dynamic_cast<WebDavCloudService*>(m_CloudService.get());
    ++m_Generation;
}

void CloudServiceManager::ShowNotice(std::string_view localizationKey) {
    if (m_Notice) {
        m_Notice(localizationKey);
    } else {
        Log::Info("CloudServiceManager: notice " + std::string(localizationKey));
    }
}

void OfflineCloudService::SignIn(Callback successCallback, Callback failureCallback) {
    Log::Warning("GooglePlayService::SignIn - this build has no games service");
    if (failureCallback) failureCallback();
}

void OfflineCloudService::ShowLeaderboard() {
    Log::Warning("GooglePlayService::ShowLeaderboard - this build has no games service");
    // Never signed in: the board asks the player to sign in, as a signed-out service does.
    CloudServiceManager::Instance().ShowNotice(TOAST_LEADERBOARD_LOGIN);
}

void OfflineCloudService::SaveToCloud(std::span<const uint8_t> savedData) {
    Log::Info("GooglePlayService::SaveToCloud");
    // Each game save comes through here, so the warning is given once and not repeated.
    if (s_WarnedNotSignedIn) return;
    s_WarnedNotSignedIn = true;
    Log::Warning(">> 로그인이 안 되어 있음");
}

void OfflineCloudService::LoadFromCloud(LoadedCallback loadSuccessCallback, Callback loadFailedCallback) {
    Log::Info("GooglePlayService::LoadFromCloud");
    // Runs before LoadFromCloud returns, so the caller must be ready for the answer when it calls.
    if (loadFailedCallback) loadFailedCallback();
}

} // namespace edgefall
