/*
 * Drives the program-wide scanner with made-up key events and checks where each read ends up: with
 * the accepting target of highest priority, in the dialog that holds the probe, or nowhere. init()
 * builds a fresh window with two target screens before each test, and the handlers there only
 * append to m_low and m_high. Keys carry invented time stamps counted from m_t, so speeds come out
 * exact; real time matters only where a test waits for silence, a notice, a flash or an overlay.
 * HidScanner::instance() outlives the tests and keeps its last read and label between them, so m_t
 * has to keep growing and no test may leave a probe behind.
 */
#include "scan_test_env.h"
#include "test_support.h"

#include "core/scan_normalize.h"
#include "l10n/s.h"
#include "shell/services.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_dialog.h"
#include "ui/scan/hid_scan_feedback.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// One delivery as a handler received it, kept so that a test can compare the text and the details
// of the read afterwards.
struct Got {
    QString text;
    ScanRead read;
};

// Opens and closes from the test: a handler that waits for it.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // `fail` decides how waitForGate() ends: true makes it throw, false lets it finish normally.
    void opened(bool fail);
};

// Counts the Enter presses that reach a widget.
class EnterSpy : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        // Never swallows the event, so the watched widget behaves as it would without the spy.
        return false;
    }
};

// Suspends until the gate's next opened(); one emitted before the wait began is missed. The
// exception ends up in the returned task and not at the place that emits the signal, so the code
// awaiting the task has to deal with it. The gate must live until then.
QCoro::Task<void> waitForGate(Gate *gate)
{
    const bool fail = co_await qCoro(gate, &Gate::opened);
    if (fail)
        throw std::runtime_error("refused");
}

} // namespace

// A slot with a matching _data slot runs once per row, and init() and cleanup() surround each row,
// so every row gets its own window and its own stretch of time.
class TestHidScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        KMotion::setFactor(0);
        QVERIFY(m_dir.isValid());
        m_services = KServices::forTests(m_dir.path());
    }
    void cleanupTestCase() { m_services.reset(); }

    void init()
    {
        S::setLang(QStringLiteral("en"));
        m_t += 100000; // far from the previous test's keys: a fresh burst
        m_low.clear();
        m_high.clear();
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        auto *layout = new QVBoxLayout(m_window.get());
        m_lowScreen = new QWidget(m_window.get());
        m_highScreen = new QWidget(m_window.get());
        m_button = new HidScanButton(m_highScreen);
        auto *highLayout = new QVBoxLayout(m_highScreen);
        highLayout->addWidget(m_button);
        m_ordinary = new QLineEdit(m_lowScreen);
        m_ordinary->setObjectName("ordinary");
        auto *lowLayout = new QVBoxLayout(m_lowScreen);
        lowLayout->addWidget(m_ordinary);
        layout->addWidget(m_lowScreen);
        layout->addWidget(m_highScreen);

        // Priority is left at its default here, and the tests count on that being below the 50 of
        // the other target.
        HidScanTarget::Options low;
        low.id = "low";
        low.labels = {{"en", "Low"}};
        // The condition reads the member each time it is asked, so a test can switch a target off
        // and on midway by setting the flag.
        low.acceptWhen = [this] { return m_lowAccepts; };
        m_lowTarget =
            new HidScanTarget(m_lowScreen, low, [this](const QString &t, const ScanRead &r) {
                m_low.append({t, r});
            });
        HidScanTarget::Options high;
        high.id = "high";
        // labels() expects the same two entries in its own table, because it also compares what
        // the scanner names as the active label.
        high.labels = {{"en", "Badge"}, {"jp", "バッジ"}};
        high.priority = 50;
        high.acceptWhen = [this] { return m_highAccepts; };
        m_highTarget =
            new HidScanTarget(m_highScreen, high, [this](const QString &t, const ScanRead &r) {
                m_high.append({t, r});
            });
        // The test object lives through all tests and silenceEndsBursts() changes these flags, so
        // they are set back here.
        m_lowAccepts = m_highAccepts = true;
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Activating the window may focus the line edit, and a focused text field changes what the
        // scanner does with keys. Each test starts without focus and sets it itself where it
        // matters.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QVERIFY(!QApplication::focusWidget());
    }
    void cleanup()
    {
        // Removed at once, so that the next test cannot take this notice for its own.
        if (auto *notice = ScanNotice::current())
            delete notice;
        m_window.reset();
        // A probe still set after the window is gone would take the reads of the next test away
        // from its targets.
        QVERIFY(!HidScanner::instance().hasProbe());
    }

    void burstGoesToHighestPriority()
    {
        QVERIFY(HidScanner::instance().installed());
        // Six characters 10 ms apart span 50 ms over five gaps, which gives the 10.0 ms per
        // character below. Enter follows at the same pace and delivers within the call, so the
        // lists can be compared without waiting.
        const quint64 last = kScanType(m_window.get(), "S-0003", m_t, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        QCOMPARE(m_high.size(), 1);
        QCOMPARE(m_high[0].text, QStringLiteral("S-0003"));
        QCOMPARE(m_high[0].read.suffix, QStringLiteral("enter"));
        QCOMPARE(m_high[0].read.msPerChar, 10.0);
        QVERIFY(m_low.isEmpty());
        QCOMPARE(HidScanner::instance().lastLabel(), QStringLiteral("Badge"));
    }

    void readsArriveRepaired_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("layout");
        // A US reader sends key positions. Shift with the semicolon key means ":" on a US layout
        // but "+" on a JIS one, and the US "=" key gives "^" there, so both signs have to be
        // mapped back.
        QTest::newRow("US reader on a JIS device") << "https+//core.brisel.test/a?b^1"
                                                   << "https://core.brisel.test/a?b=1"
                                                   << "us_on_jis";
        // These characters lie above 0x7F, so kScanType() sends them as Qt::Key_unknown; the
        // scanner has to go by the event's text. Narrowing them is no layout repair, so the layout
        // stays empty.
        QTest::newRow("full width") << QString::fromUtf8("ＳＴＫ－００１２") << "STK-0012"
                                    << "";
        // "]Q1" is a three-character symbology identifier put in front of the data; it is cut from
        // the text but stays in raw.
        QTest::newRow("AIM prefix") << "]Q1S-0003"
                                    << "S-0003"
                                    << "";
    }
    void readsArriveRepaired()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, layout);
        const quint64 last = kScanType(m_window.get(), typed, m_t, 5);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 5);
        QCOMPARE(m_high.size(), 1);
        QCOMPARE(m_high[0].text, text);
        QCOMPARE(m_high[0].read.layout, layout);
        QCOMPARE(m_high[0].read.raw, typed);
    }

    void configCodeIsRecordedNotDelivered()
    {
        HidScanner &scanner = HidScanner::instance();
        // The label depends on which tests ran before, so it is remembered here and not compared
        // with a fixed text.
        const QString labelBefore = scanner.lastLabel();
        // Sixteen times "A" is recognised as a configuration code: it becomes the last read, but
        // no handler is called and the last label stays as it was.
        const quint64 last = kScanType(m_window.get(), QString(16, u'A'), m_t, 5);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 5);
        QVERIFY(m_high.isEmpty() && m_low.isEmpty());
        QVERIFY(scanner.lastRead());
        QCOMPARE(scanner.lastRead()->text, QString(16, u'A'));
        QCOMPARE(scanner.lastLabel(), labelBefore);
    }

    void typingInOrdinaryFieldNeverScans()
    {
        m_ordinary->setFocus();
        // 5 ms per character is reader speed, yet the focused field belongs to no target, so the
        // text stays in it and nothing is delivered.
        const quint64 last = kScanType(m_window.get(), "S-0003", m_t, 5);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 5);
        QVERIFY(m_high.isEmpty() && m_low.isEmpty());
        QCOMPARE(m_ordinary->text(), QStringLiteral("S-0003"));
    }

    // The scanner's own edge cases, on key events with time stamps.
    void keyEdges_data()
    {
        // The name selects the branch in keyEdges(); a new row needs a branch of its own, as a
        // name without one checks nothing.
        QTest::addColumn<QString>("name");
        QTest::newRow("three characters and Enter: the Enter passes") << "three";
        QTest::newRow("Shift inside a burst") << "shift";
        QTest::newRow("Control+V breaks a burst") << "paste";
        QTest::newRow("equal priority: the later one") << "tie";
        QTest::newRow("auto-repeat is not a character") << "repeat";
    }
    void keyEdges()
    {
        QFETCH(QString, name);
        QWidget *w = m_window.get();
        if (name == "three") {
            m_ordinary->setFocus();
            m_ordinary->setReadOnly(true); // focused, but no text field
            EnterSpy entered;
            m_ordinary->installEventFilter(&entered);
            // Three characters are too few for a scan even at this speed, so the Enter must not be
            // swallowed and the spy has to see it once.
            const quint64 last = kScanType(w, "ABC", m_t, 10);
            kScanKey(w, Qt::Key_Return, "\r", last + 10);
            QVERIFY(m_high.isEmpty());
            QCOMPARE(entered.count, 1);
            m_ordinary->removeEventFilter(&entered);
        } else if (name == "shift" || name == "paste") {
            // "A" and "B" come at 0 and 10 ms, the extra key at 15 and "C" at 20, so the pace
            // never breaks. Shift has no text and changes nothing, giving "ABCDEF"; Control+V
            // throws away "AB", and the four characters after it are just enough for a scan.
            kScanType(w, "AB", m_t, 10);
            if (name == "shift")
                kScanKey(w, Qt::Key_Shift, QString(), m_t + 15, Qt::ShiftModifier);
            else
                kScanKey(w, Qt::Key_V, "\x16", m_t + 15, Qt::ControlModifier);
            const quint64 last = kScanType(w, "CDEF", m_t + 20, 10);
            kScanKey(w, Qt::Key_Return, "\r", last + 10);
            QCOMPARE(m_high.size(), 1);
            QCOMPARE(m_high[0].text,
                     name == "shift" ? QStringLiteral("ABCDEF") : QStringLiteral("CDEF"));
        } else if (name == "tie") {
            HidScanTarget::Options later;
            later.id = "later";
            later.priority = 50;
            QStringList got;
            // Same priority as the badge target but created after it, so it wins, although it sits
            // on the other screen.
            auto *target = new HidScanTarget(
                m_lowScreen, later, [&got](const QString &t, const ScanRead &) { got << t; });
            const quint64 last = kScanType(w, "T-1234", m_t, 10);
            kScanKey(w, Qt::Key_Return, "\r", last + 10);
            QCOMPARE(got, QStringList{"T-1234"});
            QVERIFY(m_high.isEmpty());
            // The handler refers to the local list `got`, so the target must go before the list
            // does.
            delete target;
        } else if (name == "repeat") {
            for (int i = 0; i < 6; ++i) {
                // The last argument marks every press but the first as auto-repeat. One character
                // remains, too few for a scan; counted as characters, the six presses 10 ms apart
                // would have made one.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", i > 0);
                press.setTimestamp(m_t + quint64(i) * 10);
                QApplication::sendEvent(w->windowHandle(), &press);
            }
            kScanKey(w, Qt::Key_Return, "\r", m_t + 60);
            QVERIFY(m_high.isEmpty());
        }
    }

    void ownFieldTakesItsEnterButNotTab()
    {
        auto *own = new QLineEdit(m_lowScreen);
        m_lowScreen->layout()->addWidget(own);
        own->show();
        HidScanTarget::Options options;
        options.id = "own";
        // Ties the target to this field, so that a read typed into it and ended by Enter is left
        // to the field's own returnPressed and no handler is called.
        options.field = own;
        options.priority = 10;
        QStringList got;
        auto *target = new HidScanTarget(m_lowScreen, options,
                                         [&got](const QString &t, const ScanRead &) { got << t; });
        own->setFocus();
        QSignalSpy entered(own, &QLineEdit::returnPressed);

        // Four characters at 10 ms would be a scan elsewhere; here the text stays in the field,
        // Enter arrives as a normal key and both handlers stay silent.
        quint64 last = kScanType(m_window.get(), "P-77", m_t, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        QCOMPARE(entered.size(), 1);
        QCOMPARE(own->text(), QStringLiteral("P-77"));
        QVERIFY(got.isEmpty() && m_high.isEmpty());

        // Text from before the burst shows what is taken back: "P-78" first goes into the field,
        // and the Tab that ends the read restores it to "x".
        own->setText("x");
        // One second after the previous Enter, so "P-78" starts a burst of its own.
        last = kScanType(m_window.get(), "P-78", last + 1000, 10);
        kScanKey(m_window.get(), Qt::Key_Tab, "\t", last + 10);
        QCOMPARE(own->text(), QStringLiteral("x"));
        QCOMPARE(m_high.size(), 1); // the highest accepting target, not the field's
        QCOMPARE(m_high[0].read.suffix, QStringLiteral("tab"));
        QVERIFY(own->hasFocus()); // the Tab was consumed
        delete target;
    }

    void silenceEndsBursts()
    {
        HidScanner &scanner = HidScanner::instance();
        // With no target accepting, the read is still recorded, but the last label becomes empty,
        // unlike with a configuration code, which leaves it alone.
        m_lowAccepts = m_highAccepts = false;
        kScanType(m_window.get(), "ABCDEF", m_t, 10);
        // No Enter follows, so the scanner has to notice the silence itself. That takes real time
        // whatever the stamps say, hence the wait.
        QVERIFY(kWaitFor([&] { return scanner.detector().isEmpty(); }));
        QVERIFY(scanner.lastRead());
        QCOMPARE(scanner.lastRead()->text, QStringLiteral("ABCDEF"));
        QCOMPARE(scanner.lastRead()->suffix, QStringLiteral("none"));
        QCOMPARE(scanner.lastRead()->msPerChar, 10.0);
        QCOMPARE(scanner.lastLabel(), QString());

        // With a target active and no field focused the limits are lenient.
        m_highAccepts = true;
        // Half a second between characters is allowed now, but three of them are still too few, so
        // the burst ends without a delivery.
        kScanType(m_window.get(), "ABC", m_t + 1000, 500);
        QVERIFY(kWaitFor([&] { return scanner.detector().isEmpty(); }));
        QVERIFY(m_high.isEmpty());
        // Starts well after "ABC", whose last key was at m_t + 2000. Four characters are enough,
        // and 1500 ms over three gaps gives the 500.0 below.
        kScanType(m_window.get(), "WXYZ", m_t + 5000, 500);
        QVERIFY(kWaitFor([&] { return !m_high.isEmpty(); }));
        QCOMPARE(m_high[0].text, QStringLiteral("WXYZ"));
        QCOMPARE(m_high[0].read.msPerChar, 500.0);
    }

    void slowHandlerPutsTargetOnHold()
    {
        Gate gate;
        auto *slowScreen = new QWidget(m_window.get());
        auto *button = new HidScanButton(slowScreen);
        m_window->layout()->addWidget(slowScreen);
        HidScanTarget::Options options;
        options.id = "slow";
        // Above the 50 of the badge target, so this one gets the reads for as long as it accepts.
        options.priority = 60;
        int calls = 0;
        auto *slow = new HidScanTarget(slowScreen, options, [&gate, &calls](QString, ScanRead) {
            ++calls;
            // The handler returns a task that is not finished yet. Until it ends the target counts
            // as handling and takes no further read.
            return waitForGate(&gate);
        });
        slowScreen->show();
        QVERIFY(button->ready());
        QCOMPARE(button->labelText(), QStringLiteral("Reader ready"));

        quint64 last = kScanType(m_window.get(), "S-0003", m_t, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        // No wait is needed: the handler is called within the Enter press and runs up to its first
        // suspension.
        QCOMPARE(calls, 1);
        QVERIFY(slow->handling());
        QVERIFY(!button->ready());
        QCOMPARE(button->labelText(), QStringLiteral("Reader on hold"));
        QCOMPARE(button->iconName(), QStringLiteral("hourglass_empty"));

        // Read while the slow target is on hold. It is neither queued nor lost but goes to the
        // next target that accepts, the one with priority 50.
        last = kScanType(m_window.get(), "S-0004", last + 1000, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        QCOMPARE(calls, 1);
        QCOMPARE(m_high.size(), 1); // the next accepting target
        QCOMPARE(m_high[0].text, QStringLiteral("S-0004"));

        Q_EMIT gate.opened(false);
        // The target may become free only in a later turn of the event loop after the task
        // resumes, so its state is waited for.
        QVERIFY(kWaitFor([&] { return !slow->handling(); }));
        QVERIFY(button->ready());
        QCOMPARE(button->labelText(), QStringLiteral("Reader ready"));

        // A failing answer shows the error and frees the target too.
        last = kScanType(m_window.get(), "S-0005", last + 1000, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        QCOMPARE(calls, 2);
        // Makes the task fail after the handler has returned; throwingHandlerShowsError() covers a
        // handler that throws directly.
        Q_EMIT gate.opened(true);
        QVERIFY(kWaitFor([&] { return !slow->handling(); }));
        QVERIFY(ScanNotice::current());
        QCOMPARE(ScanNotice::current()->text(),
                 QStringLiteral("Could not process the code. Try again."));
        delete slow;
    }

    void throwingHandlerShowsError()
    {
        HidScanTarget::Options options;
        options.id = "throws";
        options.priority = 70;
        auto *throwing =
            new HidScanTarget(m_highScreen, options, [](const QString &, const ScanRead &) {
                // Thrown in the middle of the delivery, inside the key event. The scanner has to
                // catch it there and show the notice, which is why the test looks for it without
                // waiting.
                throw std::runtime_error("no");
            });
        const quint64 last = kScanType(m_window.get(), "S-0003", m_t, 10);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 10);
        QVERIFY(ScanNotice::current());
        QCOMPARE(ScanNotice::current()->text(),
                 QStringLiteral("Could not process the code. Try again."));
        // A failed call must not leave the target on hold, or it would take no more reads.
        QVERIFY(throwing->acceptsNow());
        delete throwing;
    }

    void deliveryShowsNoticeAndFlashes()
    {
        HidScanner &scanner = HidScanner::instance();
        // Hands the read over directly, without keys or burst detection; true means that a target
        // took it.
        QVERIFY(scanner.deliver(scanNormalize("S-0003")));
        ScanNotice *notice = ScanNotice::current();
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Code received"));
        QCOMPARE(notice->parentWidget(), m_window.get());
        QCOMPARE(notice->y(), 68);
        // Clicks have to reach whatever lies under the notice.
        QVERIFY(notice->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The notice is no overlay surface. The window may have no overlay host at all, which
        // counts as 0 here.
        QCOMPARE(KOverlayHost::find(m_window.get()) ? KOverlayHost::find(m_window.get())->count()
                                                    : 0,
                 0);
        QVERIFY(m_button->flashing());
        QCOMPARE(m_button->background(), KTheme::kSuccessFlash);

        // One notice in the whole program: a second replaces the first.
        const QPointer<ScanNotice> first(notice);
        scanner.deliver(scanNormalize("S-0004"));
        QVERIFY(!first);
        QVERIFY(kWaitFor([] { return !ScanNotice::current(); }));
    }

    void flashHoldsUntil900msAfterTheLastDelivery()
    {
        HidScanner &scanner = HidScanner::instance();
        QVERIFY(kWaitFor([&] { return !m_button->flashing(); }));
        int drops = 0;
        // Counts only the changes to "off". Exactly one shows that the second delivery extended
        // the flash and did not end and restart it.
        connect(m_button, &HidScanButton::flashingChanged, this,
                [&drops](bool on) { drops += on ? 0 : 1; });
        QElapsedTimer sinceSecond;
        scanner.deliver(scanNormalize("S-0003"));
        // The second delivery falls into the first flash. If it did not restart the time, the
        // flash would end about 400 ms after it, and the comparison with kFlashMs would fail.
        QTimer::singleShot(500, this, [&] {
            sinceSecond.start();
            scanner.deliver(scanNormalize("S-0004"));
        });
        // The timer is invalid until the second delivery, so the wait cannot end before that.
        QVERIFY(kWaitFor([&] { return sinceSecond.isValid() && !m_button->flashing(); }, 5000));
        QCOMPARE(drops, 1);
        QVERIFY2(sinceSecond.elapsed() >= HidScanButton::kFlashMs,
                 qPrintable(QString::number(sinceSecond.elapsed())));
    }

    void dialogShowsBurstsInsteadOfDelivering()
    {
        HidScanner &scanner = HidScanner::instance();
        QTest::mouseClick(m_button, Qt::LeftButton);
        KOverlayHost *host = KOverlayHost::find(m_window.get());
        QVERIFY(host);
        // The dialog appears only after some turns of the event loop. From then on its probe
        // receives the reads in place of the targets.
        QVERIFY(kWaitFor([&] { return host->count() == 1; }));
        QVERIFY(scanner.hasProbe());
        auto *dialog = m_window->findChild<HidScanDialog *>();
        QVERIFY(dialog);
        auto *field = dialog->findChild<QLineEdit *>("hid-scan-test-field");
        QVERIFY(kWaitFor([&] { return field->hasFocus(); }));
        QCOMPARE(dialog->findChild<QLabel *>("hid-scan-dest")->text(),
                 QStringLiteral("Destination on this screen: Badge"));

        // Five gaps of 8 ms give 40 ms and so 8.0 ms per character. The burst is typed while the
        // test field has the focus, yet the field must be empty afterwards.
        quint64 last = kScanType(m_window.get(), "S-0003", m_t, 8);
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 8);
        QVERIFY(m_high.isEmpty() && m_low.isEmpty());
        const auto value = [dialog](const char *name) { return dialog->findChild<QLabel *>(name); };
        QCOMPARE(value("hid-scan-norm")->text(), QStringLiteral("S-0003"));
        QCOMPARE(value("hid-scan-layout")->text(), QStringLiteral("ok (no change)"));
        QCOMPARE(value("hid-scan-layout")->palette().color(QPalette::WindowText), KTheme::kSuccess);
        QCOMPARE(value("hid-scan-suffix")->text(), QStringLiteral("Enter"));
        QCOMPARE(value("hid-scan-speed")->text(), QStringLiteral("reader (8.0 ms/char)"));
        QCOMPARE(value("hid-scan-speed")->palette().color(QPalette::WindowText), KTheme::kSuccess);
        QCOMPARE(field->text(), QString());

        // Typed by hand, slowly.
        last = kScanType(m_window.get(), "ABC", last + 2000, 400);
        QCOMPARE(field->text(), QStringLiteral("ABC"));
        kScanKey(m_window.get(), Qt::Key_Return, "\r", last + 400);
        QCOMPARE(value("hid-scan-suffix")->text(), QStringLiteral("Enter (typed)"));
        // Only the text around the figure is compared, not the measured speed.
        QVERIFY2(value("hid-scan-speed")->text().startsWith("human typing ("),
                 qPrintable(value("hid-scan-speed")->text()));
        QVERIFY(value("hid-scan-speed")->text().endsWith(" ms/char) — not treated as a scan"));
        QCOMPARE(value("hid-scan-speed")->palette().color(QPalette::WindowText), KTheme::kWarning);
        QCOMPARE(field->text(), QString());

        // Raw texts are data: control characters made visible, markup shown as it is.
        scanner.handleBurst(QStringLiteral("A\u0002B"), "enter", 3, 8.0);
        QCOMPARE(value("hid-scan-raw")->text(), QStringLiteral("A<02>B"));
        scanner.handleBurst(QStringLiteral("<b>x</b>"), "enter", 8, 8.0);
        QCOMPARE(value("hid-scan-norm")->text(), QStringLiteral("<b>x</b>"));
        // With automatic format detection a QLabel would take this text for markup and show a bold
        // x.
        QCOMPARE(value("hid-scan-norm")->textFormat(), Qt::PlainText);
        QVERIFY(m_high.isEmpty() && m_low.isEmpty());
        QVERIFY(value("hid-scan-last")->text().startsWith("Last scan: "));

        // An outside click closes it and gives the probe back.
        QCOMPARE(host->surfaceAt(0)->objectName(), QStringLiteral("hid-scan-dialog"));
        // The parent of the surface covers the area around it, and (5, 5) lies near its corner,
        // outside the dialog.
        QTest::mouseClick(host->surfaceAt(0)->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(kWaitFor([&] { return host->count() == 0 && !scanner.hasProbe(); }));
    }

    void labels_data()
    {
        // `full` is the label chosen when English and Japanese both exist; `none` is the choice
        // without any labels, which is the target's id.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("none");
        QTest::newRow("vi takes English") << "vi"
                                          << "Badge"
                                          << "id-1";
        QTest::newRow("xx takes Japanese") << "xx"
                                           << "バッジ"
                                           << "id-1";
        QTest::newRow("pt missing takes Japanese") << "pt"
                                                   << "バッジ"
                                                   << "id-1";
        QTest::newRow("own language") << "jp"
                                      << "バッジ"
                                      << "id-1";
    }
    void labels()
    {
        QFETCH(QString, lang);
        QFETCH(QString, full);
        QFETCH(QString, none);
        const QHash<QString, QString> labels{{"en", "Badge"}, {"jp", "バッジ"}};
        QCOMPARE(HidScanTarget::labelFor(labels, "id-1", lang), full);
        QCOMPARE(HidScanTarget::labelFor({}, "id-1", lang), none);
        // "xx" prefers Japanese but takes English when there is nothing else, before falling back
        // to the id.
        QCOMPARE(HidScanTarget::labelFor({{"en", "Badge"}}, "id-1", "xx"), QStringLiteral("Badge"));
        // init() sets the language back to English before the next row.
        S::setLang(lang);
        QCOMPARE(HidScanner::instance().activeLabel(), full); // what the dialog names
    }

    void chineseButtonEnglishDialog()
    {
        S::setLang(QStringLiteral("zh"));
        // The button was created under English, so it has to follow a later change of language.
        QCOMPARE(m_button->labelText(), QStringLiteral("读码器已就绪"));
        // Built directly, without a click or an overlay host; its texts stay English although the
        // language is now Chinese.
        HidScanDialog dialog{QString()};
        QCOMPARE(dialog.findChild<QLabel *>("hid-scan-dest")->text(),
                 QStringLiteral("This screen does not accept scans"));
        // Two decimals are kept where the speed has them, while a whole number shows one: 85
        // becomes "85.0". The first 18 characters end right after that figure.
        QCOMPARE(HidScanDialog::speedText(12.34, true), QStringLiteral("reader (12.34 ms/char)"));
        QCOMPARE(HidScanDialog::speedText(85, false).left(18),
                 QStringLiteral("human typing (85.0"));
    }

private:
    // Declared before m_services, so it is destroyed after it and the directory outlasts the
    // services that use it.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_services;
    // Owns the widgets behind the raw pointers below, which are therefore valid only between
    // init() and cleanup().
    std::unique_ptr<QWidget> m_window;
    QWidget *m_lowScreen = nullptr;
    QWidget *m_highScreen = nullptr;
    QLineEdit *m_ordinary = nullptr;
    HidScanButton *m_button = nullptr;
    HidScanTarget *m_lowTarget = nullptr;
    HidScanTarget *m_highTarget = nullptr;
    bool m_lowAccepts = true;
    bool m_highAccepts = true;
    // Filled by the handlers from init(), in order of delivery, and emptied before each test.
    QList<Got> m_low;
    QList<Got> m_high;
    // Stamp in milliseconds of a test's first key. init() adds 100000 before each test, so the
    // first one starts at 1100000; a test must keep its own stamps within that distance.
    quint64 m_t = 1000000;
};

QTEST_MAIN(TestHidScanner)
#include "tst_hid_scanner.moc"
