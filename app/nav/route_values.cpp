/*
 * Parses signed decimals, reads route arguments through them, and turns a row's spec text into the
 * values of a screen. `kRouteValues` and `kRouteSpecError` walk the same "role=source" grammar:
 * the first skips or zeroes what it cannot read, the second returns a message for the first pair
 * that breaks the rules. A new source kind therefore has to be added to both.
 */
#include "nav/route_values.h"

#include <QStringView>

qint64 kDecimal(const QString &text)
{
    return kDecimalValue(text).value_or(0);
}

std::optional<qint64> kDecimalValue(const QString &text)
{
    QStringView digits(text);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because `toLongLong` tolerates more than this parse may: it skips
    // surrounding spaces and takes a sign of its own, so " 5" or "+-5" would otherwise pass.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Negating cannot overflow, since the digits were parsed without their sign and are never
    // below zero.
    return negative ? -value : value;
}

QString KRouteInput::text(std::string_view key) const
{
    return kjson::str(kjson::at(args, key));
}

qint64 KRouteInput::number(std::string_view key) const
{
    return kDecimal(text(key));
}

qint64 KRouteInput::recordId(std::string_view key) const
{
    // A missing, malformed, zero or negative argument falls back to the request's id: with `id` 7,
    // "12" gives 12, while "0" and "abc" give 7.
    const qint64 n = number(key);
    return n >= 1 ? n : id;
}

kjson::Object kRouteValues(const char *spec, const KRouteInput &input)
{
    kjson::Object values;
    const QString all = QString::fromUtf8(spec);
    if (all.isEmpty())
        return values;
    for (const QString &pair : all.split(u';')) {
        const qsizetype eq = pair.indexOf(u'=');
        // `name` and `key` below are views into `role` and `restKey`, so both byte arrays must
        // outlive their use in this pass.
        const QByteArray role = pair.left(eq).toUtf8();
        const QString source = pair.mid(eq + 1);
        const std::string_view name(role.constData(), size_t(role.size()));
        // Only the first colon parts kind from rest, so "c:a:b" is kind "c" with the text "a:b".
        const QString kind = source.section(u':', 0, 0);
        const QString rest = source.section(u':', 1);
        const QByteArray restKey = rest.section(u'|', 0, 0).toUtf8();
        const std::string_view key(restKey.constData(), size_t(restKey.size()));
        if (kind == u"t") {
            // For "t:title|Untitled" the key is "title", and "Untitled" is used when that argument
            // is absent, null or empty.
            QString value = input.text(key);
            if (value.isEmpty() && rest.contains(u'|'))
                value = rest.section(u'|', 1);
            values[name] = kjson::jstr(value);
        } else if (kind == u"n") {
            values[name] = input.number(key);
        } else if (kind == u"r") {
            values[name] = input.recordId(key);
        } else if (kind == u"id") {
            values[name] = input.id;
        } else if (kind == u"label") {
            values[name] = kjson::jstr(input.label);
        } else if (kind == u"url") {
            values[name] = kjson::jstr(input.webUrl);
        } else if (kind == u"args") {
            values[name] = input.args;
        } else if (kind == u"ra") {
            values[name] = kjson::jstr(input.routeArg);
        } else if (kind == u"c") {
            values[name] = kjson::jstr(rest);
        } else if (kind == u"i") {
            values[name] = kDecimal(rest);
        } else if (kind == u"b") {
            values[name] = rest == u"1";
        } else if (kind == u"o") {
            values[name] = kjson::Object();
        }
    }
    return values;
}

QString kRouteSpecError(const char *spec)
{
    const QString all = QString::fromUtf8(spec);
    if (all.isEmpty())
        return {};
    static const QStringList bare = {"id", "label", "url", "args", "ra"};
    static const QStringList keyed = {"t", "n", "r"};
    QStringList roles;
    for (const QString &pair : all.split(u';')) {
        // Covers a missing "=" (-1) and an empty role (0). A trailing ";" leaves an empty last
        // pair, which is refused here too.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0)
            return QStringLiteral("\"%1\" is not role=source").arg(pair);
        const QString role = pair.left(eq);
        if (roles.contains(role))
            return QStringLiteral("role \"%1\" given twice").arg(role);
        roles.append(role);
        const QString source = pair.mid(eq + 1);
        // The whole source is compared, so "id" passes but "id:" goes on and ends as an unknown
        // kind.
        if (bare.contains(source))
            continue;
        const qsizetype colon = source.indexOf(u':');
        if (colon < 0)
            return QStringLiteral("unknown source \"%1\" for \"%2\"").arg(source, role);
        const QString kind = source.left(colon);
        const QString rest = source.mid(colon + 1);
        if (rest.contains(u'|') && kind != u"t")
            return QStringLiteral("a fallback only follows t: (\"%1\")").arg(pair);
        if (keyed.contains(kind)) {
            // Looks only at the part before "|", so "t:|x" is refused although text follows the
            // colon.
            if (rest.section(u'|', 0, 0).isEmpty())
                return QStringLiteral("no argument key in \"%1\"").arg(pair);
        } else if (kind == u"i") {
            if (!kDecimalValue(rest))
                return QStringLiteral("\"%1\" is not an integer").arg(pair);
        } else if (kind == u"b") {
            if (rest != u"0" && rest != u"1")
                return QStringLiteral("\"%1\" is not b:0 or b:1").arg(pair);
        } else if (kind == u"o") {
            if (!rest.isEmpty())
                return QStringLiteral("\"%1\": o: takes nothing").arg(pair);
        } else if (kind != u"c") {
            return QStringLiteral("unknown source kind \"%1\" in \"%2\"").arg(kind, pair);
        }
    }
    return {};
}
