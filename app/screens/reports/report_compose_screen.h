#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "screens/reports/model/report_compose_page.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

class KAppBar;
class KLoading;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// A reply of the report assistant as the chat shows it: the text without its first
/// "pellix-action" block, and that block's object when it decodes to one.
struct ReportPellixReply {
    QString text;
    std::optional<ReportPellixAction> action;
};

/// Files a new incident or issue report. It opens on a chat with the assistant Pellix, who talks
/// the problem through with the user's photos and files and can file a bug, idea or guide by
/// itself, or offers the incident form or an attendance request; from the chat the user can
/// switch to the manual form (the type cards, then the chosen type's details). The form, its
/// types and every label come from "report_form.php"; reports go to "report_submit.php" as
/// multipart form data, and the screen closes with `true` once one was sent.
///
/// Files dropped on the window while it is shown join the chat's files on the chat step and the
/// form's files on the others. Everything that follows an awaited request or pause checks that
/// the screen still exists; closed meanwhile, nothing more is sent or shown. Owned by its
/// navigator; UI thread.
class ReportComposeScreen final : public KScreen {
    Q_OBJECT
public:
    /// One chat message: role "assistant", "user" or "system", its text and, for an assistant
    /// reply, the action it carries.
    struct Msg {
        QString role;
        QString text;
        std::optional<ReportPellixAction> action;
    };

    /// The page title sent with every report and chat message.
    static constexpr const char kPageTitle[] = "BRISEL App";
    /// Polls for a reply whose sending failed on the way, and the pause before each.
    static constexpr int kPeekPolls = 12;
    static constexpr std::chrono::milliseconds kPeekPause{5'000};
    /// How long the chat shows a report the assistant filed before the screen closes.
    static constexpr std::chrono::milliseconds kFiledPause{900};

    explicit ReportComposeScreen(QList<RPickedFile> initialFiles = {}, QString presetText = {},
                                 QWidget *parent = nullptr);
    ~ReportComposeScreen() override;

    /// Opens the manual form instead of the chat once the form is loaded: "type" (the type
    /// cards) or a type key (that type's details).
    void openAt(QString step);

    [[nodiscard]] const QString &step() const { return m_step; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const std::optional<ReportComposePage> &form() const { return m_form; }
    [[nodiscard]] const QList<Msg> &messages() const { return m_msgs; }
    [[nodiscard]] const QList<RPickedFile> &chatFiles() const { return m_chatFiles; }
    [[nodiscard]] const QList<RPickedFile> &files() const { return m_files; }
    [[nodiscard]] const std::optional<RPickedFile> &incidentFile() const { return m_incidentFile; }
    [[nodiscard]] int chatId() const { return m_chatId; }
    [[nodiscard]] int departmentId() const { return m_departmentId; }
    [[nodiscard]] const QString &incidentDate() const { return m_incidentDate; }
    [[nodiscard]] bool pageRelated() const { return m_pageRelated; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool filing() const { return m_filing; }
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] QPlainTextEdit *chatInput() const { return m_input; }
    [[nodiscard]] QLineEdit *subjectInput() const { return m_subject; }
    [[nodiscard]] QPlainTextEdit *descriptionInput() const { return m_description; }
    [[nodiscard]] QLineEdit *linkInput() const { return m_link; }
    [[nodiscard]] QLineEdit *sectorInput() const { return m_sector; }
    [[nodiscard]] QString title() const;

    /// The label `key` of the loaded form in the user's language ("" when none).
    [[nodiscard]] QString label(std::string_view key) const;

    // What the controls do (also reachable through their widgets).
    void setStep(const QString &step);
    void chooseType(const QString &key);
    void setPageRelated(bool related);
    void chooseDepartment(int id);
    void setIncidentDate(const QString &date);
    void setIncidentFile(std::optional<RPickedFile> file);
    void addChatFiles(const QList<RPickedFile> &files);
    void removeChatFile(int index);
    void addFormFiles(const QList<RPickedFile> &files);
    void removeFormFile(int index);
    /// Files dropped on the window: the chat's on the chat step, the form's on the others.
    void takeDroppedFiles(const QList<RPickedFile> &files);

    /// Sends the chat input's trimmed text to the assistant (the send button).
    QCoro::Task<void> pellixSend();
    /// Sends the details step's report (the send button).
    QCoro::Task<void> submitForm();
    /// Sends one report; `fromPellix` when the assistant files it from the chat.
    QCoro::Task<void> submit(QString type, QString subject, QString description,
                             QList<RPickedFile> files, bool fromPellix = false);
    /// Shows the assistant's reply and starts its action.
    void handleReply(const QString &reply);

    /// Reads a reply: its first action block cut out and decoded.
    [[nodiscard]] static ReportPellixReply parseReply(const QString &reply);
    /// The report type the assistant's action files ("bug", "criativo", "guide"), or "" for
    /// actions that only offer a form.
    [[nodiscard]] static QString filedTypeOf(const ReportPellixAction &action);

Q_SIGNALS:
    /// The chat's messages changed (one added).
    void messagesChanged();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void reloadOnTabFocus() override {}
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyForm(const kjson::Object &form);
    void redraw();
    void updateBar();
    void toast(const QString &text, bool ok);
    void append(Msg msg);
    void scrollChatDown();
    void updateChatControls();
    void closeWithResult();
    /// Waits `delay` on a program timer; false when the screen went away meanwhile.
    QCoro::Task<bool> pause(std::chrono::milliseconds delay);
    QCoro::Task<kjson::Object> peek(QString content);
    void pellixAction(const ReportPellixAction &action);
    void pressAction(const ReportPellixAction &action);
    QCoro::Task<void> pickChatFiles();
    QCoro::Task<void> pickFormFiles();
    QCoro::Task<void> pickIncidentFile();
    QCoro::Task<void> pickIncidentDate();

    // Views (report_compose_chat.cpp builds the chat, report_compose_form.cpp the form steps).
    QWidget *buildChatPane();
    QWidget *bubble(const Msg &msg, int index);
    QWidget *actionButton(const ReportPellixAction &action);
    void rebuildChatStrip();
    QWidget *buildTypeStep();
    QWidget *buildDetailsStep();
    QWidget *incidentFields(QWidget *parent);
    QWidget *filesBlock(QWidget *parent);
    void keepInputs();

    QString m_presetText;
    QString m_openAt;
    std::optional<ReportComposePage> m_form;
    QString m_step = QStringLiteral("pellix");
    int m_chatId = 0;
    QList<Msg> m_msgs;
    QList<RPickedFile> m_chatFiles;
    bool m_sending = false;
    bool m_filing = false;
    QString m_type = QStringLiteral("bug");
    bool m_pageRelated = true;
    int m_departmentId = 0;
    QString m_incidentDate;
    QList<RPickedFile> m_files;
    std::optional<RPickedFile> m_incidentFile;
    bool m_submitting = false;
    bool m_registeredDrop = false;
    /// Pauses in progress: completed with false when the screen goes, so none waits for ever.
    std::vector<KCompletion<bool>> m_pauses;

    // Inputs live as long as the screen, so their text survives moving between the steps.
    QPlainTextEdit *m_input = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_sector = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QPlainTextEdit *m_objective = nullptr;
    QPlainTextEdit *m_solution = nullptr;

    KAppBar *m_bar = nullptr;
    QToolButton *m_back = nullptr;
    QStackedLayout *m_stack = nullptr;
    KLoading *m_loading = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_view = nullptr;
    // The chat pane's parts.
    QScrollArea *m_chatScroll = nullptr;
    QVBoxLayout *m_chatList = nullptr;
    QWidget *m_chatSpinner = nullptr;
    QVBoxLayout *m_chatStripHolder = nullptr;
    QWidget *m_chatStrip = nullptr;
    QToolButton *m_attach = nullptr;
    QToolButton *m_send = nullptr;
    QPushButton *m_other = nullptr;
    // The details step's send button.
    QPushButton *m_submitButton = nullptr;
};
