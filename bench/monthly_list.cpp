// The monthly report's line table at scale: 2,000 lines in 20 groups with all nine columns (every
// 50th a card group, every 7th fixed, every 3rd a link), in a page scroll area as the line list
// holds it, wide (1400 × 900, the table) and narrow (420 × 860, the blocks), against the same
// texts in a plain QTableView over a QStandardItemModel of the same window:
//   BM_BuildWide / BM_BuildNarrow vs BM_PlainBuildWide / BM_PlainBuildNarrow   the page read,
//        the table built, laid out and its first frame painted (goal: at most 1.5 times);
//   BM_ScrollWide / BM_ScrollNarrow vs BM_PlainScrollWide / BM_PlainScrollNarrow   one scroll
//        step of 90 pixels and its repaint (goal: at most 1.3 times).
// Run with `make bench`.
#include "bench_support.h"

#include "screens/monthly_report/ml_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The two counts multiply to the 2,000 lines; the row numbers below run on across the groups.
constexpr int kGroups = 20;
constexpr int kPerGroup = 100;

// The page is built once, on the first call, and each call returns a copy. Both the table and the
// plain view take their texts from it, so a change here reaches both sides of the comparison.
kjson::Object mlPage()
{
    static const kjson::Object page = [] {
        kjson::Object out;
        out["side"] = "out";
        out["total_label"] = "¥123,456,789";
        kjson::Object columns;
        columns["invoice_no"] = true;
        columns["kind"] = true;
        columns["bank_route"] = true;
        out["columns"] = columns;
        kjson::Object labels;
        // The text is the key from its fifth character on: `col_bank` gives "bank".
        for (const char *key :
             {"col_out_date", "col_partner", "col_invoice_no", "col_dept", "col_expense_kind",
              "col_bank", "col_route", "col_amount", "col_status", "total"})
            labels[key] = kjson::jstr(QString::fromLatin1(key).mid(4));
        out["labels"] = labels;
        const char *const colors[] = {"#2563EB", "059669", "#D97706", "#7C3AED"};
        const char *const tones[] = {"success", "danger", "info", "late"};
        kjson::Array groups;
        int n = 0;
        for (int g = 0; g < kGroups; ++g) {
            kjson::Object group;
            group["label"] = kjson::jstr(QStringLiteral("Departamento %1").arg(g));
            group["meta"] = kjson::jstr(QStringLiteral("%1 lançamentos").arg(kPerGroup));
            group["color"] = colors[g % 4];
            group["icon"] = g % 2 ? "fa-solid fa-industry" : "fa-solid fa-handshake";
            kjson::Array rows;
            // `n` is not reset per group: line r of group g has n = 100 g + r, which keeps partner
            // names and invoice numbers unique over the page.
            for (int r = 0; r < kPerGroup; ++r, ++n) {
                kjson::Object row;
                // Days run from 01 to 28 and start again, so the date exists in March: n = 27
                // gives 2025-03-28, n = 28 gives 2025-03-01.
                row["date"] = kjson::jstr(
                    QStringLiteral("2025-03-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0')));
                row["partner"] = kjson::jstr(QStringLiteral("Fornecedor de peças %1 Ltda.").arg(n));
                row["invoice_no"] =
                    kjson::jstr(QStringLiteral("NF-2025-%1").arg(n, 5, 10, QLatin1Char('0')));
                row["kind"] = "Materiais";
                row["bank"] = "Banco Shizuoka · c/c 1023";
                row["route"] = "Transferência";
                // The last three digits are padded with zeros: n = 5 gives ¥105,005 and n = 1234
                // gives ¥434,234.
                row["amount_label"] = kjson::jstr(QStringLiteral("¥%1,%2")
                                                      .arg(100 + n % 900)
                                                      .arg(n % 1000, 3, 10, QLatin1Char('0')));
                row["status_tone"] = tones[n % 4];
                row["status_label"] = n % 2 ? "Pago" : "A pagar";
                if (n % 7 == 0)
                    row["fixed"] = true;
                if (n % 3 == 0) {
                    kjson::Object link;
                    link["route"] = "supplier";
                    link["id"] = n;
                    row["link"] = link;
                }
                // Two lines per group (r = 0 and r = 50), so 40 card groups with 120 children in
                // all.
                if (n % 50 == 0) {
                    row["card_group"] = true;
                    kjson::Array children;
                    for (int c = 0; c < 3; ++c) {
                        kjson::Object child;
                        child["partner"] = "VISA corporativo";
                        child["dept"] = "Comercial";
                        child["amount_label"] = "¥12,000";
                        child["status_label"] = "Previsto";
                        children.push_back(child);
                    }
                    row["children"] = children;
                }
                rows.push_back(row);
            }
            group["rows"] = rows;
            groups.push_back(group);
        }
        out["groups"] = groups;
        return out;
    }();
    return page;
}

/// The table in a page scroll area, as the line list holds it.
struct MlPage {
    // The scroll area owns the content widget, which owns the table through its layout; `table` is
    // a plain pointer that lives as long as `area`.
    QScrollArea area;
    KMlLineTable *table = nullptr;
    MlPage(QSize size, bool wide)
    {
        area.resize(size);
        // The content follows the viewport's width, so the window size decides how wide the table
        // is laid out.
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        // Before `::` only namespaces, types and templates are looked up, so this `area` is the
        // namespace and not the member above.
        table = new KMlLineTable(area::monthly_report::MonthlyReportListPage::fromJson(mlPage()),
                                 wide, {});
        layout->addWidget(table);
        // Takes the spare height when the table is shorter than the viewport.
        layout->addStretch(1);
        area.setWidget(content);
        area.show();
        // One round can post further resize and layout events, for instance when a scroll bar
        // appears and narrows the viewport, so several run before the frame is painted.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            area.widget()->layout()->activate();
        }
        // Paints before the constructor returns, so `build()` has the first frame inside its
        // measured time.
        area.viewport()->repaint();
    }
};

/// The same texts in a plain table view: a row per group head and per line.
struct PlainPage {
    // Declared before the view, so the view is destroyed first and never outlives its model.
    QStandardItemModel model;
    QTableView view;
    explicit PlainPage(QSize size)
    {
        const kjson::Object page = mlPage();
        model.setColumnCount(9);
        for (const kjson::Object &group : kjson::objects(kjson::at(page, "groups"))) {
            // A group head fills only the first of the nine columns. With the lines that makes
            // 2,020 rows; the children of card groups get no row here.
            model.appendRow(new QStandardItem(kjson::str(group, "label")));
            for (const kjson::Object &row : kjson::objects(kjson::at(group, "rows"))) {
                QList<QStandardItem *> cells;
                // "label" is no key of a line: that cell takes the group's label. The comparison
                // goes through `string_view` because `==` on two `const char *` would compare
                // addresses.
                for (const char *key : {"date", "partner", "invoice_no", "label", "kind", "bank",
                                        "route", "amount_label", "status_label"})
                    cells << new QStandardItem(std::string_view(key) == "label"
                                                   ? kjson::str(group, "label")
                                                   : kjson::str(row, key));
                model.appendRow(cells);
            }
        }
        view.setModel(&model);
        // Makes the bar count in pixels, so the 90 added in `scroll()` means the same distance
        // here as in the scroll area. Counting by item, it would jump 90 rows.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.verticalHeader()->hide();
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
    }
};

void build(benchmark::State &state, QSize size, bool wide)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto page = std::make_unique<MlPage>(size, wide);
        // The clock is read before the counter is set and the page destroyed, so teardown is not
        // measured. The library wants seconds: 25,000,000 ns become 0.025. The value counts only
        // with `UseManualTime()` at the registration.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows"] = page->table->view()->lineModel()->rowCount();
    }
}

void plainBuild(benchmark::State &state, QSize size)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        // Same bounds as in `build()`: construction with the first paint is timed, destruction is
        // not.
        clock.start();
        auto page = std::make_unique<PlainPage>(size);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows"] = page->model.rowCount();
    }
}

void scroll(benchmark::State &state, QScrollBar *bar, QWidget *viewport)
{
    state.counters["scroll_range_px"] = bar->maximum();
    int offset = 0;
    for (auto _ : state) {
        // Goes back to the top when the next step would pass the end: with a maximum of 1000 the
        // offsets run 90, 180 up to 990, then 0. That jump is timed like any other step. With a
        // maximum below 90 the offset would stay 0 and nothing would scroll.
        offset = offset + 90 > bar->maximum() ? 0 : offset + 90;
        QElapsedTimer clock;
        clock.start();
        bar->setValue(offset);
        // Repaints the whole viewport at once, not just the strip the scroll uncovers.
        viewport->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// The layout is not derived from these sizes: callers pass the matching `wide` flag beside them,
// so a changed size may need its flag looked at too.
const QSize kWide(1400, 900);
const QSize kNarrow(420, 860);

void BM_BuildWide(benchmark::State &state)
{
    build(state, kWide, true);
}
// The iteration count is fixed, so the library does not raise it to reach a minimum time; table
// and plain view are built equally often.
BENCHMARK(BM_BuildWide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainBuildWide(benchmark::State &state)
{
    plainBuild(state, kWide);
}
BENCHMARK(BM_PlainBuildWide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BuildNarrow(benchmark::State &state)
{
    build(state, kNarrow, false);
}
BENCHMARK(BM_BuildNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainBuildNarrow(benchmark::State &state)
{
    plainBuild(state, kNarrow);
}
BENCHMARK(BM_PlainBuildNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollWide(benchmark::State &state)
{
    // Built and painted once outside the measured steps, so only scrolling is timed.
    MlPage page(kWide, true);
    scroll(state, page.area.verticalScrollBar(), page.area.viewport());
}
// 400 steps of 90 pixels cover 36,000 pixels; a shorter page starts again from the top on the way.
BENCHMARK(BM_ScrollWide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_PlainScrollWide(benchmark::State &state)
{
    PlainPage page(kWide);
    scroll(state, page.view.verticalScrollBar(), page.view.viewport());
}
BENCHMARK(BM_PlainScrollWide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ScrollNarrow(benchmark::State &state)
{
    MlPage page(kNarrow, false);
    scroll(state, page.area.verticalScrollBar(), page.area.viewport());
}
BENCHMARK(BM_ScrollNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_PlainScrollNarrow(benchmark::State &state)
{
    // Nothing hides or resizes columns for the narrow window: the plain table keeps all nine, and
    // only the vertical bar is moved.
    PlainPage page(kNarrow);
    scroll(state, page.view.verticalScrollBar(), page.view.viewport());
}
BENCHMARK(BM_PlainScrollNarrow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
