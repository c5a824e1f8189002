#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json.hpp>

#include <optional>
#include <string>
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
/// The object entries of a list value, each copied, in order (other entries and other values:
/// none).
[[nodiscard]] QList<Object> objects(const Value *value);
/// The object entries of a list value like `objects`, but strict about the kind: none or null
/// gives an empty list, any value other than a list gives nothing.
[[nodiscard]] std::optional<QList<Object>> objectList(const Value *value);
/// A copy of an object value; any other value, or none, gives an empty object.
[[nodiscard]] Object object(const Value *value);
/// Any value as text: `str` for scalars, a list or object as its compact JSON, "" for none or
/// null.
[[nodiscard]] QString textOrJson(const Value *value);
/// A whole number like `integer`, but a text may also be 0x-hexadecimal ("0x1F", "-0X10") and
/// the fallback is always 0 (a text that overflows included). Octal is never read.
[[nodiscard]] qint64 integerOrHex(const Value *value);
/// `num` limited to finite values.
[[nodiscard]] std::optional<double> finiteNum(const Value *value);
/// The value when it is a JSON number (never a text that reads as one); finite only.
[[nodiscard]] std::optional<double> number(const Value *value);
/// True only for the JSON literal true.
[[nodiscard]] bool isTrue(const Value *value);
/// True only for the JSON literal false (an absent member, null, 0 and "false" are not false).
[[nodiscard]] bool isFalse(const Value *value);
/// The loose flag of several page models: true for true, the number 1 and the text "1";
/// false for everything else (the text "true" included).
[[nodiscard]] bool flag(const Value *value);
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

// The same readers on a member of an object (no copy of the object into a value).
[[nodiscard]] inline QString str(const Object &object, std::string_view key)
{
    return str(at(object, key));
}
[[nodiscard]] inline QString trimmed(const Object &object, std::string_view key)
{
    return trimmed(at(object, key));
}
[[nodiscard]] inline qint64 integer(const Object &object, std::string_view key, qint64 fallback = 0)
{
    return integer(at(object, key), fallback);
}
[[nodiscard]] inline bool flag(const Object &object, std::string_view key)
{
    return flag(at(object, key));
}
[[nodiscard]] inline QList<Object> objects(const Object &object, std::string_view key)
{
    return objects(at(object, key));
}
[[nodiscard]] inline Object object(const Object &parent, std::string_view key)
{
    return object(at(parent, key));
}

/// The object entries of a list value (see `objectList`); a value of another kind throws
/// `Error`, a `std::exception` made from a message, so that each caller reports the wrong shape
/// as its own kind of failure.
template <class Error>
[[nodiscard]] QList<Object> requireObjects(const Value *value)
{
    std::optional<QList<Object>> list = objectList(value);
    if (!list)
        throw Error("expected a list");
    return std::move(*list);
}
template <class Error>
[[nodiscard]] QList<Object> requireObjects(const Object &object, std::string_view key)
{
    std::optional<QList<Object>> list = objectList(at(object, key));
    if (!list)
        throw Error(std::string(key) + " is not a list");
    return std::move(*list);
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
