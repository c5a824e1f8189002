/*
 * Carries typed screen arguments across two borders: `specPart` writes a field as the spec text
 * that `kRouteValues` reads, and the `write` and `read` overloads move members into and out of a
 * screen's JSON values. The templates in the header walk a field list and let the member's type
 * pick the overload. A type added to one side needs its counterpart on the other.
 */
#include "nav/screen_args.h"

#include "core/json_read.h"

namespace kargs {

namespace screen_args {

QString utf8(std::string_view text)
{
    // A view need not end in a null byte, so its length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace screen_args

// Builds one pair by source: role "id" taken as a record from key "meeting_id" gives
// "id=r:meeting_id". `key` and `fallback` matter only to the sources that use them; `preset` only
// to `From::Fixed`, where its JSON type selects the mark.
QString specPart(std::string_view role, From from, std::string_view key, std::string_view fallback,
                 const kjson::Value *preset)
{
    using screen_args::utf8;
    QString source;
    switch (from) {
    case From::Text:
        source = QStringLiteral("t:") + utf8(key);
        if (!fallback.empty())
            source += u'|' + utf8(fallback);
        break;
    case From::Number:
        source = QStringLiteral("n:") + utf8(key);
        break;
    case From::Record:
        source = QStringLiteral("r:") + utf8(key);
        break;
    case From::Id:
        source = QStringLiteral("id");
        break;
    case From::Label:
        source = QStringLiteral("label");
        break;
    case From::Url:
        source = QStringLiteral("url");
        break;
    case From::Args:
        source = QStringLiteral("args");
        break;
    case From::RouteArg:
        source = QStringLiteral("ra");
        break;
    case From::Fixed:
        if (preset && preset->is_string())
            source = QStringLiteral("c:") + kjson::str(preset);
        else if (preset && preset->is_bool())
            source = preset->get_bool() ? QStringLiteral("b:1") : QStringLiteral("b:0");
        else if (preset && preset->is_object())
            source = QStringLiteral("o:");
        else
            source = QStringLiteral("i:") + QString::number(kjson::integer(preset));
        break;
    // No route row fills these fields. The empty result is what `kArgsSpec` strips before joining,
    // so no stray ";" appears.
    case From::Caller:
    case From::Nullable:
        return {};
    }
    return utf8(role) + u'=' + source;
}

void write(kjson::Object &values, std::string_view role, const QString &value)
{
    values[role] = kjson::jstr(value);
}
void write(kjson::Object &values, std::string_view role, qint64 value)
{
    values[role] = value;
}
void write(kjson::Object &values, std::string_view role, bool value)
{
    values[role] = value;
}
void write(kjson::Object &values, std::string_view role, double value)
{
    values[role] = value;
}
void write(kjson::Object &values, std::string_view role, const kjson::Object &value)
{
    values[role] = value;
}
void write(kjson::Object &values, std::string_view role, const kjson::Array &value)
{
    values[role] = value;
}
void write(kjson::Object &values, std::string_view role, const std::optional<QString> &value)
{
    // None leaves the role out altogether; `put` handles a `nullable` field before it gets here.
    // Dereferencing selects the plain overload, so a set value is stored just like a non-optional
    // one.
    if (value)
        write(values, role, *value);
}
void write(kjson::Object &values, std::string_view role, const std::optional<qint64> &value)
{
    if (value)
        write(values, role, *value);
}

// The `read` overloads always assign `out`, also when the role is missing, so nothing of its
// earlier value remains.
void read(const kjson::Object &values, std::string_view role, QString &out)
{
    out = kjson::str(values, role);
}
void read(const kjson::Object &values, std::string_view role, qint64 &out)
{
    out = kjson::integer(values, role);
}
void read(const kjson::Object &values, std::string_view role, bool &out)
{
    out = kjson::flag(values, role);
}
void read(const kjson::Object &values, std::string_view role, double &out)
{
    out = kjson::real(values, role);
}
void read(const kjson::Object &values, std::string_view role, kjson::Object &out)
{
    out = kjson::object(values, role);
}
void read(const kjson::Object &values, std::string_view role, kjson::Array &out)
{
    const kjson::Array *list = kjson::arr(kjson::at(values, role));
    // A missing role or a value that is no list has no array to point to and becomes an empty one.
    out = list ? *list : kjson::Array();
}
void read(const kjson::Object &values, std::string_view role, std::optional<QString> &out)
{
    out = kjson::text(values, role);
}
void read(const kjson::Object &values, std::string_view role, std::optional<qint64> &out)
{
    // Absent and null are told apart from a number first, because the integer reader has no way to
    // say none; a stored 0 thus stays 0.
    const kjson::Value *value = kjson::at(values, role);
    if (!value || value->is_null())
        out = std::nullopt;
    else
        out = kjson::integer(value);
}

void writeNull(kjson::Object &values, std::string_view role)
{
    // Keeps the role present with an explicit null, unlike the optional `write` overloads, which
    // would omit it.
    values[role] = nullptr;
}

} // namespace kargs
