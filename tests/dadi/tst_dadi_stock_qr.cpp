/*
 * Drives the stock QR screen and its item edit dialog against a scripted local HTTP server, then
 * checks both the requests that arrived and what the widgets show. A test calls serve() first,
 * which builds the environment and the default answers, then changes the answers it cares about,
 * and then opens the screen. The handlers read those answers from members when a request comes in,
 * so a test can also change them halfway through to play a server whose state has moved on.
 * Requests pile up on the server for the whole test, so checks either count from a number taken
 * beforehand or clear the record. Three tests work on the plain quantity and date helpers or swap
 * dialogs for recorded placeholders.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/dadi_look.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "nav/nav.h"
#include "screens/dadi_stock/dadi_stock_edit.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Movements, lookups, the recent list and the operator's badge scan share this path; the handlers
// tell them apart by op, action and method.
const QString kQrTestStock = QStringLiteral("/api/mobile/v1/stock.php");
const QString kQrTestForms = QStringLiteral("/api/mobile/v1/stock_forms.php");
const QString kQrTestEdit = QStringLiteral("/api/mobile/v1/stock_edit.php");

using QrPairs = QList<std::pair<QString, QString>>;

// Decodes a form body into name and value pairs in the order they were sent, so that tests can
// compare the order of the fields as well as their values.
QrPairs qrTestForm(const KLocalHttpRequest &request)
{
    // QUrlQuery leaves a plus sign as it is, while form encoding uses it for a space. The swap has
    // to come before percent decoding: a real plus travels as %2B and is still encoded here, so it
    // survives.
    QByteArray body = request.body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
}

// Gives the first value under the name. A missing field and an empty one both compare equal to an
// empty string, so a test that must prove a field was not sent looks at qrTestNames() instead.
QString qrTestField(const QrPairs &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return {};
}

// Keeps order and duplicates, which lets a test prove both the position and the absence of a
// field.
QStringList qrTestNames(const QrPairs &pairs)
{
    QStringList names;
    for (const auto &pair : pairs)
        names.append(pair.first);
    return names;
}

// Serves as the answer to a lookup and to item_details. The history mixes a full timestamp, a bare
// date, an edit with quantity 0 and a string that is no object, so four entries must give three
// rows on the screen.
const QByteArray kQrTestItem12 = R"({"ok":true,"can_manage":true,
  "item":{"id":12,"name":"Barra chata 50×6","code":"MAT-0012","stock_type":"raw",
          "stock_type_label":"Matéria-prima","current_stock_label":"48 m","stock_level":"normal",
          "stock_level_label":"Normal","dimensions_label":"50 × 6 mm","location":"Corredor B",
          "photo_url":""},
  "history":[
    {"movement_type":"in","quantity":5,"performed_by_name":"Ana","previous_stock":46,
     "resulting_stock":51,"created_at":"2025-03-07 14:05:09"},
    {"movement_type":"out","quantity":3,"performed_by_name":"Kenji","previous_stock":49,
     "resulting_stock":46,"created_at":"2025-03-06"},
    {"movement_type":"edit","quantity":0,"performed_by_name":"Carla","previous_stock":49,
     "resulting_stock":49,"created_at":"2025-03-05 08:00:00"},
    "not an entry"]})";

// Runs the dialog outside the stock screen, with an empty meta object. The parameters are taken by
// value because the coroutine outlives the statement that starts it. The shared optional stays
// empty while the dialog is open and then holds its answer, so "still open" and "closed with
// false" can be told apart.
QCoro::Task<void> qrTestOpenEdit(QPointer<QWidget> host,
                                 std::shared_ptr<std::optional<bool>> result)
{
    QCoro::Task<bool> showing = showDadiStockEdit(host, 12, DadiS("en"), kjson::Object());
    *result = co_await std::move(showing);
}

} // namespace

/// The floor's stock by QR: what it asks the server at start and for each code, how it books
/// stock under the floor operator, what each answer shows, the return started by a scan and
/// the badge-gated item edit.
class TestDadiStockQr : public QObject {
    Q_OBJECT
private:
    // Built by serve() and dropped by cleanup(), so no server, window or request record passes
    // from one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// Resolve answers by code; "HOLD" answers after 2 s.
    QHash<QString, QByteArray> m_resolve;
    // This and the bodies below are read each time a request is handled, not copied into the
    // handlers, so a new value counts from the next request on.
    QByteArray m_details;
    QByteArray m_stockMeta;
    QByteArray m_formsMeta;
    QByteArray m_editMeta;
    QByteArray m_recent;
    /// Answers of adjust_stock: without a badge, and with one.
    QByteArray m_move;
    // Chosen when the movement form carries a non-empty operator_payload. Pairing a refusal in
    // m_move with a success here plays a server that insists on a badge.
    QByteArray m_moveBadge;
    // Goes out together with m_editSave. The edit dialog treats 409 differently from other
    // refusals, so the status matters as well as the body.
    int m_editSaveStatus = 200;
    QByteArray m_editSave;

    // Sets the default answers and registers the handlers. It overwrites the answer members, so a
    // test makes its own changes after this call, and before open() when they concern something
    // loaded at the start.
    void serve(const QByteArray &lang = "en")
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList(), lang.constData());
        // The answer for "barra" claims 5 matches but lists three objects and a bare 7, so the
        // count shown and the number of panels must differ. "NOPE" is refused without an error
        // text yet still carries a candidate.
        m_resolve = {
            {"MAT-0012", kQrTestItem12},
            {"HOLD", R"({"ok":true,"item":{"id":99,"name":"Late"}})"},
            {"barra", R"({"ok":true,"total_matches":5,"candidates":[
                {"id":12,"name":"Barra chata 50×6"},{"id":15,"name":"Barra redonda"},
                {"id":16,"name":"Barra chata 38×5"},7]})"},
            {"NOPE", R"({"ok":false,"candidates":[{"id":3,"name":"Perto"}]})"},
        };
        m_details = kQrTestItem12;
        // The badge is not demanded up front here. A test can still have the server demand one in
        // its answer to a movement.
        m_stockMeta = R"({"ok":true,"operator_required":false,"output_reasons":[
            {"key":"production","label":"Produção"},{"key":"maintenance","label":"Manutenção"},
            {"key":"scrap","label":"Sucata"}]})";
        m_formsMeta = R"({"ok":true,"can_create":true,"copy":{"create":{"trigger":"Novo"},
            "return":{"trigger":"Devolver","title":"Ler a sobra"}}})";
        // The copy has no "hint" entry on purpose of the check that a missing caption shows its
        // key. requires_badge holds back the dialog's prepare request until a badge has been
        // scanned.
        m_editMeta = R"({"ok":true,"can_edit":true,"requires_badge":true,"copy":{"edit":"Editar",
            "save":"Salvar","invalid":"Inválido","identify":"Identificar","cancel":"Cancelar"}})";
        // The second entry is stock coming in, though the screen asks for withdrawals, so the list
        // has something to leave out: two entries, one row.
        m_recent = R"({"ok":true,"items":[
            {"item_id":12,"movement_type":"out","product_name":"Barra chata 50×6",
             "performed_by_name":"Kenji","previous_stock":49,"resulting_stock":46,
             "created_at":"2025-03-07 14:05:09"},
            {"item_id":13,"movement_type":"in","product_name":"Parafuso"}]})";
        m_move = R"({"ok":true})";
        m_moveBadge = R"({"ok":true})";
        m_editSave = R"({"ok":true})";
        m_editSaveStatus = 200;

        // The order of the tests matters. The meta request is known by op rather than action, and
        // whatever matches none of the first three cases is treated as a lookup of qr_payload.
        m_env->server->on("GET", kQrTestStock, [this](const KLocalHttpRequest &request) {
            const QString action = request.queryValue("action");
            if (request.queryValue("op") == QLatin1String("meta"))
                return KScript::json(200, m_stockMeta);
            if (action == QLatin1String("fetch_recent"))
                return KScript::json(200, m_recent);
            if (action == QLatin1String("item_details"))
                return KScript::json(200, m_details);
            const QString code = request.queryValue("qr_payload");
            // A failed request, in contrast to the 200 answers with "ok":false, which are
            // refusals. The screen shows an error panel for the first and a notice for the second.
            if (code == QLatin1String("BROKEN"))
                return KScript::json(500, R"({"error":"down"})");
            // A code that is not in the table gets a refusal with its own error text, so tests can
            // use any made-up code for "matches nothing".
            KScript script =
                KScript::json(200, m_resolve.value(code, R"({"ok":false,"error":"Sem item"})"));
            // The delay leaves time for a later request to be answered first, or for the screen to
            // be closed while the lookup is still open.
            return code == QLatin1String("HOLD") ? script.withDelay(2000) : script;
        });
        // Handles the badge scan and takes every other POST to this path for a stock movement.
        m_env->server->on("POST", kQrTestStock, [this](const KLocalHttpRequest &request) {
            const QrPairs form = qrTestForm(request);
            if (qrTestField(form, "action") == QLatin1String("scan_operator")) {
                const QString code = qrTestField(form, "qr_payload");
                // One code counts as a badge. Any other is reported as material, after which the
                // screen goes on to look it up as an item.
                if (code == QLatin1String("EMP-0042"))
                    return KScript::json(
                        200, R"({"ok":true,"kind":"badge","operator":{"name":"Ana Souza"}})");
                return KScript::json(200, R"({"ok":true,"kind":"material"})");
            }
            // The payload in the form decides, not whether a badge was scanned earlier, so a
            // movement that forgets to send the badge meets the m_move answer again.
            return KScript::json(
                200, qrTestField(form, "operator_payload").isEmpty() ? m_move : m_moveBadge);
        });
        m_env->server->on("GET", kQrTestForms, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_formsMeta);
        });
        m_env->server->on("GET", kQrTestEdit, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_editMeta);
        });
        // The prepare answer gives thickness and width but no height, length or specification,
        // which leaves the dialog with fields to show empty. Its edit_token and version are what a
        // later save has to send back.
        m_env->server->on("POST", kQrTestEdit, [this](const KLocalHttpRequest &request) {
            const QrPairs form = qrTestForm(request);
            if (qrTestField(form, "action") == QLatin1String("prepare"))
                return KScript::json(200, R"({"ok":true,"values":{"name":"Barra chata 50×6",
                    "dimension_thickness":6,"dimension_width":12.5},"editor":{"name":"Ana Souza"},
                    "edit_token":"tok-1","version":3})");
            // Any action other than prepare is answered as a save.
            return KScript::json(m_editSaveStatus, m_editSave);
        });
    }

    /// Opens the screen on the route, as the hub does, and waits for the four loads.
    DadiStockQrScreen *open(const QString &code = QString())
    {
        KOpenParams params;
        // A null string means "no code in the route", while an empty but non-null one would still
        // be passed as a code. The text is put into the JSON without escaping, so it must not
        // contain quotes or backslashes.
        if (!code.isNull())
            params.args =
                kjson::parse(QStringLiteral(R"({"code":"%1"})").arg(code).toUtf8())->as_object();
        auto opened = KNav::instance().open("dadi_stock_qr", params);
        Q_UNUSED(opened);
        if (!kWaitFor([&] { return m_env->top() != nullptr; }))
            return nullptr;
        // The top of the navigator is the page around the screen, so the screen is searched for
        // inside it. The cast gives null if some other screen was opened, and the tests check for
        // that.
        auto *screen = qobject_cast<DadiStockQrScreen *>(KScreen::within(m_env->top()));
        if (!screen)
            return nullptr;
        // The two metas count as soon as the server has received their requests, and the recent
        // list once its header is on screen. The stock meta is not watched here, so a test that
        // needs the output reasons waits for reasons() itself. The result of the wait is not used:
        // on a timeout the screen is returned all the same and the test's own checks decide.
        kWaitFor([&] {
            return m_env->server->requestsTo(kQrTestForms).size() == 1 &&
                   m_env->server->requestsTo(kQrTestEdit).size() == 1 &&
                   screen->findChild<QWidget *>("dadi-stock-qr-recent-header") != nullptr;
        });
        return screen;
    }

    // Finds GET requests to the stock path by action, oldest first, since the start of the test or
    // the last clearRequests(). The meta requests carry op instead of action, so they are not
    // found under an action name.
    QList<KLocalHttpRequest> gets(const QString &action) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kQrTestStock)) {
            if (request.method == "GET" && request.queryValue("action") == action)
                found.append(request);
        }
        return found;
    }
    // Returns the decoded forms rather than the raw requests, in order of arrival, so last() is
    // the newest movement or save.
    QList<QrPairs> posts(const QString &path, const QString &action) const
    {
        QList<QrPairs> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path)) {
            const QrPairs form = qrTestForm(request);
            if (request.method == "POST" && qrTestField(form, "action") == action)
                found.append(form);
        }
        return found;
    }
    /// The dialogs and pages the screen opens by name become recorded placeholders; the
    /// screen itself is made for real.
    void recordStockDialogs()
    {
        // Has to be in place before open(), because the recorder is asked about the stock screen
        // too. Returning null for that one name lets the registry build it, while every other name
        // is noted in made and answered with a placeholder.
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &actions) -> QWidget * {
            if (className == QLatin1String("DadiStockQrScreen"))
                return nullptr;
            m_env->made.append({className, values});
            return new KPlaceholderPage(className, values, actions);
        });
    }
    // Looks a widget up by object name and type and gives null when there is none, so the same
    // call serves to prove that something is absent. With several widgets of one name it returns a
    // single match, and tests that need them all use findChildren.
    template <typename T>
    static T *child(QWidget *screen, const char *name)
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    static bool showsItem(DadiStockQrScreen *screen)
    {
        return child<QWidget>(screen, "dadi-stock-qr-item") != nullptr;
    }
    // Waits for a scan page that has not finished yet. A page that already delivered its code may
    // still be in the window, and handing that one back would make the next finish() go to the
    // wrong page. Gives null on a timeout.
    DadiQrScanPage *scanPage() const
    {
        DadiQrScanPage *found = nullptr;
        kWaitFor([&] {
            const QList<DadiQrScanPage *> pages = m_env->window->findChildren<DadiQrScanPage *>();
            for (DadiQrScanPage *page : pages) {
                if (!page->done())
                    found = page;
            }
            return found != nullptr;
        });
        return found;
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when the test failed.
    // For tests that never call serve() the pointer is null and the reset does nothing.
    void cleanup() { m_env.reset(); }

    // Each row pairs the typed text with the text sent to the server. An empty second column means
    // that the quantity is refused.
    void quantitiesAndDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("comma") << "2,5"
                               << "2.5";
        QTest::newRow("whole") << "3"
                               << "3.0";
        QTest::newRow("exponent") << "1e3"
                                  << "1000.0";
        QTest::newRow("blanks around") << " 0.1 "
                                       << "0.1";
        // Too big for a 32-bit integer, and long enough to show that the text is written in full
        // and not in exponent form.
        QTest::newRow("large") << "12345678901"
                               << "12345678901.0";
        // Zero is refused like a negative number: a movement needs a quantity above zero.
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("negative") << "-1"
                                  << "";
        QTest::newRow("text") << "abc"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // Needs a rule of its own, since Qt's number parsing reads "inf" as a valid double that is
        // also greater than zero.
        QTest::newRow("infinite") << "inf"
                                  << "";
    }
    void quantitiesAndDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // A refused quantity is turned into an empty string, so that good and bad rows can share
        // one comparison.
        const std::optional<double> quantity = dadiStockQuantity(typed);
        QCOMPARE(quantity ? dadiStockQuantityText(*quantity) : QString(), sent);
    }

    void stepperAndShortDates()
    {
        // A step adds or takes 1, and text that does not read counts as 1, so "abc" goes up to
        // "2.0". Going down, 1.5 gives 0.5, but 0.5 would give -0.5 and 1 would give 0; a result
        // that is not above zero puts the field back to a plain "1".
        const QList<std::tuple<QString, bool, QString>> steps{
            {"1", true, "2.0"},    {"2.5", true, "3.5"},  {"abc", true, "2.0"},
            {"3.0", false, "2.0"}, {"1.5", false, "0.5"}, {"0.5", false, "1"},
            {"1", false, "1"},     {"abc", false, "1"},
        };
        for (const auto &[field, up, expected] : steps)
            QVERIFY2(dadiStockStep(field, up) == expected, qPrintable(field));
        // Dashes become slashes and the text is cut after 16 characters, which drops the seconds;
        // a bare date has 10 and stays whole. In the emoji case the two faces, the dash, the 10 of
        // the date, the blank and "14" make 16 code points. Counted in UTF-16 units the faces
        // would take 4, and the cut would fall before the hour.
        QCOMPARE(dadiStockShortDate("2025-03-07 14:05:09"), QString("2025/03/07 14:05"));
        QCOMPARE(dadiStockShortDate("2025-03-07"), QString("2025/03/07"));
        // Code points, not UTF-16 units.
        QCOMPARE(dadiStockShortDate(QString::fromUtf8("😀😀-2025-03-07 14:05:09")),
                 QString::fromUtf8("😀😀/2025/03/07 14"));
    }

    void startLoadsTheMetasAndResolvesTheRouteCodeOnce()
    {
        // A language other than the default of serve(), so the header and caption checks below
        // cannot pass by falling back to English.
        serve("pt");
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        QCOMPARE(gets("resolve_qr").size(), 1);
        // The route's code is looked up directly and exactly once, although several loads run at
        // the same time when the screen opens.
        QCOMPARE(gets("resolve_qr").first().queryValue("qr_payload"), QString("MAT-0012"));
        QCOMPARE(gets("fetch_recent").size(), 1);
        QCOMPARE(gets("fetch_recent").first().queryValue("movement_type"), QString("out"));
        // The screen's stock meta (the operator station asks for its own as well).
        int metas = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kQrTestStock))
            metas += request.queryValue("op") == QLatin1String("meta") ? 1 : 0;
        QVERIFY(metas >= 1);
        QCOMPARE(m_env->server->requestsTo(kQrTestForms).first().queryValue("op"), QString("meta"));
        // The edit meta is the plain GET on its path, without the op parameter that the other two
        // metas use.
        QVERIFY(m_env->server->requestsTo(kQrTestEdit).first().rawQuery.isEmpty());
        // Goes over everything sent so far, so a load added to the start of the screen has to
        // carry the language header too.
        for (const KLocalHttpRequest &request : m_env->server->requests())
            QCOMPARE(request.header("X-Dadi-Lang"), QByteArray("pt"));
        // A code from the route is not written into the search field. A code scanned for a return
        // is, as returnStartedByAScan() checks.
        QVERIFY(screen->searchField()->text().isEmpty());
        QCOMPARE(child<QPushButton>(screen, "dadi-stock-qr-out")->text(), QString("Saída"));
        // The screen stands in the floor look under the route's title.
        QVERIFY(qobject_cast<DadiThemed *>(m_env->top()));
    }

    void blankCodesAndStaleAnswers()
    {
        serve();
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        // A code of blanks ends before anything is sent, and must leave neither the busy state nor
        // an empty page behind.
        kAwait(screen->resolve("   "));
        QVERIFY(gets("resolve_qr").isEmpty());
        QVERIFY(!screen->busy());
        QVERIFY(!screen->page());

        // The first answer arrives last and is dropped; busy lasts until the second ends.
        kDetach(screen->resolve("HOLD"), "first");
        // Can be checked without waiting, because the coroutine runs up to its first suspension
        // before the call returns, and busy is set by then.
        QVERIFY(screen->progress()->isVisibleTo(screen));
        // The held request must have reached the server before the second lookup starts, otherwise
        // the order of the two would be left to chance.
        QVERIFY(kWaitFor([&] { return gets("resolve_qr").size() == 1; }));
        kDetach(screen->resolve("MAT-0012"), "second");
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QVERIFY(!screen->progress()->isVisibleTo(screen));
        QCOMPARE(screen->page()->item.value().id, 12);
        // The held answer carries item 99. After settling, item 12 must still be shown and the
        // late end of the first lookup must not have touched the busy state.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->item.value().id, 12);
        QVERIFY(!screen->busy());

        // A failed request shows the error panel; its retry asks again.
        kAwait(screen->resolve("BROKEN"));
        QVERIFY(screen->failed());
        QVERIFY(child<QLabel>(screen, "dadi-stock-qr-error"));
        // The record already holds the held, the second and the failed lookup, so the retry is
        // recognised by one more request and not by a fixed number.
        const int before = gets("resolve_qr").size();
        child<QPushButton>(screen, "dadi-stock-qr-retry")->click();
        QVERIFY(
            kWaitFor([&] { return gets("resolve_qr").size() == before + 1 && !screen->busy(); }));
        QCOMPARE(gets("resolve_qr").last().queryValue("qr_payload"), QString("BROKEN"));
    }

    void typedCodesGoThroughTheStation()
    {
        serve("pt");
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        // A blank field sends nothing; a typed code goes to the station first.
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        screen->searchField()->setText("MAT-0012");
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        const QList<QrPairs> scans = posts(kQrTestStock, "scan_operator");
        // One scan after two presses of Return: the press on the empty field sent nothing.
        QCOMPARE(scans.size(), 1);
        QCOMPARE(qrTestField(scans.first(), "qr_payload"), QString("MAT-0012"));
        // The station reported the code as material, and that led to exactly one lookup. A badge
        // code would have identified the operator instead.
        QCOMPARE(gets("resolve_qr").size(), 1);

        // A refusal without a text says "not found" and still shows what the answer carries.
        QVERIFY(kSettle());
        kAwait(screen->resolve("NOPE"));
        // The answer had no error text, so the screen supplies its own in the language of the
        // test.
        QCOMPARE(m_env->snack(), QString("Não encontrado."));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // A refusal does not hide its content: the near match in the answer is still offered as a
        // candidate.
        QCOMPARE(screen->findChildren<QWidget *>("dadi-stock-qr-candidate").size(), 1);
        // This code falls to the default answer, whose error text is shown word for word in place
        // of the screen's own.
        kAwait(screen->resolve("XYZ"));
        QCOMPARE(m_env->snack(), QString("Sem item"));
    }

    void candidatesCountAndOpen()
    {
        serve();
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        kAwait(screen->resolve("barra"));
        // The number comes from total_matches, not from the length of the list: the answer has
        // four entries, three of them usable, and the label says 5.
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-count")->text(), QString("5"));
        const QList<DadiPanel *> panels =
            screen->findChildren<DadiPanel *>("dadi-stock-qr-candidate");
        QCOMPARE(panels.size(), 3);
        QVERIFY(!showsItem(screen));
        // The second panel belongs to item 15. The server answers item_details with item 12
        // whatever is asked, so the check reads the id in the request and not the item shown.
        QTest::mouseClick(panels.at(1), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        QCOMPARE(gets("item_details").last().queryValue("item_id"), QString("15"));
    }

    void movementsUnderTheOperator()
    {
        serve("pt");
        // Changed before open(), since the stock meta is loaded at the start. The meta does not
        // demand a badge but the answer to the movement does, so the screen has to react to the
        // answer.
        m_stockMeta = R"({"ok":true,"operator_required":false,"output_reasons":[
            {"key":"production","label":"Produção"},{"key":"scrap","label":"Sucata"}]})";
        m_move = R"({"ok":false,"operator_required":true,"error":"Crachá obrigatório"})";
        m_moveBadge = R"({"ok":true,"operator_name":"Ana"})";
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        // Waiting for the item alone is not enough: the reasons come with a separate load, and the
        // withdrawal below has to send the first of them.
        QVERIFY(kWaitFor([&] { return showsItem(screen) && !screen->reasons().isEmpty(); }));

        // Quantities that do not read send nothing.
        for (const char *bad : {"0", "-1", "abc", ""}) {
            screen->quantityField()->setText(QString::fromLatin1(bad));
            child<QPushButton>(screen, "dadi-stock-qr-in")->click();
            QCOMPARE(m_env->snack(), QString("Qtd."));
        }
        QVERIFY(posts(kQrTestStock, "adjust_stock").isEmpty());

        screen->quantityField()->setText("1");
        child<QPushButton>(screen, "dadi-stock-qr-out")->click();
        StockOperatorStation *station = screen->station();
        // The movement is now suspended inside the screen, waiting for a badge, and goes on when
        // the station reads one.
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        const QList<QrPairs> first = posts(kQrTestStock, "adjust_stock");
        QCOMPARE(first.size(), 1);
        // Compared as a whole list, so an additional field or a changed order fails as well. The
        // typed "1" is sent as "1.0", and the first reason is sent without having been tapped.
        // operator_capable goes out even though no operator is known yet.
        QCOMPARE(first.first(), (QrPairs{{"action", "adjust_stock"},
                                         {"item_id", "12"},
                                         {"movement_type", "out"},
                                         {"quantity", "1.0"},
                                         {"notes", ""},
                                         {"output_reason", "production"},
                                         {"source", "dadi_app"},
                                         {"operator_capable", "1"}}));
        // Taken before the badge is scanned, because the successful movement that follows makes
        // the screen load the item and the recent list again.
        const int detailsBefore = gets("item_details").size();
        const int recentBefore = gets("fetch_recent").size();
        kAwait(station->scanText("EMP-0042"));
        // The refused movement is repeated by the screen itself, with no second tap on the button.
        QVERIFY(kWaitFor([&] { return posts(kQrTestStock, "adjust_stock").size() == 2; }));
        // The repeat has the same fields as the first try, with the badge added at the end.
        QCOMPARE(qrTestNames(posts(kQrTestStock, "adjust_stock").last()),
                 (QStringList{"action", "item_id", "movement_type", "quantity", "notes",
                              "output_reason", "source", "operator_capable", "operator_payload"}));
        QCOMPARE(qrTestField(posts(kQrTestStock, "adjust_stock").last(), "operator_payload"),
                 QString("EMP-0042"));
        // Only the operator's notice, in teal (it shows for 2 s).
        QVERIFY(kWaitFor([&] { return m_env->snack() == QString("Registrado por Ana"); }));
        // Three round trips in a row: give slow (sanitizer) builds room.
        QVERIFY(kWaitFor(
            [&] {
                return gets("item_details").size() == detailsBefore + 1 &&
                       gets("fetch_recent").size() == recentBefore + 1;
            },
            20000));
        QCOMPARE(gets("item_details").last().queryValue("item_id"), QString("12"));
        // When the answer names the operator, that notice stands alone. The plain success text
        // must not replace it.
        QVERIFY(m_env->snack() != QString("Registrado ✅"));

        // Stock in under the identified operator, a chosen reason never sent, a plain success.
        m_moveBadge = R"({"ok":true})";
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        const QList<QPushButton *> reasons =
            screen->findChildren<QPushButton *>("dadi-stock-qr-reason");
        QCOMPARE(reasons.size(), 2);
        // The first reason is selected from the start, which is why the earlier withdrawal could
        // send "production".
        QVERIFY(reasons.at(0)->isChecked());
        reasons.at(1)->click();
        QCOMPARE(screen->reasonKey().value_or(QString()), QString("scrap"));
        screen->quantityField()->setText("2,5");
        // No new scan is needed: the operator is still identified, so the badge goes along with
        // the first try. Without it the m_move refusal would come back and the success notice
        // below would never show.
        child<QPushButton>(screen, "dadi-stock-qr-in")->click();
        QVERIFY(kWaitFor([&] { return posts(kQrTestStock, "adjust_stock").size() == 3; }));
        const QrPairs in = posts(kQrTestStock, "adjust_stock").last();
        // The comma is turned into a point in the form only. The field itself keeps "2,5", as
        // checked further down.
        QCOMPARE(qrTestField(in, "quantity"), QString("2.5"));
        QVERIFY(!qrTestNames(in).contains("output_reason"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QString("Registrado ✅"); }));
        QCOMPARE(m_env->snackColour(), QColor(0x15, 0x80, 0x3D));
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        // The chosen reason and the quantity stay across reloads.
        QCOMPARE(screen->quantityField()->text(), QString("2,5"));
        // The item has been loaded again twice by now, so this shows that the tapped reason
        // outlives the rebuilding of the item view.
        child<QPushButton>(screen, "dadi-stock-qr-out")->click();
        QVERIFY(kWaitFor([&] { return posts(kQrTestStock, "adjust_stock").size() == 4; }));
        QCOMPARE(qrTestField(posts(kQrTestStock, "adjust_stock").last(), "output_reason"),
                 QString("scrap"));
    }

    void abandonedBadgeEndsSilently()
    {
        serve();
        // An empty list of reasons is a valid meta: stock out still works and the form leaves
        // output_reason out altogether.
        m_stockMeta = R"({"ok":true,"operator_required":false,"output_reasons":[]})";
        m_move = R"({"ok":false,"operator_required":true})";
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        child<QPushButton>(screen, "dadi-stock-qr-out")->click();
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        // The wait for the badge counts as part of the movement, so the screen stays busy until
        // the badge is read or the wait is given up.
        QVERIFY(screen->busy());
        // No reasons at all: nothing sent for the reason.
        QVERIFY(
            !qrTestNames(posts(kQrTestStock, "adjust_stock").first()).contains("output_reason"));
        // Clears any notice left from before, so that the empty text checked after the cancel
        // proves that the cancel itself showed nothing.
        KSnackBar::hide(screen);
        screen->station()->cancelButton()->click();
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-out")->isEnabled());
        // Giving up the badge drops the movement: the refused first try remains the only one sent.
        QCOMPARE(posts(kQrTestStock, "adjust_stock").size(), 1);
    }

    // Follows the rules of stepperAndShortDates() through the real buttons, each step starting
    // from the text the one before left in the field.
    void stepperAndChipsWriteTheField()
    {
        serve();
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        QCOMPARE(screen->quantityField()->text(), QString("1"));
        child<QToolButton>(screen, "dadi-stock-qr-plus")->click();
        QCOMPARE(screen->quantityField()->text(), QString("2.0"));
        screen->quantityField()->setText("1.5");
        child<QToolButton>(screen, "dadi-stock-qr-minus")->click();
        QCOMPARE(screen->quantityField()->text(), QString("0.5"));
        // From 0.5 a further step down would be -0.5, so the field returns to "1", without the
        // decimal that the other steps write.
        child<QToolButton>(screen, "dadi-stock-qr-minus")->click();
        QCOMPARE(screen->quantityField()->text(), QString("1"));
        // A chip replaces the quantity and does not add to it: from 1 the field goes to 10, not to
        // 11.
        child<QPushButton>(screen, "dadi-stock-qr-chip-10")->click();
        QCOMPARE(screen->quantityField()->text(), QString("10"));
    }

    void layoutFollowsTheMetasAndTheAnswer()
    {
        serve();
        // can_create is a string here, not a JSON true, and the copy has no create entry, so no
        // create button may show. The return button needs only its own caption.
        m_formsMeta = R"({"ok":true,"can_create":"true","copy":{"return":{"trigger":"Devolver"}}})";
        // A refused stock meta must bring up the retry button without stopping the rest of the
        // screen.
        m_stockMeta = R"({"ok":false})";
        // Dimensions that hold nothing but a dash between blanks count as none. The answer also
        // lacks can_manage and history, which a screen must take as "not allowed" and "empty".
        m_details = R"({"ok":true,"item":{"id":14,"name":"Caixa","dimensions_label":" - ",
            "current_stock_label":"6 pç","stock_level":"critical","stock_level_label":"Crítico"}})";
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return child<QPushButton>(screen, "dadi-stock-qr-meta-retry"); }));
        QVERIFY(!child<QPushButton>(screen, "dadi-stock-qr-create"));
        QCOMPARE(child<QPushButton>(screen, "dadi-stock-qr-return")->text(), QString("Devolver"));
        // The recent list skips entries that are no withdrawal; its header shows all the same.
        QCOMPARE(screen->findChildren<QWidget *>("dadi-stock-qr-recent").size(), 1);
        // The entry's name and its shortened timestamp are joined into one text, with the seconds
        // cut off.
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-recent-who")->text(),
                 QString("Kenji · 2025/03/07 14:05"));

        kAwait(screen->details(14));
        QVERIFY(showsItem(screen));
        QVERIFY(!child<QWidget>(screen, "dadi-stock-qr-dimensions"));
        QCOMPARE(child<KChipLabel>(screen, "dadi-stock-qr-level")->property("tone").toString(),
                 QString("danger"));
        // Without can_manage: no movement block, but details, print and purchase.
        QVERIFY(!child<QWidget>(screen, "dadi-stock-qr-stepper"));
        QVERIFY(!child<QPushButton>(screen, "dadi-stock-qr-in"));
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-details"));
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-print"));
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-purchase"));

        // With the stock meta failed, stock out stays off while stock in works.
        m_details = kQrTestItem12;
        // The same screen now gets an item with can_manage, so the movement block has to appear on
        // a reload and not just on the first load.
        kAwait(screen->details(12));
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-in")->isEnabled());
        QVERIFY(!child<QPushButton>(screen, "dadi-stock-qr-out")->isEnabled());
        QVERIFY(child<QWidget>(screen, "dadi-stock-qr-dimensions"));
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-location")->text(), QString("📍 Corredor B"));
        QStringList pills;
        QStringList tones;
        for (KChipLabel *pill : screen->findChildren<KChipLabel *>("dadi-stock-qr-history-pill")) {
            pills.append(pill->text());
            tones.append(pill->property("tone").toString());
        }
        // The withdrawal uses the real minus sign U+2212, not a hyphen. The edit entry has no
        // amount to show and takes its caption from the edit meta's copy, which is why it reads
        // "Editar" on an English screen. The string in the history gives no pill.
        QCOMPARE(pills, (QStringList{"+5", QString::fromUtf8("\u22123"), "Editar"}));
        QCOMPARE(tones, (QStringList{"success", "warning", "info"}));
        QCOMPARE(screen->findChildren<QLabel *>("dadi-stock-qr-history-date").first()->text(),
                 QString("2025/03/07 14:05"));

        // The retry reloads the three metas; a working stock meta lets stock out work again.
        m_stockMeta = R"({"ok":true,"output_reasons":[{"key":"production","label":"Produção"}]})";
        // Emptied so that the counts below belong to the retry alone. Without this the requests
        // from the start would be counted too.
        m_env->server->clearRequests();
        child<QPushButton>(screen, "dadi-stock-qr-meta-retry")->click();
        QVERIFY(kWaitFor([&] { return !child<QPushButton>(screen, "dadi-stock-qr-meta-retry"); }));
        QCOMPARE(m_env->server->requestsTo(kQrTestForms).size(), 1);
        QCOMPARE(m_env->server->requestsTo(kQrTestEdit).size(), 1);
        // One request to the stock path means the meta and nothing else: the item and the recent
        // list are not loaded again.
        QCOMPARE(m_env->server->requestsTo(kQrTestStock).size(), 1);
        // The item on screen is the one loaded before the retry, so the button has to follow the
        // new meta without a fresh item answer.
        QVERIFY(child<QPushButton>(screen, "dadi-stock-qr-out")->isEnabled());
    }

    void noFormsMetaNoActionRow()
    {
        serve();
        // Without a forms meta the whole row goes, not just the buttons in it. The edit button
        // does not depend on it and stays.
        m_formsMeta = R"({"ok":false})";
        m_editMeta = R"({"ok":true,"can_edit":true})";
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        QVERIFY(!child<QWidget>(screen, "dadi-stock-qr-actions"));
        QVERIFY(!child<QPushButton>(screen, "dadi-stock-qr-return"));
        // An edit meta without copy: an empty caption on the button, "Details" on edit pills.
        QCOMPARE(child<QPushButton>(screen, "dadi-stock-qr-edit")->text(), QString());
        // The last pill is the edit entry, since the string after it in the history is skipped.
        // Its text falls back to the screen's own word, while the edit button is left with an
        // empty caption.
        QCOMPARE(screen->findChildren<KChipLabel *>("dadi-stock-qr-history-pill").last()->text(),
                 QString("Details"));
    }

    void dialogsAndPagesOpenByName()
    {
        serve();
        // Called before open(), so the recorder is in place for everything the screen opens later.
        recordStockDialogs();
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return showsItem(screen); }));
        // Starts the count at zero, so that the sizes checked below stand for what the buttons
        // opened.
        m_env->made.clear();
        child<QPushButton>(screen, "dadi-stock-qr-purchase")->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QString("DadiPurchaseScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "stockItemId"), 12);
        m_env->navigator->pop();
        // The purchase page covers the stock screen. The next click waits until the screen is on
        // top again.
        QVERIFY(kWaitFor([&] { return KScreen::within(m_env->top()) == screen; }));

        child<QPushButton>(screen, "dadi-stock-qr-details")->click();
        // The purchase opened as a page that pop() takes away, while the details open as an
        // overlay, so the test also waits for one surface in the overlay host.
        QVERIFY(
            kWaitFor([&] { return m_env->made.size() == 2 && m_env->overlays()->count() == 1; }));
        QCOMPARE(m_env->made.last().className, QString("showDadiStockItem"));
        QVERIFY(kjson::isTrue(kjson::at(m_env->made.last().values, "canManage")));
        // The three reasons of the default stock meta are handed to the dialog together with the
        // right to manage.
        QCOMPARE(kjson::objects(m_env->made.last().values, "reasons").size(), 3);
        // Closed with true, the item is asked for again.
        const int before = gets("item_details").size();
        // Closing the placeholder with true plays a dialog that changed the item. The value
        // reaches the screen as the dialog's answer and makes it load the item again.
        KOverlayHost::close(m_env->overlays()->surfaceAt(0)->findChild<KPlaceholderPage *>(),
                            QVariant(true));
        QVERIFY(kWaitFor([&] { return gets("item_details").size() == before + 1; }));
    }

    void returnStartedByAScan()
    {
        serve();
        recordStockDialogs();
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return child<QPushButton>(screen, "dadi-stock-qr-return"); }));
        // No item is shown yet, so the button starts a scan first instead of opening the return
        // dialog.
        child<QPushButton>(screen, "dadi-stock-qr-return")->click();
        DadiQrScanPage *page = scanPage();
        QVERIFY(page);
        // The title comes from the return copy of the forms meta.
        QCOMPARE(page->title(), QString("Ler a sobra"));
        page->finish("barra");
        QVERIFY(kWaitFor([&] { return gets("resolve_qr").size() == 1 && !screen->busy(); }));
        QCOMPARE(screen->searchField()->text(), QString("barra"));
        // Several candidates do not settle which item is meant. The return stays pending and no
        // dialog opens until one of them is chosen.
        QVERIFY(screen->pendingReturn());
        QVERIFY(m_env->made.isEmpty());
        // Choosing the candidate loads its item, and that completes the pending return: the dialog
        // opens with the item and the pending mark is cleared.
        QTest::mouseClick(screen->findChildren<DadiPanel *>("dadi-stock-qr-candidate").first(),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QString("showDadiStockReturn"));
        QCOMPARE(kjson::integer(kjson::object(m_env->made.last().values, "item"), "id"), 12);
        QVERIFY(!screen->pendingReturn());
        // A true answer loads the item and the recent list again.
        const int recentBefore = gets("fetch_recent").size();
        const int detailsBefore = gets("item_details").size();
        KOverlayHost::close(m_env->overlays()->surfaceAt(0)->findChild<KPlaceholderPage *>(),
                            QVariant(true));
        QVERIFY(kWaitFor([&] {
            return gets("item_details").size() == detailsBefore + 1 &&
                   gets("fetch_recent").size() == recentBefore + 1;
        }));

        // With an item shown the dialog opens at once; a code that matches nothing ends a
        // pending return.
        QVERIFY(kWaitFor([&] { return showsItem(screen) && !screen->busy(); }));
        child<QPushButton>(screen, "dadi-stock-qr-return")->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        KOverlayHost::close(m_env->overlays()->surfaceAt(0)->findChild<KPlaceholderPage *>(),
                            QVariant(false));
        // A lookup without a match takes the item off the screen, so the next tap on the return
        // button has to scan again.
        kAwait(screen->resolve("ZZZ"));
        child<QPushButton>(screen, "dadi-stock-qr-return")->click();
        page = scanPage();
        QVERIFY(page);
        page->finish("ZZZ");
        QVERIFY(kWaitFor([&] {
            return gets("resolve_qr").last().queryValue("qr_payload") == "ZZZ" && !screen->busy();
        }));
        QVERIFY(kWaitFor([&] { return !screen->pendingReturn(); }));
        // Still the two dialogs from before: the scan that matched nothing opened no third one.
        QCOMPARE(m_env->made.size(), 2);
    }

    void closingDuringAResolveChangesNothing()
    {
        serve();
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        kDetach(screen->resolve("HOLD"), "held");
        // The screen may be closed only after the request is under way, otherwise the test would
        // not cover an answer that is still owed.
        QVERIFY(kWaitFor([&] { return gets("resolve_qr").size() == 1; }));
        // Turns null when the screen is really deleted. The raw pointer must not be used after the
        // pop.
        QPointer<DadiStockQrScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        QVERIFY(kSettle());
        // The lookup must not show a notice once its screen is gone.
        QCOMPARE(m_env->snack(), QString());
    }

    void editDialogPreparesUnderABadgeAndSaves()
    {
        serve();
        DadiStockQrScreen *screen = open("MAT-0012");
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return child<QPushButton>(screen, "dadi-stock-qr-edit"); }));
        QCOMPARE(child<QPushButton>(screen, "dadi-stock-qr-edit")->text(), QString("Editar"));
        child<QPushButton>(screen, "dadi-stock-qr-edit")->click();
        DadiStockEditDialog *dialog = nullptr;
        // The assignment inside the condition is meant: each poll stores the dialog and tests it
        // for null in one go.
        QVERIFY(
            kWaitFor([&] { return (dialog = m_env->window->findChild<DadiStockEditDialog *>()); }));
        QVERIFY(kSettle());
        // With requires_badge the dialog opens without asking for anything. Saving stays off too,
        // as there are no values and no token yet.
        QVERIFY(posts(kQrTestEdit, "prepare").isEmpty());
        QVERIFY(!dialog->findChild<QPushButton *>("dadi-stock-edit-save")->isEnabled());
        // Captions missing from copy show their keys.
        QCOMPARE(dialog->findChild<QLabel *>("dadi-stock-edit-hint")->text(), QString("hint"));

        dialog->findChild<QPushButton *>("dadi-stock-edit-identify")->click();
        DadiQrScanPage *page = scanPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Identificar"));
        page->finish("EMP-0042");
        // prepared() is filled by the answer to the prepare request, and its presence is what puts
        // the form in the place of the identify step.
        QVERIFY(kWaitFor([&] { return dialog->prepared().has_value(); }));
        QCOMPARE(posts(kQrTestEdit, "prepare").first(),
                 (QrPairs{{"action", "prepare"}, {"item_id", "12"}, {"qr_payload", "EMP-0042"}}));
        QCOMPARE(dialog->findChild<QLabel *>("dadi-stock-edit-editor")->text(),
                 QString("Ana Souza"));
        // The number in the answer becomes text without added digits. A value the answer does not
        // have gives an empty field, not a zero.
        QCOMPARE(dialog->fieldText("dimension_width"), QString("12.5"));
        QCOMPARE(dialog->fieldText("specification"), QString());

        // A blank name is refused in place.
        dialog->setFieldText("name", "   ");
        // The name is trimmed before the check, so blanks count as no name. The dialog marks the
        // field itself and sends nothing.
        kAwait(dialog->save());
        QVERIFY(dialog->findChild<QLabel *>("dadi-stock-edit-invalid-name")->isVisibleTo(dialog));
        QCOMPARE(dialog->findChild<QLabel *>("dadi-stock-edit-invalid-name")->text(),
                 QString("Inválido"));
        QVERIFY(posts(kQrTestEdit, "save").isEmpty());
        // A dimension may be empty, but text that is no number is refused, with a mark at its own
        // field.
        dialog->setFieldText("dimension_height", "abc");
        kAwait(dialog->save());
        QVERIFY(dialog->findChild<QLabel *>("dadi-stock-edit-invalid-dimension_height")
                    ->isVisibleTo(dialog));
        QVERIFY(posts(kQrTestEdit, "save").isEmpty());

        // An old version: the server's error, and the form gives way to identify.
        m_editSaveStatus = 409;
        m_editSave = R"({"ok":false,"error":"Versão antiga"})";
        dialog->setFieldText("name", "  Barra chata  ");
        dialog->setFieldText("dimension_height", "");
        dialog->setFieldText("dimension_length", "12,5");
        kAwait(dialog->save());
        // The version and token from the prepare answer go back unchanged, and all the fields are
        // sent, empty ones included. The name is trimmed. The thickness is "6" and not "6.0", and
        // the length keeps its comma, unlike the quantity of a movement, which is rewritten with a
        // point.
        QCOMPARE(posts(kQrTestEdit, "save").first(), (QrPairs{{"action", "save"},
                                                              {"item_id", "12"},
                                                              {"version", "3"},
                                                              {"edit_token", "tok-1"},
                                                              {"name", "Barra chata"},
                                                              {"specification", ""},
                                                              {"dimension_thickness", "6"},
                                                              {"dimension_width", "12.5"},
                                                              {"dimension_height", ""},
                                                              {"dimension_length", "12,5"}}));
        // After a 409 the prepared state is given up, because its version no longer fits. A new
        // prepare has to come before the next save.
        QVERIFY(!dialog->prepared());
        QCOMPARE(dialog->findChild<QLabel *>("dadi-stock-edit-error")->text(),
                 QString("Versão antiga"));
        QVERIFY(dialog->findChild<QPushButton *>("dadi-stock-edit-identify")->isVisibleTo(dialog));

        // Identify again and save: the dialog closes and the item and the list come again.
        m_editSaveStatus = 200;
        m_editSave = R"({"ok":true})";
        kAwait(dialog->prepare(QString("EMP-0042")));
        // Taken before the click: a successful save closes the dialog, and the screen then loads
        // the item and the list again.
        const int detailsBefore = gets("item_details").size();
        const int recentBefore = gets("fetch_recent").size();
        QPointer<DadiStockEditDialog> guard(dialog);
        dialog->findChild<QPushButton *>("dadi-stock-edit-save")->click();
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        QVERIFY(kWaitFor([&] {
            return gets("item_details").size() == detailsBefore + 1 &&
                   gets("fetch_recent").size() == recentBefore + 1;
        }));
    }

    void editDialogWithoutBadgeAndWhileBusy()
    {
        serve();
        // A refusal with a status other than 409, for comparison with the old version case in the
        // test above.
        m_editSave = R"({"ok":false,"error":"Sem permissão"})";
        m_editSaveStatus = 422;
        auto *host = new QWidget;
        m_env->place(host);
        // Shared with the coroutine, so it can be read whether the dialog is still open or has
        // already closed.
        auto result = std::make_shared<std::optional<bool>>();
        kDetach(qrTestOpenEdit(host, result), "edit dialog");
        DadiStockEditDialog *dialog = nullptr;
        QVERIFY(
            kWaitFor([&] { return (dialog = m_env->window->findChild<DadiStockEditDialog *>()); }));
        // Without the badge the prepare runs at once.
        QVERIFY(kWaitFor([&] { return dialog->prepared().has_value(); }));
        // With no badge in play, qr_payload is left out entirely and not sent empty.
        QCOMPARE(qrTestNames(posts(kQrTestEdit, "prepare").first()),
                 (QStringList{"action", "item_id"}));
        // The meta object passed in is empty, so every caption falls back to its key.
        QCOMPARE(dialog->findChild<QPushButton *>("dadi-stock-edit-save")->text(), QString("save"));
        QCOMPARE(dialog->caption("edit"), QString("edit"));
        // Another refusal keeps the form and the typed values.
        dialog->setFieldText("name", "Nova barra");
        kAwait(dialog->save());
        // Unlike a 409, this refusal leaves version and token in use, so the user can correct the
        // values and save again without a new prepare.
        QVERIFY(dialog->prepared());
        QCOMPARE(dialog->error().value_or(QString()), QString("Sem permissão"));
        QCOMPARE(dialog->fieldText("name"), QString("Nova barra"));

        // While a save runs, back and the buttons do nothing.
        m_editSave = R"({"ok":true})";
        m_editSaveStatus = 200;
        kDetach(dialog->save(), "saving");
        // The save has run up to its first suspension, so the busy state can be checked at once,
        // before the answer arrives.
        QVERIFY(dialog->busy());
        QVERIFY(!dialog->findChild<QToolButton *>("dadi-stock-edit-close")->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton *>("dadi-stock-edit-cancel")->isEnabled());
        // True means that the dialog has taken the back step for itself. It stays open, and
        // nothing beneath it is closed instead.
        QVERIFY(dialog->handleBack());
        QTest::keyClick(dialog, Qt::Key_Escape);
        // An empty result proves that neither back nor Escape ended the dialog while the save was
        // under way.
        QVERIFY(!result->has_value());
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(result->value_or(false), true);
    }

    // A workspace QR link, a name with several matches and items of every look resolve through
    // the lookup; a withdrawal under the scanned badge shows the stock the server gives next.
    void linksNamesAndAWithdrawalUnderTheBadge()
    {
        serve("pt");
        // Here the meta itself demands an operator, in contrast to movementsUnderTheOperator(),
        // where the demand comes with the answer.
        m_stockMeta = R"({"ok":true,"operator_required":true,"operator_idle_seconds":90,
            "output_reasons":[{"key":"production","label":"Produção"},
            {"key":"maintenance","label":"Manutenção"},{"key":"scrap","label":"Sucata"}]})";
        m_move = R"({"ok":false,"operator_required":true,"error":"Crachá obrigatório"})";
        m_moveBadge = R"({"ok":true,"operator_name":"Ana"})";
        // The whole link is the lookup key. Its own question mark and equals sign have to arrive
        // inside the single qr_payload value, or the table would not match and the default refusal
        // would come back.
        m_resolve.insert("https://acme.brisel.test/q/stock?i=12", kQrTestItem12);
        // An item with neither dimensions nor a stock level, so the view must cope with fields
        // that are absent and not just empty.
        m_resolve.insert("MAT-0014", R"({"ok":true,"can_manage":true,"item":{"id":14,
            "name":"Caixa","code":"MAT-0014","current_stock_label":"6 pç"}})");
        m_resolve.insert("MAT-0013", R"({"ok":true,"can_manage":true,"item":{"id":13,
            "name":"Parafuso","code":"MAT-0013","current_stock_label":"2 pç",
            "stock_level":"critical","stock_level_label":"Crítico"}})");
        DadiStockQrScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(
            kWaitFor([&] { return screen->reasons().size() == 3 && !screen->recent().isEmpty(); }));
        kAwait(screen->resolve("barra"));
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-count")->text(), QString("5"));
        QCOMPARE(screen->findChildren<DadiPanel *>("dadi-stock-qr-candidate").size(), 3);
        kAwait(screen->resolve("https://acme.brisel.test/q/stock?i=12"));
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-item-name")->text(),
                 QString("Barra chata 50×6"));
        QCOMPARE(child<QLabel>(screen, "dadi-stock-qr-item-stock")->text(), QString("48 m"));
        kAwait(screen->resolve("MAT-0014"));
        // The item shown before had dimensions. Their absence now shows that nothing is left over
        // from the previous lookup.
        QVERIFY(!child<QWidget>(screen, "dadi-stock-qr-dimensions"));
        kAwait(screen->resolve("MAT-0013"));
        QCOMPARE(child<KChipLabel>(screen, "dadi-stock-qr-level")->property("tone").toString(),
                 QString("danger"));

        // A withdrawal under Ana's badge; the item comes back with the stock the server keeps.
        kAwait(screen->resolve("MAT-0012"));
        // Set after the lookup, so the screen still shows 48 m when the withdrawal of 2 is sent.
        // The 46 m can then only come from the reload.
        m_details = QByteArray(kQrTestItem12).replace("\"48 m\"", "\"46 m\"");
        screen->quantityField()->setText("2");
        child<QPushButton>(screen, "dadi-stock-qr-out")->click();
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        kAwait(screen->station()->scanText("EMP-0042"));
        // The label is looked up again at each poll, since a reload may replace the item's widgets
        // and a pointer kept from before could be stale.
        QVERIFY(kWaitFor([&] {
            QLabel *stock = child<QLabel>(screen, "dadi-stock-qr-item-stock");
            return stock && stock->text() == QString("46 m") && !screen->busy();
        }));
        QCOMPARE(qrTestField(posts(kQrTestStock, "adjust_stock").last(), "operator_payload"),
                 QString("EMP-0042"));
        QCOMPARE(screen->recent().first().productName, QString("Barra chata 50×6"));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestDadiStockQr)
#include "tst_dadi_stock_qr.moc"
