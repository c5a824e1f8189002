/*
 * Shows one month's overtime per person and lets the user step through months, filter the people
 * and open one person's details. readPage parses an answer into m_page, buildPage draws the month
 * bar, the counters and the cards of the people the filter passes, and a tapped card leads through
 * showDetail to a sheet. m_page holds what is shown, m_month what was last asked for and m_filter
 * the chosen tile. A filter works on the people already loaded, while a month step sends a new
 * request.
 */
#include "screens/field_pages/zangyo_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/common.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace zangyo {

constexpr int kAvatar = 40;
constexpr int kMaxWidth = 760;
constexpr double kSheetHeight = 0.75;
constexpr double kSheetFull = 1.0;

/// A compact row of the detail sheet: the title, an optional grey subtitle and, at the right,
/// an optional widget.
QWidget *compactRow(const QString &title, const QString &subtitle, QWidget *trailing,
                    const QString &name)
{
    // The row is made without a parent and is taken over by the layout it is added to. `trailing`
    // joins this row's layout and so ends up owned by the row; null leaves the right side empty.
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(
        fieldLabel(title, field_pages_type::kZangyoRowTitlePx, QFont::DemiBold, KTone::kSlate900));
    if (!subtitle.isEmpty())
        texts->addWidget(fieldLabel(subtitle, field_pages_type::kZangyoRowDetailPx, QFont::Normal,
                                    KTone::kSlate500));
    // The stretch gives the texts the spare width, which pushes `trailing` to the right edge.
    line->addLayout(texts, 1);
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

} // namespace zangyo

namespace zg = zangyo;

// An unknown or empty status falls through to the success tone. personCard uses the result for the
// total, the bar and the percentage, so the three agree.
QColor zgTone(const QString &status)
{
    const KToneKind kind = status == u"over"   ? KToneKind::Danger
                           : status == u"near" ? KToneKind::Warning
                                               : KToneKind::Success;
    return field_style::kFieldTones.of(kind).fg;
}

// Turns the month into one running count, adds `delta` and splits it again, so a step across a
// year needs no special case. "2024-01" with -1 gives 2024 * 12 + 0 - 1 = 24287, then year 2023
// and month 24287 - 24276 + 1 = 12, hence "2023-12".
QString zgShift(const QString &month, int delta)
{
    const QStringList parts = month.split(QLatin1Char('-'));
    // A leading minus splits off an empty part, so "-1-05" has three parts and gives "" too.
    if (parts.size() != 2)
        return {};
    bool yearOk = false;
    bool monthOk = false;
    const qint64 year = parts.at(0).toLongLong(&yearOk);
    const qint64 number = parts.at(1).toLongLong(&monthOk);
    if (!yearOk || !monthOk)
        return {};
    // Months counted from year 0, so the calendar carries the year both ways.
    const qint64 total = year * 12 + (number - 1) + delta;
    // C++ division truncates toward zero, so a total below 0 is rounded down by hand: -1 gives
    // -((1 + 11) / 12) = -1, and the month becomes -1 + 12 + 1 = 12. Plain division would give
    // year 0 and month 0.
    const qint64 y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    // Lands in 1 to 12 whatever month number came in: the input is not range-checked, and
    // "2024-13" with a delta of 0 rolls over to "2025-01".
    const qint64 m = total - y * 12 + 1;
    return QStringLiteral("%1-%2").arg(y).arg(m, 2, 10, QLatin1Char('0'));
}

// ---- the bar

ZgBar::ZgBar(double fill, QColor tone, QWidget *parent)
    : QWidget(parent), m_fill(std::clamp(fill, 0.0, 1.0)), m_tone(std::move(tone))
{
    // The fill is already clamped to 0..1 here, so a value past 1 gives a full bar and not one
    // wider than the widget.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Paints the track over the whole width first and the fill on top of it; a radius of half the
// height makes the ends round.
void ZgBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor track = m_tone;
    track.setAlphaF(0.12);
    const qreal r = height() / 2.0;
    p.setBrush(track);
    p.drawRoundedRect(QRectF(rect()), r, r);
    const qreal w = width() * m_fill;
    // At 0 just the track remains. Without this return the minimum width below would draw a dot
    // for an empty bar.
    if (w <= 0)
        return;
    p.setBrush(m_tone);
    // A fill narrower than the bar is high has no room for two round ends, so it is drawn at least
    // as wide as high: 1 % of 200 px would be 2 px and becomes 8 px.
    p.drawRoundedRect(QRectF(0, 0, std::max<qreal>(w, height()), height()), r, r);
}

// ---- the page

ZangyoScreen::ZangyoScreen(QString month, QWidget *parent)
    : FieldPage(QStringLiteral("zangyo"), S::t(QStringLiteral("zg_title")),
                endpoints::kZangyoPage.url(), {}, parent),
      m_month(std::move(month))
{
    setObjectName(QStringLiteral("ZangyoScreen"));
    kjson::Object query;
    // An empty month is left out of the query. m_month then stays empty, while m_page->month
    // carries the month that came back.
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    setQuery(std::move(query));
}

// The label texts come with the answer, so before the first one a key gives an empty text.
QString ZangyoScreen::l(const char *key) const
{
    return m_page ? m_page->label(QString::fromLatin1(key)) : QString();
}

// Counts from the month of the last answer and not from m_month: with 2024-05 on screen, two taps
// on the next arrow before an answer arrives both ask for 2024-06. m_month changes here already,
// so the two differ while a step is loading.
void ZangyoScreen::shift(int delta)
{
    if (!m_page)
        return;
    const QString next = zgShift(m_page->month, delta);
    // A month that zgShift can't read leaves m_month and the query untouched.
    if (next.isEmpty())
        return;
    m_month = next;
    kjson::Object query;
    query["month"] = kjson::jstr(m_month);
    setQuery(std::move(query));
    reload();
}

// A second tap on the active tile clears the filter: with "over" active, "over" gives "" and
// "near" switches straight over. The people are already in m_page, so no reload is asked for;
// before the first answer the key is just remembered.
void ZangyoScreen::tapFilter(const QString &key)
{
    m_filter = key.isEmpty() || m_filter == key ? QString() : key;
    if (m_page)
        showPage();
}

// Returns copies, so the list stays valid when a later answer replaces m_page.
QList<ZangyoPerson> ZangyoScreen::shownPeople() const
{
    QList<ZangyoPerson> out;
    if (!m_page)
        return out;
    for (const ZangyoPerson &person : m_page->people) {
        if (person.passes(m_filter))
            out.append(person);
    }
    return out;
}

void ZangyoScreen::readPage(const kjson::Object &answer)
{
    m_page = ZangyoPage::fromJson(answer);
    frame().bar->setTitle(m_page->title);
}

// Shows the month answered and not m_month, the one asked for, so the text matches the figures
// below it while a step is loading.
QWidget *ZangyoScreen::monthBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("zangyo-month-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Both arrows come from this builder. The tip doubles as the accessible name, since the button
    // shows an icon and no text.
    const auto arrow = [this, bar](const QString &name, const QString &icon, int delta,
                                   const QString &tip) {
        auto *button = new QToolButton(bar);
        button->setObjectName(name);
        button->setIcon(KIcons::named(icon, KTone::kSlate700));
        button->setIconSize(QSize(26, 26));
        button->setAutoRaise(true);
        button->setMinimumSize(44, 44);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connect(button, &QToolButton::clicked, this, [this, delta] { shift(delta); });
        return button;
    };
    row->addWidget(arrow(QStringLiteral("zangyo-prev"), QStringLiteral("chevron_left"), -1,
                         S::t(QStringLiteral("zg_prev_month"))));
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    QLabel *month = fieldLabel(m_page->month, field_pages_type::kZangyoMonthPx, QFont::Bold,
                               KTone::kSlate900, QStringLiteral("zangyo-month"), false);
    month->setAlignment(Qt::AlignCenter);
    middle->addWidget(month);
    QLabel *cap = fieldLabel(l("cap") + QStringLiteral(": ") + m_page->limit,
                             field_pages_type::kZangyoRowDetailPx, QFont::Normal, KTone::kSlate500,
                             QStringLiteral("zangyo-cap"));
    cap->setAlignment(Qt::AlignCenter);
    middle->addWidget(cap);
    row->addLayout(middle, 1);
    row->addWidget(arrow(QStringLiteral("zangyo-next"), QStringLiteral("chevron_right"), 1,
                         S::t(QStringLiteral("zg_next_month"))));
    return bar;
}

// `index` is the place in the filtered list, so the object name "zangyo-person-0" goes to the
// first person shown, whatever the filter.
QWidget *ZangyoScreen::personCard(const ZangyoPerson &person, int index)
{
    const QColor tone = zgTone(person.status);
    const QString &name = person.name;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(fieldAvatar(person.photo, person.initials, zg::kAvatar, KTone::kBrand), 0,
                    Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        fieldLabel(name, field_pages_type::kZangyoPersonPx, QFont::Bold, KTone::kSlate900));
    texts->addWidget(fieldLabel(person.department + QStringLiteral(" · ") + person.type,
                                field_pages_type::kZangyoPersonDetailPx, QFont::Normal,
                                KTone::kSlate500));
    head->addLayout(texts, 1);
    head->addWidget(fieldLabel(person.total, field_pages_type::kZangyoTotalPx, QFont::ExtraBold,
                               tone, QStringLiteral("zangyo-person-total"), false),
                    0, Qt::AlignVCenter);
    column->addLayout(head);
    auto *bar = new ZgBar(person.fill, tone);
    bar->setObjectName(QStringLiteral("zangyo-person-bar"));
    column->addWidget(bar);

    auto *figures = new QWidget;
    auto *flow = new KFlowLayout(figures, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each pair couples a label key with its figure, so the three labels share one look and take
    // their wording from the answer.
    for (const auto &[key, value] :
         {std::pair{"overtime", person.overtime}, std::pair{"early", person.early},
          std::pair{"holiday", person.holiday}})
        flow->addWidget(fieldLabel(l(key) + QLatin1Char(' ') + value,
                                   field_pages_type::kZangyoRowDetailPx, QFont::Normal,
                                   KTone::kSlate700, {}, false));
    flow->addWidget(fieldLabel(person.pctText, field_pages_type::kZangyoRowDetailPx, QFont::Bold,
                               tone, QStringLiteral("zangyo-person-pct"), false));
    // The count decides whether the label appears, the days are what it says.
    if (person.absenceCount > 0)
        flow->addWidget(fieldLabel(l("absence") + QLatin1Char(' ') + person.absenceDays,
                                   field_pages_type::kZangyoRowDetailPx, QFont::Normal,
                                   KTone::kSky500, QStringLiteral("zangyo-person-absence"), false));
    column->addWidget(figures);

    auto *card = new KCard(inner, QMargins(14, 14, 14, 14), true);
    card->setObjectName(QStringLiteral("zangyo-person-%1").arg(index));
    card->setAccessibleName(name);
    // `person` is captured by value: it comes from a list local to buildPage, and a reference
    // would dangle once that method returns.
    connect(card, &QAbstractButton::clicked, this, [this, person] { showDetail(person); });
    return card;
}

// Takes the figures from its arguments; m_page supplies just the label texts. The three sections
// follow one pattern: a title, a line of text when the list is empty, then a compact row per
// entry.
QWidget *ZangyoScreen::detail(const ZangyoPerson &person, const ZangyoDetail &lists) const
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(person.name, field_pages_type::kZangyoSheetNamePx, QFont::Bold,
                                 KTone::kSlate900, QStringLiteral("zangyo-detail-name")));
    QString totals = l("total") + QLatin1Char(' ') + person.total + QStringLiteral(" · ") +
                     l("remaining") + QLatin1Char(' ') + person.remaining;
    // The server's class decides whether the excess is named; no figures are compared here.
    if (person.status == u"over")
        totals += QStringLiteral(" · ") + l("exceeded") + QLatin1Char(' ') + person.over;
    column->addWidget(fieldLabel(totals, field_pages_type::kZangyoSheetTotalsPx, QFont::Normal,
                                 KTone::kSlate700, QStringLiteral("zangyo-detail-totals")));

    const auto section = [column](const QString &title) {
        auto *head = new KSectionTitle(title);
        column->addSpacing(6);
        column->addWidget(head);
    };
    const auto emptyText = [column](const QString &text, const char *name) {
        column->addWidget(fieldLabel(text, field_pages_type::kZangyoPersonDetailPx, QFont::Normal,
                                     KTone::kSlate500, QString::fromLatin1(name)));
    };

    section(l("daily"));
    if (lists.daily.isEmpty())
        emptyText(l("no_daily"), "zangyo-detail-no-daily");
    for (const ZangyoDay &day : lists.daily) {
        const QString sub = l("overtime") + QLatin1Char(' ') + day.overtime +
                            QStringLiteral(" · ") + l("early") + QLatin1Char(' ') + day.early +
                            QStringLiteral(" · ") + l("holiday") + QLatin1Char(' ') + day.holiday;
        column->addWidget(zg::compactRow(day.date, sub,
                                         fieldLabel(day.total, field_pages_type::kZangyoDayTotalPx,
                                                    QFont::Bold, KTone::kSlate900, {}, false),
                                         QStringLiteral("zangyo-detail-day")));
    }

    section(l("requests"));
    if (lists.requests.isEmpty())
        emptyText(l("no_requests"), "zangyo-detail-no-requests");
    for (const ZangyoRequest &request : lists.requests) {
        const QString &status = request.status;
        const QColor tone = status == u"approved"   ? KTone::kGreen600
                            : status == u"rejected" ? KTone::kRed700
                                                    : KTone::kAmber500;
        // The status itself is the label key: "approved" looks up the label `approved`. The tone
        // above treats a status other than approved and rejected as amber.
        auto *chip = new KTintChip(m_page ? m_page->label(status) : QString(), tone);
        chip->setObjectName(QStringLiteral("zangyo-detail-request-status"));
        column->addWidget(zg::compactRow(request.date + QStringLiteral(" · ") + request.duration,
                                         {}, chip, QStringLiteral("zangyo-detail-request")));
    }

    section(l("absences"));
    if (lists.absences.isEmpty())
        emptyText(l("no_absence"), "zangyo-detail-no-absence");
    for (const ZangyoAbsence &absence : lists.absences)
        column->addWidget(zg::compactRow(absence.date + QStringLiteral(" · ") + absence.periodLabel,
                                         absence.reason, nullptr,
                                         QStringLiteral("zangyo-detail-absence")));
    column->addStretch(1);
    return content;
}

// Both checks come before anything is built: the widgets below start without a parent, so a return
// after making them would leak them.
void ZangyoScreen::showDetail(const ZangyoPerson &person)
{
    KOverlayHost *host = KOverlayHost::of(this);
    // A person whose lists did not read has nothing sound to show.
    if (!host || !person.detail)
        return;
    QWidget *content = detail(person, *person.detail);
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("zangyo-detail"));
    auto *col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("zangyo-detail-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The child selectors reach the scroll area and the holder inside its viewport but nothing
    // deeper, so the chips keep their own background.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    auto *holder = new QWidget;
    auto *inner = new QVBoxLayout(holder);
    inner->setContentsMargins(20, 4, 20, 20);
    inner->addWidget(content);
    scroll->setWidget(holder);
    col->addWidget(scroll, 1);
    KOverlayOptions options;
    options.dragHandle = true;
    options.heightFactor = zg::kSheetHeight;
    options.maxHeightFactor = zg::kSheetFull;
    // The snap points are 0.75 and 1.0; the upper one equals maxHeightFactor, so both lie within
    // the allowed range.
    options.snapHeights = {zg::kSheetHeight, zg::kSheetFull};
    options.objectName = QStringLiteral("zangyo-detail-surface");
    // showSheet hands back a task that this plain method can't await, so it is detached under a
    // name and the method returns at once.
    kDetach(host->showSheet(sheet, std::move(options)), QStringLiteral("overtime detail"));
}

// Draws the page anew from m_page and m_filter. readPage must have run before, since m_page is
// dereferenced unchecked here and in monthBar.
QWidget *ZangyoScreen::buildPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("zangyo-page"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    // Beyond 760 px the column stops growing, while the page around it keeps the full width.
    content->setMaximumWidth(zg::kMaxWidth);
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(12);
    column->addWidget(monthBar());

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    // The first string is both the counter's key and its label key, the second the filter a tap
    // sets. "people" has an empty filter, so its tile clears the filter and is the one marked
    // while none is set.
    const struct {
        const char *key;
        const char *filter;
        QColor tone;
    } rows[] = {
        {"people", "", KTone::kBrand},
        {"over", "over", KTone::kRed700},
        {"near", "near", KTone::kAmber500},
        {"absence", "absence", KTone::kSky500},
    };
    for (const auto &row : rows) {
        const QString filter = QString::fromLatin1(row.filter);
        // The figures come from m_page->stats and not from the filtered list, so they stay put
        // when a filter is chosen.
        auto *tile = new V18Stat(
            QString::number(m_page->stats.value(QString::fromLatin1(row.key))), l(row.key),
            row.tone, [this, filter] { tapFilter(filter); }, m_filter == filter);
        tile->setObjectName(QStringLiteral("zangyo-stat-") + QString::fromLatin1(row.key));
        tiles->addWidget(tile);
    }
    column->addLayout(tiles);

    const QList<ZangyoPerson> people = shownPeople();
    // Judged on the filtered list, so the empty state also appears when the month has people but
    // none passes the filter.
    if (people.isEmpty()) {
        auto *empty = new KEmpty(l("no_results"), KIcons::named(QStringLiteral("timer")));
        empty->setObjectName(QStringLiteral("zangyo-empty"));
        column->addWidget(empty);
    }
    int index = 0;
    for (const ZangyoPerson &person : people)
        column->addWidget(personCard(person, index++));
    column->addStretch(1);
    return page;
}

} // namespace area::field_pages
