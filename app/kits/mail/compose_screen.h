#pragma once

// The composer: To, Cc, Bcc, subject, the formatted body, the quote, the signature preview and
// attachments; drafts saved as the user types; Send (delayed, with undo) and Schedule.

#include "core/json.h"
#include "kits/mail/model.h"
#include "kits/mail/recipient_field.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class KTimer;
struct KPickOptions;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velmail {

class RichBodyController;
class RichBodyEdit;

enum class ComposeMode { NewMail, Reply, ReplyAll, Forward };

/// "newMail", "reply", "replyAll", "forward".
[[nodiscard]] QString composeModeName(ComposeMode mode);
/// The mode of a name, also in its text form "ComposeMode.<name>"; new mail otherwise.
[[nodiscard]] ComposeMode composeModeOf(const QString &name);

/// One attachment: shown and sent under `name`, read from `path` when sending.
struct ComposeAttachment {
    QString name;
    qint64 size = 0;
    QString path;
    bool operator==(const ComposeAttachment &) const = default;
};

/// What a composer starts from. Values of the registry name "velmail::ComposeScreen": "mode"
/// ("newMail", "reply", "replyAll", "forward"), "to", "cc", "bcc", "subject" (absent: the
/// mode's default), "bodyHtml", "quotedHtml", "attachments" ([{"name", "size", "path"}]),
/// "draftUid" and "source" (the message replied to or forwarded, as the service sends it).
struct ComposeInput {
    static constexpr const char *kScreen = "velmail::ComposeScreen";

    std::optional<QString> to;
    std::optional<QString> cc;
    std::optional<QString> bcc;
    std::optional<QString> subject;
    QString bodyHtml;
    QString quotedHtml;
    QList<ComposeAttachment> attachments;
    std::optional<qint64> draftUid;
    std::optional<MailMessage> source;
    ComposeMode mode = ComposeMode::NewMail;

    [[nodiscard]] static ComposeInput fromValues(const kjson::Object &values);
    [[nodiscard]] kjson::Object toValues() const;
};

/// A message as the service sends it (the fields `MailMessage::fromJson` reads).
[[nodiscard]] kjson::Object messageJson(const MailMessage &message);

/// The To, Cc and subject a mode starts with from `source`, for the user `me` (lower case).
struct ComposeDefaults {
    QString to;
    QString cc;
    QString subject;
};
[[nodiscard]] ComposeDefaults
composeDefaults(ComposeMode mode, const std::optional<MailMessage> &source, const QString &me);
/// The source's subject without its leading "Re:", "Fwd:", "Res:", "Fw:" and "Enc:" prefixes.
[[nodiscard]] QString baseSubject(const QString &subject);
/// The forwarded message's header lines ("app_cp_quote") and its text.
[[nodiscard]] QString quoteOf(const MailMessage &message);

/// After a send: offers, in a snack bar of 8 s in `host`'s window, to save the first recipient
/// (To, Cc, Bcc in order; not the user) whom the contacts do not know as saved; "Add" posts
/// `contacts/save`. At most one per send. UI thread.
QCoro::Task<void> offerAddContacts(QList<Recipient> recipients, QPointer<QWidget> host);

/// The composer (registry name "velmail::ComposeScreen"), pushed on the kit's navigator. Its
/// route ends true when the message went to the send job or was scheduled, false when it was
/// closed or minimised (both save the draft first). A read-only mailbox gets only the banner,
/// the lock and a close button. Drafts are saved 3 s after the last change (one save at a
/// time: a later one waits for the one running and carries its uid). Owned by the navigator;
/// UI thread; answers after it closed change nothing.
class ComposeScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDraftDelayMs = 3000;
    static constexpr qint64 kMaxFileBytes = 26'214'400;
    static constexpr int kMaxFiles = 10;
    static constexpr int kMaxWidth = 920;

    explicit ComposeScreen(ComposeInput input, QWidget *parent = nullptr);
    ~ComposeScreen() override;

    [[nodiscard]] bool readOnly() const;
    [[nodiscard]] ComposeMode mode() const { return m_input.mode; }
    [[nodiscard]] const ComposeInput &input() const { return m_input; }
    [[nodiscard]] RecipientController *to() const { return m_to; }
    [[nodiscard]] RecipientController *cc() const { return m_cc; }
    [[nodiscard]] RecipientController *bcc() const { return m_bcc; }
    [[nodiscard]] RecipientField *toField() const { return m_toField; }
    [[nodiscard]] QLineEdit *subject() const { return m_subject; }
    [[nodiscard]] RichBodyController *body() const { return m_body; }
    [[nodiscard]] RichBodyEdit *editor() const { return m_editor; }
    [[nodiscard]] const QList<ComposeAttachment> &attachments() const { return m_atts; }
    [[nodiscard]] std::optional<qint64> draftUid() const { return m_draftUid; }
    [[nodiscard]] const QString &draftStatus() const { return m_draftStatus; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const QString &quoteHtml() const { return m_quoteHtml; }
    [[nodiscard]] const QString &quoteText() const { return m_quoteText; }
    [[nodiscard]] bool showCc() const { return m_showCc; }
    [[nodiscard]] bool showBcc() const { return m_showBcc; }

    /// No recipient typed or chosen, blank subject and body, no attachment (the quote does not
    /// count).
    [[nodiscard]] bool essentiallyEmpty() const;
    /// The body's text, then a blank line and the quote's text.
    [[nodiscard]] QString bodyText() const;
    /// The body's HTML, "<br><br>" and the quote's HTML (either alone when the other is empty).
    [[nodiscard]] QString bodyHtml() const;
    /// Appends a file; refuses (with its toast) one above 25 MiB or an eleventh.
    bool addAttachment(const QString &name, qint64 size, const QString &path);
    void removeAttachment(int index);
    void setShowCc(bool show);
    void setShowBcc(bool show);
    /// Restarts the 3 s draft timer (nothing while sending or for a read-only mailbox).
    void scheduleDraft();
    QCoro::Task<void> saveDraftNow();
    QCoro::Task<void> pickFiles();
    QCoro::Task<void> pickPhotos();
    /// Asks the file picker with `options` and attaches what it answers, up to the first file
    /// refused.
    QCoro::Task<void> attachPicked(KPickOptions options);
    QCoro::Task<void> attachMenu();
    QCoro::Task<void> insertLink();
    QCoro::Task<void> close();
    QCoro::Task<void> minimize();
    /// Checks the message and hands it to a send job; the composer closes.
    void send();
    QCoro::Task<void> openSchedule();
    /// The recipient lines keep only what parses; the rest stays typed.
    void commitAll();

Q_SIGNALS:
    /// A draft save ended (saved or failed).
    void draftSaveEnded();
    /// A schedule request ended (scheduled or failed).
    void scheduleEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildReadOnly();
    void build();
    QWidget *topBar(bool readOnlyPage);
    QWidget *formatBar();
    QWidget *quoteBox();
    QWidget *signatureBox();
    QWidget *bottomBar();
    void refreshAttachments();
    void refreshFormatButtons();
    void refreshSending();
    void refreshQuote();
    void onBodyChanged();
    void setDraftStatus(const QString &status);
    void pop(bool result);

    ComposeInput m_input;
    QString m_me;
    RecipientController *m_to = nullptr;
    RecipientController *m_cc = nullptr;
    RecipientController *m_bcc = nullptr;
    RichBodyController *m_body = nullptr;
    RecipientField *m_toField = nullptr;
    RecipientField *m_ccField = nullptr;
    RecipientField *m_bccField = nullptr;
    CcToggle *m_ccToggle = nullptr;
    CcToggle *m_bccToggle = nullptr;
    QLineEdit *m_subject = nullptr;
    RichBodyEdit *m_editor = nullptr;
    QList<QToolButton *> m_styleButtons;
    QWidget *m_quoteBox = nullptr;
    QLabel *m_quoteHead = nullptr;
    QLabel *m_quoteBody = nullptr;
    QWidget *m_attachBox = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_sendButton = nullptr;
    QToolButton *m_attachButton = nullptr;
    QToolButton *m_scheduleButton = nullptr;
    QList<QToolButton *> m_barButtons;
    QProgressBar *m_progress = nullptr;
    class QScrollArea *m_scroll = nullptr;
    KTimer *m_draftTimer = nullptr;
    QList<ComposeAttachment> m_atts;
    std::optional<qint64> m_draftUid;
    QString m_draftStatus;
    QString m_lastBodyText;
    bool m_imagesDropped = false;
    bool m_sending = false;
    QString m_quoteHtml;
    QString m_quoteText;
    bool m_quoteOpen = false;
    bool m_showCc = false;
    bool m_showBcc = false;
    bool m_shown = false;
    bool m_readOnlyPage = false;
    /// The draft save under way (shared with the request, which may outlive the screen).
    std::shared_ptr<QObject> m_draftFlight;
    /// Not a load: the identity of the "draft saved" note shown last; an earlier note's timer
    /// leaves it alone.
    int m_statusNoteId = 0;
};

} // namespace velmail
