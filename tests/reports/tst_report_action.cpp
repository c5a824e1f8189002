/*
 * Checks how a report action is posted to a scripted HTTP server and how the JSON answer becomes a
 * result the caller can act on. Some slots go the whole way through reportAction and inspect both
 * the request body and the result; others feed JSON text straight into the parsing functions.
 * Table-driven slots take their rows from the slot of the same name ending in _data. The server
 * lives in an environment that is rebuilt around each run, so scripted answers and recorded
 * requests do not carry over.
 */
#include "../work_orders/wo_test_env.h"

#include "screens/reports/model/report_action.h"

#include <QTest>

namespace {
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");
}

class TstReportAction : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so every row
    // starts with a new server and must script its own answer.
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void postsTheActionAndReadsTheAnswer()
    {
        m_env->server->on(
            "POST", kPath,
            KScript::json(
                200,
                R"({"ok":true,"undo_seconds":12,"report":{"status":"solved","status_label":"Resolvido"}})"));
        const ReportActionResult r = kAwait(reportAction(5, "confirm"));
        const auto sent = m_env->server->lastTo(kPath);
        // QVERIFY leaves the slot on failure, so the dereferences below run only when a request
        // was recorded.
        QVERIFY(sent);
        // Bodies are compared byte for byte, so key order and spacing count as well as the values.
        QCOMPARE(sent->body, QByteArray(R"({"id":5,"action":"confirm"})"));
        QCOMPARE(sent->header("authorization"), QByteArray("Bearer T"));
        QVERIFY(r.ok);
        QCOMPARE(r.status, QStringLiteral("solved"));
        QCOMPARE(r.statusLabel, QStringLiteral("Resolvido"));
        QCOMPARE(r.undoOffer(), std::chrono::seconds(12));

        kjson::Object extra;
        extra["reopen_reason"] = "Ainda falta o PDF";
        // An action in the extra fields wins over the argument: "ignored" must not reach the body,
        // and the key keeps its place right after id.
        extra["action"] = "reopen";
        kAwait(reportAction(5, "ignored", extra));
        QCOMPARE(m_env->server->lastTo(kPath)->body,
                 QByteArray(R"({"id":5,"action":"reopen","reopen_reason":"Ainda falta o PDF"})"));
    }

    void undoOffer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("seconds");
        // The offer is held between 8 and 30 seconds, with 8 also standing in for a missing or
        // unusable value. So 5 gives 8, 20 stays 20 and 45 gives 30.
        QTest::newRow("absent") << QByteArray(R"({"ok":true})") << 8;
        QTest::newRow("5") << QByteArray(R"({"ok":true,"undo_seconds":5})") << 8;
        QTest::newRow("20") << QByteArray(R"({"ok":true,"undo_seconds":20})") << 20;
        QTest::newRow("45") << QByteArray(R"({"ok":true,"undo_seconds":45})") << 30;
        // Numeric text counts as a number, and the next row expects fractions to be cut, not
        // rounded: 14.9 gives 14.
        QTest::newRow("text 12") << QByteArray(R"({"ok":true,"undo_seconds":"12"})") << 12;
        QTest::newRow("fraction") << QByteArray(R"({"ok":true,"undo_seconds":14.9})") << 14;
        QTest::newRow("word") << QByteArray(R"({"ok":true,"undo_seconds":"soon"})") << 8;
        QTest::newRow("list") << QByteArray(R"({"ok":true,"undo_seconds":[20]})") << 8;
        // 1e300 fits no integer type, so the upper limit has to apply before any narrowing to
        // whole seconds.
        QTest::newRow("huge") << QByteArray(R"({"ok":true,"undo_seconds":1e300})") << 30;
    }
    void undoOffer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, seconds);
        m_env->server->on("POST", kPath, KScript::json(200, answer));
        const ReportActionResult r = kAwait(reportAction(5, "confirm"));
        QVERIFY(r.ok);
        QCOMPARE(r.undoOffer(), std::chrono::seconds(seconds));
    }

    void refusals()
    {
        KScript answer;
        // The handler captures answer by reference, so assigning to it changes the next reply
        // without registering again. It refers to a local, so requests must stay within this slot.
        m_env->server->on("POST", kPath, [&](const KLocalHttpRequest &) { return answer; });
        // A sentence from the server reaches the user.
        answer = KScript::json(409, R"({"reason":"conflict","message":"Já reaberto."})");
        ReportActionResult r = kAwait(reportAction(5, "reopen"));
        QVERIFY(!r.ok);
        QVERIFY(!r.offline);
        QCOMPARE(r.message, QStringLiteral("Já reaberto."));

        // An error without a body: only a code word, which is not shown.
        answer = KScript::raw(500, "text/plain", "");
        r = kAwait(reportAction(5, "confirm"));
        QVERIFY(!r.ok);
        QVERIFY(r.message.isEmpty());
        // A 500 is a plain failure; the flag is expected only for the bad_request reason, as in
        // the next case.
        QVERIFY(!r.badRequest);

        answer = KScript::json(400, R"({"ok":false,"reason":"bad_request"})");
        r = kAwait(reportAction(5, "undo_confirm"));
        QVERIFY(r.badRequest);
        QVERIFY(r.message.isEmpty());

        // Stopping the server has to come last, since the earlier cases need its replies. With
        // nobody answering, the result is offline rather than a refusal with a message.
        m_env->server->stop();
        r = kAwait(reportAction(5, "confirm"));
        QVERIFY(r.offline);
        QVERIFY(!r.ok);
        QVERIFY(r.message.isEmpty());
    }

    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("badRequest");
        QTest::addColumn<QString>("message");
        // Without an ok field the outcome falls back on the rest: 200 with an empty object
        // succeeds, while an error field or a 409 makes it fail.
        QTest::newRow("ok absent, 200") << QByteArray("{}") << 200 << true << false << QString();
        QTest::newRow("ok absent, error")
            << QByteArray(R"({"error":"locked","error_message":"Travado"})") << 200 << false
            << false << QStringLiteral("Travado");
        QTest::newRow("ok absent, 409") << QByteArray("{}") << 409 << false << false << QString();
        // Only a JSON true counts as success here; the number 1 is a failure even with status 200.
        QTest::newRow("ok 1") << QByteArray(R"({"ok":1})") << 200 << false << false << QString();
        QTest::newRow("bad request") << QByteArray(R"({"ok":false,"reason":"bad_request"})") << 200
                                     << false << true << QString();
        // Success outranks the reason, so badRequest stays false, and the message loses its outer
        // spaces: " Feito " becomes "Feito".
        QTest::newRow("ok with reason")
            << QByteArray(R"({"ok":true,"reason":"bad_request","message":" Feito "})") << 200
            << true << false << QStringLiteral("Feito");
    }
    void fromJson()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        // The parse result is dereferenced at once, so each row must hold valid JSON with an
        // object at the top.
        const ReportActionResult r =
            reportActionFromJson(kjson::parse(answer)->as_object(), status);
        QTEST(r.ok, "ok");
        QTEST(r.badRequest, "badRequest");
        QTEST(r.message, "message");
        QVERIFY(!r.offline);
    }

    void postAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("posted") << QByteArray(R"({"ok":true,"message":"Enviado"})") << false
                                << QStringLiteral("Enviado");
        // Unlike reportActionFromJson, this parser keeps the spaces around the message.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"message":" Texto vazio "})") << true
                                 << QStringLiteral(" Texto vazio ");
        QTest::newRow("no ok") << QByteArray("{}") << false << QString();
        // Only a JSON false means refused; 0, the text "false" and a missing ok all count as
        // posted. A numeric message is turned into text, 5 into "5".
        QTest::newRow("ok of another kind")
            << QByteArray(R"({"ok":0,"message":5})") << false << QStringLiteral("5");
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"false"})") << false << QString();
    }
    void postAnswer()
    {
        QFETCH(QByteArray, answer);
        const ReportPostAnswer r = ReportPostAnswer::fromJson(kjson::parse(answer)->as_object());
        QTEST(r.refused, "refused");
        QTEST(r.message, "message");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included below, after
// the full definition.
QTEST_MAIN(TstReportAction)
#include "tst_report_action.moc"
