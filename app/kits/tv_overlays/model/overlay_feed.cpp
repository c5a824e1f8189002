#include "kits/tv_overlays/model/overlay_feed.h"

#include "core/json_read.h"

#include <algorithm>

namespace overlay_feed {

constexpr qint64 kPollMinMs = 5000;
constexpr qint64 kPollMaxMs = 60'000;

/// A member that is there and not null: what a block reads; null counts as missing.
const kjson::Value *present(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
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
    copy = Copy::fromJson(*map);
    return true;
}

/// Reads the block's `cursor`: false when it is there and no JSON number.
bool readCursor(const kjson::Object &block, std::optional<qint64> &cursor)
{
    const kjson::Value *value = present(block, "cursor");
    if (!value)
        return true;
    const std::optional<double> number = kjson::number(value);
    if (!number)
        return false;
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
    QList<Record> out;
    for (const kjson::Value &entry : *list)
        if (const kjson::Object *map = kjson::obj(&entry))
            out.append(Record::fromJson(*map));
    records = std::move(out);
    return true;
}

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
    out.complete =
        readCopy(block, out.copy) && readCursor(block, out.cursor) && readEvents(block, out);
    return out;
}

TvOverlayMaterialBlock materialBlock(const kjson::Object &block)
{
    TvOverlayMaterialBlock out;
    out.complete = readCopy(block, out.copy) && readCursor(block, out.cursor) &&
                   readList(block, "recent", out.recent) && readEvents(block, out);
    return out;
}

TvOverlayProcessBlock processBlock(const kjson::Object &block)
{
    TvOverlayProcessBlock out;
    out.complete = readCopy(block, out.copy) && readList(block, "catalog", out.catalog) &&
                   readCursor(block, out.cursor) && readEvents(block, out);
    return out;
}

} // namespace overlay_feed

TvOverlayPunchCopy TvOverlayPunchCopy::fromJson(const kjson::Object &copy)
{
    TvOverlayPunchCopy out;
    out.present = !copy.empty();
    out.phrases = kjson::textMap(kjson::at(copy, "phrases"));
    out.actions = kjson::textMap(kjson::at(copy, "actions"));
    out.welcome = kjson::str(copy, "welcome");
    out.thanks = kjson::str(copy, "thanks");
    out.overtime = kjson::str(copy, "overtime");
    out.report = kjson::str(copy, "report");
    out.footer = kjson::str(copy, "return");
    out.demo = kjson::str(copy, "demo");
    return out;
}

TvOverlayMaterialCopy TvOverlayMaterialCopy::fromJson(const kjson::Object &copy)
{
    TvOverlayMaterialCopy out;
    out.present = !copy.empty();
    out.arrived = kjson::str(copy, "arrived");
    out.purchased = kjson::str(copy, "purchased");
    out.preview = kjson::str(copy, "preview");
    out.requester = kjson::str(copy, "requester");
    out.recent = kjson::str(copy, "recent");
    out.os = kjson::str(copy, "os");
    out.po = kjson::str(copy, "po");
    out.supplier = kjson::str(copy, "supplier");
    out.unit = kjson::str(copy, "unit");
    return out;
}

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
    TvOverlayProcessCopy out;
    out.present = !copy.empty();
    out.start = kjson::str(copy, "start");
    out.pause = kjson::str(copy, "pause");
    out.complete = kjson::str(copy, "complete");
    out.preview = kjson::str(copy, "preview");
    return out;
}

TvOverlayPunch TvOverlayPunch::fromJson(const kjson::Object &event)
{
    TvOverlayPunch out;
    out.id = kjson::str(event, "id");
    out.name = kjson::str(event, "name");
    out.phrase = kjson::str(event, "phrase");
    out.action = kjson::str(event, "action");
    out.photo = kjson::str(event, "photo");
    out.time = kjson::str(event, "time");
    out.location = kjson::str(event, "location");
    out.demo = kjson::isTrue(event, "demo");
    return out;
}

TvOverlayMaterial TvOverlayMaterial::fromJson(const kjson::Object &event)
{
    TvOverlayMaterial out;
    out.id = kjson::str(event, "id");
    out.kind = kjson::str(event, "kind");
    out.title = kjson::str(event, "title");
    out.item = kjson::str(event, "item");
    out.qty = kjson::str(event, "qty");
    out.spec = kjson::str(event, "spec");
    out.more = kjson::str(event, "more");
    out.os = kjson::str(event, "os");
    out.osTitle = kjson::str(event, "os_title");
    out.po = kjson::str(event, "po");
    out.supplier = kjson::str(event, "supplier");
    out.requester = kjson::str(event, "requester");
    out.requesterPhoto = kjson::str(event, "requester_photo");
    out.receiverPhoto = kjson::str(event, "receiver_photo");
    out.buyerPhoto = kjson::str(event, "buyer_photo");
    out.time = kjson::str(event, "time");
    out.demo = kjson::isTrue(event, "demo");
    return out;
}

TvOverlayProcess TvOverlayProcess::fromJson(const kjson::Object &event)
{
    TvOverlayProcess out;
    out.id = kjson::str(event, "id");
    out.action = kjson::str(event, "action");
    out.actionLabel = kjson::str(event, "action_label");
    out.process = kjson::str(event, "process");
    out.processSlug = kjson::str(event, "process_slug");
    out.processLabel = kjson::str(event, "process_label");
    out.processIcon = kjson::str(event, "process_icon");
    out.processColor = kjson::str(event, "process_color");
    out.os = kjson::str(event, "os");
    out.osTitle = kjson::str(event, "os_title");
    out.name = kjson::str(event, "name");
    out.photo = kjson::str(event, "photo");
    out.time = kjson::str(event, "time");
    out.demo = kjson::isTrue(event, "demo");
    return out;
}

TvOverlayProcessKind TvOverlayProcessKind::fromJson(const kjson::Object &kind)
{
    return {kjson::str(kind, "key"), kjson::str(kind, "slug"), kjson::str(kind, "label"),
            kjson::str(kind, "icon"), kjson::str(kind, "color")};
}

std::optional<TvOverlayStream> tvOverlayStreamOf(const kjson::Object &answer)
{
    const kjson::Object *rt = kjson::obj(kjson::at(answer, "rt"));
    if (!rt)
        return std::nullopt;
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
    if (const std::optional<double> poll = kjson::number(kjson::at(answer, "poll_ms")))
        feed.poll = std::chrono::milliseconds(
            std::clamp<qint64>(qint64(std::clamp(*poll, -1e12, 1e12)), kPollMinMs, kPollMaxMs));
    if (const kjson::Object *clock = kjson::obj(kjson::at(answer, "clock")))
        feed.clock = TvOverlayClockConfig::fromJson(*clock);
    feed.stream = tvOverlayStreamOf(answer);
    if (const kjson::Object *punch = kjson::obj(kjson::at(answer, "punch"))) {
        feed.punch = punchBlock(*punch);
        if (!feed.punch->complete)
            return feed;
    }
    if (const kjson::Object *material = kjson::obj(kjson::at(answer, "material"))) {
        feed.material = materialBlock(*material);
        if (!feed.material->complete)
            return feed;
    }
    if (const kjson::Object *process = kjson::obj(kjson::at(answer, "process")))
        feed.process = processBlock(*process);
    return feed;
}
