/*
 * Tests widgets that several screens share: the back-to-top button, the QR scan button, record
 * images, the translation row and rich replies. init() sets up a loopback server for the core and
 * app hosts and a root navigator with one page in it. Static hooks replace the scanner, the
 * launcher and the screens, so a test drives a widget and then looks at the recorded addresses,
 * the server's requests or the navigator's depth. The hooks outlive a test and have to be unset,
 * some in cleanup() and the scanner's in cleanupTestCase().
 */
#include "loopback_server.h"
#include "multipart.h"
#include "test_support.h"
#include "url_recorder.h"

#include "core/http_transport.h"
#include "core/reader_text.h"
#include "core/session.h"
#include "kits/qr_scanner/qr_scanner.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/attendance/qr_scan_button.h"
#include "screens/common/record_image.h"
#include "screens/common/record_image_page.h"
#include "shell/services.h"
#include "ui/image/image.h"
#include "ui/image/safe_svg.h"
#include "ui/image/svg_picture.h"
#include "ui/image/zoom_image_view.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"
#include "ui/views/back_to_top.h"
#include "ui/views/reader_translation_row.h"
#include "ui/views/reader_translation_toggle.h"
#include "ui/views/rich_reply.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Block = KRichReply::Block;
using Run = KRichReply::Run;

const QString kHex40 = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

QByteArray svg(const QByteArray &inner = {})
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" fill=\"blue\"/>" +
           inner + "</svg>";
}

} // namespace

// QTest columns need a type the meta-object system knows, here for the list of blocks in
// replyBlocks_data(). The macro must stand outside a namespace, so it follows the unnamed one.
Q_DECLARE_METATYPE(Block)

class TestSharedViews : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so the pointer is valid only between init() and the reset in
    // cleanup().
    KNavigator *m_navigator = nullptr;
    std::unique_ptr<KUrlRecorder> m_recorder;

    // Replaces the scanner with a coroutine that answers at once. With scanned set, the first rule
    // that returns an action wins and action is only the fallback; with scanned empty the rules
    // are skipped. The body never suspends, so it ends before the lambda whose captures it reads
    // can go away.
    void useScanResult(std::optional<VelmarQrAction> action, QString scanned = {})
    {
        VelmarQrScanner::setOpener(
            [action, scanned](QWidget *, QString, QList<VelmarQrScanner::Recognizer> rules)
                -> QCoro::Task<std::optional<VelmarQrAction>> {
                // A scanned text goes through the caller's rules first, as the router does.
                if (!scanned.isEmpty()) {
                    for (const auto &rule : rules) {
                        if (std::optional<VelmarQrAction> mine = rule(scanned, std::nullopt))
                            co_return mine;
                    }
                }
                co_return action;
            });
    }
    QString snack() const
    {
        KSnackBar *bar = KSnackBar::current(m_window.get());
        return bar ? bar->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        KMotion::setFactor(0);
        m_recorder = std::make_unique<KUrlRecorder>();
    }
    void cleanupTestCase()
    {
        m_recorder.reset();
        // The tests leave their opener in place, so a test that scans has to set its own first; it
        // is cleared only here, after the last one.
        VelmarQrScanner::setOpener({});
        KQrScanButton::setLauncher({});
    }

    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        KHttpTransport::instance().setDevHosts({});
        kjson::Object user;
        user["id"] = 7;
        kAwait(KSession::instance().signIn("T", user));
        kAwait(KSession::instance().setLang("en"));
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({QStringLiteral("core.brisel.test"), QStringLiteral("app.brisel.test")});
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 800);
        m_navigator = new KNavigator(m_window.get());
        m_navigator->resize(420, 800);
        // This first page makes the depth 1, the base for the depths 2 and 3 checked in
        // tapOpensTheFullView().
        m_navigator->push(new QWidget);
        KNav::instance().setRootNavigator(m_navigator);
        KScreenRegistry::setRecorder([](const QString &className, const kjson::Object &values,
                                        const KScreenActions &actions) {
            return new KPlaceholderPage(className, values, actions);
        });
        m_window->show();
        // The recorder lives for the whole run, so addresses from an earlier test would spoil the
        // count in this one.
        m_recorder->urls.clear();
    }

    void cleanup()
    {
        KScreenRegistry::setRecorder({});
        // KNav was given a pointer to a child of the window, so it is cleared before the window is
        // deleted.
        KNav::instance().setRootNavigator(nullptr);
        m_window.reset();
        m_server.reset();
        m_root.reset();
        KQrScanButton::setLauncher({});
    }

    // ---- back to top

    void backToTopFollowsTheOffset()
    {
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        content->setFixedHeight(4000);
        area->setWidget(content);
        auto *view = new BackToTop(area, "Top", area, 64);
        m_navigator->push(view);
        // The offsets below are fractions of the viewport height, so the layout has to settle
        // first. The 4000 pixel content leaves room for the largest one, two screens down.
        QVERIFY(kWaitFor([area] { return area->viewport()->height() > 100; }));
        const int screen = area->viewport()->height();
        QScrollBar *bar = area->verticalScrollBar();
        // Showing and hiding use different thresholds: hidden at 0.9 of a screen, shown at 1.2,
        // still shown at 0.6 on the way back, hidden at 0.4. The gap keeps the button from
        // flickering around one offset.
        bar->setValue(int(screen * 0.9));
        QVERIFY(!view->buttonVisible());
        bar->setValue(int(screen * 1.2));
        QVERIFY(view->buttonVisible());
        QVERIFY(view->button()->isVisible());
        QCOMPARE(view->button()->objectName(), "back-to-top");
        QCOMPARE(view->button()->accessibleName(), "Top");
        bar->setValue(int(screen * 0.6));
        QVERIFY(view->buttonVisible());
        bar->setValue(int(screen * 0.4));
        QVERIFY(!view->buttonVisible());
        QVERIFY(view->button()->isHidden());
        bar->setValue(int(screen * 2));
        view->button()->click();
        QCOMPARE(bar->value(), 0);
    }

    // ---- QR scan button

    void recognizer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ours");
        // An empty link stands for a scan without a URL. Codes of 40 lower-case and 32 upper-case
        // hex digits pass and 39 digits do not; the link on the core host passes, the one on
        // example.org does not.
        QTest::newRow("40 lower hex") << kHex40 << "" << true;
        QTest::newRow("39 hex") << kHex40.left(39) << "" << false;
        QTest::newRow("32 upper hex") << kHex40.left(32).toUpper() << "" << true;
        QTest::newRow("printed link") << "https://core.brisel.test/sub_factory.php"
                                      << "https://core.brisel.test/sub_factory.php" << true;
        QTest::newRow("plain web link") << "https://example.org/"
                                        << "https://example.org/" << false;
    }
    void recognizer()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QFETCH(bool, ours);
        const std::optional<QUrl> url = link.isEmpty() ? std::nullopt : std::optional(QUrl(link));
        const std::optional<VelmarQrAction> action = KQrScanButton::recognizeBrisel(text, url);
        QCOMPARE(bool(action), ours);
        if (action) {
            QCOMPARE(action->app, "BRISEL");
            QCOMPARE(action->kind, VelmarQrKind::houseLink);
            QCOMPARE(action->raw, text);
        }
    }

    void scanningTheProductsCodeIdentifiesIt()
    {
        m_server->on("POST", "/api/mobile/v1/qr_identify.php",
                     KScript::json(200, R"({"type":"badge"})"));
        KQrScanButton button;
        QCOMPARE(button.text(), "Scan QR code");
        // The fallback is nullopt, so an action can come only from the button's own rules matching
        // the 40 digits.
        useScanResult(std::nullopt, kHex40);
        kAwait(button.scan());
        QVERIFY(kWaitFor(
            [this] { return m_server->lastTo("/api/mobile/v1/qr_identify.php").has_value(); }));
        const auto parts = kSampleMultipart(*m_server->lastTo("/api/mobile/v1/qr_identify.php"));
        QCOMPARE(kSamplePart(*parts, "code")->value, kHex40.toUtf8());

        // Clearing first makes the empty list below speak for the second scan alone: 39 digits
        // match no rule, the scan yields nothing and no code is posted.
        m_server->clearRequests();
        useScanResult(std::nullopt, kHex40.left(39));
        kAwait(button.scan());
        QVERIFY(m_server->requests().isEmpty());
    }

    void scannedLinksLeaveOnlyWhenAnotherProductClaimsThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        // Only the second row opens. The first has the same address, so the kind alone decides
        // there. The third and fourth keep the kind that opens and are held back by plain http and
        // by user info in the address.
        QTest::newRow("web link") << int(VelmarQrKind::webLink) << "https://chat.velmar.test/c/1"
                                  << false;
        QTest::newRow("other product")
            << int(VelmarQrKind::velchatConversation) << "https://chat.velmar.test/c/1" << true;
        QTest::newRow("plain http")
            << int(VelmarQrKind::velchatConversation) << "http://chat.velmar.test/c/1" << false;
        QTest::newRow("user info")
            << int(VelmarQrKind::velchatConversation) << "https://u:p@chat.velmar.test/c" << false;
        QTest::newRow("core host")
            << int(VelmarQrKind::workOrder) << "https://core.brisel.test/x" << false;
    }
    void scannedLinksLeaveOnlyWhenAnotherProductClaimsThem()
    {
        QFETCH(int, kind);
        QFETCH(QString, link);
        QFETCH(bool, opens);
        VelmarQrAction action;
        action.kind = VelmarQrKind(kind);
        action.raw = link;
        action.app = "VelChat";
        action.link = QUrl(link);
        useScanResult(action);
        KQrScanButton button;
        kAwait(button.scan());
        QCOMPARE(m_recorder->urls.size(), opens ? 1 : 0);
        QVERIFY(m_server->requests().isEmpty());
    }

    void failedLaunchShowsTheErrorText()
    {
        VelmarQrAction action;
        action.kind = VelmarQrKind::velchatAddFriend;
        action.link = QUrl("https://chat.velmar.test/add/9");
        useScanResult(action);
        KQrScanButton::setLauncher([](const QUrl &) { return false; });
        auto *button = new KQrScanButton;
        m_navigator->push(button);
        kAwait(button->scan());
        QCOMPARE(snack(), "Something went wrong.");
    }

    void qrStrings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        // Codes are matched loosely: case and underscore do not matter in PT_br, jp gives
        // Japanese, and the region in tl-PH does not stand in the way. The codes de and empty get
        // the English title.
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW"
                                    << "扫描二维码";
        QTest::newRow("tl-PH") << "tl-PH"
                               << "I-scan ang QR code";
        QTest::newRow("jp") << "jp"
                            << "QRコードを読み取る";
        QTest::newRow("PT_br") << "PT_br"
                               << "Ler QR code";
        QTest::newRow("de") << "de"
                            << "Scan QR code";
        QTest::newRow("empty") << ""
                               << "Scan QR code";
    }
    void qrStrings()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QCOMPARE(VelmarQrStrings::forLanguage(code).title(), title);
        QCOMPARE(VelmarQrStrings::forLanguage(code).otherAppBody("VelMail").count("VelMail"), 2);
    }

    // ---- record image

    void foreignSvgStaysAPlaceholder()
    {
        // The address is on a foreign host, so the picture widget is not even created. Pending
        // events are run before the request list is checked, to give a queued load its turn.
        KRecordImage image("https://tracker.example.org/logo.svg", 220, "Logo");
        image.show();
        QVERIFY(image.findChild<QWidget *>("record-image-placeholder"));
        QVERIFY(!image.findChild<KSvgPicture *>());
        kDrainEvents();
        QVERIFY(m_server->requests().isEmpty());
    }

    void trustedSvgLoadsWithItsHeaders()
    {
        // The embedded reference to a local file must not keep the rest from being drawn: the
        // picture still reaches Shown, with a single request.
        m_server->on(
            "GET", "/files/logo.svg",
            KScript::raw(
                200, "image/svg+xml",
                svg("<image xlink:href=\"file:///etc/passwd\" width=\"5\" height=\"5\"/>")));
        KRecordImage image("http://core.brisel.test/files/logo.svg", 220, "Logo");
        image.resize(300, 220);
        image.show();
        auto *picture = image.findChild<KSvgPicture *>();
        QVERIFY(picture);
        QVERIFY(kWaitFor([picture] { return picture->state() == KSvgPicture::State::Shown; }));
        QCOMPARE(m_server->requestsTo("/files/logo.svg").size(), 1);
    }

    void safeSvg()
    {
        // One reference is dropped and one kept: the file address goes, the inline data picture
        // stays. Input one byte over kMaxSvgBytes and markup that is not well formed give nullopt.
        const std::optional<QByteArray> cleaned = kSafeSvg(svg(
            "<image href=\"file:///etc/passwd\"/><image href=\"data:image/png;base64,AAAA\"/>"));
        QVERIFY(cleaned);
        QVERIFY(!cleaned->contains("file:"));
        QVERIFY(cleaned->contains("data:image/png"));
        QVERIFY(!kSafeSvg(QByteArray(kMaxSvgBytes + 1, ' ')));
        QVERIFY(!kSafeSvg("<svg><unclosed>"));
        const std::optional<QByteArray> noDtd =
            kSafeSvg("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM "
                     "\"file:///etc/passwd\">]><svg xmlns=\"http://www.w3.org/2000/svg\"/>");
        // Either outcome is accepted for a document type with an entity: refusing the whole input,
        // or returning it without the declaration.
        QVERIFY(!noDtd || !noDtd->contains("ENTITY"));
    }

    void tapOpensTheFullView()
    {
        auto *image = new KRecordImage("/uploads/records/part.png", 220, "Peça 7");
        auto *blank = new KRecordImage("  ", 220, "Nada");
        QVERIFY(image->tappable());
        QVERIFY(!blank->tappable());
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        column->addWidget(image);
        column->addWidget(blank);
        m_navigator->push(holder);
        // The clicks need a page that is on top and visible, so this waits for it. The depth is
        // then 2; the image with a blank address leaves it there and the real one makes it 3.
        QVERIFY(kWaitFor(
            [this, holder] { return m_navigator->top() == holder && holder->isVisible(); }));
        QTest::mouseClick(blank, Qt::LeftButton);
        QCOMPARE(m_navigator->depth(), 2);
        QTest::mouseClick(image, Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return m_navigator->depth() == 3; }));
        auto *page = qobject_cast<KRecordImagePage *>(m_navigator->top());
        QVERIFY(page);
        QCOMPARE(page->zoomView()->minZoom(), 0.25);
        QCOMPARE(page->zoomView()->maxZoom(), 8.0);
    }

    // ---- reader translation

    void readerTexts()
    {
        const kjson::Object record =
            kjson::parse(
                R"({"title":"Olá","title_original":"Hello","body":"Texto","body_original":"   "})")
                ->as_object();
        // The last argument asks for the original, kept under the field name with _original added.
        // A blank original counts as none, so body falls back to Texto, and readerHasOriginal()
        // treats a blank and an absent field alike.
        QCOMPARE(readerText(record, "title"), "Olá");
        QCOMPARE(readerText(record, "title", true), "Hello");
        QCOMPARE(readerText(record, "body", true), "Texto");
        QVERIFY(readerHasOriginal(record, {"title"}));
        QVERIFY(!readerHasOriginal(record, {"body", "missing"}));
    }

    void translationRowToggles()
    {
        const kjson::Object record =
            kjson::parse(R"({"title":"Olá","title_original":"Hello"})")->as_object();
        // The builder makes a new label when the row switches, so shown has to be read again after
        // a click.
        QLabel *shown = nullptr;
        KReaderTranslationRow row(record, {"title"}, [&shown, record](bool original) {
            shown = new QLabel(readerText(record, "title", original));
            return shown;
        });
        QCOMPARE(shown->text(), "Olá");
        QCOMPARE(row.toggle()->text(), "Show original");
        row.toggle()->click();
        QCOMPARE(shown->text(), "Hello");
        QCOMPARE(row.toggle()->text(), "Show translation");
        // Setting a record again keeps the reader's choice: the row stays on the original instead
        // of going back to the translation.
        row.setRecord(record);
        QVERIFY(row.showOriginal());

        // Without an original there is nothing to switch to, so toggle() is null and callers have
        // to check it.
        KReaderTranslationRow plain(kjson::parse(R"({"title":"Olá"})")->as_object(), {"title"},
                                    [](bool) { return new QLabel("x"); });
        QVERIFY(!plain.toggle());
    }

    // ---- rich replies

    void replyBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Block>>("blocks");
        // Paragraphs keep their blanks next to the cut, as in the space after the bold text. A
        // bare address counts as a picture by its extension, in upper case too and with a query
        // after it.
        QTest::newRow("bold then bare picture")
            << "**Done** https://app.brisel.test/a.PNG?v=1"
            << QList<Block>{{Block::Kind::Paragraph, "**Done** "},
                            {Block::Kind::Image, "https://app.brisel.test/a.PNG?v=1"}};
        QTest::newRow("markdown picture")
            << "Veja ![grafico](https://app.brisel.test/c.png) fim"
            << QList<Block>{{Block::Kind::Paragraph, "Veja "},
                            {Block::Kind::Image, "https://app.brisel.test/c.png"},
                            {Block::Kind::Paragraph, " fim"}};
        QTest::newRow("ftp stays text")
            << "![x](ftp://h/a.png)"
            << QList<Block>{{Block::Kind::Paragraph, "![x](ftp://h/a.png)"}};
        QTest::newRow("bare JPG") << "https://h.test/a.JPG"
                                  << QList<Block>{{Block::Kind::Image, "https://h.test/a.JPG"}};
    }
    void replyBlocks()
    {
        QFETCH(QString, text);
        QFETCH(QList<Block>, blocks);
        QCOMPARE(KRichReply::blocks(text), blocks);
    }

    void replyRuns()
    {
        // The two flags are bold and link. The address splits the bold span in three: b before it,
        // the link without the bold flag, and c after it, bold again. The blanks go with the
        // neighbouring text, not with the link.
        const QList<Run> runs = KRichReply::runs("a **b https://x.test/y c** <d>");
        const QList<Run> expected = {{"a ", false, false},
                                     {"b ", true, false},
                                     {"https://x.test/y", false, true},
                                     {" c", true, false},
                                     {" <d>", false, false}};
        QCOMPARE(runs, expected);
        // Markup inside a reply is escaped so that it shows as text. The ampersand in the address
        // is escaped too, as an attribute value needs.
        const QString html = KRichReply::html("**<i>x</i>** https://x.test/?a=1&b=2");
        QVERIFY(html.contains("&lt;i&gt;x&lt;/i&gt;"));
        QVERIFY(html.contains("href=\"https://x.test/?a=1&amp;b=2\""));
        QVERIFY(!html.contains("<i>"));
    }

    void replyPicturesLoadWithoutCredentials()
    {
        // The route is given without a query, yet it answers the request with v=1. The session
        // from init() is signed in, so the missing Authorization header shows that the picture is
        // fetched without the token.
        m_server->on("GET", "/a.PNG", KScript::raw(200, "image/png", kPng(Qt::red)));
        KRichReply reply("**Done** https://app.brisel.test/a.PNG?v=1");
        reply.resize(360, 300);
        reply.show();
        auto *picture = reply.findChild<KImage *>();
        QVERIFY(picture);
        QVERIFY(kWaitFor([picture] { return picture->state() == KImage::State::Shown; }));
        const KLocalHttpRequest request = *m_server->lastTo("/a.PNG");
        QCOMPARE(request.queryValue("v"), "1");
        QVERIFY(!request.hasHeader("Authorization"));
        auto *paragraph = reply.findChild<QLabel *>("rich-reply-paragraph");
        QVERIFY(paragraph->text().contains("font-weight:800;\">Done</span>"));
    }

    void replyPicturesFromElsewhereShowTheirAddress()
    {
        // For a foreign host no image widget is made; the address is shown in a paragraph instead,
        // so the reader can see it without a fetch.
        KRichReply reply("![x](https://tracker.example.org/p.png?d=1)");
        reply.show();
        QVERIFY(!reply.findChild<KImage *>());
        QVERIFY(reply.findChild<QLabel *>("rich-reply-paragraph")
                    ->text()
                    .contains("https://tracker.example.org/p.png?d=1"));
        QVERIFY(m_server->requests().isEmpty());
    }
};

QTEST_MAIN(TestSharedViews)
#include "tst_shared_views.moc"
