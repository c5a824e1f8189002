/*
 * Loads the summary of one month and draws it. The month, the page and the loading and failed
 * flags are the whole state: load() changes them and calls redraw(), which puts a freshly built
 * body into the scroll area. body() chooses between busy, failed and loaded, and for a loaded page
 * lets one method per block build its widgets. Those widgets are rebuilt on each redraw, so
 * anything that must outlast one belongs in a member.
 */
#include "screens/attendance/summary_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr QColor kSumDark = KTone::kCharcoal;
constexpr QColor kSumBlue = KTone::kBrand;
constexpr QColor kSumHeroBlue = KTone::kChosen;
constexpr QColor kSumGreen = KRole::kSuccess;
constexpr QColor kSumRed = KRole::kDangerStrong;
constexpr QColor kSumAmber = KRole::kWarningBright;
constexpr QColor kSumTrack = KTone::kBrandTint;

/// A figure tile: the label small and grey over the value large and bold in `colour`.
QWidget *sumTile(const QString &key, const QString &label, const QString &value,
                 const QColor &colour = kSumDark)
{
    auto *box =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 12, std::nullopt});
    // The key names both the tile and its figure: "worked" gives `sum-tile-worked` and
    // `sum-tile-worked-value`. Tiles of different blocks share one screen, so their keys must
    // differ.
    box->setObjectName(QStringLiteral("sum-tile-") + key);
    box->column()->setContentsMargins(12, 10, 12, 10);
    box->column()->setSpacing(KTheme::kSpaceXs);
    box->column()->addWidget(
        attLabel(label, attendance_type::kSumTileNormalPx, QFont::Normal, KTheme::kHint, 1));
    KKitLabel *figure =
        attLabel(value, attendance_type::kSumTileFigureBoldPx, QFont::Bold, colour, 1);
    figure->setObjectName(QStringLiteral("sum-tile-") + key + QStringLiteral("-value"));
    box->column()->addWidget(figure);
    return box;
}

// Both halves get the same stretch. Without a second widget an empty one takes its place, so a
// lone tile keeps half the width and lines up with the pairs above it.
QWidget *sumPair(QWidget *first, QWidget *second)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(KTheme::kSpaceS);
    h->addWidget(first, 1);
    h->addWidget(second ? second : new QWidget, 1);
    return row;
}

QWidget *sumSection(const QString &title, QWidget *trailing = nullptr)
{
    return new KSectionTitle(title, trailing);
}

} // namespace

// The finite test comes before the clamp because NaN would pass through std::clamp unchanged. So
// 1.4 becomes 1, and -0.2 and NaN become 0.
SumWeekBar::SumWeekBar(double fraction, QWidget *parent)
    : QWidget(parent), m_fraction(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0)
{
    setFixedHeight(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SumWeekBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    // Half the height as radius gives round ends: 5 for the fixed height of 10.
    const qreal radius = track.height() / 2;
    p.setBrush(kSumTrack);
    p.drawRoundedRect(track, radius, radius);
    // The track is already painted, so a week without work still shows an empty bar.
    if (m_fraction <= 0)
        return;
    QRectF fill = track;
    // The fill starts as a copy of the track and only its width shrinks: a fraction of 0.25 on a
    // track 200 wide paints 50.
    fill.setWidth(track.width() * m_fraction);
    p.setBrush(kSumBlue);
    p.drawRoundedRect(fill, radius, radius);
}

SummaryScreen::SummaryScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("SummaryScreen"));
    setAutoFillBackground(true);
    // Fits load(), which draws an empty body after a failure: a failed reload is shown as a pane,
    // not over the former figures.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const QDate today = QDate::currentDate();
    // Pinned to the 1st, so stepping by months never meets a day the target month lacks. The date
    // is read once, so a screen left open past the end of a month stays on the month it had.
    m_month = QDate(today.year(), today.month(), 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(attAppBar(this, QStringLiteral("sum"), S::t(QStringLiteral("mod_summary"))));
    m_scroll = attPageScroll(QStringLiteral("sum-scroll"), this);
    outer->addWidget(m_scroll, 1);
    setFailurePaneArea(m_scroll);
    // Draws the busy body at once, as there is neither a page nor a failure yet.
    redraw();
}

// The request's `month` and the headings share this text. The month is padded to two digits, so
// March ends in "-03". It names the chosen month, which during a load is already ahead of the page
// held.
QString SummaryScreen::monthKey() const
{
    return QStringLiteral("%1-%2")
        .arg(m_month.year())
        .arg(m_month.month(), 2, 10, QLatin1Char('0'));
}

// Addition carries over the year, so -1 from January gives December of the year before. No upper
// limit is checked here; the disabled next arrow in myMonth() keeps to the current month.
void SummaryScreen::shift(int months)
{
    m_month = m_month.addMonths(months);
    reload();
}

QString SummaryScreen::number(double n)
{
    // Whole numbers lose their decimals: 12.0 gives "12", while 10.27 gives "10.3". The size limit
    // keeps the cast within qint64, and NaN and infinity miss this branch as well.
    if (n == std::trunc(n) && std::abs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'f', 1);
}

// Scales the weeks against the longest one, not against a target. Starting the scale at 1 avoids a
// division by zero when no week has minutes, and negative minutes count as 0: 600, 1200 and -30
// give 0.5, 1 and 0. The result has one entry per week in the same order, which myMonth() relies
// on when it pairs them by index.
QList<double> SummaryScreen::weekFractions(const QList<SummaryWeek> &weeks)
{
    qint64 scale = 1;
    QList<qint64> minutes;
    for (const SummaryWeek &w : weeks) {
        const qint64 m = std::max<qint64>(0, w.workedMinutes);
        minutes.append(m);
        scale = std::max(scale, m);
    }
    QList<double> out;
    for (const qint64 m : minutes)
        out.append(double(m) / double(scale));
    return out;
}

QCoro::Task<void> SummaryScreen::load(KLoadTicket ticket)
{
    // Shows the busy body before the request goes out. `m_failed` stays as it was, so a retry
    // after a failure keeps the plain empty body until an answer arrives.
    m_loading = true;
    redraw();
    kjson::Object query;
    query["month"] = kjson::jstr(monthKey());
    const QString url = area::attendance::endpoints::kSummary.url();
    try {
        kjson::Object answer = co_await KApi::instance().get(url, query);
        // The ticket must be tested after the wait and before any member is touched; an answer
        // whose ticket no longer holds is dropped, so it cannot overwrite a newer month.
        if (!ticket)
            co_return;
        m_page = SummaryPage::fromJson(answer);
        m_failed = false;
    } catch (...) {
        // The error of an outdated request ends here and is not passed on, as it says nothing
        // about the month now shown.
        if (!ticket)
            co_return;
        // The failed-load pane takes the body's place; the former page is not kept under it.
        m_loading = false;
        m_failed = true;
        redraw();
        // Passes the failure on to the caller. The flags and the redraw have to come before it,
        // since nothing below runs on this path.
        throw;
    }
    m_loading = false;
    redraw();
}

// body() reads the members at the moment of the call, so a change to the month, the page or a flag
// shows only after another redraw.
void SummaryScreen::redraw()
{
    attSetBody(m_scroll, body());
}

QWidget *SummaryScreen::body()
{
    QVBoxLayout *column = nullptr;
    // A failure outranks loading. Without one, the body is busy during a load even when an earlier
    // page is held, and also before the first load has begun.
    const bool busy = !m_failed && (m_loading || !m_page);
    QWidget *content = attPageBody(QStringLiteral("sum-body"), column, busy);
    if (!column)
        return content;
    if (m_failed) {
        column->addStretch();
        return content;
    }
    // The page can be read without a test here: the failed case has returned, and a missing page
    // makes the body busy, which relies on attPageBody() leaving the column null in that case.
    const SummaryPage &page = *m_page;
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("insights"), kSumHeroBlue);
    hero.softIcon = true;
    hero.eyebrow = monthKey();
    hero.title = S::t(QStringLiteral("mod_summary"));
    hero.accent = kSumHeroBlue;
    column->addWidget(new KPageHero(hero));
    const std::optional<SummaryMyMonth> &mine = page.myMonth;
    const std::optional<SummaryTeam> &today = page.teamToday;
    const std::optional<SummaryProduction> &work = page.production;
    // Only an answer with none of the three blocks counts as empty. A block sent as an empty map
    // is there, and draws its tiles with zeros.
    if (!mine && !today && !work) {
        column->addSpacing(KTheme::kSpaceXl);
        auto *empty = new KEmpty(S::t(QStringLiteral("sum_empty")),
                                 KIcons::named(QStringLiteral("insights"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("sum-empty"));
        column->addWidget(empty);
    }
    if (mine)
        column->addWidget(myMonth(*mine));
    if (today)
        column->addWidget(team(*today));
    if (work)
        column->addWidget(production(*work));
    column->addStretch();
    return content;
}

QWidget *SummaryScreen::myMonth(const SummaryMyMonth &block)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 8);
    host->setObjectName(QStringLiteral("sum-my-month"));

    auto *switcher = new QWidget;
    auto *row = new QHBoxLayout(switcher);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Builds one arrow of the month switcher. The click handler copies `months`, because it runs
    // long after this call has returned.
    auto arrow = [this](const char *icon, const char *name, int months) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(KIcons::named(QString::fromLatin1(icon), KTheme::kText));
        connect(button, &QToolButton::clicked, this, [this, months] { shift(months); });
        return button;
    };
    QToolButton *previous = arrow("chevron_left", "sum-prev", -1);
    QToolButton *next = arrow("chevron_right", "sum-next", 1);
    const QDate now = QDate::currentDate();
    // Disabled on the current month, so the arrow never leads into the future. Year and month are
    // compared apart from the day, as `m_month` is a 1st; the test is made anew whenever the body
    // is rebuilt.
    next->setEnabled(!(m_month.year() == now.year() && m_month.month() == now.month()));
    KKitLabel *shown = attLabel(monthKey(), attendance_type::kMyMonthShownDemiBoldPx,
                                QFont::DemiBold, KTheme::kInk, 1);
    shown->setObjectName(QStringLiteral("sum-month"));
    row->addWidget(previous);
    row->addWidget(shown);
    row->addWidget(next);
    column->addWidget(sumSection(S::t(QStringLiteral("sum_my_month")), switcher));

    const QString days = S::t(QStringLiteral("sum_days_unit"));
    const int overtime = block.overtimeMinutes;
    const int late = block.lateMinutes;
    column->addWidget(sumPair(sumTile(QStringLiteral("worked"), S::t(QStringLiteral("sum_worked")),
                                      kMinutes(block.workedMinutes), kSumBlue),
                              sumTile(QStringLiteral("days"), S::t(QStringLiteral("sum_days")),
                                      QString::number(block.days) + QLatin1Char(' ') + days)));
    // The colours mark a figure from one minute on; 0 or less stays in the neutral dark.
    column->addWidget(
        sumPair(sumTile(QStringLiteral("overtime"), S::t(QStringLiteral("sum_overtime")),
                        kMinutes(overtime), overtime >= 1 ? kSumGreen : kSumDark),
                sumTile(QStringLiteral("late"), S::t(QStringLiteral("sum_late")), kMinutes(late),
                        late >= 1 ? kSumRed : kSumDark)));
    // Both tiles depend on the paid leave being in the answer. A leave without a grant date keeps
    // its second tile and shows a dash there, so the pair stays whole.
    if (const std::optional<SummaryMyMonth::PaidLeave> &leave = block.paidLeave) {
        const QString grant = leave->nextGrantDate;
        column->addWidget(
            sumPair(sumTile(QStringLiteral("paid-leave"), S::t(QStringLiteral("sum_paid_leave")),
                            number(leave->remainingDays) + QLatin1Char(' ') + days, kSumBlue),
                    sumTile(QStringLiteral("next-grant"), S::t(QStringLiteral("sum_next_grant")),
                            grant.isEmpty() ? QStringLiteral("—") : grant)));
    }
    const QList<SummaryWeek> &weeks = block.weeks;
    if (!weeks.isEmpty()) {
        const QList<double> fractions = weekFractions(weeks);
        QVBoxLayout *lines = nullptr;
        QWidget *card = attColumn(lines, 10);
        lines->addWidget(attLabel(S::t(QStringLiteral("sum_by_week")),
                                  attendance_type::kMyMonthDemiBoldPx, QFont::DemiBold,
                                  KTheme::kInk, 1));
        // Each line takes its bar from the unclamped minutes and its text from shownMinutes(), so
        // an extreme value can limit the text but not distort the bars.
        for (int i = 0; i < weeks.size(); ++i) {
            auto *line = new QHBoxLayout;
            line->setSpacing(10);
            KKitLabel *name =
                attLabel(S::t(QStringLiteral("sum_week")) + QLatin1Char(' ') + weeks.at(i).week,
                         attendance_type::kMyMonthNameNormalPx, QFont::Normal, KTheme::kInk, 1);
            // The same minimum width for the name, and below for the time, makes the bars of all
            // lines start and end together as long as the texts fit into 70.
            name->setMinimumWidth(70);
            auto *bar = new SumWeekBar(fractions.at(i));
            bar->setObjectName(QStringLiteral("sum-week-%1").arg(i));
            KKitLabel *time =
                attLabel(kMinutes(weeks.at(i).shownMinutes()),
                         attendance_type::kMyMonthTimeDemiBoldPx, QFont::DemiBold, KTheme::kInk, 1);
            time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            time->setMinimumWidth(70);
            line->addWidget(name);
            line->addWidget(bar, 1, Qt::AlignVCenter);
            line->addWidget(time);
            lines->addLayout(line);
        }
        column->addWidget(new KCard(card));
    }
    return host;
}

QWidget *SummaryScreen::team(const SummaryTeam &block)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 8);
    host->setObjectName(QStringLiteral("sum-team"));
    column->addWidget(sumSection(S::t(QStringLiteral("sum_team_today"))));
    column->addWidget(
        sumPair(sumTile(QStringLiteral("present"), S::t(QStringLiteral("sum_present")),
                        block.present, kSumGreen),
                sumTile(QStringLiteral("on-leave"), S::t(QStringLiteral("sum_on_leave")),
                        block.onLeave, kSumAmber)));
    const QList<SummaryPerson> &people = block.people;
    // Without people the two tiles stand alone, rather than over an empty card.
    if (people.isEmpty())
        return host;
    QVBoxLayout *lines = nullptr;
    QWidget *card = attColumn(lines, 10);
    for (const SummaryPerson &person : people) {
        const QString &state = person.state;
        QString times;
        // The chip starts as "in" and only "leave" and "out" change it, so an unknown state counts
        // as present. Someone on leave shows no times even if the answer has some. Otherwise 09:00
        // alone gives "09:00", and with a leaving time "09:00 – 18:00".
        QString chip = QStringLiteral("sum_state_in");
        QString colour = QStringLiteral(KCSS_SUCCESS);
        if (state == QLatin1String("leave")) {
            chip = QStringLiteral("sum_state_leave");
            colour = QStringLiteral(KCSS_WARNING_BRIGHT);
        } else {
            times = person.inTime;
            const QString &out = person.outTime;
            if (!out.isEmpty())
                times += QStringLiteral(" – ") + out;
            if (state == QLatin1String("out")) {
                chip = QStringLiteral("sum_state_out");
                colour = QStringLiteral(KCSS_STEEL_GREY);
            }
        }
        auto *line = new QHBoxLayout;
        line->setSpacing(KTheme::kSpaceS);
        line->addWidget(attLabel(person.name, attendance_type::kTeamDemiBoldPx, QFont::DemiBold,
                                 KTheme::kInk, 1),
                        1);
        KKitLabel *timeLabel = attLabel(times, attendance_type::kTeamTimeLabelNormalPx,
                                        QFont::Normal, KTheme::kHint, 1);
        timeLabel->setObjectName(QStringLiteral("sum-person-times"));
        line->addWidget(timeLabel);
        line->addWidget(kStatusChip(S::t(chip), colour));
        lines->addLayout(line);
    }
    column->addWidget(new KCard(card));
    return host;
}

QWidget *SummaryScreen::production(const SummaryProduction &block)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 8);
    host->setObjectName(QStringLiteral("sum-production"));
    column->addWidget(sumSection(S::t(QStringLiteral("sum_production"))));
    column->addWidget(sumPair(
        sumTile(QStringLiteral("steps-started"), S::t(QStringLiteral("sum_steps_started")),
                block.stepsStarted),
        sumTile(QStringLiteral("steps-completed"), S::t(QStringLiteral("sum_steps_completed")),
                block.stepsCompleted, kSumGreen)));
    column->addWidget(
        sumPair(sumTile(QStringLiteral("in-production"), S::t(QStringLiteral("sum_in_production")),
                        block.ordersInProduction, kSumBlue),
                nullptr));
    const QList<SummaryTicket> &tickets = block.tickets;
    for (int i = 0; i < tickets.size(); ++i) {
        const SummaryTicket &ticket = tickets.at(i);
        auto *content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(KTheme::kSpaceS);
        KKitLabel *name =
            attLabel(ticket.code + QStringLiteral("  ") + ticket.title,
                     attendance_type::kProductionNameDemiBoldPx, QFont::DemiBold, KTheme::kInk, 1);
        // Ignoring the width hint lets a long title give way, so it cannot push the steps chip out
        // of the card or widen the page.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        line->addWidget(kStatusChip(ticket.steps, QStringLiteral(KCSS_SUCCESS)));
        // Only a whole id of 1 or more opens the ticket; anything else leaves the card inert.
        const bool opens = ticket.id >= 1;
        auto *card = new KCard(content, QMargins(14, 12, 14, 12), opens);
        card->setObjectName(QStringLiteral("sum-ticket-%1").arg(i));
        if (opens) {
            // The id is copied for the handler, because `ticket` refers into the page, which the
            // next successful load replaces while a click may still come.
            const qint64 ticketId = ticket.id;
            connect(card, &KTappable::clicked, this, [this, ticketId] { openTicket(ticketId); });
        }
        column->addWidget(card);
    }
    return host;
}

// Prefers the navigator this screen sits in, so the ticket opens on top of it, and falls back to
// the program-wide one when there is none. The push is a task that a click handler cannot wait
// for, so it is detached with a text that names the action.
void SummaryScreen::openTicket(qint64 id)
{
    QWidget *screen = kMakeScreen(TicketDetailArgs{id, {}, 0});
    if (KNavigator *navigator = KNavigator::of(this))
        kDetach(navigator->push(screen), QStringLiteral("opening a production ticket"));
    else
        kDetach(KNav::instance().push(screen), QStringLiteral("opening a production ticket"));
}
