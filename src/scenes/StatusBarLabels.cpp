/*
 * Writes the player's gold, ruby and level into whichever status bar texts are connected, reading
 * the record afresh on each Refresh; nothing here watches for later changes.
 */
#include "scenes/StatusBarLabels.h"

#include "app/LocalizationManager.h"
#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "engine/Log.h"
#include "engine/Text.h"

#include <spdlog/fmt/fmt.h>

namespace edgefall::scenes {
namespace {

// A localized format with one argument; a broken format shows the plain value.
std::string FormatOne(std::string_view key, const std::string& value) {
    // The pattern is looked up at run time, so it can be missing or malformed; both cases fall
    // back to the bare value, level 12 then showing as "12".
    const std::string* format = LocalizationManager::Instance().LocalizedText(key);
    if (!format) return value;
    try {
        return fmt::format(fmt::runtime(*format), value);
    } catch (const fmt::format_error&) {
        Log::Error(fmt::format("StatusBarLabels: bad format for {}", key));
        return value;
    }
}

} // namespace

void StatusBarLabels::Start() {
    Refresh();
}

void StatusBarLabels::Refresh() {
    const UserData& user = DatabaseManager::Instance().userData();
    if (m_GoldText) m_GoldText->SetText(IntegerUtil::ConvertToAbbreviation(user.gold()));
    if (m_RubyText) m_RubyText->SetText(IntegerUtil::ConvertToAbbreviation(user.ruby()));
    if (m_LevelText) m_LevelText->SetText(FormatOne("UI_LEVEL", std::to_string(user.level())));
}

} // namespace edgefall::scenes
