/*
 * Compares KShapedLine with QPainter::drawText pixel by pixel. For each row laidOutAsDrawn() is
 * asked first whether the text, flags and painter can be laid out ahead; where the row expects a
 * refusal, the test ends there. Otherwise layOut() makes one block without a painter, and that
 * block is drawn at two places and compared with drawText called at the same places. Both pictures
 * go through the same painter set-up, so a difference can come only from the block.
 */
#include "ui/kit/shaped_line.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

/// A text laid out once draws what the painter's own text drawing draws, wherever its box
/// stands; the texts, flags, fonts and painters it would not draw alike are told apart.
class TstKitShapedLine : public QObject {
    Q_OBJECT
private slots:
    // The last column, laid, is the answer expected from laidOutAsDrawn(): the first rows are
    // drawn and compared, the later ones must be refused.
    void blocksDrawWhatDrawTextDraws_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("pointSized");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("laid");
        const int single = Qt::TextSingleLine;
        const int middle = Qt::AlignVCenter;
        QTest::newRow("several lines, centred")
            << QStringLiteral("um\ndois\ntrês") << QSize(120, 60) << int(Qt::AlignHCenter | middle)
            << false << false << true;
        // Three lines of a 13-pixel font need at least 39 pixels and the box has 20. drawText
        // clips to its box unless told otherwise, so the block must cut the lines at the same
        // rows.
        QTest::newRow("more lines than the box holds")
            << QStringLiteral("um\ndois\ntrês") << QSize(120, 20) << int(Qt::AlignLeft | middle)
            << false << false << true;
        QTest::newRow("bottom right, wider than its box")
            << QStringLiteral("Chapa inox 304 2 mm") << QSize(40, 12)
            << int(Qt::AlignRight | Qt::AlignBottom | single) << false << false << true;
        // With TextSingleLine the painter treats tabs and line breaks as spaces, so the block has
        // to come out as one line.
        QTest::newRow("top, breaks as spaces")
            << QStringLiteral("a\tb\nc\rd") << QSize(120, 40)
            << int(Qt::AlignLeft | Qt::AlignTop | single) << false << false << true;
        QTest::newRow("japanese") << QStringLiteral("軸受 6204 ゴムシール") << QSize(160, 20)
                                  << int(Qt::AlignHCenter | middle) << false << false << true;
        QTest::newRow("right to left, right")
            << QStringLiteral("מסמך 12 ש") << QSize(120, 20) << int(Qt::AlignRight | middle)
            << false << false << true;
        QTest::newRow("wrapped") << QStringLiteral("um dois") << QSize(20, 60)
                                 << int(Qt::AlignLeft | Qt::TextWordWrap) << false << false
                                 << false;
        // U+009C parts a text into variants of different length, of which drawText picks one that
        // fits the box. What is drawn then depends on more than the text.
        QTest::newRow("length variants")
            << QStringLiteral("Recebimento\u009cReceb.") << QSize(60, 20)
            << int(Qt::AlignLeft | middle) << false << false << false;
        // A point size turns into pixels through the resolution of the device, and layOut() is
        // given no device to ask.
        QTest::newRow("sized in points") << QStringLiteral("Doca 1") << QSize(80, 20)
                                         << int(Qt::AlignLeft | middle) << true << false << false;
        QTest::newRow("right-to-left painter")
            << QStringLiteral("Doca 1") << QSize(80, 20) << int(Qt::AlignLeft | middle) << false
            << true << false;
        QTest::newRow("right, a trailing space")
            << QStringLiteral("תיבה ") << QSize(120, 20) << int(Qt::AlignRight | middle) << false
            << false << false;
        QTest::newRow("right, several lines")
            << QStringLiteral("um\ndois") << QSize(120, 40) << int(Qt::AlignRight | middle) << false
            << false << false;
    }
    void blocksDrawWhatDrawTextDraws()
    {
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(int, flags);
        QFETCH(bool, pointSized);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, laid);
        QFont font = QApplication::font();
        if (pointSized)
            font.setPointSize(10);
        else
            font.setPixelSize(13);
        QImage canvas(260, 120, QImage::Format_ARGB32_Premultiplied);
        // A device finer than the screen: a point size takes more pixels on it.
        canvas.setDotsPerMeterX(2 * canvas.dotsPerMeterX());
        canvas.setDotsPerMeterY(2 * canvas.dotsPerMeterY());
        // Used for the question and for both pictures, so laidOutAsDrawn() judges the very painter
        // state that is drawn with.
        const auto setUp = [&](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            p.setFont(font);
            p.setPen(QColor(0x1E293B));
        };
        {
            QPainter p(&canvas);
            setUp(p);
            QCOMPARE(KShapedLine::laidOutAsDrawn(p, flags, text), laid);
        }
        if (!laid)
            return;
        // Takes only the size of the box, not its place; the place is given to draw() later, so
        // one block serves both positions below.
        const KShapedLine::Block block =
            KShapedLine::layOut(text, font, QSizeF(box), flags, Qt::LeftToRight);
        const auto paint = [&](bool fromBlock) {
            QImage image = canvas.copy();
            // The copy is taken for the canvas's dots per metre. The canvas itself was never
            // filled, so its pixels are undefined until this line.
            image.fill(Qt::white);
            QPainter p(&image);
            setUp(p);
            // The second place differs from the first in both directions, so a position kept
            // inside the block would show.
            for (const QPoint at : {QPoint(3, 4), QPoint(41, 57)}) {
                if (fromBlock)
                    KShapedLine::draw(p, block, QRectF(QRect(at, box)));
                else
                    p.drawText(QRect(at, box), flags, text);
            }
            // Whatever is drawn next is not clipped by it.
            p.fillRect(QRectF(0, 110, 260, 4), Qt::black);
            return image;
        };
        // Exact equality, with no tolerance for antialiased edges. It covers the black bar below
        // the boxes too, which would be missing if draw() left its clip on the painter.
        QCOMPARE(paint(true), paint(false));
    }
};

QTEST_MAIN(TstKitShapedLine)
#include "tst_kit_shaped_line.moc"
