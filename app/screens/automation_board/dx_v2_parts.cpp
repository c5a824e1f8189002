/*
 * Builds the board's text, panel, scroll and tilt widgets. Font sizes, weights and colours become
 * styles here, which the text widgets use both to measure and to paint, so the size they ask for
 * agrees with what they draw. Text cut for lack of room goes through one function that reports to
 * a globally registered watch, if there is one. Scroll areas share a construction path, and those
 * given a key restore their offset from a map that outlives a rebuild of the content. A panel
 * combines these parts under a cached background, while the tilt wrapper intercepts its content's
 * paint events and draws a transformed picture instead.
 */
#include "screens/automation_board/dx_v2_parts.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_paint.h"

#include <QChildEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTransform>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace dx_v2_parts {

using namespace dx_palette;

// Turns style figures into a font. The size is rounded to whole pixels and kept at 1 or more,
// since Qt rejects a pixel size of zero or less: 12.5 gives 13 and 0.2 gives 1. The weight is held
// within 100..900, and `ls` is extra pixels per character, not a percentage.
QFont fontOf(const QStringList &families, double size, double ls, int weight)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    if (ls != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, ls);
    return f;
}

QPalette paletteWith(QPalette palette, const QColor &color)
{
    // The Disabled group is left alone, so a disabled widget keeps the palette's own disabled text
    // colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    return palette;
}

/// The content of a scroll view: transparent, 4 free on the right for the bar.
QScrollArea *bareScroll(QWidget *content, QWidget *parent)
{
    // Made in its parent before it takes the content: the content is styled once, where it
    // stays.
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width. With the horizontal bar off, this is what makes
    // wrapping text reflow instead of running out of reach.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    // This hands the content over to the area and also switches its autoFillBackground on, so the
    // reset below has to come after this call.
    area->setWidget(content);
    // The scroll area fills its content with the window colour; the backdrop shows through.
    content->setAutoFillBackground(false);
    return area;
}

// Stacks the children from the top; the layout makes them children of the box. The box itself has
// no parent yet, so the caller has to place it, as the scroll views do through `bareScroll`.
QWidget *column(const QList<QWidget *> &children, int spacing, int right)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, right, 0);
    layout->setSpacing(spacing);
    for (QWidget *c : children)
        layout->addWidget(c);
    // The stretch takes the surplus height; without it a few short children would be spread over a
    // tall viewport.
    layout->addStretch(1);
    return box;
}

} // namespace dx_v2_parts

namespace {

// Null while nobody is watching, in which case `dxFit` only elides. The pointer does not own the
// watch.
DxCutWatch *g_cutWatch = nullptr;

} // namespace

// The watch is registered for as long as it lives. There is room for one at a time, which the
// assertion checks in debug builds.
DxCutWatch::DxCutWatch()
{
    Q_ASSERT(!g_cutWatch);
    g_cutWatch = this;
}

DxCutWatch::~DxCutWatch()
{
    g_cutWatch = nullptr;
}

// Shortens the text to `width` with an ellipsis at the end. Text that fits comes back unchanged,
// so a difference means a cut. The watch gets the full text and the width it had. As this runs
// during painting, a text that stays cut is appended again at every repaint.
QString dxFit(const QFontMetricsF &fm, const QString &text, double width)
{
    QString shown = fm.elidedText(text, Qt::ElideRight, width);
    if (g_cutWatch && shown != text)
        g_cutWatch->m_cuts.append({text, width});
    return shown;
}

// The 1.35 is the line height as a multiple of the pixel size, which `DxLine::sizeHint` applies.
DxStyle dxTs(const QStringList &families, double size, QRgb color, double ls, int weight)
{
    return DxStyle{dx_v2_parts::fontOf(families, size, ls, weight), QColor::fromRgba(color), 1.35};
}

// The caller's families come after the two monospaced ones, so they serve when those are not
// installed or lack a glyph, as with Japanese text. Lines are set tighter than in `dxTs`, at 1.2.
DxStyle dxMono(const QStringList &fallback, double size, QRgb color, int weight)
{
    QStringList families{QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono")};
    families += fallback;
    QFont f = dx_v2_parts::fontOf(families, size, 0, weight);
    f.setStyleHint(QFont::Monospace);
    // Tabular figures come with a monospaced face; Qt 6.4 has no font-feature switch.
    return DxStyle{f, QColor::fromRgba(color), 1.2};
}

DxLine::DxLine(const QString &text, DxStyle style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(std::move(style))
{
    // The height is fixed by the font while the width may shrink, down to the 0 of
    // `minimumSizeHint`.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Clicks and hover pass to the widget underneath, so a clickable row keeps working where its
    // text lies.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text is painted by hand, so assistive tools can read it only through the accessible
    // name; `setText` keeps the two in step.
    setAccessibleName(text);
}

void DxLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    // The height depends on the font alone, so the layout is disturbed only when the width
    // changes: a ticking clock with equally wide digits just repaints. The comparison needs the
    // old text and so precedes the assignment.
    const bool resize = QFontMetricsF(m_style.font).horizontalAdvance(text) !=
                        QFontMetricsF(m_style.font).horizontalAdvance(m_text);
    m_text = text;
    setAccessibleName(text);
    if (resize)
        updateGeometry();
    update();
}

void DxLine::setStyle(DxStyle style)
{
    m_style = std::move(style);
    updateGeometry();
    update();
}

// A colour does not affect the size, so a repaint is enough, unlike in `setStyle`.
void DxLine::setColor(const QColor &color)
{
    if (color == m_style.color)
        return;
    m_style.color = color;
    update();
}

void DxLine::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// An invalid colour or a blur of 0 or less turns the glow off, as `paintEvent` tests for both.
void DxLine::setGlow(const QColor &glow, double blur)
{
    m_glow = glow;
    m_blur = blur;
    update();
}

// Compares the text's natural width with the present one, allowing half a pixel for fractional
// advances: in a width of 100, an advance of 100.4 does not count as elided and 100.6 does.
bool DxLine::isElided() const
{
    return QFontMetricsF(m_style.font).horizontalAdvance(m_text) > width() + 0.5;
}

// Fractions are rounded up and one pixel is added, so a line given its preferred width is not
// elided by rounding: an advance of 41.2 asks for 43. The height is the larger of the font's own
// and the style's: 10 px at 1.35 gives 13.5, so at least 14.
QSize DxLine::sizeHint() const
{
    const QFontMetricsF fm(m_style.font);
    return QSize(
        int(std::ceil(fm.horizontalAdvance(m_text))) + 1,
        int(std::ceil(std::max(fm.height(), m_style.font.pixelSize() * m_style.lineHeight))));
}

QSize DxLine::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void DxLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_style.font);
    const QFontMetricsF fm(m_style.font);
    const QString shown = dxFit(fm, m_text, width());
    if (m_glow.isValid() && m_blur > 0) {
        // The glow needs a baseline, while the text below is placed by alignment. Measuring the
        // same shortened text with the same alignment makes both land on the same spot.
        const QRectF box = fm.boundingRect(QRectF(rect()), int(m_alignment), shown);
        dxGlowText(p, QPointF(box.left(), box.top() + fm.ascent()), m_style.font, shown, m_glow,
                   m_blur);
    }
    p.setPen(m_style.color);
    p.drawText(rect(), int(m_alignment), shown);
}

void dxGlowText(QPainter &p, QPointF baseline, const QFont &font, const QString &text,
                const QColor &glow, double blur)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // A few wide, faint strokes around the glyphs read as a soft glow.
    const int rings = 4;
    // Runs from the widest stroke to the narrowest. With a blur of 8 the pens are 4, 3, 2 and 1
    // wide, each at an eighth of the glow's alpha. Near the outline all four overlap, which for an
    // opaque glow adds up to about 41 percent, fading outwards.
    for (int i = rings; i >= 1; --i) {
        QColor c = glow;
        c.setAlphaF(float(glow.alphaF() * 0.5 / rings));
        QPen pen(c, blur * 0.5 * i / rings);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    p.restore();
}

DxRuns::DxRuns(QList<Run> runs, QWidget *parent) : QWidget(parent), m_runs(std::move(runs))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the parent layout ask `heightForWidth`, so the widget gets taller when its runs wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
}

QString DxRuns::text() const
{
    QString all;
    for (const Run &r : m_runs)
        all += r.text;
    return all;
}

// Measures and paints with the same code, so the reported height matches the lines drawn. Without
// a painter nothing is drawn. The result is the total height, 0 when there are no runs.
double DxRuns::layout(double width, QPainter *painter) const
{
    // Each run is laid out on its own, continuing on the line where the previous one ended;
    // a run that does not fit goes on at the start of the next line.
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    for (const Run &run : m_runs) {
        const QFontMetricsF fm(run.style.font);
        // The line height only grows from run to run, so a small run following a large one on the
        // same line does not reduce the step to the next line.
        lineHeight = std::max(lineHeight, fm.height());
        // Empty parts are kept, which preserves spaces at a run's edge: "a " becomes "a" and an
        // empty word, and the space after "a" still counts before the next run begins.
        QStringList words = run.text.split(u' ');
        // Whether a space follows the word (not after the run's last word, nor inside a word
        // broken between its characters).
        QList<bool> spaced(words.size(), true);
        if (!spaced.isEmpty())
            spaced.last() = false;
        for (qsizetype i = 0; i < words.size(); ++i) {
            // Only a word that is not at the start of a line moves down; otherwise a word too wide
            // for any line would leave an empty line above it.
            if (x > 0 && x + fm.horizontalAdvance(words[i]) > width) {
                x = 0;
                y += lineHeight;
            }
            // A word wider than a whole line (Japanese runs have no spaces) breaks between
            // its characters; the rest goes on as the next word.
            if (x == 0 && fm.horizontalAdvance(words[i]) > width && words[i].size() > 1) {
                // Cutting at grapheme boundaries keeps surrogate pairs and combining marks
                // together. With 12-pixel characters and a width of 100, a word of 20 is cut after
                // 8 (96 pixels). The remaining 12 become the next word, wrap, and are cut again
                // into 8 and 4, giving three lines.
                QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, words[i]);
                qsizetype cut = 0;
                for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at < words[i].size();
                     at = graphemes.toNextBoundary()) {
                    if (fm.horizontalAdvance(words[i].left(at)) > width)
                        break;
                    cut = at;
                }
                // The cut stays 0 when even the first character is wider than the line. The word
                // is then left whole and `dxFit` shortens it when painting.
                if (cut > 0) {
                    words.insert(i + 1, words[i].mid(cut));
                    words[i].truncate(cut);
                    // The remainder inherits the word's following space, and the front part loses
                    // it, so no gap appears in the middle of a broken word.
                    spaced.insert(i + 1, spaced[i]);
                    spaced[i] = false;
                }
            }
            const QString piece = words[i] + (spaced[i] ? QStringLiteral(" ") : QString());
            const double w = fm.horizontalAdvance(piece);
            if (painter) {
                painter->setFont(run.style.font);
                painter->setPen(run.style.color);
                // The space after a word draws nothing: only the word has to fit.
                painter->drawText(QPointF(x, y + fm.ascent()),
                                  dxFit(fm, words[i], std::max(0.0, width - x)));
            }
            // The advance includes the space, which may carry `x` past the width; the next word
            // then wraps.
            x += w;
        }
    }
    // `y` is the top of the last line, so that line's height is still to be added.
    return y + lineHeight;
}

int DxRuns::heightForWidth(int width) const
{
    return int(std::ceil(layout(width, nullptr)));
}

// Prefers the runs side by side, with the height measured at that width. Narrower widths get their
// height from `heightForWidth`.
QSize DxRuns::sizeHint() const
{
    double w = 0;
    for (const Run &r : m_runs)
        w += QFontMetricsF(r.style.font).horizontalAdvance(r.text);
    return QSize(int(std::ceil(w)) + 1, heightForWidth(int(std::ceil(w)) + 1));
}

QSize DxRuns::minimumSizeHint() const
{
    return QSize(40, sizeHint().height());
}

void DxRuns::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    layout(width(), &p);
}

QLabel *dxWrap(const QString &text, const DxStyle &style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Set before the text, because a label otherwise guesses the format and would interpret markup
    // in a text instead of showing it.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(style.font);
    label->setPalette(dx_v2_parts::paletteWith(label->palette(), style.color));
    label->setAutoFillBackground(false);
    return label;
}

KChipLabel *dxChip(const QString &text, QRgb color, bool solid, const QStringList &families,
                   QWidget *parent)
{
    return new KChipLabel(text, dx_palette::dxChipIn(color, solid).withFamilies(families), {},
                          parent);
}

QWidget *dxH3(const QString &text, const QStringList &families, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 10, 0, 6);
    layout->addWidget(new DxLine(text.toUpper(), dxTs(families, automation_board_type::kHeadingPx,
                                                      dx_palette::kMuted, 1.3, 700)));
    return box;
}

QWidget *dxEmpty(const QString &text, const QStringList &families, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(
        dxWrap(text, dxTs(families, automation_board_type::kEmptyPx, dx_palette::kDim)));
    return box;
}

// Names the area after `key`, restores the offset stored under it and records later changes. Two
// areas with the same key would overwrite each other's position.
QScrollArea *DxScrolls::follow(QScrollArea *area, const QString &key)
{
    area->setObjectName(key + QStringLiteral("-scroll"));
    QScrollBar *bar = area->verticalScrollBar();
    // Read once, before the bar can report new values; an unknown key gives 0, which means nothing
    // to restore.
    const int stored = m_positions.value(key);
    // A new area has no range until its content is laid out, so the offset is applied once the
    // range can hold it. With 120 stored, a maximum of 80 changes nothing and 300 moves the bar to
    // 120. A bar that is already away from 0 is left where it is.
    QObject::connect(bar, &QScrollBar::rangeChanged, area, [bar, stored](int, int max) {
        if (stored > 0 && bar->value() == 0 && max >= stored)
            bar->setValue(stored);
    });
    // The area is the context object, so the connection ends with it. The lambda uses this
    // object's map, so this object has to outlive the areas it follows.
    QObject::connect(bar, &QScrollBar::valueChanged, area,
                     [this, key](int value) { m_positions.insert(key, value); });
    return area;
}

QScrollArea *DxScrolls::scroll(QWidget *child, const QString &key, QWidget *parent)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->addWidget(child);
    layout->addStretch(1);
    return follow(dx_v2_parts::bareScroll(content, parent), key);
}

QScrollArea *DxScrolls::listFill(const QList<QWidget *> &children, const QString &key,
                                 QWidget *parent)
{
    return follow(dx_v2_parts::bareScroll(dx_v2_parts::column(children, 0, 4), parent), key);
}

// Has no key and skips `follow`, so its position is not remembered.
QScrollArea *DxScrolls::scrollBox(const QList<QWidget *> &children, int maxHeight, QWidget *parent)
{
    QWidget *content = dx_v2_parts::column(children, 0, 0);
    QScrollArea *area = dx_v2_parts::bareScroll(content, parent);
    area->setMaximumHeight(maxHeight);
    // The area takes no more height than its size hint and may shrink below it, so a short list
    // does not claim the whole `maxHeight`.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return area;
}

// Lays out a header row over the body. A `fixed` panel takes the height it is given and scrolls
// its body, unless the head says the body sizes itself; otherwise the panel is no taller than its
// content asks for.
DxPanel::DxPanel(QWidget *child, const QString &key, const DxPanelHead &head, bool fixed,
                 DxScrolls &scrolls, const QStringList &families, QWidget *parent)
    : QWidget(parent)
{
    using namespace dx_palette;
    setObjectName(key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(fixed ? 8 : 10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *title =
        new DxLine(head.title.toUpper(),
                   dxTs(families, automation_board_type::kPanelTitlePx, kCyan, 1.6, 700), this);
    title->setObjectName(key + QStringLiteral("-title"));
    header->addWidget(title, 0, Qt::AlignBottom);
    if (head.count) {
        auto *badge = dxChip(*head.count, kCyan, false, families, this);
        badge->setObjectName(key + QStringLiteral("-count"));
        header->addWidget(badge, 0, Qt::AlignBottom);
    }
    if (head.sub)
        header->addWidget(
            new DxLine(*head.sub,
                       dxTs(families, automation_board_type::kPanelSubPx, kMuted, 0, 500), this),
            0, Qt::AlignBottom);
    if (head.hint) {
        // On a narrow panel the hint goes on under itself rather than losing its end.
        QLabel *hint =
            dxWrap(*head.hint, dxTs(families, automation_board_type::kPanelHintPx, kDim), this);
        hint->setObjectName(key + QStringLiteral("-hint"));
        header->addWidget(hint, 1, Qt::AlignBottom);
    }
    // Exactly one item takes the spare width: the hint if there is one, else this stretch, which
    // keeps the title, badge and subtitle to the left.
    header->addStretch(head.hint ? 0 : 1);
    layout->addLayout(header);
    QWidget *body = child ? child : new QWidget(this);
    // Without a child the panel keeps its own empty body for later filling. It is noted before the
    // wrapping below, so `m_body` is the inner widget and not the scroll area around it.
    if (!child)
        m_body = body;
    if (fixed && !head.selfSized)
        body = scrolls.scroll(body, key, this);
    if (fixed)
        layout->addWidget(body, 1);
    else
        layout->addWidget(body);
    setSizePolicy(QSizePolicy::Preferred, fixed ? QSizePolicy::Expanding : QSizePolicy::Maximum);
}

void DxPanel::paintEvent(QPaintEvent *)
{
    using namespace dx_palette;
    // The card's face depends on its size only: drawn once per size (the wall's panels keep
    // their sizes from snapshot to snapshot) and shared by the cards of that size.
    const qreal dpr = devicePixelRatioF();
    // The key has to name everything the picture varies with. Radius and colours are constants and
    // so absent; making one of them vary per panel would require adding it here, or panels of
    // equal size would share the wrong face.
    const QString key = QStringLiteral("dx2-panel-%1x%2@%3").arg(width()).arg(height()).arg(dpr);
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        // Allocated in device pixels and then marked with the ratio, so drawing goes on in widget
        // coordinates: 300 × 200 at a ratio of 2 is a 600 × 400 pixmap.
        face = QPixmap(size() * dpr);
        face.setDevicePixelRatio(dpr);
        face.fill(Qt::transparent);
        QPainter fp(&face);
        fp.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the one-pixel outline covers whole pixels and is not
        // halved at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A deep soft shadow under the card, mostly hidden by it.
        for (int i = 0; i < 6; ++i) {
            QColor shade(Qt::black);
            shade.setAlphaF(0.05F);
            fp.setPen(Qt::NoPen);
            fp.setBrush(shade);
            // Grows from -6 to 4 in steps of 2, each shape moved down by 6. Where all six overlap,
            // their 5 percent layers add up to about 26 percent, thinning out towards the edge.
            const double grow = 2.0 * i - 6;
            fp.drawRoundedRect(r.adjusted(-grow, -grow + 6, grow, grow + 6), kRadius + grow,
                               kRadius + grow);
        }
        fp.setBrush(QColor::fromRgba(kCard));
        fp.setPen(QPen(QColor::fromRgba(kLine), 1));
        fp.drawRoundedRect(r, kRadius, kRadius);
        DxGlassBorderPainter{double(kRadius)}.paint(fp, size());
        // Painting has to end before the pixmap is shared with the cache and drawn by another
        // painter.
        fp.end();
        // If the cache does not accept the pixmap, the local copy is still drawn and the next
        // paint renders it again.
        QPixmapCache::insert(key, face);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, face);
}

// Takes on the child's size policy, so wrapping does not change how the parent layout treats it.
// When off, no filter is installed and the child paints itself as usual.
DxTilt::DxTilt(QWidget *child, Qt::Alignment alignment, bool on, double degrees, QWidget *parent)
    : QWidget(parent), m_child(child), m_alignment(alignment), m_on(on), m_degrees(degrees)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setSizePolicy(child->sizePolicy());
    if (m_on)
        watch(child);
}

// Maps the flat picture to the turned one; the identity when off. The aligned edge, or the centre,
// stays in place.
QTransform DxTilt::transform() const
{
    if (!m_on)
        return {};
    const double ox = m_alignment & Qt::AlignRight  ? width()
                      : m_alignment & Qt::AlignLeft ? 0
                                                    : width() / 2.0;
    const double oy = height() / 2.0;
    const double a = qDegreesToRadians(m_degrees);
    // Perspective with 1/1800 depth, then a turn about the vertical axis through the origin.
    const double c = std::cos(a);
    // Qt applies the left factor first: move the origin to zero, turn, move back. The third column
    // divides by 1 - s·x/1800. At 10 degrees about the centre, a point 180 to the right lands at
    // about 180.4 with heights scaled by 1.018, and one 180 to the left at about -174.2 with
    // 0.983, so the right side looks nearer.
    const double s = std::sin(a);
    const QTransform turn(c, 0, -s / 1800.0, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-ox, -oy) * turn * QTransform::fromTranslate(ox, oy);
}

// Covers the whole widget tree, since each descendant gets its own paint events. Watching an
// object twice is harmless: Qt keeps one entry per filter.
void DxTilt::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *c : object->children()) {
        if (c->isWidgetType())
            watch(c);
    }
}

bool DxTilt::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_on)
        return false;
    // Widgets added later must be watched too, or they would paint themselves flat over the tilted
    // picture.
    if (event->type() == QEvent::ChildAdded) {
        QObject *added = static_cast<QChildEvent *>(event)->child();
        if (added->isWidgetType())
            watch(added);
    }
    if (event->type() == QEvent::Paint && !m_rendering) {
        // The content shows through this widget's transformed picture only. A paint of the
        // content that this widget's own repaint brought is already in its picture.
        if (!m_updatePending && !m_inPass) {
            // Several widgets may repaint in one pass; the flag merges them into a single queued
            // update of this widget.
            m_updatePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_updatePending = false;
                    update();
                },
                Qt::QueuedConnection);
        }
        // Consuming the event keeps the content from drawing itself untransformed.
        return true;
    }
    return false;
}

void DxTilt::paintEvent(QPaintEvent *)
{
    if (!m_on || !m_child)
        return;
    const qreal dpr = devicePixelRatioF();
    QPixmap picture(size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    // While this is set the filter lets paint events through; otherwise the render below would
    // yield an empty picture.
    m_rendering = true;
    // Drawn at the child's position, so picture and widget coordinates agree. Leaving out the
    // window background keeps the picture transparent where the content draws nothing.
    m_child->render(&picture, m_child->pos(), QRegion(), QWidget::DrawChildren);
    m_rendering = false;
    m_inPass = true;
    // The reset is queued so that it runs after the current paint pass. Content paints that follow
    // in this pass are swallowed without asking for another update, which would otherwise make the
    // widget repaint without end.
    QMetaObject::invokeMethod(
        this, [this] { m_inPass = false; }, Qt::QueuedConnection);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform());
    p.drawPixmap(0, 0, picture);
}
