#pragma once

#include "ui/kit/chip_button.h"

#include <QScrollArea>

/// A day or filter chip of a page block's strip (`KBlockPalette::kDayChip`): a checkable pill with
/// a text; the chosen (checked) one is filled in the primary colour. Owned by `parent`; UI
/// thread.
[[nodiscard]] KChipButton *kBlockChip(const QString &text, QWidget *parent = nullptr);

/// The sideways scroll of a strip of chips: a mouse wheel, vertical or horizontal, moves it,
/// as it has no bar to drag. Owned by its block; UI thread.
class KBlockChipScroll final : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
