#include "screens/home/home_widgets.h"

#include "ui/kit/chips.h"
#include "ui/kit/dot.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/shaped_line.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

/// The line width a text is laid out at to stand on one line.
constexpr qreal kOneLine = 1e6;

} // namespace

KHomeTextLines::KHomeTextLines(QString text, qreal px, QFont::Weight weight, QColor color,
                               int maxLines)
    : m_text(std::move(text)), m_px(px), m_weight(weight), m_color(color), m_maxLines(maxLines)
{
}

KHomeTextLines::~KHomeTextLines() = default;

void KHomeTextLines::setText(const QString &text)
{
    m_text = text;
    m_broken = {};
    m_textWidth = -1;
    m_advance = -1;
    m_lineWidth = -1;
    m_plain = -1;
    m_layout.reset();
}

QFont KHomeTextLines::font() const
{
    const QFont base = QApplication::font();
    const qreal scale = KKitStyle::textScale();
    if (scale != m_fontScale || base != m_fontBase) {
        m_font = KKitStyle::font(m_px, m_weight);
        m_fontBase = base;
        m_fontScale = scale;
        const QFontMetricsF metrics(m_font);
        m_lineSpacing = metrics.lineSpacing();
        m_lineHeight = metrics.height();
        m_charWidth = metrics.averageCharWidth();
    }
    return m_font;
}

void KHomeTextLines::checkFont(const QFont &font) const
{
    if (font == m_measuredFont)
        return;
    m_measuredFont = font;
    m_broken = {};
    m_textWidth = -1;
    m_advance = -1;
    m_lineWidth = -1;
    m_layout.reset();
}

const QTextLayout &KHomeTextLines::oneLine() const
{
    if (!m_layout) {
        // Kept shaped after drawing: laying it out again would shape it again.
        m_layout = std::make_unique<QTextLayout>(m_text, m_measuredFont);
        m_layout->setCacheEnabled(true);
        m_layout->beginLayout();
        m_layout->createLine().setLineWidth(kOneLine);
        m_layout->endLayout();
    }
    return *m_layout;
}

bool KHomeTextLines::plain() const
{
    if (m_plain < 0) {
        bool plain = !m_text.isEmpty() && !m_text.front().isSpace() && !m_text.back().isSpace() &&
                     KShapedLine::drawnAsItStands(m_text);
        for (const QChar c : m_text)
            plain = plain && c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
        m_plain = plain ? 1 : 0;
    }
    return m_plain == 1;
}

qreal KHomeTextLines::lineWidth() const
{
    if (m_lineWidth < 0)
        m_lineWidth = oneLine().lineAt(0).naturalTextWidth();
    return m_lineWidth;
}

qreal KHomeTextLines::advance() const
{
    // A text that stands on one line advances as far as that line.
    if (m_advance < 0)
        m_advance = plain() ? oneLine().lineAt(0).horizontalAdvance()
                            : QFontMetricsF(m_measuredFont).horizontalAdvance(m_text);
    return m_advance;
}

QStringList KHomeTextLines::breakLines(int width) const
{
    if (m_text.isEmpty() || width <= 0)
        return KHomeText::breakLines(m_text, m_measuredFont, width, m_maxLines);
    if (m_maxLines != 1) {
        // A plain text whose one line, its last glyph's overhang on the right included, fits
        // the width is that one line: the line breaker breaks only where the line reaches past
        // the width (a glyph inside a line overhangs less than what follows it). It is read
        // from the line shaped once instead of shaping the text again for each width asked.
        if (plain() && lineWidth() <= qreal(width))
            return {m_text};
        return KHomeText::breakLines(m_text, m_measuredFont, width, m_maxLines);
    }
    // As `KHomeText::breakLines` for one line, the whole text cut with an ellipsis: a text
    // that stands as it is and fits is left as it is, as the cut would leave it, without
    // shaping it again.
    const QString rest = m_text.simplified();
    if (rest == m_text && plain() && advance() <= qreal(width))
        return {rest};
    return {QFontMetricsF(m_measuredFont).elidedText(rest, Qt::ElideRight, width)};
}

const QStringList &KHomeTextLines::lines(int width) const
{
    const QFont f = font();
    checkFont(f);
    for (const Broken &kept : m_broken) {
        if (kept.width == width)
            return kept.lines;
    }
    Broken &slot = m_broken.at(size_t(m_nextBroken));
    m_nextBroken = (m_nextBroken + 1) % int(m_broken.size());
    slot.width = width;
    slot.lines = breakLines(width);
    return slot.lines;
}

QSize KHomeTextLines::sizeHint() const
{
    const QFont f = font();
    checkFont(f);
    if (m_textWidth < 0)
        m_textWidth = int(std::ceil(advance())) + 1;
    const int width = std::min(m_textWidth, 480);
    return {width, heightForWidth(width)};
}

QSize KHomeTextLines::minimumSizeHint() const
{
    (void)font(); // brings the line metrics up to date
    return {int(m_charWidth * 3), int(std::ceil(m_lineHeight))};
}

int KHomeTextLines::heightForWidth(int width) const
{
    (void)font(); // brings the line spacing up to date
    // One line at most: as high as one line at any width.
    const qsizetype count = m_maxLines == 1 ? 1 : std::max<qsizetype>(1, lines(width).size());
    return int(std::ceil(m_lineSpacing * qreal(count)));
}

void KHomeTextLines::paint(QPainter &p, const QRect &box) const
{
    const QFont f = font();
    const QStringList &shown = lines(box.width());
    p.setFont(f);
    p.setPen(m_color);
    if (shown.size() == 1 && shown.first() == m_text && plain() &&
        p.layoutDirection() != Qt::RightToLeft &&
        (m_alignment == Qt::AlignLeft || m_alignment == Qt::AlignRight ||
         m_alignment == Qt::AlignHCenter)) {
        // The whole text on its one line, drawn from the shapes that measured it. They are let
        // go once drawn: a later painting shapes the text again, as the painter's own text
        // drawing would, and a page of texts keeps no shapes.
        KShapedLine::draw(p, oneLine(), QRectF(box.x(), box.y(), box.width(), m_lineSpacing),
                          m_alignment);
        m_layout.reset();
        return;
    }
    const QFontMetricsF metrics(f);
    qreal y = box.y();
    for (const QString &line : shown) {
        p.drawText(QRectF(box.x(), y, box.width(), metrics.lineSpacing()),
                   int(m_alignment | Qt::AlignVCenter), line);
        y += metrics.lineSpacing();
    }
}

KHomeText::KHomeText(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines,
                     QWidget *parent)
    : QWidget(parent), m_lines(std::move(text), px, weight, color, maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_lines.text());
    KKitStyle::followTextScale(this);
}

void KHomeText::setText(const QString &text)
{
    m_lines.setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void KHomeText::setAlignment(Qt::Alignment alignment)
{
    m_lines.setAlignment(alignment);
    update();
}

QStringList KHomeText::breakLines(const QString &source, const QFont &font, int width, int maxLines)
{
    QStringList out;
    if (source.isEmpty() || width <= 0)
        return out;
    const QFontMetricsF metrics(font);
    QString text = source;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (maxLines > 0 && out.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut with an ellipsis.
            const QString rest = text.mid(line.textStart()).simplified();
            out << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QSize KHomeText::sizeHint() const
{
    return m_lines.sizeHint();
}

QSize KHomeText::minimumSizeHint() const
{
    return m_lines.minimumSizeHint();
}

int KHomeText::heightForWidth(int width) const
{
    return m_lines.heightForWidth(width);
}

void KHomeText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_lines.paint(p, rect());
}

KHomeTextItem::KHomeTextItem(const QString &text, qreal px, QFont::Weight weight, QColor color,
                             int maxLines)
    : KPaintedItem([] {
          QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
          policy.setHeightForWidth(true);
          return policy;
      }()),
      m_lines(text, px, weight, color, maxLines)
{
    setText(text);
}

void KHomeTextItem::paint(QPainter &p) const
{
    // Drawn from its own corner, as the text widget draws: a line whose faces centre it on a
    // half pixel (Latin with Japanese) rounds the same way wherever the item sits.
    const QRect box = geometry();
    p.save();
    p.translate(box.topLeft());
    m_lines.paint(p, QRect(QPoint(0, 0), box.size()));
    p.restore();
}

KHomeIconBox::KHomeIconBox(QIcon icon, int size, QColor fill, QColor iconColor, qreal radius,
                           int iconPx, QWidget *parent)
    : QWidget(parent), m_look{std::move(icon), fill, iconColor, radius, iconPx}
{
    setFixedSize(size, size);
}

void KHomeIconBoxLook::paint(QPainter &p, const QRect &r) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(r), radius, radius);
    const QRectF box(r.x() + (r.width() - iconPx) / 2.0, r.y() + (r.height() - iconPx) / 2.0,
                     iconPx, iconPx);
    KKitStyle::paintIcon(p, box, icon, iconColor);
}

void KHomeIconBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_look.paint(p, rect());
}

KHomeIconBoxItem::KHomeIconBoxItem(QIcon icon, int size, QColor fill, QColor iconColor,
                                   qreal radius, int iconPx)
    : m_look{std::move(icon), fill, iconColor, radius, iconPx}
{
    setFixedSize(QSize(size, size));
}

void KHomeIconBoxItem::paint(QPainter &p) const
{
    m_look.paint(p, geometry());
}

namespace {

/// The rule's line: a plain widget of height 1 holding the indent and the filled line.
class RuleItem final : public KPaintedItem {
public:
    RuleItem(int indent, QColor color) : m_indent(indent), m_color(color.rgb())
    {
        setFixedHeight(1);
    }
    void paint(QPainter &p) const override
    {
        const QRect r = geometry().adjusted(m_indent, 0, 0, 0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(r), 0, 0);
    }

protected:
    [[nodiscard]] QSize hint() const override { return {m_indent, 0}; }
    [[nodiscard]] QSize minimumHint() const override { return {m_indent, 0}; }

private:
    int m_indent;
    QColor m_color;
};

class PillItem final : public KPaintedItem {
public:
    PillItem(const QString &text, QColor fg, QColor bg)
        : KPaintedItem({QSizePolicy::Fixed, QSizePolicy::Fixed}), m_label(text),
          m_fg(KKitStyle::fromCss(fg.name(), fg)), m_bg(kToneFill(bg.name(QColor::HexArgb), m_fg))
    {
        setText(text);
    }
    void paint(QPainter &p) const override
    {
        kPaintChip(p, geometry(), kTonePillStyle(m_fg, m_bg), m_label);
    }

protected:
    [[nodiscard]] QSize hint() const override
    {
        return kTonePillStyle(m_fg, m_bg).sizeFor(m_label);
    }

private:
    QString m_label;
    QColor m_fg;
    QColor m_bg;
};

class IconItem final : public KPaintedItem {
public:
    IconItem(QIcon icon, qreal px, QColor color)
        : KPaintedItem({QSizePolicy::Fixed, QSizePolicy::Fixed}), m_icon(std::move(icon)), m_px(px),
          m_color(color)
    {
    }
    void paint(QPainter &p) const override
    {
        KIconView::paintIcon(p, geometry(), m_icon, m_px, m_color);
    }

protected:
    [[nodiscard]] QSize hint() const override { return KIconView::sideFor(m_px); }

private:
    QIcon m_icon;
    qreal m_px;
    QColor m_color;
};

/// The rule as one widget: the line drawn from `indent` on, as the rule item draws it.
class Rule final : public QWidget {
public:
    Rule(int indent, QColor color) : m_indent(indent), m_color(color.rgb())
    {
        setFixedHeight(1);
        setMinimumWidth(indent);
    }
    [[nodiscard]] QSize sizeHint() const override { return {m_indent, 1}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect().adjusted(m_indent, 0, 0, 0)), 0, 0);
    }

private:
    int m_indent;
    QColor m_color;
};

class DotItem final : public KPaintedItem {
public:
    DotItem(QColor color, int size) : m_color(color) { setFixedSize(QSize(size, size)); }
    void paint(QPainter &p) const override
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(geometry()));
    }

private:
    QColor m_color;
};

} // namespace

namespace khome {

QHBoxLayout *row(QWidget *host, int spacing)
{
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *column(QWidget *host, int spacing)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget *rule(int indent, QColor color)
{
    return new Rule(indent, color);
}

QWidget *dot(QColor color, int size)
{
    return new KDot(color, size);
}

QWidget *pill(const QString &text, QColor fg, QColor bg)
{
    auto *chip = kToneChip(text, fg.name(), bg.name(QColor::HexArgb));
    chip->setAccessibleName(text);
    return chip;
}

QWidget *icon(const QString &name, qreal px, QColor color)
{
    return new KIconView(KIcons::of(name, color), px, color);
}

KPaintedItem *ruleItem(int indent, QColor color)
{
    return new RuleItem(indent, color);
}

KPaintedItem *pillItem(const QString &text, QColor fg, QColor bg)
{
    return new PillItem(text, fg, bg);
}

KPaintedItem *dotItem(QColor color, int size)
{
    return new DotItem(color, size);
}

KPaintedItem *iconItem(const QString &name, qreal px, QColor color)
{
    return new IconItem(KIcons::of(name, color), px, color);
}

} // namespace khome
