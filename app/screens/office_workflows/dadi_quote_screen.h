#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/dadi_quote_page.h"
#include "screens/office_workflows/model/quote_pricing.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KKitLabel;
class NativeFormFields;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class WorkflowBody;

/// The quote builder, in five steps: department and product type, the client, the project and
/// commercial fields the server describes, pricing (catalogue or hand-entered line items; for
/// the factory, hours per process plus costs) with a summary of the totals beside it, and a
/// review. Drafts are saved and resumed; "create" asks with the destination and the gross
/// amount first. Everything it shows comes from one load (F5 does nothing: typed values would
/// be lost); nothing is kept on this computer. Owned by its navigator page; UI thread.
class DadiQuoteScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiQuoteScreen(std::optional<QString> preRegistration = std::nullopt,
                             QWidget *parent = nullptr);

    [[nodiscard]] const DadiQuotePage &page() const { return m_page; }
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] const kjson::Object &clientLinks() const { return m_clientLinks; }
    [[nodiscard]] const QList<kjson::Object> &items() const { return m_items; }
    [[nodiscard]] const QList<kjson::Object> &processes() const { return m_processes; }
    [[nodiscard]] const QString &department() const { return m_department; }
    [[nodiscard]] const QString &productType() const { return m_productType; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] qint64 draftId() const { return m_draftId; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// Whether the chosen department's quotes may be edited (its permission is JSON true).
    [[nodiscard]] bool editable() const;
    /// Whether `department` may be chosen.
    [[nodiscard]] bool allowed(const QString &department) const;
    /// The fields the step on show holds.
    [[nodiscard]] QList<kjson::Object> fields() const;
    [[nodiscard]] workflow::QuoteTotals totals() const;
    [[nodiscard]] NativeFormFields *form() const { return m_form; }

    void chooseDepartment(const QString &department);
    void chooseProduct(const QString &productType);
    /// Shows a step at once, without validation.
    void setStep(int step);
    /// Step 1 needs a department and a product type; later steps valid fields.
    void next();
    void previous();
    /// Replaces the field values (what the form reports).
    void setValues(kjson::Object values);
    /// Takes over a saved draft as the quote being built.
    void resume(const kjson::Object &draft);
    /// "create" (after validation and a question) or "save_draft".
    QCoro::Task<void> submit(bool create);
    /// Chooses the client of a slot in the picker.
    QCoro::Task<void> pickClient(QString field, QString label);
    void unlinkClient(const QString &field);
    /// Marks the client as a new one (its fields show).
    void newClient();
    /// Opens the item dialog with a prefill and, when editing, the item's position.
    QCoro::Task<void> editItem(kjson::Object prefill = {}, std::optional<int> index = std::nullopt);
    void removeItem(int index);
    /// What the factory estimate's inputs do.
    void setProcessHours(const QString &key, const QString &text);
    void setProcessRate(const QString &key, const QString &text);

    void reloadOnTabFocus() override {}

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString c(const QString &key) const;
    [[nodiscard]] QString formIdentity() const;
    void render();
    void refreshSummary();
    void applyForm();
    QWidget *departmentCard();
    QWidget *clientCard();
    QWidget *clientSlot(const QString &field, const QString &label);
    QWidget *itemsCard();
    QWidget *factoryCard();
    QWidget *reviewCard();
    QWidget *buttonRow();
    QWidget *draftsCard();
    QWidget *summaryCard();

    std::optional<QString> m_preRegistration;
    DadiQuotePage m_page;
    kjson::Object m_values;
    kjson::Object m_clientLinks;
    QList<kjson::Object> m_items;
    QList<kjson::Object> m_processes;
    QString m_department;
    QString m_productType;
    QString m_error;
    int m_step = 1;
    qint64 m_draftId = 0;
    int m_formVersion = 0;
    bool m_busy = false;
    bool m_loading = true;
    KScreenFrame m_frame;
    QPointer<NativeFormFields> m_form;
    QPointer<QWidget> m_factoryHost;
    QList<QPointer<KKitLabel>> m_summary; ///< subtotal, net, tax, gross
};

/// The client picker of the quote builder: a search over the department's clients (on Enter or
/// the button, at least two characters), the rows with their code, contact, address and e-mail,
/// and a close button. Only the newest search's answer is shown. Closes with the chosen row.
/// Owned by the overlay it is shown in; UI thread.
class DadiClientPicker final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 680;
    static constexpr int kMaxHeight = 650;

    DadiClientPicker(QString department, const QString &title, QHash<QString, QString> copy,
                     QWidget *parent = nullptr);
    /// Shows the picker over `context`'s window; the chosen row as the server sent it, or
    /// nothing.
    static QCoro::Task<std::optional<kjson::Object>>
    open(QWidget *context, QString department, QString title, QHash<QString, QString> copy);

    [[nodiscard]] QLineEdit *input() const { return m_input; }
    [[nodiscard]] const QList<DadiQuoteClient> &rows() const { return m_rows; }
    [[nodiscard]] bool searching() const { return m_searching; }
    QCoro::Task<void> search();
    [[nodiscard]] QSize sizeHint() const override;

private:
    void showRows();

    QString m_department;
    QHash<QString, QString> m_copy;
    QList<DadiQuoteClient> m_rows;
    bool m_searching = false;
    quint64 m_sequence = 0;
    std::shared_ptr<std::optional<kjson::Object>> m_result;
    QLineEdit *m_input;
    QPushButton *m_searchButton;
    QProgressBar *m_progress;
    KKitLabel *m_failure;
    QVBoxLayout *m_rowsColumn;
};
