// The overlay controller's clock: its schedule from the feed's clock block, the server's wall
// time and the record the clock card draws.
#include "core/timers.h"
#include "kits/tv_overlays/overlay_controller.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace vud_clock {

using std::chrono::milliseconds;

constexpr milliseconds kPostpone{10'000};

/// The kit's wall clock seam (empty: the system clock).
vud::WallClock g_wallClock;

/// A clock value read as a number (a number or a text holding one), else `fallback`,
/// kept between `lo` and `hi`.
qint64 seconds(const kjson::Object &config, std::string_view key, qint64 fallback, qint64 lo,
               qint64 hi)
{
    const std::optional<double> value = kjson::finiteNum(kjson::at(config, key));
    const qint64 read = value ? qint64(std::clamp(*value, -1e12, 1e12)) : fallback;
    return std::clamp(read, lo, hi);
}

/// The entries of a list value as texts; anything else is an empty list.
QStringList texts(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out.append(kjson::str(&entry));
    return out;
}

/// Fills "{name}" placeholders (letters, digits, underscores); unknown names give nothing.
QString fill(const QString &format, const QHash<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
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
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

VudClockState VudClockState::at(const QDateTime &wall, const kjson::Object &copy)
{
    const QDateTime utc = wall.toUTC();
    const QDate date = utc.date();
    const QStringList months = vud_clock::texts(kjson::at(copy, "months"));
    const QStringList weekdays = vud_clock::texts(kjson::at(copy, "weekdays"));
    const int month = date.month();
    const int weekday = date.dayOfWeek() % 7;
    const QHash<QString, QString> values{
        {QStringLiteral("y"), QString::number(date.year())},
        {QStringLiteral("m"), QString::number(month)},
        {QStringLiteral("mm"), QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("d"), QString::number(date.day())},
        {QStringLiteral("M"),
         month <= months.size() ? months.at(month - 1) : QString::number(month)},
    };
    const QString monthFmt = kjson::str(kjson::at(copy, "month_fmt"));
    const QString dateFmt = kjson::str(kjson::at(copy, "date_fmt"));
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
    return std::chrono::seconds(vud_clock::seconds(m_clockConfig, "every_s", 120, 30, 3600));
}

std::chrono::milliseconds TvOverlayController::clockShow() const
{
    return std::chrono::seconds(vud_clock::seconds(m_clockConfig, "show_s", 5, 3, 30));
}

QDateTime TvOverlayController::serverWallClock() const
{
    const std::optional<double> tz = kjson::finiteNum(kjson::at(m_clockConfig, "tz_min"));
    const qint64 tzMin = tz ? qint64(std::clamp(*tz, -1e6, 1e6)) : 540;
    return QDateTime::fromMSecsSinceEpoch(vud::wallMs() + m_clockOffsetMs + tzMin * 60'000,
                                          Qt::UTC);
}

void TvOverlayController::setupClock(const kjson::Object &block)
{
    m_clockConfig = block;
    const std::optional<double> now = kjson::finiteNum(kjson::at(block, "now_ms"));
    if (now && qint64(*now) > 0)
        m_clockOffsetMs = qint64(*now) - vud::wallMs();
    if (!m_nextClockAt)
        m_nextClockAt = KTimers::now() + clockEvery().count();
    if (!m_clockTimer->isActive())
        armClock();
}

void TvOverlayController::armClock()
{
    m_clockTimer->stop();
    if (!m_nextClockAt || m_clockConfig.empty())
        return;
    m_clockTimer->start(
        std::chrono::milliseconds(std::max<qint64>(0, *m_nextClockAt - KTimers::now())));
}

void TvOverlayController::showClock()
{
    if (!m_screen || m_clockConfig.empty())
        return;
    if (!m_punch.value() && !m_material.value() && !m_call.value()) {
        const kjson::Object copy = kjson::object(kjson::at(m_clockConfig, "copy"));
        m_clock.set(
            std::make_shared<const VudClockState>(VudClockState::at(serverWallClock(), copy)));
        m_nextClockAt = KTimers::now() + clockEvery().count();
        m_clockHideTimer->start(clockShow());
    } else {
        m_nextClockAt = KTimers::now() + vud_clock::kPostpone.count();
    }
    armClock();
}

void TvOverlayController::stopClock()
{
    m_clockTimer->stop();
    m_clockHideTimer->stop();
    m_clock.set(nullptr);
}

bool TvOverlayController::previewClock()
{
    if (!m_screen || m_clockConfig.empty())
        return false;
    const std::optional<qint64> due = m_nextClockAt;
    m_clockTimer->stop();
    showClock();
    m_nextClockAt = due;
    armClock();
    return true;
}
