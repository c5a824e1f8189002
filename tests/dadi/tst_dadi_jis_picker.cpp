/*
 * Drives the steel-shape picker through clicks against a local HTTP server that answers from fixed
 * JSON, and checks the requests it sends, the widgets it shows and the values it hands back. The
 * tests with a screen begin with serve(), which sets up the environment and the replies, then
 * build a picker with make() or the screen registry and find its widgets by object name through
 * child(). The server handler reads two members at request time, so a test changes the next reply
 * by changing a member. The page changes asynchronously after a click, so waits come before
 * checks.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/model/dadi_api.h"
#include "nav/screen_registry.h"
#include "screens/dadi_stock/widgets/stock_jis_picker.h"
#include "ui/runtime/overlay_host.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Both requests go to this one path and differ in their "op" value, so counting the requests to
// the path alone would mix them.
const QString kForms = QStringLiteral("/api/mobile/v1/stock_forms.php");

// The bare string among the families is no object, and the tests expect three tiles from these
// four entries. "Perfil U" has 3 units in stock but no sizes, which feeds the line about stock in
// other sizes.
const QByteArray kFamilies =
    R"({"ok":true,"ui":{"pick_family":"Escolha","sizes":"%d medidas","pieces":"%s pçs",
  "others":"%s pçs em outras medidas","no_items":"Nada","register_new":"Cadastrar","custom":"Manual"},
  "families":[{"spec_name":"Cantoneira","shape":"angle","label_pt":"Cantoneira","stock_units":10,"sizes":2},
              "skip me",
              {"spec_name":"Chapa","shape":"plate","source":"plate","stock_units":0,"sizes":1},
              {"spec_name":"Perfil U","shape":"channel","stock_units":3,"sizes":0}]})";

// Both sizes fall in the group "L-50x50". Their stock is 6 + 3.9995 = 9.9995 against the family's
// 10, a difference that must not show as other stock. Item 13 has a blank model, reused material
// and no stock, which the marker test relies on.
const QByteArray kAngleSizes = R"({"ok":true,"lengths":[6000,4000,1200],"sizes":[
  {"key":"L-50x50x6","label":"L-50x50x6","size_spec":"L-50x50x6","thickness_mm":6,"stock_units":6,
   "items":[{"id":12,"spec":"L-50x50x6 x 6000","model":"SS400","current_stock":4},
            {"id":13,"spec":"L-50x50x6 x 1200","model":" ","stock_type":"material_reuse","current_stock":0}]},
  {"key":"L-50x50x4","label":"L-50x50x4","size_spec":"L-50x50x4","thickness_mm":4,"stock_units":3.9995,"items":[]}]})";

// The parse result is dereferenced unchecked, so the text passed in must be valid JSON with an
// object at the top.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

JisFamily family(const QByteArray &json)
{
    return JisFamily::fromJson(parsed(json));
}

JisSize size(const QByteArray &json)
{
    return JisSize::fromJson(parsed(json));
}

JisSizesPage sizes(const QByteArray &json)
{
    return JisSizesPage::fromJson(parsed(json));
}

// Flattens groups to texts such as "L-50x50=5,4,6", so that one comparison covers the order of the
// groups and the order of the sizes inside each.
QStringList keys(const QList<std::pair<QString, QList<JisSize>>> &groups)
{
    QStringList out;
    for (const auto &group : groups) {
        QStringList sizes;
        for (const JisSize &size : group.second)
            sizes.append(size.key);
        out.append(group.first + QLatin1Char('=') + sizes.join(QLatin1Char(',')));
    }
    return out;
}

} // namespace

/// The steel-shape picker: its measure groups, its two requests and what it shows of them
/// against a loopback server, items mode, and the registered picker on the sample workspace.
class TestDadiJisPicker : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Status of the next "Cantoneira" sizes answer. The handler reads it for each request, so it
    // can change between a failure and its retry.
    int m_sizesStatus = 200;
    QByteArray m_families = kFamilies;

    // Must run before make() and before a test changes the replies, because it resets both. Qt
    // Test runs the test functions on one object, so without the reset a 500 set by one test would
    // carry into the next.
    void serve()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800), QStringList(), "pt");
        m_sizesStatus = 200;
        m_families = kFamilies;
        // The handler captures this object rather than copies of the replies, which is what lets a
        // test swap m_families while the server is running.
        m_env->server->on("GET", kForms, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == QLatin1String("catalog_families"))
                return KScript::json(200, m_families);
            // Only "Cantoneira" has sizes and follows m_sizesStatus. Other types, such as "Perfil
            // U" or "Tubo", get a successful answer with an empty list.
            if (request.queryValue("type") == QLatin1String("Cantoneira"))
                return KScript::json(m_sizesStatus, kAngleSizes);
            return KScript::json(200, R"({"ok":true,"sizes":[]})");
        });
    }

    // Requests for sizes in the order the server recorded them. Their count shows whether the
    // picker asked again or reused an answer it had.
    QList<KLocalHttpRequest> sizeRequests() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kForms)) {
            if (request.queryValue("op") == QLatin1String("catalog_family_sizes"))
                out.append(request);
        }
        return out;
    }

    // The width is given to the scroll area, and the picker follows it. That is how a test chooses
    // the number of columns: 679 gives two. The scroll area owns the picker once setWidget() has
    // run.
    StockJisPicker *make(StockJisPicker::Options options, int width = 1000)
    {
        auto *scroll = new QScrollArea;
        // Without this the scroll area would leave the picker at its own size, and the width
        // passed in would not reach it.
        scroll->setWidgetResizable(true);
        auto *picker = new StockJisPicker(std::move(options));
        scroll->setWidget(picker);
        m_env->place(scroll);
        scroll->resize(width, 800);
        return picker;
    }

    // Waits up to three seconds for a descendant with this type and name, since pages are filled
    // after an answer or a click. The result is null if it does not appear in that time, which is
    // why several callers wrap the call in QVERIFY.
    template <typename T>
    T *child(QWidget *in, const QString &name)
    {
        T *found = nullptr;
        kWaitFor([&] { return (found = in->findChild<T *>(name)) != nullptr; }, 3000);
        return found;
    }

private slots:
    // Qt Test calls this after every test function, also when a failed check made it return early.
    // For a test that never called serve() the pointer is already null and the reset does nothing.
    void cleanup() { m_env.reset(); }

    // Works on plain values only, with no server or widget, so it doesn't need serve().
    void groupsAndOthers()
    {
        const JisFamily flat = family(R"({"shape":"flat_bar"})");
        const JisFamily plate = family(R"({"shape":"plate","source":"plate"})");
        const JisFamily angle = family(R"({"shape":"angle"})");
        // A flat bar with a width is grouped by that width, and the spec text plays no part in the
        // key.
        QCOMPARE(jisGroupKey(flat, size(R"({"width_mm":50,"size_spec":"50x6"})")),
                 QString("50 mm"));
        // A width of 0 counts as not given. The key then comes from the spec with its last measure
        // cut off: "FB 50x6" becomes "FB 50".
        QCOMPARE(jisGroupKey(flat, size(R"({"width_mm":0,"size_spec":"FB 50x6"})")),
                 QString("FB 50"));
        QCOMPARE(jisGroupKey(plate, size(R"({"thickness_mm":4.5})")), QString("t 4.5 mm"));
        // A plate without a thickness still gets a key, with 0 as the number, rather than an empty
        // one.
        QCOMPARE(jisGroupKey(plate, size(R"({})")), QString("t 0 mm"));
        // Outer blanks are trimmed before the last measure is cut.
        QCOMPARE(jisGroupKey(angle, size(R"({"size_spec":" L-50x50x6 "})")), QString("L-50x50"));
        // The multiplication sign separates measures just as the letter x does, and the blank and
        // the "t" before the thickness go with the part that is cut.
        QCOMPARE(jisGroupKey(angle, size(R"({"size_spec":"100×100× t6.0"})")), QString("100×100"));
        // A spec of blanks only counts as empty, so the label is used instead.
        QCOMPARE(jisGroupKey(angle, size(R"({"size_spec":"  ","label":"Especial"})")),
                 QString("Especial"));

        // Without stock by the first number, not as text; a group with stock first; inside a
        // group stock first, then the thinner.
        QCOMPARE(keys(jisGroupSizes(plate, sizes(R"({"sizes":[{"key":"a","thickness_mm":12},
            {"key":"b","thickness_mm":4.5},3]})"))),
                 QStringList({"t 4.5 mm=b", "t 12 mm=a"}));
        // One unit in stock is enough to put the 12 mm group before the thinner 4.5 mm group.
        QCOMPARE(keys(jisGroupSizes(plate, sizes(R"({"sizes":[{"key":"a","thickness_mm":4.5},
            {"key":"b","thickness_mm":12,"stock_units":1}]})"))),
                 QStringList({"t 12 mm=b", "t 4.5 mm=a"}));
        // All three share one group. Size 5 leads because it alone has stock, then 4 comes before
        // 6 by thickness although the answer lists 6 first.
        QCOMPARE(keys(jisGroupSizes(
                     angle, sizes(R"({"sizes":[{"key":"6","size_spec":"L-50x50x6","thickness_mm":6},
            {"key":"4","size_spec":"L-50x50x4","thickness_mm":4},
            {"key":"5","size_spec":"L-50x50x5","thickness_mm":5,"stock_units":2}]})"))),
                 QStringList({"L-50x50=5,4,6"}));

        // The stock in other sizes is what the family holds beyond the sum of its listed sizes.
        const JisFamily held = family(R"({"stock_units":10})");
        // 10 - 9.9995 leaves 0.0005, which counts as rounding and gives exactly zero.
        QCOMPARE(jisOthersUnits(held, sizes(R"({"sizes":[{"stock_units":9.9995}]})")), 0.0);
        QCOMPARE(jisOthersUnits(held, sizes(R"({"sizes":[{"stock_units":7.5}]})")), 2.5);
        // Sizes that add up to more than the family, 12 against 10, give zero and not -2.
        QCOMPARE(jisOthersUnits(held, sizes(R"({"sizes":[{"stock_units":12}]})")), 0.0);
    }

    void familiesAndSizes()
    {
        serve();
        // The limits belong to the wider layout: 1000 already gives four columns and 680 already
        // gives three.
        QCOMPARE(StockJisPicker::columnsFor(1000), 4);
        QCOMPARE(StockJisPicker::columnsFor(999), 3);
        QCOMPARE(StockJisPicker::columnsFor(680), 3);
        QCOMPARE(StockJisPicker::columnsFor(679), 2);

        StockJisPicker::Options options;
        options.stockType = QStringLiteral("raw_material");
        QList<QStringList> picks;
        // The callback gets the whole sizes answer besides the chosen size, so its length is
        // recorded too.
        options.onPick = [&](const JisFamily &family, const JisSize &size,
                             const JisSizesPage &answer) {
            picks.append({family.specName, size.key, QString::number(answer.sizes.size())});
        };
        StockJisPicker *picker = make(std::move(options));
        // The first request is read below, so the families answer must have arrived by then.
        QVERIFY(kWaitFor([&] { return !picker->isLoading(); }));
        const KLocalHttpRequest first = m_env->server->requestsTo(kForms).first();
        QCOMPARE(first.queryValue("op"), QString("catalog_families"));
        QCOMPARE(first.queryValue("stock_type"), QString("raw_material"));
        QCOMPARE(picker->findChildren<QPushButton *>(QRegularExpression("^dadi-stock-jis-family-"))
                     .size(),
                 3);
        // No onCustom callback was set, so the picker must not offer manual entry.
        QVERIFY(!picker->findChild<QPushButton *>("dadi-stock-jis-custom"));

        // Opening a family asks for its sizes once; going back and in again sends nothing.
        child<QPushButton>(picker, "dadi-stock-jis-family-Cantoneira")->click();
        // The family counts as open before its sizes are there, so the wait also covers the end of
        // loading and the drawn group.
        QVERIFY(kWaitFor([&] {
            return picker->openFamily() == "Cantoneira" && !picker->sizesLoading("Cantoneira") &&
                   picker->findChild<QWidget *>("dadi-stock-jis-group-L-50x50");
        }));
        QCOMPARE(sizeRequests().size(), 1);
        QCOMPARE(sizeRequests().first().queryValue("type"), QString("Cantoneira"));
        QCOMPARE(sizeRequests().first().queryValue("stock_type"), QString("raw_material"));
        // Outside items mode the value must be null, not merely empty.
        QVERIFY(sizeRequests().first().queryValue("with_items").isNull());
        // Sizes hold 9.9995 of the family's 10: no line for other sizes.
        QVERIFY(!picker->findChild<QLabel *>("dadi-stock-jis-others"));
        child<QPushButton>(picker, "dadi-stock-jis-families-back")->click();
        QVERIFY(kWaitFor([&] { return picker->openFamily().isEmpty(); }));
        child<QPushButton>(picker, "dadi-stock-jis-family-Cantoneira")->click();
        QVERIFY(child<QWidget>(picker, "dadi-stock-jis-group-L-50x50"));
        // Settles first, so that a second request caused by reopening the family would be counted
        // below.
        QVERIFY(kSettle());
        QCOMPARE(sizeRequests().size(), 1);

        // A group opens its sizes; a size row hands family, size and the whole answer over.
        child<QWidget>(picker, "dadi-stock-jis-group-L-50x50")
            ->findChild<QPushButton *>("dadi-stock-jis-group-head")
            ->click();
        // Waits for the group to open, because its size rows are clicked next.
        QVERIFY(kWaitFor([&] { return picker->openGroup() == "L-50x50"; }));
        child<QPushButton>(picker, "dadi-stock-jis-size-L-50x50x4")->click();
        // The last text is the number of sizes in the answer: the fixture has two, although only
        // one was picked.
        QCOMPARE(picks, QList<QStringList>({{"Cantoneira", "L-50x50x4", "2"}}));

        // A family the server lists without sizes; its stock shows as held elsewhere.
        child<QPushButton>(picker, "dadi-stock-jis-families-back")->click();
        child<QPushButton>(picker, "dadi-stock-jis-family-Perfil U")->click();
        // The server answers "Perfil U" with no sizes, so all 3 units of the family are left over:
        // 3 - 0 = 3.
        QLabel *others = child<QLabel>(picker, "dadi-stock-jis-others");
        QVERIFY(others);
        QCOMPARE(others->text(), QString("3 pçs em outras medidas"));
    }

    void failuresAndInitialFamily()
    {
        serve();
        // Both replies are changed after serve(), which would otherwise overwrite them.
        m_sizesStatus = 500;
        // This body is sent with status 200, so the picker has to treat "ok":false as a failure by
        // itself.
        m_families = R"({"ok":false})";
        StockJisPicker::Options options;
        options.initialSpecName = QStringLiteral("Cantoneira");
        options.onCustom = [](const JisFamily &) {};
        // The options are passed as a copy here, because the same set is changed and used for a
        // second picker further down.
        StockJisPicker *picker = make(options, 679);
        QVERIFY(kWaitFor([&] { return picker->failed(); }));
        // The initial family is set, yet its sizes must not be requested while the list of
        // families has failed.
        QVERIFY(sizeRequests().isEmpty());
        m_families = kFamilies;
        child<QPushButton>(picker, "dadi-stock-jis-retry")->click();
        // The listed initial family opens on arrival; its failed sizes offer the refresh button.
        QVERIFY(kWaitFor([&] {
            return !picker->isLoading() && !picker->sizesLoading("Cantoneira") &&
                   picker->findChild<QPushButton *>("dadi-stock-jis-sizes-retry");
        }));
        // The picker was made 679 wide, one below the limit for three columns.
        QCOMPARE(picker->columns(), 2);
        QCOMPARE(sizeRequests().size(), 1);
        // Only the sizes answer is repaired now, so the retry below has to send a second request.
        // The failed answer must not be kept as if it were an empty list.
        m_sizesStatus = 200;
        picker->findChild<QPushButton *>("dadi-stock-jis-sizes-retry")->click();
        QVERIFY(child<QWidget>(picker, "dadi-stock-jis-group-L-50x50"));
        QCOMPARE(sizeRequests().size(), 2);
        // Inside an open family the manual button carries the family's name; on the list of
        // families it has the plain name.
        QVERIFY(picker->findChild<QPushButton *>("dadi-stock-jis-custom-Cantoneira"));

        // An unlisted initial family shows the families, with the custom button.
        options.initialSpecName = QStringLiteral("Tubo");
        StockJisPicker *other = make(options);
        QVERIFY(child<QPushButton>(other, "dadi-stock-jis-custom"));
        // The name asked for is still reported as open, although the list of families is what is
        // shown.
        QCOMPARE(other->openFamily(), QString("Tubo"));
        // The first picker sent two sizes requests to the same server, so the third one comes from
        // this picker.
        QVERIFY(kWaitFor([&] { return sizeRequests().size() == 3; }));
        QCOMPARE(sizeRequests().last().queryValue("type"), QString("Tubo"));
        QVERIFY(other->findChild<QPushButton *>("dadi-stock-jis-family-Cantoneira"));
    }

    void itemsMode()
    {
        serve();
        StockJisPicker::Options options;
        options.withItems = true;
        QList<qint64> items;
        QStringList registered;
        // The item keeps the server's record, from which the id is read back to tell which row was
        // clicked.
        options.onItem = [&](const JisStockItem &item) {
            items.append(kjson::integer(kjson::at(item.record, "id")));
        };
        options.onRegisterNew = [&](const JisFamily &, const JisSize &size, const JisSizesPage &) {
            registered.append(size.key);
        };
        StockJisPicker *picker = make(std::move(options));
        child<QPushButton>(picker, "dadi-stock-jis-family-Cantoneira")->click();
        QVERIFY(child<QWidget>(picker, "dadi-stock-jis-group-L-50x50"));
        QCOMPARE(sizeRequests().first().queryValue("with_items"), QString("1"));
        picker->findChild<QWidget *>("dadi-stock-jis-group-L-50x50")
            ->findChild<QPushButton *>("dadi-stock-jis-group-head")
            ->click();
        child<QPushButton>(picker, "dadi-stock-jis-size-L-50x50x6")->click();
        // The open size is named by family and size key joined with "|", so equal size keys in two
        // families stay apart.
        QVERIFY(kWaitFor([&] { return picker->openSize() == "Cantoneira|L-50x50x6"; }));
        child<QPushButton>(picker, "dadi-stock-jis-item-12")->click();
        QCOMPARE(items, QList<qint64>({12}));
        // A second size collapses the first; it has no items but can register one.
        child<QPushButton>(picker, "dadi-stock-jis-size-L-50x50x4")->click();
        QVERIFY(kWaitFor([&] { return picker->openSize() == "Cantoneira|L-50x50x4"; }));
        // The rows of the collapsed size may still be there just after the click, so their absence
        // is waited for.
        QVERIFY(
            kWaitFor([&] { return !picker->findChild<QPushButton *>("dadi-stock-jis-item-12"); }));
        child<QPushButton>(picker, "dadi-stock-jis-register-new")->click();
        QCOMPARE(registered, QStringList({"L-50x50x4"}));
        // Another group's header collapses the size.
        child<QWidget>(picker, "dadi-stock-jis-group-L-50x50")
            ->findChild<QPushButton *>("dadi-stock-jis-group-head")
            ->click();
        // The header clicked here is that of the group already open, so the click closes the group
        // as well and both names become empty.
        QVERIFY(kWaitFor(
            [&] { return picker->openSize().isEmpty() && picker->openGroup().isEmpty(); }));
    }

    void unitMismatchNotice()
    {
        // The server's count of items kept in another unit: compact on the tile, full size under
        // the opened family's header; nothing without a count or without the text.
        const QByteArray withText =
            R"({"ok":true,"ui":{"unit_mismatch":"%d itens em outra unidade"},
          "families":[{"spec_name":"Cantoneira","shape":"angle","stock_unit_mismatch_items":2},
                      {"spec_name":"Chapa","shape":"plate","stock_unit_mismatch_items":0},
                      {"spec_name":"Perfil U","shape":"channel","stock_unit_mismatch_items":"3"}]})";
        // Renames only the key of the text. The counts stay the same, which shows that a count
        // alone brings up no notice.
        QByteArray withoutText = withText;
        withoutText.replace("\"unit_mismatch\"", "\"other\"");
        serve();
        // Both rounds share one server, and each new picker loads the families set just before it.
        // Lookups start from that round's picker, so the earlier one doesn't disturb them.
        for (const bool text : {true, false}) {
            m_families = text ? withText : withoutText;
            StockJisPicker *picker = make({});
            QVERIFY(kWaitFor([&] { return !picker->isLoading(); }));
            // Counts notices below the given widget, which may be a single tile or the whole
            // picker.
            const auto notices = [](QWidget *in) {
                return in->findChildren<QWidget *>("dadi-stock-jis-mismatch").size();
            };
            QWidget *angle = child<QWidget>(picker, "dadi-stock-jis-family-Cantoneira");
            QCOMPARE(notices(angle), text ? 1 : 0);
            QCOMPARE(notices(picker->findChild<QWidget *>("dadi-stock-jis-family-Chapa")), 0);
            // A count sent as text is no number.
            QCOMPARE(notices(picker->findChild<QWidget *>("dadi-stock-jis-family-Perfil U")), 0);
            if (!text)
                continue;
            // The notice can hold labels without text, so these are passed over to reach the one
            // with the words.
            const auto noticeLabel = [](QWidget *in) {
                QLabel *found = nullptr;
                for (QLabel *label : in->findChild<QWidget *>("dadi-stock-jis-mismatch")
                                         ->findChildren<QLabel *>()) {
                    if (!label->text().isEmpty())
                        found = label;
                }
                return found;
            };
            QLabel *compact = noticeLabel(angle);
            QCOMPARE(compact->text(), QString("2 itens em outra unidade"));
            // Plain text keeps Qt from reading markup in a text that comes from the server.
            QCOMPARE(compact->textFormat(), Qt::PlainText);
            // Read before the click, since the tile may be gone once the family is open.
            const qreal compactPoints = compact->font().pointSizeF();
            qobject_cast<QPushButton *>(angle)->click();
            // The list of families also holds exactly one notice. Waiting for the back button
            // first makes sure the count below is taken on the family's page.
            QVERIFY(child<QPushButton>(picker, "dadi-stock-jis-families-back"));
            QVERIFY(kWaitFor([&] { return notices(picker) == 1; }));
            QLabel *header = noticeLabel(picker);
            QCOMPARE(header->text(), QString("2 itens em outra unidade"));
            QVERIFY(header->font().pointSizeF() > compactPoints);
        }
    }

    void reuseMarker()
    {
        // Items mode: an item of reused material carries the server's marker, blank parts are
        // left out, and an item without stock is greyed.
        serve();
        // Items mode on L-50x50x6, its items shown.
        const auto expanded = [&] {
            // Each call builds a new picker and so loads the families again, which is why
            // m_families must be set before calling this.
            StockJisPicker::Options options;
            options.withItems = true;
            StockJisPicker *made = make(std::move(options));
            child<QPushButton>(made, "dadi-stock-jis-family-Cantoneira")->click();
            child<QWidget>(made, "dadi-stock-jis-group-L-50x50")
                ->findChild<QPushButton *>("dadi-stock-jis-group-head")
                ->click();
            child<QPushButton>(made, "dadi-stock-jis-size-L-50x50x6")->click();
            return made;
        };
        m_families.replace("\"custom\":\"Manual\"", "\"custom\":\"Manual\",\"reuse\":\"Reuso\"");
        StockJisPicker *picker = expanded();
        // Texts of the labels in an item's row: first the description, then the stock.
        const auto lines = [&](const QString &id) {
            QStringList out;
            for (QLabel *label :
                 child<QPushButton>(picker, "dadi-stock-jis-item-" + id)->findChildren<QLabel *>())
                out.append(label->text());
            return out;
        };
        QCOMPARE(lines("12"), QStringList({"L-50x50x6 x 6000 · SS400", "4 pçs"}));
        // The model of item 13 is a single blank, so it is dropped without leaving a stray
        // separator, and the marker follows the spec directly.
        QCOMPARE(lines("13"), QStringList({"L-50x50x6 x 1200 · Reuso", "0 pçs"}));
        // The first label in the row is the description, whose text colour tells stocked items
        // from empty ones.
        const QColor stocked = child<QPushButton>(picker, "dadi-stock-jis-item-12")
                                   ->findChild<QLabel *>()
                                   ->palette()
                                   .color(QPalette::WindowText);
        const QColor empty = child<QPushButton>(picker, "dadi-stock-jis-item-13")
                                 ->findChild<QLabel *>()
                                 ->palette()
                                 .color(QPalette::WindowText);
        QCOMPARE(stocked, QColor(0x0F, 0x17, 0x2A));
        QCOMPARE(empty, QColor(0x64, 0x74, 0x8B));

        // Without the text the reused item shows no marker.
        m_families = kFamilies;
        StockJisPicker *other = expanded();
        QLabel *first = child<QPushButton>(other, "dadi-stock-jis-item-13")->findChild<QLabel *>();
        QCOMPARE(first->text(), QString("L-50x50x6 x 1200"));
    }

    void theRoutesPickerAnswersAnItemOrASizeToRegister()
    {
        serve();
        for (const bool canCreate : {false, true}) {
            // The picker is built from these values as the registry would do it for a route, not
            // from an Options object. The endpoint must be the path the test server answers.
            kjson::Object values;
            values["endpoint"] = "/api/mobile/v1/stock_forms.php";
            values["stockType"] = "";
            values["browse"] = true;
            values["specName"] = "";
            values["canCreate"] = canCreate;
            QWidget *made = KScreenRegistry::make(QStringLiteral("StockJisPicker"), values);
            auto *picker = qobject_cast<StockJisPicker *>(made);
            QVERIFY(picker);
            // The outer optional tells whether the overlay has finished, the inner one whether it
            // returned a value. The pointer is shared with the detached coroutine, which may still
            // be waiting if a check ends this test early.
            auto result = std::make_shared<std::optional<std::optional<QVariant>>>();
            // Takes all it needs as parameters and captures nothing: parameters are kept in the
            // coroutine's frame, while captures live in the lambda object and could be gone when
            // it resumes.
            auto showing = [](KOverlayHost *host, QWidget *content,
                              std::shared_ptr<std::optional<std::optional<QVariant>>> out)
                -> QCoro::Task<void> {
                QCoro::Task<std::optional<QVariant>> shown = host->showFullWindow(content, {});
                *out = co_await std::move(shown);
            };
            QCoro::Task<void> task = showing(m_env->overlays(), picker, result);
            // Nothing awaits the task, as the test has to go on clicking while the overlay is
            // open. Its end is seen through the shared result.
            kDetach(std::move(task), QStringLiteral("test"));
            QVERIFY(child<QPushButton>(picker, "dadi-stock-jis-family-Cantoneira"));
            QCOMPARE(
                picker->findChildren<QPushButton *>(QRegularExpression("^dadi-stock-jis-family-"))
                    .size(),
                3);
            picker->findChild<QPushButton *>("dadi-stock-jis-family-Cantoneira")->click();
            QVERIFY(child<QWidget>(picker, "dadi-stock-jis-group-L-50x50"));
            picker->findChild<QWidget *>("dadi-stock-jis-group-L-50x50")
                ->findChild<QPushButton *>("dadi-stock-jis-group-head")
                ->click();
            child<QPushButton>(picker, "dadi-stock-jis-size-L-50x50x6")->click();
            if (!canCreate) {
                QVERIFY(child<QPushButton>(picker, "dadi-stock-jis-item-12"));
                // Without canCreate the size shows its items but offers no way to register a new
                // one.
                QVERIFY(!picker->findChild<QPushButton *>("dadi-stock-jis-register-new"));
                picker->findChild<QPushButton *>("dadi-stock-jis-item-12")->click();
                QVERIFY(kWaitFor([&] { return result->has_value(); }));
                // The two stars pass the shared pointer and the outer optional; the arrow then
                // reaches into the inner optional for the value.
                const kjson::Object chosen = (**result)->value<kjson::Object>();
                QCOMPARE(kjson::integer(kjson::at(*kjson::obj(kjson::at(chosen, "item")), "id")),
                         qint64(12));
            } else {
                child<QPushButton>(picker, "dadi-stock-jis-register-new")->click();
                QVERIFY(kWaitFor([&] { return result->has_value(); }));
                // Registering hands back three records: the family, the size and the whole sizes
                // answer.
                const kjson::Object chosen = (**result)->value<kjson::Object>();
                QCOMPARE(kjson::str(
                             kjson::at(*kjson::obj(kjson::at(chosen, "jis_family")), "spec_name")),
                         QString("Cantoneira"));
                QCOMPARE(kjson::str(kjson::at(*kjson::obj(kjson::at(chosen, "jis_size")), "key")),
                         QString("L-50x50x6"));
                // "lengths" stands beside the sizes in the answer, not inside one, so finding its
                // 3 entries shows that the full answer was handed over.
                QCOMPARE(
                    kjson::arr(kjson::at(*kjson::obj(kjson::at(chosen, "jis_data")), "lengths"))
                        ->size(),
                    size_t(3));
            }
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDadiJisPicker)
#include "tst_dadi_jis_picker.moc"
