/*
 * Drives the fleet enrolment screen through a loopback server and a clock that the tests move by
 * hand. GET answers with m_page and POST with m_post, both read when a request arrives, so a test
 * sets them before the step that sends. open() pushes a screen and waits for its first page; the
 * tests then press widgets found by object name and compare the requests sent, the cards shown and
 * the snack bar. Time passes for the periodic reload when a test advances m_clock, which makes the
 * GET counts exact.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/organisation/fleet_enroll_screen.h"
#include "screens/organisation/organisation_palette.h"
#include "ui/kit/chips.h"
#include "ui/kit/panes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Loads and decisions share this one path, which is why sent() has to tell them apart by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/fleet_enroll_page.php");

// Reads the fixture afresh on every call and edits that local value, so one test's change cannot
// leak into another. The edit gets the root object, so the fixture's root must be a JSON object.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("organisation/fleet_enroll.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Finds a fixture row by its id and returns it by value, since the parsed fixture ends with this
// function. An id that no row has gives an empty object, which callers would then read as a device
// without details.
kjson::Object request(qint64 id)
{
    const boost::json::value value = kFixtureJson(QStringLiteral("organisation/fleet_enroll.json"));
    for (const kjson::Object &row : kjson::objects(kjson::at(value.as_object(), "rows"))) {
        if (kjson::integer(row, "id") == id)
            return row;
    }
    return {};
}

} // namespace

// QtTest runs init() and cleanup() around every test function and around each data row, so no
// screen or request log passes from one to the next.
class TstFleetEnroll : public QObject {
    Q_OBJECT
private:
    // Made before the environment and released after it, so the clock is there for as long as the
    // screens are.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // What the server answers now.
    QByteArray m_page;
    // What the server answers to a POST. init() does not reset it, so a test that posts sets it
    // before pressing the button.
    KScript m_post;

    // Stores the body before pushing the screen, because the first load may ask for it at once.
    // The wait ends when a page has been read, so this helper suits answers that load; the drain
    // afterwards lets the cards be built before a test looks for them. A focus of 0 means no
    // focused request.
    FleetEnrollScreen *open(qint64 focus = 0, const QByteArray &body = page())
    {
        m_page = body;
        auto *screen = new FleetEnrollScreen(focus);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value(); });
        kDrainEvents();
        return screen;
    }
    // Counts run from the start of the test, or from the last clearRequests(), and cover all
    // screens opened since.
    [[nodiscard]] QList<KLocalHttpRequest> sent(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }
    // Searches the whole window and not just the screen, so dialogs are reached too. Gives null
    // when nothing has that name and type, which the tests use to prove absence.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // A missing button records a failure and leaves this helper, but the calling test goes on.
    // QAbstractButton::click() does nothing on a disabled button, so a press that has no effect
    // shows up in the checks that follow.
    void click(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
        kDrainEvents();
    }
    // Empty text stands for "no snack bar", so the tests can use it both to wait for a notice and
    // to prove silence.
    [[nodiscard]] QString snackText() const
    {
        KSnackBar *bar = KSnackBar::current(m_env->window.get());
        return bar ? bar->text() : QString();
    }
    [[nodiscard]] QColor snackColor() const
    {
        KSnackBar *bar = KSnackBar::current(m_env->window.get());
        return bar ? bar->background() : QColor();
    }

private Q_SLOTS:
    // The handlers capture this and read the members at request time, so a test can change the
    // answer between two loads without registering again.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) { return m_post; });
    }
    void cleanup()
    {
        m_env.reset();
        m_clock.reset();
    }

    void formats()
    {
        // Only the six-character code is split into two groups of three; five and seven characters
        // come back unchanged.
        QCOMPARE(fleet::code(QStringLiteral("ABC123")), QStringLiteral("ABC 123"));
        QCOMPARE(fleet::code(QStringLiteral("ABCDE")), QStringLiteral("ABCDE"));
        QCOMPARE(fleet::code(QStringLiteral("ABCDEFG")), QStringLiteral("ABCDEFG"));
        // Zero and negative times are raised to one minute, and part minutes are cut off: 3599 s
        // is 59.98 minutes and shows 59. From 3600 s on the value is in hours, with the given unit
        // joined on without a blank.
        const QList<std::pair<double, QString>> times{
            {0, "1 min"},     {-5, "1 min"},  {59, "1 min"},
            {3599, "59 min"}, {3600, "1hrs"}, {7200, "2hrs"},
        };
        for (const auto &[seconds, shown] : times)
            QCOMPARE(fleet::duration(seconds, QStringLiteral("hrs")), shown);

        QCOMPARE(fleet::hardware(
                     FleetDevice::fromJson(kjson::object(kjson::at(request(42), "info"))), "Disk"),
                 QStringList({"i5 ×6", "RAM 16.0 GB", "Disk PM9A1 256 GB NVMe"}));
        // Cores null: the CPU alone; memory as text: no memory line.
        QCOMPARE(fleet::hardware(
                     FleetDevice::fromJson(kjson::object(kjson::at(request(43), "info"))), "Disk"),
                 QStringList({"Ryzen"}));
        // With neither vendor nor model there is still a word to show.
        QCOMPARE(fleet::what(FleetDevice()), QStringLiteral("PC"));
        QCOMPARE(fleet::what(FleetDevice::fromJson(kjson::object(kjson::at(request(42), "info")))),
                 QStringLiteral("Lenovo M70q"));
    }

    void cardsReadOnlyAndEmpty()
    {
        open();
        QVERIFY(find(QStringLiteral("fleet-pending-42")));
        QVERIFY(find(QStringLiteral("fleet-pending-43")));
        QVERIFY(find(QStringLiteral("fleet-approve-42")));
        QVERIFY(!find(QStringLiteral("fleet-read-only")));
        // The warning loses its own sign and gets one leading sign.
        auto *warnings = find(QStringLiteral("fleet-warnings"));
        QVERIFY(warnings);
        QStringList texts;
        for (const QLabel *label : warnings->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("⚠ UUID duplicado\n⚠ Already pc-07 reinstall?")));
        QCOMPARE(find<QLabel>(QStringLiteral("fleet-state"))->text(),
                 QStringLiteral("Online · expires in 2h"));

        // Decided: installed is blue with its fleet host; an unknown status is grey by its name;
        // the time falls back to the creation time. A row that is no object is skipped.
        QCOMPARE(find(QStringLiteral("fleet-done-36"))
                     ->findChild<KChipLabel *>(QStringLiteral("fleet-status"))
                     ->chipStyle()
                     .tone.fg,
                 QColor(orgpal::kInstalled));
        QCOMPARE(find(QStringLiteral("fleet-done-36"))
                     ->findChild<QLabel *>(QStringLiteral("fleet-installed-host"))
                     ->text(),
                 QStringLiteral("→ PC-07"));
        QWidget *expired = find(QStringLiteral("fleet-done-35"));
        QCOMPARE(
            expired->findChild<KChipLabel *>(QStringLiteral("fleet-status"))->chipStyle().tone.fg,
            QColor(orgpal::kOtherStatus));
        QCOMPARE(expired->findChild<QLabel *>(QStringLiteral("fleet-done-meta"))->text(),
                 QStringLiteral("#35 · IP 10.0.0.3 · 15/12 10:12"));
        // The pattern demands digits up to the end, so inner widgets such as "fleet-done-meta" are
        // not counted. The four are 42, 43, 36 and 35.
        QCOMPARE(m_env->window
                     ->findChildren<QWidget *>(QRegularExpression("^fleet-(pending|done)-\\d+$"))
                     .size(),
                 4);
        QVERIFY(kUnnamedControls(find(QStringLiteral("FleetEnrollScreen"))).isEmpty());

        // Not allowed to decide: the note, no buttons. No rows: the empty state, no heading.
        m_env->navigator->pop();
        // The members are erased and not set to false or []: an absent permission must read as
        // "may not decide" and absent rows as an empty list. The earlier screen is popped first,
        // so its cards cannot answer the lookups.
        open(0, page([](boost::json::object &o) {
                 o.erase("can_decide");
                 o.erase("rows");
             }));
        QVERIFY(find(QStringLiteral("fleet-read-only")));
        QVERIFY(!find(QStringLiteral("fleet-approve-42")));
        QVERIFY(find(QStringLiteral("fleet-empty")));
        QVERIFY(!find(QStringLiteral("fleet-recent")));
    }

    void focusAndGoneNoticeOnce()
    {
        open();
        // A focus of 0 must leave the parameter out and not send "focus=0".
        QVERIFY(!sent("GET").first().rawQuery.contains("focus"));
        QVERIFY(snackText().isEmpty());
        m_env->navigator->pop();
        m_env->server->clearRequests();

        // Request 35 is already decided, so opening it from a link brings the notice, while its
        // card among the decided ones still takes the focus.
        FleetEnrollScreen *screen = open(35);
        QCOMPARE(sent("GET").first().queryValue(QStringLiteral("focus")), QStringLiteral("35"));
        QCOMPARE(snackText(), QStringLiteral("Request gone"));
        QCOMPARE(snackColor(), QColor(orgpal::kFocus));
        QVERIFY(screen->focusCard());
        QCOMPARE(screen->focusCard()->objectName(), QStringLiteral("fleet-done-35"));

        // Later loads do not say it again.
        KSnackBar::hide(m_env->window.get());
        // The count of two GETs proves that the reload really happened, so the missing snack is
        // not just a load that never ran.
        m_clock->advance(std::chrono::milliseconds(FleetEnrollScreen::kPeriodMs));
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 2);
        QVERIFY(snackText().isEmpty());
    }

    void periodicReload()
    {
        open();
        QCOMPARE(sent("GET").size(), 1);
        // Stops one millisecond short of the period, then adds that millisecond, which pins the
        // reload to the exact limit.
        m_clock->advance(std::chrono::milliseconds(FleetEnrollScreen::kPeriodMs - 1));
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 1);
        m_clock->advance(1ms);
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 2);

        // Covered: nothing; back on show: one at once.
        kDetach(m_env->navigator->push(new QWidget), QStringLiteral("cover"));
        kDrainEvents();
        // Three periods pass under the cover; a timer that kept running would have raised the
        // count above 2.
        m_clock->advance(std::chrono::milliseconds(FleetEnrollScreen::kPeriodMs * 3));
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 2);
        m_env->navigator->pop();
        kDrainEvents();
        // Adds no time, so the third GET comes from the screen being shown again and not from
        // another period.
        m_clock->advance(0ms);
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 3);

        // Nothing while the reject dialog is open.
        click(QStringLiteral("fleet-reject-42"));
        QVERIFY(find(QStringLiteral("fleet-reject-dialog")));
        // A reload here could replace the rows under the open dialog, so even two full periods
        // must leave the count at 3.
        m_clock->advance(std::chrono::milliseconds(FleetEnrollScreen::kPeriodMs * 2));
        QVERIFY(kSettle());
        QCOMPARE(sent("GET").size(), 3);
    }

    void rejectPostsAndTakesTheAnswersRows()
    {
        FleetEnrollScreen *screen = open();
        // The rows member is present but empty, so it replaces the list and the screen goes to its
        // empty state without another GET.
        m_post = KScript::json(200, R"({"ok":true,"rows":[]})");
        click(QStringLiteral("fleet-reject-42"));
        click(QStringLiteral("fleet-reject-confirm"));
        QVERIFY(kWaitFor([this] { return !sent("POST").isEmpty(); }));
        QVERIFY(kSettle());
        // The body is compared byte for byte, so member order, the id as a number and the empty
        // reason all count.
        QCOMPARE(sent("POST").first().body,
                 QByteArray(R"({"action":"decide","id":42,"decision":"reject","reason":""})"));
        QVERIFY(screen->requests().isEmpty());
        QVERIFY(find(QStringLiteral("fleet-empty")));
        QCOMPARE(snackText(), QStringLiteral("Rejected."));
        QCOMPARE(snackColor(), QColor(KTheme::kSnackPositive));
        QVERIFY(!screen->busy());

        // An answer without rows keeps the shown ones.
        m_env->navigator->pop();
        // Opened again because the first screen's list is now empty; the server still serves the
        // four fixture rows.
        screen = open();
        m_post = KScript::json(200, R"({"ok":true})");
        click(QStringLiteral("fleet-reject-43"));
        // The blanks around the reason are trimmed before sending: "  old  " goes out as "old".
        find<QLineEdit>(QStringLiteral("fleet-reject-reason"))->setText(QStringLiteral("  old  "));
        click(QStringLiteral("fleet-reject-confirm"));
        QVERIFY(kSettle());
        QCOMPARE(sent("POST").last().body,
                 QByteArray(R"({"action":"decide","id":43,"decision":"reject","reason":"old"})"));
        QCOMPARE(screen->requests().size(), 4);
    }

    // The last row keeps the page's own label for the code, yet expects the connection text:
    // without an answer there is no code to look up.
    void rejectFailures_data()
    {
        QTest::addColumn<bool>("ownLabel");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("shown");
        QTest::newRow("own label") << true << false << "Code does not match";
        QTest::newRow("generic") << false << false << "Failed: check_mismatch";
        QTest::newRow("no answer") << true << true << "No connection";
    }
    void rejectFailures()
    {
        QFETCH(bool, ownLabel);
        QFETCH(bool, dropped);
        QFETCH(QString, shown);
        // Taking out "e_check_mismatch" forces the general wording, which carries the bare code.
        FleetEnrollScreen *screen = open(0, page([ownLabel](boost::json::object &o) {
                                             if (!ownLabel)
                                                 o["labels"].as_object().erase("e_check_mismatch");
                                         }));
        m_post = dropped ? KScript::dropped() : KScript::json(409, R"({"error":"check_mismatch"})");
        click(QStringLiteral("fleet-reject-42"));
        click(QStringLiteral("fleet-reject-confirm"));
        QVERIFY(kWaitFor([this] { return !snackText().isEmpty(); }));
        QCOMPARE(snackText(), shown);
        QCOMPARE(snackColor(), QColor(orgpal::kReject));
        // A failed decision changes nothing: all four rows stay, and the card's buttons work again
        // for another try.
        QCOMPARE(screen->requests().size(), 4);
        QVERIFY(!screen->busy());
        QVERIFY(find<QAbstractButton>(QStringLiteral("fleet-approve-42"))->isEnabled());
    }

    // One dialog goes through a missing tick, a refusal and a success, so later steps rely on the
    // entries left by earlier ones.
    void approveDialog()
    {
        open();
        click(QStringLiteral("fleet-approve-42"));
        QVERIFY(find(QStringLiteral("fleet-approve-dialog")));
        QCOMPARE(find<QLabel>(QStringLiteral("fleet-approve-header"))->text(),
                 QStringLiteral("Lenovo M70q · #42 · SN1 · 10.0.0.9"));
        // Not confirmed: the error line, nothing sent.
        click(QStringLiteral("fleet-approve-go"));
        QCOMPARE(find<QLabel>(QStringLiteral("fleet-approve-error"))->text(),
                 QStringLiteral("Tick the check first"));
        // Settles before counting, so a request sent late would still be seen.
        QVERIFY(kSettle());
        QVERIFY(sent("POST").isEmpty());

        // Refused: the error inside, entries kept, pressable again.
        m_post = KScript::json(409, R"({"error":"check_mismatch"})");
        find<QCheckBox>(QStringLiteral("fleet-approve-confirm"))->setChecked(true);
        find<QLineEdit>(QStringLiteral("fleet-approve-host"))->setText(QStringLiteral(" pc-07 "));
        // No mode "comercial" among the choices: none shows and "comercial" is sent.
        QCOMPARE(find<QComboBox>(QStringLiteral("fleet-approve-mode"))->currentIndex(), -1);
        click(QStringLiteral("fleet-approve-go"));
        QVERIFY(kWaitFor([this] { return !sent("POST").isEmpty(); }));
        QVERIFY(kSettle());
        // The host is trimmed in the body, while the field keeps the text as typed. Fields left
        // blank are sent as empty strings and not left out.
        QCOMPARE(sent("POST").first().body,
                 QByteArray(R"({"action":"decide","id":42,"decision":"approve","check":"ABC123",)"
                            R"("hostname":"pc-07","mode":"comercial","note":"","printer_ip":""})"));
        QCOMPARE(find<QLabel>(QStringLiteral("fleet-approve-error"))->text(),
                 QStringLiteral("Code does not match"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("fleet-approve-host"))->text(),
                 QStringLiteral(" pc-07 "));
        QVERIFY(find<QAbstractButton>(QStringLiteral("fleet-approve-go"))->isEnabled());

        // Accepted: the dialog closes, the green snack, one quiet reload.
        const int gets = sent("GET").size();
        // The tick and the host are still in place from the refused try, so pressing the button
        // again is enough.
        m_post = KScript::json(200, R"({"ok":true})");
        click(QStringLiteral("fleet-approve-go"));
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("fleet-approve-dialog")); }));
        QVERIFY(kSettle());
        QCOMPARE(snackText(), QStringLiteral("Approved."));
        // The clock is not advanced in this test, so the one extra GET comes from the approval and
        // not from the period.
        QCOMPARE(sent("GET").size(), gets + 1);
    }
};

// The class with Q_OBJECT lives in this source file, so its generated .moc must be included here,
// after the class.
QTEST_MAIN(TstFleetEnroll)
#include "tst_fleet_enroll.moc"
