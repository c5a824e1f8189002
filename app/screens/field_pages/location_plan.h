#pragma once

#include "core/json.h"
#include "screens/field_pages/model/location_page.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class KImage;
class KZoomImageView;

namespace area::field_pages {

/// The zones of a plan, shared: the plan's zones layer repaints only for another list object.
using PlanZones = std::shared_ptr<const QList<LocationPlanZone>>;
/// Draws the zones on a plan drawn `size` large, `planWidth` plan units wide.
using PlanZonePainter = std::function<void(QPainter &painter, QSizeF size, double planWidth,
                                           const QList<LocationPlanZone> &zones)>;

/// One zone of a plan as the plan painter draws it, at the drawn size.
struct PlanShape {
    QRectF rect;
    qreal radius = 0;
    QColor fill; ///< opaque; drawn at 75 %
    QColor outline;
    qreal outlineWidth = 0;
    bool current = false;
    QString label;
    int fontPx = 0;
    /// The width the label is laid out in, and where its top-left corner goes.
    qreal labelWidth = 0;
    QPointF labelAt;
};

/// The zones of a plan `planWidth` units wide drawn `drawnWidth` pixels wide (k = drawn ÷ plan
/// width): each a rectangle of x·k, y·k, w·k, h·k with corners of 8·k; the fill the zone's,
/// the outline 5 (current) or 2 (others) times k
/// kept within 0.5 and 2, teal for the current zone, slate for the others; the label at 18·k px
/// within 8 and 16, laid out in w·k − 8 within 10 and 2000 from (x + 6, y + 6)·k. A zone
/// without x, y, w or h is left out; a plan width that is no
/// positive number gives none. In list order (later ones over earlier ones).
[[nodiscard]] QList<PlanShape> planShapes(double planWidth, double drawnWidth,
                                          const QList<LocationPlanZone> &zones);

/// The locations page's zone painter for `PlanZonesLayer`: the zones of `planShapes` filled at
/// 75 %, outlined, and labelled in #142544 in at most two lines cut with "…", extra bold for the
/// current zone, medium for the others, at pixel sizes the text scale does not change.
void LocationPlanPainter(QPainter &painter, QSizeF size, double planWidth,
                         const QList<LocationPlanZone> &zones);

/// The zones layer of a plan: the zones drawn by its painter into a kept picture, which is
/// drawn again only for a different zones list (by identity, not by contents) or a new size.
/// Lets the pointer through. Owned by its plan; UI thread.
class PlanZonesLayer final : public QWidget {
    Q_OBJECT
public:
    PlanZonesLayer(double planWidth, PlanZones zones, QWidget *parent = nullptr);

    /// Takes a zones list; the picture is drawn again only when it is another list object.
    void setZones(PlanZones zones);
    [[nodiscard]] const PlanZones &zones() const { return m_zones; }
    /// The painter of the zones (none: nothing is drawn); the picture is drawn again.
    void setPainter(PlanZonePainter painter);
    /// How many times the picture was drawn.
    [[nodiscard]] int renders() const { return m_renders; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    double m_planWidth;
    PlanZones m_zones;
    PlanZonePainter m_painter;
    QImage m_picture;
    bool m_stale = true;
    int m_renders = 0;
};

/// The plan area inside the zoom view: keeps width ÷ height at the plan's aspect ratio, the
/// background picture (when given) and the zones layer over it, both filling it.
class PlanCanvas final : public QWidget {
    Q_OBJECT
public:
    PlanCanvas(double aspectRatio, QWidget *background, PlanZonesLayer *zones,
               QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_ratio;
    QPointer<QWidget> m_background;
    PlanZonesLayer *m_zones;
};

/// The floor plan of a location: the plan at the aspect ratio plan width ÷ plan height (a height
/// of 0 or less counts as 1) across the width it is given, in a zoom view from 1 to 5 times;
/// inside it, filling the plan, the background picture when `backgroundUrl` is not empty
/// (`KImage`: fitted whole and centred, the user's picture header, #F1F5F9 while it loads,
/// nothing at all when it fails) and over it the zones layer. A plan width of 0 or less, or not
/// finite, gives an empty plan (no height, no layers). Owned by its parent; UI thread.
class LocationPlanView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 5.0;

    LocationPlanView(double planWidth, double planHeight, PlanZones zones,
                     const QString &backgroundUrl, QWidget *parent = nullptr);

    /// Plan width ÷ plan height (0 for an empty plan).
    [[nodiscard]] double aspectRatio() const { return m_ratio; }
    [[nodiscard]] bool isEmpty() const { return m_ratio <= 0; }
    [[nodiscard]] KZoomImageView *zoomView() const { return m_zoom; }
    /// The zones layer (null for an empty plan).
    [[nodiscard]] PlanZonesLayer *zonesLayer() const { return m_zones; }
    /// The background picture (null without an address or for an empty plan).
    [[nodiscard]] KImage *background() const { return m_background; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    double m_ratio = 0;
    KZoomImageView *m_zoom = nullptr;
    PlanZonesLayer *m_zones = nullptr;
    KImage *m_background = nullptr;
};

} // namespace area::field_pages
