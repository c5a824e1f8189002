/*
 * Drives the stock list, the item form and the receiving table with clicks and typed text, and
 * checks them against the demo data of a sample server. Qt Test runs init() and cleanup() around
 * each test, so the window environment, the server and the list of opened links start fresh. Links
 * to https pages land in that list instead of a browser. Screens load asynchronously, so the tests
 * poll with kWaitFor before reading results, and the expected counts and ids hold only for this
 * demo data.
 */
#include "sample_workspace.h"
#include "stock_test_env.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "screens/stock/stock_create_screen.h"
#include "screens/stock/stock_item_screen.h"
#include "screens/stock/stock_receive_dialog.h"
#include "screens/stock/stock_receiving_screen.h"
#include "screens/stock/stock_receiving_table.h"
#include "ui/kit/chips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QDesktopServices>
#include <QTest>

/// The stock list and goods receiving against the sample workspace server's demo stock.
class TstStockSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<StockTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;
    QList<QUrl> m_opened;

    // Keeps the order in which the chips are found, so a comparison checks their sequence as well
    // as their presence.
    static QStringList chipNames(QWidget *host)
    {
        QStringList names;
        for (const KChipButton *c : kStatChipsIn(host))
            names << c->objectName();
        return names;
    }

public Q_SLOTS:
    // QDesktopServices calls this slot by the name given as a string in init(), so a rename must
    // change both; the compiler won't notice a mismatch.
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<StockTestEnv>(QSize(420, 860), "pt");
        m_opened.clear();
        m_sample = kSampleWorkspace();
        // A failure here makes Qt Test skip the test function itself.
        QVERIFY(m_sample);
        QDesktopServices::setUrlHandler("https", this, "recordUrl");
    }
    void cleanup()
    {
        // The handler refers to this object, so it is removed after every test rather than left
        // registered.
        QDesktopServices::unsetUrlHandler("https");
        // The environment goes while the server still exists. Plain member destruction would do
        // the opposite, since m_sample is declared later and would be destroyed first.
        m_env.reset();
        m_sample.reset();
    }

    void demoStock()
    {
        StockScreen *screen = m_env->open();
        QVERIFY(screen->page());
        const StockPage &page = *screen->page();
        // One page holds 25 rows, so 130 items need 130 / 25 = 5.2, rounded up to 6 pages.
        QCOMPARE(screen->items().size(), 25);
        QCOMPARE(page.totalPages, qint64(6));
        QCOMPARE(page.total, qint64(130));
        // The empty stock type has no chip.
        QCOMPARE(chipNames(screen->findChild<QWidget *>("stock-types")),
                 (QStringList{"stock-type-utensils", "stock-type-raw_material",
                              "stock-type-rudazo_boxes"}));
        QVERIFY(screen->findChild<QWidget *>("stock-create")->isHidden());

        screen->chooseFilter("low");
        QVERIFY(kWaitFor(
            [&] { return !screen->loadCycle().isLoading() && screen->query().filter == u"low"; }));
        QVERIFY(kWaitFor([&] { return screen->items().first().level == u"low"; }));
        for (const StockListItem &item : screen->items())
            QCOMPARE(item.level, QStringLiteral("low"));

        screen->chooseType("utensils");
        QVERIFY(kWaitFor([&] { return screen->page()->stockType == u"utensils"; }));
        QCOMPARE(screen->items().size(), 12);
        // The button was hidden while no type was chosen; with one chosen it shows, and the link
        // it opens carries that type.
        QWidget *create = screen->findChild<QWidget *>("stock-create");
        QVERIFY(create->isVisible());
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_opened.isEmpty(); }));
        QCOMPARE(m_opened.first().path(),
                 QStringLiteral("/modules/cadastros/material_stock/create.php"));
        QCOMPARE(m_opened.first().query(), QStringLiteral("stock_type=utensils"));

        // Choosing the active type a second time clears it, which the wait below confirms through
        // the empty query type. The search text has outer spaces and a plus sign, which would read
        // as a space if it went unescaped into a form-encoded query.
        screen->chooseType("utensils");
        screen->submitSearch(QStringLiteral(" 6+8 "));
        QVERIFY(kWaitFor([&] {
            return !screen->loadCycle().isLoading() && screen->items().size() > 0 &&
                   screen->query().type.isEmpty();
        }));
        QVERIFY(
            kWaitFor([&] { return screen->items().first().name.contains(QStringLiteral("6+8")); }));

        screen->sortBy("balance", "asc");
        QVERIFY(kWaitFor([&] {
            return !screen->loadCycle().isLoading() && screen->query().sort == u"balance";
        }));
        QVERIFY(kWaitFor([&] {
            const auto &items = screen->items();
            // The fallbacks differ so that unreadable quantities can't pass as sorted: if both
            // ends fail to parse, -1 <= -2 is false, and a first value of 5 with an unreadable
            // last one gives 5 <= -2, also false.
            const auto qty = [](const StockListItem &item, double otherwise) {
                bool ok = false;
                const double value = item.qty.toDouble(&ok);
                return ok ? value : otherwise;
            };
            return items.size() > 1 && qty(items.first(), -1) <= qty(items.last(), -2);
        }));
    }

    void registersItemThroughForm()
    {
        // The real screens this time.
        KScreenRegistry::setRecorder({});
        StockScreen *list = m_env->open(QStringLiteral("raw_material"));
        QWidget *create = list->findChild<QWidget *>("stock-create");
        QVERIFY(create->isVisible());
        QTest::mouseClick(create, Qt::LeftButton);
        StockCreateScreen *form = nullptr;
        QVERIFY(kWaitFor([&] {
            // The cast gives null while another screen is on top, so polling goes on until the
            // form is there and its page has loaded.
            form = qobject_cast<StockCreateScreen *>(KScreen::within(m_env->navigator->top()));
            return form && form->page().has_value();
        }));
        QCOMPARE(form->type(), QStringLiteral("raw_material"));
        QCOMPARE(form->unit(), QStringLiteral("kg"));
        form->findChild<QLineEdit *>("stock-create-name")
            ->setText(QStringLiteral("Barra de teste"));
        form->chooseCategory(QStringLiteral("aco"));
        QCOMPARE(form->zone(), QStringLiteral("z-a3"));
        // The zone follows the category: the first choice fills in z-a3, and this one has no zone,
        // so the earlier value must be cleared.
        form->chooseCategory(QStringLiteral("aluminio"));
        QCOMPARE(form->zone(), QString());
        kAwait(form->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Item cadastrado"));
        QVERIFY(kWaitFor([&] {
            auto *item = qobject_cast<StockItemScreen *>(KScreen::within(m_env->navigator->top()));
            return item && item->itemId() == 2001 && item->page().has_value();
        }));
        // The list opened earlier must pick up the new item without the test asking it to reload.
        QVERIFY(kWaitFor([&] {
            for (const StockListItem &item : list->items()) {
                if (item.name == u"Barra de teste")
                    return true;
            }
            return false;
        }));

        // The same name again is refused and the form stays.
        QTest::keyClick(m_env->navigator->top(), Qt::Key_Escape);
        auto *again = new StockCreateScreen(QStringLiteral("raw_material"));
        m_env->navigator->push(again);
        QVERIFY(kWaitFor([&] { return again->page().has_value(); }));
        // Differs from the saved name only in its capital letter, so the duplicate check has to
        // ignore case.
        again->findChild<QLineEdit *>("stock-create-name")
            ->setText(QStringLiteral("barra de teste"));
        kAwait(again->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Nome duplicado"));
        QCOMPARE(m_env->navigator->top(), again);
    }

    void fieldMaterialOfAcmeOpensTheWeb()
    {
        KScreenRegistry::setRecorder({});
        StockScreen *list = m_env->open(QStringLiteral("rudazo_boxes"));
        QWidget *create = list->findChild<QWidget *>("stock-create");
        QVERIFY(create->isVisible());
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_opened.isEmpty(); }));
        QCOMPARE(m_opened.first().toString(),
                 QStringLiteral("https://acme.brisel.test/modules/cadastros/material_stock/"
                                "create.php?stock_type=rudazo_boxes"));
        // The list stays on top because this type is created on the web, not in the form.
        QVERIFY(kWaitFor([&] { return KScreen::within(m_env->navigator->top()) == list; }));
    }

    void demoReceipts()
    {
        // The 420 pixel width from init() is widened here because this test needs the table
        // layout.
        m_env->window->resize(1200, 860);
        m_env->navigator->resize(1200, 860);
        auto *screen = new StockReceivingScreen(QString(), false);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(kWaitFor([screen] { return screen->showsTable(); }));
        QCOMPARE(screen->shown().size(), 12);
        // QCOMPARE wants the same type on both sides, hence an optional double here and a string
        // for the next count.
        QCOMPARE(screen->page()->lateCount, std::optional<double>(2));
        QCOMPARE(screen->page()->mineCount, QStringLiteral("3"));
        QVERIFY(screen->table()->findChild<QLabel *>("receive-locked-36"));

        // A refused quantity stays in the dialog; the pending one is received.
        kDetach(screen->receive("37"), "receive");
        StockReceiveDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<StockReceiveDialog *>();
            return dialog && dialog->isVisible();
        }));
        auto *qty = dialog->findChild<QLineEdit *>("stock-receive-qty");
        qty->setText("0");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        // Waiting for the error as well as for idle avoids passing before the attempt has begun.
        // The same dialog then takes the second try.
        QVERIFY(kWaitFor([&] { return !dialog->busy() && !dialog->error().isEmpty(); }));
        QCOMPARE(dialog->error(), QString("Quantidade inválida"));
        qty->setText("8");
        dialog->chooseZone("2");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        // Success removes one line, 12 - 1 = 11; the loop below confirms that the missing one is
        // 37.
        QVERIFY(kWaitFor([&] { return screen->shown().size() == 11; }));
        QCOMPARE(m_env->snack(), QString("Recebimento registrado."));
        for (const StockReceivingLine &line : screen->shown())
            QVERIFY(line.id.toInt() != 37);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QTEST_MAIN(TstStockSample)
#include "tst_stock_sample.moc"
