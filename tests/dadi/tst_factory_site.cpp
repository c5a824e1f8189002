/*
 * Drives the real factory panel against a scripted local HTTP server and checks both what it draws
 * and which requests it sends. init() builds a new environment for each test and answers GET
 * requests by their tab; m_options and m_page let a test swap an answer, and must be set before
 * the request that reads them. A typical test opens a panel, clicks a button on a card, waits for
 * the dialog, edits it, saves, and compares the recorded POST with the exact form text. Requests
 * finish asynchronously, so tests wait on a visible outcome before they check anything that
 * depends on it.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "screens/dadi_factory/factory_panel.h"
#include "screens/dadi_factory/factory_plan_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// Reads and saves share this one path: GET requests differ by their tab and POST requests by the
// action in their form.
const QString kPanel = QStringLiteral("/api/mobile/v1/factory_panel.php");

/// The construction tab: an order with a stored site plan and one without.
constexpr char kSitePage[] = R"({"ok":true,"permissions":{"edit":true},"items":[
 {"id":50,"ref":"OS-0981","title":"Spiral stair","rudazo_plan":{"installation_date":"2026-03-12",
   "selected_steps":["Instalação","Acabamento"],"box_labels":["Box 2","Box 5"],
   "steps":[{"key":"install","selected":true},{"key":"finish","selected":true},
            {"key":"inspect","selected":false}],"box_ids":[2,"5"]}},
 {"id":51,"ref":"OS-0983","title":"Roof rail"}]})";

/// The transit tab: a carrier shipment, and one of a mode this client does not know.
constexpr char kTransitPage[] = R"({"ok":true,"permissions":{"logistics":true},"items":[
 {"id":40,"ref":"OS-0990","title":"Canopy","shipment":{"id":31,"delivery_mode":"carrier",
   "transport_provider":"TransSul","transport_reference":"TS-88412",
   "delivery_deadline":"2026-03-02","recipient_name":"Carlos","recipient_address":"Av. 1",
   "service_note":"Gate 3"}},
 {"id":41,"ref":"OS-0994","title":"Rails","shipment":{"id":0,"delivery_mode":"truck",
   "recipient_name":"Hotel"}}]})";

// Seven boxes, two more than a plan may hold, so a test can fill the plan and still have one left
// to be refused.
constexpr char kOptions[] = R"({"ok":true,
 "steps":{"install":"Instalação","finish":"Acabamento","inspect":"Vistoria"},
 "boxes":[{"id":1,"label":"Box 1"},{"id":2,"label":"Box 2"},{"id":3,"label":"Box 3"},
          {"id":4,"label":"Box 4"},{"id":5,"label":"Box 5"},{"id":6,"label":"Box 6"},
          {"id":7,"label":"Box 7"}]})";

/// The posted form's pairs in order, decoded.
QString formOf(const KLocalHttpRequest &request)
{
    // In a form body "+" stands for a space, but QUrlQuery leaves it alone, so it is rewritten
    // first. A real plus sign arrives as %2B and is still decoded correctly afterwards.
    QByteArray body = request.body;
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body)).toString(QUrl::FullyDecoded);
}

} // namespace

/// The construction and transit tabs of the production panel: their facts, the site-plan and
/// delivery dialogs, what they send and when they send nothing.
class TestFactorySite : public QObject {
    Q_OBJECT
private:
    // Owns the server, window, navigator and overlays of the current test; cleanup() drops it so
    // that no requests or widgets carry over to the next one.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The answer for tab=rudazo_options, read at the time of the request, so a test may change it
    // until it clicks the site-plan button.
    QByteArray m_options = kOptions;
    QByteArray m_page; ///< the tab's page in place of the fixtures, when set

    // The recorded panel requests of one method, in the order the server lists them. An empty tab
    // matches all of them, which is how POST requests are looked up. The tab is compared whole, so
    // "rudazo" does not count the "rudazo_options" requests.
    QList<KLocalHttpRequest> requests(const QByteArray &method, const QString &tab = {}) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPanel)) {
            if (request.method == method && (tab.isEmpty() || request.queryValue("tab") == tab))
                found << request;
        }
        return found;
    }
    // Returns a panel whose first load has ended. The texts are English because of DadiS("en"),
    // while step and box names appear as the server sent them. A timeout only logs a warning and
    // still returns the panel, so the test then fails at its own checks.
    DadiFactoryPanel *openPanel(const QString &tab)
    {
        auto *panel = new DadiFactoryPanel(DadiApi::instance(), DadiS("en"), tab, {});
        m_env->place(panel);
        panel->resize(900, panel->height());
        if (!kWaitFor([&] { return !panel->loading(); }))
            qWarning("the panel never loaded");
        return panel;
    }
    // Cards share one object name and are told apart by their accessible name, which is the
    // order's ref.
    static QWidget *card(const QWidget *panel, const QString &ref)
    {
        for (QWidget *found : panel->findChildren<QWidget *>("factory-card")) {
            if (found->accessibleName() == ref)
                return found;
        }
        return nullptr;
    }
    // Null means that the card has no such button, and buttonsFollowPermissions relies on this to
    // tell shown from hidden.
    static QPushButton *action(const QWidget *panel, const QString &ref, const QString &name)
    {
        QWidget *in = card(panel, ref);
        return in ? in->findChild<QPushButton *>("factory-act-" + name) : nullptr;
    }
    /// The labelled facts of a card, as "label: value".
    static QStringList facts(const QWidget *panel, const QString &ref)
    {
        // The card has to exist, so pass a ref that is in the page being served. The facts come in
        // the order findChildren gives, which cardsShowThePlanAndShipment compares.
        QStringList found;
        for (QWidget *cell : card(panel, ref)->findChildren<QWidget *>("factory-cell"))
            found << cell->accessibleName() + ": " +
                         cell->findChild<QLabel *>("factory-cell-value")->text();
        return found;
    }
    QWidget *dialog(const QString &key) const
    {
        // The open one (a closed one may wait for its deletion).
        QWidget *found = nullptr;
        // The dialog may open only after a request, as the site plan does once its options arrive,
        // so this polls. It returns null on a timeout, and callers check that with QVERIFY.
        kWaitFor([&] {
            for (QWidget *widget : m_env->window->findChildren<QWidget *>(key)) {
                if (widget->isVisible())
                    found = widget;
            }
            return found != nullptr;
        });
        return found;
    }
    // Finds a visible check box by a dynamic property (boxId or stepKey) instead of by its label,
    // so the tests don't depend on the wording or position of the boxes.
    QCheckBox *box(const QString &name, const char *property, const QVariant &value) const
    {
        for (QCheckBox *check : m_env->window->findChildren<QCheckBox *>(name)) {
            if (check->isVisible() && check->property(property) == value)
                return check;
        }
        return nullptr;
    }
    QLineEdit *field(const QString &name) const
    {
        // Skips hidden edits for the same reason as dialog(): one from a closed dialog may still
        // exist under the same name.
        for (QLineEdit *edit : m_env->window->findChildren<QLineEdit *>(name)) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 1400));
        // Both overrides are reset because QTest runs all slots on the same object, and a changed
        // answer would otherwise leak into the next test.
        m_options = kOptions;
        m_page.clear();
        // Options and plan are answered before m_page is looked at, so a test that replaces the
        // tab's page still gets normal answers for its dialogs. Any tab other than the ones named
        // gets the transit page.
        m_env->server->on("GET", kPanel, [this](const KLocalHttpRequest &request) {
            const QString tab = request.queryValue("tab");
            if (tab == "rudazo_options")
                return KScript::json(200, m_options);
            if (tab == "plan")
                return KScript::json(200, kFixture(QStringLiteral("dadi/factory_plan.json")));
            if (!m_page.isEmpty())
                return KScript::json(200, m_page);
            return KScript::json(200, tab == "rudazo" ? QByteArray(kSitePage)
                                                      : QByteArray(kTransitPage));
        });
        m_env->server->on("POST", kPanel, KScript::json(200, R"({"ok":true})"));
    }
    void cleanup() { m_env.reset(); }

    void cardsShowThePlanAndShipment()
    {
        DadiFactoryPanel *site = openPanel("rudazo");
        const QStringList planned = facts(site, "OS-0981");
        QVERIFY(planned.contains("Installation date: 2026-03-12"));
        QVERIFY(planned.contains("Steps: Instalação, Acabamento"));
        QVERIFY(planned.contains("Toolboxes: Box 2, Box 5"));
        // An order without a stored plan shows none of the three facts, not even a label with a
        // blank value.
        for (const QString &fact : facts(site, "OS-0983"))
            QVERIFY2(!fact.startsWith("Installation") && !fact.startsWith("Steps") &&
                         !fact.startsWith("Toolboxes"),
                     qPrintable(fact));

        DadiFactoryPanel *transit = openPanel("transit");
        QStringList shipment = facts(transit, "OS-0990");
        // Cuts off the facts before the deadline and then compares the rest exactly. The fixture
        // has no dispatch date, contact or packaging notes, so this also shows that blank shipment
        // fields add no fact.
        shipment = shipment.mid(shipment.indexOf("Delivery deadline: 2026-03-02"));
        QCOMPARE(shipment, (QStringList{"Delivery deadline: 2026-03-02", "Recipient: Carlos",
                                        "Address: Av. 1", "Carrier: TransSul", "Tracking: TS-88412",
                                        "Notes: Gate 3"}));
    }

    void buttonsFollowPermissions_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QByteArray>("permissions");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shows");
        QTest::newRow("site, edit")
            << "rudazo" << QByteArray(R"({"edit":true})") << "site-plan" << true;
        QTest::newRow("site, logistics only")
            << "rudazo" << QByteArray(R"({"logistics":true})") << "site-plan" << false;
        // The permission must be a JSON true; the text "true" does not grant it.
        QTest::newRow("site, edit as text")
            << "rudazo" << QByteArray(R"({"edit":"true"})") << "site-plan" << false;
        QTest::newRow("transit, logistics")
            << "transit" << QByteArray(R"({"logistics":true})") << "delivery" << true;
        QTest::newRow("transit, edit only")
            << "transit" << QByteArray(R"({"edit":true})") << "delivery" << false;
    }
    void buttonsFollowPermissions()
    {
        QFETCH(QString, tab);
        QFETCH(QByteArray, permissions);
        QFETCH(QString, button);
        QFETCH(bool, shows);
        QByteArray page = tab == "rudazo" ? QByteArray(kSitePage) : QByteArray(kTransitPage);
        // Only the permissions are swapped in the normal page, so the cards stay the same and the
        // button can depend on nothing else. m_page has to be set before openPanel(), since the
        // panel loads as it opens.
        kjson::Object parsed = kjson::parse(page)->as_object();
        parsed["permissions"] = *kjson::parse(permissions);
        m_page = kjson::serialize(parsed);
        DadiFactoryPanel *panel = openPanel(tab);
        const QString ref = tab == "rudazo" ? "OS-0981" : "OS-0994";
        QCOMPARE(action(panel, ref, button) != nullptr, shows);
        if (shows && tab == "transit")
            QCOMPARE(action(panel, ref, button)->text(), QString("Delivery settings"));
    }

    void refusedOptionsOpenNothing()
    {
        m_options = R"({"ok":false,"message":"Sem acesso"})";
        DadiFactoryPanel *panel = openPanel("rudazo");
        action(panel, "OS-0981", "site-plan")->click();
        // The refusal comes with HTTP status 200 and "ok":false, so it is the body that counts.
        // Waiting for the message first gives the checks below their meaning: by then the answer
        // was handled, and still no overlay opened.
        QVERIFY(kWaitFor([&] { return m_env->snack() == "Sem acesso"; }));
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET", "rudazo_options").first()),
                 QString("tab=rudazo_options"));
        QCOMPARE(m_env->overlays()->count(), 0);
        QVERIFY(requests("POST").isEmpty());
    }

    void sitePlanKeepsAtMostFiveToolboxesInTickOrder()
    {
        DadiFactoryPanel *panel = openPanel("rudazo");
        action(panel, "OS-0981", "site-plan")->click();
        QWidget *sheet = dialog("factory-site");
        QVERIFY(sheet);
        QCOMPARE(field("factory-site-date")->text(), QString("2026-03-12"));
        QStringList steps;
        for (QCheckBox *check : sheet->findChildren<QCheckBox *>("factory-site-step"))
            steps << check->text() + (check->isChecked() ? "+" : "");
        QCOMPARE(steps, (QStringList{"Instalação+", "Acabamento+", "Vistoria"}));
        // The stored plan has box_ids [2,"5"]; both the number and the text must tick their box.
        QVERIFY(box("factory-site-box", "boxId", 2LL)->isChecked());
        QVERIFY(box("factory-site-box", "boxId", 5LL)->isChecked());

        // Boxes 2 and 5 are ticked already, so adding 1, 3 and 4 makes five and fills the plan.
        // The click on 6 must then leave it unticked.
        for (qint64 id : {1, 3, 4})
            box("factory-site-box", "boxId", id)->click();
        box("factory-site-box", "boxId", 6LL)->click();
        QVERIFY(!box("factory-site-box", "boxId", 6LL)->isChecked());
        // Unticking one makes room again.
        box("factory-site-box", "boxId", 3LL)->click();
        // Ticking box 3 again puts it last: 2,5,1,3,4 becomes 2,5,1,4 and then 2,5,1,4,3. The form
        // below expects this order, not the order of the ids.
        box("factory-site-box", "boxId", 3LL)->click();
        QVERIFY(box("factory-site-box", "boxId", 3LL)->isChecked());
        box("factory-site-step", "stepKey", QString("finish"))->click();
        field("factory-site-date")->setText(" 2026-03-20 ");
        sheet->findChild<QPushButton *>("factory-site-save")->click();
        // Waits for busy() to clear as well as for the POST, because the panel still has to handle
        // the answer and load its tab again.
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 1 && !panel->busy(); }));
        QCOMPARE(formOf(requests("POST").first()),
                 QString("action=save_rudazo_plan&ticket_id=50&installation_date=2026-03-20"
                         "&rudazo_steps[0]=install"
                         "&rudazo_box_ids[0]=2&rudazo_box_ids[1]=5&rudazo_box_ids[2]=1"
                         "&rudazo_box_ids[3]=4&rudazo_box_ids[4]=3"));
        QCOMPARE(m_env->snack(), QString("Saved"));
        // One GET from opening the panel and one from the reload after saving.
        QCOMPARE(requests("GET", "rudazo").size(), 2);
    }

    void emptySitePlanSendsOnlyTheDate()
    {
        DadiFactoryPanel *panel = openPanel("rudazo");
        action(panel, "OS-0983", "site-plan")->click();
        QWidget *sheet = dialog("factory-site");
        QVERIFY(sheet);
        QCOMPARE(field("factory-site-date")->text(), QString());
        for (QCheckBox *check : sheet->findChildren<QCheckBox *>())
            QVERIFY(!check->isChecked());
        field("factory-site-date")->setText("  2026-04-01 ");
        sheet->findChild<QPushButton *>("factory-site-save")->click();
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 1 && !panel->busy(); }));
        // Without ticked steps or boxes their parameters are left out altogether instead of being
        // sent empty. The date loses its surrounding spaces.
        QCOMPARE(formOf(requests("POST").first()),
                 QString("action=save_rudazo_plan&ticket_id=51&installation_date=2026-04-01"));
    }

    void deliverySendsEveryField()
    {
        DadiFactoryPanel *panel = openPanel("transit");
        action(panel, "OS-0994", "delivery")->click();
        QWidget *sheet = dialog("factory-delivery");
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("factory-delivery-title")->text(),
                 QString("Delivery settings"));
        auto *mode = sheet->findChild<QComboBox *>("factory-delivery-mode");
        // The stored mode is "truck", which the list does not offer, so the dialog falls back to
        // "internal", and saving sends that in place of the stored value.
        QCOMPARE(mode->currentData().toString(), QString("internal"));
        QCOMPARE(field("factory-delivery-recipient_name")->text(), QString("Hotel"));
        field("factory-delivery-transport_reference")->setText("  R-9 ");
        sheet->findChild<QPushButton *>("factory-delivery-save")->click();
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 1 && !panel->busy(); }));
        // Unlike the site plan, blank delivery fields are sent with empty values, and the text
        // typed as "  R-9 " goes out trimmed.
        QCOMPARE(formOf(requests("POST").first()),
                 QString("action=save_transit_delivery&ticket_id=41&delivery_mode=internal"
                         "&transport_provider=&transport_reference=R-9&delivery_deadline="
                         "&dispatch_date=&recipient_name=Hotel&recipient_contact="
                         "&recipient_address=&packaging_notes=&service_note="));

        action(panel, "OS-0990", "delivery")->click();
        sheet = dialog("factory-delivery");
        QCOMPARE(sheet->findChild<QComboBox *>("factory-delivery-mode")->currentData().toString(),
                 QString("carrier"));
        QCOMPARE(field("factory-delivery-transport_provider")->text(), QString("TransSul"));
        // Stored texts show from their start (a long address is not scrolled to its end).
        QCOMPARE(field("factory-delivery-recipient_address")->cursorPosition(), 0);
        // The first entry is "internal". Switching away from "carrier" must not clear the
        // carrier's name or tracking reference, which the form below still contains.
        sheet->findChild<QComboBox *>("factory-delivery-mode")->setCurrentIndex(0);
        sheet->findChild<QPushButton *>("factory-delivery-save")->click();
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 2 && !panel->busy(); }));
        QVERIFY(formOf(requests("POST").last())
                    .startsWith("action=save_transit_delivery&ticket_id=40&delivery_mode=internal"
                                "&transport_provider=TransSul&transport_reference=TS-88412"));
    }

    void deliveryModeDrawsItsArrow()
    {
        DadiFactoryPanel *panel = openPanel("transit");
        action(panel, "OS-0994", "delivery")->click();
        QWidget *sheet = dialog("factory-delivery");
        QVERIFY(sheet);
        auto *mode = sheet->findChild<QComboBox *>("factory-delivery-mode");
        QVERIFY(mode);
        // The grab is useful only once the layout has given the box its real width, so this waits
        // for it.
        QTRY_VERIFY(mode->width() > 200);
        // The drop-down button at the right end, well clear of the chosen text, holds a dark
        // mark on the white box.
        const QImage shot = mode->grab().toImage();
        // The image is in device pixels, so the margins are scaled by the ratio. For a box 300
        // wide at ratio 1 the scan covers columns 270 to 295; at ratio 2 the image is 600 wide and
        // it covers 540 to 591. The last 4 units and the top and bottom quarters are left out,
        // which keeps the border from counting as the arrow.
        const qreal ratio = shot.devicePixelRatio();
        int dark = 0;
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y) {
            for (int x = shot.width() - int(30 * ratio); x < shot.width() - int(4 * ratio); ++x) {
                if (qGray(shot.pixel(x, y)) < 150)
                    ++dark;
            }
        }
        QVERIFY2(dark >= 6, qPrintable(QString::number(dark)));
        // The middle must be light, because a box painted dark all over would also pass the count
        // of dark pixels.
        QCOMPARE(qGray(shot.pixel(shot.width() / 2, shot.height() / 2)) > 200, true);
    }

    void dismissingPostsNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("dialogKey");
        QTest::newRow("delivery cancel") << "cancel"
                                         << "factory-delivery";
        QTest::newRow("delivery outside") << "outside"
                                          << "factory-delivery";
        QTest::newRow("delivery escape") << "escape"
                                         << "factory-delivery";
        QTest::newRow("site cancel") << "cancel"
                                     << "factory-site";
        QTest::newRow("site outside") << "outside"
                                      << "factory-site";
    }
    void dismissingPostsNothing()
    {
        QFETCH(QString, way);
        QFETCH(QString, dialogKey);
        const bool site = dialogKey == "factory-site";
        DadiFactoryPanel *panel = openPanel(site ? "rudazo" : "transit");
        action(panel, site ? "OS-0981" : "OS-0990", site ? "site-plan" : "delivery")->click();
        QWidget *sheet = dialog(dialogKey);
        QVERIFY(sheet);
        // Makes sure that one overlay is open, so the later wait for zero can't succeed just
        // because the dialog never appeared.
        QCOMPARE(m_env->overlays()->count(), 1);
        if (way == "cancel") {
            sheet->findChild<QPushButton *>(dialogKey + "-cancel")->click();
        } else if (way == "outside") {
            // The surface's parent is the layer around the dialog. A click at (4, 4), near its top
            // left corner, lands outside the centred content.
            QWidget *layer = m_env->overlays()->surfaceAt(0)->parentWidget();
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
        } else {
            // The key goes to a text field inside the dialog, so Escape has to work while the user
            // is typing.
            QTest::keyClick(sheet->findChild<QLineEdit *>(), Qt::Key_Escape);
        }
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // A request sent while closing could arrive a little later, so pending work is given time
        // to finish before the absence of a POST is checked.
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
    }

    void planScreenAndSitePlanDialog()
    {
        kjson::Object values;
        values["lang"] = "en";
        values["row"] =
            kjson::parse(R"({"id":4,"ref":"OS-1001","title":"Base frame"})")->as_object();
        // The screen is made by its registered name from plain values, so this also covers the
        // registration and the reading of "lang" and "row". The cast gives null if the registry
        // returns another type.
        auto *screen = qobject_cast<DadiFactoryPlanScreen *>(
            KScreenRegistry::make(QStringLiteral("DadiFactoryPlanScreen"), values));
        QVERIFY(screen);
        // The push is detached and not awaited; the test waits for loadingPlan() to end instead.
        // The counts below come from the factory_plan.json fixture, served for tab=plan.
        kDetach(m_env->navigator->push(dadiThemed(screen)), QStringLiteral("showing the plan"));
        QVERIFY(kWaitFor([&] { return !screen->loadingPlan(); }));
        QVERIFY(!screen->error());
        QCOMPARE(screen->steps().size(), 5);
        QCOMPARE(screen->users().size(), 5);
        // The plan screen is popped before the panel is placed, so the dialog part starts without
        // it on top.
        m_env->navigator->pop();

        DadiFactoryPanel *panel = openPanel("rudazo");
        action(panel, "OS-0981", "site-plan")->click();
        QWidget *sheet = dialog("factory-site");
        QVERIFY(sheet);
        QStringList steps;
        for (QCheckBox *check : sheet->findChildren<QCheckBox *>("factory-site-step"))
            steps << check->text() + (check->isChecked() ? "+" : "");
        QCOMPARE(steps, (QStringList{"Instalação+", "Acabamento+", "Vistoria"}));
        QCOMPARE(sheet->findChildren<QCheckBox *>("factory-site-box").size(), 7);
        // Saves the plan untouched, which shows that the stored values are accepted as they were
        // loaded.
        sheet->findChild<QPushButton *>("factory-site-save")->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == "Saved"; }));
    }
};

QTEST_MAIN(TestFactorySite)
#include "tst_factory_site.moc"
