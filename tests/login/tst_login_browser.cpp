#include "login_test_env.h"

#include "core/http_transport.h"
#include "desktop/desktop_sso_loopback.h"
#include "desktop/qa_shot.h"
#include "kits/login/login.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

const QString kCode43 = QString(43, 'c');

/// Takes the URLs the page hands to the system browser.
class BrowserStub final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

QString base64UrlSha256(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

KHttpResponse get(const QUrl &url)
{
    KHttpRequest request;
    request.url = url;
    return kAwait(KHttpTransport::instance().send(request));
}

bool portOpen(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

} // namespace

// Sign-in through the system browser: the test is the browser. It reads the start URL from the
// QA file and calls the page's loopback receiver as the provider's redirect would.
class TestLoginBrowser : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoginEnv> m_env;
    BrowserStub m_browser;
    QString m_qaFile;

    VelmarSocialButton *chip(VelmarLoginProvider provider) const
    {
        const auto chips = m_env->find<VelmarSocialRow>("login-social")->buttons();
        for (VelmarSocialButton *chip : chips) {
            if (chip->provider() == provider)
                return chip;
        }
        return nullptr;
    }
    /// The start URL the page wrote for the browser (waits for it).
    QUrl startUrl()
    {
        QUrl url;
        kWaitFor([&] {
            QFile file(m_qaFile);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = file.readAll();
            if (!text.endsWith('\n'))
                return false;
            url = QUrl(QString::fromUtf8(text.chopped(1)));
            return true;
        });
        return url;
    }
    /// The receiver's callback for a start URL, with `extra` query text.
    static QUrl callback(const QUrl &start, const QString &extra)
    {
        const QUrlQuery query(start);
        QUrl redirect(query.queryItemValue("redirect", QUrl::FullyDecoded));
        redirect.setQuery("state=" + query.queryItemValue("state") + extra);
        return redirect;
    }
    void startGoogle()
    {
        QFile::remove(m_qaFile);
        chip(VelmarLoginProvider::google)->click();
    }

private Q_SLOTS:
    void initTestCase() { QDesktopServices::setUrlHandler("https", &m_browser, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }
    void init()
    {
        m_env = std::make_unique<LoginEnv>();
        m_qaFile = m_env->dir.filePath("sso-url.txt");
        KQaShot::instance().parse({"--qa-sso-url-file=" + m_qaFile});
        m_env->showPage();
        m_browser.opened.clear();
    }
    void cleanup() { m_env.reset(); }

    void signIn_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("kl");
        QTest::addColumn<QString>("heading");
        QTest::newRow("en") << "en"
                            << "en"
                            << "Authorization received. Go back to BRISEL.";
        QTest::newRow("jp") << "jp"
                            << "ja"
                            << "認証応答を受信しました。BRISEL に戻ってください。";
        QTest::newRow("tl") << "tl"
                            << "en"
                            << "Natanggap ang awtorisasyon. Bumalik sa BRISEL.";
    }
    void signIn()
    {
        QFETCH(QString, lang);
        QFETCH(QString, kl);
        QFETCH(QString, heading);
        kAwait(KSession::instance().setLang(lang));
        m_env->server.on("POST", kExchangePath,
                         KScript::json(200, R"({"token":"sso-1","user":{"id":7,"name":"Ana"}})"));
        startGoogle();
        const QUrl start = startUrl();
        const QString text = start.toString(QUrl::FullyEncoded);
        const QRegularExpression shape(
            "^https://core\\.brisel\\.test/api/mobile/social_start\\.php\\?provider=google"
            "&challenge=[A-Za-z0-9_-]{43}&state=[A-Za-z0-9_-]{16}"
            "&redirect=http%3A%2F%2F127\\.0\\.0\\.1%3A[0-9]+%2Fcallback&platform=web&kl=" +
            kl + "&app=brisel$");
        QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(m_browser.opened, QList<QUrl>{start});
        QVERIFY(m_env->find<QWidget>("login-browser-wait")->isVisibleTo(m_env->page.get()));
        QVERIFY(!m_env->busy());

        const KHttpResponse page = get(callback(start, "&social_code=" + kCode43));
        QCOMPARE(page.status, 200);
        QVERIFY(QString::fromUtf8(page.body).contains(heading));
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));

        const auto exchange = m_env->server.lastTo(kExchangePath);
        QVERIFY(exchange);
        QVERIFY(!exchange->hasHeader("Authorization"));
        const auto body = kjson::parse(exchange->body);
        QCOMPARE(kjson::str(*body, "code"), kCode43);
        QCOMPARE(base64UrlSha256(kjson::str(*body, "verifier")),
                 QUrlQuery(start).queryItemValue("challenge"));
        QCOMPARE(kjson::str(*body, "device_label"), QString("BRISEL Desktop (macOS)"));
        QCOMPARE(kjson::str(*body, "platform"), QString("macos"));
        QCOMPARE(m_env->secure().items().value("brisel_token"), QString("sso-1"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("status"); // of the exchange; 0 = unreachable, -1 = not called
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        const QString code = "&social_code=" + kCode43;
        QTest::newRow("not linked")
            << "&social_error=not_linked" << -1 << QByteArray()
            << "No active account uses this email. Sign in with email and password or ask your "
               "administrator.";
        QTest::newRow("unknown error word") << "&social_error=zzz" << -1 << QByteArray()
                                            << "Could not complete sign-in. Please try again.";
        QTest::newRow("no token") << code << 200 << QByteArray(R"({"ok":true})")
                                  << "Wrong email or password.";
        QTest::newRow("refused") << code << 400 << QByteArray(R"({"error":"invalid_code"})")
                                 << "Could not complete sign-in. Please try again.";
        QTest::newRow("unreachable")
            << code << 0 << QByteArray() << "No connection. Check your network and try again.";
    }
    void failures()
    {
        QFETCH(QString, extra);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        if (status > 0)
            m_env->server.on("POST", kExchangePath, KScript::json(status, answer));
        startGoogle();
        const QUrl start = startUrl();
        if (status == 0)
            m_env->server.stop();
        QCOMPARE(get(callback(start, extra)).status, 200);
        QVERIFY(kWaitFor([&] { return !m_env->reasonText().isEmpty(); }));
        QCOMPARE(m_env->reasonText(), reason);
        QVERIFY(!m_env->busy());
        QVERIFY(!KSession::instance().signedIn());
        QCOMPARE(m_env->server.requestsTo(kExchangePath).size(), status > 0 ? 1 : 0);
        QVERIFY(!m_env->find<QWidget>("login-browser-wait")->isVisibleTo(m_env->page.get()));
        const quint16 port =
            QUrl(QUrlQuery(start).queryItemValue("redirect", QUrl::FullyDecoded)).port();
        QVERIFY(kWaitFor([&] { return !portOpen(port); }));
    }

    void cancel()
    {
        startGoogle();
        const QUrl start = startUrl();
        const quint16 port =
            QUrl(QUrlQuery(start).queryItemValue("redirect", QUrl::FullyDecoded)).port();
        QVERIFY(portOpen(port));
        m_env->find<QAbstractButton>("login-browser-cancel")->click();
        QVERIFY(kWaitFor([&] { return !portOpen(port); }));
        QVERIFY(kWaitFor([&] {
            return !m_env->find<QWidget>("login-browser-wait")->isVisibleTo(m_env->page.get());
        }));
        QCOMPARE(m_env->reasonText(), QString());
        QVERIFY(!m_env->busy());
    }

    void secondProviderReplacesTheFirst()
    {
        startGoogle();
        const QUrl first = startUrl();
        const quint16 firstPort =
            QUrl(QUrlQuery(first).queryItemValue("redirect", QUrl::FullyDecoded)).port();
        QFile::remove(m_qaFile);
        chip(VelmarLoginProvider::brisel)->click();
        const QUrl second = startUrl();
        QCOMPARE(QUrlQuery(second).queryItemValue("provider"), QString("brisel"));
        QVERIFY(kWaitFor([&] { return !portOpen(firstPort); }));
        m_env->server.on("POST", kExchangePath, KScript::json(200, R"({"token":"sso-2"})"));
        QCOMPARE(get(callback(second, "&social_code=" + kCode43)).status, 200);
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        QCOMPARE(m_env->reasonText(), QString());
    }

    void browserDoesNotOpen()
    {
        QDesktopServices::setUrlHandler("https", &m_browser, "noSuchSlot");
        startGoogle();
        QVERIFY(kWaitFor([&] { return !m_env->reasonText().isEmpty(); }));
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
        QCOMPARE(m_env->reasonText(), QString("Could not complete sign-in. Please try again."));
        const QUrl start = startUrl();
        const quint16 port =
            QUrl(QUrlQuery(start).queryItemValue("redirect", QUrl::FullyDecoded)).port();
        QVERIFY(!portOpen(port));
    }

    void outsideTheCoreWorkspace()
    {
        kAwait(KWorkspaceStore::instance().set(*KWorkspace::fromLoginHint(
            *kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})"))));
        QStringList shown;
        const auto chips = m_env->find<VelmarSocialRow>("login-social")->buttons();
        for (const VelmarSocialButton *chip : chips)
            shown << velmarProviderName(chip->provider()) + (chip->comingSoon() ? "*" : "");
        QCOMPARE(shown, QStringList({"apple*", "facebook*"}));
    }
};

QTEST_MAIN(TestLoginBrowser)
#include "tst_login_browser.moc"
