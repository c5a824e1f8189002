/*
 * Checks stock cards, their initials tile and the filter chips, largely by drawing them into
 * images and comparing single pixels with the colours in KStockCatalogLook. card() builds, places
 * and sizes a card; the card's own rectangles then tell where to read a pixel. greyed() computes
 * the colour expected on an out-of-stock card, and near() absorbs rounding and smoothing. The
 * small text helpers in the stock namespace are tested directly, without a widget.
 */
#include "screen_test_env.h"

#include "screens/stock/stock_catalog_card.h"
#include "ui/image/image.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>

namespace {

namespace look = KStockCatalogLook;

// The JSON must hold an object, as the parse result is used unchecked. Returning by value lets the
// object outlive the temporary it is read from.
kjson::Object itemOf(const QByteArray &json)
{
    return kjson::parse(json).value().as_object();
}

/// `color` converted to grey by luminance and laid at the out-of-stock opacity over the grey
/// ground, as the grey card shows it.
QColor greyed(const QColor &color)
{
    // Pure red gives 0.2126 * 255 = 54.2, which the mixing step rounds to 54 before it applies the
    // opacity.
    const double l = 0.2126 * color.red() + 0.7152 * color.green() + 0.0722 * color.blue();
    const QColor ground = look::kCardOutGround;
    // Blends one channel of the ground with the grey. With an opacity of 0.5 and a ground channel
    // of 200, for example, red would give 0.5 * 54 + 0.5 * 200 = 127. The grey part is equal in
    // all three channels, so any tint left in the result comes from the ground.
    const auto mix = [&](int g) {
        return int(std::lround(look::kOutOpacity * std::lround(l) + (1 - look::kOutOpacity) * g));
    };
    return QColor(mix(ground.red()), mix(ground.green()), mix(ground.blue()));
}

// Compares channel by channel and ignores alpha. At the default tolerance a difference of 3 in
// every channel passes, while 4 in a single one fails.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Used for failure messages: callers pass the colour found first and the expected one second.
QString describe(const QColor &a, const QColor &b)
{
    return a.name() + QStringLiteral(" vs ") + b.name();
}

/// A point inside `box`, near its left edge and clear of any centred text.
QPoint leftInside(const QRect &box)
{
    // A box whose left edge is at x = 10 gives x = 14: past the border, yet left of centred text
    // as long as that text doesn't fill the width. The middle height keeps clear of the upper and
    // lower borders.
    return {box.left() + 4, box.center().y()};
}

} // namespace

class TstStockCatalogCard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Without a tap argument the card gets an empty function, which is enough for tests that only
    // look at it.
    StockCard *card(const QByteArray &json, std::function<void()> tap = {}, int width = 200)
    {
        auto *made = new StockCard(itemOf(json), std::move(tap));
        m_env->place(made);
        // The height follows from the width through heightForWidth(). The resize comes after
        // place() so that this is the size in force when the test reads rectangles and grabs the
        // image.
        made->resize(width, made->heightForWidth(width));
        return made;
    }

private Q_SLOTS:
    void init()
    {
        // The host named here is the one in the photo_url of pictureIsGreyWhenOutOfStock(), and
        // the path answered below is that of its picture. The path used for the broken photo gets
        // no answer registered.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{"photos.example"});
        m_env->server->on("GET", QStringLiteral("/red.png"),
                          KScript::raw(200, "image/png", kPng(QColor(255, 0, 0), QSize(60, 60))));
    }
    void cleanup() { m_env.reset(); }

    // The helpers are called while the rows are being built, so readers() itself has only two
    // finished texts to compare.
    void readers_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        // A whole number loses its decimals, while 2.5 and 0.1 keep theirs without trailing
        // digits.
        QTest::newRow("num 2.0") << stock::_num(2.0) << QStringLiteral("2");
        QTest::newRow("num 2.5") << stock::_num(2.5) << QStringLiteral("2.5");
        QTest::newRow("num -2") << stock::_num(-2) << QStringLiteral("-2");
        QTest::newRow("num 0.1") << stock::_num(0.1) << QStringLiteral("0.1");
        QTest::newRow("initials Aço")
            << stock::initials(QStringLiteral("Aço")) << QStringLiteral("Aç");
        QTest::newRow("initials one")
            << stock::initials(QStringLiteral("X")) << QStringLiteral("X");
        // Blanks are trimmed first; if nothing is left, a question mark stands in, so a tile is
        // never without text.
        QTest::newRow("initials blanks")
            << stock::initials(QStringLiteral("   ")) << QStringLiteral("?");
        QTest::newRow("initials padded")
            << stock::initials(QStringLiteral("  ab c")) << QStringLiteral("ab");
        // The first character takes two UTF-16 units. Cutting after two units would return it
        // alone, so the expected "x" shows that whole characters are counted.
        QTest::newRow("initials outside the BMP")
            << stock::initials(QStringLiteral("𠀋xyz")) << QStringLiteral("𠀋x");
        QTest::newRow("size: label") << stock::sizeTag(itemOf(R"({"dimensions_label":"6 x 300"})"))
                                     << QStringLiteral("6 x 300");
        // A dash as label gives way to a code, but only to one with text: the empty code here
        // leaves the dash, while "AB-1" in the next row replaces it.
        QTest::newRow("size: dash, no code")
            << stock::sizeTag(itemOf(R"({"dimensions_label":"-","code":""})"))
            << QStringLiteral("-");
        QTest::newRow("size: dash, code")
            << stock::sizeTag(itemOf(R"({"dimensions_label":"-","code":"AB-1"})"))
            << QStringLiteral("AB-1");
        QTest::newRow("size: nothing") << stock::sizeTag(itemOf("{}")) << QStringLiteral("-");
    }
    void readers()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void stockTones_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("out");
        QTest::newRow("0") << QByteArray(R"({"name":"A","current_stock":0})") << true;
        QTest::newRow("-2") << QByteArray(R"({"name":"A","current_stock":-2})") << true;
        // A missing stock counts as zero, and a stock given as text is read as a number: "0" is
        // out and "3" is in.
        QTest::newRow("absent") << QByteArray(R"({"name":"A"})") << true;
        QTest::newRow("text 0") << QByteArray(R"({"name":"A","current_stock":"0"})") << true;
        // Any amount above zero is in stock. Cutting the value to an integer would make this 0 and
        // turn the card grey.
        QTest::newRow("0.5") << QByteArray(R"({"name":"A","current_stock":0.5})") << false;
        QTest::newRow("text 3") << QByteArray(R"({"name":"A","current_stock":"3"})") << false;
    }
    void stockTones()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, out);
        StockCard *made = card(item);
        QCOMPARE(made->outOfStock(), out);
        // Widget coordinates are used directly as pixel positions below, which fits as long as the
        // device pixel ratio is 1.
        const QImage shot = made->grab().toImage();
        const QColor name = shot.pixelColor(leftInside(made->nameRect()));
        const QColor box = shot.pixelColor(leftInside(made->stockRect()));
        // Halfway across and just above the lower edge, where only the card's ground is expected.
        const QColor ground = shot.pixelColor(QPoint(made->width() / 2, made->height() - 3));
        // The out-of-stock colours of the palette are themselves passed through greyed(), because
        // the grey effect covers the whole card and not just the picture.
        const QColor nameWant = out ? greyed(look::kNameOut) : look::kNameInStock;
        const QColor boxWant = out ? greyed(look::kOutGround) : look::kStockGround;
        const QColor groundWant = out ? greyed(look::kCardOutGround) : look::kCardGround;
        QVERIFY2(near(name, nameWant), qPrintable(describe(name, nameWant)));
        QVERIFY2(near(box, boxWant), qPrintable(describe(box, boxWant)));
        QVERIFY2(near(ground, groundWant), qPrintable(describe(ground, groundWant)));
        // The stock box's border.
        const QColor border =
            shot.pixelColor(made->stockRect().center().x(), made->stockRect().top());
        const QColor borderWant = out ? greyed(look::kOutBorder) : look::kStockBorder;
        // The border is a thin line that smoothing can mix with its surroundings, hence 12 in
        // place of the usual 3.
        QVERIFY2(near(border, borderWant, 12), qPrintable(describe(border, borderWant)));
    }

    void pictureIsGreyWhenOutOfStock_data()
    {
        QTest::addColumn<int>("stock");
        QTest::newRow("in stock") << 4;
        QTest::newRow("out of stock") << 0;
    }
    void pictureIsGreyWhenOutOfStock()
    {
        QFETCH(int, stock);
        StockCard *made =
            card(R"({"name":"Aço","photo_url":"https://photos.example/red.png","current_stock":)" +
                 QByteArray::number(stock) + '}');
        QVERIFY(made->picture());
        // The picture loads asynchronously; a grab before the Shown state could catch the card
        // without it.
        QVERIFY(kWaitFor([made] { return made->picture()->state() == KImage::State::Shown; }));
        // A frame 200 wide would have to be 200 * 193 / 184 = 209.8 high, so the check accepts 209
        // or 210.
        const QRect frame = made->pictureRect();
        // The frame keeps 184 : 193.
        QVERIFY(std::abs(frame.height() - frame.width() * 193.0 / 184) <= 1);
        // The source is one solid red, so the centre has the same colour however the square
        // picture is fitted into the taller frame.
        const QColor pixel = made->grab().toImage().pixelColor(frame.center());
        if (stock > 0) {
            QVERIFY2(near(pixel, QColor(255, 0, 0)), qPrintable(pixel.name()));
        } else {
            // Starts from the grey 54 that red gives, then blends it with the card's ground.
            const QColor want = greyed(QColor(255, 0, 0));
            QVERIFY2(near(pixel, want), qPrintable(describe(pixel, want)));
        }
    }

    void brokenOrMissingPhotoShowsTheInitials()
    {
        StockCard *broken =
            card(R"({"name":"Aço","photo_url":"/uploads/stock/none.png","current_stock":1})");
        QVERIFY(kWaitFor([broken] { return broken->picture()->state() == KImage::State::Failed; }));
        auto *tile = broken->findChild<StockInitialsTile *>();
        QVERIFY(tile);
        // Visibility is awaited apart from the Failed state, since the tile need not appear at the
        // same moment. Any visible tile on the card will do.
        QVERIFY(kWaitFor([broken] {
            for (auto *t : broken->findChildren<StockInitialsTile *>())
                if (t->isVisible())
                    return true;
            return false;
        }));
        QCOMPARE(tile->text(), QStringLiteral("Aç"));

        StockCard *none = card(R"({"name":"𠀋x","current_stock":1})");
        // Without a photo_url no image widget is created, so there is no load to wait for and the
        // tile has to be visible at once.
        QVERIFY(!none->picture());
        auto *own = none->findChild<StockInitialsTile *>();
        QVERIFY(own && own->isVisible());
        QCOMPARE(own->text(), QStringLiteral("𠀋x"));
        QCOMPARE(own->geometry(), none->pictureRect());
        // Bold orange on the light tile: the tile's middle holds the orange.
        const QImage shot = own->grab().toImage();
        bool orange = false;
        // Walks along the middle row until one pixel matches. The position of the glyphs depends
        // on the font, so no fixed point is read, and the tolerance of 20 allows for smoothed
        // strokes.
        for (int x = 0; x < shot.width() && !orange; ++x)
            orange = near(shot.pixelColor(x, shot.height() / 2), look::kInitials, 20);
        QVERIFY(orange);
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("requested");
        QTest::newRow("requested 2.0")
            << QByteArray(
                   R"({"current_stock":1,"dimensions_label":"6 x 300","purchase_requested_quantity":2.0})")
            << QStringLiteral("6 x 300") << QStringLiteral("Requested: 2");
        QTest::newRow("requested 2.5")
            << QByteArray(
                   R"({"current_stock":1,"dimensions_label":"-","code":"AB-1","purchase_requested_quantity":2.5})")
            << QStringLiteral("AB-1") << QStringLiteral("Requested: 2.5");
        // A request of zero counts as none: the expected text is empty, and texts() then requires
        // an empty note rectangle as well.
        QTest::newRow("requested 0")
            << QByteArray(
                   R"({"current_stock":1,"dimensions_label":"-","code":"","purchase_requested_quantity":0})")
            << QStringLiteral("-") << QString();
    }
    void texts()
    {
        QFETCH(QByteArray, item);
        StockCard *made = card(item);
        // QTEST compares with the named column of the current data row, so no separate fetch is
        // needed.
        QTEST(made->sizeText(), "size");
        QTEST(made->requestedText(), "requested");
        // The rectangle and the text have to be empty together; otherwise the card would reserve
        // room for nothing or have no place for its note.
        QCOMPARE(made->noteRect().isEmpty(), made->requestedText().isEmpty());
        const QImage shot = made->grab().toImage();
        const QColor size = shot.pixelColor(leftInside(made->sizeRect()));
        QVERIFY2(near(size, look::kSizeGround), qPrintable(size.name()));
        if (!made->requestedText().isEmpty()) {
            const QColor note = shot.pixelColor(leftInside(made->noteRect()));
            QVERIFY2(near(note, look::kNoteGround), qPrintable(note.name()));
        }
    }

    void tapRunsTheActionOnce()
    {
        // A running total shows double runs: if Return acted on both press and release, the count
        // would go from 1 to 3 and miss the expected 2.
        int taps = 0;
        StockCard *made = card(R"({"name":"A","current_stock":1})", [&taps] { ++taps; });
        QTest::mouseClick(made, Qt::LeftButton, {}, made->rect().center());
        QCOMPARE(taps, 1);
        // The card takes the focus first, as it would when used from the keyboard.
        made->setFocus();
        QTest::keyClick(made, Qt::Key_Return);
        QCOMPARE(taps, 2);
        QTest::keyClick(made, Qt::Key_Enter);
        QCOMPARE(taps, 3);
        QTest::keyClick(made, Qt::Key_Space);
        QCOMPARE(taps, 4);
    }

    void chips_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        QTest::newRow("selected") << true << look::kChipNavy << look::kChipNavy;
        QTest::newRow("not selected") << false << QColor(Qt::white) << look::kChipBorder;
    }
    void chips()
    {
        QFETCH(bool, selected);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        int taps = 0;
        auto *chip = new StockFilterChipBox(QStringLiteral("Chapas"), selected, QStringLiteral("0"),
                                            [&taps] { ++taps; });
        m_env->place(chip);
        // The chip is given its own preferred size, so the height of 34 below comes from its size
        // hint.
        chip->resize(chip->sizeHint());
        QCOMPARE(chip->height(), 34);
        const QImage shot = chip->grab().toImage();
        // Half of the height of 34, and 5 pixels in from the left: within the rounded end but
        // before the label.
        const QColor inside = shot.pixelColor(5, 17);
        QVERIFY2(near(inside, fill), qPrintable(describe(inside, fill)));
        // The top row at mid-width lies on the straight part of the border. Smoothing can lighten
        // it, so the tolerance is 40.
        const QColor edge = shot.pixelColor(chip->width() / 2, 0);
        QVERIFY2(near(edge, border, 40), qPrintable(describe(edge, border)));
        // The pill's corner lies outside the rounded end.
        QImage alone(chip->size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background that render() paints by default. On
        // the transparent image an alpha of 0 then means that the chip painted nothing there, and
        // 255 in the middle proves that it did paint.
        chip->render(&alone, {}, {}, QWidget::DrawChildren);
        QCOMPARE(qAlpha(alone.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(alone.pixel(chip->width() / 2, 17)), 255);

        // A tappable chip is a checkable button with its selected state; a tap runs the
        // action and leaves the state to the owner.
        QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(chip);
        QVERIFY(a11y);
        QVERIFY(a11y->state().checkable);
        // The accessibility flags are bit fields of an integer type; the cast gives QCOMPARE two
        // values of type bool.
        QCOMPARE(bool(a11y->state().checked), selected);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QCOMPARE(taps, 1);
        // A checkable Qt button normally flips its state on a click, so this fails if the chip
        // falls back to that behaviour.
        QCOMPARE(chip->isChecked(), selected);
        QVERIFY(chip->focusPolicy() != Qt::NoFocus);
    }

    void chipBadgeAndIcon()
    {
        auto *zero = new StockFilterChipBox(QStringLiteral("Tubos"), false, QStringLiteral("0"));
        auto *none = new StockFilterChipBox(QStringLiteral("Tubos"), false, QString());
        // A count of "0" is still a count and takes up room as a badge; only an empty text leaves
        // it out.
        QVERIFY(zero->sizeHint().width() > none->sizeHint().width());
        QCOMPARE(zero->count(), QStringLiteral("0"));
        // Without an action: no focus, no clicks.
        QCOMPARE(none->focusPolicy(), Qt::NoFocus);
        QVERIFY(none->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!none->isCheckable());
        // These two chips were never placed and have no parent, so the test deletes them itself.
        delete zero;
        delete none;

        auto *icon = new StockFilterChipBox(QStringLiteral("Pátio de chapas muito comprido"), true,
                                            QString(), {}, QStringLiteral("arrow_drop_down"));
        m_env->place(icon);
        // With a trailing icon the right padding is 6, against 13 for the plain chip further down.
        QCOMPARE(icon->rightPadding(), 6);
        // Deliberately too narrow for the long label, so that the shown text has to be cut and end
        // in an ellipsis (U+2026) on a single line.
        icon->resize(120, 34);
        QVERIFY(icon->shownLabel().endsWith(QChar(0x2026)));
        QVERIFY(!icon->shownLabel().contains(QLatin1Char('\n')));
        auto *plain = new StockFilterChipBox(QStringLiteral("Tubos"), false);
        QCOMPARE(plain->rightPadding(), 13);
        delete plain;
    }
};

QTEST_MAIN(TstStockCatalogCard)
#include "tst_stock_catalog_card.moc"
