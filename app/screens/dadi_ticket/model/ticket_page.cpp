/*
 * Builds the whole work-order page from one JSON answer and offers the small queries that work on
 * the result. `DadiTicketPage::fromJson` drives the reading: a field table converts the record
 * lists through their own `fromJson`, then the header, summary, business case, drawings, cuts and
 * reasons are added to the same page. Drawings and cuts are stored under step keys, which
 * `drawingFor` and `cutFor` later use to find what belongs to a step. Ids that cannot be read
 * become 0 instead of failing the load. The lookup reply is handled apart from the page by
 * `dadiTicketLookupId`.
 */
#include "screens/dadi_ticket/model/ticket_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <limits>

namespace {

DadiTicketNavTarget navTarget(const kjson::Object &target)
{
    static constexpr auto kDadiTicketNavTargetFields =
        std::tuple{kfield::text(&DadiTicketNavTarget::ref, "ref"),
                   kfield::text(&DadiTicketNavTarget::statusLabel, "status_label"),
                   kfield::text(&DadiTicketNavTarget::tone, "tone")};
    DadiTicketNavTarget out = kfield::read<DadiTicketNavTarget>(target, kDadiTicketNavTargetFields);
    bool whole = false;
    // The id is taken from the text form, so "57" and 57 both give 57; text that is no whole
    // number gives 0, while the reference and status are still kept.
    const qint64 id = kjson::str(target, "id").toLongLong(&whole);
    out.id = whole ? id : 0;
    return out;
}

DadiTicketSummary summaryOf(const kjson::Object &summary)
{
    static constexpr auto kSummaryFields =
        std::tuple{kfield::text(&DadiTicketSummary::noMaterials, "no_materials"),
                   kfield::text(&DadiTicketSummary::eta, "eta"),
                   kfield::text(&DadiTicketSummary::noEta, "no_eta"),
                   kfield::objects(&DadiTicketSummary::team, "team"),
                   kfield::text(&DadiTicketSummary::remaining, "remaining"),
                   kfield::text(&DadiTicketSummary::available, "available"),
                   kfield::text(&DadiTicketSummary::navLabel, "nav_label"),
                   kfield::text(&DadiTicketSummary::flowHint, "flow_hint"),
                   kfield::textList(&DadiTicketSummary::facts, "facts"),
                   kfield::integer(&DadiTicketSummary::releasedCount, "released_count")};
    // Produces the summary from its flat members first; the lists, schedule, navigation and health
    // below are then written into it.
    DadiTicketSummary out = kfield::read<DadiTicketSummary>(summary, kSummaryFields);
    // Label and count are joined without a separator, so "M" and 3 give "M3". Any space between
    // them has to be part of the label.
    for (const kjson::Object &material : kjson::objects(summary, "materials"))
        out.materials.append({kjson::str(material, "label") + kjson::str(material, "count"),
                              kjson::str(material, "tone")});
    for (const kjson::Object &photo : kjson::objects(summary, "photos"))
        out.photos.append({kjson::str(photo, "name"), kjson::str(photo, "url")});
    for (const kjson::Object &time : kjson::objects(summary, "times"))
        out.times.append({kjson::str(time, "label"), kjson::str(time, "value")});
    const kjson::Object &schedule = kjson::mapRef(summary, "schedule");
    out.schedule = {kjson::str(schedule, "label"), kjson::str(schedule, "tone")};
    // An empty `nav` map counts as no navigation. A map with other content sets `hasNav` even if
    // neither neighbour is present, so the flag does not promise a `prev` or a `next`.
    if (const kjson::Object *nav = kjson::obj(kjson::at(summary, "nav")); nav && !nav->empty()) {
        out.hasNav = true;
        if (const kjson::Object *prev = kjson::obj(kjson::at(*nav, "prev")))
            out.prev = navTarget(*prev);
        if (const kjson::Object *next = kjson::obj(kjson::at(*nav, "next")))
            out.next = navTarget(*next);
    }
    // Health is assigned only when the answer has a map for it; otherwise the member keeps its
    // default. The values go in by position: tone, label, line, then the alert texts.
    if (const kjson::Object *health = kjson::obj(kjson::at(summary, "health"))) {
        out.health = DadiTicketHealth{kjson::str(*health, "tone"), kjson::str(*health, "label"),
                                      kjson::str(*health, "line"),
                                      kjson::textList(kjson::at(*health, "alerts"))};
    }
    // The same key also fills the integer `releasedCount` through the table. Here its text form is
    // kept, and the check leaves `releasedText` at its default when the key is absent.
    if (const kjson::Value *released = kjson::at(summary, "released_count"))
        out.releasedText = kjson::str(released);
    return out;
}

// Copies the nested map so that the page owns it after the answer is gone. None means there was no
// map, which differs from a map with no entries.
std::optional<kjson::Object> mapOf(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Object *found = kjson::obj(kjson::at(object, key)))
        return *found;
    return std::nullopt;
}

DadiTicketPerson personOf(const kjson::Object &person)
{
    // The whole record is stored as the fourth member beside the three extracted texts, so its
    // other entries remain available to whoever draws the person.
    return {kjson::str(person, "name"), kjson::str(person, "source"), kjson::str(person, "at"),
            person};
}

// Serves both people lists of a step and keeps their order; a list without usable entries gives an
// empty result.
QList<DadiTicketPerson> peopleOf(const kjson::Object &step, std::string_view key)
{
    QList<DadiTicketPerson> people;
    for (const kjson::Object &person : kjson::objects(step, key))
        people.append(personOf(person));
    return people;
}

// A missing actor is reported as none instead of a person with empty texts, so callers can tell
// "not started by anyone" from an actor without a name.
std::optional<DadiTicketPerson> actorOf(const kjson::Object &step, std::string_view key)
{
    if (const kjson::Object *person = kjson::obj(kjson::at(step, key)))
        return personOf(*person);
    return std::nullopt;
}

} // namespace

DadiTicketStep DadiTicketStep::fromJson(const kjson::Object &step)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiTicketStep::key, "key"),
                   kfield::text(&DadiTicketStep::label, "label"),
                   kfield::text(&DadiTicketStep::status, "status"),
                   kfield::text(&DadiTicketStep::statusLabel, "status_label"),
                   kfield::text(&DadiTicketStep::tone, "tone"),
                   kfield::text(&DadiTicketStep::phase, "phase"),
                   kfield::isTrue(&DadiTicketStep::closing, "is_closing"),
                   kfield::isTrue(&DadiTicketStep::stationFocus, "is_station_focus"),
                   kfield::text(&DadiTicketStep::closingBadge, "closing_badge"),
                   kfield::text(&DadiTicketStep::closingWarning, "closing_warning"),
                   kfield::text(&DadiTicketStep::plannedLabel, "planned_label"),
                   kfield::text(&DadiTicketStep::gyoumuLabel, "gyoumu_label"),
                   kfield::text(&DadiTicketStep::workedLabel, "worked_label"),
                   kfield::text(&DadiTicketStep::description, "description")};
    // The nested `st` map has its own `label` and `tone` keys. A second table sends them to
    // `stLabel` and `stTone`, so they do not overwrite the step's own label and tone.
    static constexpr auto kStFields = std::tuple{kfield::text(&DadiTicketStep::stLabel, "label"),
                                                 kfield::text(&DadiTicketStep::stTone, "tone")};
    DadiTicketStep out = kfield::read<DadiTicketStep>(step, kFields);
    // `fill` writes into the existing step, whereas `read` returns a new one, so this has to
    // follow the read above.
    kfield::fill(kjson::mapRef(step, "st"), kStFields, out);
    out.assigned = peopleOf(step, "assigned");
    out.active = peopleOf(step, "active_people");
    out.startedBy = actorOf(step, "started_by");
    out.completedBy = actorOf(step, "completed_by");
    return out;
}

DadiTicketHistoryEntry DadiTicketHistoryEntry::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiTicketHistoryEntry::action, "action"),
                   kfield::text(&DadiTicketHistoryEntry::actionLabel, "action_label"),
                   kfield::text(&DadiTicketHistoryEntry::step, "step"),
                   kfield::text(&DadiTicketHistoryEntry::notes, "notes"),
                   kfield::text(&DadiTicketHistoryEntry::actor, "actor"),
                   kfield::text(&DadiTicketHistoryEntry::actorPhoto, "actor_photo"),
                   kfield::text(&DadiTicketHistoryEntry::source, "source"),
                   kfield::text(&DadiTicketHistoryEntry::atLabel, "at_label")};
    // The entry consists of flat texts alone, so the table read is the complete result and nothing
    // is added after it.
    return kfield::read<DadiTicketHistoryEntry>(entry, kFields);
}

DadiTicketTimeLine DadiTicketTimeLine::fromJson(const kjson::Object &line)
{
    const kjson::Object &person = kjson::mapRef(line, "person");
    // Name and photo come from the nested `person` map and the rest from the line itself. The
    // order must match the members of `DadiTicketTimeLine`, since the adjacent texts could be
    // exchanged without a compile error.
    return {kjson::str(line, "day"),       kjson::str(person, "name"),
            kjson::str(person, "photo"),   kjson::str(line, "production"),
            kjson::str(line, "justified"), kjson::isTrue(line, "active")};
}

DadiTicketMaterial DadiTicketMaterial::fromJson(const kjson::Object &material)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiTicketMaterial::name, "name"),
                   kfield::text(&DadiTicketMaterial::photo, "photo"),
                   kfield::text(&DadiTicketMaterial::sku, "sku"),
                   kfield::text(&DadiTicketMaterial::spec, "spec"),
                   kfield::text(&DadiTicketMaterial::qtyLabel, "qty_label"),
                   kfield::text(&DadiTicketMaterial::ordered, "ordered"),
                   kfield::text(&DadiTicketMaterial::eta, "eta"),
                   kfield::isTrue(&DadiTicketMaterial::etaLate, "eta_late"),
                   kfield::text(&DadiTicketMaterial::arrived, "arrived"),
                   kfield::text(&DadiTicketMaterial::stockDetail, "stock_detail"),
                   kfield::text(&DadiTicketMaterial::usageEmpty, "usage_empty"),
                   kfield::text(&DadiTicketMaterial::factoryNote, "factory_note"),
                   kfield::text(&DadiTicketMaterial::notes, "notes"),
                   kfield::strings(&DadiTicketMaterial::filters, "filters")};
    // The nested `state` map is flattened into two members of the material, using a second table
    // because its keys are relative to that map.
    static constexpr auto kStateFields =
        std::tuple{kfield::text(&DadiTicketMaterial::stateLabel, "label"),
                   kfield::text(&DadiTicketMaterial::stateTone, "tone")};
    DadiTicketMaterial out = kfield::read<DadiTicketMaterial>(material, kFields);
    kfield::fill(kjson::mapRef(material, "state"), kStateFields, out);
    // Each use is stored by position as who, in which process and when, in the order the answer
    // lists them.
    for (const kjson::Object &use : kjson::objects(material, "usage"))
        out.usage.append(
            {kjson::str(use, "by"), kjson::str(use, "process"), kjson::str(use, "at")});
    for (const kjson::Object &fact : kjson::objects(material, "facts"))
        out.facts.append({kjson::str(fact, "label"), kjson::str(fact, "value")});
    return out;
}

// Gives a positive ticket id or 0, and 0 covers every way the lookup can fail. The id must be a
// JSON integer here: unlike in `navTarget`, the string "57" is not converted and gives 0.
qint64 dadiTicketLookupId(const kjson::Object &reply)
{
    if (!kjson::isTrue(kjson::at(reply, "ok")))
        return 0;
    const kjson::Value *id = kjson::at(reply, "ticket_id");
    if (!id)
        return 0;
    // A signed integer of 0 or below is turned into 0, so callers need a single test for "not
    // found".
    if (id->is_int64())
        return id->as_int64() > 0 ? id->as_int64() : 0;
    // An unsigned value is compared with the largest `qint64` before the cast, because a larger
    // one would not fit and could come out negative.
    if (id->is_uint64() && id->as_uint64() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(id->as_uint64());
    return 0;
}

namespace {

/// A file's attachment id: its text form read as a decimal integer of 1 or more; anything else
/// ("", "3.0", " 9", "-2", a value that does not fit) is 0 and is not viewable.
qint64 attachmentId(const kjson::Value *id)
{
    const QString text = kjson::str(id);
    if (text.isEmpty())
        return 0;
    // `toLongLong` by itself would accept a sign or surrounding spaces, as in "+5" or " 9".
    // Checking the characters first limits the input to the digits 0 to 9.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    // Digits alone are not enough: a 20-digit text overflows and clears `ok`, and "0" fails the
    // lower bound. Both give 0, while "007" gives 7.
    return ok && number >= 1 ? number : 0;
}

} // namespace

DadiTicketFile DadiTicketFile::fromJson(const kjson::Object &file)
{
    // `id` is read twice, once as the raw text and once through `attachmentId`. A file whose id is
    // not a usable number thus has `id` 0 but still keeps its `idText`.
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiTicketFile::idText, "id"),
                   kfield::rule(&DadiTicketFile::id, "id", attachmentId),
                   kfield::text(&DadiTicketFile::name, "name"),
                   kfield::text(&DadiTicketFile::label, "label"),
                   kfield::text(&DadiTicketFile::preview, "preview"),
                   kfield::text(&DadiTicketFile::typeLabel, "type_label"),
                   kfield::text(&DadiTicketFile::ext, "ext"),
                   kfield::text(&DadiTicketFile::sizeLabel, "size_label"),
                   kfield::text(&DadiTicketFile::createdLabel, "created_label"),
                   kfield::text(&DadiTicketFile::description, "description"),
                   kfield::text(&DadiTicketFile::group, "group"),
                   kfield::text(&DadiTicketFile::downloadUrl, "download_url"),
                   kfield::text(&DadiTicketFile::url, "url"),
                   kfield::rule(&DadiTicketFile::size, "size", &kjson::wholeText)};
    return kfield::read<DadiTicketFile>(file, kFields);
}

DadiTicketCut DadiTicketCut::fromJson(const kjson::Object &cut)
{
    // `labels` feeds two members: `labelsText` keeps the text form, and `labels` takes the result
    // of `kjson::wholeText`, the rule also used for `print_id`.
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiTicketCut::status, "status"),
                   kfield::text(&DadiTicketCut::label, "label"),
                   kfield::text(&DadiTicketCut::labelsText, "labels"),
                   kfield::text(&DadiTicketCut::printedText, "printed_text"),
                   kfield::rule(&DadiTicketCut::printId, "print_id", &kjson::wholeText),
                   kfield::rule(&DadiTicketCut::labels, "labels", &kjson::wholeText)};
    return kfield::read<DadiTicketCut>(cut, kFields);
}

QString dadiTicketQuantity(const kjson::Object &ticket)
{
    bool whole = false;
    const qint64 pieces = kjson::str(ticket, "piece_qty").toLongLong(&whole);
    // A whole piece count of at least 1 wins and is printed afresh, so "025" becomes "25". With
    // "0", "2.5" or no count, the `qty` text is returned unchanged.
    if (whole && pieces >= 1)
        return QString::number(pieces);
    return kjson::str(ticket, "qty");
}

QList<DadiTicketStep> DadiTicketPage::orderedSteps() const
{
    // Two lists keep the relative order inside each group. With steps A, B, C, D where B and D
    // have the station focus, the result is B, D, A, C; `steps` itself is not changed.
    QList<DadiTicketStep> station;
    QList<DadiTicketStep> others;
    for (const DadiTicketStep &step : steps)
        (step.stationFocus ? station : others).append(step);
    return station + others;
}

QStringList DadiTicketPage::tabKeys() const
{
    // The order of the keys is part of the result. The business tab comes second when either the
    // business time or the case was read, giving seven keys instead of six.
    QStringList keys{QStringLiteral("released")};
    if (gyoumu || gyoumuCase)
        keys << QStringLiteral("gyoumu");
    keys << QStringLiteral("pieces") << QStringLiteral("files") << QStringLiteral("materials")
         << QStringLiteral("history") << QStringLiteral("time");
    return keys;
}

std::optional<DadiTicketCut> DadiTicketPage::cutFor(const DadiTicketStep &step) const
{
    // The step's key is looked up among the keys of the answer's `cut_labels.steps` map. A step
    // without an entry gives none, not a cut with empty members.
    const auto found = cuts.constFind(step.key);
    if (found == cuts.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<kjson::Object> DadiTicketPage::drawingFor(const DadiTicketStep &step) const
{
    // Entries exist only for steps whose record had a hero map, so none here means there is no
    // drawing to show. The returned record is a copy and carries the `thumb` set in `fromJson`.
    const auto found = drawings.constFind(step.key);
    if (found == drawings.constEnd())
        return std::nullopt;
    return *found;
}

DadiTicketPage DadiTicketPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kPageFields =
        std::tuple{kfield::texts(&DadiTicketPage::labels, "labels"),
                   kfield::records(&DadiTicketPage::steps, "steps"),
                   kfield::records(&DadiTicketPage::files, "files"),
                   kfield::records(&DadiTicketPage::materials, "materials"),
                   kfield::records(&DadiTicketPage::history, "history"),
                   kfield::records(&DadiTicketPage::timeReport, "time_report")};
    static constexpr auto kTicketFields =
        std::tuple{kfield::text(&DadiTicketHeader::ref, "ref"),
                   kfield::text(&DadiTicketHeader::refLabel, "ref_label"),
                   kfield::text(&DadiTicketHeader::title, "title"),
                   kfield::text(&DadiTicketHeader::client, "client"),
                   kfield::map(&DadiTicketHeader::deadlineEditor, "deadline_editor")};
    // The reason lists sit in the nested `reasons` map but belong to the page itself, so this
    // table targets `DadiTicketPage` and is applied with `fill` further down.
    static constexpr auto kReasonFields =
        std::tuple{kfield::textList(&DadiTicketPage::pauseReasons, "pause"),
                   kfield::textList(&DadiTicketPage::problemReasons, "problem")};
    // Everything below writes into this page, so the table read has to come first. The record
    // lists are already converted at this point.
    DadiTicketPage page = kfield::read<DadiTicketPage>(answer, kPageFields);
    const kjson::Object &ticket = kjson::mapRef(answer, "ticket");
    kfield::fill(ticket, kTicketFields, page.ticket);
    // The header table does not list the quantity because it depends on two keys, `piece_qty` and
    // `qty`.
    page.ticket.quantity = dadiTicketQuantity(ticket);
    page.summary = summaryOf(kjson::mapRef(answer, "summary"));
    for (const kjson::Object &filter : kjson::objects(answer, "material_filters"))
        page.materialFilters.append(
            {kjson::str(filter, "key"), kjson::str(filter, "label"), kjson::str(filter, "count")});
    if (const kjson::Object *gyoumu = kjson::obj(kjson::at(answer, "gyoumu")))
        page.gyoumu = DadiGyoumuTime::fromJson(*gyoumu);
    if (const kjson::Object *gyoumuCase = kjson::obj(kjson::at(answer, "gyoumu_case")))
        page.gyoumuCase = DadiGyoumuCase::fromJson(*gyoumuCase);
    // The tab title needs both records to be read already. The business time's own `tab` has
    // priority, and the case's "tab" label is used only if that is empty or there is no business
    // time; with neither, the title stays empty.
    if (page.gyoumu)
        page.caseTab = page.gyoumu->tab;
    if (page.caseTab.isEmpty() && page.gyoumuCase)
        page.caseTab = page.gyoumuCase->label(QStringLiteral("tab"));

    const kjson::Object &drawing = kjson::mapRef(answer, "drawing_hero");
    for (const auto &entry : kjson::mapRef(drawing, "steps")) {
        const kjson::Object *record = kjson::obj(&entry.value());
        const kjson::Value *hero = record ? kjson::at(*record, "hero") : nullptr;
        // Skips a step whose entry is not a map or has no hero map, which keeps `drawings` limited
        // to steps that have something to draw.
        if (!kjson::obj(hero))
            continue;
        // The answer is const, so the record is copied before it is changed. Its `thumb` is then
        // set to the hero, replacing an existing one, and readers of `thumb` get the hero drawing.
        kjson::Object copy = *record;
        copy["thumb"] = *hero;
        page.drawings.insert(kjson::qstr(entry.key()), std::move(copy));
    }
    page.drawingTexts = mapOf(drawing, "texts");
    // The map's keys are the step keys that `cutFor` searches by. An entry that is not a map is
    // left out, so its step has no cut.
    for (const auto &entry : kjson::mapRef(kjson::mapRef(answer, "cut_labels"), "steps")) {
        if (const kjson::Object *record = kjson::obj(&entry.value()))
            page.cuts.insert(kjson::qstr(entry.key()), DadiTicketCut::fromJson(*record));
    }

    const kjson::Object &reasons = kjson::mapRef(answer, "reasons");
    kfield::fill(reasons, kReasonFields, page);
    for (const kjson::Object &duration : kjson::objects(reasons, "durations"))
        page.durations.append({kjson::str(duration, "label"), kjson::str(duration, "minutes")});
    // This is the page-wide warning from the answer's `texts`; a step reads its own
    // `closing_warning` into a separate member.
    page.closingWarning = kjson::str(kjson::mapRef(answer, "texts"), "closing_warning");
    return page;
}
