// The receivables ledger at scale. One keystroke of a two-token search over 5,000 entries
// (filtering them and cutting the page) against a plain loop that lower-cases every entry's
// search text and looks for both tokens in it: at most twice its time (the ledger reads the
// texts lower-cased once per page). A page of 100 table rows made and painted against the same
// entries as rows of a `KRecordListView`: at most 1.5 times its time. Run with `make bench`.
#include "bench_support.h"

#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/rv_ledger_view.h"
#include "ui/kit/record_list.h"

#include <QImage>
#include <QPainter>

#include <string>

namespace {

constexpr int kEntries = 5000;
constexpr int kPage = 100;

const char *const kClients[] = {"Metalúrgica Hamada Ltda.", "Toyoda Autopeças do Brasil",
                                "Construtora Okinawa",      "Padaria Sakura",
                                "Aços Kanto Comércio",      "Yamato Logística"};

// One ledger entry as JSON, with every varying field taken from i. For i = 12: key p:12, payable,
// title NF-1012/2020, the first client, ticket OS #1212, not overdue, no workflow, total
// ¥48156,000 and can_edit false.
kjson::Object entry(int i)
{
    const std::string client = kClients[i % 6];
    const std::string title = (i % 4 == 0 ? "NF-" : "INV-") + std::to_string(1000 + i) + "/" +
                              std::to_string(2020 + i % 6);
    boost::json::object row;
    row["key"] = (i % 4 == 0 ? "p:" : "r:") + std::to_string(i);
    row["id"] = i;
    row["kind"] = i % 4 == 0 ? "payable" : "receivable";
    row["title"] = title;
    row["issue_date"] = "02/05/2024";
    row["category"] = "Usinagem sob encomenda";
    row["client"] = client;
    // The ticket is an object in both cases, empty when there is none, while workflow below is
    // left out altogether.
    if (i % 3 == 0)
        row["ticket"] = boost::json::object{{"label", "OS #" + std::to_string(1200 + i)},
                                            {"hint", "Ordem de serviço"}};
    else
        row["ticket"] = boost::json::object();
    row["source"] = i % 2 ? "manual" : "nfe";
    row["source_label"] = i % 2 ? "Manual" : "Importado NF-e";
    row["due_date"] = "30/05/2024";
    row["due_class"] = i % 5 == 0 ? "overdue" : "";
    row["due_hint"] = i % 5 == 0 ? "3 dia(s) em atraso" : "";
    row["status"] = boost::json::object{{"label", "Em aberto"}, {"class", "billed"}};
    row["status_group"] = "open";
    if (i % 7 == 0)
        row["workflow"] = boost::json::object{{"label", "Fatura enviada"}, {"class", "billed"}};
    row["total"] = "¥" + std::to_string(48000 + i * 13) + ",000";
    row["balance_label"] = i % 6 == 1 ? "Saldo: ¥12,000" : "";
    row["balance"] = 12000.0 + i;
    row["can_settle"] = true;
    row["can_edit"] = i % 2 == 1;
    // Every text holds the due date 30/05/2024, so the second token of each search in kSearches
    // matches all entries and only "inv" decides. It is missing where i % 4 is 0, so 3,750 of the
    // 5,000 entries contain both tokens.
    row["search"] = title + " " + client + " Usinagem sob encomenda Manual 30/05/2024 Em aberto";
    return row;
}

QList<kjson::Object> entries(int count)
{
    QList<kjson::Object> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(entry(i));
    return out;
}

// The keystrokes of typing "inv 2024" after the first token.
const QString kSearches[] = {QStringLiteral("inv 2"), QStringLiteral("inv 20"),
                             QStringLiteral("inv 202"), QStringLiteral("inv 2024")};

// The rows are parsed before the loop, so only filtering, paging and collecting the page's keys
// are timed.
void BM_LedgerKeystroke5000(benchmark::State &state)
{
    QList<RvRow> rows;
    for (const kjson::Object &row : entries(kEntries))
        rows.append(RvRow::fromJson(row));
    RvFilter filter;
    int n = 0;
    for (auto _ : state) {
        // Moves to the next of the four searches on each pass, so no two passes in a row filter by
        // the same text.
        filter.search = kSearches[n++ % 4];
        const QList<int> passing = filter.apply(rows);
        const RvPaging page = RvPaging::of(int(passing.size()), 25, 1);
        QStringList keys;
        // `passing` holds positions in `rows`, not the rows themselves, so a shown row is reached
        // through two lookups.
        for (int i = page.from; i < page.from + page.shown; ++i)
            keys.append(rows[passing[i]].key);
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_LedgerKeystroke5000)->Unit(benchmark::kMicrosecond);

// The yardstick for BM_LedgerKeystroke5000, using the same entries and the same searches in the
// same order. The search texts are read from the JSON before the loop and are not timed.
void BM_PlainLowerContains5000(benchmark::State &state)
{
    QStringList texts;
    for (const kjson::Object &row : entries(kEntries))
        texts.append(kjson::str(kjson::at(row, "search")));
    int n = 0;
    for (auto _ : state) {
        // Each search holds exactly one space and so splits into two tokens; one without a space
        // would leave tokens[1] out of range.
        const QStringList tokens = kSearches[n++ % 4].split(u' ');
        int hits = 0;
        for (const QString &text : texts) {
            // Lower-casing again on every pass is part of the work measured here.
            const QString lower = text.toLower();
            // Adds 1 when both tokens are found and 0 otherwise; the second is not looked for once
            // the first is missing.
            hits += lower.contains(tokens[0]) && lower.contains(tokens[1]);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainLowerContains5000)->Unit(benchmark::kMicrosecond);

// Shows the view at its full height and paints it once, as a page of the ledger is shown.
template <typename View>
void paintWhole(View &view, int height)
{
    // The view grows to its whole content first, as render() draws only what lies within the
    // widget's size. The width stays, so both tables are painted equally wide.
    view.resize(view.width(), height);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Declared after the image, so the painter is destroyed, and its painting ended, before the
    // image goes.
    QPainter p(&image);
    view.render(&p);
}

// Both tables at the ledger's width in a 1600 px window with the sidebar open.
constexpr int kTableWidth = 1360;

// Turning the JSON into row views is inside the loop, so making the rows counts as well as
// painting them. The view itself is built once, and each pass replaces its rows.
void BM_LedgerTable100(benchmark::State &state)
{
    const QList<kjson::Object> page = entries(kPage);
    RvLedgerView view;
    RvRowTexts texts;
    texts.headers = {"Documento",  "Cliente",  "Demanda", "Origem",
                     "Vencimento", "Situação", "Valor",   "Ações"};
    view.setTexts(texts);
    view.setWide(true);
    // The 600 is only a starting height; paintWhole sets the full height on each pass.
    view.resize(kTableWidth, 600);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QList<RvRowView> rows;
        rows.reserve(kPage);
        for (const kjson::Object &row : page)
            rows.append(RvRowView::of(RvRow::fromJson(row)));
        view.setRows(std::move(rows));
        // Lays the new rows out at once instead of leaving it to the event loop, so that the
        // height read next belongs to them.
        view.doItemsLayout();
        paintWhole(view, view.contentHeight());
    }
}
BENCHMARK(BM_LedgerTable100)->Unit(benchmark::kMillisecond);

// The counterpart of BM_LedgerTable100: the same 100 entries, width and order of steps, with each
// row also made from JSON inside the loop. A row here carries fewer fields: key, title, client
// with category, total and due date.
void BM_RecordListView100(benchmark::State &state)
{
    const QList<kjson::Object> page = entries(kPage);
    KRecordListView view;
    view.resize(kTableWidth, 600);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QList<KRecordRowData> rows;
        rows.reserve(kPage);
        for (const kjson::Object &row : page) {
            KRecordRowData data;
            data.key = kjson::str(kjson::at(row, "key"));
            data.title = kjson::str(kjson::at(row, "title"));
            data.subtitle = kjson::str(kjson::at(row, "client")) + QStringLiteral(" · ") +
                            kjson::str(kjson::at(row, "category"));
            data.trailing = kjson::str(kjson::at(row, "total"));
            data.trailingSecond = kjson::str(kjson::at(row, "due_date"));
            data.tappable = true;
            rows.append(std::move(data));
        }
        view.setRows(std::move(rows));
        view.doItemsLayout();
        paintWhole(view, view.contentHeight());
    }
}
BENCHMARK(BM_RecordListView100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
