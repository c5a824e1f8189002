#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/md_document_page.h"
#include "ui/runtime/screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class KAppBar;
class KLoading;
class MdButton;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// The small pure rules of the document page.
namespace mddetail {

/// The width of an item line: quantity times unit price, each with every "," removed and read
/// as a decimal (0 when either does not read), rounded half away from zero. A product that is
/// not finite or beyond a whole number gives 0.
[[nodiscard]] double itemAmount(const QString &qty, const QString &price);
/// The width of a grid cell that is not wide: `cols` columns when `available` is at least 420,
/// else one; 16 between cells.
[[nodiscard]] double gridCellWidth(int available, int cols);
/// The columns of a grid at `available` width.
[[nodiscard]] int gridColumns(int available, int cols);
/// The workbook's file name: every character but A–Z, a–z, 0–9, "_" and "-" as "-", then
/// ".xlsx".
[[nodiscard]] QString excelName(const QString &number);
/// The invoice heading's customer line: client, period and closing day ("末日": month end),
/// with full-width parentheses in Japanese.
[[nodiscard]] QString customerLine(const MdDocumentPage &doc, const QString &lang);
/// A seal's role as shown: the server's four Japanese roles in the session language, any other
/// unchanged.
[[nodiscard]] QString sealLabel(const QString &label);
/// A seal's line under the name, with the server's "your turn" and "creator also approver"
/// phrases in the session language.
[[nodiscard]] QString sealAt(const QString &at);
/// A date as the session language writes it ("—" when it does not start with "YYYY-MM-DD").
[[nodiscard]] QString shownDate(const QString &value);
/// The text of a status of a document kind ("md_<kind>_st_<status>").
[[nodiscard]] QString statusText(const QString &kind, const QString &status);
/// `text` cut to at most `limit` UTF-16 units without splitting a surrogate pair.
[[nodiscard]] QString clip(const QString &text, int limit);

} // namespace mddetail

/// One line of a delivery note as the page holds it (its editors write into it).
struct MdItemRow {
    QString name, pn, qty, unit, price;
    /// Quantity times unit price (`mddetail::itemAmount`).
    [[nodiscard]] double amount() const { return mddetail::itemAmount(qty, price); }
};

/// One manufacturing document, a delivery note ("dn") or an invoice ("inv"), in full: heading,
/// last return, the customer's access (invoices), the seal chain, the action bar (PDF, Excel,
/// one button per workflow step the server offers, restore, regenerate, delete), the fields
/// (editable when the server says so), an invoice's delivery notes and items with the totals,
/// remarks and history.
///
/// Shown as a side panel (`panel`) or as a page; every close (back, the close button, Esc, a
/// click outside the panel) answers whether an action succeeded while it was open: the
/// overlay's result in a panel, the navigator's pop result on a page (`mdShowDetail`).
///
/// Loads go through `KScreen`'s tickets, so an answer of an older load (of the document shown
/// before an action switched to another) is dropped. Actions post through `post`, one at a time
/// (`isBusy`), then reload; a reload replaces unsaved edits. A failed first load shows the
/// failed-load pane, a failed reload keeps the page quietly. Owned by its navigator page or
/// overlay; UI thread.
class MdDetailPage final : public KScreen {
    Q_OBJECT
public:
    MdDetailPage(QString kind, qint64 id, bool panel, QWidget *parent = nullptr);
    ~MdDetailPage() override;

    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] bool isInvoice() const { return m_kind == QLatin1String("inv"); }
    /// The document shown (an action's answer may switch it).
    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] bool isPanel() const { return m_panel; }
    /// The document shown, once a load has read it.
    [[nodiscard]] const std::optional<MdDocumentPage> &page() const { return m_page; }
    [[nodiscard]] bool isChanged() const { return m_changed; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isEditable() const;

    /// The editors' texts ("order_number", "product_number", "customer_code", "remarks",
    /// "adjustment_note", "adjustment_amount").
    [[nodiscard]] QString text(const QString &name) const { return m_texts.value(name); }
    void setText(const QString &name, const QString &text);
    /// The dates ("issue_date", "delivery_date", "due_date") as the server sent them or as
    /// picked ("YYYY-MM-DD").
    [[nodiscard]] QString date(const QString &key) const { return m_dates.value(key); }
    void setDate(const QString &key, const QString &value);
    [[nodiscard]] QString sendMethod() const { return m_sendMethod; }
    void setSendMethod(const QString &method);
    [[nodiscard]] qint64 chosenDn() const { return m_chosenDn; }
    void setChosenDn(qint64 id) { m_chosenDn = id; }
    [[nodiscard]] const QList<MdItemRow> &itemRows() const { return m_rows; }
    /// Appends an empty line to a delivery note (numbered "+" until a save reloads it).
    void addItemRow();
    /// Changes one cell of a line ("name", "pn", "qty", "unit" or "price"); a quantity or a
    /// price updates that line's amount and the subtotal in place, without a rebuild.
    void setItemText(int row, const QString &field, const QString &text);
    /// The sum of the lines' amounts.
    [[nodiscard]] double itemsSubtotal() const;

    /// The invoice's edited header: issue and due date, send method, adjustment (trimmed),
    /// remarks (as typed).
    [[nodiscard]] kjson::Object invoiceHeader() const;

    /// Posts one action with "doc" and "id" first (the body's own entries win), busy meanwhile;
    /// shows the answer's message, switches to the answer's `open`, reloads. "delete_invoice"
    /// closes the page with true instead of reloading. Refused while busy.
    QCoro::Task<void> post(kjson::Object body);
    /// Saves the edited details.
    QCoro::Task<void> save();
    /// Runs one workflow action: the reason of a return, or a confirmation, then the post.
    QCoro::Task<void> transition(MdDocumentAction action);
    /// Asks, then restores the document to the status before it was canceled.
    QCoro::Task<void> restore(MdDocumentStep restore);
    /// Asks, then opens a delivery note for editing again.
    QCoro::Task<void> reopen();
    /// The invoice's own actions, each asking first.
    QCoro::Task<void> addDn();
    QCoro::Task<void> regenerate();
    QCoro::Task<void> deleteInvoice();
    QCoro::Task<void> unlinkDn(qint64 dnId);
    /// Opens a delivery note of the invoice over this page (its result is not used).
    QCoro::Task<void> openDn(qint64 dnId);
    /// Picks a date for `key` (the picker opens on the held date, else today).
    QCoro::Task<void> pickDate(QString key);
    /// Closes the page with its changed flag (every close path ends here).
    void closePage();
    /// Builds the body again from the held page and state (what a load ends with).
    void rebuild() { render(); }

    /// Where a page from this page's window opens as a panel.
    [[nodiscard]] bool wideWindow() const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void setBusy(bool busy);
    void closeWith(bool result);
    /// A button that shows a ring and refuses presses while the page is busy.
    MdButton *busyButton(MdButton *button);
    void runTask(QCoro::Task<void> task, const char *what);

    // The bodies (md_detail_body.cpp) and their blocks (md_detail_blocks.cpp).
    void buildInvoiceBody(QWidget *host, const MdDocumentPage &doc);
    void buildNoteBody(QWidget *host, const MdDocumentPage &doc);
    /// "Restore" to the step before, or a locked button with `blockedText` and the reason as
    /// its tool tip while the step says what blocks it.
    [[nodiscard]] QWidget *restoreButton(const MdDocumentStep &restoreTo,
                                         const QString &blockedText);
    /// The remarks (an editor with its save button `saveText`, or the text) and the history,
    /// closing a body; `what` names the save in the log.
    void remarksAndHistory(QVBoxLayout *column, const MdDocumentPage &doc, bool editable,
                           const QString &saveText, const char *what);
    [[nodiscard]] QWidget *head(const MdDocumentPage &doc, const QString &title,
                                const QString &subtitle);
    [[nodiscard]] QWidget *dateInput(const QString &key);
    [[nodiscard]] QWidget *actionsBar(const QList<QWidget *> &buttons);
    [[nodiscard]] QList<QWidget *> commonActions(const MdDocumentPage &doc, const QString &number);
    [[nodiscard]] QWidget *invoiceNotes(const QList<MdDocumentNote> &dns, bool editable);
    [[nodiscard]] QWidget *invoiceItems(const QList<MdDocumentItem> &items);
    [[nodiscard]] QWidget *addRow(const QList<MdDocumentNote> &addable);
    [[nodiscard]] QWidget *sendMethodCell(bool editable, const MdDocumentFields &fields);
    // The delivery note's own parts (md_note_body.cpp).
    [[nodiscard]] QWidget *textInput(const QString &name);
    [[nodiscard]] QWidget *noteItems(QWidget *host, bool editable, const MdDocumentPage &doc);
    [[nodiscard]] QList<QWidget *> noteButtons(const MdDocumentPage &doc);

    QString m_kind;
    qint64 m_id;
    bool m_panel;
    std::optional<MdDocumentPage> m_page;
    bool m_changed = false;
    bool m_busy = false;
    bool m_backHandled = false;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_dates;
    QString m_sendMethod = QStringLiteral("portal");
    /// What the user changed in the editors since the details were last saved: it stays over
    /// a reload (an added or unlinked note, a regeneration, a refresh).
    QHash<QString, QString> m_typedTexts;
    QHash<QString, QString> m_typedDates;
    std::optional<QString> m_typedSendMethod;
    qint64 m_chosenDn = 0;
    QList<MdItemRow> m_rows;
    int m_savedRows = 0;

    KAppBar *m_bar = nullptr;
    QToolButton *m_openWeb = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QPointer<MdButton>> m_busyButtons;
    QHash<QString, QPointer<QWidget>> m_dateCells;
    QList<QPointer<QLabel>> m_amountLabels;
    QPointer<QLabel> m_subtotalLabel;
};
