#include "ui/kit/kpi.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kKpiPad = 10;
constexpr int kBox = 36;
constexpr qreal kValuePx = 20;

QFont kpiLabelFont()
{
    return KKitStyle::font(kit_type::kKpiLabelFontPx, QFont::Medium);
}
QFont valueFont()
{
    return KKitStyle::font(kValuePx, QFont::Bold);
}

} // namespace

KKpiTile::KKpiTile(QIcon icon, QString label, QString value, QColor color,
                   std::optional<QColor> valueColor, bool tappable, QWidget *parent)
    : KTappable(parent), m_icon(std::move(icon)), m_label(std::move(label)),
      m_value(std::move(value)), m_color(color), m_valueColor(valueColor.value_or(KTheme::kInk))
{
    setTappable(tappable);
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    KKitStyle::followTextScale(this);
}

KKpiTile::KKpiTile(KKpiStack stack, QWidget *parent) : KTappable(parent), m_stack(std::move(stack))
{
    setTappable(false);
    QStringList texts;
    for (const KKpiLine &line : m_stack->lines)
        texts.append(line.text);
    setAccessibleName(texts.join(QLatin1Char(' ')));
    QSizePolicy policy = m_stack->policy;
    policy.setHeightForWidth(m_stack->aspect > 0);
    setSizePolicy(policy);
}

QString KKpiTile::lineText(qsizetype index) const
{
    if (!m_stack || index < 0 || index >= m_stack->lines.size())
        return {};
    return m_stack->lines[index].text;
}

bool KKpiTile::hasHeightForWidth() const
{
    return m_stack && m_stack->aspect > 0;
}

int KKpiTile::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return KTappable::heightForWidth(width);
    return int(std::lround(width / m_stack->aspect));
}

void KKpiTile::setValue(const QString &value)
{
    m_value = value;
    update();
}

void KKpiTile::setStripe(int width)
{
    m_stripe = qMax(0, width);
    update();
}

QSize KKpiTile::sizeHint() const
{
    if (m_stack)
        return {m_stack->size.width(), hasHeightForWidth() ? heightForWidth(m_stack->size.width())
                                                           : m_stack->size.height()};
    const QMargins m = KKitStyle::shadowPad();
    const int texts = QFontMetrics(kpiLabelFont()).height() + QFontMetrics(valueFont()).height();
    const int inner = qMax(kBox, texts) + 2 * kKpiPad + 2;
    return {160, inner + m.top() + m.bottom()};
}

QSize KKpiTile::minimumSizeHint() const
{
    if (m_stack)
        return {m_stack->minimum.width(), hasHeightForWidth()
                                              ? heightForWidth(m_stack->minimum.width())
                                              : m_stack->size.height()};
    return {80, sizeHint().height()};
}

QRectF KKpiTile::cardRect() const
{
    return QRectF(rect().marginsRemoved(KKitStyle::shadowPad()));
}

QPainterPath KKpiTile::tapShape() const
{
    return KKitStyle::roundedPath(cardRect(), 12);
}

void KKpiTile::paintStack(QPainter &p) const
{
    const KKpiStack &stack = *m_stack;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(stack.line, 1));
    p.setBrush(stack.ground);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), stack.radius, stack.radius);
    if (!stack.marker.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stack.markerColor);
        p.drawRoundedRect(QRectF(QPointF(stack.pad, stack.pad), QSizeF(stack.marker)),
                          stack.markerRadius, stack.markerRadius);
    }
    const int inner = width() - 2 * stack.pad;
    const auto heightOf = [](const KKpiLine &line) {
        return line.height > 0 ? line.height : QFontMetrics(line.font).height();
    };
    int y = stack.top;
    if (y < 0) {
        int block = 0;
        for (qsizetype i = 0; i < stack.lines.size(); ++i)
            block += heightOf(stack.lines[i]) +
                     (i + 1 < stack.lines.size() ? stack.lines[i].gapBelow : 0);
        y = (height() - block) / 2;
    }
    for (const KKpiLine &line : stack.lines) {
        const int lineHeight = heightOf(line);
        p.setFont(line.font);
        p.setPen(line.color);
        p.drawText(QRect(stack.pad, y, inner, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   line.whole
                       ? line.text
                       : QFontMetrics(line.font).elidedText(line.text, Qt::ElideRight, inner));
        y += lineHeight + line.gapBelow;
    }
}

void KKpiTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_stack) {
        paintStack(p);
        return;
    }
    const QRectF card = cardRect();
    KKitStyle::paintCardDecoration(p, card);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_stripe > 0) {
        p.save();
        p.setClipPath(tapShape());
        p.fillRect(QRectF(card.left(), card.top(), m_stripe, card.height()), m_color);
        p.restore();
    }
    const QRectF inner =
        card.adjusted(kKpiPad + 1 + m_stripe, kKpiPad + 1, -kKpiPad - 1, -kKpiPad - 1);
    const QRectF box(inner.left(), inner.top() + (inner.height() - kBox) / 2, kBox, kBox);
    p.setPen(Qt::NoPen);
    p.setBrush(KKitStyle::withAlpha(m_color, 0.12));
    p.drawRoundedRect(box, 8, 8);
    KKitStyle::paintIcon(p, box.adjusted(8, 8, -8, -8), m_icon, m_color);

    const QRectF texts = inner.adjusted(kBox + 10, 0, 0, 0);
    const QFontMetrics lfm(kpiLabelFont());
    QFont vf = valueFont();
    // One line: the figure shrinks until it fits.
    const qreal natural = QFontMetricsF(vf).horizontalAdvance(m_value);
    if (natural > texts.width() && natural > 0)
        vf.setPixelSize(qMax(6, int(vf.pixelSize() * texts.width() / natural)));
    const QFontMetrics vfm(vf);
    const qreal total = lfm.height() + QFontMetrics(valueFont()).height();
    const qreal top = texts.top() + (texts.height() - total) / 2;
    p.setFont(kpiLabelFont());
    p.setPen(KTheme::kHint);
    p.drawText(QRectF(texts.left(), top, texts.width(), lfm.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               lfm.elidedText(m_label, Qt::ElideRight, int(texts.width())));
    p.setFont(vf);
    p.setPen(m_valueColor);
    p.drawText(
        QRectF(texts.left(), top + lfm.height(), texts.width(), QFontMetrics(valueFont()).height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_value);
    paintFeedback(p);
}

KKpiGrid::KKpiGrid(QList<QWidget *> tiles, QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setTiles(std::move(tiles));
}

void KKpiGrid::setTiles(QList<QWidget *> tiles)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    kClearLayout(grid);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // Tiles share the row equally whatever their own widths.
        tiles[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(tiles[i], int(i / 2), int(i % 2));
    }
}
