#pragma once

// The frame kit's software renderer of 3D models (see tv_frame.h).

#include "kits/tv_frame/frame.h"

// The kit's software renderer of 3D models: every frame the CPU projects the vertices through an
// orbit camera, lights them with one light fixed to the camera, culls back faces, orders the
// triangles far to near in 4096 depth buckets and fills them into an image, blending the corner
// colours across each triangle (painter's algorithm, no depth buffer). A blurred oval under the
// model stands for its contact shadow. No graphics card is used; UI thread.

class QPainter;

/// The orbit camera: `theta` turns about the vertical axis (degrees, any value), `phi` is the
/// angle from straight above (0 looks down from the top, 90 from the side), `zoom` a factor.
/// The plain constructor takes the values as they are; `copyWith` limits `phi` to 0..180 and
/// `zoom` to 0.35..12. Value type.
struct Vadu3dCamera {
    static constexpr double kMinZoom = 0.35;
    static constexpr double kMaxZoom = 12;

    double theta = -35;
    double phi = 62;
    double zoom = 1;

    bool operator==(const Vadu3dCamera &) const = default;

    [[nodiscard]] Vadu3dCamera copyWith(std::optional<double> newTheta,
                                        std::optional<double> newPhi = std::nullopt,
                                        std::optional<double> newZoom = std::nullopt) const;
};

/// The camera frame of one picture: distance from the model's centre, eye point, focal length
/// in pixels and the unit vectors forward, right and up (y is up in the world).
struct Vadu3dBasis {
    double distance = 0;
    std::array<double, 3> eye{};
    double focal = 0;
    std::array<double, 3> forward{};
    std::array<double, 3> right{};
    std::array<double, 3> up{};
    double nearDistance = 0;
};

/// The triangles of one frame in drawing order: x, y of three corners per triangle and one
/// ARGB colour per corner. Valid until the next `build`.
struct Vadu3dFrame {
    std::span<const float> positions;
    std::span<const std::uint32_t> colors;

    [[nodiscard]] std::size_t triangleCount() const { return colors.size() / 3; }
};

/// Draws one loaded model. Built once per model on the UI thread: every work list is sized here
/// and reused by every frame, so a frame allocates nothing (the canvas image is kept while the
/// size holds).
class Vadu3dRenderer final {
public:
    explicit Vadu3dRenderer(std::shared_ptr<const Vadu3dModel> model);

    [[nodiscard]] const Vadu3dModel &model() const { return *m_model; }
    [[nodiscard]] std::array<double, 3> center() const { return m_center; }
    /// Half the bounds' diagonal, at least 1e-6.
    [[nodiscard]] double radius() const { return m_radius; }

    /// The camera frame for a picture of `size`; `phi` is kept within 0.05..179.95 degrees.
    [[nodiscard]] Vadu3dBasis basis(QSizeF size, const Vadu3dCamera &camera) const;
    /// Projects, lights, culls and orders the model's triangles for a picture of `size`.
    /// Triangles with a non-finite corner or depth are left out.
    Vadu3dFrame build(QSizeF size, const Vadu3dCamera &camera);
    /// The contact shadow's box in picture coordinates, or none (camera nearly overhead, the
    /// model's floor behind the eye, or a box without area).
    [[nodiscard]] std::optional<QRectF> floor(QSizeF size, const Vadu3dCamera &camera) const;

    /// The depth key (0 nearest … 4095 farthest) of each triangle kept by the last `build`, in
    /// model order, with the triangle numbers beside them.
    [[nodiscard]] std::span<const std::uint16_t> keys() const { return {m_key.data(), m_kept}; }
    [[nodiscard]] std::span<const std::uint32_t> kept() const { return {m_order.data(), m_kept}; }
    /// The triangle numbers of the last `build` in drawing order.
    [[nodiscard]] std::span<const std::uint32_t> drawOrder() const
    {
        return {m_sorted.data(), m_kept};
    }

    /// Paints the shadow and the model into a `size` box at the painter's origin, at the
    /// painter's device resolution.
    void paint(QPainter &painter, QSizeF size, const Vadu3dCamera &camera);

    /// Fills `frame`'s triangles into `image` (ARGB32 premultiplied), corner colours blended
    /// across each triangle, later triangles over earlier ones. Positions are in image pixels.
    /// A triangle whose corners are not all opaque is composed over the image by its
    /// interpolated alpha (source over). Only rows `rowBegin` up to `rowEnd` are touched, so
    /// that bands of one image may be filled on several threads.
    static void fill(QImage &image, const Vadu3dFrame &frame, int rowBegin = 0,
                     int rowEnd = std::numeric_limits<int>::max());

    /// Orders `count` keys far to near: triangle numbers by bucket 4095 − key, model order kept
    /// within a bucket. `hist` holds 4097 counters; `out` receives `order` rearranged.
    static void countingSort(const std::uint16_t *keys, const std::uint32_t *order,
                             std::size_t count, std::uint32_t *hist, std::uint32_t *out);

    /// The 1024-entry sRGB encoding table shared by every renderer.
    [[nodiscard]] static const std::array<std::uint8_t, 1024> &srgbTable();

private:
    std::shared_ptr<const Vadu3dModel> m_model;
    std::array<double, 3> m_center{};
    double m_radius = 1e-6;

    std::vector<float> m_sx, m_sy, m_sz;
    std::vector<std::uint32_t> m_rgb;
    std::vector<std::uint16_t> m_key;
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_sorted;
    std::vector<float> m_outPos;
    std::vector<std::uint32_t> m_outCol;
    std::vector<std::uint32_t> m_hist;
    std::size_t m_kept = 0;

    QImage m_canvas;
    QImage m_shadow;
    std::vector<float> m_shadowPlane;
    std::vector<float> m_shadowLine;
};
