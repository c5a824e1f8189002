// Preparing receipt photos for the OCR. Preparing a 4032 × 3024 JPEG (read its size, decode it
// at 1280 pixels on its longer side, encode it as PNG) should cost at most 1.2 times a bare
// QImageReader decode at that size plus the PNG save. While the receipt editor reads a batch
// of ten such photos (two workers, the server answering at once), the UI thread's longest gap
// between two ticks of a 1 ms probe timer should stay under a tenth of one photo's preparation
// (reported beside it: the most CPU time the UI thread itself spent between two ticks).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/financial_receipts/model/receipt_ocr.h"
#include "screens/financial_receipts/receipt_editor.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

/// A phone-sized photo of a receipt: a gradient with lines of "text", as a JPEG file.
QString photo(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path;
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 4032, 3024);
    ground.setColorAt(0, QColor(236, 232, 220));
    ground.setColorAt(1, QColor(180, 176, 168));
    painter.fillRect(image.rect(), ground);
    painter.setPen(QPen(QColor(40, 40, 40), 6));
    for (int y = 300; y < 2800; y += 90)
        painter.drawLine(900, y, 900 + (y * 37) % 2200, y);
    painter.end();
    image.save(path, "JPEG", 88);
    return path;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_PrepareOcr4032(benchmark::State &state)
{
    const QString path = photo(folder(), QStringLiteral("receipt.jpg"));
    for (auto _ : state) {
        const receipts::OcrUpload upload =
            receipts::prepareOcrUpload(path, QStringLiteral("receipt.jpg"));
        if (!upload.ok || upload.bytes.isEmpty())
            state.SkipWithError("preparation failed");
        benchmark::DoNotOptimize(upload.bytes.size());
    }
}
BENCHMARK(BM_PrepareOcr4032)->Unit(benchmark::kMillisecond);

void BM_BareScaledDecode4032(benchmark::State &state)
{
    const QString path = photo(folder(), QStringLiteral("receipt.jpg"));
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setScaledSize(QSize(1280, 960));
        const QImage image = reader.read();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_BareScaledDecode4032)->Unit(benchmark::kMillisecond);

/// The CPU time of the calling thread, in milliseconds.
double uiThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class TenPhotos final : public KFilePicker {
public:
    QStringList paths;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        const QStringList chosen = paths;
        co_return chosen;
    }
};

/// The editor reads ten photos; counters: the longest UI gap and its share of one preparation.
void BM_BatchUiGap(benchmark::State &state)
{
    KScreenTestEnv env(QSize(1200, 900));
    env.server->on("POST", QStringLiteral("/api/mobile/brisel/v1/financial_receipts_page.php"),
                   KScript::json(200, "{\"data\":{\"total_amount\":1100,\"tax_amount\":100}}"));
    TenPhotos picker;
    for (int i = 0; i < 10; ++i)
        picker.paths << photo(folder(), QStringLiteral("photo%1.jpg").arg(i));
    KFilePicker::setInstance(&picker);
    // One photo's preparation is the median of five: a single timing moves by a quarter from
    // run to run on a shared machine, and the share with it.
    std::vector<double> preparations;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer one;
        one.start();
        [[maybe_unused]] const receipts::OcrUpload probeUpload =
            receipts::prepareOcrUpload(picker.paths.first(), QStringLiteral("photo0.jpg"));
        preparations.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    std::sort(preparations.begin(), preparations.end());
    const double prepMs = preparations[preparations.size() / 2];
    double longest = 0;
    double mostOwnWork = 0;
    for (auto _ : state) {
        kjson::Object values;
        values["page"] = kjson::Object();
        values["row"] = nullptr;
        values["ocr"] = true;
        auto *editor = new ReceiptEditor(values);
        KOverlayOptions options;
        options.backDismissible = false;
        options.barrierDismissible = false;
        kDetach(env.overlays()->showDialog(editor, options), QStringLiteral("bench"));
        kDrainEvents();
        QElapsedTimer gap;
        double worst = 0;
        // The UI thread's own CPU time between two ticks, apart from the time it waited for a
        // core: what a gap on a loaded machine is made of.
        double lastCpu = uiThreadCpuMs();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            worst = std::max(worst, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
            const double cpu = uiThreadCpuMs();
            mostOwnWork = std::max(mostOwnWork, cpu - lastCpu);
            lastCpu = cpu;
        });
        QEventLoop loop;
        QTimer done;
        done.setInterval(1);
        QObject::connect(&done, &QTimer::timeout, [&] {
            if (!editor->isBusy() && editor->drafts().size() == 10)
                loop.quit();
        });
        editor->findChild<QPushButton *>(QStringLiteral("rc-ocr-drop"))->click();
        gap.start();
        probe.start();
        done.start();
        loop.exec();
        probe.stop();
        longest = std::max(longest, worst);
        env.overlays()->dismissAll();
        kDrainEvents();
    }
    KFilePicker::setInstance(nullptr);
    state.counters["gap_ms"] = longest;
    state.counters["gap_share"] = longest / prepMs;
    state.counters["own_work_ms"] = mostOwnWork;
    state.counters["own_work_share"] = mostOwnWork / prepMs;
}
BENCHMARK(BM_BatchUiGap)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
