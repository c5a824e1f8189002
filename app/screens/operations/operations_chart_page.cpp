/*
 * Shows the operations figures for a chosen period and kind of case, and prints them. The choices
 * live in members: a new period or kind goes through reload() into load(), which asks the server
 * again, while a new view or chart type goes straight to render(). A load clears the old figures
 * but keeps the old labels, and drops its answer when its ticket has gone stale. render() rebuilds
 * the body from the members and renews the document registered for printing, so code that changes
 * a choice has to end in reload() or render().
 */
#include "screens/operations/operations_chart_page.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"
#include "l10n/s.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_chart_painter.h"
#include "screens/operations/ops_palette.h"
#include "ui/charts/page_series_chart.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/dot.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace operations_chart_page {

// The layout belongs to the returned host, so callers add their widgets through host->layout().
QWidget *chartRow(int gap = 8)
{
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return host;
}

} // namespace operations_chart_page

using namespace operations_chart_page;

// The clock gives UTC; today() turns it into a Japan date. The closing render() finds neither
// labels nor an error, so the page opens on the loading pane with the print button hidden.
OperationsChartPage::OperationsChartPage(QString title, QString webUrl, QWidget *parent)
    : KScreen(parent), m_openingTitle(std::move(title)), m_webUrl(std::move(webUrl)),
      m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    setObjectName(QStringLiteral("OperationsChartPage"));
    // Every failure shows its own pane (below the panel once labels are known).
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    KScreenFrameOptions frame;
    frame.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("operations-chart"), frame);
    m_print = new QToolButton(m_frame.bar);
    m_print->setObjectName(QStringLiteral("operations-chart-print"));
    m_print->setAutoRaise(true);
    m_print->setIcon(KLucide::icon(QStringLiteral("printer"), KTheme::kText));
    // print() is a coroutine, so the click hands its task to kDetach() with a text that names the
    // work.
    connect(m_print, &QToolButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing the operations chart")); });
    m_frame.bar->addTrailing(m_print);
    render();
}

OperationsChartPage::~OperationsChartPage()
{
    // The document was registered under this page as its key; it has to go before the page does.
    KDeskPrint::unregisterDocument(this);
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// A key the server did not send gives an empty text, so a missing label shows as a blank and does
// not fail the page.
QString OperationsChartPage::label(std::string_view key) const
{
    return m_labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// The server's title wins once labels are known. As labels survive a failed load, the title does
// not fall back to the opening one after an error.
QString OperationsChartPage::title() const
{
    const QString server = label("aggregate_title");
    return server.isEmpty() ? m_openingTitle : server;
}

// The Japan date can be a day ahead of the UTC one: 16:00 UTC is already 01:00 of the next day in
// Japan.
QDate OperationsChartPage::today() const
{
    return opschart::japanDate(m_clock());
}

// ---- loading

QCoro::Task<void> OperationsChartPage::load(KLoadTicket ticket)
{
    // The old figures go before the request starts, so they are not shown or printed under choices
    // they do not belong to. The labels stay, which keeps the panel usable during the load.
    m_chart.reset();
    m_error = nullptr;
    render();
    // Only what narrows the figures is sent: a missing date and the kind "all" leave their keys
    // out. The quick range itself is not sent, as chooseRange() has already turned it into dates.
    // With a start of 2024-04-01, no end and kind "all", the query holds just "start".
    kjson::Object query;
    if (m_start)
        query["start"] = kjson::jstr(m_start->toString(QStringLiteral("yyyy-MM-dd")));
    if (m_end)
        query["end"] = kjson::jstr(m_end->toString(QStringLiteral("yyyy-MM-dd")));
    if (m_kind != u"all")
        query["kind"] = kjson::jstr(m_kind);
    QCoro::Task<kjson::Object> request = KApi::instance().get(
        area::operations::endpoints::kOperationsChartPage.url(), std::move(query));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // Tested before any member is touched: a newer load or the destructor has taken the next
    // ticket by then, and in the second case the page no longer exists.
    if (!ticket)
        co_return;
    if (!answer) {
        m_error = answer.failure();
        render();
        co_return;
    }
    // A malformed answer makes the parser throw; catching that here sends it down the same path as
    // a failed request, to the error pane.
    KOutcome<opschart::ChartPage> page =
        kAttemptNow([&answer] { return opschart::ChartPage::fromJson(answer.value()); });
    if (!page) {
        m_error = page.failure();
        render();
        co_return;
    }
    // The labels are copied out first, because take() then hands the whole page over.
    m_labels = page->labels;
    m_chart = page.take();
    render();
}

// ---- choices

void OperationsChartPage::chooseRange(const QString &range)
{
    // The range becomes fixed dates at the moment of the tap. A page left open past midnight in
    // Japan keeps those dates until a range is chosen again. m_range only remembers which chip to
    // show as selected.
    const auto [start, end] = opschart::quickRange(range, today());
    m_start = start;
    m_end = end;
    m_range = range;
    reload();
}

// The dates and the range stay as they are; the kind is part of the query, so the figures have to
// be loaded again.
void OperationsChartPage::chooseKind(const QString &kind)
{
    m_kind = kind;
    reload();
}

// The loaded chart already holds the points of the cards, so no request is needed. render() also
// registers the print document again, since the view decides what is printed. During a load the
// choice simply waits for the answer.
void OperationsChartPage::chooseView(const QString &view)
{
    m_view = view;
    render();
}

// Only buildCard() reads the type. The print model is not given it, so the printed figures do not
// follow this choice.
void OperationsChartPage::chooseType(const QString &type)
{
    m_type = type;
    render();
}

// Without a date that side of the period is open. A date set by hand no longer stands for the
// quick range, so m_range is emptied and the former range chip loses its selection.
void OperationsChartPage::setDate(std::optional<QDate> date, bool isStart)
{
    (isStart ? m_start : m_end) = date;
    m_range.clear();
    reload();
}

// Waits for the date picker and passes the picked day to setDate(). The page can be closed while
// the picker is open, hence the guarded pointer.
QCoro::Task<void> OperationsChartPage::pickDate(bool isStart)
{
    QPointer<OperationsChartPage> guard(this);
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Day;
    const std::optional<QDate> own = isStart ? m_start : m_end;
    const std::optional<QDate> other = isStart ? m_end : m_start;
    // The picker opens on this side's own date, else on the other side's, else on today in Japan.
    options.initial = own ? *own : other ? *other : today();
    // The limits keep the start from passing the end. With a start of 2024-05-10, the picker for
    // the end runs from 2024-05-10 to 2100-12-31; without a start it begins at 1900-01-01.
    options.minimum = isStart ? QDate(1900, 1, 1) : m_start.value_or(QDate(1900, 1, 1));
    options.maximum = isStart ? m_end.value_or(QDate(2100, 12, 31)) : QDate(2100, 12, 31);
    options.objectName = QStringLiteral("operations-chart-date");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // No picked date leaves the period alone and loads nothing.
    if (!guard || !picked)
        co_return;
    setDate(picked->date, isStart);
}

// ---- printing

QCoro::Task<void> OperationsChartPage::print()
{
    // One print at a time, and none without figures, which is also the state during a load.
    if (m_printing || !m_chart)
        co_return;
    QPointer<OperationsChartPage> guard(this);
    const QString shownTitle = title();
    // Title and figures are taken before the first wait. A reload clears m_chart while the dialog
    // is open, and the pages must still be those the user asked for.
    const kjson::Object model = opschart::printModel(*m_chart, shownTitle, m_view);
    m_printing = true;
    m_print->setEnabled(false);
    bool failed = false;
    try {
        // The dialog can ask for pages in another format, so the builder owns copies of its data
        // and lays them out for the format it is given.
        KDeskPrint::Layout layout = [model, shownTitle](const QPageLayout &format) {
            return KPagePdf::build(model, KDeskPrint::header(shownTitle), format);
        };
        QCoro::Task<bool> dialog = KDeskPrint::printDocument(
            this, QStringLiteral("operations-chart.pdf"), std::move(layout));
        // The result is not used: ending the dialog without a print is no failure, only an
        // exception is.
        [[maybe_unused]] const bool printed = co_await std::move(dialog);
    } catch (...) {
        failed = true;
    }
    // The failure is carried out of the catch block in a flag, so that this test comes first; the
    // snack bar and the button both need a living page.
    if (!guard)
        co_return;
    if (failed)
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
    m_printing = false;
    m_print->setEnabled(true);
}

// Runs with each render(), so the registered document follows the title, the view and the figures.
// Without figures it is withdrawn, or the old ones could still be printed during a load. Both
// builders own copies and do not reach back into the page.
void OperationsChartPage::registerPrint()
{
    if (!m_chart) {
        KDeskPrint::unregisterDocument(this);
        return;
    }
    const QString shownTitle = title();
    const kjson::Object model = opschart::printModel(*m_chart, shownTitle, m_view);
    KDeskPrint::registerDocument(
        this,
        [model, shownTitle] { return KPagePdf::build(model, KDeskPrint::header(shownTitle)); },
        [model, shownTitle](const QPageLayout &format) {
            return KPagePdf::build(model, KDeskPrint::header(shownTitle), format);
        });
}

// ---- building

void OperationsChartPage::render()
{
    m_frame.bar->setTitle(title());
    m_print->setVisible(m_chart.has_value());
    // A rebuild during a print must not enable the button again; print() does that when the dialog
    // is done.
    m_print->setEnabled(!m_printing);
    // A tooltip may be read as rich text, so a "<" in the server's label has to be escaped. The
    // accessible name is plain text and takes the label as it is.
    m_print->setToolTip(label("print").toHtmlEscaped());
    m_print->setAccessibleName(label("print"));
    registerPrint();
    // The full loading pane is for the time before the first labels. Later loads keep the panel
    // and show a bar in place of the figures.
    if (m_labels.empty() && !m_error) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    // The panel consists of labelled controls, so it waits for labels. If the very first load
    // fails, the error pane and the web button stand alone.
    if (!m_labels.empty())
        column->addWidget(buildPanel());
    if (m_error) {
        KErrorPane::Options options;
        options.failureText = true;
        auto *pane = new KErrorPane(
            m_error, [this] { reload(); }, options);
        pane->setObjectName(QStringLiteral("operations-chart-error"));
        column->addWidget(pane);
    } else if (!m_chart) {
        column->addWidget(KLoading::bar());
    } else {
        column->addWidget(buildFigures());
    }
    column->addWidget(new KOpenWebButton(m_webUrl));
    column->addStretch(1);
    m_frame.showContent(content);
}

// Makes a row of chips for one choice. Group and value give both the label key and the object
// name: group "kind" with value "all" reads the label "kind_all" and names the chip
// "operations-chart-kind-all".
QWidget *OperationsChartPage::buildChoices(const char *group, std::span<const char *const> values,
                                           const QString &selected,
                                           std::function<void(QString)> choose)
{
    QWidget *host = chartRow(6);
    host->setObjectName(QStringLiteral("operations-chart-") + QLatin1String(group));
    for (const char *value : values) {
        const QString key = QLatin1String(value);
        auto *chip = new KTabButton(
            KTab{key, label(std::string(group) + "_" + value), {}, std::nullopt}, selected == key);
        chip->setObjectName(QStringLiteral("operations-chart-") + QLatin1String(group) +
                            QLatin1Char('-') + key);
        // Captured by value, as the chip outlives this call and its loop variables.
        connect(chip, &KTabButton::clicked, this, [choose, key] { choose(key); });
        host->layout()->addWidget(chip);
    }
    return host;
}

// The start button is captioned with the label "period", the end button with "period_to", each
// followed by its date when one is set, as in "Period 2024-05-10".
QWidget *OperationsChartPage::buildDate(bool isStart)
{
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    const std::optional<QDate> date = isStart ? m_start : m_end;
    QString caption = label(isStart ? "period" : "period_to");
    if (date)
        caption += QLatin1Char(' ') + date->toString(QStringLiteral("yyyy-MM-dd"));
    const QString side = isStart ? QStringLiteral("start") : QStringLiteral("end");
    auto *button = new KOutlineButton(KLucide::icon(QStringLiteral("calendar-days"), KTheme::kText),
                                      caption, false);
    button->setObjectName(QStringLiteral("operations-chart-") + side);
    connect(button, &KOutlineButton::clicked, this, [this, isStart] {
        kDetach(pickDate(isStart), QStringLiteral("picking a date of the operations chart"));
    });
    line->addWidget(button);
    // The clear button exists only beside a set date and removes just that side; the other date
    // stays.
    if (date) {
        auto *clear = new QToolButton;
        clear->setObjectName(QStringLiteral("operations-chart-") + side + QStringLiteral("-clear"));
        clear->setAutoRaise(true);
        clear->setIcon(KLucide::icon(QStringLiteral("x"), KTheme::kText));
        clear->setToolTip(label("clear").toHtmlEscaped());
        clear->setAccessibleName(label("clear"));
        connect(clear, &QToolButton::clicked, this,
                [this, isStart] { setDate(std::nullopt, isStart); });
        line->addWidget(clear);
    }
    return host;
}

// Reads labels and choices but not m_chart, which lets render() show it during a load and above an
// error.
QWidget *OperationsChartPage::buildPanel()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QWidget *dates = chartRow();
    dates->layout()->addWidget(buildDate(true));
    dates->layout()->addWidget(buildDate(false));
    column->addWidget(dates);
    column->addWidget(buildChoices("range", opschart::kRanges, m_range,
                                   [this](const QString &v) { chooseRange(v); }));
    column->addWidget(buildChoices("kind", opschart::kKinds, m_kind,
                                   [this](const QString &v) { chooseKind(v); }));
    column->addWidget(buildChoices("view", opschart::kViews, m_view,
                                   [this](const QString &v) { chooseView(v); }));
    column->addWidget(buildChoices("type", opschart::kTypes, m_type,
                                   [this](const QString &v) { chooseType(v); }));
    KPanelParams params;
    params.child = inner;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("operations-chart-panel"));
    return panel;
}

// m_chart must hold a value; render() calls this only after testing that.
QWidget *OperationsChartPage::buildFigures()
{
    const opschart::ChartPage &chart = *m_chart;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("operations-chart-figures"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    KKitLabel *scope =
        kKitText(opschart::scope(chart, label("scope_demands")),
                 operations_type::kBuildFiguresScopeBoldPx, QFont::Bold, KTheme::kText);
    scope->setObjectName(QStringLiteral("operations-chart-scope"));
    column->addWidget(scope);
    KKitLabel *fresh =
        kKitText(opschart::freshness(chart), operations_type::kBuildFiguresFreshNormalPx,
                 QFont::Normal, ops::kChartText);
    fresh->setObjectName(QStringLiteral("operations-chart-freshness"));
    column->addWidget(fresh);
    QList<KStat> stats;
    // Totals and funnel become one run of chips, the totals first.
    for (const QList<opschart::Pair> &pairs : {opschart::totals(chart), opschart::funnel(chart)})
        for (const opschart::Pair &pair : pairs)
            stats.append(KStat{pair.label, pair.value, std::nullopt, {}, {}, false});
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("operations-chart-stats"));
    column->addWidget(chips);
    // The view decides which cards there are; all of them draw from the same loaded chart.
    for (const opschart::ChartCard &chartCard : opschart::cardsOf(m_view))
        column->addWidget(buildCard(chartCard));
    return host;
}

// A card takes one of three forms: a text when it has no points, a line chart, or a painted
// drawing with a list of its points that can be unfolded.
QWidget *OperationsChartPage::buildCard(const opschart::ChartCard &chartCard)
{
    const QString cardTitle = label(std::string("card_") + chartCard.label);
    const QList<opschart::Point> points = m_chart->pointsOf(chartCard);
    const QString unit = QString::fromUtf8(chartCard.unit);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (points.isEmpty()) {
        KKitLabel *none = kKitText(label("no_data"), operations_type::kBuildCardNoneNormalPx,
                                   QFont::Normal, ops::kChartText);
        none->setObjectName(QStringLiteral("operations-chart-no-data"));
        column->addWidget(none);
    } else if (const QString style = opschart::styleFor(chartCard, m_type); style == u"line") {
        // The three arrays run in parallel: entry i of each belongs to the same point, so they
        // must be filled together.
        kjson::Array labels;
        kjson::Array values;
        kjson::Array shown;
        for (const opschart::Point &point : points) {
            labels.push_back(kjson::jstr(point.label));
            values.push_back(point.value);
            shown.push_back(kjson::jstr(opschart::display(point.value, unit)));
        }
        kjson::Object series;
        series["label"] = kjson::jstr(cardTitle);
        series["tone"] = "blue";
        series["values"] = std::move(values);
        series["display"] = std::move(shown);
        kjson::Object block;
        block["labels"] = std::move(labels);
        block["series"] = kjson::Array{std::move(series)};
        auto *line = new KPageSeriesChart(std::move(block));
        line->setObjectName(QStringLiteral("operations-chart-line"));
        column->addWidget(line);
    } else {
        auto *drawing =
            new KOperationsChartPainter(points, style, ops::kChartText, ops::kChartGrid);
        // Horizontal bars get 24 of height for each point but at least 100: 3 points would need 72
        // and get 100, 10 points get 240. The other styles have a fixed 230.
        drawing->setFixedHeight(style == u"hbar" ? std::max(100, 24 * int(points.size())) : 230);
        drawing->setAccessibleDescription(cardTitle);
        column->addWidget(drawing);
        // The points, collapsed under their caption.
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("operations-chart-points"));
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        for (int i = 0; i < points.size(); ++i) {
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new KDot(kOpsChartColor(i), 10), 0, Qt::AlignVCenter);
            row->addWidget(kKitText(points[i].label, operations_type::kBuildCardNormalPx2,
                                    QFont::Normal, KTheme::kText),
                           1);
            row->addWidget(new KKitLabel(opschart::display(points[i].value, unit),
                                         operations_type::kBuildCardBoldPx2, QFont::Bold,
                                         KTheme::kText));
            rows->addLayout(row);
        }
        // The list starts hidden, and a rebuild makes a new one, so a change of view or type folds
        // opened lists again.
        list->hide();
        auto *caption = new KKitLabel(label("details"), operations_type::kBuildCardCaptionBoldPx,
                                      QFont::Bold, ops::kChartText);
        auto *toggle = new KTapArea(caption, QMargins(0, 4, 0, 4));
        toggle->setObjectName(QStringLiteral("operations-chart-details"));
        // The list is the connection's context, so the lambda cannot run once the list is gone.
        connect(toggle, &KTapArea::clicked, list, [list] { list->setVisible(!list->isVisible()); });
        column->addWidget(toggle);
        column->addWidget(list);
    }
    KPanelParams params;
    params.title = cardTitle;
    params.child = inner;
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(QStringLiteral("operations-chart-card-") + QLatin1String(chartCard.label));
    return panel;
}
