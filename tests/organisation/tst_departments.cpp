/*
 * Drives the departments page from a loopback server whose answer the tests can swap, and checks
 * both the built widgets and the plain functions behind them. init() loads the sample page into a
 * shared buffer and registers a route that logs each request's query and answers with that buffer.
 * A test that needs other data edits a copy of the sample and stores it before calling open(),
 * which pushes the screen and waits for its first load. Rules such as tile counts, indents and
 * dialog titles are also called directly, without a server.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/organisation/departments_screen.h"
#include "ui/kit/info.h"
#include "ui/kit/search_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/departments_page.php");

/// The sample server's page.
boost::json::object samplePage()
{
    QFile file(kSampleDataDir() +
               QStringLiteral("/api/mobile/brisel/v1/departments_page.php.json"));
    // A sample file that cannot be opened gives an empty object, as does text that cannot be
    // parsed, so a missing sample shows up as failed checks in the tests and not here.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return kjson::parse(file.readAll()).value_or(boost::json::object()).as_object();
}

} // namespace

/// The departments page against a loopback server: the query, the layouts, the tiles, the
/// name cells, the badges, the members dialog and the web buttons.
class TstDepartments : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // One entry for each page request, in order of arrival; its size tells the tests when a new
    // request has come in.
    QStringList m_queries;
    // The body of the next answer. The route reads it when a request arrives, so a change made
    // before open() or a new search takes effect without registering the route again.
    QByteArray m_page;

    DepartmentsScreen *open(QSize size = QSize(1440, 900))
    {
        // Window and navigator get their size before the screen exists, so its first layout
        // already happens at the width under test.
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new DepartmentsScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_queries.clear();
        m_page = kjson::serialize(samplePage());
        // The lambda keeps a pointer to this object and reads m_page at each call, not the value
        // it had here.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            m_queries.append(KScreenTestEnv::ownQuery(request));
            return KScript::json(200, m_page);
        });
    }
    void cleanup() { m_env.reset(); }

    void searchAndLabels()
    {
        // Without a page the title is "Departments"; a loaded page that lacks its "t" labels gives
        // the lower-case "departments" instead.
        QCOMPARE(DepartmentsScreen().titleText(), QStringLiteral("Departments"));
        boost::json::object page = samplePage();
        page.erase("t");
        m_page = kjson::serialize(page);
        DepartmentsScreen *screen = open();
        QCOMPARE(m_queries.first(), QString());
        QCOMPARE(screen->titleText(), QStringLiteral("departments"));
        auto *search = screen->findChild<KSearchField *>(QStringLiteral("dp_search"));
        // A search of blanks only still sends a request, but with no q in it. The next one shows
        // the trimming: " usi " goes out as q=usi.
        search->setText(QStringLiteral("   "));
        QTest::keyClick(search, Qt::Key_Return);
        // Waiting for the count first makes sure that last() is the query of this search and not
        // that of the load before it.
        QVERIFY(kWaitFor([this] { return m_queries.size() == 2; }));
        QCOMPARE(m_queries.last(), QString());
        search->setText(QStringLiteral(" usi "));
        screen->findChild<QAbstractButton *>(QStringLiteral("dp-search-button"))->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 3; }));
        QCOMPARE(m_queries.last(), QStringLiteral("q=usi"));
    }

    void tableCardsAndTiles()
    {
        // The table needs a width of at least 900; at 899 the cards take over. The first screen is
        // popped before the second is opened at the other size.
        DepartmentsScreen *screen = open(QSize(900, 900));
        QVERIFY(screen->showsTable());
        m_env->navigator->pop();
        kDrainEvents();
        screen = open(QSize(899, 900));
        QVERIFY(!screen->showsTable());

        // Each pair sits on either side of a limit: from 1100 up all five tiles fit in a row, from
        // 600 to 1099 three do, and below 600 two.
        QCOMPARE(departments::tilesPerRow(1100, 5), 5);
        QCOMPARE(departments::tilesPerRow(1099, 5), 3);
        QCOMPARE(departments::tilesPerRow(600, 4), 3);
        QCOMPARE(departments::tilesPerRow(599, 5), 2);
        boost::json::object page = samplePage();
        QCOMPARE(departments::tiles(DepartmentsPage::fromJson(page)).size(), 5);
        // A null figure drops its tile just as a missing one does. Both edits act on the same
        // page, so the count falls from 5 to 4 and then to 3.
        page["kpis"].as_object()["cost_limit"] = nullptr;
        QCOMPARE(departments::tiles(DepartmentsPage::fromJson(page)).size(), 4);
        page["kpis"].as_object().erase("revenue_goal");
        QCOMPARE(departments::tiles(DepartmentsPage::fromJson(page)).size(), 3);
    }

    void emptyRowsKeepTheRest()
    {
        boost::json::object page = samplePage();
        page["rows"] = boost::json::array();
        m_page = kjson::serialize(page);
        DepartmentsScreen *screen = open();
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dp-empty")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dp-hero")));
        // children() lists every child object, not only widgets, so one is taken off the count to
        // leave the five tiles.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dp-tiles"))->children().size() - 1,
                 5);
        QVERIFY(screen->findChild<KSearchField *>(QStringLiteral("dp_search"))->isVisible());
        QVERIFY(screen->findChild<KOpenWebButton *>()->isOffered());
    }

    void rowsShowTreeMailAndStatus()
    {
        // The recorder takes over mailto links and must exist before the click; the address it
        // caught is read further down.
        KUrlRecorder mail({QStringLiteral("mailto")});
        DepartmentsScreen *screen = open();
        // A fractional depth is accepted: 2.7 gives an indent of 28, as two whole steps of 14
        // would. A row without a depth is not indented.
        QCOMPARE(DepartmentRow::fromJson(boost::json::object{{"depth", 2.7}}).indent(), 28);
        QCOMPARE(DepartmentRow::fromJson(boost::json::object{}).indent(), 0);
        QWidget *child = screen->findChild<QWidget *>(QStringLiteral("dp_row_3"));
        QVERIFY(child && child->findChild<QWidget *>(QStringLiteral("dp-icon-child")));
        QWidget *root = screen->findChild<QWidget *>(QStringLiteral("dp_row_1"));
        QVERIFY(root->findChild<QWidget *>(QStringLiteral("dp-icon-root")));

        auto *email = screen->findChild<QWidget *>(QStringLiteral("dp_row_2"))
                          ->findChild<QAbstractButton *>(QStringLiteral("dp-email"));
        // The label counts the further addresses as "+2", but the link that opens carries the
        // first address alone.
        QCOMPARE(email->text(), QStringLiteral("adm@velmar.test +2"));
        email->click();
        QVERIFY(kWaitFor([&mail] { return !mail.urls.isEmpty(); }));
        QCOMPARE(mail.urls.first().toString(), QStringLiteral("mailto:adm@velmar.test"));

        // Active only when exactly true: 1 and "true" are inactive.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dp_row_6"))
                    ->findChild<QWidget *>(QStringLiteral("dp-inactive")));
        QVERIFY(!DepartmentRow::fromJson(boost::json::object{{"active", "true"}}).active);
        QVERIFY(DepartmentRow::fromJson(boost::json::object{{"active", true}}).active);

        // An untrusted edit page has no button; the members button is always there.
        QWidget *six = screen->findChild<QWidget *>(QStringLiteral("dp_row_6"));
        QVERIFY(!six->findChild<QWidget *>(QStringLiteral("dp_edit_6")));
        QVERIFY(six->findChild<QWidget *>(QStringLiteral("dp_members_6")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dp_edit_1")));
    }

    void membersDialog()
    {
        // Only the first placeholder takes the department's name; the second stays in the title as
        // it is. A label with no placeholder gets the name appended after a middle dot, so
        // "Membros" becomes "Membros · Ops".
        const boost::json::object twice{
            {"t", boost::json::object{{"department_members_modal_title", "%s — %s"}}}};
        QCOMPARE(departments::membersTitle(DepartmentsPage::fromJson(twice), QStringLiteral("Ops")),
                 QStringLiteral("Ops — %s"));
        const boost::json::object plain{
            {"t", boost::json::object{{"department_members_modal_title", "Membros"}}}};
        QCOMPARE(departments::membersTitle(DepartmentsPage::fromJson(plain), QStringLiteral("Ops")),
                 QStringLiteral("Membros · Ops"));

        DepartmentsScreen *screen = open();
        screen->findChild<QAbstractButton *>(QStringLiteral("dp_members_3"))->click();
        // The dialog is looked up from the window, not from the screen, because it is shown as an
        // overlay; closing it must bring the overlay count back to zero.
        QVERIFY(kWaitFor([this] {
            return m_env->window->findChild<QWidget *>(QStringLiteral("dp-members-empty"));
        }));
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("dp-members-empty"))->text(),
                 QStringLiteral("Nenhum membro neste departamento."));
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("dp-members-title"))->text(),
                 QStringLiteral("Membros de Financeiro"));
        m_env->window->findChild<QAbstractButton *>(QStringLiteral("dp-members-close"))->click();
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
    }
};

QTEST_MAIN(TstDepartments)
#include "tst_departments.moc"
