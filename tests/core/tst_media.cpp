/*
 * Checks how picture addresses become requests, and how loaded pictures are cached, refreshed,
 * pruned and cleared. Each test function runs between init() and cleanup(), which build and drop
 * the services and a loopback server that answers for the workspace host and a foreign one. A
 * typical load test scripts an answer, awaits or watches KCachedImage::load(), then looks at the
 * picture, the recorded requests and the file under cacheDir(). Writes to disk can finish after
 * the load does, so the tests poll with kWaitFor or await settle() before judging the directory.
 */
#include "test_support.h"

#include "core/config.h"
#include "core/media.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "shell/services.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

const QString kMediaPath = QStringLiteral("/api/mobile/brisel/v1/media.php");

QString cacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/kimg");
}

// Asks KCachedImage for the name, so the tests find or plant the file for an address without
// knowing how names are formed.
QString cacheFile(const QString &url)
{
    return cacheDir() + QLatin1Char('/') + KCachedImage::fileName(url);
}

/// How a picture load ended: an empty text when it gave a picture, else the error's text.
using Ending = std::shared_ptr<std::optional<QString>>;

// Starts a load without waiting for it, so a test can act while the request is still open. The
// optional stays empty while the load runs; afterwards it holds an empty text for a picture or the
// error's text.
Ending watch(const KCachedImage &image)
{
    auto ending = std::make_shared<std::optional<QString>>();
    // Provider and result are parameters rather than captures: parameters are copied into the
    // coroutine frame and outlive this call, while captures would vanish with the temporary lambda
    // at the first suspension.
    [](KCachedImage provider, Ending out) -> QCoro::Task<void> {
        try {
            QImage picture = co_await provider.load();
            Q_UNUSED(picture);
            *out = QString();
        } catch (const std::exception &e) {
            *out = QString::fromUtf8(e.what());
        }
    }(image, ending);
    return ending;
}

// Sets the file's modification time back by whole hours: age(path, 25) makes it look 25 hours old.
void age(const QString &path, int hours)
{
    QFile f(path);
    // ReadWrite opens without truncating, so the content stays; WriteOnly alone would empty the
    // file.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-hours * 3600),
                          QFileDevice::FileModificationTime));
}

} // namespace

class TstMedia : public QObject {
    Q_OBJECT
private:
    // QtTest runs all functions on one object, so this directory is shared by the whole run while
    // the services and the server are rebuilt for each function.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;

    // Sets the workspace and, unless the token is empty, signs a fixed user in with it. Both calls
    // are awaited, so the state is in place when this returns.
    void signInAt(const QString &workspaceJson, const QString &token)
    {
        auto ws = KWorkspace::fromJson(kjson::parse(workspaceJson.toUtf8()).value());
        QVERIFY(ws);
        kAwait(KWorkspaceStore::instance().set(*ws));
        if (!token.isEmpty()) {
            kAwait(KSession::instance().signIn(
                token, kjson::parse(R"({"id":42,"name":"Ana"})").value().as_object()));
        }
    }

    QString mediaUrl(const QString &upload, int width) const
    {
        return KMedia::of(upload, width).url;
    }

private Q_SLOTS:
    // Gives each test fresh services, a fresh server, the acme workspace and a session with token
    // T.
    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KLoopbackServer>();
        // Both names lead to the loopback server, so a test tells the two origins apart by the
        // Host header and not by which server was reached.
        m_server->mapHosts({"acme.brisel.test", "elsewhere.example"});
        signInAt(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})", "T");
        KCachedImage::resetRun(); // waits for the writes of the test before
        // Comes after resetRun(): a write still under way from the previous test could otherwise
        // put a file back into the emptied directory.
        QDir(cacheDir()).removeRecursively();
    }
    // Drops the server before the services, the reverse of init(), and restores the default
    // limits, which the test of endless and stalled answers lowers.
    void cleanup()
    {
        m_server.reset();
        m_root.reset();
        KCachedImage::setLimits({});
    }

    // Paths on the workspace lose a leading /system and gain the tenant parameter. An address that
    // names its own host or scheme is trimmed and left without a tenant, and a protocol-relative
    // one gets https.
    void absolute_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system path") << "/system/uploads/a/b.png"
                                     << "https://acme.brisel.test/uploads/a/b.png?tenant=acme";
        QTest::newRow("no leading slash") << "files/x.pdf"
                                          << "https://acme.brisel.test/files/x.pdf?tenant=acme";
        QTest::newRow("protocol-relative") << "//cdn.example/a.png"
                                           << "https://cdn.example/a.png";
        QTest::newRow("data") << "data:image/png;base64,AA"
                              << "data:image/png;base64,AA";
        QTest::newRow("absolute") << " https://x.example/a.png "
                                  << "https://x.example/a.png";
        QTest::newRow("blank") << "  "
                               << "";
    }
    void absolute()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(KMedia::absolute(address), expected);
    }

    // An upload counts as a picture of the workspace if it has an image extension and a folder
    // below uploads; it then goes through the media script with the bearer. Anything else keeps
    // its plain address and gets no header. A width of 0 leaves the w parameter out.
    void of_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("bearer");
        const QString media = "https://acme.brisel.test" + kMediaPath;
        QTest::newRow("upload with width")
            << "uploads/ab/x.png" << 200 << media + "?u=%2Fuploads%2Fab%2Fx.png&w=200&tenant=acme"
            << true;
        QTest::newRow("system upload, no width")
            << "/system/uploads/ab/c/x.JPG" << 0
            << media + "?u=%2Fuploads%2Fab%2Fc%2Fx.JPG&tenant=acme" << true;
        // The full address of the own host is cut down to its path, so ?v=2 does not reach the u
        // parameter.
        QTest::newRow("own host absolute")
            << "https://acme.brisel.test/uploads/p/1.webp?v=2" << 10
            << media + "?u=%2Fuploads%2Fp%2F1.webp&w=10&tenant=acme" << true;
        QTest::newRow("foreign host") << "https://evil.example/uploads/p/1.png" << 10
                                      << "https://evil.example/uploads/p/1.png" << false;
        QTest::newRow("not a picture")
            << "/uploads/p/1.pdf" << 10 << "https://acme.brisel.test/uploads/p/1.pdf?tenant=acme"
            << false;
        // /uploads/1.png has no folder between uploads and the file name, so it is served directly
        // despite its extension.
        QTest::newRow("no folder") << "/uploads/1.png" << 10
                                   << "https://acme.brisel.test/uploads/1.png?tenant=acme" << false;
    }
    void of()
    {
        QFETCH(QString, address);
        QFETCH(int, width);
        QFETCH(QString, url);
        QFETCH(bool, bearer);
        const KMedia::Source source = KMedia::of(address, width);
        QCOMPARE(source.url, url);
        // Headers must be empty exactly when no bearer is expected, so a token leaking to a
        // foreign host fails here.
        QCOMPARE(source.headers.isEmpty(), !bearer);
        // The guard matters because first() must not be called on an empty list.
        if (bearer)
            QCOMPARE(source.headers.first().second, QStringLiteral("Bearer T"));
    }

    // The address and width are those of the first row of of_data(). Without a token the media
    // script is not used: the plain address comes back, and the width is dropped.
    void withoutTokenNoCredentials()
    {
        kAwait(KSession::instance().signOut());
        const KMedia::Source source = KMedia::of(u"uploads/ab/x.png", 200);
        QCOMPARE(source.url,
                 QStringLiteral("https://acme.brisel.test/uploads/ab/x.png?tenant=acme"));
        QVERIFY(source.headers.isEmpty());
    }

    // The requested width is logical size times pixel ratio, rounded up and held between 16 and
    // 2048: 10 x 1 gives 16, 1500 x 2 = 3000 gives 2048, and 100.2 x 1 gives 101.
    void providerWidths_data()
    {
        QTest::addColumn<double>("logical");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("small") << 10.0 << 1.0 << "&w=16&tenant=acme";
        QTest::newRow("large") << 1500.0 << 2.0 << "&w=2048&tenant=acme";
        QTest::newRow("rounded up") << 100.2 << 1.0 << "&w=101&tenant=acme";
        // With no size known, the tenant follows directly on the file name, which shows that no w
        // parameter stands between them.
        QTest::newRow("none") << 0.0 << 2.0 << "x.png&tenant=acme";
    }
    void providerWidths()
    {
        QFETCH(double, logical);
        QFETCH(double, ratio);
        QFETCH(QString, suffix);
        const auto p =
            KMedia::provider(u"/uploads/ab/x.png", {{"Authorization", "Bearer X"}}, ratio, logical);
        QVERIFY(p);
        QVERIFY2(p->url().endsWith(suffix), qPrintable(p->url()));
        QCOMPARE(p->headers().size(), 1); // the extra header replaced the session's
        QCOMPARE(p->headers().first().second, QStringLiteral("Bearer X"));
        // A blank address yields no provider at all, so callers have to test the result before
        // using it.
        QVERIFY(!KMedia::provider(u"  ", {}, 1, 10));
    }

    // Relative addresses pass, and http or https ones pass for the maker's domains, their
    // subdomains and the workspace host. Schemes and hosts compare without regard to case.
    void urlOk_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::newRow("relative") << "a/b.png" << true;
        QTest::newRow("rooted") << "/a/b.png" << true;
        QTest::newRow("maker web subdomain") << "https://x.brisel-web.test/a.png" << true;
        QTest::newRow("maker domain") << "http://brisel.test/a.png" << true;
        QTest::newRow("api host") << "https://ACME.brisel.test/a.png" << true;
        QTest::newRow("javascript") << "javascript:x" << false;
        // Refused here although KMedia::absolute() passes the same address through unchanged.
        QTest::newRow("data") << "data:image/png;base64,AA" << false;
        QTest::newRow("javascript in capitals") << "JavaScript:alert(1)" << false;
        QTest::newRow("data in capitals") << "DATA:image/png;base64,AA" << false;
        QTest::newRow("ftp") << "ftp://brisel.test/a" << false;
        QTest::newRow("foreign") << "https://evil.example/a.png" << false;
        // The host ends in brisel-web.test but has no dot before it, so a bare suffix comparison
        // would wrongly accept it.
        QTest::newRow("lookalike") << "https://evilbrisel-web.test/a.png" << false;
        QTest::newRow("blank") << "  " << false;
    }
    void urlOk()
    {
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QCOMPARE(kMediaUrlOk(address), ok);
    }

    // Two parts give two capitals, and a run of spaces counts as one separator. If the name starts
    // with a non-ASCII letter, that letter stands alone: Émile Zola gives É, not ÉZ.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two parts") << "joana  lima"
                                   << "JL";
        QTest::newRow("one part") << "ana"
                                  << "A";
        QTest::newRow("non-ASCII first") << "Émile Zola"
                                         << "É";
        QTest::newRow("Japanese") << "山田 太郎"
                                  << "山";
        QTest::newRow("blanks") << "   "
                                << "";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(KMedia::initials(name), expected);
    }

    // Checks the encoded size as well as the decoded pixel, so replacing the bytes with another
    // transparent picture fails here too.
    void transparentPngIsOneClearPixel()
    {
        QCOMPARE(KMedia::transparentPng().size(), 68);
        const QImage image = QImage::fromData(KMedia::transparentPng());
        QCOMPARE(image.size(), QSize(1, 1));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    // The file must hold the server's bytes as received, not a re-encoded picture, and the cache
    // directory must be closed to group and others.
    void firstLoadCachesExactBytes()
    {
        const QByteArray body = kPng(Qt::red);
        m_server->on("GET", kMediaPath, KScript::raw(200, "image/png", body));
        const KCachedImage image(mediaUrl("/uploads/ab/x.png", 0),
                                 KMedia::of(u"/uploads/ab/x.png").headers);
        const QImage picture = kAwait(image.load());
        QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::red));
        const QString file = cacheFile(image.url());
        // The load may finish before the file is written. Comparing sizes waits for the complete
        // file, where mere existence could be true too early.
        QVERIFY(kWaitFor([&] { return QFileInfo(file).size() == body.size(); }));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), body);
        // In QFileDevice::Permissions the two lowest hex digits are the rights of group and
        // others; both must be zero.
        QCOMPARE(QFileInfo(cacheDir()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(m_server->requestsTo(kMediaPath).first().header("Authorization"), "Bearer T");
    }

    // An old file is shown without waiting for the network, and the refresh replaces it in the
    // background. Blue marks the picture on disk and green the one from the server, so the colour
    // tells where a picture came from.
    void staleFileShowsAtOnceAndRefreshesOnce()
    {
        const QString url = mediaUrl("/uploads/ab/old.png", 0);
        QDir().mkpath(cacheDir());
        QFile f(cacheFile(url));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPng(Qt::blue));
        f.close();
        age(f.fileName(), 25);
        m_server->on("GET", kMediaPath,
                     KScript::raw(200, "image/png", kPng(Qt::green)).withDelay(100));

        // Two views at different sizes: two loads from disk, one refresh between them.
        const KCachedImage a(url, {}, 0), b(url, {}, 20);
        auto first = a.load();
        auto second = b.load();
        QCOMPARE(kAwait(std::move(first)).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(kAwait(std::move(second)).pixelColor(0, 0), QColor(Qt::blue));
        // While the file is being replaced it may not decode; the pixel is then not green and the
        // polling goes on.
        QVERIFY(
            kWaitFor([&] { return QImage(cacheFile(url)).pixelColor(0, 0) == QColor(Qt::green); }));
        // Counted after the green file has appeared, when the refresh has certainly reached the
        // server.
        QCOMPARE(m_server->requestsTo(kMediaPath).size(), 1);
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        // The body is a valid picture, so the status alone has to make this load fail.
        QTest::newRow("500") << 500 << QByteArray("image/png") << kPng(Qt::red);
        // Here the status is fine and the content is not a picture, as when a server answers with
        // a page.
        QTest::newRow("html") << 200 << QByteArray("text/html") << QByteArray("<html>no</html>");
        QTest::newRow("empty") << 200 << QByteArray("image/png") << QByteArray();
        QTest::newRow("404") << 404 << QByteArray("application/json") << QByteArray("{}");
    }
    // Each of these answers must end the load with an error and leave nothing in the cache, or
    // later loads would be served the bad bytes.
    void failuresLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        m_server->on("GET", "/bad.png", KScript::raw(status, type, body));
        const KCachedImage image("https://acme.brisel.test/bad.png", {});
        QVERIFY(kAwaitError(image.load()));
        kAwait(KCachedImage::settle()); // a write would have been queued before the load ended
        QVERIFY(!QFile::exists(cacheFile(image.url())));
    }

    // The planted file is new, so its age gives no reason to fetch; failing to decode it must be
    // enough. The load then yields the server's picture, and the broken file is overwritten.
    void undecodableCachedFileIsFetchedAgain()
    {
        const QString url = "https://acme.brisel.test/broken.png";
        QDir().mkpath(cacheDir());
        QFile f(cacheFile(url));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html>not a picture</html>");
        f.close();
        m_server->on("GET", "/broken.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        QCOMPARE(kAwait(KCachedImage(url, {}).load()).pixelColor(0, 0), QColor(Qt::red));
        // A null QImage means the file still does not decode, so this waits for the replacement.
        QVERIFY(kWaitFor([&] { return !QImage(cacheFile(url)).isNull(); }));
    }

    // The caller passes the same headers for both hosts. Neither may reach the foreign one, not
    // even the harmless-looking X-Extra, while the workspace host still gets the bearer.
    void headersOnlyToTheWorkspaceOrigin()
    {
        m_server->on("GET", "/a.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        const KMediaHeaders headers = {{"Authorization", "Bearer T"}, {"X-Extra", "1"}};
        kAwait(KCachedImage("https://elsewhere.example/a.png", headers).load());
        auto request = m_server->lastTo("/a.png");
        QVERIFY(request);
        QCOMPARE(request->host(), QStringLiteral("elsewhere.example"));
        QVERIFY(!request->hasHeader("Authorization"));
        QVERIFY(!request->hasHeader("X-Extra"));

        KCachedImage::resetRun();
        m_server->on("GET", "/b.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        kAwait(KCachedImage("https://acme.brisel.test/b.png", headers).load());
        QCOMPARE(m_server->lastTo("/b.png")->header("Authorization"), "Bearer T");
    }

    // Covers three redirects: inside the workspace the bearer goes along, from the workspace to
    // another host the load fails, and from another host to the workspace the picture loads
    // without the bearer.
    void credentialedRedirectsStayOnTheOrigin()
    {
        const KMediaHeaders bearer = {{"Authorization", "Bearer T"}};
        m_server->on("GET", "/move.png",
                     KScript::raw(302, "text/plain", "").withHeader("Location", "/moved.png"));
        m_server->on("GET", "/moved.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        kAwait(KCachedImage("https://acme.brisel.test/move.png", bearer).load());
        QCOMPARE(m_server->lastTo("/moved.png")->header("Authorization"), "Bearer T");

        m_server->on("GET", "/away.png",
                     KScript::raw(302, "text/plain", "")
                         .withHeader("Location", "https://elsewhere.example/moved.png"));
        // The first part already requested /moved.png. Without clearing, lastTo() would find that
        // request and the check below could not tell whether the redirect was followed.
        m_server->clearRequests();
        QVERIFY(kAwaitError(KCachedImage("https://acme.brisel.test/away.png", bearer).load()));
        QVERIFY(!m_server->lastTo("/moved.png"));

        // A foreign address redirected to the workspace does not pick the bearer up there.
        m_server->on("GET", "/in.png",
                     KScript::raw(302, "text/plain", "")
                         .withHeader("Location", "https://acme.brisel.test/moved.png"));
        kAwait(KCachedImage("https://elsewhere.example/in.png", bearer).load());
        QVERIFY(!m_server->lastTo("/moved.png")->hasHeader("Authorization"));
    }

    // The first picture loaded in a run triggers a clean-up that deletes files from the oldest on
    // until the total is below kPruneLow.
    void firstImageOfTheRunPrunesOldestFiles()
    {
        QDir().mkpath(cacheDir());
        constexpr qint64 kFile = 8LL * 1024 * 1024;
        for (int i = 0; i < 20; ++i) { // 160 MiB, sparse
            QFile f(cacheDir() + QStringLiteral("/old%1").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Growing an empty file by resize() reports the full size without writing data, so the
            // sizes add up to 160 MiB at little cost.
            QVERIFY(f.resize(kFile));
            f.close();
            // Ages run from 48 hours for old00 down to 29 hours for old19, so the order of
            // deletion is fixed.
            age(f.fileName(), 48 - i); // old00 is the oldest
        }
        m_server->on("GET", "/p.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        kAwait(KCachedImage("https://acme.brisel.test/p.png", {}).load());
        const auto total = [] {
            qint64 sum = 0;
            for (const QFileInfo &f : QDir(cacheDir()).entryInfoList(QDir::Files))
                sum += f.size();
            return sum;
        };
        // Pruning goes on after the load has returned, so the total is polled.
        QVERIFY(kWaitFor([&] { return total() < KCachedImage::kPruneLow; }));
        QVERIFY(!QFile::exists(cacheDir() + "/old00"));
        QVERIFY(QFile::exists(cacheDir() + "/old19"));
        // Each deletion takes off 8 MiB, so the first total below the mark lies at most 8 MiB
        // under it. The bound allows 16 MiB; deleting much further fails.
        QVERIFY(total() > KCachedImage::kPruneLow - 2 * kFile); // stopped as soon as below
    }

    void clearDiskEmptiesTheDirectory()
    {
        m_server->on("GET", "/c.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        const KCachedImage image("https://acme.brisel.test/c.png", {});
        kAwait(image.load());
        // Without this wait the clearing might run before the file exists, and an empty directory
        // would prove nothing.
        QVERIFY(kWaitFor([&] { return QFile::exists(cacheFile(image.url())); }));
        kAwait(KCachedImage::clearDisk());
        // The directory itself has to survive; only its files go.
        QVERIFY(QDir(cacheDir()).exists());
        QVERIFY(QDir(cacheDir()).isEmpty(QDir::Files));
    }

    // Signing out while a picture is on its way must void that load: it ends with an error, and
    // its bytes reach neither disk nor memory.
    void answerArrivingAfterSignOutIsNotKept()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        int asked = 0;
        // The first request is kept open for the test to answer later; later ones get blue at
        // once. As the held answer is red, a picture kept by mistake would show by its colour.
        m_server->onRaw("GET", "/late.png", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (++asked == 1)
                held = std::move(exchange);
            else
                exchange->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::blue));
        });
        const KCachedImage image("https://acme.brisel.test/late.png", {});
        const Ending first = watch(image);
        // Signing out has to happen after the request has reached the server, otherwise the load
        // would not be caught in flight.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));

        kAwait(KSession::instance().signOut());
        held->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::red));
        QVERIFY(kWaitFor([&] { return first->has_value(); }));
        QCOMPARE(**first, QStringLiteral("cache cleared"));
        kAwait(KCachedImage::settle());
        // Checked after settle(), so a write that was merely late cannot slip past.
        QVERIFY(!QFile::exists(cacheFile(image.url())));

        // Nothing was kept in memory either: the next load asks the server again.
        QCOMPARE(kAwait(image.load()).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(asked, 2);
    }

    // Two loads of one address share a single request. The second joins while the answer is held
    // back and must still get the picture after the first has ended.
    void aSecondViewOfALoadingPictureGetsItEvenWhenDeletionsRunFirst()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/shared.png", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        const KCachedImage image("https://acme.brisel.test/shared.png", {});
        const Ending leader = watch(image);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // A QCoro task starts running when it is called, so this load has joined the open request
        // before the answer is sent.
        const Ending joined = watch(image);
        held->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::green));
        QVERIFY(kWaitFor([&] { return leader->has_value(); }));
        // Deferred deletions handled before the queued wake-ups (as a drain or a closing
        // window does) still leave the waiter its picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(kWaitFor([&] { return joined->has_value(); }));
        // An empty text means a picture; an error would show its message here.
        QCOMPARE(**joined, QString());
        QCOMPARE(m_server->requestsTo("/shared.png").size(), 1);
    }

    void endlessOrStalledAnswersGiveNoPicture_data()
    {
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QString>("error");
        QTest::newRow("streams without end") << true << "too large";
        QTest::newRow("stalls after the head") << false << "timeout";
    }
    // Two limits end a load that would not end by itself: the byte cap for a stream that keeps
    // coming, and the idle time for one that falls silent after its first bytes.
    void endlessOrStalledAnswersGiveNoPicture()
    {
        QFETCH(bool, endless);
        QFETCH(QString, error);
        KImageLimits limits;
        // Lowered so both cases end quickly. The cap of 1 MiB is passed by the fourth chunk: 24 +
        // 4 x 262144 = 1048600 bytes against 1048576.
        limits.idle = std::chrono::milliseconds(300);
        limits.maxBytes = 1024 * 1024;
        KCachedImage::setLimits(limits);
        QTimer pump;
        std::shared_ptr<KLocalHttpExchange> stream;
        qint64 sent = 0;
        m_server->onRaw("GET", "/slow.png", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            stream = std::move(exchange);
            stream->startStream(200, {{"Content-Type", "image/png"}});
            // Only the first 24 bytes of a picture are sent. In the stalled case nothing follows,
            // so the idle limit has to end the load.
            stream->write(kPng(Qt::red).left(24));
            if (endless)
                pump.start(1);
        });
        // Endless until the client goes away (bounded, so a client without a cap still ends).
        const QByteArray chunk(256 * 1024, 'x');
        connect(&pump, &QTimer::timeout, this, [&] {
            // Stops when the client has closed the connection, which is the expected way out once
            // the cap is hit.
            if (!stream->connected() || sent > 256LL * 1024 * 1024)
                return pump.stop();
            stream->write(chunk);
            sent += chunk.size();
        });
        const KCachedImage image("https://acme.brisel.test/slow.png", {});
        const Ending ending = watch(image);
        QVERIFY(kWaitFor([&] { return ending->has_value(); }, 60000));
        QCOMPARE(**ending, error);
        kAwait(KCachedImage::settle());
        QVERIFY(!QFile::exists(cacheFile(image.url())));
    }

    // An ordinary sign-out empties the picture cache, while ending a QA session leaves the files
    // of the machine's user alone.
    void signOutClearsTheDiskButAQaSessionDoesNot_data()
    {
        QTest::addColumn<bool>("qa");
        QTest::newRow("signed-in user") << false;
        QTest::newRow("QA session") << true;
    }
    void signOutClearsTheDiskButAQaSessionDoesNot()
    {
        QFETCH(bool, qa);
        // Replaces the session that init() signed in; in the other row that session stays.
        if (qa)
            KSession::instance().applyEphemeral("QA", {}, "pt");
        QDir().mkpath(cacheDir());
        // The file has a plain name that belongs to no address, so clearing has to cover the whole
        // directory and not just pictures loaded in this session.
        QFile f(cacheDir() + "/picture");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPng(Qt::red));
        f.close();
        kAwait(KSession::instance().signOut());
        // One comparison serves both rows: the file must exist exactly when the session was a QA
        // one.
        QCOMPARE(QFile::exists(f.fileName()), qa);
        QVERIFY(QDir(cacheDir()).exists());
    }
};

QTEST_MAIN(TstMedia)
#include "tst_media.moc"
