/*
 * Builds the strip's chips and turns wheel movement into sideways scrolling.
 */
#include "ui/blocks/block_chips.h"

#include "ui/blocks/block_palette.h"

#include <QScrollBar>
#include <QWheelEvent>

KChipButton *kBlockChip(const QString &text, QWidget *parent)
{
    auto *chip = new KChipButton(text, KBlockPalette::kDayChip, parent);
    chip->setCheckedStyle(KBlockPalette::kDayChipChosen);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

void KBlockChipScroll::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    QScrollBar *bar = horizontalScrollBar();
    // Sideways movement wins over vertical. A notch of -120 moves the bar 60 to the right;
    // `setValue` clamps at both ends.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    bar->setValue(bar->value() - steps / 2);
    event->accept();
}
