// The stock list at scale: 5,000 loaded items in the wide table and in the record rows, each
// shown at its full height inside a scrolling page as the stock screen shows them. Scrolling
// repaints a page per step while thumbnails keep arriving (ten new pictures per step, the rest
// still on their way); the goal is a 95th percentile under 16 ms. Appending a page of 25 items
// to both lists (rows built, heights measured, the lists grown) should stay under 10 ms.
// Run with `make bench`.
#include "bench_support.h"

#include "screens/stock/stock_table.h"
#include "shell/services.h"
#include "ui/kit/record_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 5000;

StockLabels labels()
{
    const kjson::Value texts = *kjson::parse(R"({"qty":"Qtd","incoming":"Entrada",
        "actions":"Detalhes","col_material":"Material","col_balance":"Saldo"})");
    return StockLabels::fromJson(&texts);
}

/// `count` list items as the page reads them from the server's rows.
QList<StockListItem> makeItems(int count, int first = 0)
{
    QList<StockListItem> items;
    items.reserve(count);
    for (int i = first; i < first + count; ++i) {
        kjson::Object item;
        item["id"] = i + 1;
        item["name"] = "Barra chata aço 1020 para estrutura metálica nº " + std::to_string(i);
        item["photo"] = i % 4 == 3 ? std::string()
                                   : "https://cdn.brisel.test/stock/" + std::to_string(i) + ".jpg";
        item["measurements"] = "50 × 6 mm";
        item["dimensions"] = std::to_string(3 + i % 4) + " m";
        item["code"] = "EST-" + std::to_string(1000 + i);
        item["qty"] = std::to_string(i % 23);
        item["min"] = "5";
        item["level_label"] = i % 23 < 5 ? "Baixo" : "Normal";
        item["level_color"] = i % 23 < 5 ? "#D97706" : "#16A34A";
        item["incoming"] = i % 6 == 1 ? "3" : "";
        item["location"] = "Galpão A · Prateleira 3";
        item["type_label"] = "Matéria-prima";
        item["category"] = "Aço";
        item["subcategory"] = "Carbono";
        items.append(StockListItem::fromJson(item));
    }
    return items;
}

/// This thread's CPU time in milliseconds: on a busy machine it shows the work of a step
/// apart from the waiting for a core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * 0.95)];
}

QImage picture(int i)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i % 360, 150, 210));
    return image;
}

/// A page that scrolls `list`, shown at its full height as the stock screen does.
struct Page {
    QScrollArea area;
    explicit Page(QWidget *list)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(list);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(1440, 900);
        area.show();
        QCoreApplication::processEvents();
    }
};

/// Scrolls a page per step and repaints, ten more thumbnails arriving before each step;
/// reports the 95th percentile of the step times (wall clock and this thread's CPU time).
void scrollWhileArriving(benchmark::State &state, QScrollArea &area, KRecordPictures *pictures,
                         QWidget *target, qreal ratio)
{
    const QList<StockListItem> items = makeItems(kItems);
    std::vector<double> steps;
    std::vector<double> cpuSteps;
    int arrived = 0;
    QScrollBar *bar = area.verticalScrollBar();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        for (int n = 0; n < 10 && arrived < kItems; ++n, ++arrived) {
            const QString photo = items.at(arrived).photo;
            if (!photo.isEmpty())
                pictures->insert(photo, false, ratio, picture(arrived), 48);
        }
        target->update();
        int next = bar->value() + bar->pageStep();
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        area.viewport()->repaint();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpuSteps.push_back(threadCpuMs() - cpuStart);
    }
    state.counters["p95_ms"] = percentile95(std::move(steps));
    state.counters["p95_cpu_ms"] = percentile95(std::move(cpuSteps));
}

void BM_StockRowsScroll(benchmark::State &state)
{
    auto *rows = new KRecordListView;
    rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QList<KRecordRowData> data;
    const StockLabels l = labels();
    for (const StockListItem &item : makeItems(kItems))
        data.append(kStockRecordRow(item, l));
    rows->setRows(data);
    Page page(rows);
    rows->setFixedHeight(rows->contentHeight());
    QCoreApplication::processEvents();
    scrollWhileArriving(state, page.area, rows->pictures(), rows->viewport(),
                        rows->devicePixelRatioF());
}
BENCHMARK(BM_StockRowsScroll)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StockTableScroll(benchmark::State &state)
{
    auto *table = new KStockTable;
    table->stockModel()->setLabels(labels());
    table->stockModel()->setItems(makeItems(kItems));
    Page page(table);
    QCoreApplication::processEvents();
    scrollWhileArriving(state, page.area, table->pictures(), table->viewport(),
                        table->devicePixelRatioF());
}
BENCHMARK(BM_StockTableScroll)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StockAppend25(benchmark::State &state)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    auto *rows = new KRecordListView;
    // As the stock screen has it: the page scrolls, the list shows every row.
    rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *table = new KStockTable;
    column->addWidget(table);
    column->addWidget(rows);
    const StockLabels l = labels();
    const QList<StockListItem> first = makeItems(kItems);
    QList<KRecordRowData> data;
    for (const StockListItem &item : first)
        data.append(kStockRecordRow(item, l));
    rows->setRows(data);
    table->stockModel()->setItems(first);
    Page page(host);
    rows->setFixedHeight(rows->contentHeight());
    int next = kItems;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<StockListItem> more = makeItems(25, next);
        next += 25;
        state.ResumeTiming();
        QList<KRecordRowData> added;
        for (const StockListItem &item : more)
            added.append(kStockRecordRow(item, l));
        rows->appendRows(std::move(added));
        rows->setFixedHeight(rows->contentHeight());
        table->stockModel()->appendItems(more);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_StockAppend25)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
