#pragma once
// The book's detail panel of a sword grade: name, description, picture and its two figures per
// second.
#include "ui/View.h"

namespace edgefall {

class Text;
class Image;
struct SwordInfo;

class BookWeaponView final : public View {
  public:
    Text* m_NameText = nullptr;
    Text* m_DescriptionText = nullptr;
    Image* m_ThumbnailImage = nullptr;
    Text* m_SwordGoldRange = nullptr;
    Text* m_SwordDamageRange = nullptr;

    void ShowInfo(const SwordInfo& info);
};

} // namespace edgefall
