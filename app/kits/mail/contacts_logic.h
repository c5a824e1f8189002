#pragma once

// The address book's rules without widgets: which contacts a search and a filter keep, the
// chips' counts, the letter sections with their offsets, the recipient text of a new mail, the
// export's file name, the contact as `contacts/resolve` answers it, the body `contacts/save`
// gets from the edit form, and a picked photo as a small PNG data URL. Pure; any thread.

#include "core/json.h"
#include "kits/mail/model.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace velmail {

/// Heights the list's section headers and rows are drawn at; the offsets of the letter
/// sections follow from them without laying the list out.
inline constexpr int kContactHeaderHeight = 34;
inline constexpr int kContactRowHeight = 64;
/// The jump rail shows from this many distinct initials on.
inline constexpr int kContactRailMinInitials = 4;
/// A photo's data URL from this many characters on is refused.
inline constexpr qsizetype kContactPhotoLimit = 260'000;
/// A picked photo is kept this wide (the height follows its aspect).
inline constexpr int kContactPhotoWidth = 128;
/// The picker hands over at most this many pixels either way.
inline constexpr int kContactPickSide = 512;
/// An import file above this many bytes is refused before it is read.
inline constexpr qint64 kContactImportMaxBytes = 25LL * 1024 * 1024;

/// A phone-only contact: its address is "tel:" and the number.
[[nodiscard]] bool contactIsTel(const QString &email);
/// Accented Latin letters of the kit's table replaced by their base letter; others unchanged.
[[nodiscard]] QString contactStripDiacritics(const QString &text);
/// The letter a contact is filed under: the first character of its name (else its address),
/// trimmed, without accent, in upper case, when it is A to Z; "#" for anything else and for
/// nothing. A phone-only contact without a name is filed under T (its "tel:" address).
[[nodiscard]] QString contactInitialOf(const Contact &contact);
/// The search as the list compares it: trimmed and in lower case.
[[nodiscard]] QString contactQuery(const QString &typed);
/// The contacts a filter ("all", "email", "noemail", "personal", "brisel"; anything else is
/// "all") and a search (already `contactQuery`) keep, in the server's order. The search looks
/// at the name and the address in lower case, and at the phone's digits and "+" when the
/// search holds any.
[[nodiscard]] QList<Contact> contactsVisible(const QList<Contact> &contacts, const QString &query,
                                             const QString &filter);
/// A filter chip's count: the contacts it keeps, or for "personal" and "brisel" the server's
/// count of that group when it sent one.
[[nodiscard]] qint64 contactChipCount(const QList<Contact> &contacts,
                                      const std::map<QString, qint64> &counts,
                                      const QString &filter);
/// The filter keys in the chips' order.
[[nodiscard]] const QStringList &contactFilters();

/// The list's entries: a header before each run of one initial, then the run's contacts, and
/// the vertical offset of each initial's header (in the order the initials first appear; a
/// letter that heads several runs keeps its first place and the offset of its last run).
struct ContactSections {
    struct Entry {
        bool header = false;
        QString initial;
        /// The contact's place in the visible list (rows only).
        int contact = -1;
    };
    QList<Entry> entries;
    QList<std::pair<QString, int>> offsets;
    /// The height of the whole list.
    int height = 0;
};
[[nodiscard]] ContactSections contactSections(const QList<Contact> &visible);
/// The initial a tap or drag at `y` on a rail `height` high picks among `count` initials
/// (clamped to the first and the last).
[[nodiscard]] int contactRailIndex(qreal y, qreal height, int count);

/// The two lines of a contact's row: the name (else the phone of a phone-only contact, else the
/// address), and the phone of a phone-only contact or the address ("" shows no second line).
[[nodiscard]] std::pair<QString, QString> contactRowLines(const Contact &contact);

/// A new mail's recipient: "Name <address>" when the name is set and differs from the address,
/// else the address.
[[nodiscard]] QString contactComposeTarget(const QString &address, const QString &name);
/// "contatos-YYYY-MM-DD.<format>".
[[nodiscard]] QString contactExportName(QDate day, const QString &format);

/// One contact as `contacts/resolve` answers it (every text the value's text form, "" when
/// absent; the job title the first of `jobTitle`, `job_title`, `title` that is not blank,
/// trimmed; `emails` each element as text; `readonly` only for the JSON true). `json` keeps the
/// answer for the edit page.
struct ContactCard {
    QString email;
    QString name;
    QString phone;
    QString company;
    QString jobTitle;
    QStringList emails;
    QString photo;
    QString sourceGroup;
    bool readonly = false;
    kjson::Object json;
    [[nodiscard]] static ContactCard fromJson(const kjson::Object &json);
    [[nodiscard]] bool isBrisel() const { return sourceGroup == u"brisel"; }
    /// The name; else the phone of a phone-only contact; else `address`.
    [[nodiscard]] QString displayName(const QString &address) const;
};

/// What the edit page holds when it saves.
struct ContactForm {
    QString oldEmail;
    QString email;
    QString name;
    QString phone;
    QString company;
    QStringList extra;
    /// None: the photo was not touched; "" removed; else the new data URL.
    std::optional<QString> photo;
};
/// The primary address as saved: trimmed, in lower case.
[[nodiscard]] QString contactPrimary(const ContactForm &form);
/// The `contacts/save` body (keys in the service's order: email, name, old, emails, phone,
/// company, photo); none when the primary address does not look like one.
[[nodiscard]] std::optional<kjson::Object> contactSaveBody(const ContactForm &form);

/// The picture in `bytes` as "data:image/png;base64,…", `kContactPhotoWidth` wide, read with an
/// allocation limit; throws `std::runtime_error("decode")` when it cannot be read or encoded.
[[nodiscard]] QString contactPhotoDataUrl(const QByteArray &bytes);

} // namespace velmail
