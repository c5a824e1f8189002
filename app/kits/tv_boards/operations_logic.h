#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/operations_page.h"
#include "kits/tv_frame/tv_frame.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

/// The operations board's rules without drawing (those that read the map are in
/// model/operations_page.h): the side clock's date, the footer's position text and countdown, how
/// many feed cards the detail panel shows, the tones of summary tiles and status bars, the
/// diverging bar's fractions and the domain icons. Pure functions; UI thread.
namespace tvb::operations {

/// The side clock's date by language: jp "3月05日(水)", pt "qua., 05 de mar.", else
/// "Wed, Mar 05".
[[nodiscard]] QString dateLabel(const QDateTime &jst, const QString &lang);
/// The side clock's time: hours, minutes and seconds, two digits each.
[[nodiscard]] QString clockText(const QDateTime &jst);

/// The footer's position: "1 / 4 · Overview" on the overview (index −1), "3 / 4 · Factory" on
/// a domain slide.
[[nodiscard]] QString positionText(int index, int slides, const QString &name);
/// Whole seconds left until `endsMs`, never below 0 (a late step shows 0).
[[nodiscard]] qint64 secondsLeft(qint64 endsMs, qint64 nowMs);
/// The footer bar's share of the slide period gone, 0..1.
[[nodiscard]] double progress(qint64 endsMs, qint64 nowMs, qint64 periodMs);

/// How the detail panel lays out the items of a domain id.
struct ListLayout {
    int most = 8;
    qreal row = 62;
    qreal gap = 6;
    int perRow = 1;
    bool moreTile = false;
};
[[nodiscard]] ListLayout listLayout(const QString &id);

/// How many items the detail panel shows in `height`, and whether the more tile follows.
struct Shown {
    int items = 0;
    bool more = false;
    /// The height the rows may take (less the finance chart and the absence strip).
    qreal room = 0;
};
[[nodiscard]] Shown shown(const QString &id, qsizetype count, qreal height, bool absentPeople);

/// (background, text) of a summary tile's key.
[[nodiscard]] std::pair<QColor, QColor> summaryTone(const QString &key);
/// The colour of a status bar's word (the factory card's palette or the others').
[[nodiscard]] QColor statusColor(const QString &status, bool factory = false);
/// Whether a status bar glows (every status but "idle" and "ok").
[[nodiscard]] bool statusGlows(const QString &status);

/// The share of a diverging bar's half a value fills: 0 for values not above 0, else at least
/// 3 % and at most all of it.
[[nodiscard]] double divergingFraction(double value, double scale);

/// The pending tag's label key: "zangyoPending" for exactly one request, else the plural.
[[nodiscard]] const char *overtimePendingLabel(qint64 count);
/// (badge, number) colours of an AI usage rank: gold, silver, bronze, then light grey.
[[nodiscard]] std::pair<QColor, QColor> rankTone(qint64 rank);
/// (background, text) of a factory state chip's `state_key`.
[[nodiscard]] std::pair<QColor, QColor> factoryStateTone(const QString &key);
/// (background, text) of a report pill's `status_key`.
[[nodiscard]] std::pair<QColor, QColor> reportTone(const QString &key);

/// The entries each task board column shows in `height`: 36 for the header, 76 per entry,
/// at least 1.
[[nodiscard]] int taskEntries(qreal height);

/// The icon of a domain's `icon` key; the filled circle for unknown keys.
[[nodiscard]] VaduIcon domainIcon(const QString &key);
/// The slide strip's eleven icons: the overview's grid, then the domains' in their fixed order.
[[nodiscard]] QList<VaduIcon> stripIcons();

} // namespace tvb::operations
