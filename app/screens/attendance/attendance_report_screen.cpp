#include "screens/attendance/attendance_report_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/commute_map_panel.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QColor kArBlue = KTone::kChosen;
constexpr QColor kArTeal = KTone::kTeal600;
constexpr QColor kArViolet = KTone::kViolet600;
constexpr QColor kArOrange = KRole::kAttention;
constexpr QColor kArAmber = KRole::kWarning;
constexpr QColor kArRed = KRole::kDanger;
constexpr QColor kArGrey = KRole::kTextMuted;

using attpage::wholeOf;

QString arMin(int minutes)
{
    return QString::number(minutes) + S::t(QStringLiteral("attr_min"));
}

} // namespace

AttendanceReportScreen::AttendanceReportScreen(QString target, QString month, QWidget *parent)
    : KScreen(parent), m_target(std::move(target)), m_month(std::move(month))
{
    setObjectName(QStringLiteral("AttendanceReportScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = attAppBar(this, QStringLiteral("ar"), titleText());
    outer->addWidget(m_bar);
    m_scroll = attPageScroll(QStringLiteral("ar-scroll"), this);
    outer->addWidget(m_scroll, 1);
    setFailurePaneArea(m_scroll);
    redraw();
}

QString AttendanceReportScreen::titleText() const
{
    if (!m_page)
        return S::t(QStringLiteral("mod_attendance_report"));
    if (!m_target.isEmpty() && kjson::str(*m_page, "view") != QLatin1String("list"))
        return kjson::str(kjson::object(*m_page, "person"), "name");
    return kjson::str(*m_page, "title");
}

kjson::Object AttendanceReportScreen::pageQuery() const
{
    kjson::Object query;
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    if (!m_target.isEmpty())
        query["target"] = kjson::jstr(m_target);
    if (!m_category.isEmpty())
        query["category"] = kjson::jstr(m_category);
    return query;
}

QCoro::Task<void> AttendanceReportScreen::load(KLoadTicket ticket)
{
    const kjson::Object query = pageQuery();
    const QString url = area::attendance::endpoints::kAttendanceReportPage.url();
    kjson::Object answer = co_await KApi::instance().get(url, query);
    if (!ticket)
        co_return;
    m_page = std::move(answer);
    m_shownLoad = ticket.seq();
    redraw();
}

void AttendanceReportScreen::go(const QString &month)
{
    m_month = month;
    reload();
}

void AttendanceReportScreen::chooseCategory(const QString &key)
{
    m_category = key;
    reload();
}

QString AttendanceReportScreen::initial(const QString &name)
{
    const QList<uint> points = name.toUcs4();
    if (points.isEmpty())
        return QStringLiteral("?");
    const char32_t first = points.first();
    return QString::fromUcs4(&first, 1);
}

std::optional<AttFigure> AttendanceReportScreen::travelFigure(const kjson::Object &page,
                                                              bool eventDays)
{
    const std::optional<double> yen =
        kjson::number(kjson::at(kjson::object(page, "totals"), "event_travel_yen"));
    const QString label = kjson::str(kjson::object(page, "labels"), "event_travel").trimmed();
    if (!yen || label.isEmpty() || (*yen == 0 && !eventDays))
        return std::nullopt;
    return AttFigure{QStringLiteral("ar-travel"), label, kYen(*yen), QStringLiteral("route"),
                     kArTeal};
}

QList<AttFigure> AttendanceReportScreen::listFigures(const kjson::Object &page)
{
    const kjson::Object totals = kjson::object(page, "totals");
    const kjson::Object labels = kjson::object(page, "labels");
    return {
        {QStringLiteral("ar-people"), S::t(QStringLiteral("attr_people")),
         QString::number(wholeOf(totals, "people")), QStringLiteral("group"), kArBlue},
        {QStringLiteral("ar-worked"), kjson::str(labels, "worked"), kHm(wholeOf(totals, "worked")),
         QStringLiteral("schedule"), kArTeal},
        {QStringLiteral("ar-average"), S::t(QStringLiteral("attr_day_avg")),
         kHm(wholeOf(totals, "day_average")), QStringLiteral("timer"), kArViolet},
        {QStringLiteral("ar-overtime"), kjson::str(labels, "overtime"),
         kHm(qint64(wholeOf(totals, "overtime")) + wholeOf(totals, "zangyo")),
         QStringLiteral("more_time"), kArOrange},
        {QStringLiteral("ar-late"), kjson::str(labels, "late"), kHm(wholeOf(totals, "late")),
         QStringLiteral("alarm"), kArAmber},
        {QStringLiteral("ar-absence"), kjson::str(labels, "absence"),
         QString::number(wholeOf(totals, "absence_days")), QStringLiteral("event_busy"), kArRed},
    };
}

QList<AttFigure> AttendanceReportScreen::detailFigures(const kjson::Object &page)
{
    const kjson::Object totals = kjson::object(page, "totals");
    const kjson::Object labels = kjson::object(page, "labels");
    return {
        {QStringLiteral("ar-worked"), kjson::str(labels, "worked"), kHm(wholeOf(totals, "worked")),
         QStringLiteral("schedule"), kArTeal},
        {QStringLiteral("ar-recorded"), S::t(QStringLiteral("attr_recorded")),
         QString::number(wholeOf(totals, "recorded_days")), QStringLiteral("calendar_today"),
         kArBlue},
        {QStringLiteral("ar-average"), S::t(QStringLiteral("attr_day_avg")),
         kHm(wholeOf(totals, "day_average")), QStringLiteral("timer"), kArViolet},
        {QStringLiteral("ar-overtime"), kjson::str(labels, "overtime"),
         kHm(qint64(wholeOf(totals, "overtime")) + wholeOf(totals, "zangyo")),
         QStringLiteral("more_time"), kArOrange},
        {QStringLiteral("ar-late"), kjson::str(labels, "late"),
         QString::number(wholeOf(totals, "late_days")) + QStringLiteral(" / ") +
             kHm(wholeOf(totals, "late")),
         QStringLiteral("alarm"), kArAmber},
        {QStringLiteral("ar-shortfall"), S::t(QStringLiteral("attr_shortfall")),
         kHm(wholeOf(totals, "shortfall")), QStringLiteral("trending_down"), kArRed},
    };
}

KRecordRowData AttendanceReportScreen::personRow(const kjson::Object &person,
                                                 const kjson::Object &labels, int index)
{
    KRecordRowData row;
    row.key = QString::number(index);
    const QString name = kjson::str(person, "name");
    row.title = name;
    row.leadingImage = kjson::str(person, "photo");
    row.leadingRound = true;
    row.leadingText = initial(name);
    row.leadingColor = kArBlue;
    row.leadingSide = 40;
    row.tappable = true;
    row.chips.append(
        {S::f(QStringLiteral("attr_days"),
              {{QStringLiteral("n"), QString::number(wholeOf(person, "worked_days"))}}),
         KIcons::named(QStringLiteral("calendar_today"), KTheme::kSlate), std::nullopt});
    row.chips.append({kHm(wholeOf(person, "worked")),
                      KIcons::named(QStringLiteral("schedule"), kArTeal), kArTeal});
    const qint64 overtime = qint64(wholeOf(person, "overtime")) + wholeOf(person, "zangyo");
    if (overtime > 0)
        row.chips.append(
            {kjson::str(labels, "overtime") + QLatin1Char(' ') + kHm(overtime), {}, kArOrange});
    const int late = wholeOf(person, "late");
    if (late > 0)
        row.chips.append(
            {kjson::str(labels, "late") + QLatin1Char(' ') + arMin(late), {}, kArAmber});
    const int absence = wholeOf(person, "absence_days");
    if (absence > 0)
        row.chips.append(
            {kjson::str(labels, "absence") + QLatin1Char(' ') + QString::number(absence),
             {},
             kArRed});
    return row;
}

void AttendanceReportScreen::redraw()
{
    m_bar->setTitle(titleText());
    if (m_commute) {
        // The panel loads its own page and lives across redraws: keep it out of the old body.
        m_commute->hide();
        m_commute->setParent(this);
    }
    attSetBody(m_scroll, body());
}

QWidget *AttendanceReportScreen::body()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = attPageBody(QStringLiteral("ar-body"), column, !m_page);
    if (!column)
        return content;
    const kjson::Object &page = *m_page;
    const QString month = kjson::str(page, "month");
    const QString prev = kjson::str(page, "prev_month");
    const QString next = kjson::str(page, "next_month");
    column->addWidget(attMonthBar(
        QStringLiteral("ar"), kjson::str(page, "month_label"), [this, prev] { go(prev); },
        [this, next] { go(next); }, month != kjson::str(page, "current_month")));
    if (kjson::str(page, "view") == QLatin1String("list"))
        column->addWidget(listView(page));
    else
        column->addWidget(detailView(page));
    column->addStretch();
    return content;
}

QWidget *AttendanceReportScreen::listView(const kjson::Object &page)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 12);
    column->addWidget(attFigureGrid(listFigures(page)));
    if (const std::optional<AttFigure> travel = travelFigure(page, false))
        column->addWidget(attFigureGrid({*travel}));

    const QList<kjson::Object> categories = kjson::objects(page, "categories");
    if (categories.size() >= 2) {
        const QString chosen = m_category.isEmpty() ? kjson::str(page, "category") : m_category;
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("ar-categories"));
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        for (const kjson::Object &c : categories) {
            const QString key = kjson::str(c, "key");
            auto *chip = new QPushButton(kPlainButtonText(kjson::str(c, "label")));
            chip->setObjectName(QStringLiteral("ar-category-") + key);
            chip->setCheckable(true);
            chip->setChecked(key == chosen);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFixedHeight(30);
            chip->setStyleSheet(
                QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 15px;"
                               " padding: 0 12px; min-height: 0; background: white; color: %2; }"
                               "QPushButton:checked { background: %3; color: white;"
                               " border-color: %3; }")
                    .arg(KTheme::kCardBorder.name(), KTheme::kInk.name(), kArBlue.name()));
            connect(chip, &QPushButton::clicked, this, [this, key] { chooseCategory(key); });
            row->addWidget(chip);
        }
        row->addStretch();
        auto *strip = new QScrollArea;
        strip->setWidget(chips);
        strip->setWidgetResizable(true);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        strip->setFixedHeight(chips->sizeHint().height() + 10);
        strip->setStyleSheet(QStringLiteral("background: transparent;"));
        column->addWidget(strip);
    }

    const QList<kjson::Object> people = kjson::objects(page, "people");
    if (people.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("attr_empty")),
                                 KIcons::named(QStringLiteral("inbox"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("ar-empty"));
        column->addWidget(empty);
        return host;
    }
    const kjson::Object labels = kjson::object(page, "labels");
    QList<KRecordRowData> rows;
    rows.reserve(people.size());
    for (int i = 0; i < people.size(); ++i)
        rows.append(personRow(people.at(i), labels, i));
    auto *list = new KRecordListView;
    list->setObjectName(QStringLiteral("ar-people"));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setRows(std::move(rows));
    list->viewport()->installEventFilter(this);
    connect(list, &KRecordListView::activated, this,
            [this](const QString &key) { openPerson(key.toInt()); });
    m_people = list;
    column->addWidget(list);
    QTimer::singleShot(0, this, &AttendanceReportScreen::fitList);
    return host;
}

void AttendanceReportScreen::fitList()
{
    if (m_people)
        m_people->setFixedHeight(m_people->contentHeight());
}

bool AttendanceReportScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The list shows all its rows and the page scrolls them; a new width measures again.
    if (m_people && watched == m_people->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, this, &AttendanceReportScreen::fitList);
    }
    return KScreen::eventFilter(watched, event);
}

void AttendanceReportScreen::openPerson(int index)
{
    if (!m_page)
        return;
    const QList<kjson::Object> people = kjson::objects(*m_page, "people");
    if (index < 0 || index >= people.size())
        return;
    kDetach(kPushScreen(AttendanceReportArgs{kjson::str(people.at(index), "target"),
                                             kjson::str(*m_page, "month")}),
            QStringLiteral("opening a person's report"));
}

QWidget *AttendanceReportScreen::detailView(const kjson::Object &page)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 12);
    const kjson::Object person = kjson::object(page, "person");
    const QString target = kjson::str(person, "target");
    if (!target.isEmpty()) {
        auto *panel = qobject_cast<CommuteMapPanel *>(m_commute.data());
        if (!panel) {
            panel = new CommuteMapPanel(target, QVariant(m_shownLoad));
            panel->setObjectName(QStringLiteral("ar-commute"));
            m_commute = panel;
        } else {
            panel->setTarget(target);
            panel->setReloadToken(QVariant(m_shownLoad));
        }
        column->addWidget(panel);
        panel->show();
    } else if (m_commute) {
        m_commute->deleteLater();
    }
    const QString name = kjson::str(person, "name");
    if (m_target.isEmpty() && !name.isEmpty()) {
        KKitLabel *heading = attLabel(name, 18, QFont::Bold, KTheme::kInk);
        heading->setObjectName(QStringLiteral("ar-person-name"));
        column->addWidget(heading);
    }
    const QString error = kjson::str(page, "error");
    if (!error.isEmpty()) {
        auto *alert = new KAlert(error, kArRed, KIcons::named(QStringLiteral("info"), kArRed));
        alert->setObjectName(QStringLiteral("ar-error"));
        column->addWidget(alert);
    }
    column->addWidget(attFigureGrid(detailFigures(page)));
    const QList<kjson::Object> rows = kjson::objects(page, "rows");
    bool eventDays = false;
    for (const kjson::Object &row : rows)
        eventDays = eventDays || kjson::isTrue(kjson::at(row, "event_day"));
    if (const std::optional<AttFigure> travel = travelFigure(page, eventDays))
        column->addWidget(attFigureGrid({*travel}));
    const kjson::Object labels = kjson::object(page, "labels");
    for (int i = 0; i < rows.size(); ++i)
        column->addWidget(dayRow(rows.at(i), labels, i));
    return host;
}

QWidget *AttendanceReportScreen::dayRow(const kjson::Object &row, const kjson::Object &labels,
                                        int index)
{
    const QString prefix = QStringLiteral("ar-day-%1").arg(index);
    const QString in = kjson::str(row, "in");
    const QString out = kjson::str(row, "out");
    const QString holiday = kjson::str(row, "holiday");
    const int weekday = wholeOf(row, "weekday");
    const bool punched = !in.isEmpty() || !out.isEmpty();
    const bool dayOff = weekday == 0 || weekday == 6 || !holiday.isEmpty();
    const kjson::Object status = kjson::object(row, "status");
    const QString statusLabel = kjson::str(status, "label");
    const QColor colour = KTheme::fromCss(kjson::str(status, "color"), kArGrey);
    const int worked = wholeOf(row, "worked");

    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QVBoxLayout *dayColumn = nullptr;
    QWidget *dayBox = attColumn(dayColumn, 0);
    dayBox->setFixedWidth(44);
    KKitLabel *day =
        attLabel(kjson::str(row, "day"), 20, QFont::Black, dayOff ? kArRed : KTheme::kInk, 1);
    day->setObjectName(prefix + QStringLiteral("-day"));
    KKitLabel *weekdayName = attLabel(S::t(QStringLiteral("attr_wd_") + QString::number(weekday)),
                                      11, QFont::Medium, dayOff ? kArRed : KTheme::kHint, 1);
    dayColumn->addWidget(day, 0, Qt::AlignHCenter);
    dayColumn->addWidget(weekdayName, 0, Qt::AlignHCenter);
    line->addWidget(dayBox, 0, Qt::AlignTop);

    QVBoxLayout *column = nullptr;
    QWidget *main = attColumn(column, 6);
    auto *head = new QWidget;
    auto *headFlow = new KFlowLayout(head, 8, 4);
    if (!statusLabel.isEmpty()) {
        QColor tint = colour;
        tint.setAlphaF(0.12);
        headFlow->addWidget(attPill(statusLabel, tint, colour));
    }
    if (!holiday.isEmpty())
        headFlow->addWidget(attLabel(holiday, 13, QFont::DemiBold, kArRed, 1));
    if (punched) {
        const QString times = (in.isEmpty() ? QStringLiteral("--:--") : in) +
                              QStringLiteral(" – ") +
                              (out.isEmpty() ? QStringLiteral("--:--") : out);
        KKitLabel *label = attLabel(times, 14, QFont::Bold, KTheme::kInk, 1);
        label->setObjectName(prefix + QStringLiteral("-times"));
        headFlow->addWidget(label);
    }
    column->addWidget(head);
    if (punched || worked > 0) {
        auto *chips = new QWidget;
        chips->setObjectName(prefix + QStringLiteral("-chips"));
        auto *flow = new KFlowLayout(chips, 6, 6);
        flow->addWidget(new KMetaChip(
            {kjson::str(labels, "worked") + QLatin1Char(' ') + kHm(worked), {}, kArTeal}));
        const int pause = wholeOf(row, "break");
        if (pause > 0)
            flow->addWidget(new KMetaChip(
                {kjson::str(labels, "break") + QLatin1Char(' ') + arMin(pause), {}, std::nullopt}));
        const int late = wholeOf(row, "late");
        if (late > 0)
            flow->addWidget(new KMetaChip(
                {kjson::str(labels, "late") + QLatin1Char(' ') + arMin(late), {}, kArAmber}));
        const qint64 overtime = qint64(wholeOf(row, "overtime")) + wholeOf(row, "zangyo");
        if (overtime > 0)
            flow->addWidget(
                new KMetaChip({kjson::str(labels, "overtime") + QLatin1Char(' ') + kHm(overtime),
                               {},
                               kArOrange}));
        const int shortfall = wholeOf(row, "shortfall");
        if (shortfall > 0)
            flow->addWidget(new KMetaChip(
                {S::t(QStringLiteral("attr_shortfall")) + QLatin1Char(' ') + arMin(shortfall),
                 {},
                 kArRed}));
        column->addWidget(chips);
    }
    const QString notes = kjson::str(row, "notes");
    if (!notes.isEmpty())
        column->addWidget(attLabel(notes, 12, QFont::Normal, KTheme::kHint));
    line->addWidget(main, 1);

    const bool accent = punched || !statusLabel.isEmpty();
    auto *card = new KAccentCard(content, accent ? std::optional<QColor>(colour) : std::nullopt,
                                 QMargins(12, 10, 12, 10));
    card->setObjectName(prefix);
    return card;
}
