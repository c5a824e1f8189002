// The V2 television frame at 1920 × 1080: six paged blocks holding 200 rows between the
// header and the footer.
// - a rebuild of the whole frame (header, blocks with their visible rows, footer) should take
//   at most 8 ms;
// - one second of the ticker (clock, live dot) with nothing rotating should repaint at most 2 %
//   of the frame's pixels (counter `repaint_pct`).
// Run with `make bench` (or build/dev/bench/tv_frame).
#include "bench_support.h"

#include "manual_clock.h"

#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/v2_cells.h"
#include "kits/tv_frame/v2_view.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int kBlocks = 6;
constexpr int kRows = 200;

// Builds the same page on each call: what varies in a row comes from its index by remainders, so
// runs are comparable and rows still differ. Row 12, for instance, has 12 % 5 = 2 team members,
// tone cyan (12 % 3 is 0) and a late due date (12 % 4 is 0).
kjson::Object benchPage()
{
    kjson::Array rows;
    for (int i = 0; i < kRows; ++i) {
        kjson::Array team;
        // Gives zero to four members, so some rows have an empty team and none exceeds the 4
        // passed to v2Faces() below.
        for (int p = 0; p < i % 5; ++p)
            team.push_back(kjson::Object{{"name", p % 2 ? "Ana Souza" : "Kenji Ito"}});
        rows.push_back(kjson::Object{
            {"code", kjson::jstr(QStringLiteral("OS-%1").arg(4000 + i))},
            {"title", kjson::jstr(QStringLiteral("Order line %1 with a long enough title").arg(i))},
            {"client", "Metalúrgica Souza"},
            {"stage", "Solda"},
            {"tone", i % 3 ? "amber" : "cyan"},
            {"due",
             kjson::Object{{"tone", i % 4 ? "soon" : "late"}, {"text", "3d"}, {"date", "05/12"}}},
            {"team", team}});
    }
    kjson::Object page;
    // `sig` matches what BenchSource::sig() returns, so comparing the two shows no change of page.
    page["payload"] =
        kjson::Object{{"ok", true}, {"sig", "b"}, {"updated", "12:30"}, {"rows", rows}};
    page["copy"] =
        kjson::Object{{"live", "LIVE"}, {"updated", "Updated"}, {"click_hint", "Click a row"}};
    return page;
}

class BenchSource final : public TvV2Source {
public:
    // Ignores its argument and builds a new page per call; the body awaits nothing, so the data
    // needs no network or disk.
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

/// Six blocks in a 3 × 2 grid, each with a sixth of the rows.
class BenchView final : public V2View {
public:
    using V2View::V2View;

protected:
    // Lays out from the outside in: header and footer are sized first, and the blocks share what
    // is left between them. The order matters, since the block geometry reads the header's height
    // and the footer's position.
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override
    {
        QList<V2Item *> hero = heroLead();
        hero << heroTitle(m, QStringLiteral("SHOP FLOOR"), QStringLiteral("Orders"));
        hero << heroSide(m);
        V2Item *head = heroBox(m, hero);
        head->setParentItem(parent);
        // Only the width is imposed; the header keeps the height it already has.
        head->resize({box.width(), head->size().height()});
        head->setPos(box.topLeft());
        auto *foot = new V2Strip(parent);
        for (V2Item *item : footLead(m))
            foot->add(item);
        for (V2Item *item : footHint(m))
            foot->add(item, 20);
        foot->resize({box.width(), foot->size().height()});
        foot->setPos(box.left(), box.bottom() - foot->size().height());

        const QList<kjson::Object> rows =
            kjson::requireObjects<VaduTypeError>(kjson::at(p(), "rows"));
        const qreal gap = 10;
        const qreal top = box.top() + head->size().height() + gap;
        // Three columns have two gaps between them: a box 1920 wide gives (1920 - 20) / 3, about
        // 633 per block.
        const qreal width = (box.width() - 2 * gap) / 3;
        // Takes off the gap above the footer and the one between the two rows. With top at 100 and
        // the footer at 1000, each block is (1000 - 10 - 100 - 10) / 2 = 440 high, and the second
        // row ends at 990.
        const qreal height = (foot->y() - gap - top - gap) / 2;
        for (int b = 0; b < kBlocks; ++b) {
            const QList<kjson::Object> part = rows.mid(b * kRows / kBlocks, kRows / kBlocks);
            V2Item *card = v2Block(
                m, QString::number(part.size()), QString(), *Fa::icon(u"industry"),
                QStringLiteral("b%1").arg(b),
                [part, m](qreal) {
                    QList<V2Line> lines;
                    for (const kjson::Object &row : part) {
                        V2Line line;
                        line.height = m.row();
                        line.cells = {[] {}};
                        // Rows are built on demand, one per call. `row` is copied into the
                        // closure, so the builder does not depend on the list the loop walks. The
                        // new V2Row is handed to the caller without a parent.
                        line.builder = [row, m](std::optional<int> cursor, QSizeF,
                                                QGraphicsItem *) -> QGraphicsItem * {
                            V2MainOptions main;
                            main.code = kjson::textOrJson(kjson::at(row, "code"));
                            main.sub =
                                v2Join({v2Bold(kjson::textOrJson(kjson::at(row, "client"))),
                                        v2Plain(kjson::textOrJson(kjson::at(row, "stage")))});
                            V2Row::Config config;
                            config.child = v2Cells(
                                {v2Main(m, kjson::textOrJson(kjson::at(row, "title")), main),
                                 v2Tag(kjson::textOrJson(kjson::at(row, "stage")),
                                       kjson::textOrJson(kjson::at(row, "tone")), m.fsXs()),
                                 v2Due(m, kjson::object(kjson::at(row, "due")),
                                       QStringLiteral("—")),
                                 v2Faces(
                                     m,
                                     kjson::requireObjects<VaduTypeError>(kjson::at(row, "team")),
                                     4)});
                            config.child->flex = 1;
                            // Tests whether a cursor is given, not its number, so a cursor of 0
                            // also selects the row.
                            config.selected = cursor.has_value();
                            config.onTap = [] {};
                            config.accent = QColor(0xFF1468E8);
                            config.padding = QMarginsF(12, 4, 12, 4);
                            return new V2Row(config);
                        };
                        lines.append(line);
                    }
                    return lines;
                },
                QStringLiteral("Block %1").arg(b + 1), QColor(0xFF1468E8));
            card->setParentItem(parent);
            card->resize({width, height});
            // The remainder picks the column and the quotient the row: block 4 lands in column 1,
            // row 1.
            card->setPos(box.left() + (b % 3) * (width + gap), top + (b / 3) * (height + gap));
        }
    }
};

// A shown 1920 × 1080 view with its source and clock. Members are destroyed in reverse order, so
// the view goes before the source it points to; keep `view` declared last.
struct Board {
    Board()
    {
        // Set before the view is created, so that nothing in it starts under another motion
        // factor.
        KMotion::setFactor(0);
        view = std::make_unique<BenchView>(&source, QStringLiteral("en"), VaduHost{});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        view->flush();
    }
    KManualClock clock;
    BenchSource source;
    std::unique_ptr<BenchView> view;
};

void rebuildFrame(benchmark::State &state)
{
    // Built outside the timed loop, so creating and first showing the view is not measured.
    Board board;
    for (auto _ : state) {
        board.view->rebuild();
        // Inside the loop on purpose: work that rebuild() leaves for flush() counts towards the
        // time.
        board.view->flush();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(rebuildFrame)->Unit(benchmark::kMillisecond);

void tickerRepaint(benchmark::State &state)
{
    Board board;
    QWidget *viewport = board.view->frame()->viewport();
    KPaintedRegion painted(viewport);
    // The first second is reported on its own and stays out of the worst value below.
    state.counters["first_second_pct"] = kWarmUpSecond(board.clock, painted, viewport);
    const double frame = double(viewport->width()) * viewport->height();
    double worst = 0;
    for (auto _ : state) {
        // Drops whatever was gathered before the tick, so the later take() is set against this
        // second alone.
        painted.take();
        board.clock.advance(1s);
        kPaintPending();
        // Keeps the worst second rather than the mean, so one large repaint cannot hide among
        // small ones. On a 1920 × 1080 viewport, 20,736 painted pixels are 1 %.
        worst = std::max(worst, kAreaOf(painted.take()) / frame * 100);
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = board.view->frame()->buildCount();
}
// A fixed count makes each run cover the same 20 simulated seconds, however fast the machine is.
BENCHMARK(tickerRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
