/*
 * Turns JSON objects from the mail service into the kit's plain records and gathers message rows
 * into conversations. A caller passes one object to a record's `fromJson`; nested groups, text
 * lists and record lists come through the `model_read` helpers, numbers and dates mostly through
 * `intOf` and `dateOf`. Single values are read leniently, so an odd number becomes 0 and an
 * unreadable date becomes none. Lists, groups and a page's total are strict: the wrong kind throws
 * `BadRecord`, which no reader here catches, so the whole enclosing read fails. No state is kept
 * between calls.
 */
#include "kits/mail/model.h"

#include <QRegularExpression>

#include <charconv>

namespace velmail {

namespace model_read {

/// The member as a list of objects; absent or null: empty; another kind fails the record.
QList<kjson::Object> objectsAt(const kjson::Object &json, std::string_view key)
{
    return kjson::requireObjects<BadRecord>(json, key);
}

/// A group member ("assistant", "ai" …): absent or null gives an empty group.
kjson::Object groupAt(const kjson::Object &json, std::string_view key)
{
    const kjson::Value *value = kjson::at(json, key);
    if (!value || value->is_null())
        return {};
    if (!value->is_object())
        throw BadRecord(std::string(key) + " is not a group");
    // Hands back a copy, so the group a caller holds does not depend on the lifetime of `json`.
    return value->as_object();
}

// Reads a list of texts in its order, duplicates included; absent or null gives an empty list, any
// other non-list throws. Items are not checked for kind: each goes through `textOrJson`. `lower`
// folds the texts for lists that are later searched without regard to case.
QStringList textsAt(const kjson::Object &json, std::string_view key, bool lower = false)
{
    const kjson::Value *value = kjson::at(json, key);
    QStringList out;
    if (!value || value->is_null())
        return out;
    if (!value->is_array())
        throw BadRecord(std::string(key) + " is not a list");
    for (const kjson::Value &item : value->as_array()) {
        const QString text = kjson::textOrJson(&item);
        out.append(lower ? text.toLower() : text);
    }
    return out;
}

// Builds one `R` per object through its static `fromJson`, in list order. A throw from one element
// leaves the loop, so the caller gets the full list or none of it.
template <class R>
QList<R> recordsAt(const kjson::Object &json, std::string_view key)
{
    QList<R> out;
    for (const kjson::Object &item : objectsAt(json, key))
        out.append(R::fromJson(item));
    return out;
}

} // namespace model_read

// Integers are returned directly and everything else goes through its text, which must be a number
// from end to end: "+12" gives 12, "-3" gives -3, but "12a" and " 12" give 0. A caller cannot tell
// a real 0 from a failed read.
qint64 intOf(const kjson::Value *value)
{
    if (value && value->is_int64())
        return value->as_int64();
    // Handled before the text path, which would otherwise parse the digits of an unsigned value
    // that fits and return it.
    if (value && value->is_uint64())
        return 0;
    const QByteArray text = kjson::textOrJson(value).toUtf8();
    const char *begin = text.constData();
    const char *end = begin + text.size();
    // A leading "+" is a sign as well; from_chars takes only "-".
    if (begin != end && *begin == '+')
        ++begin;
    // Catches an empty text and a lone "+", as well as a second plus sign such as "++5".
    if (begin == end || *begin == '+')
        return 0;
    qint64 out = 0;
    const auto [at, error] = std::from_chars(begin, end, out, 10);
    // `from_chars` stops quietly at the first character it can't use, so the end position is
    // checked too; without that, "3.5" would be read as 3.
    if (error != std::errc() || at != end)
        return 0;
    return out;
}

// Trims the text, then tries the format with milliseconds before the one without. A text with an
// offset is converted, so 10:00Z is held as 12:00 on a machine two hours ahead of UTC; one without
// an offset is taken as local time already.
std::optional<QDateTime> dateOf(const kjson::Value *value)
{
    const QString text = kjson::textOrJson(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toLocalTime();
}

std::map<QString, qint64> countsOf(const kjson::Object &json, std::string_view key)
{
    std::map<QString, qint64> out;
    // Stricter than `intOf`: a count sent as the text "5" becomes 0 here, yet its key stays in the
    // map.
    for (const auto &entry : model_read::groupAt(json, key))
        out[kjson::qstr(entry.key())] = entry.value().is_int64() ? entry.value().as_int64() : 0;
    return out;
}

Me Me::fromJson(const kjson::Object &json)
{
    Me me;
    for (const auto &entry : model_read::groupAt(json, "accountIdentities"))
        me.accountIdentities[kjson::qstr(entry.key()).toLower()] = kjson::object(&entry.value());
    me.email = kjson::textOrJson(json, "email");
    me.displayName = kjson::textOrJson(json, "displayName");
    me.initials = kjson::textOrJson(json, "initials");
    me.signature = kjson::textOrJson(json, "signature");
    const kjson::Object assistant = model_read::groupAt(json, "assistant");
    me.assistantName = kjson::textOrJson(assistant, "name");
    // An absent assistant group also ends here, because `groupAt` then gives an empty object and
    // the name reads as empty.
    if (me.assistantName.isEmpty())
        me.assistantName = QStringLiteral("Ilo");
    me.assistantIcon = kjson::textOrJson(assistant, "icon");
    me.assistantAvatarUrl = kjson::textOrJson(assistant, "avatarUrl");
    me.aiEnabled = kjson::isTrue(json, "aiEnabled");
    me.autoTranslate = kjson::isTrue(json, "autoTranslate");
    me.hasAvatar = kjson::isTrue(json, "hasAvatar");
    me.chatEnabled = kjson::isTrue(json, "chatEnabled");
    me.accounts = model_read::textsAt(json, "accounts");
    // Lower-cased, unlike `accounts`, because `isReadOnly` compares against a lower-case address.
    me.readOnlyAccounts = model_read::textsAt(json, "readOnlyAccounts", true);
    me.activeAccount = kjson::textOrJson(json, "activeAccount");
    me.singleInbox = kjson::isTrue(json, "singleInbox");
    me.free = kjson::isTrue(json, "free");
    return me;
}

// Only the active account is folded here, so code that fills `readOnlyAccounts` without `fromJson`
// must store lower-case texts or the match fails.
bool Me::isReadOnly() const
{
    return readOnlyAccounts.contains(activeAccount.toLower());
}

QString Me::shownName() const
{
    return displayName.isEmpty() ? email : displayName;
}

MailRow MailRow::fromJson(const kjson::Object &json)
{
    MailRow row;
    row.uid = intOf(json, "uid");
    row.subject = kjson::textOrJson(json, "subject");
    row.snippet = kjson::textOrJson(json, "snippet");
    row.threadKey = kjson::textOrJson(json, "threadKey");
    row.fromName = kjson::textOrJson(json, "fromName");
    row.fromAddr = kjson::textOrJson(json, "fromAddr");
    row.toName = kjson::textOrJson(json, "toName");
    row.toAddr = kjson::textOrJson(json, "toAddr");
    row.toCount = intOf(json, "toCount");
    // Stays empty when the date is missing or unreadable, so users of a row must test it before
    // reading it.
    row.date = dateOf(kjson::at(json, "date"));
    row.unread = kjson::isTrue(json, "unread");
    row.flagged = kjson::isTrue(json, "flagged");
    row.hasAttachments = kjson::isTrue(json, "hasAttachments");
    row.sent = kjson::isTrue(json, "__sent");
    row.folder = kjson::textOrJson(json, "folder");
    return row;
}

QString MailRow::initialsSource() const
{
    return fromName.isEmpty() ? fromAddr : fromName;
}

// Picks the other party for the kind of view: the recipient in a sent view, the sender otherwise,
// by name with the address as fallback. The result is empty when both are. The choice follows the
// argument, not the row's own `sent` flag.
QString MailRow::who(bool sentView) const
{
    if (sentView)
        return toName.isEmpty() ? toAddr : toName;
    return fromName.isEmpty() ? fromAddr : fromName;
}

// A message without a thread key gets a key from its uid, so uid 42 gives "u42" and the message
// forms a conversation of its own instead of joining the others that lack a key.
QString MailRow::groupKey() const
{
    return threadKey.isEmpty() ? QStringLiteral("u") + QString::number(uid) : threadKey;
}

bool MailThread::unread() const
{
    return std::any_of(rows.begin(), rows.end(), [](const MailRow &row) { return row.unread; });
}

// Makes one pass with a hash from key to position. Rows with the keys a, b, a give two
// conversations: a with the first and third rows, then b with the second. A conversation is
// created with its first row already in it, which `head()` relies on, since it must not be called
// on an empty one.
QList<MailThread> MailThread::group(const QList<MailRow> &rows)
{
    QList<MailThread> out;
    // Holds positions rather than pointers, because appending to `out` may move its elements.
    QHash<QString, qsizetype> index;
    for (const MailRow &row : rows) {
        const QString key = row.groupKey();
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The size is taken before the append, so it is the index the new conversation is
            // about to get.
            index.insert(key, out.size());
            out.append(MailThread{{row}});
        } else {
            out[*found].rows.append(row);
        }
    }
    return out;
}

MessagesPage MessagesPage::fromJson(const kjson::Object &json, bool fromCache)
{
    MessagesPage page;
    page.rows = model_read::recordsAt<MailRow>(json, "messages");
    // An absent or null total leaves 0. Any other value must be a true integer: the text "12",
    // which `intOf` would accept, fails the page.
    if (const kjson::Value *total = kjson::at(json, "total"); total && !total->is_null()) {
        if (!total->is_int64())
            throw BadRecord("total is not an integer");
        page.total = total->as_int64();
    }
    // Not part of the JSON: the caller says whether the page came from its cache.
    page.offline = fromCache;
    page.counts = countsOf(json, "counts");
    return page;
}

// Keeps "no count" apart from a count of zero: a value that is no object gives none, while an
// object without a usable `unread` gives 0.
std::optional<FolderCount> FolderCount::from(const kjson::Value *value)
{
    const kjson::Object *json = kjson::obj(value);
    if (!json)
        return std::nullopt;
    return FolderCount{intOf(*json, "unread")};
}

MailFolder MailFolder::fromJson(const kjson::Object &json)
{
    MailFolder folder;
    folder.path = kjson::textOrJson(json, "path");
    folder.name = kjson::textOrJson(json, "name");
    folder.color = kjson::textOrJson(json, "color");
    folder.parent = kjson::textOrJson(json, "parent");
    folder.delimiter = kjson::textOrJson(json, "delimiter");
    // Gives a folder without a delimiter the dot, the separator used in paths such as
    // "INBOX.Sent".
    if (folder.delimiter.isEmpty())
        folder.delimiter = QStringLiteral(".");
    folder.count = intOf(json, "count");
    folder.unread = intOf(json, "unread");
    folder.depth = intOf(json, "depth");
    return folder;
}

FoldersResult FoldersResult::fromJson(const kjson::Object &json)
{
    // The folders arrive under the key "tags", not under the name of the field they fill.
    return {model_read::recordsAt<MailFolder>(json, "tags"), model_read::textsAt(json, "palette")};
}

MailAttachment MailAttachment::fromJson(const kjson::Object &json)
{
    // The values are matched to the fields by position. Reordering the struct's texts would still
    // compile and silently swap, say, file name and MIME type, so both places must change
    // together.
    return {kjson::textOrJson(json, "part"), kjson::textOrJson(json, "filename"),
            kjson::textOrJson(json, "mimeType"), kjson::textOrJson(json, "previewKind"),
            intOf(json, "size")};
}

MailMessage MailMessage::fromJson(const kjson::Object &json)
{
    MailMessage message;
    message.uid = intOf(json, "uid");
    message.folder = kjson::textOrJson(json, "folder");
    message.subject = kjson::textOrJson(json, "subject");
    message.fromName = kjson::textOrJson(json, "fromName");
    message.fromAddr = kjson::textOrJson(json, "fromAddr");
    message.to = kjson::textOrJson(json, "to");
    message.cc = kjson::textOrJson(json, "cc");
    message.bcc = kjson::textOrJson(json, "bcc");
    message.replyTo = kjson::textOrJson(json, "replyTo");
    message.html = kjson::textOrJson(json, "html");
    message.text = kjson::textOrJson(json, "text");
    message.allRecipients = model_read::textsAt(json, "allRecipients");
    message.flagged = kjson::isTrue(json, "flagged");
    message.date = dateOf(kjson::at(json, "date"));
    // One malformed attachment list fails the whole message, whereas a missing one just leaves it
    // without attachments.
    message.attachments = model_read::recordsAt<MailAttachment>(json, "attachments");
    return message;
}

Contact Contact::fromJson(const kjson::Object &json)
{
    // Filled by position, with three flags in a row at the end: saved, hasAvatar, readonly. A new
    // field must be added at the same place in the struct and here.
    return {kjson::textOrJson(json, "email"),       kjson::textOrJson(json, "name"),
            kjson::textOrJson(json, "phone"),       kjson::textOrJson(json, "photo"),
            kjson::textOrJson(json, "sourceGroup"), kjson::isTrue(json, "saved"),
            kjson::isTrue(json, "hasAvatar"),       kjson::isTrue(json, "readonly")};
}

QString Contact::shown() const
{
    return name.isEmpty() ? email : name;
}

DeviceSession DeviceSession::fromJson(const kjson::Object &json)
{
    return {kjson::textOrJson(json, "id"),
            kjson::textOrJson(json, "deviceName"),
            kjson::textOrJson(json, "platform"),
            kjson::textOrJson(json, "appVersion"),
            kjson::textOrJson(json, "lastIp"),
            kjson::isTrue(json, "current"),
            intOf(json, "lastUsedAt")};
}

MailAccount MailAccount::fromJson(const kjson::Object &json)
{
    return {kjson::textOrJson(json, "email"),
            kjson::textOrJson(json, "displayName"),
            kjson::textOrJson(json, "imapHost"),
            kjson::textOrJson(json, "lastIp"),
            kjson::isTrue(json, "active"),
            kjson::isTrue(json, "primary"),
            kjson::isTrue(json, "removable"),
            kjson::isTrue(json, "hasAvatar"),
            intOf(json, "lastLogin")};
}

Settings Settings::fromJson(const kjson::Object &json)
{
    Settings s;
    s.email = kjson::textOrJson(json, "email");
    s.displayName = kjson::textOrJson(json, "displayName");
    s.initials = kjson::textOrJson(json, "initials");
    s.signature = kjson::textOrJson(json, "signature");
    s.phone = kjson::textOrJson(json, "phone");
    s.jobTitle = kjson::textOrJson(json, "jobTitle");
    s.company = kjson::textOrJson(json, "company");
    s.timezone = kjson::textOrJson(json, "timezone");
    s.language = kjson::textOrJson(json, "language");
    // The four groups are fetched first, and a missing one acts as an empty object, so its fields
    // end up empty or false instead of failing the read.
    const kjson::Object ai = model_read::groupAt(json, "ai");
    const kjson::Object google = model_read::groupAt(json, "google");
    const kjson::Object recovery = model_read::groupAt(json, "recovery");
    const kjson::Object appearance = model_read::groupAt(json, "appearance");
    s.aiProvider = kjson::textOrJson(ai, "provider");
    s.aiApiProvider = kjson::textOrJson(ai, "apiProvider");
    s.googleEmail = kjson::textOrJson(google, "email");
    s.recoveryPhone = kjson::textOrJson(recovery, "phone");
    s.recoveryWhatsapp = kjson::textOrJson(recovery, "whatsapp");
    s.density = kjson::textOrJson(appearance, "density");
    s.singleInbox = kjson::isTrue(json, "singleInbox");
    s.hasAvatar = kjson::isTrue(json, "hasAvatar");
    s.canSwitchInterfaceLanguage = kjson::isTrue(json, "canSwitchInterfaceLanguage");
    // Read from the "ai" group, while `Me` reads a flag of the same name from the top level.
    s.autoTranslate = kjson::isTrue(ai, "autoTranslate");
    s.aiHasKey = kjson::isTrue(ai, "hasKey");
    s.googleConnected = kjson::isTrue(google, "connected");
    s.recoveryEmails = model_read::textsAt(recovery, "emails");
    return s;
}

ScheduledSend ScheduledSend::fromJson(const kjson::Object &json)
{
    return {kjson::textOrJson(json, "id"),
            kjson::textOrJson(json, "to"),
            kjson::textOrJson(json, "subject"),
            kjson::textOrJson(json, "preview"),
            intOf(json, "fireAt"),
            intOf(json, "attachCount")};
}

// `fireAt` counts milliseconds since the Unix epoch, so 3600000 means one hour after it, shown in
// local time. A missing or unreadable time was stored as 0 and therefore yields the epoch itself.
QDateTime ScheduledSend::when() const
{
    return QDateTime::fromMSecsSinceEpoch(fireAt).toLocalTime();
}

AiResult AiResult::fromJson(const kjson::Object &json)
{
    const kjson::Value *ok = kjson::at(json, "ok");
    // Only a literal JSON false marks a failure; an absent, null or non-boolean `ok` counts as
    // success, in line with the field's default.
    return {!(ok && ok->is_bool() && !ok->as_bool()), kjson::textOrJson(json, "text"),
            kjson::textOrJson(json, "engine"), kjson::textOrJson(json, "error")};
}

CalEvent CalEvent::fromJson(const kjson::Object &json)
{
    // Date, start and end stay as the texts received; they are not parsed or checked here, so a
    // user of the event must cope with empty or odd ones.
    return {kjson::textOrJson(json, "id"),     kjson::textOrJson(json, "title"),
            kjson::textOrJson(json, "date"),   kjson::textOrJson(json, "start"),
            kjson::textOrJson(json, "end"),    kjson::textOrJson(json, "location"),
            kjson::textOrJson(json, "notes"),  kjson::textOrJson(json, "color"),
            kjson::textOrJson(json, "source"), kjson::isTrue(json, "allDay")};
}

} // namespace velmail
