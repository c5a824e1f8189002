#include "screens/charts/chart_period.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace chart_period {

namespace {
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
        QPointer<QScrollArea> area = scroll;
        QTimer::singleShot(0, area, [area, scrolled] {
            if (area)
                area->verticalScrollBar()->setValue(scrolled);
        });
    }
}

} // namespace chart_period
