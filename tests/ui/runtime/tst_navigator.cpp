/*
 * Drives a page navigator inside a shown window with direct calls and simulated keys and clicks,
 * and checks which page is on top, what is visible and focused, and how each push ends. Every test
 * starts from a fresh window whose navigator already holds the page "first", so one push gives
 * depth 2. Pushes and overlays that need watching are wrapped in kTrack, and a result is read
 * after kWaitFor has seen it arrive. Animations are off except in the transition test, which turns
 * them on for its own run.
 */
#include "task_probe.h"
#include "test_support.h"

#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace {

// The line edit gives the page something that can hold focus, and its derived name ("second" gives
// "second-edit") lets a test find it. The page is returned without a parent, so the caller has to
// hand it on or delete it.
QWidget *page(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    auto *edit = new QLineEdit(w);
    edit->setObjectName(name + "-edit");
    layout->addWidget(edit);
    return w;
}

// Two colours far apart, so a single sampled pixel tells a page from a sheet.
const QColor kPageColor(0xE0, 0x10, 0x70);
const QColor kSheetColor(0x10, 0xA0, 0x40);

/// A page in one flat colour (with a field at its top), so a grab shows where it is.
QWidget *colored(const QString &name, const QColor &color, int minHeight = 0)
{
    QWidget *w = page(name);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, color);
    w->setPalette(palette);
    // A plain child widget does not paint its palette's Window colour unless this is set; a grab
    // would show whatever lies behind it.
    w->setAutoFillBackground(true);
    w->setMinimumHeight(minHeight);
    return w;
}

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With factor 0 a test may check visibility and depth right after a call, without waiting for
    // a page to slide or fade into place.
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 640);
        auto *layout = new QVBoxLayout(m_window.get());
        // Without margins the navigator fills the window, so positions inside it can be used
        // directly as pixel positions in a grab of the window.
        layout->setContentsMargins(0, 0, 0, 0);
        m_nav = new KNavigator(m_window.get());
        layout->addWidget(m_nav);
        m_window->show();
        m_window->activateWindow();
        // QApplication::focusWidget() stays null while no window is active, so the focus checks
        // depend on this wait. If it fails here, Qt Test skips the test function.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_nav->push(page("first"));
    }
    // Destroys the navigator along with the window. Resetting an already empty pointer does
    // nothing, so a test may destroy the window itself.
    void cleanup() { m_window.reset(); }

    void popCompletesPushWithItsResult()
    {
        auto result = kTrack(m_nav->push(page("second")));
        QCOMPARE(m_nav->depth(), 2);
        QVERIFY(!m_nav->pageAt(0)->isVisible()); // the page below pauses
        // The value given to pop travels to whoever awaits the push: 7 goes in here and comes out
        // of the tracked push as QVariant(7).
        QVERIFY(m_nav->pop(7));
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(result->value(), QVariant(7));
        QCOMPARE(m_nav->depth(), 1);
        QVERIFY(m_nav->top()->isVisible());
        QVERIFY(!m_nav->pop(8)); // the first page stays
        QCOMPARE(m_nav->depth(), 1);
    }

    void backActionsPop_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Alt+Left") << "alt-left";
        QTest::newRow("mouse back") << "mouse";
    }
    void backActionsPop()
    {
        QFETCH(QString, how);
        auto result = kTrack(m_nav->push(page("second")));
        auto *edit = m_nav->top()->findChild<QLineEdit *>("second-edit");
        QCOMPARE(QApplication::focusWidget(), edit); // focus moved into the pushed page
        // Events go to the field rather than to the navigator, so the back action has to find its
        // way up from a focused child. The target is a parameter because the second call must hit
        // the field of "first", once "second" has been popped.
        auto back = [&](QWidget *edit) {
            if (how == "esc")
                QTest::keyClick(edit, Qt::Key_Escape);
            else if (how == "alt-left")
                QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
            else
                QTest::mouseClick(edit, Qt::BackButton);
        };
        back(edit);
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        // Going back gives no value, so an invalid QVariant tells it apart from a pop with a
        // result.
        QVERIFY(!result->value().isValid());
        QCOMPARE(m_nav->depth(), 1);
        back(m_nav->top()->findChild<QLineEdit *>()); // nothing left: the first page stays
        QCOMPARE(m_nav->depth(), 1);
    }

    // Two Escapes, traced: the first takes the inner navigator from 2 to 1 and leaves the outer at
    // 2; the second finds the inner on its first page, so it passes on and takes the outer from 2
    // to 1.
    void innerNavigatorPopsFirstThenLetsBackPass()
    {
        auto *holder = page("holder");
        auto *inner = new KNavigator(holder);
        holder->layout()->addWidget(inner);
        auto outerResult = kTrack(m_nav->push(holder));
        inner->push(page("inner-first"));
        auto innerResult = kTrack(inner->push(page("inner-second")));
        auto *edit = inner->top()->findChild<QLineEdit *>();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return innerResult->has_value(); }));
        QCOMPARE(m_nav->depth(), 2);
        QTest::keyClick(inner->top()->findChild<QLineEdit *>(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return outerResult->has_value(); }));
        QCOMPARE(m_nav->depth(), 1);
    }

    void popToFirstAndDestructionEndEveryPush()
    {
        auto a = kTrack(m_nav->push(page("a")));
        auto b = kTrack(m_nav->push(page("b")));
        m_nav->popToFirst();
        QVERIFY(kWaitFor([&] { return a->has_value() && b->has_value(); }));
        QVERIFY(!a->value().isValid() && !b->value().isValid());
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(m_nav->top()->objectName(), "first");

        auto c = kTrack(m_nav->push(page("c")));
        // Destroying the navigator with a page still pushed must end that push too, or its awaiter
        // would wait forever. m_nav dangles from here on, so nothing below may use it.
        m_window.reset();
        QVERIFY(kWaitFor([&] { return c->has_value(); }));
    }

    void backHandlerTakesBackFirst()
    {
        auto *second = page("second");
        auto result = kTrack(m_nav->push(second));
        int asked = 0;
        bool take = true;
        // The handler decides whether the page stays. While it returns true, back() reports
        // success but depth remains 2; once it returns false, back() goes on to pop the page. It
        // is asked both times, hence the count of 2.
        m_nav->setBackHandler(second, [&] {
            ++asked;
            return take;
        });
        QVERIFY(m_nav->back());
        QCOMPARE(m_nav->depth(), 2);
        take = false;
        QVERIFY(m_nav->back());
        QCOMPARE(asked, 2);
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
    }

    // Stacks second page, sheet and dialog over "first" and expects only the newest layer to be
    // topmost at each step, then unwinds. A widget inside a page, such as the field of "first",
    // counts as topmost along with its page.
    void topmostFollowsPagesAndOverlays()
    {
        QWidget *first = m_nav->top();
        auto *inFirst = first->findChild<QLineEdit *>();
        QVERIFY(kIsTopmost(inFirst));
        m_nav->push(page("second"));
        QVERIFY(!kIsTopmost(first));
        QVERIFY(!kIsTopmost(inFirst));
        QVERIFY(kIsTopmost(m_nav->top()));

        QWidget *second = m_nav->top();
        auto *host = KOverlayHost::of(second);
        auto *sheetContent = new QLabel("sheet");
        auto sheet = kTrack(host->showSheet(sheetContent));
        QVERIFY(!kIsTopmost(second));
        QVERIFY(kIsTopmost(sheetContent));
        auto *dialogContent = new QLabel("dialog");
        host->showDialog(dialogContent);
        QVERIFY(!kIsTopmost(sheetContent));
        QVERIFY(kIsTopmost(dialogContent));
        host->dismissAll();
        QVERIFY(kWaitFor([&] { return sheet->has_value(); }));
        QVERIFY(kIsTopmost(second));
        QVERIFY(m_nav->pop());
        QVERIFY(kIsTopmost(inFirst));
    }

    void pagePushedOverAnOpenOverlayShowsAboveIt_data()
    {
        QTest::addColumn<KOverlayKind>("kind");
        QTest::newRow("sheet") << KOverlayKind::Sheet;
        QTest::newRow("side panel") << KOverlayKind::SidePanel;
        QTest::newRow("dialog") << KOverlayKind::Dialog;
    }
    void pagePushedOverAnOpenOverlayShowsAboveIt()
    {
        QFETCH(KOverlayKind, kind);
        auto *host = KOverlayHost::of(m_nav);
        QWidget *sheetContent = colored("sheet", kSheetColor, 200);
        auto sheet = kTrack(host->showOverlay(kind, sheetContent));
        const QRect sheetBox = host->surfaceAt(0)->geometry();
        // Centred and just above the lower edge, to land on flat colour below the field at the
        // top. QRect::bottom() is y + height - 1, so a box at y 440 with height 200 has bottom 639
        // and is sampled at 635.
        const QPoint inSheet(sheetBox.center().x(), sheetBox.bottom() - 4);
        // A corner point away from the overlay's box. Its colour is compared with the earlier
        // grab, since it depends on what the scrim covers.
        const QPoint underScrim(2, 2);
        const QImage withSheet = m_window->grab().toImage();
        QCOMPARE(withSheet.pixelColor(inSheet), kSheetColor);

        QWidget *over = colored("over", kPageColor);
        auto pushed = kTrack(m_nav->push(over));
        QCOMPARE(m_nav->depth(), 2);
        QCOMPARE(m_nav->top(), over);
        QCOMPARE(KNavigator::of(over), m_nav);
        QCOMPARE(KNavigator::of(over->findChild<QLineEdit *>()), m_nav);
        QVERIFY(kIsTopmost(over));
        QVERIFY(!kIsTopmost(sheetContent));
        const QImage shot = m_window->grab().toImage();
        QCOMPARE(shot.pixelColor(inSheet), kPageColor);
        // The page must cover the scrim as well as the overlay's box.
        QCOMPARE(shot.pixelColor(underScrim), kPageColor);
        QCOMPARE(QApplication::focusWidget(), over->findChild<QLineEdit *>());

        // A second page goes above the first; back pops them one by one.
        auto second = kTrack(m_nav->push(page("second")));
        QCOMPARE(m_nav->depth(), 3);
        QVERIFY(!kIsTopmost(over));
        // Keys are sent to whatever has focus, so each Escape also depends on focus having moved
        // to the right layer. The three Escapes in this test close "second", then "over", then the
        // overlay.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return second->has_value(); }));
        QCOMPARE(m_nav->top(), over);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return pushed->has_value(); }));
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(host->count(), 1); // the overlay is still open
        QVERIFY(!sheet->has_value());
        // Takes a new grab on each try, until both the overlay and the dimmed corner look as they
        // did before the push.
        QVERIFY(kWaitFor([&] {
            const QImage now = m_window->grab().toImage();
            return now.pixelColor(inSheet) == kSheetColor &&
                   now.pixelColor(underScrim) == withSheet.pixelColor(underScrim);
        }));
        QVERIFY(sheetContent->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return sheet->has_value(); }));
        QCOMPARE(host->count(), 0);
    }

    void replaceSwapsTheTopPage_data()
    {
        QTest::addColumn<bool>("overSheet");
        QTest::newRow("in the navigator") << false;
        QTest::newRow("above an open sheet") << true;
    }
    void replaceSwapsTheTopPage()
    {
        QFETCH(bool, overSheet);
        auto *host = KOverlayHost::of(m_nav);
        if (overSheet)
            host->showSheet(page("sheet"));
        auto a = kTrack(m_nav->push(page("a")));
        // A QPointer turns null when its widget is deleted, which shows that the replaced page is
        // destroyed and not merely hidden.
        QPointer<QWidget> pageA = m_nav->top();
        QWidget *pageB = page("b");
        auto b = kTrack(m_nav->replace(pageB));
        QVERIFY(kWaitFor([&] { return a->has_value() && pageA.isNull(); }));
        QVERIFY(!a->value().isValid());
        QCOMPARE(m_nav->depth(), 2);
        QCOMPARE(m_nav->top(), pageB);
        QVERIFY(pageB->isVisible());
        QVERIFY(kIsTopmost(pageB));
        QCOMPARE(QApplication::focusWidget(), pageB->findChild<QLineEdit *>());
        // A page pushed above an overlay is counted by the host too: sheet plus page makes 2, and
        // the replaced page must not linger as a third. Without a sheet the host stays at 0.
        QCOMPARE(host->count(), overSheet ? 2 : 0);

        QVERIFY(m_nav->pop(3));
        QVERIFY(kWaitFor([&] { return b->has_value(); }));
        QCOMPARE(b->value(), QVariant(3));
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(host->count(), overSheet ? 1 : 0);
        QVERIFY(m_nav->top()->isVisible());

        // The replaced page's push may complete with a result of the caller's.
        auto c = kTrack(m_nav->push(page("c")));
        // The third argument is the result that the replaced page's push completes with; left out,
        // as above, that push ends with an invalid value.
        auto d = kTrack(m_nav->replace(page("d"), {}, true));
        QVERIFY(kWaitFor([&] { return c->has_value(); }));
        QCOMPARE(c->value(), QVariant(true));
        QVERIFY(m_nav->pop());
        QVERIFY(kWaitFor([&] { return d->has_value(); }));
    }

    void pagesMoveOutUndeleted_data()
    {
        QTest::addColumn<bool>("overSheet");
        QTest::newRow("in the navigator") << false;
        QTest::newRow("above an open sheet") << true;
    }
    void pagesMoveOutUndeleted()
    {
        QFETCH(bool, overSheet);
        auto *host = KOverlayHost::of(m_nav);
        if (overSheet)
            host->showSheet(page("sheet"));
        KNavigator other;
        other.resize(300, 300);
        // A navigator keeps its first page, so this one has to lie below the moved page for
        // other.pop(9) to succeed.
        other.push(page("other-first"));

        auto moved = kTrack(m_nav->push(page("moved")));
        QPointer<QWidget> movedPage = m_nav->top();
        QVERIFY(m_nav->moveTo(movedPage, &other));
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(host->count(), overSheet ? 1 : 0);
        QVERIFY(m_nav->top()->isVisible());
        QVERIFY(movedPage);
        QCOMPARE(other.top(), movedPage.data());
        QCOMPARE(KNavigator::of(movedPage), &other);
        // Gives queued work a chance to run, so a completion wrongly triggered by the move would
        // show up in the next check.
        QCoreApplication::processEvents();
        QVERIFY(!moved->has_value()); // its push ends where it is popped now
        QVERIFY(other.pop(9));
        QVERIFY(kWaitFor([&] { return moved->has_value(); }));
        QCOMPARE(moved->value(), QVariant(9));

        auto taken = kTrack(m_nav->push(page("taken")));
        QWidget *takenPage = m_nav->top();
        // Taking a page ends its push without a value and hands the page back hidden and without a
        // parent. The test owns it from here and deletes it at the end.
        QCOMPARE(m_nav->take(takenPage), takenPage);
        QVERIFY(kWaitFor([&] { return taken->has_value(); }));
        QVERIFY(!taken->value().isValid());
        QVERIFY(!takenPage->parentWidget());
        QVERIFY(!takenPage->isVisible());
        QCOMPARE(m_nav->depth(), 1);
        QCOMPARE(host->count(), overSheet ? 1 : 0);
        QVERIFY(!m_nav->take(takenPage)); // no longer here
        QVERIFY(!m_nav->moveTo(m_nav->top(), m_nav));
        delete takenPage;
    }

    void pagesComeAndGoByTheirTransition_data()
    {
        QTest::addColumn<KTransition>("transition");
        QTest::newRow("slide") << KTransition::Slide;
        QTest::newRow("fade") << KTransition::Fade;
        QTest::newRow("none") << KTransition::None;
    }
    void pagesComeAndGoByTheirTransition()
    {
        QFETCH(KTransition, transition);
        KMotion::setFactor(1);
        // A failing QCOMPARE or QVERIFY returns from the function at once; the guard still turns
        // animations off again for the tests that follow.
        auto restore = qScopeGuard([] { KMotion::setFactor(0); });
        QWidget *first = m_nav->top();
        QWidget *second = page("second");
        KPageOptions options;
        options.enter = transition;
        options.leave = transition;
        m_nav->push(second, options);
        auto fade = [](QWidget *w) {
            return qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
        };
        // Where the page starts its way in.
        QCOMPARE(second->x(), transition == KTransition::Slide ? m_nav->width() : 0);
        QCOMPARE(fade(second) != nullptr, transition == KTransition::Fade);
        if (transition == KTransition::Fade)
            QCOMPARE(fade(second)->opacity(), 0.0);
        QCOMPARE(first->isVisible(), transition != KTransition::None);
        // At rest: in place, opaque, the page below hidden.
        QVERIFY(kWaitFor([&] { return !first->isVisible(); }));
        QCOMPARE(second->geometry(), m_nav->rect());
        QVERIFY(!second->graphicsEffect());

        // Without a transition the popped page may be deleted already or only hidden, so both are
        // accepted. With one it has to stay visible while it leaves, and in every case it is
        // deleted in the end.
        QPointer<QWidget> leaving(second);
        QVERIFY(m_nav->pop());
        QVERIFY(first->isVisible());
        if (transition == KTransition::None)
            QVERIFY(!leaving || !leaving->isVisible());
        else
            QVERIFY(leaving && leaving->isVisible());
        QVERIFY(kWaitFor([&] { return leaving.isNull(); }));
    }

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by the window, so it is valid only from init() until m_window is reset.
    KNavigator *m_nav = nullptr;
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
