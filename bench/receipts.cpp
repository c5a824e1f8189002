// The expense receipts ledger at scale. Grouping 5,000 receipts by payment and summing them
// (the ledger's groups and the totals strip's sums) should cost at most 3 times a plain loop
// that reads each row's amount and tax. Opening a group of 500 receipts in the wide ledger (the
// table built, laid out and painted in the page) should cost at most 2 times showing the same
// rows in a KRecordListView. Run with `make bench`.
#include "bench_support.h"

#include "screens/financial_receipts/model/receipt_ledger.h"
#include "screens/financial_receipts/receipt_widgets.h"
#include "ui/kit/record_list.h"
#include "ui/kit/record_row.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

QList<kjson::Object> receiptRows(int count)
{
    const char *const brands[] = {"VISA", "AMEX", "", "JCB"};
    QList<kjson::Object> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        kjson::Object row;
        row["id"] = i + 1;
        row["receipt_date"] =
            kjson::jstr(QStringLiteral("2025-04-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        row["category"] = "Combustível";
        row["store_name"] = kjson::jstr(QStringLiteral("ENEOS Hamamatsu %1").arg(i));
        row["payment_type"] = i % 5 == 0 ? "cash" : i % 7 == 0 ? "bank" : "card";
        row["card_brand"] = brands[i % 4];
        // Amounts come as numbers and as numeric texts.
        if (i % 3 == 0)
            row["amount"] = kjson::jstr(QString::number(1000 + i));
        else
            row["amount"] = 1000.5 + i;
        row["tax_amount"] = 90.0 + i % 10;
        row["tax_rate"] = "10";
        row["expense_department"] = i % 2 ? "logistics" : "sales";
        row["image_path"] = i % 2 ? "r/1.png" : "";
        rows.append(std::move(row));
    }
    return rows;
}

void BM_GroupAndSum5000(benchmark::State &state)
{
    const QList<kjson::Object> rows = receiptRows(5000);
    for (auto _ : state) {
        const receipts::Ledger ledger =
            receipts::ledger(rows, QStringLiteral("現金"), QStringLiteral("—"));
        benchmark::DoNotOptimize(ledger.groups.size());
        benchmark::DoNotOptimize(ledger.sums.net);
    }
}
BENCHMARK(BM_GroupAndSum5000)->Unit(benchmark::kMicrosecond);

void BM_ReadAmounts5000(benchmark::State &state)
{
    const QList<kjson::Object> rows = receiptRows(5000);
    for (auto _ : state) {
        double total = 0;
        for (const kjson::Object &row : rows)
            total += kjson::real(row, "amount") + kjson::real(row, "tax_amount");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadAmounts5000)->Unit(benchmark::kMicrosecond);

/// A page as the screen holds it: a scroll area at 1440 pixels with a column inside.
struct Page {
    QScrollArea scroll;
    QWidget *column = nullptr;
    QVBoxLayout *layout = nullptr;

    Page()
    {
        scroll.setWidgetResizable(true);
        scroll.resize(1440, 900);
        column = new QWidget;
        layout = new QVBoxLayout(column);
        scroll.setWidget(column);
        scroll.show();
        QCoreApplication::processEvents();
    }
    void show(QWidget *body)
    {
        layout->addWidget(body);
        QCoreApplication::processEvents();
        scroll.viewport()->grab();
    }
};

void BM_OpenGroup500Table(benchmark::State &state)
{
    const QList<kjson::Object> rows = receiptRows(500);
    QList<const kjson::Object *> group;
    for (const kjson::Object &row : rows)
        group.append(&row);
    const QStringList headers{"Data",  "Categoria", "Loja",  "Bandeira", "Taxa",
                              "Valor", "Imposto",   "Saldo", "Ações"};
    Page page;
    for (auto _ : state) {
        auto *table = new ReceiptLedgerTable(group, headers, true, true, {});
        page.show(table);
        state.PauseTiming();
        delete table;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGroup500Table)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RecordList500(benchmark::State &state)
{
    const QList<kjson::Object> rows = receiptRows(500);
    QList<KRecordRowData> data;
    for (const kjson::Object &row : rows) {
        KRecordRowData shown;
        shown.key = kjson::str(row, "id");
        shown.title = kjson::str(row, "store_name");
        shown.subtitle =
            kjson::str(row, "receipt_date") + QStringLiteral("  ") + kjson::str(row, "category");
        shown.trailing = receipts::money(kjson::real(row, "amount"));
        data.append(shown);
    }
    Page page;
    for (auto _ : state) {
        auto *view = new KRecordListView;
        view->setRows(data);
        view->setFixedHeight(view->contentHeight());
        page.show(view);
        state.PauseTiming();
        delete view;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordList500)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
