/*
 * Runs the whole home screen against a generated mailbox: paging, filters, tabs, offline copies,
 * layouts, the drawer, selection and bulk actions. HomeEnv registers the routes, signs in, and
 * open() places the screen; tests then act on the screen or its widgets, let it settle and compare
 * recorded requests with the model's rows. The Mailbox computes each page from its settings when
 * the request comes, so these have to be set before open(). It never changes through an action, so
 * a reload always brings back the rows that the app had removed by itself.
 */
#include "mail_test_env.h"
#include "manual_clock.h"

#include "kits/mail/common_views.h"
#include "kits/mail/folder_drawer.h"
#include "kits/mail/home_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/notifications.h"
#include "kits/mail/plan_screens.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace mail_test;
using velmail::HomeScreen;

namespace {

/// A scripted mailbox: `total` rows per folder, newest (highest uid) first, 50 a page; every
/// `unreadEvery`-th row unread; rows two apart in a folder share a conversation when
/// `threads` is set.
struct Mailbox {
    qint64 total = 230;
    int unreadEvery = 0;
    bool threads = false;
    QString folderOfRows;

    // Row i counts from 0 at the newest, and its uid is total - i. With 230 rows, page 1 holds
    // uids 230 to 181 and page 5 the last 30, from 30 down to 1; a later page is empty.
    QByteArray page(const KLocalHttpRequest &request) const
    {
        const QUrlQuery query(QString::fromUtf8(request.rawQuery));
        const int page = query.queryItemValue(QStringLiteral("page")).toInt();
        QByteArray rows;
        for (qint64 i = (page - 1) * 50; i < std::min<qint64>(total, page * 50); ++i) {
            const qint64 uid = total - i;
            if (!rows.isEmpty())
                rows += ',';
            const bool unread = unreadEvery > 0 && i % unreadEvery == 0;
            // The integer division pairs neighbouring uids: 229 and 228 both get "t114", while 230
            // is alone in "t115". Without threads the key stays empty.
            const QByteArray thread = threads ? "t" + QByteArray::number(uid / 2) : QByteArray();
            rows += "{\"uid\":" + QByteArray::number(uid) + ",\"subject\":\"Assunto " +
                    QByteArray::number(uid) + "\",\"threadKey\":\"" + thread +
                    "\",\"fromName\":\"Carlos\",\"fromAddr\":\"carlos@velmar.test\",\"unread\":" +
                    (unread ? "true" : "false") + "}";
        }
        // The tab counts are fixed numbers and do not follow the total.
        return "{\"messages\":[" + rows + "],\"total\":" + QByteArray::number(total) +
               ",\"counts\":{\"principal\":180,\"promocoes\":30,\"social\":12,"
               "\"atualizacoes\":8}}";
    }
};

struct HomeEnv : MailEnv {
    // A test can pass its own "me" answer to set up accounts or a single inbox; an empty one
    // stands for a plain user with one account.
    explicit HomeEnv(QSize size = QSize(420, 860), QByteArray me = {}) : MailEnv(false, size)
    {
        const QByteArray who = me.isEmpty() ? QByteArray("{\"email\":\"ana@velmar.test\","
                                                         "\"activeAccount\":\"ana@velmar.test\"}")
                                            : me;
        // The routes have to exist before startEmbedded() below, which signs in and needs them.
        server->on("POST", kApi + "auth/sso/exchange", KScript::json(200, "{\"token\":\"K1\"}"));
        server->on("GET", kApi + "me", KScript::json(200, who));
        // The page is computed when the request arrives, from the member as it is then. That lets
        // a test adjust the mailbox after the constructor and before open().
        server->on("GET", kApi + "messages", [this](const KLocalHttpRequest &request) {
            return KScript::json(200, mailbox.page(request));
        });
        server->on("GET", kApi + "counts",
                   KScript::json(200, "{\"counts\":{\"INBOX\":{\"unread\":3}}}"));
        kAwait(state().startEmbedded(host));
        recordScreens();
    }
    HomeScreen *open()
    {
        home = new HomeScreen([this] { ++closed; });
        place(home);
        // Waits for the first requests to be answered, so that callers normally find page 1
        // loaded. The result is not used because each test checks the state it needs.
        [[maybe_unused]] const bool settled = kSettle();
        return home;
    }
    // Lists the page requests in the order they were sent, so one comparison shows repeated,
    // missing and misplaced pages alike.
    [[nodiscard]] QList<QString> pageQueries() const
    {
        QList<QString> out;
        for (const KLocalHttpRequest &request : to("messages"))
            out.append(ownQuery(request));
        return out;
    }
    void scrollToEnd() const
    {
        // A scroll bar reports only real changes of value. Calling this while already at the end
        // therefore triggers nothing, so the tests first let new rows make the list longer or
        // scroll away.
        QScrollBar *bar = home->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    template <typename T>
    T *find(const QString &key) const
    {
        return home->findChild<T *>(key);
    }
    [[nodiscard]] QString text(const QString &key) const
    {
        // A missing label gives an empty text, so the comparison in the test fails with a readable
        // message in place of a crash.
        const QLabel *label = find<QLabel>(key);
        return label ? label->text() : QString();
    }

    Mailbox mailbox;
    // A QPointer turns null when the screen is destroyed, so it can't be left dangling.
    QPointer<HomeScreen> home;
    int closed = 0;
};

// Builds the query expected for one page; the first inbox page is
// "folder=INBOX&tab=principal&page=1&size=50". The tab part is left out for folders and inboxes
// without tabs.
QString query(int page, bool tab = true, const QString &folder = QStringLiteral("INBOX"))
{
    return QStringLiteral("folder=%1").arg(folder) +
           (tab ? QStringLiteral("&tab=principal") : QString()) +
           QStringLiteral("&page=%1&size=50").arg(page);
}

} // namespace

class TestMailHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows the list from the first page to the last. Unread counts are asked for once, after
    // the first page, so that they don't delay the rows.
    void firstPageCountsThenPagesOnScroll()
    {
        HomeEnv env;
        env.open();
        QCOMPARE(env.pageQueries(), (QList<QString>{query(1)}));
        QCOMPARE(env.to("counts").size(), 1);
        QStringList order;
        for (const KLocalHttpRequest &request : env.server->requests()) {
            if (request.path.endsWith(u"/messages") || request.path.endsWith(u"/counts"))
                order.append(request.path.section(u'/', -1));
        }
        QCOMPARE(order, (QStringList{"messages", "counts"}));
        QCOMPARE(env.home->model()->rows().size(), 50);
        QCOMPARE(env.text("velmail-home-title"), QStringLiteral("Inbox"));
        QVERIFY(env.find<QWidget>("velmail-tab-principal"));

        // Near the end: page 2 once, nothing more while it loads.
        env.scrollToEnd();
        // One step back from the end is a second scroll event near the end while page 2 is still
        // loading, and it must not ask for that page again.
        env.home->list()->verticalScrollBar()->setValue(
            env.home->list()->verticalScrollBar()->maximum() - 1);
        QVERIFY(env.home->loadingMore());
        QVERIFY(kSettle());
        QCOMPARE(env.pageQueries(), (QList<QString>{query(1), query(2)}));
        QCOMPARE(env.home->model()->rows().size(), 100);
        // Pages 3 and 4 add 50 rows each and page 5 the last 30, which makes 230.
        for (int page = 3; page <= 5; ++page) {
            env.scrollToEnd();
            QVERIFY(kSettle());
        }
        QCOMPARE(env.home->model()->rows().size(), 230);
        QCOMPARE(env.home->model()->footerText(), QStringLiteral("230 / 230"));
        env.scrollToEnd();
        // Scrolling up and down again creates new scroll events with everything loaded; the
        // request count has to stay at five.
        env.home->list()->verticalScrollBar()->setValue(0);
        env.scrollToEnd();
        QVERIFY(kSettle());
        QCOMPARE(env.to("messages").size(), 5);
    }

    // Tabs need both the inbox folder and an account that is not set to a single inbox.
    void tabsOnlyInAFullInbox_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("tabs");
        QTest::newRow("inbox") << false << "INBOX" << true;
        QTest::newRow("single inbox") << true << "INBOX" << false;
        QTest::newRow("sent") << false << "INBOX.Sent" << false;
    }
    void tabsOnlyInAFullInbox()
    {
        QFETCH(bool, single);
        QFETCH(QString, folder);
        QFETCH(bool, tabs);
        HomeEnv env({420, 860}, single ? "{\"email\":\"b@velmar.test\",\"activeAccount\":"
                                         "\"b@velmar.test\",\"singleInbox\":true}"
                                       : QByteArray());
        env.open();
        if (folder != u"INBOX") {
            // The folder is opened after the inbox has loaded, which is why only the last query is
            // compared below.
            env.home->goFolder(folder, QStringLiteral("Enviados"));
            QVERIFY(kSettle());
            QCOMPARE(env.text("velmail-home-title"), QStringLiteral("Enviados"));
        }
        // The tab in the request and the tab bar on screen have to agree, so one column decides
        // both.
        QCOMPARE(env.pageQueries().last(), query(1, tabs, folder));
        QCOMPARE(env.find<QWidget>("velmail-tabs") != nullptr, tabs);
    }

    void aFilterPullsPagesUntilEnoughMatch()
    {
        HomeEnv env;
        env.mailbox.unreadEvery = 16; // 3 or 4 unread conversations a page
        env.open();
        env.home->chooseFilter("unread");
        QVERIFY(kSettle());
        // Rows 0, 16, 32 up to 224 are unread, which is 15 in 230. The filter wants 20, so it
        // reads on until page 5 ends the mailbox.
        QCOMPARE(env.home->page(), 5);
        QCOMPARE(env.home->model()->visible().size(), 15); // all 230 rows, fewer than 20 match
        // With the record cleared, any request after the return to "all" would show; the rows
        // already loaded are enough for it.
        env.server->clearRequests();
        env.home->chooseFilter("all");
        QVERIFY(kSettle());
        QVERIFY(env.to("messages").isEmpty());
    }

    void noMatchSaysHowManyRowsWereSearched()
    {
        // Nothing starred: "opening…" while pages come, then the count of the loaded rows.
        HomeEnv starred;
        starred.open();
        starred.home->chooseFilter("star");
        // Looked up before the event loop runs again, while the further pages are still on their
        // way.
        auto *waiting = starred.find<velmail::KEmpty>("velmail-home-filter-none");
        QVERIFY(waiting);
        QCOMPARE(waiting->title(), QStringLiteral("opening…"));
        QVERIFY(kSettle());
        QCOMPARE(starred.home->page(), 5);
        QCOMPARE(starred.find<velmail::KEmpty>("velmail-home-filter-none")->title(),
                 QStringLiteral("Nothing matches this filter in the latest 230 messages."));
    }

    // A filter without matches must not read a large mailbox to its end. The 1000 rows here would
    // be 20 pages and none has an attachment, so only the limit stops it.
    void aFilterStopsAtPageEight()
    {
        HomeEnv env;
        env.mailbox.total = 1000;
        env.open();
        env.home->chooseFilter("attach");
        // The pages are read one after another, each first looked up in the device cache off the
        // UI thread: wait for the last one, then settle to see that no ninth follows.
        QVERIFY(kWaitFor([&] { return env.home->page() == HomeScreen::kMorePages; }, 20000));
        QVERIFY(kSettle());
        QCOMPARE(env.home->page(), HomeScreen::kMorePages);
        QCOMPARE(env.to("messages").size(), HomeScreen::kMorePages);
    }

    void offlineShowsTheSavedRowsElseTheError()
    {
        HomeEnv env;
        env.open();
        // The cache writes in the background; without the flush the server could be gone before
        // the first page was saved.
        kAwait(env.state().cache().flush());
        env.server->stop();
        env.home->refresh();
        QVERIFY(kSettle());
        // A fresh read is a different request; the plain first page is what was saved.
        env.home->chooseTab("principal");
        QVERIFY(kSettle());
        QVERIFY(env.home->offline());
        // The rows come from the saved copy of page 1, hence 50, and the banner tells the user so.
        QCOMPARE(env.home->model()->rows().size(), 50);
        auto *banner = env.home->findChild<velmail::OfflineBanner *>();
        QVERIFY(banner);
        QCOMPARE(banner->text(),
                 QStringLiteral("You're offline — showing what was saved on this device."));
    }

    void theQuotaStripIsAskedOnceAndOutlivesAnOfflineChange()
    {
        HomeEnv env;
        // The answer is scripted before open(), since the screen asks for it once and does not
        // repeat the question.
        env.server->on("GET", kApi + "saas/me",
                       KScript::json(200, "{\"saas\":true,\"quota\":{\"level\":\"warn\","
                                          "\"pct\":80}}"));
        env.open();
        auto *strip = env.home->findChild<velmail::SaasQuotaBanner *>();
        QVERIFY(strip);
        QVERIFY(kWaitFor([&] { return strip->isVisible(); }));
        // The QPointer becomes null if the strip is deleted, so it shows that the same widget
        // lived on and was not rebuilt with the offline banner.
        const QPointer<velmail::SaasQuotaBanner> kept(strip);
        kAwait(env.state().cache().flush());
        env.server->stop();
        env.home->refresh();
        QVERIFY(kSettle());
        env.home->chooseTab("principal");
        QVERIFY(kSettle());
        QVERIFY(env.home->offline());
        QVERIFY(env.home->findChild<velmail::OfflineBanner *>());
        QVERIFY(kept);
        QVERIFY(kept->isVisible());
        // Exactly one strip and one request: going offline neither added a second strip nor asked
        // again.
        QCOMPARE(env.home->findChildren<velmail::SaasQuotaBanner *>().size(), 1);
        QCOMPARE(env.to("saas/me").size(), 1);
    }

    // The server is stopped before the screen opens, so there is neither an answer nor a saved
    // page to fall back on.
    void nothingSavedShowsTheError()
    {
        HomeEnv bare;
        bare.server->stop();
        bare.open();
        // The empty saved copy is read off the UI thread, so the pane can follow the refused
        // request's answer by a turn or two.
        velmail::KError *error = nullptr;
        QTRY_VERIFY((error = bare.find<velmail::KError>("velmail-home-error")) != nullptr);
        // Only the beginning is compared, because more text may follow the sentence.
        QVERIFY(error->title().startsWith(
            QStringLiteral("No connection. Check your internet and try again.")));
        QCOMPARE(error->retryButton()->text(), QStringLiteral("Try again"));
    }

    // New rows go on top only while nothing beyond page 1 is loaded. The unread counts are
    // refreshed in both cases.
    void newMailGoesOnTopOfTheFirstPageOnly()
    {
        HomeEnv env;
        env.open();
        velmail::MailRow fresh;
        fresh.uid = 231;
        fresh.subject = QStringLiteral("Aprovado: pedido de compra 4512");
        velmail::Notifications::instance().onNew({fresh}, 4);
        QCOMPARE(env.home->model()->rows().first().uid, 231);
        QVERIFY(kSettle());
        // One count request came from opening and one from the new mail. The row itself was
        // inserted without reading the messages again.
        QCOMPARE(env.to("counts").size(), 2);
        QCOMPARE(env.to("messages").size(), 1);

        env.scrollToEnd();
        QVERIFY(kSettle());
        fresh.uid = 232;
        velmail::Notifications::instance().onNew({fresh}, 5);
        QVERIFY(kSettle());
        // Page 2 is loaded by now, so uid 232 is not inserted and 231 stays on top; only the
        // counts are read once more.
        QCOMPARE(env.home->model()->rows().first().uid, 231);
        QCOMPARE(env.to("counts").size(), 3);
    }

    // The layout changes at a width of 1000: 999 still has the menu button, the floating compose
    // button and no side panel. The second half crosses the limit in both directions.
    void layoutsOnEachSideOfTheBreak()
    {
        HomeEnv env({999, 800});
        env.open();
        QVERIFY(!env.home->wide());
        QVERIFY(env.find<QToolButton>("velmail-home-menu"));
        QVERIFY(env.find<QWidget>("velmail-compose-fab"));
        QVERIFY(!env.find<QWidget>("velmail-side"));
        QVERIFY(!env.find<QWidget>("velmail-pane-empty"));
        env.find<QToolButton>("velmail-home-menu")->click();
        kDrainEvents();
        QCOMPARE(env.overlays()->count(), 1);
        QWidget *panel = env.overlays()->surfaceAt(0);
        QCOMPARE(panel->geometry().left(), 0);
        QCOMPARE(panel->width(), velmail::FolderDrawer::kWidth);
        QVERIFY(panel->findChild<velmail::FolderDrawer *>("velmail-drawer"));
        // The drawer has to be closed before the resize, and draining the events lets the removal
        // finish.
        env.overlays()->dismissAll();
        kDrainEvents();

        // Window, navigator and screen are each resized by hand, so the test does not depend on
        // one passing its size on to the next.
        env.window->resize(1000, 800);
        env.navigator->resize(1000, 800);
        env.home->resize(1000, 800);
        kDrainEvents();
        QVERIFY(env.home->wide());
        QVERIFY(!env.find<QToolButton>("velmail-home-menu"));
        QVERIFY(!env.find<QWidget>("velmail-compose-fab"));
        QVERIFY(env.find<QWidget>("velmail-compose-wide"));
        QCOMPARE(env.find<QWidget>("velmail-side")->width(), HomeScreen::kSideWidth);
        QCOMPARE(env.home->list()->parentWidget()->width(), HomeScreen::kListWidth);
        QCOMPARE(env.text("velmail-pane-pick"),
                 QStringLiteral("Pick an email from the list to read it here."));

        // A row in the pane, then narrower: the reader comes as a page with that row.
        env.home->openRow(1);
        kDrainEvents();
        // The uid is kept now, because the pane's row is gone once the screen becomes narrow.
        const qint64 uid = env.home->paneRow()->uid;
        QCOMPARE(env.made.last().className, QStringLiteral("velmail::ReaderScreen"));
        QVERIFY(kjson::flag(kjson::at(env.made.last().values, "inPane")));
        // One pixel below the limit is enough to close the pane, and the open mail has to move to
        // a page of its own and not get lost.
        env.home->resize(999, 800);
        kDrainEvents();
        QVERIFY(!env.home->paneRow());
        QCOMPARE(env.made.last().className, QStringLiteral("velmail::ReaderScreen"));
        QCOMPARE(kjson::integer(
                     kjson::at(kjson::object(kjson::at(env.made.last().values, "row")), "uid")),
                 uid);
        // The reader is told whether it sits in the pane, so the same screen class serves both
        // layouts.
        QVERIFY(!kjson::flag(kjson::at(env.made.last().values, "inPane")));
        QVERIFY(env.top());
    }

    // Both widths are tested because each has its own compose button, and both of them have to be
    // missing.
    void readOnlyMailboxesHaveNoCompose_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1200, 800);
    }
    void readOnlyMailboxesHaveNoCompose()
    {
        QFETCH(QSize, size);
        // What counts is the active account: the user's own mailbox is writable, but the one now
        // open is listed as read-only.
        const QByteArray me =
            "{\"email\":\"ana@velmar.test\",\"activeAccount\":"
            "\"arquivo@velmar.test\",\"readOnlyAccounts\":[\"arquivo@velmar.test\"]}";
        {
            HomeEnv env(size, me);
            env.open();
            auto *banner = env.home->findChild<velmail::ReadOnlyBanner *>();
            QVERIFY(banner);
            QCOMPARE(banner->text(), QStringLiteral("This mailbox is a shared archive: you can "
                                                    "read and forward, but not reply."));
            QVERIFY(!env.find<QWidget>("velmail-compose-fab"));
            QVERIFY(!env.find<QWidget>("velmail-compose-wide"));
        }
    }

    // The window is wide, so the drawer stands beside the list and its tiles can be clicked
    // without opening a panel first.
    void theDrawerSwitchesAccounts()
    {
        HomeEnv env({1200, 800},
                    "{\"email\":\"ana@velmar.test\",\"activeAccount\":\"ana@velmar.test\","
                    "\"accounts\":[\"ana@velmar.test\",\"arquivo@velmar.test\"]}");
        // The first colour is no valid one and has to fall back to the theme's accent. The second
        // folder is at depth 2, which gives the indent of 28 checked below.
        env.server->on("GET", kApi + "folders",
                       KScript::json(200,
                                     "{\"tags\":[{\"path\":\"INBOX.P\",\"name\":\"P\","
                                     "\"depth\":0,\"color\":\"zzz\"},{\"path\":\"INBOX.P.O."
                                     "M\",\"name\":\"M\",\"depth\":2,\"color\":\"#0F9D58\"}]}"));
        env.server->on("POST", kApi + "accounts/switch", KScript::json(200, "{\"ok\":true}"));
        env.open();
        auto *drawer = env.find<velmail::FolderDrawer>("velmail-drawer-side");
        QVERIFY(drawer);
        QCOMPARE(drawer->tags().size(), 2);
        QVERIFY(drawer->findChild<QWidget *>("velmail-drawer-tag-INBOX.P.O.M"));
        QCOMPARE(drawer->findChild<QWidget *>("velmail-drawer-tag-INBOX.P.O.M")
                     ->property("indent")
                     .toInt(),
                 28);
        QCOMPARE(drawer->findChild<QWidget *>("velmail-drawer-tag-INBOX.P")
                     ->property("square")
                     .value<QColor>(),
                 velmail::currentTokens().accent);
        // Sends a real mouse click at a point inside the tile, so the tile's own event handling is
        // tested too.
        auto tap = [&](const QString &key) {
            QWidget *tile = env.home->findChild<QWidget *>(key);
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(60, 20));
        };
        // This account is already active, so tapping it must not send a switch.
        tap("velmail-drawer-account-ana@velmar.test");
        QVERIFY(kSettle());
        QVERIFY(env.to("accounts/switch").isEmpty());
        // The profile has been read during sign-in, so the later check compares with this number
        // and not with zero.
        const int mes = int(env.to("me").size());
        tap("velmail-drawer-account-arquivo@velmar.test");
        QVERIFY(kSettle());
        QCOMPARE(env.to("accounts/switch").size(), 1);
        QCOMPARE(kBodyOf(env.to("accounts/switch").first()),
                 QByteArray("{\"email\":\"arquivo@velmar.test\"}"));
        // The rights and settings belong to the active account, so a switch has to read the
        // profile again, once.
        QCOMPARE(env.to("me").size(), mes + 1);
    }

    // The bar takes its colour from used divided by limit: red at 1.0, amber at 0.95, and still
    // the accent at 0.8. Without a limit there is no ratio, and the accent stays.
    void quotaColours_data()
    {
        QTest::addColumn<QByteArray>("quota");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        const QColor accent(0x12, 0x34, 0x56);
        QTest::newRow("full") << QByteArray("{\"used\":1000,\"limit\":1000}")
                              << velmail::palette::kDanger << "1000 B / 1000 B";
        QTest::newRow("0.95") << QByteArray("{\"used\":950,\"limit\":1000}")
                              << velmail::palette::kQuotaAmber << "950 B / 1000 B";
        QTest::newRow("0.8") << QByteArray("{\"used\":800,\"limit\":1000}") << accent
                             << "800 B / 1000 B";
        QTest::newRow("no limit") << QByteArray("{\"used\":800,\"limit\":0}") << accent << "800 B";
        QTest::newRow("missing") << QByteArray("{\"used\":800}") << accent << "800 B";
    }
    void quotaColours()
    {
        QFETCH(QByteArray, quota);
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        const velmail::QuotaLook look = velmail::QuotaLook::of(kjson::parse(quota)->as_object());
        QCOMPARE(look.barColor(QColor(0x12, 0x34, 0x56)), colour);
        QCOMPARE(look.text(), text);
        // A limit of 0 and a missing one both mean unlimited, and the text then shows just the
        // used amount without a slash.
        QCOMPARE(look.unlimited, !text.contains(u'/'));
    }

    // Selecting conversations asks the service how many messages they contain, but only after a
    // pause, and an answer for an older selection must not be shown.
    void selectingCountsTheMessagesAfterAPause()
    {
        // Declared before the environment so that it exists when the screen starts its timers and
        // is destroyed after them.
        KManualClock clock;
        HomeEnv env;
        env.mailbox.threads = true;
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The exchanges are kept open and answered by hand, which lets the test change the
        // selection between a request and its answer.
        env.server->onRaw("POST", kApi + "action/batch",
                          [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                              held.append(std::move(exchange));
                          });
        env.open();
        const auto &shown = env.home->model()->visible();
        env.home->toggle(shown.at(0).head().uid);
        clock.advance(std::chrono::milliseconds(100));
        env.home->toggle(shown.at(1).head().uid);
        // The second tap at 100 ms started the pause anew. At 319 ms only 219 have passed since
        // then, so nothing is sent; the next millisecond completes 220 and sends the request.
        clock.advance(std::chrono::milliseconds(219));
        QVERIFY(kSettle());
        QVERIFY(held.isEmpty());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // One request is deliberately left unanswered here, so settling has to allow for it.
        QVERIFY(kSettleHolding(1));
        // A third before the answer: the answer for two is late and ignored.
        env.home->toggle(shown.at(2).head().uid);
        QCOMPARE(env.text("velmail-sel-count"), QStringLiteral("3"));
        QCOMPARE(env.text("velmail-sel-summary"),
                 QStringLiteral("3 conversations · counting messages…"));
        held.takeFirst()->respondJson(200, "{\"ok\":true,\"count\":4,\"items\":[]}");
        QVERIFY(kSettle());
        // The count of 4 belonged to two conversations. With three selected it is dropped, and no
        // preview is set until the new request is answered.
        QVERIFY(!env.home->preview());
        clock.advance(HomeScreen::kPreviewDelay);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(kSettleHolding(1));
        // The uids are joined in the order the screen gives them, because the body is compared as
        // text.
        const QList<qint64> uids = env.home->selectedUids();
        QString list;
        for (const qint64 uid : uids)
            list += (list.isEmpty() ? "" : ",") + QString::number(uid);
        QCOMPARE(QString::fromUtf8(kBodyOf(env.to("action/batch").last())),
                 QStringLiteral("{\"op\":\"preview\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[") +
                     list + QStringLiteral("]}],\"expand\":\"thread\",\"preview\":true}"));
        held.takeFirst()->respondJson(200, "{\"ok\":true,\"count\":7,\"items\":[]}");
        QVERIFY(kSettle());
        QCOMPARE(env.text("velmail-sel-summary"), QStringLiteral("3 conversations · 7 messages"));
    }

    // Goes through actions that differ in what happens to the rows: kept, removed at once, brought
    // back after a failure, or left alone until a question is answered.
    void bulkActions()
    {
        HomeEnv env;
        int batches = 0;
        bool offline = false;
        env.server->on("POST", kApi + "action/batch", [&](const KLocalHttpRequest &request) {
            ++batches;
            const QByteArray body = kBodyOf(request);
            // Previews are recognised first and answered even while offline is set, so that flag
            // affects only real actions. The counter includes both kinds.
            if (body.contains("\"preview\":true"))
                return KScript::json(200, "{\"ok\":true,\"count\":7,\"items\":[{\"folder\":"
                                          "\"INBOX.Trash\",\"uids\":[1,2,3,4,5,6,7]}]}");
            if (offline)
                return KScript::dropped();
            return KScript::json(200, "{\"ok\":true,\"count\":1,\"items\":[]}");
        });
        env.open();

        // "read" keeps the rows and ends the selection.
        const qint64 first = env.home->model()->visible().first().head().uid;
        env.home->toggle(first);
        env.home->act(env.home->selectedUids(), "read");
        QVERIFY(kSettle());
        QCOMPARE(env.home->model()->rows().first().uid, first);
        // The selection ends with the action, so a second one can't hit the same rows by mistake.
        QVERIFY(env.home->model()->selected().isEmpty());
        QVERIFY(kBodyOf(env.to("action/batch").last()).contains("\"op\":\"read\""));

        // One message reported as spam: no question.
        env.home->act({first}, "spam");
        QCOMPARE(env.home->model()->rows().first().uid, first - 1); // off at once
        kDrainEvents();
        QVERIFY(!env.window->findChild<QWidget *>("velmail-confirm"));
        QVERIFY(kSettle());

        // Offline: the red text and the rows back after the silent reload.
        offline = true;
        env.home->act({first}, "archive");
        // The row is taken off before the answer is known, so the list shows uid 229 first until
        // the failure arrives.
        QCOMPARE(env.home->model()->rows().first().uid, first - 1);
        QVERIFY(kSettle());
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // The service never dropped the row, so the silent reload returns uid 230 to the top.
        QCOMPARE(env.home->model()->rows().first().uid, first);
        offline = false;

        // In the trash: a permanent deletion, asked with the whole conversations' count.
        env.home->goFolder("INBOX.Trash", {});
        QVERIFY(kSettle());
        // Remembers the number of requests so far, to tell the preview from a deletion.
        const int before = batches;
        // Just one uid is given, but the preview answers with 7 messages, and that is the number
        // the question has to name.
        env.home->act({9}, "trash");
        QVERIFY(kSettle());
        auto *question = env.window->findChild<QWidget *>("velmail-confirm");
        QVERIFY(question);
        QVERIFY(question->findChild<QLabel *>(QString(), Qt::FindChildrenRecursively));
        bool asked = false;
        for (const QLabel *label : question->findChildren<QLabel *>())
            asked |= label->text() == u"Permanently delete 7 messages? This cannot be undone.";
        QVERIFY(asked);
        QCOMPARE(batches, before + 1); // the preview only
        question->findChild<QPushButton *>("velmail-confirm-cancel")->click();
        QVERIFY(kSettle());
        // Cancelling adds no request: the count still stands at the one preview, and all 50 rows
        // of the page stay in the list.
        QCOMPARE(batches, before + 1);
        QCOMPARE(env.home->model()->rows().size(), 50);
    }
};

// The generated moc code follows the class it describes, since no header declares it.
QTEST_MAIN(TestMailHome)
#include "tst_mail_home.moc"
