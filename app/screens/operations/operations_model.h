#pragma once

#include "core/json.h"
#include "screens/operations/model/operations_page.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <utility>

/// The readers and the query of the operations cases screen, kept apart from its widgets so
/// that the list, board, calendar and schedule views share one reading of the page. Pure; UI
/// thread (colours).
namespace opsmodel {

// The page's "as it comes" text, read by the page model's rule.
using area::operations::asItComes;

/// A server colour: its text without the first "#" wherever it stands; exactly six hexadecimal
/// digits give that colour, anything else the operations teal.
[[nodiscard]] QColor color(const kjson::Value *value);
/// `color` of a text the server sent.
[[nodiscard]] QColor colorOfText(QString text);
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

/// Width of a schedule day column and of the texts' column.
inline constexpr int kDayWidth = 30;
inline constexpr int kTextColumn = 300;
/// The bar of a schedule track from day `first` to day `last` in a track of `days` days (34
/// high): 4 below the top, 26 high, cut at the track's end; none without a usable first day,
/// with the last before the first, or when it starts past the track.
[[nodiscard]] std::optional<QRect> scheduleBar(qint64 first, qint64 last, int days);

/// A column of the cases table: the label key of its heading, its width before the text scale
/// (0 for the demand column, which takes what the view leaves) and its sort key (none: "").
struct TableColumn {
    const char *key;
    int base;
    const char *sortKey;
};
inline constexpr std::array<TableColumn, 9> kTableColumns{{{"status", 110, "updated"},
                                                           {"priority", 65, "priority"},
                                                           {"number", 80, "created"},
                                                           {"demand", 0, ""},
                                                           {"customer", 70, ""},
                                                           {"due", 100, "due"},
                                                           {"delivered", 90, ""},
                                                           {"progress", 104, ""},
                                                           {"details", 92, ""}}};
inline constexpr int kDemandColumn = 3;
/// The narrowest table, before the text scale; the demand column is this width less 946.
inline constexpr int kTableMinWidth = 1150;
inline constexpr int kTableGap = 12;
/// The table's width for a view `available` wide at text scale `scale`.
[[nodiscard]] int tableWidth(int available, qreal scale);
/// The column widths of that table, in the order of `kTableColumns`.
[[nodiscard]] std::array<int, 9> tableColumnWidths(int available, qreal scale);
/// The sort ("sort_by", "sort_dir") a tap on the heading of sort key `key` asks for: the other
/// direction when the query already sorts by it ("desc" only after "asc"), else ascending.
[[nodiscard]] std::pair<QString, QString> nextSort(const QString &sortBy, const QString &sortDir,
                                                   const QString &key);

} // namespace opsmodel
