#pragma once

#include <QDate>

#include <utility>

/// What a check of a value the program derives from today's date compares with: `seen` when it
/// is `derive(since)`, else `derive` of the date now. A test reads `since` just before the
/// program reads the clock, so a run across midnight accepts the value of either day and a wrong
/// one still fails: QCOMPARE(seen, kOfToday(since, seen, derive)).
template <typename T, typename Derive>
[[nodiscard]] T kOfToday(const QDate &since, const T &seen, Derive &&derive)
{
    if (seen == std::forward<Derive>(derive)(since))
        return seen;
    return std::forward<Derive>(derive)(QDate::currentDate());
}

/// `kOfToday` for the date itself.
[[nodiscard]] inline QDate kOfToday(const QDate &since, const QDate &seen)
{
    return kOfToday(since, seen, [](const QDate &day) { return day; });
}
