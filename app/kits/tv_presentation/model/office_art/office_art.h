#pragma once

#include "core/json.h"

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

} // namespace office_art
