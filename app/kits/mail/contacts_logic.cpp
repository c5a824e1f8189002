/*
 * Turns contacts and form values into what the list, the edit page and the service need, with no
 * widgets and no state beyond constant tables. For the list, a normalised query and a filter key
 * give the visible contacts, and those give sections whose offsets are sums of fixed row heights.
 * For saving, addresses are trimmed and lower-cased before they are checked or compared. The
 * "tel:" prefix of an address is what separates phone-only contacts from those with mail.
 */
#include "kits/mail/contacts_logic.h"

#include "kits/mail/util.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <stdexcept>

namespace contacts_logic_detail {

/// The accented letters the initials fold, and their base letters at the same places.
const QString &accented()
{
    // Paired by index with the string in plain(): a letter added here needs its base letter at the
    // same place there, or every later letter folds wrongly and the last ones index past the end.
    static const QString value =
        QStringLiteral("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ");
    return value;
}

const QString &plain()
{
    static const QString value =
        QStringLiteral("AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");
    return value;
}

/// Only the digits and "+" of `text`.
QString dialable(const QString &text)
{
    QString out;
    // Both sides of a phone search pass through here, so punctuation cannot hide a match: "+55
    // (11) 98-7" becomes "+5511987". Digits of other scripts are dropped as well.
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'+')
            out.append(c);
    return out;
}

/// The decoder's memory ceiling for a picked photo, in MiB (a 512 × 512 picture needs 1).
constexpr int kPhotoAllocationMiB = 64;

} // namespace contacts_logic_detail

namespace velmail {

using namespace contacts_logic_detail;

bool contactIsTel(const QString &email)
{
    return email.startsWith(u"tel:");
}

QString contactStripDiacritics(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // The match is exact, so case survives ("É" gives "E", "é" gives "e"). A letter followed
        // by a separate combining accent is not in the table and stays as it is.
        const qsizetype at = accented().indexOf(c);
        if (at >= 0)
            c = plain().at(at);
    }
    return out;
}

QString contactInitialOf(const Contact &contact)
{
    // The choice between name and address comes before the trim, so a name made only of blanks is
    // filed under "#" and not under its address.
    const QString source = (contact.name.isEmpty() ? contact.email : contact.name).trimmed();
    if (source.isEmpty())
        return QStringLiteral("#");
    // Upper-casing can lengthen the text ("ß" becomes "SS"), hence only the first character is
    // looked at. For "élan" the steps are "é", "e", "E".
    const QString first = contactStripDiacritics(source.left(1)).toUpper();
    const QChar c = first.at(0);
    if (c >= u'A' && c <= u'Z')
        return QString(c);
    return QStringLiteral("#");
}

QString contactQuery(const QString &typed)
{
    return typed.trimmed().toLower();
}

const QStringList &contactFilters()
{
    static const QStringList value = {QStringLiteral("all"), QStringLiteral("email"),
                                      QStringLiteral("noemail"), QStringLiteral("personal"),
                                      QStringLiteral("brisel")};
    return value;
}

namespace contacts_logic_detail {

// "email" and "noemail" split the contacts in two, and so do "personal" and "brisel", because a
// contact with no group counts as personal. A key that is not known keeps everything.
bool keptBy(const Contact &contact, const QString &filter)
{
    if (filter == u"email")
        return !contactIsTel(contact.email);
    if (filter == u"noemail")
        return contactIsTel(contact.email);
    if (filter == u"personal")
        return contact.sourceGroup != u"brisel";
    if (filter == u"brisel")
        return contact.sourceGroup == u"brisel";
    return true;
}

} // namespace contacts_logic_detail

QList<Contact> contactsVisible(const QList<Contact> &contacts, const QString &query,
                               const QString &filter)
{
    const QString digits = dialable(query);
    QList<Contact> out;
    for (const Contact &contact : contacts) {
        if (!contacts_logic_detail::keptBy(contact, filter))
            continue;
        // The empty check on the digits matters: every text contains "", so without it a search
        // for "ana" would match all contacts through their phones.
        if (!query.isEmpty() && !contact.name.toLower().contains(query) &&
            !contact.email.toLower().contains(query) &&
            (digits.isEmpty() || !dialable(contact.phone).contains(digits)))
            continue;
        out.append(contact);
    }
    return out;
}

qint64 contactChipCount(const QList<Contact> &contacts, const std::map<QString, qint64> &counts,
                        const QString &filter)
{
    // Without a server entry for the group the count falls through to the contacts at hand.
    if (filter == u"personal" || filter == u"brisel") {
        if (const auto it = counts.find(filter); it != counts.end())
            return it->second;
    }
    qint64 n = 0;
    for (const Contact &contact : contacts)
        n += contacts_logic_detail::keptBy(contact, filter);
    return n;
}

ContactSections contactSections(const QList<Contact> &visible)
{
    ContactSections out;
    QString previous;
    int offset = 0;
    for (int i = 0; i < visible.size(); ++i) {
        const QString initial = contactInitialOf(visible.at(i));
        if (i == 0 || initial != previous) {
            out.entries.append({true, initial, -1});
            bool known = false;
            // With one contact in each run of A, B, A, the headers sit at 0, 98 and 196 (34 + 64
            // each). A stays first but its offset moves from 0 to 196, and the height ends at 294.
            for (auto &[letter, at] : out.offsets) {
                if (letter == initial) {
                    at = offset;
                    known = true;
                }
            }
            if (!known)
                out.offsets.append({initial, offset});
            offset += kContactHeaderHeight;
            previous = initial;
        }
        out.entries.append({false, initial, i});
        offset += kContactRowHeight;
    }
    out.height = offset;
    return out;
}

int contactRailIndex(qreal y, qreal height, int count)
{
    if (count <= 0 || height <= 0)
        return 0;
    // On a rail 260 high with 26 initials, each takes 10: y 57 gives 5, y -3 gives -1 and clamps
    // to 0, y 260 gives 26 and clamps to 25.
    const int at = int(std::floor(y / (height / count)));
    return std::clamp(at, 0, count - 1);
}

std::pair<QString, QString> contactRowLines(const Contact &contact)
{
    const bool tel = contactIsTel(contact.email);
    const QString second = tel ? contact.phone : contact.email;
    const QString first = !contact.name.isEmpty() ? contact.name : second;
    // Reached with nothing only by a phone-only contact lacking both name and phone, which then
    // shows its raw "tel:" address on a single line.
    return {first.isEmpty() ? contact.email : first, second};
}

QString contactComposeTarget(const QString &address, const QString &name)
{
    if (!name.isEmpty() && name != address)
        return name + QStringLiteral(" <") + address + QLatin1Char('>');
    return address;
}

QString contactExportName(QDate day, const QString &format)
{
    return QStringLiteral("contatos-") + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QLatin1Char('.') + format;
}

ContactCard ContactCard::fromJson(const kjson::Object &json)
{
    ContactCard card;
    card.json = json;
    card.email = kjson::textOrJson(json, "email");
    card.name = kjson::textOrJson(json, "name");
    card.phone = kjson::textOrJson(json, "phone");
    card.company = kjson::textOrJson(json, "company");
    for (const char *key : {"jobTitle", "job_title", "title"}) {
        const QString title = kjson::textOrJson(json, key).trimmed();
        if (!title.isEmpty()) {
            card.jobTitle = title;
            break;
        }
    }
    if (const kjson::Array *list = kjson::arr(kjson::at(json, "emails")))
        for (const kjson::Value &item : *list)
            card.emails.append(kjson::textOrJson(&item));
    card.photo = kjson::textOrJson(json, "photo");
    card.sourceGroup = kjson::textOrJson(json, "sourceGroup");
    card.readonly = kjson::isTrue(json, "readonly");
    return card;
}

QString ContactCard::displayName(const QString &address) const
{
    if (!name.isEmpty())
        return name;
    if (contactIsTel(address) && !phone.isEmpty())
        return phone;
    return address;
}

QString contactPrimary(const ContactForm &form)
{
    return form.email.trimmed().toLower();
}

std::optional<kjson::Object> contactSaveBody(const ContactForm &form)
{
    const QString primary = contactPrimary(form);
    if (!looksLikeEmail(primary))
        return std::nullopt;
    kjson::Object body;
    body["email"] = kjson::jstr(primary);
    body["name"] = kjson::jstr(form.name.trimmed());
    if (!form.oldEmail.isEmpty())
        body["old"] = kjson::jstr(form.oldEmail);
    kjson::Array emails;
    for (const QString &each : form.extra) {
        const QString address = each.trimmed().toLower();
        if (!address.isEmpty() && address != primary)
            emails.push_back(kjson::jstr(address));
    }
    // Written even when empty, so clearing the last extra address reaches the service as an empty
    // list.
    body["emails"] = std::move(emails);
    body["phone"] = kjson::jstr(form.phone.trimmed());
    body["company"] = kjson::jstr(form.company.trimmed());
    if (form.photo)
        body["photo"] = kjson::jstr(*form.photo);
    return body;
}

QString contactPhotoDataUrl(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kPhotoAllocationMiB);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.width() > 0 && size.height() > 0) {
        // A 512 × 384 picture gets 384 * 128 / 512 = 96. The floor of 1 keeps a very flat one,
        // such as 2000 × 3, from rounding to no height.
        const int height = std::max(
            1, int(std::lround(double(size.height()) * kContactPhotoWidth / size.width())));
        reader.setScaledSize(QSize(kContactPhotoWidth, height));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("decode");
    // The scaled size applies before the orientation is corrected: a sideways 512 × 384 picture is
    // read at 128 × 96 and turned to 96 × 128, so it is widened here. This also covers formats
    // that report no size up front.
    if (image.width() != kContactPhotoWidth)
        image = image.scaledToWidth(kContactPhotoWidth, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG") || png.isEmpty())
        throw std::runtime_error("decode");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace velmail
