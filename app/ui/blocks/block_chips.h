#pragma once

#include "ui/kit/tappable.h"

#include <QScrollArea>

/// A day chip of a page block's strip: a pill with a text; the chosen (checked) one is filled
/// in the primary colour. Owned by its strip; UI thread.
class KBlockChip final : public KTappable {
    Q_OBJECT
public:
    explicit KBlockChip(const QString &text, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;
};

/// The sideways scroll of a strip of chips: a mouse wheel, vertical or horizontal, moves it,
/// as it has no bar to drag. Owned by its block; UI thread.
class KBlockChipScroll final : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
