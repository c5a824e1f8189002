// The office bake over JSON bytes: {"layout": <the office's layout map>, "requests": [<character>,
// …]}, each character with "key", "kind", "name", "look", "tint", "accent", "uniformColor",
// "uniform" and "jacket". A bake either fails with the layout error of its world or gives byte
// lists of the sizes it names and an atlas whose every rectangle lies inside it.
#include "core/json.h"
#include "kits/tv_office_world/model/office_art/bake.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

/// At most this many characters per input, so that one input stays a short run.
constexpr std::size_t kMaxRequests = 6;

std::optional<QString> optionalText(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    return kjson::str(value);
}

office_art::OCharReq request(const kjson::Object &entry)
{
    office_art::OCharReq r;
    r.key = kjson::str(entry, "key");
    r.kind = kjson::str(entry, "kind");
    r.name = kjson::str(entry, "name");
    if (const kjson::Object *look = kjson::obj(kjson::at(entry, "look")))
        r.look = *look;
    r.tint = optionalText(entry, "tint");
    r.accent = optionalText(entry, "accent");
    r.uniformColor = optionalText(entry, "uniformColor");
    r.uniform = kjson::flag(entry, "uniform");
    if (const kjson::Value *jacket = kjson::at(entry, "jacket"); jacket && jacket->is_bool())
        r.jacket = jacket->as_bool();
    return r;
}

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "office bake rule broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed || !parsed->is_object())
        return 0;
    const kjson::Object &input = parsed->get_object();
    const kjson::Object layout = kjson::object(kjson::at(input, "layout"));
    std::vector<office_art::OCharReq> requests;
    for (const kjson::Object &entry : kjson::objects(kjson::at(input, "requests"))) {
        if (requests.size() == kMaxRequests)
            break;
        requests.push_back(request(entry));
    }
    office_art::OBaked baked;
    try {
        baked = office_art::bakeOffice(layout, requests);
    } catch (const office_world::OLayoutError &) {
        return 0;
    }
    if (baked.backgroundHeight != office_art::kBackgroundH ||
        baked.backgroundBytes.size() !=
            qsizetype(baked.backgroundWidth) * baked.backgroundHeight * 4)
        broken("background size");
    if (baked.atlasWidth != office_art::OAtlas::kWidth ||
        baked.atlasBytes.size() != qsizetype(baked.atlasWidth) * baked.atlasHeight * 4)
        broken("atlas size");
    if (baked.skylineWidth != baked.backgroundWidth ||
        baked.skylineBytes.size() != qsizetype(baked.skylineWidth) * office_art::kSkylineH * 4 ||
        baked.hazedSkylineBytes.size() != baked.skylineBytes.size())
        broken("skyline size");
    for (const office_art::OAtlasRect &r : baked.rects) {
        if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.x + r.w >= baked.atlasWidth ||
            r.y + r.h >= baked.atlasHeight)
            broken("a rectangle outside the atlas");
    }
    // Premultiplied: no colour byte above its alpha.
    for (qsizetype n = 0; n < baked.atlasBytes.size(); n += 4) {
        const auto alpha = std::uint8_t(baked.atlasBytes[n + 3]);
        for (int c = 0; c < 3; ++c) {
            if (std::uint8_t(baked.atlasBytes[n + c]) > alpha)
                broken("a colour above its alpha");
        }
    }
    return 0;
}
