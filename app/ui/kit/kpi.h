#pragma once

#include "ui/kit/tappable.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <optional>

/// A key-figure tile on the kit's card: a 36×36 icon box in `color`, then the label (one line,
/// cut) above the figure (bold 20, one line, scaled down to fit). Variant: a stripe of `color`
/// along the card's left edge (`setStripe`, the floor's figures). Tappable when `tappable`;
/// clicking emits clicked(). Owned by its parent; UI thread.
class KKpiTile final : public KTappable {
    Q_OBJECT
public:
    KKpiTile(QIcon icon, QString label, QString value, QColor color,
             std::optional<QColor> valueColor = std::nullopt, bool tappable = false,
             QWidget *parent = nullptr);

    void setValue(const QString &value);
    /// A stripe of the tile's colour `width` pixels wide along the card's left edge (0: none).
    void setStripe(int width);
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QRectF cardRect() const;

    QIcon m_icon;
    QString m_label;
    QString m_value;
    QColor m_color;
    QColor m_valueColor;
    int m_stripe = 0;
};

/// Tiles two per row in equal halves (8-pixel gaps), a row as tall as its tallest tile; an odd
/// last tile keeps the left half. Owned by its screen; UI thread.
class KKpiGrid final : public QWidget {
    Q_OBJECT
public:
    explicit KKpiGrid(QList<QWidget *> tiles = {}, QWidget *parent = nullptr);
    void setTiles(QList<QWidget *> tiles);
};
