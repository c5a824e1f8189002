// The mail settings' Backup page downloading a 1 GiB mailbox from a loopback mail service into
// the kit's private folder, from the press of its button to the offer of the finished file,
// against a plain QNetworkReply-to-QFile copy of the same body from the same server in the same
// run (goal: at most 1.3 times as long). While it runs the process should grow by under 32 MiB
// (peak resident set) and the UI thread should never go 50 ms without turning its event loop;
// the same copy with the network layer reading ahead as little as the page's download does
// shows what the page itself costs.
// The service runs on a thread of its own and makes the body as it sends it, so nothing of the
// size of the backup is ever held or left on disk. Run with `make bench BENCH=mail_backup`.
#include "bench_support.h"
#include "mail_test_env.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "kits/mail/api.h"
#include "kits/mail/attachments.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/sync_pages.h"
#include "ui/kit/save_bytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

using mail_test::kApi;

constexpr qint64 kBackupBytes = 1LL << 30;
constexpr qint64 kPieceBytes = 4LL << 20;
constexpr int kDownloadLimitMs = 300'000;

/// One piece of the body: varied bytes, sent again and again (the last piece of the body is
/// the same piece, so the end of the file can be checked against it).
const QByteArray &piece()
{
    static const QByteArray bytes = [] {
        QByteArray out(kPieceBytes, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (qsizetype i = 0; i < out.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            out[i] = char(x & 0xFF);
        }
        return out;
    }();
    return bytes;
}

/// The mail service on a thread of its own (so that sending does not count as the client's
/// UI-thread time): the estimate, and `backup` as a 1 GiB zip with its Content-Length, a piece
/// written whenever the connection has sent most of the last.
class MailService {
public:
    MailService()
    {
        piece();
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_server = new KLocalHttpServer;
                m_server->setHandler(
                    [server = m_server](std::shared_ptr<KLocalHttpExchange> exchange) {
                        const QString path = exchange->request().path;
                        if (path == kApi + QStringLiteral("backup/preview"))
                            exchange->respondJson(
                                200, R"({"messages":21840,"bytes":1073741824,"contacts":38})");
                        else if (path == kApi + QStringLiteral("backup"))
                            stream(server, std::move(exchange));
                        else
                            exchange->respondJson(404, R"({"error":"not_found"})");
                    });
                m_server->listen(0);
                m_origin = m_server->origin();
            },
            Qt::BlockingQueuedConnection);
    }
    ~MailService()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    MailService(const MailService &) = delete;
    MailService &operator=(const MailService &) = delete;

    [[nodiscard]] QString origin() const { return m_origin; }

private:
    static void stream(KLocalHttpServer *server, std::shared_ptr<KLocalHttpExchange> exchange)
    {
        exchange->startStream(200, {{"Content-Type", "application/zip"},
                                    {"Content-Length", QByteArray::number(kBackupBytes)}});
        // The connection holds a piece or two; the same bytes are shared, not copied.
        auto *pacer = new QTimer(server);
        pacer->setTimerType(Qt::PreciseTimer);
        pacer->setInterval(1);
        auto sent = std::make_shared<qint64>(0);
        QObject::connect(pacer, &QTimer::timeout, pacer, [pacer, exchange, sent] {
            while (exchange->connected() && *sent < kBackupBytes &&
                   exchange->unsentBytes() < kPieceBytes) {
                exchange->write(piece());
                *sent += kPieceBytes;
            }
            if (!exchange->connected() || *sent >= kBackupBytes) {
                exchange->finish();
                pacer->stop();
                pacer->deleteLater();
            }
        });
        pacer->start();
    }

    QThread m_thread;
    QObject m_context;
    KLocalHttpServer *m_server = nullptr;
    QString m_origin;
};

qint64 statusKiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

/// What one download costs the process: the growth of its peak resident set (the kernel's own
/// peak, reset at the start, and a sampler thread's, whichever is larger) and the longest time
/// the UI thread went without turning its event loop (a 5 ms timer's longest interval).
class Watch {
public:
    Watch()
    {
        m_before = statusKiB("VmRSS:");
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_kernelPeak = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        m_sampled = m_before;
        m_sampler = std::thread([this] {
            while (!m_stop.load()) {
                m_sampled = std::max(m_sampled.load(), statusKiB("VmRSS:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout,
                         [this] { m_gapMs = std::max(m_gapMs, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_ticker.start();
    }
    ~Watch() { stop(); }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    void stop()
    {
        if (m_stop.exchange(true))
            return;
        m_ticker.stop();
        m_gapMs = std::max(m_gapMs, m_sinceTick.elapsed());
        m_sampler.join();
        m_peak = std::max(m_sampled.load(), m_kernelPeak ? statusKiB("VmHWM:") : 0);
    }
    [[nodiscard]] double growthMiB() const { return double(m_peak - m_before) / 1024.0; }
    [[nodiscard]] double gapMs() const { return double(m_gapMs); }

private:
    qint64 m_before = 0;
    qint64 m_peak = 0;
    bool m_kernelPeak = false;
    std::atomic<qint64> m_sampled{0};
    std::atomic<bool> m_stop{false};
    std::thread m_sampler;
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_gapMs = 0;
};

/// Whether `path` holds the whole body: its size and its last piece.
bool wholeBody(const QString &path)
{
    QFile file(path);
    if (file.size() != kBackupBytes || !file.open(QIODevice::ReadOnly) ||
        !file.seek(kBackupBytes - kPieceBytes))
        return false;
    return file.read(kPieceBytes) == piece();
}

struct Worst {
    double growthMiB = 0;
    double gapMs = 0;
    void add(const Watch &watch)
    {
        growthMiB = std::max(growthMiB, watch.growthMiB());
        gapMs = std::max(gapMs, watch.gapMs());
    }
    void report(benchmark::State &state, double seconds) const
    {
        state.counters["growth_mb"] = growthMiB;
        state.counters["max_ui_gap_ms"] = gapMs;
        state.counters["mib_per_s"] = seconds > 0 ? 1024.0 / seconds : 0;
    }
};

void BM_BackupPage(benchmark::State &state)
{
    mail_test::MailEnv env(true, QSize(1440, 900));
    env.server->on("GET", kApi + "settings", KScript::json(200, R"({"email":"ana@velmar.test"})"));
    velmail::SettingsCtl ctl;
    kAwait(ctl.refresh());
    // The offered file is not saved anywhere else: the save dialog is closed at once.
    kSetSaveTargetChooser(
        [](QWidget *, QString, QString) -> QCoro::Task<QString> { co_return QString(); });
    MailService service;
    KHttpTransport::instance().setDevHosts(
        env.server->devHostsFor(
            {QStringLiteral("acme.brisel.test"), QStringLiteral("core.brisel.test")}) +
        QStringLiteral(",mail.brisel.test=") + service.origin());

    auto *page = new velmail::BackupPage(&ctl);
    bool estimated = false;
    QObject::connect(page, &velmail::BackupPage::previewEnded, [&] { estimated = true; });
    kDetach(env.navigator->push(page), QStringLiteral("bench"));
    if (!kRunUntil([&] { return estimated; }) || !page->preview()) {
        state.SkipWithError("the estimate did not arrive");
        kSetSaveTargetChooser({});
        return;
    }
    auto *go = env.window->findChild<QPushButton *>(QStringLiteral("velmail-backup-go"));
    const QString path =
        velmail::attachmentDirectory() + QLatin1Char('/') +
        velmail::BackupPage::fileName(QStringLiteral("ana@velmar.test"), QDate::currentDate());
    Worst worst;
    double seconds = 0;
    const auto offered = [&] {
        return page->received() == kBackupBytes &&
               env.window->findChild<QWidget *>(QStringLiteral("velmail-file-offer"));
    };
    for (auto _ : state) {
        QFile::remove(path);
        kDrainEvents();
        Watch watch;
        QElapsedTimer timer;
        timer.start();
        go->click();
        const bool done = kRunUntil(offered, kDownloadLimitMs);
        seconds = double(timer.nsecsElapsed()) / 1e9;
        watch.stop();
        state.SetIterationTime(seconds);
        worst.add(watch);
        const bool whole = done && wholeBody(path);
        if (auto *save =
                env.window->findChild<QPushButton *>(QStringLiteral("velmail-file-offer-save")))
            save->click();
        kRunUntil([&] { return !page->downloading(); }, kDownloadLimitMs);
        QFile::remove(path);
        if (!whole) {
            state.SkipWithError(done ? "the backup file is not the body sent"
                                     : "the backup was not offered");
            break;
        }
    }
    worst.report(state, seconds);
    kSetSaveTargetChooser({});
}
BENCHMARK(BM_BackupPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/// The plain copy; with a positive `readAhead`, with the network layer's reading ahead bounded
/// to that many bytes, as the kit's downloads are.
void plainCopy(benchmark::State &state, qint64 readAhead)
{
    MailService service;
    QNetworkAccessManager manager;
    const QString folder = velmail::attachmentDirectory();
    const QString path = folder + QStringLiteral("/velmail-plain-copy.zip");
    Worst worst;
    double seconds = 0;
    for (auto _ : state) {
        QFile::remove(path);
        Watch watch;
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        bool written = file.open(QIODevice::WriteOnly);
        QNetworkReply *reply =
            manager.get(QNetworkRequest(QUrl(service.origin() + kApi + QStringLiteral("backup"))));
        if (readAhead > 0)
            reply->setReadBufferSize(readAhead);
        QObject::connect(reply, &QIODevice::readyRead, reply, [&] {
            const QByteArray chunk = reply->readAll();
            written = written && file.write(chunk) == chunk.size();
        });
        const bool done = kRunUntil([&] { return reply->isFinished(); }, kDownloadLimitMs);
        const QByteArray rest = reply->readAll();
        written = written && file.write(rest) == rest.size();
        file.close();
        seconds = double(timer.nsecsElapsed()) / 1e9;
        watch.stop();
        state.SetIterationTime(seconds);
        worst.add(watch);
        const bool ok = done && reply->error() == QNetworkReply::NoError && written;
        reply->deleteLater();
        const bool whole = ok && wholeBody(path);
        QFile::remove(path);
        if (!whole) {
            state.SkipWithError("the plain copy failed");
            break;
        }
    }
    worst.report(state, seconds);
}

void BM_PlainCopy(benchmark::State &state)
{
    plainCopy(state, 0);
}
BENCHMARK(BM_PlainCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlainCopyReadAhead(benchmark::State &state)
{
    plainCopy(state, velmail::Api::kDownloadBuffer);
}
BENCHMARK(BM_PlainCopyReadAhead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
