/*
 * Fills an entry's title and description from their localization keys, skipping whichever Text the
 * scene left unset.
 */
#include "dungeon/DungeonTabCell.h"

#include "dungeon/DungeonTabCellBossRaid.h"
#include "engine/Text.h"
#include "ui/Localize.h"

namespace edgefall {

void DungeonTabCell::Start() {
    if (m_TitleText) m_TitleText->text = Localize(m_TitleKey);
    UpdateDescription();
}

void DungeonTabCellBossRaid::UpdateDescription() {
    if (m_DescText) m_DescText->text = Localize(m_DescKey);
}

} // namespace edgefall
