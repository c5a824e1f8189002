#include "test_support.h"

#include "core/json.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// `make qa` end to end: the script, the sample server, BRISEL offscreen with the committed QA
// session, one route.
class TestQaSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneRoute()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath("qa");
        const QString serverLog = tmp.filePath("server.log");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROUTES", "home");
        env.insert("SIZE", "1440x900");
        env.insert("QA_LANG", "en");
        env.insert("OUT", out);
        env.insert("QA_SERVER_LOG", serverLog);
        const QString bin = qEnvironmentVariable("BRISEL_BIN_DIR");
        QVERIFY2(QFileInfo(bin + "/BRISEL").isExecutable() &&
                     QFileInfo(bin + "/brisel-sample-server").isExecutable(),
                 qPrintable("BRISEL_BIN_DIR holds no programs: " + bin));
        env.insert("QA_BIN", bin);
        QProcess qa;
        qa.setProcessEnvironment(env);
        qa.setProcessChannelMode(QProcess::MergedChannels);
        qa.start("bash", {kSourceDir() + "/scripts/qa.sh"});
        QVERIFY(qa.waitForFinished(240'000));
        QVERIFY2(qa.exitStatus() == QProcess::NormalExit && qa.exitCode() == 0,
                 qa.readAll().constData());

        const QDir dir(out);
        QVERIFY(!dir.exists("log.txt"));
        const auto timing = kjson::parse(readText(dir.filePath("first-frame.json")).toUtf8());
        QVERIFY(timing && timing->is_object() && timing->as_object().size() == 2);
        const auto &object = timing->as_object();
        QCOMPARE(object.begin()->key(), "firstFrameMs");
        QVERIFY(object.begin()->value().is_int64());
        QCOMPARE((object.begin() + 1)->key(), "epochMs");
        QVERIFY((object.begin() + 1)->value().is_int64());
        QCOMPARE(QImage(dir.filePath("00-start.png")).size(), QSize(1440, 900));
        QCOMPARE(QImage(dir.filePath("01-home.png")).size(), QSize(1440, 900));
        const QRegularExpression done(
            QStringLiteral(R"(^ok \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?\n$)"));
        QVERIFY(done.match(readText(dir.filePath("done.txt"))).hasMatch());
        // The identity check went to the core host, in English, without a workspace key (the
        // server answers it only for the QA bearer, so done.txt also proves the header).
        QVERIFY(readText(serverLog).contains(
            "[sample] GET core.brisel.test/api/mobile/brisel/v1/qa_identity.php?ui_lang=en\n"));
    }

    void quittingWithTheMailHomeOpenIsClean()
    {
        // The run ends with the program's own shutdown: its exit status is the run's, and its
        // done marker stays only after a clean one.
        QTemporaryDir tmp;
        const QString out = tmp.filePath("qa");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROUTES", "mail_home");
        env.insert("SIZE", "420x860");
        env.insert("QA_LANG", "en");
        env.insert("OUT", out);
        env.insert("QA_BIN", qEnvironmentVariable("BRISEL_BIN_DIR"));
        QProcess qa;
        qa.setProcessEnvironment(env);
        qa.setProcessChannelMode(QProcess::MergedChannels);
        qa.start("bash", {kSourceDir() + "/scripts/qa.sh"});
        QVERIFY(qa.waitForFinished(240'000));
        const QByteArray said = qa.readAll();
        QVERIFY2(qa.exitStatus() == QProcess::NormalExit && qa.exitCode() == 0, said.constData());
        QVERIFY(!said.contains("did not shut down cleanly"));
        QVERIFY(QFileInfo::exists(QDir(out).filePath("done.txt")));
        QCOMPARE(QImage(QDir(out).filePath("01-mail_home.png")).size(), QSize(420, 860));
    }

    // A long list: the television and mail pages go before the next entry, whose own page
    // then shows; an entry that opens no screen of its own fails the run and is named.
    void eachEntryShowsItsOwnScreen()
    {
        QTemporaryDir tmp;
        const QString out = tmp.filePath("qa");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROUTES", "live_map_tv,approvals,mail_home,invoices,no_such_route");
        env.insert("SIZE", "1440x900");
        env.insert("QA_LANG", "en");
        env.insert("OUT", out);
        env.insert("QA_BIN", qEnvironmentVariable("BRISEL_BIN_DIR"));
        QProcess qa;
        qa.setProcessEnvironment(env);
        qa.setProcessChannelMode(QProcess::MergedChannels);
        qa.start("bash", {kSourceDir() + "/scripts/qa.sh"});
        QVERIFY(qa.waitForFinished(300'000));
        const QByteArray said = qa.readAll();
        QVERIFY2(qa.exitStatus() == QProcess::NormalExit && qa.exitCode() == 1, said.constData());
        QCOMPARE(readText(QDir(out).filePath("log.txt")),
                 QStringLiteral("no_such_route: QA_ROUTE_FELL_BACK\n"
                                "falhou: QA_ENTRIES_FAILED (1: no_such_route)\n"));
        QVERIFY(said.contains("some pictures do not show what their entry opens"));
        for (const char *picture : {"01-live_map_tv.png", "02-approvals.png", "03-mail_home.png",
                                    "04-invoices.png", "05-no_such_route.png"})
            QCOMPARE(QImage(QDir(out).filePath(picture)).size(), QSize(1440, 900));
        QVERIFY(!QFileInfo::exists(QDir(out).filePath("done.txt")));
    }
};

QTEST_GUILESS_MAIN(TestQaSmoke)
#include "tst_qa_smoke.moc"
