// Checking a downloaded update archive before it is offered and again before it installs: the
// SHA-256 and the minisign signature of a 200 MB file, on worker threads. "max_stall_ms" is
// the longest the UI thread went without handling a 5 ms timer meanwhile (goal 100 ms);
// "rss_growth_mb" how far the peak resident size grew meanwhile (goal: under the file's size
// plus 64 MB).
// The key is made with minisign when the benchmark starts. Run with `make bench`.
#include "bench_support.h"

#include "desktop/update_signature.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <sys/resource.h>

namespace {

constexpr qint64 kArchiveBytes = 200LL * 1024 * 1024;

bool runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("minisign"), arguments);
    return process.waitForFinished(120000) && process.exitCode() == 0;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_VerifyArchive(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("BRISEL-9.9.9-99.tar.gz"));
    {
        QFile out(archive);
        out.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        for (qint64 written = 0; written < kArchiveBytes; written += block.size()) {
            for (int i = 0; i < block.size(); i += 4096)
                block[i] = char(written >> 20);
            out.write(block);
        }
    }
    const QString pub = dir.filePath(QStringLiteral("k.pub"));
    const QString key = dir.filePath(QStringLiteral("k.key"));
    if (!runTool({"-G", "-W", "-p", pub, "-s", key}) ||
        !runTool({"-S", "-s", key, "-m", archive})) {
        state.SkipWithError("minisign is not installed");
        return;
    }
    QFile pubFile(pub);
    pubFile.open(QIODevice::ReadOnly);
    kupdate::setPublicKey(QString::fromLatin1(pubFile.readAll()).split(u'\n').value(1).trimmed());
    QFile sigFile(archive + QStringLiteral(".minisig"));
    sigFile.open(QIODevice::ReadOnly);
    const QString signature = QString::fromUtf8(sigFile.readAll());

    const double rssBefore = peakRssMb();
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(5);
        bool done = false;
        auto verify = [&]() -> QCoro::Task<void> {
            QFuture<QString> digest =
                QtConcurrent::run([archive] { return kupdate::sha256OfFile(archive); });
            const QString hex = co_await digest;
            benchmark::DoNotOptimize(hex);
            const QString comment = co_await kupdate::verifyMinisign(archive, signature);
            benchmark::DoNotOptimize(comment);
            done = true;
        };
        QCoro::Task<void> task = verify();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        stall = std::max(stall, double(worst));
    }
    state.counters["max_stall_ms"] = stall;
    state.counters["rss_growth_mb"] = std::max(0.0, peakRssMb() - rssBefore);
    kupdate::setPublicKey({});
}
BENCHMARK(BM_VerifyArchive)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
