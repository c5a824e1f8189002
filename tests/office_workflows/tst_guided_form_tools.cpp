// The guided form's faces beside the section page and its helpers, against a loopback server:
// the review analysis and its estimate, the completed view and sharing, the guided assistant and
// the chat, the invoice view, the receipt reading and its review, the supplier lookup, the
// postal code lookup and the free vehicles and cards.
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "multipart.h"
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/guided_form_tools.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The path decides which model a screen loads. init registers the same paths on the server, and
// posts and gets read the recorded requests back by them.
const QString kDiscovery = QStringLiteral("/api/mobile/brisel/v1/discovery_page.php");
const QString kInvoice = QStringLiteral("/api/mobile/brisel/v1/public_invoice_page.php");
const QString kDriver = QStringLiteral("/api/mobile/brisel/v1/logistics_employee_page.php");

// With a single section the first advance already leads to the review. rate is the factor in the
// estimate, draft_id turns up in the request bodies, and the labels are the texts the tests expect
// on screen.
const QByteArray kDiscoveryModel = R"({"protocol":"discovery","title":"Descoberta",
  "form_nonce":"d-1","draft_id":3,"rate":8000,
  "labels":{"estimate":"Estimativa","review":"Análise","created":"Criada","share_copy":"Copiar",
            "share_copied":"Copiado","share_email":"E-mail","share_sms":"SMS",
            "share_publish":"Publicar","next":"Próximo"},
  "sections":[{"title":"Necessidade","fields":[
    {"name":"company","type":"text","label":"Empresa"},
    {"name":"goal","type":"textarea","label":"Objetivo"},
    {"name":"budget","type":"select","label":"Orçamento",
     "options":[{"value":"low","label":"Baixo"},{"value":"high","label":"Alto"}]}]}]})";

// can_edit is false, yet the submit button must work. total_amount is the one required field and
// sits in the second section, so a submit has to look beyond the first. supplier_id is a field of
// the form too, although the user cannot type into it.
const QByteArray kInvoiceModel = R"({"protocol":"public_invoice","title":"Nota",
  "subtitle":"Para fornecedores","form_nonce":"inv-7","can_edit":false,
  "labels":{"done":"Enviar"},
  "sections":[
   {"title":"Documento","fields":[
     {"name":"attachments","type":"file","label":"Documento","multiple":true},
     {"name":"issue_date","type":"date","label":"Emissão"},
     {"name":"currency","type":"select","label":"Moeda",
      "options":[{"value":"JPY","label":"Iene"},{"value":"USD","label":"Dólar"}]},
     {"name":"department_id","type":"select","label":"Departamento",
      "options":[{"value":"0","label":"Sales"},{"value":"5","label":"Sales Dept"}]}]},
   {"title":"Valores","fields":[
     {"name":"entry_type","type":"select","label":"Tipo",
      "options":[{"value":"expense","label":"Despesa"},{"value":"purchase","label":"Compra"}]},
     {"name":"total_amount","type":"number","label":"Total","required":true}]},
   {"title":"Fornecedor","fields":[
     {"name":"counterpart_name","type":"text","label":"Fornecedor"},
     {"name":"supplier_id","type":"text","label":"Código","readonly":true},
     {"name":"document_title_code","type":"select","label":"Título",
      "options":[{"value":"NF","label":"Nota"},{"value":"RC","label":"Recibo"}]},
     {"name":"due_date","type":"date","label":"Vencimento"}]}]})";

// The two drop-downs are in the third section, index 2, whose arrival starts the refresh. Both
// begin with a single option, so larger counts later must come from the server's answer.
const QByteArray kDriverModel = R"({"protocol":"logistics_employee","title":"Motorista",
  "form_nonce":"e-1",
  "sections":[
   {"title":"Pessoal","fields":[{"name":"postal_box","type":"text","label":"CEP"},
                                {"name":"address","type":"textarea","label":"Endereço"}]},
   {"title":"Carteira","fields":[{"name":"license","type":"text","label":"CNH"}]},
   {"title":"Trabalho","fields":[
     {"name":"vehicle_id","type":"select","label":"Veículo",
      "options":[{"value":"101","label":"Van"}]},
     {"name":"fuel_card_id","type":"select","label":"Cartão",
      "options":[{"value":"C1","label":"Cartão 1"}]}]},
   {"title":"Fim","fields":[{"name":"agree","type":"check","label":"Ok"}]}]})";

// Vehicle ids are numbers and card ids are text; as option values both have to be text. Four
// vehicles and two cards give the message "4 · 2".
const QByteArray kVehicles = R"({"vehicles":[{"id":101,"label":"Van"},{"id":102,"label":"Truck"},
  {"id":103,"label":"Kei"},{"id":104,"label":"Bus"}],
  "cards":[{"id":"C1","label":"Cartão 1"},{"id":"C2","label":"Cartão 2"}]})";

/// Hands back fixed files.
class FixedFiles final : public KFilePicker {
public:
    // The paths handed to the screen on the next pick; a test sets them before it clicks the file
    // tool.
    QStringList answer;
    // Counts the picks, so a test can tell that the picker has answered from the time before it
    // was asked.
    int asked = 0;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        ++asked;
        // The copy leaves answer as it is, so clicking the file tool again without setting it
        // returns the same paths. The receipt test uses this to offer one document repeatedly.
        co_return QStringList(answer);
    }
};

// Works for posts with a JSON body, where the action is a key. The invoice posts are multipart,
// and their action is found through partsOf.
QString actionOf(const KLocalHttpRequest &request)
{
    return kjson::str(kjson::parse(request.body).value(), "action");
}

/// The text parts of a multipart request as "name=value", its file parts "name:file name".
QStringList partsOf(const KLocalHttpRequest &request)
{
    QStringList out;
    // value_or turns a missing parse result into an empty list, so a contains check on such a
    // request is simply false.
    for (const KSamplePart &part : kSampleMultipart(request).value_or(QList<KSamplePart>()))
        out << (part.file ? part.name + u':' + part.fileName
                          : part.name + u'=' + QString::fromUtf8(part.value));
    return out;
}

// Answers are compared through their text, so the number 12 reads as "12". Where the JSON type
// matters, a test asks kjson::at instead.
QString textOf(const kjson::Object &answers, const char *key)
{
    return kjson::str(kjson::at(answers, key));
}

} // namespace

// Drives a GuidedFormScreen through its named child widgets while a loopback server answers from
// the members below. The handlers read those members when a request arrives, not when they are
// registered, so a test changes the next answer by assigning a member. init builds a new
// environment for each test and cleanup removes it, so recorded requests and screens do not carry
// over.
class TstGuidedFormTools : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // init registers its address with KFilePicker and cleanup takes it out again, so the object
    // has to outlive the time in between.
    FixedFiles m_files;
    // Lives as long as the test object, so files written by one test are still there in the next.
    // Different documents therefore get different names.
    QTemporaryDir m_dir;
    // The three models are what the page requests return. init puts the constants back, so a test
    // may replace one without affecting the next test.
    QByteArray m_invoiceModel;
    QByteArray m_driverModel;
    QByteArray m_discoveryModel;
    QList<QByteArray> m_guided;  ///< answers of the "guided" action, in turn ("fail": 500)
    QList<QByteArray> m_profile; ///< answers of the supplier profile, in turn ("fail": 500)
    // Answers of the availability action, in turn; the last one serves further requests.
    QList<QByteArray> m_vehicles;
    // Answer of the share_info action, "fail" giving a 500. It is not a queue: it stays until a
    // test assigns another.
    QByteArray m_shareInfo;
    // Answer of the receipt reading, also kept until it is replaced.
    QByteArray m_ocr;
    // These delays hold a request open so that a test can look at the screen, or leave it, while
    // the request runs. Zero adds no delay.
    int m_guidedDelay = 0;
    int m_ocrDelay = 0;
    int m_vehicleDelay = 0;

    // The POST requests to a path so far; an empty action takes them all. The action is looked up
    // in a JSON body, so the multipart invoice posts are fetched without one.
    QList<KLocalHttpRequest> posts(const QString &path, const QString &action = {}) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            if (request.method == "POST" && (action.isEmpty() || actionOf(request) == action))
                out << request;
        return out;
    }
    // Here the action comes from the query and is compared even when it is empty. An empty action
    // therefore selects the plain page loads, which is how the reload is counted.
    QList<KLocalHttpRequest> gets(const QString &path, const QString &action) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            if (request.method == "GET" && request.queryValue(QStringLiteral("action")) == action)
                out << request;
        return out;
    }
    // Searches the whole window, dialogs included, and gives nullptr when no child has both the
    // name and the type. The many negated checks rely on that null. Without a type it looks for a
    // button, hence the bare calls before click and isEnabled.
    template <class T = QAbstractButton>
    T *named(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Returns after waiting for the model to load and the view to settle, so a test can use inputs
    // right away. The wait results are not checked here; a page that did not load shows in the
    // test's own comparisons.
    GuidedFormScreen *open(const QString &path)
    {
        auto *screen = new GuidedFormScreen(path);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return screen->hasData(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // The content starts like a PDF whatever the extension says. resize then sets the exact
    // length, beyond the 15 bytes written or to any other size, so a limit can be tested to the
    // byte without writing megabytes.
    QString file(const QString &name, qint64 size = 32)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write("%PDF-1.4 sample");
            out.resize(size);
        }
        return path;
    }
    // Takes the front answer while more than one is left and afterwards keeps returning the last.
    // With A and B queued, three calls give A, B, B. An empty queue gives an empty object.
    static QByteArray next(QList<QByteArray> &queue)
    {
        return queue.size() > 1 ? queue.takeFirst() : queue.value(0, "{}");
    }

private Q_SLOTS:
    void init()
    {
        // The environment brings a new server, so the handlers below have to be registered again
        // for each test, and only after this line.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        KFilePicker::setInstance(&m_files);
        m_files.answer.clear();
        m_files.asked = 0;
        m_invoiceModel = kInvoiceModel;
        m_driverModel = kDriverModel;
        m_discoveryModel = kDiscoveryModel;
        m_guided.clear();
        m_profile = {R"({"profile":{"default_document_title_code":"RC",
                                    "suggested_due_date":"2027-01-31"}})"};
        m_vehicles = {kVehicles};
        m_shareInfo = R"({"share":{"company":"ACME","email":"a@acme.test","phone":"0312345678"}})";
        // The reading does not speak the form's language: place_name has to become
        // counterpart_name, lower-case jpy the option JPY, and a department name with blanks
        // around it an option value.
        m_ocr = R"({"data":{"place_name":"Tanaka Denki","total_amount":"1080","currency":"jpy",
                   "suggested_department":" Sales ","raw_text":"TANAKA\nTotal ¥1080"}})";
        m_guidedDelay = m_ocrDelay = m_vehicleDelay = 0;
        m_env->server->on("GET", kDiscovery, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_discoveryModel);
        });
        // The discovery path serves a whole set of actions, so the body's action picks the answer.
        // An action without a branch, such as save, reaches the last return and gets a draft id.
        m_env->server->on("POST", kDiscovery, [this](const KLocalHttpRequest &request) {
            const QString action = actionOf(request);
            // hours_min is an integer and hours_max a fraction, which shows in how the estimate
            // prints them. extra is there to be returned untouched with the create request.
            if (action == u"analyze")
                return KScript::json(200, R"({"analysis":{"summary":"Estoque","scope":["x"],
                    "hours_min":10,"hours_max":12.5,"extra":"keep"}})");
            if (action == u"create")
                return KScript::json(200, R"({"quote_id":88})");
            if (action == u"share_info")
                return m_shareInfo == "fail" ? KScript::json(500, R"({"message":"Sem dados"})")
                                             : KScript::json(200, m_shareInfo);
            // delivery reports email as sent and has no entry for sms; the state of the two share
            // buttons follows from that.
            if (action == u"publish")
                return KScript::json(200, "{\"share\":{\"company\":\"ACME\",\"email\":"
                                          "\"a@acme.test\",\"url\":\"https://acme.test/d/5\","
                                          "\"delivery\":{\"email\":{\"status\":\"sent\"}}}}");
            if (action == u"send_link")
                return KScript::json(200, R"({"share":{"status":"sent"}})");
            if (action == u"guided") {
                // Each request takes one entry, so a failing answer uses up its place and the
                // repeated request gets the one after it.
                const QByteArray answer = next(m_guided);
                KScript script = answer == "fail" ? KScript::json(500, R"({"message":"Sem guia"})")
                                                  : KScript::json(200, answer);
                return script.withDelay(m_guidedDelay);
            }
            if (action == u"assist") {
                // The reply repeats the message, Oi giving "Re: Oi", so a conversation shows which
                // answer belongs to which question.
                const QString message = kjson::str(kjson::parse(request.body).value(), "message");
                return KScript::json(200,
                                     QByteArray(R"({"message":"Re: )") + message.toUtf8() + "\"}");
            }
            return KScript::json(200, R"({"draft_id":5})");
        });
        m_env->server->on("GET", kInvoice, [this](const KLocalHttpRequest &request) {
            // Three kinds of request arrive here: the page itself, the profile when a supplier_id
            // is given, and otherwise the search by name. The id has to be tested before the
            // search answer, since both carry the same action.
            if (request.queryValue(QStringLiteral("action")) != u"supplier_lookup")
                return KScript::json(200, m_invoiceModel);
            if (!request.queryValue(QStringLiteral("supplier_id")).isEmpty()) {
                const QByteArray answer = next(m_profile);
                return answer == "fail" ? KScript::json(500, R"({"message":"Perfil indisponível"})")
                                        : KScript::json(200, answer);
            }
            // The first id is text that holds a number and the second is no number at all; the
            // lookup has to turn them into 12 and 0.
            return KScript::json(200, R"({"items":[{"id":"12","label":"Acme"},
                                                   {"id":"x","label":"X Co"}]})");
        });
        // A reading and the final submission go to the same path, and the action part of the
        // multipart body tells them apart.
        m_env->server->on("POST", kInvoice, [this](const KLocalHttpRequest &request) {
            if (partsOf(request).contains(QStringLiteral("action=receipt_ocr")))
                return KScript::json(200, m_ocr).withDelay(m_ocrDelay);
            // The delay keeps the submission open long enough for the progress bar to be seen in
            // place of the button.
            return KScript::json(200, R"({"message":"Recebido","reference":"INV-1"})")
                .withDelay(300);
        });
        m_env->server->on("GET", kDriver, [this](const KLocalHttpRequest &request) {
            const QString action = request.queryValue(QStringLiteral("action"));
            // An unknown code is a normal answer with an empty list, not an error status. Of the
            // two addresses one has its code with a hyphen and the other without, so a test can
            // tell which entry was taken.
            if (action == u"postal_lookup")
                return KScript::json(
                    200,
                    request.queryValue(QStringLiteral("postal_code")) == u"4600002"
                        ? R"({"addresses":[{"address":"Nagoya, Marunouchi","postal_code":"4600002"},
                                   {"address":"Nagoya, Marunouchi 3","postal_code":"460-0002"}]})"
                        : R"({"addresses":[]})");
            if (action == u"availability")
                return KScript::json(200, next(m_vehicles)).withDelay(m_vehicleDelay);
            return KScript::json(200, m_driverModel);
        });
    }
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        // m_env is the first member and would otherwise be destroyed last, after the members its
        // handlers read through this. Resetting it here ends the server while they still exist.
        m_env.reset();
    }

    // ---- Review analysis and completed view

    void reviewEditsTheAnalysisAndCreates()
    {
        // Follows one form from the review to the shared link. Edits in the review change the
        // stored analysis, create carries that analysis, and the completed view then loads the
        // share info and offers publishing.
        GuidedFormScreen *screen = open(kDiscovery);
        kAwait(screen->advance()); // the last section: save, analyse, review
        QVERIFY(screen->inReview());
        auto *estimate = named<QLabel>(QStringLiteral("guided-estimate"));
        QVERIFY(estimate);
        // Both ends are multiplied by the rate: 10 × 8000 = 80000 and 12.5 × 8000 = 100000. The
        // integer 10 prints without a decimal place.
        QCOMPARE(estimate->text(),
                 QStringLiteral("Estimativa: 10–12.5 h × ¥8000 = ¥80000–¥100000"));
        auto *low = named<QLineEdit>(QStringLiteral("guided-analysis-hours_min"));
        QCOMPARE(low->text(), QStringLiteral("10"));
        // The focus is set for the check further down: an input that was rebuilt during typing
        // would no longer have it.
        low->setFocus();
        low->selectAll();
        QTest::keyClicks(low, QStringLiteral("12"));
        // A typed number is stored as a double, where the server had sent an integer. That is why
        // the estimate now reads 12.0, with 12 × 8000 = 96000 as the lower end.
        const kjson::Value *hours = kjson::at(screen->analysis(), "hours_min");
        QVERIFY(hours && hours->is_double());
        QCOMPARE(hours->get_double(), 12.0);
        QCOMPARE(estimate->text(),
                 QStringLiteral("Estimativa: 12.0–12.5 h × ¥8000 = ¥96000–¥100000"));
        QVERIFY(low->hasFocus()); // no redraw while typing
        // Text that is no number is stored as 0. The 12 is typed again afterwards because the
        // create request is checked for it.
        low->selectAll();
        QTest::keyClicks(low, QStringLiteral("abc"));
        QCOMPARE(kjson::num(kjson::at(screen->analysis(), "hours_min")).value_or(-1), 0.0);
        low->selectAll();
        QTest::keyClicks(low, QStringLiteral("12"));
        auto *scope = named<QPlainTextEdit>(QStringLiteral("guided-analysis-scope"));
        QCOMPARE(scope->toPlainText(), QStringLiteral("x"));
        // The list is edited as one entry per line, and the line of blanks between a and b is
        // dropped.
        scope->setPlainText(QStringLiteral("a\n   \nb"));
        QCOMPARE(kjson::serialize(*kjson::at(screen->analysis(), "scope")),
                 QByteArray(R"(["a","b"])"));

        // Done sends the edited analysis; the completed view follows, then the share info.
        named(QStringLiteral("guided-main"))->click();
        // share_info follows create without a click, so once it has arrived, create has been
        // answered as well.
        QVERIFY(
            kWaitFor([&] { return posts(kDiscovery, QStringLiteral("share_info")).size() == 1; }));
        const QList<KLocalHttpRequest> created = posts(kDiscovery, QStringLiteral("create"));
        QCOMPARE(created.size(), 1);
        // The analysis travels whole: the edited hours and scope together with extra, which was
        // not edited.
        const kjson::Object review =
            *kjson::obj(kjson::at(kjson::parse(created.first().body).value(), "review"));
        QCOMPARE(kjson::num(kjson::at(review, "hours_min")).value_or(0), 12.0);
        QCOMPARE(kjson::serialize(*kjson::at(review, "scope")), QByteArray(R"(["a","b"])"));
        QCOMPARE(kjson::str(kjson::at(review, "extra")), QStringLiteral("keep"));
        QVERIFY(kSettle());
        QCOMPARE(named<QLabel>(QStringLiteral("guided-completed"))->text(), QStringLiteral("#88"));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-share-contact"))->text(),
                 QStringLiteral("ACME · a@acme.test · 0312345678"));
        // No link yet: only the publish button.
        QVERIFY(named(QStringLiteral("guided-share-publish")));
        QVERIFY(!named(QStringLiteral("guided-share-copy")));
        QVERIFY(!named(QStringLiteral("guided-share-retry")));

        named(QStringLiteral("guided-share-publish"))->click();
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-share-copy")); }));
        QVERIFY(kSettle());
        auto *link = named<QLabel>(QStringLiteral("guided-share-link"));
        QCOMPARE(link->text(), QStringLiteral("https://acme.test/d/5"));
        QVERIFY(link->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(!named(QStringLiteral("guided-share-publish")));
        // E-mail went out already; SMS may still go.
        QVERIFY(!named(QStringLiteral("guided-share-email"))->isEnabled());
        QVERIFY(named(QStringLiteral("guided-share-sms"))->isEnabled());
        // Cleared first, so the link found afterwards must have been put there by the click.
        QGuiApplication::clipboard()->clear();
        named(QStringLiteral("guided-share-copy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://acme.test/d/5"));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-share-status"))->text(),
                 QStringLiteral("Copiado"));
        named(QStringLiteral("guided-share-sms"))->click();
        QVERIFY(
            kWaitFor([&] { return posts(kDiscovery, QStringLiteral("send_link")).size() == 1; }));
        QCOMPARE(
            kjson::str(
                kjson::parse(posts(kDiscovery, QStringLiteral("send_link")).first().body).value(),
                "channel"),
            QStringLiteral("sms"));
        // The answer to send_link has just a status and no delivery object. That is enough to
        // close the channel that was asked for.
        QVERIFY(kSettle());
        QVERIFY(!named(QStringLiteral("guided-share-sms"))->isEnabled());
    }

    void aFailedShareInfoOffersTheRetry()
    {
        // Read when share_info is asked, which is after create has worked. The failure therefore
        // concerns the sharing part alone, and the completed view must still offer retry and
        // publish.
        m_shareInfo = "fail";
        GuidedFormScreen *screen = open(kDiscovery);
        kAwait(screen->advance());
        kAwait(screen->send());
        QVERIFY(kSettle());
        QCOMPARE(named<QLabel>(QStringLiteral("guided-error"))->text(),
                 QStringLiteral("Sem dados"));
        QVERIFY(named(QStringLiteral("guided-share-retry"))->isEnabled());
        QVERIFY(named(QStringLiteral("guided-share-publish")));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-share-contact"))->text(), QString());
        // The retry gets this answer, as the handler reads the member again. The empty e-mail is
        // skipped in the contact line, which gives "ACME · 03" without a doubled separator.
        m_shareInfo = R"({"share":{"company":"ACME","email":"","phone":"03"}})";
        named(QStringLiteral("guided-share-retry"))->click();
        QVERIFY(kWaitFor([&] { return !named(QStringLiteral("guided-share-retry")); }));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-share-contact"))->text(),
                 QStringLiteral("ACME · 03"));
        // A retry that works takes the error away together with its button.
        QVERIFY(!named<QLabel>(QStringLiteral("guided-error")));
    }

    // ---- Assistants

    void theGuidedAssistantLeadsAndFillsTheForm()
    {
        // The queue follows the clicks below: start, two answers, a finish that fails and a finish
        // that works. One more request in between would shift the later answers by one. The bare
        // "x" among the first options is no object, so the chips are built from a list with an odd
        // entry.
        m_guided = {
            R"({"guided":{"id":"g1","question":{"id":"q1","title":"Quantos?","multiple":false,
                "options":[{"id":"a","label":"A"},{"id":"b","label":"B"},"x"]}}})",
            R"({"guided":{"id":"g1","history":[{"question":"Quantos?","answer":"A"}],
                "question":{"id":"q2","title":"Áreas?","multiple":true,
                "options":[{"id":"a","label":"A"},{"id":"b","label":"B"},{"id":"c","label":"C"}]}}})",
            R"({"guided":{"id":"g1","summary":"Pronto","ready":true,"can_finish":true,
                "history":[{"question":"Quantos?","answer":"A"},{"question":"Áreas?","answer":"C, A"}],
                "answers":{"company":"ACME","goal":"Estoque","budget":"high"}}})",
            "fail",
            R"({"guided":{"id":"g1","summary":"Pronto","can_finish":true,
                "history":[{"question":"Quantos?","answer":"A"}],
                "answers":{"company":"ACME Ltda"}}})",
        };
        GuidedFormScreen *screen = open(kDiscovery);
        named(QStringLiteral("guided-assisted"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-assistant")); }));
        // Before any operation only start shows.
        QVERIFY(named(QStringLiteral("guided-assistant-start")));
        QVERIFY(!named(QStringLiteral("guided-assistant-next")));
        QVERIFY(!named(QStringLiteral("guided-assistant-back")));
        QVERIFY(!named(QStringLiteral("guided-assistant-finish")));
        named(QStringLiteral("guided-assistant-start"))->click();
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-assistant-next")); }));
        // Compared as a whole, so key order and the empty fields of a start count too. The step is
        // 1 for the form's single section, and draft_id is the 3 from the model.
        QCOMPARE(kBodyOf(posts(kDiscovery, QStringLiteral("guided")).first()),
                 QByteArray(R"({"action":"guided","answers":{"company":"","goal":"","budget":""},)"
                            R"("step":1,"draft_id":3,"conversation":[],"operation":"start",)"
                            R"("guided_id":"","question_id":"","selected":[],"text":""})"));
        QVERIFY(kSettle());

        // The chips share one object name and are told apart by the guided-value property. The
        // search runs again for each use, so no pointer to a chip is kept across a redraw.
        const auto chip = [this](const QString &id) -> QAbstractButton * {
            auto *dialog = named<QWidget>(QStringLiteral("guided-assistant"));
            for (QAbstractButton *button :
                 dialog->findChildren<QAbstractButton *>(QStringLiteral("guided-chip")))
                if (button->property("guided-value").toString() == id)
                    return button;
            return nullptr;
        };
        const auto nextEnabled = [this] {
            return named(QStringLiteral("guided-assistant-next"))->isEnabled();
        };
        // Next needs a choice or some text. It is off at first, on with a or b chosen, and off
        // again once the second click on b takes the choice back.
        QVERIFY(!nextEnabled());
        chip(QStringLiteral("a"))->click();
        QVERIFY(kSettle());
        QVERIFY(nextEnabled());
        chip(QStringLiteral("b"))->click(); // one choice: b replaces a
        QVERIFY(kSettle());
        QVERIFY(!chip(QStringLiteral("a"))->isChecked());
        QVERIFY(chip(QStringLiteral("b"))->isChecked());
        chip(QStringLiteral("b"))->click();
        QVERIFY(kSettle());
        QVERIFY(!nextEnabled());
        auto *text = named<QPlainTextEdit>(QStringLiteral("guided-assistant-text"));
        // Blanks alone do not count as text. Once there is more, the text goes out with its
        // blanks, as " livre " shows below.
        QTest::keyClicks(text, QStringLiteral("  "));
        QVERIFY(!nextEnabled());
        QTest::keyClicks(text, QStringLiteral("x"));
        QVERIFY(nextEnabled());
        // Emptied again so that the next button is enabled by the choice alone.
        text->clear();
        chip(QStringLiteral("a"))->click();
        QVERIFY(kSettle());
        named(QStringLiteral("guided-assistant-next"))->click();
        // The start request is counted as well, so the first answer is the second request, index
        // 1.
        QVERIFY(kWaitFor([&] { return posts(kDiscovery, QStringLiteral("guided")).size() == 2; }));
        QVERIFY(kSettle());
        kjson::Object sent = kjson::parse(posts(kDiscovery, QStringLiteral("guided")).at(1).body)
                                 .value()
                                 .as_object();
        QCOMPARE(kjson::serialize(*kjson::at(sent, "selected")), QByteArray(R"(["a"])"));
        QCOMPARE(textOf(sent, "guided_id"), QStringLiteral("g1"));
        QCOMPARE(textOf(sent, "question_id"), QStringLiteral("q1"));
        QCOMPARE(textOf(sent, "operation"), QStringLiteral("answer"));
        // The way back appears once the history holds an answered question.
        QVERIFY(named(QStringLiteral("guided-assistant-back")));

        // Several choices go in the order chosen; the text goes as typed.
        chip(QStringLiteral("c"))->click();
        QVERIFY(kSettle());
        chip(QStringLiteral("a"))->click();
        QVERIFY(kSettle());
        QTest::keyClicks(named<QPlainTextEdit>(QStringLiteral("guided-assistant-text")),
                         QStringLiteral(" livre "));
        named(QStringLiteral("guided-assistant-next"))->click();
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-assistant-finish")); }));
        QVERIFY(kSettle());
        sent = kjson::parse(posts(kDiscovery, QStringLiteral("guided")).at(2).body)
                   .value()
                   .as_object();
        QCOMPARE(kjson::serialize(*kjson::at(sent, "selected")), QByteArray(R"(["c","a"])"));
        QCOMPARE(textOf(sent, "text"), QStringLiteral(" livre "));
        // The derived answers are in the form and its inputs.
        QCOMPARE(textOf(screen->answers(), "company"), QStringLiteral("ACME"));
        QCOMPARE(qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("company")))->text(),
                 QStringLiteral("ACME"));
        QCOMPARE(
            qobject_cast<QPlainTextEdit *>(screen->inputOf(QStringLiteral("goal")))->toPlainText(),
            QStringLiteral("Estoque"));
        // The derived value is high, while the drop-down has to show its label.
        QCOMPARE(screen->boxOf(QStringLiteral("budget"))->combo()->currentText(),
                 QStringLiteral("Alto"));
        QVERIFY(named<QLabel>(QStringLiteral("guided-assistant-ready")));

        // A failed finish keeps the dialog with its text; a finish that works closes it.
        named(QStringLiteral("guided-assistant-finish"))->click();
        QVERIFY(
            kWaitFor([&] { return named<QLabel>(QStringLiteral("guided-assistant-failure")); }));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-assistant-failure"))->text(),
                 QStringLiteral("Sem guia"));
        QVERIFY(named<QWidget>(QStringLiteral("guided-assistant")));
        QVERIFY(kSettle());
        named(QStringLiteral("guided-assistant-finish"))->click();
        // Waits for the guided state in the screen's model data rather than for the dialog to
        // vanish. That stored state is what the reopened dialog is drawn from.
        QVERIFY(kWaitFor([&] { return kjson::obj(kjson::at(screen->data(), "guided")); }));
        QCOMPARE(m_env->overlays()->count(), 0);
        // The finish brings answers of its own, and they replace those of the step before: ACME
        // becomes ACME Ltda.
        QCOMPARE(textOf(screen->answers(), "company"), QStringLiteral("ACME Ltda"));
        const kjson::Object stored = *kjson::obj(kjson::at(screen->data(), "guided"));
        QCOMPARE(textOf(stored, "summary"), QStringLiteral("Pronto"));

        // Reopened, it shows the stored summary and history, without start.
        QVERIFY(kSettle());
        named(QStringLiteral("guided-assisted"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-assistant")); }));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-assistant-summary"))->text(),
                 QStringLiteral("Pronto"));
        QCOMPARE(named<QWidget>(QStringLiteral("guided-assistant"))
                     ->findChildren<QWidget *>(QStringLiteral("guided-assistant-history"))
                     .size(),
                 1);
        QVERIFY(!named(QStringLiteral("guided-assistant-start")));

        // Dismissed while a request runs: the late answer still fills the form; the model
        // keeps the state from before the request.
        m_guided = {R"({"guided":{"id":"g1","summary":"Depois","answers":{"company":"Tarde"}}})"};
        // The delay leaves the request open while the dialog is dismissed. It is the sixth one: a
        // start, two answers, two finishes and this step back.
        m_guidedDelay = 300;
        named(QStringLiteral("guided-assistant-back"))->click();
        QVERIFY(kWaitFor([&] { return posts(kDiscovery, QStringLiteral("guided")).size() == 6; }));
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return textOf(screen->answers(), "company") == u"Tarde"; }));
        QCOMPARE(textOf(*kjson::obj(kjson::at(screen->data(), "guided")), "summary"),
                 QStringLiteral("Pronto"));
    }

    // The conversation belongs to the screen and not to the dialog. It grows by two entries per
    // exchange, outlives the dismissed dialog and goes out with the next saved draft.
    void theChatKeepsItsConversation()
    {
        GuidedFormScreen *screen = open(kDiscovery);
        named(QStringLiteral("guided-chat-open"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-chat")); }));
        auto *input = named<QPlainTextEdit>(QStringLiteral("guided-chat-input"));
        QTest::keyClicks(input, QStringLiteral("   "));
        named(QStringLiteral("guided-chat-send"))->click();
        // A refused message leaves nothing to wait for, so the pending events are run and the
        // absence of a request is checked.
        kDrainEvents();
        QVERIFY(posts(kDiscovery).isEmpty());
        QVERIFY(!named<QLabel>(QStringLiteral("guided-chat-failure"))->isVisible());
        input->setPlainText(QStringLiteral(" Oi "));
        named(QStringLiteral("guided-chat-send"))->click();
        QVERIFY(kWaitFor([&] { return screen->conversation().size() == 2; }));
        // The text goes out trimmed. The conversation sent with it is the one before this message,
        // so it is still empty here and Oi travels in message alone.
        const kjson::Object first =
            kjson::parse(posts(kDiscovery).first().body).value().as_object();
        QCOMPARE(textOf(first, "action"), QStringLiteral("assist"));
        QCOMPARE(textOf(first, "message"), QStringLiteral("Oi"));
        QCOMPARE(kjson::serialize(*kjson::at(first, "conversation")), QByteArray("[]"));
        QVERIFY(input->toPlainText().isEmpty());
        QVERIFY(kSettle());
        input->setPlainText(QStringLiteral("Prazo?"));
        named(QStringLiteral("guided-chat-send"))->click();
        QVERIFY(kWaitFor([&] { return screen->conversation().size() == 4; }));
        QVERIFY(kSettle());
        QCOMPARE(named<QWidget>(QStringLiteral("guided-chat"))
                     ->findChildren<QWidget *>(QStringLiteral("guided-chat-message"))
                     .size(),
                 4);
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // The save is the newest post, which is why last() finds it. It carries both exchanges in
        // turn, the user's entry before the reply.
        kAwait(screen->saveDraft());
        const kjson::Object saved = kjson::parse(posts(kDiscovery).last().body).value().as_object();
        QCOMPARE(textOf(saved, "action"), QStringLiteral("save"));
        QCOMPARE(
            kjson::serialize(*kjson::at(saved, "conversation")),
            QByteArray(R"([{"role":"user","content":"Oi"},{"role":"assistant","content":"Re: Oi"},)"
                       R"({"role":"user","content":"Prazo?"},)"
                       R"({"role":"assistant","content":"Re: Prazo?"}])"));
    }

    // ---- Invoice view

    void theInvoiceViewShowsEverySectionAndItsSummary()
    {
        GuidedFormScreen *screen = open(kInvoice);
        QCOMPARE(m_env->window->findChildren<QWidget *>(QStringLiteral("guided-section")).size(),
                 3);
        QVERIFY(!named(QStringLiteral("guided-main"))); // no paging
        m_env->window->resize(1200, 400);
        m_env->navigator->resize(1200, 400);
        QVERIFY(kSettle());
        auto *page = named<QWidget>(QStringLiteral("guided-invoice"));
        auto *sections = named<QWidget>(QStringLiteral("guided-invoice-sections"));
        // Looked up at each use instead of being kept, so the checks do not depend on the same
        // widget surviving an update.
        const auto summary = [this] {
            return named<QWidget>(QStringLiteral("guided-invoice-summary"));
        };
        // The view's own width decides (the window around it is a little wider; kept low, so
        // the scroll bar stays whatever the fonts).
        const auto widen = [&](int width) {
            // The difference between window and page is measured on each call, so the page itself
            // ends at the wanted width, whatever the margins and the scroll bar take.
            const int around = m_env->window->width() - page->width();
            m_env->window->resize(width + around, 400);
            m_env->navigator->resize(width + around, 400);
            return kWaitFor([&] { return page->width() == width; });
        };
        // 999 and 1000 are the two sides of the switch. Below it the summary lies under the
        // sections at their width; from 1000 on it stands beside them, 330 wide and level with
        // their top.
        QVERIFY(widen(999));
        QVERIFY(summary()->geometry().top() > sections->geometry().bottom());
        QCOMPARE(summary()->width(), sections->width());
        QVERIFY(widen(1000));
        QCOMPARE(summary()->width(), 330);
        QVERIFY(summary()->geometry().left() > sections->geometry().right());
        QCOMPARE(summary()->geometry().top(), sections->geometry().top());

        // The summary follows the typing; a choice shows its label.
        const auto lines = [&] {
            QStringList out;
            for (QLabel *line :
                 summary()->findChildren<QLabel *>(QStringLiteral("guided-summary-line")))
                out << line->text();
            return out;
        };
        auto *name = qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("counterpart_name")));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Ac"));
        QVERIFY(name->hasFocus());
        screen->change(QStringLiteral("entry_type"), "expense");
        // The summary has an order of its own: the title comes before the supplier and the total
        // after it, unlike in the model. A field without an answer keeps its line with nothing
        // after the colon.
        QCOMPARE(lines(), (QStringList{"Tipo: Despesa", "Título: ", "Fornecedor: Ac",
                                       "Total: ", "Vencimento: "}));

        // Submit checks every section at once, without `can_edit`, and posts once.
        auto *submit = named(QStringLiteral("guided-invoice-submit"));
        QVERIFY(submit->isEnabled());
        submit->click();
        QVERIFY(kSettle());
        // The total in the second section is required and still empty, so the click must send
        // nothing and mark that box instead.
        QVERIFY(posts(kInvoice).isEmpty());
        QVERIFY(!screen->boxOf(QStringLiteral("total_amount"))->message().isEmpty());
        QTest::keyClicks(qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("total_amount"))),
                         QStringLiteral("1080"));
        named(QStringLiteral("guided-invoice-submit"))->click();
        QVERIFY(kWaitFor([&] { return posts(kInvoice).size() == 1; }));
        // While the post is open the progress bar stands in for the button, so there is nothing to
        // click a second time.
        QVERIFY(named<QProgressBar>(QStringLiteral("guided-invoice-progress")));
        QVERIFY(!named(QStringLiteral("guided-invoice-submit")));
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-success-ok")); }));
        QCOMPARE(posts(kInvoice).size(), 1);
        QVERIFY(partsOf(posts(kInvoice).first()).contains(QStringLiteral("total_amount=1080")));
    }

    // ---- Receipt reading

    void aReceiptIsReadReviewedAndAttached()
    {
        // Runs the file tool five times on one form: cancelled, applied, applied with an unchanged
        // name, read without values and dismissed. Answers and attachments of one round are the
        // starting point of the next, so the order of the rounds matters.
        GuidedFormScreen *screen = open(kInvoice);
        // Holds the reading open so that the disabled buttons can be checked before the review
        // appears.
        m_ocrDelay = 300;
        const QString pdf = file(QStringLiteral("nota.pdf"));
        m_files.answer = {pdf};
        named(QStringLiteral("guided-tool-file"))->click();
        QVERIFY(kWaitFor([&] { return posts(kInvoice).size() == 1; }));
        // While it runs, every tool and the submit wait.
        QVERIFY(screen->toolsBusy());
        QVERIFY(!named(QStringLiteral("guided-tool-scan"))->isEnabled());
        QVERIFY(!named(QStringLiteral("guided-tool-file"))->isEnabled());
        QVERIFY(!named(QStringLiteral("guided-tool-supplier"))->isEnabled());
        QVERIFY(!named(QStringLiteral("guided-invoice-submit"))->isEnabled());
        // Without a chosen supplier the reading is sent with supplier_id=0. In the second round
        // the 12 set on the form goes out in the same place.
        QCOMPARE(partsOf(posts(kInvoice).first()),
                 (QStringList{"action=receipt_ocr", "form_nonce=inv-7", "supplier_id=0",
                              "image_file:nota.pdf"}));
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); }));
        QVERIFY(kSettle());
        auto *review = named<QWidget>(QStringLiteral("guided-receipt-review"));
        QCOMPARE(review->findChild<QLineEdit *>(QStringLiteral("guided-receipt-counterpart_name"))
                     ->text(),
                 QStringLiteral("Tanaka Denki"));
        // The choices are the form's two currencies, and the lower-case jpy of the reading selects
        // JPY, shown by its label.
        auto *currency = review->findChild<QComboBox *>(QStringLiteral("guided-receipt-currency"));
        QCOMPARE(currency->count(), 2);
        QCOMPARE(currency->currentText(), QStringLiteral("Iene"));
        // The reading " Sales " ends at Sales Dept with the value 5. The other department is
        // labelled exactly Sales, but its value is 0 and it is not taken.
        QCOMPARE(review->findChild<QComboBox *>(QStringLiteral("guided-receipt-department_id"))
                     ->currentData()
                     .toString(),
                 QStringLiteral("5"));
        auto *raw = review->findChild<QLabel *>(QStringLiteral("guided-receipt-raw"));
        QCOMPARE(raw->text(), QStringLiteral("TANAKA\nTotal ¥1080"));
        QVERIFY(raw->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Cancelled: nothing applied, nothing attached.
        review->findChild<QAbstractButton *>(QStringLiteral("guided-receipt-cancel"))->click();
        // The rounds wait for this before they look at the answers, since the tool is finished
        // once it turns false.
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QString());
        QVERIFY(screen->files().value(QStringLiteral("attachments")).isEmpty());

        // Applied: the answers, the inputs, the attachment; a new name drops the supplier.
        m_ocrDelay = 0;
        screen->applyValues(kjson::parse(R"({"supplier_id":12})").value().as_object());
        named(QStringLiteral("guided-tool-file"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); }));
        QVERIFY(kSettle());
        QCOMPARE(partsOf(posts(kInvoice).at(1)).at(2), QStringLiteral("supplier_id=12"));
        named(QStringLiteral("guided-receipt-apply"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QStringLiteral("Tanaka Denki"));
        QCOMPARE(textOf(screen->answers(), "total_amount"), QStringLiteral("1080"));
        QCOMPARE(textOf(screen->answers(), "currency"), QStringLiteral("JPY"));
        QCOMPARE(textOf(screen->answers(), "department_id"), QStringLiteral("5"));
        // 0 stands for no supplier. The name went from empty to Tanaka Denki, so the 12 set before
        // no longer belongs to it.
        QCOMPARE(textOf(screen->answers(), "supplier_id"), QStringLiteral("0"));
        QCOMPARE(
            qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("counterpart_name")))->text(),
            QStringLiteral("Tanaka Denki"));
        QCOMPARE(screen->files().value(QStringLiteral("attachments")), QStringList{pdf});

        // Edited back to the current name, the supplier stays; the same file once.
        screen->applyValues(kjson::parse(R"({"supplier_id":12})").value().as_object());
        named(QStringLiteral("guided-tool-file"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); }));
        QVERIFY(kSettle());
        auto *name = named<QLineEdit>(QStringLiteral("guided-receipt-counterpart_name"));
        // The form already holds this name from the round before, so applying does not change it
        // and there is no reason to drop the supplier.
        name->setText(QStringLiteral("Tanaka Denki"));
        named(QStringLiteral("guided-receipt-apply"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "supplier_id"), QStringLiteral("12"));
        QCOMPARE(screen->files().value(QStringLiteral("attachments")), QStringList{pdf});

        // A reading without usable values still opens the review; applying only attaches.
        m_ocr = R"({"data":{"total_amount":"0"}})";
        const QString photo = file(QStringLiteral("recibo.jpg"));
        m_files.answer = {photo};
        named(QStringLiteral("guided-tool-file"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); }));
        QVERIFY(kSettle());
        // A total of 0 counts as not read, so the review has no inputs, and applying it leaves the
        // 1080 from the earlier round in the form.
        QVERIFY(named<QWidget>(QStringLiteral("guided-receipt-review"))
                    ->findChildren<QLineEdit *>()
                    .isEmpty());
        QVERIFY(!named<QLabel>(QStringLiteral("guided-receipt-raw")));
        named(QStringLiteral("guided-receipt-apply"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(screen->files().value(QStringLiteral("attachments")), (QStringList{pdf, photo}));
        QCOMPARE(textOf(screen->answers(), "total_amount"), QStringLiteral("1080"));

        // The scrim dismisses the review like cancel.
        m_ocr = R"({"data":{"place_name":"Outro"}})";
        const QString third = file(QStringLiteral("outra.png"));
        m_files.answer = {third};
        named(QStringLiteral("guided-tool-file"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); }));
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QStringLiteral("Tanaka Denki"));
        QCOMPARE(screen->files().value(QStringLiteral("attachments")).size(), 2);
    }

    void aDocumentOver8MiBIsRefusedBeforeSending()
    {
        GuidedFormScreen *screen = open(kInvoice);
        // 8 MiB is 8 × 1024 × 1024 = 8388608 bytes, and this file is one byte longer.
        m_files.answer = {file(QStringLiteral("grande.pdf"), 8'388'609)};
        named(QStringLiteral("guided-tool-file"))->click();
        // The pick is counted because toolsBusy alone could still be false before the tool has
        // begun, and the wait would end too early.
        QVERIFY(kWaitFor([&] { return m_files.asked == 1 && !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        QVERIFY(posts(kInvoice).isEmpty());
        auto *message = named<QLabel>(QStringLiteral("guided-tool-message"));
        QCOMPARE(message->text(), QStringLiteral("Document must be 8 MB or smaller."));
        QVERIFY(message->isVisible());
        // Exactly 8 MiB goes out.
        m_files.answer = {file(QStringLiteral("limite.pdf"), 8'388'608)};
        named(QStringLiteral("guided-tool-file"))->click();
        // The longer wait leaves time for 8 MiB to be sent and answered.
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-receipt-review")); },
                         20000));
        QCOMPARE(posts(kInvoice).size(), 1);
        // The label stays in the window and is hidden by the new attempt, so its visibility is
        // checked and not its absence.
        QVERIFY(!named<QLabel>(QStringLiteral("guided-tool-message"))->isVisible());
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
    }

    // ---- Supplier lookup

    void theSupplierLookupTakesTheProfile()
    {
        GuidedFormScreen *screen = open(kInvoice);
        // With the one-letter name A the dialog opens without searching by itself. Later in this
        // test the longer name Acme is enough for it to list suppliers without a typed query.
        screen->applyValues(kjson::parse(R"({"counterpart_name":"A"})").value().as_object());
        named(QStringLiteral("guided-tool-supplier"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-supplier-lookup")); }));
        QVERIFY(kSettle());
        QVERIFY(gets(kInvoice, QStringLiteral("supplier_lookup")).isEmpty());
        QCOMPARE(named<QLabel>(QStringLiteral("guided-supplier-empty"))->text(),
                 QStringLiteral("No supplier found."));
        auto *query = named<QLineEdit>(QStringLiteral("guided-supplier-query"));
        query->setText(QStringLiteral(" ac "));
        query->setFocus();
        // Return starts the search, and the blanks around ac are cut before it is sent.
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-supplier-item")); }));
        QCOMPARE(gets(kInvoice, QStringLiteral("supplier_lookup"))
                     .first()
                     .queryValue(QStringLiteral("q")),
                 QStringLiteral("ac"));
        QVERIFY(kSettle());
        named(QStringLiteral("guided-supplier-item"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        const QList<KLocalHttpRequest> asked = gets(kInvoice, QStringLiteral("supplier_lookup"));
        // Choosing an entry sends a second request, for the profile of its id, and the form is
        // filled from both answers.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last().queryValue(QStringLiteral("supplier_id")), QStringLiteral("12"));
        const kjson::Value *id = kjson::at(screen->answers(), "supplier_id");
        // The search gives the id as the text "12", but the form has to hold a number, so the type
        // is checked along with the value.
        QVERIFY(id && id->is_int64());
        QCOMPARE(id->get_int64(), 12);
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QStringLiteral("Acme"));
        QCOMPARE(
            qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("counterpart_name")))->text(),
            QStringLiteral("Acme"));
        QCOMPARE(textOf(screen->answers(), "due_date"), QStringLiteral("2027-01-31"));
        QCOMPARE(textOf(screen->answers(), "document_title_code"), QStringLiteral("RC"));

        // A code the form lacks is left out; an id that is no number gives 0.
        m_profile = {R"({"profile":{"default_document_title_code":"ZZ"}})"};
        // Title and date are set back first; otherwise RC and the date of the first round would
        // still be there and hide whether the second profile changed them.
        screen->applyValues(
            kjson::parse(R"({"document_title_code":"NF","due_date":""})").value().as_object());
        named(QStringLiteral("guided-tool-supplier"))->click();
        // Waits for both entries, because the second one is taken by its index.
        QVERIFY(kWaitFor([&] {
            return m_env->window
                       ->findChildren<QAbstractButton *>(QStringLiteral("guided-supplier-item"))
                       .size() == 2;
        }));
        QVERIFY(kSettle());
        m_env->window->findChildren<QAbstractButton *>(QStringLiteral("guided-supplier-item"))
            .at(1)
            ->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "supplier_id"), QStringLiteral("0"));
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QStringLiteral("X Co"));
        QCOMPARE(textOf(screen->answers(), "document_title_code"), QStringLiteral("NF"));
        QCOMPARE(textOf(screen->answers(), "due_date"), QString());

        // A failed profile applies nothing, not even the supplier.
        m_profile = {"fail"};
        named(QStringLiteral("guided-tool-supplier"))->click();
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("guided-supplier-item")); }));
        QVERIFY(kSettle());
        named(QStringLiteral("guided-supplier-item"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        // The clicked entry was Acme, so X Co from the round before shows that the name was not
        // taken over when its profile failed.
        QCOMPARE(textOf(screen->answers(), "counterpart_name"), QStringLiteral("X Co"));
        // Takes the last label of this name in the window, the one that carries this failure.
        QCOMPARE(m_env->window->findChildren<QLabel *>(QStringLiteral("guided-tool-message"))
                     .constLast()
                     ->text(),
                 QStringLiteral("Perfil indisponível"));
    }

    // ---- Driver form

    void thePostalCodeFindsTheAddress()
    {
        GuidedFormScreen *screen = open(kDriver);
        // The server knows no address for this code, so the tool ends with a message and opens no
        // choice dialog.
        QTest::keyClicks(qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("postal_box"))),
                         QStringLiteral("0000000"));
        named(QStringLiteral("guided-tool-postal"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        QCOMPARE(named<QLabel>(QStringLiteral("guided-tool-message"))->text(),
                 QStringLiteral("Postal code not found."));
        QCOMPARE(m_env->overlays()->count(), 0);

        auto *postal = qobject_cast<QLineEdit *>(screen->inputOf(QStringLiteral("postal_box")));
        // Selecting the old code makes the typed one replace it instead of being added to it.
        postal->selectAll();
        QTest::keyClicks(postal, QStringLiteral("4600002"));
        named(QStringLiteral("guided-tool-postal"))->click();
        QVERIFY(kWaitFor([&] { return named<QWidget>(QStringLiteral("guided-postal-choice")); }));
        QCOMPARE(gets(kDriver, QStringLiteral("postal_lookup"))
                     .last()
                     .queryValue(QStringLiteral("postal_code")),
                 QStringLiteral("4600002"));
        // The address is still empty, so there is nothing the choice would overwrite and no
        // warning is due.
        QVERIFY(!named<QLabel>(QStringLiteral("guided-postal-preserve")));
        QVERIFY(kSettle());
        // The second entry has its code with a hyphen, unlike the typed one. The form must take
        // the entry's code along with its address, so the input changes from 4600002 to 460-0002.
        m_env->window->findChildren<QAbstractButton *>(QStringLiteral("guided-postal-entry"))
            .at(1)
            ->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "postal_box"), QStringLiteral("460-0002"));
        QCOMPARE(textOf(screen->answers(), "address"), QStringLiteral("Nagoya, Marunouchi 3"));
        QCOMPARE(postal->text(), QStringLiteral("460-0002"));
        QCOMPARE(qobject_cast<QPlainTextEdit *>(screen->inputOf(QStringLiteral("address")))
                     ->toPlainText(),
                 QStringLiteral("Nagoya, Marunouchi 3"));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-tool-message"))->text(),
                 QStringLiteral("Add street number, building and apartment."));

        // With an address, the dialog warns that it replaces it; cancel changes nothing.
        screen->applyValues(kjson::parse(R"({"postal_box":"4600002"})").value().as_object());
        named(QStringLiteral("guided-tool-postal"))->click();
        QVERIFY(kWaitFor([&] { return named<QLabel>(QStringLiteral("guided-postal-preserve")); }));
        QVERIFY(kSettle());
        named(QStringLiteral("guided-postal-cancel"))->click();
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QCOMPARE(textOf(screen->answers(), "address"), QStringLiteral("Nagoya, Marunouchi 3"));
        // The hint from the lookup before is gone as well, and a cancelled lookup leaves no new
        // one.
        QVERIFY(!named<QLabel>(QStringLiteral("guided-tool-message"))->isVisible());
    }

    void theThirdSectionRefreshesVehiclesAndCards()
    {
        GuidedFormScreen *screen = open(kDriver);
        kAwait(screen->advance());
        // Sections count from zero, so this is the second one, and arriving there must not ask for
        // vehicles.
        QCOMPARE(screen->section(), 1);
        QVERIFY(kSettle());
        QVERIFY(gets(kDriver, QStringLiteral("availability")).isEmpty());
        kAwait(screen->advance()); // into the third section: one refresh by itself
        QVERIFY(
            kWaitFor([&] { return gets(kDriver, QStringLiteral("availability")).size() == 1; }));
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        // Counted again after settling: a further refresh set off by the redraw with the new
        // options would show up here.
        QCOMPARE(gets(kDriver, QStringLiteral("availability")).size(), 1);
        // The message gives the number of vehicles and cards. The model started with one vehicle,
        // so the four entries below show that the options were replaced.
        QCOMPARE(named<QLabel>(QStringLiteral("guided-tool-message"))->text(),
                 QStringLiteral("4 · 2"));
        QCOMPARE(screen->boxOf(QStringLiteral("vehicle_id"))->combo()->count(), 4);
        screen->change(QStringLiteral("vehicle_id"), "101");
        screen->change(QStringLiteral("fuel_card_id"), "C1");

        // Back and forth: another refresh; this one lacks the chosen vehicle.
        m_vehicles = {R"({"vehicles":[{"id":102,"label":"Truck"},{"id":103,"label":"Kei"}],
                          "cards":[{"id":"C1","label":"Cartão 1"}]})"};
        screen->back();
        kAwait(screen->advance());
        QVERIFY(
            kWaitFor([&] { return gets(kDriver, QStringLiteral("availability")).size() == 2; }));
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        // 101 is missing from the new answer, so that choice is emptied, while C1 is still offered
        // and stays chosen.
        QCOMPARE(textOf(screen->answers(), "vehicle_id"), QString());
        QCOMPARE(textOf(screen->answers(), "fuel_card_id"), QStringLiteral("C1"));
        QCOMPARE(screen->boxOf(QStringLiteral("vehicle_id"))->combo()->count(), 2);
        // The new options are also in the section's own data, not just in the drop-down. There the
        // id has become the value, and the number 102 the text "102".
        const kjson::Object vehicle =
            kjson::objects(kjson::at(screen->visibleSections().at(2), "fields")).at(0);
        QCOMPARE(kjson::serialize(*kjson::at(vehicle, "options")),
                 QByteArray(R"([{"value":"102","label":"Truck"},{"value":"103","label":"Kei"}])"));
        QCOMPARE(named<QLabel>(QStringLiteral("guided-tool-message"))->text(),
                 QStringLiteral("A selected item is no longer available."));

        // Arriving while a tool runs refreshes nothing more.
        m_vehicleDelay = 300;
        // The button sends the third request, and the delay keeps it open while the screen goes to
        // section 1 and back to 2. That return would otherwise count as an arrival and refresh.
        named(QStringLiteral("guided-tool-availability"))->click();
        QVERIFY(
            kWaitFor([&] { return gets(kDriver, QStringLiteral("availability")).size() == 3; }));
        screen->navigate(1);
        screen->navigate(2);
        QVERIFY(kWaitFor([&] { return !screen->toolsBusy(); }));
        QVERIFY(kSettle());
        QCOMPARE(gets(kDriver, QStringLiteral("availability")).size(), 3);
        // A form loaded anew on the third section does not refresh by itself either.
        screen->reload();
        // The empty action picks out the page loads: one from open and one from the reload.
        QVERIFY(kWaitFor([&] { return gets(kDriver, QString()).size() == 2; }));
        QVERIFY(kSettle());
        // The reload has to come back to the third section; had it gone to the first, an unchanged
        // request count would say nothing about this case.
        QCOMPARE(screen->section(), 2);
        QCOMPARE(gets(kDriver, QStringLiteral("availability")).size(), 3);
    }
};

// The window, the dialogs and the clipboard need a full widget application, unlike the tests of
// the model functions.
QTEST_MAIN(TstGuidedFormTools)
#include "tst_guided_form_tools.moc"
