// A signed-in start against a plain Qt window, each a fresh process started from here:
//   BM_SignedInStart     the program itself (`BRISEL --qa-shot`, a signed-in QA session, the home
//                        route) against the sample server, offscreen on a 1920 × 1080 screen
//                        (its window takes its default 1280 × 820 frame there, the desktop home),
//                        started again after a first, unmeasured start left the home's page in
//                        the cache: each measured start shows the cached page;
//   BM_PlainWindowStart  `brisel-plain-window` (bench/plain_window): a QMainWindow with one label
//                        at the same size, linking Qt Widgets alone;
//   BM_PlainWindowAppLibsStart  the same window linking App as well (`brisel-plain-window-app-
//                        libs`): it loads every library the program loads and makes App's static
//                        objects, and does nothing else of the program's; rows without a goal
//                        tell that loading from the program's own work.
// Every figure runs from the spawn of the process, as a user who launched it feels it:
// "first_frame_ms" to the window's first frame (the program's own first-frame stamp, the plain
// window's stamp taken the same way: after the update request that paints the window),
// "page_shown_ms" to the program's first frame that shows the home's page (its content-frame
// stamp: every screen on show has its page), which may be a later frame than the first. Beside
// them the program's own stopwatch: "from_start_object_ms" from its start-up object to its first
// frame, and "before_start_object_ms" the rest of its first frame (loading the libraries, Qt's
// application and platform objects, the services). "peak_rss_mb" is the process's peak resident
// size (its VmHWM, read just before it is ended 1.5 s after the first frame, the home's answer
// shown); not its rusage: a process started with posix_spawn runs in the bench's memory until it
// loads its program, so its rusage peak is never below the bench's own. Beside it
// "anon_rss_mb", the anonymous part of what it holds then (RssAnon), which the page cache does
// not move as it moves the peak's library and font pages. Goals, against the window
// linked to the same libraries (what the program adds to what it is made of): the home's page
// shown at most 1.5x its first frame, the peak at most 1.3x its peak; the rows against the plain
// Qt window have no goal. Every process sees the same private home, XDG folders and offscreen
// screen. Run with `make bench BENCH=signed_in_start`.
#include "bench_support.h"

#include "core/json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char **environ;

namespace {

constexpr int kSettleMs = 1500;

/// What process `pid` holds resident, in MB (0 for a figure that cannot be read): the largest
/// resident size it has had in its own program (VmHWM), library and font file pages included,
/// and the anonymous part of what it holds now (RssAnon: its heap and the pages it wrote),
/// which the page cache does not move.
struct Resident {
    double peakMb = 0;
    double anonMb = 0;
};

Resident residentOf(pid_t pid)
{
    Resident resident;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return resident;
    const auto megabytes = [](const QByteArray &line, qsizetype nameLength) {
        return line.mid(nameLength).trimmed().split(' ').value(0).toDouble() / 1024.0;
    };
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            resident.peakMb = megabytes(line, 6);
        else if (line.startsWith("RssAnon:"))
            resident.anonMb = megabytes(line, 8);
    }
    return resident;
}

/// The wall-clock time a QA run stamped into `path` ("epochMs"), once the file is there;
/// `firstFrameMs`, when given, takes the run's "firstFrameMs".
std::optional<qint64> stampEpoch(const QString &path, double *firstFrameMs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<kjson::Value> timing = kjson::parse(file.readAll());
    if (!timing || !timing->is_object())
        return std::nullopt;
    const qint64 epoch = kjson::integer(timing->as_object(), "epochMs");
    if (firstFrameMs)
        *firstFrameMs = double(kjson::integer(timing->as_object(), "firstFrameMs"));
    return epoch > 0 ? std::optional<qint64>(epoch) : std::nullopt;
}

/// The private folders and offscreen screen both processes run in.
struct Sandbox {
    QTemporaryDir dir;
    std::vector<std::string> env;

    Sandbox()
    {
        for (const char *sub : {"home", "config", "data", "cache", "state", "runtime"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile screens(dir.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"windowFrameMargins": false, "screens": [{"name": "bench", "x": 0,
                "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,
                "dpr": 1}]})");
        const QByteArray root = dir.path().toLocal8Bit();
        for (char **e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
                name == "DBUS_SESSION_BUS_ADDRESS" || name == "HOME" ||
                name.rfind("XDG_", 0) == 0 || name == "QT_QPA_PLATFORM")
                continue;
            env.push_back(entry);
        }
        env.push_back("HOME=" + root.toStdString() + "/home");
        env.push_back("XDG_CONFIG_HOME=" + root.toStdString() + "/config");
        env.push_back("XDG_DATA_HOME=" + root.toStdString() + "/data");
        env.push_back("XDG_CACHE_HOME=" + root.toStdString() + "/cache");
        env.push_back("XDG_STATE_HOME=" + root.toStdString() + "/state");
        env.push_back("XDG_RUNTIME_DIR=" + root.toStdString() + "/runtime");
        env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + root.toStdString() +
                      "/screens.json");
    }
};

struct Launch {
    double firstFrameMs = -1;
    double pageMs = -1;
    double peakRssMb = 0;
    double anonRssMb = 0;
    QString fault;
};

/// Spawns `program` with `arguments`, waits for `stamp` to hold the first frame's wall clock
/// (read by `stampOf`), lets it settle and ends it; answers the figures.
Launch launch(const Sandbox &box, const QString &program, const QStringList &arguments,
              const QString &stampPath, const std::function<std::optional<qint64>()> &stampOf,
              const std::vector<std::string> &extraEnv = {},
              const std::function<std::optional<qint64>()> &pageStampOf = {})
{
    Launch result;
    std::vector<std::string> args{program.toStdString()};
    for (const QString &a : arguments)
        args.push_back(a.toStdString());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = box.env;
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> envp;
    for (std::string &e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    QFile::remove(stampPath);
    pid_t pid = 0;
    const qint64 spawnedAt = QDateTime::currentMSecsSinceEpoch();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        result.fault = QStringLiteral("cannot start ") + program;
        return result;
    }
    std::optional<qint64> stamp;
    for (int waited = 0; waited < 30000 && !stamp; waited += 2) {
        QThread::msleep(2);
        stamp = stampOf();
        int status = 0;
        if (!stamp && waitpid(pid, &status, WNOHANG) == pid) {
            result.fault = program + QStringLiteral(" ended before its first frame");
            return result;
        }
    }
    if (stamp) {
        result.firstFrameMs = double(*stamp - spawnedAt);
        QThread::msleep(kSettleMs);
        if (pageStampOf) {
            if (const std::optional<qint64> page = pageStampOf())
                result.pageMs = double(*page - spawnedAt);
            else
                result.fault = program + QStringLiteral(" showed no page by then");
        }
    } else {
        result.fault = program + QStringLiteral(" showed no frame in 30 s");
    }
    const Resident resident = residentOf(pid);
    result.peakRssMb = resident.peakMb;
    result.anonRssMb = resident.anonMb;
    if (result.peakRssMb <= 0 && result.fault.isEmpty())
        result.fault = program + QStringLiteral(": no peak resident size in /proc");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

void report(benchmark::State &state, const std::vector<Launch> &runs)
{
    double frame = 0;
    double rss = 0;
    double anon = 0;
    for (const Launch &run : runs) {
        frame += run.firstFrameMs;
        rss += run.peakRssMb;
        anon += run.anonRssMb;
    }
    state.counters["first_frame_ms"] = frame / double(runs.size());
    double page = 0;
    for (const Launch &run : runs)
        page += run.pageMs;
    if (page > 0)
        state.counters["page_shown_ms"] = page / double(runs.size());
    state.counters["peak_rss_mb"] = rss / double(runs.size());
    state.counters["anon_rss_mb"] = anon / double(runs.size());
}

QString binDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
}

/// Starts the plain window `name` (in bin/) again and again, timing its first frame.
void plainWindowStart(benchmark::State &state, const QString &name)
{
    Sandbox box;
    const QString stampPath = box.dir.filePath(QStringLiteral("plain-frame.txt"));
    std::vector<Launch> runs;
    for (auto _ : state) {
        Launch run = launch(box, binDir() + u'/' + name, {stampPath}, stampPath,
                            [&]() -> std::optional<qint64> {
                                QFile file(stampPath);
                                if (!file.open(QIODevice::ReadOnly))
                                    return std::nullopt;
                                bool ok = false;
                                const qint64 at = file.readAll().toLongLong(&ok);
                                return ok ? std::optional<qint64>(at) : std::nullopt;
                            });
        if (!run.fault.isEmpty()) {
            const std::string why = run.fault.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(run.firstFrameMs / 1e3);
        runs.push_back(run);
    }
    report(state, runs);
}

void BM_PlainWindowStart(benchmark::State &state)
{
    plainWindowStart(state, QStringLiteral("brisel-plain-window"));
}
BENCHMARK(BM_PlainWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainWindowAppLibsStart(benchmark::State &state)
{
    plainWindowStart(state, QStringLiteral("brisel-plain-window-app-libs"));
}
BENCHMARK(BM_PlainWindowAppLibsStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SignedInStart(benchmark::State &state)
{
    const QString bin = binDir();
    Sandbox box;
    QProcess server;
    server.start(bin + QStringLiteral("/brisel-sample-server"), {QStringLiteral("--port"), "0"});
    QByteArray banner;
    while (server.waitForReadyRead(10000)) {
        banner += server.readAllStandardOutput();
        if (banner.contains('\n'))
            break;
    }
    const int at = banner.indexOf("listening ");
    if (at < 0) {
        state.SkipWithError("the sample server did not start");
        return;
    }
    const QByteArray port = banner.mid(at + 10).trimmed();
    const std::string origin = "http://127.0.0.1:" + port.toStdString();
    const std::vector<std::string> hosts{
        "BRISEL_DEV_HOSTS=core.brisel.test=" + origin + ",acme.brisel.test=" + origin +
        ",demo.brisel.test=" + origin + ",app.brisel.test=" + origin};
    const QString out = box.dir.filePath(QStringLiteral("qa"));
    const QString sessionCopy = box.dir.filePath(QStringLiteral("session.json"));
    QFile::copy(QStringLiteral(BRISEL_BENCH_SOURCE_DIR "/tools/sample_server/qa/session.json"),
                sessionCopy);
    const QString stampPath = out + QStringLiteral("/first-frame.json");
    const QString pageStampPath = out + QStringLiteral("/content-frame.json");
    std::vector<Launch> runs;
    // The program's own figure: from its start-up object to the first frame.
    double startMs = 0;
    double startTotal = 0;
    const auto start = [&]() {
        QDir(out).removeRecursively();
        return launch(
            box, bin + QStringLiteral("/BRISEL"),
            {QStringLiteral("--qa-shot=") + out, QStringLiteral("--qa-session=") + sessionCopy,
             QStringLiteral("--qa-size=1440x900"), QStringLiteral("--qa-routes=home")},
            stampPath, [&]() { return stampEpoch(stampPath, &startMs); }, hosts,
            [&]() { return stampEpoch(pageStampPath, nullptr); });
    };
    // A signed-in user has been here before: one start, not measured, leaves the home's page in
    // the cache, as the last session would have.
    if (const Launch seed = start(); !seed.fault.isEmpty()) {
        const std::string why = seed.fault.toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        Launch run = start();
        if (!run.fault.isEmpty()) {
            const std::string why = run.fault.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(run.pageMs / 1e3);
        runs.push_back(run);
        startTotal += startMs;
    }
    server.kill();
    server.waitForFinished();
    report(state, runs);
    const double own = startTotal / double(runs.size());
    state.counters["from_start_object_ms"] = own;
    double frame = 0;
    for (const Launch &run : runs)
        frame += run.firstFrameMs;
    state.counters["before_start_object_ms"] = frame / double(runs.size()) - own;
}
BENCHMARK(BM_SignedInStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
