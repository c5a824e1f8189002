/*
 * Opens the fabrication time page the way a tap on the web menu would and checks its figures
 * against the sample workspace server. The test first reads the menu data to find the entry, then
 * hands that entry's own arguments to the navigator, and afterwards drives the open screen through
 * its filters. Loads are asynchronous, so a filter change is followed by a wait for a page that
 * differs from the one held before.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "area_menus.h"
#include "core/detach.h"
#include "nav/nav.h"
#include "screens/field_pages/fabrication_time_charts.h"
#include "screens/field_pages/fabrication_time_screen.h"
#include "screens/field_pages/field_pages.h"

#include <QFile>
#include <QTest>

using namespace area::field_pages;

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

/// The fabrication time page against the sample workspace server: the web menu's entry opens
/// it, and the sample floor's figures narrow with the filters.
class TstFabricationTimeSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Null when the top of the stack is not this page, which is why `answered` tests it before
    // asking for the page.
    FabricationTimeScreen *screen() const
    {
        return qobject_cast<FabricationTimeScreen *>(KScreen::within(m_env->top()));
    }
    /// Waits for a page answer other than `before`.
    bool answered(const std::optional<FabricationTimePage> &before)
    {
        // Compares contents, so an answer equal to `before` never ends the wait: the step before
        // it has to change the figures.
        return kWaitFor(
                   [&] { return screen() && screen()->page() && screen()->page() != before; }) &&
               kSettle();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The window goes first, so the screen is gone before the server it asks. Left to the
        // members' own destruction the order would be the reverse.
        m_env.reset();
        m_sample.reset();
    }

    void theMenuEntryOpensTheMonth()
    {
        const QString relative = QStringLiteral("api/mobile/brisel/v1/web_menu.php.json");
        const kjson::Value menu =
            kjson::parse(kSampleMergeAreaMenus(kSampleDataDir(), relative,
                                               readFile(kSampleDataDir() + "/" + relative)))
                .value();
        // Route, group label and section must all match. The loops do not stop at a hit, so the
        // last matching item stays.
        std::optional<kjson::Object> entry;
        for (const kjson::Object &section : kjson::objects(kjson::at(menu, "sections")))
            for (const kjson::Object &group : kjson::objects(kjson::at(section, "groups")))
                for (const kjson::Object &item : kjson::objects(kjson::at(group, "items")))
                    if (kjson::str(item, "route") == u"fabrication_time" &&
                        kjson::str(group, "label") == u"Fábrica" &&
                        kjson::str(section, "id") == u"prototype-production")
                        entry = item;
        QVERIFY(entry);
        QCOMPARE(kjson::str(kjson::object(*entry, "args"), "period"), QStringLiteral("month"));

        KOpenParams params;
        params.args = kjson::object(*entry, "args");
        // Opening is not awaited here; the next line waits for the first page.
        kDetach(KNav::instance().open(QStringLiteral("fabrication_time"), params),
                QStringLiteral("test"));
        QVERIFY(answered(std::nullopt));
        FabricationTimeScreen *s = screen();
        const FabricationTimePage page = *s->page();
        QCOMPARE(s->period(), QStringLiteral("month"));
        QCOMPARE(page.steps.size(), 12);
        QCOMPARE(page.chartSteps.size(), 12);
        QCOMPARE(page.groups.size(), 5);
        QCOMPARE(page.topDelayed.size(), 5);
        QCOMPARE(page.stepOptions.size(), 5);
        QCOMPARE(page.workerOptions.size(), 6);
        QCOMPARE(page.machineOptions.size(), 3);
        int running = 0;
        for (const FtRow &step : page.steps)
            running += step.inProgressCount > 0 ? 1 : 0;
        QCOMPARE(running, 3);
        QCOMPARE(page.trend.hours.size(), 30);

        // A worker keeps the steps that worker takes part in; a machine narrows further.
        std::optional<FabricationTimePage> before = s->page();
        // `before` is copied ahead of the choice. The worker takes the list from 12 steps to 3,
        // and the machine, with the worker still chosen, to 1.
        s->chooseWorker(7);
        QVERIFY(answered(before));
        QCOMPARE(s->page()->steps.size(), 3);
        before = s->page();
        s->chooseMachine(2);
        QVERIFY(answered(before));
        const QList<FtRow> steps = s->page()->steps;
        QCOMPARE(steps.size(), 1);
        QCOMPARE(steps.first().key, QStringLiteral("dobra"));
        // The bottleneck is a step the page lists, so its card opens that step.
        s->showBottleneck();
        QVERIFY(kSettle());
        // This sheet name belongs to the step view, so the lookup fails if the bottleneck leads to
        // a sheet of another name.
        QVERIFY(m_env->window->findChild<QWidget *>(QStringLiteral("ft-sheet-step")));
    }
};

QTEST_MAIN(TstFabricationTimeSample)
#include "tst_fabrication_time_sample.moc"
