#include "sample_workspace.h"
#include "screen_test_env.h"

#include "area_menus.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/web_native_route.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/receive_dialog.h"
#include "screens/field_pages/shipping_screen.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace area::field_pages;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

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
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "jp");
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void theShopFloorGroupAndTheModule()
    {
        const kjson::Value menu =
            mergedMenu(QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"));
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
        QCOMPARE(labels, (QStringList{"Downloads", "3D / 2D", "Entregas"}));

        const kjson::Value modules =
            mergedMenu(QStringLiteral("api/mobile/brisel/v1/modules.php.json"));
        QStringList keys;
        for (const kjson::Object &row : kjson::objects(kjson::at(modules, "modules")))
            keys << kjson::str(row, "key");
        QVERIFY(keys.contains(QStringLiteral("shipping")));

        // The downloads entry is the web page the area opens natively.
        const std::optional<WebNativeRoute> web =
            kWebNativeRoute(QStringLiteral("/modules/developer/downloads"));
        QVERIFY(web);
        QCOMPARE(web->route, QStringLiteral("downloads"));
    }

    void downloadsOfTheSampleCompany()
    {
        auto *screen = open<DownloadsScreen>("downloads");
        QVERIFY(screen);
        QCOMPARE(screen->page()->title, QStringLiteral("ダウンロード"));
        QCOMPARE(screen->page()->apps.size(), 3);
        QCOMPARE(screen->page()->apps.at(0).latest.subtitle(),
                 QStringLiteral("1.4.2 · Linux x86_64 · 84 MB"));
        QVERIFY(!screen->page()->apps.at(1).showsIcon());
        QCOMPARE(screen->page()->apps.at(2).monogram(), QString());
        QVERIFY(screen->page()->apps.at(2).latest.url.isEmpty());
    }

    void previewsOfTheSampleCompany()
    {
        auto *screen = open<Preview3dListScreen>("preview3d_list");
        QVERIFY(screen);
        QCOMPARE(screen->page()->items.size(), 8);
        QCOMPARE(screen->page()->count(QStringLiteral("all")), qint64(8));
        screen->setFilter(QStringLiteral("expired"));
        QCOMPARE(screen->shownItems().size(), 2);
        screen->setFilter(QStringLiteral("active"));
        QCOMPARE(screen->shownItems().size(),
                 qsizetype(screen->page()->count(QStringLiteral("active"))));
    }

    void shippingOfTheSampleCompany()
    {
        auto *queue = open<ShippingScreen>("shipping");
        QVERIFY(queue);
        QCOMPARE(queue->page()->title, QStringLiteral("公開配送"));
        QCOMPARE(kjson::objects(kjson::at(queue->page()->payload, "queue")).size(), 3);
        auto *one = open<ShippingScreen>("shipping", 3);
        QVERIFY(one && one != queue);
        QCOMPARE(one->page()->selectedCode, QStringLiteral("ENT-2026-0143"));
        QCOMPARE(kjson::objects(kjson::at(one->page()->payload, "queue")).size(), 4);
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
        QVERIFY(kWaitFor([&] {
            arrival =
                m_env->window->findChild<QPushButton *>(QStringLiteral("receipt-arrival-501"));
            return arrival && arrival->isVisible();
        }));
        QTest::mouseClick(arrival, Qt::LeftButton);
        ReceiveDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<ReceiveDialog *>();
            return dialog && dialog->canSend();
        }));
        QCOMPARE(dialog->destinations().size(), 1);
        const DestValue value = dialog->values().value(501);
        QCOMPARE(value.kind, QStringLiteral("stock"));
        QCOMPARE(value.zoneId, qint64(7));
        QCOMPARE(value.stockType, QStringLiteral("sheet"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dest-501-summary"))->text(),
                 QStringLiteral("在庫 · 棚 B-04"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("receive-confirm"))->text(),
                 QStringLiteral("受入を確定"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("receive-confirm")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        kDetach(dialog->station()->scanText(QStringLiteral("EMP-0042")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("受入しました"); }));
        QCOMPARE(m_env->overlays()->count(), 0);
    }
};

QTEST_MAIN(TstFieldPagesSample)
#include "tst_field_pages_sample.moc"
