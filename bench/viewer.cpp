// The document viewer with large files. PDF: a 20-page document's bytes go to the local PDF
// view; "first_page_ms" is the time until its first page shows (goal 400 ms), "max_stall_ms"
// the longest the UI thread went without handling a 5 ms timer while the other pages were
// rasterised (goal 50 ms); the same for a 40-page document. Text: a 2,000,000-character file opens
// in the text view (goal 300 ms), then "frame_ms" is one page of scrolling painted (goal 16 ms).
// Run with `make bench`.
#include "bench_support.h"

#include "shell/services.h"
#include "viewers/viewer_strings.h"
#include "viewers/viewer_views.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QByteArray drawingPdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawRect(20, 20, 550, 800);
        for (int i = 0; i < 60; ++i)
            painter.drawLine(40, 40 + i * 12, 540, 40 + (i * 37) % 760);
        painter.drawText(QPointF(40, 810), QStringLiteral("Sheet %1 of %2").arg(page).arg(pages));
    }
    painter.end();
    return bytes;
}

void pdfFirstPage(benchmark::State &state, int pages)
{
    const QByteArray pdf = drawingPdf(pages);
    double firstMs = 0;
    double stallMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        KLocalPdfView view(pdf, ViewerStrings(QStringLiteral("en")), [] { return new QWidget; });
        view.resize(1000, 800);
        view.show();
        qint64 last = clock.elapsed();
        qint64 worst = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(5);
        while (view.pages() == 0 && !view.failed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        firstMs = double(clock.nsecsElapsed()) / 1e6;
        worst = 0;
        while (!view.done() && !view.failed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        stallMs = double(worst);
    }
    state.counters["first_page_ms"] = firstMs;
    state.counters["max_stall_ms"] = stallMs;
}

void BM_PdfFirstPage(benchmark::State &state)
{
    pdfFirstPage(state, 20);
}
BENCHMARK(BM_PdfFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfFirstPage40(benchmark::State &state)
{
    pdfFirstPage(state, 40);
}
BENCHMARK(BM_PdfFirstPage40)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextOpenAndScroll(benchmark::State &state)
{
    QByteArray text;
    text.reserve(2'100'000);
    int line = 0;
    while (text.size() < 2'000'000)
        text +=
            QByteArray("Linha ") + QByteArray::number(++line) + " · corte 2000 mm, tubo 50x50x2\n";
    double openMs = 0;
    double frameMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        KTextFileView view(text, ViewerStrings(QStringLiteral("pt")));
        view.resize(1000, 800);
        view.show();
        while (!view.ready())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        view.editor()->viewport()->repaint();
        openMs = double(clock.nsecsElapsed()) / 1e6;
        QScrollBar *bar = view.editor()->verticalScrollBar();
        QElapsedTimer frames;
        frames.start();
        constexpr int kFrames = 60;
        for (int i = 0; i < kFrames; ++i) {
            bar->setValue(bar->value() + bar->pageStep());
            view.editor()->viewport()->repaint();
        }
        frameMs = double(frames.nsecsElapsed()) / 1e6 / kFrames;
    }
    state.counters["open_ms"] = openMs;
    state.counters["frame_ms"] = frameMs;
}
BENCHMARK(BM_TextOpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
