/*
 * Checks the arithmetic of tabular digits and where they land when drawn. The expected widths are
 * built from the font's own metrics, so the tests hold whatever font the machine supplies. The
 * drawing test looks for dark pixels in an image, and the last one ties KFigure's size hint to the
 * same advance function.
 */
#include "ui/kit/kit_style.h"
#include "ui/kit/tabular.h"
#include "ui/theme/roles.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

/// Tabular figures: digits in cells of one width whatever the font, other characters at their
/// own advance, and the alignment of a drawn figure.
class TstKitTabular : public QObject {
    Q_OBJECT
private slots:
    void digitsShareOneCell()
    {
        const QFontMetricsF metrics(KKitStyle::font(15, QFont::Bold));
        const qreal cell = kTabularDigitCell(metrics);
        QVERIFY(cell > 0);
        // The cell must hold the widest digit, or neighbouring digits would overlap.
        for (char d = '0'; d <= '9'; ++d)
            QVERIFY(metrics.horizontalAdvance(QLatin1Char(d)) <= cell);
        // In a proportional font 1 is often narrower than 8; equal sums show that cells are
        // counted and not glyph widths.
        QCOMPARE(kTabularAdvance(metrics, QStringLiteral("111")),
                 kTabularAdvance(metrics, QStringLiteral("888")));
        // The yen sign and the comma count at their own advance, and the digits 1 and 0 add one
        // cell each.
        QCOMPARE(kTabularAdvance(metrics, QStringLiteral("¥1,0")),
                 metrics.horizontalAdvance(QStringLiteral("¥")) +
                     metrics.horizontalAdvance(QStringLiteral(",")) + 2 * cell);
        QCOMPARE(kTabularAdvance(metrics, QString()), 0.0);
    }

    void drawnWhereAligned_data()
    {
        QTest::addColumn<int>("align");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("right") << int(Qt::AlignRight);
    }
    void drawnWhereAligned()
    {
        QFETCH(int, align);
        QImage image(200, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(KKitStyle::font(20, QFont::Bold));
        p.setPen(Qt::black);
        kDrawTabular(p, QRectF(0, 0, 200, 40), Qt::Alignment(align), QStringLiteral("12"));
        p.end();
        // Finds the leftmost and rightmost columns with ink; -1 stands for none found yet.
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                // Only pixels darker than middle grey count, so faint antialiased edges do not
                // shift the result. One such pixel settles the column.
                if (qGray(image.pixel(x, y)) < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        // Without this check a blank image would pass the left-aligned case, since last would
        // still be -1 and below 100.
        QVERIFY(first >= 0);
        // The ink stays on its side of the box.
        if (align == int(Qt::AlignLeft))
            QVERIFY(last < 100);
        else
            QVERIFY(first > 100);
    }

    void figureFitsItsText()
    {
        KFigure figure(QStringLiteral("¥1,234"), 14, QFont::Bold, KTone::kGreen700);
        const QFontMetricsF metrics(KKitStyle::font(14, QFont::Bold));
        // The hint is the advance rounded up to whole pixels, plus 2 pixels.
        QCOMPARE(figure.sizeHint().width(),
                 qCeil(kTabularAdvance(metrics, QStringLiteral("¥1,234"))) + 2);
        QCOMPARE(figure.accessibleName(), QStringLiteral("¥1,234"));
    }
};

QTEST_MAIN(TstKitTabular)
#include "tst_kit_tabular.moc"
