// Record lists at scale: KRecordListView with 5,000 painted rows against a plain QListView over
// the titles, the same rows with leading pictures (thumbnails already in the list's picture
// tiles) against the text-only rows (the goal: at most 1.5 times their time per page), and the
// widget KRecordList with 50 rows. Run with `make bench`.
#include "ui/kit/record_list.h"
#include "bench_support.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 5000;

// QPixmap needs a running GUI application, so call this from a benchmark body, not from a static
// initializer.
QIcon benchIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(6, 6, 20, 20), Qt::black);
    return QIcon(pm);
}

QList<KRecordRowData> makeRows(int count)
{
    QList<KRecordRowData> rows;
    rows.reserve(count);
    // Built once and shared by every row's third chip, so making 5,000 rows paints one pixmap.
    const QIcon icon = benchIcon();
    for (int i = 0; i < count; ++i) {
        KRecordRowData row;
        row.key = QStringLiteral("r%1").arg(i);
        row.title = QStringLiteral("Pedido %1 · Cliente Exemplo Ltda.").arg(i);
        row.subtitle = QStringLiteral("Entrega prevista para a próxima semana, conferir o "
                                      "material no depósito 3 antes de liberar a carga %1")
                           .arg(i);
        row.chips = {{QStringLiteral("Aberto"), {}, QColor(0x19, 0x87, 0x54)},
                     {QStringLiteral("Prioridade"), {}, QColor(0xDC, 0x26, 0x26)},
                     {QStringLiteral("Setor %1").arg(i % 7), icon, std::nullopt}};
        row.stripe = QColor(0x00, 0x7B, 0xFF);
        row.tappable = true;
        rows.append(row);
    }
    return rows;
}

// Resident memory of this process in KiB: "VmRSS:   20480 kB" loses its six-character label, is
// trimmed, and its first word gives 20480. Returns 0 when the file can't be opened or has no such
// line.
long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void BM_RecordListViewResetAndFirstPaint(benchmark::State &state)
{
    const QList<KRecordRowData> rows = makeRows(kRows);
    KRecordListView view;
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    // Read after the rows exist and the empty view is shown, so neither counts as added memory.
    const long before = rssKiB();
    for (auto _ : state) {
        view.setRows(rows);
        // Layout and paint are forced inside the timed pass; a posted layout or update() would
        // wait for an event loop that doesn't run here.
        view.doItemsLayout();
        view.viewport()->repaint();
    }
    // Growth over all five passes together, not per pass; 20480 KiB gives 20.
    state.counters["added_MiB"] = double(rssKiB() - before) / 1024.0;
}
BENCHMARK(BM_RecordListViewResetAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// Shared by the paging benches, so they differ just in view and data. `setup` attaches the data
// after the resize and before the first show, outside the timed loop.
template <typename Setup>
void scrollPages(benchmark::State &state, QListView &view, Setup setup)
{
    view.resize(1920, 1080);
    setup();
    view.show();
    view.doItemsLayout();
    QCoreApplication::processEvents();
    QScrollBar *bar = view.verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        // Wraps to the top: with a maximum of 1000 and a page of 300 the values run 300, 600, 900,
        // 0. When everything fits, the maximum is 0 and each step repaints the top.
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        view.viewport()->repaint();
    }
}

void BM_RecordListViewPageScroll(benchmark::State &state)
{
    const QList<KRecordRowData> rows = makeRows(kRows);
    KRecordListView view;
    scrollPages(state, view, [&] { view.setRows(rows); });
}
BENCHMARK(BM_RecordListViewPageScroll)->Unit(benchmark::kMillisecond);

void BM_RecordListViewPageScrollWithPictures(benchmark::State &state)
{
    QList<KRecordRowData> rows = makeRows(kRows);
    KRecordListView view;
    const qreal ratio = view.devicePixelRatioF();
    for (int i = 0; i < rows.size(); ++i) {
        KRecordRowData &row = rows[i];
        row.leadingImage = QStringLiteral("https://cdn.brisel.test/thumbs/%1.jpg").arg(i);
        row.leadingRound = i % 2 == 0;
        row.trailingButton = benchIcon();
        QImage thumb(72, 72, QImage::Format_RGB32);
        thumb.fill(QColor::fromHsv(i % 360, 160, 200));
        // Stored before setRows() runs in the setup below, under the address and round flag the
        // row itself carries plus the view's pixel ratio; keep both sides in step.
        view.pictures()->insert(row.leadingImage, row.leadingRound, ratio, thumb);
    }
    scrollPages(state, view, [&] { view.setRows(rows); });
}
BENCHMARK(BM_RecordListViewPageScrollWithPictures)->Unit(benchmark::kMillisecond);

void BM_PlainListViewPageScroll(benchmark::State &state)
{
    QStringList titles;
    for (const KRecordRowData &row : makeRows(kRows))
        titles.append(row.title);
    // Declared before the view, so it is destroyed after it; the view holds just a pointer to it.
    QStringListModel model(titles);
    QListView view;
    scrollPages(state, view, [&] { view.setModel(&model); });
}
BENCHMARK(BM_PlainListViewPageScroll)->Unit(benchmark::kMillisecond);

void BM_RecordListWidgetOf50(benchmark::State &state)
{
    const QList<KRecordRowData> rows = makeRows(50);
    // Each pass times the widget's whole life: construction, height for 800 px, show, paint and
    // destruction.
    for (auto _ : state) {
        KRecordList list(rows);
        list.resize(800, list.heightForWidth(800));
        list.show();
        QCoreApplication::processEvents();
        list.repaint();
    }
}
BENCHMARK(BM_RecordListWidgetOf50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
