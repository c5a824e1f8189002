// The floor stock catalog's grid at scale: 600 picture cards shown in a scrolling page, as the
// catalog screen lays them out. Appending a page of 24 cards and laying the grid out again
// should stay under 30 ms; so should a resize across 700 px (4 columns to 3 and back), which
// measures every card again. Pictures have no server here, so each card keeps its initials tile
// (the same widgets, without the decoding). Run with `make bench`.
#include "bench_support.h"

#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/stock_catalog_card.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

QList<kjson::Object> catalogBenchItems(int count, int first)
{
    QList<kjson::Object> items;
    items.reserve(count);
    for (int i = first; i < first + count; ++i) {
        kjson::Object item;
        item["id"] = i + 1;
        item["name"] =
            "Chapa xadrez aço carbono 3 mm para piso de mezanino nº " + std::to_string(i);
        item["code"] = "MAT-" + std::to_string(3000 + i);
        item["dimensions_label"] = i % 3 ? "6 x " + std::to_string(100 + i) : std::string("-");
        item["current_stock"] = double(i % 7) - 1;
        item["current_stock_label"] = std::to_string(i % 7 - 1) + " pç";
        if (i % 5 == 0)
            item["purchase_requested_quantity"] = 2.5;
        items.append(std::move(item));
    }
    return items;
}

struct CatalogBenchPage {
    QScrollArea area;
    StockCatalogGrid *grid = new StockCatalogGrid;
    explicit CatalogBenchPage(int width)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(12, 12, 12, 96);
        column->addWidget(grid);
        column->addStretch(1);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(width, 900);
        grid->setItems(catalogBenchItems(600, 0), {});
        area.show();
        QCoreApplication::processEvents();
    }
};

void BM_CatalogAppend24(benchmark::State &state)
{
    CatalogBenchPage page(1440);
    int next = 600;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<kjson::Object> more = catalogBenchItems(24, next);
        next += 24;
        state.ResumeTiming();
        page.grid->appendItems(more, {});
        QCoreApplication::processEvents();
    }
    state.counters["cards"] = double(page.grid->cards().size());
}
BENCHMARK(BM_CatalogAppend24)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CatalogResizeAcross700(benchmark::State &state)
{
    CatalogBenchPage page(760);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        page.area.resize(narrow ? 700 : 760, 900);
        QCoreApplication::processEvents();
    }
    state.counters["columns"] = page.grid->columns();
}
BENCHMARK(BM_CatalogResizeAcross700)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
