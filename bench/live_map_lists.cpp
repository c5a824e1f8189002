// The live map's lists on a large company page:
// - reading 2,000 drivers, 500 people and 300 companies into the lists (ranks, folded search
//   texts, groups) should cost at most what decoding the same page text costs;
// - one layout of those drivers in 300 groups with a search should stay well inside the 16 ms
//   frame it runs in (at most 1 ms).
// Run with `make bench` (or build/bench/bench/live_map_lists).
#include "bench_support.h"

#include "kits/tv_maps/model/live_map_lists.h"

#include <QCoreApplication>

namespace {

// The text is built on the first call and kept for the life of the process, so the benchmarks all
// work from the same bytes and their times can be compared.
const QByteArray &bigPage()
{
    static const QByteArray text = [] {
        kjson::Array drivers;
        kjson::Array online;
        kjson::Array companies;
        kjson::Array alerts;
        const char *statuses[] = {"moving", "stopped", "offline", "nogps", "recent"};
        for (int c = 0; c < 300; ++c) {
            kjson::Object company;
            company["key"] = kjson::jstr(QStringLiteral("co%1").arg(c));
            // Half-width kana here, and full-width Latin in the driver names, give the text
            // folding more than plain ASCII to work on.
            company["name"] = kjson::jstr(QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ Company %1").arg(c));
            company["color"] = "#2563eb";
            kjson::Object counts;
            counts["moving"] = c % 3;
            counts["stopped"] = 1;
            company["counts"] = counts;
            companies.push_back(company);
        }
        for (int i = 0; i < 2000; ++i) {
            kjson::Object d;
            d["key"] = kjson::jstr(QStringLiteral("d%1").arg(i));
            d["name"] = kjson::jstr(QStringLiteral("ﾄﾞﾗｲﾊﾞｰ Driver Ｎｏ %1").arg(i));
            d["code"] = kjson::jstr(QStringLiteral("K-%1").arg(i));
            // 2,000 drivers over 300 companies gives co0 to co199 seven drivers each and co200 to
            // co299 six.
            d["company"] = kjson::jstr(QStringLiteral("co%1").arg(i % 300));
            // 300 is a multiple of 5, so all drivers of one company share a status: d3, d303 and
            // d603 are all in co3 and all "nogps".
            d["status"] = statuses[i % 5];
            d["lat"] = 34.7 + i * 0.0001;
            d["lng"] = 137.3 + i * 0.0001;
            kjson::Object duty;
            duty["state"] = "on_duty";
            d["duty"] = duty;
            drivers.push_back(d);
        }
        for (int i = 0; i < 500; ++i) {
            kjson::Object o;
            o["key"] = kjson::jstr(QStringLiteral("o%1").arg(i));
            o["name"] = kjson::jstr(QStringLiteral("Person %1").arg(i));
            // Every seventh person, 72 of the 500, has an empty company key, so the people list
            // also has entries that belong to no company.
            o["company"] =
                kjson::jstr(i % 7 == 0 ? QString() : QStringLiteral("co%1").arg(i % 300));
            o["status"] = i % 2 ? "online" : "recent";
            o["age_min"] = i % 30;
            online.push_back(o);
        }
        for (int i = 0; i < 40; ++i) {
            kjson::Object a;
            a["driver"] = kjson::jstr(QStringLiteral("d%1").arg(i * 7));
            a["company"] = kjson::jstr(QStringLiteral("co%1").arg(i));
            a["severity"] = i % 4 ? "warn" : "danger";
            alerts.push_back(a);
        }
        kjson::Object payload;
        payload["ok"] = true;
        payload["drivers"] = drivers;
        payload["online"] = online;
        payload["companies"] = companies;
        payload["alerts"] = alerts;
        return kjson::serialize(payload);
    }();
    return text;
}

void BM_Parse(benchmark::State &state)
{
    const QByteArray &text = bigPage();
    for (auto _ : state) {
        // The parsed tree is destroyed at the end of each pass, so freeing it counts in this
        // baseline too.
        std::optional<kjson::Value> value = kjson::parse(text);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_BuildSpecs(benchmark::State &state)
{
    // The object is copied out of the parse result, which is a temporary that ends with this
    // statement; a reference to it would dangle.
    const kjson::Object payload = kjson::parse(bigPage())->as_object();
    LmRecords records;
    // Reading the payload into the records is done once, outside the loop, so the time reported is
    // that of buildSpecs alone.
    records.read(payload);
    for (auto _ : state) {
        records.buildSpecs(QStringLiteral("Core"));
        benchmark::DoNotOptimize(records.specs.size());
    }
}
BENCHMARK(BM_BuildSpecs)->Unit(benchmark::kMillisecond);

void BM_LayoutSearch(benchmark::State &state)
{
    const kjson::Object payload = kjson::parse(bigPage())->as_object();
    LmRecords records;
    records.read(payload);
    records.buildSpecs(QStringLiteral("Core"));
    // A reference into records.specs, so the specs must not be rebuilt while the loop uses it.
    const LmSpec &spec = records.specs[QStringLiteral("drivers")];
    LmPager pager;
    // Every driver name starts with this word, so the search is a broad one that does not thin out
    // the names.
    pager.norm = lmNorm(QStringLiteral("ﾄﾞﾗｲﾊﾞｰ"));
    const QString norm = pager.norm;
    // contains compares exactly, so the search word has to be normalized before it is compared.
    // The lambda holds norm by reference, and norm must therefore outlive it.
    const LmMatch match = [&norm](const LmItem &item) { return item.text.contains(norm); };
    const QHash<QString, bool> open;
    for (auto _ : state) {
        LmLayout layout = lmLayoutList(spec, pager, match, 3, open, 700, 25, 30);
        benchmark::DoNotOptimize(layout.entries.size());
    }
    // Shows the size of the list that was laid out, so a run over an empty list can be told from a
    // fast one.
    state.counters["groups"] = double(spec.groups.size());
}
BENCHMARK(BM_LayoutSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The benchmarks here create no widgets, so a core application without a GUI is enough.
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
