#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "core/json_shape.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

/// Records read from a server map by a table of their fields.
///
/// A page type lists its plain fields once: each is a member, the key it arrives under, the
/// reader that takes it (one of the `kjson` readers, named by its kind below), whether it must
/// be there, what it reads as when it is not, and how a number may arrive. `read` and `fill`
/// walk that table; a rule that fits no kind stays a named function beside the table:
///
///     MeetingRow MeetingRow::fromJson(const kjson::Object &row)
///     {
///         static constexpr auto kFields =
///             std::tuple{kfield::integer(&MeetingRow::id, "id").required(),
///                        kfield::text(&MeetingRow::title, "title").orElse(u"—"),
///                        kfield::real(&MeetingRow::hours, "hours"),
///                        kfield::flag(&MeetingRow::open, "is_open"),
///                        kfield::records(&MeetingRow::people, "people")};
///         MeetingRow out = kfield::read<MeetingRow>(row, kFields);
///         out.late = lateRule(row);
///         return out;
///     }
///
/// Kinds, each the `kjson` reader of the same rule (core/json.h, core/json_read.h):
/// - `text` (`str`; `orElse` for a missing or null member: `textOr`), `trimmed`, `anyText`
///   (`textOrJson`: a list or map as its JSON), `fullText` (`fullText`: the same with a whole
///   real in full), `maybeText` (`text`: none for missing or null), `dashed`, `undashed`: a
///   `QString` (`std::optional<QString>` for `maybeText`);
/// - `integer` (`integer`; `hexText()`: `integerOrHex`; `numberOnly()`: `wholeNumber`) into
///   any integral member, cast as the member's type casts;
/// - `real` (`real`: finite; `numberOnly()`: `number`) into a `double`, `maybeReal`
///   (`finiteNum`, `numberOnly()`: `number`) into an optional one, `strictNum` (`strictNum`: a
///   number as it is, a text only when it is plainly a number) and `sentReal` (`sentReal`: none
///   only for a missing or null member, else `real`) into an optional one;
/// - `flag` (true, 1 and "1"), `isTrue` (only true): a `bool`;
/// - `strings` (the texts of a list), `textList` (every entry's text): a `QStringList`;
/// - `map` (`object`), `objects` (the maps of a list), `shapeList` (the same, a value of
///   another kind throws), `date`, `dateTime`, `color` (each an optional);
/// - `texts` (`textMap`: every member of a map as its text, a `QHash<QString, QString>`) and
///   `labels` (`kjson::Labels`: the texts that are not empty, a missing one reads as its key): the
///   label tables the server sends beside a page;
/// - `record` and `records`: a member type with `static T fromJson(const kjson::Object &)`,
///   read from a map member (anything else reads as an empty map) or from each map of a list;
/// - `rule`: a named function of the area's own, `T rule(const kjson::Value *)`.
/// A number's tolerance: a text that reads as the number is the number ("12", " 3.5 "), unless
/// `numberOnly()`. `required()` throws `KShapeError` ("missing: <key>") for a missing or null
/// member; no other reading throws, apart from `shapeList`. A field costs one key look-up and
/// its member's own value: no copy of the map and no other allocation. Pure; any thread.
namespace kfield {

enum class Kind : unsigned char {
    Text,
    Trimmed,
    AnyText,
    FullText,
    MaybeText,
    Dashed,
    Undashed,
    Integer,
    Real,
    MaybeReal,
    StrictNum,
    SentReal,
    Flag,
    IsTrue,
    Strings,
    TextList,
    Map,
    Objects,
    ShapeList,
    Date,
    DateTime,
    Color,
    Texts,
    Labels,
    Record,
    Records,
    Rule,
};

/// How a number may arrive besides as a JSON number.
enum class Tolerance : unsigned char {
    NumberText, ///< a text that reads as the number
    NumberOnly, ///< only a JSON number; a text reads as the default
    HexText,    ///< whole numbers: a text in decimal or in "0x" hexadecimal
};

template <class S, class T, Kind K>
struct Field {
    using Struct = S;
    using Type = T;
    static constexpr Kind kind = K;

    T S::*member;
    std::string_view key;
    bool mustBeThere = false;
    Tolerance tolerance = Tolerance::NumberText;
    double numberDefault = 0;
    std::u16string_view textDefault = {};
    bool hasTextDefault = false;
    T (*rule)(const kjson::Value *) = nullptr;

    /// A missing or null member fails the record.
    [[nodiscard]] consteval Field required() const
    {
        Field f = *this;
        f.mustBeThere = true;
        return f;
    }
    /// Only a JSON number reads as a number.
    [[nodiscard]] consteval Field numberOnly() const
    {
        static_assert(K == Kind::Integer || K == Kind::Real || K == Kind::MaybeReal,
                      "only a number field has a tolerance");
        Field f = *this;
        f.tolerance = Tolerance::NumberOnly;
        return f;
    }
    /// A whole number may also come as a "0x" hexadecimal text.
    [[nodiscard]] consteval Field hexText() const
    {
        static_assert(K == Kind::Integer, "only a whole number reads hexadecimal");
        Field f = *this;
        f.tolerance = Tolerance::HexText;
        return f;
    }
    /// What a number reads as when it does not read.
    [[nodiscard]] consteval Field orElse(double fallback) const
    {
        static_assert(K == Kind::Integer || K == Kind::Real, "a default number fills a number");
        Field f = *this;
        f.numberDefault = fallback;
        return f;
    }
    /// What a text reads as when the member is missing or null.
    [[nodiscard]] consteval Field orElse(std::u16string_view fallback) const
    {
        static_assert(K == Kind::Text, "a default text fills a text field");
        Field f = *this;
        f.textDefault = fallback;
        f.hasTextDefault = true;
        return f;
    }
};

consteval void checkKey(std::string_view key)
{
    if (key.empty())
        throw "a field names its key";
}

template <class T>
concept Record = requires(const kjson::Object &map) {
    {
        T::fromJson(map)
    } -> std::same_as<T>;
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {
    using Entry = T;
};

#define KFIELD_KIND(name, kindName, condition, message)                                            \
    template <class S, class T>                                                                    \
    consteval Field<S, T, Kind::kindName> name(T S::*member, std::string_view key)                 \
    {                                                                                              \
        static_assert(condition, message);                                                         \
        checkKey(key);                                                                             \
        return {member, key};                                                                      \
    }

KFIELD_KIND(text, Text, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(trimmed, Trimmed, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(anyText, AnyText, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(fullText, FullText, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(maybeText, MaybeText, (std::is_same_v<T, std::optional<QString>>),
            "a text that may be absent fills a std::optional<QString>")
KFIELD_KIND(dashed, Dashed, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(undashed, Undashed, (std::is_same_v<T, QString>), "a text fills a QString")
KFIELD_KIND(integer, Integer, (std::is_integral_v<T> && !std::is_same_v<T, bool>),
            "a whole number fills an integral member")
KFIELD_KIND(real, Real, (std::is_same_v<T, double>), "a number fills a double")
KFIELD_KIND(maybeReal, MaybeReal, (std::is_same_v<T, std::optional<double>>),
            "a number that may be absent fills a std::optional<double>")
KFIELD_KIND(strictNum, StrictNum, (std::is_same_v<T, std::optional<double>>),
            "a number that may be absent fills a std::optional<double>")
KFIELD_KIND(sentReal, SentReal, (std::is_same_v<T, std::optional<double>>),
            "a number that may be absent fills a std::optional<double>")
KFIELD_KIND(flag, Flag, (std::is_same_v<T, bool>), "a flag fills a bool")
KFIELD_KIND(isTrue, IsTrue, (std::is_same_v<T, bool>), "a flag fills a bool")
KFIELD_KIND(strings, Strings, (std::is_same_v<T, QStringList>), "texts fill a QStringList")
KFIELD_KIND(textList, TextList, (std::is_same_v<T, QStringList>), "texts fill a QStringList")
KFIELD_KIND(map, Map, (std::is_same_v<T, kjson::Object>), "a map fills a kjson::Object")
KFIELD_KIND(objects, Objects, (std::is_same_v<T, QList<kjson::Object>>),
            "maps fill a QList<kjson::Object>")
KFIELD_KIND(shapeList, ShapeList, (std::is_same_v<T, QList<kjson::Object>>),
            "maps fill a QList<kjson::Object>")
KFIELD_KIND(date, Date, (std::is_same_v<T, std::optional<QDate>>),
            "a day fills a std::optional<QDate>")
KFIELD_KIND(dateTime, DateTime, (std::is_same_v<T, std::optional<QDateTime>>),
            "a moment fills a std::optional<QDateTime>")
KFIELD_KIND(color, Color, (std::is_same_v<T, std::optional<QColor>>),
            "a colour fills a std::optional<QColor>")
KFIELD_KIND(texts, Texts, (std::is_same_v<T, QHash<QString, QString>>),
            "a texts map fills a QHash<QString, QString>")
KFIELD_KIND(labels, Labels, (std::is_same_v<T, kjson::Labels>),
            "a label table fills a kjson::Labels")
KFIELD_KIND(record, Record, (Record<T>), "a record has a static fromJson(const kjson::Object &)")

#undef KFIELD_KIND

template <class S, class T>
consteval Field<S, T, Kind::Records> records(T S::*member, std::string_view key)
{
    static_assert(IsList<T>::value, "records fill a QList");
    if constexpr (IsList<T>::value)
        static_assert(Record<typename IsList<T>::Entry>,
                      "a record has a static fromJson(const kjson::Object &)");
    checkKey(key);
    return {member, key};
}

/// Throws `KShapeError` ("missing: <key>").
/// A field read by a rule of its own: a named function beside the table, for a value whose
/// reading no kind above gives (the function gets the member, or nullptr when it is missing).
template <class S, class T>
consteval Field<S, T, Kind::Rule> rule(T S::*member, std::string_view key,
                                       std::type_identity_t<T> (*read)(const kjson::Value *))
{
    checkKey(key);
    if (!read)
        throw "a rule names its function";
    Field<S, T, Kind::Rule> field{member, key};
    field.rule = read;
    return field;
}

[[noreturn]] void missing(std::string_view key);
/// Throws `KShapeError` ("not a list: <key>"), as `kjson::shapeList` does.
[[noreturn]] void notAList(std::string_view key);
/// One empty map, for a record whose member is no map.
[[nodiscard]] const kjson::Object &emptyMap();

template <class S, class Table>
struct OwnsAll : std::false_type {};
template <class S, class... F>
struct OwnsAll<S, std::tuple<F...>>
    : std::bool_constant<(std::is_same_v<typename F::Struct, S> && ...)> {};

/// The records of each map of a list value, each read by its own `fromJson`, in order (other
/// entries skipped; anything but a list reads as none): a list member of records outside a table.
template <Record T>
[[nodiscard]] QList<T> listOf(const kjson::Value *list)
{
    QList<T> out;
    if (const kjson::Array *entries = kjson::arr(list)) {
        out.reserve(qsizetype(entries->size()));
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = entry.if_object())
                out.append(T::fromJson(*map));
        }
    }
    return out;
}

/// Reads one field from its member of `object` into `out`.
template <class S, class T, Kind K>
void readField(const kjson::Object &object, const Field<S, T, K> &field, T &out)
{
    const kjson::Value *value = kjson::at(object, field.key);
    if (field.mustBeThere && (!value || value->is_null()))
        missing(field.key);
    if constexpr (K == Kind::Text) {
        if (field.hasTextDefault && (!value || value->is_null()))
            out = QStringView(field.textDefault.data(), qsizetype(field.textDefault.size()))
                      .toString();
        else
            out = kjson::str(value);
    } else if constexpr (K == Kind::Trimmed) {
        out = kjson::trimmed(value);
    } else if constexpr (K == Kind::AnyText) {
        out = kjson::textOrJson(value);
    } else if constexpr (K == Kind::FullText) {
        out = kjson::fullText(value);
    } else if constexpr (K == Kind::MaybeText) {
        out = kjson::text(value);
    } else if constexpr (K == Kind::Dashed) {
        out = kjson::dashed(value);
    } else if constexpr (K == Kind::Undashed) {
        out = kjson::undashed(value);
    } else if constexpr (K == Kind::Integer) {
        const auto fallback = qint64(field.numberDefault);
        switch (field.tolerance) {
        case Tolerance::NumberText:
            out = T(kjson::integer(value, fallback));
            break;
        case Tolerance::NumberOnly:
            out = T(kjson::wholeNumber(value, fallback));
            break;
        case Tolerance::HexText:
            // A text that does not read gives 0 here, whatever the default.
            out = T(value ? kjson::integerOrHex(value) : fallback);
            break;
        }
    } else if constexpr (K == Kind::Real) {
        if (field.tolerance == Tolerance::NumberOnly)
            out = kjson::number(value).value_or(field.numberDefault);
        else
            out = kjson::real(value, field.numberDefault);
    } else if constexpr (K == Kind::MaybeReal) {
        out = field.tolerance == Tolerance::NumberOnly ? kjson::number(value)
                                                       : kjson::finiteNum(value);
    } else if constexpr (K == Kind::StrictNum) {
        out = kjson::strictNum(value);
    } else if constexpr (K == Kind::SentReal) {
        out = kjson::sentReal(value);
    } else if constexpr (K == Kind::Flag) {
        out = kjson::flag(value);
    } else if constexpr (K == Kind::IsTrue) {
        out = kjson::isTrue(value);
    } else if constexpr (K == Kind::Strings) {
        out = kjson::strings(value);
    } else if constexpr (K == Kind::TextList) {
        out = kjson::textList(value);
    } else if constexpr (K == Kind::Map) {
        out = kjson::object(value);
    } else if constexpr (K == Kind::Objects) {
        out = kjson::objects(value);
    } else if constexpr (K == Kind::ShapeList) {
        if (value && !value->is_null() && !value->is_array())
            notAList(field.key);
        out = kjson::objects(value);
    } else if constexpr (K == Kind::Date) {
        out = kjson::date(value);
    } else if constexpr (K == Kind::DateTime) {
        out = kjson::dateTime(value);
    } else if constexpr (K == Kind::Color) {
        out = kjson::color(value);
    } else if constexpr (K == Kind::Texts) {
        out = kjson::textMap(value);
    } else if constexpr (K == Kind::Labels) {
        out = kjson::Labels::fromJson(value);
    } else if constexpr (K == Kind::Record) {
        const kjson::Object *map = kjson::obj(value);
        out = T::fromJson(map ? *map : emptyMap());
    } else if constexpr (K == Kind::Records) {
        out = listOf<typename IsList<T>::Entry>(value);
    } else if constexpr (K == Kind::Rule) {
        out = field.rule(value);
    }
}

/// Reads every field of `table` from `object` into `out`; the members the table does not name
/// keep their values.
template <class S, class Table>
void fill(const kjson::Object &object, const Table &table, S &out)
{
    static_assert(OwnsAll<S, std::remove_cv_t<Table>>::value,
                  "a field names a member of another struct");
    std::apply([&](const auto &...field) { (readField(object, field, out.*field.member), ...); },
               table);
}

/// A record read from `object` by `table`; the members the table does not name keep their
/// defaults.
template <class S, class Table>
[[nodiscard]] S read(const kjson::Object &object, const Table &table)
{
    S out;
    fill(object, table, out);
    return out;
}

/// The records of `table` from each map of a list value, in order (other entries skipped;
/// anything but a list reads as none).
template <class S, class Table>
[[nodiscard]] QList<S> readList(const kjson::Value *list, const Table &table)
{
    QList<S> out;
    if (const kjson::Array *entries = kjson::arr(list)) {
        out.reserve(qsizetype(entries->size()));
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = entry.if_object())
                out.append(read<S>(*map, table));
        }
    }
    return out;
}

} // namespace kfield
