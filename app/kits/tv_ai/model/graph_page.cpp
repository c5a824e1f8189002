/*
 * Reads the boot answer, the star map and the feed pages of the graph into value types. The boot
 * and map readers throw KShapeError on malformed lists, while the feed reader leaves out what it
 * cannot use. Links name notes by their position in the list, so when GraphData drops notes over
 * the cap it must renumber the links to match. It therefore works in order: check every entry,
 * choose the notes, build them, then carry the links over.
 */
#include "kits/tv_ai/model/graph_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <algorithm>
#include <cmath>

namespace ai_graph_data {

namespace {

// What an identifier the server left out reads as, so that it is still a key of its own.
const QString kNull = QStringLiteral("null");

// Every entry of a list member as a map: none when absent or null; `KShapeError` when the
// member is no list or an entry is no map.
std::optional<QList<kjson::Object>> mapsOf(const kjson::Object &answer, const char *key)
{
    std::optional<QList<kjson::Object>> list = kjson::objectList(answer, key);
    const kjson::Array *raw = kjson::arr(kjson::at(answer, key));
    // objectList() leaves out entries that are no map, so a shorter result gives them away: [{},
    // 5] has two raw entries but one map, and the whole list is refused.
    if (!list || (raw && qsizetype(raw->size()) != list->size()))
        return std::nullopt;
    return list;
}

// A JSON number held within the integers (truncated toward zero).
std::optional<int> whole(const kjson::Value &value)
{
    const std::optional<double> n = kjson::number(&value);
    if (!n)
        return std::nullopt;
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // -3.7 becomes -3 and 5e12 becomes 2000000000.
    return int(std::trunc(std::clamp(*n, -2e9, 2e9)));
}

// The entries of a list member that must be a list (none or null: none).
const kjson::Array *listOf(const kjson::Object &answer, const char *key)
{
    // Static, so the pointer handed out for an absent list stays valid after the return. The
    // result is never null, and the caller dereferences it unchecked.
    static const kjson::Array kNone;
    if (!kjson::has(answer, key))
        return &kNone;
    const kjson::Array *list = kjson::arr(kjson::at(answer, key));
    if (!list)
        throw KShapeError(std::string("not a list: ") + key);
    return list;
}

} // namespace

GraphField GraphField::of(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    if (!kjson::has(value))
        return {};
    return {kjson::textOrJson(value)};
}

GraphVault GraphVault::fromJson(const kjson::Object &vault)
{
    GraphVault out;
    for (const auto &entry : vault) {
        if (!entry.value().is_null())
            out.texts.insert(kjson::qstr(entry.key()), kjson::textOrJson(&entry.value()));
    }
    // A vault without a key gets the text "null" here, although `texts` has no such entry.
    out.key = kjson::textOrJsonOr(vault, "key", kNull);
    return out;
}

GraphToday GraphToday::fromJson(const kjson::Value *today)
{
    GraphToday out;
    const kjson::Object *map = kjson::obj(today);
    if (!map)
        return out;
    out.total = kjson::number(*map, "total");
    for (const auto &entry : kjson::mapRef(*map, "by_vault")) {
        // An entry that is no number is left out rather than stored as 0.
        if (const std::optional<double> count = kjson::number(&entry.value()))
            out.byVault.insert(kjson::qstr(entry.key()), *count);
    }
    return out;
}

GraphEvent GraphEvent::fromJson(const kjson::Object &event)
{
    return {GraphField::of(event, "at"), GraphField::of(event, "note"),
            GraphField::of(event, "kind"), GraphField::of(event, "vault"),
            GraphField::of(event, "title")};
}

GraphBootPage GraphBootPage::fromJson(const kjson::Object &answer)
{
    const std::optional<QList<kjson::Object>> vaults = mapsOf(answer, "vaults");
    // One vault that is no map fails the whole boot answer, since mapsOf() refuses the list.
    if (!vaults)
        throw KShapeError("not a list of objects: vaults");
    GraphBootPage out;
    out.vaults.reserve(vaults->size());
    for (const kjson::Object &vault : *vaults)
        out.vaults.append(GraphVault::fromJson(vault));
    out.today = GraphToday::fromJson(kjson::at(answer, "today"));
    return out;
}

GraphData GraphData::fromJson(const kjson::Object &answer)
{
    GraphData out;
    const kjson::Array &nodes = *listOf(answer, "nodes");
    const kjson::Array &links = *listOf(answer, "links");
    // Every entry is checked first; only the notes kept are read into texts.
    struct Checked {
        int vault;
        int weight;
        int level;
        double time;
    };
    std::vector<Checked> checked;
    checked.reserve(nodes.size());
    for (const kjson::Value &entry : nodes) {
        const kjson::Array *item = kjson::arr(&entry);
        // A node is read by position: id, vault, title, weight, time, level.
        if (!item || item->size() != 6)
            throw KShapeError("a node is not a list of six");
        const std::optional<int> vault = whole((*item)[1]);
        const std::optional<int> weight = whole((*item)[3]);
        const std::optional<int> level = whole((*item)[5]);
        const kjson::Value &time = (*item)[4];
        // Only the time may be null, and then reads as 0; a null vault, weight or level throws
        // below.
        const std::optional<double> seconds =
            time.is_null() ? std::optional<double>(0) : kjson::number(&time);
        if (!vault || !weight || !level || !seconds)
            throw KShapeError("a node's number is no number");
        checked.push_back({*vault, *weight, *level, *seconds});
    }
    std::vector<std::pair<int, int>> sent;
    sent.reserve(links.size());
    for (const kjson::Value &entry : links) {
        const kjson::Array *item = kjson::arr(&entry);
        if (!item || item->size() != 2)
            throw KShapeError("a link is not a list of two");
        const std::optional<int> a = whole((*item)[0]);
        const std::optional<int> b = whole((*item)[1]);
        if (!a || !b)
            throw KShapeError("a link's end is no number");
        sent.emplace_back(*a, *b);
    }
    const qsizetype count = qsizetype(checked.size());
    // Counted before anything is cut, so comparing with the sizes of `notes` and `links` shows how
    // much was left out.
    out.sentNotes = count;
    out.sentLinks = qsizetype(sent.size());
    // Refuses a link from a note to itself and ends outside 0 to n - 1. It has to pass before an
    // end is used as an index.
    const auto inside = [](const std::pair<int, int> &link, qsizetype n) {
        return link.first != link.second && link.first >= 0 && link.second >= 0 && link.first < n &&
               link.second < n;
    };
    // Old index → new (-1: left out); all kept when within the cap.
    std::vector<int> kept;
    // Within the cap `kept` stays empty, which the code below reads as every note kept in its
    // place.
    if (count > kMaxNotes) {
        std::vector<int> degree(static_cast<std::size_t>(count), 0);
        for (const auto &link : sent) {
            if (inside(link, count)) {
                ++degree[std::size_t(link.first)];
                ++degree[std::size_t(link.second)];
            }
        }
        std::vector<int> order(static_cast<std::size_t>(count));
        for (int i = 0; i < int(count); ++i)
            order[std::size_t(i)] = i;
        // Notes of level 2 come first, then those with more links, then the earlier one. The index
        // settles every tie, so the same answer always keeps the same notes.
        const auto before = [&](int a, int b) {
            const bool rootA = checked[std::size_t(a)].level == 2;
            const bool rootB = checked[std::size_t(b)].level == 2;
            if (rootA != rootB)
                return rootA;
            if (degree[std::size_t(a)] != degree[std::size_t(b)])
                return degree[std::size_t(a)] > degree[std::size_t(b)];
            return a < b;
        };
        // Moves the kMaxNotes best to the front without sorting them, which is enough to choose.
        // The middle position exists because count is above the cap.
        std::nth_element(order.begin(), order.begin() + kMaxNotes, order.end(), before);
        kept.assign(std::size_t(count), -1);
        for (int i = 0; i < kMaxNotes; ++i)
            kept[std::size_t(order[std::size_t(i)])] = 0;
        int next = 0;
        // Numbers the chosen notes in their original order, not by rank. With a cap of 3 and notes
        // 4, 0 and 2 chosen out of five, the marks 0, -1, 0, -1, 0 become 0, -1, 1, -1, 2.
        for (int &slot : kept) {
            if (slot == 0)
                slot = next++;
        }
    }
    out.notes.reserve(kept.empty() ? std::size_t(count) : std::size_t(kMaxNotes));
    for (qsizetype i = 0; i < count; ++i) {
        if (!kept.empty() && kept[std::size_t(i)] < 0)
            continue;
        // Dereferenced without a test because the first pass threw for any node that is no list of
        // six.
        const kjson::Array &item = *kjson::arr(&nodes[std::size_t(i)]);
        const Checked &c = checked[std::size_t(i)];
        GraphNote note;
        note.id = kjson::textOrJsonOr(&item[0], kNull);
        note.title = kjson::textOrJson(&item[2]);
        note.vault = c.vault;
        note.weight = c.weight;
        note.level = c.level;
        note.time = c.time;
        out.notes.push_back(std::move(note));
    }
    // No note moved and the links fit, so they go over as sent, without the filter below.
    if (kept.empty() && sent.size() <= std::size_t(kMaxLinks)) {
        out.links = std::move(sent);
        return out;
    }
    const qsizetype n = qsizetype(out.notes.size());
    for (const auto &link : sent) {
        // Stops at the cap, so the links kept are the first usable ones in the order sent.
        if (int(out.links.size()) == kMaxLinks)
            break;
        if (!inside(link, count))
            continue;
        // Translates both ends to the new positions. With the numbering 0, -1, 1, -1, 2, the link
        // 0 to 4 becomes 0 to 2, and 1 to 4 gets a -1 and is dropped below.
        const std::pair<int, int> moved = kept.empty()
                                              ? link
                                              : std::pair<int, int>(kept[std::size_t(link.first)],
                                                                    kept[std::size_t(link.second)]);
        if (moved.first >= 0 && moved.second >= 0 && moved.first < n && moved.second < n)
            out.links.push_back(moved);
    }
    return out;
}

GraphFeedPage GraphFeedPage::fromJson(const kjson::Object &answer)
{
    GraphFeedPage out;
    if (kjson::has(answer, "now"))
        out.now = kjson::textOrJsonOr(answer, "now", kNull);
    // One event that is no map leaves `events` unset as a whole, but nothing is thrown and the
    // rest of the page is still read.
    if (const std::optional<QList<kjson::Object>> events = mapsOf(answer, "events")) {
        QList<GraphEvent> list;
        list.reserve(events->size());
        for (const kjson::Object &event : *events)
            list.append(GraphEvent::fromJson(event));
        out.events = std::move(list);
    }
    // Set only for a map, so a page without counts can be told from one whose counts are empty.
    if (kjson::obj(kjson::at(answer, "today")))
        out.today = GraphToday::fromJson(kjson::at(answer, "today"));
    return out;
}

} // namespace ai_graph_data
