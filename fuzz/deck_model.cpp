// A deck from the server, as JSON: the player's check, its slides' lengths, its languages,
// revision and effect, and its palette, over whatever shape the text has.
#include "screens/presentations/deck_model.h"
#include "core/json.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed)
        return 0;
    (void)DxPalette::fromJson(&*parsed);
    const kjson::Object *object = kjson::obj(&*parsed);
    if (!object)
        return 0;
    (void)DxPalette::fromJson(kjson::at(*object, "palette"));
    try {
        const kjson::Object deck = dxdeck::parseDeck(*object);
        for (const kjson::Object &slide : dxdeck::slides(deck))
            (void)dxdeck::seconds(slide);
        (void)dxdeck::languageFor(dxdeck::languages(deck), QStringLiteral("pt"));
        (void)dxdeck::revision(deck);
        (void)dxdeck::effect(deck);
    } catch (const DxDeckFormatError &) {
    }
    return 0;
}
