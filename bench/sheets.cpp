// Spreadsheets in the document viewer at their largest: a workbook of 5,000 rows × 200 columns
// (about 20 MB, stored uncompressed so the file is that large) read in its worker. "read_ms" is
// the time until the sheets arrive (goal 3 s) and "max_stall_ms" the longest the UI thread went
// without handling a 5 ms timer meanwhile (goal 50 ms). Then the whole grid scrolls a page at a
// time, down and across; "frame_ms" is one scrolled page painted (goal 16 ms). A ledger of
// twelve columns is read at 5,000 and at 50,000 rows: the reader keeps 5,000, so the longer file
// should cost about what the shorter one does, with a shared-string table of 400 texts and with
// one that grows with the rows (only the texts the kept rows use are decoded). Run with
// `make bench`.
#include "bench_support.h"

#include "sample_zip.h"
#include "viewers/viewer_doc_views.h"
#include "viewers/viewer_sheets.h"
#include "viewers/viewer_strings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 5000;
constexpr int kCols = 200;

QByteArray sheetsPart(const QString &text)
{
    return text.toUtf8();
}

/// A workbook of one sheet of `rows` × `cols`: every fifth column a shared text, the others
/// numbers, dates and percentages as a stock ledger would hold them. The shared-string table
/// holds 400 texts the cells repeat, or with `growing` one text per shared cell, so it grows
/// with the rows as a ledger of item names does.
QByteArray ledgerWorkbook(int rows, int cols, bool growing = false)
{
    const int sharedPerRow = (cols + 4) / 5;
    const int tableSize = growing ? rows * sharedPerRow : 400;
    QByteArray sheet;
    sheet.reserve(24'000'000);
    sheet += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<worksheet "
             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int row = 1; row <= rows; ++row) {
        const QByteArray r = QByteArray::number(row);
        sheet += "<row r=\"" + r + "\">";
        for (int col = 0; col < cols; ++col) {
            // Only a row's first cell names its place; the others follow on, as writers do.
            sheet += col == 0 ? "<c r=\"A" + r + '"' : QByteArray("<c");
            switch (col % 5) {
            case 0:
                sheet += " t=\"s\"><v>" +
                         QByteArray::number(growing ? (row - 1) * sharedPerRow + col / 5
                                                    : (row * 7 + col) % 400) +
                         "</v></c>";
                break;
            case 1:
                sheet += " s=\"1\"><v>" + QByteArray::number(45000 + row % 700) + "</v></c>";
                break;
            case 2:
                sheet += " s=\"2\"><v>0." + QByteArray::number((row * col) % 100) + "</v></c>";
                break;
            default:
                sheet += "><v>" + QByteArray::number((row * 31 + col * 17) % 100000) + "." +
                         QByteArray::number(col % 10) + "</v></c>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";

    QByteArray strings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; i < tableSize; ++i)
        strings += "<si><t>Tubo 50x50x2 · lote " + QByteArray::number(i) + "</t></si>";
    strings += "</sst>";

    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/");
    const QList<KSampleZipFile> files{
        {QStringLiteral("[Content_Types].xml"),
         sheetsPart(
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                            "xmlns=\"%1package/2006/content-types\">"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>")
                 .arg(ns)),
         true},
        {QStringLiteral("_rels/.rels"),
         sheetsPart(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                   "xmlns=\"%1package/2006/relationships\">"
                                   "<Relationship Id=\"rId1\" "
                                   "Type=\"%1officeDocument/2006/relationships/officeDocument\" "
                                   "Target=\"xl/workbook.xml\"/></Relationships>")
                        .arg(ns)),
         true},
        {QStringLiteral("xl/workbook.xml"),
         sheetsPart(QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                        "xmlns=\"%1spreadsheetml/2006/main\" "
                        "xmlns:r=\"%1officeDocument/2006/relationships\"><sheets>"
                        "<sheet name=\"Estoque\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                        .arg(ns)),
         true},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         sheetsPart(
             QStringLiteral(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                 "xmlns=\"%1package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"%1officeDocument/2006/relationships/worksheet\" "
                 "Target=\"worksheets/sheet1.xml\"/></Relationships>")
                 .arg(ns)),
         true},
        {QStringLiteral("xl/styles.xml"),
         sheetsPart(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
                                   "xmlns=\"%1spreadsheetml/2006/main\">"
                                   "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf "
                                   "numFmtId=\"14\"/><xf numFmtId=\"9\"/>"
                                   "</cellXfs></styleSheet>")
                        .arg(ns)),
         true},
        {QStringLiteral("xl/sharedStrings.xml"), strings, true},
        // Stored, not deflated: the benchmark is about a file of this size on disk.
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet, false},
    };
    return kSampleZip(files);
}

const QByteArray &workbook()
{
    static const QByteArray bytes = ledgerWorkbook(kRows, kCols);
    return bytes;
}

void BM_ReadLargeWorkbook(benchmark::State &state)
{
    const QByteArray &bytes = workbook();
    double readMs = 0;
    double stallMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(5);
        // The UI thread sleeps in its event loop, waking only for the timer, as in the program.
        QEventLoop loop;
        QFutureWatcher<SheetRead> watcher;
        QObject::connect(&watcher, &QFutureWatcher<SheetRead>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(readXlsxInBackground(bytes));
        loop.exec();
        readMs = double(clock.nsecsElapsed()) / 1e6;
        stallMs = double(worst);
        const SheetRead read = watcher.result();
        if (!read.ok() || read.tabs.isEmpty() || read.tabs.first().rows.size() != kRows) {
            state.SkipWithError("the workbook did not read whole");
            return;
        }
    }
    state.counters["file_mb"] = double(bytes.size()) / 1e6;
    state.counters["read_ms"] = readMs;
    state.counters["max_stall_ms"] = stallMs;
}
BENCHMARK(BM_ReadLargeWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// A twelve-column ledger of state.range(0) rows read whole (the first 5,000 kept).
void BM_ReadLedger(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray bytes = ledgerWorkbook(rows, 12);
    for (auto _ : state) {
        const SheetRead read = readXlsx(bytes);
        if (!read.ok() || read.tabs.isEmpty() ||
            read.tabs.first().rows.size() != std::min(rows, kRows)) {
            state.SkipWithError("the ledger did not read");
            return;
        }
        benchmark::DoNotOptimize(read.tabs.first().rows.size());
    }
    state.counters["file_mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadLedger)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same ledger with a shared-string table of one text per shared cell, which grows with the
// rows: the kept rows use the first tenth of the longer file's table.
void BM_ReadLedgerGrowingTable(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray bytes = ledgerWorkbook(rows, 12, true);
    for (auto _ : state) {
        const SheetRead read = readXlsx(bytes);
        if (!read.ok() || read.tabs.isEmpty() ||
            read.tabs.first().rows.size() != std::min(rows, kRows) ||
            read.tabs.first().rows.last().first()->text !=
                QStringLiteral("Tubo 50x50x2 · lote %1").arg((std::min(rows, kRows) - 1) * 3)) {
            state.SkipWithError("the ledger did not read");
            return;
        }
        benchmark::DoNotOptimize(read.tabs.first().rows.size());
    }
    state.counters["file_mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadLedgerGrowingTable)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ScrollLargeGrid(benchmark::State &state)
{
    const SheetRead read = readXlsx(workbook());
    if (!read.ok() || read.tabs.isEmpty()) {
        state.SkipWithError("the workbook did not read");
        return;
    }
    SheetGrid grid(read.tabs.first(), ViewerStrings(QStringLiteral("pt")));
    grid.resize(1440, 900);
    grid.show();
    QCoreApplication::processEvents();
    QScrollBar *down = grid.verticalScrollBar();
    QScrollBar *across = grid.horizontalScrollBar();
    double frameMs = 0;
    for (auto _ : state) {
        down->setValue(0);
        across->setValue(0);
        QElapsedTimer frames;
        frames.start();
        int painted = 0;
        while (down->value() < down->maximum() && painted < 200) {
            down->setValue(down->value() + down->pageStep());
            grid.viewport()->repaint();
            ++painted;
        }
        while (across->value() < across->maximum() && painted < 260) {
            across->setValue(across->value() + across->pageStep());
            grid.viewport()->repaint();
            ++painted;
        }
        frameMs = double(frames.nsecsElapsed()) / 1e6 / std::max(painted, 1);
    }
    state.counters["frame_ms"] = frameMs;
}
BENCHMARK(BM_ScrollLargeGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
