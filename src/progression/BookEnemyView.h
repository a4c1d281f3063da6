#pragma once
// The book's detail panel of an enemy kind.
#include "ui/View.h"

namespace edgefall {

class Text;
class Image;
struct EnemyInfo;

class BookEnemyView final : public View {
  public:
    Text* m_NameText = nullptr;
    Text* m_DescriptionText = nullptr;
    Image* m_ThumbnailImage = nullptr;

    void ShowInfo(const EnemyInfo& info);
};

} // namespace edgefall
