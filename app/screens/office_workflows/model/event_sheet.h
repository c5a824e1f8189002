#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// The rules of an event's run sheet: which rows a phase shows, how a row edited in the row
/// dialog becomes the stored row, and the bodies the event page posts. The rows live in the
/// event record's `document.rows`; every change sends the whole list back, so each rule keeps
/// the rows it does not touch (other phases, cancelled rows, unknown keys) as they came. Pure;
/// any thread.
namespace workflow {

/// Every row of the record's run sheet (`document.rows`, maps only), in stored order.
[[nodiscard]] QList<kjson::Object> eventRows(const kjson::Object &record);

/// The rows a phase shows: those of `phase` whose `status` is not "cancelled", ordered by the
/// text of `when` (rows without one first; equal texts keep their stored order).
[[nodiscard]] QList<kjson::Object> shownEventRows(const QList<kjson::Object> &rows,
                                                  const QString &phase);

/// The body that stores a new row list: a copy of `record` (every key) with `action` "save" and
/// its `document` holding `rows`.
[[nodiscard]] kjson::Object eventRowsPayload(const kjson::Object &record,
                                             const QList<kjson::Object> &rows);

/// `rows` without those whose `id` reads as `id`.
[[nodiscard]] QList<kjson::Object> eventRowsWithout(const QList<kjson::Object> &rows,
                                                    const QString &id);

/// `rows` with the first row of `row`'s `id` replaced by it, or with it appended.
[[nodiscard]] QList<kjson::Object> eventRowsWith(const QList<kjson::Object> &rows,
                                                 const kjson::Object &row);

/// The body that ticks a row off or reopens it: the record's `id` and `revision`, the row's
/// `id` as `row_id`, and "pending" for a done row, else "done".
[[nodiscard]] kjson::Object eventRowToggle(const kjson::Object &record, const kjson::Object &row);

/// The id of a row made on this computer: "native-<microseconds>-<random>".
[[nodiscard]] QString eventRowId(qint64 micros, quint32 random);

/// Why an edited row cannot be stored.
enum class EventRowProblem {
    None,
    UntilBefore, ///< an end that is not after the start
    NoTitle,     ///< no title in any form
};

/// A row as the row dialog leaves it.
struct EventRowEdit {
    kjson::Object row;
    EventRowProblem problem = EventRowProblem::None;
};

/// The stored form of a row from the dialog's `working` record: the `given` row's entries
/// under the working ones; the given row's `id` (else `makeId()`) and `status` (else
/// "pending"); `title` and `details` in `lang` from their language maps; `owner` a whole
/// number; no `until` without a `when`.
[[nodiscard]] EventRowEdit eventRowFromDialog(const std::optional<kjson::Object> &given,
                                              const kjson::Object &working, const QString &lang,
                                              const std::function<QString()> &makeId);

/// The values the row dialog opens with: the row's entries, its `phase` (else `phase`), and
/// copies of its `title_i18n` and `details_i18n` maps (empty when they are none).
[[nodiscard]] kjson::Object eventRowDialogValues(const std::optional<kjson::Object> &row,
                                                 const QString &phase);

/// How a run sheet row shows: its `id`, `kind`, `when` and `until` as texts (a date and time
/// in the date-time field's form, "2027-01-12T09:00", shows as "2027-01-12 09:00"), urgent when
/// its `priority` is "urgent", done when its `status` is "done".
struct EventRowLook {
    QString id;
    QString kind;
    QString when;
    QString until;
    bool urgent = false;
    bool done = false;
};
[[nodiscard]] EventRowLook eventRowLook(const kjson::Object &row);

/// What a `sheet` answer names: the `sheets` of its sheet link (its `url`; see
/// `eventSheetsOf`), empty when it names none. Value type.
struct EventSheetAnswer {
    QString sheets;

    [[nodiscard]] static EventSheetAnswer fromJson(const kjson::Object &answer);
};
/// The `sheets` query value of the sheet link the server prepared; empty when `url` is not a
/// URL or carries none.
[[nodiscard]] QString eventSheetsOf(const QString &url);

} // namespace workflow
