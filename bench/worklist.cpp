// The billing worklist at scale. A page of 150 clients with 20 invoiced products each is built
// and laid out (its first frame painted) against a page of 15 clients: at most 12 times its
// time, as a linear build would take. One scroll step (a page down and the viewport painted)
// over the long page against the same step over the short one: its 95th percentile at most 1.5
// times. Both at 1440 wide, where the cards lay their rows out as tables. Run with `make bench`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "screens/operations/gyoumu_worklist_screen.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20;

kjson::Object column(const char *key, const char *label, bool num = false)
{
    kjson::Object c;
    c["key"] = key;
    c["label"] = label;
    if (num)
        c["num"] = true;
    return c;
}

kjson::Object product(int client, int row)
{
    const int id = client * 100 + row;
    const std::string caseNo = "OS-" + std::to_string(2400 + (id % 97));
    kjson::Object cells;
    cells["no"] = caseNo;
    cells["title"] = row % 3 ? "Prensa 60 t · corpo" : "Suporte de sensor com furação dupla";
    cells["dn"] = "DN-" + std::to_string(400 + id % 500);
    cells["dn_sub"] = row % 2 ? "" : "2024-05-28";
    cells["qty"] = std::to_string(1 + row % 40);
    cells["amount"] = "¥" + std::to_string(96 + id % 900) + ",000";
    cells["inv"] = row % 4 ? "Rascunho" : "Enviada";
    cells["inv_tone"] = row % 4 ? "draft" : "sent";
    kjson::Object p;
    p["id"] = id;
    p["case_no"] = caseNo;
    p["product_no"] = caseNo + "-0" + std::to_string(1 + row % 5);
    p["cells"] = cells;
    return p;
}

kjson::Object billingPage(int clients)
{
    kjson::Array groups;
    for (int c = 0; c < clients; ++c) {
        kjson::Array rows;
        for (int r = 0; r < kRows; ++r)
            rows.push_back(product(c, r));
        kjson::Object invoice;
        invoice["id"] = c + 1;
        invoice["text"] = "Rascunho";
        invoice["tone"] = "draft";
        invoice["next"] = "sent";
        invoice["next_label"] = "Enviar";
        invoice["confirm"] = true;
        kjson::Object group;
        group["client_id"] = c + 1;
        group["client"] = "Metalúrgica Horizonte " + std::to_string(c + 1);
        group["client_no"] = "C-" + std::to_string(1000 + c);
        group["amount"] = "¥" + std::to_string(1284 + c) + ",000";
        group["count"] = std::to_string(kRows);
        group["invoice"] = invoice;
        group["rows"] = rows;
        groups.push_back(group);
    }
    kjson::Object page;
    page["title"] = "Aguardando faturamento";
    page["subtitle"] = "Faturas mensais por cliente";
    page["chip"] = "Faturamento";
    page["note"] = "Gere a fatura do mês depois de entregar todos os produtos.";
    page["empty"] = "Nada aguardando faturamento.";
    page["columns"] = kjson::Array{
        column("no", "Nº"),         column("title", "Produto"),      column("dn", "Nota"),
        column("qty", "Qtd", true), column("amount", "Valor", true), column("inv", "Fatura")};
    page["invoice_btn"] = "Gerar fatura";
    page["period_default"] = "2024-01";
    page["back_label"] = "Voltar aos tickets";
    page["groups"] = groups;
    return page;
}

/// A billing worklist at 1440 wide, shown with its (small) first answer from the loopback
/// server, and the page of `clients` built for it.
struct Worklist {
    KScreenTestEnv env{QSize(1440, 900)};
    GyoumuWorklistScreen *screen = nullptr;
    kjson::Object page;

    explicit Worklist(int clients) : page(billingPage(clients))
    {
        env.server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/gyoumu_worklist_page.php"),
                          [](std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respondJson(200, kjson::serialize(billingPage(1)));
                          });
        screen = new GyoumuWorklistScreen(QStringLiteral("billing"));
        env.place(screen);
        (void)kSettle();
    }

    [[nodiscard]] QScrollArea *scroll() const
    {
        return screen->findChild<QScrollArea *>(QStringLiteral("gyoumu-scroll"));
    }

    /// Shows the page and lets it lay out and paint its first frame.
    void show(kjson::Object shown) const
    {
        screen->showPage(std::move(shown));
        QCoreApplication::processEvents();
        scroll()->viewport()->repaint();
    }
};

void buildPage(benchmark::State &state, int clients)
{
    Worklist worklist(clients);
    for (auto _ : state) {
        state.PauseTiming();
        kjson::Object copy = worklist.page;
        // The page shown before is released from the event loop, outside the measure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        worklist.show(std::move(copy));
    }
    state.counters["clients"] = clients;
}

void BM_WorklistBuild15(benchmark::State &state)
{
    buildPage(state, 15);
}
BENCHMARK(BM_WorklistBuild15)->Unit(benchmark::kMillisecond);

void BM_WorklistBuild150(benchmark::State &state)
{
    buildPage(state, 150);
}
BENCHMARK(BM_WorklistBuild150)->Unit(benchmark::kMillisecond);

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * 0.95)];
}

void scrollPage(benchmark::State &state, int clients)
{
    Worklist worklist(clients);
    worklist.show(worklist.page);
    QCoreApplication::processEvents();
    QScrollBar *bar = worklist.scroll()->verticalScrollBar();
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int next = bar->value() + bar->pageStep();
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        worklist.scroll()->viewport()->repaint();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p95_ms"] = percentile95(std::move(steps));
    state.counters["height"] = bar->maximum();
}

void BM_WorklistScroll15(benchmark::State &state)
{
    scrollPage(state, 15);
}
BENCHMARK(BM_WorklistScroll15)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_WorklistScroll150(benchmark::State &state)
{
    scrollPage(state, 150);
}
BENCHMARK(BM_WorklistScroll150)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
