/*
 * Drives the stock catalog screen through real requests to the sample workspace server and checks
 * what a user would read: titles, counts, chips and cards. A test pushes a screen with open(),
 * which waits for the first load, then triggers a change and calls settle() before it looks at the
 * result. The expected numbers and names come from the demo catalog, so a change to that data
 * shows up here.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/stock_asset_cards.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_list.h"
#include "ui/kit/action_button.h"

#include <QLabel>
#include <QTest>

/// The floor stock catalog against the sample workspace server's demo catalog.
class TstDadiStockCatalogSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    DadiStockCatalogScreen *open(const QString &type, qint64 zone)
    {
        auto *screen = new DadiStockCatalogScreen(QStringLiteral("Catálogo"), type, zone);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page() && !screen->loadCycle().isLoading(); });
        return screen;
    }
    // A QVERIFY in a helper returns from the helper alone: after a timeout the failure is recorded
    // but the calling test runs on. Appending a page has its own flag, loadingMore(), so both are
    // waited out.
    static void settle(DadiStockCatalogScreen *screen)
    {
        QVERIFY(kWaitFor(
            [screen] { return !screen->loadCycle().isLoading() && !screen->loadingMore(); }));
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt");
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The order matters: left to the destructor, the members would go in reverse and the
        // server would end before the window whose screens talk to it.
        m_env.reset();
        m_sample.reset();
    }

    void everyLocationPageByPage()
    {
        DadiStockCatalogScreen *screen = open({}, 0);
        QVERIFY(screen->page());
        QCOMPARE(screen->title(), QStringLiteral("Estoque (在庫)"));
        QCOMPARE(screen->items().size(), 24);
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("60 itens"));
        // The first page brings 24 of the 60 items, so pages 2 and 3 carry the other 36 and the
        // button for more is hidden after them.
        for (int page = 2; page <= 3; ++page) {
            screen->loadMore();
            settle(screen);
            QCOMPARE(screen->loadedPage(), page);
        }
        QCOMPARE(screen->items().size(), 60);
        QVERIFY(!screen->findChild<KActionButton *>("estock-more")->isVisible());
        // The awkward items: out of stock, fractional, absent; requested quantities.
        int out = 0;
        QStringList requested;
        for (const StockCard *card : screen->grid()->cards()) {
            out += card->outOfStock() ? 1 : 0;
            if (!card->requestedText().isEmpty())
                requested << card->requestedText();
        }
        QVERIFY(out >= 3);
        QVERIFY(requested.contains(QStringLiteral("Pedido em aberto: 2")));
        QVERIFY(requested.contains(QStringLiteral("Pedido em aberto: 2.5")));
    }

    void aLocationAndItsAssets()
    {
        DadiStockCatalogScreen *screen = open(QStringLiteral("materials"), 4);
        QCOMPARE(screen->title(), QStringLiteral("Depósito A"));
        for (const kjson::Object &item : screen->items())
            QCOMPARE(kjson::str(item, "map_zone_id"), QStringLiteral("4"));
        screen->chooseCategory(QStringLiteral("chapas"));
        settle(screen);
        for (const kjson::Object &item : screen->items())
            QCOMPARE(kjson::str(item, "category"), QStringLiteral("chapas"));
        screen->switchAssets(true);
        settle(screen);
        QVERIFY(screen->findChild<StockAssetCards *>());
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("3 bens"));
        QCOMPARE(screen->findChild<StockFilterChipBox *>("estock-assets-tab")->text(),
                 QStringLiteral("Patrimônio (資産)"));
        // The yard has only a name: the menu chip shows it, the title is the module's name.
        // Another location keeps the assets view.
        screen->chooseZone(7);
        settle(screen);
        QVERIFY(screen->assetsMode());
        // Zone 7 has no assets, so the zero shows that the list was reloaded for the new location
        // and did not keep the 3 from before.
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("0 bens"));
        QCOMPARE(screen->findChild<StockFilterChipBox *>("estock-zone-chip")->text(),
                 QStringLiteral("Pátio de chapas"));
        QCOMPARE(screen->title(), QStringLiteral("Estoque (在庫)"));
    }
};

QTEST_MAIN(TstDadiStockCatalogSample)
#include "tst_dadi_stock_catalog_sample.moc"
