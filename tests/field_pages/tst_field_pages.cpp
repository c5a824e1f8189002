/*
 * Runs page screens in a test window, feeds them canned JSON over local HTTP and checks the
 * widgets shown, the requests sent and the addresses opened. A test registers its answer first,
 * then opens a route or pushes a screen, then waits for the page and drains events before it looks
 * widgets up by object name. Held keeps requests unanswered, so that a test can see the loading
 * state, close a page early or answer two loads in reverse order. The helpers share one
 * environment, which is rebuilt around each test function and each data row.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "manual_clock.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/shipping_screen.h"
#include "ui/image/image.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tint_chip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

// The paths serve both as the keys under which answers are registered and as the keys by which
// sent requests are looked up, so they have to match the pages' own endpoints exactly.
const QString kDownloads = QStringLiteral("/api/mobile/brisel/v1/downloads_page.php");
const QString kPreviews = QStringLiteral("/api/mobile/brisel/v1/preview3d_list_page.php");
const QString kShipping = QStringLiteral("/api/mobile/brisel/v1/shipping_page.php");
const QByteArray kJson = "application/json";

// The first app has no "mono" and no icon, so its monogram comes from the name; its empty platform
// and its older build on another host are cases of their own. The second has an SVG icon with an
// upper-case suffix and a query, an empty url, a three-character digest and no older builds.
const QByteArray kDownloadsJson = R"({"title":"Baixar aplicativos","labels":{"download":"Baixar"},
 "apps":[
  {"name":"Brisel 2 Desk","icon":"","latest":{"version":"1.2","platform":"","size":"80 MB",
   "url":"https://acme.brisel.test/d/desk-1.2.tar.gz","file":"desk-1.2.tar.gz","date":"2026-12-12",
   "sha256":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
   "older":[{"version":"1.1","size":"79 MB","date":"2026-11-01","url":"https://mirror.example.net/desk-1.1.tar.gz"},
            {"version":"1.0","size":"78 MB","date":"2026-10-01","url":"https://acme.brisel.test/d/desk-1.0.tar.gz"}]},
  {"name":"Brisel Mac","mono":"BM","icon":"https://acme.brisel.test/i/app.SVG?v=2",
   "latest":{"version":"1.2","platform":"macOS","size":"96 MB","url":"","file":"desk.dmg","date":"2026-12-12","sha256":"abc"},
   "older":[]}
 ]})";

// Flange is both active and expired, Layout is neither, and the third item is active but has
// nothing to open. The empty title and the empty "all" label make the page fall back to its own
// texts, while "active" keeps the server's label.
const QByteArray kPreviewsJson = R"({"title":"","subtitle":"Prévias da engenharia",
 "labels":{"all":"","active":"Ativos"},
 "stats":{"total":3,"active":1,"expired":1,"password":0,"linked":1},
 "items":[
  {"name":"Flange","original_name":"FLANGE_abc.glb","creator_name":"Ana","is_active":true,"is_expired":true,
   "open_url":"https://acme.brisel.test/p/1","has_link":true,"link_label":"OS-1"},
  {"name":"Layout","original_name":"layout.png","is_active":false,"is_expired":false,"is_image":true,
   "open_url":"https://acme.brisel.test/p/layout.png"},
  {"name":"Sem arquivo","is_active":true,"open_url":""}
 ]})";

// The texts are pasted in without escaping, so title and code must hold no quotes or backslashes.
// shippingJson("Fila") gives {"title":"Fila","counts":{"pending":1},"queue":[]}.
QByteArray shippingJson(const QByteArray &title, const QByteArray &code = "")
{
    QByteArray json = "{\"title\":\"" + title + "\",\"counts\":{\"pending\":1},\"queue\":[]";
    // Without a code the "selected" key is left out altogether, not sent empty.
    if (!code.isEmpty())
        json += ",\"selected\":{\"code\":\"" + code + "\"}";
    return json + "}";
}

/// Requests held by the test and answered when it says.
struct Held {
    // In order of arrival, so index 0 is the first load's request. Holding the shared pointer
    // keeps each exchange open until it is answered.
    QList<std::shared_ptr<KLocalHttpExchange>> exchanges;
    // The index must already exist, so tests wait for the list to reach the needed size before
    // they call this. Any order of indexes works, which is how a late answer is staged.
    void answer(int index, const QByteArray &body, int status = 200) const
    {
        exchanges.at(index)->respond(status, {{"Content-Type", kJson}}, body);
    }
};

QString barTitle(const FieldPage *screen)
{
    for (QLabel *label : screen->frame().bar->findChildren<QLabel *>()) {
        if (label->property("kRole").toString() == u"appBarTitle")
            return label->text();
    }
    return QStringLiteral("<none>");
}

// True while the body's stack has the loading widget as its current one; it says nothing about
// whether a request is still running behind a page already shown.
bool loading(const FieldPage *screen)
{
    return screen->frame().body->currentWidget() == screen->frame().loading;
}

} // namespace

/// The downloads page, the 3D / 2D list and the shipping page against a loopback server.
class TstFieldPages : public QObject {
    Q_OBJECT
private:
    // Made anew by init() and dropped by cleanup(), so no screen, answer or recorded request
    // carries over from one data row to the next.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Null when the top page holds a screen of another type, so it can be polled while a page is
    // still opening.
    template <class Screen>
    Screen *topScreen() const
    {
        return qobject_cast<Screen *>(KScreen::within(m_env->top()));
    }
    // Returns as soon as the screen is on top, without waiting for its data, so a test can still
    // see it loading. If the wait runs out the result is null.
    template <class Screen>
    Screen *openRoute(const char *route, qint64 id = 0)
    {
        KOpenParams params;
        params.id = id;
        // The opening is started and not awaited; the poll below notices when the screen has
        // arrived.
        kDetach(KNav::instance().open(QString::fromLatin1(route), params), QStringLiteral("test"));
        Screen *screen = nullptr;
        // The condition stores what it finds, so the value returned is the one from the last poll.
        kWaitFor([&] { return (screen = topScreen<Screen>()) != nullptr; });
        return screen;
    }
    // The answer has to be registered before the route opens, because the screen may ask for its
    // data as soon as it is there. The result of the wait is not passed on: with an answer the
    // page cannot read, the screen comes back without a page.
    template <class Screen>
    Screen *openShown(const char *route, const QString &path, const QByteArray &json)
    {
        m_env->server->on("GET", path, KScript::json(200, json));
        auto *screen = openRoute<Screen>(route);
        // The null check covers openRoute() having run out of time.
        kWaitFor([screen] { return screen && screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    /// A shipping page pushed directly, so that recording the screens made catches its bodies.
    ShippingScreen *pushShipping(qint64 id)
    {
        // Recording starts before the screen is constructed, so nothing it makes while loading is
        // missed.
        m_env->recordScreens();
        auto *screen = new ShippingScreen(id);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Waits only for the screen to be on top; callers wait for hasPage() themselves.
        kWaitFor([&] { return m_env->top() == screen; });
        return screen;
    }
    // Searches the whole window, not just the top screen. An unknown name or a widget of another
    // type gives null, and several tests use exactly that to tell whether a placeholder is
    // present.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }

private Q_SLOTS:
    // The language matters: tests compare the program's own fallback texts in English, such as "No
    // older versions" and "3D / 2D List".
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    // ---- downloads

    void downloadsTitleBeforeAndAfterTheAnswer()
    {
        Held held;
        // The exchange is stored instead of answered, which keeps the page loading for as long as
        // the test needs.
        m_env->server->onRaw("GET", kDownloads,
                             [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
                                 held.exchanges.append(std::move(exchange));
                             });
        auto *screen = openRoute<DownloadsScreen>("downloads");
        QVERIFY(screen);
        // Without this wait, answer(0) below could run while the list is still empty.
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        // Before any answer the bar has the program's own title.
        QCOMPARE(barTitle(screen), QStringLiteral("Downloads"));
        QVERIFY(loading(screen));
        held.answer(0, R"({"title":"","apps":[]})");
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        // The server's title replaces it even when empty; this page has no fallback here, unlike
        // the 3D / 2D list.
        QCOMPARE(barTitle(screen), QString());
        QVERIFY(child<QWidget>(QStringLiteral("downloads-empty")));
    }

    void downloadsCards()
    {
        // Has to exist before the first click, so that addresses are recorded from the start.
        KUrlRecorder urls;
        // Drops what the environment may have requested so far, leaving the loop over requests
        // with this page's traffic only.
        m_env->server->clearRequests();
        auto *screen = openShown<DownloadsScreen>("downloads", kDownloads, kDownloadsJson);
        QCOMPARE(barTitle(screen), QStringLiteral("Baixar aplicativos"));
        // Monograms: the name's first two Latin letters or digits; an SVG icon shows one too,
        // and is never asked for.
        auto monograms =
            m_env->window->findChildren<QWidget *>(QStringLiteral("downloads-monogram"));
        QCOMPARE(monograms.size(), 2);
        QCOMPARE(monograms.at(0)->accessibleName(), QStringLiteral("BR"));
        QCOMPARE(monograms.at(1)->accessibleName(), QStringLiteral("BM"));
        // One icon is empty and the other is an SVG, so no card makes an image widget at all.
        QVERIFY(!screen->findChild<KImage *>());
        // That something was not requested can be checked only after the traffic has come to rest.
        QVERIFY(kSettle());
        for (const KLocalHttpRequest &request : m_env->server->requests())
            QVERIFY2(!request.path.contains(u"app.SVG"), qPrintable(request.path));
        // The empty platform keeps its place between the separators, hence the two dots with a
        // double space.
        QCOMPARE(child<QLabel>(QStringLiteral("downloads-app-0-subtitle"))->text(),
                 QStringLiteral("1.2 ·  · 80 MB"));
        QVERIFY(child<QToolButton>(QStringLiteral("downloads-app-0-download"))->isEnabled());
        // The second app has a file name but an empty url, and the url is what decides.
        QVERIFY(!child<QToolButton>(QStringLiteral("downloads-app-1-download"))->isEnabled());
        // The tooltip comes from the answer's "labels", not from the program's texts.
        QCOMPARE(child<QToolButton>(QStringLiteral("downloads-app-0-download"))->toolTip(),
                 QStringLiteral("Baixar"));

        // The rows for the latest and the older builds are looked up only after the card's header
        // has been clicked open.
        child<QAbstractButton>(QStringLiteral("downloads-app-0-header"))->click();
        kDrainEvents();
        // A digest of 64 characters is cut to its first 16 and an ellipsis.
        QCOMPARE(child<QLabel>(QStringLiteral("downloads-app-0-latest-sub"))->text(),
                 QStringLiteral("2026-12-12\nSHA-256 0123456789abcdef…"));
        // The older build on a foreign mirror opens nothing; the one on the workspace opens.
        child<QAbstractButton>(QStringLiteral("downloads-app-0-older-0"))->click();
        QVERIFY(urls.urls.isEmpty());
        child<QAbstractButton>(QStringLiteral("downloads-app-0-older-1"))->click();
        QCOMPARE(urls.urls, QList<QUrl>{QUrl("https://acme.brisel.test/d/desk-1.0.tar.gz")});
        child<QToolButton>(QStringLiteral("downloads-app-0-download"))->click();
        // The older build was the first address recorded; the latest build's button adds the
        // second.
        QCOMPARE(urls.urls.size(), 2);

        child<QAbstractButton>(QStringLiteral("downloads-app-1-header"))->click();
        kDrainEvents();
        QCOMPARE(child<QLabel>(QStringLiteral("downloads-app-1-no-older"))->text(),
                 QStringLiteral("No older versions"));
        // A digest shorter than 16 characters shows whole.
        QCOMPARE(child<QLabel>(QStringLiteral("downloads-app-1-latest-sub"))->text(),
                 QStringLiteral("2026-12-12\nSHA-256 abc"));
        QVERIFY(kUnnamedControls(screen).isEmpty());

        // Opened cards stay open across a reload.
        QTest::keyClick(screen, Qt::Key_F5);
        // The reload has to finish first, or the checks would look at the cards from before it.
        QVERIFY(kSettle());
        kDrainEvents();
        // The flags alone could survive while the cards are drawn closed, so the label inside the
        // second card is looked up again as well.
        QVERIFY(screen->isExpanded(0) && screen->isExpanded(1));
        QVERIFY(child<QLabel>(QStringLiteral("downloads-app-1-no-older")));
    }

    void downloadsModel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mono");
        QTest::addColumn<QString>("shown");
        // A given "mono" is used as it stands: not upper-cased, not stripped of punctuation.
        QTest::newRow("given") << "Brisel"
                               << "b!"
                               << "b!";
        QTest::newRow("letters and digits") << "Brisel 2 Desk"
                                            << ""
                                            << "BR";
        QTest::newRow("digit first") << "3D viewer"
                                     << ""
                                     << "3D";
        // Ō counts as a Latin letter and is not reduced to O.
        QTest::newRow("macron kept") << "Ōsaka app"
                                     << ""
                                     << "ŌS";
        // With nothing usable in the name the monogram is empty, and no other sign stands in for
        // it.
        QTest::newRow("no Latin letter") << "スキャナー"
                                         << ""
                                         << "";
        // The dashes, the space and the dot are passed over, so "a" and "b" become "AB" although
        // they are not adjacent.
        QTest::newRow("punctuation skipped") << "-- a.b"
                                             << ""
                                             << "AB";
    }
    // Works on the model alone; no screen is opened and no request is registered.
    void downloadsModel()
    {
        QFETCH(QString, name);
        QFETCH(QString, mono);
        QFETCH(QString, shown);
        DownloadApp app;
        app.name = name;
        app.mono = mono;
        QCOMPARE(app.monogram(), shown);
        // None of these counts as an icon to show: an upper-case suffix followed by a query, a
        // relative SVG path, and no icon at all.
        for (const char *icon : {"https://acme.brisel.test/i/app.SVG?v=2", "/i/a.svg", ""}) {
            app.icon = QString::fromLatin1(icon);
            QVERIFY(!app.showsIcon());
        }
        // Here ".svg" stands only in the query while the path ends in ".png", so the icon is
        // shown: the path decides, not the end of the whole string.
        app.icon = QStringLiteral("/i/app.png?x=.svg");
        QVERIFY(app.showsIcon());
    }

    void unreadableAnswersFailTheLoad()
    {
        // Valid JSON with status 200, but "apps" is an object where a list belongs. The load fails
        // as a whole instead of showing an empty page.
        m_env->server->on("GET", kDownloads, KScript::json(200, R"({"apps":{"name":"x"}})"));
        auto *screen = openRoute<DownloadsScreen>("downloads");
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(screen->findChild<KErrorPane *>());
    }

    // ---- 3D / 2D list

    void previewFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        // The expected names keep the order of the server's list.
        QTest::newRow("all") << "all" << QStringList{"Flange", "Layout", "Sem arquivo"};
        // Flange has is_active set too, but being expired takes it out of this filter, which
        // leaves the item without a file.
        QTest::newRow("active") << "active" << QStringList{"Sem arquivo"};
        QTest::newRow("expired") << "expired" << QStringList{"Flange"};
        QTest::newRow("linked") << "linked" << QStringList{"Flange"};
        // No item has a password, so this row also covers the empty placeholder.
        QTest::newRow("password") << "password" << QStringList{};
    }
    void previewFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        auto *screen = openShown<Preview3dListScreen>("preview3d_list", kPreviews, kPreviewsJson);
        // The object name ends in the filter's key, so a data row finds its button directly.
        child<QAbstractButton>(QStringLiteral("preview3d-filter-") + filter)->click();
        kDrainEvents();
        QCOMPARE(screen->filter(), filter);
        QStringList shown;
        for (const PreviewItem &item : screen->shownItems())
            shown << item.name;
        QCOMPARE(shown, names);
        // The placeholder must be there exactly when no names are expected; the cast turns the
        // found pointer into a yes or no.
        QCOMPARE(bool(child<QWidget>(QStringLiteral("preview3d-empty"))), names.isEmpty());
    }

    // Each filter's count reads from the counts record as it read from the `stats` map: whole
    // numbers, decimal and hexadecimal texts, reals, numbers past 64 bits, other kinds, missing
    // counts, and a `stats` that is no map.
    void previewCountsReadAsTheirMapRead_data()
    {
        QTest::addColumn<QByteArray>("stats");
        QTest::newRow("whole numbers")
            << QByteArray(R"({"total":3,"active":1,"expired":0,"password":-2,"linked":12})");
        QTest::newRow("texts") << QByteArray(
            R"({"total":"7","active":" 0x1F ","expired":"x","password":"","linked":"9"})");
        QTest::newRow("other kinds") << QByteArray(
            R"({"total":2.9,"active":true,"expired":null,"password":[1],"linked":{}})");
        // 18446744073709551615 is the largest unsigned 64-bit number and so too large for a signed
        // one, while -9223372036854775808 is the smallest signed one. The two raw strings join
        // into one JSON text.
        QTest::newRow("out of range") << QByteArray(
            R"({"total":18446744073709551615,"active":1e400,"expired":-9223372036854775808,)"
            R"("password":"99999999999999999999","linked":1e19})");
        // The parser settles the repeated key before either reading starts, so both see the same
        // value. The four other counts are missing.
        QTest::newRow("missing and a repeated key") << QByteArray(R"({"active":1,"active":2})");
        QTest::newRow("a list") << QByteArray(R"([1,2])");
        QTest::newRow("null") << QByteArray("null");
    }
    // The expected numbers are not written down: the same parsed answer is read once through the
    // page and once through the generic map readers, and the two must agree for every filter.
    void previewCountsReadAsTheirMapRead()
    {
        QFETCH(QByteArray, stats);
        // The row's text is pasted in as the value of "stats", so each row must be valid JSON by
        // itself.
        const kjson::Object answer = kjson::parse("{\"stats\":" + stats + "}")->as_object();
        const Preview3dListPage page = Preview3dListPage::fromJson(answer);
        const kjson::Object map = kjson::object(kjson::at(answer, "stats"));
        for (const QString &filter : Preview3dListPage::filters()) {
            // The "all" filter reads the count named "total"; the other filters share their name
            // with their count.
            const QByteArray key = filter == u"all" ? QByteArray("total") : filter.toUtf8();
            QCOMPARE(page.count(filter), kjson::integerOrHex(kjson::at(map, key.toStdString())));
        }
    }

    void previewListDetails()
    {
        auto *screen = openShown<Preview3dListScreen>("preview3d_list", kPreviews, kPreviewsJson);
        // The answer's title is empty, so the program's own stands in.
        QCOMPARE(barTitle(screen), QStringLiteral("3D / 2D List"));
        // An empty server text falls back to the program's, with the server's count.
        QCOMPARE(child<QAbstractButton>(QStringLiteral("preview3d-filter-all"))
                     ->accessibleName()
                     .trimmed(),
                 QStringLiteral("All (3)"));
        // A label that is not empty is used as sent, together with the count from "stats".
        QCOMPARE(child<QAbstractButton>(QStringLiteral("preview3d-filter-active"))
                     ->accessibleName()
                     .trimmed(),
                 QStringLiteral("Ativos (1)"));
        // Neither active nor expired: the green "Active" chip.
        QList<KTintChip *> chips =
            child<QWidget>(QStringLiteral("preview3d-item-1-chips"))->findChildren<KTintChip *>();
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.first()->label(), QStringLiteral("Active"));
        QCOMPARE(chips.first()->color(), QColor(0x16, 0xA3, 0x4A));
        chips =
            child<QWidget>(QStringLiteral("preview3d-item-0-chips"))->findChildren<KTintChip *>();
        // Flange is active as well, but an expired item shows "Expired" in place of "Active". The
        // link's label comes after the state.
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0)->label(), QStringLiteral("Expired"));
        QCOMPARE(chips.at(1)->label(), QStringLiteral("OS-1"));
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // A row whose page the browser cannot open says so instead of doing nothing.
    void previewRowThatCannotOpenSaysSo()
    {
        QByteArray json = kPreviewsJson;
        // Changes a copy, so the shared fixture stays as it is. The row now points to a host other
        // than the workspace's.
        json.replace("https://acme.brisel.test/p/1", "https://elsewhere.example/p/1");
        openShown<Preview3dListScreen>("preview3d_list", kPreviews, json);
        auto *row = child<QAbstractButton>(QStringLiteral("preview3d-item-0"));
        QVERIFY(row);
        // Shows that the message checked below comes from the click and not from opening the page.
        QVERIFY(m_env->snack().isEmpty());
        row->click();
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("common_page_open_failed")));
    }

    void previewSearchOnSubmit()
    {
        auto *screen = openShown<Preview3dListScreen>("preview3d_list", kPreviews, kPreviewsJson);
        auto *search = child<KSearchField>(QStringLiteral("preview3d-search"));
        QTest::keyClicks(search, QStringLiteral("ABC"));
        kDrainEvents();
        // Typing alone filters nothing: all three items are still listed until Return is pressed.
        QCOMPARE(screen->shownItems().size(), 3);
        QTest::keyClick(search, Qt::Key_Return);
        kDrainEvents();
        QCOMPARE(screen->searchQuery(), QStringLiteral("ABC"));
        // "ABC" is found in the original file name "FLANGE_abc.glb", ignoring case; the displayed
        // name "Flange" does not contain it.
        QCOMPARE(screen->shownItems().size(), 1);
        QCOMPARE(screen->shownItems().first().name, QStringLiteral("Flange"));
        // Filter and search stay through a reload; the field keeps its text.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->shownItems().size(), 1);
        // The field is looked up again, because the one found before the reload need not be the
        // same widget.
        QCOMPARE(child<KSearchField>(QStringLiteral("preview3d-search"))->text(),
                 QStringLiteral("ABC"));
    }

    // Covers the three ways an item can go: nothing to open, the browser, or the image page inside
    // the program.
    void previewOpening()
    {
        KUrlRecorder urls;
        m_env->server->on("GET", QStringLiteral("/p/layout.png"),
                          KScript::raw(200, "image/png", kPng(Qt::red, QSize(60, 40))));
        auto *screen = openShown<Preview3dListScreen>("preview3d_list", kPreviews, kPreviewsJson);
        // A copy of the list, so the items stay valid whatever the screen does with its page.
        const QList<PreviewItem> items = screen->page()->items;
        // This item has an empty open_url: neither the browser nor the image page may react.
        screen->openItem(items.at(2));
        kDrainEvents();
        QVERIFY(urls.urls.isEmpty());
        QVERIFY(m_env->top()->objectName() != u"v18-image-page");
        screen->openItem(items.at(0));
        QCOMPARE(urls.urls, QList<QUrl>{QUrl("https://acme.brisel.test/p/1")});
        // Layout is marked is_image, so its row leads to the image page; Flange has no such mark
        // and went to the browser.
        child<QAbstractButton>(QStringLiteral("preview3d-item-1"))->click();
        QVERIFY(kWaitFor([&] { return m_env->top()->objectName() == u"v18-image-page"; }));
        auto *image = m_env->top()->findChild<KImage *>();
        // Once the picture is shown its request has certainly reached the server, so it can be
        // looked up below.
        QVERIFY(kWaitFor([&] { return image->state() == KImage::State::Shown; }));
        // The picture is fetched with the session's token, as the page data would be.
        QCOMPARE(m_env->server->lastTo(QStringLiteral("/p/layout.png"))->header("Authorization"),
                 QByteArray("Bearer T"));
        // Still just Flange's address: the image was not handed to the browser in addition.
        QCOMPARE(urls.urls.size(), 1);
    }

    // ---- shipping

    void shippingQueries_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // Id 0 stands for the queue, which asks for open deliveries only. Any delivery opened by
        // id asks for all states and names the shipment.
        QTest::newRow("queue") << qint64(0) << "status_filter=open"
                               << "Entregas"
                               << "ShippingList";
        QTest::newRow("one delivery") << qint64(5) << "status_filter=all&shipment=5"
                                      << "ENT-0005"
                                      << "ShippingDetail";
    }
    void shippingQueries()
    {
        QFETCH(qint64, id);
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // Both rows get the same answer, including a "selected" delivery, so the differences in
        // title and body come from the id alone.
        m_env->server->on("GET", kShipping,
                          KScript::json(200, shippingJson("Entregas", "ENT-0005")));
        auto *screen = openRoute<ShippingScreen>("shipping", id);
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kShipping)), query);
        QCOMPARE(barTitle(screen), title);
        QCOMPARE(screen->body()->objectName(), body);
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    // Walks through good, failed and good again: a failed reload must leave the earlier title and
    // body in place.
    void shippingKeepsItsPayloadOnAFailedReload()
    {
        int answers = 0;
        // Request 1 gets the first page, request 2 an error with status 500, and every later one
        // the new page.
        m_env->server->on("GET", kShipping, [&answers](const KLocalHttpRequest &) {
            ++answers;
            return answers == 1   ? KScript::json(200, shippingJson("Fila"))
                   : answers == 2 ? KScript::json(500, R"({"message":"caiu"})")
                                  : KScript::json(200, shippingJson("Fila nova"));
        });
        auto *screen = new ShippingScreen(0);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        // A QPointer turns null if the body is deleted, so comparing with it later shows that the
        // very same widget is still in use.
        QPointer<QWidget> firstBody = screen->body();
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettle());
        kDrainEvents();
        // The error pane belongs to a page that has nothing to show; here the first payload is
        // still there.
        QVERIFY(!screen->showsFailure());
        QVERIFY(!screen->findChild<KErrorPane *>());
        QCOMPARE(barTitle(screen), QStringLiteral("Fila"));
        QCOMPARE(screen->body(), firstBody.data());
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettle());
        kDrainEvents();
        // The new answer reaches the body made for the first one.
        QCOMPARE(barTitle(screen), QStringLiteral("Fila nova"));
        QCOMPARE(screen->body(), firstBody.data());
        // The stored payload has to change along with the title, not just the text in the bar.
        QCOMPARE(kjson::str(screen->page()->payload, "title"), QStringLiteral("Fila nova"));
    }

    void shippingBodiesAreMadeByName()
    {
        m_env->server->on("GET", kShipping, KScript::json(200, shippingJson("Fila")));
        auto *screen = pushShipping(0);
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        // One load makes one body; a second entry would mean it was built twice.
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.last().className, QStringLiteral("ShippingList"));
        // The body receives the filter and the whole answer as named values, and the checks below
        // read them back from the recording.
        QCOMPARE(kjson::str(m_env->made.last().values, "status_filter"), QStringLiteral("open"));
        const kjson::Object *payload = kjson::obj(kjson::at(m_env->made.last().values, "payload"));
        QVERIFY(payload);
        QCOMPARE(kjson::str(*payload, "title"), QStringLiteral("Fila"));
    }

    void shippingFilterAction()
    {
        m_env->server->on("GET", kShipping, KScript::json(200, shippingJson("Fila")));
        auto *screen = openRoute<ShippingScreen>("shipping");
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        // The button belongs to the body, but the filter is kept by the screen: the click has to
        // travel up and cause a new request.
        auto *filter = screen->body()->findChild<QAbstractButton *>(
            QStringLiteral("shipping-filter-delivered"));
        QVERIFY(filter);
        filter->click();
        QVERIFY(kSettle());
        QCOMPARE(screen->statusFilter(), QStringLiteral("delivered"));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kShipping)),
                 QStringLiteral("status_filter=delivered"));
    }

    // ---- every page: closed before its first answer

    void closedBeforeItsFirstAnswer_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("path");
        const QString base = QStringLiteral("/api/mobile/brisel/v1/");
        QTest::newRow("downloads") << "downloads" << qint64(0) << "{}" << kDownloads;
        QTest::newRow("3D / 2D") << "preview3d_list" << qint64(0) << "{}" << kPreviews;
        QTest::newRow("shipping queue") << "shipping" << qint64(0) << "{}" << kShipping;
        QTest::newRow("one delivery") << "shipping" << qint64(5) << "{}" << kShipping;
        QTest::newRow("receiving")
            << "receipts" << qint64(0) << "{\"q\":\"PO-1\"}" << base + "receipts_page.php";
        QTest::newRow("location") << "location" << qint64(42) << "{\"place_id\":3}"
                                  << base + "location_page.php";
        QTest::newRow("asset") << "asset" << qint64(7) << "{\"rn\":\"PAT-7\"}"
                               << base + "asset_page.php";
        QTest::newRow("gas") << "gas" << qint64(3) << "{}" << base + "gas_page.php";
        QTest::newRow("external clock")
            << "external_clock" << qint64(0) << "{}" << base + "external_clock_page.php";
    }
    void closedBeforeItsFirstAnswer()
    {
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QFETCH(QString, args);
        QFETCH(QString, path);
        // In place before the page opens, so that timers the page starts are counted here.
        KManualClock clock;
        Held held;
        m_env->server->onRaw("GET", path, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.exchanges.append(std::move(exchange));
        });
        KOpenParams params;
        params.id = id;
        params.args = kjson::parse(args.toUtf8())->as_object();
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        QPointer<KScreen> screen;
        QVERIFY(kWaitFor([&] { return (screen = KScreen::within(m_env->top())); }));
        // The request must be under way before the page closes, otherwise there would be no late
        // answer to test.
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        m_env->navigator->pop();
        // Waits until the screen is really deleted, not just off the stack, so the answer arrives
        // with nobody left to take it.
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        // Made before the answer is sent, so it cannot miss it.
        KAnswerCounter counter(path);
        // Carries the keys of several page kinds at once, so one text serves every row.
        held.answer(0, R"({"title":"tarde","mode":"list","apps":[],"items":[],"queue":[]})");
        // Without this wait the checks could pass simply because the answer had not arrived yet.
        QVERIFY(kWaitFor([&] { return counter.count() == 1; }));
        QVERIFY(kSettle());
        kDrainEvents();
        // A polling timer left behind would fire within these five minutes and show up as a second
        // request.
        clock.advance(std::chrono::minutes(5));
        kDrainEvents();
        QVERIFY(kSettle());
        // Nothing of the page runs on: no timer, no further request.
        QCOMPARE(clock.activeTimers(), 0);
        QCOMPARE(held.exchanges.size(), 1);
        QCOMPARE(m_env->server->requestsTo(path).size(), 1);
    }

    // ---- every page: the newest load's answer wins

    void onlyTheNewestAnswerShows_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("downloads") << "downloads" << kDownloads;
        QTest::newRow("3D / 2D") << "preview3d_list" << kPreviews;
        QTest::newRow("shipping") << "shipping" << kShipping;
    }
    void onlyTheNewestAnswerShows()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        Held held;
        m_env->server->onRaw("GET", path, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.exchanges.append(std::move(exchange));
        });
        KOpenParams params;
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        FieldPage *screen = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (screen = qobject_cast<FieldPage *>(KScreen::within(m_env->top()))); }));
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        // F5 starts a second load while the first is still unanswered.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        KAnswerCounter counter(path);
        // The newer request is answered first and fills the page; the older answer then comes in
        // late and must be dropped.
        held.answer(1, R"({"title":"segunda","apps":[],"items":[],"queue":[]})");
        QVERIFY(kWaitFor([&] { return screen->hasPage(); }));
        held.answer(0, R"({"title":"primeira","apps":[],"items":[],"queue":[]})");
        // Both answers have to be in before the title is compared, or the late one would not have
        // had its chance to overwrite it.
        QVERIFY(kWaitFor([&] { return counter.count() == 2; }));
        kDrainEvents();
        QCOMPARE(barTitle(screen), QStringLiteral("segunda"));
    }
};

// The test class is declared in a .cpp file, so its moc file has to be included after it.
QTEST_MAIN(TstFieldPages)
#include "tst_field_pages.moc"
