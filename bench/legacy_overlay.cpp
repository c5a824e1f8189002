// Taking over a former installation. Goals: laying an overlay of 500 former preferences over
// the store (one removal-record check each, 50 of them removed) takes under 50 ms; merging a
// former support directory of 10,000 small files into an occupied one takes under 30 s.
#include "bench_support.h"

#include "core/prefs.h"
#include "desktop/preferences_migration.h"
#include "desktop/support_root.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFormerKeys = 500;
// The first kRemovedKeys former keys get a removal record: setting_0 to setting_49 have one,
// setting_50 to setting_499 do not.
constexpr int kRemovedKeys = 50;
constexpr int kFiles = 10000;

// A file that cannot be opened is skipped without a report, and QFile does not create parent
// folders, so the folder must exist before the call.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void installOverlay(benchmark::State &state)
{
    QTemporaryDir dir;
    // Held until the function returns. Being declared after dir, it is destroyed first, while the
    // folder still exists.
    const auto root = KServices::forTests(dir.path());
    const QString removed = dir.path() + QStringLiteral("/brisel-sandbox-migration-v1/removed");
    ksupport::safeDirectory(QFileInfo(dir.path()).canonicalFilePath() +
                            QStringLiteral("/brisel-sandbox-migration-v1/removed"));
    QVariantMap former;
    for (int i = 0; i < kFormerKeys; ++i) {
        const QString key = QStringLiteral("BRISEL::setting_%1").arg(i);
        // Every third key, 167 of the 500, holds a string list and the other 333 a plain string,
        // so the overlay carries both kinds of value.
        former.insert(key, i % 3 == 0
                               ? QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                               : QVariant(QStringLiteral("value %1").arg(i)));
        if (i < kRemovedKeys) {
            // A record is an empty file that names its key only by digest: the 64 hex digits of
            // the SHA-256 of the key's UTF-8 text, then the suffix.
            const QByteArray digest =
                QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
            writeFile(removed + u'/' + QString::fromLatin1(digest) + QStringLiteral(".removed"),
                      {});
        }
    }
    // canonicalFilePath returns an empty string for a path that does not exist, so this must come
    // after the folder is made.
    const QString canonicalRemoved = QFileInfo(removed).canonicalFilePath();
    // Filtering the former map is timed along with the install; the map and the record files are
    // made once, before the loop.
    for (auto _ : state) {
        KPrefs::instance().installOverlay(std::make_shared<MacLegacyPreferences>(
            MacLegacyPreferences::filter(former), canonicalRemoved));
    }
    state.counters["shown"] = double(KPrefs::instance().keys().size());
}
BENCHMARK(installOverlay)->Unit(benchmark::kMillisecond);

void mergeSmallFiles(benchmark::State &state)
{
    for (auto _ : state) {
        // The tree is built off the clock, and in a new temporary folder on each pass, so no pass
        // meets files that an earlier merge has already handled.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        const QString legacy = base + QStringLiteral("/legacy");
        const QString current = base + QStringLiteral("/current");
        QDir().mkpath(current);
        // This one file is what makes the current folder occupied.
        writeFile(current + QStringLiteral("/mine.txt"), "present");
        for (int folder = 0; folder < 100; ++folder) {
            const QString path = legacy + QStringLiteral("/f%1").arg(folder);
            QDir().mkpath(path);
            for (int i = 0; i < kFiles / 100; ++i)
                writeFile(path + QStringLiteral("/%1.json").arg(i), "{\"cached\":true}");
        }
        state.ResumeTiming();
        const KSupportChoice choice = ksupport::selectMacSupportRootNow(legacy, current);
        benchmark::DoNotOptimize(choice);
    }
}
BENCHMARK(mergeSmallFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
