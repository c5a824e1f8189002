#pragma once

#include "core/json.h"
#include "screens/purchasing/model/receipt_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class QProgressBar;
class QToolButton;

/// The goods receipt of one purchase order, named by its scope (a ticket, one of its parts, or
/// an order reference): step 1 the order with its facts; step 2 the evidence, the documents
/// (viewed in the program or saved) and the delivery slip, read by OCR or attached as it is,
/// checked by the server and saved with its review (a review whose save failed can be saved
/// again while the screen is open); step 3 the physical receipt, line by line or the whole
/// order, with the receipt labels; and the cuts per case with their cut labels.
///
/// Every request carries the page's scope (the creation scope before the first page). Loads
/// run on the screen's ticket, so the latest answer wins; a failed load shows the failed-load
/// pane with the failure's words and a retry. While a download or a delivery-slip call runs
/// the screen is busy: a thin bar lies over the page, which takes no input, and no other such
/// call starts. Owned by its navigator page; UI thread.
class ReceiptDetailScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ReceiptDetailScreen(kjson::Object scope, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ReceiptDetailPage> &page() const { return m_page; }
    /// The scope requests carry: the page's "scope" once a page is loaded, else the creation
    /// scope.
    [[nodiscard]] kjson::Object scope() const;
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const std::optional<kjson::Object> &pendingReview() const
    {
        return m_pendingReview;
    }
    [[nodiscard]] bool canEdit() const;

    /// Opens the receive dialog for `item`, or for the whole order without one; reloads when it
    /// answers.
    QCoro::Task<void> receive(std::optional<kjson::Object> item);
    /// Views a document in the program, or saves it (always for `download` and for kinds the
    /// program does not show).
    QCoro::Task<void> attachment(ReceiptDocument document, bool download);
    /// Takes in a delivery slip: picks a file, reads it by OCR when asked, lets the user check
    /// it, attaches it and saves the checked values with it.
    QCoro::Task<void> pick(bool ocr);
    /// Saves the review whose save failed again.
    QCoro::Task<void> retryReview();
    /// Prints the cut labels of the cuts' group at `index`.
    QCoro::Task<void> printCuts(int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QString l(const char *key) const;
    void render();
    void setBusy(bool busy);
    void placeVeil();
    void message(std::exception_ptr error);
    QCoro::Task<void> saveReview(kjson::Object entries);
    QWidget *orderPanel();
    QWidget *evidencePanel();
    QWidget *confirmPanel();
    QWidget *cutsPanel();

    kjson::Object m_creationScope;
    std::optional<ReceiptDetailPage> m_page;
    std::optional<kjson::Object> m_pendingReview;
    bool m_busy = false;
    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QWidget *m_veil = nullptr;
};
