// The factory television view: its filters and idle reset, paging and the remote map, the
// shared formats, the order modal with its process tab, the order cells and process cards, the
// toned chip and the blinking holder. Driven through an in-process source on the manual clock.
#include "manual_clock.h"
#include "painted_region.h"
#include "test_support.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "core/wall_clock.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_v2_live.h"
#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/v2_cells.h"
#include "kits/tv_people/people_boards.h"
#include "ui/theme/motion.h"

#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using factory_common::CardStage;
using factory_common::OrderCard;
using factory_common::OrderPerson;

namespace {

// Builds a factory view over canned JSON, drives it by filters, keys, taps and time, and reads
// back its state, its scene items and its pixels. page() and order() make the answer, Source hands
// it out, and Rig owns clock, source and view and settles the first load. Time moves when a test
// advances the manual clock, and tests that compare two pictures hold the wall clock as well when
// the time on show could differ. Changes reach the scene on flush(), so tests flush before they
// look at items. This value is the server time of each page, against which the start times in the
// payloads are chosen.
constexpr qint64 kNow = 1'800'000'000'000;

// The parsed value is taken as an object with no check on the way, so the text must be well-formed
// JSON whose outermost value is an object. The result is a copy, which a test may change freely
// before it puts it into a larger answer.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// Copies of the keys the view reads, in Portuguese.
const char *const kCopy = R"({
  "auto": "Auto", "updating": "Atualizando", "pause": "Pausado",
  "resume_in": "Volta em {seconds}s", "orders": "Ordens", "c_order": "Ordem",
  "m_restricted": "Acesso restrito", "m_process": "Processo", "m_overview": "Resumo",
  "m_bom": "Materiais", "m_history": "Histórico", "m_stages": "Etapas", "no_plan": "Sem plano",
  "missing": "Sem tempo", "stage_paused": "Pausada", "stage_running": "Em execução",
  "done": "Concluída", "not_started": "Não iniciada", "m_planned": "Planejado",
  "over_by": "+{t} acima", "left_short": "faltam", "m_left": "Restante",
  "done_short": "Feita", "waiting_short": "Na fila", "nobody": "Ninguém", "u_day": "",
  "progress": "Progresso", "search": "Buscar", "problem": "Problema", "over_plan": "Acima",
  "m_note": "Nota", "c_due": "Prazo", "c_status": "Status", "c_hours": "Horas",
  "owner": "Responsável", "in_progress": "Em andamento"
})";

/// An order of `stages` stages, as the page and the detail answer carry it.
kjson::Object order(qint64 id, const QString &status = QStringLiteral("in_progress"),
                    bool overdue = false)
{
    // Planned 240 less worked 90 gives the 150 remaining minutes, so a test that changes one of
    // them should change the others too. The cut stage is done and the weld stage runs, which is
    // why a process filter on "weld" keeps such an order and one on "cut" drops it. The `required`
    // of 4 is also the number the modal's process tab shows.
    kjson::Object o = obj(R"({"title":"Guarda-corpo","client":"Obra Norte","required":4,
        "completed":1,"worked_minutes":90,"planned_minutes":240,"remaining_minutes":150,
        "deadline":{"date":"12/01","text":"em 3 dias","state":"ok"},
        "owner":{"name":"Ana Lima","initial":"A"},
        "stages":[{"key":"cut","label":"Corte","status":"done","icon":"fa-scissors"},
                  {"key":"weld","label":"Solda","status":"in_progress","icon":"fa-fire"}]})");
    o["id"] = id;
    o["code"] = kjson::jstr(QStringLiteral("OP-%1").arg(id));
    o["status"] = kjson::jstr(status);
    o["overdue"] = overdue;
    return o;
}

// Orders are numbered from 1 and the first `overdue` of them are late: page(5000, 12, 5) gives
// OP-1 to OP-12 with OP-1 to OP-5 overdue. By default all 30 are late, so the overdue filter still
// leaves more than one page to turn. The three people at work and the three attention lines are
// there whatever the arguments, and a test that wants others replaces those keys through
// pageWith().
kjson::Object page(qint64 idleResumeMs = 5000, int orders = 30, int overdue = 30)
{
    kjson::Object top;
    top["idle_resume_ms"] = idleResumeMs;
    top["copy"] = obj(kCopy);
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "s1";
    payload["now_ms"] = kNow;
    boost::json::array cards;
    for (int i = 1; i <= orders; ++i)
        cards.push_back(order(i, QStringLiteral("in_progress"), i <= overdue));
    payload["cards"] = cards;
    boost::json::array working;
    boost::json::array attention;
    for (int i = 1; i <= 3; ++i) {
        // A `since_ms` of 0 stands for no known start, so these lines show the written "08:00" and
        // no running clock. Pictures taken at different ticks therefore do not differ because of
        // them.
        kjson::Object w = obj(R"({"person":{"name":"Rui"},"code":"OP-1","stage":"Solda",
            "since_ms":0,"since_hm":"08:00"})");
        w["id"] = i;
        working.push_back(w);
        kjson::Object a = obj(R"({"title":"Atrasada","code":"OP-2","overdue":true})");
        a["id"] = i;
        attention.push_back(a);
    }
    payload["now_working"] = working;
    payload["attention"] = attention;
    top["payload"] = payload;
    return top;
}

// An in-process source whose coroutines return without awaiting anything, so no network or timer
// stands between a request and its answer. A test sets `answer` for the whole page and `details`
// for single orders, and may swap either while the view lives; the next request then gets the new
// one. `calls` and `pages` record what the view asked for. The file methods return empty results.
class Source final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override
    {
        ++pages;
        co_return answer;
    }
    // The same text as the payload's `sig`, whatever `answer` holds at the moment. The signature
    // thus tells no new page apart, and the tests that swap `answer` call load() themselves.
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override
    {
        calls << QStringLiteral("detail %1 %2").arg(id).arg(lang);
        // An id with no entry gives an empty optional, which differs from an entry that holds an
        // object without a card or a detail. The modal tests depend on that difference, so they
        // insert their entry before they open the order.
        co_return details.value(id);
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    kjson::Object answer;
    QHash<qint64, std::optional<kjson::Object>> details;
    QStringList calls;
    int pages = 0;
};

// The order of the members matters. The view is declared last, so it is destroyed first, while the
// source it points to and the manual clock its timers run on still exist. Moving `view` above them
// would leave its destructor with objects that are already gone.
struct Rig {
    explicit Rig(kjson::Object answer = page(), QSize size = {1920, 1080})
    {
        // The answer has to be in place before the view is made and shown, since the first load
        // takes whatever the source holds then. The advance by 0 ms moves no time, which keeps the
        // server clock at exactly kNow when a test begins; the final flush puts the loaded page
        // into the scene.
        source.answer = std::move(answer);
        view = std::make_unique<FactoryV2View>(&source, QStringLiteral("pt"), VaduHost{});
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        QVERIFY(kSettle());
        view->flush();
    }
    // Goes second by second with a flush after each step, not in one jump, so a countdown text can
    // be read at each second and a build that a timer asks for is done before the next second
    // begins. With the usual idle time of 5000 ms, tick(5) lands exactly on the reset.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000ms);
            view->flush();
        }
    }
    // Pages count from 0 here, while the label on screen counts from 1. The block is used without
    // a null check, so the board must have been laid out, which the constructor sees to.
    [[nodiscard]] int ordersPage() const { return view->findBlock(FactoryV2View::kOrders)->page; }
    [[nodiscard]] int ordersPages() const
    {
        return view->findBlock(FactoryV2View::kOrders)->pageCount();
    }

    KManualClock clock;
    Source source;
    std::unique_ptr<FactoryV2View> view;
};

// Walks the tree level by level from `root`, the root itself included, and goes on through items
// that do not match. Matches come out in that order, parents before their children and siblings as
// childItems() lists them, which is what lets tests address lines by index. The pointers belong to
// the scene, so a build may leave them dangling; look items up again after a flush that builds.
template <typename T>
QList<T *> itemsUnder(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        // The branch is settled at compile time because a plain QGraphicsItem has no objectName()
        // and the call would not compile for it. For such a type the name is ignored, so passing
        // one would not narrow the result.
        if constexpr (std::is_base_of_v<QObject, T>) {
            if (object && (name.isEmpty() || object->objectName() == name))
                out.append(object);
        } else if (object) {
            out.append(object);
        }
        todo.append(item->childItems());
    }
    return out;
}

// No match and one match with an empty text both give an empty string. A test that must tell them
// apart counts the items as well, as countAndChipFollowTheFilters does for the empty board's text.
QString textUnder(QGraphicsItem *root, const QString &name = {})
{
    QStringList out;
    for (V2Text *text : itemsUnder<V2Text>(root, name))
        out << text->text();
    return out.join(u'|');
}

/// Every text under `root`, the modal's own texts included.
QString allText(QGraphicsItem *root)
{
    QStringList out;
    // One walk over plain items keeps both kinds of text in the order of the tree. Two searches,
    // one for each type, would group the texts by kind and lose where they stand relative to each
    // other.
    for (QGraphicsItem *item : itemsUnder<QGraphicsItem>(root)) {
        if (auto *modal = dynamic_cast<VaduModalText *>(item))
            out << modal->text();
        else if (auto *text = dynamic_cast<V2Text *>(item))
            out << text->text();
    }
    return out.join(u'|');
}

/// A modal part laid out under a fresh item of the scene.
QGraphicsItem *drawPart(QGraphicsScene *scene, const VaduPart &part, qreal width = 900)
{
    // The scene owns the item from addItem() on, so callers must not delete it. The height of 0 is
    // passed since the tests care about the width alone; the part adds its items as children of
    // this root, and they are searched from there.
    auto *root = new QGraphicsRectItem;
    scene->addItem(root);
    part(root, QSizeF(width, 0));
    return root;
}

/// `page()` with payload keys set from a JSON object.
kjson::Object pageWith(const QByteArray &payloadJson, kjson::Object top = page())
{
    // The payload is copied out, changed and put back, and a key replaces the old value whole;
    // nothing is merged. Passing "cards" with one order leaves a board of one order, not 31, while
    // the keys that are not named keep what page() gave them.
    kjson::Object payload = kjson::object(kjson::at(top, "payload"));
    for (const auto &[key, value] : obj(payloadJson))
        payload[key] = value;
    top["payload"] = payload;
    return top;
}

/// The item's own painting (not its children's) on white, at its size plus `margin` around.
QImage paintAlone(QGraphicsItem *item, int margin = 0)
{
    // paint() is called directly with no style option and no widget, so this suits items that draw
    // without reading either. The picture's origin is taken as the item's own (0, 0). On the white
    // ground a white pixel means either white paint or no paint at all. The margin makes visible
    // what an item draws outside its bounds, such as the ring around a badge.
    const QSize size = item->boundingRect().size().toSize();
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(margin, margin);
    item->paint(&painter, nullptr, nullptr);
    return image;
}

/// The codes of the orders shown now.
QStringList shownCodes(const FactoryV2View &view)
{
    // These are the orders that pass the filters on all pages, not just those on the page in view:
    // with 30 orders over several pages the list holds 30. Use orderLineOf() to ask about lines
    // that are in the scene.
    QStringList codes;
    for (const factory_v2::Order &o : view.shownCards())
        codes << o.card.code;
    return codes;
}

// Gives null when the board has no such tile. After a tap and a flush the tile has to be fetched
// again, because a build may have replaced the item.
V2Box *tile(QGraphicsItem *root, const QString &key)
{
    const QList<V2Box *> tiles = itemsUnder<V2Box>(root, QStringLiteral("fv2-tile-") + key);
    return tiles.isEmpty() ? nullptr : tiles.first();
}

/// The board as painted: the picker and the search box, the same widgets whatever is built
/// around them (with the box's own fading clear button), are left out.
QImage boardPicture(FactoryV2View &view)
{
    // The widgets stay hidden afterwards, so take the picture when nothing more is to be checked
    // on them as visible items. Both pictures of a comparison come through here, which also gives
    // them the same format; without that, equality of images would not be a question of colours
    // alone.
    for (QGraphicsItem *item : view.frame()->scene()->items()) {
        if (dynamic_cast<QGraphicsProxyWidget *>(item))
            item->hide();
    }
    return view.frame()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The order line of the order `code` ("OP-2") on show, or none.
QGraphicsItem *orderLineOf(FactoryV2View &view, const QString &code)
{
    // The whole text is compared, code and title, so "OP-1" does not find the line of "OP-10". The
    // title is the one order() gives, and an order with another title is not found by this helper.
    for (V2Row *row : itemsUnder<V2Row>(view.frame()->root(), QStringLiteral("fv2-order-line"))) {
        for (V2Text *text : itemsUnder<V2Text>(row)) {
            if (text->text() == code + QStringLiteral(" Guarda-corpo"))
                return row;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data fills the table whose rows the slot
// of the same name is run with. The tests share no fixture: each makes its own Rig or the bare
// items it needs. What outlives a single test is static, the motion factor and the wall clock, so
// a test that stops the wall clock puts it back through a scope guard.
class TstTvFactoryV2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once before all others, so the factor of 0 holds for each test that
    // follows and no test has to set it again.
    void initTestCase() { KMotion::setFactor(0); }

    // ---- formats

    void formats_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        using namespace factory_common;
        // Spans are cut down to whole minutes, not rounded: 59,999 ms is one millisecond short of
        // a minute and reads "0m". 86,340,000 ms is 1439 minutes, or 23 h 59 m, the last value
        // written in hours; one minute more makes a full day and the text changes to days. An
        // empty day unit falls back to "d", and a negative span reads as zero.
        QTest::newRow("span 59 999") << span(59'999, {}) << "0m";
        QTest::newRow("span hour") << span(3'600'000, {}) << "1h00m";
        QTest::newRow("span 1439 min") << span(86'340'000, {}) << "23h59m";
        QTest::newRow("span day") << span(86'400'000, {}) << "1d";
        QTest::newRow("span day unit") << span(2 * 86'400'000, QStringLiteral("日")) << "2日";
        QTest::newRow("span negative") << span(-5, {}) << "0m";
        // 3,725,000 ms is 3600 + 120 + 5 seconds. Minutes and seconds are padded to two figures
        // and the hours are not, so the text gets wider at ten hours.
        QTest::newRow("clock") << clock(3'725'000) << "1:02:05";
        QTest::newRow("clock twelve") << clock(43'200'000) << "12:00:00";
        QTest::newRow("clock negative") << clock(-1) << "0:00:00";
        QTest::newRow("pad2") << pad2(9) + pad2(10) << "0910";
        // One decimal at most, rounded first and then stripped of a zero: 9.96 becomes 10.0 and
        // reads "10". The grouping and decimal marks swap between "en" and "pt".
        QTest::newRow("num en") << num(1234.56, QStringLiteral("en")) << "1,234.6";
        QTest::newRow("num pt") << num(1234.56, QStringLiteral("pt")) << "1.234,6";
        QTest::newRow("num 9.96") << num(9.96, QStringLiteral("en")) << "10";
        QTest::newRow("num 0.96") << num(0.96, QStringLiteral("en")) << "1";
        QTest::newRow("num 2.0") << num(2.0, QStringLiteral("en")) << "2";
        QTest::newRow("num 1000") << num(1000, QStringLiteral("en")) << "1,000";
        QTest::newRow("num million pt") << num(1234567, QStringLiteral("pt")) << "1.234.567";
        QTest::newRow("num negative") << num(-2.5, QStringLiteral("en")) << "-2.5";
        // The value rounds to zero, and the sign must go with it so that the board does not show
        // "-0". Values that are not finite read "0" as well.
        QTest::newRow("num tiny negative") << num(-0.04, QStringLiteral("en")) << "0";
        QTest::newRow("num nan") << num(std::nan(""), QStringLiteral("en")) << "0";
        QTest::newRow("num inf") << num(INFINITY, QStringLiteral("en")) << "0";
        // Very large values are cut to 9 followed by 17 zeros before they are written out, which
        // keeps the text to a bounded length.
        QTest::newRow("num huge") << num(1e300, QStringLiteral("en")) << "900,000,000,000,000,000";
    }
    void formats()
    {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    void numberKeysFollowTheText_data()
    {
        QTest::addColumn<double>("one");
        QTest::addColumn<double>("other");
        QTest::newRow("one tenth") << 2.04 << 2.0;
        // 2.05 has no exact binary form, so this row does not settle which tenth it reads as. It
        // asks just that the key and the text fall on the same side.
        QTest::newRow("rounded up") << 2.05 << 2.1;
        QTest::newRow("next tenth") << 2.04 << 2.06;
        QTest::newRow("tiny either side of 0") << -0.04 << 0.04;
        QTest::newRow("signs apart") << -2.5 << 2.5;
        // NaN is unequal to itself, so a key that passed it through would differ from the key of 0
        // although both read "0". The same text has to come with the same key here too.
        QTest::newRow("nan as 0") << std::nan("") << 0.0;
        QTest::newRow("infinity as 0") << double(INFINITY) << 0.0;
        QTest::newRow("huge ones cut alike") << 1e300 << 1e299;
    }
    void numberKeysFollowTheText()
    {
        // Two values share a key exactly when they read alike, in every language.
        QFETCH(double, one);
        QFETCH(double, other);
        for (const QString lang : {QStringLiteral("en"), QStringLiteral("pt")}) {
            // Both sides are booleans, so the line checks pairs that read alike and pairs that
            // read apart. A key finer than the text would fail on 2.04 and 2.0, and a coarser one
            // on 2.04 and 2.06.
            QCOMPARE(factory_common::numKey(one) == factory_common::numKey(other),
                     factory_common::num(one, lang) == factory_common::num(other, lang));
        }
    }

    void numberReading()
    {
        // The views read minutes with the tolerant number.
        const auto d = [](const kjson::Value *value) { return kjson::real(value); };
        // Numbers in text form count, blanks around them included. What cannot be read as a finite
        // number gives 0 and no error: other words, null, a list, a value beyond the range of a
        // double such as "1e999", and a key that is not there, which arrives as a null pointer.
        const kjson::Object values =
            obj(R"({"n":2.5,"t":" 3.5 ","bad":"x","nul":null,"list":[1],"big":"1e999"})");
        QCOMPARE(d(kjson::at(values, "n")), 2.5);
        QCOMPARE(d(kjson::at(values, "t")), 3.5);
        QCOMPARE(d(kjson::at(values, "bad")), 0.0);
        QCOMPARE(d(kjson::at(values, "nul")), 0.0);
        QCOMPARE(d(kjson::at(values, "list")), 0.0);
        QCOMPARE(d(kjson::at(values, "big")), 0.0);
        QCOMPARE(d(nullptr), 0.0);
    }

    void stageGlyphs()
    {
        using namespace factory_common;
        QCOMPARE(stageGlyph(QStringLiteral("fa-hammer")).icon.codepoint, char32_t(0xF7D9));
        QCOMPARE(stageGlyph(QStringLiteral("fa-hammer")),
                 stageGlyph(QStringLiteral("fa-screwdriver-wrench")));
        // A name that is not in the table still gets a glyph, so a stage whose icon the view does
        // not know is not left without one.
        QCOMPARE(stageGlyph(QStringLiteral("fa-nope")).icon.codepoint, char32_t(0xF013));
        QCOMPARE(stageGlyph(QStringLiteral("fa-fire-flame-curved")).icon.codepoint,
                 char32_t(0xF06D));
        // This name maps to a glyph known by a material name instead of a code point alone. For
        // the others that field stays empty, as the truck shows.
        QCOMPARE(stageGlyph(QStringLiteral("fa-turn-down")).material,
                 QStringLiteral("subdirectory_arrow_right"));
        QVERIFY(stageGlyph(QStringLiteral("fa-truck")).material.isEmpty());
    }

    // ---- idle resume

    void idleResetCountsDownThenClears()
    {
        // All 30 orders of the default page are late, so the overdue filter leaves enough lines
        // for a second page. Filter and page are both set with no time passing, so the countdown
        // starts from 5000 ms: four ticks show 4, 3, 2 and 1 seconds, and the fifth clears
        // everything.
        Rig rig;
        QVERIFY(rig.view->response());
        rig.view->setStatusFilter(QStringLiteral("overdue"));
        rig.view->flush();
        QVERIFY(rig.ordersPages() >= 2);
        rig.view->pageBy(1);
        rig.view->flush();
        QCOMPARE(rig.ordersPage(), 1);
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            const int builds = rig.view->frame()->buildCount();
            rig.tick();
            seen << rig.view->statusText();
            // A countdown tick builds nothing.
            QCOMPARE(rig.view->frame()->buildCount(), builds);
        }
        QCOMPARE(seen, (QStringList{"Volta em 4s", "Volta em 3s", "Volta em 2s", "Volta em 1s"}));
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        const int builds = rig.view->frame()->buildCount();
        rig.tick();
        QCOMPARE(rig.view->statusFilter(), FactoryV2View::kAll);
        QCOMPARE(rig.ordersPage(), 0);
        QCOMPARE(rig.view->statusText(), QStringLiteral("Auto · Atualizando"));
        // Filter and page go back together in a single build. Two builds here would mean that the
        // reset lays the board out once for each thing it clears.
        QCOMPARE(rig.view->frame()->buildCount(), builds + 1);
        // Once only: the next ticks build nothing.
        rig.tick(3);
        QCOMPARE(rig.view->frame()->buildCount(), builds + 1);
    }

    void idleResetClearsSearchAndProcess()
    {
        Rig rig;
        rig.view->setProcessFilter(QStringLiteral("weld"));
        // The box keeps its text as typed, while the search works on the trimmed text. Setting the
        // text is activity like any other, so the countdown stands at its full 5000 ms right after
        // it.
        rig.view->searchBox()->setText(QStringLiteral("  op-1 "));
        QCOMPARE(rig.view->searchText(), QStringLiteral("op-1"));
        QCOMPARE(rig.view->resumeMs(), 5000);
        rig.tick(5);
        QCOMPARE(rig.view->processFilter(), FactoryV2View::kAll);
        QVERIFY(rig.view->searchBox()->text().isEmpty());
        // The clearing was no activity: no countdown again.
        QVERIFY(!rig.view->resumeMs());
    }

    void idleWithoutFilterOnlyResumes()
    {
        // A touch alone starts the hold, with no filter set and the board on its first page. When
        // it runs out there is nothing to clear, so no build may happen; the hold takes the first
        // 5 seconds and the rotation needs 10 more, which brings the second page at second 15.
        Rig rig;
        rig.view->touch();
        const int builds = rig.view->frame()->buildCount();
        rig.tick(5);
        QCOMPARE(rig.view->statusText(), QStringLiteral("Auto · Atualizando"));
        QCOMPARE(rig.view->frame()->buildCount(), builds);
        QCOMPARE(rig.ordersPage(), 0);
        // Rotation goes on once the hold has run out (page_ms 10 s).
        rig.tick(10);
        QCOMPARE(rig.ordersPage(), 1);
    }

    void pauseShowsPauseAndNeverResets()
    {
        // Eight ticks go well past the 5 second idle time, so a countdown that ran on behind the
        // pause would have cleared the filter by then. After ten more ticks 18 seconds have
        // passed, beyond the 15 that hold and rotation take together, so the page has turned while
        // the filter still stands.
        Rig rig;
        rig.view->setStatusFilter(QStringLiteral("overdue"));
        rig.view->setPaused(true);
        for (int i = 0; i < 8; ++i) {
            rig.tick();
            QCOMPARE(rig.view->statusText(), QStringLiteral("Pausado"));
        }
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        // The pause holds no rotation: the page turns after the activity hold.
        rig.tick(10);
        QVERIFY(rig.ordersPage() > 0);
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        // Resuming counts down afresh.
        rig.view->setPaused(false);
        rig.tick();
        QCOMPARE(rig.view->statusText(), QStringLiteral("Volta em 4s"));
    }

    void idleResumeSetting_data()
    {
        QTest::addColumn<qint64>("setting");
        QTest::addColumn<qint64>("used");
        // A positive setting below a second is raised to 1000 ms, while zero and negative ones
        // count as not set and give 30,000 ms. Anything from a second up, like 12,000, is used as
        // it is.
        QTest::newRow("200") << qint64(200) << qint64(1000);
        QTest::newRow("0") << qint64(0) << qint64(30000);
        QTest::newRow("-5") << qint64(-5) << qint64(30000);
        QTest::newRow("12000") << qint64(12000) << qint64(12000);
    }
    void idleResumeSetting()
    {
        QFETCH(qint64, setting);
        QFETCH(qint64, used);
        Rig rig(page(setting));
        QCOMPARE(rig.view->idleResume(), used);
        rig.view->touch();
        QCOMPARE(rig.view->resumeMs(), used);
        QCOMPARE(rig.view->holdMs(), int(used));
    }

    // ---- keys

    void sideKeysPageTheBoard()
    {
        Rig rig(page(5000, 40, 0));
        QVERIFY(!rig.view->cursor());
        const int pages = rig.ordersPages();
        QVERIFY(pages >= 3);
        // The page is set directly so that the next key has to wrap: right goes from the last page
        // to the first, and left goes back over the same edge. With no cursor on the board the
        // side keys turn pages, and they must not bring a cursor up.
        rig.view->block(FactoryV2View::kOrders).page = pages - 1;
        QVERIFY(rig.view->remoteKey(VaduKey::right));
        QCOMPARE(rig.ordersPage(), 0);
        QVERIFY(rig.view->remoteKey(VaduKey::left));
        QCOMPARE(rig.ordersPage(), pages - 1);
        QVERIFY(!rig.view->cursor());

        // With a single page the keys are still reported as handled although nothing moves. They
        // also leave the board without a cursor.
        Rig single(page(5000, 1, 0));
        QCOMPARE(single.ordersPages(), 1);
        QVERIFY(single.view->remoteKey(VaduKey::right));
        QVERIFY(single.view->remoteKey(VaduKey::left));
        QCOMPARE(single.ordersPage(), 0);
        QVERIFY(!single.view->cursor());
    }

    void cursorFollowsTheMap()
    {
        Rig rig(page(5000, 3, 0));
        QVERIFY(rig.view->remoteKey(VaduKey::down));
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kOrders);
        rig.view->remoteKey(VaduKey::up);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kKpis);
        rig.view->flush();
        rig.view->remoteKey(VaduKey::down);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kOrders);
        rig.view->remoteKey(VaduKey::right);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kNow);
        rig.view->remoteKey(VaduKey::down);
        rig.view->remoteKey(VaduKey::down);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kNow);
        QCOMPARE(rig.view->cursor()->line, 2);
        rig.view->remoteKey(VaduKey::down);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kAttention);
        QCOMPARE(rig.view->cursor()->line, 0);
        rig.view->remoteKey(VaduKey::up);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kNow);
    }

    void kpiTilesWalkAndFilter()
    {
        Rig rig(page(5000, 3, 1));
        rig.view->remoteKey(VaduKey::down);
        rig.view->remoteKey(VaduKey::up);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kKpis);
        // Three steps to the right of the tile the cursor lands on is the overdue one, so a change
        // in the order of the tiles shows up here. One of the three orders is late, which is why
        // one card remains after OK.
        for (int i = 0; i < 3; ++i)
            rig.view->remoteKey(VaduKey::right);
        rig.view->remoteKey(VaduKey::ok);
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        rig.view->flush();
        QCOMPARE(rig.view->shownCards().size(), 1);
    }

    void everyKeyRestartsTheCountdown()
    {
        Rig rig;
        rig.view->touch();
        rig.tick(3);
        QCOMPARE(rig.view->resumeMs(), 2000);
        // With no modal open, back has nothing to close and reports the key as not handled, yet it
        // restarts the countdown. Activity is thus counted for a key even if the view makes no
        // other use of it.
        QVERIFY(!rig.view->remoteKey(VaduKey::back));
        QCOMPARE(rig.view->resumeMs(), 5000);
        // The detail goes in before the order is opened, so the modal gets an answer. While it is
        // open the countdown goes on, from 5000 to 3000 ms in two ticks, and a key the modal takes
        // restarts it as well; back then closes the modal and is reported as handled.
        rig.source.details.insert(1, obj(R"({"card":{"id":1}})"));
        rig.view->openOrder(1);
        QVERIFY(kSettle());
        rig.tick(2);
        QCOMPARE(rig.view->resumeMs(), 3000);
        QVERIFY(rig.view->remoteKey(VaduKey::down));
        QCOMPARE(rig.view->resumeMs(), 5000);
        rig.tick(2);
        QVERIFY(rig.view->remoteKey(VaduKey::back));
        QCOMPARE(rig.view->resumeMs(), 5000);
        QVERIFY(!rig.view->modalRequest());
    }

    void pressesAndWheelAreActivity()
    {
        Rig rig;
        QVERIFY(!rig.view->resumeMs());
        QTest::mousePress(rig.view->frame()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(rig.view->resumeMs(), 5000);
        rig.tick(2);
        // One notch of the wheel downwards, 120 in Qt's units, sent straight to the viewport. Two
        // seconds have gone by since the press, so a wheel that did not count as activity would
        // leave 3000 ms here.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(rig.view->frame()->viewport(), &wheel);
        QCOMPARE(rig.view->resumeMs(), 5000);
    }

    void searchBoxLivesAcrossBuilds()
    {
        Rig rig;
        QLineEdit *box = rig.view->searchBox();
        QCOMPARE(box->accessibleName(), QStringLiteral("Buscar"));
        box->setText(QStringLiteral("op-12"));
        rig.view->flush();
        rig.view->refreshLines();
        rig.view->flush();
        // The same pointer, not just the same text: a box made anew by a build would drop the
        // focus and the caret of someone typing. The search ignores case, and "op-12" fits just
        // one of the 30 codes.
        QCOMPARE(rig.view->searchBox(), box);
        QCOMPARE(box->text(), QStringLiteral("op-12"));
        QStringList codes;
        for (const factory_v2::Order &o : rig.view->shownCards())
            codes << o.card.code;
        QCOMPARE(codes, QStringList{"OP-12"});
    }

    void serverClockFollowsTheTimers()
    {
        Rig rig;
        // Server time starts at the payload's `now_ms` and grows with the timers, not with the
        // system clock. This is what makes the elapsed times in the other tests exact.
        QCOMPARE(rig.view->srvNow(), kNow);
        rig.tick(3);
        QCOMPARE(rig.view->srvNow(), kNow + 3000);
        QCOMPARE(rig.view->tickValue(), kNow + 3000);
    }

    // ---- the order modal

    void modalLoadsAndBuildsItsHeader()
    {
        Rig rig;
        // Order 7 is in the page too, under its usual title. The new title in the answer lets the
        // test tell which of the two a header was built from: "Guarda-corpo" before the answer has
        // come and "Escada" after it.
        kjson::Object answerCard = order(7);
        answerCard["title"] = "Escada";
        kjson::Object answer;
        answer["card"] = answerCard;
        // The list of materials holds two objects and a bare number. The tab counts the objects,
        // so it shows 2 and not 3.
        answer["detail"] = obj(R"({"web_url":"/o/7","materials":[{"a":1},{"b":2},3],
            "stages":[],"history":[]})");
        rig.source.details.insert(7, answer);
        rig.view->openOrder(7);
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        QVERIFY(request && request->v2Ticket);
        // While loading: the payload order at once.
        const std::optional<VaduV2Head> early = request->v2Ticket->head(nullptr, kjson::Value());
        QCOMPARE(early->kicker, QStringLiteral("Ordens · OP-7"));
        QCOMPARE(early->title, QStringLiteral("Guarda-corpo"));
        QCOMPARE(early->lines, (QStringList{"Obra Norte", "em 3 dias (12/01)"}));
        QVERIFY(early->person);
        QVERIFY(kSettle());
        QCOMPARE(rig.source.calls, QStringList{"detail 7 pt"});
        const kjson::Value value(answer);
        const kjson::Object *detail = kjson::obj(kjson::at(value, "detail"));
        const std::optional<VaduV2Head> late = request->v2Ticket->head(detail, value);
        QCOMPARE(late->title, QStringLiteral("Escada"));
        QCOMPARE(late->webUrl, QStringLiteral("/o/7"));
        QStringList labels;
        QList<std::optional<qint64>> counts;
        for (const VaduV2Tab &tab : request->v2Ticket->tabs(detail, value)) {
            labels << tab.label;
            counts << tab.count;
        }
        QCOMPARE(labels, (QStringList{"Processo", "Resumo", "Materiais", "Histórico"}));
        // The process count is the card's `required`, 4, and not its number of stages, which is 2.
        // Overview and history have no count at all, which differs from a count of 0.
        QCOMPARE(counts, (QList<std::optional<qint64>>{4, std::nullopt, 2, std::nullopt}));
        QCOMPARE(rig.view->modal()->v2Tabs().size(), 4);
    }

    void restrictedOrderShowsTheProcessTabAlone()
    {
        Rig rig;
        kjson::Object card = order(13);
        // The page's own order 13 requires 4, so the 9 on the tab proves that the count comes from
        // the answer. A card without a detail is what marks the order as restricted: one tab
        // remains, and the modal does not count this as a failure.
        card["required"] = 9;
        kjson::Object answer;
        answer["card"] = card;
        rig.source.details.insert(13, answer);
        rig.view->openOrder(13);
        QVERIFY(kSettle());
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        QCOMPARE(request->v2Ticket->restricted, QStringLiteral("Acesso restrito"));
        const QList<VaduV2Tab> tabs = request->v2Ticket->tabs(nullptr, kjson::Value(answer));
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs[0].label, QStringLiteral("Processo"));
        QCOMPARE(tabs[0].count, 9);
        QVERIFY(!rig.view->modal()->detail());
        QVERIFY(!rig.view->modal()->failed());
    }

    void answerWithoutCardShowsNoPlan()
    {
        Rig rig;
        // An empty detail and no card. Order 5 is in the page with a `required` of 4, but once the
        // answer is there the tab shows 0, so the page's order does not stand in for the card that
        // did not come.
        rig.source.details.insert(5, obj(R"({"detail":{}})"));
        rig.view->openOrder(5);
        QVERIFY(kSettle());
        const QList<VaduV2Tab> tabs = rig.view->modal()->v2Tabs();
        QCOMPARE(tabs[0].count, 0);
        VaduModal *modal = rig.view->modal();
        // A card with nothing read into it must draw without a division by zero or a gap in the
        // texts. The facts show zeros, and the table gives way to the text for an order without a
        // plan.
        const factory_common::OrderCard none;
        QGraphicsItem *facts =
            drawPart(modal->scene(), factory_v2::cardFacts(*rig.view, *modal, none));
        const QString shown = allText(facts);
        QVERIFY2(shown.contains(QStringLiteral("0 / 0")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("0h / 0h · Restante 0h")), qPrintable(shown));
        QGraphicsItem *table =
            drawPart(modal->scene(), factory_v2::processTable(*rig.view, *modal, none));
        QVERIFY(itemsUnder<V2Item>(table, QStringLiteral("fv2-process-table")).isEmpty());
        QVERIFY2(allText(table).contains(QStringLiteral("Sem plano")), qPrintable(allText(table)));
    }

    void processTableLines()
    {
        Rig rig;
        kjson::Object card = obj(R"({"id":3,"missing":true,"planned_minutes":0,
          "worked_minutes":30,"remaining_minutes":0,"status":"paused","stages":[
          {"key":"a","label":"Corte","status":"in_progress","problem":true,"run_since_ms":0,
           "problem_note":"lâmina","active_people":[{"name":"Ana","since_hm":"08:10"},
           {"name":"Rui","since_hm":"09:00"}],
           "assigned_people":[{"name":"X"},{"name":"Y"},{"name":"Z"}]},
          {"key":"b","label":"Solda","status":"paused","missing":true,"remaining_minutes":0},
          {"key":"c","label":"Pintura","status":"not_started",
           "assigned_people":[{"name":"Eva"}]}]})");
        const factory_common::OrderCard typed = factory_common::OrderCard::fromJson(card);
        // Opened to have a modal and a scene to draw into. The card is handed to the table
        // directly, so the test does not wait for a detail answer.
        rig.view->openOrder(3);
        VaduModal *modal = rig.view->modal();
        QGraphicsItem *root =
            drawPart(modal->scene(), factory_v2::processTable(*rig.view, *modal, typed));
        const QList<V2Box *> lines = itemsUnder<V2Box>(root, QStringLiteral("fv2-table-line"));
        // A heading line and one for each of the three stages, so stage n stands at index n
        // counted from 1. The fills checked next follow that order.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0]->fill, QColor(0xFFF8FAFC));
        // Problem wins over in progress.
        QCOMPARE(lines[1]->fill, QColor(0xFFFEF2F2));
        QCOMPARE(lines[2]->fill, QColor(0xFFFFFBEB));
        QCOMPARE(lines[3]->fill, QColor(Qt::transparent));
        // Two at work, in blue with their start; the assigned ones are not shown.
        const QList<V2Text *> who = itemsUnder<V2Text>(lines[1], QStringLiteral("fv2-who-name"));
        QCOMPARE(who.size(), 2);
        QCOMPARE(who[0]->text(), QStringLiteral("Ana 08:10"));
        QCOMPARE(who[1]->style().color, QColor(0xFF2563EB));
        // The stage runs, but its `run_since_ms` is 0, so there is no start to count from and a
        // dash is shown instead of a time counted from 1970.
        QCOMPARE(textUnder(itemsUnder<V2Item>(lines[1], QStringLiteral("fv2-timer"))[0]),
                 QStringLiteral("—"));
        QVERIFY(textUnder(lines[1]).contains(QStringLiteral("Nota: lâmina")));
        QCOMPARE(textUnder(itemsUnder<V2Item>(lines[2], QStringLiteral("fv2-timer"))[0]),
                 QStringLiteral("Pausada"));
        const QList<V2Item *> missing = itemsUnder<V2Item>(lines[2], QStringLiteral("fv2-missing"));
        QCOMPARE(missing.size(), 1);
        QVERIFY(textUnder(missing[0]).contains(QStringLiteral("Sem tempo")));
        QVERIFY(textUnder(lines[2]).contains(QStringLiteral("—")));
        const QList<V2Text *> plain = itemsUnder<V2Text>(lines[3], QStringLiteral("fv2-who-name"));
        QCOMPARE(plain.size(), 1);
        // The stage has no one at work, so the assigned person is named, and in another colour
        // than the blue that marks people at work. Blue here would say that Eva has started.
        QVERIFY(plain[0]->style().color != QColor(0xFF2563EB));

        // The hours fact of an order without plan: "—" for the planned hours.
        QGraphicsItem *facts =
            drawPart(modal->scene(), factory_v2::cardFacts(*rig.view, *modal, typed));
        // 30 minutes are half an hour, written with the comma of "pt". The order is marked as
        // missing its plan, so both the planned and the remaining hours are dashes although the
        // payload gives them as 0.
        QCOMPARE(textUnder(facts, QStringLiteral("fv2-fact-hours")),
                 QStringLiteral("0,5h / — · Restante —"));
    }

    // ---- cells

    void progressCell_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("required");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("share");
        // The text keeps the raw figures while the bar is held between empty and full: 12 of 10
        // reads "12/10" and fills the bar once, and with 0 required the share is 0, not the result
        // of a division by zero.
        QTest::newRow("3 of 0") << 3 << 0 << "3/0" << 0.0;
        QTest::newRow("12 of 10") << 12 << 10 << "12/10" << 1.0;
        QTest::newRow("1 of 4") << 1 << 4 << "1/4" << 0.25;
    }
    void progressCell()
    {
        QFETCH(int, done);
        QFETCH(int, required);
        QFETCH(QString, text);
        QFETCH(double, share);
        Rig rig;
        kjson::Object o;
        o["completed"] = done;
        o["required"] = required;
        std::unique_ptr<V2Item> cell(
            factory_v2::prog(*rig.view, VaduMetrics(1920, 1080), OrderCard::fromJson(o)));
        QCOMPARE(textUnder(cell.get()).section(u'|', 0, 0), text);
        const auto bars = itemsUnder<V2Item>(cell.get(), QStringLiteral("fv2-bar"));
        QCOMPARE(bars.size(), 1);
        auto *bar = bars[0];
        // At 100 pixels wide, one pixel is one percent. The samples are taken 3 pixels to either
        // side of the edge, clear of any blending there: for 1 of 4 they are at 22 and 28. An
        // empty bar has no pixel before the edge and a full one none after it, hence the two
        // conditions.
        bar->resize({100, 5});
        // The bar's fill share is drawn from what the cell read.
        QImage image(100, 5, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        bar->paint(&painter, nullptr, nullptr);
        painter.end();
        const int green = int(std::lround(share * 100));
        if (green > 3)
            QCOMPARE(image.pixelColor(green - 3, 2), QColor(0xFF16A34A));
        if (green < 97)
            QCOMPARE(image.pixelColor(std::min(99, green + 3), 2), QColor(0xFFCBD5E1));
    }

    void liveWorkedHours()
    {
        Rig rig;
        const VaduMetrics m(1920, 1080);
        kjson::Object o = obj(R"({"running_people":2,"worked_minutes":90,"planned_minutes":120,
            "remaining_minutes":30})");
        // The payload time is three minutes behind the tick value.
        rig.tick(180);
        std::unique_ptr<V2Item> cell(factory_v2::hoursCell(*rig.view, m, OrderCard::fromJson(o)));
        auto lives = itemsUnder<factory_v2::LiveText>(cell.get());
        QCOMPARE(lives.size(), 1);
        QCOMPARE(lives[0]->text()->text(), QStringLiteral("1,6h / 2h"));
        const int refreshes = lives[0]->refreshCount();
        rig.tick();
        QCOMPARE(lives[0]->refreshCount(), refreshes + 1);

        // A tick value behind the payload's time must not take minutes away, and with nobody at
        // work the time does not grow however far the clock has moved on. The arguments are the
        // worked minutes, the people at work, the time now and the payload's time.
        QCOMPARE(factory_v2::liveWorked(90, 2, kNow - 60000, kNow), 90.0);
        QCOMPARE(factory_v2::liveWorked(90, 0, kNow + 60000, kNow), 90.0);
        // Without the payload's time nothing grows (it would count from 1970).
        QCOMPARE(factory_v2::liveWorked(90, 2, kNow, 0), 90.0);

        kjson::Object still = obj(R"({"worked_minutes":60,"missing":true,"planned_minutes":0,
            "remaining_minutes":0})");
        std::unique_ptr<V2Item> plain(
            factory_v2::hoursCell(*rig.view, m, OrderCard::fromJson(still)));
        // With nobody at work the cell is plain text with no live item in it, so it costs nothing
        // on each tick.
        QVERIFY(itemsUnder<factory_v2::LiveText>(plain.get()).isEmpty());
        QCOMPARE(textUnder(plain.get()), QStringLiteral("1h / —|Restante —"));
    }

    void stageHoursTexts_data()
    {
        QTest::addColumn<QByteArray>("stage");
        QTest::addColumn<double>("worked");
        QTest::addColumn<QString>("text");
        QTest::newRow("not started")
            << QByteArray(R"({"status":"not_started","planned_minutes":120})") << 0.0
            << "Planejado 2h";
        QTest::newRow("not started missing")
            << QByteArray(R"({"status":"not_started","missing":true})") << 0.0 << "Sem tempo";
        // 150 minutes of 120 read "2,5/2h" with half an hour over; 60 of 120 leave 1 h. A finished
        // stage shows the two figures and no remainder, since nothing is left to do on it.
        QTest::newRow("over") << QByteArray(R"({"status":"in_progress","planned_minutes":120})")
                              << 150.0 << "2,5/2h +0,5h acima";
        QTest::newRow("left") << QByteArray(R"({"status":"in_progress","planned_minutes":120})")
                              << 60.0 << "1/2h · faltam 1h";
        QTest::newRow("done") << QByteArray(R"({"status":"done","planned_minutes":120})") << 60.0
                              << "1/2h";
        QTest::newRow("missing worked")
            << QByteArray(R"({"status":"paused","missing":true})") << 30.0 << "0,5h · Sem tempo";
        // A stage without planned minutes that is not marked as missing counts as planned for 0,
        // so its first 6 minutes, 0.1 h, are already over the plan. The row before it shows the
        // other case, where `missing` is set and no comparison is made.
        QTest::newRow("no plan started")
            << QByteArray(R"({"status":"in_progress"})") << 6.0 << "0,1/0h +0,1h acima";
    }
    void stageHoursTexts()
    {
        QFETCH(QByteArray, stage);
        QFETCH(double, worked);
        QFETCH(QString, text);
        Rig rig;
        const VaduMetrics m(1920, 1080);
        const QList<V2Span> spans =
            factory_v2::stageHours(*rig.view, m, CardStage::fromJson(obj(stage)), worked);
        // The text comes in spans because its parts differ in style. They are joined to compare
        // the wording, and the last span is looked at by itself, since the part over the plan is
        // the one in red and heavy type.
        QString got;
        for (const V2Span &span : spans)
            got += span.text;
        QCOMPARE(got, text);
        if (text.contains(QStringLiteral("acima"))) {
            QCOMPARE(spans.last().color, QColor(0xFFDC2626));
            QCOMPARE(spans.last().weight, 900);
        }
    }

    void queueSharesAndCards()
    {
        Rig rig;
        const VaduMetrics m(1920, 1080);
        kjson::Object o = obj(R"({"current":{"key":"b"},"stages":[
            {"key":"a","status":"done","label":"Corte","problem":true,"done_md":"03/01"},
            {"key":"b","status":"in_progress","label":"Solda","run_since_ms":1},
            {"key":"c","status":"not_started","label":"Pintura"}]})");
        std::unique_ptr<V2Item> queue(factory_v2::queue(*rig.view, m, OrderCard::fromJson(o)));
        // Three cards have two gaps of 5 between them, so 310 leaves 300 for the cards. It is
        // shared by weights of 62, 130 and 100, 292 in all: about 63.7, 133.6 and 102.7 pixels.
        // The running current stage gets the most room and the finished one the least.
        queue->resize({300 + 2 * 5, factory_v2::queueH(m)});
        auto *strip = static_cast<V2Strip *>(queue.get());
        QCOMPARE(strip->items().size(), 3);
        QCOMPARE(strip->items()[0]->size().width(), 300.0 * 62 / 292);
        QCOMPARE(strip->items()[1]->size().width(), 300.0 * 130 / 292);
        QCOMPARE(strip->items()[2]->size().width(), 300.0 * 100 / 292);
        // A problem on a done stage: the red palette and triangle; the chip keeps the date.
        V2Item *done = strip->items()[0];
        QCOMPARE(itemsUnder<V2Glyph>(done, QStringLiteral("fv2-card-problem")).size(), 1);
        QCOMPARE(textUnder(itemsUnder<V2Item>(done, QStringLiteral("fv2-card-chip"))[0]),
                 QStringLiteral("03/01"));
        QImage image(done->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        done->paint(&painter, nullptr, nullptr);
        painter.end();
        // The first sample is on the card's top edge and the second in its middle. paint() draws
        // the card without its children, so no label can lie over the pixels that are read.
        QCOMPARE(image.pixelColor(int(done->size().width() / 2), 1), QColor(0xFFDC2626));
        QCOMPARE(image.pixelColor(int(done->size().width() / 2), int(done->size().height() / 2)),
                 QColor(0xFFFEF2F2));

        kjson::Object none = obj(R"({"stages":[]})");
        std::unique_ptr<V2Item> empty(factory_v2::queue(*rig.view, m, OrderCard::fromJson(none)));
        QCOMPARE(textUnder(empty.get()), QStringLiteral("Sem plano · Sem tempo"));
    }

    // The process cards lay their chrome down from pictures kept per look and size: cards of
    // one size in other states, and a card whose state changed, each show their own colours.
    void keptChromeFollowsTheLook()
    {
        Rig rig;
        const VaduMetrics m(1920, 1080);
        const auto cardsOf = [&rig, &m](const char *json) {
            std::unique_ptr<V2Item> queue(
                factory_v2::queue(*rig.view, m, OrderCard::fromJson(obj(json))));
            queue->resize({300 + 2 * 5, factory_v2::queueH(m)});
            return queue;
        };
        const auto colours = [](V2Item *card, qreal x) {
            // All cards are brought to one width, so that size no longer tells their pictures
            // apart and the look alone has to. The picture is larger than the card, because the
            // card is drawn at an offset from its corner.
            card->resize({100, card->size().height()});
            QImage image(QSize(120, int(card->size().height()) + 20),
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(x, 10);
            card->paint(&painter, nullptr, nullptr);
            painter.end();
            return QList<QColor>{
                image.pixelColor(int(x) + 50, 11),
                image.pixelColor(int(x) + 50, 10 + int(card->size().height() / 2))};
        };
        const std::unique_ptr<V2Item> before = cardsOf(R"({"stages":[
            {"key":"a","status":"done","label":"Corte","problem":true},
            {"key":"b","status":"done","label":"Solda"},
            {"key":"c","status":"paused","label":"Pintura"}]})");
        const std::unique_ptr<V2Item> after = cardsOf(R"({"stages":[
            {"key":"a","status":"done","label":"Corte"},
            {"key":"b","status":"paused","label":"Solda"},
            {"key":"c","status":"done","label":"Pintura","problem":true}]})");
        // The colours of a problem, a finished and a paused card, each as edge and fill. The
        // second queue holds the same three looks in another order, so its cards answer to entries
        // 1, 2 and 0: a picture picked by place in the queue instead of by look would fail there.
        const QList<QList<QColor>> expected{{QColor(0xFFDC2626), QColor(0xFFFEF2F2)},
                                            {QColor(0xFF16A34A), QColor(0xFFF0FDF4)},
                                            {QColor(0xFFD97706), QColor(0xFFFFF8EB)}};
        const QList<V2Item *> first = static_cast<V2Strip *>(before.get())->items();
        const QList<V2Item *> second = static_cast<V2Strip *>(after.get())->items();
        // The quarter pixel in the middle asks for a card that does not sit on whole pixels. Going
        // back to 10.0 afterwards checks that drawing it there has not spoilt what is laid down at
        // the first place.
        for (const qreal x : {10.0, 10.25, 10.0}) {
            QCOMPARE(colours(first[0], x), expected[0]);
            QCOMPARE(colours(first[1], x), expected[1]);
            QCOMPARE(colours(first[2], x), expected[2]);
            QCOMPARE(colours(second[0], x), expected[1]);
            QCOMPARE(colours(second[1], x), expected[2]);
            QCOMPARE(colours(second[2], x), expected[0]);
        }
    }

    void facesShowThreeThenACount()
    {
        const VaduMetrics m(1920, 1080);
        QList<OrderPerson> five;
        for (int i = 0; i < 5; ++i)
            five << OrderPerson::fromJson(obj(R"({"name":"P"})"));
        std::unique_ptr<V2Item> active(factory_v2::faces(m, five, true));
        QCOMPARE(itemsUnder<V2Box>(active.get(), QStringLiteral("fv2-face-active")).size(), 3);
        const auto more = itemsUnder<V2Box>(active.get(), QStringLiteral("fv2-faces-more"));
        QCOMPARE(more.size(), 1);
        QCOMPARE(textUnder(more[0]), QStringLiteral("+2"));
        // The faces overlap by 7 pixels: three take s - 7 each and the last circle, the one with
        // the count, takes its full width. Two faces without a count give (s - 7) + s by the same
        // rule, and no faces give an item of no size, so it takes no room in a line.
        const qreal s = m.av() * 0.66;
        QCOMPARE(active->size().width(), 3 * (s - 7) + s);

        std::unique_ptr<V2Item> two(factory_v2::faces(m, five.mid(0, 2), false));
        const auto faces = itemsUnder<V2Box>(two.get(), QStringLiteral("fv2-face-assigned"));
        QCOMPARE(faces.size(), 2);
        QVERIFY(!faces[0]->ring);
        QVERIFY(itemsUnder<V2Box>(two.get(), QStringLiteral("fv2-faces-more")).isEmpty());
        QCOMPARE(two->size().width(), (s - 7) + s);
        std::unique_ptr<V2Item> nobody(factory_v2::faces(m, {}, true));
        QCOMPARE(nobody->size(), QSizeF(0, 0));
    }

    // ---- chip and blink

    void toneChip_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("fill");
        // A count shows from 1 up; zero and negative ones leave the label by itself. Blue and an
        // empty tone share the slate fill.
        QTest::newRow("no count") << qint64(0) << "red"
                                  << "Corte" << QColor(0xFFFEE2E2);
        QTest::newRow("negative") << qint64(-1) << "amber"
                                  << "Corte" << QColor(0xFFFEF3C7);
        QTest::newRow("three") << qint64(3) << "green"
                               << "Corte 3" << QColor(0xFFDCFCE7);
        QTest::newRow("blue is slate") << qint64(0) << "blue"
                                       << "Corte" << QColor(0xFFE2E8F0);
        QTest::newRow("empty tone") << qint64(0) << ""
                                    << "Corte" << QColor(0xFFE2E8F0);
    }
    void toneChip()
    {
        QFETCH(qint64, count);
        QFETCH(QString, tone);
        QFETCH(QString, text);
        QFETCH(QColor, fill);
        VaduChipLook look(QStringLiteral("Corte"), tone, count);
        std::unique_ptr<V2Item> chip(v2Chip(look));
        auto *wrap = static_cast<V2Wrap *>(chip.get());
        // The chip is the modal's own box inside a wrapper, so the test looks through the wrapper
        // for it. The box draws itself, which is why its text is read from the item's data and its
        // colour from the top row of pixels, above the letters.
        auto *box = dynamic_cast<VaduModalBox *>(wrap->item());
        QVERIFY(box);
        QCOMPARE(box->data(0).toString(), text);
        QImage image(chip->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        box->paint(&painter, nullptr, nullptr);
        painter.end();
        QCOMPARE(image.pixelColor(int(chip->size().width() / 2), 1), fill);
    }

    void blinkFlipsAndStops()
    {
        KManualClock clock;
        QList<bool> built;
        // The builder runs once at construction, with false, and then at each flip, with the new
        // state. It refers to `built`, which must therefore outlive the holder.
        auto *blink = new factory_v2::Blink([&built](bool on) {
            built << on;
            return new V2Item;
        });
        QCOMPARE(built, QList<bool>{false});
        QVERIFY(!blink->on());
        // One millisecond before the 1200 ms are up nothing has flipped yet, and the next one
        // flips it. Deleting the holder has to end its timer as well: the 5 seconds that follow
        // would otherwise call a builder whose holder is gone.
        clock.advance(1199ms);
        QCOMPARE(built.size(), 1);
        clock.advance(1ms);
        QCOMPARE(built, (QList<bool>{false, true}));
        clock.advance(1200ms);
        QCOMPARE(built, (QList<bool>{false, true, false}));
        delete blink;
        clock.advance(5000ms);
        QCOMPARE(built.size(), 3);
    }

    void searchFindsThePeopleOfTheStages()
    {
        kjson::Object answer = page(5000, 4, 0);
        kjson::Object payload = kjson::object(kjson::at(answer, "payload"));
        boost::json::array cards = payload["cards"].as_array();
        // Three ways in which a stage names its people: objects of the assigned, a plain list of
        // names, and objects of those at work. The spelling differs in case each time, so the
        // search has to find all three whatever the case.
        const char *const people[] = {
            R"({"key":"weld","status":"in_progress","assigned_people":[{"name":"Ana Lima"}]})",
            R"({"key":"weld","status":"in_progress","assigned":["ANA LIMA"]})",
            R"({"key":"weld","status":"in_progress","active_people":[{"name":"ana lima"}]})",
        };
        for (int i = 0; i < 3; ++i)
            cards[i].as_object()["stages"] = boost::json::array{obj(people[i])};
        // The fourth lists her as its owner only.
        payload["cards"] = cards;
        answer["payload"] = payload;
        Rig rig(answer);
        rig.view->searchBox()->setText(QStringLiteral("ana"));
        QStringList codes;
        for (const factory_v2::Order &o : rig.view->shownCards())
            codes << o.card.code;
        QCOMPARE(codes, (QStringList{"OP-1", "OP-2", "OP-3"}));
        QCOMPARE(rig.view->resumeMs(), 5000);
    }

    void countAndChipFollowTheFilters()
    {
        Rig rig(page(5000, 12, 5));
        // The frame's root is taken once and used across the builds below. The items beneath it
        // are searched anew each time, since a build may replace them.
        QGraphicsItem *root = rig.view->frame()->root();
        QCOMPARE(rig.view->countText(), QStringLiteral("12"));
        QVERIFY(itemsUnder<V2Box>(root, QStringLiteral("fv2-filter-chip")).isEmpty());
        rig.view->setStatusFilter(QStringLiteral("overdue"));
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("5 / 12"));
        rig.view->setStatusFilter(QStringLiteral("missing"));
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("0 / 12"));
        QCOMPARE(textUnder(root, QStringLiteral("fv2-filter-chip-text")),
                 QStringLiteral("Sem tempo"));
        // The copy has no text for an empty board, so the item is there with nothing in it. The
        // comparison of texts cannot tell that from a missing item, and the next line counts it.
        QCOMPARE(textUnder(root, QStringLiteral("tv-v2-empty")), QString());
        QCOMPARE(itemsUnder<V2Text>(root, QStringLiteral("tv-v2-empty")).size(), 1);
        rig.view->setStatusFilter(FactoryV2View::kAll);
        rig.view->searchBox()->setText(QStringLiteral("  P-1 "));
        rig.view->flush();
        // The box holds "  P-1 " with blanks; trimmed, it is found inside OP-1, OP-10, OP-11 and
        // OP-12. The chip shows the trimmed search in quotes and in the case it was typed in.
        QCOMPARE(rig.view->countText(), QStringLiteral("4 / 12"));
        QCOMPARE(textUnder(root, QStringLiteral("fv2-filter-chip-text")), QStringLiteral("“P-1”"));
    }

    void aNewPageReplacesTheBoardsOrders()
    {
        Rig rig(page(5000, 12, 5));
        QGraphicsItem *root = rig.view->frame()->root();
        // The order codes on the board's page.
        const auto shown = [root] {
            QStringList codes;
            // The search is kept to the orders block because the lines of the people at work and
            // of the attention block carry codes as well. The list is sorted, so it says which
            // orders are on the page and not where they stand.
            const QList<V2Item *> board =
                itemsUnder<V2Item>(root, QStringLiteral("tv-v2-block-") + FactoryV2View::kOrders);
            if (board.size() != 1)
                return QStringList{QStringLiteral("no board")};
            for (V2Text *text : itemsUnder<V2Text>(board.constFirst())) {
                if (text->text().startsWith(u"OP-"))
                    codes << text->text();
            }
            codes.sort();
            return codes;
        };
        const QStringList first = shown();
        QVERIFY2(first.size() > 3, qPrintable(first.join(u',')));
        // The lines of every build share the page's orders until another page comes.
        rig.view->refreshLines();
        rig.view->flush();
        QCOMPARE(shown(), first);
        rig.source.answer = page(5000, 3, 0);
        kAwait(rig.view->load());
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("3"));
        const QList<V2Box *> pill = itemsUnder<V2Box>(root, QStringLiteral("fv2-orders-count"));
        QCOMPARE(pill.size(), 1);
        QCOMPARE(textUnder(pill.constFirst()), QStringLiteral("3"));
        QCOMPARE(shown(),
                 (QStringList{"OP-1 Guarda-corpo", "OP-2 Guarda-corpo", "OP-3 Guarda-corpo"}));
    }

    void searchFollowsANewPage()
    {
        Rig rig(page(5000, 12, 0));
        rig.view->searchBox()->setText(QStringLiteral("op-1"));
        rig.view->flush();
        // OP-1, OP-10, OP-11 and OP-12.
        QCOMPARE(rig.view->countText(), QStringLiteral("4 / 12"));
        // The same search looks through the new page's orders, not the old page's.
        rig.source.answer = page(5000, 3, 0);
        kAwait(rig.view->load());
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("1 / 3"));
        QCOMPARE(rig.view->shownCards().size(), 1);
        QCOMPARE(rig.view->shownCards().constFirst().card.code, QStringLiteral("OP-1"));
    }

    void processFilterOutlivesItsProcess()
    {
        kjson::Object answer = pageWith(
            R"({"processes":[{"key":"cut","label":"Corte"},{"key":"weld","label":"Solda"}]})",
            page(5000, 3, 0));
        Rig rig(answer);
        QComboBox *picker = rig.view->processPicker();
        // One entry for all processes and one for each of the two. The first has no text because
        // the copy brings none for it.
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->itemText(0), QString());
        QCOMPARE(picker->focusPolicy(), Qt::ClickFocus);
        // Every order's weld stage runs; their cut stage is done.
        rig.view->setProcessFilter(QStringLiteral("cut"));
        rig.view->flush();
        QCOMPARE(rig.view->shownCards().size(), 0);
        rig.view->setProcessFilter(QStringLiteral("weld"));
        rig.view->flush();
        QCOMPARE(rig.view->shownCards().size(), 3);
        QCOMPARE(picker->currentText(), QStringLiteral("Solda"));
        rig.source.answer =
            pageWith(R"({"processes":[{"key":"cut","label":"Corte"}]})", page(5000, 3, 0));
        kDetach(rig.view->load(), QStringLiteral("test"));
        QVERIFY(kSettle());
        rig.view->flush();
        QCOMPARE(rig.view->processFilter(), QStringLiteral("weld"));
        // The picker has no entry for the process any more and falls back to the first one, but
        // the filter itself stays. The summary then shows the bare key, as the label went with the
        // process, and the orders are still filtered by it.
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(rig.view->filterSummary(), QStringLiteral("weld"));
        QCOMPARE(rig.view->shownCards().size(), 3);
    }

    // A build with the same processes leaves the picker's entries as they stand (each entry
    // added lays the picker out again); other processes replace them.
    void aRebuildKeepsThePickersEntries()
    {
        kjson::Object answer = pageWith(
            R"({"processes":[{"key":"cut","label":"Corte"},{"key":"weld","label":"Solda"}]})",
            page(5000, 3, 0));
        Rig rig(answer);
        QComboBox *picker = rig.view->processPicker();
        rig.view->setProcessFilter(QStringLiteral("weld"));
        rig.view->flush();
        int added = 0;
        // Counting the rows put into the model catches a list that is cleared and filled with the
        // same entries again, which the count and the texts by themselves would not show.
        connect(picker->model(), &QAbstractItemModel::rowsInserted, this, [&added] { ++added; });
        rig.view->refreshLines();
        rig.view->flush();
        QCOMPARE(added, 0);
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->currentText(), QStringLiteral("Solda"));
        rig.view->setProcessFilter(FactoryV2View::kAll);
        rig.view->flush();
        QCOMPARE(added, 0);
        QCOMPARE(picker->currentIndex(), 0);

        rig.source.answer = pageWith(
            R"({"processes":[{"key":"cut","label":"Corte"},{"key":"bend","label":"Dobra"}]})",
            page(5000, 3, 0));
        kDetach(rig.view->load(), QStringLiteral("test"));
        QVERIFY(kSettle());
        rig.view->flush();
        QVERIFY(added > 0);
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->itemText(2), QStringLiteral("Dobra"));
        QCOMPARE(picker->itemData(2).toString(), QStringLiteral("bend"));
    }

    void aSearchLaysOutTheBoardAloneAsAFreshBoardShows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("builds");
        // `kept`: the order whose line stays on show and keeps its item.
        QTest::newRow("a narrower search") << "" << 0 << "op-1"
                                           << "OP-1" << 0;
        QTest::newRow("a wider search") << "op-12" << 0 << "op-1"
                                        << "OP-12" << 0;
        QTest::newRow("nothing found") << "op-1" << 0 << "zz"
                                       << "" << 0;
        QTest::newRow("the search cleared") << "op-2" << 0 << ""
                                            << "" << 0;
        QTest::newRow("from the board's second page") << "" << 1 << "op-2"
                                                      << "" << 0;
        // The -1 puts the block of people at work on its second page instead of the orders. A
        // search sends all blocks back to their first page, and a change in a side block cannot be
        // done by laying out the orders alone, so this row expects one full build.
        QTest::newRow("a side block on its second page") << "" << -1 << "op-2"
                                                         << "" << 1;
    }
    void aSearchLaysOutTheBoardAloneAsAFreshBoardShows()
    {
        QFETCH(QString, before);
        QFETCH(int, startPage);
        QFETCH(QString, after);
        QFETCH(QString, kept);
        QFETCH(int, builds);
        // The header clock shows seconds: both pictures are taken at one time.
        KWallClock::standAt(
            QDateTime::fromString(QStringLiteral("2027-01-02T03:04:05Z"), Qt::ISODate)
                .toMSecsSinceEpoch());
        // The guard runs on each way out of the test, a failed check included, so the stopped wall
        // clock does not reach the tests that follow.
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        // 30 orders (10 late) over several pages; 12 people at work fill two pages of "now".
        kjson::Object answer = page(5000, 30, 10);
        {
            kjson::Object payload = kjson::object(kjson::at(answer, "payload"));
            boost::json::array working = payload["now_working"].as_array();
            // The three people are repeated in turn until there are twelve, enough for a second
            // page in that block.
            while (working.size() < 12)
                working.push_back(working.at(working.size() % 3));
            payload["now_working"] = working;
            answer["payload"] = payload;
        }
        QImage searched;
        {
            Rig rig(answer);
            rig.view->searchBox()->setText(before);
            rig.view->flush();
            if (startPage > 0) {
                rig.view->pageBy(startPage);
                rig.view->flush();
                QCOMPARE(rig.ordersPage(), startPage);
            } else if (startPage < 0) {
                QVERIFY(rig.view->findBlock(FactoryV2View::kNow)->pageCount() >= 2);
                // Setting the page on the block changes the state alone. The rebuild and the flush
                // are what bring the second page into the scene before the search starts.
                rig.view->block(FactoryV2View::kNow).page = 1;
                rig.view->rebuild();
                rig.view->flush();
            }
            QGraphicsItem *keptLine = kept.isEmpty() ? nullptr : orderLineOf(*rig.view, kept);
            QVERIFY(kept.isEmpty() || keptLine);
            const QList<V2Item *> tiles =
                itemsUnder<V2Item>(rig.view->frame()->root(), QStringLiteral("fv2-kpis"));
            QCOMPARE(tiles.size(), 1);
            const int built = rig.view->frame()->buildCount();
            // The picture itself is not used. Taking it hides the embedded widgets and paints the
            // board once, so the search that follows changes a board that has already been drawn.
            boardPicture(*rig.view);
            rig.view->searchBox()->setText(after);
            rig.view->flush();
            QCOMPARE(rig.view->frame()->buildCount(), built + builds);
            QCOMPARE(rig.ordersPage(), 0);
            if (builds == 0) {
                // The rest of the screen stands as it was built.
                QCOMPARE(itemsUnder<V2Item>(rig.view->frame()->root(), QStringLiteral("fv2-kpis")),
                         tiles);
            }
            if (keptLine)
                QCOMPARE(orderLineOf(*rig.view, kept), keptLine);
            searched = boardPicture(*rig.view);
        }
        Rig fresh(answer);
        {
            // With its signals blocked the box takes the text without starting a search of its
            // own. The board is then laid out whole by refreshLines(), which gives a picture that
            // owes nothing to the quicker way under test.
            const QSignalBlocker quiet(fresh.view->searchBox());
            fresh.view->searchBox()->setText(after);
        }
        fresh.view->refreshLines();
        fresh.view->flush();
        const QImage shown = boardPicture(*fresh.view);
        QCOMPARE(searched.size(), shown.size());
        QVERIFY(searched == shown);
    }

    void tintedLinesPaintAsOneFill_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
    }

    void tintedLinesPaintAsOneFill()
    {
        // Running and overdue lines fade from their tint: the board painted to the screen shows
        // the pixels the same scene shows drawn straight into a picture, where every element
        // paints all of itself with no repaint's region to go by.
        QFETCH(QSize, size);
        Rig rig(page(5000, 12, 4), size);
        kDrainEvents();
        const QImage shown = boardPicture(*rig.view);
        QImage drawn(shown.size(), QImage::Format_RGB32);
        // The black ground shows through wherever the scene paints nothing, so a gap counts as a
        // difference. The render hints are copied from the frame, as other smoothing would change
        // edges and text. boardPicture() has already hidden the embedded widgets, so they are
        // missing from both pictures.
        drawn.fill(Qt::black);
        {
            QPainter painter(&drawn);
            painter.setRenderHints(rig.view->frame()->renderHints());
            rig.view->frame()->render(&painter, QRectF(drawn.rect()),
                                      rig.view->frame()->viewport()->rect());
        }
        QCOMPARE(drawn.size(), shown.size());
        // The differing pixels are counted instead of comparing the images as a whole, so a
        // failure tells how far apart they are.
        qsizetype differ = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != drawn.pixel(x, y);
        }
        QCOMPARE(differ, 0);
    }

    void aClockReachingTenHoursShowsWhatAFreshBoardShows()
    {
        // A running stage's clock goes from "9:59:59" to "10:00:00" and gains a figure: the
        // ticked board shows what the board laid out anew at that second shows.
        kjson::Object answer = page(5000, 8, 2);
        kjson::Object &third = answer["payload"].as_object()["cards"].as_array()[2].as_object();
        kjson::Object &stage = third["stages"].as_array()[1].as_object();
        stage["status"] = "in_progress";
        // The start lies ten hours less two seconds back, so the clock reads 9:59:58 at kNow,
        // 9:59:59 after one tick and 10:00:00 after two. The objects are changed in place through
        // references into `answer`, before the Rig takes its copy.
        stage["run_since_ms"] = kNow - 10 * 3'600'000 + 2'000;
        Rig rig(answer);
        kDrainEvents();
        rig.tick(2);
        kDrainEvents();
        const QImage ticked = boardPicture(*rig.view);
        rig.view->refreshLines();
        rig.view->flush();
        kDrainEvents();
        QVERIFY(ticked == boardPicture(*rig.view));
    }

    void aNewAnswerPaintsAsAFreshBoard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inPlace");
        // `kept`: whether the line of OP-2 (the same in both answers) keeps its item.
        QTest::addColumn<bool>("kept");
        // In place means that the frame's build count does not move. Adding or removing an order,
        // another key figure or another text leads to a build, and the line of OP-2 outlives all
        // of these but the last: a changed text may stand in any line.
        QTest::newRow("the same answer") << "same" << true << true;
        QTest::newRow("one order changed") << "order" << true << true;
        QTest::newRow("a minute later, people at work") << "later" << true << true;
        QTest::newRow("an order added") << "added" << false << true;
        QTest::newRow("an order removed") << "removed" << false << true;
        QTest::newRow("a key figure changed") << "kpi" << false << true;
        QTest::newRow("another text") << "copy" << false << false;
    }
    void aNewAnswerPaintsAsAFreshBoard()
    {
        // A board that took in a new answer shows what a board built on that answer shows,
        // pixel for pixel: a line kept for an order that reads the same stands for no changed
        // order, and its live figures count from the new answer.
        QFETCH(QString, change);
        QFETCH(bool, inPlace);
        QFETCH(bool, kept);
        // The header shows the wall clock, so it is stopped for both boards; otherwise the seconds
        // between the two pictures would make them differ.
        KWallClock::standAt(kNow + 600'000);
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        kjson::Object before = page(5000, 8, 2);
        {
            // Two people at work on the third order's running stage.
            kjson::Object &payload = before["payload"].as_object();
            payload["kpi"] = obj(R"({"in_progress":8,"overdue":2})");
            kjson::Object &third = payload["cards"].as_array()[2].as_object();
            kjson::Object &stage = third["stages"].as_array()[1].as_object();
            stage["active_people"] = boost::json::array{obj(R"({"name":"Rui","initial":"R"})"),
                                                        obj(R"({"name":"Ana","initial":"A"})")};
            stage["active_count"] = 2;
            // Ten minutes of running with two people, on top of 30 worked minutes. These figures
            // are live, so the row that moves `now_ms` on by a minute changes what they count from
            // without any other field changing.
            stage["run_since_ms"] = kNow - 600'000;
            stage["worked_minutes"] = 30;
            stage["planned_minutes"] = 120;
            third["running_people"] = 2;
        }
        kjson::Object after = before;
        kjson::Object &payload = after["payload"].as_object();
        boost::json::array &cards = payload["cards"].as_array();
        if (change == "order") {
            // 150 worked and 90 remaining still add up to the 240 planned, so the order stays
            // consistent and differs in its progress alone.
            cards[0].as_object()["worked_minutes"] = 150;
            cards[0].as_object()["remaining_minutes"] = 90;
        } else if (change == "later") {
            payload["now_ms"] = kNow + 60'000;
        } else if (change == "added") {
            cards.push_back(order(9));
        } else if (change == "removed") {
            cards.erase(cards.begin() + 5);
        } else if (change == "kpi") {
            payload["kpi"] = obj(R"({"in_progress":7,"overdue":2})");
        } else if (change == "copy") {
            after["copy"].as_object()["c_hours"] = "Tempo";
        }
        QImage taken;
        {
            Rig rig(before);
            // A guarded pointer, because the new answer may delete the line. It then turns null,
            // and a new line that happens to get the old address is not taken for the kept one.
            const QPointer<QGraphicsObject> second =
                dynamic_cast<QGraphicsObject *>(orderLineOf(*rig.view, QStringLiteral("OP-2")));
            QVERIFY(second);
            const int built = rig.view->frame()->buildCount();
            kDrainEvents();
            QWidget *viewport = rig.view->frame()->viewport();
            // Taken before the region is recorded, since a picture of the viewport paints all of
            // it. For the same reason the region is copied and the filter removed before the
            // second picture.
            const QImage shownBefore = boardPicture(*rig.view);
            KPaintedRegion painted(viewport);
            rig.source.answer = after;
            kAwait(rig.view->load());
            // Flush and event loop go round twice, so that work the first round leaves behind is
            // done and its painting recorded before the board is judged.
            rig.view->flush();
            kDrainEvents();
            rig.view->flush();
            kDrainEvents();
            QCOMPARE(rig.view->frame()->buildCount() == built, inPlace);
            QCOMPARE(second && orderLineOf(*rig.view, QStringLiteral("OP-2")) == second.data(),
                     kept);
            // What the view repainted (a picture taken of it paints it whole).
            const QRegion repainted = painted.region;
            viewport->removeEventFilter(&painted);
            taken = boardPicture(*rig.view);
            // What the wall shows changes only where the view repainted.
            QCOMPARE(taken.size(), shownBefore.size());
            for (int y = 0; y < taken.height(); ++y) {
                for (int x = 0; x < taken.width(); ++x) {
                    // A pixel that differs between the pictures but lies outside the repainted
                    // region would stay stale on a real screen, even though the second picture,
                    // painted whole, looks right.
                    if (taken.pixel(x, y) != shownBefore.pixel(x, y) && !repainted.contains({x, y}))
                        QFAIL(
                            qPrintable(QStringLiteral("(%1, %2) changed unpainted").arg(x).arg(y)));
                }
            }
            if (inPlace) {
                // An answer taken in place repaints what changed, not the board.
                const QRect all = viewport->rect();
                qint64 area = 0;
                for (const QRect &rect : repainted)
                    area += qint64(rect.width()) * rect.height();
                // The rectangles of a region do not overlap, so their sum is its area. Less than a
                // fifth of the viewport may be repainted; on 1920 x 1080 pixels that is under
                // 414,720.
                QVERIFY2(area * 5 < qint64(all.width()) * all.height(),
                         qPrintable(QString::number(area)));
            }
        }
        Rig fresh(after);
        kDrainEvents();
        fresh.view->flush();
        const QImage shown = boardPicture(*fresh.view);
        QCOMPARE(taken.size(), shown.size());
        QVERIFY(taken == shown);
    }

    void aRebuildAfterANewAnswerPaintsAsAFreshBoard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QSize>("size");
        // The narrow size runs the same four changes through a tall, slim board, where the lines
        // get another layout than on the wide one.
        for (const QSize size : {QSize(1920, 1080), QSize(420, 860)}) {
            const QByteArray wide = QByteArray::number(size.width());
            QTest::newRow("orders added, " + wide) << "added" << size;
            QTest::newRow("orders removed, " + wide) << "removed" << size;
            QTest::newRow("orders reordered, " + wide) << "reordered" << size;
            QTest::newRow("all three, " + wide) << "all" << size;
        }
    }
    void aRebuildAfterANewAnswerPaintsAsAFreshBoard()
    {
        // A board that took in a new answer and was then built again whole (a filter, a relay
        // of its lines) shows what a board built on that answer shows, pixel for pixel: its
        // tinted, running, paused and overdue lines land on other rows of the board.
        QFETCH(QString, change);
        QFETCH(QSize, size);
        KWallClock::standAt(kNow + 600'000);
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        kjson::Object before = page(5000, 9, 3);
        {
            boost::json::array &cards = before["payload"].as_object()["cards"].as_array();
            // Together with the three late orders and the running ones, a paused order and one
            // with a problem put every kind of tint on the board, so a line that keeps the look of
            // the row's former order shows up.
            cards[4].as_object()["status"] = "paused";
            cards[6].as_object()["problem"] = true;
        }
        kjson::Object after = before;
        boost::json::array &cards = after["payload"].as_object()["cards"].as_array();
        if (change == "added" || change == "all") {
            // The order of the steps decides the result. With "all" the list is 1, 10, 2, 3 to 9,
            // 11 after the additions; dropping index 3 and then the first removes OP-3 and OP-1,
            // and the reversal gives 11, 9, 8, 7, 6, 5, 4, 2, 10. The higher index is erased
            // first, so that it still means the place it names.
            cards.insert(cards.begin() + 1, order(10, QStringLiteral("paused")));
            cards.push_back(order(11, QStringLiteral("in_progress"), true));
        }
        if (change == "removed" || change == "all") {
            cards.erase(cards.begin() + 3);
            cards.erase(cards.begin());
        }
        if (change == "reordered" || change == "all")
            std::reverse(cards.begin(), cards.end());
        QImage rebuilt;
        {
            Rig rig(before, size);
            kDrainEvents();
            rig.source.answer = after;
            kAwait(rig.view->load());
            rig.view->flush();
            kDrainEvents();
            rig.view->refreshLines();
            rig.view->flush();
            kDrainEvents();
            rebuilt = boardPicture(*rig.view);
        }
        Rig fresh(after, size);
        kDrainEvents();
        fresh.view->flush();
        const QImage shown = boardPicture(*fresh.view);
        QCOMPARE(rebuilt.size(), shown.size());
        QVERIFY(rebuilt == shown);
    }

    void escapeOnlyLeavesTheSearchBox()
    {
        Rig rig;
        QLineEdit *box = rig.view->searchBox();
        box->setText(QStringLiteral("op"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(QCoreApplication::sendEvent(box, &escape));
        // The box has to accept the key, or it would travel on and could be taken as the remote's
        // back. The typed text stays, and the filter with it.
        QVERIFY(escape.isAccepted());
        QCOMPARE(box->text(), QStringLiteral("op"));
        QVERIFY(!box->hasFocus());
    }

    // A label too long for its tile takes a second line, cut there with an ellipsis, inside the
    // tile; a short one stays on one line.
    void tileLabelsTakeTwoLines()
    {
        kjson::Object answer = pageWith(R"({"kpi":{"all":30,"paused":2}})");
        kjson::Object copy = kjson::object(kjson::at(answer, "copy"));
        copy["paused"] = "Ordens paradas à espera de material, de ferramenta ou de uma decisão";
        copy["all"] = "Todas";
        answer["copy"] = copy;
        Rig rig(answer);
        QGraphicsItem *root = rig.view->frame()->root();
        const auto labelOf = [&](const QString &key) {
            const QList<PeopleParagraph *> found =
                itemsUnder<PeopleParagraph>(tile(root, key), QStringLiteral("fv2-tile-label"));
            // Exactly one label is expected in a tile, so none and several both give null and fail
            // the check at the caller.
            return found.size() == 1 ? found.first() : nullptr;
        };
        PeopleParagraph *paused = labelOf(QStringLiteral("paused"));
        QVERIFY(paused);
        QCOMPARE(paused->lines().size(), 2);
        QVERIFY(paused->cut());
        QVERIFY(paused->lines().last().endsWith(QChar(0x2026)));
        V2Box *box = tile(root, QStringLiteral("paused"));
        // The label's rectangle is brought into the tile's coordinates, where the tile runs from 0
        // to its height. Two lines that fit the label but hang out of the tile would pass without
        // this.
        const QRectF inTile = paused->mapRectToItem(box, QRectF(QPointF(), paused->size()));
        QVERIFY(inTile.top() >= 0 && inTile.bottom() <= box->size().height());
        PeopleParagraph *all = labelOf(QStringLiteral("all"));
        QVERIFY(all);
        QCOMPARE(all->lines(), QStringList{"Todas"});
    }

    void tilesFilterAndShowTheirState()
    {
        // The overdue figure arrives as text and still shows as 7. The tile for people has a
        // figure but no filter behind it, so it cannot be tapped.
        Rig rig(pageWith(R"({"kpi":{"all":30,"overdue":"7","people":4}})"));
        QGraphicsItem *root = rig.view->frame()->root();
        QCOMPARE(textUnder(tile(root, QStringLiteral("overdue")), QStringLiteral("fv2-tile-value")),
                 QStringLiteral("7"));
        QCOMPARE(textUnder(tile(root, QStringLiteral("people")), QStringLiteral("fv2-tile-value")),
                 QStringLiteral("4"));
        QVERIFY(!tile(root, QStringLiteral("people"))->tappable());
        rig.view->pageBy(1);
        tile(root, QStringLiteral("overdue"))->tap();
        rig.view->flush();
        // Looked up again after the flush, since the tap led to a build. The chosen tile turns
        // dark, so glyph, label and value all have to turn light with it to stay readable.
        V2Box *overdue = tile(root, QStringLiteral("overdue"));
        QCOMPARE(overdue->fill, QColor(0xFF10264C));
        QCOMPARE(itemsUnder<V2Glyph>(overdue, QStringLiteral("fv2-tile-glyph"))[0]->color(),
                 QColor(Qt::white));
        QCOMPARE(itemsUnder<PeopleParagraph>(overdue, QStringLiteral("fv2-tile-label"))[0]
                     ->style()
                     .color,
                 QColor(0xFFDBEAFE));
        QCOMPARE(itemsUnder<V2Text>(overdue, QStringLiteral("fv2-tile-value"))[0]->style().color,
                 QColor(Qt::white));
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        for (const QString &id :
             {FactoryV2View::kOrders, FactoryV2View::kNow, FactoryV2View::kAttention})
            QCOMPARE(rig.view->findBlock(id)->page, 0);
        rig.tick();
        QCOMPARE(rig.view->statusText(), QStringLiteral("Volta em 4s"));
        // A second tap on the chosen tile does not switch the filter off. It is activity all the
        // same and takes the countdown from 4000 back to 5000 ms.
        tile(root, QStringLiteral("overdue"))->tap();
        QCOMPARE(rig.view->statusFilter(), QStringLiteral("overdue"));
        QCOMPARE(rig.view->resumeMs(), 5000);
    }

    void rightWalksTheSixFilterTiles()
    {
        Rig rig;
        rig.view->remoteKey(VaduKey::down);
        rig.view->remoteKey(VaduKey::up);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kKpis);
        // Six presses for six tiles: the last stops at cell 5 and neither wraps nor leaves the
        // block. The tile for people is no filter and is not part of the walk, so the cursor's
        // thick border ends on the problem tile.
        for (int i = 0; i < 6; ++i)
            rig.view->remoteKey(VaduKey::right);
        QCOMPARE(rig.view->cursor()->block, FactoryV2View::kKpis);
        QCOMPARE(rig.view->cursor()->cell, 5);
        rig.view->flush();
        QCOMPARE(tile(rig.view->frame()->root(), QStringLiteral("problem"))->borderWidth, 3.0);
    }

    void noticesBlinkOrStayAmber()
    {
        Rig rig(pageWith(R"({"notices":[{"type":"urgent","message":"Parada"},
                                        {"type":"stock","message":"Tinta"}]})"));
        QGraphicsItem *root = rig.view->frame()->root();
        const QList<factory_v2::Blink *> blinks =
            itemsUnder<factory_v2::Blink>(root, QStringLiteral("fv2-notice-blink"));
        QCOMPARE(blinks.size(), 1);
        auto fillOf = [](factory_v2::Blink *blink) {
            return static_cast<V2Box *>(blink->child())->fill;
        };
        QCOMPARE(fillOf(blinks[0]), QColor(0xFFDC2626));
        // One flip of the blink. The child is read anew through the holder each time, because a
        // flip builds another item and the earlier one must not be used again.
        rig.clock.advance(1200ms);
        QCOMPARE(fillOf(blinks[0]), QColor(0xFFB91C1C));
        QCOMPARE(itemsUnder<V2Glyph>(blinks[0])[0]->icon().codepoint, char32_t(0xF071));
        QCOMPARE(itemsUnder<V2Glyph>(blinks[0])[0]->color(), QColor(Qt::white));
        const QList<V2Box *> bars = itemsUnder<V2Box>(root, QStringLiteral("fv2-notice"));
        V2Box *stock = nullptr;
        for (V2Box *bar : bars) {
            // Both notices use a box of the same name. The one that blinks is a child of a Blink
            // holder, so the box with any other parent is the still one.
            if (!dynamic_cast<factory_v2::Blink *>(bar->parentItem()))
                stock = bar;
        }
        QVERIFY(stock);
        QCOMPARE(stock->fill, QColor(0xFFFEF3C7));
        QCOMPARE(textUnder(stock, QStringLiteral("fv2-notice-label")), QStringLiteral("stock"));
        QCOMPARE(itemsUnder<V2Text>(stock, QStringLiteral("fv2-notice-label"))[0]->style().color,
                 QColor(0xFF92400E));
    }

    void frameSizesShowTheirFooter_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("high");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
        QTest::newRow("1280x720") << QSize(1280, 720) << false;
    }

    void frameSizesShowTheirFooter()
    {
        QFETCH(QSize, size);
        QFETCH(bool, high);
        Rig rig(page(), size);
        QGraphicsItem *root = rig.view->frame()->root();
        // The footer's texts are there once on the high screen and not at all on the low one,
        // hence the boolean used as a count.
        QCOMPARE(itemsUnder<V2Text>(root, QStringLiteral("fv2-legend-word")).size(), int(high));
        QCOMPARE(itemsUnder<V2Text>(root, QStringLiteral("fv2-method")).size(), int(high));
        QCOMPARE(itemsUnder<V2Text>(root, QStringLiteral("tv-v2-hint")).size(), int(high));
        // The host made by Rig has no way to open an address, and without it the link is not
        // offered. v1LinkHandsTheHostItsPath covers the other side.
        QVERIFY(itemsUnder<V2Box>(root, QStringLiteral("fv2-v1")).isEmpty());
        if (high) {
            const V2Block *orders = rig.view->findBlock(FactoryV2View::kOrders);
            QVERIFY(orders->lines.size() > 1);
            QVERIFY(std::abs(orders->lines[0].height - 129.9) < 0.05);
        } else {
            QCOMPARE(factory_v2::cols(rig.view->frame()->metrics()).due, 89.6);
        }
    }

    void v1LinkHandsTheHostItsPath()
    {
        Rig rig;
        QStringList opened;
        VaduHost host;
        host.openUrl = [&opened](const QString &url) { opened << url; };
        // The language changes together with the host, so the path has to carry the new "jp" and
        // not the "pt" the view was made with. Settling and flushing come first, because the link
        // appears with the next build.
        rig.view->configure(QStringLiteral("jp"), host);
        QVERIFY(kSettle());
        rig.view->flush();
        const QList<V2Box *> links =
            itemsUnder<V2Box>(rig.view->frame()->root(), QStringLiteral("fv2-v1"));
        QCOMPARE(links.size(), 1);
        links[0]->tap();
        QCOMPARE(opened, QStringList{"/factory_tv.php?tv=1&screen_lang=jp"});
    }

    void pagingButtonsWrapAndLabel()
    {
        Rig one(page(5000, 2, 0));
        QCOMPARE(one.view->pageLabel(), QString());
        one.view->pageBy(1);
        QCOMPARE(one.ordersPage(), 0);
        Rig rig(page(5000, 30, 0));
        const int pages = rig.ordersPages();
        QVERIFY(pages >= 2);
        for (int i = 1; i < pages; ++i)
            rig.view->pageBy(1);
        rig.view->flush();
        // QString::arg fills both places of "%1" with the same number, so this reads for example
        // "3 / 3". The label counts from 1 and the next tap wraps it to 1; with a single page
        // there is no label at all.
        QCOMPARE(rig.view->pageLabel(), QStringLiteral("%1 / %1").arg(pages));
        itemsUnder<V2Box>(rig.view->frame()->root(), QStringLiteral("fv2-page-next"))[0]->tap();
        rig.view->flush();
        QCOMPARE(rig.view->pageLabel(), QStringLiteral("1 / %1").arg(pages));
    }

    void attentionAndLineColours()
    {
        Rig rig(
            pageWith(R"({"attention":[{"id":1,"problem":false,"overdue":true,"paused_since_ms":0},
            {"id":2,"problem":true,"problem_since_ms":1799992800000}],
            "now_working":[{"id":3,"person":{"name":"Rui"},"since_ms":1799996275000,"since_hm":"07:58"}]})"));
        QGraphicsItem *root = rig.view->frame()->root();
        const QList<V2Row *> need = itemsUnder<V2Row>(root, QStringLiteral("fv2-attention-line"));
        QCOMPARE(need.size(), 2);
        QVERIFY(itemsUnder<V2Item>(need[0], QStringLiteral("fv2-clock")).isEmpty());
        QCOMPARE(textUnder(itemsUnder<V2Item>(need[1], QStringLiteral("fv2-clock"))[0]),
                 QStringLiteral("2h00m"));
        const QList<V2Row *> now = itemsUnder<V2Row>(root, QStringLiteral("fv2-now-line"));
        QCOMPARE(now.size(), 1);
        QCOMPARE(textUnder(itemsUnder<V2Item>(now[0], QStringLiteral("fv2-clock"))[0]),
                 QStringLiteral("1:02:05"));
        rig.tick();
        QCOMPARE(textUnder(itemsUnder<V2Item>(now[0], QStringLiteral("fv2-clock"))[0]),
                 QStringLiteral("1:02:06"));
    }

    void statusFiltersKeepTheirOrders_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("all") << "all" << QStringList{"R", "P", "PL", "CP", "RX", "M"};
        // Only an exact "paused"; a paused order that is late passes both filters.
        QTest::newRow("paused") << "paused" << QStringList{"P", "PL"};
        // Order CP is written as "Paused" with the text "true" for overdue. Neither is read
        // loosely, so it passes no filter but "all". The running order with a problem passes both
        // of its filters, as the groups are not exclusive.
        QTest::newRow("overdue") << "overdue" << QStringList{"PL"};
        QTest::newRow("in_progress") << "in_progress" << QStringList{"R", "RX"};
        QTest::newRow("problem") << "problem" << QStringList{"RX"};
        QTest::newRow("missing") << "missing" << QStringList{"M"};
    }

    void statusFiltersKeepTheirOrders()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        Rig rig(pageWith(R"({"cards":[
            {"id":1,"code":"R","status":"in_progress"},
            {"id":2,"code":"P","status":"paused"},
            {"id":3,"code":"PL","status":"paused","overdue":true},
            {"id":4,"code":"CP","status":"Paused","overdue":"true"},
            {"id":5,"code":"RX","status":"in_progress","problem":true},
            {"id":6,"code":"M","status":"not_started","missing":true}]})"));
        rig.view->setStatusFilter(filter);
        rig.view->flush();
        QCOMPARE(shownCodes(*rig.view), codes);
        // When the filter keeps all six orders the count is a plain "6"; the form with the total
        // comes up once some are left out.
        QCOMPARE(rig.view->countText(), codes.size() == 6
                                            ? QStringLiteral("6")
                                            : QStringLiteral("%1 / 6").arg(codes.size()));
    }

    void processFilterWantsAnOpenStage()
    {
        // A stage counts as open unless it is done, so the paused weld stage keeps its order. The
        // others drop out because their weld stage is done, because they have none, because they
        // list no stages, or because `stages` is an object where a list is expected, which reads
        // as no stages.
        Rig rig(pageWith(R"({"processes":[{"key":"weld","label":"Solda"}],"cards":[
            {"id":1,"code":"OPEN","stages":[{"key":"cut","status":"done"},
                                             {"key":"weld","status":"paused"}]},
            {"id":2,"code":"DONE","stages":[{"key":"weld","status":"done"},
                                             {"key":"paint","status":"in_progress"}]},
            {"id":3,"code":"NONE","stages":[{"key":"cut","status":"in_progress"}]},
            {"id":4,"code":"BARE"},
            {"id":5,"code":"ODD","stages":{"key":"weld","status":"in_progress"}}]})"));
        rig.view->setProcessFilter(QStringLiteral("weld"));
        rig.view->flush();
        QCOMPARE(shownCodes(*rig.view), QStringList{"OPEN"});
        QCOMPARE(rig.view->countText(), QStringLiteral("1 / 5"));
        QCOMPARE(textUnder(rig.view->frame()->root(), QStringLiteral("fv2-filter-chip-text")),
                 QStringLiteral("Solda"));
    }

    void searchSpansThePartsAndResetsThePages()
    {
        Rig rig(page(5000, 30, 0));
        QVERIFY(rig.ordersPages() >= 2);
        rig.view->pageBy(1);
        rig.tick(2);
        QCOMPARE(rig.ordersPage(), 1);
        QCOMPARE(rig.view->resumeMs(), 3000);
        // The searched parts are joined with spaces: client then the first stage's label.
        rig.view->searchBox()->setText(QStringLiteral("NORTE cor"));
        rig.view->flush();
        QCOMPARE(rig.view->shownCards().size(), 30);
        QCOMPARE(rig.ordersPage(), 0);
        QCOMPARE(rig.view->resumeMs(), 5000);
        rig.view->searchBox()->setText(QStringLiteral("norte lima"));
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("0 / 30"));
    }

    void emptyBoardShowsItsCopyAndGlyph()
    {
        kjson::Object top = page(5000, 12, 0);
        kjson::Object copy = kjson::object(kjson::at(top, "copy"));
        copy["empty"] = "Nada aqui";
        top["copy"] = copy;
        Rig rig(top);
        rig.view->setStatusFilter(QStringLiteral("overdue"));
        rig.view->flush();
        QCOMPARE(rig.view->countText(), QStringLiteral("0 / 12"));
        V2Item *orders = nullptr;
        // Other blocks may have an empty text of their own, so the first one with this wording is
        // taken, and its parent is the item that also holds the glyph.
        for (V2Text *text :
             itemsUnder<V2Text>(rig.view->frame()->root(), QStringLiteral("tv-v2-empty"))) {
            if (text->text() == u"Nada aqui" && !orders)
                orders = static_cast<V2Item *>(text->parentItem());
        }
        QVERIFY(orders);
        const QList<V2Glyph *> glyphs = itemsUnder<V2Glyph>(orders);
        QCOMPARE(glyphs.size(), 1);
        QCOMPARE(glyphs[0]->icon().codepoint, char32_t(0xF275));
    }

    void orderLinesTakeTheirColours_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("tint");
        const QColor none(Qt::white);
        // A problem outweighs the running state and has a stronger tint than a late order. Where
        // no accent is painted the expected colour is white, the ground that paintAlone() lays
        // down.
        QTest::newRow("problem running") << QByteArray(R"({"status":"in_progress","problem":true})")
                                         << QColor(0xFFDC2626) << QColor(0xFFFFE4E4);
        QTest::newRow("overdue") << QByteArray(R"({"status":"in_progress","overdue":true})")
                                 << QColor(0xFFDC2626) << QColor(0xFFFFF1F1);
        QTest::newRow("paused") << QByteArray(R"({"status":"paused"})") << QColor(0xFFF59E0B)
                                << none;
        QTest::newRow("running") << QByteArray(R"({"status":"in_progress"})") << QColor(0xFF2563EB)
                                 << QColor(0xFFEAF3FF);
        QTest::newRow("waiting") << QByteArray(R"({"status":"not_started"})") << none << none;
    }

    void orderLinesTakeTheirColours()
    {
        QFETCH(QByteArray, order);
        QFETCH(QColor, accent);
        QFETCH(QColor, tint);
        Rig rig(pageWith("{\"cards\":[" + order + "]}"));
        const QList<V2Row *> lines =
            itemsUnder<V2Row>(rig.view->frame()->root(), QStringLiteral("fv2-order-line"));
        QCOMPARE(lines.size(), 1);
        const QImage image = paintAlone(lines[0]);
        const int mid = image.height() / 2;
        // The accent is a narrow bar at the left edge, so it is read at x = 1 and the tint beside
        // it at x = 5. By then the fade has moved a little from its first colour, hence the
        // tolerance of 2 in each channel.
        QCOMPARE(image.pixelColor(1, mid), accent);
        // The tint starts at the left edge and is white from 45 % of the width on.
        const QColor start = image.pixelColor(5, mid);
        QVERIFY2(std::abs(start.red() - tint.red()) <= 2 &&
                     std::abs(start.green() - tint.green()) <= 2 &&
                     std::abs(start.blue() - tint.blue()) <= 2,
                 qPrintable(start.name()));
        QCOMPARE(image.pixelColor(image.width() / 2, mid), QColor(Qt::white));
    }

    void priorityRingsTheBadge()
    {
        Rig rig(pageWith(R"({"cards":[{"id":1,"exec":4,"priority":true},{"id":2,"exec":5}]})"));
        QList<QColor> above;
        for (V2Row *line :
             itemsUnder<V2Row>(rig.view->frame()->root(), QStringLiteral("fv2-order-line"))) {
            V2Item *badge = itemsUnder<V2Item>(line, QStringLiteral("fv2-exec")).value(0);
            QVERIFY(badge);
            // The margin of 4 moves the badge's top edge to row 4 of the picture, so row 2 lies
            // two pixels outside it. Without the margin the ring would fall off the picture and
            // both badges would look alike.
            const QImage image = paintAlone(badge, 4);
            // Two pixels over the badge's top edge, halfway along: on the ring or not.
            above << image.pixelColor(4 + int(badge->size().width() / 2), 2);
        }
        QCOMPARE(above, (QList<QColor>{QColor(0xFFF59E0B), QColor(Qt::white)}));
    }

    void sideLinesTheirEdgesAndClocks()
    {
        Rig rig(pageWith(R"({"attention":[
            {"id":1,"problem":false,"overdue":true,"paused_since_ms":0},
            {"id":2,"problem":true,"problem_since_ms":1799992800000},
            {"id":3,"paused_since_ms":1799999400000}],
            "now_working":[{"id":4,"person":{"name":"Rui"},"icon":"fa-fire","stage":"Solda",
                            "since_ms":0,"since_hm":"07:58"}]})"));
        QGraphicsItem *root = rig.view->frame()->root();
        const QList<V2Row *> need = itemsUnder<V2Row>(root, QStringLiteral("fv2-attention-line"));
        QCOMPARE(need.size(), 3);
        const QList<QColor> edges{QColor(0xFFDC2626), QColor(0xFFDC2626), QColor(0xFFF59E0B)};
        const QList<QColor> tints{QColor(Qt::white), QColor(0xFFFFE4E4), QColor(Qt::white)};
        for (int i = 0; i < 3; ++i) {
            const QImage image = paintAlone(need[i]);
            QCOMPARE(image.pixelColor(1, image.height() / 2), edges[i]);
            const QColor start = image.pixelColor(5, image.height() / 2);
            // Green alone tells the two tints apart: it is 228 in the problem's tint and 255 in
            // white, far more than the tolerance of 2.
            QVERIFY2(std::abs(start.green() - tints[i].green()) <= 2, qPrintable(start.name()));
        }
        QVERIFY(itemsUnder<V2Item>(need[0], QStringLiteral("fv2-clock")).isEmpty());
        V2Item *problem = itemsUnder<V2Item>(need[1], QStringLiteral("fv2-clock"))[0];
        QCOMPARE(itemsUnder<V2Glyph>(problem)[0]->icon().codepoint, char32_t(0xF071));
        QCOMPARE(itemsUnder<V2Glyph>(problem)[0]->color(), QColor(0xFFDC2626));
        QCOMPARE(textUnder(problem), QStringLiteral("2h00m"));
        V2Item *paused = itemsUnder<V2Item>(need[2], QStringLiteral("fv2-clock"))[0];
        QCOMPARE(itemsUnder<V2Glyph>(paused)[0]->icon().codepoint, char32_t(0xF04C));
        // 600,000 ms before kNow, so ten minutes. The glyph tells a pause from a problem, as both
        // show a plain span.
        QCOMPARE(textUnder(paused), QStringLiteral("10m"));

        const QList<V2Row *> now = itemsUnder<V2Row>(root, QStringLiteral("fv2-now-line"));
        QCOMPARE(now.size(), 1);
        // Without a start the stopwatch shows the start time the server wrote.
        QCOMPARE(textUnder(itemsUnder<V2Item>(now[0], QStringLiteral("fv2-clock"))[0]),
                 QStringLiteral("07:58"));
        // The tick shows that the written time is a fixed text: a clock that ran from a start of 0
        // would change here.
        rig.tick();
        QCOMPARE(textUnder(itemsUnder<V2Item>(now[0], QStringLiteral("fv2-clock"))[0]),
                 QStringLiteral("07:58"));
        QCOMPARE(textUnder(now[0], QStringLiteral("fv2-now-stage")), QStringLiteral(" Solda"));
        QCOMPARE(itemsUnder<V2Glyph>(now[0], QStringLiteral("fv2-now-stage-glyph"))
                     .value(0)
                     ->icon()
                     .codepoint,
                 char32_t(0xF06D));
    }

    void refreshLoadsAtOnce()
    {
        Rig rig;
        const int before = rig.source.pages;
        // Three seconds pass without a load of their own, so the one extra page counted below
        // comes from the tap. The tap is activity too and starts the countdown.
        rig.tick(3);
        QCOMPARE(rig.source.pages, before);
        itemsUnder<V2Box>(rig.view->frame()->root(), QStringLiteral("fv2-refresh"))[0]->tap();
        QVERIFY(kSettle());
        QCOMPARE(rig.source.pages, before + 1);
        QCOMPARE(rig.view->resumeMs(), 5000);
    }
};

QTEST_MAIN(TstTvFactoryV2)
#include "tst_tv_factory_v2.moc"
