// The departments' report of the AI usage dashboard, built on the UI thread when its answer
// arrives: 20,000 report rows over 40 departments and 2,000 pages, with every status word,
// absolute and relative addresses, blank titles and minutes. Run with `make bench`.
#include "bench_support.h"

#include "screens/finance/model/ai_department_report.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Builds one fixed set of report rows from index arithmetic, with no random numbers, and times
// turning it into the report. The rows, the labor object and the period are made once ahead of the
// timed loop, so an iteration pays for building the report and destroying it.
constexpr int kRows = 20000;
constexpr int kDepartments = 40;
constexpr int kPages = 2000;

QList<kjson::Object> rows()
{
    const char *const statuses[] = {"open",    "Done ",  "IMPLEMENTED", "declined",
                                    "pending", "closed", "accepted"};
    const char *const systems[] = {"Estoque", "Financeiro", "Produção", "", "RH"};
    QList<kjson::Object> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int department = i % kDepartments;
        // 7 shares no factor with kPages, so 2,000 consecutive rows meet each page once and each
        // page gets ten rows. As kPages is a multiple of kDepartments, a page stays within one
        // department: page 7 comes from rows 1, 2001, 4001 and so on, all in department 2.
        const int page = (i * 7) % kPages;
        kjson::Object row;
        row["odid"] = department + 1;
        row["odn"] = kjson::jstr(QStringLiteral("Departamento %1").arg(department + 1));
        row["os"] = systems[i % 5];
        row["og"] = "Operações";
        // Even pages give absolute addresses whose query holds the row index, so the ten rows of
        // such a page share a path but no full address.
        row["pu"] = kjson::jstr(page % 2 == 0 ? QStringLiteral("https://app.brisel.test/system/m%1/"
                                                               "list.php?a=%2")
                                                    .arg(page)
                                                    .arg(i)
                                              : QStringLiteral("/modules/m%1/page.php").arg(page));
        row["pt"] = kjson::jstr(i % 3 == 0 ? QString() : QStringLiteral("Página %1").arg(page));
        row["rm"] = kjson::jstr(QString::number(i % 45));
        row["oc"] = i % 4 == 0 ? kjson::Value("1") : kjson::Value(0);
        row["st"] = statuses[i % 7];
        row["ra"] = i % 11 == 0 ? "x" : "";
        // Days run from 01 to 28, inside the January period: row 30 gives 1 + 30 % 28 = 3, padded
        // to "03".
        row["ca"] = kjson::jstr(
            QStringLiteral("2025-01-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        out.append(std::move(row));
    }
    return out;
}

void BM_AiDepartmentReport(benchmark::State &state)
{
    const QList<kjson::Object> input = rows();
    kjson::Object labor;
    labor["hour_rate"] = 4200;
    labor["source"] = "Folha 2025";
    kjson::Object range;
    range["from"] = "2025-01-01";
    range["to"] = "2025-01-31";
    const area::finance::AiPeriod period = area::finance::AiPeriod::fromJson(range);
    for (auto _ : state) {
        kjson::Object report = area::finance::buildAiDepartmentReport(input, labor, period);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_AiDepartmentReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
