/*
 * Checks the page state, the frame that displays it and the accent bar without scripting any
 * server answer. stateWith() puts a model into a NativePageState through beginLoad() and
 * applyModel(), and showState() hands that state to the frame; after a change of state the tests
 * call showState() again. Choices in the frame come back through the actionChosen signal, which
 * the tests collect as action keys. The accent bar is tested apart from the frame, by counting
 * paints and by reading pixels.
 */
#include "screen_test_env.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/pages/native_page_accent_bar.h"
#include "screens/pages/native_page_frame.h"
#include "screens/pages/native_page_state.h"
#include "ui/kit/panes.h"
#include "url_recorder.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// A state whose page model is `model` (JSON text).
std::unique_ptr<NativePageState> stateWith(const char *model, const QString &label = {})
{
    // Follows the order of a real load: beginLoad() first, then the model. The query starts empty,
    // and the label serves as the title when the model has none.
    auto state = std::make_unique<NativePageState>(QStringLiteral("x"), kjson::Object(), label);
    state->beginLoad();
    state->applyModel(area::pages::NativePage::fromJson(obj(model)));
    return state;
}

// Object names show which entries exist and in what order, whatever the language of their texts.
QStringList entryNames(QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions())
        out.append(action->objectName());
    return out;
}

} // namespace

/// The frame of a server-described page (title, primary buttons, overflow menu, busy bar), its
/// state (query, title, failures) and the accent bar's repaint rule.
class TestNativePageFrame : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // Made for every test, also for those that touch only the state. webEntryInJapanese() swaps it
    // for one in another language.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 700)); }
    void cleanup() { m_env.reset(); }

    void queryDropsThePageKey()
    {
        NativePageState state(QStringLiteral("x"), obj(R"({"page":"x","q":"abc","id":5})"), {});
        // Only "page" is taken out. The other entries keep their order and type, so id stays the
        // number 5.
        QCOMPARE(kjson::serialize(kjson::Value(state.query())),
                 QByteArray(R"({"q":"abc","id":5})"));
        QCOMPARE(state.searchText(), QStringLiteral("abc"));
        QCOMPARE(state.page(), QStringLiteral("x"));
        // A new state counts as loading even before beginLoad() is called.
        QVERIFY(state.loading());
    }

    void titleFallsBackToTheLabel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing") << R"({})"
                                 << "Clients";
        QTest::newRow("empty") << R"({"title":""})"
                               << "Clients";
        QTest::newRow("null") << R"({"title":null})"
                              << "Clients";
        // Numbers are accepted as titles, and a whole double loses its fraction: 2024.0 reads
        // "2024".
        QTest::newRow("number") << R"({"title":2024})"
                                << "2024";
        QTest::newRow("whole double") << R"({"title":2024.0})"
                                      << "2024";
        QTest::newRow("text") << R"({"title":"Sales"})"
                              << "Sales";
    }
    void titleFallsBackToTheLabel()
    {
        QFETCH(QString, model);
        QFETCH(QString, title);
        // The bytes from toUtf8() live until the end of this statement, which is long enough: the
        // model is parsed before stateWith() returns.
        const auto state = stateWith(model.toUtf8().constData(), QStringLiteral("Clients"));
        QCOMPARE(state->title(), title);
        NativePageFrame frame;
        frame.showState(*state);
        QCOMPARE(frame.title(), title);
    }

    void authoritativeFiltersReachTheQuery()
    {
        NativePageState state(QStringLiteral("x"), obj(R"({"q":"a"})"), {});
        state.beginLoad();
        // Only the first filter reaches the query, next to the "q" already there. "page" is the
        // page's own key, "Status" has a capital, "1a" starts with a digit, the flag of "owner" is
        // the number 1 instead of true, and the value of "year" is a number instead of text.
        state.applyModel(area::pages::NativePage::fromJson(obj(R"({"filters":[
            {"name":"status","value":"open","authoritative_value":true},
            {"name":"page","value":"2","authoritative_value":true},
            {"name":"Status","value":"x","authoritative_value":true},
            {"name":"1a","value":"x","authoritative_value":true},
            {"name":"owner","value":"ana","authoritative_value":1},
            {"name":"year","value":2024,"authoritative_value":true}]})")));
        QCOMPARE(kjson::serialize(kjson::Value(state.query())),
                 QByteArray(R"({"q":"a","status":"open"})"));
    }

    void failuresKeepOrDropThePage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kept");
        // The statuses 401, 403, 404 and 410 drop the page already loaded; 500 and 422 keep it, so
        // its content can stay on view beside the error.
        QTest::newRow("500") << 500 << true;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("403") << 403 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("410") << 410 << false;
        QTest::newRow("422") << 422 << true;
    }
    void failuresKeepOrDropThePage()
    {
        QFETCH(int, status);
        QFETCH(bool, kept);
        const auto state = stateWith(R"({"title":"T"})");
        // A second load begins on top of a page already applied, which makes kept and dropped
        // distinguishable.
        state->beginLoad();
        // The failure arrives as an exception pointer, and the status inside it decides what
        // happens to the model. In both cases the error is stored and loading ends.
        state->applyFailure(std::make_exception_ptr(KApiError(QStringLiteral("x"), status, {})));
        QCOMPARE(state->model().has_value(), kept);
        QVERIFY(state->error());
        QVERIFY(!state->loading());
    }

    void twoPrimaryButtonsAtMost()
    {
        const auto state = stateWith(R"({"actions":[
            {"key":"a","label":"A","icon":"fa-solid fa-truck","primary":true},
            {"key":"b","label":"B <b>","icon":"fa-nope","primary":true},
            {"key":"c","label":"C","primary":true}]})");
        NativePageFrame frame;
        // isVisible() is true only when all parents are shown too, so the frame needs a window
        // before its buttons are checked.
        m_env->place(&frame);
        frame.showState(*state);
        auto *first = frame.findChild<QToolButton *>(QStringLiteral("np_action_0"));
        auto *second = frame.findChild<QToolButton *>(QStringLiteral("np_action_1"));
        QVERIFY(first && second);
        QVERIFY(first->isVisible() && second->isVisible());
        // Qt renders tool tips that look like markup as rich text. Escaping the label makes "B
        // <b>" appear literally.
        QCOMPARE(second->toolTip(), QStringLiteral("B &lt;b&gt;"));
        // The third primary action gets no button, and as the next check shows it does not move
        // into a menu either.
        QVERIFY(!frame.findChild<QToolButton *>(QStringLiteral("np_action_2")));
        // Only primary actions and no web address: no overflow menu at all.
        QVERIFY(!frame.menu());
        QVERIFY(frame.findChild<QToolButton *>(QStringLiteral("np_more"))->isHidden());
        // Unknown and empty icon names fall back to "bolt"; a known one comes back unchanged,
        // style prefix included.
        QCOMPARE(NativePageFrame::iconName(QStringLiteral("fa-nope")), QStringLiteral("bolt"));
        QCOMPARE(NativePageFrame::iconName(QString()), QStringLiteral("bolt"));
        QCOMPARE(NativePageFrame::iconName(QStringLiteral("fa-solid fa-truck")),
                 QStringLiteral("fa-solid fa-truck"));

        QList<QString> chosen;
        connect(
            &frame, &NativePageFrame::actionChosen, this,
            [&chosen](const area::pages::NativePageAction &action) { chosen.append(action.key); });
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(chosen, QList<QString>{QStringLiteral("b")});
    }

    void untrustedWebAddressGivesNoMenu()
    {
        // The address on this host yields no web entry, and the one action is primary and has its
        // button, so nothing is left to fill a menu.
        const auto state = stateWith("{\"web_url\":\"https://evil.example/"
                                     "x\",\"actions\":[{\"key\":\"a\",\"primary\":true}]}");
        NativePageFrame frame;
        frame.showState(*state);
        QVERIFY(!frame.menu());
    }

    void trustedWebEntryOpensTheBrowser()
    {
        // Has to exist before the web entry is triggered, so that the opened address lands in its
        // list.
        KUrlRecorder recorder;
        const auto state = stateWith("{\"web_url\":\"https://acme.brisel.test/modules/x\","
                                     "\"actions\":[{\"key\":\"p\",\"primary\":true},"
                                     "{\"key\":\"n0\",\"label\":\"One\"},"
                                     "{\"key\":\"n1\",\"label\":\"Two\",\"icon\":\"fa-nope\"}]}");
        NativePageFrame frame;
        frame.showState(*state);
        QMenu *menu = frame.menu();
        QVERIFY(menu);
        // Entries follow the order of the model, with the web entry last. Their numbers count menu
        // entries only: "n0" is the second action of the model but becomes np_more_0, because the
        // primary "p" sits on a button.
        QCOMPARE(entryNames(menu),
                 (QStringList{QStringLiteral("np_more_0"), QStringLiteral("np_more_1"),
                              QStringLiteral("np_web")}));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("Open BRISEL in the browser"));

        QList<QString> chosen;
        connect(
            &frame, &NativePageFrame::actionChosen, this,
            [&chosen](const area::pages::NativePageAction &action) { chosen.append(action.key); });
        menu->actions().at(1)->trigger();
        QCOMPARE(chosen, QList<QString>{QStringLiteral("n1")});
        // The web entry opens its address without emitting actionChosen, so the list of chosen
        // keys still holds one item afterwards.
        menu->actions().last()->trigger();
        QCOMPARE(recorder.urls,
                 QList<QUrl>{QUrl(QStringLiteral("https://acme.brisel.test/modules/x"))});
        QCOMPARE(chosen.size(), 1);
    }

    void webEntryInJapanese()
    {
        // Reset first: a plain assignment would build the second environment while the first is
        // still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 700), QStringList(), "jp");
        const auto state = stateWith("{\"web_url\":\"https://acme.brisel.test/\"}");
        NativePageFrame frame;
        frame.showState(*state);
        QVERIFY(frame.menu());
        // A web address alone is enough for a menu, even without any action.
        QCOMPARE(frame.menu()->actions().size(), 1);
        QCOMPARE(frame.menu()->actions().first()->text(),
                 QString::fromUtf8("ブラウザで BRISEL を開く"));
    }

    void busyDisablesButtonsNotTheMenu()
    {
        const auto state = stateWith(R"({"actions":[{"key":"a","primary":true},
            {"key":"b","primary":true},{"key":"m","label":"More"}]})");
        NativePageFrame frame;
        m_env->place(&frame);
        state->setBusy(true);
        frame.showState(*state);
        auto *first = frame.findChild<QToolButton *>(QStringLiteral("np_action_0"));
        auto *second = frame.findChild<QToolButton *>(QStringLiteral("np_action_1"));
        // Both primary buttons are locked while busy. The menu stays usable, as the trigger
        // further down shows.
        QVERIFY(!first->isEnabled() && !second->isEnabled());
        auto *busy = frame.findChild<KLoading *>(QStringLiteral("np_busy"));
        QVERIFY(busy && busy->isVisible());
        QCOMPARE(busy->height(), 2);
        auto *bar = frame.bar();
        // QRect::bottom() is the last row inside the rectangle, so one more is the first row below
        // the bar: the two pixel line sits directly under it.
        QCOMPARE(busy->geometry().top(), bar->geometry().bottom() + 1);

        QList<QString> chosen;
        connect(
            &frame, &NativePageFrame::actionChosen, this,
            [&chosen](const area::pages::NativePageAction &action) { chosen.append(action.key); });
        QVERIFY(frame.menu()->actions().first()->isEnabled());
        frame.menu()->actions().first()->trigger();
        QCOMPARE(chosen, QList<QString>{QStringLiteral("m")});

        state->setBusy(false);
        // Showing the state again on the same frame updates the existing widgets, so the pointers
        // found earlier remain valid.
        frame.showState(*state);
        QVERIFY(first->isEnabled());
        QVERIFY(busy->isHidden());
    }

    void accentBarRepaintsOnChangeOnly()
    {
        NativePageAccentBar bar(QColor(0x10, 0xB9, 0x81), false);
        m_env->place(&bar);
        bar.resize(6, 60);
        kDrainEvents();
        // Placing and resizing cause paints of their own. Draining them and painting once more
        // gives a settled count to compare with.
        bar.repaint();
        const int base = bar.paintCount();
        QVERIFY(base > 0);
        // Setting the same colour and flag must not schedule a paint. Further down a change of the
        // flag alone and a change of the colour alone each add exactly one.
        bar.setAccent(QColor(0x10, 0xB9, 0x81), false);
        kDrainEvents();
        QCOMPARE(bar.paintCount(), base);
        bar.setAccent(QColor(0x10, 0xB9, 0x81), true);
        kDrainEvents();
        QCOMPARE(bar.paintCount(), base + 1);
        bar.setAccent(QColor(0xEF, 0x44, 0x44), true);
        kDrainEvents();
        QCOMPARE(bar.paintCount(), base + 2);
        bar.setAccent(QColor(0xEF, 0x44, 0x44), true);
        kDrainEvents();
        QCOMPARE(bar.paintCount(), base + 2);
    }

    void dashesAreEightEveryThirteen()
    {
        // A dash is 8 high and followed by a gap of 5, so dashes start at 0, 13 and 26. The last
        // is cut to the height: 26 + 8 would be 34, and 30 leaves it 4.
        const QList<QRectF> dashes = NativePageAccentBar::dashes(30);
        QCOMPARE(dashes.size(), 3);
        QCOMPARE(dashes.at(0), QRectF(0, 0, 6, 8));
        QCOMPARE(dashes.at(1), QRectF(0, 13, 6, 8));
        QCOMPARE(dashes.at(2), QRectF(0, 26, 6, 4));
        // Painted: the gap between two dashes stays clear.
        NativePageAccentBar bar(QColor(0, 0, 255), true);
        bar.resize(6, 30);
        // grab() renders the widget into a pixmap without it being placed in a window.
        const QImage image = bar.grab().toImage();
        // Column 3 is inside the 6 wide bar. Row 4 lies in the first dash (0 to 7), row 10 in the
        // gap (8 to 12) and row 16 in the second dash (13 to 20).
        QCOMPARE(image.pixelColor(3, 4).blue(), 255);
        // Only an opaque pixel with full blue fails here, so a transparent gap passes as well as
        // one showing a darker background.
        QCOMPARE(image.pixelColor(3, 10).alpha() == 255 && image.pixelColor(3, 10).blue() == 255,
                 false);
        QCOMPARE(image.pixelColor(3, 16).blue(), 255);
    }
};

QTEST_MAIN(TestNativePageFrame)
#include "tst_native_page_frame.moc"
