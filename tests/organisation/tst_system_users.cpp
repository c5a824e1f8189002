/*
 * Drives a SystemUsersScreen in a test window against a local server whose GET and POST handlers
 * record what the screen sends and answer from members of the test class. A test sets those
 * members, opens the screen, acts on it through widgets, painted buttons or its own methods, then
 * compares the recorded traffic with exact strings. The handlers read the members when a request
 * arrives, so a new answer must be set before the action that fetches it. Requests run through the
 * event loop, so the tests wait for a count or a visible change before they compare.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/organisation/system_users_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/users_page.php");

// Builds an active, unprotected user with all its buttons; tests erase or overwrite members to get
// the other cases. The id also goes into the detail, while the edit address is the same for all
// ids.
boost::json::object userRecord(int id, const char *name)
{
    return boost::json::object{
        {"id", id},
        {"name", name},
        {"email", "u@b.jp"},
        {"role", boost::json::object{{"label", "Gerente"}, {"variant", "manager"}}},
        {"kind", boost::json::object{{"key", "person"}, {"label", "Pessoa"}}},
        {"link", boost::json::object{{"label", "Colab"}, {"type", "staff"}}},
        {"is_active", true},
        {"edit_url", "https://core.brisel.test/modules/settings/user_edit.php?id=1"},
        {"detail", boost::json::object{{"route", "native_page"},
                                       {"id", id},
                                       {"label", "Ficha"},
                                       {"args", boost::json::object{{"page", "user"}}}}}};
}

// Without labels the page has no "t" member at all. The count text holds :count twice and the
// activate message holds %s twice, so that a test can tell replacing all marks from replacing the
// first.
boost::json::object usersPage(boost::json::array rows, bool labels = true)
{
    boost::json::object page{
        {"tabs", boost::json::array{boost::json::object{
                                        {"key", "list"}, {"label", "Pessoas"}, {"count", 3}},
                                    boost::json::object{{"key", "agent"}, {"label", "Agentes"}}}},
        {"roles", boost::json::array{boost::json::object{
                      {"key", "manager"}, {"label", "Gerente"}, {"count", 2}}}},
        {"kpis", boost::json::object{{"active", 3}, {"inactive", 1}}},
        {"rows", std::move(rows)},
    };
    if (labels)
        page["t"] = boost::json::object{
            {"settings_users_title", "Usuários"},
            {"settings_user_filter_results_count", ":count encontrados (:count)"},
            {"settings_user_toggle_modal_title", "Acesso"},
            {"settings_user_toggle_activate_message", "Ativar %s? (%s)"},
            {"settings_users_action_archive", "Arquivar"},
            {"settings_users_action_restore", "Restaurar"}};
    return page;
}

} // namespace

/// The system users page against a loopback server: the queries of tabs, archive and filters,
/// the labels, the layouts, the painted buttons and the confirmed actions.
class TstSystemUsers : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QStringList m_queries;
    QList<QByteArray> m_posts;
    QByteArray m_page;
    int m_postStatus = 200;
    QByteArray m_postAnswer;

    // Returns once a page or a failure has arrived, so the first GET is already in m_queries when
    // a page is there. A test that needs another answer sets m_page before calling this.
    SystemUsersScreen *open(QSize size = QSize(420, 860))
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new SystemUsersScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    /// Clicks the painted button `key` with the mouse.
    static void click(SystemUsersScreen *screen, const QString &key)
    {
        const SystemUsersView::Hit hit = screen->view()->find(key);
        QVERIFY2(hit.row >= 0, qPrintable(key));
        // The buttons are painted, not widgets, so the click goes to the viewport at the centre of
        // the rectangle that find() reported.
        QTest::mouseClick(screen->view()->viewport(), Qt::LeftButton, {}, hit.rect.center());
    }
    // Also false when the button is not there, which lets the tests use it as a wait condition
    // while a page is still loading.
    static bool enabled(SystemUsersScreen *screen, const QString &key)
    {
        const SystemUsersView::Hit hit = screen->view()->find(key);
        return hit.row >= 0 &&
               screen->view()->usersModel()->users()[hit.row].buttons[hit.button].enabled;
    }
    // Null while no such button exists in the window, so it serves both to wait for the dialog and
    // to prove that none was opened.
    QAbstractButton *confirmButton(const char *name) const
    {
        return m_env->window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, so changes to the page or the post answer do
    // not leak into the next one.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_queries.clear();
        m_posts.clear();
        m_postStatus = 200;
        m_postAnswer = "{\"message\":\"Feito\"}";
        // Bo is protected and has no is_active, so he is the locked and inactive row; Ana, id 3,
        // is the ordinary one.
        boost::json::object locked = userRecord(7, "Bo");
        locked["protected"] = true;
        locked.erase("is_active");
        m_page = kjson::serialize(usersPage({userRecord(3, "Ana"), locked}));
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &request) {
            m_posts.append(kBodyOf(request));
            return KScript::json(m_postStatus, m_postAnswer);
        });
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            m_queries.append(KScreenTestEnv::ownQuery(request));
            return KScript::json(200, m_page);
        });
    }
    void cleanup() { m_env.reset(); }

    // The steps build on each other: a filter keeps those set before it, and the running size of
    // m_queries tells which step's request has arrived.
    void queriesFollowTabsArchiveAndFilters()
    {
        SystemUsersScreen *screen = open();
        QCOMPARE(m_queries.first(), QStringLiteral("tab=list&scope=active&status=active"));
        screen->setFilter(QStringLiteral("role"), QStringLiteral("manager"));
        QVERIFY(kWaitFor([this] { return m_queries.size() == 2; }));
        QCOMPARE(m_queries.last(),
                 QStringLiteral("tab=list&scope=active&status=active&role=manager"));
        auto *link = screen->findChild<QComboBox *>(QStringLiteral("su_link_all"));
        QVERIFY(link);
        // QComboBox does not emit activated when its index is set from code, so the signal is sent
        // by hand; entry 3 stands for link=unlinked.
        Q_EMIT link->activated(3);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 3; }));
        QCOMPARE(m_queries.last(),
                 QStringLiteral("tab=list&scope=active&status=active&role=manager&link=unlinked"));
        auto *search = screen->findChild<KSearchField *>(QStringLiteral("su_search"));
        // The blanks around the word must not reach the server: " ana " is sent as q=ana.
        QTest::keyClicks(search, " ana ");
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return m_queries.size() == 4; }));
        QVERIFY(m_queries.last().endsWith(u"&q=ana"));

        screen->findChild<KTabButton *>(QStringLiteral("su_archive"))->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 5; }));
        // Entering the archive drops role, link and search together and asks for status=all.
        QCOMPARE(m_queries.last(), QStringLiteral("tab=list&scope=archived&status=all"));
        // The server records the query before the screen has its answer, so the status box may
        // still be there for a moment and its removal has to be waited for.
        QVERIFY(kWaitFor([screen] {
            return !screen->findChild<QComboBox *>(QStringLiteral("su_status_active"));
        }));
        QVERIFY(!screen->findChild<QComboBox *>(QStringLiteral("su_status_all")));
        QVERIFY(search->text().isEmpty());

        // A tab chip, the chosen one too, starts again with the filters reset.
        screen->findChild<KTabButton *>(QStringLiteral("su_tab_list"))->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 6; }));
        QCOMPARE(m_queries.last(), QStringLiteral("tab=list&scope=active&status=active"));
        // A role is set first so that the click on the tab already chosen has something to reset:
        // the eighth query must be without role=manager.
        screen->setFilter(QStringLiteral("role"), QStringLiteral("manager"));
        QVERIFY(kWaitFor([this] { return m_queries.size() == 7; }));
        screen->findChild<KTabButton *>(QStringLiteral("su_tab_list"))->click();
        QVERIFY(kWaitFor([this] { return m_queries.size() == 8; }));
        QCOMPARE(m_queries.last(), QStringLiteral("tab=list&scope=active&status=active"));
    }

    void labelsFallBackToTheirKeys()
    {
        // A screen that has loaded nothing has a built-in English title; after a page without
        // labels the title is the bare label key.
        QCOMPARE(SystemUsersScreen().titleText(), QStringLiteral("System users"));
        m_page = kjson::serialize(usersPage({}, false));
        SystemUsersScreen *screen = open();
        QCOMPARE(screen->titleText(), QStringLiteral("settings_users_title"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("su-results"))->text(),
                 QStringLiteral("settings_user_filter_results_count"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("su-empty")));

        m_page = kjson::serialize(usersPage({userRecord(1, "A"), userRecord(2, "B")}));
        screen->reload();
        // The old page's title is the key, so the translated title shows that the reloaded page is
        // in place.
        QVERIFY(kWaitFor([screen] { return screen->titleText() == u"Usuários"; }));
        // Two rows turn ":count encontrados (:count)" into "2 encontrados (2)", with both marks
        // filled.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("su-results"))->text(),
                 QStringLiteral("2 encontrados (2)"));
        const QList<KChipButton *> chips = kStatChipsIn(screen);
        QCOMPARE(chips.size(), 5);
        // The page counts 3 active and 1 inactive, and the first chip shows 3 + 1 = 4. Counters
        // that the page leaves out read 0, as in the chip at index 3.
        QCOMPARE(kStatOf(chips[0]).value, QStringLiteral("4"));
        QCOMPARE(kStatOf(chips[3]).value, QStringLiteral("0"));
    }

    // Pins the layout limit from both sides: 900 pixels is wide, 899 is not. The width check first
    // makes sure that the screen really got the size asked for.
    void layoutAndAvatars()
    {
        SystemUsersScreen *screen = open(QSize(900, 860));
        QCOMPARE(screen->width(), 900);
        QVERIFY(screen->view()->isWide());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("su-table-head"))->isVisible());
        m_env->navigator->pop();
        kDrainEvents();
        screen = open(QSize(899, 860));
        QVERIFY(!screen->view()->isWide());

        QCOMPARE(sysusers::initial(QString()), QStringLiteral("?"));
        // The first character lies outside the 16-bit range and takes two QChars, so cutting after
        // one QChar would leave half a character.
        QCOMPARE(sysusers::initial(QStringLiteral("𠀋田")), QStringLiteral("𠀋"));
        QCOMPARE(sysusers::fillFirst(QStringLiteral("%s e %s"), QStringLiteral("Bo")),
                 QStringLiteral("Bo e %s"));
    }

    // Locking disables the toggle and archive buttons but leaves detail and edit usable.
    void lockedRowsAndTheToggle()
    {
        SystemUsersScreen *screen = open();
        QVERIFY(!enabled(screen, "su_toggle_7"));
        QVERIFY(!enabled(screen, "su_archive_7"));
        QVERIFY(enabled(screen, "su_detail_7"));
        QVERIFY(enabled(screen, "su_edit_7"));
        const sysusers::User &bo = screen->view()->usersModel()->users()[1];
        QCOMPARE(bo.statusTags.first().color, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(bo.buttons[2].icon, QStringLiteral("toggle_off"));

        // A disabled button does nothing.
        click(screen, "su_toggle_7");
        // Pending events run before the check, so a dialog opened late would still be noticed.
        kDrainEvents();
        QVERIFY(!confirmButton("confirm-ok"));

        // The toggle of an inactive user asks to activate, without danger.
        boost::json::object inactive = userRecord(7, "Bo");
        // This Bo is inactive but not protected, so his toggle becoming enabled also shows that
        // the new page has replaced the locked one.
        inactive.erase("is_active");
        m_page = kjson::serialize(usersPage({inactive}));
        screen->reload();
        QVERIFY(kWaitFor([screen] { return enabled(screen, "su_toggle_7"); }));
        click(screen, "su_toggle_7");
        QVERIFY(kWaitFor([this] { return confirmButton("confirm-ok"); }));
        auto *dialog = m_env->window->findChild<QWidget *>(QStringLiteral("confirm-dialog"));
        QVERIFY(dialog);
        // The label is looked up by its whole text: title, blank line, message. The second %s
        // stays as it is because the name fills the first one.
        bool named = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            named = named || label->text() == u"Acesso\n\nAtivar Bo? (%s)";
        QVERIFY(named);
        // Taken before the click, because a successful post is followed by a reload that must add
        // exactly one query.
        const int gets = int(m_queries.size());
        confirmButton("confirm-ok")->click();
        QVERIFY(kWaitFor([this] { return m_posts.size() == 1; }));
        // Compared byte by byte, so the order of the members counts too; target_active is 1
        // because the user was inactive.
        QCOMPARE(m_posts.first(),
                 QByteArray("{\"action\":\"toggle_active\",\"user_id\":7,\"target_active\":1}"));
        QVERIFY(kWaitFor([this, gets] { return m_queries.size() == gets + 1; }));
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Feito"; }));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));

        // Cancel posts nothing.
        QVERIFY(kWaitFor([screen] { return enabled(screen, "su_archive_7"); }));
        click(screen, "su_archive_7");
        QVERIFY(kWaitFor([this] { return confirmButton("confirm-cancel"); }));
        confirmButton("confirm-cancel")->click();
        kDrainEvents();
        QCOMPARE(m_posts.size(), 1);
    }

    void restoreWithoutMessageAndArchiveRefused()
    {
        SystemUsersScreen *screen = open();
        screen->go(QStringLiteral("archived"), QStringLiteral("list"));
        // The server sends the same rows for both scopes, so a restore button in place of the
        // archive button comes from the screen's scope alone.
        QVERIFY(kWaitFor([screen] { return screen->view()->find("su_restore_3").row >= 0; }));
        // An answer without a message still reloads the list but shows no notice.
        m_postAnswer = "{\"ok\":true}";
        click(screen, "su_restore_3");
        QVERIFY(kWaitFor([this] { return confirmButton("confirm-ok"); }));
        const int before = int(m_queries.size());
        confirmButton("confirm-ok")->click();
        QVERIFY(kWaitFor([this, before] { return m_queries.size() == before + 1; }));
        QCOMPARE(m_posts.last(), QByteArray("{\"action\":\"restore_user\",\"user_id\":3}"));
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());

        screen->go(QStringLiteral("active"), QStringLiteral("list"));
        QVERIFY(kWaitFor([screen] { return screen->view()->find("su_archive_3").row >= 0; }));
        // A refused post shows the server's message in red and leaves the list alone: the query
        // count must still equal the one taken before the confirmation.
        m_postStatus = 422;
        m_postAnswer = "{\"message\":\"Não pode\"}";
        click(screen, "su_archive_3");
        QVERIFY(kWaitFor([this] { return confirmButton("confirm-ok"); }));
        const int gets = int(m_queries.size());
        confirmButton("confirm-ok")->click();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Não pode"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(m_posts.last(), QByteArray("{\"action\":\"archive_user\",\"user_id\":3}"));
        kDrainEvents();
        QCOMPARE(m_queries.size(), gets);
    }

    void detailOpensTheNativePageAndReloadsAfter()
    {
        // Recording has to be on before the click, or the screen that it opens would not be in the
        // list.
        m_env->recordScreens();
        boost::json::object web = userRecord(4, "Web");
        // User 4 has a detail route other than native_page and an edit address on another host,
        // and gets neither button.
        web["detail"] = boost::json::object{{"route", "web"}};
        web["edit_url"] = "https://elsewhere.example/u/4";
        m_page = kjson::serialize(usersPage({userRecord(3, "Ana"), web}));
        SystemUsersScreen *screen = open();
        QVERIFY(screen->view()->find("su_detail_4").row < 0);
        QVERIFY(screen->view()->find("su_edit_4").row < 0);
        click(screen, "su_detail_3");
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("NativePageScreen"));
        // Counted while the detail page is on top, so the one extra query belongs to the return to
        // the list.
        const int gets = int(m_queries.size());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this, gets] { return m_queries.size() == gets + 1; }));
    }
};

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included here; without it
// the class has no meta-object and does not link.
QTEST_MAIN(TstSystemUsers)
#include "tst_system_users.moc"
