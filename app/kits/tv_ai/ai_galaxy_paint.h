#pragma once

// The knowledge galaxy's picture: the buffers of one model, the frame painter (sky, nebulae,
// clouds and glows, links with travelling dashes, stars, effects and bursts, all added to the
// frame), the labels, and the overlays around it. UI thread.

#include "kits/tv_ai/ai_galaxy_model.h"
#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/model/galaxy_page.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class VuridudGalaxyViewState;

namespace aigalaxy {

/// The sprites every galaxy frame draws with: white discs of the star, sky, ring and glow
/// profiles and the three clouds. Made once.
struct Sprites {
    QImage star; ///< 64 × 64
    QImage sky;  ///< 64 × 64
    QImage ring; ///< 64 × 64
    QImage glow; ///< 128 × 128
    std::array<QImage, 3> clouds;
};
[[nodiscard]] const Sprites &sprites();

/// The painter's buffers for one model, made with it: this frame's screen position, pixel
/// size, opacity, flare and visibility of every star slot (kept between frames for the pick),
/// and the reused sprite, line and dash buffers.
struct PaintData {
    explicit PaintData(std::shared_ptr<Model> model);

    std::shared_ptr<Model> model;
    std::vector<float> sx, sy, ps, al, hot;
    std::vector<std::uint8_t> vis;
    std::vector<AiCanvas::Sprite> sprites; ///< at most `capacity`
    std::array<std::vector<AiCanvas::Sprite>, 3> clouds;
    std::vector<AiCanvas::Sprite> glows;
    /// The nebulae, clouds and glows large enough to be drawn into `soft` (by cloud sprite).
    std::array<std::vector<AiCanvas::Sprite>, 3> softClouds;
    std::vector<AiCanvas::Sprite> softGlows;
    /// The soft layer under the frame: a quarter of its resolution each way.
    std::unique_ptr<AiCanvas> soft;
    /// The links over the soft layer, at half the frame's resolution each way (a quarter at the
    /// lowest quality).
    std::unique_ptr<AiCanvas> links;
    /// What `soft` and `links` were last drawn from: each is kept while every cloud and glow in
    /// it (and every link in `links`) stays within half a pixel of its layer and two of 255 in
    /// colour (most frames of the tour's slow orbit at the lowest quality), and drawn afresh
    /// otherwise; `links` is drawn afresh over a fresh `soft`.
    struct LayerScene {
        std::vector<AiCanvas::Line> lines;
        std::vector<std::uint32_t> lineKeys;
        std::array<std::vector<AiCanvas::Sprite>, 3> clouds;
        std::vector<AiCanvas::Sprite> glows;
        QSizeF size;
        qreal dpr = 0;
        int linkFactor = 0;
        bool drawn = false;
    };
    LayerScene layerScene;
    /// Frames whose layers under the stars were drawn afresh, and of those the frames whose soft
    /// layer was (for tests).
    int layerPaints = 0;
    int softPaints = 0;
    std::vector<AiCanvas::Sprite> rings;
    std::vector<AiCanvas::Line> lines;
    /// Each line's place in the drawing order of every link and birth filament (rising).
    std::vector<std::uint32_t> lineKeys;
    std::vector<QPointF> dashPos;
    std::vector<QRgb> dashCol;
    std::array<double, 12> view{};
    /// Model-view matrices of the galaxies, this frame.
    std::vector<std::array<double, 12>> modelView;
    /// The labels of this frame, in drawing order.
    struct Label {
        enum class Kind { galaxy, hub, focus, event } kind;
        int index; ///< the galaxy or star slot
        QString text;
        QRectF rect; ///< the pill (the text's rectangle for a hub)
        double opacity;
    };
    std::vector<Label> labels;
    std::size_t capacity = 0; ///< S + K + 10,200
    double starCap = 240;
    /// Frames painted (for tests).
    int frames = 0;

    /// The note or spare slot drawn this frame nearest to `point` within 26 px, else −1 (ties
    /// keep the lower slot).
    [[nodiscard]] int pick(QPointF point) const;
};

/// The quality's painter settings.
struct PaintQuality {
    double cloudCap;
    double glowCap;
    double starCap;
    int dashStride;
    bool nebulae;
    double lineFactor;
    bool antialias;
    /// The links' layer is this many times smaller than the frame each way (2, or 4 to draw them
    /// into the soft layer itself).
    int linkFactor;
};
[[nodiscard]] PaintQuality paintQuality(AiQuality quality);

/// Draws one frame of `state`'s galaxy with its labels; nothing until the galaxies are placed.
void paintGalaxy(AiCanvas &canvas, QSizeF size, VuridudGalaxyViewState &state, PaintData &data,
                 AiQuality quality);

/// The pixel size and opacity factor of a star projected to `pixels` (below 1.6 px it is drawn
/// at 1.6 px, fainter in proportion, down to 12 %).
[[nodiscard]] std::pair<double, double> smallStar(double pixels);
/// A star's size factor and added opacity and flare `age` seconds after its birth.
struct Flare {
    double size = 1;
    double alpha = 0;
    double heat = 0;
};
[[nodiscard]] Flare birthFlare(double age);

/// The time of a feed row: "HH:MM" of an "at" of at least 16 characters, else "".
[[nodiscard]] QString feedTime(const QString &at);
/// One label and value of the note card.
struct CardItem {
    QString label;
    QString value;
};
/// The note card's row: how it learned (when the table has a text for the source), the
/// creation date, the update date (when another day), the links.
[[nodiscard]] std::vector<CardItem>
noteCardItems(const GalaxyNote &note, const std::function<QString(const QString &)> &tr);

} // namespace aigalaxy
