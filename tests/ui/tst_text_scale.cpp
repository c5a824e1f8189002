#include "test_support.h"

#include "core/prefs.h"
#include "core/services.h"
#include "core/session.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

kjson::Object user(int id)
{
    return kjson::parse(QStringLiteral(R"({"id":%1,"name":"U"})").arg(id).toUtf8())
        .value()
        .as_object();
}

} // namespace

class TstTextScale : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<KServices> m_root;
    KTextScale &scale = KTextScale::instance();

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = KServices::forTests(m_dir->path());
        KTextScale::setSystemFactor(1.0);
        scale.attach();
        scale.reset();
    }
    void cleanup() { m_root.reset(); }

    void indexOf_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        QTest::newRow("0.95 tie keeps 1.0") << 0.95 << 1;
        QTest::newRow("1.075 tie keeps 1.0") << 1.075 << 1;
        QTest::newRow("1.2") << 1.2 << 2;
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
        kAwait(KSession::instance().signIn("T", user(42)));
        QLabel label("Brisel Ág");
        label.show();
        const int before = label.sizeHint().height();

        KTextScalePicker picker("Ctrl");
        picker.show();
        auto *large = picker.findChild<QPushButton *>("ts-chip-2");
        QVERIFY(large);
        QTest::mouseClick(large, Qt::LeftButton);

        QCOMPARE(scale.value(), 1.15);
        QVERIFY(large->isChecked());
        QCOMPARE(KPrefs::instance().getDouble("brisel_text_scale"), 1.15);
        QCOMPARE(KPrefs::instance().getDouble("brisel_text_scale_u42"), 1.15);
        const double grown = double(label.sizeHint().height()) / before;
        QVERIFY2(grown > 1.08 && grown < 1.25, qPrintable(QString::number(grown)));

        // Another user without a stored value gets the shared default.
        kAwait(KSession::instance().signOut());
        kAwait(KSession::instance().signIn("T7", user(7)));
        QCOMPARE(scale.value(), 1.15);
    }

    void loadRoundsAndBounds()
    {
        kAwait(KSession::instance().signIn("T", user(5)));
        KPrefs::instance().setDouble("brisel_text_scale_u5", 1.2);
        scale.load();
        QCOMPARE(scale.value(), 1.15);
        scale.set(1.3);
        scale.bigger();
        QCOMPARE(scale.value(), 1.3);
        scale.set(0.9);
        scale.smaller();
        QCOMPARE(scale.value(), 0.9);
    }

    void qaSessionStoresNothing()
    {
        KSession::instance().applyEphemeral("QA", user(1), "pt");
        scale.set(1.3);
        QCOMPARE(scale.value(), 1.3);
        QVERIFY(!KPrefs::instance().contains("brisel_text_scale"));
        scale.load();
        QCOMPARE(scale.value(), 1.0);
    }

    void systemFactorIsBounded()
    {
        KTextScale::setSystemFactor(2.0);
        scale.set(1.3);
        QCOMPARE(scale.factor(), 2.2);
        QCOMPARE(KTheme::factor(), 2.2);
        KTextScale::setSystemFactor(0.5);
        scale.set(0.9);
        QCOMPARE(scale.factor(), 0.8);
        KTextScale::setSystemFactor(1.0);
    }
};

QTEST_MAIN(TstTextScale)
#include "tst_text_scale.moc"
