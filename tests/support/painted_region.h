#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

/// What a widget paints, in its own pixels: the union of the regions of every paint event it
/// takes. Clear `region` to start counting again.
class KPaintedRegion final : public QObject {
public:
    explicit KPaintedRegion(QWidget *widget) { widget->installEventFilter(this); }

    QRegion region;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};
