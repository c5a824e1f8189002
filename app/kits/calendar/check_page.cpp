#include "kits/calendar/check_page.h"

#include "core/session.h"
#include "kits/calendar/item_line.h"
#include "kits/calendar/tokens.h"
#include "kits/calendar/week_view.h"
#include "ui/kit/panes.h"
#include "ui/theme/theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QDate kSunday(2024, 4, 28);
const QDate kToday(2024, 5, 1);
constexpr int kCompactLegendWidth = 520;

KCalItem entry(const QString &title, QDate day, QTime from, QTime to, const char *accent,
               const char *scope = "internal")
{
    KCalItem item;
    item.id = title;
    item.title = title;
    item.start = QDateTime(day, from);
    item.end = QDateTime(day, to);
    item.timed = true;
    item.accent = QColor(QLatin1String(accent));
    item.scope = QLatin1String(scope);
    item.icon = QStringLiteral("fa-solid fa-calendar-day");
    return item;
}

QList<KCalItem> week()
{
    QList<KCalItem> items;
    items << entry(QStringLiteral("Weekly planning"), kSunday.addDays(1), QTime(9, 0),
                   QTime(10, 0), "#1E5DC8");
    items << entry(QStringLiteral("Supplier call"), kSunday.addDays(1), QTime(9, 30),
                   QTime(10, 30), "#EA580C", "external");
    items << entry(QStringLiteral("Line 2 review"), kSunday.addDays(1), QTime(10, 0),
                   QTime(11, 0), "#0F766E");
    KCalItem visit = entry(QStringLiteral("Visit: Acme Steel"), kSunday.addDays(3), QTime(13, 0),
                           QTime(15, 30), "#1D4ED8", "visitor");
    visit.visitorCount = 3;
    visit.subtitle = QStringLiteral("Visit · Meeting room A");
    items << visit;
    items << entry(QStringLiteral("Stand-up"), kSunday.addDays(3), QTime(8, 30), QTime(8, 45),
                   "#7C3AED");
    items << entry(QStringLiteral("Site survey in Hamamatsu"), kSunday.addDays(2), QTime(14, 0),
                   QTime(17, 0), "#EA580C", "external");
    items << entry(QStringLiteral("Safety training"), kSunday.addDays(4), QTime(16, 0),
                   QTime(18, 30), "#16A34A");
    KCalItem overnight = entry(QStringLiteral("Night shift handover"), kSunday.addDays(4),
                               QTime(22, 0), QTime(2, 0), "#475569");
    overnight.end = QDateTime(kSunday.addDays(5), QTime(2, 0));
    items << overnight;
    KCalItem trip = entry(QStringLiteral("Trip to Osaka"), kSunday.addDays(1), QTime(0, 0),
                          QTime(23, 59), "#B45309", "external");
    trip.timed = false;
    trip.allDay = true;
    trip.end = QDateTime(kSunday.addDays(2), QTime(23, 59));
    items << trip;
    KCalItem task = entry(QStringLiteral("Send the May invoices"), kToday, QTime(17, 0),
                          QTime(17, 0), "#DC2626", "");
    task.task = true;
    task.icon = QStringLiteral("fa-solid fa-list-check");
    items << task;
    KCalItem done = entry(QStringLiteral("Order welding wire"), kSunday.addDays(2), QTime(0, 0),
                          QTime(0, 0), "#64748B", "");
    done.timed = false;
    done.closed = true;
    done.icon = QStringLiteral("fa-solid fa-cart-shopping");
    items << done;
    return items;
}

} // namespace

KCalCheckPage::KCalCheckPage(bool dayView, QWidget *parent)
    : QWidget(parent), m_labels(KCalLabels::of(KSession::instance().lang()))
{
    setObjectName(QStringLiteral("cal-check"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new KAppBar(QString(), this);
    m_title = bar;
    auto *weekButton = new QPushButton(m_labels.week(), bar);
    weekButton->setObjectName(QStringLiteral("cal-check-week"));
    bar->addLeading(weekButton);
    m_legend = new KCalScopeLegend(m_labels, false, bar);
    m_compactLegend = new KCalScopeLegend(m_labels, true, bar);
    bar->addTrailing(m_legend);
    bar->addTrailing(m_compactLegend);
    m_compactLegend->hide();
    column->addWidget(bar);

    KCalWeekInputs inputs;
    inputs.labels = m_labels;
    m_view = new KCalWeekView(inputs, this);
    column->addWidget(m_view, 1);
    connect(weekButton, &QPushButton::clicked, this, [this] { showDays(false, kToday); });
    showDays(dayView, kToday);
}

void KCalCheckPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactLegendWidth;
    m_legend->setVisible(!compact);
    m_compactLegend->setVisible(compact);
}

void KCalCheckPage::showDays(bool dayView, QDate day)
{
    KCalWeekInputs inputs;
    inputs.items = week();
    inputs.labels = m_labels;
    inputs.today = kToday;
    inputs.now = QDateTime(kToday, QTime(10, 30));
    inputs.marks.insert(kcalYmd(QDate(2024, 4, 29)),
                        {QStringLiteral("Shōwa Day"), true, QColor(0xDC, 0x26, 0x26)});
    inputs.marks.insert(kcalYmd(QDate(2024, 5, 3)),
                        {QStringLiteral("Constitution Day"), true, QColor(0xDC, 0x26, 0x26)});
    inputs.marks.insert(kcalYmd(QDate(2024, 5, 4)), {QString(), false, QColor(0xDC, 0x26, 0x26)});
    if (dayView) {
        inputs.days = {day};
        m_title->setTitle(m_labels.title(u"day", day));
    } else {
        for (int i = 0; i < 7; ++i)
            inputs.days << kSunday.addDays(i);
        inputs.onDay = [this](QDate tapped) { showDays(true, tapped); };
        m_title->setTitle(m_labels.title(u"week", kSunday, kSunday));
    }
    m_view->setInputs(std::move(inputs));
}
