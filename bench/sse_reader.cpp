// The event-stream line reader on a long stream: 200 MiB of heartbeat, event, data and id lines
// (CR LF, LF and lone CR endings, lines crossing chunk borders) fed in 4 KiB chunks, as a
// network read delivers them. Goal: at least 100 MB/s, and no heap growth beyond one capped
// line (64 KiB) however long the stream runs.
#include "bench_support.h"

#include "core/sse_line_reader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <malloc.h>

namespace {

constexpr qsizetype kChunk = 4 * 1024;
constexpr qsizetype kTotal = 200LL * 1024 * 1024;

// One chunk's worth of stream text; its last line runs on into the next chunk.
QByteArray chunk()
{
    static const QByteArray pattern =
        ": hi\r\n"
        "event: data_translation\n"
        "data: {\"records\":[\"report:17\",\"task:9\"],\"lang\":\"pt\"}\n"
        "id: 1734420000123\r"
        "\n"
        "event: calendar_changed\r\n"
        "data: {\"calendar\":\"main\",\"from\":\"2026-12-17\",\"to\":\"2026-12-24\"}\r\n"
        "\r\n";
    QByteArray out;
    while (out.size() < kChunk)
        out += pattern;
    out.truncate(kChunk);
    return out;
}

void readStream(benchmark::State &state)
{
    const QByteArray piece = chunk();
    const auto heap = [] { return mallinfo2().uordblks; };
    qint64 lines = 0;
    size_t peak = 0;
    const size_t before = heap();
    for (auto _ : state) {
        KSseLineReader reader;
        for (qsizetype sent = 0; sent < kTotal; sent += kChunk) {
            reader.feed(piece, [&lines](QByteArrayView line) {
                lines += line.size() >= 0 ? 1 : 0;
                return true;
            });
        }
        peak = std::max(peak, heap());
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
    state.counters["lines"] = double(lines) / double(state.iterations());
    state.counters["heap_growth_bytes"] = double(peak) - double(before);
}
BENCHMARK(readStream)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
