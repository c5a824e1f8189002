/*
 * Drives the calendar finder and its picker sheet through their widgets, with a local HTTP server
 * giving the answers. Most tests call openFinder, which sets the page handler, pushes the screen
 * and waits for its load, then openSheet, which presses the screen's button and waits for the
 * sheet. From there they check rows, type or press buttons, and compare the result with the
 * requests the server saw or with the text held in the preferences. Searches and some ticket
 * requests are held back, so a test decides when an answer arrives. Team writes finish later than
 * the click that starts them and must be settled before they are compared.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/timers.h"
#include "multipart.h"
#include "screens/calendar/availability_picker_sheet.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "url_recorder.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

namespace {

// The page and its searches share this path; only `q` tells them apart.
const QString kPickPath = QStringLiteral("/api/mobile/brisel/v1/calendar_availability_page.php");
const QString kPickTicket = QStringLiteral("/api/mobile/v1/browser_ticket.php");

// The finder's page for the week of 6 May: Ana (7, the user) and room 12 chosen; the picker
// lists four people (Luiz's department holds "ana"), three departments (one empty, one whose
// members are no list) and two resources.
QByteArray pickPage(const QByteArray &poll = {})
{
    // `poll` is pasted in behind the picker object, so it must be empty or begin with a comma, as
    // pickPoll's text does.
    return "{\"range\":{\"start\":\"2024-05-06\",\"end\":\"2024-05-10\"},"
           "\"selection\":{\"users\":[{\"id\":7,\"name\":\"Ana\"}],"
           "\"resources\":[{\"key\":\"room:12\",\"label\":\"Sala A\"}]},"
           "\"days\":[],"
           "\"picker\":{\"people\":[{\"id\":7,\"name\":\"Ana\",\"department\":\"Vendas\",\"self\":"
           "true},"
           "{\"id\":8,\"name\":\"Bo\",\"department\":\"Obras\"},"
           "{\"id\":9,\"name\":\"Luiz\",\"department\":\"CAMPANAS\"},"
           "{\"id\":10,\"name\":\"Duda\",\"department\":\"Obras\"}],"
           "\"departments\":[{\"id\":1,\"name\":\"Obras\",\"member_ids\":[8,10]},"
           "{\"id\":2,\"name\":\"Vazio\",\"member_ids\":[]},"
           "{\"id\":3,\"name\":\"Quebrado\",\"member_ids\":\"8\"}],"
           "\"resources\":[{\"key\":\"room:12\",\"label\":\"Sala A\",\"kind\":\"room\"},"
           "{\"key\":\"car:3\",\"label\":\"Van\",\"kind\":\"vehicle\",\"sub\":\"ABC-1234\"}]}" +
           poll + "}";
}

// The links are pasted in unescaped, so they must hold no quote or backslash. An empty `createUrl`
// still leaves `can_create` true and the list link in place.
QByteArray pickPoll(const QByteArray &createUrl,
                    const QByteArray &listUrl = "/modules/calendar/polls/")
{
    return ",\"schedule_poll\":{\"can_create\":true,\"create_url\":\"" + createUrl +
           "\",\"create_label\":\"Criar enquete\",\"list_url\":\"" + listUrl +
           "\",\"list_label\":\"Enquetes\"}";
}

// Turns the push's QVariant task into a void one for kDetach, so openFinder can go on without
// waiting for the push's result.
QCoro::Task<void> pickPush(KNavigator *navigator, QWidget *page)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant ended = co_await std::move(pushed);
    Q_UNUSED(ended);
}

// Qt takes a plain function as message handler, which can capture nothing, so the earlier handler
// and the log live in globals.
QtMessageHandler g_pickPrevious = nullptr;
QStringList g_pickLog;
void pickRecordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The text is both kept and passed on, so recording does not take messages away from the
    // earlier handler.
    g_pickLog << text;
    if (g_pickPrevious)
        g_pickPrevious(type, context, text);
}

} // namespace

// QtTest runs init and cleanup around every test slot, and around every row of a slot that has a
// `_data` partner, so nothing set in m_env carries over between rows.
class TstAvailabilityPicker : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read when a request is answered, not when the handler is set, so a second openFinder also
    // changes what later page requests get.
    QByteArray m_page;
    // Unanswered searches in order of arrival. takeFirst answers the oldest and removes it, so a
    // size of 1 afterwards means another search is waiting.
    QList<std::shared_ptr<KLocalHttpExchange>> m_searches;
    // The screen opened last; each openFinder replaces it.
    CalendarAvailabilityScreen *m_finder = nullptr;

    // Holds page loads and searches alike, oldest first, so tests compare its size before and
    // after an action and read the newest with last().
    QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPickPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Page requests answer at once; searches (with `q`) wait in `m_searches`.
    void openFinder(QByteArray page)
    {
        m_page = std::move(page);
        m_env->server->onRaw("GET", kPickPath,
                             [this](std::shared_ptr<KLocalHttpExchange> exchange) {
                                 // A request whose `q` is missing or empty counts as a page load.
                                 if (exchange->request().queryValue(QStringLiteral("q")).isEmpty())
                                     exchange->respondJson(200, m_page);
                                 else
                                     m_searches << exchange;
                             });
        kjson::Object values;
        values["focus"] = "2024-05-06";
        QWidget *page2 =
            KScreenRegistry::make(QStringLiteral("CalendarAvailabilityScreen"), values);
        m_finder = qobject_cast<CalendarAvailabilityScreen *>(page2);
        kDetach(pickPush(m_env->navigator, page2), QStringLiteral("test push"));
        // Having a page is not enough: a load still running could add requests to the counts the
        // tests take next. A failing QVERIFY returns from this helper only, and the calling test
        // continues.
        QVERIFY(kWaitFor(
            [&] { return m_finder->page().has_value() && !m_finder->loadCycle().isLoading(); }));
    }
    // Gives null when no sheet shows up in time, which is why the wait's own result is not looked
    // at. The search starts at the window, not at the finder.
    AvailabilityPickerSheet *openSheet()
    {
        m_finder->findChild<QPushButton *>(QStringLiteral("av-open-picker"))->click();
        AvailabilityPickerSheet *sheet = nullptr;
        kWaitFor([&] {
            return (sheet = m_env->window->findChild<AvailabilityPickerSheet *>()) != nullptr;
        });
        return sheet;
    }
    // Looks in the model, so rows hidden by the filter are found too. People go by numeric id (8),
    // departments by a name such as "av-dept-1", resources by their key ("car:3"). Gives null when
    // no row has the key.
    static QStandardItem *row(AvailabilityPickerSheet *sheet, const QString &list,
                              const QVariant &key)
    {
        auto *view = sheet->findChild<QListView *>(list);
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        for (int index = 0; index < model->rowCount(); ++index)
            if (model->item(index)->data(AvailabilityPickerSheet::kRoleKey) == key)
                return model->item(index);
        return nullptr;
    }
    static QStringList shownPeople(AvailabilityPickerSheet *sheet)
    {
        QStringList out;
        auto *view = sheet->findChild<QListView *>(QStringLiteral("av-people"));
        // With no match the whole list is hidden while its rows may not be marked so, hence this
        // check before the rows are looked at.
        if (view->isHidden())
            return out;
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        for (int index = 0; index < model->rowCount(); ++index)
            if (!view->isRowHidden(index))
                out << model->item(index)->text().section(u'\n', 0, 0);
        // Only the first line of each text was taken, so a name with a second line below it is
        // compared as the name alone.
        return out;
    }
    // Gives the raw JSON, so comparisons also cover the order of teams and fields and those the
    // sheet does not know. An unset key gives a null text.
    static QString storedText()
    {
        return KPrefs::instance().getString(AvailabilityTeamStore::kKey).value_or(QString());
    }
    // Goes through the name dialog as a user would. The sheet must have at least one person
    // chosen, since the save button is disabled otherwise.
    void saveTeamAs(AvailabilityPickerSheet *sheet, const QString &name)
    {
        sheet->findChild<QPushButton *>(QStringLiteral("av-save-team"))->click();
        QLineEdit *field = nullptr;
        QVERIFY(kWaitFor([&] {
            return (field = m_env->window->findChild<QLineEdit *>(
                        QStringLiteral("av-team-name"))) != nullptr;
        }));
        field->setText(name);
        m_env->window->findChild<QPushButton *>(QStringLiteral("av-team-save"))->click();
        // The dialog must be gone before the next call, or that call would find this old field
        // instead of its own.
        QVERIFY(kWaitFor([&] {
            return !m_env->window->findChild<QLineEdit *>(QStringLiteral("av-team-name"));
        }));
        settleWrites();
    }
    /// Waits until the teams' writes asked so far have reached the disk and been answered.
    static void settleWrites()
    {
        kAwait(KPrefs::instance().flush());
        // The flush covers the disk; pending events must still run before the sheet has taken in
        // the outcome.
        kDrainEvents();
    }
    /// From now on the preferences database refuses every write of the saved teams.
    static void refuseTeamWrites()
    {
        // A second connection to the same file is enough: triggers are part of the database, so
        // they also act on the writes KPrefs makes.
        const QString path = KPrefs::instance().filePath();
        QVERIFY(!path.isEmpty());
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // Two triggers, as a write may reach the table as an insert or as an update. ABORT undoes
        // the statement and makes it fail, so the row stored before stays. The WHEN clause leaves
        // other keys writable.
        const QByteArray sql =
            "CREATE TRIGGER refuse_teams_insert BEFORE INSERT ON prefs WHEN NEW.key = '" +
            QByteArray(AvailabilityTeamStore::kKey) +
            "' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuse_teams_update BEFORE UPDATE ON prefs WHEN NEW.key = '" +
            QByteArray(AvailabilityTeamStore::kKey) +
            "' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

private Q_SLOTS:
    // The sheet's texts are compared in Portuguese, so the language is fixed here.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900), QStringList{}, "pt"); }
    void cleanup()
    {
        // Held exchanges are let go first, so none outlives the environment whose server made
        // them.
        m_searches.clear();
        m_env.reset();
    }

    void storedTeams_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("teams");
        // A null text means the key is never written, as opposed to being written with something
        // unusable.
        QTest::newRow("nothing") << QString() << 0;
        QTest::newRow("not json") << "not json" << 0;
        // This parses as JSON but is no list, so it gives no teams, even though the object has a
        // name.
        QTest::newRow("an object") << "{\"name\":\"Ops\"}" << 0;
        // Only the middle entry counts: 3 and "x" are skipped without spoiling the team between
        // them.
        QTest::newRow("entries that are no team")
            << "[3,{\"name\":\"Ops\",\"ids\":[7],\"colour\":\"red\"},\"x\"]" << 1;
    }
    void storedTeams()
    {
        QFETCH(QString, stored);
        QFETCH(int, teams);
        if (!stored.isNull())
            KPrefs::instance().setString(AvailabilityTeamStore::kKey, stored);
        QCOMPARE(AvailabilityTeamStore::load().size(), teams);
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        QVERIFY(sheet);
        auto *none = sheet->findChild<QLabel *>(QStringLiteral("av-no-teams"));
        // The label exists only while there are no teams; it is not merely hidden.
        QCOMPARE(none != nullptr, teams == 0);
        if (none)
            QCOMPARE(none->text(), QString("Nenhum time salvo (ficam salvos só neste aparelho)."));
        if (teams == 1) {
            // A write keeps what a stored team had besides its name and ids.
            saveTeamAs(sheet, QStringLiteral("Nova"));
            // "Nova" gets ids [7] because only Ana is chosen; room 12 is not part of a team. The
            // entries 3 and "x" are gone after this write, while "colour" stays.
            QCOMPARE(storedText(), QString("[{\"name\":\"Ops\",\"ids\":[7],\"colour\":\"red\"},{"
                                           "\"name\":\"Nova\",\"ids\":[7]}]"));
        }
    }

    void searchFiltersAtOnceThenAsksTheServer()
    {
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        QVERIFY(sheet);
        QCOMPARE(shownPeople(sheet), QStringList({"Ana (eu)", "Bo", "Luiz", "Duda"}));
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("av-search"));
        // Counted after the sheet is open, so the page load is not mistaken for a search.
        const int before = queries().size();
        QTest::keyClicks(field, "ANA");
        // Matching ignores case and covers departments: "ANA" finds Ana by name and Luiz through
        // "CAMPANAS". This is checked before any answer has come.
        QCOMPARE(shownPeople(sheet), QStringList({"Ana (eu)", "Luiz"}));
        QVERIFY(kWaitFor([&] { return m_searches.size() == 1; }));
        // Three keystrokes made one request, as the search waits on a timer instead of going out
        // per key.
        QCOMPARE(queries().size(), before + 1);
        // A search sends the current choice and the finder's settings along with `q`, and keeps
        // the typed case.
        QCOMPARE(queries().last(),
                 QString("start=2024-05-06&end=2024-05-06&hour_from=8&hour_to=19&min_minutes=30"
                         "&users=7&resources=room:12&q=ANA"));
        // The text changes while the server thinks: its answer for "ANA" counts no more.
        QTest::keyClicks(field, "X");
        // The field now reads "ANAX", which matches nobody in the page, so the list gives way to
        // the label.
        QCOMPARE(shownPeople(sheet), QStringList());
        QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("av-people-none"))->isHidden());
        m_searches.takeFirst()->respondJson(
            200, "{\"picker\":{\"people\":[{\"id\":30,\"name\":\"Old\"}]}}");
        QVERIFY(kWaitFor([&] { return m_searches.size() == 1; }));
        QCOMPARE(shownPeople(sheet), QStringList());
        m_searches.takeFirst()->respondJson(
            200, "{\"picker\":{\"people\":[{\"id\":31,\"name\":\"Anax\"}]}}");
        // Id 31 is not in the page's picker, so this row can only come from the server's answer.
        QVERIFY(kWaitFor([&] { return shownPeople(sheet) == QStringList{"Anax"}; }));
        // A failed search keeps the local results.
        field->setText(QStringLiteral("bo"));
        QVERIFY(kWaitFor([&] { return m_searches.size() == 1; }));
        m_searches.takeFirst()->respondJson(500, "{\"message\":\"down\"}");
        // The failure must have been handled before the next check; otherwise "Bo" would be there
        // simply because nothing had happened yet.
        QVERIFY(kSettle());
        QCOMPARE(shownPeople(sheet), QStringList({"Bo"}));
        // Blanks show everybody and send nothing.
        const int asked = queries().size();
        field->setText(QStringLiteral("   "));
        QCOMPARE(shownPeople(sheet).size(), 4);
        // An unchanged request count alone would prove little, as a running timer could still send
        // a search later.
        QVERIFY(!sheet->findChild<KTimer *>()->isActive());
        QCOMPARE(queries().size(), asked);
    }

    void rowsAreSizedByTheirTextsThroughFilterAndFont()
    {
        // The people list keeps its rows' heights: each must still be what the plain delegate
        // measures, for rows of one and two lines, while the filter hides and shows rows,
        // when a row is checked, and after the list's font changes.
        const kjson::Object picker =
            kjson::parse("{\"people\":[{\"id\":1,\"name\":\"Ana\",\"department\":"
                         "\"Vendas\"},{\"id\":2,\"name\":\"Bo\"},{\"id\":3,\"name\":"
                         "\"Ana Beatriz de Souza Lima\",\"department\":\"Obras e manutenção\"}]}")
                ->as_object();
        // Built directly, with no finder or server page: person 2 starts chosen and no resource
        // is.
        AvailabilityPickerSheet sheet(picker, {2}, {}, QStringLiteral("pt"));
        sheet.resize(640, 800);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto *view = sheet.findChild<QListView *>(QStringLiteral("av-people"));
        // The yardstick: same model, spacing, frame and size, but Qt's own delegate. It is
        // declared after the sheet and so destroyed first, before the model it borrows.
        QListView plain;
        plain.setModel(view->model());
        plain.setSpacing(view->spacing());
        plain.setFrameShape(QFrame::NoFrame);
        plain.resize(view->size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // A height that differs is added behind the name, so a mismatch shows in the comparison: a
        // good row gives "Ana", a bad one "Ana" and then its height. `plain` is not filtered, so
        // it can measure every row.
        const auto shownAndSizes = [&] {
            QStringList out;
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                if (view->isRowHidden(row))
                    continue;
                const QModelIndex index = view->model()->index(row, 0);
                const int height = view->visualRect(index).height();
                out << index.data().toString().section(u'\n', 0, 0);
                if (height != plain.visualRect(index).height())
                    out << QString::number(height);
            }
            return out;
        };
        const QStringList everybody{"Ana", "Bo", "Ana Beatriz de Souza Lima"};
        QCOMPARE(shownAndSizes(), everybody);
        const int twoLines = view->visualRect(view->model()->index(0, 0)).height();
        // Ana has a department and Bo has none, so this confirms that both row heights really
        // occur in the test.
        QVERIFY(twoLines > view->visualRect(view->model()->index(1, 0)).height());
        auto *field = sheet.findChild<QLineEdit *>(QStringLiteral("av-search"));
        QTest::keyClicks(field, "an");
        QCOMPARE(shownAndSizes(), QStringList({"Ana", "Ana Beatriz de Souza Lima"}));
        // Bo is hidden by "an" but stays chosen: the filter changes what is shown, not the choice.
        QCOMPARE(sheet.users(), QList<qint64>({2}));
        field->clear();
        QCOMPARE(shownAndSizes(), everybody);
        QCOMPARE(row(&sheet, "av-people", 2)->checkState(), Qt::Checked);
        // The click lands in the middle of the row, so the whole row toggles, not just its check
        // box. The new id goes to the end: {2} becomes {2, 1}.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        QCOMPARE(sheet.users(), QList<qint64>({2, 1}));
        QCOMPARE(shownAndSizes(), everybody);
        QFont larger = view->font();
        // QFontInfo gives the size really used; QFont's own pixelSize is -1 when the font was set
        // in points.
        larger.setPixelSize(QFontInfo(larger).pixelSize() * 2);
        view->setFont(larger);
        plain.setFont(larger);
        QCOMPARE(shownAndSizes(), everybody);
        // Matching `plain` is not enough if the new font had no effect on either list, so the
        // height must also have grown.
        QVERIFY(view->visualRect(view->model()->index(0, 0)).height() > twoLines);
    }

    void departmentsPeopleAndTheCount()
    {
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        QVERIFY(sheet);
        auto *count = sheet->findChild<QLabel *>(QStringLiteral("av-count"));
        // The count adds people and resources: Ana and room 12 make 2.
        QCOMPARE(count->text(), QString("2 selecionado(s)"));
        QStandardItem *obras = row(sheet, "av-depts", "av-dept-1");
        QStandardItem *empty = row(sheet, "av-depts", "av-dept-2");
        QStandardItem *broken = row(sheet, "av-depts", "av-dept-3");
        QCOMPARE(obras->text(), QString("Obras\n2"));
        // Members given as the text "8" are no list and count as none, so the department stays in
        // the list with 0.
        QCOMPARE(broken->text(), QString("Quebrado\n0"));
        obras->setCheckState(Qt::Checked);
        // Members go behind those already chosen, in the department's order. With room 12 that
        // makes the 4 expected below.
        QCOMPARE(sheet->users(), QList<qint64>({7, 8, 10}));
        QCOMPARE(row(sheet, "av-people", 10)->checkState(), Qt::Checked);
        QCOMPARE(count->text(), QString("4 selecionado(s)"));
        // Unchecking one member unchecks the department; unchecking it removes all members.
        row(sheet, "av-people", 8)->setCheckState(Qt::Unchecked);
        // The department's check follows its members: with 8 gone only 10 is left, and putting 8
        // back checks it again.
        QCOMPARE(obras->checkState(), Qt::Unchecked);
        row(sheet, "av-people", 8)->setCheckState(Qt::Checked);
        QCOMPARE(obras->checkState(), Qt::Checked);
        obras->setCheckState(Qt::Unchecked);
        QCOMPARE(sheet->users(), QList<qint64>({7}));
        // "All members chosen" would hold trivially for a department with none, so its check must
        // fall back at once and leave the choice as it was.
        for (QStandardItem *none : {empty, broken}) {
            none->setCheckState(Qt::Checked);
            QCOMPARE(none->checkState(), Qt::Unchecked);
            QCOMPARE(sheet->users(), QList<qint64>({7}));
        }
        row(sheet, "av-resources", "car:3")->setCheckState(Qt::Checked);
        QCOMPARE(row(sheet, "av-resources", "car:3")->text(), QString("Van\nABC-1234"));
        // Ana, room 12 and the van.
        QCOMPARE(count->text(), QString("3 selecionado(s)"));
    }

    void teamsSaveReplaceAndApply()
    {
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        QVERIFY(sheet);
        row(sheet, "av-people", 8)->setCheckState(Qt::Checked);
        // Taking Ana out and putting her back moves her behind Bo: [7,8], then [8], then [8,7].
        // The stored ids show that order is kept.
        row(sheet, "av-people", 7)->setCheckState(Qt::Unchecked);
        row(sheet, "av-people", 7)->setCheckState(Qt::Checked);
        saveTeamAs(sheet, QStringLiteral("  Ops "));
        QCOMPARE(storedText(), QString("[{\"name\":\"Ops\",\"ids\":[8,7]}]"));
        saveTeamAs(sheet, QStringLiteral("Two"));
        // An equal name replaces the old team and moves to the end, so "Ops", "Two" becomes "Two",
        // "Ops". "ops" differs in case and is a team of its own.
        saveTeamAs(sheet, QStringLiteral("Ops"));
        saveTeamAs(sheet, QStringLiteral("ops"));
        QCOMPARE(storedText(),
                 QString("[{\"name\":\"Two\",\"ids\":[8,7]},{\"name\":\"Ops\",\"ids\":[8,7]},"
                         "{\"name\":\"ops\",\"ids\":[8,7]}]"));
        sheet->findChild<QToolButton *>(QStringLiteral("av-team-delete-Two"))->click();
        settleWrites();
        QCOMPARE(sheet->teams().size(), 2);
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("av-team-Two")));
        // Only resources: no team to save.
        row(sheet, "av-people", 7)->setCheckState(Qt::Unchecked);
        row(sheet, "av-people", 8)->setCheckState(Qt::Unchecked);
        // Room 12 is still chosen here, so the button depends on people alone.
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("av-save-team"))->isEnabled());
        // A team adds the people the picker lists, nobody else.
        KPrefs::instance().setString(AvailabilityTeamStore::kKey,
                                     "[{\"name\":\"Old\",\"ids\":[99,10,\"8\"]}]");
        // A new sheet is needed to pick up the text just stored. Dismissing applies nothing, so
        // the next sheet starts again from Ana and room 12.
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<AvailabilityPickerSheet *>(); }));
        sheet = openSheet();
        sheet->findChild<QPushButton *>(QStringLiteral("av-team-Old"))->click();
        // From [99,10,"8"], 99 is dropped as the picker does not list it, 10 is added, and the
        // text "8" is read as id 8. Ana stays, as a team adds to the choice.
        QCOMPARE(sheet->users(), QList<qint64>({7, 10, 8}));
        const int before = queries().size();
        sheet->findChild<QPushButton *>(QStringLiteral("av-apply"))->click();
        QVERIFY(kWaitFor([&] { return queries().size() == before + 1; }));
        // The ids go out in the order they were chosen, not sorted.
        QVERIFY(queries().last().endsWith("picker=0&users=7,10,8&resources=room:12"));
    }

    void aTeamWriteThatFailsIsReportedAndNotShown()
    {
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        QVERIFY(sheet);
        row(sheet, "av-people", 8)->setCheckState(Qt::Checked);
        saveTeamAs(sheet, QStringLiteral("Ops"));
        QCOMPARE(sheet->teams().size(), 1);
        const QString kept = storedText();
        // Set only after one save has worked, so there is a stored team that the refused writes
        // must leave alone.
        refuseTeamWrites();

        // Saving: the snack bar says so, the sheet and the store keep what the disk holds.
        saveTeamAs(sheet, QStringLiteral("Two"));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QString("Os times não foram salvos neste aparelho."));
        QCOMPARE(sheet->teams().size(), 1);
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("av-team-Two")));
        QCOMPARE(storedText(), kept);

        // Deleting: the team stays where it is.
        KSnackBar::hide(m_env->window.get());
        // The first message was hidden just above, so the one awaited below must come from this
        // delete.
        sheet->findChild<QToolButton *>(QStringLiteral("av-team-delete-Ops"))->click();
        settleWrites();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(sheet->teams().size(), 1);
        QVERIFY(sheet->findChild<QPushButton *>(QStringLiteral("av-team-Ops")));
        QCOMPARE(storedText(), kept);
    }

    void cancelAndAnEmptyApply()
    {
        openFinder(pickPage());
        AvailabilityPickerSheet *sheet = openSheet();
        row(sheet, "av-people", 8)->setCheckState(Qt::Checked);
        const int before = queries().size();
        sheet->findChild<QPushButton *>(QStringLiteral("av-cancel"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<AvailabilityPickerSheet *>(); }));
        sheet = openSheet();
        // Bo's check went with the cancelled sheet.
        QCOMPARE(sheet->users(), QList<qint64>({7}));
        row(sheet, "av-people", 7)->setCheckState(Qt::Unchecked);
        row(sheet, "av-resources", "room:12")->setCheckState(Qt::Unchecked);
        sheet->findChild<QPushButton *>(QStringLiteral("av-apply"))->click();
        QVERIFY(kWaitFor(
            [&] { return m_finder->findChild<QWidget *>(QStringLiteral("av-empty")) != nullptr; }));
        // Counted before the cancel, so this covers cancelling, reopening and applying an empty
        // choice: none of them asks the server.
        QCOMPARE(queries().size(), before);
    }

    void pollTickets_data()
    {
        // Raw JSON with its own quotes, so a row can also give something other than a text, as the
        // last one does.
        QTest::addColumn<QByteArray>("ticket");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("own origin")
            << QByteArray("\"https://acme.brisel.test/api/mobile/v1/browser_enter.php?t=SECRET1\"")
            << true;
        // Both a longer path in front and a missing ".php" are accepted.
        QTest::newRow("without .php")
            << QByteArray("\"https://acme.brisel.test/x/api/mobile/v1/browser_enter?t=SECRET1\"")
            << true;
        QTest::newRow("another host")
            << QByteArray("\"https://evil.test/api/mobile/v1/browser_enter.php?t=SECRET1\"")
            << false;
        QTest::newRow("http")
            << QByteArray("\"http://acme.brisel.test/api/mobile/v1/browser_enter.php?t=SECRET1\"")
            << false;
        // The port is part of the origin, so the right host alone does not do.
        QTest::newRow("another port")
            << QByteArray(
                   "\"https://acme.brisel.test:8443/api/mobile/v1/browser_enter.php?t=SECRET1\"")
            << false;
        // Host and path are right here; the user info alone rules the link out.
        QTest::newRow("user info")
            << QByteArray(
                   "\"https://u:p@acme.brisel.test/api/mobile/v1/browser_enter.php?t=SECRET1\"")
            << false;
        QTest::newRow("another path")
            << QByteArray("\"https://acme.brisel.test/api/mobile/v1/enter.php?t=SECRET1\"")
            << false;
        QTest::newRow("no t")
            << QByteArray("\"https://acme.brisel.test/api/mobile/v1/browser_enter.php?x=SECRET1\"")
            << false;
        QTest::newRow("empty t")
            << QByteArray("\"https://acme.brisel.test/api/mobile/v1/browser_enter.php?t=\"")
            << false;
        QTest::newRow("not a text")
            << QByteArray(
                   "[\"https://acme.brisel.test/api/mobile/v1/browser_enter.php?t=SECRET1\"]")
            << false;
    }
    void pollTickets()
    {
        QFETCH(QByteArray, ticket);
        QFETCH(bool, signedIn);
        KUrlRecorder opened({QStringLiteral("https"), QStringLiteral("http")});
        m_env->server->on("POST", kPickTicket, KScript::json(200, "{\"url\":" + ticket + "}"));
        openFinder(pickPage(pickPoll("/modules/calendar/polls/create.php?from=2024-05-06")));
        m_env->recordScreens();
        auto *button = m_finder->findChild<QPushButton *>(QStringLiteral("av-schedule-poll"));
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Criar enquete"));
        // The log is global and survives from one row to the next, so it is emptied first.
        g_pickLog.clear();
        g_pickPrevious = qInstallMessageHandler(pickRecordMessage);
        button->click();
        // Either route ends the wait: a link handed to the browser or a screen made in the app.
        // The checks below tell which it was.
        QVERIFY(kWaitFor([&] { return opened.urls.size() + m_env->made.size() == 1; }));
        qInstallMessageHandler(g_pickPrevious);
        // The ticket is asked for the relative link as the page gave it, query included.
        QCOMPARE(kSampleFormField(*m_env->server->lastTo(kPickTicket), "to"),
                 QString("/modules/calendar/polls/create.php?from=2024-05-06"));
        if (signedIn) {
            QCOMPARE(opened.urls.size(), 1);
            QVERIFY(opened.urls.first().toString().endsWith("t=SECRET1"));
            QVERIFY(m_env->made.isEmpty());
        } else {
            // The web route opens the relative link on the workspace's web address, never
            // with the ticket.
            QCOMPARE(
                opened.urls,
                QList<QUrl>{QUrl(
                    "https://acme.brisel.test/modules/calendar/polls/create.php?from=2024-05-06")});
            QVERIFY(m_env->made.isEmpty());
        }
        // Holds for refused tickets too: their value must not reach the log, whichever way the
        // link was opened.
        for (const QString &line : std::as_const(g_pickLog))
            QVERIFY2(!line.contains("SECRET"), qPrintable(line));
    }

    void pollLinksOffTheWorkspace_data()
    {
        QTest::addColumn<QByteArray>("poll");
        QTest::addColumn<QString>("opened");
        QTest::newRow("another host") << pickPoll("https://evil.test/polls/create.php")
                                      << "https://evil.test/polls/create.php";
        QTest::newRow("http") << pickPoll(
                                     "http://acme.brisel.test/modules/calendar/polls/create.php")
                              << "http://acme.brisel.test/modules/calendar/polls/create.php";
    }
    void pollLinksOffTheWorkspace()
    {
        QFETCH(QByteArray, poll);
        QFETCH(QString, opened);
        KUrlRecorder recorder({QStringLiteral("https"), QStringLiteral("http")});
        openFinder(pickPage(poll));
        m_env->recordScreens();
        m_finder->findChild<QPushButton *>(QStringLiteral("av-schedule-poll"))->click();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() + m_env->made.size() == 1; }));
        // The link's host or scheme differs from the workspace's, so no ticket is asked for and
        // the address is opened unchanged.
        QVERIFY(m_env->server->requestsTo(kPickTicket).isEmpty());
        for (const QUrl &url : std::as_const(recorder.urls))
            QCOMPARE(url.toString(), opened);
    }

    void pollButtonAndASecondPress()
    {
        // can_create with no create_url: no button, even with a list.
        openFinder(pickPage(pickPoll("")));
        QVERIFY(!m_finder->findChild<QPushButton *>(QStringLiteral("av-schedule-poll")));
        // Takes the first finder away before a second is opened with another page.
        m_env->navigator->pop();
        KUrlRecorder recorder;
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The request stays unanswered, so the second press falls while the first is still under
        // way.
        m_env->server->onRaw(
            "POST", kPickTicket,
            [&held](std::shared_ptr<KLocalHttpExchange> exchange) { held << exchange; });
        openFinder(
            pickPage(pickPoll("https://acme.brisel.test/modules/calendar/polls/create.php")));
        auto *button = m_finder->findChild<QPushButton *>(QStringLiteral("av-schedule-poll"));
        button->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        button->click();
        // Gives a second request time to show up; without this wait the count of 1 would prove
        // nothing.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.size(), 1);
        // A full address on the workspace's own origin is cut down to its path for the ticket
        // request.
        QCOMPARE(kSampleFormField(held.first()->request(), "to"),
                 QString("/modules/calendar/polls/create.php"));
        held.first()->respondJson(
            200, "{\"url\":\"https://acme.brisel.test/api/mobile/v1/browser_enter?t=k\"}");
        // The answer ends the opening state, and the two presses together have opened one link.
        QVERIFY(kWaitFor([&] { return !m_finder->pollOpening(); }));
        QCOMPARE(recorder.urls.size(), 1);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here after it.
QTEST_MAIN(TstAvailabilityPicker)
#include "tst_availability_picker.moc"
