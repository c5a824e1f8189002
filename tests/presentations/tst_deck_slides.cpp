/*
 * Runs the presentation slides from deck JSON to painted widgets under Qt Test. The early cases
 * call parsing and layout functions directly and compare plain values, and the later ones build an
 * Env and then a whole player or single media views on a DxSlideHost. Pictures, models and clips
 * come from a loopback HTTP server, so a case sets up its routes before it shows a view that asks
 * for them. Video views and previews on one host share a single decoder slot, and many checks are
 * about who owns it. Work is queued on the event loop, so most actions are followed by a drain or
 * a wait before the result is read.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/json_read.h"
#include "core/session.h"
#include "core/workspace.h"
#include "kits/tv_frame/tv_frame.h"
#include "loopback_server.h"
#include "manual_clock.h"
#include "screens/presentations/deck_media.h"
#include "screens/presentations/deck_player.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_switcher.h"
#include "screens/presentations/slide_views.h"
#include "shell/services.h"
#include "ui/kit/links.h"
#include "ui/theme/motion.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QFile>
#include <QGraphicsView>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

/// The media module's own player behind a video view's.
QMediaPlayer *qtPlayer(QObject *player)
{
    // A null player fails the cast as well, and qFatal ends the program, so callers can chain on
    // the result without a check of their own.
    auto *qt = qobject_cast<QMediaPlayer *>(player);
    if (!qt)
        qFatal("the video view has no media player");
    return qt;
}

// Has to name the host that Env maps to the loopback server and gives to the workspace; addresses
// built from it then count as the workspace's own origin.
const QString kHost = "https://acme.brisel.test";

// Takes the object straight out of the parse, so the text must be valid JSON with an object at the
// top, not a list or a bare value.
kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text).value().as_object();
}

/// What a QR code widget reads as, through zxing-cpp.
QString decoded(QWidget *code)
{
    // One byte per pixel, so a row's width is also the number of bytes to copy below.
    const QImage grey = code->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // A white margin around the code: it has no quiet zone of its own.
    QImage framed(grey.width() + 40, grey.height() + 40, QImage::Format_Grayscale8);
    // White on all four sides: a 240 pixel code ends up in a 280 pixel picture, starting at (20,
    // 20).
    framed.fill(255);
    // Copied row by row because QImage pads its lines to four bytes: a 101 pixel wide grey row
    // takes 104 bytes, and the two pictures can differ in padding. For the same reason the reader
    // is given bytesPerLine.
    for (int y = 0; y < grey.height(); ++y)
        memcpy(framed.scanLine(y + 20) + 20, grey.constScanLine(y), size_t(grey.width()));
    // The view only points at the pixels of `framed`, which therefore has to live until the read
    // is done.
    const ZXing::ImageView view(framed.constBits(), framed.width(), framed.height(),
                                ZXing::ImageFormat::Lum, int(framed.bytesPerLine()));
    // A picture with no readable code gives an empty text, so a caller's comparison fails with
    // both values printed.
    return QString::fromStdWString(ZXing::ReadBarcode(view).text());
}

/// Signed in to "acme" against the loopback server, the store in a private folder.
class Env {
public:
    // Goes from the outside in: host name, services, workspace, session, then the store. The
    // sign-in is awaited, so a test body starts with the session already in place.
    Env()
    {
        server.mapHosts({"acme.brisel.test"});
        KServices::Options options;
        // The services and the presentation store both write below the temporary folder, which is
        // deleted along with the Env.
        options.dataDir = m_dir.path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        m_root = std::make_unique<KServices>(std::move(options));
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}")
                .value()));
        kAwait(KSession::instance().signIn("T", kjson::parse("{\"id\":7}")->as_object()));
        // The store is one instance for the whole program, so what an earlier case left is dropped
        // before the store is pointed at this folder.
        PresentationStore::instance().forget();
        PresentationStore::instance().setRoot(m_dir.path() + "/presentations");
        // No animation time, so sizes and positions can be compared right after the events are
        // drained.
        KMotion::setFactor(0);
    }
    // A destructor's body runs before its members go, so the store lets go while its folder is
    // still there.
    ~Env() { PresentationStore::instance().forget(); }

    [[nodiscard]] QString dir() const { return m_dir.path(); }

    KLoopbackServer server;

private:
    QTemporaryDir m_dir;
    // Declared last and so destroyed first: the services end while the data folder and the server
    // still exist.
    std::unique_ptr<KServices> m_root;
};

/// A shown player of one deck, `size` big.
std::unique_ptr<DxPresentationScreen> player(const kjson::Object &deck, QSize size = {1100, 700},
                                             bool kiosk = false, const QString &lang = "en")
{
    // Shows the screen with a loader that hands over the given deck without a request, then drains
    // the events so that the first slide is built when the caller asks for slideWidget(). An Env
    // has to exist before this is called.
    DxPresentationScreen::Options options;
    options.deck = "t";
    options.lang = lang;
    options.theme = "dark";
    options.kiosk = kiosk;
    // The deck is captured by value, because the caller's object is often a temporary that is gone
    // once this function returns.
    options.loader = [deck]() -> QCoro::Task<kjson::Object> { co_return deck; };
    auto screen = std::make_unique<DxPresentationScreen>(std::move(options));
    screen->resize(size);
    screen->show();
    kDrainEvents();
    return screen;
}

/// A deck of the given slides (a JSON list's inside) and extra deck fields.
kjson::Object deckOf(const QByteArray &slides, const QByteArray &extra = {})
{
    // `extra` is spliced in directly after the slide list, so it must begin with a comma, as in
    // ",\"contact\":{...}". Two empty slides are written "{},{}".
    return json("{\"schema_version\":2,\"revision\":\"r\",\"slides\":[" + slides + "]" + extra +
                "}");
}

/// The bytes fetched for an address, or the failure's text.
QString fetch(DxPresentationMedia &media, const QString &address)
{
    // Folds success and failure into one string to compare: "44" for 44 bytes received, or the
    // error's message. Other exception types pass through and fail the test.
    try {
        return QString::number(kAwait(media.bytes(address)).size());
    } catch (const DxMediaError &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

// Qt Test runs the private slots as separate cases and pairs dispatch with its _data slot. Cases
// that need services build their own Env as the first local, so it is destroyed after the screens
// and views that use it.
class TestDeckSlides : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void languageTexts()
    {
        const kjson::Object texts = json("{\"jp\":{\"jp\":\"日本\"},\"all\":{\"pt\":\"P\",\"en\":"
                                         "\"E\",\"jp\":\"J\"},\"num\":7,\"pt\":{\"pt\":\"só\"}}");
        // Reads one entry of `texts` as a localized text in the given language.
        const auto text = [&texts](std::string_view key, const QString &lang) {
            return DxLocal::fromJson(kjson::at(texts, key)).in(lang);
        };
        // A text given only in Japanese comes out empty for Portuguese and English readers;
        // Japanese is no fallback for them.
        QCOMPARE(text("jp", "pt"), QString());
        QCOMPARE(text("jp", "en"), QString());
        QCOMPARE(text("jp", "jp"), QString("日本"));
        QCOMPARE(text("all", "jp"), QString("J"));
        // The other way round there is a fallback: a Japanese reader gets the Portuguese text when
        // it is the only one.
        QCOMPARE(text("pt", "jp"), QString("só"));
        // A bare number is accepted as a text and reads the same in any language: 7 becomes "7".
        QCOMPARE(text("num", "en"), QString("7"));
        QCOMPARE(DxLocal::fromJson(nullptr).in("en"), QString());
        // A plain media map stands as it is; a language map gives its entry.
        const DxMedia media =
            DxSlide::fromJson(
                json("{\"media\":{\"image\":{\"pt\":\"/a.png\",\"en\":null},"
                     "\"model\":\"/w.glb\",\"model_native\":\"/n.glb\",\"gif\":null}}"))
                .media("en");
        // The English entry is null, which counts as not given, so the Portuguese picture is used.
        QCOMPARE(media.image, QString("/a.png"));
        // `model_native` wins over `model` when both are given.
        QCOMPARE(media.model, QString("/n.glb"));
        // A key that is present but null does not count as a GIF.
        QVERIFY(!media.hasGif);
        // Turns an index from zero into a number from one with at least two digits: 8 gives "09",
        // and 99 gives "100" uncut.
        QCOMPARE(dxslide::number(0), QString("01"));
        QCOMPARE(dxslide::number(8), QString("09"));
        QCOMPARE(dxslide::number(99), QString("100"));
    }

    void dispatch_data()
    {
        // The expected body travels as an int, which Qt Test can store and print without the enum
        // being registered as a type.
        QTest::addColumn<QByteArray>("slide");
        QTest::addColumn<int>("body");
        using B = dxslide::Body;
        QTest::newRow("no type") << QByteArray("{}") << int(B::Items);
        // A type the rules don't know is drawn like a slide with no type, so a deck with a newer
        // type still shows something.
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"lava\"}") << int(B::Items);
        QTest::newRow("cover") << QByteArray("{\"type\":\"cover\"}") << int(B::Cover);
        // A picture turns a cover into an image slide, while the contact slide below keeps its own
        // layout even with a model.
        QTest::newRow("cover with media")
            << QByteArray("{\"type\":\"cover\",\"media\":{\"image\":\"/a.png\"}}") << int(B::Image);
        QTest::newRow("contact with a model")
            << QByteArray("{\"type\":\"contact\",\"media\":{\"model\":\"/m.glb\"}}")
            << int(B::Contact);
        QTest::newRow("statement") << QByteArray("{\"type\":\"statement\"}") << int(B::Statement);
        QTest::newRow("numbers") << QByteArray("{\"type\":\"numbers\"}") << int(B::Metrics);
        // Video comes before the still picture here, and in the next row the GIF does too.
        QTest::newRow("image and video")
            << QByteArray("{\"media\":{\"image\":\"/a.png\",\"video\":\"/v.mp4\"}}")
            << int(B::Video);
        QTest::newRow("gif and image")
            << QByteArray("{\"media\":{\"image\":\"/a.png\",\"gif\":\"/g.gif\"}}") << int(B::Gif);
        // A video alone does not make a video slide; the row above differs just by its picture.
        // videoSlideTexts therefore gives its slides an image as well.
        QTest::newRow("video without picture")
            << QByteArray("{\"media\":{\"video\":\"/v.mp4\"}}") << int(B::Items);
        QTest::newRow("model") << QByteArray("{\"media\":{\"model_native\":\"/m.glb\"}}")
                               << int(B::Model);
    }
    void dispatch()
    {
        // The names must match the columns added in dispatch_data, as Qt Test looks them up by
        // name.
        QFETCH(QByteArray, slide);
        QFETCH(int, body);
        const DxSlide read = DxSlide::fromJson(json(slide));
        QCOMPARE(int(dxslide::body(read.type, read.media("en"))), body);
    }

    void layoutRules()
    {
        // Wide metrics, numbers and flow slides stack their heading at 420 high or more.
        QVERIFY(!dxslide::split(true, "metrics", 420));
        // One pixel under the limit of 420 the heading goes beside the content again.
        QVERIFY(dxslide::split(true, "metrics", 419));
        // The height limit does not apply to media slides: 900 high is still split. The next line
        // shows that a slide that isn't wide is not split.
        QVERIFY(dxslide::split(true, "media", 900));
        QVERIFY(!dxslide::split(false, "media", 300));
        // Three codes: a row at 1000 wide, a column at 300 wide with a bounded height.
        const dxslide::QrLayout row = dxslide::qrLayout(3, 1000, 500);
        QVERIFY(!row.column);
        // With 500 of height the row gives codes of 240; at 200 high, below, the height is what
        // limits them and they shrink to 136.
        QCOMPARE(row.size, 240.0);
        QCOMPARE(dxslide::qrLayout(3, 1000, 200).size, 136.0);
        const dxslide::QrLayout column = dxslide::qrLayout(3, 300, 900);
        QVERIFY(column.column);
        QCOMPARE(column.size, 216.0);
        // The same narrow width with a third of the height: the codes go down from 216 to 80.
        QCOMPARE(dxslide::qrLayout(3, 300, 300).size, 80.0);
        // Cards follow the text scale within 1 and 2.5.
        QCOMPARE(dxslide::cardHeight(true, 1), 150.0);
        // 0.8 is raised to 1, so small text does not shrink a card: 150 * 1 = 150.
        QCOMPARE(dxslide::cardHeight(true, 0.8), 150.0);
        QCOMPARE(dxslide::cardHeight(true, 2.2), 330.0);
        // 3 is cut to 2.5: 150 * 2.5 = 375, not 450.
        QCOMPARE(dxslide::cardHeight(true, 3), 375.0);
        // Cards of the other kind start from 116 instead of 150: 116 * 2.2 = 255.2, which the
        // widget in cardsFollowWidthAndTextScale shows as 255.
        QCOMPARE(dxslide::cardHeight(false, 2.2), 116 * 2.2);
    }

    void qrAndCouponRules()
    {
        // The coupon has an address and scan texts but an empty code, so the checks below can tell
        // the coupon itself from its address.
        const kjson::Object deckJson = json(
            "{\"contact\":{\"qr_url\":\"https://acme.brisel.test/c\"},\"coupon\":{\"code\":\"\","
            "\"url\":\"https://acme.brisel.test/u\",\"scan\":\"S\",\"scan_all\":\"ALL\"}}");
        const DxDeckPage deck = DxDeckPage::fromDeck(deckJson);
        const auto slide = [](const QByteArray &text) { return DxSlide::fromJson(json(text)); };
        using Q = dxslide::Qr;
        // A slide without codes of its own falls back to the deck's contact address, with the
        // caption passed in.
        QCOMPARE(dxslide::qrList(slide("{}"), deck, "en", "Scan to learn more"),
                 QList<Q>({{"https://acme.brisel.test/c", "Scan to learn more"}}));
        // With neither a slide code nor a contact address the list is empty, and the caption alone
        // produces no entry.
        QCOMPARE(dxslide::qrList(slide("{}"), DxDeckPage::fromDeck(json("{}")), "en", "x"),
                 QList<Q>());
        // A single object is accepted in place of a list, and its label is read in the asked
        // language.
        QCOMPARE(dxslide::qrList(slide("{\"qr\":{\"url\":\"https://a.test/1\",\"label\":{\"en\":"
                                       "\"One\"}}}"),
                                 deck, "en", "x"),
                 QList<Q>({{"https://a.test/1", "One"}}));
        // Of three entries one stays: the http address and the bare number are dropped without
        // failing the rest. An entry without a label gets an empty one, not the caption "x".
        QCOMPARE(dxslide::qrList(slide("{\"qr\":[{\"url\":\"http://a.test/1\"},7,{\"url\":"
                                       "\"https://a.test/2\"}]}"),
                                 deck, "en", "x"),
                 QList<Q>({{"https://a.test/2", ""}}));
        // An empty code is no coupon; an empty slide target stays empty; scan_all wins.
        QVERIFY(!deck.coupon);
        // Empty and null differ: an empty target on the slide means no code at all, while null
        // counts as not given.
        QCOMPARE(dxslide::couponTarget(slide("{\"qr_url\":\"\"}"), deck), QString());
        // Falls through to the deck's coupon address, which is used even though `deck.coupon` is
        // unset for its empty code.
        QCOMPARE(dxslide::couponTarget(slide("{\"qr_url\":null}"), deck),
                 QString("https://acme.brisel.test/u"));
        // Read from the JSON directly, since the deck page holds no coupon here.
        QCOMPARE(DxCoupon::fromJson(kjson::object(kjson::at(deckJson, "coupon"))).scanText("en"),
                 QString("ALL"));
        QCOMPARE(DxCoupon::fromJson(json("{\"scan\":\"S\"}")).scanText("en"), QString("S"));
    }

    void headingAndTextSlides()
    {
        Env env;
        // Five slides, visited by index below: 0 plain with a kicker, 1 statement, 2 cover, 3
        // metrics without numbers of its own, 4 contact with a model. The deck's metrics are there
        // for slide 3.
        auto screen = player(deckOf(
            "{\"title\":\"T\",\"kicker\":\"k\"},{\"type\":\"statement\",\"title\":\"S\","
            "\"subtitle\":\"Sub\"},{\"type\":\"cover\"},{\"type\":\"metrics\",\"title\":\"M\"},"
            "{\"type\":\"contact\",\"media\":{\"model\":\"/assets/m.glb\"}}",
            ",\"metrics\":[{\"value\":\"1\"},{\"value\":\"2\"},{\"value\":\"3\"}]"));
        QWidget *slide = screen->slideWidget();
        QCOMPARE(slide->findChild<DxText *>("dx-number")->text(), QString("01"));
        // The kicker "k" is shown in capitals.
        QCOMPARE(slide->findChild<DxText *>("dx-eyebrow")->text(), QString("K"));
        // The last two parts of the name are the slide's index and the language: slide 0 in
        // English here, slide 4 in Japanese at the end.
        QVERIFY(slide->findChild<QWidget *>("dx-rise-1-0-en"));
        QVERIFY(slide->findChild<QWidget *>("dx-hub")); // no items: the hub icon
        screen->go(1);
        kDrainEvents();
        // Looked up again after moving, because a pointer to the earlier slide's widget must not
        // be relied on once another slide is shown.
        slide = screen->slideWidget();
        // A statement slide carries its title without the number and without the line above it.
        QVERIFY(!slide->findChild<DxText *>("dx-number"));
        QVERIFY(!slide->findChild<DxText *>("dx-eyebrow"));
        QCOMPARE(slide->findChild<DxText *>("dx-title")->text(), QString("S"));
        screen->go(2);
        kDrainEvents();
        // Searched inside the cover widget, so a hub icon elsewhere on the slide would not satisfy
        // the check.
        QVERIFY(screen->slideWidget()
                    ->findChild<QWidget *>("dx-cover")
                    ->findChild<QWidget *>("dx-hub"));
        // This cover has no kicker, so a built-in line takes its place.
        QCOMPARE(screen->slideWidget()->findChild<DxText *>("dx-eyebrow")->text(),
                 QString("VELMAR  /  DIGITAL TRANSFORMATION"));
        screen->go(3);
        kDrainEvents();
        const QList<QWidget *> cards = screen->slideWidget()->findChildren<QWidget *>("dx-card");
        QCOMPARE(cards.size(), 3); // the deck's metrics
        QCOMPARE(cards[0]->height(), 150);
        screen->go(4);
        kDrainEvents();
        QVERIFY(screen->slideWidget()->findChild<QWidget *>("dx-contact"));
        // The widgets follow the rule from dispatch: contact keeps its layout and no model view is
        // built, although the slide names a model.
        QVERIFY(!screen->slideWidget()->findChild<QWidget *>("dx-model"));
        // Japanese: the rise keys follow the language.
        screen->setLanguage("jp");
        // Checked without draining events: the slide must already be rebuilt when setLanguage
        // returns.
        QVERIFY(screen->slideWidget()->findChild<QWidget *>("dx-rise-0-4-jp"));
    }

    void cardsFollowWidthAndTextScale()
    {
        Env env;
        // 1300 wide leaves room for two columns of item cards; the second slide brings a metric of
        // its own for the text scale checks.
        auto screen = player(deckOf("{\"items\":[{\"title\":\"A\"},{\"title\":\"B\"},"
                                    "{\"title\":\"C\"}]},{\"type\":\"numbers\",\"metrics\":["
                                    "{\"value\":\"9\"}]}"),
                             {1300, 760});
        QList<QWidget *> cards = screen->slideWidget()->findChildren<QWidget *>("dx-card");
        QCOMPARE(cards.size(), 3);
        // An item card starts from 116, a metric card from 150.
        QCOMPARE(cards[0]->height(), 116);
        QCOMPARE(cards[1]->y(), cards[0]->y()); // two columns
        QVERIFY(cards[1]->x() > cards[0]->x());
        // Narrow: one column.
        screen->resize(600, 800);
        kDrainEvents();
        // Fetched again, as a resize may build new cards and leave the old pointers dangling.
        cards = screen->slideWidget()->findChildren<QWidget *>("dx-card");
        QCOMPARE(cards[1]->x(), cards[0]->x());
        QVERIFY(cards[1]->y() > cards[0]->y());
        // Set directly on the host; the checks move to another slide first, so that the cards are
        // built with the new factor. There 150 * 2.2 = 330.
        screen->slideHost().textFactor = 2.2;
        screen->go(1);
        kDrainEvents();
        QCOMPARE(screen->slideWidget()->findChild<QWidget *>("dx-card")->height(), 330);
        screen->go(0);
        kDrainEvents();
        // 116 * 2.2 = 255.2, cut to 255 since widget heights are whole pixels.
        QCOMPARE(screen->slideWidget()->findChild<QWidget *>("dx-card")->height(), 255);
    }

    void qrSlides()
    {
        Env env;
        // The first slide has no code of its own, so its address has to come from here.
        const QByteArray contact = ",\"contact\":{\"qr_url\":\"https://acme.brisel.test/c\"}";
        auto screen = player(
            deckOf("{\"type\":\"qr\"},{\"type\":\"qr\",\"qr\":[{\"url\":\"https://acme.brisel.test/"
                   "a\"},{\"url\":\"http://acme.brisel.test/b\"},{\"url\":\"https://acme.brisel."
                   "test/c?x=1\"},{\"url\":\"https://acme.brisel.test/d\"}]}",
                   contact),
            {1000, 760});
        // The object name contains the address, so finding the widget already shows which address
        // was chosen; reading the painted code then shows that the picture matches.
        auto *code =
            screen->slideWidget()->findChild<DxQrCode *>("dx-qr-https://acme.brisel.test/c");
        QVERIFY(code);
        QCOMPARE(code->accessibleName(), QString("qr code"));
        QCOMPARE(decoded(code), QString("https://acme.brisel.test/c"));
        QVERIFY(screen->slideWidget()->findChildren<DxText *>().size() > 0);
        // Captions have no object name of their own to look for, so all texts of the slide are
        // searched.
        bool captioned = false;
        for (DxText *text : screen->slideWidget()->findChildren<DxText *>())
            captioned |= text->text() == u"Scan to learn more";
        QVERIFY(captioned);
        screen->go(1);
        kDrainEvents();
        const QList<DxQrCode *> codes = screen->slideWidget()->findChildren<DxQrCode *>();
        QCOMPARE(codes.size(), 3); // the http entry dropped
        // Includes the address with a query, "?x=1", which has to survive the painting unchanged.
        for (DxQrCode *each : codes)
            QCOMPARE(decoded(each), each->text());
    }

    void couponAndContact()
    {
        Env env;
        // Stands in for the system's handling of https and tel links, so clicks end up in
        // `links.urls`. It must exist before the first click.
        KUrlRecorder links({"https", "tel"});
        auto screen =
            player(deckOf("{\"type\":\"coupon\",\"qr_url\":\"\",\"products\":[{\"name\":\"P\"}]},"
                          "{\"type\":\"coupon\"},{\"type\":\"contact\"}",
                          ",\"coupon\":{\"code\":\"C1\",\"url\":\"https://acme.brisel.test/u\","
                          "\"scan\":\"scan\",\"scan_all\":\"scan all\",\"terms\":\"T\"},"
                          "\"contact\":{\"website\":\"https://acme.brisel.test/site\","
                          "\"display\":\"acme site\",\"phone\":\"+81 (3) 1234\"}"));
        QWidget *slide = screen->slideWidget();
        // The slide's empty qr_url switches the code off although the deck has an address; the
        // band with the coupon still shows.
        QVERIFY(!slide->findChild<DxQrCode *>("dx-coupon-qr"));
        QVERIFY(slide->findChild<QWidget *>("dx-coupon-band"));
        QCOMPARE(slide->findChild<DxText *>("dx-coupon-scan")->text(), QString("scan all"));
        QCOMPARE(slide->findChildren<QWidget *>("dx-coupon-product").size(), 1);
        screen->go(1);
        kDrainEvents();
        // The second slide does not mention qr_url, so the deck's coupon address is painted.
        auto *code = screen->slideWidget()->findChild<DxQrCode *>("dx-coupon-qr");
        QVERIFY(code);
        QCOMPARE(decoded(code), QString("https://acme.brisel.test/u"));
        screen->go(2);
        kDrainEvents();
        auto *site = screen->slideWidget()->findChild<QToolButton *>("dx-contact-site");
        // `display` is what the reader sees; the click below opens `website`.
        QCOMPARE(site->text(), QString("acme site"));
        QTest::mouseClick(site, Qt::LeftButton);
        QTest::mouseClick(screen->slideWidget()->findChild<QToolButton *>("dx-contact-phone"),
                          Qt::LeftButton);
        kDrainEvents();
        // Spaces and brackets are taken out of the phone number and the leading plus stays: "+81
        // (3) 1234" dials "tel:+8131234".
        QCOMPARE(links.urls,
                 QList<QUrl>({QUrl("https://acme.brisel.test/site"), QUrl("tel:+8131234")}));

        // Without a code, no band.
        auto plain =
            player(deckOf("{\"type\":\"coupon\",\"qr_url\":\"https://acme.brisel.test/q\"}",
                          ",\"coupon\":{\"code\":\"\"}"));
        QVERIFY(!plain->slideWidget()->findChild<QWidget *>("dx-coupon-band"));
        // The slide's own address is painted even when the deck has no coupon code.
        QVERIFY(plain->slideWidget()->findChild<DxQrCode *>("dx-coupon-qr"));
    }

    void fetcher()
    {
        Env env;
        // Starts with the right four letters but is 11 bytes long, one short of the 12 byte header
        // of a GLB file.
        env.server.on("GET", "/assets/short.glb",
                      KScript{200, {{"Content-Type", "application/octet-stream"}}, "glTF1234567"});
        // 4 + 40 = 44 bytes, the size expected from the successful fetch further down.
        env.server.on("GET", "/assets/m.glb",
                      KScript{200,
                              {{"Content-Type", "application/octet-stream"}},
                              "glTF" + QByteArray(40, 'x')});
        // The body would pass as an SVG, so the failure has to come from the status.
        env.server.on("GET", "/assets/broken.svg",
                      KScript{500, {{"Content-Type", "application/octet-stream"}}, "<svg></svg>"});
        // Sent with the same content type as the accepted model; it is the body that gives it
        // away.
        env.server.on(
            "GET", "/assets/page.svg",
            KScript{200, {{"Content-Type", "application/octet-stream"}}, "<html>no</html>"});
        // Announces 2000000 bytes, sends five and leaves the answer open. The refusal therefore
        // has to come from the announced length, not from a body that has fully arrived.
        env.server.onRaw("GET", "/assets/huge.svg",
                         [](std::shared_ptr<KLocalHttpExchange> exchange) {
                             exchange->startStream(200, {{"Content-Length", "2000000"}});
                             exchange->write("<svg ");
                         });
        DxPresentationMedia media;
        QCOMPARE(fetch(media, "https://acme.brisel.test/assets/short.glb"), QString("Invalid GLB"));
        // Refused by its kind: PNG pictures are not this fetcher's business, so no route is set up
        // for it.
        QCOMPARE(fetch(media, "https://acme.brisel.test/assets/a.png"),
                 QString("Unsupported presentation asset"));
        QCOMPARE(fetch(media, "https://other.test/assets/m.glb"),
                 QString("Only local presentation assets are allowed"));
        // The right host over plain http is refused with the same words as a foreign host.
        QCOMPARE(fetch(media, "http://acme.brisel.test/assets/m.glb"),
                 QString("Only local presentation assets are allowed"));
        QCOMPARE(fetch(media, "https://acme.brisel.test/assets/broken.svg"),
                 QString("Presentation asset HTTP 500"));
        QCOMPARE(fetch(media, "https://acme.brisel.test/assets/page.svg"), QString("Invalid SVG"));
        QCOMPARE(fetch(media, "https://acme.brisel.test/assets/huge.svg"),
                 QString("presentation_asset_too_large"));
        // An address without a host is taken on the workspace's host, and "/system/assets/"
        // becomes "/assets/", so this reaches the route for m.glb.
        QCOMPARE(fetch(media, "/system/assets/m.glb"), QString("44"));
        // value(0) gives an empty request if none arrived, so the Accept check fails cleanly
        // instead of reading past the list. The Authorization check means something only after it.
        const KLocalHttpRequest model = env.server.requestsTo("/assets/m.glb").value(0);
        QCOMPARE(model.header("accept"), QByteArray("model/gltf-binary"));
        QVERIFY(model.header("authorization").isEmpty());
        // Local copies are read as they are; an empty one fails.
        QFile empty(env.dir() + "/empty.svg");
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // A file address is not held to the workspace's origin, but its content is still checked.
        QCOMPARE(fetch(media, QUrl::fromLocalFile(empty.fileName()).toString()),
                 QString("Empty cached asset"));
        // Asset addresses: the local copy first, else only the workspace's https origin.
        const DxResolver none = [](const QString &) { return std::optional<QString>(); };
        QCOMPARE(dxmedia::asset("/system/assets/x.png", none), kHost + "/assets/x.png");
        QVERIFY_THROWS_EXCEPTION(DxMediaError,
                                 (void)dxmedia::asset("https://evil.test/x.png", none));
        // The same host on another port is another origin and is refused.
        QVERIFY_THROWS_EXCEPTION(DxMediaError, (void)dxmedia::asset(kHost + ":8443/x.png", none));
        // The resolver returns a bare path, which comes back as a file address.
        QCOMPARE(dxmedia::asset("/assets/x.png",
                                [](const QString &) { return std::optional<QString>("/tmp/x"); }),
                 QString("file:///tmp/x"));
    }

    void pictures()
    {
        Env env;
        // The ending is in capitals on purpose: it must be recognised as SVG, and the request must
        // keep the spelling.
        env.server.on("GET", "/assets/d.SVG",
                      KScript{200,
                              {{"Content-Type", "application/octet-stream"}},
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                              "height=\"10\"><rect width=\"10\" height=\"10\"/></svg>"});
        // Declared before the views so that it outlives them; they hold a pointer to it.
        DxSlideHost host;
        host.resolver = [](const QString &) { return std::optional<QString>(); };
        std::vector<std::unique_ptr<DxImageView>> views;
        // All three are shown before the event loop runs, so they ask while no answer can have
        // arrived yet.
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_unique<DxImageView>(&host, "/assets/d.SVG"));
            views.back()->resize(100, 100);
            views.back()->show();
        }
        QVERIFY(kWaitFor([&] {
            return std::all_of(views.begin(), views.end(), [](const auto &view) {
                return view->state() == DxImageView::State::Ready;
            });
        }));
        // Three views, one request: views of the same address on one host share the fetch.
        QCOMPARE(env.server.requestsTo("/assets/d.SVG").size(), 1);
        // A local copy is read from its file.
        QTemporaryDir dir;
        QFile copy(dir.path() + "/d.svg");
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>");
        copy.close();
        // Answers any address with this file. It refers to `copy`, which goes before the host
        // does, and is cleared further down.
        host.resolver = [&](const QString &) { return std::optional<QString>(copy.fileName()); };
        DxImageView local(&host, "/assets/other.SVG");
        local.resize(50, 50);
        local.show();
        // Waits for the end of loading, not for success, so a failure shows up at once in the
        // comparison below.
        QVERIFY(kWaitFor([&] { return local.state() != DxImageView::State::Loading; }));
        QCOMPARE(local.state(), DxImageView::State::Ready);
        QVERIFY(env.server.requestsTo("/assets/other.SVG").isEmpty());
        // Another host: the placeholder (nothing for cover fit) and no request.
        host.resolver = nullptr;
        // Forgets the earlier requests, so the empty list at the end speaks for the two foreign
        // addresses alone.
        env.server.clearRequests();
        DxImageView away(&host, "https://elsewhere.brisel.test/a.png");
        // Already failed when the constructor returns; no event has run since.
        QCOMPARE(away.state(), DxImageView::State::Failed);
        QVERIFY(away.findChild<QWidget *>("dx-image-placeholder"));
        DxImageView cover(&host, "https://elsewhere.brisel.test/a.png", DxImageView::Fit::Cover);
        QCOMPARE(cover.state(), DxImageView::State::Failed);
        QVERIFY(!cover.findChild<QWidget *>("dx-image-placeholder"));
        // Gives a wrongly queued request the chance to go out before the list is checked.
        kDrainEvents();
        QVERIFY(env.server.requests().isEmpty());
    }

    void animatedPicturesFollowTheDeck()
    {
        Env env;
        QFile gif(kSampleDataDir() + "/assets/presentations/dx/pulse.gif");
        QVERIFY(gif.open(QIODevice::ReadOnly));
        env.server.on("GET", "/assets/p.gif",
                      KScript{200, {{"Content-Type", "application/octet-stream"}}, gif.readAll()});
        DxSlideHost host;
        DxImageView view(&host, "/assets/p.gif");
        view.resize(80, 80);
        view.show();
        QVERIFY(kWaitFor([&] { return view.state() == DxImageView::State::Ready; }));
        QVERIFY(view.animated());
        // Runs as soon as it is ready; nothing here has told the host to play.
        QVERIFY(view.running());
        host.setPlaying(false);
        QVERIFY(!view.running());
        // Taken after the stop, so the picture must stay on exactly this frame while events run.
        const int frame = view.frameNumber();
        kDrainEvents();
        QCOMPARE(view.frameNumber(), frame);
        host.setPlaying(true);
        QVERIFY(view.running());
    }

    void videos()
    {
        Env env;
        // Answers held: both players stay initialising.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Keeping the exchange in `held` keeps the request open without an answer.
        env.server.onRaw("GET", "/assets/v.mp4", [&](auto exchange) { held.append(exchange); });
        DxSlideHost host;
        const auto make = [&](const QString &fallback) {
            auto view = std::make_unique<DxVideoView>(&host, kHost + "/assets/v.mp4", new QWidget,
                                                      fallback, "Open video", [] {});
            view->resize(160, 90);
            view->show();
            kDrainEvents();
            return view;
        };
        auto first = make("fallback");
        QVERIFY(first->hasPlayer());
        // Mute means no audio output is attached at all, not a volume of zero.
        QVERIFY(qtPlayer(first->player())->audioOutput() == nullptr); // mute
        QCOMPARE(qtPlayer(first->player())->loops(), int(QMediaPlayer::Infinite));
        auto second = make("fallback");
        QVERIFY(second->hasPlayer());
        // Starting the second view takes the decoder from the first at once, even though the first
        // has not shown a frame.
        QVERIFY(!first->hasPlayer()); // evicted while initialising
        QCOMPARE(host.slot().owner(), second.get());
        second.reset();
        // The slot is freed with its owner and stays empty: the first view is still there but does
        // not take the decoder back by itself.
        QCOMPARE(host.slot().owner(), nullptr);

        // A refused address: no player; the poster and, outside kiosk mode, the bar.
        DxVideoView refused(&host, QString(), new QWidget, "Video unavailable", "Open video",
                            [] {});
        refused.resize(200, 100);
        refused.show();
        kDrainEvents();
        QVERIFY(!refused.hasPlayer());
        QVERIFY(refused.bar());
        QCOMPARE(refused.bar()->findChild<QToolButton *>("dx-video-open")->text(),
                 QString("Open video"));
        // What differs from the view above is the empty fallback text, and that is what leaves out
        // the bar.
        DxVideoView kiosk(&host, QString(), new QWidget, QString(), "Open video", [] {});
        kiosk.resize(200, 100);
        kiosk.show();
        kDrainEvents();
        QVERIFY(!kiosk.bar());
    }

    void videosComeThroughTheDecksFetcher()
    {
        Env env;
        QFile file(kSampleDataDir() + "/assets/presentations/dx/shift.avi");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray clip = file.readAll();
        env.server.on("GET", "/assets/v.avi", KScript::raw(200, "video/x-msvideo", clip));
        env.server.on("GET", "/assets/gone.avi", KScript::raw(404, "text/plain", "gone"));
        DxSlideHost host;
        host.setPlaying(true);
        const auto make = [&](const QString &address) {
            auto view = std::make_unique<DxVideoView>(&host, kHost + address, new QWidget,
                                                      "fallback", "Open video", [] {});
            view->resize(160, 90);
            view->show();
            kDrainEvents();
            return view;
        };
        auto first = make("/assets/v.avi");
        QVERIFY(first->hasPlayer());
        // The player reads a local copy of what the workspace's server sent, fetched by the
        // transport under the workspace's own name and without the session's credentials.
        QVERIFY(kWaitFor([&] { return qtPlayer(first->player())->source().isLocalFile(); }));
        // Opened as a file and compared byte by byte with the clip, so a shortened or altered copy
        // would be noticed.
        QFile copy(qtPlayer(first->player())->source().toLocalFile());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), clip);
        QList<KLocalHttpRequest> asked = env.server.requestsTo("/assets/v.avi");
        // A single request also shows that the player did not fetch the address a second time on
        // its own.
        QCOMPARE(asked.size(), 1);
        // The connection goes to the loopback server, yet the request still carries the
        // workspace's name.
        QCOMPARE(asked.first().header("Host"), QByteArray("acme.brisel.test"));
        QCOMPARE(asked.first().header("Authorization"), QByteArray());
        QCOMPARE(asked.first().header("Cookie"), QByteArray());
        QCOMPARE(asked.first().header("Accept"), QByteArray("video/*"));
        // Its frames replace the poster.
        QVERIFY(kWaitFor([&] { return !first->showsPoster(); }, 10000));
        QVERIFY(!first->failed());

        // Another view of the same address takes the decoder and the same copy: no second fetch.
        const QString path = qtPlayer(first->player())->source().toLocalFile();
        auto second = make("/assets/v.avi");
        QVERIFY(!first->hasPlayer());
        QCOMPARE(qtPlayer(second->player())->source().toLocalFile(), path);
        // Lets a late second request arrive before the requests are counted.
        kSettle();
        QCOMPARE(env.server.requestsTo("/assets/v.avi").size(), 1);
        second.reset();
        first.reset();

        // A view hidden before its start starts when it shows again.
        auto late = std::make_unique<DxVideoView>(&host, kHost + "/assets/v.avi", new QWidget,
                                                  "fallback", "Open video", [] {});
        late->resize(160, 90);
        late->show();
        // Hidden before any event has run, so the queued start finds the view out of sight and
        // leaves the decoder alone.
        late->hide();
        kDrainEvents();
        QVERIFY(!late->hasPlayer());
        late->show();
        kDrainEvents();
        QVERIFY(late->hasPlayer());
        late.reset();

        // An answer that is no video: the poster and the fallback bar, the decoder free.
        auto gone = make("/assets/gone.avi");
        // The player exists when the view is made and the 404 arrives later, so the failure has to
        // be waited for.
        QVERIFY(kWaitFor([&] { return gone->failed(); }));
        QVERIFY(!gone->hasPlayer());
        QVERIFY(gone->bar() && gone->showsPoster());
        // A failed view must not hold the slot, or it would keep the decoder from views that can
        // play.
        QCOMPARE(host.slot().owner(), nullptr);
        // The copies go with the host.
    }

    void previews()
    {
        Env env;
        // Answers held: the players stay initialising.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        env.server.onRaw("GET", "/assets/p.mp4", [&](auto exchange) { held.append(exchange); });
        DxSlideHost host;
        auto *poster = new QWidget;
        DxPreviewVideo preview(&host, kHost + "/assets/p.mp4", poster);
        preview.resize(160, 100);
        preview.show();
        kDrainEvents();
        QVERIFY(preview.hasPlayer());
        QVERIFY(qtPlayer(preview.player())->audioOutput() == nullptr); // mute
        // Previews compete for the same slot as the full video views.
        QCOMPARE(host.slot().owner(), &preview);
        QVERIFY(preview.showsPoster() && poster->isVisible()); // until a frame comes
        // In the background the decoder goes; back in front the preview starts again.
        host.setForeground(false);
        // Checked before any event runs: the decoder is given up inside setForeground itself.
        QVERIFY(!preview.hasPlayer());
        QCOMPARE(host.slot().owner(), nullptr);
        // Nothing queued may bring the player back while the program is in the background.
        kDrainEvents();
        QVERIFY(!preview.hasPlayer());
        host.setForeground(true);
        kDrainEvents();
        QVERIFY(preview.hasPlayer());
        // Another video takes the decoder: the poster, until the program is in front again.
        auto other = std::make_unique<DxVideoView>(&host, kHost + "/assets/p.mp4", new QWidget,
                                                   QString(), "Open video", [] {});
        other->resize(160, 90);
        other->show();
        kDrainEvents();
        QVERIFY(!preview.hasPlayer());
        QVERIFY(poster->isVisible());
        other.reset();
        kDrainEvents();
        // The decoder is free again, but that alone does not restart the preview; it takes a
        // return to the front, as the next lines show.
        QVERIFY(!preview.hasPlayer());
        host.setForeground(false);
        host.setForeground(true);
        kDrainEvents();
        QVERIFY(preview.hasPlayer());
        // A preview that fails keeps its poster, whatever comes after.
        Q_EMIT qtPlayer(preview.player())->errorOccurred(QMediaPlayer::ResourceError, "broken");
        // The error is emitted by hand, as an unanswered request would not produce one. From here
        // on the failure is final for this preview.
        QVERIFY(preview.failed());
        QVERIFY(!preview.hasPlayer());
        QCOMPARE(host.slot().owner(), nullptr);
        QVERIFY(preview.showsPoster() && poster->isVisible());
        // Tries both ways that could start a preview again, coming to the front and being shown;
        // the failed one must ignore them.
        host.setForeground(false);
        host.setForeground(true);
        preview.hide();
        preview.show();
        kDrainEvents();
        QVERIFY(!preview.hasPlayer());
        QVERIFY(poster->isVisible());
        QCOMPARE(host.slot().owner(), nullptr);
        // No preview at all (none, or refused): the poster, no player, no failure.
        DxPreviewVideo none(&host, QString(), new QWidget);
        none.resize(160, 100);
        none.show();
        kDrainEvents();
        // An empty address is not a failure: failed() stays false, unlike after the error above.
        QVERIFY(!none.hasPlayer() && !none.failed() && none.showsPoster());
        // The background before the first show: nothing starts until it is in front.
        host.setForeground(false);
        DxPreviewVideo late(&host, kHost + "/assets/p.mp4", new QWidget);
        late.resize(160, 100);
        late.show();
        kDrainEvents();
        // Shown but in the background, so the start is put off, not dropped: the next change to
        // the front brings the player.
        QVERIFY(!late.hasPlayer());
        host.setForeground(true);
        kDrainEvents();
        QVERIFY(late.hasPlayer());
    }

    void videoSlideTexts()
    {
        Env env;
        // The picture makes this a video slide; the video's foreign host is refused, so the view
        // exists without a player.
        auto screen = player(deckOf("{\"media\":{\"image\":\"/assets/p.png\",\"video\":"
                                    "\"https://evil.test/v.mp4\"}}"));
        auto *video = screen->slideWidget()->findChild<DxVideoView *>();
        QVERIFY(video);
        QVERIFY(!video->hasPlayer());
        // The text has no object name here, so it is looked for among all texts inside the video
        // view.
        bool said = false;
        for (DxText *text : video->findChildren<DxText *>())
            said |= text->text() == u"Video unavailable on this device · alternative animation";
        QVERIFY(said);
        // The same deck in kiosk mode, where the refused video leaves no bar with a message or a
        // link.
        auto kiosk = player(deckOf("{\"media\":{\"image\":\"/assets/p.png\",\"video\":"
                                   "\"https://evil.test/v.mp4\"}}"),
                            {1100, 700}, true);
        QVERIFY(!kiosk->slideWidget()->findChild<DxVideoView *>()->bar());
    }

    void modelSlide()
    {
        Env env;
        QFile flange(kSampleDataDir() + "/assets/presentations/dx/flange.glb");
        QVERIFY(flange.open(QIODevice::ReadOnly));
        env.server.on(
            "GET", "/assets/f.glb",
            KScript{200, {{"Content-Type", "application/octet-stream"}}, flange.readAll()});
        // The model is drawn first even though a video and a picture are given; the video is then
        // offered through the button. The empty second slide is there to move to at the end.
        auto screen = player(deckOf("{\"media\":{\"model\":\"/assets/f.glb\",\"video\":"
                                    "\"/assets/v.mp4\",\"image\":\"/assets/p.png\"}},{}"));
        auto *body = screen->slideWidget()->findChild<DxModelBody *>();
        QVERIFY(body);
        QVERIFY(kWaitFor([&] { return body->model()->state() != Vadu3dView::State::Loading; }));
        // Compared before the state, so that a model that fails to load prints its reason.
        QCOMPARE(body->model()->error(), QString());
        QCOMPARE(body->model()->state(), Vadu3dView::State::Ready);
        const KLocalHttpRequest request = env.server.requestsTo("/assets/f.glb").value(0);
        QCOMPARE(request.header("accept"), QByteArray("model/gltf-binary"));
        QVERIFY(request.header("authorization").isEmpty());
        // A hand on the model pauses the deck; the camera stays across the rebuild.
        QVERIFY(screen->isPlaying());
        body->model()->dragStep(QPointF(30, 0));
        QVERIFY(!screen->isPlaying());
        // Pausing must keep the same body widget, as a new one would lose the turned camera.
        QCOMPARE(screen->slideWidget()->findChild<DxModelBody *>(), body);
        const Vadu3dCamera turned = body->model()->camera();
        screen->togglePlay();
        // The angle reached by the drag is still there after the deck goes on playing.
        QCOMPARE(body->model()->camera().theta, turned.theta);
        // Although there is a second slide, a swipe on a model slide does not turn the page,
        // because dragging belongs to the model.
        screen->swipe(-900);
        QCOMPARE(screen->index(), 0);
        // Watch video, then back to 3D; the same model view throughout.
        QCOMPARE(body->button()->text(), QString("Watch video"));
        QTest::mouseClick(body->button(), Qt::LeftButton);
        kDrainEvents();
        QVERIFY(screen->showsVideo());
        // Looked up again after the switch, in case the video came with a new body.
        body = screen->slideWidget()->findChild<DxModelBody *>();
        QVERIFY(body->video());
        QVERIFY(!body->modelView()->isVisible());
        QCOMPARE(body->button()->text(), QString("3D"));
        QTest::mouseClick(body->button(), Qt::LeftButton);
        kDrainEvents();
        QVERIFY(!screen->showsVideo());
        QVERIFY(body->modelView()->isVisible());
        // Goes to the video once more, so that leaving the slide is tested with the video showing:
        // the choice must not carry over to the next slide.
        QTest::mouseClick(body->button(), Qt::LeftButton);
        kDrainEvents();
        QVERIFY(screen->showsVideo());
        screen->go(1);
        kDrainEvents();
        QVERIFY(!screen->showsVideo());
    }
};

// Creates the application object that widgets need before running the cases. The moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDeckSlides)
#include "tst_deck_slides.moc"
