// Costs of the 2D reader on the key path: one key press through the scanner with ten targets
// registered and a target's field focused (goal: median under 20 µs, no heap growth beyond the
// longest burst), and the normaliser on each shipped test vector (goal under 20 µs) and on a
// 2,048-character input (goal under 1 ms).
#include "bench_support.h"

#include "core/json.h"
#include "core/scan_normalize.h"
#include "core/scan_table.h"
#include "shell/services.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>

namespace {

QStringList shippedInputs()
{
    QStringList inputs;
    const std::optional<kjson::Value> doc = kjson::parse(ScanTable::builtInJson());
    if (const kjson::Array *cases = doc ? kjson::arr(kjson::at(*doc, "cases")) : nullptr) {
        for (const kjson::Value &row : *cases)
            inputs << kjson::strings(&row).value(0);
    }
    return inputs;
}

void keyThroughScanner(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::unique_ptr<KServices> services = KServices::forTests(dir.path());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *field = nullptr;
    for (int i = 0; i < 10; ++i) {
        auto *screen = new QWidget(&window);
        layout->addWidget(screen);
        HidScanTarget::Options options;
        options.id = QStringLiteral("t%1").arg(i);
        options.priority = i;
        if (i == 0) {
            field = new QLineEdit(screen); // the oldest: the focus search walks every target
            options.field = field;
        }
        new HidScanTarget(screen, options, [](const QString &, const ScanRead &) {});
    }
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();

    HidScanner &scanner = HidScanner::instance();
    quint64 t = 1;
    int inBurst = 0;
    const auto press = [&](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(t += 10);
        return scanner.handleKey(event);
    };
    const auto heap = [] { return mallinfo2().uordblks; };
    // Warm up: one longest burst, so the buffer has all the room it will ever need.
    for (int i = 0; i < ScanTable::shared().maxLen(); ++i)
        press(Qt::Key_A, QStringLiteral("a"));
    press(Qt::Key_Return, QStringLiteral("\r"));
    const size_t before = heap();
    for (auto _ : state) {
        benchmark::DoNotOptimize(press(Qt::Key_A, QStringLiteral("a")));
        if (++inBurst == 2000) {
            inBurst = 0;
            press(Qt::Key_Return, QStringLiteral("\r")); // the field takes it: the burst ends
        }
    }
    state.counters["heap_growth_bytes"] = double(heap()) - double(before);
}
BENCHMARK(keyThroughScanner)->Repetitions(5); // reports the median of the runs

void normalizeShipped(benchmark::State &state)
{
    static const QStringList inputs = shippedInputs();
    const QString input = inputs.value(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanNormalize(input));
    state.SetLabel(scanVisible(input).left(32).toStdString());
}
BENCHMARK(normalizeShipped)->DenseRange(0, 20);

void normalizeLongest(benchmark::State &state)
{
    QString input = QStringLiteral("https+//core.brisel.test/a?b^1");
    while (input.size() < 2048)
        input += QStringLiteral("%2Fpart&amp;ＳＴＫ");
    input.truncate(2048);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanNormalize(input));
}
BENCHMARK(normalizeLongest);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
