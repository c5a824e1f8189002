// The office's layout map, as JSON: the world build over whatever shape the map has. A build
// either fails with the layout error naming its key or gives a world that keeps the world's
// rules (tile codes, walkable tiles, spots inside their rooms); its dump is taken too.
#include "kits/tv_office_world/model/office_world/office_world.h"
#include "core/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed || !parsed->is_object())
        return 0;
    std::shared_ptr<office_world::OWorld> world;
    try {
        world = office_world::buildWorld(parsed->get_object());
    } catch (const office_world::OLayoutError &) {
        return 0;
    }
    const QStringList broken = office_world::checkWorld(*world);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "office world rule broken: %s\n", qPrintable(broken.first()));
        std::abort();
    }
    (void)office_world::dumpWorld(*world);
    return 0;
}
