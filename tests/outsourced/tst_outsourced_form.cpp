/*
 * Tests the worker form: the pure rules that arrange and print fields, and the screen that loads,
 * edits, saves, deletes and transfers a record. Each test serves a page built by formPage(), opens
 * the form through a detached coroutine and then compares the requests sent with the form's state
 * and widgets. The value a form closes with lands in m_result, where true stands for a change the
 * caller must pick up and false for none. Network answers and dialogs need the event loop, so
 * actions are followed by waits.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/outsourced/os_form.h"
#include "screens/outsourced/os_views.h"
#include "ui/kit/qr_image.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/outsourced_page.php");

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Sends the field through text and the parser, as a server answer would go, so the rules are
// tested on fields read the same way. The input has to be an object, since the parse result is
// used without a check.
OutsourcedField readField(const QJsonObject &o)
{
    return OutsourcedField::fromJson(kjson::parse(compact(o))->as_object());
}

// The label equals the name to keep expectations short. pp is the key of the block a field belongs
// to; empty means that it stands outside any block.
QJsonObject fieldOf(const char *name, const char *kind, QJsonValue value, const char *pp = "")
{
    return {{"name", name}, {"kind", kind}, {"label", name}, {"value", value}, {"pp", pp}};
}

// Takes the field by value and returns the changed copy. The two choices are a/Alpha and b/Beta,
// so any other value, such as "zz" or "q", is one the options do not know.
QJsonObject options(QJsonObject field)
{
    field.insert("options", QJsonArray{QJsonObject{{"value", "a"}, {"label", "Alpha"}},
                                       QJsonObject{{"value", "b"}, {"label", "Beta"}}});
    return field;
}

// A page chosen for its edge cases: "kind" holds a value missing from its options, "status" is
// both a hidden value and a field, and "night" is an unticked check with a hidden "0" behind it.
// "status" repeats the block key of the first fields after others have come between. The second
// tab is marked as a panel.
QJsonObject formPage(bool edit = true, bool create = true)
{
    QJsonObject night = fieldOf("night", "check", "", "identity");
    night.insert("on_value", "1");
    QJsonObject group = fieldOf("portal", "password", "secret");
    group.insert("group", "Portal");
    // Only "save" has a text, so other server labels appear as their keys in the checks below.
    return {{"identity", QJsonObject{{"name", "Ana Lima"}, {"code", "TZ-5"}}},
            {"tabs",
             QJsonArray{
                 QJsonObject{{"id", "person-general"},
                             {"label", "General"},
                             {"fields", QJsonArray{fieldOf("name", "text", "Ana", "identity"),
                                                   night, options(fieldOf("kind", "select", "zz")),
                                                   fieldOf("birth", "date", "2024-05-01"), group,
                                                   fieldOf("status", "text", "own", "identity")}}},
                 QJsonObject{{"id", "fin"},
                             {"label", "Money"},
                             {"panel", true},
                             {"fields", QJsonArray{fieldOf("panelled", "text", "x")}}}}},
            {"can", QJsonObject{{"edit", edit}, {"create", create}}},
            {"hidden", QJsonObject{{"status", "active"}, {"night", "0"}, {"token", "t1"}}},
            {"t", QJsonObject{{"save", "Salvar"}}}};
}

// Each form's result goes to its own slot: a form left open by an earlier test completes
// later, when its navigator is gone.
QCoro::Task<void> capture(QWidget *page, KNavigator *navigator,
                          std::shared_ptr<std::optional<QVariant>> out)
{
    // The slot comes in as a shared pointer by value, so this coroutine's frame keeps it alive
    // even after open() has given m_result a new one. The task completes when the page is closed,
    // with the value it was closed with.
    QCoro::Task<QVariant> pushing = navigator->push(page);
    const QVariant closed = co_await std::move(pushing);
    *out = closed;
}

} // namespace

class TstOutsourcedForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Points to the slot of the form opened last. The optional inside stays empty while that form
    // is open, so has_value() tells whether it has closed, apart from the value it closed with.
    std::shared_ptr<std::optional<QVariant>> m_result;

    // Gives the requests of one method in the order recorded, as copies; last() must be called
    // only once such a request is known to have arrived.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Opens a form, with record 0 for a new worker, and returns when it has a page or a failure. A
    // fresh slot is made before the push, so a result from an earlier form cannot be taken for
    // this one's. The editing flag is a wish: the rights in the page may overrule it.
    OutsourcedFormScreen *open(qint64 record, bool editing)
    {
        auto *form = new OutsourcedFormScreen(record, editing);
        m_result = std::make_shared<std::optional<QVariant>>();
        // Detached because capture() ends only when the form closes, and waiting for it here would
        // never let the test touch the form.
        kDetach(capture(form, m_env->navigator, m_result), QStringLiteral("test form"));
        [[maybe_unused]] const bool shown =
            kWaitFor([form] { return form->page().has_value() || form->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return form;
    }
    // Null when no widget of that name and type is in the window, so a negated call checks for
    // absence.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Waits for the asked button to be visible and presses it; false means that no question came
    // up in time. Call it inside QVERIFY so that the test stops there.
    bool answer(bool yes)
    {
        QPushButton *button = nullptr;
        const QString key =
            yes ? QStringLiteral("os-confirm-ok") : QStringLiteral("os-confirm-cancel");
        if (!kWaitFor([&] {
                button = find<QPushButton>(key);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }

private Q_SLOTS:
    // A wide window, unlike the narrow one the list tests start with. The environment is built
    // anew for each test, so recorded requests begin at none.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 860)); }
    void cleanup() { m_env.reset(); }

    void rules()
    {
        // Neighbouring fields with the same key share a block, and a field between them splits it:
        // a, then b, then c with d. Only keyed blocks are counted, so the numbers are 1, 0 and 2,
        // with 0 for the block that has no key.
        const QList<OutsourcedField> fields{readField(fieldOf("a", "text", "", "identity")),
                                            readField(fieldOf("b", "text", "")),
                                            readField(fieldOf("c", "text", "", "identity")),
                                            readField(fieldOf("d", "text", "", "identity"))};
        const QList<osform::Block> blocks = osform::blocks(fields);
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[0].number, 1);
        QCOMPARE(blocks[1].number, 0);
        QCOMPARE(blocks[2].number, 2);
        QCOMPARE(blocks[2].fields.size(), 2);
        // The part after the dash names the tab; an id without a dash is used whole.
        QCOMPARE(osform::tabSuffix("person-rh"), QStringLiteral("rh"));
        QCOMPARE(osform::tabSuffix("general"), QStringLiteral("general"));
        // Case and a trailing query are ignored, and the last extension decides, so "a.png.pdf" is
        // no image although ".png" occurs in it.
        QVERIFY(osform::isImage("/x/A.JPG?x=1"));
        QVERIFY(osform::isImage("b.webp"));
        QVERIFY(!osform::isImage("a.pdf"));
        QVERIFY(!osform::isImage("a.png.pdf"));
        QStringList many;
        // Sixty matching entries against a limit of 40. "Other" is the 61st, so finding it by
        // "oth" shows that the limit applies to the matches and not to the entries looked through.
        // Blanks and case in the typed text do not count.
        for (int i = 0; i < 60; ++i)
            many << QStringLiteral("Cab %1").arg(i);
        many << QStringLiteral("Other");
        QCOMPARE(osform::suggestions(many, " AB ").size(), 40);
        QCOMPARE(osform::suggestions(many, "").size(), 40);
        QCOMPARE(osform::suggestions(many, "oth"), QStringList{"Other"});
        // A readable time at the start is enough, so "7:45 a" gives 7:45. An hour out of range
        // such as 25:00 falls back to 8:00.
        QCOMPARE(osform::timeStart("8:5"), QTime(8, 0));
        QCOMPARE(osform::timeStart("7:45 a"), QTime(7, 45));
        QCOMPARE(osform::timeStart("25:00"), QTime(8, 0));
        const OutsourcedField select = readField(options(fieldOf("s", "select", "")));
        // A choice is printed by its label, and a value the options do not know is printed as it
        // is, so nothing stored goes unseen.
        QCOMPARE(osform::display(select, QStringLiteral("b"), false), QStringLiteral("Beta"));
        QCOMPARE(osform::display(select, QStringLiteral("zz"), false), QStringLiteral("zz"));
        const OutsourcedField checks = readField(options(fieldOf("c", "checks", QJsonArray{})));
        QCOMPARE(osform::display(checks, QStringList{"b", "q"}, false), QStringLiteral("Beta・q"));
        const OutsourcedField password = readField(fieldOf("p", "password", ""));
        // The mask has twelve dots whatever the length: two characters here give twelve dots,
        // which does not give the length away. An empty password stays empty, so a missing one can
        // be told from a masked one.
        QCOMPARE(osform::display(password, QStringLiteral("pw"), false),
                 QString(12, QChar(0x2022)));
        QCOMPARE(osform::display(password, QStringLiteral("pw"), true), QStringLiteral("pw"));
        QCOMPARE(osform::display(password, QString(), false), QString());
        QCOMPARE(osform::display(readField(fieldOf("d", "date", "")), QStringLiteral("2024-05-01"),
                                 false),
                 QStringLiteral("2024/05/01"));
        QCOMPARE(osform::display(readField(fieldOf("k", "check", "")), QString(), false),
                 QStringLiteral("—"));
    }

    // Asking for editing does not grant it. Without the edit right an existing record opens for
    // reading and has no edit button; without the create right a new one does not start in editing
    // either. Record 0 leaves the id out of the query.
    void modesFollowTheRights()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage(false, false))));
        OutsourcedFormScreen *existing = open(5, true);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()), QStringLiteral("op=form&id=5"));
        QVERIFY(!existing->isEditing());
        QVERIFY(!find<QWidget>(QStringLiteral("os-form-edit")));
        m_env->navigator->pop();
        QVERIFY(kSettle());
        OutsourcedFormScreen *fresh = open(0, false);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()), QStringLiteral("op=form"));
        QVERIFY(!fresh->isEditing());
    }

    // Checks the reading layout of the first tab, then the column rule of the grid, then the panel
    // tab.
    void layoutOfBlocksAndGrid()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        OutsourcedFormScreen *form = open(5, false);
        // The first block holds "name" and "night". "status" has the same key but comes after
        // fields without one, so it opens the second block.
        QVERIFY(find<QWidget>(QStringLiteral("os-form-pp-01")));
        QVERIFY(find<QWidget>(QStringLiteral("os-form-pp-02")));
        QVERIFY(find<QWidget>(QStringLiteral("os-form-group")));
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-group-title"))->text(),
                 QStringLiteral("Portal"));
        // An unknown block key shows its keys; "general" has its description.
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-pp-title"))->text(),
                 QStringLiteral("Identity"));
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-tab-desc"))->text(),
                 S::t(QStringLiteral("pp_desc_general")));
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-field-portal-value"))->text(),
                 QString(12, QChar(0x2022)));
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-field-birth-value"))->text(),
                 QStringLiteral("2024/05/01"));
        OsFormGrid grid(true);
        auto *a = new QLabel("a");
        grid.addField(a, false);
        // Qt holds back the resize event of a hidden widget until it is shown, so the grid is
        // shown before its width is changed.
        grid.show();
        grid.resize(559, 100);
        // Two columns start at a width of exactly 560. With a gap of 24 between them each gets
        // (560 - 24) / 2 = 268.
        QCOMPARE(grid.columns(), 1);
        grid.resize(560, 100);
        QCOMPARE(grid.columns(), 2);
        QCOMPARE(a->width(), (560 - 24) / 2);
        form->setTab(1);
        // The second tab is marked as a panel and is drawn as one, without the description line
        // the first tab has.
        QVERIFY(find<QWidget>(QStringLiteral("os-form-panel")));
        QVERIFY(!find<QWidget>(QStringLiteral("os-form-tab-desc")));
    }

    // Saves through the button and pins the exact body, including the order of its fields.
    void saveSendsHiddenThenFields()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Salvo\"}"));
        OutsourcedFormScreen *form = open(5, true);
        QVERIFY(form->isEditing());
        // The unknown select value is offered as itself and kept.
        auto *combo = find<QComboBox>(QStringLiteral("os-form-field-kind-select"));
        QCOMPARE(combo->currentText(), QStringLiteral("zz"));
        auto *name = find<QLineEdit>(QStringLiteral("os-form-field-name-input"));
        // Typing goes in at the cursor, so the old name is selected first and gets replaced
        // instead of extended.
        name->selectAll();
        QTest::keyClicks(name, "Ana B");
        QVERIFY(form->isDirty());
        // Taken before the save, so that the later comparison shows one reload and no more.
        const int gets = requests("GET").size();
        find<QAbstractButton>(QStringLiteral("os-form-save"))->click();
        QVERIFY(kWaitFor([&] { return requests("GET").size() == gets + 1; }));
        QVERIFY(kSettle());
        // `hidden` first (in its order), a field of the same name in its place, the check that
        // is off absent (its hidden value stays).
        const KLocalHttpRequest post = requests("POST").last();
        QCOMPARE(KScreenTestEnv::ownQuery(post), QStringLiteral("id=5"));
        // The hidden part opens with night, status and token. "status" keeps that place but
        // carries the field's "own" instead of "active", and the unticked "night" leaves its
        // hidden "0". The other fields of the first tab follow in page order. "panelled", from the
        // panel tab, is not sent.
        QCOMPARE(post.body, QByteArray("{\"action\":\"save\",\"id\":5,\"fields\":{\"night\":\"0\","
                                       "\"status\":\"own\",\"token\":\"t1\",\"name\":\"Ana B\","
                                       "\"kind\":\"zz\",\"birth\":\"2024-05-01\","
                                       "\"portal\":\"secret\"}}"));
        // A successful save goes back to reading and remembers that something changed, which the
        // caller learns when the form closes.
        QVERIFY(!form->isEditing());
        QVERIFY(form->hasChanged());
        QCOMPARE(requests("GET").size(), gets + 1);
    }

    // After a 422 the form stays in editing with the typed value, and the server's message is
    // shown in the form, so nothing has to be entered again.
    void refusedSaveKeepsValues()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        m_env->server->on("POST", kPath,
                          KScript::json(422, "{\"error\":\"invalid\",\"message\":\"Bad mail\"}"));
        OutsourcedFormScreen *form = open(5, true);
        form->setText(QStringLiteral("name"), QStringLiteral("Zed"));
        QCoro::Task<void> saving = form->save();
        // Both conditions are needed: right after the call the error is still empty, and the form
        // must also have become usable again.
        QVERIFY(kWaitFor([&] { return !form->isBusy() && !form->saveError().isEmpty(); }));
        QCOMPARE(find<QLabel>(QStringLiteral("os-form-save-error"))->text(),
                 QStringLiteral("Bad mail"));
        QVERIFY(form->isEditing());
        QCOMPARE(form->value(QStringLiteral("name")).toString(), QStringLiteral("Zed"));
    }

    // Unsaved changes are put behind a question both when cancelling and when going back.
    // Declining keeps everything; accepting restores the loaded value, here "zz" in place of "b".
    void cancelAndLeaveAskFirst()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        OutsourcedFormScreen *form = open(5, true);
        form->set(QStringLiteral("kind"), QStringLiteral("b"));
        QCoro::Task<void> cancelling = form->cancelEdit();
        QVERIFY(answer(false));
        QVERIFY(kSettle());
        QVERIFY(form->isEditing());
        QCoro::Task<void> again = form->cancelEdit();
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return !form->isEditing(); }));
        QCOMPARE(form->value(QStringLiteral("kind")).toString(), QStringLiteral("zz"));
        form->startEditing();
        form->set(QStringLiteral("kind"), QStringLiteral("a"));
        // back() is the user's way out and goes through the question, so an answer is needed
        // before the form closes. It closes with false because nothing was saved.
        m_env->navigator->back();
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(**m_result, QVariant(false));
    }

    void chipsAndChecks()
    {
        QJsonObject page = formPage();
        // Qt's JSON containers hand out copies, so each level changed here is written back into
        // the one above it, from the fields up to the page.
        QJsonArray tabs = page.value("tabs").toArray();
        QJsonObject tab = tabs[0].toObject();
        QJsonArray fields = tab.value("fields").toArray();
        fields.append(options(fieldOf("days", "checks", QJsonArray{"q", "a"})));
        fields.append(options(fieldOf("pick", "radios", "a")));
        tab.insert("fields", fields);
        tabs[0] = tab;
        page.insert("tabs", tabs);
        m_env->server->on("GET", kPath, KScript::json(200, compact(page)));
        OutsourcedFormScreen *form = open(5, true);
        // Ticking b turns the stored "q", "a" into "a", "b": the list now follows the order of the
        // options, and the unknown "q" drops out.
        find<QPushButton>(QStringLiteral("os-form-field-days-chip-1"))->click();
        QCOMPARE(form->value(QStringLiteral("days")).toStringList(), (QStringList{"a", "b"}));
        QVERIFY(kSettle());
        QCoro::Task<void> cancelling = form->cancelEdit();
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return !form->isEditing(); }));
        form->startEditing();
        // The stored "q" must not count as a change by itself. Entering editing again after a
        // cancel has to start from a clean comparison.
        QVERIFY(!form->isDirty());
        // The chip pressed is the one already chosen, and the form still becomes dirty, so
        // pressing it again is a change and not ignored.
        find<QPushButton>(QStringLiteral("os-form-field-pick-chip-0"))->click();
        QVERIFY(form->isDirty());
        // A check that is off sends the hidden value; switched on it sends its on value.
        QCOMPARE(kjson::str(form->formFields(), "night"), QStringLiteral("0"));
        form->set(QStringLiteral("night"), QStringLiteral("1"));
        QCOMPARE(kjson::str(form->formFields(), "night"), QStringLiteral("1"));
    }

    // Reading offers the code and the edit button; editing swaps the latter for save and the
    // further menu.
    void identityButtonsFollowTheMode()
    {
        QJsonObject page = formPage();
        page.insert("identity", QJsonObject{{"name", "Ana Lima"},
                                            {"employee_code", "TZ-5"},
                                            {"qr_payload", "OS|5|x"},
                                            {"linked_user", 0}});
        // The empty linked_user address and the 0 in the identity together leave no linked button
        // in reading mode, yet its menu entry is still listed first while editing.
        page.insert("web", QJsonObject{{"card_print", "/c"}, {"linked_user", ""}});
        page.insert("can", QJsonObject{{"edit", 1}, {"delete", "1"}, {"transfer", true}});
        m_env->server->on("GET", kPath, KScript::json(200, compact(page)));
        OutsourcedFormScreen *form = open(5, false);
        QVERIFY(find<OsBtn>(QStringLiteral("os-form-qr")));
        QVERIFY(find<OsBtn>(QStringLiteral("os-form-edit")));
        QVERIFY(!find<OsBtn>(QStringLiteral("os-form-linked"))); // no address
        QVERIFY(!find<OsBtn>(QStringLiteral("os-form-more")));
        // No text for it is in the page, so the key comes back.
        QCOMPARE(form->linkedUserText(), QStringLiteral("open_linked_user"));
        QCoro::Task<void> qr = form->showQr();
        QLabel *code = nullptr;
        QVERIFY(kWaitFor([&] { return (code = find<QLabel>(QStringLiteral("os-qr-code"))); }));
        // The picture on screen is compared pixel by pixel with one drawn from the same payload
        // and settings. Both are brought to one format first, as a pixmap may store its pixels in
        // another one.
        QCOMPARE(code->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 kQrImage(QStringLiteral("OS|5|x"), 220, KQrLevel::L, 10)
                     .convertToFormat(QImage::Format_RGB32));
        // The dialog is closed and settled before editing starts, so that it does not stand over
        // the form's next steps.
        find<QPushButton>(QStringLiteral("os-qr-close"))->click();
        QVERIFY(kSettle());
        form->startEditing();
        QVERIFY(find<OsBtn>(QStringLiteral("os-form-more")));
        QVERIFY(find<OsBtn>(QStringLiteral("os-form-id-save")));
        QVERIFY(!find<OsBtn>(QStringLiteral("os-form-edit")));
        const QList<std::pair<QString, QString>> entries = form->menuEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].first, QStringLiteral("linked"));
        QCOMPARE(entries[2].first, QStringLiteral("delete"));
    }

    // A refused transfer keeps the form open, while a successful delete closes it with true. The
    // refusal comes first, as the delete ends the form.
    void deleteAndTransfer()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        // Both actions post to the same path, so the handler tells them apart by the action name
        // in the body.
        m_env->server->on("POST", kPath, [](const KLocalHttpRequest &request) {
            return request.body.contains("transfer_to_staff")
                       ? KScript::json(409, "{\"message\":\"Taken\"}")
                       : KScript::json(200, "{\"message\":\"Removed\"}");
        });
        OutsourcedFormScreen *form = open(5, true);
        QCoro::Task<void> transferring = form->action(QStringLiteral("transfer_to_staff"));
        QVERIFY(answer(true));
        // The server has seen the request before the form has handled the answer, so the wait also
        // asks for the form to be idle again.
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 1 && !form->isBusy(); }));
        const KLocalHttpRequest transfer = requests("POST").last();
        QCOMPARE(KScreenTestEnv::ownQuery(transfer), QStringLiteral("id=5"));
        QCOMPARE(transfer.body, QByteArray("{\"action\":\"transfer_to_staff\",\"id\":5}"));
        QVERIFY(kSettle());
        QVERIFY(!m_result->has_value()); // refused: the form stays
        QCoro::Task<void> deleting = form->action(QStringLiteral("delete"));
        // Visibility is part of the wait because the first question may still be in the window
        // when the second one is asked for.
        QVERIFY(kWaitFor([&] {
            auto *message = find<QLabel>(QStringLiteral("os-confirm-message"));
            return message && message->isVisible();
        }));
        QCOMPARE(find<QLabel>(QStringLiteral("os-confirm-message"))->text(),
                 QStringLiteral("delete_confirm\n\ncannot_undo_action"));
        QVERIFY(answer(true));
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(**m_result, QVariant(true));
        // As in the list, the delete is form data, whereas the transfer above is JSON with the id
        // in the query as well.
        const KLocalHttpRequest removal = requests("POST").last();
        QVERIFY(removal.header("Content-Type").startsWith("multipart/form-data"));
        QVERIFY(removal.body.contains("name=\"action\"\r\n\r\ndelete\r\n"));
        QVERIFY(removal.body.contains("name=\"id\"\r\n\r\n5\r\n"));
    }

    // A new worker is saved without an id in query or body. The answer brings id 77; the first
    // form closes with true, and a form for record 77 takes its place, loaded afresh and in
    // reading mode.
    void createBecomesTheNewRecord()
    {
        m_env->server->on("GET", kPath, KScript::json(200, compact(formPage())));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"ok\",\"id\":77}"));
        OutsourcedFormScreen *form = open(0, true);
        QVERIFY(form->isEditing());
        QCoro::Task<void> saving = form->save();
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(**m_result, QVariant(true));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("POST").last()), QString());
        QVERIFY(requests("POST").last().body.startsWith("{\"action\":\"create\",\"fields\""));
        QVERIFY(kWaitFor([&] {
            // The cast gives null while something else, or nothing, is on top, so the wait goes on
            // until the new form is there with its page.
            auto *top = qobject_cast<OutsourcedFormScreen *>(m_env->navigator->top());
            return top && top->record() == 77 && top->page().has_value();
        }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()), QStringLiteral("op=form&id=77"));
        QVERIFY(!qobject_cast<OutsourcedFormScreen *>(m_env->navigator->top())->isEditing());
    }
};

// Makes this a separate test program with its own main(); the .moc include below it carries the
// generated code for the class declared here.
QTEST_MAIN(TstOutsourcedForm)
#include "tst_outsourced_form.moc"
