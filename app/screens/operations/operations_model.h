#pragma once

#include "core/json.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <optional>

/// The readers and the query of the operations cases screen, kept apart from its widgets so
/// that the list, board, calendar and schedule views share one reading of the page. Pure; UI
/// thread (colours).
namespace opsmodel {

/// The screen's own integer reader: the value's text (numbers in their plain form) read as a
/// whole decimal integer, a sign allowed, blanks at the ends ignored; 0 otherwise (12.5, "12.0",
/// "" and digits past the 64-bit range all give 0).
[[nodiscard]] qint64 integer(const kjson::Value *value);
/// A server colour: its text without the first "#" wherever it stands; exactly six hexadecimal
/// digits give that colour, anything else the operations teal.
[[nodiscard]] QColor color(const kjson::Value *value);
/// The colour of a flow tag's tone ("primary", "info", "success", "warning", "danger",
/// "secondary"; anything else the operations teal).
[[nodiscard]] QColor flowTone(const QString &tone);

/// The query of the next load: "view", "hide_closed" and "page" first, then whatever the route,
/// the filters and the answers add, in the order they came.
class Query final {
public:
    /// The defaults ("view" list, "hide_closed" "0", page 1) with the route's arguments over them.
    explicit Query(const kjson::Object &args = {});
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] QString text(std::string_view key) const;
    void set(std::string_view key, kjson::Value value);
    /// An answer's `filters` put in, then its `view` and `page` as they come (an absent one
    /// leaves the query without that key).
    void merge(const kjson::Object &answer);
    /// Only "view" (the current one), "hide_closed" "0" and page 1 remain.
    void reset();

private:
    kjson::Object m_values;
};

/// Day columns of the schedule: `month.days` read as an integer, between 0 and 31.
[[nodiscard]] int scheduleDays(const kjson::Object &month);
/// Width of a schedule day column and of the texts' column.
inline constexpr int kDayWidth = 30;
inline constexpr int kTextColumn = 300;
/// The bar of a schedule track from day `first` to day `last` in a track of `days` days (34
/// high): 4 below the top, 26 high, cut at the track's end; none without a usable first day,
/// with the last before the first, or when it starts past the track.
[[nodiscard]] std::optional<QRect> scheduleBar(qint64 first, qint64 last, int days);

} // namespace opsmodel
