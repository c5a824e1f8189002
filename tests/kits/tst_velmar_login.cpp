/*
 * Checks the parts of the login kit that need no network: PKCE pairs, translated texts and error
 * messages, the row of social sign-in chips, and the forgotten-password link. For the row, a
 * provider catalogue and a set of callbacks go in together, and both decide which chips appear and
 * whether they react. Clicks are recorded by callbacks that append to a list owned by the test.
 * Replacing the settings rebuilds the state, so chips are read from the row again afterwards.
 */
#include "test_support.h"

#include "kits/login/login.h"

#include <QAccessible>
#include <QDir>
#include <QRegularExpression>

using P = VelmarLoginProvider;

namespace {
// The URL-safe base64 alphabet without "=" padding, and at least one character.
const QRegularExpression kBase64Url(QStringLiteral("^[A-Za-z0-9_-]+$"));

// Gives each provider a callback that records its name. The lambdas hold the list by reference, so
// it must outlive the settings and any row that copied them.
VelmarSocialRowSettings allCallbacks(QStringList &log, VelmarLoginProviders providers)
{
    VelmarSocialRowSettings s;
    s.providers = providers;
    s.onBrisel = [&log] { log << "brisel"; };
    s.onGoogle = [&log] { log << "google"; };
    s.onApple = [&log] { log << "apple"; };
    s.onFacebook = [&log] { log << "facebook"; };
    return s;
}
} // namespace

class TestVelmarLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pkcePairs()
    {
        const VelmarPkce a = VelmarPkce::create();
        const VelmarPkce b = VelmarPkce::create();
        for (const VelmarPkce &pair : {a, b}) {
            QCOMPARE(pair.verifier().size(), 22);
            QCOMPARE(pair.state().size(), 16);
            QVERIFY(kBase64Url.match(pair.verifier()).hasMatch());
            QVERIFY(kBase64Url.match(pair.state()).hasMatch());
            // A SHA-256 digest has 32 bytes, or 256 bits; at 6 bits per character and without
            // padding that makes 43 characters, whatever the verifier's length.
            QCOMPARE(pair.challenge().size(), 43);
        }
        QVERIFY(a.verifier() != b.verifier());
        QVERIFY(a.state() != b.state());
        // The example pair from the PKCE standard (RFC 7636) pins the S256 method: hash the
        // verifier's text, then encode the digest. The state "s" plays no part in the challenge.
        const VelmarPkce known("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", "s");
        QCOMPARE(known.challenge(), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("JP") << "JP"
                            << "soon_title"
                            << "近日対応予定";
        QTest::newRow("ja") << "ja"
                            << "or"
                            << "または次でログイン";
        QTest::newRow("pt") << "pt"
                            << "forgot"
                            << "Esqueci minha senha";
        // Text tables are matched on the whole code. "pt-br" is not cut down to "pt", although the
        // language catalogue accepts "pt-BR"; codes without a table fall back to English.
        QTest::newRow("pt-br is English") << "pt-br"
                                          << "forgot"
                                          << "Forgot your password?";
        QTest::newRow("fil") << "fil"
                             << "soon"
                             << "malapit na";
        QTest::newRow("zh is English") << "zh"
                                       << "google_title"
                                       << "Sign in with Google";
        QTest::newRow("empty is English") << ""
                                          << "or"
                                          << "or continue with";
    }
    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QTEST(VelmarLoginTexts::forLanguage(language).text(key), "expected");
    }

    void everyTableHasEveryKey()
    {
        // Holding a reference is fine because forLanguage() returns a lasting shared table, not a
        // temporary.
        const auto &en = VelmarLoginTexts::forLanguage("en").texts();
        // Adding or removing a text means changing this number as well as the tables.
        QCOMPARE(en.size(), 20);
        for (const char *lang : {"pt", "ja", "tl"}) {
            const auto &other = VelmarLoginTexts::forLanguage(lang).texts();
            // value() gives an empty string for a missing key, so an absent text and a blank one
            // both fail, and the message names the key.
            for (auto it = en.cbegin(); it != en.cend(); ++it)
                QVERIFY2(!other.value(it.key()).isEmpty(), qPrintable(it.key()));
        }
    }

    void errors()
    {
        const VelmarLoginTexts &en = VelmarLoginTexts::forLanguage("en");
        // An unknown error code gets the general message instead of an empty string or the code
        // itself.
        QCOMPARE(en.error("zzz"), QStringLiteral("Could not complete sign-in. Please try again."));
        QCOMPARE(en.error(""), en.error("failed"));
        QCOMPARE(en.error("not_linked"),
                 QStringLiteral("No active account uses this email. Sign in with email and "
                                "password or ask your administrator."));
        QCOMPARE(VelmarLoginTexts::forLanguage("tl").error("ambiguous"),
                 QStringLiteral("Higit sa isang account ang gumagamit ng email na ito."));
        // Addresses are compared, not contents: without a widget to take the language from, the
        // result is the English table itself.
        QCOMPARE(&VelmarLoginTexts::of(nullptr), &en);
    }

    void rowChips_data()
    {
        QTest::addColumn<bool>("callbacks");
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QStringList>("chips"); // provider, "*" marks coming soon
        const QByteArray defaults = "defaults";
        QTest::newRow("defaults, four callbacks")
            << true << defaults << QStringList{"brisel", "google", "apple*", "facebook*"};
        // A provider that is switched on needs a callback to get a chip, while a "coming soon"
        // chip needs none because it cannot be used. Without callbacks, BRISEL and Google drop out
        // and the two announced providers remain.
        QTest::newRow("defaults, no callbacks")
            << false << defaults << QStringList{"apple*", "facebook*"};
        // "Soon" gives Google a chip but not BRISEL, which appears only when it can be used. Apple
        // and Facebook are absent from this JSON and so are not offered, even though they have
        // callbacks.
        QTest::newRow("company account only soon")
            << true
            << QByteArray(R"({"providers":{"brisel":{"soon":true},"google":{"soon":true}}})")
            << QStringList{"google*"};
        QTest::newRow("nothing offered")
            << true << QByteArray(R"({"providers":{}})") << QStringList{};
    }
    void rowChips()
    {
        QFETCH(bool, callbacks);
        QFETCH(QByteArray, catalogue);
        QFETCH(QStringList, chips);
        QStringList log;
        // "defaults" is a marker used by this table, not JSON; other values are parsed.
        const VelmarLoginProviders providers =
            catalogue == "defaults" ? VelmarLoginProviders::defaults()
                                    : VelmarLoginProviders::fromJson(*kjsonParse(catalogue));
        VelmarSocialRowSettings settings = allCallbacks(log, providers);
        if (!callbacks)
            settings = {providers, {}, {}, {}, {}, false};
        VelmarSocialRow row(settings);
        row.setLocale(QLocale(QLocale::English));
        // Applied a second time, after the locale change, so the row also has to replace its chips
        // without duplicating them.
        row.setSettings(settings);
        QStringList got;
        for (auto *chip : row.buttons())
            got << velmarProviderName(chip->provider()) + (chip->comingSoon() ? "*" : "");
        QCOMPARE(got, chips);
        // An empty row collapses to no height, so it leaves no gap in the login form.
        if (chips.isEmpty())
            QCOMPARE(row.height(), 0);
        else
            QVERIFY(row.height() >= 58);
    }

    void defaultRowTextsClicksAndBusy()
    {
        QStringList log;
        QWidget host;
        host.setLocale(QLocale(QLocale::English));
        auto *row = new VelmarSocialRow(allCallbacks(log, VelmarLoginProviders::defaults()), &host);
        row->setGeometry(0, 0, 400, row->height());
        host.resize(400, row->height());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto chips = row->buttons();
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips[0]->text(), QStringLiteral("BRISEL"));
        QCOMPARE(chips[0]->toolTip(), QStringLiteral("Sign in with your BRISEL account"));
        QCOMPARE(chips[1]->text(), QStringLiteral("Google"));
        QCOMPARE(chips[2]->text(), QStringLiteral("Apple"));
        QCOMPARE(chips[2]->toolTip(), QStringLiteral("Coming soon"));
        QCOMPARE(chips[3]->soonLabel(), QStringLiteral("soon"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chips[1])->role(), QAccessible::Button);
        // An announced provider is presented to screen readers as disabled text rather than as a
        // button that does nothing.
        QCOMPARE(QAccessible::queryAccessibleInterface(chips[3])->role(), QAccessible::StaticText);
        QVERIFY(QAccessible::queryAccessibleInterface(chips[3])->state().disabled);
        QVERIFY(row->grab().save(QDir(QDir::tempPath()).filePath("velmar_social_row.png")));

        QTest::mouseClick(chips[1], Qt::LeftButton, {}, chips[1]->rect().center());
        // The click on the "coming soon" chip must leave no trace; the log holds Google's entry
        // alone.
        QTest::mouseClick(chips[3], Qt::LeftButton, {}, chips[3]->rect().center());
        QCOMPARE(log, QStringList{"google"});

        // Starting from the row's current settings keeps the providers and callbacks, so busy is
        // the one thing that changes.
        VelmarSocialRowSettings busy = row->settings();
        busy.busy = true;
        row->setSettings(busy);
        chips = row->buttons();
        QCOMPARE(chips.size(), 4);
        // BRISEL has a working callback, so the unchanged log shows that the busy state blocked
        // the click. The chips stay visible meanwhile.
        QTest::mouseClick(chips[0], Qt::LeftButton, {}, chips[0]->rect().center());
        QCOMPARE(log, QStringList{"google"});
        QVERIFY(QAccessible::queryAccessibleInterface(chips[0])->state().disabled);
    }

    void forgotLink()
    {
        int taps = 0;
        QWidget host;
        // Set before the link is created, since a child widget takes its locale from its parent.
        host.setLocale(QLocale(QLocale::Japanese));
        auto *link = new VelmarForgotPasswordLink([&] { ++taps; }, Qt::AlignLeft, &host);
        QCOMPARE(link->button()->text(), QStringLiteral("パスワードをお忘れですか？"));
        QVERIFY(link->button()->sizeHint().height() >= 32);
        link->button()->click();
        QCOMPARE(taps, 1);
        // An empty callback leaves the button visible but disabled.
        VelmarForgotPasswordLink disabled({});
        QVERIFY(!disabled.button()->isEnabled());
    }

private:
    static std::optional<boost::json::value> kjsonParse(const QByteArray &bytes)
    {
        // parse() throws on malformed text, so the returned optional is never empty and the caller
        // may dereference it.
        return boost::json::parse(bytes.toStdString());
    }
};

QTEST_MAIN(TestVelmarLogin)
#include "tst_velmar_login.moc"
