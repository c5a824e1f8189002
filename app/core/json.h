#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json.hpp>

#include <optional>
#include <string_view>

/// Tolerant readers of decoded server JSON (Boost.JSON keeps the server's key order). None of
/// them throws: a missing member or a value of another kind reads as empty, zero or none.
namespace kjson {

using Value = boost::json::value;
using Object = boost::json::object;
using Array = boost::json::array;

/// Parses bytes; nothing when they are not JSON.
[[nodiscard]] std::optional<Value> parse(const QByteArray &bytes);
/// Compact serialisation.
[[nodiscard]] QByteArray serialize(const Value &value);

/// The member `key` of an object value, or nullptr.
[[nodiscard]] const Value *at(const Value &value, std::string_view key);
[[nodiscard]] const Value *at(const Object &object, std::string_view key);

/// The value as an object or array, or nullptr when it is another kind.
[[nodiscard]] const Object *obj(const Value *value);
[[nodiscard]] const Array *arr(const Value *value);

/// Text form: a string as it is, integers in decimal, doubles in their shortest round-trip form
/// with at least one decimal ("12.0", "0.5"), true/false, and "" for null or containers.
[[nodiscard]] QString str(const Value *value);
/// `str` without surrounding blanks.
[[nodiscard]] QString trimmed(const Value *value);
/// A number, or a text that parses as one; else none.
[[nodiscard]] std::optional<double> num(const Value *value);
/// A whole number: an integer, a double's whole part, or a text holding an integer; else
/// `fallback`. Values beyond 64 bits give `fallback`.
[[nodiscard]] qint64 integer(const Value *value, qint64 fallback = 0);
/// The object entries of a list value, in order (other entries and other values: none).
[[nodiscard]] QList<Object> objects(const Value *value);
/// The value when it is a JSON number (never a text that reads as one); finite only.
[[nodiscard]] std::optional<double> number(const Value *value);
/// True only for the JSON literal true.
[[nodiscard]] bool isTrue(const Value *value);
/// The text members of an array (others skipped).
[[nodiscard]] QStringList strings(const Value *value);

[[nodiscard]] inline QString str(const Value &object, std::string_view key)
{
    return str(at(object, key));
}
[[nodiscard]] inline QString trimmed(const Value &object, std::string_view key)
{
    return trimmed(at(object, key));
}
[[nodiscard]] inline qint64 integer(const Value &object, std::string_view key, qint64 fallback = 0)
{
    return integer(at(object, key), fallback);
}

/// Conversions between Qt and Boost.JSON strings (UTF-8).
[[nodiscard]] inline QString qstr(boost::json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
[[nodiscard]] inline boost::json::string jstr(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

} // namespace kjson
