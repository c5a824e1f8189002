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
    return value->as_object();
}

QStringList textsAt(const kjson::Object &json, std::string_view key, bool lower = false)
{
    const kjson::Value *value = kjson::at(json, key);
    QStringList out;
    if (!value || value->is_null())
        return out;
    if (!value->is_array())
        throw BadRecord(std::string(key) + " is not a list");
    for (const kjson::Value &item : value->as_array()) {
        const QString text = textOf(&item);
        out.append(lower ? text.toLower() : text);
    }
    return out;
}

template <class R>
QList<R> recordsAt(const kjson::Object &json, std::string_view key)
{
    QList<R> out;
    for (const kjson::Object &item : objectsAt(json, key))
        out.append(R::fromJson(item));
    return out;
}

} // namespace model_read

QString textOf(const kjson::Value *value)
{
    return kjson::textOrJson(value);
}

qint64 intOf(const kjson::Value *value)
{
    if (value && value->is_int64())
        return value->as_int64();
    if (value && value->is_uint64())
        return 0;
    const QByteArray text = textOf(value).toUtf8();
    const char *begin = text.constData();
    const char *end = begin + text.size();
    // A leading "+" is a sign as well; from_chars takes only "-".
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || *begin == '+')
        return 0;
    qint64 out = 0;
    const auto [at, error] = std::from_chars(begin, end, out, 10);
    if (error != std::errc() || at != end)
        return 0;
    return out;
}

bool flagOf(const kjson::Value *value)
{
    return value && value->is_bool() && value->as_bool();
}

std::optional<QDateTime> dateOf(const kjson::Value *value)
{
    const QString text = textOf(value).trimmed();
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
    for (const auto &entry : model_read::groupAt(json, key))
        out[kjson::qstr(entry.key())] = entry.value().is_int64() ? entry.value().as_int64() : 0;
    return out;
}

Me Me::fromJson(const kjson::Object &json)
{
    Me me;
    for (const auto &entry : model_read::groupAt(json, "accountIdentities"))
        me.accountIdentities[kjson::qstr(entry.key()).toLower()] = kjson::object(&entry.value());
    me.email = textOf(json, "email");
    me.displayName = textOf(json, "displayName");
    me.initials = textOf(json, "initials");
    me.signature = textOf(json, "signature");
    const kjson::Object assistant = model_read::groupAt(json, "assistant");
    me.assistantName = textOf(assistant, "name");
    if (me.assistantName.isEmpty())
        me.assistantName = QStringLiteral("Ilo");
    me.assistantIcon = textOf(assistant, "icon");
    me.assistantAvatarUrl = textOf(assistant, "avatarUrl");
    me.aiEnabled = flagOf(json, "aiEnabled");
    me.autoTranslate = flagOf(json, "autoTranslate");
    me.hasAvatar = flagOf(json, "hasAvatar");
    me.chatEnabled = flagOf(json, "chatEnabled");
    me.accounts = model_read::textsAt(json, "accounts");
    me.readOnlyAccounts = model_read::textsAt(json, "readOnlyAccounts", true);
    me.activeAccount = textOf(json, "activeAccount");
    me.singleInbox = flagOf(json, "singleInbox");
    me.free = flagOf(json, "free");
    return me;
}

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
    row.subject = textOf(json, "subject");
    row.snippet = textOf(json, "snippet");
    row.threadKey = textOf(json, "threadKey");
    row.fromName = textOf(json, "fromName");
    row.fromAddr = textOf(json, "fromAddr");
    row.toName = textOf(json, "toName");
    row.toAddr = textOf(json, "toAddr");
    row.toCount = intOf(json, "toCount");
    row.date = dateOf(kjson::at(json, "date"));
    row.unread = flagOf(json, "unread");
    row.flagged = flagOf(json, "flagged");
    row.hasAttachments = flagOf(json, "hasAttachments");
    row.sent = flagOf(json, "__sent");
    row.folder = textOf(json, "folder");
    return row;
}

QString MailRow::initialsSource() const
{
    return fromName.isEmpty() ? fromAddr : fromName;
}

QString MailRow::who(bool sentView) const
{
    if (sentView)
        return toName.isEmpty() ? toAddr : toName;
    return fromName.isEmpty() ? fromAddr : fromName;
}

QString MailRow::groupKey() const
{
    return threadKey.isEmpty() ? QStringLiteral("u") + QString::number(uid) : threadKey;
}

bool MailThread::unread() const
{
    return std::any_of(rows.begin(), rows.end(), [](const MailRow &row) { return row.unread; });
}

QList<MailThread> MailThread::group(const QList<MailRow> &rows)
{
    QList<MailThread> out;
    QHash<QString, qsizetype> index;
    for (const MailRow &row : rows) {
        const QString key = row.groupKey();
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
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
    if (const kjson::Value *total = kjson::at(json, "total"); total && !total->is_null()) {
        if (!total->is_int64())
            throw BadRecord("total is not an integer");
        page.total = total->as_int64();
    }
    page.offline = fromCache;
    page.counts = countsOf(json, "counts");
    return page;
}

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
    folder.path = textOf(json, "path");
    folder.name = textOf(json, "name");
    folder.color = textOf(json, "color");
    folder.parent = textOf(json, "parent");
    folder.delimiter = textOf(json, "delimiter");
    if (folder.delimiter.isEmpty())
        folder.delimiter = QStringLiteral(".");
    folder.count = intOf(json, "count");
    folder.unread = intOf(json, "unread");
    folder.depth = intOf(json, "depth");
    return folder;
}

FoldersResult FoldersResult::fromJson(const kjson::Object &json)
{
    return {model_read::recordsAt<MailFolder>(json, "tags"), model_read::textsAt(json, "palette")};
}

MailAttachment MailAttachment::fromJson(const kjson::Object &json)
{
    return {textOf(json, "part"), textOf(json, "filename"), textOf(json, "mimeType"),
            textOf(json, "previewKind"), intOf(json, "size")};
}

MailMessage MailMessage::fromJson(const kjson::Object &json)
{
    MailMessage message;
    message.uid = intOf(json, "uid");
    message.folder = textOf(json, "folder");
    message.subject = textOf(json, "subject");
    message.fromName = textOf(json, "fromName");
    message.fromAddr = textOf(json, "fromAddr");
    message.to = textOf(json, "to");
    message.cc = textOf(json, "cc");
    message.bcc = textOf(json, "bcc");
    message.replyTo = textOf(json, "replyTo");
    message.html = textOf(json, "html");
    message.text = textOf(json, "text");
    message.allRecipients = model_read::textsAt(json, "allRecipients");
    message.flagged = flagOf(json, "flagged");
    message.date = dateOf(kjson::at(json, "date"));
    message.attachments = model_read::recordsAt<MailAttachment>(json, "attachments");
    return message;
}

Contact Contact::fromJson(const kjson::Object &json)
{
    return {textOf(json, "email"),     textOf(json, "name"),        textOf(json, "phone"),
            textOf(json, "photo"),     textOf(json, "sourceGroup"), flagOf(json, "saved"),
            flagOf(json, "hasAvatar"), flagOf(json, "readonly")};
}

QString Contact::shown() const
{
    return name.isEmpty() ? email : name;
}

DeviceSession DeviceSession::fromJson(const kjson::Object &json)
{
    return {textOf(json, "id"),         textOf(json, "deviceName"), textOf(json, "platform"),
            textOf(json, "appVersion"), textOf(json, "lastIp"),     flagOf(json, "current"),
            intOf(json, "lastUsedAt")};
}

MailAccount MailAccount::fromJson(const kjson::Object &json)
{
    return {textOf(json, "email"),     textOf(json, "displayName"), textOf(json, "imapHost"),
            textOf(json, "lastIp"),    flagOf(json, "active"),      flagOf(json, "primary"),
            flagOf(json, "removable"), flagOf(json, "hasAvatar"),   intOf(json, "lastLogin")};
}

Settings Settings::fromJson(const kjson::Object &json)
{
    Settings s;
    s.email = textOf(json, "email");
    s.displayName = textOf(json, "displayName");
    s.initials = textOf(json, "initials");
    s.signature = textOf(json, "signature");
    s.phone = textOf(json, "phone");
    s.jobTitle = textOf(json, "jobTitle");
    s.company = textOf(json, "company");
    s.timezone = textOf(json, "timezone");
    s.language = textOf(json, "language");
    const kjson::Object ai = model_read::groupAt(json, "ai");
    const kjson::Object google = model_read::groupAt(json, "google");
    const kjson::Object recovery = model_read::groupAt(json, "recovery");
    const kjson::Object appearance = model_read::groupAt(json, "appearance");
    s.aiProvider = textOf(ai, "provider");
    s.aiApiProvider = textOf(ai, "apiProvider");
    s.googleEmail = textOf(google, "email");
    s.recoveryPhone = textOf(recovery, "phone");
    s.recoveryWhatsapp = textOf(recovery, "whatsapp");
    s.density = textOf(appearance, "density");
    s.singleInbox = flagOf(json, "singleInbox");
    s.hasAvatar = flagOf(json, "hasAvatar");
    s.canSwitchInterfaceLanguage = flagOf(json, "canSwitchInterfaceLanguage");
    s.autoTranslate = flagOf(ai, "autoTranslate");
    s.aiHasKey = flagOf(ai, "hasKey");
    s.googleConnected = flagOf(google, "connected");
    s.recoveryEmails = model_read::textsAt(recovery, "emails");
    return s;
}

ScheduledSend ScheduledSend::fromJson(const kjson::Object &json)
{
    return {textOf(json, "id"),      textOf(json, "to"),    textOf(json, "subject"),
            textOf(json, "preview"), intOf(json, "fireAt"), intOf(json, "attachCount")};
}

QDateTime ScheduledSend::when() const
{
    return QDateTime::fromMSecsSinceEpoch(fireAt).toLocalTime();
}

AiResult AiResult::fromJson(const kjson::Object &json)
{
    const kjson::Value *ok = kjson::at(json, "ok");
    return {!(ok && ok->is_bool() && !ok->as_bool()), textOf(json, "text"), textOf(json, "engine"),
            textOf(json, "error")};
}

CalEvent CalEvent::fromJson(const kjson::Object &json)
{
    return {textOf(json, "id"),    textOf(json, "title"), textOf(json, "date"),
            textOf(json, "start"), textOf(json, "end"),   textOf(json, "location"),
            textOf(json, "notes"), textOf(json, "color"), textOf(json, "source"),
            flagOf(json, "allDay")};
}

} // namespace velmail
