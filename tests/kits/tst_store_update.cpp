/*
 * Exercises the store update flow without a real store or network: offers are put into a
 * VelmarStoreUpdate by hand, a recording launcher replaces the opener, and a loopback server
 * answers for the configured host. The controller holds the offer and the bar follows it, so
 * setOfferForTest brings the bar up, while closing it clears the offer and leaves a snooze time in
 * KPrefs. openStore tries a native link derived from the offer first and then its https page.
 * Tests that use a controller, preferences or HTTP create a KTestRoot before those objects. Link,
 * language and request-limit functions are called directly, with no controller.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/prefs.h"
#include "foundation/store_update_banner.h"
#include "kits/store_update/store_update.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Lets fetchJson carry a scripted answer in a test data column, which needs the type registered as
// a meta type.
Q_DECLARE_METATYPE(KScript)

namespace {

// Serves both as the offer's store page and as the source of the native link, so the fallback test
// can compare both opened URLs against this one value.
const QString kPlayPage =
    QStringLiteral("https://play.google.com/store/apps/details?id=com.velmar.brisel");

// Fills the offer by position: platform, version, store page, a text left empty here, and the
// required flag that takes away the user's choice to dismiss.
VelmarStoreOffer playOffer(bool required = false)
{
    return {QStringLiteral("play"), QStringLiteral("2.5.0"), kPlayPage, QString(), required};
}

/// A launcher that records what it was asked to open and answers from a list.
struct FakeLauncher {
    QList<QUrl> opened;
    // Used up from the front, one per launch, so the order has to match the order in which links
    // are tried.
    QList<bool> answers;
    VelmarStoreLaunch function()
    {
        // The lambda keeps a pointer to this launcher, so the launcher must outlive the controller
        // that holds the function. The tests declare it before the controller, which makes it the
        // later of the two to be destroyed.
        return [this](QUrl url) -> QCoro::Task<bool> {
            opened.append(url);
            // With no answers left a launch counts as successful, so a test only scripts answers
            // when it needs a failure.
            const bool answer = answers.isEmpty() ? true : answers.takeFirst();
            co_return answer;
        };
    }
};

// Passing {} leaves the launch function empty, which suits the tests that never open a store.
VelmarStoreUpdateConfig configWith(VelmarStoreLaunch launch)
{
    // The first text becomes part of the snooze key, and the last is the host name that the first
    // test maps to the loopback server.
    VelmarStoreUpdateConfig config{QStringLiteral("brisel-android"),
                                   QStringLiteral("com.velmar.brisel"), QString(),
                                   QStringLiteral("core.brisel.test")};
    config.launch = std::move(launch);
    return config;
}

} // namespace

// Qt Test runs the slot ending in _data first and then repeats the slot of the same name for each
// row. A failed QVERIFY or QCOMPARE returns from the slot at once, so code after it can rely on
// the checked condition.
class TestStoreUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkAsksNothingAndTheBannerTakesNoSpace()
    {
        KTestRoot root;
        KLoopbackServer server;
        server.mapHosts({"core.brisel.test"});
        VelmarStoreUpdate controller(configWith({}));
        // Both forms of check have to report no offer, and the resume below must not start a
        // request either.
        QVERIFY(!kAwait(controller.check()));
        QVERIFY(!kAwait(controller.check(true)));
        controller.didChangeAppLifecycleState(QStringLiteral("resumed"));
        // Settling comes before the request list is read, so that a request started by any of the
        // three calls above has time to show up.
        QVERIFY(kSettle());
        QVERIFY(server.requests().isEmpty());
        QCOMPARE(controller.lastResult(), VelmarStoreCheckResult::None);

        for (const int width : {390, 899}) {
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto *banner = new KStoreUpdateBanner;
            layout->addWidget(banner);
            layout->addStretch();
            window.resize(width, 600);
            window.show();
            kDrainEvents();
            // Accepts either way of taking no space: a hidden banner passes whatever its height,
            // as 36 × 0 is 0, and a visible one passes only at height 0.
            QCOMPARE(banner->height() * int(banner->isVisible()), 0);
        }
    }

    void barShowsAnOfferInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("action");
        QTest::newRow("en") << "en"
                            << "New version 2.5.0 available"
                            << "Update";
        QTest::newRow("pt") << "pt"
                            << "Nova versão 2.5.0 disponível"
                            << "Atualizar";
        QTest::newRow("fil-PH") << "fil-PH"
                                << "May bagong bersyon 2.5.0"
                                << "I-update";
        // A language without texts of its own gets the English ones, in line with normalize
        // turning "de" into "en".
        QTest::newRow("de") << "de"
                            << "New version 2.5.0 available"
                            << "Update";
        // "jp" is a country code, not the language code "ja", yet it has to reach the Japanese
        // texts.
        QTest::newRow("jp") << "jp"
                            << "新しいバージョン 2.5.0 があります"
                            << "更新";
    }

    void barShowsAnOfferInTheUsersLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, banner);
        QFETCH(QString, action);
        KTestRoot root;
        VelmarStoreUpdate controller(configWith({}));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new VelmarStoreUpdateBar(&controller, lang, QColor(0xE8, 0xF1, 0xFF),
                                             QColor(0x00, 0x7B, 0xFF));
        layout->addWidget(bar);
        window.resize(420, 200);
        window.show();
        kDrainEvents();
        // isHidden is true only when the widget itself is hidden, so this shows that the bar hides
        // itself without an offer. A false isVisible could also come from a hidden parent.
        QVERIFY(bar->isHidden());

        controller.setOfferForTest(playOffer());
        // The layout has to run before the height is read below.
        kDrainEvents();
        QCOMPARE(bar->objectName(), QStringLiteral("velmar-store-update-bar"));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->height(), 36);
        const VelmarStoreUpdateStrings texts = VelmarStoreUpdateStrings::of(lang);
        QCOMPARE(texts.banner(QStringLiteral("2.5.0")), banner);
        QCOMPARE(texts.action(), action);
        QCOMPARE(bar->accessibleName(), banner + " · " + texts.open("Google Play"));
        // The check above builds its expected value partly from the class's own strings. This one
        // spells out the full English name, so a changed separator or wording in the class cannot
        // pass unnoticed.
        if (lang == "en")
            QCOMPARE(bar->accessibleName(),
                     QStringLiteral("New version 2.5.0 available · Open Google Play"));
        QVERIFY(bar->findChild<QWidget *>("velmar-store-update-action"));
        auto *close = bar->findChild<QAbstractButton *>("velmar-store-update-close");
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->accessibleName(), texts.close());
        QCOMPARE(kUnnamedControls(&window), QStringList());
    }

    void closeSnoozesTheVersionOnce()
    {
        KTestRoot root;
        VelmarStoreUpdate controller(configWith({}));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new VelmarStoreUpdateBar(&controller, "en", Qt::white, Qt::blue);
        layout->addWidget(bar);
        window.show();
        controller.setOfferForTest(playOffer());
        kDrainEvents();
        auto *close = bar->findChild<QAbstractButton *>("velmar-store-update-close");
        QVERIFY(close);
        // The two clock readings bracket the click, so the stored time can be checked against a
        // range without a fake clock.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        close->click();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // No events are drained after the click: the offer and the bar have to go within the click
        // itself.
        QVERIFY(!controller.hasOffer());
        QVERIFY(bar->isHidden());
        // The key holds the version, so a snooze of 2.5.0 is stored apart from that of a later
        // version.
        const QString key = QStringLiteral("velmar_store_update_snooze_brisel-android_2.5.0");
        QCOMPARE(controller.snoozeKey("2.5.0"), key);
        const std::optional<qint64> until = KPrefs::instance().getInt(key);
        QVERIFY(until);
        // The snooze ends 24 hours after the click: 24 × 60 × 60 × 1000 = 86,400,000 ms.
        QVERIFY(*until >= before + 86'400'000 && *until <= after + 86'400'000);

        // A second tap finds no offer and writes nothing.
        KPrefs::instance().remove(key);
        // The click had written the key, so it is removed first; otherwise contains would be true
        // whatever this call does.
        controller.dismiss();
        QVERIFY(!KPrefs::instance().contains(key));
    }

    void aRequiredOfferCannotBeDismissed()
    {
        KTestRoot root;
        VelmarStoreUpdate controller(configWith({}));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new VelmarStoreUpdateBar(&controller, "en", Qt::white, Qt::blue);
        layout->addWidget(bar);
        window.show();
        controller.setOfferForTest(playOffer(true));
        kDrainEvents();
        auto *close = bar->findChild<QAbstractButton *>("velmar-store-update-close");
        // The close button still exists for a required offer but is not shown, so it is looked up
        // first and then checked for visibility.
        QVERIFY(close && !close->isVisible());
        // Calls the controller directly, past the hidden button, because the refusal has to hold
        // there and not only in the bar.
        controller.dismiss();
        QVERIFY(controller.hasOffer());
        // Filters by the key prefix, so a snooze written for any version would be found.
        QVERIFY(KPrefs::instance().keys().filter("velmar_store_update_snooze_").isEmpty());
        QVERIFY(bar->isVisible());
    }

    void nativeLinks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("native");
        QTest::newRow("play") << kPlayPage << "play"
                              << "market://details?id=com.velmar.brisel";
        // The id reads "a b&c" once decoded. It has to be encoded in the native link too, or the &
        // would end the id and begin another parameter.
        QTest::newRow("play id encoded")
            << "https://play.google.com/store/apps/details?id=a%20b%26c"
            << "play"
            << "market://details?id=a%20b%26c";
        // Only the number is carried over; the country and the app name in the path are dropped.
        QTest::newRow("app store") << "https://apps.apple.com/jp/app/brisel/id123456789"
                                   << "ios"
                                   << "itms-apps://apps.apple.com/app/id123456789";
        QTest::newRow("play without id") << "https://play.google.com/store/apps"
                                         << "play"
                                         << "";
        QTest::newRow("ios without id") << "https://apps.apple.com/jp/app/brisel"
                                        << "ios"
                                        << "";
        // The id counts only as the last part of the path, so "id12" followed by "/more" gives no
        // link.
        QTest::newRow("ios id not at the end") << "https://apps.apple.com/app/id12/more"
                                               << "ios"
                                               << "";
        QTest::newRow("empty") << ""
                               << "play"
                               << "";
    }

    void nativeLinks()
    {
        QFETCH(QString, page);
        QFETCH(QString, platform);
        // QTEST compares with the current row's "native" column. An empty result means that no
        // native link can be derived.
        QTEST(VelmarStoreOffer::nativeFrom(page, platform), "native");
    }

    void openStoreFallsBackToTheStorePage()
    {
        KTestRoot root;
        {
            // The native link reports no success: the page opens.
            FakeLauncher launcher;
            // The first answer goes to the market link and the second to the page, so openStore
            // succeeds on its second try.
            launcher.answers = {false, true};
            VelmarStoreUpdate controller(configWith(launcher.function()));
            QVERIFY(kAwait(controller.openStore(playOffer())));
            QCOMPARE(launcher.opened,
                     (QList<QUrl>{QUrl("market://details?id=com.velmar.brisel"), QUrl(kPlayPage)}));
        }
        {
            // Nothing to derive a native link from: straight to the page.
            FakeLauncher launcher;
            VelmarStoreUpdate controller(configWith(launcher.function()));
            // The page carries no id, so nativeFrom yields nothing and the launcher sees a single
            // URL. Its empty answer list makes that launch succeed.
            VelmarStoreOffer offer{
                "ios", "2.5.0", "https://apps.apple.com/jp/app/brisel", {}, false};
            QVERIFY(kAwait(controller.openStore(offer)));
            QCOMPARE(launcher.opened, (QList<QUrl>{QUrl(offer.storeUrl)}));
        }
        {
            // Both fail.
            FakeLauncher launcher;
            launcher.answers = {false, false};
            VelmarStoreUpdate controller(configWith(launcher.function()));
            QVERIFY(!kAwait(controller.openStore(playOffer())));
            // Exactly two attempts: neither link is tried again after the page fails.
            QCOMPARE(launcher.opened.size(), 2);
        }
        {
            // A store page that is not https is never opened.
            FakeLauncher launcher;
            VelmarStoreUpdate controller(configWith(launcher.function()));
            // Differs from the offer without an id above only in its http scheme. The launcher
            // would answer true, so the false result has to come from openStore refusing the page.
            VelmarStoreOffer offer{
                "ios", "2.5.0", "http://apps.apple.com/jp/app/brisel", {}, false};
            QVERIFY(!kAwait(controller.openStore(offer)));
            QVERIFY(launcher.opened.isEmpty());
        }
    }

    void aNativeLinkWithoutAHandlerIsNotOpened()
    {
        // A desktop that names no handler for "market": the default opener reports false
        // without launching anything, so the caller goes on to the store page.
        KTestRoot root;
        QTemporaryDir bin;
        QFile fake(bin.filePath("xdg-mime"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        // Exits with success but prints no handler name, which is how xdg-mime answers when no
        // default application is set.
        fake.write("#!/bin/sh\nexit 0\n");
        fake.close();
        // A newly written file is not executable, and the PATH lookup would pass over it without
        // this.
        fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The temporary directory goes first so that the fake wins over an installed xdg-mime,
        // while the rest of PATH stays usable.
        qputenv("PATH", bin.path().toUtf8() + ':' + path);
        const bool opened =
            kAwait(velmarStoreDefaultLaunch(QUrl("market://details?id=com.velmar.brisel")));
        // Restored before the check, because a failing QVERIFY returns at once and would leave the
        // changed PATH to later tests.
        qputenv("PATH", path);
        QVERIFY(!opened);
    }

    void fetchJson_data()
    {
        QTest::addColumn<KScript>("answer");
        QTest::addColumn<QByteArray>("result"); // empty: none
        QTest::newRow("200 object") << KScript::json(200, R"({"a":1})") << QByteArray(R"({"a":1})");
        // A 404 with a JSON object still counts as an answer, but gains "ok":false so that the
        // caller can tell it from a 200. The 500 below gives nothing, even with a valid object.
        QTest::newRow("404 object")
            << KScript::json(404, R"({"error":"x"})") << QByteArray(R"({"error":"x","ok":false})");
        QTest::newRow("500 object") << KScript::json(500, R"({"a":1})") << QByteArray();
        QTest::newRow("200 array") << KScript::json(200, "[1]") << QByteArray();
        // The byte C3 opens a two-byte UTF-8 sequence and 28 cannot continue it, so the text is
        // rejected although its JSON structure is complete.
        QTest::newRow("200 malformed utf-8")
            << KScript::json(200, QByteArray("{\"a\":\"\xC3\x28\"}")) << QByteArray();
        QTest::newRow("200 not json") << KScript::raw(200, "text/html", "<p>") << QByteArray();
        QTest::newRow("dropped") << KScript::dropped() << QByteArray();
    }

    void fetchJson()
    {
        QFETCH(KScript, answer);
        QFETCH(QByteArray, result);
        KTestRoot root;
        KLoopbackServer server;
        // Sends the https host name to the loopback server; the answer must be registered before
        // the fetch starts.
        server.mapHosts({"core.brisel.test"});
        server.on("GET", "/api/store.json", answer);
        const QUrl url("https://core.brisel.test/api/store.json");
        const std::optional<kjson::Object> object = kAwait(velmarStoreFetchJson(url));
        // An empty result column stands for no object, so presence is compared first and the
        // content only when there is one.
        QCOMPARE(object.has_value(), !result.isEmpty());
        if (object)
            QCOMPARE(kjson::serialize(*object), result);
        // Runs for every row, the dropped one included, so the request must have reached the
        // server even when no object comes back.
        const auto request = server.lastTo("/api/store.json");
        QVERIFY(request);
        QCOMPARE(request->header("Accept"), QByteArray("application/json"));
    }

    void fetchRequestLimits()
    {
        // Only builds the request and sends nothing, so the limits are read without waiting for a
        // timeout.
        const KHttpRequest request = velmarStoreFetchRequest(QUrl("https://core.brisel.test/x"));
        QCOMPARE(request.connectTimeout, std::chrono::milliseconds(10'000));
        QCOMPARE(request.headTimeout, std::chrono::milliseconds(15'000));
        QCOMPARE(request.idleTimeout, std::chrono::milliseconds(15'000));
        QCOMPARE(request.receiveTimeout, std::chrono::milliseconds(30'000));
        QCOMPARE(request.method, QByteArray("GET"));
    }

    // The rows cover both separators, upper case, the aliases fil to tl and jp to ja, and English
    // for an unknown or empty code.
    void normalize_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::newRow("pt_BR") << "pt_BR"
                               << "pt";
        QTest::newRow("fil-PH") << "fil-PH"
                                << "tl";
        QTest::newRow("JP") << "JP"
                            << "ja";
        QTest::newRow("ja") << "ja"
                            << "ja";
        QTest::newRow("de") << "de"
                            << "en";
        QTest::newRow("zh_TW") << "zh_TW"
                               << "zh";
        QTest::newRow("vi") << "vi"
                            << "vi";
        QTest::newRow("es-MX") << "es-MX"
                               << "es";
        QTest::newRow("empty") << ""
                               << "en";
    }

    void normalize()
    {
        QFETCH(QString, code);
        QTEST(VelmarStoreUpdateStrings::normalize(code), "lang");
    }
};

// The generated moc source is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestStoreUpdate)
#include "tst_store_update.moc"
