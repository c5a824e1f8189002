// The staff multi-board's frame: server clock, pulse, featured card, stock mark, pause, theme,
// footer and legend, the kind tables, the shared blocks, the value formats and the remote on
// stub boards, driven through an in-process source and the manual clock.
#include "json_fixture.h"
#include "manual_clock.h"
#include "test_support.h"

#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_people/people_v2_view.h"
#include "ui/theme/motion.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// A page with long periods (no reload of its own during a test) and the footer's texts.
kjson::Object page(const QByteArray &payload = "{}", const QByteArray &top = "{}")
{
    // `top` is parsed first and the fixed fields are written over it, so a test can add top-level
    // fields such as "copy" but cannot change the periods.
    kjson::Object out = kjson::parse(top)->as_object();
    out["refresh_ms"] = 3'600'000;
    // The signature is checked every 10 s of manual time. footerLiveAndOffline relies on this
    // figure: its failed check comes exactly 10 s after the page is shown.
    out["sig_ms"] = 10'000;
    kjson::Object copy = kjson::parse("{\"live\":\"Live\",\"offline\":\"Offline now\","
                                      "\"updated\":\"Updated\",\"click_hint\":\"Click a row\","
                                      "\"sk_legend_in\":\"In\",\"sk_legend_out\":\"Out\","
                                      "\"sk_legend_low\":\"Low\",\"sk_legend_zero\":\"Zero\"}")
                             ->as_object();
    // The test's own texts are laid over the defaults key by key. Assigning its "copy" outright
    // would lose the footer's texts, and the legend with them.
    if (const kjson::Object *extra = kjson::obj(kjson::at(out, "copy"))) {
        for (const auto &entry : *extra)
            copy[entry.key()] = entry.value();
    }
    out["copy"] = copy;
    kjson::Object data = kjson::parse(payload)->as_object();
    data["ok"] = true;
    // "s1" is also what QueueSource::sig answers, so the checks find no change and start no load.
    // Tests that count loads or pulses depend on this match.
    if (data.find("sig") == data.end())
        data["sig"] = "s1";
    out["payload"] = data;
    return out;
}

// A source without a network. Pages come from `answers` in order, the last good one repeats once
// the queue is empty, and an empty optional in the queue stands for a failed load. The detail and
// file calls return nothing of use.
class QueueSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override
    {
        ++pages;
        // An empty queue falls back to `last`. Before the first good answer that is empty too, so
        // the load then fails instead of returning an empty page.
        std::optional<kjson::Object> next = answers.isEmpty() ? last : answers.takeFirst();
        if (!next)
            throw std::runtime_error("down");
        // Reached on success alone, so a failed load in between leaves the earlier page to be
        // repeated.
        last = next;
        co_return *next;
    }
    QCoro::Task<QString> sig() override
    {
        ++sigs;
        if (sigFails)
            throw std::runtime_error("sig down");
        co_return QStringLiteral("s1");
    }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    QList<std::optional<kjson::Object>> answers;
    std::optional<kjson::Object> last;
    bool sigFails = false;
    int pages = 0;
    int sigs = 0;
};

/// A staff board whose blocks the test shapes: each block a column of lines of the given
/// heights with `cells` cells each, side by side.
class StubView final : public PeopleV2View {
public:
    using PeopleV2View::extraHold;
    using PeopleV2View::frameBg;
    using PeopleV2View::pagingBlocks;
    using PeopleV2View::PeopleV2View;

    // One entry in `heights` is one line, and each line gets the same number of `cells`. An empty
    // list makes a block without lines, which the remote tests use as an obstacle.
    struct Shape {
        QList<qreal> heights;
        int cells = 1;
    };
    // A QMap is sorted by id, so the cards stand in alphabetical order, not in the order a test
    // added them. The remote's moves come from the view's own tables and do not depend on it.
    QMap<QString, Shape> shapes;
    // Extra height given to every block card, found so that the lines area is `lines` high.
    qreal cardHeight = 200;
    // One "id/line/cell" entry for each activated cell, in order of activation, as in "month/0/0".
    QStringList activated;
    // Counts calls of the line builder per block. It is not reset on a rebuild, so a test can tell
    // that lines were built but not how many show now.
    QMap<QString, int> built;

protected:
    V2Item *board(const VaduMetrics &m, QSizeF size) override
    {
        // Without shapes the real board of the kind is built, so header, footer and key figure
        // tests run on the product's own board.
        if (shapes.isEmpty())
            return PeopleV2View::board(m, size);
        PeopleBlocks blocks(*this);
        QList<std::pair<qreal, V2Item *>> parts;
        auto *row = new V2Strip;
        for (auto it = shapes.begin(); it != shapes.end(); ++it) {
            const QString id = it.key();
            // Id and shape are copied into the functions below. They therefore keep the state of
            // this build, and a change to `shapes` shows after refreshLines and flush have built
            // the board again.
            const Shape shape = it.value();
            PeopleBlocks::BlockArgs args;
            args.count = shape.heights.size();
            args.icon = VaduIcon{0xF0C0};
            args.id = id;
            args.title = id;
            // The line functions can be called after the view is gone. The guarded pointer turns
            // null then, and each of them checks it before use.
            QPointer<StubView> self(this);
            args.lines = [self, id, shape](qreal) {
                QList<V2Line> lines;
                for (int i = 0; i < shape.heights.size(); ++i) {
                    V2Line line;
                    line.height = shape.heights[i];
                    for (int c = 0; c < shape.cells; ++c) {
                        // One function per cell, each with its own copy of line and cell number.
                        // Capturing the loop variables by reference would leave every cell with
                        // ended variables.
                        line.cells.append([self, id, i, c] {
                            if (self)
                                self->activated.append(
                                    QStringLiteral("%1/%2/%3").arg(id).arg(i).arg(c));
                        });
                    }
                    // `cell` is empty when the cursor is not on this line. The comparison with 0
                    // below is false for an empty optional, so a row looks selected just when the
                    // cursor is on its first cell.
                    line.builder = [self, id](std::optional<int> cell, QSizeF,
                                              QGraphicsItem *) -> QGraphicsItem * {
                        if (!self)
                            return new V2Item;
                        ++self->built[id];
                        PeopleBlocks::RowArgs row;
                        row.cells = new V2Item;
                        row.selected = cell == 0;
                        row.onTap = [] {};
                        return PeopleBlocks(*self).row(row);
                    };
                    lines.append(line);
                }
                return lines;
            };
            V2Item *card = blocks.block(m, args);
            // The width is fixed and the height is the test's lever: blockPagesAndIndicator
            // changes `cardHeight` until the lines area has the height it wants.
            card->resize({180, cardHeight});
            row->add(card, 10);
        }
        return row;
    }
};

// Everything one test needs: clock, source, view and a count of theme requests. A test sets the
// answers and shapes first and then calls show(), which does the first load; later pages go
// through reload().
struct Fixture {
    explicit Fixture(QString kind = QStringLiteral("tv_staff_v2"), bool dark = false,
                     QString lang = QStringLiteral("en"))
    {
        source.answers = {page()};
        // The view keeps a raw pointer to `source`, and the callback captures `this`, so a Fixture
        // must stay where it was made: it cannot be copied or moved.
        view = std::make_unique<StubView>(&source, std::move(lang), VaduHost{}, std::move(kind),
                                          dark, [this] { ++toggles; });
    }
    void show(QSize size = {1280, 720})
    {
        // The size is set before the view is shown, so that the first build already has the test's
        // width and the compact or wide header that goes with it.
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        // Moves no time on, so a test starts at second 0 of the rotation. After show() one load is
        // done and the pulse stands at 1.
        clock.advance(0ms);
        view->flush();
    }
    void reload(const QByteArray &payload)
    {
        // Replaces whatever was still queued, then waits for the load. The flush afterwards is
        // needed because the items are built later than the data arrives; without it a test would
        // read the old ones.
        source.answers = {page(payload)};
        kAwait(view->load());
        view->flush();
    }
    QGraphicsScene *scene() const { return view->frame()->scene(); }
    // Declared before the source and the view. Members go in reverse order, so the view is
    // destroyed while the clock and its source still exist.
    KManualClock clock;
    QueueSource source;
    std::unique_ptr<StubView> view;
    int toggles = 0;
};

// Finds items by C++ type and, if given, by object name. The order is the scene's ascending
// stacking order, in which siblings of equal z keep their insertion order, so `first()` and index
// i match the order in which tiles or bars were added.
template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene, const QString &name = {})
{
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
    }
    return out;
}

V2Text *textItem(QGraphicsScene *scene, const QString &name)
{
    const QList<V2Text *> found = itemsOf<V2Text>(scene, name);
    return found.isEmpty() ? nullptr : found.first();
}

QString textOf(QGraphicsScene *scene, const QString &name)
{
    V2Text *item = textItem(scene, name);
    return item ? item->text() : QStringLiteral("<none>");
}

// Builds a payload with n cards numbered from 0: cards(2) gives {"cards":[{"id":0},{"id":1}]}.
QByteArray cards(int n)
{
    QByteArray list = "[";
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + "}";
    return "{\"cards\":" + list + "]}";
}

} // namespace

// Each test makes its own Fixture, so clock, source and view start fresh. After an action that
// changes the view, flush() has to come before items are read, and item pointers from before a
// rebuild should be looked up again.
class TstTvPeopleV2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others, so the motion factor is 0 for all of them and
    // sizes and colours can be read straight after a flush.
    void initTestCase() { KMotion::setFactor(0); }

    void serverClock()
    {
        Fixture f;
        const qint64 ahead = QDateTime::currentSecsSinceEpoch() + 90;
        f.source.answers = {page("{\"server_ts\":" + QByteArray::number(ahead) + "}")};
        f.show();
        const qint64 local = QDateTime::currentSecsSinceEpoch();
        // The system clock can pass into the next second between the two readings, so one second
        // of difference is allowed. The same goes for the offset in milliseconds.
        QVERIFY(std::abs(f.view->nowSec() - local - 90) <= 1);
        QVERIFY(std::abs(f.view->clockOffsetMs() - 90'000) <= 1000);
        const QList<VaduClock *> clocks = itemsOf<VaduClock>(f.scene());
        QCOMPARE(clocks.size(), 1);
        QCOMPARE(clocks.first()->offsetMs(), f.view->clockOffsetMs());

        // No server time: local time, whatever `now_ms` says.
        const qint64 nowMs = QDateTime::currentMSecsSinceEpoch() + 3'600'000;
        // A "server_ts" of 0 counts as no server time. "now_ms" is set an hour ahead so that using
        // it by mistake would give an offset far from 0.
        f.reload("{\"server_ts\":0,\"now_ms\":" + QByteArray::number(nowMs) + "}");
        QCOMPARE(f.view->clockOffsetMs(), 0);
        QCOMPARE(f.view->serverOffset(), 0);
        QCOMPARE(itemsOf<VaduClock>(f.scene()).first()->offsetMs(), 0);
        // A text is no time either: the offset falls back to 0 and does not keep the last value.
        f.reload("{\"server_ts\":\"soon\"}");
        QCOMPARE(f.view->serverOffset(), 0);
    }

    void pulseRisesPerLoadAndEveryThirtyTicks()
    {
        Fixture f;
        // Set up before show(), because the first load already raises the pulse.
        QSignalSpy spy(f.view.get(), &PeopleV2View::pulsed);
        f.show();
        QCOMPARE(f.view->pulse(), 1);
        const int builds = f.view->frame()->buildCount();
        QList<int> pulses;
        for (int second = 1; second <= 90; ++second) {
            f.clock.advance(1s);
            // Samples the tick before and the tick of each half minute: seconds 29, 30, 59, 60, 89
            // and 90 give 1, 2, 2, 3, 3, 4. This pins the step to the 30th tick and not one beside
            // it.
            if (second % 30 == 29 || second % 30 == 0)
                pulses.append(f.view->pulse());
        }
        QCOMPARE(pulses, (QList<int>{1, 2, 2, 3, 3, 4}));
        f.view->flush();
        // Nothing rotates on an empty board: the pulse alone rebuilds nothing.
        QCOMPARE(f.view->frame()->buildCount(), builds);
        // A load raises the pulse as well, from 4 to 5, and the signal has then been sent five
        // times: once per rise.
        f.reload("{}");
        QCOMPARE(f.view->pulse(), 5);
        QCOMPARE(spy.size(), 5);
    }

    void pulseTextsShowAgainWithoutARebuild()
    {
        Fixture f;
        f.show();
        // Counts how often the text function is asked, and each answer differs. A text of "seen 2"
        // thus proves exactly one more call after the first.
        int asked = 0;
        PeopleBlocks blocks(*f.view);
        V2Item *live = blocks.pulseText([&asked] { return QStringLiteral("seen %1").arg(++asked); },
                                        people_v2::style(13, QColor(0xFF14213A)));
        live->setParentItem(f.view->frame()->root());
        live->resize({200, live->size().height()});
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-pulse-line")), QString("seen 1"));
        const int builds = f.view->frame()->buildCount();
        // One second short of the pulse nothing is asked again; the next second brings the second
        // text. The width of 200 has to survive the change, since no layout runs for it.
        f.clock.advance(29s);
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-pulse-line")), QString("seen 1"));
        f.clock.advance(1s);
        f.view->flush();
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-pulse-line")), QString("seen 2"));
        QCOMPARE(textItem(f.scene(), QStringLiteral("tv-pv2-pulse-line"))->size().width(), 200.0);
        QCOMPARE(f.view->frame()->buildCount(), builds);
        // The text function refers to the local `asked`, which ends before `f` does. The item is
        // deleted here so that it does not outlive that variable inside the view's scene.
        delete live;
    }

    void themeRebuildsOnceWithoutLoading()
    {
        Fixture f;
        f.show();
        QCOMPARE(f.view->frameBg(), QColor(0xFFEEF3F8));
        const int builds = f.view->frame()->buildCount();
        const int pages = f.source.pages;
        // The new palette needs one rebuild from the data at hand, so the build count rises by one
        // and the page count stays. Setting the same theme a second time must cost nothing.
        f.view->setDark(true);
        f.view->flush();
        QCOMPARE(f.view->frame()->buildCount(), builds + 1);
        QCOMPARE(f.source.pages, pages);
        QCOMPARE(f.view->frameBg(), QColor(0xFF0B1220));
        f.view->setDark(true);
        f.view->flush();
        QCOMPARE(f.view->frame()->buildCount(), builds + 1);
        // The header's control asks the host.
        const QList<V2Box *> themes = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-theme"));
        QCOMPARE(themes.size(), 1);
        themes.first()->tap();
        QCOMPARE(f.toggles, 1);
    }

    void featuredCardRotation()
    {
        Fixture f(QStringLiteral("mural_v2_tv"));
        f.source.answers = {page(cards(3))};
        f.show();
        QList<int> seen;
        // Each card stays for 20 ticks. Seconds 19, 20, 39, 40, 59 and 60 give 0, 1, 1, 2, 2, 0:
        // the change comes on the 20th tick, and after the third card the first one returns.
        for (int second = 1; second <= 60; ++second) {
            f.clock.advance(1s);
            if (second % 20 == 19 || second % 20 == 0)
                seen.append(f.view->card());
        }
        QCOMPARE(seen, (QList<int>{0, 1, 1, 2, 2, 0}));

        // Held ticks do not count: a hold after 10 s stops the count for 29 ticks.
        f.clock.advance(10s);
        QCOMPARE(f.view->cardMs(), 10'000);
        f.view->hold();
        f.clock.advance(29s);
        QCOMPARE(f.view->cardMs(), 10'000);
        // Tick 30 after the hold is the first that counts again. With the 29 held ticks and these
        // nine, the card has 10 + 9 = 19 seconds, one short of a change.
        f.clock.advance(9s);
        QCOMPARE(f.view->card(), 0);
        f.clock.advance(1s);
        QCOMPARE(f.view->card(), 1);
        // An open sheet holds it too.
        f.view->openModal(VaduModalRequest::info(VaduV2Info{}));
        // Forty seconds would be two changes, but the open sheet stops the count. The card had
        // just changed, so its time stays at 0.
        f.clock.advance(40s);
        QCOMPARE(f.view->card(), 1);
        QCOMPARE(f.view->cardMs(), 0);
        f.view->closeModal();
        // Closing the sheet starts a hold of its own: 29 ticks pass uncounted, and the 30th is the
        // first to add its 1000 ms.
        f.clock.advance(29s);
        QCOMPARE(f.view->cardMs(), 0);
        f.clock.advance(1s);
        QCOMPARE(f.view->cardMs(), 1000);
    }

    void shrinkingCardsResetTheFeatured()
    {
        Fixture f(QStringLiteral("mural_v2_tv"));
        f.source.answers = {page(cards(5))};
        f.show();
        // Four changes of 20 s each bring the last of five cards, index 4. The reload with two
        // cards leaves that index out of range, and the view goes back to 0 instead of to the last
        // card.
        f.clock.advance(80s);
        QCOMPARE(f.view->card(), 4);
        f.reload(cards(2));
        QCOMPARE(f.view->card(), 0);
        // A list that is no list counts as empty: it never rotates.
        f.reload("{\"cards\":{\"a\":1}}");
        f.clock.advance(40s);
        QCOMPARE(f.view->card(), 0);
    }

    void pauseHoldsRotationAndCard()
    {
        Fixture f(QStringLiteral("mural_v2_tv"));
        f.source.answers = {page(cards(3))};
        // Six lines of 40 px do not fit in a card of 200 px, so the block has several pages. Page
        // and card can then be watched together: one turns after 10 s, the other after 20 s.
        f.view->shapes[QStringLiteral("cards")] = {{40, 40, 40, 40, 40, 40}};
        f.show();
        // The pointer is used again after flushes and rebuilds further down: the block's state
        // belongs to the view and not to the items that are built anew.
        const V2Block *block = f.view->findBlock(QStringLiteral("cards"));
        QVERIFY(block && block->pageCount() > 1);
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-auto")), QString("Auto-advance"));
        const QList<V2Box *> pause = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-pause"));
        QCOMPARE(pause.size(), 1);
        QCOMPARE(pause.first()->toolTip(), QString("Pause auto-advance"));
        pause.first()->tap();
        f.view->flush();
        QVERIFY(f.view->paused());
        // A pause counts as a hold too, so whatever asks held() stops along with the rotation.
        QVERIFY(f.view->held());
        V2Text *state = textItem(f.scene(), QStringLiteral("tv-pv2-auto"));
        QCOMPARE(state->text(), QString("Paused"));
        QCOMPARE(state->style().color, QColor(0xFFB45309));
        QCOMPARE(state->style().weight, 900);
        QCOMPARE(itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-pause")).first()->toolTip(),
                 QString("Resume auto-advance"));
        // Long enough for six page turns and three card changes, had the pause not stopped both
        // counts.
        f.clock.advance(60s);
        QCOMPARE(block->page, 0);
        QCOMPARE(f.view->card(), 0);
        QCOMPARE(f.view->cardMs(), 0);
        f.view->togglePause();
        f.view->flush();
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-auto")), QString("Auto-advance"));
        // Resuming adds no hold: ten ticks later the page turns at once. The card is at 10 of its
        // 20 seconds then and changes with the next ten.
        f.clock.advance(10s);
        QCOMPARE(block->page, 1);
        QCOMPARE(f.view->card(), 0);
        f.clock.advance(10s);
        QCOMPARE(f.view->card(), 1);
    }

    void stockMarkEndsWithOneRebuild()
    {
        Fixture f(QStringLiteral("stock_flow_v2_tv"));
        // The newest move is the first in the list. The first load stores its id as the point of
        // comparison and marks nothing, so a board just opened does not flash.
        f.source.answers = {page("{\"moves\":[{\"id\":\"a\"}]}")};
        f.view->shapes[QStringLiteral("sk_moves")] = {{40, 40, 40, 40, 40, 40}};
        f.show();
        QCOMPARE(f.view->lastMoveId(), std::optional<QString>("a"));
        QCOMPARE(f.view->flashMs(), 0);
        // Page 1 is set by hand to show the difference: a reload with the same newest move leaves
        // the page alone, while a new move brings back page 0, where its line is.
        f.view->block(QStringLiteral("sk_moves")).page = 1;
        // The same newest move marks nothing; a new one does, from the first page.
        f.reload("{\"moves\":[{\"id\":\"a\"}]}");
        QCOMPARE(f.view->flashMs(), 0);
        QCOMPARE(f.view->findBlock(QStringLiteral("sk_moves"))->page, 1);
        // The id comes as the number 7 and is kept as the text "7", so numbers and texts compare
        // alike. The old move "a" is still in the list, in second place.
        f.source.answers = {page("{\"moves\":[{\"id\":7},{\"id\":\"a\"}]}")};
        // Loads without the flush that reload() would add, so that the mark and the page are read
        // right after the load.
        kAwait(f.view->load());
        QCOMPARE(f.view->flashMs(), 6000);
        QCOMPARE(f.view->findBlock(QStringLiteral("sk_moves"))->page, 0);
        QCOMPARE(f.view->lastMoveId(), std::optional<QString>("7"));
        // The block would turn its pages by itself, and each turn would rebuild. Holding it for an
        // hour leaves the end of the mark as the one cause of a rebuild.
        f.view->hold(3'600'000);
        f.view->flush();
        const int builds = f.view->frame()->buildCount();
        // The mark lasts 6000 ms and runs on during the hold. Five ticks cause no rebuild; the
        // sixth ends the mark and causes exactly one.
        f.clock.advance(5s);
        f.view->flush();
        QCOMPARE(f.view->frame()->buildCount(), builds);
        f.clock.advance(1s);
        f.view->flush();
        QCOMPARE(f.view->frame()->buildCount(), builds + 1);
        QCOMPARE(f.view->flashMs(), 0);
    }

    void footerLiveAndOffline()
    {
        Fixture f(QStringLiteral("stock_flow_v2_tv"));
        f.source.answers = {page("{\"updated\":\"2026/12/30 09:15\"}")};
        f.show();
        QGraphicsScene *scene = f.scene();
        const QList<VaduPulse *> dots = itemsOf<VaduPulse>(scene);
        QCOMPARE(dots.size(), 1);
        QVERIFY(dots.first()->isOn());
        V2Text *live = textItem(scene, QStringLiteral("tv-pv2-live"));
        QCOMPARE(live->text(), QString("Live"));
        QCOMPARE(live->style().color, QColor(0xFF16A34A));
        V2Text *updated = textItem(scene, QStringLiteral("tv-pv2-updated"));
        QCOMPARE(updated->text(), QString("Updated 2026/12/30 09:15"));
        // The line has two pieces: the word and, as piece 1, the time, with its own colour and the
        // heaviest weight. Testing the text alone would miss that.
        QCOMPARE(updated->colorOf(1), PeoplePalette::light().timeInk);
        QCOMPARE(updated->fontOf(1).weight(), QFont::Black);
        QCOMPARE(textOf(scene, QStringLiteral("tv-pv2-hint")), QString("Click a row"));
        QList<QColor> swatches;
        for (V2Box *swatch : itemsOf<V2Box>(scene, QStringLiteral("tv-pv2-swatch")))
            swatches.append(swatch->fill);
        // The colours stand in the order of the texts given by page(): in, out, low, zero.
        QCOMPARE(swatches, (QList<QColor>{QColor(0xFF22C55E), QColor(0xFF1468E8),
                                          QColor(0xFFF59E0B), QColor(0xFFDC2626)}));

        f.source.sigFails = true;
        // The failing signature check falls due after these 10 s. One failure is enough for the
        // offline state, with no failed page load needed.
        f.clock.advance(10s);
        f.view->flush();
        QVERIFY(f.view->offline());
        // The offline text takes the place of the whole "Updated" line, time included. The items
        // are looked up again, because the flush may have built new ones.
        QCOMPARE(textOf(scene, QStringLiteral("tv-pv2-updated")), QString("Offline now"));
        QCOMPARE(textItem(scene, QStringLiteral("tv-pv2-live"))->style().color, QColor(0xFF94A3B8));
        QVERIFY(!itemsOf<VaduPulse>(scene).first()->isOn());
    }

    void legends_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("texts");
        // Whether an entry's mark is square rather than round, which comes out as a corner radius
        // of 2 instead of 5.
        QTest::addColumn<QList<bool>>("square");
        QTest::newRow("site installs from labels")
            << "rudazo_v2_tv"
            << QByteArray("{\"labels\":{\"st_pending\":\"Pending\",\"st_reserved\":\"Booked\","
                          "\"st_open\":\"Open\",\"st_closed\":\"Closed\"}}")
            << QStringList{"Pending", "Booked", "Open", "Closed"}
            << QList<bool>{false, false, false, false};
        // Labels that are a list give empty texts, but the four entries stay, so the colours are
        // still shown. A kind without a legend has no entries at all, as the mural row shows.
        QTest::newRow("labels that are no map")
            << "rudazo_v2_tv" << QByteArray("{\"labels\":[1]}") << QStringList{"", "", "", ""}
            << QList<bool>{false, false, false, false};
        QTest::newRow("staff: idle is square")
            << "tv_staff_v2" << QByteArray("{}") << QStringList{"", "", "", ""}
            << QList<bool>{false, false, false, true};
        QTest::newRow("mural has none")
            << "mural_v2_tv" << QByteArray("{}") << QStringList{} << QList<bool>{};
        QTest::newRow("unknown kind has none")
            << "foo" << QByteArray("{}") << QStringList{} << QList<bool>{};
        QTest::newRow("services") << "services_in_out_v2_tv" << QByteArray("{}")
                                  << QStringList{"", "", "", ""}
                                  << QList<bool>{false, false, false, false};
    }
    void legends()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, square);
        Fixture f(kind);
        f.source.answers = {page(payload)};
        f.show();
        QStringList gotTexts;
        QList<bool> gotSquare;
        // Tests the list the view computes first and the drawn swatches after it, so a failure
        // tells whether the table or the drawing is wrong.
        for (const PeopleV2View::LegendEntry &entry : f.view->legend()) {
            gotTexts.append(entry.text);
            gotSquare.append(entry.square);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotSquare, square);
        const QList<V2Box *> swatches = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-swatch"));
        // A failed QCOMPARE leaves the test function, so the loop below can use one index for both
        // lists.
        QCOMPARE(swatches.size(), texts.size());
        for (int i = 0; i < swatches.size(); ++i)
            QCOMPARE(swatches[i]->radius, square[i] ? 2.0 : 5.0);
    }

    void legendScalesDownNeverUp()
    {
        Fixture f(QStringLiteral("stock_flow_v2_tv"));
        // 120 wide letters are far more than the footer can give the legend, so it has to shrink.
        const QString longText(120, QLatin1Char('W'));
        f.source.answers = {
            page("{}", QByteArray("{\"copy\":{\"sk_legend_in\":\"") + longText.toUtf8() + "\"}}")};
        f.show();
        const QList<V2Item *> legend = itemsOf<V2Item>(f.scene(), QStringLiteral("tv-pv2-legend"));
        QCOMPARE(legend.size(), 1);
        // The legend may take 60 % of the width: 0.6 × 1280 = 768 px. Half a pixel is allowed for
        // rounding. The scale is set on the child, so the outer item has the width that the layout
        // sees.
        QVERIFY(legend.first()->size().width() <= 0.6 * 1280 + 0.5);
        QVERIFY(legend.first()->childItems().first()->scale() < 1);
        Fixture g(QStringLiteral("stock_flow_v2_tv"));
        g.show();
        const QList<V2Item *> small = itemsOf<V2Item>(g.scene(), QStringLiteral("tv-pv2-legend"));
        // A legend with room to spare keeps a scale of exactly 1; filling the 60 % would make the
        // letters larger than the rest of the footer.
        QCOMPARE(small.first()->childItems().first()->scale(), 1.0);
    }

    void kindTables_data()
    {
        QTest::addColumn<QString>("kind");
        // `paging` lists the blocks that turn pages, `first` the order in which the remote looks
        // for its first block. They differ for the calendar and the mural: "month" and "feature"
        // take the cursor but do not page.
        QTest::addColumn<QStringList>("paging");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("staff") << "tv_staff_v2" << QStringList{"working", "interval", "left", "off"}
                               << QStringList{"working", "interval", "left", "off"};
        QTest::newRow("calendar") << "calendar_v2_tv" << QStringList{"today", "next"}
                                  << QStringList{"today", "next", "month"};
        QTest::newRow("mural") << "mural_v2_tv" << QStringList{"cards"}
                               << QStringList{"cards", "feature"};
        QTest::newRow("stock") << "stock_flow_v2_tv"
                               << QStringList{"sk_moves", "sk_low", "sk_orders", "sk_purch",
                                              "sk_zones"}
                               << QStringList{"sk_moves", "sk_low", "sk_orders", "sk_purch",
                                              "sk_zones"};
        QTest::newRow("foo is services")
            << "foo" << QStringList{"sv_list", "sv_people"} << QStringList{"sv_list", "sv_people"};
    }
    void kindTables()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, paging);
        QFETCH(QStringList, first);
        QCOMPARE(PeopleV2View::pagingOf(kind), paging);
        QCOMPARE(PeopleV2View::firstOrderOf(kind), first);
        // An unknown kind uses the services tables for moves too. A block that the kind does not
        // have, such as "sv_list" on the staff board, has no neighbour and gives an empty id.
        QCOMPARE(
            PeopleV2View::navOf(QStringLiteral("foo"), QStringLiteral("sv_list"), VaduKey::right),
            QString("sv_people"));
        QCOMPARE(PeopleV2View::navOf(QStringLiteral("tv_staff_v2"), QStringLiteral("sv_list"),
                                     VaduKey::right),
                 QString());
    }

    void texts()
    {
        Fixture f(QStringLiteral("tv_staff_v2"), false, QStringLiteral("pt"));
        f.show();
        QCOMPARE(f.view->t(QStringLiteral("auto")), QString("Troca automática"));
        QCOMPARE(f.view->t(QStringLiteral("kicker")), QString("BRISEL · TV"));
        QCOMPARE(f.view->t(QStringLiteral("ok_hint")), QString("OK abre o detalhe"));
        // A key found neither in the page's texts nor in the view's own gives an empty text, not
        // the key, so no raw key reaches the screen.
        QCOMPARE(f.view->t(QStringLiteral("st_legend_home")), QString());
        // A language without texts of its own falls back to the Japanese ones.
        Fixture other(QStringLiteral("tv_staff_v2"), false, QStringLiteral("xx"));
        other.show();
        QCOMPARE(other.view->t(QStringLiteral("paused")), QString("一時停止中"));
    }

    void blockPagesAndIndicator()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("working")] = {{40, 40, 40, 40, 40}};
        f.show();
        // Size the card so that its lines area is 100 px high.
        const V2Block *block = f.view->findBlock(QStringLiteral("working"));
        QVERIFY(block);
        // The card's height is the lines area plus a fixed part for title and edges. Adding the
        // difference between 100 and the measured area therefore makes that area exactly 100 px,
        // whatever the fixed part is.
        f.view->cardHeight += 100 - block->avail;
        f.view->refreshLines();
        // Two rounds are needed: the first builds the card at its new height, and the second shows
        // what follows from the height measured there, such as the page number.
        f.view->flush();
        f.view->flush();
        QCOMPARE(block->avail, 100.0);
        QCOMPARE(block->starts, (QList<int>{0, 2, 3}));
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-v2-page-no")), QString("1 / 3"));
        // Only the current page's lines are built.
        QCOMPARE(f.view->built.value(QStringLiteral("working")) > 0, true);
        QCOMPARE(itemsOf<V2Row>(f.scene(), QStringLiteral("tv-pv2-row")).size(), 2);

        // Pages count from 0, the indicator from 1, so page 2 is shown as "3 / 3".
        f.view->block(QStringLiteral("working")).page = 2;
        f.view->refreshLines();
        f.view->flush();
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-v2-page-no")), QString("3 / 3"));
        f.view->shapes[QStringLiteral("working")] = {{40}};
        f.view->refreshLines();
        f.view->flush();
        // Page 2 no longer exists with a single line left. The view has to bring the stored page
        // back into range, or the block would show nothing.
        QCOMPARE(block->page, 0);
        QCOMPARE(block->pageCount(), 1);
        // The indicator follows at the latest with the frame after.
        f.view->flush();
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-v2-page-no")), QString("<none>"));
    }

    void selectedRowLook()
    {
        for (const bool dark : {false, true}) {
            Fixture f(QStringLiteral("tv_staff_v2"), dark);
            f.view->shapes[QStringLiteral("working")] = {{40, 40}};
            f.show();
            // With no cursor yet, a key places it on the first line of the first block instead of
            // moving it.
            QVERIFY(f.view->remoteKey(VaduKey::down));
            f.view->flush();
            const PeoplePalette &c = PeoplePalette::of(dark);
            QList<V2Row *> rows = itemsOf<V2Row>(f.scene(), QStringLiteral("tv-pv2-row"));
            QCOMPARE(rows.size(), 2);
            // Which of the two rows comes first in the list depends on the stacking order, so the
            // selected one is found by asking it.
            V2Row *selected = rows[0]->selected() ? rows[0] : rows[1];
            V2Row *other = rows[0]->selected() ? rows[1] : rows[0];
            QVERIFY(selected->selected());
            // Hovered and selected: the cursor's fill wins.
            QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverEnter);
            // The hover event is sent straight to the item, so the test needs no mouse and no
            // window position. The unselected row gets the same event to show that hovering does
            // work there.
            f.scene()->sendEvent(selected, &hover);
            QCOMPARE(selected->currentFill(), c.selRow);
            f.scene()->sendEvent(other, &hover);
            QCOMPARE(other->currentFill(), c.hover);
            // The 3-px ring in the cursor's blue, over the content.
            bool ring = false;
            for (QGraphicsItem *child : selected->childItems()) {
                // The ring is recognised by its z value of 10, which puts it above the row's other
                // children.
                if (child->zValue() == 10)
                    ring = true;
            }
            QVERIFY(ring);
        }
    }

    void formats_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        constexpr qint64 now = 1'800'000'000;
        // Starts the given number of seconds before a fixed `now`, so the rows do not depend on
        // the real time. A negative number puts the start in the future.
        const auto started = [](qint64 ago) {
            return people_v2::elapsedText(now - ago, QString(), now);
        };
        // 3900 s is one hour and five minutes, with the minutes in two digits. A full hour drops
        // them ("1h"), and 59 s is cut down to 0 minutes, not rounded up.
        QTest::newRow("elapsed 3900 s") << started(3900) << "1h05";
        QTest::newRow("elapsed 3600 s") << started(3600) << "1h";
        QTest::newRow("elapsed 59 s") << started(59) << "0 min";
        QTest::newRow("elapsed future") << started(-500) << "0 min";
        // With a start of 0 the text sent by the server is used as it is.
        QTest::newRow("elapsed as sent")
            << people_v2::elapsedText(0, QStringLiteral("12 min"), now) << "12 min";
        QTest::newRow("min 0") << people_v2::minText(0) << "0h00";
        // Fractions of a minute are cut off: 61.9 becomes 61, which is 1h01. Negative times count
        // as 0, and this format keeps "00" for a full hour, unlike the elapsed one.
        QTest::newRow("min 61.9") << people_v2::minText(61.9) << "1h01";
        QTest::newRow("min negative") << people_v2::minText(-5) << "0h00";
        // Drops the year and turns the dash into a slash. A text too short to hold a full date,
        // such as "12-01", comes back unchanged.
        QTest::newRow("md date") << people_v2::mdText("2025-12-01") << "12/01";
        QTest::newRow("md date time") << people_v2::mdText("2025-03-07 10:00") << "03/07 10:00";
        QTest::newRow("md short") << people_v2::mdText("12-01") << "12-01";
        // The pointer passed on refers to the local `value`, which is fine because numText returns
        // a text of its own before the local ends.
        const auto num = [](const char *json, const char *lang) {
            const std::optional<kjson::Value> value = kjson::parse(QByteArray(json));
            return people_v2::numText(&*value, QLatin1String(lang));
        };
        QTest::newRow("num text abc") << num("\"abc\"", "en") << "0";
        QTest::newRow("num null") << num("null", "en") << "0";
        // Portuguese swaps the separators: a point for thousands, a comma for decimals. A decimal
        // zero at the end is not written, so .5 does not become ",50".
        QTest::newRow("num pt negative") << num("-1234.5", "pt") << "-1.234,5";
        // Two decimals are kept: 0.999 rounds to 1.00 and loses its zeros, and 1234567.891 ends in
        // ".89".
        QTest::newRow("num rounds up") << num("0.999", "en") << "1";
        QTest::newRow("num en big") << num("1234567.891", "en") << "1,234,567.89";
        QTest::newRow("num text number") << num("\"2.5\"", "en") << "2.5";
        QTest::newRow("num small") << num("0.05", "en") << "0.05";
        QTest::newRow("num thousand") << num("1000", "jp") << "1,000";
        // Rounds to zero, and the minus sign has to go with it: "-0" would be wrong on the board.
        QTest::newRow("num rounds to zero") << num("-0.001", "en") << "0";
        // A whole of 0 gives 0 and no division; a part above the whole stops at 100.
        QTest::newRow("pct no whole") << QString::number(people_v2::pctOf(3, 0)) << "0";
        QTest::newRow("pct over") << QString::number(people_v2::pctOf(5, 4)) << "100";
        QTest::newRow("pct half") << QString::number(people_v2::pctOf(1, 2)) << "50";
        // The class that names the icon is picked out of the whole list, so the style class in
        // front ("fa-solid" or "fas") does not matter. An unknown or missing name gives the common
        // fallback f111.
        const auto fa = [](const char *classes) {
            return QString::number(uint(people_v2::faIcon(QLatin1String(classes)).codepoint), 16);
        };
        QTest::newRow("fa mug") << fa("fa-solid fa-mug-hot") << "f7b6";
        QTest::newRow("fa tools") << fa("fas fa-tools") << "f7d9";
        QTest::newRow("fa unknown") << fa("fa-nope") << "f111";
        QTest::newRow("fa none") << fa("") << "f111";
        // Returns background and text colour as one string, so that a single row checks both.
        const auto tone = [](bool dark, const char *name) {
            const KToneColors colors =
                people_v2::toneOf(PeoplePalette::of(dark), QLatin1String(name));
            return colors.bg.name(QColor::HexRgb) + QLatin1Char('/') +
                   colors.fg.name(QColor::HexRgb);
        };
        QTest::newRow("gold light") << tone(false, "gold") << "#fef3c7/#92400e";
        QTest::newRow("gold dark")
            << tone(true, "gold") << PeoplePalette::dark().amberSoft.name() + "/#fbbf24";
        QTest::newRow("empty tone")
            << tone(false, "")
            << PeoplePalette::light().chip.name() + "/" + PeoplePalette::light().sub.name();
        // The background follows the palette while the text colour is a fixed green, the same in
        // the dark theme.
        QTest::newRow("doing") << tone(true, "doing")
                               << PeoplePalette::dark().greenSoft.name() + "/#047857";
    }
    void formats()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void remoteOnStaffBoard()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("working")] = {{40, 40}};
        // The inner braces are an empty list of heights: the blocks exist on the board but have no
        // line to stand on.
        f.view->shapes[QStringLiteral("interval")] = {{}};
        f.view->shapes[QStringLiteral("left")] = {{}};
        f.view->shapes[QStringLiteral("off")] = {{40}};
        f.show();
        using C = V2Cursor;
        StubView &v = *f.view;
        // The first key of any direction just places the cursor. "working" is first in the staff
        // board's order, so right does not yet move to its neighbour.
        QVERIFY(v.remoteKey(VaduKey::right));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("working"), 0, 0}));
        // "interval" is empty and has no right neighbour: nothing moves.
        QVERIFY(v.remoteKey(VaduKey::right));
        // The key is still reported as used although nothing moved, so the host does not act on it
        // instead.
        QCOMPARE(*v.cursor(), (C{QStringLiteral("working"), 0, 0}));
        // With lines it takes the cursor; down past its last line passes the empty "left".
        v.shapes[QStringLiteral("interval")] = {{40, 40}};
        v.refreshLines();
        v.flush();
        // The cursor is still in "working", and its right neighbour now has lines, so the same key
        // that did nothing before moves across.
        QVERIFY(v.remoteKey(VaduKey::right));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("interval"), 0, 0}));
        // The first press goes to the second line of "interval", the second one leaves the block.
        // "left" comes next but is empty, so the search goes on to "off".
        QVERIFY(v.remoteKey(VaduKey::down));
        QVERIFY(v.remoteKey(VaduKey::down));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("off"), 0, 0}));
        // Back clears the cursor; a second back is the host's.
        QVERIFY(v.remoteKey(VaduKey::back));
        QVERIFY(!v.cursor());
        // False tells the host that the board had nothing to close, and the key is free for the
        // host's own use.
        QVERIFY(!v.remoteKey(VaduKey::back));
        // The cursor still shows at the 29th idle tick and goes at the 30th.
        QVERIFY(v.remoteKey(VaduKey::ok));
        QVERIFY(v.cursor());
        // Keys restart the idle count, so the 30 ticks run from the ok key just above and not from
        // the time the board was shown.
        f.clock.advance(29s);
        QVERIFY(v.cursor());
        f.clock.advance(1s);
        QVERIFY(!v.cursor());
    }

    void remoteOnStockAndCalendar()
    {
        Fixture stock(QStringLiteral("stock_flow_v2_tv"));
        // Two lines of three cells per block, so that a move between blocks also shows which cell
        // is chosen.
        for (const char *id : {"sk_moves", "sk_low", "sk_orders", "sk_purch", "sk_zones"})
            stock.view->shapes[QLatin1String(id)] = {{40, 40}, 3};
        stock.show();
        StubView &s = *stock.view;
        s.cursorTo(QStringLiteral("sk_zones"));
        s.keepCursor();
        QVERIFY(s.remoteKey(VaduKey::left));
        // Entering a block from its right side lands on the last cell, index 2 of 3, next to where
        // the cursor came from. The cursor's fields are block, cell and line, in that order.
        QCOMPARE(*s.cursor(), (V2Cursor{QStringLiteral("sk_orders"), 2, 0}));

        Fixture calendar(QStringLiteral("calendar_v2_tv"));
        // The first two blocks in the calendar's order are empty, so the first key has to skip
        // both and land in "month".
        calendar.view->shapes[QStringLiteral("today")] = {{}};
        calendar.view->shapes[QStringLiteral("next")] = {{}};
        calendar.view->shapes[QStringLiteral("month")] = {{40, 40}};
        calendar.show();
        StubView &c = *calendar.view;
        QVERIFY(c.remoteKey(VaduKey::ok));
        QCOMPARE(*c.cursor(), (V2Cursor{QStringLiteral("month"), 0, 0}));
        // The first ok shows the cursor and activates nothing, so one press on an idle board opens
        // no sheet by surprise. The second ok activates the cell.
        QVERIFY(c.activated.isEmpty());
        QVERIFY(c.remoteKey(VaduKey::ok));
        QCOMPARE(c.activated, QStringList{"month/0/0"});
    }

    void everyKindOfTheTableHasItsBoard()
    {
        // The site-install kind, the last to get its board, in the dark palette.
        Fixture f(QStringLiteral("rudazo_v2_tv"), true);
        // No shapes are set, so StubView passes on to the real board, and the test sees whether
        // the kind gets its blocks or the placeholder.
        f.show();
        QCOMPARE(itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-placeholder")).size(), 0);
        QCOMPARE(itemsOf<V2Item>(f.scene(), QStringLiteral("tv-v2-block-gb_queue")).size(), 1);
        QCOMPARE(f.view->frameBg(), PeoplePalette::dark().page);
    }

    void sheetPieces()
    {
        QGraphicsScene scene;
        auto *root = new QGraphicsRectItem;
        // The scene takes ownership of the item here, so `root` and all the parts built below it
        // need no delete.
        scene.addItem(root);
        QList<PeopleBlocks::Fact> facts;
        // Five facts in a grid of four columns: the first four fill a line, and the last, marked
        // wide, has to start a new one. The empty values are there for the dash tested below.
        for (int i = 0; i < 5; ++i)
            facts.append({QStringLiteral("label %1").arg(i), PeopleBlocks::fv(QString()), i == 4});
        // facts() returns a part, a function that builds its items under the given parent and
        // returns the height used. The height of 0 in the size is not a limit, as the result above
        // 0 shows.
        const qreal height = PeopleBlocks::facts(facts, 4)(root, QSizeF(430, 0));
        QVERIFY(height > 0);
        QList<V2Box *> cells;
        for (QGraphicsItem *item : root->childItems()) {
            if (auto *box = dynamic_cast<V2Box *>(item))
                cells.append(box);
        }
        QCOMPARE(cells.size(), 5);
        // Four cells of (430 − 30) / 4 on the first line, the wide one twice that and a gap.
        QCOMPARE(cells[0]->size().width(), 100.0);
        // The fourth cell stands after three cells and three gaps of 10: 3 × 110 = 330. The wide
        // cell covers two columns and the gap between them, 2 × 100 + 10 = 210.
        QCOMPARE(cells[3]->pos().x(), 330.0);
        QCOMPARE(cells[4]->size().width(), 210.0);
        QCOMPARE(cells[4]->pos().x(), 0.0);
        QVERIFY(cells[4]->pos().y() > cells[0]->pos().y());
        const QList<V2Text *> texts = itemsOf<V2Text>(&scene);
        bool dash = false;
        for (V2Text *text : texts)
            dash = dash || text->text() == QStringLiteral("—");
        // A fact without a value shows a dash, so the cell is not mistaken for one that failed to
        // load.
        QVERIFY(dash);
        QCOMPARE(PeopleBlocks::mh(QStringLiteral("Stock"))(root, QSizeF(400, 0)) > 26, true);
    }

    // ---- header, key figures, notices, palette and presence

    void paletteTable()
    {
        // Colours 1 to 33 of the dark and the light palette, in slot order, then the gold tone.
        static const QRgb dark[] = {0x0B1220, 0x111A2E, 0x22314D, 0x94A3B8, 0xCBD5E1, 0x1E293B,
                                    0xE2E8F0, 0xF1F5F9, 0x0F1830, 0x1B2742, 0x18264A, 0x2563EB,
                                    0x0F172A, 0x1E293B, 0x13254A, 0x2A1F4D, 0x0F2E22, 0x3A2A0C,
                                    0x3B1414, 0x0F1830, 0x1D1222, 0x101C36, 0x132447, 0x3B1414,
                                    0x13254A, 0x1F1840, 0x1E3A6E, 0x3A2A0C, 0xFBBF24, 0x3A1E0C,
                                    0xCBD5E1, 0x93C5FD, 0x334155};
        static const QRgb light[] = {0xEEF3F8, 0xFFFFFF, 0xDCE6F2, 0x5B6B82, 0x475569, 0xE2E8F0,
                                     0x14213A, 0x10264C, 0xF8FAFC, 0xEDF2F7, 0xF1F6FF, 0x10264C,
                                     0x10264C, 0x184B82, 0xE8F1FF, 0xEDE9FE, 0xDCFCE7, 0xFEF3C7,
                                     0xFEE2E2, 0xF8FAFC, 0xFFF5F5, 0xF5F9FF, 0xEEF5FF, 0xFFF1F1,
                                     0xEFF6FF, 0xF5F3FF, 0xE8F1FF, 0xFEF9C3, 0xA16207, 0xFFEDD5,
                                     0x334155, 0x184B82, 0xCBD5E1};
        // The loop below reads the palette as a plain array of 33 colours, which works just as
        // long as the colours come first and the gold tone last. A colour added to the palette
        // stops the build here, until both tables are extended.
        static_assert(sizeof(PeoplePalette) == 33 * sizeof(QColor) + sizeof(KToneColors));
        for (const auto &[palette, table] :
             {std::pair{&PeoplePalette::dark(), dark}, std::pair{&PeoplePalette::light(), light}}) {
            // Index i is the member at that place in the declaration, so swapping two members of
            // the palette fails the test even if each keeps its colour.
            const auto *colours = reinterpret_cast<const QColor *>(palette);
            for (int i = 0; i < 33; ++i)
                QCOMPARE(colours[i], QColor::fromRgb(table[i]));
        }
        QCOMPARE(PeoplePalette::dark().gold, kToneOn(QColor(0xFFFBBF24), QColor(0xFF3A2A0C)));
        QCOMPARE(PeoplePalette::light().gold, kToneOn(QColor(0xFF92400E), QColor(0xFFFEF3C7)));
        // The header runs from colour 13 to 14 in either theme, across a slant.
        for (const bool dark : {false, true}) {
            Fixture f(QStringLiteral("tv_staff_v2"), dark);
            f.show();
            const QList<V2Box *> heroes = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-hero"));
            QCOMPARE(heroes.size(), 1);
            // The gradient is optional and is dereferenced at once, so a header without one breaks
            // the test here.
            const V2Box::Gradient gradient = *heroes.first()->gradient;
            QCOMPARE(gradient.from, QColor(dark ? 0xFF0F172A : 0xFF10264C));
            QCOMPARE(gradient.to, QColor(dark ? 0xFF1E293B : 0xFF184B82));
            QCOMPARE(gradient.begin, QPointF(-1, -0.4));
            QCOMPARE(gradient.end, QPointF(1, 0.4));
            QCOMPARE(f.view->k(), QString("tv_staff_v2"));
            QCOMPARE(f.view->frameBg(), QColor(dark ? 0xFF0B1220 : 0xFFEEF3F8));
        }
    }

    void headerCompactOrWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<qreal>("least");
        QTest::addColumn<QMarginsF>("padding");
        // The limit belongs to the compact side. The least tile width is a share of the board's
        // width: 4 % of 1400 is 56, and one pixel further 5 % of 1401 is 70.05.
        QTest::newRow("1400 compact") << 1400 << false << 56.0 << QMarginsF(7, 2, 7, 2);
        QTest::newRow("1401 wide") << 1401 << true << 70.05 << QMarginsF(10, 3, 10, 3);
    }

    void headerCompactOrWide()
    {
        QFETCH(int, width);
        QFETCH(bool, subtitle);
        QFETCH(qreal, least);
        QFETCH(QMarginsF, padding);
        Fixture f(QStringLiteral("calendar_v2_tv"));
        f.source.answers = {page("{\"kpis\":{\"today\":2}}",
                                 "{\"copy\":{\"cal_title\":\"Calendar\",\"cal_sub\":\"Month\"}}")};
        f.show({width, 720});
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-title")), QString("Calendar"));
        V2Text *sub = textItem(f.scene(), QStringLiteral("tv-pv2-subtitle"));
        // The compact header leaves the subtitle out altogether. The item must be absent, not just
        // empty, or it would still take up room.
        QCOMPARE(sub != nullptr, subtitle);
        if (sub)
            QCOMPARE(sub->style().color, QColor(0xFFDBEAFE));
        const QList<V2Box *> tiles = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-kpi"));
        QCOMPARE(tiles.size(), 4);
        for (V2Box *tile : tiles) {
            // The width is the result of a multiplication by a fraction, so it is compared with a
            // tolerance. The line below allows a tiny shortfall in the laid out width for the same
            // reason.
            QVERIFY(qFuzzyCompare(tile->minSize.width(), least));
            QVERIFY(tile->size().width() >= least - 1e-9);
            QCOMPARE(tile->padding, padding);
        }
    }

    void headerAtFullHd()
    {
        Fixture f(QStringLiteral("calendar_v2_tv"));
        f.show({1920, 1080});
        // The type sizes grow with the screen, so they are pinned here at one known size of 1920 ×
        // 1080.
        QCOMPARE(textItem(f.scene(), QStringLiteral("tv-pv2-title"))->style().size, 27.2);
        QCOMPARE(textItem(f.scene(), QStringLiteral("tv-pv2-kpi-value"))->style().size, 32.0);
        // Digits of equal width keep a figure from shifting sideways when its value changes.
        QVERIFY(textItem(f.scene(), QStringLiteral("tv-pv2-kpi-value"))->style().tabular);
        // A missing figure shows 0.
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-kpi-value")), QString("0"));
        // No kicker from the server: the view's own.
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-kicker")), QString("BRISEL · TV · v2"));
    }

    void headerButtons()
    {
        Fixture f;
        f.show();
        // Looks the button up on every call, because a tap followed by a flush replaces the
        // header's items and an old pointer would dangle. Two buttons of one name give null as
        // well, so doubles do not go unnoticed.
        const auto button = [&f](const char *name) {
            const QList<V2Box *> found = itemsOf<V2Box>(f.scene(), QLatin1String(name));
            return found.size() == 1 ? found.first() : nullptr;
        };
        QVERIFY(button("tv-pv2-theme"));
        QCOMPARE(button("tv-pv2-theme")->toolTip(), QString("Light / dark theme"));
        QCOMPARE(static_cast<V2Glyph *>(button("tv-pv2-theme")->child())->icon(), VaduIcon{0xF042});
        QCOMPARE(button("tv-pv2-pause")->toolTip(), QString("Pause auto-advance"));
        QCOMPARE(static_cast<V2Glyph *>(button("tv-pv2-pause")->child())->icon(), VaduIcon{0xF04C});
        // The theme goes to the host once; nothing is loaded.
        const int pages = f.source.pages;
        button("tv-pv2-theme")->tap();
        QCOMPARE(f.toggles, 1);
        button("tv-pv2-pause")->tap();
        // The tap changes the state at once, but tooltip, icon and text belong to the items and
        // follow with the rebuild that this flush runs.
        f.view->flush();
        QVERIFY(f.view->paused());
        QCOMPARE(button("tv-pv2-pause")->toolTip(), QString("Resume auto-advance"));
        QCOMPARE(static_cast<V2Glyph *>(button("tv-pv2-pause")->child())->icon(), VaduIcon{0xF04B});
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-auto")), QString("Paused"));
        // Neither the theme button nor the pause may cause a page load.
        QCOMPARE(f.source.pages, pages);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<uint>("icon");
        QTest::newRow("staff") << "tv_staff_v2"
                               << "st_title" << 0xF0C0u;
        QTest::newRow("calendar") << "calendar_v2_tv"
                                  << "cal_title" << 0xF073u;
        QTest::newRow("mural") << "mural_v2_tv"
                               << "mu_title" << 0xF08Du;
        QTest::newRow("site installs") << "rudazo_v2_tv"
                                       << "gb_title" << 0xF807u;
        QTest::newRow("time") << "time_tasking_v2_tv"
                              << "tt_title" << 0xF2F2u;
        QTest::newRow("tasks") << "tasks_flow_v2_tv"
                               << "tf_title" << 0xF0AEu;
        QTest::newRow("stock") << "stock_flow_v2_tv"
                               << "sk_title" << 0xF468u;
        QTest::newRow("other kind") << "foo"
                                    << "sv_title" << 0xF362u;
    }

    void titles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(uint, icon);
        // Cuts "title" off the key and puts "sub" in its place: "st_title" becomes "st_sub".
        const QString sub = key.chopped(5) + QStringLiteral("sub");
        Fixture f(kind);
        f.source.answers = {page("{}", "{\"copy\":{\"" + key.toUtf8() + "\":\"T " + key.toUtf8() +
                                           "\",\"" + sub.toUtf8() + "\":\"S\"}}")};
        // A wide screen is needed here for the normal header with its larger title; the comparison
        // with titles() does not depend on it.
        f.show({1920, 1080});
        QCOMPARE(f.view->titles().title, QStringLiteral("T ") + key);
        QCOMPARE(f.view->titles().subtitle, QString("S"));
        QCOMPARE(f.view->titles().icon, VaduIcon{char32_t(icon)});
        QCOMPARE(textOf(f.scene(), QStringLiteral("tv-pv2-title")), QStringLiteral("T ") + key);
        const QList<V2Glyph *> glyphs =
            itemsOf<V2Glyph>(f.scene(), QStringLiteral("tv-pv2-title-icon"));
        QCOMPARE(glyphs.size(), 1);
        QCOMPARE(glyphs.first()->icon(), VaduIcon{char32_t(icon)});
        // fromRgba keeps the alpha of the value, a white that lets the header shine through. The
        // plain QColor constructor would ignore it and expect a solid white.
        QCOMPARE(glyphs.first()->color(), QColor::fromRgba(0xD9FFFFFF));
    }

    void keyFigures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("tones");
        // Nine items, of which the number 7 is no object and is dropped. Eight tiles remain: the
        // text "2" is taken like a number, and an object without a value gives an empty text.
        const QByteArray nine =
            "{\"kpis\":[{\"label\":\"a\",\"value\":1},{\"label\":\"b\",\"value\":"
            "\"2\"},7,{\"label\":\"c\"},{\"value\":5},{},{},{},{}]}";
        // The tones go by position after the drop, so the object behind the 7 moves up to third
        // place and gets amber.
        QTest::newRow("staff") << "tv_staff_v2" << nine << 1280 << "en"
                               << QStringList{"1", "2", "", "5", "", "", "", ""}
                               << QStringList{"blue",  "green",  "amber", "slate",
                                              "slate", "violet", "slate", "slate"};
        QTest::newRow("staff not a list") << "tv_staff_v2" << QByteArray("{\"kpis\":{\"a\":1}}")
                                          << 1280 << "en" << QStringList{} << QStringList{};
        // 2.9 is cut to 2, not rounded, the text "4" counts as a number and a missing figure is 0.
        // "live" is slate at 0 and turns red from 1, as the next row shows.
        QTest::newRow("calendar quiet")
            << "calendar_v2_tv"
            << QByteArray("{\"kpis\":{\"today\":2.9,\"live\":0,\"week\":\"4\"}}") << 1280 << "en"
            << QStringList{"2", "0", "4", "0"} << QStringList{"green", "slate", "blue", "slate"};
        QTest::newRow("calendar live")
            << "calendar_v2_tv" << QByteArray("{\"kpis\":{\"live\":1}}") << 1280 << "en"
            << QStringList{"0", "1", "0", "0"} << QStringList{"green", "red", "blue", "slate"};
        // Just the two objects among the cards are counted; the 3 between them is skipped. The
        // second figure joins both ends of the week, and without a week it is a lone dash.
        QTest::newRow("mural") << "mural_v2_tv"
                               << QByteArray("{\"cards\":[{},3,{}],\"week\":{\"from\":\"12/28\","
                                             "\"to\":\"01/03\"}}")
                               << 1280 << "en" << QStringList{"2", "12/28–01/03"}
                               << QStringList{"violet", "blue"};
        QTest::newRow("mural without week")
            << "mural_v2_tv" << QByteArray("{\"cards\":\"x\"}") << 1280 << "en"
            << QStringList{"0", "–"} << QStringList{"violet", "blue"};
        QTest::newRow("site installs")
            << "rudazo_v2_tv" << QByteArray("{\"kpis\":{\"total\":9,\"checkout_open\":\"3\"}}")
            << 1280 << "en" << QStringList{"9", "0", "0", "3", "0"}
            << QStringList{"slate", "slate", "amber", "blue", "green"};
        // "overdue" turns red as soon as it is above 0. The row below sends a list instead of an
        // object, which counts as no figures: all are 0 and nothing is red.
        QTest::newRow("services") << "foo" << QByteArray("{\"kpis\":{\"overdue\":1,\"waiting\":4}}")
                                  << 1280 << "en" << QStringList{"0", "1", "0", "0", "4"}
                                  << QStringList{"slate", "red", "amber", "blue", "violet"};
        QTest::newRow("services none late")
            << "foo" << QByteArray("{\"kpis\":[]}") << 1280 << "en"
            << QStringList{"0", "0", "0", "0", "0"}
            << QStringList{"slate", "slate", "amber", "blue", "violet"};
        // Values are shown as sent, and an empty text becomes a dash like a missing one, but 0
        // stays "0". The tone name "GREEN" is not recognised because case matters, so coverage
        // falls back to red.
        QTest::newRow("time tasking")
            << "time_tasking_v2_tv"
            << QByteArray("{\"kpis\":{\"present\":12,\"over\":\"\",\"exec\":\"80%\","
                          "\"coverage\":\"90%\",\"coverage_tone\":\"GREEN\",\"gap\":0}}")
            << 1280 << "en" << QStringList{"12", "—", "—", "—", "80%", "90%", "0"}
            << QStringList{"slate", "green", "amber", "slate", "violet", "red", "red"};
        QTest::newRow("time tasking amber")
            << "time_tasking_v2_tv"
            << QByteArray("{\"kpis\":{\"over\":3,\"coverage_tone\":\"amber\"}}") << 1280 << "en"
            << QStringList{"—", "—", "—", "3", "—", "—", "—"}
            << QStringList{"slate", "green", "amber", "red", "violet", "amber", "red"};
        QTest::newRow("task flow")
            << "tasks_flow_v2_tv" << QByteArray("{\"kpis\":{\"late\":\"0\"}}") << 1280 << "en"
            << QStringList{"—", "—", "—", "—", "0", "—", "—"}
            << QStringList{"slate", "amber", "green", "blue", "slate", "amber", "violet"};
        // Covers the kinds of input in one object: a number, a number as text that gets its
        // separators, a text that is no number and becomes 0, and a money value that already
        // carries its sign.
        const QByteArray stock = "{\"kpis\":{\"in\":4,\"low\":\"1234.5\",\"zero\":\"abc\","
                                 "\"late\":3,\"val_in\":5,\"val_out\":\"¥9\"}}";
        // At 1300 px the two money tiles are left out. One pixel more, in the next row, brings
        // both, and Portuguese separators turn 1234.5 into "1.234,5".
        QTest::newRow("stock 1300")
            << "stock_flow_v2_tv" << stock << 1300 << "en"
            << QStringList{"4", "—", "1,234.5", "0", "—", "3"}
            << QStringList{"green", "blue", "amber", "red", "violet", "red"};
        QTest::newRow("stock 1301 pt")
            << "stock_flow_v2_tv" << stock << 1301 << "pt"
            << QStringList{"4", "—", "1.234,5", "0", "—", "3", "5", "¥9"}
            << QStringList{"green", "blue", "amber", "red", "violet", "red", "green", "blue"};
        // The width has room, but "val_in" is null, and that leaves out both money tiles, even
        // though "val_out" has a value. A missing "low" or "zero" shows 0 where the other figures
        // show a dash.
        QTest::newRow("stock val_in null")
            << "stock_flow_v2_tv" << QByteArray("{\"kpis\":{\"val_in\":null,\"val_out\":1}}")
            << 1920 << "en" << QStringList{"—", "—", "0", "0", "—", "—"}
            << QStringList{"green", "blue", "amber", "red", "violet", "slate"};
    }

    void keyFigures()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(int, width);
        QFETCH(QString, lang);
        QFETCH(QStringList, values);
        QFETCH(QStringList, tones);
        Fixture f(kind, false, lang);
        f.source.answers = {page(payload)};
        f.show({width, 720});
        // The metrics are made from the same width as the view, because the stock board's number
        // of figures depends on it. With another width the list and the tiles would not match.
        const QList<people_v2::KeyFigure> figures = f.view->kpis(VaduMetrics(width, 720));
        QStringList gotValues;
        QStringList gotTones;
        for (const people_v2::KeyFigure &figure : figures) {
            gotValues << figure.value;
            gotTones << figure.tone;
        }
        QCOMPARE(gotValues, values);
        QCOMPARE(gotTones, tones);
        // The tiles show the same values in their tones' colours.
        const QList<V2Text *> shown =
            itemsOf<V2Text>(f.scene(), QStringLiteral("tv-pv2-kpi-value"));
        // Tested before the loop, which uses one index for the tiles and the expected lists.
        QCOMPARE(shown.size(), values.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i]->text(), values[i]);
            QCOMPARE(shown[i]->style().color, people_v2::kpiColor(tones[i]));
        }
    }

    void toneColours()
    {
        // The last two rows are the fallback: a name in capitals and an empty name both get the
        // slate colour.
        const QList<std::pair<const char *, QRgb>> table{
            {"green", 0xFF4ADE80}, {"amber", 0xFFFBBF24},  {"red", 0xFFF87171},
            {"blue", 0xFF93C5FD},  {"violet", 0xFFC4B5FD}, {"slate", 0xFFE2E8F0},
            {"GREEN", 0xFFE2E8F0}, {"", 0xFFE2E8F0}};
        for (const auto &[tone, colour] : table)
            QCOMPARE(people_v2::kpiColor(QLatin1String(tone)), QColor::fromRgba(colour));
        // Staff: nine items, the third a number: eight tiles in the position tones.
        Fixture f;
        f.source.answers = {page("{\"kpis\":[{\"value\":1},{\"value\":2},3,{},{},{},{},{},{}]}")};
        f.show();
        QList<QColor> colours;
        for (V2Text *value : itemsOf<V2Text>(f.scene(), QStringLiteral("tv-pv2-kpi-value")))
            colours << value->style().color;
        QCOMPARE(colours, (QList<QColor>{QColor(0xFF93C5FD), QColor(0xFF4ADE80), QColor(0xFFFBBF24),
                                         QColor(0xFFE2E8F0), QColor(0xFFE2E8F0), QColor(0xFFC4B5FD),
                                         QColor(0xFFE2E8F0), QColor(0xFFE2E8F0)}));
    }

    void stockTilesAreTightWhenCompact()
    {
        Fixture f(QStringLiteral("stock_flow_v2_tv"));
        f.source.answers = {page("{\"kpis\":{\"in\":1}}")};
        f.show({1280, 720});
        const QList<V2Box *> tiles = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-kpi"));
        QCOMPARE(tiles.size(), 6);
        // Six tiles have to share the compact header, so the least width of the other boards does
        // not apply here, and a tile may be as narrow as its text.
        QCOMPARE(tiles.first()->minSize.width(), 0.0);
        V2Text *value = textItem(f.scene(), QStringLiteral("tv-pv2-kpi-value"));
        V2Text *label = textItem(f.scene(), QStringLiteral("tv-pv2-kpi-label"));
        QVERIFY(qFuzzyCompare(value->style().size, 19.2));
        QCOMPARE(label->style().size, 9.0);
        // The letters are set slightly closer, by a hundredth of the type size: 9 × 0.01 = 0.09.
        QCOMPARE(label->style().letterSpacing, -0.09);
        QCOMPARE(label->style().color, QColor(0xFFCFE0FF));
    }

    void notices_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QList<bool>>("urgent");
        QTest::newRow("urgent and maintenance")
            << QByteArray("[{\"type\":\"urgent\",\"message\":\"Dock\"},"
                          "{\"type\":\"maintenance\",\"message\":\"Press\"}]")
            << QList<bool>{true, false};
        // Just the exact word "urgent" gives the urgent look. Capitals or a missing type fall back
        // to maintenance, and the number 7 makes no bar at all.
        QTest::newRow("capitals and no type")
            << QByteArray("[{\"type\":\"URGENT\",\"message\":\"A\"},{\"message\":\"B\"},7]")
            << QList<bool>{false, false};
        QTest::newRow("empty") << QByteArray("[]") << QList<bool>{};
        QTest::newRow("not a list") << QByteArray("{\"type\":\"urgent\"}") << QList<bool>{};
    }

    void notices()
    {
        QFETCH(QByteArray, list);
        QFETCH(QList<bool>, urgent);
        Fixture f;
        f.source.answers = {page("{\"notices\":" + list + "}",
                                 "{\"copy\":{\"urgent\":\"Urgent\",\"maintenance\":\"Service\"}}")};
        f.show({1920, 1080});
        const QList<V2Box *> bars = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-notice"));
        QCOMPARE(bars.size(), urgent.size());
        // Icons and kind texts are collected in the same order as the bars, so index i belongs to
        // one notice in all three lists.
        const QList<V2Glyph *> icons =
            itemsOf<V2Glyph>(f.scene(), QStringLiteral("tv-pv2-notice-icon"));
        const QList<V2Text *> kinds =
            itemsOf<V2Text>(f.scene(), QStringLiteral("tv-pv2-notice-kind"));
        for (int i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars[i]->fill, QColor(urgent[i] ? 0xFFFEE2E2 : 0xFFFEF3C7));
            QCOMPARE(bars[i]->border, QColor(urgent[i] ? 0xFFFCA5A5 : 0xFFFCD34D));
            QCOMPARE(icons[i]->color(), QColor(urgent[i] ? 0xFF991B1B : 0xFFB45309));
            QCOMPARE(icons[i]->icon(), VaduIcon{urgent[i] ? 0xF071u : 0xF7D9u});
            QCOMPARE(kinds[i]->text(), QString(urgent[i] ? "Urgent" : "Service"));
            QCOMPARE(kinds[i]->style().color, icons[i]->color());
        }
        // The gap between two bars is 6 px, measured from the lower edge of the first to the upper
        // edge of the second. Other rows have no second bar or the same layout.
        if (bars.size() == 2)
            QCOMPARE(bars[1]->pos().y() - bars[0]->pos().y() - bars[0]->size().height(), 6.0);
        // The board starts one gap below the header, or below the notices and a second gap.
        const QList<V2Box *> heroes = itemsOf<V2Box>(f.scene(), QStringLiteral("tv-pv2-hero"));
        const QList<V2Item *> bodies = itemsOf<V2Item>(f.scene(), QStringLiteral("tv-pv2-body"));
        QCOMPARE(bodies.size(), 1);
        const qreal heroBottom = heroes.first()->scenePos().y() + heroes.first()->size().height();
        const QList<V2Item *> columns =
            itemsOf<V2Item>(f.scene(), QStringLiteral("tv-pv2-notices"));
        QCOMPARE(columns.size(), urgent.isEmpty() ? 0 : 1);
        // Without notices the column does not exist at all, so the board starts 8 px below the
        // header. With notices, their height and another 8 px come on top; an empty column would
        // wrongly leave that second gap.
        const qreal noticeHeight = columns.isEmpty() ? 0 : columns.first()->size().height() + 8;
        QCOMPARE(bodies.first()->scenePos().y(), heroBottom + 8 + noticeHeight);
    }

    void presenceAvatar_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<QString>("dot");
        // The avatar's side follows the screen height and has bounds: 28 at 720 and 40 at 2000. An
        // empty "dot" means no mark at all.
        QTest::newRow("720 no dot")
            << 720 << false << QByteArray("{\"name\":\"Ana\",\"dot\":\"\"}") << 28.0 << "";
        // The idle mark is amber, whatever accent the person has. A busy one takes the accent,
        // sent without "#", and an accent that is no colour gives grey.
        QTest::newRow("2000 idle") << 2000 << false
                                   << QByteArray("{\"name\":\"Ana\",\"dot\":\"idle\","
                                                 "\"accent\":\"10B981\"}")
                                   << 40.0 << "#f59e0b";
        QTest::newRow("busy accent dark")
            << 720 << true
            << QByteArray("{\"name\":\"Ana\",\"dot\":\"busy\",\"accent\":\"10B981\"}") << 28.0
            << "#10b981";
        QTest::newRow("busy bad accent")
            << 720 << false << QByteArray("{\"name\":\"Ana\",\"dot\":\"busy\",\"accent\":\"blue\"}")
            << 28.0 << "#94a3b8";
    }

    void presenceAvatar()
    {
        QFETCH(int, height);
        QFETCH(bool, dark);
        QFETCH(QByteArray, person);
        QFETCH(qreal, side);
        QFETCH(QString, dot);
        Fixture f(QStringLiteral("tv_staff_v2"), dark);
        f.show();
        // The view stays at its usual size. The avatar takes its measures from the metrics passed
        // in, so a height of 2000 can be tested without a window of that size.
        const VaduMetrics m(1280, height);
        // The item is not put into a scene or under a parent, so the test owns it and the smart
        // pointer deletes it.
        std::unique_ptr<V2Item> box(
            PeopleBlocks(*f.view).avDot(m, people_v2::StaffPerson::fromJson(answerOf(person))));
        QCOMPARE(box->size(), QSizeF(side + 4, side + 2));
        V2Box *mark = nullptr;
        VaduAvatar *avatar = nullptr;
        for (QGraphicsItem *child : box->childItems()) {
            if (auto *found = dynamic_cast<V2Box *>(child))
                mark = found;
            // The avatar is not a direct child: it sits in a V2Wrap and has to be taken out of it.
            // The mark is a plain V2Box beside that wrap.
            if (auto *wrap = dynamic_cast<V2Wrap *>(child)) {
                avatar = dynamic_cast<VaduAvatar *>(wrap->item());
            }
        }
        QVERIFY(avatar);
        // The circle of the avatar (inside its 1-px outer ring) at (0, 1), `side` across.
        QCOMPARE(avatar->boundingRect().width(), side + 2);
        QCOMPARE(box->mapFromItem(avatar, QPointF(0, 0)), QPointF(0, 1));
        QCOMPARE(mark != nullptr, !dot.isEmpty());
        // Rows without a dot end here; the rest would dereference null.
        if (!mark)
            return;
        QCOMPARE(mark->fill.name(), dot);
        QCOMPARE(mark->size(), QSizeF(12, 12));
        QCOMPARE(mark->borderWidth, 2.0);
        QCOMPARE(mark->border, QColor(dark ? 0xFF111A2E : 0xFFFFFFFF));
        // Overlapping the box's bottom right corner by a pixel.
        QCOMPARE(mark->pos() + QPointF(12, 12), QPointF(side + 5, side + 3));
    }

    void workedCellRepaintsOnThePulse()
    {
        Fixture f;
        f.show();
        // 125 minutes before the view's own time, which is the one the cell counts with. Together
        // with the base of 5 minutes that makes 130, shown as "2h10".
        const qint64 opened = f.view->nowSec() - 125 * 60;
        const people_v2::StaffPerson person = people_v2::StaffPerson::fromJson(
            answerOf("{\"worked_base\":5,\"worked_open_ts\":" + QByteArray::number(opened) + "}"));
        auto *cell = static_cast<PeopleWorkedCell *>(
            PeopleBlocks(*f.view).worked(VaduMetrics(1280, 720), person));
        // Beside the view's content, so that rebuilds leave it.
        f.scene()->addItem(cell);
        cell->setPos(400, 300);
        cell->resize({120, cell->size().height()});
        QCOMPARE(cell->text(), QString("2h10"));
        QCOMPARE(textItem(f.scene(), QStringLiteral("tv-pv2-worked-line"))->style().color,
                 QColor(0xFF047857));
        // Lets the first paint happen before counting starts, so that it is not taken for one
        // caused by a tick.
        QCoreApplication::processEvents();
        const int builds = f.view->frame()->buildCount();
        // A paint asked for by a tick is carried out by the event loop, so the events have to run
        // before the count is read.
        const auto paintsAfter = [&f, cell](int seconds) {
            f.clock.advance(std::chrono::seconds(seconds));
            QCoreApplication::processEvents();
            return cell->paints();
        };
        QList<int> marks;
        int last = paintsAfter(0);
        for (int tick = 1; tick <= 90; ++tick) {
            const int now = paintsAfter(1);
            // Notes the ticks on which the cell painted. The result 30, 60, 90 says two things: it
            // repaints on each pulse, and not on the seconds between.
            if (now != last)
                marks << tick;
            last = now;
        }
        QCOMPARE(marks, (QList<int>{30, 60, 90}));
        QCOMPARE(f.view->frame()->buildCount(), builds);
        // A load raises the pulse too, so the cell repaints without waiting for the next half
        // minute.
        f.reload("{}");
        QCoreApplication::processEvents();
        QVERIFY(cell->paints() > last);
        // A ready "worked" text is shown as sent when there is no open time to count from. A
        // person without any of these fields gives "--".
        QCOMPARE(people_v2::workedText(
                     people_v2::StaffPerson::fromJson(answerOf("{\"worked\":\"3h00\"}")), 0),
                 QString("3h00"));
        QCOMPARE(people_v2::workedText(people_v2::StaffPerson(), 0), QString("--"));
        // The test made this cell and added it to the scene itself, so it removes it before the
        // fixture takes the view and its scene down.
        delete cell;
    }
};

QTEST_MAIN(TstTvPeopleV2)
#include "tst_tv_people_v2.moc"
