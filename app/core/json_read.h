#pragma once

#include "core/json.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

/// The readers a page type's `fromJson` uses beside core/json.h's, each on a value and on a
/// member of an object: a text that may be absent, the blank shown as "—", text forms that
/// write a whole real as its digits or in full, the tolerant number, the strict one, one that
/// takes a decimal comma and a figure that may be absent, a day, a moment, a colour, and a
/// label from a texts map. Like those, none of them
/// throws; what does not read gives none or the fallback. Pure; any thread.
namespace kjson {

/// The text of a value that is there: `str` for a present value other than null; none for a
/// missing member or null (an empty text stays an empty text).
[[nodiscard]] std::optional<QString> text(const Value *value);
/// `text`, or `fallback` for a missing member or null.
[[nodiscard]] QString textOr(const Value *value, const QString &fallback);
/// The text shown for a field that may be blank: `str`, or "—" when that is empty or only
/// blanks.
[[nodiscard]] QString dashed(const Value *value);
/// The tolerant number: `finiteNum` (a JSON number, or a text that parses as one, finite), else
/// `fallback`. Booleans, lists and maps give `fallback`.
[[nodiscard]] double real(const Value *value, double fallback = 0.0);
/// A figure that may be absent: none for a missing member or null, else `real` of it (0 for a
/// value that does not read as a number: a word, a flag, a list, a real past a double).
[[nodiscard]] std::optional<double> sentReal(const Value *value);
/// `real` for a value whose text may write its decimal point as a comma ("12,5" reads 12.5,
/// blanks around ignored): every "," of a text reads as ".", so a text with a thousands comma
/// ("1,234.5") gives `fallback`. A JSON number reads as it is; anything else, and what is not
/// finite, gives `fallback`.
[[nodiscard]] double commaReal(const Value *value, double fallback = 0.0);
/// A day: a text "yyyy-MM-dd", or the day of a date-time text that starts with one
/// ("2024-03-07T09:30:00", "2024-03-07 09:30"), blanks around ignored. None for anything else,
/// an impossible day ("2024-02-30") included.
[[nodiscard]] std::optional<QDate> date(const Value *value);
/// A moment: an ISO 8601 date-time text, with or without milliseconds and offset, a space
/// allowed for the "T" ("2024-03-07 09:30:00"); a bare day reads as its midnight. A moment with
/// an offset is given in local time, one without stays as written. None for anything else.
[[nodiscard]] std::optional<QDateTime> dateTime(const Value *value);
/// True when the value is there and is not null (an empty text, 0 and false are there).
[[nodiscard]] bool has(const Value *value);
/// `str`, or `fallback` when that is empty (missing, null, a list or map, or an empty text;
/// blanks are kept).
[[nodiscard]] QString strOr(const Value *value, const QString &fallback);
/// `trimmed`, where a lone "-" (the server's mark for "none") reads as empty.
[[nodiscard]] QString undashed(const Value *value);
/// A whole number like `integer`, but only from a JSON number: a text ("12") gives `fallback`
/// as well.
[[nodiscard]] qint64 wholeNumber(const Value *value, qint64 fallback = 0);
/// A whole number as it is written: an integer, or a text of one in decimal (blanks around and a
/// sign allowed); 0 for anything else: a real ("12.0" included), a flag, a text with a fraction
/// or in hexadecimal, a number past 64 bits, a list or a map. For ids and counts a server sends
/// as integers or their digits, where a real is no id.
[[nodiscard]] qint64 wholeText(const Value *value);
/// `str`, with a whole real written as its digits, as people write it: 2024.0 reads "2024" and
/// -3.0 "-3" while the real is below 9e15 in size (where every whole number has a double);
/// beyond that, and for every other value, `str` ("2.5", "1e+16", "true", "" for a list).
[[nodiscard]] QString plainStr(const Value *value);
/// `plainStr`, or `fallback` for a missing member or null.
[[nodiscard]] QString plainStrOr(const Value *value, const QString &fallback);
/// `textOrJson`, or `fallback` for a missing member or null (a list or map as its JSON).
[[nodiscard]] QString textOrJsonOr(const Value *value, const QString &fallback);
/// Any value as text like `textOrJson` ("" for none and null, texts as they stand, flags
/// "true"/"false", integers in full, lists and maps as compact JSON in the server's order), with
/// a whole real below 1e21 in size written in full with ".0" (100000.0 as "100000.0", where `str`
/// gives "1e+05"; -0.0 as "0.0"); other reals in their shortest form ("3.25", "1e+21").
[[nodiscard]] QString fullText(const Value *value);
/// A number as it is (a real past a double's range as infinity); a text that is plainly a
/// number: blanks around, an optional sign, then a decimal integer, a "0x" hexadecimal one
/// (within 64 bits) or a decimal real (digits with at most one point, an optional exponent;
/// no words such as "inf"), finite. None for anything else: null, flags, lists, maps, "1,5".
[[nodiscard]] std::optional<double> strictNum(const Value *value);
/// A colour: a text "#rrggbb" or "rrggbb" (hexadecimal, either case, blanks around ignored);
/// none for anything else (names, "#rgb", alpha forms).
[[nodiscard]] std::optional<QColor> color(const Value *value);

[[nodiscard]] inline std::optional<double> num(const Object &object, std::string_view key)
{
    return num(at(object, key));
}
[[nodiscard]] inline std::optional<double> finiteNum(const Object &object, std::string_view key)
{
    return finiteNum(at(object, key));
}
[[nodiscard]] inline std::optional<double> number(const Object &object, std::string_view key)
{
    return number(at(object, key));
}
[[nodiscard]] inline double real(const Object &object, std::string_view key, double fallback = 0.0)
{
    return real(at(object, key), fallback);
}
[[nodiscard]] inline std::optional<double> sentReal(const Object &object, std::string_view key)
{
    return sentReal(at(object, key));
}
[[nodiscard]] inline double commaReal(const Object &object, std::string_view key,
                                      double fallback = 0.0)
{
    return commaReal(at(object, key), fallback);
}
[[nodiscard]] inline bool isTrue(const Object &object, std::string_view key)
{
    return isTrue(at(object, key));
}
[[nodiscard]] inline QStringList strings(const Object &object, std::string_view key)
{
    return strings(at(object, key));
}
[[nodiscard]] inline QString textOrJson(const Object &object, std::string_view key)
{
    return textOrJson(at(object, key));
}
[[nodiscard]] inline std::optional<QList<Object>> objectList(const Object &object,
                                                             std::string_view key)
{
    return objectList(at(object, key));
}
[[nodiscard]] inline qint64 integerOrHex(const Object &object, std::string_view key)
{
    return integerOrHex(at(object, key));
}
[[nodiscard]] inline bool has(const Object &object, std::string_view key)
{
    return has(at(object, key));
}
[[nodiscard]] inline QString strOr(const Object &object, std::string_view key,
                                   const QString &fallback)
{
    return strOr(at(object, key), fallback);
}
[[nodiscard]] inline QString undashed(const Object &object, std::string_view key)
{
    return undashed(at(object, key));
}
[[nodiscard]] inline qint64 wholeNumber(const Object &object, std::string_view key,
                                        qint64 fallback = 0)
{
    return wholeNumber(at(object, key), fallback);
}
[[nodiscard]] inline std::optional<QString> text(const Object &object, std::string_view key)
{
    return text(at(object, key));
}
[[nodiscard]] inline QString textOr(const Object &object, std::string_view key,
                                    const QString &fallback)
{
    return textOr(at(object, key), fallback);
}
[[nodiscard]] inline QString dashed(const Object &object, std::string_view key)
{
    return dashed(at(object, key));
}
[[nodiscard]] inline std::optional<QDate> date(const Object &object, std::string_view key)
{
    return date(at(object, key));
}
[[nodiscard]] inline std::optional<QDateTime> dateTime(const Object &object, std::string_view key)
{
    return dateTime(at(object, key));
}
[[nodiscard]] inline qint64 wholeText(const Object &object, std::string_view key)
{
    return wholeText(at(object, key));
}
[[nodiscard]] inline QString plainStr(const Object &object, std::string_view key)
{
    return plainStr(at(object, key));
}
[[nodiscard]] inline QString plainStrOr(const Object &object, std::string_view key,
                                        const QString &fallback)
{
    return plainStrOr(at(object, key), fallback);
}
[[nodiscard]] inline QString textOrJsonOr(const Object &object, std::string_view key,
                                          const QString &fallback)
{
    return textOrJsonOr(at(object, key), fallback);
}
[[nodiscard]] inline QString fullText(const Object &object, std::string_view key)
{
    return fullText(at(object, key));
}
[[nodiscard]] inline std::optional<double> strictNum(const Object &object, std::string_view key)
{
    return strictNum(at(object, key));
}
[[nodiscard]] inline std::optional<QColor> color(const Object &object, std::string_view key)
{
    return color(at(object, key));
}
/// The text of a texts map under `key`, or the key itself when the map has no text for it (a
/// missing, null or empty member): the label tables the server sends beside a page.
[[nodiscard]] QString label(const Object &texts, std::string_view key);
/// `label` with the key as a Qt text (the key itself comes back unchanged when there is no text).
[[nodiscard]] QString label(const Object &texts, QStringView key);
/// `label` read in place from a texts map value: a value that is no map gives the key.
[[nodiscard]] QString label(const Value *texts, QStringView key);

/// Every member of a texts map as its text (`str`: a number as its digits), empty ones kept; a
/// value that is no map reads as empty. For a page whose missing and blank texts both read "".
[[nodiscard]] QHash<QString, QString> textMap(const Value *map);
/// Every entry of a list as its text (`str`: a number in its text form, true and false as words,
/// null and containers as ""),
/// each entry counted, in order; a value that is no list reads as none. Unlike `strings`, which
/// keeps only the text entries: for lists of ids or names whose entries may be numbers.
[[nodiscard]] QStringList textList(const Value *list);

/// A label table the server sends beside a page, read once: every member whose text (`str`: a
/// number as its digits) is not empty. `label` answers as `kjson::label` does on the map: the
/// text, or the key itself when the table has none. Value type.
struct Labels {
    QHash<QString, QString> entries;

    [[nodiscard]] QString label(QStringView key) const;
    /// The table of a texts map value; a value that is no map reads as an empty table.
    [[nodiscard]] static Labels fromJson(const Value *texts);
};

} // namespace kjson
