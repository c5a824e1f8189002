/*
 * Runs the attendance edit, manual entry and bulk entry pages against a scripted local HTTP
 * server, checking what each page shows, the requests it sends and the value it closes with. A
 * test first scripts the answers for the one route, then builds a page from the manage() fixture
 * and usually pushes it through the navigator. Pages work asynchronously, so a test waits on a
 * condition before it reads their state. The recorded requests are compared as text, so key order
 * and JSON value types count too.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "manual_clock.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/bulk_page.h"
#include "screens/attendance_admin/edit_record_page.h"
#include "screens/attendance_admin/manual_page.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace {

const QString kManage = QStringLiteral("/api/mobile/brisel/v1/attendance_manage_page.php");

// Goes through JSON text to turn a Qt object into a kjson one, so fixtures can be written as Qt
// initialiser lists.
kjson::Object obj(const QJsonObject &o)
{
    return kjson::parse(QJsonDocument(o).toJson(QJsonDocument::Compact))->as_object();
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// An entry in extra replaces the default of the same key as a whole, without merging: passing its
// own "t" would drop the "edit" text.
std::shared_ptr<const KAttManage> manage(const QJsonObject &extra = {})
{
    QJsonObject m{{"can_manage", 1},
                  {"today", "2026-03-02"},
                  {"yesterday", "2026-03-01"},
                  {"t", QJsonObject{{"edit", "Editar"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return std::make_shared<const KAttManage>(obj(m));
}

// Each field stands for one case: a select value that matches no option, an option with an empty
// label, readonly given as true and as "1", a numeric value, a file, a field without a name, and
// "source", which also occurs among the hidden values.
QJsonObject form(bool withTexts = true)
{
    const QJsonArray fields{
        QJsonObject{{"name", "shift"},
                    {"kind", "select"},
                    {"value", "x9"},
                    {"options", QJsonArray{QJsonObject{{"value", "a"}, {"label", ""}},
                                           QJsonObject{{"value", "b"}, {"label", "B"}}}}},
        QJsonObject{{"name", "out"}, {"kind", "time"}, {"value", "18:00"}, {"readonly", true}},
        QJsonObject{{"name", "history"}, {"kind", "textarea"}, {"value", "h"}, {"readonly", "1"}},
        QJsonObject{{"name", "break"}, {"kind", "number"}, {"value", 60}},
        QJsonObject{{"name", "attachment"}, {"kind", "file"}, {"value", "f"}},
        QJsonObject{{"name", ""}, {"kind", "text"}, {"value", "?"}},
        QJsonObject{{"name", "source"}, {"kind", "text"}, {"value", "manual"}},
    };
    QJsonObject p{{"name", "Ana Lima"},
                  {"date", "2026-03-02"},
                  {"fields", fields},
                  {"hidden", QJsonObject{{"nonce", "n1"}, {"source", "app"}}}};
    if (withTexts)
        p.insert("t", QJsonObject{{"title", "Editar registro"}, {"save", "Salvar"}});
    return p;
}

// Stores the page's closing value. While *result is empty the page is still open, which is how
// tests tell a refused close from a finished one. The optional must outlive the detached coroutine
// that writes to it.
QCoro::Task<void> pushAndKeep(QWidget *page, std::optional<QVariant> *result)
{
    QCoro::Task<QVariant> pushing = KNav::instance().push(page);
    const QVariant closed = co_await std::move(pushing);
    *result = closed;
}

} // namespace

// Qt Test runs the private slots as tests, calling init before and cleanup after each one.
class TstAttendanceEntry : public QObject {
    Q_OBJECT
private:
    // Rebuilt for each test, so scripts, recorded requests and open pages don't carry over to the
    // next.
    std::unique_ptr<KScreenTestEnv> m_env;

    QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            if (request.method == "POST")
                out << kBodyOf(request);
        return out;
    }
    QStringList gets() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Gives null when no widget has the name, which tests use to prove absence. Callers cast the
    // result statically, so the name must belong to a widget of the expected type.
    QWidget *find(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    // bulkDays changes TZ, and a failing check returns from a test early, so the time zone is
    // restored here, where it happens after failures as well.
    void cleanup()
    {
        m_env.reset();
        qunsetenv("TZ");
        tzset();
    }

    // ---- the edit page

    void editForm()
    {
        m_env->server->on("GET", kManage, KScript::json(200, compact(form())));
        m_env->server->on("POST", kManage, KScript::json(200, R"({"message":"Salvo"})"));
        std::optional<QVariant> result;
        auto *page = new AttendanceEditRecordPage(7, manage());
        // Before the record arrives the title comes from the manage fixture's "edit" text; the
        // answer's own title replaces it below.
        QCOMPARE(page->titleText(), QStringLiteral("Editar"));
        kDetach(pushAndKeep(page, &result), QStringLiteral("test"));
        QVERIFY(kWaitFor([page] { return page->record().has_value(); }));
        QCOMPARE(gets(), QStringList{QStringLiteral("op=record&id=7")});
        QCOMPARE(page->titleText(), QStringLiteral("Editar registro"));
        // File fields and fields without a name get no widget, and they are missing from the
        // outgoing values below as well.
        QVERIFY(!find(QStringLiteral("attendance-edit-attachment")));
        QVERIFY(!find(QStringLiteral("attendance-edit-field-")));
        auto *shift = static_cast<QComboBox *>(find(QStringLiteral("attendance-edit-shift")));
        // The stored "x9" is not among the options, so nothing is selected, and the option with an
        // empty label is shown as a dash.
        QCOMPARE(shift->currentIndex(), -1);
        QCOMPARE(shift->itemText(0), QStringLiteral("—"));
        QVERIFY(static_cast<QPlainTextEdit *>(find(QStringLiteral("attendance-edit-history")))
                    ->isReadOnly());
        auto *out = static_cast<AttTimeField *>(find(QStringLiteral("attendance-edit-out")));
        // The time field stays enabled although its fixture entry has readonly set, so clearing it
        // reaches the outgoing values as an empty string.
        QVERIFY(out->isEnabled());
        out->clear();
        QCOMPARE(page->outgoing().at("out").as_string(), "");
        // Hidden values come first, then the fields in order. "source" keeps its hidden position
        // but takes the field's "manual" over "app". The unmatched "x9" is sent back untouched,
        // and the number 60 goes out as the string "60".
        QCOMPARE(
            kjson::serialize(page->outgoing()),
            QByteArray(
                R"({"nonce":"n1","source":"manual","shift":"x9","out":"","history":"h","break":"60"})"));
        shift->setCurrentIndex(0);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it by hand before expecting "a" in place of "x9".
        emit shift->activated(0);
        QCOMPARE(page->outgoing().at("shift").as_string(), "a");

        static_cast<QPushButton *>(find(QStringLiteral("attendance-edit-save")))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(result->toBool(), true);
        QCOMPARE(posts().size(), 1);
        QVERIFY(posts().first().startsWith(
            R"({"action":"edit_record","id":7,"fields":{"nonce":"n1","source":"manual")"));
        QCOMPARE(m_env->snack(), QStringLiteral("Salvo"));
    }

    // The first load and the first save fail and the second of each succeeds, which the two
    // counters decide.
    void editFailures()
    {
        int round = 0;
        m_env->server->on("GET", kManage, [&round](const KLocalHttpRequest &) {
            return ++round == 1 ? KScript::json(500, R"({"message":"x"})")
                                : KScript::json(200, compact(form(false)));
        });
        int saves = 0;
        m_env->server->on("POST", kManage, [&saves](const KLocalHttpRequest &) {
            return ++saves == 1 ? KScript::json(422, R"({"message":"Horário inválido"})")
                                : KScript::json(200, R"({"message":"ok"})");
        });
        std::optional<QVariant> result;
        auto *page = new AttendanceEditRecordPage(7, manage());
        kDetach(pushAndKeep(page, &result), QStringLiteral("test"));
        QVERIFY(kWaitFor([page] { return page->showsFailure(); }));
        QCOMPARE(page->titleText(), QStringLiteral("Editar"));
        page->reload();
        QVERIFY(kWaitFor([page] { return page->record().has_value(); }));
        QVERIFY(!page->showsFailure());
        // Without the answer's texts: the meta's, else the keys.
        QCOMPARE(page->titleText(), QStringLiteral("title"));
        // The fixture has only an "edit" text, so "title" and "save" both fall back to their keys
        // once the record is loaded.
        QCOMPARE(page->t(QStringLiteral("save")), QStringLiteral("save"));

        // A refused save finishes without closing the page, so it can be awaited; the 422 answer's
        // message becomes the error shown.
        kAwait(page->save());
        QCOMPARE(page->saveError(), QStringLiteral("Horário inválido"));
        auto *box = find(QStringLiteral("attendance-edit-error"));
        QVERIFY(box);
        QCOMPARE(box->property("fill").value<QColor>(), QColor(0xF8, 0xD7, 0xDA));
        // Detached rather than awaited, so the next line can check that the old error is cleared
        // before the test waits for the new answer.
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(page->saveError().isEmpty());
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(result->toBool(), true);
    }

    // ---- manual entry

    void manualSearch()
    {
        // Typing delays follow this clock, so the test decides exactly when a pause in typing is
        // long enough.
        KManualClock clock;
        m_env->server->on("GET", kManage, [](const KLocalHttpRequest &request) {
            const QString q = request.queryValue("q");
            const QJsonObject ana{{"display_name", "Ana Lima"},
                                  {"entity_type", "staff"},
                                  {"employee_code", "E-12"},
                                  {"payload", "p-ana"}};
            const QJsonObject other{{"display_name", "Anderson Ito"},
                                    {"entity_type", "outsourced"},
                                    {"meta", "Sol"},
                                    {"payload", "p-and"}};
            // The shorter query answers last.
            return KScript::json(200, compact({{"items", q == u"an" ? QJsonArray{ana, other}
                                                                    : QJsonArray{ana}}}))
                .withDelay(q == u"an" ? 300 : 0);
        });
        auto *page = new AttendanceManualPage(manage());
        m_env->navigator->push(page);
        QLineEdit *input = page->targetInput();
        // One character starts no search, even after the full pause.
        QTest::keyClicks(input, QStringLiteral("a"));
        clock.advance(std::chrono::milliseconds(300));
        QVERIFY(kSettle());
        QVERIFY(gets().isEmpty());
        QVERIFY(!page->searched());
        QTest::keyClicks(input, QStringLiteral("n"));
        // With two characters the request is still held at 299 ms. The next key starts a new wait,
        // so only "ana" is sent and "an" never goes out.
        clock.advance(std::chrono::milliseconds(299));
        QVERIFY(kSettle());
        QVERIFY(gets().isEmpty());
        QTest::keyClicks(input, QStringLiteral("a"));
        clock.advance(std::chrono::milliseconds(300));
        QVERIFY(kSettle());
        QCOMPARE(gets(), QStringList{QStringLiteral("op=search&q=ana")});

        // "an" and then "ana", answered in reverse: "ana"'s hits stay.
        input->clear();
        // Drops the earlier "ana" request, so the count of two below covers only the searches that
        // follow.
        m_env->server->clearRequests();
        QTest::keyClicks(input, QStringLiteral("an"));
        // The full pause lets "an" go out before "ana" is typed. Its delayed answer has two hits,
        // so a single hit at the end shows that the late answer was ignored.
        clock.advance(std::chrono::milliseconds(300));
        QTest::keyClicks(input, QStringLiteral("a"));
        clock.advance(std::chrono::milliseconds(300));
        QVERIFY(kSettle());
        QCOMPARE(gets().size(), 2);
        QCOMPARE(page->hits().size(), 1);
        // The fixture has no text for the entity type, so its key appears in the line.
        QCOMPARE(page->hitLine(page->hits().first()),
                 QStringLiteral("ponto_manual_entity_staff • E-12"));
        QVERIFY(find(QStringLiteral("attendance-manual-hit-0")));

        // Choosing a hit rewrites the input without losing the payload, whereas a key typed
        // afterwards clears it, so an edited label is never sent with the payload of the earlier
        // choice.
        page->choose(page->hits().first());
        QCOMPARE(input->text(), QStringLiteral("Ana Lima • E-12 • ponto_manual_entity_staff"));
        QCOMPARE(page->payload(), QStringLiteral("p-ana"));
        QCOMPARE(kjson::str(page->body(), "manual_target_payload"), QStringLiteral("p-ana"));
        QTest::keyClicks(input, QStringLiteral("x"));
        QVERIFY(page->payload().isEmpty());
        QCOMPARE(kjson::str(page->body(), "manual_target_payload"), QString());
    }

    // An answer with board_required still counts as saved: the page closes with true, but the
    // snack takes the red colour checked at the end.
    void manualSave()
    {
        m_env->server->on("POST", kManage,
                          KScript::json(200, R"({"message":"Quadro","board_required":true})"));
        auto *page = new AttendanceManualPage(manage(
            {{"absence_types", QJsonArray{QJsonObject{{"value", "sick"}, {"label", "Doença"}}}}}));
        std::optional<QVariant> result;
        kDetach(pushAndKeep(page, &result), QStringLiteral("test"));
        QVERIFY(kWaitFor([page] { return page->isVisible(); }));
        page->typeBox()->setCurrentIndex(1);
        QVERIFY(page->reasonInput()->isVisibleTo(page));
        page->reasonInput()->setText(QStringLiteral("Gripe"));
        // Going back to the first type hides the reason but keeps its text. The body below
        // nevertheless has an empty manual_absence_reason, so "Gripe" is not sent.
        page->typeBox()->setCurrentIndex(0);
        QVERIFY(!page->reasonInput()->isVisibleTo(page));
        QCOMPARE(page->reasonInput()->text(), QStringLiteral("Gripe"));
        // No hit is chosen here, so the typed name goes out trimmed as the label, with an empty
        // payload.
        page->targetInput()->setText(QStringLiteral(" Ana "));
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(result->toBool(), true);
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"manual_add_record","manual_target_label":"Ana","manual_target_payload":"","manual_date":"2026-03-02","manual_time":"","manual_out_time":"","manual_absence_type":"","manual_absence_reason":"","manual_absence_authorized_by":"","manual_absence_comment":"","manual_notes":"","manual_auto_zangyo":false})")});
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
    }

    // The switch lies between page widths of 631, where the times are stacked, and 632, where they
    // share a row. This page is never pushed, so the test deletes it itself.
    void manualLayout()
    {
        auto *page = new AttendanceManualPage(manage());
        page->resize(599 + 32, 800);
        page->show();
        QVERIFY(!page->timesInRow());
        page->resize(600 + 32, 800);
        QVERIFY(page->timesInRow());
        delete page;
    }

    // ---- bulk entry

    void bulkDays()
    {
        QList<QJsonObject> bodies;
        QString progressAtFourth;
        // Declared before the responder, which captures it by reference and reads it only once
        // requests arrive.
        AttendanceBulkPage *page = nullptr;
        m_env->server->on("POST", kManage, [&](const KLocalHttpRequest &request) {
            bodies.append(QJsonDocument::fromJson(request.body).object());
            // When the fourth request arrives the progress still reads "2025-04-01 (3/4)", so it
            // counts the days already answered, not the one under way.
            if (bodies.size() == 4 && page)
                progressAtFourth = page->progressText();
            // "created" is a string and "skipped" a number, yet both are counted; the absent error
            // count is shown as 0.
            return KScript::json(200, R"({"ok":true,"created":"3","skipped":1})");
        });
        // The ids 5 and "9" are both sent as numbers. The "x" cannot be read as one and becomes 0,
        // as the last check shows.
        page = new AttendanceBulkPage(
            manage({{"bulk_staff", QJsonArray{QJsonObject{{"id", 5}, {"name", "Ana"}},
                                              QJsonObject{{"id", "9"}, {"name", "Bo"}},
                                              QJsonObject{{"id", "x"}, {"name", "Cy"}}}}}));
        m_env->navigator->push(page);
        page->staff()->toggle(0);
        page->staff()->toggle(1);
        kAwait(page->run());
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"bulk_add_records","bulk_date":"2026-03-02","bulk_staff_ids":[5,9]})")});
        QCOMPARE(page->resultText(),
                 QStringLiteral("ponto_bulk_done — ponto_bulk_created: 3 · ponto_bulk_skipped: 1 · "
                                "ponto_bulk_errors: 0"));

        // The responder counts to four on this list, so the single-day body must go first;
        // otherwise the progress would be caught on the third day of the range.
        bodies.clear();
        page->setPeriod(QStringLiteral("range"));
        // Both ends are included and each day gets its own request, in date order, across the
        // month's end.
        page->setRange(QStringLiteral("2025-03-30"), QStringLiteral("2025-04-02"));
        kAwait(page->run());
        QStringList days;
        for (const QJsonObject &body : bodies)
            days << body.value("bulk_date").toString();
        QCOMPARE(days, (QStringList{"2025-03-30", "2025-03-31", "2025-04-01", "2025-04-02"}));
        QCOMPARE(progressAtFourth, QStringLiteral("2025-04-01 (3/4)"));

        // Berlin moves to summer time on 2025-03-30, leaving that day with 23 hours. Counting in
        // steps of 24 hours could skip or repeat a date there, so the three dates must still come
        // out once each.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        page->setRange(QStringLiteral("2025-03-29"), QStringLiteral("2025-03-31"));
        QCOMPARE(page->dates(), (QStringList{"2025-03-29", "2025-03-30", "2025-03-31"}));
        // From 2024-01-01 to 2025-02-04 there are 366 + 31 + 4 = 401 days, one more than the
        // list's limit of 400.
        page->setRange(QStringLiteral("2024-01-01"), QStringLiteral("2025-02-04"));
        QCOMPARE(page->dates().size(), 400);
        // A range that ends before it starts gives no dates.
        page->setRange(QStringLiteral("2025-03-02"), QStringLiteral("2025-03-01"));
        QVERIFY(page->dates().isEmpty());
        page->staff()->toggle(2);
        QCOMPARE(page->staff()->selection(), (QList<qint64>{5, 9, 0}));
    }

    void bulkRefusals()
    {
        // One responder (scripts of a route are used in turn): every day is refused, and going
        // back is tried while the run goes.
        m_env->server->on("POST", kManage, [this](const KLocalHttpRequest &) {
            m_env->navigator->back();
            return KScript::json(200, R"({"ok":false})");
        });
        QJsonArray staff;
        // Ids run from 1 to 10 while toggle takes a position, so toggle(9) below picks id 10. Only
        // the first three names contain "Ana".
        for (int i = 1; i <= 10; ++i)
            staff.append(QJsonObject{{"id", i},
                                     {"name", i <= 3 ? QStringLiteral("Ana %1").arg(i)
                                                     : QStringLiteral("Bo %1").arg(i)}});
        auto *page = new AttendanceBulkPage(manage({{"bulk_staff", staff}}));
        std::optional<QVariant> result;
        kDetach(pushAndKeep(page, &result), QStringLiteral("test"));
        QVERIFY(kWaitFor([page] { return page->isVisible(); }));

        // No selection: the notice, no request.
        kDetach(page->run(), QStringLiteral("test"));
        // run is detached so that the test can go on to find the notice and click it away.
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("attendance-bulk-notice-ok")); }));
        static_cast<QPushButton *>(find(QStringLiteral("attendance-bulk-notice-ok")))->click();
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());

        page->staff()->toggle(9);
        // The search ignores case and outer spaces, so three names are shown and id 10 is hidden
        // but stays selected. The first selectShown makes four; with all shown names selected, the
        // second removes just those three, leaving 10; the third adds them again for the run.
        page->staff()->setSearch(QStringLiteral(" ANA "));
        page->staff()->selectShown();
        QCOMPARE(page->countCaption(), QStringLiteral("employees (4)"));
        page->staff()->selectShown();
        QCOMPARE(page->staff()->selection(), QList<qint64>{10});
        page->staff()->selectShown();

        kAwait(page->run());
        // The responder went back during the run, yet the page is still open. The one refused
        // request counts as four errors, one for each selected employee.
        QVERIFY(!result.has_value());
        QVERIFY(page->resultText().endsWith(QStringLiteral("ponto_bulk_errors: 4")));
        static_cast<QPushButton *>(find(QStringLiteral("attendance-bulk-close")))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        // Closing after a run gives true even though everything was refused.
        QCOMPARE(result->toBool(), true);
    }

    // Closing without a run gives false, the counterpart to the case above.
    void bulkCancel()
    {
        auto *page = new AttendanceBulkPage(manage());
        std::optional<QVariant> result;
        kDetach(pushAndKeep(page, &result), QStringLiteral("test"));
        QVERIFY(kWaitFor([page] { return page->isVisible(); }));
        static_cast<QPushButton *>(find(QStringLiteral("attendance-bulk-close")))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(result->toBool(), false);
    }
};

// The tests use widgets, so this main creates a QApplication. The class is defined in a .cpp file,
// so its moc output has to be included after it.
QTEST_MAIN(TstAttendanceEntry)
#include "tst_attendance_entry.moc"
