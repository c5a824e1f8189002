#pragma once

#include "core/json.h"
#include "screens/pages/native_page_state.h"
#include "ui/theme/tone_map.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The widget-free rules of a page's table blocks: cell texts, search filtering, the local
/// sort (a merge sort that stays sound whatever the comparison answers, equal rows in server
/// order), the server sort's parameters and marks, tone colours and the CSV export. Pure
/// functions; any thread.
namespace npt {

/// The tone words of page blocks, one colour each: primary and info blue, success green,
/// warning amber, danger red, the neutral words slate.
inline constexpr KToneMap kPageTones{
    kToneSolid(KTone::kSlate600), kToneSolid(KTone::kChosen),   kToneSolid(KTone::kChosen),
    kToneSolid(KTone::kGreen600), kToneSolid(KTone::kAmber600), kToneSolid(KTone::kRed600),
};
/// The colour of a tone word (`kPageTones`), a colour name ("blue", "green", "amber", "red",
/// "purple", "teal", "orange", "slate") or a CSS colour text; blue for anything else, the
/// empty text included.
[[nodiscard]] QColor tone(const QString &name);
/// True when the map's `route` or `web_url` is not empty.
[[nodiscard]] bool hasLink(const kjson::Object &item);

/// The row's cell under `key`, or null.
[[nodiscard]] const kjson::Value *cell(const kjson::Object &row, const QString &key);
/// The cell as text: a map's `text`, else its `label`; "" when missing; else the text form.
[[nodiscard]] QString cellText(const kjson::Object &row, const QString &key);
/// The cell's `sort` text when it has one, else `cellText`.
[[nodiscard]] QString sortValue(const kjson::Object &row, const QString &key);
/// The colour of a map cell's `color` tone, or none.
[[nodiscard]] std::optional<QColor> cellColor(const kjson::Object &row, const QString &key);
/// "number" and "money".
[[nodiscard]] bool numericKind(const QString &kind);
/// A column's alignment: its `align`, else right for numeric kinds.
[[nodiscard]] Qt::Alignment alignment(const area::pages::NativePageColumn &column);

/// True when row `a` sorts before `b` by the column key and kind (not a strict order for
/// mixed numbers and texts: callers sort with `mergeSort`).
[[nodiscard]] bool less(const kjson::Object &a, const kjson::Object &b, const QString &key,
                        const QString &kind);
/// A stable merge sort by `before`; sound whatever `before` answers.
void mergeSort(QList<kjson::Object> &rows,
               const std::function<bool(const kjson::Object &, const kjson::Object &)> &before);

/// The search text of every entry of a table block's `rows`, in order: the cell texts of its
/// columns joined by U+001F (empty for an entry that is not a map). Built once per answer and
/// kept across keystrokes; `rows` then converts no cell again.
[[nodiscard]] QStringList searchTexts(const kjson::Object &table);

/// The rows of a table block after filtering by `search` (trimmed; a row stays when one of its
/// cell texts contains it, case-insensitive) and the local sort when it names `block`.
/// `texts`, when given, is `searchTexts(table)`: used when it still has one text per entry.
[[nodiscard]] QList<kjson::Object> rows(qint64 block, const kjson::Object &table,
                                        const QString &search,
                                        const std::optional<NativePageSort> &sort,
                                        const QStringList *texts = nullptr);

/// The server sort of a page: its parameter names, or none when off (as the page model reads
/// it, `area::pages::nativeServerSort`).
using ServerSort = area::pages::NativePageServerSort;
[[nodiscard]] std::optional<ServerSort> serverSort(const kjson::Object &page,
                                                   const QString &pageParam);
/// The sort mark of a column: " ▲", " ▼" or "".
[[nodiscard]] QString sortMark(qint64 block, const area::pages::NativePageColumn &column,
                               const std::optional<ServerSort> &server,
                               const std::optional<NativePageSort> &sort);

/// The CSV bytes of a table: the byte-order mark, the labels, then one line per row; CR LF
/// after every line; formula-like fields quoted with "'".
[[nodiscard]] QByteArray csv(const QList<area::pages::NativePageColumn> &columns,
                             const QList<kjson::Object> &rows);
/// One CSV field, escaped.
[[nodiscard]] QString csvField(const QString &value);
/// The proposed name of a table's CSV file for a page title.
[[nodiscard]] QString csvFileName(const QString &title);

} // namespace npt
