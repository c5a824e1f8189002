// Counting the pages of a PDF from its bytes: a 2 MB PDF-like file with 400 page objects and
// one page tree, and 8 MB of hostile bytes ("/Type/Pages " over and over, never a ">"), which
// must finish well under a second. Run with `make bench`.
#include "bench_support.h"

#include "dadi/dadi_print.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray printBenchPlain()
{
    QByteArray bytes("%PDF-1.4\n1 0 obj <</Type /Pages /Count 400 /Kids [...]>> endobj\n");
    for (int i = 0; i < 400; ++i) {
        bytes += "<</Type /Page /Parent 1 0 R /MediaBox [0 0 165 340]>>\nstream\n";
        bytes += QByteArray(5000, 'x');
        bytes += "\nendstream\n";
    }
    return bytes;
}

QByteArray printBenchHostile()
{
    QByteArray bytes;
    bytes.reserve(8 * 1024 * 1024 + 16);
    while (bytes.size() < 8 * 1024 * 1024)
        bytes += "/Type/Pages ";
    return bytes;
}

void BM_PageCountPlain(benchmark::State &state)
{
    const QByteArray bytes = printBenchPlain();
    for (auto _ : state)
        benchmark::DoNotOptimize(DadiPrint::pdfPageCount(bytes));
}
BENCHMARK(BM_PageCountPlain)->Unit(benchmark::kMillisecond);

void BM_PageCountHostile8MB(benchmark::State &state)
{
    const QByteArray bytes = printBenchHostile();
    for (auto _ : state)
        benchmark::DoNotOptimize(DadiPrint::pdfPageCount(bytes));
}
BENCHMARK(BM_PageCountHostile8MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
