/*
 * Runs the managed request page against a scripted local HTTP server and checks both what the user
 * sees and the exact JSON that is posted. A test scripts the GET route first; then a page is
 * pushed, a person is searched for and picked, and the test drives the page through its inputs and
 * pick methods. Saves are started detached, so their outcome is read afterwards from the shared
 * result of pushAndKeep(), from the snack text and from the requests the server recorded. Where
 * the order of answers matters, a manual clock holds the delayed reply until the test advances it.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "manual_clock.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/request_page.h"
#include "ui/kit/chips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The person search, the previews and the saves share this one route, so a responder has to tell
// GETs apart by `op`, and the tests tell saves apart by their method.
const QString kManage = QStringLiteral("/api/mobile/brisel/v1/attendance_manage_page.php");

// Goes through text because the test data is built with Qt's JSON classes while the page takes
// kjson values. The parse result is dereferenced directly: a serialised QJsonObject is valid JSON
// with an object at its root.
kjson::Object obj(const QJsonObject &o)
{
    return kjson::parse(QJsonDocument(o).toJson(QJsonDocument::Compact))->as_object();
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// `today` is the start date of a page on which no other was picked, which is why 2026-03-02 turns
// up in the previews and bodies below. The order of the types is the order of the combo box:
// morning_leave is index 1. With `withTypes` false the key is missing altogether, not an empty
// list.
std::shared_ptr<const KAttManage> manage(bool withTypes = true)
{
    QJsonObject m{{"can_manage", 1}, {"today", "2026-03-02"}};
    if (withTypes)
        m.insert("absence_types",
                 QJsonArray{QJsonObject{{"value", "paid_leave"}, {"label", "Férias"}},
                            QJsonObject{{"value", "morning_leave"}, {"label", "Manhã"}},
                            QJsonObject{{"value", "substitute_day"}, {"label", "Compensação"}}});
    return std::make_shared<const KAttManage>(obj(m));
}

/// Staff member 5 (a 480-minute leave day unless `daily` is negative) and an outsourced one.
QJsonArray targets(int daily = 480)
{
    QJsonObject ana{{"name", "Ana Lima"}, {"code", "E-5"}, {"type", "staff"}, {"key", "staff:5"}};
    // A negative value leaves the key out, which is a different case from sending 0: the page then
    // has to cope with a person whose leave day has no known length.
    if (daily >= 0)
        ana.insert("paid_leave_daily_minutes", daily);
    const QJsonObject and_{
        {"name", "Anderson Ito"}, {"code", ""}, {"type", "outsourced"}, {"key", "outsourced:1"}};
    return QJsonArray{ana, and_};
}

/// Pushes `page` and keeps its result (shared: a page closed after its test writes nowhere).
QCoro::Task<void> pushAndKeep(QWidget *page, std::shared_ptr<std::optional<QVariant>> result)
{
    // The task ends when the page closes, so `result` stays empty while the page is open. That
    // makes has_value() the sign that a save closed the page, and the stored value the page's own
    // answer, true after a successful save.
    QCoro::Task<QVariant> pushing = KNav::instance().push(page);
    const QVariant closed = co_await std::move(pushing);
    *result = closed;
}

} // namespace

class TstAttendanceRequests : public QObject {
    Q_OBJECT
private:
    // Rebuilt by init() before each test function and each data row, so recorded requests, scripts
    // and pushed pages of one run do not reach the next.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Bodies of the recorded POSTs since the last clearRequests(). They stay raw bytes so that a
    // comparison also covers key order and whether a value went out as a number or as text.
    QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            if (request.method == "POST")
                out << kBodyOf(request);
        return out;
    }
    // The queries come back percent-decoded: `target=staff:5` here is `target=staff%3A5` on the
    // wire. A test of the encoding itself has to look at rawQuery, as overtimeSuggestion() does.
    QStringList gets() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    /// A view of the page on top.
    QWidget *find(const QString &name) const
    {
        // Looks only below the page on top, so a view found here belongs to the page the user is
        // on. The result is null both when no page is open and when the page has no view of that
        // name, and it is an untyped QWidget that callers cast by what the name stands for.
        QWidget *top = m_env->navigator->top();
        return top ? top->findChild<QWidget *>(name) : nullptr;
    }

    /// Answers the person search with `items` at once and the previews with 0.
    void serveTargets(const QJsonArray &items)
    {
        // `items` is captured by value because the responder runs after this function has
        // returned. One responder covers both operations, as choosing a person can trigger a
        // preview on the same route.
        m_env->server->on("GET", kManage, [items](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"request_targets")
                return KScript::json(200, compact({{"items", items}}));
            return KScript::json(200, R"({"suggested_minutes":0})");
        });
    }

    /// A page of `kind` pushed, with Ana chosen from the search.
    AttendanceManagedRequestPage *openWithAna(const QString &kind,
                                              std::shared_ptr<std::optional<QVariant>> result,
                                              bool withTypes = true)
    {
        auto *page = new AttendanceManagedRequestPage(manage(withTypes), kind);
        kDetach(pushAndKeep(page, result), QStringLiteral("test"));
        // Failure is reported as nullptr, since QVERIFY contains a plain `return;` and cannot be
        // used in a function that returns a value. Callers check the pointer with QVERIFY(page)
        // before using it.
        if (!kWaitFor([page] { return page->isVisible(); }))
            return nullptr;
        // Two letters are the shortest text that starts a search. The wait below expects exactly
        // two options, so the GET responder must be scripted before this call and must answer "an"
        // with both people. Ana comes first in targets(), hence option 0.
        QTest::keyClicks(page->targetInput(), QStringLiteral("an"));
        if (!kWaitFor([page] { return page->options().size() == 2; }))
            return nullptr;
        page->pickOption(0);
        return page;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    void search()
    {
        // With this clock a delayed reply is released by advance() and not by real time, so the
        // test decides when the late answer arrives.
        KManualClock clock;
        m_env->server->on("GET", kManage, [](const KLocalHttpRequest &request) {
            const QString q = request.queryValue("q");
            if (q == u"boom")
                return KScript::json(500, R"({"message":"Busca fora do ar"})");
            // The shorter query answers last.
            QJsonArray items = targets();
            // The two queries get lists of different length, both people for "an" and Ana alone
            // for the rest, so the option count tells whose answer the page kept.
            if (q != u"an")
                items.removeLast();
            return KScript::json(200, compact({{"items", items}})).withDelay(q == u"an" ? 300 : 0);
        });
        auto *page = new AttendanceManagedRequestPage(manage(), QStringLiteral("absence"));
        m_env->navigator->push(page);
        QLineEdit *input = page->targetInput();
        // One letter is below the search threshold: nothing may be sent, even after things have
        // settled.
        QTest::keyClicks(input, QStringLiteral("a"));
        QVERIFY(kSettle());
        QVERIFY(gets().isEmpty());
        // The two keystrokes make two searches, "an" and "ana". The answer to "ana" comes at once,
        // while the one to "an" is the single reply still held when the next line returns.
        QTest::keyClicks(input, QStringLiteral("na"));
        QVERIFY(kSettleHolding(1));
        clock.advance(std::chrono::milliseconds(300));
        QVERIFY(kSettle());
        QCOMPARE(gets(), (QStringList{QStringLiteral("op=request_targets&q=an"),
                                      QStringLiteral("op=request_targets&q=ana")}));
        // The late answer to "an" carried two people. One option left means it was dropped in
        // favour of the newer "ana", and the completer's model has to agree with the options.
        QCOMPARE(page->options().size(), 1);
        QCOMPARE(page->completer()->model()->rowCount(), 1);
        QCOMPARE(page->completer()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Ana Lima • E-5 • ponto_manual_entity_staff"));
        // Anderson has an empty code, and the text leaves that part out instead of showing two
        // separators in a row.
        QCOMPARE(page->displayTarget(obj(targets().at(1).toObject())),
                 QStringLiteral("Anderson Ito • ponto_manual_entity_outsourced"));

        // The completer's pick writes the option's text: the person stays chosen.
        page->pickOption(0);
        QCOMPARE(input->text(), QStringLiteral("Ana Lima • E-5 • ponto_manual_entity_staff"));
        QVERIFY(page->target().has_value());
        // A keystroke afterwards drops the person: submitting names the missing target.
        QTest::keyClicks(input, QStringLiteral("x"));
        QVERIFY(!page->target().has_value());
        page->reasonInput()->setText(QStringLiteral("Médico"));
        m_env->server->clearRequests();
        // The reason is filled in, so the missing person is what stops this save: no POST goes out
        // and the line under the target shows the problem.
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        auto *line =
            static_cast<QLabel *>(find(QStringLiteral("attendance-request-target-problem")));
        QVERIFY(line->isVisibleTo(page));
        QCOMPARE(line->text(), QStringLiteral("ponto_manual_target_invalid"));

        // A failing search speaks only while it is the newest.
        input->setText(QString());
        // Typing letter by letter also searches for "bo" and "boo", which would be answered with
        // Ana. The empty option list at the end therefore shows that their results do not outlive
        // the newer failure.
        QTest::keyClicks(input, QStringLiteral("boom"));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("Busca fora do ar"));
        QVERIFY(page->options().isEmpty());
    }

    void overtimeSuggestion()
    {
        KManualClock clock;
        m_env->server->on("GET", kManage, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"request_targets")
                return KScript::json(200, compact({{"items", targets()}}));
            const QString day = request.queryValue("request_date");
            // Each day has its own answer so that the number shown names the request it came from:
            // 30 for the 2nd, which arrives 500 ms late, 45 for the 3rd, 60 for later days. The 45
            // is sent as text and must still be read as a number.
            if (day == u"2026-03-02")
                return KScript::json(200, R"({"suggested_minutes":30})").withDelay(500);
            if (day == u"2026-03-03")
                return KScript::json(
                    200, R"({"suggested_minutes":"45","late_entry_notice":"Atrasado"})");
            return KScript::json(200, R"({"suggested_minutes":60})");
        });
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("zangyo"), result);
        QVERIFY(page);
        // Choosing Ana has already asked for the preview of the default day, the 2nd, and that
        // answer is now held. Picking the 3rd starts a second preview that overtakes it.
        QVERIFY(kSettleHolding(1));
        page->pickStart(QStringLiteral("2026-03-03"));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(page->minutesInput()->text(), QStringLiteral("45"));
        // Releases the stale answer of 30 after 45 has been shown. The checks below would read 30
        // if the page took answers in order of arrival.
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kSettle());
        const QList<KLocalHttpRequest> requests = m_env->server->requestsTo(kManage);
        // One search for "an" and two previews. The leading "a" sent nothing, and gets().mid(1)
        // below skips the search.
        QCOMPARE(requests.size(), 3);
        QVERIFY(requests.at(1).rawQuery.contains("target=staff%3A5&request_date=2026-03-02"));
        QCOMPARE(
            gets().mid(1),
            (QStringList{
                QStringLiteral("op=overtime_preview&target=staff:5&request_date=2026-03-02"),
                QStringLiteral("op=overtime_preview&target=staff:5&request_date=2026-03-03")}));
        // Only the newer answer counts.
        QCOMPARE(page->suggestedMinutes(), std::optional<qint64>(45));
        QCOMPARE(page->minutesInput()->text(), QStringLiteral("45"));
        auto *line = static_cast<QLabel *>(find(QStringLiteral("attendance-request-suggestion")));
        QCOMPARE(line->text(), QStringLiteral("request_zangyo_badge · 45 minutes"));
        QVERIFY(line->isVisibleTo(page));
        QVERIFY(find(QStringLiteral("attendance-request-notice")));
        QCOMPARE(page->notice(), QStringLiteral("Atrasado"));

        // Minutes typed by hand stay when a later suggestion arrives.
        page->minutesInput()->clear();
        // keyClicks sends key events as a user's typing does, so the page can tell the 50 from
        // minutes it filled in itself. The suggestion line moves on to 60 while the field keeps
        // 50.
        QTest::keyClicks(page->minutesInput(), QStringLiteral("50"));
        page->pickStart(QStringLiteral("2026-03-04"));
        QVERIFY(kSettle());
        QCOMPARE(page->suggestedMinutes(), std::optional<qint64>(60));
        QCOMPARE(line->text(), QStringLiteral("request_zangyo_badge · 60 minutes"));
        QCOMPARE(page->minutesInput()->text(), QStringLiteral("50"));
        // The answer for the 4th has no late_entry_notice, so the notice of the 3rd must not
        // linger.
        QVERIFY(page->notice().isEmpty());
    }

    void overtimeValidation_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("decimal") << "1.5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        // Zero is a valid amount, while an empty field is not, so the check cannot simply treat 0
        // as missing. Spaces around a number are tolerated.
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("spaced") << " 90 " << true;
    }
    void overtimeValidation()
    {
        QFETCH(QString, minutes);
        QFETCH(bool, valid);
        serveTargets(targets());
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("zangyo"), result);
        QVERIFY(page);
        QVERIFY(kSettle());
        page->minutesInput()->setText(minutes);
        // A reason is given so that the minutes are the one thing left to object to. problems() is
        // keyed by field, which lets the comparison look at "minutes" alone.
        page->reasonInput()->setText(QStringLiteral("Inventário"));
        QCOMPARE(!page->problems().contains(QStringLiteral("minutes")), valid);
        if (!valid) {
            m_env->server->clearRequests();
            kDetach(page->save(), QStringLiteral("test"));
            QVERIFY(kSettle());
            QVERIFY(posts().isEmpty());
            QCOMPARE(
                static_cast<QLabel *>(find(QStringLiteral("attendance-request-minutes-problem")))
                    ->text(),
                QStringLiteral("msg_fill_all"));
        }
    }

    void overtimeReasonAndSave()
    {
        serveTargets(targets());
        m_env->server->on("POST", kManage, KScript::json(200, R"({"message":"Lançado"})"));
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("zangyo"), result);
        QVERIFY(page);
        QVERIFY(kSettle());
        QVERIFY(!page->referenceInput()->isVisibleTo(page));
        // "task" with a reference needs no reason text; "free" does.
        page->pickReasonMode(QStringLiteral("task"));
        QVERIFY(page->referenceInput()->isVisibleTo(page));
        page->referenceInput()->setText(QStringLiteral("T-9"));
        // No minutes were typed here, yet there is no problem: by now the field holds a valid
        // value, because an empty one would be reported, as the "empty" row above shows.
        QVERIFY(page->problems().isEmpty());
        // Changing the mode empties the reference, so "T-9" cannot slip into a request made under
        // another mode. Without it "demand" lacks its reason, just as "free" does without text.
        page->pickReasonMode(QStringLiteral("demand"));
        QVERIFY(page->referenceInput()->text().isEmpty());
        QVERIFY(page->problems().contains(QStringLiteral("reason")));
        page->pickReasonMode(QStringLiteral("free"));
        QVERIFY(page->problems().contains(QStringLiteral("reason")));

        page->minutesInput()->setText(QStringLiteral("45"));
        page->reasonInput()->setText(QStringLiteral(" Inventário "));
        m_env->server->clearRequests();
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([result] { return result->has_value(); }));
        QCOMPARE((*result)->toBool(), true);
        // The body is compared byte for byte: the person goes out as the key "staff:5", the
        // minutes as the number 45, the reason without its outer spaces, and unused texts as empty
        // strings instead of missing keys.
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"create_overtime","target":"staff:5","authorized_by":"","comment":"","request_date":"2026-03-02","overtime_minutes_snapshot":45,"status":"approved","reason_mode":"free","reason_ref":"","reason_text":"Inventário"})")});
        QCOMPARE(m_env->snack(), QStringLiteral("Lançado"));
    }

    void failedSaveKeepsPage()
    {
        serveTargets(targets());
        m_env->server->on("POST", kManage, KScript::json(422, R"({"message":"Dia fechado"})"));
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("holiday_work"), result);
        QVERIFY(page);
        page->reasonInput()->setText(QStringLiteral("Inventário"));
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kSettle());
        // An empty result means the page did not close. The user can correct and send again, so
        // the submit button has to be enabled once more and the typed reason kept, and the failed
        // request must not be repeated by itself.
        QVERIFY(!result->has_value());
        QCOMPARE(m_env->snack(), QStringLiteral("Dia fechado"));
        QVERIFY(find(QStringLiteral("attendance-request-submit"))->isEnabled());
        QCOMPARE(page->reasonInput()->text(), QStringLiteral("Inventário"));
        QCOMPARE(posts().size(), 1);
    }

    void absenceKinds()
    {
        serveTargets(targets());
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("absence"), result);
        QVERIFY(page);
        auto *type = static_cast<QComboBox *>(find(QStringLiteral("attendance-request-type")));
        // No type is preselected: -1 is Qt's index for no selection.
        QCOMPARE(type->currentIndex(), -1);
        QVERIFY(find(QStringLiteral("attendance-request-period"))->isVisibleTo(page));
        QVERIFY(find(QStringLiteral("attendance-request-end"))->isVisibleTo(page));

        // A half day: no period choice, no end date, the period chip.
        page->pickType(QStringLiteral("morning_leave"));
        QCOMPARE(type->currentIndex(), 1);
        QVERIFY(!find(QStringLiteral("attendance-request-period"))->isVisibleTo(page));
        QVERIFY(!find(QStringLiteral("attendance-request-end"))->isVisibleTo(page));
        QVERIFY(kSettle());
        auto *chips = find(QStringLiteral("attendance-request-chips"));
        QVERIFY(chips);
        QStringList shown;
        for (const KChipButton *chip : kStatChipsIn(chips))
            shown << kStatOf(chip).label;
        QCOMPARE(shown, (QStringList{QStringLiteral("absence_period_morning"),
                                     QStringLiteral("approved")}));
        // The end date is hidden for a half day but the pick is still remembered. The body sends
        // the start date, 2026-03-02, as the end for now; the 9th comes back further down when a
        // full day of paid leave is chosen.
        page->pickEnd(QStringLiteral("2026-03-09"));
        kjson::Object body = page->body();
        QCOMPARE(kjson::str(body, "absence_period"), QStringLiteral("morning"));
        QCOMPARE(kjson::str(body, "absence_end_date"), QStringLiteral("2026-03-02"));
        QVERIFY(!body.contains("absence_duration_minutes"));

        // Paid leave of a 480-minute day: fifteen half hours and the full day.
        page->pickType(QStringLiteral("paid_leave"));
        QCOMPARE(page->period(), QStringLiteral("full_day"));
        // Steps of 30 minutes up to the daily 480 give 480 / 30 = 16 entries. Index 14 is 15 × 30
        // = 450 minutes, or 7:30, and the last is the full day, labelled as such.
        const QList<qint64> durations = page->durations();
        QCOMPARE(durations.size(), 16);
        QCOMPARE(page->durationLabel(durations.first()), QStringLiteral("0:30"));
        QCOMPARE(page->durationLabel(durations.at(14)), QStringLiteral("7:30"));
        QCOMPARE(page->durationLabel(durations.last()),
                 QStringLiteral("absence_period_full_day · 8:00"));
        // Part of a day cannot span several days, so 120 minutes hides the end date and sends
        // start and end alike. 480 equals the daily minutes, counts as a full day and brings the
        // end date back.
        page->pickDuration(120);
        QVERIFY(!find(QStringLiteral("attendance-request-end"))->isVisibleTo(page));
        body = page->body();
        QCOMPARE(body.at("absence_duration_minutes").as_int64(), qint64(120));
        QCOMPARE(kjson::str(body, "absence_end_date"), QStringLiteral("2026-03-02"));
        page->pickDuration(480);
        QVERIFY(find(QStringLiteral("attendance-request-end"))->isVisibleTo(page));
        body = page->body();
        QCOMPARE(body.at("absence_duration_minutes").as_int64(), qint64(480));
        QCOMPARE(kjson::str(body, "absence_end_date"), QStringLiteral("2026-03-09"));
        // Choosing the chosen chip again unchooses it.
        page->pickDuration(480);
        QCOMPARE(page->leaveMinutes(), qint64(0));

        // The substitute day and its clear button.
        page->pickType(QStringLiteral("substitute_day"));
        // The duration belongs to paid leave alone: after the switch the key is gone from the
        // body, not sent as 0. An unset substitute date reads as an empty string.
        QVERIFY(!page->body().contains("absence_duration_minutes"));
        QCOMPARE(kjson::str(page->body(), "substitute_date"), QString());
        page->setSubstituteDate(QStringLiteral("2026-02-28"));
        QCOMPARE(kjson::str(page->body(), "substitute_date"), QStringLiteral("2026-02-28"));
        auto *clear =
            static_cast<QPushButton *>(find(QStringLiteral("attendance-request-substitute-clear")));
        QVERIFY(clear->isVisibleTo(page));
        clear->click();
        QCOMPARE(kjson::str(page->body(), "substitute_date"), QString());
    }

    void paidLeaveWithoutDailyMinutes()
    {
        serveTargets(targets(-1));
        auto result = std::make_shared<std::optional<QVariant>>();
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("absence"), result);
        QVERIFY(page);
        page->pickType(QStringLiteral("paid_leave"));
        QCOMPARE(page->dailyMinutes(), 0);
        // Without a daily length there is nothing to divide into half hours, so no chips are
        // offered. The body still carries the duration, as 0, because the type is paid leave.
        QVERIFY(page->durations().isEmpty());
        QVERIFY(!find(QStringLiteral("attendance-request-durations"))->isVisibleTo(page));
        QCOMPARE(page->body().at("absence_duration_minutes").as_int64(), qint64(0));
    }

    void otherKinds()
    {
        serveTargets(targets());
        m_env->server->on("POST", kManage, KScript::json(200, R"({"message":"Ok"})"));
        auto result = std::make_shared<std::optional<QVariant>>();
        // Without meta types the absence page has no type choice.
        AttendanceManagedRequestPage *page = openWithAna(QStringLiteral("absence"), result, false);
        QVERIFY(page);
        QVERIFY(!find(QStringLiteral("attendance-request-type")));
        QCOMPARE(kjson::str(page->body(), "attendance_type"), QStringLiteral("absence"));
        m_env->navigator->pop();
        QVERIFY(kSettle());

        // A fresh result for each page: the page just popped may store its answer in the old one,
        // and has_value() must speak for the new page alone.
        result = std::make_shared<std::optional<QVariant>>();
        page = openWithAna(QStringLiteral("holiday_work"), result);
        QVERIFY(page);
        QCOMPARE(page->titleText(), QStringLiteral("request_holiday_work"));
        // Either form is accepted here, a view that was never built or one that is hidden. What
        // counts is that the user gets no choice of period, while the body below still sends
        // full_day.
        QVERIFY(!find(QStringLiteral("attendance-request-period")) ||
                !find(QStringLiteral("attendance-request-period"))->isVisibleTo(page));
        QVERIFY(kSettle());
        QStringList shown;
        for (const KChipButton *chip :
             kStatChipsIn(find(QStringLiteral("attendance-request-chips"))))
            shown << kStatOf(chip).label;
        QCOMPARE(shown, (QStringList{QStringLiteral("absence_period_full_day"),
                                     QStringLiteral("approved")}));
        QCOMPARE(kjson::str(page->body(), "attendance_type"), QStringLiteral("holiday_work"));
        QCOMPARE(kjson::str(page->body(), "absence_period"), QStringLiteral("full_day"));
        m_env->navigator->pop();
        QVERIFY(kSettle());

        result = std::make_shared<std::optional<QVariant>>();
        m_env->server->clearRequests();
        page = openWithAna(QStringLiteral("business_trip"), result);
        QVERIFY(page);
        QVERIFY(page->destinationInput()->isVisibleTo(page));
        page->destinationInput()->setText(QStringLiteral(" Curitiba "));
        page->distanceInput()->setText(QStringLiteral("12.5"));
        page->highwayBox()->setChecked(true);
        page->reasonInput()->setText(QStringLiteral("Cliente"));
        // A later start moves the end; an earlier end becomes the start.
        page->pickEnd(QStringLiteral("2026-03-04"));
        page->pickStart(QStringLiteral("2026-03-06"));
        QCOMPARE(page->end(), QStringLiteral("2026-03-06"));
        page->pickEnd(QStringLiteral("2026-03-01"));
        QCOMPARE(page->end(), QStringLiteral("2026-03-06"));
        page->pickEnd(QStringLiteral("2026-03-08"));
        page->pickStart(QStringLiteral("2026-03-07"));
        QCOMPARE(page->end(), QStringLiteral("2026-03-08"));
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([result] { return result->has_value(); }));
        QCOMPARE((*result)->toBool(), true);
        // The two earlier pages were popped without saving, so this is the sole POST. The distance
        // travels as the text "12.5", whereas the two trip options are real booleans, the unticked
        // one sent as false.
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"create_absence","target":"staff:5","authorized_by":"","comment":"","attendance_type":"business_trip","absence_date":"2026-03-07","absence_end_date":"2026-03-08","absence_period":"full_day","reason":"Cliente","trip_destination":"Curitiba","trip_distance_km":"12.5","trip_uses_highway":true,"trip_return_reimbursable":false})")});
    }
};

// The test class has Q_OBJECT inside a .cpp, so the generated .moc has to be included here, after
// the class definition; without it the meta-object code that finds the test slots would not be
// linked.
QTEST_MAIN(TstAttendanceRequests)
#include "tst_attendance_requests.moc"
