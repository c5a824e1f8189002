// Reading QR codes from camera pictures on the floor's scan page.
//
// Goals: a 1280×720 picture holding one QR code is read in under 40 ms (median) off the UI
// thread, and the UI thread spends under 2 ms per delivered picture (handing it to the reader
// and taking the result back). Run with --benchmark_repetitions=9 for medians.
#include "bench_support.h"

#include "ui/scan/camera_source.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

/// A camera-like picture: grey background, one QR code a quarter of the height, off centre.
QImage qrFrame()
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor(0x90, 0x90, 0x90));
    QPainter painter(&image);
    painter.fillRect(QRect(520, 220, 300, 300), Qt::white);
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setMargin(1)
                                        .encode(L"OS-1001/ST-12/MAT-7", 260, 260);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y))
                painter.fillRect(540 + x, 240 + y, 1, 1, QColor(0x20, 0x20, 0x20));
        }
    }
    return image;
}

/// The reading itself, as the thread pool runs it.
void BM_QrReadPicture(benchmark::State &state)
{
    const QImage frame = qrFrame();
    for (auto _ : state) {
        const QStringList codes = kReadCodes(frame);
        if (codes.size() != 1)
            state.SkipWithError("the code was not read");
        benchmark::DoNotOptimize(codes);
    }
}
BENCHMARK(BM_QrReadPicture)->Unit(benchmark::kMillisecond);

/// A delivered picture end to end: offered on the UI thread, read off it, the result back on
/// the UI thread. Wall time per picture, and the UI thread's own share as a counter.
void BM_QrDeliveredPicture(benchmark::State &state)
{
    const KCameraFrame frame{{}, qrFrame()};
    KFrameReader reader;
    bool received = false;
    qint64 uiNanos = 0;
    QObject::connect(&reader, &KFrameReader::read, &reader,
                     [&](const QImage &, const QStringList &codes) {
                         QElapsedTimer taken;
                         taken.start();
                         benchmark::DoNotOptimize(codes.value(0).trimmed().isEmpty());
                         received = true;
                         uiNanos += taken.nsecsElapsed();
                     });
    qint64 pictures = 0;
    for (auto _ : state) {
        received = false;
        QElapsedTimer handing;
        handing.start();
        reader.offer(frame);
        uiNanos += handing.nsecsElapsed();
        while (!received) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::yieldCurrentThread();
        }
        ++pictures;
    }
    state.counters["ui_ms_per_picture"] =
        benchmark::Counter(double(uiNanos) / 1e6 / double(std::max<qint64>(1, pictures)));
}
BENCHMARK(BM_QrDeliveredPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
