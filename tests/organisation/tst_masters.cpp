/*
 * Checks the masters screen in two ways: the width, padding and destination rules are called
 * directly with plain values, and the real screen is then shown against a loopback server to see
 * that it follows them. The server answers GET with m_status and m_page as they stand when a
 * request arrives, so a test changes them before open() or reload(). init() puts back the sample
 * page and status 200, so edits last for one test. Cards are found by the URL in their object
 * name.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/organisation/masters_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// The sample file's path repeats this one below the sample data folder, with ".json" added.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/masters_page.php");

/// The sample server's page, as the workspace serves it.
boost::json::value samplePage()
{
    QFile file(kSampleDataDir() + QStringLiteral("/api/mobile/brisel/v1/masters_page.php.json"));
    // A file that is missing or does not parse gives an empty object, so as_object() in
    // mastersPage() still works and the tests fail on their expected contents.
    if (!file.open(QIODevice::ReadOnly))
        return boost::json::object();
    return kjson::parse(file.readAll()).value_or(boost::json::object());
}

// Edits a freshly read page, so the sample stays the same for the next caller.
QByteArray mastersPage(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = samplePage();
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

} // namespace

/// The master data index against a loopback server: the grid's columns, the tones, the marks,
/// where cards and actions lead, the web button and the load cycle.
class TstMasters : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_page;
    // Goes out together with m_page, so a failure needs both set: the status and the body with its
    // message.
    int m_status = 200;

    // Sizes the window and the navigator before the screen is made, so its first layout already
    // has the wanted width. The wait ends on a page or on a failure, so tests of failing loads can
    // use it too.
    MastersScreen *open(QSize size = QSize(1440, 900))
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new MastersScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // The URL must match the page's text exactly, including the host where the page gives a full
    // address. An unknown one gives null, and callers use the result unchecked.
    MastersCard *card(MastersScreen *screen, const QString &url) const
    {
        return screen->findChild<MastersCard *>(QStringLiteral("ms_card_") + url);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_page = mastersPage();
        m_status = 200;
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_status, m_page);
        });
    }
    void cleanup() { m_env.reset(); }

    void columnsAndPadding()
    {
        // Each entry is body width, columns, padding. The widths sit on both sides of the limits
        // 1200, 900 and 560, and the limit itself belongs to the wider layout: 1200 has 4 columns
        // and 1199 has 3. The padding changes at 900 alone.
        const QList<std::tuple<int, int, int>> cases{
            {1440, 4, 18}, {1200, 4, 18}, {1199, 3, 18}, {900, 3, 18},
            {899, 2, 10},  {560, 2, 10},  {559, 1, 10},  {320, 1, 10},
        };
        for (const auto &[body, columns, padding] : cases) {
            QCOMPARE(masters::columns(body), columns);
            QCOMPARE(masters::padding(body), padding);
        }
        // 36 is the padding of 18 on both sides. The gaps between cards are 12: (1163 - 2 × 12) /
        // 3 = 379.667 and (1164 - 3 × 12) / 4 = 282. The first width is a fraction, hence the
        // tolerance.
        QVERIFY(qAbs(masters::cardWidth(1199 - 36, 3) - 379.667) < 0.01);
        QCOMPARE(masters::cardWidth(1200 - 36, 4), 282.0);

        // On screen: the first line holds as many cards as there are columns.
        for (const int body : {1199, 1200, 560, 559}) {
            MastersScreen *screen = open(QSize(body, 900));
            QCOMPARE(screen->width(), body);
            QCOMPARE(screen->columns(), masters::columns(body));
            QCOMPARE(screen->padding(), masters::padding(body));
            const QList<MastersCard *> cards = screen->cards();
            QCOMPARE(cards.size(), 12);
            const int n = screen->columns();
            // Cards 0 to n - 1 must share one line and card n must start the next one below card
            // 0. With 12 cards and at most 4 columns, index n always exists.
            for (int i = 1; i < n; ++i)
                QCOMPARE(cards[i]->y(), cards[0]->y());
            QVERIFY(cards[n]->y() > cards[0]->y());
            QCOMPARE(cards[n]->x(), cards[0]->x());
            // QRect::right() is the last pixel inside the card (x + width - 1), so the strict
            // comparison still allows a card that ends exactly at the padding.
            QVERIFY(cards[n - 1]->geometry().right() < screen->width() - screen->padding());
            m_env->navigator->pop();
            kDrainEvents();
        }
    }

    void tonesMarksAndCounts()
    {
        MastersScreen *screen = open();
        QCOMPARE(screen->title(), QStringLiteral("Cadastros"));
        const QList<MastersCard *> cards = screen->cards();
        QCOMPARE(cards.size(), 12);
        QCOMPARE(cards[0]->tone(), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(cards[1]->tone(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(cards[6]->tone(), QColor(0xEC, 0x48, 0x99));
        QCOMPARE(cards[10]->tone(), QColor(0x47, 0x55, 0x69));
        QCOMPARE(cards[11]->tone(), QColor(0x25, 0x63, 0xEB));

        // A chip without a colour of its own must report none, and not some default colour, so
        // that case is checked apart from the coloured one.
        const QList<KChipButton *> chips = kStatChipsIn(screen);
        QCOMPARE(chips.size(), 3);
        QVERIFY(!kStatOf(chips[0]).color.has_value());
        QCOMPARE(kStatOf(chips[1]).color, std::optional<QColor>(QColor(0x16, 0xA3, 0x4A)));
        QCOMPARE(kStatOf(chips[2]).value, QStringLiteral("5"));

        // Native routes get the chevron; web, browser, "none" and no route the web mark.
        QVERIFY(card(screen, "/modules/departments/list.php")->isNative());
        QVERIFY(card(screen, "/modules/clients/list.php")->isNative());
        QVERIFY(!card(screen, "/modules/suppliers/list.php")->isNative());
        QVERIFY(!card(screen, "https://core.brisel.test/modules/products/list.php")->isNative());
        QVERIFY(!card(screen, "/modules/materials/list.php")->isNative());
        QVERIFY(!card(screen, "/modules/roles/list.php")->isNative());
        QCOMPARE(card(screen, "/modules/finance/cost_centers.php")->countText(),
                 QStringLiteral("0"));
        QCOMPARE(card(screen, "/modules/departments/list.php")->countText(), QStringLiteral("14"));
        QVERIFY(screen->findChild<KOpenWebButton *>()->isOffered());
        // Compared with an empty list and not just tested for emptiness, so a failure can show the
        // difference.
        QCOMPARE(kUnnamedControls(screen), QStringList());
    }

    void destinations()
    {
        // Each entry is the JSON, the route and the id. Without a route the destination is "web".
        // The id is read leniently: 7.9 is cut to 7 and the text "12" becomes 12, while "abc" and
        // an array give 0.
        const QList<std::tuple<QByteArray, QString, qint64>> cases{
            {R"({"route":"departments","id":7.9})", "departments", 7},
            {R"({"url":"/x"})", "web", 0},
            {R"({"route":"browser","id":"12"})", "browser", 12},
            {R"({"route":"client","id":"abc"})", "client", 0},
            {R"({"route":"none","id":[3]})", "none", 0},
        };
        for (const auto &[json, route, id] : cases) {
            const OrgDestination to =
                masters::destination(kjson::parse(json)->as_object(), QStringLiteral("L"));
            QCOMPARE(to.route, route);
            QCOMPARE(to.params.id, id);
            QCOMPARE(to.params.label, QStringLiteral("L"));
        }
        // An args object is passed on with its members, while args of another kind, here an array,
        // become an empty object and do not fail the card.
        const OrgDestination withArgs = masters::destination(
            kjson::parse(R"({"route":"client","url":"/c","args":{"tab":"a"}})")->as_object(), {});
        QCOMPARE(withArgs.params.webUrl, QStringLiteral("/c"));
        QCOMPARE(kjson::str(withArgs.params.args, "tab"), QStringLiteral("a"));
        QVERIFY(masters::destination(kjson::parse(R"({"args":[1]})")->as_object(), {})
                    .params.args.empty());
    }

    void cardsAndActionsOpenTheirDestination()
    {
        // Set up before the first click, so that addresses meant for the browser end up in its
        // list, where the test can read them.
        KUrlRecorder browser;
        m_env->recordScreens();
        MastersScreen *screen = open();

        card(screen, "/modules/departments/list.php")->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("DepartmentsScreen"));
        // Goes back to the index, so the depth taken below is that of the masters screen itself.
        m_env->navigator->pop();
        kDrainEvents();

        // "none" opens nothing at all.
        m_env->made.clear();
        const int depth = m_env->navigator->depth();
        card(screen, "/modules/roles/list.php")->click();
        // Lets queued work run first; otherwise a screen opened a moment later would slip past the
        // checks for "nothing happened".
        kDrainEvents();
        QVERIFY(m_env->made.isEmpty());
        QCOMPARE(m_env->navigator->depth(), depth);
        QVERIFY(browser.urls.isEmpty());

        card(screen, "https://core.brisel.test/modules/products/list.php")->click();
        QVERIFY(kWaitFor([&browser] { return !browser.urls.isEmpty(); }));
        QCOMPARE(browser.urls.last().path(), QStringLiteral("/modules/products/list.php"));

        auto *action = screen->findChild<KActionButton *>(QStringLiteral("masters-action-1"));
        QVERIFY(action);
        QCOMPARE(action->action().label, QStringLiteral("Importar planilha"));
        action->click();
        // The product card already left one address in the list, so the test waits for a second
        // before reading the last.
        QVERIFY(kWaitFor([&browser] { return browser.urls.size() >= 2; }));
        QCOMPARE(browser.urls.last().path(), QStringLiteral("/modules/masters/import.php"));
    }

    void oddPages()
    {
        // Every edit breaks a different part: a web address on another host withdraws the web
        // button, missing actions give no action buttons, and metrics of the wrong kind give no
        // chips. Of the three cards the number and the text are dropped, which leaves the object;
        // it has no count and shows "0".
        m_page = mastersPage([](boost::json::object &page) {
            page["web_url"] = "https://elsewhere.example/masters";
            page.erase("actions");
            page["cards"] = boost::json::array{1, "x", boost::json::object{{"title", "Só"}}};
            page["metrics"] = "none";
        });
        MastersScreen *screen = open();
        QVERIFY(!screen->findChild<KOpenWebButton *>()->isOffered());
        QVERIFY(!screen->findChild<KActionButton *>());
        QCOMPARE(screen->cards().size(), 1);
        QCOMPARE(screen->cards().first()->countText(), QStringLiteral("0"));
        QVERIFY(kStatChipsIn(screen).isEmpty());
    }

    void failuresAndRetry()
    {
        // Set before open(), so the very first load fails and the screen has no page to fall back
        // on.
        m_status = 500;
        m_page = R"({"message":"Falhou"})";
        MastersScreen *screen = open();
        QVERIFY(screen->showsFailure());
        m_status = 200;
        m_page = mastersPage();
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        // The page can be there before the screen has finished updating, so the test settles
        // before it checks that the failure pane is gone.
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->cards().size(), 12);

        // A failed reload shows the pane over the page; the bar keeps the page's title.
        m_status = 403;
        m_page = R"({"message":"Sem acesso"})";
        screen->reload();
        // The earlier page is still held at this point, so has_value() would be true at once; the
        // wait has to look at the failure pane.
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        auto *bar = screen->findChild<KAppBar *>();
        QVERIFY(bar && bar->findChild<QLabel *>());
        QCOMPARE(bar->findChild<QLabel *>()->text(), QStringLiteral("Cadastros"));
    }

    void theNewestLoadWins()
    {
        MastersScreen *screen = open();
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Keeps the exchanges unanswered, so the test decides in which order the two loads finish.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            held.append(std::move(ex));
        });
        screen->reload();
        // Waits for the first request to arrive before the second reload starts, so held[0] is
        // certain to be the older one.
        QVERIFY(kWaitFor([&held] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&held] { return held.size() == 2; }));
        // The newer request is answered first and sets the title to "B". The older answer then
        // arrives late with "A" and must be dropped, or an outdated page would replace the current
        // one.
        held[1]->respondJson(200, mastersPage([](boost::json::object &p) { p["title"] = "B"; }));
        QVERIFY(kWaitFor([screen] { return screen->title() == u"B"; }));
        held[0]->respondJson(200, mastersPage([](boost::json::object &p) { p["title"] = "A"; }));
        kDrainEvents();
        QCOMPARE(screen->title(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TstMasters)
#include "tst_masters.moc"
