// The sales-and-design board at 1920 × 1080 with 200 rows in each of its six blocks.
// - a rebuild of the whole board (header, halves, key figures, blocks with their visible rows,
//   footer) should take at most 10 ms;
// - while a page turns (the 550 ms slide of every paged block), painting one frame of the
//   board should take at most 16 ms;
// - for comparison, one frame of the board at rest (nothing moving).
// Run with `make bench` (or build/dev/bench/tv_board).
#include "bench_support.h"

#include "sales_board.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

using namespace std::chrono_literals;

namespace {

using namespace sales_bench;

void rebuildBoard(benchmark::State &state)
{
    Board board(0);
    for (auto _ : state) {
        board.rebuildAnew();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(rebuildBoard)->Unit(benchmark::kMillisecond);

void pageTurnFrame(benchmark::State &state)
{
    Board board(1);
    QGraphicsScene *scene = board.view->frame()->scene();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Every paged block turns its page; the slides run while the frames are painted.
    board.clock.advance(10s);
    board.view->flush();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHints(board.view->frame()->renderHints());
        scene->render(&painter, QRectF(0, 0, 1920, 1080), scene->sceneRect());
        painter.end();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(pageTurnFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same frame at rest (no page turning): what every frame costs besides the slides.
void restingFrame(benchmark::State &state)
{
    Board board(0);
    QGraphicsScene *scene = board.view->frame()->scene();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHints(board.view->frame()->renderHints());
        scene->render(&painter, QRectF(0, 0, 1920, 1080), scene->sceneRect());
        painter.end();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(restingFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
