/*
 * Turns one decoded JSON answer into a `TvOverlayFeed`, block by block and in a fixed order.
 * `TvOverlayFeed::fromJson` drives it: settings and the stream come first, then the three event
 * blocks, each built by its own function in `overlay_feed`. Those functions chain small readers
 * that return false on a wrongly typed member, and the result lands in the block's `complete`,
 * which decides whether reading goes on. The texts and records are filled from tables that pair a
 * struct member with its JSON key. No state is kept between calls.
 */
#include "kits/tv_overlays/model/overlay_feed.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>

namespace overlay_feed {

// Bounds of the polling interval in milliseconds: an answer can neither make the screen ask more
// often than every 5 s nor leave it waiting longer than a minute.
constexpr qint64 kPollMinMs = 5000;
constexpr qint64 kPollMaxMs = 60'000;

/// A member that is there and not null: what a block reads; null counts as missing.
const kjson::Value *present(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    // Missing and null both come back as a null pointer, so the readers below need one test for
    // "nothing to read" and can treat any other value of the wrong type as an error.
    return value && !value->is_null() ? value : nullptr;
}

/// Reads the block's `copy`: false when it is there and no map.
template <class Copy>
bool readCopy(const kjson::Object &block, std::optional<Copy> &copy)
{
    const kjson::Value *value = present(block, "copy");
    if (!value)
        return true;
    const kjson::Object *map = kjson::obj(value);
    if (!map)
        return false;
    // Set only once the type is known to be right, so after a false return `copy` is still empty.
    // An empty map does set it, with the copy's own `present` false.
    copy = Copy::fromJson(*map);
    return true;
}

/// Reads the block's `cursor`: false when it is there and no JSON number.
bool readCursor(const kjson::Object &block, std::optional<qint64> &cursor)
{
    const kjson::Value *value = present(block, "cursor");
    if (!value)
        return true;
    // Only a real JSON number passes here: a cursor sent as the text "12" returns false and ends
    // the block.
    const std::optional<double> number = kjson::number(value);
    if (!number)
        return false;
    // Clamping comes before the cast because converting a double outside the range of qint64 is
    // undefined. The bound 9e15 lies just under 2^53, so whole numbers within it are held exactly;
    // a fraction is cut, 12.9 giving 12.
    cursor = qint64(std::clamp(*number, -9e15, 9e15));
    return true;
}

/// Reads the map entries of the block's list `key`: false when it is there and no list.
template <class Record>
bool readList(const kjson::Object &block, std::string_view key,
              std::optional<QList<Record>> &records)
{
    const kjson::Value *value = present(block, key);
    if (!value)
        return true;
    const kjson::Array *list = kjson::arr(value);
    if (!list)
        return false;
    // Filled apart and moved in at the end. A list of a map, the number 5 and another map gives
    // two records in their original order; an empty list gives an empty `records` list, which
    // differs from the unset one of a missing member.
    QList<Record> out;
    for (const kjson::Value &entry : *list)
        if (const kjson::Object *map = kjson::obj(&entry))
            out.append(Record::fromJson(*map));
    records = std::move(out);
    return true;
}

// Reads `events` through a temporary optional, since the block holds a plain list there: a missing
// member and an empty list both leave it empty. The record type follows from the block's own
// `events`.
template <class Block>
bool readEvents(const kjson::Object &block, Block &out)
{
    std::optional<decltype(out.events)> events;
    if (!readList(block, "events", events))
        return false;
    if (events)
        out.events = std::move(*events);
    return true;
}

TvOverlayPunchBlock punchBlock(const kjson::Object &block)
{
    TvOverlayPunchBlock out;
    // The order of the operands is the reading order, and `&&` stops at the first false. With a
    // good `copy` and a text as `cursor`, the copy is kept, `events` is never read and `complete`
    // becomes false.
    out.complete =
        readCopy(block, out.copy) && readCursor(block, out.cursor) && readEvents(block, out);
    return out;
}

TvOverlayMaterialBlock materialBlock(const kjson::Object &block)
{
    TvOverlayMaterialBlock out;
    // `recent` is read before `events`, so a wrongly typed `events` still leaves the recent
    // movements in the block, while a wrong `recent` leaves both lists unread.
    out.complete = readCopy(block, out.copy) && readCursor(block, out.cursor) &&
                   readList(block, "recent", out.recent) && readEvents(block, out);
    return out;
}

TvOverlayProcessBlock processBlock(const kjson::Object &block)
{
    TvOverlayProcessBlock out;
    // `catalog` goes ahead of `cursor` here, so the catalog survives a bad cursor; moving it would
    // change what a partly read block still holds.
    out.complete = readCopy(block, out.copy) && readList(block, "catalog", out.catalog) &&
                   readCursor(block, out.cursor) && readEvents(block, out);
    return out;
}

} // namespace overlay_feed

TvOverlayPunchCopy TvOverlayPunchCopy::fromJson(const kjson::Object &copy)
{
    // Each entry ties a member to its key. The names differ for `footer`, whose key "return" is a
    // reserved word in C++ and can't name a member.
    static constexpr auto kFields =
        std::tuple{kfield::text(&TvOverlayPunchCopy::welcome, "welcome"),
                   kfield::text(&TvOverlayPunchCopy::thanks, "thanks"),
                   kfield::text(&TvOverlayPunchCopy::overtime, "overtime"),
                   kfield::text(&TvOverlayPunchCopy::report, "report"),
                   kfield::text(&TvOverlayPunchCopy::footer, "return"),
                   kfield::text(&TvOverlayPunchCopy::demo, "demo")};
    TvOverlayPunchCopy out = kfield::read<TvOverlayPunchCopy>(copy, kFields);
    out.present = !copy.empty();
    // The two maps have keys chosen by the server, so they can't be listed in the field table and
    // are read separately, after `kfield::read` has made the struct they are stored in.
    out.phrases = kjson::textMap(kjson::at(copy, "phrases"));
    out.actions = kjson::textMap(kjson::at(copy, "actions"));
    return out;
}

TvOverlayMaterialCopy TvOverlayMaterialCopy::fromJson(const kjson::Object &copy)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TvOverlayMaterialCopy::arrived, "arrived"),
                   kfield::text(&TvOverlayMaterialCopy::purchased, "purchased"),
                   kfield::text(&TvOverlayMaterialCopy::preview, "preview"),
                   kfield::text(&TvOverlayMaterialCopy::requester, "requester"),
                   kfield::text(&TvOverlayMaterialCopy::recent, "recent"),
                   kfield::text(&TvOverlayMaterialCopy::os, "os"),
                   kfield::text(&TvOverlayMaterialCopy::po, "po"),
                   kfield::text(&TvOverlayMaterialCopy::supplier, "supplier"),
                   kfield::text(&TvOverlayMaterialCopy::unit, "unit")};
    TvOverlayMaterialCopy out = kfield::read<TvOverlayMaterialCopy>(copy, kFields);
    // Taken from the map itself and not from the texts: a map holding only unknown keys still
    // counts as present, with every text empty.
    out.present = !copy.empty();
    return out;
}

// Compares the action exactly, including case: "pause" gives the `pause` text, "Pause" gives "".
// The result is also empty when the server sent no text for a known action.
QString TvOverlayProcessCopy::actionName(const QString &action) const
{
    if (action == u"start")
        return start;
    if (action == u"pause")
        return pause;
    return action == u"complete" ? complete : QString();
}

TvOverlayProcessCopy TvOverlayProcessCopy::fromJson(const kjson::Object &copy)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TvOverlayProcessCopy::start, "start"),
                   kfield::text(&TvOverlayProcessCopy::pause, "pause"),
                   kfield::text(&TvOverlayProcessCopy::complete, "complete"),
                   kfield::text(&TvOverlayProcessCopy::preview, "preview")};
    TvOverlayProcessCopy out = kfield::read<TvOverlayProcessCopy>(copy, kFields);
    out.present = !copy.empty();
    return out;
}

TvOverlayPunch TvOverlayPunch::fromJson(const kjson::Object &event)
{
    // `receivedMs` has no entry because it isn't part of the JSON; a record leaves here without
    // it, and whoever takes the event has to set it.
    static constexpr auto kFields = std::tuple{kfield::text(&TvOverlayPunch::id, "id"),
                                               kfield::text(&TvOverlayPunch::name, "name"),
                                               kfield::text(&TvOverlayPunch::phrase, "phrase"),
                                               kfield::text(&TvOverlayPunch::action, "action"),
                                               kfield::text(&TvOverlayPunch::photo, "photo"),
                                               kfield::text(&TvOverlayPunch::time, "time"),
                                               kfield::text(&TvOverlayPunch::location, "location"),
                                               kfield::isTrue(&TvOverlayPunch::demo, "demo")};
    return kfield::read<TvOverlayPunch>(event, kFields);
}

TvOverlayMaterial TvOverlayMaterial::fromJson(const kjson::Object &event)
{
    // One table serves both `events` and `recent`; an entry with fewer keys simply leaves the
    // other texts empty.
    static constexpr auto kFields =
        std::tuple{kfield::text(&TvOverlayMaterial::id, "id"),
                   kfield::text(&TvOverlayMaterial::kind, "kind"),
                   kfield::text(&TvOverlayMaterial::title, "title"),
                   kfield::text(&TvOverlayMaterial::item, "item"),
                   kfield::text(&TvOverlayMaterial::qty, "qty"),
                   kfield::text(&TvOverlayMaterial::spec, "spec"),
                   kfield::text(&TvOverlayMaterial::more, "more"),
                   kfield::text(&TvOverlayMaterial::os, "os"),
                   kfield::text(&TvOverlayMaterial::osTitle, "os_title"),
                   kfield::text(&TvOverlayMaterial::po, "po"),
                   kfield::text(&TvOverlayMaterial::supplier, "supplier"),
                   kfield::text(&TvOverlayMaterial::requester, "requester"),
                   kfield::text(&TvOverlayMaterial::requesterPhoto, "requester_photo"),
                   kfield::text(&TvOverlayMaterial::receiverPhoto, "receiver_photo"),
                   kfield::text(&TvOverlayMaterial::buyerPhoto, "buyer_photo"),
                   kfield::text(&TvOverlayMaterial::time, "time"),
                   kfield::isTrue(&TvOverlayMaterial::demo, "demo")};
    return kfield::read<TvOverlayMaterial>(event, kFields);
}

TvOverlayProcess TvOverlayProcess::fromJson(const kjson::Object &event)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TvOverlayProcess::id, "id"),
                   kfield::text(&TvOverlayProcess::action, "action"),
                   kfield::text(&TvOverlayProcess::actionLabel, "action_label"),
                   kfield::text(&TvOverlayProcess::process, "process"),
                   kfield::text(&TvOverlayProcess::processSlug, "process_slug"),
                   kfield::text(&TvOverlayProcess::processLabel, "process_label"),
                   kfield::text(&TvOverlayProcess::processIcon, "process_icon"),
                   kfield::text(&TvOverlayProcess::processColor, "process_color"),
                   kfield::text(&TvOverlayProcess::os, "os"),
                   kfield::text(&TvOverlayProcess::osTitle, "os_title"),
                   kfield::text(&TvOverlayProcess::name, "name"),
                   kfield::text(&TvOverlayProcess::photo, "photo"),
                   kfield::text(&TvOverlayProcess::time, "time"),
                   kfield::isTrue(&TvOverlayProcess::demo, "demo")};
    return kfield::read<TvOverlayProcess>(event, kFields);
}

TvOverlayProcessKind TvOverlayProcessKind::fromJson(const kjson::Object &kind)
{
    // Filled by position, so the order must match the declaration of `TvOverlayProcessKind`. All
    // five members are texts, so a swapped pair would still compile and would, say, put the icon
    // in the label.
    return {kjson::str(kind, "key"), kjson::str(kind, "slug"), kjson::str(kind, "label"),
            kjson::str(kind, "icon"), kjson::str(kind, "color")};
}

std::optional<TvOverlayStream> tvOverlayStreamOf(const kjson::Object &answer)
{
    const kjson::Object *rt = kjson::obj(kjson::at(answer, "rt"));
    if (!rt)
        return std::nullopt;
    // Also by position: the token first, then the key "url", which is stored as `path`.
    TvOverlayStream stream{kjson::str(*rt, "token"), kjson::str(*rt, "url")};
    if (stream.token.isEmpty())
        return std::nullopt;
    return stream;
}

TvOverlayFeed TvOverlayFeed::fromJson(const kjson::Object &answer)
{
    using namespace overlay_feed;
    TvOverlayFeed feed;
    if (const kjson::Object *rules = kjson::obj(kjson::at(answer, "rules")))
        feed.rules = TvOverlayRules::fromJson(*rules);
    // The inner clamp keeps the cast to qint64 defined, the outer one applies the limits: 2500
    // becomes 5000, 12000.7 becomes 12000 and 90000 becomes 60000. Without a number `poll` stays
    // unset, so the caller can tell "not sent" from a value.
    if (const std::optional<double> poll = kjson::number(kjson::at(answer, "poll_ms")))
        feed.poll = std::chrono::milliseconds(
            std::clamp<qint64>(qint64(std::clamp(*poll, -1e12, 1e12)), kPollMinMs, kPollMaxMs));
    if (const kjson::Object *clock = kjson::obj(kjson::at(answer, "clock")))
        feed.clock = TvOverlayClockConfig::fromJson(*clock);
    // Read ahead of the event blocks, so an early return below can't lose the stream.
    feed.stream = tvOverlayStreamOf(answer);
    if (const kjson::Object *punch = kjson::obj(kjson::at(answer, "punch"))) {
        feed.punch = punchBlock(*punch);
        // The incomplete block stays in the feed with what it had read, and `material` and
        // `process` stay unset. A `punch` that is no map, such as 5, doesn't get here: it is
        // skipped and reading continues.
        if (!feed.punch->complete)
            return feed;
    }
    if (const kjson::Object *material = kjson::obj(kjson::at(answer, "material"))) {
        feed.material = materialBlock(*material);
        if (!feed.material->complete)
            return feed;
    }
    // The last block needs no check of `complete`, as nothing follows it; a reader of the feed
    // still finds the flag in the block.
    if (const kjson::Object *process = kjson::obj(kjson::at(answer, "process")))
        feed.process = processBlock(*process);
    return feed;
}
