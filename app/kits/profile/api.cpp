/*
 * Turns the profile server's JSON answers into value types and the user's edits into requests. The
 * client's methods hand over to free coroutines that send through the transport, pass a JSON
 * answer through `checked` and read the rest with `ProfileData::fromJson` or into key/value lists.
 * A refusal is thrown as `VelmarProfileException`, a list or status of the wrong type as
 * `VelmarProfileShapeError`; many other oddities read as absent, as a default or as their text
 * form. Two text helpers prepare requests: one hides My Number digits before a document is
 * confirmed, the other brings a postal code to seven digits.
 */
#include "kits/profile/profile.h"

#include "core/json.h"

#include <cmath>

namespace velmar_profile_api {

namespace json = boost::json;

// One dot for each hidden digit: 12 less the four that stay readable. The length belongs with the
// `mid(8)` in `maskMyNumber`.
const QString kMaskDots = QString(8, QChar(0x25CF));

/// A value's text form: texts unchanged, numbers in decimal, true/false, "null".
QString textForm(const json::value &value)
{
    if (value.is_string())
        return kjson::qstr(value.get_string());
    if (value.is_null())
        return QStringLiteral("null");
    if (value.is_bool())
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_int64())
        return QString::number(value.get_int64());
    if (value.is_uint64())
        return QString::number(value.get_uint64());
    if (value.is_double()) {
        const double d = value.get_double();
        // Whole numbers print without exponent or fraction. The finite test and the bound come
        // before the cast, which is undefined for a value outside the range of `qint64`.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        // 17 significant digits are enough to get the same double back, at the price of long
        // texts: 0.1 gives "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    // What is left is an array or an object, kept as its JSON text.
    return QString::fromUtf8(kjson::serialize(value));
}

// An absent member reads like a JSON null, so a schema entry without "key" gets the key "null".
// Use `optionalText` where absence must stay visible.
QString textForm(const json::value *value)
{
    return value ? textForm(*value) : QStringLiteral("null");
}

/// None for null or absent, and for an empty text form.
std::optional<QString> optionalText(const json::value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    QString text = textForm(*value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Keeps the members in the object's order. Anything but an object gives an empty map instead of an
// error, and null members are dropped, so a later lookup can't tell null from absent.
ProfileMap textMap(const json::value *value)
{
    ProfileMap out;
    if (!value || !value->is_object())
        return out;
    for (const auto &member : value->get_object()) {
        if (member.value().is_null())
            continue;
        out.append({QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                    textForm(member.value())});
    }
    return out;
}

// Just a JSON true counts; 1 and "true" read as false, as does an absent flag.
bool isTrue(const json::value *value)
{
    return value && value->is_bool() && value->get_bool();
}

/// The array under `key`: none when absent or null; a value of another type makes the answer
/// unreadable.
const json::array *listOf(const json::object &object, std::string_view key)
{
    const json::value *value = object.if_contains(key);
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_array())
        throw VelmarProfileShapeError("profile: \"" + std::string(key) + "\" is not a list");
    // Points into `object`, so the caller must keep the answer alive while it walks the list.
    return &value->get_array();
}

// Lets absent and null pass, so it checks the type and not the presence.
void requireText(const json::object &object, std::string_view key)
{
    const json::value *value = object.if_contains(key);
    if (value && !value->is_null() && !value->is_string())
        throw VelmarProfileShapeError("profile: \"" + std::string(key) + "\" is not a text");
}

// An absent or null status becomes an empty text, which `profileStatusFrom` reads as incomplete. A
// number or another type throws instead.
ProfileStatus statusOf(const json::object &object)
{
    requireText(object, "status");
    const json::value *value = object.if_contains("status");
    return profileStatusFrom(value && value->is_string() ? kjson::qstr(value->get_string())
                                                         : QString());
}

// Unlike `textMap`, it keeps nulls as text: [1, null] gives "1" and "null". An absent list comes
// back empty.
QStringList textList(const json::object &object, std::string_view key)
{
    QStringList out;
    if (const json::array *items = listOf(object, key)) {
        for (const json::value &item : *items)
            out.append(textForm(item));
    }
    return out;
}

/// `_ok`: passes an answer whose "ok" is not false and whose "error" is absent or null.
json::object checked(json::object answer)
{
    const json::value *ok = answer.if_contains("ok");
    const json::value *error = answer.if_contains("error");
    // Either sign is enough: {"ok": true, "error": "x"} is refused too. An "ok" that is not a
    // boolean does not refuse, and neither does a missing one.
    const bool refused = (ok && ok->is_bool() && !ok->get_bool()) || (error && !error->is_null());
    if (!refused)
        return answer;
    // Checked on refusals alone. A message that is not a text turns the refusal into a shape
    // error, and its code is lost.
    requireText(answer, "message");
    const json::value *message = answer.if_contains("message");
    std::optional<QString> text;
    if (message && message->is_string())
        text = kjson::qstr(message->get_string());
    // The code is the error's text form, or "error" when the server said just {"ok": false}.
    throw VelmarProfileException(
        error && !error->is_null() ? textForm(*error) : QStringLiteral("error"), text);
}

// The coroutines here take their arguments by value: the task may still be suspended after the
// caller's variables are gone, and the shared pointer keeps the transport alive until it ends.
QCoro::Task<ProfileData> load(std::shared_ptr<VelmarProfileTransport> transport, QString base)
{
    QCoro::Task<json::object> asking = transport->getJson(base, {});
    json::object answer = co_await std::move(asking);
    co_return ProfileData::fromJson(checked(std::move(answer)));
}

// A key that occurs twice is sent once with its last value, whereas `profileMapValue` finds the
// first.
json::object mapObject(const ProfileMap &map)
{
    json::object out;
    for (const auto &[key, value] : map)
        out[key.toStdString()] = kjson::jstr(value);
    return out;
}

QCoro::Task<ProfileData> save(std::shared_ptr<VelmarProfileTransport> transport, QString base,
                              ProfileMap personal)
{
    json::object body;
    body["personal"] = mapObject(personal);
    body["consent"] = true;
    QCoro::Task<json::object> asking = transport->postJson(base + QStringLiteral("/save"), body);
    json::object answer = co_await std::move(asking);
    // The server answers a save with the profile itself, so the caller can show this result
    // without loading again.
    co_return ProfileData::fromJson(checked(std::move(answer)));
}

QCoro::Task<void> uploadPhoto(std::shared_ptr<VelmarProfileTransport> transport, QString base,
                              QString kind, QString filePath)
{
    QCoro::Task<json::object> sending = transport->postFile(
        base + QStringLiteral("/photo"), {{QStringLiteral("kind"), kind}}, filePath);
    json::object answer = co_await std::move(sending);
    (void)checked(std::move(answer));
}

QCoro::Task<QList<ProfileMap>> postal(std::shared_ptr<VelmarProfileTransport> transport,
                                      QString base, QString zip)
{
    // Without exactly seven digits the answer is an empty list and no request is sent.
    const std::optional<QString> code = normalizePostal(zip);
    QList<ProfileMap> out;
    if (!code)
        co_return out;
    QCoro::Task<json::object> asking =
        transport->getJson(base + QStringLiteral("/postal"), {{QStringLiteral("zip"), *code}});
    json::object answer = checked(co_await std::move(asking));
    if (const json::array *results = listOf(answer, "results")) {
        for (const json::value &item : *results) {
            if (!item.is_object())
                continue;
            ProfileMap entry;
            // Nulls stay in the entry as empty texts here, where `textMap` would drop them, so the
            // caller still sees the key.
            for (const auto &member : item.get_object()) {
                entry.append(
                    {QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                     member.value().is_null() ? QString() : textForm(member.value())});
            }
            out.append(std::move(entry));
        }
    }
    co_return out;
}

QCoro::Task<ProfileMap> uploadDocument(std::shared_ptr<VelmarProfileTransport> transport,
                                       QString base, QString type, QString side, QString filePath)
{
    QCoro::Task<json::object> sending = transport->postFile(
        base + QStringLiteral("/document"),
        {{QStringLiteral("type"), type}, {QStringLiteral("side"), side}}, filePath);
    const json::object answer = checked(co_await std::move(sending));
    ProfileMap out;
    // The upload has succeeded by now. An answer without a readable "ocr" object just means there
    // is nothing to fill in, so it gives an empty map and no error.
    const json::value *ocr = answer.if_contains("ocr");
    if (!ocr || !ocr->is_object())
        co_return out;
    const json::object *read = &ocr->get_object();
    // The values may sit under "fields" or directly in "ocr": {"fields": {"name": "A"}} and
    // {"name": "A"} both give name = A.
    if (const json::value *fields = read->if_contains("fields"); fields && fields->is_object())
        read = &fields->get_object();
    for (const auto &member : *read) {
        if (member.value().is_null())
            continue;
        QString text = textForm(member.value());
        // Trimming is for the test alone; a text that is kept goes out with its spaces.
        if (text.trimmed().isEmpty())
            continue;
        out.append({QString::fromUtf8(member.key().data(), qsizetype(member.key().size())),
                    std::move(text)});
    }
    co_return out;
}

QCoro::Task<void> confirmDocument(std::shared_ptr<VelmarProfileTransport> transport, QString base,
                                  QString type, ProfileMap values)
{
    // No full My Number leaves the device, whatever the form holds.
    if (type == u"my_number_card") {
        // `values` is the coroutine's own copy, so the caller's map keeps its digits. Every value
        // is masked, not one chosen key, as the number may stand in any field.
        for (auto &entry : values)
            entry.second = maskMyNumber(entry.second);
    }
    json::object body;
    body["type"] = kjson::jstr(type);
    body["values"] = mapObject(values);
    QCoro::Task<json::object> sending =
        transport->postJson(base + QStringLiteral("/document/confirm"), body);
    json::object answer = co_await std::move(sending);
    (void)checked(std::move(answer));
}

// Uses `path` as it stands, without the base in front. The bytes are no JSON answer, so `checked`
// has no part here and failures come from the transport.
QCoro::Task<QByteArray> file(std::shared_ptr<VelmarProfileTransport> transport, QString path)
{
    QCoro::Task<QByteArray> fetching = transport->getBytes(path);
    QByteArray bytes = co_await std::move(fetching);
    co_return bytes;
}

bool asciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// `isSpace` follows Unicode, so the full-width space counts as a separator, although the digits
// must be ASCII.
bool maskSeparator(QChar c)
{
    return c == u'-' || c.isSpace();
}

} // namespace velmar_profile_api

namespace vpa = velmar_profile_api;

// Linear search; the first entry with the key wins. None means absent, while an empty text is a
// value that was found.
std::optional<QString> profileMapValue(const ProfileMap &map, const QString &key)
{
    for (const auto &[k, v] : map) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

// The base class is initialised before the members, so `code` and `message` are still whole when
// the `what()` text is built and are moved afterwards. Code "x" with message "No" gives
// "VelmarProfileException(x: No)".
VelmarProfileException::VelmarProfileException(QString code, std::optional<QString> message)
    : std::runtime_error(("VelmarProfileException(" + code +
                          (message ? QStringLiteral(": ") + *message : QString()) + ")")
                             .toStdString()),
      m_code(std::move(code)), m_message(std::move(message))
{
}

// Exact and case-sensitive. A status this table does not know reads as incomplete, so a new server
// value needs a row here and a case in `profileStatusWire`.
ProfileStatus profileStatusFrom(const QString &wire)
{
    static const QList<std::pair<QString, ProfileStatus>> table{
        {QStringLiteral("incomplete"), ProfileStatus::Incomplete},
        {QStringLiteral("in_review"), ProfileStatus::InReview},
        {QStringLiteral("approved"), ProfileStatus::Approved},
        {QStringLiteral("expired"), ProfileStatus::Expired},
        {QStringLiteral("rejected"), ProfileStatus::Rejected},
        {QStringLiteral("missing"), ProfileStatus::Missing},
    };
    for (const auto &[text, status] : table) {
        if (text == wire)
            return status;
    }
    return ProfileStatus::Incomplete;
}

QString profileStatusWire(ProfileStatus status)
{
    switch (status) {
    case ProfileStatus::InReview:
        return QStringLiteral("in_review");
    case ProfileStatus::Approved:
        return QStringLiteral("approved");
    case ProfileStatus::Expired:
        return QStringLiteral("expired");
    case ProfileStatus::Rejected:
        return QStringLiteral("rejected");
    case ProfileStatus::Missing:
        return QStringLiteral("missing");
    // Shares the final return, which also gives a value outside the enum a text. With no default
    // label, compilers can warn about an enumerator that has no case.
    case ProfileStatus::Incomplete:
        break;
    }
    return QStringLiteral("incomplete");
}

DocRecord DocRecord::fromJson(const boost::json::object &object)
{
    DocRecord doc;
    doc.type = vpa::textForm(object.if_contains("type"));
    doc.required = vpa::isTrue(object.if_contains("required"));
    // An absent or null "sides" leaves the value a new `DocRecord` starts with; an empty list
    // replaces it.
    if (const boost::json::value *sides = object.if_contains("sides"); sides && !sides->is_null())
        doc.sides = vpa::textList(object, "sides");
    if (const boost::json::array *fields = vpa::listOf(object, "fields")) {
        for (const boost::json::value &item : *fields) {
            if (!item.is_object())
                continue;
            const boost::json::object &f = item.get_object();
            DocField field;
            field.key = vpa::textForm(f.if_contains("key"));
            if (const boost::json::value *kind = f.if_contains("kind"); kind && !kind->is_null())
                field.kind = vpa::textForm(*kind);
            field.options = vpa::textList(f, "options");
            doc.fields.append(std::move(field));
        }
    }
    doc.status = vpa::statusOf(object);
    doc.values = vpa::textMap(object.if_contains("values"));
    doc.files = vpa::textMap(object.if_contains("files"));
    doc.expiresOn = vpa::optionalText(object.if_contains("expires_on"));
    // Only a JSON number counts; a numeric text does not.
    if (const boost::json::value *days = object.if_contains("days_to_expire")) {
        // A fraction is cut toward zero: 2.9 gives 2 and -0.5 gives 0. With no number at all the
        // field keeps its initial value.
        if (days->is_int64())
            doc.daysUntilExpiry = static_cast<int>(days->get_int64());
        else if (days->is_uint64())
            doc.daysUntilExpiry = static_cast<int>(days->get_uint64());
        else if (days->is_double() && std::isfinite(days->get_double()))
            doc.daysUntilExpiry = static_cast<int>(std::trunc(days->get_double()));
    }
    doc.reviewNote = vpa::optionalText(object.if_contains("review_note"));
    return doc;
}

ProfileData ProfileData::fromJson(const boost::json::object &answer)
{
    const boost::json::object *object = &answer;
    // Accepts the profile wrapped, {"ok": true, "profile": {...}}, or with its fields at the top
    // level. The pointer avoids a copy and is valid as long as `answer`.
    if (const boost::json::value *inner = answer.if_contains("profile");
        inner && inner->is_object())
        object = &inner->get_object();
    ProfileData data;
    data.status = vpa::statusOf(*object);
    if (const boost::json::array *schema = vpa::listOf(*object, "schema")) {
        for (const boost::json::value &item : *schema) {
            if (!item.is_object())
                continue;
            const boost::json::object &f = item.get_object();
            PersonalField field;
            field.key = vpa::textForm(f.if_contains("key"));
            field.required = vpa::isTrue(f.if_contains("required"));
            const boost::json::value *editable = f.if_contains("editable");
            // The default is the reverse of `required`: a field is editable unless the server
            // sends a JSON false.
            field.editable = !(editable && editable->is_bool() && !editable->get_bool());
            data.schema.append(std::move(field));
        }
    }
    data.personal = vpa::textMap(object->if_contains("personal"));
    if (const boost::json::array *photos = vpa::listOf(*object, "photos")) {
        for (const boost::json::value &item : *photos) {
            if (!item.is_object())
                continue;
            const boost::json::object &p = item.get_object();
            data.photos.append({vpa::textForm(p.if_contains("kind")),
                                vpa::isTrue(p.if_contains("required")),
                                vpa::optionalText(p.if_contains("url"))});
        }
    }
    if (const boost::json::array *documents = vpa::listOf(*object, "documents")) {
        for (const boost::json::value &item : *documents) {
            // A shape error inside one document is not caught here, so it fails the whole profile;
            // an item that is no object is skipped.
            if (item.is_object())
                data.documents.append(DocRecord::fromJson(item.get_object()));
        }
    }
    if (const boost::json::value *source = object->if_contains("source");
        source && !source->is_null())
        data.source = vpa::textForm(*source);
    data.readOnly = vpa::isTrue(object->if_contains("read_only"));
    data.purpose = vpa::optionalText(object->if_contains("purpose"));
    data.consented = vpa::isTrue(object->if_contains("consented"));
    data.missing = vpa::textList(*object, "missing");
    return data;
}

// Replaces a run of exactly 12 digits, with at most one separator between two digits, by the dots
// and its last four digits: "1234-5678-9012" becomes eight dots and "9012". Other text is copied
// unchanged.
QString maskMyNumber(const QString &text)
{
    // Hand-written so that only ASCII digits count (a regular expression's \d is Unicode).
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A match may not begin inside a run of digits, or the last 12 of a 13-digit number would
        // be masked.
        const bool startsHere =
            vpa::asciiDigit(text[i]) && (i == 0 || !vpa::asciiDigit(text[i - 1]));
        if (startsHere) {
            QString digits;
            qsizetype j = i;
            bool ok = true;
            for (int d = 0; d < 12; ++d) {
                if (j >= n || !vpa::asciiDigit(text[j])) {
                    ok = false;
                    break;
                }
                digits.append(text[j]);
                ++j;
                // Steps over a separator when a digit follows it. Two in a row end the attempt,
                // and one after the 12th digit is left for the output. The `j + 1 < n` test must
                // come before the read.
                if (d < 11 && j < n && vpa::maskSeparator(text[j]) && j + 1 < n &&
                    vpa::asciiDigit(text[j + 1]))
                    ++j;
            }
            // A 13th digit right behind means a longer number, which stays as it is.
            if (ok && (j >= n || !vpa::asciiDigit(text[j]))) {
                out.append(vpa::kMaskDots);
                out.append(digits.mid(8));
                i = j;
                continue;
            }
        }
        // A failed attempt moves on by one character, so a number further along is still found. In
        // "12 123456789012" the attempt from the first digit fails on a 13th digit, and the one
        // after the space succeeds.
        out.append(text[i]);
        ++i;
    }
    return out;
}

std::optional<QString> normalizePostal(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Full-width digits move down to ASCII: U+FF11 less 0xFEE0 is 0x31, "1". Other characters
        // are dropped, so "〒100-0001" gives "1000001".
        if (u >= 0xFF10 && u <= 0xFF19)
            digits.append(QChar(u - 0xFEE0));
        else if (vpa::asciiDigit(c))
            digits.append(c);
    }
    if (digits.size() != 7)
        return std::nullopt;
    return digits;
}

VelmarProfileClient::VelmarProfileClient(std::shared_ptr<VelmarProfileTransport> transport,
                                         QString base)
    : m_transport(std::move(transport)), m_base(std::move(base))
{
    // The paths added later begin with a slash, so a base ending in one would double it.
    while (m_base.endsWith(u'/'))
        m_base.chop(1);
}

// Not a coroutine itself: it passes copies of the transport and base on, so the task does not need
// this client to outlive it. The methods below do the same.
QCoro::Task<ProfileData> VelmarProfileClient::load() const
{
    return velmar_profile_api::load(m_transport, m_base);
}

QCoro::Task<ProfileData> VelmarProfileClient::save(ProfileMap personal) const
{
    return velmar_profile_api::save(m_transport, m_base, std::move(personal));
}

QCoro::Task<void> VelmarProfileClient::uploadPhoto(QString kind, QString filePath) const
{
    return velmar_profile_api::uploadPhoto(m_transport, m_base, std::move(kind),
                                           std::move(filePath));
}

QCoro::Task<QList<ProfileMap>> VelmarProfileClient::postal(QString zip) const
{
    return velmar_profile_api::postal(m_transport, m_base, std::move(zip));
}

QCoro::Task<ProfileMap> VelmarProfileClient::uploadDocument(QString type, QString side,
                                                            QString filePath) const
{
    return velmar_profile_api::uploadDocument(m_transport, m_base, std::move(type), std::move(side),
                                              std::move(filePath));
}

QCoro::Task<void> VelmarProfileClient::confirmDocument(QString type, ProfileMap values) const
{
    return velmar_profile_api::confirmDocument(m_transport, m_base, std::move(type),
                                               std::move(values));
}

QCoro::Task<QByteArray> VelmarProfileClient::file(QString path) const
{
    return velmar_profile_api::file(m_transport, std::move(path));
}
