#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "screens/floor_requests/model/pellix_reply.h"
#include "screens/floor_requests/model/report_form_page.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class KAreaRegistry;
class KTimer;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace area::floor_requests {

/// One message of the floor report's conversation: who said it, its text, an action the
/// assistant proposed (shown as a card when `asCard`), and the files a user message carried.
struct DadiPellixMsg {
    QString role;
    QString text;
    std::optional<DadiPellixAction> action;
    bool asCard = false;
    QList<RPickedFile> files;
};

/// Text with bold runs: every "**word**" (on one line, shortest match) loses its asterisks and
/// becomes a bold range; everything else stays as typed (markup of any other kind included).
struct DadiMdText {
    QString text;
    QList<QTextLayout::FormatRange> bold;
};
[[nodiscard]] DadiMdText mdLite(const QString &text);

/// The opacity of typing dot `index` (0, 1, 2) at the animation's phase `t` (0..1).
[[nodiscard]] double dadiDotOpacity(double t, int index);

/// The values of the manual report form, edited by the modal's fields.
struct DadiReportValues {
    QString reportType = QStringLiteral("bug");
    bool pageRelated = true;
    qint64 departmentId = 0;
    QString incidentDate;
    QString subject;
    QString description;
    QString link;
    QString sector;
    QString reason;
    QString objective;
    QString solution;
    QList<RPickedFile> photos;
    std::optional<RPickedFile> incidentFile;
};

/// The model of the floor's problem report, one per opening: loads the form description
/// (`report_form.php`), holds the manual form's values, submits reports (`report_submit.php`,
/// multipart, 120 s) and talks to the assistant Pellix (`pellix.php`: a new chat, then each
/// message with the conversation's files, 130 s; a lost answer is peeked for up to twelve
/// times 5 s apart). Every visible text is a label of the form. `changed` follows every change
/// of state. Owned by its modal; UI thread; nothing touches it after it is gone.
class DadiReportController final : public QObject {
    Q_OBJECT
public:
    static constexpr char kFormPath[] = "/api/mobile/brisel/v1/report_form.php";
    static constexpr char kSubmitPath[] = "/api/mobile/brisel/v1/report_submit.php";
    static constexpr char kPellixPath[] = "/api/mobile/brisel/v1/pellix.php";
    static constexpr int kPeekRounds = 12;
    static constexpr std::chrono::milliseconds kPeekEvery{5000};

    explicit DadiReportController(QObject *parent = nullptr);
    ~DadiReportController() override;

    /// Loads the form description (also the retry).
    QCoro::Task<void> load();
    /// Sends one report; true when the server took it.
    QCoro::Task<bool> submit(QString description, QList<RPickedFile> files, QString subject,
                             QString type);
    /// Sends one message to the assistant and handles its answer.
    QCoro::Task<void> pellixSend(QString text);

    [[nodiscard]] QString l(const QString &key) const;
    /// The report types of the form (none before it loaded).
    [[nodiscard]] QList<ReportFormType> types() const;
    /// The chosen report type, or an empty one when the form does not offer it.
    [[nodiscard]] ReportFormType typeMeta() const;
    [[nodiscard]] QString pageTitle() const;
    [[nodiscard]] const std::optional<ReportFormPage> &formInfo() const { return m_form; }
    [[nodiscard]] std::exception_ptr loadError() const { return m_loadError; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] qint64 chatId() const { return m_chatId; }
    [[nodiscard]] const QList<DadiPellixMsg> &chatMessages() const { return m_messages; }
    [[nodiscard]] const QList<RPickedFile> &pellixFiles() const { return m_pellixFiles; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool filed() const { return m_filed; }
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] qint64 reportId() const { return m_reportId; }
    [[nodiscard]] const QString &submitError() const { return m_submitError; }
    [[nodiscard]] DadiReportValues &values() { return m_values; }

    void addPellixFiles(const QList<RPickedFile> &files);
    void removePellixFile(int index);
    /// Sets a value of the form and tells the modal.
    void setReportType(const QString &type);
    void setPageRelated(bool related);
    void setDepartment(qint64 id);
    void setIncidentDate(const QString &date);
    void notify();
    /// The modal takes the completion and the failure once.
    qint64 takeReportId();
    QString takeSubmitError();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> exchange(QString text);
    QCoro::Task<kjson::Object> peek(QString text);
    QCoro::Task<void> handleReply(QString reply);
    void addAssistant(QString text, std::optional<DadiPellixAction> action = {},
                      bool asCard = false);

    QString m_pageName = QStringLiteral("Dadi");
    std::optional<ReportFormPage> m_form;
    std::exception_ptr m_loadError;
    bool m_loading = true;
    qint64 m_chatId = 0;
    QList<DadiPellixMsg> m_messages;
    QList<RPickedFile> m_pellixFiles;
    bool m_sending = false;
    bool m_filed = false;
    DadiReportValues m_values;
    bool m_submitting = false;
    qint64 m_reportId = 0;
    QString m_submitError;
};

/// Opens the attendance request form an assistant card offers: "time_correction" as a
/// correction of the card's date, "absence_request" as an absence of its date and type; any
/// other kind does nothing.
void dadiPellixOpenRequest(const DadiPellixAction &action);

/// The floor's problem report: a card over the window (min(window − 24, 500) wide) with the
/// assistant's chat or the two-step manual form, and the notices of its outcomes. The scrim
/// does not close it; its cancel does, and so does a filed report 900 ms after its notice.
/// Owned by its overlay; UI thread.
class DadiReportModal final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;
    static constexpr int kCloseAfterMs = 900;
    static constexpr int kNoticeMs = 4000;

    explicit DadiReportModal(QWidget *parent = nullptr);
    ~DadiReportModal() override;

    /// Opens the report over `context`'s window; completes when it closes.
    static QCoro::Task<void> open(QPointer<QWidget> context);

    [[nodiscard]] DadiReportController *controller() const { return m_c; }
    [[nodiscard]] const QString &mode() const { return m_mode; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] const QString &notice() const { return m_toast; }
    [[nodiscard]] bool noticeIsError() const { return m_toastIsError; }
    [[nodiscard]] QPlainTextEdit *chatInput() const { return m_chatInput; }

    void openWizard(int step);
    void sendChat();
    void submitManual();
    void showNotice(const QString &text, bool isError);
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();
    void rebuild();
    QWidget *head();
    QWidget *pellix();
    QWidget *bubble(const DadiPellixMsg &message);
    QWidget *wizard();
    QWidget *typeGrid();
    QWidget *details();
    QWidget *filesField(bool single);
    QCoro::Task<void> pickDate();
    QCoro::Task<void> attach(bool single, bool chat);

    DadiReportController *m_c = nullptr;
    QString m_mode = QStringLiteral("pellix");
    int m_step = 1;
    QString m_toast;
    bool m_toastIsError = false;
    KTimer *m_toastTimer = nullptr;
    KTimer *m_closeTimer = nullptr;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_notice = nullptr;
    QPlainTextEdit *m_chatInput = nullptr;
    int m_shownMessages = -1;
};

/// Fills the floor's problem-report hook with the modal.
void registerReportModal(KAreaRegistry &registry);

} // namespace area::floor_requests
