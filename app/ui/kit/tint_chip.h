#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

class QFont;
class QPainter;
class QRect;

/// A pill-shaped chip: the optional icon (13 px, 4 px before the text) and the label in bold
/// 12-px `color` on a 12 % fill of it, 8 px of inner space at the sides and 3 above and below,
/// on one line that ends in "…" when the chip is given less than it asks for. An empty label
/// shows nothing and takes no room (the chip stays hidden). Painted by `kPaintChip`. Owned by
/// its parent; UI thread.
class KTintChip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 3;
    static constexpr int kIconSide = 13;
    static constexpr int kIconGap = 4;
    static constexpr qreal kFontPx = 12;
    static constexpr double kFill = 0.12;

    KTintChip(const QString &label, const QColor &color, const QString &icon = {},
              QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] const QString &icon() const { return m_icon; }
    /// The label as painted at the chip's width ("…" at the end when cut).
    [[nodiscard]] QString shownLabel() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    void setVisible(bool visible) override;

    /// The chip's font made from `base` (12 px, bold).
    [[nodiscard]] static QFont pillFont(const QFont &base);
    /// The size a chip of `label` asks for in `font` (a `pillFont`), with room for an icon when
    /// `withIcon`; 0 × 0 for an empty label.
    [[nodiscard]] static QSize pillSize(const QString &label, const QFont &font,
                                        bool withIcon = false);
    /// Paints a chip into `box` as the widget draws itself: the label cut with "…" when the box
    /// is narrower than it asks; nothing for an empty label. Painted lists draw their chips so.
    static void paintPill(QPainter &painter, const QRect &box, const QString &label,
                          const QColor &color, const QFont &font, const QString &icon = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QFont chipFont() const;
    [[nodiscard]] int leading() const;

    QString m_label;
    QColor m_color;
    QString m_icon;
};
