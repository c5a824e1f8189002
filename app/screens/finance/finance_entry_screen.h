#pragma once

#include "core/json.h"
#include "screens/finance/model/finance_entry_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

class KImagePicker;
class KLoading;
class NativeFormFields;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace area::finance {

class FinanceComposition;
struct FinanceCompositionChange;

/// Where finance staff take documents into the books. The server describes the page (texts, the
/// single form's schema, the folder tree, the batches waiting for review and the received
/// queues); the screen offers the choice of two modes:
/// - single: one document, optionally read by OCR (the read values checked in a dialog first),
///   entered in the server-described form with lookups, folders, an exchange-rate refresh and
///   the manual amount composition, and registered with its file (the screen then closes with
///   true);
/// - batch: PDFs, pictures or a photo, each read by the server into documents that the user
///   reviews (thumbnail, crop, original, rotate, re-read, whole page), sorts into dossiers and
///   commits in one request.
///
/// The page load is the screen's `load` (a newer load supersedes an older one; a successful
/// load also clears the error a failed load left). Every server action runs through `operate`:
/// one at a time, with its own busy bar, its failure in the error pane above the page. Leaving
/// with unsaved work (a touched form, an OCR file, a listed batch) asks first. Opened by the
/// route "finance_entry" (argument "mode": "choose", "single" or "batch"). Owned by its
/// navigator page; UI thread.
class FinanceEntryScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kActionTimeout{360};
    static constexpr int kMaxWidth = 1280;
    static constexpr int kWideBar = 600;
    static constexpr int kTwoFieldsFrom = 660;
    static constexpr int kFieldGap = 18;
    static constexpr int kSideBySideFrom = 740;
    static constexpr int kOcrDialogWidth = 720;
    static constexpr double kOcrDialogHeight = 0.82;
    static constexpr int kPreviewWidth = 1000;
    static constexpr double kPreviewHeight = 0.86;

    explicit FinanceEntryScreen(QString mode, QWidget *parent = nullptr);
    ~FinanceEntryScreen() override;

    [[nodiscard]] const QString &mode() const { return m_mode; }
    [[nodiscard]] const std::optional<FinanceEntryPage> &page() const { return m_page; }
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] const QList<FinanceBatchRef> &batches() const { return m_batches; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] bool dirty() const;
    [[nodiscard]] int formRev() const { return m_formRev; }
    [[nodiscard]] int compRev() const { return m_compRev; }
    [[nodiscard]] const std::optional<QString> &takenKey() const { return m_takenKey; }
    [[nodiscard]] const std::optional<QString> &ocrFile() const { return m_ocrFile; }
    [[nodiscard]] FinanceComposition *composition() const { return m_composition; }
    /// The options a lookup field offers for its current text.
    [[nodiscard]] QStringList lookupOffer(const QString &name) const;

    /// The mode shown (the select buttons and the change-mode button).
    void setMode(const QString &mode);
    /// Loads the page for a received queue (and switches to the batch mode when it works).
    void openQueue(const QString &token);
    /// The text of a single-form entry changed by the user (a lookup's typing).
    void typeLookup(const QString &name, const QString &text);
    /// Chooses option `index` of a lookup's offer.
    void chooseLookup(const QString &name, int index);

    QCoro::Task<void> singleOcr();
    QCoro::Task<void> refreshRate();
    QCoro::Task<void> saveSingle();
    QCoro::Task<void> leave();
    QCoro::Task<void> addBatch();
    QCoro::Task<void> readBatch(FinanceBatchRef batch);
    QCoro::Task<void> cancelBatch(FinanceBatchRef batch);
    QCoro::Task<void> commitBatch(FinanceBatchRef batch);
    QCoro::Task<void> imageAction(FinanceBatchRef batch, QString itemId, QString action);
    QCoro::Task<void> deleteItem(FinanceBatchRef batch, QString itemId);
    QCoro::Task<void> preview(kjson::Value address, bool pdf);

    /// The form fields of an action as they go out (action first; see `financeFormFields`).
    QCoro::Task<kjson::Object> post(QString action, kjson::Object body,
                                    std::optional<QString> file = std::nullopt,
                                    QString fileField = QStringLiteral("source_file"));

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> loadPage(KLoadTicket ticket, QString token);
    void loadEnded();
    void applyPage(FinanceEntryPage page, bool forQueue);

    /// Runs `action` as the screen's one operation (nothing while one runs).
    QCoro::Task<void> operate(std::function<QCoro::Task<void>()> action);
    QCoro::Task<bool> confirm(QString title, QString message);
    QCoro::Task<bool> ask(QString title, QString message, QString keep, QString go, QString goKey);
    QCoro::Task<void> saved(QString message);
    QCoro::Task<QStringList> chooseFiles(bool many);
    QCoro::Task<bool> ocrDialog(kjson::Object *ocr);
    void closeWith(bool result);

    QCoro::Task<void> singleOcrStep(QString path);
    QCoro::Task<void> refreshRateStep();
    QCoro::Task<void> saveStep();
    QCoro::Task<void> readStep(FinanceBatchRef batch);
    QCoro::Task<void> commitStep(FinanceBatchRef batch);
    QCoro::Task<void> imageStep(FinanceBatchRef batch, QString itemId, QString action);

    [[nodiscard]] QString l(std::string_view key) const;
    [[nodiscard]] QString c(std::string_view key) const;
    [[nodiscard]] QString t(std::string_view key) const;

    void render();
    void updateBar();
    void updateMode();
    void updateBusy();
    void updateError();
    void rebuildSingle();
    void rebuildComposition();
    void scheduleSingle();
    void rebuildBatch();
    void scheduleBatch();
    void valuesChanged();
    void touch();
    void fieldChanged(const QString &name, const kjson::Object &next);
    void compositionChanged(const FinanceCompositionChange &change);
    void selectFolder(const kjson::Object &node, const QString &category);
    [[nodiscard]] QWidget *buildChoice();
    [[nodiscard]] QWidget *buildField(const kjson::Object &spec);
    [[nodiscard]] QWidget *buildLookup(const kjson::Object &spec);
    [[nodiscard]] QWidget *buildFolders();
    [[nodiscard]] QWidget *buildFolderNode(const FinanceFolderNode &node, const QString &category,
                                           int depth);
    [[nodiscard]] QWidget *buildBatchCard(const FinanceBatchRef &batch);
    [[nodiscard]] QWidget *buildReview(const FinanceBatchRef &batch, int itemIndex, int groupIndex);
    QWidget *lockable(QWidget *widget);

    QString m_mode;
    std::optional<FinanceEntryPage> m_page;
    kjson::Object m_values;
    QList<FinanceBatchRef> m_batches;
    QSet<QString> m_dismissed;
    bool m_busy = false;
    std::exception_ptr m_error;
    bool m_errorFromLoad = false;
    bool m_touched = false;
    bool m_leaving = false;
    bool m_asking = false;
    int m_formRev = 0;
    int m_compRev = 0;
    std::optional<QString> m_takenKey;
    kjson::Object m_heldValues;
    std::optional<QString> m_ocrFile;
    QString m_pendingToken;
    bool m_singleScheduled = false;
    bool m_batchScheduled = false;

    KScreenFrame m_frame;
    KImagePicker *m_imagePicker = nullptr;
    QToolButton *m_close = nullptr;
    QPointer<QWidget> m_failurePane;
    QPointer<KLoading> m_busyBar;
    QPointer<QVBoxLayout> m_errorHolder;
    QPointer<QWidget> m_errorPane;
    QPointer<QWidget> m_choice;
    QPointer<QWidget> m_changeMode;
    QPointer<QWidget> m_closingRule; ///< "rule_one" again at the end of a form or a batch
    QPointer<QWidget> m_batchHost;
    QPointer<QWidget> m_singleHost;
    QPointer<QWidget> m_singleTop;
    QPointer<QWidget> m_compositionHost;
    QPointer<QWidget> m_singleBottom;
    QPointer<FinanceComposition> m_composition;
    QPointer<QWidget> m_fxButton;
    QList<QPointer<NativeFormFields>> m_fieldForms;
    QList<QPointer<QWidget>> m_lockables;
    QHash<QString, QPointer<QLineEdit>> m_lookups;
};

} // namespace area::finance
