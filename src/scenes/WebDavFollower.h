#pragma once
// Hands a window the WebDAV service each time the cloud manager's service is swapped (a new one
// may even sit where the old one was), so the window's callbacks hang on the service in use.
#include "data/CloudServiceManager.h"
#include "data/WebDavCloudService.h"

#include <cstdint>

namespace edgefall::scenes {

class WebDavFollower final {
  public:
    template <class Hook> void Follow(Hook&& hook) {
        CloudServiceManager& manager = CloudServiceManager::Instance();
        if (manager.serviceGeneration() == m_Generation) return;
        m_Generation = manager.serviceGeneration();
        if (WebDavCloudService* server = manager.webDav()) hook(*server);
    }

  private:
    uint64_t m_Generation = UINT64_MAX; // of the service last handed on
};

} // namespace edgefall::scenes
