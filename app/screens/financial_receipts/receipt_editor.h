#pragma once

#include "screens/financial_receipts/model/receipt_draft.h"
#include "screens/financial_receipts/model/receipt_editor_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KLoading;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class KFlowLayout;
class QVBoxLayout;
class ReceiptTotals;

/// One draft's form in the receipt editor: in OCR mode a line with the draft's check box,
/// note, saved mark and remove button; the OCR warning; the capture section (department,
/// payment type, company card, expense category, logistics cost kind and texts, the attached
/// file) when the page has departments; the receipt fields (date, category, store, rate,
/// amount, tax, payment method and, outside OCR mode, the memo). Every control writes through
/// `update`; the amount's tax is derived when the amount field loses the focus or a rate is
/// picked. Texts are the page's `labels` and `capture_labels`. Owned by the editor; UI thread.
class ReceiptFields final : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    /// Whether the constructor makes the whole form, or leaves it to `buildNext`.
    enum class Build { Whole, Staged };

    ReceiptFields(std::shared_ptr<receipts::Draft> draft, const receipts::ReceiptEditorPage &page,
                  bool ocr, Action onRemove, Action onChanged, QWidget *parent = nullptr,
                  Build build = Build::Whole);
    ~ReceiptFields() override;

    [[nodiscard]] const std::shared_ptr<receipts::Draft> &draft() const { return m_draft; }
    /// Brings the form in step with its draft: every input whose text differs takes the
    /// draft's (without reporting an edit), the capture section is rebuilt when one of its
    /// values changed, and inputs take input only while `enabled`.
    void sync(bool enabled);
    /// A staged form: makes its next part (in order; each with the controls inside it) and
    /// hands back the widgets made. The form is whole once `built()`; `sync` it then.
    QWidgetList buildNext();
    [[nodiscard]] bool built() const { return m_step >= m_steps.size(); }
    /// Writes `value` under field `key` into the draft, with the amount's and rate's rules,
    /// then tells the editor.
    void update(std::string_view key, const QString &value);
    /// Picks a file for the draft (the attach button).
    QCoro::Task<void> attach();
    /// The calendar button of the date.
    QCoro::Task<void> pickDate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] QString ct(std::string_view key) const;
    /// The memo is 500 pixels wide in a window of 500 or more, else 250.
    void fitMemo();
    [[nodiscard]] QString captureShape() const;
    /// A captioned box of `width` in `host`; `make` makes its input inside the box.
    QWidget *field(QWidget *host, std::string_view key, const QString &caption, int width,
                   const std::function<QWidget *(QWidget *box)> &make);
    QLineEdit *lineEdit(std::string_view key, const QString &name, QWidget *parent);
    QWidget *suggestField(QWidget *host, std::string_view key, std::string_view listKey,
                          const QString &caption, int width);
    QComboBox *choice(std::string_view key, const QList<std::pair<QString, QString>> &options,
                      QWidget *parent);
    QWidgetList makeHead();
    QWidget *buildCapture();
    void rebuildCapture();
    void commitAmount();

    std::shared_ptr<receipts::Draft> m_draft;
    receipts::ReceiptEditorPage m_page;
    bool m_ocr;
    Action m_onRemove;
    Action m_onChanged;
    bool m_enabled = true;
    bool m_syncing = false;
    bool m_departments = false;
    std::map<std::string, QPointer<QLineEdit>, std::less<>> m_inputs;
    QPointer<QPlainTextEdit> m_memo;
    QPointer<QComboBox> m_rate;
    QPointer<QLineEdit> m_amount;
    QVBoxLayout *m_layout = nullptr;
    KFlowLayout *m_flow = nullptr;
    std::vector<std::function<QWidgetList()>> m_steps;
    size_t m_step = 0;
    QWidget *m_capture = nullptr;
    QString m_captureShape;
    QWidget *m_fields = nullptr;
    QCheckBox *m_include = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_saved = nullptr;
    QLabel *m_warning = nullptr;
    QToolButton *m_remove = nullptr;
    QList<QWidget *> m_gated;
};

/// The receipt editor of the expense receipts screen, shown as a dialog: enters one new
/// receipt, corrects a ledger row, or (OCR mode) takes in up to ten receipt files read by the
/// server's OCR, two at a time. One `ReceiptFields` per draft, the month's totals as they will
/// be after saving, and a save that sends the drafts one by one to the page endpoint (JSON, or
/// multipart with the part "image" when a file goes with the draft), locks the saved ones and
/// reports failures by their count. Closes with whether anything was saved. Esc and clicks
/// outside do nothing; while busy (saving, an OCR batch) every input is locked. Answers that
/// arrive after it closed touch nothing. Owned by its overlay; UI thread.
class ReceiptEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxDrafts = 10;
    static constexpr int kOcrWorkers = 2;
    static constexpr std::chrono::milliseconds kOcrTimeout{65'000};

    /// How many photos are prepared for the OCR at once on a machine of `cores` cores: at most
    /// kOcrWorkers, at least one, and with two cores or more never one on every core (the UI
    /// thread keeps one to itself).
    [[nodiscard]] static int ocrPreparationThreads(int cores);

    /// `values`: "page" (the screen's page), "row" (the edited row; null when adding), "ocr",
    /// "period_from" and "period_to".
    explicit ReceiptEditor(const kjson::Object &values, QWidget *parent = nullptr);
    ~ReceiptEditor() override;

    [[nodiscard]] const std::vector<std::shared_ptr<receipts::Draft>> &drafts() const
    {
        return m_drafts;
    }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool changed() const { return m_changed; }
    [[nodiscard]] const QString &errorText() const { return m_error; }
    [[nodiscard]] receipts::Sums totals() const;
    [[nodiscard]] QList<ReceiptFields *> forms() const;

    /// Saves the drafts to be saved, one after another.
    QCoro::Task<void> save();
    /// Picks files and reads them in by OCR (the drop area).
    QCoro::Task<void> ocr();
    /// Closes the dialog with `changed` unless busy.
    void closeEditor();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    struct Batch;
    [[nodiscard]] QString t(std::string_view key) const;
    void refresh();
    [[nodiscard]] ReceiptFields *makeForm(const std::shared_ptr<receipts::Draft> &draft,
                                          ReceiptFields::Build build);
    void addForm(const std::shared_ptr<receipts::Draft> &draft);
    void removeDraft(const receipts::Draft *draft);
    void setBusy(bool busy);
    QCoro::Task<void> ocrWorker(std::shared_ptr<Batch> batch);
    QCoro::Task<bool> sendDraft(std::shared_ptr<receipts::Draft> draft);

    receipts::ReceiptEditorPage m_page;
    std::optional<kjson::Object> m_row;
    bool m_ocr;
    receipts::Period m_period;
    std::vector<std::shared_ptr<receipts::Draft>> m_drafts;
    bool m_busy = false;
    bool m_changed = false;
    QString m_error;

    QToolButton *m_closeSign = nullptr;
    QPushButton *m_drop = nullptr;
    QVBoxLayout *m_formsLayout = nullptr;
    QVBoxLayout *m_totalsHost = nullptr;
    ReceiptTotals *m_totals = nullptr;
    QLabel *m_errorLabel = nullptr;
    KLoading *m_spinner = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_save = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_inner = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_foot = nullptr;
};
