#include "task_probe.h"
#include "test_support.h"

#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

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

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 640);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_nav = new KNavigator(m_window.get());
        layout->addWidget(m_nav);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_nav->push(page("first"));
    }
    void cleanup() { m_window.reset(); }

    void popCompletesPushWithItsResult()
    {
        auto result = kTrack(m_nav->push(page("second")));
        QCOMPARE(m_nav->depth(), 2);
        QVERIFY(!m_nav->pageAt(0)->isVisible()); // the page below pauses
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
        QVERIFY(!result->value().isValid());
        QCOMPARE(m_nav->depth(), 1);
        back(m_nav->top()->findChild<QLineEdit *>()); // nothing left: the first page stays
        QCOMPARE(m_nav->depth(), 1);
    }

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
        m_window.reset();
        QVERIFY(kWaitFor([&] { return c->has_value(); }));
    }

    void backHandlerTakesBackFirst()
    {
        auto *second = page("second");
        auto result = kTrack(m_nav->push(second));
        int asked = 0;
        bool take = true;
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

private:
    std::unique_ptr<QWidget> m_window;
    KNavigator *m_nav = nullptr;
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
