/*
 * Drives the deadline button and its dialog with clicks in a test window while a local server
 * plays the deadline endpoint. The usual path is to click the button, wait for the dialog,
 * prepare, pick a date and save; the preparation hands out the edit token and version that the
 * save sends back. The shared route answers with m_answer as it stands when a request arrives, so
 * a test sets the answer before the action that triggers the request. Results are read from the
 * posted forms, the dialog's state and m_changed. The data tests for texts and for the picker's
 * first date need no answers at all.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/model/dadi_api.h"
#include "dadi/ticket_deadline_button.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Prepare and save both post to this one path; the "action" field of the form tells them apart.
const QString kPath = QStringLiteral("/api/mobile/v1/ticket_deadline.php");
const QString kBadge = QStringLiteral("EMP-0042");
// A successful preparation without a due_date, so the dialog starts with no date. The token
// "tok-9" and version 3 must turn up again in the save request.
const QByteArray kPrepared =
    R"({"ok":true,"editor":{"name":"Ana Souza"},"edit_token":"tok-9","version":3})";

using Form = QList<std::pair<QString, QString>>;

// Decodes a form body into name and value pairs in the order they were sent, so comparing two
// forms also checks the field order and that no extra field was posted.
Form formOf(const KLocalHttpRequest &request)
{
    QByteArray body = request.body;
    // Form encoding writes a space as "+", which QUrlQuery leaves as it is, so it becomes "%20"
    // first. A real plus arrives as "%2B" and is not touched by this step.
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
}

// The text must be a valid JSON object, because the parse result is used without checking that it
// holds a value.
kjson::Object objectOf(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

} // namespace

/// The deadline button and its prepared, badge-gated dialog against a loopback workspace.
class TestTicketDeadline : public QObject {
    Q_OBJECT
private:
    // Holds the window and server of the running test. init() builds it and cleanup() drops it, so
    // pointers to widgets in its window must not outlive a test.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Counts how often the button's reload callback ran. It goes up before the callback may throw,
    // so a failing reload is counted too.
    int m_changed = 0;

    /// What the deadline endpoint answers from now on.
    KScript m_answer;

    void answer(KScript script) { m_answer = std::move(script); }

    // Shows a button for ticket 1003. The editor JSON carries the rights and texts that decide
    // whether a badge is needed; with `throwing` set, the reload callback fails after it has
    // counted.
    DadiTicketDeadlineButton *button(const char *editor, bool throwing = false)
    {
        auto *made = new DadiTicketDeadlineButton(
            DadiApi::instance(), DadiS("pt"), 1003, objectOf(editor),
            QStringLiteral("OS-1003 · Suporte de aço"), false,
            [this, throwing]() -> QCoro::Task<void> {
                ++m_changed;
                if (throwing)
                    throw std::runtime_error("reload failed");
                // Makes the lambda a coroutine, so the exception above is kept in the task and
                // comes out where the task is awaited, not at the call itself.
                co_return;
            },
            m_env->window.get());
        made->move(10, 10);
        made->show();
        return made;
    }
    // Waits for a visible dialog in the window. After a timeout the last lookup is returned, which
    // can be null, so callers verify the pointer before using it.
    DadiTicketDeadlineDialog *dialog()
    {
        DadiTicketDeadlineDialog *found = nullptr;
        kWaitFor([&] {
            found = m_env->window->findChild<DadiTicketDeadlineDialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    // Accepts a deleted dialog as well as a hidden one. Once this has returned true, a test must
    // not touch its old dialog pointer.
    bool dialogGone()
    {
        return kWaitFor([&] {
            auto *left = m_env->window->findChild<DadiTicketDeadlineDialog *>();
            return !left || !left->isVisible();
        });
    }
    // Looks up a descendant by object name and type. A null root gives null, but callers use the
    // result directly, so the names here must match those the dialog sets.
    template <typename W>
    W *child(QWidget *root, const char *name)
    {
        return root ? root->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }
    QList<KLocalHttpRequest> posts() const { return m_env->server->requestsTo(kPath); }
    // Types a badge code into the open scan page and confirms it, as a user without a camera
    // would. Returns false when no usable page appeared.
    bool scan(const QString &code)
    {
        DadiQrScanPage *page = nullptr;
        kWaitFor([&] {
            // Finished or hidden scan pages may still be children of the window, so they are
            // passed over. If several are usable, the last one found is taken.
            for (DadiQrScanPage *candidate : m_env->window->findChildren<DadiQrScanPage *>()) {
                if (!candidate->done() && candidate->isVisible())
                    page = candidate;
            }
            return page != nullptr;
        });
        if (!page)
            return false;
        page->field()->setText(code);
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        return true;
    }

private Q_SLOTS:
    // Runs before each test and each data row, so the request list and the reload count start
    // empty. m_answer is not reset, which is why the tests that rely on it call answer() before
    // their first click.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 800), QStringList{}, "pt");
        m_changed = 0;
        // Reads m_answer at the moment of the request, so answer() changes the reply without a new
        // route.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) { return m_answer; });
    }
    void cleanup() { m_env.reset(); }

    // The editor here must identify first. Opening sends nothing, the scan sends the prepare
    // request with the badge code, and the save carries the token and version from that
    // preparation.
    void badgeCasePreparesAfterTheScanAndSavesThePickedDate()
    {
        answer(KScript::json(200, kPrepared));
        auto *made = button(R"({"can_edit":false,"requires_badge":true,
                               "copy":{"badge_hint":"Passe o crachá"}})");
        QTest::mouseClick(made->button(), Qt::LeftButton);
        DadiTicketDeadlineDialog *open = dialog();
        QVERIFY(open);
        // The button stays disabled while its dialog is open, so a second dialog can't be opened
        // over the first. The wait near the end of this test checks that it comes back.
        QVERIFY(!made->button()->isEnabled());
        QCOMPARE(child<QLabel>(open, "dadi-deadline-ticket")->text(),
                 QString("OS-1003 · Suporte de aço"));
        QCOMPARE(child<QLabel>(open, "dadi-deadline-badge-hint")->text(),
                 QString("Passe o crachá"));
        QVERIFY(child<QLabel>(open, "dadi-deadline-badge-hint")->isVisible());
        auto *identify = child<QPushButton>(open, "dadi-deadline-identify");
        QVERIFY(identify->isVisible());
        QVERIFY(!child<QPushButton>(open, "dadi-deadline-save")->isEnabled());
        // Gives a request sent too early the time to arrive; without this pause the empty list
        // below would prove little.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());

        QTest::mouseClick(identify, Qt::LeftButton);
        QVERIFY(scan(kBadge));
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        QCOMPARE(formOf(posts().at(0)),
                 (Form{{"action", "prepare"}, {"ticket_id", "1003"}, {"qr_payload", "EMP-0042"}}));
        // The prepared answer has no due_date, and the date button shows a dash for that.
        QCOMPARE(child<QPushButton>(open, "dadi-deadline-date")->text(), QString("—"));
        QCOMPARE(child<QLabel>(open, "dadi-deadline-editor")->text(), QString("Ana Souza"));

        // The picker opens on today for a missing date; its choice becomes the date to save.
        const QDate since = QDate::currentDate();
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-date"), Qt::LeftButton);
        QCalendarWidget *calendar = nullptr;
        QVERIFY(kWaitFor([&] {
            calendar = m_env->window->findChild<QCalendarWidget *>("dadi-deadline-calendar");
            return calendar && calendar->isVisible();
        }));
        // `since` was taken before the picker opened, so it is the earliest day the picker can
        // have started on, even if the date changes while the test runs.
        QCOMPARE(calendar->selectedDate(), kOfToday(since, calendar->selectedDate()));
        // The picker's limits. The rows of the last test lie outside them: 2201-01-01 is one day
        // past the maximum.
        QCOMPARE(calendar->minimumDate(), QDate(1972, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2200, 12, 31));
        calendar->setSelectedDate(QDate(2025, 7, 4));
        QTest::mouseClick(m_env->window->findChild<QPushButton *>("dadi-deadline-picker-ok"),
                          Qt::LeftButton);
        // The choice reaches the dialog as year-month-day text, the same form in which due_date is
        // posted below.
        QVERIFY(kWaitFor([&] { return open->dueDate() == "2025-07-04"; }));
        QCOMPARE(child<QPushButton>(open, "dadi-deadline-date")->text(), QString("2025-07-04"));

        // Two fast clicks on Save send one request; the success closes and reloads once.
        answer(KScript::json(200, R"({"ok":true})").withDelay(200));
        auto *save = child<QPushButton>(open, "dadi-deadline-save");
        QTest::mouseClick(save, Qt::LeftButton);
        // The answer is held back for 200 ms, so this second save begins while the first one runs.
        // Calling save() directly checks the guard in the method itself, not just the disabled
        // state of the button.
        kDetach(open->save(), "second save");
        QVERIFY(dialogGone());
        QVERIFY(kWaitFor([&] { return made->button()->isEnabled(); }));
        // One prepare and one save; a third request would mean that the second save got through.
        QCOMPARE(posts().size(), 2);
        QCOMPARE(formOf(posts().at(1)), (Form{{"action", "save"},
                                              {"ticket_id", "1003"},
                                              {"edit_token", "tok-9"},
                                              {"version", "3"},
                                              {"due_date", "2025-07-04"}}));
        QCOMPARE(m_changed, 1);
    }

    // Follows one date through a conflict: 2025-01-10 is prepared, 2025-07-04 is picked, the save
    // is refused with 409 and the picked date stays in view, then a new preparation replaces it
    // with the server's 2025-02-01.
    void refusedSaveDropsThePreparationAndTheNextPrepareRestoresTheServersDate()
    {
        answer(KScript::json(200, R"({"ok":true,"due_date":"2025-01-10",
                                                      "edit_token":"a","version":3})"));
        auto *made = button(R"({"can_edit":true})");
        QTest::mouseClick(made->button(), Qt::LeftButton);
        DadiTicketDeadlineDialog *open = dialog();
        QVERIFY(open);
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        // With can_edit the dialog prepares as soon as it opens, and the form has no qr_payload
        // field.
        QCOMPARE(formOf(posts().at(0)), (Form{{"action", "prepare"}, {"ticket_id", "1003"}}));
        open->setPicked(QDate(2025, 7, 4));

        answer(KScript::json(409, R"({"ok":false,"error":"Prazo alterado"})"));
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-save"), Qt::LeftButton);
        // Turns null if the dialog is deleted, so the wait below ends without touching a dead
        // object and the check after it reports the loss.
        QPointer<DadiTicketDeadlineDialog> guard(open);
        // Waits for the preparation to be gone as well as for the request to end, since not being
        // busy would also be true before the save had started.
        QVERIFY(kWaitFor([&] { return !guard || (!open->busy() && !open->prepared()); }));
        QVERIFY(guard);
        auto *error = child<QLabel>(open, "dadi-deadline-error");
        QCOMPARE(error->text(), QString("Prazo alterado"));
        QVERIFY(error->isVisible());
        // Accepts the red from the style sheet or from the palette, so the label may be coloured
        // either way.
        QVERIFY(error->styleSheet().contains("DC2626", Qt::CaseInsensitive) ||
                error->palette().color(QPalette::WindowText) == QColor(0xDC, 0x26, 0x26));
        QVERIFY(!child<QPushButton>(open, "dadi-deadline-save")->isEnabled());
        QVERIFY(child<QPushButton>(open, "dadi-deadline-identify")->isVisible());
        // The identify button doubles as the retry button: after a refusal it appears with another
        // text, even for an editor who needs no badge.
        QCOMPARE(child<QPushButton>(open, "dadi-deadline-identify")->text(),
                 QString("Tentar novamente"));
        QCOMPARE(open->dueDate(), QString("2025-07-04"));

        answer(KScript::json(200, R"({"ok":true,"due_date":"2025-02-01",
                                                      "edit_token":"b","version":4})"));
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-identify"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        // The prepared date wins over the one picked earlier, so the user sees what the server
        // holds now.
        QCOMPARE(open->dueDate(), QString("2025-02-01"));
        QVERIFY(open->error().isEmpty());

        // Cancel closes without a change and without a request.
        const qsizetype before = posts().size();
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-cancel"), Qt::LeftButton);
        QVERIFY(dialogGone());
        QVERIFY(kWaitFor([&] { return made->button()->isEnabled(); }));
        QCOMPARE(posts().size(), before);
        QCOMPARE(m_changed, 0);
    }

    // Each row is an answer to the save. `keeps` tells whether the preparation survives it: the
    // 403 row drops it, as the 409 of the test above does, and the others leave it usable for
    // another try.
    void failuresShowTheLoadErrorAndKeepThePreparation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("server error")
            << 500 << QByteArray("{}") << "Não foi possível carregar." << true;
        // A body that can't be parsed holds no error text, so the message is made from the status:
        // 200 gives "http_200".
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "http_200" << true;
        QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false})")
                                 << "Não foi possível carregar." << true;
        QTest::newRow("forbidden")
            << 403 << QByteArray(R"({"ok":false,"error":"Sem acesso"})") << "Sem acesso" << false;
        // Success needs the boolean true; the text "true" counts as a refusal without a message.
        QTest::newRow("ok as text")
            << 200 << QByteArray(R"({"ok":"true"})") << "Não foi possível carregar." << true;
    }
    void failuresShowTheLoadErrorAndKeepThePreparation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, keeps);
        // The preparation succeeds in each row, so the error and the state checked below can come
        // from the save alone.
        answer(KScript::json(200, kPrepared));
        auto *made = button(R"({"can_edit":true})");
        QTest::mouseClick(made->button(), Qt::LeftButton);
        DadiTicketDeadlineDialog *open = dialog();
        QVERIFY(open);
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        answer(KScript::raw(status, "application/json", body));
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-save"), Qt::LeftButton);
        // Waits for an error text too, because the dialog is also idle before the save begins.
        QVERIFY(kWaitFor([&] { return !open->busy() && !open->error().isEmpty(); }));
        QCOMPARE(open->error(), message);
        QCOMPARE(open->prepared(), keeps);
        // Save can be clicked exactly as long as there is a preparation to save with.
        QCOMPARE(child<QPushButton>(open, "dadi-deadline-save")->isEnabled(), keeps);
        QVERIFY(open->isVisible());
    }

    // The save itself succeeds, so the dialog closes although the reload after it throws. The
    // button must still leave its opening state and be enabled again, or the user could not open
    // the dialog a second time.
    void aFailingReloadLeavesTheButtonUsable()
    {
        answer(KScript::json(200, kPrepared));
        auto *made = button(R"({"can_edit":true})", true);
        QTest::mouseClick(made->button(), Qt::LeftButton);
        DadiTicketDeadlineDialog *open = dialog();
        QVERIFY(open);
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        answer(KScript::json(200, R"({"ok":true})"));
        QTest::mouseClick(child<QPushButton>(open, "dadi-deadline-save"), Qt::LeftButton);
        QVERIFY(dialogGone());
        QVERIFY(kWaitFor([&] { return !made->opening() && made->button()->isEnabled(); }));
        QCOMPARE(m_changed, 1);
    }

    // The 300 ms delay keeps the preparation running long enough to see the locked controls. The
    // dialog is closed once the answer is in, and closing without a save must not reload the
    // ticket.
    void answersAfterClosingChangeNothing()
    {
        answer(KScript::json(200, kPrepared).withDelay(300));
        auto *made = button(R"({"can_edit":true})");
        QTest::mouseClick(made->button(), Qt::LeftButton);
        DadiTicketDeadlineDialog *open = dialog();
        QVERIFY(open);
        QVERIFY(open->busy());
        // The close button and Cancel are disabled while a request runs.
        QVERIFY(!child<QToolButton>(open, "dadi-deadline-close")->isEnabled());
        QVERIFY(!child<QPushButton>(open, "dadi-deadline-cancel")->isEnabled());
        QVERIFY(kWaitFor([&] { return open->prepared(); }));
        QTest::mouseClick(child<QToolButton>(open, "dadi-deadline-close"), Qt::LeftButton);
        QVERIFY(dialogGone());
        QVERIFY(kSettle());
        QCOMPARE(m_changed, 0);
        QVERIFY(made->button()->isEnabled());
    }

    // Order 1003 on a workspace that keeps its date: a refused badge, the prepared date, a
    // saved new date that the next preparation hands out.
    void aSavedDeadlineIsTheNextPreparedOne()
    {
        // A server of its own: this one keeps what was saved.
        m_env.reset();
        // Built again so that the route set in init() is gone and the handler below is the one
        // that answers.
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 800), QStringList{}, "pt");
        // Shared with the handler, which changes it on a save and reads it on the next
        // preparation, so the date lasts from one request to another.
        auto due = std::make_shared<QString>(QStringLiteral("2025-07-15"));
        m_env->server->on("POST", kPath, [due](const KLocalHttpRequest &request) {
            // Looks fields up by name, so the order doesn't matter here, unlike in the form
            // comparisons above. A repeated name would keep its last value.
            QHash<QString, QString> form;
            for (const auto &[name, value] : formOf(request))
                form.insert(name, value);
            // A save is accepted just with the token that the preparation handed out, so a dialog
            // that lost it would fail this test.
            if (form.value("action") == u"save" && form.value("edit_token") == u"tok-9") {
                *due = form.value("due_date");
                return KScript::json(200, R"({"ok":true})");
            }
            // Whatever is not a prepare with the right badge ends here, including a save with a
            // wrong token. The status is 200, so the dialog has to go by "ok" and not by the
            // status.
            if (form.value("action") != u"prepare" || form.value("qr_payload") != kBadge)
                return KScript::json(
                    200, R"({"ok":false,"error":"Crachá inválido para alterar o prazo."})");
            kjson::Object answer = kjson::parse(kPrepared)->as_object();
            answer["copy"] = objectOf(R"({"save":"Gravar"})");
            answer["due_date"] = kjson::jstr(*due);
            return KScript::json(200, kjson::serialize(kjson::Value(answer)));
        });
        // Makes the dialog without the button and waits for its preparation to finish. The window
        // is passed in with each one, so the three dialogs of this test can exist side by side.
        const auto prepared = [&](const QString &badge) {
            auto *open = new DadiTicketDeadlineDialog(
                DadiApi::instance(), DadiS("pt"), 1003, "OS-1003",
                area::dadi::DadiDeadlineEditor::fromJson(objectOf(R"({"requires_badge":true})")),
                m_env->window.get());
            kAwait(open->prepare(badge));
            return open;
        };
        DadiTicketDeadlineDialog *refused = prepared("EMP-1");
        QVERIFY(!refused->prepared());
        QCOMPARE(refused->error(), QString("Crachá inválido para alterar o prazo."));

        DadiTicketDeadlineDialog *first = prepared(kBadge);
        QVERIFY(first->prepared());
        QCOMPARE(first->dueDate(), QString("2025-07-15"));
        // The preparation may bring texts of its own: "Gravar" replaces the built-in "Salvar".
        QCOMPARE(first->text("save"), QString("Gravar"));
        first->setPicked(QDate(2025, 8, 1));
        kAwait(first->save());
        QVERIFY(first->error().isEmpty());
        // A new dialog has no memory of the first one, so 2025-08-01 can come from the server
        // alone.
        QCOMPARE(prepared(kBadge)->dueDate(), QString("2025-08-01"));
    }

    // A text is looked for in the editor's copy first, then among the built-in ones of the
    // language.
    void textsComeFromTheCopyThenTheFloorTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt title") << "pt"
                                  << "{}"
                                  << "title"
                                  << "Prazo";
        QTest::newRow("pt save") << "pt"
                                 << "{}"
                                 << "save"
                                 << "Salvar";
        QTest::newRow("jp save") << "jp"
                                 << "{}"
                                 << "save"
                                 << "保存";
        QTest::newRow("tl save") << "tl"
                                 << "{}"
                                 << "save"
                                 << "I-save";
        // For "vi" the expected built-in text is the English one.
        QTest::newRow("vi save") << "vi"
                                 << "{}"
                                 << "save"
                                 << "Save";
        QTest::newRow("copy save") << "pt"
                                   << R"({"copy":{"save":"Gravar"}})"
                                   << "save"
                                   << "Gravar";
        // The copy uses some other names than the dialog: "modal_title" answers for "title", and
        // "no_due_date" for "no_due".
        QTest::newRow("renamed key") << "pt"
                                     << R"({"copy":{"modal_title":"Mudar prazo"}})"
                                     << "title"
                                     << "Mudar prazo";
        QTest::newRow("number") << "pt"
                                << R"({"copy":{"hint":12}})"
                                << "hint"
                                << "12";
        // A null in the copy counts as missing, so the built-in dash is used and no empty text is
        // shown.
        QTest::newRow("null falls back") << "pt"
                                         << R"({"copy":{"no_due_date":null}})"
                                         << "no_due"
                                         << "—";
        // A copy that is not a map is ignored as a whole.
        QTest::newRow("copy not a map") << "pt"
                                        << R"({"copy":"x"})"
                                        << "cancel"
                                        << "Cancelar";
        // A key without any text gives an empty string.
        QTest::newRow("no clear text") << "pt"
                                       << "{}"
                                       << "clear"
                                       << "";
    }
    void textsComeFromTheCopyThenTheFloorTexts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, editor);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Stays on the stack and is neither shown nor prepared, so text() has to work from the
        // constructor's arguments alone.
        DadiTicketDeadlineDialog made(
            DadiApi::instance(), DadiS(lang), 1003, "OS-1003",
            area::dadi::DadiDeadlineEditor::fromJson(kjson::parse(editor.toUtf8())->as_object()));
        QCOMPARE(made.text(key), expected);
    }

    // A stored date is used if it can be read and lies within the picker's range; otherwise the
    // picker starts on today. An invalid QDate in the table stands for that second case.
    void pickerStartsOnAStoredDateOnlyWithinItsRange_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QDate>("expected"); // invalid: today
        QTest::newRow("date") << "2025-07-04" << QDate(2025, 7, 4);
        // The time part is dropped and the date kept.
        QTest::newRow("date-time") << "2025-07-04T10:30:00" << QDate(2025, 7, 4);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("before range") << "1900-01-01" << QDate();
        QTest::newRow("after range") << "2201-01-01" << QDate();
        // A day-first date is not guessed at; it counts as unreadable.
        QTest::newRow("unreadable") << "04/07/2025" << QDate();
    }
    void pickerStartsOnAStoredDateOnlyWithinItsRange()
    {
        QFETCH(QString, due);
        QFETCH(QDate, expected);
        const QDate since = QDate::currentDate();
        const QDate initial = DadiTicketDeadlineDialog::initialPickerDate(due);
        // For the rows that expect today, `since` was read before the call, so a change of day in
        // between is allowed for.
        QCOMPARE(initial, expected.isValid() ? expected : kOfToday(since, initial));
    }
};

// Starts a full GUI application, which the widgets of these tests need.
QTEST_MAIN(TestTicketDeadline)
#include "tst_ticket_deadline.moc"
