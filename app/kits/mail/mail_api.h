#pragma once

#include "core/json.h"
#include "kits/mail/calendar_page.h"
#include "kits/mail/mail_batch.h"
#include "kits/mail/model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace velmail {

class AppState;

/// A file the composer attaches: where it is on disk, the name and type it is sent with.
struct OutgoingFile {
    QString path;
    QString name;
    QByteArray contentType;
};

/// The fields of a message being written (send, draft, schedule).
struct OutgoingMail {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString body;
    QString bodyHtml;
    std::optional<qint64> draftUid;
};

/// The mail service's operations, one method each (paths under "/api/mobile/v1/"), on the
/// session's client: its headers, time-outs, 401 handling and `ApiError` failures. Six reads
/// go through the JSON cache. Ids taken from data go into paths as one percent-encoded
/// segment. Holds only the session; screens make one when they need it. UI thread.
class MailApi final {
public:
    static constexpr int kPageSize = 50;
    static constexpr std::chrono::milliseconds kLongReceive{180'000};
    static constexpr std::chrono::milliseconds kJobPoll{1'200};
    static constexpr std::chrono::milliseconds kJobLimit{150'000};

    /// Over `AppState::instance()`.
    MailApi();
    explicit MailApi(AppState &state) : m_state(&state) {}

    /// One path segment: `id` percent-encoded (a "/" or "?" stays inside it).
    [[nodiscard]] static QString segment(const QString &id);

    // Reads.
    QCoro::Task<std::map<QString, FolderCount>> counts();
    QCoro::Task<MessagesPage> messages(QString folder, int page, std::optional<QString> tab = {},
                                       bool fresh = false);
    QCoro::Task<FoldersResult> folders();
    QCoro::Task<Settings> settings();
    QCoro::Task<ContactsAll> allContacts();
    /// GET `calendar/events` (no query: the service picks the days), through the JSON cache.
    QCoro::Task<CalendarPage> events();
    QCoro::Task<QList<MailRow>> thread(QString folder, QString subject);
    QCoro::Task<QList<MailRow>> search(QString q, QString folder);
    QCoro::Task<MailMessage> message(qint64 uid, QString folder);
    QCoro::Task<QList<Contact>> contacts(QString q);
    QCoro::Task<QList<DeviceSession>> devices();
    QCoro::Task<QList<MailAccount>> accounts();
    QCoro::Task<QList<ScheduledSend>> scheduled();
    QCoro::Task<kjson::Object> quota();
    QCoro::Task<kjson::Object> backupPreview();
    /// GET `carddav`: the address book's CardDAV server (`url`, `user`, `configured`, `lastSync`).
    QCoro::Task<kjson::Object> cardDav();

    // Writes.
    /// Multipart: "to", "cc" and "bcc" when not empty, "subject", "body", "bodyHtml" when not
    /// empty, "draftUid" when given, then one "files" part per file, streamed from disk.
    QCoro::Task<kjson::Object> send(OutgoingMail mail, QList<OutgoingFile> files = {},
                                    std::function<void(qint64, qint64)> onProgress = {});
    /// The answer's "draftUid", or none.
    QCoro::Task<std::optional<qint64>> saveDraft(OutgoingMail mail);
    QCoro::Task<kjson::Object> schedule(OutgoingMail mail, QDateTime fireAt);
    QCoro::Task<kjson::Object> sendScheduledNow(QString id);
    QCoro::Task<kjson::Object> rescheduleScheduled(QString id, QDateTime fireAt);
    QCoro::Task<kjson::Object> cancelScheduled(QString id);
    QCoro::Task<kjson::Object> action(QString folder, QString op, qint64 uid);
    QCoro::Task<BatchResult> batch(QList<BatchItem> items, QString op,
                                   std::optional<QString> dest = {}, bool expandThread = false,
                                   bool preview = false);
    QCoro::Task<BatchResult> batchPreview(QString folder, QList<qint64> uids);
    QCoro::Task<BatchResult> undoBatch(BatchResult result);
    QCoro::Task<kjson::Object> share(QString folder, QString password, int ttlHours, qint64 uid);
    /// Polls "ai/job/<id>" while the service works in the background.
    QCoro::Task<AiResult> ai(QString action, QString thread,
                             std::optional<QString> instruction = {},
                             std::optional<QString> target = {}, kjson::Array refs = {});
    /// `messages`: {"role", "content"} objects; polls "chat/job/<id>".
    QCoro::Task<kjson::Object> chat(kjson::Array messages);
    QCoro::Task<kjson::Object> folderOrder(QStringList order);
    QCoro::Task<kjson::Object> createFolder(QString name, std::optional<QString> parent = {});
    QCoro::Task<kjson::Object> renameFolder(QString path, QString name);
    /// `parent` null for the top level.
    QCoro::Task<kjson::Object> moveFolder(QString path, std::optional<QString> parent);
    QCoro::Task<kjson::Object> deleteFolder(QString path);
    QCoro::Task<kjson::Object> folderColor(QString path, QString color);
    QCoro::Task<Contact> saveContact(kjson::Object fields);
    QCoro::Task<kjson::Object> deleteContact(QString email);
    QCoro::Task<CalEvent> saveEvent(kjson::Object fields);
    QCoro::Task<kjson::Object> deleteEvent(QString id);
    QCoro::Task<Settings> saveSettings(kjson::Object fields);
    QCoro::Task<kjson::Object> switchAccount(QString email);
    QCoro::Task<kjson::Object> addAccount(QString email, QString password,
                                          std::optional<QString> imapHost = {},
                                          std::optional<QString> smtpHost = {});
    QCoro::Task<kjson::Object> changePassword(QString currentPassword, QString newPassword);
    /// Multipart: one "avatar" part, "avatar.jpg" as "image/jpeg", streamed from `path`.
    QCoro::Task<kjson::Object> uploadAvatar(QString path);
    /// POST `avatar/remove` with `{}`.
    QCoro::Task<kjson::Object> removeAvatar();
    /// POST `carddav/save`; `password` goes exactly as typed ("" keeps the saved one).
    QCoro::Task<kjson::Object> saveCardDav(QString url, QString user, QString password);
    /// POST `carddav/sync` with `{"push":false}`.
    QCoro::Task<kjson::Object> syncCardDav();
    /// POST `contacts/import` with the file's text.
    QCoro::Task<kjson::Object> importContacts(QString content);
    QCoro::Task<kjson::Object> deleteAccount(QString reason);
    QCoro::Task<kjson::Object> revokeDevice(QString id);

    // Attachments.
    /// "folder", "part", "filename", then "inline": 1 and "ack": 1 when asked.
    [[nodiscard]] static kjson::Object attachmentQuery(const MailAttachment &attachment,
                                                       const QString &folder, bool ack = false,
                                                       bool inlined = false);
    /// The attachment's bytes into `filePath` (never inline).
    QCoro::Task<void> downloadAttachment(qint64 uid, MailAttachment attachment, QString folder,
                                         QString filePath, bool ack = false,
                                         std::function<void(qint64, qint64)> onProgress = {});

private:
    /// The answer, or after a "jobId" the first poll of `jobPath` + id that is not pending.
    QCoro::Task<kjson::Object> awaitJob(kjson::Object answer, QString jobPath);
    QCoro::Task<kjson::Object> post(QString path, kjson::Object body,
                                    std::optional<std::chrono::milliseconds> timeout = {});

    AppState *m_state;
};

} // namespace velmail
