/*
 * Drives the outsourced worker list, its contact export dialog and the small rules behind them
 * against a scripted local HTTP server. A test first scripts the answers for one path, then opens
 * the screen, acts on it through widgets or its public methods, and compares the recorded requests
 * with what the window shows. Requests, clicks and coroutines advance while the event loop runs,
 * so each step waits for a visible effect before the next one starts. init() and cleanup() give
 * every test its own server, window and navigator, along with a replaceable chooser for save
 * targets.
 */
#include "screen_test_env.h"

#include "core/json_read.h"
#include "screens/outsourced/os_contact_export.h"
#include "screens/outsourced/os_views.h"
#include "screens/outsourced/outsourced_screen.h"
#include "ui/kit/save_bytes.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

// Reads and writes share this one path. A GET names its purpose in the op query value, while a
// POST names it in the body, so the helpers below sort requests by method and op instead of by
// address.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/outsourced_page.php");
// Kept with its CRLF line ends because contactCard() compares the saved file with it byte for
// byte; a save that translated line ends would fail there.
const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Lima\r\nEND:VCARD\r\n";

// Compact output has no spaces or line breaks, and QJsonObject keeps its keys sorted, so the same
// object gives the same bytes each time.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// One list row as the server sends it. The id also shapes the code, so worker(5, "Ana") carries
// "TZ-5", and the status decides which way the toggle goes: an active row asks for "inactive", an
// inactive one for "active".
QJsonObject worker(int id, const char *name, bool active = true)
{
    return {{"id", id},
            {"name", name},
            {"operational_code", QStringLiteral("TZ-%1").arg(id)},
            {"department", "Usinagem"},
            {"status", active ? "active" : "inactive"},
            {"photo", ""}};
}

// Words the server supplies for the screen. The %s and %d marks are filled in by the code under
// test: "Excluir %s?" becomes "Excluir Ana?" and "%d selecionados" becomes "2 selecionados". Keys
// left out here make the screen show the key itself, which some tests count on.
QJsonObject texts()
{
    return {{"outsourced", "Terceirizados"},
            {"delete_confirm", "Excluir %s?"},
            {"cannot_undo_action", "Sem volta."},
            {"status_toggle_deactivate_message", "Desativar %s?"},
            {"contact_export_modal_title", "Exportar"},
            {"contact_export_selected_count", "%d selecionados"}};
}

// Builds a whole list answer; page and pages drive the pager independently of how many rows are
// passed. With withTexts false the "t" object is absent altogether, not empty.
QJsonObject listPage(const QJsonArray &rows, int page = 1, int pages = 1, bool withTexts = true)
{
    // The three rights come as true, 1 and "1" on purpose of coverage: the add, toggle and delete
    // controls must appear for each spelling. The index address under "web" lies on a foreign
    // host, which menuEntries() needs for its refusal check.
    QJsonObject p{
        {"can", QJsonObject{{"create", true}, {"edit", 1}, {"delete", "1"}}},
        {"counts",
         QJsonObject{{"total", 9}, {"active", 7}, {"inactive", 2}, {"filtered", int(rows.size())}}},
        {"page", page},
        {"pages", pages},
        {"rows", rows},
        {"departments", QJsonArray{QJsonObject{{"id", 3}, {"label", "Usinagem"}}}},
        {"kana_missing", QJsonObject{{"label", "Sem kana"}, {"count", 4}}},
        {"web", QJsonObject{{"index", "https://evil.example/index"}}},
        {"table_native", true}};
    if (withTexts)
        p.insert("t", texts());
    return p;
}

} // namespace

class TstOutsourced : public QObject {
    Q_OBJECT
private:
    // Owns the server, window and navigator of the running test. Screens and dialogs live inside
    // its window, so pointers got from find() or open() must not outlive cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;
    // Names proposed to the save chooser, in order of asking. Its size also tells how often the
    // chooser was reached, which shows whether a refused download stopped before it.
    QStringList m_offered;
    // Path the chooser answers with. Left empty it plays a user who closes the file dialog without
    // choosing.
    QString m_target;

    // Returns the screen's own queries for one op. Counting only "list" by default keeps card
    // downloads and directory loads out of the totals, so gets().size() is the number of times the
    // list was asked for.
    QStringList gets(const QString &op = QStringLiteral("list")) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "GET" && request.queryValue("op") == op)
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Copies the recorded requests, so a result taken from it stays valid while the server goes on
    // recording.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }
    // Searches the whole window by object name and type and gives null when nothing matches. A
    // negated call is therefore a check that a control does not exist, which is stricter than it
    // being hidden.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Answers the open confirmation. It returns a bool instead of using QVERIFY itself, because a
    // failing QVERIFY leaves just the function it stands in; the caller has to wrap this in
    // QVERIFY to end the test.
    bool answer(bool yes)
    {
        QPushButton *button = nullptr;
        const QString key =
            yes ? QStringLiteral("os-confirm-ok") : QStringLiteral("os-confirm-cancel");
        // The button is looked up again on every poll, since the dialog may not have been built
        // yet, and it has to be visible before the click.
        if (!kWaitFor([&] {
                button = find<QPushButton>(key);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }
    // Pushes a real list screen and returns once it has a page or shows its failure. A timeout is
    // not reported here, so the checks that follow in the test have to catch it. The returned
    // screen belongs to the navigator's stack and is not for the test to delete.
    OutsourcedScreen *open(qint64 record = 0, bool startNew = false)
    {
        auto *screen = new OutsourcedScreen(record, startNew);
        m_env->navigator->push(screen);
        // Waiting for either outcome keeps tests with a refused first load from running into the
        // time limit.
        [[maybe_unused]] const bool shown =
            kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function on the same object, so the members filled by
    // the previous test have to be emptied here.
    void init()
    {
        // At 420 pixels the screen lays its rows out as cards; tests of the table widen the window
        // themselves.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_offered.clear();
        m_target.clear();
        // Takes the place of the system file dialog, which would block an unattended run. It notes
        // the proposed name and answers at once with m_target.
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            const QString target = m_target; // co_return would move from the member
            co_return target;
        });
    }
    void cleanup()
    {
        // The chooser is held outside this object and captures this, so it is taken out before the
        // environment goes.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    void rules()
    {
        // The pager shows at most five numbers with the current one in the middle: page 5 of 10
        // gives 3 to 7. At the ends the window slides instead of shrinking, so page 1 gives 1 to 5
        // and page 10 gives 6 to 10. With three pages in all it covers 1 to 3.
        QCOMPARE(osrules::pageWindow(1, 10), std::make_pair(1, 5));
        QCOMPARE(osrules::pageWindow(5, 10), std::make_pair(3, 7));
        QCOMPARE(osrules::pageWindow(10, 10), std::make_pair(6, 10));
        QCOMPARE(osrules::pageWindow(2, 3), std::make_pair(1, 3));
        // A run of spaces and characters unfit for file names turns into one underscore: the three
        // characters " / " give "Ana_Lima", and in the second name the pair ?" gives a single "_"
        // between c and d.
        QCOMPARE(osrules::vcfName("Ana / Lima"), QStringLiteral("Ana_Lima.vcf"));
        QCOMPARE(osrules::vcfName("a:b*c?\"d\"<e>|f"), QStringLiteral("a_b_c_d_e_f.vcf"));
    }

    // Follows the list query through search, filters and clearing. The order matters, as each
    // expected query carries the choices made in the steps before it.
    void filtersBuildTheQuery()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({worker(5, "Ana")}))));
        OutsourcedScreen *screen = open();
        QCOMPARE(gets(), QStringList{"op=list&status=active"});
        auto *field = find<QLineEdit>(QStringLiteral("outsourced-search"));
        // The blanks around the word must be trimmed before sending, hence q=ana in the query
        // below. Typing alone is not enough; Return submits it.
        QTest::keyClicks(field, " ana ");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(gets().last(), QStringLiteral("op=list&status=active&q=ana"));
        QVERIFY(kSettle());
        // These two calls only store the choice. It travels with the next request, whatever causes
        // that one.
        screen->chooseStatus(QStringLiteral("all"));
        screen->chooseDepartment(3);
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 2); // choosing alone sends nothing
        // Puts the screen on a later page, so that the status click below can show the page being
        // dropped: its exact query has no page value, as a new filter starts from the first page
        // again.
        screen->goToPage(3);
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QVERIFY(kSettle());
        // Unlike chooseStatus(), a click on the status control sends at once, and it carries the
        // department chosen earlier as department_id=3.
        find<QAbstractButton>(QStringLiteral("outsourced-status-inactive"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 4; }));
        QCOMPARE(gets().last(), QStringLiteral("op=list&status=inactive&q=ana&department_id=3"));
        QVERIFY(kSettle());
        // The outline marks the filter as off. Once it is on, the button must be filled and dark.
        auto *kana = find<OsBtn>(QStringLiteral("outsourced-kana"));
        QVERIFY(kana->isOutlined());
        kana->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 5; }));
        QVERIFY(gets().last().endsWith(QStringLiteral("&kana=missing")));
        QVERIFY(kSettle());
        // Fetched anew because the reload may have replaced the button, and the old pointer would
        // then say nothing about what is on screen.
        kana = find<OsBtn>(QStringLiteral("outsourced-kana"));
        QVERIFY(!kana->isOutlined());
        QVERIFY(kana->isDark());
        // Clearing drops the word, department and kana filter but returns the status to "active",
        // not to "all". With nothing left to clear, the button itself has to vanish.
        find<OsBtn>(QStringLiteral("outsourced-clear"))->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 6; }));
        QCOMPARE(gets().last(), QStringLiteral("op=list&status=active"));
        QVERIFY(kSettle());
        QVERIFY(!find<OsBtn>(QStringLiteral("outsourced-clear")));
    }

    // Page 5 of 10 without rows and without texts. The add button falls back to its key "add_new",
    // the footer stays beside the empty notice, and the pager offers 3 to 7 with the current page
    // present but not clickable.
    void pageCellsAndEmptyPage()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({}, 5, 10, false))));
        open();
        QCOMPARE(find<OsBtn>(QStringLiteral("outsourced-add"))->text(), QStringLiteral("add_new"));
        QVERIFY(find<QLabel>(QStringLiteral("outsourced-empty")));
        QVERIFY(find<QLabel>(QStringLiteral("outsourced-footer")));
        QVERIFY(find<QPushButton>(QStringLiteral("outsourced-page-3")));
        QVERIFY(find<QPushButton>(QStringLiteral("outsourced-page-7")));
        QVERIFY(!find<QPushButton>(QStringLiteral("outsourced-page-2")));
        QVERIFY(!find<QPushButton>(QStringLiteral("outsourced-page-8")));
        QVERIFY(!find<QPushButton>(QStringLiteral("outsourced-page-5"))->isEnabled());
    }

    // On the first page the back arrow stays in its place, disabled and faded, so the pager does
    // not shift. The null check comes first because the following line reads the same pointer.
    void firstPageDimsBack()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({}, 1, 10))));
        open();
        auto *prev = find<QPushButton>(QStringLiteral("outsourced-page-prev"));
        QVERIFY(prev && !prev->isEnabled());
        QVERIFY(prev->property("faded").toBool());
        QVERIFY(find<QPushButton>(QStringLiteral("outsourced-page-5")));
        QVERIFY(!find<QPushButton>(QStringLiteral("outsourced-page-6")));
    }

    // Covers both confirmed actions on an active worker. A declined question must send nothing; an
    // accepted one sends a POST, shows the server's message and reloads the list.
    void toggleAndDelete()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({worker(5, "Ana")}))));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Removido"})"));
        open();
        find<OsIconAct>(QStringLiteral("outsourced-act-toggle"))->click();
        // The confirmation is opened by the click but built later, so its colour and text can be
        // read only after the button exists.
        QVERIFY(kWaitFor([&] { return find<QPushButton>(QStringLiteral("os-confirm-ok")); }));
        // Deactivating is confirmed with a red button; refusedActionIsRedWithoutReload() expects
        // green for the opposite direction.
        QCOMPARE(
            find<QPushButton>(QStringLiteral("os-confirm-ok"))->property("fill").value<QColor>(),
            QColor(0xDC, 0x35, 0x45));
        QCOMPARE(find<QLabel>(QStringLiteral("os-confirm-message"))->text(),
                 QStringLiteral("Desativar Ana?"));
        QVERIFY(answer(false));
        // Settling gives a wrongly sent request time to reach the server; an empty list right
        // after the click would prove nothing.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        find<OsIconAct>(QStringLiteral("outsourced-act-toggle"))->click();
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QVERIFY(kSettle());
        // The body names the state wanted, not just "toggle", so repeating it cannot flip the
        // worker back.
        QCOMPARE(kBodyOf(posts()[0]),
                 QByteArray(R"({"action":"toggle","id":5,"target_status":"inactive"})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Removido"));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // One request from opening and one from the reload after the accepted toggle; the declined
        // attempt added none.
        QCOMPARE(gets().size(), 2);

        find<OsIconAct>(QStringLiteral("outsourced-act-delete"))->click();
        // The icon is expected in the delete question, so waiting for it makes sure the text read
        // next belongs to this dialog and not to the toggle's.
        QVERIFY(kWaitFor([&] { return find<QLabel>(QStringLiteral("os-confirm-icon")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("os-confirm-message"))->text(),
                 QStringLiteral("Excluir Ana?\n\nSem volta."));
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QVERIFY(kSettle());
        // Deletion goes out as form data, while the toggle goes out as JSON. The part checks
        // include the blank line between header and value, so "5" has to be the entire value of
        // id.
        const KLocalHttpRequest del = posts()[1];
        QVERIFY(del.header("Content-Type").startsWith("multipart/form-data"));
        QVERIFY(del.body.contains("name=\"action\"\r\n\r\ndelete\r\n"));
        QVERIFY(del.body.contains("name=\"id\"\r\n\r\n5\r\n"));
    }

    // A 403 answer shows the server's message in red and leaves the list as it was: the single GET
    // is the one from opening. The row is inactive, so the same button now asks for "active".
    void refusedActionIsRedWithoutReload()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, compact(listPage({worker(5, "Ana", false)}))));
        m_env->server->on("POST", kPath, KScript::json(403, R"({"message":"Sem permissão"})"));
        open();
        find<OsIconAct>(QStringLiteral("outsourced-act-toggle"))->click();
        QVERIFY(kWaitFor([&] { return find<QPushButton>(QStringLiteral("os-confirm-ok")); }));
        QCOMPARE(
            find<QPushButton>(QStringLiteral("os-confirm-ok"))->property("fill").value<QColor>(),
            QColor(0x19, 0x87, 0x54));
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(kBodyOf(posts()[0]),
                 QByteArray(R"({"action":"toggle","id":5,"target_status":"active"})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Sem permissão"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(gets().size(), 1);
    }

    // Saves one worker's card three ways: stored, cancelled at the chooser, and refused by the
    // server.
    void contactCard()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            // Card requests are split by id: 5 gets a card and any other id a 404 with a message.
            // Requests with another op get the list.
            if (request.queryValue("op") == u"vcf")
                return request.queryValue("id") == u"5"
                           ? KScript::raw(200, "text/vcard", kCard)
                           : KScript::json(404, R"({"message":"Sem contato"})");
            return KScript::json(200,
                                 compact(listPage({worker(5, "Ana / Lima"), worker(6, "Bea")})));
        });
        OutsourcedScreen *screen = open();
        m_target = QDir(qEnvironmentVariable("TMPDIR", QDir::tempPath())).filePath("c.vcf");
        // Held in a named variable while the wait below runs the event loop, where the download
        // and the saving take place.
        QCoro::Task<void> saving = screen->saveVcf(OutsourcedRow{5, QStringLiteral("Ana / Lima")});
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_offered, QStringList{"Ana_Lima.vcf"});
        QCOMPARE(m_env->snack(), QStringLiteral("Contact saved (.vcf)."));
        QFile file(m_target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kCard);
        QCOMPARE(gets(QStringLiteral("vcf")), QStringList{"op=vcf&id=5"});

        // An empty path cancels the save. The wait counts offers instead of watching the snack,
        // which may still show the text of the first save.
        m_target.clear();
        QCoro::Task<void> cancelled = screen->saveVcf(OutsourcedRow{5, QStringLiteral("Ana")});
        QVERIFY(kWaitFor([&] { return m_offered.size() == 2; }));
        QVERIFY(kSettle());

        // The refusal has to arrive before a name is proposed, so m_offered stays at 2: the card
        // is fetched first and the chooser opened only with data in hand.
        QCoro::Task<void> missing = screen->saveVcf(OutsourcedRow{6, QStringLiteral("Bea")});
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Sem contato"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(m_offered.size(), 2);
    }

    // Tests the dialog alone, without the list screen. Its selection keeps the order of ticking,
    // while the visible list keeps the order of the server.
    void exportDialogPicksInOrder()
    {
        // Counts directory loads. The list of people is fetched on the first switch to the
        // selected scope and kept from then on.
        int directories = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"vcf_directory") {
                ++directories;
                return KScript::json(
                    200,
                    compact(QJsonObject{
                        {"items",
                         QJsonArray{
                             QJsonObject{{"id", 3}, {"label", "Bruno"}, {"sub", "Solda"}},
                             QJsonObject{{"id", 9}, {"label", "Ana Lima"}},
                             QJsonObject{{"id", 4}, {"label", "Carla"}, {"sub", "Alinhamento"}},
                         }}}));
            }
            return KScript::json(200, compact(listPage({worker(5, "Ana")})));
        });
        // The texts pass through the same parser as a server answer, so the dialog gets its labels
        // in the form it would have in the running program.
        const kjson::Value t = *kjson::parse(compact(texts()));
        auto *dialog = new OsContactExportDialog(kjson::Labels::fromJson(&t).entries);
        m_env->place(dialog);
        dialog->setSelectedScope(true);
        QVERIFY(kWaitFor([&] { return directories == 1; }));
        QVERIFY(kSettle());
        // Going back and forth between the scopes must reuse the directory already loaded; the
        // count stays at 1.
        dialog->setSelectedScope(false);
        dialog->setSelectedScope(true);
        QVERIFY(kSettle());
        QCOMPARE(directories, 1);
        QVERIFY(!dialog->canDownload());
        dialog->setTicked(9, true);
        dialog->setTicked(3, true);
        // The filter trims, ignores case and looks in both label and sub: " LI " finds "Ana Lima"
        // by name and "Carla" by "Alinhamento", but not "Bruno" with "Solda".
        dialog->setFilter(QStringLiteral(" LI "));
        QCOMPARE(dialog->visibleIds(), (QList<qint64>{9, 4}));
        // Adds what the filter shows without touching the rest. 9 and 3 were ticked already, so 9
        // is not added twice, the hidden 3 survives, and 4 goes to the end.
        dialog->selectVisible();
        QCOMPARE(dialog->selection(), (QList<qint64>{9, 3, 4}));
        dialog->setTicked(4, false);
        QCOMPARE(find<QLabel>(QStringLiteral("os-export-count"))->text(),
                 QStringLiteral("2 selecionados"));
        QVERIFY(dialog->canDownload());
        dialog->clearSelection();
        QVERIFY(!dialog->canDownload());
        // Exporting everyone needs no ticks, so the download is allowed again even though the
        // selection was just emptied.
        dialog->setSelectedScope(false);
        QVERIFY(dialog->canDownload());
    }

    // When the directory cannot be loaded, a retry button appears and the search field is hidden.
    // The field still exists then, which is why its visibility is checked and not its absence.
    void failedDirectoryOffersRetry()
    {
        m_env->server->on("GET", kPath, KScript::json(500, R"({"message":"x"})"));
        const kjson::Value t = *kjson::parse(compact(texts()));
        auto *dialog = new OsContactExportDialog(kjson::Labels::fromJson(&t).entries);
        m_env->place(dialog);
        dialog->setSelectedScope(true);
        QVERIFY(kWaitFor([&] {
            auto *retry = find<QPushButton>(QStringLiteral("os-export-retry"));
            return retry && retry->isVisible();
        }));
        QVERIFY(!find<QLineEdit>(QStringLiteral("os-export-search"))->isVisible());
    }

    // Runs the export from the screen through the dialog to the request, first with chosen people
    // and then with everyone.
    void exportPostsTheChoice()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"vcf_directory")
                return KScript::json(
                    200, compact(QJsonObject{
                             {"items", QJsonArray{QJsonObject{{"id", 9}, {"label", "A"}},
                                                  QJsonObject{{"id", 3}, {"label", "B"}}}}}));
            return KScript::json(200, compact(listPage({worker(5, "Ana")})));
        });
        m_env->server->on("POST", kPath, KScript::raw(200, "text/vcard", kCard));
        OutsourcedScreen *screen = open();
        m_target = QDir(qEnvironmentVariable("TMPDIR", QDir::tempPath())).filePath("all.vcf");
        QCoro::Task<void> exporting = screen->exportContacts();
        OsContactExportDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = find<OsContactExportDialog>(QStringLiteral("os-export"));
            return dialog != nullptr;
        }));
        dialog->setSelectedScope(true);
        // Ticks are set only after both people have arrived, as the directory load starts with the
        // change of scope.
        QVERIFY(kWaitFor([&] { return dialog->visibleIds().size() == 2; }));
        dialog->setTicked(9, true);
        dialog->setTicked(3, true);
        dialog->download();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Contact saved (.vcf)."; }));
        QCOMPARE(m_offered, QStringList{"brisel-outsourced.vcf"});
        // The ids follow the order of ticking, 9 before 3. For the whole list, further down, the
        // body has no ids key at all.
        QCOMPARE(kBodyOf(posts()[0]),
                 QByteArray(R"({"op":"vcf_export","scope":"selected","ids":[9,3]})"));
        QVERIFY(!screen->isBusy());

        QCoro::Task<void> again = screen->exportContacts();
        QVERIFY(kWaitFor([&] {
            dialog = find<OsContactExportDialog>(QStringLiteral("os-export"));
            return dialog != nullptr;
        }));
        dialog->download();
        // Counts requests because the snack still holds the same success text from the first run
        // and could end the wait too early.
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(kBodyOf(posts()[1]), QByteArray(R"({"op":"vcf_export","scope":"all"})"));
    }

    // Exercises the screen's menu with the export title taken out of the texts; "index" is
    // expected in third place under that condition.
    void menuEntries()
    {
        QJsonObject p = listPage({worker(5, "Ana")});
        QJsonObject t = texts();
        t.remove("contact_export_modal_title");
        p.insert("t", t);
        m_env->server->on("GET", kPath, KScript::json(200, compact(p)));
        m_env->recordScreens();
        OutsourcedScreen *screen = open();
        QCOMPARE(screen->menuEntries().at(2).first, QStringLiteral("index"));
        screen->openMenuEntry(QStringLiteral("index")); // untrusted address: nothing opens
        screen->openMenuEntry(QStringLiteral("print")); // no address: nothing opens
        // Opens inside the program, so it gives the wait something to end on after the two entries
        // that must do nothing.
        screen->openMenuEntry(QStringLiteral("table"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("NativePageScreen"));
    }

    // The same rows appear as cards on a narrow screen and as a table once the screen is at least
    // 900 wide.
    void wideTableAndNarrowCards()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, compact(listPage({worker(5, "Ana"), worker(6, "Bea", false)}))));
        OutsourcedScreen *screen = open();
        QVERIFY(find<QWidget>(QStringLiteral("outsourced-cards")));
        // Window and navigator are both resized, and the wait then watches the screen's own width,
        // which is what the layout depends on.
        m_env->window->resize(1200, 860);
        m_env->navigator->resize(1200, 860);
        QVERIFY(kWaitFor([&] { return screen->width() >= 900; }));
        QVERIFY(
            kWaitFor([&] { return find<QWidget>(QStringLiteral("outsourced-table")) != nullptr; }));
        // The coloured edge of a row shows the status: green for the active worker 5, grey for the
        // inactive worker 6.
        QCOMPARE(
            find<QWidget>(QStringLiteral("outsourced-row-5"))->property("edge").value<QColor>(),
            QColor(0x22, 0xC5, 0x5E));
        QCOMPARE(
            find<QWidget>(QStringLiteral("outsourced-row-6"))->property("edge").value<QColor>(),
            QColor(0xCB, 0xD5, 0xE1));
    }

    /// The photo column's heading is the server's word: a long one widens the column (its
    /// rows' pictures with it) instead of being cut.
    void photoHeadingReadsWhole()
    {
        QJsonObject page = listPage({worker(5, "Ana")});
        // toObject() returns a copy, so the changed texts have to be put back into the page before
        // it is served.
        QJsonObject t = page.value("t").toObject();
        t.insert("photo", "Fotografia do colaborador");
        page.insert("t", t);
        m_env->server->on("GET", kPath, KScript::json(200, compact(page)));
        OutsourcedScreen *screen = open();
        m_env->window->resize(1200, 860);
        m_env->navigator->resize(1200, 860);
        QVERIFY(kWaitFor([&] { return screen->width() >= 900; }));
        QLabel *heading = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (heading = find<QLabel>(QStringLiteral("outsourced-head-photo"))); }));
        // Pending layout work has to finish first, or the widths compared below could still be
        // those from before the column grew.
        kDrainEvents();
        QVERIFY(heading->width() >= heading->fontMetrics().horizontalAdvance(heading->text()));
        // The row's first cell starts where the heading starts and is as wide.
        QWidget *row = find<QWidget>(QStringLiteral("outsourced-row-5"));
        QVERIFY(row);
        QWidget *cell = row->layout()->itemAt(0)->widget();
        QVERIFY(cell);
        QCOMPARE(cell->width(), heading->width());
    }

    // Two list requests overlap and the first is answered last. The screen must keep the answer to
    // its latest request, whatever order they come back in.
    void olderListAnswerIsDropped()
    {
        int lists = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++lists;
            return KScript::json(200,
                                 compact(listPage({worker(lists, lists == 1 ? "Old" : "New")})))
                .withDelay(lists == 1 ? 200 : 0);
        });
        // Pushed by hand because open() would wait for the first answer, and no overlap would be
        // left to test.
        auto *screen = new OutsourcedScreen(0, false);
        m_env->navigator->push(screen);
        // The first request must have reached the server before search() sends the second;
        // otherwise the delay could fall on the wrong one.
        QVERIFY(kWaitFor([&] { return lists == 1; }));
        screen->search();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // Leaves time for the delayed "Old" answer to come in, so the check below shows that it
        // was ignored and not just late.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->rows.first().name, QStringLiteral("New"));
    }

    // Checks the two halves of opening a worker by link: the route turns the text "5" into the
    // record number 5 for the list screen, and a list screen given that number opens the form by
    // itself, in reading mode.
    void openingWithAWorkerPushesTheForm()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({worker(5, "Ana")}))));
        m_env->recordScreens();
        KOpenParams params;
        params.args["id"] = "5";
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("outsourced"), params);
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("OutsourcedScreen"));
        QCOMPARE(kjson::integer(m_env->made[0].values, "record"), 5);
        QVERIFY(!kjson::isTrue(kjson::at(m_env->made[0].values, "startNew")));
        auto *screen = new OutsourcedScreen(5, false);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made[1].className, QStringLiteral("OutsourcedFormScreen"));
        QCOMPARE(kjson::integer(m_env->made[1].values, "record"), 5);
        QVERIFY(!kjson::isTrue(kjson::at(m_env->made[1].values, "startEditing")));
        QVERIFY(kSettle());
    }

    // A form that closes with true reports a change, and the list answers by loading again. Record
    // 0 with the second argument true asks for a new worker, so the form must start in editing.
    void formResultReloads()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(listPage({worker(5, "Ana")}))));
        m_env->recordScreens();
        OutsourcedScreen *screen = open();
        QCoro::Task<void> opening = screen->openForm(0, true);
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QVERIFY(kjson::isTrue(kjson::at(m_env->made[0].values, "startEditing")));
        // pop() acts on whatever is on top, so the form has to be there first; popping earlier
        // would remove the list.
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() != screen; }));
        m_env->navigator->pop(QVariant(true));
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QVERIFY(kSettle());
    }
};

// Supplies main(), which makes this source a test program of its own. The include after it is
// needed because a Q_OBJECT class declared in a .cpp file has its generated code in the matching
// .moc.
QTEST_MAIN(TstOutsourced)
#include "tst_outsourced.moc"
