// The operations board: its rules (slide period, date labels, how many feed cards fit, tones)
// and the board on its canvas with the manual clock: the slide rotation, the service-order
// flash, the stage and the detail panel.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/operations_logic.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_presentation/tv_presentation.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace tvo = tvb::operations;

namespace {

/// 2025-03-05 05:07:09 UTC: 14:07:09 on a Wednesday in Japan.
constexpr qint64 kBase = 1741151229000;

kjson::Object domain(const QString &id, const QString &color = QStringLiteral("#16A34A"),
                     kjson::Array items = {})
{
    return kjson::Object{{"id", kjson::jstr(id)},
                         {"label", kjson::jstr(QStringLiteral("Label ") + id)},
                         {"sub", "sub"},
                         {"value", 3},
                         {"metric", "orders"},
                         {"color", kjson::jstr(color)},
                         {"icon", kjson::jstr(id)},
                         {"items", items}};
}

kjson::Object order(const QString &createdAt, const QString &ref = QStringLiteral("OS-1"))
{
    kjson::Object o{{"created_at", kjson::jstr(createdAt)}, {"title", "t"}, {"dept", "d"}};
    if (!ref.isEmpty())
        o["ref"] = kjson::jstr(ref);
    return o;
}

std::shared_ptr<const kjson::Object> boardMap(const kjson::Array &domains,
                                              const kjson::Array &orders = {},
                                              kjson::Value slideMs = nullptr)
{
    kjson::Object map{{"kind", "operations"},
                      {"data", kjson::Object{{"domains", domains},
                                             {"labels", kjson::Object{{"overview", "Overview"}}},
                                             {"center", kjson::Object{{"sub", "All areas"}}},
                                             {"lang", "pt"}}},
                      {"copy", kjson::Object{{"os_flash_title", "New order"}}},
                      {"os", orders}};
    if (!slideMs.is_null())
        map["slide_ms"] = slideMs;
    return std::make_shared<const kjson::Object>(std::move(map));
}

} // namespace

class TstTvOperations : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    OperationsBoard *make(std::shared_ptr<const kjson::Object> map)
    {
        TvBoardContext context;
        context.data = std::move(map);
        auto *board = new OperationsBoard(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    void pass(OperationsBoard *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    template <typename T>
    static QList<T *> itemsOf(OperationsBoard *board, const QString &name)
    {
        QList<T *> found;
        for (QGraphicsItem *item : board->frame()->scene()->items(Qt::AscendingOrder)) {
            QGraphicsObject *object = item->toGraphicsObject();
            auto *typed = object ? qobject_cast<T *>(object) : nullptr;
            if (typed && object->objectName() == name)
                found.append(typed);
        }
        return found;
    }
    /// Which strip cell is highlighted (its position among the cells), −1 for none.
    static int stripCell(OperationsBoard *board)
    {
        const QList<V2Box *> on = itemsOf<V2Box>(board, QStringLiteral("strip-on"));
        if (on.size() != 1)
            return -1;
        const QList<QGraphicsItem *> cells = on.first()->parentItem()->childItems();
        return int(cells.indexOf(on.first()));
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        tvb::Avatar::forgetFailures();
    }
    void cleanup()
    {
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    void slidePeriods_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<qint64>("period");
        QTest::newRow("missing") << QByteArray("{}") << 7000LL;
        QTest::newRow("below") << QByteArray("{\"slide_ms\":1000}") << 3000LL;
        QTest::newRow("above") << QByteArray("{\"slide_ms\":120000}") << 60000LL;
        QTest::newRow("fraction") << QByteArray("{\"slide_ms\":4500.9}") << 4500LL;
        QTest::newRow("text") << QByteArray("{\"slide_ms\":\"9000\"}") << 7000LL;
    }
    void slidePeriods()
    {
        QFETCH(QByteArray, map);
        QFETCH(qint64, period);
        QCOMPARE(tvo::slideMs(kjson::parse(map)->as_object()), period);
    }

    void dateLabels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("jp") << "jp" << QString::fromUtf8("3月05日(水)");
        QTest::newRow("pt") << "pt"
                            << "qua., 05 de mar.";
        QTest::newRow("tl") << "tl"
                            << "Wed, Mar 05";
        QTest::newRow("missing") << ""
                                 << "Wed, Mar 05";
    }
    void dateLabels()
    {
        QFETCH(QString, lang);
        QFETCH(QString, label);
        const QDateTime jst = QDateTime::fromMSecsSinceEpoch(kBase + 9 * 3'600'000LL, Qt::UTC);
        QCOMPARE(tvo::dateLabel(jst, lang), label);
        QCOMPARE(tvo::clockText(jst), QString("14:07:09"));
    }

    void itemsShown_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::newRow("reports 20 at 300") << "reports" << 20 << 300.0 << false << 4 << true;
        QTest::newRow("reports 20 at 600") << "reports" << 20 << 600.0 << false << 8 << true;
        QTest::newRow("reports 6 at 400") << "reports" << 6 << 400.0 << false << 6 << false;
        QTest::newRow("overview 10 at 400") << "overview" << 10 << 400.0 << false << 6 << false;
        QTest::newRow("factory 9 at 300") << "factory" << 9 << 300.0 << false << 4 << true;
        QTest::newRow("people 10 at 400") << "people" << 10 << 400.0 << true << 6 << false;
        QTest::newRow("finance 10 at 400") << "finance-month" << 10 << 400.0 << false << 3 << true;
        QTest::newRow("cleaning at 40") << "cleaning" << 5 << 40.0 << false << 0 << true;
    }
    void itemsShown()
    {
        QFETCH(QString, id);
        QFETCH(int, count);
        QFETCH(double, height);
        QFETCH(bool, absent);
        QFETCH(int, shown);
        QFETCH(bool, more);
        const tvo::Shown got = tvo::shown(id, count, height, absent);
        QCOMPARE(got.items, shown);
        QCOMPARE(got.more, more);
    }

    void overviewStatuses_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("status");
        QTest::newRow("0") << QByteArray("0") << "idle";
        QTest::newRow("text 0") << QByteArray("\"0\"") << "idle";
        QTest::newRow("abc") << QByteArray("\"abc\"") << "idle";
        QTest::newRow("missing") << QByteArray("null") << "idle";
        QTest::newRow("3") << QByteArray("3") << "active";
        QTest::newRow("0.5") << QByteArray("\"0.5\"") << "active";
        QTest::newRow("-2") << QByteArray("\"-2\"") << "active";
        QTest::newRow("12 h") << QByteArray("\"12 h\"") << "active";
    }
    void overviewStatuses()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, status);
        const std::optional<kjson::Value> parsed = kjson::parse(value);
        QCOMPARE(tvo::overviewStatus(parsed->is_null() ? nullptr : &*parsed), status);
    }

    void tonesAndIcons()
    {
        QCOMPARE(tvo::summaryTone("ai_cost"),
                 std::make_pair(QColor(0xFF, 0xE4, 0xE6), QColor(0xBE, 0x12, 0x3C)));
        QCOMPARE(tvo::summaryTone("done"),
                 std::make_pair(QColor(0xF1, 0xF5, 0xF9), QColor(0x47, 0x55, 0x69)));
        QCOMPARE(tvo::statusColor("alert", true), QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(tvo::statusColor("alert"), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(tvo::statusColor("Active"), QColor(0x94, 0xA3, 0xB8));
        QVERIFY(tvo::statusGlows("Active"));
        QVERIFY(!tvo::statusGlows("ok"));
        QCOMPARE(tvo::divergingFraction(0.5, 100), 0.03);
        QCOMPARE(tvo::divergingFraction(250, 100), 1.0);
        QCOMPARE(tvo::divergingFraction(-1, 100), 0.0);
        QCOMPARE(tvo::domainIcon("factory").codepoint, char32_t(0xF275));
        QCOMPARE(tvo::domainIcon("nope").codepoint, char32_t(0xF111));
        QCOMPARE(tvo::stripIcons().size(), 11);
        QCOMPARE(tvo::eventDay(kjson::Object{{"start", "2025-04-03 10:00"}}), QString("04/03"));
        QCOMPARE(tvo::eventDay(kjson::Object{{"day_label", "Hoje"}, {"start", "2025-04-03"}}),
                 QString("Hoje"));
        QCOMPARE(tvo::secondsLeft(kBase - 500, kBase), 0);
        QCOMPARE(tvo::secondsLeft(kBase + 1500, kBase), 2);
    }

    void rotation()
    {
        OperationsBoard *board = make(
            boardMap({domain("factory"), domain("calendar"), domain("people"), domain("reports")}));
        QCOMPARE(board->slides(), 3);
        QCOMPARE(board->index(), -1);
        QCOMPARE(board->positionText(), QString("1 / 4 · Overview"));
        QCOMPARE(stripCell(board), 0);
        pass(board, 3499ms);
        QCOMPARE(board->index(), -1);
        pass(board, 1ms);
        QCOMPARE(board->positionText(), QString("2 / 4 · Label factory"));
        QCOMPARE(stripCell(board), 1);
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("3 / 4 · Label people"));
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("4 / 4 · Label reports"));
        QCOMPARE(stripCell(board), 3);
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("1 / 4 · Overview"));
        QCOMPARE(stripCell(board), 0);
    }

    void noSlideDomains()
    {
        OperationsBoard *board = make(boardMap({domain("calendar"), domain("announcements")}));
        pass(board, 30000ms);
        QCOMPARE(board->positionText(), QString("1 / 1 · Overview"));
        QCOMPARE(stripCell(board), 0);
    }

    void fewerDomainsReturnToTheOverview()
    {
        OperationsBoard *board =
            make(boardMap({domain("factory"), domain("people"), domain("reports")}));
        pass(board, 3500ms + 7000ms + 7000ms);
        QCOMPARE(board->index(), 2);
        const qint64 ends = board->slideEnds();
        TvBoardContext context;
        context.data = boardMap({domain("factory")});
        board->setContext(context);
        board->flush();
        QCOMPARE(board->index(), -1);
        QCOMPARE(board->slideEnds(), ends);
        pass(board, 6999ms);
        QCOMPARE(board->index(), -1);
        pass(board, 1ms);
        QCOMPARE(board->index(), 0);
    }

    void countdownNeverNegative()
    {
        OperationsBoard *board = make(boardMap({domain("factory")}));
        QCOMPARE(tvo::secondsLeft(board->slideEnds(), tvb::nowMs()), 4);
        board->hide();
        kDrainEvents();
        // Hidden: the step is late, the count shows 0; shown again, a full period starts.
        m_clock->advance(60000ms);
        QCOMPARE(tvo::secondsLeft(board->slideEnds(), tvb::nowMs()), 0);
        QCOMPARE(board->index(), -1);
        board->show();
        kDrainEvents();
        QCOMPARE(board->slideEnds(), tvb::nowMs() + 7000);
    }

    void serviceOrderFlash()
    {
        OperationsBoard *board =
            make(boardMap({domain("factory")},
                          {order("2025-03-05 14:05:00"), order("2025-03-05 14:00:00", QString())}));
        QVERIFY(board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash-row")).size(), 2);
        const auto setMap = [board](std::shared_ptr<const kjson::Object> map) {
            TvBoardContext context;
            context.data = std::move(map);
            board->setContext(context);
            board->flush();
        };
        pass(board, 10000ms);
        // The same list: no new flash, the 18 s run on.
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:05:00")}));
        pass(board, 8000ms);
        QVERIFY(!board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash")).size(), 0);
        // A newer one flashes again; an older one does not lower the mark.
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:10:00")}));
        QVERIFY(board->flashOn());
        pass(board, 10000ms);
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:15:00")}));
        pass(board, 10000ms);
        QVERIFY(board->flashOn()); // restarted 10 s ago
        // No orders during the flash: the panel stays, with the count 0 and no rows.
        setMap(boardMap({domain("factory")}));
        QVERIFY(board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash-row")).size(), 0);
        pass(board, 8000ms);
        QVERIFY(!board->flashOn());
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:01:00")}));
        QVERIFY(!board->flashOn());
        QCOMPARE(board->lastOs(), QString("2025-03-05 14:15:00"));
    }

    void stageOfTheThirdDomain()
    {
        OperationsBoard *board = make(boardMap(
            {domain("factory", "#2563EB"), domain("people", "#F59E0B"),
             domain("reports", "#16A34A"), domain("agents", "16A34A"), domain("tasks", "16A34")}));
        // Overview: no card current, every route bar grey, "LIVE DOMAINS".
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("rail-on")).size(), 0);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("route-on")).size(), 0);
        QCOMPARE(itemsOf<tvb::Txt>(board, QStringLiteral("slide-figure")).first()->text(),
                 QString("5"));
        pass(board, 3500ms + 7000ms + 7000ms);
        QCOMPARE(board->index(), 2);
        const QList<V2Box *> on = itemsOf<V2Box>(board, QStringLiteral("rail-on"));
        QCOMPARE(on.size(), 1);
        QCOMPARE(on.first()->border, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(on.first()->pos().x(), 7.0);
        const QList<V2Box *> bar = itemsOf<V2Box>(board, QStringLiteral("route-on"));
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar.first()->size().width(), 36.0);
        QCOMPARE(bar.first()->fill, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(itemsOf<tvb::Txt>(board, QStringLiteral("slide-figure")).first()->style().color,
                 QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(tvb::hexColor("16A34A"), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(tvb::hexColor("16A34"), QColor(0x25, 0x63, 0xEB));
    }

    void detailList()
    {
        kjson::Array reports;
        for (int i = 0; i < 20; ++i)
            reports.push_back(kjson::Object{{"title", kjson::jstr(QString::number(i))}});
        OperationsBoard *board = make(boardMap({domain("reports", "#9333EA", reports)}));
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("feed-card")).size(), 1); // overview
        pass(board, 3500ms);
        const int cards = int(itemsOf<V2Item>(board, QStringLiteral("feed-card")).size());
        QVERIFY(cards >= 4 && cards <= 8);
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("more-count")).first()->text(),
                 QStringLiteral("+%1").arg(20 - cards));
    }

    void newsDock()
    {
        kjson::Array events;
        for (int i = 0; i < 6; ++i)
            events.push_back(kjson::Object{{"title", "e"}, {"start", "2025-04-03 10:00"}});
        OperationsBoard *board =
            make(boardMap({domain("factory"), domain("calendar", {}, events)}));
        // No announcements: "—" under its header; four events of six.
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("dock-empty")).size(), 1);
        const QList<tvb::Line *> leads = itemsOf<tvb::Line>(board, QStringLiteral("dock-lead"));
        QCOMPARE(leads.size(), 4);
        QCOMPARE(leads.first()->text(), QString("04/03"));
        pass(board, 3500ms);
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("dock-lead")).size(), 4);
    }

    void frameShowsTheOperationsBoard()
    {
        QCOMPARE(TvBoardView::boardClass("operations"), QString("OperationsBoard"));
    }
};

QTEST_MAIN(TstTvOperations)
#include "tst_tv_operations.moc"
