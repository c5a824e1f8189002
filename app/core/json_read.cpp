/*
 * Turns JSON values into texts, numbers, dates, colours and label tables, building on the basic
 * readers `str`, `num` and `integer`. A missing, null or unreadable value ends as none, a fallback
 * or an empty result, so the readers differ mainly in how they treat absence. The first namespace
 * holds a stricter grammar for numbers in text and the long form of reals; `strictNum` and
 * `fullText` in the second one use it. Nothing is kept between calls except one compiled pattern.
 */
#include "core/json_read.h"

#include <QRegularExpression>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace json_read {

/// A real written in full when it is whole (with ".0"), else in its shortest exact form.
QString fullRealText(double d)
{
    // NaN and the infinities go first, since `to_chars` below would spell them "nan" and "inf".
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // 12 gives "12.0" and 1e20 all its digits; from 1e21 on the shortest form applies, as in
    // "1e+21".
    if (d == std::trunc(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 0) + QStringLiteral(".0");
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), d);
    if (ec != std::errc())
        return QString::number(d, 'g', 17);
    return QString::fromLatin1(buf.data(), int(end - buf.data()));
}

/// An integer text: optional sign, decimal or "0x" hexadecimal, nothing else.
std::optional<qint64> plainInteger(QString s)
{
    s = s.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.front() == u'+' || s.front() == u'-') {
        negative = s.front() == u'-';
        s.remove(0, 1);
    }
    int base = 10;
    // A bare "0x" is too short to count as a prefix, so it stays decimal and fails on the "x".
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty())
        return std::nullopt;
    // Checked by hand because `toULongLong` itself accepts a sign and blanks, which would let
    // "++5" or "+ 5" through.
    for (const QChar c : s) {
        const bool ok = base == 16 ? std::isxdigit(c.unicode()) && c.unicode() < 128
                                   : c.unicode() >= u'0' && c.unicode() <= u'9';
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    // Read unsigned because the lowest qint64 has a magnitude one above the highest;
    // "-9223372036854775808" could not be read as a positive qint64 and then negated.
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    constexpr qulonglong kMax = qulonglong(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > kMax + 1)
            return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<qint64>::min()
                                     : -static_cast<qint64>(magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return static_cast<qint64>(magnitude);
}

/// A decimal real text: digits with at most one point and an optional exponent, finite.
std::optional<double> plainReal(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    static const QRegularExpression kReal(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!kReal.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace json_read

namespace kjson {

std::optional<QString> text(const Value *value)
{
    // Only absence gives none: an empty string or a container is present and reads as "".
    if (!value || value->is_null())
        return std::nullopt;
    return str(value);
}

QString textOr(const Value *value, const QString &fallback)
{
    return text(value).value_or(fallback);
}

QString dashed(const Value *value)
{
    // Blanks decide only whether the dash appears; a text with content keeps its surrounding
    // blanks.
    QString shown = str(value);
    if (shown.trimmed().isEmpty())
        return QStringLiteral("\u2014");
    return shown;
}

double real(const Value *value, double fallback)
{
    return finiteNum(value).value_or(fallback);
}

std::optional<double> sentReal(const Value *value)
{
    // A value that was sent but does not read as a number still gives a number, `real`'s default,
    // so none means strictly "not sent".
    if (!has(value))
        return std::nullopt;
    return real(value);
}

double commaReal(const Value *value, double fallback)
{
    if (!value || !value->is_string())
        return real(value, fallback);
    QString text = qstr(value->get_string());
    // "3,5" reads as 3.5, but "1.234,5" becomes "1.234.5" and gives the fallback: grouping marks
    // are not understood.
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

std::optional<QDate> date(const Value *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    const QString all = trimmed(value);
    if (all.size() < 10)
        return std::nullopt;
    // The day may be followed by a time but not by more characters: "2024-05-01T08:00" gives the
    // day, "2024-05-011" gives none.
    if (all.size() > 10 && all.at(10) != u'T' && all.at(10) != u' ')
        return std::nullopt;
    const QDate day = QDate::fromString(all.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

std::optional<QDateTime> dateTime(const Value *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    QString all = trimmed(value);
    // A day alone becomes local midnight, and handling it here keeps the look at position 10 below
    // within the text.
    if (all.size() == 10) {
        const std::optional<QDate> day = date(value);
        if (!day)
            return std::nullopt;
        return QDateTime(*day, QTime(0, 0));
    }
    if (all.size() > 10 && all.at(10) == u' ')
        all[10] = u'T';
    QDateTime moment = QDateTime::fromString(all, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(all, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    // A text without a zone is already local time; one with "Z" or an offset is converted, so
    // callers get local time either way.
    if (moment.timeSpec() == Qt::LocalTime)
        return moment;
    return moment.toLocalTime();
}

bool has(const Value *value)
{
    return value && !value->is_null();
}

QString strOr(const Value *value, const QString &fallback)
{
    // Unlike `textOr`, this also replaces an empty string or a container, since both read as "".
    QString shown = str(value);
    return shown.isEmpty() ? fallback : shown;
}

QString undashed(const Value *value)
{
    QString shown = trimmed(value);
    // Only a lone hyphen is dropped; the longer dash that `dashed` writes is kept, so the two are
    // not inverses.
    if (shown == QLatin1String("-"))
        return {};
    return shown;
}

qint64 wholeNumber(const Value *value, qint64 fallback)
{
    // Turns away the text "12", which `integer` would accept; a double still passes and loses its
    // fraction, 3.7 giving 3.
    if (!value || !value->is_number())
        return fallback;
    return integer(value, fallback);
}

qint64 wholeText(const Value *value)
{
    bool ok = false;
    // Works on the text form, so the double 12.0 becomes "12.0", does not parse as an integer and
    // gives 0.
    const qint64 number = str(value).trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QString plainStr(const Value *value)
{
    if (value && value->is_double()) {
        const double number = value->get_double();
        // Shows 12.0 as "12". Below 9e15 whole doubles are exact and the cast to qint64 cannot
        // overflow; larger ones keep the form `str` gives.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9e15)
            return QString::number(qint64(number));
    }
    return str(value);
}

QString plainStrOr(const Value *value, const QString &fallback)
{
    // An empty string counts as present and is returned as it is.
    return has(value) ? plainStr(value) : fallback;
}

QString textOrJsonOr(const Value *value, const QString &fallback)
{
    return has(value) ? textOrJson(value) : fallback;
}

QString fullText(const Value *value)
{
    if (value && value->is_double())
        return json_read::fullRealText(value->get_double());
    return textOrJson(value);
}

std::optional<double> strictNum(const Value *value)
{
    // A number reads as `num` reads it; only a text is held to plain figures.
    if (!value || !value->is_string())
        return num(value);
    const QString text = qstr(value->get_string());
    // Integers go first because only `plainInteger` knows hexadecimal: "0x1F" gives 31. A decimal
    // beyond 64 bits fails here and is then read as a real.
    if (const std::optional<qint64> whole = json_read::plainInteger(text))
        return double(*whole);
    return json_read::plainReal(text);
}

std::optional<QColor> color(const Value *value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    QString hex = trimmed(value);
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return std::nullopt;
    // With six hexadecimal digits assured, `toUInt` needs no success flag; on its own it would
    // also take "0x1234" as a number.
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!digit)
            return std::nullopt;
    }
    const uint rgb = hex.toUInt(nullptr, 16);
    // "#FF8000" splits into 255, 128 and 0.
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString label(const Object &texts, std::string_view key)
{
    const QString shown = str(texts, key);
    // An empty text counts as no label, so the key itself is shown.
    if (!shown.isEmpty())
        return shown;
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

QString label(const Object &texts, QStringView key)
{
    // The bytes need a name of their own because the view passed to `str` points into them.
    const QByteArray utf8 = key.toUtf8();
    const QString shown = str(texts, std::string_view(utf8.constData(), size_t(utf8.size())));
    return shown.isEmpty() ? key.toString() : shown;
}

QString label(const Value *texts, QStringView key)
{
    if (const Object *map = obj(texts))
        return label(*map, key);
    return key.toString();
}

QString Labels::label(QStringView key) const
{
    const auto found = entries.constFind(key.toString());
    // Finding the entry is enough when `fromJson` filled the table, as it stores no empty texts.
    return found != entries.constEnd() ? *found : key.toString();
}

QHash<QString, QString> textMap(const Value *map)
{
    QHash<QString, QString> texts;
    if (const Object *object = obj(map)) {
        // Keys whose value is null or a container stay in the table with an empty text, unlike in
        // `Labels::fromJson`.
        for (const auto &entry : *object)
            texts.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                         str(&entry.value()));
    }
    return texts;
}

QStringList textList(const Value *list)
{
    QStringList texts;
    if (const Array *entries = arr(list)) {
        texts.reserve(qsizetype(entries->size()));
        // One text per entry keeps positions aligned with the list: [1, null, "a"] gives "1", ""
        // and "a", whereas `strings` skips the first two.
        for (const Value &entry : *entries)
            texts.append(str(&entry));
    }
    return texts;
}

Labels Labels::fromJson(const Value *texts)
{
    Labels table;
    if (const Object *map = obj(texts)) {
        for (const auto &entry : *map) {
            QString text = str(&entry.value());
            // Leaving empty texts out is what makes `Labels::label` fall back to the key for them.
            if (!text.isEmpty())
                table.entries.insert(
                    QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                    std::move(text));
        }
    }
    return table;
}

} // namespace kjson
