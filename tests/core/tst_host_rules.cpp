/*
 * Runs the URL and host predicates of KHostRules over tables of inputs and fixed answers. A slot
 * ending in `_data` fills the rows, and the slot of the same name runs once for each row and
 * fetches the columns by name. The predicates are called as static functions on values from the
 * row, so nothing carries over from one row to the next. `within` has no table and checks its four
 * pairs directly.
 */
#include "core/host_rules.h"

#include <QTest>

/// The host and origin rules; the maker's domains are the build's defaults ("brisel.test",
/// "brisel-web.test", core host "core.brisel.test").
class TestHostRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultPort_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("port");
        QTest::newRow("https") << "https" << 443;
        // The scheme is matched without regard to case, so this row must give the same 443 as
        // "https".
        QTest::newRow("HTTPS") << "HTTPS" << 443;
        QTest::newRow("wss") << "wss" << 443;
        QTest::newRow("http") << "http" << 80;
        QTest::newRow("ws") << "ws" << 80;
    }
    void defaultPort()
    {
        QFETCH(QString, scheme);
        QFETCH(int, port);
        QCOMPARE(KHostRules::defaultPort(scheme), port);
    }

    // An origin is scheme, host and port; path and user info take no part.
    void sameOrigin_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << "https://a.brisel.test/x"
                              << "https://a.brisel.test/y" << true;
        // QUrl reports 443 here and -1 for the URL without a port, so the ports can be compared
        // only after the scheme's default is filled in.
        QTest::newRow("explicit default port") << "https://a.brisel.test:443/"
                                               << "https://a.brisel.test/" << true;
        QTest::newRow("host case") << "https://A.Brisel.test/"
                                   << "https://a.brisel.test/" << true;
        QTest::newRow("other port") << "https://a.brisel.test:8443/"
                                    << "https://a.brisel.test/" << false;
        QTest::newRow("other scheme") << "http://a.brisel.test/"
                                      << "https://a.brisel.test/" << false;
        QTest::newRow("http 80") << "http://a.brisel.test:80/"
                                 << "http://a.brisel.test/" << true;
        // A subdomain is another origin, even though a suffix rule like isWithin would accept it.
        QTest::newRow("subdomain") << "https://x.a.brisel.test/"
                                   << "https://a.brisel.test/" << false;
        QTest::newRow("user info ignored") << "https://u:p@a.brisel.test/"
                                           << "https://a.brisel.test/" << true;
    }
    void sameOrigin()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Both orders are checked because the relation must be symmetric: filling in the default
        // port for one argument only would pass one order and fail the other.
        QCOMPARE(KHostRules::sameOrigin(QUrl(a), QUrl(b)), same);
        QCOMPARE(KHostRules::sameOrigin(QUrl(b), QUrl(a)), same);
    }

    void hosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("maker");
        QTest::addColumn<bool>("workspace");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("maker domain") << "brisel.test" << true << false << false;
        QTest::newRow("core host") << "core.brisel.test" << true << true << false;
        QTest::newRow("tenant") << "acme.brisel.test" << true << true << false;
        QTest::newRow("web domain") << "brisel-web.test" << true << false << false;
        QTest::newRow("below web domain") << "img.brisel-web.test" << true << false << false;
        // The text ends with "brisel.test", but no dot stands before it, so a bare suffix
        // comparison would wrongly match.
        QTest::newRow("suffix without dot") << "evilbrisel.test" << false << false << false;
        QTest::newRow("maker as prefix") << "brisel.test.example" << false << false << false;
        QTest::newRow("stranger") << "example.com" << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << false << false << true;
        QTest::newRow("::1") << "::1" << false << false << true;
        QTest::newRow("localhost") << "localhost" << false << false << true;
        QTest::newRow("127.0.0.2") << "127.0.0.2" << false << false << false;
    }
    void hosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, maker);
        QFETCH(bool, workspace);
        QFETCH(bool, loopback);
        QCOMPARE(KHostRules::isMakerHost(host), maker);
        QCOMPARE(KHostRules::isMakerWorkspaceHost(host), workspace);
        QCOMPARE(KHostRules::isLoopbackHost(host), loopback);
    }

    void within()
    {
        QVERIFY(KHostRules::isWithin("a.b.example", "b.example"));
        QVERIFY(KHostRules::isWithin("B.Example", "b.example"));
        QVERIFY(!KHostRules::isWithin("ab.example", "b.example"));
        // Every string ends with the empty string, so an empty domain needs its own refusal or it
        // would contain every host.
        QVERIFY(!KHostRules::isWithin("b.example", ""));
    }
};

QTEST_GUILESS_MAIN(TestHostRules)
#include "tst_host_rules.moc"
