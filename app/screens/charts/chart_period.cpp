#include "screens/charts/chart_period.h"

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

} // namespace chart_period
