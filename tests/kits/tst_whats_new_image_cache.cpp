/*
 * Exercises the picture cache against a loopback server that plays the picture host, with
 * temporary folders as its disk side. The tests register an answer, await get(), and await
 * settle() before they look into the folder. The server object is shared by the whole class, so
 * init() empties its request log and the counts that prove "no second download" begin at zero. A
 * restart of the program is played by building a second cache over the same folder.
 */
#include "file_tree.h"
#include "loopback_server.h"
#include "test_support.h"

#include "kits/whats_new/whats_new.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kShot = QStringLiteral("https://core.brisel.test/wn/shot.png");

} // namespace

class TestWhatsNewImageCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_server.mapHosts({"core.brisel.test"}); }
    void init() { m_server.clearRequests(); }

    void keyOf_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("png") << kShot << "232e815a0df6d14a.png";
        // The ending comes from the path, in lower case and without the query: a.JPG?w=2 ends in
        // .jpg. With a fragment, as in c.png#top, it becomes .img.
        QTest::newRow("upper jpg with query") << "https://core.brisel.test/wn/a.JPG?w=2"
                                              << "2f322816a2abf60e.jpg";
        QTest::newRow("fragment") << "https://core.brisel.test/wn/c.png#top"
                                  << "bd55386d40f84f05.img";
    }
    void keyOf()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(WhatsNewImageCache::keyOf(url), key);
    }

    // A former installation's folder may hold links planted where the cache keeps its
    // pictures: nothing they lead to is changed, read or deleted.
    void cacheOverALinkTouchesNothingOutside()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        // In Qt's permission bits 0x7000 is the owner, 0x0700 the current user, and the last two
        // digits are group and others. The mode is set explicitly so that a cache which tightened
        // the folder's rights would show in the comparison further down.
        QVERIFY(QFile::setPermissions(outside, QFileDevice::Permissions(0x7755)));
        QByteArray big(4 * 1024 * 1024, 'x');
        kWriteFile(outside + "/keep.png", big);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile f(outside + "/keep.png");
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // The folder itself is a link: memory only, the folder it leads to as it was.
        const QString linked = dir.filePath("velmar_whats_new_img");
        QVERIFY(QFile::link(outside, linked));
        m_server.on("GET", "/wn/shot.png", KScript::raw(200, "image/png", "PNGBYTES"));
        {
            WhatsNewImageCache cache(linked);
            // An empty folder() tells that the cache took no disk side from the linked folder, yet
            // get() still delivers the bytes.
            QCOMPARE(cache.folder(), QString());
            QCOMPARE(kAwait(cache.get(kShot)), QByteArray("PNGBYTES"));
            kAwait(cache.settle());
        }
        // The mask drops Qt's owner digit, so 0x7755 is compared as 0x0755.
        QCOMPARE(int(QFileInfo(outside).permissions() & 0x0FFF), 0x0755);
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList({"keep.png"}));

        // A picture's name is a link out of a real folder: neither read nor written through.
        const QString real = dir.filePath("real");
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(outside + "/keep.png", real + "/" + WhatsNewImageCache::keyOf(kShot)));
        {
            WhatsNewImageCache cache(real);
            // Following the link would find 4 MiB of data here, so an empty peek() shows that the
            // link itself was turned down.
            QVERIFY(!cache.peek(kShot));
            QCOMPARE(kAwait(cache.get(kShot)), QByteArray("PNGBYTES"));
            kAwait(cache.settle());
        }
        QCOMPARE(QFileInfo(outside + "/keep.png").lastModified(), old.toLocalTime());
        QFile kept(outside + "/keep.png");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), big);
        // The download took the link's place as a regular file: its size is the 8 bytes of
        // PNGBYTES, not the 4 MiB of the link's target.
        const QFileInfo stored(real + "/" + WhatsNewImageCache::keyOf(kShot));
        QVERIFY(!stored.isSymLink());
        QCOMPARE(stored.size(), 8);
    }

    void downloadsOnceThenMemoryThenDisk()
    {
        QTemporaryDir dir;
        m_server.on("GET", "/wn/shot.png", KScript::raw(200, "image/png", "PNGBYTES"));
        {
            WhatsNewImageCache cache(dir.path());
            // Two callers at once share one download.
            auto first = cache.get(kShot);
            // Started before the first task is awaited, so the two calls overlap.
            auto second = cache.get(kShot);
            QCOMPARE(kAwait(std::move(first)), QByteArray("PNGBYTES"));
            QCOMPARE(kAwait(std::move(second)), QByteArray("PNGBYTES"));
            QCOMPARE(m_server.requestsTo("/wn/shot.png").size(), 1);
            // get() may hand over the bytes before the file is in place, so the folder is checked
            // after settle(). By then the .part name must be gone.
            kAwait(cache.settle());
            QVERIFY(QFile::exists(dir.filePath("232e815a0df6d14a.png")));
            QVERIFY(!QFile::exists(dir.filePath("232e815a0df6d14a.png.part")));
            QCOMPARE(kAwait(cache.get(kShot)), QByteArray("PNGBYTES"));
            QCOMPARE(m_server.requestsTo("/wn/shot.png").size(), 1);
        }
        const QString file = dir.filePath("232e815a0df6d14a.png");
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // A new object starts with empty memory, so an unchanged request count means the bytes
        // came from disk.
        WhatsNewImageCache restarted(dir.path());
        QCOMPARE(kAwait(restarted.get(kShot)), QByteArray("PNGBYTES"));
        QCOMPARE(m_server.requestsTo("/wn/shot.png").size(), 1);
        // Reading from disk renews the file's time: it was set to three days ago and now has to be
        // later than two days ago. Trimming goes by that time, so a picture in use counts as
        // recent.
        QVERIFY(QFileInfo(file).lastModified() > old.addDays(1));
    }

    void failuresGiveNothingAndNoFile_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("requests");
        QTest::newRow("404") << "https://core.brisel.test/wn/missing.png" << 1;
        QTest::newRow("empty body") << "https://core.brisel.test/wn/empty.png" << 1;
        QTest::newRow("cleartext never fetched") << "http://core.brisel.test/wn/empty.png" << 0;
        QTest::newRow("too large") << "https://core.brisel.test/wn/huge.png" << 1;
    }
    void failuresGiveNothingAndNoFile()
    {
        QFETCH(QString, url);
        QFETCH(int, requests);
        QTemporaryDir dir;
        m_server.on("GET", "/wn/empty.png", KScript::raw(200, "image/png", ""));
        // One byte over kMaxDownloadBytes is the smallest body that must be refused.
        m_server.on("GET", "/wn/huge.png",
                    KScript::raw(200, "image/png",
                                 QByteArray(WhatsNewImageCache::kMaxDownloadBytes + 1, 'x')));
        WhatsNewImageCache cache(dir.path());
        QVERIFY(!kAwait(cache.get(url)).has_value());
        kAwait(cache.settle());
        QCOMPARE(m_server.requests().size(), requests);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void prefetchSkipsCleartextAndKnownPictures()
    {
        QTemporaryDir dir;
        m_server.on("GET", "/wn/shot.png", KScript::raw(200, "image/png", "PNGBYTES"));
        WhatsNewImageCache cache(dir.path());
        QVERIFY(kAwait(cache.get(kShot)).has_value());
        m_server.clearRequests();
        cache.prefetch({"http://core.brisel.test/wn/shot.png", kShot});
        // Absence cannot be awaited, so a stray request gets 200 ms to appear.
        QVERIFY(!kWaitFor([&] { return !m_server.requests().isEmpty(); }, 200));
        // Another query makes it another picture, though its path is the one already cached.
        cache.prefetch({"https://core.brisel.test/wn/shot.png?v=2"});
        QVERIFY(kWaitFor([&] { return m_server.requests().size() == 1; }));
    }

    void trimDeletesOldestDownToTheLimit()
    {
        QTemporaryDir dir;
        const qint64 mib = 1024 * 1024;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Sparse files: sizes count without writing 120 MiB.
        const auto make = [&](const QString &name, qint64 size, int ageHours) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
            // Set after resize(), which would itself renew the modification time.
            QVERIFY(
                f.setFileTime(now.addSecs(-3600 * ageHours), QFileDevice::FileModificationTime));
        };
        make("oldest.png", 40 * mib, 30);
        make("older.png", 40 * mib, 20);
        make("recent.png", 40 * mib, 10);
        make("stale.png.part", 200 * mib, 40);
        m_server.on("GET", "/wn/shot.png",
                    KScript::raw(200, "image/png", QByteArray(int(2 * mib), 'p')));
        WhatsNewImageCache cache(dir.path());
        QVERIFY(kAwait(cache.get(kShot)).has_value());
        kAwait(cache.settle());
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        // The three pictures and the new 2 MiB one make 122 MiB. Dropping oldest.png leaves 82
        // MiB, and older.png staying shows that trimming stops once the total fits. The 200 MiB
        // .part file is not counted, or more pictures would have gone.
        QCOMPARE(left, QStringList(
                           {"232e815a0df6d14a.png", "older.png", "recent.png", "stale.png.part"}));
    }

private:
    KTestRoot m_root;
    KLoopbackServer m_server;
};

QTEST_GUILESS_MAIN(TestWhatsNewImageCache)
#include "tst_whats_new_image_cache.moc"
