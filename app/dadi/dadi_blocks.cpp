/*
 * Builds the painted widgets of the dadi pages: pills, framed boxes, column grids, cards, shelf
 * tabs, a toolbar and a dock. Most cards share one path: a content widget with its own layout is
 * wrapped in a `Box`, which paints the frame and turns a click into a callback. `Grid` asks a
 * function for its column count on construction, resize and show, and lays its cells out again
 * when the count changes. Pills keep their colours as dynamic properties, which one shared event
 * filter paints under the text. A tap on a shortcut card ends in `openDadiItemDetached`, which
 * starts the coroutine that opens a web address or a route.
 */
#include "dadi/dadi_blocks.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/dadi_type.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dadi_blocks {

/// A rounded square filled with `fill`, holding `child` centred.
class Square final : public QWidget {
public:
    // An invalid `ring`, the default, means no ring and no margins. A valid one takes 2 pixels on
    // each side, so a child of `side - 4` fills the inside exactly: a 44-pixel photo in a square
    // of 48.
    Square(int side, QColor fill, qreal radius, QColor ring = QColor(), QWidget *child = nullptr)
        : m_fill(std::move(fill)), m_ring(std::move(ring)), m_radius(radius)
    {
        setFixedSize(side, side);
        // The square and its child are skipped when the mouse target is looked up, so a press on
        // an icon goes to the card underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (child) {
            auto *layout = new QVBoxLayout(this);
            const int ringWidth = m_ring.isValid() ? 2 : 0;
            layout->setContentsMargins(ringWidth, ringWidth, ringWidth, ringWidth);
            layout->addWidget(child, 0, Qt::AlignCenter);
        }
    }
    /// Holding a solid icon `glyphSize` pixels high, drawn where a centred `KFaIcon` would
    /// sit, without a widget of its own.
    Square(int side, QColor fill, qreal radius, QString glyph, int glyphSize, QColor glyphColor)
        : Square(side, std::move(fill), radius)
    {
        m_glyph = std::move(glyph);
        m_glyphSize = glyphSize;
        m_glyphColor = std::move(glyphColor);
    }
    void setFill(const QColor &fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        {
            // This painter lives in a block of its own, because a widget can have only one active
            // painter and a second one is opened below for the glyph.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(m_ring.isValid() ? QPen(m_ring, 2) : Qt::NoPen);
            p.setBrush(m_fill);
            // The pen is centred on the path, so the 1-pixel inset keeps a 2-pixel ring inside the
            // widget: with a side of 48 the path runs from 1 to 47 and the ring from 0 to 48.
            // Without a ring the fill keeps the same inset.
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
        }
        if (m_glyph.isEmpty())
            return;
        // The glyph's cell is a quarter larger than the glyph, rounded up: 16 gives 20, and 18
        // gives 22.5 and so 23. The integer division that centres the cell keeps it on whole
        // pixels.
        const int side = int(std::ceil(m_glyphSize * 1.25));
        QPainter p(this);
        KFaIcons::paintSolid(p, m_glyph,
                             QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                             m_glyphSize, m_glyphColor);
    }

private:
    QColor m_fill;
    QColor m_ring;
    qreal m_radius;
    QString m_glyph;
    int m_glyphSize = 0;
    QColor m_glyphColor;
};

/// Paints a rounded `fill` over `area`, with a 4-pixel stripe of `stripe` (when valid) as its
/// left border, as a style sheet draws one: the stripe's inner edge bends with the corners, and
/// corners that do not fit are square.
void paintStriped(QPainter &p, const QRectF &area, const QColor &fill, const QColor &stripe,
                  qreal radius)
{
    // The radius is dropped altogether, not reduced: a radius of 10 on a label 18 pixels high
    // gives square corners, since 20 is more than 18.
    if (2 * radius > area.width() || 2 * radius > area.height())
        radius = 0;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    if (!stripe.isValid()) {
        p.fillPath(shape, fill);
        return;
    }
    // The inner shape starts 4 pixels in and reaches past the right edge by `radius + 4`, so its
    // own right corners fall outside `area` and cut nothing there. Its left corners are narrower
    // than they are high: a radius of 8 gives corners 4 wide and 8 high, a radius of 6 gives 2 and
    // 6.
    QPainterPath inner;
    inner.addRoundedRect(QRectF(area.left() + 4, area.top(), area.width() + radius, area.height()),
                         std::max<qreal>(0, radius - 4), radius);
    // What lies in both shapes gets the fill and the rest of the outer shape gets the stripe, so
    // together the two parts cover the rounded rectangle once.
    p.fillPath(shape.intersected(inner), fill);
    p.fillPath(shape.subtracted(inner), stripe);
}

/// Paints a pill label's fill under its text (its "fill", "stripe" and "radius" properties):
/// one filter for every pill and chip, in place of a style sheet parsed and polished per label.
class PillPainter final : public QObject {
public:
    static PillPainter *instance()
    {
        // Created at first use and shared by every pill, so it must hold no state that belongs to
        // one label. It has no parent and is not deleted here.
        static auto *painter = new PillPainter;
        return painter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // The cast holds because the filter is installed on labels only. The painter ends with
            // this block, before the label opens its own to draw the text.
            auto *label = static_cast<QWidget *>(watched);
            QPainter p(label);
            // A label without a "stripe" property yields an invalid colour here, and
            // `paintStriped` then draws a plain rounded fill.
            paintStriped(p, QRectF(label->rect()), label->property("fill").value<QColor>(),
                         label->property("stripe").value<QColor>(),
                         label->property("radius").toReal());
        }
        // Returning false lets the paint event go on to the label, which draws its text over the
        // fill. Returning true would leave a pill without text.
        return false;
    }
};

/// The count badge, pill or box: `text` in `ink` on a rounded `fill`.
QLabel *pillLabel(const QString &text, const QColor &fill, const QColor &ink, int pixelSize,
                  int radius)
{
    QLabel *pill = blockLabel(text, ink, pixelSize, 800, false);
    pill->setAlignment(Qt::AlignCenter);
    pill->setContentsMargins(7, 1, 7, 1);
    // The names "fill" and "radius" must match those `PillPainter` reads; a misspelt one gives an
    // invalid colour or a radius of 0 without any error.
    pill->setProperty("fill", fill);
    pill->setProperty("radius", radius);
    pill->installEventFilter(PillPainter::instance());
    return pill;
}

/// A section's band: a rounded `fill` with a stripe of `stripe` along its left edge.
class Band final : public QWidget {
public:
    Band(QColor fill, QColor stripe) : m_fill(std::move(fill)), m_stripe(std::move(stripe)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // With a radius of 8 the corners are round from a height of 16 up. The row margins that
        // `adminSection` sets, 10 above and 10 below, already exceed that.
        paintStriped(p, QRectF(rect()), m_fill, m_stripe, 8);
    }

private:
    QColor m_fill;
    QColor m_stripe;
};

// Hands back the widget and, through the reference, its layout. The widget has no parent yet: the
// caller must add it to a layout or hand it to a `Box`, which then owns it.
QWidget *transparentColumn(QVBoxLayout *&layout, int spacing)
{
    auto *column = new QWidget;
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return column;
}

/// One square dock button: a gradient (or plain) fill, an icon and an optional caption.
class DockButton final : public KTappable {
public:
    DockButton(QColor from, QColor to, QString icon, QString caption, QString tip)
        : m_from(std::move(from)), m_to(std::move(to)), m_icon(std::move(icon)),
          m_caption(std::move(caption))
    {
        setFixedSize(52, 52);
        // A tooltip can be read as rich text, so markup characters in the tip are escaped; the
        // accessible name takes the tip as it is.
        setToolTip(tip.toHtmlEscaped());
        setAccessibleName(tip);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs from top to bottom. Passing the same colour twice, as the area
        // switcher's button does, gives a plain fill.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        // Without a caption the icon is centred at 20 pixels. With one it shrinks to 15 in the
        // band from 6 to 32, and the caption takes 32 to 46 of the button's 52 pixels.
        if (m_caption.isEmpty()) {
            KFaIcons::paintSolid(p, m_icon, QRectF(rect()), 20, Qt::white);
        } else {
            KFaIcons::paintSolid(p, m_icon, QRectF(0, 6, width(), 26), 15, Qt::white);
            QFont font = p.font();
            font.setPixelSize(dadi_type::kDockButtonPx);
            font.setWeight(QFont::ExtraBold);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 32, width(), 14), Qt::AlignCenter, m_caption);
        }
        paintFeedback(p);
    }
    QPainterPath tapShape() const override
    {
        // The same rounded rectangle that `paintEvent` fills; the two must change together.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        return path;
    }

private:
    QColor m_from;
    QColor m_to;
    QString m_icon;
    QString m_caption;
};

// The label is always a `KKitLabel`, although the type returned is `QLabel`: `toolbarChip` and
// `HeroCard::setCompact` cast it back without a check, so another class here would break them.
// `weight` is a font weight number, such as 500 or 800.
QLabel *blockLabel(const QString &text, const QColor &color, int pixelSize, int weight, bool wrap)
{
    auto *label = new KKitLabel(text, pixelSize, QFont::Weight(weight), color);
    label->setWordWrap(wrap);
    return label;
}

// ---- Box

Box::Box(QWidget *content, Style style, std::function<void()> tap, QMargins inner, QWidget *parent)
    : KTappable(parent), m_style(std::move(style)), m_content(content)
{
    // An empty `tap` makes a box that only frames its content. It has to be tested before the
    // lambda below takes it over by move.
    setTappable(bool(tap));
    if (tap) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] { tap(); });
        // Clicks on the labels and icons inside then reach the box itself. This is done only for a
        // tappable box, so the content of a plain one can still hold widgets that take clicks.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    const int shadow = m_style.shadow ? 3 : 0;
    // The margins grow by the strips and the shadow, so the content does not lie on them. A wide
    // `AreaCard` asks for 20 at the bottom and gets 27: 4 for its strip and 3 for the shadow. The
    // border's own width is not added.
    layout->setContentsMargins(inner.left() + m_style.leftWidth, inner.top() + m_style.topWidth,
                               inner.right(), inner.bottom() + m_style.bottomWidth + shadow);
    layout->addWidget(content);
}

QRectF Box::frameRect() const
{
    // Half the border's width is taken off each side because the pen is centred on the path, and
    // the shadow takes 3 more at the bottom. A box 100 high with a 2-pixel border and a shadow has
    // a frame from 1 to 96.
    const qreal half = m_style.borderWidth / 2;
    return QRectF(rect()).adjusted(half, half, -half, -half - (m_style.shadow ? 3 : 0));
}

QPainterPath Box::tapShape() const
{
    QPainterPath path;
    // Built from the same frame and radius as the painted fill, so the room left for the shadow is
    // not part of the shape.
    path.addRoundedRect(frameRect(), m_style.radius, m_style.radius);
    return path;
}

void Box::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();
    const qreal r = m_style.radius;
    if (m_style.shadow) {
        p.setPen(Qt::NoPen);
        // Three copies of the frame are drawn 3, 2 and 1 pixels lower. The largest shift just fits
        // the room `frameRect` leaves at the bottom, and the fill painted next goes over them.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(kCssColor(KCSS_TEXT, 10));
            p.drawRoundedRect(frame.translated(0, i), r, r);
        }
    }
    QPainterPath shape;
    shape.addRoundedRect(frame, r, r);
    p.fillPath(shape, m_style.fill);
    // The strips are plain rectangles, so the clip trims them to the rounded corners. It is lifted
    // before the border is drawn, or the outer half of the border's pen would be cut away.
    p.save();
    p.setClipPath(shape);
    // Where strips meet, the one painted later wins: left over top, and top over bottom.
    if (m_style.bottomWidth > 0)
        p.fillRect(QRectF(frame.left(), frame.bottom() - m_style.bottomWidth, frame.width(),
                          m_style.bottomWidth),
                   m_style.bottom);
    if (m_style.topWidth > 0)
        p.fillRect(QRectF(frame.left(), frame.top(), frame.width(), m_style.topWidth), m_style.top);
    if (m_style.leftWidth > 0)
        p.fillRect(QRectF(frame.left(), frame.top(), m_style.leftWidth, frame.height()),
                   m_style.left);
    p.restore();
    // The border comes after the fill and the strips, so it runs unbroken around the frame.
    if (m_style.borderWidth > 0) {
        p.setPen(QPen(m_style.border, m_style.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, r, r);
    }
    paintFeedback(p);
}

// ---- Grid

Grid::Grid(QList<QWidget *> cells, int spacing, Columns columns, QWidget *parent)
    : QWidget(parent), m_cells(std::move(cells)), m_columnsFor(std::move(columns)),
      m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    for (QWidget *cell : m_cells) {
        // The grid owns its cells from here on, whatever happens to the layout items that place
        // them.
        cell->setParent(this);
        QSizePolicy policy = cell->sizePolicy();
        // With the cells' own width hints ignored, the equal column stretches set in `relayout`
        // decide the widths; otherwise a card with a long text could widen its column.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
    }
    // The column function runs here for the first time, before the grid is in its final place, so
    // an answer based on the width is provisional. It is asked again on resize and on show.
    relayout();
}

void Grid::relayout()
{
    // At least one column, since `n` is a divisor below; a missing column function also gives one.
    const int n = std::max(1, m_columnsFor ? m_columnsFor(this) : 1);
    // Most resizes end here, as does one caused by the new arrangement itself if the count stays
    // the same. The `m_relaid` callback is then not called either.
    if (n == m_columns)
        return;
    m_columns = n;
    // `takeAt` only removes the layout's item, and deleting that item does not delete the widget
    // it refers to, so the cells can be added again below.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        if (!item->widget())
            delete item;
        else
            delete item; // the widget stays a child of the grid
    }
    // A grid layout does not drop columns once it has them. Going from 4 columns to 2 without this
    // reset, the two empty ones would keep their stretch and take up half the width.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // Cells fill row by row: with 3 columns, cell 4 goes to row 1, column 1, both counted from 0.
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_grid->addWidget(m_cells[i], int(i / n), int(i % n));
    // The last row is filled up with empty cells, so its cards keep the width of the others.
    const qsizetype rows = (m_cells.size() + n - 1) / n;
    // Five cells in 3 columns make (5 + 2) / 3 = 2 rows, so one spacer goes to row 1, column 2.
    // Without cells there are 0 rows and no spacer is added.
    for (qsizetype i = m_cells.size(); i < rows * n; ++i)
        m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Minimum),
                        int(i / n), int(i % n));
    for (int c = 0; c < n; ++c)
        m_grid->setColumnStretch(c, 1);
    // Called last, when the cells are already in their new places, and only when the count has
    // changed.
    if (m_relaid)
        m_relaid(n);
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void Grid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The column function may answer differently once the grid is shown than it did in the
    // constructor, even without a resize in between.
    relayout();
}

// ---- Toolbar

QLabel *toolbarChip(const QString &text, const QColor &fill, const QColor &bar, const QColor &ink,
                    int pixelSize)
{
    QLabel *chip = blockLabel(text, ink, pixelSize, 800, false);
    // The cast relies on `blockLabel` making a `KKitLabel`. The 18-pixel chip gets the wider
    // spacing and the 14-pixel title the narrower one.
    static_cast<KKitLabel *>(chip)->setLetterSpacing(pixelSize > 16 ? 0.5 : 0.2);
    // The stripe, the padding and the indent a framed label keeps (half an "x" on each side).
    const int x = QFontMetrics(chip->font()).horizontalAdvance(QLatin1Char('x'));
    // The indent is split so that its halves add up to `x` even when it is odd: with 9 the left
    // side gets 4 and the right side 5, which makes margins of 20 and 17.
    chip->setContentsMargins(4 + 12 + x / 2, 5, 12 + (x - x / 2), 5);
    chip->setProperty("fill", fill);
    chip->setProperty("stripe", bar);
    chip->setProperty("radius", 6);
    chip->installEventFilter(PillPainter::instance());
    return chip;
}

Toolbar::Toolbar(const QString &title, const QColor &color, const QString &backLabel,
                 std::function<void()> back, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi_toolbar"));
    auto *flow = new KFlowLayout(this, 8, 8);
    flow->setContentsMargins(14, 10, 14, 10);
    QLabel *dadi = toolbarChip(QStringLiteral("DADI"), KRole::kAccentTint, KRole::kAccent,
                               DadiTokens::kDockNavy, 18);
    dadi->setObjectName(QStringLiteral("dadi_toolbar_chip"));
    flow->addWidget(dadi);
    // The title chip and the back button are both optional: an empty title or an empty `back`
    // leaves its widget out, and the flow closes up.
    if (!title.isEmpty()) {
        // The ink is the title's colour with each channel scaled by 0.7, which darkens it and
        // keeps its hue: a channel of 200 becomes 140.
        QLabel *crumbs = toolbarChip(
            title, dadiMix(color, 0.16), color,
            QColor::fromRgbF(color.redF() * 0.7, color.greenF() * 0.7, color.blueF() * 0.7), 14);
        crumbs->setObjectName(QStringLiteral("dadi_toolbar_title"));
        flow->addWidget(crumbs);
    }
    if (back) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new KFaIcon(QStringLiteral("fas fa-arrow-left"), 13, KRole::kTextBody));
        row->addWidget(blockLabel(backLabel, KRole::kTextBody, 13, 700, false));
        Box::Style style;
        style.radius = 8;
        style.border = KRole::kBorderStrong;
        auto *button = new Box(content, style, std::move(back), QMargins(10, 5, 12, 5));
        button->setObjectName(QStringLiteral("dadi_toolbar_back"));
        button->setAccessibleName(backLabel);
        flow->addWidget(button);
    }
}

void Toolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The last pixel row is painted over the white as a dividing line, so it has to follow the
    // fill.
    p.fillRect(QRect(0, height() - 1, width(), 1), KRole::kBorder);
}

// ---- AreaCard

QString AreaCard::secondLine(const area::dadi::DadiArea &area)
{
    // An area with `mode` set is described in words; any other shows its shortcut count, put into
    // the translated phrase in place of `n`.
    if (area.mode)
        return area.description;
    return S::f(QStringLiteral("dadi_shortcuts_n"), {{QStringLiteral("n"), area.count}});
}

namespace dadi_blocks {

// An area card's tint by the area's id; another area has the accent's.
constexpr KPaletteRow<QColor> kAreaTints[] = {
    {u"tv", DadiTokens::kRoutine.bg},   {u"stock", DadiTokens::kRoutine.bg},
    {u"office", KRole::kAttentionSoft}, {u"marketing", DadiTokens::kCaseFill},
    {u"admin", KRole::kSurfaceMuted},
};

} // namespace dadi_blocks

QColor AreaCard::tintOf(const QString &id)
{
    return kPaletteOf(dadi_blocks::kAreaTints, id, KRole::kAccentSoft);
}

AreaCard::AreaCard(const area::dadi::DadiArea &area, bool wide, std::function<void()> tap,
                   QWidget *parent)
    : QWidget(parent)
{
    const QString &id = area.id;
    setObjectName(QStringLiteral("dadi_area_card_") + id);
    const QColor accent = dadiHex(area.accent);
    // The content is built without a parent; the `Box` below adopts it through its layout, and
    // this widget adopts the box the same way. The card itself paints nothing and only carries the
    // object name.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(wide ? 14 : 12);
    const int box = wide ? 56 : 46;
    row->addWidget(
        new Square(box, tintOf(id), 12, QColor(), new KFaIcon(area.icon, wide ? 24 : 20, accent)));
    QVBoxLayout *texts = nullptr;
    QWidget *column = transparentColumn(texts, 2);
    QLabel *label = blockLabel(area.label, KRole::kText, wide ? 18 : 16, 800);
    label->setObjectName(QStringLiteral("dadi_area_card_label"));
    texts->addWidget(label);
    QLabel *line = blockLabel(secondLine(area), KRole::kTextMuted, wide ? 14 : 13, 500);
    line->setObjectName(QStringLiteral("dadi_area_card_line"));
    texts->addWidget(line);
    // The text column takes all the spare width, which keeps the arrow at the right edge.
    row->addWidget(column, 1);
    row->addWidget(new KFaIcon(QStringLiteral("fas fa-arrow-right"), wide ? 18 : 15, accent));
    Box::Style style;
    style.bottom = accent;
    style.bottomWidth = 4;
    style.shadow = true;
    style.radius = 16;
    auto *frame = new Box(content, style, std::move(tap),
                          wide ? QMargins(18, 20, 18, 20) : QMargins(14, 14, 14, 14));
    frame->setAccessibleName(area.label);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// ---- stripedPanel

QWidget *stripedPanel(const QColor &stripe, QWidget *content)
{
    Box::Style style;
    style.fill = DadiTokens::kBlockHead;
    style.top = stripe;
    style.topWidth = 4;
    style.radius = 16;
    // The empty `tap` keeps the panel from reacting to clicks and leaves its content open to the
    // mouse, so cards placed inside still work.
    auto *panel = new Box(content, style, {}, QMargins(12, 14, 12, 14));
    panel->setObjectName(QStringLiteral("dadi_panel"));
    return panel;
}

// ---- SubTabs

/// One shelf tab; the selected one has a blue fill, a 2-pixel border and a pointer under it.
class ShelfTab final : public KTappable {
public:
    ShelfTab(const area::dadi::DadiShelf &shelf, bool selected) : m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(shelf.label);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 12, 8, 14);
        column->setSpacing(6);
        column->addWidget(new Square(30, KRole::kAccentTint, 8, QColor(),
                                     new KFaIcon(shelf.icon, 14, KRole::kAccentStrong)),
                          0, Qt::AlignHCenter);
        QLabel *label = blockLabel(shelf.label, KRole::kText, 13, 700);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
        // The badge is a child of the tab but not part of its layout, so that it can overlap the
        // corner; `resizeEvent` has to size and place it.
        m_badge = pillLabel(QString::number(shelf.items.size()), KRole::kAccent, Qt::white, 11, 8);
        m_badge->setObjectName(QStringLiteral("dadi_shelf_badge"));
        m_badge->setParent(this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // No layout does this for the badge, so it takes the size its text needs before its width
        // is used for the position. In a tab 144 wide, a badge of 22 goes to x = 118, 4 pixels
        // from the right edge.
        m_badge->adjustSize();
        m_badge->move(width() - m_badge->width() - 4, 4);
        m_badge->raise();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 7 pixels left free at the bottom hold the pointer, which is 6 high. Unselected tabs
        // leave them free too, so the frames in a row end at the same height.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -7);
        QPainterPath shape;
        shape.addRoundedRect(frame, 12, 12);
        p.fillPath(shape, m_selected ? KRole::kAccentSoft : QColor(Qt::white));
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(frame.left(), frame.bottom() - 3, frame.width(), 3), KRole::kAccent);
        p.restore();
        p.setPen(m_selected ? QPen(KRole::kAccent, 2) : QPen(KRole::kBorderStrong, 1));
        p.drawRoundedRect(frame, 12, 12);
        if (m_selected) {
            const qreal mid = width() / 2.0;
            QPainterPath pointer;
            pointer.moveTo(mid - 6, frame.bottom());
            pointer.lineTo(mid + 6, frame.bottom());
            pointer.lineTo(mid, frame.bottom() + 6);
            pointer.closeSubpath();
            p.fillPath(pointer, KRole::kAccent);
        }
        paintFeedback(p);
    }

private:
    bool m_selected;
    QLabel *m_badge;
};

SubTabs::SubTabs(const QList<area::dadi::DadiShelf> &shelves, int selected, bool wide,
                 std::function<void(int)> select, QWidget *parent)
    : QWidget(parent), m_flow(new QWidget), m_wide(wide)
{
    setObjectName(QStringLiteral("dadi_shelf_tabs"));
    auto *flow = new KFlowLayout(m_flow, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < shelves.size(); ++i) {
        // Only the tab whose index equals `selected` is marked, so a value outside the list marks
        // none. A tab does not change its state on a click: the choice is only reported through
        // `select`.
        auto *tab = new ShelfTab(shelves[i], i == selected);
        tab->setObjectName(QStringLiteral("dadi_shelf_tab_%1").arg(i));
        // Each tab keeps its own copy of `select` and its index in the list. The callback is
        // called unchecked, so it must not be empty.
        connect(tab, &QAbstractButton::clicked, tab, [select, i] { select(int(i)); });
        flow->addWidget(tab);
        m_tabs.append(tab);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretches of 1, 100 and 1 give the tabs nearly the whole width until they reach the
    // maximum set in `resizeEvent`; beyond that the sides share the rest and centre them.
    row->addStretch(1);
    row->addWidget(m_flow, 100);
    row->addStretch(1);
}

void SubTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int high = m_wide ? 160 : 144;
    // A tab gets half the width less the 8-pixel gap, held between 112 and the upper limit. At a
    // width of 300 this is 146, which a narrow layout cuts to 144 and a wide one keeps.
    const int tab = std::clamp((width() - 8) / 2, 112, high);
    for (QWidget *t : m_tabs)
        t->setFixedWidth(tab);
    // The width of all tabs in one row, without a gap after the last: 5 tabs of 144 make 5 * 152 -
    // 8 = 752. With no tabs this is -8, which the `max` below replaces.
    const int all = int(m_tabs.size()) * (tab + 8) - 8;
    m_flow->setMaximumWidth(std::max(tab, all));
}

// ---- AdminSections

QString AdminSections::unitText()
{
    // The unit is what remains of the counted phrase without its placeholder and digits: a phrase
    // like "{n} items" gives "items". This spares a separate translation, and the pattern is built
    // only once.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return S::t(QStringLiteral("dadi_shortcuts_n"))
        .remove(QStringLiteral("{n}"))
        .remove(digits)
        .trimmed();
}

AdminSections::AdminSections(const QList<area::dadi::DadiSection> &sections, bool wide,
                             std::function<void(int)> jump, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi_section_jumps"));
    const QString unit = unitText();
    QList<QWidget *> cards;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const area::dadi::DadiSection &section = sections[i];
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(
            new Square(36, KRole::kSurfaceMuted, 10, section.icon, 16, KRole::kTextBody));
        QVBoxLayout *texts = nullptr;
        QWidget *column = transparentColumn(texts, 2);
        texts->addWidget(blockLabel(section.label, KRole::kText, 14, 800));
        QLabel *count = blockLabel(QString::number(section.count) + QLatin1Char(' ') + unit,
                                   KRole::kTextMuted, 12, 600);
        count->setObjectName(QStringLiteral("dadi_section_jump_count"));
        texts->addWidget(count);
        row->addWidget(column, 1);
        if (wide)
            row->addWidget(new KFaIcon(QStringLiteral("fas fa-arrow-down"), 13, KRole::kTextMuted));
        Box::Style style;
        style.top = DadiTokens::kStrongText;
        style.topWidth = 3;
        style.shadow = true;
        // `jump` receives the section's position in `sections`, so the receiver must look it up in
        // a list of the same order. It is called unchecked and must not be empty.
        auto *card = new Box(
            content, style, [jump, i] { jump(int(i)); }, QMargins(12, 12, 12, 12));
        card->setObjectName(QStringLiteral("dadi_section_jump_%1").arg(i));
        card->setAccessibleName(section.label);
        cards.append(card);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The column count depends on `wide` alone, which is fixed when the cards are built, so later
    // resizes never rearrange them.
    layout->addWidget(new Grid(cards, 10, [wide](const Grid *) { return wide ? 3 : 2; }));
}

// ---- adminSection

QWidget *adminSection(const area::dadi::DadiSection &section, bool wide)
{
    const qint64 tone = section.tone;
    // One colour, derived from the section's tone, is used for the band, dashes, labels and pills;
    // the tone number itself goes on to the cards, which derive their role colours from it.
    const QColor c = dadiToneColor(tone);
    QVBoxLayout *layout = nullptr;
    QWidget *body = transparentColumn(layout, 12);
    body->setObjectName(QStringLiteral("dadi_section"));

    auto *band = new Band(dadiMix(c, 0.11), c);
    band->setObjectName(QStringLiteral("dadi_section_band"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(14, 10, 10, 10);
    bandRow->addWidget(blockLabel(section.label.toUpper(), c, 14, 800), 1);
    bandRow->addWidget(pillLabel(QString::number(section.count), c, Qt::white, 13, 8));
    layout->addWidget(band);

    for (const area::dadi::DadiShelf &shelf : section.shelves) {
        auto *labelRow = new QWidget;
        auto *row = new QHBoxLayout(labelRow);
        row->setContentsMargins(0, 4, 0, 0);
        row->setSpacing(KTheme::kSpaceS);
        auto *dash = new KPaintedBox(c, QColor(), 0, 1);
        dash->setFixedSize(16, 3);
        row->addWidget(dash, 0, Qt::AlignVCenter);
        row->addWidget(blockLabel(shelf.label.toUpper(), c, 12, 800, false));
        // A shelf's number is the length of its item list, while the number in the band above is
        // the section's `count` field, shown as it is.
        QLabel *pill = pillLabel(QString::number(shelf.items.size()), dadiMix(c, 0.12), c, 11, 9);
        pill->setObjectName(QStringLiteral("dadi_shelf_pill"));
        row->addWidget(pill);
        row->addStretch(1);
        layout->addWidget(labelRow);
        // A shelf without items still gets its label row, with a 0, followed by the placeholder
        // that `actionGrid` returns.
        layout->addWidget(actionGrid(shelf.items, tone, wide));
    }
    return body;
}

// ---- actionGrid

QWidget *actionGrid(const QList<area::dadi::DadiShortcut> &items, qint64 tone, bool wide)
{
    // An empty list gives a `KEmpty` under another object name, so a caller must not assume that
    // the result is a `Grid`.
    if (items.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("dadi_empty")),
                                 KIcons::of(QStringLiteral("fas fa-inbox"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("dadi_empty"));
        return empty;
    }
    QList<QWidget *> cards;
    for (const area::dadi::DadiShortcut &item : items)
        cards.append(new ActionCard(item, tone, wide));
    // Asked again at each resize and show: 4 columns if `dadiDesktop` says so, otherwise 2 in a
    // wide layout and 1 in a narrow one. `wide` itself stays as it was when the cards were built.
    auto *grid = new Grid(cards, wide ? 12 : 8, [wide](const Grid *g) {
        return dadiDesktop(g) ? 4 : wide ? 2 : 1;
    });
    grid->setObjectName(QStringLiteral("dadi_action_grid"));
    return grid;
}

// ---- ActionCard

QWidget *ActionCard::icon(const area::dadi::DadiShortcut &item, bool wide)
{
    // Reads `m_role`, so the constructor must have set it before calling this; it does so in its
    // initialiser list.
    const int side = wide ? 48 : 42;
    const QString &name = item.icon;
    const QString &photo = item.photo;
    QWidget *box = nullptr;
    if (!photo.isEmpty()) {
        KImage::Options options;
        options.url = photo;
        // Leaves room for the white ring of 2 pixels on each side: 44 in a box of 48, or 38 in one
        // of 42.
        options.width = side - 4;
        options.height = side - 4;
        options.radius = 10;
        // The photo is requested with the headers `dadiAuthFor` gives for its address; the card's
        // `image` in the constructor is loaded without such headers.
        options.headers = dadiAuthFor(photo);
        options.direct = true;
        options.background = KRole::kSurfaceMuted;
        options.fallback = new KFaIcon(name, side / 2, m_role.icon);
        auto *image = new KImage(std::move(options));
        image->setObjectName(QStringLiteral("dadi_action_photo"));
        box = new Square(side, Qt::white, 12, Qt::white, image);
    } else {
        box = new Square(side, m_role.iconBox, 12, name, wide ? 20 : 18, m_role.icon);
    }
    if (m_role.badgeIcon.isEmpty())
        return box;
    // The role badge sits on the box's lower right corner.
    auto *holder = new QWidget;
    // The holder is 6 pixels larger than the box, so the badge can stick out: with a side of 48 it
    // is 54, and the 20-pixel badge placed at 34 ends exactly at its edge.
    holder->setFixedSize(side + 6, side + 6);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setParent(holder);
    box->move(0, 0);
    auto *badge =
        new Square(20, Qt::white, 10, m_role.badge, new KFaIcon(m_role.badgeIcon, 9, m_role.badge));
    badge->setObjectName(QStringLiteral("dadi_action_badge"));
    // Given its parent after the box, the badge is stacked above it and covers its corner.
    badge->setParent(holder);
    badge->move(side - 14, side - 14);
    return holder;
}

ActionCard::ActionCard(const area::dadi::DadiShortcut &item, qint64 tone, bool wide,
                       QWidget *parent)
    : QWidget(parent), m_role(DadiRoleColors::of(item.role, tone)), m_hot(item.hot)
{
    setObjectName(QStringLiteral("dadi_action_card"));
    const QString &metric = item.metric;
    const bool station = item.kind == u"station";
    const QString &image = item.image;

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(wide ? 12 : 10);
    // An `image` takes the place of the icon box, and the role badge goes with it, since only
    // `icon` adds one. The square is 4 pixels larger than the picture to hold its ring: 68 for 64,
    // or 56 for 52.
    if (!image.isEmpty()) {
        const int side = wide ? 64 : 52;
        KImage::Options options;
        options.url = image;
        options.width = side;
        options.height = side;
        options.fit = KImage::Fit::Contain;
        options.radius = 10;
        options.background = KRole::kSurfaceMuted;
        options.fallback = new KFaIcon(item.icon, side / 3, m_role.icon);
        auto *picture = new KImage(std::move(options));
        picture->setObjectName(QStringLiteral("dadi_action_image"));
        row->addWidget(new Square(side + 4, Qt::white, 12, KRole::kBorder, picture));
    } else {
        row->addWidget(icon(item, wide));
    }
    QVBoxLayout *texts = nullptr;
    QWidget *column = transparentColumn(texts, 3);
    QLabel *label = blockLabel(item.label, KRole::kText, wide ? 15 : 14, 800);
    label->setObjectName(QStringLiteral("dadi_action_label"));
    texts->addWidget(label);
    const QString &desc = item.desc;
    if (!desc.isEmpty())
        texts->addWidget(blockLabel(desc, KRole::kTextMuted, wide ? 13 : 12, 500));
    const QString &metricLabel = item.metricLabel;
    // The label explains the metric, so it is left out when there is no metric to explain.
    if (!metric.isEmpty() && !metricLabel.isEmpty()) {
        QLabel *third = blockLabel(metricLabel, KRole::kTextSecondary, 11, 700, false);
        third->setObjectName(QStringLiteral("dadi_action_metric_label"));
        texts->addWidget(third);
    }
    texts->addStretch(1);
    row->addWidget(column, 1);
    // The right side shows either the metric or an arrow, never both. A hot item replaces the
    // role's colours with the attention ones, and a station gets a smaller box and smaller type.
    if (!metric.isEmpty()) {
        const QColor fill = m_hot ? KRole::kAttentionTint : dadiMix(m_role.accent, 0.12);
        const QColor ink = m_hot ? DadiTokens::kReport.fg : m_role.accent;
        QLabel *box = pillLabel(metric, fill, ink, station ? 15 : 18, 10);
        box->setMinimumSize(station ? 38 : 44, station ? 30 : 36);
        box->setObjectName(QStringLiteral("dadi_action_metric"));
        box->setProperty("fill", fill);
        box->setProperty("ink", ink);
        row->addWidget(box, 0, Qt::AlignVCenter);
    } else {
        const QColor grey = KRole::kTextFaint;
        // A blend of 58 % role accent and 42 % grey, channel by channel: 0.2 and 0.6 give 0.116 +
        // 0.252 = 0.368. The weights add up to 1, so the result stays within the valid range.
        const QColor arrow = QColor::fromRgbF(m_role.accent.redF() * 0.58 + grey.redF() * 0.42,
                                              m_role.accent.greenF() * 0.58 + grey.greenF() * 0.42,
                                              m_role.accent.blueF() * 0.58 + grey.blueF() * 0.42);
        row->addWidget(new KFaIcon(QStringLiteral("fas fa-arrow-right"), 12, arrow), 0,
                       Qt::AlignVCenter);
    }

    Box::Style style;
    style.fill = m_role.fill;
    style.border = m_role.border;
    style.left = m_role.accent;
    style.leftWidth = m_role.stripe;
    // The lambda keeps its own copy of the item, so the list the card was built from may go away
    // before the tap.
    m_box = new Box(
        content, style, [item] { openDadiItemDetached(item); },
        wide ? QMargins(14, 14, 14, 14) : QMargins(12, 10, 12, 10));
    m_box->setAccessibleName(item.label);
    // A common minimum keeps cards with and without a description even: 74 in a narrow layout, 98
    // in a wide one, and 118 there when a picture is shown.
    m_box->setMinimumHeight(!wide ? 74 : image.isEmpty() ? 98 : 118);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_box);
}

// ---- HeroCard

HeroCard::HeroCard(const area::dadi::DadiShortcut &tile, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi_me_tile"));
    const QColor accent = dadiHex(tile.accent);
    QVBoxLayout *column = nullptr;
    QWidget *content = transparentColumn(column, 8);
    m_icon = new KFaIcon(tile.icon, 18, Qt::white);
    m_square = new Square(44, accent, 12, QColor(), m_icon);
    column->addWidget(m_square, 0, Qt::AlignHCenter);
    m_label = blockLabel(tile.label, KRole::kText, 13, 700);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_label);
    Box::Style style;
    style.fill = dadiMix(accent, 0.07);
    style.border = dadiMix(accent, 0.28);
    style.bottom = accent;
    style.bottomWidth = 5;
    auto *box = new Box(
        content, style, [tile] { openDadiItemDetached(tile); }, QMargins(8, 12, 8, 10));
    box->setAccessibleName(tile.label);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    // `setCompact` returns at once when the state does not change, so the member is first set to
    // the opposite; otherwise the label's height and the tile's minimum height would never be set.
    m_compact = !compact;
    setCompact(compact);
}

void HeroCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    const int side = compact ? 34 : 44;
    m_square->setFixedSize(side, side);
    m_icon->setIconSize(compact ? 14 : 18);
    // The font has to change before the label's height is set, because that height is computed
    // from the font's line spacing.
    static_cast<KKitLabel *>(m_label)->setRole(compact ? 12 : 13, QFont::Bold);
    // Two lines are always reserved, so tiles of one row line up.
    m_label->setFixedHeight(m_label->fontMetrics().lineSpacing() * 2 + 2);
    setMinimumHeight(compact ? 92 : 112);
}

} // namespace dadi_blocks

// ---- DadiMeGrid

DadiMeGrid::DadiMeGrid(const QList<area::dadi::DadiShortcut> &tiles, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi_me_grid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without tiles the widget hides itself and creates no grid, so code that uses `m_grid` has to
    // allow for this case.
    if (tiles.isEmpty()) {
        hide();
        return;
    }
    QList<QWidget *> cells;
    for (const area::dadi::DadiShortcut &tile : tiles)
        cells.append(new dadi_blocks::HeroCard(tile, compact));
    // Five columns from a width of 520 up; below that 3 for compact tiles and 2 for the larger
    // ones.
    m_grid = new dadi_blocks::Grid(cells, 8, [compact](const dadi_blocks::Grid *g) {
        return g->width() >= 520 ? 5 : compact ? 3 : 2;
    });
    // Crossing 520 always changes the column count, so this callback runs just when the tiles need
    // another size. The two places must keep the same threshold. The cast holds because every cell
    // was made as a `HeroCard` above, and the grid pointer is kept by the grid itself, so it does
    // not outlive it.
    m_grid->setRelaid([grid = m_grid, compact](int) {
        for (QWidget *cell : grid->cells())
            static_cast<dadi_blocks::HeroCard *>(cell)->setCompact(compact || grid->width() < 520);
    });
    layout->addWidget(m_grid);
}

namespace dadi_blocks {

// ---- Dock

Dock::Dock(bool withSwitcher, const QString &switcherLabel, QList<area::dadi::DadiArea> areas,
           std::function<void(area::dadi::DadiArea)> pick, QWidget *parent)
    : QWidget(parent), m_label(switcherLabel), m_areas(std::move(areas)), m_pick(std::move(pick))
{
    setObjectName(QStringLiteral("dadi_dock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *report = new DockButton(DadiTokens::kDockReport, KRole::kAttention,
                                  QStringLiteral("fas fa-circle-exclamation"), QString(),
                                  S::t(QStringLiteral("dadi_report")));
    report->setObjectName(QStringLiteral("dadi_dock_report"));
    // A click handler cannot wait for a coroutine, so it starts the dialog and hands the task to
    // `kDetach` with a text that names it. With the dock as context, the connection ends when the
    // dock is destroyed.
    connect(report, &QAbstractButton::clicked, this,
            [this] { kDetach(showDadiReportModal(this), QStringLiteral("floor problem report")); });
    auto *help =
        new DockButton(DadiTokens::kDockHelp, KRole::kDanger, QStringLiteral("fas fa-bell"),
                       QString(), S::t(QStringLiteral("dadi_call")));
    help->setObjectName(QStringLiteral("dadi_dock_call"));
    connect(help, &QAbstractButton::clicked, this,
            [this] { kDetach(showDadiCallWizard(this), QStringLiteral("floor help call")); });
    column->addWidget(report);
    column->addWidget(help);
    // Kept in step by hand with the buttons added to the column; a new button has to be counted
    // here too.
    m_buttons = 2;
    if (withSwitcher) {
        auto *apps = new DockButton(DadiTokens::kDockNavy, DadiTokens::kDockNavy,
                                    QStringLiteral("fas fa-table-cells-large"),
                                    QStringLiteral("APP"), switcherLabel);
        apps->setObjectName(QStringLiteral("dadi_dock_switcher"));
        connect(apps, &QAbstractButton::clicked, this,
                [this] { kDetach(switcher(), QStringLiteral("floor area switcher")); });
        column->addWidget(apps);
        m_buttons = 3;
    }
    // Gives the dock the size its layout asks for: 52 wide, and 114 high with two buttons (2 * 52
    // + 10) or 176 with three.
    adjustSize();
}

QCoro::Task<void> Dock::switcher()
{
    // The dock may be destroyed while the sheet is open. The pointer then becomes null, and no
    // member may be used after the wait until it has been checked.
    QPointer<Dock> guard(this);
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("dadi_switcher"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 8, 16, 20);
    column->setSpacing(10);
    column->addWidget(blockLabel(m_label, KRole::kText, 18, 800));
    for (qsizetype i = 0; i < m_areas.size(); ++i) {
        // A tap closes the sheet with the area's index as its result, which the wait below
        // receives. The areas themselves stay in `m_areas`.
        column->addWidget(new AreaCard(
            m_areas[i], false, [sheet, i] { KOverlayHost::close(sheet, QVariant(int(i))); }));
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes over the list, so a long one scrolls within the sheet's height limit.
    scroll->setWidget(sheet);
    KOverlayOptions options;
    options.maxHeightFactor = 0.85;
    options.objectName = QStringLiteral("dadi_switcher_sheet");
    QCoro::Task<std::optional<QVariant>> shown = KOverlayHost::of(this)->showSheet(scroll, options);
    const std::optional<QVariant> picked = co_await std::move(shown);
    // `guard` comes first, since everything after it reads members. An empty result or an invalid
    // value means that no area was picked, and nothing happens.
    if (!guard || !picked || !picked->isValid())
        co_return;
    const int index = picked->toInt();
    // The index refers to the list as it was when the sheet was built, so it is checked against
    // the current one; an empty `m_pick` is allowed.
    if (index >= 0 && index < m_areas.size() && m_pick) {
        const area::dadi::DadiArea area = m_areas[index];
        m_pick(area);
    }
}

} // namespace dadi_blocks

// ---- Opening a card

QCoro::Task<void> openDadiItem(area::dadi::DadiShortcut item)
{
    // These references stay valid across the wait because `item` is taken by value and so lives in
    // the coroutine's own frame.
    const QString &route = item.route;
    const QString &url = item.url;
    // No route, or the route "web", means that the shortcut has only its web address; this ends
    // without waiting for anything.
    if (route.isEmpty() || route == u"web") {
        kOpenWeb(url);
        co_return;
    }
    KOpenParams params;
    params.label = item.label;
    // The web address goes along with a native route as well, next to the label and the arguments.
    params.webUrl = url;
    params.args = item.args;
    QCoro::Task<QVariant> opening = KNav::instance().open(route, std::move(params));
    // Finishes only when the opening does; the value it returns is dropped, and a failure passes
    // on to whoever awaits this coroutine.
    co_await std::move(opening);
}

void openDadiItemDetached(const area::dadi::DadiShortcut &item)
{
    // `openDadiItem` copies the item as it is called, so the caller's reference need not outlive
    // this call. The caller gets neither a result nor the moment of completion.
    kDetach(openDadiItem(item), QStringLiteral("opening a floor shortcut"));
}
