#pragma once

#include "ui/kit/tappable.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QSizePolicy>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

/// One text line of a stacked key-figure tile: its text in `font` and `color`, `height` pixels
/// high (0: the font's height), then `gapBelow` pixels to the next line (less than 0: they
/// overlap). Cut with "…" to the card's inner width unless `whole`. With `fitMinPx` > 0 a
/// pixel-sized font shrinks, not below that size, until the text fits the inner width. With
/// `maxLines` > 1 the text wraps into at most that many lines of `height` each, the last cut.
/// A line `beside` the one before stands on its row, right after it: the line before takes its
/// text's width and 2 pixels (at most what leaves this one its own and 2, at least a third of
/// the row), this one the rest; both keep to one line, cut, and the row is as high as the first.
/// With `breakAtSpaces` a wrapped line breaks after the most characters that fit, back at the
/// last space among them when there is one (so a word longer than the row is cut where the row
/// ends), and the last line is cut. A line takes at least `keepLines` lines' height, however few
/// its text fills. With `figures` the digits stand in cells of one width, so figures line up
/// and do not jump as they change (the text is not cut). On baselines (`KKpiStack::onBaselines`)
/// a line `beside` the one before follows its cut text on its baseline, cut to what is left of
/// the row; a line `atBottom` stands with its descent `padBottom` above the card's bottom edge;
/// `gapBelow` adds to the step to the next line.
struct KKpiLine {
    QString text;
    QFont font;
    QColor color;
    int height = 0;
    int gapBelow = 0;
    bool whole = false;
    int fitMinPx = 0;
    int maxLines = 1;
    bool beside = false;
    bool breakAtSpaces = false;
    int keepLines = 0;
    bool figures = false;
    bool atBottom = false;
};

/// The icon badge of a stacked tile: a `size` square `left` pixels in from the card's left
/// edge, centred in its height (on a whole pixel when `wholePixels`), filled with `fill`
/// (rounded by `radius`; outlined in `line` when that is valid), and `icon` `iconInset` pixels
/// inside it, tinted with `iconColor` when that is valid, else painted as it is. The lines
/// start `gap` pixels right of the badge.
struct KKpiBadge {
    QIcon icon;
    QColor iconColor;
    int iconInset = 8;
    int left = 12;
    int size = 36;
    qreal radius = 8;
    QColor fill;
    QColor line;
    bool wholePixels = false;
    int gap = 10;
};

/// A figure at the right end of a stacked tile (the finance pages' figures): `text` in the kit's
/// font of `px` and `weight`, a pixel smaller at a time (not below `minPx`) until it takes at
/// most `share` of the room right of the badge, and cut to that share. The lines then stand in
/// the room left of it, less `gap`, each as high as its font to the fraction of a pixel, the
/// block in the middle of the card's height, each line cut in fractional metrics (their
/// `height`, `gapBelow` and wrapping are not read).
struct KKpiTrailing {
    QString text;
    qreal px = 18;
    qreal minPx = 10;
    QFont::Weight weight = QFont::Black;
    QColor color;
    qreal share = 0.55;
    qreal gap = 8;
};

/// The stacked variant of the key-figure tile: lines one above another (figure over label, or
/// label, figure and sub-line) on a rounded card with a 1-pixel line, `pad` pixels in from each
/// side; the lines start `top` pixels down, or sit in the middle when `top` is negative. A
/// marker (a small rounded bar of `markerColor`) may stand at the card's top-left pad. The
/// card is `width / aspect` high when `aspect` > 0, else as high as `size` says. With a
/// `badge` the lines stand right of it, up to `pad` pixels from the right edge (at least
/// `minInner` wide), and `badgeTop`, when given, puts their top that many pixels below the
/// badge's top. A ground without `line` is filled square when `radius` is 0. A `stripe` of
/// `stripeColor` runs along the card's left edge: the rounded ground in that colour, cut
/// `stripe` pixels in. The tile answers a tap when `tappable`; its accessible name is
/// `accessibleName` when given.
struct KKpiStack {
    QList<KKpiLine> lines;
    QColor ground;
    QColor line;
    qreal radius = 12;
    int pad = 12;
    int top = -1;
    QSize marker;
    qreal markerRadius = 0;
    QColor markerColor;
    int stripe = 0;
    QColor stripeColor;
    double aspect = 0;
    QSize size{160, 0};
    QSize minimum{80, 0};
    QSizePolicy policy{QSizePolicy::Preferred, QSizePolicy::Preferred};
    std::optional<KKpiBadge> badge;
    std::optional<int> badgeTop;
    int minInner = 0;
    bool tappable = false;
    QString accessibleName;
    std::optional<KKpiTrailing> trailing;
    /// The card (ground and line) this many pixels inside the tile's rectangle, for tiles laid
    /// edge to edge in a row of their own.
    int inset = 0;
    /// The lines on their fonts' baselines to the fraction of a pixel (the automation board's
    /// figures): the first its ascent below `padY` under the card's top, each next one the
    /// last's descent and its own ascent lower, `pad` in from the card's left, each cut to the
    /// card's inner width by `cut` (else with "…"), the card outlined whatever its `radius`.
    bool onBaselines = false;
    int padY = 0;
    /// On baselines: the room kept right of the lines (less than 0: `pad`) and under a line
    /// `atBottom`.
    int padRight = -1;
    int padBottom = 0;
    std::function<QString(const QFontMetricsF &, const QString &, double)> cut;
    /// On baselines: what lies under the texts (an accent stripe, a sparkline), painted inside
    /// the card's rounded shape over its ground, which then fills that shape whole; the line is
    /// drawn over both.
    std::function<void(QPainter &, const QRectF &card)> underlay;
    /// The card's line this wide, the card half of it inside the tile's rectangle.
    qreal lineWidth = 1;
    /// For a tile whose layout follows where it stands (its window's width) or a change under
    /// way (a selection fading in): the stack to show now, asked before each paint and each
    /// size answer with the stack as given and the tile. None: the stack as given.
    std::function<KKpiStack(const KKpiStack &given, const QWidget &tile)> now;
};

/// The headed variant of the key-figure tile: a head of an icon (`icon`, `iconPx` square, in
/// `ink`) beside its label (kit text of `labelPx` and `labelWeight` in `ink`, wrapping at its
/// words, `headGap` pixels after the icon) over the figure (kit text of `valuePx` and
/// `valueWeight` in `valueColor`, "–" until one is set), laid out as kit views `margins` inside
/// a box of `ground` with a one-pixel `line` rounded by `radius`, `spacing` pixels between
/// head and figure (the floor station's figures). The tile is named `key`, its figure
/// "<key>-value".
struct KKpiHead {
    QString key;
    QString icon;
    int iconPx = 13;
    QColor ink;
    QString label;
    qreal labelPx = 11;
    QFont::Weight labelWeight = QFont::Bold;
    int headGap = 4;
    qreal valuePx = 20;
    QFont::Weight valueWeight = QFont::Bold;
    QColor valueColor;
    QMargins margins{10, 8, 10, 8};
    int spacing = 2;
    QColor ground;
    QColor line;
    qreal radius = 8;
};

/// A key-figure tile on the kit's card: a 36×36 icon box in `color`, then the label (one line,
/// cut) above the figure (bold 20, one line, scaled down to fit). Variants: a stripe of `color`
/// along the card's left edge (`setStripe`, the floor's figures); the stacked tile of lines
/// (`KKpiStack`: the daily report's day totals, the finance overview's figures; with an icon
/// badge, the directors' dashboards' figures and the tasks list's figure strip; with a stripe
/// and the figure beside its label, the receivables ledger's figures; with a title wrapped at
/// spaces over figures in cells of one width, the comparison chart's figures; with a badge and
/// a figure at the right end, the finance pages' figures; with its lines on their baselines,
/// the automation board's resolver figures; with a badge and a stack that follows the window's
/// width and a fading line, goods receiving's figures); the headed tile of kit views
/// (`KKpiHead`: the floor station's figures). Tappable when
/// `tappable`; clicking emits clicked(). Owned by its parent; UI thread.
class KKpiTile final : public KTappable {
    Q_OBJECT
public:
    KKpiTile(QIcon icon, QString label, QString value, QColor color,
             std::optional<QColor> valueColor = std::nullopt, bool tappable = false,
             QWidget *parent = nullptr);
    /// The stacked variant; its accessible name is its lines' texts in order.
    explicit KKpiTile(KKpiStack stack, QWidget *parent = nullptr);
    /// The headed variant; never tappable.
    explicit KKpiTile(const KKpiHead &head, QWidget *parent = nullptr);

    void setValue(const QString &value);
    /// A stripe of the tile's colour `width` pixels wide along the card's left edge (0: none).
    void setStripe(int width);
    [[nodiscard]] const QString &value() const { return m_value; }
    /// The headed tile's figure (none for the other variants).
    [[nodiscard]] QLabel *valueLabel() const { return m_valueLabel; }
    /// The text of the stacked tile's line `index` (none past its lines).
    [[nodiscard]] QString lineText(qsizetype index) const;
    /// The stacked tile's layout as given (none for the icon tile).
    [[nodiscard]] const std::optional<KKpiStack> &stack() const { return m_stack; }
    /// The stacked tile's layout as it shows now (its `now`'s answer, else as given).
    [[nodiscard]] KKpiStack shownStack() const;
    /// The stacked tile's preferred width (its height stays as its stack says).
    void setStackWidth(int width);
    /// Lays the stacked tile out again from `stack` (after a change of the text scale).
    void setStack(KKpiStack stack);
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QRectF cardRect() const;
    void paintStack(QPainter &p) const;
    void paintBesideTrailing(QPainter &p, const KKpiStack &stack, int left) const;
    void paintOnBaselines(QPainter &p, const KKpiStack &stack) const;
    void applyStack();

    QIcon m_icon;
    QString m_label;
    QString m_value;
    QColor m_color;
    QColor m_valueColor;
    int m_stripe = 0;
    std::optional<KKpiStack> m_stack;
    std::optional<KKpiHead> m_head;
    QLabel *m_valueLabel = nullptr;
};

/// Tiles two per row in equal halves (8-pixel gaps), a row as tall as its tallest tile; an odd
/// last tile keeps the left half. Owned by its screen; UI thread.
class KKpiGrid final : public QWidget {
    Q_OBJECT
public:
    explicit KKpiGrid(QList<QWidget *> tiles = {}, QWidget *parent = nullptr);
    void setTiles(QList<QWidget *> tiles);
};
