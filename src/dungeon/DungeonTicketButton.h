#pragma once
// A dungeon entry's button: the tickets held out of the maximum and the countdown to the next
// one. Spent tickets grow back one per interval; their whole state is the one stored moment at
// which the last of them is back, so they keep growing while the game is closed.
#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace edgefall {

class Button;
class DungeonData;
class Graphic;
class Text;
class TimeText;

class DungeonTicketButton final : public Component {
  public:
    static constexpr float TICK = 0.1f;
    // Thirty minutes a ticket: five runs at once, then one every half hour, and a full refill
    // over an evening away.
    static constexpr float DEFAULT_REGEN_INTERVAL = 1800.f;
    static constexpr int DEFAULT_MAX_TICKETS = 5;

    // ---- Set up by the scene builder. ----
    std::string m_TimerId;
    float m_TicketRegenInterval = DEFAULT_REGEN_INTERVAL; // seconds
    int m_MaxTicketsCount = DEFAULT_MAX_TICKETS;
    Button* m_Button = nullptr;
    Graphic* m_Icon = nullptr;
    Text* m_Title = nullptr;
    Text* m_TicketText = nullptr;
    TimeText* m_TimeText = nullptr;
    // Runs the countdown under the timer id: the tab holding the button is hidden most of the
    // time, and the tickets go on growing back (and being stored) while it is. This button when
    // left empty.
    Component* m_TimerHost = nullptr;

    void Start() override;     // checks the timer id, takes the stored count
    void OnDestroy() override; // the countdown ends with the button

    void InitTimer(double allRegenTime);
    void StopTimer();
    int GetCurrentTicketsCount();
    void Enable(bool value);
    void SetTicketsCount(int ticketsCount);

    const std::string& timerId() const { return m_TimerId; }
    float ticketRegenInterval() const { return m_TicketRegenInterval; }
    int spawningTicketsCount() const { return m_SpawningTicketsCount; }
    bool isCounting() const;

    // Tickets still growing `remainingMs` before the last is back: one for every interval begun,
    // never more than `max`. A moment further away than `max` intervals is no more than that.
    static int GrowingCount(double remainingMs, double intervalMs, int max);
    // The stored moment as the tickets may count it: a clock set back leaves it further away
    // than every ticket growing from now, and it is drawn back to that. Writes the row when it
    // changes it; returns the moment.
    static double ClampStoredRegenTime(DungeonData& data, double now, double intervalMs, int max);

  private:
    void Countdown();
    Component& host();
    const Component& host() const;
    std::string_view countdownName() const;
    void SetCountdownVisible(bool value);
    double intervalMs() const { return double(m_TicketRegenInterval) * 1000.0; }

    int m_CurrTicketsCount = 0;
    int m_SpawningTicketsCount = 0;
    double m_AllRegenTime = 0;
    int64_t prevTime = 0;
    int m_ShownMinutes = -1, m_ShownSeconds = -1;
};

} // namespace edgefall
