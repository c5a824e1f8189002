/*
 * Turns bytes into JSON values and back, and reads values out leniently. The readers take a
 * pointer that may be null, which is what a lookup gives for a missing key, so lookups and
 * conversions chain without a check between them. The text and number readers also convert between
 * kinds, and the stricter variants narrow what those accept. Pointers handed out lead into the
 * value passed in, which must outlive them and stay unchanged; the list readers return copies.
 */
#include "core/json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kjson {

// Bytes that are not one complete JSON document give nothing. The document "null" does parse: the
// result then holds a null value, which is not the same as an empty result.
std::optional<Value> parse(const QByteArray &bytes)
{
    boost::system::error_code ec;
    Value v = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec)
        return std::nullopt;
    return v;
}

namespace {

// Searches depth first, stops at the first hit and changes nothing, so `serialize` can decide
// whether it needs a copy at all.
bool hasNonFinite(const Value &value)
{
    if (const double *d = value.if_double())
        return !std::isfinite(*d);
    if (const Object *o = value.if_object()) {
        for (const auto &member : *o)
            if (hasNonFinite(member.value()))
                return true;
    } else if (const Array *a = value.if_array()) {
        for (const Value &item : *a)
            if (hasNonFinite(item))
                return true;
    }
    return false;
}

// Works in place: keys and array positions stay as they are, only the number becomes null.
void nullNonFinite(Value &value)
{
    if (const double *d = value.if_double()) {
        if (!std::isfinite(*d))
            value = nullptr;
    } else if (Object *o = value.if_object()) {
        for (auto &member : *o)
            nullNonFinite(member.value());
    } else if (Array *a = value.if_array()) {
        for (Value &item : *a)
            nullNonFinite(item);
    }
}

} // namespace

QByteArray serialize(const Value &value)
{
    // A number beyond a double's range parses as infinity, which has no JSON spelling: it is
    // written as null so that what is stored reads back.
    std::string s;
    // The caller's value is const, so the replacement is done on a copy, and that deep copy is
    // paid for only when there is something to replace.
    if (hasNonFinite(value)) {
        Value copy = value;
        nullNonFinite(copy);
        s = boost::json::serialize(copy);
    } else {
        s = boost::json::serialize(value);
    }
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Null both for a missing key and for a value that is no object. A member that is present but null
// gives a real pointer to a null value.
const Value *at(const Value &value, std::string_view key)
{
    const Object *o = value.if_object();
    return o ? at(*o, key) : nullptr;
}

const Value *at(const Object &object, std::string_view key)
{
    return object.if_contains(key);
}

const Object *obj(const Value *value)
{
    return value ? value->if_object() : nullptr;
}

const Array *arr(const Value *value)
{
    return value ? value->if_array() : nullptr;
}

namespace {

QString doubleText(double d)
{
    // Handled before the digits are written: the ".0" rule below would otherwise turn "inf" into
    // "inf.0".
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    // Writes the shortest text that reads back as the same double, at most 24 characters, so the
    // buffer cannot run out.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    // Keeps a double recognisable as one: 93 is written "93" and becomes "93.0", while "0.5" and
    // "1e+30" stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString str(const Value *value)
{
    if (!value)
        return {};
    switch (value->kind()) {
    case boost::json::kind::string:
        return qstr(value->get_string());
    case boost::json::kind::int64:
        return QString::number(value->get_int64());
    case boost::json::kind::uint64:
        return QString::number(value->get_uint64());
    case boost::json::kind::double_:
        return doubleText(value->get_double());
    case boost::json::kind::bool_:
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, objects and arrays have no plain text; `textOrJson` is the reader that spells out the
    // last two.
    default:
        return {};
    }
}

QString trimmed(const Value *value)
{
    return str(value).trimmed();
}

// May return infinity or NaN, from a stored double or from a text such as "inf"; `finiteNum` and
// `number` filter those out. Integers beyond 2^53 can lose their last digits in the conversion.
std::optional<double> num(const Value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return double(value->get_int64());
    if (value->is_uint64())
        return double(value->get_uint64());
    if (value->is_double())
        return value->get_double();
    if (value->is_string()) {
        // A text holding a character no number is written with (a figure with its unit, "93 h")
        // is none: it is not made into a QString to be parsed.
        const boost::json::string &text = value->get_string();
        if (std::any_of(text.begin(), text.end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                return u < 0x80 && !std::isdigit(u) && !std::isspace(u) &&
                       !std::strchr("+-.,eEinfatyINFATYxX", c);
            }))
            return std::nullopt;
        bool ok = false;
        const double d = qstr(text).trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// Entries of other kinds are skipped, so positions in the result need not match those in the
// array.
QList<Object> objects(const Value *value)
{
    QList<Object> out;
    if (const Array *list = arr(value)) {
        for (const Value &entry : *list) {
            if (entry.is_object())
                out.append(entry.get_object());
        }
    }
    return out;
}

// Tells "nothing there" from "wrong kind": a missing or null value is an empty list, a text or
// number is no list at all. Entries that are not objects are still dropped silently.
std::optional<QList<Object>> objectList(const Value *value)
{
    if (!value || value->is_null())
        return QList<Object>();
    if (!value->is_array())
        return std::nullopt;
    return objects(value);
}

Object object(const Value *value)
{
    const Object *found = obj(value);
    return found ? *found : Object();
}

QString textOrJson(const Value *value)
{
    if (value && (value->is_object() || value->is_array()))
        return QString::fromUtf8(kjson::serialize(*value));
    return str(value);
}

namespace {

/// Blanks around, one sign, then decimal digits or 0x-hexadecimal ones; 0 when the text is no
/// such integer or overflows 64 bits.
qint64 integerOrHexText(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    // The sign comes before the prefix: "-0x1F" drops the minus, then "0x", and accumulates -1,
    // then -1 * 16 - 15 = -31.
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it is read as decimal and ends with 0 at the
    // "x".
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return 0;
    // Accumulated as a negative number, which reaches the 64-bit minimum.
    qint64 value = 0;
    const qint64 floor = std::numeric_limits<qint64>::min();
    for (const QChar c : text) {
        // `isDigit` also accepts the digits of other scripts, for which subtracting '0' would give
        // nonsense, hence the ASCII bound.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                          : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f'
                              ? c.toLower().unicode() - u'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            return 0;
        // Tested before multiplying, as signed overflow is undefined. At -922337203685477580 in
        // base 10 a further 8 just reaches the minimum; for a 9 the limit is -922337203685477579,
        // so the text is refused.
        if (value < (floor + digit) / base)
            return 0;
        value = value * base - digit;
    }
    // 9223372036854775808 without a minus fits only as a negative number, and negating it would
    // overflow.
    if (!negative && value == floor)
        return 0;
    return negative ? value : -value;
}

} // namespace

// Only text is read differently from `integer`. A result of 0 can be a real zero or an unusable
// value.
qint64 integerOrHex(const Value *value)
{
    if (value && value->is_string())
        return integerOrHexText(qstr(value->get_string()));
    return integer(value, 0);
}

// Still accepts numbers written as text, which `number` does not: "12" gives 12 here and nothing
// there.
std::optional<double> finiteNum(const Value *value)
{
    const std::optional<double> n = num(value);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

std::optional<double> number(const Value *value)
{
    if (!value || !(value->is_int64() || value->is_uint64() || value->is_double()))
        return std::nullopt;
    const std::optional<double> n = num(value);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

qint64 integer(const Value *value, qint64 fallback)
{
    if (!value)
        return fallback;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        const auto u = value->get_uint64();
        // Falls back instead of wrapping round to a negative number.
        return u > quint64(std::numeric_limits<qint64>::max()) ? fallback : qint64(u);
    }
    if (value->is_double()) {
        // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The bounds are 2^63 either way and
        // differ on purpose: -2^63 fits into 64 bits, +2^63 does not, and casting a double out of
        // range is undefined.
        const double d = std::trunc(value->get_double());
        if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            return fallback;
        return qint64(d);
    }
    if (value->is_string()) {
        bool ok = false;
        // Whole decimal numbers only: the text "2.9" gives the fallback although the number 2.9
        // gives 2.
        const qint64 n = qstr(value->get_string()).trimmed().toLongLong(&ok, 10);
        return ok ? n : fallback;
    }
    return fallback;
}

bool isTrue(const Value *value)
{
    return value && value->is_bool() && value->get_bool();
}

// Not the opposite of `isTrue`: for a missing value, a null or another kind both return false.
bool isFalse(const Value *value)
{
    return value && value->is_bool() && !value->get_bool();
}

// Counts true, the number 1 and exactly the text "1" as set. The text "true", " 1" with its blank
// and the number 2 do not count.
bool flag(const Value *value)
{
    if (!value)
        return false;
    if (value->is_bool())
        return value->get_bool();
    if (value->is_int64())
        return value->get_int64() == 1;
    if (value->is_uint64())
        return value->get_uint64() == 1;
    if (value->is_double())
        return value->get_double() == 1.0;
    if (value->is_string())
        return value->get_string() == "1";
    return false;
}

// Entries that are not text are left out, not converted: ["a", 1] gives just "a".
QStringList strings(const Value *value)
{
    QStringList out;
    if (const Array *a = arr(value)) {
        for (const Value &item : *a) {
            if (item.is_string())
                out.append(qstr(item.get_string()));
        }
    }
    return out;
}

} // namespace kjson
