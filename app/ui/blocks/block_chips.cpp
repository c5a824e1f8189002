#include "ui/blocks/block_chips.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QFont chipFont()
{
    QFont font = KTheme::font(KTheme::Type::Label);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

KBlockChip::KBlockChip(const QString &text, QWidget *parent) : KTappable(parent)
{
    setText(text);
    setCheckable(true);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KBlockChip::sizeHint() const
{
    const QFontMetrics fm(chipFont());
    return {fm.horizontalAdvance(text()) + 2 * KTheme::kSpaceM, fm.height() + 2 * KTheme::kSpaceS};
}

void KBlockChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    p.setPen(QPen(isChecked() ? KTheme::kPrimary : KTheme::kCardBorder, 1));
    p.setBrush(isChecked() ? KTheme::kPrimary : KTheme::kSurface);
    p.drawRoundedRect(r, radius, radius);
    paintFeedback(p);
    p.setFont(chipFont());
    p.setPen(isChecked() ? KTheme::kOnPrimary : KTheme::kText);
    p.drawText(rect(), Qt::AlignCenter, text());
}

QPainterPath KBlockChip::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return path;
}

void KBlockChipScroll::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    QScrollBar *bar = horizontalScrollBar();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    bar->setValue(bar->value() - steps / 2);
    event->accept();
}
