// Redaction speed: the error log scrubs error texts of any length on the UI thread, so a large
// log-like text must stay fast and runs of digits and blanks must cost linear time.
// Goals: 1 MiB of log-like text under 50 ms; doubling a digit-and-blank run at most 2.5× the time.
#include "kits/report/scrub.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

QString logLikeText(qsizetype bytes)
{
    const QStringList samples = {
        QStringLiteral("12:00:01 [http] GET https://acme.brisel.test/api/mobile/menu.php?lang=pt "
                       "→ 200 em 41 ms\n"),
        QStringLiteral("12:00:02 ERRO KApiError: KApiError(401 unauthenticated): sessão expirada "
                       "Bearer abcdefgh12345678 user ana.lima@acme.com.br\n"),
        QStringLiteral("12:00:03 [rt] reconectando https://rt.brisel.test/rt/events?t=Qx7_kP2m "
                       "tentativa 3 de 2025-03-10\n"),
        QStringLiteral("12:00:04 [media] cache d41d8cd98f00b204e9800998ecf8427e 192.168.10.100 "
                       "{\"token\":\"s3cr3t\"} ok\n"),
    };
    QString text;
    text.reserve(bytes + 200);
    for (qsizetype i = 0; text.size() < bytes; ++i)
        text += samples.at(i % samples.size());
    text.truncate(bytes);
    return text;
}

void BM_ScrubLogText(benchmark::State &state)
{
    const QString text = logLikeText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmarScrub(text, 1 << 30));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScrubLogText)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

/// Digits and blanks that end in a dot: the worst case for a back-tracking phone pattern.
void BM_ScrubDigitsAndBlanks(benchmark::State &state)
{
    const QString text = QStringLiteral("7 ").repeated(state.range(0) / 2) + QLatin1Char('.');
    for (auto _ : state)
        benchmark::DoNotOptimize(velmarScrub(text, 1 << 30));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrubDigitsAndBlanks)
    ->RangeMultiplier(2)
    ->Range(1 << 14, 1 << 18)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

/// A long run of digits only, also ending in a dot.
void BM_ScrubDigitRun(benchmark::State &state)
{
    const QString text = QString(state.range(0), QLatin1Char('4')) + QLatin1Char('.');
    for (auto _ : state)
        benchmark::DoNotOptimize(velmarScrub(text, 1 << 30));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScrubDigitRun)
    ->RangeMultiplier(2)
    ->Range(1 << 14, 1 << 18)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
