// A strip of 50 picked photos, each a 12-megapixel JPEG: building the strip, laying it out and
// showing every chip's thumbnail (decoded scaled in the worker pool) should take under 300 ms,
// with under 50 MB of extra memory at the peak (resident set, sampled while it runs).
// Run with `make bench`.
#include "bench_support.h"

#include "screens/reports/report_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 50;

/// The resident set of this process in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

/// 50 copies of one 4000 × 3000 photo-like JPEG (gradients and noise, so it compresses as a
/// photo does), made once per run.
const QList<RPickedFile> &photos()
{
    static QTemporaryDir dir;
    static QList<RPickedFile> files;
    if (!files.isEmpty())
        return files;
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(0x47, 0x55, 0x69));
    sky.setColorAt(1, QColor(0xE2, 0xE8, 0xF0));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 4000; ++i) {
        painter.fillRect(QRect(random.bounded(4000), random.bounded(3000), 40, 40),
                         QColor::fromRgb(random.generate() | 0xFF000000));
    }
    painter.end();
    const QString first = dir.filePath(QStringLiteral("photo-0.jpg"));
    image.save(first, "JPG", 88);
    for (int i = 0; i < kPhotos; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        if (i > 0)
            QFile::copy(first, path);
        files.append(RPickedFile::fromPath(path));
    }
    return files;
}

void BM_StripOfPhotos(benchmark::State &state)
{
    const QList<RPickedFile> &files = photos();
    double worstPeak = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1440, 900);
        window.show();
        QApplication::processEvents();
        const qint64 before = residentBytes();
        qint64 peak = before;
        QElapsedTimer timer;
        timer.start();
        auto *strip = new RPickedStrip(
            files, [](int) {}, &window);
        strip->setGeometry(0, 0, 1440, strip->heightForWidth(1440));
        strip->show();
        const QList<RPickedTile *> chips = strip->chips();
        while (
            !std::all_of(chips.begin(), chips.end(), [](RPickedTile *c) { return c->settled(); })) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            peak = std::max(peak, residentBytes());
        }
        strip->repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        worstPeak = std::max(worstPeak, double(peak - before) / (1024.0 * 1024.0));
        if (std::any_of(chips.begin(), chips.end(),
                        [](RPickedTile *c) { return c->thumb().isNull(); }))
            state.SkipWithError("a thumbnail did not decode");
    }
    state.counters["extra_peak_mb"] = worstPeak;
    state.counters["chips"] = kPhotos;
}
BENCHMARK(BM_StripOfPhotos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
