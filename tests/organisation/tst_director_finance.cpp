/*
 * Checks the directors' finance dashboard in two ways: its sizing, colour and bar rules as plain
 * functions, and the built screen against a loopback server. The route answers with a shared body
 * and status that init() resets, and financePage() produces that body from the sample with
 * optional edits, so a test changes the data before it calls open(). Layout tests open and close
 * several screens in one environment. The load test replaces the route with one that holds
 * requests back, which lets it choose the order of the answers.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/organisation/director_finance_screen.h"
#include "screens/organisation/organisation_page.h"
#include "ui/kit/panes.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/director_finance_page.php");

// Serialises the sample page after an optional edit. The file is read anew on each call, so edits
// from one call never show in the next. A sample that cannot be opened or parsed starts as an
// empty object.
QByteArray financePage(const std::function<void(boost::json::object &)> &edit = {})
{
    QFile file(kSampleDataDir() +
               QStringLiteral("/api/mobile/brisel/v1/director_finance_page.php.json"));
    boost::json::value value = boost::json::object();
    if (file.open(QIODevice::ReadOnly))
        value = kjson::parse(file.readAll()).value_or(boost::json::object());
    // An empty std::function would throw when called, so the default argument skips this step.
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

} // namespace

/// The directors' finance dashboard against a loopback server: widths, tile colours, bars,
/// payees, links and the load cycle.
class TstDirectorFinance : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_page;
    // Status and body are read at the time of each request, not when the route is registered.
    int m_status = 200;

    DirectorFinanceScreen *open(int width = 1000)
    {
        m_env->window->resize(width, 900);
        m_env->navigator->resize(width, 900);
        auto *screen = new DirectorFinanceScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // Takes the current screen off and runs the pending events, so a test can open the next one at
    // another width in the same environment.
    void close()
    {
        m_env->navigator->pop();
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_page = financePage();
        m_status = 200;
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_status, m_page);
        });
    }
    void cleanup() { m_env.reset(); }

    void rules()
    {
        // The narrow padding of 10 holds up to and including a width of 640; from 641 on it is 18.
        QCOMPARE(director::padding(640), 10);
        QCOMPARE(director::padding(641), 18);
        // The widths follow from gaps of 8 between tiles. At 640 four tiles share the row: (640 -
        // 3 × 8) / 4 = 154. At 639 only two do: (639 - 8) / 2 = 315.5.
        QCOMPARE(director::tileWidth(640), 154.0);
        QCOMPARE(director::tileWidth(639), 315.5);
        const QColor blue(0x25, 0x63, 0xEB);
        const QColor fallback(0x16, 0x5D, 0xFF);
        // A colour counts only as exactly six hex digits in either case, with or without a leading
        // #. The short form, a wrong digit, a seventh digit and a sign all give the fallback;
        // "+12345" is six characters long, so checking the length alone would let it through.
        const QList<std::pair<QString, QColor>> colours{
            {"2563eb", blue}, {"#2563EB", blue},     {"#FFF", fallback},   {"zz", fallback},
            {"", fallback},   {"#12345G", fallback}, {"+12345", fallback}, {"#1234567", fallback},
        };
        for (const auto &[text, colour] : colours)
            QCOMPARE(director::tileColor(text), colour);
        // The percentage is divided by 100 and held between 0 and 1: 130 gives 1, -5 gives 0, 37.5
        // gives 0.375. A number sent as text counts as well, while a missing or unreadable one
        // gives 0.
        const QList<std::pair<QByteArray, double>> bars{
            {R"({"percent":130})", 1.0},
            {R"({"percent":-5})", 0.0},
            {R"({})", 0.0},
            {R"({"percent":37.5})", 0.375},
            {R"({"percent":"50"})", 0.5},
            {R"({"percent":"x"})", 0.0},
        };
        for (const auto &[json, fraction] : bars)
            QCOMPARE(DirectorBar::fromJson(kjson::parse(json)->as_object()).fraction, fraction);
    }

    void layoutByWidth()
    {
        // A 1000-pixel body: content 964, four tiles a row, logistics and payees side by side.
        DirectorFinanceScreen *screen = open(1000);
        QCOMPARE(screen->padding(), 18);
        QVERIFY(screen->panelsSideBySide());
        const QList<KKpiTile *> tiles = screen->tiles();
        QCOMPARE(tiles.size(), 4);
        for (KKpiTile *tile : tiles)
            QCOMPARE(tile->y(), tiles[0]->y());
        auto *logistics = screen->findChild<QWidget *>(QStringLiteral("dfin_logistics"));
        auto *payees = screen->findChild<QWidget *>(QStringLiteral("dfin_payees"));
        QCOMPARE(logistics->mapTo(screen, QPoint()).y(), payees->mapTo(screen, QPoint()).y());
        close();

        // Content exactly 640 (body 676): four tiles; 639 (body 675): two a row, stacked panels.
        screen = open(676);
        // The padding of 18 on both sides turns a body of 676 into 640 of content, the least that
        // holds four tiles in a row. The panels are already stacked at this width.
        QCOMPARE(screen->tiles()[3]->y(), screen->tiles()[0]->y());
        QVERIFY(!screen->panelsSideBySide());
        close();
        screen = open(675);
        QCOMPARE(screen->tiles()[1]->y(), screen->tiles()[0]->y());
        QVERIFY(screen->tiles()[2]->y() > screen->tiles()[0]->y());
        close();
        // The padding goes by the body's width, not the content's: 640 here is the last width with
        // the narrow one.
        screen = open(640);
        QCOMPARE(screen->padding(), 10);
        close();
    }

    void tilesBarsAndPayees()
    {
        DirectorFinanceScreen *screen = open(1000);
        QCOMPARE(screen->title(), QStringLiteral("Diretoria — Finanças"));
        const QList<KKpiTile *> tiles = screen->tiles();
        // The third tone equals the colour that rules() expects as the fallback.
        QCOMPARE(director::tileTone(tiles[0]), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(director::tileTone(tiles[1]), QColor(0x08, 0x91, 0xB2));
        QCOMPARE(director::tileTone(tiles[2]), QColor(0x16, 0x5D, 0xFF));

        auto *bars = screen->findChild<DirectorBars *>(QStringLiteral("dfin_revenue_bars"));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 4);
        // Fill is measured against the bar's own track, so these checks do not depend on the
        // panel's width. The four bars cover two partial fills, a full one and an empty one.
        QCOMPARE(bars->fillRect(0).width(), bars->trackRect(0).width() * 0.62);
        QCOMPARE(bars->fillRect(1).width(), bars->trackRect(1).width() * 0.375);
        QCOMPARE(bars->fillRect(2).width(), bars->trackRect(2).width());
        QCOMPARE(bars->fillRect(3).width(), 0.0);

        auto *payees = screen->findChild<DirectorPayees *>();
        QVERIFY(payees);
        QCOMPARE(payees->rowCount(), 12);
        QCOMPARE(payees->headings(), QStringList({"Favorecido", "Títulos", "Valor"}));
        QCOMPARE(kUnnamedControls(screen), QStringList());
        close();

        // Two headings: the third is empty. No bars: the head band and the empty text.
        m_page = financePage([](boost::json::object &page) {
            page["payees"].as_object()["columns"] = boost::json::array{"Nome", "Qtd"};
            page["logistics"].as_object().erase("bars");
            page.erase("kpis");
        });
        screen = open(1000);
        QCOMPARE(screen->findChild<DirectorPayees *>()->headings(),
                 QStringList({"Nome", "Qtd", ""}));
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("dfin_logistics_empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Sem dados no período"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dfin_logistics"))->isVisible());
        QVERIFY(screen->tiles().isEmpty());
    }

    void links()
    {
        // Catches the addresses handed to the browser, so it has to be alive before a web link is
        // clicked.
        KUrlRecorder browser;
        // From here on the screens that links ask for are listed in made, where the class name is
        // checked below.
        m_env->recordScreens();
        // The added link has a label but no destination. It lands at index 3, after the three of
        // the sample.
        m_page = financePage([](boost::json::object &page) {
            page["links"].as_array().push_back(boost::json::object{{"label", "Sem destino"}});
        });
        DirectorFinanceScreen *screen = open(1000);
        auto link = [screen](int i) {
            return screen->findChild<DirectorLink *>(QStringLiteral("dfin_link_%1").arg(i));
        };
        QVERIFY(!link(0)->showsWebMark());
        QVERIFY(link(1)->showsWebMark());
        QVERIFY(link(2)->showsWebMark());
        QVERIFY(!link(3)->showsWebMark());
        QVERIFY(screen->findChild<DirectorLink *>(QStringLiteral("dfin_hero_action_1"))
                    ->showsWebMark());

        // An unmarked link with a destination leads to a screen inside the app. That one is popped
        // again so that the dashboard is back on top for the next click.
        link(0)->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("AttendanceHubScreen"));
        m_env->navigator->pop();
        kDrainEvents();

        link(2)->click();
        QVERIFY(kWaitFor([&browser] { return !browser.urls.isEmpty(); }));
        QCOMPARE(browser.urls.last().path(), QStringLiteral("/modules/finance/statement.php"));

        // A link without a destination is still listed, but with an empty route, id 0 and neither
        // address nor arguments.
        const OrgDestination none = link(3)->link().to;
        QCOMPARE(none.route, QString());
        QCOMPARE(none.params.id, 0);
        QVERIFY(none.params.webUrl.isEmpty() && none.params.args.empty());
    }

    void loads()
    {
        DirectorFinanceScreen *screen = open(1000);
        // Keeping the exchanges here leaves the requests unanswered until the test responds, in
        // whatever order it likes.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            held.append(std::move(ex));
        });
        screen->reload();
        QVERIFY(kWaitFor([&held] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&held] { return held.size() == 2; }));
        // The second request is answered first. The late answer to the first one must then be
        // ignored: the title stays "B" even though "A" arrived last.
        held[1]->respondJson(200, financePage([](boost::json::object &p) { p["title"] = "B"; }));
        QVERIFY(kWaitFor([screen] { return screen->title() == u"B"; }));
        held[0]->respondJson(200, financePage([](boost::json::object &p) { p["title"] = "A"; }));
        // Nothing visible is expected to happen, so there is no condition to wait for; the events
        // are run before the title is compared.
        kDrainEvents();
        QCOMPARE(screen->title(), QStringLiteral("B"));

        // This takes the place of the holding route. After the failed load the app bar keeps the
        // title of the last good page, "B".
        m_env->server->on("GET", kPath, KScript::json(500, R"({"message":"Falhou"})"));
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        auto *bar = screen->findChild<KAppBar *>();
        QCOMPARE(bar->findChild<QLabel *>()->text(), QStringLiteral("B"));

        // The retry clears the failure at once: the page held from before shows while it runs,
        // and a failure brings the pane back.
        QList<std::shared_ptr<KLocalHttpExchange>> retried;
        m_env->server->onRaw("GET", kPath, [&retried](std::shared_ptr<KLocalHttpExchange> ex) {
            retried.append(std::move(ex));
        });
        // The failure has to be gone while the request is still held, which is why the checks come
        // before the answer is sent.
        screen->reload();
        QVERIFY(kWaitFor([&retried] { return retried.size() == 1; }));
        kDrainEvents();
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->findChild<QScrollArea *>("director-finance-scroll")->isVisible());
        retried[0]->respondJson(500, R"({"message":"Falhou"})");
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
    }
};

QTEST_MAIN(TstDirectorFinance)
#include "tst_director_finance.moc"
