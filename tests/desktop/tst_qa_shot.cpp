#include "test_support.h"

#include "core/json.h"
#include "desktop/qa_shot.h"

namespace {

boost::json::object object(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

} // namespace

class TestQaShot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QSize>("size"); // invalid: none
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no arguments") << QStringList{} << false << QSize() << QStringList{} << "";
        QTest::newRow("size with output")
            << QStringList{"--qa-shot=/tmp/o", "--qa-size=1280x800"} << true << QSize(1280, 800)
            << QStringList{} << "";
        QTest::newRow("size without output is ignored")
            << QStringList{"--qa-size=12x8"} << false << QSize() << QStringList{} << "";
        QTest::newRow("too narrow") << QStringList{"--qa-shot=/o", "--qa-size=419x800"} << true
                                    << QSize() << QStringList{} << "QA_SIZE_INVALID";
        QTest::newRow("five digits") << QStringList{"--qa-shot=/o", "--qa-size=12800x800"}
                                     << true << QSize() << QStringList{} << "QA_SIZE_INVALID";
        QTest::newRow("too small") << QStringList{"--qa-shot=/o", "--qa-size=100x100"} << true
                                   << QSize() << QStringList{} << "QA_SIZE_INVALID";
        QTest::newRow("largest") << QStringList{"--qa-shot=/o", "--qa-size=3840x2160"} << true
                                 << QSize(3840, 2160) << QStringList{} << "";
        QTest::newRow("empty shot is no run") << QStringList{"--qa-shot="} << false << QSize()
                                              << QStringList{} << "";
        QTest::newRow("last shot counts")
            << QStringList{"--qa-shot=/a", "--qa-shot=", "--qa-routes=home,, ,tasks"} << false
            << QSize() << QStringList{"home", "tasks"} << "";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, enabled);
        QFETCH(QSize, size);
        QFETCH(QStringList, routes);
        QFETCH(QString, error);
        KQaShot shot;
        try {
            shot.parse(args);
            QVERIFY2(error.isEmpty(), "parse should have failed");
        } catch (const KQaError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
            return;
        }
        QCOMPARE(shot.enabled(), enabled);
        QCOMPARE(shot.windowSize().value_or(QSize()), size);
        QCOMPARE(shot.routes(), routes);
    }

    void sessions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("managed");
        QTest::newRow("core qa") << QByteArray(R"({"token":"t","user":{"id":900001}})") << true
                                 << false;
        QTest::newRow("id as text") << QByteArray(R"({"token":"t","user":{"id":"900002"}})")
                                    << true << false;
        QTest::newRow("velmar workspace")
            << QByteArray(R"({"token":"t","user":{"id":900003},"workspace":{"key":"velmar"}})")
            << true << false;
        QTest::newRow("user_id differs")
            << QByteArray(R"({"token":"t","user":{"id":5,"user_id":6}})") << false << false;
        QTest::newRow("core id in demo workspace")
            << QByteArray(R"({"token":"t","user":{"id":900001},"workspace":{"key":"demo"}})")
            << false << false;
        QTest::newRow("blank token") << QByteArray(R"({"token":"  ","user":{"id":900001}})")
                                     << false << false;
        QTest::newRow("ordinary user") << QByteArray(R"({"token":"t","user":{"id":42}})")
                                       << false << false;
        QTest::newRow("review")
            << QByteArray(R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":true,"portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"demo.brisel.test"}})")
            << true << true;
        QTest::newRow("review on a foreign host")
            << QByteArray(R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":1,"portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"evil.example"}})")
            << false << false;
        QTest::newRow("review without bot flag")
            << QByteArray(R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":"true","portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"demo.brisel.test"}})")
            << false << false;
    }
    void sessions()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(bool, managed);
        const auto session = kjson::parse(json)->as_object();
        QCOMPARE(KQaShot::validSession(session), valid);
        QCOMPARE(KQaShot::managedReviewSession(session), managed);
    }

    void workHabitsNeedsANumericAllowedId()
    {
        KQaShot shot;
        shot.parse({"--qa-shot=/o", "--qa-interactive", "--qa-work-habits"});
        QVERIFY(shot.workHabitsQa(object(R"({"id":900001})")));
        QVERIFY(!shot.workHabitsQa(object(R"({"id":"900001"})")));
        QVERIFY(!shot.workHabitsQa(object(R"({"id":900003})")));
        shot.parse({"--qa-shot=/o", "--qa-work-habits"});
        QVERIFY(!shot.workHabitsQa(object(R"({"id":900001})")));
    }

    void logCreatesTheFolder()
    {
        const QString dir = QDir::tempPath() + "/qa-log-" + QString::number(QCoreApplication::applicationPid());
        QDir(dir).removeRecursively();
        KQaShot shot;
        shot.parse({"--qa-shot=" + dir + "/nested"});
        shot.log("falhou: QA_SESSION_REQUIRED");
        QFile file(dir + "/nested/log.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("falhou: QA_SESSION_REQUIRED\n"));
        QDir(dir).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestQaShot)
#include "tst_qa_shot.moc"
