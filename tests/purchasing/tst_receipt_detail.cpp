#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "dadi/dadi_print_dialog.h"
#include "multipart.h"
#include "screens/purchasing/model/receipt_detail_model.h"
#include "screens/purchasing/receipt_detail_screen.h"
#include "screens/purchasing/receipt_evidence_dialog.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "viewers/pdf_preview_page.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page, its attachments and the posts share this path and differ by method and action, so the
// helpers have to sort the requests themselves.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/receipt_detail_page.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");

// Returned by value, so a test can remove members or lines before it hands the page to open().
kjson::Object receiptPage()
{
    return kFixtureJson(QStringLiteral("purchasing/receipt_detail.json")).as_object();
}

QByteArray receiptJson(const kjson::Object &page)
{
    return kjson::serialize(kjson::Value(page));
}

/// Hands back fixed files.
class ReceiptFixedFiles final : public KFilePicker {
public:
    // The paths the next choice returns. init() puts the slip here, and choose() hands out a copy,
    // so the same answer serves a second choice in the same test.
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

/// The names the save dialog was offered; nothing is chosen.
QStringList g_offeredNames;
// Notes the suggested name and then returns an empty path, which stands for a cancelled save
// dialog.
QCoro::Task<QString> receiptNoTarget(QWidget *, QString, QString suggested)
{
    g_offeredNames.append(suggested);
    co_return QString();
}

/// The receive dialog a test stands in: it keeps its values and closes when told.
class FakeReceiveDialog final : public QWidget {
public:
    explicit FakeReceiveDialog(kjson::Object values) : values(std::move(values))
    {
        setObjectName(QStringLiteral("fake-receive"));
        setMinimumSize(200, 100);
    }
    // What the screen handed over when it opened the dialog; receivingTheOrder() reads the order,
    // the item and the labels from it.
    kjson::Object values;
};

// Text parts go into the map, while a file part goes to the two optional outputs and never into
// the map. A request that is not multipart gives an empty map. The post handlers build on that:
// the review is saved as JSON, so it has no action here and falls through to their last return. If
// a name is sent twice, the later value stays.
QMap<QString, QString> partsOf(const KLocalHttpRequest &request, QString *fileName = nullptr,
                               QByteArray *fileBytes = nullptr)
{
    QMap<QString, QString> out;
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (!parts)
        return out;
    for (const KSamplePart &part : *parts) {
        if (part.file) {
            // The field name and the file name are joined, so one comparison such as
            // "file=slip.pdf" covers both.
            if (fileName)
                *fileName = part.name + QLatin1Char('=') + part.fileName;
            if (fileBytes)
                *fileBytes = part.value;
        } else {
            out.insert(part.name, QString::fromUtf8(part.value));
        }
    }
    return out;
}

// Keeps the order of sending and includes the file part. The map from partsOf() can show neither,
// since it is sorted by name and leaves files out.
QStringList fieldNames(const KLocalHttpRequest &request)
{
    QStringList names;
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (parts) {
        for (const KSamplePart &part : *parts)
            names.append(part.name);
    }
    return names;
}

// Searches the whole window by object name and gives nullptr if nothing is found. Tests also use
// this to check that a widget was not made.
template <typename T>
T *receiptFind(const std::unique_ptr<KScreenTestEnv> &env, const QString &name)
{
    return env->window->findChild<T *>(name);
}

} // namespace

/// The goods receipt against a loopback server: the load and its failures, the lines that can
/// be received and the receive dialog's answer, the cut labels, the documents, and the
/// delivery-slip intake with and without OCR, its review and the retry of a failed save.
class TstReceiptDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The picker is registered by address, so this has to live until cleanup() withdraws it. As a
    // member of the test class it outlasts each test.
    ReceiptFixedFiles m_files;
    QTemporaryDir m_dir;
    QString m_slip;
    QByteArray m_slipBytes;
    // Turns null by itself when the dialog is destroyed, so the waits for a visible dialog cannot
    // touch one that is gone.
    QPointer<FakeReceiveDialog> m_receive;
    /// How posts to the page are answered (by action).
    std::function<KScript(const KLocalHttpRequest &)> m_post;

    // Opens the screen with a creation scope of ticket 12 unless a test says otherwise. The
    // handlers are set before the push, so the first load is already answered.
    ReceiptDetailScreen *open(const kjson::Object &page = receiptPage(),
                              const QByteArray &scope = "{\"ticket_id\":12}")
    {
        // Serialized once and captured by value, because the handler is still called after open()
        // has returned.
        const QByteArray body = receiptJson(page);
        m_env->server->on("GET", kPage, [body](const KLocalHttpRequest &r) {
            // Attachment 1 is a PDF and attachment 2 a text file, both with a Content-Disposition
            // header. Any other id gets a PDF without that header, which
            // documentWithoutDispositionOrScope() relies on.
            if (r.queryValue(QStringLiteral("action")) == u"attachment") {
                if (r.queryValue(QStringLiteral("attachment_id")) == u"1")
                    return KScript::raw(200, "application/pdf", "%PDF-1.4\n")
                        .withHeader("Content-Disposition", "inline; filename=\"a.pdf\"");
                if (r.queryValue(QStringLiteral("attachment_id")) == u"2")
                    return KScript::raw(200, "text/plain", "notes")
                        .withHeader("Content-Disposition", "attachment; filename=\"notes.txt\"");
                return KScript::raw(200, "application/pdf", "%PDF-1.4\n");
            }
            return KScript::json(200, body);
        });
        // m_post is looked up when a request arrives, so a test may set it after open(). While it
        // is empty, posts are answered with an empty map.
        m_env->server->on("POST", kPage, [this](const KLocalHttpRequest &r) {
            return m_post ? m_post(r) : KScript::json(200, "{}");
        });
        auto *screen = new ReceiptDetailScreen(kjson::parse(scope)->as_object());
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // Ends on either outcome, a page or a shown failure, so a failed load does not have to run
        // into the time limit.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

    // Counts page loads alone: a GET that carries an action, such as an attachment, is left out.
    // Otherwise opening a document would look like a reload.
    int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage))
            n += r.method == "GET" && r.queryValue(QStringLiteral("action")).isEmpty() ? 1 : 0;
        return n;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (r.method == "POST")
                out.append(r);
        }
        return out;
    }
    // A missing button is recorded as a failure, but QVERIFY then leaves just this helper and the
    // calling test goes on.
    static void click(QAbstractButton *button)
    {
        QVERIFY(button);
        button->click();
    }

    /// A new environment with the receive dialog stood in.
    void fresh()
    {
        // The old environment is ended before the new one is made, so the two never exist side by
        // side.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860));
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &actions) -> QWidget * {
            m_env->made.append({className, values});
            if (className == u"PurchaseReceiveDialog") {
                m_receive = new FakeReceiveDialog(values);
                return m_receive;
            }
            return new KPlaceholderPage(className, values, actions);
        });
    }

private slots:
    void init()
    {
        fresh();
        // Without this, a handler from the previous test would stay in place, and with it
        // references to local variables that no longer exist.
        m_post = nullptr;
        m_slip = m_dir.filePath(QStringLiteral("slip.pdf"));
        // The length 20 is given because the bytes are not plain text: 19 written characters and
        // the literal's closing zero. The bytes 0x01, 0x02, 0xff and 0 would not survive an upload
        // that treated the file as text, and slipWithoutOcr() compares them all.
        m_slipBytes = QByteArray("%PDF-1.4\n% slip \x01\x02\xff", 20);
        QFile file(m_slip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_slipBytes);
        // Closed before any test picks the slip, so its content is on disk when the screen reads
        // it.
        file.close();
        m_files.answer = {m_slip};
        KFilePicker::setInstance(&m_files);
        g_offeredNames.clear();
        kSetSaveTargetChooser(receiptNoTarget);
    }
    void cleanup()
    {
        kSetSaveTargetChooser({});
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // ---- the rules of the page

    void documentNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("viewable");
        // Each reserved character becomes one underscore. The name keeps its capitals, while the
        // extension is given in small letters, so ".PDF" still counts as viewable.
        QTest::newRow("reserved") << "a/b:c?.PDF"
                                  << "a_b_c_.PDF"
                                  << "pdf" << true;
        QTest::newRow("text") << "notes.txt"
                              << "notes.txt"
                              << "txt" << false;
        // A tab is replaced like a reserved character, and neighbours are not merged: the six
        // characters after the y give six underscores.
        QTest::newRow("controls") << QStringLiteral("x\ty<|>\"*\\.png") << "x_y______.png"
                                  << "png" << true;
        // Without a dot the whole name serves as the extension, so "JPEG" is viewable as "jpeg".
        QTest::newRow("no dot") << "JPEG"
                                << "JPEG"
                                << "jpeg" << true;
        // An empty name becomes "document". By the rule for names without a dot its extension is
        // "document" too, which is not viewable.
        QTest::newRow("empty") << ""
                               << "document"
                               << "document" << false;
        // "." and ".." contain no reserved character but name directories, so they get the
        // fallback name as well.
        QTest::newRow("dot") << "."
                             << "document"
                             << "document" << false;
        QTest::newRow("dots") << ".."
                              << "document"
                              << "document" << false;
    }
    void documentNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QFETCH(QString, extension);
        QFETCH(bool, viewable);
        QCOMPARE(purchasing::receiptDocumentName(name), safe);
        // The steps build on each other: the extension is taken from the safe name, not from the
        // one sent, and the viewable check takes the extension.
        QCOMPARE(purchasing::receiptDocumentExtension(safe), extension);
        QCOMPARE(purchasing::receiptDocumentViewable(extension), viewable);
    }

    void fieldsAndMoments()
    {
        const kjson::Object scope =
            kjson::parse("{\"ticket_id\":12,\"action\":\"x\",\"purchase_order_ref\":\"PO\"}")
                ->as_object();
        // The given fields win over the scope but keep the scope's place: ticket_id becomes 13 and
        // stays first, and action turns from "x" into "ocr" in second place. A field the scope
        // does not have, here file_name, is added at the end.
        const QList<std::pair<QString, QString>> fields = purchasing::receiptFields(
            scope, {{QStringLiteral("action"), QStringLiteral("ocr")},
                    {QStringLiteral("ticket_id"), QStringLiteral("13")},
                    {QStringLiteral("file_name"), QStringLiteral("s.pdf")}});
        const QList<std::pair<QString, QString>> expected = {{"ticket_id", "13"},
                                                             {"action", "ocr"},
                                                             {"purchase_order_ref", "PO"},
                                                             {"file_name", "s.pdf"}};
        QCOMPARE(fields, expected);
        // A zone nine hours ahead of UTC, so 17:15:30.123 has to come out as 08:15:30.123Z. The
        // milliseconds are kept.
        const QDateTime moment(QDate(2025, 3, 1), QTime(17, 15, 30, 123), QTimeZone(9 * 3600));
        QCOMPARE(purchasing::receiptCapturedAt(moment), QStringLiteral("2025-03-01T08:15:30.123Z"));
    }

    // ---- load

    void loadsWithItsScope()
    {
        ReceiptDetailScreen *screen = open();
        QVERIFY(screen->page());
        const QList<KLocalHttpRequest> loads = m_env->server->requestsTo(kPage);
        QCOMPARE(loads.size(), 1);
        // The load sends the creation scope first and then adds cuts_ui=1.
        QCOMPARE(KScreenTestEnv::ownQuery(loads.first()), QStringLiteral("ticket_id=12&cuts_ui=1"));
        QCOMPARE(receiptFind<QLabel>(m_env, QStringLiteral("receipt-code"))->text(),
                 QStringLiteral("PO-12"));
        QCOMPARE(receiptFind<QLabel>(m_env, QStringLiteral("receipt-client"))->text(),
                 QStringLiteral("Sato Ltd. · Misumi / Yamato"));
        QCOMPARE(receiptFind<QLabel>(m_env, QStringLiteral("receipt-status"))->text(),
                 QStringLiteral("Partly received · 2 / 6"));
        // The label is left out when there is nothing to show, not made with an empty text.
        QVERIFY(!receiptFind<QLabel>(m_env, QStringLiteral("receipt-priority")));
        // The page's scope replaces the creation scope.
        QCOMPARE(kjson::serialize(kjson::Value(screen->scope())),
                 QByteArray("{\"ticket_id\":12,\"purchase_order_ref\":\"PO-12\"}"));
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // Status 200 is not enough: an answer with another schema counts as a failed load and
        // shows the general error text. The other two rows carry a message from the server, which
        // is shown word for word.
        QTest::newRow("other schema")
            << 200 << QByteArray("{\"schema\":\"x\"}") << S::t(QStringLiteral("common_error"));
        QTest::newRow("server words") << 500 << QByteArray("{\"message\":\"Sem acesso ao pedido\"}")
                                      << "Sem acesso ao pedido";
        QTest::newRow("not found") << 404 << QByteArray("{\"message\":\"Goods receipt not found\"}")
                                   << "Goods receipt not found";
    }
    void failedLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        int answered = 0;
        const QByteArray good = receiptJson(receiptPage());
        // The first request gets the failure and later ones the good page. The handler refers to
        // this test's local variables, so the requests have to be over before the test returns.
        m_env->server->on("GET", kPage, [&](const KLocalHttpRequest &) {
            return answered++ == 0 ? KScript::json(status, body) : KScript::json(200, good);
        });
        // Built by hand because open() would script its own answer for the same path and the
        // failure would never be sent.
        auto *screen = new ReceiptDetailScreen(kjson::parse("{\"ticket_id\":12}")->as_object());
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());
        QCOMPARE(receiptFind<QLabel>(m_env, QStringLiteral("error_message"))->text(), shown);
        // The bar names the screen: nothing is loading any more.
        const auto barTitle = [screen] {
            QStringList texts;
            for (const QLabel *label : screen->findChild<KAppBar *>()->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(barTitle(), S::t(QStringLiteral("receipt_detail_title")));
        QVERIFY(barTitle() != S::t(QStringLiteral("common_loading")));
        click(receiptFind<QAbstractButton>(m_env, QStringLiteral("error_retry")));
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(answered, 2);
        // After the retry the bar shows the page's own title in place of the general one.
        QCOMPARE(barTitle(), screen->page()->title);
    }

    // ---- step 3: receiving

    void receivableLines()
    {
        kjson::Object page = receiptPage();
        open(page);
        // An arrival button is made only for a line that can still be received, here 501 and 504.
        // The order button needs at least one such line.
        QVERIFY(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-501")));
        QVERIFY(!receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-502")));
        QVERIFY(!receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-503")));
        QVERIFY(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-504")));
        QVERIFY(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-receive-order")));
        QCOMPARE(receiptFind<QWidget>(m_env, QStringLiteral("receipt-item-504"))
                     ->findChild<QLabel *>(QStringLiteral("receipt-item-stock"))
                     ->text(),
                 QStringLiteral("#5"));

        // Without the right to edit, or without a receivable line, no order button.
        page["can_edit"] = false;
        // A new environment for each variant. In the old window the earlier screen's buttons could
        // still be found, and the checks for missing ones would mean nothing.
        fresh();
        open(page);
        QVERIFY(!receiptFind<QPushButton>(m_env, QStringLiteral("receipt-receive-order")));
        page["can_edit"] = true;
        // Removing the first and the last line takes away 501 and 504, the two that can be
        // received, and leaves 502 and 503.
        kjson::Array lines = page["items"].as_array();
        lines.erase(lines.begin());
        lines.pop_back();
        page["items"] = lines;
        fresh();
        open(page);
        // Shows that the remaining lines were drawn, so the missing order button is not just the
        // result of an empty page.
        QVERIFY(receiptFind<QWidget>(m_env, QStringLiteral("receipt-item-502")));
        QVERIFY(!receiptFind<QPushButton>(m_env, QStringLiteral("receipt-receive-order")));
    }

    void receivingTheOrder()
    {
        open();
        const int before = gets();
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-receive-order")));
        // The dialog is opened asynchronously, so the test waits until it exists and is visible
        // before reading its values.
        QVERIFY(kWaitFor([this] { return !m_receive.isNull() && m_receive->isVisible(); }));
        const kjson::Object order = kjson::object(m_receive->values, "order");
        QCOMPARE(kjson::str(order, "code"), QStringLiteral("PO-12"));
        QCOMPARE(kjson::str(order, "title"), QStringLiteral("Hydraulic press"));
        // The whole order is handed over with its four lines, and a separate list names the ids
        // that can be received.
        QCOMPARE(kjson::objects(order, "items").size(), 4);
        QCOMPARE(kjson::serialize(*kjson::at(order, "receivable")), QByteArray("[501,504]"));
        QVERIFY(!kjson::at(m_receive->values, "item"));
        QCOMPARE(kjson::str(kjson::object(m_receive->values, "labels"), "confirm"),
                 QStringLiteral("Confirm"));
        // A dialog closed without an answer changes nothing.
        KOverlayHost::close(m_receive, std::nullopt);
        kDrainEvents();
        QCOMPARE(gets(), before);
        QCOMPARE(m_env->snack(), QString());

        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-504")));
        QVERIFY(kWaitFor([this] { return !m_receive.isNull() && m_receive->isVisible(); }));
        QCOMPARE(kjson::integer(kjson::object(m_receive->values, "item"), "id"), 504);
        QVERIFY(!kjson::at(m_receive->values, "order"));
        // The answer travels as a JSON map inside a QVariant, the form in which the screen expects
        // it back.
        KOverlayHost::close(
            m_receive,
            QVariant::fromValue(kjson::parse("{\"message\":\"Recebido\"}")->as_object()));
        QVERIFY(kWaitFor([this, before] { return gets() == before + 1; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Recebido"));
        // Once the waiting events are handled the count must still be one higher: one receipt
        // causes one reload, not two.
        kDrainEvents();
        QCOMPARE(gets(), before + 1);

        // An answer without a message still says it worked.
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-arrival-504")));
        QVERIFY(kWaitFor([this] { return !m_receive.isNull() && m_receive->isVisible(); }));
        KOverlayHost::close(m_receive, QVariant::fromValue(kjson::parse("{}")->as_object()));
        QVERIFY(kWaitFor([this, before] { return gets() == before + 2; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Done."));
    }

    // ---- cuts

    void cutLabels()
    {
        open();
        const QList<QLabel *> headings =
            receiptFind<QWidget>(m_env, QStringLiteral("receipt-cuts"))
                ->findChildren<QLabel *>(QStringLiteral("receipt-cuts-heading"));
        QCOMPARE(headings.size(), 2);
        // The case heading carries its number of labels, the stock heading has none.
        QCOMPARE(headings.at(0)->text(), QStringLiteral("Case C-1 · 2 labels"));
        QCOMPARE(headings.at(1)->text(), QStringLiteral("Stock"));
        // The number in the button's name is the ticket, which comes back as ticket_id in the
        // print request.
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-cuts-print-12")));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiPrintDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Cut list C-1"));
        click(dialog->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")));
        // Waits for a request of the right kind and not just for any on the print path. The empty
        // check comes first because lastTo() is then dereferenced.
        QVERIFY(kWaitFor([this] {
            return !m_env->server->requestsTo(kPrintPath).isEmpty() &&
                   m_env->server->lastTo(kPrintPath)->queryValue(QStringLiteral("kind")) ==
                       u"cut_labels";
        }));
        const KLocalHttpRequest pdf = *m_env->server->lastTo(kPrintPath);
        QCOMPARE(pdf.queryValue(QStringLiteral("ticket_id")), QStringLiteral("12"));
        QCOMPARE(pdf.queryValue(QStringLiteral("case")), QStringLiteral("C-1"));
    }

    // ---- documents

    void documents()
    {
        ReceiptDetailScreen *screen = open();
        // A PDF opens in the preview under its safe name; busy lasts while it is shown.
        click(receiptFind<QAbstractButton>(m_env, QStringLiteral("receipt-attachment-1")));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<KPdfPreviewPage *>(); }));
        auto *preview = m_env->window->findChild<KPdfPreviewPage *>();
        // The server's header calls the file "a.pdf", but the preview uses the cleaned document
        // name, the same one that documentNames_data() gives for "a/b:c?.PDF".
        QCOMPARE(preview->fileName(), QStringLiteral("a_b_c_.PDF"));
        QVERIFY(screen->busy());
        const KLocalHttpRequest asked = *m_env->server->lastTo(kPage);
        // The query now carries the scope that came with the page, including purchase_order_ref,
        // and no cuts_ui, which belongs to the page load.
        QCOMPARE(KScreenTestEnv::ownQuery(asked),
                 QStringLiteral(
                     "ticket_id=12&purchase_order_ref=PO-12&action=attachment&attachment_id=1"));
        // Closing the preview lets the waiting action end, and the screen is free again.
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));

        // A kind the program does not show is offered for saving, viewed or not.
        click(receiptFind<QAbstractButton>(m_env, QStringLiteral("receipt-attachment-2")));
        QVERIFY(kWaitFor([] { return g_offeredNames.size() == 1; }));
        QCOMPARE(g_offeredNames.first(), QStringLiteral("notes.txt"));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // The download button goes to the save dialog even for a PDF that could be previewed, and
        // it offers the same cleaned name.
        click(receiptFind<QAbstractButton>(m_env, QStringLiteral("receipt-attachment-download-1")));
        QVERIFY(kWaitFor([] { return g_offeredNames.size() == 2; }));
        QCOMPARE(g_offeredNames.last(), QStringLiteral("a_b_c_.PDF"));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // The save dialog was cancelled both times, and this must not show up as an error or as a
        // success.
        QCOMPARE(m_env->snack(), QString());
    }

    void documentWithoutDispositionOrScope()
    {
        kjson::Object page = receiptPage();
        // The page's scope replaces the creation scope even when it is missing, so the request
        // below has no ticket_id, although the screen was opened with ticket 12.
        page.erase("scope");
        // Id 9 is one for which open() sends no Content-Disposition. The answer is a PDF with
        // status 200, yet the screen reports an error and frees itself.
        page["attachments"] =
            kjson::parse(QByteArray("[") + "{\"id\":9,\"name\":\"x.pdf\"}]")->as_array();
        ReceiptDetailScreen *screen = open(page);
        click(receiptFind<QAbstractButton>(m_env, QStringLiteral("receipt-attachment-9")));
        QVERIFY(kWaitFor([this] { return !m_env->snack().isEmpty(); }));
        QVERIFY(!m_env->snack().isEmpty());
        QCOMPARE(m_env->snackColour(), QColor(KTheme::kError));
        QVERIFY(!screen->busy());
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kPage)),
                 QStringLiteral("action=attachment&attachment_id=9"));
    }

    // ---- delivery slips

    void slipWithoutOcr()
    {
        ReceiptDetailScreen *screen = open();
        const int before = gets();
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(200, "{\"message\":\"Anexado\"}");
        };
        // Cancelled: nothing is sent, nothing reloads.
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-evidence-file-button")));
        QVERIFY(kWaitFor([this] {
            return receiptFind<ReceiptEvidenceDialog>(m_env,
                                                      QStringLiteral("receipt-evidence-dialog"));
        }));
        auto *dialog =
            receiptFind<ReceiptEvidenceDialog>(m_env, QStringLiteral("receipt-evidence-dialog"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("receipt-evidence-title"))->text(),
                 QStringLiteral("Attach file"));
        // Without OCR there are no values to correct, so the dialog has no input fields and
        // confirms in one step.
        QVERIFY(!dialog->findChild<QLineEdit *>());
        // The order's suppliers and amount are shown so that the user can compare them with the
        // slip.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("receipt-evidence-expected"))->text(),
                 QStringLiteral("Misumi / Yamato · ¥214,500"));
        click(dialog->findChild<QPushButton *>(QStringLiteral("receipt-evidence-cancel")));
        kDrainEvents();
        QVERIFY(posts().isEmpty());
        QCOMPARE(gets(), before);

        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-evidence-file-button")));
        QVERIFY(kWaitFor([this] {
            return receiptFind<ReceiptEvidenceDialog>(m_env,
                                                      QStringLiteral("receipt-evidence-dialog"));
        }));
        // Looked up again, since the dialog from the cancelled round is closed and a new one was
        // opened.
        dialog =
            receiptFind<ReceiptEvidenceDialog>(m_env, QStringLiteral("receipt-evidence-dialog"));
        QCOMPARE(
            dialog->findChild<QPushButton *>(QStringLiteral("receipt-evidence-confirm"))->text(),
            QStringLiteral("Confirm"));
        click(dialog->findChild<QPushButton *>(QStringLiteral("receipt-evidence-confirm")));
        QVERIFY(kWaitFor([this, before] { return gets() == before + 1; }));
        QCOMPARE(posts().size(), 1);
        QString file;
        QByteArray bytes;
        const QMap<QString, QString> fields = partsOf(posts().first(), &file, &bytes);
        // The scope's fields come first, then the action, and the file is the last part.
        QCOMPARE(fieldNames(posts().first()),
                 QStringList({"ticket_id", "purchase_order_ref", "action", "file"}));
        QCOMPARE(fields.value("ticket_id"), QStringLiteral("12"));
        QCOMPARE(fields.value("purchase_order_ref"), QStringLiteral("PO-12"));
        QCOMPARE(fields.value("action"), QStringLiteral("ajax_attach_nohinsho"));
        QCOMPARE(file, QStringLiteral("file=slip.pdf"));
        QCOMPARE(bytes, m_slipBytes);
        QCOMPARE(m_env->snack(), QStringLiteral("Anexado"));
        // Without OCR there is no review to save, so nothing may be left waiting for a retry.
        QVERIFY(!screen->pendingReview());
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
    }

    void slipWithOcr()
    {
        ReceiptDetailScreen *screen = open();
        const int before = gets();
        // The two answers for the comparisons, used in turn. The first has no status for the date,
        // so that line of the review stays empty.
        QList<QByteArray> reviews = {"{\"review\":{\"overall_status\":\"ok\",\"amount_status\":"
                                     "\"mismatch\",\"supplier_status\":\"ok\"}}",
                                     "{\"review\":{\"overall_status\":\"ok\"}}"};
        // The comparison is recognised by its query, while OCR and attaching name their action
        // inside the multipart body. The save is JSON, so partsOf() finds no action and it gets
        // the empty map at the end.
        m_post = [&reviews](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("action")) == u"review_preview")
                return KScript::json(200, reviews.isEmpty() ? "{}" : reviews.takeFirst());
            const QString action = partsOf(r).value(QStringLiteral("action"));
            if (action == u"ocr")
                return KScript::json(200, "{\"ok\":true}");
            if (action == u"ajax_attach_nohinsho")
                return KScript::json(200, "{\"message\":\"Anexado\"}");
            return KScript::json(200, "{}");
        };
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-evidence-ocr")));
        QVERIFY(kWaitFor([this] {
            return receiptFind<ReceiptEvidenceDialog>(m_env,
                                                      QStringLiteral("receipt-evidence-dialog"));
        }));
        auto *dialog =
            receiptFind<ReceiptEvidenceDialog>(m_env, QStringLiteral("receipt-evidence-dialog"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("receipt-evidence-title"))->text(),
                 QStringLiteral("Check slip"));
        // No "data": seven empty fields.
        QCOMPARE(dialog->findChildren<QLineEdit *>().size(), 6);
        QCOMPARE(dialog->findChildren<QPlainTextEdit *>().size(), 1);
        const kjson::Object empty = dialog->values();
        QCOMPARE(int(empty.size()), 7);
        for (const auto &entry : empty)
            QCOMPARE(kjson::str(&entry.value()), QString());
        auto *confirm =
            dialog->findChild<QPushButton *>(QStringLiteral("receipt-evidence-confirm"));
        QCOMPARE(confirm->text(), QStringLiteral("Check slip"));
        auto *amount =
            dialog->findChild<QLineEdit *>(QStringLiteral("receipt-evidence-total_amount"));
        // The blanks around the amount are there to show that it is sent exactly as typed, both in
        // the comparison and in the save.
        amount->setText(QStringLiteral(" 214500 "));

        // While there is no review, confirming only compares. The dialog stays open and its button
        // turns from "Check slip" to "Confirm".
        click(confirm);
        QVERIFY(kWaitFor([dialog] { return dialog->review().has_value(); }));
        const KLocalHttpRequest compared = posts().last();
        QCOMPARE(compared.queryValue(QStringLiteral("action")), QStringLiteral("review_preview"));
        const QMap<QString, QString> sent = partsOf(compared);
        QCOMPARE(sent.value("total_amount"), QStringLiteral(" 214500 "));
        QCOMPARE(sent.value("action"), QStringLiteral("review_preview"));
        // Two fields of the scope, the action and the seven values.
        QCOMPARE(sent.size(), 10);
        QStringList lines;
        for (QLabel *line :
             dialog->findChildren<QLabel *>(QStringLiteral("receipt-evidence-review-line")))
            lines.append(line->text());
        QCOMPARE(lines, QStringList({"Overall: OK", "Amount: Mismatch", "Date: ", "Supplier: OK"}));
        QCOMPARE(confirm->text(), QStringLiteral("Confirm"));

        // An edit drops the review; the next confirm compares again.
        amount->setFocus();
        // The cursor goes to the end first, so the added 0 follows the trailing blank and the
        // amount becomes " 214500 0".
        QTest::keyClick(amount, Qt::Key_End);
        QTest::keyClicks(amount, "0");
        QVERIFY(!dialog->review());
        QCOMPARE(confirm->text(), QStringLiteral("Check slip"));
        click(confirm);
        QVERIFY(kWaitFor([dialog] { return dialog->review().has_value(); }));
        // OCR and two comparisons so far. The edit by itself sent nothing.
        QCOMPARE(posts().size(), 3);
        // With a review in place the same button now closes the dialog, attaches the slip and
        // saves the review. That makes five posts, and the slip has to be attached before the
        // review is saved.
        click(confirm);
        QVERIFY(kWaitFor([this, before] { return gets() == before + 1; }));
        const QList<KLocalHttpRequest> all = posts();
        QCOMPARE(all.size(), 5);
        QCOMPARE(partsOf(all.at(0)).value("action"), QStringLiteral("ocr"));
        QCOMPARE(partsOf(all.at(3)).value("action"), QStringLiteral("ajax_attach_nohinsho"));
        const kjson::Object saved = kjson::parse(all.at(4).body)->as_object();
        QCOMPARE(kjson::str(saved, "action"), QStringLiteral("ajax_save_nohinsho_review"));
        QCOMPARE(kjson::integer(saved, "ticket_id"), 12);
        QCOMPARE(kjson::str(saved, "purchase_order_ref"), QStringLiteral("PO-12"));
        QCOMPARE(kjson::str(saved, "total_amount"), QStringLiteral(" 214500 0"));
        QCOMPARE(kjson::str(saved, "file_name"), QStringLiteral("slip.pdf"));
        // The moment has to be in UTC with three digits of milliseconds, the form that
        // receiptCapturedAt() gives. Its value depends on the run, so only the pattern is checked.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"))
                    .match(kjson::str(saved, "captured_at"))
                    .hasMatch());
        for (const char *key : purchasing::kEvidenceKeys)
            QVERIFY(kjson::at(saved, key));
        // The seven values plus action, ticket_id, purchase_order_ref, file_name and captured_at.
        QCOMPARE(int(saved.size()), 12);
        // The message comes from attaching the slip; the answer to the save was an empty map.
        QCOMPARE(m_env->snack(), QStringLiteral("Anexado"));
        QVERIFY(!screen->pendingReview());
    }

    void failedSaveIsRetried()
    {
        ReceiptDetailScreen *screen = open();
        int saves = 0;
        // Here the save falls through to the last line as well: the first one fails with status
        // 500 and later ones succeed.
        m_post = [&saves](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("action")) == u"review_preview")
                return KScript::json(200, "{\"review\":{}}");
            const QString action = partsOf(r).value(QStringLiteral("action"));
            if (action == u"ocr")
                return KScript::json(200, "{\"data\":{\"place_name\":\"Misumi\"}}");
            if (action == u"ajax_attach_nohinsho")
                return KScript::json(200, "{\"message\":\"Anexado\"}");
            return saves++ == 0 ? KScript::json(500, "{\"message\":\"boom\"}")
                                : KScript::json(200, "{\"ok\":true}");
        };
        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-evidence-ocr")));
        QVERIFY(kWaitFor([this] {
            return receiptFind<ReceiptEvidenceDialog>(m_env,
                                                      QStringLiteral("receipt-evidence-dialog"));
        }));
        auto *dialog =
            receiptFind<ReceiptEvidenceDialog>(m_env, QStringLiteral("receipt-evidence-dialog"));
        // What OCR recognised is filled into the field of the same name before the user sees the
        // dialog.
        QCOMPARE(
            dialog->findChild<QLineEdit *>(QStringLiteral("receipt-evidence-place_name"))->text(),
            QStringLiteral("Misumi"));
        auto *confirm =
            dialog->findChild<QPushButton *>(QStringLiteral("receipt-evidence-confirm"));
        click(confirm);
        // An empty review map still counts as a review, so the next confirm goes on to attach and
        // save.
        QVERIFY(kWaitFor([dialog] { return dialog->review().has_value(); }));
        // Counted before the second confirm, because that is the click that leads to a reload.
        const int before = gets();
        click(confirm);
        // The page is loaded again although the save failed: the slip itself was attached, and the
        // page has to show it.
        QVERIFY(kWaitFor([this, before] { return gets() == before + 1; }));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // The message has to say both things, that the slip is attached and what the server said
        // about the failed save.
        QCOMPARE(m_env->snack(), QStringLiteral("Slip attached · boom"));
        QVERIFY(screen->pendingReview());
        // Kept as a copy, because a successful retry clears the screen's own review and the values
        // are compared after that.
        const kjson::Object pending = *screen->pendingReview();
        QVERIFY(kWaitFor([this] {
            return receiptFind<QPushButton>(m_env, QStringLiteral("receipt-review-retry"));
        }));
        QCOMPARE(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-review-retry"))->text(),
                 QStringLiteral("Confirm · Check slip"));

        click(receiptFind<QPushButton>(m_env, QStringLiteral("receipt-review-retry")));
        // The second reload after the first confirm, this time caused by the retry. The slip is
        // not attached again.
        QVERIFY(kWaitFor([this, before] { return gets() == before + 2; }));
        QCOMPARE(saves, 2);
        kjson::Object resent = kjson::parse(posts().last().body)->as_object();
        QCOMPARE(kjson::str(resent, "action"), QStringLiteral("ajax_save_nohinsho_review"));
        // The retry adds three members to the stored ones: the action and the two fields of the
        // scope. The stored values are sent unchanged, as the loop below checks one by one.
        QCOMPARE(int(resent.size()), int(pending.size()) + 3);
        QCOMPARE(kjson::integer(resent, "ticket_id"), 12);
        for (const auto &entry : pending)
            QCOMPARE(kjson::str(kjson::at(resent, entry.key())), kjson::str(&entry.value()));
        QVERIFY(!screen->pendingReview());
        // The buttons are made anew once the reload is done and the screen is free, so both are
        // awaited before looking. The OCR button has to be there again and the retry button gone.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading() && !screen->busy(); }));
        kDrainEvents();
        QVERIFY(receiptFind<QWidget>(m_env, QStringLiteral("receipt-evidence-ocr")));
        QVERIFY(!receiptFind<QPushButton>(m_env, QStringLiteral("receipt-review-retry")));
    }
};

QTEST_MAIN(TstReceiptDetail)
#include "tst_receipt_detail.moc"
