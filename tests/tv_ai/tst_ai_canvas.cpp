// The AI views' frame canvas: tinted sprite batches (placement, scale, rotation, source
// rectangles, the two blends) and line batches (coverage with and without anti-aliasing,
// widths, steep lines, hostile coordinates), mixed with QPainter work on one frame.
#include "test_support.h"

#include "kits/tv_ai/tv_ai.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

QImage solid(QSize size, QRgb argb)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(argb));
    return image;
}

QRgb at(const AiCanvas &canvas, int x, int y)
{
    return canvas.image().pixel(x, y);
}

/// The sum of the alpha of every pixel, in pixels of full cover.
double coverage(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum / 255;
}

bool near(int a, int b, int tolerance = 1)
{
    return std::abs(a - b) <= tolerance;
}

/// What a canvas draws over `ground` four pixels a step and eight pixels a step; the second is
/// null where the processor has no wide path.
template <typename Paint>
std::pair<QImage, QImage> drawnFourAndEight(QSize frame, const QImage &ground, Paint &&paint)
{
    const auto draw = [&](bool wide) {
        if (!AiCanvas::setWideCopies(wide))
            return QImage();
        AiCanvas canvas;
        canvas.begin(QSizeF(frame), 1, 0);
        canvas.cover(ground);
        paint(canvas);
        canvas.end();
        return canvas.image().copy();
    };
    QImage four = draw(false);
    QImage eight = draw(true);
    AiCanvas::setWideCopies(true);
    return {std::move(four), std::move(eight)};
}

} // namespace

class TstAiCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plusModulatesAndSaturates()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 32), 1, 0xFF000000);
        const QImage white = solid(QSize(16, 16), 0xFFFFFFFF);
        const AiCanvas::Sprite red{QPointF(16, 16), 1, 0, {}, 0x80FF0000};
        const AiCanvas::Sprite batch[] = {red};
        canvas.drawSprites(white, batch, AiCanvas::Blend::plus);
        const QRgb once = at(canvas, 16, 16);
        QVERIFY2(near(qRed(once), 128) && qGreen(once) == 0 && qBlue(once) == 0,
                 qPrintable(QString::number(once, 16)));
        QCOMPARE(qAlpha(once), 255);
        // Outside the sprite nothing changed.
        QCOMPARE(at(canvas, 2, 2), 0xFF000000u);
        canvas.drawSprites(white, batch, AiCanvas::Blend::plus);
        canvas.drawSprites(white, batch, AiCanvas::Blend::plus);
        QCOMPARE(qRed(at(canvas, 16, 16)), 255);
        QCOMPARE(qGreen(at(canvas, 16, 16)), 0);
    }

    void sourceOverComposes()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 32), 1, qPremultiply(0xFF0000FF));
        const QImage white = solid(QSize(8, 8), 0xFFFFFFFF);
        const AiCanvas::Sprite opaque{QPointF(8, 8), 1, 0, {}, 0xFFFF0000};
        const AiCanvas::Sprite half{QPointF(24, 24), 1, 0, {}, 0x80FF0000};
        const AiCanvas::Sprite batch[] = {opaque, half};
        canvas.drawSprites(white, batch, AiCanvas::Blend::sourceOver);
        QCOMPARE(at(canvas, 8, 8), 0xFFFF0000u);
        const QRgb mixed = at(canvas, 24, 24);
        QVERIFY(near(qRed(mixed), 128, 2) && near(qBlue(mixed), 127, 2));
        QCOMPARE(qAlpha(mixed), 255);
    }

    void placementScaleAndRim()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(64, 64));
        const QImage white = solid(QSize(16, 16), 0xFFFFFFFF);
        const AiCanvas::Sprite twice{QPointF(32, 32), 2, 0, {}, 0xFFFFFFFF};
        const AiCanvas::Sprite batch[] = {twice};
        canvas.drawSprites(white, batch, AiCanvas::Blend::plus);
        // 32 × 32 pixels around the centre, soft at the rim.
        QCOMPARE(qAlpha(at(canvas, 32, 32)), 255);
        QCOMPARE(qAlpha(at(canvas, 17, 32)), 255);
        QCOMPARE(qAlpha(at(canvas, 46, 32)), 255);
        QCOMPARE(qAlpha(at(canvas, 14, 32)), 0);
        QCOMPARE(qAlpha(at(canvas, 50, 32)), 0);
        QVERIFY(std::fabs(coverage(canvas.image()) - 32 * 32) < 32 * 4);

        // A tiny copy of a big glow: drawn from a small level, about its own size.
        canvas.begin(QSizeF(64, 64));
        const QImage glow = aiSprite(64, [](double r2) { return 1 - r2; });
        const AiCanvas::Sprite tiny{QPointF(10.5, 10.5), 3.0 / 64, 0, {}, 0xFFFFFFFF};
        const AiCanvas::Sprite small[] = {tiny};
        canvas.drawSprites(glow, small, AiCanvas::Blend::plus);
        QVERIFY(qAlpha(at(canvas, 10, 10)) > 64);
        QCOMPARE(qAlpha(at(canvas, 14, 10)), 0);
        QVERIFY(coverage(canvas.image()) < 9);
    }

    void rotationAndSourceRectangles()
    {
        // An atlas: left half red, right half green, each 8 × 8.
        QImage atlas(16, 8, QImage::Format_ARGB32_Premultiplied);
        atlas.fill(0);
        {
            QPainter p(&atlas);
            p.fillRect(QRect(0, 0, 8, 8), QColor(Qt::red));
            p.fillRect(QRect(8, 0, 8, 8), QColor(Qt::green));
        }
        AiCanvas canvas;
        canvas.begin(QSizeF(64, 64));
        const AiCanvas::Sprite green{QPointF(12, 12), 1, 0, QRect(8, 0, 8, 8), 0xFFFFFFFF};
        // The whole atlas turned a quarter clockwise: red above, green below.
        const AiCanvas::Sprite turned{QPointF(40, 40), 1, M_PI / 2, {}, 0xFFFFFFFF};
        const AiCanvas::Sprite batch[] = {green, turned};
        canvas.drawSprites(atlas, batch, AiCanvas::Blend::sourceOver);
        QCOMPARE(at(canvas, 12, 12), 0xFF00FF00u);
        QCOMPARE(at(canvas, 40, 34), 0xFFFF0000u);
        QCOMPARE(at(canvas, 40, 46), 0xFF00FF00u);
        QCOMPARE(qAlpha(at(canvas, 46, 40)), 0);
        QCOMPARE(qAlpha(at(canvas, 34, 40)), 0);
    }

    // Stamps copied eight pixels a step draw the same pixels as four a step: sprites of every
    // stamped size, tinted and plain, whole and cut by each edge of the frame, added and
    // composed over a ground of many colours.
    void wideStampCopiesDrawTheSamePixels_data()
    {
        QTest::addColumn<int>("blend");
        QTest::newRow("plus") << int(AiCanvas::Blend::plus);
        QTest::newRow("source over") << int(AiCanvas::Blend::sourceOver);
    }
    void wideStampCopiesDrawTheSamePixels()
    {
        QFETCH(int, blend);
        const QImage glow = aiSprite(64, [](double r2) { return std::pow(1 - r2, 1.5); });
        const QSize frame(83, 61);
        QImage ground(frame, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ground.setPixel(x, y, qRgba(x * 3, 200 - y * 3, (x * y) % 256, 255));
        std::vector<AiCanvas::Sprite> sprites;
        AiRng rng(5);
        const QRgb tints[] = {0xFFFFFFFF, 0xC060A5FA, 0x80F472B6, 0xFF34D399, 0x40FBBF24};
        for (int i = 0; i < 400; ++i) {
            const double side = 1.6 + rng() * 44;
            sprites.push_back(
                {QPointF(-20 + rng() * (frame.width() + 40), -20 + rng() * (frame.height() + 40)),
                 side / 64,
                 0,
                 {},
                 tints[i % 5]});
        }
        const auto [four, eight] = drawnFourAndEight(frame, ground, [&](AiCanvas &canvas) {
            canvas.drawSprites(glow, sprites, AiCanvas::Blend(blend));
        });
        if (eight.isNull())
            QSKIP("this processor copies four pixels a step only");
        QVERIFY(four != ground);
        QCOMPARE(eight, four);
    }

    // Unturned sprites keep the pixels their stamps were first resampled with: every stamped
    // size and quarter-pixel phase of a smooth disc and of a cloud's grain (each source's
    // levels), plain and tinted, whole and cut by the frame's edges.
    void stampsKeepTheirPixels_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("digest");
        QTest::newRow("disc") << 0 << QStringLiteral("b541dbbe67b405016c8ada77d3519a222e167f51");
        QTest::newRow("cloud") << 1 << QStringLiteral("4bcf206bbf421be28a8fc22d6a8478c3a0bc3b6b");
    }
    void stampsKeepTheirPixels()
    {
        QFETCH(int, source);
        QFETCH(QString, digest);
        const QImage image = source == 0 ? aiSprite(64, [](double u) { return std::exp(-5 * u); })
                                         : aiCloudSprite(1);
        const QSize frame(211, 157);
        std::vector<AiCanvas::Sprite> sprites;
        AiRng rng(23);
        const QRgb tints[] = {0xFFFFFFFF, 0xC060A5FA, 0x80F472B6};
        for (int i = 0; i < 900; ++i) {
            // Sizes in quarter pixels from 1 to 48 pixels wide, at any phase.
            const double side = 1 + (i % 189) * 0.25;
            sprites.push_back(
                {QPointF(-30 + rng() * (frame.width() + 60), -30 + rng() * (frame.height() + 60)),
                 side / image.width(),
                 0,
                 {},
                 tints[i % 3]});
        }
        AiCanvas canvas;
        canvas.begin(QSizeF(frame), 1, 0);
        canvas.drawSprites(image, sprites, AiCanvas::Blend::plus);
        canvas.end();
        const QImage &drawn = canvas.image();
        QVERIFY(coverage(drawn) > 100);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (int y = 0; y < drawn.height(); ++y)
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(drawn.constScanLine(y)),
                                        qsizetype(drawn.width()) * 4));
        QCOMPARE(QString::fromLatin1(hash.result().toHex()), digest);
    }

    void hostileSpritesAreSkipped()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(16, 16));
        const QImage white = solid(QSize(4, 4), 0xFFFFFFFF);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const AiCanvas::Sprite batch[] = {
            {QPointF(nan, 4), 1, 0, {}, 0xFFFFFFFF},
            {QPointF(4, 4), inf, 0, {}, 0xFFFFFFFF},
            {QPointF(4, 4), -1, 0, {}, 0xFFFFFFFF},
            {QPointF(4, 4), 1, nan, {}, 0xFFFFFFFF},
            {QPointF(1e300, 4), 1, 0, {}, 0xFFFFFFFF},
            {QPointF(4, 4), 1e12, 0, {}, 0xFFFFFFFF},
            {QPointF(4, 4), 1, 0, QRect(100, 100, 4, 4), 0xFFFFFFFF},
        };
        canvas.drawSprites(white, batch, AiCanvas::Blend::plus);
        QCOMPARE(coverage(canvas.image()), 0.0);
        canvas.drawSprites(QImage(), batch, AiCanvas::Blend::plus);
    }

    void antialiasedLineCoversTwoRowsHalfEach()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 24));
        const AiCanvas::Line line{QPointF(2, 11.0), QPointF(30, 11.0), 1, 0xFFFFFFFF};
        const AiCanvas::Line batch[] = {line};
        canvas.drawLines(batch, true);
        QVERIFY(near(qAlpha(at(canvas, 16, 10)), 128));
        QVERIFY(near(qAlpha(at(canvas, 16, 11)), 128));
        QCOMPARE(qAlpha(at(canvas, 16, 9)), 0);
        QCOMPARE(qAlpha(at(canvas, 16, 12)), 0);
        QCOMPARE(qAlpha(at(canvas, 0, 10)), 0);
        QVERIFY(std::fabs(coverage(canvas.image()) - 28) < 1);
    }

    void lineShapes_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("antialias");
        QTest::addColumn<QPoint>("full");
        QTest::addColumn<QPoint>("empty");
        QTest::addColumn<double>("area");
        QTest::newRow("hard row") << QPointF(2, 11.0) << QPointF(30, 11.0) << 1.0 << false
                                  << QPoint(16, 10) << QPoint(16, 11) << 28.0;
        QTest::newRow("steep") << QPointF(5.5, 2) << QPointF(5.5, 22) << 1.0 << true
                               << QPoint(5, 12) << QPoint(6, 12) << 20.0;
        QTest::newRow("reversed") << QPointF(30, 8.5) << QPointF(2, 8.5) << 1.0 << true
                                  << QPoint(16, 8) << QPoint(16, 9) << 28.0;
        QTest::newRow("clamped wide") << QPointF(2, 11.0) << QPointF(30, 11.0) << 10.0 << true
                                      << QPoint(16, 11) << QPoint(16, 13) << 28 * 2.2;
        QTest::newRow("clamped thin") << QPointF(2, 11.0) << QPointF(30, 11.0) << 0.1 << true
                                      << QPoint(-1, -1) << QPoint(16, 12) << 28 * 0.9;
        QTest::newRow("diagonal") << QPointF(2, 2) << QPointF(22, 22) << 1.5 << true
                                  << QPoint(12, 12) << QPoint(20, 4) << std::hypot(20, 20) * 1.5;
    }
    void lineShapes()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(double, width);
        QFETCH(bool, antialias);
        QFETCH(QPoint, full);
        QFETCH(QPoint, empty);
        QFETCH(double, area);
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 24));
        const AiCanvas::Line batch[] = {{a, b, width, 0xFFFFFFFF}};
        canvas.drawLines(batch, antialias);
        if (full.x() >= 0)
            QCOMPARE(qAlpha(at(canvas, full.x(), full.y())), 255);
        QCOMPARE(qAlpha(at(canvas, empty.x(), empty.y())), 0);
        const double covered = coverage(canvas.image());
        QVERIFY2(std::fabs(covered - area) < area * 0.08 + 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(covered).arg(area)));
    }

    void translucentLinesAndPlus()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 24), 1, 0xFF000000);
        const AiCanvas::Line half{QPointF(0, 5.5), QPointF(32, 5.5), 1, 0x80FFFFFF};
        const AiCanvas::Line batch[] = {half};
        canvas.drawLines(batch, true);
        QVERIFY(near(qRed(at(canvas, 10, 5)), 128));
        QCOMPARE(qAlpha(at(canvas, 10, 5)), 255);
        canvas.drawLines(batch, true, AiCanvas::Blend::plus);
        canvas.drawLines(batch, true, AiCanvas::Blend::plus);
        QCOMPARE(qRed(at(canvas, 10, 5)), 255);
    }

    // Lines drawn several rows (steep) or two rows of four columns (shallow) a step with AVX2
    // cover every pixel as the four-pixel steps do: lines across the frame's edges and its
    // bands, flat, upright, at the slope where the walk changes, wide, with both blends, soft
    // and hard-edged.
    void wideLinesDrawTheSamePixels_data()
    {
        QTest::addColumn<int>("blend");
        QTest::addColumn<bool>("antialias");
        QTest::newRow("source over") << int(AiCanvas::Blend::sourceOver) << true;
        QTest::newRow("plus") << int(AiCanvas::Blend::plus) << true;
        QTest::newRow("hard-edged") << int(AiCanvas::Blend::sourceOver) << false;
        QTest::newRow("hard-edged plus") << int(AiCanvas::Blend::plus) << false;
    }
    void wideLinesDrawTheSamePixels()
    {
        QFETCH(int, blend);
        QFETCH(bool, antialias);
        const QSize frame(203, 77);
        QImage ground(frame, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ground.setPixel(x, y, qRgba(x % 256, 200 - y * 2, (x * y) % 256, 255));
        std::vector<AiCanvas::Line> lines = {
            {QPointF(-5, 20.3), QPointF(250, 20.3), 1.2, 0x9960A5FA},
            {QPointF(40.7, -9), QPointF(40.7, 90), 1.7, 0x99F472B6},
            {QPointF(10.2, 30.1), QPointF(90.2, 70.1), 2.2, 0x6634D399},
            {QPointF(3.4, 5.6), QPointF(163.4, 85.6), 1.0, 0x66FBBF24},
            {QPointF(150.5, 3.5), QPointF(202.9, 50), 6, 0x80A78BFA},
            {QPointF(199.6, 2), QPointF(203.5, 76), 2.2, 0xFFF87171},
            {QPointF(0.2, 76.5), QPointF(202.8, 0.4), 0.9, 0xC022D3EE},
        };
        AiRng rng(23);
        for (int i = 0; i < 600; ++i) {
            const double length = 2 + rng() * 160;
            const double angle = rng() * 2 * M_PI;
            const QPointF a(-20 + rng() * (frame.width() + 40),
                            -20 + rng() * (frame.height() + 40));
            lines.push_back({a, a + QPointF(std::cos(angle), std::sin(angle)) * length,
                             i % 9 == 0 ? 3 + rng() * 4 : 0.9 + rng() * 1.3,
                             qRgba(int(rng() * 255), int(rng() * 255), 90, 40 + i % 200)});
        }
        const auto [four, eight] = drawnFourAndEight(frame, ground, [&](AiCanvas &canvas) {
            canvas.drawLines(lines, antialias, AiCanvas::Blend(blend));
        });
        if (eight.isNull())
            QSKIP("this processor draws four pixels a step only");
        QVERIFY(four != ground);
        QCOMPARE(eight, four);
    }

    // The lines' walk works out each line's constants once, when the batch is prepared, rather
    // than in every band it meets: the pixels stay those the band-by-band set-up drew, which
    // are pinned here by their digest for a frame of bands cut by lines of every kind (across
    // band edges, flat, upright, steep and shallow near the slope where the walk changes, wide,
    // off the frame's side with rows inside it, partly outside every edge), four and eight
    // pixels a step, with both blends, soft and hard-edged.
    void linesKeepTheirPixelsWithTheirWalkPrepared_data()
    {
        QTest::addColumn<int>("blend");
        QTest::addColumn<bool>("antialias");
        QTest::addColumn<QString>("digest");
        QTest::newRow("source over") << int(AiCanvas::Blend::sourceOver) << true
                                     << QStringLiteral("a46e27514f5b0a2096f1fd4a261c631b1bd6b13e");
        QTest::newRow("plus") << int(AiCanvas::Blend::plus) << true
                              << QStringLiteral("21c9465088f6c4d3321127f14d1590628d6108ee");
        QTest::newRow("hard-edged") << int(AiCanvas::Blend::sourceOver) << false
                                    << QStringLiteral("d89aad886d461b7bec04e55478f52a96f6537f7b");
        QTest::newRow("hard-edged plus")
            << int(AiCanvas::Blend::plus) << false
            << QStringLiteral("f514bfa13c70710dbf8c49153773f5a1261098ff");
    }
    void linesKeepTheirPixelsWithTheirWalkPrepared()
    {
        QFETCH(int, blend);
        QFETCH(bool, antialias);
        QFETCH(QString, digest);
        const QSize frame(173, 83);
        QImage ground(frame, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ground.setPixel(x, y, qRgba((x * 3) % 256, 180 - y * 2, (x + y) % 256, 255));
        std::vector<AiCanvas::Line> lines = {
            {QPointF(-5, 15.5), QPointF(190, 16.5), 1.3, 0x9960A5FA},
            {QPointF(20, 31.9), QPointF(140, 31.9), 1.0, 0xA0F472B6},
            {QPointF(64.5, -10), QPointF(64.5, 95), 2.0, 0x8034D399},
            {QPointF(10.3, 2.2), QPointF(70.3, 62.2), 1.1, 0x70FBBF24},
            {QPointF(100.1, 5.3), QPointF(130.6, 66.9), 1.8, 0x90A78BFA},
            {QPointF(0.5, 80), QPointF(172.5, 1), 0.9, 0xC022D3EE},
            {QPointF(-1.5, 40), QPointF(-0.2, 40.3), 2.0, 0xFFFFFFFF},
            {QPointF(-30, 20), QPointF(-2, 60), 2.0, 0xFFFFFFFF},
            {QPointF(172.7, 10), QPointF(180, 12), 2.0, 0xFFF87171},
            {QPointF(30, 47.2), QPointF(38, 47.9), 5.0, 0x80FFFFFF},
        };
        AiRng rng(41);
        for (int i = 0; i < 400; ++i) {
            const double length = 1 + rng() * 120;
            const double angle = rng() * 2 * M_PI;
            const QPointF a(-15 + rng() * (frame.width() + 30),
                            -15 + rng() * (frame.height() + 30));
            lines.push_back({a, a + QPointF(std::cos(angle), std::sin(angle)) * length,
                             i % 7 == 0 ? 2.5 + rng() * 3 : 0.9 + rng() * 1.3,
                             qRgba(int(rng() * 255), 120, int(rng() * 255), 30 + i % 220)});
        }
        for (const bool wide : {false, true}) {
            if (!AiCanvas::setWideCopies(wide))
                continue;
            AiCanvas canvas;
            canvas.begin(QSizeF(frame), 1, 0);
            canvas.cover(ground);
            canvas.drawLines(lines, antialias, AiCanvas::Blend(blend));
            canvas.end();
            const QImage &image = canvas.image();
            QCryptographicHash hash(QCryptographicHash::Sha1);
            for (int y = 0; y < image.height(); ++y)
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
                                            qsizetype(image.width()) * 4));
            QCOMPARE(QString::fromLatin1(hash.result().toHex()), digest);
        }
        AiCanvas::setWideCopies(true);
    }

    // Translucent anti-aliased lines stay as near to what QPainter draws for them (flat caps)
    // as the row-by-row walk drew them: its worst channel and mean difference over the frame
    // for these lines. Both ways of drawing, four and eight pixels a step.
    void translucentLinesAreNearQPaintersLines_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("worst");
        QTest::addColumn<double>("meanMost");
        QTest::newRow("0.9") << 0.9 << 30 << 1.99;
        QTest::newRow("1.55") << 1.55 << 39 << 1.04;
        QTest::newRow("2.2") << 2.2 << 61 << 1.12;
    }
    void translucentLinesAreNearQPaintersLines()
    {
        QFETCH(double, width);
        QFETCH(int, worst);
        QFETCH(double, meanMost);
        const QSize frame(480, 270);
        const QRgb palette[] = {0x60A5FA, 0xF472B6, 0x34D399, 0xFBBF24, 0xA78BFA};
        std::vector<AiCanvas::Line> lines;
        AiRng rng(17);
        for (int i = 0; i < 700; ++i) {
            const double length = 10 + rng() * 150;
            const double angle = rng() * 2 * M_PI;
            const QPointF a(rng() * frame.width(), rng() * frame.height());
            lines.push_back({a, a + QPointF(std::cos(angle), std::sin(angle)) * length, width,
                             0x66000000u | palette[i % 5]});
        }
        QImage want(frame, QImage::Format_ARGB32_Premultiplied);
        want.fill(0xFF000000);
        {
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing);
            for (const AiCanvas::Line &l : lines) {
                p.setPen(QPen(QColor::fromRgba(l.color), width, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(l.a, l.b);
            }
        }
        for (const bool wide : {false, true}) {
            if (!AiCanvas::setWideCopies(wide))
                continue;
            AiCanvas canvas;
            canvas.begin(QSizeF(frame), 1, 0xFF000000);
            canvas.drawLines(lines, true, AiCanvas::Blend::sourceOver);
            canvas.end();
            const QImage &got = canvas.image();
            int far = 0;
            double sum = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int d = std::abs(int((got.pixel(x, y) >> shift) & 0xFF) -
                                               int((want.pixel(x, y) >> shift) & 0xFF));
                        far = std::max(far, d);
                        sum += d;
                    }
            const double mean = sum / (3.0 * frame.width() * frame.height());
            QVERIFY2(far <= worst && mean <= meanMost,
                     qPrintable(QStringLiteral("%1: worst %2, mean %3")
                                    .arg(wide ? "eight" : "four")
                                    .arg(far)
                                    .arg(mean)));
        }
        AiCanvas::setWideCopies(true);
    }

    void hostileLines()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(32, 24));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const AiCanvas::Line batch[] = {
            {QPointF(nan, 1), QPointF(4, 4), 1, 0xFFFFFFFF},
            {QPointF(3, 3), QPointF(3, 3), 1, 0xFFFFFFFF},
            {QPointF(1, 1), QPointF(9, 9), std::numeric_limits<double>::infinity(), 0},
            // Far beyond the frame on both sides: only the frame's columns are walked.
            {QPointF(-1e12, 20.5), QPointF(1e12, 20.5), 1, 0xFFFFFFFF},
            {QPointF(10.5, -1e15), QPointF(10.5, 1e15), 1, 0xFFFFFFFF},
            {QPointF(-1e9, -1e9), QPointF(1e9, 1e9 + 5), 1, 0xFFFFFFFF},
        };
        canvas.drawLines(batch, true);
        canvas.drawLines(batch, false);
        QCOMPARE(qAlpha(at(canvas, 16, 20)), 255);
        QCOMPARE(qAlpha(at(canvas, 10, 12)), 255);
    }

    void painterAndBatchesShareTheFrame()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(20, 10), 2);
        QCOMPARE(canvas.image().size(), QSize(40, 20));
        canvas.painter().fillRect(QRectF(0, 0, 5, 5), QColor(Qt::blue));
        const QImage white = solid(QSize(2, 2), 0xFFFFFFFF);
        const AiCanvas::Sprite sprite{QPointF(15, 5), 1, 0, {}, 0xFFFFFFFF};
        const AiCanvas::Sprite sprites[] = {sprite};
        canvas.drawSprites(white, sprites, AiCanvas::Blend::plus);
        canvas.painter().fillRect(QRectF(0, 5, 5, 5), QColor(Qt::red));
        canvas.end();
        QCOMPARE(at(canvas, 2, 2), 0xFF0000FFu);
        QCOMPARE(at(canvas, 30, 10), 0xFFFFFFFFu);
        QCOMPARE(at(canvas, 2, 16), 0xFFFF0000u);
        QCOMPARE(canvas.image().devicePixelRatio(), 2.0);
    }

    // A canvas that keeps its painter begun hands it out at every frame and after every batch
    // as a begin leaves it, whatever the frame before did to it, and draws what a canvas that
    // begins its painter anew draws; a fresh frame still takes a cover, an underlay and a new
    // ground, and a new size or density takes a new image.
    void aKeptPainterStartsEveryFrameAsABegunOne()
    {
        AiCanvas kept;
        kept.setKeepsPainter(true);
        AiCanvas plain;
        QImage probe(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter fresh(&probe);
        fresh.setRenderHint(QPainter::Antialiasing);
        fresh.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainter::RenderHints begun;
        const auto expectFresh = [&fresh, &begun](QPainter &p) {
            QVERIFY(p.isActive());
            QVERIFY(p.worldTransform().isIdentity());
            QVERIFY(p.combinedTransform().isIdentity());
            QVERIFY(!p.hasClipping());
            QCOMPARE(p.opacity(), 1.0);
            QCOMPARE(p.compositionMode(), QPainter::CompositionMode_SourceOver);
            QCOMPARE(p.renderHints(), begun);
            QCOMPARE(p.pen(), fresh.pen());
            QCOMPARE(p.brush(), fresh.brush());
            QCOMPARE(p.brushOrigin(), fresh.brushOrigin());
            QCOMPARE(p.background(), fresh.background());
            QCOMPARE(p.backgroundMode(), fresh.backgroundMode());
            QCOMPARE(p.font(), fresh.font());
            QCOMPARE(p.layoutDirection(), fresh.layoutDirection());
        };
        const AiCanvas::Line lines[] = {{QPointF(2, 3), QPointF(40, 20), 1.5, 0xC0FF8040}};
        const QImage layer = solid(QSize(12, 9), 0x80204060);
        for (const QSize size : {QSize(48, 32), QSize(48, 32), QSize(40, 36), QSize(40, 36)}) {
            for (AiCanvas *canvas : {&plain, &kept}) {
                canvas->begin(QSizeF(size), 1, 0xFF101010);
                QVERIFY(canvas->setBackground(0xFF102030));
                QVERIFY(canvas->underlay(layer, 4));
                QPainter &p = canvas->painter();
                if (canvas == &plain)
                    begun = p.renderHints(); // a begin's and the canvas's own
                expectFresh(p);
                p.drawLine(QPointF(1, 30), QPointF(30, 1));
                p.translate(7, 3);
                p.scale(2, 1.5);
                p.setClipRect(QRect(0, 0, 10, 10));
                p.setOpacity(0.5);
                p.setCompositionMode(QPainter::CompositionMode_Plus);
                p.setPen(QPen(Qt::red, 3));
                p.setBrush(Qt::blue);
                p.setBrushOrigin(3, 4);
                p.setBackground(Qt::green);
                p.setBackgroundMode(Qt::OpaqueMode);
                QFont bold = p.font();
                bold.setBold(true);
                bold.setPixelSize(30);
                p.setFont(bold);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                p.setLayoutDirection(Qt::RightToLeft);
                p.drawRect(QRectF(1, 1, 6, 5));
                canvas->drawLines(lines, true);
                QPainter &again = canvas->painter();
                expectFresh(again);
                again.drawEllipse(QRectF(4, 4, 20, 14));
                again.setWorldTransform(QTransform::fromTranslate(5, 5));
                again.setWindow(0, 0, 10, 10);
                canvas->end();
            }
            QCOMPARE(kept.image(), plain.image());
            // The kept painter is still on the image; a copy taken now is whole.
            QVERIFY(kept.image().paintingActive());
            QVERIFY(!plain.image().paintingActive());
            const QImage copy = kept.image();
            QCOMPARE(copy, plain.image());
        }
        kept.setKeepsPainter(false);
        QVERIFY(!kept.image().paintingActive());
    }

    void coverTakesThePlaceOfTheFillOnlyOnAFreshFrame()
    {
        const QRgb ground = 0xFF102030;
        AiCanvas canvas;
        canvas.begin(QSizeF(20, 10), 2, ground);
        QCOMPARE(canvas.deviceSize(), QSize(40, 20));
        QImage frame = solid(QSize(40, 20), 0xFF336699);
        frame.setPixel(39, 19, 0xFFFFFFFF);
        frame.setDevicePixelRatio(2);
        QVERIFY(canvas.cover(frame));
        canvas.end();
        QCOMPARE(canvas.image(), frame); // every pixel, the last one too; no fill over it

        // A frame of another size or format, or one that is already drawn on, keeps the fill.
        canvas.begin(QSizeF(20, 10), 2, ground);
        QVERIFY(!canvas.cover(solid(QSize(40, 19), 0xFF336699)));
        QVERIFY(!canvas.cover(frame.convertToFormat(QImage::Format_RGB32)));
        QCOMPARE(at(canvas, 0, 0), ground);
        canvas.begin(QSizeF(20, 10), 2, ground);
        canvas.painter().fillRect(QRectF(0, 0, 1, 1), QColor(Qt::red));
        QVERIFY(!canvas.cover(frame));
        canvas.end();
        QCOMPARE(at(canvas, 0, 0), 0xFFFF0000u);
        QCOMPARE(at(canvas, 30, 10), ground);

        // A larger picture covers the frame with its part from a place in it, when the part
        // lies inside it.
        QImage picture(QSize(50, 30), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                picture.setPixel(x, y, qRgba(x * 5, y * 8, 7, 255));
        canvas.begin(QSizeF(20, 10), 2, ground);
        QVERIFY(canvas.cover(picture, QPoint(7, 9)));
        canvas.end();
        QImage part = picture.copy(QRect(7, 9, 40, 20));
        part.setDevicePixelRatio(2);
        QCOMPARE(canvas.image(), part);
        canvas.begin(QSizeF(20, 10), 2, ground);
        QVERIFY(!canvas.cover(picture, QPoint(11, 0)));
        QVERIFY(!canvas.cover(picture, QPoint(0, 11)));
        QVERIFY(!canvas.cover(picture, QPoint(-1, 0)));
        QCOMPARE(at(canvas, 0, 0), ground);
    }

    // A picture of one colour a block (a veil of one shade a tile) magnified without smoothing
    // from a place in it is what QPainter's plain drawImage at that scale draws: opaque,
    // translucent and empty blocks, frames that begin on a block's edge or inside a block, and
    // a picture that ends before the frame does.
    void blocksAreWhatQPainterDrawsUnsmoothed_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("tiles from the origin") << 16 << QPoint() << QSize(8, 6);
        QTest::newRow("tiles from a block's edge") << 16 << QPoint(32, 16) << QSize(8, 6);
        QTest::newRow("tiles from inside a block") << 16 << QPoint(21, 7) << QSize(8, 6);
        QTest::newRow("odd blocks") << 3 << QPoint(5, 4) << QSize(30, 20);
        QTest::newRow("one pixel a block") << 1 << QPoint(2, 3) << QSize(80, 60);
        QTest::newRow("a picture ending early") << 4 << QPoint(3, 1) << QSize(9, 7);
    }
    void blocksAreWhatQPainterDrawsUnsmoothed()
    {
        QFETCH(int, factor);
        QFETCH(QPoint, from);
        QFETCH(QSize, picture);
        QImage image(picture, QImage::Format_ARGB32_Premultiplied);
        AiRng rng(11);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int kind = int(rng() * 4);
                const int a = kind == 0 ? 0 : kind == 1 ? 255 : int(rng() * 255);
                image.setPixel(x, y, qRgba(int(rng() * a), int(rng() * a), int(rng() * a), a));
            }
        const QSize frame(61, 45);
        QImage ground(frame, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ground.setPixel(x, y, qRgba(x * 4, y * 5, 90, 255));
        QImage want = ground.copy();
        {
            QPainter p(&want);
            p.drawImage(
                QRectF(-from.x(), -from.y(), picture.width() * factor, picture.height() * factor),
                image);
        }
        AiCanvas canvas;
        canvas.begin(QSizeF(frame), 1, 0);
        QVERIFY(canvas.cover(ground));
        QVERIFY(canvas.drawBlocks(image, factor, from));
        canvas.end();
        int worst = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                for (const int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((want.pixel(x, y) >> shift) & 0xFF) -
                                                     int((at(canvas, x, y) >> shift) & 0xFF)));
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
        QVERIFY(!canvas.drawBlocks(image.convertToFormat(QImage::Format_RGB32), factor, from));
    }

    // A layer drawn at a quarter (or half) of the frame's resolution is magnified bilinearly
    // over the background (`underlay`) or over what is drawn (`addLayer`): every frame pixel is
    // what was there plus the layer at the pixel centre's place in it, held at the layer's
    // edges, in the fast runs and in the rest, and where the layer is empty. An added layer of
    // a larger picture is taken from the frame's place in it, at whole texels or between them.
    void underlayMagnifiesTheLayerOverTheBackground_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QPoint>("from");
        for (const bool added : {false, true}) {
            const char *way = added ? "added, " : "";
            QTest::addRow("%squarter, wide", way) << 4 << QSize(61, 9) << added << QPoint();
            QTest::addRow("%squarter, narrow", way) << 4 << QSize(7, 6) << added << QPoint();
            QTest::addRow("%squarter, odd size", way) << 4 << QSize(42, 5) << added << QPoint();
            QTest::addRow("%shalf", way) << 2 << QSize(23, 7) << added << QPoint();
            QTest::addRow("%shalf, wide", way) << 2 << QSize(61, 9) << added << QPoint();
            QTest::addRow("%shalf, narrow", way) << 2 << QSize(5, 4) << added << QPoint();
        }
        QTest::addRow("added, quarter, from whole texels")
            << 4 << QSize(61, 9) << true << QPoint(24, 8);
        QTest::addRow("added, quarter, from between texels")
            << 4 << QSize(61, 9) << true << QPoint(23, 6);
        QTest::addRow("added, half, from whole texels")
            << 2 << QSize(61, 9) << true << QPoint(14, 4);
        QTest::addRow("added, half, from between texels")
            << 2 << QSize(23, 7) << true << QPoint(9, 3);
    }
    void underlayMagnifiesTheLayerOverTheBackground()
    {
        QFETCH(int, factor);
        QFETCH(QSize, frame);
        QFETCH(bool, added);
        QFETCH(QPoint, from);
        // A larger picture's layer reaches past the frame's right edge.
        const int past = from.isNull() ? 0 : factor;
        const QSize small((frame.width() + from.x() + past + factor - 1) / factor,
                          (frame.height() + from.y() + factor - 1) / factor);
        QImage layer(small, QImage::Format_ARGB32_Premultiplied);
        AiRng rng(7);
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                const int a = int(rng() * 200);
                layer.setPixel(x, y, qRgba(int(rng() * a), int(rng() * a), int(rng() * a), a));
            }
        // An empty stretch, as most of a light layer is.
        for (int y = 0; y < small.height(); ++y)
            for (int x = small.width() / 3; x < small.width() / 3 + 5 && x < small.width(); ++x)
                layer.setPixel(x, y, 0);
        const QRgb ground = 0xFF102030;
        AiCanvas canvas;
        canvas.begin(QSizeF(frame), 1, ground);
        QImage before(frame, QImage::Format_ARGB32_Premultiplied);
        before.fill(ground);
        if (added) {
            canvas.painter().fillRect(QRectF(0, 0, frame.width() / 2.0, frame.height()),
                                      QColor(0x40, 0x10, 0x08));
            before = canvas.image().copy();
            QVERIFY(canvas.addLayer(layer, factor, from));
        } else {
            QVERIFY(canvas.underlay(layer, factor));
        }
        canvas.end();
        const auto sample = [&](double u, double v, int shift) {
            u = std::clamp(u, 0.0, small.width() - 1.0);
            v = std::clamp(v, 0.0, small.height() - 1.0);
            const int i = std::min(int(u), small.width() - 1);
            const int j = std::min(int(v), small.height() - 1);
            const int i1 = std::min(i + 1, small.width() - 1);
            const int j1 = std::min(j + 1, small.height() - 1);
            const auto c = [&](int x, int y) {
                return double((layer.pixel(x, y) >> shift) & 0xFF);
            };
            const double fu = u - i;
            const double fv = v - j;
            return (c(i, j) * (1 - fu) + c(i1, j) * fu) * (1 - fv) +
                   (c(i, j1) * (1 - fu) + c(i1, j1) * fu) * fv;
        };
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                for (const int shift : {0, 8, 16}) {
                    const double want =
                        std::min(255.0, ((before.pixel(x, y) >> shift) & 0xFF) +
                                            sample((x + from.x() + 0.5) / factor - 0.5,
                                                   (y + from.y() + 0.5) / factor - 0.5, shift));
                    const int got = int((at(canvas, x, y) >> shift) & 0xFF);
                    if (std::abs(got - want) > 2.5)
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 channel %3: %4, not %5")
                                             .arg(x)
                                             .arg(y)
                                             .arg(shift / 8)
                                             .arg(got)
                                             .arg(want)));
                }
    }

    // A picture scaled by the canvas shows what QPainter's smooth drawImage shows: the same
    // pixels covered, each the bilinear sample there over what was drawn, enlarged or made
    // smaller, at a sub-pixel place, partly off the frame, opaque or with transparent parts.
    void aScaledPictureIsWhatQPainterDraws_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("enlarged") << QSize(20, 12) << QRectF(3.3, 2.6, 51.7, 31.1) << false;
        QTest::newRow("made smaller") << QSize(90, 60) << QRectF(1.25, 0.5, 50.5, 33.2) << true;
        QTest::newRow("off the frame") << QSize(40, 30) << QRectF(-9.4, -5.1, 75.3, 52.9) << true;
        QTest::newRow("one pixel wide") << QSize(1, 9) << QRectF(10.5, 3.5, 7, 20) << false;
        QTest::newRow("outside") << QSize(8, 8) << QRectF(70, 50, 10, 10) << true;
        // On a frame nothing is drawn on yet: the rows the picture reaches are filled as it
        // goes, the others when the frame is read.
        QTest::newRow("fresh frame, rows above and below")
            << QSize(20, 12) << QRectF(3.3, 12.6, 51.7, 21.1) << false;
        QTest::newRow("fresh frame, made smaller")
            << QSize(90, 60) << QRectF(-4.25, 20.5, 70.5, 40.2) << true;
    }
    void aScaledPictureIsWhatQPainterDraws()
    {
        QFETCH(QSize, picture);
        QFETCH(QRectF, target);
        QFETCH(bool, opaque);
        const bool fresh = QString::fromLatin1(QTest::currentDataTag()).startsWith(u"fresh");
        QImage image(picture, QImage::Format_ARGB32_Premultiplied);
        AiRng rng(5);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int a = opaque ? 255 : (x + y) % 3 == 0 ? 0 : int(rng() * 255);
                image.setPixel(x, y, qRgba(int(rng() * a), int(rng() * a), int(rng() * a), a));
            }
        const QRgb ground = 0xFF203040;
        QImage want(QSize(64, 48), QImage::Format_ARGB32_Premultiplied);
        want.fill(ground);
        {
            QPainter p(&want);
            if (!fresh)
                p.fillRect(QRect(0, 0, 20, 48), QColor(0x60, 0x10, 0x30));
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, image);
        }
        AiCanvas canvas;
        canvas.begin(QSizeF(64, 48), 1, ground);
        if (!fresh)
            canvas.painter().fillRect(QRect(0, 0, 20, 48), QColor(0x60, 0x10, 0x30));
        canvas.drawScaled(image, target);
        canvas.end();
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (const int shift : {0, 8, 16, 24}) {
                    const int a = int((want.pixel(x, y) >> shift) & 0xFF);
                    const int b = int((at(canvas, x, y) >> shift) & 0xFF);
                    worst = std::max(worst, std::abs(a - b));
                }
        // Qt samples with fewer bits of weight than the canvas.
        QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    }

    // A painter with a ground of its own makes it the frame's fill while nothing is drawn.
    void theGroundChangesOnlyBeforeAnythingIsDrawn()
    {
        AiCanvas canvas;
        canvas.begin(QSizeF(20, 10), 1, 0xFF000000);
        QVERIFY(canvas.setBackground(0xFF1A1626));
        canvas.end();
        QCOMPARE(at(canvas, 0, 0), 0xFF1A1626u);
        QCOMPARE(at(canvas, 19, 9), 0xFF1A1626u);
        canvas.begin(QSizeF(20, 10), 1, 0xFF000000);
        canvas.painter().fillRect(QRectF(0, 0, 1, 1), QColor(Qt::red));
        QVERIFY(!canvas.setBackground(0xFF1A1626));
        canvas.end();
        QCOMPARE(at(canvas, 10, 5), 0xFF000000u);
    }

    void underlayOnlyOnAFreshFrameAndBatchesGoOverIt()
    {
        const QRgb ground = 0xFF000000;
        QImage layer(QSize(5, 3), QImage::Format_ARGB32_Premultiplied);
        layer.fill(qPremultiply(0x80FF0000));
        AiCanvas canvas;
        canvas.begin(QSizeF(20, 10), 1, ground);
        canvas.painter().fillRect(QRectF(0, 0, 1, 1), QColor(Qt::blue));
        QVERIFY(!canvas.underlay(layer, 4));
        canvas.end();
        QCOMPARE(at(canvas, 10, 5), ground);

        canvas.begin(QSizeF(20, 10), 1, ground);
        QVERIFY(!canvas.underlay(layer, 3));
        QVERIFY(!canvas.underlay(layer.convertToFormat(QImage::Format_RGB32), 4));
        QVERIFY(canvas.underlay(layer, 4));
        QVERIFY(!canvas.underlay(layer, 4));
        QVERIFY(!canvas.cover(solid(QSize(20, 10), 0xFF336699)));
        const QImage white = solid(QSize(2, 2), 0xFF0000FF);
        const AiCanvas::Sprite sprite{QPointF(15, 5), 1, 0, {}, 0xFFFFFFFF};
        const AiCanvas::Sprite sprites[] = {sprite};
        canvas.drawSprites(white, sprites, AiCanvas::Blend::plus);
        canvas.end();
        QCOMPARE(at(canvas, 2, 2), qRgb(0x80, 0, 0));
        QCOMPARE(at(canvas, 15, 5), qRgb(0x80, 0, 0xFF));
        // The frame lets the layer go once filled: the next frame draws into it without a copy.
        QVERIFY(layer.isDetached());
    }

    // A layer (magnified, or copied whole) given while batches wait still goes under them: the
    // frame is what giving it first draws, on one thread or two, also where the waiting batches'
    // sources outgrow the canvas's caches (nothing is drawn for it). A frame drawn on refuses it.
    void aLayerGivenWhileBatchesWaitGoesUnderThem_data()
    {
        QTest::addColumn<int>("factor"); // 1: `cover`
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("sources");
        QTest::newRow("underlay, one thread") << 4 << 1 << 1;
        QTest::newRow("underlay, two threads") << 2 << 2 << 1;
        QTest::newRow("cover, one thread") << 1 << 1 << 1;
        QTest::newRow("cover, two threads") << 1 << 2 << 1;
        // More sources than the canvas keeps, each its own image.
        QTest::newRow("underlay, caches outgrown, one thread") << 4 << 1 << 300;
        QTest::newRow("underlay, caches outgrown, two threads") << 2 << 2 << 300;
    }
    void aLayerGivenWhileBatchesWaitGoesUnderThem()
    {
        QFETCH(int, factor);
        QFETCH(int, threads);
        QFETCH(int, sources);
        const QSizeF size(480, 270);
        QImage layer(QSize(480 / factor, 270 / factor), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.fillRect(QRect(10, 10, 60, 30), QColor(40, 80, 120, 200));
            p.fillRect(QRect(50, 20, 40, 40), QColor(250, 240, 90, 255));
        }
        std::vector<QImage> dots{solid(QSize(8, 8), 0xFFFFFFFF)};
        for (int i = 1; i < sources; ++i)
            dots.push_back(solid(QSize(4 + i % 5, 4 + i % 3), qRgba(255, i % 256, 90, 255)));
        AiRng rng(5);
        std::vector<AiCanvas::Sprite> sprites;
        for (int i = 0; i < 800 / sources; ++i)
            sprites.push_back({QPointF(rng() * 480, rng() * 270),
                               0.2 + rng(),
                               0,
                               {},
                               qRgba(int(rng() * 255), 90, 200, 160)});
        std::vector<AiCanvas::Line> lines;
        for (int i = 0; i < 600; ++i)
            lines.push_back({QPointF(rng() * 480, rng() * 270), QPointF(rng() * 480, rng() * 270),
                             1, qRgba(200, int(rng() * 255), 90, 120)});
        const auto give = [&](AiCanvas &canvas) {
            return factor == 1 ? canvas.cover(layer) : canvas.underlay(layer, factor);
        };
        const auto frame = [&](bool layerFirst) {
            AiCanvas canvas;
            canvas.setPassThreads(threads);
            canvas.begin(size, 1, 0xFF050510);
            if (layerFirst && !give(canvas))
                return QImage();
            canvas.drawLines(lines, true, AiCanvas::Blend::plus);
            for (const QImage &dot : dots)
                canvas.drawSprites(dot, sprites, AiCanvas::Blend::plus);
            if (!layerFirst && !give(canvas))
                return QImage();
            canvas.end();
            return canvas.image().copy();
        };
        const QImage first = frame(true);
        QVERIFY(!first.isNull());
        QCOMPARE(frame(false), first);

        AiCanvas drawn;
        drawn.begin(size, 1, 0xFF050510);
        drawn.drawLines(lines, true, AiCanvas::Blend::plus);
        drawn.painter().fillRect(QRectF(0, 0, 1, 1), QColor(Qt::red));
        QVERIFY(!give(drawn));
    }

    // Two threads sharing a pass's bands draw every pixel as one thread does: the background
    // and underlay, sprites, lines and painter work in their order, frame after frame.
    void aPassSharedByTwoThreadsDrawsTheSameFrame()
    {
        QImage layer(QSize(120, 68), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.fillRect(QRect(10, 10, 60, 30), QColor(40, 80, 120, 90));
        }
        const QImage dot = solid(QSize(8, 8), 0xFFFFFFFF);
        AiRng rng(11);
        std::vector<AiCanvas::Sprite> sprites;
        for (int i = 0; i < 3'000; ++i)
            sprites.push_back({QPointF(rng() * 480, rng() * 270),
                               0.2 + rng(),
                               rng() * 0.5,
                               {},
                               qRgba(int(rng() * 255), 90, 200, 160)});
        std::vector<AiCanvas::Line> lines;
        for (int i = 0; i < 2'000; ++i)
            lines.push_back({QPointF(rng() * 480, rng() * 270), QPointF(rng() * 480, rng() * 270),
                             0.9 + rng(), qRgba(200, int(rng() * 255), 90, 120)});
        const auto frame = [&](AiCanvas &canvas, int threads) {
            canvas.setPassThreads(threads);
            canvas.begin(QSizeF(480, 270), 1, 0xFF050510);
            if (!canvas.underlay(layer, 4))
                return QImage();
            canvas.drawSprites(dot, sprites, AiCanvas::Blend::plus);
            canvas.drawLines(lines, true, AiCanvas::Blend::sourceOver);
            canvas.painter().fillRect(QRectF(100, 100, 50, 20), QColor(255, 0, 0, 128));
            canvas.drawLines(std::span(lines).first(500), false, AiCanvas::Blend::plus);
            canvas.end();
            return canvas.image().copy();
        };
        AiCanvas one;
        AiCanvas two;
        for (int round = 0; round < 3; ++round) {
            const QImage single = frame(one, 1);
            QVERIFY(!single.isNull());
            QCOMPARE(frame(two, 2), single);
        }
        QCOMPARE(two.passThreads(), 2);
        two.setPassThreads(7);
        QCOMPARE(two.passThreads(), 2);
        QVERIFY(layer.isDetached());
    }
};

QTEST_MAIN(TstAiCanvas)
#include "tst_ai_canvas.moc"
