#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map_style.h"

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
inline const QColor kCursorFrame(0xFFFBBF24);
inline const QColor kNoCompany(0xFF94A3B8);
inline const QColor kOnlineTab(0xFF7C3AED);
inline const QColor kAlertsPill(0xFFDC2626);
inline const QColor kDangerTint = QColor::fromRgba(0x24DC2626u);
inline const QColor kWarnTint = QColor::fromRgba(0x24D97706u);
inline const QColor kHeadAlertTint = QColor::fromRgba(0x21DC2626u);
inline const QColor kNoticeFill = QColor::fromRgba(0xEEB91C1Cu);

/// The outdated chip's fill, border and text in a palette.
struct ChipInks {
    QColor fill, border, text;
};
[[nodiscard]] inline ChipInks outdatedInks(bool dark)
{
    if (dark)
        return {QColor(0xFF431407), QColor(0xFF9A3412), QColor(0xFFFDBA74)};
    return {QColor(0xFFFFF7ED), QColor(0xFFFDBA74), QColor(0xFFC2410C)};
}
/// The demo or test badge's fill and text in a palette.
[[nodiscard]] inline std::pair<QColor, QColor> badgeInks(bool dark)
{
    if (dark)
        return {QColor(0xFF581C87), QColor(0xFFF5D0FE)};
    return {QColor(0xFFEDE9FE), QColor(0xFF5B21B6)};
}

/// A Material icon as an element, tinted.
[[nodiscard]] V2Item *material(const QString &name, qreal size, QColor color);

} // namespace live_map
