#pragma once
// The book's detail panel of a sword grade: name, description, picture and its two figures per
// second.
#include "core/BigInteger.h"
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

    void Awake() override; // creation: the figures are written again on a notation change
    void OnDestroy() override;

  private:
    void ShowFigures();

    BigInteger m_DamagePerSecond, m_GoldPerSecond;
};

} // namespace edgefall
