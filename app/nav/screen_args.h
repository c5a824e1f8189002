#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

/// Typed arguments of a screen that other areas open.
///
/// A screen's arguments are a struct in its area's face. The struct names the screen class it
/// opens (`kScreen`) and lists its fields once, in `fields()`: each field is a member, the role
/// it travels under in the screen's values, and where a route row takes it from. From that list
/// come the values (`kArgsToValues`, `kArgsFromValues`) and the value spec of the route row
/// (`kArgsSpec`, used by `KAreaRegistry::addRoute<Args>`), so a caller never spells a class name
/// or a role, and a field of the wrong type for its source does not compile:
///
///     struct MeetingDetailArgs {
///         static constexpr const char *kScreen = "MeetingDetailScreen";
///         qint64 id = 0;
///         QString title;
///         static constexpr auto fields()
///         {
///             return std::tuple{kargs::record(&MeetingDetailArgs::id, "id", "meeting_id"),
///                               kargs::label(&MeetingDetailArgs::title, "title")};
///         }
///         [[nodiscard]] static MeetingDetailArgs fromValues(const kjson::Object &values)
///         {
///             return kArgsFromValues<MeetingDetailArgs>(values);
///         }
///         [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
///     };
///
/// Member types: `QString`, `qint64`, `bool`, `double`, `kjson::Object`, `kjson::Array` (a
/// list only callers hand over), and `std::optional<QString>` / `std::optional<qint64>` for a
/// value that may be absent (left out of the values when none, or written as null for a
/// `nullable` field). Values read back as the kjson readers read them: `str`, `integer`,
/// `flag`, `real`, `object`, `arr` (anything but a list reads as empty), `text` (null reads as
/// none). This header is widget-free, so a model part may declare arguments; nav/screen_open.h
/// makes and pushes the screens. Pure templates; any thread.
namespace kargs {

/// Where a route row takes a field from (see `kRouteValues`): a text argument ("t:key", with
/// a fallback for an empty one), a number argument ("n:key"), a record id ("r:key": the
/// argument when at least 1, else the request's id), the request's id, label, web address,
/// whole arguments or route argument, the row's own fixed value (the preset's member: "c:",
/// "i:", "b:", "o:"), or nothing (only callers set it; the row leaves it out).
enum class From { Text, Number, Record, Id, Label, Url, Args, RouteArg, Fixed, Caller, Nullable };

template <class S, class T>
struct Field {
    using Struct = S;
    using Type = T;
    T S::*member;
    std::string_view role;
    From from;
    std::string_view key;
    std::string_view fallback;
};

template <class T>
inline constexpr bool kIsValueType =
    std::is_same_v<T, QString> || std::is_same_v<T, qint64> || std::is_same_v<T, bool> ||
    std::is_same_v<T, double> || std::is_same_v<T, kjson::Object> ||
    std::is_same_v<T, kjson::Array> || std::is_same_v<T, std::optional<QString>> ||
    std::is_same_v<T, std::optional<qint64>>;

/// A role or argument key a value spec can hold: not empty, none of the marks parting its entries.
consteval bool plainName(std::string_view name, bool mayBeEmpty = false)
{
    if (name.empty())
        return mayBeEmpty;
    for (const char c : name) {
        if (c == ';' || c == '=' || c == '|' || c == ':')
            return false;
    }
    return true;
}

consteval void checkRole(std::string_view role)
{
    if (!plainName(role))
        throw "a role is a plain, non-empty name";
}

template <class S, class T>
consteval Field<S, T> text(T S::*member, std::string_view role, std::string_view key,
                           std::string_view fallback = {})
{
    static_assert(std::is_same_v<T, QString>, "a text argument fills a QString");
    checkRole(role);
    if (!plainName(key) || !plainName(fallback, true))
        throw "an argument key is a plain, non-empty name";
    return {member, role, From::Text, key, fallback};
}
template <class S, class T>
consteval Field<S, T> number(T S::*member, std::string_view role, std::string_view key)
{
    static_assert(std::is_same_v<T, qint64>, "a number argument fills a qint64");
    checkRole(role);
    if (!plainName(key))
        throw "an argument key is a plain, non-empty name";
    return {member, role, From::Number, key, {}};
}
template <class S, class T>
consteval Field<S, T> record(T S::*member, std::string_view role, std::string_view key)
{
    static_assert(std::is_same_v<T, qint64>, "a record id fills a qint64");
    checkRole(role);
    if (!plainName(key))
        throw "an argument key is a plain, non-empty name";
    return {member, role, From::Record, key, {}};
}
template <class S, class T>
consteval Field<S, T> id(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, qint64>, "the request's id fills a qint64");
    checkRole(role);
    return {member, role, From::Id, {}, {}};
}
template <class S, class T>
consteval Field<S, T> label(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, QString>, "the request's label fills a QString");
    checkRole(role);
    return {member, role, From::Label, {}, {}};
}
template <class S, class T>
consteval Field<S, T> url(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, QString>, "the request's web address fills a QString");
    checkRole(role);
    return {member, role, From::Url, {}, {}};
}
template <class S, class T>
consteval Field<S, T> args(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, kjson::Object>, "the request's arguments fill a map");
    checkRole(role);
    return {member, role, From::Args, {}, {}};
}
template <class S, class T>
consteval Field<S, T> routeArg(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, QString>, "the route argument fills a QString");
    checkRole(role);
    return {member, role, From::RouteArg, {}, {}};
}
template <class S, class T>
consteval Field<S, T> fixed(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, QString> || std::is_same_v<T, qint64> ||
                      std::is_same_v<T, bool> || std::is_same_v<T, kjson::Object>,
                  "a row fixes a text, a whole number, a flag or a map");
    checkRole(role);
    return {member, role, From::Fixed, {}, {}};
}
template <class S, class T>
consteval Field<S, T> caller(T S::*member, std::string_view role)
{
    static_assert(kIsValueType<T>, "a field is a QString, qint64, bool, double, kjson::Object, "
                                   "kjson::Array or an optional QString or qint64");
    checkRole(role);
    return {member, role, From::Caller, {}, {}};
}

/// A field only callers set that may be absent, written as null when none (for screens whose
/// values have always carried the null).
template <class S, class T>
consteval Field<S, T> nullable(T S::*member, std::string_view role)
{
    static_assert(std::is_same_v<T, std::optional<QString>> ||
                      std::is_same_v<T, std::optional<qint64>>,
                  "a nullable field is an optional QString or qint64");
    checkRole(role);
    return {member, role, From::Nullable, {}, {}};
}

/// Whether no two fields of the list share a role.
template <class Tuple>
consteval bool rolesUnique(const Tuple &fields)
{
    return std::apply(
        [](const auto &...field) {
            const std::string_view roles[] = {field.role...};
            const std::size_t count = sizeof...(field);
            for (std::size_t a = 0; a < count; ++a) {
                for (std::size_t b = a + 1; b < count; ++b) {
                    if (roles[a] == roles[b])
                        return false;
                }
            }
            return true;
        },
        fields);
}

/// The field list of `Args`, evaluated once at compile time (the tuple the templates below
/// walk is this constant, never a copy made at run time).
template <class Args>
inline constexpr auto kFieldsOf = Args::fields();

template <class Args>
consteval bool fieldsOf()
{
    return std::apply(
        [](const auto &...field) {
            return (std::is_same_v<typename std::decay_t<decltype(field)>::Struct, Args> && ...);
        },
        kargs::kFieldsOf<Args>);
}

/// One "role=source" pair of a spec; "" for a field only callers set.
QString specPart(std::string_view role, From from, std::string_view key, std::string_view fallback,
                 const kjson::Value *preset);
void write(kjson::Object &values, std::string_view role, const QString &value);
void write(kjson::Object &values, std::string_view role, qint64 value);
void write(kjson::Object &values, std::string_view role, bool value);
void write(kjson::Object &values, std::string_view role, double value);
void write(kjson::Object &values, std::string_view role, const kjson::Object &value);
void write(kjson::Object &values, std::string_view role, const kjson::Array &value);
void write(kjson::Object &values, std::string_view role, const std::optional<QString> &value);
void write(kjson::Object &values, std::string_view role, const std::optional<qint64> &value);
void read(const kjson::Object &values, std::string_view role, QString &out);
void read(const kjson::Object &values, std::string_view role, qint64 &out);
void read(const kjson::Object &values, std::string_view role, bool &out);
void read(const kjson::Object &values, std::string_view role, double &out);
void read(const kjson::Object &values, std::string_view role, kjson::Object &out);
void read(const kjson::Object &values, std::string_view role, kjson::Array &out);
void read(const kjson::Object &values, std::string_view role, std::optional<QString> &out);
void read(const kjson::Object &values, std::string_view role, std::optional<qint64> &out);
void writeNull(kjson::Object &values, std::string_view role);

/// Writes one field's value (null for a `nullable` field without one).
template <class Field, class T>
void put(kjson::Object &values, const Field &field, const T &value)
{
    if constexpr (std::is_same_v<T, std::optional<QString>> ||
                  std::is_same_v<T, std::optional<qint64>>) {
        if (!value && field.from == From::Nullable) {
            writeNull(values, field.role);
            return;
        }
    }
    write(values, field.role, value);
}

} // namespace kargs

/// A type a screen is opened with: it names the screen class (`kScreen`) and turns itself into
/// the screen's values and back. Enough to make and push the screen (nav/screen_open.h) and to
/// register its factory; a kit's own input record (the mail composer's) is one.
template <class Args>
concept KScreenValues = requires(const Args &args, const kjson::Object &values) {
    {
        Args::kScreen
    } -> std::convertible_to<const char *>;
    {
        Args::fromValues(values)
    } -> std::same_as<Args>;
    {
        args.toValues()
    } -> std::same_as<kjson::Object>;
};

/// A struct of typed screen arguments (see the namespace comment above): screen values whose
/// fields are listed, so that a route row's value spec comes from them.
template <class Args>
concept KScreenArgs =
    KScreenValues<Args> && requires { Args::fields(); } && std::is_default_constructible_v<Args>;

/// The screen values of `args`: every field under its role (an optional one only when set).
template <class Args>
[[nodiscard]] kjson::Object kArgsToValues(const Args &args)
{
    static_assert(kargs::rolesUnique(Args::fields()), "two fields share a role");
    static_assert(kargs::fieldsOf<Args>(), "a field names a member of another struct");
    kjson::Object values;
    std::apply([&](const auto &...field) { (kargs::put(values, field, args.*field.member), ...); },
               kargs::kFieldsOf<Args>);
    return values;
}

/// The arguments in screen values: each field read from its role, a missing one as its
/// default.
template <class Args>
[[nodiscard]] Args kArgsFromValues(const kjson::Object &values)
{
    static_assert(kargs::rolesUnique(Args::fields()), "two fields share a role");
    static_assert(kargs::fieldsOf<Args>(), "a field names a member of another struct");
    Args args;
    std::apply(
        [&](const auto &...field) { (kargs::read(values, field.role, args.*field.member), ...); },
        kargs::kFieldsOf<Args>);
    return args;
}

/// The value spec of a route row that opens `Args::kScreen`: one pair per field a route fills,
/// in field order; the fixed ones take `preset`'s value.
template <class Args>
[[nodiscard]] QString kArgsSpec(const Args &preset = {})
{
    static_assert(kargs::rolesUnique(Args::fields()), "two fields share a role");
    static_assert(kargs::fieldsOf<Args>(), "a field names a member of another struct");
    const kjson::Object presetValues = kArgsToValues(preset);
    QStringList parts;
    std::apply(
        [&](const auto &...field) {
            (parts.append(kargs::specPart(field.role, field.from, field.key, field.fallback,
                                          kjson::at(presetValues, field.role))),
             ...);
        },
        kargs::kFieldsOf<Args>);
    parts.removeAll(QString());
    return parts.join(u';');
}
