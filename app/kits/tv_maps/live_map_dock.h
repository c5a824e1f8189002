#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map_style.h"
#include "kits/tv_maps/maps_style.h"

#include <QPainterPath>

/// The pieces of the live map's side dock shared by its cards, rows and panels.
namespace live_map {

/// A floating panel of the dock: the palette's panel fill, line border and shadow, its corners
/// rounded (the top ones square under the tab bar, the bottom ones square over a card), its
/// children clipped to it.
class Panel final : public V2Item {
    Q_OBJECT
public:
    Panel(const LmPalette &palette, qreal radius, bool squareTop = false,
          bool squareBottom = false);
    /// Puts a child at a point of the panel.
    void add(V2Item *child, QPointF at);
    void resize(QSizeF size) override { setSize(size); }
    [[nodiscard]] QPainterPath shape() const override;
    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    [[nodiscard]] QPainterPath outline() const;

    QColor m_fill;
    QColor m_border;
    qreal m_radius;
    bool m_squareTop;
    bool m_squareBottom;
    V2Box::Shadow m_shadow;
};

/// The dock's fixed colours.
inline const QColor kCursorFrame(maps_style::kLiveMapDockCursorFrame);
inline const QColor kNoCompany(maps_style::kLiveMapDockNoCompany);
inline const QColor kOnlineTab(maps_style::kLiveMapDockOnlineTab);
inline const QColor kAlertsPill(maps_style::kLiveMapDockAlertsPill);
inline const QColor kDangerTint = QColor::fromRgba(maps_style::kLiveMapDockDangerTint);
inline const QColor kWarnTint = QColor::fromRgba(maps_style::kLiveMapDockWarnTint);
inline const QColor kHeadAlertTint = QColor::fromRgba(maps_style::kLiveMapDockHeadAlertTint);
inline const QColor kNoticeFill = QColor::fromRgba(maps_style::kLiveMapDockNoticeFill);

/// The outdated chip's fill, border and text in a palette.
struct ChipInks {
    QColor fill, border, text;
};
[[nodiscard]] inline ChipInks outdatedInks(bool dark)
{
    if (dark)
        return {QColor(maps_style::kOutdatedInksBlack), QColor(maps_style::kOutdatedInksDarkRed),
                QColor(maps_style::kOutdatedInksSandyBrown)};
    return {QColor(maps_style::kOutdatedInksFloralWhite),
            QColor(maps_style::kOutdatedInksSandyBrown),
            QColor(maps_style::kOutdatedInksChocolate)};
}
/// The demo or test badge's fill and text in a palette.
[[nodiscard]] inline std::pair<QColor, QColor> badgeInks(bool dark)
{
    if (dark)
        return {QColor(maps_style::kBadgeInksRebeccaPurple), QColor(maps_style::kBadgeInksThistle)};
    return {QColor(maps_style::kBadgeInksLavender), QColor(maps_style::kBadgeInksDarkOrchid)};
}

/// A Material icon as an element, tinted.
[[nodiscard]] V2Item *material(const QString &name, qreal size, QColor color);

} // namespace live_map
