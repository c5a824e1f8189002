/*
 * Drives the cylinder page, its detail view and its form through their widgets, while a local HTTP
 * server answers. A fresh environment is made for each test, and GET requests get the JSON the
 * test has put in m_json, so that member must be set before a screen is pushed. The tests then
 * click, type or hand over a code, and check the queries sent, the bodies posted, the notices and
 * the screens opened. Tests that post set up their own POST answer first, and some hold it back to
 * look at the busy state.
 */
#include "screen_test_env.h"

#include "core/config.h"
#include "core/detach.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/gas_screen.h"
#include "ui/kit/qr_image.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/text_scale.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

// List, detail and form are read from this one path and told apart by their query; posts go there
// too and are told apart by their action.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/gas_page.php");

// The status serves as key and label, since arg fills both %3 markers. The texts go into the JSON
// unescaped, so they must hold no quote or backslash.
QByteArray cylinderRow(int id, const char *code, const char *status)
{
    return QStringLiteral("{\"id\":%1,\"code\":\"%2\",\"gas_label\":\"Oxigênio\",\"capacity\":"
                          "\"10 m³\",\"last_place\":\"Prensa 1\",\"last_used\":\"29/12\","
                          "\"photo\":\"\",\"status\":{\"key\":\"%3\",\"label\":\"%3\","
                          "\"color\":\"#B45309\"}}")
        .arg(id)
        .arg(QString::fromUtf8(code), QString::fromLatin1(status))
        .toUtf8();
}

// The mode is a ready piece of JSON with its comma, so "" leaves the member out. Cylinders 3 and 5
// are in_use and 4 is full, which the filter test relies on. The count of returned is 4 although
// no cylinder and no status entry has that key. The code of cylinder 5 ends in a blank, which the
// code lookup test needs.
QByteArray listJson(const char *mode = "\"mode\":\"list\",")
{
    return QByteArray("{") + mode +
           "\"title\":\"Cilindros\",\"stats\":{\"full\":1,\"in_use\":2,\"empty\":0,"
           "\"returned\":4,\"usages_30d\":23},"
           "\"statuses\":[{\"key\":\"full\",\"label\":\"Cheio\",\"color\":\"#15803D\"},"
           "{\"key\":\"in_use\",\"label\":\"Em uso\",\"color\":\"#B45309\"},"
           "{\"key\":\"empty\",\"label\":\"Vazio\",\"color\":\"#B91C1C\"}],"
           "\"cylinders\":[" +
           cylinderRow(3, "GAS-0003", "in_use") + "," + cylinderRow(4, "GAS-0004", "full") + "," +
           cylinderRow(5, "GAS-0005 ", "in_use") + "]}";
}

/// A detail answer: `places` normal places p-1.., then two recent and three other ones.
QByteArray detailJson(int normal = 25, int myStaff = 42, const char *status = "in_use",
                      const char *photoFull = "")
{
    // Places come in the order normal, recent, other, so the default gives 25 + 2 + 3 = 30. Normal
    // ones have an empty tier.
    QStringList places;
    for (int i = 1; i <= normal; ++i)
        places << QStringLiteral("{\"key\":\"p-%1\",\"label\":\"Prensa %1\",\"tier\":\"\"}").arg(i);
    places << QStringLiteral("{\"key\":\"r-1\",\"label\":\"Solda\",\"tier\":\"recent\"}")
           << QStringLiteral("{\"key\":\"r-2\",\"label\":\"Corte\",\"tier\":\"recent\"}");
    for (int i = 1; i <= 3; ++i)
        places
            << QStringLiteral("{\"key\":\"o-%1\",\"label\":\"Obra %1\",\"tier\":\"other\"}").arg(i);
    // The markers are filled by number, not by position, so %4 may stand before %3. The places go
    // in first and must hold no marker of their own, or the later calls would fill it. The
    // cylinder's id is 3 whatever id the screen asks for. The staff ids come as a number, a text
    // and a fraction to show how each is read.
    return QStringLiteral(
               "{\"mode\":\"detail\",\"cylinder\":{\"id\":3,\"code\":\"GAS-0003\","
               "\"gas_label\":\"Mistura\",\"capacity\":\"10 m³\",\"supplier\":\"Air Liquide\","
               "\"photo\":\"\",\"photo_full\":\"%4\",\"last_place\":\"Solda\",\"last_used\":"
               "\"30/12\",\"last_taken_by\":\"Ana\",\"status\":{\"key\":\"%3\",\"label\":\"Em "
               "uso\","
               "\"color\":\"#B45309\"}},"
               "\"labels\":{\"gas_date_today\":\"Hoje\",\"gas_date_yesterday\":\"Ontem\"},"
               "\"places\":[%1],"
               "\"staff\":[{\"id\":42,\"name\":\"Ana\"},{\"id\":\"12\",\"name\":\"Bruno\"},"
               "{\"id\":3.7,\"name\":\"Carla\"}],"
               "\"history\":[{\"place\":\"Solda\",\"used_at\":\"15/12\",\"ended_at\":\"19/12\","
               "\"taken_by\":\"Bruno\",\"notes\":\"\"}],"
               "\"my_staff_id\":%2,\"today\":\"2026-12-30\",\"yesterday\":\"2026-12-29\"}")
        .arg(places.join(u','))
        .arg(myStaff)
        .arg(QString::fromLatin1(status), QString::fromLatin1(photoFull))
        .toUtf8();
}

// The empty cylinder map means a new cylinder. One test swaps the capacities member by its exact
// text, so a change of spacing here must be made there too, or the swap finds nothing and the
// answer stays valid.
const QByteArray kForm =
    R"({"cylinder":{},"suggest_code":"GAS-0009",)"
    R"("gas_types":[{"key":"oxygen","label":"Oxigênio"},{"key":"argon","label":"Argônio"}],)"
    R"("capacities":["7 m³","10 m³"],"suppliers":["White Martins","Air Liquide"],)"
    R"("statuses":[{"key":"full","label":"Cheio"},{"key":"in_use","label":"Em uso"}]})";

// Helium and "50 L" are missing from their lists and the status key is empty, so this answer shows
// what the form does with values it cannot match. The supplier is the one value that is listed.
const QByteArray kEditForm =
    R"({"cylinder":{"code":"GAS-0004","gas_type":"helium","capacity":"50 L",)"
    R"("supplier":"Air Liquide","status":{"key":""}},)"
    R"("gas_types":[{"key":"oxygen","label":"Oxigênio"}],)"
    R"("capacities":["7 m³","10 m³"],"suppliers":["White Martins","Air Liquide"],)"
    R"("statuses":[{"key":"full","label":"Cheio"},{"key":"in_use","label":"Em uso"}]})";

} // namespace

/// The gas cylinder page, its detail view and its form against a loopback server.
class TstGasScreen : public QObject {
    Q_OBJECT
private:
    // Made by init() and released by cleanup() around each test and each data row, so no pointer
    // into it may be kept from one to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// What the next GET of the page answers.
    QByteArray m_json;

    // Waits for the page and then for pending events, so that callers can look up widgets at once.
    // It suits answers that load; a screen meant to fail never has a page and must be pushed by
    // hand.
    template <class S>
    S *push(S *screen)
    {
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    // Sets the answer before the screen is made, since its first GET is served from there. The
    // answer stays for later reloads, and it is sent whatever id is asked for.
    GasScreen *page(qint64 id, const QByteArray &json)
    {
        m_json = json;
        return push(new GasScreen(id));
    }
    // One entry for each GET in the order received, with an empty text for a plain list. The tests
    // therefore also use the size to count loads.
    [[nodiscard]] QStringList getQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.method == "GET" && r.path == kPage)
                out.append(KScreenTestEnv::ownQuery(r));
        return out;
    }
    // A list built at the time of the call, so a wait has to call it again to see a new post.
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.method == "POST" && r.path == kPage)
                out.append(r);
        return out;
    }
    // Searches the whole window and gives null when the name is not found. Screens of the same
    // kind use the same names, so once a second one is pushed, search from that screen instead.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }
    // Goes through all widgets of the name, since a hidden one may share it with a visible one.
    // isVisibleTo asks about the chain up to the window, so the window itself need not be on the
    // screen.
    [[nodiscard]] bool shown(const QString &name) const
    {
        for (QWidget *w : m_env->window->findChildren<QWidget *>(name))
            if (w->isVisibleTo(m_env->window.get()))
                return true;
        return false;
    }
    /// The cylinder rows or cards shown, by id.
    [[nodiscard]] QList<int> listed() const
    {
        QList<int> ids;
        // Tries the ids 1 to 9, so the result is in rising order and says nothing about the order
        // shown. Test cylinders need ids in that range to be seen.
        for (int id = 1; id <= 9; ++id)
            if (shown(QStringLiteral("gas-row-%1").arg(id)) ||
                shown(QStringLiteral("gas-card-%1").arg(id)))
                ids << id;
        return ids;
    }
    // The result matters to the page below: after the form, true makes the list reload, and the
    // default, an invalid value, does not.
    void popTop(const QVariant &result = {})
    {
        m_env->navigator->pop(result);
        QVERIFY(kSettle());
    }

private Q_SLOTS:
    // The handler reads m_json at each request, so setting a new text is enough to change the next
    // answer. The width of 420 is below the 600 at which the list becomes a grid, so tests see
    // rows unless they resize. The texts expected below need the language "en".
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        m_env->server->on("GET", kPage,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_json); });
    }
    void cleanup() { m_env.reset(); }

    // Ids of 0 and below ask for the plain list, and a positive one goes out as cylinder_id. The
    // form query follows the same split, with 0 for a new cylinder and 4 for an edit. Serialized
    // text is compared, so the order of members counts.
    void queries()
    {
        page(0, listJson());
        page(-2, listJson());
        page(7, detailJson());
        QCOMPARE(getQueries(), (QStringList{QString(), QString(), "cylinder_id=7"}));
        QCOMPARE(kjson::serialize(gasFormQuery(0)), QByteArray(R"({"view":"new"})"));
        QCOMPARE(kjson::serialize(gasFormQuery(4)),
                 QByteArray(R"({"view":"edit","cylinder_id":4})"));
    }

    void tilesFilterTheList()
    {
        GasScreen *screen = page(0, listJson());
        QCOMPARE(screen->window()->findChild<QLabel *>("gas-usages")->text(),
                 QStringLiteral("23 uses in the last 30 days"));
        QCOMPARE(listed(), (QList<int>{3, 4, 5}));
        auto *inUse = child<V18Stat>(QStringLiteral("gas-stat-in_use"));
        inUse->click();
        kDrainEvents();
        // Cylinder 4 is full and drops out. A second click on the selected tile lifts the filter
        // again.
        QCOMPARE(listed(), (QList<int>{3, 5}));
        // The tile is looked up anew after each click, so the test also holds if the click
        // rebuilds the tiles.
        QVERIFY(child<V18Stat>(QStringLiteral("gas-stat-in_use"))->isSelected());
        child<V18Stat>(QStringLiteral("gas-stat-in_use"))->click();
        kDrainEvents();
        QCOMPARE(listed(), (QList<int>{3, 4, 5}));
        // A filter without rows: the empty view, the tiles stay.
        child<V18Stat>(QStringLiteral("gas-stat-empty"))->click();
        kDrainEvents();
        QVERIFY(listed().isEmpty());
        QVERIFY(shown(QStringLiteral("gas-empty")));
        QVERIFY(shown(QStringLiteral("gas-stat-full")));
        // A key missing from the statuses: its count, no label, the fallback blue.
        auto *returned = child<V18Stat>(QStringLiteral("gas-stat-returned"));
        // The 4 comes from the stats of the answer, as no listed cylinder has this status.
        QCOMPARE(returned->value(), QStringLiteral("4"));
        QCOMPARE(returned->label(), QString());
        // The filter survives a reload.
        kAwait(screen->loadCycle().reloadAndWait());
        QCOMPARE(screen->filter(), QStringLiteral("empty"));
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // The limit is tested from both sides: 600 is wide enough for the grid, 599 gives rows.
    void widthChoosesGridOrRows()
    {
        // Window and navigator are resized before the push, so the screen is wide from its first
        // layout.
        m_env->window->resize(600, 860);
        m_env->navigator->resize(600, 860);
        GasScreen *screen = page(0, listJson());
        QVERIFY(shown(QStringLiteral("gas-grid")));
        QVERIFY(shown(QStringLiteral("gas-new-tile")));
        QVERIFY(!shown(QStringLiteral("gas-rows")));
        // The QR code of a card holds the cylinder's public address.
        auto *qr = child<QLabel>(QStringLiteral("gas-card-3-qr"));
        // Built from the configured base address, so the test depends on no fixed host.
        const QString address = KConfig::baseUrl() + "/gas_cylinders_public?cylinder_id=3";
        QCOMPARE(gasPublicUrl(3), address);
        // QImage counts images of different formats as unequal, so both are brought to RGB32
        // first. The code must match pixel for pixel, so the side, the level and the last argument
        // have to be those the card uses.
        QCOMPARE(qr->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 kQrImage(address, GasScreen::kQrSide, KQrLevel::M, 0)
                     .convertToFormat(QImage::Format_RGB32));
        QVERIFY(kUnnamedControls(screen).isEmpty());
        // The status pill names its status and grows with the user's text size.
        auto *status = child<KChipLabel>(QStringLiteral("gas-card-3-status"));
        QVERIFY(status);
        QVERIFY(!status->text().isEmpty());
        QCOMPARE(status->accessibleName(), status->text());
        const QSize normal = status->sizeHint();
        // The scale is one shared instance, so it is reset below; left at 1.3 it would change the
        // sizes in later tests.
        KTextScale::instance().set(1.3);
        QVERIFY(status->sizeHint().width() > normal.width());
        QVERIFY(status->sizeHint().height() > normal.height());
        KTextScale::instance().reset();
        // The loaded screen has to change its layout on the resize alone, without a new answer.
        m_env->window->resize(599, 860);
        m_env->navigator->resize(599, 860);
        QVERIFY(kWaitFor([&] { return shown(QStringLiteral("gas-rows")); }));
        QVERIFY(!shown(QStringLiteral("gas-grid")));
    }

    // Scan and new belong to the list and edit to the detail.
    void buttonsFollowTheMode()
    {
        page(0, listJson());
        QVERIFY(shown(QStringLiteral("gas-scan")));
        QVERIFY(shown(QStringLiteral("gas-new")));
        QVERIFY(!shown(QStringLiteral("gas-edit")));
        // Each screen is popped before the next push, because shown() searches the whole window
        // and could find the buttons of a screen below.
        popTop();
        // An answer without a mode hides the list buttons, yet scanTarget() still holds, so taking
        // a code does not depend on the scan button being shown.
        GasScreen *unknown = page(0, listJson(""));
        QVERIFY(!shown(QStringLiteral("gas-scan")));
        QVERIFY(!shown(QStringLiteral("gas-new")));
        QVERIFY(unknown->scanTarget());
        popTop();
        GasScreen *detail = page(3, detailJson());
        QVERIFY(!shown(QStringLiteral("gas-scan")));
        QVERIFY(!shown(QStringLiteral("gas-new")));
        QVERIFY(shown(QStringLiteral("gas-edit")));
        QVERIFY(kUnnamedControls(detail).isEmpty());
    }

    // The last column is the id of the screen that must open; 0 means that none opens and a notice
    // is shown.
    void readCodes_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("opened");
        // The id is read from the query whatever the host or path, and 12 is not among the listed
        // cylinders, so an address needs no match in the list.
        QTest::newRow("address not listed") << false << "https://x.test/any?cylinder_id=12" << 12LL;
        QTest::newRow("not an integer") << false << "https://x.test/?cylinder_id=ab" << 0LL;
        // Twenty nines do not fit in 64 bits, so this counts as no id, like "ab" above.
        QTest::newRow("overflow") << false << "https://x.test/?cylinder_id=99999999999999999999"
                                  << 0LL;
        // The text read is trimmed and compared in any case, so " gas-0003 " finds "GAS-0003".
        QTest::newRow("code any case") << false << " gas-0003 " << 3LL;
        // The stored code is not trimmed: "gas-0005" differs from "GAS-0005 " by the blank, so
        // nothing opens.
        QTest::newRow("stored code with a blank") << false << "gas-0005" << 0LL;
        // The detail answer has no cylinder list to search, so even the code of the cylinder shown
        // is not found. An address carries its own id and works there too.
        QTest::newRow("code in the detail") << true << "GAS-0003" << 0LL;
        QTest::newRow("address in the detail") << true << "https://a.test/p?cylinder_id=8" << 8LL;
    }
    void readCodes()
    {
        QFETCH(bool, detail);
        QFETCH(QString, code);
        QFETCH(qint64, opened);
        GasScreen *screen = detail ? page(3, detailJson()) : page(0, listJson());
        // Recording starts after the page is up, so it holds just what the code opens.
        m_env->recordScreens();
        screen->readCode(code);
        kDrainEvents();
        if (opened > 0) {
            QCOMPARE(m_env->made.size(), 1);
            QCOMPARE(m_env->made.first().className, QStringLiteral("GasScreen"));
            QCOMPARE(kjson::integer(m_env->made.first().values, "id"), opened);
        } else {
            QVERIFY(m_env->made.isEmpty());
            QCOMPARE(m_env->snack(), QStringLiteral("Cylinder not found"));
            QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        }
        // The same reading without a screen: the function gives the id from the address directly.
        QCOMPARE(gasIdOfCode(QStringLiteral("https://x.test/any?cylinder_id=12")), 12);
    }

    void reloadsAfterPushedPages()
    {
        GasScreen *screen = page(0, listJson());
        Q_UNUSED(screen);
        m_env->recordScreens();
        child<QAbstractButton>(QStringLiteral("gas-row-3"))->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 3);
        int gets = int(getQueries().size());
        // Coming back from a cylinder reloads the list even when the result is false; the form
        // below needs true.
        popTop(QVariant(false));
        QVERIFY(kWaitFor([&] { return getQueries().size() == gets + 1; }));
        // The wait above ends with the first new GET. Settling before the count is compared again
        // gives a second, unwanted reload time to show.
        QVERIFY(kSettle());
        QCOMPARE(getQueries().size(), gets + 1);

        // The form closed without saving: no reload; saved: one.
        child<QPushButton>(QStringLiteral("gas-new"))->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("GasFormScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 0);
        // Counted anew, because the reload above has raised the number.
        gets = int(getQueries().size());
        popTop();
        kDrainEvents();
        QCOMPARE(getQueries().size(), gets);
        child<QPushButton>(QStringLiteral("gas-new"))->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 3; }));
        popTop(QVariant(true));
        QVERIFY(kWaitFor([&] { return getQueries().size() == gets + 1; }));
    }

    void places()
    {
        GasScreen *screen = page(3, detailJson());
        GasDetail *detail = screen->detail();
        QVERIFY(detail);
        // 25 normal and 2 recent places: the first 20, and the button counting all 30.
        QCOMPARE(detail->offeredPlaces().size(), 20);
        // The total includes the three "other" places, 25 + 2 + 3, although they are not offered
        // until this button, a search or a choice brings them in.
        auto *all = child<QPushButton>(QStringLiteral("gas-show-all"));
        QVERIFY(all->isVisibleTo(m_env->window.get()));
        QCOMPARE(all->text(), QStringLiteral("Show all places (30)"));
        // No place is chosen yet, and a use cannot be confirmed without one.
        QVERIFY(!child<QPushButton>(QStringLiteral("gas-confirm"))->isEnabled());
        all->click();
        kDrainEvents();
        QCOMPARE(detail->offeredPlaces().size(), 30);
        QVERIFY(!all->isVisibleTo(m_env->window.get()));

        // A search: any part of the label, any case; the button hidden.
        GasScreen *second = page(3, detailJson(4));
        GasDetail *d2 = second->detail();
        // With 4 normal and 2 recent places there is room below 20, so the tier and not the limit
        // keeps this one out.
        QVERIFY(!d2->offeredPlaces().contains("o-1"));
        // Looked up from the second screen, because the first is still in the window with the same
        // names.
        auto *search = second->findChild<QLineEdit *>(QStringLiteral("gas-place-search"));
        search->setText(QStringLiteral("PRENSA 2"));
        kDrainEvents();
        QCOMPARE(d2->offeredPlaces(), QStringList{"p-2"});
        QVERIFY(!second->findChild<QPushButton *>(QStringLiteral("gas-show-all"))
                     ->isVisibleTo(m_env->window.get()));
        // A search also reaches the "other" places, which is how one of them can be chosen without
        // showing all.
        search->setText(QStringLiteral("obra 2"));
        kDrainEvents();
        second->findChild<QPushButton *>(QStringLiteral("gas-place-o-2"))->click();
        search->clear();
        kDrainEvents();
        // A chosen "other" place stays offered; the others do not.
        QVERIFY(d2->offeredPlaces().contains("o-2"));
        QVERIFY(!d2->offeredPlaces().contains("o-1"));
        QVERIFY(second->findChild<QPushButton *>(QStringLiteral("gas-confirm"))->isEnabled());

        // With 250 places a search offers 200 at most.
        GasScreen *many = page(3, detailJson(250));
        auto *manySearch = many->findChild<QLineEdit *>(QStringLiteral("gas-place-search"));
        manySearch->setText(QStringLiteral("prensa"));
        kDrainEvents();
        // All 250 normal labels match "prensa", so it is the limit that cuts the result to 200.
        QCOMPARE(many->detail()->offeredPlaces().size(), 200);
    }

    void whoAndWhen()
    {
        GasScreen *screen = page(3, detailJson());
        GasDetail *detail = screen->detail();
        auto *who = screen->findChild<QComboBox *>(QStringLiteral("gas-taken-by"));
        // The answer's my_staff_id is 42, Ana's id, so she is chosen beforehand and marked.
        QCOMPARE(who->currentText(), QStringLiteral("Ana (me)"));
        QCOMPARE(detail->takenBy(), 42);
        // Entry 0 is "Not specified", so the staff start at 1: Ana 1, Bruno 2, Carla 3.
        QCOMPARE(who->itemData(2).toLongLong(), 12); // an id given as text
        QCOMPARE(who->itemData(3).toLongLong(), 3);  // a number truncated
        who->setCurrentIndex(0);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the test sends it
        // itself.
        emit who->activated(0);
        QCOMPARE(detail->takenBy(), 0);

        // Not among the staff: "Not specified", and that is what is posted.
        GasScreen *stranger = page(3, detailJson(25, 99));
        auto *whoElse = stranger->findChild<QComboBox *>(QStringLiteral("gas-taken-by"));
        QCOMPARE(whoElse->currentText(), QStringLiteral("Not specified"));
        // The id 99 is not kept when no staff entry has it; 0 stands for nobody.
        QCOMPARE(stranger->detail()->takenBy(), 0);

        // Days: today, yesterday, a picked day; today again keeps the pick on the third chip.
        QCOMPARE(detail->usedAt(), QStringLiteral("2026-12-30"));
        // Today and yesterday are the days given in the answer, so the result does not depend on
        // the clock of the machine.
        screen->findChild<QPushButton *>(QStringLiteral("gas-when-yesterday"))->click();
        kDrainEvents();
        QCOMPARE(detail->usedAt(), QStringLiteral("2026-12-29"));
        // Hands the day over directly, so no calendar has to be opened.
        detail->pickDay(QDate(2026, 3, 5));
        kDrainEvents();
        QCOMPARE(detail->usedAt(), QStringLiteral("2026-03-05"));
        screen->findChild<QPushButton *>(QStringLiteral("gas-when-today"))->click();
        kDrainEvents();
        QCOMPARE(detail->usedAt(), QStringLiteral("2026-12-30"));
        auto *other = screen->findChild<QPushButton *>(QStringLiteral("gas-when-other"));
        QCOMPARE(other->text(), QStringLiteral("2026-03-05"));
        // The third chip still shows the picked day but is not checked, so the day used follows
        // the checked chip and not that text.
        QVERIFY(!other->isChecked());
    }

    void recordAUse()
    {
        GasScreen *screen = page(3, detailJson());
        GasDetail *detail = screen->detail();
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Keeps the exchange unanswered, so the busy state lasts until respond() is called. The
        // list is captured by reference and must outlive the last post of the test.
        m_env->server->onRaw("POST", kPage, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        screen->findChild<QPushButton *>(QStringLiteral("gas-place-p-7"))->click();
        kDrainEvents();
        auto *confirm = screen->findChild<QPushButton *>(QStringLiteral("gas-confirm"));
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // Just the place was clicked: the day is today's and the staff id is the preselected 42.
        // The text is compared whole, so the order of members counts and an empty note is still
        // sent.
        QCOMPARE(kBodyOf(held.first()->request()),
                 QByteArray(R"({"action":"log_usage","cylinder_id":3,"place":"p-7",)"
                            R"("used_at":"2026-12-30","taken_by_staff_id":42,"notes":""})"));
        QVERIFY(detail->busy());
        // While the post is out, both buttons that could send another one are locked.
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("gas-confirm"))->isEnabled());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("gas-finish"))->isEnabled());
        const int gets = int(getQueries().size());
        held.first()->respond(200, {{"Content-Type", "application/json"}}, "{}");
        // The busy time includes the reload: the new GET is counted right after it ends, without
        // another wait.
        QVERIFY(kWaitFor([&] { return !detail->busy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Use logged"));
        QCOMPARE(getQueries().size(), gets + 1);
        // The same view took the new answer: the place and the note were cleared.
        QCOMPARE(screen->detail(), detail);
        QVERIFY(detail->place().isEmpty());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("gas-confirm"))->isEnabled());
    }

    void aFailedRecordKeepsTheForm()
    {
        GasScreen *screen = page(3, detailJson());
        GasDetail *detail = screen->detail();
        m_env->server->on("POST", kPage, KScript::json(500, R"({"message":"Falhou"})"));
        screen->findChild<QPushButton *>(QStringLiteral("gas-place-p-2"))->click();
        auto *notes = screen->findChild<QLineEdit *>(QStringLiteral("gas-notes"));
        notes->setText(QStringLiteral("  regulador  "));
        kDrainEvents();
        // The note is trimmed for the post alone; the field keeps its blanks, as checked after the
        // failure.
        QCOMPARE(kjson::str(detail->logBody(), "notes"), QStringLiteral("regulador"));
        const int gets = int(getQueries().size());
        kAwait(detail->record());
        QCOMPARE(m_env->snack(), QStringLiteral("Falhou"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Settling gives an unwanted reload time to arrive before the count is compared.
        QVERIFY(kSettle());
        QCOMPARE(getQueries().size(), gets);
        // A failed post clears nothing, so the user can press confirm again without choosing the
        // place or typing the note anew.
        QCOMPARE(detail->place(), QStringLiteral("p-2"));
        QCOMPARE(notes->text(), QStringLiteral("  regulador  "));
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("gas-confirm"))->isEnabled());
    }

    void emptyNow()
    {
        GasScreen *screen = page(3, detailJson());
        m_env->server->on("POST", kPage, KScript::json(200, "{}"));
        auto *finish = screen->findChild<QPushButton *>(QStringLiteral("gas-finish"));
        QVERIFY(finish->isVisibleTo(m_env->window.get()));
        finish->click();
        QVERIFY(kWaitFor([&] { return child<QPushButton>(QStringLiteral("confirm-cancel")); }));
        QCOMPARE(child<QPushButton>(QStringLiteral("confirm-cancel"))->text(),
                 QStringLiteral("Cancel"));
        child<QPushButton>(QStringLiteral("confirm-cancel"))->click();
        QVERIFY(kSettle());
        // Cancel must send nothing, which is checked after things have settled.
        QVERIFY(posts().isEmpty());
        finish->click();
        // This wait also asks that the button is visible, since a dialog closed before may still
        // be found by name.
        QVERIFY(kWaitFor([&] {
            auto *ok = child<QPushButton>(QStringLiteral("confirm-ok"));
            return ok && ok->isVisible();
        }));
        QCOMPARE(child<QPushButton>(QStringLiteral("confirm-ok"))->text(),
                 QStringLiteral("Empty now"));
        child<QPushButton>(QStringLiteral("confirm-ok"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Finishing sends the action and the id and nothing about place, day or person.
        QCOMPARE(posts().first().body, QByteArray(R"({"action":"finish_usage","cylinder_id":3})"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Saved"; }));

        // Not in use: no button; no full photo: the thumbnail does nothing; no last place: no line.
        QByteArray full = detailJson(25, 42, "full");
        // Replaces the member by its exact text, so it depends on the spelling used in detailJson.
        full.replace("\"last_place\":\"Solda\"", "\"last_place\":\"\"");
        GasScreen *idle = page(4, full);
        // The finish button is made in any case and hidden when the cylinder is not in use,
        // whereas the line about the last use is not made at all. That is why one check asks for
        // visibility and the other for null.
        QVERIFY(!idle->findChild<QPushButton *>(QStringLiteral("gas-finish"))
                     ->isVisibleTo(m_env->window.get()));
        QVERIFY(!idle->findChild<QAbstractButton *>(QStringLiteral("gas-photo"))->isEnabled());
        QVERIFY(!idle->findChild<QLabel *>(QStringLiteral("gas-last-use")));
        // The history entry has an empty note, and the line ends after the name without a trailing
        // separator.
        QCOMPARE(idle->findChild<QLabel *>(QStringLiteral("gas-history-0-sub"))->text(),
                 QStringLiteral("15/12 → 19/12 · Bruno"));
    }

    void newCylinderForm()
    {
        m_json = kForm;
        auto *form = push(new GasFormScreen(0));
        QCOMPARE(getQueries(), QStringList{"view=new"});
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("gas-form-code"))->text(),
                 QStringLiteral("GAS-0009"));
        // The status "full", at index 0 in this answer, is chosen beforehand. Gas and capacity are
        // left for the user to pick.
        QVERIFY(form->findChild<QPushButton *>(QStringLiteral("gas-form-status-0"))->isChecked());
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("gas-form-type-0"))->isChecked());
        QVERIFY(
            !form->findChild<QPushButton *>(QStringLiteral("gas-form-capacity-0"))->isChecked());
        QVERIFY(kUnnamedControls(form).isEmpty());
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kPage, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        // Detached, because the held post keeps save() from finishing: awaiting it here would
        // never reach the respond() below.
        kDetach(form->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(form->busy());
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("gas-form-save"))->isEnabled());
        const QByteArray body = held.first()->request().body;
        // The form goes out as multipart, where a blank line parts the header from the value.
        // Matching both together ties each value to its name.
        QVERIFY(body.contains("name=\"action\"\r\n\r\ncreate_cylinder\r\n"));
        // A new cylinder has no id to send; the edit test expects this part.
        QVERIFY(!body.contains("name=\"cylinder_id\""));
        QVERIFY(body.contains("name=\"cylinder_code\"\r\n\r\nGAS-0009\r\n"));
        // An unchosen gas type is still sent, as a part with an empty value.
        QVERIFY(body.contains("name=\"gas_type\"\r\n\r\n\r\n"));
        QVERIFY(body.contains("name=\"status\"\r\n\r\nfull\r\n"));
        QVERIFY(!body.contains("name=\"photo\""));
        held.first()->respond(422, {{"Content-Type", "application/json"}},
                              R"({"message":"Código duplicado"})");
        QVERIFY(kWaitFor([&] { return !form->busy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Código duplicado"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // A refused save shows the server's message and leaves the form on top with its button
        // enabled again.
        QCOMPARE(m_env->top(), form);
        QVERIFY(form->findChild<QPushButton *>(QStringLiteral("gas-form-save"))->isEnabled());
    }

    void editForm()
    {
        m_json = kEditForm;
        auto *form = push(new GasFormScreen(4));
        QCOMPARE(getQueries(), QStringList{"view=edit&cylinder_id=4"});
        // A size not listed: the other chip and its field; an unknown gas: no chip; no status:
        // "full".
        QCOMPARE(form->capacity(), QStringLiteral("__other__"));
        // The chip and the text field share this object name, so the type given to findChild
        // decides which one is found.
        auto *other = form->findChild<QLineEdit *>(QStringLiteral("gas-form-capacity-other"));
        QVERIFY(other->isVisibleTo(m_env->window.get()));
        QCOMPARE(other->text(), QStringLiteral("50 L"));
        QVERIFY(
            form->findChild<QPushButton *>(QStringLiteral("gas-form-capacity-other"))->isChecked());
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("gas-form-type-0"))->isChecked());
        // The empty status key matches no listed status, so the form falls back to "full".
        QCOMPARE(form->status(), QStringLiteral("full"));
        QCOMPARE(form->supplier(), QStringLiteral("Air Liquide"));

        m_env->server->on("POST", kPage, KScript::json(200, "{}"));
        kAwait(form->save());
        QCOMPARE(posts().size(), 1);
        QByteArray body = posts().last().body;
        QVERIFY(body.contains("name=\"action\"\r\n\r\nupdate_cylinder\r\n"));
        QVERIFY(body.contains("name=\"cylinder_id\"\r\n\r\n4\r\n"));
        // The gas is sent back although no chip shows it, so saving other changes does not lose an
        // unlisted gas.
        QVERIFY(body.contains("name=\"gas_type\"\r\n\r\nhelium\r\n"));
        // For an unlisted size the label holds the marker "__other__", and the typed text goes in
        // its own part.
        QVERIFY(body.contains("name=\"capacity_label\"\r\n\r\n__other__\r\n"));
        QVERIFY(body.contains("name=\"capacity_other\"\r\n\r\n50 L\r\n"));
        QVERIFY(body.contains("name=\"supplier_name\"\r\n\r\nAir Liquide\r\n"));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        // A successful save closes the form; settling lets that finish before the top screen is
        // compared.
        QVERIFY(kSettle());
        QVERIFY(m_env->top() != form);
    }

    void editFormPicksAndPhoto()
    {
        m_json = kEditForm;
        auto *form = push(new GasFormScreen(4));
        // A listed size picked after typing: the field hides, its text still goes.
        form->findChild<QPushButton *>(QStringLiteral("gas-form-capacity-1"))->click();
        kDrainEvents();
        QCOMPARE(form->capacity(), QStringLiteral("10 m³"));
        QVERIFY(!form->findChild<QLineEdit *>(QStringLiteral("gas-form-capacity-other"))
                     ->isVisibleTo(m_env->window.get()));
        // Its destructor removes the folder with the picture, so it must live until the save is
        // done.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cilindro.jpg"));
        // Fitted into a square of 64, a picture of 40 by 80 would be 32 wide. The width of 64
        // checked below thus shows that the thumbnail fills its width.
        QImage picture(40, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path, "JPG"));
        form->setPhoto(path);
        // Waited for, as the thumbnail need not be there when setPhoto() returns.
        QVERIFY(kWaitFor([&] {
            auto *thumb = form->findChild<QLabel *>(QStringLiteral("gas-form-thumb"));
            return thumb && thumb->pixmap().width() == 64;
        }));
        // The button shows the file name without its folder, and the upload below carries the same
        // short name.
        QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("gas-form-photo"))->text(),
                 QStringLiteral("cilindro.jpg"));
        m_env->server->on("POST", kPage, KScript::json(200, "{}"));
        kAwait(form->save());
        const QByteArray body = posts().last().body;
        QVERIFY(body.contains("name=\"capacity_label\"\r\n\r\n10 m³\r\n"));
        // The typed "50 L" is sent even with a listed size picked, so capacity_label alone tells
        // which one counts.
        QVERIFY(body.contains("name=\"capacity_other\"\r\n\r\n50 L\r\n"));
        QVERIFY(body.contains("name=\"photo\"; filename=\"cilindro.jpg\""));
    }

    void aFormOfTheWrongShapeFails()
    {
        QByteArray json = kForm;
        json.replace(R"("capacities":["7 m³","10 m³"])", R"("capacities":{"a":1})");
        m_json = json;
        // Not pushed with push(), which waits for a page that must not appear here.
        auto *form = new GasFormScreen(0);
        kDetach(m_env->navigator->push(form), QStringLiteral("test"));
        QVERIFY(kSettle());
        QVERIFY(!form->hasPage());
        // A list of the wrong kind ends in a visible failure and not in a form with an empty
        // choice list.
        QVERIFY(form->loadCycle().showsFailure());
    }
};

// Defines main() for this class, so this file and the page test are built as separate programs.
QTEST_MAIN(TstGasScreen)
#include "tst_gas_screen.moc"
