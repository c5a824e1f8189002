#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/pre_registration_portal_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <optional>
#include <string_view>

class OfficeAudioInput;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

/// The portal of one pre-registration record: a prospect who registered through the website
/// or was entered by the staff. Everything comes from `pre_registration_portal_page.php`: GET
/// with the query (the route's arguments, then the page's `access` map once it names one, or
/// what the access-code entry makes), actions POSTed back to the same address with the query
/// merged in, after which the page loads again.
///
/// Shown: the header (title, company · phone · date, progress and, for operators, the section
/// sheet, the quote builder and the thanks), the section strip and the current section
/// (overview, progress, activity history; the args' `tab` or "overview" first, shown even when
/// the page's tabs lack it). Without a record (a 404) it asks for an access code or a received
/// link. A failed first load shows the failed-load pane with its retry; with a page shown a
/// failed load keeps it and shows the error only on the access-code card. Only the newest load
/// is applied. One action runs at a time; one asked for meanwhile sends nothing. Owned by its
/// navigator page; UI thread; answers that arrive after it closed change nothing.
class PreRegistrationPortalScreen final : public KScreen {
    Q_OBJECT
public:
    /// Receive limit of the multipart actions (recordings, transcriptions, AI suggestions).
    static constexpr int kMultipartTimeoutSeconds = 900;

    explicit PreRegistrationPortalScreen(kjson::Object args, QWidget *parent = nullptr);
    ~PreRegistrationPortalScreen() override;

    [[nodiscard]] static QString endpoint();
    [[nodiscard]] const kjson::Object &query() const { return m_query; }
    [[nodiscard]] const std::optional<PreRegistrationPortalPage> &page() const { return m_page; }
    [[nodiscard]] const QString &section() const { return m_section; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &companyType() const { return m_companyType; }
    /// The page's `entry`, empty when it has none.
    [[nodiscard]] kjson::Object entry() const;
    /// Whether the page says the user is an operator (JSON true only).
    [[nodiscard]] bool isOperator() const;
    /// The page's `progress` as a whole percent (a number truncated, a text parsed, else 0).
    [[nodiscard]] qint64 progress() const;
    [[nodiscard]] QLineEdit *codeInput() const { return m_code; }
    /// The working checklist of the visit preparation (saved with "save").
    [[nodiscard]] const QList<kjson::Object> &checklist() const { return m_checklist; }
    /// Whether the working checklist holds changes not saved yet (loads then keep it).
    [[nodiscard]] bool checklistChanged() const { return m_checklistChanged; }
    void setCompanyType(const QString &type);
    void setQuestionType(const QString &type);
    /// Replaces the working checklist by the default questions of the business area.
    void loadDefaults();
    /// Appends a question of the chosen type (the catalogue's, else the type's label).
    void addQuestion();
    void removeQuestion(const QString &id);
    void setAnswer(const QString &id, const QString &answer);
    /// Saves the checklist with the business area.
    QCoro::Task<void> savePrep();
    /// The kept mileage input of a key ("out-<visit>", "in-<visit>"), made with `initial`.
    QLineEdit *visitInput(const QString &key, const QString &initial);
    /// The audio chosen for a visit id, or for "local".
    [[nodiscard]] QString chosenAudio(const QString &key) const { return m_audio.value(key); }
    void chooseAudio(const QString &key, const QString &path);
    /// Saves a visit's mileage with its chosen recording.
    QCoro::Task<void> saveVisit(QString visitId);
    /// Saves the local meeting form with its chosen recording.
    QCoro::Task<void> saveLocalMeeting();
    [[nodiscard]] QLineEdit *localTitleInput() const { return m_localTitle; }
    [[nodiscard]] QPlainTextEdit *localNotesInput() const { return m_localNotes; }
    /// Asks for the language, then posts `verb` with `fields` and `transcribe_language`.
    QCoro::Task<void> transcribe(QString verb, kjson::Object fields);

    /// The photos picked for a group ("project_photos", "visit_photos"), not uploaded yet.
    [[nodiscard]] QStringList pickedPhotos(const QString &group) const
    {
        return m_photos.value(group);
    }
    /// Lets the user pick photos for a group; only local files are kept.
    QCoro::Task<void> pickPhotos(QString group);
    /// Uploads every picked photo (`save_public_update`); the picks go once it answered.
    QCoro::Task<void> uploadPhotos();
    /// Whether an attachment's path names a picture (png, jpg, jpeg, webp, gif, before a "?").
    [[nodiscard]] static bool isImagePath(const QString &path);
    /// Runs an AI suggestion of `focus`.
    QCoro::Task<void> generateSuggestion(QString focus);
    /// Asks, then deletes an AI run or a generated image.
    QCoro::Task<void> deleteRun(QString runId);
    QCoro::Task<void> deleteImage(QString imageId);
    /// Asks whether to delete, then sends `verb` with `idKey` set to `id` (not while busy).
    QCoro::Task<void> confirmDelete(QString verb, std::string_view idKey, QString id);
    void setReferencePath(const QString &path);
    [[nodiscard]] QPlainTextEdit *referenceNotesInput() const { return m_referenceNotes; }
    /// Starts a concept image and follows it every 5 s (at most 60 polls) until it is made.
    QCoro::Task<void> generateImage();
    [[nodiscard]] bool imageBusy() const { return m_imageBusy; }
    [[nodiscard]] const QString &imageStatus() const { return m_imageStatus; }
    /// The interval of the image polls and their most.
    static constexpr int kImagePollSeconds = 5;
    static constexpr int kImagePolls = 60;

    /// Shows the section `key`.
    void setSection(const QString &key);
    /// Opens the record the access-code input names.
    void openCode();
    /// What an access code or a pasted link asks for: {"code"}, {"share"} or the link's query;
    /// none for an empty code.
    [[nodiscard]] static std::optional<kjson::Object> codeQuery(const QString &code);
    /// `path` as an address on the workspace ("/system/…" read as "/…"); "" for an empty path.
    [[nodiscard]] static QString urlOf(const QString &path);
    /// The history line's title: `action_label`, else the text of "history_<action>".
    [[nodiscard]] static QString historyTitle(const PortalHistoryItem &item);
    /// The texts a structured value shows, in order (maps without null entries and "id").
    [[nodiscard]] static QStringList structuredTexts(const kjson::Value *value);

    /// Posts one action (JSON, or multipart when `files` is not empty, the verb begins with
    /// "transcribe_" or is "ai_generate"); its `message` shows, then the page loads again unless
    /// `reload` is false. Completes with the answer, or none when another action ran or it
    /// failed (the failure shows in a red bar).
    QCoro::Task<std::optional<kjson::Object>> action(QString verb, kjson::Object fields = {},
                                                     QHash<QString, QStringList> files = {},
                                                     bool reload = true);
    /// Asks `text` with "cancel" and "confirm"; true only for confirm.
    QCoro::Task<bool> confirm(QString text);
    /// The section sheet: picking a section shows it.
    QCoro::Task<void> openSections();
    /// Asks, then posts the thanks.
    QCoro::Task<void> sendThanks();
    /// Opens the quote builder for the record.
    void openQuote();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    void setBusy(bool busy);
    QWidget *buildHeader();
    QWidget *buildCodeCard();
    QWidget *buildStrip();
    QWidget *buildSection();
    QWidget *buildOverview();
    QWidget *buildProgress();
    QWidget *buildLogs();
    QWidget *card(const QString &title, const QList<QWidget *> &children, QColor accent);
    QWidget *valueBox(const QString &label, const QString &value);
    [[nodiscard]] QString labelText(const QString &serverKey, const QString &textKey) const;
    QCoro::Task<void> openLog(kjson::Value details);
    QWidget *buildPrep();
    QWidget *buildVisits();
    QWidget *buildVisit(const PortalVisit &visit);
    QWidget *buildLocalMeetings();
    QWidget *buildTranscript(const PortalRecording &recording, const QString &verb,
                             const kjson::Object &fields);
    OfficeAudioInput *audioInput(const QString &key, const QString &chosenKey, const QString &url,
                                 bool readOnly);
    QWidget *buildFiles();
    QWidget *buildSuggestions();
    QWidget *buildRun(const PortalSuggestion &run);
    QWidget *attachmentTile(const PortalAttachment &attachment);
    void openPicture(const QString &url);
    /// Takes the kept inputs out of the content about to be replaced.
    void parkKept();

    kjson::Object m_args;
    kjson::Object m_query;
    std::optional<PreRegistrationPortalPage> m_page;
    std::exception_ptr m_error;
    QString m_section;
    QString m_companyType = QStringLiteral("other");
    QList<kjson::Object> m_checklist;
    bool m_checklistChanged = false;
    QString m_questionType;
    QHash<QString, QPointer<QLineEdit>> m_visitInputs;
    QHash<QString, QPointer<QPlainTextEdit>> m_answerInputs;
    QHash<QString, QPointer<OfficeAudioInput>> m_audioInputs;
    QHash<QString, QString> m_audio;
    QHash<QString, QStringList> m_photos;
    QString m_referencePath;
    QPlainTextEdit *m_referenceNotes = nullptr;
    bool m_imageBusy = false;
    QString m_imageStatus;
    QLineEdit *m_localTitle = nullptr;
    QPlainTextEdit *m_localNotes = nullptr;
    bool m_busy = false;
    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QLineEdit *m_code = nullptr;
};
