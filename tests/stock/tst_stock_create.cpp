/*
 * Drives StockCreateScreen inside a window, with a scripted local server on the other end. The
 * form's GET and its POST go to the same path, so a test scripts the GET answer before pushing the
 * form and the POST answer before saving. open() does the first half and waits for the load; tests
 * that hold the load back, or whose form leaves by itself, push on their own. What the form did is
 * then read from its accessors, from child widgets found by object name, from the requests the
 * server kept and from the snack text. init() and cleanup() rebuild the environment around every
 * data row and reset the process-wide picker, camera and link handlers.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "multipart.h"
#include "screens/stock/stock_create_screen.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "url_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kCreatePath = QStringLiteral("/api/mobile/brisel/v1/stock_create_page.php");

/// Hands back fixed files.
class StockCreateFixedFiles final : public KFilePicker {
public:
    QStringList answer;
    // Returns a copy, so `answer` keeps its paths for a further pick in the same test. The pick
    // options are ignored.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

// Reads the fixture again on each call, so a test can change its own page object without touching
// the one another test gets.
kjson::Object stockCreatePage()
{
    return kFixtureJson(QStringLiteral("stock/create_page.json")).as_object();
}

QByteArray stockCreateJson(const kjson::Object &page)
{
    return kjson::serialize(kjson::Value(page));
}

// Keeps the order and any duplicates of the fields, so the result can be used for checks on order
// as well as on presence.
QStringList stockCreateNames(const QList<std::pair<QString, QString>> &fields)
{
    QStringList names;
    for (const auto &field : fields)
        names.append(field.first);
    return names;
}

// A missing part gives "<absent>", which a test can tell apart from a part that was sent with an
// empty value.
QString stockCreateField(const QList<KSamplePart> &parts, const char *name)
{
    const KSamplePart *part = kSamplePart(parts, QString::fromLatin1(name));
    return part ? QString::fromUtf8(part->value) : QStringLiteral("<absent>");
}

/// Keeps what the pushed form closed with.
QCoro::Task<void> stockCreateResult(QCoro::Task<QVariant> pushed,
                                    std::shared_ptr<std::optional<QVariant>> out)
{
    // The task is moved in because it cannot be copied, and the coroutine frame then owns it until
    // the form closes. `out` is shared for the same reason: the frame may still write to it after
    // the test has let go of its own pointer.
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

} // namespace

/// The form for new stock items against a loopback server: its page and defaults, the web
/// fallback of field material, the checks, the posted fields and photo, and the outcomes.
class TstStockCreate : public QObject {
    Q_OBJECT
private:
    // Rebuilt by init() and dropped by cleanup(), so server scripts, recorded requests and the
    // navigator stack never carry over from one data row to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    StockCreateFixedFiles m_files;
    QTemporaryDir m_dir;
    // Two levels of "nothing": the optional is empty while the form is open, and holds a QVariant,
    // possibly an invalid one, once it has closed. Each open() starts a new one.
    std::shared_ptr<std::optional<QVariant>> m_result;

    /// A form pushed on the root navigator, its first load answered with `page`.
    StockCreateScreen *open(const QString &type, const kjson::Object &page = stockCreatePage(),
                            const QString &browserUrl = {})
    {
        // Has to be scripted before the push, because the pushed form asks for its page without
        // further prompting.
        m_env->server->on("GET", kCreatePath, KScript::json(200, stockCreateJson(page)));
        auto *screen = new StockCreateScreen(type, browserUrl);
        m_result = std::make_shared<std::optional<QVariant>>();
        // The pushed task ends only when the form closes, so it is detached instead of awaited;
        // awaiting it here would keep the test from ever reaching the form.
        kDetach(stockCreateResult(m_env->navigator->push(screen), m_result),
                QStringLiteral("test"));
        // Ends on a page or on a failure, and the outcome is not checked here. A test that depends
        // on the page sees a failed load in its own checks.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

    static QComboBox *box(StockCreateScreen *screen, const char *key)
    {
        // Matches class and object name together, so the result is null when there is no such
        // child or when it is not a QComboBox.
        return screen->findChild<QComboBox *>(QString::fromLatin1(key));
    }
    static QLineEdit *line(StockCreateScreen *screen, const char *key)
    {
        return screen->findChild<QLineEdit *>(QString::fromLatin1(key));
    }
    static QWidget *shown(StockCreateScreen *screen, const char *key)
    {
        QWidget *w = screen->findChild<QWidget *>(QString::fromLatin1(key));
        // Visibility is asked relative to the screen, so the answer does not depend on the window
        // itself being on display. A child hidden through a parent between the two counts as not
        // shown.
        return w && w->isVisibleTo(screen) ? w : nullptr;
    }

    /// The multipart fields of the last post.
    [[nodiscard]] QList<KSamplePart> posted() const
    {
        const std::optional<KLocalHttpRequest> last = m_env->server->lastTo(kCreatePath);
        // The page load uses the same path. If the save sent nothing, the last request is that GET
        // and the list is empty, instead of holding something that only looks like a post.
        if (!last || last->method != "POST")
            return {};
        // A body that does not parse as multipart also gives an empty list, so tests that check
        // for absent parts need one check for a part that is there.
        return kSampleMultipart(*last).value_or(QList<KSamplePart>());
    }

    // Writes a PNG of one colour, where only the size matters to the tests. The path is the same
    // each time, so a second call replaces the earlier image.
    QString fixtureImage(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0xD9, 0x77, 0x06));
        const QString path = m_dir.path() + QStringLiteral("/fixture.png");
        QImageWriter(path, "png").write(image);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt");
        // The test object lives through all rows, so a path set by an earlier test would otherwise
        // still be handed out.
        m_files.answer.clear();
        KFilePicker::setInstance(&m_files);
        // With this off, a pick from KImageSource::Camera still ends in the file that m_files
        // hands back, which lets the photo test use that source.
        KImagePicker::setTestCamera(false);
    }
    void cleanup()
    {
        // The handlers undone here belong to the process, not to m_env, so dropping the
        // environment alone would leave them set for the next test.
        KFilePicker::setInstance(nullptr);
        KImagePicker::setTestCamera(std::nullopt);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        m_env.reset();
    }

    // ---- page and defaults

    void preselectedTypeSetsUnit_data()
    {
        // Column one becomes the unit of the type chosen later, column two is the unit held before
        // that choice, and column three is the unit expected after it.
        QTest::addColumn<QString>("unitType");
        QTest::addColumn<QString>("unitBefore");
        QTest::addColumn<QString>("unit");
        QTest::newRow("the type's unit when offered") << "kg"
                                                      << ""
                                                      << "kg";
        // "box" is not among the offered units, so the type cannot set its own; "m" is offered and
        // therefore stays.
        QTest::newRow("an offered unit stays") << "box"
                                               << "m"
                                               << "m";
        QTest::newRow("else the first offered") << "box"
                                                << ""
                                                << "un";
        // Neither "box" nor the earlier "yd" is offered, so the choice falls through to the first
        // unit of the page, "un".
        QTest::newRow("a unit no longer offered goes") << "box"
                                                       << "yd"
                                                       << "un";
    }
    void preselectedTypeSetsUnit()
    {
        QFETCH(QString, unitType);
        QFETCH(QString, unitBefore);
        QFETCH(QString, unit);
        kjson::Object page = stockCreatePage();
        // Entries are patched by index: this relies on the fixture listing raw_material second,
        // the type chosen below.
        page["types"].as_array()[1].as_object()["unit_type"] = kjson::jstr(unitType);
        StockCreateScreen *screen = open(QStringLiteral("utensils"), page);
        QVERIFY(screen->page());
        // The order matters, since changing the type looks at the unit held at that moment.
        // Opening with another type makes the later chooseType() a real change.
        screen->chooseUnit(unitBefore);
        screen->chooseType(QStringLiteral("raw_material"));
        QCOMPARE(screen->unit(), unit);
    }

    void firstLoadAsksForTheType()
    {
        StockCreateScreen *screen = open(QStringLiteral("raw_material"));
        // The type travels with the first request, so the server can answer for it. The same query
        // without a type has only field_material_form=1, as the next test shows.
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kCreatePath)),
                 QStringLiteral("field_material_form=1&stock_type=raw_material"));
        QCOMPARE(screen->type(), QStringLiteral("raw_material"));
        QCOMPARE(screen->unit(), QStringLiteral("kg"));
        QCOMPARE(box(screen, "stock-create-type")->currentData().toString(),
                 QStringLiteral("raw_material"));
        QVERIFY(!shown(screen, "stock-create-web-only-hint"));
        QVERIFY(shown(screen, "stock-create-save"));
        QVERIFY(shown(screen, "stock-create-dimensions"));
        QVERIFY(screen->findChild<QToolButton *>("stock-create-open-web")->isVisibleTo(screen));
    }

    void noTypeOrUnlistedTypeShowsHint_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("query");
        QTest::newRow("opened without a type") << ""
                                               << "field_material_form=1";
        // The unlisted type is still sent to the server, but once the page arrives without it the
        // form drops it and acts as if none had been given.
        QTest::newRow("a type the page does not list")
            << "gadgets"
            << "field_material_form=1&stock_type=gadgets";
    }
    void noTypeOrUnlistedTypeShowsHint()
    {
        QFETCH(QString, type);
        QFETCH(QString, query);
        StockCreateScreen *screen = open(type);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kCreatePath)), query);
        QCOMPARE(screen->type(), QString());
        QVERIFY(shown(screen, "stock-create-web-only-hint"));
        QVERIFY(!shown(screen, "stock-create-save"));
        QVERIFY(!shown(screen, "stock-create-name"));
        // No entry may look chosen while the type is empty; index -1 is how a QComboBox says that
        // nothing is selected.
        QCOMPARE(box(screen, "stock-create-type")->currentIndex(), -1);
        // The profile of "unselected" applies meanwhile.
        QCOMPARE(kjson::str(kjson::at(screen->profile(), "spec")), QStringLiteral("text"));

        QComboBox *types = box(screen, "stock-create-type");
        QCOMPARE(types->count(), 4); // the entry that is no object is skipped
        types->setCurrentIndex(0);
        // QComboBox emits activated() only for a choice made by the user, so setting the index
        // from code is not enough and the signal is sent by hand.
        emit types->activated(0);
        QCOMPARE(screen->type(), QStringLiteral("utensils"));
        QVERIFY(!shown(screen, "stock-create-web-only-hint"));
        auto *status = screen->findChild<KSegmented *>("stock-create-status");
        QVERIFY(status && status->isVisibleTo(screen));
        QCOMPARE(status->selected(), QStringLiteral("active"));
    }

    void zoneFollowsCategoryUntilPicked()
    {
        StockCreateScreen *screen = open(QStringLiteral("raw_material"));
        // Choosing "steel" brings its default zone z1 along, because no zone has been picked by
        // hand so far.
        screen->chooseCategory(QStringLiteral("steel"));
        QCOMPARE(screen->zone(), QStringLiteral("z1"));
        QCOMPARE(box(screen, "stock-create-zone")->currentData().toString(), QStringLiteral("z1"));
        QVERIFY(shown(screen, "stock-create-subcategory"));
        QCOMPARE(box(screen, "stock-create-subcategory")->itemText(1),
                 QStringLiteral("Steel › Stainless"));
        screen->chooseSubcategory(QStringLiteral("inox"));

        // The default of "alu" names a zone the page does not list: the zone empties.
        screen->chooseCategory(QStringLiteral("alu"));
        QCOMPARE(screen->zone(), QString());
        // "inox" belonged to "steel", so the change of category drops it, and with no
        // subcategories to offer for "alu" the box is hidden.
        QCOMPARE(screen->subcategory(), QString());
        QVERIFY(!shown(screen, "stock-create-subcategory"));

        // From here the zone counts as the user's own. "steel" would set z1 again, as it did at
        // the start, but z2 now stays.
        screen->chooseZone(QStringLiteral("z2"));
        QVERIFY(screen->zoneTouched());
        screen->chooseCategory(QStringLiteral("steel"));
        QCOMPARE(screen->zone(), QStringLiteral("z2"));

        // A profile without category clears category and subcategory.
        screen->chooseSubcategory(QStringLiteral("carbon"));
        screen->chooseType(QStringLiteral("material_reuse"));
        QCOMPARE(screen->category(), QString());
        QCOMPARE(screen->subcategory(), QString());
        QVERIFY(!shown(screen, "stock-create-category"));
    }

    // This type takes its starting unit and location from the field material defaults. Its zone is
    // kept apart as well: a category does not fill it, so "steel" leaves it empty here, and
    // choosing one sets mapZone() without marking the zone as touched.
    void fieldMaterialDefaults()
    {
        StockCreateScreen *screen = open(QStringLiteral("rudazo_boxes"));
        QCOMPARE(screen->unit(), QStringLiteral("cx"));
        QCOMPARE(screen->location(), QStringLiteral("yard"));
        screen->chooseCategory(QStringLiteral("steel"));
        QCOMPARE(screen->zone(), QString());
        screen->chooseZone(QStringLiteral("z2"));
        QCOMPARE(screen->mapZone(), QStringLiteral("z2"));
        QVERIFY(!screen->zoneTouched());
        QVERIFY(shown(screen, "stock-create-location"));
        QVERIFY(!shown(screen, "stock-create-unit-cost"));
        QCOMPARE(line(screen, "stock-create-name")->placeholderText(), QStringLiteral("Box M"));
        QVERIFY(screen->browserUrl().endsWith(QStringLiteral("&own=1")));
    }

    // ---- field material kept on the web

    void webOnlyFieldMaterialOpensBrowser_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("browserUrl");
        QTest::addColumn<QString>("opened");
        // The address used when the opener gave none or gave one that is not accepted; it carries
        // the type in its query.
        const QString builtIn = QStringLiteral("https://acme.brisel.test/modules/cadastros/"
                                               "material_stock/create.php?stock_type=rudazo_boxes");
        const QString trusted = QStringLiteral("https://acme.brisel.test/boxes/new");
        QTest::newRow("404, the opener's trusted address")
            << 404 << QByteArray("{}") << trusted << trusted;
        // The given address is on another host than the site, so the form opens the built-in one
        // instead.
        QTest::newRow("409 web_only, an untrusted address is passed over")
            << 409 << QByteArray("{\"error\":\"web_only\"}")
            << QStringLiteral("https://evil.example/boxes") << builtIn;
        QTest::newRow("404 web_only, no address")
            << 404 << QByteArray("{\"error\":\"web_only\"}") << QString() << builtIn;
    }
    void webOnlyFieldMaterialOpensBrowser()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, browserUrl);
        QFETCH(QString, opened);
        KUrlRecorder recorder;
        m_env->server->on("GET", kCreatePath, KScript::json(status, body));
        // open() does not fit here: it scripts a 200 page, and its wait keeps reading the screen,
        // which is removed as soon as the browser has taken over.
        QPointer<StockCreateScreen> screen =
            new StockCreateScreen(QStringLiteral("rudazo_boxes"), browserUrl);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        QCOMPARE(recorder.urls.first().toString(), opened);
        // Depth 1 is the root alone: after handing over to the browser the form leaves the stack
        // without any action by the user.
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
    }

    void webOnlyWithoutBrowserLeavesErrorPane()
    {
        // A handler whose slot does not exist: the desktop fails to open the link.
        QObject broken;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &broken, "noSuchSlot");
        m_env->server->on("GET", kCreatePath, KScript::json(404, "{\"error\":\"web_only\"}"));
        auto *screen = new StockCreateScreen(QStringLiteral("rudazo_boxes"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        // With no browser to take over, the form must not close itself, or the user would be left
        // with neither page nor message.
        QCOMPARE(m_env->navigator->top(), screen);

        // Another type answered 404 is a plain failure: no browser.
        KUrlRecorder recorder;
        // The 404 with web_only is still scripted, so the type is the only thing that differs from
        // the form above.
        auto *other = new StockCreateScreen(QStringLiteral("utensils"));
        m_env->navigator->push(other);
        QVERIFY(kWaitFor([&] { return other->showsFailure(); }));
        QVERIFY(recorder.urls.isEmpty());
    }

    // ---- checks and posted fields

    void checksBeforeSaving_data()
    {
        // Each row gives the first message due. The type is checked before the name, so with both
        // missing only the type is asked for.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no type, no name") << ""
                                          << ""
                                          << "Choose the type";
        QTest::newRow("no type, a name") << ""
                                         << "Drill"
                                         << "Choose the type";
        // The name is judged after trimming, so three blanks count as no name.
        QTest::newRow("a name of blanks") << "utensils"
                                          << "   "
                                          << "Name the item";
    }
    void checksBeforeSaving()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, message);
        StockCreateScreen *screen = open(type);
        // Without a type there may be no name field to fill, so its absence is accepted; the
        // expected message concerns the type in that case.
        if (QLineEdit *field = line(screen, "stock-create-name"))
            field->setText(name);
        kAwait(screen->save());
        QCOMPARE(m_env->snack(), message);
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The one request is the page load, which shows that the refused save never reached the
        // server.
        QCOMPARE(m_env->server->requestsTo(kCreatePath).size(), 1);
        QVERIFY(!screen->saving());
    }

    void rawMaterialPostsFieldsInOrder()
    {
        StockCreateScreen *screen = open(QStringLiteral("raw_material"));
        line(screen, "stock-create-name")->setText(QStringLiteral("  Flat bar 1020 "));
        line(screen, "stock-create-model")->setText(QStringLiteral("SAE 1020"));
        line(screen, "stock-create-spec")->setText(QStringLiteral("ASTM"));
        const char *dims[] = {"thickness", "width", "height", "length"};
        // Writes 1 to 4 in the order of `dims`, so each dimension has its own value and a mix-up
        // shows: length, the last, must be posted as "4".
        for (int i = 0; i < 4; ++i)
            line(screen, (QByteArray("stock-create-dimension-") + dims[i]).constData())
                ->setText(QString::number(i + 1));
        // The form neither checks nor converts numbers. Both this text and the decimal comma of
        // "12,5" below are posted as typed, which leaves judging them to the server.
        line(screen, "stock-create-quantity")->setText(QStringLiteral("abc"));
        line(screen, "stock-create-unit-cost")->setText(QStringLiteral("12,5"));
        screen->chooseCategory(QStringLiteral("steel"));
        screen->chooseSubcategory(QStringLiteral("inox"));
        screen->chooseStatus(QStringLiteral("inactive"));
        m_env->server->on("POST", kCreatePath, KScript::json(200, "{\"item_id\":7}"));
        kAwait(screen->save());
        const QList<KSamplePart> parts = posted();
        QStringList names;
        for (const KSamplePart &part : parts)
            names.append(part.name);
        // Compares the whole list, so an added, missing or moved field fails. Fields left empty,
        // such as notes, are posted too.
        QCOMPARE(names,
                 (QStringList{"stock_type", "name", "model", "specification", "dimension_thickness",
                              "dimension_width", "dimension_height", "dimension_length",
                              "material_category", "material_subcategory", "unit_type", "quantity",
                              "minimum_stock", "unit_cost", "map_zone_touched", "map_zone_id",
                              "notes", "status"}));
        QCOMPARE(stockCreateField(parts, "name"), QStringLiteral("Flat bar 1020"));
        QCOMPARE(stockCreateField(parts, "dimension_length"), QStringLiteral("4"));
        QCOMPARE(stockCreateField(parts, "quantity"), QStringLiteral("abc"));
        QCOMPARE(stockCreateField(parts, "unit_cost"), QStringLiteral("12,5"));
        QCOMPARE(stockCreateField(parts, "unit_type"), QStringLiteral("kg"));
        // z1 came with the category "steel" and was not picked by hand, so the id is sent together
        // with a touched flag of 0.
        QCOMPARE(stockCreateField(parts, "map_zone_touched"), QStringLiteral("0"));
        QCOMPARE(stockCreateField(parts, "map_zone_id"), QStringLiteral("z1"));
        QCOMPARE(stockCreateField(parts, "status"), QStringLiteral("inactive"));
        QVERIFY(!kSamplePart(parts, QStringLiteral("photo")));
    }

    void fieldsFollowProfileAndPermissions()
    {
        kjson::Object page = stockCreatePage();
        // The flag is text here, so the status is neither shown nor posted, although the page
        // seems to grant it.
        page["can_manage_status"] = "true"; // only the literal true counts
        StockCreateScreen *screen = open(QStringLiteral("material_reuse"), page);
        screen->chooseZone(QStringLiteral("z2"));
        const QStringList names = stockCreateNames(screen->formFields());
        QVERIFY(names.contains(QStringLiteral("dimension_width")));
        QVERIFY(!names.contains(QStringLiteral("material_category")));
        QVERIFY(!names.contains(QStringLiteral("model"))); // "true" as text is no flag
        QVERIFY(!names.contains(QStringLiteral("specification")));
        QVERIFY(!names.contains(QStringLiteral("status")));
        QVERIFY(!shown(screen, "stock-create-status"));
        // The counterpart of the raw material test: this zone was chosen by hand, so the flag is
        // "1".
        QVERIFY(screen->formFields().contains(
            {QStringLiteral("map_zone_touched"), QStringLiteral("1")}));
    }

    void fieldMaterialPostsPhoto()
    {
        StockCreateScreen *screen = open(QStringLiteral("rudazo_boxes"));
        line(screen, "stock-create-name")->setText(QStringLiteral("Box M 12"));
        screen->chooseZone(QStringLiteral("z1"));
        screen->chooseLocation(QStringLiteral("site"));
        // Larger than the form sends, so the post must carry a reduced copy, and a PNG, so the
        // JPEG found below proves a conversion.
        m_files.answer = {fixtureImage(QSize(3000, 2000))};
        kAwait(screen->pick(KImageSource::Camera));
        QVERIFY(!screen->photo().isEmpty());
        // The form holds a file in its own folder instead of the picked one, so the user's
        // original is not what gets posted or removed.
        QVERIFY(screen->photo().startsWith(screen->photoFolder()));
        QVERIFY(shown(screen, "stock-create-photo"));
        m_env->server->on("POST", kCreatePath, KScript::json(200, "{\"item_id\":8}"));
        kAwait(screen->save());
        const QList<KSamplePart> parts = posted();
        QCOMPARE(stockCreateField(parts, "field_material_form"), QStringLiteral("1"));
        QCOMPARE(stockCreateField(parts, "location"), QStringLiteral("site"));
        QCOMPARE(stockCreateField(parts, "photo_selected"), QStringLiteral("1"));
        QCOMPARE(stockCreateField(parts, "map_zone_id"), QStringLiteral("z1"));
        // Fields this type does not show are left out altogether, not sent empty.
        QCOMPARE(stockCreateField(parts, "unit_cost"), QStringLiteral("<absent>"));
        QCOMPARE(stockCreateField(parts, "map_zone_touched"), QStringLiteral("<absent>"));
        const KSamplePart *photo = kSamplePart(parts, QStringLiteral("photo"));
        QVERIFY(photo && photo->file);
        QVERIFY(photo->fileName.endsWith(QStringLiteral(".jpg")));
        // Only the bare file name goes out, without the local folder.
        QVERIFY(!photo->fileName.contains(u'/'));
        QImage sent;
        QVERIFY(sent.loadFromData(photo->value, "JPEG"));
        // The long side is brought down to 1600 and the other follows in proportion: 2000 × 1600 /
        // 3000 = 1066.7, rounded to 1067.
        QCOMPARE(sent.size(), QSize(1600, 1067));
        QVERIFY(m_env->navigator->depth() == 1);
    }

    void removedOrVanishedPhoto()
    {
        StockCreateScreen *screen = open(QStringLiteral("rudazo_boxes"));
        line(screen, "stock-create-name")->setText(QStringLiteral("Box L"));
        m_files.answer = {fixtureImage(QSize(300, 200))};
        kAwait(screen->pick(KImageSource::Library));
        QVERIFY(!screen->photo().isEmpty());
        // The file vanished before saving: nothing is posted and the common failure shows.
        QFile::remove(screen->photo());
        kAwait(screen->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Algo deu errado."));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(!screen->saving());
        // The form stays open after the failure, so the rest of the test can go on with the same
        // name and the same screen.
        QCOMPARE(m_env->navigator->top(), screen);

        // Removing the photo also clears the way for a save: the failure above came from the
        // missing file and does not stick to the form.
        screen->findChild<QToolButton *>("stock-create-photo-remove")->click();
        QVERIFY(screen->photo().isEmpty());
        QVERIFY(!shown(screen, "stock-create-photo"));
        m_env->server->on("POST", kCreatePath, KScript::json(200, "{\"item_id\":9}"));
        kAwait(screen->save());
        const QList<KSamplePart> parts = posted();
        // Needed before the two checks for absence, which an empty list from posted() would also
        // pass.
        QVERIFY(!parts.isEmpty());
        QVERIFY(!kSamplePart(parts, QStringLiteral("photo")));
        QVERIFY(!kSamplePart(parts, QStringLiteral("photo_selected")));
    }

    void unreadablePickShowsItsFailure()
    {
        StockCreateScreen *screen = open(QStringLiteral("utensils"));
        const QString bogus = m_dir.path() + QStringLiteral("/bogus.png");
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name says PNG but the content is no image, so the pick fails on decoding and not on
        // a missing file.
        file.write("nope");
        // Closing writes the buffered bytes to disk before the form reads the file.
        file.close();
        m_files.answer = {bogus};
        kAwait(screen->pick(KImageSource::Library));
        QCOMPARE(m_env->snack(), QStringLiteral("Não foi possível ler esta imagem."));
        QVERIFY(screen->photo().isEmpty());
    }

    void modelSuggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // The text may stand anywhere in the model, so "Vacuum cap" and "Scarf" match "ca" too.
        // The order is that of the page, and matches at the start are not moved up.
        QTest::newRow("any case, page order, at most 8")
            << "ca" << QStringList{"Cable 10", "CAT 320", "Vacuum cap", "Scarf",
                                   "Cam 1",    "Cam 2",   "Cam 3",      "Cam 4"};
        QTest::newRow("trimmed and lower-cased") << "  GSB " << QStringList{"Bosch GSB"};
        // Once trimmed, blanks leave an empty text, which every model contains; it is treated as
        // no search, not as a match for all.
        QTest::newRow("blanks list none") << "   " << QStringList{};
        QTest::newRow("nothing matches") << "zz" << QStringList{};
    }
    void modelSuggestions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        StockCreateScreen *screen = open(QStringLiteral("utensils"));
        QCOMPARE(screen->modelSuggestions(typed), expected);
        // Typing offers the same list; choosing one sets the model.
        QLineEdit *model = line(screen, "stock-create-model");
        // A widget gets the keyboard focus only in an active window, so this comes before
        // setFocus() and the wait for it.
        QApplication::setActiveWindow(m_env->window.get());
        model->setFocus();
        QVERIFY(kWaitFor([model] { return model->hasFocus(); }));
        QTest::keyClicks(model, typed);
        const QAbstractItemModel *offered = model->completer()->model();
        QCOMPARE(offered->rowCount(), expected.size());
        // An empty list has no last entry to choose. For the others, the emitted signal stands in
        // for a click in the completer's popup.
        if (!expected.isEmpty()) {
            emit model->completer()->activated(expected.last());
            QCOMPARE(model->text(), expected.last());
        }
    }

    // ---- outcomes

    void savedClosesWithId()
    {
        StockCreateScreen *screen = open(QStringLiteral("utensils"));
        line(screen, "stock-create-name")->setText(QStringLiteral("Drill"));
        m_env->server->on("POST", kCreatePath, KScript::json(200, "{\"item_id\":42}"));
        kAwait(screen->save());
        // The form's own text, used because this answer has no message; an answer with one shows
        // that instead, as the held save below does.
        QCOMPARE(m_env->snack(), QStringLiteral("Registered."));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // The result is written by the detached task from open(), which may finish a little after
        // save() does, so it has to be waited for.
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(m_result->value(), QVariant::fromValue(qint64(42)));
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void refusalKeepsWhatWasTyped()
    {
        StockCreateScreen *screen = open(QStringLiteral("utensils"));
        line(screen, "stock-create-name")->setText(QStringLiteral("Drill"));
        line(screen, "stock-create-model")->setText(QStringLiteral("GSB"));
        m_env->server->on("POST", kCreatePath,
                          KScript::json(422, "{\"message\":\"Nome duplicado\"}"));
        kAwait(screen->save());
        // The text comes from the server's answer, unlike the form's own messages for its checks
        // before saving.
        QCOMPARE(m_env->snack(), QStringLiteral("Nome duplicado"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(m_env->navigator->top(), screen);
        QCOMPARE(line(screen, "stock-create-name")->text(), QStringLiteral("Drill"));
        QCOMPARE(line(screen, "stock-create-model")->text(), QStringLiteral("GSB"));
        QVERIFY(shown(screen, "stock-create-save")->isEnabled());
    }

    void heldSaveShowsRingAndPostsItsStart()
    {
        StockCreateScreen *screen = open(QStringLiteral("utensils"));
        line(screen, "stock-create-name")->setText(QStringLiteral("Drill"));
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Each exchange is kept without an answer, which holds the save in flight until the test
        // responds.
        m_env->server->onRaw("POST", kCreatePath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        // Pressed instead of awaited: save() does not finish before the answer, and that is sent
        // further down in this same function.
        qobject_cast<QPushButton *>(shown(screen, "stock-create-save"))->click();
        QVERIFY(kWaitFor([&] { return !held.isEmpty(); }));
        QVERIFY(screen->saving());
        QVERIFY(!shown(screen, "stock-create-save")->isEnabled());
        QVERIFY(shown(screen, "stock-create-save-ring"));
        QVERIFY(!box(screen, "stock-create-type")->isEnabled());
        QVERIFY(!shown(screen, "stock-create-camera")->isEnabled());
        QLineEdit *name = line(screen, "stock-create-name");
        // The name stays open for typing during the save, while the type, camera and save controls
        // are locked.
        QVERIFY(name->isEnabled());
        name->setText(QStringLiteral("Drill 2"));
        // A second press does nothing while the first runs.
        kAwait(screen->save());
        QCOMPARE(held.size(), 1);
        // Index 1 is the name, right after stock_type. It is still "Drill", because the values are
        // taken when the save starts and later typing does not reach the request.
        QCOMPARE(
            kSampleMultipart(held.first()->request()).value_or(QList<KSamplePart>()).at(1).value,
            QByteArray("Drill"));
        // The id arrives as text this time and must still close the form with the number 5.
        held.first()->respondJson(200, "{\"message\":\"Ok!\",\"item_id\":\"5\"}");
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(m_result->value().toLongLong(), qint64(5));
        QCOMPARE(m_env->snack(), QStringLiteral("Ok!"));
    }

    void closedDuringFirstLoadAppliesNothing()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kCreatePath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        // Pushed by hand, as open() would wait for a page that is held back here. The QPointer
        // turns null when the form is destroyed.
        QPointer<StockCreateScreen> screen = new StockCreateScreen(QStringLiteral("utensils"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return !held.isEmpty(); }));
        m_env->navigator->pop();
        // The form has to be gone before the answer is sent, otherwise the late answer would meet
        // a live screen and the test would show nothing.
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        held.first()->respondJson(200, stockCreateJson(stockCreatePage()));
        // Gives code still waiting for the answer its chance to run, so that the checks below come
        // after any effect it could have.
        kDrainEvents();
        QCOMPARE(m_env->navigator->depth(), 1);
        QCOMPARE(m_env->snack(), QString());
    }
};

// The Q_OBJECT class sits in a .cpp file, so the moc output for it is included right after this
// line.
QTEST_MAIN(TstStockCreate)
#include "tst_stock_create.moc"
