#pragma once

#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_world.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

/// The office bake: the floor tiles, the picture of the whole building (floors, street and car
/// park markings, the factory's outlines and flow lines, walls, windows, doors, wall decorations
/// and shadows), the city skyline with its hazed copy, and one 2048-wide atlas of every sprite the
/// office view draws, each found by its key.
///
/// `bakeOffice` is a pure function of its request: it builds its own world from the layout,
/// keeps its tile cache in itself, and returns integers, byte lists and a map only, so it runs
/// in a one-shot worker and the same request gives the same bytes on any thread.
namespace office_art {

// ---------------------------------------------------------------------------------------------
// Floor tiles.

inline constexpr int kTileSize = 16;

/// Draws a new 16 × 16 opaque tile of a floor kind ("wood", "carpet", "tile", "tech",
/// "concrete", "epoxy", "marble", "deck", "pavement", "asphalt", "grass"; any other kind is
/// plain "#999"), pattern 0 to 7, in the colour or the kind's own. Its generator is seeded by
/// the kind, the pattern's digits and the colour text.
[[nodiscard]] Px floorTile(const QString &kind, int pattern, const std::optional<QString> &colour);

/// The tiles of one bake: each kind, pattern and colour is drawn once.
class OFloorCache {
public:
    /// The tile for a cell: pattern seed AND 7. The reference stays valid as long as the cache.
    const Px &floorPx(const QString &kind, qint64 seed, const std::optional<QString> &colour);
    [[nodiscard]] std::size_t size() const { return m_tiles.size(); }

private:
    std::map<QString, Px> m_tiles;
};

// ---------------------------------------------------------------------------------------------
// The building and the skyline.

/// A world the bake cannot draw: one of the rooms every built world has ("dept:1", "garage",
/// "dock") is missing. `what()` names it.
class OBakeError : public std::runtime_error {
public:
    explicit OBakeError(const QString &message);
};

inline constexpr int kBackgroundH = office_world::kWorldRows * kTileSize;
inline constexpr int kSkylineH = 48;

/// The static picture of the whole world, (W × 16) × 1152, transparent where nothing is drawn
/// (gaps, cells without a floor, the glass of windows that do not face south). Throws
/// `OBakeError` for a world without "dept:1", "garage" or "dock".
[[nodiscard]] Px bakeBackground(const office_world::OWorld &world);

/// The distant city behind the building: a strip W × 16 wide and 48 high, the same for every
/// world of that width, and its hazed copy (each painted pixel a quarter of its colour over a
/// pale blue-grey, opaque).
struct OSkyline {
    int width = 0;
    Px strip;
    Px hazed;
};
[[nodiscard]] OSkyline bakeSkyline(const office_world::OWorld &world);

// ---------------------------------------------------------------------------------------------
// The atlas.

struct OAtlasRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const OAtlasRect &, const OAtlasRect &) = default;
};

/// Packs sprites shelf by shelf into rows of a 2048-pixel-wide picture, 1 pixel apart.
class OAtlas {
public:
    static constexpr int kWidth = 2048;
    static constexpr int kMaxSpriteW = kWidth - 1;
    static constexpr int kMaxSpriteH = kBackgroundH;

    /// What `add` did with a sprite.
    enum class Added { Placed, Duplicate, OutOfSize };
    /// Places a sprite under its key. A key already present keeps its first sprite (the cursor
    /// stays); a sprite narrower than 1 or wider than 2047 pixels, or lower than 1 or higher
    /// than 1152, is not placed and its key stays missing.
    Added add(const QString &key, Px sprite);
    [[nodiscard]] bool contains(const QString &key) const { return m_rects.contains(key); }
    /// The packed height: the last row's top + its height + 1.
    [[nodiscard]] int height() const { return m_rowY + m_rowH + 1; }
    /// The height the atlas would have after `count` more sprites of one size.
    [[nodiscard]] qint64 heightAfter(int count, int width, int spriteH) const;
    [[nodiscard]] const QMap<QString, OAtlasRect> &rects() const { return m_rects; }
    [[nodiscard]] int cursorX() const { return m_cursorX; }

    /// The packed picture: transparent, each sprite copied word for word into its rectangle.
    [[nodiscard]] Px build() const;
    /// The packed picture straight in the byte format of `pxRgba`; each sprite is let go once
    /// copied, so the atlas is held once.
    [[nodiscard]] QByteArray takeBytes();

private:
    struct Entry {
        QString key;
        Px px;
    };
    std::vector<Entry> m_entries;
    QMap<QString, OAtlasRect> m_rects;
    int m_cursorX = 0;
    int m_rowY = 0;
    int m_rowH = 0;
};

/// Width × height × 4 bytes, row by row: red, green, blue premultiplied by alpha
/// (floor(C·A/255)), then alpha; wraps as `QImage::Format_RGBA8888_Premultiplied`.
[[nodiscard]] QByteArray pxRgba(const Px &px);
/// One word in that form, into four bytes.
void pxRgbaWord(std::uint32_t argb, char *out);

/// The atlas holds characters up to this height (256 MiB); later requests are left out.
inline constexpr int kAtlasMaxRows = 32768;

/// Everything the office view draws from, made once per layout and copied to the view.
struct OBaked {
    int backgroundWidth = 0;
    int backgroundHeight = 0;
    QByteArray backgroundBytes;
    int atlasWidth = 0;
    int atlasHeight = 0;
    QByteArray atlasBytes;
    QMap<QString, OAtlasRect> rects;
    int skylineWidth = 0;
    QByteArray skylineBytes;
    QByteArray hazedSkylineBytes;

    friend bool operator==(const OBaked &, const OBaked &) = default;
};

/// How long each step of a bake took, in milliseconds (for the benchmark).
struct OBakeTimes {
    double world = 0;
    double background = 0;
    double sprites = 0;
    double characters = 0;
    double bytes = 0;
};

/// Bakes an office: builds the world from the layout (`buildWorld`; its `OLayoutError` ends
/// the bake), paints the background, packs the fixed sprites, those of the world's objects,
/// stations and signs, then 108 frames per character request ("ch:<key>:0" … ":107"; a key
/// already baked adds nothing), and makes the skylines. Throws `OBakeError` for a world it
/// cannot draw. Sprites out of the atlas's size and characters past `kAtlasMaxRows` are left
/// out (their keys missing) and logged once per bake.
[[nodiscard]] OBaked bakeOffice(const kjson::Object &layout, const std::vector<OCharReq> &requests,
                                OBakeTimes *times = nullptr);
/// The same over a world already built (read only); `maxRows` bounds the atlas's height for
/// the characters.
[[nodiscard]] OBaked bakeWorld(const office_world::OWorld &world,
                               const std::vector<OCharReq> &requests, OBakeTimes *times = nullptr,
                               int maxRows = kAtlasMaxRows);

/// The rects as JSON: {"<key>": [x, y, w, h], …} in key order.
[[nodiscard]] QByteArray bakedRectsJson(const QMap<QString, OAtlasRect> &rects);

/// The characters of the demo bake: people and agents of several looks, a uniform, a robot, the
/// dog and two requests with one key.
[[nodiscard]] std::vector<OCharReq> demoCharRequests();

} // namespace office_art
