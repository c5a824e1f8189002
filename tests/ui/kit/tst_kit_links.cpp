/*
 * Checks which links the kit accepts and what it hands to the desktop. Four schemes are routed to
 * a UrlRecorder, so a launched link lands in a list instead of opening a program. The tests call
 * the link functions and then read that list, which is emptied before every row. One test also
 * switches the current workspace, which is shared state, and sets it back to the core one before
 * its last checks.
 */
#include "core/workspace.h"
#include "shell/services.h"
#include "test_support.h"
#include "ui/kit/links.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>

/// Receives what the program hands to the desktop's URL handlers.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Emptied by init(), so a size of 1 means exactly one launch in the current row.
    QList<QUrl> urls;
public slots:
    // Found by name at run time, so it must stay a slot taking one QUrl, and its name must match
    // the "handle" string given at registration.
    void handle(const QUrl &url) { urls.append(url); }
};

class TstKitLinks : public QObject {
    Q_OBJECT
private:
    // A member and not a local, because the handlers registered in initTestCase() point to it
    // while the tests run.
    UrlRecorder m_recorder;

private slots:
    void initTestCase()
    {
        // No handler is set for ftp: the rows that use it expect a refusal before the desktop is
        // reached.
        for (const char *scheme : {"http", "https", "tel", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "handle");
    }
    void init() { m_recorder.urls.clear(); }

    // The second column is the host of a custom workspace, empty when there is none. The accepted
    // rows have http or https and a host that is a known domain or lies below one; outer spaces
    // and letter case do not matter. A custom host must match as a whole, so its subdomains are
    // refused.
    void trusted_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("customHost");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("maker subdomain") << "https://app.brisel.test/x"
                                         << "" << true;
        QTest::newRow("maker domain itself") << "https://brisel.test"
                                             << "" << true;
        QTest::newRow("spaces and letter case") << " HTTP://Sub.BRISEL.test/ "
                                                << "" << true;
        QTest::newRow("second web domain") << "https://www.brisel-web.test/a?b=1"
                                           << "" << true;
        QTest::newRow("ftp") << "ftp://brisel.test/"
                             << "" << false;
        QTest::newRow("no scheme") << "brisel.test/x"
                                   << "" << false;
        // The host ends in the known name but has no dot before it, so it is a different domain.
        // Comparing only the end of the string would accept it.
        QTest::newRow("suffix without dot") << "https://evilbrisel.test/"
                                            << "" << false;
        // The part before the @ is user info, and the host is what follows. The check has to use
        // the parsed host, since the text itself begins with a known name.
        QTest::newRow("maker as user info") << "https://brisel.test@evil.example/"
                                            << "" << false;
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("custom host current") << "https://erp.acme.example/p"
                                             << "erp.acme.example" << true;
        QTest::newRow("custom host in capitals") << "https://ERP.acme.example/"
                                                 << "erp.acme.example" << true;
        QTest::newRow("custom host's subdomain") << "https://x.erp.acme.example/"
                                                 << "erp.acme.example" << false;
        QTest::newRow("custom host not current") << "https://erp.acme.example/p"
                                                 << "" << false;
    }
    void trusted()
    {
        QFETCH(QString, url);
        QFETCH(QString, customHost);
        QFETCH(bool, trusted);
        QCOMPARE(kIsTrustedWebUrl(url, customHost), trusted);
    }

    void openWebOpensOnlyTrusted_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened");
        QTest::newRow("trusted") << "https://app.brisel.test/x"
                                 << "https://app.brisel.test/x";
        // What arrives is the tidied link: outer spaces are gone, and scheme and host are in lower
        // case, as QUrl stores them.
        QTest::newRow("trimmed, lower-case host") << " HTTP://Sub.BRISEL.test/ "
                                                  << "http://sub.brisel.test/";
        QTest::newRow("ftp") << "ftp://brisel.test/"
                             << "";
        QTest::newRow("no scheme") << "brisel.test/x"
                                   << "";
        QTest::newRow("look-alike") << "https://evilbrisel.test/"
                                    << "";
    }
    void openWebOpensOnlyTrusted()
    {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        // The result has to agree with the list below: true goes with one recorded link, false
        // with none.
        QCOMPARE(kOpenWeb(url), !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY(m_recorder.urls.isEmpty());
        } else {
            QCOMPARE(m_recorder.urls.size(), 1);
            QCOMPARE(m_recorder.urls.first().toString(), opened);
        }
    }

    // The kind column picks the function to call, and an empty last column means that no link may
    // be launched. That covers a phone text without digits, a mail address without @ and a place
    // that is blank once trimmed.
    void launchers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("opened");
        QTest::newRow("phone with punctuation") << "call"
                                                << "(+81) 3-1234-5678"
                                                << "tel:+81312345678";
        QTest::newRow("phone without digits") << "call"
                                              << "abc"
                                              << "";
        // Only digits are left of this input: 1, 2, 3 and 4 make "1234". If the marks stayed, ?
        // and # would start a query and a fragment. The row with +81 shows that a leading plus is
        // kept.
        QTest::newRow("phone with query marks") << "call"
                                                << "12?x=3#4"
                                                << "tel:1234";
        QTest::newRow("mail") << "mail"
                              << " ana@example.test "
                              << "mailto:ana@example.test";
        QTest::newRow("mail without at") << "mail"
                                         << "ana.example.test"
                                         << "";
        QTest::newRow("map") << "map"
                             << " 1-2 Chiyoda, Tokyo "
                             << "https://maps.brisel.test/maps/search/"
                                "?api=1&query=1-2%20Chiyoda%2C%20Tokyo";
        // Left raw, & would start another field and # would end the query. Encoded, a&b=c#d
        // becomes a%26b%3Dc%23d and stays one value.
        QTest::newRow("map with field marks") << "map"
                                              << "a&b=c#d"
                                              << "https://maps.brisel.test/maps/search/"
                                                 "?api=1&query=a%26b%3Dc%23d";
        QTest::newRow("map blank") << "map"
                                   << "   "
                                   << "";
    }
    void launchers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, opened);
        if (kind == QLatin1String("call"))
            // The desktop took the link exactly when one was made.
            QCOMPARE(kCall(input), !opened.isEmpty());
        else if (kind == QLatin1String("mail"))
            kMail(input);
        else
            kMap(input);
        // No result is compared for kMail and kMap, so for them the list is the evidence.
        if (opened.isEmpty()) {
            QVERIFY(m_recorder.urls.isEmpty());
            return;
        }
        QCOMPARE(m_recorder.urls.size(), 1);
        // FullyEncoded keeps %20 as it was sent; the default form would turn it into a space and
        // no longer match the row.
        QCOMPARE(m_recorder.urls.first().toString(QUrl::FullyEncoded), opened);
    }

    // With one argument, the custom host comes from the current workspace. The answer for the same
    // url therefore follows the store: refused, accepted, refused again.
    void customWorkspaceTrustedOnlyWhileCurrent()
    {
        // Declared before services, so it is destroyed after it and the folder stays in place
        // while services exists.
        QTemporaryDir dir;
        auto services = KServices::forTests(dir.path());
        const QString url = QStringLiteral("https://erp.acme.example/p");
        QVERIFY(!kIsTrustedWebUrl(url));
        const auto acme = KWorkspace::fromJson(boost::json::parse(
            R"({"key":"acme","name":"Acme","host":"erp.acme.example","custom":true})"));
        QVERIFY(acme);
        // Waited for, so that the checks below see the new workspace and not the earlier one.
        kAwait(KWorkspaceStore::instance().set(*acme));
        QVERIFY(kIsTrustedWebUrl(url));
        QVERIFY(kOpenWeb(url));
        QCOMPARE(m_recorder.urls.size(), 1);
        // Going back also keeps the custom host from staying accepted in the tests that follow.
        kAwait(KWorkspaceStore::instance().set(KWorkspace::core()));
        QVERIFY(!kIsTrustedWebUrl(url));
        QVERIFY(!kOpenWeb(url));
        // Still 1, the link recorded earlier: the refused call added nothing.
        QCOMPARE(m_recorder.urls.size(), 1);
    }

    // In a mailto link ? starts the header fields, so a raw address would turn cc=x into a copy
    // recipient. The mark has to be sent encoded; path() gives it back decoded, and hasQuery()
    // confirms that it was not read as a query.
    void mailKeepsQueryMarksInThePath()
    {
        kMail(QStringLiteral("a@b?cc=x"));
        QCOMPARE(m_recorder.urls.size(), 1);
        const QUrl url = m_recorder.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("a@b?cc=x"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
    }
};

QTEST_MAIN(TstKitLinks)
#include "tst_kit_links.moc"
