/*
 * Runs the notifications screen in a test window against a loopback HTTP server, and checks the
 * requests it sends, the rows it paints and the messages it shows. Most tests begin with open(),
 * which registers GET and POST handlers that call through m_page and m_post; a test changes the
 * server's behaviour midway by assigning another function. gets() and posts() read back the
 * recorded requests, while the row helpers ask the rows view for its layout as painted. Answers
 * arrive through the event loop, so a test waits for a result, and drains pending events before it
 * checks that nothing happened.
 */
#include "home_test_env.h"

#include "l10n/s.h"
#include "manual_clock.h"
#include "screens/home/notification_rows.h"
#include "screens/home/notifications_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Loading the list and acting on it use this one path, so handlers and recorded requests are told
// apart by method.
const QString kPath = HomeTestEnv::kNotifications;

// Builds an unread notification whose members can all be derived from `id`; members in `extra`
// replace the defaults of the same name.
kjson::Object record(int id, kjson::Object extra = {})
{
    kjson::Object r;
    r["id"] = id;
    // Two ids per row, so one row stands for two entries: record 1 carries 11 and 12, record 21
    // carries 211 and 212. The expected post bodies and the badge arithmetic rest on this.
    r["ids"] = kjson::Array{id * 10 + 1, id * 10 + 2};
    r["is_read"] = false;
    r["tone"] = "blue";
    r["title"] = kjson::jstr(QStringLiteral("Row %1").arg(id));
    r["target"] = kjson::Object{{"route", "report"}, {"id", id}};
    // Runs after the defaults are set, so that `extra` wins: passing an empty "ids" array takes
    // away the default pair.
    for (const auto &member : extra)
        r[member.key()] = member.value();
    return r;
}

/// A page answer: rows `first`… (`count` of them), `has_more`, 4 unread.
QByteArray pageOf(int first, int count, bool hasMore, kjson::Array extraRows = {})
{
    kjson::Object answer;
    answer["title"] = "Alerts";
    // Fixed, whatever rows the page holds. A test that needs another count edits the serialized
    // text.
    answer["unread"] = 4;
    answer["tabs"] = kjson::Array{kjson::Object{{"key", "all"}, {"label", "All"}},
                                  kjson::Object{{"key", "unread"}, {"label", "Unread"}}};
    answer["types"] = kjson::Array{kjson::Object{{"value", ""}, {"label", "Any"}},
                                   kjson::Object{{"value", "task"}, {"label", "Tasks"}}};
    answer["sorts"] = kjson::Array{kjson::Object{{"value", "desc"}, {"label", "Newest"}}};
    answer["labels"] = kjson::Object{{"clear", "Clear"}, {"empty", "Nothing"}};
    kjson::Array items;
    // With first 20 and count 2 this gives rows 20 and 21; a count of 0 leaves just the extra
    // rows.
    for (int i = 0; i < count; ++i)
        items.push_back(record(first + i));
    for (const kjson::Value &row : extraRows)
        items.push_back(row);
    answer["items"] = std::move(items);
    answer["has_more"] = hasMore;
    return kjson::serialize(answer);
}

// Returns the raw, still encoded query up to the language parameter, so expected strings need not
// name the language. Everything from "&ui_lang=" on is cut, so a parameter placed after it would
// not be compared.
QByteArray query(const KLocalHttpRequest &r)
{
    const qsizetype cut = r.rawQuery.indexOf("&ui_lang=");
    return cut < 0 ? r.rawQuery : r.rawQuery.left(cut);
}

// Sends each character as its own press and release straight to `w`. The events carry the text and
// no real key code, and are handled before the function returns.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

/// One notch of the mouse wheel turned towards the top, over `viewport`.
void wheelUp(QWidget *viewport)
{
    // The point is in the viewport's own coordinates, halfway across and 20 pixels below its top
    // edge.
    const QPointF at(viewport->width() / 2.0, 20);
    // An angle delta of 120 is one standard wheel step in Qt, and a positive y turns towards the
    // top. The pixel delta stays empty, as with a plain mouse wheel.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TstNotifications : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HomeTestEnv> m_env;
    // The server's handlers look these up at every request, so assigning a new function changes
    // the next answer without registering again. open() resets both, so a function that captured
    // one test's locals is not carried into the next test that calls it.
    std::function<KScript(const KLocalHttpRequest &)> m_page;
    std::function<KScript(const KLocalHttpRequest &)> m_post;

    // Returns a screen that has been given time to load its first page. The handlers go in before
    // the screen is pushed, so they are there for its very first request.
    NotificationsScreen *open(QSize size = QSize(420, 860))
    {
        m_env = std::make_unique<HomeTestEnv>(size);
        m_page = [](const KLocalHttpRequest &r) {
            const int page = r.queryValue("page").toInt();
            // Page 1 holds rows 1 to 3 and promises more. Page 2 gives pageOf(20, 2, false), that
            // is rows 20 and 21, and ends the list.
            return KScript::json(200, page == 1 ? pageOf(1, 3, true) : pageOf(page * 10, 2, false));
        };
        m_post = [](const KLocalHttpRequest &) { return KScript::json(200, "{}"); };
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &r) { return m_page(r); });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &r) { return m_post(r); });
        auto *screen = m_env->push(new NotificationsScreen);
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen;
    }
    // Keeps the order of the recorded requests, so callers can take first() and last() as the
    // oldest and the newest load.
    [[nodiscard]] QList<KLocalHttpRequest> gets() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->requests(kPath))
            if (r.method == "GET")
                out << r;
        return out;
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->requests(kPath))
            if (r.method == "POST")
                out << r;
        return out;
    }
    // Searches the whole tree below `root` and gives null when nothing has that name. Widgets that
    // may not exist yet must be checked for null before use.
    static QWidget *named(QWidget *root, const QString &name)
    {
        return root->findChild<QWidget *>(name);
    }
    static NotifRowsView *rowsOf(QWidget *screen)
    {
        return screen->findChild<NotifRowsView *>(QStringLiteral("notif_rows"));
    }
    /// The row of notification `id` on screen, or -1.
    static int rowOf(QWidget *screen, int id)
    {
        // A missing rows view also counts as -1, so a wait can poll this before the screen has
        // shown a list.
        NotifRowsView *rows = rowsOf(screen);
        return rows ? rows->rowOf(QString::number(id)) : -1;
    }
    /// A click on notification `id`'s row, on its icon tile (no part of its own).
    static void clickRow(QWidget *screen, int id)
    {
        NotifRowsView *rows = rowsOf(screen);
        // A failed check in this helper records the failure but returns only from the helper; the
        // calling test runs on.
        QVERIFY(rows);
        const int row = rows->rowOf(QString::number(id));
        QVERIFY(row >= 0);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->partRect(row, u"tile").center());
    }
    /// The lines of part `name` of notification `id`'s row as painted.
    static QStringList partLines(QWidget *screen, int id, QStringView name)
    {
        NotifRowsView *rows = rowsOf(screen);
        const int row = rows->rowOf(QString::number(id));
        // An absent row and an absent part both give an empty list. An "is empty" check therefore
        // proves that a part is gone only if the row is known to be there.
        if (row < 0)
            return {};
        // The layout is asked for at the viewport's present width, so the lines are broken as they
        // are on screen.
        const NotifPart *part =
            rows->rowsModel()->layoutOf(row, rows->viewport()->width()).find(name);
        return part ? part->lines : QStringList();
    }

private slots:
    // Qt Test calls this after every test function and every data row, also when a check failed,
    // so no window or server is left over for the next one.
    void cleanup() { m_env.reset(); }

    void pullPastTheTopReloads()
    {
        NotificationsScreen *screen = open();
        // The checks below take isLoading() as the sign of a pull, so the first load has to be
        // over before the wheel turns.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("notif-scroll"));
        QVERIFY(scroll && scroll->isVisible());
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull);
        // Counted after the first load has settled, so the difference later on is the pull's own
        // traffic.
        const qsizetype before = gets().size();
        wheelUp(scroll->viewport());
        wheelUp(scroll->viewport());
        QVERIFY(!screen->loadCycle().isLoading()); // two notches are not a pull yet
        wheelUp(scroll->viewport());
        // Checked without waiting: the third notch starts the load while its wheel event is being
        // delivered.
        QVERIFY(screen->loadCycle().isLoading());
        QVERIFY(pull->showsBusy());
        // Exactly one more request is expected, so three notches make one reload and not three.
        QVERIFY(kWaitFor(
            [&] { return gets().size() == before + 1 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(query(gets().last()), QByteArray("tab=all&page=1&translation_watch=1"));
        QVERIFY(!pull->showsBusy());

        // Scrolled down, the wheel turned up scrolls back and does not reload.
        scroll->verticalScrollBar()->setRange(0, 400);
        // A scroll bar clamps its value to its range, so the range is set by hand first; 200 is
        // then a valid position however short the list is.
        scroll->verticalScrollBar()->setValue(200);
        // The same three notches that reloaded from the top, so only the scroll position can make
        // the difference.
        for (int notch = 0; notch < 3; ++notch)
            wheelUp(scroll->viewport());
        QVERIFY(!screen->loadCycle().isLoading());
    }

    void firstPageThenMore()
    {
        NotificationsScreen *screen = open();
        QVERIFY(screen->page().has_value());
        QCOMPARE(query(gets().first()), QByteArray("tab=all&page=1&translation_watch=1"));
        QCOMPARE(screen->items().size(), size_t(3));
        QVERIFY(rowOf(screen, 1) >= 0);
        QVERIFY(named(screen, "notif_more")->isVisible());
        kClick(named(screen, "notif_more"));
        QVERIFY(kWaitFor([&] { return screen->loadedPage() == 2; }));
        QCOMPARE(query(gets().last()), QByteArray("tab=all&page=2&translation_watch=1"));
        // Three rows of page 1 and two of page 2: the further page is appended and replaces
        // nothing.
        QCOMPARE(screen->items().size(), size_t(5));
        // Page 2 answers with has_more false, which hides the button.
        QVERIFY(!named(screen, "notif_more")->isVisible());
        // The further page's rows are shown under the first page's, in the answer's order, the
        // list as tall as its rows.
        kDrainEvents();
        NotifRowsView *rows = rowsOf(screen);
        QVERIFY(rows->isVisible());
        // Starts at -1 so that a first row whose top is 0 passes the strict comparison.
        int above = -1;
        for (const int id : {1, 2, 3, 20, 21}) {
            // An id that is not shown gives row -1, which the validity check below is there to
            // catch.
            const QRect rect = rows->rowRect(rowOf(screen, id));
            QVERIFY2(rect.isValid() && rect.top() > above, qPrintable(QString::number(id)));
            above = rect.bottom();
        }
        // Index 4 is the last of the five rows. QRect::bottom() is the last pixel inside, one less
        // than top plus height: a row at 0 that is 50 high has bottom 49, hence the added 1.
        QCOMPARE(rows->height(), rows->rowRect(4).bottom() + 1);
        // A row of the further page opens and turns read like one of the first.
        m_post = [](const KLocalHttpRequest &) { return KScript::json(200, "{}").withDelay(3000); };
        // The post's answer is held back for three seconds, so a change seen right after the click
        // cannot come from the server.
        QVERIFY(!partLines(screen, 21, u"unread").isEmpty());
        clickRow(screen, 21);
        QVERIFY(partLines(screen, 21, u"unread").isEmpty()); // painted read at once
        QVERIFY(kjson::isTrue(kjson::at(screen->items().at(4), "is_read")));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Both sides are parsed before they are compared, so spacing in the body does not matter.
        // The ids are those record(21) made.
        QCOMPARE(kjson::parse(posts().first().body)->as_object(),
                 kjson::parse(R"({"action":"read","ids":[211,212]})")->as_object());
    }

    void aFailedFirstLoadShowsTheErrorPaneAndRetries()
    {
        // Sets up its own environment because open() installs a first answer that succeeds, and
        // here the very first one must fail.
        m_env = std::make_unique<HomeTestEnv>(QSize(420, 860));
        bool down = true;
        // The flag is captured by reference, so flipping it later changes what the same handler
        // answers next.
        m_env->server->on("GET", kPath, [&down](const KLocalHttpRequest &) {
            return down ? KScript::json(500, R"({"message":"Fora do ar"})")
                        : KScript::json(200, pageOf(1, 3, false));
        });
        auto *screen = m_env->push(new NotificationsScreen);
        // The pane may not exist at first, so it is looked up again on each try and checked for
        // null.
        QVERIFY(kWaitFor([&] {
            return named(screen, "notif_error") && named(screen, "notif_error")->isVisible();
        }));
        QVERIFY(!screen->page());
        QCOMPARE(screen->findChild<QLabel *>("error_message")->text().isEmpty(), false);
        // The bar keeps its own title; nothing of a page is shown.
        QVERIFY(rowOf(screen, 1) < 0);
        // With no rows to keep, the failure is told in the pane alone and not in a snack bar as
        // well.
        QVERIFY(!KSnackBar::current(m_env->window.get()));
        // Must come before the click, since the retry sends its request to the same handler.
        down = false;
        kClick(named(screen, "error_retry"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(kWaitFor([&] { return rowOf(screen, 1) >= 0 && rowsOf(screen)->isVisible(); }));
        // A pane that was removed and one that is only hidden both count as gone.
        QVERIFY(!named(screen, "notif_error") || !named(screen, "notif_error")->isVisible());
    }

    void aFailedReloadKeepsTheRowsAndSaysWhy()
    {
        NotificationsScreen *screen = open();
        QCOMPARE(screen->items().size(), size_t(3));
        // Takes effect from the reload on; the first page has already been loaded with the default
        // answer.
        m_page = [](const KLocalHttpRequest &) {
            return KScript::json(503, R"({"message":"Fora do ar"})");
        };
        screen->reload();
        QVERIFY(kWaitFor([&] {
            const KSnackBar *bar = KSnackBar::current(m_env->window.get());
            return bar && bar->text() == u"Fora do ar";
        }));
        QCOMPARE(KSnackBar::current(m_env->window.get())->tone(), KSnackTone::Failure);
        // The failed answer leaves the three rows of the earlier load in place.
        QCOMPARE(screen->items().size(), size_t(3));
        QVERIFY(rowOf(screen, 1) >= 0 && rowsOf(screen)->isVisible());
        QVERIFY(!named(screen, "notif_error") || !named(screen, "notif_error")->isVisible());
        // "Load more" works again.
        QVERIFY(named(screen, "notif_more")->isEnabled());
    }

    void aTabChangeDropsTheHeldPage()
    {
        NotificationsScreen *screen = open();
        // Page 2 is held for 600 ms while page 1 is answered without delay, so the older request
        // is answered last.
        m_page = [](const KLocalHttpRequest &r) {
            const int page = r.queryValue("page").toInt();
            if (page == 2)
                return KScript::json(200, pageOf(20, 2, false)).withDelay(600);
            return KScript::json(200, pageOf(30, 1, false));
        };
        screen->loadMore();
        // The request for page 2 must have reached the server before the tab changes; otherwise
        // there would be no late answer to drop.
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        screen->selectTab(QStringLiteral("unread"));
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(query(gets().last()), QByteArray("tab=unread&page=1&translation_watch=1"));
        KAnswerCounter answers(kPath);
        // Waits for both the tab's answer and the held one. Checking sooner would pass even if the
        // late page were still to be added.
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        // One row from the new tab. Had the late page been taken in, its two rows would make this
        // 3 and the loaded page 2.
        QCOMPARE(screen->items().size(), size_t(1));
        QCOMPARE(screen->loadedPage(), 1);
        QVERIFY(!screen->loadingMore());
    }

    void searchWaitsForTheLastKey()
    {
        NotificationsScreen *screen = open();
        KManualClock clock; // timers made from now on run on it
        // The screen's delay timer exists already: make a fresh screen on the clock.
        auto *late = m_env->push(new NotificationsScreen);
        QVERIFY(kWaitFor([&] { return late->page().has_value(); }));
        Q_UNUSED(screen);
        // Taken once the second screen has loaded, so neither screen's first request counts
        // towards the search.
        const qsizetype before = gets().size();
        auto *field = late->findChild<KSearchField *>();
        typeText(field, QStringLiteral("a+b&"));
        // One millisecond short of the 500 ms delay. Time moves only by hand here, so the limit
        // can be tested exactly.
        clock.advance(std::chrono::milliseconds(499));
        // Gives a request sent too early the chance to arrive, so the unchanged count means
        // something.
        kDrainEvents();
        QCOMPARE(gets().size(), before);
        // The clear button shows as soon as there is text, before the search has been sent.
        QVERIFY(named(late, "notif_clear")->isVisible());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return gets().size() == before + 1; }));
        QCOMPARE(gets().last().queryValue("q"), QStringLiteral("a+b&"));
        // Within a query a bare "&" would end the value and a "+" can be read as a space, so they
        // must travel as %26 and %2B.
        QVERIFY(query(gets().last()).contains("&q=a%2Bb%26&page=1"));

        // Selects the old text so that the first typed character replaces it.
        field->selectAll();
        typeText(field, QStringLiteral("   "));
        clock.advance(std::chrono::milliseconds(500));
        // Three spaces count as an empty search: the request is still sent, to leave the earlier
        // search, but it carries no q.
        QVERIFY(kWaitFor([&] { return gets().size() == before + 2; }));
        QCOMPARE(query(gets().last()), QByteArray("tab=all&page=1&translation_watch=1"));
        QVERIFY(!named(late, "notif_clear")->isVisible());
    }

    void openingMarksReadAtOnce()
    {
        NotificationsScreen *screen = open();
        // The badge comes from the hub and not from this screen, so the hub has to be loaded
        // before there is a number to lower.
        kAwait(KHub::instance().refresh());
        QCOMPARE(KHub::instance().badge("notifications"), 5);
        m_post = [](const KLocalHttpRequest &) { return KScript::json(200, "{}").withDelay(3000); };
        // Notification 1 carries two ids, so the badge goes from 5 to 3 and not to 4.
        clickRow(screen, 1);
        // At once: the badge, the row and the post, while the answer is held.
        QCOMPARE(KHub::instance().badge("notifications"), 3);
        QVERIFY(kjson::isTrue(kjson::at(screen->items().at(0), "is_read")));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(kjson::parse(posts().first().body)->as_object(),
                 kjson::parse(R"({"action":"read","ids":[11,12]})")->as_object());
        // The target may show as a panel, as a newly made screen or as another screen on top; any
        // of these counts as opened.
        QVERIFY(kWaitFor([&] {
            return m_env->window->findChild<QWidget *>(QStringLiteral("report-panel-home")) ||
                   m_env->madeClasses().contains("ReportScreen") || m_env->top() != screen;
        }));
    }

    void readRowsPostNothingAndArchivedDoNothing()
    {
        NotificationsScreen *screen = open();
        m_page = [](const KLocalHttpRequest &) {
            // Row 7 is already read, row 8 is unread but has no ids to send, and row 9 is
            // archived. The first two must open without a post, the last must do nothing.
            kjson::Array extra{record(7, {{"is_read", true}}), record(8, {{"ids", kjson::Array()}}),
                               record(9, {{"archived", true}})};
            return KScript::json(200, pageOf(1, 0, false, extra));
        };
        screen->reload();
        QVERIFY(kWaitFor([&] { return rowOf(screen, 9) >= 0; }));
        const qint64 badge = KHub::instance().badge("notifications");
        // The rows' target is a report: it opens in the report panel over the window.
        const auto panelOpen = [&] {
            return m_env->window->findChild<QWidget *>(QStringLiteral("report-panel-home")) !=
                   nullptr;
        };
        // Compared after the click on the archived row, to show that no screen was made for it.
        const int openedBefore = int(m_env->made.size());
        clickRow(screen, 9);
        kDrainEvents();
        QCOMPARE(int(m_env->made.size()), openedBefore);
        QVERIFY(!panelOpen());
        for (const int id : {7, 8}) {
            clickRow(screen, id);
            QVERIFY2(kWaitFor(panelOpen), qPrintable(QString::number(id)));
            // The panel must be gone before the next row is clicked, or the wait for row 8 would
            // be met by the panel of row 7.
            KOverlayHost::of(m_env->window.get())->dismissAll();
            QVERIFY(kWaitFor([&] { return !panelOpen(); }));
        }
        kDrainEvents();
        QCOMPARE(posts().size(), 0);
        QCOMPARE(KHub::instance().badge("notifications"), badge);
    }

    void markAllThenHubThenPage()
    {
        NotificationsScreen *screen = open();
        QList<QString> order;
        // Connected after open(), so the first load is not in the list. With the screen as context
        // object, the connection ends when the screen is destroyed.
        QObject::connect(m_env->server.get(), &KLoopbackServer::requestArrived, screen,
                         [&](const KLocalHttpRequest &r) { order << r.method + ' ' + r.path; });
        auto *hero = screen->findChild<KPageHero *>();
        auto *markAll = hero->findChild<KActionButton *>();
        QVERIFY(markAll);
        QCOMPARE(markAll->action().label, QStringLiteral("Mark all as read"));
        kClick(markAll);
        // The order matters as well as the count: the post first, then the hub's modules, then the
        // list.
        QVERIFY(kWaitFor([&] { return order.size() == 3; }));
        QCOMPARE(order,
                 (QList<QString>{"POST " + kPath, "GET " + HomeTestEnv::kModules, "GET " + kPath}));
        QCOMPARE(kjson::parse(posts().last().body)->as_object(),
                 kjson::parse(R"({"action":"read_all"})")->as_object());
        QCOMPARE(gets().last().queryValue("page"), QStringLiteral("1"));

        order.clear();
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(500, R"({"message":"Falhou"})");
        };
        // The button is looked up again and not reused, so the test holds even if the reload put
        // another hero in place.
        kClick(screen->findChild<KPageHero *>()->findChild<KActionButton *>());
        QVERIFY(kWaitFor([&] { return KSnackBar::current(screen) != nullptr; }));
        QCOMPARE(KSnackBar::current(screen)->text(), QStringLiteral("Falhou"));
        QCOMPARE(KSnackBar::current(screen)->tone(), KSnackTone::Failure);
        kDrainEvents();
        // After a refusal the post stands alone: neither the hub nor the list is asked again.
        QCOMPARE(order, QList<QString>{"POST " + kPath});

        // No unread: no action.
        m_page = [](const KLocalHttpRequest &) {
            // Edits the answer as text. The pattern includes the colon and the number, so the tab
            // whose key is "unread" is left as it is.
            QByteArray body = pageOf(1, 1, false);
            body.replace("\"unread\":4", "\"unread\":0");
            return KScript::json(200, body);
        };
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page()->head.unread == 0; }));
        // For a moment an old hero may still exist beside the new one, so the wait asks for
        // exactly one, without a button.
        QVERIFY(!screen->findChild<KPageHero *>("notif_hero") || kWaitFor([&] {
            const auto heroes = screen->findChildren<KPageHero *>("notif_hero");
            return heroes.size() == 1 && !heroes.first()->findChild<KActionButton *>();
        }));
    }

    // A refusal without words for people shows the shared text in the current language,
    // never the client's code word ("erro_502", "resposta_nao_json") or the server's bare one.
    void aRefusalWithoutWordsShowsTheSharedText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        const QByteArray json("application/json");
        // The rows differ in language, status and kind of body. Only a "message" member is shown
        // as it came; an empty body, an HTML page or a bare "error" word gives a shared text.
        QTest::newRow("502 no body, en")
            << "en" << 502 << QByteArray("text/plain") << QByteArray() << "Something went wrong.";
        QTest::newRow("502 no body, pt")
            << "pt" << 502 << QByteArray("text/plain") << QByteArray() << "Algo deu errado.";
        QTest::newRow("502 page, pt")
            << "pt" << 502 << QByteArray("text/html") << QByteArray("<html>Bad Gateway</html>")
            << "Algo deu errado.";
        QTest::newRow("error word, en")
            << "en" << 500 << json << QByteArray(R"({"error":"db_down"})")
            << "Something went wrong.";
        // A 403 has a shared text of its own, about permission, and not the general one.
        QTest::newRow("403 word, pt")
            << "pt" << 403 << json << QByteArray(R"({"error":"sem_permissao"})")
            << QString::fromUtf8("Você não tem permissão para ver isto.");
        QTest::newRow("own words, pt")
            << "pt" << 500 << json << QByteArray(R"({"message":"Falhou"})") << "Falhou";
    }
    void aRefusalWithoutWordsShowsTheSharedText()
    {
        QFETCH(QString, lang);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        NotificationsScreen *screen = open();
        m_post = [&](const KLocalHttpRequest &) { return KScript::raw(status, type, body); };
        // Switched after the page has loaded, so the text must be looked up in the language in
        // force when the refusal comes.
        S::setLang(lang);
        kClick(screen->findChild<KPageHero *>()->findChild<KActionButton *>());
        const bool came = kWaitFor([&] { return KSnackBar::current(screen) != nullptr; });
        const QString text = came ? KSnackBar::current(screen)->text() : QString();
        // The text is copied and the language set back before any check, because a failing check
        // returns at once and would leave the later tests in the other language.
        S::setLang(QStringLiteral("en"));
        QVERIFY(came);
        QCOMPARE(text, shown);
    }

    void translationsMergeIntoTheRows()
    {
        NotificationsScreen *screen = open();
        bool translated = false;
        m_page = [&translated](const KLocalHttpRequest &) {
            // Both answers describe row 4, first still waiting for its translation, then with it,
            // so the second can be merged into the row already shown.
            kjson::Object row = record(4);
            if (translated) {
                row["title"] = "New uniforms";
                row["title_original"] = "新しい制服";
            } else {
                row["title"] = "新しい制服";
                row["translation_watch"] = true;
            }
            return KScript::json(200, pageOf(1, 0, false, kjson::Array{row}));
        };
        screen->reload();
        QVERIFY(kWaitFor([&] { return rowOf(screen, 4) >= 0; }));
        QVERIFY(screen->watchingTranslations());
        // There is nothing to switch between until the row has an original title beside the
        // translated one.
        QVERIFY(rowsOf(screen)->partRect(rowOf(screen, 4), u"toggle").isEmpty());
        translated = true;
        const qsizetype before = gets().size();
        // Calls the refresh directly instead of waiting for the screen to do it by itself.
        kAwait(screen->refreshTranslations());
        QCOMPARE(gets().size(), before + 1);
        QCOMPARE(gets().last().queryValue("page"), QStringLiteral("1"));
        // The translated row no longer has the watch flag, and no other row does, so watching
        // ends.
        QVERIFY(!screen->watchingTranslations());
        kDrainEvents();
        QCOMPARE(partLines(screen, 4, u"title"), QStringList{"New uniforms"});
        NotifRowsView *rows = rowsOf(screen);
        const QRect toggle = rows->partRect(rowOf(screen, 4), u"toggle");
        QVERIFY(!toggle.isEmpty());
        QCOMPARE(partLines(screen, 4, u"toggle"), QStringList{"Show original"});
        // A click on the switch flips the row and opens nothing.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, toggle.center());
        kDrainEvents();
        // The row starts on the translation, so one click brings back the original and turns the
        // switch's label round.
        QCOMPARE(partLines(screen, 4, u"title"), QStringList{"新しい制服"});
        QCOMPARE(partLines(screen, 4, u"toggle"), QStringList{"Show translation"});
        QVERIFY(!kjson::isTrue(kjson::at(screen->items().at(0), "is_read")));
        QCOMPARE(posts().size(), 0);
        // The choice stays with the row through a reload.
        screen->reload();
        // One request for the refresh and one for this reload, hence 2 above the earlier count.
        QVERIFY(kWaitFor([&] { return gets().size() == before + 2; }));
        kDrainEvents();
        // The reloaded answer again has "New uniforms" as its title, so the original can only be
        // showing because the choice was kept.
        QCOMPARE(partLines(screen, 4, u"title"), QStringList{"新しい制服"});
    }

    // The painted rows' switch and type chip are parts of their own: a screen reader finds
    // them inside their row's item, named and pressable; the pointer and the keyboard reach
    // them too; the row reads its texts.
    void rowPartsReadAndPressApart()
    {
        NotificationsScreen *screen = open(QSize(1440, 900));
        m_page = [](const KLocalHttpRequest &r) {
            kjson::Object translated = record(5, {{"title", "Hello"},
                                                  {"title_original", "Olá"},
                                                  {"body", "Second line"},
                                                  {"type", "task"},
                                                  {"type_label", "Tasks"},
                                                  {"created_at", "today 08:12"}});
            kjson::Array extra{
                translated,
                record(6, {{"archived", true}, {"type", "task"}, {"type_label", "Tasks"}})};
            // With a type in the query the answer has row 5 alone, so a filter that works is seen
            // as the list going from two rows to one.
            return KScript::json(200, r.queryValue("type").isEmpty()
                                          ? pageOf(1, 0, false, extra)
                                          : pageOf(1, 0, false, kjson::Array{translated}));
        };
        screen->reload();
        QVERIFY(kWaitFor([&] { return rowOf(screen, 6) >= 0; }));
        kDrainEvents();
        NotifRowsView *rows = rowsOf(screen);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(rows);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface *item = list->child(rowOf(screen, 5));
        QCOMPARE(item->role(), QAccessible::ListItem);
        QVERIFY2(item->text(QAccessible::Name).startsWith(u"Hello, Second line, today 08:12"),
                 qPrintable(item->text(QAccessible::Name)));
        // The switch comes first and the type chip second; the arrow keys below go through them in
        // the same order.
        QCOMPARE(item->childCount(), 2);
        QCOMPARE(item->child(0)->text(QAccessible::Name), QStringLiteral("Show original"));
        QCOMPARE(item->child(1)->text(QAccessible::Name), QStringLiteral("Tasks"));
        QCOMPARE(item->child(1)->role(), QAccessible::Button);
        const auto press = [](QAccessibleInterface *control) {
            control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        press(item->child(0));
        QCOMPARE(partLines(screen, 5, u"title"), QStringList{"Olá"});
        // The spoken name follows the title now painted, not the one the server sent.
        QVERIFY(item->text(QAccessible::Name).startsWith(u"Olá"));
        // An archived row opens nothing, but its type chip still filters.
        QAccessibleInterface *archived = list->child(rowOf(screen, 6));
        QVERIFY(archived->actionInterface()->actionNames().isEmpty());
        // Row 6 has no original title, hence no switch, and the chip is its only child.
        QCOMPARE(archived->childCount(), 1);

        // The pointer: a hand over a row and its parts, the row's part under it remembered.
        const int row = rowOf(screen, 5);
        const QPoint chip = rows->partRect(row, u"type").center();
        QTest::mouseMove(rows->viewport(), chip);
        QCOMPARE(rows->hoveredRow(), row);
        QCOMPARE(rows->hoveredPart(), QStringLiteral("type"));
        QCOMPARE(rows->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(rows->viewport(), rows->partRect(row, u"tile").center());
        // The icon tile belongs to the row itself, so the row is hovered there but none of its
        // parts.
        QCOMPARE(rows->hoveredPart(), QString());

        // The keyboard: to the row, right to the switch, then the chip; Enter presses it.
        QSignalSpy chosen(rows, &NotifRowsView::typeChosen);
        QSignalSpy opened(rows, &NotifRowsView::opened);
        rows->setFocus();
        rows->setCurrentIndex(rows->rowsModel()->index(row));
        QTest::keyClick(rows, Qt::Key_Right);
        QCOMPARE(rows->focusedPart(), QStringLiteral("toggle"));
        // The press through the accessible interface left the row on "Olá", so Space on the switch
        // brings back "Hello".
        QTest::keyClick(rows, Qt::Key_Space);
        QCOMPARE(partLines(screen, 5, u"title"), QStringList{"Hello"});
        QTest::keyClick(rows, Qt::Key_Right);
        QTest::keyClick(rows, Qt::Key_Right); // the chip is the last stop
        QCOMPARE(rows->focusedPart(), QStringLiteral("type"));
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("task"));
        // Enter went to the chip alone; the row around it must not open as well.
        QCOMPARE(opened.size(), 0);
        QCOMPARE(screen->type(), QStringLiteral("task"));
        QVERIFY(kWaitFor([&] { return gets().last().queryValue("type") == u"task"; }));
        // Waits until the filtered answer is in the model, because row 5 is then at index 0, which
        // the next step uses.
        QVERIFY(kWaitFor([&] { return rows->rowsModel()->rowCount() == 1; }));
        // Back to the row itself: Enter opens it.
        rows->setCurrentIndex(rows->rowsModel()->index(0));
        // Setting the current index moves the focus off the chip, so the next Enter is meant for
        // the row.
        QCOMPARE(rows->focusedPart(), QString());
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toInt(), 0);
    }

    // A screen reader finds a name on every control of the list it can press, the rows too.
    void everyControlReadsAName()
    {
        NotificationsScreen *screen = open();
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // Makes sure that controls were found at all; on an empty screen the check above would
        // pass without proving anything.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }
};

// Supplies main() with an application object, which widgets need, and runs the private slots as
// tests. The moc file is included because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TstNotifications)
#include "tst_notifications.moc"
