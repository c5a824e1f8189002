/*
 * Tests the information panel beside a viewed file, which shows the file name, the current
 * selection and the materials looked up for an attachment, together with the measure format used
 * on its cards. A local server from KScreenTestEnv answers the lookups and records the requests,
 * so a test can count how often the panel asked. KViewerInfoLookup keeps results outside the
 * panels, so a test may build several panels for one id and see whether they share an answer. Time
 * comes from m_now, which tests move by hand.
 */
#include "screen_test_env.h"

#include "viewers/viewer_info.h"
#include "viewers/viewer_strings.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Makes the type known to Qt's meta-type system, through which QTest passes the values of the aid
// column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Compared without the query, so one script answers the lookups of every id; tests read aid from
// the recorded request.
const QString kInfoPath = QStringLiteral("/api/mobile/brisel/v1/file_viewer_info.php");

// The texts of the labels named `name` under `root`, in order.
QStringList labelsOf(const QWidget *root, const QString &name)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>(name))
        texts.append(label->text());
    return texts;
}

// The value shown in the fact row `key` of a card ("" when the row is left out).
QString factOf(const QWidget *card, const char *key)
{
    const auto *row =
        card->findChild<QWidget *>(QStringLiteral("vw-info-fact-") + QString::fromLatin1(key));
    if (!row)
        return {};
    // A row without a value label gives the same empty text as a missing row, so a test that needs
    // the row gone looks for the row widget itself.
    const auto *value = row->findChild<QLabel *>(QStringLiteral("vw-kv-value"));
    return value ? value->text() : QString();
}

// Every widget under `root` in order, with its name, text, place and whether it shows.
QStringList widgetsOf(const QWidget *root)
{
    // Made for comparing two panels line by line. Positions are relative to each widget's parent,
    // so the panels may stand at different places on the screen.
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<const QLabel *>(w);
        const QRect at = w->geometry();
        out.append(QStringLiteral("%1 %2 %3 %4,%5 %6x%7 %8")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                            label ? label->text() : QString())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(w->isVisible()));
    }
    return out;
}

// The accessibility tree under `node`: role, name, value and whether it shows, in order.
void accessibleNodes(QAccessibleInterface *node, int depth, QStringList &out)
{
    // An interface may return no child for an index; such a gap is passed over.
    if (!node)
        return;
    // The depth is part of the line, so the same nodes nested differently do not compare equal.
    out.append(QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(depth)
                   .arg(int(node->role()))
                   .arg(node->text(QAccessible::Name), node->text(QAccessible::Value))
                   .arg(node->state().invisible));
    for (int i = 0; i < node->childCount(); ++i)
        accessibleNodes(node->child(i), depth + 1, out);
}

QStringList accessibleTreeOf(QWidget *root)
{
    QStringList out;
    accessibleNodes(QAccessible::queryAccessibleInterface(root), 0, out);
    return out;
}

// Compares the English text, so it works only for panels built with the "en" strings. While the
// first lookup runs the label is not there and the result is false.
bool showsNoMaterial(const QWidget *panel)
{
    const auto *label = panel->findChild<QLabel *>(QStringLiteral("vw-info-nomat"));
    return label && label->text() == u"No linked material";
}

} // namespace

// Results and clock of KViewerInfoLookup are shared by the whole process, so init and cleanup
// reset both around each test. Without that, an answer cached for id 7 in one test would spare the
// request another one counts.
class TstViewerInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800));
        KViewerInfoLookup::clear();
        m_now = 1'000'000;
        // The clock reads m_now at every call, so moving the member is enough to let time pass. It
        // holds this, which is why cleanup takes it away again.
        KViewerInfoLookup::setClock([this] { return m_now; });
    }
    void cleanup()
    {
        KViewerInfoLookup::setClock({});
        KViewerInfoLookup::clear();
        m_env.reset();
    }

    void measures_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "10"
                               << "mm"
                               << "en"
                               << "10 mm";
        // The value decides, not its spelling: 10.0 is a whole number and loses its decimals.
        QTest::newRow("whole as a decimal") << "10.0"
                                            << "mm"
                                            << "en"
                                            << "10 mm";
        QTest::newRow("below 10: two decimals") << "9.5"
                                                << "mm"
                                                << "en"
                                                << "9.50 mm";
        QTest::newRow("rounded") << "3.14159"
                                 << "mm"
                                 << "en"
                                 << "3.14 mm";
        // The number of decimals depends on size: 12.34 is at least 10 and keeps one, while 9.5
        // above gets two.
        QTest::newRow("from 10: one decimal") << "12.34"
                                              << "kg"
                                              << "en"
                                              << "12.3 kg";
        QTest::newRow("negative small") << "-0.5"
                                        << "mm"
                                        << "en"
                                        << "-0.50 mm";
        // Only the decimal sign follows the language; the number of decimals stays the same.
        QTest::newRow("Portuguese comma") << "2.5"
                                          << "mm"
                                          << "pt"
                                          << "2,50 mm";
        QTest::newRow("Japanese keeps the point") << "2.5"
                                                  << "mm"
                                                  << "jp"
                                                  << "2.50 mm";
        // Text that is not a number is shown unchanged, with the unit still added.
        QTest::newRow("no number") << "approx. 3"
                                   << "mm"
                                   << "en"
                                   << "approx. 3 mm";
        // Qt's number parsing accepts "inf", so a successful parse alone is not enough to choose
        // the number format.
        QTest::newRow("not finite") << "inf"
                                    << "kg"
                                    << "en"
                                    << "inf kg";
        // An empty value gives an empty text, not a lone unit. In the row below, an empty unit
        // likewise leaves no space behind.
        QTest::newRow("empty") << ""
                               << "kg"
                               << "en"
                               << "";
        QTest::newRow("no unit") << "4"
                                 << ""
                                 << "en"
                                 << "4";
    }
    void measures()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QCOMPARE(vwMeasure(value, unit, lang), shown);
    }

    void noAttachmentAsksNothing_data()
    {
        QTest::addColumn<std::optional<qint64>>("aid");
        QTest::newRow("none") << std::optional<qint64>();
        QTest::newRow("zero") << std::optional<qint64>(0);
        QTest::newRow("negative") << std::optional<qint64>(-3);
    }
    void noAttachmentAsksNothing()
    {
        QFETCH(std::optional<qint64>, aid);
        // The server would return a material, so a lookup sent by mistake would show in the panel
        // as well as in the request list.
        m_env->server->on("GET", kInfoPath,
                          KScript::json(200, R"({"ok":true,"materials":[{"name":"x"}]})"));
        ViewerInfoPanel panel(QStringLiteral("plate.dxf"), aid, ViewerStrings(QStringLiteral("en")),
                              {});
        QVERIFY(showsNoMaterial(&panel));
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("vw-info-file"))->text(), u"plate.dxf");
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("vw-info-noselection"))->text(),
                 u"Tap a face to see its data");
        // Leaves time for a late request to arrive; without it the empty list below would prove
        // little.
        QVERIFY(kSettle());
        QVERIFY(m_env->server->requestsTo(kInfoPath).isEmpty());
    }

    void panelsShareOneLookup()
    {
        // The number 3 between the two materials is no object and must be skipped without losing
        // the one after it. The delay keeps the lookup running while the second panel is built.
        m_env->server->on(
            "GET", kInfoPath,
            KScript::json(
                200,
                R"({"ok":true,"materials":[{"material_id":5,"name":"Plate","grade":"SS400"},3,)"
                R"({"material_id":6,"name":"Bolt"}]})")
                .withDelay(50));
        const ViewerStrings en(QStringLiteral("en"));
        const QList<std::pair<QString, QString>> rows{
            {QStringLiteral("Diameter"), QStringLiteral("18 mm")}};
        auto first = std::make_unique<ViewerInfoPanel>(QStringLiteral("a.dxf"), 7, en, rows);
        // A panel built while the lookup runs shares it.
        auto second = std::make_unique<ViewerInfoPanel>(QStringLiteral("a.dxf"), 7, en, rows);
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("vw-info-loading")));
        // Waits on the second panel, then checks the first: one answer has to reach both.
        QVERIFY(kWaitFor(
            [&] { return second->findChild<QWidget *>(QStringLiteral("vw-info-mat-6")); }));
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("vw-info-mat-5")));
        // The selection rows stand above the materials, so the first value is the diameter and not
        // the grade of a card.
        QCOMPARE(labelsOf(first.get(), QStringLiteral("vw-kv-value")).first(), u"18 mm");

        // A rebuild after it finished shows the result at once, without asking again.
        ViewerInfoPanel third(QStringLiteral("a.dxf"), 7, en, {});
        QCOMPARE(labelsOf(&third, QStringLiteral("vw-info-mat-name")),
                 (QStringList{QStringLiteral("Plate"), QStringLiteral("Bolt")}));
        const QList<KLocalHttpRequest> requests = m_env->server->requestsTo(kInfoPath);
        // Three panels for one id, two during the lookup and one after it, cost a single request.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("aid")), u"7");
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer T"));
    }

    // A selection shown in place reads as a panel built with it: the same widgets in the same
    // order and places, the same picture (scrolled to the top) and accessibility tree; the
    // materials stay as they are.
    void selectionShownInPlace_data()
    {
        // from and to are indexes into the selections array of the test: 0 is empty, 1 has two
        // rows, 2 has four, and 3 has four with other texts, one of them long enough to wrap.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("nothing, then rows") << 0 << 2;
        QTest::newRow("rows, then nothing") << 2 << 0;
        QTest::newRow("fewer rows") << 2 << 1;
        QTest::newRow("more rows") << 1 << 2;
        QTest::newRow("other texts") << 2 << 3;
        // Even an unchanged selection has to scroll back to the top, because the panel it is
        // compared with has just been built.
        QTest::newRow("the same") << 2 << 2;
    }
    void selectionShownInPlace()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const QList<std::pair<QString, QString>> selections[] = {
            {},
            {{QStringLiteral("Part"), QStringLiteral("Plate")},
             {QStringLiteral("Bounding box"), QStringLiteral("120.0 mm × 80.0 mm × 45.5 mm")}},
            {{QStringLiteral("Part"), QStringLiteral("Plate")},
             {QStringLiteral("Bounding box"), QStringLiteral("120.0 mm × 80.0 mm × 45.5 mm")},
             {QStringLiteral("Selection"), QStringLiteral("Plane")},
             {QStringLiteral("Face area"), QStringLiteral("9600 mm²")}},
            {{QStringLiteral("Part"), QStringLiteral("Bracket with a long name to wrap")},
             {QStringLiteral("Bounding box"), QStringLiteral("20.0 mm × 8.0 mm × 4.0 mm")},
             {QStringLiteral("Selection"), QStringLiteral("Hole Ø6.0 mm")},
             {QStringLiteral("Face area"), QStringLiteral("75.28 mm²")}},
        };
        m_env->server->on(
            "GET", kInfoPath,
            KScript::json(200, R"({"ok":true,"materials":[{"material_id":5,"name":"Plate",)"
                               R"("grade":"SS400"}]})"));
        const ViewerStrings en(QStringLiteral("en"));
        ViewerInfoPanel shown(QStringLiteral("a.glb"), 7, en, selections[from]);
        // Small enough that the content does not fit, so the scroll bar has somewhere to go.
        shown.resize(300, 180);
        shown.show();
        QVERIFY(
            kWaitFor([&] { return shown.findChild<QWidget *>(QStringLiteral("vw-info-mat-5")); }));
        // The pointer is kept to show later that this very card is still in place and was not
        // replaced by an equal one.
        const QWidget *card = shown.findChild<QWidget *>(QStringLiteral("vw-info-mat-5"));
        kDrainEvents();
        QScrollBar *bar =
            shown.findChild<QScrollArea *>(QStringLiteral("vw-info"))->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Makes sure the panel really is scrolled; otherwise the return to the top would go
        // untested.
        QVERIFY(bar->value() > 0);

        shown.setSelection(selections[to]);
        // Built with the final selection as the reference. The lookup for id 7 has finished, so
        // the materials appear at once and the request count at the end stays at one.
        ViewerInfoPanel built(QStringLiteral("a.glb"), 7, en, selections[to]);
        built.resize(300, 180);
        built.show();
        // Pending layout work must be done on both panels before their geometry and pictures are
        // compared.
        kDrainEvents();
        QCOMPARE(shown.findChild<QWidget *>(QStringLiteral("vw-info-mat-5")), card);
        QCOMPARE(widgetsOf(&shown), widgetsOf(&built));
        QCOMPARE(accessibleTreeOf(&shown), accessibleTreeOf(&built));
        QCOMPARE(shown.grab().toImage(), built.grab().toImage());
        QCOMPARE(m_env->server->requestsTo(kInfoPath).size(), 1);
    }

    void failureIsRetriedOnlyAfterAMinute()
    {
        int status = 500;
        // The handler reads status at each request, so the test can switch the server from failing
        // to working later on.
        m_env->server->on("GET", kInfoPath, [&status](const KLocalHttpRequest &) {
            return status == 200
                       ? KScript::json(200,
                                       R"({"ok":true,"materials":[{"material_id":1,"name":"P"}]})")
                       : KScript::json(status, R"({"error":"down"})");
        });
        const ViewerStrings en(QStringLiteral("en"));
        auto failed = std::make_unique<ViewerInfoPanel>(QStringLiteral("a.dxf"), 9, en,
                                                        QList<std::pair<QString, QString>>{});
        QVERIFY(kWaitFor([&] { return showsNoMaterial(failed.get()); }));
        status = 200;

        // Half a minute after the failure the failed outcome is still used, although the server
        // would now answer.
        m_now += 30'000;
        ViewerInfoPanel soon(QStringLiteral("a.dxf"), 9, en, {});
        QVERIFY(showsNoMaterial(&soon));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kInfoPath).size(), 1);

        // Now 30,000 + 31,000 = 61,000 ms have passed since the failure, just over a minute, so a
        // new panel may ask again.
        m_now += 31'000;
        ViewerInfoPanel later(QStringLiteral("a.dxf"), 9, en, {});
        // The last outcome shows while the new lookup runs.
        QVERIFY(showsNoMaterial(&later));
        QVERIFY(
            kWaitFor([&] { return later.findChild<QWidget *>(QStringLiteral("vw-info-mat-1")); }));
        QCOMPARE(m_env->server->requestsTo(kInfoPath).size(), 2);
    }

    void answerWithoutMaterialsStays()
    {
        // The request itself succeeds and only reports no materials. That counts as an answer and
        // not as a failure, so two minutes later nothing is asked again.
        m_env->server->on("GET", kInfoPath, KScript::json(200, R"({"ok":false})"));
        const ViewerStrings en(QStringLiteral("en"));
        auto first = std::make_unique<ViewerInfoPanel>(QStringLiteral("a.dxf"), 4, en,
                                                       QList<std::pair<QString, QString>>{});
        QVERIFY(kWaitFor([&] { return showsNoMaterial(first.get()); }));
        m_now += 120'000;
        ViewerInfoPanel again(QStringLiteral("a.dxf"), 4, en, {});
        QVERIFY(showsNoMaterial(&again));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kInfoPath).size(), 1);
    }

    void signOutForgetsTheLookups()
    {
        m_env->server->on("GET", kInfoPath,
                          KScript::json(200, R"({"ok":true,"materials":[{"material_id":2}]})"));
        const ViewerStrings en(QStringLiteral("en"));
        {
            // The panel is gone before the sign-out, so only the cached result is left to be
            // forgotten.
            ViewerInfoPanel panel(QStringLiteral("a.dxf"), 7, en, {});
            QVERIFY(kWaitFor(
                [&] { return panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-2")); }));
        }
        kAwait(KSession::instance().signOut());
        QVERIFY(!KViewerInfoLookup::done(7));
        // Another user with another token opens the same attachment. The second request must carry
        // the new token, which shows that nothing of the first session was reused.
        kAwait(KSession::instance().signIn(QStringLiteral("U"),
                                           kjson::parse(R"({"id":8})")->as_object()));
        ViewerInfoPanel other(QStringLiteral("a.dxf"), 7, en, {});
        QVERIFY(
            kWaitFor([&] { return other.findChild<QWidget *>(QStringLiteral("vw-info-mat-2")); }));
        const QList<KLocalHttpRequest> requests = m_env->server->requestsTo(kInfoPath);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().header("Authorization"), QByteArray("Bearer U"));
    }

    void cardFacts()
    {
        // Material 1 has blank fields, 2 has numbers, padded texts and broken process entries, and
        // 3 has a thickness in words, a unit without a quantity and only a blank process.
        const char *answer =
            R"({"ok":true,"materials":[)"
            R"({"material_id":1,"name":"  ","grade":" SS400 ","weight_kg":""},)"
            R"({"material_id":2,"name":"Plate","thickness_mm":9.5,"weight_kg":12.34,)"
            R"("quantity":"4","unit":" pcs ","size":"100 x 200","processes":[)"
            R"({"letter":"L","name":""},{"letter":" ","name":" "},"x",{"letter":"W","name":"Weld"}]},)"
            R"({"material_id":3,"name":"Bar","thickness_mm":"thin","unit":"m",)"
            R"("processes":[{"letter":"","name":""}]}]})";
        m_env->server->on("GET", kInfoPath, KScript::json(200, answer));
        ViewerInfoPanel panel(QStringLiteral("a.dxf"), 11, ViewerStrings(QStringLiteral("en")), {});
        QVERIFY(
            kWaitFor([&] { return panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-3")); }));

        const auto *bare = panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-1"));
        // A name made of spaces counts as missing and is shown as a dash.
        QCOMPARE(bare->findChild<QLabel *>(QStringLiteral("vw-info-mat-name"))->text(), u"—");
        // The grade is trimmed and the empty weight makes no row, so this is the card's only fact.
        QCOMPARE(labelsOf(bare, QStringLiteral("vw-kv-value")),
                 QStringList{QStringLiteral("SS400")});
        QCOMPARE(labelsOf(bare, QStringLiteral("vw-kv-label")),
                 QStringList{QStringLiteral("Grade")});

        const auto *plate = panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-2"));
        QCOMPARE(factOf(plate, "thickness"), u"9.50 mm");
        QCOMPARE(factOf(plate, "weight"), u"12.3 kg");
        // The quantity comes as text and the unit with spaces around it; they are trimmed and
        // joined with one space.
        QCOMPARE(factOf(plate, "quantity"), u"4 pcs");
        QCOMPARE(factOf(plate, "sizeLabel"), u"100 x 200");
        // A process without a name shows its letter alone. The blank entry and the "x", which is
        // no object, leave neither text nor separator behind.
        QCOMPARE(factOf(plate, "process"), u"L · W Weld");

        const auto *bar = panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-3"));
        QCOMPARE(factOf(bar, "thickness"), u"thin mm");
        QCOMPARE(factOf(bar, "quantity"), QString()); // a unit without quantity is no row
        // The only process is blank, so the whole row is left out instead of being shown empty.
        QVERIFY(!bar->findChild<QWidget *>(QStringLiteral("vw-info-fact-process")));
    }

    void serverTextsArePlain()
    {
        // Markup is placed in the file name, the selection and the server's fields, so texts from
        // each source are covered.
        m_env->server->on(
            "GET", kInfoPath,
            KScript::json(
                200,
                R"({"ok":true,"materials":[{"material_id":1,"name":"<b>x</b>","grade":"<i>y</i>"}]})"));
        ViewerInfoPanel panel(QStringLiteral("<b>f</b>.dxf"), 12,
                              ViewerStrings(QStringLiteral("en")),
                              {{QStringLiteral("<u>L</u>"), QStringLiteral("<u>V</u>")}});
        QVERIFY(
            kWaitFor([&] { return panel.findChild<QWidget *>(QStringLiteral("vw-info-mat-1")); }));
        // A QLabel guesses the format by default and would render the tags. Every label is
        // checked, so one added later without the plain format fails here.
        for (const QLabel *label : panel.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

private:
    // Rebuilt for each test. Panels are local to their test and so are destroyed before cleanup
    // ends the environment.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The time in milliseconds that the lookup clock returns. init gives it the same start for
    // each test, and only differences matter.
    qint64 m_now = 0;
};

QTEST_MAIN(TstViewerInfo)
#include "tst_viewer_info.moc"
