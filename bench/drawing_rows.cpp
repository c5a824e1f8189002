// Work-order rows with drawing tiles while the thumbnails arrive: 2,000 KRecordListView rows,
// each with its own drawing preview served by a local server after a short delay, scrolled
// 48 px per frame from top to bottom. The goals: a frame (scroll step, arrivals, repaint) within
// 16 ms at the 95th percentile (p95_ms), at most 6 thumbnails loading at once (max_loading), and
// an arriving thumbnail repainting only its row (rows_painted_per_arrival about 1). Run with
// `make bench`.
#include "bench_support.h"
#include "loopback_server.h"
#include "test_support.h"

#include "shell/services.h"
#include "ui/kit/record_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kRows = 2000;
constexpr int kStep = 48;
constexpr int kServeDelayMs = 15;

/// Adds up the viewport's painted area between frames, in rows.
class ArrivalPaints final : public QObject {
public:
    ArrivalPaints(QWidget *viewport, QSize row) : m_row(row) { viewport->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_counting && event->type() == QEvent::Paint) {
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                m_rows += double(rect.width()) * rect.height() / (m_row.width() * m_row.height());
        }
        return false;
    }
    void setCounting(bool on) { m_counting = on; }
    [[nodiscard]] double rows() const { return m_rows; }

private:
    QSize m_row;
    bool m_counting = false;
    double m_rows = 0;
};

void BM_ScrollWhileDrawingsArrive(benchmark::State &state)
{
    QTemporaryDir home;
    const std::unique_ptr<KServices> root = KServices::forTests(home.path());
    KLoopbackServer server;
    const QByteArray drawing = kPng(QColor(0x33, 0x41, 0x55), QSize(420, 300));
    server.setFallback([&drawing](std::shared_ptr<KLocalHttpExchange> exchange) {
        QTimer::singleShot(kServeDelayMs, [exchange, &drawing] {
            exchange->respond(200, {{"Content-Type", "image/png"}}, drawing);
        });
    });
    QList<KRecordRowData> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        KRecordRowData row;
        row.key = QString::number(i);
        row.title = QStringLiteral("WO-%1 · Base plate B%1").arg(20000 + i);
        row.subtitle = QStringLiteral("Cutting → Welding → Painting · 4 pcs · SS400");
        row.chips = {{QStringLiteral("DXF"), {}, QColor(0x1E, 0x29, 0x3B)},
                     {QStringLiteral("%1 files").arg(1 + i % 4), {}, std::nullopt}};
        row.leadingImage = server.origin() + QStringLiteral("/drawings/%1.png").arg(i);
        row.tappable = true;
        rows.append(row);
    }
    KRecordListView view;
    view.resize(1440, 900);
    view.setRows(rows);
    view.show();
    view.doItemsLayout();
    QCoreApplication::processEvents();
    QScrollBar *bar = view.verticalScrollBar();
    ArrivalPaints paints(view.viewport(), view.visualRect(view.model()->index(0, 0)).size());

    QList<double> frames;
    for (auto _ : state) {
        bar->setValue(0);
        view.viewport()->repaint();
        while (bar->value() < bar->maximum()) {
            QElapsedTimer clock;
            clock.start();
            bar->setValue(std::min(bar->maximum(), bar->value() + kStep));
            view.viewport()->repaint();
            // Arrivals between frames repaint their rows only.
            paints.setCounting(true);
            QCoreApplication::processEvents();
            paints.setCounting(false);
            frames.append(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["p95_ms"] = frames.isEmpty() ? 0 : frames.at(int(frames.size() * 0.95));
    state.counters["max_loading"] = view.pictures()->peakLoading();
    const double fetched = double(server.requests().size());
    state.counters["fetched"] = fetched;
    // About 1 when an arriving thumbnail repaints its row alone.
    state.counters["rows_painted_per_arrival"] = fetched > 0 ? paints.rows() / fetched : 0;
}
BENCHMARK(BM_ScrollWhileDrawingsArrive)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
