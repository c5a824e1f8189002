// The production monitor's logistics board: the chart layout, the stop share, the key
// figures, the operation and driver rows, the remote's way through the board and the operation
// detail. The page comes from the loopback server through the host's own source; time runs on
// the manual clock.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QGraphicsRectItem>
#include <QTest>

using namespace std::chrono_literals;
using zvr_fenlo::ChartLayout;
using zvr_fenlo::ChartPoint;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/zvr_fenlo_page.php");

kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

kjson::Object copy()
{
    kjson::Object out;
    for (const char *key : {"dk_live", "dk_never", "dk_c_op", "dk_today"})
        out[key] = kjson::jstr(QStringLiteral("[%1]").arg(QLatin1String(key)));
    out["dk_skipped"] = "skipped {n}";
    out["dk_receipts_n"] = "receipts {n}";
    out["dk_upcoming_n"] = "upcoming {n}";
    return out;
}

const QByteArray kDaskel = R"({"ok": true, "tenant": "Brisel Logistics",
  "kpi": {"today": {"sub": "planned"}, "receipts": {"v": "3"}, "never": {"v": "0"}},
  "ops": [
    {"title": "None", "period": "07:00", "stops": 0, "state": "paused", "state_label": "P"},
    {"title": "Two of three", "period": "08:00", "stops": 3, "stops_done": 2, "state": "active",
     "state_label": "A", "cargo": "Parts", "last_event": "Gate 3", "live": 2,
     "receipts_pending": 1},
    {"title": "Skips", "period": "", "stops": 9, "stops_done": 5, "stops_skipped": 2,
     "state": "upcoming", "state_label": "U"}],
  "drivers": [
    {"name": "Both", "live": true, "never": true},
    {"name": "Later", "ops_upcoming": 2},
    {"name": "Idle"}],
  "months": "none", "days": []})";

QByteArray page(const QByteArray &daskel)
{
    kjson::Object out;
    out["sig"] = "z1";
    out["boards"] = kjson::Array{"zvr", "daskel", "pending"};
    out["start_key"] = "daskel";
    out["dk_web"] = "/modules/logistics/operations.php";
    out["copy"] = copy();
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "z1";
    payload["daskel"] = obj(daskel);
    out["payload"] = payload;
    return kjson::serialize(out);
}

QList<QGraphicsObject *> named(QGraphicsItem *root, const QString &name)
{
    QList<QGraphicsObject *> out;
    for (QGraphicsItem *child : root->childItems()) {
        auto *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            out << object;
        out << named(child, name);
    }
    return out;
}

QStringList textsUnder(QGraphicsItem *root)
{
    QStringList out;
    if (auto *text = dynamic_cast<V2Text *>(root->toGraphicsObject()))
        out << text->text();
    for (QGraphicsItem *child : root->childItems())
        out << textsUnder(child);
    return out;
}

QList<V2Row *> rowsByY(QGraphicsItem *root, const QString &name)
{
    QList<V2Row *> rows;
    for (QGraphicsObject *object : named(root, name))
        rows << dynamic_cast<V2Row *>(object);
    std::sort(rows.begin(), rows.end(),
              [](V2Row *a, V2Row *b) { return a->scenePos().y() < b->scenePos().y(); });
    return rows;
}

QList<ChartPoint> values(const QList<qint64> &list)
{
    QList<ChartPoint> out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out << ChartPoint{QString::number(i + 1), list[i], 0, false, false};
    return out;
}

QStringList labelTexts(const ChartLayout &layout)
{
    QStringList out;
    for (const zvr_fenlo::ChartText &text : layout.labels)
        out << text.text;
    return out;
}

/// Records what a detail's body asks of the modal: the fact captions and the section titles.
class RecordingKit final : public VaduModalKit {
public:
    QStringList captions;
    QList<VaduFact> cells;
    QStringList sections;
    VaduMetrics metrics{1920, 1080};

    [[nodiscard]] QString t(const QString &key) const override { return key; }
    [[nodiscard]] const VaduMetrics &m() const override { return metrics; }
    VaduPart facts_(QList<VaduFact> cells)
    {
        for (const VaduFact &cell : cells)
            captions << cell.label;
        this->cells << cells;
        return {};
    }
    [[nodiscard]] VaduPart facts(QList<VaduFact> cells) override { return facts_(cells); }
    [[nodiscard]] VaduPart sec(QString text) override
    {
        sections << text;
        return {};
    }
    [[nodiscard]] VaduPart txt(QString, bool) override { return {}; }
    [[nodiscard]] VaduPart chips(QList<VaduChipLook>) override { return {}; }
    [[nodiscard]] VaduPart scroll(QList<VaduPart>) override { return {}; }
    [[nodiscard]] VaduPart stages(QList<kjson::Object>) override { return {}; }
    [[nodiscard]] VaduPart history(QList<kjson::Object>) override { return {}; }
    [[nodiscard]] VaduPart bom(QList<kjson::Object>) override { return {}; }
    [[nodiscard]] VaduPart empty(QString, std::optional<VaduIcon>) override { return {}; }
};

} // namespace

class TstTvZvrDaskel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiZftSource> m_source;
    std::unique_ptr<DadiLiveMapSource> m_mapSource;
    QPointer<ZvrFenloView> m_view;
    QByteArray m_page;

    ZvrFenloView *make(const QByteArray &daskel)
    {
        m_page = page(daskel);
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &request) {
            if (QString::fromUtf8(request.rawQuery).contains(QLatin1String("sig=z1")))
                return KScript::json(200, "{\"same\":true}");
            return KScript::json(200, m_page);
        });
        m_source = std::make_unique<DadiZftSource>(QList<std::pair<QString, QString>>{});
        m_mapSource = std::make_unique<DadiLiveMapSource>(QString(), QString());
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        auto *view = new ZvrFenloView(m_source.get(), m_mapSource.get(), QStringLiteral("pt"), host,
                                      ZvrFenloStore{}, LiveMapStore{});
        m_view = view;
        m_env->place(view);
        m_clock->advance(0ms);
        kSettle();
        kDrainEvents();
        view->flush();
        return view;
    }

    QGraphicsItem *root() const { return m_view->frame()->root(); }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
    }
    void cleanup()
    {
        delete m_view.data();
        m_source.reset();
        m_mapSource.reset();
        m_env.reset();
        m_clock.reset();
    }

    void stopShare()
    {
        QCOMPARE(zvr_fenlo::stopPercent(0, 0), 0);
        QCOMPARE(zvr_fenlo::stopPercent(2, 3), 67);
        QCOMPARE(zvr_fenlo::stopPercent(1, 8), 13); // 12.5 rounds away from zero
        QCOMPARE(zvr_fenlo::stopPercent(5, 5), 100);
    }

    void chartLayout()
    {
        const qreal L = 10;
        const qreal column = 100 - 1.35 * L - 1.3 * L - 2;
        // No points: the base line only.
        ChartLayout none = zvr_fenlo::chartLayout({}, {300, 100}, L, true, "T");
        QVERIFY(none.columns.isEmpty() && none.labels.isEmpty() && none.values.isEmpty());
        QCOMPARE(none.base, 1.3 * L + column);

        // All values 0: no columns, no values, the scale stays 1.
        ChartLayout zero = zvr_fenlo::chartLayout(values({0, 0, 0}), {300, 100}, L, false, "T");
        QVERIFY(zero.columns.isEmpty() && zero.values.isEmpty());
        QCOMPARE(zero.max, 1.0);
        QCOMPARE(zero.labels.size(), 3);

        // Twelve months at 360: slot 30, columns 15.6, every value and month labelled.
        QList<qint64> months;
        for (int i = 1; i <= 12; ++i)
            months << i * 10;
        ChartLayout month = zvr_fenlo::chartLayout(values(months), {360, 100}, L, false, "T");
        QCOMPARE(month.slot, 30.0);
        QCOMPARE(month.columnWidth, 15.6);
        QCOMPARE(month.values.size(), 12);
        QCOMPARE(month.labels.size(), 12);
        QCOMPARE(month.columns[0].left(), (30 - 15.6) / 2);
        QCOMPARE(month.columns[11].height(), column);

        // A month of days at 310: slot 10, columns 6.2, labels six or more columns apart;
        // today (index 26) first, then the ends (the last too near), then month starts.
        QList<ChartPoint> days;
        for (int i = 0; i < 31; ++i) {
            const int day = i < 15 ? 17 + i : i - 14;
            ChartPoint point{QString("%1/%2").arg(i < 15 ? 3 : 4).arg(day), 0, 0, false, i == 26};
            days << point;
        }
        days[26].value = 3;
        days[26].track = 8;
        days[10].value = 8;
        days[12].value = 2;
        ChartLayout daily = zvr_fenlo::chartLayout(days, {310, 100}, L, true, "Today");
        QCOMPARE(daily.slot, 10.0);
        QCOMPARE(daily.columnWidth, 6.2);
        // "4/1" is index 15: 11 from today and 15 from the first, so it is labelled.
        QCOMPARE(labelTexts(daily), (QStringList{"3/17", "4/1", "Today"}));
        QCOMPARE(daily.labels.last().align, Qt::AlignHCenter);
        QVERIFY(daily.labels.last().strong);
        QCOMPARE(daily.labels.first().align, Qt::AlignLeft);
        // Planned 8, done 3: the full light column with 3/8 of it in front, and its value shown
        // as today's; the maximum's value is shown; others are not.
        QCOMPARE(daily.tracks.size(), 1);
        QCOMPARE(daily.tracks[0].height(), column);
        QCOMPARE(daily.columns.size(), 3);
        QCOMPARE(daily.columns[2].height(), 3 * column / 8);
        QStringList shown;
        for (const zvr_fenlo::ChartText &text : daily.values)
            shown << text.text;
        QCOMPARE(shown, (QStringList{"8", "3"}));
        QCOMPARE(daily.values[1].box.bottom(), daily.base - column);
        QCOMPARE(daily.highlights.size(), 1);
        QCOMPARE(daily.highlights[0], QRectF(261, 1.3 * L, 8, column));

        // A value of 1 against 1000: still 2 px.
        ChartLayout thin = zvr_fenlo::chartLayout(values({1, 1000}), {100, 100}, L, false, "T");
        QCOMPARE(thin.columns[0].height(), 2.0);

        // One point in a dense chart: one slot of the full width, a 56-wide label inside.
        ChartLayout one = zvr_fenlo::chartLayout(values({4}), {40, 100}, L, true, "T");
        QCOMPARE(one.slot, 40.0);
        QCOMPARE(one.labels.size(), 1);
        QCOMPARE(one.labels[0].box, QRectF(0, one.base + 2, 56, 1.35 * L));
    }

    void board()
    {
        ZvrFenloView *view = make(kDaskel);
        QCOMPARE(view->kind(), QString("daskel"));
        // It follows the others whatever the page's order.
        QCOMPARE(view->kinds(), (QStringList{"zvr", "pending", "daskel"}));

        // The figures: "0" for a missing today on slate, receipts amber, never green.
        QList<QGraphicsObject *> cards = named(root(), QStringLiteral("zft-kpi"));
        QCOMPARE(cards.size(), 8);
        std::sort(cards.begin(), cards.end(), [](QGraphicsObject *a, QGraphicsObject *b) {
            return a->scenePos().x() < b->scenePos().x();
        });
        const auto top = [&cards](int i) {
            return dynamic_cast<V2Box *>(named(cards[i], QStringLiteral("zft-kpi-top"))[0])->fill;
        };
        QVERIFY(textsUnder(cards[1]).contains(QString("0")));
        QCOMPARE(top(1), opsTone(QStringLiteral("slate")).fg);
        QCOMPARE(top(4), opsTone(QStringLiteral("amber")).fg);
        QCOMPARE(top(7), opsTone(QStringLiteral("green")).fg);
        QVERIFY(textsUnder(cards[6]).contains(QString("Brisel Logistics")));

        // The operation rows: progress, sub-lines, accents and badges.
        const QList<V2Row *> ops = rowsByY(root(), QStringLiteral("zft-dk-op"));
        QCOMPARE(ops.size(), 3);
        QVERIFY(textsUnder(ops[0]).contains(QString("0%")));
        QVERIFY(textsUnder(ops[0]).contains(QString("/0")));
        QCOMPARE(dynamic_cast<const QGraphicsObject *>(named(ops[0], "zft-dk-bar")[0])
                     ->boundingRect()
                     .height(),
                 6.0);
        QCOMPARE(ops[0]->config().accent, QColor(Qt::transparent));
        QVERIFY(textsUnder(ops[0]).contains(QString("—")));
        QVERIFY(textsUnder(ops[1]).contains(QString("67%")));
        QCOMPARE(ops[1]->config().accent, QColor(0xFF22C55E));
        QVERIFY(textsUnder(ops[1]).contains(QString("[dk_live] 2")));
        QVERIFY(textsUnder(ops[1]).contains(QString("receipts 1")));
        QVERIFY(textsUnder(ops[1]).contains(QString("Parts · Gate 3")));
        QCOMPARE(ops[2]->config().accent, QColor(0xFF1468E8));
        QVERIFY(textsUnder(ops[2]).contains(QString("skipped 2")));
        QVERIFY(!textsUnder(ops[1]).contains(QString("skipped 0")));
        QCOMPARE(textsUnder(ops[2]).count(QString("—")), 2); // no period, no sub-line
        // One operation with skipped stops widens every row's progress column.
        const qreal wide = VaduMetrics::clamp(150, VaduMetrics(1920, 1080).vw(11.5), 220);
        const QGraphicsObject *bar = named(ops[0], "zft-dk-bar")[0];
        QCOMPARE(bar->boundingRect().width(), wide);

        // The drivers: live wins over never; upcoming in blue; none for the idle one.
        const QList<V2Row *> drivers = rowsByY(root(), QStringLiteral("zft-dk-driver"));
        QCOMPARE(drivers.size(), 3);
        QVERIFY(textsUnder(drivers[0]).contains(QString("[dk_live]")));
        QVERIFY(!textsUnder(drivers[0]).contains(QString("[dk_never]")));
        QCOMPARE(drivers[0]->config().accent, QColor(0xFF22C55E));
        QVERIFY(textsUnder(drivers[1]).contains(QString("upcoming 2")));
        QVERIFY(named(drivers[2], "zft-dk-badge").isEmpty());

        // The remote enters the operations; RIGHT finds nothing to select among the drivers
        // and goes on to the next board.
        QVERIFY(view->remoteKey(VaduKey::down));
        QCOMPARE(view->cursor()->block, QString("dkops"));
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->kind(), QString("zvr"));
    }

    void narrowColumn()
    {
        ZvrFenloView *view = make(R"({"ok": true, "ops": [{"title": "A", "stops": 2}]})");
        QCOMPARE(view->kind(), QString("daskel"));
        const QGraphicsObject *bar = named(root(), "zft-dk-bar")[0];
        QCOMPARE(bar->boundingRect().width(),
                 VaduMetrics::clamp(120, VaduMetrics(1920, 1080).vw(9), 180));
        // Lists that are not lists read as empty, and the board still builds.
        QCOMPARE(named(root(), "zft-dk-driver").size(), 0);
    }

    void offeredOnlyWhenOk()
    {
        ZvrFenloView *view = make(R"({"ok": false, "ops": []})");
        QVERIFY(!view->kinds().contains(QString("daskel")));
    }

    void detail()
    {
        ZvrFenloView *view = make(kDaskel);
        view->openDkOp(1);
        const VaduModalRequest::Ptr &request = view->modalRequest();
        QVERIFY(request && request->infoCard);
        QCOMPARE(request->infoCard->head.kicker, QString("DaSkel · [dk_c_op]"));
        QCOMPARE(request->infoCard->head.title, QString("Two of three"));
        QCOMPARE(request->infoCard->head.lines, (QStringList{"08:00", "Parts"}));
        QCOMPARE(request->infoCard->head.webUrl, QString("/modules/logistics/operations.php"));
        QCOMPARE(request->infoCard->head.accent.value_or(QColor()), QColor(0xFF1468E8));
        QVERIFY(view->holdMs() >= 29000);
        RecordingKit full;
        request->infoCard->body(full);
        QCOMPARE(full.captions.size(), 5); // state, progress, drivers, receipts, cargo
        QCOMPARE(full.sections.size(), 1);
        view->closeModal();
        kDrainEvents();
        // Without position, cargo, receipts and last event: three facts and no section.
        view->openDkOp(0);
        RecordingKit bare;
        view->modalRequest()->infoCard->body(bare);
        QCOMPARE(bare.captions.size(), 3);
        QVERIFY(bare.sections.isEmpty());
        QCOMPARE(view->modalRequest()->infoCard->head.lines, QStringList{"07:00"});
        view->closeModal();
        kDrainEvents();
        // The progress fact names the skipped stops.
        view->openDkOp(2);
        RecordingKit skipped;
        view->modalRequest()->infoCard->body(skipped);
        QGraphicsRectItem holder;
        skipped.cells[1].value(&holder, {400, 0});
        QCOMPARE(textsUnder(&holder), QStringList{"5 / 9 · skipped 2"});
        view->closeModal();
        kDrainEvents();
        // An index the payload no longer has opens nothing.
        view->openDkOp(3);
        QVERIFY(!view->modalRequest());
        view->openDkOp(-1);
        QVERIFY(!view->modalRequest());
    }
};

QTEST_MAIN(TstTvZvrDaskel)
#include "tst_tv_zvr_daskel.moc"
