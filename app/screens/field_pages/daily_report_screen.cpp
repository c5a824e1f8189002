/*
 * Shows one day's report as a scrolling column of a day bar, key-figure tiles, people cards and
 * area cards. A day is requested by putting `date` in the query; the base class loads it,
 * `readPage` parses the answer into `m_page`, and `buildPage` then creates new widgets from it.
 * The builder methods dereference `m_page`, so they may run only once an answer has been read. The
 * day bar closes the loop: its buttons call `go`, which sets the query and reloads. `m_date` holds
 * the day asked for and `m_page` the day shown, so the two can differ while a load runs or after
 * it fails.
 */
#include "screens/field_pages/daily_report_screen.h"

#include "l10n/s.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace area::field_pages {

namespace daily_report {

constexpr int kAvatar = 40;
constexpr int kMaxWidth = 760;
constexpr int kTileRadius = 12;
constexpr int kTilePadX = 12;
constexpr qreal kTileValuePx = 22;
constexpr qreal kTileLabelPx = 11.5;
constexpr double kTileAspect = 2.6;
// The bound is inclusive: `drIdleTone` gives green for 29 and amber for 30.
constexpr int kIdleAmberFrom = 30;

/// One counter chip of an area card: the field and the label key before it ("" for none).
struct Counter {
    // The key that `t()` looks up in the answer's labels, not text to show.
    const char *label;
    // The name of the counter inside the area's values, read through `count()`.
    const char *field;
};

/// One area card: its key in `areas`, title key, icon and counters.
struct AreaLook {
    const char *key;
    const char *title;
    const char *icon;
};

// The order here is the order of the cards on the page. Each `key` also selects a branch in
// `areaCard`; a new entry without a branch there would give a card with a title and no chips.
constexpr std::array kAreas{
    AreaLook{"tickets", "area_tickets", "confirmation_number"},
    AreaLook{"reports", "area_reports", "report"},
    AreaLook{"commerce", "area_commerce", "storefront"},
    AreaLook{"logistica", "area_logistica", "local_shipping"},
    AreaLook{"compras", "area_compras", "shopping_cart"},
    AreaLook{"tasks", "area_tasks", "task_alt"},
};

QString count(const DailyReportArea &area, const char *field)
{
    return QString::number(area.count(QString::fromLatin1(field)));
}

QString count(const DailyReportPage &page, const char *kpi)
{
    return QString::number(page.kpi(QString::fromLatin1(kpi)));
}

} // namespace daily_report

namespace dr = daily_report;

QString drYen(const kjson::Value *value)
{
    return kYen(kjson::finiteNum(value).value_or(0), KYenSign::AfterYen);
}

QColor drIdleTone(qint64 pct)
{
    return pct < dr::kIdleAmberFrom ? KTone::kGreen600 : KTone::kAmber500;
}

// ---- the day-total tile

KKpiTile *drTotalTile(const QString &value, const QString &label, QColor tone)
{
    KKpiStack stack;
    stack.lines = {{value, KKitStyle::font(int(dr::kTileValuePx), QFont::ExtraBold), tone, 0, 2},
                   {label, KKitStyle::font(int(dr::kTileLabelPx)), KTone::kSlate500}};
    stack.ground = KTheme::kSurface;
    stack.line = KTheme::kCardBorder;
    stack.radius = dr::kTileRadius;
    stack.pad = dr::kTilePadX;
    // Ties a tile's height to its width. In the full 760 column a tile is (760 − 2 × 16 − 8) / 2 =
    // 360 wide, so about 138 high.
    stack.aspect = dr::kTileAspect;
    return new KKpiTile(std::move(stack));
}

// ---- the page

DailyReportScreen::DailyReportScreen(QString date, QWidget *parent)
    : FieldPage(QStringLiteral("daily-report"), S::t(QStringLiteral("dr_title")),
                endpoints::kDailyReportPage.url(), {}, parent),
      m_date(std::move(date))
{
    setObjectName(QStringLiteral("DailyReportScreen"));
    kjson::Object query;
    // An empty date leaves `date` out of the query altogether, which lets the server choose the
    // day. The test reads `m_date` because the parameter has already been moved from.
    if (!m_date.isEmpty())
        query["date"] = kjson::jstr(m_date);
    setQuery(std::move(query));
}

void DailyReportScreen::go(const QString &date)
{
    if (date.isEmpty())
        return;
    // `m_date` changes at once, before any answer arrives, while `m_page` keeps the earlier day
    // until `readPage` replaces it.
    m_date = date;
    kjson::Object query;
    query["date"] = kjson::jstr(m_date);
    // The query has to be set before `reload()`, or the load would ask for the previous day again.
    setQuery(std::move(query));
    reload();
}

// Before the first answer there are no labels, so the key itself is returned as the text.
QString DailyReportScreen::t(const char *key) const
{
    return m_page ? m_page->labels.label(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

void DailyReportScreen::readPage(const kjson::Object &answer)
{
    // If parsing throws, the assignment never happens: `m_page` and the title keep the earlier
    // report, matching the content still on screen.
    m_page = DailyReportPage::fromJson(answer);
    frame().bar->setTitle(m_page->title);
}

// The targets come from the report shown, not from `m_date`. Two quick clicks on the right arrow
// before the answer arrives therefore ask for the same day twice rather than moving two days on.
QWidget *DailyReportScreen::dayBar()
{
    const DailyReportPage &p = *m_page;
    const QString shown = p.date;
    const QString today = p.today;
    const QString prev = p.prev;
    const QString next = p.next;

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("daily-report-day-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The buttons carry only an icon, so the tip also serves as the accessible name.
    const auto arrow = [bar](const QString &name, const QString &icon, const QString &tip) {
        auto *button = new QToolButton(bar);
        button->setObjectName(name);
        button->setIcon(KIcons::named(icon, KTone::kSlate700));
        button->setIconSize(QSize(26, 26));
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setMinimumSize(44, 44);
        return button;
    };
    QToolButton *left =
        arrow(QStringLiteral("daily-report-prev"), QStringLiteral("chevron_left"), t("prev_day"));
    // The handler holds its own copy of the date, so a later change of `m_page` cannot alter where
    // this button leads. An empty `prev` ends in the early return of `go`.
    connect(left, &QToolButton::clicked, this, [this, prev] { go(prev); });
    row->addWidget(left);
    QLabel *day = fieldLabel(shown, field_pages_type::kDailyReportDayPx, QFont::Bold,
                             KTone::kSlate900, QStringLiteral("daily-report-date"), false);
    day->setAlignment(Qt::AlignCenter);
    // The stretch gives the date all the spare width, which pushes the buttons to the edges.
    row->addWidget(day, 1);
    // Both dates come from the same answer and are compared as text; the shortcut is left out when
    // the report shown is already today's.
    if (shown != today) {
        auto *toToday = new QPushButton(t("today"), bar);
        toToday->setObjectName(QStringLiteral("daily-report-today"));
        toToday->setAccessibleName(toToday->text());
        toToday->setProperty("kind", QStringLiteral("text"));
        connect(toToday, &QPushButton::clicked, this, [this, today] { go(today); });
        row->addWidget(toToday);
    }
    QToolButton *right =
        arrow(QStringLiteral("daily-report-next"), QStringLiteral("chevron_right"), t("next_day"));
    // An empty `next` means there is no later day to step to.
    right->setEnabled(!next.isEmpty());
    connect(right, &QToolButton::clicked, this, [this, next] { go(next); });
    row->addWidget(right);
    return bar;
}

QWidget *DailyReportScreen::person(const DailyReportPerson &entry) const
{
    const QString &name = entry.name;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(fieldAvatar(entry.photo, fieldInitial(name), dr::kAvatar, KTone::kBrand), 0,
                    Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(fieldLabel(name, field_pages_type::kDailyReportNamePx, QFont::Bold,
                                KTone::kSlate900, QStringLiteral("daily-report-person-name")));
    // Gives for example "08:02 → 17:10 · Sales". For someone still clocked in, the "still_open"
    // label takes the place of the last exit, and an empty department drops the " · " part too.
    QString line =
        entry.firstIn + QStringLiteral(" → ") + (entry.stillOpen ? t("still_open") : entry.lastOut);
    const QString &dept = entry.dept;
    if (!dept.isEmpty())
        line += QStringLiteral(" · ") + dept;
    QLabel *times = fieldLabel(line, field_pages_type::kDailyReportTimesPx, QFont::Normal,
                               KTone::kSlate500, QStringLiteral("daily-report-person-line"), false);
    // This label does not wrap, so its full text width would otherwise be its minimum and a long
    // department could force the whole card wider. With a minimum of 1 and an ignored size hint it
    // takes the width left over, and text that does not fit is cut off.
    times->setMinimumWidth(1);
    times->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(times);
    head->addLayout(texts, 1);
    const qint64 idle = entry.idlePct;
    head->addWidget(fieldLabel(QString::number(idle) + QLatin1Char('%'),
                               field_pages_type::kDailyReportIdlePx, QFont::Bold, drIdleTone(idle),
                               QStringLiteral("daily-report-person-idle"), false),
                    0, Qt::AlignTop);
    column->addLayout(head);

    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(
        new KTintChip(t("col_company") + QLatin1Char(' ') + entry.company, KTone::kSteelGrey));
    flow->addWidget(
        new KTintChip(t("col_service") + QLatin1Char(' ') + entry.service, KTone::kSteelGrey));
    const qint64 overdue = entry.overdueTotal;
    // The overdue chip appears only above zero, so red always signals something to look at; the
    // done chip is shown even at 0.
    if (overdue > 0)
        flow->addWidget(new KTintChip(
            t("col_overdue") + QLatin1Char(' ') + QString::number(overdue), KTone::kRed700));
    flow->addWidget(new KTintChip(
        t("col_done") + QLatin1Char(' ') + QString::number(entry.doneTotal), KTone::kGreen600));
    column->addWidget(chips);
    auto *card = new KCard(inner);
    card->setObjectName(QStringLiteral("daily-report-person"));
    return card;
}

// `area` must be one of the keys in `kAreas`: `look` is found by that key and dereferenced below
// without a test.
QWidget *DailyReportScreen::areaCard(const char *area) const
{
    const QString key = QString::fromLatin1(area);
    const dr::AreaLook *look = nullptr;
    for (const dr::AreaLook &candidate : dr::kAreas)
        if (key == QLatin1String(candidate.key))
            look = &candidate;
    const DailyReportArea values = m_page->areas.value(key);
    // A null label, or one whose text is empty, leaves the bare value; otherwise two spaces
    // separate them, as in "New  5".
    const auto chip = [this](const char *label, const QString &value) {
        const QString text = label ? t(label) : QString();
        return text.isEmpty() ? value : text + QStringLiteral("  ") + value;
    };
    QStringList texts;
    // Appends to `texts` at once, so the order of calls is the order of the chips.
    const auto counters = [&](std::initializer_list<dr::Counter> rows) {
        for (const dr::Counter &row : rows)
            texts.append(chip(row.label, dr::count(values, row.field)));
    };
    if (key == u"tickets") {
        counters({{"new", "novos"},
                  {"in_progress", "andamento"},
                  {"done", "concluidos"},
                  {"open", "abertos"},
                  {"overdue", "atrasados"}});
    } else if (key == u"reports") {
        counters({{"new", "novos"}, {"resolved", "resolvidos"}, {"pending", "pendentes"}});
    } else if (key == u"commerce") {
        // The counters come in two calls so that the money chip lands between the quotes and the
        // postings.
        counters({{"quotes_new", "orcamentos_novos"}, {"quotes_won", "orcamentos_aceitos"}});
        texts.append(chip("quotes_value",
                          kYen(values.amount(QStringLiteral("valor_aceito")), KYenSign::AfterYen)));
        counters({{"posting", "posting_relatorios"}});
        // Two counters share one chip: 3 and 2 read "3 / 2" after the label.
        texts.append(chip("zvr", dr::count(values, "zvr_aproximacoes") + QStringLiteral(" / ") +
                                     dr::count(values, "zvr_aplicacoes")));
    } else if (key == u"logistica") {
        counters({{"reports_count", "relatorios"}});
        // The amount stands without a label, hence the null key.
        texts.append(
            chip(nullptr, kYen(values.amount(QStringLiteral("valor")), KYenSign::AfterYen)));
    } else if (key == u"compras") {
        counters({{"orders", "pedidos"}, {"received", "baixas"}, {"overdue", "atrasados"}});
    } else if (key == u"tasks") {
        counters({{"created", "criadas"}, {"completed", "concluidas"}, {"overdue", "atrasadas"}});
    }

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(QString::fromLatin1(look->icon), KTone::kBrand).pixmap(22, 22));
    mark->setFixedSize(22, 22);
    head->addWidget(mark);
    head->addWidget(fieldLabel(t(look->title), field_pages_type::kDailyReportLookTitlePx,
                               QFont::Bold, KTone::kSlate900),
                    1);
    column->addLayout(head);
    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : texts)
        flow->addWidget(new KTintChip(text, KTone::kSteelGrey));
    column->addWidget(chips);
    auto *card = new KCard(inner);
    card->setObjectName(QStringLiteral("daily-report-area-") + key);
    return card;
}

QWidget *DailyReportScreen::buildPage()
{
    const DailyReportPage &p = *m_page;

    // One column, centred at most kMaxWidth wide: the tiles keep their shape on wide windows.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("daily-report-page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMaximumWidth(dr::kMaxWidth);
    // Beyond its maximum width the column stays centred: a page 1000 wide leaves 120 free on each
    // side.
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    column->addWidget(dayBar());

    // Day totals: two columns of tiles.
    const struct {
        // Already formatted text, because the gap time goes through `kHm` while the other totals
        // are plain counts.
        QString value;
        // Serves twice: as the label key and as the end of the tile's object name, so renaming one
        // changes both.
        const char *label;
        QColor tone;
    } totals[] = {
        {dr::count(p, "pessoas_presentes"), "kpi_people", KTone::kBrand},
        {dr::count(p, "pessoas_com_atraso"), "kpi_overdue_people", KTone::kRed700},
        {dr::count(p, "pessoas_ociosas_30"), "kpi_idle", KTone::kAmber500},
        {kHm(p.kpi(QStringLiteral("gap_total_min"))), "kpi_gap", KTone::kSteelGrey},
        {dr::count(p, "tickets_atrasados"), "kpi_tickets_od", KTone::kRed700},
        {dr::count(p, "reports_pendentes"), "kpi_reports_pend", KTone::kAmber500},
        {dr::count(p, "tasks_atrasadas"), "kpi_tasks_od", KTone::kRed700},
    };
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("daily-report-totals"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(8);
    int index = 0;
    for (const auto &total : totals) {
        auto *tile = drTotalTile(total.value, t(total.label), total.tone);
        tile->setObjectName(QStringLiteral("daily-report-") + QString::fromLatin1(total.label));
        // Fills row by row: index 3 goes to row 1, column 1. The seventh tile, index 6, stands
        // alone at the left of row 3.
        cells->addWidget(tile, index / 2, index % 2);
        ++index;
    }
    // Equal stretch keeps both columns the same width, so the tiles, whose height follows their
    // width, match.
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    column->addWidget(grid);

    column->addWidget(new KSectionTitle(t("people_title")));
    const QList<DailyReportPerson> &people = p.people;
    // With nobody listed the placeholder takes the place of the cards, and the loop below adds
    // nothing.
    if (people.isEmpty()) {
        auto *empty = new KEmpty(t("no_people"), KIcons::named(QStringLiteral("badge")));
        empty->setObjectName(QStringLiteral("daily-report-no-people"));
        column->addWidget(empty);
    }
    for (const DailyReportPerson &entry : people)
        column->addWidget(person(entry));

    for (const dr::AreaLook &area : dr::kAreas)
        column->addWidget(areaCard(area.key));
    // Takes up spare height at the bottom, so a short report stays at the top instead of its cards
    // being spread apart.
    column->addStretch(1);
    return page;
}

} // namespace area::field_pages
