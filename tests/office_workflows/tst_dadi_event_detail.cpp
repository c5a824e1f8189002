/*
 * Drives the real event screen inside a test window and checks it from both ends: the widgets on
 * show and the requests a local server received. Before a test function or data row runs, init
 * builds a fresh environment and installs a GET and a POST handler on one path; the handlers read
 * the page and mode members when a request comes in, so a test steers an answer by changing them
 * first. The usual course is to open the screen, click a widget found by object name, wait for a
 * condition, then compare request counts and posted bodies. Waiting comes before looking, because
 * answers arrive through the event loop and the lookups give null for what is not there yet.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_print_dialog.h"
#include "screens/office_workflows/dadi_event_detail_screen.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_style.h"
#include "ui/kit/painted_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// Loads and changes share this path, so tests tell them apart by HTTP method through requests().
const QString kPath = QStringLiteral("/api/mobile/v1/dadi_events.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");

// For the rows a screen shows. The order is kept, so comparing the result checks the sorting as
// well as the membership.
QStringList idsOf(const QList<kjson::Object> &rows)
{
    QStringList out;
    for (const kjson::Object &row : rows)
        out << kjson::str(row, "id");
    return out;
}

// The same for the rows of a posted document, which arrive as JSON values; as_object() requires
// each element to be an object.
QStringList idsOf(const kjson::Array &rows)
{
    QStringList out;
    for (const kjson::Value &row : rows)
        out << kjson::str(row.as_object(), "id");
    return out;
}

} // namespace

/// The event page against a loopback server: the phase the server picks and the rows it shows,
/// ticking, removing, adding and editing rows through the row dialog, printing, the busy state,
/// the error and not-found cards, and the newest of two loads winning.
class TstDadiEventDetail : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of a successful load. It is read when the GET arrives, so a change made after open()
    // reaches the screen at its next load.
    QByteArray m_page;
    QString m_post; ///< "boom": 500; "hold": answers kept until released
    QString m_get;  ///< "fail": 500; "race": the first load answers late and stale
    // Loads that reached the handler since init(). The "race" mode uses it to pick out the second
    // one.
    int m_gets = 0;
    // Holding the shared pointer keeps an unanswered exchange available, so that a test can
    // respond to it later.
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;

    // Filters the server's log for kPath and returns copies in the log's order. The list may be
    // empty, and first() or last() on it then breaks a precondition of QList, so wait for the
    // request or check the count beforehand.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Skips hidden widgets, so a null result means "not on show" and not necessarily "not
    // created". A null QString as the name matches by type alone, which is how the print dialog is
    // looked up.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *w : m_env->window->findChildren<T *>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Row boxes share one object name; the "rowId" property is what tells them apart.
    QWidget *rowBox(const QString &id) const
    {
        for (KPaintedBox *box :
             m_env->window->findChildren<KPaintedBox *>(QStringLiteral("dadi-event-row")))
            if (box->isVisible() && box->property("rowId").toString() == id)
                return box;
        return nullptr;
    }
    // Searches inside one row, since the controls repeat the same names from row to row. Null can
    // mean that the row is not visible or that it has no such control; unlike find(), it does not
    // test whether the control itself is visible.
    template <typename T>
    T *inRow(const QString &id, const QString &name) const
    {
        QWidget *box = rowBox(id);
        return box ? box->findChild<T *>(name) : nullptr;
    }
    // Makes the screen through the registry, from a class name and a value map, and returns once
    // its first load has ended, well or badly. Null comes back if the registry does not yield this
    // class.
    DadiEventDetailScreen *open(qint64 id = 42)
    {
        kjson::Object values;
        values["id"] = id;
        auto *screen = qobject_cast<DadiEventDetailScreen *>(
            KScreenRegistry::make(QStringLiteral("DadiEventDetailScreen"), values));
        if (!screen)
            return nullptr;
        m_env->navigator->push(screen);
        // The results of both waits are dropped: a load that never ends is not reported here but
        // shows up in the caller's own checks.
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return !screen->loading(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // A QVERIFY that fails in here returns from this helper alone; the calling test goes on to its
    // next line.
    void answerConfirm(bool yes)
    {
        // The OK button stands for the whole question: once it is visible, either answer is
        // clicked.
        QVERIFY(
            kWaitFor([this] { return find<QPushButton>(QStringLiteral("workflow-confirm-ok")); }));
        find<QPushButton>(yes ? QStringLiteral("workflow-confirm-ok")
                              : QStringLiteral("workflow-confirm-cancel"))
            ->click();
    }
    // The row dialog on show, or null. Tests wait on it in both directions: non-null for opened,
    // null for closed after a save.
    NativeRecordDialog *dialog() const
    {
        for (NativeRecordDialog *d : m_env->window->findChildren<NativeRecordDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Needs at least one POST already received with a JSON object as its body, because neither
    // last() nor the dereference is checked.
    kjson::Object lastBody() const
    {
        return kjson::parse(requests("POST").last().body)->as_object();
    }
    // Replaces or adds one top-level key of the page. Call it before open() if the first load is
    // to see the change.
    void setPage(const char *key, kjson::Value value)
    {
        kjson::Value page = kjson::parse(m_page).value();
        page.as_object()[key] = std::move(value);
        m_page = kjson::serialize(page);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no request
    // count, mode or page carries over from one to the next.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_page = kFixture(QStringLiteral("office_workflows/event_page.json"));
        m_post.clear();
        m_get.clear();
        m_gets = 0;
        m_held.clear();
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            ++m_gets;
            // A failure is an answer with status 500 and an "error" text; notFoundAndFailedLoad
            // finds both in the message on screen.
            if (m_get == u"fail")
                return KScript::json(500, "{\"error\":\"x\"}");
            // Load 1 comes from open(), so load 2 is the first one a test asks for itself. It gets
            // the phase "teardown" after a delay, while load 3 gets the unchanged page at once, so
            // the older answer arrives last.
            if (m_get == u"race" && m_gets == 2) {
                kjson::Value stale = kjson::parse(m_page).value();
                stale.as_object()["phase"] = "teardown";
                return KScript::json(200, kjson::serialize(stale)).withDelay(300);
            }
            return KScript::json(200, m_page);
        });
        // The raw form hands over the exchange itself, which lets "hold" return without answering
        // and leave the screen waiting.
        m_env->server->onRaw("POST", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            const kjson::Object body = kjson::parse(exchange->request().body)->as_object();
            if (m_post == u"hold") {
                m_held.push_back(exchange);
                return;
            }
            if (m_post == u"boom") {
                exchange->respond(500, {{"Content-Type", "application/json"}},
                                  "{\"message\":\"boom\"}");
                return;
            }
            QByteArray answer = "{\"ok\":true}";
            // Preparing a sheet is answered with a print address; the other actions get a plain
            // ok.
            if (kjson::str(body, "action") == u"sheet") {
                QString url = QStringLiteral("https://acme.brisel.test/api/mobile/v1/"
                                             "print_pdf.php?kind=event_sheet&id=42&phase=") +
                              kjson::str(body, "phase");
                // Only the phase "show" has sheets: its address ends in "&phase=show&sheets=1,2",
                // while for "setup" it ends in "&phase=setup". The missing parameter is what
                // printingTheDocuments uses for the case without sheets.
                if (kjson::str(body, "phase") == u"show")
                    url += QStringLiteral("&sheets=1,2");
                kjson::Object out;
                out["url"] = kjson::jstr(url);
                answer = kjson::serialize(kjson::Value(out));
            }
            exchange->respond(200, {{"Content-Type", "application/json"}}, answer);
        });
    }
    // Held exchanges are let go first, while the environment whose server handed them out still
    // exists.
    void cleanup()
    {
        m_held.clear();
        m_env.reset();
    }

    void serverPicksThePhaseAndChipsRedraw()
    {
        DadiEventDetailScreen *screen = open();
        QVERIFY(screen);
        // The first request names no phase, so the "show" checked next can only have come from the
        // server's answer.
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()),
                 QStringLiteral("id=42&dadi_lang=en"));
        QCOMPARE(screen->phase(), QStringLiteral("show"));
        QVERIFY(find<QPushButton>(QStringLiteral("dadi-event-phase-show"))->isChecked());
        QVERIFY(!find<QPushButton>(QStringLiteral("dadi-event-phase-setup"))->isChecked());
        // That phase, not cancelled, by the text of `when`: none first, 09:00 before 10:30.
        QCOMPARE(idsOf(screen->shownRows()), (QStringList{"r4", "r2", "r1"}));
        QCOMPARE(find<QLabel>(QStringLiteral("workflow-hero-title"))->text(),
                 QStringLiteral("Lisbon fair"));
        QCOMPARE(find<QLabel>(QStringLiteral("workflow-hero-subtitle"))->text(),
                 QStringLiteral("Lisboa · 2025-05-01 — 2025-05-03"));
        // rowBox() returns a plain QWidget; the cast back gives access to the fill colour. r1 has
        // the urgent colour and r4 the ordinary surface.
        auto *urgent = qobject_cast<KPaintedBox *>(rowBox(QStringLiteral("r1")));
        QCOMPARE(urgent->fill(), event_style::kUrgentRow);
        QCOMPARE(qobject_cast<KPaintedBox *>(rowBox(QStringLiteral("r4")))->fill(),
                 KRole::kSurface);
        // r2 is a finished row: its title is struck out and its box is ticked.
        QVERIFY(inRow<QLabel>(QStringLiteral("r2"), QStringLiteral("dadi-event-row-title"))
                    ->font()
                    .strikeOut());
        QVERIFY(inRow<QCheckBox>(QStringLiteral("r2"), QStringLiteral("dadi-event-row-check"))
                    ->isChecked());
        QCOMPARE(inRow<QLabel>(QStringLiteral("r1"), QStringLiteral("dadi-event-row-meta"))->text(),
                 QStringLiteral("2025-05-01 10:30 2025-05-01 11:00 · Operação"));
        QCOMPARE(
            inRow<QLabel>(QStringLiteral("r4"), QStringLiteral("dadi-event-row-title"))->text(),
            QStringLiteral("Check badges"));

        // Another phase shows at once from the rows loaded; the next load asks for it.
        find<QPushButton>(QStringLiteral("dadi-event-phase-setup"))->click();
        // Settling gives an unwanted request time to reach the server; without it the count below
        // could pass too early.
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 1);
        QCOMPARE(idsOf(screen->shownRows()), QStringList{"s1"});
        QVERIFY(rowBox(QStringLiteral("s1")));
        QVERIFY(!rowBox(QStringLiteral("r1")));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()),
                 QStringLiteral("id=42&phase=setup&dadi_lang=en"));
    }

    // Each data row gives the row to tick, the question expected and the status to be posted. An
    // open row is asked about finishing and becomes "done"; a finished one is asked about
    // reopening and goes back to "pending".
    void tickingAsksThenPosts_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("open row") << "r1"
                                  << "Concluir?"
                                  << "done";
        QTest::newRow("done row") << "r2"
                                  << "Reabrir?"
                                  << "pending";
    }
    void tickingAsksThenPosts()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, status);
        open();
        auto *check = inRow<QCheckBox>(row, QStringLiteral("dadi-event-row-check"));
        const bool was = check->isChecked();
        check->click();
        QCOMPARE(check->isChecked(), was); // follows the reloaded page only
        QVERIFY(
            kWaitFor([this] { return find<QLabel>(QStringLiteral("workflow-confirm-title")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("workflow-confirm-title"))->text(), title);
        // Saying no first proves that the click alone posts nothing; the second round then says
        // yes.
        answerConfirm(false);
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());

        // The box is looked up again, so the test does not rely on the earlier pointer outlasting
        // the first question.
        inRow<QCheckBox>(row, QStringLiteral("dadi-event-row-check"))->click();
        answerConfirm(true);
        // The second GET is the reload that follows an accepted change; the first came from
        // open().
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 1);
        // A tick sends a single row's status, not the whole document, along with the revision of
        // the loaded page. For the first data row that is row_id "r1" with status "done" at
        // revision 7.
        QCOMPARE(kBodyOf(requests("POST").first()),
                 QByteArray("{\"action\":\"row_update\",\"id\":42,\"revision\":7,\"row_id\":\"") +
                     row.toUtf8() + "\",\"status\":\"" + status.toUtf8() + "\"}");
        QCOMPARE(requests("GET").size(), 2);
    }

    // Removal is a "save" of the whole document without the one row, so whatever the page leaves
    // out of it would be lost. The checks therefore cover data the list does not show.
    void removingKeepsEveryOtherRow()
    {
        open();
        inRow<QToolButton>(QStringLiteral("r2"), QStringLiteral("dadi-event-row-remove"))->click();
        QVERIFY(
            kWaitFor([this] { return find<QLabel>(QStringLiteral("workflow-confirm-title")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("workflow-confirm-title"))->text(),
                 QStringLiteral("Remover tarefa?"));
        QCOMPARE(find<QPushButton>(QStringLiteral("workflow-confirm-ok"))->text(),
                 QStringLiteral("Remover"));
        answerConfirm(true);
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        const kjson::Object body = lastBody();
        QCOMPARE(kjson::str(body, "action"), QStringLiteral("save"));
        QCOMPARE(kjson::integer(body, "revision"), 7);
        // A key beside the document has to travel back with it, as does the venue inside it.
        QCOMPARE(kjson::str(body, "extra_key"), QStringLiteral("keep"));
        const kjson::Object document = kjson::object(body, "document");
        QCOMPARE(kjson::str(document, "venue"), QStringLiteral("FIL"));
        // Of these, r3, s1 and t1 are not listed in the phase on show, yet they stay, in their old
        // order; r2 alone is gone.
        QCOMPARE(idsOf(*kjson::arr(kjson::at(document, "rows"))),
                 (QStringList{"r1", "r3", "r4", "s1", "t1"}));
    }

    // Covers a refused save and then an accepted one in the same dialog, so it also shows that a
    // refusal leaves the dialog usable.
    void newRowOfTheChosenPhase()
    {
        DadiEventDetailScreen *screen = open();
        find<QPushButton>(QStringLiteral("dadi-event-add"))->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        NativeRecordDialog *d = dialog();
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("native-record-title"))->text(),
                 QStringLiteral("Nova tarefa"));
        QCOMPARE(kjson::str(d->values(), "phase"), QStringLiteral("show"));
        kjson::Object texts;
        texts["en"] = "Load truck";
        d->form()->report(QStringLiteral("title_i18n"), texts);
        // Start and end are equal here, and that is already refused: the end has to be later than
        // the start.
        d->form()->report(QStringLiteral("when"), "2025-05-01T10:00");
        d->form()->report(QStringLiteral("until"), "2025-05-01T10:00");
        d->saveButton()->click();
        QVERIFY(kWaitFor([this] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Fim antes do início"));
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
        // Still the same dialog object, not a new one, and no longer marked as saving, so the next
        // click is accepted.
        QVERIFY(dialog() == d);
        QVERIFY(!d->saving());

        // Clearing the start lifts the refusal although the end still reads 10:00. An end without
        // a start is not kept: the saved row has an empty "until".
        d->form()->report(QStringLiteral("when"), "");
        d->saveButton()->click();
        QVERIFY(kWaitFor([this] { return !dialog(); }));
        QCOMPARE(requests("POST").size(), 1);
        // Checked as soon as the dialog is gone, without another wait: the reload must have
        // reached the server before the dialog closes.
        QCOMPARE(requests("GET").size(), 2);
        const kjson::Array rows =
            *kjson::arr(kjson::at(kjson::object(lastBody(), "document"), "rows"));
        // The page's six rows plus the new one, which is appended and so found with back().
        QCOMPARE(rows.size(), size_t(7));
        const kjson::Object row = rows.back().as_object();
        // A new row gets its id from the client: "native-", a number, a dash and a second number,
        // which must stay below 2^30, that is 1073741824.
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral("^native-([0-9]+)-([0-9]+)$"))
                .match(kjson::str(row, "id"));
        QVERIFY(id.hasMatch());
        QVERIFY(id.captured(2).toLongLong() < (qint64(1) << 30));
        QCOMPARE(kjson::str(row, "status"), QStringLiteral("pending"));
        QCOMPARE(kjson::str(row, "phase"), QStringLiteral("show"));
        QCOMPARE(kjson::str(row, "title"), QStringLiteral("Load truck"));
        QCOMPARE(kjson::str(row, "until"), QString());
        // The test never enters an owner. It has to go out as a JSON integer; kjson::integer()
        // alone is not relied on to prove the stored type.
        QVERIFY(kjson::at(row, "owner")->is_int64());
        QCOMPARE(kjson::integer(row, "owner"), 7);
        QVERIFY(!screen->busy());
    }

    // The "title" column is the title expected in the saved row; left empty, it marks the case in
    // which saving is refused.
    void rowTitlesByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("title");
        QTest::newRow("tl reads English") << "tl"
                                          << "Load truck"
                                          << "Load truck";
        QTest::newRow("no title") << "en"
                                  << ""
                                  << "";
    }
    void rowTitlesByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, english);
        QFETCH(QString, title);
        // The language is set before the screen opens, so the first load and what follows run
        // under it.
        kAwait(KSession::instance().setLang(lang));
        open();
        find<QPushButton>(QStringLiteral("dadi-event-add"))->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        kjson::Object texts;
        // Without English text the key is left out altogether, so the form reports an empty object
        // and not an empty "en".
        if (!english.isEmpty())
            texts["en"] = kjson::jstr(english);
        dialog()->form()->report(QStringLiteral("title_i18n"), texts);
        dialog()->saveButton()->click();
        // The refused case ends here with a message, no POST and the dialog still open; the lines
        // after it are for the accepted case.
        if (title.isEmpty()) {
            QVERIFY(kWaitFor([this] { return !m_env->snack().isEmpty(); }));
            QCOMPARE(m_env->snack(), QStringLiteral("Título obrigatório"));
            QVERIFY(kSettle());
            QVERIFY(requests("POST").isEmpty());
            QVERIFY(dialog());
            return;
        }
        QVERIFY(kWaitFor([this] { return !dialog(); }));
        const kjson::Array rows =
            *kjson::arr(kjson::at(kjson::object(lastBody(), "document"), "rows"));
        // Under "tl" only English text was given, and that text becomes the plain title. The
        // request still carries "tl" as its language.
        QCOMPARE(kjson::str(rows.back().as_object(), "title"), title);
        QCOMPARE(requests("POST").last().queryValue("dadi_lang"), lang);
    }

    // Reports one changed field and checks that the rest of the row survives the round trip
    // through the dialog.
    void editingKeepsIdStatusAndKeys()
    {
        open();
        inRow<QToolButton>(QStringLiteral("r2"), QStringLiteral("dadi-event-row-edit"))->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("native-record-title"))->text(),
                 QStringLiteral("Editar tarefa"));
        dialog()->form()->report(QStringLiteral("kind"), "ops");
        dialog()->saveButton()->click();
        QVERIFY(kWaitFor([this] { return !dialog(); }));
        const kjson::Array rows =
            *kjson::arr(kjson::at(kjson::object(lastBody(), "document"), "rows"));
        QCOMPARE(idsOf(rows), (QStringList{"r1", "r2", "r3", "r4", "s1", "t1"}));
        // Index 1 is r2, because an edited row keeps its place in the document; a new row goes to
        // the end.
        const kjson::Object row = rows.at(1).as_object();
        QCOMPARE(kjson::str(row, "status"), QStringLiteral("done"));
        QCOMPARE(kjson::str(row, "kind"), QStringLiteral("ops"));
        // "truck" and "status" were not reported to the form, so they must have been carried over
        // from the loaded row.
        QCOMPARE(kjson::str(row, "truck"), QStringLiteral("T-2"));
        QCOMPARE(kjson::str(row, "title"), QStringLiteral("Montar estande"));
        QCOMPARE(kjson::integer(row, "owner"), 8);
    }

    void failedSaveKeepsTheDialog()
    {
        DadiEventDetailScreen *screen = open();
        // Set after open(); it affects POST answers, so the page itself has loaded normally.
        m_post = QStringLiteral("boom");
        find<QPushButton>(QStringLiteral("dadi-event-add"))->click();
        QVERIFY(kWaitFor([this] { return dialog(); }));
        kjson::Object texts;
        texts["en"] = "Load truck";
        dialog()->form()->report(QStringLiteral("title_i18n"), texts);
        dialog()->saveButton()->click();
        // The message shown is the "message" text of the server's 500 answer.
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"boom"; }));
        QVERIFY(kSettle());
        QVERIFY(dialog());
        QVERIFY(dialog()->saveButton()->isEnabled());
        // What was typed is still in the form, so the save can be tried again without entering it
        // anew.
        QCOMPARE(kjson::str(kjson::object(dialog()->values(), "title_i18n"), "en"),
                 QStringLiteral("Load truck"));
        QVERIFY(!screen->busy());
        // A failed save does not reload: the one GET is from open().
        QCOMPARE(requests("GET").size(), 1);
    }

    // Holds the answer to a tick to freeze the screen in the middle of a change, checks the locked
    // controls, then releases the answer and checks that they come back.
    void busyDisablesTheChanges()
    {
        DadiEventDetailScreen *screen = open();
        m_post = QStringLiteral("hold");
        inRow<QCheckBox>(QStringLiteral("r1"), QStringLiteral("dadi-event-row-check"))->click();
        answerConfirm(true);
        // Once the server holds the request, the change is certainly under way. Draining events
        // then lets the widgets take on their disabled state before they are read.
        QVERIFY(kWaitFor([this] { return !m_held.empty(); }));
        kDrainEvents();
        QVERIFY(screen->busy());
        for (const char *name : {"dadi-event-print-event_runsheet", "dadi-event-print-event_sheet",
                                 "dadi-event-add", "dadi-event-edit"})
            QVERIFY2(!find<QPushButton>(QString::fromLatin1(name))->isEnabled(), name);
        // r4 is not the row being changed: the lock covers the other rows of the page too.
        QVERIFY(!inRow<QCheckBox>(QStringLiteral("r4"), QStringLiteral("dadi-event-row-check"))
                     ->isEnabled());
        QVERIFY(!inRow<QToolButton>(QStringLiteral("r4"), QStringLiteral("dadi-event-row-edit"))
                     ->isEnabled());
        // A second change is refused while the first runs.
        QVERIFY(!kAwait(screen->save(kjson::Object())));
        QCOMPARE(requests("POST").size(), 1);
        m_held.front()->respond(200, {{"Content-Type", "application/json"}}, "{\"ok\":true}");
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QVERIFY(find<QPushButton>(QStringLiteral("dadi-event-add"))->isEnabled());
        // Counted right after busy ends, so the busy time includes the reload and not just the
        // POST.
        QCOMPARE(requests("GET").size(), 2);
    }

    void printingTheDocuments()
    {
        DadiEventDetailScreen *screen = open();
        // The planner opens at once with the event's id, phase and title.
        find<QPushButton>(QStringLiteral("dadi-event-print-event_planner"))->click();
        // The dialog is found by type, as no name is given.
        QVERIFY(kWaitFor([this] { return find<DadiPrintDialog>(QString()); }));
        QCOMPARE(find<DadiPrintDialog>(QString())
                     ->findChild<QLabel *>(QStringLiteral("dadi-print-title"))
                     ->text(),
                 QStringLiteral("Lisbon fair"));
        // The planner needs no preparation by the server, so opening its dialog posts nothing.
        QVERIFY(requests("POST").isEmpty());
        find<DadiPrintDialog>(QString())
            ->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))
            ->click();
        // The wait checks the kind as well, since lastTo() is empty before the first print request
        // and later returns whichever came last.
        QVERIFY(kWaitFor([this] {
            const std::optional<KLocalHttpRequest> pdf = m_env->server->lastTo(kPrintPath);
            return pdf && pdf->queryValue(QStringLiteral("kind")) == u"event_planner";
        }));
        const KLocalHttpRequest planner = *m_env->server->lastTo(kPrintPath);
        QCOMPARE(planner.queryValue(QStringLiteral("id")), QStringLiteral("42"));
        QCOMPARE(planner.queryValue(QStringLiteral("phase")), QStringLiteral("show"));
        // The dialog is found by type alone, so this one has to be gone before the next wait;
        // otherwise that wait would end at once on the planner's dialog.
        m_env->overlays()->dismissAll();
        kDrainEvents();

        // The sheet asks the server first, then prints the sheets it prepared.
        find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->click();
        QVERIFY(kWaitFor([this] { return find<DadiPrintDialog>(QString()); }));
        // Asking for a sheet names the event and the phase but sends no revision, unlike a tick or
        // a save.
        QCOMPARE(kBodyOf(requests("POST").last()),
                 QByteArray("{\"action\":\"sheet\",\"id\":42,\"phase\":\"show\"}"));
        find<DadiPrintDialog>(QString())
            ->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))
            ->click();
        QVERIFY(kWaitFor([this] {
            const std::optional<KLocalHttpRequest> pdf = m_env->server->lastTo(kPrintPath);
            return pdf && pdf->queryValue(QStringLiteral("kind")) == u"event_sheet";
        }));
        // The sheet numbers come from the address the server answered with; "1,2" appears nowhere
        // in what the screen sent.
        const KLocalHttpRequest sheet = *m_env->server->lastTo(kPrintPath);
        QCOMPARE(sheet.queryValue(QStringLiteral("id")), QStringLiteral("42"));
        QCOMPARE(sheet.queryValue(QStringLiteral("phase")), QStringLiteral("show"));
        QCOMPARE(sheet.queryValue(QStringLiteral("sheets")), QStringLiteral("1,2"));
        m_env->overlays()->dismissAll();
        kDrainEvents();

        // No prepared sheet: the message, and no dialog.
        screen->choosePhase(QStringLiteral("setup"));
        find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->click();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Sem folhas"; }));
        QVERIFY(kSettle());
        QVERIFY(!find<DadiPrintDialog>(QString()));
        QCOMPARE(kjson::str(lastBody(), "phase"), QStringLiteral("setup"));
    }

    // Preparing the field sheets is a change of the event (its revision goes up): the page works
    // on it as on any change, busy until the event has loaded again, so that the next change
    // names the revision the server holds.
    void preparingTheSheetReloadsTheEvent()
    {
        DadiEventDetailScreen *screen = open();
        m_post = QStringLiteral("hold");
        find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->click();
        QVERIFY(kWaitFor([this] { return !m_held.empty(); }));
        kDrainEvents();
        QVERIFY(screen->busy());
        for (const char *name : {"dadi-event-print-event_runsheet", "dadi-event-print-event_sheet",
                                 "dadi-event-add", "dadi-event-edit"})
            QVERIFY2(!find<QPushButton>(QString::fromLatin1(name))->isEnabled(), name);
        // A save during the preparation yields false and sends nothing, which the POST count
        // further down confirms.
        QVERIFY(!kAwait(screen->save(kjson::Object())));

        // The stored page moves to revision 8 before the held answer is released. In the other
        // order the reload could still fetch revision 7.
        kjson::Value page = kjson::parse(m_page).value();
        page.as_object()["record"].as_object()["revision"] = 8;
        m_page = kjson::serialize(page);
        m_held.front()->respond(200, {{"Content-Type", "application/json"}},
                                "{\"url\":\"https://acme.brisel.test/api/mobile/v1/print_pdf.php?"
                                "kind=event_sheet&id=42&phase=show&sheets=1,2\",\"revision\":8}");
        // By the time the dialog shows, the second load has finished: the record already has
        // revision 8 and the screen is no longer busy.
        QVERIFY(kWaitFor([this] { return find<DadiPrintDialog>(QString()); }));
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(kjson::integer(screen->record(), "revision"), 8);
        QVERIFY(!screen->busy());
        m_env->overlays()->dismissAll();
        kDrainEvents();

        // Leaving "hold" mode lets the next tick be answered at once; otherwise the third load
        // would not come.
        m_post.clear();
        inRow<QCheckBox>(QStringLiteral("r1"), QStringLiteral("dadi-event-row-check"))->click();
        answerConfirm(true);
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 3; }));
        QVERIFY(kSettle());
        // One sheet request and one tick. The tick carries revision 8, taken from the reloaded
        // record.
        QCOMPARE(requests("POST").size(), 2);
        QCOMPARE(kjson::integer(lastBody(), "revision"), 8);

        // A refused preparation changed nothing: no reload, and the page is free again.
        m_post = QStringLiteral("boom");
        find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->click();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"boom"; }));
        QVERIFY(kSettle());
        QVERIFY(!find<DadiPrintDialog>(QString()));
        QCOMPARE(requests("GET").size(), 3);
        QVERIFY(!screen->busy());
        QVERIFY(find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->isEnabled());
    }

    // Printing stays possible without edit rights, except for the sheet, whose preparation posts
    // to the event.
    void readOnlyEvent()
    {
        setPage("can_edit", false);
        DadiEventDetailScreen *screen = open();
        QVERIFY(!find<QPushButton>(QStringLiteral("dadi-event-print-event_sheet"))->isEnabled());
        QVERIFY(find<QPushButton>(QStringLiteral("dadi-event-print-event_load"))->isEnabled());
        // Adding and editing are not on show at all, whereas the tick box stays visible but
        // disabled, since it also tells the row's state.
        QVERIFY(!find<QPushButton>(QStringLiteral("dadi-event-add")));
        QVERIFY(!find<QPushButton>(QStringLiteral("dadi-event-edit")));
        QVERIFY(!inRow<QToolButton>(QStringLiteral("r1"), QStringLiteral("dadi-event-row-edit")));
        QVERIFY(!inRow<QCheckBox>(QStringLiteral("r1"), QStringLiteral("dadi-event-row-check"))
                     ->isEnabled());
        QCOMPARE(find<QLabel>(QStringLiteral("dadi-event-sheet-hint"))->text(),
                 QStringLiteral("Somente leitura"));
        // Calls the screen's methods directly, past the disabled buttons, to check that print()
        // and save() hold back on their own. The detached print gets its time in kSettle() before
        // the POST log is read.
        kDetach(screen->print(QStringLiteral("event_sheet")), QStringLiteral("test"));
        QVERIFY(!kAwait(screen->save(kjson::Object())));
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
    }

    void notFoundAndFailedLoad()
    {
        setPage("not_found", true);
        open();
        QVERIFY(find(QStringLiteral("dadi-event-not-found")));
        QVERIFY(!find(QStringLiteral("dadi-event-sheet")));
        QVERIFY(!find(QStringLiteral("dadi-event-hero")));
        // The first screen is taken off before the second opens, because both use the same object
        // names.
        m_env->navigator->pop();
        kDrainEvents();

        // setPage() wrote "not_found" into the stored page, so the fixture is loaded again before
        // the failure case.
        m_page = kFixture(QStringLiteral("office_workflows/event_page.json"));
        m_get = QStringLiteral("fail");
        DadiEventDetailScreen *screen = open();
        // The text is built from the status 500 and the "error" value "x" of the answer, and the
        // card shows the same text as error().
        QCOMPARE(screen->error(), QStringLiteral("KApiError(500 x): x"));
        QCOMPARE(find<QLabel>(QStringLiteral("dadi-event-error-text"))->text(),
                 QStringLiteral("KApiError(500 x): x"));
        // The mode has to be cleared before the click, as the handler reads it when the reload
        // arrives.
        m_get.clear();
        find<QPushButton>(QStringLiteral("dadi-event-reload"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("dadi-event-sheet")); }));
        QVERIFY(screen->error().isEmpty());
    }

    void onlyTheNewestLoadShows()
    {
        DadiEventDetailScreen *screen = open();
        m_get = QStringLiteral("race"); // the next answer is late and names another phase
        screen->reload();
        // Waiting for the request to arrive fixes the order: this load takes the late "teardown"
        // answer, and the next reload is certain to be number three.
        QVERIFY(kWaitFor([this] { return m_gets == 2; }));
        screen->reload();
        QVERIFY(kWaitFor([this] { return m_gets == 3; }));
        QVERIFY(kSettle());
        QCOMPARE(screen->phase(), QStringLiteral("show"));
    }

    void editorOpensAndReloads()
    {
        // Built through its constructor here and not through the registry, so the editor can be
        // the first screen recorded.
        auto *screen = new DadiEventDetailScreen(42);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return !screen->loading(); }));
        // Recording starts after the page is up; what is noted from here on comes from the click
        // on edit.
        m_env->recordScreens();
        find<QPushButton>(QStringLiteral("dadi-event-edit"))->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("DadiEventEditScreen"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 42);
        QVERIFY(kSettle());
        // Leaving the editor is what triggers the second load, so changes made there appear
        // without a reload by hand.
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
    }
};

// Supplies main() and runs the private slots as tests. The moc include after it is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstDadiEventDetail)
#include "tst_dadi_event_detail.moc"
