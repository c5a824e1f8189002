/*
 * Drives the finance entry screen through its widgets and coroutine methods against a local HTTP
 * server, and checks both what the user sees and what the client sends. Each test gets a new
 * environment, whose GET handler serves m_page and whose POST handler picks its reply by the
 * action found in the multipart body. Tests therefore change m_page or m_answers first, then call
 * open(), act on visible widgets, and read back screen->values(), the batches or the recorded
 * requests. Operations that stop at a dialog are started detached, so that the test can go on and
 * press the dialog's buttons.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/finance/finance.h"
#include "screens/finance/finance_entry_screen.h"
#include "screens/finance/finance_manual_composition.h"
#include "screens/office_workflows/office_workflows.h"
#include "ui/kit/error_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace fin = area::finance;

namespace {

// The same path serves the page on GET and the actions on POST, so tests that count requests must
// split them by method; see posts() and gets().
const QString kPath = QStringLiteral("/api/mobile/v1/finance_entry.php");
const QString kFilePath = QStringLiteral("/api/mobile/v1/finance_entry_file.php");

/// Hands back fixed paths.
class FakePicker final : public KFilePicker {
public:
    // Stays in place after a call, so a test that picks twice, such as batchReadAndFailure, gets
    // the same file both times. init() empties it before each test.
    QStringList paths;
    // Lets a test prove that a blocked operation never got as far as choosing a file:
    // busyOcrBlocksOperations calls the OCR twice and still expects 1.
    int asked = 0;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        ++asked;
        QStringList chosen = paths;
        co_return chosen;
    }
};

/// One part of a multipart body.
struct Part {
    QString name;
    // Empty for a plain field; fieldsOf() relies on this to tell fields from uploaded files.
    QString fileName;
    QByteArray value;
};

// Cuts the body at each boundary line and reads name, file name and value from what lies between,
// keeping the order sent. Without a boundary in the header the list is empty; a body that breaks
// off before its next boundary yields the parts completed so far.
QList<Part> partsOf(const KLocalHttpRequest &request)
{
    QList<Part> out;
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return out;
    // In the body each boundary is preceded by two dashes. The value is taken from after
    // "boundary=" (9 characters) to the end of the header, so this works for an unquoted boundary
    // given as the last parameter.
    const QByteArray boundary = "--" + type.mid(at + 9);
    qsizetype from = request.body.indexOf(boundary);
    while (from >= 0) {
        const qsizetype start = from + boundary.size();
        // Two dashes right after a boundary mark the end of the multipart body, so nothing after
        // it is read as a part.
        if (request.body.mid(start, 2) == "--")
            break;
        const qsizetype next = request.body.indexOf(boundary, start);
        if (next < 0)
            break;
        // Drops the line break after this boundary and the one before the next. With start at 40
        // and next at 100 the chunk is 56 bytes, 42 to 97, leaving out the breaks at 40-41 and
        // 98-99; otherwise values would carry a stray line break.
        const QByteArray chunk = request.body.mid(start + 2, next - start - 4);
        // The first blank line divides the part's headers from its value. Later blank lines belong
        // to the value, so file contents may hold them.
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        const QByteArray head = chunk.left(split);
        Part part;
        // Takes the first match, and "filename=" also contains this text, so the field's name has
        // to come before the file name in the header. The 6 and the 10 below are the lengths of
        // the two search texts, quote included.
        const qsizetype name = head.indexOf("name=\"");
        part.name = QString::fromUtf8(head.mid(name + 6, head.indexOf('"', name + 6) - name - 6));
        const qsizetype file = head.indexOf("filename=\"");
        if (file >= 0)
            part.fileName =
                QString::fromUtf8(head.mid(file + 10, head.indexOf('"', file + 10) - file - 10));
        part.value = chunk.mid(split + 4);
        out.append(part);
        // The boundary that closed this part opens the next one, so the scan resumes on it and not
        // after it.
        from = next;
    }
    return out;
}

// Flattens the plain fields to "name=value" in the order sent, so a test can compare a whole
// request with one list. File parts are left out; tests that care about them use partsOf().
QStringList fieldsOf(const KLocalHttpRequest &request)
{
    QStringList out;
    for (const Part &part : partsOf(request)) {
        if (part.fileName.isEmpty())
            out.append(part.name + QLatin1Char('=') + QString::fromUtf8(part.value));
    }
    return out;
}

kjson::Object obj(const char *json)
{
    // Takes the parse result without a check, so the text passed in must be valid JSON with an
    // object at the top.
    return kjson::parse(QByteArray(json))->as_object();
}

/// A small page: a schema with every rule the single form has, texts, a waiting batch.
kjson::Object page()
{
    return kFixtureJson(QStringLiteral("finance/entry_page.json")).as_object();
}

kjson::Object waitingBatch()
{
    return kFixtureJson(QStringLiteral("finance/entry_batch.json")).as_object();
}

} // namespace

/// The finance entry against a loopback server: the frame and its modes, leaving, the
/// multipart actions and the busy rule, the single form's rules, the composition, the
/// registration and the batch mode's reading, review, removal, queues and commit.
class TstFinanceEntryScreen : public QObject {
    Q_OBJECT
private:
    // Rebuilt by init() and destroyed by cleanup(), so no window, navigator or recorded request
    // passes from one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    FakePicker m_picker;
    // Lives as long as the test object, not one test, so picked files stay readable while a screen
    // still refers to them.
    QTemporaryDir m_dir;
    // Serialized anew at each GET, so a change made before open() or openQueue() shows up in the
    // next answer. init() restores the fixture.
    kjson::Object m_page;
    /// Answers to the next actions, by action ("hold" keeps the exchange waiting).
    QHash<QString, std::pair<int, QByteArray>> m_answers;
    // An action listed here gets no reply; its exchange goes to m_held and the screen stays in the
    // middle of the request until the test answers it.
    QSet<QString> m_hold;
    // Owns the unanswered exchanges. Whoever answers one must also remove it, because cleanup()
    // answers everything still in the list.
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;

    // Writes the same short content whatever the extension, so tests can only rely on the file's
    // name and existence. Opening for writing truncates, so a name used twice is simply
    // overwritten.
    QString makeFile(const QString &name)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4 sample");
        return file.fileName();
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            // Requests for the file endpoint have their own path and are not counted here, so
            // thumbnails never disturb posts() or gets().
            if (r.method == "POST")
                out.append(r);
        }
        return out;
    }
    // Whatever is not a POST on this path counts as a page load: the one made by open() is the
    // first, and each openQueue() adds another.
    int gets() const { return int(m_env->server->requestsTo(kPath).size() - posts().size()); }

    // Opens the screen by its route and returns once it exists and holds a page. Null means that
    // it never appeared. If the page does not arrive, the screen is still returned, so tests of a
    // failed load navigate on their own instead of waiting here.
    fin::FinanceEntryScreen *open(const QString &mode, bool withMode = true)
    {
        KOpenParams params;
        // Leaving the argument out is a different case from passing an empty mode, and
        // modesAndFrame needs the former.
        if (withMode)
            params.args["mode"] = kjson::jstr(mode);
        kDetach(KNav::instance().open(QStringLiteral("finance_entry"), std::move(params)),
                QStringLiteral("test"));
        fin::FinanceEntryScreen *screen = nullptr;
        kWaitFor([this, &screen] {
            // Finds a screen anywhere in the window, so a test that opens twice must first wait
            // until the earlier one is gone, as leaving() does, or it would get the old one back.
            screen = m_env->window->findChild<fin::FinanceEntryScreen *>();
            return screen != nullptr;
        });
        if (screen) {
            kWaitFor([screen] { return screen->page().has_value(); });
            (void)kSettle();
        }
        return screen;
    }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *w : m_env->window->findChildren<T *>(name)) {
            // Hidden widgets are skipped, so a null result means "not shown" and not necessarily
            // "not created". Names may repeat; the first visible match wins.
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    bool click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        // A missing or disabled button gives false and no click, which lets tests write
        // !click(...) to state that a control is out of reach. Such a check does not tell the two
        // cases apart.
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // Registers a member by address, so picks made by the screen come to m_picker instead of a
        // system dialog.
        KFilePicker::setInstance(&m_picker);
        m_picker.paths.clear();
        m_picker.asked = 0;
        m_page = page();
        m_answers.clear();
        m_hold.clear();
        m_held.clear();
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(200, kjson::serialize(kjson::Value(m_page)));
        });
        m_env->server->onRaw("POST", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            const QList<Part> parts = partsOf(exchange->request());
            // The handler knows the action from the first part alone, so the client must send it
            // before the other fields. A body with no parts gives an empty action and the default
            // answer.
            const QString action =
                parts.isEmpty() ? QString() : QString::fromUtf8(parts.first().value);
            if (m_hold.contains(action)) {
                // Moving the shared pointer into the list keeps the exchange alive after the
                // handler returns; the reply can then be sent much later.
                m_held.push_back(std::move(exchange));
                return;
            }
            // Actions without a prepared answer succeed with an empty object, so a test only sets
            // up the replies it cares about.
            const auto answer = m_answers.value(action, {200, QByteArray("{}")});
            exchange->respondJson(answer.first, answer.second);
        });
    }
    void cleanup()
    {
        // Held requests are answered before the environment goes, so no exchange is left waiting
        // when the server is destroyed.
        for (const std::shared_ptr<KLocalHttpExchange> &exchange : m_held)
            exchange->respondJson(200, "{}");
        m_held.clear();
        m_env.reset();
        // Comes after the environment is torn down, so the screen never outlives the picker it may
        // still ask for.
        KFilePicker::setInstance(nullptr);
    }

    void modesAndFrame()
    {
        // No mode: the choice; the fallback title; the close control only with a page.
        m_page.erase("title");
        // The mode argument is absent here, which must lead to the choice and not to an empty mode
        // name.
        fin::FinanceEntryScreen *screen = open(QString(), false);
        QVERIFY(screen);
        QCOMPARE(screen->mode(), QStringLiteral("choose"));
        QVERIFY(find(QStringLiteral("finance-entry-choice")));
        QVERIFY(!find(QStringLiteral("finance-entry-single-form")));
        QVERIFY(!find(QStringLiteral("finance-entry-change-mode")));
        QVERIFY(!find(QStringLiteral("finance-entry-closing-rule")));
        QVERIFY(find(QStringLiteral("finance-entry-cancel")));
        QVERIFY(click(QStringLiteral("finance-entry-select-single")));
        QVERIFY(find(QStringLiteral("finance-entry-single-form")));
        QVERIFY(click(QStringLiteral("finance-entry-change-mode")));
        QCOMPARE(screen->mode(), QStringLiteral("choose"));
        QVERIFY(click(QStringLiteral("finance-entry-select-batch")));
        QVERIFY(find(QStringLiteral("finance-entry-batch")));
    }

    void otherModeAndTitle_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("single") << "single";
        QTest::newRow("batch") << "batch";
        // An unknown mode is kept as given: the frame with its rules and the change mode control
        // appears, but neither the form, the batch nor the choice.
        QTest::newRow("other") << "other";
    }
    void otherModeAndTitle()
    {
        QFETCH(QString, mode);
        fin::FinanceEntryScreen *screen = open(mode);
        QVERIFY(screen);
        QCOMPARE(screen->mode(), mode);
        QVERIFY(find(QStringLiteral("finance-entry-rules")));
        // The first rule closes a form or a batch; elsewhere the chips above say it once.
        QCOMPARE(find(QStringLiteral("finance-entry-closing-rule")) != nullptr,
                 mode == u"single" || mode == u"batch");
        QVERIFY(find(QStringLiteral("finance-entry-change-mode")));
        QVERIFY(!find(QStringLiteral("finance-entry-choice")));
        QCOMPARE(find(QStringLiteral("finance-entry-single-form")) != nullptr, mode == u"single");
        QCOMPARE(find(QStringLiteral("finance-entry-batch")) != nullptr, mode == u"batch");
    }

    void firstLoadFailsWithoutClose()
    {
        // Replaces the handler set by init(), and must do so before navigation starts, since the
        // first load follows at once.
        m_env->server->onRaw("GET", kPath, [](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(500, R"({"error":"x"})");
        });
        kDetach(KNav::instance().open(QStringLiteral("finance_entry"), {}), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-failure")); }));
        QVERIFY(!find(QStringLiteral("finance-entry-cancel")));
        // The screen itself exists although its load failed, so what is checked is that it has no
        // page, not that it is missing.
        QVERIFY(m_env->window->findChild<fin::FinanceEntryScreen *>()->page() == std::nullopt);
    }

    void closeControlByWidth()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        // Both sides of the limit: at 599 the close control shows only its icon and explains
        // itself by a tooltip, at 600 it shows its text and needs none.
        for (const int width : {599, 600}) {
            m_env->window->resize(width, 900);
            m_env->navigator->resize(width, 900);
            // The new size reaches the screen through the layout, so the test waits for it before
            // reading the button's style.
            QVERIFY(kWaitFor([screen, width] { return screen->width() == width; }));
            auto *close = find<QToolButton>(QStringLiteral("finance-entry-cancel"));
            QVERIFY(close);
            QCOMPARE(close->toolButtonStyle() == Qt::ToolButtonIconOnly, width < 600);
            QCOMPARE(close->toolTip().isEmpty(), width >= 600);
            // The text is the same at both widths; only the style hides it, so the name is not
            // lost on narrow screens.
            QCOMPARE(close->text(), QStringLiteral("Sair"));
        }
    }

    void leaving()
    {
        // Untouched: closes at once.
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        QVERIFY(click(QStringLiteral("finance-entry-cancel")));
        QVERIFY(
            kWaitFor([this] { return !m_env->window->findChild<fin::FinanceEntryScreen *>(); }));

        // One keystroke: Esc asks; without "leave_keep" the keep button reads "confirm".
        m_page["labels"].as_object().erase("leave_keep");
        // The label was removed before this second open, so the page fetched now lacks it. The
        // first screen had loaded the full labels.
        screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        QLineEdit *title = nullptr;
        for (QLineEdit *edit : screen->findChildren<QLineEdit *>()) {
            if (edit->isVisible()) {
                title = edit;
                break;
            }
        }
        QVERIFY(title);
        title->setFocus();
        QTest::keyClick(title, Qt::Key_A);
        // Typing one character through the real line edit is enough to make the entry dirty, and
        // that is what turns closing into a question.
        QVERIFY(screen->dirty());
        // The navigator reports the request as handled even though the screen stays: it has been
        // answered with the dialog.
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-leave-confirm")); }));
        auto *keep = find<QPushButton>(QStringLiteral("finance-entry-dialog-keep"));
        QVERIFY(keep);
        QCOMPARE(keep->text(), QStringLiteral("Confirmar"));
        keep->click();
        QVERIFY(kSettle());
        QVERIFY(m_env->window->findChild<fin::FinanceEntryScreen *>());
        QVERIFY(click(QStringLiteral("finance-entry-cancel")));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-leave-confirm")); }));
        QVERIFY(click(QStringLiteral("finance-entry-leave-confirm")));
        QVERIFY(
            kWaitFor([this] { return !m_env->window->findChild<fin::FinanceEntryScreen *>(); }));
    }

    void exchangeRateMultipart()
    {
        m_answers.insert(QStringLiteral("exchange_rate"),
                         {200, R"({"rate":{"rate":151.23,"rate_date":"2025-01-20"}})"});
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        QVERIFY(click(QStringLiteral("finance-entry-fx")));
        QVERIFY(kWaitFor([this] { return posts().size() == 1; }));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // Compares the whole list, so an extra field or another order fails too. The currency
        // comes from the form's own value, not from the test.
        QCOMPARE(fieldsOf(posts().first()),
                 (QStringList{"action=exchange_rate", "currency=USD", "force=1"}));
        QCOMPARE(kjson::num(kjson::at(screen->values(), "exchange_rate")).value_or(0), 151.23);
        // A fetched rate is marked "auto"; formRulesAndLookups checks that a typed one becomes
        // "manual".
        QCOMPARE(kjson::str(screen->values(), "exchange_rate_mode"), QStringLiteral("auto"));
        QCOMPARE(fin::FinanceEntryScreen::kActionTimeout, std::chrono::seconds(360));
    }

    void busyOcrBlocksOperations()
    {
        m_hold.insert(QStringLiteral("single_ocr"));
        m_picker.paths = {makeFile(QStringLiteral("nota fiscal.pdf"))};
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        // Detached, because the coroutine waits for the pick dialog that the next steps have to
        // press; awaiting it here would never reach the click.
        kDetach(screen->singleOcr(), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-pick-files")); }));
        QVERIFY(click(QStringLiteral("finance-pick-files")));
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        // Busy covers the whole operation, from the request through the check dialog, not just the
        // time on the network.
        QVERIFY(screen->busy());
        const QList<Part> parts = partsOf(m_held.front()->request());
        // Two parts exactly: the action, which the handler matched, and the file with its name
        // intact, space included.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(1).name, QStringLiteral("image_file"));
        QCOMPARE(parts.at(1).fileName, QStringLiteral("nota fiscal.pdf"));
        // A second OCR, the close control and change mode do nothing.
        QVERIFY(!click(QStringLiteral("finance-entry-ocr")));
        // Awaited this time, because a call made while busy has to return at once without opening
        // a dialog. The pick count of 1 below confirms that it did nothing.
        kAwait(screen->singleOcr());
        QVERIFY(!click(QStringLiteral("finance-entry-cancel")));
        QVERIFY(!click(QStringLiteral("finance-entry-change-mode")));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(m_picker.asked, 1);
        QCOMPARE(screen->mode(), QStringLiteral("single"));
        QVERIFY(m_env->window->findChild<fin::FinanceEntryScreen *>());
        // The OCR answer opens the check dialog; cancel changes nothing.
        const kjson::Object before = screen->values();
        // The object "before" is a copy taken while the request was still open, so the comparison
        // after the cancel would reveal any value the answer had changed.
        m_held.front()->respondJson(200,
                                    R"({"data":{"document_type":"receipt","total_amount":5}})");
        // The exchange has had its answer; leaving it in the list would make cleanup() answer it a
        // second time.
        m_held.clear();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-ocr-cancel")); }));
        QVERIFY(screen->busy());
        QVERIFY(click(QStringLiteral("finance-ocr-cancel")));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QCOMPARE(screen->values(), before);
        // A cancelled check also drops the picked file, so it is not attached to the entry.
        QVERIFY(!screen->ocrFile());
    }

    void ocrApplies()
    {
        m_answers.insert(QStringLiteral("single_ocr"),
                         {200, R"({"data":{"document_type":"receipt","total_amount":12800,
                     "issuer_name":" ACME ltda ","payment_method":"CASH","exchange_rate":150.5}})"});
        m_picker.paths = {makeFile(QStringLiteral("recibo.png"))};
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        kDetach(screen->singleOcr(), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-pick-files")); }));
        QVERIFY(click(QStringLiteral("finance-pick-files")));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-ocr-apply")); }));
        QVERIFY(click(QStringLiteral("finance-ocr-apply")));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // A reference to the live values, read once the operation is over, so the checks below see
        // everything the answer filled in.
        const kjson::Object &v = screen->values();
        QCOMPARE(kjson::integer(v, "original_invoiced_amount"), 12800);
        // The answer names no currency, yet applying it moves the form to JPY from the USD a fresh
        // form starts with.
        QCOMPARE(kjson::str(v, "original_currency"), QStringLiteral("JPY"));
        QCOMPARE(kjson::str(v, "payment_type"), QStringLiteral("cash"));
        // The name " ACME ltda " finds the supplier "Acme Ltda", so case and outer spaces do not
        // count in the match.
        QCOMPARE(kjson::integer(v, "supplier_id"), 5);
        // A rate read from the document counts as manual, like one typed by hand, and unlike one
        // fetched by the exchange_rate action.
        QCOMPARE(kjson::str(v, "exchange_rate_mode"), QStringLiteral("manual"));
        QCOMPARE(kjson::str(v, "manual_composition_json"), QStringLiteral(R"({"enabled":false})"));
        QVERIFY(screen->ocrFile());
        QVERIFY(screen->dirty());
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-ocr-file")); }));
    }

    void formRulesAndLookups()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        QVERIFY(find(QStringLiteral("finance-lookup-supplier_name")));
        QVERIFY(find(QStringLiteral("finance-field-supplier_create_new")));
        QVERIFY(!find(QStringLiteral("finance-lookup-client_name")));
        QVERIFY(!find(QStringLiteral("finance-field-card_id")));
        // Spaces alone are no search text, so nothing is offered; "acm" below finds the supplier
        // regardless of case.
        screen->typeLookup(QStringLiteral("supplier_name"), QStringLiteral("  "));
        QVERIFY(screen->lookupOffer(QStringLiteral("supplier_name")).isEmpty());
        screen->typeLookup(QStringLiteral("supplier_name"), QStringLiteral("acm"));
        QCOMPARE(screen->lookupOffer(QStringLiteral("supplier_name")),
                 QStringList{QStringLiteral("Acme Ltda")});
        // The fallback of -1 tells a stored 0 from a missing key. A partial name such as "acm"
        // leaves the id at 0 until a suggestion is chosen.
        QCOMPARE(kjson::integer(screen->values(), "supplier_id", -1), 0);
        // The number is a position in the current offer, not an id; choosing entry 0 stores both
        // the id 5 and the name as spelled in the list.
        screen->chooseLookup(QStringLiteral("supplier_name"), 0);
        QCOMPARE(kjson::integer(screen->values(), "supplier_id"), 5);
        QCOMPARE(kjson::str(screen->values(), "supplier_name"), QStringLiteral("Acme Ltda"));

        // A receivable shows the client (hidden in the schema) and hides the supplier.
        auto *entry = find<NativeFormFields>(QStringLiteral("finance-field-entry_type"));
        QVERIFY(entry);
        // Reports a value as the field would after a user's change, so the screen's own rules for
        // showing and hiding run.
        entry->report(QStringLiteral("entry_type"), "receivable");
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-lookup-client_name")); }));
        QVERIFY(!find(QStringLiteral("finance-lookup-supplier_name")));
        QVERIFY(!find(QStringLiteral("finance-field-supplier_create_new")));
        auto *payment = find<NativeFormFields>(QStringLiteral("finance-field-payment_type"));
        QVERIFY(payment);
        payment->report(QStringLiteral("payment_type"), "card");
        // The card field was absent at the start and depends on the payment type, so its
        // appearance proves that the rule ran again.
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-field-card_id")); }));
        // Typing a rate makes it manual.
        auto *rate = find<NativeFormFields>(QStringLiteral("finance-field-exchange_rate"));
        QVERIFY(rate);
        rate->report(QStringLiteral("exchange_rate"), "150");
        QCOMPARE(kjson::str(screen->values(), "exchange_rate_mode"), QStringLiteral("manual"));
        QCOMPARE(kjson::str(screen->values(), "entry_type"), QStringLiteral("receivable"));
    }

    void sectionWidths()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        auto *section = find(QStringLiteral("finance-entry-section"));
        QVERIFY(section);
        QLayout *layout = section->layout();
        for (const int width : {659, 660}) {
            // Lays the section out directly at an exact width, without resizing the window, so
            // margins and scroll bars cannot shift the limit under test.
            layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
            QWidget *first = layout->itemAt(0)->widget();
            // Below 660 there is one column of full width, so 659 gives 659. From 660 there are
            // two with a gap of 18 between them: (660 - 18) / 2 = 321.
            QCOMPARE(first->width(), width < 660 ? width : (width - 18) / 2);
        }
    }

    void composition()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        fin::FinanceComposition *comp = screen->composition();
        QVERIFY(comp);
        comp->setLine(0, QStringLiteral("Parafusos"), QStringLiteral("1,5"));
        comp->setLine(1, QStringLiteral("Porcas"), QStringLiteral("2"));
        comp->setComposing(true);
        // The comma is accepted as a decimal mark: 1,5 + 2 is written to the form as 3.50, with a
        // point and two decimals, as are the row amounts in the JSON.
        QCOMPARE(kjson::str(screen->values(), "original_invoiced_amount"), QStringLiteral("3.50"));
        QCOMPARE(kjson::str(screen->values(), "manual_composition_json"),
                 QStringLiteral(R"({"enabled":true,"field":"invoiced_amount","rows":[)"
                                R"({"description":"Parafusos","amount":"1.50"},)"
                                R"({"description":"Porcas","amount":"2.00"}]})"));
        // While composing, the target amount belongs to the composition; the taken key tells which
        // field that is.
        QCOMPARE(screen->takenKey(),
                 std::optional<QString>(QStringLiteral("original_invoiced_amount")));
        comp->setTarget(QStringLiteral("approved_amount"));
        // Moving the target gives the first amount back as 9, and the same sum now goes to the
        // approved amount.
        QCOMPARE(kjson::str(screen->values(), "original_invoiced_amount"), QStringLiteral("9"));
        QCOMPARE(kjson::str(screen->values(), "original_approved_amount"), QStringLiteral("3.50"));
        comp->setComposing(false);
        QCOMPARE(kjson::str(screen->values(), "manual_composition_json"),
                 QStringLiteral(R"({"enabled":false})"));
        QVERIFY(!screen->takenKey());
        QVERIFY(screen->values().contains("original_approved_amount"));
        // The key has to remain with a null value. Together with the line above, this separates
        // "emptied" from "removed from the values".
        QVERIFY(kjson::at(screen->values(), "original_approved_amount")->is_null());
        // 100 lines disable the add button.
        comp->setComposing(true);
        // Adds up to the limit by count, so the test does not depend on how many lines a
        // composition starts with.
        while (comp->lineCount() < 100)
            comp->addLine();
        auto *add = comp->findChild<QPushButton *>(QStringLiteral("composition-add"));
        QVERIFY(!add->isEnabled());
        // Two of the largest lines: the whole sum, and an invalid composition.
        for (int i = comp->lineCount() - 1; i >= 2; --i)
            comp->removeLine(i);
        comp->setLine(0, QStringLiteral("a"), QStringLiteral("9999999999.99"));
        comp->setLine(1, QStringLiteral("b"), QStringLiteral("9999999999.99"));
        // Twice 9999999999.99 is shown in full and without rounding, although a sum of that size
        // fails validation.
        QCOMPARE(comp->totalText(), QStringLiteral("Total: 19999999999.98 USD"));
        QVERIFY(!comp->validate());
    }

    // Another currency typed in the form shows at once in the lines and the total.
    void compositionFollowsTheCurrency()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        fin::FinanceComposition *comp = screen->composition();
        QVERIFY(comp);
        comp->setLine(0, QStringLiteral("Parafusos"), QStringLiteral("2"));
        comp->setComposing(true);
        QCOMPARE(comp->totalText(), QStringLiteral("Total: 2.00 USD"));
        find<NativeFormFields>(QStringLiteral("finance-field-original_currency"))
            ->report(QStringLiteral("original_currency"), "EUR");
        // The change must reach the composition already on screen; building a new one would leave
        // this pointer behind, along with the typed lines.
        QCOMPARE(screen->composition(), comp);
        QCOMPARE(comp->totalText(), QStringLiteral("Total: 2.00 EUR"));
        const QList<QLabel *> suffixes =
            comp->findChildren<QLabel *>(QStringLiteral("composition-currency"));
        // One suffix per line, so the loop below cannot pass by looking at only some of them, or
        // at none.
        QCOMPARE(suffixes.size(), comp->lineCount());
        for (const QLabel *suffix : suffixes)
            QCOMPARE(suffix->text(), QStringLiteral("EUR"));
        // Checks the label that is drawn as well as totalText(), since the text could be computed
        // correctly without the label being refreshed.
        QCOMPARE(comp->findChild<QLabel *>(QStringLiteral("composition-total"))->text(),
                 QStringLiteral("Total: 2.00 EUR"));
    }

    void saveRegisters()
    {
        m_answers.insert(QStringLiteral("create"), {200, "{}"});
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        // An invalid form (the required title) asks nothing.
        kAwait(screen->saveSingle());
        // The awaited call has already returned, so the missing dialog means that validation
        // stopped the save and not that the dialog is still to come.
        QVERIFY(!find(QStringLiteral("finance-entry-confirm")));
        auto *title = find<NativeFormFields>(QStringLiteral("finance-field-title"));
        title->report(QStringLiteral("title"), "Parafusos");
        auto *create = find<NativeFormFields>(QStringLiteral("finance-field-supplier_create_new"));
        create->report(QStringLiteral("supplier_create_new"), true);
        // Typed but not chosen from the offer. The full name still resolves to the known supplier,
        // so id 5 is sent below even with "create new" ticked.
        screen->typeLookup(QStringLiteral("supplier_name"), QStringLiteral(" ACME ltda "));
        kDetach(screen->saveSingle(), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-confirm")); }));
        QVERIFY(click(QStringLiteral("finance-entry-confirm")));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-saved-ok")); }));
        const QStringList fields = fieldsOf(posts().last());
        QCOMPARE(fields.first(), QStringLiteral("action=create"));
        QVERIFY(fields.contains(QStringLiteral("title=Parafusos")));
        QVERIFY(fields.contains(QStringLiteral("supplier_create_new=1")));
        QVERIFY(fields.contains(QStringLiteral("supplier_id=5")));
        // A field without a value is sent empty rather than left out.
        QVERIFY(fields.contains(QStringLiteral("exchange_rate=")));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-entry-saved-message"))->text(),
                 QStringLiteral("Registrado"));
        // The entry is stored by now, but the screen stays busy until the message is dismissed,
        // and only then closes.
        QVERIFY(screen->busy());
        QVERIFY(click(QStringLiteral("finance-entry-saved-ok")));
        QVERIFY(
            kWaitFor([this] { return !m_env->window->findChild<fin::FinanceEntryScreen *>(); }));
    }

    void saveFailureKeepsEntries()
    {
        m_answers.insert(QStringLiteral("create"), {422, R"({"message":"não"})"});
        fin::FinanceEntryScreen *screen = open(QStringLiteral("single"));
        QVERIFY(screen);
        find<NativeFormFields>(QStringLiteral("finance-field-title"))
            ->report(QStringLiteral("title"), "X");
        screen->composition()->setLine(0, QStringLiteral("a"), QStringLiteral("1"));
        screen->composition()->setLine(1, QStringLiteral("b"), QStringLiteral("2"));
        screen->composition()->setComposing(true);
        // Remembered to show that a refused save does not renew the composition; the same number
        // afterwards means that its lines were left alone.
        const int compRev = screen->compRev();
        kDetach(screen->saveSingle(), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-confirm")); }));
        QVERIFY(click(QStringLiteral("finance-entry-confirm")));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-error")); }));
        QVERIFY(!screen->busy());
        QCOMPARE(kjson::str(screen->values(), "title"), QStringLiteral("X"));
        // The sum of the two lines, 1 + 2, is still in the form after the refusal, so the user can
        // correct the entry and save again.
        QCOMPARE(kjson::str(screen->values(), "original_invoiced_amount"), QStringLiteral("3.00"));
        QCOMPARE(screen->compRev(), compRev);
        QVERIFY(screen->composition()->composing());
        QVERIFY(m_env->window->findChild<fin::FinanceEntryScreen *>());
    }

    void batchReadAndFailure()
    {
        const QString path = makeFile(QStringLiteral("nota.pdf"));
        m_picker.paths = {path};
        fin::FinanceEntryScreen *screen = open(QStringLiteral("batch"));
        QVERIFY(screen);
        // The same file is added twice on purpose: each pick makes its own batch, with no merging
        // by path.
        for (int i = 0; i < 2; ++i) {
            kDetach(screen->addBatch(), QStringLiteral("t"));
            QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-pick-files")); }));
            QVERIFY(click(QStringLiteral("finance-pick-files")));
            QVERIFY(kWaitFor([screen, i] { return screen->batches().size() == i + 1; }));
        }
        // The batch list grows before the cards are drawn, so the labels are waited for
        // separately.
        QVERIFY(kWaitFor([this] {
            return m_env->window->findChildren<QLabel *>(QStringLiteral("finance-batch-subtitle"))
                       .size() == 2;
        }));
        for (QLabel *subtitle :
             m_env->window->findChildren<QLabel *>(QStringLiteral("finance-batch-subtitle")))
            QCOMPARE(subtitle->text(), QStringLiteral("0 docs · 0 dossiês"));
        // A failed read keeps the card pending, the pane above.
        m_answers.insert(QStringLiteral("ocr_prepare"), {500, R"({"error":"x"})"});
        // The first batch is used for all three reads. As a failed read leaves it pending, it can
        // be read again without being added anew.
        kAwait(screen->readBatch(screen->batches().first()));
        QCOMPARE(screen->batches().first()->status, QStringLiteral("pending"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-error")); }));
        const QList<Part> parts = partsOf(posts().last());
        QCOMPARE(QString::fromUtf8(parts.first().value), QStringLiteral("ocr_prepare"));
        QCOMPARE(parts.at(1).name, QStringLiteral("source_file"));
        QCOMPARE(parts.at(1).fileName, QStringLiteral("nota.pdf"));
        // A bad payload fails the read the same way.
        m_answers.insert(
            QStringLiteral("ocr_prepare"),
            {200, "{\"batch\":{\"token\":\"N\",\"items\":[{\"id\":1,\"ocr_payload\":\"{bad\"}]}}"});
        // The reply has status 200, but the item's ocr_payload is a string that does not parse.
        // One such item fails the whole read, and the batch does not reach review.
        kAwait(screen->readBatch(screen->batches().first()));
        QCOMPARE(screen->batches().first()->status, QStringLiteral("pending"));
        QVERIFY(screen->error());
        // A good read.
        m_answers.insert(QStringLiteral("ocr_prepare"),
                         {200, R"({"batch":{"token":"N","original_name":"nota.pdf","items":[
                            {"id":1,"page_number":1,"item_index":1,"data":{}}]}})"});
        kAwait(screen->readBatch(screen->batches().first()));
        QCOMPARE(screen->batches().first()->status, QStringLiteral("review"));
        // A successful read also clears the error left by the two failures before it.
        QVERIFY(!screen->error());
        QVERIFY(kWaitFor([this] {
            auto *chip = find<QPushButton>(QStringLiteral("finance-item-chip"));
            return chip && chip->text() == u"Documento 1 · 1";
        }));
    }

    void waitingBatchesAndQueues()
    {
        kjson::Object ws = m_page["workspace"].as_object();
        kjson::Array waiting;
        waiting.push_back(waitingBatch());
        waiting.push_back(
            obj("{\"token\":\"BAD\",\"items\":[{\"id\":9,\"ocr_payload\":\"{bad\"}]}"));
        // The workspace is changed in a copy and must be written back to m_page, or the server
        // would go on sending the fixture's batches.
        ws["reviewBatches"] = waiting;
        m_page["workspace"] = ws;
        fin::FinanceEntryScreen *screen = open(QStringLiteral("choose"));
        QVERIFY(screen);
        // Two batches were waiting, but the one whose payload does not parse is left out while the
        // other is kept.
        QCOMPARE(screen->batches().size(), 1);
        // A waiting batch counts as unsaved work from the start, before the user has touched
        // anything.
        QVERIFY(screen->dirty());
        // The queue: GET ?batch=Q1 switches to batch; the listed batch is not added twice.
        screen->openQueue(QStringLiteral("Q1"));
        QVERIFY(kWaitFor([screen] { return screen->mode() == u"batch"; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).last()),
                 QStringLiteral("batch=Q1"));
        QCOMPARE(screen->batches().size(), 1);
        // The thumbnail comes from the workspace's file endpoint with its credentials.
        const QString wanted = kFilePath + QStringLiteral("?f=thumb&id=3");
        // Keeps a copy of the matching request, so its headers can be examined after the wait has
        // ended.
        std::optional<KLocalHttpRequest> found;
        QVERIFY(kWaitFor([this, &found, &wanted] {
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFilePath)) {
                if (QString::fromUtf8(request.target) == wanted)
                    found = request;
            }
            return found.has_value();
        }));
        const KLocalHttpRequest thumb = *found;
        QVERIFY(thumb.header("Authorization").startsWith("Bearer "));

        // Removing the only unsaved batch asks the last-one question; it stays removed.
        kDetach(screen->cancelBatch(screen->batches().first()), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-dialog-message")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-dialog-message"))->text(),
                 QStringLiteral("último?"));
        QVERIFY(click(QStringLiteral("finance-entry-confirm")));
        QVERIFY(kWaitFor([screen] { return screen->batches().isEmpty(); }));
        screen->openQueue(QStringLiteral("Q1"));
        // The third page load: one from open() and two from the queue. Posts are not part of the
        // count, so the removal cannot affect it.
        QVERIFY(kWaitFor([this] { return gets() == 3; }));
        // Arrival at the server is not enough; the answer, which lists the removed batch again,
        // must have been taken in before an empty list proves anything.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->batches().isEmpty());
    }

    void imageActionAndCommit()
    {
        kjson::Object ws = m_page["workspace"].as_object();
        kjson::Array waiting;
        waiting.push_back(waitingBatch());
        ws["reviewBatches"] = waiting;
        m_page["workspace"] = ws;
        m_answers.insert(QStringLiteral("ocr_item_rotate"),
                         {200, R"({"revision":5,"crop_url":"/c?f=crop&id=31&r=5"})"});
        fin::FinanceEntryScreen *screen = open(QStringLiteral("batch"));
        QVERIFY(screen);
        const fin::FinanceBatchRef batch = screen->batches().first();
        kAwait(screen->imageAction(batch, QStringLiteral("31"), QStringLiteral("ocr_item_rotate")));
        // The revision sent is the batch's current one, 4, together with its token; the answer
        // then moves it on to 5.
        QCOMPARE(fieldsOf(posts().last()), (QStringList{"action=ocr_item_rotate", "item_id=31",
                                                        "batch_token=T", "revision=4"}));
        // The item's own revision stays at 2. The 5 in the answer belongs to the batch, while the
        // new crop address goes to the item.
        QCOMPARE(kjson::integer(batch->items.first(), "revision"), 2);
        QCOMPARE(kjson::str(batch->items.first(), "crop_url"),
                 QStringLiteral("/c?f=crop&id=31&r=5"));
        QCOMPARE(batch->revision, QStringLiteral("5"));
        // The recognised fields live under the item's "data" object, and the action must not copy
        // them to the top level.
        QCOMPARE(kjson::str(batch->items.first(), "issuer_name"), QString());
        QCOMPARE(kjson::str(kjson::object(batch->items.first(), "data"), "issuer_name"),
                 QStringLiteral("Acme"));

        // Set as strings, the way a form delivers them. The commit has to turn them into numbers:
        // "12" becomes 12 and the empty card becomes 0.
        batch->groups[0]["record_id"] = "12";
        batch->groups[0]["card_id"] = "";
        kDetach(screen->commitBatch(batch), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-confirm")); }));
        QVERIFY(click(QStringLiteral("finance-entry-confirm")));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-entry-saved-ok")); }));
        const QStringList fields = fieldsOf(posts().last());
        QCOMPARE(fields.at(0), QStringLiteral("action=ocr_commit"));
        QCOMPARE(fields.at(1), QStringLiteral("batch_token=T"));
        // The commit uses the revision that the rotation returned, not the 4 the batch was loaded
        // with.
        QCOMPARE(fields.at(2), QStringLiteral("revision=5"));
        QVERIFY(fields.at(3).startsWith(u"groups_json=[{\"key\":\"A\",\"record_id\":12,"));
        QVERIFY(fields.at(3).contains(u"\"card_id\":0"));
        // Each item is reduced to its id and data; revision and crop address are not sent back.
        // Matching the end of the text proves that nothing follows.
        QVERIFY(fields.at(3).endsWith(
            u"\"items\":[{\"id\":31,\"data\":{\"issuer_name\":\"Acme\"}}]}]"));
        QVERIFY(click(QStringLiteral("finance-entry-saved-ok")));
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // Unlike the single form, a committed batch leaves the screen open and stays in the list,
        // marked as saved and without buttons to register or cancel it.
        QCOMPARE(batch->status, QStringLiteral("saved"));
        QVERIFY(kWaitFor([this] {
            auto *subtitle = find<QLabel>(QStringLiteral("finance-batch-subtitle"));
            return subtitle && subtitle->text() == u"Registrado";
        }));
        QVERIFY(!find(QStringLiteral("finance-batch-register")));
        QVERIFY(!find<QPushButton>(QStringLiteral("finance-batch-cancel/T")));
    }

    void previewWithoutCrop()
    {
        fin::FinanceEntryScreen *screen = open(QStringLiteral("batch"));
        QVERIFY(screen);
        // Without a crop address the preview falls back to the bare file endpoint, where no image
        // is found, so the broken image mark must appear instead of an empty dialog.
        kDetach(screen->preview(nullptr, false), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-preview")); }));
        QCOMPARE(find(QStringLiteral("finance-preview"))->property("url").toString(),
                 QStringLiteral("https://acme.brisel.test/api/mobile/v1/finance_entry_file.php"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-broken-image")); }));
        QVERIFY(click(QStringLiteral("finance-preview-close")));
        // A PDF that does not come shows the error text.
        m_env->server->onRaw("GET", kFilePath, [](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(404, "{}");
        });
        // The second argument asks for the PDF view, which fetches the document itself and reports
        // a failed request as text, not with the broken image mark.
        kDetach(screen->preview(kjson::Value("/x?f=original&id=30"), true), QStringLiteral("t"));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-preview-error")); }));
    }
};

// Supplies main() with an application object and runs the private slots, with init() and cleanup()
// around each test and each data row. The include below is needed because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(TstFinanceEntryScreen)
#include "tst_finance_entry_screen.moc"
