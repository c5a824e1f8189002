/*
 * Fetches the server's host usage report and shows it as cards and tables, with the texts taken
 * from the report itself apart from the loading title and the refresh button's label. The refresh
 * button, the pull gesture, the failure view's retry and the periodic timer all go through
 * refresh(), which starts a load only when none runs. A load stores its answer in m_page, and
 * render() then builds a whole new content widget from it. Bar buttons and failure display are
 * handled apart from that, by updateState(), which reads m_page and the load cycle afresh on each
 * call. A load that ends without an answer leaves m_page alone, so an earlier report stays up with
 * the failure shown inside it.
 */
#include "screens/finance/host_usage_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/dashboard_failure.h"
#include "screens/finance/finance_style.h"
#include "screens/finance/finance_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace host_usage_screen {

constexpr int kContentMargin = 16;
constexpr int kContentGap = 14;
constexpr int kCardGap = 12;
constexpr int kStatusGap = 10;
constexpr qreal kGroundAlpha = 0.12;
constexpr int kNamePx = 17;

} // namespace host_usage_screen

namespace area::finance {

namespace hus = host_usage_screen;

// Turns a status key into the colour shared by the chip and the health note. The two keys compared
// here are settled before the map is asked, so "stale" gives the warning amber and "healthy" the
// success green, while "critical" falls through to the map and comes back red. The comparison is
// case-sensitive, so "Stale" would go to the map as well.
QColor hostStatusTone(const QString &statusKey)
{
    if (statusKey == u"stale")
        return finance_style::kHostTones.warning.fg;
    if (statusKey == u"healthy")
        return finance_style::kHostTones.success.fg;
    return finance_style::kHostTones.of(statusKey).fg;
}

HostUsageScreen::HostUsageScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("HostUsageScreen"));
    // Load failures are drawn by this screen through m_failures, in updateState().
    loadCycle().setHostShowsFailure(true);
    m_frame = kScreenFrame(this, QStringLiteral("host-usage"));
    dashboardPullRefresh(this, m_frame.scroll, [this] { refresh(); });

    m_refresh = dashboardBarButton(QStringLiteral("host-usage-refresh"), QStringLiteral("refresh"),
                                   S::t(QStringLiteral("common_retry")));
    m_print = dashboardBarButton(QStringLiteral("host-usage-print"), QStringLiteral("print"), {});
    m_frame.bar->addTrailing(m_refresh);
    m_frame.bar->addTrailing(m_print);
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    connect(m_print, &QToolButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("host usage print")); });

    // Has to exist before the connections below and the closing updateState() call, since
    // updateState() uses m_failures without a null check.
    m_failures = std::make_unique<DashboardFailures>(&m_frame, QStringLiteral("host-usage"),
                                                     [this] { refresh(); });
    // Both signals lead to the same method. It only derives the widgets' state from the current
    // values, so being called twice for one load does no harm.
    connect(this, &KScreen::loadingChanged, this, [this] { updateState(); });
    connect(&loadCycle(), &KLoadCycle::finished, this, [this] { updateState(); });
    // A tick takes the same path as a click, so one that falls into a running load is dropped, not
    // queued.
    m_timer = screenPeriodic(this, kRefreshPeriod, [this](KScreenTimer *) { refresh(); });
    updateState();
}

HostUsageScreen::~HostUsageScreen()
{
    // The timer's callback captures this, so it is cancelled before the screen's members go away.
    if (m_timer)
        m_timer->cancel();
}

bool HostUsageScreen::hasFailure() const
{
    return loadCycle().failure() != nullptr;
}

// The single entry for every reload trigger. Returning while a load runs keeps slow answers from
// piling up requests.
void HostUsageScreen::refresh()
{
    if (loadCycle().isLoading())
        return;
    reload();
}

QCoro::Task<void> HostUsageScreen::load(KLoadTicket ticket)
{
    // A load clears the failure when it starts; only its own end records one.
    loadCycle().clearFailure();
    // Called right after the failure is cleared, so an old error leaves the display as the new
    // attempt begins and not when it ends.
    updateState();
    kjson::Object query;
    query["report"] = "host";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::finance::endpoints::kDadiDashboards.url(), std::move(query));
    // If the request throws, nothing below runs: m_page keeps the previous report and render() is
    // not reached.
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested after the suspension and before any member is touched, because the load
    // may have lost its validity while it waited. Its answer is then dropped.
    if (!ticket)
        co_return;
    m_page = HostUsagePage::fromJson(answer);
    render();
}

void HostUsageScreen::render()
{
    if (!m_page)
        return;
    m_frame.bar->setTitle(m_page->title);
    // Told before buildContent() runs, because that call replaces m_errorHolder, the layout the
    // failure display was last given.
    m_failures->contentRebuilt();
    m_frame.showContent(buildContent());
    // Needed again after the rebuild: the new content starts with an empty error area, and after
    // the first report the print button has to appear.
    updateState();
}

// Brings bar and failure display in line with the current state, in two modes: without a report
// the failure or loading state takes the place of the content, with one the failure goes into the
// content's own error area.
void HostUsageScreen::updateState()
{
    const bool loading = loadCycle().isLoading();
    const bool shown = m_page.has_value();
    m_refresh->setEnabled(!loading);
    m_print->setVisible(shown);
    const QString tip = shown ? m_page->t("print") : QString();
    m_print->setToolTip(tip.toHtmlEscaped());
    m_print->setAccessibleName(tip);
    if (!shown) {
        m_frame.bar->setTitle(S::t(QStringLiteral("common_loading")));
        m_failures->showWithoutContent(loadCycle().failure(), loading);
        // Leaves before m_errorHolder is used, which is first set when a report's content is
        // built.
        return;
    }
    m_failures->showWithContent(m_errorHolder, loadCycle().failure());
}

// Builds the report from top to bottom for render(). m_page must hold a value, as it is
// dereferenced unchecked. The widget is returned without a parent, and the caller hands it to the
// frame.
QWidget *HostUsageScreen::buildContent()
{
    const HostUsagePage &page = *m_page;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("host-usage-content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(hus::kContentMargin, hus::kContentMargin, hus::kContentMargin,
                               hus::kContentMargin);
    layout->setSpacing(hus::kContentGap);
    layout->addWidget(new DashboardHero(
        page.title, page.subtitle, KIcons::named(QStringLiteral("dns"), finance_style::kOnHero)));

    // The status line: chip, when it was measured, the counts, the live mark.
    auto *status = new QWidget(content);
    status->setObjectName(QStringLiteral("host-usage-status"));
    auto *flow = new KFlowLayout(status, hus::kStatusGap, 6);
    auto *chip = new KChipLabel(page.status,
                                kChip.tinted(hostStatusTone(page.statusKey), hus::kGroundAlpha));
    chip->setObjectName(QStringLiteral("host-usage-status-chip"));
    flow->addWidget(chip);
    flow->addWidget(kKitText(page.t("updated") + QStringLiteral(": ") + page.generatedAt,
                             finance_type::kBuildContentNormalPx, QFont::Normal,
                             finance_style::kSlate, QStringLiteral("host-usage-updated")));
    // With 3 systems and 12 containers this reads 3, the systems_count text, a middle dot, 12 and
    // the containers_online text.
    flow->addWidget(kKitText(wholeNumber(page.systems) + QLatin1Char(' ') +
                                 page.t("systems_count") + QStringLiteral(" · ") +
                                 wholeNumber(page.containers) + QLatin1Char(' ') +
                                 page.t("containers_online"),
                             finance_type::kBuildContentDemiBoldPx, QFont::DemiBold, KTheme::kText,
                             QStringLiteral("host-usage-counts")));
    flow->addWidget(kKitText(page.t("live"), finance_type::kBuildContentBoldPx, QFont::Bold,
                             finance_style::kGreen, QStringLiteral("host-usage-live")));
    // Short items: each keeps its line, the row wraps between them.
    for (KKitLabel *label : status->findChildren<KKitLabel *>())
        label->setWordWrap(false);
    layout->addWidget(status);

    // An empty slot for failure messages, placed above the availability check so that a report
    // without data can show a failed reload too.
    auto *errors = new QWidget(content);
    errors->setObjectName(QStringLiteral("host-usage-errors"));
    m_errorHolder = new QVBoxLayout(errors);
    m_errorHolder->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(errors);

    auto *health = new KCard(dashboardColumn(
        {kKitText(page.healthNote, finance_type::kBuildContentHealthBoldPx, QFont::Bold,
                  hostStatusTone(page.statusKey), QStringLiteral("host-usage-health")),
         kKitText(page.t("sync_not_capacity"), finance_type::kBuildContentHealthNormalPx,
                  QFont::Normal, finance_style::kSlate)},
        6));
    health->setObjectName(QStringLiteral("host-usage-health-card"));
    layout->addWidget(health);

    // Without data the page ends here with one card. The stretch takes up the spare height, so the
    // cards stay at the top instead of spreading out.
    if (!page.available) {
        auto *none = new KCard(kKitText(page.t("no_data"),
                                        finance_type::kBuildContentNoneDemiBoldPx, QFont::DemiBold,
                                        KTheme::kText, QStringLiteral("host-usage-no-data")));
        none->setObjectName(QStringLiteral("host-usage-no-data-card"));
        layout->addWidget(none);
        layout->addStretch(1);
        return content;
    }
    for (const HostSection &section : page.sectionsOf({"capacity"}))
        layout->addWidget(buildTable(section));
    QList<QWidget *> middle;
    for (const HostSection &section : page.sectionsOf({"systems"}))
        middle.append(buildTable(section));
    // The services panel is added whatever the report's sections are, so the middle row has at
    // least one column, while the lower row may have none.
    middle.append(buildServices());
    auto *middleColumns = new DashboardColumns(middle);
    middleColumns->setObjectName(QStringLiteral("host-usage-middle"));
    layout->addWidget(middleColumns);
    QList<QWidget *> lower;
    for (const HostSection &section : page.sectionsOf({"special", "docker_detail"}))
        lower.append(buildTable(section));
    auto *lowerColumns = new DashboardColumns(lower);
    lowerColumns->setObjectName(QStringLiteral("host-usage-lower"));
    layout->addWidget(lowerColumns);
    layout->addWidget(kKitText(page.t("mirror") + QStringLiteral(" · ") + page.t("last_sync") +
                                   QLatin1Char(' ') + page.lastSync,
                               finance_type::kBuildContentNormalPx, QFont::Normal,
                               finance_style::kSlate, QStringLiteral("host-usage-mirror")));
    layout->addStretch(1);
    return content;
}

QWidget *HostUsageScreen::buildTable(const HostSection &section) const
{
    auto *table = new DashboardTable(section.columns, section.rows);
    auto *panel = new DashboardPanel(section.title, section.hint, table);
    panel->setObjectName(QStringLiteral("host-usage-section"));
    // All section panels share one object name; this property tells them apart.
    panel->setProperty("sectionKey", section.key);
    return panel;
}

// Builds one card per service with four figures, followed by the cost note. With no services the
// panel still appears, holding the note alone. Like buildContent() it needs m_page to be set.
QWidget *HostUsageScreen::buildServices() const
{
    const HostUsagePage &page = *m_page;
    QList<QWidget *> cards;
    for (const HostServiceCard &figures : page.services) {
        const QColor blue = finance_style::kBrandBlue;
        auto *tiles = new DashboardMetrics({
            {blue, figures.ramHint, page.t("ram_now"), figures.ramNow},
            {blue, QString(), page.t("ram_capacity"), figures.ramCapacity},
            {blue, QString(), page.t("cpu_now"), figures.cpu},
            {blue, QString(), page.t("disk_now"), figures.disk},
        });
        tiles->setObjectName(QStringLiteral("host-usage-service-tiles"));
        auto *card = new KCard(dashboardColumn(
            {kKitText(figures.name, hus::kNamePx, QFont::ExtraBold, KTheme::kText,
                      QStringLiteral("host-usage-service-name")),
             kKitText(figures.line, finance_type::kBuildServicesCardNormalPx, QFont::Normal,
                      finance_style::kSlate, QStringLiteral("host-usage-service-line")),
             dashboardDivider(), tiles,
             kKitText(page.t("external_gpu"), finance_type::kBuildServicesCardNormalPx2,
                      QFont::Normal, finance_style::kSlate)},
            8));
        card->setObjectName(QStringLiteral("host-usage-service"));
        cards.append(card);
    }
    cards.append(kKitText(page.t("infra_cost_note"), finance_type::kBuildServicesNormalPx,
                          QFont::Normal, finance_style::kSlate,
                          QStringLiteral("host-usage-infra-note")));
    auto *panel = new DashboardPanel(page.t("clients"), page.t("clients_sub"),
                                     dashboardColumn(cards, hus::kCardGap));
    panel->setObjectName(QStringLiteral("host-usage-services"));
    return panel;
}

QCoro::Task<void> HostUsageScreen::print()
{
    // The dialog takes its title from the report, so there is nothing to print before the first
    // load has succeeded. A later failed load doesn't block printing, since m_page is kept.
    if (!m_page)
        co_return;
    QCoro::Task<bool> printing =
        DadiPrint::dialog(this, QStringLiteral("host_usage"), {}, m_page->title);
    co_await std::move(printing);
}

} // namespace area::finance
