#pragma once

#include "screens/management/model/payments_page.h"
#include "screens/management/v19_frame.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace area::management {

/// One month of payment statements passing the issuer, the director and the CEO: the hero with
/// the month's count and total, the statements waiting for the user's stamp (of any month) in a
/// panel above, the month between two arrows, the month's statements and the page on the web.
/// A month given in the form "YYYY-MM" is asked for, else the server chooses; a statement
/// id above 0 opens that statement once the first page shows, when it is among the page's
/// statements (looked for once, on the first page only). An inbox entry of another month
/// switches to that month; of the month shown it opens its statement. A statement opens its
/// detail; a decision taken there reloads the list. Owned by its navigator page; UI thread.
class PaymentsScreen final : public V19Data {
    Q_OBJECT
public:
    PaymentsScreen(QString month, qint64 view, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<PaymentsPage> &page() const { return m_page; }
    /// The month asked for ("" while the server chooses).
    [[nodiscard]] const QString &requestedMonth() const { return m_month; }
    /// Asks for the month `delta` months from the one shown.
    void stepMonth(int delta);
    /// The tap on the inbox entry at `index` of the page shown.
    void openInbox(qsizetype index);
    /// Opens the statement `id` of the page shown, when it is there.
    void openStatement(qint64 id);

    /// The decision flow of a detail: the sheet (a return needs a reason of 2 characters), the
    /// post, its snack bar and, on success, the list loading afresh and the hub's counts. True
    /// when the server accepted the decision; false when the sheet was dismissed, the post
    /// failed, or this screen was closed meanwhile (then nothing is sent or shown).
    [[nodiscard]] QCoro::Task<bool> act(PaymentStatement statement, bool approve);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    void maybeOpen();
    void openKey(const QString &key);
    QCoro::Task<void> openItem(PaymentStatement statement);

    std::optional<PaymentsPage> m_page;
    QString m_month;
    qint64 m_view;
    bool m_opened = false;
};

/// One statement as it was when opened (it does not reload): amount, workflow and loan chips,
/// the approval headline and stamp chain with each step's comment as a red alert, and the
/// statement on the web. When the user holds the pending step, a return and a stamp button run
/// the list's decision flow; both stay disabled from the sheet's opening until the post has
/// answered, and the detail closes when the decision went through. Owned by its navigator page;
/// UI thread.
class PaymentDetailScreen final : public QWidget {
    Q_OBJECT
public:
    PaymentDetailScreen(PaymentsPage page, PaymentStatement statement, PaymentsScreen *owner,
                        QWidget *parent = nullptr);

    [[nodiscard]] const PaymentStatement &statement() const { return m_statement; }
    /// Runs the decision: stamp when `approve`, else return.
    void decide(bool approve);
    [[nodiscard]] bool deciding() const { return m_deciding; }
    /// Shows the decision row busy while a decision runs, or free again.
    void setDeciding(bool deciding);

private:
    PaymentsPage m_page;
    PaymentStatement m_statement;
    QPointer<PaymentsScreen> m_owner;
    QPointer<V19DecisionRow> m_decisions;
    bool m_deciding = false;
};

} // namespace area::management
