#pragma once
// The popup announcing a newly met sword grade.
#include "ui/PopupView.h"

namespace edgefall {

class Text;
class Image;

class UnlockView final : public PopupView {
  public:
    Text* m_TitleText = nullptr;
    Text* m_NameText = nullptr;
    Text* m_DescriptionText = nullptr;
    Image* m_ThumbnailImage = nullptr;
    GameObject* m_SwordArea = nullptr;
    Text* m_SwordGoldRange = nullptr;
    Text* m_SwordDamageRange = nullptr;
    GameObject* m_EnemyArea = nullptr;
};

} // namespace edgefall
