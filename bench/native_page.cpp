// Native page tables at scale: a table block of 2,000 rows × 8 columns laid out and its first
// screen painted by the painted table against a QTableView over a QStandardItemModel of the same
// cells; one search keystroke (filter over the rows' search texts of the answer, new table,
// first screen painted); and the table's merge sort against std::stable_sort over the same rows
// and comparison. Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table.h"
#include "screens/pages/native_page_table_model.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace {

// The table block and the fill loop of the QTableView case both count with these two, so the cell
// lookups there stay within the list of rows.
constexpr int kRows = 2000;
constexpr int kColumns = 8;
const QSize kScreen(1200, 800);

// Built once, on first use, and shared by reference, so the table, view, search and sort cases
// work on the same cells. Nothing here may change it, since a later case would then measure other
// data.
const kjson::Object &tableBlock()
{
    static const kjson::Object block = [] {
        static const char *const names[] = {"Acme", "Norte", "Sul Metais",
                                            "Ipê",  "Vale",  "Rio Aço"};
        kjson::Array columns;
        for (int c = 0; c < kColumns; ++c) {
            kjson::Object column;
            column["key"] = kjson::jstr(QStringLiteral("c%1").arg(c));
            column["label"] = kjson::jstr(QStringLiteral("Column %1").arg(c));
            // The kind of c1 has to stay in step with the one that both sort cases pass to
            // npt::less.
            column["kind"] = c == 1 ? "money" : c == 2 ? "number" : "";
            columns.push_back(column);
        }
        kjson::Array rows;
        for (int r = 0; r < kRows; ++r) {
            kjson::Object cells;
            for (int c = 0; c < kColumns; ++c) {
                // Texts follow from the row number alone, so runs are comparable. Row 1 reads
                // "Norte 1", "¥7919", "v31-2" and so on; row 13 has 13 × 7919 = 102947, cut to
                // "¥2947". 7919 shares no factor with 100000, so all the amounts differ and come
                // in a scattered order.
                QString text;
                if (c == 0)
                    text = QStringLiteral("%1 %2").arg(QLatin1String(names[r % 6])).arg(r);
                else if (c == 1)
                    text = QStringLiteral("¥%1").arg((r * 7919) % 100000);
                else
                    text = QStringLiteral("v%1-%2").arg(r * 31 % 997).arg(c);
                cells[kjson::jstr(QStringLiteral("c%1").arg(c))] = kjson::jstr(text);
            }
            kjson::Object row;
            row["id"] = r + 1;
            row["cells"] = cells;
            rows.push_back(row);
        }
        kjson::Object out;
        out["type"] = "table";
        out["columns"] = columns;
        out["rows"] = rows;
        return out;
    }();
    return block;
}

// Renders just the top left 1200 × 800 of the widget, however tall it is. The table and the view
// both go through here, so they are compared over the same area.
void paintFirstScreen(QWidget &widget)
{
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(QRect(QPoint(), kScreen)));
}

// The table gets the full height it asks for at the screen's width, so its layout covers the rows
// that the search left, while painting stops at the first screen. The texts are borrowed for the
// call and must come from the same block.
void layOutTable(const QString &search, const QStringList *texts = nullptr)
{
    const kjson::Object &block = tableBlock();
    const QList<area::pages::NativePageColumn> columns =
        area::pages::NativePageColumn::listOf(kjson::objects(kjson::at(block, "columns")));
    const QList<kjson::Object> rows = npt::rows(0, block, search, std::nullopt, texts);
    NativePageTable table(columns, rows, QStringList(), {});
    const int height = table.heightForWidth(kScreen.width());
    table.resize(kScreen.width(), height);
    paintFirstScreen(table);
    benchmark::DoNotOptimize(height);
}

void BM_TableLayOut(benchmark::State &state)
{
    for (auto _ : state)
        layOutTable(QString());
}
BENCHMARK(BM_TableLayOut)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QTableViewSameCells(benchmark::State &state)
{
    const kjson::Object &block = tableBlock();
    const QList<kjson::Object> rows = kjson::objects(kjson::at(block, "rows"));
    for (auto _ : state) {
        // Model and items are made again in each iteration, so filling 16,000 cells counts as the
        // view's share of the work. The model owns the items set into it; the view does not own
        // the model and, declared later, is gone before it.
        QStandardItemModel model(kRows, kColumns);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                model.setItem(
                    r, c, new QStandardItem(npt::cellText(rows[r], QStringLiteral("c%1").arg(c))));
        QTableView view;
        view.setModel(&model);
        view.resize(kScreen);
        paintFirstScreen(view);
    }
}
BENCHMARK(BM_QTableViewSameCells)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchKeystroke(benchmark::State &state)
{
    // The rows' search texts are built once per answer, before the first keystroke.
    const QStringList texts = npt::searchTexts(tableBlock());
    for (auto _ : state)
        layOutTable(QStringLiteral("acme 1"), &texts);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MergeSort(benchmark::State &state)
{
    const QList<kjson::Object> rows = kjson::objects(kjson::at(tableBlock(), "rows"));
    const QString key = QStringLiteral("c1");
    for (auto _ : state) {
        // Each iteration starts from the unsorted rows; sorting one list again and again would
        // measure sorted input. QList shares its data until the first write, so the real copy is
        // part of the measured time here and in the std::stable_sort case.
        QList<kjson::Object> copy = rows;
        npt::mergeSort(copy, [&](const kjson::Object &a, const kjson::Object &b) {
            return npt::less(a, b, key, QStringLiteral("money"));
        });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_MergeSort)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StdStableSort(benchmark::State &state)
{
    const QList<kjson::Object> rows = kjson::objects(kjson::at(tableBlock(), "rows"));
    const QString key = QStringLiteral("c1");
    for (auto _ : state) {
        QList<kjson::Object> copy = rows;
        // Rows, key, kind and iteration count match the merge sort case; change them in both or
        // the two figures no longer compare.
        std::stable_sort(copy.begin(), copy.end(),
                         [&](const kjson::Object &a, const kjson::Object &b) {
                             return npt::less(a, b, key, QStringLiteral("money"));
                         });
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdStableSort)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
