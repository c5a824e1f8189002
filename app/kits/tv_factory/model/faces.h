#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// The persons and deadlines the factory and operations pages carry, as the TV frame's avatar
/// and due cell show them. Texts read any value as its text (`kjson::textOrJson`: numbers and
/// flags as written, a list or map as its compact JSON, "" for none). Value types; any thread.
namespace factory_faces {

/// A person's face: the name, the photo and the initial.
struct Face {
    QString name;
    QString photo;
    QString initial;

    /// Reads `name`, `photo` and `initial`.
    [[nodiscard]] static Face fromJson(const kjson::Object &person);
    /// The person of a map member that has members; none for a missing member, one of another
    /// kind or an empty map (the views leave their avatar out then).
    [[nodiscard]] static std::optional<Face> given(const kjson::Value *person);
    /// The faces of a participants list: `name`, and `photo` or else `avatar` (such lists name
    /// the photo either way; their initial is never read). Entries that are no maps are left
    /// out; a value that is no list reads as none.
    [[nodiscard]] static QList<Face> facesOf(const kjson::Value *people);
};

/// An order's deadline: its text, date and tone ("late", "day", "soon", "ok" or another word).
struct Due {
    QString text;
    QString date;
    QString tone;

    /// "text (date)", or the text alone without a date.
    [[nodiscard]] QString line() const;
    [[nodiscard]] static Due fromJson(const kjson::Object &deadline);
};

} // namespace factory_faces
