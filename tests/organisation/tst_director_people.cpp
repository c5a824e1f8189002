/*
 * Checks the directors' people dashboard in two ways: the people:: rules are called directly with
 * plain numbers and hand-made rosters, and the whole screen is pushed into a test window that
 * loads its JSON from a loopback server. The server handler answers with whatever m_page holds
 * when the request arrives, so a test that wants other data sets m_page before it calls open().
 * Window width and body width are set separately, because the wide layout depends on both.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/organisation/director_finance_screen.h"
#include "screens/organisation/director_people_screen.h"
#include "screens/organisation/organisation_page.h"
#include "ui/image/person_avatar.h"
#include "ui/kit/panes.h"
#include "ui/theme/chip_style.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/director_people_page.php");

// Builds the server's answer from the sample file on disk. A file that can't be opened or parsed
// leaves an empty object, so the trouble shows up later as missing data on the screen. The default
// edit is an empty std::function, which tests false and is skipped; with an edit, the sample's top
// level must be a JSON object.
QByteArray peoplePage(const std::function<void(boost::json::object &)> &edit = {})
{
    QFile file(kSampleDataDir() +
               QStringLiteral("/api/mobile/brisel/v1/director_people_page.php.json"));
    boost::json::value value = boost::json::object();
    if (file.open(QIODevice::ReadOnly))
        value = kjson::parse(file.readAll()).value_or(boost::json::object());
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Makes one roster entry. The tests use names such as "1" and "2" as labels, so an expected order
// reads as a list of entry numbers.
boost::json::object person(const char *name, const char *department, const char *role)
{
    return boost::json::object{{"name", name}, {"department", department}, {"role", role}};
}

QStringList names(const QList<DirectorPerson> &roster)
{
    QStringList out;
    for (const DirectorPerson &p : roster)
        out << p.name;
    return out;
}

} // namespace

/// The directors' people dashboard against a loopback server: widths, the hero, the headcount
/// rows, the roster's sort and its table and cards.
class TstDirectorPeople : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_page;

    /// The screen in a window `window` wide whose body is `body` wide.
    DirectorPeopleScreen *open(int window, int body)
    {
        // Both sizes are set before the push, so the screen meets them in its first layout.
        m_env->window->resize(window, 900);
        m_env->navigator->resize(body, 900);
        auto *screen = new DirectorPeopleScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Ends on data or on a failure. The result is dropped, so a timeout surfaces in the
        // caller's own checks.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // Takes the screen off the navigator so that one test can open several in turn. Callers fetch
    // their widgets again from the next screen and don't reuse the old pointers.
    void close()
    {
        m_env->navigator->pop();
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test runs this before each test and cleanup() after it, even when a failed check has
    // returned early and skipped close().
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1400, 900));
        m_page = peoplePage();
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
    }
    void cleanup() { m_env.reset(); }

    void rules()
    {
        // The label column is 126 of 300, or 42 percent, but only 30 of 100, so it shrinks faster
        // than in proportion. At 60 it is 0 and not negative.
        QCOMPARE(people::labelColumn(300), 126);
        QCOMPARE(people::labelColumn(100), 30);
        QCOMPARE(people::labelColumn(60), 0);
        QCOMPARE(people::padding(640), 10);
        QCOMPARE(people::padding(641), 18);
        // The second argument matches a body less its padding: 1000 - 2 * 18 = 964 and 930 - 2 *
        // 18 = 894, the two bodies that layoutByWidth() opens. A wide body isn't enough in a 900
        // window.
        QVERIFY(people::isWide(1400, 964));
        QVERIFY(!people::isWide(1400, 894));
        QVERIFY(!people::isWide(900, 964));
        // Headings are taken as a whole set or not at all: two entries give six empty strings, as
        // does a value that isn't an array.
        QCOMPARE(people::headings(kjson::parse(R"({"columns":["a","b"]})")->as_object()),
                 QStringList(6, QString()));
        QCOMPARE(people::headings(kjson::parse(R"({"columns":"x"})")->as_object()),
                 QStringList(6, QString()));

        QList<DirectorPerson> roster;
        for (const boost::json::object &p :
             {person("1", "Bravo", "b"), person("2", "alpha", "c"), person("3", "bravo", "a"),
              person("4", "ALPHA", "d"), person("5", "", "e")})
            roster.append(DirectorPerson::fromJson(p));
        // Case is ignored, so 2 ties with 4 and 1 with 3, and ties keep their incoming order. The
        // empty department sorts first.
        QCOMPARE(names(people::sorted(roster, 1, true)), QStringList({"5", "2", "4", "1", "3"}));
        // Descending turns the groups round but not the entries in them. Simply reversing the
        // ascending list would give 3, 1, 4, 2, 5.
        QCOMPARE(names(people::sorted(roster, 1, false)), QStringList({"1", "3", "2", "4", "5"}));
        QCOMPARE(names(people::sorted(roster, 2, true)), QStringList({"3", "1", "2", "4", "5"}));
        QCOMPARE(names(people::sorted(roster, std::nullopt, true)),
                 QStringList({"1", "2", "3", "4", "5"}));
    }

    void layoutByWidth()
    {
        DirectorPeopleScreen *screen = open(1400, 1000);
        QVERIFY(screen->isWide());
        auto *headcount = screen->findChild<QWidget *>(QStringLiteral("people_headcount"));
        auto *roster = screen->findChild<QWidget *>(QStringLiteral("people_roster"));
        // Two equal columns take 2 * 475 = 950 of the 964 inside the padding. The equal y values
        // below show that they stand side by side.
        QCOMPARE(headcount->width(), 475);
        QCOMPARE(roster->width(), 475);
        QCOMPARE(headcount->mapTo(screen, QPoint()).y(), roster->mapTo(screen, QPoint()).y());
        QVERIFY(screen->findChild<QTableWidget *>(QStringLiteral("people_table")));
        QCOMPARE(screen->findChild<QTableWidget *>()->height(), 420);
        close();

        // Only the body shrinks here, so the content width, not the window, turns the table into
        // cards.
        screen = open(1400, 930);
        QVERIFY(!screen->isWide());
        QVERIFY(!screen->findChild<QTableWidget *>());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("people_cards")));
        close();

        // Hero actions below the title up to a 991 window, beside it from 992.
        for (const auto &[window, beside] :
             QList<std::pair<int, bool>>{{991, false}, {992, true}}) {
            screen = open(window, window);
            auto *actions = screen->findChild<QWidget *>(QStringLiteral("people_hero_actions"));
            auto *badge = screen->findChild<QWidget *>(QStringLiteral("people_badge"));
            const int actionsTop = actions->mapTo(screen, QPoint()).y();
            const int badgeBottom = badge->mapTo(screen, QPoint(0, badge->height())).y();
            // Beside means that the actions start above the badge's bottom edge. Both points are
            // mapped to the screen so that they can be compared.
            QCOMPARE(actionsTop < badgeBottom, beside);
            close();
        }

        screen = open(640, 640);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("people_badge"))->width(), 34);
        const QList<KKpiTile *> tiles =
            screen->findChild<QWidget *>(QStringLiteral("people_kpis"))->findChildren<KKpiTile *>();
        QCOMPARE(tiles.size(), 5);
        // One a row, as wide as the row (the content less the room a scroll bar takes).
        const int row = screen->findChild<QWidget *>(QStringLiteral("people_kpis"))->width();
        // At 640 the padding is still 10 a side, which leaves 620. The second 20 is the allowance
        // for the scroll bar, so 600 to 620 passes.
        QVERIFY(row >= 640 - 20 - 20 && row <= 640 - 20);
        for (KKpiTile *tile : tiles) {
            QCOMPARE(tile->width(), row);
            QCOMPARE(tile->x(), 0);
        }
        close();
    }

    void heroTilesAndCells()
    {
        DirectorPeopleScreen *screen = open(1400, 1000);
        QList<DirectorLink *> actions;
        for (int i = 0; i < 3; ++i)
            actions << screen->findChild<DirectorLink *>(
                QStringLiteral("people_hero_action_%1").arg(i));
        QVERIFY(!actions[0]->isPrimary());
        QVERIFY(actions[1]->isPrimary());
        QVERIFY(!actions[2]->isPrimary());
        auto *roster = screen->findChild<QWidget *>(QStringLiteral("people_roster"));
        QVERIFY(roster->findChildren<QLabel *>().size() > 2);
        bool titled = false;
        for (QLabel *label : roster->findChildren<QLabel *>())
            titled = titled || label->text() == u"42 ativos";
        QVERIFY(titled);

        // Role "—" is plain text, "Líder" a chip, an empty role an empty chip.
        auto *table = screen->findChild<QTableWidget *>();
        // The roster comes in displayed order, so index r is also the table row. The loop reads
        // eight entries without a size check, so the sample must hold at least that many.
        const QList<DirectorPerson> shown = screen->roster();
        for (int r = 0; r < 8; ++r) {
            const QString role = shown[r].role;
            auto *chip = table->cellWidget(r, 2)->findChild<KChipLabel *>(
                QStringLiteral("people-role-chip"));
            QCOMPARE(chip != nullptr, role != u"—");
            if (chip)
                QCOMPARE(chip->text(), role);
        }
        auto *avatar = screen->findChild<KPersonAvatar *>(QStringLiteral("people_avatar_Ana Lima"));
        QVERIFY(avatar);
        QVERIFY(avatar->image());
        QVERIFY(!screen->findChild<KPersonAvatar *>(QStringLiteral("people_avatar_Bruno Souza"))
                     ->image());
    }

    void sortingSurvivesReloadsAndSwitches()
    {
        // Two departments differ only in case and one role is a dash, so this roster covers both
        // the tie and the code unit order.
        m_page = peoplePage([](boost::json::object &page) {
            page["roster"] =
                boost::json::array{person("1", "bravo", "Líder"), person("2", "Alpha", "—"),
                                   person("3", "Bravo", "Analista")};
        });
        DirectorPeopleScreen *screen = open(1400, 1000);
        // Looked up at each use, so the clicks don't depend on one table living through a sort.
        auto header = [screen] { return screen->findChild<QTableWidget *>()->horizontalHeader(); };
        // The click goes to the viewport, where a scroll area gets its mouse events, and lands 20
        // pixels inside the section, clear of the edge that resizes it.
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {},
                          QPoint(header()->sectionViewportPosition(1) + 20, 20));
        kDrainEvents();
        QCOMPARE(screen->sortColumn(), std::optional<int>(1));
        QCOMPARE(names(screen->roster()), QStringList({"2", "1", "3"}));
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, {},
                          QPoint(header()->sectionViewportPosition(1) + 20, 20));
        kDrainEvents();
        QVERIFY(!screen->sortAscending());
        QCOMPARE(names(screen->roster()), QStringList({"1", "3", "2"}));
        // By role: "—" sorts after the letters (code units).
        screen->sortBy(2);
        // The sort before was descending, yet this order is ascending (Analista, Líder, dash):
        // changing the column starts again in ascending order.
        QCOMPARE(names(screen->roster()), QStringList({"3", "1", "2"}));

        // The server sends 1, 2, 3 again, so the screen has to apply the kept sort to the new
        // rows.
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(screen->sortColumn(), std::optional<int>(2));
        QCOMPARE(names(screen->roster()), QStringList({"3", "1", "2"}));
        auto *table = screen->findChild<QTableWidget *>();
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 2);

        // Narrower: cards, same order.
        m_env->navigator->resize(930, 900);
        kDrainEvents();
        QVERIFY(!screen->isWide());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("people_cards")));
        QCOMPARE(names(screen->roster()), QStringList({"3", "1", "2"}));
    }

    void emptyRoster()
    {
        // Both keys are removed, not emptied, so this covers an answer that lacks them altogether.
        // The count is then shown as zero and not left out.
        m_page = peoplePage([](boost::json::object &page) {
            page.erase("roster");
            page.erase("headcount");
        });
        DirectorPeopleScreen *screen = open(1400, 1000);
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("people_roster_empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Sem dados"));
        bool titled = false;
        for (QLabel *label : screen->findChildren<QLabel *>())
            titled = titled || label->text() == u"0 ativos";
        QVERIFY(titled);
    }
};

QTEST_MAIN(TstDirectorPeople)
#include "tst_director_people.moc"
