// The staff multi-board at 1920 × 1080 with six paged blocks of 200 lines in the board look.
// - a rebuild of the whole view (header, blocks with their visible rows, footer) should take
//   at most 1.2 times what the sales-and-design board's rebuild takes in the same run
//   (`salesRebuild`, bench/sales_board.h);
// - one second of the ticker (clock, live dot) and the tick that raises the 30-second pulse
//   should each repaint at most 3 % of the frame's pixels (counter `repaint_pct`) and build
//   nothing (counter `builds`).
// - the staff board's own fitting: packing 300 off names into chip lines and fitting the
//   activity pills of 100 working rows into their cells at 1920 × 1080 should take at most a
//   quarter of a 16 ms frame (`staffPackAndFit`).
// - the time tasking board with 100 running people: the clock pulse remakes only the timer and
//   day cells of the rows on show (counter `builds` 0, counter `repaint_over_cells` — the area
//   the viewport paints over those cells' area — at most 1) within a quarter of a 16 ms frame
//   (`timePulse`, manual time: only the pulse's tick is timed);
// - fitting the step chips of 200 site-install queue rows into their cells and the event lines
//   of the 14 day cells of the calendar at 1920 × 1080 within a quarter of a 16 ms frame
//   (`stepsAndDaysFit`).
// Run with `make bench BENCH=people_v2`.
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_v2_view.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>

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
    BenchSource() = default;
    /// A source that serves `page` in place of the bench's staff page.
    explicit BenchSource(kjson::Object page) : m_page(std::move(page)) {}
    QCoro::Task<kjson::Object> page(QString) override
    {
        co_return m_page.empty() ? benchPage() : m_page;
    }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

private:
    kjson::Object m_page;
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
                        const KToneColors tone = people_v2::toneOf(c, i % 3 ? "green" : "amber");
                        PeopleBlocks::RowArgs row;
                        row.cells = parts.cells(
                            {{0, m.av(), parts.av(m, person)},
                             {100, 0,
                              parts.main(people_v2::line(QStringLiteral("Person %1").arg(i), m.fs(),
                                                         c.ink, 800),
                                         people_v2::line(QStringLiteral("Welding · line 2"),
                                                         m.fsS(), c.muted))},
                             {0, 120, parts.pill(m, QStringLiteral("On task"), tone)},
                             {0, 70,
                              parts.pulseText(
                                  [self, i] {
                                      return people_v2::elapsedText(
                                          self ? self->nowSec() - 60 * i : 0, QString(),
                                          self ? self->nowSec() : 0);
                                  },
                                  people_v2::style(m.fsS(), c.timeInk, 900, true))},
                             {0, 90,
                              parts.due(m, i % 4 ? QStringLiteral("soon") : QStringLiteral("late"),
                                        QStringLiteral("3 d"), QStringLiteral("03/14"))}});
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
        board.rebuildAnew();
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

/// The worst share of the frame one measured tick repainted, and the builds the ticks made.
void measureTicks(benchmark::State &state, bool pulse)
{
    Board board;
    // Rotation held: only the ticker and the pulse move.
    board.view->hold(1 << 30);
    QWidget *viewport = board.view->frame()->viewport();
    KPaintedRegion painted(viewport);
    state.counters["first_second_pct"] = kWarmUpSecond(board.clock, painted, viewport);
    const double frame = double(viewport->width()) * viewport->height();
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        // Up to the tick before a pulse, unmeasured, then the measured tick.
        if (pulse) {
            while ((board.view->ticks() + 1) % 30 != 0) {
                board.clock.advance(1s);
                kPaintPending();
            }
        }
        painted.take();
        const int before = board.view->frame()->buildCount();
        board.clock.advance(1s);
        kPaintPending();
        worst = std::max(worst, kAreaOf(painted.take()) / frame * 100);
        builds += board.view->frame()->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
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

/// The people of the staff board: `count` names of varied length, and for working people
/// three activities with long titles (more than their cell holds).
QList<kjson::Object> staffPeople(int count, bool working)
{
    const char *const first[] = {"Ana",   "Kenji",  "Bruno",    "Carla", "Yuki",
                                 "Paulo", "Mariko", "Fernanda", "Joao",  "Haruto"};
    const char *const last[] = {"Souza",      "Ito",    "Sato",     "Mendes", "Tanaka",
                                "Nascimento", "Suzuki", "Oliveira", "Kato",   "Yamamoto"};
    QList<kjson::Object> people;
    for (int i = 0; i < count; ++i) {
        kjson::Object person{
            {"name", kjson::jstr(QStringLiteral("%1 %2").arg(QLatin1String(first[i % 10]),
                                                             QLatin1String(last[i / 10 % 10])))},
            {"initial", "A"}};
        if (working) {
            kjson::Array acts;
            const char *const tones[] = {"doing", "open", "wait"};
            for (int a = 0; a < 3; ++a)
                acts.push_back(kjson::Object{
                    {"tone", tones[a]},
                    {"icon", "fa-screwdriver-wrench"},
                    {"verb", "Soldando"},
                    {"title", kjson::jstr(QStringLiteral("OS-%1 Guarda-corpo inox da obra Norte")
                                              .arg(4500 + i * 3 + a))},
                    {"time", "08:15"}});
            person["acts"] = acts;
        }
        people.append(std::move(person));
    }
    return people;
}

void staffPackAndFit(benchmark::State &state)
{
    Board board;
    const VaduMetrics m(1920, 1080);
    // Read as the view reads its page when it arrives, before the timed passes.
    const auto read = [](const QList<kjson::Object> &list) {
        QList<people_v2::StaffPerson> out;
        for (const kjson::Object &person : list)
            out << people_v2::StaffPerson::fromJson(person);
        return out;
    };
    const QList<people_v2::StaffPerson> off = read(staffPeople(300, false));
    const QList<people_v2::StaffPerson> working = read(staffPeople(100, true));
    // The widths of the board at 1920 × 1080: the side column's off block and the working
    // block's "now" cell (its share of the row's flexible room).
    const qreal side = (1920 - 2 * 12 - 10) * 100.0 / 262;
    const qreal offBody = side - 2 * 10;
    const std::array<qreal, 3> fixed = PeopleStaffBoard::staffCols(m);
    const qreal row = 1920 - 2 * 12 - 10 - side - 28;
    const qreal nowCell = (row - fixed[0] - fixed[1] - fixed[2] - 4 * 8) * 160 / (125 + 160);
    PeopleStaffBoard staff(*board.view);
    qsizetype lines = 0;
    double first = -1;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        const QList<V2Line> packed = staff.offLines(m, off, offBody);
        lines = packed.size();
        for (const people_v2::StaffPerson &person : working) {
            V2Item *pills = staff.acts(m, person);
            pills->resize({nowCell, pills->size().height()});
            delete pills;
        }
        // The first pass shapes every name and activity; later ones find their widths.
        if (first < 0)
            first = double(took.nsecsElapsed()) / 1e6;
    }
    state.counters["first_pass_ms"] = first;
    state.counters["off_lines"] = double(lines);
    state.counters["off_body_px"] = offBody;
    state.counters["now_cell_px"] = nowCell;
}
BENCHMARK(staffPackAndFit)->Unit(benchmark::kMillisecond);

/// The page of a board of `kind` holding `payload`, with the texts the boards ask for.
kjson::Object kindPage(kjson::Object payload)
{
    kjson::Object page = benchPage();
    page["payload"] = std::move(payload);
    return page;
}

/// A people board of `kind` over `source` at 1920 × 1080, shown and settled.
std::unique_ptr<PeopleV2View> kindView(BenchSource &source, const QString &kind)
{
    KMotion::setFactor(0);
    auto view = std::make_unique<PeopleV2View>(&source, QStringLiteral("en"), VaduHost{}, kind,
                                               false, [] {});
    view->resize(1920, 1080);
    view->show();
    QCoreApplication::processEvents();
    view->flush();
    QCoreApplication::processEvents();
    return view;
}

/// Items of the scene whose object name is `name`.
QList<QGraphicsItem *> named(QGraphicsScene *scene, const QString &name)
{
    QList<QGraphicsItem *> out;
    for (QGraphicsItem *item : scene->items()) {
        if (QGraphicsObject *object = item->toGraphicsObject();
            object && object->objectName() == name)
            out.append(item);
    }
    return out;
}

/// 100 people on a running task since different times, with worked and booked minutes.
kjson::Object timePayload(qint64 serverSec)
{
    kjson::Array order;
    kjson::Object items;
    const char *const names[] = {"Ana Lima", "Rui Costa", "Kenji Ito", "Yuki Sato", "Bruno Mendes"};
    for (int i = 0; i < 100; ++i) {
        const std::string key = "p" + std::to_string(i);
        order.push_back(kjson::jstr(QString::fromStdString(key)));
        items[key] = kjson::Object{
            {"name", names[i % 5]},
            {"initial", "A"},
            {"state", "task"},
            {"dept", "Welding"},
            {"entry", "08:05"},
            {"since_hm", "08:05"},
            {"act", kjson::Object{{"kind", "task"},
                                  {"kind_label", "Task"},
                                  {"ref", kjson::jstr(QStringLiteral("TK-%1").arg(2200 + i))},
                                  {"title", "Calibrate welding robot 21"},
                                  {"since_ts", serverSec - 60 * (i + 1) - 17}}},
            {"worked_base", 200 + i},
            {"worked_open_ts", serverSec - 60 * (i % 40)},
            {"exec", 250}};
    }
    return kjson::Object{
        {"ok", true}, {"sig", "b"}, {"server_ts", serverSec}, {"order", order}, {"items", items}};
}

/// The clock pulse of the time board: the tick that raises it is the only one timed.
void timePulse(benchmark::State &state)
{
    KManualClock clock;
    BenchSource source(kindPage(timePayload(2'000'000'000)));
    auto view = kindView(source, QStringLiteral("time_tasking_v2_tv"));
    view->hold(1 << 30);
    for (int i = 0; i < 3; ++i) {
        clock.advance(1s);
        QCoreApplication::processEvents();
    }
    if (!view->response() || view->ticks() == 0) {
        state.SkipWithError(view->response() ? "the time board does not tick"
                                             : "the time board did not load");
        return;
    }
    QGraphicsView *frame = view->frame();
    QGraphicsScene *scene = frame->scene();
    KPaintedArea paints(frame->viewport());
    double area = 0;
    double cells = 0;
    int rows = 0;
    for (auto _ : state) {
        while ((view->ticks() + 1) % 30 != 0) {
            clock.advance(1s);
            QCoreApplication::processEvents();
        }
        paints.take();
        const int builds = view->frame()->buildCount();
        QElapsedTimer took;
        took.start();
        clock.advance(1s);
        QCoreApplication::processEvents();
        state.SetIterationTime(double(took.nsecsElapsed()) / 1e9);
        area = paints.take();
        cells = 0;
        rows = int(named(scene, QStringLiteral("tv-pv2-tt-timer-cell")).size());
        for (const QString &name :
             {QStringLiteral("tv-pv2-tt-timer-cell"), QStringLiteral("tv-pv2-tt-day-cell")}) {
            for (QGraphicsItem *cell : named(scene, name))
                cells += frame->mapFromScene(cell->sceneBoundingRect()).boundingRect().width() *
                         frame->mapFromScene(cell->sceneBoundingRect()).boundingRect().height();
        }
        state.counters["builds"] = view->frame()->buildCount() - builds;
        state.counters["repaint_over_cells"] = cells > 0 ? area / cells : 1e9;
    }
    state.counters["rows_shown"] = rows;
    state.counters["repaint_pct"] =
        area / (double(frame->viewport()->width()) * frame->viewport()->height()) * 100;
}
BENCHMARK(timePulse)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

/// A site-install order's steps: two to nine, long enough that most rows overflow their cell.
QStringList stepsOf(int i)
{
    static const QStringList all{"Medição",  "Corte a laser", "Dobra",      "Solda MIG", "Pintura",
                                 "Montagem", "Embalar",       "Transporte", "Instalação"};
    return all.mid(0, 2 + i % 8);
}

/// 14 days from a Sunday, each naming up to seven of the events, and the events.
kjson::Object calendarPayload()
{
    kjson::Object items;
    for (int e = 0; e < 40; ++e) {
        items["e" + std::to_string(e)] = kjson::Object{
            {"type", e % 3 ? "event" : "meeting"},
            {"title", kjson::jstr(QStringLiteral("Visita técnica à obra %1 com o cliente").arg(e))},
            {"start", "08:00"},
            {"end", "09:30"}};
    }
    kjson::Array days;
    for (int d = 0; d < 14; ++d) {
        kjson::Array ids;
        for (int e = 0; e < d % 8; ++e)
            ids.push_back(kjson::jstr(QStringLiteral("e%1").arg((d * 3 + e) % 40)));
        days.push_back(kjson::Object{
            {"date",
             kjson::jstr(QStringLiteral("2026-12-%1").arg(13 + d, 2, 10, QLatin1Char('0')))},
            {"day", 13 + d},
            {"month", 12},
            {"dow", d % 7},
            {"today", d == 3},
            {"items", ids}});
    }
    return kjson::Object{{"ok", true}, {"sig", "b"}, {"days", days}, {"items", items}};
}

void stepsAndDaysFit(benchmark::State &state)
{
    const VaduMetrics m(1920, 1080);
    BenchSource install(kindPage(kjson::Object{{"ok", true}, {"sig", "b"}}));
    auto installView = kindView(install, QStringLiteral("rudazo_v2_tv"));
    BenchSource calendar(kindPage(calendarPayload()));
    auto calendarView = kindView(calendar, QStringLiteral("calendar_v2_tv"));
    // The cells as the boards lay them out at 1920 × 1080: the steps column's share of a queue
    // row, and the day cells of the two-week grid.
    PeopleRudazoBoard board(*installView);
    const QList<people_v2::Column> cols = board.columns(m);
    qreal fixed = 0;
    qreal flexes = 0;
    for (const people_v2::Column &col : cols) {
        fixed += col.width;
        flexes += col.flex;
    }
    const qreal queue = (1920 - 2 * 12 - 10) * 0.62 - 28;
    const qreal stepsWidth = (queue - fixed - 4 * 8) * cols[2].flex / flexes;
    QList<QSizeF> daySizes;
    for (QGraphicsItem *cell :
         named(calendarView->frame()->scene(), QStringLiteral("tv-pv2-cal-day")))
        daySizes.append(cell->boundingRect().size());
    if (daySizes.size() != 14) {
        state.SkipWithError("the calendar shows no two-week grid");
        return;
    }
    const QList<people_v2::CalendarDay> &days = calendarView->calendarPage().days;
    if (days.size() < 14) {
        state.SkipWithError("the calendar answer holds no two weeks");
        return;
    }
    PeopleCalendarBoard cal(*calendarView);
    QList<QStringList> steps;
    for (int i = 0; i < 200; ++i)
        steps.append(stepsOf(i));
    for (auto _ : state) {
        for (const QStringList &list : steps) {
            V2Item *row = board.stepsFit(m, list, false);
            row->resize({stepsWidth, row->size().height()});
            delete row;
        }
        for (int d = 0; d < 14; ++d) {
            V2Item *cell = cal.dayCell(m, days[d], false, d == 0, daySizes[d]);
            delete cell;
        }
    }
    state.counters["steps_px"] = stepsWidth;
    state.counters["day_h_px"] = daySizes.first().height();
}
BENCHMARK(stepsAndDaysFit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
