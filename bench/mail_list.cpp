// The mail home's list at scale: 2,000 loaded rows grouped into conversations and a 900-px page
// of them painted as mail rows, against a plain QListView painting the same subjects (the goal:
// at most 1.5 times its time). Run with `make bench`.
#include "bench_support.h"

#include "kits/mail/mail_list.h"

#include <QListView>
#include <QStringListModel>

namespace {

// The footer text in the benchmark spells this count out as 2000 / 2000, so the two change
// together.
constexpr int kRows = 2000;

QList<velmail::MailRow> makeRows()
{
    // Three neighbouring rows share subject and thread key through `i / 3`: rows 0 to 2 are t0,
    // rows 3 to 5 are t1. 2,000 rows give 667 keys, and the last, t666, has only rows 1998 and
    // 1999.
    QList<velmail::MailRow> rows;
    rows.reserve(kRows);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kRows; ++i) {
        velmail::MailRow row;
        row.uid = kRows - i;
        row.subject =
            QStringLiteral("Medição da obra Norte, etapa %1: conferir quantitativos").arg(i / 3);
        row.snippet = QStringLiteral("Segue a planilha revisada com as medições da semana e as "
                                     "fotos do canteiro para aprovação");
        row.threadKey = QStringLiteral("t%1").arg(i / 3);
        row.fromName = QStringLiteral("Remetente %1 (via Forms)").arg(i % 40);
        // Ten minutes older per row, so dates fall together with the uids: newest first, the last
        // row nearly 14 days back.
        row.date = now.addSecs(-600 * i);
        row.unread = i % 4 == 0;
        row.flagged = i % 9 == 0;
        row.hasAttachments = i % 5 == 0;
        rows.append(row);
    }
    return rows;
}

void BM_MailListGroupAndPaint(benchmark::State &state)
{
    const QList<velmail::MailRow> rows = makeRows();
    velmail::MailListModel model;
    velmail::MailListView view(&model);
    view.resize(420, 900);
    view.show();
    // The show and its first events are handled here, before the clock runs.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        model.setRows(rows);
        model.setFooter(velmail::MailListModel::Footer::Text, QStringLiteral("2000 / 2000"));
        // Layout and `repaint()` run at once; a scheduled layout or `update()` would wait for an
        // event loop that never turns inside this loop.
        view.doItemsLayout();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_MailListGroupAndPaint)->Unit(benchmark::kMillisecond);

void BM_PlainListSubjects(benchmark::State &state)
{
    // Collected before the loop, so making the rows is not timed.
    QStringList subjects;
    for (const velmail::MailRow &row : makeRows())
        subjects.append(row.subject);
    QStringListModel model;
    QListView view;
    view.setModel(&model);
    view.resize(420, 900);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        model.setStringList(subjects);
        view.doItemsLayout();
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_PlainListSubjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
