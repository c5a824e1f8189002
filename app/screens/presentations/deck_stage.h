#pragma once

#include "screens/presentations/deck_model.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

/// The still parts of the stage for one rounded size, device pixel ratio, theme and palette, in
/// device pixels. The haze is the same across the whole width and the glow only sways
/// sideways, so the glow picture carries the haze already wherever nothing is drawn between
/// them; only the rows where the floor meets the haze keep it apart:
/// - the glow picture: the background and the two glows, wider than the canvas by the glow's
///   sway on either side, under the haze outside the floor's band;
/// - the haze image: the haze over the floor's band, drawn over the floor on every frame;
/// - the glow picture's rows as runs of one colour (the glows are smooth: a row holds some
///   sixty to a hundred runs whatever its width), read by frames composed straight into pixels:
///   a bit a pixel where a run begins, and the runs' colours.
/// Owned by its player; UI thread.
class DxStageCache {
public:
    /// Makes both pictures unless they exist for this rounded size, device pixel ratio, theme
    /// and palette.
    void ensure(QSizeF size, bool light, const DxPalette &palette, qreal ratio = 1);
    void dispose();
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QImage &glow() const { return m_glow; }
    [[nodiscard]] const QImage &haze() const { return m_haze; }
    /// Device pixels of the glow picture beyond each side of the canvas.
    [[nodiscard]] int margin() const { return m_margin; }
    /// The device row where the haze image starts.
    [[nodiscard]] int hazeTop() const { return m_hazeTop; }
    /// Times the pictures were made (tests).
    [[nodiscard]] int builds() const { return m_builds; }
    /// Whether the glow picture is also held as runs: it is opaque.
    [[nodiscard]] bool hasRuns() const { return !m_runStarts.empty(); }
    /// Where the runs of the glow picture's row `row` begin: bit x % 64 of word x / 64 is set
    /// when pixel x has another colour than pixel x − 1 (never for pixel 0). Two words of
    /// zeros follow the row's last, so that any 64 bits from the row's pixels on can be read
    /// at once.
    [[nodiscard]] const quint64 *runStartsOf(int row) const
    {
        return m_runStarts.data() + std::size_t(row) * std::size_t(m_runWords);
    }
    /// The colours of the runs of the glow picture's row `row`, in order, then
    /// `kRunPadding` copies of the last (so that a run's colour and the next few can be
    /// read as one block).
    [[nodiscard]] const QRgb *runColoursOf(int row) const
    {
        return m_runColours.data() + m_runStart[std::size_t(row)];
    }
    /// The number of colours `runColoursOf(row)` holds, its padding included.
    [[nodiscard]] int runColourCount(int row) const
    {
        return int(m_runStart[std::size_t(row) + 1] - m_runStart[std::size_t(row)]);
    }
    static constexpr int kRunPadding = 16;

private:
    void makeRuns();

    QString m_key;
    QImage m_glow;
    QImage m_haze;
    std::vector<quint64> m_runStarts;
    std::vector<QRgb> m_runColours;
    std::vector<std::size_t> m_runStart;
    int m_runWords = 0;
    int m_margin = 0;
    int m_hazeTop = 0;
    int m_builds = 0;
};

/// What a frame of the stage looks at.
struct DxStageInput {
    double time = 0;   ///< stage seconds (run only while the player plays in the foreground)
    double camera = 0; ///< the camera's station (one per move between slides)
    bool light = false;
    DxPalette palette;
    QString effect = QStringLiteral("grid");
};

/// The floor's perspective for a canvas and a camera position.
struct DxStageFloor {
    double width = 0;
    double height = 0;
    double horizon = 0;  ///< h0
    double eye = 0;      ///< the camera height
    double vanishX = 0;  ///< the vanishing point's x
    double sideways = 0; ///< the camera's place across the floor, in floor units

    [[nodiscard]] static DxStageFloor of(QSizeF size, double camera);
    /// The screen point of the floor point `x` across, `z` deep (z > 0).
    [[nodiscard]] QPointF project(double x, double z) const;
    /// The depths of the cross lines drawn at stage time `time` (those on the canvas).
    [[nodiscard]] QList<double> crossLines(double time) const;
};

/// Paints a frame of the stage: the glow (swaying with the camera), the floor of rails and
/// flowing cross lines, the routes' streaks, the haze, and the effect's particles. A canvas
/// without area paints nothing. The pictures are made for the painter's device pixel ratio.
void dxPaintStage(QPainter &painter, QSizeF size, const DxStageInput &input, DxStageCache &cache);

/// One particle of the stage's shared list of 32 (fixed for every run).
struct DxDust {
    double x, y, z, phase;
};
[[nodiscard]] const QList<DxDust> &dxDust();
