#pragma once

// The 3D model viewer's software renderer: a `CadModel` seen through a `CadCamera` and drawn in
// a `CadStyle` becomes one list of screen triangles with a colour per corner, ordered far to
// near (4096 depth buckets, a counting sort), which the painters fill with the television kit's
// triangle filler in one pass. Surfaces, the section cut's fragments and the edges (two
// triangles each) are all in that list. The same renderer answers for the frame it built last:
// which triangle lies under a point, where a model point lands, how large a pixel is.
//
// A frame is made in model order: every triangle that goes into the list is written out whole
// (corners and colours) as it is met, then only those records are moved into drawing order. On
// a large model each pass is split into pieces of vertices, triangles or edges, run on threads
// of their own; the pieces keep model order among them, so the list is the same however the
// work is split.
//
// UI thread (the pieces run on the shared thread pool while it waits). A renderer reads its
// model and never changes it; every buffer is kept from frame to frame and only grows, so a
// frame of a size already seen allocates nothing.

#include "kits/tv_frame/tv_frame.h"
#include "viewers/cad3d/cad_mesh.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

/// The fields `CadCamera::copyWith` replaces; the others are kept.
struct CadCameraChange {
    std::optional<double> theta;
    std::optional<double> phi;
    std::optional<double> zoom;
    std::optional<double> panX;
    std::optional<double> panY;
};

/// The orbit camera, a value. `theta` turns about +y (0: the eye on the +z side, 90 on the +x
/// side); `phi` is the angle from +y (0 looks down, 90 level, 180 up); the fitting distance is
/// divided by `zoom`; `panX` and `panY` shift the orbit centre along the screen's right and up,
/// in model radii. Orthographic cameras (the 2D views) have a scale in pixels per model unit
/// (0 or less: the perspective camera's at the target) and an orbit centre of their own (none:
/// the model's centre).
struct CadCamera {
    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 40;

    double theta = 0;
    double phi = 90;
    double zoom = 1;
    double panX = 0;
    double panY = 0;
    bool ortho = false;
    double orthoScale = 0;
    std::shared_ptr<const CadVec3> target;

    /// A copy with the given fields replaced; `phi` is limited to 0..180 and `zoom` to
    /// 0.2..40, given or kept.
    [[nodiscard]] CadCamera copyWith(const CadCameraChange &change) const;

    /// Numbers by value (a NaN equals nothing), the orbit centre by identity.
    friend bool operator==(const CadCamera &, const CadCamera &) = default;
};

[[nodiscard]] size_t qHash(const CadCamera &camera, size_t seed = 0);

/// What one frame draws; the screen makes one per frame.
struct CadStyle {
    CadRenderMode mode = CadRenderMode::shaded;
    /// 0, 1 or 2: a section plane normal to x, y or z; below 0 none.
    int sectionAxis = -1;
    double sectionAt = 0;
    /// False cuts away the side above `sectionAt`, true the side below.
    bool sectionFlip = false;
    double explode = 0;
    /// Non-zero hides that part; empty hides none.
    std::vector<uint8_t> hidden;
    QHash<int, uint32_t> faceTint;
    QHash<int, uint32_t> partTint;
    /// Drawn for speed while the view moves: no silhouettes (and, in the painters, the reduced
    /// model).
    bool fast = false;
    double edgeWidth = 1;
};

/// The camera frame of one picture.
struct CadBasis {
    CadVec3 eye{};
    CadVec3 fwd{};
    CadVec3 right{};
    CadVec3 up{};
    double dist = 0;
    double focal = 0;
    bool ortho = false;
    double scale = 0;
    double cx = 0;
    double cy = 0;
    CadVec3 target{};
};

/// The screen axes of a frame: right, up and forward.
struct CadAxes {
    CadVec3 right{};
    CadVec3 up{};
    CadVec3 fwd{};
};

class CadRenderer final {
public:
    /// Colours of the frame (ARGB).
    static constexpr uint32_t kDefaultColor = 0xFF9AA6B5;
    static constexpr uint32_t kCutColor = 0xFFB8C2CF;

    explicit CadRenderer(std::shared_ptr<const CadModel> model);

    [[nodiscard]] const CadModel &model() const { return *m_model; }
    [[nodiscard]] double radius() const { return m_model->radius(); }

    /// The camera frame for a viewport of `size` pixels.
    [[nodiscard]] CadBasis basis(QSizeF size, const CadCamera &camera) const;
    /// Draws one frame: the triangles in drawing order, valid until the next `build`. Leaves
    /// the screen positions and what was drawn for the queries below. `filledAtSize` tells that
    /// the list is filled into a picture of `size` pixels as it stands: whole model triangles
    /// that cover no pixel centre of it are then left out of the list (they still count as
    /// drawn); a list that is transformed before filling keeps them.
    Vadu3dFrame build(QSizeF size, const CadCamera &camera, const CadStyle &style,
                      bool filledAtSize = true);
    /// Places the model for the queries below alone: the screen positions, what is drawn and
    /// what faces the viewer come out as `build` with the same arguments leaves them, and the
    /// frame answers for them as a built one does; but no list is made (no colours, depth
    /// order or edges), and the last list is no longer valid.
    void place(QSizeF size, const CadCamera &camera, const CadStyle &style);

    /// Where `point` (model coordinates, moved with `part`'s explode offset when both are given)
    /// lands under the last frame's camera; none before the first `build` and, in perspective,
    /// for a point not beyond the near distance.
    [[nodiscard]] std::optional<QPointF> project(const CadVec3 &point, double explode = 0,
                                                 int part = -1) const;
    /// The nearest triangle that the last frame drew under `point` (pixels), or -1.
    [[nodiscard]] int hitTest(QPointF point, const CadStyle &style) const;
    /// Whether the last frame was built for `size` and `camera` in a style that puts the same
    /// triangles at the same places as `style` (colours, edges and speed aside): the queries
    /// then answer as they would after a new `build` with them.
    [[nodiscard]] bool answersFor(QSizeF size, const CadCamera &camera,
                                  const CadStyle &style) const;
    /// Model units per pixel at the target's distance.
    [[nodiscard]] double worldPerPixel(QSizeF size, const CadCamera &camera) const;
    /// The last frame's screen axes; none before the first `build`.
    [[nodiscard]] std::optional<CadAxes> axes() const;

    /// What the last frame did with each triangle: 0 not drawn, 1 drawn (in wire mode: facing
    /// the viewer), 2 drawn as the cut interior; and whether it faced the viewer.
    [[nodiscard]] std::span<const uint8_t> visibility() const { return m_vis; }
    [[nodiscard]] std::span<const uint8_t> facing() const { return m_facing; }
    /// Screen positions of the last frame, per vertex.
    [[nodiscard]] QPointF screenPoint(int vertex) const
    {
        const ScreenVertex &at = m_screen[std::size_t(vertex)];
        return {at.x, at.y};
    }
    /// A part's explode direction: its box centre minus the model's centre.
    [[nodiscard]] CadVec3 partOffset(int part) const;
    /// The capacity of every frame buffer together (grows, never shrinks).
    [[nodiscard]] std::size_t bufferCapacity() const;

    /// `argb` with red, green and blue multiplied by `k` (rounded, halves away from zero,
    /// clamped), alpha kept.
    [[nodiscard]] static uint32_t shade(uint32_t argb, double k);

    /// The number of pieces each pass of a frame is split into; 0 (the default) chooses: two
    /// where there are two cores and the model has 200,000 triangles or more, else one. Every
    /// number gives the same frame.
    void setPieces(int pieces) { m_pieces = std::max(0, pieces); }
    /// The number of pieces the last `build` used.
    [[nodiscard]] int lastPieces() const { return m_lastPieces; }

private:
    /// A vertex as the frame saw it: screen position, view depth and the default colour shaded
    /// at it (most corners take that one), together because the triangles read them together.
    struct alignas(16) ScreenVertex {
        float x, y, z;
        uint32_t shade;
    };
    struct Point {
        double x, y, z, k, sd;
    };
    /// A triangle of the list as staged: its screen corners and their colours.
    struct Staged {
        float pos[6];
        uint32_t col[3];
    };
    /// A piece's run of staging records: where it starts, how many it holds and how many fall
    /// into each depth bucket.
    struct Piece {
        std::size_t base = 0;
        std::size_t count = 0;
        uint32_t *hist = nullptr;
    };

    /// `build` and `place`: the list is made only when `listed`.
    Vadu3dFrame frame(QSizeF size, const CadCamera &camera, const CadStyle &style,
                      bool filledAtSize, bool listed);
    /// What `build` finds drawn and facing, from the screen positions `place` has just set.
    void markDrawn(const CadStyle &style, int pieces);
    [[nodiscard]] std::optional<std::array<double, 3>> proj(const CadBasis &basis, double x,
                                                            double y, double z) const;
    [[nodiscard]] int bucketOf(double z) const;
    /// The next record of `piece`, counted in `bucket`.
    Staged &stage(Piece &piece, int bucket);
    void stageTri(Piece &piece, const std::array<double, 6> &xy,
                  const std::array<uint32_t, 3> &colors, int bucket);
    void clip(Piece &piece, int t, uint32_t color, int bucket, const CadStyle &style);

    std::shared_ptr<const CadModel> m_model;
    std::vector<float> m_wx, m_wy, m_wz, m_k, m_sd;
    std::vector<ScreenVertex> m_screen;
    std::vector<uint8_t> m_vis, m_facing;
    std::vector<uint16_t> m_triBucket; ///< depth bucket per triangle, where the frame took one
    std::vector<float> m_partOff;
    std::optional<CadBasis> m_last;
    /// What the last frame was built for, as far as where and what it drew goes.
    QSizeF m_lastSize;
    CadCamera m_lastCamera;
    CadStyle m_lastPlace;

    int m_pieces = 0;
    int m_lastPieces = 1;

    // Per frame. The records are left unset until staged: a piece's run is only written as far
    // as it goes.
    double m_near = 0;
    double m_zBase = 0;
    double m_zSpan = 1;
    std::size_t m_count = 0;
    std::unique_ptr<Staged[]> m_staged;
    std::unique_ptr<uint16_t[]> m_stagedBucket;
    std::size_t m_stagedCapacity = 0;
    std::vector<uint32_t> m_hist;
    std::unique_ptr<float[]> m_outPos; ///< as many records as the staging holds
    std::unique_ptr<uint32_t[]> m_outCol;
};
