/*
 * Gives both charts one replaceable clock, the text forms of their periods and the widget steps
 * their views share. The clock function is the only state kept here.
 */
#include "screens/charts/chart_period.h"

#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace chart_period {

namespace {
// The function-local static is built on first use, so no other static object's construction can
// come too early for it.
Clock &clockFn()
{
    static Clock fn;
    return fn;
}
} // namespace

void setClock(Clock clock)
{
    clockFn() = std::move(clock);
}

QDateTime now()
{
    return clockFn() ? clockFn()() : QDateTime::currentDateTime();
}

QString pad(int n)
{
    // 7 gives "07" and 12 gives "12"; a negative number is written without padding.
    return n < 10 && n >= 0 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString ymd(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + pad(date.month()) + QLatin1Char('-') +
           pad(date.day());
}

QString month(const QDate &date)
{
    return QString::number(date.year()) + QLatin1Char('-') + pad(date.month());
}

QDate monthStart(const QDate &date, int months)
{
    // Going to the first day before shifting makes the result a month's first day for any date: 31
    // May with -1 becomes 1 May, then 1 April.
    return QDate(date.year(), date.month(), 1).addMonths(months);
}

void swapBody(QVBoxLayout *layout, QPointer<QWidget> &current, QWidget *next,
              const QPointer<QScrollArea> &scroll, int scrolled)
{
    if (current) {
        // The layout hands back the old body's item: it is the caller's to delete.
        delete layout->replaceWidget(current, next);
        current->hide();
        current->setParent(nullptr);
        current->deleteLater();
    } else {
        layout->addWidget(next, 1);
    }
    current = next;
    if (scrolled > 0 && scroll) {
        // The timer runs after this call has returned, so it holds its own pointer and not the
        // caller's reference. The delay matters because a scroll bar limits its value to its
        // range, and that range is known only after the new body is laid out.
        QPointer<QScrollArea> area = scroll;
        QTimer::singleShot(0, area, [area, scrolled] {
            if (area)
                area->verticalScrollBar()->setValue(scrolled);
        });
    }
}

QToolButton *barButton(QWidget *bar, const QString &name, const QString &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(KIcons::named(icon, KTheme::kText));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void addHeaderBar(QVBoxLayout *layout, QWidget *bar, QWidget *parent)
{
    layout->addWidget(bar);
    auto *divider = new QFrame(parent);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(KRole::kDivider.name()));
    layout->addWidget(divider);
}

} // namespace chart_period
