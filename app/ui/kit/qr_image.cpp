#include "ui/kit/qr_image.h"

#include <QPainter>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>

QImage kQrModules(const QString &text, KQrLevel level)
{
    if (text.isEmpty())
        return {};
    // The writer counts eight levels, two for each QR level: L is 1 and 2, M 3 and 4, and so on.
    const int writerLevel = 2 * (int(level) + 1);
    try {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setEncoding(ZXing::CharacterSet::UTF8)
                                            .setEccLevel(writerLevel)
                                            .setMargin(0)
                                            .encode(text.toStdWString(), 0, 0);
        QImage out(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y) {
            uchar *line = out.scanLine(y);
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? 0 : 255;
        }
        return out;
    } catch (const std::exception &) {
        return {}; // too long for a QR symbol
    }
}

QImage kQrImage(const QString &text, int px, KQrLevel level, std::optional<int> marginPx)
{
    const int side = std::max(px, 1);
    QImage out(side, side, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QImage modules = kQrModules(text, level);
    if (modules.isNull())
        return out;
    // The quiet zone: four modules on every side, or the margin asked for; whole pixels per
    // module where they fit.
    const int n = modules.width();
    qreal step = 0;
    if (marginPx) {
        const int inner = std::max(side - 2 * std::max(*marginPx, 0), 1);
        const int unit = inner / n;
        step = unit >= 1 ? qreal(unit) : qreal(inner) / n;
    } else {
        const int span = n + 8;
        const int unit = side / span;
        step = unit >= 1 ? qreal(unit) : qreal(side) / span;
    }
    const qreal origin = (side - step * n) / 2.0;
    QPainter p(&out);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < n; ++y) {
        const uchar *line = modules.constScanLine(y);
        for (int x = 0; x < n; ++x) {
            if (line[x] == 0)
                p.drawRect(QRectF(origin + x * step, origin + y * step, step, step));
        }
    }
    return out;
}
