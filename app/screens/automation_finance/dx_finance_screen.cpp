/*
 * Loads one finance page from the server and shows it as a header, a hint, a tab strip and the
 * body of the chosen tab. The fetched page, the tab and sub-tab choices and the client filter live
 * in the screen, while the widgets are thrown together anew by render() from that state. Changing
 * a tab redraws from the page already held; changing the client goes through reload() and load(),
 * which swaps the page and then renders. The page is absent until the first answer, so render()
 * shows the loading state and the builders run only after it. Resizing rebuilds just when the
 * width crosses one of the layout's thresholds, and syncControls() must follow each rebuild
 * because the new buttons do not know whether a load or a PDF fetch is running.
 */
#include "screens/automation_finance/dx_finance_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/automation_finance/dx_finance_invoice_table.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "viewers/pdf_preview_page.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// Carries the warnings about a PDF preview that could not be shown.
Q_LOGGING_CATEGORY(lcDxFinance, "brisel.dx_finance")

namespace dx_finance_screen {

using namespace area::automation_finance;

constexpr int kGapS = 8;
constexpr int kGapM = 12;
constexpr int kGapL = 14;
constexpr int kNarrowMargin = 10;
constexpr int kWideMarginPx = 16;
constexpr qreal kTitleText = 19;
constexpr int kRefreshIcon = 18;
constexpr int kRefreshSide = 36;

/// A row of two groups spread to its two ends that wrap under each other when narrow.
QWidget *spread(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kGapM);
    line->addWidget(left, 1);
    // A null right side is allowed and leaves the left one the whole row; section() relies on this
    // when it has nothing trailing.
    if (right)
        line->addWidget(right, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace dx_finance_screen

using namespace area::automation_finance;
namespace dfs = dx_finance_screen;

// The order matters: the arguments set the tab and client before anything is drawn, the frame must
// exist before the refresh button joins its bar, and the button must exist before render(), whose
// syncControls() uses it unchecked.
DxFinanceScreen::DxFinanceScreen(const kjson::Object &args, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("DxFinanceScreen"));
    const DxFinanceView view = DxFinanceView::fromArgs(args);
    m_tab = view.tab;
    m_invSub = view.invSub;
    m_costSub = view.costSub;
    m_client = view.client;
    // The picker starts on the applied client, so applying without a new pick changes nothing in
    // the filter.
    m_clientPick = m_client;

    KLoadCycle &cycle = loadCycle();
    cycle.setReloadFailure(KReloadFailure::Banner);
    cycle.setBannerRetry(true);
    cycle.setBannerHidesOnLoad(true);
    cycle.setFailureText([](std::exception_ptr error) {
        return kFailureText(std::move(error), S::t(QStringLiteral("error_generic")));
    });
    KScreenFrameOptions options;
    options.header = true;
    options.busyBar = true;
    m_frame = kScreenFrame(this, QStringLiteral("dxf"), options);
    m_frame.headerLayout->addWidget(reloadBanner());

    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("dxf-refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(KIcons::named(QStringLiteral("refresh"), palette::kInk));
    m_refresh->setIconSize(QSize(dfs::kRefreshIcon, dfs::kRefreshIcon));
    m_refresh->setMinimumSize(dfs::kRefreshSide, dfs::kRefreshSide);
    // Qt tooltips show text that looks like markup as rich text, hence the escaping; the
    // accessible name is plain and takes the text as it is.
    m_refresh->setToolTip(S::t(QStringLiteral("common_refresh")).toHtmlEscaped());
    m_refresh->setAccessibleName(S::t(QStringLiteral("common_refresh")));
    m_refresh->setCursor(Qt::PointingHandCursor);
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);
    connect(this, &KScreen::loadingChanged, this, [this] { syncControls(); });
    render();
}

DxFinanceScreen::~DxFinanceScreen() = default;

// Labels come with the page, so before the first answer each key gives an empty string.
QString DxFinanceScreen::t(const char *key) const
{
    return m_page ? m_page->label(key) : QString();
}

QString DxFinanceScreen::title() const
{
    // Empty before the first page, and also when the page has no such label; both show the loading
    // text.
    const QString own = t("dx_financeiro_scoped_title");
    return own.isEmpty() ? S::t(QStringLiteral("loading")) : own;
}

// The page's labels, figures and links all arrive in one answer. A failure throws out of the wait
// or the parsing before the members below are assigned, so the page shown so far stays.
QCoro::Task<void> DxFinanceScreen::load(KLoadTicket ticket)
{
    syncControls();
    kjson::Object query;
    // Zero means no filter and is left out of the query.
    if (m_client > 0)
        query["client"] = m_client;
    QCoro::Task<kjson::Object> pending = KApi::instance().get(
        area::automation_finance::endpoints::kDxFinancePage.url(), std::move(query));
    kjson::Object answer = co_await std::move(pending);
    // A ticket no longer valid after the wait means this answer must not be applied; no member may
    // be touched before this test.
    if (!ticket)
        co_return;
    // Parsed into a local first, so that a parse that throws cannot leave a half-filled page in
    // the screen.
    DxFinancePage page = DxFinancePage::fromJson(answer);
    // The server has the last word on the client: if 42 was asked for and the answer says 0, the
    // filter is cleared here. The pick follows it, which drops a choice made but not applied.
    m_client = page.client > 0 ? page.client : 0;
    m_clientPick = m_client;
    m_page = std::move(page);
    m_shownLoad = ticket.seq();
    render();
}

// Derives the enabled states afresh from the load cycle and m_pdfBusy, so it can be called at any
// time and repeatedly. Call it after either of them changes or new PDF buttons are built.
void DxFinanceScreen::syncControls()
{
    const bool loading = loadCycle().isLoading();
    m_refresh->setEnabled(!loading);
    const QList<DxfIconButton *> pdfs = findChildren<DxfIconButton *>();
    for (DxfIconButton *button : pdfs) {
        // The name prefix picks out the PDF buttons; other icon buttons stay as they are.
        if (button->objectName().startsWith(QStringLiteral("dxf-pdf-")))
            button->setEnabled(!loading && !m_pdfBusy);
    }
}

// Packs the width's thresholds into one number, a bit for each, the first in the lowest bit. A
// width that meets only the first two gives 1 + 2 = 3. The number serves only to be compared with
// m_band, so a new width-dependent choice in the layout needs its own threshold here, or resizing
// will not redraw it.
int DxFinanceScreen::band() const
{
    const int w = width();
    int out = 0;
    int bit = 0;
    // The first three count from the threshold itself, the last two only above it; the layout's
    // own tests have to draw the line on the same side.
    for (const bool on : {w >= kWideMargin, w >= kPickerWide, w >= kTableFrom, w > kFlowBeside,
                          w > kSectionsBeside}) {
        out |= (on ? 1 : 0) << bit++;
    }
    return out;
}

void DxFinanceScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Within a band the layouts adapt by themselves; a rebuild at each step of a drag would
    // replace all the widgets for nothing. Without a page there is no content to rebuild.
    if (m_page && band() != m_band)
        render();
}

// Replaces the whole content, so pointers to widgets of an earlier build must not be used after
// it. The signal goes out only when real content is in place and the controls are in step, not for
// the loading state.
void DxFinanceScreen::render()
{
    m_frame.bar->setTitle(title());
    if (!m_page) {
        m_frame.showLoading();
        syncControls();
        return;
    }
    // Stored with each build, so that resizeEvent() compares against the width the content was
    // really laid out for.
    m_band = band();
    m_frame.showContent(buildContent());
    syncControls();
    Q_EMIT rendered();
}

QWidget *DxFinanceScreen::buildContent()
{
    const int w = width();
    // These refer to widgets of the previous content. They are reset first because a build of
    // another tab would otherwise leave them pointing at what is being replaced.
    m_invChips.clear();
    m_invTitle = nullptr;
    m_invHolder = nullptr;
    m_invBody = nullptr;
    m_invTable = nullptr;
    const int margin = w >= kWideMargin ? dfs::kWideMarginPx : dfs::kNarrowMargin;
    auto *content = new DxfBox(std::nullopt, QMargins(margin, margin, margin, margin));
    content->setObjectName(QStringLiteral("dxf-content"));
    content->setPlain(true);
    content->setFill(palette::kPage);
    QVBoxLayout *column = content->column();
    column->addWidget(head());
    column->addSpacing(dfs::kGapM);
    column->addWidget(scopeHint());
    column->addSpacing(dfs::kGapM);
    column->addWidget(tabStrip());
    column->addSpacing(dfs::kGapL);
    // Any tab word other than these three, an empty one included, falls through to the overview.
    QWidget *body = nullptr;
    if (m_tab == u"invoices")
        body = invoices(w);
    else if (m_tab == u"furikomi")
        body = proofs();
    else if (m_tab == u"costs")
        body = costs();
    else
        body = overview(w);
    column->addWidget(body);
    if (QWidget *note = coreNote()) {
        column->addSpacing(dfs::kGapM);
        column->addWidget(note);
    }
    // Takes up spare height, so short content stays at the top.
    column->addStretch(1);
    return content;
}

QWidget *DxFinanceScreen::head()
{
    auto *box = new DxfBox(palette::kHeadAccent, QMargins(18, 14, 14, 14), false, 4);
    box->setObjectName(QStringLiteral("dxf-head"));
    box->setGradient(palette::kHeadFrom, palette::kHeadTo);

    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(2);
    leftColumn->addWidget(
        dxfLabel(t("dx2_crumb_financeiro"), kSmallText, QFont::DemiBold, palette::kFaint));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(dfs::kGapS);
    KKitLabel *heading =
        dxfLabel(t("dx_financeiro_scoped_title"), dfs::kTitleText, QFont::Black, palette::kInk);
    heading->setObjectName(QStringLiteral("dxf-title"));
    titleRow->addWidget(heading, 0);
    // The number decides whether the pill appears; the text shown comes ready-made with the page.
    if (m_page->delinquent > 0) {
        auto *pill =
            dxfPillLabel(m_page->delinquentText + QLatin1Char(' ') + t("dx_fin_delinquent_short"),
                         QStringLiteral("bad"));
        pill->setObjectName(QStringLiteral("dxf-delinquent"));
        titleRow->addWidget(pill, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    leftColumn->addLayout(titleRow);

    auto *right = new QWidget;
    auto *buttons = new QHBoxLayout(right);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(dfs::kGapS);
    auto *reports = new DxfButton(t("dx_fin_reports"), QStringLiteral("bar_chart"),
                                  QStringLiteral("reports"), true);
    // Reads the link from the page at the click rather than copying it now; the page is never
    // taken away once set, only replaced.
    connect(reports, &QAbstractButton::clicked, this, [this] { go(m_page->reports); });
    auto *corr = new DxfButton(t("dx_corr_btn"), QStringLiteral("mail_outline"),
                               QStringLiteral("corr"), false);
    connect(corr, &QAbstractButton::clicked, this, [this] { go(m_page->correspondence); });
    buttons->addWidget(reports);
    buttons->addWidget(corr);

    // Narrow windows put the buttons under the title.
    if (width() < kWideMargin) {
        // The same threshold is a bit of band(), so crossing it rebuilds the header in its other
        // form.
        box->column()->addWidget(left);
        box->column()->addSpacing(dfs::kGapS);
        box->column()->addWidget(right, 0, Qt::AlignLeft);
    } else {
        box->column()->addWidget(dfs::spread(left, right));
    }
    return box;
}

QWidget *DxFinanceScreen::scopeHint()
{
    auto *box = new DxfBox(palette::kScopeAccent, QMargins(14, 10, 14, 10));
    box->setObjectName(QStringLiteral("dxf-scope"));
    auto *row = new QHBoxLayout;
    row->setSpacing(dfs::kGapS);
    row->addWidget(new KIconView(KKitStyle::icon(QStringLiteral("info")), 15, palette::kScopeIcon),
                   0, Qt::AlignTop);
    row->addWidget(
        dxfLabel(t("dx_financeiro_scope_hint"), kSmallText, QFont::Normal, palette::kMuted), 1);
    box->column()->addLayout(row);
    return box;
}

QWidget *DxFinanceScreen::tabStrip()
{
    auto *strip = new DxfBox(std::nullopt, QMargins(3, 3, 3, 3));
    strip->setObjectName(QStringLiteral("dxf-tabs"));
    strip->setFill(palette::kTabStrip);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    struct Tab {
        const char *id;
        const char *label;
        const char *icon;
        QString badge;
    };
    // A count of zero becomes an empty badge, which the tab button does not draw.
    const QString furikomi = m_page->tabFurikomi > 0 ? m_page->tabFurikomiText : QString();
    const Tab tabs[] = {
        {"overview", "dx_fin_overview", "pie_chart_outline", {}},
        {"invoices", "dx_fin_customer_invoices", "receipt_long", m_page->tabInvoices},
        {"furikomi", "dx_fk_tab", "account_balance", furikomi},
        {"costs", "dx_fin_costs_tab", "payments", m_page->tabCosts},
    };
    for (const Tab &tab : tabs) {
        // One id serves the selection test, the object name and selectTab(), and it matches the
        // words tested in buildContent(). The handler captures it by value because the table is
        // local.
        const QString id = QString::fromLatin1(tab.id);
        auto *button = new DxfTabButton(DxfTabButton::Shape::Tab, QString::fromLatin1(tab.icon),
                                        t(tab.label), tab.badge, m_tab == id);
        button->setObjectName(QStringLiteral("dxf-tab-") + id);
        connect(button, &QAbstractButton::clicked, this, [this, id] { selectTab(id); });
        line->addWidget(button);
    }
    line->addStretch(1);
    // Measured after all the buttons are in, since the row's own width is the least the scroller
    // gives it. With a row of 520, a room of 400 scrolls sideways, and one of 700 leaves 180 to
    // the stretch at the end.
    auto *scroll = new DxfSideScroll(row, row->sizeHint().width());
    scroll->setObjectName(QStringLiteral("dxf-tabs-scroll"));
    strip->column()->addWidget(scroll);
    return strip;
}

QWidget *DxFinanceScreen::coreNote()
{
    const QString note = t("dx_fin_core_note");
    // Null tells buildContent() to leave out the note together with the gap above it.
    if (note.isEmpty())
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("dxf-core-note"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new KIconView(KKitStyle::icon(QStringLiteral("info")), 14, palette::kMuted), 0,
                    Qt::AlignTop);
    line->addWidget(dxfLabel(note, kSmallText, QFont::Normal, palette::kMuted), 1);
    return row;
}

// Wraps a body in a titled card; both the body and the trailing widget pass to the card through
// its layouts. The key goes into the object names, so two sections on one tab need different keys.
QWidget *DxFinanceScreen::section(const QString &title, QWidget *body, QWidget *trailing,
                                  const QString &key)
{
    // Zero padding lets the heading strip and the rows reach the card's edges; they bring their
    // own margins.
    auto *card = new DxfBox(std::nullopt, QMargins());
    card->setObjectName(QStringLiteral("dxf-sect-") + key);
    auto *strip = new DxfBox(palette::kBrand, QMargins(12, 10, 12, 10));
    strip->setPlain(true);
    strip->setRule(true);
    strip->setFill(palette::kHeadStrip);
    KKitLabel *heading = dxfLabel(title, kSmallText, QFont::Bold, palette::kMuted);
    heading->setObjectName(QStringLiteral("dxf-sect-") + key + QStringLiteral("-title"));
    strip->column()->addWidget(dfs::spread(heading, trailing));
    card->column()->addWidget(strip);
    card->column()->addWidget(body);
    return card;
}

QWidget *DxFinanceScreen::webButton(const QString &key)
{
    auto *button =
        new DxfButton(t("dx_fin_operational_actions") + QStringLiteral(" ↗"),
                      QStringLiteral("open_in_new"), QStringLiteral("web-") + key, false);
    connect(button, &QAbstractButton::clicked, this, [this, key] { openWeb(key); });
    return button;
}

// The tabs share one page, so switching needs no request. Choosing the current tab returns early
// and spares a rebuild.
void DxFinanceScreen::selectTab(const QString &tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    render();
}

void DxFinanceScreen::selectInvoiceSub(const QString &sub)
{
    m_invSub = sub;
    // When the invoices can be switched in place, the rest of the content stays, and the two
    // closing steps of render() are done here in its stead. Otherwise the whole content is
    // rebuilt.
    if (switchInvoiceSub()) {
        syncControls();
        Q_EMIT rendered();
        return;
    }
    render();
}

void DxFinanceScreen::selectCostSub(const QString &sub)
{
    m_costSub = sub;
    render();
}

// Only remembers the choice; nothing is fetched until applyClient(), and a load that finishes in
// between resets it.
void DxFinanceScreen::pickClient(qint64 client)
{
    m_clientPick = client;
}

void DxFinanceScreen::applyClient()
{
    // A negative pick counts as no client: -1 becomes 0, which load() leaves out of the query. The
    // type is spelled out because the literal 0 is an int and std::max needs both arguments alike.
    m_client = std::max<qint64>(0, m_clientPick);
    reload();
}

void DxFinanceScreen::clearClient()
{
    m_client = 0;
    // The pick is cleared as well, or a later apply would bring the old client back.
    m_clientPick = 0;
    reload();
}

void DxFinanceScreen::toggleAutomation()
{
    // Kept in the screen rather than in a widget, so the choice outlives the rebuild that shows
    // it.
    m_autoOpen = !m_autoOpen;
    render();
}

void DxFinanceScreen::go(const DxfLink &link)
{
    if (link.empty())
        return;
    KOpenParams params;
    params.id = link.id;
    params.args = link.args;
    params.webUrl = link.webUrl;
    kDetach(KNav::instance().open(link.route, std::move(params)), QStringLiteral("dx_finance"));
}

void DxFinanceScreen::openWeb(QStringView key)
{
    // Unlike t(), which falls back to an empty string, there is no address to open without a page,
    // so the call does nothing.
    if (!m_page)
        return;
    KOpenParams params;
    params.webUrl = m_page->web(key);
    kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
            QStringLiteral("dx_finance"));
}

void DxFinanceScreen::openAnalysisWeb()
{
    if (!m_page)
        return;
    KOpenParams params;
    // The invoices' web address with "invsub" set to "analysis", which names the sub-tab to the
    // web page.
    params.webUrl =
        dxfWithQueryItem(m_page->webInvoices, QStringLiteral("invsub"), QStringLiteral("analysis"));
    kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
            QStringLiteral("dx_finance"));
}

// Fetches an invoice's PDF, checks it and opens the preview. The id is taken by value because the
// coroutine uses it after waiting, when a caller's string may be gone.
QCoro::Task<void> DxFinanceScreen::showPdf(QString id)
{
    // One fetch at a time, and none during a load; the buttons are disabled then too, but this
    // test also covers other callers.
    if (loadCycle().isLoading() || m_pdfBusy)
        co_return;
    // The screen can be closed during the fetch; the pointer then turns null, and the members
    // below must not be touched.
    QPointer<DxFinanceScreen> guard(this);
    m_pdfBusy = true;
    syncControls();
    kjson::Object query;
    query["op"] = "pdf";
    query["id"] = kjson::jstr(id);
    QCoro::Task<QByteArray> fetching = KApi::instance().getBytes(
        area::automation_finance::endpoints::kDxFinancePage.url(), std::move(query), kPdfTimeout);
    KOutcome<QByteArray> bytes = co_await kAttempt(std::move(fetching));
    if (!guard)
        co_return;
    // Released before the result is looked at, so a failed or unusable answer cannot leave the PDF
    // buttons disabled.
    m_pdfBusy = false;
    syncControls();
    // The order of the tests matters: the bytes are read only when the attempt has succeeded.
    if (!bytes || !KPdfPreviewPage::isPdf(bytes.value())) {
        // A document of another kind ("PK…", "BEGI…") is no invoice to preview.
        const QString text = kFailureText(bytes.failure(), S::t(QStringLiteral("md_pdf_failed")));
        KSnackBar::show(this, text, KSnackTone::Failure);
        co_return;
    }
    const QString name = dxfInvoiceFileName(id);
    const QString heading = QStringLiteral("#") + id;
    // The bytes are handed over to the preview here and must not be used afterwards.
    QCoro::Task<void> showing = KPdfPreviewPage::open(this, bytes.take(), name, heading);
    KOutcome<void> shown = co_await kAttempt(std::move(showing));
    // A preview that fails leaves a warning in the log and no message on screen. Past this wait no
    // member is used, so the guard needs no second test; a failure that is no std::exception logs
    // an empty reason.
    if (!shown) {
        const std::exception *error = shown.failureAs<std::exception>();
        qCWarning(lcDxFinance) << "[dx_finance] preview failed:" << (error ? error->what() : "");
    }
}
