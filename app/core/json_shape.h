#pragma once

#include "core/json.h"

#include <QList>

#include <stdexcept>
#include <string>
#include <string_view>

/// A server answer whose member has a shape its page cannot use (a list member that is no
/// list, a map member that is no map): the load that met it fails, as any failed load does.
/// One kind for every page type, so a screen, a test or a caller that reads an empty page
/// instead catches one type. The message names the member; it is logged, never shown.
class KShapeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace kjson {

/// A map value copied as it is; a missing or null value gives an empty map; any other kind
/// throws `KShapeError` ("not an object: <what>").
[[nodiscard]] Object shapeMap(const Value *value, const char *what);
/// The map entries of a list value, in order (other entries skipped); a missing or null value
/// gives none; any other kind throws `KShapeError` ("not a list: <what>").
[[nodiscard]] QList<Object> shapeList(const Value *value, const char *what);
/// The same for the member `key` of `object`, named by its key.
[[nodiscard]] inline Object shapeMap(const Object &object, const char *key)
{
    return shapeMap(at(object, key), key);
}
[[nodiscard]] inline QList<Object> shapeList(const Object &object, const char *key)
{
    return shapeList(at(object, key), key);
}

/// The map member `key` of `object` as it is, by reference, or one shared empty map when the
/// member is missing or of another kind: the tolerant read of a block that is only looked into.
[[nodiscard]] const Object &mapRef(const Object &object, std::string_view key);

} // namespace kjson
