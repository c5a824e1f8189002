/*
 * Reads parsed JSON answers into the office world's value types: access, manifest, games and map
 * document. The functions keep nothing between calls and copy what they need out of the input. Two
 * of them treat a document's revision differently: oDocRev converts it to text for storing, while
 * oDocIsRev also checks its JSON type.
 */
#include "kits/tv_presentation/model/office_world/office_docs.h"

#include "kits/tv_presentation/model/office_world/office_sim.h"

namespace office_world {

OAccessAnswer OAccessAnswer::fromJson(const kjson::Object &answer)
{
    OAccessAnswer out;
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
    // A manifest object without revisions still counts as present; only a member that is no object
    // gives nullopt.
    if (!manifest)
        return std::nullopt;
    return OV3Manifest{kjson::str(kjson::at(*manifest, "map_rev")),
                       kjson::str(kjson::at(*manifest, "art_rev"))};
}

QList<OV3Game> ov3Games(const kjson::Object &answer)
{
    QList<OV3Game> out;
    // The list is nested one level down, at games.games of the answer.
    const kjson::Object games = kjson::object(kjson::at(answer, "games"));
    for (const kjson::Object &game : kjson::objects(games, "games"))
        out.append({kjson::str(kjson::at(game, "key")), kjson::isTrue(kjson::at(game, "fireworks")),
                    game});
    return out;
}

OMapDoc OMapDoc::fromJson(const kjson::Object &doc)
{
    OMapDoc out;
    out.rev = oDocRev(doc);
    if (const kjson::Array *floors = kjson::arr(kjson::at(doc, "floors")))
        out.floors = *floors;
    if (const kjson::Array *products = kjson::arr(kjson::at(doc, "products")))
        out.products = *products;
    // Floors stay raw above, while their rooms are also flattened here into one list, in floor
    // order.
    for (const kjson::Object &floor : kjson::objects(doc, "floors")) {
        for (const kjson::Object &room : kjson::objects(floor, "rooms"))
            out.rooms.append(
                {kjson::str(kjson::at(room, "key")), kjson::str(kjson::at(room, "name"))});
    }
    return out;
}

QString oDocRev(const kjson::Object &doc)
{
    return kjson::str(kjson::at(doc, "rev"));
}

bool oDocIsRev(const kjson::Object &doc, const QString &rev)
{
    const kjson::Value *docRev = kjson::at(doc, "rev");
    // The type test matters because a numeric 7 would otherwise read as "7" and match that
    // revision.
    return docRev && docRev->is_string() && kjson::str(docRev) == rev;
}

QString oFirstText(const std::optional<kjson::Object> &block,
                   std::initializer_list<const char *> keys)
{
    if (!block)
        return {};
    for (const char *key : keys) {
        const QString text = kjson::str(kjson::at(*block, key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString oDepartmentName(const kjson::Object &live, qint64 id, const QString &lang)
{
    // The documents use "ja" where the boards say "jp", so "jp" looks up "name_ja" and "en" looks
    // up "name_en".
    const QString code = lang == u"jp" ? QStringLiteral("ja") : lang;
    const std::string own = ("name_" + code).toStdString();
    for (const kjson::Object &dept : kjson::objects(live, "departments")) {
        if (oWholeNumber(kjson::at(dept, "id")) != id)
            continue;
        QString name = kjson::str(kjson::at(dept, own));
        if (name.isEmpty())
            name = kjson::str(kjson::at(dept, "name_pt"));
        // A matching department without any name does not end the search; a later entry with the
        // same id can still supply one.
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace office_world
