#include "login_test_env.h"

#include "core/api.h"
#include "kits/login/login.h"
#include "screens/login/login_screen.h"
#include "ui/runtime/overlay_host.h"

namespace {

const QByteArray kAcmeLookup =
    R"({"workspace":{"key":"acme","name":"Acme","host":"acme.brisel.test"}})";

const QByteArray kChoose =
    R"({"error":"choose_workspace","workspaces":[)"
    R"({"key":"a","name":"A","host":"a.brisel.test"},{"key":"evil","name":"Evil","host":"evil.example"}]})";

QString storedWorkspaceName(KMemorySecureBackend &secure)
{
    const auto json = kjson::parse(secure.items().value("brisel_workspace").toUtf8());
    return json ? kjson::str(*json, "name") : QString();
}

} // namespace

// The sign-in page against a loopback server standing in for the core host and the companies.
class TestLoginScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoginEnv> m_env;

    QString rowName() const { return m_env->find<QLabel>("ws_row_name")->text(); }

    /// The login kit's texts on the page: forgot-password link, separator, first coming-soon badge.
    QStringList kitTexts() const
    {
        auto *row = m_env->find<VelmarSocialRow>("login-social");
        QString badge;
        for (auto *chip : row->buttons()) {
            if (chip->comingSoon() && badge.isEmpty())
                badge = chip->soonLabel();
        }
        return {m_env->find<QAbstractButton>("velmar-forgot-password")->text(),
                VelmarLoginTexts::of(row).orLabel(), badge};
    }
    void pickAcme()
    {
        m_env->server.on("POST", kLookupPath, KScript::json(200, kAcmeLookup));
        m_env->lookUp("acme");
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<LoginEnv>();
        m_env->showPage();
    }
    void cleanup()
    {
        KSessionExpiryBus::instance().setNotice(false);
        m_env.reset();
    }

    void companyCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sentCode"); // "" = nothing sent
        QTest::addColumn<QString>("workspace");
        QTest::addColumn<QString>("error");
        const QString notFound = "We could not find a company with this code. Please check with "
                                 "your company's administrators.";
        QTest::newRow("blanks inside and around, unknown")
            << "  My Co " << 200 << QByteArray("{}") << "myco"
            << "VELMAR" << notFound;
        QTest::newRow("acme")
            << "ACME" << 200
            << QByteArray(R"({"workspace":{"key":"acme","name":"Acme","host":"acme.brisel.test"}})")
            << "acme"
            << "Acme"
            << "";
        QTest::newRow("blank code sends nothing") << "   " << 200 << QByteArray("{}") << ""
                                                  << "VELMAR"
                                                  << "";
        QTest::newRow("throttled") << "acme" << 429 << QByteArray("{}") << "acme"
                                   << "VELMAR"
                                   << "Too many attempts. Wait a minute and try again.";
        QTest::newRow("refused host")
            << "x" << 200 << QByteArray(R"({"workspace":{"key":"x","name":"X","host":"10.0.0.1"}})")
            << "x"
            << "VELMAR" << notFound;
        QTest::newRow("workspace not an object")
            << "x" << 200 << QByteArray(R"({"workspace":"acme"})") << "x"
            << "VELMAR" << notFound;
        QTest::newRow("server error") << "x" << 500 << QByteArray("{}") << "x"
                                      << "VELMAR" << notFound;
    }
    void companyCode()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, sentCode);
        QFETCH(QString, workspace);
        QFETCH(QString, error);
        m_env->server.on("POST", kLookupPath, KScript::json(status, answer));
        m_env->lookUp(typed);
        KOverlayHost *host = KOverlayHost::find(m_env->page.get());
        QVERIFY(host);
        auto *sheetError = m_env->find<QLabel>("ws_error");
        if (sentCode.isEmpty()) {
            QVERIFY(m_env->server.requestsTo(kLookupPath).isEmpty());
            QVERIFY(!sheetError->isVisibleTo(m_env->page.get()));
            return;
        }
        QVERIFY(kWaitFor([&] {
            return host->count() == 0 ||
                   (sheetError && sheetError->isVisibleTo(m_env->page.get()) &&
                    m_env->find<QAbstractButton>("ws_continue")->isEnabled());
        }));
        const auto requests = m_env->server.requestsTo(kLookupPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].rawQuery, QByteArray("ui_lang=en"));
        QCOMPARE(requests[0].body, R"({"code":")" + sentCode.toUtf8() + R"("})");
        QVERIFY(!requests[0].hasHeader("Authorization"));
        QVERIFY(kWaitFor([&] { return rowName() == workspace; }));
        QCOMPARE(KWorkspaceStore::instance().current().name(), workspace);
        if (error.isEmpty()) {
            QCOMPARE(host->count(), 0);
        } else {
            QCOMPARE(host->count(), 1);
            QCOMPARE(sheetError->text(), error);
        }
    }

    void coreButtonOnlyOutsideCore()
    {
        m_env->find<QAbstractButton>("ws_row")->click();
        QVERIFY(kWaitFor([&] { return m_env->find<QWidget>("ws_sheet"); }));
        QVERIFY(!m_env->find<QWidget>("ws_use_velmar"));
        KOverlayHost::find(m_env->page.get())->dismissAll();
        kAwait(KWorkspaceStore::instance().set(*KWorkspace::fromLoginHint(
            *kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})"))));
        m_env->find<QAbstractButton>("ws_row")->click();
        QAbstractButton *velmar = nullptr;
        QVERIFY(kWaitFor([&] { return (velmar = m_env->find<QAbstractButton>("ws_use_velmar")); }));
        velmar->click();
        QVERIFY(kWaitFor([&] { return KWorkspaceStore::instance().current().isCore(); }));
        QVERIFY(m_env->server.requestsTo(kLookupPath).isEmpty());
        QCOMPARE(rowName(), QString("VELMAR"));
    }

    // The chosen company survives a restart; sign-in then goes to its host with its key, and
    // the name the server gives renames it.
    void companySignIn()
    {
        pickAcme();
        QVERIFY(kWaitFor([&] { return rowName() == "Acme"; }));
        m_env->restart();
        QCOMPARE(rowName(), QString("Acme"));
        QVERIFY(m_env->find<QWidget>("login-tenant")->isVisibleTo(m_env->page.get()));

        m_env->server.on(
            "POST", kLoginPath,
            KScript::json(
                200,
                R"({"token":"t-1","user":{"id":42,"name":"Ana Lima"},"workspace":{"name":"Acme Corp"}})"));
        QSignalSpy changed(&KSession::instance(), &KSession::changed);
        m_env->signIn("ana@velmar.test", "brisel");
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        const auto login = m_env->server.lastTo(kLoginPath);
        QVERIFY(login);
        QCOMPARE(login->host(), QString("acme.brisel.test"));
        QVERIFY(login->queryItems().contains({QString("tenant"), QString("acme")}));
        QVERIFY(!login->hasHeader("Authorization"));
        QCOMPARE(m_env->secure().items().value("brisel_token"), QString("t-1"));
        QCOMPARE(KSession::instance().displayName(), QString("Ana Lima"));
        QCOMPARE(KWorkspaceStore::instance().current().name(), QString("Acme Corp"));
        QCOMPARE(storedWorkspaceName(m_env->secure()), QString("Acme Corp"));
        QVERIFY(!changed.isEmpty());
    }

    void passwordBody()
    {
        m_env->server.on("POST", kLoginPath,
                         KScript::json(200, R"({"token":"t","workspace":{"name":"Other"}})"));
        m_env->signIn(" a@b.c ", " ");
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        const auto login = m_env->server.lastTo(kLoginPath);
        QCOMPARE(
            login->body,
            QByteArray(
                R"j({"email":"a@b.c","password":" ","device_label":"BRISEL Desktop (macOS)","platform":"macos"})j"));
        QCOMPARE(login->host(), QString::fromUtf8(brisel::build::kCoreHost));
        QVERIFY(!login->hasHeader("Authorization"));
        QVERIFY(!login->queryItems().contains({QString("tenant"), QString("velmar")}));
        // In the core workspace the server's name is never taken over.
        QCOMPARE(KWorkspaceStore::instance().current().name(), QString("VELMAR"));
        QVERIFY(KSession::instance().user().empty());
    }

    void missingFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("blank e-mail") << "   "
                                      << "x";
        QTest::newRow("no password") << "a@b.c"
                                     << "";
    }
    void missingFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        m_env->signIn(email, password);
        QCOMPARE(m_env->reasonText(), QString("Enter your email and password."));
        QVERIFY(m_env->server.requestsTo(kLoginPath).isEmpty());
        QVERIFY(!m_env->busy());
    }

    void reasons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("passwordKept");
        const QString any = "Too many attempts. Wait a few minutes and try again.";
        const auto about = [](int m) {
            return QString("Too many attempts. Wait about %1 min and try again.").arg(m);
        };
        QTest::newRow("429 61 s") << 429 << QByteArray(R"({"retry_after":61})") << about(2)
                                  << false;
        QTest::newRow("429 3600 s")
            << 429 << QByteArray(R"({"retry_after":3600})") << about(60) << false;
        QTest::newRow("429 7200 s")
            << 429 << QByteArray(R"({"retry_after":7200})") << about(60) << false;
        QTest::newRow("429 text 30.9")
            << 429 << QByteArray(R"({"retry_after":"30.9"})") << about(1) << false;
        QTest::newRow("429 zero") << 429 << QByteArray(R"({"retry_after":0})") << any << false;
        QTest::newRow("429 negative") << 429 << QByteArray(R"({"retry_after":-5})") << any << false;
        QTest::newRow("429 not a number")
            << 429 << QByteArray(R"({"retry_after":"soon"})") << any << false;
        QTest::newRow("429 without wait") << 429 << QByteArray("{}") << any << false;
        QTest::newRow("400 LOGIN_LOCKED")
            << 400 << QByteArray(R"({"error":"LOGIN_LOCKED"})") << any << false;
        QTest::newRow("403 Suspended")
            << 403 << QByteArray(R"({"reason":"Suspended"})")
            << "This account is inactive (left or suspended). Contact your administrator." << false;
        QTest::newRow("503 workspace unavailable")
            << 503 << QByteArray(R"({"error":"workspace_unavailable"})")
            << "This company's system is not available right now. Please contact your company's "
               "administrators."
            << false;
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"invalid_credentials"})")
                             << "Wrong email or password." << false;
        QTest::newRow("200 without token")
            << 200 << QByteArray(R"({"ok":true,"token":""})") << "Wrong email or password." << true;
        QTest::newRow("409 empty choice")
            << 409 << QByteArray(R"({"error":"choose_workspace","workspaces":[]})")
            << "Wrong email or password." << false;
        QTest::newRow("409 switch to the current workspace")
            << 409 << QByteArray(R"({"error":"workspace_switch","workspace":{"core":true}})")
            << "Wrong email or password." << false;
        QTest::newRow("no answer")
            << 0 << QByteArray() << "No connection. Check your network and try again." << true;
    }
    void reasons()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        QFETCH(bool, passwordKept);
        if (status == 0)
            m_env->server.stop();
        else
            m_env->server.on("POST", kLoginPath, KScript::json(status, answer));
        m_env->signIn("a@b.c", "secret");
        QVERIFY(m_env->busy());
        QVERIFY(m_env->settle());
        QCOMPARE(m_env->reasonText(), reason);
        QCOMPARE(m_env->reason()->property("tone").toString(), QString("error"));
        QCOMPARE(m_env->field("login-password")->text(),
                 passwordKept ? QString("secret") : QString());
        QCOMPARE(m_env->field("login-email")->text(), QString("a@b.c"));
        QVERIFY(!KSession::instance().signedIn());
        if (status != 0)
            QCOMPARE(m_env->server.requestsTo(kLoginPath).size(), 1);
    }

    void failedStoreWrite()
    {
        m_env->secure().failWrite.insert("brisel_token");
        m_env->server.on("POST", kLoginPath,
                         KScript::json(200, R"({"token":"t-2","user":{"id":1}})"));
        m_env->signIn("a@b.c", "secret");
        QVERIFY(m_env->settle());
        QCOMPARE(m_env->reasonText(), QString("Could not complete sign-in. Please try again."));
        QVERIFY(!KSession::instance().signedIn());
        QVERIFY(!m_env->secure().items().contains("brisel_token"));
    }

    void chooseWorkspace()
    {
        m_env->server.on("POST", kLoginPath, KScript::json(409, kChoose));
        m_env->server.on("POST", kLoginPath,
                         KScript::json(401, R"({"error":"invalid_credentials"})"));
        m_env->signIn("a@b.c", "secret");
        QList<QAbstractButton *> choices;
        QVERIFY(kWaitFor([&] {
            choices = m_env->page->findChildren<QAbstractButton *>("ws_choice");
            return !choices.isEmpty();
        }));
        QCOMPARE(choices.size(), 1);
        QCOMPARE(choices[0]->text(), QString("A"));
        QCOMPARE(choices[0]->property("key").toString(), QString("a"));
        choices[0]->click();
        QVERIFY(kWaitFor([&] { return m_env->server.requestsTo(kLoginPath).size() == 2; }));
        QVERIFY(m_env->settle());
        const auto second = m_env->server.requestsTo(kLoginPath).at(1);
        QCOMPARE(second.host(), QString("a.brisel.test"));
        QVERIFY(second.queryItems().contains({QString("tenant"), QString("a")}));
        QCOMPARE(KWorkspaceStore::instance().current().key(), QString("a"));
        auto *note = m_env->find<QLabel>("ws_switch_note");
        QVERIFY(note->isVisibleTo(m_env->page.get()));
        QCOMPARE(note->text(), QString("Signing in to company: A"));
        QCOMPARE(m_env->reasonText(), QString("Wrong email or password."));
    }

    void closingTheChoice()
    {
        m_env->server.on("POST", kLoginPath, KScript::json(409, kChoose));
        m_env->signIn("a@b.c", "secret");
        QVERIFY(kWaitFor([&] { return m_env->find<QWidget>("ws_choose_sheet"); }));
        KOverlayHost::find(m_env->page.get())->dismissTop();
        QVERIFY(m_env->settle());
        QCOMPARE(m_env->reasonText(), QString());
        QCOMPARE(m_env->field("login-password")->text(), QString("secret"));
        QVERIFY(KWorkspaceStore::instance().current().isCore());
        QCOMPARE(m_env->server.requestsTo(kLoginPath).size(), 1);
    }

    void expiredNotice()
    {
        LoginScreen::setExpiredNotice(true);
        m_env->showPage();
        QCOMPARE(m_env->reasonText(), QString("Your session expired. Please sign in again."));
        QCOMPARE(m_env->reason()->property("tone").toString(), QString("info"));

        m_env->server.on("POST", kLoginPath, KScript::json(401, "{}"));
        m_env->server.on("POST", kLoginPath, KScript::json(200, R"({"token":"t"})"));
        m_env->signIn("a@b.c", "secret");
        QVERIFY(m_env->settle());
        QCOMPARE(m_env->reasonText(), QString("Wrong email or password."));
        QCOMPARE(m_env->reason()->property("tone").toString(), QString("error"));

        // Picking a company clears the failure and the notice shows again.
        pickAcme();
        QVERIFY(kWaitFor([&] { return rowName() == "Acme"; }));
        QCOMPARE(m_env->reasonText(), QString("Your session expired. Please sign in again."));

        m_env->signIn("a@b.c", "secret");
        QVERIFY(kWaitFor([] { return KSession::instance().signedIn(); }));
        QVERIFY(!KSessionExpiryBus::instance().notice());
    }

    void kitSpeaksTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts"); // forgot-password, separator, badge
        QTest::newRow("jp") << "jp"
                            << QStringList{"パスワードをお忘れですか？", "または次でログイン",
                                           "近日公開"};
        QTest::newRow("pt") << "pt"
                            << QStringList{"Esqueci minha senha", "ou entre com", "em breve"};
        QTest::newRow("en") << "en"
                            << QStringList{"Forgot your password?", "or continue with", "soon"};
    }
    void kitSpeaksTheSessionLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        // A device language the program does not speak starts it in Japanese.
        if (lang == "jp")
            QCOMPARE(KSession::deviceLanguage(QLocale::c()), lang);
        // The page already open follows the change, and a page built afterwards starts in it.
        kAwait(KSession::instance().setLang(lang));
        QCOMPARE(kitTexts(), texts);
        m_env->showPage();
        QCOMPARE(kitTexts(), texts);
    }

    void languagePickedOnTheChip()
    {
        auto *chip = m_env->find<VelmarLangPicker>("login-lang");
        chip->click();
        QVERIFY(chip->menu());
        auto *portuguese = chip->menu()->items().value(1);
        QVERIFY(portuguese && portuguese->language().code == "pt");
        portuguese->click();
        QVERIFY(kWaitFor([&] { return KSession::instance().lang() == "pt"; }));
        QCOMPARE(m_env->find<QAbstractButton>("velmar-forgot-password")->text(),
                 QString("Esqueci minha senha"));
        QCOMPARE(chip->shownText(), QString("PT"));
    }

    void languageChipShowsItsShortLabel_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        const QStringList codes{"jp", "pt", "en", "tl", "zh", "vi", "es"};
        const QStringList labels{"JP", "PT", "EN", "TL", "中文", "VI", "ES"};
        for (qsizetype i = 0; i < codes.size(); ++i)
            QTest::newRow(qPrintable(codes[i])) << codes[i] << labels[i];
    }
    void languageChipShowsItsShortLabel()
    {
        QFETCH(QString, lang);
        QFETCH(QString, label);
        auto *chip = m_env->find<VelmarLangPicker>("login-lang");
        kAwait(KSession::instance().setLang(lang));
        QVERIFY(kWaitFor([&] { return chip->width() == chip->sizeHint().width(); }));
        QCOMPARE(chip->buttonText(), label);
        QCOMPARE(chip->shownText(), label);
    }

    void closedWhileSigningIn()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server.onRaw("POST", kLoginPath,
                            [&](std::shared_ptr<KLocalHttpExchange> e) { held = std::move(e); });
        KAnswerCounter answers(kLoginPath);
        m_env->signIn("a@b.c", "secret");
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        m_env->page.reset();
        held->respondJson(200, R"({"token":"late"})");
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(!KSession::instance().signedIn());
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
