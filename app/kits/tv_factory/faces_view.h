/*
 * Copies the model's faces and deadlines field by field into the TV frame's records. The optional
 * and list overloads both go through the single-face one, so the mapping of a face is kept in one
 * place.
 */
#pragma once

#include "kits/tv_factory/model/faces.h"
#include "kits/tv_frame/model/cell_records.h"

#include <QList>

#include <optional>

// The factory pages' faces and deadlines as the TV frame's avatar and due cell take them.

[[nodiscard]] inline VaduPerson vaduPerson(const factory_faces::Face &face)
{
    return {face.name, face.photo, face.initial};
}

[[nodiscard]] inline std::optional<VaduPerson>
vaduPerson(const std::optional<factory_faces::Face> &face)
{
    // Both branches need one common type, hence the explicit optional around the converted face.
    return face ? std::optional<VaduPerson>(vaduPerson(*face)) : std::nullopt;
}

[[nodiscard]] inline QList<VaduPerson> vaduPeople(const QList<factory_faces::Face> &faces)
{
    QList<VaduPerson> out;
    out.reserve(faces.size());
    for (const factory_faces::Face &face : faces)
        out.append(vaduPerson(face));
    return out;
}

[[nodiscard]] inline VaduDue vaduDue(const factory_faces::Due &due)
{
    return {due.text, due.date, due.tone};
}
