// Costs of the core services: what the API client adds to a call beyond the transport, a
// 1 GiB answer refused at the JSON bound against a quarter of it read whole as before, and
// decoding a 1 MB answer together with its snapshot write and read. (Text lookup and table
// loading are measured by texts_bench.)
#include "bench_support.h"
#include "loopback_server.h"
#include "test_support.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/snapshot.h"
#include "core/workspace.h"
#include "screens/home/model/endpoints.h"
#include "shell/services.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// A root signed in to the acme workspace, answering from a loopback server.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<KServices> root = KServices::forTests(dir.path());
    KLoopbackServer server;

    Fixture()
    {
        server.mapHosts({"acme.brisel.test"});
        kjson::Object workspace;
        workspace["key"] = "acme";
        workspace["host"] = "acme.brisel.test";
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(workspace));
        kjson::Object user;
        user["id"] = 42;
        KSession::instance().applyEphemeral("T", user, "pt");
        server.on("GET", "/api/mobile/brisel/v1/dashboard.php", KScript::json(200, R"({"ok":1})"));
    }
};

QByteArray bigAnswer()
{
    QByteArray json = R"({"rows":[)";
    for (int i = 0; json.size() < 1024 * 1024; ++i) {
        if (i)
            json += ',';
        json += R"({"id":)" + QByteArray::number(i) + R"(,"title":"Pedido de compra número )" +
                QByteArray::number(i) +
                R"(","tone":"ok","amount":12345.5,"tags":["a","b"],"done":false})";
    }
    json += "]}";
    return json;
}

kjson::Object query()
{
    kjson::Object q;
    q["page"] = 2;
    q["q"] = "a+b&c=d";
    q["ids"] = kjson::Array{1, 2, 3};
    return q;
}

// The whole call through KApi…
void apiGet(benchmark::State &state)
{
    Fixture fixture;
    const QString url = area::home::endpoints::kDashboard.url();
    for (auto _ : state)
        benchmark::DoNotOptimize(kAwait(KApi::instance().get(url, query())));
}
BENCHMARK(apiGet)->Unit(benchmark::kMicrosecond);

// …and the same request sent on the transport alone; the difference is KApi's own cost.
void transportGet(benchmark::State &state)
{
    Fixture fixture;
    KHttpRequest request;
    request.url =
        QUrl(area::home::endpoints::kDashboard.url() + "?page=2&q=a%2Bb%26c%3Dd&ids=1&ids=2&ids=3");
    for (auto _ : state)
        benchmark::DoNotOptimize(kAwait(KHttpTransport::instance().send(request)));
}
BENCHMARK(transportGet)->Unit(benchmark::kMicrosecond);

/// A JSON answer of 1 GiB streamed by the server, refused at the JSON bound as it arrives
/// (`sent_mb`: what the server had written when the client stopped it).
void apiHugeAnswerRefused(benchmark::State &state)
{
    Fixture fixture;
    const QString url = area::home::endpoints::kDashboard.url();
    qint64 sent = 0;
    for (auto _ : state) {
        KEndlessBody endless("application/json", qint64(1) << 30);
        fixture.server.onRaw("GET", "/api/mobile/brisel/v1/dashboard.php", endless.handler());
        const std::exception_ptr refused = kAwaitError(KApi::instance().get(url));
        sent = endless.written();
        endless.stop();
        if (!refused) {
            state.SkipWithError("the answer was not refused");
            break;
        }
    }
    state.counters["sent_mb"] = double(sent) / double(1 << 20);
}
BENCHMARK(apiHugeAnswerRefused)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The old way, at a quarter of the size: 256 MiB of the same answer read whole by a request
/// without a bound (`held_mb`: the body kept).
void transportWholeAnswer(benchmark::State &state)
{
    Fixture fixture;
    KHttpRequest request;
    request.url = QUrl(area::home::endpoints::kDashboard.url());
    request.maxBodyBytes = -1;
    qint64 held = 0;
    for (auto _ : state) {
        KEndlessBody endless("application/json", qint64(256) << 20);
        fixture.server.onRaw("GET", "/api/mobile/brisel/v1/dashboard.php", endless.handler());
        const KHttpResponse response = kAwait(KHttpTransport::instance().send(request));
        held = response.body.size();
    }
    state.counters["held_mb"] = double(held) / double(1 << 20);
}
BENCHMARK(transportWholeAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);

void queryEncoding(benchmark::State &state)
{
    Fixture fixture;
    const kjson::Object q = query();
    for (auto _ : state)
        benchmark::DoNotOptimize(KApi::encodeQuery(q, true));
}
BENCHMARK(queryEncoding);

void decodeOneMegabyte(benchmark::State &state)
{
    const QByteArray json = bigAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(kjson::parse(json));
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(decodeOneMegabyte)->Unit(benchmark::kMillisecond);

void snapshotWriteOneMegabyte(benchmark::State &state)
{
    Fixture fixture;
    const kjson::Object page = kjson::parse(bigAnswer())->as_object();
    for (auto _ : state)
        kAwait(KSnapshot::write("dashboard", page));
}
BENCHMARK(snapshotWriteOneMegabyte)->Unit(benchmark::kMillisecond);

void snapshotReadOneMegabyte(benchmark::State &state)
{
    Fixture fixture;
    kAwait(KSnapshot::write("dashboard", kjson::parse(bigAnswer())->as_object()));
    for (auto _ : state)
        benchmark::DoNotOptimize(kAwait(KSnapshot::read("dashboard")));
}
BENCHMARK(snapshotReadOneMegabyte)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
