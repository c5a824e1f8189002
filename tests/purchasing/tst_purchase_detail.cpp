/*
 * Drives a PurchaseDetailScreen inside a test window against a scripted local HTTP server, then
 * checks widget texts, posted bodies, snacks and opened addresses. A test first calls open() with
 * the purchase as JSON, then scripts the server's answer, clicks widgets found by their object
 * names and polls with kWaitFor until the effect shows. The shared state is m_env, which holds the
 * window, the server, the overlays and the recorded screens. It is built by open() and dropped by
 * cleanup(), so the server and the window lookups are usable only after open(). Tests with a _data
 * twin run once per row, each time with a fresh environment.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/purchasing/purchase_detail_screen.h"
#include "screens/purchasing/purchasing.h"
#include "ui/kit/action_button.h"
#include "ui/kit/record_list.h"
#include "viewers/pdf_preview_page.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

namespace {

// The same path serves to script the answer and to count the requests that arrived, so both sides
// of a test always agree on it.
const QString kEdit = QStringLiteral("/api/mobile/brisel/v1/purchase_received_edit.php");
const QString kSentOrder = QStringLiteral("/api/mobile/brisel/v1/purchase_sent_order.php");

// The labels handed to the screen come from the board fixture, whatever language open() is given.
kjson::Object labels()
{
    return kjson::object(kFixtureJson(QStringLiteral("purchasing/board.json")).as_object(),
                         "labels");
}

// The parse result is dereferenced at once, so the input has to be valid JSON with an object at
// its root.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Builds a real PDF in memory, for the one row that expects a preview to open.
QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope matters. The painter is destroyed before the writer, which ends the
        // painting and completes the document, and only then are the buffer's bytes read. Reading
        // them inside the scope could return an unfinished PDF.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(200, 200, QStringLiteral("PO"));
    }
    return buffer.data();
}

} // namespace

/// One purchase: the correction of a received quantity and price (what is posted, what the row
/// shows after it, a locked quantity, a refusal, a busy dialog), the sent order's fetch and
/// preview, and the store links (asked first, copied, opened, trusted ones opened at once).
class TstPurchaseDetail : public QObject {
    Q_OBJECT
private:
    // Null until open() runs. A second open() in the same test would replace the environment, and
    // with it the server and its scripts.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Builds the environment, signs in, then creates and pushes the screen. The sign-in comes
    // first because the history line of a correction carries the signed-in name, here Ana Lima.
    // The push is detached rather than awaited; the wait for a top screen is what lets the test go
    // on.
    PurchaseDetailScreen *open(const QByteArray &purchase, const char *lang = "en")
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, lang);
        kAwait(KSession::instance().signIn("T", parsed(R"({"id":7,"name":"Ana Lima"})")));
        auto *screen = new PurchaseDetailScreen(parsed(purchase), labels());
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([&] { return m_env->top() != nullptr; });
        return screen;
    }
    // Searches from the window, not from the screen, which is how the tests reach the dialogs.
    // Gives null when no child has both this type and this name.
    template <typename T>
    T *inWindow(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    /// Opens the correction of part `id` and waits for its fields.
    QLineEdit *openCorrection(PurchaseDetailScreen *screen, int id)
    {
        auto *button =
            screen->findChild<QAbstractButton *>(QStringLiteral("received-edit-%1").arg(id));
        // An item without a correction button gives null, and so does a dialog that does not
        // appear in time. Callers therefore QVERIFY the result before they use the fields.
        if (!button)
            return nullptr;
        button->click();
        kWaitFor([&] { return inWindow<QLineEdit>(QStringLiteral("received-edit-qty")); });
        return inWindow<QLineEdit>(QStringLiteral("received-edit-qty"));
    }
    /// A click on the scrim of the correction dialog, at its top left corner.
    void clickOutside() const
    {
        auto *scrim = inWindow<QWidget>(QStringLiteral("received-edit-scrim"));
        // A failing QVERIFY leaves only this helper. The calling test runs on, although it is
        // already marked as failed.
        QVERIFY(scrim);
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
    }
    // The item argument is the position in the items array, not the id: the item with id 31 is
    // read with 0. Each item has a list of its own, whose first row is the item. A missing list or
    // row gives an empty string, so the call can be polled inside kWaitFor.
    static QString subtitle(PurchaseDetailScreen *screen, int item)
    {
        auto *list =
            screen->findChild<KRecordList *>(QStringLiteral("purchase-item-list-%1").arg(item));
        return list && list->rowData(0) ? list->rowData(0)->subtitle : QString();
    }

private slots:
    // Qt Test calls this after each test and each data row, also after a failed one, so no server
    // script or open dialog reaches the next run.
    void cleanup() { m_env.reset(); }

    // The rows fix how a comma is read. Followed by three digits it groups thousands, so 1,000 is
    // posted as 1000. In a quantity, 1,5 is a decimal and is posted as 1.5. The amount is quantity
    // times price: 1.5 at 1,200 gives ¥1,800.
    void correctionReadsGroupedAndDecimalCommas_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QByteArray>("posted");
        QTest::newRow("thousands in the price")
            << "2"
            << "1,000"
            << "Valor: ¥2,000"
            << QByteArray(
                   "{\"part_id\":31,\"quantity\":\"2\",\"unit_price\":\"1000\",\"note\":\"\"}");
        QTest::newRow("a decimal comma in the quantity")
            << "1,5"
            << "1,200"
            << "Valor: ¥1,800"
            << QByteArray(
                   "{\"part_id\":31,\"quantity\":\"1.5\",\"unit_price\":\"1200\",\"note\":\"\"}");
        QTest::newRow("thousands in the quantity")
            << "1,000"
            << "3"
            << "Valor: ¥3,000"
            << QByteArray(
                   "{\"part_id\":31,\"quantity\":\"1000\",\"unit_price\":\"3\",\"note\":\"\"}");
        // A price of 1,5 is neither grouped thousands nor a whole yen amount. The amount shows ¥0,
        // and the text is posted just as it was typed, which leaves the decision to the server.
        QTest::newRow("yen take no decimals")
            << "2"
            << "1,5"
            << "Valor: ¥0"
            << QByteArray(
                   "{\"part_id\":31,\"quantity\":\"2\",\"unit_price\":\"1,5\",\"note\":\"\"}");
    }
    void correctionReadsGroupedAndDecimalCommas()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QByteArray, posted);
        PurchaseDetailScreen *screen =
            open("{\"ref\":\"PO-3\",\"items\":[{\"id\":31,\"name\":\"Chapa\","
                 "\"qty\":\"2\",\"received_qty\":\"1\",\"unit_price\":\"¥900\","
                 "\"can_edit_received\":true,\"edit_qty\":\"1\","
                 "\"edit_price\":\"900\"}]}");
        // The answer has to be scripted before the save click, which is what sends the request.
        m_env->server->on("POST", kEdit, KScript::json(200, "{\"ok\":true}"));
        QLineEdit *field = openCorrection(screen, 31);
        QVERIFY(field);
        field->setText(qty);
        inWindow<QLineEdit>(QStringLiteral("received-edit-price"))->setText(price);
        // Compared without waiting, so the amount label has to be updated while setText() runs,
        // before anything is saved.
        QCOMPARE(inWindow<QLabel>(QStringLiteral("received-edit-amount"))->text(), amount);
        inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kEdit).size() == 1; }));
        // The body is compared byte for byte. The order of the keys counts, and quantity and price
        // have to be strings while a numeric id stays a number.
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kEdit).first()), posted);
    }

    void correctionPostsTheTypedValuesAndShowsThem()
    {
        PurchaseDetailScreen *screen = open(R"({"ref":"PO-3","items":[{"id":31,"name":"Chapa",
            "qty":"2","received_qty":"1","unit_price":"¥900","total":"¥1,800",
            "can_edit_received":true,"edit_qty":"1","edit_price":"900","unit":"unit"}]})");
        // The server's message must not reach the user on success; the snack checked further down
        // has a text of its own.
        m_env->server->on("POST", kEdit, KScript::json(200, R"({"ok":true,"message":"ignored"})"));
        // Received over ordered quantity, unit price and total, as the purchase JSON gave them.
        // This is the state the correction has to replace.
        QCOMPARE(subtitle(screen, 0), QStringLiteral("Qtd. 1/2  ¥900  = ¥1,800"));
        QLineEdit *qty = openCorrection(screen, 31);
        QVERIFY(qty);
        QCOMPARE(qty->text(), QStringLiteral("1"));
        QCOMPARE(inWindow<QLabel>(QStringLiteral("received-edit-qty-caption"))->text(),
                 QStringLiteral("Qtd."));
        qty->setText(QStringLiteral("2,5"));
        inWindow<QLineEdit>(QStringLiteral("received-edit-price"))->setText(QStringLiteral("1000"));
        QCOMPARE(inWindow<QLabel>(QStringLiteral("received-edit-amount"))->text(),
                 QStringLiteral("Valor: ¥2,500"));
        inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->click();
        // The dialog closes once the server has accepted, so an overlay count of 0 also means that
        // the request has arrived.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        const QList<KLocalHttpRequest> posts = m_env->server->requestsTo(kEdit);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(kBodyOf(posts[0]),
                 QByteArray(R"({"part_id":31,"quantity":"2.5","unit_price":"1000","note":""})"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Correção de recebimento"; }));
        QVERIFY(kWaitFor([&] { return subtitle(screen, 0).startsWith(u"Qtd. 2.5/"); }));
        // The answer carries no quantity or price, so the new text has to come from the typed
        // values. Both sides of the quantity become 2.5, although 2 were ordered, and the total is
        // 2.5 × 1000 = 2,500.
        QCOMPARE(subtitle(screen, 0), QStringLiteral("Qtd. 2.5/2.5  ¥1,000  = ¥2,500"));
        auto *line = screen->findChild<QLabel *>(QStringLiteral("received-edit-history-0"));
        QVERIFY(line);
        // The line added after a save leaves the old values blank, hence nothing before either
        // arrow. Its price is the posted 1000 without grouping, unlike the ¥1,000 in the row.
        static const QRegularExpression shape(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) \\d{2}:\\d{2} Ana Lima : Qtd\\. →2\\.5 / "
                           "Preço unit\\. ¥→¥1000$"));
        const QRegularExpressionMatch m = shape.match(line->text());
        QVERIFY2(m.hasMatch(), qPrintable(line->text()));
        // A difference of one day is accepted because midnight may pass between the stamping of
        // the line and this check.
        QVERIFY(QDate::fromString(m.captured(1), Qt::ISODate).daysTo(QDate::currentDate()) <= 1);
    }

    // With a price of 0 the row drops both the price and the total, including the ¥10 and ¥40 it
    // was loaded with. Only the quantity is left: the untouched 4 from edit_qty, shown as 4/4.
    void priceZeroShowsNeitherPriceNorTotal()
    {
        PurchaseDetailScreen *screen = open(R"({"items":[{"id":5,"qty":"4","received_qty":"0",
            "unit_price":"¥10","total":"¥40","can_edit_received":true,"edit_qty":"4",
            "edit_price":"10"}]})");
        // An empty object with status 200 is enough for the correction to count as accepted; no ok
        // field is needed.
        m_env->server->on("POST", kEdit, KScript::json(200, R"({})"));
        QVERIFY(openCorrection(screen, 5));
        inWindow<QLineEdit>(QStringLiteral("received-edit-price"))->setText(QStringLiteral("0"));
        inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->click();
        QVERIFY(kWaitFor([&] { return subtitle(screen, 0) == u"Qtd. 4/4"; }));
    }

    // A locked quantity cannot be edited, yet the request still has to carry it: the 3 from
    // edit_qty is posted along with the price.
    void lockedQuantityIsStillPosted()
    {
        PurchaseDetailScreen *screen = open(R"({"items":[{"id":6,"can_edit_received":true,
            "qty_locked":true,"edit_kind":"asset","unit":"kg","edit_qty":"3","edit_price":"50"}]})");
        m_env->server->on("POST", kEdit, KScript::json(200, R"({})"));
        QLineEdit *qty = openCorrection(screen, 6);
        QVERIFY(qty);
        QVERIFY(qty->isReadOnly());
        QCOMPARE(inWindow<QLabel>(QStringLiteral("received-edit-locked"))->text(),
                 QStringLiteral("Ativo travado"));
        // A unit such as kg is added to the caption in brackets, whereas the unit named "unit" in
        // the earlier test leaves plain "Qtd.".
        QCOMPARE(inWindow<QLabel>(QStringLiteral("received-edit-qty-caption"))->text(),
                 QStringLiteral("Qtd. (kg)"));
        // Real key presses are needed here, because setText() changes a read-only QLineEdit too
        // and would prove nothing.
        QTest::keyClicks(qty, QStringLiteral("9"));
        QCOMPARE(qty->text(), QStringLiteral("3"));
        inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kEdit).size() == 1; }));
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kEdit)[0]),
                 QByteArray(R"({"part_id":6,"quantity":"3","unit_price":"50","note":""})"));
    }

    void refusalKeepsTheDialogAndTheValues()
    {
        PurchaseDetailScreen *screen = open(
            R"({"items":[{"id":"p-7","can_edit_received":true,"edit_qty":"1","edit_price":"9"}]})");
        m_env->server->on("POST", kEdit,
                          KScript::json(422, R"({"message":"Quantidade inválida"})"));
        // This id is a string, and openCorrection() takes an int, so the dialog is opened by hand.
        // The id also has to be posted as a string, "p-7".
        auto *button = screen->findChild<QAbstractButton *>(QStringLiteral("received-edit-p-7"));
        QVERIFY(button);
        button->click();
        QVERIFY(kWaitFor([&] { return inWindow<QLineEdit>(QStringLiteral("received-edit-qty")); }));
        // The negative quantity is sent as typed; it is the server's 422 that refuses it. The note
        // loses its outer spaces, so " x " is posted as "x".
        inWindow<QLineEdit>(QStringLiteral("received-edit-qty"))->setText(QStringLiteral("-1"));
        inWindow<QLineEdit>(QStringLiteral("received-edit-note"))->setText(QStringLiteral(" x "));
        inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->click();
        // Looked up before the answer arrives, so the label has to exist from the start and stay
        // hidden until there is an error. If it were missing, the null test below would make the
        // wait time out rather than crash.
        auto *error = inWindow<QLabel>(QStringLiteral("received-edit-error"));
        QVERIFY(kWaitFor([&] { return error && !error->isHidden(); }));
        QCOMPARE(error->text(), QStringLiteral("Quantidade inválida"));
        QCOMPARE(m_env->overlays()->count(), 1);
        QCOMPARE(inWindow<QLineEdit>(QStringLiteral("received-edit-qty"))->text(),
                 QStringLiteral("-1"));
        // Save has to be enabled again after a refusal, so that the user can correct the value and
        // retry.
        QVERIFY(inWindow<QAbstractButton>(QStringLiteral("received-edit-save"))->isEnabled());
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kEdit)[0]),
                 QByteArray(R"({"part_id":"p-7","quantity":"-1","unit_price":"9","note":"x"})"));
        // A click outside closes the idle dialog without a result; the item is unchanged.
        clickOutside();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // Handles what is still queued, so that a late snack would be seen by the next check.
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(screen->purchase()->items[0].editQty, QStringLiteral("1"));
    }

    void savingDialogStaysOpen()
    {
        PurchaseDetailScreen *screen = open(
            R"({"items":[{"id":8,"can_edit_received":true,"edit_qty":"1","edit_price":"9"}]})");
        // The delayed answer keeps the request in flight long enough to test the dialog while it
        // is busy.
        m_env->server->on("POST", kEdit, KScript::json(200, R"({})").withDelay(300));
        QVERIFY(openCorrection(screen, 8));
        auto *save = inWindow<QAbstractButton>(QStringLiteral("received-edit-save"));
        save->click();
        QVERIFY(kWaitFor([&] { return !save->isEnabled(); }));
        QVERIFY(!inWindow<QAbstractButton>(QStringLiteral("received-edit-cancel"))->isEnabled());
        // While saving, neither a click on the scrim nor a second click on save may have an
        // effect. The overlay count shows that the dialog stayed, and the single request at the
        // end shows that nothing was posted twice.
        clickOutside();
        save->click();
        kDrainEvents();
        QCOMPARE(m_env->overlays()->count(), 1);
        // Once the answer arrives the dialog closes by itself.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QCOMPARE(m_env->server->requestsTo(kEdit).size(), 1);
    }

    // Of the four entries in the JSON the first three are shown, in the order given. Missing
    // fields stay blank around the arrows, and a note follows after a dash only where there is
    // one.
    void historyShowsThreeLines()
    {
        PurchaseDetailScreen *screen = open(R"({"items":[{"id":9,"can_edit_received":true,
            "edit_history":[
              {"at":"2026-12-01 09:00","by":"Kenji","qty_from":"3","qty_to":"2","price_from":"5",
               "price_to":"5"},
              {"at":"b","by":"c","note":"avaria"},{"at":"3"},{"at":"4"}]}]})");
        QStringList lines;
        // Probes more indexes than the three expected lines, so a fourth or fifth one would make
        // the count fail.
        for (int i = 0; i < 5; ++i)
            if (auto *line =
                    screen->findChild<QLabel *>(QStringLiteral("received-edit-history-%1").arg(i)))
                lines << line->text();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("2026-12-01 09:00 Kenji : Qtd. 3→2 / Preço unit. ¥5→¥5"));
        QCOMPARE(lines[1], QStringLiteral("b c : Qtd. → / Preço unit. ¥→¥ — avaria"));
        auto *list = screen->findChild<KRecordList *>(QStringLiteral("purchase-item-list-0"));
        QStringList chips;
        // The row comes as an optional, so it is checked before its chips are read. An item with a
        // history has to carry the "Corrigido" chip.
        const std::optional<KRecordRowData> row = list->rowData(0);
        QVERIFY(row);
        for (const KMetaChipData &chip : row->chips)
            chips << chip.label;
        QVERIFY(chips.contains(QStringLiteral("Corrigido")));
    }

    void heroShowsTheCaseAndTheRejection()
    {
        PurchaseDetailScreen *screen = open(R"({"ref":"PO-5","ticket_id":"42","ticket_code":"T-42",
            "ticket_title":"Linha 2","rejected":true,"rejected_stage":" Diretor ","items":[]})");
        m_env->recordScreens();
        auto *rejected = screen->findChild<QWidget *>(QStringLiteral("purchase-rejected"));
        QVERIFY(rejected);
        // This local hides the member function open() for the rest of the test.
        KActionButton *open = nullptr;
        for (KActionButton *button : screen->findChildren<KActionButton *>())
            if (button->action().label == S::t(QStringLiteral("quotes_open_case")))
                open = button;
        QVERIFY(open);
        QCOMPARE(screen->findChildren<KActionButton *>().size(), 1); // no sent order
        open->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TicketDetailScreen"));
        // The ticket id was the string "42" in the purchase and has to reach the ticket screen as
        // the number 42.
        QCOMPARE(kjson::serialize(m_env->made[0].values),
                 QByteArray(R"({"ticket":42,"focusStage":"","material":0})"));
    }

    // The snack column also selects the branch. Empty means that a preview is expected,
    // md_pdf_failed is a translation key, and any other text is the server's own message, expected
    // word for word.
    void sentOrderIsShownOnlyAsAPdf_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("pdf") << 200 << QByteArray("application/pdf") << onePagePdf() << QString();
        // The space after \x04 ends the hex escape. Without it the "a" of "archive", itself a hex
        // digit, would be read as part of the escape.
        QTest::newRow("an archive is no document")
            << 200 << QByteArray("application/zip") << QByteArray("PK\x03\x04 archive")
            << QStringLiteral("md_pdf_failed");
        QTest::newRow("a calendar file is no document")
            << 200 << QByteArray("text/calendar") << QByteArray("BEGIN:VCALENDAR")
            << QStringLiteral("md_pdf_failed");
        QTest::newRow("the server's reason")
            << 404 << QByteArray("application/json") << QByteArray(R"({"message":"Sem pedido"})")
            << QStringLiteral("Sem pedido");
    }
    void sentOrderIsShownOnlyAsAPdf()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        open(R"({"ref":"PO-88","sent_order_part":88,"items":[]})");
        m_env->server->on("GET", kSentOrder, KScript::raw(status, contentType, body));
        auto *hero = m_env->window->findChild<QWidget *>(QStringLiteral("purchase-detail-hero"));
        QVERIFY(hero);
        KActionButton *action = nullptr;
        for (KActionButton *button : hero->findChildren<KActionButton *>())
            if (button->action().label == u"Pedido enviado")
                action = button;
        QVERIFY(action);
        action->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kSentOrder).size() == 1; }));
        // The number sent is the purchase's sent_order_part.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kSentOrder)[0]),
                 QStringLiteral("part_id=88"));
        if (snack.isEmpty()) {
            KPdfPreviewPage *preview = nullptr;
            // The lambda stores the result of its last search in preview, so the pointer is set
            // once the wait succeeds. The purchase's ref gives both the title and, with .pdf
            // added, the file name.
            QVERIFY(kWaitFor([&] {
                return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr;
            }));
            QCOMPARE(preview->title(), QStringLiteral("PO-88"));
            QCOMPARE(preview->fileName(), QStringLiteral("PO-88.pdf"));
            return;
        }
        // The key is translated here and not in the data function, which runs before open() has
        // set up the language.
        const QString expected = snack == u"md_pdf_failed" ? S::t(snack) : snack;
        QVERIFY(kWaitFor([&] { return m_env->snack() == expected; }));
        // A failure shows a red snack and leaves neither a preview page nor an overlay behind.
        QCOMPARE(m_env->snackColour(), QColor(KTone::kRed700));
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
        QCOMPARE(m_env->overlays()->count(), 0);
    }

    void shopLinkAsksFirst_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("copied");
        QTest::newRow("pt") << "pt"
                            << "Abrir o site da loja?"
                            << "Link copiado";
        // Spanish has no texts of its own for this dialog, so the English ones are expected.
        QTest::newRow("es reads English") << "es"
                                          << "Open the store website?"
                                          << "Link copied";
    }
    void shopLinkAsksFirst()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, copied);
        const QByteArray code = lang.toLatin1();
        // The link has spaces around it on purpose. The dialog, the clipboard and the opened
        // address all have to show it trimmed.
        PurchaseDetailScreen *screen = open(
            "{\"items\":[{\"id\":1,\"link\":\" https://www.shop.example/item/9 \"}]}", code.data());
        // In place before the first click, so that an opened address ends up in urls, where it can
        // be counted.
        KUrlRecorder recorder({QStringLiteral("https"), QStringLiteral("http")});
        auto *list = screen->findChild<KRecordList *>(QStringLiteral("purchase-item-list-0"));
        QVERIFY(list->rowData(0)->tappable);
        // The same row is clicked three times, once each for copy, open and cancel, so it has to
        // outlive the dialogs.
        auto *row = qobject_cast<QAbstractButton *>(list->rowWidget(0));
        row->click();
        QVERIFY(
            kWaitFor([&] { return inWindow<QWidget>(QStringLiteral("purchase-link-dialog")); }));
        QCOMPARE(inWindow<QLabel>(QStringLiteral("purchase-link-title"))->text(), title);
        QCOMPARE(inWindow<QLabel>(QStringLiteral("purchase-link-address"))->text(),
                 QStringLiteral("https://www.shop.example/item/9"));
        inWindow<QAbstractButton>(QStringLiteral("purchase-link-copy"))->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == copied; }));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("https://www.shop.example/item/9"));
        // Copying must not open the address as well.
        QVERIFY(recorder.urls.isEmpty());

        row->click();
        QVERIFY(kWaitFor([&] { return inWindow<QWidget>(QStringLiteral("purchase-link-open")); }));
        inWindow<QAbstractButton>(QStringLiteral("purchase-link-open"))->click();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 1; }));
        QCOMPARE(recorder.urls[0], QUrl(QStringLiteral("https://www.shop.example/item/9")));

        row->click();
        QVERIFY(
            kWaitFor([&] { return inWindow<QWidget>(QStringLiteral("purchase-link-cancel")); }));
        inWindow<QAbstractButton>(QStringLiteral("purchase-link-cancel"))->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // An address opened late would be recorded by now. The count stays at the one from the
        // second round, so cancelling opened nothing.
        kDrainEvents();
        QCOMPARE(recorder.urls.size(), 1);
    }

    // The first link goes straight to PurchasesScreen, with the tab taken from its query, and
    // shows no dialog. The others make no tappable row: a mailto address, an address without a
    // scheme, one with an empty host, and an item without a link.
    void trustedLinkOpensNativelyAndOthersAreNoLinks()
    {
        PurchaseDetailScreen *screen =
            open("{\"items\":[{\"id\":1,\"link\":"
                 "\"https://acme.brisel.test/modules/financeiro/itens_buy?tab=received\"},"
                 "{\"id\":2,\"link\":\"mailto:x@y\"},{\"id\":3,\"link\":\"www.shop.com\"},"
                 "{\"id\":4,\"link\":\"https:///x\"},{\"id\":5}]}");
        // mailto is recorded too, so that opening the second item's link would not go unnoticed.
        KUrlRecorder recorder(
            {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto")});
        m_env->recordScreens();
        // Indexes 1 to 4 are the items with ids 2 to 5; index 0 is the link that does open.
        for (int i = 1; i < 5; ++i) {
            auto *list =
                screen->findChild<KRecordList *>(QStringLiteral("purchase-item-list-%1").arg(i));
            QVERIFY2(!list->rowData(0)->tappable, qPrintable(QString::number(i)));
        }
        auto *list = screen->findChild<KRecordList *>(QStringLiteral("purchase-item-list-0"));
        qobject_cast<QAbstractButton *>(list->rowWidget(0))->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("PurchasesScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "tab"), QStringLiteral("received"));
        QVERIFY(!inWindow<QWidget>(QStringLiteral("purchase-link-dialog")));
        QVERIFY(recorder.urls.isEmpty());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the generated .moc has to be included
// after the class for its meta-object code to be built.
QTEST_MAIN(TstPurchaseDetail)
#include "tst_purchase_detail.moc"
