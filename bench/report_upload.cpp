// Sending a 100 MB file in the new-report chat: the file goes out streamed from disk, so the
// process should grow by under 20 MB (resident set, sampled while it runs), and the window
// should stay responsive: no gap of the UI thread over 50 ms while the send is pending (the
// loopback server spools the body to disk and answers a second after it has it all).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_compose_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

// 100 MiB, or 104,857,600 bytes: a whole number of the 1 MiB chunks that bigFile() writes, so the
// file comes out at exactly this size.
constexpr qint64 kFileBytes = 100LL * 1024 * 1024;

// The second field of statm counts resident pages, taken here as 4096 bytes each: 25,600 pages
// give 104,857,600 bytes. An unreadable or short file gives 0.
qint64 uploadResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// Both statics last until the process ends, so the first call writes the file and later calls
// return the same path.
const QString &bigFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("line-camera.mp4"));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        // One patterned megabyte is reused for the whole file, so making it needs little memory.
        // Byte 9, for example, is 279 & 0xFF = 23.
        QByteArray chunk(1024 * 1024, '\0');
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = char((i * 31) & 0xFF);
        for (qint64 written = 0; written < kFileBytes; written += chunk.size())
            out.write(chunk);
    }
    return path;
}

void BM_ChatUpload(benchmark::State &state)
{
    const QString path = bigFile();
    double worstGrowth = 0;
    double worstGap = 0;
    for (auto _ : state) {
        KScreenTestEnv env(QSize(1440, 900));
        // The workspace server runs on a thread of its own, so that receiving and spooling the
        // body does not count as the client's own UI-thread time.
        QTemporaryDir spool;
        QThread serverThread;
        serverThread.start();
        QObject serverContext;
        serverContext.moveToThread(&serverThread);
        // Created and deleted inside calls queued to serverContext, so the server belongs to the
        // thread that runs its events. The blocking calls also let the lambdas use this function's
        // locals by reference.
        KLocalHttpServer *chat = nullptr;
        QString chatOrigin;
        QMetaObject::invokeMethod(
            &serverContext,
            [&] {
                chat = new KLocalHttpServer;
                chat->setSpoolDirectory(spool.path());
                // Twice the file's size leaves room for whatever the request body carries besides
                // the file.
                chat->setMaxBodyBytes(kFileBytes * 2);
                chat->setHandler([chat](std::shared_ptr<KLocalHttpExchange> exchange) {
                    // Requests are told apart in order: the form by its path, then the chat's
                    // creation by its JSON content type. What remains is taken as the upload.
                    if (exchange->request().path.endsWith(u"/report_form.php")) {
                        exchange->respondJson(200, R"({"labels":{"pellix_intro":"Hi"}})");
                        return;
                    }
                    if (exchange->request().header("Content-Type").startsWith("application/json")) {
                        exchange->respondJson(200, R"({"chat_id":55})");
                        return;
                    }
                    // The lambda's shared pointer keeps the exchange alive through the delay. This
                    // second is part of every measured time.
                    QTimer::singleShot(1000, chat, [exchange] {
                        exchange->respondJson(200, R"({"content":"Got it"})");
                    });
                });
                chat->listen(0);
                // Port 0 leaves the choice of port to the system, so the origin is read only after
                // listen().
                chatOrigin = chat->origin();
            },
            Qt::BlockingQueuedConnection);
        // Set before the screen is made, so that its first request already finds the loopback
        // server.
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + chatOrigin);
        kjson::Array initial;
        initial.push_back(kjson::Object{{"path", kjson::jstr(path)}, {"name", "line-camera.mp4"}});
        auto *screen = qobject_cast<ReportComposeScreen *>(KScreenRegistry::make(
            QStringLiteral("ReportComposeScreen"), kjson::Object{{"initialFiles", initial}}));
        kDetach(KNav::instance().push(screen), QStringLiteral("bench"));
        // The form arrives through the event loop, so the wait has to keep processing events.
        while (!screen->form())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

        // Taken once the form is there, so growth leaves out the memory the screen itself needed.
        const qint64 before = uploadResidentBytes();
        qint64 peak = before;
        qint64 gap = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        // The ticker shares the UI thread, so a blocked thread delays the next tick. An idle
        // thread reads about 5 ms, the interval itself, and a stall adds to that.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.restart());
            peak = std::max(peak, uploadResidentBytes());
        });
        QElapsedTimer timer;
        timer.start();
        screen->chatInput()->setPlainText(QStringLiteral("the line camera recorded the jam"));
        screen->findChild<QToolButton *>(QStringLiteral("report-chat-send"))->click();
        // Started after click() returns, so the gap covers the pending send, while the iteration
        // time includes the click. It must run before the first tick calls restart().
        sinceTick.start();
        ticker.start();
        while (screen->sending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticker.stop();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        worstGrowth = std::max(worstGrowth, double(peak - before) / (1024.0 * 1024.0));
        worstGap = std::max(worstGap, double(gap));
        if (screen->messages().last().text != u"Got it")
            state.SkipWithError("the reply did not arrive");
        // The server has to go while its thread still runs an event loop: after quit() nothing
        // would take this queued call, and the blocking wait would not end.
        QMetaObject::invokeMethod(
            &serverContext, [&] { delete chat; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    }
    // Each is the worst of the iterations, not their mean, so one bad send shows.
    state.counters["growth_mb"] = worstGrowth;
    state.counters["max_ui_gap_ms"] = worstGap;
    state.counters["file_mb"] = double(kFileBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ChatUpload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
