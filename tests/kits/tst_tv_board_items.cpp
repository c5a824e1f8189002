// The painted pieces of the TV boards kit: texts with forced line heights and tabular figures,
// the edge box, the avatar (against the loopback server), the one-second ticker and the
// fixed-width canvas.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/items.h"
#include "kits/tv_frame/tv_frame.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

// Holds the painted items and text helpers of `tvb` to exact sizes, positions and pixels. The two
// static helpers produce reference pictures, and the tests compare what the kit draws with them or
// with figures worked out by hand. Where a test has a twin ending in `_data`, it runs once for
// each row of that twin. Results that are kept between calls are asked for twice, so that both the
// first computation and the reuse are covered. Time moves only where a test advances its manual
// clock, and repaints show up only once pending events have been drained.
class TstTvBoardItems : public QObject {
    Q_OBJECT

    /// How tabular figures were drawn before their layout was kept: each digit with its own
    /// `drawText`, centred in the cell of the widest digit, each run of other characters with
    /// one. The pixels a kept layout must give.
    static void eachFigureAlone(QPainter &painter, const QFont &font, QPointF origin,
                                const QString &text)
    {
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        // The cell is the widest advance among the ten digits, so exchanging one digit for another
        // leaves everything behind it where it was.
        qreal cell = 0;
        for (char c = '0'; c <= '9'; ++c)
            cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
        // Only ASCII 0 to 9 get a cell. A digit of another script, or a full-width one, goes into
        // a run with the other characters and keeps its natural advance.
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        qreal x = origin.x();
        qsizetype start = 0;
        // The first character picks the branch, and that branch accepts at least this character,
        // so every pass moves `start` on and the loop ends. "12:07" takes three passes: "12", ":"
        // and "07". An empty text draws nothing.
        while (start < text.size()) {
            qsizetype end = start;
            if (digit(text[start])) {
                while (end < text.size() && digit(text[end])) {
                    const qreal advance = metrics.horizontalAdvance(text[end]);
                    // Half the spare room goes to the left: a digit 8 wide in a cell of 12 starts
                    // 2 after `x`. The y of `origin` is the baseline, not the top of the text.
                    painter.drawText(QPointF(x + (cell - advance) / 2, origin.y()),
                                     QString(text[end]));
                    x += cell;
                    ++end;
                }
            } else {
                while (end < text.size() && !digit(text[end]))
                    ++end;
                // The run is drawn and measured as one string, so shaping and kerning between its
                // characters count both in the picture and in the place of the next digit.
                const QString run = text.mid(start, end - start);
                painter.drawText(QPointF(x, origin.y()), run);
                x += metrics.horizontalAdvance(run);
            }
            start = end;
        }
    }
    template <class Draw>
    static QImage tabularPicture(qreal scale, Draw draw)
    {
        // Both pictures of a pair share size, format, background, hints and pen, so any difference
        // comes from `draw` alone. What runs past the 520 × 90 pixels is clipped in both.
        QImage image(520, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        painter.setPen(QColor(20, 40, 90));
        draw(painter);
        // Ending the painter finishes the drawing before the image is handed out.
        painter.end();
        return image;
    }

private Q_SLOTS:
    void canvasSizes_data()
    {
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<QSizeF>("canvas"); // empty: none
        // 1920 / 1280 is 1.5, and 1080 / 1.5 gives the 720.
        QTest::newRow("full hd") << QSizeF(1920, 1080) << QSizeF(1280, 720);
        // The width is 1280 for small spaces too: 640 / 1280 is 0.5, and 480 / 0.5 gives 960, a
        // canvas larger than the space it is shown in.
        QTest::newRow("narrow") << QSizeF(640, 480) << QSizeF(1280, 960);
        QTest::newRow("no width") << QSizeF(0, 1080) << QSizeF();
        QTest::newRow("negative") << QSizeF(1920, -1) << QSizeF();
        QTest::newRow("infinite") << QSizeF(qInf(), 1080) << QSizeF();
    }
    void canvasSizes()
    {
        QFETCH(QSizeF, space);
        QFETCH(QSizeF, canvas);
        const std::optional<QSizeF> got = tvb::canvasSize(space);
        // A default `QSizeF` is -1 × -1, not 0 × 0, so a result of zero size would not pass for
        // "none" in the rows that expect no canvas.
        QCOMPARE(got.value_or(QSizeF()), canvas);
    }

    void boardScaleLaysOutAt1280()
    {
        KScreenTestEnv env(QSize(1920, 1080));
        QWidget host;
        VaduFrame *frame = tvb::boardScale(&host, Qt::white);
        QSizeF built;
        // The builder only records the metrics it is handed, which shows that content is laid out
        // for the canvas and not for the widget's 1920 pixels.
        frame->setBuilder(
            [&built](QGraphicsWidget *, const VaduMetrics &m) { built = QSizeF(m.w, m.h); });
        frame->resize(1920, 1080);
        host.show();
        frame->flush();
        QCOMPARE(built, QSizeF(1280, 720));
        QCOMPARE(frame->root()->size(), QSizeF(1280, 720));
        QCOMPARE(frame->scale(), 1.5);
        // Wider than 1280 the usual frame keeps its size; the fixed mode does not.
        frame->setLayoutWidth(0);
        frame->flush();
        QCOMPARE(frame->root()->size(), QSizeF(1920, 1080));
    }

    void tabularFigures()
    {
        const QFont font = tvb::font(tvb::Style{20, Qt::black, 900});
        // Both texts have six digits and two colons, so equal cells make them equally wide even in
        // a font whose 1 is narrower than its 0.
        QCOMPARE(tvb::tabularWidth(font, u"11:11:11"), tvb::tabularWidth(font, u"00:00:00"));
        QCOMPARE(tvb::tabularWidth(font, u"1"), tvb::tabularWidth(font, u"8"));
    }

    void tabularTextsDrawAsEachFigureDrawnAlone_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("1×, whole pixels") << 1.0 << QPointF(3, 30);
        // Glyph edges depend on where a glyph falls between pixels. A layout that rounded its
        // positions could pass the row with whole pixels and fail here.
        QTest::newRow("1×, between pixels") << 1.0 << QPointF(3.37, 30.61);
        QTest::newRow("0.75×") << 0.75 << QPointF(5.21, 41.5);
        // The scale is the board's width over the canvas width: 1440 / 1280 = 1.125, and in the
        // next row 1920 / 1280 = 1.5.
        QTest::newRow("1.125× (a board 1440 wide)") << 1.125 << QPointF(7.9, 33.3);
        QTest::newRow("1.5× (a board 1920 wide)") << 1.5 << QPointF(2.5, 22.25);
    }
    /// A text in tabular figures is laid out once and then placed from what was kept: each
    /// figure centred in the digit cell and each run of other characters where drawing them one
    /// by one puts them, whatever the font, the painter's scale or the place between pixels,
    /// the first time and again from what was kept.
    void tabularTextsDrawAsEachFigureDrawnAlone()
    {
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        QFont spaced = tvb::font(tvb::Style{10.6, Qt::black, 800, 0.85});
        QFont other = tvb::font(tvb::Style{14, Qt::black, 700});
        // The first family is not expected to exist, so the font has to fall back to the second
        // while its family list still differs from that of a plain font.
        other.setFamilies({QStringLiteral("NoSuchFamilyHere"), other.family()});
        const QList<QFont> fonts{tvb::font(tvb::Style{23, Qt::black, 900}),
                                 tvb::font(tvb::Style{12.5, Qt::black, 700}),
                                 tvb::font(tvb::Style{10.6, Qt::black, 400}), spaced, other};
        // The texts begin or end with digits, have none, mix in Japanese and accented letters,
        // hold a tab or consist of blanks, so both kinds of run occur in first, middle and last
        // place.
        const QStringList texts{QStringLiteral("12:07:59"),
                                QStringLiteral("JST · 2027/01/02 (土)"),
                                QStringLiteral("#T-1031"),
                                QStringLiteral("Corte a laser das chapas"),
                                QStringLiteral("3 itens · qtd 12 pç"),
                                QString::fromUtf8("残り 2日 04:10"),
                                QStringLiteral("!1"),
                                QStringLiteral("1111111111111111111111111111 00000"),
                                QStringLiteral("a\tb 1"),
                                QStringLiteral("  ")};
        // Five fonts, ten texts and two rounds make 100 comparisons for each data row.
        for (const QFont &font : fonts) {
            for (const QString &text : texts) {
                const QImage expected = tabularPicture(scale, [&](QPainter &painter) {
                    eachFigureAlone(painter, font, origin, text);
                });
                for (int round = 0; round < 2; ++round) {
                    const QImage drawn = tabularPicture(scale, [&](QPainter &painter) {
                        tvb::drawTabular(painter, font, origin, text);
                    });
                    // The images must be equal pixel for pixel, with no tolerance. The message
                    // names text and font because the data row alone does not tell which pair
                    // differed.
                    QVERIFY2(drawn == expected,
                             qPrintable(text + QStringLiteral(" in ") + font.toString()));
                }
            }
        }
    }

    void keptAdvancesFollowFontAndText()
    {
        // The same text in fonts that differ in size, weight, letter spacing or families, and
        // texts that differ in one character: each answers its own advance, the first time and
        // again from what was kept.
        QFont spaced = tvb::font(tvb::Style{20, Qt::black, 400});
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        QFont other = tvb::font(tvb::Style{20, Qt::black, 400});
        other.setFamilies({QStringLiteral("NoSuchFamilyHere"), other.family()});
        const QList<QFont> fonts{tvb::font(tvb::Style{20, Qt::black, 400}),
                                 tvb::font(tvb::Style{20, Qt::black, 900}),
                                 tvb::font(tvb::Style{31, Qt::black, 400}), spaced, other};
        const QStringList texts{QStringLiteral("Chapa inox 3 mm"),
                                QStringLiteral("Chapa inox 3 mn"), QStringLiteral("WWW"),
                                QStringLiteral("iii"), QString()};
        // The rounds are the outer loop, so all 25 pairs of font and text have been measured
        // before the first one is asked for again. A key that confused two pairs would then answer
        // with the wrong advance.
        for (int round = 0; round < 2; ++round) {
            for (const QFont &font : fonts) {
                for (const QString &text : texts)
                    QCOMPARE(tvb::advance(font, text), QFontMetricsF(font).horizontalAdvance(text));
            }
        }
        // A board that measures ever new texts keeps no more than the bound.
        const QFont font = fonts.first();
        // 500 more texts than the bound force entries out. The advance is checked each time as
        // well, so making room must not spoil the answer.
        for (int i = 0; i < tvb::kAdvanceCacheSize + 500; ++i) {
            const QString text = QStringLiteral("item %1").arg(i);
            QCOMPARE(tvb::advance(font, text), QFontMetricsF(font).horizontalAdvance(text));
            QVERIFY(tvb::advanceCacheCount() <= tvb::kAdvanceCacheSize);
        }
    }

    void textsCutAndWrap()
    {
        const tvb::Style style{10, Qt::black, 400, 0, 1.2};
        tvb::Line line(QStringLiteral("A rather long department name"), style);
        // Guards the premise: if the text fitted into 60, nothing would be cut and the checks
        // below would mean nothing.
        QVERIFY(line.naturalWidth() > 60);
        line.resize({60, 0});
        QCOMPARE(line.lines().size(), 1);
        QVERIFY(line.lines().first().endsWith(QStringLiteral("…")));
        // The cut line, ellipsis included, must fit by its tabular width. The extra 0.01 allows
        // for floating-point rounding.
        QVERIFY(tvb::tabularWidth(tvb::font(style), line.lines().first()) <= 60.01);
        // The height asked for was 0, and the item still takes one line: size 10 × line height 1.2
        // = 12.
        QCOMPARE(line.size().height(), 12.0);

        tvb::Txt two(QStringLiteral("A rather long department name that goes on and on"), style, 2);
        two.resize({80, 0});
        QCOMPARE(two.lines().size(), 2);
        QVERIFY(two.lines().last().endsWith(QStringLiteral("…")));
        QCOMPARE(two.size().height(), 24.0); // two lines of exactly 1.2 × 10

        // Japanese text keeps the forced line height.
        tvb::Txt japanese(QString::fromUtf8("生産管理部"), style, 2);
        // At 400 wide the text needs one line, so the height is that of the lines in use, 12, and
        // not that of the two allowed.
        japanese.resize({400, 0});
        QCOMPARE(japanese.lines().size(), 1);
        QCOMPARE(japanese.size().height(), 12.0);

        tvb::Line fits(QStringLiteral("ok"), style);
        fits.resize({200, 0});
        QCOMPARE(fits.lines(), QStringList{QStringLiteral("ok")});
    }

    void edgeBoxes_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<QRectF>("content");
        // The band reaches 1 beyond the box on its outer sides: 4 + 1 = 5 wide and 60 + 2 = 62
        // high. The content starts at 10 + 4 - 1 = 13, which leaves 100 - 13 - 10 = 77 for its
        // width.
        QTest::newRow("left") << int(tvb::Edge::Left) << QRectF(-1, -1, 5, 62)
                              << QRectF(13, 10, 77, 40);
        QTest::newRow("top") << int(tvb::Edge::Top) << QRectF(-1, -1, 102, 5)
                             << QRectF(10, 13, 80, 37);
        // The band starts at 60 - 4 = 56 and ends 1 below the box. The content keeps its top at 10
        // and loses the 3 from its height: 60 - 10 - 13 = 37.
        QTest::newRow("bottom") << int(tvb::Edge::Bottom) << QRectF(-1, 56, 102, 5)
                                << QRectF(10, 10, 80, 37);
    }
    void edgeBoxes()
    {
        QFETCH(int, edge);
        QFETCH(QRectF, band);
        QFETCH(QRectF, content);
        tvb::EdgeBox::Config config;
        config.edgeColor = Qt::red;
        config.edge = tvb::Edge(edge);
        config.edgeWidth = 4;
        config.inset = QMarginsF(10, 10, 10, 10);
        config.height = 60;
        auto *child = new V2Item;
        tvb::EdgeBox box(config, child);
        // Only the width comes from the caller; the height of 60 comes from `config.height`.
        box.resize({100, 0});
        QCOMPARE(box.size(), QSizeF(100, 60));
        QCOMPARE(box.edgeRect(), band);
        QCOMPARE(box.contentRect(), content);
        QCOMPARE(child->pos(), content.topLeft());
    }

    void aKeptPictureLiesOnItsOwnDevicePixels_data()
    {
        // Device pixels to a logical one.
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("one") << 1.0;
        QTest::newRow("one and a half") << 1.5;
        QTest::newRow("two") << 2.0;
    }
    void aKeptPictureLiesOnItsOwnDevicePixels()
    {
        // At any pixel ratio a background painted from its kept picture shows what painting it
        // straight shows, at the same device pixels, the first time and from the kept picture.
        QFETCH(qreal, ratio);
        // The second colour fills only the top left quarter, so a picture that was shifted,
        // mirrored or scaled wrongly could not look like the straight one.
        const auto draw = [](QPainter &onto, const QRectF &box) {
            onto.fillRect(box, QColor(0x25, 0x63, 0xEB));
            onto.fillRect(QRectF(box.topLeft(), box.size() / 2), QColor(0xF5, 0x9E, 0x0B));
        };
        // At ratio 1.5 the image has 180 × 120 device pixels, and the box moved to 20, 10 covers
        // 90 × 45 of them from 30, 15 on.
        const auto picture = [ratio](const std::function<void(QPainter &)> &paint) {
            QImage image((QSizeF(120, 80) * ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(20, 10);
            paint(painter);
            return image;
        };
        const QRectF box(0, 0, 60, 30);
        const QImage straight = picture([&](QPainter &painter) { draw(painter, box); });
        // Image and key outlive the loop: the first pass meets an empty image and key 0 and has to
        // paint, the second meets what the first left under key 7.
        QImage cache;
        quint64 cacheKey = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const QImage kept = picture([&](QPainter &painter) {
                tvb::paintKeptPicture(painter, box, cache, cacheKey, 7, QImage::Format_RGB32, draw);
            });
            // The kept image is sized in device pixels, 90 × 45 at ratio 1.5. One kept at 60 × 30
            // would have to be enlarged and would blur.
            QCOMPARE(cache.size(), (box.size() * ratio).toSize());
            QCOMPARE(kept, straight);
        }
    }

    void avatarPlaceholders()
    {
        KScreenTestEnv env(QSize(400, 400));
        const BoardHost host{QStringLiteral("https://acme.brisel.test"), false};
        // A name of blanks counts as no name and gives "?". Otherwise the first letter is shown in
        // upper case, and an icon leaves the text empty.
        tvb::Avatar blank({QString(), QStringLiteral("  ")}, host);
        QCOMPARE(blank.state(), tvb::Avatar::State::Placeholder);
        QCOMPARE(blank.placeholderText(), QString("?"));
        tvb::Avatar team({QString(), QStringLiteral("blue team")}, host);
        QCOMPARE(team.placeholderText(), QString("B"));
        tvb::Avatar::Config boxed;
        boxed.icon = VaduIcon{0xF466};
        tvb::Avatar icon(boxed, host);
        QCOMPARE(icon.placeholderText(), QString());

        // A photo that cannot be loaded gives the placeholder; one that loads is shown.
        env.server->on("GET", "/media/missing.jpg", KScript::json(404, "{}"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        env.server->on("GET", "/media/face.png", KScript::raw(200, "image/png", png));
        // Failures are remembered for all avatars together. Clearing them first lets the next
        // avatar begin by loading, as the check on its state expects.
        tvb::Avatar::forgetFailures();
        tvb::Avatar failed({QStringLiteral("/media/missing.jpg"), QStringLiteral("Ana")}, host);
        QCOMPARE(failed.url(), QString("https://acme.brisel.test/media/missing.jpg"));
        // The answer can only arrive through the event loop, so the state straight after
        // construction is still `Loading`.
        QCOMPARE(failed.state(), tvb::Avatar::State::Loading);
        QVERIFY(QTest::qWaitFor([&failed] { return failed.state() != tvb::Avatar::State::Loading; },
                                5000));
        QCOMPARE(failed.state(), tvb::Avatar::State::Placeholder);
        QCOMPARE(failed.placeholderText(), QString("A"));
        // This path has no leading slash and must still reach the picture that the server offers
        // under "/media/face.png".
        tvb::Avatar shown({QStringLiteral("media/face.png"), QStringLiteral("Ana")}, host);
        QVERIFY(QTest::qWaitFor([&shown] { return shown.state() != tvb::Avatar::State::Loading; },
                                5000));
        QCOMPARE(shown.state(), tvb::Avatar::State::Photo);
        // A picture that failed once is not asked for again in this run.
        const qsizetype asked = env.server->requests().size();
        tvb::Avatar again({QStringLiteral("/media/missing.jpg"), QStringLiteral("Ana")}, host);
        QCOMPARE(again.state(), tvb::Avatar::State::Placeholder);
        // Draining the events gives a request that was wrongly sent the chance to reach the server
        // before the count is compared.
        kDrainEvents();
        QCOMPARE(env.server->requests().size(), asked);
    }

    void tickerRepaintsItsOwnArea()
    {
        KManualClock clock;
        QGraphicsScene scene(0, 0, 400, 300);
        tvb::Seconds seconds;
        auto *ticker = new tvb::Ticker1s(
            {80, 20},
            [](QPainter &painter, const QRectF &box, const QDateTime &) {
                painter.fillRect(box, Qt::black);
            },
            &seconds);
        scene.addItem(ticker);
        ticker->setPos(100, 50);
        // A second item that never changes: if the ticker made the whole scene repaint, the area
        // reported would reach beyond the ticker's own.
        auto *still = new tvb::Line(QStringLiteral("still"), tvb::Style{});
        scene.addItem(still);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        // Rendering and draining first gets the changes caused by adding the items out of the way,
        // so the list filled below starts with none of them.
        scene.render(&painter);
        kDrainEvents();
        QList<QRectF> changed;
        connect(&scene, &QGraphicsScene::changed, this,
                [&changed](const QList<QRectF> &rects) { changed += rects; });
        clock.advance(1000ms);
        kDrainEvents();
        QVERIFY(changed.isEmpty()); // not running yet
        seconds.setRunning(true);
        clock.advance(1000ms);
        kDrainEvents();
        QVERIFY(!changed.isEmpty());
        // The ticker covers 100, 50 to 180, 70. With 1 of slack on each side, a reported area may
        // reach from 99, 49 to 181, 71.
        for (const QRectF &rect : changed)
            QVERIFY2(QRectF(100, 50, 80, 20).adjusted(-1, -1, 1, 1).contains(rect),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
        seconds.setRunning(false);
        changed.clear();
        clock.advance(5000ms);
        kDrainEvents();
        QVERIFY(changed.isEmpty());
    }
};

// This main creates the application object that widgets, fonts and the scene need before a test
// makes the first of them.
QTEST_MAIN(TstTvBoardItems)
#include "tst_tv_board_items.moc"
