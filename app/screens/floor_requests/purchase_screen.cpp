/*
 * Hosts the request form and the order list as two tabs over one loaded page. The constructor
 * builds an empty frame with hidden tabs; load() fetches the page and showPage() fills the stack.
 * The form is created once and given later pages, while the order list is made anew whenever its
 * tab is set. After a submit the page is reloaded first and the orders tab opened afterwards.
 */
#include "screens/floor_requests/purchase_screen.h"

#include "screens/floor_requests/model/purchase_args.h"

#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "screens/floor_requests/purchase_form.h"
#include "screens/floor_requests/purchase_orders.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/icons.h"

#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace area::floor_requests {

DadiPurchaseScreen::DadiPurchaseScreen(DadiApi &api, DadiS texts, qint64 stockItemId,
                                       QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_stockItemId(stockItemId)
{
    setObjectName(QString::fromLatin1(kScreen));
    KScreenFrameOptions options;
    options.header = true;
    // The frame's own pull is off; the order view attaches pull to refresh to its own scroll area,
    // using this screen.
    options.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("dadi-purchase"), options);
    m_frame.bar->setTitle(m_texts.purchase());
    m_tabBar = new KTabStrip({}, QStringLiteral("request"), m_frame.header);
    m_tabBar->setObjectName(QStringLiteral("purchase-tabs"));
    m_tabBar->hide();
    m_frame.headerLayout->addWidget(m_tabBar);
    connect(m_tabBar, &KTabStrip::changed, this,
            [this](const QString &key) { setTab(key == QLatin1String("orders") ? 1 : 0); });
    m_stack = new QStackedWidget(m_frame.bodyHost);
    m_stack->setObjectName(QStringLiteral("purchase-stack"));
    m_frame.body->addWidget(m_stack);
}

DadiPurchaseScreen::~DadiPurchaseScreen() = default;

// The stack index doubles as the tab number: the form is added first and gets 0, the order view
// gets 1. Before the first page the stack is empty and this returns -1.
int DadiPurchaseScreen::tab() const
{
    return m_stack->currentIndex();
}

void DadiPurchaseScreen::setTab(int tab)
{
    // Until the first page has arrived there is nothing to switch to, so the call is ignored. This
    // also ensures the form is in the stack before the orders.
    if (!m_form)
        return;
    if (tab == 1) {
        // The orders start again at "mine" each time they are shown.
        if (m_orders) {
            // Removing the old view at once lets its successor take index 1 again. Deletion is
            // deferred because code of the old view may still be on the call stack.
            m_stack->removeWidget(m_orders);
            m_orders->deleteLater();
        }
        m_orders = new PurchaseOrdersView(m_api, m_texts, m_page, this, m_stack);
        m_stack->addWidget(m_orders);
        m_stack->setCurrentWidget(m_orders);
    } else {
        m_stack->setCurrentWidget(m_form);
    }
    m_tabBar->setSelected(tab == 1 ? QStringLiteral("orders") : QStringLiteral("request"));
}

QCoro::Task<void> DadiPurchaseScreen::load(KLoadTicket ticket)
{
    DadiPairs query;
    // An id below 1 means no particular stock item: 0 sends an empty query, 42 sends
    // stock_item_id=42.
    if (m_stockItemId >= 1)
        query.append({QStringLiteral("stock_item_id"), QString::number(m_stockItemId)});
    QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPurchasePath), query);
    const kjson::Object answer = co_await std::move(asking);
    // A ticket that no longer holds after the wait means the answer is dropped, before any member
    // is touched. A failed request throws out of the await above and is not caught here.
    if (!ticket)
        co_return;
    showPage(std::make_shared<const PurchasePage>(PurchasePage::fromJson(answer)));
}

void DadiPurchaseScreen::showPage(std::shared_ptr<const PurchasePage> page)
{
    m_page = std::move(page);
    m_frame.bar->setTitle(m_page->t("epr_page_title"));
    m_tabBar->setTabs({
        {QStringLiteral("request"), m_texts.newRequest(),
         KIcons::named(QStringLiteral("shopping_cart")), std::nullopt},
        {QStringLiteral("orders"), m_page->t("epr_orders"), KIcons::named(QStringLiteral("list")),
         std::nullopt},
    });
    m_tabBar->show();
    if (!m_form) {
        m_form = new PurchaseForm(
            m_api, m_texts, m_page, loadCycle(), [this] { return afterSubmit(); }, m_stack);
        m_stack->addWidget(m_form);
        m_stack->setCurrentWidget(m_form);
        m_tabBar->setSelected(QStringLiteral("request"));
    } else {
        m_form->setPage(m_page);
        // The order view holds the page it was built with, so a visible one is rebuilt to show the
        // new data. A hidden one can wait, since setTab(1) builds a new view anyway.
        if (tab() == 1)
            setTab(1);
    }
    m_frame.body->setCurrentWidget(m_stack);
}

// The reload is awaited before switching so that the order list is built from the page it brings.
// The guard covers a screen closed in the meantime.
QCoro::Task<void> DadiPurchaseScreen::afterSubmit()
{
    QPointer<DadiPurchaseScreen> guard(this);
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
    if (!guard)
        co_return;
    setTab(1);
}

// The cause is ignored on purpose of a uniform text: any failure reads the same here and in the
// error pane.
QString DadiPurchaseScreen::failureText(std::exception_ptr error) const
{
    Q_UNUSED(error);
    return m_texts.loadError();
}

KErrorPane::Options DadiPurchaseScreen::failurePaneOptions() const
{
    KErrorPane::Options options;
    options.message = m_texts.loadError();
    options.retryText = m_texts.retry();
    return options;
}

void registerDadiPurchaseScreen(KAreaRegistry &registry)
{
    // The floor's screens read the language themselves; the stock item comes from the
    // arguments.
    addDadiScreen(registry, QString::fromLatin1(DadiPurchaseArgs::kScreen),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) {
                      // The arguments are read when a screen is created, so each new screen gets
                      // its own stock item.
                      return new DadiPurchaseScreen(
                          api, texts, DadiPurchaseArgs::fromValues(values).stockItemId);
                  });
}

} // namespace area::floor_requests
