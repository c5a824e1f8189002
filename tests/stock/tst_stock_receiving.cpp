/*
 * Drives the stock receiving screen and its receive dialog against a scripted local server, from
 * the pure line filter up to the multipart receipt and the reload after it. start() builds the
 * environment and installs one handler for page loads and one for receipts; both take their
 * answers from queues that a test may replace at any moment. open() then shows the screen and
 * openDialog() starts a receipt on one line. Most checks compare widget state with the recorded
 * requests, which posts() and gets() split by method because both kinds go to the same path. A
 * fake file picker stands in for the user's choice of a document.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "dadi/dadi.h"
#include "dadi/dadi_scan_page.h"
#include "l10n/s.h"
#include "multipart.h"
#include "screens/stock/stock_receive_dialog.h"
#include "screens/stock/stock_receiving_screen.h"
#include "screens/stock/stock_receiving_table.h"
#include "ui/kit/chips.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/stock_receiving_page.php");

/// Five lines: two of order "PO-2024-17" (one fixed at 3 and unlinked, one direct for work
/// order 1234), a mandatory asset of order "PO 12/3&x", one the user may not receive and
/// line 40.
QByteArray receivingPage(const QList<int> &ids = {1, 2, 3, 4, 40})
{
    // The screen and the dialog take their texts from these labels, so strings such as "Not
    // allowed" or "Place pending" in the tests come from here. The two counts are sent by the
    // server and agree with the rows: 2 and 3 are late, 1 and 3 are mine.
    kjson::Object page = kjson::parse(R"({
        "labels":{"title":"Receiving","subtitle":"Waiting lines","items":"Lines","late":"late",
            "search_label":"Search","search":"Item, order…","col_dest":"Destination",
            "all_dest":"All destinations","dest_stock":"Stock","dest_direct":"Direct use",
            "dest_asset":"Asset","only_mine":"Only mine","only_late":"Only late",
            "empty":"Nothing to receive","col_item":"Item","col_qty":"Qty","col_order":"Order",
            "col_requester":"Requester","col_eta":"Arrival","btn":"Receive",
            "no_permission":"Not allowed","ok":"Received","ok_doc":"Received with document",
            "doc_failed":"Document failed:","confirm_title":"Confirm receipt",
            "qty_label":"Quantity","partial_hint":"No partial receipt","dest_new_item":"new item",
            "location":"Place","location_pending":"Place pending","doc":"Document",
            "doc_hint":"PDF or photo","cancel":"Cancel","confirm_btn":"Confirm"},
        "late_count":2,"mine_count":2,
        "stock_zones":[{"id":4,"label":"Shelf 4"},{"id":5,"label":"Yard"}],
        "asset_zones":[{"id":11,"label":"Office"}],
        "operator_required":false,"operator_idle_seconds":300})")
                             ->as_object();
    const kjson::Array all = kjson::parse(R"([
        {"id":1,"name":"Flat bar","supplier":"Steel Co","photo":"","qty_label":"3 bars",
         "pending":3,"partial_ok":false,"po":"PO-2024-17","requester":"Ana",
         "dest_kind":"stock","dest_label":"Stock","eta_label":"14/03","late":false,"mine":true,
         "can_receive":true,"stock_type_label":"Raw material","search":"flat bar po-2024-17 abc"},
        {"id":2,"name":"Bolts","supplier":"Fixtech","qty_label":"500 pc","pending":500,
         "partial_ok":true,"po":"PO-2024-17","requester":"Bruno","dest_kind":"direct",
         "dest_label":"Direct","eta_label":"02/03","late":true,"mine":false,"can_receive":true,
         "ticket_code":"1234","search":"bolts po-2024-17"},
        {"id":3,"name":"Compressor","supplier":"Kato","qty_label":"1 un","pending":1,
         "partial_ok":true,"po":"PO 12/3&x","requester":"Diego","dest_kind":"stock",
         "dest_label":"Stock","eta_label":"01/03","late":true,"mine":true,"can_receive":true,
         "asset_classification":{"mandatory":true,"kind":"asset","reason":"Valor acima de ¥100,000"},
         "search":"compressor ABC"},
        {"id":4,"name":"Steel tube","supplier":"Inox","qty_label":"6 bars","pending":6,
         "po":"PO-2024-21","requester":"Carla","dest_kind":"stock","dest_label":"Stock",
         "eta_label":"18/03","late":false,"mine":false,"can_receive":false,
         "linked_stock_item_id":9,"stock_item_name":"Steel tube 1in","search":"steel tube"},
        {"id":40,"name":"Cutting oil","supplier":"Lubri","qty_label":"2 gal","pending":2,
         "partial_ok":true,"po":"PO-2024-23","requester":"Diego","dest_kind":"stock",
         "dest_label":"Stock","eta_label":"20/03","late":false,"mine":false,"can_receive":true,
         "linked_stock_item_id":12,"stock_item_name":"Cutting oil 20 L","search":"cutting oil"}
    ])")
                                 ->as_array();
    // Rows keep the order written above whatever the order of `ids`, and an id that matches no row
    // is ignored. The counts are not adjusted to the rows left.
    kjson::Array rows;
    for (const kjson::Value &row : all) {
        if (ids.contains(int(kjson::integer(row, "id"))))
            rows.push_back(row);
    }
    page["rows"] = std::move(rows);
    return kjson::serialize(page);
}

// Ids in the order of the lines, so a comparison checks the order too. The lines hold their ids as
// text; one that is not a number would come out as 0.
QList<int> idsOf(const QList<StockReceivingLine> &lines)
{
    QList<int> ids;
    for (const StockReceivingLine &line : lines)
        ids.append(line.id.toInt());
    return ids;
}

/// Hands back the files it holds, as if the user had chosen them.
class ChosenFiles final : public KFilePicker {
public:
    // Set by a test before it presses the document button. An empty list is what the caller gets
    // otherwise.
    QStringList files;
    // The options of each call, in order, so a test can check which file types were offered.
    QList<KPickOptions> asked;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        asked.append(options);
        co_return files;
    }
};

} // namespace

class TstStockReceiving : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Lives as long as the test object, not just one test, so cleanup() has to empty it.
    ChosenFiles m_files;
    /// The answers of the coming page loads and receipts, in turn; the last one stays.
    QList<KScript> m_gets;
    // The handlers read both lists when a request arrives, not when they are installed, so a test
    // can swap the answers between two steps. Neither list may be empty, since the handlers take
    // its first element.
    QList<KScript> m_posts;

    // Sets the default answers: the full page for loads and a plain success for receipts. Tests
    // that need others assign them after this call, as it overwrites both lists.
    void start(QSize size = QSize(420, 860))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_gets = {KScript::json(200, receivingPage())};
        m_posts = {KScript::json(200, R"({"ok":true})")};
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            // With two answers queued, the first request takes the first one and all later ones
            // get the second. A single answer is repeated without end.
            return m_gets.size() > 1 ? m_gets.takeFirst() : m_gets.first();
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return m_posts.size() > 1 ? m_posts.takeFirst() : m_posts.first();
        });
    }

    // Returns when the screen has a page or shows its failure. The wait's own result is dropped,
    // so a test that depends on one of the two checks it.
    StockReceivingScreen *open(const QString &search = {}, bool mine = false)
    {
        auto *screen = new StockReceivingScreen(search, mine);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

    /// Opens the receive dialog of line `id` from a narrow screen.
    StockReceiveDialog *openDialog(StockReceivingScreen *screen, const QString &id)
    {
        // The receipt runs detached, because the test has to operate the dialog while that task is
        // still going on.
        kDetach(screen->receive(id), "receive");
        StockReceiveDialog *dialog = nullptr;
        kWaitFor([&] {
            // Looked up again on each turn, since the dialog appears some time after the call.
            // Being found is not enough; it also has to be visible before the test clicks in it.
            dialog = m_env->window->findChild<StockReceiveDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    // Receipts in the order they were sent.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST")
                out.append(r);
        }
        return out;
    }
    // All requests to the path that are not receipts, so the first load of the screen counts as 1
    // and a reload brings it to 2.
    int gets() const { return int(m_env->server->requestsTo(kPath).size() - posts().size()); }

private Q_SLOTS:
    // Installed before each test, so the document button gets its files from m_files and opens no
    // system dialog.
    void init() { KFilePicker::setInstance(&m_files); }
    void cleanup()
    {
        // The global picker is taken back first, then the fake is emptied for the next test or
        // data row.
        KFilePicker::setInstance(nullptr);
        m_files.files.clear();
        m_files.asked.clear();
        m_env.reset();
    }

    void filters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("none") << ""
                              << "" << false << false << QList<int>{1, 2, 3, 4, 40, 9};
        QTest::newRow("order, typed in capitals") << "PO-2024-17"
                                                  << "" << false << false << QList<int>{1, 2};
        QTest::newRow("blanks around") << "  bolts "
                                       << "" << false << false << QList<int>{2};
        // Only the typed text is lower-cased: "ABC" finds "abc", not "ABC".
        QTest::newRow("capitals in the line") << "ABC"
                                              << "" << false << false << QList<int>{1};
        QTest::newRow("destination") << ""
                                     << "direct" << false << false << QList<int>{2};
        QTest::newRow("mine") << ""
                              << "" << true << false << QList<int>{1, 3};
        QTest::newRow("late") << ""
                              << "" << false << true << QList<int>{2, 3};
        QTest::newRow("mine and late") << ""
                                       << "" << true << true << QList<int>{3};
        QTest::newRow("all four") << "po-2024-17"
                                  << "stock" << true << false << QList<int>{1};
        QTest::newRow("nothing") << "zzz"
                                 << "" << false << false << QList<int>{};
    }
    // Tests the filter on parsed lines alone, without a screen or a server.
    void filters()
    {
        QFETCH(QString, search);
        QFETCH(QString, destination);
        QFETCH(bool, mine);
        QFETCH(bool, late);
        QFETCH(QList<int>, shown);
        QList<StockReceivingLine> lines =
            StockReceivingPage::fromJson(kjson::parse(receivingPage())->as_object()).rows;
        // A line whose flags are texts does not count as mine or late.
        lines.append(StockReceivingLine::fromJson(
            kjson::parse(R"({"id":9,"mine":"true","late":1,"search":"x"})")->as_object()));
        const KReceivingFilter filter{search, destination, mine, late};
        QCOMPARE(idsOf(filter.apply(lines)), shown);
    }

    // The arguments of the route fill in the filters of the screen and do not reach the server.
    // From then on each change of a filter works on the loaded page, which the request count at
    // the end confirms.
    void routeArgumentsFilterWithoutAsking()
    {
        start(QSize(420, 860));
        KOpenParams params;
        params.args = kjson::parse(R"({"q":"PO-2024-17","mine":true})")->as_object();
        kDetach(KNav::instance().open("stock_receiving", params), "open");
        StockReceivingScreen *screen = nullptr;
        QVERIFY(kWaitFor([&] {
            screen = m_env->window->findChild<StockReceivingScreen *>();
            return screen && screen->page();
        }));
        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kPath);
        QCOMPARE(sent.size(), 1);
        // Neither "q" nor "mine" is sent: the server answers with the whole page.
        QCOMPARE(KScreenTestEnv::ownQuery(sent.first()), QString());
        QCOMPARE(screen->findChild<KSearchField *>("stock-receiving-search")->text(),
                 QString("PO-2024-17"));
        QCOMPARE(idsOf(screen->shown()), (QList<int>{1}));
        auto *mine = screen->findChild<KChipButton *>("stock-receiving-only-mine");
        QVERIFY(kStatOf(mine).selected);
        QCOMPARE(kStatOf(mine).label, QString("Only mine (2)"));
        // The count counts every line of the page, before the filters.
        const QList<KChipButton *> counts =
            kStatChipsIn(screen->findChild<QWidget *>("stock-receiving-counts"));
        QCOMPARE(counts.size(), 2);
        // Five lines in the page although one is shown. The second count is the page's late_count.
        QCOMPARE(kStatOf(counts.at(0)).value, QString("5"));
        QCOMPARE(kStatOf(counts.at(1)).value, QString("2"));

        // Typing, the destination and the chips only redraw.
        QTest::mouseClick(mine, Qt::LeftButton);
        // The click switches mine off again, while the text from the route still holds.
        QCOMPARE(idsOf(screen->shown()), (QList<int>{1, 2}));
        auto *field = screen->findChild<KSearchField *>("stock-receiving-search");
        field->clear();
        QTest::keyClicks(field, "bolts");
        QCOMPARE(idsOf(screen->shown()), (QList<int>{2}));
        field->clear();
        // A blank alone is trimmed away, so it filters nothing.
        QTest::keyClicks(field, " ");
        QCOMPARE(idsOf(screen->shown()), (QList<int>{1, 2, 3, 4, 40}));
        auto *dest = screen->findChild<QComboBox *>("stock-receiving-dest");
        QCOMPARE(dest->count(), 4);
        QCOMPARE(dest->itemText(0), QString("All destinations"));
        dest->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it.
        emit dest->activated(2);
        QCOMPARE(idsOf(screen->shown()), (QList<int>{2}));
        // The box itself still stands at index 2. The screen goes by the index that comes with the
        // signal.
        emit dest->activated(0);
        QCOMPARE(idsOf(screen->shown()), (QList<int>{1, 2, 3, 4, 40}));
        QVERIFY(screen->findChild<QWidget *>("stock-receiving-empty")->isHidden());
        screen->setDestination("asset");
        QTest::mouseClick(screen->findChild<KChipButton *>("stock-receiving-only-late"),
                          Qt::LeftButton);
        QVERIFY(screen->shown().isEmpty());
        auto *empty = screen->findChild<QWidget *>("stock-receiving-empty");
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->findChild<QLabel *>()->text(), QString("Nothing to receive"));
        QVERIFY(screen->rows()->isHidden());
        // Gives a request that one of the steps may have set off the chance to arrive before the
        // last count.
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
    }

    void narrowRowsAndTheLock()
    {
        // One pixel below the width at which the table takes over; the next test starts at 900.
        start(QSize(899, 860));
        StockReceivingScreen *screen = open();
        QVERIFY(!screen->showsTable());
        KRecordList *rows = screen->rows();
        QVERIFY(rows->isVisible());
        QCOMPARE(rows->rowCount(), 5);
        const KRecordRowData late = *rows->rowData(1);
        QCOMPARE(late.title, QString("Bolts"));
        QCOMPARE(late.subtitle, QString("Fixtech"));
        QStringList chips;
        for (const KMetaChipData &chip : late.chips)
            chips << chip.label;
        QCOMPARE(chips, (QStringList{"500 pc", "PO-2024-17", "Bruno", "Direct", "02/03"}));
        // The arrival is the last chip. It has a colour of its own for a late line and none for
        // one in time.
        QVERIFY(late.chips.last().color.has_value());
        QVERIFY(!rows->rowData(0)->chips.last().color.has_value());

        // The line the user may not receive: a lock that says why, and a row that does nothing.
        const KRecordRowData locked = *rows->rowData(3);
        QVERIFY(!locked.tappable);
        QCOMPARE(locked.trailingButtonLabel, QString("Not allowed"));
        QCOMPARE(rows->rowWidget(3)->toolTip(), QString("Not allowed"));
        QTest::mouseClick(rows->rowWidget(3), Qt::LeftButton);
        // Emitted by hand as well, so the lock is checked for both ways in: the click on the row
        // and the signal of its trailing button.
        emit rows->trailingPressed(locked.key);
        kDrainEvents();
        // An opened dialog would be an overlay, so none may be there.
        QCOMPARE(m_env->overlays()->count(), 0);

        // The same click on a row that may be received does open the dialog, which shows that the
        // locked row was really hit by a working gesture.
        QTest::mouseClick(rows->rowWidget(0), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<StockReceiveDialog *>(); }));
    }

    void wideTableAndTheOrderLink()
    {
        start(QSize(900, 860));
        // Has to exist before the order cell is clicked, as it records the address that would
        // otherwise be opened.
        KUrlRecorder urls;
        StockReceivingScreen *screen = open();
        QVERIFY(screen->showsTable());
        QVERIFY(screen->rows()->isHidden());
        // The width is set on the parent around the field, not on the field itself.
        QCOMPARE(
            screen->findChild<KSearchField *>("stock-receiving-search")->parentWidget()->width(),
            300);
        QCOMPARE(screen->findChild<QComboBox *>("stock-receiving-dest")->parentWidget()->width(),
                 230);
        KStockReceivingTable *table = screen->table();
        KStockReceivingModel *model = table->receivingModel();
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->headerData(KStockReceivingModel::Action, Qt::Horizontal, Qt::DisplayRole),
                 QVariant("Receive"));
        // A late line has the page's "late" text after its date; a line in time shows the bare
        // date.
        QCOMPARE(model->index(1, KStockReceivingModel::Arrival).data().toString(),
                 QString("02/03 · late"));
        QCOMPARE(model->index(0, KStockReceivingModel::Arrival).data().toString(),
                 QString("14/03"));
        for (const char *id : {"1", "2", "3", "40"})
            QVERIFY(table->findChild<QToolButton *>(QString("receive-") + id));
        QVERIFY(!table->findChild<QToolButton *>("receive-4"));
        QCOMPARE(table->findChild<QLabel *>("receive-locked-4")->toolTip(), QString("Not allowed"));

        // The order cell of "PO 12/3&x" opens the purchase list for that order.
        const QRect order = table->visualRect(model->index(2, KStockReceivingModel::Order));
        // Item views get their mouse events through the viewport, and visualRect() is in viewport
        // coordinates, so the click has to go there.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, order.center());
        QVERIFY(kWaitFor([&] { return !urls.urls.isEmpty(); }));
        // The order text must be fully encoded: the blank becomes %20, the slash %2F and the
        // ampersand %26. A bare "&" would end the value of q and start another parameter.
        QCOMPARE(urls.urls.first().toString(QUrl::FullyEncoded),
                 QString("https:"
                         "//acme.brisel.test/modules/financeiro/itens_buy.php?q=PO%2012%2F3%26x"));

        QTest::mouseClick(table->findChild<QToolButton *>("receive-40"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<StockReceiveDialog *>(); }));
    }

    // Opens the dialog on three lines in turn: one with a fixed quantity, one direct with a work
    // order, and one whose kind is prescribed. Each of the first two is cancelled before the next
    // opens, so the lookup does not meet an older dialog.
    void dialogFixedQuantityAndDestinations()
    {
        start();
        StockReceivingScreen *screen = open();
        // A line without partial receipts: its pending quantity, read-only, and the hint.
        StockReceiveDialog *dialog = openDialog(screen, "1");
        QVERIFY(dialog);
        QCOMPARE(m_env->overlays()->count(), 1);
        QCOMPARE(dialog->findChild<QLabel *>("stock-receive-meta")->text(),
                 QString("PO-2024-17 · Steel Co"));
        auto *qty = dialog->findChild<QLineEdit *>("stock-receive-qty");
        QCOMPARE(qty->text(), QString("3"));
        QVERIFY(qty->isReadOnly());
        QVERIFY(dialog->findChild<QLabel *>("stock-receive-partial-hint")->isVisible());
        // Unlinked, in stock: the stock type and "new item".
        QCOMPARE(dialog->kind(), QString("stock"));
        auto *info = dialog->findChild<QLabel *>("stock-receive-stock-info");
        QVERIFY(info->isVisible());
        QCOMPARE(info->text(), QString("Raw material · new item"));
        auto *zones = dialog->findChild<QComboBox *>("stock-receive-zone");
        // "Place pending" comes first, followed by the two stock zones of the page.
        QCOMPARE(zones->count(), 3);
        QCOMPARE(zones->itemText(0), QString("Place pending"));
        dialog->chooseZone("4");
        QCOMPARE(zones->currentText(), QString("Shelf 4"));

        // "stock" → "asset" empties the place and lists the asset zones.
        QTest::mouseClick(dialog->findChild<KChipButton *>("stock-receive-kind-asset"),
                          Qt::LeftButton);
        QCOMPARE(dialog->kind(), QString("asset"));
        // The ids of stock and asset zones belong to different lists, so a chosen "4" must not
        // survive the change of kind.
        QCOMPARE(dialog->zone(), QString());
        QCOMPARE(zones->count(), 2);
        QCOMPARE(zones->itemText(1), QString("Office"));
        QCOMPARE(zones->currentIndex(), 0);
        QVERIFY(info->isHidden());
        // "direct" hides the place; this line has no work order.
        dialog->chooseKind("direct");
        QVERIFY(!dialog->findChild<QWidget *>("stock-receive-zone")->isVisible());
        QVERIFY(dialog->findChild<QLabel *>("stock-receive-ticket")->isHidden());
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-cancel"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        kDrainEvents();
        // A cancelled receipt does not reload the page.
        QCOMPARE(gets(), 1);

        // A direct line with a work order shows it.
        dialog = openDialog(screen, "2");
        QCOMPARE(dialog->kind(), QString("direct"));
        QVERIFY(!dialog->findChild<QLineEdit *>("stock-receive-qty")->isReadOnly());
        QVERIFY(!dialog->findChild<QLabel *>("stock-receive-partial-hint"));
        auto *ticket = dialog->findChild<QLabel *>("stock-receive-ticket");
        QVERIFY(ticket->isVisible());
        QCOMPARE(ticket->text(), QString("OS 1234"));
        QVERIFY(!dialog->findChild<QWidget *>("stock-receive-zone")->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-cancel"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));

        // A mandatory classification opens on its kind with the reason, chips locked.
        dialog = openDialog(screen, "3");
        // The row's dest_kind is "stock", but the mandatory classification decides.
        QCOMPARE(dialog->kind(), QString("asset"));
        QVERIFY(dialog->kindLocked());
        QCOMPARE(dialog->findChild<QLabel *>("stock-receive-reason")->text(),
                 QString("Valor acima de ¥100,000"));
        QVERIFY(!dialog->findChild<KChipButton *>("stock-receive-kind-stock")->isEnabled());
        QVERIFY(kStatOf(dialog->findChild<KChipButton *>("stock-receive-kind-asset")).selected);
        // The lock also holds for a choice made in code, not just for the disabled chips.
        dialog->chooseKind("stock");
        QCOMPARE(dialog->kind(), QString("asset"));
        QCOMPARE(dialog->findChild<QComboBox *>("stock-receive-zone")->itemText(1),
                 QString("Office"));
    }

    // Sends one receipt that the server refuses and then a corrected one with a document. The same
    // dialog stays open in between, keeps the user's work and closes on success.
    void postingTheReceipt()
    {
        start();
        QTemporaryDir dir;
        const QString path = dir.filePath("nota.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 nota");
        // Closed before the dialog reads it, so that the buffered bytes are on the disk.
        file.close();
        m_files.files = {path};
        // The refusal comes with status 200. It is "ok":false that makes it an error, and its text
        // is shown as the server wrote it.
        m_posts = {KScript::json(200, R"({"ok":false,"error":"Quantidade inválida"})"),
                   KScript::json(200, R"({"ok":true})")};
        StockReceivingScreen *screen = open();
        StockReceiveDialog *dialog = openDialog(screen, "2");

        auto *qty = dialog->findChild<QLineEdit *>("stock-receive-qty");
        // The dialog sends 0 without judging it; the limits are the server's business, as the
        // posted "0" below confirms.
        qty->setText("0");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        // An empty error or a busy dialog would both be too early, so the wait asks for the end of
        // the request and its message together.
        QVERIFY(kWaitFor([&] { return !dialog->busy() && !dialog->error().isEmpty(); }));
        QCOMPARE(dialog->error(), QString("Quantidade inválida"));
        QWidget *error = dialog->findChild<QWidget *>("stock-receive-error");
        QVERIFY(error->isVisible());
        QCOMPARE(error->findChild<QLabel *>()->text(), QString("Quantidade inválida"));
        QCOMPARE(m_env->overlays()->count(), 1);

        dialog->chooseKind("stock");
        dialog->chooseZone("4");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-doc"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !dialog->documentPath().isEmpty(); }));
        QCOMPARE(m_files.asked.first().filters,
                 QStringList{"Document (*.pdf *.jpg *.jpeg *.png *.webp)"});
        QCOMPARE(dialog->findChild<QLabel *>("stock-receive-doc-name")->text(),
                 QString("nota.pdf"));
        // The trailing blank is deliberate: the quantity goes out exactly as typed, as "2 ".
        qty->setText("2 ");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));

        const QList<KLocalHttpRequest> sent = posts();
        QCOMPARE(sent.size(), 2);
        const std::optional<QList<KSamplePart>> first = kSampleMultipart(sent.at(0));
        QVERIFY(first);
        // Checks that the refused attempt was a real request and not one stopped in the dialog.
        QCOMPARE(kSamplePart(*first, "quantity")->value, QByteArray("0"));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(sent.at(1));
        QVERIFY(parts);
        QStringList names;
        QList<QByteArray> values;
        for (const KSamplePart &part : *parts) {
            names << part.name;
            values << part.value;
        }
        // The order of the parts is part of the check. operator_payload is sent even when it is
        // empty, and the document comes last.
        QCOMPARE(names, (QStringList{"action", "part_id", "quantity", "kind", "zone_id",
                                     "operator_payload", "document"}));
        // The six text parts; the seventh is the file, compared on its own below.
        QCOMPARE(values.mid(0, 6), (QList<QByteArray>{"receive", "2", "2 ", "stock", "4", ""}));
        QVERIFY(parts->last().file);
        QCOMPARE(parts->last().fileName, QString("nota.pdf"));
        QCOMPARE(parts->last().value, QByteArray("%PDF-1.4 nota"));
        // A successful receipt loads the page once more.
        QVERIFY(kWaitFor([&] { return gets() == 2; }));
        QCOMPARE(m_env->snack(), QString("Received"));
    }

    void fixedQuantityIsSentAsShown()
    {
        start();
        StockReceivingScreen *screen = open();
        StockReceiveDialog *dialog = openDialog(screen, "1");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(posts().first());
        QCOMPARE(kSamplePart(*parts, "quantity")->value, QByteArray("3"));
        QCOMPARE(kSamplePart(*parts, "zone_id")->value, QByteArray(""));
        QVERIFY(!kSamplePart(*parts, "document"));
    }

    // The page said that no operator is needed, yet the server refuses the first receipt with
    // operator_required. The dialog then asks for the badge on the scan page and sends the receipt
    // again with it.
    void badgeAskedOnTheScanPage()
    {
        start();
        // The 403 is used up by the first receipt, so the one sent under the badge succeeds.
        m_posts = {KScript::json(403, R"({"operator_required":true})"),
                   KScript::json(200, R"({"ok":true})")};
        StockReceivingScreen *screen = open();
        StockReceiveDialog *dialog = openDialog(screen, "40");
        QPushButton *confirm = dialog->findChild<QPushButton *>("stock-receive-confirm");

        // Backing out of the badge leaves the dialog as it was.
        QTest::mouseClick(confirm, Qt::LeftButton);
        DadiQrScanPage *page = nullptr;
        QVERIFY(kWaitFor([&] {
            page = m_env->window->findChild<DadiQrScanPage *>();
            return page && page->isVisible();
        }));
        QCOMPARE(page->title(), QString("Scan your badge"));
        // The scan page is the topmost overlay, above the dialog. Dismissing it counts as backing
        // out, not as an error, and nothing more is posted.
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kWaitFor([&] { return !dialog->busy(); }));
        QCOMPARE(dialog->error(), QString());
        QVERIFY(confirm->isEnabled());
        QCOMPARE(m_env->overlays()->count(), 1);
        QCOMPARE(posts().size(), 1);

        // Now known to need an operator, the badge is asked first; the receipt then goes out
        // once more, under it.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(kWaitFor([&] {
            page = m_env->window->findChild<DadiQrScanPage *>();
            return page && page->isVisible();
        }));
        // Typed into the page's field in place of a camera scan.
        page->field()->setText("EMP-0042");
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        const QList<KLocalHttpRequest> sent = posts();
        // Two requests and not three: the second confirm asked for the badge before posting, so no
        // further receipt went out without one.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(kSamplePart(*kSampleMultipart(sent.at(0)), "operator_payload")->value,
                 QByteArray(""));
        QCOMPARE(kSamplePart(*kSampleMultipart(sent.at(1)), "operator_payload")->value,
                 QByteArray("EMP-0042"));
    }

    // The receipt succeeds in each row; the attachment part decides the text and colour of the
    // message.
    void outcomeAfterAReceipt_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("red");
        QTest::newRow("no document") << QByteArray(R"({"ok":true})") << "Received" << false;
        QTest::newRow("document attached")
            << QByteArray(R"({"ok":true,"attachment":{"sent":true,"ok":true}})")
            << "Received with document" << false;
        // The receipt is booked although the document was refused, so the message joins the page's
        // "Document failed:" text with the server's reason and is red.
        QTest::newRow("document refused")
            << QByteArray(
                   R"({"ok":true,"attachment":{"sent":true,"ok":false,"message":"PDF ilegível"}})")
            << "Document failed: PDF ilegível" << true;
        // With "sent" false there was no document to judge, and its "ok" of false is ignored.
        QTest::newRow("document not sent")
            << QByteArray(R"({"ok":true,"attachment":{"sent":false,"ok":false}})") << "Received"
            << false;
    }
    void outcomeAfterAReceipt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(bool, red);
        start();
        // Assigned after start(), which has just put the default success there.
        m_posts = {KScript::json(200, answer)};
        StockReceivingScreen *screen = open();
        // The line left the list: the next page no longer has it.
        m_gets = {KScript::json(200, receivingPage({1, 3, 4, 40}))};
        StockReceiveDialog *dialog = openDialog(screen, "2");
        QTest::mouseClick(dialog->findChild<QPushButton *>("stock-receive-confirm"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->snack() == snack; }));
        QCOMPARE(m_env->snackColour(), red ? KTheme::kError : KTheme::kSuccess);
        // Five lines become four once the reload has arrived, which follows the message and needs
        // a wait of its own.
        QVERIFY(kWaitFor([&] { return screen->shown().size() == 4; }));
        kDrainEvents();
        // One load on opening and one after the receipt, none besides.
        QCOMPARE(gets(), 2);
    }

    // Two reloads overlap and their answers arrive in the wrong order. The later request decides
    // what is shown.
    void newestLoadWins()
    {
        start();
        StockReceivingScreen *screen = open();
        // F5 answered late with the older page, the next load at once with the newer.
        m_gets = {KScript::json(200, receivingPage({1, 2, 3})).withDelay(400),
                  KScript::json(200, receivingPage({1}))};
        QTest::keyClick(screen, Qt::Key_F5);
        // The second key press has to wait until the first request has reached the server.
        // Otherwise the two could take their answers from the queue in the other order.
        QVERIFY(kWaitFor([&] { return gets() == 2; }));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return screen->shown().size() == 1; }));
        // The late answer has three lines. The check after this wait shows that it did not replace
        // the newer single line.
        QVERIFY(kSettle());
        QCOMPARE(idsOf(screen->shown()), (QList<int>{1}));
    }

    // A load still under way when the screen closes hands its operator settings to StockOperator,
    // which is shared by the app and outlives the screen.
    void closedScreenKeepsOnlyTheOperatorSettings()
    {
        start();
        StockReceivingScreen *screen = open();
        // Values from the first page, as a base for the change below. The setting is optional, so
        // "not required" differs from "not yet known".
        QCOMPARE(StockOperator::instance().required(), std::optional<bool>(false));
        QCOMPARE(StockOperator::instance().idle(), std::chrono::seconds(300));
        // The delay keeps the answer back until the screen has been popped.
        m_gets = {KScript::json(
                      200, R"({"operator_required":true,"operator_idle_seconds":5000,"rows":[]})")
                      .withDelay(300)};
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return gets() == 2; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return StockOperator::instance().required() == true; }));
        // The 5000 seconds sent are held as 1800, while the 300 above were taken unchanged.
        QCOMPARE(StockOperator::instance().idle(), std::chrono::seconds(1800));
    }

    // A failure without a page takes over the screen; a failure with one leaves the lines as they
    // are.
    void failedLoads()
    {
        start();
        // Replaces the default page before open(), so the very first load fails.
        m_gets = {KScript::json(500, R"({"error":"boom"})")};
        StockReceivingScreen *screen = open();
        QVERIFY(screen->showsFailure());
        // The title normally comes from the page's labels. Without a page the app's own text is
        // used.
        QCOMPARE(screen->findChild<QLabel *>("stock-receiving-title")->text(), S::t("mod_stock"));
        m_gets = {KScript::json(200, receivingPage())};
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QCOMPARE(screen->findChild<QLabel *>("stock-receiving-title")->text(),
                 QString("Receiving"));
        // With a page, a failed reload keeps it and says nothing.
        m_gets = {KScript::json(500, R"({"error":"boom"})")};
        screen->reload();
        // The third load is the failing one, after the failed first and the good second. Waiting
        // for the end of the load as well makes sure its failure has been handled before the
        // checks.
        QVERIFY(kWaitFor([&] { return gets() == 3 && !screen->loadCycle().isLoading(); }));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->shown().size(), 5);
        // An empty snack text means that no message was shown for the failed reload.
        QCOMPARE(m_env->snack(), QString());
    }
};

// The moc output is included here because the test class is declared in this .cpp file.
QTEST_MAIN(TstStockReceiving)
#include "tst_stock_receiving.moc"
