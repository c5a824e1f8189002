#include "core/api_error.h"
#include "core/error_hook.h"
#include "kits/report/report.h"
#include "kits/report/scrub.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace reporttest {
struct SampleFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace reporttest

Q_DECLARE_METATYPE(std::exception_ptr)

class TestReportLog : public QObject {
    Q_OBJECT

private:
    static QString messageOf(const QString &line)
    {
        static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
        const auto match = stamp.match(line);
        return match.hasMatch() ? line.mid(9) : QStringLiteral("<no time stamp: %1>").arg(line);
    }

    // The live log, as the shell area provides it to a composition root.
    KSingleInstance<VelmarErrorLog>::Owner m_log;

private Q_SLOTS:
    void initTestCase() { m_log.make(); }
    void init() { VelmarErrorLog::instance().clear(); }

    void errorHookRecordsOnceEvenWhenInstalledTwice_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("last");
        QTest::newRow("api error")
            << std::make_exception_ptr(KApiError(QStringLiteral("sessão expirada"), 401,
                                                 QStringLiteral("unauthenticated")))
            << QStringLiteral("ERRO KApiError: KApiError(401 unauthenticated): sessão expirada")
            << QStringLiteral("KApiError(401 unauthenticated): sessão expirada");
        QTest::newRow("namespaced type, redacted text")
            << std::make_exception_ptr(
                   reporttest::SampleFailure("falhou ao ler https://x.test/a?code=abc123"))
            << QStringLiteral("ERRO reporttest::SampleFailure: falhou ao ler "
                              "https://x.test/a?code=[…]")
            << QStringLiteral("falhou ao ler https://x.test/a?code=[…]");
    }

    void errorHookRecordsOnceEvenWhenInstalledTwice()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, line);
        QFETCH(QString, last);
        VelmarErrorLog &log = VelmarErrorLog::instance();
        log.install();
        log.install();
        QVERIFY(log.installed());
        KErrorHook::report(QStringLiteral("a test"), error);
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(messageOf(lines.first()), line);
        QCOMPARE(log.lastError(), last);
    }

    void qtMessagesReachTheLog()
    {
        VelmarErrorLog &log = VelmarErrorLog::instance();
        log.install();
        qWarning("aviso com email ana@acme.com.br");
        qCritical("falha critica");
        qDebug("so para o desenvolvedor");
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(messageOf(lines.at(0)), QStringLiteral("aviso com email [e-mail]"));
        QCOMPARE(messageOf(lines.at(1)), QStringLiteral("ERRO qCritical: falha critica"));
        QCOMPARE(log.lastError(), QStringLiteral("falha critica"));
    }

    void ringKeepsTheLastFortyAndTailTheLastTwentyFive()
    {
        VelmarErrorLog &log = VelmarErrorLog::instance();
        for (int i = 1; i <= 3; ++i)
            log.log(QStringLiteral("linha %1").arg(i));
        QCOMPARE(log.tail().count(QLatin1Char('\n')), 2);
        QVERIFY(log.tail().endsWith(QLatin1String("linha 3")));

        for (int i = 4; i <= 30; ++i)
            log.log(QStringLiteral("linha %1").arg(i));
        const QStringList tail = log.tail().split(QLatin1Char('\n'));
        QCOMPARE(tail.size(), 25);
        QCOMPARE(messageOf(tail.first()), QStringLiteral("linha 6"));
        QCOMPARE(messageOf(tail.last()), QStringLiteral("linha 30"));

        for (int i = 31; i <= 41; ++i)
            log.log(QStringLiteral("linha %1").arg(i));
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 40);
        QCOMPARE(messageOf(lines.first()), QStringLiteral("linha 2"));
        QCOMPARE(messageOf(lines.last()), QStringLiteral("linha 41"));
    }

    void recordKeepsSixStackLinesAndCutsTheText()
    {
        VelmarErrorLog &log = VelmarErrorLog::instance();
        QStringList stack;
        for (int i = 1; i <= 10; ++i)
            stack << QStringLiteral("#%1 frame").arg(i) << QStringLiteral("   ");
        log.record(QStringLiteral("StateError"), QStringLiteral("bad state"),
                   stack.join(QLatin1Char('\n')));
        QCOMPARE(log.lastError(), QStringLiteral("bad state\n#1 frame\n#2 frame\n#3 frame\n"
                                                 "#4 frame\n#5 frame\n#6 frame"));

        const QString longText = QStringLiteral("x ").repeated(125);
        log.record(QStringLiteral("LongError"), longText);
        const QString message = messageOf(log.lines().last());
        QCOMPARE(message, QStringLiteral("ERRO LongError: ") + longText.left(200) + QChar(0x2026));
    }

    void scrub_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");

        const QString ell(QChar(0x2026));
        QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                              "b\tc\nd\re\x7f"
                                                              "f\x1b")
                                            << 100 << QStringLiteral("ab\tc\nd\ref");
        QTest::newRow("bearer any case") << QStringLiteral("Authorization: bearer abcdefgh") << 100
                                         << QStringLiteral("Authorization: Bearer [token]");
        QTest::newRow("bearer too short")
            << QStringLiteral("Bearer abcdefg") << 100 << QStringLiteral("Bearer abcdefg");
        QTest::newRow("stream t") << QStringLiteral("GET https://h.test/rt/events?t=Qx7_kP2m")
                                  << 100 << QStringLiteral("GET https://h.test/rt/events?t=[…]");
        QTest::newRow("browser ticket")
            << QStringLiteral("/browser_enter.php?t=AbC-123&lang=pt&ticket=9x9") << 100
            << QStringLiteral("/browser_enter.php?t=[…]&lang=pt&ticket=[…]");
        QTest::newRow("compound code")
            << QStringLiteral("cb?state=s1&social_code=Zy-9_xQQ&verifier=v1") << 100
            << QStringLiteral("cb?state=s1&social_code=[…]&verifier=[…]");
        QTest::newRow("session keys")
            << QStringLiteral("a?sid=1&session=2&device_key=3&tab=x") << 100
            << QStringLiteral("a?sid=[…]&session=[…]&device_key=[…]&tab=x");
        QTest::newRow("code keeps neighbours")
            << QStringLiteral("x?code=ABC&lang=pt") << 100 << QStringLiteral("x?code=[…]&lang=pt");
        QTest::newRow("sig value")
            << QStringLiteral("u?sig=abc\"end") << 100 << QStringLiteral("u?sig=[…]\"end");
        QTest::newRow("json token")
            << QStringLiteral("{\"token\":\"s3cr3t\"}") << 100 << QStringLiteral("{\"[segredo]");
        QTest::newRow("assignment") << QStringLiteral("MY_API_KEY = abc123 depois") << 100
                                    << QStringLiteral("[segredo] depois");
        QTest::newRow("quoted name with blanks") << QStringLiteral("{\"db_password\" : \"x y\"}")
                                                 << 100 << QStringLiteral("{\"[segredo] y\"}");
        QTest::newRow("secret word without a value")
            << QStringLiteral("token expirado: ") << 100 << QStringLiteral("token expirado:");
        QTest::newRow("e-mail") << QStringLiteral("para ana.lima@acme.com.br hoje") << 100
                                << QStringLiteral("para [e-mail] hoje");
        QTest::newRow("date") << QStringLiteral("em 2025-03-10 foi") << 100
                              << QStringLiteral("em [tel] foi");
        QTest::newRow("phone") << QStringLiteral("ligar +55 (11) 91234-5678 amanhã") << 100
                               << QStringLiteral("ligar [tel] amanhã");
        QTest::newRow("phone before a dot") << QStringLiteral("ligar +55 (11) 91234-5678.") << 100
                                            << QStringLiteral("ligar [tel]-5678.");
        QTest::newRow("network address") << QStringLiteral("host 192.168.10.100") << 100
                                         << QStringLiteral("host 192.168.10.100");
        QTest::newRow("nine digits")
            << QStringLiteral("id 123456789") << 100 << QStringLiteral("id 123456789");
        QTest::newRow("digits before a dot")
            << QStringLiteral("v 1234567890.5") << 100 << QStringLiteral("v 1234567890.5");
        QTest::newRow("jwt") << QStringLiteral(
                                    "jwt eyJhbGciOiJIUzI1.eyJzdWIiOiIxMjM0.SflKxwRJSMeKKF2QT4")
                             << 100 << QStringLiteral("jwt [jwt]");
        QTest::newRow("hex") << QStringLiteral("md5 d41d8cd98f00b204e9800998ecf8427e") << 100
                             << QStringLiteral("md5 [hex]");
        QTest::newRow("hex inside a longer word")
            << QStringLiteral("id_d41d8cd98f00b204e9800998ecf8427e") << 100
            << QStringLiteral("id_d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("base64") << QStringLiteral(
                                       "b QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlq==")
                                << 100 << QStringLiteral("b [base64]");
        QTest::newRow("only blanks") << QStringLiteral("  \x01 \n ") << 100 << QString();
        QTest::newRow("cut at max") << QStringLiteral("a ").repeated(30) + QLatin1Char('b') << 60
                                    << QStringLiteral("a ").repeated(30) + ell;
        QTest::newRow("exactly max")
            << QStringLiteral("a ").repeated(29) + QStringLiteral("bc") << 60
            << QStringLiteral("a ").repeated(29) + QStringLiteral("bc");
    }

    void scrub()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(velmarScrub(text, max), expected);
    }
};

QTEST_GUILESS_MAIN(TestReportLog)
#include "tst_report_log.moc"
