/*
 * Puts the parts list and the case files section on one scrolling page and runs them through a
 * complete round with the sample server. Both load asynchronously, so each group of checks waits
 * for its view first. The steps depend on their order: the initial links are checked before one of
 * them is removed.
 */
#include "core/http_transport.h"
#include "sample_workspace.h"
#include "wo_test_env.h"

#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "screens/work_orders/piece_detail.h"
#include "screens/work_orders/thumb_source.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

/// The shared work-order views (parts list, case files) against the sample workspace server's
/// order 42.
class TstWorkOrderSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        // A failure here makes Qt Test skip the test body, so the views never run without a
        // server.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment with its views goes first, while the server they load from still exists.
        m_env.reset();
        m_sample.reset();
    }

    void orderFortyTwo()
    {
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *pieces = new PieceDetailList(3, false, nullptr, 42, pieceApiLoader(), "en", 88, true);
        column->addWidget(pieces);
        auto *files = new GyoumuCaseFilesSection(42, "en", nullptr);
        column->addWidget(files);
        scroll->setWidget(page);
        m_env->place(scroll);

        // The outcome is known only once loading ends, so failure and contents are checked after
        // this wait.
        QVERIFY(kWaitFor([&] { return !pieces->isLoading(); }));
        QVERIFY(!pieces->failed());
        QCOMPARE(pieces->pieces().size(), 5);
        // Numbered pieces ascending, the unnumbered one last.
        QCOMPARE(kjson::integer(pieces->pieces().first(), "material_id"), 86);
        QCOMPARE(kjson::integer(pieces->pieces().last(), "material_id"), 90);
        QVERIFY(pieces->focusCard());
        QCOMPARE(PieceRow::fromJson(pieces->focusCard()->piece()).drawingTitle,
                 QStringLiteral("No.3 B1 Base plate"));

        const QList<PieceDrawingThumb *> tiles = pieces->findChildren<PieceDrawingThumb *>();
        QCOMPARE(tiles.size(), 2);
        // The pictures load separately from the pieces and need a wait of their own.
        QVERIFY(kWaitFor(
            [&] { return tiles.first()->source()->state() == KThumbSource::State::Shown; }));

        QVERIFY(kWaitFor([&] { return files->hasModel(); }));
        QVERIFY(files->findChild<QAbstractButton *>("gcf-mat-21"));
        QVERIFY(files->findChild<QAbstractButton *>("gcf-unlink-paint"));

        // Unlinking the dropped process changes the sample's links.
        QSignalSpy settled(files, &GyoumuCaseFilesSection::settled);
        QTest::mouseClick(files->findChild<QAbstractButton *>("gcf-unlink-paint"), Qt::LeftButton);
        // The signal alone is not enough: the section must also be idle before its buttons are
        // looked up again.
        QVERIFY(kWaitFor([&] { return settled.count() >= 1 && !files->busy(); }));
        QVERIFY(!files->findChild<QAbstractButton *>("gcf-unlink-paint"));

        // A stored file of the order opens with its bytes.
        const KViewerItem item = projectFileItem(12, "B1-base-plate.pdf", 42);
        QVERIFY(kAwait(item.bytes()).startsWith("%PDF"));
        // A plan without a kind becomes `other`, so it fails the comparison instead of reading an
        // empty optional.
        QCOMPARE(kAwait(item.plan()).kind.value_or(KFileKind::other), KFileKind::pdf);
    }
};

QTEST_MAIN(TstWorkOrderSample)
#include "tst_work_order_sample.moc"
