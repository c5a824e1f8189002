/*
 * Drives the shared StockOperator in three ways: through a StockOperatorStation in the window,
 * through the scan page that opens when there is none, and by direct calls. init() sets up a
 * loopback server that answers the GET with the badge rule, a scan POST by its code and a withdraw
 * by its badge. A typical test places a station, starts an action with withStockOperator(), waits
 * until it asks for a badge, then scans, cancels or pauses. The detached coroutine writes into a
 * shared OperatorRun, which the test polls.
 */
#include "screen_test_env.h"

#include "manual_clock.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/model/dadi_api.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/hid_scanner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QWindow>

namespace {

const QString kStockPath = QStringLiteral("/api/mobile/v1/stock.php");

QHash<QString, QString> formOf(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    QByteArray body = request.body;
    // In form data a plus means a space, and QUrlQuery leaves it as it is. The swap has to come
    // before decoding so that a real plus, sent as %2B, survives: a+b%2Bc turns into "a b+c". A
    // name sent twice keeps its last value.
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

/// A running `withStockOperator`: the badges its action was given and its outcome.
struct OperatorRun {
    QList<std::optional<QString>> sent;
    // An empty answer can mean still running or ended without a result, so tests wait for this
    // flag before they read answer.
    bool done = false;
    std::optional<kjson::Object> answer;
};

// The arguments are taken by value because a coroutine copies them into its frame, where they stay
// valid after the caller has returned; references to the caller's locals could dangle after a
// suspension. The shared run lets either side finish first, and the QPointer turns null if the
// widget goes.
QCoro::Task<void> runWithOperator(std::shared_ptr<OperatorRun> run, QPointer<QWidget> context,
                                  QString lang, QByteArray reply)
{
    // The captures live in this object and not in the frame of the coroutine it starts, so it has
    // to outlive its calls; the move below hands it to withStockOperator().
    StockOperatorAction action =
        [run, reply](std::optional<QString> badge) -> QCoro::Task<kjson::Object> {
        run->sent.append(badge);
        co_return kjson::parse(reply)->as_object();
    };
    QCoro::Task<std::optional<kjson::Object>> running =
        withStockOperator(context, DadiS(lang), std::move(action));
    run->answer = co_await std::move(running);
    run->done = true;
}

} // namespace

/// Who operates a shared floor device: the operator state's rules, the station's scans against
/// a loopback workspace, and actions run again under a badge.
class TestDadiOperator : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    /// Answers of the scan POST by code; the code "HOLD" answers after 2 s.
    QHash<QString, QByteArray> m_scanAnswers;

    StockOperator &op() { return StockOperator::instance(); }

    // Waits until the station has learnt the server's rule. An action started before that would
    // find required() unknown and run its first pass without a badge.
    StockOperatorStation *placeStation(const QString &lang = "en")
    {
        auto *content = new QLabel("Receiving");
        auto *station = new StockOperatorStation(DadiS(lang), content);
        m_env->place(station);
        kWaitFor([&] { return op().required().has_value(); });
        return station;
    }
    std::shared_ptr<OperatorRun> run(QWidget *context, const QByteArray &reply,
                                     const QString &lang = "en")
    {
        auto started = std::make_shared<OperatorRun>();
        kDetach(runWithOperator(started, context, lang, reply), "operator run");
        return started;
    }
    // Enters at HidScanner, like a burst from a keyboard scanner, so the way from there to the
    // station is tested too; scanText() starts at the station itself.
    static void wedge(const QString &text)
    {
        HidScanner::instance().handleBurst(text, QStringLiteral("enter"), int(text.size()), 8.0);
    }
    // Holds each POST to the path, stock moves included, so a test that sends moves has to filter
    // by action.
    QList<QHash<QString, QString>> scanPosts() const
    {
        QList<QHash<QString, QString>> posts;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kStockPath)) {
            if (request.method == "POST")
                posts.append(formOf(request));
        }
        return posts;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_scanAnswers = {
            {"EMP-0042",
             R"({"ok":true,"kind":"badge","operator":{"name":"Ana Souza","photo_url":"/uploads/people/7.jpg"}})"},
            {"EMP-9999", R"({"ok":true,"kind":"badge_error","error":"Crachá inativo"})"},
            {"MAT-7", R"({"ok":true,"kind":"material"})"},
            {"HOLD", R"({"ok":true,"kind":"badge","operator":{"name":"Late"}})"},
        };
        // A station placed in a test therefore learns that a badge is required and that the idle
        // time is 90 s, not the default 120.
        m_env->server->on(
            "GET", kStockPath,
            KScript::json(200, R"({"operator_required":true,"operator_idle_seconds":90})"));
        m_env->server->on("POST", kStockPath, [this](const KLocalHttpRequest &request) {
            const QHash<QString, QString> form = formOf(request);
            // A stock move: recorded under a badge the workspace knows, refused without one.
            if (form.value("action") == QLatin1String("withdraw")) {
                return form.value("operator_payload") == QLatin1String("EMP-0042")
                           ? KScript::json(200, R"({"ok":true,"operator_name":"Ana"})")
                           : KScript::json(200, R"({"ok":false,"operator_required":true,)"
                                                R"("error":"Crachá obrigatório"})");
            }
            // What is left is a scan. BROKEN is picked out first because it needs a status of 500,
            // which the table of bodies can't express; a code missing from the table, unlike
            // EMP-9999, gets a bare ok of false.
            const QString code = form.value("qr_payload");
            if (code == QLatin1String("BROKEN"))
                return KScript::json(500, R"({"error":"down"})");
            KScript script = KScript::json(200, m_scanAnswers.value(code, R"({"ok":false})"));
            return code == QLatin1String("HOLD") ? script.withDelay(2000) : script;
        });
    }
    void cleanup()
    {
        // Test clocks capture locals by reference, and a failed check returns before the test's
        // own reset, so the clock is put back here in any case.
        StockOperator::setClock({});
        m_env.reset();
    }

    // Idle seconds are held between 15 and 1800, so 5 becomes 15 and 99999 becomes 1800. A
    // fraction is cut off, 90.7 to 90. A number sent as text counts as absent and gives the
    // default 120.
    void rememberTakesTheIdleTime_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<int>("idle");
        QTest::newRow("below the least") << QByteArray(R"({"operator_idle_seconds":5})") << 15;
        QTest::newRow("above the most") << QByteArray(R"({"operator_idle_seconds":99999})") << 1800;
        QTest::newRow("fraction") << QByteArray(R"({"operator_idle_seconds":90.7})") << 90;
        QTest::newRow("text") << QByteArray(R"({"operator_idle_seconds":"90"})") << 120;
        QTest::newRow("absent") << QByteArray(R"({"operator_required":false})") << 120;
    }
    void rememberTakesTheIdleTime()
    {
        QFETCH(QByteArray, meta);
        QFETCH(int, idle);
        op().remember(kjson::parse(meta)->as_object());
        QCOMPARE(op().idle(), std::chrono::seconds(idle));
    }

    void sessionChangeForgetsEverything()
    {
        StockOperatorStation *station = placeStation();
        QCOMPARE(op().required(), std::optional<bool>(true));
        op().identify("EMP-0042", kjson::parse(R"({"name":"Ana Souza"})")->as_object());
        station->chooseIdle(600);
        QVERIFY(station->idleEntries().contains("600 s ✓"));
        // Signing in changes the session. The rule goes back to unknown rather than false, the
        // chosen 600 s fall back to 120, and the station's list follows.
        kAwait(KSession::instance().signIn("T2", kjson::parse(R"({"id":7})")->as_object()));
        QVERIFY(!op().code());
        QVERIFY(!op().required().has_value());
        QCOMPARE(op().idle(), std::chrono::seconds(120));
        QVERIFY(station->idleEntries().contains("120 s ✓"));
    }

    void idleOperatorIsForgotten()
    {
        // The next access after the idle time forgets, even before the timer.
        std::chrono::milliseconds now{1'000'000};
        StockOperator::setClock([&now] { return now; });
        // 5 is raised to 15, so the operator is still there after 14 s and gone at 15 s. Reading
        // code() at 14 s doesn't extend the time, or the last check would fail.
        op().remember(kjson::parse(R"({"operator_idle_seconds":5})")->as_object());
        op().identify("EMP-0042", {});
        now += std::chrono::seconds(14);
        QVERIFY(op().code());
        now += std::chrono::seconds(1);
        QVERIFY(!op().code());

        // And the timer forgets without an access.
        KManualClock clock;
        StockOperator::setClock([&clock] { return clock.now(); });
        op().identify("EMP-0042", {});
        clock.advance(std::chrono::seconds(14));
        // touch() starts the 15 s again: 14 + 14 = 28 s after the badge the operator still stands,
        // and 1 s later, 15 s after the touch, the time is up.
        op().touch();
        clock.advance(std::chrono::seconds(14));
        QVERIFY(op().code());
        const int before = op().changes();
        clock.advance(std::chrono::seconds(1));
        // Watches changes() instead of code(), because code() itself forgets an expired operator
        // and would hide a timer that never fired.
        QVERIFY(kWaitFor([&] { return op().changes() > before; }));
        StockOperator::setClock({});
        QVERIFY(!op().code());
    }

    void stationBadgeLetsTheActionRun_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("toast");
        QTest::newRow("en") << "en"
                            << "Recorded as Ana";
        QTest::newRow("jp") << "jp"
                            << "Ana さんの操作として記録しました";
        QTest::newRow("pt") << "pt"
                            << "Registrado por Ana";
        QTest::newRow("tl") << "tl"
                            << "Recorded as Ana";
    }
    void stationBadgeLetsTheActionRun()
    {
        QFETCH(QString, lang);
        QFETCH(QString, toast);
        // The station speaks English in each row while the action gets the row's language, so the
        // toast has to follow the action's texts and not the station's.
        StockOperatorStation *station = placeStation("en");
        auto started = run(station->content(), R"({"ok":true,"operator_name":"Ana"})", lang);
        // Required and nobody identified: no request until a badge.
        QVERIFY(kWaitFor([&] { return op().waiting(); }));
        QVERIFY(started->sent.isEmpty());
        QCOMPARE(station->barColor(), QColor("#FFF7ED"));
        QCOMPARE(station->statusText(), QString("Scan your badge"));
        QVERIFY(station->cancelButton()->isVisible());

        wedge("EMP-0042");
        QVERIFY(kWaitFor([&] { return started->done; }));
        const QList<QHash<QString, QString>> posts = scanPosts();
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].value("action"), QString("scan_operator"));
        QCOMPARE(posts[0].value("qr_payload"), QString("EMP-0042"));
        // A single entry: the action ran once, with the badge, and not before it.
        QCOMPARE(started->sent, (QList<std::optional<QString>>{QString("EMP-0042")}));
        QVERIFY(started->answer);
        QCOMPARE(station->secondText(), QString("Operator: Ana Souza"));
        QVERIFY(kWaitFor([&] { return station->barColor() == QColor("#EFF6FF"); }));
        QVERIFY(station->exitButton()->isVisible());
        QCOMPARE(m_env->snack(), toast);
        QCOMPARE(m_env->snackColour(), QColor("#0F766E"));
    }

    // Cancelling has to finish the coroutine, not leave it waiting: done is set, answer stays
    // empty, the action is never called and no scan is posted.
    void cancelEndsTheWaitingAction()
    {
        StockOperatorStation *station = placeStation();
        auto started = run(station->content(), R"({"ok":true})");
        QVERIFY(kWaitFor([&] { return station->cancelButton()->isVisible(); }));
        QTest::mouseClick(station->cancelButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return started->done; }));
        QVERIFY(!started->answer);
        QVERIFY(started->sent.isEmpty());
        QVERIFY(scanPosts().isEmpty());
        QVERIFY(kWaitFor([&] { return !station->cancelButton()->isVisible(); }));
    }

    void withoutAStationTheScanPageAsks()
    {
        auto *screen = new QLabel("Stock move");
        m_env->place(screen);
        // Not known to be required: the first pass is sent without a badge.
        auto started = std::make_shared<OperatorRun>();
        // Refuses the pass without a badge with operator_required, which is what makes
        // withStockOperator() open the scan page.
        StockOperatorAction action =
            [started](std::optional<QString> badge) -> QCoro::Task<kjson::Object> {
            started->sent.append(badge);
            co_return kjson::parse(
                badge ? R"({"ok":true})"
                      : R"({"operator_required":true,"error":"Crachá obrigatório"})")
                ->as_object();
        };
        // The closure is a temporary that dies with this statement while its coroutine runs on, so
        // it captures nothing and takes all it needs as parameters, which are copied into the
        // frame.
        kDetach(
            [](std::shared_ptr<OperatorRun> run, QPointer<QWidget> context,
               StockOperatorAction act) -> QCoro::Task<void> {
                QCoro::Task<std::optional<kjson::Object>> running =
                    withStockOperator(context, DadiS("en"), std::move(act));
                run->answer = co_await std::move(running);
                run->done = true;
            }(started, screen, action),
            "operator run");

        DadiQrScanPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = m_env->window->findChild<DadiQrScanPage *>();
            return page && page->isVisible();
        }));
        QCOMPARE(page->title(), QString("Scan your badge"));
        QVERIFY(page->errorBanner()->isVisible());
        QCOMPARE(static_cast<QLabel *>(page->errorBanner())->text(), QString("Crachá obrigatório"));
        QCOMPARE(op().required(), std::optional<bool>(true));
        page->field()->setText("EMP-0042");
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return started->done; }));
        QCOMPARE(started->sent, (QList<std::optional<QString>>{std::nullopt, QString("EMP-0042")}));
        QVERIFY(started->answer);
        QVERIFY(m_env->snack().isEmpty()); // no name anywhere
    }

    void refusedBadgesAndItemCodesWhileWaiting()
    {
        StockOperatorStation *station = placeStation();
        auto started = run(station->content(), R"({"ok":true})");
        QVERIFY(kWaitFor([&] { return op().waiting(); }));

        wedge("EMP-9999");
        QVERIFY(kWaitFor([&] { return station->error().has_value(); }));
        QCOMPARE(station->statusText(), QString("Crachá inativo"));
        QCOMPARE(station->statusColor(), QColor("#B91C1C"));
        QVERIFY(op().waiting());
        QVERIFY(!started->done);

        // A scan during a running one is ignored, so without this wait MAT-7 could be lost.
        QVERIFY(kWaitFor([&] { return !station->busy(); }));
        wedge("MAT-7");
        // The answer is ok but its kind is no badge: the prompt comes back in the error colour and
        // the action keeps waiting.
        QVERIFY(kWaitFor(
            [&] { return !station->busy() && station->statusText() == "Scan your badge"; }));
        QCOMPARE(station->statusColor(), QColor("#B91C1C"));
        QVERIFY(op().waiting());

        QTest::mouseClick(station->cancelButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return started->done; }));
    }

    void lateAndFailedScans()
    {
        StockOperatorStation *station = placeStation();
        // An answer held past "Sign out" is dropped.
        kDetach(station->scanText("HOLD"), "scan");
        // True straight after the call: scanText() marks the station busy before it first waits
        // for the network.
        QVERIFY(station->busy());
        // A scan while busy is ignored.
        kAwait(station->scanText("EMP-0042"));
        QCOMPARE(station->generation(), 1);
        station->signOut();
        QVERIFY(kWaitFor([&] { return !station->busy(); }, 6000));
        QVERIFY(!op().code());
        QVERIFY(!station->error());
        QCOMPARE(scanPosts().size(), 1);

        // A failing request forgets the operator and says so.
        op().identify("EMP-0042", {});
        kAwait(station->scanText("BROKEN"));
        QCOMPARE(station->statusText(), QString("Unable to load."));
        QVERIFY(!op().code());
    }

    void aScanAnsweredUnderAnotherWorkspaceIdentifiesNobody()
    {
        StockOperatorStation *station = placeStation();
        kDetach(station->scanText("HOLD"), "scan");
        QVERIFY(station->busy());
        auto other = KWorkspace::fromJson(
            kjson::parse(R"({"key":"beta","name":"Beta","host":"beta.brisel.test"})").value());
        // Switches the workspace while HOLD is under way; its badge belongs to the old one and has
        // to be dropped without an error.
        KWorkspaceStore::instance().applyEphemeral(*other);
        QVERIFY(kWaitFor([&] { return !station->busy(); }, 6000));
        QVERIFY(!op().code());
        QVERIFY(!station->error());
    }

    void pausingForgetsTheOperator()
    {
        StockOperatorStation *station = placeStation();
        auto started = run(station->content(), R"({"ok":true})");
        QVERIFY(kWaitFor([&] { return op().waiting(); }));
        op().identify("EMP-0042", kjson::parse(R"({"name":"Ana Souza"})")->as_object());
        QVERIFY(kWaitFor([&] { return started->done; }));
        QCOMPARE(station->secondText(), QString("Operator: Ana Souza"));

        // Focus going to another window keeps the operator.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(op().code());

        // Minimising forgets, and a waiting action ends with nothing.
        op().clear();
        auto waiting = run(station->content(), R"({"ok":true})");
        QVERIFY(kWaitFor([&] { return op().waiting(); }));
        QWindow *handle = m_env->window->windowHandle();
        QVERIFY(handle);
        // Emitted by hand, so the window isn't really minimised; what listens to the signal reacts
        // as if it were.
        Q_EMIT handle->visibilityChanged(QWindow::Minimized);
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        QVERIFY(!waiting->answer);
        QVERIFY(kWaitFor([&] { return station->secondText() == "Scan a badge or an item QR"; }));
    }

    void scansGoToTheTopmostStation()
    {
        StockOperatorStation *pageStation = placeStation();
        auto *dialogStation = new StockOperatorStation(DadiS("en"), new QLabel("Receive"), true);
        KOverlayHost *host = KOverlayHost::of(m_env->window.get());
        kDetach(host->showDialog(dialogStation), "dialog");
        QVERIFY(kWaitFor([&] { return dialogStation->isVisible(); }));
        QCOMPARE(op().currentStation(), dialogStation);
        kAwait(op().scan("EMP-0042"));
        // generation() tells which station took the scan: 1 for the dialog, 0 for the page below.
        // The operator it finds is shared by both.
        QCOMPARE(dialogStation->generation(), 1);
        QCOMPARE(pageStation->generation(), 0);
        QCOMPARE(op().code(), std::optional<QString>("EMP-0042"));
    }

    void aMoveIsRecordedUnderTheScannedBadge()
    {
        StockOperatorStation *station = placeStation();
        QCOMPARE(op().idle(), std::chrono::seconds(90));
        kAwait(station->scanText("EMP-9999"));
        QCOMPARE(station->statusText(), QString("Crachá inativo"));
        kAwait(station->scanText("EMP-0042"));
        QCOMPARE(station->secondText(), QString("Operator: Ana Souza"));
        StockOperatorAction action =
            [](std::optional<QString> badge) -> QCoro::Task<kjson::Object> {
            DadiPairs fields{{"action", "withdraw"}, {"item_id", "7"}};
            if (badge)
                fields.append({"operator_payload", *badge});
            QCoro::Task<DadiFormReply> posting = DadiApi::instance().postForm(kStockPath, fields);
            const DadiFormReply reply = co_await std::move(posting);
            co_return reply.body;
        };
        // The operator is known by now, so nothing is asked and the first pass already carries the
        // badge.
        const std::optional<kjson::Object> answer =
            kAwait(withStockOperator(station->content(), DadiS("en"), action));
        QVERIFY(answer);
        QCOMPARE(m_env->snack(), QString("Recorded as Ana"));
        // Sent once, under the badge scanned before.
        QList<QString> badges;
        // Three POSTs have gone out: two scans and one withdraw. Only the last is collected, and a
        // withdraw without a badge would show up as a dash.
        for (const QHash<QString, QString> &post : scanPosts()) {
            if (post.value("action") == QLatin1String("withdraw"))
                badges.append(post.value("operator_payload", "-"));
        }
        QCOMPARE(badges, (QList<QString>{"EMP-0042"}));
    }
};

QTEST_MAIN(TestDadiOperator)
#include "tst_dadi_operator.moc"
