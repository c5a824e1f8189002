#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "core/json_read.h"
#include "multipart.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/model/ocr_model.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/field_pages/ocr_dialog.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tint_chip.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace area::field_pages;

namespace {

const QString kReceipts = QStringLiteral("/api/mobile/brisel/v1/receipts_page.php");

// Takes only text that parses to a JSON object, since the parsed value is used at once.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The page's items 3 and 5 (99 is not on the page).
QHash<qint64, kjson::Object> pageItems()
{
    return {
        {3, obj(R"({"id":3,"name":"Sheet","po":"PO-1","ticket_code":"OS-1","supplier":"Acos",
                   "pending":"6","unit":"pcs","pending_value":6,"can_receive":true})")},
        {5, obj(R"({"id":5,"name":"Bolt M8","pending":"4","unit":"","pending_value":4,
                   "can_receive":true})")},
    };
}

// One answer that covers several cases: OS-1 stands in two lists and may appear once, 99 is no
// item of the page, the id "5" is a text, and "weird" is a reason without a label. Best is 3.
const QByteArray kAnswer = R"({"read":{"doc_type":"","po_numbers":["PO-1","PO-2"],
    "os_codes":["OS-1"],"case_ids":["OS-1","C-9"],"title":"Frame","drawing_codes":["DWG-12"],
    "supplier":"Acos","items":[{"name":"Sheet","qty":3.0}]},"ms":1200,"best":3,
    "matches":[{"id":3,"score":92,"why":["po","os","weird"]},{"id":99,"score":50},
               {"id":"5","score":40}]})";

// Maps the parts of a multipart body by name, a file as "name=filename", so one lookup proves both
// the field and the name sent. The map sorts its keys, which lets a test compare keys() with a
// fixed list. A body that is not multipart gives an empty map.
QMap<QString, QByteArray> partsOf(const KLocalHttpRequest &request)
{
    QMap<QString, QByteArray> out;
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        for (const KSamplePart &part : *parts)
            out.insert(part.file ? part.name + u'=' + part.fileName : part.name, part.value);
    }
    return out;
}

// Closing without a choice leaves the result empty, just as before closing. The separate done flag
// tells the two apart.
struct Shown {
    bool done = false;
    std::optional<QVariant> result;
};

// Runs for as long as the dialog is open and is detached by open(). The Shown is passed as a
// shared pointer by value, so the coroutine's frame keeps it alive even if the test has already
// returned.
QCoro::Task<void> showInto(KOverlayHost *host, QWidget *content, std::shared_ptr<Shown> out)
{
    KOverlayOptions options;
    // A click beside the dialog must not close it, so a test ends it through one of its buttons.
    options.barrierDismissible = false;
    options.maxWidth = OcrDialog::kMaxWidth;
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(content, std::move(options));
    out->result = co_await std::move(showing);
    out->done = true;
}

// Answers at once with the list a test has set, where an empty list stands for a cancelled pick.
// It ignores the options, so a file of an unwanted kind reaches the dialog and the dialog's own
// check is put to the test.
class FixedFiles final : public KFilePicker {
public:
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

} // namespace

/// The delivery-note reader: its rules (status line, filled fields, the corrected reading,
/// candidates and the choice handed back) and the dialog against a loopback server (the file
/// sent, the busy state, the cards, failures, a late answer).
class TstReceiptOcr : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Installed by address for the whole process, so it is a member and lives longer than the
    // environment of a single test.
    FixedFiles m_files;
    QTemporaryDir m_dir;

    // Shows the dialog without waiting for it to close and returns at once; tests that need it on
    // screen wait for isVisible(). With no labels given the dialog uses its built-in texts. The
    // pointer should not be used after the dialog has been closed, unless it is held in a
    // QPointer.
    OcrDialog *open(std::shared_ptr<Shown> shown, kjson::Object labels = {})
    {
        auto *dialog = new OcrDialog(std::move(labels), pageItems());
        kDetach(showInto(m_env->overlays(), dialog, shown), QStringLiteral("test"));
        return dialog;
    }
    // The QFile closes at the end of this function, so the bytes are on disk before the caller
    // hands the path on. The directory and its files go away with the test object.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    template <typename T>
    static T *child(QWidget *root, const QString &name)
    {
        return root->findChild<T *>(name);
    }
    QList<KLocalHttpRequest> posts() const { return m_env->server->requestsTo(kReceipts); }

private slots:
    // Clearing the answer keeps a file picked in one test from being offered in the next.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860));
        KFilePicker::setInstance(&m_files);
        m_files.answer.clear();
    }
    // The picker is taken out before the environment goes, so nothing later can reach this test's
    // object through the static instance.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // ---- rules

    void engineLine_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        QTest::newRow("fallback") << QByteArray(R"({"ms":1200})") << QString() << "1.2 s";
        QTest::newRow("label") << QByteArray(R"({"ms":2360})") << "Read in %1$s s"
                               << "Read in 2.4 s";
        QTest::newRow("zero") << QByteArray(R"({"ms":0})") << QString() << QString();
        QTest::newRow("absent") << QByteArray(R"({})") << QString() << QString();
    }
    void engineLine()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, label);
        QFETCH(QString, line);
        QCOMPARE(OcrAnswer::fromJson(obj(answer)).engineLine(label), line);
    }

    // The expected list holds order number, OS, title, supplier, items and quantity, in that
    // order.
    void filledFields_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QStringList>("fields");
        // OS codes and case ids are joined without repeating OS-1, the title takes the drawing
        // code after skipping the empty one, and with two items the quantity stays empty because
        // it could belong to either.
        QTest::newRow("lists") << QByteArray(R"({"po_numbers":["PO-1","PO-2"],"os_codes":["OS-1"],
            "case_ids":["OS-1","C-9"],"title":"PRJ","drawing_codes":["","D-1"],"supplier":"Acos",
            "items":[{"name":"A","qty":1},{"name":"B","qty":2}]})")
                               << QStringList{"PO-1 PO-2", "OS-1 C-9", "PRJ D-1",
                                              "Acos",      "A / B",    ""};
        // A number among the order numbers is read as text, 12 as "12". With a single item its
        // quantity is shown, and 3.0 loses its decimals.
        QTest::newRow("one item") << QByteArray(R"({"title":"","drawing_codes":["D-1"],
            "items":[{"name":"Bolt","qty":3.0}],"po_numbers":[12]})")
                                  << QStringList{"12", "", "D-1", "", "Bolt", "3"};
        // A quantity that arrives as a text is not taken over, though the name still is.
        QTest::newRow("text quantity") << QByteArray(R"({"items":[{"name":"Bolt","qty":"3"}]})")
                                       << QStringList{"", "", "", "", "Bolt", ""};
        QTest::newRow("nothing") << QByteArray(R"({})") << QStringList{"", "", "", "", "", ""};
    }
    void filledFields()
    {
        QFETCH(QByteArray, read);
        QFETCH(QStringList, fields);
        kjson::Object answer;
        answer["read"] = obj(read);
        const OcrFields filled = OcrAnswer::fromJson(answer).fields();
        QCOMPARE((QStringList{filled.po, filled.os, filled.title, filled.supplier, filled.items,
                              filled.qty}),
                 fields);
    }

    // The expected texts are compared byte for byte, so they fix the order of the members and the
    // absence of spaces as well as the values.
    void searchAgainJson_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QByteArray>("docType");
        QTest::addColumn<QByteArray>("json");
        // The full-width digits are read as 12, and an empty document type is sent as "other".
        QTest::newRow("one item")
            << "Bolt M8" << QStringLiteral("１２") << QByteArray("")
            << QByteArray(
                   R"({"doc_type":"other","po_numbers":[],"os_codes":["OS-1","OS-2","OS-3"],"case_ids":["OS-1","OS-2","OS-3"],"title":"PRJ-1234 rev A12","drawing_codes":["PRJ-1234"],"supplier":"","items":[{"name":"Bolt M8","code":"","qty":12,"unit":""}],"text":""})");
        // " / " separates the items, as filledFields() joins them. The typed quantity 3 cannot be
        // assigned to one of the two, so both get null.
        QTest::newRow("two items")
            << "A / B"
            << "3" << QByteArray("delivery_note")
            << QByteArray(
                   R"({"doc_type":"delivery_note","po_numbers":[],"os_codes":["OS-1","OS-2","OS-3"],"case_ids":["OS-1","OS-2","OS-3"],"title":"PRJ-1234 rev A12","drawing_codes":["PRJ-1234"],"supplier":"","items":[{"name":"A","code":"","qty":null,"unit":""},{"name":"B","code":"","qty":null,"unit":""}],"text":""})");
        // The full-width slash inside the name does not separate items, although it does separate
        // codes in the OS field. Spaces around the quantity are dropped.
        QTest::newRow("decimal")
            << QStringLiteral("Chapa／Tubo") << " 2.5 " << QByteArray("")
            << QByteArray(
                   R"({"doc_type":"other","po_numbers":[],"os_codes":["OS-1","OS-2","OS-3"],"case_ids":["OS-1","OS-2","OS-3"],"title":"PRJ-1234 rev A12","drawing_codes":["PRJ-1234"],"supplier":"","items":[{"name":"Chapa／Tubo","code":"","qty":2.5,"unit":""}],"text":""})");
        // A quantity that is no number is sent as null and does not stop the search.
        QTest::newRow("unreadable quantity")
            << "Bolt"
            << "abc" << QByteArray("")
            << QByteArray(
                   R"({"doc_type":"other","po_numbers":[],"os_codes":["OS-1","OS-2","OS-3"],"case_ids":["OS-1","OS-2","OS-3"],"title":"PRJ-1234 rev A12","drawing_codes":["PRJ-1234"],"supplier":"","items":[{"name":"Bolt","code":"","qty":null,"unit":""}],"text":""})");
    }
    void searchAgainJson()
    {
        QFETCH(QString, items);
        QFETCH(QString, qty);
        QFETCH(QByteArray, docType);
        QFETCH(QByteArray, json);
        OcrFields fields;
        fields.title = QStringLiteral("PRJ-1234 rev A12");
        // The three codes are split at the comma and the full-width slash, and the same list goes
        // into both os_codes and case_ids. The drawing code comes from the title, which itself is
        // sent unchanged.
        fields.os = QStringLiteral("OS-1, OS-2／OS-3");
        fields.items = items;
        fields.qty = qty;
        kjson::Object read;
        read["doc_type"] = docType.toStdString();
        QCOMPARE(ocrResearchJson(fields, read), json);
    }

    // Translated texts may carry any of the placeholders %d, %s or %1$s for the same value.
    void templates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("filled");
        QTest::newRow("%d") << "%d candidates"
                            << "3 candidates";
        QTest::newRow("numbered") << "Receive %1$s now"
                                  << "Receive 3 now";
        // Only the first placeholder is filled, and the second stays as it is.
        QTest::newRow("first only") << "%s of %s"
                                    << "3 of %s";
        QTest::newRow("none") << "Found"
                              << "Found";
        // A percent sign that starts no placeholder is left alone, and the search goes on to the
        // real one.
        QTest::newRow("percent") << "100% %s"
                                 << "100% 3";
    }
    void templates()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, filled);
        QCOMPARE(receiveFmt(pattern, QStringLiteral("3")), filled);
    }

    // Codes may be parted by commas, slashes and spaces in ordinary or full-width form. Full-width
    // letters and digits inside a code are turned into ordinary ones, so ＯＳ－４ becomes OS-4.
    void tokens()
    {
        QCOMPARE(ocrTokens(QStringLiteral("OS-1, OS-2／OS-3、ＯＳ－４ / OS-5\u3000OS-6")),
                 (QStringList{"OS-1", "OS-2", "OS-3", "OS-4", "OS-5", "OS-6"}));
        // A drawing code needs letters and digits: "rev" and ABCDE have no digit, 12345 has no
        // letter. A12 is too short to count, while A1234 is kept.
        QCOMPARE(ocrDrawingCodes(QStringLiteral("PRJ-1234 rev A12 ABCDE 12345 A1234")),
                 (QStringList{"PRJ-1234", "A1234"}));
    }

    // The expected text packs the choice as id, hits, action and quantity, parted by bars. A dash
    // means that nothing is to be received.
    void readsTheChoice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Hits may mix numbers and texts: "99" is read as 99 and keeps its place in the order.
        QTest::newRow("receive")
            << QByteArray(R"({"action":"receive","id":5,"qty":2.5,"hits":[3,"99",5]})")
            << "5|3,99,5|receive|2.5";
        QTest::newRow("show") << QByteArray(R"({"action":"show","id":"7","qty":null,"hits":[]})")
                              << "7||-|none";
        QTest::newRow("empty") << QByteArray("{}") << "0||-|none";
        // Values of the wrong kind fall back without an error: the capital in "Receive" makes it
        // no receipt, an array gives id 0, the text "2" gives no quantity and an object gives no
        // hits.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"action":"Receive","id":[1],"qty":"2","hits":{"a":1}})")
            << "0||-|none";
    }
    void readsTheChoice()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OcrChoice choice = OcrChoice::fromJson(obj(json.constData()));
        QStringList hits;
        for (const qint64 hit : choice.hits)
            hits << QString::number(hit);
        QCOMPARE(QStringList({QString::number(choice.id), hits.join(u','),
                              QLatin1String(choice.receive ? "receive" : "-"),
                              choice.qty ? QString::number(*choice.qty) : QStringLiteral("none")})
                     .join(u'|'),
                 expected);
    }

    // Each row sets the match for item 5 and the item itself. An empty result marks the rows where
    // item 5 cannot be received, so the receive answer is not compared.
    void candidatesAndResult_data()
    {
        QTest::addColumn<QByteArray>("five");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("receivable");
        QTest::addColumn<QByteArray>("result");
        // The card shows the pending 4, but the result carries null: a quantity is handed back
        // only when the answer suggested one.
        QTest::newRow("pending")
            << QByteArray(R"({"id":5})") << QByteArray(R"({"pending_value":4,"can_receive":true})")
            << "4" << true
            << QByteArray(R"({"action":"receive","id":5,"qty":null,"hits":[3,99,5]})");
        // The suggestion goes before the pending value, both on the card and in the result. 2.5E0
        // is how the JSON writer prints a real number.
        QTest::newRow("suggested")
            << QByteArray(R"({"id":5,"qty_suggest":2.5})")
            << QByteArray(R"({"pending_value":4,"can_receive":true})") << "2.5" << true
            << QByteArray(R"({"action":"receive","id":5,"qty":2.5E0,"hits":[3,99,5]})");
        QTest::newRow("whole suggestion")
            << QByteArray(R"({"id":5,"qty_suggest":3.0})")
            << QByteArray(R"({"pending_value":4,"can_receive":true})") << "3" << true
            << QByteArray(R"({"action":"receive","id":5,"qty":3E0,"hits":[3,99,5]})");
        // The item may be received in principle, but with 0 pending there is nothing to take.
        QTest::newRow("nothing pending")
            << QByteArray(R"({"id":5})") << QByteArray(R"({"pending_value":0,"can_receive":true})")
            << "0" << false << QByteArray();
        // can_receive has to be the boolean true; the number 1 does not count. The quantity is
        // still shown.
        QTest::newRow("not now") << QByteArray(R"({"id":5})")
                                 << QByteArray(R"({"pending_value":4,"can_receive":1})") << "4"
                                 << false << QByteArray();
    }
    void candidatesAndResult()
    {
        QFETCH(QByteArray, five);
        QFETCH(QByteArray, item);
        QFETCH(QString, quantity);
        QFETCH(bool, receivable);
        QFETCH(QByteArray, result);
        // Match 99 stands between the two page items, to show that it is dropped from the
        // candidates without disturbing their order or the list of hits.
        kjson::Object answer = obj(R"({"best":3,"matches":[{"id":3},{"id":99}]})");
        answer["matches"].as_array().push_back(obj(five));
        const OcrAnswer read = OcrAnswer::fromJson(answer);
        QHash<qint64, kjson::Object> items = pageItems();
        // Replaces the whole item, so item 5 has just the members given in the row and no name.
        items[5] = obj(item);
        const QList<OcrCandidate> candidates = read.candidates(items);
        QCOMPARE(candidates.size(), 2);
        QCOMPARE(candidates.at(0).id, qint64(3));
        QCOMPARE(candidates.at(1).id, qint64(5));
        QCOMPARE(candidates.at(1).quantity, quantity);
        QCOMPARE(candidates.at(1).canReceive, receivable);
        QCOMPARE(candidates.at(0).line.name, kjson::str(items[3], "name"));
        // The candidate's line is read from the page's item, not from the match, which holds no
        // pending value.
        QCOMPARE(candidates.at(1).line.pendingValue, kjson::real(items[5], "pending_value"));
        if (!result.isEmpty())
            QCOMPARE(kjson::serialize(ocrResult(QStringLiteral("receive"), candidates.at(1), read)),
                     result);
        // Showing an item never hands back a quantity, even in the rows with a suggestion. The
        // hits are still complete, 99 included.
        QCOMPARE(kjson::serialize(ocrResult(QStringLiteral("show"), candidates.at(1), read)),
                 QByteArray(R"({"action":"show","id":5,"qty":null,"hits":[3,99,5]})"));
    }

    // A "matches" of the wrong kind is an error the caller must handle, as no candidates could be
    // trusted from it. Null counts as no matches, and a "read" of the wrong kind is passed over.
    void unreadableMatches()
    {
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)OcrAnswer::fromJson(obj(R"({"matches":{}})")));
        QCOMPARE(OcrAnswer::fromJson(obj(R"({"matches":null,"read":[1]})")).matches.size(), 0);
    }

    // ---- the dialog

    void aPdfIsReadWithoutPreview()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The exchange is kept and not answered, so the dialog stays busy until respondJson() is
        // called below.
        m_env->server->onRaw("POST", kReceipts,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        // The bytes hold a zero in the middle, so the length is taken from the array. A length
        // counted up to the first zero would cut the file short; the minus 1 leaves out the
        // closing zero.
        static const char note[] = "%PDF-1.4\n\x00\x01\xFF binary note\n";
        const QByteArray bytes(note, sizeof note - 1);
        m_files.answer = {writeFile(QStringLiteral("nota.pdf"), bytes)};
        auto shown = std::make_shared<Shown>();
        OcrDialog *dialog = open(shown);
        QVERIFY(kWaitFor([&] { return dialog->isVisible(); }));
        QVERIFY(kUnnamedControls(dialog).isEmpty());
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-read")->isVisible());
        // Detached, because awaiting it here would wait for an answer that the test itself has yet
        // to give.
        kDetach(dialog->chooseFile(), QStringLiteral("test"));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.size(), 1);
        QVERIFY(dialog->busy());
        // A PDF is sent like a picture but has no preview.
        QVERIFY(dialog->previewPath().isEmpty());
        QVERIFY(!child<QLabel>(dialog, "receipt-ocr-preview")->isVisible());
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-message")->text(), QStringLiteral("…"));
        QVERIFY(child<QWidget>(dialog, "receipt-ocr-spinner")->isVisible());
        // Nothing may start a second request while the first is running.
        for (const char *name : {"receipt-ocr-camera", "receipt-ocr-file", "receipt-ocr-research"})
            QVERIFY(!child<QPushButton>(dialog, QString::fromLatin1(name))->isEnabled());
        const QMap<QString, QByteArray> parts = partsOf(held.at(0)->request());
        // The upload consists of exactly these two parts, and the file keeps its name and its
        // bytes.
        QCOMPARE(parts.keys(), (QStringList{"action", "ocr_image=nota.pdf"}));
        QCOMPARE(parts.value("action"), QByteArray("ocr"));
        QCOMPARE(parts.value("ocr_image=nota.pdf"), bytes);
        held.at(0)->respondJson(200, kAnswer);
        QVERIFY(kWaitFor([&] { return !dialog->busy(); }));
        // Still a single request: the filled fields do not start a search of their own.
        QCOMPARE(posts().size(), 1);
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-message")->text(), QStringLiteral("1.2 s"));
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-spinner")->isVisible());
        // The fields show the answer's lists by the rules of filledFields(): OS-1 appears once,
        // and the title is followed by the drawing code.
        QCOMPARE(child<QLineEdit>(dialog, "receipt-ocr-po")->text(), QStringLiteral("PO-1 PO-2"));
        QCOMPARE(child<QLineEdit>(dialog, "receipt-ocr-os")->text(), QStringLiteral("OS-1 C-9"));
        QCOMPARE(child<QLineEdit>(dialog, "receipt-ocr-f-title")->text(),
                 QStringLiteral("Frame DWG-12"));
        QCOMPARE(child<QLineEdit>(dialog, "receipt-ocr-qty")->text(), QStringLiteral("3"));
        QVERIFY(child<QWidget>(dialog, "receipt-ocr-read")->isVisible());
        QVERIFY(kUnnamedControls(dialog).isEmpty());
    }

    void cardsAndTheChoice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("receive")
            << "receipt-ocr-receive-5"
            << QByteArray(R"({"action":"receive","id":5,"qty":null,"hits":[3,99,5]})");
        QTest::newRow("show") << "receipt-ocr-go-3"
                              << QByteArray(
                                     R"({"action":"show","id":3,"qty":null,"hits":[3,99,5]})");
    }
    // Takes one answer through to the closed dialog, with one row for each kind of button on a
    // card.
    void cardsAndTheChoice()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, result);
        m_env->server->on("POST", kReceipts, KScript::json(200, kAnswer));
        auto shown = std::make_shared<Shown>();
        OcrDialog *dialog = open(shown, obj(R"({"purchase_receipts_ocr_found":"Found it",
                "purchase_receipts_ocr_f_os":"Order","purchase_receipts_ocr_go":"Show"})"));
        QVERIFY(kWaitFor([&] { return dialog->isVisible(); }));
        // Goes straight to readFile() with a path and a name, so the picker plays no part here.
        kDetach(dialog->readFile(writeFile(QStringLiteral("nota.pdf"), "%PDF"),
                                 QStringLiteral("nota.pdf")),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return dialog->answer().has_value(); }));
        // The answer has three matches, but 99 is not among pageItems() and gets no card.
        QCOMPARE(dialog->candidates().size(), 2);
        QVERIFY(child<QWidget>(dialog, "receipt-ocr-card-3"));
        QVERIFY(child<QWidget>(dialog, "receipt-ocr-card-5"));
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-card-99"));
        // This heading belongs to an answer with a best match; without one the candidates are
        // counted, as headingsAndTheNoneBox() shows.
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-heading")->text(), QStringLiteral("Found it"));
        // The green frame and background mark the card whose id equals "best". The property tells
        // the cards apart without relying on the style.
        auto *best = child<QWidget>(dialog, "receipt-ocr-card-3");
        QVERIFY(best->property("best").toBool());
        QVERIFY(best->styleSheet().contains(QStringLiteral("#16a34a")));
        QVERIFY(best->styleSheet().contains(QStringLiteral("#f0fdf4")));
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-card-5")->property("best").toBool());
        // The reasons: "po" reads PO, a known one its label, another one itself.
        QStringList reasons;
        for (KTintChip *chip : best->findChildren<KTintChip *>())
            reasons.append(chip->label());
        QCOMPARE(reasons, (QStringList{"PO", "Order", "weird"}));
        // Item 5 has 4 pending and no unit, so the button shows the bare number. The result for
        // this row still carries a null quantity, since nothing was suggested.
        QCOMPARE(child<QPushButton>(dialog, "receipt-ocr-receive-5")->text(), QStringLiteral("4"));
        QVERIFY(kUnnamedControls(dialog).isEmpty());
        QTest::mouseClick(child<QPushButton>(dialog, button), Qt::LeftButton);
        // The click closes the dialog, so from here on only the Shown is used.
        QVERIFY(kWaitFor([&] { return shown->done; }));
        // The result travels as a QVariant and must hold a JSON object before it can be unpacked.
        QVERIFY(shown->result && shown->result->canConvert<kjson::Object>());
        QCOMPARE(kjson::serialize(shown->result->value<kjson::Object>()), result);
    }

    void headingsAndTheNoneBox()
    {
        // The handler tells the requests apart by the "read" part, which the search with corrected
        // fields sends and the first upload does not. The upload gets two matches without a best
        // one, the search just the unknown 99.
        m_env->server->on("POST", kReceipts, [](const KLocalHttpRequest &r) {
            const bool none = partsOf(r).contains(QStringLiteral("read"));
            return KScript::json(200, none ? R"({"matches":[{"id":99}]})"
                                           : R"({"best":0,"matches":[{"id":3},{"id":5}]})");
        });
        auto shown = std::make_shared<Shown>();
        OcrDialog *dialog = open(shown, obj(R"({"purchase_receipts_ocr_candidates":"%d candidates",
                "purchase_receipts_ocr_none":"Nothing here"})"));
        kDetach(dialog->readFile(writeFile(QStringLiteral("n.png"), "x"), QStringLiteral("n.png")),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return dialog->answer().has_value(); }));
        // A best of 0 means no best match, so the heading counts the candidates on the page: 2.
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-heading")->text(),
                 QStringLiteral("2 candidates"));
        // The second answer has a match, but none that the page knows, so for the user nothing was
        // found.
        kDetach(dialog->searchAgain(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !dialog->busy() && dialog->candidates().isEmpty(); }));
        // The heading has to be gone and not just hidden, so the widgets are looked up after the
        // dialog has settled.
        QVERIFY(kSettle());
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-none-text")->text(),
                 QStringLiteral("Nothing here"));
        QVERIFY(!child<QLabel>(dialog, "receipt-ocr-heading"));
    }

    void failures()
    {
        m_env->server->on("POST", kReceipts, [](const KLocalHttpRequest &r) {
            // Fails when the uploaded file is named falha.jpg or when the corrected reading
            // contains "falha", so each step of the test can choose its outcome.
            const QMap<QString, QByteArray> parts = partsOf(r);
            if (parts.contains(QStringLiteral("ocr_image=falha.jpg")) ||
                parts.value(QStringLiteral("read")).contains("falha"))
                return KScript::json(500, R"({"message":"OCR indisponível"})");
            return KScript::json(200, kAnswer);
        });
        auto shown = std::make_shared<Shown>();
        OcrDialog *dialog = open(shown);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The suffix in capitals checks that a picture is recognised for the preview whatever the
        // case of its name.
        const QString good = m_dir.filePath(QStringLiteral("boa.JPG"));
        QVERIFY(picture.save(good, "JPG"));
        kDetach(dialog->readFile(good, QStringLiteral("boa.JPG")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return dialog->answer().has_value(); }));
        QCOMPARE(dialog->previewPath(), good);
        // The preview is a real picture this time, and once there is an answer it takes the
        // smaller, fixed height that leaves room for the fields.
        QVERIFY(
            kWaitFor([&] { return child<QLabel>(dialog, "receipt-ocr-preview")->isVisible(); }));
        QCOMPARE(child<QLabel>(dialog, "receipt-ocr-preview")->height(),
                 OcrDialog::kAnsweredPreviewHeight);

        // A failed search again keeps the answer and its cards.
        child<QLineEdit>(dialog, "receipt-ocr-supplier")->setText(QStringLiteral("falha"));
        kDetach(dialog->searchAgain(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return dialog->failed(); }));
        QVERIFY(!dialog->busy());
        QVERIFY(dialog->answer().has_value());
        QCOMPARE(dialog->candidates().size(), 2);
        // What the user typed must survive the failure, so that the search can be repeated.
        QCOMPARE(child<QLineEdit>(dialog, "receipt-ocr-supplier")->text(), QStringLiteral("falha"));

        // A failed reading leaves no answer: only the message in red.
        kDetach(dialog->readFile(writeFile(QStringLiteral("falha.jpg"), "not a picture"),
                                 QStringLiteral("falha.jpg")),
                QStringLiteral("test"));
        // failed() was already true after the search before, so the wait watches busy() instead.
        QVERIFY(kWaitFor([&] { return !dialog->busy(); }));
        QVERIFY(dialog->failed());
        QVERIFY(!dialog->answer().has_value());
        QVERIFY(dialog->candidates().isEmpty());
        // The text is the server's own message, taken from the body of the 500 answer.
        auto *message = child<KKitLabel>(dialog, "receipt-ocr-message");
        QCOMPARE(message->text(), QStringLiteral("OCR indisponível"));
        QCOMPARE(message->palette().color(QPalette::WindowText), QColor(u"#DC2626"));
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-read")->isVisible());
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-candidates")->isVisible());
        // After a failure the buttons work again, so another picture can be tried.
        QVERIFY(child<QPushButton>(dialog, "receipt-ocr-camera")->isEnabled());
    }

    // Closes the dialog while its request is still open and answers afterwards.
    void aLateAnswerChangesNothing()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kReceipts,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        auto shown = std::make_shared<Shown>();
        // The dialog may be deleted once it is closed, and the QPointer then turns null instead of
        // dangling.
        QPointer<OcrDialog> dialog = open(shown);
        kDetach(
            dialog->readFile(writeFile(QStringLiteral("n.pdf"), "%PDF"), QStringLiteral("n.pdf")),
            QStringLiteral("test"));
        // The request must have reached the server before the close button is pressed, as
        // held.at(0) is used further down.
        QVERIFY(kSettleHolding(1));
        QTest::mouseClick(child<QPushButton>(dialog, "receipt-ocr-close"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return shown->done; }));
        // The close button hands back no result, which differs from both the receive and the show
        // answers.
        QVERIFY(!shown->result);
        held.at(0)->respondJson(200, kAnswer);
        QVERIFY(kSettle());
        // Whether the dialog is already deleted or not, the answer must not have reached it, and
        // no overlay may be left open.
        QVERIFY(!dialog || !dialog->answer().has_value());
        QCOMPARE(m_env->overlays()->count(), 0);
    }

    // Covers the two ways in which a pick leads to no request: nothing chosen, and a file of a
    // kind the dialog does not read.
    void cancelledPicksChangeNothing()
    {
        auto shown = std::make_shared<Shown>();
        OcrDialog *dialog = open(shown);
        // Created before the picks, so an answer to either of them would be counted.
        const KAnswerCounter answers(kReceipts);
        m_files.answer = {};
        // Can be awaited directly, since no request is sent that the test would have to answer.
        kAwait(dialog->chooseFile());
        // The file exists and can be read, so it is its kind that makes the dialog pass it over.
        // No message is shown for it.
        m_files.answer = {writeFile(QStringLiteral("nota.txt"), "text")};
        kAwait(dialog->chooseFile());
        QVERIFY(kSettle());
        QCOMPARE(answers.count(), 0);
        QVERIFY(!dialog->busy());
        QVERIFY(dialog->message().isEmpty());
        QVERIFY(!child<QWidget>(dialog, "receipt-ocr-status")->isVisible());
    }
};

// As the class is declared in a .cpp file, its moc file is included after it.
QTEST_MAIN(TstReceiptOcr)
#include "tst_receipt_ocr.moc"
