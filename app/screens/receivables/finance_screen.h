#pragma once

#include "screens/receivables/model/finance_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QString>
#include <QWidget>

#include <optional>

class KKpiTile;

/// One key figure of the finance overview, a stacked key-figure tile: a short bar in its
/// colour, the label, the amount in yen and the count (lines 0, 1 and 2).
[[nodiscard]] KKpiTile *financeBox(const QString &label, double amount, qint64 count,
                                   const QColor &color);

/// The finance overview ("finance" module): what the company has to pay, overdue and due
/// within 7 and 30 days, the payments due soon, the purchases waiting for the user's approval
/// (which opens the approvals inbox on "purchase") and the finance pages on the web. Texts are
/// the application's own; the server sends data only, and nothing is stored.
///
/// Every load shows the loading view until its answer (no old page meanwhile); loads run on
/// the screen's tickets, so the latest answer wins. A failed load shows the failed-load pane
/// with a retry. The hub's approval counts are read when the page is built. Owned by its
/// navigator page; UI thread.
class FinanceScreen final : public KScreen {
    Q_OBJECT
public:
    explicit FinanceScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<FinancePage> &data() const { return m_data; }

    /// "MM/DD" and what follows the day, from a due date of at least 10 characters ("2024-05-31
    /// 10:00" → "05/31 10:00"); "" otherwise.
    [[nodiscard]] static QString dueLabel(const QString &dueDate);

    /// Opens the approvals inbox on the purchases.
    void openApprovals();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *approvalsCard();
    QWidget *upcoming();

    KScreenFrame m_frame;
    std::optional<FinancePage> m_data;
};
