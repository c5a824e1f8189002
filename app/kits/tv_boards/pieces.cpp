/*
 * Gives the boards their shared small steps: a replaceable clock and the Japan time read from it,
 * a dot painter, a visibility hook, page arithmetic, and icon and initial lookups. The clock is
 * the state that callers can change: `setClock` writes it, `nowMs` reads it anew on each call, and
 * `jstNow` goes through `nowMs`, so replacing the clock moves both. The icon lookup falls back on
 * a fixed table.
 */
#include "kits/tv_boards/pieces.h"

#include "core/wall_clock.h"
#include "ui/timers/screen_visibility.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <cmath>

namespace tvb_pieces {

tvb::Clock &clock()
{
    // Starts empty, which `nowMs` takes as the sign to read the wall clock; setting an empty clock
    // later has the same effect.
    static tvb::Clock current;
    return current;
}

/// The boards' own icons for class names the presentation kit's table does not hold.
const QHash<QString, char32_t> &fallbackIcons()
{
    // Keys are bare class names, because `faIcon` strips the leading style word first: an entry
    // written as "fas fa-truck" would not be found.
    static const QHash<QString, char32_t> table{
        {"fa-users", 0xF0C0},
        {"fa-user-check", 0xF4FC},
        {"fa-user-clock", 0xF46D},
        {"fa-user", 0xF007},
        {"fa-calendar-day", 0xF783},
        {"fa-calendar-days", 0xF073},
        {"fa-calendar-check", 0xF274},
        {"fa-calendar-xmark", 0xF273},
        {"fa-location-dot", 0xF3C5},
        {"fa-file-alt", 0xF15C},
        {"fa-file-invoice", 0xF543},
        {"fa-bullseye", 0xF140},
        {"fa-truck-fast", 0xF0D1},
        {"fa-truck", 0xF0D1},
        {"fa-route", 0xF4D7},
        {"fa-road", 0xF018},
        {"fa-box", 0xF466},
        {"fa-id-card", 0xF2C1},
        {"fa-triangle-exclamation", 0xF071},
        {"fa-list-check", 0xF0AE},
        {"fa-stopwatch-20", 0xF2F2},
        {"fa-stopwatch", 0xF2F2},
        {"fa-building", 0xF1AD},
        {"fa-screwdriver-wrench", 0xF7D9},
        {"fa-bug", 0xF188},
        {"fa-robot", 0xF544},
        {"fa-brain", 0xF5DC},
        {"fa-chart-line", 0xF201},
        {"fa-chart-pie", 0xF200},
        {"fa-chart-column", 0xE0E3},
        {"fa-industry", 0xF275},
        {"fa-broom", 0xF51A},
        {"fa-landmark", 0xF19C},
        {"fa-business-time", 0xF1DA},
        {"fa-bullhorn", 0xF0A1},
        {"fa-clock", 0xF017},
        {"fa-inbox", 0xF01C},
        {"fa-spinner", 0xF021},
        {"fa-fire", 0xF06D},
        {"fa-circle-check", 0xF058},
        {"fa-gauge-high", 0xF625},
        {"fa-fingerprint", 0xF577},
        {"fa-hourglass-half", 0xF254},
        {"fa-headset", 0xF590},
        {"fa-yen-sign", 0xF157},
        {"fa-satellite-dish", 0xF7C0},
        {"fa-code-branch", 0xF126},
        {"fa-bolt", 0xF0E7},
        {"fa-circle-info", 0xF05A},
        {"fa-chart-bar", 0xE0E3},
        {"fa-shield-alt", 0xF3ED},
        {"fa-shield-halved", 0xF3ED},
        {"fa-arrow-right", 0xF061},
        {"fa-arrow-up", 0xF062},
        {"fa-arrow-down", 0xF063},
        {"fa-check", 0xF00C},
        {"fa-exclamation", 0x0021},
        {"fa-circle", 0xF111},
    };
    return table;
}

} // namespace tvb_pieces

QString tvb::two(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void tvb::setClock(Clock clock)
{
    tvb_pieces::clock() = std::move(clock);
}

qint64 tvb::nowMs()
{
    const Clock &clock = tvb_pieces::clock();
    return clock ? clock() : KWallClock::nowMs();
}

// `at` is the left end of the dot at mid-height, not its centre: at (10, 20) it covers x 10 to 15
// and y 17.5 to 22.5, and the returned 8 puts what follows at x 18.
qreal tvb::paintDot(QPainter &painter, QPointF at, const QColor &color)
{
    constexpr qreal kSide = 5;
    constexpr qreal kGap = 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(at.x(), at.y() - kSide / 2, kSide, kSide));
    painter.restore();
    return kSide + kGap;
}

QDateTime tvb::jstNow()
{
    // The instant itself is moved, so only the date and time fields are meaningful: its epoch
    // milliseconds run 9 hours ahead of `nowMs`.
    return QDateTime::fromMSecsSinceEpoch(nowMs() + 9LL * 3600 * 1000, Qt::UTC);
}

QMetaObject::Connection tvb::runWhileShown(QWidget *board, std::function<void(bool)> running)
{
    KScreenVisibility *visibility = KScreenVisibility::of(board);
    const QMetaObject::Connection connection =
        QObject::connect(visibility, &KScreenVisibility::visibilityChanged, board, running);
    // A board hidden at the start gets no call with false, so its timers must begin stopped.
    if (visibility->isVisible())
        running(true);
    return connection;
}

int tvb::Pager::pages() const
{
    if (size <= 0)
        return 1;
    const qsizetype needed = (count + size - 1) / size;
    return int(std::clamp<qsizetype>(needed, 1, 999));
}

qsizetype tvb::Pager::start(qint64 tick) const
{
    if (size >= count)
        return 0;
    const qint64 n = pages();
    // `%` keeps the sign of the tick, so it is folded back: tick -1 of 3 pages gives page 2.
    const qint64 i = ((tick % n) + n) % n;
    const qint64 first = qint64(size) * i;
    // A short last page backs up to stay full: 10 items by 4 start at 0, 4 and 6, so items 6 and 7
    // show on two pages.
    if (first + size > count)
        return count - size;
    return qsizetype(first);
}

tvb::BoardIcon tvb::faIcon(const QString &name)
{
    BoardIcon icon;
    if (std::optional<VaduIcon> found = Fa::byName(name)) {
        icon.glyph = found;
        return icon;
    }
    static const QRegularExpression prefix(QStringLiteral("^fas?\\s+"));
    const QString key = QString(name).remove(prefix);
    if (key == u"fa-people-arrows") {
        icon.people = true;
        return icon;
    }
    const auto found = tvb_pieces::fallbackIcons().constFind(key);
    if (found != tvb_pieces::fallbackIcons().constEnd())
        icon.glyph = VaduIcon{*found};
    return icon;
}

QString tvb::initial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cutting by grapheme keeps a letter together with its combining marks, and a surrogate pair
    // whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}
