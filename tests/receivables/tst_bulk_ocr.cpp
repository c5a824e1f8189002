/*
 * Drives the bulk OCR intake at two levels: free functions fed with literal JSON, and the real
 * screen talking over HTTP to a server in the same process. Tests of the second kind call start(),
 * which builds a fresh environment and scripts the server, then open(), then pick(), and after
 * that await or detach the screen's own process() and save(). The scripted POST handler reads its
 * answers from members at the moment a request arrives, so a test steers the next step by
 * assigning a member first. Assertions look at the screen's documents, at widgets found by object
 * name and at the requests the server recorded. cleanup() tears the environment down after each
 * test.
 */
#include "local_day.h"
#include "multipart.h"
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/receivables/bulk_ocr_screen.h"
#include "screens/receivables/model/bulk_ocr.h"
#include "ui/kit/error_pane.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The page load and the POST steps share this one path; only the "action" query item tells the
// POSTs apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/bulk_ocr_page.php");
constexpr qint64 kMiB = 1024 * 1024;

/// Hands back the files the test sets.
class FixedPicker final : public KFilePicker {
public:
    // Stays in place after a call, so choosing again without a new assignment returns the same
    // paths.
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        const QStringList chosen = answer;
        co_return chosen;
    }
};

// Resident memory of this process in KiB, taken from the VmRSS line of procfs. Where that file
// cannot be opened the result is 0, and the difference of two readings is then 0 as well.
qint64 rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Files under /proc report a size of 0, so the text is read in one go instead of looping until
    // the end of the file. A line such as "VmRSS:   51200 kB" loses its six-character label, is
    // trimmed to "51200 kB" and yields 51200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

QString actionOf(const KLocalHttpRequest &request)
{
    // For a raw query of "action=extract&x=1" this gives "extract"; a request without the item
    // gives an empty string.
    return QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue(QStringLiteral("action"));
}

kjson::Object object(const char *json)
{
    // Expects valid JSON with an object at the top, since the parse result is used directly; the
    // literals in this test meet that.
    return kjson::parse(json)->as_object();
}

// Builds the categories through fromJson, so the label handling under test starts from the same
// JSON shape the server delivers.
QList<BulkOcrCategory> categoriesOf(const QList<kjson::Object> &rows)
{
    QList<BulkOcrCategory> out;
    for (const kjson::Object &row : rows)
        out << BulkOcrCategory::fromJson(row);
    return out;
}

} // namespace

/// The bulk OCR intake: its rules without widgets (instruction, category choice, proposed
/// entry, duplicates, save texts), then the screen against the loopback server (choosing files,
/// the run's requests in order, failures per document, duplicates, the save's outcomes, the
/// review's editors) and against the sample server (ten large files, closing mid-run).
class TstBulkOcr : public QObject {
    Q_OBJECT
private:
    // Owns the window, the navigator and the loopback server. It is rebuilt per screen test and
    // dropped in cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;
    // Holds the files a test creates. cleanup() leaves it alone, so the directory lives until the
    // next test replaces it or the test object is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Registered by plain pointer, so it has to outlive its registration; cleanup() withdraws it
    // while this object still exists.
    FixedPicker m_picker;
    QHash<QString, QByteArray> m_extract; // by file name; others read as a plain bill
    // This and the next two are the JSON bodies for the draft upload, the duplicate check and the
    // save. The handler looks them up per request, so a change between two steps takes effect on
    // the next one.
    QByteArray m_upload;
    QByteArray m_duplicates;
    QByteArray m_save;

    // Puts the scripted server and its default answers in place. Overrides of m_extract, m_upload,
    // m_duplicates or m_save must come after this call, which resets them.
    void start(QSize size = QSize(420, 860))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_dir = std::make_unique<QTemporaryDir>();
        KFilePicker::setInstance(&m_picker);
        // One test object runs all the slots, so without this reset an answer set by an earlier
        // test would leak into the next.
        m_extract.clear();
        m_upload = "{\"ok\":true}";
        m_duplicates = "{\"duplicates\":{}}";
        m_save = "{\"ok\":true,\"created\":[],\"failed\":[]}";
        // open() waits for the page this fixture fills; the categories that suggestions are
        // matched against in the screen tests come from it too.
        m_env->server->on("GET", kPath, KScript::json(200, kFixture("receivables/bulk_ocr.json")));
        // Capturing this instead of copies is what lets a test swap an answer after the handler is
        // installed.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &request) {
            const QString action = actionOf(request);
            if (action == u"extract") {
                // The multipart body is parsed to learn which file is being read, because the
                // scripted answer is chosen by file name.
                const auto parts = kSampleMultipart(request);
                const KSamplePart *file =
                    parts ? kSamplePart(*parts, QStringLiteral("image_file")) : nullptr;
                // A body that does not parse, or has no image_file part, gives an empty name and
                // so falls through to the default bill.
                const QString name = file ? file->fileName : QString();
                // The default reading is a place "Loja" with the amount as the text "1200". Tests
                // that do not script a file rely on it, as third.pdf does in processingRun().
                return KScript::json(
                    200, m_extract.value(name, "{\"ok\":true,\"data\":{\"place_name\":\"Loja\","
                                               "\"total_amount\":\"1200\"}}"));
            }
            if (action == u"upload_draft")
                return KScript::json(200, m_upload);
            if (action == u"check_duplicates")
                return KScript::json(200, m_duplicates);
            // Everything that is not one of the three actions above lands here, in these tests the
            // save.
            return KScript::json(200, m_save);
        });
    }
    // Pushes a new screen and returns once its page has loaded. The pointer is for use only while
    // the screen is on the navigator; closingMidRunSendsNothing() no longer touches it after the
    // pop.
    BulkOcrScreen *open()
    {
        auto *screen = new BulkOcrScreen;
        // The push is detached and not awaited; the condition to wait for is the loaded page,
        // checked on the next line.
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value(); });
        kDrainEvents();
        return screen;
    }
    // Creates a file in the test's directory and returns its path. Size 0 gives an empty file,
    // which the choosing test needs.
    QString file(const QString &name, qint64 size = 64)
    {
        const QString path = m_dir->filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        // Small files get real content, so that processingRun() can compare the uploaded bytes.
        // Larger ones are only stretched to their length, which avoids building the content in
        // memory; tenLargeFilesStream() measures that memory.
        if (size <= 4096)
            out.write(QByteArray(int(size), 'x'));
        else
            out.resize(size);
        return path;
    }
    // files(3) gives doc0.pdf, doc1.pdf and doc2.pdf. A different prefix keeps a second batch from
    // overwriting the first in the same directory.
    QStringList files(int count, const QString &prefix = QStringLiteral("doc"))
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << file(QStringLiteral("%1%2.pdf").arg(prefix).arg(i));
        return out;
    }
    // Goes through the screen's own pick(), so the limits on count and size apply just as they do
    // for a user's choice.
    void pick(BulkOcrScreen *screen, const QStringList &paths)
    {
        m_picker.answer = paths;
        kAwait(screen->pick());
        kDrainEvents();
    }
    // The POSTs by action name, in the order the server lists them. The page's GET is left out, so
    // a test compares only the steps of a run.
    [[nodiscard]] QStringList actions() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST")
                out << actionOf(r);
        }
        return out;
    }
    // The full requests behind actions(), for checking bodies and queries. The result is empty
    // when the action was never sent, so tests index it only after the run has finished.
    [[nodiscard]] QList<KLocalHttpRequest> posts(const QString &action) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == "POST" && actionOf(r) == action)
                out << r;
        }
        return out;
    }
    // Returns null when no such widget exists. That makes it usable as a wait condition, both for
    // a widget to appear and for it to go away.
    [[nodiscard]] QWidget *find(const QString &name) const
    {
        return m_env->window->findChild<QWidget *>(name);
    }
    // The typed lookups also return null when a widget has the name but another class.
    [[nodiscard]] QLabel *label(const QString &name) const
    {
        return m_env->window->findChild<QLabel *>(name);
    }
    [[nodiscard]] QComboBox *combo(const QString &name) const
    {
        return m_env->window->findChild<QComboBox *>(name);
    }
    [[nodiscard]] QAbstractButton *button(const QString &name) const
    {
        return m_env->window->findChild<QAbstractButton *>(name);
    }
    QStringList statuses(BulkOcrScreen *screen) const
    {
        QStringList out;
        for (const auto &d : screen->documents())
            out << d.status;
        return out;
    }

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, including the ones that never
    // called start(); resetting an empty pointer then does nothing.
    void cleanup()
    {
        // Withdrawn before the environment goes down, so no later code can reach this test's
        // picker through the global instance.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Checks the prompt text sent along with each extraction. The arrow in front of a nested label
    // is dropped, so "↳ Energia elétrica" with id 7 is listed as "7=Energia elétrica".
    void instruction()
    {
        const QList<BulkOcrCategory> categories =
            categoriesOf({object("{\"id\":3,\"label\":\"Aluguel e condom\\u00ednio\"}"),
                          object("{\"id\":7,\"label\":\"\\u21b3 Energia el\\u00e9trica\"}"),
                          object("{\"id\":9,\"label\":\"Marketing\"}")});
        QCOMPARE(bulkocr::context(categories),
                 QStringLiteral("Categorias de despesa disponiveis (id=nome): 3=Aluguel e "
                                "condomínio, 7=Energia elétrica, 9=Marketing. Sugira "
                                "\"suggested_category\" usando NOME (nao id), escolhendo o mais "
                                "provavel ou string vazia se nao tiver certeza."));
        // One category more than the prompt takes. Both %1 marks in the template are filled by the
        // single arg(), giving {"id":1,"label":"c1"} and so on up to 31.
        QList<BulkOcrCategory> many;
        for (int i = 1; i <= 31; ++i)
            many << BulkOcrCategory::fromJson(
                object(qPrintable(QStringLiteral("{\"id\":%1,\"label\":\"c%1\"}").arg(i))));
        const QString text = bulkocr::context(many);
        // The full stop directly after c30 shows that the thirtieth entry closes the list.
        QVERIFY(text.contains(QStringLiteral("30=c30.")));
        QVERIFY(!text.contains(QStringLiteral("31=c31")));
        // Without categories the sentence keeps its form, with nothing between the colon and the
        // full stop.
        QVERIFY(bulkocr::context({}).startsWith(QStringLiteral("Categorias de despesa "
                                                               "disponiveis (id=nome): . Sugira")));
    }

    // Pairs a suggested name with the id expected from the three categories in bestCategory(). An
    // id of 0 means no match, which is also the result for empty or blank names.
    void bestCategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        // Case is ignored: "aluguel" is the beginning of "Aluguel e condomínio".
        QTest::newRow("begins, first pass") << "aluguel" << qint64(3);
        QTest::newRow("arrow and blanks do not count") << "Energia" << qint64(7);
        // The match also works the other way round: the label "Marketing" is found inside the
        // longer name "marketing digital".
        QTest::newRow("squeezed label inside the name") << "marketing digital" << qint64(9);
        // "elétrica" does not begin a label but occurs within "Energia elétrica", so it still
        // finds 7.
        QTest::newRow("contained in a label") << "elétrica" << qint64(7);
        QTest::newRow("blank") << "   " << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("unknown") << "combustível" << qint64(0);
    }
    void bestCategory()
    {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        const QList<BulkOcrCategory> categories =
            categoriesOf({object("{\"id\":3,\"label\":\"Aluguel e condom\\u00ednio\"}"),
                          object("{\"id\":7,\"label\":\"\\u21b3 Energia el\\u00e9trica\"}"),
                          object("{\"id\":9,\"label\":\"Marketing\"}")});
        QCOMPARE(bulkocr::bestCategory(categories, name), id);
    }

    // Each row gives the extracted data, one key of the proposed entry and the value expected
    // there. The value is written as JSON so that a row can tell the number 0 from an empty text.
    void proposedRecord_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // the value's JSON
        QTest::newRow("blank currency") << QByteArray("{\"currency\":\"  \"}") << "currency"
                                        << "\"JPY\"";
        QTest::newRow("usd") << QByteArray("{\"currency\":\"usd\"}") << "currency"
                             << "\"USD\"";
        // The competence month is the year and month of the document date, so "2024-05-31" becomes
        // "2024-05".
        QTest::newRow("competence from the date")
            << QByteArray("{\"document_date\":\"2024-05-31\"}") << "competence_month"
            << "\"2024-05\"";
        // A date too short to cut is taken over unchanged instead of being dropped.
        QTest::newRow("short date copied whole")
            << QByteArray("{\"document_date\":\"2024\"}") << "competence_month"
            << "\"2024\"";
        QTest::newRow("billing date is the document date")
            << QByteArray("{\"document_date\":\" 2024-05-31 \"}") << "billing_date"
            << "\"2024-05-31\"";
        // An amount with a comma is not interpreted: "1,234" becomes 0, neither 1234 nor 1.
        QTest::newRow("thousands separator")
            << QByteArray("{\"total_amount\":\"1,234\"}") << "total_amount"
            << "0";
        // JSON has no infinite number, so a text that names one must not get through as a value.
        QTest::newRow("infinity reads 0")
            << QByteArray("{\"total_amount\":\"Infinity\"}") << "total_amount"
            << "0";
        QTest::newRow("number") << QByteArray("{\"total_amount\":18450}") << "total_amount"
                                << "18450";
        QTest::newRow("decimal") << QByteArray("{\"tax_amount\":\"28.4\"}") << "tax_amount"
                                 << "28.4";
        // The title is the place name, else the document number, else the default text handed to
        // record(). This row reaches the last step, the next one the second.
        QTest::newRow("default title") << QByteArray("{}") << "title"
                                       << "\"Sem título\"";
        QTest::newRow("number as title")
            << QByteArray("{\"document_number\":\" NF-1 \"}") << "title"
            << "\"NF-1\"";
        // Unlike the title, the counterpart does not fall back to the document number; it stays an
        // empty text.
        QTest::newRow("no place, no counterpart")
            << QByteArray("{\"document_number\":\"NF-1\"}") << "counterpart_name"
            << "\"\"";
        QTest::newRow("place as title")
            << QByteArray("{\"place_name\":\"Loja\",\"document_number\":\"NF-1\"}") << "title"
            << "\"Loja\"";
    }
    // Each row also checks the complete key list. The entry has the same twenty keys in the same
    // order even for empty input, so a key added to or removed from record() must be changed here
    // as well.
    void proposedRecord()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const kjson::Object record = bulkocr::record(
            kjson::parse(data)->as_object(), QStringLiteral("tok"), QStringLiteral("Sem título"));
        QStringList keys;
        for (const auto &entry : record)
            keys << kjson::qstr(entry.key());
        QCOMPARE(keys, (QStringList{"entry_type",
                                    "title",
                                    "counterpart_name",
                                    "billing_place_name",
                                    "billing_document_number",
                                    "billing_contact_email",
                                    "issue_date",
                                    "due_date",
                                    "billing_date",
                                    "competence_month",
                                    "notes",
                                    "total_amount",
                                    "tax_amount",
                                    "currency",
                                    "cost_classification",
                                    "category_id",
                                    "payment_method",
                                    "invoice_receipt_method",
                                    "status",
                                    "draft_token"}));
        const kjson::Value *at = kjson::at(record, key.toStdString());
        // The lookup returns a pointer that is null for a missing key, so it is checked before the
        // next line reads through it.
        QVERIFY(at);
        QCOMPARE(*at, kjson::parse(value.toUtf8()).value());
    }

    // The duplicate answer may be a map keyed by position or a plain list; both end up as a map
    // from position to duplicate.
    void duplicatesAndFeedback()
    {
        // Only "1" survives: "x" is not a position, and the value under "2" is not an object. The
        // local variable hides the helper object(), which is why the calls below write ::object.
        const auto object = kjson::parse("{\"1\":{\"id\":5},\"x\":{\"id\":1},\"2\":3}").value();
        QCOMPARE(bulkocr::duplicates(&object).keys(), QList<int>{1});
        // The null in the list stands for a row without a duplicate, so two entries remain out of
        // three.
        const auto array = kjson::parse("[{\"id\":4},null,{\"id\":6}]").value();
        QCOMPARE(bulkocr::duplicates(&array).keys().size(), 2);
        QVERIFY(bulkocr::duplicates(&array).contains(0));
        // The badge shows the id only as a fallback; with an account number, as in the next check,
        // that is shown instead.
        QCOMPARE(bulkocr::BulkOcrDuplicate::fromJson(::object("{\"id\":5}")).badge("Dup"),
                 QStringLiteral("Dup #5"));
        QCOMPARE(
            bulkocr::BulkOcrDuplicate::fromJson(::object("{\"id\":5,\"account_number\":\"AP-5\"}"))
                .badge("Dup"),
            QStringLiteral("Dup #AP-5"));
        // Positions are counted from 0 in the data and from 1 in the text, so 1 reads "#2". The
        // lines keep the order given, and the count in the second heading is the length of the
        // failed list.
        QCOMPARE(bulkocr::saveFeedback("{count} ok", "{count} bad:", 1,
                                       {{1, QStringLiteral("Valor")}, {0, QStringLiteral("Sem")}}),
                 QStringLiteral("1 ok\n2 bad:\n#2: Valor\n#1: Sem"));
        // A placeholder is replaced wherever it occurs, hence "{done}" giving 2 twice.
        QCOMPARE(bulkocr::progress("{done}/{total} {done}", 2, 5), QStringLiteral("2/5 2"));
        const QString a = bulkocr::token();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(a).hasMatch());
        QVERIFY(a != bulkocr::token());
    }

    /// The answers of a reading and of the save: `ok` only for the literal true, the data and
    /// its category guess, the created positions (-1 without one) and the failed entries.
    void answersRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The expected text joins ok, error, data and category, then after the bar ok, error,
        // created positions and the number of failures. Two blanks in a row mark an empty part.
        // The created list reads 0,2,-1: the text "2" counts as a number, the empty map gives -1
        // and the bare 4 is skipped.
        QTest::newRow("read and saved")
            << QByteArray("{\"ok\":true,\"error\":\"\",\"data\":{\"total\":5,"
                          "\"suggested_category\":\"Energia\"},\"created\":[{\"index\":0},"
                          "{\"index\":\"2\"},{},4],\"failed\":[{\"index\":1},\"x\"]}")
            << QStringLiteral("ok  {\"total\":5,\"suggested_category\":\"Energia\"} Energia | "
                              "ok  0,2,-1 1");
        // The number 1 is not the literal true, so the answer counts as refused. Missing data
        // reads as an empty object, not as an error.
        QTest::newRow("refused") << QByteArray("{\"ok\":1,\"error\":\"Documento ilegível\"}")
                                 << QStringLiteral(
                                        "- Documento ilegível {}  | - Documento ilegível  0");
        // Members of the wrong kind read as empty: a list is no data, and neither a map nor a text
        // is a list of entries.
        QTest::newRow("broken: members of another kind")
            << QByteArray("{\"ok\":\"true\",\"data\":[1],\"created\":{\"index\":0},"
                          "\"failed\":\"x\"}")
            << QStringLiteral("-  {}  | -   0");
    }
    // Feeds one answer to both readers, so each row covers the reading and the save at once; each
    // reader takes only its own members.
    void answersRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = ::object(json.constData());
        const bulkocr::BulkOcrReading reading = bulkocr::BulkOcrReading::fromJson(answer);
        const bulkocr::BulkOcrSaved saved = bulkocr::BulkOcrSaved::fromJson(answer);
        QStringList created;
        for (const double index : saved.created)
            created << QString::number(index);
        QCOMPARE(
            QStringList({reading.ok ? QStringLiteral("ok") : QStringLiteral("-"), reading.error,
                         QString::fromUtf8(kjson::serialize(kjson::Value(reading.data))),
                         reading.suggestedCategory})
                    .join(u' ') +
                QStringLiteral(" | ") +
                QStringList({saved.ok ? QStringLiteral("ok") : QStringLiteral("-"), saved.error,
                             created.join(u','), QString::number(saved.failed.size())})
                    .join(u' '),
            expected);
    }

    /// The refused entries of a save as its feedback lists them: the position by the area's
    /// whole-number rule (digits, else a number's whole part, else 0), the message as its text.
    void failedEntriesRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The text " 4 " is trimmed and read as 4, shown as #5. A numeric message is shown as its
        // digits.
        QTest::newRow("a number and a text")
            << QByteArray(
                   R"({"failed":[{"index":2,"message":"Valor"},{"index":" 4 ","message":7}]})")
            << QStringLiteral("ok\n2 bad:\n#3: Valor\n#5: 7");
        // The fraction is cut off, not rounded: 2.9 becomes 2 and is shown as #3. Negative
        // positions pass through, so -3 becomes #-2.
        QTest::newRow("reals") << QByteArray(
                                      R"({"failed":[{"index":2.9},{"index":"1.5"},{"index":-3}]})")
                               << QStringLiteral("ok\n3 bad:\n#3: \n#2: \n#-2: ");
        // Lists, null and true give position 0, shown as #1. A message that is null or a map
        // becomes empty, whereas false is printed as a word.
        QTest::newRow("missing, null and other kinds")
            << QByteArray(R"({"failed":[{},{"index":null,"message":null},
                {"index":[1],"message":{"a":1}},{"index":true,"message":false}]})")
            << QStringLiteral("ok\n4 bad:\n#1: \n#1: \n#1: \n#1: false");
        // Numbers outside the 64-bit range read as 0. The largest signed value still gains 1 for
        // display without wrapping round to a negative number.
        QTest::newRow("past 64 bits")
            << QByteArray(R"({"failed":[{"index":1e30,"message":"m"},{"index":-1e300},
                {"index":"9223372036854775807"}]})")
            << QStringLiteral("ok\n3 bad:\n#1: m\n#1: \n#9223372036854775808: ");
        // Entries that are not maps are dropped while reading, so the heading counts 1 and not 3.
        QTest::newRow("entries that are no maps")
            << QByteArray(R"({"failed":["x",5,{"index":0,"message":"m"}]})")
            << QStringLiteral("ok\n1 bad:\n#1: m");
        // With nothing in the failed list, the second heading is left out altogether.
        QTest::newRow("no list") << QByteArray(R"({"failed":{"index":1}})") << QStringLiteral("ok");
    }
    void failedEntriesRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const bulkocr::BulkOcrSaved saved =
            bulkocr::BulkOcrSaved::fromJson(::object(json.constData()));
        // The success text has no placeholder, so the first line is a plain "ok" and the rows
        // differ only in what follows it.
        QCOMPARE(bulkocr::saveFeedback("ok", "{count} bad:", 0, saved.failed), expected);
    }

    // The list holds at most ten documents. The steps build on one another, since the room left by
    // one choice decides how much of the next is looked at.
    void choosingFiles()
    {
        start();
        BulkOcrScreen *screen = open();
        // Twelve chosen with an empty list: the first ten are kept, and the message tells that the
        // rest was cut.
        pick(screen, files(12));
        QCOMPARE(screen->documents().size(), 10);
        QCOMPARE(screen->feedbackText(), QStringLiteral("Máximo 10."));
        screen->clear();
        pick(screen, files(8, "a"));
        QCOMPARE(screen->feedbackText(), QString());
        // 8 in the list, 5 chosen: the first 2 are examined (one too large, one empty).
        pick(screen, {file("big.pdf", bulkocr::kLargestFile + 1), file("empty.pdf", 0),
                      file("c.pdf"), file("d.pdf"), file("e.pdf")});
        QCOMPARE(screen->documents().size(), 8);
        QCOMPARE(screen->feedbackText(), QStringLiteral("Grande demais."));
        // A file of exactly the largest size is accepted, an empty one is left out without a
        // message, and the earlier message disappears.
        pick(screen, {file("empty2.pdf", 0), file("SCAN.PDF", bulkocr::kLargestFile)});
        QCOMPARE(screen->documents().size(), 9);
        QCOMPARE(screen->feedbackText(), QString());
        QCOMPARE(screen->documents().last().name, QStringLiteral("SCAN.PDF"));
        QVERIFY(find("bo-preview-pdf"));
        pick(screen, {file("tenth.pdf")});
        QCOMPARE(screen->documents().size(), 10);
        // With the list already full, a further choice changes nothing and shows no message,
        // unlike the choice of twelve above.
        pick(screen, {file("more.pdf")});
        QCOMPARE(screen->documents().size(), 10);
        QCOMPARE(screen->feedbackText(), QString());
    }

    // Follows a whole run over three documents, the middle one refused by the server, and then two
    // repeated runs.
    void processingRun()
    {
        start();
        BulkOcrScreen *screen = open();
        m_extract.insert("blurred.png", "{\"ok\":false,\"error\":\"Documento ilegível\"}");
        m_extract.insert("energia.pdf",
                         "{\"ok\":true,\"data\":{\"place_name\":\"Chubu\",\"document_date\":"
                         "\"2024-05-31\",\"total_amount\":\"18450\",\"currency\":\"usd\","
                         "\"suggested_category\":\"Energia\"}}");
        pick(screen, {file("energia.pdf"), file("blurred.png"), file("third.pdf")});
        // Detached so that the test can observe the run in progress. The coroutine has marked the
        // screen busy by the time the call returns.
        kDetach(screen->process(), QStringLiteral("process"));
        QVERIFY(screen->isBusy());
        QVERIFY(kWaitFor([&] { return label("bo-progress-text"); }));
        QVERIFY(kWaitFor([&] { return !screen->isBusy(); }));
        // Documents are handled one after another: each successful reading is followed by its
        // draft upload, the refused one has none, and a single duplicate check closes the run.
        QCOMPARE(actions(), (QStringList{"extract", "upload_draft", "extract", "extract",
                                         "upload_draft", "check_duplicates"}));
        QCOMPARE(statuses(screen), (QStringList{"done", "error", "done"}));
        QCOMPARE(screen->documents()[1].error, QStringLiteral("Documento ilegível"));
        QVERIFY(screen->reviewShown());

        // The extraction's fields, a token per extraction sent with the draft.
        const auto extract = kSampleMultipart(posts("extract")[0]);
        QVERIFY(extract);
        QCOMPARE(extract->at(0).name, QStringLiteral("image_file"));
        QCOMPARE(extract->at(0).fileName, QStringLiteral("energia.pdf"));
        QCOMPARE(extract->at(0).value, QByteArray(64, 'x'));
        QCOMPARE(QString::fromUtf8(extract->at(1).value), screen->context());
        // The raw query carries further items after the action, as the check below it shows;
        // ownQuery() leaves the part the screen set itself.
        const QString ownQuery = KScreenTestEnv::ownQuery(posts("extract")[0]);
        QCOMPARE(ownQuery, QStringLiteral("action=extract"));
        QVERIFY(QString::fromUtf8(posts("extract")[0].rawQuery).startsWith(u"action=extract&"));
        QStringList tokens;
        // Each uploaded draft needs its own token; a shared one could not tell the files of two
        // entries apart.
        for (const KLocalHttpRequest &r : posts("upload_draft")) {
            const auto parts = kSampleMultipart(r);
            QCOMPARE(parts->at(0).name, QStringLiteral("draft_token"));
            QCOMPARE(parts->at(1).name, QStringLiteral("file"));
            tokens << QString::fromLatin1(parts->at(0).value);
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                        .match(tokens.last())
                        .hasMatch());
        }
        QCOMPARE(tokens.size(), 2);
        QVERIFY(tokens[0] != tokens[1]);
        const kjson::Object &record = *screen->documents()[0].record;
        // The token in the record must be the one its file was uploaded with, because it is the
        // link between the saved entry and its attachment.
        QCOMPARE(kjson::str(kjson::at(record, "draft_token")), tokens[0]);
        QCOMPARE(kjson::str(kjson::at(record, "currency")), QStringLiteral("USD"));
        QCOMPARE(kjson::str(kjson::at(record, "competence_month")), QStringLiteral("2024-05"));
        // The suggested name "Energia" was resolved to a category id through the page's
        // categories.
        QCOMPARE(kjson::str(kjson::at(record, "category_id")), QStringLiteral("7"));
        // The failed document is sent as null, which keeps its place: the answer refers to
        // documents by position, so leaving it out would shift third.pdf from 2 to 1. Amounts go
        // out as numbers although the reading gave text.
        QCOMPARE(posts("check_duplicates")[0].body,
                 QByteArray("{\"rows\":[{\"billing_place_name\":\"Chubu\",\"counterpart_name\":"
                            "\"Chubu\",\"total_amount\":18450,\"issue_date\":\"2024-05-31\"},"
                            "null,{\"billing_place_name\":\"Loja\",\"counterpart_name\":\"Loja\","
                            "\"total_amount\":1200,\"issue_date\":\"\"}]}"));

        // Again: the failed one is read again, the done ones are not.
        m_extract.remove("blurred.png");
        m_env->server->clearRequests();
        kAwait(screen->process());
        QCOMPARE(actions(), (QStringList{"extract", "upload_draft", "check_duplicates"}));
        m_env->server->clearRequests();
        // Nothing is left to read, yet the duplicates are checked again.
        kAwait(screen->process());
        QCOMPARE(actions(), QStringList{"check_duplicates"});
    }

    // A failed attachment does not cost the reading: the document stays "done" with an error text,
    // and its entry can be saved.
    void failedDraftUpload()
    {
        start();
        BulkOcrScreen *screen = open();
        m_upload = "{\"ok\":false}";
        pick(screen, {file("a.pdf")});
        kAwait(screen->process());
        QCOMPARE(statuses(screen), QStringList{"done"});
        QCOMPARE(screen->documents()[0].error, QStringLiteral("Anexo falhou."));
        QCOMPARE(label("bo-tile-error")->text(), QStringLiteral("Anexo falhou."));
        kAwait(screen->save());
        const kjson::Object body = kjson::parse(posts("bulk_save")[0].body)->as_object();
        const kjson::Object sent = kjson::objects(kjson::at(body, "rows")).first();
        // The token is emptied when the upload fails, so the saved entry does not refer to a draft
        // the server never accepted.
        QCOMPARE(kjson::str(kjson::at(sent, "draft_token")), QString());
    }

    // Uses a wide window, where the review is a table, and marks the second of two documents.
    void duplicatesMarked()
    {
        start(QSize(1440, 900));
        BulkOcrScreen *screen = open();
        // The key "1" is the position counted from 0, so it means two.pdf.
        m_duplicates = "{\"duplicates\":{\"1\":{\"id\":5,\"account_number\":\"AP-0005\"}}}";
        pick(screen, {file("one.pdf"), file("two.pdf")});
        kAwait(screen->process());
        QVERIFY(screen->showsTable());
        QVERIFY(!screen->documents()[0].duplicate);
        QVERIFY(screen->documents()[1].duplicate);
        const QList<QLabel *> badges =
            m_env->window->findChildren<QLabel *>(QStringLiteral("bo-duplicate"));
        QCOMPARE(badges.size(), 1);
        QVERIFY(badges[0]->text().endsWith(QStringLiteral(" #AP-0005")));
        // The marked row is told apart by its background, and the unmarked one must not have that
        // colour.
        QCOMPARE(find("bo-row-two.pdf")->palette().color(QPalette::Window), QColor("#FFFBEB"));
        QVERIFY(find("bo-row-one.pdf")->palette().color(QPalette::Window) != QColor("#FFFBEB"));
        auto *scroller = m_env->window->findChild<QScrollArea *>(QStringLiteral("bo-horizontal"));
        QVERIFY(scroller);
        QCOMPARE(scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Covers a partly successful save and then one refused as a whole.
    void saveOutcomes()
    {
        start();
        BulkOcrScreen *screen = open();
        pick(screen, {file("one.pdf"), file("two.pdf")});
        kAwait(screen->process());
        // Position 7 lies outside the list of two. It removes no document but still counts as
        // created, which is why the text below says 2 while only one.pdf has gone.
        m_save = "{\"ok\":true,\"created\":[{\"index\":0},{\"index\":7}],\"failed\":[{\"index\":1,"
                 "\"message\":\"Valor obrigatório\"}]}";
        kAwait(screen->save());
        QCOMPARE(screen->documents().size(), 1);
        QCOMPARE(screen->documents()[0].name, QStringLiteral("two.pdf"));
        // The "#2" is the position at the time of the save; two.pdf has since become the only
        // document in the list.
        QVERIFY(label("bo-feedback")->text().endsWith(QStringLiteral("#2: Valor obrigatório")));
        QCOMPARE(screen->feedbackText(),
                 QStringLiteral("2 criado(s).\n1 falharam:\n#2: Valor obrigatório"));

        // Refused as a whole: the general error with the server's words, nothing leaves.
        m_save = "{\"ok\":false,\"error\":\"x\"}";
        kAwait(screen->save());
        QCOMPARE(screen->documents().size(), 1);
        auto *pane = m_env->window->findChild<KErrorPane *>(QStringLiteral("bo-error"));
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Generic);
        QCOMPARE(label("error_detail")->text(), QStringLiteral("x"));
    }

    void reviewEditors()
    {
        start(QSize(1200, 900));
        // The navigator is made narrower than its window. The review shows cards here, so its
        // layout follows the room the screen gets and not the window's width.
        m_env->navigator->resize(850, 900);
        BulkOcrScreen *screen = open();
        m_extract.insert("a.pdf", "{\"ok\":true,\"data\":{\"place_name\":\"Loja\",\"currency\":"
                                  "\"chf\",\"document_date\":\"1899-12-31\"}}");
        pick(screen, {file("a.pdf")});
        kAwait(screen->process());
        QVERIFY(!screen->showsTable());
        QVERIFY(find("bo-cards"));
        // Edits address a document by its serial, not by its position in the list.
        const int serial = screen->documents()[0].serial;
        // An unknown currency stays; the select shows none.
        QCOMPARE(kjson::str(kjson::at(*screen->documents()[0].record, "currency")),
                 QStringLiteral("CHF"));
        // The select's object name ends in the stored value, so finding it under "CHF" already
        // shows that the review was given that value; the index -1 means that no choice matches.
        QCOMPARE(combo("bo-a.pdf-currency-CHF")->currentIndex(), -1);
        // An entry type, also the chosen one, resets the category to "—".
        screen->choose(serial, "category_id", "9");
        QCOMPARE(combo("bo-a.pdf-category_id-9")->currentText(), QStringLiteral("Marketing"));
        button("bo-type-a.pdf-payable")->click();
        QCOMPARE(kjson::serialize(*kjson::at(*screen->documents()[0].record, "category_id")),
                 QByteArray("0"));
        QCOMPARE(combo("bo-a.pdf-category_id-0")->currentText(), QStringLiteral("—"));
        button("bo-type-a.pdf-receivable")->click();
        // Item 0 is the "—" for no category, so item 1 is the first real one; "Vendas" shows that
        // the list now belongs to the receivable type.
        QCOMPARE(combo("bo-a.pdf-category_id-0")->itemText(1), QStringLiteral("Vendas"));
        // Typing writes the record; an amount that does not read stores 0.
        auto *amount =
            m_env->window->findChild<QLineEdit *>(QStringLiteral("bo-a.pdf-total_amount"));
        // The field needs the focus before keys are typed into it, as it would from a user.
        amount->setFocus();
        QTest::keyClicks(amount, "1,5");
        QCOMPARE(kjson::serialize(*kjson::at(*screen->documents()[0].record, "total_amount")),
                 QByteArray("0"));
        // Emptied first, because the typed keys would otherwise be added to "1,5".
        amount->clear();
        QTest::keyClicks(amount, "12.5");
        QCOMPARE(kjson::at(*screen->documents()[0].record, "total_amount")->as_double(), 12.5);
        // The calendar of 1899-12-31 opens on today; a month stores the year and month.
        kDetach(screen->pickDate(serial, "issue_date"), QStringLiteral("date"));
        QVERIFY(kWaitFor([&] { return find("bo-date-picker"); }));
        // Closing the picker without confirming must leave the stored date as it was, even though
        // the calendar was showing another day.
        m_env->overlays()->dismissAll();
        // Gives the detached pickDate() the chance to finish before the record is read; a wrong
        // write would otherwise come after the check.
        kDrainEvents();
        QCOMPARE(kjson::str(kjson::at(*screen->documents()[0].record, "issue_date")),
                 QStringLiteral("1899-12-31"));
    }

    // Confirms the picker without choosing a day. The document's date of 1899-12-31 is not
    // offered, so the stored month is that of today.
    void calendarDays()
    {
        start(QSize(1200, 900));
        BulkOcrScreen *screen = open();
        m_extract.insert("a.pdf", "{\"ok\":true,\"data\":{\"document_date\":\"1899-12-31\"}}");
        pick(screen, {file("a.pdf")});
        kAwait(screen->process());
        const int serial = screen->documents()[0].serial;
        // Taken before the picker opens, so the comparison below knows the earliest day that could
        // have counted as today if midnight passes during the test.
        const QDate since = QDate::currentDate();
        kDetach(screen->pickDate(serial, "competence_month"), QStringLiteral("date"));
        QVERIFY(kWaitFor([&] { return find("bo-date-picker"); }));
        auto *ok = m_env->window->findChild<QAbstractButton *>(QStringLiteral("bo-date-picker-ok"));
        QVERIFY(ok);
        ok->click();
        // The value is read only after the picker has gone.
        QVERIFY(kWaitFor([&] { return !find("bo-date-picker"); }));
        const QString month =
            kjson::str(kjson::at(*screen->documents()[0].record, "competence_month"));
        QCOMPARE(month, kOfToday(since, month, [](const QDate &day) {
                     return day.toString(QStringLiteral("yyyy-MM"));
                 }));
        // The editor in the review must show the new month too, not only the record.
        QCOMPARE(m_env->window->findChild<QLineEdit *>(QStringLiteral("bo-a.pdf-competence_month"))
                     ->text(),
                 month);
    }

    // Leaving the screen during a run must end it: the late answer to the first reading may not
    // trigger an upload or the reading of b.pdf.
    void closingMidRunSendsNothing()
    {
        start();
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Takes over the POSTs from the handler set in start() and keeps each exchange open, so
        // the test decides when the answer comes.
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            held.append(std::move(ex));
        });
        BulkOcrScreen *screen = open();
        pick(screen, {file("a.pdf"), file("b.pdf")});
        kDetach(screen->process(), QStringLiteral("process"));
        // Waits until the first extraction is really under way; popping earlier would not test a
        // run in progress.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
        kDrainEvents();
        // The answer is a successful one on purpose, since in a live run it would be followed by a
        // draft upload.
        held[0]->respond(200, {{"Content-Type", "application/json"}},
                         "{\"ok\":true,\"data\":{\"place_name\":\"Loja\"}}");
        kDrainEvents();
        // Still the one request from before the pop.
        QCOMPARE(held.size(), 1);
    }

    // Sends ten files of 10 MiB each and checks that the process does not grow as if it held them
    // in memory. Client and server share the process, so both sides have to keep the bodies out of
    // it.
    void tenLargeFilesStream()
    {
        start();
        // Each body is a whole file plus its multipart framing, so the server's limit is raised
        // well above 10 MiB.
        m_env->server->http().setMaxBodyBytes(64 * kMiB);
        // Received bodies go to disk; kept in memory, they would count towards the resident size
        // measured here.
        m_env->server->http().setSpoolDirectory(m_dir->path());
        m_duplicates = "{\"duplicates\":{\"1\":{\"id\":5,\"account_number\":\"AP-0005\"}}}";
        QStringList paths;
        for (int i = 0; i < 10; ++i)
            paths << file(QStringLiteral("energia-%1.pdf").arg(i), 10 * kMiB);
        BulkOcrScreen *screen = open();
        // Read after the screen has opened and the files exist, so only choosing and sending count
        // as growth.
        const qint64 before = rssKiB();
        pick(screen, paths);
        QCOMPARE(screen->documents().size(), 10);
        // The event loop runs freely while the bodies go out (a polling wait would pace it).
        qint64 peak = before;
        QEventLoop loop;
        QTimer probe;
        // Samples the memory every 20 ms and ends the loop when the review is shown and the run is
        // over. Peaks shorter than that interval can fall between two samples.
        connect(&probe, &QTimer::timeout, &loop, [&] {
            peak = std::max(peak, rssKiB());
            if (screen->reviewShown() && !screen->isBusy())
                loop.quit();
        });
        probe.start(20);
        // Ends the loop after two minutes if the run hangs; the check after exec() then fails
        // instead of the test blocking.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        kDetach(screen->process(), QStringLiteral("process"));
        loop.exec();
        QVERIFY(screen->reviewShown() && !screen->isBusy());
        bool measured = true;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        measured =
            false; // the sanitizer's allocator keeps freed blocks: resident size says nothing
#endif
#endif
        if (measured) {
            // Readings are in KiB, so the limit is 30 MiB, the size of three of the files, while
            // the run sends 100 MiB in the extractions alone.
            QVERIFY2(peak - before < 30 * 1024,
                     qPrintable(QStringLiteral("peak grew %1 KiB").arg(peak - before)));
            // Measured again after the run, to catch memory that is kept and not merely used for a
            // moment.
            const qint64 grown = rssKiB() - before;
            QVERIFY2(grown < 30 * 1024, qPrintable(QStringLiteral("grew %1 KiB").arg(grown)));
        }
        QCOMPARE(statuses(screen), QStringList(10, QStringLiteral("done")));
        QCOMPARE(posts("extract").size(), 10);
        // Larger than the file itself because of the multipart framing, which shows that the whole
        // file arrived.
        QCOMPARE(posts("extract")[0].bodySize > 10 * kMiB, true);
        QVERIFY(screen->documents()[1].duplicate);
        // Deletes the spooled bodies once the checks no longer need them.
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath))
            if (!r.bodyFile.isEmpty())
                QFile::remove(r.bodyFile);
    }

    // Runs the intake against the sample server with its own data files. It sets up the
    // environment itself instead of calling start(), because the scripted answers would get in the
    // way.
    void sampleServerIntake()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_dir = std::make_unique<QTemporaryDir>();
        // Held in a local variable so that the server stays up until the test returns.
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        KFilePicker::setInstance(&m_picker);
        const QString data = kSampleDataDir() + QStringLiteral("/bulk_ocr/");
        BulkOcrScreen *screen = open();
        QVERIFY(screen->page());
        pick(screen, {data + "energia-maio-2024.pdf", data + "invoice-figma-maio.pdf",
                      data + "recibo-taxi.png", data + "blurred-cupom.png"});
        QCOMPARE(screen->documents().size(), 4);
        kDetach(screen->process(), QStringLiteral("process"));
        // Allows 30 seconds for the run over four documents.
        QVERIFY(kWaitFor([&] { return screen->reviewShown() && !screen->isBusy(); }, 30000));
        QCOMPARE(statuses(screen), (QStringList{"done", "done", "done", "error"}));
        QCOMPARE(screen->documents()[3].error, QStringLiteral("Documento ilegível"));
        const kjson::Object &energy = *screen->documents()[0].record;
        QCOMPARE(kjson::str(kjson::at(energy, "title")), QStringLiteral("Chubu Denryoku"));
        QCOMPARE(kjson::str(kjson::at(energy, "category_id")), QStringLiteral("7"));
        QCOMPARE(kjson::str(kjson::at(*screen->documents()[1].record, "currency")),
                 QStringLiteral("USD"));
        QVERIFY(screen->documents()[1].duplicate);
        QVERIFY(find("bo-preview-image"));
        // The taxi receipt has no amount: it fails, the others are created.
        kAwait(screen->save());
        // Two of the four are created and leave. The taxi receipt and the unreadable one stay, and
        // "#3" is the taxi receipt's position 2 counted from 1.
        QCOMPARE(screen->documents().size(), 2);
        QVERIFY(screen->feedbackText().endsWith(QStringLiteral("#3: Valor obrigatório")));
    }
};

// Provides main() with an application object and runs the private slots as tests. The .moc include
// below is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstBulkOcr)
#include "tst_bulk_ocr.moc"
