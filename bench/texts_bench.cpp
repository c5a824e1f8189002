// Text lookup costs: one lookup (goal well under 1 µs) and loading a full-size set of text
// tables (goal under 50 ms).
#include "bench_support.h"
#include "l10n/extra.h"
#include "l10n/s.h"
#include "l10n/text_tables.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

// About the size of the program's full tables: 1,052 keys in 29 tables, per-key texts for
// the derived languages and a 407-phrase dictionary.
QList<std::pair<QString, QByteArray>> fullSizeData()
{
    QByteArray json = R"({"tables": [)";
    for (int table = 1; table <= 29; ++table) {
        json += QByteArray(table > 1 ? "," : "") + R"({"table": )" + QByteArray::number(table);
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            json += QByteArray(R"(, ")") + lang + R"(": {)";
            // Deals the keys out in turn: table 1 takes 0, 29, 58 and so on, table 2 takes 1, 30,
            // 59. Each key lands in exactly one table, and the first 8 tables hold 37 keys, the
            // others 36. A table's first key is below 29, which is how the comma test knows it.
            for (int key = table - 1; key < 1052; key += 29)
                json += QByteArray(key >= 29 ? "," : "") + R"("key_)" + QByteArray::number(key) +
                        R"(": "A text of a key )" + QByteArray::number(key) + '"';
            json += '}';
        }
        json += '}';
    }
    json += R"(], "keys": {)";
    for (const char *lang : {"zh", "vi", "es"}) {
        // Only the first language, zh, begins with z, so it alone goes without a leading comma.
        // Reordering the list would break the JSON.
        json += QByteArray(lang[0] == 'z' ? "" : ",") + '"' + lang + R"(": {)";
        for (int key = 0; key < 884; ++key)
            json += QByteArray(key ? "," : "") + R"("key_)" + QByteArray::number(key) +
                    R"(": "Texto de la clave )" + QByteArray::number(key) + '"';
        json += '}';
    }
    json += R"(}, "phrases": {"es": {)";
    for (int phrase = 0; phrase < 407; ++phrase)
        json += QByteArray(phrase ? "," : "") + R"("Phrase )" + QByteArray::number(phrase) +
                R"(": "Frase )" + QByteArray::number(phrase) + '"';
    // Closes the es dictionary, the phrases object and the whole document.
    json += "}}}";
    return {{"full.json", json}};
}

void lookup(benchmark::State &state)
{
    S::setLang("tl");
    // Built once outside the loop, so the passes measure the lookup without the making of a
    // QString.
    const QString key = QStringLiteral("common_search");
    for (auto _ : state)
        benchmark::DoNotOptimize(S::t(key));
}
BENCHMARK(lookup);

void lookupFromLiteral(benchmark::State &state)
{
    S::setLang("es");
    for (auto _ : state)
        benchmark::DoNotOptimize(S::t("common_search"));
}
BENCHMARK(lookupFromLiteral);

// The language goes in with the call, so this one does not depend on S::setLang.
void templatePhrase(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(KExtra::text("es", "5 waiting to send"));
}
BENCHMARK(templatePhrase);

void loadTables(benchmark::State &state)
{
    // Building the JSON stays outside the loop; only turning it into tables is timed.
    const auto data = fullSizeData();
    for (auto _ : state)
        benchmark::DoNotOptimize(KTextTables::fromData(data));
    state.SetLabel("goal < 50 ms");
}
BENCHMARK(loadTables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
