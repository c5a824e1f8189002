// Start-up over a profile holding many stored pages: 2,000 page snapshots of 50 KiB across
// three users, against an empty profile. Goal: the time to the first frame and the resident
// memory do not grow with the stored pages (within 10 % of the empty profile).
#include "bench_support.h"
#include "first_frame.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

namespace {

constexpr int kPages = 2000;
constexpr int kUsers = 3;
constexpr int kPageBytes = 50 * 1024;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

/// A profile whose store holds `pages` snapshots, written the way an earlier build left them
/// (among the preferences), then opened once so any one-time move is done before measuring.
void fillProfile(const QString &dir, int pages)
{
    {
        const auto root = KServices::forTests(dir); // creates the store
    }
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(dir + QStringLiteral("/prefs.sqlite")).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    // The former layout's table; a store that moved its snapshots already keeps it empty.
    sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 1, ?2)", -1,
                       &insert, nullptr);
    QByteArray page = R"({"rows":[)";
    while (page.size() < kPageBytes)
        page += R"({"id":12345,"title":"Relatório semanal de ponto","state":"open"},)";
    page.chop(1);
    page += "]}";
    for (int i = 0; i < pages; ++i) {
        const QByteArray key =
            "snap1:velmar:" + QByteArray::number(i % kUsers + 1) + ":page" + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, page.constData(), int(page.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        const auto root = KServices::forTests(dir); // the one-time move, if this build makes one
    }
}

void firstFrameWithStoredPages(benchmark::State &state)
{
    const int pages = int(state.range(0));
    QTemporaryDir dir;
    fillProfile(dir.path(), pages);
    qint64 grown = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        const qint64 elapsed = kIntroFirstFrameNs(
            dir.path(), [&] { grown = std::max(grown, residentBytes() - before); });
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    state.counters["resident_growth_mib"] = double(grown) / (1024.0 * 1024.0);
}
BENCHMARK(firstFrameWithStoredPages)
    ->Arg(0)
    ->Arg(kPages)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
