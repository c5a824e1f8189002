/*
 * Feeds hand-written JSON answers to the deck, slide, text and product parsers and compares the
 * plain values that come out. For the tests with rows, a slot ending in _data fills a table, and
 * Qt Test calls the slot of the same name once per row, which picks up its cells by column name.
 * The other tests spell out their input inside the slot. No state is kept between slots, so their
 * order does not matter.
 */
#include "json_fixture.h"
#include "screens/presentations/model/deck_page.h"

#include <QTest>

// The deck page as the player reads it, without widgets: what fails the load, what reads as
// empty, and how a text, a media map and a product follow the language.

class TestDeckPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows that expect an error fill the later columns with zeros and blanks: fromJson() throws
    // before they are compared, so just the error text counts there.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("slides");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("effect");
        const QStringList defaults{"pt", "jp", "en"};
        QTest::newRow("wrapped") << QByteArray(R"({"presentation":{"schema_version":2,)"
                                               R"("revision":"r7","effect":"sparks",)"
                                               R"("languages":["pt",1],"slides":[{},{}]}})")
                                 << "" << 2 << QStringList{"pt", "1"} << "r7"
                                 << "sparks";
        // A null revision gives way to generated_at, whose number 12 becomes the text "12". An
        // unknown effect, here "lava", reads as "grid".
        QTest::newRow("plain, generated_at as tag")
            << QByteArray(R"({"schema_version":1,"revision":null,"generated_at":12,)"
                          R"("effect":"lava","slides":[{"type":"cover"}]})")
            << "" << 1 << defaults << "12"
            << "grid";
        // With 7 under "presentation" there is no inner map to open, so the outer map is the deck.
        // It has neither revision nor generated_at, which leaves the revision blank.
        QTest::newRow("presentation that is no map reads the answer")
            << QByteArray(R"({"presentation":7,"schema_version":2,"slides":[{}],"effect":3})") << ""
            << 1 << defaults << ""
            << "grid";
        QTest::newRow("languages that are no list")
            << QByteArray(R"({"schema_version":2,"languages":"pt","slides":[{}]})") << "" << 1
            << defaults << ""
            << "grid";
        // The schema has to be a number. A slide's duration is more lenient and may be a text, as
        // slideMembers() shows.
        QTest::newRow("schema as text")
            << QByteArray(R"({"schema_version":"2","slides":[{}]})")
            << "Unsupported presentation schema" << 0 << QStringList() << ""
            << "";
        QTest::newRow("schema 3") << QByteArray(R"({"schema_version":3,"slides":[{}]})")
                                  << "Unsupported presentation schema" << 0 << QStringList() << ""
                                  << "";
        QTest::newRow("no schema") << QByteArray(R"({"slides":[{}]})")
                                   << "Unsupported presentation schema" << 0 << QStringList() << ""
                                   << "";
        // Entries that are no maps are dropped first, and the check for emptiness looks at what is
        // left.
        QTest::newRow("slides that are no maps")
            << QByteArray(R"({"schema_version":2,"slides":[1,"a",null]})") << "Empty presentation"
            << 0 << QStringList() << ""
            << "";
        QTest::newRow("slides that are a map")
            << QByteArray(R"({"schema_version":2,"slides":{"a":{}}})") << "Empty presentation" << 0
            << QStringList() << ""
            << "";
        // The text breaks off after the colon. The caller sees the same failure as for an answer
        // without a schema, not one of its own for bad JSON.
        QTest::newRow("no JSON") << QByteArray("{\"schema_version\":")
                                 << "Unsupported presentation schema" << 0 << QStringList() << ""
                                 << "";
    }
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, slides);
        QFETCH(QStringList, languages);
        QFETCH(QString, revision);
        QFETCH(QString, effect);
        try {
            const DxDeckPage page = DxDeckPage::fromJson(answerOf(answer));
            // Reached when the load passed. A row that expects an error fails here, since QCOMPARE
            // leaves the slot at a difference.
            QCOMPARE(QString(), error);
            QCOMPARE(page.slides.size(), slides);
            QCOMPARE(page.languages, languages);
            QCOMPARE(page.revision, revision);
            QCOMPARE(page.effect, effect);
        } catch (const DxDeckFormatError &failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), error);
        }
    }

    // Each row reads one value two ways: "shown" is what in() gives for a slide, "listed" what
    // listText() gives for a list. They part over Japanese as a last resort, over null entries and
    // over values that are lists.
    void texts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("present");
        QTest::newRow("own language") << QByteArray(R"({"pt":"P","en":"E"})") << "pt"
                                      << "P"
                                      << "P" << true;
        QTest::newRow("English next") << QByteArray(R"({"pt":"P","en":"E"})") << "jp"
                                      << "E"
                                      << "E" << true;
        // in("en") does not turn to "jp", so the slide stays blank; listText("en") does and gives
        // "J".
        QTest::newRow("Japanese only for itself on a slide") << QByteArray(R"({"jp":"J"})") << "en"
                                                             << ""
                                                             << "J" << true;
        // For in(), a "jp" key that holds null is the answer, and English is not tried. listText()
        // passes over the null and goes on to "E".
        QTest::newRow("a null entry stops a slide, not the list")
            << QByteArray(R"({"jp":null,"en":"E"})") << "jp"
            << ""
            << "E" << true;
        QTest::newRow("a list entry") << QByteArray(R"({"en":[1,2]})") << "en"
                                      << "[1,2]"
                                      << "" << true;
        QTest::newRow("a number") << QByteArray("7") << "en"
                                  << "7"
                                  << "7" << true;
        QTest::newRow("a plain list") << QByteArray(R"(["a"])") << "en"
                                      << R"(["a"])"
                                      << "" << true;
        QTest::newRow("null") << QByteArray("null") << "en"
                              << ""
                              << "" << false;
        QTest::newRow("absent") << QByteArray() << "en"
                                << ""
                                << "" << false;
    }
    void texts()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QFETCH(QString, listed);
        QFETCH(bool, present);
        // An empty cell stands for a missing member: the holder is then {}. Otherwise the cell is
        // pasted in as it is, so 7 makes {"v":7}.
        const kjson::Object holder =
            answerOf(value.isEmpty() ? QByteArray("{}") : "{\"v\":" + value + "}");
        const DxLocal local = DxLocal::fromJson(kjson::at(holder, "v"));
        QCOMPARE(local.in(lang), shown);
        QCOMPARE(local.listText(lang), listed);
        QCOMPARE(local.present(), present);
    }

    // "empty" is about the input, not about what was found: a text under "images" yields no image,
    // yet that media does not count as empty. Nulls do, also inside a language map.
    void media_data()
    {
        QTest::addColumn<QByteArray>("media");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("resolved"); // image, video, gif, model
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<bool>("empty");
        QTest::newRow("plain addresses")
            << QByteArray(R"({"image":"/a.png","video":"/v.mp4"})") << "en"
            << QStringList{"/a.png", "/v.mp4", "", ""} << QStringList() << false;
        // The English entry is null, so the search moves on and takes "pt", not "jp".
        QTest::newRow("per language, nulls skipped")
            << QByteArray(R"({"image":{"pt":"/p.png","en":null,"jp":"/j.png"}})") << "en"
            << QStringList{"/p.png", "", "", ""} << QStringList() << false;
        QTest::newRow("a map without pt, en or the language stands as it is")
            << QByteArray(R"({"image":{"jp":"/j.png"}})") << "pt"
            << QStringList{R"({"jp":"/j.png"})", "", "", ""} << QStringList() << false;
        QTest::newRow("the native model wins")
            << QByteArray(R"({"model":"/w.glb","model_native":{"en":"/n.glb"}})") << "en"
            << QStringList{"", "", "", "/n.glb"} << QStringList() << false;
        QTest::newRow("a null native model leaves the web one")
            << QByteArray(R"({"model":"/w.glb","model_native":null})") << "en"
            << QStringList{"", "", "", "/w.glb"} << QStringList() << false;
        // The list is picked by language first. Then the blank entry goes and the number 3 becomes
        // the text "3", so three entries give two images.
        QTest::newRow("gallery, blanks left out")
            << QByteArray(R"({"images":{"en":["/1.png","",3]}})") << "en"
            << QStringList{"", "", "", ""} << QStringList{"/1.png", "3"} << false;
        QTest::newRow("images that are no list")
            << QByteArray(R"({"images":"/1.png"})") << "en" << QStringList{"", "", "", ""}
            << QStringList() << false;
        QTest::newRow("only nulls") << QByteArray(R"({"image":null,"gif":{"en":null}})") << "en"
                                    << QStringList{"", "", "", ""} << QStringList() << true;
        QTest::newRow("media that is no map")
            << QByteArray(R"("/a.png")") << "en" << QStringList{"", "", "", ""} << QStringList()
            << true;
    }
    void media()
    {
        QFETCH(QByteArray, media);
        QFETCH(QString, lang);
        QFETCH(QStringList, resolved);
        QFETCH(QStringList, images);
        QFETCH(bool, empty);
        const DxMedia read = DxSlide::fromJson(answerOf("{\"media\":" + media + "}")).media(lang);
        // The inner parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{read.image, read.video, read.gif, read.model}), resolved);
        QCOMPARE(read.images, images);
        QCOMPARE(read.empty, empty);
        QCOMPARE(read.hasVideo, !read.video.isEmpty());
    }

    void slideMembers()
    {
        const auto slide = [](const QByteArray &json) { return DxSlide::fromJson(answerOf(json)); };
        const DxSlide bare = slide("{}");
        // A missing type becomes the word "null" in type but leaves plainType blank. A map, as in
        // the next slide, leaves plainType blank too, while a number gives its digits.
        QCOMPARE(bare.type, QString("null"));
        QCOMPARE(bare.plainType, QString());
        QVERIFY(!bare.id);
        QVERIFY(!bare.products);
        QVERIFY(!bare.qrUrl);
        QCOMPARE(bare.seconds, 14.0);

        // Members of the wrong kind are replaced or dropped, not refused. The duration "2" is read
        // as 2 and raised to the shortest length, 3; the item 1 goes; a text under "qr" gives no
        // code.
        const DxSlide hostile =
            slide(R"({"type":{"a":1},"id":null,"duration":"2",)"
                  R"("items":[1,{"title":"t"}],"steps":["x"],)"
                  R"("products":null,"qr":"https:\u002F\u002Fa.test","qr_url":""})");
        QCOMPARE(hostile.type, QString(R"({"a":1})"));
        QCOMPARE(hostile.plainType, QString());
        QVERIFY(!hostile.id);
        QCOMPARE(hostile.seconds, 3.0);
        QCOMPARE(hostile.items.size(), 1);
        QCOMPARE(hostile.steps.size(), 1); // no step maps: the items
        QVERIFY(!hostile.products);
        QVERIFY(hostile.qr.isEmpty());
        // Set but blank, unlike the bare slide's qrUrl, which is not set: an empty address is kept
        // apart from a missing one.
        QCOMPARE(hostile.qrUrl, std::optional<QString>(QString()));

        const DxSlide one =
            slide(R"({"type":7,"id":"services","products":[],)"
                  R"("qr":{"url":"https:\u002F\u002Fa.test/1","label":{"en":"One"}},)"
                  R"("media":{"model_native":null,"model":"/w.glb"}})");
        QCOMPARE(one.type, QString("7"));
        QCOMPARE(one.plainType, QString("7"));
        QCOMPARE(one.id, std::optional<QString>("services"));
        // An empty list is set and has size 0, whereas the null of the slide above reads as not
        // set.
        QCOMPARE(one.products->size(), 0);
        QCOMPARE(one.qr.size(), 1);
        QCOMPARE(one.qr[0].label.in("en"), QString("One"));
        // A native model member names the model even when null: none then.
        QVERIFY(!one.modelInMedia);
        QVERIFY(slide(R"({"media":{"model":{"en":"/w.glb"}}})").modelInMedia);
    }

    void products()
    {
        const DxProduct product = DxProduct::fromJson(answerOf(
            R"({"slug":"estoque","name":"Estoque","preview":"/a.mp4","poster":"/a.png",)"
            R"("previews":{"jp":null,"pt":"/p.mp4"},"posters":"none",)"
            R"("proof":{"value":0,"label":{"en":"saved"}},"features":["a",{"en":"b"},null]})"));
        QCOMPARE(product.local("pt").preview, QString("/p.mp4"));
        // The null under "jp" is the answer for Japanese, so the plain preview is not used. "en"
        // has no key in previews, and there it is.
        QCOMPARE(product.local("jp").preview, QString());
        QCOMPARE(product.local("en").preview, QString("/a.mp4"));
        QCOMPARE(product.local("pt").poster, QString("/a.png"));
        // Zero is a value: it has to come out as "0" and not as a missing proof.
        QCOMPARE(product.proofValue, std::optional<QString>("0"));
        QCOMPARE(product.proofLabel.in("en"), QString("saved"));
        QCOMPARE(product.features.size(), 3);
        QCOMPARE(product.features[1].in("en"), QString("b"));
        QCOMPARE(product.features[2].in("en"), QString());
        const DxProduct empty = DxProduct::fromJson(answerOf(R"({"proof":{"value":null}})"));
        QVERIFY(!empty.proofValue);
        QVERIFY(empty.features.isEmpty());
    }

    void assets_data()
    {
        QTest::addColumn<QByteArray>("deck");
        QTest::addColumn<QStringList>("assets");
        // The slide's media comes before its products, and both are read inside their language
        // maps. "url" also starts with /assets/ but is not among the results.
        QTest::newRow("an empty assets list reads the slides")
            << QByteArray(
                   R"({"assets":[],"slides":[{"media":{"image":{"pt":"/assets/p.png"}},)"
                   R"("products":[{"previews":{"jp":"/assets/j.mp4"},"url":"/assets/u"}]}]})")
            << QStringList{"/assets/p.png", "/assets/j.mp4"};
        // The logo turns up twice, under brand and in the media, and is listed once. "products" is
        // a map instead of a list here, so its logo is not found.
        QTest::newRow("each once, other texts and kinds left out")
            << QByteArray(R"({"brand":{"logo":"/assets/l.svg"},"slides":[1,{"media":)"
                          R"(["/assets/l.svg",7,"/other/x.png",{"a":null}]}],)"
                          R"("products":{"logo":"/assets/m.svg"}})")
            << QStringList{"/assets/l.svg"};
        QTest::newRow("a brand that is no map")
            << QByteArray(R"({"brand":"/assets/l.svg","products":[{"poster":"/assets/5.png"}]})")
            << QStringList{"/assets/5.png"};
        // Wraps the text in 28 lists. With the assets list and the deck's map around them that
        // makes 30 levels, which the walk has to follow to the bottom.
        QByteArray deep = "\"/assets/deep.png\"";
        for (int i = 0; i < 28; ++i)
            deep = "[" + deep + "]";
        QTest::newRow("texts deep inside")
            << QByteArray("{\"assets\":[" + deep + ",\"/assets/top.png\"]}")
            << QStringList{"/assets/deep.png", "/assets/top.png"};
    }
    void assets()
    {
        QFETCH(QByteArray, deck);
        QFETCH(QStringList, assets);
        // assetsOf() takes the raw map: none of the rows has a schema, which fromJson() would
        // refuse. The order of the assets counts as well.
        QCOMPARE(dxdeck::assetsOf(answerOf(deck)), assets);
    }

    void deckMembers()
    {
        const DxDeckPage deck = DxDeckPage::fromDeck(
            answerOf("{\"palette\":{\"accent\":\"\\u0023ff0000\",\"deep\":\"red\",\"hi2\":"
                     "\"\\u0023FF00FF00\"},"
                     "\"eyebrow\":null,\"brand\":{\"name\":\"Velmar\",\"logo\":\"/l.png\"},"
                     "\"labels\":{\"pt\":{\"next\":\"Próximo\",\"back\":null},\"en\":\"x\"},"
                     "\"contact\":{\"website\":\"https://v.test\",\"display\":null,\"qr_url\":5},"
                     "\"coupon\":{\"code\":\"\",\"url\":\"https://v.test/u\"},"
                     "\"metrics\":[{\"value\":3},2],\"products\":{\"a\":{}}}"));
        QCOMPARE(deck.colours.accent, std::optional<QColor>(QColor(Qt::red)));
        QVERIFY(!deck.colours.deep);
        QVERIFY(!deck.colours.hi2);
        // A null eyebrow is set but blank, while a deck without the member, as below, has none.
        // The contact's null display follows another rule and is not set.
        QCOMPARE(deck.eyebrow, std::optional<QString>(QString()));
        QCOMPARE(deck.brandName, std::optional<QString>("Velmar"));
        QCOMPARE(deck.brandLogo, QString("/l.png"));
        // "back" is null and left out, and "en" holds a text instead of a map, so that language
        // has no labels.
        QCOMPARE(deck.labels.value("pt"), (QHash<QString, QString>{{"next", "Próximo"}}));
        QVERIFY(!deck.labels.contains("en"));
        QVERIFY(!deck.contact.display);
        QCOMPARE(deck.contact.qrUrl, QString("5"));
        // A blank code means no coupon, but the coupon's address is kept on its own.
        QVERIFY(!deck.coupon);
        QCOMPARE(deck.couponUrl, QString("https://v.test/u"));
        QCOMPARE(deck.metrics.size(), 1);
        QVERIFY(deck.products.isEmpty());

        const DxDeckPage bare = DxDeckPage::fromDeck(answerOf("{\"brand\":[],\"coupon\":7}"));
        QVERIFY(!bare.eyebrow);
        QVERIFY(!bare.brandName);
        QCOMPARE(bare.brandLogo, QString());
        QCOMPARE(bare.couponUrl, QString());
        QVERIFY(!bare.coupon);
        const DxDeckPage coupon = DxDeckPage::fromDeck(
            answerOf(R"({"coupon":{"code":"V27","scan":"S","scan_all":null,"band":{"en":"B"}}})"));
        QCOMPARE(coupon.coupon->code, QString("V27"));
        QCOMPARE(coupon.coupon->scanText("en"), QString("S"));
        QCOMPARE(coupon.coupon->band.in("jp"), QString("B"));
    }
};

// Starts a QCoreApplication, so no slot here may create a widget. QColor is a plain value and
// works without a GUI application.
QTEST_GUILESS_MAIN(TestDeckPage)
#include "tst_deck_page.moc"
