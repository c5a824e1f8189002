/*
 * Checks the small shared widgets and colour helpers of the mail kit by building them directly and
 * reading back their text, icon, colours and size. MailEnv supplies the surroundings the widgets
 * need. In the avatar tests it also supplies a scripted server whose received requests can be
 * listed by path. Those tests script a route before the avatar that uses it is built, since an
 * avatar asks for its photo by itself, and then drain the event loop before asserting that nothing
 * more happened.
 */
#include "mail_test_env.h"

#include "kits/mail/common_views.h"
#include "kits/mail/strings.h"
#include "ui/kit/chip_button.h"

#include <QPushButton>

using namespace mail_test;

class TestMailViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identityColours()
    {
        QCOMPARE(velmail::mailIdentityColor("", ""), QColor("#1A73E8"));
        QCOMPARE(velmail::mailIdentityColor("qualquer", "#0f9d58"), QColor("#0F9D58"));
        // The leading # of the given colour is optional.
        QCOMPARE(velmail::mailIdentityColor("qualquer", "0f9d58"), QColor("#0F9D58"));
        // Five hex digits make no colour, so the value is dropped and the colour comes from the
        // key. The key is trimmed and lower-cased first, so both spellings of the address land on
        // the same colour.
        QCOMPARE(velmail::mailIdentityColor(" Ana@Velmar.test ", "#0f9d5"),
                 velmail::mailIdentityColor("ana@velmar.test", ""));
        // h = ((97·31 + 98)·31 + 99) mod 2^31 = 96354, and 96354 mod 8 = 2.
        QCOMPARE(velmail::mailIdentityColor("abc", ""), QColor("#E37400"));
    }

    void errorsSayWhy()
    {
        MailEnv env(false);
        int retried = 0;
        // Status 0 stands for a request that got no answer. It selects the globe and the fixed
        // connection text instead of the exception's own message.
        velmail::KError offline(std::make_exception_ptr(velmail::ApiError(0, "network")),
                                [&] { ++retried; });
        QCOMPARE(offline.iconName(), QStringLiteral("globe"));
        QCOMPARE(offline.title(),
                 QStringLiteral("No connection. Check your internet and try again."));
        QCOMPARE(offline.retryButton()->text(), QStringLiteral("Try again"));
        offline.retryButton()->click();
        QCOMPARE(retried, 1);
        velmail::KError other(std::make_exception_ptr(std::runtime_error("disk full")), {});
        QCOMPARE(other.iconName(), QStringLiteral("alert"));
        QCOMPARE(other.title(), QStringLiteral("disk full"));
        // The third argument is the text for the user and wins over the code "busy". A real status
        // such as 503 keeps the alert icon.
        velmail::KError refused(
            std::make_exception_ptr(velmail::ApiError(503, "busy", "Servidor ocupado")), {});
        QCOMPARE(refused.iconName(), QStringLiteral("alert"));
        QCOMPARE(refused.title(), QStringLiteral("Servidor ocupado"));
    }

    void smallViews()
    {
        MailEnv env(false);
        velmail::KCount count(120);
        QCOMPARE(count.text(), QStringLiteral("120"));
        QVERIFY(count.sizeHint().width() > velmail::KCount(1).sizeHint().width());
        // One digit gives 20 by 18, and the width grows with longer numbers.
        QCOMPARE(velmail::KCount(1).sizeHint(), QSize(20, 18));
        QCOMPARE(velmail::OfflineBanner().text(),
                 QStringLiteral("You're offline — showing what was saved on this device."));
        QCOMPARE(velmail::ReadOnlyBanner().text(),
                 QStringLiteral("This mailbox is a shared archive: you can read and forward, but "
                                "not reply."));
        QCOMPARE(velmail::KSectionTitle("Pastas").text(), QStringLiteral("PASTAS"));
        int taps = 0;
        QWidget holder;
        KChipButton *chip = velmail::mailChip(
            "Não lidas", "funnel", [&] { ++taps; }, false, false, &holder);
        const velmail::Tokens tokens = velmail::currentTokens();
        QCOMPARE(velmail::mailChipInk(chip), tokens.muted);
        QCOMPARE(chip->chipStyle().tone.bg, tokens.card);
        QVERIFY(chip->chipStyle().border);
        velmail::setMailChipSelected(chip, true);
        QVERIFY(velmail::mailChipSelected(chip));
        QCOMPARE(velmail::mailChipInk(chip), tokens.accentInk);
        QCOMPARE(chip->chipStyle().tone.bg, tokens.accentWeak);
        QVERIFY(!chip->chipStyle().border);
        // The count is 1 after this click, which also shows that setMailChipSelected above did not
        // run the callback.
        chip->click();
        QCOMPARE(taps, 1);
        QCOMPARE(velmail::mailChipInk(velmail::mailChip(
                     "IA", {}, [] {}, false, true, &holder)),
                 tokens.ai);
        QVERIFY(chip->sizeHint().height() >= 40);
        // Every language has these texts of its own.
        for (const QString &code : velmail::Lang::codes()) {
            if (code == u"en")
                continue;
            for (const char *key : {"app_offline_banner", "app_readonly_hint", "compose"})
                QVERIFY2(velmail::L(code).t(key) != velmail::L("en").t(key),
                         qPrintable(code + " " + key));
        }
    }

    void avatarsAskForPhotosOnlyWithAnAddress()
    {
        MailEnv env;
        env.server->on("GET", kApi + "avatar/by-email",
                       KScript::raw(200, "image/png", kPng(Qt::red, QSize(80, 80))));
        // Without an address there is nothing to ask a photo for, so the colour is derived from
        // the name and the initials stand in.
        velmail::KAvatar nameOnly("Carlos Nakamura", "", 36, true);
        QVERIFY(!nameOnly.photoRequest());
        QCOMPARE(nameOnly.baseColor(), velmail::mailIdentityColor("Carlos Nakamura", ""));
        QCOMPARE(nameOnly.initials(), QStringLiteral("CN"));

        // Her own mailbox without a photo of her own: asked by address.
        velmail::KAvatar own("Ana Lima", " ANA@velmar.test", 36, true);
        QVERIFY(kWaitFor([&] { return own.hasPicture(); }));
        const auto asks = env.to("avatar/by-email");
        QCOMPARE(asks.size(), 1);
        QCOMPARE(QString::fromUtf8(asks.at(0).rawQuery), QStringLiteral("email=ana%40velmar.test"));
        // The lookup matches the whole path: the request to avatar/by-email does not count as one
        // to avatar.
        QVERIFY(env.to("avatar").isEmpty());
        // Gives a repeated request the chance to arrive before the count is checked again.
        kDrainEvents();
        QCOMPARE(env.to("avatar/by-email").size(), 1);
    }

    void theOwnPhotoComesFromTheAccount()
    {
        MailEnv env(false);
        env.server->on("POST", kApi + "auth/sso/exchange",
                       KScript::json(200, "{\"token\":\"K1\"}"));
        env.server->on("GET", kApi + "me",
                       KScript::json(200,
                                     "{\"activeAccount\":\"ana@velmar.test\",\"hasAvatar\":true,"
                                     "\"accountIdentities\":{\"rh@velmar.test\":{\"kind\":"
                                     "\"department\",\"color\":\"#9334E6\"}}}"));
        // The account data has to be loaded before the avatars are built, because they read
        // hasAvatar and accountIdentities from it.
        kAwait(env.state().startEmbedded(env.host));
        // The account promises a photo but the server has none, so the avatar has to stay without
        // a picture.
        env.server->on("GET", kApi + "avatar", KScript::json(404, "{}"));
        velmail::KAvatar own("Ana Lima", "ana@velmar.test", 36, true);
        QCOMPARE(own.photoRequest()->first, QStringLiteral("avatar"));
        QVERIFY(kWaitFor([&] { return env.to("avatar").size() == 1; }));
        kDrainEvents();
        QVERIFY(!own.hasPicture());
        // An address listed as a department takes its colour from accountIdentities and asks for
        // no photo.
        velmail::KAvatar department("RH", "rh@velmar.test", 36, true);
        QVERIFY(department.department());
        QVERIFY(!department.photoRequest());
        QCOMPARE(department.baseColor(), QColor("#9334E6"));
    }
};

QTEST_MAIN(TestMailViews)
#include "tst_mail_views.moc"
