/*
 * Shows one month's finance report and reloads it on a timer, a pull, a button or a change of
 * month. Loading goes through the load cycle, one load at a time: load() asks for m_month, puts
 * the answer in m_page, and render() rebuilds the content from it. updateState() brings the bar
 * buttons, month arrows and status line in step with loading and failure. m_month is the month to
 * ask for, m_page the report on screen, and after a failed load the two can differ. Month picker,
 * notes and printing run as detached coroutines and need a loaded report.
 */
#include "screens/finance/finance_monthly_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/finance_charts.h"
#include "screens/finance/finance_style.h"
#include "screens/finance/finance_type.h"
#include "screens/finance/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace finance_monthly_screen {

constexpr int kContentMargin = 16;
constexpr int kContentGap = 12;
constexpr int kBodyGap = 16;
// Width in pixels from which the three trend charts share a line; see buildBody().
constexpr int kTrendsFrom = 1000;
constexpr int kTrendGap = 12;
// The bar's height also counts in the card's top margin in buildSide(), since the bar is painted
// and the layout knows nothing of it.
constexpr int kFlashBar = 6;
constexpr int kFlashRadius = 13;
constexpr int kFlashPadding = 16;
constexpr int kProgressHeight = 10;
// selectMonth() clamps to these years and derives the combo box index from kFirstYear, so the list
// has to start there without gaps.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2100;
constexpr int kNotesWidth = 700;
constexpr double kNotesHeight = 0.82;
constexpr int kPickerWidth = 420;

/// The month of a "YYYY-MM" text (its first day), or an invalid date.
QDate monthDate(const QString &month)
{
    // The strict format turns a malformed month into an invalid date: "2024-02" gives 1 February
    // 2024, "2024-13" and an empty text give none. Callers have to check isValid().
    return QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

/// The attainment bar: a rounded track filled to a share between 0 and 1.
class Progress final : public QWidget {
public:
    // The finite check comes first because std::clamp() passes NaN through. So 1.2 becomes 1, -0.3
    // becomes 0, and NaN or infinity becomes 0.
    explicit Progress(double fill) : m_fill(std::clamp(std::isfinite(fill) ? fill : 0.0, 0.0, 1.0))
    {
        setObjectName(QStringLiteral("finance-flash-progress"));
        setProperty("fill", m_fill);
        setFixedHeight(kProgressHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(track, finance_style::kBarTrack);
        if (m_fill > 0) {
            // The fill is a plain rectangle cut by the track's outline, so a small share follows
            // the rounded left end. At 200 pixels wide, 0.45 fills 90 of them.
            p.setClipPath(track);
            p.fillRect(QRectF(0, 0, width() * m_fill, height()), finance_style::kBrandBlue);
        }
    }

private:
    double m_fill;
};

/// The flash card's frame: white, a thin border, a brand-blue bar along its top.
class FlashCard final : public QWidget {
public:
    FlashCard()
    {
        setObjectName(QStringLiteral("finance-flash"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A one-pixel pen is centred on its path; half a pixel of inset keeps the whole stroke
        // inside the widget and sharp on the straight edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, kFlashRadius, kFlashRadius);
        p.fillPath(shape, KTheme::kSurface);
        // The clip rounds the bar's upper corners. It has to be gone before the border is drawn,
        // or the outer half of the stroke would be cut away.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, width(), kFlashBar), finance_style::kBrandBlue);
        p.restore();
        p.setPen(QPen(KTheme::kCardBorder, 1));
        p.drawPath(shape);
    }
};

/// A widget laid out by a `DashboardGridLayout`.
QWidget *grid(int gap, area::finance::DashboardGridLayout::PerLine perLine,
              const QList<QWidget *> &children, const QString &name)
{
    // The host has no parent yet, so the caller must put it into a layout or a parent widget. The
    // children become the host's and are deleted with it.
    auto *host = new QWidget;
    host->setObjectName(name);
    auto *layout = new area::finance::DashboardGridLayout(host, gap, std::move(perLine));
    for (QWidget *child : children) {
        child->setParent(host);
        layout->addWidget(child);
    }
    return host;
}

} // namespace finance_monthly_screen

namespace area::finance {

namespace fms = finance_monthly_screen;

// ---- report layout

FinanceReportLayout::FinanceReportLayout(QWidget *parent, QWidget *side, QWidget *body)
    : KPlacingLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    // place() goes by position: item 0 is the side, item 1 the body.
    addWidget(side);
    addWidget(body);
}

QSize FinanceReportLayout::sizeHint() const
{
    // Before the first layout pass there is no width; 400 pixels are assumed so that the hint
    // still has a height that depends on a width.
    const int width = geometry().width() > 0 ? geometry().width() : 400;
    return {width, heightForWidth(width)};
}

QSize FinanceReportLayout::minimumSize() const
{
    // A zero minimum lets the parent shrink the report below its contents' hints, so place() must
    // cope with narrow widths.
    return {0, 0};
}

// Measures and places along one path: with apply false only the height is worked out, so the two
// cannot disagree. With a side 300 high and a body 900 high, side by side gives 900 and stacking
// gives 1200 plus kStackGap.
int FinanceReportLayout::place(const QRect &rect, bool apply) const
{
    if (items().size() < 2)
        return 0;
    QLayoutItem *side = items().at(0);
    QLayoutItem *body = items().at(1);
    const auto heightOf = [](QLayoutItem *item, int width) {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    };
    if (sideBySide(rect.width())) {
        // A width smaller than the side and its gap would turn negative without the floor at 0.
        const int bodyWidth = std::max(0, rect.width() - kSideWidth - kSideGap);
        const int sideHeight = heightOf(side, kSideWidth);
        const int bodyHeight = heightOf(body, bodyWidth);
        if (apply) {
            side->setGeometry(QRect(rect.x(), rect.y(), kSideWidth, sideHeight));
            body->setGeometry(
                QRect(rect.x() + kSideWidth + kSideGap, rect.y(), bodyWidth, bodyHeight));
        }
        return std::max(sideHeight, bodyHeight);
    }
    const int sideHeight = heightOf(side, rect.width());
    const int bodyHeight = heightOf(body, rect.width());
    if (apply) {
        side->setGeometry(QRect(rect.x(), rect.y(), rect.width(), sideHeight));
        body->setGeometry(
            QRect(rect.x(), rect.y() + sideHeight + kStackGap, rect.width(), bodyHeight));
    }
    return sideHeight + kStackGap + bodyHeight;
}

// ---- the screen

FinanceMonthlyScreen::FinanceMonthlyScreen(QString month, QWidget *parent)
    : KScreen(parent), m_month(std::move(month))
{
    setObjectName(QStringLiteral("FinanceMonthlyScreen"));
    // A failed reload keeps the report under the pane; a retry shows the loading view (before
    // the first report) or the report again while it runs.
    loadCycle().setReloadFailure(KReloadFailure::InlinePane);
    loadCycle().setRetryShows(KRetryShows::HeldPage);
    m_frame = kScreenFrame(this, QStringLiteral("finance-monthly"));
    dashboardPullRefresh(this, m_frame.scroll, [this] { refresh(); });

    // Filter, notes and print get no tooltip here: their texts come with the report, and
    // updateState() fills them in. Refresh can be needed before any report, so its text comes from
    // the app's own strings.
    m_filter = dashboardBarButton(QStringLiteral("finance-monthly-filter"),
                                  QStringLiteral("filter_alt"), QString());
    m_notes = dashboardBarButton(QStringLiteral("finance-monthly-notes"), QStringLiteral("info"),
                                 QString());
    m_refresh = dashboardBarButton(QStringLiteral("finance-monthly-refresh"),
                                   QStringLiteral("refresh"), S::t(QStringLiteral("common_retry")));
    m_print = dashboardBarButton(QStringLiteral("finance-monthly-print"), QStringLiteral("print"),
                                 QString());
    for (QToolButton *button : {m_filter, m_notes, m_refresh, m_print})
        m_frame.bar->addTrailing(button);
    connect(m_filter, &QToolButton::clicked, this,
            [this] { kDetach(selectMonth(), QStringLiteral("finance month picker")); });
    connect(m_notes, &QToolButton::clicked, this,
            [this] { kDetach(showNotes(), QStringLiteral("finance notes")); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    connect(m_print, &QToolButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("finance print")); });

    connect(this, &KScreen::loadingChanged, this, [this] { updateState(); });
    connect(&loadCycle(), &KLoadCycle::finished, this, [this] { loadEnded(); });
    // A tick goes through refresh(), which drops it while a load is running, so ticks do not pile
    // up.
    m_timer = screenPeriodic(this, kRefreshPeriod, [this](KScreenTimer *) { refresh(); });
    updateState();
}

FinanceMonthlyScreen::~FinanceMonthlyScreen()
{
    // The tick's lambda holds this, so the timer must not outlive the screen.
    if (m_timer)
        m_timer->cancel();
}

QString FinanceMonthlyScreen::t(std::string_view key) const
{
    // Gives an empty text until the first report is in, because the report brings its own wording.
    return m_page ? m_page->t(key) : QString();
}

bool FinanceMonthlyScreen::hasFailure() const
{
    return loadCycle().failure() != nullptr;
}

QString FinanceMonthlyScreen::statusWord() const
{
    // Loading is asked first here and failure first in notesStatusWord(). If a failure is still
    // recorded while a load runs, the status line says t("updating") and the notes say t("stale").
    if (loadCycle().isLoading())
        return t("updating");
    return hasFailure() ? t("stale") : t("live");
}

QString FinanceMonthlyScreen::notesStatusWord() const
{
    if (hasFailure())
        return t("stale");
    return loadCycle().isLoading() ? t("updating") : t("live");
}

QColor FinanceMonthlyScreen::statusColor() const
{
    return hasFailure() ? finance_style::kRed : finance_style::kGreen;
}

void FinanceMonthlyScreen::refresh()
{
    // Timer, pull and button all arrive here; a request during a load is dropped, not queued.
    if (loadCycle().isLoading())
        return;
    reload();
}

void FinanceMonthlyScreen::step(int delta)
{
    // Counting from the first of the month avoids short-month trouble and carries the year:
    // 2024-12 plus 1 gives 2025-01, 2024-01 minus 1 gives 2023-12. An unreadable month or a
    // running load leaves everything as it is.
    const QDate first = fms::monthDate(m_month);
    if (!first.isValid() || loadCycle().isLoading())
        return;
    m_month = first.addMonths(delta).toString(QStringLiteral("yyyy-MM"));
    reload();
}

QCoro::Task<void> FinanceMonthlyScreen::load(KLoadTicket ticket)
{
    // A load clears the failure when it starts; only its own end records one.
    loadCycle().clearFailure();
    // The status colour depends on the failure just cleared, so the state is shown again before
    // the request goes out.
    updateState();
    kjson::Object query;
    query["report"] = "finance";
    query["month"] = kjson::jstr(m_month);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::finance::endpoints::kDadiDashboards.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested right after the wait and before members are touched: a load that no
    // longer counts must not overwrite the page.
    if (!ticket)
        co_return;
    FinanceMonthlyPage page = FinanceMonthlyPage::fromJson(answer);
    // The answer decides the month, which may differ from the one asked for. It is copied before
    // the page is moved from on the next line. A request that throws never gets here, so the
    // earlier report stays.
    m_month = page.month;
    m_page = std::move(page);
    render();
}

void FinanceMonthlyScreen::loadEnded()
{
    updateState();
    if (!m_pendingMonth)
        return;
    // A month picked while the load ran: it goes out now, after that load set its own month.
    m_month = *m_pendingMonth;
    // Cleared before the reload, or the end of that load would find it again and start loads
    // without end.
    m_pendingMonth.reset();
    reload();
}

void FinanceMonthlyScreen::render()
{
    if (!m_page)
        return;
    m_frame.bar->setTitle(m_page->title);
    // buildContent() makes new arrows and a status line with no text, so updateState() must follow
    // to fill and enable them.
    m_frame.showContent(buildContent());
    updateState();
}

void FinanceMonthlyScreen::updateState()
{
    const bool loading = loadCycle().isLoading();
    const bool failed = hasFailure();
    const bool shown = m_page.has_value();
    if (!shown)
        m_frame.bar->setTitle(S::t(QStringLiteral("common_loading")));
    m_filter->setVisible(shown);
    m_notes->setVisible(shown);
    m_print->setVisible(shown);
    m_filter->setEnabled(!loading);
    m_refresh->setEnabled(!loading);
    m_print->setEnabled(!loading && !failed);
    const QList<std::pair<QToolButton *, QString>> tips = {
        {m_filter, t("filter")}, {m_notes, t("notes")}, {m_print, t("print")}};
    for (const auto &[button, tip] : tips) {
        // A tooltip may be read as rich text, so it is escaped; an accessible name is plain and
        // takes the text as it is.
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
    }

    // Before the first report the body is the loading view, under the failed-load pane after a
    // failure.
    if (!shown) {
        m_frame.showLoading();
        return;
    }
    // The arrows and the status line belong to the content and exist only after buildContent().
    if (m_previous)
        m_previous->setEnabled(!loading);
    if (m_next)
        m_next->setEnabled(!loading);
    if (m_status) {
        // generatedAt is shown as received, with "JST" as a fixed suffix; no conversion takes
        // place here.
        m_status->setText(statusWord() + QStringLiteral(" · ") + t("updated_at") +
                          QStringLiteral(": ") + m_page->generatedAt + QStringLiteral(" JST"));
        m_status->setColor(statusColor());
    }
}

// Needs m_page, which render() has checked. Builds a fresh tree and repoints m_previous, m_next
// and m_status at it, so these members refer to the newest content.
QWidget *FinanceMonthlyScreen::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("finance-monthly-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(fms::kContentMargin, fms::kContentMargin, fms::kContentMargin,
                               fms::kContentMargin);
    column->setSpacing(fms::kContentGap);

    auto *monthRow = new QWidget(content);
    auto *row = new QHBoxLayout(monthRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_previous = dashboardBarButton(QStringLiteral("finance-monthly-previous"),
                                    QStringLiteral("chevron_left"),
                                    S::t(QStringLiteral("finance_month_previous")));
    m_next =
        dashboardBarButton(QStringLiteral("finance-monthly-next"), QStringLiteral("chevron_right"),
                           S::t(QStringLiteral("finance_month_next")));
    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    KKitLabel *period =
        kKitText(m_page->month + QStringLiteral(" · ") + t("period") + QStringLiteral(": ") +
                     m_page->periodStart + QStringLiteral(" — ") + m_page->periodEnd,
                 finance_type::kBuildContentPeriodBoldPx, QFont::Bold, KTheme::kText,
                 QStringLiteral("finance-monthly-period"));
    period->setAlignment(Qt::AlignCenter);
    row->addWidget(m_previous);
    row->addWidget(period, 1);
    row->addWidget(m_next);
    column->addWidget(monthRow);

    m_status = kKitText(QString(), finance_type::kBuildContentStatusDemiBoldPx, QFont::DemiBold,
                        statusColor(), QStringLiteral("finance-monthly-status"));
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);

    auto *errors = new QWidget(content);
    errors->setObjectName(QStringLiteral("finance-monthly-errors"));
    auto *errorSlot = new QVBoxLayout(errors);
    errorSlot->setContentsMargins(0, 0, 0, 0);
    // The load cycle puts its pane for failed reloads into this slot. The slot lives inside the
    // content, so it must be registered anew with each build.
    loadCycle().setReloadPaneSlot(errorSlot, QStringLiteral("finance-monthly-error"));
    column->addWidget(errors);

    auto *report = new QWidget(content);
    report->setObjectName(QStringLiteral("finance-monthly-report"));
    // The layout installs itself on report. C++ leaves open which of the two builds runs first;
    // neither uses anything the other makes.
    new FinanceReportLayout(report, buildSide(), buildBody());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    report->setSizePolicy(policy);
    column->addWidget(report);
    // Takes up spare height so that the report stays at the top of a tall window.
    column->addStretch(1);
    return content;
}

QWidget *FinanceMonthlyScreen::buildSide()
{
    const FinanceMonthlyPage &page = *m_page;
    auto *card = new fms::FlashCard;
    auto *column = new QVBoxLayout(card);
    // The top margin is bar plus padding, 6 + 16 = 22 pixels, which keeps the text clear of the
    // bar painted by FlashCard.
    column->setContentsMargins(fms::kFlashPadding, fms::kFlashBar + fms::kFlashPadding,
                               fms::kFlashPadding, fms::kFlashPadding);
    column->setSpacing(8);
    column->addWidget(kKitText(page.month, finance_type::kBuildSideExtraBoldPx, QFont::ExtraBold,
                               finance_style::kBrandBlue, QStringLiteral("finance-flash-month")));
    column->addWidget(
        kKitText(t("report"), finance_type::kBuildSideBoldPx, QFont::Bold, KTheme::kText));
    column->addWidget(kKitText(t("flash"), finance_type::kBuildSideNormalPx, QFont::Normal,
                               finance_style::kSlate));
    column->addWidget(dashboardDivider());
    column->addWidget(
        kKitText(t("highlights"), finance_type::kBuildSideBoldPx2, QFont::Bold, KTheme::kText));
    // The sales tile carries the target as its side text, the other two their change against
    // t("previous").
    const QList<DashboardMetric> highlights = {
        {finance_style::kBrandBlue, t("target") + QStringLiteral(": ") + yenOf(page.kpi("target")),
         t("sales"), yenOf(page.kpi("sales"))},
        {finance_style::kGreen,
         t("previous") + QStringLiteral(" ") + financeChange(page.kpi("expenses_change")),
         t("expenses"), yenOf(page.kpi("expenses"))},
        {finance_style::kRed,
         t("previous") + QStringLiteral(" ") + financeChange(page.kpi("profit_change")),
         t("profit"), yenOf(page.kpi("profit"))},
    };
    auto *tiles = new DashboardMetrics(highlights);
    tiles->setObjectName(QStringLiteral("finance-flash-tiles"));
    column->addWidget(tiles);
    column->addWidget(dashboardDivider());
    column->addWidget(
        kKitText(t("goals"), finance_type::kBuildSideBoldPx2, QFont::Bold, KTheme::kText));
    column->addWidget(
        kKitText(t("monthly_target") + QStringLiteral(": ") + yenOf(page.kpi("target")),
                 finance_type::kBuildSideNormalPx, QFont::Normal, KTheme::kText));
    // The rate is in percent and a missing one counts as 0. Progress wants a share: 85 becomes
    // 0.85. At 120 the bar is full while the text below still gets 120.
    const double rate = page.kpi("target_rate").value_or(0.0);
    column->addWidget(new fms::Progress(rate / 100.0));
    column->addWidget(kKitText(t("rate") + QStringLiteral(": ") + financePercent(rate),
                               finance_type::kBuildSideNormalPx, QFont::Normal, KTheme::kText,
                               QStringLiteral("finance-flash-rate")));
    column->addWidget(kKitText(t("margin") + QStringLiteral(": ") + financePercent(page.margin()),
                               finance_type::kBuildSideNormalPx, QFont::Normal, KTheme::kText,
                               QStringLiteral("finance-flash-margin")));
    column->addWidget(
        kKitText(t("cash_in_ref") + QStringLiteral(": ") + yenOf(page.kpi("cash_inflow")),
                 finance_type::kBuildSideNormalPx, QFont::Normal, KTheme::kText));
    column->addWidget(
        kKitText(t("cash_out_ref") + QStringLiteral(": ") + yenOf(page.kpi("cash_outflow")),
                 finance_type::kBuildSideNormalPx, QFont::Normal, KTheme::kText));
    return card;
}

QWidget *FinanceMonthlyScreen::buildBody()
{
    const FinanceMonthlyPage &page = *m_page;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("finance-monthly-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fms::kBodyGap);

    QList<DashboardMetric> figures;
    const std::pair<const char *, QColor> keys[] = {
        {"sales", finance_style::kBrandBlue},
        {"expenses", finance_style::kGreen},
        {"profit", finance_style::kRed},
    };
    // One key serves three lookups: "sales" names the figure, its caption and, with "_change"
    // added, its change.
    for (const auto &[key, tone] : keys) {
        const std::string change = std::string(key) + "_change";
        figures.append({tone, t("previous") + QStringLiteral(" ") + financeChange(page.kpi(change)),
                        t(key), yenOf(page.kpi(key))});
    }
    // The receivable is the main figure here and the payable goes in the side text, marked with
    // t("not_cash").
    figures.append({finance_style::kBrandBlue,
                    t("open_payable") + QStringLiteral(": ") + yenOf(page.kpi("open_payable")) +
                        QStringLiteral(" · ") + t("not_cash"),
                    t("open_receivable"), yenOf(page.kpi("open_receivable"))});
    auto *tiles = new DashboardMetrics(figures);
    tiles->setObjectName(QStringLiteral("finance-monthly-tiles"));
    column->addWidget(tiles);

    // The title keys are listed because they cannot be derived: "expenses" goes with
    // "expense_trend".
    const std::tuple<const char *, const char *, QColor> trends[] = {
        {"sales", "sales_trend", finance_style::kBrandBlue},
        {"expenses", "expense_trend", finance_style::kGreen},
        {"profit", "profit_trend", finance_style::kRed},
    };
    QList<QWidget *> panels;
    for (const auto &[key, trendKey, tone] : trends) {
        // Only sales has a target; the other charts get 0.
        const double target =
            std::string_view(key) == "sales" ? page.kpi("target").value_or(0.0) : 0.0;
        auto *chart =
            new FinanceTrendChart(page.trends, QString::fromLatin1(key), t("target"), tone, target);
        chart->setProperty("figure", QString::fromLatin1(key));
        panels.append(new DashboardPanel(t(trendKey), t("yen"), chart));
    }
    // The number per line is decided by width: 1000 pixels put three charts on a line, 999 one.
    column->addWidget(fms::grid(
        fms::kTrendGap, [](int width) { return width >= fms::kTrendsFrom ? 3 : 1; }, panels,
        QStringLiteral("finance-monthly-trends")));

    // The total handed over is the figure from the KPIs, not the sum of the rows, so the rows'
    // shares need not add up to 100%.
    auto *breakdowns =
        new DashboardColumns({buildBreakdown(page.salesBreakdown, "sales_breakdown",
                                             page.kpi("sales").value_or(0.0), true),
                              buildBreakdown(page.expenseBreakdown, "expenses_breakdown",
                                             page.kpi("expenses").value_or(0.0), false)});
    breakdowns->setObjectName(QStringLiteral("finance-monthly-breakdowns"));
    column->addWidget(breakdowns);

    QList<DashboardMetric> costs;
    // A cost that is not connected gets the slate tone and the pending text instead of its hint;
    // its amount is shown through yenOf() either way.
    for (const FinanceKeyCost &cost : page.keyCosts) {
        costs.append({cost.connected ? finance_style::kBrandBlue : finance_style::kSlate,
                      cost.connected ? cost.hint : t("pending"), cost.label, yenOf(cost.amount)});
    }
    auto *costTiles = new DashboardMetrics(costs);
    costTiles->setObjectName(QStringLiteral("finance-monthly-costs"));
    column->addWidget(new DashboardPanel(t("major"), QString(), costTiles));

    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("finance-monthly-summary"));
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    lines->addWidget(kKitText(
        page.fill("point_due", {{QStringLiteral("sales"), yenOf(page.kpi("sales"))},
                                {QStringLiteral("expenses"), yenOf(page.kpi("expenses"))},
                                {QStringLiteral("profit"), yenOf(page.kpi("profit"))},
                                {QStringLiteral("open"), yenOf(page.kpi("open_receivable"))}}),
        finance_type::kBuildBodyDemiBoldPx, QFont::DemiBold, KTheme::kText,
        QStringLiteral("finance-monthly-point")));
    for (const QString &note : page.notes())
        lines->addWidget(kKitText(note, finance_type::kBuildBodyNormalPx, QFont::Normal,
                                  KTheme::kText, QStringLiteral("finance-monthly-note")));
    column->addWidget(new DashboardPanel(t("point"), QString(), summary));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    body->setSizePolicy(policy);
    return body;
}

// The sales flag picks the object name and the donut's caption; titleKey only names the panel.
QWidget *FinanceMonthlyScreen::buildBreakdown(const QList<FinanceShare> &rows, const char *titleKey,
                                              double total, bool sales)
{
    auto *content = new QWidget;
    content->setObjectName(sales ? QStringLiteral("finance-breakdown-sales")
                                 : QStringLiteral("finance-breakdown-expenses"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *donut = new FinanceDonutView(rows, sales ? t("sales") : t("expenses"));
    column->addWidget(donut, 0, Qt::AlignHCenter);
    KKitLabel *sum = kKitText(yenAmount(total, KSession::instance().lang()),
                              finance_type::kBuildBreakdownSumExtraBoldPx, QFont::ExtraBold,
                              KTheme::kText, QStringLiteral("finance-breakdown-total"));
    sum->setAlignment(Qt::AlignCenter);
    column->addWidget(sum);
    // With a zero total there is nothing to divide by, so the whole reads 0% and the rows below
    // read 0.0%.
    const QString whole = total != 0 ? QStringLiteral("100%") : QStringLiteral("0%");
    KKitLabel *share = kKitText(whole, finance_type::kBuildBreakdownShareBoldPx, QFont::Bold,
                                finance_style::kSlate, QStringLiteral("finance-breakdown-share"));
    share->setAlignment(Qt::AlignCenter);
    column->addWidget(share);
    column->addSpacing(8);

    // The department heading is preferred; if the report has no text for it, the general heading
    // is used.
    QString heading = t("department");
    if (heading.isEmpty())
        heading = t("breakdown_head");
    QList<QStringList> table;
    // value is used for the share and amount for display: a value of 250 in a total of 1000 gives
    // 25, passed to financePercent().
    for (const FinanceShare &row : rows) {
        const QString rate =
            total != 0 ? financePercent(row.value / total * 100.0) : QStringLiteral("0.0%");
        table.append({row.label, yenOf(row.amount), rate});
    }
    table.append({t("total"), yenAmount(total, KSession::instance().lang()), whole});
    column->addWidget(new DashboardTable({heading, t("yen"), t("rate")}, table));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    content->setSizePolicy(policy);
    return new DashboardPanel(t(titleKey), QString(), content);
}

// ---- dialogs and print

QCoro::Task<void> FinanceMonthlyScreen::selectMonth()
{
    // The screen can be destroyed while the dialog is open, so the guard is tested after the wait
    // before any member is used.
    QPointer<FinanceMonthlyScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return;
    // An unreadable month falls back to today, so the combo boxes start on a valid entry.
    QDate start = fms::monthDate(m_month);
    if (!start.isValid())
        start = QDate::currentDate();
    // A month outside the picker's years opens on the nearest one.
    const int year = std::clamp(start.year(), fms::kFirstYear, fms::kLastYear);

    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-picker"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(14);
    column->addWidget(kKitText(t("select_month"), finance_type::kSelectMonthBoldPx, QFont::Bold,
                               KTheme::kText, QStringLiteral("finance-picker-title")));
    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    auto *years = new QComboBox(dialog);
    years->setObjectName(QStringLiteral("finance-picker-year"));
    years->setAccessibleName(S::t(QStringLiteral("finance_picker_year")));
    for (int y = fms::kFirstYear; y <= fms::kLastYear; ++y)
        years->addItem(QString::number(y), y);
    // The index is the distance from the first year: 2024 - 1970 = 54.
    years->setCurrentIndex(year - fms::kFirstYear);
    auto *months = new QComboBox(dialog);
    months->setObjectName(QStringLiteral("finance-picker-month"));
    months->setAccessibleName(S::t(QStringLiteral("finance_picker_month")));
    // Two digits are part of the result, not only of the look: 5 is listed as "05" and the Apply
    // handler reads that text.
    for (int m = 1; m <= 12; ++m)
        months->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), m);
    months->setCurrentIndex(start.month() - 1);
    choices->addWidget(years, 1);
    choices->addWidget(months, 1);
    column->addLayout(choices);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")), dialog);
    cancel->setObjectName(QStringLiteral("finance-picker-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    auto *apply = new QPushButton(t("apply"), dialog);
    apply->setObjectName(QStringLiteral("finance-picker-apply"));
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    // Joins the shown texts into "YYYY-MM", for example "2024-05", the form monthDate() reads and
    // the query carries. Cancel closes with no value, which ends selectMonth() without a load.
    connect(apply, &QPushButton::clicked, dialog, [dialog, years, months] {
        KOverlayHost::close(
            dialog, QVariant(years->currentText() + QStringLiteral("-") + months->currentText()));
    });
    KOverlayOptions options;
    options.maxWidth = fms::kPickerWidth;
    options.objectName = QStringLiteral("finance-picker-dialog");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, std::move(options));
    const std::optional<QVariant> picked = co_await std::move(showing);
    if (!guard || !picked)
        co_return;
    const QString month = picked->toString();
    // A timer tick may have started a load while the dialog was open. That load ends by setting
    // m_month itself, so the pick is parked for loadEnded().
    if (loadCycle().isLoading()) {
        m_pendingMonth = month;
        co_return;
    }
    m_month = month;
    QCoro::Task<void> loading = reloadAndWait();
    co_await std::move(loading);
}

QCoro::Task<void> FinanceMonthlyScreen::showNotes()
{
    QPointer<FinanceMonthlyScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host || !m_page)
        co_return;
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("finance-notes"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 16, 12, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(kKitText(t("notes"), finance_type::kShowNotesBoldPx, QFont::Bold,
                               KTheme::kText, QStringLiteral("finance-notes-title")),
                      1);
    QToolButton *close =
        dashboardBarButton(QStringLiteral("finance-notes-close"), QStringLiteral("close"),
                           S::t(QStringLiteral("common_close")));
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("finance-notes-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lines = new QWidget;
    lines->setAutoFillBackground(false);
    auto *list = new QVBoxLayout(lines);
    list->setContentsMargins(0, 0, 8, 0);
    list->setSpacing(8);
    // The label is made once; a load that starts or ends while the dialog is open does not change
    // it.
    list->addWidget(kKitText(t("status") + QStringLiteral(": ") + notesStatusWord(),
                             finance_type::kShowNotesDemiBoldPx, QFont::DemiBold, KTheme::kText,
                             QStringLiteral("finance-notes-status")));
    list->addWidget(kKitText(t("data_updated") + QStringLiteral(": ") + m_page->lastRecordUpdate,
                             finance_type::kShowNotesNormalPx, QFont::Normal, KTheme::kText,
                             QStringLiteral("finance-notes-updated")));
    for (const QString &note : m_page->notes())
        list->addWidget(kKitText(QStringLiteral("• ") + note, finance_type::kShowNotesNormalPx,
                                 QFont::Normal, KTheme::kText,
                                 QStringLiteral("finance-notes-note")));
    list->addStretch(1);
    scroll->setWidget(lines);
    column->addWidget(scroll, 1);
    const int windowHeight = window() ? window()->height() : 800;
    // At a window height of 1010 the dialog may grow to 828 and has at least 360. At 410 both
    // limits are 336, so the minimum never exceeds the maximum.
    dialog->setMaximumHeight(int(windowHeight * fms::kNotesHeight));
    dialog->setMinimumHeight(std::min(int(windowHeight * fms::kNotesHeight), 360));
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KOverlayOptions options;
    options.maxWidth = fms::kNotesWidth;
    options.objectName = QStringLiteral("finance-notes-dialog");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, std::move(options));
    co_await std::move(showing);
}

QCoro::Task<void> FinanceMonthlyScreen::print()
{
    // Printing needs a settled report: nothing happens without one, during a load or after a
    // failed one, in line with the button state set by updateState().
    if (!m_page || loadCycle().isLoading() || hasFailure())
        co_return;
    // Month and title both come from m_page, so the print is asked for the report on screen and
    // not for m_month.
    const DadiPairs query{{QStringLiteral("month"), m_page->month}};
    QCoro::Task<bool> printing =
        DadiPrint::dialog(this, QStringLiteral("finance_monthly"), query, m_page->title);
    co_await std::move(printing);
}

} // namespace area::finance
