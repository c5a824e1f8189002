// The floor's help-call wizard: opening it over a 2560 x 1440 window grabs the window once and
// blurs a reduced copy (goal: grab plus blur at most 1.5 x the grab alone), and one keystroke in
// the caller search over 500 requesters rebuilds and lays out the caller page (goal: at most a
// quarter of that page's first build). Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "dadi/model/dadi_api.h"
#include "screens/floor_requests/call_caches.h"
#include "screens/floor_requests/call_wizard.h"
#include "ui/runtime/overlay_host.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace area::floor_requests;

namespace {

/// A busy window: a grid of labelled buttons, as a floor hub behind the wizard.
std::unique_ptr<QWidget> busyWindow()
{
    auto window = std::make_unique<QWidget>();
    auto *grid = new QGridLayout(window.get());
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 12; ++column)
            grid->addWidget(new QPushButton(QStringLiteral("Station %1-%2").arg(row).arg(column)),
                            row, column);
    }
    window->resize(2560, 1440);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void BM_WindowGrab(benchmark::State &state)
{
    const std::unique_ptr<QWidget> window = busyWindow();
    for (auto _ : state) {
        QImage grabbed = window->grab().toImage();
        benchmark::DoNotOptimize(grabbed.constBits());
    }
}
BENCHMARK(BM_WindowGrab)->Unit(benchmark::kMillisecond);

void BM_WindowGrabAndBlur(benchmark::State &state)
{
    const std::unique_ptr<QWidget> window = busyWindow();
    for (auto _ : state) {
        const QImage grabbed = window->grab().toImage();
        // As the overlay layer does it: an eighth of the size.
        QImage blurred = kBlurredBackdrop(grabbed, 6.0, 8);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(BM_WindowGrabAndBlur)->Unit(benchmark::kMillisecond);

/// Options and a catalog of 500 requesters held by the cache, so the wizard shows them at once.
void holdCatalog()
{
    EcaCatalogCache &cache = EcaCatalogCache::instance();
    QCoro::Task<void> ready = cache.ready();
    Q_UNUSED(ready);
    kjson::Object options = kjson::parse(R"({"ok":true,"csrf":"c","widget":{"strings":{
        "caller":"Caller","search_caller":"Search","next":"Next","no_results":"None"}}})")
                                ->as_object();
    kjson::Array requesters;
    static const char *const kNames[] = {"Ana Lima", "Kenji Tanaka", "Rafael Souza", "Misaki Sato",
                                         "Bruno Alves"};
    for (int id = 1; id <= 500; ++id) {
        kjson::Object person;
        person["id"] = id;
        person["name"] = kjson::jstr(QStringLiteral("%1 %2").arg(kNames[id % 5]).arg(id));
        person["department_name"] = id % 2 ? "Production" : "Welding";
        requesters.push_back(person);
    }
    kjson::Object catalog;
    catalog["ok"] = true;
    catalog["requesters"] = requesters;
    catalog["default_requester_id"] = 1;
    cache.put(catalog, options, 0);
}

void settle(QWidget *widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    widget->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void BM_CallerPageFirstBuild(benchmark::State &state)
{
    holdCatalog();
    auto *wizard = new EcaWizard(DadiApi::instance());
    wizard->resize(1440, 900);
    wizard->show();
    settle(wizard);
    for (auto _ : state) {
        // Every card made anew, as on opening.
        wizard->refresh();
        settle(wizard);
    }
    delete wizard;
}
BENCHMARK(BM_CallerPageFirstBuild)->Unit(benchmark::kMillisecond);

void BM_CallerSearchKeystroke(benchmark::State &state)
{
    holdCatalog();
    auto *wizard = new EcaWizard(DadiApi::instance());
    wizard->resize(1440, 900);
    wizard->show();
    settle(wizard);
    wizard->callerSearch()->setText(QStringLiteral("Tanaka 1"));
    settle(wizard);
    bool longer = true;
    for (auto _ : state) {
        // One key more or one less, as typing and correcting.
        wizard->callerSearch()->setText(longer ? QStringLiteral("Tanaka 12")
                                               : QStringLiteral("Tanaka 1"));
        settle(wizard);
        longer = !longer;
    }
    delete wizard;
}
BENCHMARK(BM_CallerSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
