#pragma once

#include "core/json.h"
#include "screens/automation_finance/model/dx_finance_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QString>

#include <optional>

class KKitLabel;
class QToolButton;
class QVBoxLayout;

namespace area::automation_finance {

class DxfInvoiceTable;
class DxfTabButton;

/// The DX department's finance page: the header with its links to reports and
/// correspondence, the scope hint, the tab strip with its counts and one tab of four (the
/// overview, the customer invoices with their PDFs, the bank-transfer proofs and the costs),
/// all drawn from one answer of dx_finance_page.php. Every text is a label of the answer;
/// only the loading title, the failure texts and "MRR" are the program's.
///
/// Arguments (the route "dx_finance", and the finance web page of the developer module):
/// `fintab` picks the tab ("approvals" opens the invoices' analysis), `invsub` the invoices'
/// sub-tab, `costsub` the costs' sub-view, `client` (a whole number above 0) the client filter
/// of the first load. Loads run through the screen's load cycle (refresh, pull, F5, retry,
/// Apply and Clear); only the newest answer is shown, and it resets the client filter to the
/// answer's `client`. A failed reload keeps the page under a banner with retry. One invoice PDF
/// is fetched at a time; the preview opens over the window. Owned by its navigator page; UI
/// thread.
class DxFinanceScreen final : public KScreen {
    Q_OBJECT
public:
    /// Narrower windows than these change the layout.
    static constexpr int kWideMargin = 600;
    static constexpr int kPickerWide = 700;
    static constexpr int kTableFrom = 900;
    static constexpr int kFlowBeside = 900;
    static constexpr int kSectionsBeside = 1100;
    static constexpr int kTableMinWidth = 1116;
    static constexpr int kCostTableMinWidth = 1230;
    static constexpr std::chrono::seconds kPdfTimeout{120};

    /// `args`: the route's arguments (see `DxFinanceView`).
    explicit DxFinanceScreen(const kjson::Object &args, QWidget *parent = nullptr);
    ~DxFinanceScreen() override;

    [[nodiscard]] const std::optional<DxFinancePage> &page() const { return m_page; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const QString &invSub() const { return m_invSub; }
    [[nodiscard]] const QString &costSub() const { return m_costSub; }
    [[nodiscard]] qint64 client() const { return m_client; }
    [[nodiscard]] const QString &serviceState() const { return m_svcState; }
    [[nodiscard]] const QString &serviceQuery() const { return m_svcQuery; }
    [[nodiscard]] bool payrollShown() const { return m_payShown; }
    /// The services that pass the state filter and the query, in the answer's order.
    [[nodiscard]] QList<DxfService> visibleServices() const;
    [[nodiscard]] qint64 clientPick() const { return m_clientPick; }
    [[nodiscard]] bool automationOpen() const { return m_autoOpen; }
    [[nodiscard]] bool pdfBusy() const { return m_pdfBusy; }
    /// The bar's title: the page's title label, or "loading" while it has none.
    [[nodiscard]] QString title() const;
    /// The page's text of `key` (empty without a page or such a label).
    [[nodiscard]] QString t(const char *key) const;

    void selectTab(const QString &tab);
    void selectInvoiceSub(const QString &sub);
    void selectCostSub(const QString &sub);
    /// The services' state filter ("all" or a state word) and query (kept as typed).
    void selectServiceState(const QString &state);
    void setServiceQuery(const QString &query);
    /// Shows or hides each person's payroll amounts.
    void togglePayroll();
    /// Chooses a client in the picker (0: none); nothing loads.
    void pickClient(qint64 client);
    /// Applies the picked client and loads; Clear drops the filter and loads.
    void applyClient();
    void clearClient();
    void toggleAutomation();
    /// Opens a link of the page (nothing for an empty one).
    void go(const DxfLink &link);
    /// Opens the web page of a tab's operational actions ("invoices", "costs", "furikomi").
    void openWeb(QStringView key);
    /// Opens the web page of the invoices' approval analysis.
    void openAnalysisWeb();
    /// Fetches the PDF of invoice `id` and previews it; nothing while a load or another PDF
    /// fetch runs.
    QCoro::Task<void> showPdf(QString id);

Q_SIGNALS:
    /// The page was drawn anew (after a load, a tab or filter change, a resize across a
    /// breakpoint).
    void rendered();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void syncControls();
    [[nodiscard]] int band() const;
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *head();
    [[nodiscard]] QWidget *scopeHint();
    [[nodiscard]] QWidget *tabStrip();
    [[nodiscard]] QWidget *coreNote();
    // The costs tab (dx_finance_costs.cpp).
    [[nodiscard]] QWidget *costs();
    [[nodiscard]] QWidget *costPanel(const DxfCosts &c);
    [[nodiscard]] QWidget *costSwitch(const DxfCosts &c);
    [[nodiscard]] QWidget *payroll(const DxfCosts &c, int w);
    [[nodiscard]] QWidget *services(const DxfCosts &c, int w);
    [[nodiscard]] QWidget *serviceTable(const QList<DxfService> &rows);
    [[nodiscard]] QWidget *serviceCards(const QList<DxfService> &rows);
    [[nodiscard]] QWidget *serviceCell(const DxfService &s);
    [[nodiscard]] QWidget *payCell(const DxfService &s);
    [[nodiscard]] QWidget *serviceDossier(const DxfService &s);
    [[nodiscard]] QWidget *analysisCell(const DxfService &s);
    [[nodiscard]] QWidget *budgetBreakdown(const DxfCosts &c);
    [[nodiscard]] QWidget *reports(const DxfCosts &c, int w);
    // The tabs (dx_finance_overview.cpp, dx_finance_invoices.cpp, dx_finance_proofs.cpp).
    [[nodiscard]] QWidget *overview(int w);
    [[nodiscard]] QWidget *invoices(int w);
    [[nodiscard]] QString invoiceTitle() const;
    [[nodiscard]] QWidget *invoiceBody(int w);
    /// Shows the chosen sub-tab in the invoices tab on screen; false when there is none.
    bool switchInvoiceSub();
    [[nodiscard]] static QList<qsizetype> tableRows(const QList<qsizetype> &entries);
    [[nodiscard]] QWidget *invoiceTable(const QList<DxfInvoiceEntry> &rows, int w);
    [[nodiscard]] QWidget *invoiceCards(const QList<DxfInvoiceEntry> &rows);
    [[nodiscard]] QWidget *acts(const DxfInvoiceEntry &entry);
    [[nodiscard]] QWidget *pdfButton(const QString &id);
    [[nodiscard]] QWidget *dossierCell(const DxfInvoiceEntry &entry);
    [[nodiscard]] QWidget *chargeCell(const DxfInvoiceEntry &entry);
    [[nodiscard]] QWidget *proofs();
    // The shared builders.
    [[nodiscard]] QWidget *section(const QString &title, QWidget *body, QWidget *trailing,
                                   const QString &key);
    [[nodiscard]] QWidget *webButton(const QString &key);

    QString m_tab;
    QString m_invSub;
    QString m_costSub;
    QString m_svcState = QStringLiteral("all");
    QString m_svcQuery;
    bool m_payShown = false;
    qint64 m_client = 0;
    qint64 m_clientPick = 0;
    bool m_autoOpen = false;
    bool m_pdfBusy = false;
    /// The load cycle's number of the load whose page is shown, so the picker is made anew with
    /// every page.
    int m_shownLoad = 0;
    int m_band = -1;
    std::optional<DxFinancePage> m_page;
    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    /// The invoices tab on screen: its sub-tab chips, section title and the body's holder.
    QList<QPointer<DxfTabButton>> m_invChips;
    QPointer<KKitLabel> m_invTitle;
    QPointer<QWidget> m_invHolder;
    QPointer<QWidget> m_invBody;
    QPointer<DxfInvoiceTable> m_invTable;
};

} // namespace area::automation_finance
