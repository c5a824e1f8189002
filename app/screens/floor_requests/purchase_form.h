#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/model/purchase_page.h"
#include "screens/floor_requests/model/purchase_request.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class DadiApi;
class DadiBadgeReader;
class KImagePicker;
class KLoadCycle;
class KTimer;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace area::floor_requests {

/// The purchase request form of the floor's purchase screen: a worker identifies (badge on a
/// workspace with consumption accounts, else the department), names the item and quantity,
/// adds the details and confirms, and the request goes to the server as one multipart post.
///
/// The values live in a `PurchaseRequest`; the form keeps its editors (made once, so typing
/// keeps its focus while the step is laid out again) and lays the current step out on every
/// change. Searches and the asset-class suggestion wait 350 ms after the last edit (timers of
/// `KTimers`) and run on side tickets of the screen's load cycle, so an answer overtaken by a
/// newer query, or arriving after the screen closed or the context changed, is dropped.
/// Failures of searches are silent. Owned by the purchase screen, which outlives it; UI thread.
class PurchaseForm final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kQuietTime{350};
    /// Called after a saved request: the screen reloads and shows the orders.
    using Submitted = std::function<QCoro::Task<void>()>;

    PurchaseForm(DadiApi &api, DadiS texts, std::shared_ptr<const PurchasePage> page,
                 KLoadCycle &cycle, Submitted onSubmitted, QWidget *parent = nullptr);
    ~PurchaseForm() override;

    /// A reloaded page: the lists and texts change, the values stay (no prefill again).
    void setPage(std::shared_ptr<const PurchasePage> page);

    [[nodiscard]] const PurchaseRequest &request() const { return m_request; }
    [[nodiscard]] int step() const { return m_request.step; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool resolving() const { return m_resolving; }
    [[nodiscard]] bool consumption() const;
    [[nodiscard]] const QList<PurchaseStockHit> &stockResults() const { return m_stockResults; }
    [[nodiscard]] const QList<PurchaseSupplierHit> &supplierResults() const
    {
        return m_supplierResults;
    }
    [[nodiscard]] const QList<PurchaseCaseHit> &caseResults() const { return m_caseResults; }
    [[nodiscard]] DadiBadgeReader *badgeReader() const { return m_reader; }
    [[nodiscard]] KImagePicker *imagePicker() const { return m_picker; }

    /// Validates the step and moves on (steps 0 to 2).
    void next();
    /// One step back (not while submitting).
    void back();
    /// Jumps back to a completed step (a step below the current one); others do nothing.
    void goToStep(int step);
    /// Sends the request (step 3). Completes when the outcome is shown.
    QCoro::Task<void> submit();
    /// Identifies the requester by a badge code.
    QCoro::Task<void> resolveRequester(QString code);
    /// Links the work order whose code is in the work-order field.
    QCoro::Task<void> linkOs();
    /// Scans a work order's QR code and links it.
    QCoro::Task<void> scanOs();
    /// Picks the purchase or the delivery date.
    QCoro::Task<void> pickDate(bool purchase);
    /// Takes a photo (camera true) or chooses one.
    QCoro::Task<void> pickPhoto(bool camera);
    /// Back to the defaults (after a saved request).
    void reset();

    // Choices, as the controls make them.
    void chooseOrigin(const QString &key);
    void chooseQuantity(const QString &chip);
    void chooseUnit(const QString &key);
    void chooseType(const std::optional<QString> &key);
    void toggleColor(const QString &key);
    void chooseUrgency(const QString &key);
    void chooseDepartment(qint64 id);
    void chooseZone(const QString &id);
    void chooseDestination(const QString &key);
    void chooseRecentName(const QString &name);
    void chooseStock(int index);
    void chooseSupplier(int index);
    void chooseCase(int index);
    void unlinkStock();
    void unlinkCase();
    void removePhoto();

Q_SIGNALS:
    /// The form was laid out again (a step, a choice, results).
    void rendered();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString t(std::string_view key) const;
    void snack(const QString &text, bool ok);
    void render();
    void placeActionBar();
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildStepper(QWidget *parent);
    QWidget *buildStockCard(QWidget *parent);
    QWidget *buildIdentify(QWidget *parent);
    QWidget *buildRequest(QWidget *parent);
    QWidget *buildDetails(QWidget *parent);
    QWidget *buildConfirm(QWidget *parent);
    void buildActionBar();
    QWidget *chips(QWidget *parent, const QString &group, const QList<PurchaseChoice> &list,
                   const QString &selected, std::function<void(std::optional<QString>)> pick,
                   bool allowNone);
    QWidget *title(QWidget *parent, const QString &text, bool optional = false);
    /// Takes an editor out of the layout being replaced, so it survives the new layout.
    void shelve(QWidget *editor);

    // Edits and their debounced requests.
    void itemEdited(const QString &text);
    void itemChanged(const QString &text);
    void supplierEdited(const QString &text);
    void caseEdited(const QString &text);
    void suggestAssetClass();
    QCoro::Task<void> runSuggest();
    QCoro::Task<void> runStockSearch(QString query);
    QCoro::Task<void> runSupplierSearch(QString query);
    QCoro::Task<void> runCaseSearch(QString query);
    void setEditor(QLineEdit *editor, const QString &text);
    void syncEditors();

    DadiApi &m_api;
    DadiS m_texts;
    std::shared_ptr<const PurchasePage> m_page;
    QPointer<KLoadCycle> m_cycle;
    Submitted m_onSubmitted;
    PurchaseRequest m_request;
    QList<PurchaseStockHit> m_stockResults;
    QList<PurchaseSupplierHit> m_supplierResults;
    QList<PurchaseCaseHit> m_caseResults;
    bool m_busy = false;
    bool m_resolving = false;
    bool m_syncing = false;

    KTimer *m_suggestTimer = nullptr;
    KTimer *m_stockTimer = nullptr;
    KTimer *m_caseTimer = nullptr;
    KImagePicker *m_picker = nullptr;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_shelf = nullptr;
    QWidget *m_bar = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;

    DadiBadgeReader *m_reader = nullptr;
    QLineEdit *m_item = nullptr;
    QLineEdit *m_qtyOther = nullptr;
    QLineEdit *m_typeOther = nullptr;
    QLineEdit *m_supplier = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_osCode = nullptr;
    QLineEdit *m_locationOther = nullptr;
    QPlainTextEdit *m_note = nullptr;
};

} // namespace area::floor_requests
