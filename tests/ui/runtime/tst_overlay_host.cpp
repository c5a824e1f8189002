/*
 * Opens overlays of several kinds in a real window and checks where they sit, what they paint, how
 * they close and where focus goes. init() builds the window and gets its host through a button; a
 * test then shows content, reaches the surface through surfaceAt() and acts on it with synthetic
 * keys, clicks and drags. The tracked result of a show call stays empty until the overlay ends, so
 * tests poll it while events run. Closing with a value delivers that value, dismissal delivers an
 * empty one. Animations are off unless a test turns them on, so geometry can be compared right
 * after showing.
 */
#include "task_probe.h"
#include "test_support.h"

#include "l10n/s.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <QMouseEvent>

#include <memory>

namespace {

// Strongly red with little green, so it stays recognisable under a darkening scrim;
// transitionsShowTheWindowBelowAsItIs() relies on red leading green.
const QColor kMarker(0xE0, 0x10, 0x70);

/// Content painted in one flat colour, so the test can find it in a grab.
QWidget *marked(int w, int h)
{
    auto *content = new QWidget;
    // Without auto fill a plain child widget paints no background, and the marker colour would not
    // show up in a grab.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, kMarker);
    content->setPalette(palette);
    // The minimum size feeds the expected rectangles: 300 by 200 in a 1000 by 700 window centres
    // at (350, 250).
    content->setMinimumSize(w, h);
    auto *layout = new QVBoxLayout(content);
    // The object names let tests look up a particular field, and the order of creation gives the
    // Tab order that the focus test walks through.
    auto *first = new QLineEdit(content);
    first->setObjectName("first");
    auto *second = new QLineEdit(content);
    second->setObjectName("second");
    layout->addWidget(first);
    layout->addWidget(second);
    return content;
}

/// Drags `surface` from `from` by `dy` pixels with the left button.
void drag(QWidget *surface, QPoint from, int dy)
{
    // Delivers each event synchronously, so the surface has handled one step before the next is
    // built. The event lives on the stack, which sendEvent allows because it takes no ownership.
    // The global position is mapped at each send, from where the surface is at that moment.
    auto send = [surface](QEvent::Type type, QPoint at, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move reports no button of its own, while the held left button stays in the button state;
    // that state is what tells a drag from a hover. The release reverses this: it names the left
    // button and leaves none held.
    send(QEvent::MouseMove, from + QPoint(0, dy / 2), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row gets its own window, button
// and host. A slot ending in _data fills the table for the slot of the same name.
class TestOverlayHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A factor of 0 puts overlays in place at once. It is set once for the whole class, so a test
    // that raises it has to put 0 back.
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        // Expected geometry throughout the tests is worked out from this size of 1000 by 700.
        m_window->resize(1000, 700);
        auto *layout = new QVBoxLayout(m_window.get());
        m_button = new QPushButton("below", m_window.get());
        layout->addWidget(m_button);
        m_window->show();
        m_window->activateWindow();
        // Focus checks need an active window, since QApplication::focusWidget() reports focus in
        // the active window. If this fails, Qt Test does not run the test body.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_button->setFocus();
        // The host is looked up through a widget inside the window, not through the window itself.
        m_host = KOverlayHost::of(m_button);
    }
    // typedResultsAndWindowLoss() has already destroyed the window by now; resetting an empty
    // unique_ptr does nothing.
    void cleanup() { m_window.reset(); }

    // The sheet is 640 wide and centred, (1000 - 640) / 2 = 180, with its top at 700 - 200 = 500.
    // The panel is 480 wide, so it starts at 1000 - 480 = 520 and takes the full height. The
    // dialog keeps the content's 300 by 200.
    void overlaysDrawInsideTheWindow_data()
    {
        QTest::addColumn<KOverlayKind>("kind");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("sheet on the bottom edge")
            << KOverlayKind::Sheet << QRect(180, 500, 640, 200);
        QTest::newRow("side panel on the right edge")
            << KOverlayKind::SidePanel << QRect(520, 0, 480, 700);
        QTest::newRow("centred dialog") << KOverlayKind::Dialog << QRect(350, 250, 300, 200);
    }
    void overlaysDrawInsideTheWindow()
    {
        QFETCH(KOverlayKind, kind);
        QFETCH(QRect, expected);
        // Taken before anything opens: it is the reference for the darkening by the scrim and for
        // the window's look after closing.
        const QImage before = m_window->grab().toImage();
        auto result = kTrack(m_host->showOverlay(kind, marked(300, 200)));
        QCOMPARE(m_host->count(), 1);
        QCOMPARE(m_host->surfaceAt(0)->geometry(), expected);

        const QImage shot = m_window->grab().toImage();
        // The two line edits share the column evenly, which leaves the flat colour visible between
        // them at the centre.
        QCOMPARE(shot.pixelColor(expected.center()), kMarker);
        // The scrim darkens what lies outside the surface.
        const QPoint outside(5, 5);
        QVERIFY(shot.pixelColor(outside).lightness() < before.pixelColor(outside).lightness());

        // close() is given a line edit deep inside the content, so it has to find the enclosing
        // overlay from any descendant.
        QVERIFY(KOverlayHost::close(m_host->surfaceAt(0)->findChild<QLineEdit *>(), 42));
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(result->value(), QVariant(42));
        QCOMPARE(m_host->count(), 0);
        // The count is already 0 here, but the picture is polled, as the window may need further
        // events before it looks exactly as it did.
        QVERIFY(kWaitFor([&] { return m_window->grab().toImage() == before; }));
    }

    // Each way of dismissing is paired with the option that governs it: back for Esc and the
    // mouse's back button, barrier for the scrim. The refusing rows turn off just the option in
    // question, which shows that the two are independent.
    void dismissal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("barrierDismissible");
        QTest::addColumn<bool>("backDismissible");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << "esc" << true << true << true;
        QTest::newRow("Esc, back not allowed") << "esc" << true << false << false;
        QTest::newRow("mouse back") << "mouse-back" << true << true << true;
        QTest::newRow("scrim") << "scrim" << true << true << true;
        QTest::newRow("scrim, barrier not allowed") << "scrim" << false << true << false;
        QTest::newRow("click on the surface") << "surface" << true << true << false;
    }
    void dismissal()
    {
        QFETCH(QString, how);
        QFETCH(bool, barrierDismissible);
        QFETCH(bool, backDismissible);
        QFETCH(bool, closes);
        KOverlayOptions options;
        options.barrierDismissible = barrierDismissible;
        options.backDismissible = backDismissible;
        auto result = kTrack(m_host->showDialog(marked(300, 200), options));
        QWidget *surface = m_host->surfaceAt(0);
        auto *edit = surface->findChild<QLineEdit *>("first");
        // The surface's parent is the layer that receives clicks beside the surface.
        QWidget *layer = surface->parentWidget();
        // Keys and the back button go to the line edit, so they have to be noticed although a
        // child of the surface receives them. The point (5, 5) lies outside the centred dialog,
        // and the last branch clicks the surface's bottom left corner, in the margin beside the
        // fields.
        if (how == "esc")
            QTest::keyClick(edit, Qt::Key_Escape);
        else if (how == "mouse-back")
            QTest::mouseClick(edit, Qt::BackButton);
        else if (how == "scrim")
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(2, surface->height() - 2));
        if (closes) {
            QVERIFY(kWaitFor([&] { return result->has_value(); }));
            // Two levels of emptiness: the outer value says that the task has ended, the inner one
            // that it ended without a result, which is what a dismissal gives.
            QVERIFY(!result->value().has_value());
            QCOMPARE(m_host->count(), 0);
        } else {
            // There is nothing to wait for when an overlay is to stay open, so pending events run
            // once before the state is checked.
            QCoreApplication::processEvents();
            QVERIFY(!result->has_value());
            QCOMPARE(m_host->count(), 1);
        }
    }

    // Checks the focus loop from end to end: opening moves focus into the sheet, Tab and Backtab
    // wrap around within it, and closing hands focus back.
    void focusStaysInsideAndReturns()
    {
        auto result = kTrack(m_host->showSheet(marked(300, 200)));
        QWidget *surface = m_host->surfaceAt(0);
        auto *first = surface->findChild<QLineEdit *>("first");
        auto *second = surface->findChild<QLineEdit *>("second");
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        // second is the last field, so Tab wraps to first and does not leave for the button below.
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), second);
        m_button->setFocus(); // focus taken away from below is brought back
        // Focus comes back to the first field, although the second one held it before.
        QCOMPARE(QApplication::focusWidget(), first);

        QVERIFY(m_host->dismissTop());
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        // init() focused the button before the sheet opened, so it is the widget to return to.
        QCOMPARE(QApplication::focusWidget(), m_button);
    }

    // The two rows sit on both sides of the switch: 719 is still narrow, 720 is already wide
    // enough for a dialog.
    void adaptiveKindFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<KOverlayKind>("kind");
        QTest::newRow("719 gets the sheet") << 719 << KOverlayKind::Sheet;
        QTest::newRow("720 gets the dialog") << 720 << KOverlayKind::Dialog;
    }
    void adaptiveKindFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(KOverlayKind, kind);
        m_window->resize(width, 700);
        // The host has to have followed the resize before the next call, since the kind is chosen
        // from the width at the time of showing.
        QCOMPARE(m_host->width(), width);
        // The result is not tracked and the overlay stays open to the end of the test; the chosen
        // kind is all that matters here.
        m_host->showAdaptive(new QLabel("x"));
        QCOMPARE(m_host->kindAt(0), kind);
    }

    void typedResultsAndWindowLoss()
    {
        auto *content = new QLabel("x");
        // kOverlayAs turns the untyped result into an optional of the wanted type, so the
        // comparison below is with a QString and not with a QVariant.
        auto typed = kTrack(kOverlayAs<QString>(m_host->showDialog(content)));
        KOverlayHost::close(content, QString("done"));
        QVERIFY(kWaitFor([&] { return typed->has_value(); }));
        QCOMPARE(typed->value(), std::optional<QString>("done"));

        auto pending = kTrack(m_host->showSheet(new QLabel("y")));
        // Destroying the window under an open sheet still has to end its task, with an empty
        // value; otherwise whoever awaits it would hang. The button dies with the window, so
        // m_button must not be used after this line.
        m_window.reset();
        QVERIFY(kWaitFor([&] { return pending->has_value(); }));
        QVERIFY(!pending->value().has_value());
    }

    void overlayPageBarClosesItsPage()
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        // The title contains markup on purpose: it has to appear letter by letter, so the label
        // must be plain text. The last argument becomes the object name of the close button, by
        // which it is found below.
        KAppBar *bar =
            kOverlayPageBar(page, QStringLiteral("<b>scan</b>.png"), QStringLiteral("page-close"));
        layout->addWidget(bar);
        layout->addStretch(1);
        auto shown = kTrack(m_host->showFullWindow(page));
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("<b>scan</b>.png"));
        QCOMPARE(bar->titleLabel()->textFormat(), Qt::PlainText);
        auto *close = bar->findChild<QToolButton *>(QStringLiteral("page-close"));
        QVERIFY(close);
        // Qt shows a tooltip as rich text when it looks like markup, which is why the expected
        // text is the escaped one.
        QCOMPARE(close->toolTip(), S::t(QStringLiteral("common_close")).toHtmlEscaped());
        // Lets pending events run first, so that the later result can be put down to the click and
        // not to the page closing by itself.
        kDrainEvents();
        QVERIFY(!shown->has_value());
        close->click();
        QVERIFY(kWaitFor([&] { return shown->has_value(); }));
        QVERIFY(!shown->value().has_value());
        QVERIFY(kWaitFor([&] { return m_host->count() == 0; }));
    }

    // Shows two snack bars in a row without running events between them, then checks that the
    // second one is what the user sees.
    void secondSnackBarReplacesTheFirst()
    {
        KSnackBar::show(m_button, "Saved", KSnackTone::Success);
        KSnackBar::show(m_button, "<b>Failed</b>", KSnackTone::Failure);
        QCoreApplication::processEvents();
        // The search may also return a replaced bar that still exists, so visible bars are counted
        // and not all bars.
        const auto bars = m_window->findChildren<KSnackBar *>();
        int shown = 0;
        for (auto *bar : bars)
            shown += bar->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
        KSnackBar *bar = KSnackBar::current(m_button);
        QVERIFY(bar);
        QCOMPARE(bar->text(), "<b>Failed</b>");
        QCOMPARE(bar->findChild<QLabel *>()->textFormat(), Qt::PlainText);
        QCOMPARE(bar->tone(), KSnackTone::Failure);
        QVERIFY(m_window->rect().contains(bar->geometry()));

        // Given 10 as its last argument the bar goes away unaided, and current() then returns
        // null.
        KSnackBar::show(m_button, "Brief", KSnackTone::Neutral, 10);
        QVERIFY(kWaitFor([&] { return KSnackBar::current(m_button) == nullptr; }));
    }

    // Options of an open dialog can be replaced, and its surface takes the new geometry before
    // setOptions() returns: each size is compared without waiting.
    void optionsChangeWhileOpen()
    {
        KOverlayOptions options;
        options.scrimObjectName = "dialog-outside";
        auto *content = marked(300, 200);
        auto result = kTrack(m_host->showDialog(content, options));
        QWidget *surface = m_host->surfaceAt(0);
        QCOMPARE(surface->geometry(), QRect(350, 250, 300, 200));
        QVERIFY(!KOverlayHost::optionsOf(content)->fullWindow);

        options.fullWindow = true;
        // As with close(), any widget inside the overlay identifies it.
        QVERIFY(KOverlayHost::setOptions(content->findChild<QLineEdit *>(), options));
        QCOMPARE(surface->geometry(), m_window->rect());
        QVERIFY(KOverlayHost::optionsOf(content)->fullWindow);
        options.fullWindow = false;
        // The dialog first kept the content's width of 300. With an Expanding policy it grows up
        // to the cap, so it becomes 800 wide in the 1000 wide window.
        options.maxWidth = 800;
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QVERIFY(KOverlayHost::setOptions(content, options));
        QCOMPARE(surface->geometry().width(), 800);
        QVERIFY(!KOverlayHost::setOptions(m_button, options)); // not in an overlay
        // For a widget outside any overlay setOptions() returns false and optionsOf() gives an
        // empty result, so callers have to test it before reading through it.
        QVERIFY(!KOverlayHost::optionsOf(m_button));

        // The scrim carries its view key; a click on it closes the dialog.
        auto *scrim = m_window->findChild<QWidget *>("dialog-outside");
        QVERIFY(scrim);
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
    }

    // Esc and a scrim click count as going back and ask the guard; dismissTop() closes without
    // asking.
    void backGuardRefusesWhileBusy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("scrim") << "scrim";
        QTest::newRow("dismissTop is not back") << "dismiss";
    }
    void backGuardRefusesWhileBusy()
    {
        QFETCH(QString, how);
        bool busy = true;
        int asked = 0;
        KOverlayOptions options;
        // Returning false keeps the dialog open. The lambda refers to busy and asked by reference,
        // so changing busy later changes the answer of the guard already installed.
        options.backGuard = [&] {
            ++asked;
            return !busy;
        };
        auto result = kTrack(m_host->showDialog(marked(300, 200), options));
        QWidget *surface = m_host->surfaceAt(0);
        // Kept as a lambda because the same gesture is made twice: once while busy and once after.
        // The second call uses surface again, which is valid because the refused attempt left the
        // dialog open.
        auto dismiss = [&] {
            if (how == "esc")
                QTest::keyClick(surface->findChild<QLineEdit *>("first"), Qt::Key_Escape);
            else if (how == "scrim")
                QTest::mouseClick(surface->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
            else
                m_host->dismissTop();
        };
        dismiss();
        QCoreApplication::processEvents();
        if (how == "dismiss") {
            QVERIFY(kWaitFor([&] { return result->has_value(); }));
            // The dialog went although busy was still true, and the guard was not called once.
            QCOMPARE(asked, 0);
            return;
        }
        // One attempt asks exactly once; a gesture handled at two levels would show up here as 2.
        QCOMPARE(asked, 1);
        QVERIFY(!result->has_value());
        QCOMPARE(m_host->count(), 1);
        busy = false;
        dismiss();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(asked, 2);
    }

    // Follows a sheet through a series of drags, each starting from the height at which the one
    // before left it.
    void sheetDragsBetweenItsSnapHeights()
    {
        KOverlayOptions options;
        options.dragHandle = true;
        // The heights are fractions of the 700 pixel area: 0.5 gives 350 and 0.95 gives 665. The
        // middle between them is 507.5, and a released sheet goes to whichever is nearer.
        options.snapHeights = {0.5, 0.95};
        auto *content = new QWidget;
        auto result = kTrack(m_host->showSheet(content, options));
        QWidget *surface = m_host->surfaceAt(0);
        QCOMPARE(surface->height(), 350);
        const QPoint handle(surface->width() / 2, 10);

        drag(surface, handle, -250); // 600 of 700: nearest is 0.95
        QCOMPARE(surface->height(), 665);
        // The sheet grows upwards while its lower edge stays put. QRect::bottom() is the last row
        // inside the rectangle, hence 699 and not 700.
        QCOMPARE(surface->geometry().bottom(), m_window->height() - 1);
        drag(surface, handle, 100); // 565: still nearest 0.95
        QCOMPARE(surface->height(), 665);
        // 665 - 400 = 265 is above 175, half of the lowest height, so the sheet snaps back and
        // does not close.
        drag(surface, handle, 400); // 265: back to 0.5
        QCOMPARE(surface->height(), 350);
        // A press on the content does not drag.
        drag(surface, QPoint(surface->width() / 2, 200), -200);
        QCOMPARE(surface->height(), 350);
        QVERIFY(!result->has_value());

        // Under half the lowest height it closes, as a click on the scrim would.
        drag(surface, handle, 250);
        // 350 - 250 leaves 100, which is under 175, so the release dismisses the sheet and its
        // result is empty.
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(!result->value().has_value());

        // Without snap heights the handle does not drag.
        options.snapHeights.clear();
        // With the snap heights gone, heightFactor sets the height: half of 700 is 350. dragHandle
        // is still true, so it is the lack of snap heights that makes the drag below have no
        // effect.
        options.heightFactor = 0.5;
        m_host->showSheet(new QWidget, options);
        QWidget *plain = m_host->surfaceAt(0);
        drag(plain, QPoint(plain->width() / 2, 10), -250);
        QCOMPARE(plain->height(), 350);
    }

    // Below is the first choice: 40 + 40 = 80. On the right, 792 + 200 = 992 keeps the card 8
    // pixels inside the window. Near the bottom 690 + 100 would exceed 700, so the card ends where
    // the anchor begins, 650 - 100 = 550. An anchor without size puts the top left corner at the
    // point itself.
    void cardSitsAgainstItsAnchor_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("below the anchor") << QRect(100, 40, 40, 40) << QPoint(100, 80);
        QTest::newRow("kept inside on the right") << QRect(950, 40, 40, 40) << QPoint(792, 80);
        QTest::newRow("above when no room below") << QRect(100, 650, 40, 40) << QPoint(100, 550);
        QTest::newRow("at a point") << QRect(QPoint(300, 300), QSize(0, 0)) << QPoint(300, 300);
    }
    void cardSitsAgainstItsAnchor()
    {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, topLeft);
        auto *content = marked(200, 100);
        // A fixed size leaves no room for stretching, so the whole rectangle can be compared and
        // not just its corner.
        content->setFixedSize(200, 100);
        const QImage before = m_window->grab().toImage();
        auto result = kTrack(m_host->showCard(content, anchor));
        QCOMPARE(m_host->kindAt(0), KOverlayKind::Card);
        QCOMPARE(m_host->surfaceAt(0)->geometry(), QRect(topLeft, QSize(200, 100)));
        // A clear scrim: what lies outside the card looks as before.
        const QPoint outside = topLeft.x() > 500 ? QPoint(5, 5) : QPoint(990, 690);
        QCOMPARE(m_window->grab().toImage().pixelColor(outside), before.pixelColor(outside));
        // The scrim cannot be seen, yet it still takes the click and dismisses the card.
        QTest::mouseClick(m_host->surfaceAt(0)->parentWidget(), Qt::LeftButton, {}, outside);
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
    }

    // A page opened over a dialog hides it completely, and Esc then closes just the page, leaving
    // the dialog open beneath.
    void fullWindowOverlayCoversADialog()
    {
        auto dialog = kTrack(m_host->showDialog(marked(300, 200)));
        auto *cover = new QWidget;
        cover->setAutoFillBackground(true);
        QPalette palette = cover->palette();
        palette.setColor(QPalette::Window, Qt::blue);
        cover->setPalette(palette);
        auto page = kTrack(m_host->showFullWindow(cover));
        QCOMPARE(m_host->count(), 2);
        QCOMPARE(m_host->surfaceAt(1)->geometry(), m_window->rect());
        const QImage shot = m_window->grab().toImage();
        QCOMPARE(shot.pixelColor(500, 350), QColor(Qt::blue)); // the dialog's middle
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::blue));     // no radius
        QTest::keyClick(cover, Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return page->has_value(); }));
        QVERIFY(!dialog->has_value());
        // Once the cover is gone the dialog's marker colour is back at the same pixel, without any
        // scrim over it.
        QVERIFY(
            kWaitFor([&] { return m_window->grab().toImage().pixelColor(500, 350) == kMarker; }));
    }

    void transitionsShowTheWindowBelowAsItIs()
    {
        // While a panel slides in over a dialog, the dialog and the window show through its
        // scrim; what changes below meanwhile shows once the move is over, and after closing.
        auto dialog = kTrack(m_host->showDialog(marked(300, 200)));
        // The dialog spans x from 350 to 649 and the panel comes to rest at 520, so x = 400 is
        // inside the first and clear of the second.
        const QPoint inDialog(400, 350); // left of the panel at every step
        const QColor underOne = m_window->grab().toImage().pixelColor(inDialog);
        // A factor of 6 makes the move last long enough for polling to catch the panel on its way.
        KMotion::setFactor(6);
        // The guard also runs when a failing check returns early, so later tests do not inherit
        // the animations.
        const auto animationsOff = qScopeGuard([] { KMotion::setFactor(0); });
        auto panel = kTrack(m_host->showSidePanel(marked(300, 200)));
        const int outside = m_host->surfaceAt(1)->geometry().left();
        QVERIFY(kWaitFor([&] { return m_host->surfaceAt(1)->geometry().left() < outside; }));
        QVERIFY(m_host->surfaceAt(1)->geometry().left() > 520); // on its way, not there yet
        const QColor midway = m_window->grab().toImage().pixelColor(inDialog);
        QVERIFY2(midway.red() > midway.green() + 40, qPrintable(midway.name()));
        QVERIFY(midway.lightness() <= underOne.lightness());

        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, Qt::green);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        // Scrims still lie over the window, so the exact colour cannot be expected; a lead of more
        // than 20 over red and blue is enough.
        const auto greenish = [this](QPoint at) {
            const QColor c = m_window->grab().toImage().pixelColor(at);
            return c.green() > c.red() + 20 && c.green() > c.blue() + 20;
        };
        QVERIFY(kWaitFor([&] { return m_host->surfaceAt(1)->geometry().left() == 520; }));
        QVERIFY(kWaitFor([&] { return greenish(QPoint(5, 5)); }));

        m_host->dismissAll();
        QVERIFY(kWaitFor([&] { return panel->has_value() && dialog->has_value(); }));
        // The results arrive before the host is necessarily hidden, so its hiding is awaited
        // separately. After that no scrim is left and the green has to match exactly.
        QVERIFY(kWaitFor([&] { return !m_host->isVisible(); }));
        QCOMPARE(m_window->grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    }

    void inTransitionWhileTheSurfaceMoves()
    {
        // Without animations an overlay is in place at once; with them it is in transition
        // until its surface has arrived. A leaving overlay is open no more.
        QWidget *still = marked(300, 200);
        auto first = kTrack(m_host->showSidePanel(still));
        QVERIFY(!KOverlayHost::inTransition(still));
        // A widget that is in no overlay is simply not in transition.
        QVERIFY(!KOverlayHost::inTransition(m_button));
        m_host->dismissAll();
        QVERIFY(kWaitFor([&] { return first->has_value(); }));

        KMotion::setFactor(6);
        const auto animationsOff = qScopeGuard([] { KMotion::setFactor(0); });
        QWidget *content = marked(300, 200);
        auto panel = kTrack(m_host->showSidePanel(content));
        // Checked before any event has run: the state holds from the moment of showing, not from
        // the first step of the animation.
        QVERIFY(KOverlayHost::inTransition(content));
        QVERIFY(!KOverlayHost::inTransition(m_button));
        QVERIFY(kWaitFor([&] { return m_host->surfaceAt(0)->geometry().left() == 520; }));
        // Reaching x = 520 and the end of the transition are polled one after the other, because
        // the flag may clear slightly later than the last move.
        QVERIFY(kWaitFor([&] { return !KOverlayHost::inTransition(content); }));
        m_host->dismissAll();
        // Animations are still on, but the state is false as soon as the overlay is dismissed and
        // does not wait for the surface to leave.
        QVERIFY(!KOverlayHost::inTransition(content));
        QVERIFY(kWaitFor([&] { return panel->has_value(); }));
    }

    void surfacesStayBelowAMenuBar()
    {
        // A main window's menu bar is no part of the page area: every kind of overlay keeps its
        // surface below it, and follows when the bar comes or goes.
        QMainWindow window;
        // A native menu bar may live outside the window on some platforms; this one is an ordinary
        // widget with a height that can be measured.
        window.menuBar()->setNativeMenuBar(false);
        window.menuBar()->addMenu("File");
        auto *central = new QWidget;
        window.setCentralWidget(central);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KOverlayHost *host = KOverlayHost::of(central);
        const int bar = window.menuBar()->height();
        QVERIFY(bar > 0);
        // The area is the window minus the bar's strip: it starts at y = bar and is 700 - bar
        // high.
        QCOMPARE(host->area(), QRect(0, bar, 1000, 700 - bar));

        auto *cover = marked(10, 10);
        auto full = kTrack(host->showFullWindow(cover));
        QCOMPARE(window.grab().toImage().pixelColor(600, bar), kMarker); // its top row shows
        // Content 2000 pixels tall cannot fit, so the dialog is cut to the area, less the edge gap
        // above and below.
        auto dialog = kTrack(host->showDialog(marked(300, 2000)));
        auto panel = kTrack(host->showSidePanel(marked(300, 200)));
        auto sheet = kTrack(host->showSheet(marked(300, 200)));
        // The anchor lies at y = 0, inside the menu bar's strip, and still the card has to come
        // out below the bar.
        auto card = kTrack(host->showCard(marked(100, 50), QRect(10, 0, 40, 0)));
        QCOMPARE(host->count(), 5);
        QCOMPARE(host->surfaceAt(0)->geometry(), host->area());
        // The gap is read from default options, so the expectation follows if the default changes.
        const int edgeGap = KOverlayOptions().edgeGap;
        QCOMPARE(host->surfaceAt(1)->geometry().top(), bar + edgeGap);
        QCOMPARE(host->surfaceAt(1)->geometry().bottom(), 699 - edgeGap);
        QCOMPARE(host->surfaceAt(2)->geometry(), QRect(520, bar, 480, 700 - bar));
        QCOMPARE(host->surfaceAt(3)->geometry().bottom(), 699);
        QVERIFY(host->surfaceAt(4)->geometry().top() > bar);
        // The menu bar is covered by the scrim all the same: it takes no click meanwhile.
        QCOMPARE(window.childAt(QPoint(20, bar / 2))->parentWidget(), host);

        window.menuBar()->hide();
        // Hiding the bar changes the layout through events, so the first surface is polled; the
        // side panel has to have followed by the same time.
        QVERIFY(kWaitFor([&] { return host->surfaceAt(0)->geometry() == QRect(0, 0, 1000, 700); }));
        QCOMPARE(host->surfaceAt(2)->geometry(), QRect(520, 0, 480, 700));
        host->dismissAll();
        QVERIFY(kWaitFor([&] { return full->has_value() && card->has_value(); }));
        QVERIFY(dialog->has_value() && panel->has_value() && sheet->has_value());
    }

private:
    // Owns the window and through it the button, which is a child. The two plain pointers below
    // are set anew by init() and are good only as long as this window lives.
    std::unique_ptr<QWidget> m_window;
    QPushButton *m_button = nullptr;
    KOverlayHost *m_host = nullptr;
};

// Expands to a main() that creates the application and runs the class. The include after it brings
// in the meta-object code, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_MAIN(TestOverlayHost)
#include "tst_overlay_host.moc"
