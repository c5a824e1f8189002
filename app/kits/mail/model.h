#pragma once

// The records in which the mail kit holds what its mail service sends. Made only from JSON,
// read tolerantly: texts and flags by the core readers (`kjson::textOrJson`, `kjson::isTrue`),
// whole numbers and dates by the kit's rules below; plain values, any thread.

#include "core/json.h"
#include "core/json_read.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>

namespace velmail {

/// A record whose list or group member holds a value of the wrong JSON type.
class BadRecord final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An integer as it is; anything else in its text form parsed as a decimal whole number with an
/// optional sign; 0 when that fails or overflows (3.0, "3.5", "", null and true give 0).
[[nodiscard]] qint64 intOf(const kjson::Value *value);
/// An ISO 8601 date and time held as local time; none for anything else.
[[nodiscard]] std::optional<QDateTime> dateOf(const kjson::Value *value);

[[nodiscard]] inline qint64 intOf(const kjson::Object &o, std::string_view key)
{
    return intOf(kjson::at(o, key));
}

/// The signed-in user's profile (GET "me").
struct Me {
    std::map<QString, kjson::Object> accountIdentities;
    QString email;
    QString displayName;
    QString initials;
    QString signature;
    QString assistantName;
    QString assistantIcon;
    QString assistantAvatarUrl;
    bool aiEnabled = false;
    bool autoTranslate = false;
    bool hasAvatar = false;
    bool chatEnabled = false;
    QStringList accounts;
    QStringList readOnlyAccounts;
    QString activeAccount;
    bool singleInbox = false;
    bool free = false;

    [[nodiscard]] static Me fromJson(const kjson::Object &json);
    [[nodiscard]] bool isReadOnly() const;
    [[nodiscard]] QString shownName() const;
};

/// One message of a list.
struct MailRow {
    qint64 uid = 0;
    QString subject;
    QString snippet;
    QString threadKey;
    QString fromName;
    QString fromAddr;
    QString toName;
    QString toAddr;
    qint64 toCount = 0;
    std::optional<QDateTime> date;
    bool unread = false;
    bool flagged = false;
    bool hasAttachments = false;
    bool sent = false;
    QString folder;

    [[nodiscard]] static MailRow fromJson(const kjson::Object &json);
    [[nodiscard]] QString initialsSource() const;
    [[nodiscard]] QString who(bool sentView) const;
    /// `threadKey`, else "u" and the uid.
    [[nodiscard]] QString groupKey() const;
};

/// One conversation: rows in the order of the list they came from.
struct MailThread {
    QList<MailRow> rows;

    [[nodiscard]] const MailRow &head() const { return rows.first(); }
    [[nodiscard]] int count() const { return int(rows.size()); }
    [[nodiscard]] bool unread() const;
    /// One conversation per key, in the order the keys first appear; rows keep their order.
    [[nodiscard]] static QList<MailThread> group(const QList<MailRow> &rows);
};

/// One page of a folder (GET "messages").
struct MessagesPage {
    QList<MailRow> rows;
    qint64 total = 0;
    bool offline = false;
    std::map<QString, qint64> counts;

    [[nodiscard]] static MessagesPage fromJson(const kjson::Object &json, bool fromCache = false);
};

struct FolderCount {
    qint64 unread = 0;
    [[nodiscard]] static std::optional<FolderCount> from(const kjson::Value *value);
};

struct MailFolder {
    QString path;
    QString name;
    QString color;
    QString parent;
    QString delimiter;
    qint64 count = 0;
    qint64 unread = 0;
    qint64 depth = 0;
    [[nodiscard]] static MailFolder fromJson(const kjson::Object &json);
};

struct FoldersResult {
    QList<MailFolder> folders;
    QStringList palette;
    [[nodiscard]] static FoldersResult fromJson(const kjson::Object &json);
};

struct MailAttachment {
    QString part;
    QString filename;
    QString mimeType;
    QString previewKind;
    qint64 size = 0;
    [[nodiscard]] static MailAttachment fromJson(const kjson::Object &json);
};

/// One full message. `html` is the sender's markup: hostile input, never shown as rich text
/// without the kit's sanitiser.
struct MailMessage {
    qint64 uid = 0;
    QString folder;
    QString subject;
    QString fromName;
    QString fromAddr;
    QString to;
    QString cc;
    QString bcc;
    QString replyTo;
    QString html;
    QString text;
    QStringList allRecipients;
    bool flagged = false;
    std::optional<QDateTime> date;
    QList<MailAttachment> attachments;
    [[nodiscard]] static MailMessage fromJson(const kjson::Object &json);
};

struct Contact {
    QString email;
    QString name;
    QString phone;
    QString photo;
    QString sourceGroup;
    bool saved = false;
    bool hasAvatar = false;
    bool readonly = false;
    [[nodiscard]] static Contact fromJson(const kjson::Object &json);
    [[nodiscard]] QString shown() const;
};

struct ContactsAll {
    QList<Contact> contacts;
    std::map<QString, qint64> counts;
};

struct DeviceSession {
    QString id;
    QString deviceName;
    QString platform;
    QString appVersion;
    QString lastIp;
    bool current = false;
    qint64 lastUsedAt = 0;
    [[nodiscard]] static DeviceSession fromJson(const kjson::Object &json);
};

struct MailAccount {
    QString email;
    QString displayName;
    QString imapHost;
    QString lastIp;
    bool active = false;
    bool primary = false;
    bool removable = false;
    bool hasAvatar = false;
    qint64 lastLogin = 0;
    [[nodiscard]] static MailAccount fromJson(const kjson::Object &json);
};

struct Settings {
    QString email;
    QString displayName;
    QString initials;
    QString signature;
    QString phone;
    QString jobTitle;
    QString company;
    QString timezone;
    QString language;
    QString aiProvider;
    QString aiApiProvider;
    QString googleEmail;
    QString recoveryPhone;
    QString recoveryWhatsapp;
    QString density;
    bool singleInbox = false;
    bool hasAvatar = false;
    bool canSwitchInterfaceLanguage = false;
    bool autoTranslate = false;
    bool aiHasKey = false;
    bool googleConnected = false;
    QStringList recoveryEmails;
    [[nodiscard]] static Settings fromJson(const kjson::Object &json);
};

struct ScheduledSend {
    QString id;
    QString to;
    QString subject;
    QString preview;
    qint64 fireAt = 0;
    qint64 attachCount = 0;
    [[nodiscard]] static ScheduledSend fromJson(const kjson::Object &json);
    [[nodiscard]] QDateTime when() const;
};

struct AiResult {
    bool ok = true;
    QString text;
    QString engine;
    QString error;
    [[nodiscard]] static AiResult fromJson(const kjson::Object &json);
};

struct CalEvent {
    QString id;
    QString title;
    QString date;
    QString start;
    QString end;
    QString location;
    QString notes;
    QString color;
    QString source;
    bool allDay = false;
    [[nodiscard]] static CalEvent fromJson(const kjson::Object &json);
};

/// A map of counts: integers as they are, any other value 0. A present value that is no map
/// fails the read.
[[nodiscard]] std::map<QString, qint64> countsOf(const kjson::Object &json, std::string_view key);

} // namespace velmail
