/*
 * Supplies the profile texts from a JSON resource with one object of strings per language.
 * ProfileStrings::of() settles the language once, and t() then looks up a key and fills in its
 * variables. profileErrorText() uses the same texts to turn an exception into a message for the
 * user.
 */
#include "kits/profile/profile.h"

#include "core/json.h"

#include <QFile>

namespace velmar_profile_strings {

using Table = QHash<QString, QHash<QString, QString>>;

const Table &table()
{
    // Parsed on first use and kept from then on. An unreadable file gives an empty table, and t()
    // then returns the keys themselves.
    static const Table rows = [] {
        Table out;
        QFile file(QStringLiteral(":/kits/profile/profile_strings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const std::optional<kjson::Value> doc = kjson::parse(file.readAll());
        if (!doc || !doc->is_object())
            return out;
        for (const auto &lang : doc->get_object()) {
            if (!lang.value().is_object())
                continue;
            QHash<QString, QString> &texts =
                out[QString::fromUtf8(lang.key().data(), qsizetype(lang.key().size()))];
            for (const auto &entry : lang.value().get_object()) {
                if (entry.value().is_string())
                    texts.insert(
                        QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                        kjson::qstr(entry.value().get_string()));
            }
        }
        return out;
    }();
    return rows;
}

// "FIL" becomes "tl" and "jp" becomes "ja"; a code without a table entry falls back to "ja".
QString norm(const QString &code)
{
    const QString c = code.toLower();
    if (c == u"fil" || c == u"tl")
        return QStringLiteral("tl");
    if (c == u"jp")
        return QStringLiteral("ja");
    return table().contains(c) ? c : QStringLiteral("ja");
}

} // namespace velmar_profile_strings

ProfileStrings ProfileStrings::of(const QString &lang)
{
    return ProfileStrings(velmar_profile_strings::norm(lang));
}

// Tries the chosen language, then "ja", then returns the key, so a missing text shows up by name.
QString ProfileStrings::t(const QString &key, const Vars &vars) const
{
    const auto &rows = velmar_profile_strings::table();
    QString text;
    const auto own = rows.constFind(m_lang);
    if (own != rows.cend() && own->contains(key)) {
        text = own->value(key);
    } else {
        const auto ja = rows.constFind(QStringLiteral("ja"));
        text = ja != rows.cend() && ja->contains(key) ? ja->value(key) : key;
    }
    // With n = 3, "{n}" in the text becomes "3".
    for (const auto &[name, value] : vars)
        text.replace(u'{' + name + u'}', value);
    return text;
}

QString profileErrorText(std::exception_ptr error, const ProfileStrings &strings)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const VelmarProfileException &refused) {
        if (refused.message() && !refused.message()->isEmpty())
            return *refused.message();
        return strings.t(QStringLiteral("error"));
    } catch (const std::exception &failure) {
        // Network trouble is recognised by words in the message, compared in lower case.
        const QString text = QString::fromUtf8(failure.what()).toLower();
        if (text.contains(u"socket") || text.contains(u"timeout") || text.contains(u"timed out") ||
            text.contains(u"connection"))
            return strings.t(QStringLiteral("offline"));
    } catch (...) {
    }
    return strings.t(QStringLiteral("error"));
}
