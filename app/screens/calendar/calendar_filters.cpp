/*
 * Turns the calendar's filter choices into a list of texts for the device's preferences and back,
 * and looks up the texts of the calendar's views. Saving goes through `entries` and loading
 * through `fromEntries`, so a change to how an entry is spelled has to be made in both. The text
 * functions share one lookup and differ in their key prefix and in what they return for a missing
 * key.
 */
#include "screens/calendar/calendar_filters.h"

#include "core/lang.h"
#include "core/prefs.h"
#include "l10n/s.h"

#include <QHash>

namespace calendar_filters {

/// A text of the calendar's views from the interface tables: the key under `prefix`, or
/// nothing when no table holds it.
std::optional<QString> tableText(const QString &lang, const QString &prefix, const QString &key)
{
    // A code outside the seven reads as English here (the interface tables would show it in
    // Portuguese).
    const QString full = prefix + key;
    const QString text = S::tIn(KLang::isKnown(lang) ? lang : QStringLiteral("en"), full);
    // A lookup that yields the full key counts as a miss, so a table text identical to its own key
    // would read as missing too.
    if (text == full)
        return std::nullopt;
    return text;
}

} // namespace calendar_filters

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
    // A stored empty list is not the same as nothing stored: it loads as no group hidden and
    // finished items shown, while nothing stored gives the defaults.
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
    // The defaults hide "task" and finished items, so both are cleared first; otherwise a missing
    // entry could not mean "shown". For example, "h:visit", "p:7", "p:0" gives hidden {visit},
    // hideClosed false and people {7}.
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
    // The comparison covers the whole list, so an empty list and {"task", "visit"} each add one,
    // however many groups differ. Nothing hidden, finished items shown and two people chosen gives
    // 2 + 1 + 1 = 4.
    if (hidden != QStringList{QStringLiteral("task")})
        ++count;
    if (!hideClosed)
        ++count;
    return count;
}

void KCalFilters::setHidden(const QString &group, bool hide)
{
    // Hiding a group that is already hidden changes nothing, which keeps the list free of
    // duplicates. Showing a group and hiding it again moves it to the end, and `operator==`
    // notices that order.
    if (hide && !hidden.contains(group))
        hidden << group;
    else if (!hide)
        hidden.removeAll(group);
}

QString kCalFilterText(const QString &lang, const QString &key)
{
    return calendar_filters::tableText(lang, QStringLiteral("calf_"), key).value_or(key);
}

QString kCalendarText(const QString &lang, const QString &key)
{
    return calendar_filters::tableText(lang, QStringLiteral("cale_"), key).value_or(QString());
}

QString kCalAvailabilityText(const QString &lang, const QString &key)
{
    return calendar_filters::tableText(lang, QStringLiteral("cala_"), key).value_or(QString());
}

QString kCalResourcesText(const QString &lang, const QString &key)
{
    return calendar_filters::tableText(lang, QStringLiteral("calr_"), key).value_or(QString());
}
