// The tickets list at scale: 2,000 appended work orders (drawing previews and person pictures
// already in the list's tiles) against 40 in the same run. Scrolling the page one step repaints
// what is in view; its 95th percentile (p95_ms) should stay within 1.5 times that of the short
// list. Appending a page of 40 to a list of 2,000 should cost at most 1.5 times appending it to
// a list of 40: nothing that grows with the list. Run with `make bench`.
#include "bench_support.h"

#include "screens/operations/tickets_list.h"
#include "ui/kit/record_row.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The ticket depends on its number alone, so equal numbers give equal content in every run and
// list. Page rebuilds the two picture addresses from the same patterns, so both places must change
// together, or the pictures it inserts no longer match the tickets.
kjson::Object ticket(int i)
{
    kjson::Object item;
    item["id"] = i;
    item["case_no"] = kjson::jstr(QStringLiteral("C-2026-%1").arg(i));
    item["title"] = kjson::jstr(
        QStringLiteral("Frames for the warehouse racks, lot %1 with a long name").arg(i));
    item["state_label"] = "Production";
    item["state_color"] = "#0d9488";
    item["state_icon"] = "fa-solid fa-industry";
    item["section_label"] = "Manufacturing";
    item["product_no"] = kjson::jstr(QStringLiteral("P-%1").arg(2200 + i));
    item["client_no"] = "C-7";
    item["client"] = "Acme Logistics";
    // Quantities cycle through 1 to 24: ticket 23 gets 24 and ticket 24 gets 1 again.
    item["qty"] = kjson::jstr(QString::number(i % 24 + 1));
    item["due"] = "2026-12-22";
    item["overdue"] = i % 7 == 3;
    item["responsible"] = "Ana Lima";
    // Twelve addresses serve the whole list, so ticket 14 shares its photo with ticket 2, while
    // each drawing preview has an address of its own.
    item["responsible_photo"] =
        kjson::jstr(QStringLiteral("https://cdn.brisel.test/p/%1.jpg").arg(i % 12));
    kjson::Object hero;
    hero["id"] = i;
    hero["ext"] = "dxf";
    hero["thumb_url"] = kjson::jstr(QStringLiteral("https://cdn.brisel.test/t/%1.png").arg(i));
    kjson::Object thumb;
    thumb["thumb_url"] = hero["thumb_url"];
    kjson::Object drawing;
    drawing["hero"] = hero;
    drawing["thumb"] = thumb;
    drawing["count"] = 2;
    item["drawing"] = drawing;
    return item;
}

// Covers the half-open range from first to first + count, so page(40, 40) holds tickets 40 to 79
// and repeats none of page(0, 40).
QList<TicketListItem> page(int first, int count)
{
    QList<TicketListItem> out;
    for (int i = first; i < first + count; ++i)
        out.append(TicketListItem::of(area::operations::TicketsItem::fromJson(ticket(i))));
    return out;
}

/// A list in a scrolling page, `count` tickets appended 40 at a time, pictures in place.
struct Page {
    QScrollArea scroll;
    // Owned by the scroll area once setWidget has taken it; valid only as long as scroll lives.
    TicketsListView *list;

    Page(int count, bool wide)
    {
        scroll.setWidgetResizable(true);
        scroll.resize(wide ? 1200 : 420, 860);
        list = new TicketsListView;
        list->setWide(wide);
        scroll.setWidget(list);
        scroll.show();
        const qreal ratio = list->devicePixelRatioF();
        QImage picture(96, 96, QImage::Format_RGB32);
        for (int i = 0; i < count; i += 40) {
            // The last chunk may be short: a count of 50 appends 40 tickets, then 10.
            list->appendItems(page(i, std::min(40, count - i)));
            for (int j = i; j < std::min(count, i + 40); ++j) {
                // The remainder keeps the hue within the 0 to 359 that fromHsv accepts; ticket 400
                // gets hue 40.
                picture.fill(QColor::fromHsv(j % 360, 120, 220));
                for (int side : {40, 52})
                    list->pictures()->insert(
                        QStringLiteral("https://cdn.brisel.test/t/%1.png").arg(j), false, ratio,
                        picture, side);
            }
        }
        for (int p = 0; p < 12; ++p)
            for (int side : {22, 24})
                list->pictures()->insert(QStringLiteral("https://cdn.brisel.test/p/%1.jpg").arg(p),
                                         true, ratio, picture, side);
        // Runs the events pending from showing and filling the list, so that this work does not
        // fall into the first timed step.
        QCoreApplication::processEvents();
    }
};

void scrollSteps(benchmark::State &state, int count, bool wide)
{
    Page view(count, wide);
    QScrollBar *bar = view.scroll.verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer clock;
    for (auto _ : state) {
        // Each step moves three single steps down. A step that would reach the end goes back to
        // the top instead, so the loop can run for any number of iterations.
        int next = bar->value() + bar->singleStep() * 3;
        if (next >= bar->maximum())
            next = 0;
        clock.start();
        bar->setValue(next);
        // repaint() paints before it returns. An update() would only queue the paint for an event
        // loop that this loop never runs, and the clock would miss it.
        view.scroll.viewport()->repaint();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    // The index is rounded down: 100 frames read index 95, the 96th smallest. It stays below the
    // size for any non-empty list, and a single frame reads index 0.
    state.counters["p95_ms"] = frames.empty() ? 0 : frames.at(size_t(frames.size() * 0.95));
}

void BM_TicketsScroll2000(benchmark::State &state)
{
    scrollSteps(state, 2000, false);
}
BENCHMARK(BM_TicketsScroll2000)->Unit(benchmark::kMillisecond);

void BM_TicketsScroll40(benchmark::State &state)
{
    scrollSteps(state, 40, false);
}
BENCHMARK(BM_TicketsScroll40)->Unit(benchmark::kMillisecond);

void BM_TicketsTableScroll2000(benchmark::State &state)
{
    scrollSteps(state, 2000, true);
}
BENCHMARK(BM_TicketsTableScroll2000)->Unit(benchmark::kMillisecond);

void BM_TicketsTableScroll40(benchmark::State &state)
{
    scrollSteps(state, 40, true);
}
BENCHMARK(BM_TicketsTableScroll40)->Unit(benchmark::kMillisecond);

// Times only the append. The list is put back to its first held tickets with the timer paused, so
// every iteration appends to the same length instead of to a growing list.
void appendPage(benchmark::State &state, int held)
{
    Page view(held, false);
    const QList<TicketListItem> next = page(held, 40);
    for (auto _ : state) {
        view.list->appendItems(next);
        state.PauseTiming();
        view.list->setItems(page(0, held));
        state.ResumeTiming();
    }
}

void BM_TicketsAppendTo2000(benchmark::State &state)
{
    appendPage(state, 2000);
}
// The count is fixed because paused time does not count towards the library's minimum run time; an
// automatic count could repeat the untimed refill of 2,000 tickets many more times.
BENCHMARK(BM_TicketsAppendTo2000)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_TicketsAppendTo40(benchmark::State &state)
{
    appendPage(state, 40);
}
BENCHMARK(BM_TicketsAppendTo40)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

// The BENCHMARK lines register their functions during static initialisation, before main starts.
int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
