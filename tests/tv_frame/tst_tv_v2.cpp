// The V2 television frame: page loop, paging blocks, rotation, remote cursor, texts, scale,
// header, footer and cells, driven through a small view over an in-process source.
#include "manual_clock.h"
#include "painted_region.h"
#include "test_support.h"

#include "core/detach.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/v2_cells.h"
#include "kits/tv_frame/v2_view.h"
#include "ui/theme/motion.h"

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QTest>

#include <QCoro/QCoroSignal>

#include <functional>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

kjson::Object page(const char *extra = "{}", const char *payload = R"({"ok":true,"sig":"s1"})")
{
    kjson::Object out = kjson::parse(QByteArray(extra))->as_object();
    out["payload"] = kjson::parse(QByteArray(payload))->as_object();
    return out;
}

/// Opens once the test says so: holds a page answer in flight.
class Gate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void open();
};

/// A source of queued page answers: a map is served, an empty answer fails.
class QueueSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString lang) override
    {
        langs.append(lang);
        ++pages;
        if (gate) {
            Gate *held = gate;
            co_await qCoro(held, &Gate::open);
        }
        std::optional<kjson::Object> next = answers.isEmpty() ? last : answers.takeFirst();
        if (!next)
            throw std::runtime_error("down");
        last = next;
        co_return *next;
    }
    QCoro::Task<QString> sig() override
    {
        ++sigs;
        if (sigFails)
            throw std::runtime_error("sig down");
        co_return sigValue;
    }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

    QList<std::optional<kjson::Object>> answers;
    std::optional<kjson::Object> last;
    QString sigValue = QStringLiteral("s1");
    bool sigFails = false;
    int pages = 0;
    int sigs = 0;
    QStringList langs;
    Gate *gate = nullptr;
};

/// A view of blocks whose lines the test sets: each line of `heights` with `cells` cells.
class TestView final : public V2View {
public:
    using V2View::V2View;

    struct Shape {
        QList<qreal> heights;
        int cells = 1;
    };
    QMap<QString, Shape> shapes;
    QStringList order;
    QStringList paging;
    QMap<QString, std::map<VaduKey, QString>> links;
    QList<VaduKey> edges;
    QStringList activated;
    qreal blockHeight = 100;
    // Blocks whose lines hold a spinner (an element that repaints itself).
    QStringList spinning;
    // Lines that show a text: the language, the page's "label" and the line's number.
    bool labelled = false;
    int dataCalls = 0;
    bool refuse = false;

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override
    {
        qreal x = box.left();
        for (auto it = shapes.begin(); it != shapes.end(); ++it) {
            const QString id = it.key();
            const Shape shape = it.value();
            V2Item *card = v2Block(
                m, QString::number(shape.heights.size()), QStringLiteral("nothing"),
                *Fa::icon(u"truck"), id,
                [this, id, shape](qreal) {
                    QList<V2Line> lines;
                    for (int i = 0; i < shape.heights.size(); ++i) {
                        V2Line line;
                        line.height = shape.heights[i];
                        for (int c = 0; c < shape.cells; ++c) {
                            line.cells.append([this, id, i, c] {
                                activated.append(QStringLiteral("%1/%2/%3").arg(id).arg(i).arg(c));
                            });
                        }
                        const bool spinner = spinning.contains(id);
                        const QString label = labelled ? QStringLiteral("%1 %2 %3")
                                                             .arg(lang(), kjson::str(p(), "label"))
                                                             .arg(i)
                                                       : QString();
                        line.builder = [spinner, label](std::optional<int> cell, QSizeF,
                                                        QGraphicsItem *) {
                            V2Row::Config row;
                            row.selected = cell.has_value();
                            if (spinner)
                                row.child = new V2Spinner(16, Qt::black);
                            else if (!label.isEmpty())
                                row.child = new V2Text(label, V2TextStyle{});
                            return new V2Row(row);
                        };
                        lines.append(line);
                    }
                    return lines;
                },
                id, QColor(0xFF1468E8));
            card->setParentItem(parent);
            // Header and top bar above the lines area: the area is `blockHeight` high.
            card->resize({200, blockHeight + headerOf(m)});
            card->setPos(x, box.top());
            x += 210;
        }
    }
    void onData() override
    {
        ++dataCalls;
        if (refuse)
            throw VaduTypeError("not a list");
    }
    QStringList pagingBlocks() const override { return paging; }
    QStringList firstOrder() const override { return order; }
    QString nav(const QString &block, VaduKey key) const override
    {
        const auto it = links.find(block);
        if (it == links.end())
            return {};
        const auto found = it->find(key);
        return found == it->end() ? QString() : found->second;
    }
    bool edgeKey(VaduKey key, const V2Cursor &) override
    {
        edges.append(key);
        return false;
    }

public:
    static qreal headerOf(const VaduMetrics &m)
    {
        const qreal s = m.h3();
        return 4 + (m.tall() ? 12 : 8) + std::max({1 + s, s * 1.2, m.count() * 1.2 + 4});
    }
};

struct Fixture {
    explicit Fixture(QSize size = {1280, 720}, QString lang = QStringLiteral("en"),
                     VaduHost host = {})
    {
        source.answers = {page()};
        view = std::make_unique<TestView>(&source, std::move(lang), std::move(host));
    }
    void show(QSize size = {1280, 720})
    {
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        view->flush();
    }
    KManualClock clock;
    QueueSource source;
    std::unique_ptr<TestView> view;
};

template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene, const QString &name = {})
{
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
    }
    return out;
}

/// A ground of many colours (a diagonal dark-to-light shade) for pictures compared pixel by pixel.
QImage shadedGround(QSize size)
{
    QImage ground(size, QImage::Format_ARGB32_Premultiplied);
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, QColor(0x10264C));
    shade.setColorAt(1, QColor(0xF8FAFC));
    QPainter(&ground).fillRect(ground.rect(), shade);
    return ground;
}

QImage paintScene(QGraphicsScene *scene)
{
    QImage image(scene->sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene->render(&painter, QRectF(QPointF(), image.size()), scene->sceneRect());
    return image;
}

/// The scene painted as it is and with every element painting itself (no kept pictures): the
/// pixels that differ by more than compositing rounding.
int pictureDrift(QGraphicsScene *scene)
{
    const QImage kept = paintScene(scene);
    QList<QGraphicsEffect *> effects;
    for (QGraphicsItem *item : scene->items()) {
        if (item->graphicsEffect() && item->graphicsEffect()->isEnabled()) {
            effects.append(item->graphicsEffect());
            item->graphicsEffect()->setEnabled(false);
        }
    }
    const QImage direct = paintScene(scene);
    for (QGraphicsEffect *effect : effects)
        effect->setEnabled(true);
    int drift = 0;
    for (int y = 0; y < kept.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(kept.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(direct.constScanLine(y));
        for (int x = 0; x < kept.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > 2 ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > 2 ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > 2 ||
                std::abs(qAlpha(a[x]) - qAlpha(b[x])) > 2)
                ++drift;
        }
    }
    return drift;
}

QString textOf(QGraphicsScene *scene, const QString &name)
{
    const QList<V2Text *> found = itemsOf<V2Text>(scene, name);
    return found.isEmpty() ? QStringLiteral("<none>") : found.first()->text();
}

} // namespace

class TstTvV2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    /// A ratio taken for one painter answers for that painter on that device alone; scopes
    /// nest and end.
    void aTakenRatioAnswersForItsPainterAlone()
    {
        QImage one(8, 8, QImage::Format_ARGB32_Premultiplied);
        QImage two(16, 16, QImage::Format_ARGB32_Premultiplied);
        two.setDevicePixelRatio(2);
        QPainter onOne(&one);
        QPainter onTwo(&two);
        {
            const VaduPaintRatio taken(onOne);
            QCOMPARE(vaduDeviceRatio(onOne), 1.0);
            // A picture made inside the paint (a kept drawing) asks its own device.
            QCOMPARE(vaduDeviceRatio(onTwo), 2.0);
            {
                const VaduPaintRatio inner(onTwo);
                QCOMPARE(vaduDeviceRatio(onTwo), 2.0);
                QCOMPARE(vaduDeviceRatio(onOne), 1.0);
            }
            // The same painter turned to another device is asked again.
            onTwo.end();
            onOne.end();
            onOne.begin(&two);
            QCOMPARE(vaduDeviceRatio(onOne), 2.0);
        }
        QCOMPARE(vaduDeviceRatio(onOne), 2.0);
        QPainter none;
        QCOMPARE(vaduDeviceRatio(none), 1.0);
    }

    void blockPages_data()
    {
        QTest::addColumn<QList<qreal>>("heights");
        QTest::addColumn<qreal>("avail");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QList<int>>("lastRange");
        QTest::newRow("last page filled back")
            << QList<qreal>{40, 40, 40} << 100.0 << QList<int>{0, 1} << QList<int>{1, 3};
        QTest::newRow("tall line alone")
            << QList<qreal>{300} << 100.0 << QList<int>{0} << QList<int>{0, 1};
        QTest::newRow("half-pixel slack")
            << QList<qreal>{50, 50} << 99.6 << QList<int>{0} << QList<int>{0, 2};
        QTest::newRow("no slack left")
            << QList<qreal>{50, 50} << 99.0 << QList<int>{0, 1} << QList<int>{1, 2};
        QTest::newRow("tall line between")
            << QList<qreal>{30, 300, 30} << 100.0 << QList<int>{0, 1, 2} << QList<int>{2, 3};
        QTest::newRow("no lines") << QList<qreal>{} << 100.0 << QList<int>{0} << QList<int>{0, 0};
    }
    void blockPages()
    {
        QFETCH(QList<qreal>, heights);
        QFETCH(qreal, avail);
        QFETCH(QList<int>, starts);
        QFETCH(QList<int>, lastRange);
        V2Block block;
        QList<V2Line> lines;
        for (qreal h : heights)
            lines.append(V2Line{h, {}, {}});
        block.layout(lines, avail);
        QCOMPARE(block.starts, starts);
        const auto [start, end] = block.range(block.pageCount() - 1);
        QCOMPARE((QList<int>{start, end}), lastRange);
        for (int i = 0; i < heights.size(); ++i)
            QVERIFY(block.range(block.pageOf(i)).first <= i);
    }

    void blockKeepsPageUntilItShrinks()
    {
        V2Block block;
        const QList<V2Line> three{
            {40, {}, {}}, {40, {}, {}}, {40, {}, {}}, {40, {}, {}}, {40, {}, {}}};
        QVERIFY(block.layout(three, 100));
        block.page = 2;
        QVERIFY(!block.layout(three, 100));
        QCOMPARE(block.page, 2);
        QVERIFY(block.layout(three.mid(0, 2), 100));
        QCOMPARE(block.page, 0);
    }

    void loopPeriods_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<qint64>("sigMs");
        QTest::addColumn<qint64>("refreshMs");
        QTest::newRow("absent") << QByteArray("{}") << qint64(10000) << qint64(60000);
        QTest::newRow("zero") << QByteArray(R"({"sig_ms":0})") << qint64(10000) << qint64(60000);
        QTest::newRow("quarter second")
            << QByteArray(R"({"sig_ms":250,"refresh_ms":30000})") << qint64(1000) << qint64(30000);
        QTest::newRow("text") << QByteArray(R"({"sig_ms":"4000","refresh_ms":-5})") << qint64(4000)
                              << qint64(60000);
        QTest::newRow("not a number")
            << QByteArray(R"({"sig_ms":"x","refresh_ms":1500.9})") << qint64(10000) << qint64(1500);
    }
    void loopPeriods()
    {
        QFETCH(QByteArray, top);
        QFETCH(qint64, sigMs);
        QFETCH(qint64, refreshMs);
        Fixture f;
        f.source.answers = {page(top.constData())};
        f.show();
        QCOMPARE(f.view->loop()->sigPeriodMs(), sigMs);
        QCOMPARE(f.view->loop()->refreshPeriodMs(), refreshMs);
        const int before = f.source.sigs;
        f.clock.advance(std::chrono::milliseconds(sigMs));
        QCOMPARE(f.source.sigs, before + 1);
    }

    void failedFirstLoadsBackOff()
    {
        Fixture f;
        f.source.answers = {std::nullopt};
        f.source.last = std::nullopt;
        f.show();
        QCOMPARE(f.source.pages, 1);
        QVERIFY(f.view->loop()->error());
        // 10, 20, 40, 60 and 60 s between the tries.
        for (int wait : {10000, 20000, 40000, 60000, 60000}) {
            QCOMPARE(f.view->loop()->retryMs(), wait);
            const int before = f.source.pages;
            f.clock.advance(std::chrono::milliseconds(wait - 1));
            QCOMPARE(f.source.pages, before);
            f.clock.advance(1ms);
            QCOMPARE(f.source.pages, before + 1);
        }
        // The retry button loads at once.
        f.view->flush();
        const QList<V2Box *> retry =
            itemsOf<V2Box>(f.view->frame()->scene(), QStringLiteral("tv-v2-retry"));
        QCOMPARE(retry.size(), 1);
        f.source.answers = {page()};
        const int before = f.source.pages;
        retry.first()->tap();
        QCOMPARE(f.source.pages, before + 1);
        QVERIFY(f.view->response());
        QCOMPARE(f.view->loop()->retryMs(), 0);
        QVERIFY(!f.view->loop()->retryPending());
    }

    void successResetsBackOff()
    {
        KManualClock clock;
        QueueSource source;
        source.answers = {std::nullopt, std::nullopt, page()};
        VaduPageLoop loop([&source] { return source.page(QStringLiteral("en")); },
                          [&source] { return source.sig(); }, 10000);
        loop.start();
        clock.advance(10s);
        QCOMPARE(loop.retryMs(), 20000);
        clock.advance(20s);
        QVERIFY(loop.hasPage());
        QCOMPARE(loop.retryMs(), 0);
    }

    /// The loop holds a page once: its payload is the held page's own map, through a new
    /// page, a page the view refuses and a drop.
    void thePayloadIsThePagesOwn()
    {
        KManualClock clock;
        QueueSource source;
        source.answers = {page(R"({"n":1})", R"({"ok":true,"sig":"s1","rows":[1,2]})"),
                          page(R"({"n":2})", R"({"ok":true,"sig":"s2","rows":[3]})"),
                          page(R"({"n":3})", R"({"ok":true,"sig":"s3","rows":[]})")};
        VaduPageLoop loop([&source] { return source.page(QStringLiteral("en")); },
                          [&source] { return source.sig(); }, 10000);
        bool refuse = false;
        loop.setOnData([&refuse] {
            if (refuse)
                throw std::runtime_error("refused");
        });
        const auto own = [&loop] {
            return loop.response() ? kjson::obj(kjson::at(*loop.response(), "payload")) : nullptr;
        };
        QVERIFY(loop.payload().empty());
        kAwait(loop.load(true));
        QCOMPARE(&loop.payload(), own());
        QCOMPARE(kjson::serialize(kjson::Value(loop.payload())),
                 QByteArray(R"({"ok":true,"sig":"s1","rows":[1,2]})"));
        kAwait(loop.load());
        QCOMPARE(&loop.payload(), own());
        QCOMPARE(loop.sig(), QStringLiteral("s2"));
        // The refused page leaves the former one, and its payload with it.
        refuse = true;
        kAwait(loop.load());
        QCOMPARE(loop.sig(), QStringLiteral("s2"));
        QCOMPARE(&loop.payload(), own());
        QCOMPARE(kjson::serialize(kjson::Value(loop.payload())),
                 QByteArray(R"({"ok":true,"sig":"s2","rows":[3]})"));
        loop.close();
        loop.drop();
        QVERIFY(!loop.response());
        QVERIFY(loop.payload().empty());
    }

    void failurePane_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Could not load.");
        QTest::newRow("pt") << QStringLiteral("pt") << QStringLiteral("Não foi possível carregar.");
        QTest::newRow("es") << QStringLiteral("es") << QStringLiteral("Could not load.");
    }
    void failurePane()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        Fixture f({1280, 720}, lang);
        // A page whose payload lacks `ok` is refused.
        f.source.answers = {page("{}", R"({"sig":"s1"})")};
        f.show();
        QVERIFY(!f.view->response());
        QCOMPARE(*f.view->loop()->error(), QStringLiteral("payload"));
        QGraphicsScene *scene = f.view->frame()->scene();
        QCOMPARE(textOf(scene, QStringLiteral("tv-v2-failure")), text);
        QCOMPARE(itemsOf<V2Glyph>(scene, QStringLiteral("tv-v2-offline-icon")).size(), 1);
        QCOMPARE(itemsOf<V2Box>(scene, QStringLiteral("tv-v2-retry")).size(), 1);
    }

    void laterFailuresMarkOffline()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{40, 40}};
        f.show();
        QVERIFY(f.view->response());
        // A reload fails: the page stays, the view is offline, no retry starts.
        f.source.answers = {std::nullopt};
        kAwait(f.view->load());
        QVERIFY(f.view->response());
        QVERIFY(f.view->offline());
        QVERIFY(!f.view->loop()->retryPending());
        // The next unchanged check clears the mark; a failed check sets it again.
        f.clock.advance(10s);
        QVERIFY(!f.view->offline());
        f.source.sigFails = true;
        f.clock.advance(10s);
        QVERIFY(f.view->offline());
        // A data hook that refuses the page counts as a failed load; the old page stays.
        f.source.sigFails = false;
        f.view->refuse = true;
        f.source.answers = {page("{}", R"({"ok":true,"sig":"s2"})")};
        kAwait(f.view->load());
        QCOMPARE(f.view->loop()->sig(), QStringLiteral("s1"));
        QVERIFY(f.view->offline());
    }

    void changedSignatureReloads()
    {
        Fixture f;
        f.show();
        QCOMPARE(f.source.pages, 1);
        f.clock.advance(10s);
        QCOMPARE(f.source.pages, 1);
        f.source.sigValue = QStringLiteral("s2");
        f.source.answers = {page("{}", R"({"ok":true,"sig":"s2"})")};
        f.clock.advance(10s);
        QCOMPARE(f.source.pages, 2);
        QCOMPARE(f.view->loop()->sig(), QStringLiteral("s2"));
        // An empty signature never reloads.
        f.source.sigValue.clear();
        f.clock.advance(10s);
        QCOMPARE(f.source.pages, 2);
        // The full reload runs every minute.
        f.clock.advance(30s);
        QCOMPARE(f.source.pages, 3);
    }

    void hiddenViewPausesAndChecksOnReturn()
    {
        Fixture f;
        f.show();
        f.view->hide();
        const int sigs = f.source.sigs;
        f.clock.advance(120s);
        QCOMPARE(f.source.sigs, sigs);
        QCOMPARE(f.source.pages, 1);
        f.view->show();
        QCOMPARE(f.source.sigs, sigs + 1);
    }

    void answerAfterCloseIsDropped()
    {
        KManualClock clock;
        QueueSource source;
        Gate gate;
        source.gate = &gate;
        source.answers = {page()};
        auto view = std::make_unique<TestView>(&source, QStringLiteral("en"), VaduHost{});
        view->show();
        QCoreApplication::processEvents();
        QCOMPARE(source.pages, 1);
        // A second load while one runs is dropped.
        kDetach(view->load(), QStringLiteral("test"));
        QCOMPARE(source.pages, 1);
        view.reset();
        Q_EMIT gate.open();
        QCoreApplication::processEvents();
        QCOMPARE(source.answers.size(), 0);
    }

    /// A language asked while a page is on its way is the one the view ends in: the answer in
    /// the former language is dropped and the page is asked again in the new one.
    void aLanguageAskedDuringALoadIsTheOneShown()
    {
        Fixture f;
        f.source.answers = {page(R"({"copy":{"live":"Live"}})")};
        f.show();
        QCOMPARE(f.view->t(QStringLiteral("live")), QStringLiteral("Live"));
        Gate gate;
        f.source.gate = &gate;
        f.source.answers = {page(R"({"copy":{"live":"ライブ"}})"),
                            page(R"({"copy":{"live":"Ao vivo"}})")};
        const int pages = f.source.pages;
        f.view->configure(QStringLiteral("jp"), VaduHost{});
        QCOMPARE(f.source.pages, pages + 1);
        f.view->configure(QStringLiteral("pt"), VaduHost{});
        f.source.gate = nullptr;
        Q_EMIT gate.open();
        kDrainEvents();
        QCOMPARE(f.source.pages, pages + 2);
        QCOMPARE(f.source.langs.last(), QStringLiteral("pt"));
        QCOMPARE(f.view->t(QStringLiteral("live")), QStringLiteral("Ao vivo"));
        QCOMPARE(f.view->lang(), QStringLiteral("pt"));
    }

    void clockOffset()
    {
        Fixture f;
        f.source.answers = {page("{}", R"({"ok":true,"now_ms":0})")};
        f.show();
        QCOMPARE(f.view->clockOffsetMs(), 0);
        const qint64 ahead = QDateTime::currentMSecsSinceEpoch() + 3'600'000;
        f.source.answers = {page(
            "{}",
            QByteArray(R"({"ok":true,"now_ms":)" + QByteArray::number(ahead) + "}").constData())};
        kAwait(f.view->load());
        QVERIFY(std::abs(f.view->clockOffsetMs() - 3'600'000) < 5000);
    }

    void rotationAndHolds()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{40, 40, 40, 40, 40, 40}};
        f.view->paging = {QStringLiteral("a")};
        f.show();
        const V2Block *a = f.view->findBlock(QStringLiteral("a"));
        QVERIFY(a);
        QCOMPARE(a->pageCount(), 3);
        QList<int> pages{a->page};
        for (int i = 0; i < 3; ++i) {
            f.clock.advance(10s);
            pages.append(a->page);
        }
        QCOMPARE(pages, (QList<int>{0, 1, 2, 0}));
        f.view->flush();
        QCOMPARE(textOf(f.view->frame()->scene(), QStringLiteral("tv-v2-page-no")).isEmpty(),
                 false);

        // 4 s into the period a key holds rotation for 30 s; the count then resumes.
        f.clock.advance(4s);
        f.view->order = {QStringLiteral("a")};
        QVERIFY(f.view->remoteKey(VaduKey::down));
        f.clock.advance(30s);
        QCOMPARE(a->page, 0);
        f.clock.advance(4s);
        QCOMPARE(a->page, 0);
        f.clock.advance(1s);
        QCOMPARE(a->page, 1);

        // A mouse movement over the view holds it too.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.view->frame()->viewport(), &move);
        QCOMPARE(f.view->holdMs(), 30000);
        QVERIFY(f.view->held());

        // An open modal holds rotation and keeps the cursor alive.
        f.clock.advance(40s);
        QVERIFY(!f.view->held());
        f.view->remoteKey(VaduKey::down);
        f.view->openModal(VaduModalRequest::info(VaduV2Info{}));
        const int page = a->page;
        // (The modal closes itself after 90 s without use.)
        f.clock.advance(80s);
        QCOMPARE(a->page, page);
        QVERIFY(f.view->cursor());
        f.view->closeModal();
        QVERIFY(f.view->cursor());
        f.clock.advance(29s);
        QVERIFY(f.view->cursor());
        f.clock.advance(1s);
        QVERIFY(!f.view->cursor());
    }

    // Cards are painted from pictures kept between frames: what shows must stay what the
    // elements paint, at rest, after a change inside a card and once a page turn has ended.
    void keptPicturesShowTheCurrentLook()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{40, 40, 40, 40, 40, 40}, 1};
        f.view->shapes[QStringLiteral("b")] = {{30, 30}, 1};
        f.view->paging = {QStringLiteral("a")};
        f.view->order = {QStringLiteral("a"), QStringLiteral("b")};
        f.show();
        QGraphicsScene *scene = f.view->frame()->scene();
        const QImage rest = paintScene(scene);
        QCOMPARE(pictureDrift(scene), 0);

        // The cursor selects a line inside a kept card.
        QVERIFY(f.view->remoteKey(VaduKey::down));
        f.view->flush();
        QVERIFY(paintScene(scene) != rest);
        QCOMPARE(pictureDrift(scene), 0);
        f.clock.advance(40s);
        QVERIFY(!f.view->cursor());
        f.view->flush();
        QCOMPARE(pictureDrift(scene), 0);

        // A page turn slides the lines; once it ends the new page shows as painted.
        KMotion::setFactor(1);
        const auto still = qScopeGuard([] { KMotion::setFactor(0); });
        const QImage before = paintScene(scene);
        const V2Block *a = f.view->findBlock(QStringLiteral("a"));
        const int page = a->page;
        f.clock.advance(10s);
        f.view->flush();
        QCOMPARE_NE(a->page, page);
        // The view paints the frames in between (with its own painter hints).
        QTRY_VERIFY(
            itemsOf<V2Item>(scene, QStringLiteral("tv-v2-lines")).constFirst()->graphicsEffect() ==
            nullptr);
        QVERIFY(paintScene(scene) != before);
        QCOMPARE(pictureDrift(scene), 0);
    }

    // A card built again keeps its picture only while it paints the same: after each change
    // the screen shows what its elements paint, never the picture of the card before.
    void aChangedCardShowsItsNewLook_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a new answer with another text") << QStringLiteral("answer");
        QTest::newRow("another language") << QStringLiteral("language");
        QTest::newRow("the next page") << QStringLiteral("page");
        QTest::newRow("another frame size") << QStringLiteral("size");
        QTest::newRow("the cursor on a line") << QStringLiteral("cursor");
        QTest::newRow("a blinking ring") << QStringLiteral("ring");
    }
    void aChangedCardShowsItsNewLook()
    {
        QFETCH(QString, change);
        Fixture f;
        f.source.answers = {page("{}", R"({"ok":true,"sig":"s1","label":"first"})")};
        f.view->labelled = true;
        f.view->shapes[QStringLiteral("a")] = {{40, 40, 40, 40, 40, 40}, 1};
        f.view->shapes[QStringLiteral("b")] = {{30, 30}, 1};
        f.view->paging = {QStringLiteral("a")};
        f.view->order = {QStringLiteral("a"), QStringLiteral("b")};
        f.show();
        QGraphicsScene *scene = f.view->frame()->scene();
        // Shown once from the pictures, and again after a rebuild that changes nothing.
        QCOMPARE(pictureDrift(scene), 0);
        const QImage before = paintScene(scene);
        f.view->refreshLines();
        f.view->flush();
        QCOMPARE(paintScene(scene), before);

        if (change == QLatin1String("answer")) {
            f.source.answers = {page("{}", R"({"ok":true,"sig":"s2","label":"second"})")};
            kAwait(f.view->load());
        } else if (change == QLatin1String("language")) {
            f.view->configure(QStringLiteral("pt"), VaduHost{});
            kDrainEvents();
            QCOMPARE(f.source.langs.constLast(), QStringLiteral("pt"));
        } else if (change == QLatin1String("page")) {
            const int page = f.view->findBlock(QStringLiteral("a"))->page;
            f.clock.advance(10s);
            QCOMPARE_NE(f.view->findBlock(QStringLiteral("a"))->page, page);
        } else if (change == QLatin1String("size")) {
            f.view->resize(1280, 800);
            QCoreApplication::processEvents();
        } else if (change == QLatin1String("cursor")) {
            QVERIFY(f.view->remoteKey(VaduKey::down));
        } else if (change == QLatin1String("ring")) {
            const auto card = itemsOf<V2Box>(scene, QStringLiteral("tv-v2-block-b")).value(0);
            QVERIFY(card);
            card->setRing(QColor(Qt::red));
        }
        f.view->flush();
        QVERIFY(paintScene(scene) != before);
        QCOMPARE(pictureDrift(scene), 0);
    }

    void aCardWithATickingElementPaintsItselfDirectly()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{40, 40}, 1};
        f.view->shapes[QStringLiteral("b")] = {{40, 40}, 1};
        f.view->spinning = {QStringLiteral("b")};
        f.show();
        QGraphicsScene *scene = f.view->frame()->scene();
        const auto card = [scene](const QString &id) {
            return itemsOf<V2Item>(scene, QStringLiteral("tv-v2-block-") + id).value(0);
        };
        QVERIFY(card(QStringLiteral("a")) && card(QStringLiteral("b")));
        QVERIFY(card(QStringLiteral("a"))->graphicsEffect()->isEnabled());
        QVERIFY(!card(QStringLiteral("b"))->graphicsEffect()->isEnabled());
        QCOMPARE(pictureDrift(scene), 0);

        // A spinner's step repaints the spinners' squares, not the card around them.
        QList<QRectF> changed;
        connect(scene, &QGraphicsScene::changed, this,
                [&changed](const QList<QRectF> &rects) { changed += rects; });
        QCoreApplication::processEvents();
        changed.clear();
        f.clock.advance(80ms);
        kDrainEvents();
        QCOMPARE(changed.size(), 2);
        for (const QRectF &rect : std::as_const(changed))
            QVERIFY2(rect.width() <= 16.5 && rect.height() <= 16.5,
                     qPrintable(QString::number(rect.width())));
    }

    void theFirstUpdateAfterABuildPaintsWhatALaterOneDoes_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::newRow("first build") << false;
        QTest::newRow("rebuild") << true;
    }
    void theFirstUpdateAfterABuildPaintsWhatALaterOneDoes()
    {
        // A build repaints the frame whole; the first item that asks for a repaint after it
        // (a ticking clock, a progress) is painted as every later one is, not with every item
        // the build placed.
        QFETCH(bool, rebuild);
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{40, 40}, 1};
        f.view->shapes[QStringLiteral("b")] = {{40}, 1};
        f.view->labelled = true;
        f.show({1920, 1080});
        QWidget *viewport = f.view->frame()->viewport();
        KPaintedRegion painted(viewport);
        if (rebuild) {
            f.view->rebuild();
            f.view->flush();
        }
        kDrainEvents();
        if (rebuild)
            QCOMPARE(painted.region, QRegion(viewport->rect()));
        painted.region = QRegion();
        // A line's text on the first card stands for it.
        QGraphicsItem *text = itemsOf<V2Text>(f.view->frame()->scene()).value(0);
        QVERIFY(text);
        text->update();
        kDrainEvents();
        const QRegion first = std::exchange(painted.region, QRegion());
        // A text on a card is painted with its card (the card's shadow is drawn from its own
        // picture): the first update paints what a later one does.
        text->update();
        kDrainEvents();
        QCOMPARE(first, painted.region);
        QVERIFY(!first.isEmpty());
        QVERIFY(first.boundingRect().width() < viewport->width() / 4);
    }

    void aTextRepaintsWhereItIsDrawn()
    {
        QGraphicsScene scene;
        V2TextStyle style;
        style.size = 20;
        auto *text = new V2Text(QStringLiteral("12:00"), style);
        scene.addItem(text);
        text->resize({600, text->size().height()});
        const qreal natural = text->naturalWidth();
        QVERIFY(natural > 10 && natural < 200);
        QVERIFY(text->boundingRect().width() < natural + 20);
        QCOMPARE(text->boundingRect().left(), 0.0);
        QList<QRectF> changed;
        connect(&scene, &QGraphicsScene::changed, this,
                [&changed](const QList<QRectF> &rects) { changed += rects; });
        kDrainEvents();
        changed.clear();
        // The same text again repaints nothing; another one only about the text.
        text->setSpans({V2Span{QStringLiteral("12:00"), {}, {}, {}}});
        kDrainEvents();
        QVERIFY(changed.isEmpty());
        text->setSpans({V2Span{QStringLiteral("12:01"), {}, {}, {}}});
        kDrainEvents();
        QVERIFY(!changed.isEmpty());
        for (const QRectF &rect : std::as_const(changed))
            QVERIFY(rect.width() < natural + 20);
        // Aligned right, the text's part is at the box's end; the box stays 600 wide.
        text->setAlignment(Qt::AlignRight);
        QCOMPARE(text->size().width(), 600.0);
        QVERIFY(text->boundingRect().left() > 600 - natural - 20);
        QCOMPARE(text->boundingRect().right(), 600.0);
        // Narrower than the text, it takes the whole box.
        text->resize({natural / 2, text->size().height()});
        QCOMPARE(text->boundingRect(), QRectF(QPointF(), text->size()));
    }

    // The elements that only hold and place others paint nothing, so the scene skips them;
    // what they hold still takes taps and hovers, and moving a holder repaints both places.
    void holdersPaintNothingAndPassTapsOn()
    {
        QGraphicsScene scene(0, 0, 400, 200);
        scene.setBackgroundBrush(Qt::white);
        auto *root = new V2Item;
        scene.addItem(root);
        auto *strip = new V2Strip(root);
        auto *column = new V2Column;
        int taps = 0;
        V2TextStyle style;
        style.size = 20;
        auto *row = new V2Row({.child = new V2Text(QStringLiteral("Linha"), style),
                               .onTap = [&taps] { ++taps; },
                               .background = QColor(0x20, 0x60, 0xa0)});
        row->resize({160, 40});
        column->add(row);
        column->resize({160, 40});
        auto *live = new V2LiveText(QStringLiteral("12:00"), style);
        strip->add(v2Gap(20));
        strip->add(column);
        strip->add(live, 10);
        strip->add(new V2Wrap(new QGraphicsRectItem(0, 0, 30, 30)), 10);
        strip->resize({360, 40});
        for (const QGraphicsItem *holder : std::initializer_list<const QGraphicsItem *>{
                 strip, column, live, strip->items().front(), strip->items().back()})
            QVERIFY(holder->flags() & QGraphicsItem::ItemHasNoContents);
        QVERIFY(!(row->flags() & QGraphicsItem::ItemHasNoContents));
        QVERIFY(!(live->text()->flags() & QGraphicsItem::ItemHasNoContents));

        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(400, 200);
        view.show();
        kDrainEvents();
        const QPoint onRow = view.mapFromScene(row->mapToScene(QPointF(80, 20)));
        QVERIFY(view.items(onRow).contains(row));
        QTest::mouseMove(view.viewport(), onRow);
        QVERIFY(row->hovered());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onRow);
        QCOMPARE(taps, 1);

        strip->setPos(0, 100);
        kDrainEvents();
        const QImage moved = view.viewport()->grab().toImage();
        view.viewport()->repaint();
        QCOMPARE(moved, view.viewport()->grab().toImage());
    }

    void aLiveTextMeasuresAsAFreshOne()
    {
        // A live text shapes each new text once, both to measure and to draw it: it takes the
        // width the font's metrics give the text, in every script, weight and spacing.
        V2TextStyle plain;
        plain.size = 15;
        plain.weight = 800;
        V2TextStyle spaced = plain;
        spaced.size = 9.6;
        spaced.letterSpacing = 1.2;
        V2TextStyle light = plain;
        light.size = 23;
        light.weight = 400;
        const QStringList texts{
            QStringLiteral("Rotação automática · 41s"), QString::fromUtf8("自動切替 · 残り 7 秒"),
            QStringLiteral("Auto rotation · 1 s "), QString::fromUtf8("Em espera — 設備 A/B · 12%"),
            QStringLiteral("WAVE fi ffl 0123456789")};
        for (const V2TextStyle &style : {plain, spaced, light}) {
            V2LiveText live(QString(), style);
            for (const QString &text : texts) {
                live.setText(text);
                const QFontMetricsF metrics(live.text()->fontOf(0));
                QCOMPARE(live.naturalWidth(), metrics.horizontalAdvance(text));
            }
        }
    }

    void aKeptLayerOfOneFillDrawsAsTheFill_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("whole pixels") << 1.0 << QPointF(12, 9);
        QTest::newRow("between pixels") << 1.0 << QPointF(12.5, 8.25);
        QTest::newRow("0.75×") << 0.75 << QPointF(17.3, 11.6);
        QTest::newRow("1.5×") << 1.5 << QPointF(6.2, 5.9);
    }
    void aKeptLayerOfOneFillDrawsAsTheFill()
    {
        // One anti-aliased fill (the rail's surface, accent bar and progress track) laid down
        // from its kept layer leaves every pixel as filling it does, over a ground of many
        // colours, also where the painter clips it. (A thin stroke's cosmetic path may cover a
        // pixel twice and is drawn directly.)
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        const QRectF box(0, 0, 86, 69);
        QPainterPath accent;
        accent.moveTo(0, 6);
        accent.lineTo(0.5, 6);
        accent.quadTo(3.5, 6, 3.5, 9);
        accent.lineTo(3.5, 60);
        accent.quadTo(3.5, 63, 0.5, 63);
        accent.lineTo(0, 63);
        accent.closeSubpath();
        const std::vector<std::function<void(QPainter &)>> draws = {
            [&](QPainter &p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xEEF4FF));
                p.drawRoundedRect(box, 10, 10);
            },
            [&](QPainter &p) { p.fillPath(accent, QColor(0x1468E8)); },
            [&](QPainter &p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xDBEAFE));
                p.drawRoundedRect(QRectF(3, 55, 80, 3), 2, 2);
            },
        };
        const QSize size(int(std::ceil(110 * scale)), int(std::ceil(90 * scale)));
        const QImage ground = shadedGround(size);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            for (const bool clipped : {false, true}) {
                const auto paint = [&](bool kept) {
                    QImage image = ground.copy();
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.scale(scale, scale);
                    painter.translate(origin);
                    if (clipped)
                        painter.setClipRect(QRectF(1, 50, 9, 9));
                    V2PaintKey look;
                    look.add(int(i));
                    if (!kept || !vaduPaintKept(painter, box.adjusted(-2, -2, 2, 2),
                                                std::move(look), draws[i]))
                        draws[i](painter);
                    return image;
                };
                QVERIFY2(paint(true) == paint(false),
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(clipped)));
            }
        }
    }

    void aBoxUnderAFewPlacesPaintsWhatTheWholeBoxPaints_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("border");
        // A bar lower than its corners, a card taller than them, a pill, a column.
        QTest::newRow("low bar") << QRectF(6, 4, 1884, 45) << 27.0 << 0.0;
        QTest::newRow("card") << QRectF(10.4, 7.6, 300, 260) << 12.0 << 1.0;
        QTest::newRow("pill") << QRectF(30, 20, 106, 29) << 14.5 << 1.0;
        QTest::newRow("column") << QRectF(40, 3, 20, 700) << 6.0 << 0.0;
    }
    void aBoxUnderAFewPlacesPaintsWhatTheWholeBoxPaints()
    {
        // The box's edges are its patch's pixels stretched along the box: painted under a
        // repaint of a few places (a page turn's body and footer) every pixel there shows what
        // painting the whole box leaves, over a ground of many colours.
        QFETCH(QRectF, box);
        QFETCH(qreal, radius);
        QFETCH(qreal, border);
        const QSize size(1900, 720);
        const QImage ground = shadedGround(size);
        const QRegion places = QRegion(0, 30, 1900, 12) + QRegion(0, 240, 1900, 60);
        const auto paint = [&](const QRegion &repaint) {
            QImage image = ground.copy();
            if (!repaint.isEmpty())
                image.paintEngine()->setSystemClip(repaint);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const bool painted = vaduPaintBox(painter, box, radius, QColor(255, 255, 255, 242),
                                              QColor(0xCBD5E1), border);
            painter.end();
            return std::pair{image, painted};
        };
        const auto [whole, wholePainted] = paint({});
        const auto [part, partPainted] = paint(places);
        QVERIFY(wholePainted && partPainted);
        QVERIFY(whole != ground);
        for (const QRect &rect : places) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    if (whole.pixel(x, y) != part.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
        // Outside the places nothing is painted.
        for (int y = 0; y < size.height(); y += 7) {
            for (int x = 0; x < size.width(); x += 7) {
                if (!places.contains(QPoint(x, y)) && part.pixel(x, y) != ground.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("outside %1,%2").arg(x).arg(y)));
            }
        }
    }

    void aCountingLiveTextDrawsAsItsTextDrawn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("a countdown")
            << QStringLiteral("Rotação automática · %1s") << 15.0 << 800 << 0.0;
        QTest::newRow("spaced") << QStringLiteral("Auto rotation · %1s") << 9.6 << 800 << 1.2;
        QTest::newRow("light and large") << QStringLiteral("Em espera · %1%") << 23.0 << 400 << 0.0;
        QTest::newRow("figures first") << QStringLiteral("%1 min left") << 13.0 << 700 << 0.0;
        QTest::newRow("after a colon") << QStringLiteral("12:%1 ok") << 15.0 << 900 << 0.0;
        QTest::newRow("two scripts")
            << QString::fromUtf8("自動切替 · 残り %1 秒") << 15.0 << 800 << 0.0;
    }
    void aCountingLiveTextDrawsAsItsTextDrawn()
    {
        // A live text whose figures change every second is put together from kept parts where
        // the font allows it: through a hundred seconds, across a figure fewer, every line
        // draws what `QPainter::drawText` draws of it.
        QFETCH(QString, pattern);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, spacing);
        V2TextStyle style;
        style.size = size;
        style.weight = weight;
        style.letterSpacing = spacing;
        style.color = QColor(0x184B82);
        V2LiveText live(pattern.arg(130), style);
        live.resize({640, live.size().height()});
        V2Text *text = live.text();
        const QFont font = text->fontOf(0);
        const QFontMetricsF metrics(font);
        const qreal baseline =
            (text->size().height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        const QSize box(660, int(std::ceil(text->size().height())) + 4);
        for (int n = 130; n >= 31; --n) {
            const QString line = pattern.arg(n);
            live.setText(line);
            QCOMPARE(live.naturalWidth(), metrics.horizontalAdvance(line));
            QImage drawn(box, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            QImage expected = drawn;
            {
                QPainter painter(&drawn);
                painter.translate(4, 2);
                text->paint(&painter, nullptr, nullptr);
            }
            {
                QPainter painter(&expected);
                painter.translate(4, 2);
                painter.setRenderHint(QPainter::TextAntialiasing);
                painter.setFont(font);
                painter.setPen(style.color);
                painter.drawText(QPointF(0, baseline), line);
            }
            QVERIFY2(drawn == expected, qPrintable(line));
        }
    }

    void aTabularTextRepaintsFromItsFirstChangedFigure_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("tail");
        QTest::addColumn<bool>("tabular");
        QTest::newRow("the seconds") << "0:10:23"
                                     << "0:10:24" << true << true;
        QTest::newRow("the minutes") << "0:10:59"
                                     << "0:11:00" << true << true;
        QTest::newRow("one figure more") << "9:59:59"
                                         << "10:00:00" << false << true;
        // A status line in the font's own figures: from its first changed glyph while it grows
        // no wider than its box, which keeps the widest line's ink; whole when it grows.
        QTest::newRow("a countdown") << "Auto rotation · 598s"
                                     << "Auto rotation · 588s" << true << false;
        QTest::newRow("a countdown, a figure fewer") << "Auto rotation · 100s"
                                                     << "Auto rotation · 99s" << true << false;
        QTest::newRow("a figure more") << "Auto rotation · 99s"
                                       << "Auto rotation · 100s" << false << false;
    }
    void aTabularTextRepaintsFromItsFirstChangedFigure()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, tail);
        QFETCH(bool, tabular);
        QGraphicsScene scene(0, 0, 400, 60);
        V2TextStyle style;
        style.size = 20;
        style.tabular = tabular;
        auto *text = new V2Text(from, style);
        scene.addItem(text);
        text->resize({300, text->size().height()});
        text->setPos(10, 10);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(400, 60);
        view.show();
        KPaintedRegion painted(view.viewport());
        // The first paints after showing take the whole text; one more repaint settles them.
        QTRY_VERIFY(!painted.region.isEmpty());
        kDrainEvents();
        painted.region = QRegion();
        text->update();
        QTRY_VERIFY(!painted.region.isEmpty());
        kDrainEvents();
        painted.region = QRegion();
        text->setSpans({V2Span{to, {}, {}, {}}});
        QTRY_VERIFY(!painted.region.isEmpty());
        const QRect all = painted.region.boundingRect();
        const QRect ink =
            view.mapFromScene(text->mapRectToScene(text->boundingRect())).boundingRect();
        // The repaint reaches past the end of the text; with the same width it starts at the
        // first figure that changed, else it takes the old and the new text whole.
        const QPoint end = view.mapFromScene(text->mapToScene(QPointF(text->naturalWidth(), 0)));
        QVERIFY2(all.right() >= end.x() + 1,
                 qPrintable(QStringLiteral("%1 before %2").arg(all.right()).arg(end.x())));
        // Changed figures repaint about their own ink, not the whole line's height.
        if (tail)
            QVERIFY2(all.height() < ink.height(),
                     qPrintable(QStringLiteral("%1 of %2").arg(all.height()).arg(ink.height())));
        const QFontMetricsF metrics(text->fontOf(0));
        qsizetype common = 0;
        while (from[common] == to[common])
            ++common;
        if (tail) {
            QVERIFY2(all.left() > ink.left() + 0.5 * metrics.horizontalAdvance(from.left(common)),
                     qPrintable(QStringLiteral("%1 from %2").arg(all.left()).arg(ink.left())));
        } else {
            QVERIFY(all.left() <= ink.left() + 1);
        }
        QCOMPARE(text->text(), to);
    }

    void aLiveLineRepaintLeavesWhatAFreshPaintShows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QList<qreal>>("sizes");
        QStringList countdown;
        for (const int n : {130, 129, 120, 101, 100, 99, 98, 91, 88, 11, 7})
            countdown << QStringLiteral("Rotação automática · %1s").arg(n);
        QTest::newRow("a countdown") << countdown << 800 << QList<qreal>{15};
        QTest::newRow("a descender after the figures")
            << QStringList{QStringLiteral("Fila 19 jy"), QStringLiteral("Fila 18 jy"),
                           QStringLiteral("Fila 7 jy")}
            << 400 << QList<qreal>{15};
        QTest::newRow("the text before the figures changes")
            << QStringList{QStringLiteral("Auto rotation · 12s"), QStringLiteral("Em espera · 12s"),
                           QStringLiteral("Em espera · 11s")}
            << 800 << QList<qreal>{15};
        // Qt hands a line's runs (one per face) over in an order that changes from one start of
        // the program to the next and from one pair of faces to another: at several sizes, some
        // line has its figures in the run handed over last. Losing a figure moves the glyphs
        // after them.
        QTest::newRow("two scripts")
            << QStringList{QString::fromUtf8("自動切替 · 残り 12 秒"),
                           QString::fromUtf8("自動切替 · 残り 11 秒"),
                           QString::fromUtf8("自動切替 · 残り 9 秒"),
                           QString::fromUtf8("自動切替 · 残り 10 秒")}
            << 800 << QList<qreal>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    }
    void aLiveLineRepaintLeavesWhatAFreshPaintShows()
    {
        // Each new line of a live text repaints a part of it (the ink of the figures that
        // changed, where it can tell): that part painted anew over what the old line left
        // shows, pixel for pixel, what a fresh paint of the new line shows.
        QFETCH(QStringList, lines);
        QFETCH(int, weight);
        QFETCH(QList<qreal>, sizes);
        for (const qreal size : sizes) {
            QGraphicsScene scene(0, 0, 400, 60);
            V2TextStyle style;
            style.size = size;
            style.weight = weight;
            style.color = QColor(0x184B82);
            auto *text = new V2Text(lines.first(), style);
            scene.addItem(text);
            text->resize({300, text->size().height()});
            text->setPos(10.3, 10.6);
            QGraphicsView view(&scene);
            view.setFrameShape(QFrame::NoFrame);
            view.resize(400, 60);
            view.show();
            KPaintedRegion painted(view.viewport());
            QTRY_VERIFY(!painted.region.isEmpty());
            kDrainEvents();
            const auto paint = [&](QImage &image, const QRegion &repaint) {
                image.paintEngine()->setSystemClip(repaint);
                {
                    QPainter painter(&image);
                    painter.fillRect(image.rect(), Qt::white);
                    painter.translate(text->pos());
                    text->paint(&painter, nullptr, nullptr);
                }
                image.paintEngine()->setSystemClip(QRegion());
            };
            QImage shown(400, 60, QImage::Format_ARGB32_Premultiplied);
            paint(shown, {});
            for (qsizetype i = 1; i < lines.size(); ++i) {
                painted.region = QRegion();
                text->setSpans({V2Span{lines[i], {}, {}, {}}});
                QTRY_VERIFY(!painted.region.isEmpty());
                kDrainEvents();
                paint(shown, painted.region);
                QImage fresh(shown.size(), shown.format());
                paint(fresh, {});
                QVERIFY2(shown == fresh,
                         qPrintable(QStringLiteral("%1 at %2").arg(lines[i]).arg(size)));
            }
        }
    }

    void aCutTextLosesOnlyTheInkOutsideItsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tabular");
        // The cut about the text's box: negative grows it on each side, positive narrows it.
        QTest::addColumn<qreal>("inset");
        // Device pixels to a logical one.
        QTest::addColumn<qreal>("ratio");
        // Painted by a view that stands inside its window off the window's corner, not into a
        // picture of the scene.
        QTest::addColumn<bool>("inWindow");
        // A clock that fits, its cut about its ink: drawn whole, as without a cut.
        QTest::newRow("figures, cut about the ink")
            << QStringLiteral("10:24:44") << true << -8.0 << 1.0 << false;
        QTest::newRow("figures, cut at the box")
            << QStringLiteral("10:24:44") << true << 0.0 << 1.0 << false;
        QTest::newRow("figures, cut inside")
            << QStringLiteral("10:24:44") << true << 6.0 << 1.0 << false;
        QTest::newRow("letters, cut about the ink")
            << QStringLiteral("jQy fé") << false << -8.0 << 1.0 << false;
        QTest::newRow("letters, cut inside")
            << QStringLiteral("jQy fé") << false << 3.0 << 1.0 << false;
        QTest::newRow("a combining mark, cut at the box")
            << QStringLiteral("e\u0301 1h") << false << 0.0 << 1.0 << false;
        QTest::newRow("figures, cut about the ink, twice as dense")
            << QStringLiteral("10:24:44") << true << -8.0 << 2.0 << false;
        QTest::newRow("figures, cut inside, twice as dense")
            << QStringLiteral("10:24:44") << true << 6.0 << 2.0 << false;
        QTest::newRow("letters, cut inside, twice as dense")
            << QStringLiteral("jQy fé") << false << 3.0 << 2.0 << false;
        QTest::newRow("letters, cut inside, one and a half as dense")
            << QStringLiteral("jQy fé") << false << 3.0 << 1.5 << false;
        QTest::newRow("figures, cut inside, in a window")
            << QStringLiteral("10:24:44") << true << 6.0 << 1.0 << true;
        QTest::newRow("letters, cut inside, in a window")
            << QStringLiteral("jQy fé") << false << 3.0 << 1.0 << true;
    }
    void aCutTextLosesOnlyTheInkOutsideItsCut()
    {
        // Under a clip that is no plain rectangle (a rounded card's), a text cut at a box
        // paints what the same text paints uncut, less what falls outside the device pixels the
        // cut touches: whether it draws with a clip of its own or not, no pixel differs. A
        // repaint of a few places, one of them through the text, paints what the whole paint
        // does there.
        QFETCH(QString, text);
        QFETCH(bool, tabular);
        QFETCH(qreal, inset);
        QFETCH(qreal, ratio);
        QFETCH(bool, inWindow);
        QGraphicsScene scene(0, 0, 420, 120);
        auto *card = new QGraphicsEllipseItem(QRectF(-40, -60, 500, 240));
        card->setPen(Qt::NoPen);
        card->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        scene.addItem(card);
        V2TextStyle style;
        style.size = 22.6;
        style.weight = 900;
        style.lineHeight = 1.15;
        style.tabular = tabular;
        auto *line = new V2Text(text, style, card);
        line->resize({line->naturalWidth(), line->size().height()});
        line->setPos(100.25, 40.7);
        const QRectF cut = QRectF(QPointF(), line->size()).adjusted(inset, 0, -inset, 0);
        const QSize pixels = (QSizeF(420, 120) * ratio).toSize();
        QWidget window;
        window.resize(480, 170);
        QGraphicsView view(&scene, &window);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setBackgroundBrush(Qt::white);
        view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        view.setGeometry(30, 20, 420, 120);
        // The scene painted white and drawn, or `repaint` (device pixels) of `over` painted so.
        const auto picture = [&](const QImage *over = nullptr, const QRegion &repaint = QRegion()) {
            if (inWindow)
                return window.grab()
                    .toImage()
                    .copy(30, 20, 420, 120)
                    .convertToFormat(QImage::Format_RGB32);
            QImage image = over ? over->copy() : QImage(pixels, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.paintEngine()->setSystemClip(repaint);
            {
                QPainter painter(&image);
                painter.fillRect(QRectF(0, 0, 420, 120), Qt::white);
                painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                scene.render(&painter, QRectF(0, 0, 420, 120), QRectF(0, 0, 420, 120));
            }
            image.paintEngine()->setSystemClip(QRegion());
            return image;
        };
        line->setCut(cut);
        const QImage cutOne = picture();
        const QRect kept =
            QTransform::fromScale(ratio, ratio).mapRect(line->mapRectToScene(cut)).toAlignedRect();
        if (!inWindow) {
            QRegion places(kept.left() + kept.width() / 3, 0, kept.width() / 3, pixels.height());
            places += QRect(4, 4, 8, 8);
            QCOMPARE(picture(&cutOne, places), cutOne);
        }
        line->setCut(std::nullopt);
        QImage expected = picture();
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                if (!kept.contains(x, y))
                    expected.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        QImage blank(pixels, QImage::Format_RGB32);
        blank.fill(Qt::white);
        blank.setDevicePixelRatio(ratio);
        QVERIFY(expected != blank);
        QCOMPARE(cutOne, expected);
        // A cut narrower than the ink takes some of it away.
        if (inset > 0)
            QVERIFY(expected != picture());
    }

    void aBoxCoversItsOwnDevicePixels_data()
    {
        QTest::addColumn<QString>("look");
        // Device pixels to a logical one.
        QTest::addColumn<qreal>("ratio");
        // Painted by a view that stands inside its window off the window's corner, not into a
        // picture of the scene.
        QTest::addColumn<bool>("inWindow");
        // "row": a list row with its accent, an opaque tint that runs out short of its right
        // edge, and its rule.
        const QString looks[] = {QStringLiteral("plain"),    QStringLiteral("rounded"),
                                 QStringLiteral("bordered"), QStringLiteral("shadowed"),
                                 QStringLiteral("tall"),     QStringLiteral("row")};
        for (const QString &look : looks) {
            for (const qreal ratio : {1.0, 1.5, 2.0}) {
                for (const bool inWindow : {false, true}) {
                    // A row's tint takes its one-ratio paths from the ratio of the widget it
                    // paints, which one painted into a picture of another ratio does not share.
                    if (look == QLatin1String("row") && inWindow && ratio != 1)
                        continue;
                    QTest::addRow("%s at %g%s", qPrintable(look), ratio,
                                  inWindow ? ", in a window" : "")
                        << look << ratio << inWindow;
                }
            }
        }
    }
    void aBoxCoversItsOwnDevicePixels()
    {
        // A box paints its logical place scaled to the device: at any pixel ratio, and whether
        // its view stands at its window's corner or off it, its ink covers the pixels the same
        // box covers at one device pixel a logical one, scaled (to a device pixel about the
        // antialiased edges, and the blur's faint rim). A repaint of a few places paints what
        // the whole paint does there.
        QFETCH(QString, look);
        QFETCH(qreal, ratio);
        QFETCH(bool, inWindow);
        const auto scene = [&look] {
            auto made = std::make_unique<QGraphicsScene>(0, 0, 240, 200);
            made->setBackgroundBrush(Qt::white);
            if (look == QLatin1String("row")) {
                V2Row::Config config;
                config.accent = QColor(0x25, 0x63, 0xEB);
                config.gradient =
                    V2Box::Gradient{QColor(0xC0, 0xD8, 0xFF), Qt::white, {-1, 0}, {0.2, 0}};
                config.rule = QColor(0x5B, 0x6B, 0x82);
                auto *row = new V2Row(config);
                row->resize({150, 60});
                row->setPos(40, 30);
                made->addItem(row);
                return made;
            }
            auto *box = new V2Box;
            box->fill = QColor(0x25, 0x63, 0xEB);
            box->resize(look == QLatin1String("tall") ? QSizeF(60, 150) : QSizeF(60, 30));
            if (look != QLatin1String("plain"))
                box->radius = 8;
            if (look == QLatin1String("bordered")) {
                box->border = QColor(0xF5, 0x9E, 0x0B);
                box->borderWidth = 2;
            }
            if (look == QLatin1String("shadowed"))
                box->shadow = V2Box::Shadow{QColor(0, 0, 0, 160), {0, 4}, 12};
            box->setPos(40, 30);
            made->addItem(box);
            return made;
        }();
        QWidget window;
        window.resize(320, 260);
        QGraphicsView view(scene.get(), &window);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setRenderHints(QPainter::Antialiasing);
        view.setGeometry(30, 20, 240, 200);
        // The scene at `scale` device pixels a logical one, or `repaint` (device pixels) of
        // `over` painted so.
        const auto picture = [&](qreal scale, const QImage *over = nullptr,
                                 const QRegion &repaint = QRegion()) {
            if (inWindow && !over) {
                QImage whole((QSizeF(320, 260) * scale).toSize(), QImage::Format_RGB32);
                whole.setDevicePixelRatio(scale);
                whole.fill(Qt::white);
                window.render(&whole);
                return whole.copy(
                    QRectF(30 * scale, 20 * scale, 240 * scale, 200 * scale).toAlignedRect());
            }
            QImage image = over ? over->copy()
                                : QImage((QSizeF(240, 200) * scale).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.paintEngine()->setSystemClip(repaint);
            {
                QPainter painter(&image);
                painter.setRenderHints(QPainter::Antialiasing);
                scene->render(&painter, QRectF(0, 0, 240, 200), QRectF(0, 0, 240, 200));
            }
            image.paintEngine()->setSystemClip(QRegion());
            return image;
        };
        // The device pixels of ink (darker than the page's white by more than a faint rim).
        const auto ink = [](const QImage &image) {
            QRect bounds;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 235)
                        bounds |= QRect(x, y, 1, 1);
                }
            }
            return bounds;
        };
        const QRect once = ink(picture(1));
        const QImage shown = picture(ratio);
        const QRect dense = ink(shown);
        const QRectF expected = QTransform::fromScale(ratio, ratio).mapRect(QRectF(once));
        const qreal slack = look == QLatin1String("shadowed") ? 2 * ratio : ratio;
        QVERIFY(!once.isEmpty());
        const auto near = [slack](qreal a, qreal b) { return std::abs(a - b) <= slack; };
        QVERIFY2(near(dense.left(), expected.left()) && near(dense.top(), expected.top()) &&
                     near(dense.right() + 1, expected.right()) &&
                     near(dense.bottom() + 1, expected.bottom()),
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4, scaled from %5,%6 %7x%8")
                                .arg(dense.x())
                                .arg(dense.y())
                                .arg(dense.width())
                                .arg(dense.height())
                                .arg(expected.x())
                                .arg(expected.y())
                                .arg(expected.width())
                                .arg(expected.height())));
        // The fill's middle takes the fill's own colour.
        if (look != QLatin1String("row"))
            QCOMPARE(shown.pixel(dense.center()), QColor(0x25, 0x63, 0xEB).rgb());
        // A repaint of places through the box's edge, its corner and its middle, over stale
        // pixels, at whole ratios: at a fractional one the pieces' logical places fall between
        // floating-point steps and the raster engine may shade a clipped fill's edge a step
        // apart.
        if (inWindow || ratio != std::round(ratio))
            return;
        const QRect box =
            QTransform::fromScale(ratio, ratio)
                .mapRect(QRectF(40, 30, dense.width() / ratio, dense.height() / ratio))
                .toAlignedRect();
        QRegion places(box.left() - 3, box.top() + box.height() / 3, 9, 7);
        places += QRect(box.left() + 1, box.top() + 1, 5, 5);
        places += QRect(box.center().x(), box.top() - 10, 4, box.height() + 20);
        places += QRect(box.left() + box.width() * 3 / 5 - 6, box.top() + 4, 12, 8);
        places += QRect(box.left() + box.width() / 4, box.bottom() - 3, 10, 6);
        QImage stale = shown.copy();
        stale.setDevicePixelRatio(1);
        {
            QPainter onto(&stale);
            for (const QRect &part : places)
                onto.fillRect(part, Qt::magenta);
        }
        QCOMPARE(picture(ratio, &stale, places), shown);
    }

    void aChangedTextUnderACutPaintsAsAFreshOne_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a longer text") << QStringLiteral("spans");
        QTest::newRow("placed on the right") << QStringLiteral("alignment");
        QTest::newRow("a larger size") << QStringLiteral("style");
        QTest::newRow("a wider box") << QStringLiteral("size");
    }
    void aChangedTextUnderACutPaintsAsAFreshOne()
    {
        // A text drawn once under a cut that holds its ink, then changed so that its ink
        // reaches past the cut, paints what a text made in its new state paints: its cut
        // follows the new ink, not the one it had when it was last drawn.
        QFETCH(QString, change);
        V2TextStyle style;
        style.size = 22.6;
        style.weight = 900;
        style.tabular = true;
        QGraphicsScene scene(0, 0, 420, 120);
        auto *card = new QGraphicsEllipseItem(QRectF(-40, -60, 500, 240));
        card->setPen(Qt::NoPen);
        card->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        scene.addItem(card);
        const auto place = [card](V2Text *line, qreal width) {
            line->setParentItem(card);
            line->resize({width, line->size().height()});
            line->setPos(40.25, 40.7);
            // Only its right side cuts.
            line->setCut(QRectF(-20, -80, 150, 240));
        };
        const auto picture = [&scene] {
            QImage image(420, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            scene.render(&painter, QRectF(0, 0, 420, 120), QRectF(0, 0, 420, 120));
            return image;
        };
        const QString shortText = QStringLiteral("10:24");
        const QString longText = QStringLiteral("10:24:44 10:24:44");
        V2TextStyle larger = style;
        larger.size = 60;
        // Each change, from a state whose ink stands inside the cut to one whose ink does not.
        const bool right = change == u"alignment" || change == u"size";
        auto *line = new V2Text(shortText, style);
        if (change == u"size")
            line->setAlignment(Qt::AlignRight);
        place(line, change == u"size" ? 120 : 320);
        const QImage before = picture();
        if (change == u"spans")
            line->setSpans({V2Span{longText, {}, {}, {}}});
        else if (change == u"alignment")
            line->setAlignment(Qt::AlignRight);
        else if (change == u"style")
            line->setStyle(larger);
        else
            line->resize({320, line->size().height()});
        const QImage changed = picture();
        QVERIFY(changed != before);
        delete line;
        auto *fresh = new V2Text(change == u"spans" ? longText : shortText,
                                 change == u"style" ? larger : style);
        if (right)
            fresh->setAlignment(Qt::AlignRight);
        place(fresh, 320);
        QCOMPARE(changed, picture());
    }

    void cursorWalk()
    {
        Fixture f;
        // a: 2 cells per line, 6 lines (3 pages of 40 in 100); b: 1 cell, 2 lines; c: nothing
        // selectable; d and e name each other without selectable lines.
        f.view->shapes[QStringLiteral("a")] = {{40, 40, 40, 40, 40, 40}, 2};
        f.view->shapes[QStringLiteral("b")] = {{40, 40}, 1};
        f.view->shapes[QStringLiteral("c")] = {{40}, 0};
        f.view->shapes[QStringLiteral("d")] = {{}, 0};
        f.view->shapes[QStringLiteral("e")] = {{40}, 0};
        f.view->order = {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        f.view->links[QStringLiteral("a")] = {{VaduKey::down, QStringLiteral("c")}};
        f.view->links[QStringLiteral("c")] = {{VaduKey::down, QStringLiteral("b")}};
        f.view->links[QStringLiteral("b")] = {{VaduKey::up, QStringLiteral("a")},
                                              {VaduKey::left, QStringLiteral("a")},
                                              {VaduKey::right, QStringLiteral("d")}};
        f.view->links[QStringLiteral("d")] = {{VaduKey::right, QStringLiteral("e")}};
        f.view->links[QStringLiteral("e")] = {{VaduKey::right, QStringLiteral("d")}};
        f.show();
        TestView &v = *f.view;
        using C = V2Cursor;

        QVERIFY(!v.remoteKey(VaduKey::back));
        // The first key places the cursor without moving it; the next moves it.
        QVERIFY(v.remoteKey(VaduKey::right));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 0, 0}));
        QVERIFY(v.remoteKey(VaduKey::right));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 1, 0}));
        // Up on the top line without a neighbour asks the view and stays.
        QVERIFY(v.remoteKey(VaduKey::up));
        QCOMPARE(v.edges, QList<VaduKey>{VaduKey::up});
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 1, 0}));
        // Down walks the lines (keeping the cell) and turns the page.
        for (int i = 0; i < 5; ++i)
            v.remoteKey(VaduKey::down);
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 1, 5}));
        QCOMPARE(v.findBlock(QStringLiteral("a"))->page, 2);
        // Down past the last line: c has no selectable line, b's first line of its page.
        QVERIFY(v.remoteKey(VaduKey::down));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("b"), 0, 0}));
        // Up into a lands on the last selectable line of a's current page.
        v.block(QStringLiteral("a")).page = 0;
        QVERIFY(v.remoteKey(VaduKey::up));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 0, 1}));
        // Left into a neighbour lands on the line's last cell.
        v.cursorTo(QStringLiteral("b"));
        QVERIFY(v.remoteKey(VaduKey::left));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("a"), 1, 0}));
        // Neighbours naming each other without selectable lines end the walk.
        v.cursorTo(QStringLiteral("b"));
        v.edges.clear();
        QVERIFY(v.remoteKey(VaduKey::right));
        QCOMPARE(*v.cursor(), (C{QStringLiteral("b"), 0, 0}));
        QCOMPARE(v.edges, QList<VaduKey>{VaduKey::right});
        // OK runs the cell's action; the selected row is drawn selected.
        v.remoteKey(VaduKey::ok);
        QCOMPARE(v.activated, QStringList{QStringLiteral("b/0/0")});
        v.flush();
        int selected = 0;
        for (V2Row *row : itemsOf<V2Row>(v.frame()->scene()))
            selected += row->selected() ? 1 : 0;
        QCOMPARE(selected, 1);
        // Back removes the cursor, then is left to the host.
        QVERIFY(v.remoteKey(VaduKey::back));
        QVERIFY(!v.cursor());
        QVERIFY(!v.remoteKey(VaduKey::back));
        // With a modal, back closes it and other keys go to it.
        v.openModal(VaduModalRequest::info(VaduV2Info{}));
        QVERIFY(v.remoteKey(VaduKey::down));
        QVERIFY(!v.cursor());
        QVERIFY(v.remoteKey(VaduKey::back));
        QVERIFY(!v.modalRequest());
    }

    void keysBeforeAPageAreLeftAlone()
    {
        Fixture f;
        f.source.answers = {std::nullopt};
        f.show();
        QVERIFY(!f.view->remoteKey(VaduKey::down));
    }

    void texts()
    {
        Fixture es({1280, 720}, QStringLiteral("es"));
        es.show();
        QCOMPARE(es.view->t(QStringLiteral("ok_hint")), QStringLiteral("OKで詳細"));
        QCOMPARE(es.view->t(QStringLiteral("no_such_key")), QString());
        const QString hint = es.view->t(QStringLiteral("m_dpad_hint"));
        QCOMPARE(hint.count(QChar(0xFE0E)), 2);
        QCOMPARE(hint.count(QChar(0xFE0E)), hint.count(QChar(0x25C0)) + hint.count(QChar(0x25B6)));

        Fixture en;
        en.source.answers = {page(R"({"copy":{"ok_hint":"Press OK","live":"Live","empty":""}})")};
        en.show();
        QCOMPARE(en.view->t(QStringLiteral("ok_hint")), QStringLiteral("Press OK"));
        QCOMPARE(en.view->t(QStringLiteral("remote_hold")),
                 QStringLiteral("Remote in use holds the board"));
        QCOMPARE(en.view->fmt(QStringLiteral("live"), 3), QStringLiteral("Live"));
        // A new language from the host reloads the page in it.
        const int pages = en.source.pages;
        en.view->configure(QStringLiteral("pt"), VaduHost{});
        QCOMPARE(en.source.pages, pages + 1);
        QCOMPARE(en.source.langs.last(), QStringLiteral("pt"));
        QCOMPARE(en.view->t(QStringLiteral("remote_hold")),
                 QStringLiteral("Controle em uso segura a tela"));
        en.view->configure(QStringLiteral("pt"), VaduHost{});
        QCOMPARE(en.source.pages, pages + 1);
    }

    void frameScaleAndPadding()
    {
        Fixture narrow;
        narrow.show({960, 540});
        QCOMPARE(narrow.view->frame()->metrics().w, 1280.0);
        QCOMPARE(narrow.view->frame()->metrics().h, 720.0);
        QCOMPARE(narrow.view->frame()->scale(), 0.75);

        struct Probe final : V2View {
            using V2View::V2View;
            void screen(QGraphicsItem *, const QRectF &box, const VaduMetrics &) override
            {
                boxes.append(box);
            }
            QList<QRectF> boxes;
        };
        for (const auto &[size, box] : {std::pair{QSize(1920, 1080), QRectF(12, 10, 1896, 1064)},
                                        std::pair{QSize(1280, 800), QRectF(8, 6, 1264, 790)}}) {
            KManualClock clock;
            QueueSource source;
            source.answers = {page()};
            Probe probe(&source, QStringLiteral("en"), VaduHost{});
            probe.resize(size);
            probe.show();
            QCoreApplication::processEvents();
            probe.flush();
            QVERIFY(!probe.boxes.isEmpty());
            QCOMPARE(probe.boxes.last(), box);
        }
    }

    void headerAndFooter()
    {
        QString picked;
        VaduHost host;
        host.onLang = [&picked](const QString &code) { picked = code; };
        Fixture f({1280, 720}, QStringLiteral("jp"), host);
        f.show();
        TestView &v = *f.view;
        const VaduMetrics small(1280, 720);
        QCOMPARE(V2View::footStyle(small).size, 10.0);
        std::unique_ptr<V2Item> title(v.heroTitle(small, QStringLiteral("K"), QStringLiteral("T")));
        auto *titleText =
            static_cast<V2Text *>(static_cast<V2Column *>(title.get())->items().last());
        QVERIFY(qFuzzyCompare(titleText->style().size, 19.84));
        std::unique_ptr<V2Item> hero(v.heroBox(small, {}));
        QCOMPARE(static_cast<V2Box *>(hero.get())->padding, QMarginsF(14, 5, 14, 5));
        const VaduMetrics wide(1920, 1080);
        QVERIFY(qFuzzyCompare(V2View::footStyle(wide).size, 12.288));
        std::unique_ptr<V2Item> wideTitle(v.heroTitle(wide, QString(), QString()));
        QCOMPARE(static_cast<V2Text *>(static_cast<V2Column *>(wideTitle.get())->items().last())
                     ->style()
                     .size,
                 27.2);
        QCOMPARE(
            static_cast<V2Box *>(std::unique_ptr<V2Item>(v.heroBox(wide, {})).get())->padding.top(),
            7.0);
        QCOMPARE(wide.clock(), 28.8);

        // No close and no logo: an empty lead.
        QVERIFY(v.heroLead().isEmpty());
        // The current language is white and inert; another one calls the host.
        const QList<V2Item *> side = v.heroSide(small);
        QList<V2Box *> langs;
        for (V2Item *item : side) {
            if (item->objectName().startsWith(QLatin1String("tv-v2-lang-")))
                langs.append(static_cast<V2Box *>(item));
        }
        QCOMPARE(langs.size(), 4);
        QCOMPARE(langs[0]->objectName(), QStringLiteral("tv-v2-lang-jp"));
        QCOMPARE(langs[0]->fill, QColor(Qt::white));
        QVERIFY(!langs[0]->tappable());
        langs[0]->tap();
        QVERIFY(picked.isEmpty());
        langs[1]->tap();
        QCOMPARE(picked, QStringLiteral("pt"));
        qDeleteAll(side);

        // Without onLang: the clock alone.
        Fixture plain;
        plain.show();
        const QList<V2Item *> clockOnly = plain.view->heroSide(small);
        QCOMPARE(clockOnly.size(), 1);
        qDeleteAll(clockOnly);
        VaduHost closing;
        closing.close = [] {};
        Fixture withClose({1280, 720}, QStringLiteral("en"), closing);
        withClose.source.answers = {page(R"({"logo":"/logo.png"})")};
        withClose.show();
        const QList<V2Item *> lead = withClose.view->heroLead();
        QCOMPARE(lead.size(), 4);
        QCOMPARE(lead[0]->objectName(), QStringLiteral("tv-v2-back"));
        QCOMPARE(lead[2]->objectName(), QStringLiteral("tv-v2-logo"));
        qDeleteAll(lead);

        // Live: green label and a pulsing dot; offline: grey and still, `offline` replaces
        // `updated`.
        f.source.answers = {page(R"({"copy":{"live":"LIVE","offline":"OFF","updated":"At"}})",
                                 R"({"ok":true,"updated":"12:30"})")};
        kAwait(v.load());
        QList<V2Item *> foot = v.footLead(small);
        QCOMPARE(static_cast<V2Text *>(foot[2])->style().color, QColor(0xFF047857));
        QCOMPARE(static_cast<V2Text *>(foot[4])->text(), QStringLiteral("At 12:30"));
        QVERIFY(static_cast<VaduPulse *>(static_cast<V2Wrap *>(foot[0])->item())->isOn());
        qDeleteAll(foot);
        f.source.answers = {std::nullopt};
        kAwait(v.load());
        foot = v.footLead(small);
        QCOMPARE(static_cast<V2Text *>(foot[2])->style().color, QColor(0xFF94A3B8));
        QCOMPARE(static_cast<V2Text *>(foot[4])->text(), QStringLiteral("OFF"));
        QVERIFY(!static_cast<VaduPulse *>(static_cast<V2Wrap *>(foot[0])->item())->isOn());
        qDeleteAll(foot);
    }

    void emptyBlockAndFlash()
    {
        Fixture f;
        f.view->shapes[QStringLiteral("a")] = {{}};
        f.show();
        QGraphicsScene *scene = f.view->frame()->scene();
        QCOMPARE(textOf(scene, QStringLiteral("tv-v2-empty")), QStringLiteral("nothing"));
        QCOMPARE(itemsOf<V2Text>(scene, QStringLiteral("tv-v2-page-no")).size(), 0);

        // Each new counter above 0 blinks the card four times over 3.2 s, the first build
        // with one too; a value blinked for stays still, also after a build without it.
        const VaduMetrics m(1280, 720);
        auto build = [&](int flash) {
            V2BlockOptions options;
            options.flash = flash;
            auto *card = static_cast<V2Box *>(f.view->v2Block(
                m, QStringLiteral("0"), QString(), *Fa::icon(u"truck"), QStringLiteral("z"),
                [](qreal) { return QList<V2Line>{}; }, QString(), Qt::red, options));
            scene->addItem(card);
            return card;
        };
        // Amber rings over ten steps of 400 ms (another colour counts as none).
        auto blinks = [&](V2Box *card) {
            QList<bool> rings;
            for (int i = 0; i < 10; ++i) {
                rings.append(card->ring == QColor(0xFFFBBF24));
                f.clock.advance(400ms);
            }
            return rings;
        };
        const QList<bool> four{false, true, false, true, false, true, false, true, false, false};
        const QList<bool> still(10, false);
        QCOMPARE(blinks(build(0)), still);
        QCOMPARE(blinks(build(3)), four);
        QCOMPARE(blinks(build(3)), still);
        QCOMPARE(blinks(build(0)), still);
        QCOMPARE(blinks(build(3)), still);
        QCOMPARE(blinks(build(4)), four);
    }

    void cells()
    {
        const VaduMetrics m(1280, 720);
        auto due = [&](const char *json, const QString &noDue) {
            std::unique_ptr<V2Item> cell(
                v2Due(m, kjson::parse(QByteArray(json))->as_object(), noDue));
            QStringList out;
            for (V2Item *item : static_cast<V2Column *>(cell.get())->items()) {
                auto *text = dynamic_cast<V2Text *>(item);
                if (auto *box = dynamic_cast<V2Box *>(item)) {
                    text = static_cast<V2Text *>(box->child());
                    out.append(QStringLiteral("[%1 on %2]").arg(text->text(), box->fill.name()));
                    continue;
                }
                out.append(text->text());
            }
            return out.join(QLatin1Char('|'));
        };
        QCOMPARE(due(R"({"tone":"late","text":"3d","date":"05/12"})", QStringLiteral("none")),
                 QStringLiteral("[3d on #dc2626]|05/12"));
        QCOMPARE(due("{}", QStringLiteral("—")), QStringLiteral("—"));
        QCOMPARE(due("{}", QStringLiteral("none")), QStringLiteral("—|none"));

        std::unique_ptr<V2Item> soon(
            v2Due(m, kjson::parse(R"({"tone":"soon","text":"2d"})")->as_object(), QString()));
        QCOMPARE(static_cast<V2Text *>(static_cast<V2Column *>(soon.get())->items().first())
                     ->style()
                     .color,
                 QColor(0xFFB45309));

        QList<VaduPerson> people;
        for (int i = 0; i < 6; ++i)
            people.append(VaduPerson(QStringLiteral("P"), {}, {}));
        std::unique_ptr<V2Item> faces(v2Faces(VaduMetrics(1920, 1080), people, 4));
        QVERIFY(qAbs(faces->size().width() - 82.488) < 1e-9);
        QCOMPARE(faces->childItems().size(), 4);
        std::unique_ptr<V2Item> nobody(v2Faces(m, QList<VaduPerson>{}, 4));
        QCOMPARE(nobody->size().width(), 0.0);

        const QList<V2Span> joined =
            v2Join({v2Plain(QStringLiteral("a")), std::nullopt, v2Bold(QStringLiteral("b"))});
        QStringList texts;
        for (const V2Span &span : joined)
            texts.append(span.text);
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("a"), QStringLiteral(" · "), QStringLiteral("b")}));
        QCOMPARE(joined[2].weight, 800);
        QVERIFY(!v2Plain(QString()));

        // The main cell's title ends in an ellipsis; the trailing element follows it.
        V2MainOptions options;
        options.code = QStringLiteral("OS-1");
        options.trailing = v2Tag(QStringLiteral("late"), QStringLiteral("red"), 10);
        std::unique_ptr<V2Item> main(
            v2Main(m, QStringLiteral("A rather long title that cannot fit"), options));
        main->resize({150, main->size().height()});
        auto *strip = static_cast<V2Strip *>(static_cast<V2Column *>(main.get())->items().first());
        QVERIFY(strip->items()[0]->size().width() + 4 + strip->items()[1]->size().width() <=
                150.01);
        QCOMPARE(static_cast<V2Text *>(strip->items()[0])->text(),
                 QStringLiteral("OS-1 A rather long title that cannot fit"));
    }
};

QTEST_MAIN(TstTvV2)
#include "tst_tv_v2.moc"
