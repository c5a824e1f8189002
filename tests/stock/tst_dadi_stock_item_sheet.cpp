/*
 * Tests the stock item sheet from opening to closing against a scripted local server. Opening it
 * sends two independent loads, the item's detail and the edit offer, while the catalog row is
 * already on show; the detail then takes over and decides figures, buttons, movements and notices.
 * The task in m_opened runs as long as the sheet is open and ends with its changed flag, which the
 * catalog uses to decide on a reload. Most tests script the answers with serve() and call open();
 * those that care about timing hold the exchanges and answer them by hand.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_print_dialog.h"
#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/dadi_stock_item_sheet.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_item_sheet_opener.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/kit_label.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <ZXing/ReadBarcode.h>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/dadi_stock_page.php");
const QString kEditPath = QStringLiteral("/api/mobile/v1/stock_edit.php");
const QString kMediaPath = QStringLiteral("/api/mobile/brisel/v1/media.php");
const QString kPdfPath = QStringLiteral("/api/mobile/v1/print_pdf.php");
// The offer that allows editing, used where a test does not ask for another: ok and can_edit are
// both the JSON value true, and the caption for the button comes from the server.
const QByteArray kEditMeta = R"({"ok":true,"can_edit":true,"copy":{"edit":"Editar"}})";

kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The catalog row the tests open: item 5 as the catalog lists it.
kjson::Object catalogRow()
{
    // The name differs on purpose from the "Chapa xadrez 3 mm" of detailOf(), so the name on the
    // sheet tells whether the row or the detail is being shown.
    return parsed(R"({"id":5,"name":"Chapa xadrez","code":"MAT-5","current_stock":3,)"
                  R"("current_stock_label":"3 pç"})");
}

/// A detail answer for item 5 whose item carries `item` and whose answer carries `extra`.
QByteArray detailOf(const QByteArray &item, const QByteArray &extra = {})
{
    // Built as text so that a test can pass members of any kind, even null. With both arguments
    // empty the result is {"ok":true,"item":{"name":"Chapa xadrez 3 mm","id":5}}. A test that
    // passes its own name produces that key twice, and the later one is what the sheet shows.
    QByteArray out = "{\"ok\":true,\"item\":{\"name\":\"Chapa xadrez 3 mm\"";
    // The id 5 is added unless the caller's text names an "id" itself; that is how a test gets a
    // detail whose id is null.
    if (!item.contains("\"id\""))
        out += ",\"id\":5";
    if (!item.isEmpty())
        out += ',' + item;
    out += '}';
    if (!extra.isEmpty())
        out += ',' + extra;
    return out + '}';
}

QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TstDadiStockItemSheet : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Holds the running opener, which ends when the sheet goes. A test that awaits it moves the
    // task out and then resets the optional, so that cleanup() does not meet a task already used.
    std::optional<QCoro::Task<bool>> m_opened;

    // Answers the whole path with the detail, whatever the query; a test that also needs the
    // catalog list from this path scripts its own handler instead.
    void serve(const QByteArray &detail, const QByteArray &meta = kEditMeta)
    {
        m_env->server->on("GET", kPagePath, KScript::json(200, detail));
        m_env->server->on("GET", kEditPath, KScript::json(200, meta));
    }
    /// Opens the sheet for `item` and waits for both loads to be answered.
    DadiStockItemSheet *open(kjson::Object item = catalogRow(), bool canManage = true,
                             bool canRequest = true)
    {
        // Passes one output reason, and lets the caller vary the two rights that decide which
        // buttons appear.
        m_opened.emplace(showDadiStockItem(m_env->window.get(), std::move(item), canManage,
                                           {parsed(R"({"key":"scrap","label":"Sucata"})")},
                                           canRequest));
        DadiStockItemSheet *sheet = nullptr;
        // Asks for exactly one request on each path, so this helper serves for one opening per
        // environment; after a second one the counts would be 2 and the wait would run out.
        kWaitFor([&] {
            sheet = m_env->window->findChild<DadiStockItemSheet *>();
            return sheet && m_env->server->requestsTo(kPagePath).size() == 1 &&
                   m_env->server->requestsTo(kEditPath).size() == 1;
        });
        // The result is dropped and the wait is kept to 800 ms, since an answer may leave either
        // value unset. Callers that need the detail check sheet->detail() themselves before they
        // read from it.
        kWaitFor([&] { return sheet && sheet->detail() && sheet->editMeta(); }, 800);
        kDrainEvents();
        return sheet;
    }
    // The catalog list and the item detail share one path, so the action parameter has to separate
    // them.
    [[nodiscard]] QList<KLocalHttpRequest> detailRequests() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPagePath)) {
            if (r.queryValue(QStringLiteral("action")) == u"item")
                out.append(r);
        }
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup()
    {
        // The task goes before the environment, because it was started on the window that the
        // environment owns.
        m_opened.reset();
        m_env.reset();
    }

    // The frame changes at a width of 700: a dialog from there on, a sheet at 699. The edit button
    // needs ok and can_edit to be true as JSON values, so a missing ok, the string "1" or an
    // answer that is not JSON leaves it out; an empty expected text stands for no button.
    void framesAndLoads_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("edit");
        QTest::newRow("700: dialog, may edit")
            << 700 << true << kEditMeta << QStringLiteral("Editar");
        QTest::newRow("699: sheet, may edit")
            << 699 << false << kEditMeta << QStringLiteral("Editar");
        QTest::newRow("meta without ok")
            << 900 << true << QByteArray(R"({"can_edit":true,"copy":{"edit":"Editar"}})")
            << QString();
        QTest::newRow("ok, can_edit \"1\"")
            << 900 << true << QByteArray(R"({"ok":true,"can_edit":"1"})") << QString();
        QTest::newRow("meta not JSON") << 600 << false << QByteArray("<html>") << QString();
    }
    void framesAndLoads()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(QByteArray, meta);
        QFETCH(QString, edit);
        // The width is set before the sheet is opened, so that it is in force when the frame is
        // chosen.
        m_env->window->resize(width, 800);
        // Both loads go out before either is answered.
        Held pages;
        Held metas;
        // The exchanges are stored and not answered. If one load waited for the other's reply, its
        // list would stay empty and the wait for one request in both would fail.
        m_env->server->onRaw("GET", kPagePath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            pages.append(std::move(e));
        });
        m_env->server->onRaw("GET", kEditPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            metas.append(std::move(e));
        });
        m_opened.emplace(showDadiStockItem(m_env->window.get(), catalogRow(), true, {}, false));
        QVERIFY(kWaitFor([&] { return pages.size() == 1 && metas.size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(detailRequests().first()),
                 QStringLiteral("action=item&id=5"));
        QCOMPARE(m_env->overlays()->kindAt(0), wide ? KOverlayKind::Dialog : KOverlayKind::Sheet);
        auto *sheet = m_env->window->findChild<DadiStockItemSheet *>();
        QCOMPARE(sheet->wide(), wide);
        // The close button belongs to the dialog frame; the narrow sheet has none.
        QCOMPARE(bool(sheet->findChild<QWidget *>("estock-sheet-close-button")), wide);

        // A failed detail keeps the catalog row on show, silently.
        pages.first()->respondJson(500, R"({"message":"boom"})");
        metas.first()->respondJson(200, meta);
        // Limited to 500 ms with the result unused: the row whose answer is not JSON need not ever
        // set editMeta(), and the button check below decides in either case.
        kWaitFor([&] { return sheet->editMeta().has_value(); }, 500);
        kDrainEvents();
        // The 500 leaves detail() unset and puts no message on the sheet. The name without "3 mm"
        // confirms that the catalog row is still the source.
        QVERIFY(!sheet->detail());
        QCOMPARE(labelText(sheet, "estock-sheet-name"), QStringLiteral("Chapa xadrez"));
        QCOMPARE(labelText(sheet, "estock-sheet-code"), QStringLiteral("MAT-5"));
        QVERIFY(!sheet->message());
        auto *editButton = sheet->findChild<QPushButton *>("estock-sheet-edit");
        QCOMPARE(editButton ? editButton->text() : QString(), edit);
    }

    // Covers the small readers behind the sheet without opening it. The size joins specification
    // and dimensions with " · ", but leaves out a part that is "-" and shows a value once when
    // both are the same after trimming.
    void readers()
    {
        const auto item = [](const QByteArray &json) {
            return DadiStockSheetItem::fromJson(parsed(json));
        };
        QCOMPARE(item(R"({"specification":"6 x 100","dimensions_label":" 6 x 100 "})").size,
                 QStringLiteral("6 x 100"));
        QCOMPARE(item(R"({"specification":"SAE 1020","dimensions_label":"6 x 100"})").size,
                 QStringLiteral("SAE 1020 · 6 x 100"));
        QCOMPARE(item(R"({"specification":"-","dimensions_label":"6 x 100"})").size,
                 QStringLiteral("6 x 100"));
        QCOMPARE(item(R"({"specification":"SAE","dimensions_label":" - "})").size,
                 QStringLiteral("SAE"));
        // The label is preferred, and "-" counts as no label, so the raw status takes its place.
        QCOMPARE(item(R"({"status_label":"-","status":"active"})").status,
                 QStringLiteral("active"));
        QCOMPARE(item(R"({"status_label":"Ativo","status":"active"})").status,
                 QStringLiteral("Ativo"));
        // Zero and critical have colours of their own; an empty level gets the same green as "ok".
        QCOMPARE(stockSheet::levelColor("zero"), QColor("#B91C1C"));
        QCOMPARE(stockSheet::levelColor("critical"), QColor("#B45309"));
        QCOMPARE(stockSheet::levelColor("ok"), QColor("#15803D"));
        QCOMPARE(stockSheet::levelColor(""), QColor("#15803D"));
        // The id for printing is taken from a number or from a text made of digits; "x12" gives 0,
        // which stands for no id.
        QCOMPARE(item(R"({"id":12})").printId, qint64(12));
        QCOMPARE(item(R"({"id":"12"})").printId, qint64(12));
        QCOMPARE(item(R"({"id":"x12"})").printId, qint64(0));
        // Whole numbers lose their decimals, so 3.0 prints as "3", while 2.5 keeps its fraction.
        QCOMPARE(stock::_num(3.0), QStringLiteral("3"));
        QCOMPARE(stock::_num(12), QStringLiteral("12"));
        QCOMPARE(stock::_num(2.5), QStringLiteral("2.5"));
    }

    // The two rows sit on either side of the limit, which is 640 for the third column.
    void figureGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("640: three") << 640 << 3;
        QTest::newRow("639: two") << 639 << 2;
    }
    void figureGrid()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        DadiStockFigureGrid grid;
        // Six tiles give a second row with two columns as well as with three. The tile at index 2
        // has an empty value, which must be drawn as a dash.
        for (int i = 0; i < 6; ++i)
            grid.addTile(QStringLiteral("Label %1").arg(i),
                         i == 2 ? QString() : QStringLiteral("v"));
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        // The gaps of 10 are taken off before dividing: at 640 with three columns a tile is (640 -
        // 20) / 3, about 206.67, and at 639 with two it is (639 - 10) / 2 = 314.5.
        const double tile = double(width - 10 * (columns - 1)) / columns;
        QCOMPARE(DadiStockFigureGrid::columnsFor(width), columns);
        QCOMPARE(DadiStockFigureGrid::tileWidthFor(width), tile);
        const QList<QWidget *> &tiles = grid.tiles();
        // The last tile of the first row is still at the top, and the next one starts again at the
        // left edge, below the first tile and its gap.
        QCOMPARE(tiles.at(columns - 1)->y(), 0);
        QCOMPARE(tiles.at(columns)->x(), 0);
        QVERIFY(tiles.at(columns)->y() >= tiles.at(0)->height() + 10);
        // Widgets have whole-pixel geometry while the computed width may be a fraction, so a
        // difference of up to one pixel is accepted.
        QVERIFY(std::abs(tiles.at(0)->width() - tile) <= 1);
        QVERIFY(std::abs(tiles.at(1)->x() - (tile + 10)) <= 1);
        QCOMPARE(tiles.at(0)->findChild<QLabel *>("estock-sheet-figure-label")->text(),
                 QStringLiteral("LABEL 0"));
        QCOMPARE(tiles.at(2)->findChild<QLabel *>("estock-sheet-figure-value")->text(),
                 QStringLiteral("—"));
    }

    // Mixes server texts, defaults and catalog values in one sheet, so that the figures show which
    // source wins for each tile.
    void headerAndFigures()
    {
        serve(detailOf(
            R"("stock_type_label":"Materiais","stock_level":"critical","stock_level_label":"Baixo",)"
            R"("minimum_stock_label":"4 pç","specification":"6 x 100","dimensions_label":"6 x 100",)"
            R"("location":"-","status_label":"-","status":"active","operator":"Ana","notes":" Frágil ")",
            R"("texts":{"balance":"Saldo","size":"Medida"})"));
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet && sheet->detail());
        QCOMPARE(labelText(sheet, "estock-sheet-name"), QStringLiteral("Chapa xadrez 3 mm"));
        QCOMPARE(labelText(sheet, "estock-sheet-type"), QStringLiteral("Materiais"));
        // The colour is read from a property of the label and not from pixels; critical is the
        // amber of levelColor().
        QCOMPARE(sheet->findChild<QLabel *>("estock-sheet-level")->property("tone").value<QColor>(),
                 QColor("#B45309"));
        QStringList figures;
        const auto tiles = sheet->findChild<DadiStockFigureGrid *>()->tiles();
        for (QWidget *tile : tiles)
            figures << tile->findChild<QLabel *>("estock-sheet-figure-label")->text() + '=' +
                           tile->findChild<QLabel *>("estock-sheet-figure-value")->text();
        // The balance of 3 pç comes from the catalog row, as the detail has no stock label.
        // "Saldo" and "Medida" are server texts in capitals; MÍNIMO and LOCAL have defaults, and
        // the last three tiles have neither and stay without a label. Equal specification and
        // dimensions appear once, and the status "-" gives way to "active".
        QCOMPARE(figures, (QStringList{"SALDO=3 pç", "MÍNIMO=4 pç", "MEDIDA=6 x 100", "LOCAL=—",
                                       "=—", "=active", "=Ana"}));
        QVERIFY(sheet->findChild<QWidget *>("estock-sheet-notes"));
    }

    // An open quantity above 0 shows the notice and no button; otherwise the button appears if the
    // opener may request. The text "2.0" counts as 2 and "abc" as 0. A server text replaces the
    // default wording: "Em compra" gives "Em compra 2", where the default is "Pedido em aberto:
    // 2".
    void purchaseNotice_data()
    {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<bool>("canRequest");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("button");
        QTest::newRow("2, no text") << QByteArray("2") << QByteArray() << true
                                    << QStringLiteral("Pedido em aberto: 2") << QString();
        QTest::newRow("2.0 as text, server text")
            << QByteArray(R"("2.0")") << QByteArray(R"("texts":{"purchase_active":"Em compra"})")
            << true << QStringLiteral("Em compra 2") << QString();
        QTest::newRow("0, may request") << QByteArray("0") << QByteArray() << true << QString()
                                        << QStringLiteral("Pedir compra (購入依頼)");
        QTest::newRow("abc, server label")
            << QByteArray(R"("abc")") << QByteArray(R"("texts":{"purchase_open":"Pedir"})") << true
            << QString() << QStringLiteral("Pedir");
        QTest::newRow("0, may not request")
            << QByteArray("0") << QByteArray() << false << QString() << QString();
    }
    void purchaseNotice()
    {
        QFETCH(QByteArray, requested);
        QFETCH(QByteArray, texts);
        QFETCH(bool, canRequest);
        serve(detailOf("\"purchase_requested_quantity\":" + requested, texts));
        DadiStockItemSheet *sheet = open(catalogRow(), true, canRequest);
        QVERIFY(sheet && sheet->detail());
        auto *notice = sheet->findChild<QWidget *>("estock-sheet-requested");
        // QTEST compares with the data column of that name. The text is read through the property
        // system, so the test does not depend on the notice being a particular label class.
        QTEST(notice ? notice->property("text").toString() : QString(), "notice");
        auto *button = sheet->findChild<QPushButton *>("estock-sheet-request");
        QTEST(button ? button->text() : QString(), "button");
        if (button) {
            // The sheet only announces the wish through its signal; one click must give one
            // announcement.
            QSignalSpy asked(sheet, &DadiStockItemSheet::purchaseAsked);
            button->click();
            QCOMPARE(asked.size(), 1);
        }
    }

    // Out and in need the opener's right and a detail that does not refuse it; QR needs a qr_url
    // that is not empty; print needs a usable id. The last two do not depend on the right to move
    // stock.
    void actionsFollowTheItem_data()
    {
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("buttons");
        // In the same order as the names looked up in the test, because the two lists are compared
        // element by element.
        const QStringList all{"estock-sheet-out", "estock-sheet-in", "estock-sheet-qr",
                              "estock-sheet-print"};
        QTest::newRow("all") << true << QByteArray(R"("qr_url":"QR-5")") << QByteArray() << all;
        QTest::newRow("detail refuses moves")
            << true << QByteArray(R"("qr_url":"QR-5")") << QByteArray(R"("can_manage":false)")
            << QStringList{"estock-sheet-qr", "estock-sheet-print"};
        // It takes the JSON value false to refuse moves; 0 is not a flag and changes nothing.
        // There is no qr_url here, so QR is missing as well.
        QTest::newRow("can_manage not a flag keeps them")
            << true << QByteArray() << QByteArray(R"("can_manage":0)")
            << QStringList{"estock-sheet-out", "estock-sheet-in", "estock-sheet-print"};
        // The detail can take the right away but not grant it: the opener's false stands although
        // the server says true.
        QTest::newRow("opener refuses moves")
            << false << QByteArray(R"("qr_url":"QR-5")") << QByteArray(R"("can_manage":true)")
            << QStringList{"estock-sheet-qr", "estock-sheet-print"};
        // The null id in the detail replaces the catalog row's 5, so there is nothing to print,
        // and an empty qr_url counts as none.
        QTest::newRow("empty qr_url, id null")
            << true << QByteArray(R"("qr_url":"","id":null)") << QByteArray()
            << QStringList{"estock-sheet-out", "estock-sheet-in"};
    }
    void actionsFollowTheItem()
    {
        QFETCH(bool, canManage);
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, buttons);
        serve(detailOf(item, extra));
        DadiStockItemSheet *sheet = open(catalogRow(), canManage, false);
        QVERIFY(sheet && sheet->detail());
        QStringList shown;
        for (const char *name :
             {"estock-sheet-out", "estock-sheet-in", "estock-sheet-qr", "estock-sheet-print"}) {
            if (sheet->findChild<QPushButton *>(QString::fromLatin1(name)))
                shown << QString::fromLatin1(name);
        }
        QCOMPARE(shown, buttons);
        // Out and in appear together in the rows above, so finding the first is enough to click
        // the second without a check. The signal carries the direction as its first argument.
        if (auto *out = sheet->findChild<QPushButton *>("estock-sheet-out")) {
            QSignalSpy asked(sheet, &DadiStockItemSheet::moveAsked);
            out->click();
            sheet->findChild<QPushButton *>("estock-sheet-in")->click();
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("out"));
            QCOMPARE(asked.at(1).at(0).toString(), QStringLiteral("in"));
            // While busy the changing actions are disabled; QR and print are not.
            sheet->setBusy(true);
            QVERIFY(sheet->findChild<QWidget *>("estock-sheet-busy"));
            // The buttons are looked up again and not reused from before, so the check holds even
            // if the sheet builds them anew when it becomes busy.
            QVERIFY(!sheet->findChild<QPushButton *>("estock-sheet-out")->isEnabled());
            QVERIFY(!sheet->findChild<QPushButton *>("estock-sheet-in")->isEnabled());
            QVERIFY(!sheet->findChild<QPushButton *>("estock-sheet-edit")->isEnabled());
            // Print may be missing, as in the row with the null id, so it is checked only when it
            // is there.
            if (auto *print = sheet->findChild<QPushButton *>("estock-sheet-print"))
                QVERIFY(print->isEnabled());
        }
    }

    // Only "out" takes a minus; another type such as "adjust" is shown with a plus. The minus is
    // the sign U+2212 and not a hyphen. The history is used when the movements are empty, and is
    // ignored in the first row, where its entry of 1 must not appear.
    void movementsAndPlaces_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("none");
        QTest::newRow("movements")
            << QByteArray(
                   R"("movements":[{"type":"out","qty":5,"before":10,"after":5,"who":"Ana"},)"
                   R"({"type":"adjust","qty":5}],"history":[{"type":"in","qty":1}])")
            << QStringList{QStringLiteral("\u22125"), "+5"} << QString();
        QTest::newRow("history only")
            << QByteArray(R"("movements":[],"history":[{"type":"in","qty":"7"}])")
            << QStringList{"+7"} << QString();
        QTest::newRow("neither") << QByteArray(R"("movements":null)") << QStringList{}
                                 << QStringLiteral("—");
        // Values that are not lists count as empty, so an object, a string or a number in their
        // place leads to the text for no movements, here the server's own.
        QTest::newRow("not lists, server text")
            << QByteArray(R"("movements":{"a":1},"history":"x","places":7,"suppliers":"y",)"
                          R"("texts":{"no_movements":"Nada"})")
            << QStringList{} << QStringLiteral("Nada");
    }
    void movementsAndPlaces()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, amounts);
        QFETCH(QString, none);
        serve(detailOf({}, extra));
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet && sheet->detail());
        QStringList shown;
        for (auto *amount : sheet->findChildren<QLabel *>("estock-sheet-amount")) {
            shown << amount->text();
            // The expected colour follows from the sign on show: red for stock going out, green
            // for the rest.
            const bool out = amount->text().startsWith(QChar(0x2212));
            QCOMPARE(amount->property("tone").value<QColor>(), QColor(out ? "#B91C1C" : "#15803D"));
        }
        QCOMPARE(shown, amounts);
        QCOMPARE(labelText(sheet, "estock-sheet-no-movements"),
                 none.isEmpty() ? QStringLiteral("<none>") : none);
        // No row has a usable place or supplier, so both sections are left out and not shown
        // empty.
        QVERIFY(!sheet->findChild<QWidget *>("estock-sheet-places"));
        QVERIFY(!sheet->findChild<QWidget *>("estock-sheet-suppliers"));
    }

    // Entries of a wrong kind and suppliers without purchases sit next to good ones here, to show
    // that they cost neither the section nor its neighbours.
    void placesAndSuppliers()
    {
        serve(detailOf(
            {},
            R"("places":[{"location":"-","name":"Gaveta","stock_label":"0 pç","stock_level":"zero"},"x"],)"
            R"("suppliers":[{"name":"Aços","purchases":12,"last":"2026-02-18"},{"name":"Kanto","purchases":0}],)"
            R"("texts":{"purchases":"compras","last_purchase":"última"})"));
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet && sheet->detail());
        // Two entries were sent, but the bare "x" is not an object and is skipped.
        QCOMPARE(sheet->findChildren<QWidget *>("estock-sheet-place").size(), 1);
        auto *stockLabel = sheet->findChild<KKitLabel *>("estock-sheet-place-stock");
        QCOMPARE(stockLabel->text(), QStringLiteral("0 pç"));
        // Both suppliers are listed, yet the one with 0 purchases and no date gets no second line,
        // so there is one line for two suppliers.
        QCOMPARE(sheet->findChildren<QWidget *>("estock-sheet-supplier").size(), 2);
        const auto lines = sheet->findChildren<QLabel *>("estock-sheet-supplier-line");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()->text(), QStringLiteral("12 compras · última 2026-02-18"));
    }

    // Runs the whole round trip through the catalog: without a change the list stays as it is,
    // after an edit it is loaded again.
    void closingAnswersTheChangedFlag_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("nothing changed, Esc") << false;
        QTest::newRow("edited, close button") << true;
    }
    void closingAnswersTheChangedFlag()
    {
        QFETCH(bool, edited);
        // At 900 the sheet is a dialog and so has the close button that the edited case clicks.
        m_env->window->resize(900, 800);
        m_env->server->on("GET", kEditPath, KScript::json(200, kEditMeta));
        m_env->server->on("GET", kPagePath, [](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("action")) == u"item")
                return KScript::json(200, detailOf(R"("name":"Detalhe")"));
            return KScript::json(200, R"({"items":[{"id":5,"name":"Chapa"}],"can_manage":true})");
        });
        // The edit dialog stands in as a page that the test closes with its answer.
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &a) -> QWidget * {
            // Null leaves the class to be made as usual. The item sheet therefore opens as the
            // real widget, and the edit dialog alone is replaced.
            if (className != u"showDadiStockEdit")
                return nullptr;
            m_env->made.append({className, values});
            return new KPlaceholderPage(className, values, a);
        });
        auto *screen = new DadiStockCatalogScreen({}, {}, 4);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page() && !screen->loadCycle().isLoading(); }));
        // Details come over the same path, so they are subtracted; what remains are the loads of
        // the catalog list.
        const auto catalogLoads = [&] {
            return m_env->server->requestsTo(kPagePath).size() - detailRequests().size();
        };
        const qsizetype before = catalogLoads();
        StockCard *card = screen->grid()->cards().first();
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        DadiStockItemSheet *sheet = nullptr;
        QVERIFY(kWaitFor([&] {
            sheet = m_env->window->findChild<DadiStockItemSheet *>();
            return sheet && sheet->detail() && sheet->editMeta();
        }));
        if (edited) {
            sheet->findChild<QPushButton *>("estock-sheet-edit")->click();
            QVERIFY(kWaitFor(
                [&] { return m_env->window->findChild<KPlaceholderPage *>("showDadiStockEdit"); }));
            // The dialog receives the item's id and the edit offer the sheet has already loaded.
            QCOMPARE(kjson::integer(m_env->made.last().values, "id"), qint64(5));
            QVERIFY(kjson::isTrue(kjson::at(
                *kjson::obj(kjson::at(m_env->made.last().values, "editMeta")), "can_edit")));
            QVERIFY(KOverlayHost::close(
                m_env->window->findChild<KPlaceholderPage *>("showDadiStockEdit"), QVariant(true)));
            // The true answer makes the sheet load its detail a second time and remember the
            // change until it closes.
            QVERIFY(kWaitFor([&] { return detailRequests().size() == 2; }));
            QVERIFY(sheet->changed());
            kDrainEvents();
            // Back does not dismiss the sheet: it closes itself with its flag.
            QTest::mouseClick(sheet->findChild<QPushButton *>("estock-sheet-close-button"),
                              Qt::LeftButton);
        } else {
            QTest::keyClick(sheet, Qt::Key_Escape);
        }
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<DadiStockItemSheet *>(); }));
        // The count must come after things have settled: in the unchanged case an unwanted reload
        // would otherwise start after the comparison and go unnoticed.
        QVERIFY(kSettle());
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QCOMPARE(catalogLoads() - before, edited ? 1 : 0);
        if (edited) {
            const KLocalHttpRequest last = m_env->server->requestsTo(kPagePath).last();
            // The reload starts at page 1 but keeps zone 4, the location the screen was opened
            // with.
            QCOMPARE(KScreenTestEnv::ownQuery(last), QStringLiteral("map_zone_id=4&page=1"));
        }
    }

    // The flag must survive when the overlay is dismissed from outside, since then the sheet does
    // not get to hand over an answer itself.
    void answersWithoutTheOverlay()
    {
        serve(detailOf({}));
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet);
        sheet->markChanged();
        m_env->overlays()->dismissAll();
        // Dismissing carries no value, yet the task yields true because the sheet was marked as
        // changed.
        QVERIFY(kAwait(std::move(*m_opened)));
        m_opened.reset();

        // Opened by name as the stock-by-QR screen does: a dialog, its reasons read.
        kjson::Object values;
        values["item"] = catalogRow();
        values["canManage"] = true;
        // The list holds one proper reason and a bare string; the string is dropped, which leaves
        // a count of 1.
        values["reasons"] = kjson::parse(R"([{"key":"a","label":"A"},"x"])").value();
        // Made without a parent, so the unique_ptr owns the widget and deletes it at the end of
        // the test.
        std::unique_ptr<QWidget> made(
            KScreenRegistry::make(QStringLiteral("showDadiStockItem"), values));
        auto *byName = qobject_cast<DadiStockItemSheet *>(made.get());
        QVERIFY(byName);
        // The window is 420 wide, but a sheet made by name is a dialog regardless. The right to
        // request was not among the values and so is false.
        QVERIFY(byName->wide());
        QVERIFY(byName->canManage());
        QVERIFY(!byName->canRequest());
        QCOMPARE(byName->outputReasons().size(), 1);
    }

    void newerDetailWins()
    {
        // Exchanges in the order they arrive: index 0 is the load from opening, 1 and 2 are the
        // reloads started by the test.
        Held held;
        m_env->server->onRaw("GET", kPagePath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        m_env->server->on("GET", kEditPath, KScript::json(200, kEditMeta));
        m_opened.emplace(showDadiStockItem(m_env->window.get(), catalogRow(), true, {}, false));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        auto *sheet = m_env->window->findChild<DadiStockItemSheet *>();
        // Detached so that the second load starts while the first is still unanswered.
        kDetach(sheet->loadDetail(), QStringLiteral("test reload"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Answered in reverse order: the newer reply is shown first, and the older one that
        // follows must not replace it.
        held.at(1)->respondJson(200, detailOf(R"("name":"Nova")"));
        QVERIFY(kWaitFor([&] { return labelText(sheet, "estock-sheet-name") == u"Nova"; }));
        held.at(0)->respondJson(200, detailOf(R"("name":"Velha")"));
        // Gives the late reply time to be handled; comparing at once would pass before it had any
        // chance to change the name.
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(labelText(sheet, "estock-sheet-name"), QStringLiteral("Nova"));

        // Closed while a load is held: its answer is dropped.
        kDetach(sheet->loadDetail(), QStringLiteral("test reload"));
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        QTest::keyClick(sheet, Qt::Key_Escape);
        // Nothing was changed, so closing with Escape yields false. The third load is still open
        // at this point.
        QVERIFY(!kAwait(std::move(*m_opened)));
        m_opened.reset();
        // The reply now comes for a sheet that has closed; it must neither reach the old widget
        // nor bring a sheet back.
        held.at(2)->respondJson(200, detailOf(R"("name":"Tarde")"));
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(!m_env->window->findChild<DadiStockItemSheet *>());
    }

    void qrPhotoAndPrint()
    {
        // The letters outside ASCII check that the code is drawn from the full text in an encoding
        // the reader gets back unchanged.
        const QString qr = QStringLiteral("https://core.brisel.test/m/stock?qr=STK-5-ação");
        serve(detailOf(("\"qr_url\":\"" + qr +
                        "\",\"qr_token\":\"STK-5\",\"code\":\" MAT-5 \","
                        "\"stock_type\":\"materials\",\"photo_url\":\"/uploads/stock/bars.jpg\"")
                           .toUtf8()));
        // The photo itself fails to load; the test needs just the request that was sent for it.
        m_env->server->on("GET", kMediaPath, KScript::raw(404, "text/plain", "no"));
        DadiStockItemSheet *sheet = open();
        QVERIFY(sheet && sheet->detail());

        sheet->findChild<QPushButton *>("estock-sheet-qr")->click();
        QWidget *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            return (dialog = m_env->window->findChild<QWidget *>("estock-sheet-qr-dialog"));
        }));
        // One byte per pixel, as the barcode reader's luminance format expects.
        const QImage grey = dialog->findChild<QLabel *>("estock-sheet-qr-code")
                                ->pixmap()
                                .toImage()
                                .convertToFormat(QImage::Format_Grayscale8);
        // The view only points into the image, so the image has to outlive it. The row length is
        // passed because QImage pads its rows to multiples of four bytes, which can exceed the
        // width.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                    ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        QCOMPARE(QString::fromStdWString(ZXing::ReadBarcode(view).text()), qr);
        // The code was sent as " MAT-5 " and is shown trimmed.
        QCOMPARE(labelText(dialog, "estock-sheet-qr-text"), QStringLiteral("MAT-5"));
        QCOMPARE(labelText(dialog, "estock-sheet-qr-token"), QStringLiteral("STK-5"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("estock-sheet-qr-close"),
                          Qt::LeftButton);
        // One overlay left is the sheet itself: the dialog is closed and the sheet has stayed
        // open.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));

        auto *photo = sheet->findChild<QAbstractButton *>("estock-sheet-photo");
        QVERIFY(photo);
        photo->click();
        // The requests are searched rather than the last one taken, since the sheet's own picture
        // uses the same path and may ask for a reduced width.
        QVERIFY(kWaitFor([&] {
            // The whole photo: no decode width, the workspace's tenant.
            for (const KLocalHttpRequest &r : m_env->server->requestsTo(kMediaPath)) {
                if (r.queryValue(QStringLiteral("u")) == u"/uploads/stock/bars.jpg" &&
                    r.queryValue(QStringLiteral("w")).isEmpty() &&
                    r.queryValue(QStringLiteral("tenant")) == u"acme")
                    return true;
            }
            return false;
        }));
        auto *zoom = m_env->window->findChild<KZoomImageView *>("estock-sheet-photo-zoom");
        QVERIFY(zoom);
        QCOMPARE(zoom->maxZoom(), 5.0);
        QTest::mouseClick(m_env->window->findChild<QToolButton *>("estock-sheet-photo-close"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));

        sheet->findChild<QPushButton *>("estock-sheet-print")->click();
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *print = m_env->window->findChild<DadiPrintDialog *>();
        // The title is the detail's name, with "3 mm", and not the one from the catalog row.
        QCOMPARE(print->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Chapa xadrez 3 mm"));
        QTest::mouseClick(print->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")),
                          Qt::LeftButton);
        // Keeps a copy of the matching request, because the list being searched ends with each
        // round of the wait.
        std::optional<KLocalHttpRequest> pdf;
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPdfPath)) {
                if (r.queryValue(QStringLiteral("kind")) == u"stock_cards")
                    pdf = r;
            }
            return pdf.has_value();
        }));
        // Item 5 is sent with the stock type from the detail; the catalog row has no type to
        // offer.
        QCOMPARE(pdf->queryValue(QStringLiteral("ids")), QStringLiteral("5"));
        QCOMPARE(pdf->queryValue(QStringLiteral("stock_type")), QStringLiteral("materials"));
    }
};

QTEST_MAIN(TstDadiStockItemSheet)
#include "tst_dadi_stock_item_sheet.moc"
