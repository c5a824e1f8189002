// An idle company calendar with its live stream up, over a quarter of an hour of program time
// (run at 1/50 of the real delays): the stream hears a comment line every 20 s and nothing
// changes. Goals: at most one stamp request per 170 s, no page request after the first, and
// under 1 % of one core at real speed (CPU time of the whole process, the loopback server
// included, over the program time covered).
#include "bench_support.h"

#include "screen_test_env.h"

#include "core/timing_scale.h"
#include "screens/calendar/calendar_live.h"
#include "screens/calendar/calendar_screen.h"

#include <QTimer>

#include <ctime>

namespace {

constexpr double kCalBenchScale = 0.02;
constexpr std::chrono::milliseconds kCalBenchSpan{15 * 60'000};

/// Stamp checks the server has heard (the stream's token fetches left out).
int stampChecks(const KLoopbackServer &server, const QString &stampPath)
{
    int stamps = 0;
    for (const KLocalHttpRequest &request : server.requestsTo(stampPath))
        stamps += request.queryValue("rt") != "1" ? 1 : 0;
    return stamps;
}

void idleCalendar(benchmark::State &state)
{
    KTimingScale::setFactor(kCalBenchScale);
    double stampRequests = 0;
    double pageRequests = 0;
    double cpuShare = 0;
    for (auto _ : state) {
        KScreenTestEnv env(QSize(1440, 900));
        const QString pagePath = QStringLiteral("/api/mobile/brisel/v1/calendar_page.php");
        const QString stampPath = QStringLiteral("/api/mobile/brisel/v1/calendar_stamp.php");
        env.server->on("GET", pagePath,
                       KScript::json(200,
                                     "{\"focus\":\"2024-05-01\",\"days\":[],\"live\":{\"from\":"
                                     "\"2024-04-28\",\"to\":\"2024-05-04\",\"stamp\":\"s1\"}}"));
        env.server->on("GET", stampPath, [](const KLocalHttpRequest &request) {
            return request.queryValue("rt") == "1"
                       ? KScript::json(200, "{\"rt\":{\"token\":\"bench\",\"url\":\"/rt/events\"}}")
                       : KScript::json(200, "{\"stamp\":\"s1\"}");
        });
        QList<std::shared_ptr<KLocalHttpExchange>> streams;
        env.server->onRaw("GET", "/rt/events",
                          [&streams](std::shared_ptr<KLocalHttpExchange> exchange) {
                              streams << exchange;
                              exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
                              exchange->write(": hi\n\n");
                          });
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&streams] {
            for (const std::shared_ptr<KLocalHttpExchange> &stream : std::as_const(streams))
                if (stream->connected())
                    stream->write(": hi\n\n");
        });
        heartbeat.start(KTimingScale::ms(std::chrono::milliseconds(20'000)));

        auto *screen = new CalendarScreen;
        env.navigator->push(screen);
        kWaitFor([screen] {
            return screen->page().has_value() && screen->live() && screen->live()->connected();
        });
        // The stream's first connection checks the stamp once (the range may have changed
        // while it was coming up): that check belongs to the opening, and the idle span starts
        // when it has been answered. Counted in, the span would hold both its ends, a check
        // at its start and the fallback check at 900 s.
        kWaitFor([&env, &stampPath] { return stampChecks(*env.server, stampPath) > 0; });
        (void)kSettle();
        env.server->clearRequests();
        const std::clock_t cpuBefore = std::clock();
        QTest::qWait(KTimingScale::ms(kCalBenchSpan));
        const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;

        const int stamps = stampChecks(*env.server, stampPath);
        stampRequests = double(stamps) * 170'000.0 / double(kCalBenchSpan.count());
        pageRequests = double(env.server->requestsTo(pagePath).size());
        cpuShare = 100.0 * cpuMs / double(kCalBenchSpan.count());
        streams.clear();
    }
    KTimingScale::setFactor(1);
    state.counters["stamp_requests_per_170s"] = stampRequests;
    state.counters["page_requests"] = pageRequests;
    state.counters["cpu_percent_at_real_speed"] = cpuShare;
}

} // namespace

BENCHMARK(idleCalendar)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
