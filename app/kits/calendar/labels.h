#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace kcal_detail {
struct LabelTable;
}

/// Every text of the calendar kit in one of its four languages ("pt", "en", "tl", "ja"). A
/// small constant value: the host makes one with `of` from the session language and hands it
/// to the kit's views, which hold no texts of their own. The texts come from the kit's data
/// file. Value type, any thread once the first one is made.
class KCalLabels final {
public:
    /// Japanese.
    KCalLabels();

    /// The labels for a language code: lower-cased, "pt…" Portuguese, "en…" English, "tl…" or
    /// "fil…" Tagalog, anything else ("jp", "ja", "zh", "") Japanese.
    [[nodiscard]] static KCalLabels of(const QString &code);

    /// "pt", "en", "tl" or "ja".
    [[nodiscard]] QString lang() const;

    /// A time of day: "09:05", or in Japanese "午前 0:05", "午後 1:45" (hour 0 reads 0).
    [[nodiscard]] QString time(QTime t) const;
    [[nodiscard]] QString time(const QDateTime &t) const { return time(t.time()); }
    /// The label of an hour row (0 to 23): "08:00", or in Japanese "午前 12時" for 0.
    [[nodiscard]] QString hour(int h) const;
    /// Short weekday name, 0 = Sunday to 6 = Saturday.
    [[nodiscard]] QString weekdayShort(int index) const;
    /// The name of a company working day on a day that would be off.
    [[nodiscard]] QString workday() const;

    [[nodiscard]] QString day() const;
    [[nodiscard]] QString week() const;
    [[nodiscard]] QString month() const;
    [[nodiscard]] QString list() const;
    [[nodiscard]] QString year() const;
    [[nodiscard]] QString today() const;
    [[nodiscard]] QString prev() const;
    [[nodiscard]] QString next() const;
    [[nodiscard]] QString allDay() const;
    [[nodiscard]] QString emptyMonth() const;
    [[nodiscard]] QString holidayLegend() const;
    [[nodiscard]] QString itemsLegend() const;
    [[nodiscard]] QString scopeInternal() const;
    [[nodiscard]] QString scopeVisitor() const;
    [[nodiscard]] QString scopeExternal() const;
    [[nodiscard]] QString scopeInternalShort() const;
    [[nodiscard]] QString scopeVisitorShort() const;
    [[nodiscard]] QString scopeExternalShort() const;
    [[nodiscard]] QString scopeVisitorLegend() const;
    [[nodiscard]] QString scopeLegend() const;

    /// The toolbar title of a period: kind "year", "week" (from `weekStart`, else from `date`,
    /// to six days later), "day", anything else the month.
    [[nodiscard]] QString title(QStringView kind, QDate date,
                                std::optional<QDate> weekStart = std::nullopt) const;
    /// The month's name, 1 to 12, first letter capitalised ("Março", "March", "3月").
    [[nodiscard]] QString monthName(int month) const;
    /// The label of a month's first day in the month grid ("1 mar.", "Mar 1", "3月1日").
    [[nodiscard]] QString firstOfMonth(QDate date) const;
    /// A number of items ("1 item", "0 itens", "3件").
    [[nodiscard]] QString items(int n) const;
    /// A number of visitors ("1 pessoa", "3 people", "3名").
    [[nodiscard]] QString visitorCount(int n) const;

private:
    explicit KCalLabels(const kcal_detail::LabelTable *table);
    [[nodiscard]] QString text(const char *key) const;

    const kcal_detail::LabelTable *m_table;
};
