/*
 * Drives a DadiContractSignatureScreen against a scripted local server and checks both what it
 * shows and what it sends. Each test gets a new environment from init, whose GET and POST handlers
 * read m_page, m_answer, m_status and m_down at the moment a request arrives, so a test sets those
 * members before the request that should see them. The usual path is open, stroke, tick the
 * agreement, confirm, answerQuestion, and then a look at the recorded requests and the widgets.
 * The last test leaves the screen out and signs over plain HTTP with a KSampleServer.
 */
#include "screen_test_env.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include "dadi/dadi_print_dialog.h"
#include "screens/office_workflows/dadi_contract_signature_screen.h"
#include "screens/office_workflows/office_workflows.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/v1/dadi_contract_signature.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");

const char *const kLabels = R"("labels": {"title": "Contrato", "agree": "Concordo",
  "confirm": "Assinar", "sign": "Assinar?", "signed": "Assinado", "date": "Data",
  "print": "Imprimir", "name": "Nome", "draw": "Assine aqui", "first_due": "Vencimento"})";

// Joins JSON as text without parsing it, so extra must be empty or start with a comma. It goes in
// last: with kSignedExtra the key signer_name stands twice in the object, both times with the same
// value.
QByteArray pageWith(const QByteArray &extra)
{
    // The unit price 1499.5 exercises rounding: the screen is expected to show it as ¥1500.
    return QByteArray("{") + kLabels + R"(, "company": "Brisel", "client": "Toyohashi Buhin",
      "title": "Gabaritos", "gross": 125000, "signer_name": "Kenji Morita",
      "items": [{"label": "Corte", "qty": "2", "unit_price": 1499.5}],
      "clauses": [{"title": "1. Objeto", "body": "Dois gabaritos"}],
      "company_stamp": "/files/stamp.png")" +
           extra + "}";
}

const char *const kSignedExtra = R"(, "signed": true, "signed_at": "2026-12-30 10:00:00",
          "content_hash": "abc123", "signer_name": "Kenji Morita")";
// Ends inside the open string of company_stamp, so the user of this text has to append the
// address, the closing quote and the brace. It has no client, which leaves party B without a name.
const char *const kBareExtra = R"(, "company": "Brisel", "special_terms": "Sábados",
          "company_stamp": ")";
// Start of the expected POST body. It fixes the key order, the id as a number, agreed as the text
// "1" and the name without outer spaces. The drawing's base64 follows, so the test compares only
// this prefix.
const char *const kBodyStart =
    R"({"id":57,"signer_name":"Kenji Morita","agreed":"1","signature_data":"data:image/png;base64,)";
// The two refusals carry their text under different keys, "error" here and "message" in kInvalid;
// the screen is expected to show either.
const char *const kRefused = R"({"ok":false,"error":"Já assinado"})";
const char *const kInvalid = R"({"ok":false,"message":"Assinatura inválida"})";
const char *const kNoSigning = R"(, "can_sign": false)";
const char *const kDown = R"({"error":"db down"})";

/// One exchange with the sample server: the answer's body.
QByteArray exchange(const QString &origin, const QString &pathAndQuery, const QByteArray &body = {})
{
    // The manager owns its replies and ends with this call, so the body has to leave as a
    // QByteArray.
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(origin + pathAndQuery));
    request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // An empty body selects GET, so this helper cannot send an empty POST.
    return kReplyBody(body.isEmpty() ? http.get(request) : http.post(request, body));
}

} // namespace

class TstDadiContractSignature : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of a successful page GET; to take effect it must be set before open().
    QByteArray m_page;
    QByteArray m_answer;
    // Applies to the POST answer only; the page GET answers 500 or 200 depending on m_down.
    int m_status = 200;
    bool m_down = false;

    // Builds a new list on each call, so a list taken earlier does not grow with later requests.
    // Stamp and print requests go to other paths and are not counted here.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Gives null when no descendant of the window has both this name and this type. The tests use
    // that to check that a widget is absent, and dereference the result directly where it has to
    // exist.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    DadiContractSignatureScreen *open()
    {
        auto *screen = new DadiContractSignatureScreen(57);
        m_env->navigator->push(screen);
        // Both wait results are dropped on purpose of the signature: a load that never ends shows
        // up in the checks of the calling test, not here.
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return !screen->loading(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    QWidget *pad() const { return find<NativeSignatureField>("dadi-contract-pad")->pad(); }
    // Draws one line through (20,40), (60,80) and (120,60) in the pad's own coordinates. The
    // signing test later looks for ink near the middle point.
    void stroke() const
    {
        QWidget *area = pad();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, 40));
        for (const QPointF point : {QPointF(60, 80), QPointF(120, 60)}) {
            // A drag in Qt's terms: no button caused this event, but the left one is held down.
            // sendEvent delivers it before returning, so the event can live on the stack.
            QMouseEvent move(QEvent::MouseMove, point, area->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(120, 60));
    }
    bool confirmEnabled() const { return find<QPushButton>("dadi-contract-confirm")->isEnabled(); }
    // Waits for the ok button even when the answer is no, because its presence shows that the
    // question is up. Draining the events lets the click take effect before the caller goes on.
    void answerQuestion(bool yes) const
    {
        QVERIFY(kWaitFor([this] { return find("workflow-confirm-ok"); }));
        find<QPushButton>(yes ? "workflow-confirm-ok" : "workflow-confirm-cancel")->click();
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Resetting the members here
    // keeps one test's refusal or failed load from reaching the next.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        m_page = pageWith("");
        m_answer = pageWith(kSignedExtra);
        m_status = 200;
        m_down = false;
        // The handlers capture this rather than copies of the bodies, so a change to a member
        // after init still reaches the next answer.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return m_down ? KScript::json(500, kDown) : KScript::json(200, m_page);
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_status, m_answer);
        });
        m_env->server->on("GET", QStringLiteral("/files/stamp.png"),
                          KScript::raw(200, "image/png", kPng(Qt::red)));
    }
    void cleanup() { m_env.reset(); }

    void theDocumentAndItsLoad()
    {
        // F5 while the page is on its way neither asks again nor loses the answer.
        auto *screen = new DadiContractSignatureScreen(57);
        // Pushed by hand instead of through open(), which returns only after the load, when it
        // would be too late for a reload during it.
        m_env->navigator->push(screen);
        screen->reload();
        QVERIFY(kWaitFor([screen] { return !screen->loading(); }));
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 1);
        QCOMPARE(requests("GET").first().queryValue("id"), QStringLiteral("57"));
        // Any non-empty language passes; the test does not fix which one.
        QVERIFY(!requests("GET").first().queryValue("dadi_lang").isEmpty());
        QCOMPARE(find<QLineEdit>("dadi-contract-name")->text(), QStringLiteral("Kenji Morita"));
        QCOMPARE(find<QLabel>("dadi-contract-party-a")->text(), QStringLiteral("甲 · Brisel"));
        QCOMPARE(find<QLabel>("dadi-contract-party-b")->text(),
                 QStringLiteral("乙 · Toyohashi Buhin"));
        QCOMPARE(find<QLabel>("dadi-contract-gross")->text(), QStringLiteral("¥125000"));
        // The line shows quantity times rounded unit price and not the product: 2 and 1499.5 give
        // "2 × ¥1500".
        QCOMPARE(find<QLabel>("dadi-contract-item-0-amount")->text(), QStringLiteral("2 × ¥1500"));
        // This page has no special_terms, so the divider must be missing;
        // foreignStampsAndMissingParts checks the opposite case.
        QVERIFY(!find("dadi-contract-special-divider"));
        // The stamp on the workspace's origin comes with the session's credentials.
        QVERIFY(
            kWaitFor([this] { return !m_env->server->requestsTo("/files/stamp.png").isEmpty(); }));
        QCOMPARE(m_env->server->requestsTo("/files/stamp.png").first().header("authorization"),
                 QByteArray("Bearer T"));
        // Loaded once: F5 asks nothing.
        screen->reload();
        // Settling gives an unwanted second request time to arrive before the count is compared.
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 1);
    }

    void foreignStampsAndMissingParts_data()
    {
        QTest::addColumn<QByteArray>("stamp");
        QTest::newRow("other host") << QByteArray("https://cdn.test/s.png");
        QTest::newRow("plain http") << QByteArray("http://cdn.test/s.png");
    }
    void foreignStampsAndMissingParts()
    {
        QFETCH(QByteArray, stamp);
        m_page = QByteArray("{") + kLabels + kBareExtra + stamp + "\"}";
        open();
        // Without a client the label keeps its sign and separator and has nothing after them.
        QCOMPARE(find<QLabel>("dadi-contract-party-b")->text(), QStringLiteral("乙 · "));
        QVERIFY(find("dadi-contract-special-divider"));
        QCOMPARE(find<QLabel>("dadi-contract-special")->text(), QStringLiteral("Sábados"));
        QCOMPARE(find<WorkflowImage>("dadi-contract-stamp")->resolved(), QString());
        // Counts every request to this server, whatever its path, and only the page load may be
        // there. A fetch from the foreign host would not appear in this count; the empty
        // resolved() above covers that.
        QCOMPARE(m_env->server->requests().size(), 1);
    }

    // Confirm needs three things at once: a name, the tick and a drawn line. The name comes filled
    // in from the page, so the test adds the other two and then takes each of the three away from
    // a state in which the button was enabled.
    void confirmFollowsTheForm()
    {
        open();
        auto *name = find<QLineEdit>("dadi-contract-name");
        auto *agree = find<QCheckBox>("dadi-contract-agree");
        QVERIFY(!confirmEnabled());
        agree->setChecked(true);
        // A single tap is no signature.
        QTest::mouseClick(pad(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(!confirmEnabled());
        stroke();
        QVERIFY(confirmEnabled());
        // A name made only of spaces counts as no name.
        name->setText(QStringLiteral("   "));
        QVERIFY(!confirmEnabled());
        name->setText(QStringLiteral("  Kenji Morita "));
        QVERIFY(confirmEnabled());
        agree->setChecked(false);
        QVERIFY(!confirmEnabled());
        agree->setChecked(true);
        // Name and tick are both set at this point, so only the emptied pad can disable the
        // button.
        find<NativeSignatureField>("dadi-contract-pad")->clearButton()->click();
        QVERIFY(!confirmEnabled());
    }

    void signingSendsTheDrawingAndShowsTheSignedPage()
    {
        DadiContractSignatureScreen *screen = open();
        // The outer spaces must be gone both in the question and in the posted body.
        find<QLineEdit>("dadi-contract-name")->setText(QStringLiteral(" Kenji Morita  "));
        stroke();
        find<QCheckBox>("dadi-contract-agree")->setChecked(true);

        // The question names the signer; cancel sends nothing.
        find<QPushButton>("dadi-contract-confirm")->click();
        QVERIFY(kWaitFor([this] { return find<QLabel>("workflow-confirm-message"); }));
        QCOMPARE(find<QLabel>("workflow-confirm-message")->text(),
                 QStringLiteral("Concordo\nKenji Morita"));
        answerQuestion(false);
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());

        find<QPushButton>("dadi-contract-confirm")->click();
        answerQuestion(true);
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        const QByteArray body = kBodyOf(requests("POST").first());
        QVERIFY2(body.startsWith(kBodyStart), body.constData());
        const QString data =
            QJsonDocument::fromJson(body).object().value("signature_data").toString();
        // Everything after the first comma is the payload, since the base64 alphabet has no comma
        // of its own; the data:image/png;base64 prefix falls away.
        const QImage png =
            QImage::fromData(QByteArray::fromBase64(data.section(u',', 1).toLatin1()), "PNG");
        QVERIFY(!png.isNull());
        // Looks for ink at (60,80), the bend of the stroke, and accepts the neighbouring pixel
        // too, so a shift by one pixel does not fail the test. White paper would give a grey of
        // 255, well over the limit of 200.
        QVERIFY(qGray(png.pixel(59, 79)) < 200 || qGray(png.pixel(60, 80)) < 200);

        // The GET handler still serves the unsigned m_page, so the signed view can only come from
        // the answer to the POST.
        QVERIFY(kWaitFor([this] { return find("dadi-contract-signed"); }));
        QVERIFY(!screen->busy());
        QVERIFY(!find("dadi-contract-confirm"));
        // The server's time has no zone; the screen is expected to add JST and leave the digits as
        // they are.
        QCOMPARE(find<QLabel>("dadi-contract-signed-at")->text(),
                 QStringLiteral("Data: 2026-12-30 10:00:00 JST"));
        auto *hash = find<QLabel>("dadi-contract-hash");
        QCOMPARE(hash->text(), QStringLiteral("SHA-256: abc123"));
        // Plain text keeps QLabel from reading markup in a value sent by the server.
        QCOMPARE(hash->textFormat(), Qt::PlainText);
        QVERIFY(hash->textInteractionFlags() & Qt::TextSelectableByMouse);

        find<QPushButton>("dadi-contract-print")->click();
        // A null name matches any object name, so the dialog is found by its type alone.
        QVERIFY(kWaitFor([this] { return find<DadiPrintDialog>(QString()); }));
        QCOMPARE(find<DadiPrintDialog>(QString())->findChild<QLabel *>("dadi-print-title")->text(),
                 QStringLiteral("CT-57"));
        find<DadiPrintDialog>(QString())->findChild<QPushButton *>("dadi-print-preview")->click();
        QVERIFY(kWaitFor([this] {
            // lastTo gives an empty optional until a print request has arrived, hence the test of
            // pdf before its query is read.
            const std::optional<KLocalHttpRequest> pdf = m_env->server->lastTo(kPrintPath);
            return pdf && pdf->queryValue("kind") == u"dx_contract";
        }));
        const KLocalHttpRequest pdf = *m_env->server->lastTo(kPrintPath);
        QCOMPARE(pdf.queryValue("kind"), QStringLiteral("dx_contract"));
        QCOMPARE(pdf.queryValue("id"), QStringLiteral("57"));
    }

    void aRefusedSigningKeepsThePageAndTheInput_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        // This refusal comes with status 200, so the screen has to recognise it from "ok" in the
        // body; the next row has a failing status instead.
        QTest::newRow("ok false") << 200 << QByteArray(kRefused) << QStringLiteral("Já assinado");
        QTest::newRow("server error")
            << 422 << QByteArray(kInvalid) << QStringLiteral("Assinatura inválida");
    }
    void aRefusedSigningKeepsThePageAndTheInput()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        m_status = status;
        m_answer = answer;
        DadiContractSignatureScreen *screen = open();
        stroke();
        find<QCheckBox>("dadi-contract-agree")->setChecked(true);
        find<QPushButton>("dadi-contract-confirm")->click();
        answerQuestion(true);
        QVERIFY(kWaitFor([this] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), shown);
        // The message may appear before the request is fully wound up, so the end of busy is
        // awaited separately.
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QVERIFY(!find("dadi-contract-signed"));
        QCOMPARE(find<QLabel>("dadi-contract-company")->text(), QStringLiteral("Brisel"));
        QCOMPARE(find<QLineEdit>("dadi-contract-name")->text(), QStringLiteral("Kenji Morita"));
        // The drawing, the name and the tick all survive the refusal, so the user can confirm
        // again without filling in anything.
        QVERIFY(!screen->signature().isEmpty());
        QVERIFY(find<QCheckBox>("dadi-contract-agree")->isChecked());
        QVERIFY(confirmEnabled());
    }

    void signingNotAllowedClosesTheForm()
    {
        m_page = pageWith(kNoSigning);
        open();
        QVERIFY(!find("dadi-contract-name")->isEnabled());
        QVERIFY(!find("dadi-contract-agree")->isEnabled());
        QVERIFY(!confirmEnabled());
        stroke();
        QVERIFY(!confirmEnabled());
    }

    void aFailedLoadShowsOnlyItsText()
    {
        m_down = true;
        DadiContractSignatureScreen *screen = open();
        QVERIFY(find("dadi-contract-signature-error"));
        QVERIFY(!screen->error().isEmpty());
        QVERIFY(!find("dadi-contract-confirm"));
        QVERIFY(m_env->window->findChildren<QPushButton *>().isEmpty() ||
                !find("dadi-contract-signature-document"));
        // A failed load is not repeated by reload() either: the count stays at one GET.
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 1);
    }

    void theSampleServerStoresWhatWasSigned()
    {
        KSampleServer sample(kSampleDataDir());
        // The exchanges below take their address from sample.origin() and not from m_env's server,
        // whose scripted handlers play no part here.
        QVERIFY(sample.listen(0));
        const QString path = QStringLiteral("/api/mobile/v1/dadi_contract_signature.php");
        const QByteArray png = kPng(Qt::black, QSize(60, 30));
        kjson::Object body;
        body["id"] = 57;
        body["signer_name"] = "Kenji Morita";
        body["agreed"] = "1";
        body["signature_data"] = kjson::jstr(QStringLiteral("data:image/png;base64,") +
                                             QString::fromLatin1(png.toBase64()));
        const QByteArray posted = kjson::serialize(body);

        // Not a PNG: refused, nothing stored.
        kjson::Object broken = body;
        broken["signature_data"] = "data:image/png;base64,AAAA";
        QVERIFY(QJsonDocument::fromJson(exchange(sample.origin(), path, kjson::serialize(broken)))
                    .object()
                    .contains("error"));

        // The trailing underscore is needed because signed is a C++ keyword.
        const QJsonObject signed_ =
            QJsonDocument::fromJson(exchange(sample.origin(), path + "?dadi_lang=en", posted))
                .object();
        QVERIFY(signed_.value("signed").toBool());
        QCOMPARE(signed_.value("signer_name").toString(), QStringLiteral("Kenji Morita"));
        // The hash covers the raw PNG bytes, not their base64 text or the contract's wording.
        QCOMPARE(
            signed_.value("content_hash").toString(),
            QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex()));
        // signature_url must be a path on the sample server, since exchange puts the origin in
        // front of it. The image has to come back byte for byte.
        QCOMPARE(exchange(sample.origin(), signed_.value("signature_url").toString()), png);
        // Signed once: a second signing is refused.
        QCOMPARE(
            QJsonDocument::fromJson(exchange(sample.origin(), path, posted)).object().value("ok"),
            QJsonValue(false));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstDadiContractSignature)
#include "tst_dadi_contract_signature.moc"
