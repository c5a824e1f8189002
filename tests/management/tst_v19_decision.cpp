/*
 * Drives the decision sheet through its real widgets and checks what the coroutine behind it hands
 * back. Tests start it with open(), which does not await the decision but returns a shared Outcome
 * that a continuation fills once the decision ends. In between they type, click, press keys or
 * drag, and then wait on that Outcome. init() builds a new window for each test, so no sheet
 * carries over from one test to the next.
 */
#include "screen_test_env.h"

#include "screens/management/v19_decision.h"
#include "ui/runtime/overlay_host.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using Outcome = std::shared_ptr<std::optional<std::optional<QString>>>;

// Keeps three cases apart: an empty outer optional means the decision is still open, a set outer
// with an empty inner means it was left without deciding, and both set means it was confirmed with
// that text, which may be "". The continuation holds its own shared_ptr, so it can still write
// after a test has dropped the Outcome.
Outcome track(QCoro::Task<std::optional<QString>> task)
{
    auto out = std::make_shared<std::optional<std::optional<QString>>>();
    // Assigning an empty inner optional still engages the outer one, so a dismissal also counts as
    // finished.
    task.then([out](std::optional<QString> value) { *out = std::move(value); });
    return out;
}

// Plays a left-button drag straight into the widget, bypassing the window system. The move is
// split in two so the surface sees a path and not one jump: with dy 400 the pointer visits 0, 200
// and 400 below the start.
void drag(QWidget *surface, QPoint from, int dy)
{
    const auto send = [surface](QEvent::Type type, QPoint at, Qt::MouseButton button,
                                Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move reports no changed button but lists the left one as held, which is how Qt describes a
    // real drag.
    send(QEvent::MouseMove, from + QPoint(0, dy / 2), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
}

} // namespace

/// The decision sheet: its reason field and button rule, what it returns, and every way out.
class TstV19Decision : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The coroutine stays suspended while the sheet is up, so the test can act on it after this
    // returns. Draining the queue after the wait lets pending layout and focus events run before a
    // test reads heights or focus.
    Outcome open(const QString &hint, bool needReason)
    {
        Outcome outcome =
            track(v19Decision(m_env->navigator, QColor(0x16, 0xA3, 0x4A), QStringLiteral("Aprovar"),
                              hint, QStringLiteral("Aprovar — Toyoda"), needReason));
        kWaitFor([this] { return sheet() && sheet()->isVisible(); });
        kDrainEvents();
        return outcome;
    }
    // Looked up anew on each call, because the sheet comes and goes with the decision; null when
    // there is none in the window.
    [[nodiscard]] V19DecisionSheet *sheet() const
    {
        return m_env->window->findChild<V19DecisionSheet *>();
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    /// The decision is a bottom sheet on a phone's width and a dialog on a desktop's.
    void aDialogOnTheDesktop_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("kind");
        QTest::newRow("phone") << 420 << int(KOverlayKind::Sheet);
        QTest::newRow("desktop") << 1600 << int(KOverlayKind::Dialog);
    }
    void aDialogOnTheDesktop()
    {
        QFETCH(int, width);
        QFETCH(int, kind);
        // The first environment goes before the second is built; assigning alone would have both
        // alive for a moment.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 1000), QStringList{}, "pt");
        Outcome outcome = open(QString(), false);
        QVERIFY(sheet());
        KOverlayHost *host = KOverlayHost::find(sheet());
        QVERIFY(host);
        // The last index is the overlay opened most recently, here the decision.
        QCOMPARE(int(host->kindAt(host->count() - 1)), kind);
        // Tells most in the desktop row, where a 1600 wide window leaves room for far more than
        // 560.
        QVERIFY(sheet()->width() <= 560);
    }

    // The field appears when there is a hint or a reason is needed, and a needed reason without a
    // hint falls back to "Motivo". Results lose white space at both ends but keep it inside: "\n
    // a\n\nb \n" becomes "a\n\nb".
    void fieldsAndResults_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("needReason");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain approval") << "" << false << false << ""
                                        << ""
                                        << "";
        QTest::newRow("optional, left empty") << "Nota" << false << true << "Nota"
                                              << ""
                                              << "";
        QTest::newRow("optional, typed") << "Nota" << false << true << "Nota"
                                         << "  ok \n"
                                         << "ok";
        QTest::newRow("needed, shared hint") << "" << true << true << "Motivo"
                                             << "\n a\n\nb \n"
                                             << "a\n\nb";
    }
    void fieldsAndResults()
    {
        QFETCH(QString, hint);
        QFETCH(bool, needReason);
        QFETCH(bool, field);
        QFETCH(QString, placeholder);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Outcome outcome = open(hint, needReason);
        QVERIFY(sheet());
        // A sheet without a field answers null here, so the field may be touched only inside the
        // branch below.
        QCOMPARE(sheet()->reasonField() != nullptr, field);
        if (field) {
            QCOMPARE(sheet()->reasonField()->placeholderText(), placeholder);
            if (needReason)
                QVERIFY(sheet()->reasonField()->hasFocus());
            // Typing comes before the button check, since a needed reason keeps the button
            // disabled while the text is too short.
            sheet()->reasonField()->setPlainText(typed);
        }
        QPushButton *confirm = sheet()->confirmButton();
        QVERIFY(confirm->isEnabled());
        QVERIFY(confirm->height() >= V19DecisionSheet::kButtonHeight);
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("v19-decision-title"))->text(),
                 QStringLiteral("Aprovar — Toyoda"));
        confirm->click();
        QVERIFY(kWaitFor([&] { return outcome->has_value(); }));
        // Confirming with nothing typed still gives a set inner value holding "", which tells it
        // from a dismissal.
        QVERIFY(outcome->value().has_value());
        QCOMPARE(*outcome->value(), result);
    }

    // The Outcome is dropped because only the field's size matters; the environment keeps the
    // sheet open.
    void reasonGrowsToFiveLines()
    {
        open(QString(), true);
        QPlainTextEdit *field = sheet()->reasonField();
        // Height of the still empty field, the baseline that three lines must exceed.
        const int two = field->height();
        field->setPlainText(QStringLiteral("1\n2\n3"));
        kDrainEvents();
        const int three = field->height();
        QVERIFY(three > two);
        field->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
        kDrainEvents();
        const int five = field->height();
        field->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
        kDrainEvents();
        // Eight lines must be exactly as tall as five: growth stops there.
        QCOMPARE(field->height(), five);
        QVERIFY(five > three);
        // Up to five lines show without scrolling; more scroll.
        QVERIFY(field->verticalScrollBar()->isVisible());
        field->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
        kDrainEvents();
        QVERIFY(!field->verticalScrollBar()->isVisible());
        // The whole sheet stays on screen, the button included.
        QWidget *confirm = sheet()->confirmButton();
        // Mapped to window coordinates, so the check covers the whole button and not just its
        // corner.
        const QRect shown(confirm->mapTo(m_env->window.get(), QPoint()), confirm->size());
        QVERIFY(m_env->window->rect().contains(shown));
    }

    void ctrlEnterPressesTheButtonWhenEnabled()
    {
        Outcome outcome = open(QString(), true);
        QPlainTextEdit *field = sheet()->reasonField();
        field->setPlainText(QStringLiteral("a"));
        // Return and Enter are separate key codes in Qt, so this test presses one while the button
        // is disabled and the other once it is enabled.
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        // Gives a wrongly accepted key press time to finish the decision before the check that
        // nothing happened.
        kDrainEvents();
        QVERIFY(!outcome->has_value()); // disabled: nothing
        QVERIFY(sheet());
        field->setPlainText(QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Enter, Qt::ControlModifier);
        QVERIFY(kWaitFor([&] { return outcome->has_value(); }));
        QCOMPARE(*outcome->value(), QStringLiteral("ab"));
    }

    void waysOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("esc") << "esc";
        QTest::newRow("scrim") << "scrim";
        QTest::newRow("drag") << "drag";
    }
    void waysOut()
    {
        QFETCH(QString, how);
        Outcome outcome = open(QString(), true);
        // Long enough to be confirmed, so an empty result shows that the way out dropped the text.
        sheet()->reasonField()->setPlainText(QStringLiteral("motivo"));
        QWidget *surface = m_env->overlays()->surfaceAt(0);
        QVERIFY(surface);
        if (how == u"esc") {
            QTest::keyClick(sheet()->reasonField(), Qt::Key_Escape);
        } else if (how == u"scrim") {
            // The surface's parent takes the click; its top left corner lies clear of a sheet that
            // sits at the bottom.
            QTest::mouseClick(surface->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QVERIFY(!KOverlayHost::optionsOf(sheet())->snapHeights.isEmpty());
            const int before = surface->height();
            // Starts 8 below the sheet's top edge, at mid width, and pulls down by the sheet's
            // full height.
            drag(surface, QPoint(surface->width() / 2, 8), before);
        }
        QVERIFY(kWaitFor([&] { return outcome->has_value(); }));
        QVERIFY(!outcome->value().has_value());
    }
};

QTEST_MAIN(TstV19Decision)
#include "tst_v19_decision.moc"
