/*
 * Runs the real edit screen against a sample server created for each test, so that saves and
 * deletes go through requests and come back in later reads. A test opens an item by pushing the
 * screen, works its widgets by object name, and then waits for what follows: the navigator's
 * depth, a snack or an overlay. The server's own view is read with a separate detail request,
 * which does not depend on what the screen holds. Since the answers arrive through the event loop,
 * each step has to wait for the one before it.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_edit_picker.h"
#include "screens/stock/stock_edit_screen.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// The stock edit form against the sample workspace server: its edit model, the picker's
/// pages, and what a save or a delete changes in the stock the other screens show.
class TstStockEditSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Returns once the page has loaded or the failure is shown. The result of the wait is dropped,
    // so a test that needs the page checks page() itself.
    StockEditScreen *open(qint64 id)
    {
        auto *screen = new StockEditScreen(id);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Asks the server directly, past the edit screen, so the answer shows what was stored and not
    // what the form still holds.
    static kjson::Object detail(qint64 id)
    {
        kjson::Object query;
        query["action"] = "detail";
        query["id"] = id;
        return kAwait(KApi::instance().get(area::stock::endpoints::kStockPage.url(), query));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{}, "pt");
        // Each test gets its own server object, because the tests below change and delete items.
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The screens go before the server that answers them.
        m_env.reset();
        m_sample.reset();
    }

    void saveChangesTheItemOthersShow()
    {
        StockEditScreen *screen = open(5);
        QVERIFY(screen->page());
        // The sheet's unit is not among the units; its type shows every part of the form.
        auto *units = screen->findChild<QComboBox *>(QStringLiteral("stock-edit-unit-type"));
        QCOMPARE(units->currentText(), QStringLiteral("chapa"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("stock-edit-catalog-panel")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("stock-edit-dimensions")));

        auto *name = screen->findChild<QLineEdit *>(QStringLiteral("stock-edit-name"));
        // The name and the quantity are both changed, so the checks below show that one save
        // carries both.
        name->setText(QStringLiteral("Chapa xadrez 4 mm"));
        screen->findChild<QLineEdit *>(QStringLiteral("stock-edit-quantity"))
            ->setText(QStringLiteral("7"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-save")),
                          Qt::LeftButton);
        // The form was pushed on top of one page, so depth 1 means it has closed. The screen
        // pointer is not used after this.
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 1; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Item atualizado"));

        const kjson::Object after = detail(5);
        QCOMPARE(kjson::str(*kjson::at(after, "item"), "name"),
                 QStringLiteral("Chapa xadrez 4 mm"));
        // The quantity typed in the form comes back as a text under "qty" in the detail answer.
        QCOMPARE(kjson::str(*kjson::at(after, "item"), "qty"), QStringLiteral("7"));
        // The form opens again with what was saved.
        StockEditScreen *again = open(5);
        QCOMPARE(again->v(QStringLiteral("name")), QStringLiteral("Chapa xadrez 4 mm"));
    }

    void refusedSaveShowsTheServersText()
    {
        StockEditScreen *screen = open(5);
        screen->findChild<QLineEdit *>(QStringLiteral("stock-edit-quantity"))
            ->setText(QStringLiteral("muito"));
        // Awaiting save() directly, without a click, means the refusal has been handled when the
        // next line reads the snack.
        kAwait(screen->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Saldo inválido"));
        // The form stays on top, so the user can correct the quantity.
        QVERIFY(m_env->navigator->top() == screen);
    }

    void deleteRemovesTheItem()
    {
        StockEditScreen *screen = open(1001);
        QVERIFY(screen->page());
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-delete")),
                          Qt::LeftButton);
        // The delete button first asks. The confirmation belongs to the window and not to the
        // screen, so it is looked up from there.
        QVERIFY(kWaitFor([this] {
            return m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
        }));
        QTest::mouseClick(m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 1; }));
        // After the delete the detail request still gets an answer, but one without an "item"
        // member.
        QVERIFY(!kjson::at(detail(1001), "item"));
    }

    void pickerPagesAndPhotoRows()
    {
        StockEditScreen *screen = open(5);
        QTest::mouseClick(
            screen->findChild<QPushButton *>(QStringLiteral("stock-edit-catalog-picker")),
            Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<StockEditPicker *>(); }));
        auto *picker = m_env->window->findChild<StockEditPicker *>();
        // The picker starts loading by itself; its items can be counted only when that load has
        // ended.
        QVERIFY(kWaitFor([picker] { return !picker->loading(); }));
        QCOMPARE(picker->items().size(), 20);
        QVERIFY(picker->hasMore());
        // With true the next page is added to the rows already there, 20 + 20 = 40. The plain
        // load() further down starts again with the search text and replaces them, which leaves
        // one.
        kAwait(picker->load(true));
        QCOMPARE(picker->items().size(), 40);
        picker->findChild<QLineEdit *>(QStringLiteral("stock-picker-search"))
            ->setText(QStringLiteral("perfil h 100"));
        kAwait(picker->load());
        QCOMPARE(picker->items().size(), 1);
        picker->choose(0);
        // The first picker has to be gone before the second is opened, or the lookup by type below
        // could find the old one.
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
        QVERIFY(
            kWaitFor([screen] { return screen->v(QStringLiteral("name")) == u"Perfil H 100"; }));

        QTest::mouseClick(
            screen->findChild<QPushButton *>(QStringLiteral("stock-edit-photo-suggestion")),
            Qt::LeftButton);
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<StockEditPicker *>(); }));
        // The same variable now points to the second picker, the one for photos, whose rows fit on
        // a single page.
        picker = m_env->window->findChild<StockEditPicker *>();
        QVERIFY(kWaitFor([picker] { return !picker->loading(); }));
        QVERIFY(!picker->hasMore());
        QCOMPARE(picker->items().first().photoUrl, QStringLiteral("uploads/stock/bars.jpg"));
        picker->choose(0);
        // The row holds a relative path; the form turns it into a full address on the workspace's
        // host.
        QVERIFY(kWaitFor([screen] {
            return screen->photoUrl() == u"https://acme.brisel.test/uploads/stock/bars.jpg";
        }));
    }
};

QTEST_MAIN(TstStockEditSample)
#include "tst_stock_edit_sample.moc"
