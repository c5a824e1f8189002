#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/model/purchase_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <memory>

class DadiApi;
class KAreaRegistry;
class KTabStrip;
class QStackedWidget;

namespace area::floor_requests {

class PurchaseForm;
class PurchaseOrdersView;

/// The floor's purchase screen: one page from the server shown in two tabs, the request form
/// (`PurchaseForm`) and the worker's orders (`PurchaseOrdersView`). Opened by the route
/// "dadi_purchase" without a stock item and by stock by QR with one, which the form fills
/// itself from.
///
/// Loads through the screen's load cycle: a page whose `ok` is not true fails the load. A
/// failed first load shows the failed-load pane with the floor's "unable to load" and "try
/// again"; a failed reload keeps the tabs and the form's values and shows a red snack bar.
/// The form lives as long as the screen (a reload hands it the new page); the orders tab is
/// made anew each time it is chosen. After a saved request the page reloads and the orders
/// tab shows. Owned by its navigator page; UI thread.
class DadiPurchaseScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kScreen[] = "DadiPurchaseScreen";

    DadiPurchaseScreen(DadiApi &api, DadiS texts, qint64 stockItemId, QWidget *parent = nullptr);
    ~DadiPurchaseScreen() override;

    [[nodiscard]] const PurchasePage *page() const { return m_page.get(); }
    [[nodiscard]] PurchaseForm *form() const { return m_form; }
    [[nodiscard]] PurchaseOrdersView *orders() const { return m_orders; }
    [[nodiscard]] KTabStrip *tabs() const { return m_tabBar; }
    [[nodiscard]] int tab() const;
    /// Shows the form (0) or the orders (1, made anew).
    void setTab(int tab);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    QCoro::Task<void> afterSubmit();
    void showPage(std::shared_ptr<const PurchasePage> page);

    DadiApi &m_api;
    DadiS m_texts;
    qint64 m_stockItemId;
    KScreenFrame m_frame;
    std::shared_ptr<const PurchasePage> m_page;
    KTabStrip *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    PurchaseForm *m_form = nullptr;
    QPointer<PurchaseOrdersView> m_orders;
};

/// Registers "DadiPurchaseScreen" {stockItemId, lang} with the floor's screens.
void registerDadiPurchaseScreen(KAreaRegistry &registry);

} // namespace area::floor_requests
