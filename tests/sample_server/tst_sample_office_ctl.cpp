// The sample company's work-queue controls: the rights the boot reads, a request answered
// with a one-time code, its confirm (once), a wrong code, slot counts out of range, a task's
// log in the office's language, and the detail data behind the rooms' tabs.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "handlers/office.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office.h"
#include "screens/hosts/office_screen.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace {

// Builds the first of the two steps. The answer to such a request brings the id and the code that
// a "confirm" has to send back.
kjson::Object request(const char *action, const char *task, std::optional<int> arg = {})
{
    kjson::Object body{{"op", "request"}, {"action", action}, {"task", task}};
    // Tests whether an argument was given, not its value, so 0 is sent. The check of zero slots
    // below depends on that.
    if (arg)
        body["arg"] = *arg;
    return body;
}

} // namespace

// The first slots look at the sample's answers alone; the last one drives the same controls
// through the real windows. All share one sample, and requests made by an earlier slot stay behind
// in it.
class TestSampleOfficeCtl : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    QJsonObject doc(const QString &call, const QString &lang,
                    const QString &host = QStringLiteral("core.brisel.test")) const
    {
        return kSampleOfficeDocument(*m_sample, host, call, lang, {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanupTestCase()
    {
        m_sample.reset();
        m_env.reset();
    }

    void rightsAndTwoSteps()
    {
        // "can" says that the controls may be used and "dry" that they only simulate, which is why
        // the confirmed request below ends as "dry_run".
        const QJsonObject ctl = doc("ctl", "en");
        QVERIFY(ctl.value("can").toBool());
        QVERIFY(ctl.value("dry").toBool());

        OfficeV3Source source;
        auto post = [&](kjson::Object body) { return kAwait(source.post("ctl", "en", body)); };
        const kjson::Object asked = post(request("defer", "velmail-filters", 30));
        QVERIFY(kjson::isTrue(kjson::at(asked, "ok")));
        QVERIFY(kjson::isTrue(kjson::at(asked, "dry")));
        // The id is fixed in the sample and written out again in both confirmations below.
        QCOMPARE(kjson::integer(kjson::at(asked, "id")), 41);
        const QString code = kjson::str(kjson::at(asked, "code"));
        QCOMPARE(code.size(), 6);

        // A wrong code is refused but does not use up the request: the right code still works
        // straight afterwards.
        kjson::Object wrong{{"op", "confirm"}, {"id", 41}, {"code", "000000"}};
        QCOMPARE(kjson::str(kjson::at(post(wrong), "error")), QString("bad_code"));
        kjson::Object right{{"op", "confirm"}, {"id", 41}, {"code", kjson::jstr(code)}};
        const kjson::Object done = post(right);
        QVERIFY(kjson::isTrue(kjson::at(done, "ok")));
        QCOMPARE(kjson::str(kjson::at(done, "state")), QString("dry_run"));
        // A code serves once.
        QCOMPARE(kjson::str(kjson::at(post(right), "error")), QString("bad_code"));

        // The values just outside the allowed 1 to 6. The refusal names both limits, so a caller
        // can show them.
        for (int count : {0, 7}) {
            const kjson::Object refused = post(request("slots", "", count));
            QCOMPARE(kjson::str(kjson::at(refused, "error")), QString("range"));
            QCOMPARE(kjson::integer(kjson::at(refused, "min")), 1);
            QCOMPARE(kjson::integer(kjson::at(refused, "max")), 6);
        }
        // A count inside the limits gets through, so the refusals above come from the range and
        // not from the action.
        QVERIFY(kjson::isTrue(kjson::at(post(request("slots", "", 4)), "ok")));
        // Reading a log is a single step: the lines come with the first answer, without a code to
        // confirm. It is asked in Japanese to show that the lines follow the language of the call.
        const kjson::Object log =
            kAwait(source.post("ctl", "jp", request("view", "web-shop-banner")));
        QCOMPARE(kjson::strings(kjson::at(log, "lines")).size(), 3);
        QVERIFY(kjson::strings(kjson::at(log, "lines")).at(1).contains(u"開始"));
    }

    void theRoomsHaveTheirDetails_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"pt", "jp", "en"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void theRoomsHaveTheirDetails()
    {
        QFETCH(QString, lang);
        const QJsonObject v3 = doc("v3", lang);
        const QJsonObject vps = v3.value("vps").toObject();
        const QJsonArray tasks = vps.value("tasks").toArray();
        QCOMPARE(tasks.size(), 5);
        // The running tasks are counted and all states are collected in one pass, as the checks
        // below need an exact number of one and only the presence of others.
        int running = 0;
        QStringList states;
        for (const QJsonValue &task : tasks) {
            running += task.toObject().value("state").toString() == u"running" ? 1 : 0;
            states.append(task.toObject().value("state").toString());
        }
        QCOMPARE(running, 2);
        QVERIFY(states.contains("quota") && states.contains("queue"));
        // Start times are moved to the present.
        const qint64 started = qint64(tasks.at(0).toObject().value("started").toDouble());
        // The first task has to have started 1140 seconds, or 19 minutes, before now, give or take
        // less than a minute. With the clock at 10000 a start at 8860 gives a difference of 0. A
        // fixed time in the sample would drift out of this range.
        QVERIFY(qAbs(QDateTime::currentSecsSinceEpoch() - started - 1140) < 60);
        for (const char *part : {"today", "hours", "resolver", "slots"})
            QVERIFY2(vps.contains(QLatin1String(part)), part);
        const QJsonObject builds = v3.value("builds").toObject();
        QCOMPARE(builds.value("hours").toObject().value("ok").toArray().size(), 24);
        QCOMPARE(v3.value("reception").toObject().value("waiting").toArray().size(), 15);
        QCOMPARE(v3.value("reception").toObject().value("serving").toArray().size(), 2);
        const QJsonObject fronts = v3.value("fronts").toObject();
        // Counts the sales of one room only; sales of other rooms may be added without touching
        // this number.
        int dx = 0;
        for (const QJsonValue &sale : fronts.value("sales").toArray())
            dx += sale.toObject().value("room").toString() == u"dx:42" ? 1 : 0;
        QCOMPARE(dx, 3);
        QCOMPARE(fronts.value("sales_total").toObject().value("flow").toArray().size(), 24);
        const QJsonObject arcade =
            v3.value("games").toObject().value("games").toArray().at(0).toObject();
        QCOMPARE(arcade.value("players").toInt(), 11);
        QCOMPARE(arcade.value("roster").toArray().size(), 10);
        // Counts room entries, not people: somebody listed in this room twice would add 2.
        int myApp = 0;
        for (const QJsonValue &person :
             v3.value("occupancy").toObject().value("people").toArray()) {
            for (const QJsonValue &room : person.toObject().value("rooms").toArray())
                myApp += room.toObject().value("key").toString() == u"saas:my_app" ? 1 : 0;
        }
        QCOMPARE(myApp, 45);
        QCOMPARE(doc("world", lang).value("events").toArray().size(), 3);
    }

    /// The office of the core company with the detail window open on the server room's "now",
    /// the products' lobby's "sales" and a queued task's "details" with its controls and the
    /// confirmation over them, in a wide and a narrow window. With BRISEL_PICTURES set the
    /// pictures are written there.
    void windowsOverTheSampleOffice()
    {
        // Sends requests for the core company's host to the sample server. It has to be set before
        // the view starts asking for anything.
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + m_sample->origin());
        // Makes core the current company without the view's input having to carry it. This and the
        // host mapping stay in shared instances when the slot ends, so a slot added after this one
        // would start with them.
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse(R"({"key":"core","name":"Core","host":"core.brisel.test"})").value()));
        // Outlives the views of both passes, which hold a pointer to it.
        OfficeV3Source source;
        const QString pictures = qEnvironmentVariable("BRISEL_PICTURES");
        for (const QSize size : {QSize(1920, 1080), QSize(420, 860)}) {
            // The navigator is resized along with the window, so the overlays are laid out for the
            // new size too.
            m_env->window->resize(size);
            m_env->navigator->resize(size);
            AiOfficeViewInput input;
            input.source = &source;
            input.lang = QStringLiteral("en");
            input.v3 = true;
            input.host.baseUrl = QStringLiteral("https://core.brisel.test");
            auto *view = new AiOfficeV2View(input, m_env->window.get());
            // QVERIFY leaves the function when it fails, so the deletion is tied to the scope. It
            // also removes the first pass's view before the second is made.
            const auto gone = qScopeGuard([view] { delete view; });
            view->resize(size);
            view->show();
            QVERIFY(kWaitFor(
                [&] { return view->ready() && view->v3Layer() && view->v3Layer()->loaded; },
                120000));
            // A ready view may still be baking its pictures; waiting for the end keeps them from
            // changing while the windows are grabbed.
            QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
            // Gives the open detail window on the wanted tab, or null when no such window came up
            // or things did not settle. Callers have to check it before use.
            auto open = [&](const QString &room, std::shared_ptr<office_world::OActor> actor,
                            const QString &tab) -> ai_office::AiOfficeModalBody * {
                // Whatever an earlier step left open is closed and its events are worked off
                // first, so the window found below is the new one.
                m_env->overlays()->dismissAll();
                kDrainEvents();
                // The selection is set before v3Modal(), which is told neither room nor actor. The
                // state holds the actor weakly, as the lock() further down shows, so the layer has
                // to keep it alive.
                view->v3State().selActor = actor;
                view->v3State().selRoom = room;
                view->v3Modal(0);
                auto *body =
                    qobject_cast<ai_office::AiOfficeModalBody *>(view->v3Ui()->modalWindow.data());
                if (body)
                    body->setTab(tab);
                // What the tab asks the sample server for is shown before the picture.
                return kSettle() ? body : nullptr;
            };
            auto grab = [&](const QString &name) {
                const QImage picture = m_env->window->grab().toImage();
                // A failed comparison marks the test as failed but returns only from this lambda.
                // The sizes agree at a device pixel ratio of 1, since a grab is measured in device
                // pixels.
                QCOMPARE(picture.size(), size);
                if (pictures.isEmpty())
                    return;
                // The width keeps the two passes apart: "server-now-1920.png" and
                // "server-now-420.png".
                picture.save(QDir(pictures).filePath(
                    QStringLiteral("%1-%2.png").arg(name).arg(size.width())));
                // The whole page of the window, beyond what its scroll box shows.
                QWidget *body = view->v3Ui()->modalWindow.data();
                if (QWidget *page =
                        body ? body->findChild<QWidget *>("office-detail-page") : nullptr)
                    page->grab().toImage().save(QDir(pictures).filePath(
                        QStringLiteral("%1-%2-page.png").arg(name).arg(size.width())));
            };
            ai_office::AiOfficeModalBody *server = open("server", nullptr, "now");
            QVERIFY(server);
            // The label is found by its text, so all texts are collected; a failure then prints
            // what the window did show.
            QStringList shown;
            for (QLabel *label : server->findChildren<QLabel *>())
                shown.append(label->text());
            QVERIFY2(shown.contains("MAC MINI 1"), qPrintable(shown.join(" | ")));
            grab("server-now");
            QVERIFY(open("saaslobby", nullptr, "sales"));
            grab("lobby-sales");
            QVERIFY(open("saas:my_app", nullptr, "now"));
            grab("my-app-now");
            const std::shared_ptr<office_world::OActor> *queued =
                view->v3Layer()->actors.find("t8c4e02");
            // find() gives a pointer to the layer's own entry, null for an unknown key, so it is
            // checked before it is dereferenced below.
            QVERIFY(queued);
            // With an actor selected the room stays empty, so the window is about the task.
            ai_office::AiOfficeModalBody *task = open(QString(), *queued, "details");
            QVERIFY(task);
            auto *defer = task->findChild<QAbstractButton *>("office-ctl-defer");
            QVERIFY(defer);
            QCOMPARE(task->findChild<QLabel *>("office-ctl-title")->text(),
                     QString("Operator controls · dry run"));
            grab("task-details");
            defer->click();
            // The dialog comes only after the server has answered the click with a code. The count
            // is tested first, as an empty host has no surface at index -1.
            QVERIFY(kWaitFor([&] {
                KOverlayHost *host = m_env->overlays();
                QWidget *top = host->count() ? host->surfaceAt(host->count() - 1) : nullptr;
                return top && top->findChild<QLineEdit *>("office-ctl-typed");
            }));
            QVERIFY(kSettle());
            KOverlayHost *host = m_env->overlays();
            QWidget *dialog = host->surfaceAt(host->count() - 1);
            const QString code = dialog->findChild<QLabel *>("office-ctl-code")->text();
            // The six characters of the code are shown in two groups, as in "123 456", which makes
            // seven with the space at index 3.
            QCOMPARE(code.size(), 7);
            QCOMPARE(code.at(3), QChar(' '));
            grab("task-confirm");
            // The code is typed without its space, as the server gave it. The copy is needed
            // because remove() changes the string it is called on.
            dialog->findChild<QLineEdit *>("office-ctl-typed")
                ->setText(QString(code).remove(QChar(' ')));
            dialog->findChild<QAbstractButton *>("office-ctl-confirm")->click();
            QVERIFY(kWaitFor([&] { return m_env->snack() == u"Simulated: nothing changed."; }));
            // A task row of the hub closes the window and selects the task's figure.
            ai_office::AiOfficeModalBody *hub = open("hub", nullptr, "now");
            QVERIFY(hub);
            QWidget *row = hub->findChild<QWidget *>("office-detail-row");
            QVERIFY(row);
            // A real mouse click, as the row is looked up as a plain widget without a click() to
            // call. The point lies just inside its corner.
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
            // The window pointer turns null once the window is gone, so this waits for the row to
            // have closed it.
            QVERIFY(kWaitFor([&] { return !view->v3Ui()->modalWindow; }));
            const std::shared_ptr<office_world::OActor> selected = view->v3State().selActor.lock();
            // The weak selection may have expired and an actor may carry no v3 data; both are
            // checked before the key is read.
            QVERIFY(selected && office_world::OV3Layer::v3of(*selected));
            QCOMPARE(office_world::OV3Layer::v3of(*selected)->key, QString("t7f3a21"));
            // Closes what is still open before the guard deletes the view, so the next size starts
            // without overlays.
            m_env->overlays()->dismissAll();
            kDrainEvents();
        }
    }
};

QTEST_MAIN(TestSampleOfficeCtl)
#include "tst_sample_office_ctl.moc"
