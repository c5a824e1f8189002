#pragma once

// The office scene painter: one CPU-drawn frame per clock tick. The visible part of the world
// is composed at one image pixel per world pixel (sky, background, the sprite batch, the night
// veil, glows, dusk) into a reused image, which goes onto the view at the camera's zoom and
// sub-pixel offset; the speech bubbles follow at view resolution.

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_camera.h"
#include "kits/tv_office/office_labels.h"
#include "kits/tv_office/tv_office_style.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <vector>

class AiOfficeV2View;

namespace office_world {
struct OLight;
struct ORoom;
} // namespace office_world

namespace ai_office {

/// One entry of the sprite batch: an atlas frame (by its index in the painter's frame table)
/// drawn at (x, y) in world pixels, multiplied by `tint` (straight ARGB). For the white block
/// only its top-left w × h part is drawn; for other frames w and h are 0.
struct AiOfficeItem {
    double x = 0;
    double y = 0;
    int frame = -1;
    QRgb tint = tv_office_style::painter::kUntinted;
    double w = 0;
    double h = 0;
};

/// What one frame drew (for tests and the benchmark).
struct AiOfficeFrameStats {
    int batchEntries = 0;
    int batchCalls = 0;
    int glows = 0;
    int glowCalls = 0;
    bool sky = false;
    bool smooth = false;
    bool veilRebuilt = false;
    bool lightsRebuilt = false;
    int bubbles = 0;
};

class AiOfficePainter final {
    /// The furniture, fixtures and effects draw through the batch's own frame table.
    friend class AiOfficeFixtures;

public:
    explicit AiOfficePainter(AiOfficeV2View &view);

    /// The frame table of a new bake: every atlas key resolved once.
    void installBake();
    /// The frame index of an atlas key, or −1 when the atlas does not hold it.
    [[nodiscard]] int frameOf(const QString &key) const { return m_frames.value(key, -1); }
    [[nodiscard]] QString keyOf(int frame) const;

    /// Draws one frame of the view's state onto `canvas` at its logical `size`.
    void paint(AiCanvas &canvas, QSizeF size);

    // --- Primitives (world pixels) ---
    /// An ARGB colour of a colour text, parsed once per process.
    [[nodiscard]] static QRgb cc(const QString &colour);
    /// A filled rectangle, in pieces of at most 64 × 64 of the white block.
    void rect(double x, double y, double w, double h, QRgb colour);
    void rect(double x, double y, double w, double h, const QString &colour)
    {
        rect(x, y, w, h, cc(colour));
    }
    /// A one-pixel line, both ends included.
    void line(QPointF from, QPointF to, QRgb colour);
    /// Text in the 3 × 5 pixel font, 4 px per character (unknown characters as "?").
    void text(const QString &text, double x, double y, QRgb colour);
    void text(const QString &t, double x, double y, const QString &colour)
    {
        text(t, x, y, cc(colour));
    }
    /// An atlas sprite at (x, y); a key the atlas does not hold adds nothing.
    void spr(const QString &key, double x, double y,
             QRgb tint = tv_office_style::painter::kUntinted);
    void p1(double x, double y, QRgb colour) { rect(x, y, 1, 1, colour); }
    [[nodiscard]] const std::vector<AiOfficeItem> &batch() const { return m_batch; }
    void clearBatch() { m_batch.clear(); }

    /// The glyph of a character: 15 "0"/"1" row by row; "?" for a character without one.
    [[nodiscard]] static const char *glyph(QChar c);

    // --- Lights and veils ---
    /// The intensity of a light at darkness `dark` (0 when it does not glow).
    [[nodiscard]] static double lightLevel(const office_world::OLight &light, double dark);
    /// The veil's opacity over a room at night.
    [[nodiscard]] static double roomVeil(const office_world::ORoom &room, double dark);

    // --- Frame parts, public for tests ---
    /// The visible world box (world pixels) for the camera at `size`.
    [[nodiscard]] QRectF visibleBox(QSizeF size) const;
    /// Fills the batch for the visible box `box` (shadows, objects, doors, movers, particles).
    void fillBatch(const QRectF &box, const AiOfficeEnv &env);
    /// The composed world image of the last frame and its top-left world pixel.
    [[nodiscard]] const QImage &worldImage() const { return m_world.image(); }
    [[nodiscard]] QPoint worldOrigin() const { return m_origin; }
    [[nodiscard]] const AiOfficeFrameStats &stats() const { return m_stats; }
    /// The room labels and tags of the last frame.
    [[nodiscard]] const AiOfficeLabelPlan &labelPlan() const { return m_labelPlan; }
    /// The culling rule: the box meets the visible box grown by 8 px left, right and below and
    /// by 40 px above.
    [[nodiscard]] static bool passes(const QRectF &visible, double x, double y, double w, double h);

private:
    void compose(const QRectF &box, const AiOfficeEnv &env);
    /// `to` = `from` at half its size, each pixel the mean of four (premultiplied).
    static void halve(const QImage &from, QImage &to);
    void drawSky(QPainter &painter, const QRectF &box, const AiOfficeEnv &env);
    void drawBatch(QPainter &painter);
    void drawNight(QPainter &painter, const QRectF &box, const AiOfficeEnv &env);
    void drawGlows(const QRectF &box, const AiOfficeEnv &env);
    void drawWorldOverlay(QPainter &painter);
    void drawBubbles(QPainter &painter, QSizeF size, const QRectF &box, double zoom);
    void object(office_world::OObj &object, const AiOfficeEnv &env, double t);
    void door(const office_world::ODoor &door);
    void actor(const office_world::OActor &actor);
    void windows(const QRectF &box, const AiOfficeEnv &env);
    void elevators(const QRectF &box);
    void particles();
    void benchPlate(const office_world::OObj &rack);
    void addGlow(std::vector<AiCanvas::Sprite> &out, const office_world::OLight &light, double k,
                 double scale, QPointF shift) const;
    /// The frame of a key made by `make`, looked up once per bake for `thing` and `variant`
    /// (so the frame's keys are not built again every frame).
    template <typename Make>
    int frameFor(quint64 thing, int variant, Make make)
    {
        const quint64 key = (thing << 8) | quint64(variant & 0xFF);
        const auto found = m_thingFrames.constFind(key);
        if (found != m_thingFrames.constEnd())
            return found.value();
        const int frame = frameOf(make());
        m_thingFrames.insert(key, frame);
        return frame;
    }
    void sprFrame(int frame, double x, double y, QRgb tint = tv_office_style::painter::kUntinted);
    /// `mix` of two colour texts as ARGB, remembered by the pair and the factor.
    [[nodiscard]] QRgb mixed(int pair, const QString &a, const QString &b, double t);

    AiOfficeV2View &m_view;
    QHash<QString, int> m_frames;
    std::vector<QRect> m_rects;
    QStringList m_keys;
    int m_white = -1;
    int m_glow = -1;
    int m_shadow = -1;
    int m_elevator = -1;
    int m_forklift[2] = {-1, -1};
    int m_robot[2] = {-1, -1};
    QPointF m_skyKey{-1, -1};
    std::vector<QRgb> m_skyBands;
    /// The atlas in the world image's pixel format.
    QImage m_atlas;
    QHash<quint64, int> m_thingFrames;
    QHash<quint64, QRgb> m_mixed;
    const void *m_cachedWorld = nullptr;
    /// The background in the world image's pixel format, and the V2 night veil's shade of
    /// every tile (made each night frame).
    QImage m_background;
    std::vector<QRgb> m_veilTiles;
    /// The world image halved once and twice, for zooms below a half.
    QImage m_halves[2];
    std::vector<AiOfficeItem> m_batch;
    struct Mover {
        double depth;
        int kind; // 0 actor, 1 robot, 2 car
        const void *thing;
        std::size_t order; // equal depths keep this order
    };
    std::vector<Mover> m_movers;
    std::vector<AiCanvas::Sprite> m_glows;
    AiCanvas m_world;
    AiCanvas m_lights;
    QPoint m_origin;
    AiOfficeFrameStats m_stats;
    AiOfficeLabelPlan m_labelPlan;
    QRectF m_box;
};

} // namespace ai_office
