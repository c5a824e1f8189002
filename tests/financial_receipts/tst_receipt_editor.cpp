/*
 * Drives the receipt editor dialog against a local HTTP server and checks the requests it sends,
 * the drafts it keeps and the widgets it shows. A test usually lays out a page with editorPage(),
 * scripts the server's answers, shows the dialog through open() and works its controls by object
 * name. Files come from a fixed picker standing in for the system's, and posts() separates the
 * saves from the OCR uploads, which share one path. init() builds a new environment for each test
 * and cleanup() takes it down in a fixed order. Most work in the dialog is asynchronous, so tests
 * wait for a condition or let things settle before they count requests.
 */
#include "multipart.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/financial_receipts/financial_receipts_screen.h"
#include "screens/financial_receipts/receipt_editor.h"
#include "screens/financial_receipts/receipt_widgets.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The page load, the saves and the OCR uploads all go to this path; the method and the "op=ocr"
// query tell them apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/financial_receipts_page.php");
constexpr qint64 kMiB = 1024 * 1024;

/// The ledger's fixture page with the editor's entries of editor.json laid over it (labels
/// merged) and `change` applied.
kjson::Object editorPage(const std::function<void(kjson::Object &)> &change = {})
{
    // A copy of the fixture, so a test may alter its page without touching another test's.
    kjson::Object page = kFixtureJson(QStringLiteral("financial_receipts/page.json")).as_object();
    const kjson::Object extra =
        kFixtureJson(QStringLiteral("financial_receipts/editor.json")).as_object();
    for (const auto &entry : extra) {
        if (entry.key() == "labels") {
            // Labels are merged key by key, because replacing the whole object would lose the
            // ledger's own labels. The other entries replace what the page had under that key.
            kjson::Object &labels = page["labels"].as_object();
            for (const auto &label : entry.value().as_object())
                labels[label.key()] = label.value();
        } else {
            page[entry.key()] = entry.value();
        }
    }
    // Runs last, so that a test can override or erase what either fixture brought in.
    if (change)
        change(page);
    return page;
}

// Returns a copy of the first row with this id, or an empty object when no row has it.
kjson::Object rowOf(const kjson::Object &page, int id)
{
    for (const kjson::Object &row : kjson::objects(page, "rows"))
        if (kjson::integer(kjson::at(row, "id")) == id)
            return row;
    return {};
}

// Encodes a white picture of the given size. The same size gives the same bytes again, which lets
// a test compare an upload with a second call.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so it is filled before it is
    // encoded.
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}

/// Resident memory of this process in KiB.
qint64 rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Without a readable status file the result is 0, so a difference between two samples is 0 as
    // well.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

/// Hands back the files the test sets.
class FixedPicker final : public KFilePicker {
public:
    QStringList answer;
    // Keeps the options of each request, so that a test can check how the editor asked for files.
    QList<KPickOptions> asked;
    // Has no suspension point before its result, so the files are there as soon as the picker is
    // called. Set `answer` before the click that leads here.
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        asked.append(options);
        const QStringList chosen = answer;
        co_return chosen;
    }
};

/// The keys of a JSON body, in order.
QStringList keysOf(const QByteArray &body)
{
    QStringList out;
    // A body that doesn't parse becomes a null value and gives an empty list, so the comparison of
    // keys fails instead of the test crashing.
    const kjson::Value parsed = kjson::parse(body).value_or(kjson::Value());
    if (!parsed.is_object())
        return out;
    for (const auto &entry : parsed.as_object())
        out << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return out;
}

// Lists the fields of a save in the order they must be sent, since the tests compare ordered
// lists. An edit adds "id" between "op" and the period; "classify" comes last if it comes at all.
// A new receipt without a department is (false, false), the edit of row 7 is (true, true).
QStringList expectedKeys(bool update, bool classify)
{
    QStringList keys;
    for (const std::string_view key : receipts::kDraftFields)
        keys << QString::fromLatin1(key.data(), qsizetype(key.size()));
    keys << QStringLiteral("source");
    keys << QStringLiteral("op");
    if (update)
        keys << QStringLiteral("id");
    keys << QStringLiteral("period_from") << QStringLiteral("period_to");
    if (classify)
        keys << QStringLiteral("classify");
    return keys;
}

} // namespace

// The members outlive a single test, because Qt Test runs all the functions on one object. init()
// and cleanup() therefore reset whatever one test could leave to the next, except the files in
// m_dir.
class TstReceiptEditor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    FixedPicker m_picker;
    // Shared by all the tests and removed with the object; a test that reuses a file name
    // overwrites the earlier file.
    QTemporaryDir m_dir;
    // Engaged from open() until result() takes the value. The task's own optional is the dialog's
    // result, which may be empty.
    std::optional<QCoro::Task<std::optional<QVariant>>> m_shown;
    // Not owned here. The editor is destroyed once its dialog closes, so this must not be used
    // after that.
    ReceiptEditor *m_editor = nullptr;

    // Picks the POSTs whose query starts with "op=ocr" when `ocr` is true, and the other POSTs,
    // which are the saves, when it is false. The order is the one the server reports.
    QList<KLocalHttpRequest> posts(bool ocr) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST" &&
                KScreenTestEnv::ownQuery(request).startsWith(QLatin1String("op=ocr")) == ocr)
                out << request;
        return out;
    }
    // Counts the page loads: one after the screen opens, two once it has reloaded after a save.
    int pageGets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET" ? 1 : 0;
        return n;
    }
    /// Opens the editor over the test window as the screen does.
    ReceiptEditor *open(const kjson::Object &page, std::optional<int> rowId, bool ocr)
    {
        kjson::Object values;
        values["page"] = page;
        // A null row stands for a new receipt. With an id, the row is taken from the same page the
        // editor gets.
        values["row"] = rowId ? kjson::Value(rowOf(page, *rowId)) : kjson::Value(nullptr);
        values["ocr"] = ocr;
        values["period_from"] = "2025-04-01";
        values["period_to"] = "2025-04-30";
        m_editor = new ReceiptEditor(values);
        KOverlayOptions options;
        // With both ways of dismissing off, Esc and a click on the scrim must leave the dialog
        // open; partialFailureSavesTheRestAndRetriesOnlyIt() relies on it.
        options.barrierDismissible = false;
        options.backDismissible = false;
        options.alignTop = true;
        options.maxWidth = 1000;
        options.scrimObjectName = QStringLiteral("rc-editor-scrim");
        // The task is kept rather than awaited, as it ends only when the dialog closes and the
        // test has to work the dialog meanwhile.
        m_shown.emplace(m_env->overlays()->showDialog(m_editor, options));
        kDrainEvents();
        return m_editor;
    }
    /// The dialog's result once it closed: nullopt while it is open.
    std::optional<std::optional<QVariant>> result()
    {
        // Also nullopt when the result was already taken, so callers that wait on this look at
        // m_shown too.
        if (!m_shown || !m_shown->isReady())
            return std::nullopt;
        // The value is moved out and the task dropped, so a result can be read once. A dialog that
        // closed without a value gives an engaged outer optional around an empty inner one.
        std::optional<QVariant> value = kAwait(std::move(*m_shown));
        m_shown.reset();
        return value;
    }
    // Asks the editor for its forms on each call, since an OCR batch adds some, and gives nullptr
    // past the end of the list.
    ReceiptFields *form(int index = 0) const
    {
        const QList<ReceiptFields *> forms = m_editor->forms();
        return index < forms.size() ? forms.at(index) : nullptr;
    }
    template <typename T>
    static T *in(QWidget *root, const QString &name)
    {
        // A null root gives nullptr, so a lookup inside a missing form ends as "not found".
        return root ? root->findChild<T *>(name) : nullptr;
    }
    static QLineEdit *input(ReceiptFields *form, const char *key)
    {
        // Some fields carry the plain name, others have their line edit under a "-text" name. For
        // "amount" this looks for "rc-field-amount" first and then for "rc-field-amount-text".
        const QString name = QStringLiteral("rc-field-") + QLatin1String(key);
        if (auto *edit = in<QLineEdit>(form, name))
            return edit;
        return in<QLineEdit>(form, name + QStringLiteral("-text"));
    }
    /// Types `text` into an input as the user would (each edit reported).
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting first makes the first key replace the old text. Typing "550" then passes
        // through "5" and "55", and the form sees each of these as an edit.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void pickRate(ReceiptFields *form, int index)
    {
        auto *rate = in<QComboBox>(form, QStringLiteral("rc-field-tax_rate"));
        rate->setCurrentIndex(index);
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so it is
        // emitted by hand.
        Q_EMIT rate->activated(index);
    }
    static void leave(QLineEdit *edit)
    {
        // The event is sent straight to the edit, without moving the real focus. sendEvent()
        // returns after it was handled, so what leaving the field causes can be checked on the
        // next line.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        // Opening for writing truncates, so a name used by an earlier test gets the new bytes. The
        // path is returned in either case.
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }
    /// Serves OCR answers by the uploaded file name (`answers`: name → the answer's body).
    void serveOcr(const QHash<QString, QByteArray> &answers)
    {
        // The answers are captured by value, because the handler runs long after serveOcr() has
        // returned.
        m_env->server->on("POST", kPath, [answers](const KLocalHttpRequest &request) {
            const auto parts = kSampleMultipart(request);
            // A request without the part gives an empty name, which matches no key and gets the
            // empty reading below.
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QStringLiteral("image_file")) : nullptr;
            const QString name = part ? part->fileName : QString();
            // Keys are matched as prefixes and a QHash has no fixed order, so no key may be the
            // start of another. A body starting with "500" is not sent but turns into a failed
            // request.
            for (auto it = answers.cbegin(); it != answers.cend(); ++it)
                if (name.startsWith(it.key()))
                    return it.value().startsWith("500") ? KScript::json(500, "{}")
                                                        : KScript::json(200, it.value());
            // Files that no key covers are read successfully but with nothing found in them.
            return KScript::json(200, "{\"data\":{}}");
        });
    }
    // Returns false when the button is missing or disabled, or when the batch hasn't ended within
    // 20 seconds. Callers wrap it in QVERIFY, so each of these fails the test.
    bool runOcr(const QStringList &paths)
    {
        m_picker.answer = paths;
        auto *drop = in<QPushButton>(m_editor, QStringLiteral("rc-ocr-drop"));
        if (!drop || !drop->isEnabled())
            return false;
        drop->click();
        // The batch takes many event-loop turns (its forms come a part a turn).
        return kWaitFor([this] { return !m_editor->isBusy(); }, 20000) && kSettle();
    }

private Q_SLOTS:
    void init()
    {
        // The server is new for each test as well, so the request counts start from zero.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        KFilePicker::setInstance(&m_picker);
        // The picker is a member and would otherwise carry the last test's files and recorded
        // options over.
        m_picker.answer.clear();
        m_picker.asked.clear();
        m_editor = nullptr;
    }
    void cleanup()
    {
        // Qt Test calls this after a failed test too, when a dialog may still be open. Dialogs are
        // dismissed and their pending events run while the window and the server still exist.
        if (m_env)
            m_env->overlays()->dismissAll();
        kDrainEvents();
        m_shown.reset();
        // The global picker is withdrawn here because the object it points to belongs to this test
        // class.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Runs the same edit twice: without a file the save is a JSON body, with one it is multipart.
    // Both must carry the same fields in the same order.
    void editUnchangedSendsTheRowAndReloads_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("json") << false;
        QTest::newRow("multipart") << true;
    }
    // Goes through the whole screen instead of open(), because the reload after the save is the
    // screen's work. m_shown stays empty here, so the end of the dialog is seen by the editor
    // leaving the window.
    void editUnchangedSendsTheRowAndReloads()
    {
        QFETCH(bool, withFile);
        const kjson::Object page = editorPage();
        m_env->server->on("GET", kPath, KScript::json(200, kjson::serialize(page)));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"ok\":true}"));
        auto *screen =
            new FinancialReceiptsScreen(kjson::parse("{\"month\":\"2025-04\"}")->as_object());
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(kSettle());
        QCOMPARE(pageGets(), 1);
        // Detached, since the test has to go on and work the dialog that this call brings up.
        kDetach(screen->edit(rowOf(page, 7), false), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<ReceiptEditor *>(); }));
        m_editor = m_env->window->findChild<ReceiptEditor *>();
        const QByteArray scan = "%PDF-1.4 scan of receipt 7";
        if (withFile) {
            m_picker.answer = {file(QStringLiteral("nexco.pdf"), scan)};
            in<QPushButton>(form(), QStringLiteral("rc-attach"))->click();
            // The choice reaches the draft asynchronously, and saving before that would send JSON
            // without the file.
            QVERIFY(kWaitFor([this] { return !form()->draft()->fileName.isEmpty(); }));
        }
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        QVERIFY(kWaitFor([this] { return !m_env->window->findChild<ReceiptEditor *>(); }));
        QVERIFY(kSettle());
        QCOMPARE(posts(false).size(), 1);
        // The second GET is the reload after the successful save.
        QCOMPARE(pageGets(), 2);
        const KLocalHttpRequest sent = posts(false).first();
        const kjson::Object row = rowOf(page, 7);
        QStringList keys;
        QHash<QString, QString> values;
        if (!withFile) {
            keys = keysOf(sent.body);
            const kjson::Object body = kjson::parse(sent.body)->as_object();
            for (const auto &entry : body)
                values.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                              kjson::str(&entry.value()));
            // Checked on the parsed body, because the map above turns each value into text and
            // would hide an id sent as the string "7".
            QVERIFY(kjson::at(body, "id")->is_int64());
        } else {
            const auto parts = kSampleMultipart(sent);
            QVERIFY(parts);
            for (const KSamplePart &part : *parts) {
                // The file part is checked and left out of `keys`, so one expected list serves
                // both bodies.
                if (part.file) {
                    QCOMPARE(part.name, QStringLiteral("image"));
                    QCOMPARE(part.fileName, QStringLiteral("nexco.pdf"));
                    QCOMPARE(part.value, scan);
                    continue;
                }
                keys << part.name;
                values.insert(part.name, QString::fromUtf8(part.value));
            }
        }
        QCOMPARE(keys, expectedKeys(true, true));
        // Nothing was edited, so each draft field must arrive as the row has it. Both sides are
        // compared as text, since multipart has no types.
        for (const std::string_view key : receipts::kDraftFields)
            QCOMPARE(values.value(QString::fromLatin1(key.data(), qsizetype(key.size()))),
                     kjson::str(row, key));
        QCOMPARE(values.value("source"), QStringLiteral("manual"));
        QCOMPARE(values.value("op"), QStringLiteral("update"));
        QCOMPARE(values.value("id"), QStringLiteral("7"));
        QCOMPARE(values.value("period_from"), QStringLiteral("2025-04-01"));
        QCOMPARE(values.value("period_to"), QStringLiteral("2025-04-30"));
        // Row 7 has a department, so the save carries "classify"; the new receipt in
        // amountWithSeparatorIsRefused() has none and goes without it.
        QCOMPARE(values.value("classify"), QStringLiteral("1"));
    }

    // A thousands separator must not be read as some other amount. The refusal sends nothing,
    // names the missing amount and leaves the dialog open, and the same dialog then saves once the
    // amount is plain digits.
    void amountWithSeparatorIsRefused()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"ok\":true}"));
        open(editorPage(), std::nullopt, false);
        type(input(form(), "amount"), QStringLiteral("1,200"));
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        // Settling first gives a request sent late the time to show up, so the count of zero means
        // something.
        QVERIFY(kSettle());
        QCOMPARE(posts(false).size(), 0);
        QCOMPARE(in<QLabel>(m_editor, QStringLiteral("rc-error"))->text(),
                 QStringLiteral("Informe o valor"));
        QVERIFY(!result());
        // No department: a new receipt goes without "classify".
        type(input(form(), "amount"), QStringLiteral("1200"));
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        // result() hands its value out once, so `!m_shown` keeps the condition true if it is
        // evaluated again after the value was taken.
        QVERIFY(kWaitFor([this] { return result().has_value() || !m_shown; }));
        QCOMPARE(posts(false).size(), 1);
        QCOMPARE(keysOf(posts(false).first().body), expectedKeys(false, false));
    }

    // The tax is contained in the amount: tax = amount × rate ÷ (100 + rate), rounded. It is
    // derived when a rate is picked or the amount field is left, and a tax already filled in
    // survives leaving the amount.
    void rateAndAmountDeriveTheTax()
    {
        open(editorPage(), std::nullopt, false);
        ReceiptFields *f = form();
        type(input(f, "amount"), QStringLiteral("550"));
        // Without a rate there is nothing to derive from, so the tax stays empty.
        QCOMPARE(input(f, "tax_amount")->text(), QString());
        pickRate(f, 2); // 10 %
        // 550 × 10 ÷ 110 = 50.
        QCOMPARE(input(f, "tax_amount")->text(), QStringLiteral("50"));
        type(input(f, "amount"), QStringLiteral("770"));
        leave(input(f, "amount"));
        // 770 at 10 % would contain 70, but the tax already holds 50, and leaving the amount
        // doesn't replace it.
        QCOMPARE(input(f, "tax_amount")->text(), QStringLiteral("50"));
        QCOMPARE(f->draft()->value("amount"), QStringLiteral("770"));

        // Rate 8 first, then 550 typed and left: 550 × 8 ÷ 108 = 40.7 → 41.
        f->update("amount", QString());
        // Emptied so that the tax can be derived again; the 50 from above would otherwise stay.
        f->update("tax_amount", QString());
        pickRate(f, 1);
        QCOMPARE(input(f, "tax_amount")->text(), QString());
        type(input(f, "amount"), QStringLiteral("550"));
        // Typing alone derives nothing. If it did, the first "5" would give 5 × 8 ÷ 108 = 0.37,
        // rounded to 0, and that filled value would then stand in the way of the right one.
        QCOMPARE(input(f, "tax_amount")->text(), QString());
        leave(input(f, "amount"));
        QCOMPARE(input(f, "tax_amount")->text(), QStringLiteral("41"));
    }

    void totalsFollowTheDraft()
    {
        // Page sums 10000 / 900; row 4 is 1100 / 100; edited to 2200.
        open(editorPage(), 4, false);
        // The field is typed in but not left, and the row's tax of 100 stays as it is, so the tax
        // sum remains 900.
        type(input(form(), "amount"), QStringLiteral("2200"));
        auto *totals = m_editor->findChild<ReceiptTotals *>();
        QVERIFY(totals);
        QVERIFY(kWaitFor([this] { return m_editor->findChildren<ReceiptTotals *>().size() >= 1; }));
        kDrainEvents();
        // One strip, its sums shown in place.
        QCOMPARE(m_editor->findChildren<ReceiptTotals *>().size(), 1);
        // Looked up again because the earlier pointer would dangle if the edit had rebuilt the
        // strip.
        totals = m_editor->findChild<ReceiptTotals *>();
        // 10,000 − 1,100 + 2,200 = 11,100: the row's saved amount is taken out of the page's sum
        // before the draft's goes in. Less the 900 of tax this leaves 10,200.
        QCOMPARE(totals->proofText(), QStringLiteral("11,100 \u2212 900 = 10,200"));
        QCOMPARE(totals->checkText(), QStringLiteral("\u2713 confere"));
    }

    // A stored rate that the combo box doesn't offer is shown as a dash, but saving without
    // touching it must send the stored "5" rather than an empty rate.
    void rateOutsideTheChoiceIsKept()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"ok\":true}"));
        // Changes the first row of the page, which is the one with id 1 opened below.
        const kjson::Object page = editorPage(
            [](kjson::Object &p) { p["rows"].as_array()[0].as_object()["tax_rate"] = "5"; });
        open(page, 1, false);
        QCOMPARE(in<QComboBox>(form(), QStringLiteral("rc-field-tax_rate"))->currentText(),
                 QStringLiteral("\u2014"));
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        QVERIFY(kWaitFor([this] { return !posts(false).isEmpty(); }));
        QCOMPARE(kjson::str(kjson::parse(posts(false).first().body)->as_object(), "tax_rate"),
                 QStringLiteral("5"));
    }

    void captureSectionFollowsTheDepartment()
    {
        open(editorPage(), 7, false); // logistics, VISA
        ReceiptFields *f = form();
        // The object name of these combo boxes ends in the current value, so finding one also
        // proves what is selected. After a change it has to be looked up under its new name.
        QVERIFY(in<QComboBox>(f, QStringLiteral("rc-field-expense_department-logistics")));
        QVERIFY(in<QPushButton>(f, QStringLiteral("rc-cost-fuel")));
        QVERIFY(in<QComboBox>(f, QStringLiteral("rc-field-expense_category-")));
        // The free-text item belongs to the cost kind "other" and must be absent for the kind this
        // row starts with.
        QVERIFY(!in<QLineEdit>(f, QStringLiteral("rc-logistics-item")));
        in<QPushButton>(f, QStringLiteral("rc-cost-other"))->click();
        // The section changes in response to the click, so pending events run before the new
        // fields are looked for.
        kDrainEvents();
        QCOMPARE(f->draft()->value("logistics_cost_kind"), QStringLiteral("other"));
        QVERIFY(in<QLineEdit>(f, QStringLiteral("rc-logistics-item")));
        QVERIFY(in<QLineEdit>(f, QStringLiteral("rc-logistics-content")));
        type(in<QLineEdit>(f, QStringLiteral("rc-logistics-item")), QStringLiteral("Lavagem"));
        QCOMPARE(f->draft()->value("logistics_cost_item"), QStringLiteral("Lavagem"));

        // Entertainment: no expense category, no cost kinds; the written values stay.
        auto *dept = in<QComboBox>(f, QStringLiteral("rc-field-expense_department-logistics"));
        // Looked up by the stored value, not by the translated text, so the index holds whatever
        // order the list has.
        const int entertainment = dept->findData(QStringLiteral("entertainment"));
        dept->setCurrentIndex(entertainment);
        Q_EMIT dept->activated(entertainment);
        kDrainEvents();
        QVERIFY(in<QComboBox>(f, QStringLiteral("rc-field-expense_department-entertainment")));
        QVERIFY(!in<QComboBox>(f, QStringLiteral("rc-field-expense_category-")));
        QVERIFY(!in<QPushButton>(f, QStringLiteral("rc-cost-fuel")));
        // Hiding the logistics fields must not clear them, so switching the department back loses
        // nothing.
        QCOMPARE(f->draft()->value("logistics_cost_item"), QStringLiteral("Lavagem"));
        QVERIFY(in<QPushButton>(f, QStringLiteral("rc-attach")));

        // Cards: the inactive one only while it is the draft's.
        auto *pay = in<QComboBox>(f, QStringLiteral("rc-field-payment_type-card"));
        QVERIFY(pay);
        auto *cards = in<QComboBox>(f, QStringLiteral("rc-field-card_id-"));
        QVERIFY(cards);
        // The inactive card isn't offered while the draft has another card or none.
        QCOMPARE(cards->findData(QStringLiteral("3")), -1);
        // Writes to the draft behind the form's back, so sync() is needed for the controls to
        // follow.
        f->draft()->set("card_id", QStringLiteral("3"));
        f->sync(true);
        kDrainEvents();
        cards = in<QComboBox>(f, QStringLiteral("rc-field-card_id-3"));
        QVERIFY(cards);
        QCOMPARE(cards->currentText(), QStringLiteral("JCB 3550"));

        // Locking and unlocking the form keeps the section as it is; its controls follow.
        const QPointer<QComboBox> kept =
            in<QComboBox>(f, QStringLiteral("rc-field-expense_department-entertainment"));
        f->sync(false);
        kDrainEvents();
        QVERIFY(kept && !kept->isEnabled());
        f->sync(true);
        kDrainEvents();
        QVERIFY(kept && kept->isEnabled());

        // Manual mode: a memo, no check box line.
        QVERIFY(in<QPlainTextEdit>(f, QStringLiteral("rc-field-memo")));
        QVERIFY(!in<QCheckBox>(f, QStringLiteral("rc-include")));
    }

    // Without departments in the page the whole section is gone, the attach button included, even
    // for row 7, which has a department.
    void noDepartmentsNoCaptureSection()
    {
        open(editorPage([](kjson::Object &p) { p.erase("departments"); }), 7, false);
        QVERIFY(!in<QComboBox>(form(), QStringLiteral("rc-field-expense_department-logistics")));
        QVERIFY(!in<QPushButton>(form(), QStringLiteral("rc-attach")));
    }

    void ocrPreparationsLeaveTheUiThreadACore()
    {
        // Two preparations on a two-core machine held the UI thread off both cores for up to a
        // time slice at a time; the workers still send two at a time.
        const QList<std::pair<int, int>> table = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {16, 2}};
        for (const auto &[cores, threads] : table) {
            QCOMPARE(ReceiptEditor::ocrPreparationThreads(cores), threads);
        }
    }

    void ocrShrinksAndSendsTwoAtATime()
    {
        // Every upload is held until the test answers it.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // A raw handler receives the open exchange instead of returning an answer, so the test
        // decides when and in which order the uploads are answered.
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held << exchange;
        });
        // Answers by the uploaded name, which differs from the local one for a shrunk picture:
        // "recibo.jpg" goes up as "recibo.jpg.png".
        const auto answerOf = [&held](const QString &name, const QByteArray &body) {
            for (const auto &exchange : held) {
                const auto parts = kSampleMultipart(exchange->request());
                if (kSamplePart(*parts, QStringLiteral("image_file"))->fileName == name)
                    exchange->respond(200, {{"Content-Type", "application/json"}}, body);
            }
        };
        open(editorPage(), std::nullopt, true);
        QVERIFY(!in<QPlainTextEdit>(m_editor, QStringLiteral("rc-field-memo")));
        // One file for each way an upload is prepared: a picture that must be shrunk, one already
        // 1280 wide, and one that is no picture and has an upper-case ending.
        const QStringList paths = {file(QStringLiteral("recibo.jpg"), jpeg(QSize(2560, 1920))),
                                   file(QStringLiteral("wide.png"), png(QSize(1280, 400))),
                                   file(QStringLiteral("A.PDF"), "%PDF-1.4 not a picture")};
        m_picker.answer = paths;
        in<QPushButton>(m_editor, QStringLiteral("rc-ocr-drop"))->click();
        QVERIFY(kWaitFor([&held] { return held.size() == 2; }));
        // Two requests stay open on purpose. Settling around them gives a third upload the chance
        // to appear, and the count after it must still be two.
        QVERIFY(kSettleHolding(2));
        QCOMPARE(held.size(), 2);
        // While the batch runs, saving, closing, adding more files and editing are all locked.
        QVERIFY(m_editor->isBusy());
        QVERIFY(!in<QPushButton>(m_editor, QStringLiteral("rc-save"))->isEnabled());
        QVERIFY(!in<QPushButton>(m_editor, QStringLiteral("rc-close"))->isEnabled());
        QVERIFY(!in<QToolButton>(m_editor, QStringLiteral("rc-editor-close"))->isEnabled());
        QVERIFY(!in<QPushButton>(m_editor, QStringLiteral("rc-ocr-drop"))->isEnabled());
        QVERIFY(!input(form(0), "amount")->isEnabled());
        QVERIFY(m_picker.asked.first().multiple);
        // The second answers first: its draft fills first, and only then the third goes up.
        answerOf(QStringLiteral("wide.png"),
                 "{\"data\":{\"total_amount\":1100,\"tax_amount\":100}}");
        QVERIFY(kWaitFor([&held] { return held.size() == 3; }));
        // Drafts keep the order of the chosen files, not of the answers: the first answer lands in
        // draft 1 while draft 0 is still being read.
        QCOMPARE(m_editor->drafts().at(1)->value("amount"), QStringLiteral("1100.0"));
        QVERIFY(m_editor->drafts().at(0)->value("amount").isEmpty());
        QCOMPARE(m_editor->drafts().at(0)->note, QStringLiteral("recibo.jpg \u00B7 lendo"));
        answerOf(QStringLiteral("recibo.jpg.png"),
                 "{\"data\":{\"total_amount\":110,\"tax_amount\":10}}");
        answerOf(QStringLiteral("A.PDF"), "{\"data\":{}}");
        QVERIFY(kWaitFor([this] { return !m_editor->isBusy(); }));
        QVERIFY(kSettle());

        const QList<KLocalHttpRequest> sent = posts(true);
        QCOMPARE(sent.size(), 3);
        QHash<QString, QByteArray> uploads;
        for (const KLocalHttpRequest &request : sent) {
            QVERIFY(request.rawQuery.startsWith("op=ocr&ui_lang="));
            const auto parts = kSampleMultipart(request);
            QCOMPARE(parts->size(), 1);
            QCOMPARE(parts->first().name, QStringLiteral("image_file"));
            uploads.insert(parts->first().fileName, parts->first().value);
        }
        QCOMPARE(uploads.keys().size(), 3);
        QImage shrunk;
        QVERIFY(shrunk.loadFromData(uploads.value(QStringLiteral("recibo.jpg.png")), "PNG"));
        // 2560 × 1920 is halved to a width of 1280, which keeps the proportions: 1920 ÷ 2 = 960.
        QCOMPARE(shrunk.size(), QSize(1280, 960));
        // A picture within the limit goes up byte for byte, not encoded again.
        QCOMPARE(uploads.value(QStringLiteral("wide.png")), png(QSize(1280, 400)));
        QCOMPARE(uploads.value(QStringLiteral("A.PDF")), QByteArray("%PDF-1.4 not a picture"));

        const auto &drafts = m_editor->drafts();
        QCOMPARE(drafts.at(0)->note, QStringLiteral("recibo.jpg \u00B7 lido"));
        QCOMPARE(drafts.at(0)->fileName, QStringLiteral("recibo.jpg.png"));
        // The reading has no rate; it follows from the sums: 10 of tax on a net of 110 − 10 = 100
        // is 10 %.
        QCOMPARE(drafts.at(0)->value("tax_rate"), QStringLiteral("10"));
        QCOMPARE(drafts.at(0)->value("amount"), QStringLiteral("110.0"));
        QCOMPARE(drafts.at(0)->value("tax_amount"), QStringLiteral("10.0"));
        QVERIFY(drafts.at(0)->include);
        // The inputs took the reading.
        QCOMPARE(input(form(0), "amount")->text(), QStringLiteral("110.0"));
        QVERIFY(in<QCheckBox>(form(0), QStringLiteral("rc-include"))->isChecked());
    }

    void ocrFormsComeWholeAndInTabOrder()
    {
        // The batch makes its forms in steps; each must end as the form made at once: the same
        // controls in the same tab order, with the same names and the reading in its inputs.
        serveOcr({{"a", "{\"data\":{\"total_amount\":1100,\"tax_amount\":100,"
                        "\"place_name\":\"Konbini\"}}"}});
        const kjson::Object page = editorPage();
        open(page, std::nullopt, true);
        // The two files starting with "a" get the reading, while "x.pdf" gets an empty one and
        // covers a form with nothing filled in.
        QVERIFY(runOcr({file(QStringLiteral("a1.pdf"), "%PDF-1"),
                        file(QStringLiteral("a2.pdf"), "%PDF-2"),
                        file(QStringLiteral("x.pdf"), "%PDF-3")}));
        const QList<ReceiptFields *> forms = m_editor->forms();
        QCOMPARE(forms.size(), 3);
        // Each control of `form` in tab order: its name, what a screen reader calls it, its
        // text and whether it takes input.
        const auto chain = [](ReceiptFields *form) {
            QStringList out;
            QWidget *start = form->window();
            // The focus chain is a ring through the whole window, so the walk ends when it is back
            // at its start.
            for (QWidget *w = start->nextInFocusChain(); w && w != start;
                 w = w->nextInFocusChain()) {
                // Other forms and the dialog's own buttons are in the same ring, as are widgets
                // that Tab doesn't stop at.
                if (!form->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
                    continue;
                const auto *edit = qobject_cast<QLineEdit *>(w);
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(w->objectName(), w->accessibleName(),
                                edit ? edit->text() : QString(),
                                w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
            }
            return out;
        };
        // Gives the comparison forms a parent of their own, so they stay out of the editor's
        // window and its focus chain.
        QWidget holder;
        QList<int> firsts;
        for (ReceiptFields *form : forms) {
            // Copied before the second form is built over the same draft, so a write made while
            // building it would show below.
            const receipts::Draft before = *form->draft();
            ReceiptFields whole(form->draft(), receipts::ReceiptEditorPage::fromJson(page), true,
                                {}, {}, &holder);
            const QStringList shown = chain(form);
            // A lower bound, because two empty lists would compare equal as well.
            QVERIFY(shown.size() >= 9);
            QCOMPARE(shown, chain(&whole));
            QVERIFY(form->draft()->values == before.values); // nothing reported as an edit
            // The forms follow one another in the dialog's tab order.
            int at = 0;
            // Counts the widgets that come before the form's first one in the ring. A larger count
            // means a later place in the tab order.
            QWidget *start = form->window();
            for (QWidget *w = start->nextInFocusChain(); w && !form->isAncestorOf(w);
                 w = w->nextInFocusChain())
                ++at;
            firsts << at;
        }
        QVERIFY(firsts.at(0) < firsts.at(1) && firsts.at(1) < firsts.at(2));
        QCOMPARE(input(forms.at(0), "store_name")->text(), QStringLiteral("Konbini"));
        QVERIFY(input(forms.at(2), "store_name")->isEnabled());
    }

    void ocrFormsAreNeverSqueezed()
    {
        // More forms than the dialog shows: each form coming must leave those above at the
        // height their width needs, never pressed into the middle's old height for a moment.
        serveOcr({});
        open(editorPage(), std::nullopt, true);
        struct Watch final : QObject {
            QStringList squeezed;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // Installed on the application, the filter sees the events of all widgets, so
                // anything that isn't a receipt form is skipped here.
                auto *form = qobject_cast<ReceiptFields *>(watched);
                // A resize event arrives after the new size is set, so height() is already the one
                // to judge. Forms not yet visible are left out, as only what the user could see
                // counts.
                if (form && event->type() == QEvent::Resize && form->isVisible() &&
                    form->height() < form->heightForWidth(form->width()))
                    squeezed << QStringLiteral("%1 at %2x%3")
                                    .arg(form->draft()->note)
                                    .arg(form->width())
                                    .arg(form->height());
                return false;
            }
        } watch;
        // Installed before the batch, since a height that is wrong for a moment can't be found
        // once the layout has settled.
        qApp->installEventFilter(&watch);
        QStringList six;
        for (int i = 0; i < 6; ++i)
            six << file(QStringLiteral("q%1.pdf").arg(i), "%PDF-1.4");
        const bool ran = runOcr(six);
        // The outcome is kept in `ran` first, because a failing QVERIFY returns at once and would
        // skip the removal.
        qApp->removeEventFilter(&watch);
        QVERIFY(ran);
        QCOMPARE(m_editor->forms().size(), 6);
        auto *scroll = in<QScrollArea>(m_editor, QStringLiteral("rc-editor-scroll"));
        // Proves that the six forms overflow the dialog; with room to spare, the check on
        // squeezing would show nothing.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(watch.squeezed, QStringList());
    }

    void ocrKeepsToTenDrafts()
    {
        serveOcr({});
        open(editorPage(), std::nullopt, true);
        QStringList eight;
        for (int i = 0; i < 8; ++i)
            eight << file(QStringLiteral("r%1.pdf").arg(i), "%PDF-1.4");
        QVERIFY(runOcr(eight));
        QCOMPARE(m_editor->drafts().size(), size_t(8));
        QStringList five;
        for (int i = 0; i < 5; ++i)
            five << file(QStringLiteral("s%1.pdf").arg(i), "%PDF-1.4");
        QVERIFY(runOcr(five));
        // 8 + 5 = 13 files are cut to 10, so "s0" and "s1" are taken from the second batch and
        // "s1.pdf" is the last draft.
        QCOMPARE(m_editor->drafts().size(), size_t(10));
        QCOMPARE(m_editor->drafts().back()->note, QStringLiteral("s1.pdf \u00B7 lido"));
        QVERIFY(!in<QPushButton>(m_editor, QStringLiteral("rc-ocr-drop"))->isEnabled());
        // The three files over the limit must not be uploaded either.
        QCOMPARE(posts(true).size(), 10);
    }

    void ocrReadings()
    {
        // One file per kind of answer: a rate that isn't offered, an invoice marked as paid,
        // "is_paid" as text and as a number, data that is no object, and a failed request.
        serveOcr({{"a-", "{\"data\":{\"total_amount\":105,\"tax_amount\":5}}"},
                  {"b-",
                   "{\"data\":{\"total_amount\":990,\"doc_type\":\" Invoice \",\"is_paid\":true}}"},
                  {"c-", "{\"data\":{\"total_amount\":500,\"is_paid\":\"0\"}}"},
                  {"d-", "{\"data\":{\"total_amount\":500,\"is_paid\":0}}"},
                  {"e-", "{\"data\":[1,2]}"},
                  {"f-", "500"}});
        open(editorPage(), std::nullopt, true);
        QStringList paths;
        for (const char *name : {"a-.pdf", "b-.pdf", "c-.pdf", "d-.pdf", "e-.pdf", "f-.pdf"})
            paths << file(QString::fromLatin1(name), "%PDF-1.4");
        paths << m_dir.filePath(QStringLiteral("gone.png")); // dropped by the picker's check
        QVERIFY(runOcr(paths));
        const auto &d = m_editor->drafts();
        // Seven paths were chosen, but the missing file makes no draft.
        QCOMPARE(d.size(), size_t(6));
        // 5 ÷ (105 − 5) is 5 %, which is not among the choices, so the rate stays empty and the
        // receipt is still included.
        QCOMPARE(d.at(0)->value("tax_rate"), QString());
        QVERIFY(d.at(0)->include);
        // " Invoice " is recognised despite its spaces and capital letter, and it takes the tick
        // away although the document says it is paid.
        QCOMPARE(d.at(1)->warning, QStringLiteral("invoice"));
        QVERIFY(!d.at(1)->include);
        QCOMPARE(in<QLabel>(form(1), QStringLiteral("rc-warning"))->text(),
                 QStringLiteral("\u26A0 fatura "));
        // The text "0" doesn't count as unpaid, while the number 0 in the next draft does.
        QCOMPARE(d.at(2)->warning, QString());
        QCOMPARE(d.at(3)->warning, QStringLiteral("unpaid"));
        QCOMPARE(d.at(4)->note, QStringLiteral("e-.pdf \u00B7 lido"));
        // A list instead of an object is treated as a reading that found nothing: the draft stays
        // included with an empty amount.
        QVERIFY(d.at(4)->include);
        QVERIFY(d.at(4)->value("amount").isEmpty());
        // A failed reading leaves a draft without a file and without its tick, so saving passes it
        // over.
        QCOMPARE(d.at(5)->note, QStringLiteral("f-.pdf \u00B7 falhou"));
        QVERIFY(!d.at(5)->include);
        QVERIFY(!d.at(5)->hasFile());
    }

    void partialFailureSavesTheRestAndRetriesOnlyIt()
    {
        int creates = 0;
        m_env->server->on("POST", kPath, [&creates](const KLocalHttpRequest &request) {
            if (request.rawQuery.startsWith("op=ocr")) {
                const auto parts = kSampleMultipart(request);
                const QString name = kSamplePart(*parts, QStringLiteral("image_file"))->fileName;
                // The refusal is tied to the store name read from the second file, not to the
                // order of the saves. Correcting that name in the form is then enough for the
                // retry to pass.
                const QByteArray store = name.startsWith(QLatin1String("2")) ? "RECUSAR" : "Loja";
                return KScript::json(200, "{\"data\":{\"total_amount\":1100,\"tax_amount\":100,"
                                          "\"place_name\":\"" +
                                              store + "\"}}");
            }
            ++creates;
            const auto parts = kSampleMultipart(request);
            QString store;
            for (const KSamplePart &part : *parts)
                if (part.name == u"store_name")
                    store = QString::fromUtf8(part.value);
            return store == u"RECUSAR" ? KScript::json(422, "{\"message\":\"no\"}")
                                       : KScript::json(200, "{\"ok\":true}");
        });
        open(editorPage(), std::nullopt, true);
        QVERIFY(runOcr({file(QStringLiteral("1.pdf"), "%PDF-1"),
                        file(QStringLiteral("2.pdf"), "%PDF-2"),
                        file(QStringLiteral("3.pdf"), "%PDF-3")}));
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        QVERIFY(kWaitFor([this] { return !m_editor->isBusy(); }));
        QVERIFY(kSettle());
        // The refused second save must not keep the third from being sent.
        QCOMPARE(creates, 3);
        QCOMPARE(in<QLabel>(m_editor, QStringLiteral("rc-error"))->text(),
                 QStringLiteral("Não foi possível salvar (1)"));
        const auto &d = m_editor->drafts();
        // Drafts that were saved are marked and their inputs locked, so the user can correct just
        // the one that is left.
        QVERIFY(d.at(0)->saved && !d.at(1)->saved && d.at(2)->saved);
        // isVisibleTo() asks whether the label is shown within its form, whatever the state of the
        // widgets around it.
        QVERIFY(in<QLabel>(form(0), QStringLiteral("rc-saved"))->isVisibleTo(form(0)));
        QVERIFY(!input(form(0), "amount")->isEnabled());
        QVERIFY(input(form(1), "amount")->isEnabled());
        // Each went up with its file under its part "image".
        const auto parts = kSampleMultipart(posts(false).first());
        QCOMPARE(kSamplePart(*parts, QStringLiteral("image"))->value, QByteArray("%PDF-1"));
        QCOMPARE(kSamplePart(*parts, QStringLiteral("op"))->value, QByteArray("create"));
        // Esc and a click outside change nothing.
        QTest::keyClick(input(form(1), "amount"), Qt::Key_Escape);
        auto *scrim = m_env->window->findChild<QWidget *>(QStringLiteral("rc-editor-scrim"));
        QVERIFY(scrim);
        // A point in the corner of the scrim, outside the dialog.
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
        kDrainEvents();
        QVERIFY(!result());
        // Saving again sends only the refused one.
        type(input(form(1), "store_name"), QStringLiteral("Loja 2"));
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        QVERIFY(kWaitFor([this] { return m_shown && m_shown->isReady(); }));
        // 3 saves from the first round and 1 from the second: those marked as saved aren't sent
        // again.
        QCOMPARE(creates, 4);
        const std::optional<std::optional<QVariant>> closed = result();
        // Both levels are checked: the dialog has closed, and it closed with a value.
        QVERIFY(closed && *closed);
        QCOMPARE((*closed)->toBool(), true);
    }

    // An invoice loses its tick, so there is nothing to save. The button then closes the dialog
    // with false and without a request, where a successful save gives true.
    void nothingTickedClosesFalse()
    {
        serveOcr({{"n", "{\"data\":{\"total_amount\":100,\"doc_type\":\"invoice\"}}"}});
        open(editorPage(), std::nullopt, true);
        QVERIFY(runOcr({file(QStringLiteral("n.pdf"), "%PDF-1")}));
        QVERIFY(!m_editor->drafts().front()->include);
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        QVERIFY(kWaitFor([this] { return m_shown && m_shown->isReady(); }));
        const std::optional<std::optional<QVariant>> closed = result();
        QVERIFY(closed && *closed);
        QCOMPARE((*closed)->toBool(), false);
        QCOMPARE(posts(false).size(), 0);
    }

    // The dialog goes away while an upload is still open, and the answer that comes later must not
    // reach the destroyed editor.
    void closedWhileReadingTouchesNothing()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = exchange;
        });
        open(editorPage(), std::nullopt, true);
        m_picker.answer = {file(QStringLiteral("x.pdf"), "%PDF-1")};
        in<QPushButton>(m_editor, QStringLiteral("rc-ocr-drop"))->click();
        QVERIFY(kWaitFor([&held] { return held != nullptr; }));
        // Closes the dialog from the outside, because its own buttons are disabled while it reads.
        m_env->overlays()->dismissAll();
        kDrainEvents();
        held->respond(200, {{"Content-Type", "application/json"}}, "{\"data\":{}}");
        QVERIFY(kSettle());
        QVERIFY(!m_env->window->findChild<ReceiptEditor *>());
    }

    void largeAttachmentStreams()
    {
        // The server's limit has to exceed the 300 MiB file plus the multipart headers and fields
        // around it.
        m_env->server->http().setMaxBodyBytes(400 * kMiB);
        // The server runs in this same process. Writing bodies to disk keeps its own copy out of
        // the resident size measured below.
        m_env->server->http().setSpoolDirectory(m_dir.path());
        m_env->server->on("POST", kPath, KScript::json(200, "{\"ok\":true}"));
        const QString path = m_dir.filePath(QStringLiteral("big.pdf"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QByteArray chunk(kMiB, Qt::Uninitialized);
            // A fixed seed gives the same bytes in each run. One random MiB at the start makes
            // shifted data change the hash, which a file of zeros alone would hide.
            QRandomGenerator random(7);
            // fillRange() counts 32-bit values, so the size in bytes is divided by 4: 1 MiB is
            // 262,144 of them.
            random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            out.write(chunk);
            out.close();
            // Extends the file to its full size without writing the rest, which reads as zeros.
            QVERIFY(QFile::resize(path, 300 * kMiB));
        }
        open(editorPage(), 7, false);
        m_picker.answer = {path};
        in<QPushButton>(form(), QStringLiteral("rc-attach"))->click();
        QVERIFY(kWaitFor([this] { return form()->draft()->hasFile(); }));
        // Measured with the file already attached, so the growth is that of the sending alone.
        const qint64 before = rssKiB();
        qint64 peak = before;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&peak] { peak = std::max(peak, rssKiB()); });
        probe.start(20);
        // The event loop runs freely while the body goes out (a polling wait would pace it).
        QEventLoop loop;
        // Connected before the click, so the end of the editor can't be missed. The timer after it
        // ends the loop after two minutes if the dialog never closes.
        connect(m_editor, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        in<QPushButton>(m_editor, QStringLiteral("rc-save"))->click();
        loop.exec();
        QVERIFY(kWaitFor([this] { return m_shown && m_shown->isReady(); }));
        // One last sample, as the timer may not have fired since the final growth.
        peak = std::max(peak, rssKiB());
        const auto request = m_env->server->lastTo(kPath);
        // An empty body shows that the server wrote the request to a file, which the checks below
        // read.
        QVERIFY(request && request->body.isEmpty());
        QFile received(request->bodyFile);
        QVERIFY(received.open(QIODevice::ReadOnly));
        // Enough of the start to hold the form fields and the headers of the file part.
        const QByteArray head = received.read(8192);
        const qint64 start = head.indexOf("filename=\"big.pdf\"");
        QVERIFY(start > 0);
        QVERIFY(head.mid(0, start).contains("name=\"image\""));
        // A blank line ends the part's headers, and its four characters CR LF CR LF are skipped to
        // reach the first byte of the file.
        const qint64 data = head.indexOf("\r\n\r\n", start) + 4;
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCryptographicHash sent(QCryptographicHash::Sha256);
        QCryptographicHash own(QCryptographicHash::Sha256);
        received.seek(data);
        // Compares in steps of 1 MiB so that neither file is loaded whole. The count stops at the
        // file's 300 MiB, because the closing boundary follows it in the request.
        for (qint64 left = 300 * kMiB; left > 0;) {
            const QByteArray a = received.read(std::min<qint64>(left, kMiB));
            const QByteArray b = source.read(std::min<qint64>(left, kMiB));
            QCOMPARE(a.size(), b.size());
            sent.addData(a);
            own.addData(b);
            left -= a.size();
        }
        QCOMPARE(sent.result(), own.result());
        received.close();
        // Both files are removed at once, since m_dir lives until the last test and would keep
        // some 600 MiB.
        QFile::remove(request->bodyFile);
        QFile::remove(path);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
        return; // the sanitizer's allocator keeps freed blocks: resident size says nothing
#endif
#endif
        // The limit is 20 MiB, in KiB like the samples. Holding the 300 MiB body in memory would
        // exceed it many times over.
        QVERIFY2(peak - before < 20 * 1024,
                 qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(peak - before)));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here too.
QTEST_MAIN(TstReceiptEditor)
#include "tst_receipt_editor.moc"
