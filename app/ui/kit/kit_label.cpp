/*
 * Lays out and paints the kit's labels and single-colour icons, keeping label measurements so that
 * repeated layout passes skip QLabel's text layout. A size request first compares the label's
 * present state with the one its sizes were taken in, then looks in the label's own store, then in
 * a table shared by labels that measure alike, and only then asks QLabel. Fonts and icon sides
 * come from KKitStyle and are worked out again when the text scale changes.
 */
#include "ui/kit/kit_label.h"

#include "ui/kit/kit_style.h"

#include <QEvent>
#include <QPainter>

KKitLabel::KKitLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                     QWidget *parent)
    : QLabel(parent), m_px(px), m_weight(weight)
{
    // Its own role: inside a button the inherited one would be the button's text role.
    setForegroundRole(QPalette::WindowText);
    // Without a fixed format QLabel would guess, and a text holding tags could be rendered as rich
    // text.
    setTextFormat(Qt::PlainText);
    setText(text);
    setColor(color);
    applyFont();
    KKitStyle::followTextScale(this, [this] { applyFont(); });
}

void KKitLabel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

void KKitLabel::setRole(qreal px, QFont::Weight weight)
{
    m_px = px;
    m_weight = weight;
    applyFont();
}

void KKitLabel::setLetterSpacing(qreal px)
{
    m_letterSpacing = px;
    applyFont();
}

// Builds the font from nothing each time, so the letter spacing has to be put back here after a
// change of role or text scale. The spacing is in absolute pixels and does not grow with the
// scale.
void KKitLabel::applyFont()
{
    QFont f = KKitStyle::font(m_px, m_weight);
    if (m_letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    setFont(f);
}

void KKitLabel::checkMeasure() const
{
    if (measuredAsNow())
        return;
    // Empty values mark "not measured": an invalid QSize, and a width of -1 in each height slot.
    m_heights = {};
    m_hint = {};
    m_minimum = {};
}

// Looks up by m_measure, so checkMeasure() must have run first; otherwise sizes would be filed
// under an outdated state.
KKitLabel::Sizes &KKitLabel::shared() const
{
    // Measures are few (the texts of the shown screens); many different ones drop them all.
    static QHash<Measure, Sizes> all;
    if (all.size() >= 4096 && !all.contains(m_measure))
        all.clear();
    return all[m_measure];
}

bool KKitLabel::showsPicture() const
{
    return movie() != nullptr || !pixmap().isNull();
}

int KKitLabel::heightForWidth(int width) const
{
    if (showsPicture())
        return QLabel::heightForWidth(width);
    checkMeasure();
    for (const Height &kept : m_heights) {
        if (kept.width == width)
            return kept.height;
    }
    Sizes &sizes = shared();
    int height = -1;
    for (const Height &kept : sizes.heights)
        if (kept.width == width)
            height = kept.height;
    // Nobody has measured this width yet. The result goes into both stores, each overwriting its
    // slots in turn, so a fifth width replaces the first.
    if (height < 0) {
        height = QLabel::heightForWidth(width);
        sizes.heights.at(size_t(sizes.nextHeight)) = {width, height};
        sizes.nextHeight = (sizes.nextHeight + 1) % int(sizes.heights.size());
    }
    Height &slot = m_heights.at(size_t(m_nextHeight));
    m_nextHeight = (m_nextHeight + 1) % int(m_heights.size());
    slot = {width, height};
    return height;
}

QSize KKitLabel::sizeHint() const
{
    if (showsPicture())
        return QLabel::sizeHint();
    checkMeasure();
    if (!m_hint.isValid()) {
        Sizes &sizes = shared();
        if (!sizes.hint.isValid())
            sizes.hint = QLabel::sizeHint();
        m_hint = sizes.hint;
    }
    return m_hint;
}

QSize KKitLabel::minimumSizeHint() const
{
    if (showsPicture())
        return QLabel::minimumSizeHint();
    checkMeasure();
    if (!m_minimum.isValid()) {
        Sizes &sizes = shared();
        if (!sizes.minimum.isValid())
            sizes.minimum = QLabel::minimumSizeHint();
        m_minimum = sizes.minimum;
    }
    return m_minimum;
}

// Despite being const, a mismatch replaces m_measure, so a second call returns true. Anything new
// that affects a label's size must join Measure, or old sizes would be served.
bool KKitLabel::measuredAsNow() const
{
    Measure now{text(),      font(),       contentsMargins(), margin(),
                indent(),    frameWidth(), minimumWidth(),    maximumWidth(),
                alignment(), textFormat(), wordWrap()};
    if (now == m_measure)
        return true;
    m_measure = std::move(now);
    return false;
}

KIconView::KIconView(QIcon icon, qreal px, const QColor &color, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_px(px), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

void KIconView::setIcon(QIcon icon)
{
    m_icon = std::move(icon);
    update();
}

void KIconView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize KIconView::sizeHint() const
{
    return sideFor(m_px);
}

// Rounds to whole pixels: 18 at a scale of 1.25 is 22.5 and gives a side of 23.
QSize KIconView::sideFor(qreal px)
{
    const int side = qRound(px * KKitStyle::textScale());
    return {side, side};
}

void KIconView::paintIcon(QPainter &p, const QRect &box, const QIcon &icon, qreal px,
                          const QColor &color)
{
    const QSize s = sideFor(px);
    KKitStyle::paintIcon(p,
                         QRectF(box.x() + (box.width() - s.width()) / 2.0,
                                box.y() + (box.height() - s.height()) / 2.0, s.width(), s.height()),
                         icon, color);
}

void KIconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintIcon(p, rect(), m_icon, m_px, m_color);
}

QLabel *kPlainLabel(const QString &text, QWidget *parent, std::optional<KTheme::Type> role)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (role)
        KTheme::setRole(label, *role);
    return label;
}
