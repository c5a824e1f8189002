#include "ui/kit/kit_label.h"

#include "ui/kit/kit_style.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

struct KKitLabel::Shared {
    QSize hint;
    QSize minimum;
    bool hints = false;
    std::array<Height, 8> heights;
    int nextHeight = 0;
};

size_t qHash(const KKitLabel::Measure &m, size_t seed)
{
    return qHashMulti(seed, m.text, m.font, m.contents.left(), m.contents.top(), m.contents.right(),
                      m.contents.bottom(), m.margin, m.indent, m.frame, m.minWidth, m.maxWidth,
                      int(m.alignment), int(m.format), int(m.interaction), int(m.direction), m.dpi,
                      m.wrap);
}

namespace {

// A table that grows past this many measures is emptied before the next one.
constexpr qsizetype kSharedLimit = 4000;

} // namespace

KKitLabel::KKitLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                     QWidget *parent)
    : QLabel(parent), m_px(px), m_weight(weight)
{
    // Its own role: inside a button the inherited one would be the button's text role.
    setForegroundRole(QPalette::WindowText);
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

void KKitLabel::applyFont()
{
    QFont f = KKitStyle::font(m_px, m_weight);
    if (m_letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    setFont(f);
}

void KKitLabel::takeMeasure() const
{
    // Measured as QLabel measures it after polishing, which may still set font or margins.
    ensurePolished();
    if (!measuredAsNow())
        m_heights = {};
}

KKitLabel::Shared *KKitLabel::shared() const
{
    if (m_measure.format != Qt::PlainText || buddy() || !pixmap().isNull() || movie() ||
        !picture().isNull())
        return nullptr;
    static QHash<Measure, Shared> *table = [] {
        auto *made = new QHash<Measure, Shared>;
        // Another font in the database may measure the same font otherwise.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [made] { made->clear(); });
        return made;
    }();
    if (table->size() >= kSharedLimit && !table->contains(m_measure))
        table->clear();
    return &(*table)[m_measure];
}

QSize KKitLabel::sizeHint() const
{
    takeMeasure();
    Shared *same = shared();
    if (!same)
        return QLabel::sizeHint();
    if (!same->hints) {
        same->minimum = QLabel::minimumSizeHint();
        same->hint = QLabel::sizeHint();
        same->hints = true;
    }
    return same->hint;
}

QSize KKitLabel::minimumSizeHint() const
{
    takeMeasure();
    Shared *same = shared();
    if (!same)
        return QLabel::minimumSizeHint();
    if (!same->hints) {
        same->minimum = QLabel::minimumSizeHint();
        same->hint = QLabel::sizeHint();
        same->hints = true;
    }
    return same->minimum;
}

int KKitLabel::heightForWidth(int width) const
{
    takeMeasure();
    for (const Height &kept : m_heights) {
        if (kept.width == width)
            return kept.height;
    }
    Shared *same = shared();
    std::optional<int> height;
    if (same) {
        for (const Height &kept : same->heights) {
            if (kept.width == width)
                height = kept.height;
        }
    }
    if (!height) {
        height = QLabel::heightForWidth(width);
        if (same) {
            Height &slot = same->heights.at(size_t(same->nextHeight));
            same->nextHeight = (same->nextHeight + 1) % int(same->heights.size());
            slot = {width, *height};
        }
    }
    Height &slot = m_heights.at(size_t(m_nextHeight));
    m_nextHeight = (m_nextHeight + 1) % int(m_heights.size());
    slot.width = width;
    slot.height = *height;
    return slot.height;
}

bool KKitLabel::measuredAsNow() const
{
    Measure now{text(),        font(),       contentsMargins(),      margin(),
                indent(),      frameWidth(), minimumWidth(),         maximumWidth(),
                alignment(),   textFormat(), textInteractionFlags(), layoutDirection(),
                logicalDpiY(), wordWrap()};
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
