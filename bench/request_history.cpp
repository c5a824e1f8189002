// The request history's list at scale, as the history screen fills it. First paint: an answer of
// 1,000 rows is read, turned into rows and painted in a page that shows them at full height
// (goal under 50 ms). Append: with 1,000 rows shown, a further page of 50 rows is added and
// painted (goal under 10 ms); the rows shown before must not be built again, which the
// "resets" counter reports (0 expected). Run with `make bench`.
#include "bench_support.h"

#include "screens/requests/request_history_screen.h"
#include "screens/requests/requests.h"
#include "shell/services.h"
#include "ui/kit/record_list.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

kjson::Object answer(int first, int count)
{
    kjson::Array items;
    for (int i = first; i < first + count; ++i) {
        kjson::Object item;
        item["id"] = i + 1;
        item["kind"] = i % 3 == 0 ? "overtime" : i % 3 == 1 ? "absence" : "correction";
        item["type_label"] = "Hora extra";
        item["date"] = "2026-03-02";
        item["subject"] = "Ana Souza";
        item["subject_initials"] = "AS";
        item["requested"] = "08:00 – 18:30";
        item["original"] = "08:00 – 17:52";
        item["merge_times"] = i % 3 == 2;
        item["reason"] = "Entrega urgente do pedido " + std::to_string(1000 + i);
        item["status"] = i % 2 ? "approved" : "pending";
        item["status_label"] = i % 2 ? "Aprovado" : "Aguardando";
        item["approver"] = "Marina Costa";
        items.push_back(std::move(item));
    }
    kjson::Object page;
    page["title"] = "Meus pedidos";
    page["items"] = std::move(items);
    page["page"] = 1;
    page["total_pages"] = 1000;
    page["columns"] = kjson::parse(R"({"approver":"Aprovador"})")->as_object();
    return page;
}

/// The history's list as the screen shows it: every row at its full height in a scrolling page.
struct HistoryPage {
    QScrollArea area;
    KRecordListView *list = new KRecordListView;
    HistoryPage()
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(list);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(1440, 900);
        area.show();
        QCoreApplication::processEvents();
    }
    void show(const kjson::Object &page, bool append)
    {
        // The answer is read where it arrives, as the screen does.
        const RequestHistoryPage decoded = RequestHistoryPage::fromJson(page);
        const int first = append ? list->recordModel()->rowCount() : 0;
        QList<KRecordRowData> rows;
        rows.reserve(decoded.items.size());
        for (const RequestHistoryRow &item : decoded.items)
            rows.append(RequestHistoryScreen::recordRow(item, decoded.approverColumn,
                                                        first + int(rows.size())));
        if (append)
            list->appendRows(std::move(rows));
        else
            list->setRows(std::move(rows));
        list->setFixedHeight(list->contentHeight());
        QCoreApplication::processEvents();
        area.viewport()->repaint();
    }
};

void BM_HistoryFirstPaint(benchmark::State &state)
{
    HistoryPage page;
    for (auto _ : state) {
        state.PauseTiming();
        const kjson::Object answer1000 = answer(0, 1000);
        state.ResumeTiming();
        page.show(answer1000, false);
    }
}
BENCHMARK(BM_HistoryFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HistoryAppend50(benchmark::State &state)
{
    HistoryPage page;
    page.show(answer(0, 1000), false);
    int resets = 0;
    QObject::connect(page.list->recordModel(), &QAbstractItemModel::modelReset,
                     [&resets] { ++resets; });
    int next = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const kjson::Object answer50 = answer(next, 50);
        next += 50;
        state.ResumeTiming();
        page.show(answer50, true);
    }
    state.counters["resets"] = resets;
    state.counters["rows"] = page.list->recordModel()->rowCount();
}
BENCHMARK(BM_HistoryAppend50)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
