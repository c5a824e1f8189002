// The parts list of a large work order: 100 pieces with facts, instructions, offcuts and two
// drawings each, from the answer in hand to the first painted screen (1440 × 900). Run with
// `make bench`; the goal is 300 ms.
#include "bench_support.h"
#include "screens/work_orders/piece_detail.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

// The answer is written as JSON text and parsed once, so building it stays outside the timed part.
// QString::arg fills every %1 with i and every %2 with 300 + i: piece 7 gets mark B7, drawing D-7
// and cut length 307.
kjson::Object answerOf(int count)
{
    QByteArray pieces;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            pieces += ',';
        pieces +=
            QStringLiteral(
                R"({"material_id":%1,"material_no":%1,"mark":"B%1","name":"Base plate %1",)"
                R"("quantity":"4","unit":"pcs","size":"12 × 300 × 300","grade":"SS400",)"
                R"("cut_length_mm":%2,"drawing_no":"D-%1",)"
                R"("cut":[{"text":"Plasma cut","note":"burr side down"}],)"
                R"("instructions":[{"text":"Drill 4 × Ø18"},{"text":"Mark B%1"}],)"
                R"("next_route":"Welding → Painting",)"
                R"("offcuts":[{"bar_no":"%1","standard_length_mm":6000,"rest_mm":1250,"reusable":true}],)"
                R"("drawings":[{"kind":"dxf","name":"b%1.dxf"},{"kind":"pdf","name":"b%1.pdf"}]})")
                .arg(i)
                .arg(300 + i)
                .toUtf8();
    }
    return kjson::parse(R"({"ok":true,"pieces":[)" + pieces + "]}")->as_object();
}

// Takes the answer by value, so the coroutine holds its own copy; with no co_await inside, a load
// never waits for anything.
QCoro::Task<kjson::Object> answerNow(kjson::Object answer)
{
    co_return answer;
}

void BM_HundredPiecesFirstScreen(benchmark::State &state)
{
    const kjson::Object answer = answerOf(100);
    PieceLoader load = [answer](QString, kjson::Object) { return answerNow(answer); };
    QWidget window;
    window.resize(1440, 900);
    window.show();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *list = new PieceDetailList(0, false, nullptr, 42, load, "en", 0, false, &window);
        list->resize(window.size());
        bool loaded = false;
        // Must be connected before the load finishes: a signal sent earlier would be missed, and
        // the loop below would not end.
        QObject::connect(list, &PieceDetailList::loaded, [&loaded] { loaded = true; });
        list->show();
        while (!loaded)
            QCoreApplication::processEvents();
        // One more pass delivers events the load posted, such as layout requests, before the
        // synchronous repaint.
        QCoreApplication::processEvents();
        list->repaint();
        // Manual time is given in seconds: 250,000,000 ns become 0.25, reported as 250 ms.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // Deleted after the time is taken, so teardown is not counted.
        delete list;
    }
}
BENCHMARK(BM_HundredPiecesFirstScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
