/*
 * Turns mailbox operations into HTTP calls on the session's client and the JSON answers into typed
 * records. Reads go out through `getCached` or `get`, JSON writes through the private `post`, and
 * the two multipart uploads through `postForm`. The answer then goes to a record's `fromJson`,
 * through `listedRecords` or `savedRecord`, or back to the caller as plain JSON. The two AI calls
 * take one more step, in which `awaitJob` polls until a background job has settled. The session
 * pointer is the sole state, so no call here depends on an earlier one, and failures leave as
 * exceptions from the awaited task.
 */
#include "kits/mail/mail_api.h"

#include "core/multipart_form.h"
#include "core/timers.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"

#include <QUrl>

namespace velmail {

namespace mail_api_detail {

// Strict reading: an exception from one record's `fromJson` ends the whole list, so callers get a
// full list or an error, not a list with holes.
template <class R>
QList<R> recordsOf(const kjson::Object &json, std::string_view key)
{
    QList<R> out;
    for (const kjson::Object &item : kjson::requireObjects<BadRecord>(json, key))
        out.append(R::fromJson(item));
    return out;
}

// All six texts go in even when empty, so a draft whose subject was cleared is saved with "". That
// differs from `send`, which leaves out an empty cc, bcc or bodyHtml. `draftUid` is not added
// here; `saveDraft` and `schedule` do that themselves.
kjson::Object mailFields(const OutgoingMail &mail)
{
    kjson::Object out{{"to", kjson::jstr(mail.to)},     {"cc", kjson::jstr(mail.cc)},
                      {"bcc", kjson::jstr(mail.bcc)},   {"subject", kjson::jstr(mail.subject)},
                      {"body", kjson::jstr(mail.body)}, {"bodyHtml", kjson::jstr(mail.bodyHtml)}};
    return out;
}

// The records an answer lists under `key`, once it has come.
template <class R>
QCoro::Task<QList<R>> listedRecords(QCoro::Task<kjson::Object> reading, std::string_view key)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame while it is awaited.
    // `key` is a view and copies no text: it must point at something that outlives the wait, as
    // the string literals passed in this file do.
    const kjson::Object answer = co_await std::move(reading);
    co_return recordsOf<R>(answer, key);
}

// The record a save answers with under `key`; an empty one when the answer holds none.
template <class R>
QCoro::Task<R> savedRecord(QCoro::Task<kjson::Object> saving, std::string_view key)
{
    const kjson::Object answer = co_await std::move(saving);
    // `record` points into `answer`, so `answer` has to stay a named local until `fromJson` has
    // read it.
    const kjson::Object *record = kjson::obj(kjson::at(answer, key));
    co_return record ? R::fromJson(*record) : R();
}

// Keeps the list's order and its duplicates; for `folderOrder` the order is the very thing being
// sent.
kjson::Array texts(const QStringList &list)
{
    kjson::Array out;
    for (const QString &text : list)
        out.push_back(kjson::jstr(text));
    return out;
}

} // namespace mail_api_detail

using mail_api_detail::listedRecords;
using mail_api_detail::recordsOf;
using mail_api_detail::savedRecord;

// The session is borrowed, not owned. Copies of a MailApi share the same AppState, which lets
// `MailBatch::showDone` keep a copy for a later undo.
MailApi::MailApi() : m_state(&AppState::instance()) {}

// The encoding is plain ASCII, so reading it as Latin-1 loses nothing. "a/b?c" becomes
// "a%2Fb%3Fc"; unencoded, the "/" would add a path segment and the "?" would start a query.
QString MailApi::segment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The common way out for writes with a JSON body. It is not a coroutine: it hands back the
// client's own task, and callers either return that or await it.
QCoro::Task<kjson::Object> MailApi::post(QString path, kjson::Object body,
                                         std::optional<std::chrono::milliseconds> timeout)
{
    return m_state->api().post(path, true, body, timeout);
}

// Folder name to count. A missing or null "counts" gives an empty map, and an entry
// `FolderCount::from` gives nothing for is left out, so one odd folder does not cost the others
// their numbers.
QCoro::Task<std::map<QString, FolderCount>> MailApi::counts()
{
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("counts"));
    const CachedResult result = co_await std::move(reading);
    std::map<QString, FolderCount> out;
    const kjson::Value *counts = kjson::at(result.data, "counts");
    // Null has to be handled before the object test below, which would otherwise treat it as a
    // malformed answer and throw.
    if (!counts || counts->is_null())
        co_return out;
    if (!counts->is_object())
        throw BadRecord("counts is not a group");
    for (const auto &entry : counts->as_object()) {
        if (const std::optional<FolderCount> count = FolderCount::from(&entry.value()))
            out[QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()))] = *count;
    }
    co_return out;
}

// One page of a folder. With folder "INBOX", page 2 and tab "x" the query is folder=INBOX, tab=x,
// page=2, size=50. For another folder, "INBOX.Work" included, the tab is dropped without an error,
// because the comparison is with the exact name.
QCoro::Task<MessagesPage> MailApi::messages(QString folder, int page, std::optional<QString> tab,
                                            bool fresh)
{
    kjson::Object query{{"folder", kjson::jstr(folder)}};
    if (tab && folder == u"INBOX")
        query["tab"] = kjson::jstr(*tab);
    query["page"] = page;
    query["size"] = kPageSize;
    // Left out, not sent as 0, when not asked for, so ordinary reads of the same page have the
    // same query.
    if (fresh)
        query["fresh"] = 1;
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("messages"), query);
    const CachedResult result = co_await std::move(reading);
    // `fromCache` goes into the page, as it does in `events`; the other cached reads in this class
    // drop it.
    co_return MessagesPage::fromJson(result.data, result.fromCache);
}

QCoro::Task<FoldersResult> MailApi::folders()
{
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("folders"));
    const CachedResult result = co_await std::move(reading);
    co_return FoldersResult::fromJson(result.data);
}

QCoro::Task<Settings> MailApi::settings()
{
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("settings"));
    const CachedResult result = co_await std::move(reading);
    co_return Settings::fromJson(result.data);
}

// The list and the counts come from one answer, so they describe the same moment. Two separate
// reads could disagree.
QCoro::Task<ContactsAll> MailApi::allContacts()
{
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("contacts/all"));
    const CachedResult result = co_await std::move(reading);
    co_return ContactsAll{recordsOf<Contact>(result.data, "contacts"),
                          countsOf(result.data, "counts")};
}

QCoro::Task<CalendarPage> MailApi::events()
{
    QCoro::Task<CachedResult> reading = m_state->api().getCached(QStringLiteral("calendar/events"));
    const CachedResult result = co_await std::move(reading);
    co_return CalendarPage::fromJson(result.data, result.fromCache);
}

// A conversation is asked for by folder and subject, not by an id. The read uses `get`, not the
// JSON cache, as do `search` and `contacts`.
QCoro::Task<QList<MailRow>> MailApi::thread(QString folder, QString subject)
{
    return listedRecords<MailRow>(
        m_state->api().get(
            QStringLiteral("thread"), true,
            kjson::Object{{"folder", kjson::jstr(folder)}, {"subject", kjson::jstr(subject)}}),
        "messages");
}

QCoro::Task<QList<MailRow>> MailApi::search(QString q, QString folder)
{
    return listedRecords<MailRow>(
        m_state->api().get(QStringLiteral("search"), true,
                           kjson::Object{{"q", kjson::jstr(q)}, {"folder", kjson::jstr(folder)}}),
        "messages");
}

// The uid is written as digits, so it needs no `segment`. As in IMAP, a uid identifies a message
// within its folder and not across folders, so the folder must go with it.
QCoro::Task<MailMessage> MailApi::message(qint64 uid, QString folder)
{
    QCoro::Task<kjson::Object> reading =
        m_state->api().get(QStringLiteral("message/") + QString::number(uid), true,
                           kjson::Object{{"folder", kjson::jstr(folder)}});
    const kjson::Object answer = co_await std::move(reading);
    co_return MailMessage::fromJson(answer);
}

QCoro::Task<QList<Contact>> MailApi::contacts(QString q)
{
    return listedRecords<Contact>(
        m_state->api().get(QStringLiteral("contacts"), true, kjson::Object{{"q", kjson::jstr(q)}}),
        "contacts");
}

QCoro::Task<QList<DeviceSession>> MailApi::devices()
{
    return listedRecords<DeviceSession>(m_state->api().get(QStringLiteral("auth/devices")),
                                        "devices");
}

QCoro::Task<QList<MailAccount>> MailApi::accounts()
{
    return listedRecords<MailAccount>(m_state->api().get(QStringLiteral("accounts")), "accounts");
}

QCoro::Task<QList<ScheduledSend>> MailApi::scheduled()
{
    return listedRecords<ScheduledSend>(m_state->api().get(QStringLiteral("scheduled")),
                                        "scheduled");
}

QCoro::Task<kjson::Object> MailApi::quota()
{
    return m_state->api().get(QStringLiteral("quota"));
}

// The `std::nullopt` fills the query's place so that the time-out can follow it: 180,000 ms, three
// minutes, the same as `send` uses.
QCoro::Task<kjson::Object> MailApi::backupPreview()
{
    return m_state->api().get(QStringLiteral("backup/preview"), true, std::nullopt, kLongReceive);
}

// The mail, files and callback are taken by value because the coroutine is still using them after
// the caller's own objects may have gone. "to", "subject" and "body" are sent even when empty.
QCoro::Task<kjson::Object> MailApi::send(OutgoingMail mail, QList<OutgoingFile> files,
                                         std::function<void(qint64, qint64)> onProgress)
{
    KMultipartForm form;
    form.addField(QStringLiteral("to"), mail.to);
    if (!mail.cc.isEmpty())
        form.addField(QStringLiteral("cc"), mail.cc);
    if (!mail.bcc.isEmpty())
        form.addField(QStringLiteral("bcc"), mail.bcc);
    form.addField(QStringLiteral("subject"), mail.subject);
    form.addField(QStringLiteral("body"), mail.body);
    if (!mail.bodyHtml.isEmpty())
        form.addField(QStringLiteral("bodyHtml"), mail.bodyHtml);
    // Form fields are text, so the uid goes as digits here, while `saveDraft` and `schedule` send
    // it as a JSON number.
    if (mail.draftUid)
        form.addField(QStringLiteral("draftUid"), QString::number(*mail.draftUid));
    // The name and type come from the record, so an attachment can be sent under another name than
    // the one it has on disk.
    for (const OutgoingFile &file : files)
        form.addFilePath(QStringLiteral("files"), file.path, file.name, file.contentType);
    if (onProgress)
        form.onProgress(std::move(onProgress));
    // The form is moved away here, so fields, files and the progress callback must all be in place
    // before this point.
    QCoro::Task<kjson::Object> sending =
        m_state->api().postForm(QStringLiteral("send"), std::move(form), kLongReceive);
    kjson::Object answer = co_await std::move(sending);
    co_return answer;
}

// Gives the uid the service answered with, not the one sent in. None means that the answer carried
// no usable uid; a failed request throws instead.
QCoro::Task<std::optional<qint64>> MailApi::saveDraft(OutgoingMail mail)
{
    kjson::Object body = mail_api_detail::mailFields(mail);
    if (mail.draftUid)
        body["draftUid"] = *mail.draftUid;
    QCoro::Task<kjson::Object> saving = post(QStringLiteral("draft"), std::move(body));
    const kjson::Object answer = co_await std::move(saving);
    const kjson::Value *uid = kjson::at(answer, "draftUid");
    // Only a JSON integer is accepted. A uid that came as the text "42" or as 42.0 would count as
    // none.
    if (!uid || !uid->is_int64())
        co_return std::nullopt;
    co_return uid->as_int64();
}

QCoro::Task<kjson::Object> MailApi::schedule(OutgoingMail mail, QDateTime fireAt)
{
    kjson::Object body = mail_api_detail::mailFields(mail);
    // Milliseconds since 1970 in UTC, so the time zone the QDateTime is held in does not change
    // the moment sent: midnight UTC on 2 January 1970 is 86,400,000.
    body["fireAt"] = fireAt.toMSecsSinceEpoch();
    if (mail.draftUid)
        body["draftUid"] = *mail.draftUid;
    return post(QStringLiteral("schedule"), std::move(body));
}

QCoro::Task<kjson::Object> MailApi::sendScheduledNow(QString id)
{
    return post(QStringLiteral("scheduled/send-now"), kjson::Object{{"id", kjson::jstr(id)}});
}

// Sends the id and the new time without the message's text, on the same millisecond clock as
// `schedule`.
QCoro::Task<kjson::Object> MailApi::rescheduleScheduled(QString id, QDateTime fireAt)
{
    return post(QStringLiteral("scheduled/reschedule"),
                kjson::Object{{"id", kjson::jstr(id)}, {"fireAt", fireAt.toMSecsSinceEpoch()}});
}

QCoro::Task<kjson::Object> MailApi::cancelScheduled(QString id)
{
    return post(QStringLiteral("scheduled/cancel"), kjson::Object{{"id", kjson::jstr(id)}});
}

// One message at a time; `batch` is the way to act on several, or on several folders at once.
QCoro::Task<kjson::Object> MailApi::action(QString folder, QString op, qint64 uid)
{
    return post(
        QStringLiteral("action"),
        kjson::Object{{"uid", uid}, {"op", kjson::jstr(op)}, {"folder", kjson::jstr(folder)}});
}

// Optional keys are added when set and otherwise absent. Uids 4 and 9 of INBOX moved to
// "INBOX.Work" give op "move", items [{folder: "INBOX", uids: [4, 9]}] and dest "INBOX.Work". This
// `dest` covers the whole request; an item may also carry its own, which is what `undoBatch`
// relies on.
QCoro::Task<BatchResult> MailApi::batch(QList<BatchItem> items, QString op,
                                        std::optional<QString> dest, bool expandThread,
                                        bool preview)
{
    kjson::Array list;
    for (const BatchItem &item : items)
        list.push_back(item.toJson());
    kjson::Object body{{"op", kjson::jstr(op)}, {"items", std::move(list)}};
    if (expandThread)
        body["expand"] = "thread";
    if (preview)
        body["preview"] = true;
    if (dest)
        body["dest"] = kjson::jstr(*dest);
    QCoro::Task<kjson::Object> posting = post(QStringLiteral("action/batch"), std::move(body));
    const kjson::Object answer = co_await std::move(posting);
    co_return BatchResult::fromJson(answer);
}

// Asks about a selection in one folder with its conversations expanded. The two flags at the end
// of the call are `expandThread` and `preview`, in that order.
QCoro::Task<BatchResult> MailApi::batchPreview(QString folder, QList<qint64> uids)
{
    BatchItem item;
    item.folder = folder;
    item.uids = uids;
    QCoro::Task<BatchResult> asking =
        batch({item}, QStringLiteral("preview"), std::nullopt, true, true);
    BatchResult result = co_await std::move(asking);
    co_return result;
}

// The undo items from the earlier answer go out again as a "move". No common destination is given
// because the items name their own, so mail gathered from several folders can go back to each of
// them. Callers check `canUndo()` first, as `showDone` does.
QCoro::Task<BatchResult> MailApi::undoBatch(BatchResult result)
{
    QCoro::Task<BatchResult> moving = batch(result.undo, QStringLiteral("move"));
    BatchResult back = co_await std::move(moving);
    co_return back;
}

QCoro::Task<kjson::Object> MailApi::share(QString folder, QString password, int ttlHours,
                                          qint64 uid)
{
    kjson::Object body{{"uid", uid}, {"folder", kjson::jstr(folder)}, {"ttlHours", ttlHours}};
    // An empty password is left out of the body, so the request says "no password" and not "a
    // password of no characters".
    if (!password.isEmpty())
        body["password"] = kjson::jstr(password);
    return post(QStringLiteral("share"), std::move(body));
}

// Lets `ai` and `chat` treat an immediate answer and a background job alike. It ends in one of
// three ways: the answer itself, a settled poll, or an exception from a failed request or the time
// limit.
QCoro::Task<kjson::Object> MailApi::awaitJob(kjson::Object answer, QString jobPath)
{
    const kjson::Value *job = kjson::at(answer, "jobId");
    // Without a job id the answer is already the final one and goes back with no pause.
    if (!job || job->is_null())
        co_return answer;
    const QString path = jobPath + segment(kjson::textOrJson(job));
    // The limit is tested before each pause, not during a request, so a poll begun just in time
    // may finish after it. With 150,000 ms and a pause of 1,200 ms there are at most about 125
    // polls, and fewer when the requests themselves are slow.
    const qint64 deadline = KTimers::now() + kJobLimit.count();
    while (KTimers::now() < deadline) {
        // The pause comes before the first poll too, since the service has only just said that the
        // work is running. Without it the loop would send requests back to back.
        QCoro::Task<void> waiting = KTimers::sleep(kJobPoll);
        co_await std::move(waiting);
        QCoro::Task<kjson::Object> polling = m_state->api().get(path);
        kjson::Object poll = co_await std::move(polling);
        // Only a true "pending" keeps the loop going. Any other poll is handed over as it is, so
        // callers must read from it whether the job succeeded.
        if (!kjson::isTrue(poll, "pending"))
            co_return poll;
    }
    // Status 0 is not an HTTP status: the service did answer, but the job was not done in time.
    // `chat` fails with this same "ai_timeout" code.
    throw ApiError(0, QStringLiteral("ai_timeout"));
}

// An instruction or target that is not set is left out, but one set to "" is still sent. `refs`
// has no unset state, so an empty array stands for none.
QCoro::Task<AiResult> MailApi::ai(QString action, QString thread,
                                  std::optional<QString> instruction, std::optional<QString> target,
                                  kjson::Array refs)
{
    kjson::Object body{{"action", kjson::jstr(action)}, {"thread", kjson::jstr(thread)}};
    if (instruction)
        body["instruction"] = kjson::jstr(*instruction);
    if (target)
        body["target"] = kjson::jstr(*target);
    if (!refs.empty())
        body["refs"] = std::move(refs);
    QCoro::Task<kjson::Object> posting = post(QStringLiteral("ai"), std::move(body));
    kjson::Object first = co_await std::move(posting);
    QCoro::Task<kjson::Object> waiting = awaitJob(std::move(first), QStringLiteral("ai/job/"));
    const kjson::Object answer = co_await std::move(waiting);
    co_return AiResult::fromJson(answer);
}

// Nothing is remembered between calls, so `messages` must hold whatever earlier turns the reply
// should take into account.
QCoro::Task<kjson::Object> MailApi::chat(kjson::Array messages)
{
    QCoro::Task<kjson::Object> posting =
        post(QStringLiteral("chat"), kjson::Object{{"messages", std::move(messages)}});
    kjson::Object first = co_await std::move(posting);
    QCoro::Task<kjson::Object> waiting = awaitJob(std::move(first), QStringLiteral("chat/job/"));
    kjson::Object answer = co_await std::move(waiting);
    co_return answer;
}

QCoro::Task<kjson::Object> MailApi::folderOrder(QStringList order)
{
    return post(QStringLiteral("folders/order"),
                kjson::Object{{"order", mail_api_detail::texts(order)}});
}

// With no parent the key is absent, unlike in `moveFolder`, which sends an explicit null.
QCoro::Task<kjson::Object> MailApi::createFolder(QString name, std::optional<QString> parent)
{
    kjson::Object body{{"name", kjson::jstr(name)}};
    if (parent)
        body["parent"] = kjson::jstr(*parent);
    return post(QStringLiteral("folders"), std::move(body));
}

QCoro::Task<kjson::Object> MailApi::renameFolder(QString path, QString name)
{
    return post(QStringLiteral("folders/rename"),
                kjson::Object{{"path", kjson::jstr(path)}, {"name", kjson::jstr(name)}});
}

// Null is written out because it is an instruction here: it asks for the top level. Leaving the
// key out would not tell the service where the folder should go.
QCoro::Task<kjson::Object> MailApi::moveFolder(QString path, std::optional<QString> parent)
{
    kjson::Object body{{"path", kjson::jstr(path)}};
    if (parent)
        body["parent"] = kjson::jstr(*parent);
    else
        body["parent"] = nullptr;
    return post(QStringLiteral("folders/move"), std::move(body));
}

QCoro::Task<kjson::Object> MailApi::deleteFolder(QString path)
{
    return post(QStringLiteral("folders/delete"), kjson::Object{{"path", kjson::jstr(path)}});
}

QCoro::Task<kjson::Object> MailApi::folderColor(QString path, QString color)
{
    return post(QStringLiteral("folders/color"),
                kjson::Object{{"path", kjson::jstr(path)}, {"color", kjson::jstr(color)}});
}

// The fields go out as given. The result is the record from the answer, or an empty Contact when
// there was none, so an empty result does not by itself mean that the save failed.
QCoro::Task<Contact> MailApi::saveContact(kjson::Object fields)
{
    return savedRecord<Contact>(post(QStringLiteral("contacts/save"), std::move(fields)),
                                "contact");
}

QCoro::Task<kjson::Object> MailApi::deleteContact(QString email)
{
    return post(QStringLiteral("contacts/delete"), kjson::Object{{"email", kjson::jstr(email)}});
}

// Posts to the same path that `events` reads, and has the same empty-record rule as `saveContact`.
QCoro::Task<CalEvent> MailApi::saveEvent(kjson::Object fields)
{
    return savedRecord<CalEvent>(post(QStringLiteral("calendar/events"), std::move(fields)),
                                 "event");
}

QCoro::Task<kjson::Object> MailApi::deleteEvent(QString id)
{
    return post(QStringLiteral("calendar/events/delete"), kjson::Object{{"id", kjson::jstr(id)}});
}

// Here the whole answer is the settings object, not a record under a key. Callers should go on
// with the returned value, not with the fields they sent.
QCoro::Task<Settings> MailApi::saveSettings(kjson::Object fields)
{
    QCoro::Task<kjson::Object> posting = post(QStringLiteral("settings"), std::move(fields));
    const kjson::Object answer = co_await std::move(posting);
    co_return Settings::fromJson(answer);
}

QCoro::Task<kjson::Object> MailApi::switchAccount(QString email)
{
    return post(QStringLiteral("accounts/switch"), kjson::Object{{"email", kjson::jstr(email)}});
}

// Hosts that are not set are left out of the body; a host set to "" would be sent as such.
QCoro::Task<kjson::Object> MailApi::addAccount(QString email, QString password,
                                               std::optional<QString> imapHost,
                                               std::optional<QString> smtpHost)
{
    kjson::Object body{{"email", kjson::jstr(email)}, {"password", kjson::jstr(password)}};
    if (imapHost)
        body["imapHost"] = kjson::jstr(*imapHost);
    if (smtpHost)
        body["smtpHost"] = kjson::jstr(*smtpHost);
    return post(QStringLiteral("accounts/add"), std::move(body));
}

QCoro::Task<kjson::Object> MailApi::changePassword(QString currentPassword, QString newPassword)
{
    return post(QStringLiteral("password/change"),
                kjson::Object{{"currentPassword", kjson::jstr(currentPassword)},
                              {"newPassword", kjson::jstr(newPassword)}});
}

// The part is labelled as a JPEG whatever `path` points at, so the caller must have written the
// picture in that format. No long time-out is asked for, unlike in `send`.
QCoro::Task<kjson::Object> MailApi::uploadAvatar(QString path)
{
    KMultipartForm form;
    form.addFilePath(QStringLiteral("avatar"), path, QStringLiteral("avatar.jpg"), "image/jpeg");
    return m_state->api().postForm(QStringLiteral("avatar"), std::move(form));
}

QCoro::Task<kjson::Object> MailApi::removeAvatar()
{
    return post(QStringLiteral("avatar/remove"), kjson::Object());
}

QCoro::Task<kjson::Object> MailApi::cardDav()
{
    return m_state->api().get(QStringLiteral("carddav"));
}

QCoro::Task<kjson::Object> MailApi::saveCardDav(QString url, QString user, QString password)
{
    return post(QStringLiteral("carddav/save"), kjson::Object{{"url", kjson::jstr(url)},
                                                              {"user", kjson::jstr(user)},
                                                              {"password", kjson::jstr(password)}});
}

QCoro::Task<kjson::Object> MailApi::syncCardDav()
{
    return post(QStringLiteral("carddav/sync"), kjson::Object{{"push", kjson::Value(false)}});
}

// The text travels as a single JSON string, so the whole import is held in memory, not streamed as
// attachments are.
QCoro::Task<kjson::Object> MailApi::importContacts(QString content)
{
    return post(QStringLiteral("contacts/import"),
                kjson::Object{{"content", kjson::jstr(content)}});
}

QCoro::Task<kjson::Object> MailApi::deleteAccount(QString reason)
{
    return post(QStringLiteral("account/delete"), kjson::Object{{"reason", kjson::jstr(reason)}});
}

// The id stands in the middle of the path, so a "/" inside it would push "revoke" out of place;
// `segment` prevents that. Ids that travel in a JSON body need no such encoding.
QCoro::Task<kjson::Object> MailApi::revokeDevice(QString id)
{
    return post(QStringLiteral("auth/devices/") + segment(id) + QStringLiteral("/revoke"),
                kjson::Object{});
}

// The flags are either 1 or absent, never 0. Being static, it can build the query without a
// session.
kjson::Object MailApi::attachmentQuery(const MailAttachment &attachment, const QString &folder,
                                       bool ack, bool inlined)
{
    kjson::Object query{{"folder", kjson::jstr(folder)},
                        {"part", kjson::jstr(attachment.part)},
                        {"filename", kjson::jstr(attachment.filename)}};
    if (inlined)
        query["inline"] = 1;
    if (ack)
        query["ack"] = 1;
    return query;
}

// Has no result value: the task's normal end means success, and a failure arrives as an exception.
QCoro::Task<void> MailApi::downloadAttachment(qint64 uid, MailAttachment attachment, QString folder,
                                              QString filePath, bool ack,
                                              std::function<void(qint64, qint64)> onProgress)
{
    QCoro::Task<void> downloading = m_state->api().download(
        QStringLiteral("attachment/") + QString::number(uid),
        attachmentQuery(attachment, folder, ack, false), filePath, std::move(onProgress));
    co_await std::move(downloading);
}

} // namespace velmail
