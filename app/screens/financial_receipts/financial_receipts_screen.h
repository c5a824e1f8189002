#pragma once

#include "screens/financial_receipts/model/financial_receipts_page.h"
#include "screens/financial_receipts/model/receipt_ledger.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>

#include <exception>
#include <optional>

class QProgressBar;
class ReceiptLedgerTable;

/// The month's expense receipts: the header (back, OCR, add), the month bar (previous, the
/// month picker, next, PDF and Excel exports, the card windows), the key figures, the
/// department chips, the ledger grouped by cash, card brand and unclassified with running
/// balances (a table from 900 pixels of width, cards below) and its totals strip, and the
/// department-by-month totals. Captions are the page's `labels` and `month_labels`.
///
/// Loads run on the screen's tickets (a closed screen or a newer load drops an answer); a failed
/// load shows the failed-load pane in place of the page. Loads, deletes and file actions make
/// the screen busy: the month, header, export and row buttons are disabled meanwhile, the
/// department chips and group tiles stay live. Owned by its navigator page; UI thread.
class FinancialReceiptsScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the ledger is a table.
    static constexpr int kWideFrom = 900;

    /// `args`: the route's "month", "from", "dept" and "editor" (opens the receipt editor over
    /// the first page: "add", "ocr" or a row's id).
    explicit FinancialReceiptsScreen(kjson::Object args, QWidget *parent = nullptr);
    ~FinancialReceiptsScreen() override;

    [[nodiscard]] const std::optional<receipts::FinancialReceiptsPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] const QString &month() const { return m_month; }
    [[nodiscard]] const QString &department() const { return m_dept; }
    [[nodiscard]] const QSet<QString> &openGroups() const { return m_open; }
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] bool isWide() const;

    /// The page's `labels` text of `key` ("" when missing).
    [[nodiscard]] QString t(std::string_view key) const;
    /// The page's `month_labels` text of `key`, or `fallback` when it is empty.
    [[nodiscard]] QString ml(std::string_view key, const QString &fallback) const;
    /// Whether the page grants `right` (only the value true counts).
    [[nodiscard]] bool can(std::string_view right) const;
    /// The ledger's groups of the department's rows.
    [[nodiscard]] QList<receipts::LedgerGroup> groups(const QList<kjson::Object> &rows) const;
    /// A card window's text: its range ("3/16〜4/15") and its closing note; `first` for the
    /// list's first window.
    [[nodiscard]] static QString windowText(const receipts::CardWindow &window, bool first,
                                            const QHash<QString, QString> &deptLabels);

    /// The user's actions, as the controls run them.
    void goMonth(const QString &month);
    void setDepartment(const QString &code);
    void toggleGroup(const QString &key);
    QCoro::Task<void> pickMonth();
    QCoro::Task<void> exportFile(QString format);
    QCoro::Task<void> openAttachment(kjson::Object row);
    QCoro::Task<void> deleteRow(kjson::Object row);
    /// Opens the receipt editor with `row` (none: a new receipt) or in OCR mode; reloads when
    /// it closes with true.
    QCoro::Task<void> edit(std::optional<kjson::Object> row, bool ocr);
    QCoro::Task<void> goBack();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void updateBusy();
    void setActionBusy(bool busy);
    /// Ends an export or an attachment: tells of `failure` when it failed, then takes the
    /// busy state off.
    void endAction(const std::exception_ptr &failure);
    void message(const QString &text);
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] receipts::Period period() const { return receipts::monthRange(m_month); }

    QWidget *buildHeader();
    QWidget *buildMonthBar();
    QWidget *buildKpis();
    QWidget *buildDepartments();
    QWidget *buildLedger();
    QWidget *buildGroupBody(const receipts::LedgerGroup &group);
    QWidget *buildRowCard(const kjson::Object &row, double balance);
    QWidget *buildActions(const kjson::Object &row);
    QWidget *section(const QString &text) const;
    QWidget *button(const QString &kind, const QString &caption, const QString &icon);

    kjson::Object m_args;
    std::optional<receipts::FinancialReceiptsPage> m_page;
    /// The page's rows, kept while the ledger's groups point into them.
    QList<kjson::Object> m_rows;
    QString m_month;
    QString m_dept;
    QSet<QString> m_open;
    bool m_actionBusy = false;
    bool m_editorOpened = false;
    std::optional<bool> m_shownWide;
    KScreenFrame m_frame;
    QList<QPointer<QWidget>> m_busyControls;
    QList<QPointer<ReceiptLedgerTable>> m_tables;
    QPointer<QProgressBar> m_progress;
};
