// Printing at scale: a server page of 2,000 rows by 8 columns laid out as PDF should stay under
// 3 s and 300 MB (peak resident size is reported as "peak_rss_mb"); capturing a 1440x860 page
// area at twice its size with its header band, under 300 ms. Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"

#include <QLabel>
#include <QVBoxLayout>

#include <sys/resource.h>

namespace {

// Yields 16,000 cells, half text and half numbers, so both column kinds are laid out. Even columns
// are text and odd ones money.
kjson::Object bigModel()
{
    kjson::Array columns;
    for (int c = 0; c < 8; ++c)
        columns.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("c%1").arg(c))},
                                        {"label", kjson::jstr(QStringLiteral("Coluna %1").arg(c))},
                                        {"kind", c % 2 ? "money" : "text"}});
    kjson::Array rows;
    for (int r = 0; r < 2000; ++r) {
        // Cells are keyed c0 to c7, matching the "key" of each column; a changed format in one
        // place must be changed in the other. Money values grow by row: row 2, column 1 holds 2 *
        // 13.5 + 1 = 28.
        kjson::Object cells;
        for (int c = 0; c < 8; ++c)
            cells[kjson::jstr(QStringLiteral("c%1").arg(c)).c_str()] =
                c % 2
                    ? kjson::Value(r * 13.5 + c)
                    : kjson::Value(kjson::jstr(QStringLiteral("Pedido %1 linha %2").arg(r).arg(c)));
        rows.push_back(kjson::Object{{"cells", std::move(cells)}});
    }
    return kjson::Object{{"title", "Pedidos"},
                         {"blocks", kjson::Array{kjson::Object{{"type", "table"},
                                                               {"columns", std::move(columns)},
                                                               {"rows", std::move(rows)}}}}};
}

double peakRssMb()
{
    // Zero-initialised, so a failed getrusage() reports 0 rather than garbage.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark for
    // the whole process that never drops, so it includes whatever ran earlier.
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_TwoThousandRowsToPdf(benchmark::State &state)
{
    // Building the model stays outside the timing, though its memory still counts towards the
    // reported peak. The header is made anew in each pass and is timed.
    const kjson::Object model = bigModel();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = KPagePdf::build(model, KDeskPrint::header(QStringLiteral("Pedidos"))).size();
    state.counters["pdf_kb"] = double(bytes) / 1024.0;
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_TwoThousandRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CapturePageArea(benchmark::State &state)
{
    QWidget window;
    window.resize(1440, 860);
    auto *layout = new QVBoxLayout(&window);
    for (int i = 0; i < 30; ++i)
        layout->addWidget(
            new QLabel(QStringLiteral("Linha %1 · Ordem de produção %2").arg(i).arg(1000 + i)));
    window.show();
    // Lets the window process its show and layout events first, so the timed captures start from a
    // settled page.
    QApplication::processEvents();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = KDeskPrint::capture(&window, QStringLiteral("Pedidos")).size();
    state.counters["png_kb"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_CapturePageArea)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
