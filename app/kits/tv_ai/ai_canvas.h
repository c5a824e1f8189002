#pragma once

#include "kits/tv_ai/ai_style.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <vector>

/// The frame image of an AI view (ARGB32 premultiplied, at device pixels) with the two batches
/// a painter of stars, pulses and links needs beside `QPainter`: tinted sprites (scale,
/// rotation, source rectangle, modulating colour; added with `plus` or composed with
/// `sourceOver`), sampled bilinearly from a mip level near the drawn size with a transparent
/// rim, and lines of 0.9 to 2.2 pixels, anti-aliased by coverage (Wu's way) or hard-edged.
/// `QPainter` (from `painter()`, in logical pixels) keeps shapes and text; the batches end the
/// painter first and take coordinates in logical pixels as well. Batches wait until the frame
/// is read (`painter()`, `image()`, `end()`) and are then drawn in one pass over the frame, in
/// their order. The canvas keeps its image and the sources' mip levels between frames. Owned by
/// its view; UI thread.
class AiCanvas final {
public:
    enum class Blend { plus, sourceOver };

    /// One sprite: its source rectangle (the whole image when empty) drawn centred on
    /// `center`, `scale` times its size, turned by `rotation` radians, each texel multiplied
    /// by `tint` (straight ARGB: white opaque leaves it as it is).
    struct Sprite {
        QPointF center;
        double scale = 1;
        double rotation = 0;
        QRect source;
        QRgb tint = ai_style::kSpriteWhite;
    };

    /// One line from `a` to `b`, `width` pixels wide, in `color` (straight ARGB).
    struct Line {
        QPointF a;
        QPointF b;
        double width = 1;
        QRgb color = ai_style::kSpriteWhite;
    };

    static constexpr double kMinLineWidth = 0.9;
    static constexpr double kMaxLineWidth = 2.2;

    AiCanvas();
    ~AiCanvas();
    AiCanvas(const AiCanvas &) = delete;
    AiCanvas &operator=(const AiCanvas &) = delete;

    /// Starts a frame of `logical` size at `dpr` device pixels per logical pixel, filled with
    /// `background` (premultiplied; transparent by default).
    void begin(QSizeF logical, qreal dpr = 1, QRgb background = 0);
    /// Ends the painter; the image is complete.
    void end();

    /// A painter on the frame in logical pixels (begun on first use after a batch).
    [[nodiscard]] QPainter &painter();
    [[nodiscard]] const QImage &image() const;
    [[nodiscard]] QImage &image();
    [[nodiscard]] QSizeF logicalSize() const { return m_logical; }
    /// The frame's size in device pixels (nothing is drawn or filled to tell it).
    [[nodiscard]] QSize deviceSize() const { return m_image.size(); }
    [[nodiscard]] qreal dpr() const { return m_dpr; }

    /// Makes `background` (premultiplied) the fill of a frame nothing is drawn on yet, in place
    /// of the one `begin` was given: a painter of its own ground spares filling twice. False
    /// (nothing done) once the frame is drawn on.
    bool setBackground(QRgb background);
    /// Copies `frame` over the whole frame in place of the background fill, when nothing is
    /// drawn yet and `frame` has the frame's format and holds the frame's size from pixel `from`
    /// on (a larger picture's part); false (nothing done) otherwise. Batches waiting to be drawn
    /// are drawn over it.
    bool cover(const QImage &frame, QPoint from = {});
    /// Adds `layer` over the background in place of the plain fill, magnified `factor` times
    /// (2 or 4) bilinearly, when nothing is drawn yet: soft shapes (clouds, nebulae, large
    /// glows) drawn into a small canvas begun at this frame's size and `dpr() / factor` cost a
    /// `factor`² part of their pixels. False (nothing done) on a frame already drawn on or a
    /// layer of another format. The frame shares the layer (no copy) until its rows are
    /// filled; batches waiting to be drawn and those added after it are drawn over it.
    bool underlay(const QImage &layer, int factor);
    /// Whether `underlay` takes a layer of the right format and factor now: nothing is drawn on
    /// the frame and no layer is under it yet. Batches added meanwhile leave it so.
    [[nodiscard]] bool takesUnderlay() const;
    /// Adds `layer` over everything drawn so far (saturating), magnified `factor` times (2 or 4)
    /// bilinearly from the frame's top left as `underlay` does: light drawn into a small canvas
    /// begun at this frame's size and `dpr() / factor` costs a `factor`² part of its pixels.
    /// `from` (device pixels, not negative) places the frame's top left at that pixel of the
    /// magnified layer: a layer of a larger picture adds its part under a frame of that part.
    /// Draws the waiting batches first and ends the painter. False (nothing done) on a layer of
    /// another format.
    bool addLayer(const QImage &layer, int factor, QPoint from = {});
    /// Draws `image` (premultiplied ARGB) magnified `factor` times without smoothing (each
    /// texel a `factor` × `factor` block of its colour) and composed over the frame, the frame's
    /// top left at device pixel `from` (not negative) of the magnified image: what QPainter's
    /// plain `drawImage` at that scale draws (a veil of one colour per tile), on this thread and
    /// without a heap block. Draws the waiting batches first and ends the painter. False
    /// (nothing done) on an image of another format.
    bool drawBlocks(const QImage &image, int factor, QPoint from = {});
    /// Draws `image` (premultiplied ARGB) scaled to `target` (logical pixels), sampled
    /// bilinearly and composed over the frame, on the pixels QPainter fills for `target`: what
    /// `QPainter::drawImage` with smooth transformation draws (within the rounding of its
    /// weights), on this thread and without a heap block once warm. Draws the waiting batches first
    /// and ends the painter; nothing on an image of another format.
    void drawScaled(const QImage &image, const QRectF &target);
    /// Threads (1 or 2, the calling one among them) a frame's pass shares its bands among; a
    /// second one is asked of the global thread pool for each pass and not waited for when it
    /// has not started by the time the calling thread has drawn every band. 1 by default.
    void setPassThreads(int threads);
    [[nodiscard]] int passThreads() const { return m_passThreads; }
    /// Whether sprites' stamps are copied eight pixels a step and lines drawn two runs of four a
    /// step (true by default where the processor can) or four pixels a step: the same pixels
    /// either way, for comparing the two. False when the processor cannot. Every canvas, any
    /// thread.
    static bool setWideCopies(bool wide);
    /// Keeps the painter begun from one frame to the next (false by default): `painter()` then
    /// hands it out as a begin leaves it (state, transform, clip, pen, brush, font and hints) but
    /// without the heap blocks a begin takes. Only for a canvas whose image is read where it
    /// stands (drawn from, its bits read or written) between frames: Qt copies an image whole
    /// while a painter is on it, and a second painter cannot begin on it.
    void setKeepsPainter(bool keep);
    /// Draws `sprites` of `source` (any format; converted once and kept by its cache key).
    void drawSprites(const QImage &source, std::span<const Sprite> sprites, Blend blend);
    /// Draws `lines`, anti-aliased or hard-edged; widths are held within 0.9 to 2.2.
    void drawLines(std::span<const Line> lines, bool antialias, Blend blend = Blend::sourceOver);

    /// The premultiplied ARGB of a straight colour.
    [[nodiscard]] static QRgb premultiplied(QRgb straight);

    /// The levels of one source rectangle: premultiplied copies halved in size down to 1 × 1,
    /// each with a one-texel transparent rim. Internal; public for the painting functions.
    struct Mips {
        struct Level {
            int width = 0;  ///< without the rim
            int height = 0; ///< without the rim
            int stride = 0; ///< width + 2
            std::vector<std::uint32_t> texels;
        };
        std::vector<Level> levels;
        std::uint32_t id = 0; ///< names the levels in the stamp cache
    };

    /// A small sprite resampled once at one size and sub-pixel phase (rim included), drawn
    /// again by copying. Internal.
    struct Stamp {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> texels;
    };

private:
    const Mips &mips(const QImage &source, QRect rect);
    const Stamp &stamp(const Mips &mips, std::size_t level, int sizeX, int sizeY, int phaseX,
                       int phaseY);
    /// Ends the frame's use of the painter (a kept one stays begun, see `setKeepsPainter`).
    void endPainter();
    /// Ends the painter itself, kept or not.
    void closePainter();
    /// Gives the kept painter the state a begin gives.
    void freshPainter();
    /// Fills the frame's rows not yet filled up to `end` with the background.
    void fillRows(int end) const;
    /// Fills rows `from` up to `to` (background and underlay), with `scratch` for a blended
    /// layer row; changes no state, so two threads may fill bands of their own.
    void fillRange(int from, int to, std::uint32_t *scratch) const;
    /// Draws band `b` of the `count` waiting batches, filling it first when not yet filled.
    void drawPassBand(int b, std::size_t count, int filled, std::uint32_t *scratch) const;
    /// Draws the waiting batches in one pass over the frame, filling it first where needed.
    void flush() const;

    // The frame is filled lazily (see `begin`), also through the const accessor.
    mutable QImage m_image;
    QRgb m_background = 0;
    mutable int m_filledRows = 0;
    /// The layer under the frame while its rows are being filled (see `underlay`).
    mutable QImage m_underlay;
    int m_underlayFactor = 1;
    /// The layer's row blended between two of its rows, and per frame column the layer column
    /// and weight (kept between frames).
    mutable std::vector<std::uint32_t> m_underlayRow;
    mutable std::vector<std::uint32_t> m_helperRow; ///< the helper thread's
    int m_passThreads = 1;
    std::vector<std::int32_t> m_underlayColumn;
    std::vector<std::uint16_t> m_underlayWeight;
    /// `drawScaled`'s texel pair and weight per frame column, and its row mixed between two.
    std::vector<std::int32_t> m_scaledColumn;
    std::vector<std::uint64_t> m_scaledWeight;
    std::vector<std::uint32_t> m_scaledRow;
    QSizeF m_logical;
    qreal m_dpr = 1;
    QPainter m_painter;
    bool m_painterOpen = false; ///< handed out for this frame (begun or kept)
    bool m_keepPainter = false;
    /// What the kept painter's last begin gave it.
    struct FreshState {
        QPen pen;
        QBrush brush;
        QBrush background;
        QFont font;
        Qt::BGMode backgroundMode = Qt::TransparentMode;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QPainter::RenderHints hints;
    };
    FreshState m_fresh;
    std::map<std::tuple<qint64, int, int, int, int>, std::unique_ptr<Mips>> m_mips;
    std::uint32_t m_nextMipsId = 1;
    std::unordered_map<std::uint64_t, Stamp> m_stamps;
    /// Caches trimmed while batches waiting to be drawn point into them, kept until the pass.
    struct Retired {
        std::map<std::tuple<qint64, int, int, int, int>, std::unique_ptr<Mips>> mips;
        std::unordered_map<std::uint64_t, Stamp> stamps;
    };
    mutable std::vector<Retired> m_retired;
    /// The stamps a batch has used, by a hash of their key: most batches draw one source at a
    /// few sizes and phases. Emptied for every batch, kept between them.
    struct StampMemo {
        std::uint64_t key = ~std::uint64_t(0);
        const Stamp *stamp = nullptr;
    };
    std::vector<StampMemo> m_stampMemo;
    struct Pending;
    std::unique_ptr<Pending> m_pending;
};
