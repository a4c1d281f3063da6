#pragma once
// The base of the notice dots: a small image switched on when something waits for the player.
// Subclasses subscribe in their creation step (InitEvent) and decide in UpdateNotiIcon.
#include "core/EventParam.h"
#include "engine/Component.h"

#include <string>
#include <string_view>

namespace edgefall {

class Image;
class UserData;

class NotiDot : public Component {
  public:
    Image* m_Image = nullptr;       // the dot; "on" means the image is enabled
    UserData* m_UserData = nullptr; // for subclasses
    std::string m_EventName;        // the event the dot reacts to

    void Start() override;
    void OnDestroy() override;

    void Enable(bool value);
    bool isOn() const;

    virtual void InitEvent();
    virtual void InitData() {}
    virtual void UpdateNotiIcon() {}
    virtual void OnReceiveEvent(std::string_view eventId, const void* target, const EventParam& param);
};

} // namespace edgefall
