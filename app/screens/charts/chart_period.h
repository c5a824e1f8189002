#pragma once

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

#include <functional>

/// The helpers both charts share: the clock they start from (a seam tests set), the texts of
/// their period values and the pieces of their header bar. UI thread for the clock and the
/// widgets; the rest anywhere.
namespace chart_period {

using Clock = std::function<QDateTime()>;
/// The local time the charts start from and take quick ranges at; an empty function restores
/// the system clock.
void setClock(Clock clock);
[[nodiscard]] QDateTime now();

/// A number with at least two digits ("03", "12").
[[nodiscard]] QString pad(int n);
/// "YYYY-MM-DD".
[[nodiscard]] QString ymd(const QDate &date);
/// "YYYY-MM".
[[nodiscard]] QString month(const QDate &date);
/// The first day of the month `months` months from `date`'s month (negative: earlier).
[[nodiscard]] QDate monthStart(const QDate &date, int months = 0);

/// Puts `next` in the place of `current` in `layout` (appends it when there is none yet) and
/// makes it current. The old body leaves the view at once and is deleted later (a tap inside it
/// may still be running). When `scrolled` is above 0, `scroll` (the new body's scroll area)
/// returns to it once laid out.
void swapBody(QVBoxLayout *layout, QPointer<QWidget> &current, QWidget *next,
              const QPointer<QScrollArea> &scroll, int scrolled);

/// A flat icon button of a header bar (`name` its object name) under the pointing hand.
[[nodiscard]] QToolButton *barButton(QWidget *bar, const QString &name, const QString &icon);
/// Adds the header bar `bar` to `layout` with the 1-pixel divider under it.
void addHeaderBar(QVBoxLayout *layout, QWidget *bar, QWidget *parent);

} // namespace chart_period
