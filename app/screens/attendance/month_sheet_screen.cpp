/*
 * Draws one month of attendance as tiles and a list of days, all of it in the constructor. The
 * answer is parsed into a local page, and the static functions turn that page into a title, tiles
 * and row data without touching a widget, so they can be called without a screen. Neither the
 * answer nor the page is kept afterwards, so other data needs a new screen.
 */
#include "screens/attendance/month_sheet_screen.h"

#include "l10n/s.h"
#include "ui/kit/format.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor kMsTeal = KTone::kTeal600;
constexpr QColor kMsBlue = KTone::kChosen;
constexpr QColor kMsAmber = KRole::kWarning;
constexpr QColor kMsViolet = KTone::kViolet600;
constexpr QColor kMsRed = KRole::kDanger;
constexpr QColor kMsGreen = KRole::kSuccess;
constexpr QColor kMsSlate = KRole::kTextSecondary;

// A time of spaces only counts as missing. A day without a leaving time thus reads "09:00 – —" and
// keeps its shape.
QString msDash(const QString &time)
{
    const QString t = time.trimmed();
    return t.isEmpty() ? QStringLiteral("—") : t;
}

} // namespace

MonthSheetScreen::MonthSheetScreen(kjson::Object attendancePage, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MonthSheetScreen"));
    setAutoFillBackground(true);
    const MonthSheetPage page = MonthSheetPage::fromJson(attendancePage);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(attAppBar(this, QStringLiteral("ms"), title(page)));
    QScrollArea *scroll = attPageScroll(QStringLiteral("ms-scroll"), this);
    outer->addWidget(scroll, 1);

    QVBoxLayout *column = nullptr;
    QWidget *body = attColumn(column, 12);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(attFigureGrid(figures(page)));
    const QList<KRecordRowData> days = rows(page);
    // The test is on the finished rows, so the empty notice and the list cannot both appear; the
    // tiles above stay in either case.
    if (days.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("att_no_records")),
                                 KIcons::named(QStringLiteral("event_busy"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("ms-empty"));
        column->addWidget(empty);
    } else {
        auto *list = new KRecordList(days);
        list->setObjectName(QStringLiteral("ms-days"));
        column->addWidget(list);
    }
    column->addStretch();
    // Comes last because Qt wants the body's layout in place before the scroll area is given the
    // widget; the area owns the body from here on.
    scroll->setWidget(body);
}

QString MonthSheetScreen::title(const MonthSheetPage &page)
{
    return S::t(QStringLiteral("att_month")) + QStringLiteral(" · ") + page.month;
}

QList<AttFigure> MonthSheetScreen::figures(const MonthSheetPage &page)
{
    QList<AttFigure> tiles{
        {QStringLiteral("ms-worked"), S::t(QStringLiteral("att_worked")),
         kMinutes(page.workedMinutes), QStringLiteral("timer"), kMsTeal},
        {QStringLiteral("ms-days"), S::t(QStringLiteral("att_days")), page.days,
         QStringLiteral("event_available"), kMsBlue},
        {QStringLiteral("ms-late"), S::t(QStringLiteral("att_late_total")),
         kMinutes(page.lateMinutes), QStringLiteral("hourglass_empty"), kMsAmber},
        {QStringLiteral("ms-overtime"), S::t(QStringLiteral("att_overtime_total")),
         kMinutes(page.overtimeMinutes), QStringLiteral("more_time"), kMsViolet},
    };
    // The travel allowance: a JSON number, a label, and an amount or at least one event day.
    const std::optional<double> &yen = page.travelYen;
    // The optional is tested first because the later tests read its value. An amount of 0 gets a
    // tile only when the month has an event day, and without a label there is no tile even for a
    // positive amount.
    if (yen && !page.travelLabel.isEmpty() && (*yen > 0 || page.eventDay))
        tiles.append({QStringLiteral("ms-travel"), page.travelLabel, kYen(*yen),
                      QStringLiteral("route"), kMsTeal});
    return tiles;
}

QList<KRecordRowData> MonthSheetScreen::rows(const MonthSheetPage &page)
{
    QList<KRecordRowData> out;
    const QList<MonthSheetDay> &days = page.monthDays;
    // Walks the answer backwards and does not sort: days sent as 1, 2, 3 show as 3, 2, 1, and days
    // sent out of order stay out of order.
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        const MonthSheetDay &day = *it;
        const QString &date = day.date;
        KRecordRowData row;
        // The number is the row's place on the screen, not the day of the month: `ms-day-0` is the
        // top row, that is the last day of the answer.
        row.key = QStringLiteral("ms-day-%1").arg(out.size());
        // Ten characters or more are taken as YYYY-MM-DD, so "YYYY-MM-07" gives "07"; anything
        // shorter is shown whole.
        row.leadingText = date.size() >= 10 ? date.mid(8) : date;
        row.leadingSide = 34;
        row.leadingColor = KTheme::kInk;
        row.leadingGround = KRole::kSurfaceMuted;
        row.title = msDash(day.inTime) + QStringLiteral(" – ") + msDash(day.outTime);
        // Zero and negative minutes add no chip, so an ordinary day has none. The arrows tell
        // lateness (down) from overtime (up) without relying on colour.
        if (day.lateMinutes > 0)
            row.chips.append({QStringLiteral("▼") + kMinutes(day.lateMinutes), {}, kMsRed});
        if (day.overtimeMinutes > 0)
            row.chips.append({QStringLiteral("▲") + kMinutes(day.overtimeMinutes), {}, kMsGreen});
        if (!day.eventNote.isEmpty())
            row.chips.append({day.eventNote, {}, std::nullopt});
        row.trailing = kMinutes(day.workedMinutes);
        row.trailingColor = kMsSlate;
        out.append(row);
    }
    return out;
}
