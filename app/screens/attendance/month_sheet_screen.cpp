#include "screens/attendance/month_sheet_screen.h"

#include "l10n/s.h"
#include "screens/attendance/attendance_page.h"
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
    const kjson::Object page = std::move(attendancePage);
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
    scroll->setWidget(body);
}

QString MonthSheetScreen::title(const kjson::Object &page)
{
    return S::t(QStringLiteral("att_month")) + QStringLiteral(" · ") + kjson::str(page, "month");
}

QList<AttFigure> MonthSheetScreen::figures(const kjson::Object &page)
{
    const kjson::Object totals = kjson::object(page, "month_totals");
    const kjson::Value *days = kjson::at(totals, "days");
    QList<AttFigure> tiles{
        {QStringLiteral("ms-worked"), S::t(QStringLiteral("att_worked")),
         kMinutes(attpage::minutesOf(totals, "worked_minutes")), QStringLiteral("timer"), kMsTeal},
        {QStringLiteral("ms-days"), S::t(QStringLiteral("att_days")),
         days && !days->is_null() ? kjson::str(days) : QStringLiteral("0"),
         QStringLiteral("event_available"), kMsBlue},
        {QStringLiteral("ms-late"), S::t(QStringLiteral("att_late_total")),
         kMinutes(attpage::minutesOf(totals, "late_minutes")), QStringLiteral("hourglass_empty"),
         kMsAmber},
        {QStringLiteral("ms-overtime"), S::t(QStringLiteral("att_overtime_total")),
         kMinutes(attpage::minutesOf(totals, "overtime_minutes")), QStringLiteral("more_time"),
         kMsViolet},
    };
    // The travel allowance: a JSON number, a label, and an amount or at least one event day.
    const std::optional<double> yen = kjson::number(kjson::at(totals, "event_travel_yen"));
    const kjson::Value *ownLabel = kjson::at(page, "event_travel_label");
    const QString label = (ownLabel ? kjson::str(ownLabel)
                                    : kjson::str(kjson::object(page, "labels"), "event_travel"))
                              .trimmed();
    bool eventDay = false;
    for (const kjson::Object &day : kjson::objects(page, "month_days"))
        eventDay = eventDay || kjson::isTrue(kjson::at(day, "event_day"));
    if (yen && !label.isEmpty() && (*yen > 0 || eventDay))
        tiles.append(
            {QStringLiteral("ms-travel"), label, kYen(*yen), QStringLiteral("route"), kMsTeal});
    return tiles;
}

QList<KRecordRowData> MonthSheetScreen::rows(const kjson::Object &page)
{
    QList<KRecordRowData> out;
    const QList<kjson::Object> days = kjson::objects(page, "month_days");
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        const kjson::Object &day = *it;
        const QString date = kjson::str(day, "date");
        KRecordRowData row;
        row.key = QStringLiteral("ms-day-%1").arg(out.size());
        row.leadingText = date.size() >= 10 ? date.mid(8) : date;
        row.leadingSide = 34;
        row.leadingColor = KTheme::kInk;
        row.leadingGround = KRole::kSurfaceMuted;
        row.title = msDash(kjson::str(day, "in_time")) + QStringLiteral(" – ") +
                    msDash(kjson::str(day, "out_time"));
        const int late = attpage::minutesOf(day, "late_minutes");
        const int overtime = attpage::minutesOf(day, "overtime_minutes");
        if (late > 0)
            row.chips.append({QStringLiteral("▼") + kMinutes(late), {}, kMsRed});
        if (overtime > 0)
            row.chips.append({QStringLiteral("▲") + kMinutes(overtime), {}, kMsGreen});
        const kjson::Value *note = kjson::at(day, "event_note");
        if (note && note->is_string() && !note->get_string().empty())
            row.chips.append({kjson::str(note), {}, std::nullopt});
        row.trailing = kMinutes(attpage::minutesOf(day, "worked_minutes"));
        row.trailingColor = kMsSlate;
        out.append(row);
    }
    return out;
}
