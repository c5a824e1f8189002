/*
 * Tests the site quotes pane of the leads screen: its filters, search, type list, delete button,
 * link to the detail screen and layout by width. open() serves a fixture page from a scripted
 * local server, pushes the leads screen and returns the pane inside it. Tests then act on the pane
 * or on widgets found by object name, and compare the ids still shown or the number of GETs sent.
 * Some dropdown names contain the current choice, so waiting for a name such as sq_status_new also
 * proves that the control was redrawn.
 */
#include "screen_test_env.h"

#include "screens/sales/lead_kit.h"
#include "screens/sales/leads_screen.h"
#include "screens/sales/site_quotes_pane.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"
#include "ui/theme/roles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/leads_page.php");

// Parses the fixture again for each call, so the edits of one test never reach the next.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("sales/site_quotes_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Returns a reference into the given root, so changes made through it end up in the served page.
// It must not outlive that root.
boost::json::object &quotesOf(boost::json::object &root)
{
    return root["site_quotes"].as_object();
}

} // namespace

// Each test starts with its own window and server. Tests that need a second starting point rebuild
// m_env themselves, which also drops the screens, answers and request counts of the first.
class TstSiteQuotes : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The server's answer is set before the push so that the first load finds it. The returned
    // pane belongs to the screen and is gone once m_env is reset.
    SiteQuotesPane *open(const QByteArray &body = page())
    {
        m_env->server->on("GET", kPath, KScript::json(200, body));
        auto *screen = new LeadsScreen(QStringLiteral("site_quotes"));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen->findChild<SiteQuotesPane *>();
    }
    // Counts page loads alone, since posts go to the same path. It is 1 after open() and 2 after
    // one reload.
    [[nodiscard]] int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET" ? 1 : 0;
        return n;
    }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    void search(const QString &text)
    {
        auto *field = find<KSearchField>(QStringLiteral("sq_search"));
        field->setText(text);
        // Emits the signal by hand, as typing would, so the pane hears of the text whether or not
        // setText() announces it.
        emit field->changed(text);
    }

private Q_SLOTS:
    // 420 is below the 900 at which the table header appears, so tests run in the narrow layout
    // unless they build their own window.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // With no requests at all the pane says so even under a status filter. "No results" is kept
    // for a list that has requests, none of which match.
    void noRequestsIsNotNoResults()
    {
        SiteQuotesPane *pane = open(page(
            [](boost::json::object &root) { quotesOf(root)["items"] = boost::json::array(); }));
        pane->chooseStatus(QStringLiteral("new"));
        QVERIFY(find(QStringLiteral("sq_empty")));
        pane->clearFilters();
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        open();
        search(QStringLiteral("zzz"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("sq_no_results")) != nullptr; }));
    }

    // The search compares with the raw status value and not with the label on screen: "in_review"
    // finds request 12, while "reviewing" finds nothing. Outer blanks and case are ignored.
    void searchLooksAtTheStatusValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("status value") << "in_review" << QList<qint64>{12};
        QTest::newRow("status label") << "reviewing" << QList<qint64>{};
        QTest::newRow("blanks and case") << "  ABC " << QList<qint64>{13};
    }
    void searchLooksAtTheStatusValue()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, ids);
        SiteQuotesPane *pane = open();
        search(text);
        QCOMPARE(pane->shownIds(), ids);
    }

    void chipsDropdownsAndClear()
    {
        SiteQuotesPane *pane = open();
        QList<KChipButton *> chips = kStatChipsIn(find(QStringLiteral("sq_stats")));
        QCOMPARE(chips.size(), 5);
        // The first chip can't be tapped, so the status filters start at index 1.
        QVERIFY(!chips.first()->isTappable());
        QCOMPARE(kStatOf(chips.at(2)).label, QStringLiteral("Reviewing"));
        chips.at(1)->click();
        QCOMPARE(pane->statusFilter(), QStringLiteral("new"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("sq_status_new")) != nullptr; }));
        // The filter applies at once; the wait above is for the dropdown, which is redrawn later
        // under its new name.
        QCOMPARE(pane->shownIds(), (QList<qint64>{13, 14}));
        search(QStringLiteral("abc"));
        // A status and a search text are both set at this point, so one press has to clear both
        // and bring back all five requests.
        find<QAbstractButton>(QStringLiteral("sq_clear"))->click();
        QCOMPARE(pane->statusFilter(), QStringLiteral("all"));
        QCOMPARE(find<KSearchField>(QStringLiteral("sq_search"))->text(), QString());
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("sq_status_all")) != nullptr; }));
        QCOMPARE(pane->shownIds(), (QList<qint64>{12, 13, 14, 15, 16}));
    }

    void typesAreListedOnceAndAGoneTypeFallsBack()
    {
        int served = 0;
        // Answers by count: the full page first, then one without the items at index 1 and 2.
        // open() isn't used here because it would replace this with a fixed answer.
        m_env->server->on("GET", kPath, [&served](const KLocalHttpRequest &) {
            return KScript::json(200, ++served == 1 ? page() : page([](boost::json::object &root) {
                                     auto &items = quotesOf(root)["items"].as_array();
                                     items.erase(items.begin() + 1, items.begin() + 3);
                                 }));
        });
        auto *screen = new LeadsScreen(QStringLiteral("site_quotes"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        auto *pane = screen->findChild<SiteQuotesPane *>();
        auto *types = find<QComboBox>(QStringLiteral("sq_type_all"));
        QStringList entries;
        for (int i = 0; i < types->count(); ++i)
            entries << types->itemText(i);
        // The five requests share three types, so each type is listed once after the entry for
        // all.
        QCOMPARE(entries, (QStringList{"Todos", "Projeto", "Material B", "Sistema"}));
        pane->chooseType(QStringLiteral("guided_material"));
        QCOMPARE(pane->shownIds(), (QList<qint64>{13, 14}));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("sq_type_guided_material")); }));
        screen->reload();
        // Five items minus the two erased leave three. Waiting for that size also proves that the
        // filter was dropped, because the chosen type has no items left and would show none.
        QVERIFY(kWaitFor([&] { return served == 2 && pane->shownIds().size() == 3; }));
        QCOMPARE(pane->typeFilter(), QStringLiteral("all"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("sq_type_all")) != nullptr; }));
    }

    void deleteNeedsTheFlagAsksAndReloads()
    {
        // The text "true" isn't a permission: the flag has to be a JSON boolean, or the button
        // isn't built.
        open(page([](boost::json::object &root) { quotesOf(root)["can_delete"] = "true"; }));
        QVERIFY(!find(QStringLiteral("sq_delete_12")));
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Pedido excluído\"}"));
        open();
        find<QAbstractButton>(QStringLiteral("sq_delete_12"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        // The question names the request, so the user can see which one is about to go. The
        // confirm button is filled in red.
        QCOMPARE(find<QLabel>(QStringLiteral("confirm-message"))->text(),
                 QStringLiteral("Excluir pedido\n\nMezanino\nSem volta"));
        QCOMPARE(find<QPushButton>(QStringLiteral("confirm-ok"))->property("fill").value<QColor>(),
                 KTone::kFloorRed);
        find<QPushButton>(QStringLiteral("confirm-ok"))->click();
        // The second GET shows that the list is loaded again after the delete.
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        QVERIFY(kSettle());
        QList<QByteArray> posts;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                posts << kBodyOf(request);
        }
        QCOMPARE(posts, (QList<QByteArray>{"{\"action\":\"quote_delete\",\"id\":12}"}));
        QCOMPARE(m_env->snack(), QStringLiteral("Pedido excluído"));
    }

    // The detail screen closes with true when something was changed. The list reloads in that case
    // and otherwise keeps what it has.
    void viewOpensTheDetail_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("unchanged") << false;
    }
    void viewOpensTheDetail()
    {
        QFETCH(bool, changed);
        m_env->recordScreens();
        open();
        find<QAbstractButton>(QStringLiteral("sq_view_12"))->click();
        // The list sits at depth 2, so the detail makes it 3.
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 3; }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("SiteQuoteDetailScreen"));
        QCOMPARE(kjson::serialize(m_env->made.first().values),
                 QByteArray("{\"id\":12,\"title\":\"Mezanino\"}"));
        // Plays the part of the detail screen by closing it with the chosen result.
        m_env->navigator->pop(QVariant(changed));
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(gets(), changed ? 2 : 1);
    }

    // The two widths lie on either side of the limit: 899 has no table header, 900 has one.
    void widthAndLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("899") << 899;
        QTest::newRow("900") << 900;
    }
    void widthAndLines()
    {
        QFETCH(int, width);
        // init() has already built a narrow window, so it is replaced before anything is opened.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 860));
        open();
        QCOMPARE(find(QStringLiteral("sq_table_header")) != nullptr, width >= 900);
        const auto lines = [this](const char *row) {
            QStringList out;
            for (const auto *line :
                 find(QString::fromLatin1(row))->findChildren<leadkit::MutedLine *>())
                out << line->text();
            return out;
        };
        QVERIFY(lines("sq_row_12").contains(QStringLiteral("2 3D")));
        // Request 12 has its parts counted and no line for materials; request 13 does show its
        // materials.
        QVERIFY(!lines("sq_row_12").contains(QStringLiteral("3 mat.")));
        QVERIFY(lines("sq_row_13").contains(QStringLiteral("2 mat.")));
        QCOMPARE(find<QLabel>(QStringLiteral("sq_title_14"))->text(), QStringLiteral("-"));
        // A request with one line of everything still takes its height.
        kDrainEvents();
        // The pending layout events have run by now, so this is the height the row really gets.
        QVERIFY(find(QStringLiteral("sq_row_15"))->height() > 20);
    }
};

QTEST_MAIN(TstSiteQuotes)
#include "tst_site_quotes.moc"
