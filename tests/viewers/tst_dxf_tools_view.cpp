// The drawing's tools view: tabs and toolbar by width, the overlay and the fit margin, the
// measuring taps with their cards, panel and facts, and the dimension tab's summary card.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_tools_view.h"
#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include "shell/services.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using ksamples::DxfWriter;

KDxfLoaded load(const DxfWriter &w)
{
    return dxfLoad(ksamples::dxfFile({}, w.body()));
}

// Two lines from the origin, a circle of radius 5 far from both, and a text.
DxfWriter sample()
{
    DxfWriter w;
    w.line(0, 0, 0, 10).line(0, 0, 100, 0).circle(60, 40, 5).text(80, 60, 3, "NOTE");
    return w;
}

} // namespace

class TstDxfToolsView : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<QWidget> m_window;
    int m_full = 0;

    DxfToolsView *make(const DxfWriter &w, int width = 600, const QString &lang = "en")
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 700);
        auto *view = new DxfToolsView(
            load(w), QStringLiteral("part.dxf"), ViewerStrings(lang), std::nullopt,
            [this] { ++m_full; }, m_window.get());
        view->resize(width, 700);
        m_window->show();
        kDrainEvents();
        return view;
    }
    // The screen position in the drawing area of a drawing point.
    static QPointF at(const DxfToolsView *view, QPointF p)
    {
        return view->transform()->value().map(view->fit().map(p));
    }
    // The shown widget `name` (replaced ones linger hidden until the event loop deletes them).
    static QWidget *shown(QWidget *root, const char *name)
    {
        for (QWidget *w : root->findChildren<QWidget *>(QString::fromLatin1(name)))
            if (w->isVisibleTo(root))
                return w;
        return nullptr;
    }
    static QStringList toolNames(const DxfToolsView *view)
    {
        QStringList out;
        auto *toolbar = view->findChild<QWidget *>("vw-toolbar");
        for (QWidget *tool :
             toolbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (tool->objectName().startsWith(u"vw-"))
                out << tool->objectName();
        return out;
    }
    static void press(QWidget *root, const QString &name)
    {
        kDrainEvents();
        const QList<QWidget *> all = root->findChildren<QWidget *>(name);
        QWidget *button = nullptr;
        for (QWidget *w : all)
            if (w->isVisibleTo(root))
                button = w;
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        kDrainEvents();
    }

private Q_SLOTS:
    void initTestCase() { m_root = KServices::forTests(m_dir.path()); }
    void init()
    {
        KMotion::setFactor(0);
        m_full = 0;
    }
    void cleanup() { m_window.reset(); }
    void cleanupTestCase() { m_root.reset(); }

    void toolbarAndSidePanelFollowTheWidth()
    {
        DxfToolsView *view = make(sample(), 899);
        QCOMPARE(toolNames(view), (QStringList{"vw-dxf-measure", "vw-dxf-dims", "vw-dxf-fit",
                                               "vw-dxf-full", "vw-tool-info"}));
        QVERIFY(!view->findChild<QWidget *>("vw-info-side")->isVisibleTo(view));
        m_window->resize(900, 700);
        view->resize(900, 700);
        kDrainEvents();
        QCOMPARE(toolNames(view),
                 (QStringList{"vw-dxf-measure", "vw-dxf-dims", "vw-dxf-fit", "vw-dxf-full"}));
        QVERIFY(view->findChild<QWidget *>("vw-info-side")->isVisibleTo(view));

        // The dimension tab: fit and full screen only; the overlay even with the button off.
        view->setDimsOn(false);
        press(view, "vw-tab-dim");
        QCOMPARE(view->tab(), QStringLiteral("dim"));
        QCOMPARE(toolNames(view), (QStringList{"vw-dxf-fit", "vw-dxf-full"}));
        QVERIFY(view->drawingView()->overlay());
        auto *card = view->findChild<QWidget *>("vw-dxf-dim-card");
        QVERIFY(card && card->isVisibleTo(view));
        QCOMPARE(card->pos(), QPoint(8, 8));
        press(view, "vw-dxf-full");
        QCOMPARE(m_full, 1);
    }

    void theOverlayDecidesTheFitMargin()
    {
        DxfToolsView *view = make(sample());
        QVERIFY(view->dimsOn());
        QVERIFY(view->drawingView()->overlay());
        const QRectF bounds = view->drawingView()->drawing().drawing->bounds();
        QCOMPARE(view->fit().k(), KDxfFit::of(bounds, QSizeF(view->stage()), 90).k());
        QCOMPARE(view->fit().k(), view->drawingView()->fit().k());
        press(view, "vw-dxf-dims");
        QVERIFY(!view->dimsOn());
        QCOMPARE(view->drawingView()->objectName(), QStringLiteral("dxf-false"));
        QCOMPARE(view->fit().k(), KDxfFit::of(bounds, QSizeF(view->stage()), 16).k());
        // The marks and the drawing map a point to the same pixel.
        QCOMPARE(view->fit().map({100, 0}), view->drawingView()->fit().map({100, 0}));

        // Fit jumps back at once, whatever the zoom.
        view->transform()->setValue(QTransform(3, 0, 0, 3, -40, 10));
        press(view, "vw-dxf-fit");
        QCOMPARE(view->transform()->value(), QTransform());
        QVERIFY(!view->drawingView()->animating());
    }

    void tapsMeasurePointsAndCircles()
    {
        DxfToolsView *view = make(sample());
        view->tapAt(at(view, {0, 0})); // measuring is off: the view still takes the call
        view->clear();
        press(view, "vw-dxf-measure");
        QVERIFY(view->measuring());
        QVERIFY(shown(view, "vw-measure-panel"));
        QVERIFY(!shown(view, "vw-measure-clear"));

        // Real clicks on the drawing: A, then B, measure A–B.
        QTest::mouseClick(view->drawingView(), Qt::LeftButton, {}, at(view, {0, 0}).toPoint());
        QVERIFY(view->first());
        QVERIFY(shown(view, "vw-measure-clear"));
        QTest::mouseClick(view->drawingView(), Qt::LeftButton, {}, at(view, {0, 10.02}).toPoint());
        QVERIFY(view->second());
        QCOMPARE(view->second()->point, QPointF(0, 10));
        const QList<VwMeasureCard> cards = view->cards();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(
            cards.first().lines,
            (QList<std::pair<QString, QString>>{
                {"Distance", "10.0 mm"}, {"ΔX", "0.0 mm"}, {"ΔY", "10.0 mm"}, {"Angle", "90.0°"}}));
        kDrainEvents();
        auto *line = view->findChild<QLabel *>("vw-measure-Distance");
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Distance: 10.0 mm"));
        QCOMPARE(view->facts(), (QList<std::pair<QString, QString>>{{"Distance", "10.0 mm"}}));

        // Both points survive a visit to the dimension tab.
        view->selectTab(QStringLiteral("dim"));
        QVERIFY(!shown(view, "vw-measure-panel"));
        view->selectTab(QStringLiteral("2d"));
        QVERIFY(view->first() && view->second());
        QVERIFY(shown(view, "vw-measure-panel"));

        // C starts a new measure; a tap on the circle picks it.
        view->tapAt(at(view, {100, 0}));
        QCOMPARE(view->first()->point, QPointF(100, 0));
        QVERIFY(!view->second());
        view->tapAt(at(view, {65.2, 40}));
        QVERIFY(view->circle());
        QVERIFY(!view->first());
        QCOMPARE(
            view->cards().first().lines,
            (QList<std::pair<QString, QString>>{{"Diameter", "Ø10.0 mm"}, {"Radius", "R5.0 mm"}}));
        QCOMPARE(view->facts(), (QList<std::pair<QString, QString>>{{"Hole", "Ø10.0 mm"}}));
        // A tap on nothing changes nothing.
        view->tapAt(at(view, {30, 30}));
        QVERIFY(view->circle());

        // Clear, then measuring off and on again: empty.
        press(view, "vw-measure-clear");
        QVERIFY(!view->circle());
        QVERIFY(!shown(view, "vw-measure-clear"));
        view->tapAt(at(view, {0, 0}));
        press(view, "vw-dxf-measure");
        press(view, "vw-dxf-measure");
        QVERIFY(!view->first());
    }

    void theMeasuringPanelHoldsEveryLineWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("lang");
        // A desktop window's viewer beside its info panel, and a narrow one.
        QTest::newRow("wide en") << 1324 << "en";
        QTest::newRow("wide pt") << 1164 << "pt";
        QTest::newRow("narrow jp") << 300 << "jp";
    }
    void theMeasuringPanelHoldsEveryLineWhole()
    {
        QFETCH(int, width);
        QFETCH(QString, lang);
        DxfToolsView *view = make(sample(), width, lang);
        press(view, "vw-dxf-measure");
        view->tapAt(at(view, {0, 0}));
        view->tapAt(at(view, {100, 0}));
        QVERIFY(view->second());
        kDrainEvents();
        QWidget *panel = shown(view, "vw-measure-panel");
        QVERIFY(panel);
        // The panel is as tall as its lines need at the width it got (its size hint asks for
        // more than its 320 px at most, where the hint wraps onto fewer lines).
        QVERIFY(panel->width() <= 320);
        QCOMPARE(panel->height(), panel->layout()->totalHeightForWidth(panel->width()));
        const QList<QLabel *> labels = panel->findChildren<QLabel *>();
        int lines = 0;
        for (QLabel *label : labels) {
            if (label->text().isEmpty())
                continue;
            const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
            QVERIFY2(panel->rect().contains(inPanel), qPrintable(label->text()));
            // Each label as tall as its own font's lines at its width.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : QFontMetrics(label->font()).height();
            QVERIFY2(label->height() >= needed, qPrintable(QStringLiteral("%1: %2 of %3")
                                                               .arg(label->text())
                                                               .arg(label->height())
                                                               .arg(needed)));
            if (label->objectName().startsWith(u"vw-measure-"))
                ++lines;
        }
        QCOMPARE(lines, 4); // distance, ΔX, ΔY and the angle, the last one included
    }

    void theSnapToleranceIsSixteenScreenPixels()
    {
        DxfToolsView *view = make(DxfWriter().line(0, 0, 100, 0));
        view->setMeasuring(true);
        for (const double zoom : {1.0, 4.0}) {
            view->transform()->setValue(QTransform(zoom, 0, 0, zoom, 0, 0));
            view->clear();
            const QPointF end = at(view, {0, 0});
            view->tapAt(end + QPointF(0, 15.9));
            QVERIFY(view->first());
            view->clear();
            view->tapAt(end + QPointF(0, 16.1));
            QVERIFY(!view->first());
        }
        // A drag of 4 px or more pans and measures nothing.
        view->transform()->setValue(QTransform());
        view->clear();
        const QPoint from = at(view, {0, 0}).toPoint();
        QTest::mousePress(view->drawingView(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->drawingView(), from + QPoint(30, 0));
        QTest::mouseRelease(view->drawingView(), Qt::LeftButton, {}, from + QPoint(30, 0));
        QVERIFY(!view->first());
        QVERIFY(view->transform()->value().dx() != 0);
    }

    void theSummaryCardListsHolesAndRadii_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("en") << QStringLiteral("en") << true
                            << QStringList{"Ø10.0 × 4", "Ø6.5 × 2", "R2.0"};
        QTest::newRow("pt") << QStringLiteral("pt") << true
                            << QStringList{"Ø10,0 × 4", "Ø6,5 × 2", "R2,0"};
        QTest::newRow("no circles")
            << QStringLiteral("en") << false << QStringList{"No holes found"};
    }
    void theSummaryCardListsHolesAndRadii()
    {
        QFETCH(QString, lang);
        QFETCH(bool, round);
        QFETCH(QStringList, lines);
        DxfWriter w;
        w.line(0, 0, 100, 0).line(100, 0, 100, 50);
        if (round) {
            for (int i = 0; i < 4; ++i)
                w.circle(10 + i * 20, 20, 5);
            w.circle(10, 40, 3.25).circle(30, 40, 3.25);
            w.arc(70, 40, 2, 0, 90).arc(80, 40, 2.04, 0, 90);
        }
        DxfToolsView *view = make(w, 600, lang);
        view->selectTab(QStringLiteral("dim"));
        const QStringList shown = view->summaryLines();
        QCOMPARE(shown.mid(3), lines);
        QCOMPARE(shown.at(1).endsWith(u" mm"), true);
        kDrainEvents();
        QStringList labels;
        for (const QLabel *label :
             view->findChild<QWidget *>("vw-dxf-dim-card")->findChildren<QLabel *>())
            labels << label->text();
        QCOMPARE(labels, shown);
    }
};

QTEST_MAIN(TstDxfToolsView)
#include "tst_dxf_tools_view.moc"
