// The staff multi-board at 1920 × 1080 with six paged blocks of 200 lines in the board look.
// - a rebuild of the whole view (header, blocks with their visible rows, footer) should take
//   at most 1.2 times what the sales-and-design board's rebuild takes in the same run
//   (`salesRebuild`, bench/sales_board.h);
// - one second of the ticker (clock, live dot) and the tick that raises the 30-second pulse
//   should each repaint at most 3 % of the frame's pixels (counter `repaint_pct`) and build
//   nothing (counter `builds`).
// Run with `make bench BENCH=people_v2`.
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_presentation/people_v2/people_v2_view.h"

#include <QGraphicsScene>

using namespace std::chrono_literals;

namespace {

constexpr int kBlocks = 6;
constexpr int kLines = 200;

kjson::Object benchPage()
{
    kjson::Object page;
    page["refresh_ms"] = 3'600'000;
    page["payload"] = kjson::Object{{"ok", true}, {"sig", "b"}, {"updated", "12:30"}};
    page["copy"] = kjson::Object{{"live", "LIVE"},
                                 {"updated", "Updated"},
                                 {"click_hint", "Click a row"},
                                 {"title", "Staff"}};
    return page;
}

class BenchSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return benchPage(); }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
};

/// Six blocks side by side in a grid of a main column and a side column, each holding 200
/// lines of an avatar, a name over a sub-line, a pill, a running time and a due cell.
class BenchView final : public PeopleV2View {
public:
    using PeopleV2View::PeopleV2View;

protected:
    V2Item *board(const VaduMetrics &m, QSizeF) override
    {
        PeopleBlocks blocks(*this);
        QList<std::pair<double, V2Item *>> mainBlocks;
        QList<std::pair<double, V2Item *>> sideBlocks;
        for (int b = 0; b < kBlocks; ++b) {
            PeopleBlocks::BlockArgs args;
            args.count = kLines;
            args.icon = VaduIcon{0xF0C0};
            args.id = QStringLiteral("b%1").arg(b);
            args.title = QStringLiteral("Block %1").arg(b + 1);
            args.cols = {{0, m.av(), QString(), Qt::AlignLeft},
                         {100, 0, QStringLiteral("Person"), Qt::AlignLeft},
                         {0, 120, QStringLiteral("State"), Qt::AlignLeft},
                         {0, 70, QStringLiteral("Time"), Qt::AlignLeft},
                         {0, 90, QStringLiteral("Due"), Qt::AlignRight}};
            QPointer<BenchView> self(this);
            args.lines = [self, m](qreal) {
                QList<V2Line> lines;
                for (int i = 0; i < kLines; ++i) {
                    V2Line line;
                    line.height = m.row();
                    line.cells = {[] {}};
                    line.builder = [self, m, i](std::optional<int> cell, QSizeF,
                                                QGraphicsItem *) -> QGraphicsItem * {
                        if (!self)
                            return new V2Item;
                        PeopleBlocks parts(*self);
                        const PeoplePalette &c = self->c();
                        const kjson::Object person{{"name", i % 2 ? "Ana Souza" : "Kenji Ito"},
                                                   {"initial", i % 2 ? "A" : "K"}};
                        const kjson::Object due{
                            {"tone", i % 4 ? "soon" : "late"}, {"text", "3 d"}, {"date", "03/14"}};
                        const auto [bg, fg] = people_v2::toneOf(c, i % 3 ? "green" : "amber");
                        PeopleBlocks::RowArgs row;
                        row.cells = parts.cells(
                            {{0, m.av(), parts.av(m, person)},
                             {100, 0,
                              parts.main(people_v2::line(QStringLiteral("Person %1").arg(i), m.fs(),
                                                         c.ink, 800),
                                         people_v2::line(QStringLiteral("Welding · line 2"),
                                                         m.fsS(), c.muted))},
                             {0, 120, parts.pill(m, QStringLiteral("On task"), bg, fg)},
                             {0, 70,
                              parts.pulseText(
                                  [self, i] {
                                      kjson::Object item;
                                      item["started_ts"] = self ? self->nowSec() - 60 * i : 0;
                                      return people_v2::elapsedText(item,
                                                                    self ? self->nowSec() : 0);
                                  },
                                  people_v2::style(m.fsS(), c.timeInk, 900, true))},
                             {0, 90, parts.due(m, due)}});
                        row.selected = cell == 0;
                        row.onTap = [] {};
                        row.edge = QColor(0xFF1FD05F);
                        return parts.row(row);
                    };
                    lines.append(line);
                }
                return lines;
            };
            V2Item *card = blocks.block(m, args);
            (b < 2 ? mainBlocks : sideBlocks).append({1.0, card});
        }
        return blocks.grid(blocks.side(mainBlocks), blocks.side(sideBlocks));
    }
};

struct Board {
    Board()
    {
        KMotion::setFactor(0);
        view = std::make_unique<BenchView>(&source, QStringLiteral("en"), VaduHost{},
                                           QStringLiteral("tv_staff_v2"), false, [] {});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        view->flush();
    }
    KManualClock clock;
    BenchSource source;
    std::unique_ptr<BenchView> view;
};

void settleScene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void salesRebuild(benchmark::State &state)
{
    sales_bench::Board board(0);
    for (auto _ : state) {
        board.view->rebuild();
        board.view->flush();
        settleScene();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void peopleRebuild(benchmark::State &state)
{
    Board board;
    for (auto _ : state) {
        board.view->rebuild();
        board.view->flush();
        settleScene();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(peopleRebuild)->Unit(benchmark::kMillisecond);

/// The share of the frame repainted by the ticks of `seconds`, and the builds they made.
void measureTicks(benchmark::State &state, bool pulse)
{
    Board board;
    // Rotation held: only the ticker and the pulse move.
    board.view->hold(1 << 30);
    QGraphicsScene *scene = board.view->frame()->scene();
    double area = 0;
    QObject::connect(scene, &QGraphicsScene::changed, scene, [&area](const QList<QRectF> &rects) {
        for (const QRectF &rect : rects)
            area += rect.width() * rect.height();
    });
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Up to the tick before a pulse, unmeasured, then the measured tick.
        if (pulse) {
            while ((board.view->ticks() + 1) % 30 != 0) {
                board.clock.advance(1s);
                QCoreApplication::processEvents();
            }
        }
        area = 0;
        const int builds = board.view->frame()->buildCount();
        board.clock.advance(1s);
        QCoreApplication::processEvents();
        state.counters["repaint_pct"] = area / (1920.0 * 1080.0) * 100;
        state.counters["builds"] = board.view->frame()->buildCount() - builds;
    }
}

void peopleTick(benchmark::State &state)
{
    measureTicks(state, false);
}
BENCHMARK(peopleTick)->Unit(benchmark::kMillisecond)->Iterations(20);

void peoplePulse(benchmark::State &state)
{
    measureTicks(state, true);
}
BENCHMARK(peoplePulse)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
