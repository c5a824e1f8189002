/*
 * Drives the stock edit screen against a loopback server and checks three things: the values the
 * screen holds, what its widgets show, and the requests it sends. Most tests go through open(),
 * which registers the page answer, pushes the screen for item 5 and waits for the load to end;
 * they then type, click or choose through the helpers and read the last POST back with posted().
 * init() and cleanup() give each test its own environment, while the members that outlive a test
 * are reset or replaced. What the closed screen returns arrives in m_result, which only open()
 * renews. The confirm dialog, the form grid and the split layout are also tested on their own,
 * without the screen.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "dadi/dadi_print_dialog.h"
#include "l10n/s.h"
#include "multipart.h"
#include "screens/stock/stock_edit_picker.h"
#include "screens/stock/stock_edit_screen.h"
#include "screens/stock/stock_form_parts.h"
#include "ui/image/image.h"
#include "ui/kit/confirm.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"

#include <ZXing/ReadBarcode.h>

#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One path serves the page, the picker's options, saving and deleting. Requests to it are told
// apart by method and by the "action" value, which is why the helpers below filter the request
// list.
const QString kEditPath = QStringLiteral("/api/mobile/brisel/v1/stock_edit_page.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");
// The text the drawn QR code must decode to. It ends in id 5, the id that open() gives the screen.
const QString kQrUrl =
    QStringLiteral("https://acme.brisel.test/modules/cadastros/material_stock/view?id=5");

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

/// Hands back fixed files.
class StockEditFixedFiles final : public KFilePicker {
public:
    // init() empties this, so a path picked in one test is not handed out in the next.
    QStringList answer;
    // Ignores the options and returns a copy, so the same answer serves repeated picks within a
    // test.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

// Returned by value: a test can erase or replace members of its page without changing what another
// test loads.
kjson::Object stockEditPage()
{
    return kFixtureJson(QStringLiteral("stock/edit_page.json")).as_object();
}

QByteArray stockEditJson(const kjson::Object &page)
{
    return kjson::serialize(kjson::Value(page));
}

/// A picker page of `count` rows named "<prefix> <n>" from `first`.
QByteArray stockPickerRows(const QString &prefix, int first, int count, bool more)
{
    kjson::Array items;
    // Ids run from first to first + count - 1. With prefix "Perfil", first 21 and count 5 the rows
    // are "Perfil 21" (code "C-21") up to "Perfil 25".
    for (int i = first; i < first + count; ++i) {
        kjson::Object row;
        row["id"] = i;
        row["name"] = kjson::jstr(prefix + QLatin1Char(' ') + QString::number(i));
        row["code"] = kjson::jstr(QStringLiteral("C-%1").arg(i));
        items.push_back(row);
    }
    kjson::Object page;
    page["items"] = items;
    page["has_more"] = more;
    return kjson::serialize(kjson::Value(page));
}

// Runs detached, so both arguments are taken by value and live in the coroutine frame even after
// the test has replaced m_result. The outer optional stays empty until the pushed route finishes;
// has_value() on it therefore means "the screen was closed", even if the result itself is an
// invalid QVariant.
QCoro::Task<void> stockEditResult(QCoro::Task<QVariant> pushed,
                                  std::shared_ptr<std::optional<QVariant>> out)
{
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

// Turns a value key into the object name of its widget: "unit_type" becomes
// "stock-edit-unit-type". The key is copied first because replace() changes the string in place.
QString stockEditKey(const QString &key)
{
    return QStringLiteral("stock-edit-") + QString(key).replace(QLatin1Char('_'), QLatin1Char('-'));
}

} // namespace

/// The stock item edit form against a loopback server: its load and failures, the typing
/// rules, the selects, the picker dialog, the catalog panel's entries, saving and deleting,
/// and its layout.
class TstStockEdit : public QObject {
    Q_OBJECT
private:
    // Built in init() and dropped in cleanup(), so server, navigator and window do not carry
    // requests or overlays from one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Registered with KFilePicker by plain pointer, so it has to outlive that registration;
    // cleanup() takes it back.
    StockEditFixedFiles m_files;
    // Lives as long as the test object, so the picture written for one test stays on disk until
    // the whole run ends.
    QTemporaryDir m_dir;
    // Belongs to the screen that open() made last. Tests that push a screen themselves do not
    // renew it and must not read it.
    std::shared_ptr<std::optional<QVariant>> m_result;
    /// How the options of the picker are answered.
    std::function<KScript(const KLocalHttpRequest &)> m_options;

    // Loads the screen the way most tests need it: the page is answered, the route result is
    // tracked, and control returns once the load has succeeded or failed. Calling it twice in one
    // test gives a second screen with its own loaded values.
    StockEditScreen *open(const kjson::Object &page = stockEditPage())
    {
        const QByteArray body = stockEditJson(page);
        // The body is captured by value, but m_options is read through this at request time, so a
        // test may set it before or after open(). Without it, an options request gets the page
        // itself.
        m_env->server->on("GET", kEditPath, [this, body](const KLocalHttpRequest &r) {
            if (r.queryValue(QStringLiteral("action")) == u"options" && m_options)
                return m_options(r);
            return KScript::json(200, body);
        });
        auto *screen = new StockEditScreen(5);
        // A new holder per screen: an earlier screen that closes late writes into its own holder
        // and cannot be mistaken for this one.
        m_result = std::make_shared<std::optional<QVariant>>();
        kDetach(stockEditResult(m_env->navigator->push(screen), m_result), QStringLiteral("test"));
        // Failure ends the wait too, and the outcome is not checked here. A test whose load failed
        // goes on and is stopped by its own checks.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

    // Null if there is no line edit of that name, for example for the multi-line fields, which are
    // QPlainTextEdit and have to be looked up by that type.
    static QLineEdit *line(StockEditScreen *screen, const QString &key)
    {
        return screen->findChild<QLineEdit *>(stockEditKey(key));
    }
    static QComboBox *box(StockEditScreen *screen, const QString &key)
    {
        return screen->findChild<QComboBox *>(stockEditKey(key));
    }
    // Null for a missing widget as well as for a hidden one. isVisibleTo() asks whether the widget
    // would show if the screen did, so the answer depends on the form's own hiding and not on the
    // window's state.
    static QWidget *shown(StockEditScreen *screen, const QString &name)
    {
        QWidget *w = screen->findChild<QWidget *>(name);
        return w && w->isVisibleTo(screen) ? w : nullptr;
    }
    // Joins the text of every non-empty label in the bar with "|", so an unexpected second label
    // makes a title comparison fail instead of going unnoticed.
    static QString barTitle(StockEditScreen *screen)
    {
        QStringList texts;
        for (const QLabel *label : screen->findChild<KAppBar *>()->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        return texts.join(QLatin1Char('|'));
    }
    /// Types into a field as the user would (only that runs the typing rules).
    static void type(QLineEdit *field, const QString &text)
    {
        // A failing QVERIFY returns from this helper only; the test is marked failed but its next
        // lines still run. The same goes for the other helpers that verify.
        QVERIFY(field);
        field->setFocus();
        // With everything selected, the first key replaces the old text. An empty text needs the
        // Backspace below, since keyClicks() with no characters would leave the loaded value in
        // place.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    static void click(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Chooses by the stored value, not by the label shown. setCurrentIndex() does not emit
    // activated(), which Qt reserves for a choice made by the user, so it is emitted by hand to
    // reach what listens for it.
    void chooseOption(StockEditScreen *screen, const QString &key, const QString &value)
    {
        QComboBox *select = box(screen, key);
        QVERIFY(select);
        const int index = select->findData(value);
        QVERIFY(index >= 0);
        select->setCurrentIndex(index);
        Q_EMIT select->activated(index);
    }
    // The parts of the last request to the edit path, provided that it was a POST. It gives an
    // empty list if a GET came after the save or if the body does not parse as multipart, so call
    // it before anything loads the page or options again.
    [[nodiscard]] QList<KSamplePart> posted() const
    {
        const std::optional<KLocalHttpRequest> last = m_env->server->lastTo(kEditPath);
        if (!last || last->method != "POST")
            return {};
        return kSampleMultipart(*last).value_or(QList<KSamplePart>());
    }
    [[nodiscard]] int postCount() const
    {
        int n = 0;
        // The comparison counts as 1 or 0, so page loads and options requests on the same path add
        // nothing.
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kEditPath))
            n += r.method == "POST";
        return n;
    }
    [[nodiscard]] QList<KLocalHttpRequest> optionRequests() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kEditPath)) {
            if (r.queryValue(QStringLiteral("action")) == u"options")
                out.append(r);
        }
        return out;
    }
    StockEditPicker *openPicker(StockEditScreen *screen, const char *button)
    {
        // The picker is searched from the window because it opens as an overlay and not inside the
        // screen. The wait ends as soon as the dialog exists: its first page may still be loading,
        // and the result is null if it never came.
        click(screen->findChild<QPushButton *>(QString::fromLatin1(button)));
        kWaitFor([this] { return m_env->window->findChild<StockEditPicker *>() != nullptr; });
        return m_env->window->findChild<StockEditPicker *>();
    }
    static void waitSettled(StockEditPicker *picker)
    {
        // Means something only if loading() is already true when the click or key press before it
        // returns; otherwise the wait would end at once on the old rows.
        QVERIFY(kWaitFor([picker] { return !picker->loading(); }));
    }
    QString fixtureImage()
    {
        // A small picture of one colour, enough to be a real PNG. Each call writes the same path
        // again.
        QImage image(QSize(64, 48), QImage::Format_RGB32);
        image.fill(QColor(0x0F, 0x76, 0x6E));
        const QString path = m_dir.path() + QStringLiteral("/picked.png");
        QImageWriter(path, "png").write(image);
        return path;
    }
    void pickFile(StockEditScreen *screen)
    {
        // The answer must be in place before the click, because the click starts the choice. The
        // wait is for a non-empty path, so with an earlier pick still held it ends immediately and
        // says nothing about the new one.
        m_files.answer = {fixtureImage()};
        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-photo")));
        QVERIFY(kWaitFor([screen] { return !screen->pickedPhoto().isEmpty(); }));
    }

private Q_SLOTS:
    void init()
    {
        // 420 wide lies under both 600 and 1100, the widths at which the layout tests at the end
        // expect columns to appear.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        // Qt Test runs all the test functions on one object, so members set by a test would
        // otherwise still be set in the next.
        m_options = {};
        m_files.answer.clear();
        KFilePicker::setInstance(&m_files);
    }
    void cleanup()
    {
        // Runs after failed tests too, so the registered pointer does not outlast this object.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // ---- load

    void loadsTheItemIntoValuesAndFields()
    {
        // The delay leaves time to see the bar before the answer arrives. open() cannot be used
        // here, as it returns only when the load has ended.
        m_env->server->on("GET", kEditPath,
                          KScript::json(200, stockEditJson(stockEditPage())).withDelay(300));
        auto *screen = new StockEditScreen(5);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([this] { return m_env->server->requestsTo(kEditPath).size() == 1; }));
        QCOMPARE(barTitle(screen), QStringLiteral("Edit"));
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kEditPath)),
                 QStringLiteral("id=5"));
        // The item's name, not the label of its name field ("Nome").
        QCOMPARE(barTitle(screen), QStringLiteral("Chapa xadrez 3 mm · #5"));

        // The page's values in order, then the dimensions, then the keys the load adds.
        QStringList keys;
        // The order matters because the save sends the values in it: 18 keys from the page, five
        // dimensions, then three added by the load. The save test expects the same 26 in the
        // middle of its parts.
        for (const auto &[key, value] : screen->values())
            keys << key;
        QCOMPARE(keys, (QStringList{"name",
                                    "model",
                                    "specification",
                                    "stock_type",
                                    "unit_type",
                                    "quantity",
                                    "minimum_stock",
                                    "unit_cost",
                                    "material_category",
                                    "material_subcategory",
                                    "map_zone_id",
                                    "weight_value",
                                    "weight_unit",
                                    "status",
                                    "notes",
                                    "existing_material_source_id",
                                    "supplier_code",
                                    "legacy_flag",
                                    "dimension_thickness",
                                    "dimension_width",
                                    "dimension_height",
                                    "dimension_length",
                                    "dimension_diameter",
                                    "reference_aliases",
                                    "linked_material_catalog_id",
                                    "specification_text"}));
        // The key is in the list above although its value is empty: an empty value keeps its
        // place, which is different from a key that hasValue() does not find.
        QCOMPARE(screen->v(QStringLiteral("legacy_flag")), QString());
        QCOMPARE(screen->v(QStringLiteral("dimension_thickness")), QStringLiteral("3"));
        QCOMPARE(screen->v(QStringLiteral("dimension_height")), QString());
        QCOMPARE(screen->v(QStringLiteral("linked_material_catalog_id")), QStringLiteral("101"));
        // Agrees with the loaded thickness of 3 and width of 1200; the empty height leaves no gap
        // or extra separator.
        QCOMPARE(line(screen, QStringLiteral("specification_text"))->text(),
                 QStringLiteral("3 x 1200"));
        QCOMPARE(
            screen->findChild<QPlainTextEdit *>(stockEditKey(QStringLiteral("reference_aliases")))
                ->toPlainText(),
            QStringLiteral("Xadrez"));
        QCOMPARE(screen->catalogLabel(), QStringLiteral("Chapa xadrez · ASTM A36"));
        QCOMPARE(screen->photoUrl(), QStringLiteral("/uploads/stock/sheet.jpg"));
        // Every part of the raw material profile shows; the type without a profile map hides them.
        for (const char *part :
             {"stock-edit-catalog-panel", "stock-edit-model", "stock-edit-specification-text",
              "stock-edit-dimensions", "stock-edit-material-category",
              "stock-edit-material-subcategory", "stock-edit-admin-section", "stock-edit-delete",
              "stock-edit-weight-hint", "stock-edit-qr"})
            QVERIFY2(shown(screen, QString::fromLatin1(part)), part);
        // The profile for this type is empty, so parts that were visible a moment ago must go
        // without a new load.
        chooseOption(screen, QStringLiteral("stock_type"), QStringLiteral("boxes"));
        QVERIFY(screen->profile().empty());
        for (const char *part : {"stock-edit-catalog-panel", "stock-edit-model",
                                 "stock-edit-dimensions", "stock-edit-material-category"})
            QVERIFY2(!shown(screen, QString::fromLatin1(part)), part);
    }

    // Two kinds of damage in an otherwise good 200 answer: a member of the wrong type and a member
    // that is absent.
    void brokenAnswerShowsErrorPaneUntilRetryWorks_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::newRow("values a list") << QByteArray("values");
        QTest::newRow("dimensions missing") << QByteArray("dimensions");
    }
    void brokenAnswerShowsErrorPaneUntilRetryWorks()
    {
        QFETCH(QByteArray, member);
        kjson::Object broken = stockEditPage();
        if (member == "values")
            broken["values"] = kjson::Array{"name"};
        else
            broken.erase("dimensions");
        // The two answers are used in order: the first load gets the broken page, the retry gets
        // the good one.
        m_env->server->on("GET", kEditPath, KScript::json(200, stockEditJson(broken)));
        m_env->server->on("GET", kEditPath, KScript::json(200, stockEditJson(stockEditPage())));
        auto *screen = new StockEditScreen(5);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        // A failed load must leave no half-read page behind, and the bar keeps the title it had
        // before loading.
        QVERIFY(!screen->page());
        QCOMPARE(barTitle(screen), QStringLiteral("Edit"));
        auto *retry = m_env->window->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        click(retry);
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
        QVERIFY(shown(screen, QStringLiteral("stock-edit-save")));
    }

    // Holds the request open, closes the screen, and only then answers, so that whatever resumes
    // after the request finds the screen gone.
    void closedWhileLoadingAppliesNothing()
    {
        Held held;
        // The exchange is kept by the test instead of being answered, which makes the order of
        // closing and answering certain rather than a matter of delays.
        m_env->server->onRaw("GET", kEditPath, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        auto *made = new StockEditScreen(5);
        // Becomes null when the widget is deleted. Waiting for that proves the screen is destroyed
        // and not merely popped before the answer goes out.
        QPointer<QWidget> screen(made);
        m_env->navigator->push(made);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        held.first()->respondJson(200, stockEditJson(stockEditPage()));
        // Gives the late answer time to be handled. The depth of 1 afterwards shows that it
        // brought no route back.
        QVERIFY(kSettle());
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    // ---- typing rules

    void dimensionsRewriteTheSizeText_data()
    {
        QTest::addColumn<QStringList>("dimensions");
        QTest::addColumn<QString>("sizeText");
        // "12,5" counts as a number and keeps its comma, "0" and the blank drop out, and "300"
        // stays: "12,5 x 300".
        QTest::newRow("comma kept, zero and blank left out")
            << QStringList{"12,5", "0", "", "300"} << "12,5 x 300";
        // " 20 " counts as a number, yet goes in untrimmed, which is why the expected text has two
        // spaces after the "x" and one at its end.
        QTest::newRow("not a number left out")
            << QStringList{"abc", "10", " 20 ", ""} << "10 x  20 ";
        // Negative numbers drop out like zero. With nothing left the text is empty, without any
        // separator.
        QTest::newRow("none left") << QStringList{"", "-1", "x", ""} << "";
    }
    void dimensionsRewriteTheSizeText()
    {
        QFETCH(QStringList, dimensions);
        QFETCH(QString, sizeText);
        StockEditScreen *screen = open();
        const QStringList keys{"dimension_thickness", "dimension_width", "dimension_height",
                               "dimension_length"};
        // All four fields are typed, blanks included, so no loaded dimension is left to mix into
        // the result.
        for (int i = 0; i < 4; ++i)
            type(line(screen, keys[i]), dimensions[i]);
        QCOMPARE(line(screen, QStringLiteral("specification_text"))->text(), sizeText);
        // The pure function must give the same text from the list alone as the form does after the
        // typing.
        QCOMPARE(StockEditScreen::dimensionText(dimensions), sizeText);
    }

    // The two fields differ: typing in the model empties the catalog link but keeps the source,
    // while typing in the name also removes the source key altogether.
    void typingInNameOrModelUnlinks()
    {
        StockEditScreen *screen = open();
        type(line(screen, QStringLiteral("model")), QStringLiteral("A"));
        QCOMPARE(screen->v(QStringLiteral("linked_material_catalog_id")), QString());
        QVERIFY(screen->hasValue(QStringLiteral("existing_material_source_id")));

        // A second screen, because the first has already lost its catalog link and could not show
        // that the name field empties it.
        StockEditScreen *again = open();
        // Typed without selecting first, so the "X" is added to the loaded name, and the save
        // below sends "Chapa xadrez 3 mmX".
        QTest::keyClicks(line(again, QStringLiteral("name")), QStringLiteral("X"));
        QVERIFY(!again->hasValue(QStringLiteral("existing_material_source_id")));
        QCOMPARE(again->v(QStringLiteral("linked_material_catalog_id")), QString());
        // The label stays until cleared.
        auto *label = again->findChild<QLabel *>(QStringLiteral("stock-edit-catalog-label"));
        QCOMPARE(label->text(), QStringLiteral("Chapa xadrez · ASTM A36"));
        click(again->findChild<QPushButton *>(QStringLiteral("stock-edit-catalog-clear")));
        // Looked up again after the click, so the check does not depend on the old label still
        // being there.
        label = again->findChild<QLabel *>(QStringLiteral("stock-edit-catalog-label"));
        // The dash is only what the label shows for nothing; catalogLabel() itself is empty.
        QCOMPARE(label->text(), QStringLiteral("—"));
        QVERIFY(again->catalogLabel().isEmpty());
        QVERIFY(!again->hasValue(QStringLiteral("existing_material_source_id")));
        // The save carries the emptied link and no source.
        m_env->server->on("POST", kEditPath, KScript::json(200, R"({"message":"ok"})"));
        kAwait(again->save());
        const QList<KSamplePart> parts = posted();
        // An absent part and an empty part are different results: the source is not sent at all,
        // while the link is sent with an empty value.
        QVERIFY(!kSamplePart(parts, QStringLiteral("existing_material_source_id")));
        QCOMPARE(kSamplePart(parts, QStringLiteral("linked_material_catalog_id"))->value,
                 QByteArray());
        QCOMPARE(kSamplePart(parts, QStringLiteral("name"))->value,
                 QByteArray("Chapa xadrez 3 mmX"));
    }

    void aliasChipAddsALine()
    {
        StockEditScreen *screen = open();
        auto *aliases =
            screen->findChild<QPlainTextEdit *>(stockEditKey(QStringLiteral("reference_aliases")));
        // Covers both cases of adding a line: into an empty field the alias goes alone, without a
        // leading line break, and after "A" it goes on a line of its own.
        aliases->clear();
        const QList<QPushButton *> chips =
            screen->findChildren<QPushButton *>(QStringLiteral("stock-edit-alias-chip"));
        QCOMPARE(chips.size(), 2);
        click(chips.first());
        QCOMPARE(aliases->toPlainText(), QStringLiteral("Chapa antiderrapante"));
        aliases->setPlainText(QStringLiteral("A"));
        click(chips.first());
        QCOMPARE(aliases->toPlainText(), QStringLiteral("A\nChapa antiderrapante"));
    }

    // ---- selects

    void selectsKeepUnknownValuesAndCategoryEmptiesSubcategory()
    {
        StockEditScreen *screen = open();
        // The catalog panel outlives the layouts, so its choices stay.
        QPointer<QWidget> panel =
            screen->findChild<QWidget *>(QStringLiteral("stock-edit-catalog-panel"));
        QVERIFY(panel);
        QComboBox *units = box(screen, QStringLiteral("unit_type"));
        QCOMPARE(units->count(), 3);
        // The item's own unit stands last, with the raw value as its text, and is selected.
        // Without such an entry the select would show a different unit from the one the item has.
        QCOMPARE(units->itemText(2), QStringLiteral("chapa"));
        QCOMPARE(units->currentData().toString(), QStringLiteral("chapa"));

        QComboBox *subs = box(screen, QStringLiteral("material_subcategory"));
        QCOMPARE(subs->count(), 3); // none, carbon, inox
        QCOMPARE(subs->itemText(0), QStringLiteral("Nenhuma"));
        // The loaded subcategory belongs to the old category, so the change must empty it and
        // offer only the blank entry and those of "tools".
        chooseOption(screen, QStringLiteral("material_category"), QStringLiteral("tools"));
        QCOMPARE(screen->v(QStringLiteral("material_subcategory")), QString());
        // Fetched again, since the choice may have replaced the select that the earlier pointer
        // refers to.
        subs = box(screen, QStringLiteral("material_subcategory"));
        QStringList offered;
        for (int i = 0; i < subs->count(); ++i)
            offered << subs->itemData(i).toString();
        QCOMPARE(offered, (QStringList{"", "hand"}));
        QCOMPARE(subs->currentIndex(), 0);

        chooseOption(screen, QStringLiteral("status"), QStringLiteral("inactive"));
        QCOMPARE(screen->v(QStringLiteral("status")), QStringLiteral("inactive"));
        QVERIFY(kSettle());
        // Checked only after the event loop has run, because a widget given to deleteLater() is
        // still alive until then.
        QVERIFY(panel);
        QVERIFY(panel->isVisibleTo(screen));
    }

    // ---- save and delete

    void saveSendsEveryValueThenThePhoto()
    {
        StockEditScreen *screen = open();
        // A type without dimensions hides them; they still go out.
        chooseOption(screen, QStringLiteral("stock_type"), QStringLiteral("utensils"));
        QVERIFY(!shown(screen, QStringLiteral("stock-edit-dimensions")));
        // Set without typing, and still expected in the request, with its comma unchanged.
        line(screen, QStringLiteral("quantity"))->setText(QStringLiteral("4,5"));
        pickFile(screen);
        // Taken from the path the screen holds and not from fixtureImage(), so the check is that
        // the file sent is the one the screen says it has.
        const QString fileName = screen->pickedPhoto().section(QLatin1Char('/'), -1);
        m_env->server->on("POST", kEditPath,
                          KScript::json(200, R"({"message":"Item atualizado"})"));
        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-save")));
        // The screen closes only after the upload has been answered, hence the longer limit than
        // elsewhere.
        QVERIFY(kWaitFor([this] { return m_result->has_value(); }, 20000));
        // A save returns the item's id and a delete returns -1, which is how the caller tells the
        // two apart.
        QCOMPARE(m_result->value().toLongLong(), qint64(5));
        QCOMPARE(m_env->snack(), QStringLiteral("Item atualizado"));
        QCOMPARE(m_env->snackColour(), KTheme::kSnackPositive);

        const QList<KSamplePart> parts = posted();
        QStringList names;
        for (const KSamplePart &part : parts)
            names << part.name;
        // "id" and "action" lead, the 26 values follow in load order, and the file comes last.
        QCOMPARE(names, (QStringList{"id",
                                     "action",
                                     "name",
                                     "model",
                                     "specification",
                                     "stock_type",
                                     "unit_type",
                                     "quantity",
                                     "minimum_stock",
                                     "unit_cost",
                                     "material_category",
                                     "material_subcategory",
                                     "map_zone_id",
                                     "weight_value",
                                     "weight_unit",
                                     "status",
                                     "notes",
                                     "existing_material_source_id",
                                     "supplier_code",
                                     "legacy_flag",
                                     "dimension_thickness",
                                     "dimension_width",
                                     "dimension_height",
                                     "dimension_length",
                                     "dimension_diameter",
                                     "reference_aliases",
                                     "linked_material_catalog_id",
                                     "specification_text",
                                     "photo"}));
        // Dereferences the part without a check. That is fine for the names used below because the
        // comparison above has already ended the test if one is missing.
        const auto value = [&parts](const char *name) {
            return QString::fromUtf8(kSamplePart(parts, QString::fromLatin1(name))->value);
        };
        QCOMPARE(value("id"), QStringLiteral("5"));
        QCOMPARE(value("action"), QStringLiteral("save"));
        QCOMPARE(value("stock_type"), QStringLiteral("utensils"));
        QCOMPARE(value("quantity"), QStringLiteral("4,5"));
        QCOMPARE(value("dimension_thickness"), QStringLiteral("3"));
        QCOMPARE(value("dimension_width"), QStringLiteral("1200"));
        // The zero that the size text leaves out is still sent as a value.
        QCOMPARE(value("dimension_diameter"), QStringLiteral("0"));
        QCOMPARE(value("reference_aliases"), QStringLiteral("Xadrez"));
        QVERIFY(parts.last().file);
        QCOMPARE(parts.last().fileName, fileName);
    }

    void fieldsMissingFromValuesComeAfterThem()
    {
        // The form has fields for both keys, but the page no longer lists them, so the save has to
        // take them from the fields.
        kjson::Object page = stockEditPage();
        page["values"].as_object().erase("notes");
        page["values"].as_object().erase("model");
        StockEditScreen *screen = open(page);
        QTest::keyClicks(screen->findChild<QPlainTextEdit *>(stockEditKey(QStringLiteral("notes"))),
                         QStringLiteral("nova"));
        const QList<std::pair<QString, QString>> fields = screen->saveFields();
        // The untouched model goes out as an empty value instead of being skipped. Both extra keys
        // follow the page's values, with model before notes.
        QCOMPARE(fields.at(fields.size() - 2), (std::pair<QString, QString>{"model", ""}));
        QCOMPARE(fields.last(), (std::pair<QString, QString>{"notes", "nova"}));
    }

    void failedSaveKeepsEverything()
    {
        StockEditScreen *screen = open();
        // The form does not stop a negative quantity; the refusal tested here is the server's 422
        // and its message.
        line(screen, QStringLiteral("quantity"))->setText(QStringLiteral("-3"));
        pickFile(screen);
        m_env->server->on("POST", kEditPath, KScript::json(422, R"({"message":"Saldo inválido"})"));
        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-save")));
        QVERIFY(kWaitFor([this] { return m_env->snack() == QStringLiteral("Saldo inválido"); }));
        QCOMPARE(m_env->snackColour(), KTheme::kError);
        // Together with the enabled button at the end, this shows that the user can correct the
        // value and save again from the same screen.
        QVERIFY(!screen->saving());
        QVERIFY(m_env->navigator->top() == screen);
        QCOMPARE(line(screen, QStringLiteral("quantity"))->text(), QStringLiteral("-3"));
        QVERIFY(!screen->pickedPhoto().isEmpty());
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-save"))->isEnabled());
    }

    void deleteAsksFirstAndSendsOnlyIdAndAction()
    {
        StockEditScreen *screen = open();
        // A picked file is pending on purpose: the delete must not send it along.
        pickFile(screen);
        m_env->server->on("POST", kEditPath, KScript::json(200, R"({"message":"Item excluído"})"));

        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-delete")));
        QVERIFY(kWaitFor([this] {
            return m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
        }));
        QPointer<QPushButton> ok =
            m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
        // The dialog's red for a destructive question; an ordinary mpConfirm() is expected in blue
        // in the next test.
        QCOMPARE(ok->property("fill").value<QColor>(), QColor(0xDC, 0x35, 0x45));
        QVERIFY(ok->height() >= 44);
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("confirm-message"))->text(),
                 QStringLiteral("Excluir este item?"));
        click(m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-cancel")));
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
        // The cancelled dialog must be really gone before the second one opens, or the search by
        // name could find the old button and click that.
        QVERIFY(kWaitFor([&ok] { return ok.isNull(); }));
        QVERIFY(kSettle());
        // Counted after settling, so a request sent late by the cancelled question would still be
        // seen.
        QCOMPARE(postCount(), 0);

        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-delete")));
        QVERIFY(kWaitFor([this] {
            return m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
        }));
        click(m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok")));
        QVERIFY(kWaitFor([this] { return m_result->has_value(); }, 20000));
        QCOMPARE(m_result->value().toLongLong(), qint64(-1));
        const QList<KSamplePart> parts = posted();
        // Only the id and the action: neither the form's values nor the photo.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QStringLiteral("id"));
        QCOMPARE(parts[0].value, QByteArray("5"));
        QCOMPARE(parts[1].name, QStringLiteral("action"));
        QCOMPARE(parts[1].value, QByteArray("delete_item"));
    }

    void confirmClosedOtherwiseAnswersFalse()
    {
        auto *host = new QWidget;
        m_env->place(host);
        // A QCoro task starts running when it is called and not when it is awaited, so the dialog
        // can be up and handled before kAwait() collects the answer.
        QCoro::Task<bool> asking = mpConfirm(host, QStringLiteral("Continuar?"));
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 1; }));
        auto *ok = m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok"));
        QCOMPARE(ok->property("fill").value<QColor>(), QColor(0x0D, 0x6E, 0xFD));
        // Closes the dialog without either button. The question must still finish, with false, or
        // its caller would wait for good.
        QVERIFY(m_env->overlays()->dismissTop());
        QCOMPARE(kAwait(std::move(asking)), false);
    }

    // Passes its own names, sizes and confirm button to the dialog and checks that each replaces
    // the default instead of standing beside it.
    void confirmAskTakesAnAreaLook()
    {
        auto *host = new QWidget;
        m_env->place(host);
        KConfirmAsk ask;
        ask.title = QStringLiteral("Excluir & sair");
        ask.message = QStringLiteral("Tem certeza?");
        ask.confirmLabel = QStringLiteral("Sim & fechar");
        ask.confirmColor = QColor(0xB9, 0x1C, 0x1C);
        ask.titleIcon = QStringLiteral("warning_amber");
        // A reference into ask, so everything has to be set before ask is moved into
        // kConfirmAsk().
        KConfirmLook &look = ask.look;
        look.dialogName = QStringLiteral("area-ask");
        look.scrimName.clear();
        look.titleName = QStringLiteral("area-ask-title");
        look.iconName = QStringLiteral("area-ask-icon");
        look.messageName = QStringLiteral("area-ask-message");
        look.scrollName.clear();
        look.cancelName = QStringLiteral("area-ask-cancel");
        look.okName = QStringLiteral("area-ask-ok");
        look.messageSize = 14.5;
        look.messageSelectable = false;
        look.messageMaxHeight = 320;
        look.cancelHeight = 0;
        QString madeFor;
        QColor madeIn;
        // Records what the dialog passes in. The label arrives with "&" doubled because
        // QPushButton reads a single one as a shortcut mark. The two locals are captured by
        // reference and must live until the dialog has been built.
        look.okButton = [&madeFor, &madeIn](const QString &label, const QColor &fill) {
            madeFor = label;
            madeIn = fill;
            auto *button = new QPushButton(label);
            button->setProperty("own", true);
            return button;
        };
        QCoro::Task<bool> asking = kConfirmAsk(host, std::move(ask));
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 1; }));
        QWidget *window = m_env->window.get();
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("area-ask")));
        // A cleared name means no name: the default ones must not come back for the scrim and the
        // scroll area.
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("confirm-dialog")));
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("confirm-scrim")));
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("confirm-scroll")));
        // The area's words stay plain: its button gets the label with the ampersand kept.
        QCOMPARE(madeFor, QStringLiteral("Sim && fechar"));
        QCOMPARE(madeIn, QColor(0xB9, 0x1C, 0x1C));
        auto *title = window->findChild<QLabel *>(QStringLiteral("area-ask-title"));
        QCOMPARE(title->text(), QStringLiteral("Excluir & sair"));
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("area-ask-icon")));
        auto *message = window->findChild<QLabel *>(QStringLiteral("area-ask-message"));
        QCOMPARE(message->text(), QStringLiteral("Tem certeza?"));
        QVERIFY(!message->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // The scroll area has no name here, so it is reached from the message. The widget a
        // QScrollArea shows is a child of its viewport, which makes the area the message's
        // grandparent.
        auto *scroll = qobject_cast<QScrollArea *>(message->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QCOMPARE(scroll->maximumHeight(), 320);
        auto *cancel = window->findChild<QPushButton *>(QStringLiteral("area-ask-cancel"));
        QVERIFY(cancel->minimumHeight() < 44);
        QCOMPARE(cancel->text(), S::t(QStringLiteral("common_cancel")));
        auto *ok = window->findChild<QPushButton *>(QStringLiteral("area-ask-ok"));
        // The dialog uses the button it was given, and leaves it without the "fill" property that
        // its own button carries.
        QVERIFY(ok->property("own").toBool());
        QVERIFY(!ok->property("fill").isValid());
        click(ok);
        QCOMPARE(kAwait(std::move(asking)), true);
    }

    // ---- picker

    void pickerSearchesPagesAndKeepsRowsOnFailure()
    {
        int calls = 0;
        // Only options requests reach this, so calls counts the picker's requests and not the page
        // load. The first is delayed to make the loading state visible.
        m_options = [&calls](const KLocalHttpRequest &r) {
            ++calls;
            if (r.queryValue(QStringLiteral("q")) == u"broken")
                return KScript::json(422, R"({"message":"Catálogo fora do ar"})");
            // Offset 0 gives rows 1 to 20 with more to come; offset 20 gives rows 21 to 25 as the
            // last page.
            const int offset = r.queryValue(QStringLiteral("offset")).toInt();
            return KScript::json(200, stockPickerRows(QStringLiteral("Perfil"), offset + 1,
                                                      offset == 0 ? 20 : 5, offset == 0))
                .withDelay(calls == 1 ? 200 : 0);
        };
        StockEditScreen *screen = open();
        StockEditPicker *picker = openPicker(screen, "stock-edit-catalog-picker");
        QVERIFY(picker);
        QVERIFY(picker->loading());
        QVERIFY(picker->items().isEmpty());
        QCOMPARE(picker->findChild<QLineEdit *>(QStringLiteral("stock-picker-search"))->text(),
                 QString());
        QCOMPARE(picker->findChild<QLabel *>(QStringLiteral("stock-picker-title"))->text(),
                 QStringLiteral("Escolher do catálogo"));
        waitSettled(picker);
        // Opening the picker already asks for the first page, with an empty search.
        QCOMPARE(KScreenTestEnv::ownQuery(optionRequests().first()),
                 QStringLiteral("id=5&action=options&kind=catalog&q=&offset=0"));

        auto *search = picker->findChild<QLineEdit *>(QStringLiteral("stock-picker-search"));
        search->setText(QStringLiteral("H 100"));
        QTest::keyClick(search, Qt::Key_Return);
        waitSettled(picker);
        // Checked in the raw query because decoding would hide how the space was sent. A new
        // search starts again at offset 0.
        QVERIFY(optionRequests().last().rawQuery.contains("q=H%20100&offset=0"));
        QCOMPARE(picker->items().size(), 20);
        auto *more = picker->findChild<QPushButton *>(QStringLiteral("stock-picker-more"));
        QVERIFY(more->isVisibleTo(picker));
        click(more);
        waitSettled(picker);
        QVERIFY(optionRequests().last().rawQuery.contains("offset=20"));
        // The 5 rows of the second page are added to the 20 already there, and the button goes
        // because that page reports no more.
        QCOMPARE(picker->items().size(), 25);
        QVERIFY(!more->isVisibleTo(picker));

        search->setText(QStringLiteral("broken"));
        QTest::keyClick(search, Qt::Key_Return);
        waitSettled(picker);
        // A failed search leaves the rows of the last good one in place and shows the server's
        // message as well.
        QCOMPARE(picker->items().size(), 25);
        auto *error = picker->findChild<QLabel *>(QStringLiteral("stock-picker-error"));
        QVERIFY(error->isVisibleTo(picker));
        QCOMPARE(error->text(), QStringLiteral("Catálogo fora do ar"));

        click(picker->findChild<QPushButton *>(QStringLiteral("stock-picker-cancel")));
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
        QCOMPARE(screen->v(QStringLiteral("name")), QStringLiteral("Chapa xadrez 3 mm"));
    }

    // The answer to "old" is held back for 400 and the one to "new" is not, so the older search
    // answers last and must not replace the newer rows.
    void pickerShowsTheNewerOfTwoSearches()
    {
        m_options = [](const KLocalHttpRequest &r) {
            const QString q = r.queryValue(QStringLiteral("q"));
            return KScript::json(
                       200, stockPickerRows(q.isEmpty() ? QStringLiteral("Any") : q, 1, 2, false))
                .withDelay(q == u"old" ? 400 : 0);
        };
        StockEditScreen *screen = open();
        StockEditPicker *picker = openPicker(screen, "stock-edit-existing");
        waitSettled(picker);
        auto *search = picker->findChild<QLineEdit *>(QStringLiteral("stock-picker-search"));
        search->setText(QStringLiteral("old"));
        QTest::keyClick(search, Qt::Key_Return);
        search->setText(QStringLiteral("new"));
        QTest::keyClick(search, Qt::Key_Return);
        // One request from opening the picker and one for each search; the second search does not
        // wait for the first.
        QVERIFY(kWaitFor([this] { return optionRequests().size() == 3; }));
        QVERIFY(kSettle());
        QCOMPARE(picker->items().first().name, QStringLiteral("new 1"));
        QVERIFY(!picker->loading());
    }

    void choosingRowsFillsTheForm_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("row");
        // The null length is there to show that a choice also empties a dimension the row does not
        // have.
        QTest::newRow("catalog")
            << "stock-edit-catalog-picker"
            << QByteArray(R"({"id":7,"name":"Perfil H 100","code":"CAT-7","model":"A572",
                                     "thickness":8,"width":100,"height":100,"length":null,"photo":"x.jpg"})");
        // The empty photo is the point of this row: the picture already on the form must stay.
        QTest::newRow("existing without photo")
            << "stock-edit-existing"
            << QByteArray(R"({"id":9,"name":"Viga I","model":"W150","photo":""})");
        QTest::newRow("photo suggestion")
            << "stock-edit-photo-suggestion"
            << QByteArray(
                   R"({"id":1,"name":"Foto","photo":"uploads/stock/a.jpg","photo_url":"uploads/stock/a.jpg"})");
    }
    void choosingRowsFillsTheForm()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, row);
        const QByteArray page = "{\"items\":[" + row + "],\"has_more\":false}";
        m_options = [page](const KLocalHttpRequest &) { return KScript::json(200, page); };
        StockEditScreen *screen = open();
        // Picked before the choice, to see which choices drop the file: only the photo suggestion
        // does.
        pickFile(screen); // an earlier picked file
        StockEditPicker *picker = openPicker(screen, button.toLatin1().constData());
        waitSettled(picker);
        auto *list = picker->findChild<QListView *>(QStringLiteral("stock-picker-list"));
        // A list view draws its rows in the viewport, and visualRect() is in viewport coordinates,
        // so the click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
        QVERIFY(kSettle());

        const QString kind = QTest::currentDataTag();
        // The name of the data row selects the checks, so renaming a row above without changing it
        // here would send it to the last branch.
        if (kind == u"catalog") {
            QCOMPARE(screen->v(QStringLiteral("linked_material_catalog_id")), QStringLiteral("7"));
            // The label is the row's name and code joined by a space.
            QCOMPARE(screen->catalogLabel(), QStringLiteral("Perfil H 100 CAT-7"));
            QCOMPARE(screen->v(QStringLiteral("name")), QStringLiteral("Perfil H 100"));
            QCOMPARE(screen->v(QStringLiteral("model")), QStringLiteral("A572"));
            QCOMPARE(screen->v(QStringLiteral("dimension_thickness")), QStringLiteral("8"));
            QCOMPARE(screen->v(QStringLiteral("dimension_length")), QString());
            // The size text is emptied and not rebuilt from 8, 100 and 100, unlike with an entry
            // applied through applyCatalog().
            QCOMPARE(screen->v(QStringLiteral("specification_text")), QString());
            // A catalog choice leaves the source and the photo alone.
            QCOMPARE(screen->v(QStringLiteral("existing_material_source_id")),
                     QStringLiteral("77"));
            QVERIFY(!screen->pickedPhoto().isEmpty());
        } else if (kind == u"existing without photo") {
            QCOMPARE(screen->v(QStringLiteral("existing_material_source_id")), QStringLiteral("9"));
            QCOMPARE(screen->v(QStringLiteral("name")), QStringLiteral("Viga I"));
            QCOMPARE(screen->v(QStringLiteral("model")), QStringLiteral("W150"));
            // The name has changed, yet the link stays: the form was filled by code, and only
            // typing unlinks.
            QCOMPARE(screen->v(QStringLiteral("linked_material_catalog_id")),
                     QStringLiteral("101"));
            QCOMPARE(screen->photoUrl(), QStringLiteral("/uploads/stock/sheet.jpg"));
            QVERIFY(!screen->pickedPhoto().isEmpty());
        } else {
            // The value keeps the path as the row gave it, which is what the save sends; only the
            // address for showing the picture gets the host.
            QCOMPARE(screen->v(QStringLiteral("photo_suggestion_path")),
                     QStringLiteral("uploads/stock/a.jpg"));
            QCOMPARE(screen->photoUrl(),
                     QStringLiteral("https://acme.brisel.test/uploads/stock/a.jpg"));
            QVERIFY(screen->pickedPhoto().isEmpty());
            auto *image = screen->findChild<KImage *>(QStringLiteral("stock-edit-photo-image"));
            QVERIFY(image);
            QCOMPARE(image->property("url").toString(), screen->photoUrl());
            // A file picked afterwards goes out with the suggestion.
            pickFile(screen);
            QVERIFY(screen->findChild<QLabel *>(QStringLiteral("stock-edit-photo-picked")));
            m_env->server->on("POST", kEditPath, KScript::json(200, R"({"message":"ok"})"));
            kAwait(screen->save());
            const QList<KSamplePart> parts = posted();
            QCOMPARE(kSamplePart(parts, QStringLiteral("photo_suggestion_path"))->value,
                     QByteArray("uploads/stock/a.jpg"));
            QVERIFY(kSamplePart(parts, QStringLiteral("photo"))->file);
        }
    }

    void photoAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("relative") << "uploads/stock/a.jpg"
                                  << "https://acme.brisel.test/uploads/stock/a.jpg";
        // The leading slash must not end up doubled after the host.
        QTest::newRow("rooted") << "/uploads/stock/a.jpg"
                                << "https://acme.brisel.test/uploads/stock/a.jpg";
        QTest::newRow("absolute") << "https://cdn.example/a.jpg"
                                  << "https://cdn.example/a.jpg";
        // Starting with the letters "http" is not enough to count as an absolute address; this is
        // a relative path.
        QTest::newRow("http lookalike") << "httpdocs/a.jpg"
                                        << "https://acme.brisel.test/httpdocs/a.jpg";
        // Stays empty instead of becoming the bare host, which would look like a picture to load.
        QTest::newRow("empty") << ""
                               << "";
    }
    void photoAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(StockEditScreen::photoAddress(url), shown);
    }

    // ---- catalog panel entries

    void catalogEntryFillsTheMaterialFields_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("label");
        // The size text comes from the members in millimetres and skips the null height: 6.3 x
        // 1200 x 3000. The label joins the spec members instead, so it shows "6,3" with a comma.
        QTest::newRow("full")
            << QByteArray(R"({"id":31,"canonical_type_name":"Chapa lisa","spec_name":"CH 6,3",
            "material":"A36","size_spec":"1200x3000","thickness_spec":"6,3","standard_length":"3000",
            "thickness_mm":6.3,"width_mm":"1200","height_mm":null,"standard_length_mm":3000})")
            << "Chapa lisa"
            << "6.3 x 1200 x 3000"
            << "CH 6,3 · A36 · 1200x3000 · 6,3 · 3000";
        // The name falls back to spec_name. Zero thickness, "5,5" and "x" drop out and " 50 "
        // stays untrimmed, leaving " 50 " as the size text. The empty material adds no separator
        // to the label.
        QTest::newRow("no canonical name, zero thickness")
            << QByteArray(
                   R"({"id":"32","canonical_type_name":null,"spec_name":"Tubo 2 pol","material":"",
                "thickness_mm":0,"width_mm":" 50 ","height_mm":"5,5","standard_length_mm":"x"})")
            << "Tubo 2 pol"
            << " 50 "
            << "Tubo 2 pol";
    }
    void catalogEntryFillsTheMaterialFields()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        QFETCH(QString, sizeText);
        QFETCH(QString, label);
        StockEditScreen *screen = open();
        screen->applyCatalog(StockCatalogRow::fromJson(kjson::parse(entry)->as_object()));
        QCOMPARE(screen->v(QStringLiteral("name")), name);
        QCOMPARE(screen->v(QStringLiteral("specification_text")), sizeText);
        QCOMPARE(screen->catalogLabel(), label);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("stock-edit-catalog-label"))->text(),
                 label);
        // The id is a number in one row and a string in the other; reading it as text makes both
        // comparable with the stored value.
        QCOMPARE(screen->v(QStringLiteral("linked_material_catalog_id")),
                 kjson::str(kjson::parse(entry)->as_object(), "id"));
        // Comparing with a QByteArray compares the characters; two plain char pointers would
        // compare addresses.
        if (QTest::currentDataTag() != QByteArray("full")) {
            QCOMPARE(screen->v(QStringLiteral("dimension_thickness")), QString());
            // A comma is no decimal point here.
            QCOMPARE(screen->v(QStringLiteral("dimension_height")), QString());
        }
    }

    // ---- side column

    void qrCodeAndPrint()
    {
        StockEditScreen *screen = open();
        auto *code = screen->findChild<QLabel *>(QStringLiteral("stock-edit-qr"));
        QVERIFY(code);
        QCOMPARE(code->size(), QSize(160, 160));
        // One byte per pixel, as the Lum format expects. The view only points into this image, so
        // the image has to stay alive while the code is read.
        const QImage grey = code->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8);
        // The row length in bytes is passed on because QImage may pad its rows beyond the width.
        const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                    ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        QCOMPARE(QString::fromStdWString(ZXing::ReadBarcode(view).text()), kQrUrl);
        // The history row without a type label shows its movement type.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("stock-edit-history-row"))
                     ->findChild<QLabel *>()
                     ->text(),
                 QStringLiteral("out -2   5 → 3"));

        click(screen->findChild<QPushButton *>(QStringLiteral("stock-edit-print")));
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiPrintDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Chapa xadrez 3 mm"));
        click(dialog->findChild<QPushButton *>(QStringLiteral("dadi-print-preview")));
        // Looks for the stock_cards request among everything sent to the print path, so other
        // requests from the dialog there do not disturb the check. It is empty until that request
        // has arrived.
        const auto cards = [this]() -> std::optional<KLocalHttpRequest> {
            for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPrintPath)) {
                if (r.queryValue(QStringLiteral("kind")) == u"stock_cards")
                    return r;
            }
            return std::nullopt;
        };
        QVERIFY(kWaitFor([&cards] { return cards().has_value(); }));
        // The card is asked for by the item's id together with its stock type.
        QCOMPARE(cards()->queryValue(QStringLiteral("ids")), QStringLiteral("5"));
        QCOMPARE(cards()->queryValue(QStringLiteral("stock_type")), QStringLiteral("raw_material"));
    }

    // ---- layout

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("secondX");
        QTest::newRow("599: one column") << 599 << 599 << 0;
        // Two columns share what the gap of 12 leaves: (600 - 12) / 2 = 294, and the second starts
        // at 294 + 12 = 306. One pixel less gives a single column of full width.
        QTest::newRow("600: two columns") << 600 << 294 << 306;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, cell);
        QFETCH(int, secondX);
        auto *a = new QLineEdit;
        auto *b = new QLineEdit;
        std::unique_ptr<QWidget> grid(stockFormGrid({a, b}));
        // Laid out by hand without a window, so the width is exact and no window system can round
        // or limit it.
        grid->layout()->setGeometry(QRect(0, 0, width, 200));
        QCOMPARE(a->width(), cell);
        QCOMPARE(b->width(), cell);
        QCOMPARE(b->x(), secondX);
        // The second field stands below the first in one column and beside it in two; an x of 0
        // marks the one-column row.
        QCOMPARE(b->y() > a->y(), secondX == 0);
    }

    void sideColumnStandsRightFrom1100()
    {
        QWidget area;
        auto *form = new QWidget(&area);
        auto *side = new QWidget(&area);
        auto *split = new StockFormSplitLayout(form, side, &area);
        split->setGeometry(QRect(0, 0, 1100, 400));
        // At 1100 the side takes 300 at the right, from x = 800, and the form gets 1100 - 300 - 14
        // = 786, which leaves a gap of 14.
        QCOMPARE(side->geometry().x(), 1100 - 300);
        QCOMPARE(side->width(), 300);
        QCOMPARE(form->width(), 1100 - 300 - 14);
        split->setGeometry(QRect(0, 0, 1099, 400));
        QCOMPARE(side->x(), 0);
        QCOMPARE(side->width(), 1099);
        // One pixel narrower, the side moves under the form at full width. QRect::bottom() is the
        // last row inside the form, y + height - 1, so the distance is measured from there.
        QVERIFY(side->y() >= form->geometry().bottom() + 10);
    }
};

// The moc file has to be included after it because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TstStockEdit)
#include "tst_stock_edit.moc"
