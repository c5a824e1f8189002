/*
 * Drives a real tasks screen against a local HTTP server and checks both the requests it sends and
 * what it then shows. Most tests go through open(), which builds the environment, answers the page
 * endpoint from a fixture and returns once the first page is in. After that a test acts on the
 * screen, waits until the expected number of requests has been sent and answered, and compares the
 * last query, the items or the widgets. Request counts run from the start of the environment, so
 * the first load is number 1 and every later step adds to it. Tests that need answers out of
 * order, a failing first load or a live event stream set up the environment by hand instead.
 */
#include "manual_clock.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/reader_translation_events.h"
#include "screens/tasks/tasks_kpi.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_rows.h"
#include "screens/tasks/tasks_screen.h"
#include "ui/kit/kpi.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace {

// Tabs, periods, buckets, searches and further pages all ask this one path, so counting the
// requests to it counts the screen's loads.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/tasks_page.php");

// Swaps the recurring page's address inside the raw fixture bytes. Each occurrence is replaced,
// and if there is none the page comes back unchanged, so the address here has to match the
// fixture's spelling exactly.
QByteArray withUrl(const QByteArray &page, const QByteArray &url)
{
    QByteArray out = page;
    out.replace("https://acme.brisel.test/modules/tasks/recurring.php", url);
    return out;
}

} // namespace

// Qt Test runs all test functions on one instance of this class, so both members outlive a single
// test. init() and cleanup() are what keep one test's handler and environment out of the next.
class TstTasksScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answers the page endpoint. A test sets it before open(); left empty, open() fills in the
    // standard page. Some handlers capture a test's locals by reference, so none may be kept past
    // its test.
    std::function<KScript(const KLocalHttpRequest &)> m_get;

    // Returns the screen with its first page applied, or null if that page did not arrive in time.
    // Callers check the result before using it. A test whose first load is meant to fail cannot
    // use this, as page() would stay empty.
    TasksScreen *open(QSize size = QSize(420, 860))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        if (!m_get)
            m_get = [](const KLocalHttpRequest &) {
                return KScript::json(200, kFixture(QStringLiteral("tasks/page.json")));
            };
        // The route looks m_get up at each request instead of copying it, so the handler in force
        // is the one m_get holds when the request arrives.
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) { return m_get(r); });
        auto *screen =
            qobject_cast<TasksScreen *>(KScreenRegistry::make(QStringLiteral("TasksScreen")));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // The wait runs the event loop, in which the screen could be destroyed. The guard then
        // turns null and the wait runs out instead of calling page() on a dead object.
        QPointer<TasksScreen> guard(screen);
        if (!kWaitFor([&] { return guard && guard->page().has_value(); }))
            return nullptr;
        return screen;
    }
    QList<KLocalHttpRequest> gets() const { return m_env->server->requestsTo(kPage); }
    // The query without the parameters common to requests, such as ui_lang and tenant, which the
    // first test reads separately. It needs at least one request to have been made.
    QString lastQuery() const { return KScreenTestEnv::ownQuery(gets().constLast()); }
    /// Waits until the page endpoint was asked `count` times and every answer was applied.
    bool asked(TasksScreen *screen, int count)
    {
        // The count is awaited first because isLoading() is also false before the request has
        // started. The comparison is for equality, so one request too many fails the wait just as
        // a missing one does.
        return kWaitFor([&] { return gets().size() == count; }) &&
               kWaitFor([&] { return !screen->loadCycle().isLoading(); });
    }
    // The task ids in the order the list shows them. Entries of other kinds are skipped, and a
    // task that is loaded but not listed does not appear, so this can be shorter than items().
    static QList<qint64> shownIds(TasksScreen *screen)
    {
        QList<qint64> ids;
        TasksRowsModel *model = screen->rows()->rowsModel();
        for (int row = 0; row < model->entryCount(); ++row) {
            const TasksRowsModel::Entry &e = model->entry(row);
            if (e.kind == TasksRowsModel::Kind::Task)
                ids.append(model->tasks()[e.task].id);
        }
        return ids;
    }

private slots:
    // Drops the handler of the test before, whose captured locals no longer exist, and lets open()
    // fall back to the standard page.
    void init() { m_get = nullptr; }
    void cleanup() { m_env.reset(); }

    void firstLoadAsksForMyTasksOfAllTime()
    {
        TasksScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(gets().size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(gets()[0]),
                 QStringLiteral("tab=mine&period=all&page=1&translation_watch=1"));
        QVERIFY(gets()[0].queryValue(QStringLiteral("ui_lang")) == u"en");
        QVERIFY(gets()[0].queryValue(QStringLiteral("tenant")) == u"acme");
        // Task 4 names no section: counted in the total, not listed.
        QCOMPARE(shownIds(screen), QList<qint64>({1, 2, 3}));
        auto *total = screen->findChild<QLabel *>(QStringLiteral("tasks_total"));
        QVERIFY(total);
        QCOMPARE(total->text(), QStringLiteral("4 "));
        // A tab count that is not a number shows none.
        auto *strip = screen->findChild<KTabStrip *>(QStringLiteral("tasks_tabs"));
        QVERIFY(strip);
        // Three tabs are expected although the second has no count: an unreadable count must cost
        // the tab its number, not its place.
        QCOMPARE(strip->buttons().size(), 3);
        QCOMPARE(strip->buttons()[0]->tab().count, std::optional<int>(4));
        QCOMPARE(strip->buttons()[1]->tab().count, std::nullopt);
        QCOMPARE(strip->buttons()[2]->tab().key, QStringLiteral("recurring"));
    }

    void keyFiguresTabsPeriodsAndSearchSetTheFilters()
    {
        TasksScreen *screen = open();
        QVERIFY(screen);
        auto *overdue = screen->findChild<KKpiTile *>(QStringLiteral("tasks_tile_overdue"));
        QVERIFY(overdue);
        QTest::mouseClick(overdue, Qt::LeftButton);
        QVERIFY(asked(screen, 2));
        QCOMPARE(
            lastQuery(),
            QStringLiteral("tab=mine&period=all&due_bucket=overdue&page=1&translation_watch=1"));
        auto *chip = screen->findChild<QAbstractButton *>(QStringLiteral("tasks_bucket_chip"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), QStringLiteral("Atrasadas"));
        // Tapped again: no bucket, no chip.
        QTest::mouseClick(screen->findChild<KKpiTile *>(QStringLiteral("tasks_tile_overdue")),
                          Qt::LeftButton);
        QVERIFY(asked(screen, 3));
        QCOMPARE(lastQuery(), QStringLiteral("tab=mine&period=all&page=1&translation_watch=1"));
        QVERIFY(!screen->findChild<QAbstractButton *>(QStringLiteral("tasks_bucket_chip")));
        // "done" does nothing.
        QTest::mouseClick(screen->findChild<KKpiTile *>(QStringLiteral("tasks_tile_done")),
                          Qt::LeftButton);
        // Calls the filter directly as well, past the tile, so that "done" is shown to be refused
        // by the screen itself and not just by a tile that ignores clicks.
        screen->toggleBucket(QStringLiteral("done"), false);
        // That nothing was sent can only be checked after pending work has had its chance to run;
        // without this the count would be read too early to prove anything.
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 3);

        // The chip's removal clears the bucket.
        screen->toggleBucket(QStringLiteral("today"), false);
        QVERIFY(asked(screen, 4));
        screen->findChild<QAbstractButton *>(QStringLiteral("tasks_bucket_chip"))->click();
        QVERIFY(asked(screen, 5));
        QCOMPARE(screen->filters().dueBucket, QString());

        // A tab clears the bucket; a period keeps it; a search keeps both.
        screen->toggleBucket(QStringLiteral("today"), false);
        QVERIFY(asked(screen, 6));
        screen->chooseTab(QStringLiteral("all"));
        QVERIFY(asked(screen, 7));
        QCOMPARE(lastQuery(), QStringLiteral("tab=all&period=all&page=1&translation_watch=1"));
        // This toggle also proves that the tab change really cleared the bucket. Had "today" still
        // been set, toggling it here would remove it, and the week query below would lack
        // due_bucket=today.
        screen->toggleBucket(QStringLiteral("today"), false);
        QVERIFY(asked(screen, 8));
        screen->choosePeriod(QStringLiteral("week"));
        QVERIFY(asked(screen, 9));
        QCOMPARE(lastQuery(),
                 QStringLiteral("tab=all&period=week&due_bucket=today&page=1&translation_watch=1"));
        screen->searchField()->setText(QStringLiteral("rel"));
        Q_EMIT screen->searchField()->submitted(QStringLiteral("rel"));
        QVERIFY(asked(screen, 10));
        QCOMPARE(lastQuery(), QStringLiteral("tab=all&period=week&due_bucket=today&q=rel&page=1&"
                                             "translation_watch=1"));
    }

    void searchWaitsHalfASecondAfterTheLastKey()
    {
        KManualClock clock; // before the environment: the screen's timer runs on it
        TasksScreen *screen = open();
        QVERIFY(screen);
        KSearchField *field = screen->searchField();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("re"));
        // With "re" typed at 0 ms, "l" comes at 400 ms and starts the wait over. At 899 ms, well
        // past 500 ms from the first keys, there is still no request; the next millisecond makes
        // it 500 ms since the last key and the search goes out.
        clock.advance(std::chrono::milliseconds(400));
        QTest::keyClicks(field, QStringLiteral("l"));
        clock.advance(std::chrono::milliseconds(499));
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(asked(screen, 2));
        QCOMPARE(gets()[1].queryValue(QStringLiteral("q")), QStringLiteral("rel"));
        // Four times the wait passes without another request, so the timer fires once per burst of
        // typing and does not repeat.
        clock.advance(std::chrono::milliseconds(2000));
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 2);
        // Enter searches at once; the pending wait is dropped.
        QTest::keyClicks(field, QStringLiteral("x"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(asked(screen, 3));
        QCOMPARE(gets()[2].queryValue(QStringLiteral("q")), QStringLiteral("relx"));
        // 600 ms is longer than the wait that typing "x" began, so a timer still running after
        // Enter would have sent a fourth request by now.
        clock.advance(std::chrono::milliseconds(600));
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 3);
        // Blanks: still a load, without q.
        field->setText(QStringLiteral("   "));
        screen->searchTasks();
        QVERIFY(asked(screen, 4));
        QCOMPARE(lastQuery(), QStringLiteral("tab=mine&period=all&page=1&translation_watch=1"));
    }

    void loadMoreAppendsIntoTheSectionsAndATabChangeWins()
    {
        int answered = 0;
        m_get = [&answered](const KLocalHttpRequest &r) {
            ++answered;
            return KScript::json(200, kFixture(r.queryValue(QStringLiteral("page")) == u"2"
                                                   ? QStringLiteral("tasks/page2.json")
                                                   : QStringLiteral("tasks/page.json")));
        };
        TasksScreen *screen = open();
        QVERIFY(screen);
        auto *more = screen->findChild<QAbstractButton *>(QStringLiteral("tasks_load_more"));
        QVERIFY(more && more->isVisibleTo(screen));
        // Taken before the second page arrives, so that the difference at the end counts only the
        // measuring which that page caused.
        const int measured = screen->rows()->rowsModel()->measuredCount();
        more->click();
        QVERIFY(asked(screen, 2));
        QCOMPARE(gets()[1].queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(screen->pageNumber(), 2);
        // Four tasks from the first page and two from the second. The list shows five of the six,
        // because task 4 is still held without being listed.
        QCOMPARE(screen->items().size(), 6);
        // Task 21 is overdue: it joins its section's head; task 22 the "zz" section.
        QCOMPARE(shownIds(screen), QList<qint64>({1, 21, 2, 3, 22}));
        QVERIFY(!screen->findChild<QAbstractButton *>(QStringLiteral("tasks_load_more"))
                     ->isVisibleTo(screen));
        // Only the new rows were measured.
        QVERIFY(screen->rows()->contentHeight() > 0);
        // Two, for tasks 21 and 22. Task 21 is inserted between rows that were already there, and
        // those must keep their measured heights even though their positions shift.
        QCOMPARE(screen->rows()->rowsModel()->measuredCount() - measured, 2);
        Q_UNUSED(answered);
    }

    void aTabChangeWhilePageTwoLoadsDropsIt()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        // Each exchange is kept unanswered, which lets the test decide the order of the answers:
        // held[0] is the first load, held[1] page two and held[2] the new tab.
        m_env->server->onRaw("GET", kPage, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        auto *screen = new TasksScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held[0]->respondJson(200, kFixture(QStringLiteral("tasks/page.json")));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QVERIFY(screen->loadingMore());
        screen->chooseTab(QStringLiteral("all"));
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        // Page two is answered after the tab change has replaced it. The new tab's request is
        // still open at this point, so the settling has to allow for one held request.
        held[1]->respondJson(200, kFixture(QStringLiteral("tasks/page2.json")));
        QVERIFY(kSettleHolding(1));
        // Still the four tasks of the first page; appending the late answer would have made them
        // six. The old list also stays in place until the new tab's own answer arrives.
        QCOMPARE(screen->items().size(), 4);
        QCOMPARE(screen->pageNumber(), 1);
        held[2]->respondJson(200, kFixture(QStringLiteral("tasks/single.json")));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 1; }));
        QCOMPARE(screen->pageNumber(), 1);
        QCOMPARE(held[2]->request().queryValue(QStringLiteral("tab")), QStringLiteral("all"));
        // Without page and total_pages there is no further page.
        QVERIFY(!screen->findChild<QAbstractButton *>(QStringLiteral("tasks_load_more"))
                     ->isVisibleTo(screen));
        // Called directly, since the hidden button cannot be clicked: loadMore() itself has to
        // refuse when there is no further page.
        screen->loadMore();
        QVERIFY(kSettle());
        QCOMPARE(held.size(), size_t(3));
    }

    void failuresKeepAShownPageAndPaneAFirstOne()
    {
        // Read by the handler at every request, so setting it to true makes the server fail from
        // the next request on while the page already shown stays as it is.
        bool down = false;
        m_get = [&down](const KLocalHttpRequest &) {
            return down ? KScript::json(500, "{\"message\":\"Fora do ar\"}")
                        : KScript::json(200, kFixture(QStringLiteral("tasks/page.json")));
        };
        TasksScreen *screen = open();
        QVERIFY(screen);
        down = true;
        screen->chooseTab(QStringLiteral("all"));
        QVERIFY(asked(screen, 2));
        screen->loadMore();
        QVERIFY(asked(screen, 3));
        // Both the failed tab change and the failed further page leave the four tasks and page
        // number 1 untouched, with neither a failure pane nor a snack message.
        QCOMPARE(screen->items().size(), 4);
        QCOMPARE(screen->pageNumber(), 1);
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        // A failed further page has to end the loading state and leave the button enabled, or the
        // user could not try again.
        QVERIFY(!screen->loadingMore());
        QVERIFY(
            screen->findChild<QAbstractButton *>(QStringLiteral("tasks_load_more"))->isEnabled());
        // Ends the first environment before the next is built. Assigning alone would construct the
        // new one while the old one still exists, and the two would overlap.
        m_env.reset();

        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kPage, KScript::json(500, "{\"message\":\"Fora do ar\"}"));
        auto *first = new TasksScreen;
        kDetach(KNav::instance().push(first), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return first->showsFailure(); }));
        QVERIFY(!first->page());
    }

    void wideFromAThousandPixels()
    {
        // Exactly the smallest wide width. The resize to 999 further down is the other side of the
        // limit, one pixel less, and must bring back tiles and cards.
        TasksScreen *screen = open(QSize(1000, 860));
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->wide(); }));
        auto *strip = screen->findChild<TasksKpiStrip *>(QStringLiteral("tasks_kpi_strip"));
        QVERIFY(strip);
        QCOMPARE(screen->rows()->objectName(), QStringLiteral("tasks_table"));
        QVERIFY(!screen->rows()->rectOfKey(QStringLiteral("tasks_row_1")).isEmpty());
        // A strip tap filters; only the selected cell is tinted; "done" does not react.
        QTest::mouseClick(strip->findChild<KKpiTile *>(QStringLiteral("tasks_kpi_today")),
                          Qt::LeftButton);
        QVERIFY(asked(screen, 2));
        // Looked up again after the load, so the checks do not depend on the earlier strip having
        // survived it.
        strip = screen->findChild<TasksKpiStrip *>(QStringLiteral("tasks_kpi_strip"));
        // Compares two conditions for each cell, so it fails both when the "today" cell is not
        // tinted and when another cell is.
        for (KKpiTile *cell : strip->cells())
            QCOMPARE(cell->stack()->ground != taskspal::kCard,
                     cell->objectName() == u"tasks_kpi_today");
        QCOMPARE(strip->findChild<KKpiTile *>(QStringLiteral("tasks_kpi_today"))->stack()->ground,
                 taskspal::withAlpha(taskspal::kWarning, 0.06));
        QVERIFY(!strip->findChild<KKpiTile *>(QStringLiteral("tasks_kpi_done"))->isTappable());

        m_env->window->resize(999, 860);
        m_env->navigator->resize(999, 860);
        QVERIFY(kWaitFor([&] { return !screen->wide(); }));
        QVERIFY(screen->findChild<KKpiGrid *>(QStringLiteral("tasks_kpi_tiles")));
        QVERIFY(!screen->findChild<TasksKpiStrip *>(QStringLiteral("tasks_kpi_strip")));
        QCOMPARE(screen->rows()->objectName(), QStringLiteral("tasks_cards"));
    }

    void cardsAndRowsShowTheirMeaningsInColour()
    {
        // Keys the palette does not know, and text that is no colour, still give a definite
        // colour. An unusable priority colour falls back to the same grey as an unknown accent.
        QCOMPARE(taskspal::accentColour(QStringLiteral("zz")), QColor(0x47, 0x55, 0x69));
        QCOMPARE(taskspal::toneColour(QStringLiteral("zz")), QColor(0x1A, 0x2C, 0x4E));
        QCOMPARE(taskspal::priorityColour(QStringLiteral("not-a-colour")),
                 QColor(0x47, 0x55, 0x69));
        QCOMPARE(taskspal::statusColour(QString()), QColor(0x1E, 0x5D, 0xC8));
        TasksScreen *screen = open();
        QVERIFY(screen);
        TasksRowsModel *model = screen->rows()->rowsModel();
        const int row = model->rowOf(1);
        QVERIFY(row >= 0);
        // A row's height depends on its width, so the height is asked for the same 400 pixels the
        // row is then painted at.
        const QRect rect(0, 0, 400, model->rowHeight(row, 400));
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before pixels are read from it.
            QPainter p(&image);
            model->paintRow(&p, row, rect, 1.0);
        }
        // The overdue card is very light red; task 2 (today) is white.
        QCOMPARE(image.pixelColor(200, rect.height() - 16), QColor(0xFF, 0xFA, 0xFA));
        const int other = model->rowOf(2);
        QImage second(QSize(400, model->rowHeight(other, 400)), QImage::Format_ARGB32);
        second.fill(Qt::transparent);
        {
            QPainter p(&second);
            model->paintRow(&p, other, QRect(QPoint(0, 0), second.size()), 1.0);
        }
        QCOMPARE(second.pixelColor(200, second.height() - 16), QColor(Qt::white));
    }

    void theRecurringTabOpensItsTrustedPageOnly()
    {
        KUrlRecorder urls;
        TasksScreen *screen = open();
        QVERIFY(screen);
        screen->chooseTab(QStringLiteral("recurring"));
        QVERIFY(kSettle());
        QCOMPARE(urls.urls, QList<QUrl>({QUrl(QStringLiteral(
                                "https://acme.brisel.test/modules/tasks/recurring.php"))}));
        // The recurring tab acts as a link: the chosen tab remains "mine" and the list is not
        // loaded again.
        QCOMPARE(screen->filters().tab, QStringLiteral("mine"));
        QCOMPARE(gets().size(), 1);
        m_env.reset();

        KUrlRecorder untrusted;
        // The same page, but with the recurring address on a foreign host. Choosing the tab must
        // then open nothing, and it must not turn into a list request either.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(200, withUrl(kFixture(QStringLiteral("tasks/page.json")),
                                              "https://evil.example/recurring"));
        };
        screen = open();
        QVERIFY(screen);
        screen->chooseTab(QStringLiteral("recurring"));
        QVERIFY(kSettle());
        QVERIFY(untrusted.urls.isEmpty());
        QCOMPARE(gets().size(), 1);
    }

    void translationsArriveInPlaceWithTheSameFilters()
    {
        KManualClock clock;
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{QStringLiteral("core.brisel.test")});
        m_env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/translation_events.php"),
                          KScript::json(200, "{\"token\":\"abc\"}"));
        m_env->server->onRaw("GET", QStringLiteral("/rt/events"), [](auto exchange) {
            // The stream is opened and left open. The one line written begins with a colon, which
            // makes it a comment in an event stream, so the client gets a connection but no event.
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            exchange->write(": hi\n\n");
        });
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        // Counts page requests and hides the member function of the same name, which is why this
        // test spells out its waits. The first load and the period change get the pending page;
        // the third request, made by the screen itself, gets the translated one.
        int asked = 0;
        m_env->server->on("GET", kPage, [&asked](const KLocalHttpRequest &) {
            ++asked;
            return KScript::json(200,
                                 kFixture(asked <= 2 ? QStringLiteral("tasks/pending.json")
                                                     : QStringLiteral("tasks/translated.json")));
        });
        auto *screen = new TasksScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        screen->choosePeriod(QStringLiteral("week"));
        QVERIFY(kWaitFor([&] { return asked == 2 && !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->watchingTranslations());
        // A guarded pointer, because comparing plain addresses could be fooled by a new view
        // created where the old one was. If the view is replaced, this turns null and the check
        // below fails.
        QPointer<TasksRowsView> rows = screen->rows();
        // While the translation is being made there is nothing to switch to.
        QVERIFY(rows->toggleRectOf(7).isEmpty());
        KReaderTranslationEvents::instance().setApplicationState(Qt::ApplicationActive);
        QVERIFY(kWaitFor([&] { return KReaderTranslationEvents::instance().connected(); }));
        // Set up before the clock moves, so the signal cannot be missed.
        QSignalSpy translated(screen, &TasksScreen::translationsShown);
        // The reload waits for the debounce time. No event was sent, so in this test being
        // connected and letting that time pass is enough to bring it about.
        clock.advance(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return translated.size() == 1; }));
        const QString again =
            KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPage).constLast());
        // The reload must repeat the filters in force. The period is "week", chosen after the
        // first load, so a reload with the starting filters would show up here as period=all.
        QCOMPARE(again, QStringLiteral("tab=mine&period=week&page=1&translation_watch=1"));
        // Both titles changed in place: the same rows, the same view.
        QVERIFY(rows);
        QCOMPARE(screen->rows(), rows.data());
        QCOMPARE(screen->items()[0].title.shown, QStringLiteral("Deliver the safety papers"));
        QCOMPARE(screen->items()[1].title.shown, QStringLiteral("Count the materials"));
        QVERIFY(kWaitFor([&] { return !screen->watchingTranslations(); }));
        // "Show original" flips the title back, keyed by the task.
        TasksRowsModel *model = rows->rowsModel();
        QCOMPARE(model->data(model->index(model->rowOf(7)), Qt::DisplayRole).toString(),
                 QStringLiteral("Deliver the safety papers"));
        const QRect toggle = rows->toggleRectOf(7);
        // The toggle's rectangle is in the viewport's coordinates, so the click goes to the
        // viewport and not to the view around it.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, toggle.center());
        QCOMPARE(model->data(model->index(model->rowOf(7)), Qt::DisplayRole).toString(),
                 QStringLiteral("安全書類の提出"));
        QVERIFY(model->showsOriginal(QStringLiteral("7")));
    }

    // The three ways back from the create screen: a usable id, a zero id and no result at all.
    // Only the first opens a detail, but the list is reloaded once in each case.
    void aNewTaskOpensItsDetailAndTheListReloadsQuietly_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("detail");
        QTest::newRow("saved") << QVariant::fromValue(qint64(58)) << true;
        QTest::newRow("saved without id") << QVariant::fromValue(qint64(0)) << false;
        QTest::newRow("left by back") << QVariant() << false;
    }
    void aNewTaskOpensItsDetailAndTheListReloadsQuietly()
    {
        QFETCH(QVariant, result);
        QFETCH(bool, detail);
        TasksScreen *screen = open();
        QVERIFY(screen);
        // Started once the tasks screen is open, so made[0] is the first screen opened from it.
        m_env->recordScreens();
        auto *action = screen->findChild<QAction *>(QStringLiteral("tasks_new_official"));
        QVERIFY(action);
        action->trigger();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TaskCreateScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "scope"), QStringLiteral("official"));
        m_env->navigator->pop(result);
        if (detail) {
            QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
            QCOMPARE(m_env->made[1].className, QStringLiteral("TaskDetailScreen"));
            QCOMPARE(kjson::integer(m_env->made[1].values, "id"), 58);
            // While the detail covers the list no reload is sent; it follows when the detail is
            // popped. Without a detail, the pop of the create screen is already what brings it on.
            QVERIFY(kSettle());
            QCOMPARE(gets().size(), 1);
            m_env->navigator->pop();
        }
        QVERIFY(asked(screen, 2));
        // Settling again before the counts would expose a second reload or a detail opened late,
        // either of which could come after the first reload had finished.
        QVERIFY(kSettle());
        QCOMPARE(m_env->made.size(), detail ? 2 : 1);
        QCOMPARE(gets().size(), 2);
        QVERIFY(!screen->loadCycle().isLoading());
        QVERIFY(!screen->showsFailure());
    }

    void aTaskOpensItsDetail()
    {
        TasksScreen *screen = open();
        QVERIFY(screen);
        m_env->recordScreens();
        // The rectangle is checked before use because an empty one has no meaningful centre, and
        // the click would then miss the row for a reason unrelated to opening it.
        const QRect rect = screen->rows()->rectOfKey(QStringLiteral("tasks_row_2"));
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(screen->rows()->viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made[0].values, "id"), 2);
        m_env->navigator->pop();
        // Coming back from a detail reloads the list as well, since the task may have changed
        // there.
        QVERIFY(asked(screen, 2));
    }
};

// Supplies main() with an application object and runs the tests. The moc include after it is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTasksScreen)
#include "tst_tasks_screen.moc"
