/*
 * Reads the station's answer about planned demands into a page of rows plus the texts that go with
 * them. `DadiPlannedPage::fromJson` hands the `planned` list to the row reader, which in turn
 * calls `summaryOf` for a row that has a summary map. Nested records that are drawn elsewhere are
 * copied unparsed, and an absent one stays distinguishable from an empty one. Once the page is
 * built, `batchText` resolves a text through the batch map, the page map and the caller's
 * fallback.
 */
#include "screens/dadi_ticket/model/planned_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace dadi_planned_page {

DadiPlannedSummary summaryOf(const kjson::Object &summary)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiPlannedSummary::noMaterials, "no_materials"),
                   kfield::text(&DadiPlannedSummary::eta, "eta"),
                   kfield::text(&DadiPlannedSummary::noEta, "no_eta"),
                   kfield::text(&DadiPlannedSummary::scheduleLabel, "schedule_label"),
                   kfield::text(&DadiPlannedSummary::scheduleTone, "schedule_class")};
    DadiPlannedSummary out = kfield::read<DadiPlannedSummary>(summary, kFields);
    // Label and count are merged into one chip text here, so "Steel" with a count of 3 becomes
    // "Steel 3"; the count is not kept separately.
    for (const kjson::Object &material : kjson::objects(summary, "materials"))
        out.materials.append(
            {kjson::str(material, "label") + QLatin1Char(' ') + kjson::str(material, "count"),
             kjson::str(material, "color"), kjson::str(material, "background_color"),
             kjson::str(material, "text_color")});
    for (const kjson::Object &photo : kjson::objects(summary, "photos"))
        out.photos.append({kjson::trimmed(photo, "url"), kjson::str(photo, "name")});
    for (const kjson::Object &person : kjson::objects(summary, "team"))
        out.team.append({kjson::str(person, "name"), kjson::trimmed(person, "photo_url")});
    // The three pairs are stored even when their texts are empty, so a position in `facts` has a
    // fixed meaning: 0 planned, 1 worked, 2 deadline.
    out.facts = {{kjson::str(summary, "planned_label"), kjson::str(summary, "planned")},
                 {kjson::str(summary, "worked_label"), kjson::str(summary, "worked")},
                 {kjson::str(summary, "deadline_label"), kjson::str(summary, "deadline")}};
    // `schedule_key` is read just for this test and is not stored, so the decision has to be made
    // here while the JSON is at hand.
    out.showsSchedule =
        !out.scheduleLabel.isEmpty() && !kjson::str(summary, "schedule_key").isEmpty();
    return out;
}

// Returns a copy, so the row does not depend on the lifetime of the answer. An empty map still
// gives a set optional; a missing or differently typed value gives none.
std::optional<kjson::Object> mapAt(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Object *found = kjson::obj(kjson::at(object, key)))
        return *found;
    return std::nullopt;
}

} // namespace dadi_planned_page

DadiPlannedRow DadiPlannedRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiPlannedRow::code, "code"),
                   kfield::isTrue(&DadiPlannedRow::legacyNumber, "is_legacy_number"),
                   kfield::text(&DadiPlannedRow::name, "name"),
                   kfield::text(&DadiPlannedRow::dueLabel, "due_label"),
                   kfield::map(&DadiPlannedRow::deadlineEditor, "deadline_editor"),
                   kfield::text(&DadiPlannedRow::statusLabel, "status_label"),
                   kfield::text(&DadiPlannedRow::statusTone, "status_class"),
                   kfield::text(&DadiPlannedRow::statusColor, "status_color"),
                   kfield::isTrue(&DadiPlannedRow::canStart, "can_start"),
                   kfield::isTrue(&DadiPlannedRow::canPause, "can_pause"),
                   kfield::isTrue(&DadiPlannedRow::canEnd, "can_end")};
    DadiPlannedRow out = kfield::read<DadiPlannedRow>(row, kFields);
    const std::optional<double> id = kjson::number(kjson::at(row, "id"));
    // The limits lie just inside the `qint64` range of about 9.22e18, because converting a double
    // outside it is undefined behaviour. 41.7 becomes 41; NaN fails the comparisons and becomes 0.
    out.id = id && *id > -9.0e18 && *id < 9.0e18 ? qint64(*id) : 0;
    // The number decides whether there is a quantity, but the text form is what gets stored. A
    // count of 0 or below leaves `quantity` empty.
    if (const std::optional<double> quantity = kjson::number(kjson::at(row, "piece_quantity"));
        quantity && *quantity > 0)
        out.quantity = kjson::str(row, "piece_quantity");
    out.gyoumu = dadi_planned_page::mapAt(row, "gyoumu");
    if (const kjson::Object *summary = kjson::obj(kjson::at(row, "summary")))
        out.summary = dadi_planned_page::summaryOf(*summary);
    out.drawing = dadi_planned_page::mapAt(row, "drawing");
    return out;
}

QString DadiPlannedPage::batchText(const QString &key, const QString &fallback) const
{
    // Searching with `constFind` separates a missing key from an empty text, which `value` would
    // not. A batch text of "" is therefore returned as it is and hides both the page text and the
    // fallback.
    if (const auto found = batchTexts.constFind(key); found != batchTexts.constEnd())
        return *found;
    if (const auto found = texts.constFind(key); found != texts.constEnd())
        return *found;
    return fallback;
}

DadiPlannedPage DadiPlannedPage::fromJson(const kjson::Object &answer)
{
    DadiPlannedPage page;
    page.rows.append(kfield::listOf<DadiPlannedRow>(kjson::at(answer, "planned")));
    const kjson::Value *texts = kjson::at(answer, "texts");
    page.texts = kjson::textMap(texts);
    // `texts` holds plain texts and also the nested `batch` and `drawing` maps, so it is read a
    // second time as a map. When it is not a map, both nested members stay empty.
    if (const kjson::Object *map = kjson::obj(texts)) {
        page.batchTexts = kjson::textMap(kjson::at(*map, "batch"));
        page.drawingTexts = kjson::object(*map, "drawing");
    }
    return page;
}
