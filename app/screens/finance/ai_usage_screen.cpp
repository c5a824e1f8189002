/*
 * Loads the AI usage report and shows it as headline figures above five tabs, with a summary
 * dialog per person. Two load cycles work together: the screen's own fills m_page, and a second
 * one fetches the department report into m_departments when its tab needs it. A new page drops the
 * department report, which was built for the old page's range. render rebuilds the whole content,
 * renderSection the open tab and renderPeople the ranking's rows. Tab, query, sort and the set of
 * open rows live in members and so survive those rebuilds.
 */
#include "screens/finance/ai_usage_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "dadi/model/dadi_model.h"
#include "l10n/s.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/dashboard_failure.h"
#include "screens/finance/finance_style.h"
#include "screens/finance/finance_type.h"
#include "screens/finance/model/endpoints.h"
#include "ui/image/image.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ai_usage_screen {

constexpr int kContentMargin = 16;
constexpr int kContentGap = 14;
constexpr int kIconSize = 22;
// Serves as the face's width and height and, halved, as the photo's corner radius, so the photo is
// as round as the circle under it.
constexpr int kAvatar = 40;
constexpr int kRowGap = 8;
constexpr int kLabelGap = 8;
constexpr int kLabelPx = 10;
constexpr int kSummaryWidth = 700;
constexpr double kSummaryHeight = 0.85;
// Limits the bar list of the department tab; the expandable rows below the bars are not cut.
constexpr int kTopDepartments = 5;
const QString kSep = QStringLiteral(" · ");

const QColor kBlue = finance_style::kBrandBlue;
const QColor kRed = finance_style::kRed;
const QColor kGreen = finance_style::kGreen;
const QColor kAmber = finance_style::kAmber;
const QColor kPurple = finance_style::kPurple;

// The keys serve three ends: setTab accepts no others, render shows the tabs in this order, and
// "tab_" plus the key names the label. "overview" has no test of its own in renderSection, which
// falls back to it.
const char *const kTabs[] = {"overview", "people", "departments", "models", "sources"};

/// A figure written whole, grouped as the session language writes it.
QString num(double figure)
{
    return area::finance::wholeNumber(figure);
}

/// A share written with one decimal.
QString fixed1(double share)
{
    return area::finance::dashboardFixed(share, 1);
}

/// A list row: a title over a subtitle.
QWidget *listRow(const QString &title, const QString &subtitle, const QString &name)
{
    // `name` also names the two labels: "ai-usage-member" gives "ai-usage-member-title" and
    // "ai-usage-member-subtitle".
    return area::finance::dashboardColumn(
        {kKitText(title, finance_type::kListRowBoldPx, QFont::Bold, KTheme::kText,
                  name + QStringLiteral("-title")),
         kKitText(subtitle, finance_type::kListRowNormalPx, QFont::Normal, finance_style::kSlate,
                  name + QStringLiteral("-subtitle"))},
        2, name);
}

/// A round face: the initials (or the rank) on brand blue, a photo drawn over them when there
/// is one; a photo that fails leaves them showing.
class Avatar final : public QWidget {
public:
    // The widget paints the initials itself and the photo is a child lying over them, so no code
    // has to switch between the two.
    Avatar(QString initials, const QString &photo) : m_initials(std::move(initials))
    {
        setObjectName(QStringLiteral("ai-usage-avatar"));
        setAccessibleName(m_initials);
        setFixedSize(kAvatar, kAvatar);
        if (photo.isEmpty())
            return;
        KImage::Options options;
        options.url = photo;
        options.width = kAvatar;
        options.height = kAvatar;
        options.radius = kAvatar / 2.0;
        // instance() is asked for just when one exists; otherwise the photo is requested without
        // extra headers.
        if (DadiApi::hasInstance())
            options.headers = DadiApi::instance().imageHeaders(photo);
        options.fallback = new QWidget; // a failed photo leaves the initials showing
        auto *image = new KImage(options, this);
        image->setObjectName(QStringLiteral("ai-usage-photo"));
        // There is no layout here, so the child is placed by hand over the full face.
        image->setGeometry(0, 0, kAvatar, kAvatar);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // Half a pixel comes off each side so that the smoothed edge isn't cut at the widget's
        // border.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont font = p.font();
        font.setPixelSize(finance_type::kAvatarPx);
        font.setBold(true);
        p.setFont(font);
        p.setPen(finance_style::kOnHero);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

/// The chevron of an expandable row.
class Chevron final : public QWidget {
public:
    // The state is handed in and not toggled here: expandable takes it from m_open and calls
    // setOpen after a click.
    explicit Chevron(bool open) : m_open(open) { setFixedSize(20, 20); }
    void setOpen(bool open)
    {
        m_open = open;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(finance_style::kSlate, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // Three points around the centre make the arrow: open, the tip lies 2.5 px below the
        // centre and points down; closed, it lies 2.5 px to the right and points sideways.
        QPolygonF line;
        if (m_open)
            line << c + QPointF(-5, -2.5) << c + QPointF(0, 2.5) << c + QPointF(5, -2.5);
        else
            line << c + QPointF(-2.5, -5) << c + QPointF(2.5, 0) << c + QPointF(-2.5, 5);
        p.drawPolyline(line);
    }

private:
    bool m_open;
};

} // namespace ai_usage_screen

namespace area::finance {

namespace aus = ai_usage_screen;

// ---- daily bars

AiDailyBars::AiDailyBars(QList<AiDay> days, QString tokens, QString calls, QWidget *parent)
    : QWidget(parent), m_days(std::move(days)), m_tokens(std::move(tokens)),
      m_calls(std::move(calls))
{
    setObjectName(QStringLiteral("ai-usage-daily"));
    // The size follows from the number of days, which is set at construction, so it is fixed once
    // here; m_days must be filled by then.
    setFixedSize(sizeHint());
    // Has mouse moves reported with no button held, so that event() can offer them to the tip
    // helper.
    setMouseTracking(true);
}

// One entry per day in the order of m_days; paintEvent relies on that when it reads a name by the
// bar's index.
QStringList AiDailyBars::labels() const
{
    QStringList out;
    for (const AiDay &day : m_days)
        out.append(aiDayLabel(day.label));
    return out;
}

// An index outside the days gives "", so event() can pass on a pixel position without checking it.
// The text joins the day's label, the token figure with m_tokens and the call figure with m_calls.
QString AiDailyBars::tipOf(int index) const
{
    if (index < 0 || index >= m_days.size())
        return {};
    const AiDay &day = m_days.at(index);
    return day.label + aus::kSep + wholeNumber(day.tokens) + QLatin1Char(' ') + m_tokens +
           aus::kSep + wholeNumber(day.calls) + QLatin1Char(' ') + m_calls;
}

QSize AiDailyBars::sizeHint() const
{
    // No days would make the width 0, so it is held at 1 px at least. Otherwise it is one column
    // per day however narrow the window is; the scroll area in buildOverview deals with the
    // excess.
    return {std::max(1, int(m_days.size()) * kColumn), kHeight};
}

bool AiDailyBars::event(QEvent *event)
{
    // The columns are equally wide, so the pixel divided by kColumn is the day: an x from 2 *
    // kColumn to 3 * kColumn - 1 is the third day, the gaps beside its bar included. What the
    // helper doesn't take goes on to QWidget.
    if (dashboardChartTip(this, event, [this](QPoint at) { return tipOf(at.x() / kColumn); }))
        return true;
    return QWidget::event(event);
}

void AiDailyBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(aus::kLabelPx);
    p.setFont(font);
    const int labelHeight = QFontMetrics(font).height();
    // The labels own the lowest strip, and the bars stand on `floor`, kLabelGap above it.
    const int floor = height() - labelHeight - aus::kLabelGap;
    const QStringList names = labels();
    for (int i = 0; i < m_days.size(); ++i) {
        // The scaled value is held between 0 and the room above the labels, so a negative one
        // draws nothing and a large one stops at the top edge.
        const double high = std::clamp(m_days.at(i).bar * kUnit, 0.0, double(floor));
        // y grows downwards, so the top edge is `floor` minus the height. The bar sits in the
        // middle of its column, with (kColumn - kBar) / 2 on both sides.
        const QRectF bar(i * kColumn + (kColumn - kBar) / 2.0, floor - high, kBar, high);
        p.setPen(Qt::NoPen);
        p.setBrush(aus::kBlue);
        p.drawRoundedRect(bar, 3, 3);
        // The pen was switched off to draw the bar without an outline; text is drawn with the pen,
        // so it has to come back.
        p.setPen(finance_style::kSlate);
        p.drawText(QRect(i * kColumn, height() - labelHeight, kColumn, labelHeight),
                   Qt::AlignCenter, names.at(i));
    }
}

// ---- the screen

AiUsageScreen::AiUsageScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("AiUsageScreen"));
    // The screen shows failures itself: m_failures does it for the page, and an error pane inside
    // the tab for the departments. Both cycles are told so.
    loadCycle().setHostShowsFailure(true);
    // A cycle of its own lets the department report load, fail and be retried while the page
    // already shown stays as it is.
    m_departmentsCycle =
        new KLoadCycle(this, [this](KLoadTicket ticket) { return loadDepartments(ticket); });
    m_departmentsCycle->setHostShowsFailure(true);
    m_frame = kScreenFrame(this, QStringLiteral("ai-usage"));
    dashboardPullRefresh(this, m_frame.scroll, [this] { refresh(); });

    m_refresh = dashboardBarButton(QStringLiteral("ai-usage-refresh"), QStringLiteral("refresh"),
                                   S::t(QStringLiteral("common_retry")));
    m_frame.bar->addTrailing(m_refresh);
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });

    // Must exist before the updateState call at the end of the constructor, which uses it
    // unchecked.
    m_failures = std::make_unique<DashboardFailures>(&m_frame, QStringLiteral("ai-usage"),
                                                     [this] { refresh(); });
    connect(this, &KScreen::loadingChanged, this, [this] { updateState(); });
    // The state is drawn at the end of a load as well as on loadingChanged, so what the cycle has
    // recorded by then is shown.
    connect(&loadCycle(), &KLoadCycle::finished, this, [this] { updateState(); });
    // With another tab open nothing is drawn, as setTab rebuilds the section when the user comes
    // back. A failure is picked up here too, because buildDepartments asks the cycle for it.
    connect(m_departmentsCycle, &KLoadCycle::finished, this, [this] {
        if (m_tab == u"departments")
            renderSection();
    });
    updateState();
}

// Defined here, where DashboardFailures is a complete type; the unique_ptr needs that to delete
// it.
AiUsageScreen::~AiUsageScreen() = default;

QString AiUsageScreen::t(std::string_view key) const
{
    // The label texts arrive with the page, so a key gives "" before the first answer.
    return m_page ? m_page->t(key) : QString();
}

bool AiUsageScreen::hasFailure() const
{
    return loadCycle().failure() != nullptr;
}

void AiUsageScreen::refresh()
{
    // The bar button, the pull gesture and the retry of a failure end up here. While a load runs
    // they are ignored, so no second request is piled on the first.
    if (loadCycle().isLoading())
        return;
    reload();
}

void AiUsageScreen::startDepartments()
{
    // Called by setTab and by the error pane's retry; a department load already under way is left
    // to finish.
    if (m_departmentsCycle->isLoading())
        return;
    m_departmentsCycle->reload();
}

void AiUsageScreen::setTab(const QString &tab)
{
    const bool known = std::any_of(std::begin(aus::kTabs), std::end(aus::kTabs),
                                   [&tab](const char *name) { return tab == QLatin1String(name); });
    // An unknown key is dropped before anything changes, so this method stores no key outside
    // kTabs.
    if (!known)
        return;
    // Stored before the load starts, because loadDepartments and the finished handler compare
    // m_tab to decide whether to redraw.
    m_tab = tab;
    if (m_tabs)
        m_tabs->setSelected(tab);
    // A kept report is shown without a new request. After a failed first load m_departments is
    // still empty, so coming back to the tab tries again.
    if (m_tab == u"departments" && !m_departments)
        startDepartments();
    // Does nothing before the first page; render later builds the section for the tab stored
    // above.
    renderSection();
}

void AiUsageScreen::setQuery(const QString &query)
{
    // Just the list below the search field is rebuilt. Going through renderSection would replace
    // the field itself and take the focus away in the middle of typing.
    m_query = query;
    renderPeople();
}

void AiUsageScreen::setSort(AiPeopleSort sort)
{
    // Unlike the query, a new order rebuilds the whole section, sort strip included. On another
    // tab the value waits until the people tab is opened.
    m_sort = sort;
    if (m_tab == u"people")
        renderSection();
}

// Fetches the page and, when the department tab is open, its report as well. An exception from the
// page request leaves the method at the co_await, before m_page is touched, so the previous page
// stays.
QCoro::Task<void> AiUsageScreen::load(KLoadTicket ticket)
{
    // A load clears the failure when it starts; only its own end records one.
    loadCycle().clearFailure();
    // Drawn again right away, so that an old failure message goes when the new attempt begins.
    updateState();
    kjson::Object query;
    query["report"] = "ai";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::finance::endpoints::kDadiDashboards.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    // A ticket that no longer holds means the answer isn't wanted any more; it is dropped before
    // it can replace m_page.
    if (!ticket)
        co_return;
    m_page = AiUsagePage::fromJson(answer);
    // The kept department report was built with the old page's range and must not appear beside
    // the new page.
    m_departments.reset();
    render();
    // Awaited, so the page load lasts until the open tab has its report too. A department load
    // already running isn't doubled: it reads the range after its own answer has come and so gets
    // that of the new page.
    if (m_tab == u"departments" && !m_departmentsCycle->isLoading()) {
        QCoro::Task<void> departments = m_departmentsCycle->reloadAndWait();
        co_await std::move(departments);
    }
}

QCoro::Task<void> AiUsageScreen::loadDepartments(KLoadTicket ticket)
{
    m_departmentsCycle->clearFailure();
    // With the failure cleared, this swaps the error pane for the loading sign, or keeps showing a
    // report that is still held.
    if (m_tab == u"departments")
        renderSection();
    kjson::Object query;
    query["report"] = "ai_departments";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::finance::endpoints::kDadiDashboards.url(), std::move(query));
    const kjson::Object answer = co_await std::move(request);
    // Checked before the report is built, so an outdated answer can't overwrite m_departments.
    if (!ticket)
        co_return;
    // Built once per answer: the tab shows the kept report on every rebuild.
    const AiPeriod range = m_page ? m_page->range : AiPeriod();
    // The range is read after the wait and not before it. The tab can be opened before the first
    // page has come, and an empty AiPeriod is used then.
    m_departments = AiDepartmentsView::fromAnswer(answer, range);
    if (m_tab == u"departments")
        renderSection();
}

// Shows loading and failure in one of two ways: without a page they take the place of the content,
// with a page the failure goes into the strip above the figures and the data stays readable.
void AiUsageScreen::updateState()
{
    const bool loading = loadCycle().isLoading();
    m_refresh->setEnabled(!loading);
    if (!m_page) {
        m_frame.bar->setTitle(S::t(QStringLiteral("common_loading")));
        m_failures->showWithoutContent(loadCycle().failure(), loading);
        return;
    }
    // m_errorHolder belongs to the content render built last; render sets it before it calls this
    // method.
    m_failures->showWithContent(m_errorHolder, loadCycle().failure());
}

// Rebuilds the content and the bar's title from m_page. The order matters: the holders are made
// first, showContent puts the new widget in place, then renderSection fills the open tab and
// updateState the error strip.
void AiUsageScreen::render()
{
    if (!m_page)
        return;
    const AiUsagePage &page = *m_page;
    m_frame.bar->setTitle(page.title);
    // Comes before m_errorHolder is replaced; the closing updateState then hands over the new
    // holder.
    m_failures->contentRebuilt();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ai-usage-content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(aus::kContentMargin, aus::kContentMargin, aus::kContentMargin,
                               aus::kContentMargin);
    layout->setSpacing(aus::kContentGap);
    layout->addWidget(new DashboardHero(
        page.title,
        page.subtitle + QLatin1Char('\n') + t("current_month") + QStringLiteral(": ") + page.month,
        KIcons::named(QStringLiteral("psychology"), finance_style::kOnHero)));

    auto *errors = new QWidget(content);
    errors->setObjectName(QStringLiteral("ai-usage-errors"));
    m_errorHolder = new QVBoxLayout(errors);
    m_errorHolder->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(errors);

    layout->addWidget(buildKpis());

    QList<KTab> tabs;
    // The tab "people", for example, takes its text from the label "tab_people".
    for (const char *name : aus::kTabs)
        tabs.append({QString::fromLatin1(name), t(std::string("tab_") + name), {}, {}});
    // Starts on m_tab, so a reload doesn't throw the user back to the first tab.
    m_tabs = new KTabStrip(tabs, m_tab);
    m_tabs->setObjectName(QStringLiteral("ai-usage-tabs"));
    connect(m_tabs, &KTabStrip::changed, this, [this](const QString &key) { setTab(key); });
    layout->addWidget(m_tabs);

    auto *section = new QWidget(content);
    section->setObjectName(QStringLiteral("ai-usage-section"));
    m_sectionHolder = new QVBoxLayout(section);
    m_sectionHolder->setContentsMargins(0, 0, 0, 0);
    // The old section belongs to the content being replaced. Without this line renderSection would
    // hide and delete a widget that goes with that content anyway.
    m_section = nullptr;
    layout->addWidget(section);
    layout->addWidget(kKitText(t("audit_note"), finance_type::kAiUsageScreenNormalPx, QFont::Normal,
                               finance_style::kSlate, QStringLiteral("ai-usage-audit")));
    layout->addStretch(1);
    m_frame.showContent(content);
    renderSection();
    updateState();
}

void AiUsageScreen::renderSection()
{
    if (!m_page || !m_sectionHolder)
        return;
    // deleteLater and not delete: the call can come from inside the section, as when the sort
    // strip's signal runs setSort, and the sender must outlive its own signal. Hiding it at once
    // keeps the old and the new section from showing together until then.
    if (m_section) {
        m_section->hide();
        m_section->deleteLater();
    }
    // Both point into the section just given up. buildPeople sets the holder again; on the other
    // tabs the null makes renderPeople return at once.
    m_peopleHolder = nullptr;
    m_peopleList = nullptr;
    QWidget *section = nullptr;
    if (m_tab == u"people")
        section = buildPeople();
    else if (m_tab == u"departments")
        section = buildDepartments();
    else if (m_tab == u"models")
        section = buildBreakdown(true);
    else if (m_tab == u"sources")
        section = buildBreakdown(false);
    else
        section = buildOverview();
    m_section = section;
    m_sectionHolder->addWidget(section);
    // Comes last because the rows need the holder that buildPeople has just made.
    if (m_tab == u"people")
        renderPeople();
}

QWidget *AiUsageScreen::buildKpis() const
{
    const AiUsagePage &page = *m_page;
    const QString perCall = QLatin1Char(' ') + t("per_call");
    // The entries give colour, side note, label and main figure in that order. The main figure is
    // a total, the note an average per call or the identified part. The average time goes from
    // milliseconds to whole seconds, so 4000 reads "4s ".
    const QList<DashboardMetric> tiles = {
        {aus::kRed, yenOf(page.averages.cost) + perCall, t("cost"), yenOf(page.totals.costJpy)},
        {aus::kBlue,
         dashboardFixed(page.averages.identifiedPercent, 0) + QStringLiteral("% ") + t("traceable"),
         t("calls"), wholeNumber(page.totals.calls)},
        {aus::kGreen, wholeNumber(page.totals.resolvedCalls) + QLatin1Char(' ') + t("identified"),
         t("users"), wholeNumber(page.totals.users)},
        {aus::kPurple, wholeNumber(page.averages.tokens) + perCall, t("tokens"),
         wholeNumber(page.totals.tokensTotal)},
        {aus::kAmber,
         dashboardFixed(page.averages.durationMs / 1000.0, 0) + QStringLiteral("s ") +
             t("per_call"),
         t("time"), durationMs(page.totals.durationMs)},
    };
    auto *metrics = new DashboardMetrics(tiles);
    metrics->setObjectName(QStringLiteral("ai-usage-kpis"));
    return metrics;
}

// Wraps `body` in a row that opens and closes by a tap on its head. The open rows are kept in
// m_open under `key`, so a row comes back in the same state after a rebuild. Keys must differ
// between rows, or two of them would share one state.
QWidget *AiUsageScreen::expandable(const QString &key, const QString &title,
                                   const QString &subtitle, QWidget *body)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ai-usage-expandable"));
    row->setProperty("rowKey", key);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *head = new KTapArea(QMargins(4, 6, 4, 6), row);
    head->setObjectName(QStringLiteral("ai-usage-expand-head"));
    head->setAccessibleName(title);
    auto *headContent = new QWidget(head);
    auto *line = new QHBoxLayout(headContent);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(aus::listRow(title, subtitle, QStringLiteral("ai-usage-expand")), 1);
    const bool open = m_open.contains(key);
    auto *chevron = new aus::Chevron(open);
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    head->setContent(headContent);
    layout->addWidget(head);
    // Replaces a name the caller may have given the body.
    body->setObjectName(QStringLiteral("ai-usage-expand-body"));
    body->setVisible(open);
    layout->addWidget(body);
    // `row` is the context object, so the connection ends with it, and with it the use of the body
    // and the chevron inside. The state is looked up in m_open at the time of the click, as `open`
    // is merely the state at the start.
    connect(head, &KTapArea::clicked, row, [this, key, body, chevron] {
        const bool nowOpen = !m_open.contains(key);
        if (nowOpen)
            m_open.insert(key);
        else
            m_open.remove(key);
        body->setVisible(nowOpen);
        chevron->setOpen(nowOpen);
    });
    return row;
}

QWidget *AiUsageScreen::buildOverview()
{
    const AiUsagePage &page = *m_page;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ai-usage-daily-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Leaves the chart at its own width, a column per day, and scrolls sideways when that is wider
    // than the panel.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    scroll->setWidget(new AiDailyBars(page.daily, t("tokens"), t("calls")));
    // The band shows the panel's own ground.
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches auto fill on for the widget it takes, so this has to come
    // after it.
    scroll->widget()->setAutoFillBackground(false);
    // A horizontal scroll bar takes its strip out of this height; the 14 px beyond the chart are
    // there to give.
    scroll->setFixedHeight(AiDailyBars::kHeight + 14);
    auto *daily = new DashboardPanel(t("daily_title"), t("daily_hint"), scroll);

    QList<QWidget *> lines;
    // first() needs a list that isn't empty, so a leader line is left out when its list has no
    // entries. The first entry counts as the leader: nothing is sorted here, the page's order is
    // taken as it comes.
    if (!page.people.isEmpty()) {
        const AiPerson &top = page.people.first();
        lines.append(aus::listRow(t("top_user"),
                                  top.name + aus::kSep + aus::fixed1(top.share) + QLatin1Char('%'),
                                  QStringLiteral("ai-usage-top-user")));
    }
    if (!page.subdepartments.isEmpty())
        lines.append(aus::listRow(t("top_subdepartment"), page.subdepartments.first().name,
                                  QStringLiteral("ai-usage-top-subdepartment")));
    if (!page.models.isEmpty())
        lines.append(aus::listRow(t("top_model"), page.models.first().name,
                                  QStringLiteral("ai-usage-top-model")));
    if (!page.sources.isEmpty())
        lines.append(aus::listRow(t("top_source"), page.sources.first().name,
                                  QStringLiteral("ai-usage-top-source")));
    // Added without a condition, so the summary panel has at least this line.
    lines.append(aus::listRow(t("top3_concentration"),
                              dashboardFixed(page.topThreeShare, 1) + QLatin1Char('%'),
                              QStringLiteral("ai-usage-top-three")));
    auto *summary =
        new DashboardPanel(t("executive_summary"), QString(), dashboardColumn(lines, aus::kRowGap));

    QList<DashboardBar> parts;
    // The value goes in twice, as written text and as the number behind the bar.
    for (const AiTokenPart &part : page.tokenParts)
        parts.append({aus::num(part.value), part.label, part.value});
    auto *mixBars = new DashboardBarList(parts);
    mixBars->setObjectName(QStringLiteral("ai-usage-token-mix"));
    auto *mix = new DashboardPanel(t("token_mix"), QString(), mixBars);

    QList<QWidget *> subRows;
    for (int i = 0; i < page.subdepartments.size(); ++i) {
        const AiTeam &sub = page.subdepartments.at(i);
        QList<QWidget *> members;
        for (const AiPerson &member : sub.members) {
            auto *tap =
                new KTapArea(aus::listRow(member.name,
                                          aus::num(member.tokens) + QLatin1Char(' ') + t("tokens") +
                                              aus::kSep + aus::fixed1(member.unitShare) +
                                              QStringLiteral("% ") + t("unit_share"),
                                          QStringLiteral("ai-usage-member")),
                             QMargins(16, 4, 4, 4));
            tap->setObjectName(QStringLiteral("ai-usage-member-row"));
            tap->setAccessibleName(member.name);
            // `member` is copied into the handler, because a reload replaces m_page and with it
            // the list the loop reference points into. showSummary is a coroutine, which a click
            // handler can't await, so it is detached.
            connect(tap, &KTapArea::clicked, this, [this, member] {
                kDetach(showSummary(member), QStringLiteral("ai usage summary"));
            });
            members.append(tap);
        }
        // The key uses the position, so two teams of the same name still open separately.
        subRows.append(expandable(QStringLiteral("sub:%1").arg(i), sub.name,
                                  aus::num(sub.tokens) + QLatin1Char(' ') + t("tokens") +
                                      aus::kSep + aiYen(sub.cost) + aus::kSep +
                                      aus::fixed1(sub.share) + QLatin1Char('%'),
                                  dashboardColumn(members, 2)));
    }
    auto *subs = new DashboardPanel(t("subdepartments"), t("dx_consumption_hint"),
                                    dashboardColumn(subRows, 4, QStringLiteral("ai-usage-subs")));

    auto *first = new DashboardColumns({daily, summary});
    auto *second = new DashboardColumns({mix, subs});
    auto *body = dashboardColumn(
        {new DashboardHero(t("dx_department"), t("dx_consumption_hint"),
                           KIcons::named(QStringLiteral("lan"), finance_style::kOnHero)),
         first, second},
        16);
    auto *panel = new DashboardPanel(t("overview_title"), t("overview_hint"), body);
    panel->setObjectName(QStringLiteral("ai-usage-overview"));
    return panel;
}

QWidget *AiUsageScreen::buildPeople()
{
    // Builds the frame of the ranking: search field, sort strip and an empty holder. The rows come
    // from renderPeople, which renderSection calls next, so typing can refresh them without
    // touching the rest.
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *search = new KSearchField(t("search"));
    search->setObjectName(QStringLiteral("ai-usage-search"));
    // Set before the signal is connected, so putting the kept query back doesn't count as typing.
    search->setText(m_query);
    connect(search, &KSearchField::changed, this, [this](const QString &text) { setQuery(text); });
    layout->addWidget(search);
    const std::pair<AiPeopleSort, const char *> sorts[] = {
        {AiPeopleSort::Tokens, "by_tokens"},
        {AiPeopleSort::Cost, "by_value"},
        {AiPeopleSort::Calls, "by_calls"},
    };
    QList<KTab> chips;
    // aiSortKey gives the chip its key, and the handler below compares against the same function,
    // so a key finds its sort again.
    for (const auto &[sort, label] : sorts)
        chips.append({QString::fromLatin1(aiSortKey(sort)), t(label), {}, {}});
    auto *sortStrip = new KTabStrip(chips, QString::fromLatin1(aiSortKey(m_sort)));
    sortStrip->setObjectName(QStringLiteral("ai-usage-sort"));
    connect(sortStrip, &KTabStrip::changed, this, [this](const QString &key) {
        // A key that matches none of the three sorts changes nothing.
        for (AiPeopleSort sort : {AiPeopleSort::Tokens, AiPeopleSort::Cost, AiPeopleSort::Calls}) {
            if (key == QLatin1String(aiSortKey(sort)))
                setSort(sort);
        }
    });
    layout->addWidget(sortStrip);
    auto *list = new QWidget(body);
    m_peopleHolder = new QVBoxLayout(list);
    m_peopleHolder->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    auto *panel = new DashboardPanel(t("ranking"), t("ranking_hint"), body);
    panel->setObjectName(QStringLiteral("ai-usage-people"));
    return panel;
}

void AiUsageScreen::renderPeople()
{
    // Without the people tab on screen there is no holder; a query set meanwhile is kept in
    // m_query and used when the tab is built.
    if (!m_page || !m_peopleHolder)
        return;
    // Hidden at once, since deleteLater leaves the old list alive until the event loop runs again
    // and it would show above the new one.
    if (m_peopleList) {
        m_peopleList->hide();
        m_peopleList->deleteLater();
    }
    // The page does the searching and ordering; the rows are drawn in the order it returns.
    const QList<AiPerson> rows = m_page->peopleRows(m_query, m_sort);
    QList<QWidget *> items;
    if (rows.isEmpty())
        items.append(kKitText(t("no_results"), finance_type::kRenderPeopleNormalPx, QFont::Normal,
                              finance_style::kSlate, QStringLiteral("ai-usage-no-results")));
    for (int i = 0; i < rows.size(); ++i) {
        const AiPerson &person = rows.at(i);
        QString initials = person.initials;
        // Without initials the face shows the row's place: the first row gets "1". The place
        // counts in the filtered and sorted list, so a new query or order can change it.
        if (initials.isEmpty())
            initials = QString::number(i + 1);
        auto *tap = new KTapArea(QMargins(4, 6, 4, 6), nullptr);
        tap->setObjectName(QStringLiteral("ai-usage-person"));
        tap->setAccessibleName(person.name);
        auto *rowContent = new QWidget(tap);
        auto *line = new QHBoxLayout(rowContent);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new aus::Avatar(initials, person.photoUrl), 0, Qt::AlignVCenter);
        // The department has a line of its own above tokens, calls and time. The stretch leaves
        // cost and share at the right edge.
        line->addWidget(aus::listRow(person.name,
                                     person.department + QLatin1Char('\n') +
                                         aus::num(person.tokens) + QLatin1Char(' ') + t("tokens") +
                                         aus::kSep + aus::num(person.calls) + QLatin1Char(' ') +
                                         t("calls") + aus::kSep + durationMs(person.durationMs),
                                     QStringLiteral("ai-usage-person-text")),
                        1);
        KKitLabel *cost = kKitText(aiYen(person.cost), finance_type::kRenderPeopleCostBoldPx,
                                   QFont::Bold, aus::kRed, QStringLiteral("ai-usage-person-cost"));
        cost->setAlignment(Qt::AlignCenter);
        KKitLabel *share = kKitText(aus::fixed1(person.share) + QLatin1Char('%'),
                                    finance_type::kRenderPeopleShareNormalPx, QFont::Normal,
                                    finance_style::kSlate);
        share->setAlignment(Qt::AlignCenter);
        // Cost and share stay on one line, so a narrow window squeezes the text beside them and
        // doesn't break the figures.
        cost->setWordWrap(false);
        share->setWordWrap(false);
        line->addWidget(dashboardColumn({cost, share}, 2), 0, Qt::AlignVCenter);
        tap->setContent(rowContent);
        // Copied for the handler, as `rows` is local to this method and gone by the time of a
        // click.
        connect(tap, &KTapArea::clicked, this, [this, person] {
            kDetach(showSummary(person), QStringLiteral("ai usage summary"));
        });
        items.append(tap);
    }
    m_peopleList = dashboardColumn(items, 2, QStringLiteral("ai-usage-people-list"));
    m_peopleHolder->addWidget(m_peopleList);
}

QWidget *AiUsageScreen::buildDepartments()
{
    // The order of the checks counts: a failed first load leaves m_departments empty, so asking
    // for the report first would show endless loading in place of the error. A recorded failure
    // wins even over a report still held.
    if (const std::exception_ptr failure = m_departmentsCycle->failure()) {
        // The retry clears the failure in loadDepartments, which redraws the tab with the loading
        // sign.
        auto *pane = new KErrorPane(failure, [this] { startDepartments(); });
        pane->setObjectName(QStringLiteral("ai-usage-departments-error"));
        return pane;
    }
    if (!m_departments) {
        auto *loading = new KLoading;
        loading->setObjectName(QStringLiteral("ai-usage-departments-loading"));
        return loading;
    }
    const AiDepartmentsView &report = *m_departments;
    const QList<AiDepartment> &departments = report.departments;
    const QString reports = t("reports");

    QList<QWidget *> parts;
    // first() may not be called without departments, so the leading tile falls back to a dash. The
    // cost shows a dash as well unless the report is priced, which keeps a missing price apart
    // from a cost of 0.
    auto *tiles = new DashboardMetrics({
        {aus::kBlue,
         departments.isEmpty() ? QString()
                               : aus::num(departments.first().total) + QLatin1Char(' ') + reports,
         t("most_impacted"),
         departments.isEmpty() ? QStringLiteral("—") : departments.first().name},
        {aus::kRed, QString(), t("current_backlog"), aus::num(report.open)},
        {aus::kBlue, report.hourRateSource, t("forecast_cost"),
         report.priced ? aiYen(report.forecastCost) : QStringLiteral("—")},
        {aus::kGreen, QString(), t("classified_origin"),
         aus::num(report.coverage) + QLatin1Char('%')},
    });
    tiles->setObjectName(QStringLiteral("ai-usage-departments-tiles"));
    parts.append(tiles);
    QList<DashboardBar> bars;
    // Seven departments give 5 bars, three give 3. The type is spelled out because std::min wants
    // both arguments of one type, and an int constant meets a qsizetype here.
    for (int i = 0; i < std::min<qsizetype>(aus::kTopDepartments, departments.size()); ++i) {
        const AiDepartment &department = departments.at(i);
        bars.append({aus::num(department.total), department.name, department.total});
    }
    auto *barList = new DashboardBarList(bars);
    barList->setObjectName(QStringLiteral("ai-usage-departments-bars"));
    parts.append(barList);
    // The tiles and the bar list are added for an empty report too; this line says why they are
    // bare.
    if (departments.isEmpty())
        parts.append(kKitText(t("no_data"), finance_type::kBuildDepartmentsNormalPx, QFont::Normal,
                              finance_style::kSlate, QStringLiteral("ai-usage-departments-none")));
    for (int i = 0; i < departments.size(); ++i) {
        const AiDepartment &department = departments.at(i);
        // The minutes become milliseconds for durationMs: 90 * 60000.0 = 5400000. The factor is a
        // double, so the product isn't computed in integers.
        const QString subtitle =
            aus::num(department.total) + QLatin1Char(' ') + reports + aus::kSep +
            aus::num(department.open) + QLatin1Char(' ') + t("open_reports") + aus::kSep +
            aus::num(department.resolved) + QLatin1Char(' ') + t("corrected") + QLatin1Char('\n') +
            aus::num(department.pageCount) + QLatin1Char(' ') + t("pages") + aus::kSep +
            aus::num(department.rate) + QLatin1Char('%') + aus::kSep +
            durationMs(department.minutes * 60000.0) + aus::kSep + aiYen(department.forecastCost);
        // The systems come first as plain rows, then one table with the pages; together they form
        // the part that opens under the department.
        QList<QWidget *> inner;
        for (const AiDepartmentSystem &system : department.systems)
            inner.append(aus::listRow(system.name,
                                      aus::num(system.total) + QLatin1Char(' ') + reports +
                                          aus::kSep + aus::num(system.totalAll) + QLatin1Char(' ') +
                                          t("all_history") + aus::kSep + aus::num(system.open) +
                                          QLatin1Char(' ') + t("open_reports"),
                                      QStringLiteral("ai-usage-system")));
        QList<QStringList> rows;
        // The cells must follow the header order given to the table below: page with its URL on a
        // second line, reports, open reports, correction rate, declared time.
        for (const AiDepartmentPage &page : department.pages)
            rows.append({page.label + QLatin1Char('\n') + page.url, aus::num(page.total),
                         aus::num(page.open), aus::num(page.rate) + QLatin1Char('%'),
                         durationMs(page.minutes * 60000.0)});
        auto *table = new DashboardTable(
            {t("pages"), reports, t("open_reports"), t("correction_rate"), t("declared_time")},
            rows);
        table->setObjectName(QStringLiteral("ai-usage-pages-table"));
        inner.append(table);
        // The key is made of id and name and not of the position, so an open department stays open
        // when a new report orders them differently.
        QWidget *row =
            expandable(QStringLiteral("dept:") + department.id + QLatin1Char(':') + department.name,
                       department.name, subtitle, dashboardColumn(inner, 6));
        // The rows share one object name; the property tells which department a row stands for.
        row->setProperty("department", department.name);
        parts.append(row);
    }
    parts.append(kKitText(t("estimate_note"), finance_type::kBuildDepartmentsNormalPx2,
                          QFont::Normal, finance_style::kSlate,
                          QStringLiteral("ai-usage-estimate-note")));
    auto *panel = new DashboardPanel(t("departments_title"), t("departments_hint"),
                                     dashboardColumn(parts, 10));
    panel->setObjectName(QStringLiteral("ai-usage-departments"));
    return panel;
}

QWidget *AiUsageScreen::buildBreakdown(bool models)
{
    // Models and sources share the entry type and the layout. `models` picks the list, the texts
    // and the names, and adds the provider and the routes, which the sources tab leaves out.
    const QList<AiUsageEntry> &entries = models ? m_page->models : m_page->sources;
    QList<QWidget *> rows;
    if (entries.isEmpty())
        rows.append(kKitText(t("no_data"), finance_type::kBuildBreakdownNormalPx, QFont::Normal,
                             finance_style::kSlate, QStringLiteral("ai-usage-breakdown-none")));
    for (int i = 0; i < entries.size(); ++i) {
        const AiUsageEntry &entry = entries.at(i);
        auto *tiles = new DashboardMetrics({
            {aus::kBlue, QString(), t("calls"), aus::num(entry.calls)},
            {aus::kBlue, QString(), t("time"), durationMs(entry.durationMs)},
            {aus::kBlue, models ? entry.provider : QString(), t("cache"),
             aus::num(entry.cacheRead)},
        });
        QList<QWidget *> inner{tiles};
        if (models) {
            inner.append(kKitText(
                t("routes") + QStringLiteral(": ") + entry.routes.join(aus::kSep) + aus::kSep +
                    (entry.identified ? t("identified_badge") : t("legacy_badge")),
                finance_type::kBuildBreakdownNormalPx2, QFont::Normal, finance_style::kSlate,
                QStringLiteral("ai-usage-routes")));
        }
        // The prefix keeps the first model and the first source apart in m_open, a set the
        // overview and the department tab use as well.
        rows.append(expandable(
            (models ? QStringLiteral("model:%1") : QStringLiteral("source:%1")).arg(i), entry.title,
            aus::num(entry.tokens) + QLatin1Char(' ') + t("tokens") + aus::kSep +
                aiYen(entry.cost) + aus::kSep + aus::fixed1(entry.share) + QLatin1Char('%'),
            dashboardColumn(inner, 6)));
    }
    auto *panel =
        new DashboardPanel(models ? t("models_title") : t("sources_title"),
                           models ? t("models_hint") : t("sources_hint"), dashboardColumn(rows, 4));
    panel->setObjectName(models ? QStringLiteral("ai-usage-models")
                                : QStringLiteral("ai-usage-sources"));
    return panel;
}

// `person` is taken by value and so lives in the coroutine's own frame. With a reference it would
// depend on the click handler's copy, which goes when a rebuild deletes the row while the dialog
// is open.
QCoro::Task<void> AiUsageScreen::showSummary(AiPerson person)
{
    QPointer<AiUsageScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    // Checked before the dialog is built, as that widget starts without a parent.
    if (!host || !m_page)
        co_return;
    // When the page has no summary for this person, the dialog opens on a default AiSummary and
    // isn't refused.
    const AiSummary summary = m_page->summaryOf(person).value_or(AiSummary());
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("ai-usage-summary"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 12, 16);
    layout->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(
        dashboardColumn(
            {kKitText(summary.name, finance_type::kShowSummaryExtraBoldPx, QFont::ExtraBold,
                      KTheme::kText, QStringLiteral("ai-summary-name")),
             kKitText(summary.department + aus::kSep + m_page->month,
                      finance_type::kShowSummaryNormalPx, QFont::Normal, finance_style::kSlate,
                      QStringLiteral("ai-summary-department"))},
            4),
        1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("ai-summary-close"));
    close->setAutoRaise(true);
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kText));
    close->setIconSize(QSize(aus::kIconSize, aus::kIconSize));
    // Qt may read a tooltip as rich text, so the label is escaped here; the accessible name is
    // plain text and stays as it is.
    close->setToolTip(t("close").toHtmlEscaped());
    close->setAccessibleName(t("close"));
    // `dialog` is the context object, so the connection goes with it. std::nullopt closes it
    // without a result.
    connect(close, &QToolButton::clicked, dialog,
            [dialog] { KOverlayHost::close(dialog, std::nullopt); });
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *tiles = new DashboardMetrics({
        {aus::kBlue, QString(), t("calls"), aus::num(summary.calls)},
        {aus::kBlue, QString(), t("tokens"), aus::num(summary.tokens)},
        {aus::kBlue, QString(), t("cache"), aus::num(summary.cache)},
        {aus::kBlue, QString(), t("time"), durationMs(summary.duration)},
        {aus::kRed, aus::fixed1(summary.share) + QLatin1Char('%'), t("cost"), aiYen(summary.cost)},
    });
    tiles->setObjectName(QStringLiteral("ai-summary-tiles"));
    QList<QWidget *> modelRows;
    for (const AiSummaryModel &modelRow : summary.models) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("ai-summary-model"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(aus::listRow(modelRow.name,
                                     aus::num(modelRow.calls) + QLatin1Char(' ') + t("calls") +
                                         aus::kSep + aus::num(modelRow.tokens) + QLatin1Char(' ') +
                                         t("tokens"),
                                     QStringLiteral("ai-summary-model-text")),
                        1);
        // The cost text depends on the whole summary besides this model's row, so the page works
        // it out from both.
        KKitLabel *cost =
            kKitText(m_page->modelCost(summary, modelRow), finance_type::kShowSummaryCostBoldPx,
                     QFont::Bold, KTheme::kText, QStringLiteral("ai-summary-model-cost"));
        cost->setWordWrap(false);
        line->addWidget(cost, 0, Qt::AlignVCenter);
        modelRows.append(row);
    }
    auto *models = new DashboardPanel(t("models"), QString(), dashboardColumn(modelRows, 6));
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("ai-summary-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner =
        dashboardColumn({tiles, models,
                         kKitText(t("audit_note"), finance_type::kShowSummaryInnerNormalPx,
                                  QFont::Normal, finance_style::kSlate)},
                        12);
    // Keeps 8 px free at the right, between the content and the vertical scroll bar.
    inner->layout()->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
    const int windowHeight = window() ? window()->height() : 800;
    // At most 85 % of the window's height: 1000 px gives 850. The same factor goes into the
    // overlay options below, so the two limits agree.
    dialog->setMaximumHeight(int(windowHeight * aus::kSummaryHeight));
    // The minimum is cut to the same limit, so it can't exceed the maximum: a 1000 px window gives
    // min(850, 420) = 420, a 400 px one min(340, 420) = 340.
    dialog->setMinimumHeight(std::min(int(windowHeight * aus::kSummaryHeight), 420));
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KOverlayOptions options;
    options.maxWidth = aus::kSummaryWidth;
    options.maxHeightFactor = aus::kSummaryHeight;
    options.objectName = QStringLiteral("ai-usage-summary-dialog");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, std::move(options));
    // Waits for the dialog to finish. Nothing follows, so no member is touched after a wait during
    // which the screen may have been destroyed; a new step here would have to check for that
    // first.
    co_await std::move(showing);
}

} // namespace area::finance
