/*
 * Runs the receive dialog and the flows that open it in a real window, with a loopback server
 * answering the HTTP calls and test doubles for the camera, the file chooser and the delivery-note
 * reader. A typical test sets up the server's answers, shows a dialog through open() or starts a
 * flow on a TestHost, waits until the dialog can send, then clicks and compares the posted form
 * fields and the way the overlay closed. Each test gets a fresh environment from init(), while the
 * camera, file picker, screen recorder and stock operator are process-wide and are reset around
 * it. Server routes have to be set before the dialog opens, because it asks for its destinations
 * straight away.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "dadi/dadi.h"
#include "dadi/dadi_print_dialog.h"
#include "multipart.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/receive_dialog.h"
#include "screens/field_pages/receive_flow.h"
#include "screens/purchasing/receipt_detail_screen.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/image_picker.h"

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

// Destination lookups (GET) and receipts (POST) share this path, so the tests tell them apart by
// method.
const QString kReceipts = QStringLiteral("/api/mobile/brisel/v1/receipts_page.php");
const QString kOperator = QStringLiteral("/api/mobile/v1/stock.php");
const QString kPrintPdf = QStringLiteral("/api/mobile/v1/print_pdf.php");

// The text has to be a well-formed JSON object: the parse result is dereferenced without a check,
// which suits the literals used here.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The labels the dialog and its result read.
kjson::Object labels()
{
    return obj(R"({"purchase_receiving_confirm_title":"Confirm receipt",
        "purchase_receipts_receive_order":"Receive order","close":"Close",
        "purchase_receipts_step_what":"What arrived","purchase_receipts_fact_pending":"Pending",
        "purchase_receipts_items_count":"%d items","financial_buy_items_col_arrival":"Arrival",
        "purchase_receiving_qty_label":"Quantity","purchase_receipts_qty_all":"All",
        "purchase_receiving_partial_hint":"Only in full","purchase_receiving_doc":"Delivery note",
        "ddf_take_photo":"Take photo","qos_btn_choose_file":"Choose file",
        "purchase_receipts_doc_pick":"No note","purchase_receiving_doc_hint":"Attach the note",
        "purchase_receipts_after_label":"Print the labels next","cancel":"Cancel",
        "purchase_receiving_confirm_btn":"Receive","purchase_receipts_sending":"Sending",
        "purchase_receipts_result_title":"Received!","logistics_print_label":"Print labels"})");
}

/// The destination answer of a part: a direct delivery to zone 5.
QByteArray destination(qint64 id, const char *defaults = R"({"kind":"direct","zone_id":5})")
{
    // The first arg() fills both %1 places and the second fills %2, so id 57 gives "id":57 and
    // "Part 57". The defaults go in as raw JSON and are decoded as UTF-8, which keeps a location
    // such as "Portão 3" intact.
    return QStringLiteral(R"({"items":[{"id":%1,"name":"Part %1","quantity":"2 pcs",
        "defaults":%2,"zones":[{"id":5,"label":"Dock","uses":["direct","asset"]}],
        "labels":{"receipt_destination_direct":"Direct"}}]})")
        .arg(id)
        .arg(QString::fromUtf8(defaults))
        .toUtf8();
}

// Collects the plain form fields and leaves file parts out. A body that is not multipart gives an
// empty map, and a name sent twice keeps its last value.
QMap<QString, QString> fieldsOf(const KLocalHttpRequest &request)
{
    QMap<QString, QString> out;
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        for (const KSamplePart &part : *parts) {
            if (!part.file)
                out.insert(part.name, QString::fromUtf8(part.value));
        }
    }
    return out;
}

// Keeps the order in which the parts were sent, which a map would lose. A file shows up as
// name=filename, for example receipt_document=nota.pdf, so one list comparison covers the fields,
// their order and the attachment.
QStringList partNames(const KLocalHttpRequest &request)
{
    QStringList names;
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        for (const KSamplePart &part : *parts)
            names.append(part.file ? part.name + u'=' + part.fileName : part.name);
    }
    return names;
}

/// What a shown overlay closed with.
struct Shown {
    // Tells "still open" from "closed without a result": a cancelled dialog leaves done true and
    // result empty.
    bool done = false;
    std::optional<QVariant> result;
};

// Runs detached from the test body, so it shares ownership of the result record instead of
// pointing into the test's stack.
QCoro::Task<void> showInto(KOverlayHost *host, QWidget *content, std::shared_ptr<Shown> out)
{
    KOverlayOptions options;
    // A click beside the dialog must not close it, or done could turn true without the action
    // under test.
    options.barrierDismissible = false;
    options.maxWidth = ReceiveDialog::kMaxWidth;
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(content, std::move(options));
    // The result is stored before done is raised, because the tests wait for done and then read
    // the result.
    out->result = co_await std::move(showing);
    out->done = true;
}

/// The camera's picture: a small plain image.
QCoro::Task<std::optional<QImage>> cameraShot(QWidget *)
{
    QImage shot(40, 30, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    co_return shot;
}

/// Hands back fixed files.
class FixedFiles final : public KFilePicker {
public:
    // Handed back whatever the pick options ask for, so a test can offer a file of a type the
    // dialog does not take and see the dialog itself pass it over.
    QStringList answer;
    // Returns a copy, so the same answer serves repeated picks until a test changes it.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

/// A page offering the receive flows: its payload, a count of silent reloads and of open
/// dialogs, and what it was asked to show.
class TestHost final : public QWidget, public ReceiveHost {
public:
    // Empty stands for a page with nothing loaded yet; the flows then have to end without opening
    // a dialog.
    std::optional<kjson::Object> payload;
    int reloads = 0;
    // The number of dialogs open now: it goes up in modalOpened() and down in modalClosed(), so it
    // has to be back at 0 once a flow has ended.
    int modals = 0;
    // The highest value modals ever reached. It shows an overlap of two dialogs even if the count
    // is back to normal when the test looks.
    int maxModals = 0;
    QList<qint64> hits;
    qint64 focus = 0;
    int shows = 0;

    std::optional<kjson::Object> receivePayload() const override { return payload; }
    void modalOpened() override { maxModals = std::max(maxModals, ++modals); }
    void modalClosed() override { --modals; }
    void reloadSilently() override { ++reloads; }
    // Finishes at once and only records the request; shows lets a test wait for the call and see
    // that it came once.
    QCoro::Task<void> showParts(QList<qint64> highlighted, qint64 focusId) override
    {
        hits = highlighted;
        focus = focusId;
        ++shows;
        co_return;
    }
    // Searches the items of each order and returns the first with this id, or nothing when the
    // payload no longer lists it. The payload must be set, since it is dereferenced unchecked.
    std::optional<kjson::Object> itemById(qint64 id) const override
    {
        for (const kjson::Object &order : kjson::objects(kjson::at(*payload, "orders"))) {
            for (const kjson::Object &item : kjson::objects(kjson::at(order, "items"))) {
                if (kjson::integer(item, "id") == id)
                    return item;
            }
        }
        return std::nullopt;
    }
};

/// The delivery-note reader a test stands in: it closes with what the test tells it.
class FakeOcr final : public QWidget {
public:
    explicit FakeOcr(kjson::Object values) : values(std::move(values))
    {
        setObjectName(QStringLiteral("fake-ocr"));
        setMinimumSize(200, 100);
    }
    // What the flow passed to the reader, kept so that the test can inspect the items and labels.
    kjson::Object values;
};

} // namespace

/// The receive dialog against a loopback server: the destination calls one after another,
/// the quantity controls, the receipt's fields under the operator's badge and its failures,
/// the delivery-note picture, the flows of a receiving page (result, print, delivery-note
/// reader) and the purchasing receipt page's entry.
class TstReceiveDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Registered with KFilePicker by address in init() and unregistered in cleanup(), so it has to
    // live as long as the test object and not just one test.
    FixedFiles m_files;
    // Shared by all tests of the run and removed with the test object. Tests that write nota.pdf
    // again simply replace the earlier one.
    QTemporaryDir m_dir;
    // A guarded pointer: it turns null when the overlay deletes the widget, so a later data row
    // never sees the reader of the row before.
    QPointer<FakeOcr> m_ocr;

    // Filters by method, since lookups and receipts arrive on the same path; the order of arrival
    // is kept.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kReceipts)) {
            if (r.method == method)
                out.append(r);
        }
        return out;
    }

    /// Serves the destination records of 57, 58, 61, 99 and an item 501.
    void serveDestinations()
    {
        // The id is echoed from the query, so whichever part a dialog asks for gets a matching
        // record with the default direct delivery to zone 5. An id that is missing or not a number
        // would read as 0.
        m_env->server->on("GET", kReceipts, [](const KLocalHttpRequest &r) {
            const qint64 id = r.queryValue(QStringLiteral("id")).toLongLong();
            return KScript::json(200, destination(id));
        });
    }

    // Returns while the dialog is still loading its destinations, so callers have to wait for
    // canSend() or destinationsLoaded() before they act. Pass a Shown to learn how the dialog
    // closed.
    ReceiveDialog *open(ReceiveInput input, std::shared_ptr<Shown> shown = {})
    {
        // Labels are filled in only when the caller brought none, which keeps a test free to
        // supply its own.
        if (input.labels.empty())
            input.labels = labels();
        auto *dialog = new ReceiveDialog(std::move(input));
        // showInto() writes to the record in any case, so a caller that does not care still needs
        // one.
        if (!shown)
            shown = std::make_shared<Shown>();
        kDetach(showInto(m_env->overlays(), dialog, shown), QStringLiteral("test"));
        return dialog;
    }

    // Input for receiving a single part. The hint is a suggested quantity and is left unset unless
    // a test gives one.
    static ReceiveInput item(const QByteArray &json, std::optional<double> hint = std::nullopt)
    {
        ReceiveInput input;
        input.item = obj(json);
        input.qtyHint = hint;
        return input;
    }
    // Input for receiving a whole order; the item stays unset, which is what makes the dialog take
    // the order's form.
    static ReceiveInput order(const QByteArray &json)
    {
        ReceiveInput input;
        input.order = obj(json);
        return input;
    }

    // Searches the whole subtree by object name and type, and returns null when nothing fits.
    // Several tests rely on that null to show that a control was not built at all.
    template <typename T>
    static T *child(QWidget *root, const char *name)
    {
        return root->findChild<T *>(QString::fromLatin1(name));
    }

    // The file is flushed and closed when the QFile goes out of scope, so the returned path can be
    // read at once. Existing content is overwritten.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

private slots:
    // Runs before each data row as well as each plain test, so rows cannot pass requests, picked
    // files or a camera on to each other.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860));
        KFilePicker::setInstance(&m_files);
        m_files.answer.clear();
        KImagePicker::setTestCamera(std::nullopt);
        KScreenRegistry::setRecorder({});
    }
    void cleanup()
    {
        KImagePicker::setTestCamera(std::nullopt);
        KFilePicker::setInstance(nullptr);
        // A badge left signed in would be sent with the next test's receipt, and operatorAsked()
        // depends on starting without one. An operator that was never created is left alone.
        if (StockOperator::hasInstance())
            StockOperator::instance().clear();
        // The window and server go last, after the global hooks have been taken back.
        m_env.reset();
    }

    // ---- destinations

    void destinationsOneAfterAnother()
    {
        // Keeps the exchanges unanswered, so the test decides when each lookup ends and can look
        // at the dialog in between.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kReceipts,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        ReceiveDialog *dialog = open(order(R"({"code":"PO-12","title":"Line 2","receivable":[57,58],
                           "items":[{"id":57,"name":"Bearing","pending":"8","unit":"pcs"},
                                    {"id":58,"name":"Belt","pending":"2","unit":""}]})"));
        // One request stays open on purpose while everything else settles. Had the dialog asked
        // for both parts at once, a second exchange would already be in held.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(held.at(0)->request()),
                 QStringLiteral("action=destination&id=57"));
        QVERIFY(child<QWidget>(dialog, "receive-dest-loading")->isVisible());
        held.at(0)->respondJson(200, destination(57));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(held.at(1)->request()),
                 QStringLiteral("action=destination&id=58"));
        // One of two destinations is known at this point, which is not enough to send the order.
        QVERIFY(!dialog->canSend());
        // The second record has zone 0 and a free-text location instead; the location has to reach
        // the form values of part 58 unchanged.
        held.at(1)->respondJson(200, destination(58, R"({"kind":"direct","zone_id":0,
                                                         "location":"Portão 3"})"));
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        QCOMPARE(dialog->destinations().size(), 2);
        QCOMPARE(dialog->values().value(58).location, QStringLiteral("Portão 3"));
        QVERIFY(child<QWidget>(dialog, "dest-57"));
        QVERIFY(child<QWidget>(dialog, "dest-58"));
        QCOMPARE(child<QLabel>(dialog, "receive-title")->text(),
                 QStringLiteral("Receive order · PO-12"));
        // For an order the pending fact counts its lines: "%d items" with two lines gives "2
        // items". A single part shows its quantity and unit there instead.
        QCOMPARE(child<QLabel>(dialog, "receive-fact-pending-value")->text(),
                 QStringLiteral("2 items"));
        // The overline is the label "Confirm receipt" put in capitals by the dialog.
        QCOMPARE(child<QLabel>(dialog, "receive-overline")->text(),
                 QStringLiteral("CONFIRM RECEIPT"));
        // An order offers no quantity control, in line with its receipt, which carries no
        // receive_qty field.
        QVERIFY(!child<QWidget>(dialog, "receive-qty"));
        QVERIFY(kUnnamedControls(dialog).isEmpty());
    }

    void nothingReceivable()
    {
        serveDestinations();
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog = open(order(R"({"code":"PO-12","receivable":[]})"), shown);
        // canSend() cannot serve as the signal here, since an order with nothing to receive never
        // becomes sendable.
        QVERIFY(kWaitFor([&] { return dialog->destinationsLoaded(); }));
        // Gives a lookup sent by mistake time to arrive before the requests are counted.
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 0);
        QVERIFY(dialog->destinations().isEmpty());
        QVERIFY(!child<QPushButton>(dialog, "receive-confirm")->isEnabled());
        QTest::mouseClick(child<QPushButton>(dialog, "receive-cancel"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        QVERIFY(!shown->result);
    }

    void minusStep_data()
    {
        QTest::addColumn<double>("pending");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Stepping down never goes below one: 0.5 stays 0.5 and 1 stays 1, because a step would
        // reach zero or less. 7.5 has room and becomes 6.5.
        QTest::newRow("below one") << 0.5 << "0.5"
                                   << "0.5";
        QTest::newRow("at the bottom") << 10.0 << "1"
                                       << "1";
        QTest::newRow("decimal") << 10.0 << "7.5"
                                 << "6.5";
        // Full-width digits with a comma have to be read as 7.5; the step then writes the result
        // back in plain digits with a point, "6.5".
        QTest::newRow("full-width comma") << 10.0 << QStringLiteral("７,５") << "6.5";
    }
    void minusStep()
    {
        QFETCH(double, pending);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        serveDestinations();
        kjson::Object line = obj(R"({"id":57,"name":"Bearing","partial_ok":true})");
        line["pending_value"] = pending;
        ReceiveInput input;
        input.item = line;
        ReceiveDialog *dialog = open(std::move(input));
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        auto *qty = child<QLineEdit>(dialog, "receive-qty");
        // Typed in directly, so the minus button starts from the text in the field and not from
        // the pending amount.
        qty->setText(typed);
        QTest::mouseClick(child<QToolButton>(dialog, "receive-qty-minus"), Qt::LeftButton);
        QCOMPARE(qty->text(), after);
    }

    void orderPostsTheChosenDestinations()
    {
        // The default is a direct delivery without a zone, while the only zone on offer, 3, takes
        // "asset" alone. Switching the kind therefore forces a choice of zone.
        m_env->server->on("GET", kReceipts, KScript::json(200, R"({"items":[{"id":57,
            "name":"Part 57","quantity":"2 pcs","defaults":{"kind":"direct","zone_id":0},
            "zones":[{"id":3,"label":"Dock 3","uses":["asset"]}],
            "labels":{"receipt_destination_asset":"Asset"}}]})"));
        m_env->server->on("POST", kReceipts, KScript::json(200, R"({"message":"Recebido"})"));
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog = open(order(R"({"code":"PO-12","receivable":[57]})"), shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        auto *form = dialog->findChild<DestForm *>(QStringLiteral("dest-57"));
        QVERIFY(form);
        // Emitted by hand because changing a combo box from code does not send activated(), the
        // signal for a user's choice. Entry 1 is the asset kind, as the posted field confirms.
        emit child<QComboBox>(form, "dest-57-kind")->activated(1);
        // A direct delivery could go out with zone 0, but an asset needs a zone, so sending is
        // blocked until Dock 3 is picked.
        QVERIFY(!dialog->canSend());
        kDrainEvents();
        QTest::mouseClick(child<QWidget>(form, "dest-57-zone"), Qt::LeftButton);
        kDrainEvents();
        KTappable *dock = nullptr;
        // Finds the option by its accessible name, so it does not depend on the order of the list.
        // dock stays null if no option bears that name.
        for (KTappable *option :
             form->findChildren<KTappable *>(QStringLiteral("dest-zone-option")))
            dock = option->accessibleName() == u"Dock 3" ? option : dock;
        QVERIFY(dock);
        QTest::mouseClick(dock, Qt::LeftButton);
        QVERIFY(dialog->canSend());
        kDrainEvents();
        QVERIFY(kUnnamedControls(dialog).isEmpty());
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        const QMap<QString, QString> fields = fieldsOf(requests("POST").at(0));
        QCOMPARE(fields.value("dest_57_kind"), QStringLiteral("asset"));
        QCOMPARE(fields.value("dest_57_zone_id"), QStringLiteral("3"));
        QCOMPARE(fields.value("dest_57_stock_type"), QString());
        QCOMPARE(fields.value("dest_57_stock_item_id"), QStringLiteral("0"));
        // An absent key would give an empty string as well, so the contains() check below is what
        // shows that the location was posted as an empty field.
        QCOMPARE(fields.value("dest_57_location"), QString());
        QVERIFY(fields.contains("dest_57_location"));
    }

    void failingDestinations_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // A message from the server is shown word for word. The other row answers 200, but its
        // zones are text where a list is expected, which has to end in the general error text and
        // not in an empty form.
        QTest::newRow("message") << 500 << QByteArray(R"({"message":"Peça bloqueada"})")
                                 << "Peça bloqueada";
        QTest::newRow("zones no list")
            << 200 << QByteArray(R"({"items":[{"id":57,"zones":"all"}]})")
            << "Something went wrong.";
    }
    void failingDestinations()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_env->server->on("GET", kReceipts, KScript::json(status, body));
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog =
            open(item(R"({"id":57,"name":"Bearing","pending_value":8})"), shown);
        // The label can be fetched before the lookup has failed: it exists from the start and only
        // becomes visible with an error.
        QLabel *error = child<QLabel>(dialog, "receive-dest-error");
        QVERIFY(kWaitFor([&] { return error->isVisible(); }));
        QCOMPARE(error->text(), text);
        QCOMPARE(error->palette().color(QPalette::WindowText), KRole::kDanger);
        QVERIFY(!child<QWidget>(dialog, "receive-dest-loading")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "receive-confirm")->isEnabled());
        QTest::mouseClick(child<QPushButton>(dialog, "receive-cancel"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        QVERIFY(!shown->result);
        // A failed lookup is not repeated by itself, so exactly one request is seen.
        QCOMPARE(requests("GET").size(), 1);
    }

    // ---- quantities

    void quantityControls()
    {
        serveDestinations();
        // Two values describe what is pending: the text "3" with its unit feeds the fact "3 pcs",
        // and the number pending_value sets the quantity field and its upper limit.
        ReceiveDialog *dialog = open(item(
            R"({"id":57,"name":"Bearing","pending":"3","unit":"pcs","pending_value":3,
                "partial_ok":true,"eta":"12/03","late":true,"po":"PO-12","supplier":"Rolamax"})"));
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        auto *qty = child<QLineEdit>(dialog, "receive-qty");
        QCOMPARE(qty->text(), QStringLiteral("3"));
        QVERIFY(!qty->isReadOnly());
        QCOMPARE(child<QLabel>(dialog, "receive-subtitle")->text(),
                 QStringLiteral("PO-12 · Rolamax"));
        QCOMPARE(child<QLabel>(dialog, "receive-fact-pending-value")->text(),
                 QStringLiteral("3 pcs"));
        QVERIFY(child<QWidget>(dialog, "receive-fact-eta")->property("late").toBool());
        QVERIFY(!child<QWidget>(dialog, "receive-partial-hint"));
        // The field already holds the full 3, so plus changes nothing; minus at 1 below is the
        // same check at the lower end.
        child<QToolButton>(dialog, "receive-qty-plus")->click();
        QCOMPARE(qty->text(), QStringLiteral("3"));
        qty->setText(QStringLiteral("1"));
        child<QToolButton>(dialog, "receive-qty-minus")->click();
        QCOMPARE(qty->text(), QStringLiteral("1"));
        child<QPushButton>(dialog, "receive-qty-all")->click();
        QCOMPARE(qty->text(), QStringLiteral("3"));
        // The confirm button follows what is typed.
        auto *confirm = child<QPushButton>(dialog, "receive-confirm");
        // With 3 pending, zero is refused and 4 is too much, while 3,00001 still passes because a
        // tiny excess is tolerated. A comma counts as the decimal sign, so 1,5 is a valid part
        // quantity.
        qty->setText(QStringLiteral("0"));
        QVERIFY(!confirm->isEnabled());
        qty->setText(QStringLiteral("3,00001"));
        QVERIFY(confirm->isEnabled());
        qty->setText(QStringLiteral("4"));
        QVERIFY(!confirm->isEnabled());
        qty->setText(QStringLiteral("1,5"));
        QVERIFY(confirm->isEnabled());
        QVERIFY(kUnnamedControls(dialog).isEmpty());
    }

    void fixedQuantity()
    {
        serveDestinations();
        // partial_ok is the text "true" here and not a boolean, so it does not allow a partial
        // receipt. The hint of 2 is then ignored and the field shows the full amount, with 5.0
        // written as "5".
        ReceiveDialog *dialog = open(
            item(R"({"id":57,"name":"Bearing","pending_value":5.0,"partial_ok":"true"})", 2.0));
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        auto *qty = child<QLineEdit>(dialog, "receive-qty");
        QCOMPARE(qty->text(), QStringLiteral("5"));
        QVERIFY(qty->isReadOnly());
        QVERIFY(!child<QToolButton>(dialog, "receive-qty-minus")->isEnabled());
        QVERIFY(!child<QToolButton>(dialog, "receive-qty-plus")->isEnabled());
        // Called directly, past the disabled buttons: step() itself has to refuse on a fixed
        // quantity.
        dialog->step(-1);
        QCOMPARE(qty->text(), QStringLiteral("5"));
        QVERIFY(child<QWidget>(dialog, "receive-partial-hint")->isVisible());
    }

    // ---- the receipt

    void orderPost()
    {
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(200, R"({"message":"Recebido"})"));
        // With a badge already signed in, the first request carries it and no scan is needed.
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto shown = std::make_shared<Shown>();
        // The receivable ids alone decide what is looked up and posted; this order lists no items
        // at all.
        ReceiveDialog *dialog = open(order(R"({"code":"PO-12","receivable":[57,58]})"), shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        QVERIFY(shown->result);
        QCOMPARE(kjson::str(shown->result->value<kjson::Object>(), "message"),
                 QStringLiteral("Recebido"));
        const QList<KLocalHttpRequest> posts = requests("POST");
        QCOMPARE(posts.size(), 1);
        // Compares names and order exactly. Each part adds five dest_<id>_ fields after part_ids,
        // in the order of the receivable list, and the operator fields close the form.
        QCOMPARE(partNames(posts.at(0)),
                 (QStringList{"action", "part_ids", "dest_57_kind", "dest_57_zone_id",
                              "dest_57_stock_type", "dest_57_stock_item_id", "dest_57_location",
                              "dest_58_kind", "dest_58_zone_id", "dest_58_stock_type",
                              "dest_58_stock_item_id", "dest_58_location", "operator_capable",
                              "operator_payload"}));
        const QMap<QString, QString> fields = fieldsOf(posts.at(0));
        QCOMPARE(fields.value("action"), QStringLiteral("receive_order"));
        QCOMPARE(fields.value("part_ids"), QStringLiteral("57,58"));
        QCOMPARE(fields.value("dest_58_zone_id"), QStringLiteral("5"));
        QCOMPARE(fields.value("operator_capable"), QStringLiteral("1"));
        QCOMPARE(fields.value("operator_payload"), QStringLiteral("EMP-0042"));
    }

    void itemPostWithAPhotoAfterAPdf()
    {
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(200, R"({"message":"Recebido"})"));
        const QString pdf = writeFile(QStringLiteral("nota.pdf"), "%PDF-1.4\n");
        const QString text = writeFile(QStringLiteral("nota.txt"), "text");
        KImagePicker::setTestCamera(true, cameraShot);
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog = open(item(R"({"id":57,"name":"Bearing","pending_value":3,
                                              "partial_ok":true})"),
                                     shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        QCOMPARE(child<QLabel>(dialog, "receive-doc-name")->text(), QStringLiteral("No note"));
        // A file of another type is passed over.
        m_files.answer = {text};
        kAwait(dialog->chooseFile());
        QVERIFY(dialog->documentPath().isEmpty());
        m_files.answer = {pdf};
        kAwait(dialog->chooseFile());
        QCOMPARE(dialog->documentPath(), pdf);
        QCOMPARE(child<QLabel>(dialog, "receive-doc-name")->text(), QStringLiteral("nota.pdf"));
        // A receipt holds one document at a time: the photo clears the picked PDF, and only the
        // photo is posted.
        kAwait(dialog->takePhoto());
        QVERIFY(!dialog->photoPath().isEmpty());
        QVERIFY(dialog->documentPath().isEmpty());
        // The test does not choose the photo's file name, so it is taken from the path to be
        // compared with the label and with the upload.
        const QString photoName = dialog->photoPath().mid(dialog->photoPath().lastIndexOf('/') + 1);
        QCOMPARE(child<QLabel>(dialog, "receive-doc-name")->text(), photoName);
        QVERIFY(child<QLabel>(dialog, "receive-photo-preview")->isVisible());
        child<QLineEdit>(dialog, "receive-qty")->setText(QStringLiteral("1,5"));
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        const QList<KLocalHttpRequest> posts = requests("POST");
        QCOMPARE(posts.size(), 1);
        // A camera picture travels as receipt_camera, where a picked file would be
        // receipt_document. No badge is signed in, so operator_payload is missing although
        // operator_capable is still sent.
        QCOMPARE(partNames(posts.at(0)),
                 (QStringList{"action", "part_id", "receive_all", "receive_qty", "kind", "zone_id",
                              "stock_type", "stock_item_id", "location", "operator_capable",
                              "receipt_camera=" + photoName}));
        const QMap<QString, QString> fields = fieldsOf(posts.at(0));
        QCOMPARE(fields.value("action"), QStringLiteral("receive_part"));
        QCOMPARE(fields.value("part_id"), QStringLiteral("57"));
        QCOMPARE(fields.value("receive_all"), QStringLiteral("0"));
        // The quantity is posted as typed, comma included, and receive_all is 0 because 1,5 is
        // less than the pending 3.
        QCOMPARE(fields.value("receive_qty"), QStringLiteral("1,5"));
        QCOMPARE(fields.value("kind"), QStringLiteral("direct"));
        QCOMPARE(fields.value("zone_id"), QStringLiteral("5"));
    }

    // The preview is decoded from the picked photo once: typing a quantity leaves it as it
    // was, a new photo replaces it and a picked file takes it away.
    void photoPreviewDecodedOncePerPick()
    {
        serveDestinations();
        const QString pdf = writeFile(QStringLiteral("nota.pdf"), "%PDF-1.4\n");
        KImagePicker::setTestCamera(true, cameraShot);
        ReceiveDialog *dialog = open(item(R"({"id":57,"name":"Bearing","pending_value":3,
                                              "partial_ok":true})"));
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        kAwait(dialog->takePhoto());
        auto *preview = child<QLabel>(dialog, "receive-photo-preview");
        // The cache key stays the same as long as the label holds the same pixmap and changes with
        // a newly decoded one, so it reveals a needless decode that a comparison of pixels would
        // miss.
        const qint64 decoded = preview->pixmap().cacheKey();
        QVERIFY(!preview->pixmap().isNull());
        auto *qty = child<QLineEdit>(dialog, "receive-qty");
        // Includes the half-typed "1,": each change of the text refreshes the dialog, and none of
        // them may touch the preview.
        for (const char *typed : {"1", "1,", "1,5"}) {
            qty->setText(QString::fromLatin1(typed));
            QCOMPARE(preview->pixmap().cacheKey(), decoded);
        }
        // The camera gives the same picture again, so only the key can show that the preview was
        // replaced.
        kAwait(dialog->takePhoto());
        QVERIFY(preview->pixmap().cacheKey() != decoded);
        QVERIFY(!preview->pixmap().isNull());
        m_files.answer = {pdf};
        kAwait(dialog->chooseFile());
        QVERIFY(preview->pixmap().isNull());
        QVERIFY(!preview->isVisible());
    }

    void operatorAsked()
    {
        serveDestinations();
        // Answers by the badge in each request: without EMP-0042 the receipt is turned down with
        // operator_required, which makes the dialog ask for a scan.
        m_env->server->on("POST", kReceipts, [](const KLocalHttpRequest &r) {
            return fieldsOf(r).value("operator_payload") == u"EMP-0042"
                       ? KScript::json(200, R"({"message":"Recebido"})")
                       : KScript::json(403, R"({"operator_required":true})");
        });
        m_env->server->on("POST", kOperator, KScript::json(200, R"({"ok":true,"kind":"badge",
                                                 "operator":{"name":"Ana Souza"}})"));
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog =
            open(item(R"({"id":57,"name":"Bearing","pending_value":3})"), shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        auto *confirm = child<QPushButton>(dialog, "receive-confirm");

        // Cancelling the badge keeps the dialog open and ready, without a message.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        QVERIFY(dialog->busy());
        QCOMPARE(dialog->station()->statusText(), QStringLiteral("Scan your badge"));
        // Clearing the operator while it waits for a badge ends the wait as a cancellation.
        StockOperator::instance().clear();
        QVERIFY(kWaitFor([&] { return !dialog->busy(); }));
        QVERIFY(kSettle());
        QVERIFY(!shown->done);
        QVERIFY(confirm->isEnabled());
        QCOMPARE(m_env->snack(), QString());

        // The badge read by the station sends the same receipt again under it.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        // Detached because the outcome to wait for is the closing of the dialog, not the end of
        // the scan call.
        kDetach(dialog->station()->scanText(QStringLiteral("EMP-0042")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return shown->done; }));
        QVERIFY(shown->result);
        const QList<KLocalHttpRequest> posts = requests("POST");
        QCOMPARE(posts.size(), 2);
        QMap<QString, QString> first = fieldsOf(posts.at(0));
        QMap<QString, QString> second = fieldsOf(posts.at(1));
        QVERIFY(!first.contains("operator_payload"));
        // take() removes the badge from the copy, so the comparison that follows proves the
        // remaining fields equal to those of the request without a badge.
        QCOMPARE(second.take("operator_payload"), QStringLiteral("EMP-0042"));
        QCOMPARE(second, first);
    }

    void failedReceiptKeepsTheInputs_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // Failures come in two shapes: an error status with a message, and a 200 whose body says
        // ok false with the text under error. Both have to reach the user and leave the dialog
        // open.
        QTest::newRow("server message")
            << 500 << QByteArray(R"({"message":"Estoque bloqueado"})") << "Estoque bloqueado";
        QTest::newRow("ok false") << 200 << QByteArray(R"({"ok":false,"error":"Fora do prazo"})")
                                  << "Fora do prazo";
    }
    void failedReceiptKeepsTheInputs()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(status, body));
        // Signed in beforehand, so the failure comes from the receipt and not from a missing
        // badge.
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        const QString pdf = writeFile(QStringLiteral("nota.pdf"), "%PDF-1.4\n");
        m_files.answer = {pdf};
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog =
            open(item(R"({"id":99,"name":"Oil","pending_value":20,"partial_ok":true})"), shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        kAwait(dialog->chooseFile());
        child<QLineEdit>(dialog, "receive-qty")->setText(QStringLiteral("12"));
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        // The message shows that the answer has arrived. Waiting on busy() alone could pass before
        // the receipt had even started.
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(kWaitFor([&] { return !dialog->busy(); }));
        QVERIFY(!shown->done);
        QCOMPARE(dialog->quantityText(), QStringLiteral("12"));
        QCOMPARE(dialog->documentPath(), pdf);
        QVERIFY(dialog->canSend());
        // The file is the last part of the form, after the plain fields.
        QCOMPARE(partNames(requests("POST").at(0)).last(),
                 QStringLiteral("receipt_document=nota.pdf"));
    }

    void busyRefusesBackAndClose()
    {
        serveDestinations();
        // The receipt stays unanswered, which keeps the dialog busy for as long as the checks
        // below need.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kReceipts,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto shown = std::make_shared<Shown>();
        ReceiveDialog *dialog =
            open(item(R"({"id":57,"name":"Bearing","pending_value":3})"), shown);
        QVERIFY(kWaitFor([&] { return dialog->canSend(); }));
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(dialog->busy());
        for (const char *name : {"receive-close", "receive-cancel", "receive-photo", "receive-file",
                                 "receive-confirm"})
            QVERIFY2(!child<QWidget>(dialog, name)->isEnabled(), name);
        QCOMPARE(child<QPushButton>(dialog, "receive-confirm")->text().trimmed(),
                 QStringLiteral("Sending"));
        QVERIFY(child<QWidget>(dialog, "receive-sending")->isVisible());
        // Every way out is tried while the receipt is under way: Escape on the dialog and on the
        // focused widget, the back guard and a direct cancel(). Closing now would lose the answer
        // to a receipt the server may already have booked.
        QTest::keyClick(dialog, Qt::Key_Escape);
        const std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(dialog);
        // A back guard that returns false refuses the back action.
        QVERIFY(options && options->backGuard && !options->backGuard());
        if (QWidget *focused = QApplication::focusWidget())
            QTest::keyClick(focused, Qt::Key_Escape);
        dialog->cancel();
        // The held receipt is the one request allowed to stay open; anything the attempts above
        // set off has run by the time this returns.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!shown->done);
        QCOMPARE(m_env->overlays()->count(), 1);
        // Only the server's answer ends the busy state, and it closes the dialog with a result.
        held.at(0)->respondJson(200, R"({"message":"Recebido"})");
        QVERIFY(kWaitFor([&] { return shown->done; }));
        QVERIFY(shown->result);
    }

    // ---- the flows of a receiving page

    void resultAfterAReceipt_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("print");
        // The print button depends on label_url in the answer: with it the result offers printing,
        // without it the button is not built.
        QTest::newRow("labels") << QByteArray(R"({"message":"Recebido",
            "label_url":"/api/mobile/brisel/v1/purchase_receipt_labels.php?part_ids=57"})")
                                << true;
        QTest::newRow("no labels") << QByteArray(R"({"message":"Recebido"})") << false;
    }
    void resultAfterAReceipt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, print);
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(200, answer));
        m_env->server->on("GET", kPrintPdf, KScript::raw(200, "application/pdf", "%PDF-1.4\n"));
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto *host = new TestHost;
        // The labels are added to the payload separately because they come from the shared helper
        // and not from this literal.
        host->payload = obj(R"({"orders":[]})");
        (*host->payload)["labels"] = labels();
        m_env->place(host);
        auto ended = std::make_shared<bool>(false);
        QCoro::Task<void> flow =
            receiveFlow(host, obj(R"({"id":57,"name":"Bearing 6204","pending_value":3})"),
                        std::nullopt, std::nullopt);
        // The lambda captures nothing and gets the task and the flag as parameters: parameters
        // live in the coroutine's frame, while captures would vanish with the temporary lambda at
        // the first suspension.
        kDetach(
            [](QCoro::Task<void> task, std::shared_ptr<bool> done) -> QCoro::Task<void> {
                co_await std::move(task);
                *done = true;
            }(std::move(flow), ended),
            QStringLiteral("test"));
        ReceiveDialog *dialog = nullptr;
        // The flow creates the dialog itself, so the test has to look for it in the window until
        // it exists and its destinations are loaded.
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<ReceiveDialog *>();
            return dialog && dialog->canSend();
        }));
        QCOMPARE(host->modals, 1);
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QWidget *result = nullptr;
        QVERIFY(kWaitFor([&] {
            result = m_env->window->findChild<QWidget *>(QStringLiteral("receive-result"));
            return result != nullptr;
        }));
        // The page has been reloaded by the time the result appears, so it is up to date behind
        // it.
        QCOMPARE(host->reloads, 1);
        // The receive dialog has gone and the result has taken its place, so the count stays at 1;
        // maxModals at the end proves that the two never counted together.
        QCOMPARE(host->modals, 1);
        QCOMPARE(child<QLabel>(result, "receive-result-title")->text(),
                 QStringLiteral("Received!"));
        QCOMPARE(child<QLabel>(result, "receive-result-message")->text(),
                 QStringLiteral("Recebido"));
        QCOMPARE(child<QLabel>(result, "receive-result-after")->text(),
                 QStringLiteral("Print the labels next"));
        auto *printButton = child<QPushButton>(result, "receive-result-print");
        QCOMPARE(printButton != nullptr, print);
        if (print) {
            QTest::mouseClick(printButton, Qt::LeftButton);
            // The label PDF is asked for the receipt's parts, titled with the item's name.
            const auto labelQuery = [this] {
                for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPrintPdf)) {
                    // Other requests to the print path are passed over; an empty string means the
                    // label request has not arrived yet.
                    const QString query = KScreenTestEnv::ownQuery(r);
                    if (query.startsWith(QStringLiteral("kind=receipt_labels")))
                        return query;
                }
                return QString();
            };
            DadiPrintDialog *printing = nullptr;
            // The print dialog and its request appear independently, so both are awaited before
            // either is checked.
            QVERIFY(kWaitFor([&] {
                printing = m_env->window->findChild<DadiPrintDialog *>();
                return printing && !labelQuery().isEmpty();
            }));
            QCOMPARE(child<QLabel>(printing, "dadi-print-title")->text(),
                     QStringLiteral("Bearing 6204"));
            QVERIFY2(labelQuery().startsWith(QStringLiteral("kind=receipt_labels&part_ids=57")),
                     qPrintable(labelQuery()));
            QVERIFY(m_env->overlays()->dismissTop());
            QVERIFY(kSettle());
            // The result stays open behind the print dialog.
            QVERIFY(m_env->window->findChild<QWidget *>(QStringLiteral("receive-result")));
        }
        // Printing does not end the flow; it is still waiting for the result to be confirmed with
        // OK.
        QVERIFY(!*ended);
        QTest::mouseClick(child<QPushButton>(result, "receive-result-ok"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return *ended; }));
        QCOMPARE(host->modals, 0);
        QCOMPARE(host->maxModals, 1);
    }

    void aPageClosedMeanwhileGetsNeither()
    {
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(200, R"({"message":"Recebido"})"));
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto *host = new TestHost;
        host->payload = obj(R"({"orders":[]})");
        m_env->place(host);
        kDetach(receiveFlow(host, obj(R"({"id":57,"name":"Bearing","pending_value":3})"),
                            std::nullopt, std::nullopt),
                QStringLiteral("test"));
        ReceiveDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<ReceiveDialog *>();
            return dialog && dialog->canSend();
        }));
        // The page goes away while the flow is suspended on the dialog. The dialog lives in the
        // window's overlays and survives, but the flow must not touch the host when it resumes.
        delete host;
        // The receipt is still sent, since the user confirmed it; only the reload and the result
        // are dropped.
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QVERIFY(kSettle());
        QVERIFY(!m_env->window->findChild<QWidget *>(QStringLiteral("receive-result")));
        QCOMPARE(requests("POST").size(), 1);
    }

    void noPayloadNoDialog()
    {
        auto *host = new TestHost;
        m_env->place(host);
        // Both flows are awaited directly: without a payload they have to finish on their own, and
        // one that opened a dialog would never return here.
        kAwait(receiveFlow(host, obj(R"({"id":57})"), std::nullopt, std::nullopt));
        kAwait(ocrFlow(host));
        QCOMPARE(m_env->overlays()->count(), 0);
        QCOMPARE(host->maxModals, 0);
    }

    void deliveryNoteReader_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QList<qint64>>("hits");
        // The parts to show are the hits followed by the chosen id, so hits [57] with id 58 give
        // 57, 58, and the last one takes the focus.
        QTest::newRow("show") << QByteArray(R"({"action":"show","id":58,"hits":[57]})") << false
                              << QList<qint64>{57, 58};
        QTest::newRow("receive") << QByteArray(R"({"action":"receive","id":58,"qty":2,"hits":[]})")
                                 << true << QList<qint64>{58};
        // Part 77 is in none of the page's orders, so there is nothing to receive: the parts are
        // still shown, but no dialog opens.
        QTest::newRow("no longer listed")
            << QByteArray(R"({"action":"receive","id":77,"qty":2,"hits":[58]})") << false
            << QList<qint64>{58, 77};
    }
    void deliveryNoteReader()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, dialog);
        QFETCH(QList<qint64>, hits);
        serveDestinations();
        // Replaces the creation of screens by class name: the delivery-note reader becomes a
        // FakeOcr and any other class a placeholder page. It captures the test object and
        // therefore must not outlast the test.
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &actions) -> QWidget * {
            if (className == QString::fromLatin1(kReceiptOcrDialog)) {
                m_ocr = new FakeOcr(values);
                return m_ocr;
            }
            return new KPlaceholderPage(className, values, actions);
        });
        auto *host = new TestHost;
        // Part 58 allows partial receipts, without which the quantity 2 from the reader would give
        // way to the full 4.
        host->payload = obj(R"({"orders":[
            {"code":"PO-12","items":[{"id":57,"name":"Bearing","pending_value":8}]},
            {"code":"PO-13","items":[{"id":58,"name":"Belt","pending_value":4,"partial_ok":true}]}]})");
        (*host->payload)["labels"] = labels();
        m_env->place(host);
        kDetach(ocrFlow(host), QStringLiteral("test"));
        // The reader is created through the recorder, so the pointer is null at first; it has to
        // be visible before it can be closed with an answer.
        QVERIFY(kWaitFor([&] { return !m_ocr.isNull() && m_ocr->isVisible(); }));
        QCOMPARE(host->modals, 1);
        // The reader gets the items of all orders as one object keyed by the id as text, so "58"
        // finds the belt of the second order.
        const kjson::Object items = kjson::object(kjson::at(m_ocr->values, "items"));
        QCOMPARE(kjson::str(kjson::object(kjson::at(items, "58")), "name"), QStringLiteral("Belt"));
        QCOMPARE(kjson::str(kjson::object(kjson::at(m_ocr->values, "labels")), "close"),
                 QStringLiteral("Close"));
        // Stands for the user's choice in the reader: the object passed here is what the flow
        // resumes with.
        KOverlayHost::close(m_ocr, QVariant::fromValue(obj(answer)));
        QVERIFY(kWaitFor([&] { return host->shows == 1; }));
        QCOMPARE(host->hits, hits);
        QCOMPARE(host->focus, hits.last());
        // A receive dialog would open only after the parts are shown, so its absence can be judged
        // only once things have settled.
        QVERIFY(kSettle());
        ReceiveDialog *receive = m_env->window->findChild<ReceiveDialog *>();
        QCOMPARE(receive != nullptr, dialog);
        if (dialog) {
            QCOMPARE(kjson::integer(*receive->input().item, "id"), 58);
            QCOMPARE(receive->quantityText(), QStringLiteral("2"));
            // The reader has been counted out and the receive dialog counted in, so exactly one is
            // open.
            QCOMPARE(host->modals, 1);
        } else {
            QCOMPARE(m_env->overlays()->count(), 0);
            QCOMPARE(host->modals, 0);
        }
    }

    // ---- the purchasing receipt page's entry

    void openedByTheReceiptPage()
    {
        serveDestinations();
        m_env->server->on("POST", kReceipts, KScript::json(200, R"({"message":"Recebido"})"));
        const QByteArray page = kjson::serialize(kjson::Value(
            kFixtureJson(QStringLiteral("purchasing/receipt_detail.json")).as_object()));
        const QString detail = QStringLiteral("/api/mobile/brisel/v1/receipt_detail_page.php");
        // Serves the page's fixture for every load, so the reload after the receipt shows the same
        // content.
        m_env->server->on("GET", detail, KScript::json(200, page));
        StockOperator::instance().identify(QStringLiteral("EMP-0042"), {});
        auto *screen = new ReceiptDetailScreen(obj(R"({"ticket_id":12})"));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QPushButton *arrival = nullptr;
        QVERIFY(kWaitFor([&] {
            arrival = screen->findChild<QPushButton *>(QStringLiteral("receipt-arrival-501"));
            return arrival && arrival->isVisible();
        }));
        QTest::mouseClick(arrival, Qt::LeftButton);
        ReceiveDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<ReceiveDialog *>();
            return dialog && dialog->canSend();
        }));
        // The page has to open the real dialog; a placeholder would mean that the entry was not
        // connected to it.
        QVERIFY(!m_env->window->findChild<KPlaceholderPage *>());
        QCOMPARE(kjson::integer(*dialog->input().item, "id"), 501);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()),
                 QStringLiteral("action=destination&id=501"));
        // Taken before confirming, so that any further request to the page's address proves a
        // reload.
        const int loads = m_env->server->requestsTo(detail).size();
        QTest::mouseClick(child<QPushButton>(dialog, "receive-confirm"), Qt::LeftButton);
        // This page reports the server's message in a snack and not in the result overlay of the
        // receiving page.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Recebido"; }));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(detail).size() > loads; }));
        QCOMPARE(fieldsOf(requests("POST").first()).value("part_id"), QStringLiteral("501"));
    }
};

// Supplies main() with an application object for the widgets. The moc include after it is needed
// because the test class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstReceiveDialog)
#include "tst_receive_dialog.moc"
