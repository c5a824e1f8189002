// The sales-and-design board: what it reads from the page, its loop settings and texts, the
// remote cursor over its six blocks, the rows' marks and cells, and the header and footer
// options, driven over an in-process source.
#include "manual_clock.h"
#include "test_support.h"

#include "kits/tv_factory/sales_design_view.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// A source of queued page answers: a map is served, an empty answer fails.
class QueueSource final : public VaduSource {
public:
    QCoro::Task<kjson::Object> page(QString) override
    {
        ++pages;
        std::optional<kjson::Object> next = answers.isEmpty() ? last : answers.takeFirst();
        if (!next)
            throw std::runtime_error("down");
        last = next;
        co_return *next;
    }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    QList<std::optional<kjson::Object>> answers;
    std::optional<kjson::Object> last;
    int pages = 0;
};

kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text)->as_object();
}

/// A page with `counts` rows in quotes, meetings, clients, orders, to_buy and incoming.
kjson::Object boardPage(QList<int> counts, const QByteArray &top = "{}")
{
    kjson::Object out = json(top);
    const char *keys[] = {"quotes", "meetings", "clients", "orders", "to_buy", "incoming"};
    kjson::Object sales, design;
    for (int b = 0; b < 6; ++b) {
        kjson::Array rows;
        for (int i = 0; i < counts.value(b); ++i) {
            kjson::Object row;
            row["id"] = 100 * (b + 1) + i;
            row["ticket_id"] = 1000 * (b + 1) + i;
            row["title"] = kjson::jstr(QStringLiteral("row %1").arg(i));
            row["name"] = kjson::jstr(QStringLiteral("row %1").arg(i));
            rows.push_back(row);
        }
        (b < 3 ? sales : design)[keys[b]] = rows;
    }
    kjson::Object payload = json("{\"ok\":true,\"sig\":\"s1\",\"updated\":\"14:05\"}");
    payload["sales"] = sales;
    payload["design"] = design;
    out["payload"] = payload;
    return out;
}

struct Fixture {
    explicit Fixture(kjson::Object first, QString lang = QStringLiteral("en"), VaduHost host = {})
    {
        source.answers = {std::move(first)};
        view = std::make_unique<SalesDesignTvView>(&source, std::move(lang), std::move(host));
    }
    void show(QSize size = {1920, 1080})
    {
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        view->flush();
    }
    QGraphicsScene *scene() const { return view->frame()->scene(); }
    template <typename T>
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
    KManualClock clock;
    QueueSource source;
    std::unique_ptr<SalesDesignTvView> view;
};

} // namespace

class TstTvSales : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void materialsBlocks()
    {
        // Own keys win whatever their value; without them the materials list is split by state.
        Fixture f(json("{\"payload\":{\"ok\":true,\"sig\":\"a\",\"design\":{\"to_buy\":null,"
                       "\"materials\":[{\"state\":\"purchase_wait\",\"name\":\"a\"},{\"state\":"
                       "\"ordered\",\"name\":\"b\"},"
                       "{\"state\":\"ordered\",\"name\":\"c\"}]}}}"));
        f.show();
        QVERIFY(f.view->response());
        QCOMPARE(f.view->items(QStringLiteral("mat_buy")).size(), 0);
        QCOMPARE(f.view->items(QStringLiteral("mat_in")).size(), 2);
        QVERIFY(f.view->findBlock(QStringLiteral("mat_buy")));
        QCOMPARE(f.view->findBlock(QStringLiteral("mat_buy"))->pageCount(), 1);
    }

    void listsThatAreNotListsFailTheLoad()
    {
        Fixture f(
            json("{\"payload\":{\"ok\":true,\"sig\":\"a\",\"sales\":{\"quotes\":\"many\"}}}"));
        f.show();
        QVERIFY(!f.view->response());
        QVERIFY(f.view->loop()->error());
        QCOMPARE(f.view->loop()->retryMs(), 10000);

        // With a page shown, the same fault keeps the page and marks the board offline.
        f.source.answers = {
            boardPage({3, 0, 0, 0, 0, 0}),
            json("{\"payload\":{\"ok\":true,\"sig\":\"b\",\"design\":{\"incoming\":7}}}")};
        f.clock.advance(10s);
        QVERIFY(f.view->response());
        QVERIFY(!f.view->offline());
        QCoro::waitFor(f.view->load());
        QVERIFY(f.view->offline());
        QCOMPARE(f.view->items(QStringLiteral("quotes")).size(), 3);
        f.view->flush();
    }

    void nestedListsThatAreNotListsFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("departments") << QByteArray(R"({"scope":{"departments":"all"}})");
        QTest::newRow("an order's blockers")
            << QByteArray(R"({"design":{"orders":[{"id":1,"blockers":{}}]}})");
        QTest::newRow("a meeting's people")
            << QByteArray(R"({"sales":{"meetings":[{"id":2,"people":"A"}]}})");
    }
    void nestedListsThatAreNotListsFailTheLoad()
    {
        // Refused when the page arrives, so that the tall frame's build never meets them.
        QFETCH(QByteArray, payload);
        kjson::Object page = json(R"({"payload":{"ok":true,"sig":"a"}})");
        for (const auto &member : json(payload))
            page["payload"].as_object()[member.key()] = member.value();
        Fixture f(page);
        f.show();
        QVERIFY(!f.view->response());
        QVERIFY(f.view->loop()->error());
    }

    void checkPeriod_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<qint64>("sigMs");
        QTest::newRow("absent") << QByteArray("{}") << qint64(8000);
        QTest::newRow("zero") << QByteArray("{\"sig_ms\":0}") << qint64(8000);
        QTest::newRow("negative") << QByteArray("{\"sig_ms\":-5}") << qint64(8000);
        QTest::newRow("text") << QByteArray("{\"sig_ms\":\"x\"}") << qint64(8000);
        QTest::newRow("below a second") << QByteArray("{\"sig_ms\":500}") << qint64(1000);
    }
    void checkPeriod()
    {
        QFETCH(QByteArray, top);
        QFETCH(qint64, sigMs);
        Fixture f(boardPage({1}, top));
        f.show();
        QCOMPARE(f.view->loop()->sigPeriodMs(), sigMs);
    }

    void texts()
    {
        Fixture f(boardPage({1}), QStringLiteral("es"));
        f.show();
        QCOMPARE(f.view->t(QStringLiteral("ok_hint")), QStringLiteral("OKで詳細"));
        QVERIFY(!f.view->t(QStringLiteral("m_dpad_hint")).contains(QChar(0xFE0E)));
        // Every other text comes only from the page.
        QCOMPARE(f.view->t(QStringLiteral("title")), QString());
        QCOMPARE(f.view->t(QStringLiteral("live")), QString());
        QCOMPARE(V2View::failureText(QStringLiteral("es")), QStringLiteral("Could not load."));
        QCOMPARE(SalesDesignTvView::boardCopy().size(), 5);

        Fixture g(boardPage({1}, "{\"copy\":{\"ok_hint\":\"abrir\"}}"), QStringLiteral("pt"));
        g.show();
        QCOMPARE(g.view->t(QStringLiteral("ok_hint")), QStringLiteral("abrir"));
        QCOMPARE(g.view->t(QStringLiteral("m_3d_open")),
                 QStringLiteral("Abrir no visualizador 3D"));
    }

    void firstKey_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("block");
        QTest::newRow("quotes first") << QList<int>{2, 2, 2, 2, 2, 2} << QStringLiteral("quotes");
        QTest::newRow("clients after empty ones")
            << QList<int>{0, 0, 3, 1, 0, 0} << QStringLiteral("clients");
        QTest::newRow("mat_in last") << QList<int>{0, 0, 0, 0, 0, 4} << QStringLiteral("mat_in");
        QTest::newRow("all empty") << QList<int>{0, 0, 0, 0, 0, 0} << QString();
    }
    void firstKey()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QString, block);
        Fixture f(boardPage(counts));
        f.show();
        QVERIFY(f.view->remoteKey(VaduKey::down));
        if (block.isEmpty()) {
            QVERIFY(!f.view->cursor());
        } else {
            QVERIFY(f.view->cursor());
            QCOMPARE(f.view->cursor()->block, block);
            QCOMPARE(f.view->cursor()->line, 0);
        }
        QVERIFY(f.view->held());
    }

    void cursorMoves()
    {
        // quotes 3, meetings 0, clients 2, orders 0, mat_buy 2, mat_in 2
        Fixture f(boardPage({3, 0, 2, 0, 2, 2}));
        f.show();
        const auto at = [&](const char *block, int line) {
            return f.view->cursor() && f.view->cursor()->block == QLatin1String(block) &&
                   f.view->cursor()->line == line;
        };
        QVERIFY(f.view->remoteKey(VaduKey::ok));
        QVERIFY(at("quotes", 0));
        // Back with neither modal nor cursor is left to the host.
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QVERIFY(at("quotes", 2));
        // Down from the last quote: meetings is empty and has no further neighbour below.
        QVERIFY(f.view->remoteKey(VaduKey::down));
        QVERIFY(at("quotes", 2));
        // Right: orders is empty, and has no right neighbour: nothing moves.
        QVERIFY(f.view->remoteKey(VaduKey::right));
        QVERIFY(at("quotes", 2));
        // mat_buy → right → mat_in; up from mat_in with orders empty moves nothing.
        f.view->cursorTo(QStringLiteral("mat_buy"));
        QVERIFY(f.view->remoteKey(VaduKey::right));
        QVERIFY(at("mat_in", 0));
        QVERIFY(f.view->remoteKey(VaduKey::up));
        QVERIFY(at("mat_in", 0));
        // Left twice: mat_buy, then clients (first visible row).
        QVERIFY(f.view->remoteKey(VaduKey::left));
        QVERIFY(at("mat_buy", 0));
        QVERIFY(f.view->remoteKey(VaduKey::left));
        QVERIFY(at("clients", 0));
        // Up into quotes lands on its last visible row.
        QVERIFY(f.view->remoteKey(VaduKey::up));
        QVERIFY(at("quotes", 2));
        // The cursor lives 30 s after the last key.
        f.clock.advance(29s);
        QVERIFY(f.view->cursor());
        f.clock.advance(1s);
        QVERIFY(!f.view->cursor());
        QVERIFY(!f.view->remoteKey(VaduKey::back));
    }

    void shorterLoadDropsTheCursor()
    {
        Fixture f(boardPage({0, 0, 4}));
        f.show();
        f.view->remoteKey(VaduKey::down);
        f.view->remoteKey(VaduKey::down);
        f.view->remoteKey(VaduKey::down);
        QCOMPARE(f.view->cursor()->line, 2);
        f.source.answers = {boardPage({0, 0, 2})};
        QCoro::waitFor(f.view->load());
        f.view->flush();
        QVERIFY(!f.view->cursor());

        // A block shortened below its page starts again at page 0; one page never rotates.
        Fixture g(boardPage({40, 0, 1}));
        g.show();
        const V2Block *quotes = g.view->findBlock(QStringLiteral("quotes"));
        QVERIFY(quotes->pageCount() > 2);
        g.clock.advance(10s);
        g.clock.advance(10s);
        QCOMPARE(quotes->page, 2);
        QCOMPARE(g.view->findBlock(QStringLiteral("clients"))->page, 0);
        g.source.answers = {boardPage({3, 0, 1})};
        QCoro::waitFor(g.view->load());
        g.view->flush();
        QCOMPARE(quotes->page, 0);
    }

    void pagesTurnAtTheFirstTickAfterAPauseOrADetail()
    {
        Fixture f(boardPage({40, 0, 1}));
        f.show();
        const V2Block *quotes = f.view->findBlock(QStringLiteral("quotes"));
        QVERIFY(quotes->pageCount() > 3);
        // A pause 5 s into a page: the page has been shown long enough when the pause ends.
        f.clock.advance(5s);
        f.view->hold();
        f.clock.advance(29s);
        QCOMPARE(quotes->page, 0);
        f.clock.advance(1s); // the pause is over at this tick
        QCOMPARE(quotes->page, 1);
        // The next turn comes a whole period later.
        f.clock.advance(9s);
        QCOMPARE(quotes->page, 1);
        f.clock.advance(1s);
        QCOMPARE(quotes->page, 2);

        // A detail opened and closed: the same once its 30 s hold is over.
        f.view->cursorTo(QStringLiteral("quotes"));
        QVERIFY(f.view->remoteKey(VaduKey::ok));
        QVERIFY(f.view->modalRequest());
        f.clock.advance(20s);
        QVERIFY(f.view->remoteKey(VaduKey::back));
        QVERIFY(!f.view->modalRequest());
        f.clock.advance(29s);
        QCOMPARE(quotes->page, 2);
        f.clock.advance(2s);
        QCOMPARE(quotes->page, 3);
    }

    void rowsFollowEveryChange()
    {
        // Rows built once are placed again by later builds: what they show must still follow
        // the page, the cursor and the frame's size, with no row twice and none left over.
        Fixture f(boardPage({3, 0, 2}));
        f.show();
        const auto titles = [&] {
            QStringList out;
            for (V2Text *text : f.items<V2Text>(QStringLiteral("tv-v2-main-title")))
                out << text->text().trimmed();
            out.sort();
            return out;
        };
        const auto selected = [&] {
            QList<QPointF> out;
            for (V2Row *row : f.items<V2Row>(QStringLiteral("tv-sd-row"))) {
                if (row->selected())
                    out << row->scenePos();
            }
            return out;
        };
        const QStringList first{QStringLiteral("row 0"), QStringLiteral("row 0"),
                                QStringLiteral("row 1"), QStringLiteral("row 1"),
                                QStringLiteral("row 2")};
        QCOMPARE(titles(), first);
        f.view->rebuild();
        f.view->flush();
        f.view->rebuild();
        f.view->flush();
        QCOMPARE(titles(), first);
        QCOMPARE(f.items<V2Row>(QStringLiteral("tv-sd-row")).size(), 5);
        QVERIFY(f.items<V2Item>(QStringLiteral("tv-v2-kept-lines")).isEmpty());

        // The cursor's row changes alone, and moves with the cursor.
        QVERIFY(selected().isEmpty());
        f.view->remoteKey(VaduKey::ok);
        f.view->flush();
        const QList<QPointF> onFirst = selected();
        QCOMPARE(onFirst.size(), 1);
        f.view->remoteKey(VaduKey::down);
        f.view->flush();
        QCOMPARE(selected().size(), 1);
        QVERIFY(selected().first().y() > onFirst.first().y());
        QCOMPARE(f.items<V2Row>(QStringLiteral("tv-sd-row")).size(), 5);

        // A new page with other titles: every row shows the new text.
        kjson::Object next = boardPage({3, 0, 2});
        for (const char *key : {"quotes", "clients"}) {
            kjson::Array &rows = next["payload"].as_object()["sales"].as_object()[key].as_array();
            for (kjson::Value &row : rows) {
                row.as_object()["title"] =
                    kjson::jstr(QStringLiteral("new ") +
                                kjson::qstr(row.as_object()["title"].as_string()).mid(4));
                row.as_object()["name"] = row.as_object()["title"];
            }
        }
        f.source.answers = {next};
        QCoro::waitFor(f.view->load());
        f.view->flush();
        QCOMPARE(titles(), QStringList({QStringLiteral("new 0"), QStringLiteral("new 0"),
                                        QStringLiteral("new 1"), QStringLiteral("new 1"),
                                        QStringLiteral("new 2")}));

        // Another frame size lays every row out at its new width.
        const qreal wide = f.items<V2Row>(QStringLiteral("tv-sd-row")).first()->size().width();
        f.view->resize(1280, 720);
        QCoreApplication::processEvents();
        f.view->flush();
        const QList<V2Row *> rows = f.items<V2Row>(QStringLiteral("tv-sd-row"));
        QCOMPARE(rows.size(), 5);
        for (V2Row *row : rows)
            QVERIFY(row->size().width() < wide);
    }

    void openRows_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::newRow("quote") << QStringLiteral("quotes") << QStringLiteral("ticket")
                               << qint64(100);
        QTest::newRow("meeting") << QStringLiteral("meetings") << QStringLiteral("event")
                                 << qint64(200);
        QTest::newRow("client") << QStringLiteral("clients") << QStringLiteral("client")
                                << qint64(300);
        QTest::newRow("order") << QStringLiteral("orders") << QStringLiteral("ticket")
                               << qint64(400);
        QTest::newRow("material to buy")
            << QStringLiteral("mat_buy") << QStringLiteral("ticket") << qint64(5000);
        QTest::newRow("incoming material")
            << QStringLiteral("mat_in") << QStringLiteral("ticket") << qint64(6000);
    }
    void openRows()
    {
        QFETCH(QString, block);
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        Fixture f(boardPage({1, 1, 1, 1, 1, 1}));
        f.show();
        f.view->openRow(block, 5);
        QVERIFY(!f.view->modalRequest());
        f.view->cursorTo(block);
        QVERIFY(f.view->remoteKey(VaduKey::ok));
        QVERIFY(f.view->modalRequest());
        QCOMPARE(f.view->modalRequest()->kind, kind);
        QCOMPARE(f.view->modalRequest()->id, id);
        if (kind == QLatin1String("client"))
            QVERIFY(f.view->modalRequest()->clientCard);
        QVERIFY(f.view->remoteKey(VaduKey::back));
        QVERIFY(!f.view->modalRequest());
        QVERIFY(f.view->cursor());
    }

    void arrival_data()
    {
        QTest::addColumn<QString>("eta");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << QStringLiteral("2025-03-14") << QStringLiteral("03-14");
        QTest::newRow("time") << QStringLiteral("12:30") << QStringLiteral("12:30");
        QTest::newRow("empty") << QString() << QStringLiteral("—");
    }
    void arrival()
    {
        QFETCH(QString, eta);
        QFETCH(QString, shown);
        QCOMPARE(sales_design::arrival(eta), shown);
    }

    void blockers_data()
    {
        QTest::addColumn<QByteArray>("blockers");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("labels");
        const QByteArray five =
            "[{\"key\":\"a\",\"label\":\"A\",\"n\":2},{\"key\":\"b\",\"label\":\"B\"},"
            "{\"key\":\"c\",\"label\":\"C\"},{\"key\":\"d\",\"label\":\"D\"},{\"key\":\"e\","
            "\"label\":\"E\"}]";
        QTest::newRow("five narrow") << five << 1280.0 << QStringList{"A", "+4"};
        QTest::newRow("five wide") << five << 1920.0 << QStringList{"A", "B", "+3"};
        QTest::newRow("three wide")
            << QByteArray("[{\"label\":\"A\"},{\"label\":\"B\"},{\"label\":\"C\"}]") << 1920.0
            << QStringList{"A", "B", "C"};
        QTest::newRow("only overdue") << QByteArray("[{\"key\":\"overdue\",\"label\":\"late\"}]")
                                      << 1920.0 << QStringList{"Ready"};
        QTest::newRow("none") << QByteArray("[]") << 1280.0 << QStringList{"Ready"};
    }
    void blockers()
    {
        QFETCH(QByteArray, blockers);
        QFETCH(double, width);
        QFETCH(QStringList, labels);
        const sales_design::Row row = sales_design::Row::fromJson(
            json(QByteArray("{\"blockers\":") + blockers + "}"), QStringLiteral("orders"));
        const QList<sales_design::BlockerMark> chips =
            sales_design::blockerChips(row.blockers, width, QStringLiteral("Ready"));
        QStringList got;
        for (const sales_design::BlockerMark &c : chips)
            got << c.label;
        QCOMPARE(got, labels);
        if (blockers.contains("\"n\":2"))
            QCOMPARE(chips.first().n, 2);
    }

    void rowBars_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<quint32>("bar");
        QTest::newRow("blocked and late order")
            << QStringLiteral("orders")
            << QByteArray("{\"blocked\":true,\"deadline\":{\"overdue\":true}}") << 0xFFDC2626u;
        QTest::newRow("blocked order")
            << QStringLiteral("orders") << QByteArray("{\"blocked\":true}") << 0xFFF97316u;
        QTest::newRow("ready order")
            << QStringLiteral("orders") << QByteArray("{\"ready\":true}") << 0xFF22C55Eu;
        QTest::newRow("plain order")
            << QStringLiteral("orders") << QByteArray("{\"ready\":\"yes\"}") << 0u;
        QTest::newRow("released material")
            << QStringLiteral("mat_buy") << QByteArray("{\"released\":true}") << 0xFFF59E0Bu;
        QTest::newRow("unreleased material")
            << QStringLiteral("mat_buy") << QByteArray("{}") << 0xFFDC2626u;
        QTest::newRow("late arrival")
            << QStringLiteral("mat_in") << QByteArray("{\"eta_tone\":\"late\"}") << 0xFFDC2626u;
        QTest::newRow("arrival") << QStringLiteral("mat_in") << QByteArray("{}") << 0xFF0E7490u;
        QTest::newRow("live meeting")
            << QStringLiteral("meetings") << QByteArray("{\"live\":true}") << 0xFF22C55Eu;
        QTest::newRow("quote") << QStringLiteral("quotes") << QByteArray("{}") << 0u;
    }
    void rowBars()
    {
        QFETCH(QString, block);
        QFETCH(QByteArray, row);
        QFETCH(quint32, bar);
        QCOMPARE(sales_design::rowBar(block, sales_design::Row::fromJson(json(row), block)).rgba(),
                 bar);
    }

    void aClientsAmountShowsWhole()
    {
        // A long amount beside two counters: its cell ends the row, so it takes the amount's width.
        Fixture f(json("{\"payload\":{\"ok\":true,\"sig\":\"a\",\"sales\":{\"clients\":[{"
                       "\"id\":1,\"name\":\"Tanaka Kogyo\",\"quotes\":3,\"orders\":4,"
                       "\"amount\":\"R$ 140.500.000\"}]}}}"));
        f.show();
        const QList<V2Text *> amounts = f.items<V2Text>(QStringLiteral("tv-sd-amount"));
        QCOMPARE(amounts.size(), 1);
        QVERIFY(amounts.first()->size().width() >= amounts.first()->naturalWidth());
    }

    void rowCells()
    {
        Fixture f(json(
            "{\"payload\":{\"ok\":true,\"sig\":\"a\","
            "\"sales\":{\"kpi\":{\"quotes\":4,\"quotes_sent\":0},"
            "\"quotes\":[{\"id\":1,\"title\":\"no amount\"}],"
            "\"meetings\":[{\"id\":2,\"title\":\"six\",\"people\":[{\"name\":\"A\"},{\"name\":"
            "\"B\"},{\"name\":\"C\"},"
            "{\"name\":\"D\"},{\"name\":\"E\"},{\"name\":\"F\"}]},{\"id\":3,\"title\":\"none\"}]},"
            "\"design\":{\"orders\":[{\"id\":4,\"exec\":1,\"blocked\":true,\"deadline\":{"
            "\"overdue\":true},"
            "\"stage\":\"project\",\"stage_label\":\"P\",\"stage_color\":\"#7c3aed\"}],"
            "\"to_buy\":[{\"ticket_id\":5,\"name\":\"Tube\",\"spec\":\"Tube\",\"requester\":\"x\","
            "\"photo_person\":{\"name\":\"Ana\"}}]}}}"));
        f.show();
        const VaduMetrics m = f.view->frame()->metrics();

        const QList<V2Text *> amounts = f.items<V2Text>(QStringLiteral("tv-sd-amount"));
        QCOMPARE(amounts.size(), 1);
        QCOMPARE(amounts.first()->text(), QStringLiteral("—"));
        QCOMPARE(amounts.first()->colorOf(0).rgba(), 0xFFCBD5E1u);

        const QList<V2Item *> faces = f.items<V2Item>(QStringLiteral("tv-sd-faces"));
        QCOMPARE(faces.size(), 2);
        const qreal a = m.av() * 0.85;
        QCOMPARE(faces[0]->size().width(), 3 * (a - 8) + a);
        QCOMPARE(faces[0]->childItems().size(), 4);
        QCOMPARE(faces[1]->size().width(), 0.0);

        const QList<V2Box *> exec = f.items<V2Box>(QStringLiteral("tv-sd-exec"));
        QCOMPARE(exec.size(), 1);
        QCOMPARE(exec.first()->fill.rgba(), 0xFFDC2626u);

        const QList<V2Box *> stage = f.items<V2Box>(QStringLiteral("tv-sd-stage"));
        QCOMPARE(stage.size(), 1);
        QCOMPARE(stage.first()->fill.rgb(), QColor(0x7c3aed).rgb());
        QVERIFY(std::abs(stage.first()->fill.alphaF() - 0.12) < 0.01);

        const QList<V2Item *> face = f.items<V2Item>(QStringLiteral("tv-sd-face"));
        QCOMPARE(face.size(), 1);
        // No page texts: the label part of the tooltip is empty.
        QCOMPARE(face.first()->toolTip(), QStringLiteral(": Ana"));

        // spec equal to name: shown once.
        bool once = false;
        for (QGraphicsItem *item : f.scene()->items()) {
            if (auto *text = dynamic_cast<V2Text *>(item);
                text && text->text().startsWith(QLatin1String("Tube")))
                once = text->text() == QLatin1String("Tube");
        }
        QVERIFY(once);

        // quotes_sent 0: the quotes tile has no tooltip.
        for (V2Box *tile : f.items<V2Box>(QStringLiteral("tv-sd-kpi")))
            QVERIFY(tile->toolTip().isEmpty());
    }

    void headerOptions()
    {
        // Without close or language change: no back button and no language buttons; on a frame
        // 720 high no scope line.
        Fixture f(boardPage({1}));
        f.show({1280, 720});
        QVERIFY(f.items<V2Item>(QStringLiteral("tv-v2-back")).isEmpty());
        QVERIFY(f.items<V2Item>(QStringLiteral("tv-v2-lang-jp")).isEmpty());
        QVERIFY(f.items<V2Item>(QStringLiteral("tv-sd-scope")).isEmpty());

        VaduHost host;
        host.close = [] {};
        host.onLang = [](const QString &) {};
        Fixture g(boardPage({1}), QStringLiteral("en"), host);
        g.show({1920, 1080});
        QCOMPARE(g.items<V2Item>(QStringLiteral("tv-v2-back")).size(), 1);
        QCOMPARE(g.items<V2Item>(QStringLiteral("tv-v2-lang-tl")).size(), 1);
        QCOMPARE(g.items<V2Item>(QStringLiteral("tv-sd-scope")).size(), 1);
    }
};

QTEST_MAIN(TstTvSales)
#include "tst_tv_sales.moc"
