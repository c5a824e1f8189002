/*
 * Drives the mail app's folders screen against a scripted local service and checks both the
 * widgets shown and the exact request bodies sent. FoldersEnv registers the answers, pushes the
 * screen and waits for its list; a test then opens a sheet, presses buttons by object name and
 * waits for changeEnded before reading the recorded requests. The service keeps returning the same
 * folder list whatever was written, so a read after a write puts the original order and parents
 * back. Where nothing may be sent, the tests let the app settle first and then count requests.
 */
#include "mail_test_env.h"

#include "core/detach.h"
#include "kits/mail/common_views.h"
#include "kits/mail/folders_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

using namespace mail_test;

namespace {

/// Three folders as the sample service has them: one with a subfolder, and a sibling whose
/// path starts with the same letters.
const QByteArray kFolders =
    "{\"tags\":["
    "{\"path\":\"INBOX.Clientes\",\"name\":\"Clientes\",\"color\":\"\",\"parent\":\"INBOX\","
    "\"delimiter\":\".\",\"depth\":0,\"count\":4,\"unread\":1},"
    "{\"path\":\"INBOX.Clientes.2024\",\"name\":\"2024\",\"color\":\"#188038\","
    "\"parent\":\"INBOX.Clientes\",\"delimiter\":\".\",\"depth\":1,\"count\":2,\"unread\":0},"
    "{\"path\":\"INBOX.Clientes2\",\"name\":\"Clientes2\",\"color\":\"#9334E6\","
    "\"parent\":\"INBOX\",\"delimiter\":\".\",\"depth\":0,\"count\":0,\"unread\":0}],"
    "\"palette\":[]}";

// Builds a folder for tests that need no service. The name is taken from the last dot-separated
// part, so "INBOX.Clientes.2024" gets the name "2024"; colour and counters keep the struct's
// defaults.
velmail::MailFolder folder(const QString &path, const QString &parent, int depth)
{
    velmail::MailFolder out;
    out.path = path;
    out.name = path.section(u'.', -1);
    out.parent = parent;
    out.delimiter = QStringLiteral(".");
    out.depth = depth;
    return out;
}

// Returns the first match that is not hidden inside its window, or null. Several widgets can carry
// the same object name, for instance a sheet that was closed and one opened after it, so a plain
// findChild could return the wrong one.
template <typename T>
T *shown(QWidget *root, const QString &key)
{
    for (T *each : root->findChildren<T *>(key)) {
        if (each->isVisibleTo(root->window()))
            return each;
    }
    return nullptr;
}

// The answers must be registered before the screen is pushed, since showing the screen is what
// reads the list.
struct FoldersEnv : MailEnv {
    FoldersEnv()
    {
        // The handler reads the member at request time, so a test can change what the next read
        // returns by assigning to it.
        server->on("GET", kApi + "folders",
                   [this](const KLocalHttpRequest &) { return KScript::json(200, folders); });
        // The six write paths share one answer. The flag is looked up per request, so a test can
        // let some writes pass and then have the next one refused with a 400 and a message.
        for (const char *write : {"folders", "folders/order", "folders/rename", "folders/move",
                                  "folders/color", "folders/delete"})
            server->on(
                "POST", kApi + QString::fromLatin1(write), [this](const KLocalHttpRequest &) {
                    return KScript::json(refuse ? 400 : 200,
                                         refuse ? "{\"error\":\"bad_order\",\"message\":\"Ordem "
                                                  "recusada.\"}"
                                                : "{\"ok\":true}");
                });
        screen = new velmail::FoldersScreen();
        kDetach(navigator->push(screen), QStringLiteral("test"));
        // Tests index into folders() straight after construction, so the list has to have arrived
        // before the constructor returns.
        kWaitFor([this] { return !screen->folders().isEmpty(); });
    }
    /// The writes sent so far.
    [[nodiscard]] int posts() const
    {
        // Matches on the path prefix, so creating, renaming, moving and the other writes all
        // count, while the GET that reads the list does not. Zero therefore means that no folder
        // change of any kind went out.
        int out = 0;
        for (const KLocalHttpRequest &r : server->requests())
            out += r.method == "POST" && r.path.startsWith(kApi + "folders") ? 1 : 0;
        return out;
    }
    /// The window's widget of that name shown now (sheets and dialogs included).
    template <typename T>
    T *find(const char *key) const
    {
        // Searches from the window and not from the screen, because sheets and dialogs are not
        // children of the screen.
        return shown<T>(window.get(), QString::fromLatin1(key));
    }
    /// Waits for a button of that name and presses it.
    bool press(const char *key)
    {
        QAbstractButton *button = nullptr;
        // The condition stores the widget it finds, so the pointer is set whenever the wait
        // succeeds. On a timeout the method returns false without touching it, and the caller's
        // QVERIFY reports the failure.
        if (!kWaitFor([&] { return (button = find<QAbstractButton>(key)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    /// Opens the actions of row `row` and presses `key` in the sheet.
    bool act(int row, const char *key)
    {
        // The task is started without waiting for its end: the sheet it opens is answered by the
        // press that follows, so waiting here would block that press.
        kDetach(screen->actions(row), QStringLiteral("test"));
        return press(key);
    }
    QByteArray folders = kFolders;
    bool refuse = false;
    velmail::FoldersScreen *screen = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name.
class TestMailFolders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Calls the static helper directly, without a screen. A folder can't be moved into itself or
    // below itself, so its whole subtree has to drop out of the offered targets.
    void moveTargetsLeaveOutTheFolderAndItsSubfolders()
    {
        const QList<velmail::MailFolder> all{
            folder("INBOX.Clientes", "INBOX", 0),
            folder("INBOX.Clientes.2024", "INBOX.Clientes", 1),
            folder("INBOX.Clientes.2024.Q1", "INBOX.Clientes.2024", 2),
            folder("INBOX.Clientes2", "INBOX", 0)};
        const auto paths = [](const QList<velmail::MailFolder> &folders) {
            QStringList out;
            for (const velmail::MailFolder &f : folders)
                out.append(f.path);
            return out;
        };
        // "INBOX.Clientes2" begins with "INBOX.Clientes" but not with "INBOX.Clientes.", so a
        // prefix check that forgot the delimiter would wrongly drop it and leave this list empty.
        QCOMPARE(paths(velmail::FoldersScreen::moveTargets(all, all.at(0))),
                 QStringList{"INBOX.Clientes2"});
        // For the middle folder its child Q1 goes, but its present parent stays in the list; the
        // move sheet relies on that to mark where the folder is now.
        QCOMPARE(paths(velmail::FoldersScreen::moveTargets(all, all.at(1))),
                 (QStringList{"INBOX.Clientes", "INBOX.Clientes2"}));
        // The order matters as well as the values, because swatches are numbered by position:
        // swatch 0 has to send "#1a73e8" in the colour test.
        QCOMPARE(velmail::FoldersScreen::builtInPalette(),
                 (QStringList{"#1a73e8", "#188038", "#e37400", "#d93025", "#9334e6", "#12b5cb",
                              "#e52592", "#a8a116"}));
    }

    void colourFromTheBuiltInPalette()
    {
        FoldersEnv env;
        // The service answered with an empty palette, and in that case the built-in one is used.
        QCOMPARE(env.screen->palette(), velmail::FoldersScreen::builtInPalette());
        QCOMPARE(env.find<QLabel>("velmail-folders-hint")->text(),
                 QStringLiteral("Press and hold, then drag to reorder."));
        // Both spies are attached before the sheet opens, so no signal of the change can be
        // missed.
        QSignalSpy bumped(&env.state(), &velmail::AppState::changed);
        QSignalSpy ended(env.screen, &velmail::FoldersScreen::changeEnded);
        kDetach(env.screen->actions(0), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-folder-actions"); }));
        // Eight swatches; the folder's empty colour marks none.
        for (int i = 0; i < 8; ++i)
            QVERIFY(env.find<QAbstractButton>(
                qPrintable(QStringLiteral("velmail-folder-swatch-%1").arg(i))));
        // Together with the loop this pins the count at exactly eight, numbered 0 to 7.
        QVERIFY(!env.find<QAbstractButton>("velmail-folder-swatch-8"));
        QVERIFY(env.press("velmail-folder-swatch-0"));
        // QSignalSpy::wait() reports a signal that arrives while it waits, which works here
        // because the click returns before the service has answered.
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("folders/color").last()),
                 QByteArray("{\"path\":\"INBOX.Clientes\",\"color\":\"#1a73e8\"}"));
        // Two requests to the list path: the first load and the read that follows the change. The
        // POST went to folders/color and is not among them.
        QCOMPARE(env.to("folders").size(), 2);
        QVERIFY(bumped.size() >= 1);
        QCOMPARE(env.snack(), QStringLiteral("Colour updated"));
    }

    // Row 0 has a subfolder and a sibling with a similar name, which makes it the case where a
    // wrong target would show. Target rows are named after the folder path, and the top level has
    // the name "root".
    void moveOffersOnlyOtherTrees()
    {
        FoldersEnv env;
        // Opens the move sheet directly, without going through the row's actions.
        kDetach(env.screen->move(env.screen->folders().at(0)), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-folder-move"); }));
        QVERIFY(env.find<QWidget>("velmail-folder-move-root"));
        QVERIFY(!env.find<QWidget>("velmail-folder-move-INBOX.Clientes"));
        QVERIFY(!env.find<QWidget>("velmail-folder-move-INBOX.Clientes.2024"));
        QVERIFY(env.find<QWidget>("velmail-folder-move-INBOX.Clientes2"));
        // A top-level folder is marked at the top; choosing the top sends nothing.
        QVERIFY(env.find<QAbstractButton>("velmail-folder-move-root")->isChecked());
        QVERIFY(!env.find<QAbstractButton>("velmail-folder-move-INBOX.Clientes2")->isChecked());
        QVERIFY(env.press("velmail-folder-move-root"));
        // A request that should not exist can't be waited for, so the app is left to finish its
        // work before the count is read.
        QVERIFY(kSettle());
        QCOMPARE(env.to("folders/move").size(), 0);

        // The subfolder: its parent marked and sending nothing; another folder, then the top.
        QSignalSpy ended(env.screen, &velmail::FoldersScreen::changeEnded);
        // Taken as a copy, since the screen reads its list again after a change. The service never
        // applies the move, so this folder stays a child of "INBOX.Clientes" for the three sheets
        // below.
        const velmail::MailFolder sub = env.screen->folders().at(1);
        kDetach(env.screen->move(sub), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-folder-move-INBOX.Clientes"); }));
        QVERIFY(env.find<QAbstractButton>("velmail-folder-move-INBOX.Clientes")->isChecked());
        QVERIFY(!env.find<QAbstractButton>("velmail-folder-move-root")->isChecked());
        QVERIFY(env.press("velmail-folder-move-INBOX.Clientes"));
        QVERIFY(kSettle());
        QCOMPARE(env.to("folders/move").size(), 0);
        kDetach(env.screen->move(sub), QStringLiteral("test"));
        // press() waits for the button itself, so the sheet needs no separate wait here.
        QVERIFY(env.press("velmail-folder-move-INBOX.Clientes2"));
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("folders/move").last()),
                 QByteArray("{\"path\":\"INBOX.Clientes.2024\",\"parent\":\"INBOX.Clientes2\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Folder moved ✓"));
        kDetach(env.screen->move(sub), QStringLiteral("test"));
        QVERIFY(env.press("velmail-folder-move-root"));
        QVERIFY(ended.wait());
        // The top level is sent as a JSON null, not as "INBOX" and not by leaving the key out.
        QCOMPARE(kBodyOf(env.to("folders/move").last()),
                 QByteArray("{\"path\":\"INBOX.Clientes.2024\",\"parent\":null}"));
    }

    // An empty path column means that pressing OK must send nothing; in the other rows it is the
    // path that gets exactly one POST.
    void renameAndCreateAskForAName_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("same name") << "rename"
                                   << "Clientes"
                                   << "" << QByteArray();
        QTest::newRow("blank") << "rename"
                               << "   "
                               << "" << QByteArray();
        // The typed text is trimmed before it is compared: " clientes " becomes "clientes", which
        // differs from "Clientes" in case and so counts as a new name.
        QTest::newRow("letter case") << "rename"
                                     << " clientes "
                                     << "folders/rename"
                                     << QByteArray("{\"path\":\"INBOX.Clientes\",\"name\":"
                                                   "\"clientes\"}");
        // A folder at the top level is created without a parent key, while the subfolder row below
        // carries the path of row 0.
        QTest::newRow("top level") << "new"
                                   << "VIP"
                                   << "folders" << QByteArray("{\"name\":\"VIP\"}");
        QTest::newRow("subfolder")
            << "sub"
            << "2025"
            << "folders" << QByteArray("{\"name\":\"2025\",\"parent\":\"INBOX.Clientes\"}");
        QTest::newRow("blank subfolder") << "sub"
                                         << ""
                                         << "" << QByteArray();
    }
    void renameAndCreateAskForAName()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        FoldersEnv env;
        QSignalSpy ended(env.screen, &velmail::FoldersScreen::changeEnded);
        // A new top-level folder starts from the screen's own button; the other two actions go
        // through the sheet of row 0.
        if (action == u"new")
            QVERIFY(env.press("velmail-folders-new"));
        else
            QVERIFY(env.act(0, action == u"sub" ? "velmail-folder-action-sub"
                                                : "velmail-folder-action-rename"));
        QLineEdit *field = nullptr;
        QVERIFY(kWaitFor([&] { return (field = env.find<QLineEdit>("velmail-folder-name")); }));
        // Renaming starts from the current name, so confirming it untouched is the "same name"
        // case; creating starts from an empty field.
        QCOMPARE(field->text(), action == u"rename" ? QStringLiteral("Clientes") : QString());
        field->setText(typed);
        QVERIFY(env.press("velmail-folder-name-ok"));
        if (path.isEmpty()) {
            QVERIFY(kSettle());
            QCOMPARE(env.posts(), 0);
            return;
        }
        QVERIFY(ended.wait());
        QList<KLocalHttpRequest> sent;
        // Creating a folder posts to the same path that the list is read from, so the reads have
        // to be filtered out before counting.
        for (const KLocalHttpRequest &r : env.to(path)) {
            if (r.method == "POST")
                sent.append(r);
        }
        QCOMPARE(sent.size(), 1);
        QCOMPARE(kBodyOf(sent.first()), body);
    }

    // Covers the two ways a reorder reaches the model, a drop and a row move, and then a refused
    // save. The screen shows the new order before the service has answered.
    void dragSavesTheOrderOrGoesBack()
    {
        FoldersEnv env;
        QSignalSpy ended(env.screen, &velmail::FoldersScreen::changeEnded);
        // The first row dropped above the last one (what the list hands its model on a drop).
        velmail::FolderListModel *model = env.screen->model();
        // mimeData() hands over a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0)}));
        // Qt's item views remove the dragged rows after an accepted move. Returning false prevents
        // that, as the model has already moved the row itself. Row 2 means "before row 2", so the
        // first folder ends at index 1.
        QVERIFY(!model->dropMimeData(data.get(), Qt::MoveAction, 2, 0, {}));
        QCOMPARE(env.screen->model()->folders().at(1).path, QStringLiteral("INBOX.Clientes"));
        QCOMPARE(env.screen->folders().size(), 3);
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("folders/order").last()),
                 QByteArray("{\"order\":[\"INBOX.Clientes.2024\",\"INBOX.Clientes\","
                            "\"INBOX.Clientes2\"]}"));
        QCOMPARE(env.snack(), QStringLiteral("Order saved ✓"));
        // The model's move (what a drag inside the list ends in): the first row after the last.
        QVERIFY(env.screen->model()->moveRows({}, 0, 1, {}, 3));
        // The read after the first save restored the service's order, so row 0 was
        // "INBOX.Clientes" again. Destination 3 is counted before the move, which places it after
        // the third row.
        QCOMPARE(env.screen->folders().last().path, QStringLiteral("INBOX.Clientes"));
        QVERIFY(ended.wait());

        // Refused: the failure, then the service's order again.
        env.refuse = true;
        // Counted just before the refused move, so that exactly one further read can be checked
        // below.
        const int reads = int(env.to("folders").size());
        QVERIFY(env.screen->model()->moveRows({}, 2, 1, {}, 0));
        QCOMPARE(env.screen->folders().first().path, QStringLiteral("INBOX.Clientes2"));
        QVERIFY(ended.wait());
        QCOMPARE(env.snack(), QStringLiteral("Failed: Ordem recusada."));
        // After a refusal changeEnded can come before the new read does, so the read is waited for
        // separately and then given time to reach the list.
        QVERIFY(kWaitFor([&] { return env.to("folders").size() == reads + 1; }));
        QVERIFY(kSettle());
        QCOMPARE(env.screen->folders().first().path, QStringLiteral("INBOX.Clientes"));
        // The screen and its model each expose a folder list, and both have to return to the
        // service's order.
        QCOMPARE(env.screen->model()->folders().first().path, QStringLiteral("INBOX.Clientes"));
    }

    // Runs the same deletion twice, first cancelled and then confirmed, so that the request is
    // shown to depend on the answer.
    void deleteAsksFirst()
    {
        FoldersEnv env;
        QSignalSpy ended(env.screen, &velmail::FoldersScreen::changeEnded);
        QVERIFY(env.act(0, "velmail-folder-action-delete"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-confirm"); }));
        QStringList words;
        for (QLabel *label : env.find<QWidget>("velmail-confirm")->findChildren<QLabel *>())
            words.append(label->text());
        // Compares the complete list of label texts, so an extra or missing line in the dialog
        // fails too.
        QCOMPARE(words, (QStringList{"Delete tag", "Delete the tag \"Clientes\"? The emails inside "
                                                   "it will be removed too."}));
        QVERIFY(env.press("velmail-confirm-cancel"));
        QVERIFY(kSettle());
        QCOMPARE(env.to("folders/delete").size(), 0);
        QVERIFY(env.act(0, "velmail-folder-action-delete"));
        QVERIFY(env.press("velmail-confirm-ok"));
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("folders/delete").last()),
                 QByteArray("{\"path\":\"INBOX.Clientes\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Folder deleted"));
    }

    void emptyAndFailedLists()
    {
        {
            // Uses the plain environment because FoldersEnv waits for a list that is not empty.
            // The block ends this environment before the second one is created.
            MailEnv env;
            env.server->on("GET", kApi + "folders",
                           KScript::json(200, "{\"tags\":[],\"palette\":[]}"));
            auto *screen = new velmail::FoldersScreen();
            kDetach(env.navigator->push(screen), QStringLiteral("test"));
            QVERIFY(
                kWaitFor([&] { return shown<velmail::KEmpty>(screen, "velmail-folders-empty"); }));
            QCOMPARE(shown<velmail::KEmpty>(screen, "velmail-folders-empty")->title(),
                     QStringLiteral("No folders yet."));
            QVERIFY(shown<QPushButton>(screen, "velmail-folders-empty-new"));
        }
        MailEnv env;
        int reads = 0;
        // Only the first read fails; from the second on the handler returns the three folders, so
        // reload() has something to recover with.
        env.server->on("GET", kApi + "folders", [&reads](const KLocalHttpRequest &) {
            return ++reads == 1 ? KScript::json(500, "{\"error\":\"boom\",\"message\":\"Falhou.\"}")
                                : KScript::json(200, kFolders);
        });
        auto *screen = new velmail::FoldersScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->folders().size() == 3; }));
        // A successful reload has to clear the failure pane as well as fill the list.
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->list()->model()->rowCount(), 3);
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included here, after
// the class.
QTEST_MAIN(TestMailFolders)
#include "tst_mail_folders.moc"
