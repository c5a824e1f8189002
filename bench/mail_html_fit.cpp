// Fitting a mail body to the reading column: parse, style inlining and table fitting of a
// 200 KiB newsletter (60 rules, media queries, some 45 stories in nested layout tables with
// spacer rows, data tables) against
// gumbo's parse of the same text alone; and a hostile mail (10,000 rules over 20,000 elements)
// that has to end through the work budget. Goals: the newsletter at most 4x the bare parse,
// the hostile mail within 10x the newsletter.
#include "bench_support.h"
#include "mail_newsletter.h"

#include "kits/mail/mail_html_fit.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <QCoreApplication>

namespace {

using bench_mail::newsletter;

QString hostile()
{
    QString sheet;
    for (int i = 0; i < 10000; ++i)
        sheet += QStringLiteral("div div div p.c%1{color:red}").arg(i);
    QString body = QStringLiteral("<style>") + sheet + QStringLiteral("</style>");
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("<div><div><div><p class=c1>x</p></div></div></div>");
    return body;
}

void BM_GumboParse(benchmark::State &state)
{
    const QByteArray utf8 = newsletter().toUtf8();
    for (auto _ : state) {
        GumboOptions options = kGumboDefaultOptions;
        options.fragment_context = GUMBO_TAG_DIV;
        GumboOutput *output =
            gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&options, output);
    }
}
BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);

void BM_Newsletter(benchmark::State &state)
{
    const QString body = newsletter();
    qsizetype written = 0;
    for (auto _ : state) {
        const QString fitted = velmail::MailHtmlFit::relayout(body, 390);
        written = fitted.size();
        benchmark::DoNotOptimize(fitted.constData());
    }
    state.counters["kib_in"] = double(body.size()) / 1024;
    state.counters["kib_out"] = double(written) / 1024;
}
BENCHMARK(BM_Newsletter)->Unit(benchmark::kMillisecond);

void BM_Hostile(benchmark::State &state)
{
    const QString body = hostile();
    for (auto _ : state) {
        const QString fitted = velmail::MailHtmlFit::relayout(body, 390);
        benchmark::DoNotOptimize(fitted.constData());
    }
}
BENCHMARK(BM_Hostile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
