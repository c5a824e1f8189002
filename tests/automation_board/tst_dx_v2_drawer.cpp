// The dashboard's detail drawer against the loopback server: its two presentations by window
// width, the task log it fetches (loading, lines, failure, supersession, a closed screen), the
// task view's rows and the drawer following each snapshot.
#include "dx_board_env.h"

#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "ui/theme/chip_style.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace area::automation_board;

namespace {

// Wraps task JSON in a complete snapshot body. Both arguments are pasted in unescaped, so each
// must be a whole JSON array. The server time is KDxBoardEnv::kWall, and the one machine is m1,
// the id that the sample task refers to.
QByteArray snapshotWith(const QByteArray &tasks, const QByteArray &recent = "[]")
{
    return "{\"generated_at\":" + QByteArray::number(KDxBoardEnv::kWall) +
           ",\"day0\":1746975600,\"tasks\":" + tasks + ",\"recent\":" + recent +
           ",\"machines\":[{\"id\":\"m1\",\"name\":\"Mac Studio 01\"}]}";
}

// The name holds + and &, so the request test can tell an encoded query from a raw one. The word
// "running" occurs just once, which lets theOpenDrawerFollowsEachSnapshot swap the state with a
// plain replace.
const QByteArray kOneTask =
    R"([{"name":"a+b&c","title":"Check orders","state":"running","account":"Contact",)"
    R"("machine":"m1","slot":2,"started":1747009800}])";

// Reads the text of a widget found by object name. A null root, a missing widget and a widget
// without a label give marker strings instead of a crash, so a failing comparison prints what was
// missing.
QString labelText(QWidget *root, const QString &name)
{
    QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
    if (!w)
        return QStringLiteral("<none>");
    // findChild looks only at descendants, so a named widget that is itself the label needs the
    // cast below.
    if (auto *label = w->findChild<QLabel *>())
        return label->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    return QStringLiteral("<no label>");
}

QString chipText(QWidget *root, const QString &name)
{
    auto *chip = root ? root->findChild<KChipLabel *>(name) : nullptr;
    return chip ? chip->text() : QStringLiteral("<none>");
}

/// The labels of the key-value list's rows, in order.
QStringList rowLabels(QWidget *root)
{
    QStringList out;
    QWidget *dl = root ? root->findChild<QWidget *>(QStringLiteral("dx2_dl")) : nullptr;
    if (!dl)
        return out;
    // Only direct children are visited, in child order, and taskRows compares that order. Children
    // without the dlLabel property return an invalid variant and are skipped.
    for (QObject *child : dl->children()) {
        const QVariant label = child->property("dlLabel");
        if (label.isValid())
            out.append(label.toString());
    }
    return out;
}

// Returns the value of the first row carrying this label key. The dlLabel property sits on the
// value widget itself, so its own text is the answer; "<view>" marks a row whose value is some
// widget other than a QLabel.
QString rowValue(QWidget *root, const QString &label)
{
    QWidget *dl = root ? root->findChild<QWidget *>(QStringLiteral("dx2_dl")) : nullptr;
    if (!dl)
        return QStringLiteral("<none>");
    for (QObject *child : dl->children()) {
        if (child->property("dlLabel").toString() == label) {
            if (auto *l = qobject_cast<QLabel *>(child))
                return l->text();
            return QStringLiteral("<view>");
        }
    }
    return QStringLiteral("<none>");
}

// The log is read back as plain text, so markup inside a log entry shows up literally in the
// comparison.
QString logText(QWidget *root)
{
    auto *edit = root ? root->findChild<QPlainTextEdit *>(QStringLiteral("dx2_log_text")) : nullptr;
    return edit ? edit->toPlainText() : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. Tests that use the
// board build their own KDxBoardEnv, so no server state or drawer carries over, and they settle
// after each action before checking. kSettleHolding(n) takes the place of kSettle while n answers
// are being held back.
class TstDxV2Drawer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The two widths sit on either side of the switch: 740 already gets the side panel, one pixel
    // less gets the sheet.
    void presentationFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("side");
        QTest::newRow("740 side panel") << 740 << true;
        QTest::newRow("739 bottom sheet") << 739 << false;
    }
    void presentationFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, side);
        KDxBoardEnv env(QSize(width, 860), snapshotWith(kOneTask));
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:a+b&c"));
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 1);
        QWidget *surface = env.host()->surfaceAt(0);
        QCOMPARE(surface->objectName(), QStringLiteral("dx2_drawer"));
        // The options are read back from the open drawer. The has_value check must come first,
        // because the comparisons after it dereference the optional.
        const std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(env.drawer());
        QVERIFY(options.has_value());
        QCOMPARE(options->scrimOpacity, 0.4);
        QCOMPARE(options->scrimAccessibleName, screen->t()("close"));
        if (side) {
            QCOMPARE(env.host()->kindAt(0), KOverlayKind::SidePanel);
            QCOMPARE(surface->width(), 520);
        } else {
            QCOMPARE(env.host()->kindAt(0), KOverlayKind::Sheet);
            // 0.88 of 860 is 756.8, which no whole pixel height can equal; the tolerance accepts
            // 755 to 758.
            QVERIFY2(std::abs(surface->height() - 0.88 * 860) <= 2,
                     qPrintable(QString::number(surface->height())));
        }
        // The close button closes it.
        auto *close =
            env.drawer()->findChild<QAbstractButton *>(QStringLiteral("dx2_drawer_close"));
        // QVERIFY returns from the test on failure, so the click is never made on a null button.
        QVERIFY(close);
        close->click();
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 0);
    }

    // The screen is built directly instead of through env.open(), so it has no snapshot when
    // openDetail is called. Neither a drawer nor a task request may result. It is created without
    // a parent, hence the delete at the end.
    void nothingOpensBeforeTheFirstSnapshot()
    {
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        auto *screen = new DxV2Screen(std::chrono::seconds(10));
        screen->openDetail(QStringLiteral("task:a+b&c"));
        kDrainEvents();
        QCOMPARE(env.drawers(), 0);
        QVERIFY(env.taskRequests().isEmpty());
        delete screen;
    }

    void tappingACardFetchesItsLog()
    {
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        // Holding the answer keeps the drawer in its loading state long enough to inspect it.
        env.holdTasks = true;
        DxV2Screen *screen = env.open();
        auto *tap = screen->findChild<DxTap *>(QStringLiteral("dx2_open_task:a+b&c"));
        QVERIFY(tap);
        QCOMPARE(tap->accessibleName(), QStringLiteral("Check orders"));
        // A bit test, so any focus policy that includes Tab passes, StrongFocus among them.
        QVERIFY(tap->focusPolicy() & Qt::TabFocus);
        tap->click();
        QVERIFY(kSettleHolding(1));
        QCOMPARE(env.taskRequests().size(), 1);
        // In the raw query + must be %2B and & must be %26. A bare & would end the name parameter
        // after "a+b", and a bare + can be read as a space.
        QVERIFY2(QString::fromUtf8(env.taskRequests().last().rawQuery)
                     .contains(QStringLiteral("parte=task&name=a%2Bb%26c")),
                 env.taskRequests().last().rawQuery.constData());
        DxDrawer *drawer = env.drawer();
        QVERIFY(drawer);
        QCOMPARE(drawer->kind(), QStringLiteral("task"));
        QCOMPARE(drawer->key(), QStringLiteral("a+b&c"));
        // The loading text is compared with the built-in English wording, whereas labels such as
        // t_nolog are expected as their bare key.
        QCOMPARE(labelText(drawer, QStringLiteral("dx2_log_loading")),
                 *DxText::builtIn("loading", QStringLiteral("en")));
        // Taken while the answer is still held, so the check below shows that one answer raises
        // the revision by exactly one.
        const int revBefore = screen->rev();
        env.held.takeFirst()->respond(
            200, {{"Content-Type", "application/json"}},
            R"({"log":[{"kind":"plan","text":"Read the request"},{"text":"<b>no kind</b>"}],)"
            R"("task":{"name":"a+b&c","project":"compras"}})");
        QVERIFY(kSettle());
        QCOMPARE(screen->rev(), revBefore + 1);
        // Each entry becomes one line of the form "[kind] text". The second entry has no kind and
        // so gets empty brackets, and its <b> tags stay as typed.
        QCOMPARE(logText(env.drawer()),
                 QStringLiteral("[plan] Read the request\n[] <b>no kind</b>"));
        // The fetched record's fields join the snapshot's.
        QCOMPARE(rowValue(env.drawer(), QStringLiteral("t_project")), QStringLiteral("compras"));
        // The answer holds no machine or slot, so this row comes from the snapshot: m1 is looked
        // up as "Mac Studio 01" and slot 2 is appended.
        QCOMPARE(rowValue(env.drawer(), QStringLiteral("t_machine")),
                 QStringLiteral("Mac Studio 01 · t_slot 2"));
    }

    // Two error statuses and two 200 answers without usable lines, an empty list and a string in
    // place of a list, must all end in the same "no log" label.
    void aFailedFetchShowsNoLog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"boom"})");
        QTest::newRow("404") << 404 << QByteArray(R"({"message":"not found"})");
        QTest::newRow("empty log") << 200 << QByteArray(R"({"log":[]})");
        QTest::newRow("log not a list") << 200 << QByteArray(R"({"log":"x"})");
    }
    void aFailedFetchShowsNoLog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        // Installed before openDetail, which triggers the request. Status and body are captured by
        // value for use when the server calls the function later.
        env.taskAnswer = [status, body](const KLocalHttpRequest &) {
            return KScript::json(status, body);
        };
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:a+b&c"));
        QVERIFY(kSettle());
        QCOMPARE(labelText(env.drawer(), QStringLiteral("dx2_log_none")),
                 QStringLiteral("t_nolog"));
        // The log view itself must be absent too, not just joined by the "no log" label.
        QVERIFY(!env.drawer()->findChild<QWidget *>(QStringLiteral("dx2_log")));
    }

    void aLaterFetchSupersedesAnEarlierOne()
    {
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        env.holdTasks = true;
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:a+b&c"));
        // Opening the same id again stacks a second drawer and sends a second request, so held[1]
        // belongs to the later one.
        screen->openDetail(QStringLiteral("task:a+b&c"));
        QVERIFY(kSettleHolding(2));
        QCOMPARE(env.drawers(), 2);
        const KHeaderList json{{"Content-Type", "application/json"}};
        // The answers are given in reverse order: the newer request first, the older one last. If
        // the last arrival won, both drawers would end up showing "first".
        env.held[1]->respond(200, json, R"({"log":[{"kind":"note","text":"second"}]})");
        QVERIFY(kSettleHolding(1));
        env.held[0]->respond(200, json, R"({"log":[{"kind":"note","text":"first"}]})");
        QVERIFY(kSettle());
        // Both stacked drawers show the newer answer.
        QCOMPARE(logText(env.drawer(0)), QStringLiteral("[note] second"));
        QCOMPARE(logText(env.drawer(1)), QStringLiteral("[note] second"));
        // Dismissing takes away only the top drawer; the one beneath stays open.
        env.host()->dismissTop();
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 1);
    }

    void closingTheScreenWhileTheLogIsHeldTouchesNothing()
    {
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        env.holdTasks = true;
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:a+b&c"));
        QVERIFY(kSettleHolding(1));
        // A QPointer turns null when its object is destroyed, so it proves that the pop deletes
        // the screen and does not merely hide it.
        QPointer<DxV2Screen> guard(screen);
        env.env->navigator->pop();
        QVERIFY(kSettleHolding(1));
        kDrainEvents();
        QVERIFY(!guard);
        // The drawer went with its screen.
        QCOMPARE(env.drawers(), 0);
        // The answer arrives after the screen is gone. There is no value left to compare; the test
        // passes if handling the late answer completes without touching the deleted objects.
        env.held.takeFirst()->respond(200, {{"Content-Type", "application/json"}},
                                      R"({"log":[{"kind":"plan","text":"late"}]})");
        QVERIFY(kSettle());
    }

    void theOpenDrawerFollowsEachSnapshot()
    {
        KDxBoardEnv env(QSize(1000, 860), snapshotWith(kOneTask));
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:a+b&c"));
        QVERIFY(kSettle());
        QCOMPARE(chipText(env.drawer(), QStringLiteral("dx2_task_state")),
                 QStringLiteral("running"));
        // replace edits in place, so it works on a copy of the shared constant. The drawer is not
        // reopened: the new state has to reach it through the reload alone.
        QVERIFY(env.reload(snapshotWith(QByteArray(kOneTask).replace("running", "stale"))));
        QCOMPARE(chipText(env.drawer(), QStringLiteral("dx2_task_state")), QStringLiteral("stale"));
        // Gone from the snapshot: without a fetched record the em dash.
        QVERIFY(env.reload(snapshotWith("[]")));
        QVERIFY(!env.drawer()->findChild<QWidget *>(QStringLiteral("dx2_task_detail")));
        // The drawer still has a detail widget after the task view is gone, and this is checked
        // before it is dereferenced on the next line.
        QVERIFY(env.drawer()->detail());
        QCOMPARE(env.drawer()->detail()->findChild<QLabel *>()->text(), QStringLiteral("—"));
    }

    void aFetchedRecordOutlivesTheSnapshot()
    {
        // The snapshot has no tasks, so whatever the task view shows must come from the fetched
        // record. That record's state is empty, which makes the chip fall back to the outcome,
        // "done".
        KDxBoardEnv env(QSize(1000, 860), snapshotWith("[]"));
        env.taskAnswer = [](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"log":[],"task":{"name":"gone","title":"Old job",)"
                                      R"("state":"","outcome":"done"}})");
        };
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:gone"));
        QVERIFY(kSettle());
        QVERIFY(env.drawer()->findChild<QWidget *>(QStringLiteral("dx2_task_detail")));
        QCOMPARE(chipText(env.drawer(), QStringLiteral("dx2_task_state")), QStringLiteral("done"));
        // Another kind without a view yet, and an unknown kind: the em dash.
        for (const char *id : {"cron:mail_fetch", "zzz:1", "plain"}) {
            // The loop dismisses nothing, so the check relies on env.drawer() returning the drawer
            // just opened. "plain" has no colon and therefore parses as a kind with an empty key.
            screen->openDetail(QString::fromLatin1(id));
            QVERIFY(kSettle());
            QCOMPARE(env.drawer()->detail()->findChild<QLabel *>()->text(), QStringLiteral("—"));
        }
    }

    // The id is split at the first colon only, so "task:a:b" keeps "a:b" as its key. Without a
    // colon the whole id is the kind; a missing key and an empty one both come out as an empty
    // string.
    void detailIdentifiers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("task") << "task:a:b"
                              << "task"
                              << "a:b";
        QTest::newRow("node with a colon") << "node:acc:Contact"
                                           << "node"
                                           << "acc:Contact";
        QTest::newRow("no colon") << "plain"
                                  << "plain"
                                  << "";
        QTest::newRow("empty key") << "rep:"
                                   << "rep"
                                   << "";
    }
    void detailIdentifiers()
    {
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(QString, key);
        const DxDetailId parsed = DxDetailId::parse(id);
        QCOMPARE(parsed.kind, kind);
        QCOMPARE(parsed.key, key);
    }

    // Each row gives one task record, the exact row labels it should produce and the chip text. An
    // empty or absent state falls back to the outcome, where "error" is shown as "failed".
    void taskRows_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("state");
        QTest::newRow("done by outcome")
            << QByteArray(R"({"name":"n","state":"","outcome":"done"})") << QStringList{"t_name"}
            << "done";
        QTest::newRow("failed by outcome")
            << QByteArray(R"({"name":"n","outcome":"error"})") << QStringList{"t_name"} << "failed";
        // An empty reason and queue position 0 count as nothing to tell, so no t_reason row
        // appears.
        QTest::newRow("queue without reasons")
            << QByteArray(R"({"name":"n","state":"queue","reason":"","queue_pos":0})")
            << QStringList{"t_name"} << "queue";
        QTest::newRow("queue with a reason")
            << QByteArray(R"({"name":"n","state":"queue","reason":"slots","queue_pos":2})")
            << QStringList{"t_name", "t_reason"} << "queue";
        // The same reason that makes a row in the queue is ignored for a paused task.
        QTest::newRow("reason outside the queue")
            << QByteArray(R"({"name":"n","state":"paused","reason":"slots"})")
            << QStringList{"t_name"} << "paused";
        // A percentage alone makes no progress row; the "full" case, which also has progress text,
        // does.
        QTest::newRow("percent without progress")
            << QByteArray(R"({"name":"n","state":"running","progress_pct":40})")
            << QStringList{"t_name"} << "running";
        // This record has no account field, yet a t_account row is expected, so that row does not
        // depend on the field being there.
        QTest::newRow("full")
            << QByteArray(R"({"name":"n","state":"running","who":"Ana","model":"gpt-5",)"
                          R"("machine":"m1","started":1747009000,"eta_at":1747011000,)"
                          R"("progress":"half","progress_pct":49.6,"now":"x","files":3})")
            << QStringList{"t_name",    "t_who", "t_account",  "t_model", "t_machine",
                           "t_started", "t_eta", "t_progress", "t_now",   "t_files"}
            << "running";
    }
    void taskRows()
    {
        QFETCH(QByteArray, task);
        QFETCH(QStringList, labels);
        QFETCH(QString, state);
        KDxBoardEnv env(QSize(1000, 860), snapshotWith("[" + task + "]"));
        // The fetch fails on purpose, so no fetched record can add fields and the rows reflect the
        // snapshot's task alone.
        env.taskAnswer = [](const KLocalHttpRequest &) { return KScript::json(500, "{}"); };
        DxV2Screen *screen = env.open();
        screen->openDetail(QStringLiteral("task:n"));
        QVERIFY(kSettle());
        // The whole list is compared, so an extra row or a changed order fails as surely as a
        // missing one.
        QCOMPARE(rowLabels(env.drawer()), labels);
        QCOMPARE(chipText(env.drawer(), QStringLiteral("dx2_task_state")), state);
        // 49.6 is rounded to 50%; cutting off the decimals would give 49%.
        if (labels.contains(QStringLiteral("t_progress")))
            QCOMPARE(rowValue(env.drawer(), QStringLiteral("t_progress")),
                     QStringLiteral("half · 50%"));
        // Reason and queue position share one row, joined by a middle dot.
        if (labels.contains(QStringLiteral("t_reason")))
            QCOMPARE(rowValue(env.drawer(), QStringLiteral("t_reason")),
                     QStringLiteral("slots · t_pos"));
    }

    void etaShowsTheWaitOnlyWhileAhead()
    {
        const DxText t(QStringLiteral("en"), {});
        const DxFmt f(QStringLiteral("en"), t);
        // Ten minutes before and ten minutes after the snapshot's own time. The past value must
        // show the bare time, the future one the time followed by the wait in parentheses.
        for (const qint64 eta : {KDxBoardEnv::kWall - 600, KDxBoardEnv::kWall + 600}) {
            // A fresh environment per value, so the second pass starts with no drawer left from
            // the first.
            KDxBoardEnv env(QSize(1000, 860),
                            snapshotWith("[{\"name\":\"n\",\"state\":\"running\",\"eta_at\":" +
                                         QByteArray::number(eta) + "}]"));
            DxV2Screen *screen = env.open();
            screen->openDetail(QStringLiteral("task:n"));
            QVERIFY(kSettle());
            // The expected strings come from DxFmt itself, so this test fixes when the wait is
            // added and how it is bracketed, not the wording of either part.
            const QString value = rowValue(env.drawer(), QStringLiteral("t_eta"));
            if (eta < KDxBoardEnv::kWall)
                QCOMPARE(value, f.when(eta));
            else
                QCOMPARE(value, f.when(eta) + QStringLiteral(" (") + f.inT(eta) + u')');
        }
    }

    // The lookup is always for m1. A null name, an unknown id and a machines value that is not a
    // list all fall back to the id, while a numeric name is turned into text: 7 becomes "7".
    void machineNames_data()
    {
        QTest::addColumn<QByteArray>("machines");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << QByteArray(R"([{"id":"m1","name":"Mac"}])") << "Mac";
        QTest::newRow("null name") << QByteArray(R"([{"id":"m1","name":null}])") << "m1";
        QTest::newRow("numeric name") << QByteArray(R"([{"id":"m1","name":7}])") << "7";
        QTest::newRow("unknown") << QByteArray(R"([{"id":"m2","name":"Mac"}])") << "m1";
        QTest::newRow("not a list") << QByteArray(R"("x")") << "m1";
    }
    void machineNames()
    {
        QFETCH(QByteArray, machines);
        QFETCH(QString, name);
        // The parse result is dereferenced unchecked, so each data row must be a valid JSON value;
        // that is why the "not a list" row carries its own quotes.
        const kjson::Object snapshot =
            kjson::parse(QByteArray("{\"machines\":" + machines + "}"))->as_object();
        QCOMPARE(dxMachineName(DxV2Page::fromJson(snapshot).machines, QStringLiteral("m1")), name);
    }
};

// The test main creates the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstDxV2Drawer)
#include "tst_dx_v2_drawer.moc"
