#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "nav/guided_form.h"
#include "screens/office_workflows/model/guided_form_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class GuidedFieldBox;
class GuidedFormTools;
class KImagePicker;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

/// A form the server describes, run one section at a time: the model (`title`, `subtitle`,
/// `color`, `sections` of fields, `labels`, `form_nonce`, `protocol` …) comes from a GET of the
/// workspace's `path` with `query` (plus a form's protocol key), or from `loadData`. Next
/// validates the shown section and moves on; after the last visible section comes a review of
/// every answer, whose Done submits: files of `upload` fields first, one by one, then one
/// multipart post of the query, the answers and the other files (or `submitData`, or the
/// discovery action "create"). An answer may chain a confirmation form, else a success dialog
/// (message, reference, QR) closes the screen with true. Discovery forms keep drafts on the
/// server ("save", "analyze"), show the analysis with its cost estimate in the review, offer
/// the guided assistant and the chat, and once created their quote number and its sharing.
/// A "public_invoice" form shows every section at once beside a summary. Section tools
/// (`GuidedFormTools`) read receipts and look up suppliers, addresses and free vehicles and
/// hand their results back through `applyValues`, `addFiles` and `setFieldOptions`. Answers,
/// typed texts and chosen files live as long as the screen; a reload only adds missing
/// answers. Dropped files go to the only visible file field. Owned by its navigator page; UI
/// thread; late answers of a closed screen change nothing.
class GuidedFormScreen final : public KScreen {
    Q_OBJECT
public:
    using LoadData = KGuidedFormRequest::LoadData;
    using SubmitData = KGuidedFormRequest::SubmitData;

    static constexpr int kSidebarFrom = 1000;
    static constexpr int kSidebarWidth = 240;
    static constexpr int kPageWidth = 1120;
    static constexpr int kDiscoveryPageWidth = 1280;

    explicit GuidedFormScreen(QString path, kjson::Object query = {}, LoadData loadData = {},
                              SubmitData submitData = {}, QWidget *parent = nullptr);
    ~GuidedFormScreen() override;

    // State.
    [[nodiscard]] bool hasData() const { return m_form.has_value(); }
    /// The form's page; only while `hasData`.
    [[nodiscard]] const GuidedFormPage &page() const { return *m_form; }
    /// The server-described form (empty before the first load).
    [[nodiscard]] const kjson::Object &data() const;
    [[nodiscard]] const kjson::Object &answers() const { return m_answers; }
    [[nodiscard]] const QHash<QString, QStringList> &files() const { return m_files; }
    [[nodiscard]] const QHash<QString, qint64> &uploaded() const { return m_uploaded; }
    [[nodiscard]] int section() const { return m_section; }
    [[nodiscard]] bool inReview() const { return m_review; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool toolsBusy() const { return m_toolsBusy; }
    [[nodiscard]] qint64 draftId() const { return m_draftId; }
    [[nodiscard]] const kjson::Object &analysis() const { return m_analysis; }
    [[nodiscard]] const kjson::Object &completed() const { return m_completed; }
    [[nodiscard]] const GuidedShare &share() const { return m_share; }
    [[nodiscard]] const QString &shareStatus() const { return m_shareStatus; }
    /// The red line's text ("" when there is no failure).
    [[nodiscard]] QString errorText() const;
    /// `<base><path>`.
    [[nodiscard]] QString url() const;
    [[nodiscard]] bool discovery() const;
    [[nodiscard]] QString protocol() const;
    /// The form's own text for `key` when it is a non-empty text, else `fallback`.
    [[nodiscard]] QString label(const char *key, const QString &fallback) const;
    /// The sections whose `when` holds, in model order.
    [[nodiscard]] QList<kjson::Object> visibleSections() const;
    /// The visible section at `section`, or an empty one.
    [[nodiscard]] kjson::Object currentSection() const;
    /// The name of the file field dropped files go to, or "" when none takes them.
    [[nodiscard]] const QString &dropField() const { return m_dropField; }
    /// Whether the step sidebar stands in for the step chips now.
    [[nodiscard]] bool showsSidebar() const;

    // What the controls run.
    /// Stores an answer, keeps the shown section and renews the drop target.
    void change(const QString &name, kjson::Value value);
    /// Stores a typed text as the answer without redrawing.
    void typed(const QString &name, const QString &text);
    /// The main button: next section, the review (a discovery form saves and analyses first),
    /// or the submission.
    QCoro::Task<void> advance();
    void navigate(int index, bool review = false);
    /// The back button.
    void back();
    /// Validates the shown section's fields, showing the message under each failing one.
    bool validate();
    QCoro::Task<kjson::Object> discoveryAction(QString action, kjson::Object extra = {});
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> send();
    QCoro::Task<void> shareAction(QString action, QString channel = {});
    /// Opens the file picker (or the camera) for a file field and adds what was chosen.
    QCoro::Task<void> pick(QString name, bool camera = false);
    /// Removes one file, deleting its server attachment first when it was pre-uploaded.
    QCoro::Task<void> removeFile(QString name, QString path);
    /// Takes files dropped on the window for the drop field.
    void dropFiles(const QList<RPickedFile> &files);
    /// Pushes the guided form of a saved draft over this one.
    void openDraft(qint64 id);
    /// Opens a link button's address in the system browser when it is http or https.
    static bool openLink(const QString &url);
    void setToolsBusy(bool busy);

    // What the section tools hand back.
    /// Every entry replaces that field's answer; a field's text input shows its text form.
    void applyValues(const kjson::Object &values);
    /// Adds local files to a file field, each path once (the first keeps its place).
    void addFiles(const QString &name, const QStringList &paths);
    /// Gives every field named `name` the options `options`; an answer none of them offers
    /// becomes the empty text.
    void setFieldOptions(const QString &name, const kjson::Array &options);
    [[nodiscard]] KImagePicker *imagePicker() const { return m_imagePicker; }

    // The assistants of a discovery form (guided_form_assist.cpp).
    [[nodiscard]] const kjson::Array &conversation() const { return m_conversation; }
    /// The guided assistant: questions with ready options; completes when its dialog closes.
    QCoro::Task<void> guidedAssistant();
    /// The free chat; completes when its dialog closes.
    QCoro::Task<void> assistant();
    /// The invoice view's submit: validates every visible section, then sends.
    QCoro::Task<void> submitInvoice();

    /// The controls of a field name shown now (or kept), or null.
    [[nodiscard]] GuidedFieldBox *boxOf(const QString &name) const;
    /// The text input of a field name, or null.
    [[nodiscard]] QWidget *inputOf(const QString &name) const;
    /// How many field controls were built since the screen opened (benchmarks).
    [[nodiscard]] int builtControls() const { return m_builtControls; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class GuidedFieldBox;
    friend class GuidedAssistantDialog;
    friend class GuidedChatDialog;
    [[nodiscard]] const kjson::Value *answer(const QString &name) const;
    /// Takes `model` as the form (its sections and their fields read once).
    void setModel(const kjson::Object &model);
    /// The form of a page already read (`setModel` of a form reads it first).
    void setModel(GuidedFormPage page);
    /// The positions of the visible sections among the model's.
    [[nodiscard]] QList<int> visibleIndexes() const;
    /// The model position of the shown section, or -1.
    [[nodiscard]] int currentIndex() const;
    /// The head of the section at `index` of the form's list (an empty one for none).
    [[nodiscard]] const GuidedSectionHead &headAt(int index) const;
    [[nodiscard]] const QList<kjson::Object> &fieldsAt(int index) const;
    [[nodiscard]] kjson::Object field(const QString &name) const;
    [[nodiscard]] bool editable() const;
    [[nodiscard]] QString requiredMessage() const;
    void setBusy(bool busy);
    void fail(std::exception_ptr error);
    void registerFileDrop();
    void takeConfirmation(const kjson::Object &form);
    QCoro::Task<void> showSuccess(kjson::Object answer);
    QCoro::Task<void> uploadPending(QStringList names);

    // The frame (guided_form_frame.cpp).
    void render();
    void scrollToTop();
    QWidget *completedView();
    /// The review analysis of a discovery form, kept while the review is shown.
    QWidget *reviewAnalysis();
    void updateEstimate();
    /// The invoice face (guided_form_views.cpp).
    void renderInvoice();
    QWidget *invoiceSummary();
    /// The section tools for the visible section `step` (the section face's one view, or one
    /// of the invoice view's two), kept while the screen shows them.
    GuidedFormTools *toolsFor(int slot, int step);
    QWidget *headerPanel();
    QWidget *discoveryTools();
    QWidget *progress();
    QWidget *stepChips();
    QWidget *sidebar();
    QWidget *reviewPanels();
    QWidget *sectionPanel(int index);
    QWidget *buttons();
    /// The grid of a section's visible fields, reusing the kept controls.
    QWidget *fieldsGrid(const QList<kjson::Object> &fields);
    GuidedFieldBox *boxFor(const kjson::Object &field);
    void parkBoxes();
    /// Validates every field of every visible section; true when all pass.
    bool validateAll();
    /// The parts of the column other than the shown section, each kept while its key holds.
    enum class Part { Header, Progress, Steps, Error, Buttons, Sidebar };
    struct KeptPart {
        QPointer<QWidget> widget;
        QString key; ///< what it shows
    };
    /// The part kept for `part` while it shows `key`, else a new one from `make`.
    QWidget *keptPart(Part part, const QString &key, const std::function<QWidget *()> &make);
    void forgetParts();
    /// Puts `parts` into `layout` in order (nothing when it holds them already) and retires
    /// the parts it held that are not among them.
    void setColumnParts(QVBoxLayout *layout, const QList<QWidget *> &parts);

    QString m_path;
    kjson::Object m_query;
    LoadData m_loadData;
    SubmitData m_submitData;

    std::optional<GuidedFormPage> m_form;
    QList<kjson::Object> m_sections;
    QList<QList<kjson::Object>> m_sectionFields;
    /// Not a load: counts the models taken, so the kept parts of an earlier model are made anew.
    int m_modelNo = 0;
    std::exception_ptr m_error;
    kjson::Object m_answers;
    QHash<QString, QStringList> m_files;
    QHash<QString, qint64> m_uploaded;
    kjson::Array m_conversation;
    kjson::Object m_analysis;
    qint64 m_draftId = 0;
    kjson::Object m_completed;
    GuidedShare m_share;
    QString m_shareStatus;
    int m_section = 0;
    bool m_review = false;
    bool m_busy = false;
    bool m_toolsBusy = false;
    QString m_dropField;
    bool m_sidebarShown = false;

    KScreenFrame m_frame;
    QWidget *m_parking;              ///< holds the kept controls between two frames
    QPointer<QWidget> m_page;        ///< the page block, kept while its shape holds
    QVBoxLayout *m_column = nullptr; ///< the parts above the shown section
    QVBoxLayout *m_lower = nullptr;  ///< the red line, the shown section and the buttons
    QPointer<QWidget> m_body;        ///< the shown section's panel or the review
    QString m_bodyKey;               ///< what `m_body` shows
    std::array<KeptPart, 6> m_parts;
    int m_pageWidth = 0;
    QHash<QString, GuidedFieldBox *> m_boxes;
    QPointer<QPushButton> m_mainButton;
    KImagePicker *m_imagePicker;
    int m_builtControls = 0;
    std::array<QPointer<GuidedFormTools>, 3> m_tools; ///< section face, invoice first and third
    QPointer<QWidget> m_analysisPanel;
    QPointer<QLabel> m_estimate;
    QPointer<QWidget> m_invoicePage;
    QString m_invoiceKey;
};
