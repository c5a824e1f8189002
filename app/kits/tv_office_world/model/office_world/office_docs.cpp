/*
 * Reads parsed JSON answers into plain structs, lists and texts that the rest of the office can
 * use without looking at JSON again. Each reader looks members up by name and lets a missing or
 * wrong-kind member fall back to a default, so a partial answer still gives a usable result.
 * Free-form blocks are copied whole beside the few members picked out of them. The live answer is
 * the largest reader and takes most of its figures through one shared path walk; the remaining
 * helpers pick single names or compare revisions straight from a block.
 */
#include "kits/tv_office_world/model/office_world/office_docs.h"
#include "core/json_fields.h"

#include "core/json_shape.h"
#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QSet>

namespace office_world {

OAccessAnswer OAccessAnswer::fromJson(const kjson::Object &answer)
{
    OAccessAnswer out;
    // An entry whose value is neither text nor number keeps its key here with an empty text.
    if (const kjson::Object *copy = kjson::obj(kjson::at(answer, "copy"))) {
        for (const auto &entry : *copy)
            out.copy.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    out.allowed = kjson::isTrue(kjson::at(answer, "allowed"));
    return out;
}

std::optional<OV3Manifest> OV3Manifest::of(const kjson::Object &answer)
{
    const kjson::Object *manifest = kjson::obj(kjson::at(answer, "manifest"));
    if (!manifest)
        return std::nullopt;
    // A manifest map without revisions still gives a value, with both texts empty, so a caller can
    // tell it from an answer without a manifest.
    return OV3Manifest{kjson::str(kjson::at(*manifest, "map_rev")),
                       kjson::str(kjson::at(*manifest, "art_rev"))};
}

QList<OV3Game> ov3Games(const kjson::Object &answer)
{
    QList<OV3Game> out;
    // The list sits one level down: the outer "games" must be a map, and its own "games" member
    // holds the entries.
    const kjson::Object games = kjson::object(kjson::at(answer, "games"));
    for (const kjson::Object &game : kjson::objects(games, "games"))
        out.append({kjson::str(kjson::at(game, "key")), kjson::isTrue(kjson::at(game, "fireworks")),
                    game});
    return out;
}

OMapDoc OMapDoc::fromJson(const kjson::Object &doc)
{
    OMapDoc out;
    out.rev = kjson::str(doc, "rev");
    // The optional stays unset when the member is no list, while an empty list sets it to an empty
    // array.
    if (const kjson::Array *floors = kjson::arr(kjson::at(doc, "floors")))
        out.floors = *floors;
    if (const kjson::Array *products = kjson::arr(kjson::at(doc, "products")))
        out.products = *products;
    // Rooms of all floors go into one flat list, duplicates included: floors holding a, b and then
    // c give a, b, c.
    for (const kjson::Object &floor : kjson::objects(doc, "floors")) {
        for (const kjson::Object &room : kjson::objects(floor, "rooms"))
            out.rooms.append(
                {kjson::str(kjson::at(room, "key")), kjson::str(kjson::at(room, "name"))});
    }
    return out;
}

double oNumberAt(const kjson::Object &root, std::initializer_list<std::string_view> path)
{
    const kjson::Object *at = &root;
    const kjson::Value *value = nullptr;
    std::size_t i = 0;
    for (const std::string_view key : path) {
        value = kjson::at(*at, key);
        // The last key may name any kind of value, so the walk stops before asking for a map. With
        // {"metrics", "load_percent"}, i is 1 after the first key and the walk enters "metrics";
        // at the second key i is 2 and the value found there is read.
        if (++i == path.size())
            break;
        at = kjson::obj(value);
        if (!at)
            return 0;
    }
    return kjson::number(value).value_or(0);
}

OLiveBoard OLiveBoard::fromJson(const kjson::Object &live)
{
    OLiveBoard out;
    out.loadPercent = oNumberAt(live, {"metrics", "load_percent"});
    out.memoryPercent = oNumberAt(live, {"metrics", "memory_percent"});
    out.diskPercent = oNumberAt(live, {"metrics", "disk_percent"});
    out.cronRecent = oNumberAt(live, {"metrics", "cron_recent"});
    out.cronRunning = oNumberAt(live, {"metrics", "cron_running"});
    // Two counts come from the same list under different rules. Here any uid that isn't null
    // counts, even an empty text; the second pass drops those that read as empty. Uids "a", "a"
    // and "" give 2 working but 1 busy.
    QSet<QString> working;
    for (const kjson::Object &job : kjson::objects(live, "working")) {
        // An entry that names no agent is nobody at work.
        const kjson::Value *uid = kjson::at(job, "agent_uid");
        if (uid && !uid->is_null())
            working.insert(kjson::textOrJson(uid));
    }
    out.agentsWorking = int(working.size());
    QSet<QString> busy;
    for (const kjson::Object &job : kjson::objects(live, "working")) {
        const QString key = kjson::str(kjson::at(job, "agent_uid"));
        if (!key.isEmpty())
            busy.insert(key);
    }
    out.agentsBusy = int(busy.size());
    // Counts every element of the list, whatever its kind.
    if (const kjson::Array *agents = kjson::arr(kjson::at(live, "agents")))
        out.agents = int(agents->size());
    out.resolverTotal = oNumberAt(live, {"processing", "resolver", "total"});
    const kjson::Object &resolver = kjson::mapRef(kjson::mapRef(live, "processing"), "resolver");
    // The same total is read again as text, because the number above accepts JSON numbers only: a
    // total written as the text "12" gives resolverTotal 0 but queueText "12".
    out.queueText = kjson::str(kjson::at(resolver, "total"));
    if (out.queueText.isEmpty())
        out.queueText = QStringLiteral("0");
    // A current map without a label sets an empty text, which differs from the unset value left
    // when there is no map.
    if (const kjson::Object *current =
            kjson::obj(kjson::at(kjson::mapRef(live, "ai_usage"), "current")))
        out.engineLabel = kjson::str(kjson::at(*current, "label"));
    if (const kjson::Object *usage = kjson::obj(kjson::at(live, "ai_usage"))) {
        for (const kjson::Object &engine : kjson::objects(*usage, "engines"))
            out.engines.append({kjson::number(kjson::at(engine, "calls_24h")).value_or(0),
                                kjson::isTrue(kjson::at(engine, "active")),
                                kjson::str(kjson::at(engine, "group")) == u"velia"});
    }
    out.veliaCalls1h = oNumberAt(live, {"ai_usage", "groups", "velia", "calls_1h"});
    if (const kjson::Object *ops = kjson::obj(kjson::at(live, "room_operations"))) {
        if (const kjson::Object *rooms = kjson::obj(kjson::at(*ops, "rooms"))) {
            for (const auto &entry : *rooms) {
                const kjson::Object *room = kjson::obj(&entry.value());
                if (!room)
                    continue;
                // A room with an empty map still gets an entry, with four zeros.
                out.rooms.insert(kjson::qstr(entry.key()), {oNumberAt(*room, {"reports", "open"}),
                                                            oNumberAt(*room, {"reports", "done"}),
                                                            oNumberAt(*room, {"tasks", "open"}),
                                                            oNumberAt(*room, {"tasks", "done"})});
            }
        }
    }
    return out;
}

OCtlAnswer OCtlAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&OCtlAnswer::ok, "ok"),     kfield::text(&OCtlAnswer::error, "error"),
        kfield::text(&OCtlAnswer::min, "min"),     kfield::text(&OCtlAnswer::max, "max"),
        kfield::text(&OCtlAnswer::state, "state"), kfield::strings(&OCtlAnswer::lines, "lines"),
        kfield::isTrue(&OCtlAnswer::dry, "dry"),   kfield::text(&OCtlAnswer::code, "code")};
    OCtlAnswer out = kfield::read<OCtlAnswer>(answer, kFields);
    // The id is kept as a JSON value rather than read as text, so a number goes back as a number.
    if (const kjson::Value *id = kjson::at(answer, "id"))
        out.id = *id;
    return out;
}

bool oDocIsRev(const kjson::Object &doc, const QString &rev)
{
    const kjson::Value *docRev = kjson::at(doc, "rev");
    // The kind is checked first because kjson::str turns a number into its digits: a rev of 7
    // would otherwise match the text "7".
    return docRev && docRev->is_string() && kjson::str(docRev) == rev;
}

QString oFirstText(const std::optional<kjson::Object> &block,
                   std::initializer_list<const char *> keys)
{
    if (!block)
        return {};
    // The order of the keys is their priority; a key with an empty text is passed over like a
    // missing one.
    for (const char *key : keys) {
        const QString text = kjson::str(kjson::at(*block, key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString oDepartmentName(const kjson::Object &live, qint64 id, const QString &lang)
{
    // Only "jp" is renamed; other codes go into the member name as they are, so "de" looks for
    // "name_de".
    const QString code = lang == u"jp" ? QStringLiteral("ja") : lang;
    const std::string own = ("name_" + code).toStdString();
    for (const kjson::Object &dept : kjson::objects(live, "departments")) {
        if (oWholeNumber(kjson::number(dept, "id")) != id)
            continue;
        QString name = kjson::str(kjson::at(dept, own));
        if (name.isEmpty())
            name = kjson::str(kjson::at(dept, "name_pt"));
        // A matching department without either name doesn't end the search: a later entry with the
        // same id may still supply one.
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace office_world
