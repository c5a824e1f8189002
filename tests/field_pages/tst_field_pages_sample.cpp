/*
 * Opens the shop-floor pages against a sample server filled with one company's data and checks the
 * numbers, texts and state changes that come back. Each test opens a page, waits until it has its
 * data, and then either reads the page model or acts on it and reads it again. Some actions go
 * through the screen and others are posted straight to the API, in which case the screen has to be
 * reloaded before it shows them. Expected counts are tied to the sample data, while expected dates
 * are worked out from the sample company's current day.
 */
#include "sample_company.h"
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "area_menus.h"
#include "brisel_build_config.h"
#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "dadi/dadi.h"
#include "nav/web_native_route.h"
#include "screens/field_pages/asset_screen.h"
#include "screens/field_pages/daily_report_screen.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/field_request_screen.h"
#include "screens/field_pages/gas_screen.h"
#include "screens/field_pages/location_screen.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/ocr_dialog.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/receipts_list.h"
#include "screens/field_pages/receipts_screen.h"
#include "screens/field_pages/receive_dialog.h"
#include "screens/field_pages/shipping_detail.h"
#include "screens/field_pages/shipping_screen.h"
#include "screens/field_pages/zangyo_screen.h"
#include "ui/runtime/snack_bar.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes a path relative to the sample data folder, merges the area's menu entries into that file's
// text and parses the result, so the tests see the menu with the area's additions.
kjson::Value mergedMenu(const QString &relative)
{
    return kjson::parse(kSampleMergeAreaMenus(kSampleDataDir(), relative,
                                              readFile(kSampleDataDir() + "/" + relative)))
        .value();
}

} // namespace

/// The field pages against the sample workspace server: the web menu's shop-floor group opens
/// each page, the module hub lists "shipping", and each page shows the sample company's data.
class TstFieldPagesSample : public QObject {
    Q_OBJECT
private:
    // Window, session and navigator of the running test. It must go before the server does, which
    // cleanup() takes care of.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Waits for both the type and the data, so a screen still loading is not accepted. When the
    // wait runs out, the result is the last thing seen: null, or a screen without a page. Tests
    // that open the same type twice also check that they did not get the earlier screen back.
    template <class Screen>
    Screen *open(const char *route, qint64 id = 0)
    {
        KOpenParams params;
        params.id = id;
        kDetach(KNav::instance().open(QString::fromLatin1(route), params), QStringLiteral("test"));
        Screen *screen = nullptr;
        kWaitFor([&] {
            screen = qobject_cast<Screen *>(KScreen::within(m_env->top()));
            return screen && screen->hasPage();
        });
        kDrainEvents();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        // The session is Japanese, which is why the pages' titles and the server's messages are
        // compared in Japanese below.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "jp");
        m_sample = kSampleWorkspace();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without
        // its server.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The pages go first, then the server they talk to. Left to the destructor, the members
        // would be destroyed in the opposite order.
        m_env.reset();
        m_sample.reset();
    }

    // Checks the menus as data, without opening a page: first the exact contents of one web menu
    // group, then the module list, then the mapping from web paths to routes.
    void theShopFloorGroupAndTheModule()
    {
        const kjson::Value menu =
            mergedMenu(QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"));
        // Filled from one group of one section only. If either is missing or renamed the list
        // stays empty and the comparison below fails.
        QStringList labels;
        for (const kjson::Object &section : kjson::objects(kjson::at(menu, "sections"))) {
            if (kjson::str(section, "id") != u"prototype-production")
                continue;
            for (const kjson::Object &group : kjson::objects(kjson::at(section, "groups"))) {
                if (kjson::str(group, "label") != u"Chão de fábrica")
                    continue;
                for (const kjson::Object &item : kjson::objects(kjson::at(group, "items")))
                    labels << kjson::str(item, "label");
            }
        }
        // Compares order as well as content, so a new menu entry has to be added here at its
        // place.
        QCOMPARE(labels,
                 (QStringList{"Atalhos da fábrica (Dadi)", "Chamar ajuda", "Relatar um problema",
                              "Recebimento (受入)", "Downloads", "3D / 2D", "Entregas", "Locais",
                              "Patrimônio", "Cilindros de gás", "Pedidos do chão", "Ponto externo",
                              "Relatório diário", "Controle de 残業"}));

        const kjson::Value modules =
            mergedMenu(QStringLiteral("api/mobile/brisel/v1/modules.php.json"));
        QStringList keys;
        for (const kjson::Object &row : kjson::objects(kjson::at(modules, "modules")))
            keys << kjson::str(row, "key");
        // Only presence is checked here, so the module list may hold other entries in any order.
        QVERIFY(keys.contains(QStringLiteral("shipping")));
        QVERIFY(keys.contains(QStringLiteral("receipts")));
        QVERIFY(keys.contains(QStringLiteral("locations")));
        QVERIFY(keys.contains(QStringLiteral("assets")));
        QVERIFY(keys.contains(QStringLiteral("daily_report")));
        // The result is empty for a web path without a native page, so it is checked before its
        // route is read.
        const std::optional<WebNativeRoute> receiving =
            kWebNativeRoute(QStringLiteral("/purchase_receipts"));
        QVERIFY(receiving);
        QCOMPARE(receiving->route, QStringLiteral("receipts"));

        // The downloads entry is the web page the area opens natively.
        const std::optional<WebNativeRoute> web =
            kWebNativeRoute(QStringLiteral("/modules/developer/downloads"));
        QVERIFY(web);
        QCOMPARE(web->route, QStringLiteral("downloads"));
    }

    void receivingOfTheSampleCompany()
    {
        kDetach(KNav::instance().open(QStringLiteral("receipts")), QStringLiteral("test"));
        ReceiptsScreen *screen = nullptr;
        // Waits for the receiving payload and not just for a page, since the steps below need it.
        QVERIFY(kWaitFor([&] {
            screen = qobject_cast<ReceiptsScreen *>(KScreen::within(m_env->top()));
            return screen && screen->receivePayload();
        }));
        // A copy from before the receipt. The checks further down rely on it still listing the
        // part that the screen has lost by then.
        const ReceiptsPage page = *screen->page();
        QCOMPARE(page.title, QStringLiteral("受入"));
        QCOMPARE(page.orders.size(), 3);
        // No filter is set yet, so the server's item count and the number of rows shown must
        // agree.
        QCOMPARE(page.stats.items, screen->shownCount());
        QVERIFY(screen->pollTimer());
        // The work order's five references show three and the rest as a count.
        const kjson::Object workOrder = page.orders.at(1);
        // With five references the first three are shown and the last entry becomes "+2", since 5
        // - 3 = 2.
        QCOMPARE(ReceiptOrderHead::fromJson(workOrder).refsShown().last(), QStringLiteral("+2"));
        // A receipt takes the part off its order and heads the received rows.
        KMultipartForm form;
        // Posted straight to the endpoint, past the screen, as if the receipt had been made
        // elsewhere. The screen learns of it only through the reload.
        form.addField(QStringLiteral("action"), QStringLiteral("receive_part"));
        form.addField(QStringLiteral("part_id"), QStringLiteral("57"));
        form.addField(QStringLiteral("receive_all"), QStringLiteral("1"));
        form.addField(QStringLiteral("receive_qty"), QStringLiteral("8"));
        form.addField(QStringLiteral("operator_payload"), QStringLiteral("EMP-0042"));
        const kjson::Object receipt = kAwait(KApi::instance().postMultipart(
            area::field_pages::endpoints::kReceiptsPage.url(), std::move(form)));
        QVERIFY(kjson::isTrue(kjson::at(receipt, "ok")));
        // Awaits the whole reload, so the next line cannot read the old page.
        kAwait(screen->loadCycle().reloadAndWait());
        QVERIFY(!screen->itemById(57));
        // Taken from the copy: the first item of the first order is part 57, which the screen
        // itself no longer finds.
        const kjson::Object bearing = kjson::objects(page.orders.first(), "items").first();
        QCOMPARE(kjson::integer(bearing, "id"), 57);
        // The newest receipt stands first among the received rows.
        QCOMPARE(kjson::str(screen->page()->received.first(), "name"), kjson::str(bearing, "name"));
        // A receipt QR of order PO-1001 opens its goods receipt.
        m_env->recordScreens();
        // The surrounding blanks and the lower case show that a scanned text is tidied before it
        // is matched with PO-1001.
        kAwait(screen->openPayload(QStringLiteral(" po-1001 ")));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("ReceiptDetailScreen"));
        // The ticket id is nested: the recorded values hold "args", and that holds "ticket_id".
        QCOMPARE(kjson::integerOrHex(
                     kjson::at(kjson::object(m_env->made.last().values, "args"), "ticket_id")),
                 12);
    }

    void locationsOfTheSampleCompany()
    {
        auto *catalog = open<LocationScreen>("location");
        QVERIFY(catalog);
        QCOMPARE(catalog->shownZones().size(), 6);
        // The filter works on the zones already loaded: the shorter list is there at once, with no
        // wait. Place 3 has three of the six zones.
        catalog->setPlaceFilter(3);
        QCOMPARE(catalog->shownZones().size(), 3);
        // The catalogue and a single zone use the same screen class and differ by id, so the test
        // also makes sure that a new screen was opened.
        auto *zone = open<LocationScreen>("location", 42);
        QVERIFY(zone && zone != catalog);
        const LocationPage page = *zone->page();
        QCOMPARE(page.mode, QStringLiteral("zone"));
        QCOMPARE(page.planShapes.size(), 4);
        QCOMPARE(page.stock.size(), 3);
        QCOMPARE(page.documents.size(), 2);
        // The asset list is optional, so it is checked before its size is read.
        QVERIFY(page.assets);
        QCOMPARE(page.assets->size(), 2);
        QVERIFY(m_env->window->findChild<QWidget *>(QStringLiteral("location-plan")));
    }

    void assetsOfTheSampleCompany()
    {
        auto *list = open<AssetScreen>("asset");
        QVERIFY(list);
        QCOMPARE(list->page()->assets.size(), 6);
        // The blanks around the word must not count. The search is answered by the server, hence
        // the wait for the list to shrink.
        list->submitSearch(QStringLiteral(" furadeira "));
        QVERIFY(kWaitFor([&] { return list->page()->assets.size() == 1; }));
        list->submitSearch(QStringLiteral("XYZ"));
        // A number or word that matches nothing is handed back in notFound instead of raising an
        // error.
        QVERIFY(kWaitFor([&] { return list->page()->notFound == QStringLiteral("XYZ"); }));
        // The forklift by its number; a use logged shows at once.
        auto *asset = new AssetScreen(0, QStringLiteral("PAT-0007"));
        kDetach(m_env->navigator->push(asset), QStringLiteral("test"));
        // The id given was 0, so the asset is identified by its number alone; the checks below
        // show that it resolves to id 7.
        QVERIFY(kWaitFor([&] { return asset->hasPage(); }));
        const AssetPage page = *asset->page();
        QCOMPARE(page.asset.id, 7);
        QCOMPARE(page.asset.mapZoneId, 42);
        // Remembered as a number before the post, since the screen replaces its page afterwards.
        const qsizetype before = page.usage.size();
        kAwait(asset->postUsage(QStringLiteral("20"), QStringLiteral("Teste")));
        // No reload is asked for here: postUsage() itself has to bring the longer list.
        QCOMPARE(asset->page()->usage.size(), before + 1);
    }

    void dailyReportOfTheSampleCompany()
    {
        auto *screen = open<DailyReportScreen>("daily_report");
        QVERIFY(screen && screen->page());
        // Follows the sample company's day, so the test does not depend on a fixed date.
        const QString today = kSampleCompanyToday().toString(Qt::ISODate);
        const DailyReportPage page = *screen->page();
        QCOMPARE(page.title, QStringLiteral("日次業務レポート"));
        QCOMPARE(page.date, today);
        // Today has no next day to go to, so the field is empty; on yesterday's page it holds
        // today.
        QCOMPARE(page.next, QString());
        QCOMPARE(page.people.size(), 6);
        // From here to the end of the function this local name hides the fixture's open(), so
        // further pages would have to be opened before it.
        int open = 0;
        for (const DailyReportPerson &person : page.people)
            open += person.stillOpen ? 1 : 0;
        // Bruno is still in all day; the demo user is between her punches for part of it.
        const KSampleWorkDay her = kSampleDemoDay(*m_sample);
        // Gives 1 before her first punch and after her last, and 2 in between, so the check holds
        // at whatever time of day it runs.
        QCOMPARE(open, 1 + (her.in.isValid() && !her.out.isValid() ? 1 : 0));
        QCOMPARE(page.areas.size(), 6);

        // The previous day, then back to today.
        screen->findChild<QToolButton *>(QStringLiteral("daily-report-prev"))->click();
        const QString yesterday = kSampleCompanyToday().addDays(-1).toString(Qt::ISODate);
        QVERIFY(kWaitFor([&] { return screen->page()->date == yesterday; }));
        QCOMPARE(screen->page()->next, today);
        screen->findChild<QPushButton *>(QStringLiteral("daily-report-today"))->click();
        QVERIFY(kWaitFor([&] { return screen->page()->date == today; }));
    }

    void floorRequestsOfTheSampleCompany()
    {
        auto *roster = open<FieldRequestScreen>("field_request");
        QVERIFY(roster && roster->page() && !roster->personMode());
        QCOMPARE(roster->page()->present.size(), 5);
        // Every person of the roster's own list opens that person's form.
        const QList<FieldRequestPresent> present = roster->page()->present;
        // Runs over a copy of the list, because the roster gets back on top between rounds and may
        // replace its page.
        for (const FieldRequestPresent &one : present) {
            auto *row = roster->findChild<QAbstractButton *>(
                QStringLiteral("field-request-person-") + one.sel);
            // The message names the person's key, so a failure inside the loop shows which round
            // it was.
            QVERIFY2(row, qPrintable(one.sel));
            row->click();
            FieldRequestScreen *opened = nullptr;
            // Roster and form are the same class, so the form is recognised by not being the
            // roster.
            QVERIFY(kWaitFor([&] {
                opened = qobject_cast<FieldRequestScreen *>(KScreen::within(m_env->top()));
                return opened && opened != roster && opened->hasPage();
            }));
            QVERIFY2(opened->personMode(), qPrintable(one.sel));
            QVERIFY(!opened->page()->notFound);
            QCOMPARE(opened->page()->sel, one.sel);
            QCOMPARE(opened->page()->person.name, one.name);
            QVERIFY(KNavigator::of(opened)->pop());
            // The next round starts by clicking a roster row, so the roster has to be on top again
            // first.
            QVERIFY(kWaitFor([&] { return KScreen::within(m_env->top()) == roster; }));
        }
        auto *form = new FieldRequestScreen(QStringLiteral("s-7"));
        kDetach(m_env->navigator->push(form), QStringLiteral("test"));
        QVERIFY(kWaitFor([form] { return form->hasPage(); }));
        QVERIFY(form->personMode());
        QCOMPARE(form->page()->history.size(), 3);
        // Lists the reasons why this kind of request is closed to the person, here a single one.
        QCOMPARE(form->page()->blocks(QStringLiteral("yukyu")), QStringList{"no_balance"});
        kAwait(form->searchLink(QStringLiteral("OS")));
        QCOMPARE(form->linkResults().size(), 3);
        // Built with the first of the three links found, so the request carries a reference the
        // server knows.
        kjson::Object body = frRequestBody(QStringLiteral("s-7"), QStringLiteral("absence"),
                                           QStringLiteral("Consulta"), kSampleCompanyToday(),
                                           form->linkResults().first());
        // Sent past the form, which is why it has to be reloaded before its history goes from
        // three entries to four.
        const kjson::Object sent = kAwait(KApi::instance().post(endpoints::kFieldRequestPage.url(),
                                                                kjson::Value(std::move(body))));
        QCOMPARE(kjson::str(sent, "message"), QStringLiteral("申請しました"));
        form->reload();
        QVERIFY(kWaitFor([form] { return form->page()->history.size() == 4; }));
    }

    void overtimeOfTheSampleCompany()
    {
        auto *screen = open<ZangyoScreen>("zangyo");
        QVERIFY(screen && screen->page());
        const ZangyoPage page = *screen->page();
        // The page works by month, so dates are compared as year and month only.
        QCOMPARE(page.month, kSampleCompanyToday().toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(page.title, QStringLiteral("残業コントロール"));
        // Refers into the copied page above, so it stays valid when the screen moves on to another
        // month.
        const QList<ZangyoPerson> &people = page.people;
        QCOMPARE(people.size(), 8);
        QCOMPARE(page.stats.value(QStringLiteral("over")), 2);
        QCOMPARE(page.stats.value(QStringLiteral("near")), 2);
        QCOMPARE(page.stats.value(QStringLiteral("absence")), 2);
        screen->tapFilter(QStringLiteral("absence"));
        // The filter is applied on the spot and must show as many people as the page's own
        // "absence" count.
        QCOMPARE(screen->shownPeople().size(), 2);
        QVERIFY(people.first().detail);
        // A set keeps each status once, so a size of 3 means that three different ones occur among
        // the requests.
        QSet<QString> statuses;
        for (const ZangyoRequest &request : people.first().detail->requests)
            statuses.insert(request.status);
        QCOMPARE(statuses.size(), 3);
        // One month back. Going from the 31st to a shorter month only changes the day, which the
        // format leaves out.
        screen->shift(-1);
        QVERIFY(kWaitFor([&] {
            return screen->page()->month ==
                   kSampleCompanyToday().addMonths(-1).toString(QStringLiteral("yyyy-MM"));
        }));
    }

    void gasCylindersOfTheSampleCompany()
    {
        auto *list = open<GasScreen>("gas");
        QVERIFY(list);
        QCOMPARE(list->page()->mode, QStringLiteral("list"));
        // A reference into the list's own page, not a copy, so it is meant to be read before that
        // page is loaded again.
        const QList<GasCylinder> &cylinders = list->page()->cylinders;
        QCOMPARE(cylinders.size(), 8);
        QSet<QString> statuses;
        for (const GasCylinder &c : cylinders)
            statuses.insert(c.status.key);
        // Eight cylinders, but only four different states among them.
        QCOMPARE(statuses.size(), 4);
        QCOMPARE(cylinders.at(0).status.label, QStringLiteral("使用中"));

        // Cylinder 3: the places, the staff with the user, and a use logged joins its history.
        auto *one = open<GasScreen>("gas", 3);
        // A single cylinder has a detail body, which the list does not have; this also tells the
        // new screen from the old one.
        QVERIFY(one && one->detail());
        const GasPage page = *one->page();
        QCOMPARE(page.places.size(), 30);
        QCOMPARE(page.myStaffId, 42);
        // The form starts out with the user as the person taking the cylinder and with today as
        // the date.
        QCOMPARE(one->detail()->takenBy(), 42);
        QCOMPARE(one->detail()->usedAt(), kSampleCompanyToday().toString(Qt::ISODate));
        const qsizetype before = page.history.size();
        // A place is chosen before the use is recorded.
        one->findChild<QPushButton *>(QStringLiteral("gas-place-p-7"))->click();
        kAwait(one->detail()->record());
        QCOMPARE(one->page()->history.size(), before + 1);
        // The entry just logged comes first in the history.
        QCOMPARE(one->page()->history.first().takenBy, QStringLiteral("Ana Lima"));

        // The form proposes the next code; a code another cylinder has is refused.
        auto *form = new GasFormScreen(0);
        kDetach(m_env->navigator->push(form), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return form->hasPage(); }));
        auto *code = form->findChild<QLineEdit *>(QStringLiteral("gas-form-code"));
        // The eight cylinders above are followed by number nine.
        QCOMPARE(code->text(), QStringLiteral("GAS-0009"));
        // Typed in lower case on purpose: the refusal shows that codes are compared without regard
        // to case.
        code->setText(QStringLiteral("gas-0002"));
        kAwait(form->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Código duplicado"));
        // After a refusal the form stays open with what was typed instead of closing.
        QCOMPARE(m_env->top(), form);
    }

    void downloadsOfTheSampleCompany()
    {
        auto *screen = open<DownloadsScreen>("downloads");
        QVERIFY(screen);
        QCOMPARE(screen->page()->title, QStringLiteral("ダウンロード"));
        QCOMPARE(screen->page()->apps.size(), 3);
        // The latest download is the program being built: the version the user has installed.
        QCOMPARE(screen->page()->apps.at(0).latest.subtitle(),
                 QString::fromUtf8(brisel::build::kVersion) +
                     QStringLiteral(" · Linux x86_64 · 84 MB"));
        QVERIFY(!screen->page()->apps.at(1).showsIcon());
        // An empty monogram means that the app gives none and that its name has no Latin letter or
        // digit to make one from.
        QCOMPARE(screen->page()->apps.at(2).monogram(), QString());
        QVERIFY(screen->page()->apps.at(2).latest.url.isEmpty());
    }

    void previewsOfTheSampleCompany()
    {
        auto *screen = open<Preview3dListScreen>("preview3d_list");
        QVERIFY(screen);
        QCOMPARE(screen->page()->items.size(), 8);
        // The server's count and the length of its list have to agree: both are 8.
        QCOMPARE(screen->page()->count(QStringLiteral("all")), qint64(8));
        screen->setFilter(QStringLiteral("expired"));
        QCOMPARE(screen->shownItems().size(), 2);
        screen->setFilter(QStringLiteral("active"));
        // The list filtered by the program must be as long as the server's own count says. The
        // cast only brings the two integer types together.
        QCOMPARE(screen->shownItems().size(),
                 qsizetype(screen->page()->count(QStringLiteral("active"))));
    }

    void shippingOfTheSampleCompany()
    {
        auto *queue = open<ShippingScreen>("shipping");
        QVERIFY(queue);
        QCOMPARE(queue->page()->title, QStringLiteral("公開配送"));
        // The queue page asks for open deliveries only, so it has six. The page of a single
        // delivery asks for every state, which is why its queue has eight below.
        QCOMPARE(queue->page()->queue.size(), 6);
        QCOMPARE(queue->page()->label("logistics_delivery_status_pending"),
                 QStringLiteral("受付待ち"));
        auto *one = open<ShippingScreen>("shipping", 3);
        QVERIFY(one && one != queue);
        QCOMPARE(one->page()->selectedCode, QStringLiteral("ENT-2026-0143"));
        QCOMPARE(one->page()->queue.size(), 8);
        // Read from the raw payload, as the body receives it.
        const kjson::Object selected = kjson::object(one->page()->payload, "selected");
        QCOMPARE(kjson::str(selected, "contact"), QStringLiteral("Tel. 03-1234-5678（事務所）"));
        QCOMPARE(kjson::objects(selected, "history").size(), 3);
        QCOMPARE(kjson::objects(selected, "parts").size(), 2);
    }

    void shippingActionsMoveTheSampleQueue()
    {
        // Delivery 1 waits for acceptance; "falha" is refused, a real vehicle takes it.
        auto *one = open<ShippingScreen>("shipping", 1);
        QVERIFY(one);
        // Opened by id, the screen has the detail body, and that is what sends the actions.
        auto *detail = qobject_cast<ShippingDetail *>(one->body());
        QVERIFY(detail);
        // Makes a fresh form for each attempt; only the vehicle differs between the refused one
        // and the accepted one.
        const auto accept = [](const char *vehicle) {
            KMultipartForm form;
            form.addField(QStringLiteral("action"), QStringLiteral("accept_delivery"));
            form.addField(QStringLiteral("shipment_id"), QStringLiteral("1"));
            form.addField(QStringLiteral("delivery_vehicle"), QString::fromLatin1(vehicle));
            return form;
        };
        // The refusal speaks the session's language (Japanese here).
        kAwait(detail->send(accept("falha")));
        QCOMPARE(KSnackBar::current(m_env->window.get())->text(),
                 QStringLiteral("車両が正しくありません"));
        kAwait(detail->send(accept("Hiace 12-34")));
        kDrainEvents();
        // A copy of the payload as it is after the acceptance. It has to be read again after the
        // next action, because it does not follow the page.
        kjson::Object selected = kjson::object(one->page()->payload, "selected");
        // Acceptance moves the delivery one step on: it can no longer be accepted but can now be
        // completed, and the button for that appears.
        QVERIFY(!kjson::isTrue(kjson::at(selected, "can_accept")));
        QVERIFY(kjson::isTrue(kjson::at(selected, "can_complete")));
        QVERIFY(one->findChild<QWidget *>(QStringLiteral("shipping-complete")));

        // Completing it with a photo: delivered now, the photo answered where the page says.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prova.jpg"));
        // A real picture is written to disk, since the form attaches the photo by its path. The
        // folder is deleted with its object, so that has to outlive the sending.
        QVERIFY(QImage(32, 24, QImage::Format_RGB32).save(path, "JPG"));
        KMultipartForm done;
        done.addField(QStringLiteral("action"), QStringLiteral("complete_delivery"));
        done.addField(QStringLiteral("shipment_id"), QStringLiteral("1"));
        done.addField(QStringLiteral("delivery_notes"), QStringLiteral("Recebido pelo Sr. Ito"));
        v18file(done, QStringLiteral("delivery_photo"), path);
        kAwait(detail->send(done));
        kDrainEvents();
        selected = kjson::object(one->page()->payload, "selected");
        QVERIFY(!kjson::str(selected, "delivered_at").isEmpty());
        // The stored photo is named after the shipment's id and not after the file sent.
        QCOMPARE(kjson::str(selected, "delivery_photo"),
                 QStringLiteral("/media/uploads/deliveries/1.jpg"));
        // Once delivered there is nothing left to do, so the actions go away and the delivery time
        // appears among the details.
        QVERIFY(!one->findChild<QWidget *>(QStringLiteral("shipping-actions")));
        QVERIFY(one->findChild<QWidget *>(QStringLiteral("shipping-info-delivered_at")));
    }

    void receivingAPurchaseLineOfTheSampleCompany()
    {
        // The receipt page of order 12: line 501 goes to new stock on shelf B-04, under Ana's
        // badge once the server asks for an operator.
        KOpenParams params;
        params.args["ticket_id"] = 12;
        kDetach(KNav::instance().open(QStringLiteral("receipt_detail"), params),
                QStringLiteral("test"));
        QPushButton *arrival = nullptr;
        // The button must be visible as well as present, because a simulated click needs a shown
        // widget.
        QVERIFY(kWaitFor([&] {
            arrival =
                m_env->window->findChild<QPushButton *>(QStringLiteral("receipt-arrival-501"));
            return arrival && arrival->isVisible();
        }));
        QTest::mouseClick(arrival, Qt::LeftButton);
        ReceiveDialog *dialog = nullptr;
        // Finding the dialog is not enough: it is ready only once it can send.
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<ReceiveDialog *>();
            return dialog && dialog->canSend();
        }));
        QCOMPARE(dialog->destinations().size(), 1);
        // The values are keyed by the purchase line's id, the same 501 that appears in the
        // widgets' names.
        const DestValue value = dialog->values().value(501);
        QCOMPARE(value.kind, QStringLiteral("stock"));
        QCOMPARE(value.zoneId, qint64(7));
        QCOMPARE(value.stockType, QStringLiteral("sheet"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("dest-501-kind"))->currentText(),
                 QStringLiteral("在庫"));
        QCOMPARE(
            dialog->findChild<QAbstractButton *>(QStringLiteral("dest-501-zone"))->accessibleName(),
            QStringLiteral("場所: 棚 B-04"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("receive-confirm"))->text(),
                 QStringLiteral("受入を確定"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("receive-confirm")),
                          Qt::LeftButton);
        // The confirmed receipt now waits for an operator. A badge scanned before this point would
        // come too early to answer that request.
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        kDetach(dialog->station()->scanText(QStringLiteral("EMP-0042")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("受入しました"); }));
        // After the success message no overlay may be left, so the dialog and the request for an
        // operator have both closed.
        QCOMPARE(m_env->overlays()->count(), 0);
    }

    void aMissingReceiptAnswersInTheAskedLanguage()
    {
        // The query is left empty, so the server has no receipt to look up and answers with an
        // error.
        QCoro::Task<kjson::Object> asking =
            KApi::instance().get(KConfig::receiptDetailPage(), kjson::Object());
        const std::exception_ptr failure = kAwaitError(std::move(asking));
        // Null if the failure is of another kind, so a broken connection would fail the check
        // below instead of passing for a 404.
        const KApiError *error = kFailureAs<KApiError>(failure);
        QVERIFY(error);
        QCOMPARE(error->status(), 404);
        QCOMPARE(error->message(), QStringLiteral("入荷記録が見つかりません"));
    }

    void readingTheSampleDeliveryNote()
    {
        // The receipt page of order 12 gives the reader its labels and lines.
        kjson::Object query;
        query["ticket_id"] = 12;
        const kjson::Object page =
            kAwait(KApi::instance().get(KConfig::receiptDetailPage(), query));
        kjson::Object items;
        for (const kjson::Object &item : kjson::objects(page, "items"))
            items[std::to_string(kjson::integer(item, "id"))] = item;
        kjson::Object values;
        values["labels"] = kjson::object(page, "labels");
        values["items"] = std::move(items);
        OcrDialog *reader = OcrDialog::fromValues(values);
        // The reader is placed in the test window by hand, without the receipt page around it.
        m_env->place(reader);
        QTemporaryDir dir;
        const QString note = dir.filePath(QStringLiteral("nota.jpg"));
        QImage picture(60, 80, QImage::Format_RGB32);
        // The picture is blank, so the text read cannot come from it: the sample server supplies
        // the result.
        picture.fill(Qt::white);
        QVERIFY(picture.save(note, "JPG"));
        kAwait(reader->readFile(note, QStringLiteral("nota.jpg")));
        QVERIFY(reader->answer().has_value());
        QCOMPARE(reader->message(), QStringLiteral("2.4 秒で読み取り"));
        // Several order numbers found on one note share the field, separated by a blank.
        QCOMPARE(reader->fields().po, QStringLiteral("PC-2025-0112 PC-2025-0113"));
        QCOMPARE(reader->fields().os, QStringLiteral("OS-2025-0412 C-12"));
        QCOMPARE(reader->fields().qty, QStringLiteral("2.5"));
        QCOMPARE(reader->answer()->hits(), (QList<qint64>{501, 907, 504}));
        // Three lines were hit, but only two of them are offered for receiving.
        QCOMPARE(reader->candidates().size(), 2);
        QCOMPARE(reader->candidates().at(0).quantity, QStringLiteral("2.5"));
        QCOMPARE(reader->candidates().at(1).quantity, QStringLiteral("10"));
        // The button names the quantity read from the note, so the user sees what would be
        // received.
        QCOMPARE(
            reader->findChild<QPushButton *>(QStringLiteral("receipt-ocr-receive-501"))->text(),
            QStringLiteral("2.5 を受入"));
        // Searches again with the fields as they are. The quantity read before stays in its field,
        // although there is now no best match.
        kAwait(reader->searchAgain());
        QCOMPARE(reader->answer()->best, qint64(0));
        QCOMPARE(reader->fields().qty, QStringLiteral("2.5"));
        // Only the fourth field is filled, with the word that makes the sample server fail.
        reader->setFields({{}, {}, {}, QStringLiteral("falha"), {}, {}});
        kAwait(reader->searchAgain());
        QVERIFY(reader->failed());
        QCOMPARE(reader->message(), QStringLiteral("OCR を利用できません"));
        // A failed search keeps the earlier answer, while a failed reading further down clears it.
        QVERIFY(reader->answer().has_value());
        const QString broken = dir.filePath(QStringLiteral("falha.jpg"));
        // The same picture under another name: the sample server goes by the file's name, not its
        // content.
        QVERIFY(picture.save(broken, "JPG"));
        kAwait(reader->readFile(broken, QStringLiteral("falha.jpg")));
        QVERIFY(reader->failed());
        QVERIFY(!reader->answer().has_value());
    }

    // Reads three parts' destinations from the server and checks what the form's state makes of
    // each, without any dialog.
    void sampleDestinations()
    {
        // Asks for one part and builds the form's state from the first item returned. With no
        // items, value(0) gives an empty object instead of reading past the end.
        const auto record = [](int id) {
            kjson::Object query;
            query["action"] = "destination";
            query["id"] = id;
            const kjson::Object answer = kAwait(
                KApi::instance().get(area::field_pages::endpoints::kReceiptsPage.url(), query));
            return DestFormState(kjson::objects(answer, "items").value(0));
        };
        const DestFormState bolts = record(503);
        QCOMPARE(bolts.kind(), QStringLiteral("stock"));
        // The kind is already known, but the destination is not complete yet, and the first stock
        // row has no location.
        QVERIFY(!bolts.value().complete);
        QCOMPARE(kjson::str(bolts.stock().first(), "location"), QString());
        const DestFormState forTheCase = record(62);
        // A part bound for a case needs no further input: it is complete as it comes.
        QVERIFY(forTheCase.caseDelivery());
        QVERIFY(forTheCase.value().complete);
        QVERIFY(record(61).kindLocked());
    }
};

QTEST_MAIN(TstFieldPagesSample)
#include "tst_field_pages_sample.moc"
