/*
 * The text size is one of four steps, 0.9, 1.0, 1.15 and 1.3, kept in the preferences per user and
 * as a shared default, and multiplied by a system factor to give the factor the theme uses. The
 * tests change it by chip, by method and by keyboard, and sign users in and out to see which
 * stored value is loaded. Every test starts with an empty preferences directory and fresh
 * services, because a value stored by one test would otherwise become the next one's default.
 */
#include "test_support.h"

#include "core/prefs.h"
#include "core/session.h"
#include "shell/services.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only for literals that are valid JSON objects.
kjson::Object user(const char *json)
{
    return kjson::parse(json).value().as_object();
}

} // namespace

class TstTextScale : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<KServices> m_root;
    /// The text scale of the current root.
    static KTextScale &scale() { return KTextScale::instance(); }

private Q_SLOTS:
    void init()
    {
        // The previous directory is deleted by this assignment; cleanup has already ended the
        // services that used it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = KServices::forTests(m_dir->path());
        // Set through a static method, apart from the services created above, so it is put back to
        // neutral explicitly.
        KTextScale::setSystemFactor(1.0);
        scale().attach(); // empty preferences: back to 1.0, nothing stored
    }
    void cleanup() { m_root.reset(); }

    void indexOf_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        // 0.95 lies midway between 0.9 and 1.0, and 1.075 midway between 1.0 and 1.15. Both go to
        // 1.0, so ties favour the normal size and not always the lower or the higher step.
        QTest::newRow("0.95 tie keeps 1.0") << 0.95 << 1;
        QTest::newRow("1.075 tie keeps 1.0") << 1.075 << 1;
        QTest::newRow("1.2") << 1.2 << 2;
        // Values outside the range go to the nearest end, so the index is always valid.
        QTest::newRow("far below") << 0.1 << 0;
        QTest::newRow("far above") << 9.0 << 3;
    }
    void indexOf()
    {
        QFETCH(double, x);
        QFETCH(int, index);
        QCOMPARE(KTextScale::indexOf(x), index);
    }

    void chipStoresPerUserAndScalesText()
    {
        kAwait(KSession::instance().signIn("T", user(R"({"id":42,"name":"U"})")));
        QLabel label("Brisel Ág");
        label.show();
        // Measured at scale 1.0, before the chip is clicked, as the base for the growth below.
        const int before = label.sizeHint().height();

        KTextScalePicker picker("Ctrl");
        picker.show();
        // The number in the object name is the step's index, so chip 2 stands for 1.15.
        auto *large = picker.findChild<QPushButton *>("ts-chip-2");
        QVERIFY(large);
        QTest::mouseClick(large, Qt::LeftButton);

        QCOMPARE(scale().value(), 1.15);
        QVERIFY(large->isChecked());
        // One click writes two entries: the shared default and the user's own, whose key ends in
        // `_u` and the id.
        QCOMPARE(KPrefs::instance().getDouble("brisel_text_scale"), 1.15);
        QCOMPARE(KPrefs::instance().getDouble("brisel_text_scale_u42"), 1.15);
        const double grown = double(label.sizeHint().height()) / before;
        // Font heights are whole pixels, so the growth is only roughly 1.15 and is checked as a
        // range.
        QVERIFY2(grown > 1.08 && grown < 1.25, qPrintable(QString::number(grown)));

        // Another user without a stored value gets the shared default.
        kAwait(KSession::instance().signOut());
        kAwait(KSession::instance().signIn("T7", user(R"({"id":7})")));
        QCOMPARE(scale().value(), 1.15);
        // The picker was open throughout the change of user and must still mark the right chip.
        QVERIFY(picker.findChild<QPushButton *>("ts-chip-2")->isChecked());
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("userJson");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("expected");
        // 1.2 is 0.05 away from 1.15 and 0.1 away from 1.3, so the stored value loads as 1.15.
        QTest::newRow("own value rounds to a step")
            << QByteArray(R"({"id":5})") << "brisel_text_scale_u5" << 1.2 << 1.15;
        QTest::newRow("user_id when there is no id")
            << QByteArray(R"({"user_id":"9"})") << "brisel_text_scale_u9" << 1.3 << 1.3;
        QTest::newRow("shared default without an id")
            << QByteArray(R"({"name":"x"})") << "brisel_text_scale" << 0.9 << 0.9;
        // User 5 has no value of their own, and there is no shared one, so the scale stays at 1.0.
        QTest::newRow("another user's value is not mine")
            << QByteArray(R"({"id":5})") << "brisel_text_scale_u6" << 1.3 << 1.0;
    }
    void load()
    {
        QFETCH(QByteArray, userJson);
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(double, expected);
        // Stored before signing in, because signing in is what triggers the load.
        KPrefs::instance().setDouble(key, stored);
        kAwait(KSession::instance().signIn("T", kjson::parse(userJson).value().as_object()));
        QCOMPARE(scale().value(), expected);
    }

    void stepsStopAtTheEnds_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("expected");
        // At either end a further step keeps the value; it neither wraps round nor leaves the
        // list.
        QTest::newRow("bigger at 1.3") << 1.3 << 1 << 1.3;
        QTest::newRow("smaller at 0.9") << 0.9 << -1 << 0.9;
        QTest::newRow("bigger at 1.0") << 1.0 << 1 << 1.15;
        QTest::newRow("smaller at 1.15") << 1.15 << -1 << 1.0;
        QTest::newRow("reset") << 1.3 << 0 << 1.0;
    }
    void stepsStopAtTheEnds()
    {
        QFETCH(double, from);
        QFETCH(int, direction);
        QFETCH(double, expected);
        scale().set(from);
        if (direction > 0)
            scale().bigger();
        else if (direction < 0)
            scale().smaller();
        else
            scale().reset();
        QCOMPARE(scale().value(), expected);
    }

    void qaSessionStoresNothing()
    {
        // An ephemeral session changes the scale in memory only. Loading again therefore finds
        // nothing stored and returns to 1.0.
        KSession::instance().applyEphemeral("QA", user(R"({"id":1})"), "pt");
        scale().set(1.3);
        QCOMPARE(scale().value(), 1.3);
        QVERIFY(KPrefs::instance().keys().filter("brisel_text_scale").isEmpty());
        scale().load();
        QCOMPARE(scale().value(), 1.0);
    }

    void systemFactorIsBounded_data()
    {
        QTest::addColumn<double>("system");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("factor");
        // The product is kept between 0.8 and 2.2: 2.0 x 1.3 = 2.6 becomes 2.2, 0.5 x 0.9 = 0.45
        // becomes 0.8, and 1.5 x 1.15 = 1.725 passes unchanged.
        QTest::newRow("2.0 x 1.3") << 2.0 << 1.3 << 2.2;
        QTest::newRow("0.5 x 0.9") << 0.5 << 0.9 << 0.8;
        QTest::newRow("1.5 x 1.15") << 1.5 << 1.15 << 1.725;
    }
    void systemFactorIsBounded()
    {
        QFETCH(double, system);
        QFETCH(double, step);
        QFETCH(double, factor);
        KTextScale::setSystemFactor(system);
        scale().set(step);
        QCOMPARE(scale().factor(), factor);
        // The theme has to follow at once, without a separate call to apply it.
        QCOMPARE(KTheme::factor(), factor);
        KTextScale::setSystemFactor(1.0);
    }

    void repeatedAttachLoadsOncePerSessionChange()
    {
        // With the call in init this makes three attaches. If each added its own connection to the
        // session, one sign-in would load three times.
        scale().attach();
        scale().attach();
        QSignalSpy loads(&scale(), &KTextScale::loaded);
        kAwait(KSession::instance().signIn("T", user(R"({"id":3})")));
        QCOMPARE(loads.size(), 1);
    }

    void keyboardShortcuts()
    {
        QWidget window;
        KTextScale::installShortcuts(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        // Shortcuts react only in the active window, so the keys must not be sent before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(scale().value(), 1.15);
        // Two steps down, 1.15 to 1.0 to 0.9, so that the reset below has something to undo.
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(scale().value(), 0.9);
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(scale().value(), 1.0);
    }
};

QTEST_MAIN(TstTextScale)
#include "tst_text_scale.moc"
