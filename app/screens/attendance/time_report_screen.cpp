/*
 * Turns one month's server answer into a page of cards that is rebuilt whole when the state
 * changes. The setters and coroutines change m_month, m_page, m_pendingOnly or m_exporting and
 * then call redraw(), which takes a fresh widget tree from body() and hands it to the scroll area;
 * no card is updated in place. load() fills m_page, go() picks another month and reloads, and a
 * tapped day leads through openDay() to a pushed screen whose result may start a reload. Code that
 * resumes after a wait checks its ticket or a QPointer before it touches members.
 */
#include "screens/attendance/time_report_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/model/endpoints.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One colour per meaning, shared by the chips and the day cards: blue for task time and time under
// review, amber for what still needs explaining, green for accepted, slate as the neutral
// fallback. Indigo is the hero's accent only.
constexpr QColor kTrIndigo = KTone::kIndigo600;
constexpr QColor kTrBlue = KTone::kChosen;
constexpr QColor kTrSlate = KRole::kTextSecondary;
constexpr QColor kTrAmber = KRole::kWarning;
constexpr QColor kTrGreen = KRole::kSuccess;

/// A small grey label over a bold figure.
QWidget *trFigure(const QString &label, const QString &value, const QColor &colour,
                  const QString &name)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 2);
    column->addWidget(
        attLabel(label, attendance_type::kTrFigureNormalPx, QFont::Normal, KTheme::kHint, 1));
    KKitLabel *figure = attLabel(value, attendance_type::kTrFigureBoldPx, QFont::Bold, colour, 1);
    // The name goes on the value, not on the host or the label, so a lookup by name finds the
    // figure's text. It repeats from card to card, so search within one day card.
    figure->setObjectName(name);
    column->addWidget(figure);
    return host;
}

} // namespace

// Builds the fixed frame; redraw() fills it. redraw() uses m_web and m_scroll, so both must exist
// before that last call. A month that monthOrEmpty() turns into an empty string makes load() send
// no month.
TimeReportScreen::TimeReportScreen(QString month, QWidget *parent)
    : KScreen(parent), m_month(attpage::monthOrEmpty(month))
{
    setObjectName(QStringLiteral("TimeReportScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = attAppBar(this, QStringLiteral("tr"), S::t(QStringLiteral("mod_time_report")));
    m_web = new QToolButton(m_bar);
    m_web->setObjectName(QStringLiteral("tr-web"));
    m_web->setAutoRaise(true);
    m_web->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kText));
    m_web->setToolTip(S::t(QStringLiteral("quotations_open_web")));
    m_web->setAccessibleName(m_web->toolTip());
    m_web->hide();
    connect(m_web, &QToolButton::clicked, this, [this] {
        if (m_page)
            kOpenWeb(m_page->webUrl);
    });
    m_bar->addTrailing(m_web);
    outer->addWidget(m_bar);
    m_scroll = attPageScroll(QStringLiteral("tr-scroll"), this);
    outer->addWidget(m_scroll, 1);
    setFailurePaneArea(m_scroll);
    redraw();
}

QCoro::Task<void> TimeReportScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    const QString url = area::attendance::endpoints::kTimeReportPage.url();
    kjson::Object answer = co_await KApi::instance().get(url, query);
    // A ticket that has lapsed during the request means this answer no longer counts, so nothing
    // of the screen may be touched before this check.
    if (!ticket)
        co_return;
    // The page is replaced only here, after the request and the parsing have succeeded, so an
    // exception further up leaves the former report in place. The month is then taken from the
    // answer, which gives m_month a value when the server chose the month.
    m_page = TimeReportPage::fromJson(answer);
    m_month = m_page->month;
    redraw();
}

void TimeReportScreen::setPendingOnly(bool on)
{
    m_pendingOnly = on;
    redraw();
}

void TimeReportScreen::go(const QString &month)
{
    if (month.isEmpty())
        return;
    // The month bar shows the new month at once, while the cards stay those of m_page until load()
    // brings the answer.
    m_month = month;
    redraw();
    reload();
}

bool TimeReportScreen::passes(const TimeReportDay &day, bool pendingOnly)
{
    // With the filter on, a justifiable day whose status is "await" is hidden, although its card
    // can still be tapped when the filter is off.
    return !pendingOnly || (day.canJustify && day.status != QLatin1String("await"));
}

QColor TimeReportScreen::gapColour(const TimeReportDay &day, const TimeReportPage &page)
{
    // The comparison is strict: with a threshold of 60, a gap of 60 minutes stays slate and one of
    // 61 turns amber.
    return day.gapMin > page.thresholdMin ? kTrAmber : kTrSlate;
}

QCoro::Task<void> TimeReportScreen::exportCsv(QString month)
{
    // Stops a second export from starting while m_exporting is set, since the flag is raised below
    // before the first wait.
    if (m_exporting || attpage::monthOrEmpty(month).isEmpty())
        co_return;
    QPointer<TimeReportScreen> guard(this);
    // Remembered before the first wait, to be compared with the session's bearer once the bytes
    // have arrived.
    const QString token = KSession::instance().bearer();
    m_exporting = true;
    // Rebuilds the export button without a handler for as long as the export runs.
    redraw();
    bool failed = false;
    QByteArray bytes;
    try {
        kjson::Object query;
        query["action"] = "export_csv";
        query["month"] = kjson::jstr(month);
        const QString url = area::attendance::endpoints::kTimeReportPage.url();
        bytes = co_await KApi::instance().getCsvBytes(url, query);
    } catch (...) {
        // The error is only reported and noted in a flag here; the message to the user waits until
        // the guard has shown that the screen still exists.
        KErrorHook::report(QStringLiteral("exporting the time report"), std::current_exception());
        failed = true;
    }
    if (!guard)
        co_return;
    // The file of a user who signed out or switched meanwhile is dropped without a word.
    const bool sameUser = KSession::hasInstance() && KSession::instance().bearer() == token;
    if (!failed && sameUser) {
        QCoro::Task<KSaveOutcome> saving =
            kSaveBytesAs(this, QStringLiteral("tr-save-dialog"),
                         QStringLiteral("time-report-%1.csv").arg(month), bytes);
        const KSaveOutcome outcome = co_await std::move(saving);
        // The save dialog can stay open for a long time, so the screen may be gone by now and is
        // checked a second time.
        if (!guard)
            co_return;
        // Only Failed counts as an error; any other outcome, such as a dialog closed without
        // saving, ends without a message.
        failed = outcome == KSaveOutcome::Failed;
    }
    if (failed)
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
    // Reached after success, failure and a changed user alike. A new early return above that
    // leaves the screen alive must also clear the flag, or the export button would stay without a
    // handler.
    m_exporting = false;
    redraw();
}

QCoro::Task<void> TimeReportScreen::openDay(kjson::Object day)
{
    QPointer<TimeReportScreen> guard(this);
    JustifyDayArgs args;
    args.day = day;
    // The labels and categories are handed on as the source kept in the page, so the day screen
    // needs no request of its own for them here. Without a page they keep their defaults.
    if (m_page) {
        args.labels = m_page->labelsSource;
        args.categories = m_page->categoriesSource;
    }
    QWidget *screen = kMakeScreen(args);
    const QVariant result = co_await KNav::instance().push(screen);
    // Only a boolean true reloads. Checking the type first keeps another kind of result, such as a
    // non-zero number, from being converted to true.
    if (guard && result.typeId() == QMetaType::Bool && result.toBool())
        reload();
}

void TimeReportScreen::redraw()
{
    const QString webUrl = m_page ? m_page->webUrl : QString();
    // The button shows only for a non-empty address that kIsTrustedWebUrl() accepts. It is worked
    // out on each redraw because every loaded page brings its own address.
    m_web->setVisible(!webUrl.isEmpty() && kIsTrustedWebUrl(webUrl));
    attSetBody(m_scroll, body());
}

QWidget *TimeReportScreen::body()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = attPageBody(QStringLiteral("tr-body"), column, !m_page);
    // Without a page there is no column to fill, and content is returned as it came. The
    // dereference of m_page below relies on this return.
    if (!column)
        return content;
    const TimeReportPage &page = *m_page;
    const TimeReportLabels &labels = page.labels;
    const TimeReportPage::Totals &totals = page.totals;

    QList<KStat> stats;
    stats.append({labels.ponto,
                  totals.ponto,
                  std::nullopt,
                  KIcons::named(QStringLiteral("fingerprint"), KTheme::kInk),
                  {},
                  false});
    stats.append({labels.task,
                  totals.task,
                  kTrBlue,
                  KIcons::named(QStringLiteral("checklist"), kTrBlue),
                  {},
                  false});
    // The single gap chip gives way to three chips when the totals carry time to explain, so the
    // hero shows five chips in the first case and seven in the second.
    if (!totals.hasToExplain) {
        stats.append({labels.gap,
                      totals.gap,
                      kTrSlate,
                      KIcons::named(QStringLiteral("difference"), kTrSlate),
                      {},
                      false});
    } else {
        stats.append({labels.toExplain, totals.toExplain, kTrAmber, {}, {}, false});
        stats.append({labels.underReview, totals.underReview, kTrBlue, {}, {}, false});
        stats.append({labels.acceptedHours, totals.acceptedHours, kTrGreen, {}, {}, false});
    }
    // The one chip with a handler: a press flips the filter, and its last value marks it as chosen
    // while the filter is on.
    stats.append({labels.pending, QString::number(totals.pending), kTrAmber,
                  KIcons::named(KIcons::kWarning, kTrAmber),
                  [this] { setPendingOnly(!m_pendingOnly); }, m_pendingOnly});
    stats.append({labels.accepted,
                  QString::number(totals.accepted),
                  kTrGreen,
                  KIcons::named(QStringLiteral("check_circle"), kTrGreen),
                  {},
                  false});
    auto *chips = new KStatChips(stats);
    chips->setObjectName(QStringLiteral("tr-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("more_time"), kTrIndigo);
    hero.title = page.title;
    hero.subtitle = page.subtitle;
    hero.accent = kTrIndigo;
    hero.bottom = chips;
    column->addWidget(new KPageHero(hero));

    if (page.csvExport) {
        KHeroAction action{S::t(QStringLiteral("np_export_csv")),
                           KIcons::named(QStringLiteral("download"), KTheme::kNavyText),
                           {},
                           KActionKind::Outline};
        if (!m_exporting) {
            // Exports the month of the page on display, not m_month, which go() may already have
            // moved on. The copy keeps the handler independent of m_page, which a load replaces.
            const QString month = page.month;
            action.onPressed = [this, month] {
                kDetach(exportCsv(month), QStringLiteral("exporting the time report"));
            };
        }
        auto *button = new KActionButton(action);
        button->setObjectName(QStringLiteral("tr-export"));
        column->addWidget(button, 0, Qt::AlignLeft);
    }

    // Only the display text changes: "2024-05" is shown as "2024 / 05". An empty previous or next
    // month needs no special case, as go() ignores it.
    QString shown = m_month;
    shown.replace(QLatin1Char('-'), QStringLiteral(" / "));
    const QString prev = page.prevMonth;
    const QString next = page.nextMonth;
    column->addWidget(attMonthBar(
        QStringLiteral("tr"), shown, [this, prev] { go(prev); }, [this, next] { go(next); }));

    int shownDays = 0;
    for (const TimeReportDay &day : page.days) {
        if (!passes(day, m_pendingOnly))
            continue;
        QWidget *card = dayCard(day, labels);
        // Names count the cards shown, not the days of the page: if only the first and third day
        // pass the filter, they become tr-day-0 and tr-day-1.
        card->setObjectName(QStringLiteral("tr-day-%1").arg(shownDays++));
        column->addWidget(card);
    }
    if (shownDays == 0) {
        KKitLabel *empty = attLabel(labels.empty, attendance_type::kBodyEmptyNormalPx,
                                    QFont::Normal, KTheme::kHint);
        empty->setAlignment(Qt::AlignCenter);
        auto *card = new KCard(empty, QMargins(16, 24, 16, 24));
        card->setObjectName(QStringLiteral("tr-empty"));
        column->addWidget(card);
    }
    column->addStretch();
    return content;
}

// Called from body() only, once a page is loaded, because the gap's colour reads the threshold
// from m_page. The status colour from the server, or slate if it can't be read, tints the chip,
// the justify line and the card's accent.
QWidget *TimeReportScreen::dayCard(const TimeReportDay &day, const TimeReportLabels &labels)
{
    const QColor colour = KTheme::fromCss(day.statusColor, kTrSlate);
    QVBoxLayout *column = nullptr;
    QWidget *content = attColumn(column, 8);

    auto *heading = new QHBoxLayout;
    heading->addWidget(
        attLabel(day.label, attendance_type::kDayCardBoldPx, QFont::Bold, KTheme::kInk), 1);
    heading->addWidget(kMetaChip({day.statusLabel, KIcons::of(day.statusIcon, colour), colour}), 0,
                       Qt::AlignTop);
    column->addLayout(heading);

    auto *figures = new QGridLayout;
    figures->setHorizontalSpacing(8);
    figures->addWidget(trFigure(labels.ponto, day.ponto, KTheme::kInk, "tr-ponto"), 0, 0);
    figures->addWidget(trFigure(labels.task, day.task, kTrBlue, "tr-task"), 0, 1);
    figures->addWidget(trFigure(labels.gap, day.gap, gapColour(day, *m_page), "tr-gap"), 0, 2);
    for (int c = 0; c < 3; ++c)
        figures->setColumnStretch(c, 1);
    column->addLayout(figures);

    const QString &just = day.just;
    if (!just.isEmpty())
        column->addWidget(
            attLabel(just, attendance_type::kDayCardNormalPx, QFont::Normal, KTheme::kHint));
    const QString &acceptedBy = day.acceptedBy;
    if (!acceptedBy.isEmpty()) {
        auto *chip =
            kMetaChip({acceptedBy, KIcons::named(QStringLiteral("verified"), kTrGreen), kTrGreen});
        column->addWidget(chip, 0, Qt::AlignLeft);
    }
    const bool canJustify = day.canJustify;
    if (canJustify) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(
            new KIconView(KIcons::named(QStringLiteral("edit_note"), colour), 16, colour));
        // The justified minutes are formatted here, while day.target is already text and is
        // appended as it is.
        KKitLabel *text =
            attLabel(labels.justify + QStringLiteral(" · ") + labels.justified + QLatin1Char(' ') +
                         attpage::hm(day.justifiedMin) + QStringLiteral(" / ") + day.target,
                     attendance_type::kDayCardTextBoldPx, QFont::Bold, colour);
        text->setObjectName(QStringLiteral("tr-justify-line"));
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    auto *card = new KAccentCard(content, colour, QMargins(12, 12, 12, 12));
    // A day that can't be justified is returned as a plain card; otherwise the tappable wrapper is
    // returned, and body() puts the tr-day name on that outer widget.
    if (!canJustify)
        return card;
    auto *tap = new AttTap(card);
    // The handler keeps its own copy of the day's JSON, since day belongs to a page that a later
    // load replaces.
    const kjson::Object source = day.source;
    connect(tap, &KTappable::clicked, this, [this, source] {
        kDetach(openDay(source), QStringLiteral("opening the day justification"));
    });
    return tap;
}
