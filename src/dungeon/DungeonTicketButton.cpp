#include "dungeon/DungeonTicketButton.h"

#include "core/TimeUtil.h"
#include "data/DatabaseManager.h"
#include "data/DungeonData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "ui/Localize.h"
#include "ui/TimeText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace edgefall {
namespace {
constexpr Color GREY{128, 128, 128, 255};

DungeonData& StoredData() {
    return DatabaseManager::Instance().maxDamageDungeonData();
}
} // namespace

int DungeonTicketButton::GrowingCount(double remainingMs, double intervalMs, int max) {
    if (!(remainingMs > 0.0) || !(intervalMs > 0.0)) return 0;
    // One ticket for each interval begun: a ticket spent this very moment is one growing, not two.
    const double intervals = std::ceil(remainingMs / intervalMs);
    return intervals >= double(max) ? max : int(intervals);
}

double DungeonTicketButton::ClampStoredRegenTime(DungeonData& data, double now, double intervalMs, int max) {
    double stored = data.allTicketsRegenTime();
    const double latest = now + intervalMs * double(max);
    if (!std::isfinite(stored)) stored = 0.0;
    if (stored > latest) {
        // Left as it is, the moment would stay ahead of every later clock reading by as much as
        // the clock went back, and the countdown would never end.
        stored = latest;
        data.allTicketsRegenTime(stored);
    }
    return stored;
}

Component& DungeonTicketButton::host() {
    return m_TimerHost ? *m_TimerHost : static_cast<Component&>(*this);
}

const Component& DungeonTicketButton::host() const {
    return m_TimerHost ? *m_TimerHost : static_cast<const Component&>(*this);
}

std::string_view DungeonTicketButton::countdownName() const {
    return m_TimerId.empty() ? std::string_view("DungeonTicketCountdown") : std::string_view(m_TimerId);
}

bool DungeonTicketButton::isCounting() const {
    return host().IsInvoking(countdownName());
}

void DungeonTicketButton::OnDestroy() {
    if (m_TimerHost && !m_TimerHost->isDestroying()) m_TimerHost->CancelInvoke(countdownName());
}

void DungeonTicketButton::Start() {
    if (m_TimerId.empty()) Log::Error("DungeonTicketButton에 timerId를 반드시 할당해야 함");
    m_CurrTicketsCount = StoredData().ticketsCount();
}

void DungeonTicketButton::InitTimer(double allRegenTime) {
    m_SpawningTicketsCount = 0;
    const double now = TimeUtil::CurrentMilliseconds();
    m_AllRegenTime = std::min(allRegenTime, now + intervalMs() * double(m_MaxTicketsCount));
    const double remaining = m_AllRegenTime - now;
    if (remaining > 0.0) {
        m_SpawningTicketsCount = GrowingCount(remaining, intervalMs(), m_MaxTicketsCount);
        SetCountdownVisible(true);
        // One countdown at a time: a second one would only redo the first one's work.
        host().CancelInvoke(countdownName());
        host().InvokeRepeating(
            countdownName(),
            [self = Handle<DungeonTicketButton>(this)] {
                if (self) self->Countdown();
            },
            TICK, TICK);
        Countdown(); // the first at once: the text is right from the frame the tab opens
    } else {
        SetCountdownVisible(false);
    }
}

void DungeonTicketButton::Countdown() {
    const double now = TimeUtil::CurrentMilliseconds();
    const double limit = now + intervalMs() * double(m_MaxTicketsCount);
    if (m_AllRegenTime > limit) {
        // The clock went back while counting: as on opening, no more than every ticket from now.
        m_AllRegenTime = limit;
        StoredData().allTicketsRegenTime(limit);
    }
    const double remaining = m_AllRegenTime - now;
    // 64 bits throughout: a clock years away does not fit 32 bits of milliseconds.
    const auto interval = int64_t(intervalMs());
    const int64_t next = interval > 0 ? int64_t(remaining) % interval : 0;

    // The count follows the stored moment, so a frame that spans a wrap or a clock that jumped
    // counts every ticket that came back, not just one.
    const int growing = GrowingCount(remaining, intervalMs(), m_MaxTicketsCount);
    if (growing != m_SpawningTicketsCount) {
        m_SpawningTicketsCount = growing;
        m_CurrTicketsCount = m_MaxTicketsCount - m_SpawningTicketsCount;
        Enable(m_CurrTicketsCount > 0);
        SetTicketsCount(m_CurrTicketsCount);
        StoredData().ticketsCount(m_CurrTicketsCount);
    }
    if (!(remaining > 0.0)) {
        SetCountdownVisible(false);
        host().CancelInvoke(countdownName());
        prevTime = next;
        return;
    }
    const int minutes = int((next / (60 * 1000)) % 60);
    const int seconds = int((next / 1000) % 60);
    // The text changes once a second; the tenths between leave it alone.
    if (m_TimeText && m_TimeText->m_Text &&
        (minutes != m_ShownMinutes || (minutes < 1 && seconds != m_ShownSeconds))) {
        m_ShownMinutes = minutes;
        m_ShownSeconds = seconds;
        std::string text;
        if (minutes >= 1) {
            text = Localize("DUNGEON_TICKET_REGEN_MIN");
            FillFormat(text, std::to_string(minutes));
        } else if (seconds >= 0) {
            text = Localize("DUNGEON_TICKET_REGEN_SEC");
            FillFormat(text, std::to_string(seconds));
        }
        m_TimeText->m_Text->text = std::move(text);
    }
    prevTime = next;
}

void DungeonTicketButton::StopTimer() {
    prevTime = 0;
    host().CancelInvoke(countdownName());
}

int DungeonTicketButton::GetCurrentTicketsCount() {
    m_CurrTicketsCount = m_MaxTicketsCount - m_SpawningTicketsCount;
    return m_CurrTicketsCount;
}

void DungeonTicketButton::Enable(bool value) {
    if (m_Button) m_Button->interactable = value;
    const Color tint = value ? gfx::WHITE : GREY;
    if (m_Icon) m_Icon->color = tint;
    if (m_Title) m_Title->color = tint;
    if (m_TicketText) m_TicketText->color = tint;
}

void DungeonTicketButton::SetTicketsCount(int ticketsCount) {
    if (!m_TicketText) return;
    std::string text = "{0} / {1}";
    text.replace(text.find("{1}"), 3, std::to_string(m_MaxTicketsCount));
    text.replace(text.find("{0}"), 3, std::to_string(ticketsCount));
    m_TicketText->text = std::move(text);
}

void DungeonTicketButton::SetCountdownVisible(bool value) {
    m_ShownMinutes = m_ShownSeconds = -1;
    if (m_TimeText) m_TimeText->gameObject().SetActive(value);
}

} // namespace edgefall
