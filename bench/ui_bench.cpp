// Speed goals of the look and the picture cache:
// - re-applying the theme on a scale change with about 500 widgets: < 150 ms;
// - a cached 12-megapixel JPEG in a 120 × 80 view, decoded at its shown width: first paint
//   < 50 ms (compared with the same picture decoded at full size);
// - pruning 160 MiB in 2,000 files while a 10 ms heartbeat runs: no UI-thread gap over 50 ms
//   (counter "max_gap_ms").
#include "bench_support.h"
#include "core/media_cache.h"
#include "shell/services.h"
#include "ui/image/image.h"
#include "ui/theme/theme.h"

#include "test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Builds 125 groups of four widgets, 500 in all. The layout belongs to the window, so each added
// widget becomes its child and is destroyed with it.
void themeReapply(benchmark::State &state)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    for (int i = 0; i < 125; ++i) {
        auto *label = new QLabel(QStringLiteral("Etiqueta %1").arg(i));
        KTheme::setRole(label, i % 2 ? KTheme::Type::Body : KTheme::Type::Title);
        layout->addWidget(label);
        layout->addWidget(new QPushButton(QStringLiteral("Botão")));
        layout->addWidget(new QLineEdit);
        layout->addWidget(new QCheckBox(QStringLiteral("Opção")));
    }
    window.show();
    // Handles the events of the first show here, to keep them out of the timed loop.
    QCoreApplication::processEvents();
    bool big = false;
    for (auto _ : state) {
        // Flips the scale so that each pass is a real change: the first applies 1.15, the
        // twentieth ends on 1.0 again.
        big = !big;
        KTheme::apply(QStringLiteral("pt"), big ? 1.15 : 1.0);
        window.ensurePolished();
        // Polishing and layout can otherwise wait until a later event or show; forcing both here
        // puts their cost inside the measured time.
        for (QWidget *w : window.findChildren<QWidget *>())
            w->ensurePolished();
        layout->activate();
    }
    state.counters["widgets"] = double(window.findChildren<QWidget *>().size());
}
BENCHMARK(themeReapply)->Unit(benchmark::kMillisecond)->Iterations(20);

QByteArray bigJpeg()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor(0x00, 0x7B, 0xFF));
    g.setColorAt(1, QColor(0xF5, 0x9E, 0x0B));
    p.fillRect(image.rect(), g);
    // The squares scatter detail over the gradient and stay inside the picture: x is at most 3899
    // + 80 = 3979 of 4000, y at most 2899 + 80 = 2979 of 3000.
    for (int i = 0; i < 200; ++i)
        p.fillRect(QRect((i * 97) % 3900, (i * 53) % 2900, 80, 80), QColor::fromHsv(i, 200, 200));
    p.end();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPG", 90);
    return out.data();
}

/// Shows a cached picture in a fresh run (no memory cache) and waits for its first paint.
void firstPaint(benchmark::State &state, bool resize)
{
    const QString url = QStringLiteral("https://elsewhere.example/big.jpg");
    KCachedImage::resetRun();
    const QString dir = KCachedImage::cacheDirectory();
    if (dir.isEmpty()) {
        state.SkipWithError("no cache directory");
        return;
    }
    // Stores the picture under the name the cache derives from this URL, so that the view can find
    // it on disk.
    QFile file(dir + QLatin1Char('/') + KCachedImage::fileName(url));
    file.open(QIODevice::WriteOnly);
    file.write(bigJpeg());
    file.close();
    for (auto _ : state) {
        KCachedImage::resetRun();
        KImage::Options options;
        options.url = url;
        options.width = 120;
        options.height = 80;
        options.radius = 8;
        options.resize = resize;
        options.devicePixelRatio = 1;
        KImage view(options);
        QEventLoop settled;
        QObject::connect(&view, &KImage::settled, &settled, &QEventLoop::quit);
        view.show();
        // The view may have settled during show(). Its signal would then be past, a quit() before
        // exec() has no effect, and the loop would wait forever.
        if (view.state() == KImage::State::Loading)
            settled.exec();
        // Renders the widget at once into a pixmap, so the paint falls inside the timed pass.
        const QPixmap painted = view.grab();
        benchmark::DoNotOptimize(painted);
        // Shows the width the picture was really decoded at, which tells the two variants apart.
        state.counters["decoded_width"] = view.picture().width();
    }
}

/// Goal: < 50 ms. The full-size decode below is the reference it is compared with.
void cachedBigJpegFirstPaint(benchmark::State &state)
{
    firstPaint(state, true);
}
BENCHMARK(cachedBigJpegFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void cachedBigJpegFirstPaintFullDecode(benchmark::State &state)
{
    firstPaint(state, false);
}
BENCHMARK(cachedBigJpegFirstPaintFullDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

void pruneWithHeartbeat(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        KCachedImage::resetRun();
        // Works out the path without cacheDirectory(), since that call would start the pruning
        // before the files exist.
        const QString dir =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/kimg";
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        // Whole-number division: 167,772,160 / 2000 gives 83,886 bytes per file.
        constexpr qint64 kFileBytes = 160LL * 1024 * 1024 / 2000;
        for (int i = 0; i < 2000; ++i) {
            QFile f(dir + QStringLiteral("/f%1").arg(i));
            f.open(QIODevice::WriteOnly);
            f.resize(kFileBytes); // sparse
        }
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 maxGap = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            // Measures from one beat to the next, so even an idle thread reports about 10 ms; a
            // thread blocked for 70 ms shows up as a gap of at least that.
            maxGap = std::max(maxGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        heartbeat.start(10);
        (void)KCachedImage::cacheDirectory(); // starts the pruning in the background
        // 1250 files of 83,886 bytes are 104,857,500 bytes, just under 100 MiB. The result of the
        // wait is ignored, so "files_left" is what shows whether the pruning got that far.
        kRunUntil([&] { return QDir(dir).entryList(QDir::Files).size() <= 1250; }, 20000);
        heartbeat.stop();
        state.counters["max_gap_ms"] = double(maxGap);
        state.counters["files_left"] = double(QDir(dir).entryList(QDir::Files).size());
    }
}
BENCHMARK(pruneWithHeartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication exists, because its constructor loads the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Moves the cache location into the temporary directory. The pruning benchmark deletes its
    // cache folder recursively, and without this line that would be the user's own. Being declared
    // first, the directory also outlives the application and the services.
    qputenv("XDG_CACHE_HOME", home.path().toUtf8() + "/cache");
    QApplication app(argc, argv);
    auto services = KServices::forTests(home.path() + "/data");
    KTheme::apply(QStringLiteral("pt"), 1.0);
    return kRunBenchmarks(argc, argv);
}
