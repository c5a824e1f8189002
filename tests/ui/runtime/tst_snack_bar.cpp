/*
 * Shows snack bars on a real window and checks their picture, their action button and their
 * background. Each test gets a fresh window from init(), and cleanup() deletes it, so a bar left
 * open by one test has no window to carry over into the next. The plain bar is compared pixel by
 * pixel with a stored image, which the same test can also write. The action test clicks through
 * Qt's event delivery and then waits for the bar to leave the window.
 */
#include "test_support.h"

#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

/// The picture of a bar without action, as bars have always looked. Set
/// BRISEL_WRITE_SNACK_REFERENCE=1 to write it afresh (only from a build whose bars are known
/// to be right).
const QString kReference = QStringLiteral("ui/snack_bar_plain.png");

} // namespace

class TestSnackBar : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 400);
        m_window->show();
        // The window has to be on screen before a test places or grabs a bar in it.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void plainBarLooksAsBefore()
    {
        KSnackBar *bar = KSnackBar::show(m_window.get(), "Pedido salvo com sucesso.",
                                         KSnackTone::Success, 60'000);
        QVERIFY(!bar->actionButton());
        QCoreApplication::processEvents();
        // The shot and the reference are brought to one format, so that comparing the images is a
        // matter of pixels and not of how each was stored.
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString path = kSourceDir() + QStringLiteral("/tests/fixtures/") + kReference;
        // With the variable set, the shot is saved and then read back below as the reference, so
        // that run compares the bar with itself.
        if (qEnvironmentVariableIsSet("BRISEL_WRITE_SNACK_REFERENCE"))
            QVERIFY(shot.save(path));
        const QImage reference = QImage(path).convertToFormat(QImage::Format_ARGB32);
        // A missing or unreadable file yields a null image of size 0 x 0, so it fails here before
        // the pixels are compared.
        QCOMPARE(shot.size(), reference.size());
        QVERIFY(shot == reference);
        QCOMPARE(bar->background(), KTheme::kSuccess);
    }

    void actionRunsOnceAndCloses()
    {
        int runs = 0;
        KSnackBar *bar =
            KSnackBar::show(m_window.get(), "Item apagado", KSnackTone::Neutral, 60'000);
        QCOMPARE(bar->setAction(
                     "Desfazer & voltar", [&runs] { ++runs; }, "undo-delete"),
                 bar);
        QPushButton *action = bar->findChild<QPushButton *>("undo-delete");
        QVERIFY(action);
        QCOMPARE(action, bar->actionButton());
        // Qt reads a single ampersand in button text as a shortcut mark, so the bar has to double
        // it for one to be drawn.
        QCOMPARE(action->text(), QString("Desfazer && voltar"));
        QVERIFY(m_window->rect().contains(bar->geometry()));
        // The button's geometry is relative to the bar, the bar's to the window. Adding the bar's
        // position puts both in window coordinates: a button at (300, 8) in a bar at (20, 340)
        // lies at (320, 348).
        QVERIFY(bar->geometry().contains(action->geometry().translated(bar->pos())));
        QTest::mouseClick(action, Qt::LeftButton);
        // The second click uses the same pointer at once, so the button must outlive the handling
        // of the first click while no longer running the action.
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(kWaitFor([&] { return KSnackBar::current(m_window.get()) == nullptr; }));
        // Counted again once the bar is gone, because closing must not run the action either.
        QCOMPARE(runs, 1);
    }

    void anyBackgroundColour()
    {
        KSnackBar *bar = KSnackBar::show(m_window.get(), "Sincronizado", KTheme::kSnackInfo);
        QCoreApplication::processEvents();
        QCOMPARE(bar->background(), KTheme::kSnackInfo);
        const QImage shot = bar->grab().toImage();
        // Samples the middle column two pixels below the top edge, near the border and away from
        // the centred height of the text. rgb() leaves transparency out of the comparison.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 2).rgb(), KTheme::kSnackInfo.rgb());
    }
};

QTEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
