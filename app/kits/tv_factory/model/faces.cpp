/*
 * Reads people and deadlines out of JSON maps into plain value structs. Two ways lead to a person:
 * a field table for a single map, and a hand-written loop for lists, where the photo has a second
 * key to fall back on. No state is kept between calls.
 */
#include "kits/tv_factory/model/faces.h"

#include "core/json_fields.h"

namespace factory_faces {

Face Face::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Face::name, "name"), kfield::anyText(&Face::photo, "photo"),
                   kfield::anyText(&Face::initial, "initial")};
    return kfield::read<Face>(person, kFields);
}

std::optional<Face> Face::given(const kjson::Value *person)
{
    const kjson::Object *map = kjson::obj(person);
    // A map without the known keys, such as {"id": 5}, still passes and gives a Face with three
    // empty texts.
    if (!map || map->empty())
        return std::nullopt;
    return fromJson(*map);
}

QList<Face> Face::facesOf(const kjson::Value *people)
{
    QList<Face> out;
    if (const kjson::Array *entries = kjson::arr(people)) {
        out.reserve(qsizetype(entries->size()));
        for (const kjson::Value &entry : *entries) {
            const kjson::Object *person = entry.if_object();
            if (!person)
                continue;
            Face face;
            face.name = kjson::textOrJson(*person, "name");
            face.photo = kjson::textOrJson(*person, "photo");
            // The fallback tests the text, not the key: an empty "photo" yields to "avatar", while
            // a "photo" of 0 reads as "0" and stays.
            if (face.photo.isEmpty())
                face.photo = kjson::textOrJson(*person, "avatar");
            out.append(face);
        }
    }
    return out;
}

QString Due::line() const
{
    return text + (date.isEmpty() ? QString() : QStringLiteral(" (") + date + u')');
}

Due Due::fromJson(const kjson::Object &deadline)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Due::text, "text"), kfield::anyText(&Due::date, "date"),
                   kfield::anyText(&Due::tone, "tone")};
    return kfield::read<Due>(deadline, kFields);
}

} // namespace factory_faces
