// The overlay controller's clock: its schedule from the feed's clock block, the server's wall
// time and the record the clock card draws.
#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_overlays/overlay_controller.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace vud_clock {

using std::chrono::milliseconds;

constexpr milliseconds kPostpone{10'000};

/// The kit's wall clock seam (empty: the system clock).
vud::WallClock g_wallClock;

/// Fills "{name}" placeholders (letters, digits, underscores); unknown names give nothing.
QString fill(const QString &format, const QHash<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Text between placeholders is copied as it stands, and inserted values are not scanned
        // again. With y = 2025 and mm = 03, "{y}-{mm}" gives "2025-03".
        out += format.mid(from, match.capturedStart() - from);
        out += values.value(match.captured(1));
        from = match.capturedEnd();
    }
    out += format.mid(from);
    return out;
}

} // namespace vud_clock

void vud::setWallClock(WallClock clock)
{
    vud_clock::g_wallClock = std::move(clock);
}

qint64 vud::wallMs()
{
    const WallClock &clock = vud_clock::g_wallClock;
    return clock ? clock() : KWallClock::nowMs();
}

// Expects wall to carry the zone shift already, as serverWallClock() delivers it; toUTC() then
// leaves its digits as they are. Passing plain UTC would make the card show UTC time.
VudClockState VudClockState::at(const QDateTime &wall, const TvOverlayClockCopy &copy)
{
    const QDateTime utc = wall.toUTC();
    const QDate date = utc.date();
    const QStringList &months = copy.months;
    const QStringList &weekdays = copy.weekdays;
    const int month = date.month();
    // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, so the weekday
    // list must begin with Sunday.
    const int weekday = date.dayOfWeek() % 7;
    const QHash<QString, QString> values{
        {QStringLiteral("y"), QString::number(date.year())},
        {QStringLiteral("m"), QString::number(month)},
        {QStringLiteral("mm"), QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("d"), QString::number(date.day())},
        {QStringLiteral("M"),
         month <= months.size() ? months.at(month - 1) : QString::number(month)},
    };
    const QString &monthFmt = copy.monthFormat;
    const QString &dateFmt = copy.dateFormat;
    VudClockState state;
    state.monthLabel =
        vud_clock::fill(monthFmt.isEmpty() ? QStringLiteral("{y}年{m}月") : monthFmt, values);
    state.weekdayName = weekday < weekdays.size() ? weekdays.at(weekday) : QString();
    state.dateLabel =
        vud_clock::fill(dateFmt.isEmpty() ? QStringLiteral("{y}年{m}月{d}日") : dateFmt, values);
    state.time = utc.time().toString(QStringLiteral("HH:mm"));
    state.day = date.day();
    state.weekday = weekday;
    return state;
}

VudClockState VudClockState::leave() const
{
    VudClockState copy = *this;
    copy.leaving = true;
    return copy;
}

std::chrono::milliseconds TvOverlayController::clockEvery() const
{
    return std::chrono::seconds(m_clockConfig.everyS);
}

std::chrono::milliseconds TvOverlayController::clockShow() const
{
    return std::chrono::seconds(m_clockConfig.showS);
}

// The zone offset is added to the epoch value and the result is labelled UTC, so the machine's own
// time zone plays no part. With tzMin = 540, a server time of 00:30 UTC reads 09:30.
QDateTime TvOverlayController::serverWallClock() const
{
    const qint64 tzMin = m_clockConfig.tzMin;
    return QDateTime::fromMSecsSinceEpoch(vud::wallMs() + m_clockOffsetMs + tzMin * 60'000,
                                          Qt::UTC);
}

void TvOverlayController::setupClock(const TvOverlayClockConfig &config)
{
    m_clockConfig = config;
    // Without nowMs the offset from an earlier block stays in use.
    if (m_clockConfig.nowMs)
        m_clockOffsetMs = *m_clockConfig.nowMs - vud::wallMs();
    // A due time already set survives new blocks, so frequent polling cannot keep pushing the card
    // back. A changed everyS counts from the next scheduled showing.
    if (!m_nextClockAt)
        m_nextClockAt = KTimers::now() + clockEvery().count();
    if (!m_clockTimer->isActive())
        armClock();
}

void TvOverlayController::armClock()
{
    m_clockTimer->stop();
    if (!m_nextClockAt || !m_clockConfig.configured)
        return;
    // A due time that has passed gives a delay of 0 and not a negative one, so the card comes at
    // once.
    m_clockTimer->start(
        std::chrono::milliseconds(std::max<qint64>(0, *m_nextClockAt - KTimers::now())));
}

void TvOverlayController::showClock()
{
    if (!m_screen || !m_clockConfig.configured)
        return;
    if (!m_punch.value() && !m_material.value() && !m_call.value()) {
        m_clock.set(std::make_shared<const VudClockState>(
            VudClockState::at(serverWallClock(), m_clockConfig.copy)));
        // The period runs from this showing, not from the old due time. With everyS = 300 and
        // showS = 20, a card shown at 1,000 s starts to leave at 1,020 s and the next is due at
        // 1,300 s.
        m_nextClockAt = KTimers::now() + clockEvery().count();
        m_clockHideTimer->start(clockShow());
    } else {
        // Another card or a call has the screen, so the clock tries again after ten seconds until
        // the screen is free.
        m_nextClockAt = KTimers::now() + vud_clock::kPostpone.count();
    }
    armClock();
}

void TvOverlayController::stopClock()
{
    // m_nextClockAt is kept, so a later setupClock() takes up the old schedule.
    m_clockTimer->stop();
    m_clockHideTimer->stop();
    m_clock.set(nullptr);
}

bool TvOverlayController::previewClock()
{
    if (!m_screen || !m_clockConfig.configured)
        return false;
    const std::optional<qint64> due = m_nextClockAt;
    m_clockTimer->stop();
    showClock();
    // showClock() has moved the due time. Putting back the saved one keeps the preview out of the
    // regular schedule, also when another card was up and the clock was merely postponed.
    m_nextClockAt = due;
    armClock();
    return true;
}
