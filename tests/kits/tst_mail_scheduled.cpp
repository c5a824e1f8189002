/*
 * Checks the list of scheduled sends and the dialog that picks a send time. The environment serves
 * the list from a member that tests may change, pushes the screen and waits for its first load. A
 * test then presses controls by object name, waits for the screen's actionEnded signal and
 * compares the requests the server received with what the screen shows. Signal spies have to exist
 * before the press whose outcome they await.
 */
#include "mail_test_env.h"

#include "core/detach.h"
#include "kits/mail/common_views.h"
#include "kits/mail/scheduled_screen.h"
#include "kits/mail/send_job.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace mail_test;

namespace {

// The texts go into the JSON unescaped, so id and subject must not contain quotes or backslashes.
// The fire time is sent as milliseconds since the epoch.
QByteArray item(const char *id, const char *subject, int attachments, const QDateTime &when)
{
    return "{\"id\":\"" + QByteArray(id) + "\",\"to\":\"diretoria@velmar.test\",\"subject\":\"" +
           subject +
           "\",\"preview\":\"Bom dia\",\"fireAt\":" + QByteArray::number(when.toMSecsSinceEpoch()) +
           ",\"attachCount\":" + QByteArray::number(attachments) + "}";
}

// Returns the first match that is not hidden inside its window, or null. Hidden widgets of the
// same name are passed over, so a test does not act on a view the user cannot see.
template <typename T>
T *shown(QWidget *root, const QString &key)
{
    for (T *each : root->findChildren<T *>(key)) {
        if (each->isVisibleTo(root->window()))
            return each;
    }
    return nullptr;
}

struct ScheduledEnv : MailEnv {
    ScheduledEnv()
    {
        when = QDateTime::currentDateTime().addDays(2);
        // The list is joined anew for each request, so a test that edits it decides what the next
        // reload brings. The handler holds this, so the environment has to stay where it was
        // built.
        server->on("GET", kApi + "scheduled", [this](const KLocalHttpRequest &) {
            return KScript::json(200, "{\"scheduled\":[" + list.join(',') + "]}");
        });
        // Three cases in one list: a send with attachments, one without a subject and a plain one.
        // All share one fire time two days ahead.
        list = {item("s1", "Resumo semanal", 3, when), item("s2", "", 0, when),
                item("s3", "Convite", 0, when)};
        screen = new velmail::ScheduledScreen();
        // The push is started without being awaited here; the wait below is what holds the
        // constructor until the list is there.
        kDetach(navigator->push(screen), QStringLiteral("test"));
        kWaitFor([this] { return screen->items().has_value(); });
    }
    template <typename T>
    T *find(const QString &key) const
    {
        return shown<T>(window.get(), key);
    }
    // Waits for the button to show up and returns false if it does not. A disabled button ignores
    // click(), yet the result is still true, so tests check isEnabled() on their own.
    bool press(const QString &key)
    {
        QAbstractButton *button = nullptr;
        if (!kWaitFor([&] { return (button = find<QAbstractButton>(key)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    /// Taps the painted control of that name (a chip).
    bool tap(const QString &key)
    {
        QWidget *target = nullptr;
        if (!kWaitFor([&] { return (target = find<QWidget>(key)) != nullptr; }))
            return false;
        // Sends a real mouse press and release to the middle of the widget, since the target need
        // not be a button with a click() method.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        return true;
    }
    // Gives the label texts in child order, or an empty list if the dialog is not shown.
    [[nodiscard]] QStringList dialogTexts(const char *key) const
    {
        QStringList out;
        if (QWidget *dialog = find<QWidget>(QString::fromLatin1(key)))
            for (QLabel *label : dialog->findChildren<QLabel *>())
                out.append(label->text());
        return out;
    }
    QDateTime when;
    // Raw JSON objects, one for each send, in the order the server returns them.
    QList<QByteArray> list;
    velmail::ScheduledScreen *screen = nullptr;
};

} // namespace

class TestMailScheduled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first row starts on a Monday and expects the Monday a week later, not the same day. It
    // also crosses a month end.
    void presetTimes_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("tomorrow");
        QTest::addColumn<QDateTime>("monday");
        // 2026-11-30 is a Monday, 2026-12-06 a Sunday.
        QTest::newRow("monday, month end") << QDateTime(QDate(2026, 11, 30), QTime(10, 15, 42))
                                           << QDateTime(QDate(2026, 12, 1), QTime(8, 0))
                                           << QDateTime(QDate(2026, 12, 7), QTime(8, 0));
        // On a Sunday tomorrow is Monday, so both presets give the same time.
        QTest::newRow("sunday") << QDateTime(QDate(2026, 12, 6), QTime(23, 59))
                                << QDateTime(QDate(2026, 12, 7), QTime(8, 0))
                                << QDateTime(QDate(2026, 12, 7), QTime(8, 0));
        // A Thursday at 07:00: the preset is still the next day at 8:00, not 8:00 today, and both
        // results fall in the new year.
        QTest::newRow("new year's eve") << QDateTime(QDate(2026, 12, 31), QTime(7, 0))
                                        << QDateTime(QDate(2027, 1, 1), QTime(8, 0))
                                        << QDateTime(QDate(2027, 1, 4), QTime(8, 0));
    }
    void presetTimes()
    {
        QFETCH(QDateTime, now);
        const velmail::SchedulePresets presets = velmail::schedulePresets(now);
        QTEST(presets.tomorrow8, "tomorrow");
        QTEST(presets.monday8, "monday");
        // Unlike the other two, this preset keeps the seconds: 10:15:42 gives 11:15:42.
        QCOMPARE(presets.inOneHour, now.addSecs(3600));
    }

    void cardsShowTheSends()
    {
        ScheduledEnv env;
        QCOMPARE(env.screen->items()->size(), 3);
        QWidget *s1 = env.find<QWidget>("velmail-sched-card-s1");
        QWidget *s2 = env.find<QWidget>("velmail-sched-card-s2");
        QVERIFY(s1 && s2);
        QCOMPARE(s1->findChild<QLabel *>("velmail-sched-subject")->text(),
                 QStringLiteral("Resumo semanal"));
        QCOMPARE(s1->findChild<QLabel *>("velmail-sched-attach")->text(), QStringLiteral("3"));
        // The time is read through the accessible name, which must match what fmtWhen gives for
        // the fire time served.
        QCOMPARE(s1->findChild<QWidget *>("velmail-sched-when")->accessibleName(),
                 velmail::fmtWhen(env.when));
        QCOMPARE(s1->findChild<QLabel *>("velmail-sched-detail")->text(),
                 QStringLiteral("To: diretoria@velmar.test · Bom dia"));
        QCOMPARE(s2->findChild<QLabel *>("velmail-sched-subject")->text(),
                 QStringLiteral("(no subject)"));
        // With an attachCount of 0 the label is not built at all, so the check is for null and not
        // for an empty text.
        QVERIFY(!s2->findChild<QLabel *>("velmail-sched-attach"));
        QCOMPARE(env.find<QPushButton>("velmail-sched-cancel-s1")->text(),
                 QStringLiteral("Cancel send"));
    }

    void sendNowReloadsAndBumps()
    {
        ScheduledEnv env;
        env.server->on("POST", kApi + "scheduled/send-now", KScript::json(200, "{\"ok\":true}"));
        QSignalSpy bumped(&env.state(), &velmail::AppState::changed);
        QSignalSpy ended(env.screen, &velmail::ScheduledScreen::actionEnded);
        // Taken out before the press, as the server would do after sending. The reload that
        // follows the action then returns two sends and the card of s1 has to go.
        env.list.removeFirst();
        QVERIFY(env.press("velmail-sched-send-s1"));
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("scheduled/send-now").last()), QByteArray("{\"id\":\"s1\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Sent ✓"));
        // Other parts learn of the send through this signal; the test asks for at least one and
        // leaves the exact number open.
        QVERIFY(bumped.size() >= 1);
        // The first load and the reload. The POST to scheduled/send-now is not counted under this
        // path.
        QCOMPARE(env.to("scheduled").size(), 2);
        QCOMPARE(env.screen->items()->size(), 2);
        QVERIFY(!env.find<QWidget>("velmail-sched-card-s1"));
        QVERIFY(env.screen->busy().isEmpty());
    }

    void rescheduleAsksForATime()
    {
        ScheduledEnv env;
        env.server->on("POST", kApi + "scheduled/reschedule", KScript::json(200, "{\"ok\":true}"));
        QSignalSpy ended(env.screen, &velmail::ScheduledScreen::actionEnded);
        // Dismissed: nothing is sent.
        QVERIFY(env.press("velmail-sched-resched-s1"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-sch-dialog"); }));
        QVERIFY(env.dialogTexts("velmail-sch-dialog").contains(QStringLiteral("Reschedule send")));
        QCOMPARE(env.find<QPushButton>("velmail-sch-ok")->text(), QStringLiteral("Reschedule"));
        QVERIFY(env.press("velmail-sch-cancel"));
        // Dismissing the dialog ends the action as well, so the signal arrives although no request
        // was made.
        QVERIFY(ended.wait());
        QCOMPARE(env.to("scheduled/reschedule").size(), 0);

        QVERIFY(env.press("velmail-sched-resched-s1"));
        // Taken before the tap, so it is a lower bound whatever moment the preset is worked out
        // from.
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(env.tap("velmail-sch-preset-0"));
        QVERIFY(env.press("velmail-sch-ok"));
        QVERIFY(ended.wait());
        const QList<KLocalHttpRequest> sent = env.to("scheduled/reschedule");
        QCOMPARE(sent.size(), 1);
        const kjson::Object body = kjson::parse(sent.first().body)->as_object();
        QCOMPARE(kjson::str(kjson::at(body, "id")), QStringLiteral("s1"));
        const qint64 fireAt = kjson::at(body, "fireAt")->to_number<qint64>();
        // The second of slack admits a time cut to whole seconds: from 10:00:00.400 the limit is
        // 10:59:59.400, so 11:00:00.000 passes.
        QVERIFY(fireAt >= before.addSecs(3600).toMSecsSinceEpoch() - 1000);
        QVERIFY(fireAt <= QDateTime::currentDateTime().addSecs(3600).toMSecsSinceEpoch());
        QCOMPARE(env.snack(), QStringLiteral("Rescheduled to ") +
                                  velmail::fmtWhen(QDateTime::fromMSecsSinceEpoch(fireAt)));
        // The first load and the reload after the accepted change; the dismissed dialog caused
        // none.
        QCOMPARE(env.to("scheduled").size(), 2);
    }

    void aTimeTooSoonIsRefused()
    {
        ScheduledEnv env;
        std::optional<QDateTime> chosen;
        bool closed = false;
        // The coroutine gets its pointers as parameters, which are copied into its frame. Captures
        // would live in the lambda, a temporary that is gone once this statement ends, while the
        // dialog is still open.
        kDetach(
            [](QWidget *context, std::optional<QDateTime> *out, bool *done) -> QCoro::Task<void> {
                QCoro::Task<std::optional<QDateTime>> asking = velmail::showScheduleDialog(
                    context, QDateTime::currentDateTime().addSecs(5), QStringLiteral("Go"),
                    QStringLiteral("Soon"), QStringLiteral("No attachments"));
                *out = co_await std::move(asking);
                *done = true;
            }(env.screen, &chosen, &closed),
            QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-sch-dialog"); }));
        // Five seconds ahead already brings up the warning, and confirming such a time shows a
        // notice and leaves the dialog open.
        QVERIFY(env.find<QWidget>("velmail-sch-warning"));
        QVERIFY(env.press("velmail-sch-ok"));
        QVERIFY(kWaitFor([&] { return env.snack() == u"pick a time in the future"; }));
        QVERIFY(!closed);
        QVERIFY(env.find<QWidget>("velmail-sch-dialog"));
        QVERIFY(env.tap("velmail-sch-preset-1"));
        QVERIFY(env.press("velmail-sch-ok"));
        // A separate flag tells that the dialog has returned, since an empty optional alone could
        // not be told from one still open.
        QVERIFY(kWaitFor([&] { return closed; }));
        QCOMPARE(chosen, velmail::schedulePresets(QDateTime::currentDateTime()).tomorrow8);
    }

    void cancelAsksWithTheSubject()
    {
        ScheduledEnv env;
        env.server->on("POST", kApi + "scheduled/cancel", KScript::json(200, "{\"ok\":true}"));
        QSignalSpy ended(env.screen, &velmail::ScheduledScreen::actionEnded);
        QVERIFY(env.press("velmail-sched-cancel-s2"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-confirm"); }));
        // s2 has an empty subject, so the question shows the same placeholder as its card.
        QCOMPARE(env.dialogTexts("velmail-confirm"), (QStringList{"Cancel send", "(no subject)"}));
        QVERIFY(env.press("velmail-confirm-cancel"));
        QVERIFY(ended.wait());
        QCOMPARE(env.to("scheduled/cancel").size(), 0);
        QVERIFY(env.press("velmail-sched-cancel-s2"));
        // No wait for the dialog is needed here, because press() waits for the button itself.
        QVERIFY(env.press("velmail-confirm-ok"));
        QVERIFY(ended.wait());
        QCOMPARE(kBodyOf(env.to("scheduled/cancel").last()), QByteArray("{\"id\":\"s2\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Scheduled send cancelled"));
    }

    void theBusyMarkMovesToTheNewestAction()
    {
        ScheduledEnv env;
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The exchanges are stored unanswered, so the test decides when and in which order the two
        // calls end.
        env.server->onRaw("POST", kApi + "scheduled/send-now",
                          [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
                              held.append(std::move(exchange));
                          });
        QSignalSpy ended(env.screen, &velmail::ScheduledScreen::actionEnded);
        QVERIFY(env.press("velmail-sched-send-s1"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(env.screen->busy(), QStringLiteral("s1"));
        QVERIFY(!env.find<QPushButton>("velmail-sched-send-s1")->isEnabled());
        QVERIFY(
            env.find<QWidget>("velmail-sched-card-s1")->findChild<QWidget *>("velmail-sched-busy"));
        QVERIFY(env.press("velmail-sched-send-s2"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(env.screen->busy(), QStringLiteral("s2"));
        // The screen marks one id at a time: starting s2 frees the button of s1 even though its
        // call is still open.
        QVERIFY(env.find<QPushButton>("velmail-sched-send-s1")->isEnabled());
        QVERIFY(!env.find<QPushButton>("velmail-sched-send-s2")->isEnabled());
        // The first call ends with a failure: its notice, and the mark stays on s2.
        held.at(0)->respondJson(500, "{\"error\":\"boom\",\"message\":\"Falhou.\"}");
        QVERIFY(ended.wait());
        QVERIFY(!env.snack().isEmpty());
        // The end of an older action must not clear a mark that has passed to a newer one; the
        // mark goes when s2 itself is answered.
        QCOMPARE(env.screen->busy(), QStringLiteral("s2"));
        held.at(1)->respondJson(200, "{\"ok\":true}");
        QVERIFY(ended.wait());
        QVERIFY(env.screen->busy().isEmpty());
    }

    void emptyAndFailedLoads()
    {
        {
            // The inner block destroys this environment and its server before the second one is
            // built.
            MailEnv env;
            env.server->on("GET", kApi + "scheduled", KScript::json(200, "{\"scheduled\":[]}"));
            auto *screen = new velmail::ScheduledScreen();
            kDetach(env.navigator->push(screen), QStringLiteral("test"));
            QVERIFY(kWaitFor(
                [&] { return shown<velmail::KEmpty>(screen, "velmail-scheduled-empty"); }));
            QCOMPARE(shown<velmail::KEmpty>(screen, "velmail-scheduled-empty")->title(),
                     QStringLiteral("No scheduled sends."));
        }
        MailEnv env;
        int reads = 0;
        env.server->on("GET", kApi + "scheduled", [&reads](const KLocalHttpRequest &) {
            // The second read fails and the others succeed: first load, failing refresh, then the
            // reload that recovers.
            return ++reads == 2
                       ? KScript::json(500, "{\"error\":\"boom\",\"message\":\"Falhou.\"}")
                       : KScript::json(200, "{\"scheduled\":[" +
                                                item("s1", "A", 0, QDateTime::currentDateTime()) +
                                                "]}");
        });
        auto *screen = new velmail::ScheduledScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->items().has_value(); }));
        // The bar's refresh: the failure hides the list behind the error pane; then it is back.
        QToolButton *refresh = shown<QToolButton>(env.window.get(), "velmail-scheduled-refresh");
        QVERIFY(refresh);
        refresh->click();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        screen->reload();
        // The count is part of the condition so that the wait cannot end before the third request
        // has reached the server.
        QVERIFY(kWaitFor([&] { return reads == 3 && !screen->showsFailure(); }));
        QVERIFY(shown<QWidget>(screen, "velmail-sched-card-s1"));
    }
};

QTEST_MAIN(TestMailScheduled)
#include "tst_mail_scheduled.moc"
