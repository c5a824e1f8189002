#include "login_test_env.h"

#include "core/http_transport.h"
#include "desktop/desktop_sso_loopback.h"
#include "desktop/qa_shot.h"
#include "kits/login/login.h"
#include "sample_server.h"

#include <QDesktopServices>
#include <QFile>

namespace {

/// Follows the start page as a browser would: the sample server sends it straight back to
/// the page's receiver.
class FollowingBrowser final : public QObject {
    Q_OBJECT
public:
    int status = 0;
public Q_SLOTS:
    void open(const QUrl &url) { follow(url); }

private:
    QCoro::Task<void> follow(QUrl url)
    {
        KHttpRequest start;
        start.url = url;
        const KHttpResponse redirect = co_await KHttpTransport::instance().send(start);
        KHttpRequest back;
        back.url = QUrl::fromEncoded(redirect.header("Location"));
        const KHttpResponse page = co_await KHttpTransport::instance().send(back);
        status = page.status;
    }
};

} // namespace

// What `make run` offers: the sample server's accounts signed in through the page.
class TestLoginSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoginEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;
    FollowingBrowser m_browser;

private Q_SLOTS:
    void initTestCase() { QDesktopServices::setUrlHandler("https", &m_browser, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }
    void init()
    {
        m_env = std::make_unique<LoginEnv>();
        m_sample = std::make_unique<KSampleServer>(kSampleDataDir());
        QVERIFY(m_sample->listen(0));
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + m_sample->origin() +
                                               ",acme.brisel.test=" + m_sample->origin());
        KQaShot::instance().parse({});
        m_env->showPage();
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void demoAccount_data()
    {
        QTest::addColumn<QString>("code"); // "" = stay in the core workspace
        QTest::addColumn<QString>("workspace");
        QTest::newRow("core") << ""
                              << "VELMAR";
        QTest::newRow("acme") << "acme"
                              << "Acme Corp";
    }
    void demoAccount()
    {
        QFETCH(QString, code);
        QFETCH(QString, workspace);
        if (!code.isEmpty()) {
            m_env->lookUp(code);
            QVERIFY(kWaitFor([] { return !KWorkspaceStore::instance().current().isCore(); }));
        }
        m_env->signIn("ana@velmar.test", "brisel");
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        QCOMPARE(KSession::instance().displayName(), QString("Ana Lima"));
        QCOMPARE(KWorkspaceStore::instance().current().name(), workspace);
    }

    void accountInTwoCompanies()
    {
        m_env->signIn("bruno@velmar.test", "brisel");
        QList<QAbstractButton *> choices;
        QVERIFY(kWaitFor([&] {
            choices = m_env->page->findChildren<QAbstractButton *>("ws_choice");
            return !choices.isEmpty();
        }));
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[1]->text(), QString("Acme"));
        choices[1]->click();
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        QCOMPARE(KWorkspaceStore::instance().current().key(), QString("acme"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::newRow("locked") << "locked@velmar.test"
                                << "brisel"
                                << "Too many attempts. Wait about 2 min and try again.";
        QTest::newRow("wrong password") << "ana@velmar.test"
                                        << "nope"
                                        << "Wrong email or password.";
    }
    void refusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        m_env->signIn(email, password);
        QVERIFY(m_env->settle());
        QTEST(m_env->reasonText(), "reason");
    }

    void browser()
    {
        const auto chips = m_env->find<VelmarSocialRow>("login-social")->buttons();
        const auto google = std::find_if(chips.begin(), chips.end(), [](VelmarSocialButton *chip) {
            return chip->provider() == VelmarLoginProvider::google;
        });
        QVERIFY(google != chips.end());
        (*google)->click();
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        QCOMPARE(m_browser.status, 200);
        QCOMPARE(KSession::instance().displayName(), QString("Ana Lima"));
    }
};

QTEST_MAIN(TestLoginSample)
#include "tst_login_sample.moc"
