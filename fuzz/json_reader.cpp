// Server answers through the tolerant JSON readers: parse, then read every member of every
// object and array the way screens do, in every kind the readers offer.
#include "core/json.h"

#include <cstddef>
#include <cstdint>

namespace {

void readAll(const kjson::Value &value, int depth)
{
    if (depth > 64)
        return;
    (void)kjson::str(&value);
    (void)kjson::trimmed(&value);
    (void)kjson::num(&value);
    (void)kjson::integer(&value, -1);
    (void)kjson::isTrue(&value);
    (void)kjson::strings(&value);
    if (const kjson::Object *object = kjson::obj(&value)) {
        for (const auto &member : *object) {
            (void)kjson::at(*object, member.key());
            (void)kjson::str(value, member.key());
            (void)kjson::integer(value, member.key());
            readAll(member.value(), depth + 1);
        }
        (void)kjson::at(value, "id");
    }
    if (const kjson::Array *array = kjson::arr(&value)) {
        for (const kjson::Value &item : *array)
            readAll(item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value)
        return 0;
    readAll(*value, 0);
    // What the readers parsed serialises back to JSON that parses again.
    if (!kjson::parse(kjson::serialize(*value)))
        __builtin_trap();
    return 0;
}
