// The live map view: the start company, the stored UI state, the company choice and the scope
// check, hardware and remote keys, the built-in texts, the frame (bar, footer, clock) and the
// lists' remote lines and paging, driven over an in-process source on the manual clock.
#include "manual_clock.h"
#include "test_support.h"

#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/tv_maps.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace std::chrono_literals;

namespace {

kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text)->as_object();
}

/// A source whose page is made for the company it is asked for; it records every company asked.
class MapSource final : public LiveMapSource {
public:
    // Answers for the member company, which the view sets, and ignores the argument. The call is
    // noted before make() runs, so a make() that throws still counts as asked.
    QCoro::Task<kjson::Object> page(QString) override
    {
        asked.append(company);
        kjson::Object page = make(company);
        co_return page;
    }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<QImage>> photo(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    // In call order, repeats included; the tests use its size as the number of page loads.
    QStringList asked;
    /// The page for a company; by default its scope echoes the company.
    std::function<kjson::Object(const QString &company)> make;
};

/// A page with a selector of `selector` keys, its scope `scope` and `extra` payload members.
kjson::Object mapPage(const QString &scope, const QStringList &selector = {},
                      const QByteArray &extraPayload = "{}", const QByteArray &top = "{}")
{
    // The two texts are the bases and the fixed members are written over them. An "ok", "sig",
    // "scope" or "selector" given in extraPayload is therefore replaced, as is a "payload" in top.
    kjson::Object page = json(top);
    kjson::Object payload = json(extraPayload);
    payload["ok"] = true;
    payload["sig"] = "s1";
    kjson::Object scopeObject;
    scopeObject["company"] = kjson::jstr(scope);
    payload["scope"] = scopeObject;
    kjson::Array entries;
    for (const QString &key : selector) {
        kjson::Object entry;
        entry["key"] = kjson::jstr(key);
        entry["name"] = kjson::jstr(key.toUpper());
        entries.push_back(entry);
    }
    payload["selector"] = entries;
    page["payload"] = payload;
    return page;
}

// Sleeps on the application's timers, which the manual clock drives, so the read stays open until
// a test advances the clock by delay.
QCoro::Task<std::optional<QString>> readAfter(std::chrono::milliseconds delay,
                                              std::optional<QString> text)
{
    co_await KTimers::sleep(delay);
    co_return text;
}

// A free function rather than a coroutine lambda: its parameters are copied into its own frame, so
// they outlive the lambda call that started it.
QCoro::Task<void> keep(QStringList *writes, QString text)
{
    writes->append(text);
    co_return;
}

// Joins the manual clock, the source and a view that uses both. The constructor asks for no page;
// that starts with show(), so a test may replace source.make in between. Not to be moved or
// copied, because the view and the write function keep pointers into it.
struct Fixture {
    explicit Fixture(LiveMapViewOptions options = {}, QString lang = QStringLiteral("en"),
                     VaduHost host = {})
    {
        source.make = [](const QString &company) { return mapPage(company); };
        // Fills in the write function when the options bring none, which is also the case with
        // heldStore(), so what the view saves lands in writes.
        if (!options.store.write)
            options.store.write = [this](QString text) { return keep(&writes, std::move(text)); };
        view = std::make_unique<LiveMapView>(&source, std::move(lang), std::move(host),
                                             std::move(options));
    }
    /// A store whose read answers `text` after `delay`.
    static LiveMapStore heldStore(std::optional<QString> text, std::chrono::milliseconds delay)
    {
        LiveMapStore store;
        store.read = [text, delay] { return readAfter(delay, text); };
        return store;
    }
    void show(QSize size = {1280, 720})
    {
        view->resize(size);
        view->show();
        view->activateWindow();
        // Focus and key tests need the view to be the active window; activateWindow() is just a
        // request to the window system, so the application is told directly as well.
        QApplication::setActiveWindow(view.get());
        settle();
    }
    // Brings the view to rest without moving time: queued events run, advance(0ms) fires the
    // timers already due, the second pass runs what these posted, and flush() finishes the pending
    // work of the view. Anything that waits for a longer time stays waiting.
    void settle()
    {
        QCoreApplication::processEvents();
        clock.advance(0ms);
        QCoreApplication::processEvents();
        view->flush();
    }
    QGraphicsScene *scene() const { return view->frame()->scene(); }
    // Finds the items of type T with this object name, lowest in the stacking order first. An item
    // with the right name but another type is left out, and the result may be empty, so callers of
    // constFirst() rely on the item being there.
    template <typename T = QGraphicsObject>
    QList<T *> items(const QString &name) const
    {
        QList<T *> out;
        for (QGraphicsItem *item : scene()->items(Qt::AscendingOrder)) {
            auto *object = dynamic_cast<T *>(item);
            if (object && object->objectName() == name)
                out.append(object);
        }
        return out;
    }
    // Goes straight to onHwKey() and returns whether the view took the key. Qt's event delivery
    // and the application's key filter play no part here; bareKeyWritesTheState() covers that way
    // with QTest::keyClick().
    bool key(int key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool repeat = false)
    {
        const QKeyEvent event(QEvent::KeyPress, key, mods, text, repeat);
        return view->onHwKey(event);
    }

    KManualClock clock;
    MapSource source;
    QStringList writes;
    // Declared last so that it is destroyed first, while the clock, the source and the writes it
    // uses still exist.
    std::unique_ptr<LiveMapView> view;
};

// "co" pairs the start company it was saved under ("src") with the company chosen there ("v"):
// opened with start company "acme", it leads to "beta".
const QString kStored =
    QStringLiteral(R"({"c":{},"g":{},"bare":true,"tab":"online","co":{"src":"acme","v":"beta"}})");

/// A payload of three companies with `perGroup` drivers each; "a" and "b" have an alert.
QByteArray driversPayload(int perGroup)
{
    // With perGroup 2, the keys are a0, a1, b0, b1, c0 and c1. "c" gets no alert, which later
    // decides whether its group opens.
    QByteArray drivers;
    for (const char *company : {"a", "b", "c"}) {
        for (int i = 0; i < perGroup; ++i) {
            if (!drivers.isEmpty())
                drivers += ',';
            drivers += QStringLiteral(R"({"key":"%1%2","company":"%1","name":"D%2"})")
                           .arg(QLatin1String(company))
                           .arg(i)
                           .toUtf8();
        }
    }
    return R"({"companies":[{"key":"a"},{"key":"b"},{"key":"c"}],"drivers":[)" + drivers +
           R"(],"alerts":[{"company":"a","severity":"warn"},{"company":"b","severity":"warn"}]})";
}

} // namespace

// The view tests build their own Fixture, change options or source.make, call show(), then follow
// an action with settle() or a clock advance before they check the view. Time moves when a test
// says so, which lets limits such as 299 against 300 milliseconds be checked exactly.
class TstLiveMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void startCompanyGoesWithTheFirstPage()
    {
        LiveMapViewOptions options;
        options.startCompany = QStringLiteral("acme");
        Fixture f(options);
        QCOMPARE(f.source.company, QString("acme"));
        f.show();
        QCOMPARE(f.source.asked, QStringList({"acme"}));
        QCOMPARE(f.view->company(), QString("acme"));
        QVERIFY(f.view->uiLoaded());
    }

    void storedStateApplies()
    {
        LiveMapViewOptions options;
        options.startCompany = QStringLiteral("acme");
        options.store = Fixture::heldStore(kStored, 5000ms);
        Fixture f(options);
        f.show();
        // The first answer comes while the read is held; nothing is written meanwhile.
        QCOMPARE(f.source.asked, QStringList({"acme"}));
        QVERIFY(f.view->response());
        QVERIFY(!f.view->uiLoaded());
        // Two toggles end where they began, and neither is saved: while the read is open, a write
        // would replace the stored state before it has been seen.
        f.view->toggleBare();
        f.view->toggleBare();
        QVERIFY(f.writes.isEmpty());
        f.clock.advance(5000ms);
        f.settle();
        QVERIFY(f.view->uiLoaded());
        QVERIFY(f.view->bare());
        QCOMPARE(f.view->tab(), QString("online"));
        QCOMPARE(f.view->company(), QString("beta"));
        // The stored choice differs from the start company, so a second page is asked, now for
        // "beta". Applying the state is not a change by the user and writes nothing.
        QCOMPARE(f.source.asked, QStringList({"acme", "beta"}));
        QVERIFY(f.writes.isEmpty());
    }

    void storedStateRules_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("pages");
        // "src" is empty while the view starts with "acme", so "beta" is ignored; the tab does not
        // depend on the company and still applies.
        QTest::newRow("another start company")
            << R"({"co":{"src":"","v":"beta"},"tab":"companies"})"
            << "acme"
            << "companies" << 1;
        QTest::newRow("a tab outside the three") << R"({"tab":"alerts"})"
                                                 << "acme"
                                                 << "drivers" << 1;
        QTest::newRow("the same company") << R"({"co":{"src":"acme","v":"acme"}})"
                                          << "acme"
                                          << "drivers" << 1;
        // Text that cannot be parsed leaves the defaults, and the state still counts as loaded, so
        // later changes can be saved.
        QTest::newRow("malformed") << "{not json"
                                   << "acme"
                                   << "drivers" << 1;
        QTest::newRow("not an object") << "[1,2]"
                                       << "acme"
                                       << "drivers" << 1;
    }
    void storedStateRules()
    {
        QFETCH(QString, stored);
        QFETCH(QString, company);
        QFETCH(QString, tab);
        QFETCH(int, pages);
        LiveMapViewOptions options;
        options.startCompany = QStringLiteral("acme");
        options.store = Fixture::heldStore(stored, 100ms);
        Fixture f(options);
        f.show();
        f.clock.advance(100ms);
        f.settle();
        QVERIFY(f.view->uiLoaded());
        QCOMPARE(f.view->company(), company);
        QCOMPARE(f.view->tab(), tab);
        QCOMPARE(f.source.asked.size(), pages);
    }

    void bareKeyWritesTheState()
    {
        LiveMapViewOptions options;
        options.startCompany = QStringLiteral("acme");
        // The delay of 0 lets settle() finish the read. The bad text gives the default state, and
        // the first key then overwrites it with a full one.
        options.store = Fixture::heldStore(QStringLiteral("{oops"), 0ms);
        Fixture f(options);
        f.show();
        QVERIFY(f.key(Qt::Key_P, QStringLiteral("p")));
        QCOMPARE(
            f.writes,
            QStringList(
                {R"({"c":{},"g":{},"bare":true,"tab":"drivers","co":{"src":"acme","v":"acme"}})"}));
        // The application's key filter passes the key on to the view.
        QTest::keyClick(f.view->frame(), Qt::Key_P);
        // Bare is off again and there are exactly two writes, so the key sent to the frame was
        // handled once and not a second time on its way.
        QVERIFY(!f.view->bare());
        QCOMPARE(f.writes.size(), 2);
    }

    void keysThatDoNothing()
    {
        Fixture f;
        f.show();
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p"), Qt::ControlModifier));
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p"), Qt::AltModifier));
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p"), Qt::NoModifier, true));
        QVERIFY(!f.key(Qt::Key_A, QStringLiteral("a")));
        QVERIFY(!f.view->bare());
        // A focused line edit keeps its keys.
        auto *edit = new QLineEdit(f.view.get());
        edit->show();
        edit->setFocus();
        // Makes sure the edit really has the focus; without it the next check would not test what
        // it is for.
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p")));
        // Edit and modal are each removed before the next case, so that one reason at a time
        // blocks the key.
        delete edit;
        // An open modal.
        f.view->openModal(VaduModalRequest::info(VaduV2Info{}));
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p")));
        f.view->closeModal();
        // A hidden view.
        f.view->hide();
        QVERIFY(!f.key(Qt::Key_P, QStringLiteral("p")));
        QVERIFY(!f.view->bare());
    }

    void embeddedTakesNoKeys()
    {
        LiveMapViewOptions embedded;
        embedded.embedded = true;
        Fixture g(embedded);
        g.show();
        // The view is visible and has no modal, so embedded alone makes it refuse the key; it does
        // not take the focus either.
        QVERIFY(!g.key(Qt::Key_P, QStringLiteral("p")));
        QVERIFY(!g.view->frame()->hasFocus());
    }

    void slashOpensTheDriversSearch()
    {
        Fixture f;
        f.show();
        // The companies tab does not keep the slash to itself: the view switches to drivers and
        // opens the search there. On the online tab the search opens in place.
        f.view->setTab(QStringLiteral("companies"));
        QVERIFY(f.key(Qt::Key_Slash, QStringLiteral("/")));
        QCOMPARE(f.view->tab(), QString("drivers"));
        QVERIFY(f.view->searchOpen().value("drivers"));
        f.view->setTab(QStringLiteral("online"));
        QVERIFY(f.key(Qt::Key_Slash, QStringLiteral("/")));
        QVERIFY(f.view->searchOpen().value("online"));
        QCOMPARE(f.view->tab(), QString("online"));
    }

    void remoteLeftAndRightChooseTheCompany()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {QStringLiteral("a"), QStringLiteral("b")});
        };
        f.show();
        QCOMPARE(f.view->selector().size(), 3);
        // The choice wraps around. It starts at the empty key, the entry for all companies, so
        // left goes to the last entry "b", and right from there returns to the empty key, then
        // moves on to "a".
        QVERIFY(f.view->remoteKey(VaduKey::left));
        QCOMPARE(f.view->company(), QString("b"));
        f.settle();
        QCOMPARE(f.source.asked.constLast(), QString("b"));
        QVERIFY(f.view->remoteKey(VaduKey::right));
        QCOMPARE(f.view->company(), QString(""));
        f.settle();
        QVERIFY(f.view->remoteKey(VaduKey::right));
        QCOMPARE(f.view->company(), QString("a"));
        f.settle();
        const int asked = int(f.source.asked.size());
        // The same company sends nothing.
        f.view->setCompany(QStringLiteral("a"));
        f.settle();
        QCOMPARE(f.source.asked.size(), asked);
        QCOMPARE(f.writes.size(), 3);
    }

    void aCompanyChangeClearsTheCursor()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {QStringLiteral("a")}, driversPayload(2));
        };
        f.show();
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QVERIFY(f.view->cursor());
        QCOMPARE(f.view->cursor()->block, QString("drivers"));
        f.view->st(QStringLiteral("drivers")).page = 1;
        // Cursor and pagers refer to the old company's lists, so they go in the call itself; that
        // is why both are checked before settle().
        f.view->setCompany(QStringLiteral("a"));
        QVERIFY(!f.view->cursor());
        QVERIFY(f.view->pagers().isEmpty());
        f.settle();
        QCOMPARE(f.source.asked.constLast(), QString("a"));
    }

    void anEmptySelectorLeavesLeftToTheKit()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, driversPayload(2));
        };
        f.show();
        QVERIFY(f.view->remoteKey(VaduKey::left));
        QCOMPARE(f.view->company(), QString());
        // The kit placed the cursor instead.
        QVERIFY(f.view->cursor());
        QCOMPARE(f.source.asked.size(), 1);
    }

    void scopeLagReloadsOnce()
    {
        LiveMapViewOptions options;
        options.startCompany = QStringLiteral("acme");
        Fixture f(options);
        // Counts the answers that still carry another scope. The first call sees 1 > 0 and answers
        // "beta"; from the second on the scope equals the company asked.
        int lagging = 1;
        f.source.make = [&lagging](const QString &company) {
            return mapPage(lagging-- > 0 ? QStringLiteral("beta") : company);
        };
        f.show();
        QCOMPARE(f.source.asked.size(), 1);
        // One millisecond before the 300 ms delay nothing may happen; the next one triggers the
        // reload.
        f.clock.advance(299ms);
        f.settle();
        QCOMPARE(f.source.asked.size(), 1);
        f.clock.advance(1ms);
        f.settle();
        QCOMPARE(f.source.asked, QStringList({"acme", "acme"}));
        // They agree now: no further call.
        f.clock.advance(300ms);
        f.settle();
        QCOMPARE(f.source.asked.size(), 2);
    }

    void builtInTexts()
    {
        Fixture f({}, QStringLiteral("es"));
        QCOMPARE(f.view->t(QStringLiteral("tabs")), QString("一覧"));
        QCOMPARE(LiveMapView::mapCopy().size(), 13);
        const QString dpad = LiveMapView::mapCopy().value("m_dpad_hint").constFirst();
        for (qsizetype i = 0; i < dpad.size(); ++i) {
            // U+FE0E asks for the text form of the character before it. Without it some fonts draw
            // the two arrows as coloured emoji.
            if (dpad[i] == QChar(0x25C0) || dpad[i] == QChar(0x25B6))
                QCOMPARE(dpad.at(i + 1), QChar(0xFE0E));
        }
        // Guards the loop above, which would pass without checking anything if the text had no
        // arrow.
        QVERIFY(dpad.contains(QChar(0x25C0)));
        for (const QString &text : LiveMapView::mapCopy().value("lm_tv_hint"))
            QVERIFY(!text.contains(QChar(0xFE0E)));
        // A text from the page wins over the built-in one, but an empty one does not: "tab_online"
        // keeps its built-in text. A key known to neither, such as "title", gives an empty text.
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, "{}", R"({"copy":{"tabs":"Tabs!","tab_online":""}})");
        };
        f.show();
        QCOMPARE(f.view->t(QStringLiteral("tabs")), QString("Tabs!"));
        QCOMPARE(f.view->t(QStringLiteral("tab_online")), QString("アプリ接続中"));
        QCOMPARE(f.view->t(QStringLiteral("title")), QString());
    }

    void frameWithBarAndFooter()
    {
        int langCalls = 0;
        QString langAsked;
        VaduHost host;
        host.close = [] {};
        host.onLang = [&](const QString &code) {
            ++langCalls;
            langAsked = code;
        };
        Fixture f({}, QStringLiteral("en"), host);
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, R"({"updated":"14:05"})",
                           R"({"copy":{"theme_dark":"Dark","live":"LIVE","updated":"Updated"}})");
        };
        f.show({1920, 1080});
        QCOMPARE(f.items("lm-bar").size(), 1);
        QCOMPARE(f.items("lm-footer").size(), 1);
        QCOMPARE(f.items("lm-back").size(), 1);
        // No theme toggle, no theme button.
        QVERIFY(f.items("lm-theme").isEmpty());
        QCOMPARE(f.items<V2Text>("lm-live").constFirst()->style().color, QColor(0xFF047857));
        QCOMPARE(f.items<V2Text>("lm-updated").constFirst()->text(), QString("Updated 14:05"));
        auto *selected = f.items<V2Box>("lm-lang-en").constFirst();
        QVERIFY(!selected->tappable());
        f.items<V2Box>("lm-lang-jp").constFirst()->tap();
        QCOMPARE(langCalls, 1);
        QCOMPARE(langAsked, QString("jp"));
        auto *clock = f.items<VaduClock>("lm-clock").constFirst();
        QCOMPARE(clock->timeColor(), LmPalette::lightSet().barInk);
        QCOMPARE(clock->dateColor(), LmPalette::lightSet().inkMuted);
    }

    void themeButtonAndUpdate()
    {
        int flips = 0;
        LiveMapViewOptions options;
        options.onTheme = [&flips] { ++flips; };
        Fixture f(options);
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, "{}",
                           R"({"copy":{"theme_dark":"Dark","theme_light":"Light"}})");
        };
        f.show();
        auto *glyph = f.items<V2Glyph>("lm-theme-glyph").constFirst();
        QCOMPARE(glyph->icon().codepoint, char32_t(0xF186));
        // The tooltip names the theme a tap leads to, not the current one.
        QCOMPARE(f.items<V2Box>("lm-theme").constFirst()->toolTip(), QString("Dark"));
        // The tap reports to the host through onTheme; the view turns dark below, when
        // vaduLiveMapUpdate() is called with true.
        f.items<V2Box>("lm-theme").constFirst()->tap();
        QCOMPARE(flips, 1);
        const int version = f.view->dataVersion();
        QVERIFY(vaduLiveMapUpdate(f.view.get(), QStringLiteral("en"), true));
        f.settle();
        QVERIFY(f.view->dark());
        // A theme change raises the data version by one but asks for no page: the count of 2
        // further down is the first load and the language change.
        QCOMPARE(f.view->dataVersion(), version + 1);
        QCOMPARE(f.items<V2Glyph>("lm-theme-glyph").constFirst()->icon().codepoint,
                 char32_t(0xF185));
        QCOMPARE(f.items<V2Box>("lm-theme").constFirst()->toolTip(), QString("Light"));
        QCOMPARE(f.items<V2Box>("lm-zone").constFirst()->fill, QColor(0xFF040A17));
        // A new language reloads in place.
        QVERIFY(vaduLiveMapUpdate(f.view.get(), QStringLiteral("pt"), true));
        f.settle();
        QCOMPARE(f.view->lang(), QString("pt"));
        QCOMPARE(f.source.asked.size(), 2);
        QWidget other;
        QVERIFY(!vaduLiveMapUpdate(&other, QStringLiteral("pt"), true));
    }

    void embeddedHasNoBarNorFooter()
    {
        LiveMapViewOptions options;
        options.embedded = true;
        Fixture f(options);
        f.show();
        QVERIFY(f.items("lm-bar").isEmpty());
        QVERIFY(f.items("lm-footer").isEmpty());
        QCOMPARE(f.items<V2Box>("lm-zone").constFirst()->size().height(), 720.0);
    }

    void offlineFooter()
    {
        Fixture f;
        bool down = false;
        f.source.make = [&down](const QString &company) {
            if (down)
                throw std::runtime_error("down");
            return mapPage(company, {}, R"({"updated":"14:05"})",
                           R"({"copy":{"offline":"Offline"}})");
        };
        f.show();
        down = true;
        // The exception from make() ends in the view, which goes offline and shows the offline
        // text in place of the update time.
        QCoro::Task<> loading = f.view->load();
        f.settle();
        QVERIFY(f.view->offline());
        QCOMPARE(f.items<V2Text>("lm-live").constFirst()->style().color, QColor(0xFF94A3B8));
        QCOMPARE(f.items<V2Text>("lm-updated").constFirst()->text(), QString("Offline"));
    }

    void clockIsJapanTime()
    {
        const QByteArray saved = qgetenv("TZ");
        // A zone far from Japan shows that the machine's own zone has no part in the result.
        // tzset() is needed for the C library to take up the changed variable, here and after it
        // is restored.
        qputenv("TZ", "America/New_York");
        tzset();
        // Monday 2026-01-05 15:00:00 UTC is Tuesday 00:00:00 in Japan.
        const qint64 at =
            QDateTime(QDate(2026, 1, 5), QTime(15, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        QCOMPARE(VaduClock::timeText(at, 0), QString("00:00:00"));
        QCOMPARE(VaduClock::dateText(at, 0, QStringLiteral("tl")), QString("2026/01/06 (Mar) JST"));
        QCOMPARE(VaduClock::dateText(at - 3600000, 0, QStringLiteral("tl")),
                 QString("2026/01/05 (Lun) JST"));
        qputenv("TZ", saved);
        tzset();
    }

    void remoteDownTurnsWindowsThenPages()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, driversPayload(10), R"({"lists":{"min_rows":3}})");
        };
        f.show();
        const LmMetrics lmm{1280, 720};
        // Rows 30, heads 25: a drivers list of 360 pixels after the tab bar and card head.
        const double listH = 360 + lmm.tabH() + lmm.headH() + 2;
        // Of the 360 pixels three heads take 75, and the other 285 hold 9 rows of 30. "a" gets 5
        // of them and "b" 4, so their 10 drivers each need 10 / 5 = 2 and ceil(10 / 4) = 3
        // windows.
        f.view->relayout(lmm, listH, 720);
        // "a" opens with 5 rows in 2 windows, "b" (with alerts) 4 rows in 3, "c" is a head.
        const QList<LmEntry> &lines = f.view->lines(QStringLiteral("drivers"));
        // Three heads and nine rows: head "a" at 0, its rows at 1 to 5, head "b" at 6, its rows at
        // 7 to 10, and "c" at 11.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(std::get<LmHead>(lines[0]).group.key, QString("a"));
        QCOMPARE(std::get<LmHead>(lines[0]).pages, 2);
        QCOMPARE(std::get<LmHead>(lines[6]).group.key, QString("b"));
        QCOMPARE(std::get<LmHead>(lines[6]).pages, 3);
        QCOMPARE(std::get<LmHead>(lines[11]).open, false);
        // The cursor on the last row of the first group: down moves to the next head.
        f.view->setCursor(V2Cursor{QStringLiteral("drivers"), 0, 10});
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QCOMPARE(f.view->cursor()->line, 11);
        // On the page's last line "c" has no further window: the list has one page only, so
        // the kit's own handling applies (no wrap, no turn).
        QVERIFY(!f.view->pageBy(QStringLiteral("drivers"), 11, 1));
        // On "b"'s rows a remote page step turns "b"'s window.
        QVERIFY(f.view->pageBy(QStringLiteral("drivers"), 10, 1));
        QCOMPARE(f.view->st(QStringLiteral("drivers")).groupPage.value("b"), 1);
        QVERIFY(f.view->pageBy(QStringLiteral("drivers"), 10, -1));
        QCOMPARE(f.view->st(QStringLiteral("drivers")).groupPage.value("b"), 0);
        QVERIFY(!f.view->pageBy(QStringLiteral("drivers"), 10, -1));
    }

    void remoteDownOnTheLastLineTurnsThePage()
    {
        Fixture f;
        // One group of 30 drivers in a short list: the list has pages of windows.
        f.source.make = [](const QString &company) {
            QByteArray drivers;
            for (int i = 0; i < 30; ++i)
                drivers += (i ? "," : "") +
                           QStringLiteral(R"({"key":"d%1","name":"D%1"})").arg(i).toUtf8();
            return mapPage(company, {}, R"({"drivers":[)" + drivers + "]}");
        };
        f.show();
        const LmMetrics lmm{1280, 720};
        // Drivers without a company form one group under the key "~core". The low height of 200
        // forces its 30 rows into several windows.
        f.view->relayout(lmm, 200, 720);
        const QList<LmEntry> &lines = f.view->lines(QStringLiteral("drivers"));
        const int last = int(lines.size()) - 1;
        f.view->setCursor(V2Cursor{QStringLiteral("drivers"), 0, last});
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QCOMPARE(f.view->st(QStringLiteral("drivers")).groupPage.value("~core"), 1);
        f.settle();
        // The cursor went to the first line with a cell of the new window.
        QCOMPARE(f.view->cursor()->line, 0);
        QVERIFY(f.view->holdMs() > 0);
        f.view->setCursor(V2Cursor{QStringLiteral("drivers"), 0, 0});
        // Up on the first line does the reverse of down on the last: back one window, with the
        // cursor on its last line. The lines are asked for again, as windows may differ in length.
        QVERIFY(f.view->remoteKey(VaduKey::up));
        f.settle();
        QCOMPARE(f.view->st(QStringLiteral("drivers")).groupPage.value("~core"), 0);
        QCOMPARE(f.view->cursor()->line, int(f.view->lines(QStringLiteral("drivers")).size()) - 1);
    }

    void hiddenCardsRegisterNoLines()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, driversPayload(2));
        };
        f.show();
        QVERIFY(!f.view->findBlock(QStringLiteral("drivers"))->lines.isEmpty());
        QCOMPARE(f.view->findBlock(QStringLiteral("alerts"))->lines.size(), 2);
        QCOMPARE(f.view->findBlock(QStringLiteral("tabs"))->lines.constFirst().cells.size(), 3);
        // Collapsing empties the block's lines, so the remote cannot land on rows that are not
        // drawn.
        f.view->toggleCollapse(QStringLiteral("drivers"));
        f.settle();
        QVERIFY(f.view->findBlock(QStringLiteral("drivers"))->lines.isEmpty());
        // Opened again first, so that bare mode alone accounts for the empty blocks.
        f.view->toggleCollapse(QStringLiteral("drivers"));
        f.view->toggleBare();
        f.settle();
        for (const QString &key : {"drivers", "online", "companies", "alerts", "tabs"})
            QVERIFY(f.view->findBlock(key)->lines.isEmpty());
    }

    void alertsWithoutAlertsRegisterNoLines()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, R"({"drivers":[{"key":"d"}],"alerts":[]})");
        };
        f.show();
        QVERIFY(f.view->findBlock(QStringLiteral("alerts"))->lines.isEmpty());
        QCOMPARE(f.view->lines(QStringLiteral("alerts")).size(), 0);
    }

    void fitPadding_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<bool>("kpis");
        // QMargins are left, top, right, bottom. Against the first row, a collapsed kpis card
        // lowers the top from 74 to 60, bare mode leaves 40 on three sides with the left still 66,
        // and the 600 by 400 map gives 324 instead of 325 on the right.
        QTest::addColumn<QMargins>("padding");
        QTest::newRow("map of a 1280 frame")
            << 1280.0 << 652.0 << false << false << QMargins(66, 74, 325, 55);
        QTest::newRow("key figures collapsed")
            << 1280.0 << 652.0 << false << true << QMargins(66, 60, 325, 55);
        QTest::newRow("bare") << 1280.0 << 652.0 << true << false << QMargins(66, 40, 40, 40);
        QTest::newRow("narrow map")
            << 600.0 << 400.0 << false << false << QMargins(66, 74, 324, 55);
    }
    void fitPadding()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, bare);
        QFETCH(bool, kpis);
        QFETCH(QMargins, padding);
        Fixture f;
        f.show();
        if (bare)
            f.view->toggleBare();
        if (kpis)
            f.view->toggleCollapse(QStringLiteral("kpis"));
        QCOMPARE(f.view->fitPadding(LmMetrics{1280, 720}, w, h), padding);
    }

    void minRows_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<int>("rows");
        QTest::newRow("absent") << QByteArray("{}") << 3;
        // Zero is treated as not given and yields the default 3; a number written as text counts
        // as that number.
        QTest::newRow("zero") << QByteArray(R"({"lists":{"min_rows":0}})") << 3;
        QTest::newRow("text") << QByteArray(R"({"lists":{"min_rows":"2"}})") << 2;
        QTest::newRow("five") << QByteArray(R"({"lists":{"min_rows":5}})") << 5;
    }
    void minRows()
    {
        QFETCH(QByteArray, top);
        QFETCH(int, rows);
        Fixture f;
        f.source.make = [top](const QString &company) { return mapPage(company, {}, "{}", top); };
        f.show();
        QCOMPARE(f.view->minRows(), rows);
    }

    void listsThatAreNoListsFailTheLoad()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            return mapPage(company, {}, R"({"drivers":{"key":"d"}})");
        };
        f.show();
        // An object where a list is expected rejects the whole page, so no response is kept.
        QVERIFY(!f.view->response());
    }

    void companyPickerLists()
    {
        Fixture f;
        f.source.make = [](const QString &company) {
            kjson::Object page =
                mapPage(company, {}, "{}", R"({"copy":{"all_companies":"All","demo":"Demo"}})");
            // mapPage() writes its own selector, so this one is put in afterwards. json() takes
            // objects only, hence the array wrapped in "s". The payload is a copy and has to be
            // stored back into the page.
            kjson::Object payload = page["payload"].as_object();
            payload["selector"] = json(R"({"s":[{"key":"a","name":"Acme","is_demo":true},)"
                                       R"({"key":"b","name":"Beta","is_test":true}]})")["s"];
            page["payload"] = payload;
            return page;
        };
        f.show();
        const auto entries = f.view->selector();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].second, QString("All"));
        QCOMPARE(entries[1].second, QString("Acme · Demo"));
        // The page brings no text for the mark of a test company, so the name ends in an empty
        // addition.
        QCOMPARE(entries[2].second, QString("Beta · "));
        f.items<V2Box>("lm-company").constFirst()->tap();
        const auto menuEntries = f.items<V2Box>("lm-company-entry");
        QCOMPARE(menuEntries.size(), 3);
        QCOMPARE(menuEntries[0]->size().height(), 48.0);
        menuEntries[2]->tap();
        QCOMPARE(f.view->company(), QString("b"));
    }
};

QTEST_MAIN(TstLiveMap)
#include "tst_live_map.moc"
