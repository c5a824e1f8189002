// The department board on its canvas, with the manual clock and the kit clock tied to it: which
// department and page it shows and when it moves on, what the panel and its rows show, the
// one-second redraws, and how the frame keeps the board over its rebuilds.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/department_board.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// 2025-03-07 12:04:09 UTC: 21:04:09 on a Friday in Japan.
constexpr qint64 kBase = 1741349049000;

// Builds one task whose due time is an offset from kBase, negative for overdue. The other fields
// are fixed, so rows differ only in what a test passes in.
kjson::Object task(const QString &id, qint64 dueOffsetMs, const QString &priority = {},
                   kjson::Value items = nullptr)
{
    kjson::Object t{{"id", kjson::jstr(id)},
                    {"title", kjson::jstr(QStringLiteral("Task ") + id)},
                    {"priority", kjson::jstr(priority)},
                    {"os", "OS-1"},
                    {"person", "Ana Souza"},
                    {"section", "Corte"},
                    {"tone", "amber"},
                    {"situation", "Em andamento"},
                    {"created_ms", kBase - 3'600'000}};
    // Zero stands for "no due time" and leaves the key out, so a task due exactly at kBase cannot
    // be made with this helper.
    if (dueOffsetMs != 0)
        t["due_ms"] = kBase + dueOffsetMs;
    if (!items.is_null())
        t["items"] = items;
    return t;
}

// `count` is given apart from `tasks` and is not derived from it, so a caller that wants the two
// to agree must pass matching values. `overdue` is 1 even for an empty department.
kjson::Object department(const QString &key, int count, const kjson::Array &tasks = {},
                         const kjson::Array &kpis = {})
{
    return kjson::Object{
        {"key", kjson::jstr(key)}, {"label", kjson::jstr(QStringLiteral("Dept ") + key)},
        {"count", count},          {"overdue", 1},
        {"tasks", tasks},          {"kpis", kpis}};
}

// Wraps the departments in a whole board answer. Without `pageMs` the config stays empty and the
// board uses its own period, which the paging test steps through at 12 seconds a page.
std::shared_ptr<const kjson::Object> boardMap(const kjson::Array &departments,
                                              kjson::Value pageMs = nullptr,
                                              const kjson::Object &copyOver = {})
{
    kjson::Object copy{{"page", "Página"},   {"items", "件"},     {"qty", "qtd."},
                       {"late", "atrasada"}, {"left", "rest."},   {"no_due", "Sem prazo"},
                       {"pr_urgent", "URG"}, {"pr_high", "ALTA"}, {"pr_low", "BAIXA"},
                       {"open", "Abertas"},  {"title", "Tarefas"}};
    // Entries in `copyOver` replace the defaults or add to them; "item", the singular word, is in
    // the map only when a test adds it here.
    for (const auto &[key, value] : copyOver)
        copy[key] = value;
    kjson::Object config;
    if (!pageMs.is_null())
        config["pageMs"] = pageMs;
    return std::make_shared<const kjson::Object>(kjson::Object{
        {"kind", "department"},
        {"lang", "pt"},
        {"config", config},
        {"copy", copy},
        {"payload", kjson::Object{{"departments", departments},
                                  {"totals", kjson::Object{{"count", 5}, {"overdue", 2}}},
                                  {"updated", "2025/03/07 21:00"}}}});
}

// The ids run from "1" to "n" in order, which lets tests work out the ids expected on a page. All
// are due five days after kBase.
kjson::Array manyTasks(int n)
{
    kjson::Array tasks;
    for (int i = 1; i <= n; ++i)
        tasks.push_back(task(QString::number(i), 86'400'000LL * 5));
    return tasks;
}

} // namespace

// Drives a real board by hand-moved time. Each test builds a map with the helpers above, places a
// board with make(), moves time with pass() and then reads the scene back through the item and
// text finders. Items are found by type and object name, so renaming an object in the board breaks
// these tests even if the picture stays the same. Timers and the kit's wall clock share one manual
// clock, which keeps page steps and countdowns in agreement.
class TstTvDepartmentBoard : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Returns after the events are drained and flush() has run, so tests can read the scene at
    // once. It may be called more than once in a test; each board is then read through its own
    // frame.
    DepartmentBoard *make(std::shared_ptr<const kjson::Object> map)
    {
        TvBoardContext context;
        context.data = std::move(map);
        context.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
        auto *board = new DepartmentBoard(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    // Moves time in one jump, then lets the due timers run and flushes before the caller looks.
    // Tests that measure repaints or the frame's own ticks advance the clock directly instead,
    // without the flush.
    void pass(DepartmentBoard *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    // Walks the whole scene, nested items included. Plain graphics items have no QObject side and
    // are skipped, and an empty name matches every item of the type. The ascending order puts the
    // backmost item first, which is what first() means in the tests.
    template <typename T>
    static QList<T *> itemsOf(DepartmentBoard *board, const QString &name = {})
    {
        QList<T *> found;
        for (QGraphicsItem *item : board->frame()->scene()->items(Qt::AscendingOrder)) {
            QGraphicsObject *object = item->toGraphicsObject();
            auto *typed = object ? qobject_cast<T *>(object) : nullptr;
            if (typed && (name.isEmpty() || object->objectName() == name))
                found.append(typed);
        }
        return found;
    }
    // Collects depth first: an item's own text comes before the texts of its children, and
    // siblings keep their stacking order.
    static QStringList textsUnder(QGraphicsItem *parent)
    {
        QStringList texts;
        for (QGraphicsItem *child : parent->childItems()) {
            QGraphicsObject *object = child->toGraphicsObject();
            if (auto *text = object ? qobject_cast<tvb::Txt *>(object) : nullptr)
                texts.append(text->text());
            texts += textsUnder(child);
        }
        return texts;
    }
    static QStringList texts(DepartmentBoard *board) { return textsUnder(board->frame()->root()); }
    /// The ids ("#…") of the rows shown, top to bottom.
    static QStringList rowIds(DepartmentBoard *board)
    {
        QStringList ids;
        // A row id is told apart only by its leading "#", so fixture titles and labels must not
        // begin with that character.
        for (const QString &text : texts(board)) {
            if (text.startsWith(QLatin1Char('#')))
                ids.append(text.mid(1));
        }
        return ids;
    }
    // Gives an empty text unless exactly one tab is selected, so comparing it with a label also
    // proves that no second tab is highlighted.
    static QString selectedTab(DepartmentBoard *board)
    {
        const QList<V2Box *> tabs = itemsOf<V2Box>(board, QStringLiteral("tab-selected"));
        return tabs.size() == 1 ? textsUnder(tabs.first()).value(0) : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // The lambda reads m_clock anew on each call, so kit time is kBase plus whatever has been
        // advanced. The manual clock therefore has to be created first.
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        // This is a static call, so it acts on state shared by all avatars that would otherwise
        // carry over from an earlier test.
        tvb::Avatar::forgetFailures();
    }
    void cleanup()
    {
        // The order matters: the screen goes while both clocks still work, and the kit clock is
        // unhooked before m_clock is freed because its lambda dereferences m_clock.
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    void canvasAndBand()
    {
        DepartmentBoard *board = make(boardMap({department("A", 2, manyTasks(2))}));
        // The root keeps its design size of 1280 by 720 although the test screen is 1920 by 1080.
        QCOMPARE(board->frame()->root()->size(), QSizeF(1280, 720));
        const QStringList shown = texts(board);
        QVERIFY(shown.contains(QStringLiteral("BRISEL · RADE ZA")));
        QVERIFY(shown.contains(QStringLiteral("Tarefas")));
        // The copy says "Abertas"; the board shows it in capitals.
        QVERIFY(shown.contains(QStringLiteral("ABERTAS")));
        // The 5 comes from the payload's totals, not from department A, whose count is 2.
        QVERIFY(shown.contains(QStringLiteral("5")));
        QVERIFY(shown.contains(QStringLiteral("2025/03/07 21:00")));
        QCOMPARE(board->pageLabel(), QString()); // one page: blank slot
        // The label item must still exist when there is nothing to page: first() needs it, and
        // only its text is empty.
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("page-label")).first()->text(),
                 QString());
    }

    void rotationOverDepartmentsWithTasks()
    {
        DepartmentBoard *board =
            make(boardMap({department("A", 0), department("B", 3, manyTasks(3)), department("C", 0),
                           department("D", 2, manyTasks(2))},
                          4000));
        QCOMPARE(board->pageMs(), 4000);
        // A has no tasks, so the board opens on B, the first department that has some.
        QCOMPARE(board->currentKey(), QString("B"));
        QCOMPARE(selectedTab(board), QString("Dept B"));
        // Stopping one millisecond short and then adding it pins the step to exactly 4000 ms.
        pass(board, 3999ms);
        QCOMPARE(board->currentKey(), QString("B"));
        pass(board, 1ms);
        QCOMPARE(board->currentKey(), QString("D"));
        QCOMPARE(selectedTab(board), QString("Dept D"));
        QCOMPARE(rowIds(board), (QStringList{"1", "2"}));
        // D is the last department with tasks, so the next step goes round to B and passes over A
        // and C.
        pass(board, 4000ms);
        QCOMPARE(board->currentKey(), QString("B"));
    }

    void pagesOfTheCurrentDepartment()
    {
        DepartmentBoard *board = make(boardMap({department("P", 23, manyTasks(23))}));
        // The row count is asked of the board and not fixed here. The check that follows makes
        // sure there is more than one page, without which the paging below would prove nothing.
        const int rows = board->rowsPerPage();
        QVERIFY(rows >= 2 && rows < 23);
        // Division rounded up: with 8 rows, for example, (23 + 7) / 8 gives 3 pages.
        const int pages = (23 + rows - 1) / rows;
        QCOMPARE(board->pageCount(), pages);
        QCOMPARE(rowIds(board).size(), rows);
        QCOMPARE(board->pageLabel(), QStringLiteral("Página 1 / %1").arg(pages));
        for (int i = 1; i < pages; ++i)
            pass(board, 12000ms);
        QCOMPARE(board->pageIndex(), pages - 1);
        // arg() replaces both places marked %1, giving for example "Página 3 / 3".
        QCOMPARE(board->pageLabel(), QStringLiteral("Página %1 / %1").arg(pages));
        // The last page holds the last `rows` tasks.
        QStringList last;
        // With 8 rows this would list 16 to 23: the last page is filled backwards from the end and
        // repeats tasks from the page before, instead of showing only the 7 left over.
        for (int i = 23 - rows + 1; i <= 23; ++i)
            last.append(QString::number(i));
        QCOMPARE(rowIds(board), last);
        // With a single department, the step after its last page returns to its own first page.
        pass(board, 12000ms);
        QCOMPARE(board->pageIndex(), 0);
        QCOMPARE(board->currentKey(), QString("P"));
    }

    void newMapKeepsTheStateAndFallsBack()
    {
        DepartmentBoard *board = make(
            boardMap({department("A", 1, manyTasks(1)), department("B", 1, manyTasks(1))}, 120000));
        QCOMPARE(board->currentKey(), QString("A"));
        pass(board, 120000ms);
        QCOMPARE(board->currentKey(), QString("B"));
        // B goes: the first department shows, the timer keeps its period.
        TvBoardContext context;
        context.data =
            boardMap({department("A", 1, manyTasks(1)), department("C", 1, manyTasks(1))}, 4000);
        // The new map asks for 4000 ms, but the period already running must win, as the checks
        // below show.
        board->setContext(context);
        board->flush();
        QCOMPARE(selectedTab(board), QString("Dept A"));
        QCOMPARE(board->pageMs(), 120000);
        pass(board, 119999ms);
        // The key still says B although tab A is drawn: the board keeps its stored choice and
        // falls back only for display until the next step.
        QCOMPARE(board->currentKey(), QString("B"));
        pass(board, 1ms);
        QCOMPARE(board->currentKey(), QString("C")); // on from the first position
    }

    void rowsByDueStateAndPriority()
    {
        // Five items with two pictures leave three to be counted as "+3".
        const kjson::Object twoThumbs{
            {"count", 5}, {"qty", "12 pç"}, {"thumbs", kjson::Array{"/a.jpg", "/b.jpg"}}};
        const kjson::Object noThumbs{{"count", 5}, {"qty", "3"}};
        const kjson::Array kpis{kjson::Object{{"tone", "teal"},
                                              {"icon", "fas fa-box"},
                                              {"label", "Itens"},
                                              {"count", 3},
                                              {"items", 4},
                                              {"overdue", 2}}};
        // One task for each due state: 90 seconds late, four days ahead, no due time, and a little
        // over 50 minutes ahead. Each row name must therefore be found exactly once.
        DepartmentBoard *board = make(boardMap(
            {department("A", 4,
                        {task("late", -90'000, "urgent", twoThumbs),
                         task("low", 86'400'000LL * 4, "low", noThumbs), task("none", 0, "normal"),
                         task("high", 50 * 60'000 + 4000, "high")},
                        kpis)}));
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("row-late")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("row-ok")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("row-none")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("row-day")).size(), 1);
        // Rings for urgent and high only; badges for urgent, high and low (and the legend's).
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("ring")).size(), 2);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("prio-low")).size(), 2);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("prio-low")).first()->fill,
                 QColor(0x0E, 0xA5, 0xE9));
        // Two pictures and "+3"; the grey box without pictures.
        const QList<V2Strip *> thumbs = itemsOf<V2Strip>(board, QStringLiteral("thumbs"));
        // Two of the four tasks carry items, and each of those gets a strip, with or without
        // pictures.
        QCOMPARE(thumbs.size(), 2);
        // Pictures in a strip are avatars too, so the four on the rows are taken off before
        // counting the two thumbnails.
        QCOMPARE(itemsOf<tvb::Avatar>(board).size() - 4, 2); // four row avatars
        // The other task also counts five items but has no pictures, and it must not get a "+"
        // label of its own.
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("thumbs-more")).size(), 1);
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("thumbs-more")).first()->text(),
                 QString("+3"));
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("thumb-empty")).size(), 1);
        // The KPI's items joined to `copy.items` with nothing between; the overdue mark.
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("kpi-items")).first()->text(),
                 QString::fromUtf8("4件"));
        QVERIFY(texts(board).contains(QStringLiteral("!2")));
        QVERIFY(texts(board).contains(QStringLiteral("Sem prazo")));
        QVERIFY(texts(board).contains(QStringLiteral("5 件 · qtd. 12 pç")));
        // The row without a due time has a countdown item as well, hence four and not three.
        QCOMPARE(itemsOf<tvb::Ticker1s>(board, QStringLiteral("countdown")).size(), 4);
    }

    void countWordsWithSpaces()
    {
        // A language that spaces its words gives the copy with a leading space and its singular.
        const kjson::Object spaced{{"items", " items"}, {"item", " item"}};
        // 1 must pick the singular from `copy.item` and 4 the plural from `copy.items`. The space
        // comes from the copy itself, so a board that added its own would show two.
        const struct {
            int count;
            const char *kpi;
            const char *chip;
        } cases[] = {{1, "1 item", "1 item · qtd. 3"}, {4, "4 items", "4 items · qtd. 3"}};
        for (const auto &c : cases) {
            const kjson::Array kpis{
                kjson::Object{{"label", "Items"}, {"count", 1}, {"items", c.count}}};
            const kjson::Object items{{"count", c.count}, {"qty", "3"}};
            // Each pass places another board; the finders search only the scene of the board they
            // are given, so an earlier one does not disturb the counts.
            DepartmentBoard *board = make(
                boardMap({department("A", 1, {task("x", 86'400'000LL, "normal", items)}, kpis)},
                         nullptr, spaced));
            QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("kpi-items")).first()->text(),
                     QString::fromUtf8(c.kpi));
            QVERIFY2(texts(board).contains(QString::fromUtf8(c.chip)), c.chip);
        }
    }

    void emptyDepartment()
    {
        // An empty department is still shown when there is no other, and it counts as one page,
        // not zero.
        DepartmentBoard *board = make(boardMap({department("A", 0)}));
        QCOMPARE(rowIds(board), QStringList());
        QCOMPARE(board->pageCount(), 1);
        QCOMPARE(itemsOf<tvb::Ticker1s>(board, QStringLiteral("countdown")).size(), 0);
        // With no departments at all the board shows a dash and has an empty key.
        DepartmentBoard *none = make(boardMap({}));
        QVERIFY(texts(none).contains(QStringLiteral("—")));
        QCOMPARE(none->currentKey(), QString());
    }

    void secondsRepaintOnlyTheTickers()
    {
        DepartmentBoard *board = make(boardMap({department("A", 3, manyTasks(3))}));
        QGraphicsScene *scene = board->frame()->scene();
        double area = 0;
        // Adds up the area of every reported rectangle. Overlapping ones count twice, so the sum
        // can overstate the repaint but not understate it.
        connect(scene, &QGraphicsScene::changed, this, [&area](const QList<QRectF> &rects) {
            for (const QRectF &rect : rects)
                area += rect.width() * rect.height();
        });
        // The scene reports what changed before anyone listened with the first signal.
        m_clock->advance(1000ms);
        kDrainEvents();
        area = 0;
        // Taken after the first second, so that only builds caused by the measured second would
        // show up.
        const int builds = board->frame()->buildCount();
        m_clock->advance(1000ms);
        kDrainEvents();
        // Guards against an empty pass: with no repaint at all the limit below would hold too.
        QVERIFY(area > 0);
        // Three per cent of 1280 by 720 is 27648 square units, which leaves room for the
        // countdowns but not for whole rows or the panel.
        QVERIFY2(area / (1280.0 * 720.0) <= 0.03, qPrintable(QString::number(area)));
        QCOMPARE(board->frame()->buildCount(), builds);
    }

    /// A new answer builds the board again over the one on show: what it paints then is what a
    /// board that started with that answer paints, pixel for pixel, though the second paints its
    /// figures, names and dates from layouts the first one kept.
    void aNewAnswerPaintsAsAFreshBoard()
    {
        // Each turn shifts ids, due times, priorities, counts and totals together. For i = 1 the
        // id goes from T-1007 to T-1008, the due time from 23 to 22 hours ago, and the priority
        // from "high" to none. Every third task has no due time.
        const auto answer = [](int turn) {
            kjson::Array tasks;
            for (int i = 1; i <= 9; ++i) {
                static const char *priorities[] = {"urgent", "high", "", "low"};
                tasks.push_back(task(QStringLiteral("T-%1").arg(1000 + 7 * i + turn),
                                     i % 3 ? 3'600'000LL * (i + turn) - 86'400'000LL : 0,
                                     QLatin1String(priorities[(i + turn) % 4]),
                                     kjson::Object{{"count", (i + turn) % 5}, {"qty", "12 pç"}}));
            }
            kjson::Array kpis{kjson::Object{{"tone", "red"},
                                            {"icon", "fas fa-clock"},
                                            {"label", "Hoje"},
                                            {"count", 7 + turn},
                                            {"items", 3},
                                            {"overdue", 1 + turn}}};
            return boardMap({department("A", 9 + turn, tasks, kpis), department("B", 2 - turn)});
        };
        DepartmentBoard *shown = make(answer(0));
        // Both boards are given the same size, since images of different sizes could not be equal.
        // Time is never advanced in this test, so the countdowns agree as well.
        shown->resize(1440, 900);
        kDrainEvents();
        shown->flush();
        const QImage first = shown->grab().toImage();
        TvBoardContext next;
        next.data = answer(1);
        // Same host as in make(), so that the map is the only thing that differs between the two
        // boards.
        next.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
        shown->setContext(next);
        shown->flush();
        kDrainEvents();
        const QImage rebuilt = shown->grab().toImage();
        // Proves that the new answer reached the screen; otherwise a board that ignored it would
        // be noticed only by the final comparison.
        QVERIFY(rebuilt != first);
        DepartmentBoard *fresh = make(answer(1));
        fresh->resize(1440, 900);
        kDrainEvents();
        fresh->flush();
        QCOMPARE(fresh->grab().toImage(), rebuilt);
    }

    void hiddenBoardsWait()
    {
        DepartmentBoard *board = make(
            boardMap({department("A", 1, manyTasks(1)), department("B", 1, manyTasks(1))}, 4000));
        board->hide();
        kDrainEvents();
        // 60 seconds hold fifteen periods of 4 seconds. Fifteen steps over two departments would
        // end on B, so still finding A shows that the hidden board did not count them.
        pass(board, 60000ms);
        QCOMPARE(board->currentKey(), QString("A"));
        board->show();
        kDrainEvents();
        // Once shown again, one full period is enough for a single step; the hidden time is not
        // caught up.
        pass(board, 4000ms);
        QCOMPARE(board->currentKey(), QString("B"));
    }

    void frameKeepsTheBoard()
    {
        class OneMap final : public BoardSource {
        public:
            // Ignores its arguments and answers each request with an equal map, so nothing in the
            // data gives the frame a reason to change boards.
            QCoro::Task<kjson::Object> board(QString, QString, QString) override
            {
                co_return *boardMap(
                    {department("A", 1, manyTasks(1)), department("B", 1, manyTasks(1))}, 4000);
            }
        } source;
        auto *view = new TvBoardView(QStringLiteral("department_tasks_tv"), &source,
                                     QStringLiteral("pt"), BoardHost{}, {});
        m_env->place(view);
        kDrainEvents();
        auto *board = qobject_cast<DepartmentBoard *>(view->board());
        QVERIFY(board);
        // No time has passed yet, so the update stamp must equal kBase, which shows that it is
        // read from the kit clock and not from the system.
        QCOMPARE(view->updated().toMSecsSinceEpoch(), kBase);
        m_clock->advance(4000ms);
        kDrainEvents();
        QCOMPARE(board->currentKey(), QString("B"));
        m_clock->advance(4000ms); // the frame's 8-second tick and a page step
        kDrainEvents();
        // Compares pointers: the frame must keep the same board object across its tick. A
        // replacement would start its rotation afresh instead of carrying on from B to A.
        QCOMPARE(view->board(), board);
        QCOMPARE(board->currentKey(), QString("A"));
        // The view holds a pointer to `source`, a local of this function, so it is deleted before
        // that goes out of scope.
        delete view;
    }
};

QTEST_MAIN(TstTvDepartmentBoard)
#include "tst_tv_department_board.moc"
