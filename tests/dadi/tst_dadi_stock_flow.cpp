/*
 * Drives the stock create and return dialogs through their widgets against a scripted loopback
 * server, and in the last test against the sample workspace. A dialog test normally calls serve(),
 * opens a dialog with openCreate or openReturn, acts on widgets found by object name, and waits
 * with kWaitFor for the effect. What a dialog sent is decoded from the server's request log by
 * posts() and the flow helpers, while what it returned lands in a shared result. The scripted
 * answers are members that the handlers read when a request arrives, so a test must change them
 * before the action that sends the request. The operator is a singleton that outlives a test, so
 * tests that check operator fields set or clear it first.
 */
#include "multipart.h"
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/dadi_look.h"
#include "dadi/model/dadi_api.h"
#include "nav/nav.h"
#include "screens/dadi_stock/dadi_stock_create.h"
#include "screens/dadi_stock/dadi_stock_flow.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_return.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// This address answers the stock screen's reads (recent list, item details) and the badge scan
// post. kFlowForms answers the dialogs' meta, the existing-items check, the catalog lookups and
// the form posts, so its request log mixes GETs and POSTs and has to be filtered.
const QString kFlowStock = QStringLiteral("/api/mobile/v1/stock.php");
const QString kFlowForms = QStringLiteral("/api/mobile/v1/stock_forms.php");

using FlowPairs = QList<std::pair<QString, QString>>;

// The two families differ in what the steel-shape tests check after a pick: Cantoneira sets the
// unit to m, Chapa to kg. Chapa also has the plate shape, whose sizes offer sheet formats in place
// of lengths.
const QByteArray kFlowJisFamilies = R"({"ok":true,"ui":{"custom":"Manual"},"families":[
  {"spec_name":"Cantoneira","shape":"angle","label":"Cantoneira","label_jp":"等辺山形鋼","unit_type":"m","stock_units":9},
  {"spec_name":"Chapa","shape":"plate","source":"plate","label":"Chapa","unit_type":"kg"}]})";
// The first size has variants per material and length, so a chip can be traced to a catalog id:
// SS400 at 6000 is 501, SS400 at 4000 is 502, SUS304 is 503. The other two sizes list eleven and
// ten materials, one on each side of the point where the chips fold into a "+3" button.
const QByteArray kFlowJisAngle = R"({"ok":true,"lengths":[5500,6000,8000],
  "ui":{"need_length":"Escolha o comprimento","other":"Outro","material":"Material","length":"Comprimento"},
  "sizes":[{"key":"L-50x50x6","label":"L-50x50x6","size_spec":"L-50x50x6","thickness_mm":6,"width_mm":50,"height_mm":50,
            "kg_per_m":4.43,"stock_units":6,"materials":["SS400","SUS304"],
            "variants":[{"id":501,"material":"SS400","kg_per_m":4.43,"standard_length_mm":6000},
                        {"id":502,"material":"SS400","kg_per_m":4.43,"standard_length_mm":4000},
                        {"id":503,"material":"SUS304","kg_per_m":4.52,"standard_length_mm":6000}]},
           {"key":"L-75x75x6","label":"L-75x75x6","size_spec":"L-75x75x6","thickness_mm":6,
            "materials":["A","B","C","D","E","F","G","H","I","J","K"]},
           {"key":"L-75x75x9","label":"L-75x75x9","size_spec":"L-75x75x9","thickness_mm":9,
            "materials":["A","B","C","D","E","F","G","H","I","J"]}]})";
// A plate variant is told apart by its format and carries the sheet's two sides. Choosing 4x8 must
// give id 602, with 1219 in the width field and 2438 (here height_mm) in the length field.
const QByteArray kFlowJisPlate =
    R"({"ok":true,"source":"plate","ui":{"need_format":"Escolha o formato"},
  "sizes":[{"key":"PL-6","label":"Chapa 6 mm","thickness_mm":6,"materials":["SS400"],
            "variants":[{"id":601,"material":"SS400","format":"3x6","width_mm":914,"height_mm":1829},
                        {"id":602,"material":"SS400","format":"4x8","width_mm":1219,"height_mm":2438}]}]})";

/// The fields of a form post, URL-encoded or multipart (a file part as its file name).
FlowPairs flowForm(const KLocalHttpRequest &request)
{
    // Multipart is tried first, and a body that is not multipart falls through to the URL-encoded
    // reading below. Parts keep their sending order, and a file part is reduced to its name so
    // that megabytes of photo do not end up in a string comparison.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        FlowPairs pairs;
        for (const KSamplePart &part : *parts)
            pairs.append({part.name, part.file ? part.fileName : QString::fromUtf8(part.value)});
        return pairs;
    }
    // Works on a copy because the request is const. The plus signs must become blanks before the
    // percent-decoding: QUrlQuery leaves "+" alone, and after decoding a real plus could not be
    // told from a blank. So "a+b%2Bc" turns into "a b%2Bc" and then "a b+c".
    QByteArray body = request.body;
    body.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded);
}

// Gives the value of the first pair with this name. The "<absent>" answer keeps a field that was
// not sent apart from one sent empty, which the tests rely on: an untouched dimension arrives as
// "", while a field outside the type's profile is "<absent>".
QString flowField(const FlowPairs &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return QStringLiteral("<absent>");
}

// Keeps the order of the pairs, so one comparison with the joined text checks the fields, their
// values, their order and that nothing extra was sent.
QString flowJoined(const FlowPairs &pairs)
{
    QStringList parts;
    for (const auto &[key, value] : pairs)
        parts.append(key + QLatin1Char('=') + value);
    return parts.join(QStringLiteral(", "));
}

// The default meta of both dialogs. Its type list holds a plain string between the objects, which
// the dialog has to skip, so four types remain out of five entries. Subcategories are given for
// the first category alone, so choosing "paint" shows what an empty subcategory list looks like.
// Several captions, such as "Falhou" and "Até 3 MB", are compared word for word in the tests.
const QByteArray kFlowMeta = R"({"ok":true,"operator_required":false,"can_create":true,
  "default_stock_type":"consumable",
  "types":[{"value":"consumable","label":"Consumível","icon":"fa-box"},
           {"value":"tool","label":"Ferramenta","icon":"fa-wrench"},
           {"value":"raw_material","label":"Matéria-prima","icon":"fa-layer-group"},
           "skip me",
           {"value":"material_reuse","label":"Sobra","icon":"fa-recycle"}],
  "unit_types":[{"value":"pc","label":"Peça"},{"value":"kg","label":"Quilo"},{"value":"m","label":"Metro"}],
  "type_profiles":{"consumable":{"show_category":true,"specification_mode":"text"},
                   "tool":{"show_category":true,"specification_mode":"text"},
                   "raw_material":{"show_dimensions":true,"specification_label":"Medidas"},
                   "__default":{"specification_mode":"text"}},
  "categories":[{"value":"fix","label":"Fixação"},{"value":"paint","label":"Pintura"}],
  "subcategories_by_category":{"fix":[{"value":"screw","label":"Parafuso"},{"value":"nut","label":"Porca"}]},
  "locations":[{"value":"3","label":"Corredor B"}],
  "reuse_modes":[{"value":"auto_legacy","label":"Automático"},{"value":"new_qr","label":"Nova"},
                 {"value":"use_existing_qr","label":"QR existente"}],
  "copy":{"create":{"title":"Novo item","submit":"Cadastrar","name_required_error":"Informe o nome",
                    "generic_error":"Falhou","photo_max":"Até 3 MB","qty_label":"Qtd",
                    "subcategory_pick_category":"Escolha a categoria","category_none":"Nenhuma"},
          "return":{"title":"Devolver","submit":"Registrar",
                    "dimensions_required_error":"Informe uma medida","generic_error":"Falhou"},
          "invalid_quantity":"Quantidade inválida","invalid_dimension":"Medida inválida"}})";

/// The test picker's answer.
QCoro::Task<std::optional<QString>> flowPicked(std::optional<QString> path)
{
    // Finishes without awaiting anything. The parameter is taken by value, so the coroutine frame
    // owns the path and does not depend on the caller's local variable.
    co_return path;
}

} // namespace

/// The floor's stock dialogs: the shared numbers and fields, the create dialog (meta, checks,
/// the request, photo, operator, outcomes, full window, prefill) and the return dialog,
/// against a loopback server; then the sample workspace's forms.
class TestDadiStockFlow : public QObject {
    Q_OBJECT
private:
    // Owns the window, the overlay host and the loopback server of one test. It is null until
    // serve() or sampleWorkspaceForms() creates it, and cleanup() drops it, so dialog pointers
    // must not be kept beyond a test.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of the answer to a forms GET whose op no other branch handles, which includes op=meta.
    // Read at request time, so it can be swapped between a failed load and the retry.
    QByteArray m_meta;
    int m_metaStatus = 200;
    // Zero answers at once; a positive value holds the meta back so that the loading state can be
    // looked at.
    int m_metaDelay = 0;
    /// Answers of the existing-items check by name ("*" for any other).
    QHash<QString, QByteArray> m_existingAnswers;
    // Holds back the answer for the name "ab" alone; checks for other names are answered at once
    // even while this is set.
    int m_existingDelay = 0;
    /// Answers of the form posts, used in turn (the last one stays).
    QList<KScript> m_answers;
    // Lives as long as the test object, so files written by one test stay until the whole run
    // ends; init() refuses to start a test when the folder could not be made.
    QTemporaryDir m_files;
    // Paths handed out one per picker call, front first. Once the list is empty the picker answers
    // as if nothing was chosen.
    QStringList m_picks;
    // Counts picker calls whether or not they gave a path, which lets a test show that a dismissed
    // chooser never reached the picker.
    int m_pickCalls = 0;

    // Builds a fresh environment and registers the handlers for both addresses. It also puts the
    // scripted members back to their defaults, because the test object is shared by the test
    // functions and one test's delay or answer would otherwise leak into the next. Call it first
    // and override members afterwards: anything set before the call is overwritten.
    void serve()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800), QStringList(), "pt");
        m_meta = kFlowMeta;
        m_metaStatus = 200;
        m_metaDelay = 0;
        m_answers = {KScript::json(200, R"({"ok":true})")};
        // Three answers picked by query: no operator needed for op=meta, an empty recent list, and
        // item 7 for whatever else is asked, such as action=item_details.
        m_env->server->on("GET", kFlowStock, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == QLatin1String("meta"))
                return KScript::json(200, R"({"ok":true,"operator_required":false})");
            if (request.queryValue("action") == QLatin1String("fetch_recent"))
                return KScript::json(200, R"({"ok":true,"items":[]})");
            return KScript::json(200, R"({"ok":true,"item":{"id":7,"name":"Parafuso M8"}})");
        });
        // Stands in for the scan lookup. The payload EMP-0042 alone is a badge and names an
        // operator; other payloads count as material. createOutcomes scans that badge to let a
        // held form go on.
        m_env->server->on("POST", kFlowStock, [](const KLocalHttpRequest &request) {
            if (flowField(flowForm(request), "qr_payload") == QLatin1String("EMP-0042"))
                return KScript::json(
                    200, R"({"ok":true,"kind":"badge","operator":{"name":"Ana Souza"}})");
            return KScript::json(200, R"({"ok":true,"kind":"material"})");
        });
        // The "*" entry must stay in the table, as the handler falls back to it for names without
        // an entry of their own. By default it reports that nothing similar is in stock.
        m_existingAnswers = {{"*", R"({"ok":true,"total":0,"ui":{"none":"Nada parecido"}})"}};
        m_existingDelay = 0;
        // Dispatches on op, with the meta as the last resort. A new kind of lookup needs its own
        // branch here, or it would be answered with the meta body.
        m_env->server->on("GET", kFlowForms, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == QLatin1String("existing")) {
                // The client writes blanks as "+".
                const QString q =
                    request.queryValue("q").replace(QLatin1Char('+'), QLatin1Char(' '));
                // The lookup uses the whole name, not a prefix, so "Barra" and "Barra chata 50×6"
                // need separate entries even when they give the same answer.
                KScript found =
                    KScript::json(200, m_existingAnswers.value(q, m_existingAnswers.value("*")));
                return m_existingDelay > 0 && q == QLatin1String("ab")
                           ? found.withDelay(m_existingDelay)
                           : found;
            }
            // The first type brings a stock type and a unit, the second neither. Picking the
            // second therefore shows what stays of the type already chosen in the dialog.
            if (request.queryValue("op") == QLatin1String("catalog_types"))
                return KScript::json(200, R"({"ok":true,"ui":{"types":"Tipos do catálogo"},"types":[
                    {"symbol":"FB","spec_name":"Barra chata","stock_type":"raw_material","unit_type":"m"},
                    {"symbol":"L","spec_name":"Cantoneira"}]})");
            if (request.queryValue("op") == QLatin1String("catalog_families"))
                return KScript::json(200, kFlowJisFamilies);
            // The family's spec_name arrives as the type parameter: "Chapa" gets the plate sizes,
            // and any other family the angle sizes.
            if (request.queryValue("op") == QLatin1String("catalog_family_sizes"))
                return KScript::json(200, request.queryValue("type") == QLatin1String("Chapa")
                                              ? kFlowJisPlate
                                              : kFlowJisAngle);
            // Builds 40 rows out of a claimed total of 120, which is what the "40 de 120" line is
            // checked against. Row 0 is id 501, label 50×6, thickness 6; row 39 is id 540, label
            // 50×45. Height and standard length are zero, so picking a row must leave those two
            // fields empty.
            if (request.queryValue("op") == QLatin1String("catalog_sizes")) {
                QByteArray rows;
                for (int i = 0; i < 40; ++i)
                    rows +=
                        (i ? "," : "") +
                        QStringLiteral(R"({"id":%1,"label":"50×%2","spec_name":"Barra chata 50×%2",
                        "thickness_mm":%2,"width_mm":50,"height_mm":0,"standard_length_mm":0,"material":"SS400"})")
                            .arg(501 + i)
                            .arg(6 + i)
                            .toUtf8();
                return KScript::json(
                    200, R"({"ok":true,"total":120,"ui":{"sizes":"Medidas","more":"%d de %d",
                    "skip":"Sem medida","applied":"Do catálogo"},"rows":[)" +
                             rows + "]}");
            }
            // The status and the body are set apart from each other, which allows both an HTTP
            // failure (500) and a refusal that arrives with status 200 and ok:false.
            KScript script = KScript::json(m_metaStatus, m_meta);
            return m_metaDelay > 0 ? script.withDelay(m_metaDelay) : script;
        });
        // The list must hold at least one answer, since first() on an empty list is not allowed.
        // With three answers the posts get the first, the second, the third, and then the third
        // again for as long as the dialog keeps sending.
        m_env->server->on("POST", kFlowForms, [this](const KLocalHttpRequest &) {
            return m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.first();
        });
        m_picks.clear();
        m_pickCalls = 0;
        // Replaces the real camera or gallery picker for the run. The kind of source asked for is
        // ignored, so these tests cannot tell camera from gallery by the answer; they go by the
        // chooser's button instead.
        dadiSetStockPhotoSource([this](QWidget *, KImageSource) {
            ++m_pickCalls;
            std::optional<QString> path;
            if (!m_picks.isEmpty())
                path = m_picks.takeFirst();
            return flowPicked(path);
        });
    }

    /// A file of `size` bytes in the test's folder.
    QString file(const QString &name, qint64 size)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        // A file that cannot be opened gives an empty path instead of failing the test here.
        if (!out.open(QIODevice::WriteOnly))
            return {};
        // The bytes are filler, not an image: the photo test looks at the size, the file name and
        // the amount that arrives.
        out.write(QByteArray(size, 'x'));
        return path;
    }

    // Decodes the form posts afresh from the request log, oldest first, leaving out the GETs to
    // the same address. The log spans the whole environment, so the count goes on when a test
    // opens a second dialog; compare with a count taken before the action rather than with a fixed
    // number.
    QList<FlowPairs> posts() const
    {
        QList<FlowPairs> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms)) {
            if (request.method == "POST")
                found.append(flowForm(request));
        }
        return found;
    }

    // Looks in the topmost overlay alone. It gives null when no overlay is open or when something
    // else, such as the photo chooser, lies above the dialog. The overlay host keeps ownership of
    // what is returned.
    template <typename Dialog>
    Dialog *dialog() const
    {
        KOverlayHost *host = m_env->overlays();
        return host->count() ? host->surfaceAt(host->count() - 1)->findChild<Dialog *>() : nullptr;
    }

    /// Opens the create dialog; the result lands in `result` (set once it closed).
    DadiStockCreateDialog *openCreate(std::shared_ptr<std::optional<std::optional<bool>>> result,
                                      kjson::Object prefill = {},
                                      std::shared_ptr<kjson::Object> created = {})
    {
        // The coroutine lambda captures nothing and takes what it needs as parameters. It is still
        // suspended when openCreate returns and the lambda object is gone, so captures would
        // dangle, while parameters live on in the coroutine frame. The host is held by QPointer,
        // which turns null if the window goes first.
        auto task = [](QPointer<QWidget> host, kjson::Object fill,
                       std::shared_ptr<std::optional<std::optional<bool>>> out,
                       std::shared_ptr<kjson::Object> made) -> QCoro::Task<void> {
            // Stays an empty function unless the test passed an object to fill, so the dialog is
            // also run without a listener for the created item.
            std::function<void(kjson::Object)> onCreated;
            if (made)
                onCreated = [made](kjson::Object item) { *made = std::move(item); };
            // The result has two levels. The outer optional is empty while the dialog is open; the
            // inner one is what the dialog returned: true after a save, false from Cancel or the
            // close button, and empty when Esc dismissed it. Hence the tests' has_value() for
            // "closed" and **result for the answer.
            QCoro::Task<std::optional<bool>> showing =
                showDadiStockCreate(host, DadiS("pt"), onCreated, std::move(fill));
            *out = co_await std::move(showing);
        };
        // Runs the task without waiting for its end, since that comes when the dialog closes and
        // the test first has to work with the open dialog.
        kDetach(task(m_env->window.get(), std::move(prefill), result, created),
                QStringLiteral("test"));
        // The outcome of the wait is not checked here. If the dialog did not show in time, the
        // next line returns null.
        kWaitFor([&] { return dialog<DadiStockCreateDialog>() != nullptr; });
        return dialog<DadiStockCreateDialog>();
    }

    // The counterpart of openCreate for the return dialog, with the same two-level result. The
    // item has to be the text of a JSON object, because the parse result is used without a check.
    DadiStockReturnDialog *openReturn(std::shared_ptr<std::optional<std::optional<bool>>> result,
                                      const QByteArray &item)
    {
        auto task =
            [](QPointer<QWidget> host, kjson::Object record,
               std::shared_ptr<std::optional<std::optional<bool>>> out) -> QCoro::Task<void> {
            QCoro::Task<std::optional<bool>> showing =
                showDadiStockReturn(host, DadiS("pt"), std::move(record));
            *out = co_await std::move(showing);
        };
        kDetach(task(m_env->window.get(), kjson::parse(item)->as_object(), result),
                QStringLiteral("test"));
        kWaitFor([&] { return dialog<DadiStockReturnDialog>() != nullptr; });
        return dialog<DadiStockReturnDialog>();
    }

    // Finds a descendant at any depth by type and object name, and gives null when there is none.
    // Several object names contain a type, category or unit, so finding such a widget also proves
    // that the dialog is in that state.
    template <typename T>
    static T *child(QWidget *in, const QString &name)
    {
        return in->findChild<T *>(name);
    }

    /// The steel-shape section's hand entry: the ordinary form for a raw-material type.
    static void handEntry(DadiStockCreateDialog *create)
    {
        // Waits for the button to be shown, not merely to exist, before clicking it. A failed
        // QVERIFY returns from this helper alone: the test is marked as failed, but its body goes
        // on running.
        QPushButton *custom = nullptr;
        QVERIFY(kWaitFor([&] {
            custom = create->findChild<QPushButton *>("dadi-stock-jis-custom");
            return custom && custom->isVisibleTo(create);
        }));
        custom->click();
    }

    // Imitates a user's choice. setCurrentIndex() does not emit activated(), which Qt keeps for
    // choices made by the user, so the signal is sent by hand. The value is matched against the
    // item data, not the visible text; an unknown value gives index -1 and empties the selection.
    static void choose(QComboBox *box, const QString &value)
    {
        const int index = box->findData(value);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

private Q_SLOTS:
    // Runs before each test function and before each data row of numbers(), so it does no more
    // than check the folder; the environment is left to the tests that need one.
    void init() { QVERIFY(m_files.isValid()); }
    void cleanup()
    {
        // Takes out the picker, whose lambda holds this object, before the environment goes. Qt
        // Test calls cleanup() after a failed test as well, so neither is carried into the next
        // one.
        dadiSetStockPhotoSource({});
        m_env.reset();
    }

    // The functions are called here, while the table is filled, and their answers are stored as
    // text; numbers() merely compares the two columns. Numbers and flags are turned into strings
    // to fit the same columns.
    void numbers_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        QTest::newRow("fmt nothing") << dadiStockFmtNum(std::nullopt) << "0";
        QTest::newRow("fmt whole") << dadiStockFmtNum(3.0) << "3";
        // Trailing zeros go, and small values keep the plain notation: 2.50 reads "2.5" and 0.0001
        // is not written with an exponent.
        QTest::newRow("fmt decimal") << dadiStockFmtNum(2.50) << "2.5";
        QTest::newRow("fmt tiny") << dadiStockFmtNum(0.0001) << "0.0001";
        // The limit belongs to the wide layout: at 560 the dimension fields stand in four columns,
        // just below it in two.
        QTest::newRow("columns 560") << QString::number(dadiStockDimColumns(560.0)) << "4";
        QTest::newRow("columns 559.9") << QString::number(dadiStockDimColumns(559.9)) << "2";
        // Read as the dialog reads its prefill values.
        const auto prefill = [](const char *key, const char *json) {
            // Builds an object with a single key from raw JSON text, so that a row controls the
            // JSON type too: 2.0 is a number, while "\"3\"" is a string.
            return DadiStockCreatePrefill::fromJson(
                kjson::parse(QByteArray("{\"") + key + "\":" + json + "}")->as_object());
        };
        const auto quantity = [&](const char *json) {
            return dadiStockPrefillQuantity(prefill("quantity", json).quantity)
                .value_or(QStringLiteral("<none>"));
        };
        QTest::newRow("prefill 2.0") << quantity("2.0") << "2";
        QTest::newRow("prefill 2.5") << quantity("2.5") << "2.5";
        // A quantity has to be a JSON number above zero to be taken over: the text "3" and the
        // number 0 both give none. Dimensions are read more loosely, as the rows below show, where
        // the text "12.50" counts.
        QTest::newRow("prefill text") << quantity("\"3\"") << "<none>";
        QTest::newRow("prefill zero") << quantity("0") << "<none>";
        const auto dimension = [&](const char *json) {
            // Index 0 is the thickness, the key that is filled on this line; the order is
            // thickness, width, height, length.
            const DadiStockCatalogMeasure measure =
                prefill("dimension_thickness", json).dimensions[0];
            return dadiStockFieldNumber(measure.number, measure.text);
        };
        QTest::newRow("dim text") << dimension("\"12.50\"") << "12.5";
        // A value that is negative, zero or not a number leaves the field empty instead of showing
        // what was given.
        QTest::newRow("dim negative") << dimension("\"-3\"") << "";
        QTest::newRow("dim word") << dimension("\"abc\"") << "";
        QTest::newRow("dim zero") << dimension("0") << "";
        QTest::newRow("dim comma") << dimension("\"7,5\"") << "7.5";
        QTest::newRow("decimal sent") << dadiStockDecimalText(" 1,5 ") << "1.5";
        // Text with both a point and a comma gives no value at all, whereas a single comma, as in
        // " 1,5 " above, is read as the decimal mark.
        QTest::newRow("thousands")
            << QString::number(dadiStockDecimal("1.000,5").has_value()) << "0";
        // Joins three labels so that one row covers a language; there is no separator, so the
        // expected text runs together too.
        QTest::newRow("labels jp")
            << dadiStockCamLabel("jp") + dadiStockGalLabel("jp") + dadiStockRemovePhotoLabel("jp")
            << "カメラギャラリー写真を削除";
        QTest::newRow("labels pt")
            << dadiStockCamLabel("pt") + dadiStockGalLabel("pt") + dadiStockRemovePhotoLabel("pt")
            << "CâmeraGaleriaRemover foto";
        // The tl row expects the English words.
        QTest::newRow("labels tl")
            << dadiStockCamLabel("tl") + dadiStockGalLabel("tl") + dadiStockRemovePhotoLabel("tl")
            << "CameraGalleryRemove photo";
    }
    void numbers()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    // Goes through a slow load, a load that fails with status 500, a retry that is refused with
    // ok:false, and a retry that succeeds. Both dialogs share one server log, so their meta
    // requests add up.
    void createLoadsItsMetaOrOffersARetry()
    {
        serve();
        // Must be set before the dialog opens. openCreate returns as soon as the dialog exists,
        // and the delay keeps the loading captions in place while they are checked.
        m_metaDelay = 400;
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(create);
        QCOMPARE(create->titleLabel()->text(), QString("Carregando…"));
        QCOMPARE(create->submitButton()->text(), QString("Carregando…"));
        QVERIFY(!create->submitButton()->isEnabled());
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QCOMPARE(m_env->server->requestsTo(kFlowForms).first().queryValue("op"), QString("meta"));
        QCOMPARE(create->titleLabel()->text(), QString("Novo item"));
        QCOMPARE(create->submitButton()->text(), QString("Cadastrar"));
        QCOMPARE(create->stockType().value_or(""), QString("consumable"));
        QVERIFY(create->typeChip("consumable")->selected());
        QVERIFY(!create->typeChip("tool")->selected());
        QCOMPARE(create->unitType().value_or(""), QString("pc"));
        QCOMPARE(create->quantityField()->text(), QString("1"));
        QVERIFY(create->nameField()->text().isEmpty());
        // Five entries came in the meta; the plain string among them is skipped.
        QCOMPARE(create->types().size(), 4);
        // The consumable profile: category lists and the size description, no dimensions.
        QVERIFY(create->specField()->isVisibleTo(create));
        QVERIFY(!create->dimensionGrid()->isVisibleTo(create));
        create->cancelButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(false));

        // A failed meta: the message and the retry, the submit stays off; Cancel works.
        m_metaDelay = 0;
        m_metaStatus = 500;
        // Empties the optional inside the shared pointer. Writing result.reset() would drop the
        // pointer itself, and the test would then read through null.
        result->reset();
        create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->metaFailed(); }));
        QWidget *failed = child<QWidget>(create, "dadi-stock-create-failed");
        QVERIFY(failed->isVisibleTo(create));
        QVERIFY(failed->findChild<QLabel *>()->text() == QString("Não foi possível carregar."));
        QCOMPARE(child<QPushButton>(create, "dadi-stock-create-retry")->text(),
                 QString("Tentar novamente"));
        QCOMPARE(create->titleLabel()->text(), QString("Carregando…"));
        QVERIFY(!create->submitButton()->isEnabled());
        // A refused meta fails alike; the retry then loads.
        m_metaStatus = 200;
        // Status 200 with ok:false counts as a failed load just like the 500 did.
        m_meta = R"({"ok":false})";
        child<QPushButton>(create, "dadi-stock-create-retry")->click();
        // Waits for the request count as well as the failed state, because metaFailed() was
        // already true from the attempt before. Three requests are the first dialog's load, this
        // dialog's load and the first retry.
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kFlowForms).size() == 3 && create->metaFailed();
        }));
        m_meta = kFlowMeta;
        child<QPushButton>(create, "dadi-stock-create-retry")->click();
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QVERIFY(!failed->isVisibleTo(create));
        QVERIFY(create->submitButton()->isEnabled());
        create->closeButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(false));
    }

    // Follows one ordinary save from typed text to posted form and back to the caller's object.
    void createSendsTheFormUnderTheOperator()
    {
        serve();
        // With the operator known beforehand, the form goes out on the first click instead of
        // waiting for a badge.
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        auto created = std::make_shared<kjson::Object>();
        m_answers = {KScript::json(200, R"({"ok":true,"item":{"id":7,"name":"Parafuso M8"}})")};
        DadiStockCreateDialog *create = openCreate(result, {}, created);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        choose(child<QComboBox>(create, "dadi-stock-create-category"), "fix");
        QCOMPARE(create->category().value_or(""), QString("fix"));
        // The blanks around the specification and the name, and the comma in the quantity, are
        // there to be normalised: the post carries "Zincado", "Parafuso M8" and 1.5.
        create->specField()->edit()->setText("Zincado ");
        create->nameField()->edit()->setText(" Parafuso M8 ");
        create->quantityField()->edit()->setText("1,5");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(true));
        QCOMPARE(posts().size(), 1);
        // Compares the entire form. Fields with nothing chosen, such as the map zone and the
        // subcategory, are still sent, but empty, and no dimension fields appear because the
        // consumable profile has none.
        QCOMPARE(
            flowJoined(posts().first()),
            QString("action=create_item, stock_create_contract=2, map_zone_id=, "
                    "stock_type=consumable, quantity=1.5, name=Parafuso M8, unit_type=pc, "
                    "material_category=fix, material_subcategory=, specification_text=Zincado, "
                    "operator_capable=1, operator_payload=EMP-0042"));
        // Without a photo the form is sent as ordinary form data; the photo test below shows the
        // multipart case.
        QVERIFY(!m_env->server->lastTo(kFlowForms)->header("content-type").startsWith("multipart"));
        // The item from the server's answer reached the onCreated callback, which moved it into
        // this object.
        QCOMPARE(kjson::integer(*created, "id"), 7);
    }

    // Shows which entries are refused in the form itself, before anything is posted, and then
    // which unusual ones are accepted.
    void createChecksItsFields()
    {
        serve();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->chooseType("raw_material");
        // Choosing the raw material opens the steel-shape section; the ordinary name and dimension
        // fields are shown after its hand entry is clicked.
        handEntry(create);
        create->nameField()->edit()->setText("Chapa");
        QVERIFY(create->dimensionGrid()->isVisibleTo(create));
        QVERIFY(!create->specField()->isVisibleTo(create));
        QCOMPARE(child<QLabel>(create, "dadi-stock-create-dimensions")->text(), QString("Medidas"));
        DadiStockField *thickness = create->dimensionFields().first();
        // Fills three fields, submits and returns their messages in the order quantity, name,
        // thickness, joined by "|". An empty place means no message, so "Quantidade inválida||"
        // says that the quantity alone was refused.
        const auto attempt = [&](const QString &quantity, const QString &name, const QString &dim) {
            create->quantityField()->edit()->setText(quantity);
            create->nameField()->edit()->setText(name);
            thickness->edit()->setText(dim);
            create->submitButton()->click();
            kDrainEvents();
            return create->quantityField()->shownMessage() + QLatin1Char('|') +
                   create->nameField()->shownMessage() + QLatin1Char('|') +
                   thickness->shownMessage();
        };
        QCOMPARE(attempt("", "Chapa", ""), QString("Quantidade inválida||"));
        QCOMPARE(attempt("1e9", "Chapa", ""), QString("Quantidade inválida||"));
        // One submit reports more than one field: the name made of blanks and the thickness with
        // two separators both get their message.
        QCOMPARE(attempt("1", "   ", "1.000,5"), QString("|Informe o nome|Medida inválida"));
        QCOMPARE(attempt("1", "Chapa", "-1"), QString("||Medida inválida"));
        QCOMPARE(attempt("1", "Chapa", "NaN"), QString("||Medida inválida"));
        // None of the refused attempts reached the server, so the post found further down belongs
        // to the accepted entries.
        QVERIFY(posts().isEmpty());
        // Acceptable entries go out (and the dialog closes).
        create->quantityField()->edit()->setText("0");
        // A quantity of 0 passes in the ordinary form, although the steel-shape section refuses it
        // in steelShapeChoices. The large thickness must arrive digit for digit, without an
        // exponent.
        thickness->edit()->setText("100000000");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(flowField(posts().last(), "dimension_thickness"), QString("100000000"));
        QCOMPARE(flowField(posts().last(), "dimension_length"), QString(""));
        QCOMPARE(flowField(posts().last(), "quantity"), QString("0"));
        // The raw material's profile decides which fields are sent at all: the untouched length
        // goes out empty, while the specification and the category are left out of the form.
        QCOMPARE(flowField(posts().last(), "specification_text"), QString("<absent>"));
        QCOMPARE(flowField(posts().last(), "material_category"), QString("<absent>"));
    }

    // Checks the chooser, the size limit and the posted photo part. Picks go through the source
    // that serve() installed.
    void createTakesOnePhotoOfAtMostThreeMegabytes()
    {
        serve();
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QPushButton *photo = child<QPushButton>(create, "dadi-stock-create-photo");
        QCOMPARE(photo->text(), QString("Câmera"));
        // The chooser left without a choice asks no picker.
        photo->click();
        // Surface 0 is the dialog and surface 1 the chooser above it, so a count of two means that
        // the chooser is open.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 2; }));
        QVERIFY(child<QPushButton>(m_env->overlays()->surfaceAt(1), "dadi-stock-photo-gallery"));
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        kDrainEvents();
        QCOMPARE(m_pickCalls, 0);

        // The limit is 3 × 1024 × 1024 = 3,145,728 bytes and is inclusive: the first file has
        // exactly that size, the second one byte more.
        const QString fits = file("IMG_1.jpg", 3'145'728);
        const QString big = file("IMG_2.jpg", 3'145'729);
        m_picks = {fits, big};
        for (int i = 0; i < 2; ++i) {
            photo->click();
            QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 2; }));
            child<QPushButton>(m_env->overlays()->surfaceAt(1), "dadi-stock-photo-gallery")
                ->click();
            // The count rises when the picker is called, which is before the dialog has dealt with
            // the path; draining the events lets that finish before the next round.
            QVERIFY(kWaitFor([&] { return m_pickCalls == i + 1; }));
            kDrainEvents();
        }
        // A refused second file does not push out the first: the accepted photo stays chosen while
        // the limit's message is shown.
        QCOMPARE(create->photo().value_or(""), fits);
        QCOMPARE(create->error().value_or(""), QString("Até 3 MB"));
        QVERIFY(child<QLabel>(create, "dadi-stock-create-error")->isVisibleTo(create));
        QVERIFY(child<QPushButton>(create, "dadi-stock-create-photo-remove")->isVisibleTo(create));

        create->nameField()->edit()->setText("Luva");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        // Keeps its own copy of the request, as the parts are decoded from it in the lines that
        // follow.
        const KLocalHttpRequest sent = *m_env->server->lastTo(kFlowForms);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(sent);
        QVERIFY(parts);
        const KSamplePart *part = kSamplePart(*parts, "photo");
        QVERIFY(part && part->file);
        QCOMPARE(part->fileName, QString("IMG_1.jpg"));
        // The file arrives whole, and as the last part, behind the text fields.
        QCOMPARE(part->value.size(), 3'145'728);
        QCOMPARE(parts->last().name, QString("photo"));
        QCOMPARE(flowField(flowForm(sent), "operator_payload"), QString("EMP-0042"));
    }

    // Six scripted answers are used in order. The first asks for a badge, and the second refuses
    // the form that is sent again after the scan. The third refuses with a text, the fourth fails
    // with status 500, and the fifth asks for a badge that is not given. The sixth would save and
    // close the dialog, so an unwanted extra post would show in the last check.
    void createOutcomes()
    {
        serve();
        // An operator left over from an earlier test would be sent along with the first post,
        // which is expected to carry none.
        StockOperator::instance().clear();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        m_answers = {
            KScript::json(200, R"({"ok":false,"operator_required":true,"error":"Crachá"})"),
            KScript::json(200, R"({"ok":false})"),
            KScript::json(200, R"({"ok":false,"error":"Nome duplicado"})"),
            KScript::json(500, R"({"ok":false,"error":"boom"})"),
            KScript::json(200, R"({"ok":false,"operator_required":true})"),
            KScript::json(200, R"({"ok":true})")};
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->nameField()->edit()->setText("Parafuso");
        // The server asks for an operator: the badge goes to the dialog's own bar.
        create->submitButton()->click();
        // The dialog stays busy while it waits for the badge; no further click is needed after the
        // scan.
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        QVERIFY(create->busy());
        QCOMPARE(StockOperator::instance().currentStation(), create->station());
        // The scan posts to the stock address, where the handler knows this payload as a badge.
        // The wait that follows then expects two forms: the one first refused and the one sent
        // again with the operator.
        kAwait(create->station()->scanText("EMP-0042"));
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !create->busy(); }));
        QCOMPARE(flowField(posts().at(0), "operator_payload"), QString("<absent>"));
        QCOMPARE(flowField(posts().at(1), "operator_payload"), QString("EMP-0042"));
        // The refusal carried no text of its own, so the dialog shows generic_error from the
        // meta's captions.
        QCOMPARE(create->error().value_or(""), QString("Falhou"));
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 3 && !create->busy(); }));
        QCOMPARE(create->error().value_or(""), QString("Nome duplicado"));
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 4 && !create->busy(); }));
        // For an HTTP failure the body's text "boom" is not shown; the general message takes its
        // place, and the typed name is kept for another try.
        QCOMPARE(create->error().value_or(""), QString("Não foi possível carregar."));
        QCOMPARE(create->nameField()->text(), QString("Parafuso"));
        // Asked again and abandoned: idle and silent.
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return StockOperator::instance().waiting(); }));
        // Clearing the operator ends the pending wait. The dialog then becomes idle without a
        // message and stays open.
        StockOperator::instance().clear();
        QVERIFY(kWaitFor([&] { return !create->busy(); }));
        QVERIFY(!create->error());
        QVERIFY(!result->has_value());
    }

    // Covers the dialog's size, what a type change keeps, and how closing behaves during and after
    // a request.
    void createWhileBusyAndAcrossTypes()
    {
        serve();
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QWidget *surface = m_env->overlays()->surfaceAt(0);
        QVERIFY(surface->width() <= 800);
        // The window is 1000 by 800. The dialog takes 800 of the width and the full height less
        // 48, so 752.
        QCOMPARE(surface->width(), 800);
        QCOMPARE(surface->height(), 800 - 48);

        // A type change drops the subcategory and keeps the category.
        choose(child<QComboBox>(create, "dadi-stock-create-category"), "fix");
        // The box's object name contains the type and the category. After each change it has to be
        // looked up again, because a box of another name takes its place.
        QComboBox *sub = child<QComboBox>(create, "subcategory-consumable-fix");
        QVERIFY(sub && sub->isEnabled());
        choose(sub, "nut");
        QCOMPARE(create->subcategory().value_or(""), QString("nut"));
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-tool")->click();
        QCOMPARE(create->stockType().value_or(""), QString("tool"));
        QVERIFY(!create->subcategory());
        QCOMPARE(create->category().value_or(""), QString("fix"));
        QVERIFY(child<QComboBox>(create, "subcategory-tool-fix"));
        choose(child<QComboBox>(create, "dadi-stock-create-category"), "paint");
        sub = child<QComboBox>(create, "subcategory-tool-paint");
        // The meta lists no subcategories for "paint", so the box is disabled and its single row
        // shows a hint.
        QVERIFY(sub && !sub->isEnabled());
        QCOMPARE(sub->count(), 1);
        QCOMPARE(sub->itemText(0), QString("Escolha a categoria"));

        // The raw types fill the window, the tiles wait behind the back button; back to a tool,
        // at most 800 wide again.
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-raw_material")->click();
        QVERIFY(create->fullScreen());
        QCOMPARE(surface->geometry(), m_env->window->rect());
        QVERIFY(!create->typeChip("tool")->isVisibleTo(create));
        // Going back to the tiles leaves the steel-shape section but not the full window; the size
        // changes once a type that is not raw is chosen.
        child<QPushButton>(create, "dadi-stock-create-types-back")->click();
        QVERIFY(create->typesOpen() && !create->jisActive());
        QVERIFY(create->fullScreen());
        QVERIFY(create->typeChip("tool")->isVisibleTo(create));
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-tool")->click();
        QVERIFY(!create->typesOpen());
        QVERIFY(!create->fullScreen());
        QCOMPARE(surface->width(), 800);

        // Busy: Esc, the close button and Cancel do nothing.
        m_answers = {KScript::json(200, R"({"ok":true})").withDelay(800)};
        // The delay keeps the request under way while the three attempts to close are made; with
        // an immediate answer the dialog could close on its own first.
        create->nameField()->edit()->setText("Broca");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return create->busy(); }));
        QVERIFY(create->progress()->isVisibleTo(create));
        QVERIFY(!create->cancelButton()->isEnabled());
        QVERIFY(!create->nameField()->edit()->isEnabled());
        QTest::keyClick(create, Qt::Key_Escape);
        create->closeButton()->click();
        create->cancelButton()->click();
        kDrainEvents();
        // The single overlay is still there, so none of the attempts closed it. The server's
        // answer does so afterwards, with true.
        QCOMPARE(m_env->overlays()->count(), 1);
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(true));

        // Idle, back dismisses it without a result.
        result->reset();
        create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        // The same key that was ignored during the request now closes the dialog. Its result is
        // empty, unlike the false given by Cancel.
        QTest::keyClick(create->nameField()->edit(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(!result->value());
    }

    // Mixes usable and unusable values. Numbers and numeric text are taken over in display form
    // (2.0 becomes "2", "12.50" becomes "12.5"), the negative and the wordy dimension leave their
    // fields empty, and an unknown type falls back to the default type of the meta. The unit is
    // kept.
    void createPrefill()
    {
        serve();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(
            result, kjson::parse(R"({"name":"Tubo","quantity":2.0,"dimension_thickness":"12.50",
                "dimension_width":"-3","dimension_height":"abc","dimension_length":3000,
                "stock_type":"unknown","unit_type":"kg"})")
                        ->as_object());
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QCOMPARE(create->nameField()->text(), QString("Tubo"));
        QCOMPARE(create->quantityField()->text(), QString("2"));
        QStringList dims;
        // Read in the order thickness, width, height, length. The fields hold their values even
        // though the consumable profile does not show the grid.
        for (DadiStockField *field : create->dimensionFields())
            dims.append(field->text());
        QCOMPARE(dims, QStringList({"12.5", "", "", "3000"}));
        QCOMPARE(create->stockType().value_or(""), QString("consumable"));
        QCOMPARE(create->unitType().value_or(""), QString("kg"));
        // The unit box's object name ends with the unit, so finding this one confirms the choice
        // in the widget too.
        QVERIFY(child<QComboBox>(create, "dadi-stock-create-unit-kg"));
    }

    // Opens the real stock screen and creates two items from it, to see which requests the screen
    // makes after a save. The first answer names item 7, the second names no item.
    void createdItemShowsOnTheStockScreen()
    {
        serve();
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        m_answers = {KScript::json(200, R"({"ok":true,"item":{"id":7}})"),
                     KScript::json(200, R"({"ok":true})")};
        auto opened = KNav::instance().open("dadi_stock_qr");
        Q_UNUSED(opened);
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        auto *screen = qobject_cast<DadiStockQrScreen *>(KScreen::within(m_env->top()));
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->findChild<QPushButton *>("dadi-stock-qr-create"); }));
        // Lists the screen's reads in order, as the action with the item id behind it. Requests
        // that carry an op, such as the meta, are left out because they are not part of the
        // expected sequence.
        const auto stockGets = [&] {
            QStringList seen;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowStock)) {
                if (request.method == "GET" && request.queryValue("op").isEmpty())
                    seen.append(request.queryValue("action") +
                                (request.queryValue("item_id").isEmpty()
                                     ? QString()
                                     : QLatin1Char(':') + request.queryValue("item_id")));
            }
            return seen;
        };
        // Waits for the screen's first list, so that the later ones can be put down to the two
        // saves.
        QVERIFY(kWaitFor([&] { return stockGets() == QStringList({"fetch_recent"}); }));
        for (int round = 0; round < 2; ++round) {
            screen->findChild<QPushButton *>("dadi-stock-qr-create")->click();
            DadiStockCreateDialog *create = nullptr;
            QVERIFY(kWaitFor([&] {
                create = dialog<DadiStockCreateDialog>();
                return create && create->meta().has_value();
            }));
            create->nameField()->edit()->setText("Parafuso M8");
            create->submitButton()->click();
            QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        }
        // The saved item with an id makes the screen fetch its details and then the list; the one
        // without an id leads to the list alone. That gives four reads in all.
        QVERIFY(kWaitFor([&] {
            return stockGets() ==
                   QStringList({"fetch_recent", "item_details:7", "fetch_recent", "fetch_recent"});
        }));
    }

    // Tests the panel's two pure functions, without a server or a window.
    void existingHelpers()
    {
        // Placeholders are filled in order whether they are %s or %d, and the values are strings
        // in both cases. A place without a value becomes empty, and surplus values are ignored.
        QCOMPARE(stockExistingFmt("%s in stock (%d)", {"Bar", "3"}), QString("Bar in stock (3)"));
        QCOMPARE(stockExistingFmt("%s in stock (%d)", {"Bar"}), QString("Bar in stock ()"));
        QCOMPARE(stockExistingFmt("%s", {"a", "b"}), QString("a"));
        // Each item fails a different condition. Item 1 sits in a group with score 79, one below
        // the limit of 80; item 3 is not an exact size; item 4 has another type. An empty type
        // switches the type condition off, so item 4 then counts beside item 2.
        const auto answer = DadiStockExistingPage::fromJson(kjson::parse(R"({"groups":[
            {"score":79,"items":[{"id":1,"size_exact":true,"stock_type":"raw_material"}]},
            {"score":80,"items":[{"id":2,"size_exact":true,"stock_type":"raw_material"},
                                 {"id":3,"size_exact":false,"stock_type":"raw_material"},
                                 {"id":4,"size_exact":true,"stock_type":"tool"}]}]})")
                                                                ->as_object());
        const auto ids = [&](const QString &type) {
            QList<qint64> found;
            for (const DadiStockExistingItem &item : stockExistingExactItems(answer, type))
                found.append(item.id);
            return found;
        };
        QCOMPARE(ids("raw_material"), QList<qint64>({2}));
        QCOMPARE(ids(""), QList<qint64>({2, 4}));
        // No answer yet is treated as no matches.
        QVERIFY(stockExistingExactItems(std::nullopt, "").isEmpty());
    }

    // Follows the delayed check while the name changes: too short, typed quickly, overtaken by a
    // newer name, refused, and without a connection.
    void existingCheckFollowsTheName()
    {
        serve();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        // Collects the queries of the existing-items checks in the order sent, so both their
        // number and their wording can be compared.
        const auto checks = [&] {
            QStringList sent;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms)) {
                if (request.queryValue("op") == QLatin1String("existing"))
                    sent.append(KScreenTestEnv::ownQuery(request));
            }
            return sent;
        };
        // One character sends nothing; "ab" then "abc" within the wait send one request.
        QTest::keyClicks(create->nameField()->edit(), "a");
        QVERIFY(kSettle());
        QVERIFY(checks().isEmpty());
        QVERIFY(!create->existingPanel()->isVisibleTo(create));
        // The name passes through "ab" and ends at "abc" in one go; the shorter name must not get
        // a request of its own.
        QTest::keyClicks(create->nameField()->edit(), "bc");
        QVERIFY(kWaitFor([&] { return checks().size() == 1 && create->existing(); }));
        // Once no check waits to go out and every answer is in, nothing more was asked.
        const auto noneDue = [&] {
            // Looks for a running QTimer anywhere below the dialog. Counting requests while one
            // still runs could miss a check that is about to be sent.
            const QList<QTimer *> timers = create->findChildren<QTimer *>();
            return std::none_of(timers.begin(), timers.end(),
                                [](const QTimer *timer) { return timer->isActive(); });
        };
        QVERIFY(kWaitFor(noneDue));
        QVERIFY(kSettle());
        // The query carries the chosen type and the specification next to the name, and the
        // specification is sent even when empty.
        QCOMPARE(checks(), QStringList({"op=existing&q=abc&stock_type=consumable&specification="}));
        QVERIFY(child<QWidget>(create, "dadi-stock-existing-none")->isVisibleTo(create));
        // A caret move changes no query.
        create->nameField()->edit()->setCursorPosition(1);
        QVERIFY(kWaitFor(noneDue));
        QVERIFY(kSettle());
        QCOMPARE(checks().size(), 1);
        // The answer for "ab", held while the name became "a", is dropped.
        m_existingDelay = 600;
        create->nameField()->edit()->setText("ab");
        QVERIFY(kWaitFor([&] { return checks().size() == 2; }));
        // The second request is already under way at this point and its answer is being held. With
        // one character left there is nothing to check, so the panel hides at once, and the late
        // answer must not bring it back.
        create->nameField()->edit()->setText("a");
        QVERIFY(kWaitFor([&] { return !create->existingPanel()->isVisibleTo(create); }));
        QVERIFY(kSettle());
        QVERIFY(!create->existing());
        QVERIFY(!create->existingPanel()->isVisibleTo(create));
        // A refusal and a lost connection show in the orange line; the last answer stays.
        m_existingDelay = 0;
        // This answer has no texts of its own and becomes the last accepted one. The refusal that
        // follows does bring a text, "Falhou: %s", yet the label is expected to read plain
        // "error".
        m_existingAnswers.insert("abcd", R"({"ok":true,"total":0})");
        m_existingAnswers.insert("abcde", R"({"ok":false,"ui":{"error":"Falhou: %s"}})");
        create->nameField()->edit()->setText("abcd");
        QVERIFY(kWaitFor([&] { return create->existing().has_value(); }));
        create->nameField()->edit()->setText("abcde");
        QVERIFY(kWaitFor([&] { return create->existingError().has_value(); }));
        QCOMPARE(*create->existingError(), QString("error"));
        QCOMPARE(child<QLabel>(create, "dadi-stock-existing-error-text")->text(), QString("error"));
        QVERIFY(create->existing().has_value());
        // From here on nothing can be answered in this test. The next check ends as "network", and
        // its wait gets a longer limit than the others.
        m_env->server->stop();
        create->nameField()->edit()->setText("abcdef");
        QVERIFY(kWaitFor(
            [&] { return create->existingError() == std::optional<QString>("network"); }, 8000));
    }

    // Covers the panel's groups, taking over a name, the question before saving a duplicate, and
    // the type filter.
    void existingPanelAndDuplicates()
    {
        serve();
        // The raw string needs the J delimiter because its text contains a closing parenthesis
        // followed by a quote, in "%s %s (%s)", which would end a plain raw string there. Group g1
        // claims 10 items but lists 7, so both kinds of "more" line can appear.
        m_existingAnswers.insert("Barra",
                                 R"J({"ok":true,"total":12,"total_in_type":9,"can_adjust":false,
          "type_counts":[{"stock_type":"consumable","count":9,"label":"Consumível"}],
          "ui":{"show_more":"Mais %d","more_hidden":"+%d ocultos","size_exists":"Já existe",
                "size_exists_confirm":"%s %s (%s)","back":"Voltar","save_anyway":"Salvar assim",
                "model_applied":"Nome aplicado","filter_type":"Tipo","all_types":"Todos"},
          "groups":[
            {"key":"g1","name":"Barra chata","count":10,"score":80,"items":[
              {"id":5,"name":"Barra chata 50×6","spec":"50×6","size_exact":true,"stock_type":"consumable",
               "current_stock_label":"48 m"},
              {"id":6},{"id":7},{"id":8},{"id":9},{"id":10},{"id":11,"name":""}]},
            {"key":"g2","name":"Barra redonda","items":[{"id":12}]},
            {"key":"g3","name":"Tubo","items":[{"id":13}]}]})J");
        // Taking over item 5's name starts a check under that longer name, which has to find the
        // same groups for the comparison further down.
        m_existingAnswers.insert("Barra chata 50×6", m_existingAnswers.value("Barra"));
        m_answers = {KScript::json(200, R"({"ok":true})")};
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->nameField()->edit()->setText("Barra");
        QVERIFY(kWaitFor([&] { return create->existing().has_value(); }));
        kDrainEvents();
        // Picks the visible group boxes by the start of their object name, afresh on each call, as
        // a new answer may rebuild them.
        const auto groups = [&] {
            QList<QWidget *> found;
            for (QWidget *group : create->existingPanel()->findChildren<QWidget *>()) {
                if (group->objectName().startsWith("dadi-stock-existing-group-") &&
                    group->isVisibleTo(create))
                    found.append(group);
            }
            return found;
        };
        const auto rows = [&](QWidget *group) {
            int shown = 0;
            for (QWidget *row : group->findChildren<QWidget *>("dadi-stock-existing-item"))
                shown += row->isVisibleTo(create) ? 1 : 0;
            return shown;
        };
        QCOMPARE(groups().size(), 3);
        QVERIFY(groups().at(0)->property("open").toBool());
        QVERIFY(!groups().at(1)->property("open").toBool());
        // Six of the seven listed items are shown at first and the button offers the last one.
        // After the click the remaining line counts what the answer did not list: 10 - 7 = 3.
        QCOMPARE(rows(groups().at(0)), 6);
        QCOMPARE(child<QPushButton>(groups().at(0), "dadi-stock-existing-show-more")->text(),
                 QString("Mais 1"));
        QVERIFY(child<QWidget>(create, "dadi-stock-existing-warning")->isVisibleTo(create));
        // The answer says can_adjust is false, and the panel then offers no such button.
        QVERIFY(!child<QPushButton>(create, "dadi-stock-existing-entry"));
        child<QPushButton>(groups().at(0), "dadi-stock-existing-show-more")->click();
        kDrainEvents();
        QCOMPARE(rows(groups().at(0)), 7);
        QCOMPARE(child<QLabel>(groups().at(0), "dadi-stock-existing-more-hidden")->text(),
                 QString("+3 ocultos"));
        // Opens the second group by hand; further down it must still be open after the next
        // answer.
        child<QToolButton>(groups().at(1), "dadi-stock-existing-toggle")->click();
        kDrainEvents();
        QVERIFY(groups().at(1)->property("open").toBool());

        // Its name taken over: the flipped group stays open with the new answer.
        const auto existingChecks = [&] {
            int sent = 0;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms))
                sent += request.queryValue("op") == QLatin1String("existing") ? 1 : 0;
            return sent;
        };
        // Taken before the click, so the wait below can ask for exactly one more check.
        const int before = existingChecks();
        QPushButton *model = nullptr;
        // Takes the first visible button of the group, which belongs to item 5.
        for (QPushButton *button :
             groups().at(0)->findChildren<QPushButton *>("dadi-stock-existing-use-model")) {
            if (button->isVisibleTo(create) && !model)
                model = button;
        }
        model->click();
        QCOMPARE(create->nameField()->text(), QString("Barra chata 50×6"));
        QCOMPARE(m_env->snack(), QString("Nome aplicado"));
        // A sent request is not enough here: the groups may be read once the answer is in as well.
        QVERIFY(
            kWaitFor([&] { return existingChecks() == before + 1 && !create->existingLoading(); }));
        kDrainEvents();
        QCOMPARE(groups().size(), 3);
        QVERIFY(groups().at(1)->property("open").toBool());
        // An item with an empty name is no model, and the name already in the field stays.
        create->useExistingAsModel(
            DadiStockExistingItem::fromJson(kjson::parse(R"({"id":11,"name":""})")->as_object()));
        QCOMPARE(create->nameField()->text(), QString("Barra chata 50×6"));

        // The exact item asks before saving; back sends nothing, save anyway sends.
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 2; }));
        QWidget *ask = m_env->overlays()->surfaceAt(1);
        // The confirm text fills "%s %s (%s)" with the item's name, its spec and its stock label.
        QCOMPARE(child<QLabel>(ask, "dadi-stock-existing-confirm-text")->text(),
                 QString("Barra chata 50×6 50×6 (48 m)"));
        child<QPushButton>(ask, "dadi-stock-existing-back")->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        kDrainEvents();
        QVERIFY(posts().isEmpty());
        // Going back is not remembered: the next submit asks the same question again.
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 2; }));
        child<QPushButton>(m_env->overlays()->surfaceAt(1), "dadi-stock-existing-save-anyway")
            ->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QCOMPARE(posts().size(), 1);

        // The type filter: all types drops the type from the query; none in the type.
        result->reset();
        // Four similar items exist, none of them in the chosen type, so the panel reports the
        // other types' total.
        m_existingAnswers.insert(
            "Tubo",
            R"({"ok":true,"total":4,"total_in_type":0,"ui":{"none_in_type":"Outros tipos: %d"}})");
        create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->nameField()->edit()->setText("Tubo");
        QVERIFY(kWaitFor([&] { return create->existing().has_value(); }));
        kDrainEvents();
        QCOMPARE(child<QLabel>(create, "dadi-stock-existing-none-in-type")->text(),
                 QString("Outros tipos: 4"));
        child<QPushButton>(create, "dadi-stock-existing-all-types")->click();
        // Searches the whole log for a query without stock_type, because other requests may have
        // been sent in between.
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms)) {
                if (KScreenTestEnv::ownQuery(request) ==
                    QString("op=existing&q=Tubo&specification="))
                    return true;
            }
            return false;
        }));
        // Open leaves for the item: the dialog closes with false; without an id nothing.
        create->openExisting(DadiStockExistingItem());
        kDrainEvents();
        QVERIFY(!result->has_value());
        create->openExisting(
            DadiStockExistingItem::fromJson(kjson::parse(R"({"id":5})")->as_object()));
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(false));
    }

    // Goes from the type suggestions to a size and then to the posted catalog link, and shows
    // which later actions drop that link.
    void catalogSuggestsTypesAndSizes()
    {
        serve();
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        // The refusal keeps the dialog open, so the same dialog can submit several times and each
        // form can be examined.
        m_answers = {KScript::json(200, R"({"ok":false,"error":"Recusado"})")};
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        const auto lookups = [&] {
            QStringList sent;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms)) {
                if (request.queryValue("op").startsWith(QLatin1String("catalog")))
                    sent.append(KScreenTestEnv::ownQuery(request));
            }
            return sent;
        };
        m_env->window->activateWindow();
        // The suggestions start when the name field gets the focus, and a widget receives focus
        // events while its window is the active one.
        QApplication::setActiveWindow(m_env->window.get());
        create->nameField()->edit()->setFocus();
        QVERIFY(kWaitFor([&] { return create->catalogTypes().size() == 2; }));
        QCOMPARE(lookups(), QStringList({"op=catalog_types&q=&limit=8"}));
        QPushButton *flat = nullptr;
        QVERIFY(kWaitFor([&] {
            flat = child<QPushButton>(create, "dadi-stock-catalog-type-Barra chata");
            return flat && flat->isVisibleTo(create);
        }));
        // A leftover typed value: picking a type has to clear it, or the old thickness would be
        // saved with the new type.
        create->dimensionFields().at(0)->edit()->setText("9");
        flat->click();
        QCOMPARE(create->nameField()->text(), QString("Barra chata"));
        QCOMPARE(create->dimensionFields().at(0)->text(), QString());
        QCOMPARE(create->stockType().value_or(""), QString("raw_material"));
        QCOMPARE(create->unitType().value_or(""), QString("m"));
        QVERIFY(kWaitFor([&] { return create->catalogSizes().size() == 40; }));
        // The blank in the type is sent as "+", and the limit matches the 40 rows that the server
        // returns.
        QCOMPARE(lookups().last(), QString("op=catalog_sizes&type=Barra+chata&q=&limit=40"));
        kDrainEvents();
        QCOMPARE(child<QLabel>(create, "dadi-stock-catalog-more")->text(), QString("40 de 120"));

        child<QPushButton>(create, "dadi-stock-catalog-size-501")->click();
        QCOMPARE(create->nameField()->text(), QString("Barra chata 50×6"));
        QStringList dims;
        for (DadiStockField *field : create->dimensionFields())
            dims.append(field->text());
        // The row's zero height and zero length appear as empty fields, not as "0".
        QCOMPARE(dims, QStringList({"6", "50", "", ""}));
        QCOMPARE(create->catalogApplied(), QString("Do catálogo · 50×6"));
        QVERIFY(child<QLabel>(create, "dadi-stock-catalog-applied")->isVisibleTo(create));
        // Submits and returns the newest form. It waits until one more post is logged and the
        // dialog is idle again, since a submit during a running request would be lost.
        const auto sent = [&] {
            const int before = posts().size();
            create->submitButton()->click();
            kWaitFor([&] { return posts().size() == before + 1 && !create->busy(); });
            return posts().last();
        };
        FlowPairs form = sent();
        QCOMPARE(flowField(form, "linked_material_catalog_id"), QString("501"));
        // The row's material is posted in the model field, next to the id of the row.
        QCOMPARE(flowField(form, "model"), QString("SS400"));
        // Under a type that is not raw the link stays home.
        create->chooseType("tool");
        // The dialog still holds the link, but sends it for a raw type alone.
        QCOMPARE(flowField(sent(), "linked_material_catalog_id"), QString("<absent>"));
        // A raw tile opens the steel-shape section; its hand entry leads back to the form.
        create->chooseType("raw_material");
        QVERIFY(create->jisActive());
        // The section has no chosen size yet, so there is nothing to save until one is picked or
        // the hand entry is used.
        QVERIFY(!create->submitButton()->isEnabled());
        handEntry(create);
        QVERIFY(!create->jisActive());
        // One typed letter drops the note and the link, and looks types up again.
        const int typeLookups = lookups().size();
        QTest::keyClicks(create->nameField()->edit(), "x");
        QVERIFY(create->catalogApplied().isEmpty());
        QCOMPARE(create->linkedCatalogId(), 0);
        QVERIFY(kWaitFor([&] { return lookups().size() == typeLookups + 1; }));
        QCOMPARE(flowField(sent(), "linked_material_catalog_id"), QString("<absent>"));
        // Skipping the size keeps the type alone.
        create->pickCatalogType(create->catalogTypes().at(1));
        QVERIFY(kWaitFor([&] { return !create->catalogSizes().isEmpty(); }));
        QCOMPARE(create->stockType().value_or(""), QString("raw_material"));
        // Skipping leaves the note without a size label and the link at 0; compare "Do catálogo ·
        // 50×6" above.
        child<QPushButton>(create, "dadi-stock-catalog-skip")->click();
        QCOMPARE(create->catalogApplied(), QString("Do catálogo"));
        QCOMPARE(create->linkedCatalogId(), 0);
        QCOMPARE(create->nameField()->text(), QString("Cantoneira"));
    }

    // Walks the angle family from the first tile to the saved form, and checks that the ordinary
    // form behind the section holds the same values throughout.
    void steelShapeSection()
    {
        serve();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-raw_material")->click();
        QVERIFY(create->jisActive());
        QVERIFY(child<QWidget>(create, "dadi-stock-jis-picker")->isVisibleTo(create));
        QVERIFY(!create->submitButton()->isEnabled());
        QVERIFY(!child<QPushButton>(create, "dadi-stock-create-photo")->isVisibleTo(create));
        const auto families = [&] {
            QStringList out;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kFlowForms)) {
                // The shortened prefix matches both catalog_families and catalog_family_sizes, so
                // one list covers the two lookups.
                if (request.queryValue("op").startsWith(QLatin1String("catalog_famil")))
                    out.append(KScreenTestEnv::ownQuery(request));
            }
            return out;
        };
        // The sizes arrive from the server, so the group is waited for and then opened through its
        // head button. A failed QVERIFY leaves the lambda, not the test.
        const auto openGroup = [&](const QString &key) {
            QWidget *group = nullptr;
            QVERIFY(kWaitFor([&] {
                return (group = create->findChild<QWidget *>("dadi-stock-jis-group-" + key));
            }));
            group->findChild<QPushButton *>("dadi-stock-jis-group-head")->click();
        };
        // Clicks the family tile, the group and the size row in turn; each exists only after the
        // step before it. The group's key is the size without its thickness: L-50x50 holds
        // L-50x50x6.
        const auto pick = [&](const QString &family, const QString &group, const QString &size) {
            QPushButton *tile = nullptr;
            QVERIFY(kWaitFor([&] {
                return (tile = create->findChild<QPushButton *>("dadi-stock-jis-family-" + family));
            }));
            tile->click();
            openGroup(group);
            QPushButton *row = nullptr;
            QVERIFY(kWaitFor([&] {
                return (row = create->findChild<QPushButton *>("dadi-stock-jis-size-" + size));
            }));
            row->click();
        };
        // Gives the visible chips' names without the common prefix, in the order findChildren
        // meets them. Events are drained first so that chips just rebuilt are counted and hidden
        // ones are not.
        const auto chips = [&](const QString &prefix) {
            QStringList out;
            kDrainEvents();
            for (QPushButton *button : create->findChildren<QPushButton *>()) {
                if (button->objectName().startsWith(prefix) && button->isVisibleTo(create))
                    out.append(button->objectName().mid(prefix.size()));
            }
            return out;
        };
        const auto dims = [&] {
            QStringList out;
            for (DadiStockField *field : create->dimensionFields())
                out.append(field->text());
            return out;
        };
        pick("Cantoneira", "L-50x50", "L-50x50x6");
        QCOMPARE(families().first(), QString("op=catalog_families&stock_type=raw_material"));
        QVERIFY(child<QWidget>(create, "dadi-stock-jis-chosen")->isVisibleTo(create));
        QCOMPARE(create->nameField()->text(), QString("Cantoneira"));
        QCOMPARE(dims(), QStringList({"6", "50", "50", ""}));
        QCOMPARE(create->unitType().value_or(""), QString("m"));
        QVERIFY(create->submitButton()->isEnabled());
        // Lengths: the material's own in order, then the family's not yet listed.
        QStringList lengths = chips("dadi-stock-jis-len-");
        QCOMPARE(lengths, QStringList({"4000", "6000", "5500", "8000", "other"}));

        // The back button shows the tiles and the ordinary form with the size's values; the
        // raw tile brings the chosen size back.
        QPushButton *typesBack = child<QPushButton>(create, "dadi-stock-create-types-back");
        QVERIFY(typesBack->isVisibleTo(create));
        QVERIFY(!child<QWidget>(create, "dadi-stock-create-location")->isVisibleTo(create));
        typesBack->click();
        QVERIFY(!create->jisActive());
        QVERIFY(!typesBack->isVisibleTo(create));
        QVERIFY(child<QWidget>(create, "dadi-stock-create-location")->isVisibleTo(create));
        QVERIFY(create->nameField()->isVisibleTo(create));
        QVERIFY(!child<QWidget>(create, "dadi-stock-jis-section")->isVisibleTo(create));
        QVERIFY(!child<QPushButton>(create, "dadi-stock-jis-back")->isVisibleTo(create));
        QVERIFY(child<QPushButton>(create, "dadi-stock-create-photo")->isVisibleTo(create));
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-raw_material")->click();
        QVERIFY(create->jisActive());
        QVERIFY(child<QWidget>(create, "dadi-stock-jis-chosen")->isVisibleTo(create));
        QCOMPARE(create->nameField()->text(), QString("Cantoneira"));
        QCOMPARE(dims(), QStringList({"6", "50", "50", ""}));

        // Save without a length: the message, nothing sent.
        const int before = posts().size();
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return create->jisError().has_value(); }));
        QCOMPARE(*create->jisError(), QString("Escolha o comprimento"));
        QVERIFY(child<QLabel>(create, "dadi-stock-jis-len-error-text"));
        // Lets outstanding work finish before counting, so a post sent late would not go
        // unnoticed.
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), before);
        // Choosing a length clears the message, fills the length field and links the variant with
        // that material and length.
        child<QPushButton>(create, "dadi-stock-jis-len-6000")->click();
        QVERIFY(!create->jisError());
        QCOMPARE(dims().at(3), QString("6000"));
        QCOMPARE(create->linkedCatalogId(), qint64(501));
        child<QPushButton>(create, "dadi-stock-jis-len-4000")->click();
        QCOMPARE(create->linkedCatalogId(), qint64(502));
        // SUS304 has one variant, of 6000, so the chip for 4000 disappears and 6000 moves to the
        // front. The length field still holds 4000, as seen below, while the link already points
        // to 503.
        child<QPushButton>(create, "dadi-stock-jis-mat-SUS304")->click();
        QCOMPARE(chips("dadi-stock-jis-len-"), QStringList({"6000", "5500", "8000", "other"}));
        QCOMPARE(create->linkedCatalogId(), qint64(503));
        QCOMPARE(create->model(), QString("SUS304"));
        // Hand entry keeps the typed length; a chip writes over it again.
        child<QPushButton>(create, "dadi-stock-jis-len-other")->click();
        QVERIFY(create->jisCustom());
        QCOMPARE(dims().at(3), QString("4000"));
        DadiStockField *typed = child<DadiStockField>(create, "dadi-stock-jis-dim");
        QCOMPARE(typed->text(), QString("4000"));
        typed->edit()->selectAll();
        QTest::keyClicks(typed->edit(), "2500");
        QCOMPARE(dims().at(3), QString("2500"));
        // Choosing the same material again must not put a standard length over the one typed by
        // hand.
        child<QPushButton>(create, "dadi-stock-jis-mat-SUS304")->click();
        QCOMPARE(dims().at(3), QString("2500"));
        child<QPushButton>(create, "dadi-stock-jis-len-6000")->click();
        QCOMPARE(dims().at(3), QString("6000"));
        // The lambda is called on the spot so that the form can be const. The wait asks for the
        // closed dialog as well as the post, because this save is accepted.
        const FlowPairs sentForm = [&] {
            create->submitButton()->click();
            // A saved item closes the dialog.
            kWaitFor([&] { return posts().size() == before + 1 && result->has_value(); });
            return posts().last();
        }();
        QVERIFY(result->has_value());
        // The posted form carries the last chip's length and the variant of the material chosen
        // before it.
        QCOMPARE(flowField(sentForm, "dimension_length"), QString("6000"));
        QCOMPARE(flowField(sentForm, "linked_material_catalog_id"), QString("503"));
        QCOMPARE(flowField(sentForm, "model"), QString("SUS304"));
    }

    // Covers the branches left out by the walk above: folded materials, changing the size, a zero
    // quantity, plates, and leaving the section for another type.
    void steelShapeChoices()
    {
        serve();
        m_answers = {KScript::json(200, R"({"ok":false,"error":"Recusado"})")};
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockCreateDialog *create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->chooseType("raw_material");
        // The same clicks as in steelShapeSection, with the group opened in place.
        const auto pick = [&](const QString &family, const QString &group, const QString &size) {
            QPushButton *tile = nullptr;
            QVERIFY(kWaitFor([&] {
                return (tile = create->findChild<QPushButton *>("dadi-stock-jis-family-" + family));
            }));
            tile->click();
            QWidget *box = nullptr;
            QVERIFY(kWaitFor([&] {
                return (box = create->findChild<QWidget *>("dadi-stock-jis-group-" + group));
            }));
            box->findChild<QPushButton *>("dadi-stock-jis-group-head")->click();
            QPushButton *row = nullptr;
            QVERIFY(kWaitFor([&] {
                return (row = create->findChild<QPushButton *>("dadi-stock-jis-size-" + size));
            }));
            row->click();
        };
        const auto chips = [&](const QString &prefix) {
            QStringList out;
            kDrainEvents();
            for (QPushButton *button : create->findChildren<QPushButton *>()) {
                if (button->objectName().startsWith(prefix) && button->isVisibleTo(create))
                    out.append(button->objectName().mid(prefix.size()));
            }
            return out;
        };
        // Eleven materials: eight and "+3", all after it; ten: all.
        pick("Cantoneira", "L-75x75", "L-75x75x6");
        QCOMPARE(chips("dadi-stock-jis-mat-"),
                 QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "more"}));
        QCOMPARE(child<QPushButton>(create, "dadi-stock-jis-mat-more")->text(), QString("+3"));
        child<QPushButton>(create, "dadi-stock-jis-mat-more")->click();
        QCOMPARE(chips("dadi-stock-jis-mat-").size(), 11);
        // Change: back to the same family's sizes, the name stays.
        child<QPushButton>(create, "dadi-stock-jis-change")->click();
        QVERIFY(kWaitFor([&] {
            return create->findChild<QPushButton *>("dadi-stock-jis-size-L-75x75x9") ||
                   create->findChild<QWidget *>("dadi-stock-jis-group-L-75x75");
        }));
        QCOMPARE(create->nameField()->text(), QString("Cantoneira"));
        create->findChild<QWidget *>("dadi-stock-jis-group-L-75x75")
            ->findChild<QPushButton *>("dadi-stock-jis-group-head")
            ->click();
        QPushButton *nine = nullptr;
        QVERIFY(kWaitFor([&] {
            return (nine = create->findChild<QPushButton *>("dadi-stock-jis-size-L-75x75x9"));
        }));
        nine->click();
        // Ten materials are shown in full, without a "more" chip, which would have counted as an
        // eleventh entry.
        QCOMPARE(chips("dadi-stock-jis-mat-").size(), 10);
        // Quantity: minus from 1 gives 0, which the section refuses.
        child<QPushButton>(create, "dadi-stock-jis-qty-minus")->click();
        QCOMPARE(create->quantityField()->text(), QString("0"));
        // A valid length is typed first, so the quantity of 0 is what remains for the section to
        // refuse.
        child<QPushButton>(create, "dadi-stock-jis-len-other")->click();
        QTest::keyClicks(child<DadiStockField>(create, "dadi-stock-jis-dim")->edit(), "1200");
        const int before = posts().size();
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] {
            return !child<DadiStockField>(create, "dadi-stock-jis-qty")->shownMessage().isEmpty();
        }));
        QCOMPARE(posts().size(), before);

        // A plate: a format writes the sheet into width and length; none leaves them empty.
        child<QPushButton>(create, "dadi-stock-jis-change")->click();
        // Two steps lead up from a chosen size: "change" returns to the family's sizes, and this
        // button to the families.
        QPushButton *back = nullptr;
        QVERIFY(kWaitFor([&] {
            return (back = create->findChild<QPushButton *>("dadi-stock-jis-families-back"));
        }));
        back->click();
        pick("Chapa", "t 6 mm", "PL-6");
        QStringList dims;
        for (DadiStockField *field : create->dimensionFields())
            dims.append(field->text());
        // A plate size fixes the thickness alone; the sheet's sides stay open until a format is
        // chosen.
        QCOMPARE(dims, QStringList({"6", "", "", ""}));
        QCOMPARE(create->unitType().value_or(""), QString("kg"));
        child<QPushButton>(create, "dadi-stock-jis-format-4x8")->click();
        dims.clear();
        for (DadiStockField *field : create->dimensionFields())
            dims.append(field->text());
        // For 4x8 the sheet's 1219 goes to the width and its 2438 to the length, the fourth field;
        // the height stays empty because a plate has none beside its thickness.
        QCOMPARE(dims, QStringList({"6", "1219", "", "2438"}));
        QCOMPARE(create->linkedCatalogId(), qint64(602));

        // Back to the tiles: a tool tile empties the name still equal to the family and resets
        // the unit.
        child<QPushButton>(create, "dadi-stock-create-types-back")->click();
        QCOMPARE(create->nameField()->text(), QString("Chapa"));
        child<DadiStockTypeTile>(create, "dadi-stock-create-type-tool")->click();
        QVERIFY(!create->jisActive());
        QCOMPARE(create->nameField()->text(), QString());
        QCOMPARE(create->unitType().value_or(""), QString("pc"));
        // The link goes along with the shape, so the tool cannot be saved with the plate's catalog
        // id.
        QCOMPARE(create->linkedCatalogId(), qint64(0));
        // Hand entry from the families view: the ordinary form with the way back.
        create->chooseType("raw_material");
        QPushButton *custom = nullptr;
        QVERIFY(kWaitFor([&] {
            return (custom = create->findChild<QPushButton *>("dadi-stock-jis-custom")) &&
                   custom->isVisibleTo(create);
        }));
        custom->click();
        QPushButton *byType = child<QPushButton>(create, "dadi-stock-jis-back");
        QVERIFY(byType->isVisibleTo(create));
        QCOMPARE(byType->text(), QString("Escolher por tipo (JIS)"));
        byType->click();
        QVERIFY(create->jisActive());
    }

    // The prefill brings the family, the size and the length data, so the dialog opens directly on
    // the chosen size, in the full window and ready to submit, without a click on a tile.
    void steelShapePrefill()
    {
        serve();
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        const kjson::Object prefill =
            kjson::parse(
                R"({"jis_family":{"spec_name":"Cantoneira","shape":"angle","unit_type":"m"},
            "jis_size":{"key":"L-50x50x6","label":"L-50x50x6","thickness_mm":6,"materials":["SS400"]},
            "jis_data":{"lengths":[6000]}})")
                ->as_object();
        DadiStockCreateDialog *create = openCreate(result, prefill);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QVERIFY(create->jisActive());
        QVERIFY(create->fullScreen());
        QVERIFY(child<QWidget>(create, "dadi-stock-jis-chosen")->isVisibleTo(create));
        QVERIFY(create->submitButton()->isEnabled());
        QCOMPARE(create->nameField()->text(), QString("Cantoneira"));
    }

    // Sends the return form in two modes, with a numeric and a lettered target, and compares what
    // reaches the server.
    void returnSendsDimensionsModeAndTarget()
    {
        serve();
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        // The refusal leaves the dialog open for the three forms sent from it; it is replaced by
        // an acceptance at the end.
        m_answers = {KScript::json(200, R"({"ok":false,"error":"Recusado"})")};
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        DadiStockReturnDialog *giveBack = openReturn(
            result, R"({"id":31,"name":"Sobra de chapa","dimensions_label":"-","code":""})");
        QVERIFY(kWaitFor([&] { return giveBack->meta().has_value(); }));
        QCOMPARE(giveBack->titleLabel()->text(), QString("Devolver"));
        // A dimensions label of "-" and an empty code both count as nothing to show, which hides
        // the subtitle.
        QVERIFY(!child<QLabel>(giveBack, "dadi-stock-return-subtitle")->isVisibleTo(giveBack));
        QStringList dims;
        for (DadiStockField *field : giveBack->dimensionFields())
            dims.append(field->text());
        // An item without measures starts with "0" in the four fields, and four zeros are refused
        // before anything is posted.
        QCOMPARE(dims, QStringList({"0", "0", "0", "0"}));
        giveBack->submitButton()->click();
        kDrainEvents();
        QCOMPARE(giveBack->error().value_or(""), QString("Informe uma medida"));
        QVERIFY(posts().isEmpty());

        giveBack->dimensionFields().first()->edit()->setText("12,5");
        QVERIFY(!giveBack->targetRow()->isVisibleTo(giveBack));
        child<QPushButton>(giveBack, "dadi-stock-return-mode-use_existing_qr")->click();
        QVERIFY(giveBack->targetRow()->isVisibleTo(giveBack));
        // Passing a null string leaves the target field as it is, which the last call uses; an
        // empty but non-null string would clear it. The newest form is returned once the dialog is
        // idle again.
        const auto send = [&](const QString &target) {
            if (!target.isNull())
                giveBack->targetField()->setText(target);
            const int before = posts().size();
            giveBack->submitButton()->click();
            kWaitFor([&] { return posts().size() == before + 1 && !giveBack->busy(); });
            return posts().last();
        };
        FlowPairs sent = send("4711");
        // A target made of digits is sent twice, as the scanned text and as the item id. The
        // lettered " A-4711 " below is trimmed and sent as text alone.
        QCOMPARE(
            flowJoined(sent),
            QString("action=process_return_reuse, item_id=31, thickness_mm=12.5, width_mm=0, "
                    "height_mm=0, length_mm=0, reuse_mode=use_existing_qr, "
                    "reuse_qr_payload=4711, notes=, source=dadi_native_return, "
                    "target_reuse_item_id=4711, operator_capable=1, operator_payload=EMP-0042"));
        QCOMPARE(giveBack->error().value_or(""), QString("Recusado"));
        sent = send(" A-4711 ");
        QCOMPARE(flowField(sent, "reuse_qr_payload"), QString("A-4711"));
        QCOMPARE(flowField(sent, "target_reuse_item_id"), QString("<absent>"));
        // Back to the automatic mode: the hidden target goes nowhere.
        giveBack->targetField()->setText("4711");
        child<QPushButton>(giveBack, "dadi-stock-return-mode-auto_legacy")->click();
        sent = send(QString());
        QCOMPARE(flowField(sent, "reuse_mode"), QString("auto_legacy"));
        // The target field still holds 4711, but in this mode its text is sent empty and the id is
        // left out.
        QCOMPARE(flowField(sent, "reuse_qr_payload"), QString(""));
        QCOMPARE(flowField(sent, "target_reuse_item_id"), QString("<absent>"));

        m_answers = {KScript::json(200, R"({"ok":true})")};
        giveBack->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(true));
    }

    // Shows the fallbacks when the meta has no captions, how the item's measures are read, and how
    // the two kinds of failure differ.
    void returnCaptionsAndFailures()
    {
        serve();
        // Without the copy section the captions fall back to their key names, which is why
        // "title", "submit" and "generic_error" are expected below.
        m_meta = R"({"ok":true})";
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        // The measures come as a whole number, a decimal and a text; they read "6", "50" and
        // "6000", and the height that is not given reads "0".
        DadiStockReturnDialog *giveBack = openReturn(
            result, R"({"id":5,"name":"Barra","dimensions_label":"50 × 6 mm","code":"MAT-0005",
                        "thickness_mm":6,"width_mm":50.0,"length_mm":"6000"})");
        QVERIFY(kWaitFor([&] { return giveBack->meta().has_value(); }));
        QCOMPARE(giveBack->titleLabel()->text(), QString("title"));
        QCOMPARE(giveBack->submitButton()->text(), QString("submit"));
        QCOMPARE(child<QLabel>(giveBack, "dadi-stock-return-subtitle")->text(),
                 QString("50 × 6 mm · MAT-0005"));
        QStringList dims;
        for (DadiStockField *field : giveBack->dimensionFields())
            dims.append(field->text());
        QCOMPARE(dims, QStringList({"6", "50", "0", "6000"}));
        QCOMPARE(giveBack->reuseMode(), QString("auto_legacy"));
        // Index 1 is the width. The refusal is shown at that field and, with no caption for it in
        // the meta, uses the general text.
        giveBack->dimensionFields().at(1)->edit()->setText("abc");
        giveBack->submitButton()->click();
        kDrainEvents();
        QCOMPARE(giveBack->dimensionFields().at(1)->shownMessage(),
                 QString("Não foi possível carregar."));
        QVERIFY(posts().isEmpty());
        giveBack->dimensionFields().at(1)->edit()->setText("50");
        // Two failures in turn: status 500 gives the general load message, and ok:false without a
        // text gives the generic_error caption.
        m_answers = {KScript::json(500, "{}"), KScript::json(200, R"({"ok":false})")};
        giveBack->submitButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !giveBack->busy(); }));
        QCOMPARE(giveBack->error().value_or(""), QString("Não foi possível carregar."));
        giveBack->submitButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !giveBack->busy(); }));
        QCOMPARE(giveBack->error().value_or(""), QString("generic_error"));
        giveBack->cancelButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        QVERIFY(**result == std::optional<bool>(false));
    }

    // Runs the dialogs against the sample workspace instead of scripted answers, so a saved item
    // can be read back through the API. It builds its own environment and does not call serve(),
    // which leaves the photo source and the answer members out of play.
    void sampleWorkspaceForms()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800), QStringList(), "pt");
        // Must stay in scope for the whole test, as it owns the server that the dialogs talk to.
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        StockOperator::instance().identify("EMP-0042", kjson::Object());
        auto result = std::make_shared<std::optional<std::optional<bool>>>();
        auto created = std::make_shared<kjson::Object>();
        DadiStockCreateDialog *create = openCreate(result, {}, created);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        QCOMPARE(create->stockType().value_or(""), QString("consumable"));
        // With this name the first save ends in an error; the same dialog then accepts another
        // name.
        create->nameField()->edit()->setText("ERRO");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return create->error().has_value() && !create->busy(); }));
        create->nameField()->edit()->setText("Luva nitrílica");
        create->quantityField()->edit()->setText("12");
        create->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        const qint64 id = kjson::integer(*created, "id");
        // A lower bound in place of a fixed id. The read below proves that the item was stored
        // under the id that the callback received.
        QVERIFY(id >= 17);
        const kjson::Object item = kAwait(DadiApi::instance().getJson(
            kFlowStock, {{"action", "item_details"}, {"item_id", QString::number(id)}}));
        QCOMPARE(kjson::str(kjson::object(item, "item"), "name"), QString("Luva nitrílica"));

        result->reset();
        DadiStockReturnDialog *giveBack = openReturn(result, R"({"id":14,"name":"Caixa"})");
        QVERIFY(kWaitFor([&] { return giveBack->meta().has_value(); }));
        // Index 3 is the length. The other measures stay at 0, so one value above zero is enough
        // for the return to be accepted.
        giveBack->dimensionFields().at(3)->edit()->setText("1250");
        giveBack->submitButton()->click();
        QVERIFY(kWaitFor([&] { return result->has_value(); }));
        const kjson::Object returned = kAwait(DadiApi::instance().getJson(
            kFlowStock, {{"action", "item_details"}, {"item_id", "14"}}));
        QCOMPARE(kjson::integer(kjson::object(returned, "item"), "length_mm"), 1250);

        // A flat bar of a size the stock has: the panel warns of it.
        result->reset();
        create = openCreate(result);
        QVERIFY(kWaitFor([&] { return create->meta().has_value(); }));
        create->chooseType("raw_material");
        handEntry(create);
        create->dimensionFields().at(0)->edit()->setText("6");
        create->dimensionFields().at(1)->edit()->setText("50");
        create->nameField()->edit()->setText("Barra chata 50x6");
        QVERIFY(kWaitFor([&] { return create->existing() && !create->existingLoading(); }));
        // Counts the items that the panel warns about: exact size, high enough score and the raw
        // type. The size entered is 6 thick and 50 wide.
        QCOMPARE(stockExistingExactItems(create->existing(), "raw_material").size(), 1);
        kDrainEvents();
        QVERIFY(child<QWidget>(create, "dadi-stock-existing-warning")->isVisibleTo(create));
        // The catalog's flat bars come 40 at a time.
        create->pickCatalogType(DadiStockCatalogChoice::fromJson(
            kjson::parse(R"({"spec_name":"Barra chata"})")->as_object()));
        QVERIFY(kWaitFor([&] { return create->catalogSizes().size() == 40; }));
        QCOMPARE(child<QLabel>(create, "dadi-stock-catalog-more")->text(),
                 QString("Mostrando 40 de 120 medidas"));
    }
};

// Expands to a main() that creates the application and runs the private slots in order. The moc
// output is included behind it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestDadiStockFlow)
#include "tst_dadi_stock_flow.moc"
