/*
 * Writes gold and rubies to the status bar, either at once or as a running count. While a count-up
 * runs, its flag keeps SetGold or SetRuby from overwriting the moving number; the finish step
 * drops the flag and writes the total from the player record.
 */
#include "progression/UserDataArea.h"

#include "core/IntegerUtil.h"
#include "data/DatabaseManager.h"
#include "engine/Text.h"
#include "ui/CounterFeedback.h"
#include "ui/NotationRedraw.h"
#include "ui/ShopUtil.h"

namespace edgefall {

UserData& UserDataArea::userData() {
    return m_UserData ? *m_UserData : DatabaseManager::Instance().userData();
}

void UserDataArea::Awake() {
    // A count-up running writes every frame in the notation in force.
    RedrawOnNotationChange(this, [this] {
        SetGold(userData().gold(), false);
        SetRuby(userData().ruby());
    });
}

void UserDataArea::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
}

void UserDataArea::SetGold(const BigInteger& gold, bool withFeedback) {
    if (!m_IsCounterUpGold && m_GoldText) m_GoldText->text = IntegerUtil::ConvertToAbbreviation(gold);
    // Plays during a count-up too, when the text itself is left alone.
    if (withFeedback && m_GoldUpFeedback) m_GoldUpFeedback->PlayFeedbacks();
}

void UserDataArea::SetRuby(const BigInteger& ruby) {
    if (!m_IsCounterUpRuby && m_RubyText) m_RubyText->text = IntegerUtil::ConvertToAbbreviation(ruby);
}

void UserDataArea::CounterUpGold(const BigInteger& prevGold, const BigInteger& targetGold) {
    m_IsCounterUpGold = true;
    // The replaced count-up's finish step must not run: it would hand the text back too early.
    if (m_GoldCountUp) StopCoroutine(m_GoldCountUp);
    m_GoldCountUp = {};
    m_GoldCountUp = StartCoroutine(ShopUtil::PointCounterUp(prevGold, targetGold, m_GoldText, [this] {
        m_IsCounterUpGold = false;
        m_GoldCountUp = {};
        // Reads the record, not targetGold: gold gained or spent during the count was held back
        // from the text and shows up here.
        if (m_GoldText) m_GoldText->text = IntegerUtil::ConvertToAbbreviation(userData().gold());
    }));
}

void UserDataArea::CounterUpRuby(const BigInteger& prevRuby, const BigInteger& targetRuby) {
    m_IsCounterUpRuby = true;
    // As with gold, the older count is stopped first, or its finish step would clear the flag
    // under the new one.
    if (m_RubyCountUp) StopCoroutine(m_RubyCountUp);
    m_RubyCountUp = {};
    m_RubyCountUp = StartCoroutine(ShopUtil::PointCounterUp(prevRuby, targetRuby, m_RubyText, [this] {
        m_IsCounterUpRuby = false;
        m_RubyCountUp = {};
        if (m_RubyText) m_RubyText->text = IntegerUtil::ConvertToAbbreviation(userData().ruby());
    }));
}

} // namespace edgefall
