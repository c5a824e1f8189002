#pragma once

#include "core/json.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

/// The office pixel art's drawing kernel and its characters: small straight-alpha ARGB
/// buffers drawn by code, colour texts and their arithmetic, and the seeded randomness that
/// draws each sprite the same way every time for the same key.
///
/// Everything here is plain C++ on 32-bit words and may run on any thread. Results are
/// pixel-exact for a given input on every machine: rounding is `std::round` (halves away from
/// zero), the hash and the generator work in `uint32_t` with wrapping multiplies, and the
/// folder compiles without floating-point contraction (a fused `a·b + c` would change blends).
namespace office_art {

/// 0 below 0, 255 above 255, else rounded (halves away from zero); NaN gives 0.
[[nodiscard]] int pxClamp(double value);
/// A real number rounded (halves away from zero) or floored, as an `int` that saturates at the
/// ends of its range; NaN gives 0.
[[nodiscard]] int pxRound(double value);
[[nodiscard]] int pxFloor(double value);
[[nodiscard]] int pxCeil(double value);

/// A pixel buffer: `w` × `h` words 0xAARRGGBB with straight (not premultiplied) alpha, row by
/// row from the top left; pixel (x, y) is word y·w + x. A new buffer is transparent; a negative
/// or empty size gives 0 × 0. Every operation clips to the buffer.
class Px {
public:
    Px() = default;
    Px(int width, int height);

    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }

    /// Blends a rectangle: the corners are rounded, so (0.5, 0) 1 × 1 covers pixel (1, 0).
    void rect(double x, double y, double width, double height, std::uint32_t argb);
    void rect(double x, double y, double width, double height, const QString &colour);
    /// Blends an axis-aligned ellipse, each pixel tested at its centre; a zero radius covers
    /// nothing.
    void ellipse(double cx, double cy, double rx, double ry, std::uint32_t argb);
    void ellipse(double cx, double cy, double rx, double ry, const QString &colour);
    /// Blends a circle, each pixel tested at its centre.
    void disc(double cx, double cy, double r, const QString &colour);
    /// Makes a rectangle (rounded as `rect`) transparent.
    void clear(double x, double y, double width, double height);
    /// Composes `source` with its top left at (round(x), round(y)); its transparent pixels
    /// leave the receiver as it was.
    void draw(const Px &source, double x, double y);
    /// The mirror image, left to right, as a new buffer.
    [[nodiscard]] Px flipX() const;
    /// Adds a one-pixel dark outline around the pixels whose alpha is above 200, deciding on
    /// the buffer as it was before the call: a transparent pixel takes a darkened, slightly blue
    /// copy of its neighbour above, else below, else right, else left.
    Px &outline(double k = 0.42);
    /// Composes one colour over the word at `index` (source over destination).
    void blend(std::size_t index, std::uint32_t argb);

    friend bool operator==(const Px &, const Px &) = default;
};

/// `rect` on `px`, and one pixel `rect(x, y, 1, 1, colour)`.
void R(Px &px, double x, double y, double width, double height, const QString &colour);
void P1(Px &px, double x, double y, const QString &colour);

/// A 64 × 64 white light disc whose alpha falls from the centre (249 there) to 0 at radius 32.
[[nodiscard]] Px glowPx();

/// Reads a colour text: "#" with three digits (each doubled) or more hexadecimal digits (one
/// number, its low 32 bits, made opaque), or the first "rgb(…)"/"rgba(…)" with three or four
/// comma-separated numbers (alpha 0 to 1). Blanks around the text are ignored. Never fails:
/// anything unreadable is opaque grey 0xFF999999.
[[nodiscard]] std::uint32_t pxColor(QStringView text);
/// `pxColor` through this thread's cache (emptied once it holds 4,096 texts).
[[nodiscard]] std::uint32_t pxCached(const QString &text);

struct PxRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};
/// Red, green and blue of a colour text (its alpha dropped).
[[nodiscard]] PxRgb pxRgb(const QString &text);
/// "#rrggbb" of three channels, each through `pxClamp`.
[[nodiscard]] QString pxHex(double r, double g, double b);
/// Lighter towards white (amount above 0) or darker (below 0; blue a little more, so dark
/// shades lean warm), as "#rrggbb".
[[nodiscard]] QString shade(const QString &colour, double amount);
/// Each channel of a moved towards b by t (not clamped: t outside 0 to 1 extrapolates up to the
/// clamp), as "#rrggbb".
[[nodiscard]] QString mix(const QString &a, const QString &b, double t);

/// 32-bit FNV-1a over the UTF-16 code units of a text, or of an integer's decimal digits.
[[nodiscard]] std::uint32_t ahash(QStringView text);
[[nodiscard]] std::uint32_t ahash(qint64 value);

/// The seeded generator (Mulberry32): each call returns the next real in [0, 1).
class ARng {
public:
    explicit ARng(std::uint32_t seed) : m_state(seed) {}
    double operator()();
    /// The element at floor(r·count) for the next draw r (0 for an empty range).
    int index(int count);

private:
    std::uint32_t m_state;
};
/// A generator started from the seed's low 32 bits.
[[nodiscard]] ARng arng(qint64 seed);

/// One character to bake: its frames are stored under "ch:" + key + ":" + frame number.
struct OCharReq {
    QString key;
    /// "person" or "agent"; any other kind gets the office shirts, no headset, tie or jacket.
    QString kind;
    /// Seeds the character's generator.
    QString name;
    /// An explicit look from the art document (see `officeLook`).
    std::optional<kjson::Object> look;
    /// The shirt is mixed towards this colour.
    std::optional<QString> tint;
    /// The badge colour on the chest.
    std::optional<QString> accent;
    /// The shirt of a uniform ("#3f5f8c" without one).
    std::optional<QString> uniformColor;
    bool uniform = false;
    /// When given, whether the character wears a jacket (a look or a uniform decides over it).
    std::optional<bool> jacket;
};

/// A character's complete appearance (colours are colour texts).
struct CharSpec {
    QString kind;
    QString skin;
    QString hair;
    QString shirt;
    QString trousers;
    QString shoes;
    int hairStyle = 0;
    bool glasses = false;
    bool tie = false;
    bool jacket = false;
    bool uniform = false;
    bool cap = false;
    bool headset = false;
    bool female = false;
    std::optional<QString> accent;
    QString shirtDark;
    QString shirtLight;
    QString trousersDark;
    QString skinDark;
    QString hairDark;
    QString hairLight;
    /// Empty for none, "full", "mustache", any other text for stubble.
    QString beard;
    /// Set for a robot of that colour.
    std::optional<QString> robotColor;
    /// Set for the dog.
    std::optional<QString> dog;
    QString dogBase;
    QString dogDark;
    QString dogLight;

    friend bool operator==(const CharSpec &, const CharSpec &) = default;
};

/// The appearance of a character: drawn from a generator seeded with the name (so it keeps its
/// clothes across bakes), then the request's accent, jacket and uniform, then the look ("dog",
/// else "robot", else "skin", "hair", "shirt", "hs", "f", "gl", "jk", "beard", "hp").
[[nodiscard]] CharSpec charSpec(const QString &name, const QString &kind,
                                const std::optional<QString> &accent,
                                const std::optional<QString> &tint, std::optional<bool> jacket,
                                const std::optional<kjson::Object> &look, bool uniform,
                                const std::optional<QString> &uniformColor);
[[nodiscard]] CharSpec charSpec(const OCharReq &request);

/// The look of an agent in the art document: the "agents" entry for the key, or, without a key
/// or an entry for it, for the key that "uid_key" names for the uid's decimal text. A copy when
/// that entry is a map, else none (also without a document). Entries of another kind than a
/// map count as empty.
[[nodiscard]] std::optional<kjson::Object>
officeLook(const kjson::Object *artDocument, const std::optional<QString> &agentKey, qint64 uid);

/// Frames per facing, and the frame size.
inline constexpr int kCharPoses = 27;
inline constexpr int kCharFrames = 4 * kCharPoses;
inline constexpr int kCharW = 16;
inline constexpr int kCharH = 26;

struct CharPose {
    const char *pose;
    int step;
    int alt;
};
/// The pose table of one facing, in frame order.
[[nodiscard]] const CharPose &charPoseEntry(int entry);
/// The facing names in frame order: "down", "up", "left", "right".
[[nodiscard]] QString charFacing(int index);

/// The frame number (0 to 107) for a facing, pose, walking step (its two lowest bits) and
/// alternate flag (nonzero asks for the second frame of a two-frame pose). Any other facing
/// counts as "down", any other pose as "stand".
[[nodiscard]] int charPoseIndex(QStringView facing, QStringView pose, int step, int alt);

/// Draws one 16 × 26 outlined frame: "down" is the front view, "up" the back view, "left" the
/// side view and "right" its mirror image.
[[nodiscard]] Px drawCharFrame(const CharSpec &spec, QStringView facing, QStringView pose,
                               int frame, int extra);
/// The frame of `drawCharFrame` for frame number 0 to 107.
[[nodiscard]] Px drawCharFrame(const CharSpec &spec, int frameNumber);

// ---------------------------------------------------------------------------------------------
// Props. Each routine returns a new buffer (or a list of frames) drawn from its arguments alone;
// a size below 1 gives an empty buffer, and parts that do not fit are clipped.

/// The sway of the frames of a plant or a tree: round(sin(frame·π/2)), 0, 1, 0, −1.
[[nodiscard]] int propSway(int frame);

/// The furniture of the office floors.
inline constexpr const char *kDeskColour = office_art_style::kOfficeArtDeskColour;
inline constexpr const char *kDeskDarkColour = office_art_style::kOfficeArtDeskDarkColour;
inline constexpr const char *kSofaColour = office_art_style::kOfficeArtSofaColour;
inline constexpr const char *kArcadeColour = office_art_style::kOfficeArtArcadeColour;
/// The width the bake gives a sized object without one, and a meeting table's depth.
inline constexpr int kPropWidth = 32;
inline constexpr int kMeetingDepth = 26;
inline constexpr int kChairFrames = 8;

/// A desk, 32 × 22, in its wood colour (the default, or "#6b4a3a" for the dark desk).
[[nodiscard]] Px desk(const QString &colour = QString::fromLatin1(kDeskColour));
/// The monitor, 16 × 14, its 14 × 9 screen from (1, 1) left transparent for the live picture.
[[nodiscard]] Px monitorFrame();
/// How a chair's back sits in frame 0 to 7 (turned by 45° a frame): dx = round(5·sin θ),
/// dy = round(−3·cos θ).
struct ChairTurn {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const ChairTurn &, const ChairTurn &) = default;
};
[[nodiscard]] ChairTurn chairTurn(int frame);
/// A swivel chair in eight turns, each 16 × 20.
[[nodiscard]] std::vector<Px> chairFrames(const QString &colour);
/// A potted plant, 16 × 26: "monstera", "tall", or any other kind as a bush; frames 0 to 3 sway.
[[nodiscard]] Px plant(const QString &kind, int frame);
[[nodiscard]] Px bookshelf();
[[nodiscard]] Px cabinet();
[[nodiscard]] Px printer();
/// A server rack, 16 × 36.
[[nodiscard]] Px rack();
/// A GPU server, 24 × 30.
[[nodiscard]] Px gpuBox();
[[nodiscard]] Px roundTable();
[[nodiscard]] Px coffeeMachine();
[[nodiscard]] Px fridge();
[[nodiscard]] Px vending();
/// A water cooler, 12 × 26.
[[nodiscard]] Px cooler();
/// A sofa `width` × 20 (none draws "#6b5b95"), its seat in ceil(width / 14) cushions.
[[nodiscard]] Px sofa(const std::optional<QString> &colour, int width);
/// A long table `width` × 22 with a place setting every 16 pixels from x = 5.
[[nodiscard]] Px longTable(int width);
/// A meeting table `width` × (`depth` + 6) with a conference unit in the middle.
[[nodiscard]] Px meetingTable(int width, int depth);
/// A counter `width` × 24 with door panels every 12 pixels from x = 4.
[[nodiscard]] Px counter(int width);
/// An arcade cabinet, 24 × 36; lit and unlit differ only in the screen.
[[nodiscard]] Px arcade(const QString &colour, bool lit);
/// The reception's desk, 32 × 22.
[[nodiscard]] Px clientDesk();
/// The floor robot, two 14 × 10 frames (its lamp blinks).
[[nodiscard]] std::vector<Px> robot();

/// The street, the building and the warehouse.
/// The car colours of the bake, by the index in their keys.
[[nodiscard]] const std::vector<QString> &carColours();
inline constexpr const char *kWipColour = office_art_style::kOfficeArtWipColour;
/// A car, 36 × 18, facing right for a direction of 0 or more, else its mirror image.
[[nodiscard]] Px car(const QString &colour, int direction);
/// A tree, 28 × 40; frames 0 to 3 sway the crown, the trunk stays.
[[nodiscard]] Px tree(int frame);
[[nodiscard]] Px streetLamp();
[[nodiscard]] Px ashtray();
[[nodiscard]] Px bench(int width);
/// The left column of planter shrub 0 to 8: round(3.4·i + 1).
[[nodiscard]] int planterColumn(int shrub);
[[nodiscard]] Px planter();
/// The row offset of flag cloth column 0 to 19 in frame 0 to 3:
/// round(2·(j/20)·sin(2π·j/20 + frame·π/2)).
[[nodiscard]] int flagOffset(int frame, int column);
/// The waving flag, four 26 × 44 frames.
[[nodiscard]] std::vector<Px> flagFrames();
[[nodiscard]] Px elevatorFrame();
/// The roll-call booth, 48 × 40.
[[nodiscard]] Px booth();
/// The shutter length of a dock door open by `open` (0 to 1): round((1 − open)·26).
[[nodiscard]] int dockDoorShutter(double open);
/// The slats of that shutter, one every 3 rows.
[[nodiscard]] int dockDoorSlats(double open);
/// A loading-dock roller door, 40 × 30.
[[nodiscard]] Px dockDoor(double open);
inline constexpr int kDockDoorStages = 5;
[[nodiscard]] Px forklift(int direction);
[[nodiscard]] Px pallet();
[[nodiscard]] Px shelfRack();
[[nodiscard]] Px toolCart();
[[nodiscard]] Px locker();
[[nodiscard]] Px andonPole();
[[nodiscard]] Px conveyor(int width);
/// A work-in-progress tote, 12 × 9, with a label in the colour.
[[nodiscard]] Px wipBox(const QString &colour);
[[nodiscard]] Px workbench();
/// The generic production machine, 32 × 34 (its mirror image is "machineF").
[[nodiscard]] Px machine();

/// The factory's process machines.
/// The machine family of a process key: the first of the family table's patterns that occurs in
/// it (with case) decides; none gives "generic".
[[nodiscard]] QString fabFamily(QStringView key);
/// The twelve families in drawing order, "generic" first.
[[nodiscard]] const std::vector<QString> &fabFamilies();
/// The 48 × 44 outlined machine of a family; an unknown name draws "generic".
[[nodiscard]] Px fabMachine(QStringView family);

/// Wall and floor decorations (none is outlined) and the pixel font.
inline constexpr const char *kSignColour = office_art_style::kOfficeArtSignColour;
inline constexpr const char *kRugColour = office_art_style::kOfficeArtRugColour;
inline constexpr int kSignWidth = 30;
inline constexpr int kWallScreenW = 48;
inline constexpr int kWallScreenH = 22;
inline constexpr int kWhiteboardWidth = 56;
/// A wall clock, 12 × 12, without marks or hands (the office draws the hands).
[[nodiscard]] Px wallClock();
struct PxPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PxPoint &, const PxPoint &) = default;
};
/// The hour mark 0 (12 o'clock) to 11 of the big clock.
[[nodiscard]] PxPoint bigClockMark(int hour);
/// The big clock, 28 × 28, with twelve hour marks and no hands.
[[nodiscard]] Px bigClock();
/// A room sign `width` × 12 with a colour tab at its left end (the label is drawn live).
[[nodiscard]] Px sign(int width, const QString &colour);
/// The punch clock, 18 × 20.
[[nodiscard]] Px timeClock();
/// A wall screen whose picture (2, 2)–(w − 3, h − 4) is left transparent.
[[nodiscard]] Px wallScreen(int width, int height);
/// A whiteboard `width` × 18 with four lines of writing seeded by its width.
[[nodiscard]] Px whiteboard(int width);
/// A poster, 12 × 14, whose colour the seed picks.
[[nodiscard]] Px poster(const QString &seed);
/// A rug in bands from a dark rim inwards, with a fringe on its first and last rows.
[[nodiscard]] Px rug(int width, int height, const std::optional<QString> &colour);
/// The 3 × 5 glyph of a character as 15 "0"/"1" row by row; a character outside the 48 of the
/// font has the glyph of "?". The character is looked up as it is (no case folding).
[[nodiscard]] QLatin1StringView pixelGlyph(QChar character);
/// Writes a text in the pixel font: each UTF-16 unit upper-cased on its own, 3 pixels of glyph
/// and 1 of space, its lit pixels blended in the colour at (x, y); returns 4 × the units.
int pixelText(Px &target, QStringView text, double x, double y, const QString &colour);

// ---------------------------------------------------------------------------------------------
// Atlas keys. The bake and the office painter find a sprite by one text; the sized and coloured
// keys are made only here. A value goes in as the world holds it: an integer in decimal, a text
// unchanged, an absent value as "null" (the drawing gets the default, not the key).

/// One changing part of a key.
class KeyValue {
public:
    KeyValue(std::nullopt_t) {}
    KeyValue(int value) : m_text(QString::number(value)) {}
    KeyValue(qint64 value) : m_text(QString::number(value)) {}
    KeyValue(const QString &value) : m_text(value) {}
    KeyValue(const char *value) : m_text(QString::fromUtf8(value)) {}
    KeyValue(const std::optional<int> &value)
    {
        if (value)
            m_text = QString::number(*value);
    }
    KeyValue(const std::optional<qint64> &value)
    {
        if (value)
            m_text = QString::number(*value);
    }
    KeyValue(const std::optional<QString> &value) : m_text(value) {}
    [[nodiscard]] QString text() const { return m_text.value_or(QStringLiteral("null")); }

private:
    std::optional<QString> m_text;
};

/// prefix, then each part after ":".
[[nodiscard]] QString atlasKey(QStringView prefix, std::initializer_list<KeyValue> parts);
[[nodiscard]] QString chairKey(const KeyValue &colour, int frame);
[[nodiscard]] QString plantKey(const KeyValue &kind, int frame);
[[nodiscard]] QString sofaKey(const KeyValue &colour, const KeyValue &width);
[[nodiscard]] QString longTableKey(const KeyValue &width);
[[nodiscard]] QString meetingTableKey(const KeyValue &width, const KeyValue &depth);
[[nodiscard]] QString counterKey(const KeyValue &width);
[[nodiscard]] QString arcadeKey(const KeyValue &colour, bool lit);
[[nodiscard]] QString robotKey(int frame);
[[nodiscard]] QString carKey(int colourIndex, int direction);
[[nodiscard]] QString treeKey(int frame);
[[nodiscard]] QString benchKey(const KeyValue &width);
[[nodiscard]] QString flagKey(int frame);
/// "dockDoor:" stage, for the door open by stage / 4.
[[nodiscard]] QString dockDoorKey(int stage);
[[nodiscard]] QString forkliftKey(int direction);
[[nodiscard]] QString conveyorKey(const KeyValue &width);
[[nodiscard]] QString wipKey(const KeyValue &colour);
[[nodiscard]] QString fabKey(const KeyValue &family);
[[nodiscard]] QString signKey(const KeyValue &width, const KeyValue &colour);

} // namespace office_art
