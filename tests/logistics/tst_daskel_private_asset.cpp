/*
 * Drives DaskelPrivateAssetScreen against a local server that serves bodies from a table keyed by
 * kind and id. A test calls start(), may change m_bodies or m_hold, then calls open() and mostly
 * waitShown(), since a view can still be loading after the network is quiet. The rest is read from
 * the screen: its view, its message, whether it holds a document, and how many requests were made.
 * The static checks on formats, selections and texts need no environment.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/logistics/daskel_private_asset.h"
#include "ui/modules/pdf_document.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

namespace {

// One path serves all kinds of asset; the query alone tells them apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/daskel_asset.php");

QByteArray pdfOfPages(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        for (int page = 0; page < pages; ++page) {
            // The writer begins with a first page, so two pages need only one newPage().
            if (page > 0)
                writer.newPage();
            p.drawRect(100, 100, 400, 300);
        }
    }
    return buffer.data();
}

QByteArray encoded(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, because a buffer has no file suffix to take it from. WebP also
    // needs Qt's image plugin for it.
    image.save(&buffer, format);
    return bytes;
}

/// Every file under the program's cache and data folders.
QStringList filesUnder(const QStringList &roots)
{
    QStringList out;
    for (const QString &root : roots) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next());
    }
    // The iterator promises no order, so the list is sorted to make a listing from before
    // comparable with one from after.
    out.sort();
    return out;
}

} // namespace

/// The private asset viewer: which downloaded bodies it accepts and as what, what it asks
/// the loopback server, the PDF and picture views, its error and retry, the scope it holds to
/// and what it lets go, and its texts.
class TstDaskelPrivateAsset : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Looked up on each request, so a body replaced during a test is served from the next request
    // on.
    QHash<QString, QByteArray> m_bodies; ///< "kind:id" → body
    bool m_hold = false;
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // The language goes to the environment before a screen exists; only the test of the texts uses
    // another than English.
    void start(const char *lang = "en")
    {
        // Parked exchanges go before the environment whose server they came from, as in cleanup().
        m_held.clear();
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(
            QSize(800, 700), QStringList{QStringLiteral("core.brisel.test")}, lang);
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        m_hold = false;
        // Two pages for the page count, a picture wider than the 2400 limit, a small one below it,
        // and an HTML page that the viewer must refuse.
        m_bodies = {{"staff:1", pdfOfPages(2)},
                    {"receipt:2", encoded("JPG", {3000, 1500})},
                    {"license-back:3", encoded("WEBP", {300, 200})},
                    {"staff:9", "<!doctype html><p>x</p>"}};
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                m_held.append(exchange);
                return;
            }
            const KLocalHttpRequest &request = exchange->request();
            // Rebuilds the table key from the query: kind=staff and id=1 give "staff:1". A key not
            // in the table is answered with 404.
            const QString key = request.queryValue(QStringLiteral("kind")) + u':' +
                                request.queryValue(QStringLiteral("id"));
            if (!m_bodies.contains(key)) {
                exchange->respondJson(404, "{}");
                return;
            }
            // The handler states no content type and the file name is neutral, so the viewer has
            // to recognise the body by its bytes.
            exchange->respond(200, {{"Content-Disposition", "inline; filename=file.bin"}},
                              m_bodies.value(key));
        });
    }

    DaskelPrivateAssetScreen *open(const char *kind, qint64 id, const char *label = "")
    {
        auto *screen =
            new DaskelPrivateAssetScreen(QString::fromLatin1(kind), id, QString::fromUtf8(label));
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // The argument is the count from before the screen's own request, so with m_hold set a
        // test has to settle again for that request.
        [[maybe_unused]] const bool settled = kSettleHolding(int(m_held.size()));
        kDrainEvents();
        return screen;
    }
    // Waits for the view itself, not only for the network. A failing QVERIFY here leaves just this
    // helper: the failure is recorded, but the calling test runs on.
    void waitShown(DaskelPrivateAssetScreen *screen)
    {
        QVERIFY(kWaitFor(
            [screen] { return screen->view() != DaskelPrivateAssetScreen::View::Loading; }));
        kDrainEvents();
    }
    [[nodiscard]] static QString message(DaskelPrivateAssetScreen *screen)
    {
        auto *label = screen->findChild<QLabel *>(QStringLiteral("daskel_asset_message"));
        return label && label->isVisible() ? label->text() : QString();
    }
    // Gives null for a hidden button too, so a test that clicks the result also relies on it being
    // visible.
    [[nodiscard]] static QPushButton *retry(DaskelPrivateAssetScreen *screen)
    {
        auto *button = screen->findChild<QPushButton *>(QStringLiteral("daskel_asset_retry"));
        return button && button->isVisible() ? button : nullptr;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_held.clear();
        m_env.reset();
    }

    void formatOfReadsTheFirstBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        const qint64 most = DaskelPrivateAssetScreen::kMaxBytes;
        QByteArray pdf = QByteArray("%PDF-1.7\n");
        // The header is 9 bytes long, so adding the maximum less 9 spaces makes a body of exactly
        // the largest accepted size. The row after it adds one byte and must be refused.
        pdf.append(QByteArray(most - pdf.size(), ' '));
        QTest::newRow("pdf of exactly 12 MiB") << pdf << QStringLiteral("pdf");
        QTest::newRow("one byte more") << pdf + ' ' << QString();
        QTest::newRow("pdf without its dash") << QByteArray("%PDF") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0", 4) << QStringLiteral("image");
        QTest::newRow("jpeg cut short") << QByteArray("\xFF\xD8", 2) << QString();
        // The lengths are given because the literals contain zero bytes; without a length,
        // QByteArray would stop at the first one.
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\0\0", 10) << QStringLiteral("image");
        QTest::newRow("png cut short") << QByteArray("\x89PNG\r\n\x1A", 7) << QString();
        // This row and the WAV row share their first 8 bytes, so the next four decide. The 11-byte
        // row below ends one byte short of them.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)
                              << QStringLiteral("image");
        QTest::newRow("wav") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << QString();
        QTest::newRow("riff cut short") << QByteArray("RIFF\x10\0\0\0WEB", 11) << QString();
        QTest::newRow("html") << QByteArray("<!doctype html><p>x</p>") << QString();
    }
    void formatOfReadsTheFirstBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QCOMPARE(DaskelPrivateAssetScreen::formatOf(bytes), format);
    }

    void selectionsAreCheckedExactly()
    {
        QVERIFY(DaskelPrivateAssetScreen::validSelection(QStringLiteral("receipt"), 1));
        // The id is larger than 32 bits can hold, so it must stay a 64-bit number all the way.
        QVERIFY(DaskelPrivateAssetScreen::validSelection(QStringLiteral("license-front"),
                                                         9'999'999'999));
        // Kinds are compared with case: one capital letter makes a known kind invalid.
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("License-front"), 3));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("photo"), 3));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("staff"), -1));
    }

    void aStaffPdfShowsItsPagesFromMemory()
    {
        start();
        const QStringList roots{QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                m_env->dataDir()};
        // Listed before the screen opens, so a file that the viewer creates under these folders
        // shows up as a difference at the end.
        const QStringList before = filesUnder(roots);
        DaskelPrivateAssetScreen *screen = open("staff", 1, "Ficha 1");
        waitShown(screen);
        const KLocalHttpRequest request = m_env->server->requestsTo(kPath).first();
        QCOMPARE(KScreenTestEnv::ownQuery(request), QStringLiteral("kind=staff&id=1"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(!request.queryValue(QStringLiteral("ui_lang")).isEmpty());
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Pdf);
        // The view can already be Pdf while the document is still loading, so the page count is
        // read only once it is ready.
        QVERIFY(kWaitFor([screen] {
            return screen->document() && screen->document()->status() == KPdfStatus::Ready;
        }));
        QCOMPARE(screen->document()->pageCount(), 2);
        auto *view = screen->findChild<QPdfView *>(QStringLiteral("daskel_asset_pdf"));
        QVERIFY(view && view->isVisible());
        QVERIFY(view->actions().isEmpty());
        QCOMPARE(view->contextMenuPolicy(), Qt::NoContextMenu);
        // Its title is the label; nothing was written to disk.
        QVERIFY(screen->findChildren<QLabel *>().size() > 0);
        // The title is looked for among all labels by its text, and it must also be visible.
        bool titled = false;
        for (QLabel *label : screen->findChildren<QLabel *>())
            titled |= label->text() == u"Ficha 1" && label->isVisible();
        QVERIFY(titled);
        QCOMPARE(filesUnder(roots), before);
    }

    void picturesAreDecodedNoWiderThan2400()
    {
        start();
        DaskelPrivateAssetScreen *screen = open("receipt", 2);
        waitShown(screen);
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Image);
        // 3000 by 1500 is scaled by 2400/3000, that is 0.8, which gives 2400 by 1200 and keeps the
        // proportions.
        QCOMPARE(screen->image().size(), QSize(2400, 1200));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("daskel_asset_image"))->isVisible());
        // A small WebP keeps its size (never enlarged).
        DaskelPrivateAssetScreen *back = open("license-back", 3);
        waitShown(back);
        QCOMPARE(back->view(), DaskelPrivateAssetScreen::View::Image);
        QCOMPARE(back->image().size(), QSize(300, 200));
    }

    void aBodyItDoesNotKnowShowsTheErrorAndRetryAsksAgain()
    {
        start();
        DaskelPrivateAssetScreen *screen = open("staff", 9);
        waitShown(screen);
        QCOMPARE(message(screen), QStringLiteral("Could not open the file."));
        QVERIFY(retry(screen));
        QCOMPARE(retry(screen)->text(), QStringLiteral("Retry"));
        QVERIFY(!screen->holdsDocument());
        // The body is replaced before the click, so the second request for the same key gets a
        // valid PDF.
        m_bodies.insert("staff:9", pdfOfPages(1));
        retry(screen)->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 2);
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Pdf);
    }

    void anAnswerAboveTheCapFails()
    {
        start();
        // The start is that of a JPEG and the total is 3 bytes above the cap, so the size is what
        // makes it fail.
        m_bodies.insert("receipt:2",
                        "\xFF\xD8\xFF" + QByteArray(DaskelPrivateAssetScreen::kMaxBytes, 'x'));
        DaskelPrivateAssetScreen *screen = open("receipt", 2);
        waitShown(screen);
        QCOMPARE(message(screen), QStringLiteral("Could not open the file."));
        QVERIFY(!screen->holdsDocument());
    }

    void signingOutDropsThePictureAtOnceAndForGood()
    {
        start();
        DaskelPrivateAssetScreen *screen = open("license-back", 3);
        waitShown(screen);
        QVERIFY(screen->holdsDocument());
        kAwait(KSession::instance().signOut());
        // Checked without draining events: the picture must be gone by the time signing out has
        // completed.
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Scope);
        QCOMPARE(message(screen),
                 QStringLiteral("Reopen the file in the correct account and company."));
        QVERIFY(!screen->holdsDocument());
        // The picture widget must be gone from the screen, not merely hidden.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("daskel_asset_image")) == nullptr);
        // Signing in again with the same token leaves it on the message, and asks nothing.
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Scope);
        // Still only the opening request. Losing the scope is final for this screen, even when the
        // same token returns.
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
    }

    void anAnswerHeldPastTheScopesLossChangesNothing()
    {
        start();
        m_hold = true;
        DaskelPrivateAssetScreen *screen = open("staff", 1);
        // open() had settled for no parked requests, so this waits for the one now held.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(m_held.size(), 1);
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Loading);
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value()));
        // Emitted by hand so that the screen is told of the switch while its request is still
        // open.
        Q_EMIT KWorkspaceStore::instance().changed();
        kDrainEvents();
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Scope);
        // A valid PDF, so it is the lost scope that keeps it from being shown.
        m_held.takeFirst()->respond(200, {{"Content-Disposition", "inline; filename=a.pdf"}},
                                    pdfOfPages(1));
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Scope);
        QVERIFY(!screen->holdsDocument());
    }

    void outsideTheCoreWorkspaceNothingIsAsked()
    {
        start();
        // The other workspace is set before the screen opens, so the screen starts on the scope
        // message and never loads.
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value()));
        DaskelPrivateAssetScreen *screen = open("staff", 1);
        QCOMPARE(screen->view(), DaskelPrivateAssetScreen::View::Scope);
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);
        // An invalid selection made directly: the error with a retry that asks nothing.
        start();
        // The capital letter makes the selection invalid. That ends in the error view, not in the
        // scope message, and its retry stays without a request.
        screen = open("Staff", 1);
        QCOMPARE(message(screen), QStringLiteral("Could not open the file."));
        retry(screen)->click();
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);
    }

    void textsFollowTheirOwnLanguageRule()
    {
        QCOMPARE(DaskelPrivateAssetScreen::text("tl", "error"),
                 QStringLiteral("Could not open the file."));
        // Here both "ja" and "jp" give Japanese, while "tl" gets the English text.
        QCOMPARE(DaskelPrivateAssetScreen::text("ja", "retry"), QStringLiteral("再試行"));
        QCOMPARE(DaskelPrivateAssetScreen::text("jp", "title"), QStringLiteral("非公開ファイル"));
        QCOMPARE(DaskelPrivateAssetScreen::text("pt", "scope"),
                 QStringLiteral("Reabra o arquivo na conta e empresa corretas."));
        // Shows that the language set in the environment reaches the screen. The HTML body of
        // staff:9 is what brings up the error message.
        start("ja");
        DaskelPrivateAssetScreen *screen = open("staff", 9);
        waitShown(screen);
        QCOMPARE(message(screen), QStringLiteral("ファイルを開けませんでした。"));
    }
};

QTEST_MAIN(TstDaskelPrivateAsset)
#include "tst_daskel_private_asset.moc"
