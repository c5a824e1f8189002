// The tasks list's wide table at scale (1,000 tasks in four sections, 1400 × 900):
//   BM_Append1000 / BM_Append20   a further page of 20 tasks put into the table (rows inserted,
//                                 the new ones measured, the view painted) over 1,000 tasks
//                                 against over 20: the rows shown are never made again, so the
//                                 two stay close (goal: at most 1.5 times);
//   BM_TableScroll / BM_RecordListScroll   one scrolled and painted frame of the table against
//                                 plain KRecordListView rows of the same count (goal: at most
//                                 1.2 times).
// Run with `make bench`.
#include "bench_support.h"

#include "screens/tasks/tasks_rows.h"
#include "ui/kit/record_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Shared by ttSections and ttTasks: a task's bucket has to be spelled like a section's. Both index
// it with 0 to 3, so a change in its length means changing those loops and the accents too.
const char *const kBuckets[] = {"overdue", "today", "next7", "later"};

QList<tasks::TasksSection> ttSections()
{
    QList<tasks::TasksSection> out;
    const char *const accents[] = {"danger", "warning", "primary", "secondary"};
    for (int i = 0; i < 4; ++i)
        out.append({QString::fromLatin1(kBuckets[i]), QString::fromLatin1(kBuckets[i]),
                    QString::fromLatin1(accents[i])});
    return out;
}

// Makes tasks with the ids first to first + count - 1. Callers have to choose ranges that do not
// overlap if the tasks are to share a table.
QList<kjson::Object> ttTasks(int first, int count)
{
    QList<kjson::Object> out;
    for (int i = first; i < first + count; ++i) {
        kjson::Object t;
        t["id"] = i;
        t["title"] = kjson::jstr(
            QStringLiteral("Revisar o orçamento da obra %1 e enviar ao cliente").arg(i));
        t["scope"] = i % 5 == 0 ? "personal" : "official";
        // Neighbouring ids fall into different buckets: 1,000 tasks give 250 to each, and an added
        // page of 20 gives 5 to each, so its tasks belong to all four sections and not just the
        // last.
        t["bucket"] = kBuckets[i % 4];
        t["bucket_label"] = "Atrasada";
        t["status_label"] = "Em andamento";
        t["status_color"] = "#2563eb";
        t["priority_label"] = "Alta";
        t["priority_color"] = "#ea580c";
        t["due_at"] = "12/12/2026 18:00";
        t["created_at"] = "02/11/2026";
        t["assigned_name"] = kjson::jstr(QStringLiteral("Pessoa %1").arg(i % 40));
        // Only some tasks carry an original title (ids 7, 14, 21 and so on, 142 of the first
        // 1,000), so the table holds both kinds of row.
        if (i % 7 == 0)
            t["title_original"] = "見積もりを確認する";
        out.append(t);
    }
    return out;
}

TasksRowTexts ttTexts()
{
    TasksRowTexts texts;
    texts.header = {QStringLiteral("Tarefas"),  QStringLiteral("Responsável"),
                    QStringLiteral("Prazo"),    QStringLiteral("Prioridade"),
                    QStringLiteral("Situação"), QStringLiteral("Criada em")};
    texts.createdAt = QStringLiteral("Criada em");
    texts.personal = QStringLiteral("Pessoal");
    texts.official = QStringLiteral("Oficial");
    texts.showOriginal = QStringLiteral("Ver original");
    texts.showTranslation = QStringLiteral("Ver tradução");
    return texts;
}

/// The table in a page scroll area, as the tasks list holds it.
struct TtPage {
    QScrollArea area;
    // Owned by the scroll area through its content widget; valid as long as the area lives.
    TasksRowsView *rows = nullptr;
    TtPage()
    {
        area.resize(1400, 900);
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        rows = new TasksRowsView;
        rows->setMode(TasksRowMode::Table);
        layout->addWidget(rows);
        // The stretch takes the height left over when the rows are shorter than the page, so a
        // short table is not pulled apart.
        layout->addStretch(1);
        area.setWidget(content);
        area.show();
    }
    // Replaces the content with tasks 1 to count and returns once the page is laid out and
    // painted, so a caller's clock starts on a settled view.
    void fill(int count)
    {
        rows->rowsModel()->setContent(ttSections(), ttTasks(1, count), ttTexts());
        // Let the page take the rows' height before anything is measured.
        for (int i = 0; i < 3; ++i) {
            // Handling events can post new layout requests, and activating the layout can change
            // sizes again, hence more than one round.
            QCoreApplication::processEvents();
            area.widget()->layout()->activate();
        }
        area.viewport()->repaint();
    }
};

// Times only the append, the event handling it causes and the repaint. The refill at the top of
// each pass stays outside the clock and puts the table back to `shown` rows; without it 40 passes
// would add 800 rows and repeat the same ids.
void ttAppend(benchmark::State &state, int shown)
{
    TtPage page;
    // Ids 100000 to 100019 stay clear of those fill() hands out, which end at 1000 here.
    const QList<kjson::Object> more = ttTasks(100000, 20);
    for (auto _ : state) {
        page.fill(shown);
        QElapsedTimer clock;
        clock.start();
        page.rows->rowsModel()->appendTasks(more);
        // Runs the layout work posted by the append, so the repaint below draws the rows at their
        // new places and that work is counted.
        QCoreApplication::processEvents();
        page.area.viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    // The count after the append: 1,020 or 40.
    state.counters["rows"] = shown + 20;
}

void BM_Append1000(benchmark::State &state)
{
    ttAppend(state, 1000);
}
BENCHMARK(BM_Append1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Append20(benchmark::State &state)
{
    ttAppend(state, 20);
}
BENCHMARK(BM_Append20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_TableScroll(benchmark::State &state)
{
    TtPage page;
    // Filled before the scroll bar is read, since its maximum depends on the laid-out height of
    // the rows.
    page.fill(1000);
    QScrollBar *bar = page.area.verticalScrollBar();
    state.counters["scroll_range_px"] = bar->maximum();
    int offset = 0;
    for (auto _ : state) {
        // Moves 90 px a frame and returns to the top before passing the end. With a maximum of
        // 1,000 the offsets run 90, 180 up to 990, then 0. The jump back is timed like any other
        // frame.
        offset = offset + 90 > bar->maximum() ? 0 : offset + 90;
        QElapsedTimer clock;
        clock.start();
        bar->setValue(offset);
        page.area.viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TableScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// The baseline for BM_TableScroll: the same viewport size, task count, step and clocked calls.
// Keep the two alike, or their ratio says nothing about the table. Here the view scrolls by its
// own bar and not inside an outer page.
void BM_RecordListScroll(benchmark::State &state)
{
    KRecordListView view;
    view.resize(1400, 900);
    QList<KRecordRowData> rows;
    for (const kjson::Object &task : ttTasks(1, 1000)) {
        KRecordRowData row;
        row.key = kjson::str(task, "id");
        row.title = kjson::str(task, "title");
        row.subtitle = kjson::str(task, "assigned_name");
        row.chips = {{kjson::str(task, "status_label"), {}, QColor(Qt::blue)}};
        row.tappable = true;
        rows.append(row);
    }
    view.setRows(rows);
    view.show();
    QCoreApplication::processEvents();
    // The first paint happens here, outside the clock, as fill() does for the table.
    view.viewport()->repaint();
    QScrollBar *bar = view.verticalScrollBar();
    state.counters["scroll_range_px"] = bar->maximum();
    int offset = 0;
    for (auto _ : state) {
        offset = offset + 90 > bar->maximum() ? 0 : offset + 90;
        QElapsedTimer clock;
        clock.start();
        bar->setValue(offset);
        view.viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_RecordListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
