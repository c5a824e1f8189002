#include "core/http_transport.h"
#include "sample_workspace.h"
#include "wo_test_env.h"

#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "screens/work_orders/piece_detail.h"
#include "screens/work_orders/thumb_source.h"
#include "screens/work_orders/work_order_page.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

/// The work-order stand-in page against the sample workspace server's order 42.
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
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void orderFortyTwo()
    {
        kjson::Object args;
        args["id"] = 42;
        args["material_id"] = 88;
        kjson::Object values;
        values["args"] = args;
        auto *page = new KWorkOrderPage(values);
        m_env->place(page);

        PieceDetailList *pieces = page->pieces();
        QVERIFY(kWaitFor([&] { return !pieces->isLoading(); }));
        QVERIFY(!pieces->failed());
        QCOMPARE(pieces->pieces().size(), 5);
        // Numbered pieces ascending, the unnumbered one last.
        QCOMPARE(kjson::integer(pieces->pieces().first(), "material_id"), 86);
        QCOMPARE(kjson::integer(pieces->pieces().last(), "material_id"), 90);
        QVERIFY(pieces->focusCard());
        QCOMPARE(pieces::drawingTitle(pieces->focusCard()->piece()),
                 QStringLiteral("No.3 B1 Base plate"));

        const QList<PieceDrawingThumb *> tiles = pieces->findChildren<PieceDrawingThumb *>();
        QCOMPARE(tiles.size(), 2);
        QVERIFY(kWaitFor([&] { return tiles.first()->source()->state() == KThumbSource::State::Shown; }));

        GyoumuCaseFilesSection *files = page->caseFiles();
        QVERIFY(kWaitFor([&] { return files->hasModel(); }));
        QVERIFY(files->findChild<QAbstractButton *>("gcf-mat-21"));
        QVERIFY(files->findChild<QAbstractButton *>("gcf-unlink-paint"));
        QVERIFY(kWaitFor([&] { return page->drawingThumb() && page->drawingThumb()->hasDrawing(); }));

        // Unlinking the dropped process changes the sample's links.
        QSignalSpy settled(files, &GyoumuCaseFilesSection::settled);
        QTest::mouseClick(files->findChild<QAbstractButton *>("gcf-unlink-paint"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return settled.count() >= 1 && !files->busy(); }));
        QVERIFY(!files->findChild<QAbstractButton *>("gcf-unlink-paint"));

        // A stored file of the order opens with its bytes.
        const KViewerItem item = projectFileItem(12, "B1-base-plate.pdf", 42);
        QVERIFY(kAwait(item.bytes()).startsWith("%PDF"));
        QCOMPARE(kAwait(item.plan()).kind.value_or(KFileKind::other), KFileKind::pdf);
    }
};

QTEST_MAIN(TstWorkOrderSample)
#include "tst_work_order_sample.moc"
