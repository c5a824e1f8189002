/*
 * Reads, changes and sends back the run sheet kept inside an event record. Rows are taken out of
 * the record, a dialog's values are merged into one of them, the list is rebuilt with or without
 * that row, and the whole record is wrapped as a save body. Ticking a row is the exception: it
 * sends a short body naming only the record, its revision and the row. Inputs are not modified;
 * each change is made on a copy.
 */
#include "screens/office_workflows/model/event_sheet.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace workflow {

QList<kjson::Object> eventRows(const kjson::Object &record)
{
    const kjson::Object document = kjson::object(kjson::at(record, "document"));
    return kjson::objects(kjson::at(document, "rows"));
}

QList<kjson::Object> shownEventRows(const QList<kjson::Object> &rows, const QString &phase)
{
    QList<kjson::Object> out;
    for (const kjson::Object &row : rows)
        if (kjson::str(row, "phase") == phase && kjson::str(row, "status") != u"cancelled")
            out << row;
    // The comparison is on text, which follows time as long as the values share the date-time
    // field's form: "2027-01-12T09:00" sorts before "2027-01-12T10:30". The stable sort keeps rows
    // with equal times from swapping places between calls.
    std::stable_sort(out.begin(), out.end(), [](const kjson::Object &a, const kjson::Object &b) {
        return kjson::str(a, "when") < kjson::str(b, "when");
    });
    return out;
}

kjson::Object eventRowsPayload(const kjson::Object &record, const QList<kjson::Object> &rows)
{
    // Starting from a copy of the stored document keeps its other keys; building a new one with
    // just the rows would drop them from the save.
    kjson::Object document = kjson::object(kjson::at(record, "document"));
    kjson::Array list;
    list.reserve(size_t(rows.size()));
    for (const kjson::Object &row : rows)
        list.push_back(row);
    document["rows"] = std::move(list);
    kjson::Object payload = record;
    // Set after the record is copied, so an `action` the record may carry is replaced.
    payload["action"] = "save";
    payload["document"] = std::move(document);
    return payload;
}

QList<kjson::Object> eventRowsWithout(const QList<kjson::Object> &rows, const QString &id)
{
    QList<kjson::Object> out;
    for (const kjson::Object &row : rows)
        if (kjson::str(row, "id") != id)
            out << row;
    return out;
}

QList<kjson::Object> eventRowsWith(const QList<kjson::Object> &rows, const kjson::Object &row)
{
    QList<kjson::Object> out = rows;
    const QString id = kjson::str(row, "id");
    for (kjson::Object &old : out) {
        if (kjson::str(old, "id") == id) {
            // The stored row is replaced whole, not merged, so `row` must already hold the keys
            // worth keeping. Rows from `eventRowFromDialog` do, since that starts from the given
            // row.
            old = row;
            return out;
        }
    }
    out << row;
    return out;
}

kjson::Object eventRowToggle(const kjson::Object &record, const kjson::Object &row)
{
    // Copies the value with its JSON kind, so a numeric id is not turned into text. A missing
    // member is sent as null and the key is still present.
    const auto copyOf = [](const kjson::Object &from, std::string_view key) {
        const kjson::Value *value = kjson::at(from, key);
        return value ? *value : kjson::Value(nullptr);
    };
    kjson::Object body;
    body["action"] = "row_update";
    body["id"] = copyOf(record, "id");
    body["revision"] = copyOf(record, "revision");
    body["row_id"] = copyOf(row, "id");
    // Every status other than "done" turns into "done", a missing one included; the state is taken
    // from `row` as passed in.
    body["status"] = kjson::str(row, "status") == u"done" ? "pending" : "done";
    return body;
}

QString eventRowId(qint64 micros, quint32 random)
{
    return QStringLiteral("native-%1-%2").arg(micros).arg(random);
}

EventRowEdit eventRowFromDialog(const std::optional<kjson::Object> &given,
                                const kjson::Object &working, const QString &lang,
                                const std::function<QString()> &makeId)
{
    EventRowEdit out;
    kjson::Object &row = out.row;
    if (given)
        row = *given;
    // Working values overwrite the given ones, and keys the dialog does not know survive from the
    // given row. The id and status are settled after this loop, so the dialog's values for them
    // never count.
    for (const auto &entry : working)
        row[entry.key()] = entry.value();
    const kjson::Value *givenId = given ? kjson::at(*given, "id") : nullptr;
    // An existing id must stay, because `eventRowsWith` finds the row to replace by it; a changed
    // id would append a second row. `makeId` is called only when the given row has no usable id.
    if (givenId && !kjson::str(givenId).isEmpty())
        row["id"] = *givenId;
    else
        row["id"] = kjson::jstr(makeId ? makeId() : QString());
    const kjson::Value *givenStatus = given ? kjson::at(*given, "status") : nullptr;
    // An empty text counts as a status here and is kept; only a missing or null one becomes
    // "pending".
    if (givenStatus && !givenStatus->is_null())
        row["status"] = *givenStatus;
    else
        row["status"] = "pending";
    // Reads the merged row, so the language texts edited in the dialog are the ones used. This
    // must come before the title check below.
    row["title"] = kjson::jstr(eventText(row, QStringLiteral("title"), lang));
    row["details"] = kjson::jstr(eventText(row, QStringLiteral("details"), lang));
    row["owner"] = static_cast<qint64>(std::trunc(kjson::commaReal(kjson::at(row, "owner"))));
    const QString when = kjson::str(row, "when");
    // Clearing the end first means a row without a start cannot be reported for its end.
    if (when.isEmpty())
        row["until"] = "";
    const QString until = kjson::str(row, "until");
    // Both times compare as text and an equal end is refused: 09:00 to 09:00 on one day gives
    // `UntilBefore`. Only one problem is reported, the times before the title, and the row is
    // returned filled in either way.
    if (!until.isEmpty() && !(until > when))
        out.problem = EventRowProblem::UntilBefore;
    else if (kjson::str(row, "title").isEmpty())
        out.problem = EventRowProblem::NoTitle;
    return out;
}

kjson::Object eventRowDialogValues(const std::optional<kjson::Object> &row, const QString &phase)
{
    kjson::Object values = row ? *row : kjson::Object();
    const QString own = row ? kjson::str(*row, "phase") : QString();
    values["phase"] = kjson::jstr(own.isEmpty() ? phase : own);
    // Both keys end up holding a map whatever the row had, so a text or a list under them is
    // replaced by an empty map.
    for (const char *key : {"title_i18n", "details_i18n"})
        values[key] = row ? kjson::object(kjson::at(*row, key)) : kjson::Object();
    return values;
}

namespace {

/// A row's time as the page writes dates and times: the date-time field's form
/// ("2027-01-12T09:00") with a space between the day and the hour; any other text as it is.
QString shownTime(const QString &text)
{
    const bool dateAndTime =
        text.size() >= 16 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' &&
        text.at(13) == u':' &&
        std::all_of(text.cbegin(), text.cbegin() + 4, [](QChar c) { return c.isDigit(); });
    if (!dateAndTime)
        return text;
    QString shown = text;
    // One character changes, so anything after the minutes, such as seconds, stays.
    shown[10] = u' ';
    return shown;
}

} // namespace

EventRowLook eventRowLook(const kjson::Object &row)
{
    return {kjson::str(row, "id"),
            kjson::str(row, "kind"),
            shownTime(kjson::str(row, "when")),
            shownTime(kjson::str(row, "until")),
            kjson::str(row, "priority") == u"urgent",
            kjson::str(row, "status") == u"done"};
}

EventSheetAnswer EventSheetAnswer::fromJson(const kjson::Object &answer)
{
    return {eventSheetsOf(kjson::str(answer, "url"))};
}

QString eventSheetsOf(const QString &url)
{
    // Strict parsing rejects malformed links instead of repairing them, and these then read as
    // naming no sheets.
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid())
        return {};
    // Percent escapes are decoded fully: "sheets=a%2Cb" gives "a,b".
    return QUrlQuery(parsed).queryItemValue(QStringLiteral("sheets"), QUrl::FullyDecoded);
}

} // namespace workflow
