/*
 * Drives the work habits dialog, its settings page and the profile entry through real widgets,
 * against a loopback server that plays the core host. A widget test builds a KHabitsEnv first,
 * registers a POST answer where one is needed, and only then builds a rig, whose constructor
 * starts the feature. Locals are destroyed in reverse, so the rig lets go of the navigator while
 * the server and services still exist. Answers arrive through the event loop, so a check on a new
 * state is mostly preceded by kWaitFor. Buttons and labels are found by object name, which makes
 * those names part of what is tested.
 */
#include "work_habits_env.h"

#include "url_recorder.h"

#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

/// The core account signed in, the work habits started over a window whose root navigator's
/// first page holds the notice.
struct NoticeRig {
    // Wires the process-wide singletons to this window. The status answer and the observed root
    // are both in place before start(true), so anything that start sets off finds them.
    explicit NoticeRig(KHabitsEnv &env, const QByteArray &status)
    {
        env.server->on("GET", KHabitsEnv::kPath, KScript::json(200, status));
        window.resize(420, 860);
        navigator = new KNavigator(&window);
        navigator->resize(window.size());
        auto *first = new QWidget;
        navigator->push(first);
        // Shown before any lookup, because isVisible() is false for a child whose window is not
        // shown, and button() and text() skip such widgets.
        window.show();
        KNav::instance().setRootNavigator(navigator);
        BriselWorkHabits::instance().observeRoot(navigator);
        BriselWorkHabits::instance().start(true);
        notice = new WorkHabitsNotice(QStringLiteral("en"), new QWidget, first);
        notice->resize(window.size());
        notice->show();
    }
    // The body runs before the members are destroyed, so the navigator is still alive while the
    // singletons are told to drop it. They outlive the rig, and without the two null calls they
    // would keep a dangling pointer into the next data row.
    ~NoticeRig()
    {
        BriselWorkHabits::instance().stop();
        BriselWorkHabits::instance().observeRoot(nullptr);
        KNav::instance().setRootNavigator(nullptr);
    }
    // Null when no dialog is open, as choicesCloseTheDialog checks after a close, so callers test
    // the pointer before using it.
    [[nodiscard]] QWidget *dialog() const { return notice->dialog(); }
    // Searches the whole window, so it reaches overlays and pushed pages alike. The first visible
    // match wins and a hidden button counts as absent. The result can be null, so wait for the
    // button or check it before calling through it.
    [[nodiscard]] QPushButton *button(const char *name) const
    {
        const QList<QPushButton *> all =
            window.findChildren<QPushButton *>(QString::fromLatin1(name));
        for (QPushButton *button : all) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    // Returns an empty string both when no visible label has the name and when the label itself is
    // empty. The tests use isEmpty() to mean that nothing is shown.
    [[nodiscard]] QString text(const char *name) const
    {
        const QList<QLabel *> all = window.findChildren<QLabel *>(QString::fromLatin1(name));
        for (QLabel *label : all) {
            if (label->isVisible())
                return label->text();
        }
        return QString();
    }

    // Held by value: the navigator is its child and is deleted with it, so neither needs a delete
    // in the destructor.
    QWidget window;
    KNavigator *navigator = nullptr;
    WorkHabitsNotice *notice = nullptr;
};

/// The settings page, pushed on the root navigator.
struct SettingsRig : NoticeRig {
    // The base constructor has already started the feature; this one waits for the loaded consent
    // before making the page. The statuses passed in by the tests have ask false, so no consent
    // dialog is expected over the page and an overlay count of 1 can stand for the delete
    // confirmation alone.
    explicit SettingsRig(KHabitsEnv &env, const QByteArray &status) : NoticeRig(env, status)
    {
        QVERIFY(kWaitFor([] { return BriselWorkHabits::instance().consent().loaded(); }));
        page = KScreenRegistry::make(QStringLiteral("WorkHabitsSettingsPage"));
        navigator->push(page);
        QVERIFY(kWaitFor([this] { return page->isVisible(); }));
    }
    // Names come in child order, so comparing the list checks the order of the buttons as well as
    // their presence. Unlike button(), it looks only inside the page.
    [[nodiscard]] QStringList buttons() const
    {
        QStringList names;
        const QList<QPushButton *> all = page->findChildren<QPushButton *>();
        for (QPushButton *button : all) {
            // The prefix leaves out other buttons the page may hold, so they cannot upset the
            // exact comparison.
            if (button->isVisible() && button->objectName().startsWith("work-habits-"))
                names.append(button->objectName());
        }
        return names;
    }
    QWidget *page = nullptr;
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. The environment
// and rig are locals of the test, so each row starts with new ones.
class TestWorkHabitsUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The de row expects the English title, while ja, fil and pt expect their own.
    void languages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("ja") << "ja" << QString::fromUtf8("私の仕事のしかた");
        QTest::newRow("fil") << "fil"
                             << "Paraan ko ng pagtatrabaho";
        QTest::newRow("de") << "de"
                            << "How I work";
        QTest::newRow("pt") << "pt"
                            << "Meu jeito de trabalhar";
    }
    // Needs no rig. The session language is set to en by the environment, so a ja row that passes
    // shows that the text follows the code argument and not the session.
    void languages()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        KHabitsEnv env;
        QCOMPARE(workHabitsText(code, QStringLiteral("title")), title);
    }

    void dialogAsksWithTheDisclosure()
    {
        KHabitsEnv env;
        // The version argument is left at its default, WorkHabitsConsent::kConsentVersion, so the
        // notice counts as current: the dialog gives the full text and can turn the feature on,
        // with no browser button.
        NoticeRig rig(env, KHabitsEnv::status("unasked", true, false));
        QVERIFY(kWaitFor([&] { return rig.dialog() && rig.dialog()->isVisible(); }));
        QCOMPARE(rig.text("work-habits-title"), QStringLiteral("Learn your way of working?"));
        QVERIFY(rig.text("work-habits-body").startsWith("BRISEL and VELCHAT can learn"));
        // Builds work-habits-point1 to work-habits-point5. qPrintable points into a temporary that
        // lives until the end of the full expression, long enough for text() to copy the name.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!rig.text(qPrintable(QStringLiteral("work-habits-point%1").arg(i))).isEmpty());
        QCOMPARE(rig.button("work-habits-later")->text(), QStringLiteral("Not now"));
        QCOMPARE(rig.button("work-habits-activate")->text(), QStringLiteral("Turn on"));
        QVERIFY(!rig.button("work-habits-web"));
        // Neither Escape nor a click outside closes it.
        QTest::keyClick(rig.dialog(), Qt::Key_Escape);
        // The point (5, 5) is in the navigator's top left corner, away from the dialog.
        QTest::mouseClick(rig.navigator, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(kSettle());
        QVERIFY(rig.dialog() && rig.dialog()->isVisible());
        // A count of 1 also rules out that the key or the click stacked a second overlay.
        QCOMPARE(KOverlayHost::of(rig.navigator)->count(), 1);
    }

    // The two addresses share host and path and differ only in the query, which is enough for the
    // browser button to be withheld.
    void changedNoticeOffersTheBrowser_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("web");
        QTest::newRow("profile page")
            << QByteArray("https://core.brisel.test/modules/profile/work_habits") << true;
        QTest::newRow("page with a query")
            << QByteArray("https://core.brisel.test/modules/profile/work_habits?x=1") << false;
    }
    void changedNoticeOffersTheBrowser()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, web);
        KHabitsEnv env;
        KUrlRecorder recorder;
        // The version given here replaces the default one, which is what turns the dialog into the
        // changed notice: it can be postponed but not accepted.
        NoticeRig rig(env,
                      KHabitsEnv::status("unasked", true, false, "2026-01-01", page.constData()));
        QVERIFY(kWaitFor([&] { return rig.dialog() && rig.dialog()->isVisible(); }));
        QCOMPARE(rig.text("work-habits-updated"),
                 QStringLiteral("The consent notice has changed. Open your profile in a browser "
                                "to read the current version."));
        QVERIFY(rig.button("work-habits-later"));
        QVERIFY(!rig.button("work-habits-activate"));
        QCOMPARE(rig.button("work-habits-web") != nullptr, web);
        if (web) {
            QCOMPARE(rig.button("work-habits-web")->text(), QStringLiteral("Open in browser"));
            rig.button("work-habits-web")->click();
            // Comparing the whole list catches a second opening as well as an altered address.
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl(QString::fromLatin1(page))});
        }
    }

    // The two failures differ on purpose in the closes column: a failed turn on keeps the dialog
    // open with an error, while a failed "not now" closes it all the same.
    void choicesCloseTheDialog_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closes");
        QTest::newRow("turn on") << QByteArray("work-habits-activate") << 200
                                 << QByteArray("{\"action\":\"consent\",\"choice\":\"on\"}")
                                 << true;
        QTest::newRow("turn on fails")
            << QByteArray("work-habits-activate") << 500
            << QByteArray("{\"action\":\"consent\",\"choice\":\"on\"}") << false;
        QTest::newRow("not now fails")
            << QByteArray("work-habits-later") << 500
            << QByteArray("{\"action\":\"consent\",\"choice\":\"later\"}") << true;
    }
    void choicesCloseTheDialog()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(bool, closes);
        KHabitsEnv env;
        // Echoes the choice, so a request with choice "on" gets status "on". The body says ok even
        // with code 500, so in the failing rows only the HTTP code signals the failure. httpStatus
        // is captured by value because the server runs the handler later, from the event loop.
        env.server->on("POST", KHabitsEnv::kPath, [httpStatus](const KLocalHttpRequest &request) {
            const QString choice = kjson::str(*kjson::parse(request.body), "choice");
            return KScript::json(httpStatus,
                                 "{\"ok\":true,\"status\":\"" + choice.toUtf8() + "\"}");
        });
        NoticeRig rig(env, KHabitsEnv::status("unasked", true, false));
        QVERIFY(kWaitFor([&] { return rig.dialog() && rig.dialog()->isVisible(); }));
        rig.button(button.constData())->click();
        // The request has to have arrived before at(0) is read below.
        QVERIFY(kWaitFor([&] { return env.calls("POST", "consent").size() == 1; }));
        QCOMPARE(kHabitsBody(env.calls("POST", "consent").at(0)), body);
        if (closes) {
            QVERIFY(kWaitFor([&] { return KOverlayHost::of(rig.navigator)->count() == 0; }));
            QVERIFY(!rig.dialog());
        } else {
            QVERIFY(kWaitFor([&] { return !rig.text("work-habits-error").isEmpty(); }));
            QCOMPARE(rig.text("work-habits-error"), QStringLiteral("Could not save your choice."));
            QVERIFY(rig.dialog());
        }
    }

    // Without a page the web button is gone. With the old notice, "paused" also loses its resume
    // button, while off and deleteAll stay: the user can still withdraw, but not start collection
    // again.
    void settingsButtonsFollowTheStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("updatedText");
        const QString web = QStringLiteral("work-habits-web");
        QTest::newRow("on") << KHabitsEnv::status("on", false, true)
                            << QStringList{"work-habits-paused", "work-habits-off",
                                           "work-habits-deleteAll", web}
                            << false;
        QTest::newRow("paused") << KHabitsEnv::status("paused", false, false)
                                << QStringList{"work-habits-resume", "work-habits-off",
                                               "work-habits-deleteAll", web}
                                << false;
        QTest::newRow("later") << KHabitsEnv::status("later", false, false)
                               << QStringList{"work-habits-on", "work-habits-deleteAll", web}
                               << false;
        QTest::newRow("unasked") << KHabitsEnv::status("unasked", false, false)
                                 << QStringList{"work-habits-on", "work-habits-deleteAll", web}
                                 << false;
        // The null page makes KHabitsEnv::status() leave the page member out of the answer
        // altogether.
        QTest::newRow("paused, old notice, no page")
            << KHabitsEnv::status("paused", false, false, "2026-01-01", nullptr)
            << QStringList{"work-habits-off", "work-habits-deleteAll"} << true;
        QTest::newRow("off, old notice")
            << KHabitsEnv::status("off", false, false, "2026-01-01", nullptr)
            << QStringList{"work-habits-deleteAll"} << true;
    }
    void settingsButtonsFollowTheStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(QStringList, buttons);
        QFETCH(bool, updatedText);
        KHabitsEnv env;
        SettingsRig rig(env, status);
        // Waits for the complete list, so the label below is read only once the page shows the
        // expected state.
        QVERIFY(kWaitFor([&] { return rig.buttons() == buttons; }));
        QCOMPARE(!rig.text("work-habits-updated").isEmpty(), updatedText);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("posts");
        QTest::newRow("cancel") << QByteArray("work-habits-cancel") << 0;
        QTest::newRow("confirm") << QByteArray("work-habits-confirm") << 1;
    }
    // Follows one click on deleteAll through the confirmation to the server. Cancel must send
    // nothing; confirm must send exactly one delete_all.
    void deleteAsksFirst()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, posts);
        KHabitsEnv env;
        env.server->on("POST", KHabitsEnv::kPath,
                       KScript::json(200, "{\"ok\":true,\"status\":\"off\"}"));
        SettingsRig rig(env, KHabitsEnv::status("paused", false, false, "2026-01-01", nullptr));
        QVERIFY(kWaitFor([&] { return rig.button("work-habits-deleteAll"); }));
        rig.button("work-habits-deleteAll")->click();
        QVERIFY(kWaitFor([&] { return rig.button(answer.constData()); }));
        QCOMPARE(rig.text("work-habits-confirm-text"),
                 QStringLiteral("Delete all usage records, suggestions, and habit notes? "
                                "Collection will be turned off."));
        QCOMPARE(rig.button("work-habits-confirm")->text(), QStringLiteral("Delete everything"));
        // Neither Escape nor a click outside answers it.
        QWidget *confirmDialog = rig.window.findChild<QWidget *>("work-habits-confirm-dialog");
        QVERIFY(confirmDialog);
        // Sent straight to the confirmation, so the key reaches it whatever widget has the focus.
        QTest::keyClick(confirmDialog, Qt::Key_Escape);
        QTest::mouseClick(rig.navigator, Qt::LeftButton, {}, QPoint(5, 5));
        kDrainEvents();
        QVERIFY(rig.button(answer.constData()) && rig.button(answer.constData())->isVisible());
        QCOMPARE(KOverlayHost::of(rig.navigator)->count(), 1);
        rig.button(answer.constData())->click();
        QVERIFY(kWaitFor([&] { return KOverlayHost::of(rig.navigator)->count() == 0; }));
        // With posts 0 this holds at once, so it proves nothing for cancel. The settling and the
        // exact count after it are what catch a late or repeated request.
        QVERIFY(kWaitFor([&] { return env.calls("POST", "delete_all").size() >= posts; }));
        QVERIFY(kSettle());
        QCOMPARE(env.calls("POST", "delete_all").size(), posts);
        if (posts)
            QCOMPARE(kHabitsBody(env.calls("POST", "delete_all").at(0)),
                     QByteArray("{\"action\":\"delete_all\"}"));
        // Deleting also turns collection off, yet it does so through the one delete_all request,
        // with no consent post beside it.
        QCOMPARE(env.calls("POST", "consent").size(), 0);
    }

    // The open page stays bound to the account it was opened for.
    void anotherAccountLeavesThePageUnavailable()
    {
        KHabitsEnv env;
        SettingsRig rig(env, KHabitsEnv::status("on", false, true));
        QVERIFY(kWaitFor([&] { return !rig.buttons().isEmpty(); }));
        // The environment signed in id 7 with token T1; this switches to id 8. The server still
        // answers "on", so the unavailable text comes from the change of account and not from the
        // status.
        kAwait(KSession::instance().signIn("T2", kjson::parse("{\"id\":8}")->as_object()));
        QVERIFY(kWaitFor([&] { return BriselWorkHabits::instance().consent().loaded(); }));
        QVERIFY(kWaitFor([&] {
            return rig.text("work-habits-status-text") == u"This feature is unavailable.";
        }));
        QCOMPARE(rig.buttons(), QStringList());
    }

    // The profile's entry shows the status and opens the page; nothing while unavailable.
    void profileTileOpensTheSettings()
    {
        KHabitsEnv env;
        NoticeRig rig(env, KHabitsEnv::status("paused", false, false));
        QWidget *profile = KScreenRegistry::make(QStringLiteral("ProfileScreen"));
        rig.navigator->push(profile);
        QVERIFY(kWaitFor([&] { return rig.button("work-habits-settings"); }));
        QCOMPARE(rig.text("work-habits-settings-status"), QStringLiteral("Paused"));
        rig.button("work-habits-settings")->click();
        QVERIFY(kWaitFor(
            [&] { return rig.navigator->top()->objectName() == u"WorkHabitsSettingsPage"; }));
        // The pointer is kept while the settings page lies on top. isHidden() reads the tile's own
        // hidden flag, whereas isVisible() would also be false just because a page above covers
        // the profile.
        auto *tile = profile->findChild<QWidget *>(QStringLiteral("work-habits-tile"));
        QVERIFY(tile && !tile->isHidden());
        kAwait(KSession::instance().signOut());
        QVERIFY(kWaitFor([&] { return tile->isHidden(); }));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc code has to be included after
// the class definition.
QTEST_MAIN(TestWorkHabitsUi)
#include "tst_work_habits_ui.moc"
