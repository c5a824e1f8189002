#pragma once

#include "screens/automation_finance/automation_finance_palette.h"
#include "screens/automation_finance/model/dx_finance_page.h"
#include "ui/kit/kpi.h"
#include "ui/kit/placing_layout.h"
#include "ui/kit/tappable.h"
#include "ui/theme/chip_style.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class KKitLabel;
class QPainter;
class QVBoxLayout;

/// The building blocks of the DX finance page's tabs: painted boxes, pills, buttons, the tab
/// strip's tabs, the sub-tab chips, figure tiles, flow bars, the grid of equal cells and the
/// sideways scroller of the invoice table. Each is owned by its parent; UI thread.
namespace area::automation_finance {

inline constexpr int kBoxRadius = 12;
inline constexpr int kButtonHeight = 36;
inline constexpr int kButtonRadius = 9;
inline constexpr int kButtonPadding = 12;
inline constexpr int kButtonIcon = 15;
inline constexpr int kButtonGap = 6;
inline constexpr qreal kButtonText = 13;
inline constexpr qreal kSmallText = 12;
inline constexpr int kPillDot = 6;

/// A status pill: 11-pixel demibold text in a tone of `tone` (`palette::toneOf`) on its pale
/// ground, 20 high, padding 8, measured to the text in fractions rounded up; with a dot in the
/// text's colour 6 wide and 5 before the text unless `dot` is false.
[[nodiscard]] KChipStyle dxfPill(QStringView tone, bool dot = true);
/// A pill of `dxfPill(tone, dot)` as a widget of a fixed size, its text the accessible name.
[[nodiscard]] KChipLabel *dxfPillLabel(const QString &text, QStringView tone, bool dot = true,
                                       QWidget *parent = nullptr);

/// A payment pill: 11-pixel bold text after a 13-pixel icon (4 before the text) in a tone of
/// `tone` (`palette::toneOf`) on its pale ground, a 1-pixel border in the text's colour at 30 %
/// half a pixel inside, 22 high, padding 8, measured to the text exactly.
[[nodiscard]] KChipStyle dxfPayPill(QStringView tone);
/// A pill of `dxfPayPill(tone)` showing the line icon `icon` as a widget of a fixed size, its
/// text the accessible name; its tone word and icon name are properties ("tone", "iconName")
/// for whoever looks for them.
[[nodiscard]] KChipLabel *dxfPayPillLabel(const QString &text, const QString &tone,
                                          const QString &icon, QWidget *parent = nullptr);

/// A plain-text label of `px` in `weight` and `color`; wrapping unless `oneLine`.
[[nodiscard]] KKitLabel *dxfLabel(const QString &text, qreal px, QFont::Weight weight,
                                  const QColor &color, bool oneLine = false);

/// A white box (or a left-to-right gradient) with a 1 px border and 12 px corners; with an
/// accent, a bar of that colour `accentWidth` thick along the left edge (the top one when
/// `top`). Its layout (`column()`) keeps `padding` inside, and the accent's room.
class DxfBox final : public QWidget {
    Q_OBJECT
public:
    DxfBox(std::optional<QColor> accent, QMargins padding, bool top = false, int accentWidth = 3,
           QWidget *parent = nullptr);
    void setGradient(const QColor &from, const QColor &to);
    void setFill(const QColor &fill) { m_fill = fill; }
    void setBorder(const QColor &border) { m_border = border; }
    /// Draws no border and no corners (a row of a list inside a section).
    void setPlain(bool plain) { m_plain = plain; }
    /// A 1 px rule along the bottom edge.
    void setRule(bool rule) { m_rule = rule; }
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    [[nodiscard]] std::optional<QColor> accent() const { return m_accent; }
    [[nodiscard]] QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_accent;
    bool m_top;
    int m_accentWidth;
    QColor m_fill = palette::kWhite;
    QColor m_border = palette::kBorder;
    std::optional<std::pair<QColor, QColor>> m_gradient;
    bool m_plain = false;
    bool m_rule = false;
    QVBoxLayout *m_column;
};

/// A button 36 px high: an icon, 6 px and the label; filled brand blue when primary, else
/// outlined. Its view key is "dxf-" and its key name.
class DxfButton final : public KTappable {
    Q_OBJECT
public:
    DxfButton(const QString &label, const QString &icon, const QString &keyName, bool primary,
              QWidget *parent = nullptr);
    [[nodiscard]] bool isPrimary() const { return m_primary; }
    [[nodiscard]] QString label() const { return text(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_primary;
};

/// A compact icon button (the PDF and group buttons of the invoice rows), with a tooltip.
class DxfIconButton final : public KTappable {
    Q_OBJECT
public:
    DxfIconButton(const QString &icon, const QColor &color, const QString &tip,
                  QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
};

/// A tab of the tab strip, or a sub-tab chip of the invoices: icon, label and, when not empty,
/// a badge. A tab selected has a white ground and a 2 px brand line below; a chip selected is
/// filled #1D4ED8 with white ink.
class DxfTabButton final : public KTappable {
    Q_OBJECT
public:
    enum class Shape { Tab, Chip };
    DxfTabButton(Shape shape, const QString &icon, const QString &label, QString badge,
                 bool selected, QWidget *parent = nullptr);
    [[nodiscard]] const QString &badge() const { return m_badge; }
    /// Draws the badge also when it is empty (the costs' sub-view switch).
    void setAlwaysBadge(bool always)
    {
        m_alwaysBadge = always;
        updateGeometry();
    }
    [[nodiscard]] bool alwaysBadge() const { return m_alwaysBadge; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    [[nodiscard]] QString label() const { return text(); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
    QString m_icon;
    QString m_badge;
    bool m_selected;
    bool m_alwaysBadge = false;
};

/// A figure tile (`KKpiTile` with a badge and a figure at its right end): a 32 px icon square
/// in the colour at 10 %, the label over an optional second line, and the value at the right
/// end in large heavy ink (scaled down to fit). Tappable only when `tappable`; it follows the
/// text scale.
[[nodiscard]] KKpiTile *dxfTile(const QString &icon, const QString &label, const QString &value,
                                const QColor &color, const QString &sub, bool tappable,
                                QWidget *parent = nullptr);

/// A flow bar: the icon and label at the left, the amount at the right, all in the bar's
/// colour, and under them a rounded track filled to `percent` (cut to a whole number, held to
/// 0 … 100).
class DxfBar final : public QWidget {
    Q_OBJECT
public:
    DxfBar(const QString &icon, QString label, QString amount, double percent, const QColor &color,
           QWidget *parent = nullptr);
    /// The filled part of the track, 0 … 1.
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_label;
    QString m_amount;
    double m_fraction;
    QColor m_color;
};

/// A grid of equal cells: as many columns as cells of `minCellWidth` fit (1 … `maxCols`),
/// each (width − (columns − 1)) / columns wide, in reading order with 1 px gaps.
class DxfGridLayout final : public KPlacingLayout {
public:
    DxfGridLayout(QWidget *parent, int maxCols, double minCellWidth);

    [[nodiscard]] int columnsAt(int width) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

private:
    int place(const QRect &rect, bool apply) const override;

    int m_maxCols;
    double m_minCell;
};

/// Holds a view of `minWidth` at least: wider room stretches it, narrower room scrolls it
/// sideways. Its height follows the view's height for the width it gets.
class DxfSideScroll final : public QScrollArea {
    Q_OBJECT
public:
    DxfSideScroll(QWidget *view, int minWidth, QWidget *parent = nullptr);
    /// Whether the view is wider than the room (it scrolls sideways).
    [[nodiscard]] bool scrolls() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_view;
    int m_minWidth;
};

/// A round dot 8 px across.
class DxfDot final : public QWidget {
    Q_OBJECT
public:
    explicit DxfDot(const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

/// The cost ceiling's bar, 12 px high: the track, the fill, the over-ceiling segment and the
/// marker, laid out by `DxfCeiling::barAt` over the bar's width.
class DxfCeilingBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 12;
    explicit DxfCeilingBar(DxfCeiling ceiling, QWidget *parent = nullptr);
    [[nodiscard]] DxfCeiling::Bar parts() const { return m_ceiling.barAt(width()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DxfCeiling m_ceiling;
};

/// A stacked bar 10 px high with rounded ends: segments in proportion to their weights.
class DxfStackBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 10;
    explicit DxfStackBar(QList<std::pair<QColor, int>> segments, QWidget *parent = nullptr);
    [[nodiscard]] const QList<std::pair<QColor, int>> &segments() const { return m_segments; }
    /// The segments' widths in a bar `width` wide.
    [[nodiscard]] QList<double> widthsAt(double width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::pair<QColor, int>> m_segments;
};

/// A service's mark: a 30 px rounded square in its colour at 12 % holding its Font Awesome
/// icon in the colour; a class the icon table lacks, or none, shows the layers icon.
class DxfServiceIcon final : public QWidget {
    Q_OBJECT
public:
    DxfServiceIcon(const QString &icon, const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] const QIcon &icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    QColor m_color;
};

} // namespace area::automation_finance
