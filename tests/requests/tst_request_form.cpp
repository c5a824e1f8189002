/*
 * Drives the attendance request form against a loopback server and checks its queries, posted
 * bodies, messages and navigation. A test scripts the page answer in m_get or m_getBy and the
 * submission answer in m_post, opens the form, waits with loaded() and then acts on widgets or on
 * the screen's methods. Scripts are read when a request arrives, so they must be set before the
 * step that sends it. The form is looked up anew on top of the navigator, because a successful
 * submission closes it. The last test covers small helper functions of the request screens.
 */
#include "request_test_env.h"

#include "core/json_shape.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/requests.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Page GETs and submitting POSTs share this path, so posts() and lastGetQuery() tell them apart by
// method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/attendance_request.php");

// The type is pasted between the quotes unescaped, so it must be plain text. In this page
// paid_leave alone allows a range, and its durations sit at index 0 (full day), 1 (240 minutes)
// and 2 (60 minutes), the numbers the button names end in.
QByteArray absencePage(const QByteArray &type = "paid_leave")
{
    return R"({"title":"Ausência","date":"2026-03-02","attendance_type":")" + type +
           R"(","labels":{"submit":"Enviar","reason":"Motivo","date":"Dia"},)"
           R"("types":[{"value":"absence","label":"Falta"},{"value":"paid_leave","label":"Férias"},)"
           R"({"value":"remote","label":"Remoto"}],)"
           R"("range_types":["paid_leave"],"period_types":["paid_leave"],)"
           R"("periods":[{"value":"full_day","label":"Dia"},{"value":"am","label":"Manhã"}],)"
           R"("date_mode":{"label":"Duração","single":"Um","range":"Vários","start":"Início","end":"Fim"},)"
           R"("paid_leave":{"balance_title":"Saldo","has_balance":true,"durations":[)"
           R"({"label":"Dia inteiro","full_day":true},{"label":"4h","minutes":240},{"label":"1h","minutes":60}]}})";
}

const QByteArray kOvertimePage =
    R"({"title":"Hora extra","date":"2026-03-02","labels":{"submit":"Enviar"},"can_create":true,)"
    R"("early":{"with_minutes":30,"label":"Cedo","normal_label":"Normal"}})";
// Plain submission is off here, while early work can still be requested by itself.
const QByteArray kOvertimeBlocked =
    R"({"title":"Hora extra","date":"2026-03-02","labels":{"submit":"Enviar"},"can_create":false,)"
    R"("blocked_message":"Fora do prazo","early":{"only_available":true,"only_minutes":60,"label":"Cedo"}})";
const QByteArray kCorrectionPage =
    R"({"title":"Correção","date":"2026-03-02","requested":{"in":"08:00","out":"17:00"}})";

/// Opens a form from `request` and records when and how it ended.
QCoro::Task<void> openAndRecord(kjson::Object request, bool *done, bool *result)
{
    // Opening starts at the call, as QCoro tasks run eagerly. The two pointers refer to the
    // caller's variables, which must outlast the form. The result is stored before done is set, so
    // a caller that waits for done can read it.
    QCoro::Task<bool> opening = openNewAttendanceRequest(std::move(request));
    *result = co_await std::move(opening);
    *done = true;
}

template <typename T>
T *find(const QWidget *root, const QString &name)
{
    // A null root gives null instead of a crash, which matters because form() is null once the
    // form has closed.
    return root ? root->findChild<T *>(name) : nullptr;
}

} // namespace

class TstRequestForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    // The answers of the page GETs and the POSTs, replaced by each phase of a test (the
    // loopback server would keep a route's first script for the next request).
    KScript m_get;
    // Neither script is reset in cleanup(), so a test sets the answers it depends on itself.
    KScript m_post;
    // When set, it answers the page GETs in place of m_get, which lets the answer depend on the
    // query.
    std::function<KScript(const KLocalHttpRequest &)> m_getBy;

    AttendanceRequestFormScreen *form() const
    {
        return qobject_cast<AttendanceRequestFormScreen *>(m_env->navigator->top());
    }
    /// Waits until `count` page GETs arrived and the form shows the last answer.
    bool loaded(int count) const
    {
        // requestsTo() returns POSTs to the path as well, so the count includes submissions and
        // runs from the last clearRequests(). hasPage() alone would not do on a reload, when the
        // earlier page may still be there.
        return kWaitFor([&] {
            return m_env->server->requestsTo(kPath).size() >= count && form() &&
                   form()->hasPage() && !form()->loadCycle().isLoading();
        });
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST")
                out << r;
        }
        return out;
    }
    QString lastGetQuery() const
    {
        QList<KLocalHttpRequest> gets;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "GET")
                gets << r;
        }
        // The empty string keeps last() from being called on an empty list.
        return gets.isEmpty() ? QString() : RequestTestEnv::ownQuery(gets.last());
    }
    void click(const QString &name)
    {
        // click() on a disabled button does nothing, so the enabled check turns a silent miss into
        // a failure. A failed QVERIFY2 returns from this helper only; the calling test runs on.
        auto *button = find<QAbstractButton>(form(), name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->click();
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test function and data row, so every one starts with a new server and
        // navigator. The handlers read the script members at request time, which lets a test
        // change an answer halfway.
        m_env = std::make_unique<RequestTestEnv>();
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &r) {
            return m_getBy ? m_getBy(r) : m_get;
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) { return m_post; });
    }
    void cleanup()
    {
        m_env.reset();
        // Emptied so that the next test falls back to m_get.
        m_getBy = {};
    }

    void routeOpensTheFormWithItsQuery()
    {
        m_get = KScript::json(200, kOvertimePage);
        KOpenParams params;
        params.args = kjson::parse(R"({"date":"2026-03-02"})")->as_object();
        // The part after the colon becomes the kind, and the date in args goes into the query.
        KNav::instance().open("attendance_request:overtime", params);
        QVERIFY(loaded(1));
        QCOMPARE(lastGetQuery(), QString("kind=overtime&date=2026-03-02"));
        QCOMPARE(form()->kind(), QString("overtime"));
        m_env->navigator->pop();

        // With the old requests dropped, loaded(1) waits for the second form's own GET. Opened
        // without parameters, the form asks for absence and sends no date, so the day it shows
        // comes from the answer.
        m_env->server->clearRequests();
        m_get = KScript::json(200, absencePage("absence"));
        KNav::instance().open("attendance_request");
        QVERIFY(loaded(1));
        QCOMPARE(lastGetQuery(), QString("kind=absence"));
        auto *day = find<QPushButton>(form(), "request-date");
        QVERIFY(day);
        QCOMPARE(day->text(), QString("2026/03/02"));
        QCOMPARE(find<QLabel>(form(), "page-title")->text(), QString("Ausência"));
    }

    void blankReasonIsRefusedForEveryKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("absence") << "absence" << absencePage();
        QTest::newRow("overtime") << "overtime" << kOvertimePage;
        QTest::newRow("correction") << "correction" << kCorrectionPage;
    }
    void blankReasonIsRefusedForEveryKind()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, page);
        m_get = KScript::json(200, page);
        kjson::Object request;
        request["kind"] = kjson::jstr(kind);
        // The returned task is not awaited: it would end with the form, which this test keeps
        // open.
        openNewAttendanceRequest(request);
        QVERIFY(loaded(1));
        // Three spaces count as no reason. submit() has to stop before sending and leave the form
        // usable, hence the checks for no POST and for busy().
        form()->reasonInput()->setPlainText("   ");
        kAwait(form()->submit(false, false));
        QCOMPARE(m_env->snack(), QString("Missing permission"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(posts().isEmpty());
        QVERIFY(!form()->busy());
    }

    void paidLeaveDurationAndRange()
    {
        // Echoes the requested type back in the page, so that a change of type is confirmed by the
        // answer; without a type in the query the page says absence.
        m_getBy = [](const KLocalHttpRequest &r) {
            const QString type = r.queryValue("attendance_type");
            return KScript::json(200, absencePage(type.isEmpty() ? "absence" : type.toUtf8()));
        };
        m_post = KScript::json(200, R"({"message":"ok","request_id":0})");
        bool done = false;
        bool result = false;
        openAndRecord(
            kjson::parse(R"({"kind":"absence","attendance_type":"paid_leave","minutes":240})")
                ->as_object(),
            &done, &result);
        QVERIFY(loaded(1));
        QCOMPARE(lastGetQuery(), QString("kind=absence&attendance_type=paid_leave"));
        // The 240 minutes of the request are not part of the query. They preselect the matching
        // duration, which is index 1.
        auto *fourHours = find<QPushButton>(form(), "leave-duration-1");
        QVERIFY(fourHours);
        QVERIFY(fourHours->property("selected").toBool());
        QVERIFY(!find<QPushButton>(form(), "leave-duration-0")->property("selected").toBool());
        form()->reasonInput()->setPlainText("Dentista");
        kAwait(form()->submit(false, false));
        // Waiting for done shows that a successful submission resumes whoever awaits the opening,
        // with true as the result.
        QVERIFY(kWaitFor([&] { return done; }));
        QVERIFY(result);
        // Without a range, end_date repeats the date. The 4h choice is posted as 240 minutes,
        // while absence_period stays full_day.
        QCOMPARE(
            kBodyOf(posts().last()),
            QByteArray(R"({"kind":"absence","date":"2026-03-02","comment":"","reason":"Dentista",)"
                       R"("attendance_type":"paid_leave","absence_period":"full_day",)"
                       R"("end_date":"2026-03-02","absence_duration_minutes":240})"));
        QCOMPARE(m_env->snack(), QString("ok"));

        // Another type resets the duration; a range stays for switching back but is not sent
        // while the new type hides it.
        m_env->server->clearRequests();
        openNewAttendanceRequest(
            kjson::parse(R"({"kind":"absence","attendance_type":"paid_leave","minutes":240})")
                ->as_object());
        QVERIFY(loaded(1));
        form()->chooseRange(true);
        form()->applyDay(AttendanceRequestFormScreen::DayField::RangeEnd, "2026-03-06");
        QVERIFY(find<QPushButton>(form(), "request-date-end"));
        QCOMPARE(kjson::str(kjson::at(form()->requestBody(false, false), "end_date")),
                 QString("2026-03-06"));
        // Remote is not in range_types, so the end date button goes away although range() stays
        // true. The second GET carries the day along with the new type.
        form()->chooseType("remote");
        QVERIFY(loaded(2));
        QCOMPARE(lastGetQuery(), QString("kind=absence&date=2026-03-02&attendance_type=remote"));
        QVERIFY(!find<QPushButton>(form(), "request-date-end"));
        QVERIFY(form()->range());
        form()->reasonInput()->setPlainText("Casa");
        kAwait(form()->submit(false, false));
        const QByteArray body = kBodyOf(posts().last());
        // The closing brace in the pattern pins end_date as the last member, back at 2026-03-02
        // instead of the hidden 2026-03-06.
        QVERIFY2(
            body.contains(
                R"("attendance_type":"remote","absence_period":"full_day","end_date":"2026-03-02"})"),
            body.constData());
        QVERIFY(!body.contains("absence_duration_minutes"));
    }

    void overtimeEarlyButtons()
    {
        m_get = KScript::json(200, kOvertimePage);
        m_post = KScript::json(200, R"({"request_id":0})");
        openNewAttendanceRequest(kjson::parse(R"({"kind":"overtime"})")->as_object());
        QVERIFY(loaded(1));
        auto *early = find<QPushButton>(form(), "zangyo-submit-early");
        QVERIFY(early);
        QCOMPARE(early->text(), QString("Cedo · 30 min"));
        QCOMPARE(find<QPushButton>(form(), "zangyo-submit-normal")->text(), QString("Normal"));
        form()->reasonInput()->setPlainText("Entrega");
        form()->authorizedByInput()->setText(" Bruno ");
        click("zangyo-submit-early");
        QVERIFY(kWaitFor([&] { return !posts().isEmpty(); }));
        // Overtime posts its reason as reason_text, and the name is trimmed from " Bruno " to
        // "Bruno". The early flag is the text "1", not a number or a boolean.
        QCOMPARE(
            kBodyOf(posts().last()),
            QByteArray(R"({"kind":"overtime","date":"2026-03-02","comment":"",)"
                       R"("reason_text":"Entrega","authorized_by":"Bruno","include_early":"1"})"));
        // The POST arrives before its answer closes the form, so the closing needs a wait of its
        // own.
        QVERIFY(kWaitFor([&] { return !form(); }));

        m_env->server->clearRequests();
        m_get = KScript::json(200, kOvertimeBlocked);
        openNewAttendanceRequest(kjson::parse(R"({"kind":"overtime"})")->as_object());
        QVERIFY(loaded(1));
        QVERIFY(!find<QPushButton>(form(), "zangyo-submit-early"));
        // can_create false disables the plain button, yet the early-only button below must pass
        // the enabled check in click().
        QVERIFY(!find<QPushButton>(form(), "request-submit")->isEnabled());
        form()->reasonInput()->setPlainText("Entrega");
        click("zangyo-submit-early-only");
        QVERIFY(kWaitFor([&] { return !posts().isEmpty(); }));
        const QByteArray body = kBodyOf(posts().last());
        QVERIFY2(body.endsWith(R"("include_early":"1","early_only":"1"})"), body.constData());
    }

    void submissionOutcomes()
    {
        m_get = KScript::json(200, absencePage());
        m_post = KScript::json(422, R"({"message":"Já existe"})");
        openNewAttendanceRequest(kjson::parse(R"({"kind":"absence"})")->as_object());
        QVERIFY(loaded(1));
        form()->reasonInput()->setPlainText("Dentista");
        kAwait(form()->submit(false, false));
        QCOMPARE(m_env->snack(), QString("Já existe"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // submit() has been awaited to its end, and by then the refused form has asked for its
        // page again. The typed reason must survive that reload.
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 3); // GET, POST, GET again
        QCOMPARE(m_env->server->requestsTo(kPath).last().method, QByteArray("GET"));
        QCOMPARE(form()->reasonInput()->toPlainText(), QString("Dentista"));
        QVERIFY(!form()->busy());

        m_post = KScript::json(200, R"({"message":"","request_id":57})");
        QWidget *opener = m_env->navigator->pageAt(0);
        kAwait(form()->submit(false, false));
        // An empty message in the answer is replaced by this default text.
        QCOMPARE(m_env->snack(), QString("Done."));
        QCOMPARE(m_env->snackColour(), KTheme::kSnackPositive);
        // Depth 2 with the opener at index 0 means that the detail took the form's place instead
        // of being stacked on it, so one back() leads to the opener.
        QVERIFY(kWaitFor([&] {
            return m_env->navigator->depth() == 2 && !form() &&
                   m_env->navigator->top()->objectName() == "AttendanceRequestDetailScreen";
        }));
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() == opener; }));
    }

    void aWrongShapeFailsTheLoad()
    {
        m_get = KScript::json(200, R"({"title":"x","types":"paid_leave"})");
        openNewAttendanceRequest(kjson::parse(R"({"kind":"absence"})")->as_object());
        // loaded() would time out here: it needs hasPage(), which stays false when types is a text
        // instead of a list.
        QVERIFY(kWaitFor([&] { return form() && form()->showsFailure(); }));
        QVERIFY(!form()->hasPage());
    }

    void correctionDayClearsTheRequestedTimes()
    {
        m_get = KScript::json(200, kCorrectionPage);
        openNewAttendanceRequest(kjson::parse(R"({"kind":"correction"})")->as_object());
        QVERIFY(loaded(1));
        QCOMPARE(form()->requestedIn(), QString("08:00"));
        // This answer has to be in place before applyDay(), which triggers the GET. It has no
        // requested times, so the 08:00 and 17:00 of the first day must not linger.
        m_get = KScript::json(200, R"({"date":"2026-03-03"})");
        form()->applyDay(AttendanceRequestFormScreen::DayField::Day, "2026-03-03");
        QVERIFY(loaded(2));
        QCOMPARE(form()->requestedIn(), QString());
        QCOMPARE(form()->requestedOut(), QString());
        QCOMPARE(lastGetQuery(), QString("kind=correction&date=2026-03-03"));
    }

    void smallReaders()
    {
        QCOMPARE(KRequestPickers::timeStart("7:5", 8), QTime(7, 5));
        // Hour and minute are read one by one: the unreadable hour takes the fallback 8 while the
        // 30 stays. An empty text gives the fallback hour with minute 0.
        QCOMPARE(KRequestPickers::timeStart("x:30", 8), QTime(8, 30));
        QCOMPARE(KRequestPickers::timeStart("", 17), QTime(17, 0));
        QCOMPARE(KRequestPickers::shownDay("2026-03-02"), QString("2026/03/02"));
        QCOMPARE(KRequestPickers::shownDay(""), QString("—"));

        const QStringList names{"Bruno Takahashi",
                                "bruna",
                                "Carla",
                                "BRUNO 2",
                                "b1",
                                "b2",
                                "b3",
                                "b4",
                                "b5",
                                "b6",
                                "b7"};
        QCOMPARE(AttendanceRequestFormScreen::authorizedMatches(names, "BRU"),
                 QStringList({"Bruno Takahashi", "bruna", "BRUNO 2"}));
        // Ten of the eleven names match b, all but Carla, so the 8 shows the cap on the
        // suggestions. A blank text matches nothing rather than everything.
        QCOMPARE(AttendanceRequestFormScreen::authorizedMatches(names, "b").size(), 8);
        QVERIFY(AttendanceRequestFormScreen::authorizedMatches(names, "   ").isEmpty());

        const auto value = [](const char *json) { return kjson::parse(json).value(); };
        const kjson::Value mixed = value(R"([{"a":1},"x",2,{"b":2}])");
        QCOMPARE(kjson::shapeList(&mixed, "list").size(), 2);
        // A null pointer reads as an empty list and a JSON null as an empty map, while a value of
        // the wrong type throws.
        QVERIFY(kjson::shapeList(nullptr, "list").isEmpty());
        const kjson::Value object = value(R"({"a":1})");
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)kjson::shapeList(&object, "list"));
        const kjson::Value list = value("[]");
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)kjson::shapeMap(&list, "map"));
        const kjson::Value null = value("null");
        QVERIFY(kjson::shapeMap(&null, "map").empty());

        QCOMPARE(KRequestViews::kindLook("trip").icon, KRequestViews::kindLook("absence").icon);
        QCOMPARE(KRequestViews::initialOf(""), QString("?"));
        QCOMPARE(KRequestViews::initialOf("Éva"), QString("É"));
        // Status words are matched exactly: "Approved" with a capital gets the same hourglass as
        // pending, and so do an empty and an unknown word.
        for (const char *status : {"pending", "", "withdrawn", "Approved"}) {
            std::unique_ptr<QWidget> pill(KRequestViews::statusPill(status, "x"));
            QCOMPARE(pill->property("iconName").toString(), QString("hourglass_empty"));
        }
    }
};

QTEST_MAIN(TstRequestForm)
#include "tst_request_form.moc"
