#pragma once

#include "screens/management/model/invoices_page.h"
#include "screens/management/v19_frame.h"

#include <QPointer>

#include <optional>

class KRecordListView;

/// One month of the company's invoices: the invoices waiting for the user's stamp in a panel
/// above, the month between two arrows, the month's invoices and the page on the web. The
/// first load lets the server choose the month; an arrow asks for the month before or after
/// the one shown, with the loading view until it answers. A row opens the invoice; coming
/// back from it loads the list afresh. Owned by its navigator page; UI thread.
class InvoicesScreen final : public V19Data {
    Q_OBJECT
public:
    explicit InvoicesScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<InvoicesPage> &page() const { return m_page; }
    /// The month asked for ("" until an arrow was pressed: the server's choice).
    [[nodiscard]] const QString &requestedMonth() const { return m_month; }
    /// Asks for the month `delta` months from the one shown (from today's month when the page
    /// names none that reads).
    void stepMonth(int delta);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> open(qint64 id);
    void openKey(const QString &key);
    void fitList();

    std::optional<InvoicesPage> m_page;
    QString m_month;
    QPointer<KRecordListView> m_list;
};

/// One invoice: amounts, status and approval chips, dates, the stamp chain with a return's
/// note, and the lines. When the server names the user's pending step, a return and an approve
/// button open the decision sheet (a return needs a reason of 2 characters); the decision is
/// posted to the invoices page, its answer's message shows in a green snack bar (a failure's in
/// a red one), the invoice loads afresh and the hub's counts follow. Both buttons stay disabled
/// from the sheet's opening until the post has answered. Owned by its navigator page; UI thread.
class InvoiceDetailScreen final : public V19Data {
    Q_OBJECT
public:
    explicit InvoiceDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 invoiceId() const { return m_id; }
    [[nodiscard]] const std::optional<InvoiceDetailPage> &page() const { return m_page; }
    /// Runs the decision flow: approve when `approve`, else return.
    void decide(bool approve);
    /// True from the sheet's opening until the post has answered.
    [[nodiscard]] bool deciding() const { return m_deciding; }

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    QCoro::Task<void> act(bool approve);
    void setDeciding(bool deciding);

    qint64 m_id;
    std::optional<InvoiceDetailPage> m_page;
    bool m_deciding = false;
    QPointer<V19DecisionRow> m_decisions;
};
