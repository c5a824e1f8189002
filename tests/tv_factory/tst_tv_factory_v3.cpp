// The factory V3 television view over the loopback server on the manual clock: where its
// columns start from and how they are kept, saved and reported, the remote keys between the
// chips and the columns, the idle resume and pause, the order modal, the process tab's V3
// form, the live helpers and the stage progress.
#include "../support/screen_test_env.h"
#include "manual_clock.h"

#include "core/config.h"
#include "core/error_hook.h"
#include "core/wall_clock.h"
#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/chrome.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_sources.h"
#include "screens/tv_hosts/tv_views.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <QCoro/QCoroSignal>

using namespace std::chrono_literals;
using factory_common::CardStage;

namespace {

// The moment the fake server claims as its own time: `page` sends it as `now_ms`, and ages and
// growth in the tests are counted from it. A stage started at `kNow - 600'000` has been running
// for ten minutes when the page arrives.
constexpr qint64 kNow = 1'800'000'000'000;
// The route `Rig` answers on the loopback server. The view asks at `kFactoryV3Page.url()`, so both
// have to name the same path, otherwise no scripted page reaches the view.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/factory_v3_page.php");

// Turns a literal into an object by value, so the caller may change its copy freely. Neither the
// parse nor the kind is checked here: the text has to be well-formed JSON with an object at its
// root.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// The texts the page brings along. The expectations below spell these words out, with their
// placeholders filled in ("Volta em {seconds}s" gives "Volta em 30s"), so a changed word here has
// to be changed there too. Keys left out are left out on purpose by some tests: "stock" has no
// text, and `notices` expects that type to name itself.
const char *const kCopy = R"({"auto":"Auto","updating":"Atualizando","pause":"Pausado",
  "resume_in":"Volta em {seconds}s","m_process":"Processo","m_overview":"Resumo",
  "m_bom":"Materiais","m_history":"Histórico","m_restricted":"Restrito","st_none":"Sem plano",
  "st_done_pct":"feito","over_plan":"Acima","over_by":"+{t}","st_no":"{n} sem padrão",
  "missing":"Sem tempo","m_worked":"Trabalhado","m_planned":"Planejado","m_left":"Restante",
  "left_short":"faltam","lg_late":"Atrasada","problem_short":"Problema","problem":"Problema",
  "stage_paused":"Pausada","before_left":"{n} antes","ready":"Pronta","at_stage":"em",
  "st_short":"Sem padrão","col_empty":"Vazio","n_running":"Rodando","n_paused":"Pausadas",
  "n_waiting":"Fila","n_late":"Atrasadas","pick":"Colunas","pick_max":"Limite de colunas",
  "pick_min":"Fica uma","pick_saved":"Salvo","pick_default":"Padrão",
  "pick_default_hint":"Colunas padrão","pick_orders":"{n} ordens","h_material":"Materiais",
  "mat_none":"Sem materiais","eta_late":"{n}d atraso","b_not_released":"Não liberado",
  "b_to_order":"Comprar","eta_none":"Sem pendência","mat_items":"{n} itens",
  "b_late":"Atrasados","c_eta":"Chega","kicker":"FÁBRICA","subtitle3":"Processos",
  "title":"Produção","in_progress":"Em produção","k_people":"Pessoas","overdue":"Atrasadas",
  "refresh":"Atualizar","resume":"Retomar","legend":"Legenda","lg_clock":"Rodando",
  "lg_stopped":"Parada","lg_problem":"Com problema","v2":"Versão web","method3":"Método",
  "urgent":"Urgente","click_hint":"Clique"})";

/// Six processes; `orders` orders running at "cut" and at "weld", each with materials.
kjson::Object page(int maxColumns = 4, const QStringList &keys = {}, int orders = 3)
{
    // Only "cut" brings colours, which is why the tests expect blue for it and the fallback
    // colours for "weld". `default` lists three of the six processes, the columns a view starts
    // with when nothing is stored and the server selects nothing.
    kjson::Object payload = obj(R"({"ok":true,"sig":"s1","default":["cut","weld","bend"],
      "processes":[
        {"key":"cut","label":"Corte","colors":{"base":"#0EA5E9"}},
        {"key":"weld","label":"Solda"},{"key":"bend","label":"Dobra"},
        {"key":"paint","label":"Pintura"},{"key":"assy","label":"Montagem"},
        {"key":"ship","label":"Expedição"}]})");
    payload["now_ms"] = kNow;
    payload["max_columns"] = maxColumns;
    boost::json::array running;
    boost::json::array materials;
    kjson::Object byTicket;
    // Order `i` is joined to its materials by number: the order's `id`, the material's `ticket_id`
    // and the key in `materials_by_ticket` are all `i`. With `orders` at 0 the lists stay empty,
    // and a test can put its own in.
    for (int i = 1; i <= orders; ++i) {
        kjson::Object order = obj(R"({"title":"Guarda-corpo","client":"Obra Norte"})");
        order["id"] = i;
        order["code"] = kjson::jstr(QStringLiteral("OP-%1").arg(i));
        running.push_back(order);
        kjson::Object material = obj(R"({"bucket":"in_progress"})");
        material["ticket_id"] = i;
        material["code"] = order["code"];
        materials.push_back(material);
        byTicket[std::to_string(i)] = obj(R"({"items":[{"name":"Chapa","qty":"2 un",
          "eta_text":"12/12"}],"next":{},"total":1})");
    }
    payload["materials_by_ticket"] = byTicket;
    boost::json::array &procs = payload["processes"].as_array();
    // The same arrays are copied into both processes, so an order runs at "cut" and at "weld"
    // under one id. This has to come before the filter below: positions 0 and 1 are these two
    // processes only while all six are there.
    procs[0].as_object()["running"] = running;
    procs[1].as_object()["running"] = running;
    procs[0].as_object()["materials"] = materials;
    procs[1].as_object()["materials"] = materials;
    // Keeps the named processes in the server's order, whatever the order of `keys`. The `default`
    // list is not cut down with them, so a filtered page may propose processes it does not
    // contain, which `loadsCheckTheColumnsAgain` relies on.
    if (!keys.isEmpty()) {
        boost::json::array kept;
        for (const boost::json::value &p : procs) {
            if (keys.contains(kjson::str(p.as_object(), "key")))
                kept.push_back(p);
        }
        // Replaced only after the loop, because `procs` refers to the very array that is being
        // overwritten here.
        payload["processes"] = kept;
    }
    kjson::Object top;
    // Half a minute, so with ticks of one second the countdown takes thirty of them.
    top["idle_resume_ms"] = 30000;
    top["copy"] = obj(kCopy);
    top["payload"] = payload;
    return top;
}

/// Four processes of `orders` running orders each, two people at work on every one since
/// its own time: every running line's clock and hours are live.
kjson::Object runningPage(int orders)
{
    // Starts from the plain page, then replaces the running orders of the first four processes.
    // The materials that `page` gave "cut" and "weld" stay, so their material blocks are filled as
    // well.
    kjson::Object top = page(4, {}, orders);
    boost::json::array &procs = top["payload"].as_object()["processes"].as_array();
    for (int p = 0; p < 4; ++p) {
        boost::json::array running;
        for (int i = 0; i < orders; ++i) {
            kjson::Object order = obj(R"({"title":"Guarda-corpo","client":"Obra Norte"})");
            // Numbered by process and place: the third order of the second process is 100 + 2 + 1
            // = 103. The ids stay distinct for up to 100 orders a process; the callers ask for 12.
            order["id"] = 100 * p + i + 1;
            order["code"] = kjson::jstr(QStringLiteral("OP-%1").arg(100 * p + i + 1));
            kjson::Object stage = obj(R"({"active_people":[{"name":"Ana","initial":"A"},
              {"name":"Kenji","initial":"K"}],"active_count":2,"planned_minutes":120,
              "status":"in_progress"})");
            // The minutes worked rise by seven a line, from 40 to 117 for twelve orders. The last
            // lines therefore stand just under the planned 120 and pass it while the board ticks.
            stage["worked_minutes"] = 40 + 7 * i;
            // Each line has its own start, 37 seconds apart within a process and one second apart
            // between processes, so the minutes do not turn on all lines at once. Line `i` = 1 of
            // process `p` = 2 has been running for 600 + 37 + 2 = 639 seconds.
            stage["run_since_ms"] = kNow - 600'000 - qint64(i) * 37'000 - p * 1'000;
            order["stage"] = stage;
            running.push_back(order);
        }
        procs[p].as_object()["running"] = running;
    }
    // No page turns on the way.
    top["page_ms"] = 3'600'000;
    return top;
}

/// The region a widget's paint events cover until `take`.
class PaintedRegion final : public QObject {
public:
    // Watches from the moment it is built. Paints before that are not counted, so a test that
    // wants the later paints alone makes its first picture before creating this object.
    explicit PaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds up the regions of several paint events, in the widget's own coordinates. Two small
        // updates far apart stay two small pieces and do not grow into the rectangle around them.
        if (event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent *>(event)->region();
        // Returning false passes the event on, so the widget still paints itself; this object only
        // listens.
        return false;
    }
    // Hands out what was gathered and leaves an empty region, so each call covers the time since
    // the one before. Calling it for its effect alone discards paints that should not count.
    QRegion take() { return std::exchange(m_region, QRegion()); }

private:
    QRegion m_region;
};

/// An in-memory store: holds a text (or nothing), or fails; a held load answers on `release`.
class Store final : public QObject {
    Q_OBJECT
public:
    // No value means nothing was ever stored; an empty string is a stored text that holds no
    // columns. `start_data` has a row for the empty text, since the view has to cope with both.
    std::optional<QString> text;
    bool failLoad = false;
    bool failSave = false;
    // While set, a load waits for `released` before it answers. This is how a test lets the page
    // arrive ahead of the stored columns.
    bool holdLoad = false;
    bool holdSave = false;
    // The texts written with success, in order. A failing save throws before it gets here, so an
    // empty list means that nothing reached the store.
    QStringList saved;

    // Wakes whatever is waiting at that moment, loads and saves alike. The hold flags stay as they
    // are, so a later call waits again unless the test clears them first.
    void release() { Q_EMIT released(); }

    // Builds the pair of callbacks the view is given. They read this object's flags and text at
    // the time of the call, so a test may change them after the view exists and steer the next
    // load or save.
    FactoryV3Store store()
    {
        FactoryV3Store out;
        // A held call can resume after the store is gone. The guarded pointer turns null then, and
        // the call ends in the same exception as a failing store without touching a dead object.
        QPointer<Store> self(this);
        out.load = [self]() -> QCoro::Task<std::optional<QString>> {
            // The captured pointer lives in the lambda, not in the coroutine's frame, so whoever
            // holds the returned struct has to keep it for as long as a call is waiting here.
            if (self && self->holdLoad)
                co_await qCoro(self.data(), &Store::released);
            // Looked at after the wait and not before it: a load that was held answers with the
            // flag and the text as they stand at release.
            if (!self || self->failLoad)
                throw std::runtime_error("store closed");
            co_return self->text;
        };
        // The text is taken by value, which gives the coroutine a copy of its own. A reference
        // could dangle by the time a held save goes on.
        out.save = [self](QString text) -> QCoro::Task<void> {
            if (self && self->holdSave)
                co_await qCoro(self.data(), &Store::released);
            if (!self || self->failSave)
                throw std::runtime_error("not written");
            self->saved << text;
            co_return;
        };
        return out;
    }

Q_SIGNALS:
    // Carries no data; the waiting coroutines take it as the sign to go on and then read the
    // store's fields themselves.
    void released();
};

// One running view with the things it needs: the scripted route, the manual clock, the source, the
// store and the record of what the host was told. When the constructor returns, the first page is
// on screen. A test that needs a second rig renews the environment in between, because the route
// belongs to the rig that registered it.
struct Rig {
    // The defaults give a Portuguese view in Full HD with an empty, working store and no asked
    // source. `holdLoad` and `failLoad` are arguments and not left to be set later, because the
    // view asks the store during construction.
    Rig(KScreenTestEnv &env, kjson::Object answer, std::optional<QString> saved = {},
        QString src = {}, QSize size = {1920, 1080}, bool holdLoad = false, bool failLoad = false,
        QString lang = QStringLiteral("pt"), VaduHost host = {})
        : env(env), answer(std::move(answer)),
          source(area::tv_hosts::endpoints::kFactoryV3Page.url(), src)
    {
        // The store is filled before the view is made: by the time `settle` returns, the stored
        // columns have already decided the first selection.
        store.text = std::move(saved);
        store.holdLoad = holdLoad;
        store.failLoad = failLoad;
        // The handler keeps a pointer to this rig and reads `answer` and `detail` at the time of
        // each request. Changing either member is enough to change the next reply; the rig has to
        // stay in place for as long as the server may be asked.
        env.server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // One path serves both requests: with a `detail` parameter it is the order modal
            // asking, without it the whole page is sent.
            if (!request.queryValue(QStringLiteral("detail")).isEmpty())
                return KScript::json(200, detail);
            return KScript::json(200, kjson::serialize(kjson::Value(this->answer)));
        });
        // The view gets the address of `source` and callbacks into `store` and `reports`, so those
        // members have to outlive it.
        view = std::make_unique<FactoryV3View>(
            &source, lang, std::move(host), src, store.store(),
            [this](const std::optional<QStringList> &columns) { reports << columns; });
        // Sized before it is shown, so the first layout is already made for the size under test.
        view->resize(size);
        view->show();
        settle();
    }
    // Brings the view to rest without moving the time: what is due now runs, pending work ends,
    // the next frame is built and the events it raised are delivered. A failed check here leaves
    // this helper alone, and the calling test goes on to its own checks.
    void settle()
    {
        clock.advance(0ms);
        QVERIFY(kSettle());
        view->flush();
        kDrainEvents();
    }
    // Goes on second by second with a frame after each, as a board on the wall would. A single
    // jump of `n` seconds would show the last state alone, and the counts of refreshes would come
    // out differently.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000ms);
            view->flush();
        }
    }
    // Awaits the load itself and leaves the manual clock where it is, so a test can bring in a new
    // answer without any countdown or notice moving on.
    void reload(kjson::Object next)
    {
        answer = std::move(next);
        kAwait(view->load());
        view->flush();
        kDrainEvents();
    }

    KScreenTestEnv &env;
    KManualClock clock;
    kjson::Object answer;
    // The default modal answer has a card and no `detail` part. `modalTabs` shows what that means:
    // the process tab alone.
    QByteArray detail = R"({"card":{"id":12,"stages":[]}})";
    DadiV2Source source;
    Store store;
    // What the host heard, in order. An entry without a value is the view taking its leave, which
    // `newSelectionResetsAndReports` checks by destroying it.
    QList<std::optional<QStringList>> reports;
    // Declared last so that it is destroyed first, while the source, the store, the clock and the
    // report list it still uses are alive. Its final report is written into `reports` during that
    // destruction.
    std::unique_ptr<FactoryV3View> view;
};

QStringList sel(const Rig &rig)
{
    return rig.view->selection();
}

/// Every item under `root` (itself included).
QList<QGraphicsItem *> allUnder(QGraphicsItem *root)
{
    QList<QGraphicsItem *> out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        // Taken from the front and filled at the back, so the items come level by level, the
        // nearest to the root first. `named` depends on that order when several items share a
        // name.
        QGraphicsItem *item = todo.takeFirst();
        out << item;
        todo.append(item->childItems());
    }
    return out;
}

// Finds the first item of type `T` with this object name, in the order of `allUnder`, or null.
// Where a name occurs once in each column, the first column's item comes back. `root` itself may
// match; it must not be null, since its children are read at once.
template <typename T>
T *named(QGraphicsItem *root, const QString &name)
{
    for (QGraphicsItem *item : allUnder(root)) {
        auto *object = dynamic_cast<T *>(item);
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

// The shown words under an item, level by level, joined by a bar so that neighbouring texts stay
// apart. The expected "em | Corte" in `waitingLine` is the text "em " next to the text "Corte".
QString textsOf(QGraphicsItem *root)
{
    QStringList out;
    for (QGraphicsItem *item : allUnder(root)) {
        if (auto *text = dynamic_cast<V2Text *>(item))
            out << text->text();
    }
    return out.join(u'|');
}

/// A line built alone, at 600 px wide.
std::unique_ptr<QGraphicsItem> built(const V2Line &line)
{
    // Built without a parent, so the caller owns the item. The height is the one the line asks
    // for, as the block would give it.
    return std::unique_ptr<QGraphicsItem>(line.builder(std::nullopt, {600, line.height}, nullptr));
}

// A row of spans read as one text, without their sizes and colours.
QString spansText(const QList<V2Span> &spans)
{
    QString out;
    for (const V2Span &span : spans)
        out += span.text;
    return out;
}

/// Where two element trees differ in kind, place, size, text, colour or tooltip ("" when alike).
QString treeDiff(QGraphicsItem *a, QGraphicsItem *b, const QString &at = QStringLiteral("root"))
{
    auto *oa = dynamic_cast<QGraphicsObject *>(a);
    const QString here = at + u'/' + (oa ? oa->objectName() : QString());
    // Compared first, because the casts below rely on it: two items of the same type give the same
    // result when cast to `V2Text`.
    if (typeid(*a) != typeid(*b))
        return here + QStringLiteral(": kind");
    if (a->pos() != b->pos() || a->boundingRect() != b->boundingRect())
        return here + QStringLiteral(": geometry");
    if (a->toolTip() != b->toolTip())
        return here + QStringLiteral(": tooltip ") + a->toolTip() + QStringLiteral(" vs ") +
               b->toolTip();
    auto *ta = dynamic_cast<V2Text *>(a);
    auto *tb = dynamic_cast<V2Text *>(b);
    // `tb` needs no check of its own: the types are equal, so it is set whenever `ta` is.
    if (ta && (ta->spans() != tb->spans() || ta->style().color != tb->style().color))
        return here + QStringLiteral(": text ") + ta->text() + QStringLiteral(" vs ") + tb->text();
    const QList<QGraphicsItem *> ca = a->childItems();
    const QList<QGraphicsItem *> cb = b->childItems();
    // The counts are compared before the children, since the loop uses one index for both lists.
    if (ca.size() != cb.size())
        return here + QStringLiteral(": children");
    for (int i = 0; i < ca.size(); ++i) {
        // Goes down one branch at a time and stops at the first difference. The path grows with
        // each level, so the message tells where in the tree the two part.
        const QString diff = treeDiff(ca[i], cb[i], here);
        if (!diff.isEmpty())
            return diff;
    }
    return {};
}

/// The picture of an element alone, over white.
QImage pictureOf(QGraphicsItem *item, QSize size)
{
    // A scene of its own, drawn one to one from the origin, so two pictures of the same size can
    // be compared pixel by pixel.
    QGraphicsScene scene;
    scene.addItem(item);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(), QSizeF(size)), QRectF(QPointF(), QSizeF(size)));
    painter.end();
    // Adding the item made the scene its owner. It is taken out again before the scene goes,
    // otherwise the scene would delete an item that the caller still holds.
    scene.removeItem(item);
    return image;
}

} // namespace

// Every test row gets a fresh environment from `init` and gives it back in `cleanup`, so no route,
// request or window carries over. Tests that need two views in a row call these two by hand
// between them, after the first rig has gone out of scope.
class TstTvFactoryV3 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of its data, so the server
    // starts without routes every time.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720)); }
    void cleanup() { m_env.reset(); }

    // ---- where the columns start

    void start_data()
    {
        // `max` is the most columns the page allows, `saved` the stored text, `src` the asked
        // source and `want` the columns expected on the first screen.
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QStringList>("want");
        QTest::newRow("five saved, three columns")
            << 3 << "{\"src\":\"\",\"keys\":[\"ship\",\"paint\",\"cut\",\"weld\",\"bend\"]}"
            << "" << QStringList{"ship", "paint", "cut"};
        // The older plain form has no source of its own. "nope" is no process and "bend" comes
        // twice, so both the unknown and the repeated key fall away. None of the asked names is
        // selected by the server, so the stored keys are used.
        QTest::newRow("plain array, other src") << 4 << R"(["bend","nope","bend","assy"])"
                                                << "nothing,known" << QStringList{"bend", "assy"};
        // The asked source is compared without the spaces around it. It matches the stored one, so
        // the stored "ship" is preferred to the "paint" the server selects.
        QTest::newRow("same src first") << 4 << R"({"src":"paint","keys":["ship"]})"
                                        << " paint " << QStringList{"ship"};
        // The text was stored for "cut" and the view is asked for "paint". The server's selection
        // goes ahead of columns that were kept for another source.
        QTest::newRow("other src: selected first") << 4 << R"({"src":"cut","keys":["ship"]})"
                                                   << "paint" << QStringList{"paint"};
        // The last three rows hold texts that carry no list of columns. They count as nothing
        // stored, and the page's default decides.
        QTest::newRow("empty text") << 4 << ""
                                    << "" << QStringList{"cut", "weld", "bend"};
        QTest::newRow("not json") << 4 << "not json"
                                  << "" << QStringList{"cut", "weld", "bend"};
        QTest::newRow("keys not a list") << 4 << R"({"keys":"x"})"
                                         << "" << QStringList{"cut", "weld", "bend"};
    }
    void start()
    {
        QFETCH(int, max);
        QFETCH(QString, saved);
        QFETCH(QString, src);
        QFETCH(QStringList, want);
        kjson::Object answer = page(max);
        // The server proposes the known keys of the asked source.
        boost::json::array selected;
        // Stands in for the server: of the names in `src` only "paint" is taken up. The source
        // "nothing,known" therefore selects nothing, in spite of its name.
        for (const QString &key : src.split(u',')) {
            if (key.trimmed() == QLatin1String("paint"))
                selected.push_back(kjson::jstr(key.trimmed()));
        }
        answer["selected"] = selected;
        Rig rig(*m_env, answer, saved, src);
        QCOMPARE(sel(rig), want);
        // `stored` has a value exactly for the rows whose text holds a list, either as the plain
        // array or under "keys". An unreadable text leaves it empty.
        QCOMPARE(rig.view->stored().has_value(),
                 saved.startsWith(u'[') || saved.contains(QLatin1String("\"keys\":[")));
        // Start-up is not a change of the viewer's: nothing is saved.
        QVERIFY(rig.store.saved.isEmpty());
        // One report with the final columns: the host hears nothing of the steps in between.
        QCOMPARE(rig.reports, QList<std::optional<QStringList>>{want});
    }

    void otherKindsOfListsReadEmpty()
    {
        // A `default` or `selected` that is no list offers no keys; a `processes` that is no
        // list offers no process.
        kjson::Object answer = page();
        // Two kinds that are easily taken for a list: a text with commas, and below it an object
        // whose key is the name of a process.
        answer["payload"].as_object()["default"] = kjson::jstr(QStringLiteral("cut,weld"));
        answer["selected"] = obj(R"({"cut":1})");
        {
            // The inner braces end this rig before the environment is renewed; a rig refers to its
            // environment and must not outlive it.
            Rig rig(*m_env, answer, {}, QStringLiteral("cut"));
            QVERIFY(sel(rig).isEmpty());
            QVERIFY(named<V2Item>(rig.view->frame()->root(), QStringLiteral("fv3-board-empty")));
        }
        cleanup();
        init();
        answer = page();
        answer["payload"].as_object()["processes"] = obj(R"({"key":"cut"})");
        // The stored "cut" is a proper list, but there is no process left to match it with, so it
        // opens no column either.
        Rig rig(*m_env, answer, R"(["cut"])");
        QVERIFY(sel(rig).isEmpty());
        QVERIFY(rig.view->procs().isEmpty());
        QVERIFY(!named<V2Box>(rig.view->frame()->root(), QStringLiteral("fv3-chip-cut")));
    }

    void lateStoredSelection()
    {
        // Arriving after the first page it applies, unless the viewer picked in between.
        {
            // The store holds its answer back, so the first screen has to do without it and shows
            // the default columns.
            Rig rig(*m_env, page(), R"(["paint"])", {}, {1920, 1080}, true);
            QCOMPARE(sel(rig), QStringList({"cut", "weld", "bend"}));
            // Now the stored text arrives on a board that is already standing. Nobody has picked
            // anything, so the columns change over to it.
            rig.store.release();
            rig.settle();
            QCOMPARE(sel(rig), QStringList{"paint"});
        }
        // A fresh server: its route answers for the rig it was scripted for.
        cleanup();
        init();
        {
            // The same start, but the viewer picks "ship" before the store answers. The stored
            // text is still read and kept in `stored`, while the pick stays on screen and is the
            // one text written.
            Rig rig(*m_env, page(), R"(["paint"])", {}, {1920, 1080}, true);
            rig.view->pick({QStringLiteral("ship")});
            rig.store.release();
            rig.settle();
            QVERIFY(rig.view->stored());
            QCOMPARE(rig.view->stored()->first, QStringList{"paint"});
            QCOMPARE(sel(rig), QStringList{"ship"});
            QCOMPARE(rig.store.saved, QStringList{"{\"src\":\"\",\"keys\":[\"ship\"]}"});
        }
    }

    // A selection is checked against the processes of each new page. Columns whose process is gone
    // are dropped, the others keep the order the viewer gave them.
    void loadsCheckTheColumnsAgain()
    {
        Rig rig(*m_env, page(), R"(["bend","weld","cut"])");
        QCOMPARE(sel(rig), QStringList({"bend", "weld", "cut"}));
        // "weld" is not in this page. What is left is "bend", "cut": the order of the selection,
        // not the server's "cut", "bend".
        rig.reload(page(4, {"cut", "bend", "paint"}));
        QCOMPARE(sel(rig), QStringList({"bend", "cut"}));
        // None left: the starting selection again (the default's known keys); nothing saved.
        rig.reload(page(4, {"weld", "paint", "ship"}));
        // Neither "bend" nor "cut" is in the third page, so the start is gone through again, and
        // "weld" is the one process of it that this page still has.
        QCOMPARE(sel(rig), QStringList{"weld"});
        // The columns were changed by the pages and not by the viewer, so the stored text keeps
        // the full wish for when the processes return.
        QVERIFY(rig.store.saved.isEmpty());
    }

    void newSelectionResetsAndReports()
    {
        // Forty orders on the small frame make more lines than one page holds, so there is a page
        // to reset.
        Rig rig(*m_env, page(4, {}, 40), {}, {}, {1280, 720});
        QVERIFY(rig.view->findBlock(QStringLiteral("col0"))->pageCount() >= 2);
        rig.view->block(QStringLiteral("col0")).page = 1;
        // The cursor's parts are the block, the cell and the line. This one stands in a column
        // whose content is about to change.
        rig.view->setCursor(V2Cursor{QStringLiteral("col0"), 0, 0});
        // Drops the report of the start, so the list holds only what the picks below cause.
        rig.reports.clear();
        rig.view->pick({QStringLiteral("weld"), QStringLiteral("cut")});
        QVERIFY(!rig.view->cursor());
        // Checked before the next frame is built. At this point the block may either be gone or be
        // back on its first page; both mean that the old page is not carried over to the new
        // process.
        QVERIFY(!rig.view->findBlock(QStringLiteral("col0")) ||
                rig.view->findBlock(QStringLiteral("col0"))->page == 0);
        // Two changes before a frame: the host hears only the one shown.
        rig.view->pick({QStringLiteral("cut")});
        rig.view->flush();
        kDrainEvents();
        // "weld", "cut" was replaced before it was ever shown. Reports go out with the frame, so
        // one entry is expected and not two.
        QCOMPARE(rig.reports, QList<std::optional<QStringList>>{QStringList{"cut"}});
        // A cursor on the chips stays.
        rig.view->setCursor(V2Cursor{FactoryV3View::kChips, 2, 0});
        // The chips are the same whatever the columns show, so the cursor keeps its place there
        // while it is lost in a column.
        rig.view->pick({QStringLiteral("bend")});
        QCOMPARE(rig.view->cursor()->block, FactoryV3View::kChips);
        QCOMPARE(rig.store.saved.constLast(), QString("{\"src\":\"\",\"keys\":[\"bend\"]}"));
        // Destroying the view reports a missing value, by which the host can tell "no view" from
        // "a view without columns".
        rig.view.reset();
        QCOMPARE(rig.reports.constLast(), std::optional<QStringList>());
    }

    void failingStore()
    {
        // The store throws on load. The view starts as if nothing had been stored, and since this
        // page carries no `selected`, the default decides although a source is asked.
        Rig rig(*m_env, page(), {}, QStringLiteral("paint"), {1920, 1080}, false, true);
        QCOMPARE(sel(rig), QStringList({"cut", "weld", "bend"}));
        rig.store.failSave = true;
        // The save fails, but the columns follow the pick all the same; what is on screen does not
        // wait for the store.
        rig.view->pick({QStringLiteral("paint"), QStringLiteral("cut")});
        kDrainEvents();
        QCOMPARE(sel(rig), QStringList({"paint", "cut"}));
        rig.store.failSave = false;
        // Writes the present columns once more, without a new pick. The list has one entry
        // afterwards, because the failed attempt left none.
        rig.view->persist();
        kDrainEvents();
        QCOMPARE(rig.store.saved, QStringList{R"({"src":"paint","keys":["paint","cut"]})"});
        // The text written reads back.
        const auto back = FactoryV3View::decode(rig.store.saved.value(0));
        // `decode` gives the keys first and the source second, the reverse of their order in the
        // written text.
        QCOMPARE(back->first, QStringList({"paint", "cut"}));
        QCOMPARE(back->second, QString("paint"));
    }

    // ---- keys

    void keys()
    {
        Rig rig(*m_env, page(4, {}, 40), R"(["cut","weld"])", {}, {1280, 720});
        // A reference into the view's own block, which is why the page can be turned here by hand,
        // as if the viewer had paged.
        V2Block &mat = rig.view->block(QStringLiteral("mat1"));
        QVERIFY(mat.pageCount() >= 2);
        mat.page = 1;
        // The first line of the second page, so the next key up leaves the block and does not move
        // within it.
        rig.view->setCursor(V2Cursor{QStringLiteral("mat1"), 0, mat.range(1).first});
        rig.view->remoteKey(VaduKey::up);
        const V2Block *col1 = rig.view->findBlock(QStringLiteral("col1"));
        QCOMPARE(rig.view->cursor()->block, QStringLiteral("col1"));
        // A range runs from its first line up to, but not including, its second value. The last
        // line on the page is therefore one less, and that is where a cursor entering from below
        // lands.
        QCOMPARE(rig.view->cursor()->line, col1->range(col1->page).second - 1);
        // Leaving a block does not turn it back: the materials stay on their second page.
        QCOMPARE(rig.view->findBlock(QStringLiteral("mat1"))->page, 1);
        // Top line of col1: the chip of its process ("weld", the second chip).
        rig.view->setCursor(V2Cursor{QStringLiteral("col1"), 0, col1->range(col1->page).first});
        rig.view->remoteKey(VaduKey::up);
        // The chip is found by the column's process and not by the column's number. They agree
        // here because "weld" is second in both.
        QCOMPARE(*rig.view->cursor(), (V2Cursor{FactoryV3View::kChips, 1, 0}));

        // Left without a cursor: blocks of several pages go back (wrapping), the others stay.
        rig.view->clearCursor();
        for (const QString &id : {QStringLiteral("col0"), QStringLiteral("mat0"),
                                  QStringLiteral("col1"), QStringLiteral("mat1")})
            rig.view->block(id).page = 0;
        // With no cursor the key turns pages. From page 0 one step back wraps to the last page.
        rig.view->remoteKey(VaduKey::left);
        QVERIFY(!rig.view->cursor());
        const V2Block *col0 = rig.view->findBlock(QStringLiteral("col0"));
        QCOMPARE(col0->page, col0->pageCount() - 1);
    }

    // Where each arrow leads from a block, for the two layouts: with one column the materials
    // stand to the right of it, with more they stand below their column. An empty target means
    // that the cursor stays.
    void navigationMap_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // The keys travel through the data table as integers and are turned back into `VaduKey` in
        // the test.
        const auto up = int(VaduKey::up);
        const auto down = int(VaduKey::down);
        const auto left = int(VaduKey::left);
        const auto right = int(VaduKey::right);
        // One column: right goes to the materials at its side, left comes back. Up from the
        // materials goes straight to the chips, as there is no column above them.
        QTest::newRow("one column: col0 right") << R"(["cut"])"
                                                << "col0" << right << "mat0";
        QTest::newRow("one column: mat0 up") << R"(["cut"])"
                                             << "mat0" << up << "chips";
        QTest::newRow("one column: mat0 left") << R"(["cut"])"
                                               << "mat0" << left << "col0";
        // Two columns: down from a column reaches its own materials, and left or right keeps to
        // the same row, from the first materials to the second.
        QTest::newRow("two: col1 down") << R"(["cut","weld"])"
                                        << "col1" << down << "mat1";
        QTest::newRow("two: mat0 right") << R"(["cut","weld"])"
                                         << "mat0" << right << "mat1";
        QTest::newRow("two: col1 right") << R"(["cut","weld"])"
                                         << "col1" << right << "";
        QTest::newRow("chips down") << R"(["cut","weld"])"
                                    << "chips" << down << "col0";
        // The id has two digits and has to be read whole. The column is not on the board, yet up
        // from a column leads to the chips without a look at what is shown.
        QTest::newRow("eleventh column") << R"(["cut","weld"])"
                                         << "col10" << up << "chips";
    }
    void navigationMap()
    {
        QFETCH(QString, saved);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Rig rig(*m_env, page(), saved);
        QCOMPARE(rig.view->nav(from, VaduKey(key)), to);
    }

    // ---- status

    void pauseAndResume()
    {
        kjson::Object answer = page();
        // Half a second more than a round figure, so the rounding of the countdown can be seen.
        answer["idle_resume_ms"] = 30500;
        Rig rig(*m_env, answer);
        rig.tick();
        QCOMPARE(rig.view->live()->status(), QString("Auto · Atualizando"));
        // Pausing by hand is not idleness: the word on the status line stays "Pausado" and no
        // countdown brings the board back.
        rig.view->togglePause();
        rig.tick();
        QCOMPARE(rig.view->live()->status(), QString("Pausado"));
        // Paused, no page turns however long.
        V2Block &col = rig.view->block(QStringLiteral("col0"));
        const int page0 = col.page;
        // Longer than the 30.5 seconds of the idle time, so the pause would have ended by now if
        // it were subject to that countdown.
        rig.tick(40);
        QCOMPARE(rig.view->findBlock(QStringLiteral("col0"))->page, page0);
        rig.view->togglePause();
        rig.tick();
        // 30500 − 1000 = 29500 ms: 30 seconds, rounded up.
        QCOMPARE(rig.view->live()->status(), QString("Volta em 30s"));
        // 29500 − 29 × 1000 = 500 ms are left. Half a second is still shown as one, so "0s" does
        // not appear while the board is waiting.
        rig.tick(29);
        QCOMPARE(rig.view->live()->status(), QString("Volta em 1s"));
        // The rest runs out within this tick; the status goes back to automatic and the countdown
        // is emptied rather than left at zero.
        rig.tick();
        QCOMPARE(rig.view->live()->status(), QString("Auto · Atualizando"));
        QVERIFY(!rig.view->resumeMs());

        rig.view->notify(QStringLiteral("Salvo"), QStringLiteral("ok"));
        // A notice stands for four ticks. It is still there after the third and gone after the
        // fourth.
        rig.tick(3);
        QCOMPARE(rig.view->live()->notice(), QString("Salvo"));
        rig.tick();
        QCOMPARE(rig.view->live()->notice(), QString());
    }

    // ---- the modal

    void modalTabs()
    {
        Rig rig(*m_env, page());
        // An answer with its `detail` part, even with empty lists, makes four tabs available.
        rig.detail = R"({"card":{"id":2,"stages":[]},"detail":{"materials":[],"history":[]}})";
        // Goes the way of a viewer: opens the order, loads the modal's data, asks for the tabs and
        // closes it again. `bom` tells whether the order was opened from its materials, which puts
        // that tab in front.
        const auto labels = [&rig](qint64 id, bool bom) {
            rig.view->openOrder(id, bom);
            const VaduModalRequest::Ptr request = rig.view->modalRequest();
            const kjson::Value value = kAwait(request->v2Ticket->load());
            // Points into `value`, so the loaded answer has to stay in scope while the tabs are
            // made from it.
            const kjson::Object *detail = kjson::obj(kjson::at(value, "detail"));
            QStringList out;
            for (const VaduV2Tab &tab : request->v2Ticket->tabs(detail, value))
                out << tab.label;
            rig.view->closeModal();
            return out;
        };
        QCOMPARE(labels(2, true), QStringList({"Materiais", "Processo", "Resumo", "Histórico"}));
        QCOMPARE(labels(2, false), QStringList({"Processo", "Resumo", "Materiais", "Histórico"}));
        rig.detail = R"({"card":{"id":2,"stages":[]}})";
        // Without `detail` there is nothing to show in the other tabs. The process tab is left
        // even though the order was opened for its materials.
        QCOMPARE(labels(2, true), QStringList{"Processo"});
        // Opening is activity: the countdown starts again.
        QCOMPARE(rig.view->resumeMs(), std::optional<qint64>(30000));
    }

    // Looks up orders by number across processes and states. The ids are of mixed kinds, so the
    // reading of the number is tested along with the search.
    void findItem()
    {
        kjson::Object answer = page(4, {}, 0);
        boost::json::array &procs = answer["payload"].as_object()["processes"].as_array();
        // A number written as text counts as that number, here 12.
        procs[0].as_object()["waiting"] = kjson::parse(R"([{"id":"12","code":"A"}])").value();
        // The fraction is cut off, so 12.7 is 12 as well and now shares its number with order A.
        procs[1].as_object()["running"] = kjson::parse(R"([{"id":12.7,"code":"B"}])").value();
        // A text that is no number reads as 0, and the order is found under that id.
        procs[2].as_object()["paused"] = kjson::parse(R"([{"id":"x","code":"C"}])").value();
        Rig rig(*m_env, answer);
        // A is waiting and B is running, yet A is found: the first process is searched through
        // before the second one.
        QCOMPARE(rig.view->findItem(12)->card.code, QString("A"));
        QCOMPARE(rig.view->findItem(0)->card.code, QString("C"));
        // `procs` still refers to the test's own `answer`, since the rig was given a copy. The
        // change reaches the view only with the reload.
        procs[0].as_object().erase("waiting");
        rig.reload(answer);
        QCOMPARE(rig.view->findItem(12)->card.code, QString("B"));
        QVERIFY(!rig.view->findItem(99));
    }

    // ---- colours, glyphs, hours and the process tab's form

    void helpers()
    {
        kjson::Object answer = page();
        // A base that is no colour next to a soft tone that is one. Each part is read for itself:
        // the base falls back to the standard blue, the soft tone is taken.
        answer["payload"].as_object()["processes"].as_array()[2].as_object()["colors"] =
            obj("{\"base\":\"zz\",\"soft\":\"#FF0000\"}");
        Rig rig(*m_env, answer, "[\"cut\",\"weld\"]");
        const factory_v3::Pc bend = rig.view->pc(QStringLiteral("bend"));
        QCOMPARE(bend.base, QColor(0xFF184B82));
        QCOMPARE(bend.soft, QColor(0xFFFF0000));
        // Having a colours object is what counts here, even with one of its values unreadable. A
        // process without one and a key that is unknown both answer false.
        QVERIFY(bend.own);
        QVERIFY(!rig.view->pc(QStringLiteral("weld")).own);
        QVERIFY(!rig.view->pc(QStringLiteral("gone")).own);

        // The same icon name with its prefix and without it, and a missing one: all three end at
        // the same gears.
        for (const char *name : {"\"fa-gears\"", "\"gears\"", "null"}) {
            const kjson::Value value = kjson::parse(name).value();
            QCOMPARE(factory_common::stageGlyph(kjson::textOrJson(&value)).icon.codepoint,
                     char32_t(0xF013));
        }
        // 90 minutes are 1.5 hours, written with the comma of the Portuguese view. The unit is a
        // span of its own, at 0.8 of the size: 13.8 × 0.8 = 11.04.
        const QList<V2Span> h = rig.view->hours(90, 13.8);
        QCOMPARE(h.value(0).text, QString("1,5"));
        QCOMPARE(h.value(1).text, QString("h"));
        QVERIFY(std::abs(*h.value(1).size - 11.04) < 1e-9);

        // Stage lines: a selected coloured process, a selected plain one, an unselected one.
        const factory_common::ProcessTabLook look = rig.view->processLook();
        // A stage with nothing but its key, since the look decides from the selection and the
        // process colours.
        const auto stageOf = [](const char *key) {
            factory_common::CardStage stage;
            stage.key = QString::fromLatin1(key);
            return stage;
        };
        const factory_common::CardStage cut = stageOf("cut");
        const factory_common::CardStage weld = stageOf("weld");
        const factory_common::CardStage bendStage = stageOf("bend");
        // A selected process with its own colour uses it for the frame, the glyph and the label.
        QCOMPARE(look.focus(cut), std::optional(QColor(0xFF0EA5E9)));
        QCOMPARE(look.glyphColor(cut), QColor(0xFF0EA5E9));
        QCOMPARE(look.labelColor(cut), std::optional(QColor(0xFF0EA5E9)));
        // Selected, but without a colour of its own: the frame is amber, the glyph grey, and the
        // label is left to the tab's standard.
        QCOMPARE(look.focus(weld), std::optional(QColor(0xFFFBBF24)));
        QCOMPARE(look.glyphColor(weld), QColor(0xFF64748B));
        QVERIFY(!look.labelColor(weld));
        // "bend" has colours here but no column. A stage is marked for being on the board, not for
        // having a colour.
        QVERIFY(!look.focus(bendStage));
        QVERIFY(!look.labelColor(bendStage));
    }

    void timerChips()
    {
        kjson::Object answer = page();
        // Takes away the word for a paused stage, so that the chip has neither a time nor a text
        // to show.
        answer["copy"].as_object().erase("stage_paused");
        Rig rig(*m_env, answer);
        const factory_common::ProcessTabLook look = rig.view->processLook();
        // Gives the texts as a list, which tells "no text at all" from "one empty text"; the
        // joined form of `textsOf` cannot.
        const auto texts = [](QGraphicsItem *root) {
            QStringList out;
            QList<QGraphicsItem *> todo{root};
            while (!todo.isEmpty()) {
                QGraphicsItem *item = todo.takeFirst();
                if (auto *text = dynamic_cast<V2Text *>(item))
                    out << text->text();
                todo.append(item->childItems());
            }
            return out;
        };
        // A running stage without a start time has no time to count and shows a dash.
        std::unique_ptr<V2Item> running(look.clock(QStringLiteral("in_progress"), {}));
        QCOMPARE(texts(running.get()), QStringList{"—"});
        // No copy for a paused stage without its time: the glyph alone.
        std::unique_ptr<V2Item> paused(look.clock(QStringLiteral("paused"), {}));
        QCOMPARE(texts(paused.get()), QStringList());

        factory_common::CardStage stage;
        // 95 minutes before the server's time, not the computer's: the chip counts on the clock of
        // the page.
        stage.pausedSinceMs = rig.view->serverNowMs() - 95 * 60000;
        std::unique_ptr<V2Item> since(look.clock(QStringLiteral("paused"), stage));
        QCOMPARE(texts(since.get()), QStringList{"1h35m"});
        // The strip holds the glyph first and the live text second.
        auto *line = dynamic_cast<factory_v3::LiveLine *>(
            static_cast<V2Strip *>(since.get())->items().value(1));
        QVERIFY(line);
        rig.tick();
        rig.tick();
        // Repainted only when the minute moves (one change at most in two seconds).
        QVERIFY(line->refreshCount() <= 1);
        rig.tick(60);
        // 62 seconds have gone by since the chip was made. The minute turns at least once in that
        // time and at most twice, whatever second it began on.
        QVERIFY(line->refreshCount() >= 1 && line->refreshCount() <= 2);
    }

    void aLiveLineKeepsOnlyTheInkItCanTell_data()
    {
        // `whole` tells whether the line may be painted with the ink beyond its box or has to be
        // cut at the box's pixels.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tabular");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<bool>("whole");
        // Figures that fit their box: drawn whole, with the ink their glyphs reach beside it.
        QTest::newRow("figures that fit") << QStringLiteral("10:24:44") << true << 0.0 << true;
        // Drawn closer than their advances, the last figure stands past the line's end by more
        // than its own ink tells: cut at the box.
        QTest::newRow("figures drawn closer")
            << QStringLiteral("10:24:44") << false << -4.0 << false;
        QTest::newRow("a combining mark") << QStringLiteral("e\u0301 14") << true << 0.0 << false;
    }
    void aLiveLineKeepsOnlyTheInkItCanTell()
    {
        // Under a clip that is no plain rectangle (a rounded card's), a live line paints what
        // its text paints uncut, whole or less what falls outside the device pixels its box
        // touches.
        QFETCH(QString, text);
        QFETCH(bool, tabular);
        QFETCH(qreal, spacing);
        QFETCH(bool, whole);
        // The scene has the size of the picture, so one unit is one pixel.
        QGraphicsScene scene(0, 0, 420, 120);
        // Centred on 210, 60 with radii of 250 and 120, the ellipse contains the whole picture,
        // corners included: (210/250)² + (60/120)² is about 0.96. The clip takes no pixel away; it
        // only makes the clip something other than a rectangle.
        auto *card = new QGraphicsEllipseItem(QRectF(-40, -60, 500, 240));
        card->setPen(Qt::NoPen);
        card->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        scene.addItem(card);
        V2TextStyle style;
        style.size = 22.6;
        style.weight = 900;
        style.tabular = tabular;
        style.letterSpacing = spacing;
        auto *line = new factory_v3::LiveLine(
            nullptr, [] { return kNow; },
            factory_v3::LiveLine::Text([text](qint64) { return text; }), style, false, card);
        // A place between pixels, so the box's edges fall within pixels and the rounding at the
        // edges is part of the test.
        line->setPos(100.25, 40.7);
        // Paints the scene anew on white each time, so two pictures differ only by what was
        // changed on the line in between.
        const auto picture = [&scene] {
            QImage image(420, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            scene.render(&painter, QRectF(0, 0, 420, 120), QRectF(0, 0, 420, 120));
            return image;
        };
        // Taken first, with the cut the line chose for itself; the next step removes the cut for
        // the picture to compare with.
        const QImage drawn = picture();
        line->text()->setCut(std::nullopt);
        const QImage uncut = picture();
        QImage expected = uncut;
        // Every pixel the box touches counts as inside, hence the rectangle rounded outwards.
        const QRect kept = line->mapRectToScene(line->boundingRect()).toAlignedRect();
        // Works out the expected picture from the uncut one: where the line is to be cut, the
        // pixels outside the box go back to the white background.
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (!whole && !kept.contains(x, y))
                    expected.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        // Makes sure the row with the closer figures really has ink beyond its box; otherwise cut
        // and uncut would be equal and the comparison would tell nothing.
        if (spacing < 0)
            QVERIFY(expected != uncut);
        QCOMPARE(drawn, expected);
    }

    // ---- stage progress

    void liveTotals_data()
    {
        // `after` is the time since the page in milliseconds; the other columns are the minutes
        // expected at that moment.
        QTest::addColumn<QByteArray>("process");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<double>("worked");
        QTest::addColumn<double>("stWorked");
        QTest::addColumn<double>("remaining");
        // The same totals for all rows: 300 of 600 minutes worked and 300 left. What differs from
        // that in a row comes from the people at work.
        const QByteArray st = R"("st":{"planned_minutes":600,"worked_minutes":300,
            "worked_st_minutes":300,"remaining_minutes":300})";
        QTest::newRow("nobody working")
            << "{" + st + "}" << qint64(120000) << 300.0 << 300.0 << 300.0;
        // Two people for two minutes add 4 minutes. The order has 20 left, so all 4 also come off
        // what remains: 300 − 4 = 296.
        QTest::newRow("two people, 20 left")
            << "{" + st + R"(,"running":[{"stage":{"active_count":2,"planned_minutes":120,
                 "worked_minutes":100}}]})"
            << qint64(120000) << 304.0 << 304.0 << 296.0;
        // Only 3 minutes are left on this order. The worked time still grows by 4, but the rest
        // falls by no more than those 3, to 297. The number of people comes as text here and is
        // read as 2.
        QTest::newRow("3 left") << "{" + st + R"(,"running":[{"stage":{"active_count":"2",
                 "planned_minutes":120,"worked_minutes":117}}]})"
                                << qint64(120000) << 304.0 << 304.0 << 297.0;
        // The order is already 10 minutes past its plan and has nothing left, so the work goes on
        // while the rest stays at 300.
        QTest::newRow("over plan") << "{" + st + R"(,"running":[{"stage":{"active_count":2,
                 "planned_minutes":120,"worked_minutes":130}}]})"
                                   << qint64(120000) << 304.0 << 304.0 << 300.0;
        // A stage marked as missing its time adds to the minutes worked in all, but neither to
        // those worked on the plan nor to what is taken off the rest.
        QTest::newRow("missing") << "{" + st + R"(,"running":[{"stage":{"active_count":2,
                 "missing":true,"planned_minutes":120,"worked_minutes":100}}]})"
                                 << qint64(120000) << 304.0 << 300.0 << 300.0;
        // A moment before the page's time counts as none gone by, so the totals do not shrink.
        QTest::newRow("before the payload")
            << "{" + st + R"(,"running":[{"stage":{"active_count":2}}]})" << qint64(-5000) << 300.0
            << 300.0 << 300.0;
        // An entry that is no object, and a stage that is a list, add nobody and do not stop the
        // count.
        QTest::newRow("odd entries") << "{" + st + R"(,"running":[3,{"stage":[1]}]})"
                                     << qint64(120000) << 300.0 << 300.0 << 300.0;
    }
    void liveTotals()
    {
        QFETCH(QByteArray, process);
        QFETCH(qint64, after);
        QFETCH(double, worked);
        QFETCH(double, stWorked);
        QFETCH(double, remaining);
        Rig rig(*m_env, page());
        // Only the page's time is taken from the rig. The process is made from the row and handed
        // in directly, together with the moment to count to.
        const factory_v3::StTotals s =
            rig.view->stLive(factory_v3::Process::fromJson(obj(process)), kNow + after);
        QCOMPARE(s.worked, worked);
        QCOMPARE(s.stWorked, stWorked);
        QCOMPARE(s.remaining, remaining);
        QCOMPARE(s.planned, 600.0);
    }

    void withoutPayloadTimeNothingGrows()
    {
        kjson::Object answer = page();
        // Growth is counted from `now_ms`. With no such time there is nothing to count from, and
        // three people at work add nothing.
        answer["payload"].as_object().erase("now_ms");
        Rig rig(*m_env, answer);
        const factory_v3::StTotals s = rig.view->stLive(
            factory_v3::Process::fromJson(
                obj(R"({"st":{"worked_minutes":10},"running":[{"stage":{"active_count":3}}]})")),
            kNow);
        QCOMPARE(s.worked, 10.0);
    }

    void progressBlock_data()
    {
        // `noSt` is the number shown on the chip, `pct` the large figure with or without its word,
        // and `chip` stays empty where no chip is expected.
        QTest::addColumn<double>("planned");
        QTest::addColumn<double>("stWorked");
        QTest::addColumn<double>("worked");
        QTest::addColumn<qint64>("noSt");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<QString>("chip");
        QTest::newRow("half") << 600.0 << 300.0 << 300.0 << qint64(0) << R"(["cut","weld"])"
                              << "50% feito"
                              << "";
        // 130 of 120 minutes are 108 percent, rounded down from 108.3. The ten minutes over are
        // 0.17 hours, shown as "+0,2h" in the tooltip.
        QTest::newRow("over") << 120.0 << 130.0 << 130.0 << qint64(0) << R"(["cut"])"
                              << "108% feito"
                              << "";
        QTest::newRow("no plan") << 0.0 << 0.0 << 0.0 << qint64(0) << R"(["cut"])"
                                 << "Sem plano"
                                 << "";
        // The chip's hours are the difference of the two worked figures. Here they are 55 − 50 = 5
        // minutes and are left out; in the next row 80 − 50 = 30 minutes appear as "0,5h".
        QTest::newRow("no standard, 5 min") << 100.0 << 50.0 << 55.0 << qint64(3) << R"(["cut"])"
                                            << "50% feito"
                                            << "3 sem padrão";
        QTest::newRow("no standard, 30 min") << 100.0 << 50.0 << 80.0 << qint64(3) << R"(["cut"])"
                                             << "50% feito"
                                             << "3 sem padrão · 0,5h";
        // With four columns there is less room in each: the percentage loses its word, and the
        // figures go into the spread form.
        QTest::newRow("four columns")
            << 600.0 << 300.0 << 300.0 << qint64(0) << R"(["cut","weld","bend","paint"])"
            << "50%"
            << "";
    }
    void progressBlock()
    {
        QFETCH(double, planned);
        QFETCH(double, stWorked);
        QFETCH(double, worked);
        QFETCH(qint64, noSt);
        QFETCH(QString, saved);
        QFETCH(QString, pct);
        QFETCH(QString, chip);
        Rig rig(*m_env, page(), saved);
        factory_v3::StTotals s;
        s.planned = planned;
        s.stWorked = stWorked;
        s.worked = worked;
        s.noSt = noSt;
        const VaduMetrics m(1920, 1080);
        // Built straight from the totals with no live process behind them, so the block shows
        // exactly the figures of the row.
        std::unique_ptr<V2Item> block(rig.view->stBlock(m, s, factory_v3::Pc{}, false));
        // The block is made at its own width and laid out again at that of a column before it is
        // read.
        block->resize({400, block->size().height()});
        QList<QGraphicsItem *> todo{block.get()};
        QString pctText;
        QString chipText;
        QString tooltip;
        QColor pctColor;
        QStringList figures;
        bool spread = false;
        // One walk through the tree collects the parts by name; what is not found keeps its empty
        // start value and is compared as such.
        while (!todo.isEmpty()) {
            QGraphicsItem *item = todo.takeFirst();
            todo.append(item->childItems());
            auto *object = dynamic_cast<QGraphicsObject *>(item);
            const QString name = object ? object->objectName() : QString();
            if (name == QLatin1String("fv3-st-pct")) {
                auto *text = static_cast<V2Text *>(item);
                pctText = text->text();
                pctColor = text->colorOf(0);
                tooltip = item->toolTip();
            } else if (name == QLatin1String("fv3-st-no")) {
                chipText = static_cast<V2Text *>(static_cast<V2Box *>(item)->child())->text();
            } else if (name == QLatin1String("fv3-st-fig")) {
                figures << static_cast<V2Text *>(item)->text();
            } else if (name == QLatin1String("fv3-st-spread")) {
                spread = true;
            }
        }
        QCOMPARE(pctText, pct);
        QCOMPARE(chipText, chip);
        if (QTest::currentDataTag() == QLatin1String("over")) {
            QCOMPARE(pctColor, QColor(0xFFDC2626));
            QCOMPARE(tooltip, QString("Acima +0,2h"));
        }
        if (QTest::currentDataTag() == QLatin1String("half")) {
            // The rest reads "0h" and not "5h", because the row leaves `remaining` at its default.
            // The block shows the field it is given and does not subtract for itself.
            QCOMPARE(figures, QStringList({"Planejado 10h", "Trabalhado 5h", "Restante 0h"}));
            QCOMPARE(pctColor, QColor(0xFF10264C));
        }
        if (QTest::currentDataTag() == QLatin1String("no plan"))
            QCOMPARE(figures.value(0), QString("Planejado —"));
        // The spread form belongs to the four columns alone; the other rows have the plain one.
        QCOMPARE(spread, QTest::currentDataTag() == QLatin1String("four columns"));
    }

    void progressInPlace_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        // Totals as planned, worked on the plan, worked in all, stages without a standard time.
        using L = QList<double>;
        // 594 of 600 is 99 percent and 600 of 600 is 100: the text gets wider in place, and what
        // stands beside it has to move as in a new block.
        QTest::newRow("percent gains a digit")
            << R"(["cut","weld"])" << false << L{600, 594, 594, 0} << L{600, 600, 600, 0};
        QTest::newRow("over the plan")
            << R"(["cut"])" << false << L{600, 590, 590, 0} << L{600, 640, 640, 0};
        QTest::newRow("chip gains its hours")
            << R"(["cut"])" << false << L{100, 50, 55, 3} << L{100, 50, 80, 3};
        QTest::newRow("spread figures grow") << R"(["cut","weld","bend","paint"])" << false
                                             << L{600, 9, 9, 2} << L{600, 1290, 1350, 2};
        // The dark form goes over the plan and changes the width of its chip in the same step, so
        // several parts have to be laid out together.
        QTest::newRow("dark, over, chip grows")
            << R"(["cut","weld"])" << true << L{600, 594, 600, 2} << L{600, 700, 790, 2};
        QTest::newRow("dark, without plan")
            << R"(["cut"])" << true << L{0, 5, 5, 0} << L{0, 600, 600, 0};
    }
    void progressInPlace()
    {
        QFETCH(QString, saved);
        QFETCH(bool, dark);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        Rig rig(*m_env, page(), saved);
        // Fills in the totals of a row; the rest is never negative, so 640 worked of 600 leaves 0.
        const auto totals = [](const QList<double> &v) {
            factory_v3::StTotals s;
            s.planned = v[0];
            s.stWorked = v[1];
            s.worked = v[2];
            s.remaining = std::max(0.0, v[0] - v[1]);
            s.noSt = qint64(v[3]);
            return s;
        };
        const VaduMetrics m(1920, 1080);
        const factory_v3::Pc palette = rig.view->pc(QStringLiteral("cut"));
        // Filled by `stBlock` with pointers to the parts that can change. `stSet` works on those
        // later, so they are valid as long as the block itself is.
        factory_v3::StParts parts;
        std::unique_ptr<V2Item> kept(
            rig.view->stBlock(m, totals(before), palette, false, dark, &parts));
        // The light form at the width its column gives it; the dark one at its own.
        if (!dark)
            kept->resize({360, kept->size().height()});
        const qreal natural = kept->size().width();
        V2Text *pct = parts.pct;
        // Changes the standing block and tells by how much its own width has grown; a negative
        // value would mean that it became narrower.
        const qreal grown = rig.view->stSet(parts, totals(after));
        // The percentage is still the same item: its text was replaced, the item was not.
        QCOMPARE(parts.pct, pct);
        std::unique_ptr<V2Item> fresh(rig.view->stBlock(m, totals(after), palette, false, dark));
        if (!dark)
            fresh->resize({360, fresh->size().height()});
        else
            QCOMPARE(natural + grown, fresh->size().width());
        // First the structure, since it names the place of a difference, then the picture, which
        // also covers what the elements paint beyond their properties.
        QCOMPARE(treeDiff(kept.get(), fresh.get()), QString());
        // Eight pixels more on each axis keep ink in the picture that reaches past the box. Both
        // pictures use the new block's size.
        const QSize size(qCeil(fresh->size().width()) + 8, qCeil(fresh->size().height()) + 8);
        QCOMPARE(pictureOf(kept.get(), size), pictureOf(fresh.get(), size));
    }

    void summaryFollowsInPlace()
    {
        kjson::Object answer = page();
        kjson::Object &cut = answer["payload"].as_object()["processes"].as_array()[0].as_object();
        // Ten minutes short of the plan at the start, so the ticks below take it across.
        cut["st"] = obj(R"({"planned_minutes":600,"worked_minutes":590,"worked_st_minutes":590,
            "remaining_minutes":10,"no_st":1})");
        // Four people on each of the three running orders are twelve in all. In 300 seconds they
        // work 5 × 12 = 60 minutes: 650 of 600, which is 108 percent.
        for (boost::json::value &order : cut["running"].as_array()) {
            order.as_object()["stage"] =
                obj(R"({"active_count":4,"planned_minutes":120,"worked_minutes":100})");
        }
        Rig rig(*m_env, answer, R"(["cut","weld"])");
        auto *box = named<V2Box>(rig.view->frame()->root(), QStringLiteral("fv3-st-sum"));
        QVERIFY(box);
        // The live item is the parent of the box and refreshes it. The test follows this pair to
        // see that neither is replaced.
        auto *live = dynamic_cast<factory_v3::LiveItem *>(box->parentItem());
        QVERIFY(live);
        const int builds = rig.view->frame()->buildCount();
        // Five minutes at twelve people: past the plan, and the figures widen.
        rig.tick(300);
        // No build in five minutes: the figures were changed inside the standing board.
        QCOMPARE(rig.view->frame()->buildCount(), builds);
        QCOMPARE(live->child(), box);
        QVERIFY(live->refreshCount() >= 300);
        QVERIFY(textsOf(box).contains(QLatin1String("108%")));
        const VaduMetrics m(1920, 1080);
        // A summary made at this very moment of the clock is the measure for the one that has been
        // following along. It is brought to the same size, as its width is given by the header.
        std::unique_ptr<V2Item> fresh(rig.view->stSum(m));
        fresh->resize(live->size());
        QCOMPARE(treeDiff(box, static_cast<factory_v3::LiveItem *>(fresh.get())->child()),
                 QString());
        // So does the column's block.
        QStringList blocks;
        // Several columns have a block of this name, so the texts of all are gathered and the one
        // from "cut" is looked for among them.
        for (QGraphicsItem *item : allUnder(rig.view->frame()->root())) {
            auto *column = dynamic_cast<V2Column *>(item);
            if (column && column->objectName() == u"fv3-st")
                blocks << textsOf(column);
        }
        QVERIFY2(blocks.join(u' ').contains(QLatin1String("108% feito")),
                 qPrintable(blocks.join(u' ')));
    }

    // ---- the process block's lines

    void lineHeights()
    {
        const QString four = QStringLiteral("[\"cut\",\"weld\",\"bend\",\"paint\"]");
        Rig rig(*m_env, page(), four);
        const VaduMetrics small(1280, 720);
        // Four columns on the small frame are too narrow for code and title side by side, so the
        // code goes above. On the 1600 pixel frame with the same columns it does not.
        QVERIFY(rig.view->codeAbove(small));
        QVERIFY(std::abs(rig.view->rowH(small, QStringLiteral("run")) - 52.8) < 1e-9);
        QVERIFY(!rig.view->codeAbove(VaduMetrics(1600, 900)));
        rig.view->pick({QStringLiteral("cut"), QStringLiteral("weld")});
        const VaduMetrics tv(1920, 1080);
        // With fewer columns a waiting line is at least 1.15 of the kit's row; the small amount
        // taken off allows for rounding.
        QVERIFY(rig.view->rowH(tv, QStringLiteral("wait")) >= tv.row() * 1.15 - 1e-9);
        // The empty name is left out together with its separator. The names are joined by the
        // middle dot, and the client follows after the second kind of dot.
        QCOMPARE(rig.view->extra({QStringLiteral("Ana"), QString(), QStringLiteral("Bo")},
                                 QStringLiteral("Obra")),
                 QString("    Ana・Bo · Obra"));
        // From three columns on there is no room for names and client, and the text is empty even
        // though both are given.
        rig.view->pick({QStringLiteral("cut"), QStringLiteral("weld"), QStringLiteral("bend")});
        QCOMPARE(rig.view->extra({QStringLiteral("Ana")}, QStringLiteral("Obra")), QString());
    }

    void rowAnatomy_data()
    {
        // `accent` is the edge colour, `tint` where the background's gradient starts, and `pills`
        // the red chips in their order, joined by commas.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QString>("pills");
        // Being late colours a waiting line red. The running line in the next row keeps its blue
        // and gets the pill alone, since its colour tells that somebody is at work.
        QTest::newRow("late waiting")
            << "wait" << QByteArray(R"({"id":1,"overdue":true})") << QColor(0xFFDC2626)
            << QColor(0xFFFFF1F1) << false << "Atrasada";
        QTest::newRow("late running")
            << "run" << QByteArray(R"({"id":1,"overdue":true})") << QColor(0xFF2563EB)
            << QColor(0xFFE3EFFF) << false << "Atrasada";
        // A problem goes before the state: edge and background turn red and an outline is added,
        // for running, paused and waiting lines alike.
        QTest::newRow("problem running")
            << "run" << QByteArray(R"({"id":1,"stage":{"problem":true}})") << QColor(0xFFDC2626)
            << QColor(0xFFFFE0E0) << true << "Problema";
        QTest::newRow("problem late paused")
            << "pause" << QByteArray(R"({"id":1,"overdue":true,"stage":{"problem":true}})")
            << QColor(0xFFDC2626) << QColor(0xFFFFE0E0) << true << "Problema,Atrasada";
        // The waiting line shows its problem by colour and outline, without a pill.
        QTest::newRow("problem waiting")
            << "wait" << QByteArray(R"({"id":1,"stage":{"problem":true}})") << QColor(0xFFDC2626)
            << QColor(0xFFFFE0E0) << true << "";
        QTest::newRow("paused") << "pause" << QByteArray(R"({"id":1})") << QColor(0xFFF59E0B)
                                << QColor(0xFFFFF6E5) << false << "";
    }
    void rowAnatomy()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, order);
        QFETCH(QColor, accent);
        QFETCH(QColor, tint);
        QFETCH(bool, outline);
        QFETCH(QString, pills);
        Rig rig(*m_env, page());
        const VaduMetrics m(1920, 1080);
        const kjson::Object raw = obj(order);
        const factory_v3::Order o = factory_v3::Order::fromJson(raw);
        // One order, three ways to show it; the kind picks the method, and the name of the built
        // row ends in the same word.
        const V2Line line = kind == u"run"     ? rig.view->runLine(m, o)
                            : kind == u"pause" ? rig.view->pauseLine(m, o)
                                               : rig.view->waitLine(m, o);
        std::unique_ptr<QGraphicsItem> item = built(line);
        auto *row = named<V2Row>(item.get(), QStringLiteral("fv3-row-") + kind);
        QVERIFY(row);
        QCOMPARE(row->config().accent, accent);
        QCOMPARE(row->config().gradient->from, tint);
        QCOMPARE(row->config().outline.has_value(), outline);
        QStringList chips;
        for (QGraphicsItem *chip : allUnder(item.get())) {
            auto *box = dynamic_cast<V2Box *>(chip);
            if (box && box->objectName() == u"fv3-red-chip")
                chips << textsOf(box);
        }
        QCOMPARE(chips.join(u','), pills);
        // Each pill is followed by 3 px, the last one by 3 px more.
        auto *sub = named<V2Strip>(item.get(), QStringLiteral("fv3-sub"));
        QVERIFY(sub);
        const QList<V2Item *> &parts = sub->items();
        // Stops one short of the end, as each step also looks at the next part.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i]->objectName() != u"fv3-red-chip")
                continue;
            const qreal gap = parts[i + 1]->x() - (parts[i]->x() + parts[i]->size().width());
            // Between two pills the gap is 3 px; between the last pill and the text after it, 3 +
            // 3 = 6 px.
            QCOMPARE(gap, parts[i + 1]->objectName() == u"fv3-red-chip" ? 3.0 : 6.0);
        }
        // A problem puts the warning glyph before the code.
        QCOMPARE(named<V2Glyph>(item.get(), QStringLiteral("fv3-warn")) != nullptr,
                 raw.contains("stage") && kind != u"none");
    }

    void dueTones_data()
    {
        QTest::addColumn<QByteArray>("deadline");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("chip");
        // A late date is a white text on a red chip. The other tones are plain texts, told apart
        // by colour alone, with grey for a tone that is not known.
        QTest::newRow("late") << QByteArray(R"({"tone":"late","text":"2 dias"})") << "2 dias"
                              << QColor(Qt::white) << true;
        QTest::newRow("soon") << QByteArray(R"({"tone":"soon","text":"Amanhã"})") << "Amanhã"
                              << QColor(0xFFB45309) << false;
        QTest::newRow("other") << QByteArray(R"({"tone":"x","text":"Sexta"})") << "Sexta"
                               << QColor(0xFF475569) << false;
        // With no deadline at all a dash stands in its place, so the column of dates stays
        // aligned.
        QTest::newRow("none") << QByteArray("{}") << "—" << QColor(0xFF475569) << false;
    }
    void dueTones()
    {
        QFETCH(QByteArray, deadline);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(bool, chip);
        Rig rig(*m_env, page());
        std::unique_ptr<V2Item> item(rig.view->due(
            VaduMetrics(1920, 1080), factory_common::Deadline::fromJson(obj(deadline))));
        // The search includes the item itself, which matters for the plain tones: there the label
        // is the whole result and has no box around it.
        auto *label = named<V2Text>(item.get(), QStringLiteral("fv3-due"));
        QCOMPARE(label->text(), text);
        QCOMPARE(label->colorOf(0), color);
        QCOMPARE(item->objectName() == u"fv3-due-chip", chip);
        if (chip)
            QCOMPARE(static_cast<V2Box *>(item.get())->fill, QColor(0xFFDC2626));
    }

    void runningHours()
    {
        Rig rig(*m_env, page());
        const VaduMetrics m(1920, 1080);
        // 90 of 120 minutes are done when the page arrives, which makes the plan complete after 30
        // more.
        const CardStage stage =
            CardStage::fromJson(obj(R"({"worked_minutes":90,"planned_minutes":120})"));
        const double worked90 = stage.workedMinutes;
        // Two people for 15 minutes since the page: 30 minutes more, then 2 a minute.
        const double at15 = rig.view->liveWorked(worked90, 2, kNow + 15 * 60000);
        QCOMPARE(at15, 120.0);
        QCOMPARE(rig.view->liveWorked(worked90, 2, kNow + 16 * 60000), 122.0);
        // With nobody at work the time that has gone by adds nothing.
        QCOMPARE(rig.view->liveWorked(worked90, 0, kNow + 16 * 60000), 90.0);
        // The plan is exactly met: the rest is shown as 0 hours and not yet as time over.
        QCOMPARE(spansText(rig.view->hoursText(m, stage, at15)), QString("2/2h · faltam 0h"));
        // 150 minutes of 120: half an hour over takes the place of the rest, in red at the end of
        // the text.
        const QList<V2Span> over = rig.view->hoursText(m, stage, 150);
        QCOMPARE(spansText(over), QString("2,5/2h +0,5h"));
        QCOMPARE(over.constLast().color, std::optional(QColor(0xFFDC2626)));
        const CardStage done =
            CardStage::fromJson(obj(R"({"planned_minutes":120,"status":"done"})"));
        // A stage that is done shows what it took against its plan, with no word of a rest,
        // although 30 minutes were not used.
        QCOMPARE(spansText(rig.view->hoursText(m, done, 90)), QString("1,5/2h"));
        bool chip = false;
        const CardStage missing =
            CardStage::fromJson(obj(R"({"planned_minutes":120,"missing":true})"));
        // The text ends in a separator because something follows it: the flag tells the caller to
        // put the chip for the missing time there. A caller that leaves the pointer out is not
        // told.
        QCOMPARE(spansText(rig.view->hoursText(m, missing, 90, &chip)), QString("1,5h · "));
        QVERIFY(chip);
        // Without the page's time nothing grows.
        kjson::Object answer = page();
        answer["payload"].as_object().erase("now_ms");
        rig.reload(answer);
        // The stage has two people, but with no page time to count from the worked minutes stay at
        // 90.
        QCOMPARE(rig.view->liveWorked(worked90, 2, kNow), 90.0);
    }

    void runningLine()
    {
        Rig rig(*m_env, page());
        const VaduMetrics m(1920, 1080);
        kjson::Object order = obj(R"({"id":4,"code":"OP-4","title":"Mezanino","stage":{
            "active_count":3,"worked_minutes":30,"planned_minutes":60,"active_people":[
            {"name":"Ana"},{"name":"Bo"},{"name":"Cy"}]}})");
        // 3725 seconds are one hour, two minutes and five seconds, shown as "1:02:05".
        order["stage"].as_object()["run_since_ms"] = rig.view->serverNowMs() - 3'725'000;
        std::unique_ptr<QGraphicsItem> item =
            built(rig.view->runLine(m, factory_v3::Order::fromJson(order)));
        auto *faces = named<V2Item>(item.get(), QStringLiteral("fv3-faces"));
        QVERIFY(faces);
        QCOMPARE(faces->childItems().size() >= 2, true);
        // Three people are at work and the chip counts one more, so two faces are drawn. The
        // tooltip below still names all three.
        QCOMPARE(textsOf(named<V2Box>(item.get(), QStringLiteral("fv3-faces-more"))),
                 QString("+1"));
        QVERIFY(textsOf(item.get()).contains(QLatin1String("1:02:05")));
        QCOMPARE(item->toolTip(), QString("Ana・Bo・Cy"));
        // Without its start time the clock shows a dash, though people are at work on the stage.
        order["stage"].as_object().erase("run_since_ms");
        std::unique_ptr<QGraphicsItem> still =
            built(rig.view->runLine(m, factory_v3::Order::fromJson(order)));
        QVERIFY(textsOf(named<V2Strip>(still.get(), QStringLiteral("fv3-clock"))) == u"—");
    }

    void pausedLine()
    {
        Rig rig(*m_env, page());
        const VaduMetrics m(1920, 1080);
        kjson::Object order = obj(R"({"id":5,"stage":{"problem":true,"problem_note":"Peça torta",
            "assigned_people":[{"name":"Ana"}]}})");
        // The line counts from the time the problem was noted: two hours, written as "2h00m".
        order["stage"].as_object()["problem_since_ms"] = rig.view->serverNowMs() - 2 * 3'600'000;
        std::unique_ptr<QGraphicsItem> item =
            built(rig.view->pauseLine(m, factory_v3::Order::fromJson(order)));
        auto *clock = named<V2Strip>(item.get(), QStringLiteral("fv3-clock"));
        // A problem shows the warning glyph in the clock, in place of the pause sign.
        QCOMPARE(static_cast<V2Glyph *>(clock->items().value(0))->icon().codepoint,
                 char32_t(0xF071));
        QCOMPARE(textsOf(clock), QString("2h00m"));
        // The note goes into the tooltip after the word for a problem; on the line itself there is
        // no room for it.
        QCOMPARE(item->toolTip(), QString("Problema: Peça torta"));
        auto *faces = named<V2Item>(item.get(), QStringLiteral("fv3-faces"));
        // Nobody is active on a paused stage, so the face is that of the assigned person.
        int avatars = 0;
        for (QGraphicsItem *child : faces->childItems())
            avatars += dynamic_cast<VaduAvatar *>(child) ? 1 : 0;
        QCOMPARE(avatars, 1);
        // A paused order with no times and no problem: the word stands where the time would be,
        // the glyph is amber, and there is no tooltip.
        const kjson::Object quiet = obj(R"({"id":5,"stage":{}})");
        std::unique_ptr<QGraphicsItem> plain =
            built(rig.view->pauseLine(m, factory_v3::Order::fromJson(quiet)));
        auto *plainClock = named<V2Strip>(plain.get(), QStringLiteral("fv3-clock"));
        QCOMPARE(textsOf(plainClock), QString("Pausada"));
        QCOMPARE(static_cast<V2Glyph *>(plainClock->items().value(0))->color(), QColor(0xFFD97706));
        QVERIFY(plain->toolTip().isEmpty());
    }

    void waitingLine_data()
    {
        // `before` is the text on how many stages come first, `at` the stage the order is at now;
        // both are empty where the line leaves them out.
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("at");
        QTest::newRow("ready") << QByteArray(R"({"id":1,"ready":true,"before":0})") << true << ""
                               << "";
        QTest::newRow("no current") << QByteArray(R"({"id":1,"before":2})") << false << "2 antes"
                                    << "";
        // The count begins with a space here, as it follows the group with the current stage; in
        // the row above it stands first and has none.
        QTest::newRow("current paused")
            << QByteArray(R"({"id":1,"before":1,"current":{"key":"cut","label":"Corte",
                 "status":"paused"}})")
            << false << " 1 antes"
            << "em | Corte";
    }
    void waitingLine()
    {
        QFETCH(QByteArray, order);
        QFETCH(bool, ready);
        QFETCH(QString, before);
        QFETCH(QString, at);
        Rig rig(*m_env, page());
        std::unique_ptr<QGraphicsItem> item = built(
            rig.view->waitLine(VaduMetrics(1920, 1080), factory_v3::Order::fromJson(obj(order))));
        QCOMPARE(named<V2Box>(item.get(), QStringLiteral("fv3-ready")) != nullptr, ready);
        auto *beforeText = named<V2Text>(item.get(), QStringLiteral("fv3-before"));
        // The parts that do not apply are not built at all, so a missing item is read as an empty
        // text.
        QCOMPARE(beforeText ? beforeText->text() : QString(), before);
        auto *group = named<V2Strip>(item.get(), QStringLiteral("fv3-at"));
        QCOMPARE(group ? textsOf(group) : QString(), at);
        if (group) {
            // The current stage is paused, which is marked by the pause glyph in amber beside its
            // name.
            bool amber = false;
            for (QGraphicsItem *child : allUnder(group)) {
                auto *glyph = dynamic_cast<V2Glyph *>(child);
                amber |= glyph && glyph->icon().codepoint == 0xF04C &&
                         glyph->color() == QColor(0xFFD97706);
            }
            QVERIFY(amber);
        }
    }

    void waitingLead()
    {
        Rig rig(*m_env, page());
        // One order with everything at once, to see that the marks do not push each other aside:
        // its number in the queue, the priority, the delay and a problem at the stage before.
        std::unique_ptr<QGraphicsItem> item = built(rig.view->waitLine(
            VaduMetrics(1920, 1080),
            factory_v3::Order::fromJson(
                obj(R"({"id":1,"exec":7,"priority":true,"overdue":true,"current":{"problem":true,
                "label":"Solda"}})"))));
        auto *square = named<V2Box>(item.get(), QStringLiteral("fv3-exec"));
        // The square turns red for the delay, and the priority adds the amber ring around it.
        QCOMPARE(square->fill, QColor(0xFFDC2626));
        QCOMPARE(square->ring, std::optional(QColor(0xFFF59E0B)));
        QCOMPARE(square->ringSpread, 3.0);
        QCOMPARE(textsOf(square), QString("7"));
        auto *group = named<V2Strip>(item.get(), QStringLiteral("fv3-at"));
        // The word before the stage's name is red because the problem lies there and not at this
        // process.
        QCOMPARE(static_cast<V2Text *>(group->items().value(0))->colorOf(0), QColor(0xFFDC2626));
        QVERIFY(textsOf(item.get()).contains(QLatin1String("Atrasada")));
    }

    void processBlock()
    {
        kjson::Object answer = page(4, {}, 0);
        kjson::Object &cut = answer["payload"].as_object()["processes"].as_array()[0].as_object();
        cut["running"] = kjson::parse(R"([{"id":1},{"id":2}])").value();
        cut["paused"] = kjson::parse(R"([{"id":3}])").value();
        cut["waiting"] = kjson::parse(R"([{"id":4},{"id":5},{"id":6}])").value();
        // The counters come from here and are not worked out from the lists: no order above is
        // marked as late or as a problem, yet both counters show 1.
        cut["counts"] = obj(R"({"running":2,"paused":1,"waiting":3,"late":1,"problem":1})");
        Rig rig(*m_env, answer, "[\"cut\",\"weld\"]");
        const V2Block *block = rig.view->findBlock(QStringLiteral("col0"));
        QVERIFY(block);
        QStringList kinds;
        for (const V2Line &line : block->lines) {
            std::unique_ptr<QGraphicsItem> item = built(line);
            // "fv3-row-" has eight characters; what follows is the kind of the row. The row is the
            // outermost item of a line, hence the direct cast.
            kinds << static_cast<V2Row *>(item.get())->objectName().mid(8);
        }
        // Running orders first, then the paused ones, then the waiting ones, although the lists
        // came separately.
        QCOMPARE(kinds, (QStringList{"run", "run", "pause", "wait", "wait", "wait"}));

        QGraphicsItem *root = rig.view->frame()->root();
        QVERIFY(named<V2Box>(root, QStringLiteral("fv3-col-problem")));
        // The search gives the first counter of that name, which is the one in the first column.
        auto *late = named<V2Box>(root, QStringLiteral("fv3-counter-late"));
        QCOMPARE(late->fill, QColor(0xFFDC2626));
        // Two columns: the counters carry their labels; the label is the tooltip too.
        QCOMPARE(textsOf(late), QString("1 Atrasadas"));
        QCOMPARE(late->toolTip(), QString("Atrasadas"));
        // The other column has no orders, a grey late counter and a plain edge.
        QVERIFY(textsOf(root).contains(QLatin1String("Vazio")));
        rig.view->pick({QStringLiteral("cut"), QStringLiteral("weld"), QStringLiteral("bend")});
        rig.view->flush();
        // With three columns the counter has room for its figure only. The root stayed the same
        // through the new build; the counter is looked up again.
        QCOMPARE(textsOf(named<V2Box>(root, QStringLiteral("fv3-counter-late"))), QString("1"));
        // A process without own colours: an amber number and the ink label.
        QList<V2Box *> numbers;
        for (QGraphicsItem *item : allUnder(root)) {
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->objectName() == u"fv3-col-no")
                numbers << box;
        }
        QCOMPARE(numbers.size(), 3);
        // The first number has the colour of its process. "weld" brings none and gets the amber
        // one.
        QCOMPARE(numbers.value(0)->fill, QColor(0xFF0EA5E9));
        QCOMPARE(numbers.value(1)->fill, QColor(0xFFFBBF24));
    }

    void paging()
    {
        Rig rig(*m_env, page(4, {}, 15), "[\"cut\",\"paint\"]", {}, {1280, 720});
        QGraphicsItem *root = rig.view->frame()->root();
        // Fifteen orders on the small frame need at least three pages, so there is a middle page
        // and a last one to look at.
        const V2Block *col0 = rig.view->findBlock(QStringLiteral("col0"));
        QVERIFY(col0->pageCount() >= 3);
        // Lines fitting one page (no orders at paint): no page label there; the first column
        // shows only its current page's lines.
        QList<V2Text *> labels;
        int built = 0;
        for (QGraphicsItem *item : allUnder(root)) {
            if (auto *text = dynamic_cast<V2Text *>(item);
                text && text->objectName() == u"fv3-page-no")
                labels << text;
            auto *row = dynamic_cast<V2Row *>(item);
            built += row && row->objectName() == u"fv3-row-run" ? 1 : 0;
        }
        QCOMPARE(labels.size(), 1);
        // The page's lines as first and past the last. The number of rows found on the board has
        // to match: lines on other pages are not built.
        const auto [first, end] = col0->range(0);
        QCOMPARE(built, end - first);
        QCOMPARE(labels.value(0)->text(), QString("1 / %1").arg(col0->pageCount()));
        // Setting the page by hand does not redraw anything; the rebuild and the flush that follow
        // bring it on screen.
        rig.view->block(QStringLiteral("col0")).page = 1;
        rig.view->rebuild();
        rig.view->flush();
        QCOMPARE(named<V2Text>(root, QStringLiteral("fv3-page-no"))->text(),
                 QString("2 / %1").arg(col0->pageCount()));
        // A taller window: fewer pages, back on the first when its page is gone.
        rig.view->block(QStringLiteral("col0")).page = col0->pageCount() - 1;
        rig.view->resize(1280, 2400);
        rig.view->flush();
        kDrainEvents();
        rig.view->flush();
        const V2Block *after = rig.view->findBlock(QStringLiteral("col0"));
        // At 2400 pixels the fifteen lines fit on one page. The page that was open no longer
        // exists, so the block goes to the first one, and the label is gone too.
        QCOMPARE(after->pageCount(), 1);
        QCOMPARE(after->page, 0);
        QVERIFY(!named<V2Text>(root, QStringLiteral("fv3-page-no")));
    }

    // ---- the picker

    void picker()
    {
        // Four processes, at most two columns, two chosen.
        Rig rig(*m_env, page(2, {"cut", "weld", "bend", "paint"}), R"(["cut","weld"])");
        QGraphicsItem *root = rig.view->frame()->root();
        // Looked up at each call: a change of columns builds the chips again, and a pointer kept
        // from before would be stale.
        const auto chipOf = [root](const char *key) {
            return named<V2Box>(root, QStringLiteral("fv3-chip-") + QLatin1String(key));
        };
        // The number of the column on a chosen chip, or an empty text for a chip that is not
        // chosen.
        const auto badge = [&chipOf](const char *key) {
            auto *box = named<V2Box>(chipOf(key), QStringLiteral("fv3-chip-badge"));
            return box ? textsOf(box) : QString();
        };
        const auto notice = [root] {
            return named<V2LiveText>(root, QStringLiteral("fv3-notice"))->text();
        };
        QCOMPARE(badge("cut"), QString("1"));
        QCOMPARE(badge("weld"), QString("2"));
        QCOMPARE(badge("bend"), QString());
        // A chosen chip takes 1.9 times the share of the others, as it also has to hold its badge.
        // The widths on screen are checked against the same ratio, 19 to 10.
        QCOMPARE(chipOf("cut")->flex, 19.0);
        QCOMPARE(chipOf("paint")->flex, 10.0);
        QVERIFY(std::abs(chipOf("weld")->size().width() / chipOf("bend")->size().width() - 1.9) <
                0.01);
        // A third column is one too many: the red word for four ticks, nothing else.
        chipOf("bend")->tap();
        kDrainEvents();
        rig.view->flush();
        // The selection is as before and nothing was written: a refused chip has no effect beyond
        // the notice.
        QCOMPARE(sel(rig), QStringList({"cut", "weld"}));
        QVERIFY(rig.store.saved.isEmpty());
        QCOMPARE(notice()->text(), QString("Limite de colunas"));
        QCOMPARE(notice()->style().color, QColor(0xFFDC2626));
        rig.tick(3);
        QCOMPARE(notice()->text(), QString("Limite de colunas"));
        rig.tick();
        QCOMPARE(notice()->text(), QString());
    }

    void pickerRemovesAndSaves()
    {
        // Counts the errors that reach the hook. It is declared ahead of the listener and the rig,
        // so it is still there for an error raised while the rig goes.
        int reported = 0;
        const int listener = KErrorHook::addListener(
            [&reported](const QString &, std::exception_ptr) { ++reported; });
        // Takes the listener out on every way out of the test, failed checks included. It would
        // otherwise go on writing to a local variable that is gone.
        const auto done = qScopeGuard([listener] { KErrorHook::remove(listener); });
        Rig rig(*m_env, page(4, {"cut", "weld", "bend", "paint"}), R"(["cut","weld","bend"])",
                QStringLiteral("cut,weld"));
        QGraphicsItem *root = rig.view->frame()->root();
        const auto chipOf = [root](const char *key) {
            return named<V2Box>(root, QStringLiteral("fv3-chip-") + QLatin1String(key));
        };
        const auto notice = [root] {
            return named<V2LiveText>(root, QStringLiteral("fv3-notice"))->text();
        };
        // The middle of three goes: the third moves up to column 2; the word of the save
        // waits for the store.
        rig.store.holdSave = true;
        chipOf("weld")->tap();
        // The columns change at once with the tap, before the store has answered.
        QCOMPARE(sel(rig), QStringList({"cut", "bend"}));
        kDrainEvents();
        rig.view->flush();
        // The save is still held, so it is too early to say that anything was saved.
        QCOMPARE(notice()->text(), QString());
        // The hold is lifted before the release, so the waiting save goes through and the next one
        // will not wait.
        rig.store.holdSave = false;
        rig.store.release();
        kDrainEvents();
        QCOMPARE(textsOf(named<V2Box>(chipOf("bend"), QStringLiteral("fv3-chip-badge"))),
                 QString("2"));
        // The text carries the source the view was opened with, in the form it was given, next to
        // the columns.
        QCOMPARE(rig.store.saved, QStringList{R"({"src":"cut,weld","keys":["cut","bend"]})"});
        QCOMPARE(notice()->text(), QString("Salvo"));
        QCOMPARE(notice()->style().color, QColor(0xFF047857));
        QCOMPARE(reported, 0);

        // A save that fails says nothing of a save, and the error goes to the hook; the
        // columns stay as chosen.
        rig.tick(4);
        rig.store.failSave = true;
        chipOf("paint")->tap();
        kDrainEvents();
        rig.view->flush();
        QCOMPARE(sel(rig), QStringList({"cut", "bend", "paint"}));
        // The notice from the first save has run out during the four ticks, so an empty text here
        // means that the failed save brought no new one.
        QCOMPARE(notice()->text(), QString());
        QCOMPARE(reported, 1);
        rig.store.failSave = false;

        // With one column its chip cannot take it away.
        rig.view->pick({QStringLiteral("cut")});
        kDrainEvents();
        rig.view->flush();
        // Counted after the pick above has been written, so the comparison at the end covers the
        // tap alone.
        const int saves = int(rig.store.saved.size());
        chipOf("cut")->tap();
        kDrainEvents();
        QCOMPARE(sel(rig), QStringList{"cut"});
        // Read from the live state and not from the screen, as no frame is built after this tap.
        QCOMPARE(rig.view->live()->notice(), QString("Fica uma"));
        QCOMPARE(rig.view->live()->noticeTone(), QString("warn"));
        QCOMPARE(int(rig.store.saved.size()), saves);
    }

    void defaultWithUnknownKeys()
    {
        kjson::Object answer = page(4, {"cut", "weld", "bend", "paint"});
        // The page proposes two processes that it does not have. The stored "cut" lets the board
        // start with one column all the same.
        answer["payload"].as_object()["default"] = kjson::parse(R"(["nope","gone"])").value();
        Rig rig(*m_env, answer, R"(["cut"])");
        QGraphicsItem *root = rig.view->frame()->root();
        // The default button takes over the page's proposal as far as it is known, which is
        // nothing here, and leaves the board empty. The chips cannot do that: they keep at least
        // one column.
        named<V2Box>(root, QStringLiteral("fv3-default"))->tap();
        QVERIFY(sel(rig).isEmpty());
        kDrainEvents();
        rig.view->flush();
        // The empty list is written as well, since pressing the button is a choice of the
        // viewer's.
        QCOMPARE(rig.store.saved.constLast(), QString(R"({"src":"","keys":[]})"));
        QCOMPARE(rig.view->live()->notice(), QString("Colunas padrão"));
        V2Item *empty = named<V2Item>(root, QStringLiteral("fv3-board-empty"));
        QVERIFY(empty);
        QVERIFY(textsOf(empty).contains(QLatin1String("Vazio")));
        bool glyph = false;
        for (QGraphicsItem *item : allUnder(empty)) {
            if (auto *g = dynamic_cast<V2Glyph *>(item))
                glyph = glyph || g->icon().codepoint == 0xF7B6;
        }
        QVERIFY(glyph);
        // No blocks are left, so keys and paging find nothing of the former column.
        QVERIFY(!rig.view->findBlock(QStringLiteral("col0")));
        QVERIFY(!rig.view->findBlock(QStringLiteral("mat0")));
        // The next load starts the columns again.
        rig.reload(answer);
        // An empty selection has no known key, so the start is gone through again. It ends at the
        // "cut" that was read from the store at the beginning, as the default still names nothing
        // known.
        QCOMPARE(sel(rig), QStringList{"cut"});
    }

    void chipFit_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("running");
        QTest::addColumn<bool>("wantRunning");
        QTest::addColumn<bool>("wantGlyph");
        // s = 12, total 12: F = 16 + 5 + 15.6 + 14.88 = 51.48 on wide frames.
        QTest::newRow("wide: all") << 121.0 << false << false << 3 << true << true;
        // The limit for the running figure lies between 120 and 121. One pixel less and the figure
        // is dropped, while the glyph stays.
        QTest::newRow("wide: running goes first") << 120.0 << false << false << 3 << false << true;
        QTest::newRow("wide: then the glyph") << 85.0 << false << false << 3 << false << false;
        // A tenth of a pixel above the row before: the glyph needs more than 85 and is given 85.1.
        QTest::newRow("wide: glyph just fits") << 85.1 << false << false << 3 << false << true;
        // With nothing running there is no figure to show, however wide the chip.
        QTest::newRow("none running") << 400.0 << false << false << 0 << false << true;
        // Compact: margin 5, gap 4 leave more room (F = 44.48).
        QTest::newRow("compact: all") << 114.0 << true << false << 3 << true << true;
        // The badge takes 1.38 s + b.
        QTest::newRow("selected: badge costs") << 121.0 << false << true << 3 << false << true;
        // The badge costs 1.38 × 12 + 5 = 21.56. The 121 that are enough without it become 142.56,
        // so 143 shows everything again.
        QTest::newRow("selected: wide enough") << 143.0 << false << true << 3 << true << true;
    }
    void chipFit()
    {
        QFETCH(qreal, width);
        QFETCH(bool, compact);
        QFETCH(bool, selected);
        QFETCH(int, running);
        QFETCH(bool, wantRunning);
        QFETCH(bool, wantGlyph);
        // Asked directly with a size and a total of 12 and no view behind it, so the limits are
        // those of the rule itself.
        const factory_v3::ChipFit fit =
            factory_v3::chipFit(width, 12, compact, false, selected, 12, running);
        QCOMPARE(fit.running, wantRunning);
        QCOMPARE(fit.glyph, wantGlyph);
    }

    void chipsNarrowAndCompact()
    {
        kjson::Object answer = page(4, {"cut", "weld", "bend", "paint", "assy", "ship"});
        // The same counters on each process, so the chips differ only by their label and by being
        // chosen.
        for (boost::json::value &p : answer["payload"].as_object()["processes"].as_array())
            p.as_object()["counts"] = obj(R"({"total":12,"running":3})");
        // Wide: the "pick" label, and the chips show everything.
        {
            Rig rig(*m_env, answer, R"(["cut"])");
            QGraphicsItem *root = rig.view->frame()->root();
            QVERIFY(named<V2Item>(root, QStringLiteral("fv3-pick-label")));
            // The chip looked at is that of "weld", which has no column and so no badge that would
            // take up room.
            auto *cut = named<V2Box>(root, QStringLiteral("fv3-chip-weld"));
            QVERIFY(named<V2Item>(cut, QStringLiteral("fv3-chip-running")));
            QVERIFY(named<V2Item>(cut, QStringLiteral("fv3-chip-glyph")));
            QVERIFY(cut->toolTip().contains(QLatin1String("12 ordens")));
            QCOMPARE(cut->padding, QMarginsF(8, 0, 8, 0));
            // The gap between the glyph's right edge and the label, measured on screen: 5 px on
            // wide frames.
            QCOMPARE(named<V2Text>(cut, QStringLiteral("fv3-chip-label"))->scenePos().x() -
                         named<V2Item>(cut, QStringLiteral("fv3-chip-glyph"))->scenePos().x() -
                         named<V2Item>(cut, QStringLiteral("fv3-chip-glyph"))->size().width(),
                     5.0);
            // Narrowed: first the running figure goes, then the glyph; label and total stay.
            for (const qreal width : {100.0, 60.0}) {
                // Resized in place: the chip decides anew what fits, without a build of the board.
                cut->resize({width, cut->size().height()});
                QVERIFY(!named<V2Item>(cut, QStringLiteral("fv3-chip-running")));
                // True for the width of 100 and false for 60.
                QCOMPARE(bool(named<V2Item>(cut, QStringLiteral("fv3-chip-glyph"))),
                         width > 100 - 1);
                QVERIFY(named<V2Text>(cut, QStringLiteral("fv3-chip-label")));
                QCOMPARE(named<V2Text>(cut, QStringLiteral("fv3-chip-total"))->text(),
                         QString("12"));
            }
        }
        cleanup();
        init();
        // Compact: no label, margin 5 and gap 4 (8 and 5 on wide frames).
        Rig rig(*m_env, answer, R"(["cut"])", {}, {1280, 720});
        QGraphicsItem *root = rig.view->frame()->root();
        QVERIFY(!named<V2Item>(root, QStringLiteral("fv3-pick-label")));
        auto *weld = named<V2Box>(root, QStringLiteral("fv3-chip-weld"));
        QCOMPARE(weld->padding, QMarginsF(5, 0, 5, 0));
        auto *glyph = named<V2Item>(weld, QStringLiteral("fv3-chip-glyph"));
        auto *label = named<V2Text>(weld, QStringLiteral("fv3-chip-label"));
        QVERIFY(glyph && label);
        // The same measurement on the compact frame, where the gap is 4 px.
        QCOMPARE(label->scenePos().x() - glyph->scenePos().x() - glyph->size().width(), 4.0);
    }

    void chipsUnderTheCursor()
    {
        Rig rig(*m_env, page(4, {"cut", "weld", "bend", "paint"}), R"(["cut"])");
        QGraphicsItem *root = rig.view->frame()->root();
        // The dashes of the default button, or null when it is drawn without them. Looked up anew,
        // since each build makes new items.
        const auto dashes = [root] {
            return named<V2Item>(named<V2Box>(root, QStringLiteral("fv3-default")),
                                 QStringLiteral("fv3-default-dashes"));
        };
        QVERIFY(dashes());
        // The outline: 3 px dashes and 3 px gaps, starting at the same point on every paint
        // and in every build.
        const auto paintOf = [](V2Item *item) {
            QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // Paints the item directly, without a scene, so the picture holds the outline and
            // nothing of what lies behind it.
            item->paint(&painter, nullptr, nullptr);
            painter.end();
            return image;
        };
        const QImage once = paintOf(dashes());
        // A second paint of the same item gives the same picture, so the dashes do not wander from
        // one paint to the next.
        QCOMPARE(paintOf(dashes()), once);
        // Along the straight top edge every 6 px hold 3 px of ink.
        const int periods = (once.width() - 24) / 6;
        // Twelve pixels are left out at both ends, where the corners are round. Fewer than four
        // periods would be too short a stretch to measure.
        QVERIFY(periods >= 4);
        qreal ink = 0;
        // Adds up how covered the pixels of the top row are, from 0 to 1 each, so a dash that
        // begins within a pixel counts with its true length.
        for (int x = 12; x < 12 + 6 * periods; ++x)
            ink += qAlpha(once.pixel(x, 0)) / 255.0;
        QVERIFY2(std::abs(ink - 3.0 * periods) < 1, qPrintable(QString::number(ink)));
        // A new build makes a new item, and its dashes have to begin at the same point as before.
        rig.view->rebuild();
        rig.view->flush();
        QCOMPARE(paintOf(dashes()), once);
        rig.view->setCursor(V2Cursor{FactoryV3View::kChips, 0, 0});
        rig.view->rebuild();
        rig.view->flush();
        auto *cut = named<V2Box>(root, QStringLiteral("fv3-chip-cut"));
        // The cursor is shown by a white border inside a blue ring. The chip beside it has no
        // ring.
        QCOMPARE(cut->border, QColor(Qt::white));
        QCOMPARE(cut->borderWidth, 2.0);
        QCOMPARE(cut->ring, std::optional(QColor(0xFF1468E8)));
        QVERIFY(!named<V2Box>(root, QStringLiteral("fv3-chip-weld"))->ring);
        // Right onto the second chip; OK adds its column.
        rig.view->remoteKey(VaduKey::right);
        rig.view->flush();
        // The cell is the position among the chips: 0 for "cut" and 1 for "weld".
        QCOMPARE(rig.view->cursor()->cell, 1);
        rig.view->remoteKey(VaduKey::ok);
        kDrainEvents();
        rig.view->flush();
        QCOMPARE(sel(rig), QStringList({"cut", "weld"}));
        // On past the chips to the default button: a solid ring, no dashes; OK restores.
        for (int i = 0; i < 5; ++i)
            rig.view->remoteKey(VaduKey::right);
        rig.view->flush();
        // The chips are cells 0 to 3 and the button is cell 4. Five steps from cell 1 would go
        // past it, so the cursor stops at the last cell and does not wrap.
        QCOMPARE(rig.view->cursor()->cell, 4);
        auto *button = named<V2Box>(root, QStringLiteral("fv3-default"));
        QCOMPARE(button->border, QColor(0xFF1468E8));
        QCOMPARE(button->borderWidth, 3.0);
        QVERIFY(!dashes());
        rig.view->remoteKey(VaduKey::ok);
        kDrainEvents();
        // The button brings back the page's default of three columns, whatever was chosen before.
        QCOMPARE(sel(rig), QStringList({"cut", "weld", "bend"}));
    }

    // ---- the board's columns

    void columnLayouts()
    {
        // The top strip of a block card: its first box, at the top, across the card.
        const auto strip = [](QGraphicsItem *card) {
            // Looks among the direct children for a box at the origin that is as wide as the card.
            // A card without one gives −1, which fails the comparison.
            for (QGraphicsItem *child : card->childItems()) {
                auto *box = dynamic_cast<V2Box *>(child);
                if (box && box->pos() == QPointF() &&
                    box->size().width() == card->boundingRect().width())
                    return box->size().height();
            }
            return -1.0;
        };
        {
            // One column: the lines and their materials stand side by side with equal height and
            // share the width at 2.4 to 1, 6 px apart.
            Rig rig(*m_env, page(), R"(["cut"])");
            QGraphicsItem *root = rig.view->frame()->root();
            auto *col = named<V2Item>(root, QStringLiteral("tv-v2-block-col0"));
            auto *mat = named<V2Item>(root, QStringLiteral("tv-v2-block-mat0"));
            QVERIFY(std::abs(col->size().width() / mat->size().width() - 2.4) < 0.01);
            QCOMPARE(col->size().height(), mat->size().height());
            QCOMPARE(mat->scenePos().y(), col->scenePos().y());
            QCOMPARE(mat->scenePos().x() - col->scenePos().x() - col->size().width(), 6.0);
            QCOMPARE(strip(mat), 5.0);
            QCOMPARE(strip(col), 6.0);
        }
        cleanup();
        init();
        // Four columns: each has its materials below it at the same width, sharing the height at
        // 2.6 to 1.
        Rig rig(*m_env, page(), R"(["cut","weld","bend","paint"])");
        QGraphicsItem *root = rig.view->frame()->root();
        QList<qreal> widths;
        for (int i = 0; i < 4; ++i) {
            auto *col = named<V2Item>(root, QStringLiteral("tv-v2-block-col%1").arg(i));
            auto *mat = named<V2Item>(root, QStringLiteral("tv-v2-block-mat%1").arg(i));
            QVERIFY(col && mat);
            widths << col->size().width();
            QCOMPARE(mat->size().width(), col->size().width());
            QCOMPARE(mat->scenePos().x(), col->scenePos().x());
            QVERIFY(std::abs(col->size().height() / mat->size().height() - 2.6) < 0.01);
            QCOMPARE(mat->scenePos().y() - col->scenePos().y() - col->size().height(), 6.0);
            QCOMPARE(strip(col), 6.0);
            QCOMPARE(strip(mat), 4.0);
        }
        // The columns are equally wide to the pixel fraction, each compared with the first.
        QCOMPARE(widths, QList<qreal>(4, widths.constFirst()));
        int separators = 0;
        for (QGraphicsItem *item : allUnder(root)) {
            auto *object = dynamic_cast<V2Item *>(item);
            if (object && object->objectName() == u"fv3-separator") {
                ++separators;
                QCOMPARE(object->size().width(), 11.0);
            }
        }
        // Separators stand between columns and not at the outer edges: three for four columns.
        QCOMPARE(separators, 3);
    }

    // ---- the material block

    void materialLines_data()
    {
        // `coloured` lists the parts of the detail line that have a colour of their own, as text
        // and colour name; the plain parts are not in it.
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QColor>("pillBg");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("coloured");
        const QColor red(0xFFDC2626);
        // The pill takes the delay of the first item, three days. Two items in all and one named,
        // hence "Chapa +1".
        QTest::newRow("late") << QByteArray(R"({"late":2,"total":2,"items":[
              {"name":"Chapa","qty":2,"eta_text":"ontem","eta_days":-3},
              {"name":"Tubo","eta_days":-1}]})")
                              << "3d atraso" << red << red << "Chapa +1"
                              << "2 itens · Atrasados 2" << QStringList{"Atrasados 2=#dc2626"};
        // What has not been released goes ahead of what is still to be ordered when the pill is
        // chosen. The detail line names both, each in its own colour.
        QTest::newRow("not released, to order")
            << QByteArray(R"({"not_released":1,"to_order":2,"total":3,"items":[{"name":"Viga"}]})")
            << "Não liberado" << red << red << "Viga +2"
            << "3 itens · Não liberado 1 · Comprar 2"
            << QStringList{"Não liberado 1=#dc2626", "Comprar 2=#b45309"};
        QTest::newRow("to order only")
            << QByteArray(R"({"to_order":1,"total":1,"items":[{"name":"Viga"}]})") << "Comprar"
            << QColor(0xFFFEF3C7) << QColor(0xFFF59E0B) << "Viga"
            << "1 itens · Comprar 1" << QStringList{"Comprar 1=#b45309"};
        // Nothing late, nothing to order and an empty `next`: the pill is grey and the line has no
        // coloured edge.
        QTest::newRow("nothing pending")
            << QByteArray(R"({"total":1,"next":{},"items":[{"name":"Viga"}]})") << "Sem pendência"
            << QColor(0xFFE2E8F0) << QColor(Qt::transparent) << "Viga"
            << "1 itens" << QStringList{};
        // The next delivery gives the pill its text and its tone. Its date is shown in the detail
        // line without the year.
        QTest::newRow("next ok, with its date")
            << QByteArray(R"({"total":4,"next":{"eta_text":"Qui 12/12","eta_tone":"ok"},
                  "next_eta":"2026-12-15 10:00","items":[{"name":"Tinta"}]})")
            << "Qui 12/12" << QColor(0xFFDCFCE7) << QColor(0xFF0E7490) << "Tinta +3"
            << "4 itens · Chega 12-15 10:00" << QStringList{};
        QTest::newRow("next soon, empty date")
            << QByteArray(R"({"total":1,"next":{"eta_text":"Amanhã","eta_tone":"soon"},
                  "next_eta":"","items":[{"name":"Tinta"}]})")
            << "Amanhã" << QColor(0xFFFEF3C7) << QColor(0xFFF59E0B) << "Tinta"
            << "1 itens" << QStringList{};
        // An unknown tone still shows its text, in a neutral pill without an edge. Without items
        // or a total the name is empty and the count is 0.
        QTest::newRow("another tone, no items")
            << QByteArray(R"({"next":{"eta_text":"?","eta_tone":"odd"}})") << "?"
            << QColor(0xFFCFFAFE) << QColor(Qt::transparent) << ""
            << "0 itens" << QStringList{};
    }
    void materialLines()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QString, pill);
        QFETCH(QColor, pillBg);
        QFETCH(QColor, accent);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        QFETCH(QStringList, coloured);
        Rig rig(*m_env, page(), R"(["cut","weld"])");
        const VaduMetrics m(1920, 1080);
        // A material line is made from two parts: the entry of the process, with the order and its
        // bucket, and the summary of that order.
        const V2Line line = rig.view->matLine(
            m, factory_v3::Material::fromJson(
                   obj(R"({"ticket_id":5,"code":"OP-5","bucket":"paused"})"), obj(summary)));
        const std::unique_ptr<QGraphicsItem> item = built(line);
        auto *pillItem = named<V2Item>(item.get(), QStringLiteral("fv3-mat-pill"));
        // Text and background are read from properties the pill carries, not from elements beneath
        // it.
        QCOMPARE(pillItem->property("pillText").toString(), pill);
        QCOMPARE(pillItem->property("pillBackground").value<QColor>(), pillBg);
        QCOMPARE(dynamic_cast<V2Row *>(item.get())->config().accent, accent);
        QCOMPARE(named<V2Text>(item.get(), QStringLiteral("fv3-mat-name"))->text(), name);
        auto *detailText = named<V2Text>(item.get(), QStringLiteral("fv3-mat-detail"));
        QCOMPARE(detailText->text(), detail);
        QStringList colouredSpans;
        // Collects only the spans that set a colour; those without one take the colour of the
        // line.
        for (const V2Span &span : detailText->spans()) {
            if (span.color)
                colouredSpans << span.text + u'=' + span.color->name();
        }
        QCOMPARE(colouredSpans, coloured);
        QCOMPARE(named<V2Text>(item.get(), QStringLiteral("fv3-mat-code"))->text(),
                 QString("OP-5 "));
        // Paused here: the pause glyph before the code.
        bool pauseGlyph = false;
        // The bucket is "paused" for all rows, so the glyph is expected whatever the summary says.
        for (QGraphicsItem *child : allUnder(item.get())) {
            if (auto *g = dynamic_cast<V2Glyph *>(child))
                pauseGlyph = pauseGlyph || g->icon().codepoint == 0xF04C;
        }
        QVERIFY(pauseGlyph);
        // The tooltip gives more than the line does: each item with its quantity and its date.
        if (QTest::currentDataTag() == QLatin1String("late"))
            QVERIFY2(item->toolTip().contains(QStringLiteral("Chapa ×2 · ontem")),
                     qPrintable(item->toolTip()));
    }

    void materialHeights()
    {
        const VaduMetrics m(1920, 1080);
        const QString longPill =
            QStringLiteral("Aguardando a liberação do fornecedor principal de chapas e tubos");
        {
            Rig rig(*m_env, page(), R"(["cut","weld"])");
            // The height of two lines of text, the name and the detail, with their spacing and
            // margins.
            const qreal two = m.fsS() * 1.2 + m.fsXs() * 1.2 + 8;
            // A short pill does not decide the height. The line is as high as its two texts need,
            // but no less than 0.8 of a row.
            QCOMPARE(rig.view->matH(m, QStringLiteral("ok")), std::max(0.8 * m.row(), two));
            // Three lines of pill outgrow the floor.
            const qreal tall = rig.view->matH(m, longPill);
            QVERIFY(tall > 0.8 * m.row());
            // Here the pill decides: three lines at 1.12 of the small font and 12 px around them.
            QVERIFY(std::abs(tall - (3 * m.fsXs() * 1.12 + 12)) < 1e-6);
        }
        cleanup();
        init();
        // One column: the kit's row is the floor.
        Rig rig(*m_env, page(), R"(["cut"])");
        // The materials stand beside the one column, so their lines may be as high as the others.
        QCOMPARE(rig.view->matH(m, QStringLiteral("ok")), m.row());
        // The pill's lines: at most three, the last cut.
        const QStringList lines = factory_v3::pillLines(longPill, vaduFont(m.fsXs(), 900), 80);
        QCOMPARE(lines.size(), 3);
        // A text that needs more than three lines ends in an ellipsis on the third.
        QVERIFY(lines.constLast().endsWith(QChar(0x2026)));
        // An empty text makes no line at all, rather than one empty line.
        QVERIFY(factory_v3::pillLines({}, vaduFont(12), 80).isEmpty());
    }

    void materialBlock()
    {
        kjson::Object answer = page(4, {}, 0);
        kjson::Object &payload = answer["payload"].as_object();
        // Order 123 has a proper summary, order 7 has a text in its place, and 99, listed below,
        // has none.
        payload["materials_by_ticket"] = obj(R"({"123":{"total":1,"next":{},
            "items":[{"name":"Chapa"}]},"7":"not a summary"})");
        boost::json::array &procs = payload["processes"].as_array();
        // The ticket number comes as text once and as a number twice; "123" is found under its key
        // all the same.
        procs[0].as_object()["materials"] = kjson::parse(R"([{"ticket_id":"123","code":"OP-123"},
            {"ticket_id":99,"code":"OP-99"},{"ticket_id":7,"code":"OP-7"}])")
                                                .value();
        procs[0].as_object()["counts"] = obj(R"({"material_items":7,"materials_late":1})");
        procs[1].as_object()["counts"] = obj(R"({"material_items":2})");
        Rig rig(*m_env, answer, R"(["cut","weld"])");
        rig.detail = R"({"card":{"id":123,"stages":[]},"detail":{"materials":[],"history":[]}})";
        // Only the entry whose ticket has a summary makes a line.
        const V2Block *mat0 = rig.view->findBlock(QStringLiteral("mat0"));
        QCOMPARE(mat0->lines.size(), 1);
        QGraphicsItem *root = rig.view->frame()->root();
        auto *card0 = named<V2Item>(root, QStringLiteral("tv-v2-block-mat0"));
        auto *card1 = named<V2Item>(root, QStringLiteral("tv-v2-block-mat1"));
        // The counter shows the server's number of items, 7, and not the single line below it.
        auto *count0 = named<V2Box>(card0, QStringLiteral("fv3-mat-count"));
        auto *count1 = named<V2Box>(card1, QStringLiteral("fv3-mat-count"));
        QCOMPARE(textsOf(count0), QString("7"));
        // Red because the counts report late materials. The other column reports none and keeps
        // the dark blue.
        QCOMPARE(count0->fill, QColor(0xFFDC2626));
        QCOMPARE(count1->fill, QColor(0xFF10264C));
        QVERIFY(textsOf(card1).contains(QLatin1String("Sem materiais")));
        QVERIFY(textsOf(card0).contains(QLatin1String("Materiais")));
        // The line opens order 123 with its materials first.
        auto *line = named<V2Row>(card0, QStringLiteral("fv3-mat-line"));
        // A tap on the line goes the way a viewer would, through the row's own action and not
        // through `openOrder`.
        line->tap();
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        QVERIFY(request);
        const kjson::Value value = kAwait(request->v2Ticket->load());
        // The last request has to ask for this order; the earlier ones were for the page.
        QCOMPARE(rig.env.server->requestsTo(kPath).constLast().queryValue("detail"),
                 QString("123"));
        const kjson::Object *detail = kjson::obj(kjson::at(value, "detail"));
        QCOMPARE(request->v2Ticket->tabs(detail, value).value(0).label, QString("Materiais"));
    }

    void newAnswerKeepsUnchangedLines()
    {
        // A new answer: the lines of unchanged orders keep their items (also where they moved
        // down a place); a changed order and a new one are built and show what came.
        Rig rig(*m_env, page(4, {}, 3), R"(["cut","weld"])");
        QGraphicsItem *root = rig.view->frame()->root();
        // Finds the row by the code followed by a space, so "OP-1" is not taken for "OP-10". The
        // result is a guarded pointer, which turns null when the row is deleted; that is how the
        // test sees which rows were kept.
        const auto rowOf = [root](const QString &code) -> QPointer<V2Row> {
            auto *card = named<V2Item>(root, QStringLiteral("tv-v2-block-col0"));
            for (QGraphicsItem *item : allUnder(card)) {
                auto *row = dynamic_cast<V2Row *>(item);
                if (row && row->objectName() == u"fv3-row-run" &&
                    textsOf(row).contains(code + u' '))
                    return row;
            }
            return nullptr;
        };
        const QPointer<V2Row> one = rowOf(QStringLiteral("OP-1"));
        const QPointer<V2Row> two = rowOf(QStringLiteral("OP-2"));
        const QPointer<V2Row> three = rowOf(QStringLiteral("OP-3"));
        QVERIFY(one && two && three);
        QVERIFY(textsOf(two).contains(QLatin1String("Guarda-corpo")));
        // Kept to see later that the row has moved, and not merely stayed alive where it was.
        const qreal oneY = one->scenePos().y();

        kjson::Object next = rig.answer;
        boost::json::array &running = next["payload"]
                                          .as_object()["processes"]
                                          .as_array()[0]
                                          .as_object()["running"]
                                          .as_array();
        // Changed before the insertion in front, because afterwards position 1 would be another
        // order.
        running[1].as_object()["title"] = "Escada";
        running.insert(running.begin(), obj(R"({"id":9,"code":"OP-9","title":"Rampa"})"));
        rig.reload(next);
        QVERIFY(one && three);
        QCOMPARE(rowOf(QStringLiteral("OP-1")), one);
        QCOMPARE(rowOf(QStringLiteral("OP-3")), three);
        QVERIFY(one->scenePos().y() > oneY);
        // The old row of the changed order is gone; it was not filled with the new title.
        QVERIFY(!two);
        const QPointer<V2Row> changed = rowOf(QStringLiteral("OP-2"));
        QVERIFY(changed);
        QVERIFY(textsOf(changed).contains(QLatin1String("Escada")));
        QVERIFY(!textsOf(changed).contains(QLatin1String("Guarda-corpo")));
        QVERIFY(textsOf(rowOf(QStringLiteral("OP-9"))).contains(QLatin1String("Rampa")));

        // New texts of the page: every line is built again.
        kjson::Object texts = next;
        // One word of the page's texts. The orders are the same, but a kept line would still show
        // the old word, so none may be kept.
        texts["copy"].as_object()["left_short"] = "restam";
        rig.reload(texts);
        QVERIFY(!one && !three);
        QVERIFY(textsOf(rowOf(QStringLiteral("OP-1"))).contains(QLatin1String("restam")));

        // Another frame size, then a new answer: every row stands at the new width, none is
        // left over from the wider frame.
        const qreal wide = rowOf(QStringLiteral("OP-1"))->size().width();
        rig.view->resize(1280, 720);
        rig.settle();
        kjson::Object after = texts;
        // Position 0 is the inserted order OP-9, so this answer too changes a single line.
        after["payload"]
            .as_object()["processes"]
            .as_array()[0]
            .as_object()["running"]
            .as_array()[0]
            .as_object()["title"] = "Rampa larga";
        rig.reload(after);
        // The items that belong to the board now. The scene's own list below may hold more: a row
        // left behind would be in the scene but not under the root.
        const QList<QGraphicsItem *> items = allUnder(rig.view->frame()->root());
        int rows = 0;
        for (QGraphicsItem *item : rig.view->frame()->scene()->items()) {
            auto *row = dynamic_cast<V2Row *>(item);
            if (!row || !row->objectName().startsWith(QLatin1String("fv3-row-")))
                continue;
            ++rows;
            QVERIFY(items.contains(row));
            QVERIFY(row->size().width() < wide);
        }
        // Without this check a board with no rows at all would pass the loop.
        QVERIFY(rows > 0);
        QVERIFY(textsOf(rowOf(QStringLiteral("OP-9"))).contains(QLatin1String("Rampa larga")));
    }

    void aNewAnswerPaintsAsAFreshBoard_data()
    {
        // Whether the board takes the answer in place (its lines alone change) or builds again.
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<bool>("inPlace");
        // The rows up to the page's time change lines or live figures and leave the layout alone.
        // The last three change counters, heights or texts outside the lines, and the board has to
        // be built again.
        QTest::newRow("order title") << QByteArray("title") << true;
        QTest::newRow("people at work") << QByteArray("people") << true;
        QTest::newRow("pill text") << QByteArray("pill") << true;
        QTest::newRow("pill text alone") << QByteArray("text") << true;
        QTest::newRow("pill tone alone") << QByteArray("tone") << true;
        QTest::newRow("page time") << QByteArray("now") << true;
        QTest::newRow("a process's counters") << QByteArray("counts") << false;
        QTest::newRow("a taller line") << QByteArray("taller") << false;
        QTest::newRow("page texts") << QByteArray("copy") << false;
    }
    void aNewAnswerPaintsAsAFreshBoard()
    {
        // A board that took in a new answer shows what a board built on that answer shows,
        // pixel for pixel: no kept picture of a card, pill or face, and no line kept in place,
        // stands for a changed one.
        QFETCH(QByteArray, change);
        QFETCH(bool, inPlace);
        // The header clock shows the same second in every picture.
        KWallClock::standAt(kNow - 3'600'000);
        // Lets the wall clock go again on every way out, so the standing time does not reach the
        // next test.
        const auto walk = qScopeGuard([] { KWallClock::standAt(0); });
        kjson::Object before = page(4, {}, 3);
        {
            kjson::Object &payload = before["payload"].as_object();
            // The second order's next delivery has a tone without an accent, so its line has a
            // pill but no coloured edge. The "text" and "tone" rows change just this pill.
            payload["materials_by_ticket"].as_object()["2"] =
                obj(R"({"items":[{"name":"Chapa","qty":"2 un","eta_text":"12/12"}],
                  "next":{"eta_text":"Amanhã","eta_tone":"none"},"total":1})");
            payload["processes"]
                .as_array()[1]
                .as_object()["running"]
                .as_array()[2]
                .as_object()["stage"] = obj(R"({"active_people":[{"name":"Ana","initial":"A"}],
                  "active_count":1})");
        }
        // A full copy: the change is made here alone, and `before` can be sent again at the end.
        kjson::Object after = before;
        kjson::Object &payload = after["payload"].as_object();
        boost::json::array &running =
            payload["processes"].as_array()[0].as_object()["running"].as_array();
        if (change == "title") {
            running[1].as_object()["title"] = "Escada";
        } else if (change == "people") {
            running[0].as_object()["stage"] = obj(R"({"active_people":[{"name":"Ana","initial":"A"},
                  {"name":"Kenji","initial":"K"},{"name":"Rui","initial":"R"}],
                  "active_count":3})");
        } else if (change == "pill") {
            payload["materials_by_ticket"].as_object()["1"] =
                obj(R"({"items":[{"name":"Chapa","qty":"2 un","eta_text":"12/12",
                  "eta_days":-3}],"late":1,"next":{},"total":1})");
        } else if (change == "text") {
            // The same tone, so the line's accent stays: the pill alone tells.
            payload["materials_by_ticket"].as_object()["2"].as_object()["next"] =
                obj(R"({"eta_text":"Sexta","eta_tone":"none"})");
        } else if (change == "tone") {
            // Another tone without an accent either.
            payload["materials_by_ticket"].as_object()["2"].as_object()["next"] =
                obj(R"({"eta_text":"Amanhã","eta_tone":"info"})");
        } else if (change == "now") {
            // Ninety seconds on: the header's clock and what counts from the page's time.
            payload["now_ms"] = kNow + 90'000;
        } else if (change == "counts") {
            payload["processes"].as_array()[0].as_object()["counts"] =
                obj(R"({"running":3,"late":1,"total":3})");
        } else if (change == "taller") {
            // A pill of three lines makes its line taller: the pages are laid out again.
            payload["materials_by_ticket"].as_object()["1"] =
                obj(R"({"items":[{"name":"Chapa","qty":"2 un"}],"total":1,
                  "next":{"eta_text":"Aguardando a nota do fornecedor de chapas","eta_tone":"soon"}})");
        } else {
            after["copy"].as_object()["h_material"] = "Insumos";
        }
        // What the window shows, in a format without transparency so that the comparison is
        // between plain colours.
        const auto shot = [](Rig &rig) {
            return rig.view->frame()->viewport()->grab().toImage().convertToFormat(
                QImage::Format_RGB32);
        };
        QImage fresh;
        {
            // The measure is made first, by a view that has only ever seen the new answer.
            Rig rig(*m_env, after, R"(["cut","weld"])");
            fresh = shot(rig);
        }
        cleanup();
        init();
        Rig rig(*m_env, before, R"(["cut","weld"])");
        const QImage old = shot(rig);
        // A change that could not be seen would let the comparison below pass without testing
        // anything.
        QVERIFY2(old != fresh, "the change shows nothing");
        const int builds = rig.view->frame()->buildCount();
        rig.reload(after);
        // The count of builds tells which way the board took; the row says which one is expected.
        QCOMPARE(rig.view->frame()->buildCount() == builds, inPlace);
        QCOMPARE(shot(rig), fresh);
        // And back: the pictures of the first answer serve it again as they were.
        rig.reload(before);
        QCOMPARE(shot(rig), old);
    }

    void aTickerPaintsWhatAWholeRepaintPaints_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("lang");
        // How much longer every order has been running.
        QTest::addColumn<qint64>("longer");
        const QSize wide(1920, 1080);
        QTest::newRow("one second") << 1 << wide << QStringLiteral("pt") << qint64(0);
        QTest::newRow("ten seconds") << 10 << wide << QStringLiteral("pt") << qint64(0);
        // A minute turns on the way: the hours and the stage figures move too.
        QTest::newRow("past a minute") << 75 << wide << QStringLiteral("pt") << qint64(0);
        // A narrow window scales the board: its edges fall between device pixels.
        QTest::newRow("narrow, past a minute")
            << 75 << QSize(420, 860) << QStringLiteral("pt") << qint64(0);
        QTest::newRow("narrow, jp") << 75 << QSize(420, 860) << QStringLiteral("jp") << qint64(0);
        // The running clocks pass "0:59:59": every figure of them turns, and the figures
        // before them in the line ("1" for "0") take other ink in the same cells.
        const qint64 hour = 49 * 60'000 + 20'000;
        QTest::newRow("an hour turns") << 50 << wide << QStringLiteral("pt") << hour;
        QTest::newRow("narrow, an hour turns")
            << 50 << QSize(420, 860) << QStringLiteral("jp") << hour;
    }
    void aTickerPaintsWhatAWholeRepaintPaints()
    {
        // What a ticking board's own paints leave on the screen (the first paint whole, then
        // each second's paint only where it reaches, as the window keeps its picture) is what
        // a whole repaint of the board at that second paints, pixel for pixel.
        QFETCH(int, seconds);
        QFETCH(QSize, size);
        QFETCH(QString, lang);
        QFETCH(qint64, longer);
        // The header clock shows the same second in every picture.
        KWallClock::standAt(kNow - 3'600'000);
        const auto walk = qScopeGuard([] { KWallClock::standAt(0); });
        kjson::Object answer = runningPage(12);
        for (boost::json::value &process : answer["payload"].as_object()["processes"].as_array()) {
            boost::json::array *running = process.as_object()["running"].if_array();
            for (boost::json::value &order : running ? *running : boost::json::array()) {
                boost::json::object &stage = order.as_object()["stage"].as_object();
                stage["run_since_ms"] = stage["run_since_ms"].to_number<qint64>() - longer;
            }
        }
        Rig rig(*m_env, answer, R"(["cut","weld","bend","paint"])", {}, size, false, false, lang);
        QCOMPARE(rig.view->selection().size(), 4);
        QWidget *viewport = rig.view->frame()->viewport();
        // Plays the part of the window's own picture: painted whole once, then only where the
        // board asks for it.
        QImage kept(viewport->size(), QImage::Format_RGB32);
        viewport->render(&kept);
        // Set up after the first whole picture, so that paint is not taken for one of the ticking.
        PaintedRegion painted(viewport);
        const int builds = rig.view->frame()->buildCount();
        int changed = 0;
        for (int i = 0; i < seconds; ++i) {
            // The clock moves on without a flush of the view, so what is painted is what the board
            // asked for itself.
            rig.clock.advance(1000ms);
            kDrainEvents();
            const QRegion region = painted.take();
            if (region.isEmpty())
                continue;
            ++changed;
            // Paints the region and nothing else. The offset is the region's own corner, which
            // puts the pixels back where they came from.
            viewport->render(&kept, region.boundingRect().topLeft(), region);
            // The render's own paint is no second's.
            painted.take();
        }
        QCOMPARE(rig.view->frame()->buildCount(), builds);
        // The running clocks count seconds, so there has to be a paint in each one.
        QCOMPARE(changed, seconds);
        const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Where the pictures differ, when they do.
        QRect differs;
        // Gathers the rectangle around the differing pixels. When the test fails, its place and
        // size say more than two unequal pictures.
        for (int y = 0; y < kept.height(); ++y) {
            for (int x = 0; x < kept.width(); ++x) {
                if (kept.pixel(x, y) != fresh.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(differs.isNull(), qPrintable(QStringLiteral("differs at %1,%2 %3×%4")
                                                  .arg(differs.x())
                                                  .arg(differs.y())
                                                  .arg(differs.width())
                                                  .arg(differs.height())));
        QCOMPARE(kept, fresh);
    }

    void aTickingBoardShowsWhatAFreshBoardShows_data()
    {
        // `nearTenHours` puts one clock just short of a figure more, the one case here in which
        // the lines have to be laid out again.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("nearTenHours");
        // Even seconds: the footer's live dot pulses every two seconds from each build.
        QTest::newRow("two seconds") << 2 << false;
        // The header's summary passes its plan and has nothing left.
        QTest::newRow("past the plan") << 6 << false;
        // The lines' hours and what is left of them gain figures.
        QTest::newRow("past a minute") << 76 << false;
        // A stage's running clock goes from "9:59:59" to "10:00:00" at the second second, and
        // gains a figure.
        QTest::newRow("a clock reaching ten hours") << 2 << true;
    }
    void aTickingBoardShowsWhatAFreshBoardShows()
    {
        // A board that ticked to a second shows what the same board built anew at that second
        // shows, pixel for pixel: a live text that widened or narrowed is laid out where a
        // fresh build places it, and what holds it makes room as it would for that text.
        QFETCH(int, seconds);
        QFETCH(bool, nearTenHours);
        kjson::Object answer = runningPage(12);
        // 596 of 600 minutes worked over the four columns, 96 people at work: 1.6 minutes a
        // second.
        for (boost::json::value &process : answer["payload"].as_object()["processes"].as_array()) {
            // 149 of 150 minutes on each process. At 24 people a process the last minute is worked
            // in 2.5 seconds, so the row of six seconds ends past the plan: 596 + 6 × 1.6 = 605.6
            // over the four.
            process.as_object()["st"] =
                obj(R"({"planned_minutes":150,"worked_minutes":149,"worked_st_minutes":149,
                  "remaining_minutes":1})");
            boost::json::array *running = process.as_object()["running"].if_array();
            // The two processes without a column have no running orders, so the list has to be
            // there and filled before its first order is touched.
            if (nearTenHours && running && !running->empty())
                (*running)[0].as_object()["stage"].as_object()["run_since_ms"] =
                    kNow - 10 * 3'600'000 + 2'000;
        }
        Rig rig(*m_env, answer, R"(["cut","weld","bend","paint"])");
        QCOMPARE(rig.view->selection().size(), 4);
        // The header's wall clock is no live text of the board (a clock built anew may show
        // another second on a loaded machine): it is left out of the pictures.
        const auto shot = [&rig] {
            QImage image = rig.view->frame()->viewport()->grab().toImage().convertToFormat(
                QImage::Format_RGB32);
            // The clock's box, taken from the scene to the window, with 2 px around it for the
            // soft edges of its figures.
            auto *clock = named<V2Item>(rig.view->frame()->root(), QStringLiteral("tv-v2-clock"));
            if (clock) {
                const QRect box = rig.view->frame()
                                      ->mapFromScene(clock->sceneBoundingRect())
                                      .boundingRect()
                                      .adjusted(-2, -2, 2, 2);
                QPainter(&image).fillRect(box, Qt::black);
            }
            return image;
        };
        // The clock has to be found, as `shot` would otherwise leave it in the pictures without a
        // word.
        QVERIFY(named<V2Item>(rig.view->frame()->root(), QStringLiteral("tv-v2-clock")));
        const QImage first = shot();
        const int builds = rig.view->frame()->buildCount();
        // Ticks with a frame after each second, so the board reaches this moment by following
        // along and not by one jump.
        rig.tick(seconds);
        kDrainEvents();
        // A clock that gains a figure lays the lines out again; nothing else builds.
        QCOMPARE(rig.view->frame()->buildCount(), builds + (nearTenHours ? 1 : 0));
        const QImage ticked = shot();
        QVERIFY(ticked != first);
        // Has the lines made again at the same moment, which gives the fresh board to compare
        // with.
        rig.view->refreshLines();
        rig.view->flush();
        kDrainEvents();
        // Proves that a build took place; without it the ticked board would be compared with
        // itself.
        QVERIFY(rig.view->frame()->buildCount() > builds + (nearTenHours ? 1 : 0));
        QCOMPARE(ticked, shot());
    }

    void materialPillsFollowTheFrame()
    {
        // The pill's lines laid out at one frame size are not kept for another.
        kjson::Object answer = page(4, {}, 0);
        kjson::Object &payload = answer["payload"].as_object();
        // A single order with a pill long enough to wrap, so the number of its lines depends on
        // the width.
        payload["materials_by_ticket"] = obj(R"({"123":{"total":1,"items":[{"name":"Chapa"}],
            "next":{"eta_text":"Chega amanhã cedo","eta_tone":"soon"}}})");
        payload["processes"].as_array()[0].as_object()["materials"] =
            kjson::parse(R"([{"ticket_id":123,"code":"OP-123"}])").value();
        const auto pillLinesOf = [](Rig &rig) {
            auto *card =
                named<V2Item>(rig.view->frame()->root(), QStringLiteral("tv-v2-block-mat0"));
            // The pill tells its number of lines as a property, which makes the wrapping visible
            // without comparing pictures.
            return named<V2Item>(card, QStringLiteral("fv3-mat-pill"))
                ->property("pillLines")
                .toInt();
        };
        int fresh = 0;
        {
            // The measure: a view that was on the small frame from the beginning.
            Rig rig(*m_env, answer, R"(["cut","weld"])", {}, QSize(1280, 720));
            fresh = pillLinesOf(rig);
        }
        cleanup();
        init();
        Rig rig(*m_env, answer, R"(["cut","weld"])");
        const int wide = pillLinesOf(rig);
        // If the text wrapped alike on both frames, a pill kept from the wrong one could not be
        // told from a fresh one.
        QVERIFY2(wide != fresh, "the text wraps alike at both sizes");
        rig.view->resize(1280, 720);
        rig.settle();
        QCOMPARE(pillLinesOf(rig), fresh);
        // A second answer with the same pill at the same size lays out alike.
        rig.view->refreshLines();
        // Laid out once more at the same size, this time with the lines that were kept for it.
        rig.settle();
        QCOMPARE(pillLinesOf(rig), fresh);
    }

    // ---- header, notices, footer

    void headerByFrame_data()
    {
        // `share` is the part of the width that the summary in the header takes.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<qreal>("share");
        QTest::newRow("1280 × 720") << QSize(1280, 720) << false << 0.40;
        QTest::newRow("1920 × 1080") << QSize(1920, 1080) << true << 0.34;
    }
    void headerByFrame()
    {
        QFETCH(QSize, size);
        QFETCH(bool, wide);
        QFETCH(qreal, share);
        kjson::Object answer = page();
        kjson::Object &payload = answer["payload"].as_object();
        payload["kpi"] = obj(R"({"in_progress":1234,"people":5,"overdue":2})");
        // Enough summary texts to need scaling down.
        answer["copy"].as_object()["st_title"] = kjson::jstr(QString(60, u'T'));
        Rig rig(*m_env, answer, R"(["cut","weld"])", {}, size);
        QGraphicsItem *root = rig.view->frame()->root();
        QCOMPARE(bool(named<V2Text>(root, QStringLiteral("fv3-kpi-label"))), wide);
        QVERIFY(textsOf(named<V2Item>(root, QStringLiteral("fv3-kpi-in_progress")))
                    .contains(QLatin1String("1.234")));
        auto *sum = named<V2Item>(root, QStringLiteral("fv3-sum-box"));
        // Long as the title is, the box keeps its share to half a pixel: 0.40 × 1280 = 512 on the
        // small frame and 0.34 × 1920 = 652.8 on the large one.
        QVERIFY(sum->size().width() <= size.width() * share + 0.5);
        QVERIFY(sum->size().width() >= size.width() * share - 0.5);
        // The small frame leaves out the words that only explain: the method, the hint and the
        // word for the legend go, their room is needed for the figures.
        QCOMPARE(bool(named<V2Text>(root, QStringLiteral("fv3-method"))), wide);
        QCOMPARE(bool(named<V2Text>(root, QStringLiteral("tv-v2-hint"))), wide);
        QCOMPARE(bool(named<V2Text>(root, QStringLiteral("fv3-legend-word"))), wide);
        QVERIFY(named<V2Item>(root, QStringLiteral("fv3-footer"))->size().height() == 28);
    }

    void figuresInEnglish()
    {
        kjson::Object answer = page();
        // One figure comes as a number, one as text, and the third is missing. The text is grouped
        // like a number and the missing one is shown as 0.
        answer["payload"].as_object()["kpi"] = obj(R"({"in_progress":1234,"overdue":"12345"})");
        Rig rig(*m_env, answer, {}, {}, {1920, 1080}, false, false, QStringLiteral("en"));
        QGraphicsItem *root = rig.view->frame()->root();
        // The English view groups thousands with a comma where the Portuguese one in
        // `headerByFrame` uses a point.
        QVERIFY(textsOf(named<V2Item>(root, QStringLiteral("fv3-kpi-in_progress")))
                    .contains(QLatin1String("1,234")));
        QVERIFY(textsOf(named<V2Item>(root, QStringLiteral("fv3-kpi-overdue")))
                    .contains(QLatin1String("12,345")));
        QVERIFY(textsOf(named<V2Item>(root, QStringLiteral("fv3-kpi-people"))).startsWith(u'0'));
    }

    void notices()
    {
        kjson::Object answer = page();
        // Four entries, one of them a plain text. It is passed over, and three banners are left,
        // in the order of the list.
        answer["payload"].as_object()["notices"] =
            kjson::parse(
                R"([{"type":"urgent","message":"Chapa com defeito"},{"type":"stock","message":"Tinta"},
                "not a notice",{"message":"Sem tipo"}])")
                .value();
        Rig rig(*m_env, answer);
        QList<V2Box *> banners;
        for (QGraphicsItem *item : allUnder(rig.view->frame()->root())) {
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->objectName() == u"fv3-banner")
                banners << box;
        }
        QCOMPARE(banners.size(), 3);
        const auto glyphOf = [](V2Box *banner) {
            return named<V2Glyph>(banner, QStringLiteral("fv3-banner-glyph"));
        };
        QCOMPARE(banners[0]->fill, QColor(0xFFDC2626));
        QCOMPARE(glyphOf(banners[0])->icon().codepoint, char32_t(0xF071));
        QCOMPARE(glyphOf(banners[0])->color(), QColor(Qt::white));
        QCOMPARE(named<V2Text>(banners[0], QStringLiteral("fv3-banner-label"))->text(),
                 QString("Urgente"));
        // A type without copy names itself, amber, the tools glyph; nothing blinks.
        QCOMPARE(banners[1]->fill, QColor(0xFFFEF3C7));
        QCOMPARE(glyphOf(banners[1])->icon().codepoint, char32_t(0xF7D9));
        QCOMPARE(glyphOf(banners[1])->color(), QColor(0xFF92400E));
        QCOMPARE(named<V2Text>(banners[1], QStringLiteral("fv3-banner-label"))->text(),
                 QString("stock"));
        QCOMPARE(named<V2Text>(banners[1], QStringLiteral("fv3-banner-message"))->text(),
                 QString("Tinta"));
        // A notice without a type has no label, but its banner is shown all the same.
        QCOMPARE(named<V2Text>(banners[2], QStringLiteral("fv3-banner-label"))->text(), QString());
        // A banner that blinks would keep the screen painting without end; these hold no element
        // that repaints itself.
        for (V2Box *banner : banners)
            QVERIFY(!V2Item::holdsSelfRepainting(banner));
    }

    void footerAndActivity()
    {
        Rig rig(*m_env, page());
        QGraphicsItem *root = rig.view->frame()->root();
        // No open-URL callback: no web link.
        QVERIFY(!named<V2Box>(root, QStringLiteral("fv3-v2")));
        // Pauses through the footer's button, which then offers the way back: the play glyph and
        // "Retomar".
        named<V2Box>(root, QStringLiteral("fv3-pause"))->tap();
        rig.view->flush();
        // Looked up after the flush, because the tap had the footer built again.
        auto *pause = named<V2Box>(root, QStringLiteral("fv3-pause"));
        QCOMPARE(dynamic_cast<V2Glyph *>(pause->child())->icon().codepoint, char32_t(0xF04B));
        QCOMPARE(pause->toolTip(), QString("Retomar"));
        rig.tick();
        QCOMPARE(named<V2LiveText>(root, QStringLiteral("fv3-status"))->text()->text(),
                 QString("Pausado"));
        rig.view->togglePause();
        // Ending the pause starts the countdown at 30000 ms, and five ticks take off 5000.
        rig.tick(5);
        QCOMPARE(rig.view->resumeMs(), std::optional<qint64>(25000));
        // A press on empty space, then a wheel turn, start the countdown again.
        QWidget *viewport = rig.view->frame()->viewport();
        // Sent straight to the viewport, at a place near the corner, so the press meets no button
        // and counts only as a sign of life.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3),
                          viewport->mapToGlobal(QPointF(3, 3)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QCOMPARE(rig.view->resumeMs(), std::optional<qint64>(30000));
        // Lets the countdown fall to 28000 first, so the wheel's effect can be told from that of
        // the press before it.
        rig.tick(2);
        QWheelEvent wheel(QPointF(3, 3), viewport->mapToGlobal(QPointF(3, 3)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QCOMPARE(rig.view->resumeMs(), std::optional<qint64>(30000));
        // Refresh loads at once.
        const qsizetype asked = rig.env.server->requestsTo(kPath).size();
        named<V2Box>(root, QStringLiteral("fv3-refresh"))->tap();
        // The request goes over the loopback server and takes a moment, so the test waits for the
        // count to rise instead of reading it at once.
        QVERIFY(kWaitFor([&] { return rig.env.server->requestsTo(kPath).size() > asked; }));
    }

    void webLink()
    {
        QStringList opened;
        VaduHost host;
        // Having this callback is what makes the link appear; `footerAndActivity` has none and
        // finds no link.
        host.openUrl = [&opened](const QString &url) { opened << url; };
        Rig rig(*m_env, page(), {}, {}, {1920, 1080}, false, false, QStringLiteral("jp"), host);
        auto *link = named<V2Box>(rig.view->frame()->root(), QStringLiteral("fv3-v2"));
        QVERIFY(link);
        QCOMPARE(textsOf(link), QString("Versão web"));
        link->tap();
        // The address is handed over relative to the host and carries the language of the view.
        QCOMPARE(opened, QStringList{"/factory_v2_tv.php?tv=1&screen_lang=jp"});
    }

    // ---- the real entry

    void hostsViewTableBuildsIt()
    {
        // Declared ahead of the view, which uses it until its end. It goes through the real
        // builder and no rig, so there is neither a route nor a store behind it.
        DadiV2Source source(area::tv_hosts::endpoints::kFactoryV3Page.url(), QStringLiteral("cut"));
        DadiTvViewInput input;
        input.view = DadiTvView::FactoryV3;
        input.lang = QStringLiteral("en");
        input.v2 = &source;
        input.args["procs"] = "cut";
        // Built without a parent, so the test owns the widget and deletes it before the source.
        std::unique_ptr<QWidget> view(dadiTvBuildView(input, nullptr));
        QVERIFY(qobject_cast<FactoryV3View *>(view.get()));
        // The view reports the source it was given, which shows that the builder passed the
        // arguments on.
        QCOMPARE(qobject_cast<FactoryV3View *>(view.get())->src(), QString("cut"));
    }
};

// Makes the program's entry, which creates the application object and runs the private slots. The
// generated file included after it is needed because classes with Q_OBJECT are declared in this
// source file and not in a header.
QTEST_MAIN(TstTvFactoryV3)
#include "tst_tv_factory_v3.moc"
