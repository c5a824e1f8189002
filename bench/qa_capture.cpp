// A QA picture: rendering a 1440 × 900 page from its capture boundary and encoding it as PNG,
// as `KQaShot::shot` does for every route. Budget: 200 ms per picture.
#include "bench_support.h"
#include "desktop/qa_shot.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A page with enough text and colour to give the encoder real work.
QMainWindow *makePage()
{
    auto *window = new QMainWindow;
    auto *page = new QWidget;
    // The capture key as object name marks this widget as the boundary of the picture.
    page->setObjectName(KQaShot::kCaptureKey);
    auto *grid = new QGridLayout(page);
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 6; ++column) {
            auto *label = new QLabel(QStringLiteral("Pedido %1-%2 · 予定 ¥%3")
                                         .arg(row)
                                         .arg(column)
                                         .arg((row + 1) * (column + 3) * 1234));
            // Each row adds 1 to all three channels and each column 2 to red. The last label, row
            // 23 and column 5, gets e1dfe7, so no channel overflows and the colour keeps six
            // digits.
            label->setStyleSheet(QStringLiteral("background:#%1;padding:4px")
                                     .arg(0xC0C8D0 + row * 0x010101 + column * 0x020000, 6, 16));
            grid->addWidget(label, row, column);
        }
    }
    window->setCentralWidget(page);
    window->resize(1440, 900);
    window->show();
    // Lets the window lay itself out before any timing starts.
    QCoreApplication::processEvents();
    return window;
}

void BM_QaPicture(benchmark::State &state)
{
    // Declared first and so destroyed last: the folder outlives the shots written into it.
    QTemporaryDir out;
    std::unique_ptr<QMainWindow> window(makePage());
    KQaShot shot;
    shot.parse({QStringLiteral("--qa-shot=") + out.path()});
    for (auto _ : state)
        shot.shot(QStringLiteral("01-home"));
}
BENCHMARK(BM_QaPicture)->Unit(benchmark::kMillisecond);

// The same page without the PNG encoding, so the difference from BM_QaPicture shows roughly what
// encoding and saving cost. The image is allocated and filled inside the loop and counts too.
void BM_RenderOnly(benchmark::State &state)
{
    std::unique_ptr<QMainWindow> window(makePage());
    QWidget *page = window->centralWidget();
    for (auto _ : state) {
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        page->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
