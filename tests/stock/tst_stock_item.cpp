/*
 * Checks the stock item screen, its movement sheet and its dialogs against a scripted local
 * server, whose requests are counted and compared. Most tests open item 5, act through a button or
 * a signal, and then look at both sides: what the window shows and which requests arrived. The
 * number of GET requests stands for the number of loads, which is how a reload is told from none.
 * Tests about timing hold the exchanges back and answer them in an order of their own. Further
 * tests read the drawn QR images back with a barcode reader.
 */
#include "stock_test_env.h"

#include "dadi/dadi_print_dialog.h"
#include "screens/stock/stock_item_screen.h"
#include "screens/stock/stock_move_sheet.h"
#include "ui/kit/action_button.h"
#include "ui/kit/info.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/qr_image.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ZXing/ReadBarcode.h>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kItemPath = StockTestEnv::kPath;
const QString kItemPdf = QStringLiteral("/api/mobile/v1/print_pdf.php");
// The accented letters at the end make the QR tests cover text outside ASCII as well.
const QString kItemQr =
    QStringLiteral("https://acme.brisel.test/modules/cadastros/material_stock/view?id=5&q=ação");
const QString kItemWeb =
    QStringLiteral("https://acme.brisel.test/modules/cadastros/material_stock/view?id=5");

// Each label is its own key behind "L:", so a text on the screen shows whether it came from the
// server's labels and from which one. "Open in BRISEL" has no such prefix in the checks below.
kjson::Object itemLabels()
{
    kjson::Object labels;
    for (const char *key :
         {"qty",      "min",        "move_title", "move_out",   "move_in", "quantity",
          "reason",   "move_notes", "move_done",  "edit",       "qr",      "print",
          "location", "code",       "model",      "dimensions", "partner", "unit_cost",
          "notes",    "updated",    "movements"})
        labels[key] = std::string("L:") + key;
    return labels;
}

/// Item 5: every field, two movements, every action; `qty` varies so reloads can be told apart.
QByteArray itemFive(const QString &qty = QStringLiteral("3"))
{
    kjson::Object item;
    item["name"] = "Chapa xadrez";
    item["photo"] = "/uploads/stock/sheet.jpg";
    item["type"] = "raw_material";
    item["type_label"] = "Matéria-prima";
    item["level_label"] = "Baixo";
    item["level_color"] = "#D97706";
    item["qty"] = kjson::jstr(qty);
    item["min"] = "8";
    item["qr_url"] = kjson::jstr(kItemQr);
    item["location"] = "Galpão A";
    item["code"] = "EST-5";
    // Model and partner are both empty, but the screen treats them differently: the model row
    // shows a dash and the partner row is left out.
    item["model"] = "";
    item["dimensions"] = "1200 × 3000 mm";
    item["partner"] = "";
    item["unit_cost"] = "1200";
    // The markup is there to show that notes reach the row as typed.
    item["notes"] = "<b>seco</b>";
    item["updated"] = "2026-12-16 14:20";
    // The three movements differ in what they lack: the first has all its fields, the second has
    // empty notes and balance, and the third has neither and is of a type that is not "in" or
    // "out".
    kjson::Object in{{"type", "in"}, {"type_label", "Entrada"}, {"qty", "+4"},   {"notes", "PC-41"},
                     {"who", "Ana"}, {"at", "16/12 09:10"},     {"balance", "7"}};
    kjson::Object out{{"type", "out"},  {"type_label", "Saída"}, {"qty", "-2"},  {"notes", ""},
                      {"who", "Bruno"}, {"at", "15/12 11:00"},   {"balance", ""}};
    kjson::Object odd{{"type", "transfer"}, {"type_label", "Outro"}, {"qty", "1"}};
    kjson::Object page;
    page["item"] = item;
    page["labels"] = itemLabels();
    // Four entries give three rows, since the plain text is no map and is skipped.
    page["movements"] = kjson::Array{in, out, "not a movement", odd};
    page["can_adjust"] = true;
    page["can_edit"] = true;
    page["can_print"] = true;
    page["web_url"] = kjson::jstr(kItemWeb);
    // The number 7 is skipped in the same way, which leaves two reasons to choose from.
    page["output_reasons"] = kjson::Array{kjson::Object{{"value", "consumo"}, {"label", "Consumo"}},
                                          7, kjson::Object{{"value", "perda"}, {"label", "Perda"}}};
    return kjson::serialize(page);
}

/// Item 6: no item map, no flags, no reasons; an unreadable level colour.
QByteArray itemSix()
{
    kjson::Object page;
    page["labels"] = itemLabels();
    page["movements"] = kjson::Array{};
    // A text is not a true flag, so this must not bring up the movement action.
    page["can_adjust"] = "yes";
    page["item"] = "gone";
    return kjson::serialize(page);
}

} // namespace

// Drives the item screen with a new environment and server for each test and each data row, so
// request counts start at zero and a replaced answer does not leak into the next test.
class TstStockItem : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<StockTestEnv> m_env;

    // Loads and movements go to the same path and differ by method, so they are counted apart:
    // details() gives the loads so far, posts() the movements sent.
    [[nodiscard]] QList<KLocalHttpRequest> details() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kItemPath)) {
            if (r.method == "GET")
                out.append(r);
        }
        return out;
    }
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kItemPath)) {
            if (r.method == "POST")
                out.append(r);
        }
        return out;
    }
    // Empty labels are left out, so a bar without a title gives an empty list.
    static QStringList barTexts(QWidget *screen)
    {
        QStringList out;
        for (const QLabel *label : screen->findChild<KAppBar *>()->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                out << label->text();
        }
        return out;
    }
    // Waits for either outcome, page or failure, so the failure test can use it too. A wait that
    // runs out is not reported here; the tests check the state they need.
    StockItemScreen *open(qint64 id)
    {
        auto *screen = new StockItemScreen(id);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    static QStringList actionLabels(QWidget *screen)
    {
        QStringList out;
        for (const KActionButton *b : screen->findChildren<KActionButton *>())
            out << b->action().label;
        return out;
    }
    // Calls the action's callback directly instead of clicking, so the button need not be in view.
    // It returns straight after the call, because the callback may change the screen whose buttons
    // are being walked.
    static void press(QWidget *screen, const QString &label)
    {
        for (KActionButton *b : screen->findChildren<KActionButton *>()) {
            if (b->action().label == label) {
                b->action().onPressed();
                return;
            }
        }
        // QFAIL records the failure and leaves this helper; it does not end the test that called
        // it.
        QFAIL(qPrintable(QStringLiteral("no action ") + label));
    }
    static QString info(QWidget *screen, const char *key)
    {
        const auto *row =
            screen->findChild<KInfoRow *>(QStringLiteral("stock-item-info-") + QLatin1String(key));
        // A missing row reads as "(absent)", which keeps it apart from a row that is there with an
        // empty value or a dash.
        return row ? row->property("value").toString() : QStringLiteral("(absent)");
    }
    // The sheet belongs to the window, not to the screen. The result is null when no sheet appears
    // in time.
    StockMoveSheet *openSheet(StockItemScreen *screen)
    {
        press(screen, QStringLiteral("L:move_title"));
        kWaitFor([this] { return m_env->window->findChild<StockMoveSheet *>() != nullptr; });
        return m_env->window->findChild<StockMoveSheet *>();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<StockTestEnv>();
        // Id 6 gets the sparse answer and any other id the full one. Tests that need failures or
        // delays replace this answer themselves.
        m_env->server->on("GET", kItemPath, [](const KLocalHttpRequest &r) {
            return KScript::json(200, r.queryValue(QStringLiteral("id")) == u"6" ? itemSix()
                                                                                 : itemFive());
        });
    }
    void cleanup() { m_env.reset(); }

    void itemShowsPhotoHeroDetailsAndMovements()
    {
        StockItemScreen *screen = open(5);
        QVERIFY(screen && screen->page());
        // The first request carries the action and the id, and nothing else of the screen's own.
        QCOMPARE(StockTestEnv::ownQuery(details().first()), QStringLiteral("action=detail&id=5"));
        QCOMPARE(barTexts(screen), QStringList{"Chapa xadrez"});

        auto *photo = screen->findChild<QWidget *>(QStringLiteral("stock-item-photo"));
        QVERIFY(photo);
        // The photo keeps a 4:3 shape: 400 wide gives 300 high.
        QCOMPARE(photo->heightForWidth(400), 300);

        auto *hero = screen->findChild<KPageHero *>(QStringLiteral("stock-item-hero"));
        QCOMPARE(hero->property("eyebrow").toString(), QStringLiteral("Matéria-prima · Baixo"));
        // The level colour #D97706 from the answer, split into its three bytes, becomes the
        // accent.
        QCOMPARE(hero->property("accent").value<QColor>(), QColor(0xD9, 0x77, 0x06));
        // The order counts as well as the presence. The first three flags in the answer allow
        // moving, editing and printing, and the web address brings the last button.
        QCOMPARE(actionLabels(screen),
                 (QStringList{"L:move_title", "L:edit", "L:qr", "L:print", "Open in BRISEL"}));

        QCOMPARE(info(screen, "location"), QStringLiteral("Galpão A"));
        QCOMPARE(info(screen, "model"), QStringLiteral("—"));
        QCOMPARE(info(screen, "dimensions"), QStringLiteral("1200 × 3000 mm"));
        QCOMPARE(info(screen, "partner"), QStringLiteral("(absent)"));
        // The cost arrives as the bare text 1200, and the screen adds the currency sign.
        QCOMPARE(info(screen, "unit_cost"), QStringLiteral("¥1200"));
        QCOMPARE(info(screen, "notes"), QStringLiteral("<b>seco</b>"));

        auto *moves = screen->findChild<KRecordList *>(QStringLiteral("stock-item-movements"));
        QCOMPARE(moves->rowCount(), 3);
        const KRecordRowData in = *moves->rowData(0);
        // Type label and quantity are joined with two spaces, and the plus sign comes from the
        // server.
        QCOMPARE(in.title, QStringLiteral("Entrada  +4"));
        QCOMPARE(in.subtitle, QStringLiteral("PC-41 · Ana"));
        QCOMPARE(in.leadingColor, QColor(0x16, 0xA3, 0x4A));
        // The second chip is the balance. A movement without a balance has one chip, as the loop
        // below checks.
        QCOMPARE(in.chips.size(), 2);
        QCOMPARE(in.chips.at(1).label, QStringLiteral("7"));
        QVERIFY(!in.tappable);
        // Green is kept for "in". The row of type "transfer" takes the same orange as "out", so an
        // unknown type is not shown as an entry.
        for (int row : {1, 2}) {
            QCOMPARE(moves->rowData(row)->leadingColor, QColor(0xEA, 0x58, 0x0C));
            QCOMPARE(moves->rowData(row)->chips.size(), 1);
        }
        // With empty notes the name stands alone, without a leading separator.
        QCOMPARE(moves->rowData(1)->subtitle, QStringLiteral("Bruno"));
    }

    void itemWithoutItemMapShowsDashesAndNoActions()
    {
        StockItemScreen *screen = open(6);
        QVERIFY(screen && screen->page());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("stock-item-photo")));
        auto *hero = screen->findChild<KPageHero *>(QStringLiteral("stock-item-hero"));
        // Type and level are both empty here, and the separator between them remains.
        QCOMPARE(hero->property("eyebrow").toString(), QStringLiteral(" · "));
        QCOMPARE(hero->findChild<QLabel *>(QStringLiteral("page_hero_title"))->text(), QString());
        // This slate is the fallback for a level colour that cannot be read, here because there is
        // none.
        QCOMPARE(hero->property("accent").value<QColor>(), QColor(0x47, 0x55, 0x69));
        // Neither the text "yes" nor the absent flags bring an action, and without a web address
        // the link button is missing too.
        QVERIFY(actionLabels(screen).isEmpty());
        // The rows fall into two groups: these four stay with a dash when empty, and the four
        // below disappear.
        for (const char *key : {"location", "code", "model", "updated"})
            QCOMPARE(info(screen, key), QStringLiteral("—"));
        for (const char *key : {"dimensions", "partner", "notes", "unit_cost"})
            QCOMPARE(info(screen, key), QStringLiteral("(absent)"));
    }

    void levelColourFallsBackToSlate_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("hex") << "#16A34A" << QColor(0x16, 0xA3, 0x4A);
        // Colours may come in the CSS form rgb(r, g, b) as well as in hex, so the decimal parts
        // have to be read too.
        QTest::newRow("rgb") << "rgb(220, 38, 38)" << QColor(220, 38, 38);
        QTest::newRow("bogus") << "bogus" << QColor(0x47, 0x55, 0x69);
        QTest::newRow("empty") << "" << QColor(0x47, 0x55, 0x69);
    }
    void levelColourFallsBackToSlate()
    {
        QFETCH(QString, css);
        QFETCH(QColor, shown);
        QCOMPARE(StockItemScreen::levelColor(css), shown);
    }

    void firstFailureShowsPaneAndRetryLoads()
    {
        m_env->server->onRaw("GET", kItemPath, {});
        int calls = 0;
        // Takes the place of the answer set in init. The counter makes the first request fail with
        // 500 and lets later ones succeed, so the retry button has something to recover to.
        m_env->server->on("GET", kItemPath, [&calls](const KLocalHttpRequest &) {
            return ++calls == 1 ? KScript::json(500, "{\"message\":\"down\"}")
                                : KScript::json(200, itemFive());
        });
        StockItemScreen *screen = open(5);
        QVERIFY(screen->showsFailure());
        // The bar takes its title from the item, so before a first successful load it shows no
        // text.
        QCOMPARE(barTexts(screen), QStringList{});
        auto *retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
    }

    void sheetOpensOnOutAndPostsTheTypedMove()
    {
        StockItemScreen *screen = open(5);
        StockMoveSheet *sheet = openSheet(screen);
        QVERIFY(sheet);
        // A new sheet starts on "out" with quantity 1 and the first reason chosen, so confirming
        // it at once already gives a complete movement.
        QCOMPARE(sheet->movementType(), QStringLiteral("out"));
        auto *qty = sheet->findChild<QLineEdit *>(QStringLiteral("stock-move-qty"));
        auto *notes = sheet->findChild<QLineEdit *>(QStringLiteral("stock-move-notes"));
        auto *reasons = sheet->findChild<QComboBox *>(QStringLiteral("stock-move-reason"));
        QCOMPARE(qty->text(), QStringLiteral("1"));
        QCOMPARE(notes->text(), QString());
        QCOMPARE(reasons->count(), 2);
        QCOMPARE(sheet->reason(), QStringLiteral("consumo"));
        QVERIFY(reasons->isVisible());

        // Letters and signs do not get in; blanks around the number do, and are trimmed.
        qty->clear();
        // Typed key by key, so that each character meets the field's input check: of "-a2.5x" the
        // minus and the letters are refused, and 2.5 is left.
        QTest::keyClicks(qty, "-a2.5x");
        QCOMPARE(qty->text(), QStringLiteral("2.5"));
        qty->setText(QStringLiteral(" 2.5 "));
        QTest::keyClicks(notes, "   ");
        // Cuts 300 characters to the field's own limit, so the next check holds only if the limit
        // lets exactly 255 through.
        notes->setText(QString(300, QLatin1Char('n')).left(notes->maxLength()));
        QCOMPARE(notes->text().size(), 255);
        notes->setText(QStringLiteral("   "));

        // The answer has to be in place before the click, since the click sends the request.
        m_env->server->on("POST", kItemPath, KScript::json(200, "{\"ok\":true}"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("stock-move-confirm")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Compares the raw bytes, which pins the order of the members and the quantity as a text.
        // The blanks around 2.5 are gone, and the notes made of blanks are sent empty.
        QCOMPARE(
            kBodyOf(posts().first()),
            QByteArray(
                "{\"action\":\"adjust\",\"id\":5,\"movement_type\":\"out\",\"quantity\":\"2.5\","
                "\"output_reason\":\"consumo\",\"notes\":\"\"}"));
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<StockMoveSheet *>(); }));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("L:move_done"); }));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // The first GET opened the screen; the second is the reload that follows an accepted
        // movement.
        QVERIFY(kWaitFor([&] { return details().size() == 2; }));
    }

    void reasonFollowsTheMovementType()
    {
        StockItemScreen *screen = open(5);
        StockMoveSheet *sheet = openSheet(screen);
        auto *reasons = sheet->findChild<QComboBox *>(QStringLiteral("stock-move-reason"));
        auto *segments = sheet->findChild<KSegmented *>(QStringLiteral("stock-move-type"));
        // Picks the second reason, so the end of the test can tell a kept choice from a reset to
        // the first.
        reasons->setCurrentIndex(1);
        // Sends the signal directly, which exercises the sheet's reaction without depending on
        // where the segments are drawn.
        Q_EMIT segments->changed(QStringLiteral("in"));
        QVERIFY(!reasons->isVisible());
        // For "in" the member is left out altogether; it is not sent as an empty text.
        QCOMPARE(sheet->body().contains("output_reason"), false);
        QCOMPARE(QString::fromUtf8(kjson::serialize(sheet->body())),
                 QStringLiteral("{\"action\":\"adjust\",\"id\":5,\"movement_type\":\"in\","
                                "\"quantity\":\"1\",\"notes\":\"\"}"));
        Q_EMIT segments->changed(QStringLiteral("out"));
        QVERIFY(reasons->isVisible());
        QCOMPARE(segments->selected(), QStringLiteral("out"));
        // The choice made before switching to "in" and back is still there.
        QCOMPARE(sheet->reason(), QStringLiteral("perda"));

        // An item without reasons shows no choice and posts an empty reason on "out".
        kjson::Object bare;
        bare["output_reasons"] = "none";
        const StockItemPage barePage = StockItemPage::fromJson(bare);
        // Built without a screen or a server, because just the sheet's own state and body are
        // looked at.
        StockMoveSheet plain(9, barePage.labels, barePage.outputReasons, nullptr);
        // This sheet is not shown, so isVisible() would be false for the reason box in either
        // case. isHidden() covers a box hidden by itself, and isVisibleTo() one whose container
        // inside the sheet is hidden.
        QVERIFY(
            plain.findChild<QComboBox *>(QStringLiteral("stock-move-reason"))->isHidden() ||
            !plain.findChild<QWidget *>(QStringLiteral("stock-move-reason"))->isVisibleTo(&plain));
        // With "out" the member is present even when there is nothing to choose, unlike with "in".
        QCOMPARE(QString::fromUtf8(kjson::serialize(plain.body())),
                 QStringLiteral(
                     "{\"action\":\"adjust\",\"id\":9,\"movement_type\":\"out\",\"quantity\":\"1\","
                     "\"output_reason\":\"\",\"notes\":\"\"}"));
    }

    void refusedMoveKeepsTheSheet()
    {
        StockItemScreen *screen = open(5);
        StockMoveSheet *sheet = openSheet(screen);
        auto *qty = sheet->findChild<QLineEdit *>(QStringLiteral("stock-move-qty"));
        qty->setText(QStringLiteral("99"));
        m_env->server->on("POST", kItemPath,
                          KScript::json(422, "{\"message\":\"Saldo insuficiente\"}"));
        auto *confirm = sheet->findChild<QPushButton *>(QStringLiteral("stock-move-confirm"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Checked before any waiting, while the request is still open: the button is disabled at
        // once, so a second click cannot send the movement twice.
        QVERIFY(!confirm->isEnabled());
        QVERIFY(kWaitFor([&] { return m_env->snack() == QStringLiteral("Saldo insuficiente"); }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The same sheet is still open, with its button enabled again and the typed 99 in place,
        // so the user can correct the number and retry.
        QCOMPARE(m_env->window->findChild<StockMoveSheet *>(), sheet);
        QVERIFY(confirm->isEnabled());
        QCOMPARE(qty->text(), QStringLiteral("99"));
        // A refused movement changes nothing on the server, so no reload follows the first load.
        QCOMPARE(details().size(), 1);
    }

    void failedReloadAfterAMoveKeepsTheDetail()
    {
        StockItemScreen *screen = open(5);
        m_env->server->onRaw("GET", kItemPath, {});
        // Set after the screen has loaded, so the failure hits the reload and not the first load.
        m_env->server->on("GET", kItemPath, KScript::json(500, "{\"message\":\"down\"}"));
        StockMoveSheet *sheet = openSheet(screen);
        m_env->server->on("POST", kItemPath, KScript::json(200, "{\"ok\":true}"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("stock-move-confirm")),
                          Qt::LeftButton);
        // Both conditions are needed: the second request is counted as soon as it arrives, when
        // its answer may not have been applied yet.
        QVERIFY(
            kWaitFor([&] { return details().size() == 2 && !screen->loadCycle().isLoading(); }));
        // A failed reload leaves the detail already shown in place; the failure pane is for a
        // screen that has nothing to show.
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->findChild<KPageHero *>(QStringLiteral("stock-item-hero")));
        // The message about the movement stays too, since the movement itself succeeded.
        QCOMPARE(m_env->snack(), QStringLiteral("L:move_done"));
    }

    void overlappingLoadsShowTheNewer()
    {
        StockItemScreen *screen = open(5);
        Held held;
        // Keeps the exchanges unanswered, so the test decides which of two loads ends first.
        m_env->server->onRaw("GET", kItemPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The newer request is answered first, with 20, and the older one after it, with 10. The
        // late answer must be dropped.
        held.at(1)->respondJson(200, itemFive(QStringLiteral("20")));
        QVERIFY(kWaitFor([&] { return screen->page()->item.qty == u"20"; }));
        held.at(0)->respondJson(200, itemFive(QStringLiteral("10")));
        // Gives the late answer time to arrive. Without this the last check could pass before the
        // answer had a chance to overwrite the 20.
        QVERIFY(kSettle());
        QCoreApplication::processEvents();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QCOMPARE(screen->page()->item.qty, QStringLiteral("20"));
    }

    void qrDialogShowsTheItemCode()
    {
        StockItemScreen *screen = open(5);
        press(screen, QStringLiteral("L:qr"));
        QVERIFY(kWaitFor(
            [&] { return m_env->window->findChild<QWidget *>(QStringLiteral("stock-item-qr")); }));
        QWidget *dialog = m_env->window->findChild<QWidget *>(QStringLiteral("stock-item-qr"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("stock-item-qr-title"))->text(),
                 QStringLiteral("Chapa xadrez"));
        const QImage shown =
            dialog->findChild<QLabel *>(QStringLiteral("stock-item-qr-code"))->pixmap().toImage();
        const QImage grey = shown.convertToFormat(QImage::Format_Grayscale8);
        // The view does not copy the pixels, so the grey image must live as long as the view is
        // read. The line length is passed because QImage pads its lines to a multiple of four
        // bytes.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                    ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        QCOMPARE(QString::fromStdWString(ZXing::ReadBarcode(view).text()), kItemQr);

        // A click beside the dialog leaves it; its close button closes it.
        QWidget *scrim = m_env->window->findChild<QWidget *>(QStringLiteral("stock-item-qr-scrim"));
        QVERIFY(scrim);
        // A point close to the corner of the scrim lies outside the dialog in the middle.
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        // The overlay is still counted after the events have run, so the click beside it did not
        // close it.
        QCOMPARE(m_env->overlays()->count(), 1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("stock-item-qr-close")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }

    void qrImageOfAnyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("url") << kItemQr << true;
        QTest::newRow("empty") << QString() << false;
        // At level M a QR code holds at most 2331 bytes, so 5000 letters cannot be encoded.
        QTest::newRow("too long") << QString(5000, QLatin1Char('x')) << false;
    }
    void qrImageOfAnyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        const QImage image = kQrImage(text, 200);
        // The image has the size asked for even when there is no code to draw, so a layout need
        // not handle that case.
        QCOMPARE(image.size(), QSize(200, 200));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                    ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view);
        QCOMPARE(result.isValid(), readable);
        if (readable) {
            QCOMPARE(QString::fromStdWString(result.text()), text);
            // M is the level used when the caller names none; the next test asks for L.
            QCOMPARE(QString::fromStdWString(result.ecLevel()), QStringLiteral("M"));
        } else {
            // A text that cannot be encoded gives a white image; the centre is checked because a
            // drawn code would reach there.
            QCOMPARE(grey.pixelColor(100, 100), QColor(Qt::white));
        }
    }

    void qrImageTakesItsLevelAndMargin()
    {
        const QString payload = QStringLiteral("OS-ID:5|Kenji Mori|2026");
        const QImage image = kQrImage(payload, 220, KQrLevel::L, 10);
        QCOMPARE(image.size(), QSize(220, 220));
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                    ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view);
        QVERIFY(result.isValid());
        QCOMPARE(QString::fromStdWString(result.text()), payload);
        QCOMPARE(QString::fromStdWString(result.ecLevel()), QStringLiteral("L"));
        // The quiet margin: nothing dark within 10 px of an edge, and the code close to it.
        const int modules = kQrModules(payload, KQrLevel::L).width();
        // Starts at the image's width, beyond any pixel, so an image with nothing dark in it fails
        // the last check.
        int first = 220;
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 220; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    // The allowed columns and rows run from 10 to 209, which leaves 200 px for the
                    // code.
                    QVERIFY(x >= 10 && y >= 10 && x < 210 && y < 210);
                    first = std::min(first, x);
                }
        // A centred code drawn in whole pixels per module leaves over fewer pixels than it has
        // modules, half of them on each side. For 25 modules the first dark column may be at most
        // 10 + 12 = 22.
        QVERIFY(first <= 10 + modules / 2);
    }

    void printOpensTheStockCardsDialog()
    {
        StockItemScreen *screen = open(5);
        press(screen, QStringLiteral("L:print"));
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiPrintDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Chapa xadrez"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")),
                          Qt::LeftButton);
        // Looks for the request by its kind, because the dialog may send others to the same path.
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &r : m_env->server->requestsTo(kItemPdf)) {
                if (r.queryValue(QStringLiteral("kind")) == u"stock_cards")
                    return true;
            }
            return false;
        }));
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kItemPdf)) {
            if (r.queryValue(QStringLiteral("kind")) != u"stock_cards")
                continue;
            // The item's id and its raw "type" value go into the request, not the translated type
            // label.
            QCOMPARE(r.queryValue(QStringLiteral("ids")), QStringLiteral("5"));
            QCOMPARE(r.queryValue(QStringLiteral("stock_type")), QStringLiteral("raw_material"));
        }
    }

    void editResultDecides_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("loads");
        QTest::addColumn<bool>("closed");
        // The loads count includes the one that opened the screen. A result of -1 closes the item
        // without loading it again, the saved id 5 brings a second load, and no result leaves
        // everything as it was.
        QTest::newRow("deleted") << QVariant(-1) << 1 << true;
        QTest::newRow("saved") << QVariant(5) << 2 << false;
        QTest::newRow("none") << QVariant() << 1 << false;
    }
    void editResultDecides()
    {
        QFETCH(QVariant, result);
        QFETCH(int, loads);
        QFETCH(bool, closed);
        StockItemScreen *screen = open(5);
        // Becomes null when the screen is deleted, so it can be asked after the point where the
        // plain pointer may no longer be used.
        QPointer<StockItemScreen> alive(screen);
        press(screen, QStringLiteral("L:edit"));
        // The edit page opens on top of the item, and popping it too early would remove the item
        // screen instead.
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() != screen; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("StockEditScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 5);
        // Stands in for the edit screen closing with its result.
        m_env->navigator->pop(result);
        QVERIFY(
            kWaitFor([&] { return closed ? alive.isNull() : m_env->navigator->top() == screen; }));
        if (loads > 1)
            QVERIFY(kWaitFor([&] { return details().size() == loads; }));
        // Leaves time for a load that should not happen. Without it the count of 1 would be
        // checked before a wrong reload could show up.
        QVERIFY(kSettle());
        QCOMPARE(details().size(), loads);
        QCOMPARE(alive.isNull(), closed);
    }

    void openWebHandsTheLinkOver()
    {
        // Has to exist before the button is pressed, so that it receives the link.
        KUrlRecorder recorder;
        StockItemScreen *screen = open(5);
        press(screen, QStringLiteral("Open in BRISEL"));
        // Comparing the whole list also shows that the link was opened once.
        QCOMPARE(recorder.urls, (QList<QUrl>{QUrl(kItemWeb)}));
    }

    void closedWhileLoadingAppliesNothing()
    {
        Held held;
        m_env->server->onRaw("GET", kItemPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        auto *made = new StockItemScreen(5);
        // Tells when the navigator has really deleted the screen, which is what the rest of the
        // test depends on.
        QPointer<QWidget> screen(made);
        m_env->navigator->push(made);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        // The answer is held back until the screen is gone, so it arrives for a receiver that no
        // longer exists.
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        held.at(0)->respondJson(200, itemFive());
        QVERIFY(kSettle());
        // Getting this far without a crash is part of the check; the depth shows that the late
        // answer opened nothing either.
        QCOMPARE(m_env->navigator->depth(), 1);
    }
};

QTEST_MAIN(TstStockItem)
#include "tst_stock_item.moc"
