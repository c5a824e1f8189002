#include "ui/kit/kpi.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/theme.h"

#include <QGridLayout>
#include <QPainter>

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
    const QMargins m = KKitStyle::shadowPad();
    const int texts = QFontMetrics(kpiLabelFont()).height() + QFontMetrics(valueFont()).height();
    const int inner = qMax(kBox, texts) + 2 * kKpiPad + 2;
    return {160, inner + m.top() + m.bottom()};
}

QSize KKpiTile::minimumSizeHint() const
{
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

void KKpiTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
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
