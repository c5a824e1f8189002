// The DX finance page's customer invoices: the sample workspace's invoices (two groups, open,
// overdue, paid, cancelled and extra rows) repeated up to 1,000 entries, shown on the "all"
// sub-tab of a 1,440 × 900 window (the table). Two cases, in the same run:
// - the invoices tab built: from the tab's button on the overview to the end of the next frame
//   (the tab and its table made, laid out and the window painted), against six 16 ms frames;
// - a sub-tab switch between "all" and "open" to the end of its frame, at most half of a build.
// Run with `make bench`.
#include "bench_support.h"

#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "core/workspace.h"
#include "screens/automation_finance/dx_finance_screen.h"
#include "screens/automation_finance/model/dx_finance_page.h"
#include "screens/automation_finance/model/endpoints.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using area::automation_finance::DxFinanceScreen;

constexpr int kEntries = 1000;

/// The sample workspace's finance page, in Portuguese.
kjson::Object samplePage()
{
    std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
    if (!sample)
        return {};
    KHttpTransport::instance().setDevHosts(KWorkspace::core().host() + "=" + sample->origin());
    KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    try {
        return kAwait(KApi::instance().get(
            area::automation_finance::endpoints::kDxFinancePage.url(), kjson::Object()));
    } catch (const std::exception &e) {
        qWarning("dx_finance: the sample workspace failed: %s", e.what());
        return {};
    }
}

/// The answer's invoices repeated up to `count` entries, every copy's id and group reference
/// made unique.
kjson::Object scaledPage(kjson::Object page, int count)
{
    kjson::Object *invoices = page["invoices"].if_object();
    if (!invoices)
        return {};
    const kjson::Array *source = kjson::arr(kjson::at(*invoices, "entries"));
    if (!source || source->empty())
        return {};
    kjson::Array out;
    for (int i = 0; i < count; ++i) {
        kjson::Value copy = (*source)[std::size_t(i) % source->size()];
        const int round = i / int(source->size());
        if (copy.is_object() && round > 0) {
            kjson::Object &o = copy.as_object();
            for (const char *key : {"id", "ref"}) {
                if (const kjson::Value *v = kjson::at(o, key))
                    o[key] = kjson::jstr(kjson::str(v) + u'-' + QString::number(round));
            }
        }
        out.push_back(std::move(copy));
    }
    (*invoices)["entries"] = std::move(out);
    return page;
}

/// The finance page on the scaled answer in a window of 1440 × 900, on the invoices' "all".
struct Finance {
    KScreenTestEnv env{QSize(1440, 900), QStringList{}, "pt"};
    DxFinanceScreen *screen = nullptr;
    QImage image{1440, 900, QImage::Format_ARGB32_Premultiplied};
    QString error;

    Finance()
    {
        const kjson::Object page = scaledPage(samplePage(), kEntries);
        // Back to the test workspace, whose loopback server answers with the scaled page.
        env.server->mapHosts({QStringLiteral("acme.brisel.test")});
        const auto acme = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*acme);
        (void)kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        if (page.empty()) {
            error = QStringLiteral("the sample workspace gave no invoices");
            return;
        }
        const QByteArray body = kjson::serialize(page);
        env.server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/dx_finance_page.php"),
                          [body](std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respondJson(200, body);
                          });
        kjson::Object args;
        args["fintab"] = "invoices";
        args["invsub"] = "all";
        screen = new DxFinanceScreen(std::move(args));
        env.navigator->push(screen);
        (void)kRunUntil([this] { return screen->page().has_value(); });
        (void)kSettle();
        if (!screen->page()) {
            error = QStringLiteral("the page did not load");
            return;
        }
        if (screen->page()->invoices.entries.size() != kEntries)
            error = QStringLiteral("not %1 entries").arg(kEntries);
        else if (!screen->findChild<QWidget *>(QStringLiteral("dxf-inv-table")))
            error = QStringLiteral("no invoice table");
    }

    /// The next frame: what changed laid out and the window painted.
    void frame()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        env.navigator->window()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    /// The deletions of the replaced content, outside the measured time.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

void BM_DxfInvoicesBuild(benchmark::State &state)
{
    Finance page;
    if (!page.error.isEmpty()) {
        state.SkipWithError(page.error.toStdString().c_str());
        return;
    }
    QElapsedTimer clock;
    for (auto _ : state) {
        page.screen->selectTab(QStringLiteral("overview"));
        page.frame();
        Finance::settle();
        clock.start();
        page.screen->selectTab(QStringLiteral("invoices"));
        page.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        Finance::settle();
    }
}
BENCHMARK(BM_DxfInvoicesBuild)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DxfInvoiceSubSwitch(benchmark::State &state)
{
    Finance page;
    if (!page.error.isEmpty()) {
        state.SkipWithError(page.error.toStdString().c_str());
        return;
    }
    QElapsedTimer clock;
    bool open = false;
    for (auto _ : state) {
        open = !open;
        clock.start();
        page.screen->selectInvoiceSub(open ? QStringLiteral("open") : QStringLiteral("all"));
        page.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        Finance::settle();
    }
}
BENCHMARK(BM_DxfInvoiceSubSwitch)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
