/*
 * Turns field specs, stored records and form values into display texts and JSON bodies for the
 * workflow screens. Language choice goes through the five-argument wt, to which the four-argument
 * form adds the session language. Both passes of formDefaults name their keys through
 * nativeFieldKey, so a default and its _i18n map agree on one name. eventFormPayload checks the
 * team first, then merges the form's texts into the document with eventText, and only then copies
 * title and city out of it.
 */
#include "screens/office_workflows/model/workflow_values.h"

#include "core/session.h"
#include "l10n/extra.h"

#include <cmath>

namespace workflow {

QString money(double amount)
{
    // Rounded as a double: a 64-bit integer would overflow on large amounts.
    double rounded = std::isfinite(amount) ? std::round(amount) : 0;
    // Negative zero compares equal to zero, so -0.4, which rounds to -0, takes this branch and
    // prints "¥0".
    if (rounded == 0)
        rounded = 0; // no "-0"
    return QStringLiteral("¥") + QString::number(rounded, 'f', 0);
}

QString sessionLang()
{
    return KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("pt");
}

QString wt(const QString &lang, const QString &pt, const QString &jp, const QString &en,
           const QString &tl)
{
    if (lang == u"pt")
        return pt;
    if (lang == u"jp")
        return jp;
    if (lang == u"en")
        return en;
    if (lang == u"tl")
        return tl;
    return KExtra::text(lang, en);
}

QString wt(const QString &pt, const QString &jp, const QString &en, const QString &tl)
{
    return wt(sessionLang(), pt, jp, en, tl);
}

QString nativeFieldKey(const kjson::Object &spec)
{
    QString name = kjson::str(spec, "name");
    if (name.endsWith(QStringLiteral("[]")))
        name.chop(2);
    return name;
}

kjson::Object formDefaults(const QList<kjson::Object> &specs)
{
    kjson::Object out;
    for (const kjson::Object &spec : specs) {
        const kjson::Value *value = kjson::at(spec, "value");
        out[kjson::jstr(nativeFieldKey(spec))] = value ? *value : kjson::Value(nullptr);
    }
    // A second pass, so that a companion map wins over a plain spec that happens to have the same
    // key, whatever their order.
    for (const kjson::Object &spec : specs) {
        if (kjson::str(spec, "type") != u"i18n")
            continue;
        out[kjson::jstr(nativeFieldKey(spec) + QStringLiteral("_i18n"))] =
            kjson::object(kjson::at(spec, "i18n"));
    }
    return out;
}

QString eventText(const kjson::Object &map, const QString &key, const QString &lang)
{
    const kjson::Object texts =
        kjson::object(kjson::at(map, (key + QStringLiteral("_i18n")).toStdString()));
    // Only the map lookup swaps "tl" for "en"; the fallback reads the same plain entry for every
    // language.
    const QString code = lang == u"tl" ? QStringLiteral("en") : lang;
    const QString own = kjson::str(texts, code.toStdString());
    return own.isEmpty() ? kjson::str(map, key.toStdString()) : own;
}

namespace {

qint64 wholeOf(const kjson::Value *value)
{
    // Drops the fraction toward zero: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<qint64>(std::trunc(kjson::commaReal(value)));
}

} // namespace

kjson::Object eventFormPayload(const kjson::Object &record, const kjson::Object &values,
                               const QString &lang, EventPayloadError *error)
{
    if (error)
        *error = EventPayloadError::None;
    // A missing or null team passes and ends as an empty list; a present value of another type
    // stops the save before anything is built.
    const kjson::Value *team = kjson::at(values, "team");
    if (team && !team->is_null() && !team->is_array()) {
        if (error)
            *error = EventPayloadError::TeamNotList;
        return {};
    }
    kjson::Object document = kjson::object(kjson::at(record, "document"));
    for (const char *key : {"title", "city", "type", "venue", "notes"}) {
        const std::string i18n = std::string(key) + "_i18n";
        const kjson::Object *texts = kjson::obj(kjson::at(values, i18n));
        if (!texts || texts->empty())
            continue;
        // The map goes in first because eventText reads it from the document. Where it has no text
        // for the language, the plain entry already stored there is used.
        document[i18n] = *texts;
        document[key] = kjson::jstr(eventText(document, QString::fromLatin1(key), lang));
    }
    kjson::Object payload = record;
    payload["action"] = "save";
    for (const char *key : {"title", "city"}) {
        const kjson::Value *own = kjson::at(document, key);
        const kjson::Value *stored = kjson::at(record, key);
        payload[key] = own ? *own : stored ? *stored : kjson::Value(nullptr);
    }
    payload["document"] = document;
    // These come from the form alone: a key missing there is sent as null, not as the record's old
    // value.
    for (const char *key : {"start_date", "end_date", "status"}) {
        const kjson::Value *value = kjson::at(values, key);
        payload[key] = value ? *value : kjson::Value(nullptr);
    }
    payload["owner_user_id"] = wholeOf(kjson::at(values, "owner_user_id"));
    kjson::Array ids;
    if (const kjson::Array *list = kjson::arr(team))
        for (const kjson::Value &id : *list)
            ids.push_back(wholeOf(&id));
    payload["team"] = std::move(ids);
    return payload;
}

} // namespace workflow
