/*
 * Checks what the stock catalog does with a scanned code and with the profile picker, against a
 * scripted local server. Page loads and scan lookups share one path, and the handler set up in
 * open() tells them apart by the start of the query; it reads the m_scan fields at each request,
 * so a test changes the next lookup's answer by assigning them. scans() and opened() then read
 * back what was sent and which item sheets were asked for. Sheets and dialogs are recorded
 * placeholder pages, which a test closes with the answer a user would have given.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/scan_normalize.h"
#include "dadi/dadi_scan_page.h"
#include "screens/stock/dadi_stock_catalog_screen.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scanner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/dadi_stock_page.php");

// Without the right to create, can_create is the string "1" and not false: the screen must take
// the JSON value true alone as permission, so a truthy value of another kind offers no new item.
QByteArray catalogPage(bool canCreate)
{
    return QByteArray(
               R"({"items":[{"id":1,"name":"Chapa","current_stock":2}],"total":1,)"
               R"("types":[{"key":"materials","label":"Materiais","count":1}],"can_manage":true,)"
               R"("zone_groups":[{"label":"G","zones":[{"id":4,"label":"Depósito A"}]}],)"
               R"("can_create":)") +
           (canCreate ? "true" : "\"1\"") + "}";
}

// The second item has "-" for a code and no location, so both parts of its subtitle are blank and
// the line must come out empty.
const QByteArray kTwoFound =
    R"({"items":[{"id":11,"name":"Parafuso","code":"PAR-10","location":"Depósito B","current_stock_label":"40 pç"},)"
    R"({"id":23,"name":"Porca","code":"-","location":"","current_stock_label":"3 pç"}]})";

} // namespace

class TstDadiStockCatalogScan : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_scanReply;
    int m_scanStatus = 200;
    int m_scanDelay = 0;

    DadiStockCatalogScreen *open(bool canCreate = true)
    {
        m_env->server->on("GET", kPagePath, [this, canCreate](const KLocalHttpRequest &r) {
            if (r.rawQuery.startsWith("scan="))
                return KScript::json(m_scanStatus, m_scanReply).withDelay(m_scanDelay);
            return KScript::json(200, catalogPage(canCreate));
        });
        auto *screen = new DadiStockCatalogScreen({}, {}, 4);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }
    // Cuts the query at the language parameter so that the comparison does not depend on the
    // interface language: "scan=A&ui_lang=..." becomes "scan=A". What the screen puts before it,
    // such as the type, stays.
    [[nodiscard]] QList<QByteArray> scans() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPagePath)) {
            if (r.rawQuery.startsWith("scan="))
                out.append(r.rawQuery.left(r.rawQuery.indexOf("&ui_lang=")));
        }
        return out;
    }
    [[nodiscard]] QStringList opened() const
    {
        QStringList out;
        for (const KScreenTestEnv::Made &made : m_env->made) {
            if (made.className == u"showDadiStockItem")
                out << kjson::str(kjson::at(*kjson::obj(kjson::at(made.values, "item")), "id"));
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_env->recordScreens();
        // m_scanReply keeps the last value it was given, so a test that scans sets its own first.
        m_scanStatus = 200;
        m_scanDelay = 0;
    }
    void cleanup() { m_env.reset(); }

    void lookupOutcomes()
    {
        DadiStockCatalogScreen *screen = open();
        screen->chooseType(QString()); // the "All" chip
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        const qsizetype itemsBefore = screen->items().size();

        // One item: its sheet, at once. The code goes as it came; the type only.
        m_scanReply = R"({"items":[{"id":12,"name":"Barra"}]})";
        kAwait(screen->scanLookup(QStringLiteral(" STK-0012 ")));
        QCOMPARE(scans().last(), QByteArray("scan=%20STK-0012%20&type=all"));
        QVERIFY(kWaitFor([&] { return opened() == QStringList{"12"}; }));
        QVERIFY(KOverlayHost::close(
            m_env->window->findChild<KPlaceholderPage *>("showDadiStockItem"), QVariant(false)));

        // Nothing found, and a failed lookup: red snack bars, the list untouched.
        m_scanReply = R"({"items":[]})";
        kAwait(screen->scanLookup(QStringLiteral("ZZZ")));
        QCOMPARE(m_env->snack(), QStringLiteral("No material with this QR/code"));
        QCOMPARE(m_env->snackColour(), KTheme::kError);
        // The server's own message is what the snack bar shows, and showsFailure() stays false
        // because a lookup that fails says nothing about the list already loaded.
        m_scanStatus = 500;
        m_scanReply = R"({"message":"boom"})";
        kAwait(screen->scanLookup(QStringLiteral("X")));
        QCOMPARE(m_env->snack(), QStringLiteral("boom"));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->items().size(), itemsBefore);

        // After the assets view and back, no type goes with a scan.
        screen->switchAssets(true);
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // The two buttons leave in different ways: the scan button stays in the tree, hidden,
        // while the HidScanButton is gone from it and is there again on the way back.
        QVERIFY(!screen->scanButton()->isVisible());
        QVERIFY(!screen->findChild<HidScanButton *>());
        screen->switchAssets(false);
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->findChild<HidScanButton *>());
        m_scanStatus = 200;
        m_scanReply = R"({"items":[]})";
        kAwait(screen->scanLookup(QStringLiteral("A")));
        QCOMPARE(scans().last(), QByteArray("scan=A"));
    }

    void severalFoundOfferAChoice()
    {
        DadiStockCatalogScreen *screen = open();
        m_scanReply = kTwoFound;
        // Held and not awaited here: the lookup ends only after a choice is made, so awaiting it
        // before the click would block the test.
        QCoro::Task<void> looking = screen->scanLookup(QStringLiteral("PAR-10"));
        QWidget *choices = nullptr;
        QVERIFY(kWaitFor([&] {
            return (choices = m_env->window->findChild<QWidget *>("estock-scan-choices"));
        }));
        const auto subtitles = choices->findChildren<QLabel *>("estock-scan-choice-subtitle");
        QCOMPARE(subtitles.size(), 2);
        QCOMPARE(subtitles.at(0)->text(), QStringLiteral("PAR-10 · Depósito B"));
        QCOMPARE(subtitles.at(1)->text(), QString());
        // The number in the name counts from 0, so choice 1 is the second item, id 23.
        QTest::mouseClick(choices->findChild<QAbstractButton *>("estock-scan-choice-1"),
                          Qt::LeftButton);
        kAwait(std::move(looking));
        QVERIFY(kWaitFor([&] { return opened() == QStringList{"23"}; }));
    }

    void readersDeliverToTheCatalog()
    {
        DadiStockCatalogScreen *screen = open();
        // The camera or 2D reader page.
        m_scanReply = R"({"items":[]})";
        QTest::mouseClick(static_cast<QPushButton *>(screen->scanButton()), Qt::LeftButton);
        DadiQrScanPage *page = nullptr;
        QVERIFY(kWaitFor([&] { return (page = m_env->window->findChild<DadiQrScanPage *>()); }));
        page->finish(QStringLiteral("STK-0012"));
        QVERIFY(kWaitFor([&] { return scans().size() == 1; }));
        // No type was chosen in this test, so the query holds the code alone.
        QCOMPARE(scans().last(), QByteArray("scan=STK-0012"));
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<DadiQrScanPage *>(); }));

        // The keyboard-wedge reader: the catalog takes the read and holds further ones while
        // its lookup runs.
        m_scanDelay = 1500;
        kDrainEvents();
        QVERIFY(HidScanner::instance().deliver(scanNormalize(QStringLiteral("STK-0012"))));
        QVERIFY(kWaitFor([&] { return scans().size() == 2; }));
        QVERIFY(!HidScanner::instance().deliver(scanNormalize(QStringLiteral("STK-0013"))));
        // The catalog becomes the target again when its lookup ends; 4000 ms leaves room for the
        // 1500 ms reply. The count must still be 2, which shows that the refused STK-0013 was
        // dropped and not sent later.
        QVERIFY(kWaitFor([&] { return HidScanner::instance().activeTarget() != nullptr; }, 4000));
        QCOMPARE(scans().size(), 2);
        QVERIFY(HidScanner::instance().deliver(scanNormalize(QStringLiteral("STK-0014"))));
        QVERIFY(kWaitFor([&] { return scans().size() == 3; }));
    }

    void profilePickAndCreate()
    {
        DadiStockCatalogScreen *screen = open(false);
        QVERIFY(screen->findChild<QPushButton *>("estock-pick-jis"));
        QVERIFY(!screen->findChild<QPushButton *>("estock-new-item"));
        // The picker: told that no new item may be registered; its close button leads nowhere.
        QTest::mouseClick(screen->findChild<QPushButton *>("estock-pick-jis"), Qt::LeftButton);
        QVERIFY(kWaitFor(
            [&] { return m_env->window->findChild<KPlaceholderPage *>("StockJisPicker"); }));
        QVERIFY(!kjson::isTrue(kjson::at(m_env->made.last().values, "canCreate")));
        QCOMPARE(kjson::str(kjson::at(m_env->made.last().values, "endpoint")),
                 QStringLiteral("/api/mobile/v1/stock_forms.php"));
        QTest::mouseClick(m_env->window->findChild<QToolButton *>("estock-jis-close"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor(
            [&] { return !m_env->window->findChild<KPlaceholderPage *>("StockJisPicker"); }));
        // Settling first gives a wrongly opened dialog time to appear; the picker is then still
        // the one page recorded.
        QVERIFY(kSettle());
        QCOMPARE(m_env->made.size(), 1);

        // A register-new choice opens the create dialog with it; a creation shows every location
        // and type.
        QTest::mouseClick(screen->findChild<QPushButton *>("estock-pick-jis"), Qt::LeftButton);
        KPlaceholderPage *picker = nullptr;
        QVERIFY(kWaitFor([&] {
            return (picker = m_env->window->findChild<KPlaceholderPage *>("StockJisPicker"));
        }));
        const kjson::Object create =
            kjson::parse(R"({"jis_family":{"id":3},"jis_size":{"id":9},"jis_data":{}})")
                ->as_object();
        QVERIFY(KOverlayHost::close(picker, QVariant::fromValue(create)));
        KPlaceholderPage *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            return (dialog = m_env->window->findChild<KPlaceholderPage *>("showDadiStockCreate"));
        }));
        // Compared as serialized text, which covers nested members and their order at once: the
        // picker's answer must reach the dialog unchanged.
        QCOMPARE(kjson::serialize(*kjson::at(m_env->made.last().values, "prefill")),
                 kjson::serialize(kjson::Value(create)));
        // Counted before the dialog closes, since isLoading() is also false in the moment before
        // the reload starts; a new request plus an idle cycle proves that the reload ran.
        const qsizetype before = m_env->server->requestsTo(kPagePath).size();
        QVERIFY(KOverlayHost::close(dialog, QVariant(true)));
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kPagePath).size() > before &&
                   !screen->loadCycle().isLoading();
        }));
        // The screen was opened on zone 4, yet the query has no zone: both filters are widened, so
        // the new item is not hidden by the location or type chosen before.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPagePath).last()),
                 QStringLiteral("type=all&page=1"));
        QCOMPARE(screen->zone(), qint64(0));
        QCOMPARE(screen->type(), QStringLiteral("all"));
    }
};

QTEST_MAIN(TstDadiStockCatalogScan)
#include "tst_dadi_stock_catalog_scan.moc"
