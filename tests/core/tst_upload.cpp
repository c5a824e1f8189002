/*
 * Checks that multipart bodies are sent correctly without being held in memory, and that the time
 * limits treat slow and stalled uploads differently. The form tests compare the streamed body with
 * the encoded one and try files that are missing, shrink or never end. The large upload goes
 * through KApi to a loopback server that spools to disk, so that neither side hides a copy in this
 * process's memory. The last two tests drive KHttpTransport directly against a server with a
 * throttled read rate. All files live in one temporary directory shared by the tests, hence the
 * distinct names.
 */
#include "hostile_meter.h"
#include "loopback_server.h"
#include "test_support.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "core/multipart_form.h"
#include "core/session.h"
#include "core/workspace.h"
#include "screens/reports/model/endpoints.h"
#include "shell/services.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

/// Resident memory of this process in KiB.
qint64 rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:     1234 kB" loses its six-character label, is trimmed to "1234 kB"
    // and yields 1234.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    // Without a readable status file each reading is 0.
    return 0;
}

/// Writes `size` pseudo-random bytes to `path`, one MiB at a time.
void writeNoise(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The fixed seed gives the same content on every run.
    QRandomGenerator random(7);
    QByteArray chunk(kMiB, Qt::Uninitialized);
    // The last chunk may be written in part: for 300'000 bytes the first pass writes just those,
    // and `left` falls below zero, which ends the loop.
    for (qint64 left = size; left > 0; left -= chunk.size()) {
        // fillRange() counts 32-bit words, hence the size divided by 4.
        random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        QCOMPARE(file.write(chunk.constData(), std::min<qint64>(left, chunk.size())),
                 std::min<qint64>(left, chunk.size()));
    }
}

/// SHA-256 of `length` bytes of `file` from `offset`.
QByteArray sha256(QFile &file, qint64 offset, qint64 length)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    file.seek(offset);
    QByteArray chunk;
    while (length > 0) {
        chunk = file.read(std::min<qint64>(length, kMiB));
        // A file shorter than asked ends the loop; the digest then covers fewer bytes and will not
        // match the expected one.
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
        length -= chunk.size();
    }
    return hash.result();
}

kjson::Object object(const char *text)
{
    return kjson::parse(text).value().as_object();
}

} // namespace

class TestUpload : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void streamedBodyEqualsEncodedBody()
    {
        const QString path = m_dir.filePath("part.bin");
        writeNoise(path, 300'000);
        auto device = std::make_shared<QBuffer>();
        device->setData("device bytes");
        KMultipartForm form;
        form.addField("name", "Ana \"A\"")
            .addFile("bytes", "a.txt", "hello", "text/plain")
            .addFilePath("file", path)
            .addDevice("dev", device, "d.bin");
        const QByteArray encoded = form.encode("B0UND");
        // openBody() has to start from a closed device, whatever encode() did with it. A QBuffer
        // opened anew reads from its beginning.
        device->close();
        const std::unique_ptr<QIODevice> body = form.openBody("B0UND");
        QCOMPARE(body->size(), encoded.size());
        QVERIFY(!body->isSequential());
        // Odd read sizes cross the joins between memory and file runs.
        QByteArray streamed;
        while (!body->atEnd()) {
            const QByteArray piece = body->read(4093);
            // An empty piece before the end would otherwise keep this loop running forever.
            QVERIFY(!piece.isEmpty());
            streamed += piece;
        }
        QCOMPARE(streamed, encoded);
        // Going back after a full read must land on the exact byte, as happens when a body has to
        // be sent again.
        QVERIFY(body->seek(10));
        QCOMPARE(body->read(20), encoded.mid(10, 20));
    }

    void shrunkenOrMissingFileFails()
    {
        KMultipartForm missing;
        missing.addFilePath("f", m_dir.filePath("absent.bin"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)missing.openBody("b"));

        const QString path = m_dir.filePath("shrinks.bin");
        writeNoise(path, 100'000);
        KMultipartForm form;
        form.addFilePath("f", path);
        const std::unique_ptr<QIODevice> body = form.openBody("b");
        // The body's size was settled when it was opened, with 100'000 bytes of file; now only 10
        // of them are left.
        QVERIFY(QFile::resize(path, 10));
        // The promised length is not met: the read ends short, never with made-up bytes.
        QVERIFY(body->readAll().size() < body->size());
    }

    void aPipeOrDeviceIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fifo");
        // This name is relative and is placed inside the temporary directory by the test, as is
        // "." below; /dev/zero is used as it stands.
        QTest::newRow("a named pipe") << QStringLiteral("pipe") << true;
        QTest::newRow("an endless device") << QStringLiteral("/dev/zero") << false;
        QTest::newRow("a folder") << QStringLiteral(".") << false;
    }
    void aPipeOrDeviceIsRefusedAtOnce()
    {
        QFETCH(QString, path);
        QFETCH(bool, fifo);
        if (fifo) {
            path = m_dir.filePath(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (path == u".") {
            path = m_dir.path();
        }
        // Nobody writes to the pipe and the device never ends: either would hang or fill the
        // memory if it were opened and read.
        const KHostileMeter meter;
        // Both ways of producing a body must refuse the path: the streaming one and the one that
        // builds it in memory.
        for (const bool streamed : {true, false}) {
            KMultipartForm form;
            form.addField("a", "b");
            form.addFilePath("f", path, "x.bin");
            if (streamed)
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)form.openBody("b"));
            else
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)form.encode("b"));
        }
        // Through kOpenMultipartBody() the same refusal arrives as a KApiError, the type that
        // callers of the API layer catch.
        QVERIFY_THROWS_EXCEPTION(KApiError, (void)kOpenMultipartBody(
                                                [&] {
                                                    KMultipartForm form;
                                                    form.addFilePath("f", path);
                                                    return form;
                                                }(),
                                                "p-"));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
    }

    void largeUploadStreamsFromDisk()
    {
        std::unique_ptr<KServices> root = KServices::forTests(m_dir.filePath("home"));
        KLoopbackServer server;
        // The limit must exceed the 200 MiB file plus the multipart framing. Spooling keeps the
        // received body out of memory, which would otherwise count in the resident size measured
        // below.
        server.http().setMaxBodyBytes(300 * kMiB);
        server.http().setSpoolDirectory(m_dir.path());
        server.mapHosts({"acme.brisel.test"});
        server.on("POST", "/api/mobile/files.php", KScript::json(200, R"({"ok":true})"));
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            object(R"({"key":"acme","name":"Acme","host":"acme.brisel.test","custom":false})")));
        kAwait(KSession::instance().signIn("T", object(R"({"id":42,"name":"Ana"})")));

        const qint64 size = 200 * kMiB;
        const QString path = m_dir.filePath("big.bin");
        writeNoise(path, size);

        // Taken after the file is written, so that the memory used for producing it is already
        // part of the baseline.
        const qint64 before = rssKiB();
        qint64 peak = before;
        qint64 lastSent = 0;
        qint64 total = 0;
        bool monotonic = true;
        KMultipartForm form;
        form.addField("kind", "video").addFilePath("file", path, "big.bin", "video/mp4");
        // Memory is sampled while the body is going out; a reading taken only afterwards could
        // miss a buffer that was filled and freed.
        form.onProgress([&](qint64 sent, qint64 all) {
            monotonic = monotonic && sent >= lastSent;
            lastSent = sent;
            total = all;
            peak = std::max(peak, rssKiB());
        });
        const kjson::Object answer =
            kAwait(KApi::instance().postMultipart(area::reports::endpoints::kFiles.url(), form));
        peak = std::max(peak, rssKiB());
        QCOMPARE(kjson::serialize(answer), QByteArray(R"({"ok":true})"));
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        // The sanitizer's allocator keeps freed blocks in quarantine: resident size says nothing.
        return;
#endif
#endif
        // 20 MiB is a tenth of the file, so a body held whole in memory cannot pass.
        QVERIFY2(peak - before < 20 * 1024,
                 qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(peak - before)));
        QVERIFY(monotonic);
        QCOMPARE(lastSent, total);

        const auto request = server.lastTo("/api/mobile/files.php");
        QVERIFY(request);
        // The body is in the spool file, so the in-memory copy must be empty and bodySize carries
        // the length.
        QVERIFY(request->body.isEmpty());
        QCOMPARE(request->bodySize, total);
        QFile received(request->bodyFile);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.size(), total);
        const QByteArray head = received.read(1024);
        const QByteArray contentType = request->header("Content-Type");
        // 9 is the length of "boundary=".
        const QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
        // The header line with its blank line is 27 bytes long, so `start` is the first byte of
        // the file's content. If the text is not found, -1 + 27 = 26 fails the check below.
        const qint64 start = head.indexOf("Content-Type: video/mp4\r\n\r\n") + 27;
        QVERIFY(start > 27);
        QVERIFY(head.contains("filename=\"big.bin\""));
        const QByteArray tail = "\r\n--" + boundary + "--\r\n";
        // What remains between the part's headers and the closing delimiter must be exactly the
        // file.
        QCOMPARE(received.size() - start - tail.size(), size);
        received.seek(received.size() - tail.size());
        QCOMPARE(received.read(tail.size()), tail);
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Hashing both files piece by piece compares 200 MiB without loading either of them.
        QCOMPARE(sha256(received, start, size), sha256(source, 0, size));
        received.remove();
        QFile::remove(path);
    }

    void slowReaderIsNoTimeout()
    {
        // The server takes the connection at once but reads the body slowly: the upload lasts
        // well over both limits and must still run to its answer. The connect limit ends as the
        // body starts going out; the receive limit counts pauses in the upload, then the wait
        // for the answer. Once the upload has outlasted both limits the server reads at full
        // speed: what the sender's buffers still hold (megabytes on loopback) would otherwise
        // drain at the slow pace after the last byte was handed over and count as waiting.
        KLoopbackServer server;
        server.http().setReadRate(2 * kMiB);
        server.http().setSpoolDirectory(m_dir.path());
        server.on("POST", "/slow", KScript::json(200, R"({"ok":true})"));
        const qint64 size = 32 * kMiB;
        auto body = std::make_shared<QBuffer>();
        body->setData(QByteArray(size, 'x'));
        body->open(QIODevice::ReadOnly);
        const auto connectLimit = std::chrono::milliseconds(1000);
        const auto receiveLimit = std::chrono::milliseconds(2000);
        // (1000 + 2000) * 3 / 2 = 4500 ms, half as long again as both limits together.
        const qint64 slowFor = (connectLimit + receiveLimit).count() * 3 / 2;
        QElapsedTimer clock;
        clock.start();
        qint64 lastSent = 0;
        bool switched = false;
        bool slowThroughout = false;
        KHttpTransport transport;
        KHttpRequest request;
        request.method = "POST";
        request.url = QUrl(server.origin() + "/slow");
        request.bodyDevice = body;
        request.uploadProgress = [&](qint64 sent, qint64) {
            lastSent = sent;
            // The first report at or after 4500 ms lifts the throttle; later ones only update
            // lastSent.
            if (switched || clock.elapsed() < slowFor)
                return;
            switched = true;
            // Bytes must still be unsent at this moment, otherwise the upload was over too early
            // to prove anything. With no report that late the flag stays false and the test fails
            // too.
            slowThroughout = sent < size;
            server.http().setReadRate(0);
        };
        request.connectTimeout = connectLimit;
        request.receiveTimeout = receiveLimit;
        const KHttpResponse response = kAwait(transport.send(request));
        QVERIFY2(response.ok(), qPrintable(response.errorText));
        QCOMPARE(response.status, 200);
        QVERIFY2(slowThroughout, "the upload ended before it outlasted the limits");
        QVERIFY(clock.elapsed() >= slowFor);
        QCOMPARE(server.lastTo("/slow")->bodySize, size);
        QCOMPARE(lastSent, size);
    }

    void stalledUploadEndsInReceiveTimeout()
    {
        // A server that stops reading: the upload stalls and the receive limit ends it (the
        // reply is aborted from the event loop; aborting inside the timer's signal crashed).
        KLoopbackServer server;
        server.http().setReadRate(1);
        auto body = std::make_shared<QBuffer>();
        body->setData(QByteArray(24 * kMiB, 'x'));
        body->open(QIODevice::ReadOnly);
        KHttpTransport transport;
        for (int round = 0; round < 3; ++round) {
            // The previous round left the device somewhere inside the data; each round has to send
            // from the start.
            body->seek(0);
            KHttpRequest request;
            request.method = "POST";
            request.url = QUrl(server.origin() + "/stall");
            request.bodyDevice = body;
            request.uploadProgress = [](qint64, qint64) {};
            request.receiveTimeout = std::chrono::milliseconds(300);
            const KHttpResponse response = kAwait(transport.send(request));
            // Three rounds on one transport show that an aborted upload leaves it fit for the next
            // request.
            QCOMPARE(response.failure, KHttpResponse::Failure::ReceiveTimeout);
        }
    }
};

QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
