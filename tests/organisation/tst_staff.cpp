/*
 * Drives StaffScreen and StaffDetailScreen in a test window with a local server that notes each
 * query and answers from the members of the test class. The handler reads m_status, m_override and
 * m_totalPages at each request, so a test changes them and then makes the screen load. Most checks
 * compare the recorded queries with the items the screen holds. The card is built straight from a
 * person's JSON and needs no request. init resets the members and cleanup drops the environment,
 * so no test sees another's state there.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "manual_clock.h"
#include "nav/nav.h"
#include "screens/organisation/staff_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/staff_page.php");

// The code is built from the id ("C5" for 5), and the active flag sets both the label and the
// boolean, so the two agree.
boost::json::object person(int id, const char *name, bool active = true)
{
    return boost::json::object{{"id", id},
                               {"name", name},
                               {"code_label", "Matrícula"},
                               {"code", "C" + std::to_string(id)},
                               {"department", "Produção"},
                               {"status_label", active ? "Ativo" : "Desligado"},
                               {"active", active}};
}

/// A page `page` of `totalPages` holding people `firstId` … `firstId + count - 1`.
boost::json::object staffPage(int page, int totalPages, int firstId, int count)
{
    // Gives running ids from firstId on: with firstId 200 and count 20 the page holds 200 to 219,
    // so an item's id tells which page it came from.
    boost::json::array items;
    for (int i = 0; i < count; ++i)
        items.push_back(person(firstId + i, "P"));
    // The figure "leave" is null to show that it reads as 0, and department 0 is the entry that
    // stands for no filter.
    return boost::json::object{
        {"title", "Colaboradores"},
        {"labels", boost::json::object{{"search", "Buscar"},
                                       {"status", "Situação"},
                                       {"department", "Setor"}}},
        {"stats",
         boost::json::array{
             boost::json::object{{"key", "active"}, {"label", "Ativos"}, {"value", 40}},
             boost::json::object{{"key", "departments"}, {"label", "Setores"}, {"value", 4}},
             boost::json::object{{"key", "results"}, {"label", "Res"}, {"value", 45}},
             boost::json::object{{"key", "leave"}, {"label", "Afast"}, {"value", nullptr}}}},
        {"statuses",
         boost::json::array{boost::json::object{{"value", "active"}, {"label", "Ativos"}},
                            boost::json::object{{"value", "inactive"}, {"label", "Inativos"}}}},
        {"departments",
         boost::json::array{boost::json::object{{"value", 0}, {"label", "Todos"}},
                            boost::json::object{{"value", 4}, {"label", "Fabricação"}}}},
        {"items", items},
        {"page", page},
        {"total_pages", totalPages},
    };
}

} // namespace

/// The staff list and card against a loopback server: the queries of search, filters and
/// pages, dropped stale answers, the rows' colours, the card's buttons and the failures.
class TstStaff : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // One entry per request, failed ones included, in the order of arrival.
    QStringList m_queries;
    int m_status = 200;
    int m_totalPages = 3;
    // When not empty, the body sent for each request, whatever page it asks for; a status other
    // than 200 comes before it.
    QByteArray m_override;

    // Returns after the first load has ended, with a page or with the failure pane, so the first
    // query is already in m_queries.
    StaffScreen *open()
    {
        auto *screen = new StaffScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    static KRecordList *list(StaffScreen *screen)
    {
        return screen->findChild<KRecordList *>(QStringLiteral("staff-list"));
    }
    static QAbstractButton *more(StaffScreen *screen)
    {
        return screen->findChild<QAbstractButton *>(QStringLiteral("staff-more"));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        // QtTest runs all slots on one object, so members changed by one test would otherwise
        // reach the next.
        m_queries.clear();
        m_status = 200;
        m_totalPages = 3;
        m_override.clear();
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // Noted before the status is looked at, so a failed request is counted as well.
            m_queries.append(KScreenTestEnv::ownQuery(request));
            if (m_status != 200)
                return KScript::json(m_status, "{\"message\":\"Falhou\"}");
            if (!m_override.isEmpty())
                return KScript::json(200, m_override);
            // The first id is the page times 100: page 1 gives 100 to 119, page 2 gives 200 to
            // 219, so no id appears twice in a joined list.
            const int page = request.queryValue("page").toInt();
            return KScript::json(200,
                                 kjson::serialize(staffPage(page, m_totalPages, page * 100, 20)));
        });
    }
    void cleanup() { m_env.reset(); }

    void theModuleOpensTheListWithItsFirstQuery()
    {
        // Goes in through the module route with the key "staff" rather than pushing the screen, so
        // the route to the screen is tested too.
        KOpenParams params;
        params.args["key"] = "staff";
        kDetach(KNav::instance().open(QStringLiteral("module"), params), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<StaffScreen *>(); }));
        auto *screen = m_env->window->findChild<StaffScreen *>();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        // Opening must send exactly one request, with the default status and page 1.
        QCOMPARE(m_queries, QStringList{QStringLiteral("status=active&page=1")});
        QCOMPARE(screen->titleText(), QStringLiteral("Colaboradores"));

        const QList<KChipButton *> chips = kStatChipsIn(screen);
        QCOMPARE(chips.size(), 4);
        // The first three figures each have their own colour. The fourth, "leave", has none and
        // shows its null value as "0".
        QCOMPARE(kStatOf(chips[0]).color, std::optional<QColor>(QColor(0x16, 0xA3, 0x4A)));
        QCOMPARE(kStatOf(chips[1]).color, std::optional<QColor>(QColor(0x1E, 0x5D, 0xC8)));
        QCOMPARE(kStatOf(chips[2]).color, std::optional<QColor>(QColor(0x7C, 0x3A, 0xED)));
        QVERIFY(!kStatOf(chips[3]).color.has_value());
        QCOMPARE(kStatOf(chips[3]).value, QStringLiteral("0"));
    }

    void typingSearchesOnceAfterAPauseAndEnterAtOnce()
    {
        // Stands in for real time, so the search pause ends only when the test advances it.
        KManualClock clock;
        StaffScreen *screen = open();
        auto *search = screen->findChild<KSearchField *>(QStringLiteral("staff-search"));
        QTest::keyClicks(search, "ana");
        // One millisecond short of the pause: no request may have gone out yet. The next step
        // reaches 500 ms and sends the text once, not once per key.
        clock.advance(std::chrono::milliseconds(499));
        kDrainEvents();
        QCOMPARE(m_queries.size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([this] { return m_queries.size() == 2; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=active&q=ana&page=1"));

        // Enter right after typing: one load now, one more when the pause ends.
        QTest::keyClicks(search, "x");
        // Enter does not cancel the pause started by the "x". The same query goes out at once and
        // again after 500 ms, which makes queries 3 and 4.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 3; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=active&q=anax&page=1"));
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([this] { return m_queries.size() == 4; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=active&q=anax&page=1"));

        // Blanks send no search at all.
        search->setText(QStringLiteral("   "));
        // A text of blanks leaves the q parameter out rather than sending it empty.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 5; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=active&page=1"));
    }

    void filtersStartAgainAtTheFirstPage()
    {
        StaffScreen *screen = open();
        QCOMPARE(list(screen)->rowCount(), 20);
        // Each click appends the next page to the rows held: 20, then 40, then 60.
        more(screen)->click();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 40; }));
        more(screen)->click();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 60; }));
        // Skips the first load, which open() already caused.
        QCOMPARE(m_queries.mid(1), (QStringList{"status=active&page=2", "status=active&page=3"}));
        // Page 3 of 3: no further page offered.
        kDrainEvents();
        QVERIFY(!more(screen)->isVisible());

        // A new status asks for page 1 and replaces the list: 60 items become 20, starting again
        // at id 100.
        screen->chooseStatus(QStringLiteral("inactive"));
        QVERIFY(kWaitFor([this] { return m_queries.size() == 4; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=inactive&page=1"));
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 20; }));
        QCOMPARE(screen->items().first().id, 100);

        auto *departments = screen->findChild<QComboBox *>(QStringLiteral("staff-department"));
        QCOMPARE(departments->count(), 2);
        departments->setCurrentIndex(1);
        // Changing the index from code does not emit activated, which a user's choice does, so the
        // signal is sent by hand.
        Q_EMIT departments->activated(1);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 5; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=inactive&department_id=4&page=1"));
        // Department 0 removes department_id from the query instead of sending 0, while the status
        // stays.
        screen->chooseDepartment(0);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 6; }));
        QCOMPARE(m_queries.last(), QStringLiteral("status=inactive&page=1"));
    }

    void pagingNeedsBothKeys()
    {
        m_totalPages = 2;
        // Page 2 of 2 even for the first request, so the last page offers no further one.
        m_override = kjson::serialize(staffPage(2, 2, 1, 3));
        StaffScreen *screen = open();
        QVERIFY(!more(screen)->isVisible());
        boost::json::object page = staffPage(1, 1, 1, 3);
        // Without both keys the screen cannot know of a next page and must not offer one.
        page.erase("page");
        page.erase("total_pages");
        m_override = kjson::serialize(page);
        screen->reload();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 2; }));
        kDrainEvents();
        QVERIFY(!more(screen)->isVisible());
        QVERIFY(!StaffPage::fromJson(page).hasMore());
        // The offer rests on the page numbers, 1 of 2, and not on how many items came.
        QVERIFY(StaffPage::fromJson(staffPage(1, 2, 1, 1)).hasMore());

        // A list of items that is not a list reads as none; other entries are skipped.
        page["items"] = "none";
        m_override = kjson::serialize(page);
        screen->reload();
        // An item list of the wrong kind empties the rows of the load before.
        QVERIFY(kWaitFor([screen] { return screen->items().isEmpty(); }));
        // Of three entries only the person is kept, so one item remains.
        page["items"] = boost::json::array{1, "x", person(9, "Só")};
        m_override = kjson::serialize(page);
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 1; }));
    }

    void aNextPageOfAnOlderListIsDropped()
    {
        StaffScreen *screen = open();
        Held held;
        // Takes over the path with a handler that may answer later. Keeping the shared pointer
        // keeps the exchange open until the test responds.
        m_env->server->onRaw("GET", kPath, [this, &held](std::shared_ptr<KLocalHttpExchange> ex) {
            m_queries.append(KScreenTestEnv::ownQuery(ex->request()));
            if (ex->request().queryValue("page") == u"2") {
                held.append(ex);
                return;
            }
            // Other pages get ids 900 and 901, which the default handler would not give, so the
            // new list is easy to recognise.
            ex->respondJson(200, kjson::serialize(staffPage(1, 3, 900, 2)));
        });
        more(screen)->click();
        QVERIFY(kWaitFor([&held] { return held.size() == 1; }));
        QVERIFY(screen->loadingMore());
        // Chosen while page 2 of the old list is still unanswered, which makes that answer stale.
        screen->chooseStatus(QStringLiteral("inactive"));
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 2; }));
        // Sent only after the new list is in place. Were it appended, there would be 22 items
        // instead of 2.
        held.first()->respondJson(200, kjson::serialize(staffPage(2, 3, 200, 20)));
        kDrainEvents();
        QCOMPARE(screen->items().size(), 2);
        QCOMPARE(screen->items().first().id, 900);
        // Dropping the answer must also end the loading state, or the button for the next page
        // would stay disabled.
        QVERIFY(!screen->loadingMore());
        QVERIFY(more(screen)->isVisible() && more(screen)->isEnabled());
    }

    void rowsShowStatusAndPhoto()
    {
        boost::json::object page = staffPage(1, 1, 1, 0);
        boost::json::object withPhoto = person(1, "Ana");
        withPhoto["photo"] = "/uploads/people/1.jpg";
        boost::json::object noCode = person(2, "Bo", false);
        // Removing the code and the department shows what a row does without them: "-" in the
        // subtitle and one chip less.
        noCode.erase("code");
        noCode.erase("department");
        page["items"] = boost::json::array{withPhoto, noCode};
        m_override = kjson::serialize(page);
        StaffScreen *screen = open();
        const KRecordRowData active = *list(screen)->rowData(0);
        QCOMPARE(active.stripe, std::optional<QColor>(QColor(0x16, 0xA3, 0x4A)));
        // The department chip comes first and the status chip second. The other row has no
        // department, so its status chip is at index 0.
        QCOMPARE(active.chips.size(), 2);
        QCOMPARE(active.chips[1].color, std::optional<QColor>(QColor(0x16, 0xA3, 0x4A)));
        QCOMPARE(active.leadingImage, QStringLiteral("/uploads/people/1.jpg"));
        QCOMPARE(active.subtitle, QStringLiteral("Matrícula: C1"));

        const KRecordRowData inactive = *list(screen)->rowData(1);
        QCOMPARE(inactive.stripe, std::optional<QColor>(QColor(0xC8, 0xCD, 0xD8)));
        QCOMPARE(inactive.chips.size(), 1);
        QCOMPARE(inactive.chips[0].color, std::optional<QColor>(QColor(0x47, 0x55, 0x69)));
        QCOMPARE(inactive.subtitle, QStringLiteral("Matrícula: -"));
        // Without a photo the row falls back to an icon with its own colour and ground.
        QVERIFY(inactive.leadingImage.isEmpty());
        QVERIFY(!inactive.leadingIcon.isNull());
        QCOMPARE(inactive.leadingColor, QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(inactive.leadingGround, std::optional<QColor>(QColor(0xEF, 0xF4, 0xFD)));

        m_env->recordScreens();
        auto *row = qobject_cast<QAbstractButton *>(list(screen)->rowWidget(1));
        QVERIFY(row);
        // The card opens with the person of the clicked row and sends no request of its own for
        // it.
        row->click();
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<StaffDetailScreen *>(); }));
        QCOMPARE(m_env->window->findChild<StaffDetailScreen *>()->person().name,
                 QStringLiteral("Bo"));
    }

    void theCardShowsWhatTheRecordHolds()
    {
        m_env->recordScreens();
        // Set before the card is built, since the profile button depends on this permission.
        KSession::instance().setPermissions(
            kjson::parse("{\"attendance.approve\":true}")->as_object());
        boost::json::object full = person(5, "Ana");
        full["kana"] = "アナ";
        full["phone"] = "(053) 1";
        full["email"] = "a@b.jp";
        full["web_url"] = "https://core.brisel.test/modules/staff/view.php?id=5";
        auto *card = new StaffDetailScreen(StaffPerson::fromJson(full));
        kDetach(m_env->navigator->push(card), QStringLiteral("test"));
        kDrainEvents();
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("staff-detail-kana")));
        // One button for the phone and one for the mail address.
        QCOMPARE(card->findChild<KContactActions *>()->buttons().size(), 2);
        QVERIFY(card->findChild<KOpenWebButton *>()->isOffered());
        auto *profile =
            card->findChild<QAbstractButton *>(QStringLiteral("staff_attendance_profile"));
        QVERIFY(profile);
        profile->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("AttendanceProfileScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "staffId"), 5);
        // The default of -1 tells a value sent as 0 from a key that is missing: both other ids
        // must really be there as 0.
        QCOMPARE(kjson::integer(m_env->made.last().values, "userId", -1), 0);
        QCOMPARE(kjson::integer(m_env->made.last().values, "outsourcedId", -1), 0);

        // Id 0, the reading equal to the name, no contact data, an untrusted page.
        boost::json::object bare = person(0, "Bo");
        bare["kana"] = "Bo";
        bare.erase("code");
        bare["web_url"] = "https://elsewhere.example/p";
        // Each part has its own reason to be absent: the kana equals the name, and id 0 has no
        // attendance profile. The web page is on another host than the first card's, so its button
        // is not offered.
        auto *second = new StaffDetailScreen(StaffPerson::fromJson(bare));
        QVERIFY(!second->findChild<QWidget *>(QStringLiteral("staff-detail-kana")));
        QVERIFY(!second->findChild<QAbstractButton *>(QStringLiteral("staff_attendance_profile")));
        QVERIFY(second->findChild<KContactActions *>()->buttons().isEmpty());
        QVERIFY(!second->findChild<KOpenWebButton *>()->isOffered());
        QCOMPARE(StaffPerson::fromJson(bare).codeLine(), QStringLiteral("Matrícula: -"));
        // Never pushed to the navigator, so the test deletes it itself.
        delete second;

        // Without the permission no profile button, whatever the id.
        KSession::instance().setPermissions({});
        auto *third = new StaffDetailScreen(StaffPerson::fromJson(full));
        QVERIFY(!third->findChild<QAbstractButton *>(QStringLiteral("staff_attendance_profile")));
        delete third;
    }

    void failuresKeepTheRowsQuietly()
    {
        // Set before the screen opens, so the very first load fails and there are no rows to keep.
        m_status = 500;
        StaffScreen *screen = open();
        QVERIFY(screen->showsFailure());
        m_status = 200;
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 20; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());

        m_status = 500;
        screen->reload();
        // Query 1 failed, query 2 filled the list, and this one fails with rows on screen: no
        // pane, no message, and the 20 rows stay.
        QVERIFY(kWaitFor([this] { return m_queries.size() == 3; }));
        kDrainEvents();
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(screen->items().size(), 20);

        // A failed next page: nothing shown, the button back, the same page asked again.
        more(screen)->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 4; }));
        // A failed page must end the loading state too, so that the button can be used again.
        QVERIFY(kWaitFor([screen] { return !screen->loadingMore(); }));
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(more(screen)->isVisible() && more(screen)->isEnabled());
        m_status = 200;
        more(screen)->click();
        QVERIFY(kWaitFor([screen] { return screen->items().size() == 40; }));
        // Both queries ask for page 2: a failure does not move the page on, so no 20 people are
        // left out of the list.
        QCOMPARE(m_queries.mid(3), (QStringList{"status=active&page=2", "status=active&page=2"}));
    }
};

QTEST_MAIN(TstStaff)
#include "tst_staff.moc"
