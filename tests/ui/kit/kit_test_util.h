#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QWidget>

/// Counts the pixels of exactly `color` (alpha ignored) inside `area` of `image`.
inline int kCountColor(const QImage &image, const QRect &area, const QColor &color)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((line[x] & 0xFFFFFF) == (color.rgb() & 0xFFFFFF))
                ++n;
        }
    }
    return n;
}

/// Shows `w` as a window of the given size and waits until it is laid out and exposed.
/// The pointer is kept away from the window so that no hover tint shows in grabs.
inline bool kShowAt(QWidget *w, int width, int height)
{
    QCursor::setPos(0, 0);
    w->move(100, 100);
    w->resize(width, height);
    w->show();
    return QTest::qWaitForWindowExposed(w);
}
