/*
 * Runs the manufacturing-documents screen for one document kind, delivery notes or invoices, as a
 * list with filters plus generate and settings tabs for those who may edit invoices. State lives
 * in members (the page from the server, the filters, the tab, the busy flag), and render() builds
 * the whole content anew from them, so a change shows only after a render. load() turns the
 * filters into a query and replaces the page; actions go through post(), which sends, reloads and
 * then renders again. The coroutines hold a QPointer or a ticket across each wait after which they
 * still use the screen, because it can be destroyed meanwhile.
 */
#include "screens/mfg_docs/mfg_docs_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/mfg_docs/md_detail_opener.h"
#include "screens/mfg_docs/md_generate_pane.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_list_parts.h"
#include "screens/mfg_docs/md_template_dialog.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Takes the technical text of unexpected failures in post(), where the user sees just a general
// message.
Q_LOGGING_CATEGORY(lcMfgDocs, "brisel.mfg_docs")

MfgDocsScreen::MfgDocsScreen(MfgDocsArgs args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args))
{
    // Any kind but "inv" counts as delivery notes, so an empty or mistyped kind still yields a
    // working screen, and m_args.kind can go into requests as it is.
    if (m_args.kind != QLatin1String("inv"))
        m_args.kind = QStringLiteral("dn");
    setObjectName(QStringLiteral("MfgDocsScreen"));
    // An unknown tab falls back to the list. The right to edit is not known yet, so "generate" or
    // "settings" is kept here and checked again when the page arrives.
    m_tab = (m_args.tab == QLatin1String("generate") || m_args.tab == QLatin1String("settings"))
                ? m_args.tab
                : QStringLiteral("list");
    // The opening arguments become ordinary filters before the first load, so the first query
    // already carries them and the user can clear them like any other.
    m_filters.accessPending = m_args.access == QLatin1String("pending");
    m_filters.group = m_args.statusGroup;
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    m_frame = kScreenFrame(this, QStringLiteral("md"));
    m_bar = m_frame.bar;
    m_bar->setTitle(S::t(isDn() ? QStringLiteral("md_title_dn") : QStringLiteral("md_title_inv")));
    // The address is read at the click, not now, so the action follows whatever page the latest
    // load brought.
    m_openWeb = kOpenWebBarAction(m_bar, QStringLiteral("md"),
                                  [this] { return m_page ? m_page->webUrl : QString(); });
    m_openWeb->hide();
    m_frame.bodyHost->setObjectName(QStringLiteral("md-body"));
    m_frame.loading->setObjectName(QStringLiteral("md-loading"));
    // There is no page yet, so this first render ends at the loading view.
    render();
}

MfgDocsScreen::~MfgDocsScreen() = default;

// False until the first page has arrived, so nothing that needs the right to edit shows before the
// server has granted it.
bool MfgDocsScreen::canEdit() const
{
    return m_page && m_page->canEdit;
}

// Builds the list request from the filters. Empty values are left out, and each kind sends just
// its own filters: a year set on an invoice screen never reaches the server. For example, invoices
// with the search " 12 " and the group "sent" give doc=inv, op=list, q=12, status_group=sent.
kjson::Object MfgDocsScreen::query() const
{
    kjson::Object q;
    q["doc"] = kjson::jstr(m_args.kind);
    q["op"] = "list";
    const auto put = [&q](const char *key, const QString &value) {
        if (!value.isEmpty())
            q[key] = kjson::jstr(value);
    };
    put("q", m_filters.search.trimmed());
    put("client", m_filters.client.trimmed());
    put("status_group", m_filters.group);
    put("status", m_filters.status);
    if (isDn()) {
        put("product_number", m_filters.product.trimmed());
        put("order_number", m_filters.order.trimmed());
        put("delivery_date", m_filters.deliveryDate);
        put("year", m_filters.year);
        put("month", m_filters.month);
    } else {
        put("period", m_filters.period);
        // The two switches are sent only when on; a missing key stands for off.
        if (m_filters.accessPending)
            q["access"] = "pending";
        if (m_filters.showCanceled)
            q["canceled"] = "1";
    }
    return q;
}

// Counts the filled filter fields. The search, the status group and the two switches are not
// counted. Example: client "  ", year "2024" and month "3" give 2, since the blank client trims to
// nothing.
int MfgDocsScreen::activeFilters() const
{
    int n = 0;
    for (const QString &value : {m_filters.client.trimmed(), m_filters.product.trimmed(),
                                 m_filters.order.trimmed(), m_filters.deliveryDate, m_filters.year,
                                 m_filters.month, m_filters.status, m_filters.period}) {
        if (!value.isEmpty())
            ++n;
    }
    return n;
}

// Invoices always show their filters. Delivery notes show them when the panel was opened, or when
// a counted filter or the search is set, so a narrowed list never hides what narrows it.
bool MfgDocsScreen::filtersShown() const
{
    return !isDn() || m_filters.panelOpen || activeFilters() > 0 ||
           !m_filters.search.trimmed().isEmpty();
}

// Changes the filters and redraws without asking the server; the list keeps its old rows until
// applyFilters() or another reload. Since render() rebuilds the content, the edit must store
// everything worth keeping in the filters.
void MfgDocsScreen::editFilters(const std::function<void(Filters &)> &edit)
{
    edit(m_filters);
    render();
}

void MfgDocsScreen::applyFilters()
{
    reload();
}

// Renders before reloading, so the fields are seen empty at once and not only when the answer
// comes.
void MfgDocsScreen::clearFilters()
{
    resetFilters();
    render();
    reload();
}

// Clears what narrows the list but leaves panelOpen alone, so an opened panel stays open. It
// neither renders nor reloads; the callers do both. A new filter field has to be cleared here too,
// or it survives "clear".
void MfgDocsScreen::resetFilters()
{
    m_filters.search.clear();
    m_filters.client.clear();
    m_filters.product.clear();
    m_filters.order.clear();
    m_filters.group.clear();
    m_filters.period.clear();
    m_filters.status.clear();
    m_filters.month.clear();
    m_filters.year.clear();
    m_filters.deliveryDate.clear();
    m_filters.showCanceled = false;
    m_filters.accessPending = false;
}

void MfgDocsScreen::toggleFilterPanel()
{
    // Starts from what is visible, not from the stored flag. While a filter or a search is set,
    // the panel stays visible whatever the flag says, because filtersShown() also looks at those.
    m_filters.panelOpen = !filtersShown();
    render();
}

// Turns a tap on a summary card into filters. "access" drops every other filter first; the other
// cards replace group and status and keep the search, client and period. "canceled" is a status,
// not a group: it sends status=canceled without status_group, while "all" empties both, so neither
// key is sent.
void MfgDocsScreen::chooseCard(const QString &card)
{
    if (card == QLatin1String("access")) {
        resetFilters();
        m_filters.accessPending = true;
        render();
        reload();
        return;
    }
    m_filters.accessPending = false;
    if (card == QLatin1String("canceled")) {
        m_filters.group.clear();
        m_filters.status = QStringLiteral("canceled");
    } else {
        m_filters.group = card == QLatin1String("all") ? QString() : card;
        m_filters.status.clear();
        m_filters.showCanceled = false;
    }
    render();
    reload();
}

void MfgDocsScreen::setTab(const QString &tab)
{
    // Without this check a second tap on the current tab would rebuild the content, putting a
    // fresh generate pane in place of the one being filled in.
    if (tab == m_tab)
        return;
    m_tab = tab;
    render();
}

// ---- loading

QCoro::Task<void> MfgDocsScreen::load(KLoadTicket ticket)
{
    const QString url = area::mfg_docs::endpoints::kMfgDocsPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, query());
    kjson::Object answer = co_await std::move(pending);
    // The ticket is asked after the wait and before any member is touched; a load that no longer
    // counts must not overwrite the page. A failed request leaves by its exception above, so the
    // previous page stays too.
    if (!ticket)
        co_return;
    m_page = MfgDocsPage::fromJson(answer);
    // The tab strip is built only for editors. Without this reset, someone who may not edit would
    // keep a tab in m_tab that is not shown and could not be left.
    if (!isDn() && !m_page->canEdit)
        m_tab = QStringLiteral("list");
    render();
    startOpen();
}

// Opens the record named in the arguments, once in the life of the screen. Ids start at 1, so 0 or
// less means none was asked for. m_opened is set before the timer is queued, so a later load
// cannot open the record a second time.
void MfgDocsScreen::startOpen()
{
    if (m_opened || m_args.record < 1)
        return;
    m_opened = true;
    // After the first frame: the screen is on its page before the record covers it.
    QTimer::singleShot(0, this, [this] { runTask(openDetail(m_args.record)); });
}

// Starts an action from a plain click handler, which cannot wait for it. Nobody receives the
// result, so actions show their own outcome to the user.
void MfgDocsScreen::runTask(QCoro::Task<void> task)
{
    kDetach(std::move(task), QStringLiteral("mfg_docs action"));
}

// ---- actions

QCoro::Task<void> MfgDocsScreen::post(kjson::Object body, bool openAfter)
{
    // One post at a time: a second one started meanwhile ends here without a message and is not
    // queued.
    if (m_busy)
        co_return;
    QPointer<MfgDocsScreen> guard(this);
    m_busy = true;
    // Redraws with the flag set, so the sync button shows as busy; the render at the end takes
    // that back.
    render();
    kjson::Object full;
    full["doc"] = kjson::jstr(m_args.kind);
    for (const auto &entry : body)
        full[entry.key()] = entry.value();
    const QString url = area::mfg_docs::endpoints::kMfgDocsPage.url();
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(url, kjson::Value(full));
        const kjson::Object answer = co_await std::move(posting);
        if (!guard)
            co_return;
        mdkit::toast(this, mdkit::flash(kjson::str(answer, "message")));
        // The reload comes before the record opens, so the list under the detail page already
        // holds the result of the action.
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
        const qint64 open = kjson::integer(answer, "open");
        if (openAfter && open > 0) {
            // The record opens over the list, so closing it does not lead back to the generate or
            // settings tab.
            if (m_tab != QLatin1String("list")) {
                m_tab = QStringLiteral("list");
                render();
            }
            // The record opens while busy is cleared below: the detail page is awaited apart.
            runTask(openDetail(open));
        }
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        mdkit::toast(this, mdkit::flash(kFailureText(error)), true);
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcMfgDocs) << "[mfg_docs] post failed:" << error.what();
        mdkit::toast(this, S::t(QStringLiteral("common_error")), true);
    }
    if (!guard)
        co_return;
    // Success and both kinds of failure all arrive here. A way out that skipped this while the
    // screen lives would leave the flag set and block each later post.
    m_busy = false;
    render();
}

QCoro::Task<void> MfgDocsScreen::openDetail(qint64 id)
{
    if (id < 1)
        co_return;
    QPointer<MfgDocsScreen> guard(this);
    // Measured on the window, whereas render() goes by the screen's own width; the two can differ
    // when the screen fills just part of the window.
    const bool wide = window() && window()->width() >= KTheme::kBreakpointWide;
    QCoro::Task<bool> showing = mdShowDetail(this, m_args.kind, id, wide);
    const bool changed = co_await std::move(showing);
    // Closing the record without a change costs no request; the list is reloaded only when the
    // detail page reports one.
    if (!guard || !changed)
        co_return;
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}

QCoro::Task<void> MfgDocsScreen::syncDrafts()
{
    QPointer<MfgDocsScreen> guard(this);
    const qint64 n = m_page ? m_page->pendingSource : 0;
    QCoro::Task<bool> asking =
        mdkit::confirm(this, S::f(QStringLiteral("md_sync_confirm"), {{QStringLiteral("n"), n}}));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "sync_drafts";
    QCoro::Task<void> posting = post(std::move(body));
    co_await std::move(posting);
}

// Asks first and posts only on a yes. The question and the body are taken by value because the
// coroutine goes on after its caller has returned; references to the caller's locals would dangle
// by then.
QCoro::Task<void> MfgDocsScreen::askAndPost(QString question, bool danger, kjson::Object body,
                                            bool openAfter)
{
    QPointer<MfgDocsScreen> guard(this);
    QCoro::Task<bool> asking = mdkit::confirm(this, std::move(question), danger);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    QCoro::Task<void> posting = post(std::move(body), openAfter);
    co_await std::move(posting);
}

// Not a coroutine itself: it builds the body and hands back the task of askAndPost(). The final
// true makes post() open the record whose id the answer gives under "open", provided it is above
// 0.
QCoro::Task<void> MfgDocsScreen::regenerate(qint64 id)
{
    kjson::Object body;
    body["action"] = "regenerate";
    body["id"] = id;
    return askAndPost(S::t(QStringLiteral("md_regen_confirm")), false, std::move(body), true);
}

QCoro::Task<void> MfgDocsScreen::deleteInvoice(qint64 id)
{
    kjson::Object body;
    body["action"] = "delete_invoice";
    body["id"] = id;
    return askAndPost(S::t(QStringLiteral("md_delete_confirm")), true, std::move(body), false);
}

// Cancelling is a status transition to "canceled" and keeps its own action, apart from
// deleteInvoice(), which sends "delete_invoice". Both ask with the danger look and open nothing
// afterwards.
QCoro::Task<void> MfgDocsScreen::cancelInvoice(qint64 id)
{
    kjson::Object body;
    body["action"] = "transition";
    body["id"] = id;
    body["to"] = "canceled";
    return askAndPost(S::t(QStringLiteral("md_cancel_confirm")), true, std::move(body), false);
}

QCoro::Task<void> MfgDocsScreen::openPdf(qint64 id, QString name)
{
    kjson::Object q;
    q["doc"] = kjson::jstr(m_args.kind);
    q["op"] = "pdf";
    q["id"] = id;
    QCoro::Task<void> opening =
        mdkit::openFile(this, name + QStringLiteral(".pdf"), std::move(q), name);
    co_await std::move(opening);
}

// Called by the generate pane when it is done. It goes to the list, reloads, then opens the new
// document; an id below 1 stops after the reload. The pane's wait ends only when the detail page
// has finished.
QCoro::Task<void> MfgDocsScreen::generated(qint64 id)
{
    QPointer<MfgDocsScreen> guard(this);
    m_tab = QStringLiteral("list");
    render();
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
    if (!guard || id < 1)
        co_return;
    QCoro::Task<void> opening = openDetail(id);
    co_await std::move(opening);
}

// ---- frame

void MfgDocsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    const bool wide = event->size().width() >= KTheme::kBreakpointWide;
    // Rebuilds only when the width crosses the breakpoint, not at each step of a drag. Before the
    // first page there is nothing to lay out, and the render that follows the load measures the
    // width itself.
    if (wide != m_wide && m_page)
        render();
}

void MfgDocsScreen::render()
{
    m_openWeb->setVisible(m_page && !m_page->webUrl.isEmpty());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // Must be set before buildContent(), since the builders read m_wide for margins, direction and
    // the choice between table and cards.
    m_wide = width() >= KTheme::kBreakpointWide;
    m_frame.showContent(buildContent());
}

// Chooses the panes. Tabs, generate and settings need both the invoice kind and the right to edit;
// everything else gets the list, so a delivery-note screen opened with the tab "generate" still
// shows its list.
QWidget *MfgDocsScreen::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("md-content"));
    auto *column = new QVBoxLayout(content);
    const int side = m_wide ? 20 : 12;
    column->setContentsMargins(side, KTheme::kSpaceM, side, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(buildHero());
    const bool edit = canEdit();
    if (!isDn() && edit)
        column->addWidget(buildTabs());
    if (!isDn() && edit && m_tab == QLatin1String("generate")) {
        column->addWidget(buildGeneratePane());
    } else if (!isDn() && edit && m_tab == QLatin1String("settings")) {
        column->addWidget(buildSettings());
    } else {
        if (!isDn() && edit) {
            auto *create = new MdButton(
                S::t(QStringLiteral("md_inv_create_btn")), QStringLiteral("note_add"),
                [this] { setTab(QStringLiteral("generate")); }, QStringLiteral("primary"), false,
                false);
            create->setObjectName(QStringLiteral("md-inv-create"));
            column->addWidget(create, 0, Qt::AlignLeft);
        }
        column->addWidget(buildCards());
        column->addWidget(buildFilters());
        column->addWidget(m_wide ? buildTable() : buildCardList());
    }
    // Takes up the spare height, so short content stays at the top instead of spreading out.
    column->addStretch(1);
    return content;
}

// Builds the title block and its buttons. It reads m_page without a check, so it may run only once
// a page exists, which render() sees to. Sync and template buttons belong to delivery notes;
// invoices reach their templates through the settings tab.
QWidget *MfgDocsScreen::buildHero()
{
    const MfgDocsPage &page = *m_page;
    auto *hero = new QWidget;
    hero->setObjectName(QStringLiteral("md-hero"));
    auto *box = new QBoxLayout(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, hero);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(KTheme::kSpaceM);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceM);
    auto *tile = new KIconView(
        KIcons::named(isDn() ? QStringLiteral("description") : QStringLiteral("request_quote"),
                      mdpal::kIndigo),
        28, mdpal::kIndigo);
    head->addWidget(tile, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title =
        new KKitLabel(S::t(isDn() ? QStringLiteral("md_title_dn") : QStringLiteral("md_title_inv")),
                      mfg_docs_type::kBuildHeroTitleBoldPx, QFont::Bold, mdpal::kInk);
    title->setObjectName(QStringLiteral("md-title"));
    titles->addWidget(title);
    auto *sub =
        new KKitLabel(S::t(isDn() ? QStringLiteral("md_sub_dn") : QStringLiteral("md_sub_inv")),
                      mfg_docs_type::kBuildHeroSubNormalPx, QFont::Normal, mdpal::kMuted);
    sub->setWordWrap(true);
    titles->addWidget(sub);
    head->addLayout(titles, 1);
    box->addLayout(head, 1);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(KTheme::kSpaceS);
    if (isDn() && canEdit()) {
        auto *sync = new MdButton(
            S::t(QStringLiteral("md_sync_drafts")), QStringLiteral("auto_fix_high"),
            [this] { runTask(syncDrafts()); }, QStringLiteral("primary"), false, false);
        sync->setObjectName(QStringLiteral("md-sync"));
        sync->setBusy(m_busy);
        sync->setCount(int(page.pendingSource));
        controls->addWidget(sync);
    }
    if (isDn()) {
        auto *templ = new MdButton(
            S::t(QStringLiteral("md_template")), QStringLiteral("table_chart"),
            [this] { runTask(openTemplates()); }, QStringLiteral("secondary"), true, false);
        templ->setObjectName(QStringLiteral("md-template"));
        // The sync button's label may wrap; this one keeps its one word whole.
        templ->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (page.hasTemplate)
            templ->setTrailing(mdPill(S::t(QStringLiteral("md_template_on")), mdpal::kTemplateOn,
                                      mdpal::kSurface));
        controls->addWidget(templ);
    }
    auto *internal = mdPill(S::t(QStringLiteral("md_internal")), mdpal::kInternal.bg,
                            mdpal::kInternal.fg, QStringLiteral("lock"));
    internal->setObjectName(QStringLiteral("md-internal"));
    if (m_wide) {
        controls->addWidget(internal, 0, Qt::AlignVCenter);
        box->addLayout(controls);
    } else {
        // Narrow: the buttons get the whole row, the pill goes below them.
        controls->addStretch(1);
        box->addLayout(controls);
        box->addWidget(internal, 0, Qt::AlignLeft);
    }
    return hero;
}

QWidget *MfgDocsScreen::buildTabs()
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("md-tabs"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    const QList<std::tuple<QString, QString, QString>> tabs{
        {QStringLiteral("list"), S::t(QStringLiteral("md_tab_list")), QStringLiteral("list")},
        {QStringLiteral("generate"), S::t(QStringLiteral("md_tab_generate")),
         QStringLiteral("auto_fix_high")},
        {QStringLiteral("settings"), S::t(QStringLiteral("md_tab_settings")),
         QStringLiteral("table_chart")},
    };
    // The key serves three times: compared with m_tab, as the end of the object name ("generate"
    // gives "md-tab-generate") and as the value for setTab(). The click handler keeps its own
    // copy, because the list is gone when this method returns.
    for (const auto &[key, label, icon] : tabs) {
        auto *tab = new MdTabButton(label, icon, key == m_tab);
        tab->setObjectName(QStringLiteral("md-tab-") + key);
        connect(tab, &QAbstractButton::clicked, this, [this, key] { setTab(key); });
        row->addWidget(tab);
    }
    row->addStretch(1);
    return strip;
}

QWidget *MfgDocsScreen::buildGeneratePane()
{
    QPointer<MfgDocsScreen> self(this);
    return new MdGeneratePane([self](qint64 id) -> QCoro::Task<void> {
        // The pane may call back after the screen is gone; it then gets a task that finishes at
        // once, so it can await the result either way. The inner lambda captures nothing, so its
        // task does not depend on the closure, which ends with this statement.
        if (!self)
            return []() -> QCoro::Task<void> { co_return; }();
        return self->generated(id);
    });
}

QWidget *MfgDocsScreen::buildSettings()
{
    const MfgDocsPage &page = *m_page;
    auto *settings = new QWidget;
    settings->setObjectName(QStringLiteral("md-settings"));
    auto *column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);

    auto *billing = new QWidget;
    auto *billingColumn = new QVBoxLayout(billing);
    billingColumn->setContentsMargins(0, 0, 0, 0);
    billingColumn->setSpacing(10);
    auto *text =
        new KKitLabel(S::t(QStringLiteral("md_set_billing_text")),
                      mfg_docs_type::kBuildSettingsTextNormalPx, QFont::Normal, mdpal::kInk);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    billingColumn->addWidget(text);
    auto *clients = new MdButton(
        S::t(QStringLiteral("md_set_clients")), QStringLiteral("business"),
        [] { kDetach(KNav::instance().open(QStringLiteral("client")), QStringLiteral("clients")); },
        QStringLiteral("primary"), true, false);
    clients->setObjectName(QStringLiteral("md-set-clients"));
    billingColumn->addWidget(clients, 0, Qt::AlignLeft);
    column->addWidget(mdSectionCard(S::t(QStringLiteral("md_set_billing")),
                                    QStringLiteral("settings"), billing,
                                    QStringLiteral("md-set-billing")));

    auto *tpl = new QWidget;
    auto *tplColumn = new QVBoxLayout(tpl);
    tplColumn->setContentsMargins(0, 0, 0, 0);
    tplColumn->setSpacing(10);
    auto *state =
        new KKitLabel(!page.hasTemplate ? S::t(QStringLiteral("md_tpl_none"))
                                        : S::f(QStringLiteral("md_tpl_active"),
                                               {{QStringLiteral("name"), page.templateName}}),
                      mfg_docs_type::kBuildSettingsStateDemiBoldPx, QFont::DemiBold, mdpal::kInk);
    state->setObjectName(QStringLiteral("md-set-tpl-state"));
    // The template's name comes from the data; as plain text, any markup in it is shown literally.
    state->setTextFormat(Qt::PlainText);
    state->setWordWrap(true);
    tplColumn->addWidget(state);
    // The same answer that openTemplates() uses, so the button's icon and label match what a click
    // does: the dialog for a template manager, the web page for others, who also get the
    // explaining line.
    const bool manager = templateManager();
    if (!manager) {
        auto *web =
            new KKitLabel(S::t(QStringLiteral("md_tpl_web")),
                          mfg_docs_type::kBuildSettingsWebNormalPx, QFont::Normal, mdpal::kMuted);
        web->setObjectName(QStringLiteral("md-set-tpl-web"));
        web->setTextFormat(Qt::PlainText);
        web->setWordWrap(true);
        tplColumn->addWidget(web);
    }
    auto *open = new QPushButton(
        KLucide::icon(manager ? QStringLiteral("table") : QStringLiteral("external-link"),
                      mdpal::kPrimary, 18),
        S::t(manager ? QStringLiteral("md_template") : QStringLiteral("gw_open_web")));
    open->setObjectName(QStringLiteral("mfg-invoice-templates"));
    open->setIconSize(QSize(18, 18));
    // Outlined, so that the blue icon stands out instead of vanishing on a filled blue button.
    open->setProperty("kind", QStringLiteral("outlined"));
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this, [this] { runTask(openTemplates()); });
    tplColumn->addWidget(open, 0, Qt::AlignLeft);
    column->addWidget(mdSectionCard(S::t(QStringLiteral("md_set_tpl")),
                                    QStringLiteral("table_view"), tpl,
                                    QStringLiteral("md-set-tpl")));
    return settings;
}

bool MfgDocsScreen::templateManager() const
{
    return m_page && m_page->templateManager;
}

// Opens template management in the dialog or on the web. The address starts from the page's webUrl
// for delivery notes and from settingsUrl for invoices, and is worked out before the wait, so a
// reload meanwhile does not alter it. The web way ends without a reload; the dialog brings one
// only when it reports a change.
QCoro::Task<void> MfgDocsScreen::openTemplates()
{
    if (!m_page)
        co_return;
    QPointer<MfgDocsScreen> guard(this);
    const QString url =
        mdTemplateWebUrl(m_args.kind, isDn() ? m_page->webUrl : m_page->settingsUrl);
    if (!templateManager()) {
        kOpenWeb(url);
        co_return;
    }
    QCoro::Task<bool> showing = MdTemplateDialog::show(this, m_args.kind, url);
    const bool changed = co_await std::move(showing);
    if (!guard || !changed)
        co_return;
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}
