/*
 * Fills the panel from an enemy's record, looking up name and description by their localization
 * keys and skipping widgets left unset.
 */
#include "progression/BookEnemyView.h"

#include "data/EnemyInfo.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/Localize.h"

namespace edgefall {

void BookEnemyView::ShowInfo(const EnemyInfo& info) {
    if (m_NameText) m_NameText->text = Localize(info.nameKey);
    if (m_DescriptionText) m_DescriptionText->text = Localize(info.descKey);
    if (m_ThumbnailImage) m_ThumbnailImage->sprite = info.icon;
}

} // namespace edgefall
