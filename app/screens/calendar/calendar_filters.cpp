#include "screens/calendar/calendar_filters.h"

#include "core/lang.h"
#include "core/prefs.h"

#include <QFile>
#include <QHash>

namespace {

using TextTable = QHash<QString, QHash<QString, QString>>; // language → key → text

struct CalendarTexts {
    TextTable filters;
    TextTable event;
    TextTable availability;
};

TextTable tableOf(const kjson::Value *value)
{
    TextTable out;
    const kjson::Object *languages = kjson::obj(value);
    if (!languages)
        return out;
    for (const auto &[lang, texts] : *languages) {
        QHash<QString, QString> &into = out[kjson::qstr(lang)];
        if (const kjson::Object *map = kjson::obj(&texts))
            for (const auto &[key, text] : *map)
                into.insert(kjson::qstr(key), kjson::str(&text));
    }
    return out;
}

const CalendarTexts &texts()
{
    static const CalendarTexts loaded = [] {
        CalendarTexts out;
        QFile file(QStringLiteral(":/screens/calendar/calendar_texts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const std::optional<kjson::Value> parsed = kjson::parse(file.readAll());
        if (!parsed)
            return out;
        out.filters = tableOf(kjson::at(*parsed, "filters"));
        out.event = tableOf(kjson::at(*parsed, "event"));
        out.availability = tableOf(kjson::at(*parsed, "availability"));
        return out;
    }();
    return loaded;
}

/// The table's language for a session language: Tagalog as it is, else the base language
/// ("pt", "ja" for the program's "jp", else "en").
QString tableLanguage(const QString &lang)
{
    if (lang == u"tl")
        return lang;
    const QString base = KLang::baseCode(lang);
    return base == u"jp" ? QStringLiteral("ja") : base;
}

} // namespace

const QStringList &KCalFilters::groups()
{
    static const QStringList all{QStringLiteral("event"), QStringLiteral("meeting"),
                                 QStringLiteral("visit"), QStringLiteral("task"),
                                 QStringLiteral("demand")};
    return all;
}

KCalFilters KCalFilters::load()
{
    if (!KPrefs::hasInstance())
        return {};
    const std::optional<QStringList> stored =
        KPrefs::instance().getStringList(QString::fromLatin1(kPrefsKey));
    return stored ? fromEntries(*stored) : KCalFilters{};
}

void KCalFilters::save() const
{
    if (KPrefs::hasInstance())
        KPrefs::instance().setStringList(QString::fromLatin1(kPrefsKey), entries());
}

QStringList KCalFilters::entries() const
{
    QStringList out;
    for (const QString &group : hidden)
        out << QStringLiteral("h:") + group;
    if (hideClosed)
        out << QStringLiteral("closed");
    for (const qint64 id : people)
        out << QStringLiteral("p:") + QString::number(id);
    return out;
}

KCalFilters KCalFilters::fromEntries(const QStringList &entries)
{
    KCalFilters out;
    out.hidden.clear();
    out.hideClosed = false;
    for (const QString &entry : entries) {
        if (entry.startsWith(u"h:")) {
            const QString group = entry.mid(2);
            if (!out.hidden.contains(group))
                out.hidden << group;
        } else if (entry == u"closed") {
            out.hideClosed = true;
        } else if (entry.startsWith(u"p:")) {
            bool ok = false;
            const qint64 id = entry.mid(2).toLongLong(&ok);
            if (ok && id > 0)
                out.people << id;
        }
    }
    return out;
}

QString KCalFilters::peopleQuery() const
{
    QStringList ids;
    for (const qint64 id : people)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

int KCalFilters::activeCount() const
{
    int count = int(people.size());
    if (hidden != QStringList{QStringLiteral("task")})
        ++count;
    if (!hideClosed)
        ++count;
    return count;
}

void KCalFilters::setHidden(const QString &group, bool hide)
{
    if (hide && !hidden.contains(group))
        hidden << group;
    else if (!hide)
        hidden.removeAll(group);
}

QString kCalItemGroup(const kjson::Object &item)
{
    const QString type = kjson::str(item, "type");
    const QString eventType = kjson::str(item, "event_type");
    if (type == u"event" || type == u"absence" || type == u"meeting" || type == u"visit" ||
        type == u"external") {
        if (eventType == u"meeting" || type == u"meeting")
            return QStringLiteral("meeting");
        if (eventType == u"visit" || type == u"visit")
            return QStringLiteral("visit");
        return QStringLiteral("event");
    }
    if (type == u"demand" || type == u"ticket")
        return QStringLiteral("demand");
    if (type.startsWith(u"task"))
        return QStringLiteral("task");
    return QStringLiteral("event");
}

QString kCalFilterText(const QString &lang, const QString &key)
{
    const TextTable &table = texts().filters;
    const QString own = table.value(tableLanguage(lang)).value(key);
    if (!own.isNull())
        return own;
    const QString english = table.value(QStringLiteral("en")).value(key);
    return english.isNull() ? key : english;
}

QString kCalendarText(const QString &lang, const QString &key)
{
    const TextTable &table = texts().event;
    const QString language = tableLanguage(lang);
    const auto found = table.constFind(language);
    const QHash<QString, QString> &chosen =
        found != table.constEnd() ? *found : table.value(QStringLiteral("en"));
    return chosen.value(key);
}

QString kCalAvailabilityText(const QString &table, const QString &key)
{
    return texts().availability.value(table).value(key);
}
