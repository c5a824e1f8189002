#pragma once

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

/// What the company calendar shows of its page: the item groups hidden, whether finished
/// items are hidden, and whose calendar is asked for (empty: the server's default). Stored on
/// the device as one list of texts under `kPrefsKey`: "h:<group>" per hidden group, "closed",
/// "p:<id>" per chosen person, in that order. Value type; UI thread for `load` and `save`.
struct KCalFilters {
    static constexpr const char kPrefsKey[] = "brisel.calendar.filters.v1";
    /// The five groups, in the order the filter sheet lists them.
    static const QStringList &groups();

    QStringList hidden{QStringLiteral("task")}; ///< a set kept in insertion order
    bool hideClosed = true;
    QList<qint64> people;

    /// The stored filters, or the defaults when nothing (or no list of texts) is stored.
    [[nodiscard]] static KCalFilters load();
    /// Replaces the stored list with these filters.
    void save() const;

    /// The stored form, and back (entries that are none of the three kinds are skipped; a
    /// person must read as a decimal id above 0, a repeated one counts again).
    [[nodiscard]] QStringList entries() const;
    [[nodiscard]] static KCalFilters fromEntries(const QStringList &entries);

    /// The chosen ids joined with ","; "" when nobody is chosen.
    [[nodiscard]] QString peopleQuery() const;
    /// How many settings differ from the defaults: one per chosen person, one when the hidden
    /// groups are not exactly {"task"}, one when finished items show.
    [[nodiscard]] int activeCount() const;

    [[nodiscard]] bool isHidden(const QString &group) const { return hidden.contains(group); }
    void setHidden(const QString &group, bool hide);

    friend bool operator==(const KCalFilters &, const KCalFilters &) = default;
};
Q_DECLARE_METATYPE(KCalFilters)

// The texts of the calendar's views live in the interface tables (l10n/data/calendar_views.json,
// in Portuguese, Japanese, English and Tagalog) and fall back as every interface text does:
// the other languages show the English text.

/// A text of the filter sheet in a session language ("{n}" stands for a number in
/// "selected"); a key no table holds comes back unchanged.
[[nodiscard]] QString kCalFilterText(const QString &lang, const QString &key);
/// A text of the calendar's toolbar and event form; "" for a key no table holds.
[[nodiscard]] QString kCalendarText(const QString &lang, const QString &key);
/// A text of the availability finder; a null text for a key no table holds.
[[nodiscard]] QString kCalAvailabilityText(const QString &lang, const QString &key);
/// A text of the rooms and equipment view; a null text for a key no table holds.
[[nodiscard]] QString kCalResourcesText(const QString &lang, const QString &key);
