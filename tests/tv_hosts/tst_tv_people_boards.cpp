// The staff multi-board's staff, services, mural and stock boards over pages served by the
// loopback server: live worked, running and movement times on the pulse, the activity pills,
// the off chips, the kind chips, the service columns, the featured card, the new-move mark, the
// stock rows and every board's sheets.
#include "../support/screen_test_env.h"
#include "manual_clock.h"

#include "kits/tv_presentation/chrome.h"
#include "kits/tv_presentation/modal_items.h"
#include "kits/tv_presentation/people_v2/ops_boards.h"
#include "kits/tv_presentation/people_v2/people_boards.h"
#include "kits/tv_presentation/people_v2/people_header.h"
#include "kits/tv_presentation/people_v2/people_v2_view.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kPeople = QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php");

QByteArray now(qint64 plus = 0)
{
    return QByteArray::number(QDateTime::currentSecsSinceEpoch() + plus);
}

template <typename T>
QList<T *> under(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    if (!root)
        return out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
        const QList<QGraphicsItem *> children = item->childItems();
        // Children in stacking order, so that rows come top to bottom.
        todo = children + todo;
    }
    return out;
}

template <typename T>
QList<T *> inScene(QGraphicsScene *scene, const QString &name = {})
{
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
    }
    return out;
}

QStringList texts(const QList<V2Text *> &list)
{
    QStringList out;
    for (V2Text *text : list)
        out << text->text();
    return out;
}

} // namespace

class TstTvPeopleBoards : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiPeopleSource> m_source;
    std::unique_ptr<PeopleV2View> m_view;
    QByteArray m_page;
    QList<QString> m_opened;

    /// The page the server answers: long periods (nothing reloads by itself), the board texts.
    void serve(const QByteArray &payload)
    {
        m_page = "{\"refresh_ms\":86400000,\"sig_ms\":86400000,\"page_ms\":86400000,"
                 "\"idle_ms\":86400000,\"copy\":{"
                 "\"st_m_kicker\":\"Staff\",\"st_col_in\":\"In\",\"st_col_out\":\"Out\","
                 "\"st_col_worked\":\"Worked\",\"st_col_place\":\"Place\","
                 "\"st_m_acts\":\"Activities\",\"st_m_none\":\"Nothing today\","
                 "\"sv_empty\":\"No services\",\"sv_empty_hint\":\"They show here\","
                 "\"sv_no_resp\":\"Nobody\",\"sv_n_services\":\"{n} services\","
                 "\"sv_n_late\":\"{n} late\",\"sv_m_kicker\":\"Service\","
                 "\"sv_m_elapsed\":\"Elapsed\",\"sv_m_due\":\"Due\","
                 "\"mu_period\":\"Period\",\"mu_title\":\"Mural\",\"mu_k_week\":\"Week\","
                 "\"sk_now\":\"now\",\"sk_ago_min\":\"{n} min ago\",\"sk_filter_all\":\"All\","
                 "\"sk_zero_more\":\"+ {n} more\",\"sk_n_moves\":\"{n} moves\","
                 "\"sk_n_low\":\"{n} low\",\"sk_n_zero\":\"{n} out\",\"sk_m_value\":\"Value\","
                 "\"sk_m_location\":\"Location\",\"sk_m_moves\":\"Moves\","
                 "\"sk_m_zone_items\":\"Items\"},"
                 "\"payload\":" +
                 payload + "}";
    }

    /// Opens the board of `kind` over the served page and waits for it to show.
    PeopleV2View *open(const QString &kind, const QByteArray &payload, QSize size = {1280, 720},
                       const QString &lang = QStringLiteral("en"))
    {
        serve(payload);
        m_env->server->on("GET", kPeople, [this](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("sig")) == QLatin1String("1"))
                return KScript::json(200, "{\"sig\":\"s1\"}");
            return KScript::json(200, m_page);
        });
        m_source = std::make_unique<DadiPeopleSource>(kind);
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        host.openUrl = [this](const QString &url) { m_opened << url; };
        m_view = std::make_unique<PeopleV2View>(m_source.get(), lang, host, kind, false, [] {});
        m_view->resize(size);
        m_view->show();
        m_clock->advance(0ms);
        if (!kWaitFor([this] { return m_view->response().has_value(); }))
            return nullptr;
        m_view->flush();
        return m_view.get();
    }
    [[nodiscard]] int pageLoads() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPeople))
            n += request.queryValue(QStringLiteral("sig")) == QLatin1String("1") ? 0 : 1;
        return n;
    }
    QGraphicsScene *scene() const { return m_view->frame()->scene(); }
    V2Item *blockCard(const QString &id) const
    {
        const QList<V2Item *> found = inScene<V2Item>(scene(), QStringLiteral("tv-v2-block-") + id);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString badge(const QString &id) const
    {
        const QList<V2Box *> pills = under<V2Box>(blockCard(id), QStringLiteral("tv-v2-count"));
        if (pills.isEmpty())
            return QStringLiteral("<none>");
        const QList<V2Text *> text = under<V2Text>(pills.first());
        return text.isEmpty() ? QStringLiteral("<none>") : text.first()->text();
    }
    /// The texts of the open sheet.
    QStringList sheetTexts() const
    {
        return m_view->modal() ? texts(under<V2Text>(m_view->modal())) : QStringList();
    }
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_opened.clear();
    }
    void cleanup()
    {
        m_view.reset();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- staff

    void workedTimesFollowThePulse()
    {
        const QByteArray payload = "{\"sig\":\"s1\",\"working\":["
                                   "{\"name\":\"Server\",\"worked_open_ts\":0,\"worked\":\"6h12\"},"
                                   "{\"name\":\"Empty\",\"worked_open_ts\":0,\"worked\":\"\"},"
                                   "{\"name\":\"Open\",\"worked_base\":30,\"worked_open_ts\":" +
                                   now() +
                                   "},"
                                   "{\"name\":\"Ahead\",\"worked_base\":0,\"worked_open_ts\":" +
                                   now(7200) + "}]}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"), payload));
        const auto cells = [this] {
            QStringList out;
            for (PeopleWorkedCell *cell : under<PeopleWorkedCell>(blockCard("working")))
                out << cell->text();
            return out;
        };
        QCOMPARE(cells(), (QStringList{"6h12", "--", "0h30", "0h00"}));
        const QList<V2Text *> lines =
            under<V2Text>(blockCard("working"), QStringLiteral("tv-pv2-worked-line"));
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first()->style().color, QColor(0xFF047857));

        // An hour later, without a reload: the open period has moved on with the pulses only.
        const int builds = m_view->frame()->buildCount();
        advance(3599s);
        QCOMPARE(cells()[2], QString("1h29"));
        advance(1s);
        QCOMPARE(cells(), (QStringList{"6h12", "--", "1h30", "0h00"}));
        QCOMPARE(pageLoads(), 1);
        QCOMPARE(m_view->frame()->buildCount(), builds);
    }

    void activityLabels_data()
    {
        QTest::addColumn<QByteArray>("act");
        QTest::addColumn<QString>("label");
        QTest::newRow("doing shows the title")
            << QByteArray(R"({"tone":"doing","verb":"Cut","title":"Frame A","time":"9:00"})")
            << "Frame A";
        QTest::newRow("doing without title")
            << QByteArray(R"({"tone":"doing","verb":"Cut","time":"9:00"})") << "Cut 9:00";
        QTest::newRow("open with verb and time")
            << QByteArray(R"({"tone":"open","verb":"Cut","title":"Frame A","time":"10:00"})")
            << "Cut · Frame A 10:00";
        QTest::newRow("open without verb")
            << QByteArray(R"({"tone":"open","verb":"","title":"Frame A","time":"10:00"})")
            << "Frame A 10:00";
        QTest::newRow("numbers as text")
            << QByteArray(R"({"tone":"open","verb":7,"title":"","time":10})") << "7 10";
    }
    void activityLabels()
    {
        QFETCH(QByteArray, act);
        QFETCH(QString, label);
        QCOMPARE(people_v2::actLabel(kjson::parse(act)->as_object()), label);
    }

    void pillsShrinkTheRunningAndOpenOnesFirst_data()
    {
        QTest::addColumn<QList<qreal>>("natural");
        QTest::addColumn<QList<bool>>("shrinkable");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<qreal>>("fitted");
        // fsS 11: b = 36, four letters' room 4 × 11 + 36 = 80.
        QTest::newRow("fits") << QList<qreal>{100, 60} << QList<bool>{true, true} << 200.0
                              << QList<qreal>{100, 60};
        QTest::newRow("shrinkable first, in order")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, false, true} << 500.0
            << QList<qreal>{80, 300, 112};
        QTest::newRow("then all in proportion")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, true, true} << 200.0
            << QList<qreal>{64, 64, 64};
        QTest::newRow("never below b")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, true, true} << 50.0
            << QList<qreal>{36, 36, 36};
    }
    void pillsShrinkTheRunningAndOpenOnesFirst()
    {
        QFETCH(QList<qreal>, natural);
        QFETCH(QList<bool>, shrinkable);
        QFETCH(qreal, width);
        QFETCH(QList<qreal>, fitted);
        QCOMPARE(people_v2::fitPills(natural, shrinkable, width, 11), fitted);
    }

    void workingRowsShowTheirPills()
    {
        const QByteArray longTitle = QByteArray(60, 'W');
        const QByteArray payload =
            "{\"sig\":\"s1\",\"working\":["
            "{\"name\":\"Four\",\"acts\":["
            "{\"tone\":\"doing\",\"verb\":\"Cut\",\"title\":\"" +
            longTitle +
            "\"},"
            "{\"tone\":\"done\",\"title\":\"Gone\"},"
            "{\"tone\":\"open\",\"verb\":\"Bend\",\"title\":\"" +
            longTitle +
            "\",\"time\":\"10:00\"},"
            "{\"tone\":\"open\",\"verb\":\"Weld\",\"title\":\"" +
            longTitle +
            "\"}]},"
            "{\"name\":\"Done only\",\"acts\":[{\"tone\":\"done\",\"title\":\"x\"}]},"
            "{\"name\":\"None\"}]}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"), payload));
        const QList<V2Item *> rows = under<V2Item>(blockCard("working"), "tv-pv2-acts");
        QCOMPARE(rows.size(), 3);
        // Three pills, the done one left out, in order.
        const QList<V2Box *> pills = under<V2Box>(rows[0], QStringLiteral("tv-pv2-act"));
        QCOMPARE(pills.size(), 3);
        QCOMPARE(texts(under<V2Text>(rows[0], QStringLiteral("tv-pv2-act-label"))),
                 (QStringList{QString(longTitle), "Bend · " + longTitle + " 10:00",
                              "Weld · " + longTitle}));
        // At 1280 wide the long labels give up their length first: the first two down to four
        // letters' room (4 × 11 + 36), the last taking what the cell has left.
        const qreal room = 4 * 11 + 36;
        QCOMPARE(pills[0]->size().width(), room);
        QCOMPARE(pills[1]->size().width(), room);
        QVERIFY(pills[2]->size().width() >= 36);
        QVERIFY(pills[2]->pos().x() + pills[2]->size().width() <= rows[0]->size().width() + 0.5);
        for (V2Item *row : {rows[1], rows[2]}) {
            QCOMPARE(under<V2Box>(row, QStringLiteral("tv-pv2-act")).size(), 0);
            QCOMPARE(texts(under<V2Text>(row)), QStringList{"—"});
        }
    }

    void offBlock()
    {
        QByteArray five;
        for (int i = 0; i < 5; ++i)
            five += QByteArray(i ? "," : "") + "{\"name\":\"P" + QByteArray::number(i) + "\"}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off_total\":0,\"off\":[" + five + "]}"));
        QCOMPARE(badge("off"), QString("5"));
        m_source.reset();
        m_view.reset();

        const QByteArray longName(200, 'N');
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off_total\":12,\"off\":[{\"name\":\"Ana\"},"
                     "{\"name\":\"Bo\"},{\"name\":\"" +
                         longName + "\"},{\"name\":\"Rui\"}]}"));
        QCOMPARE(badge("off"), QString("12"));
        const QList<V2Box *> lines = under<V2Box>(blockCard("off"), "tv-pv2-off-line");
        QCOMPARE(lines.size(), 3);
        const qreal body = lines[1]->size().width();
        const QList<V2Box *> chips = under<V2Box>(lines[1], "tv-pv2-off-chip");
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.first()->size().width(), body - 20);
        V2Text *name = under<V2Text>(chips.first(), "tv-pv2-off-name").first();
        QVERIFY(name->size().width() < name->naturalWidth());

        QCOMPARE(under<V2Box>(lines[0], "tv-pv2-off-chip").size(), 2);

        // The remote walks from chip to chip on a line, and down to the next lines.
        m_view->setCursor({QStringLiteral("off"), 0, 0});
        m_view->keepCursor();
        QVERIFY(m_view->remoteKey(VaduKey::right));
        QCOMPARE(*m_view->cursor(), (V2Cursor{QStringLiteral("off"), 1, 0}));
        m_view->flush();
        const QList<V2Box *> focused = under<V2Box>(blockCard("off"), "tv-pv2-off-chip-focused");
        QCOMPARE(focused.size(), 1);
        QCOMPARE(texts(under<V2Text>(focused.first(), "tv-pv2-off-name")), QStringList{"Bo"});
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Bo"));
        m_view->closeModal();
        m_view->setCursor({QStringLiteral("off"), 0, 2});
        m_view->keepCursor();
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Rui"));
    }

    void offBlockMoreLineAndEmpty()
    {
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off\":[],\"off_more\":\"+ 9 more\"}"));
        const V2Block *block = m_view->findBlock(QStringLiteral("off"));
        QCOMPARE(block->lines.size(), 1);
        QVERIFY(block->lines.first().cells.isEmpty());
        QCOMPARE(texts(under<V2Text>(blockCard("off"), "tv-pv2-off-more")),
                 QStringList{"+ 9 more"});
        QCOMPARE(badge("off"), QString("0"));
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("tv_staff_v2"), "{\"sig\":\"s1\"}"));
        QCOMPARE(m_view->findBlock(QStringLiteral("off"))->lines.size(), 0);
        QCOMPARE(texts(under<V2Text>(blockCard("off"), "tv-pv2-empty")), QStringList{"—"});
    }

    void kindChips_data()
    {
        QTest::addColumn<QByteArray>("staffKind");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QList<bool>>("violet");
        QTest::newRow("no staff kind")
            << QByteArray("") << QStringList{"Terceiro", "Staff"} << QList<bool>{false, false};
        QTest::newRow("staff kind")
            << QByteArray("Staff") << QStringList{"Terceiro", "Staff"} << QList<bool>{true, false};
    }
    void kindChips()
    {
        QFETCH(QByteArray, staffKind);
        QFETCH(QStringList, kinds);
        QFETCH(QList<bool>, violet);
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"kind_staff\":\"" + staffKind +
                         "\",\"working\":[{\"name\":\"A\",\"kind\":\"Terceiro\"},"
                         "{\"name\":\"B\",\"kind\":\"Staff\"},{\"name\":\"C\",\"kind\":\"\"}]}"));
        const QList<V2Box *> chips = under<V2Box>(blockCard("working"), "tv-pv2-kind");
        // The person without a kind has no chip.
        QCOMPARE(chips.size(), 2);
        const PeoplePalette &c = PeoplePalette::light();
        for (int i = 0; i < 2; ++i) {
            const QList<V2Text *> label = under<V2Text>(chips[i]);
            QCOMPARE(label.first()->text(), kinds[i]);
            QCOMPARE(chips[i]->fill, violet[i] ? c.violetSoft : c.chip);
            QCOMPARE(label.first()->style().color, violet[i] ? QColor(0xFF6D28D9) : c.sub);
        }
    }

    void personSheet()
    {
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"working\":[{\"name\":\"Ana\",\"kind\":\"\","
                     "\"entry\":\"08:00\",\"worked\":\"2h00\",\"interval\":\"Lunch\","
                     "\"acts\":[{\"tone\":\"done\",\"verb\":\"Cut\",\"title\":\"Frame A\","
                     "\"time\":\"9:00\"}]}],"
                     "\"off\":[{\"name\":\"Rui\",\"off\":true},"
                     "{\"name\":\"Kai\",\"off\":true,\"off_label\":\"Vacation\"}]}"));
        QList<V2Row *> rows = under<V2Row>(blockCard("working"), "tv-pv2-row");
        QCOMPARE(rows.size(), 1);
        rows.first()->tap();
        m_view->modal()->flush();
        const VaduV2Head &head = m_view->modalRequest()->infoCard->head;
        QCOMPARE(head.kicker, QString("Staff · "));
        QCOMPARE(head.title, QString("Ana"));
        QCOMPARE(head.lines, QStringList{"Lunch"});
        QStringList shown = sheetTexts();
        for (const char *text : {"08:00", "--", "2h00", "—", "Cut · Frame A", "9:00"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), qPrintable(shown.join('|')));

        const QList<V2Box *> chips = under<V2Box>(blockCard("off"), "tv-pv2-off-chip");
        QCOMPARE(chips.size(), 2);
        chips[0]->tap();
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("OFF")));
        QVERIFY(sheetTexts().contains(QStringLiteral("Nothing today")));
        chips[1]->tap();
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("Vacation")));
    }

    // ---- services

    void serviceColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("flex");
        QTest::newRow("1400 compact") << 1400 << QList<int>{170, 70};
        QTest::newRow("1401 wide") << 1401 << QList<int>{190, 80};
    }
    void serviceColumns()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, flex);
        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), "{\"sig\":\"s1\"}"));
        const QList<people_v2::Column> cols =
            PeopleServicesBoard(*m_view).columns(VaduMetrics(width, 1000));
        QCOMPARE(cols.size(), 5);
        QCOMPARE((QList<int>{cols[1].flex, cols[2].flex}), flex);
        QCOMPARE(cols[0].width, 29.0 + 6);
        QCOMPARE(cols[3].width,
                 width <= 1400 ? 112.0 : VaduMetrics::clamp(104, width * 0.082, 170));
    }

    void serviceRowsAndCount()
    {
        QVERIFY(open(QStringLiteral("foo_kind"),
                     "{\"sig\":\"s1\",\"order\":[\"a\",\"gone\",\"b\",7,\"c\"],"
                     "\"items\":{\"a\":{\"title\":\"A\",\"state\":\"overdue\"},"
                     "\"b\":{\"title\":\"B\"},\"7\":{\"title\":\"Seven\"}}}"));
        // Two ids have no item: three rows under a badge of 5, in server order.
        QCOMPARE(badge("sv_list"), QString("5"));
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-sv-title")),
                 (QStringList{"A", "B", "Seven"}));
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-sv-resp")),
                 (QStringList{"Nobody", "Nobody", "Nobody"}));
        QCOMPARE(PeopleServicesBoard::stateColor(QStringLiteral("overdue")), QColor(0xFFDC2626));
        QCOMPARE(PeopleServicesBoard::stateColor(QStringLiteral("later")), QColor(0xFF94A3B8));
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), "{\"sig\":\"s1\",\"order\":[]}"));
        QCOMPARE(badge("sv_list"), QString("0"));
        const QList<V2Box *> big = under<V2Box>(blockCard("sv_list"), "tv-pv2-empty-big");
        QCOMPARE(big.size(), 1);
        QCOMPARE(texts(under<V2Text>(big.first())), (QStringList{"No services", "They show here"}));
    }

    void runningTimeMovesOnlyWithThePulse()
    {
        const QByteArray payload = "{\"sig\":\"s1\",\"order\":[\"r\",\"w\"],\"items\":{"
                                   "\"r\":{\"title\":\"Run\",\"started_ts\":" +
                                   now(-(75 * 60 + 50)) +
                                   "},"
                                   "\"w\":{\"title\":\"Wait\",\"waiting\":\"Not yet\","
                                   "\"url\":\"/s/9\"}},"
                                   "\"labels\":{\"not_started_hint\":\"Starts on the phone\"}}";
        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), payload));
        const QList<V2Text *> running = under<V2Text>(blockCard("sv_list"), "tv-pv2-running-text");
        QCOMPARE(running.size(), 1);
        QPointer<V2Text> first = running.first();
        QCOMPARE(first->text(), QString("1h15"));
        QCOMPARE(first->style().color, QColor(0xFF047857));
        // 76 min 19 s after the start, before the pulse: still as built.
        advance(29s);
        QVERIFY(first);
        QCOMPARE(first->text(), QString("1h15"));
        advance(1s);
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-running-text")),
                 QStringList{"1h16"});
        QCOMPARE(pageLoads(), 1);

        // The waiting service: the amber pill with the hourglass, and in its sheet the waiting
        // text as the elapsed fact and the hint box.
        const QList<V2Box *> pills = under<V2Box>(blockCard("sv_list"), "tv-pv2-waiting");
        QCOMPARE(pills.size(), 1);
        QCOMPARE(pills.first()->fill, PeoplePalette::light().amberSoft);
        const QList<V2Glyph *> glyphs = under<V2Glyph>(pills.first());
        QCOMPARE(glyphs.size(), 1);
        QCOMPARE(glyphs.first()->icon(), VaduIcon{0xF254});
        QCOMPARE(glyphs.first()->color(), QColor(0xFFB45309));
        const QList<V2Row *> rows = under<V2Row>(blockCard("sv_list"), "tv-pv2-row");
        QCOMPARE(rows.size(), 2);
        rows[1]->tap();
        m_view->modal()->flush();
        QCOMPARE(m_view->modalRequest()->infoCard->head.webUrl, QString("/s/9"));
        // Its link goes to the host.
        const QList<VaduModalBox *> web =
            under<VaduModalBox>(m_view->modal(), QStringLiteral("vadu-modal-web"));
        QCOMPARE(web.size(), 1);
        web.first()->tap();
        QCOMPARE(m_opened, QStringList{"/s/9"});
        QVERIFY(sheetTexts().contains(QStringLiteral("Not yet")));
        const QList<PeopleParagraph *> hint = under<PeopleParagraph>(m_view->modal());
        QCOMPARE(hint.size(), 1);
        QCOMPARE(hint.first()->text(), QString("Starts on the phone"));
    }

    void peopleCountsAndSheets()
    {
        QVERIFY(
            open(QStringLiteral("services_in_out_v2_tv"),
                 "{\"sig\":\"s1\",\"order\":[\"a\",\"b\"],\"items\":{"
                 "\"a\":{\"title\":\"Alpha\",\"ref\":\"SV-1\",\"state\":\"overdue\"},"
                 "\"b\":{\"title\":\"Beta\",\"ref\":\"SV-2\"}},"
                 "\"people\":[{\"name\":\"Ana\",\"late\":2,\"items\":[\"a\",\"b\",\"x\",\"y\"]},"
                 "{\"name\":\"Rui\",\"late\":0,\"items\":[\"b\"]}, 5]}"));
        QCOMPARE(badge("sv_people"), QString("2"));
        const QList<V2Text *> counts = under<V2Text>(blockCard("sv_people"), "tv-pv2-sv-count");
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0]->text(), QString("4 services · 2 late"));
        QCOMPARE(counts[0]->spans().size(), 3);
        QCOMPARE(counts[0]->colorOf(2), QColor(0xFFDC2626));
        QCOMPARE(counts[1]->text(), QString("1 services"));
        const QList<V2Box *> bubbles = under<V2Box>(blockCard("sv_people"), "tv-pv2-sv-bubble");
        QCOMPARE(bubbles[0]->fill, QColor(0xFFDC2626));
        V2Text *four = under<V2Text>(bubbles[0]).first();
        QCOMPARE(four->text(), QString("4"));
        QCOMPARE(four->style().color, QColor(Qt::white));
        QCOMPARE(bubbles[1]->fill, PeoplePalette::light().chip);

        // The person sheet lists the services that exist; a line opens that service's sheet in
        // its place.
        under<V2Row>(blockCard("sv_people"), "tv-pv2-row").first()->tap();
        m_view->modal()->flush();
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"4 services · 2 late"});
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 2);
        items[1]->tap();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Beta"));
        QCOMPARE(m_view->modalRequest()->infoCard->head.kicker, QString("Service · SV-2"));
    }

    // ---- mural

    void oneCardIsFeaturedAndStays()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"content_lang\":\"pt\",\"cards\":[{\"id\":4,"
                     "\"title\":\"Party\",\"author\":\"Ana\",\"starts_on\":\"2025-03-14\","
                     "\"ends_on\":\"2025-03-20\",\"blocks\":[{\"lang\":\"pt\",\"title\":\"Festa\","
                     "\"body\":\"Sábado\"}]}]}"));
        QCOMPARE(under<V2Row>(blockCard("cards"), "tv-pv2-mu-row-featured").size(), 1);
        QCOMPARE(texts(under<V2Text>(blockCard("cards"), "tv-pv2-mu-sub")),
                 QStringList{"Ana · 03/14–03/20"});
        QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-mu-period")),
                 QStringList{"Period 03/14–03/20"});
        // Every block is in the content language: no tile on the featured card.
        QCOMPARE(inScene<V2Item>(scene(), "tv-pv2-mu-tile").size(), 0);
        advance(60s);
        QCOMPARE(m_view->card(), 0);
        QCOMPARE(m_view->cardMs(), 0);

        inScene<V2Row>(scene(), "tv-pv2-mu-row-featured").first()->tap();
        m_view->modal()->flush();
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines,
                 QStringList{"Ana · Period 2025-03-14 – 2025-03-20"});
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-mu-sheet-tile").size(), 1);
    }

    void featuredCardTakesTheCursor()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"cards\":[{\"id\":1,\"title\":\"A\"},"
                     "{\"id\":2,\"title\":\"B\"}]}"));
        // The first key lands on the list; left goes to the featured card, drawn focused.
        QVERIFY(m_view->remoteKey(VaduKey::down));
        QCOMPARE(m_view->cursor()->block, QString("cards"));
        QVERIFY(m_view->remoteKey(VaduKey::left));
        QCOMPARE(m_view->cursor()->block, QString("feature"));
        m_view->flush();
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-mu-focus").size(), 1);
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("A"));
    }

    void cardsWithoutIdAreAllMarked()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"cards\":[{\"title\":\"A\"},{\"title\":\"B\"}]}"));
        QCOMPARE(under<V2Row>(blockCard("cards"), "tv-pv2-mu-row-featured").size(), 2);
    }

    void translationTilesAndPictures()
    {
        QCOMPARE(PeopleMuralBoard::tilesPerRun(3, 500), 1);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(3, 900), 3);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(2, 900), 2);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(0, 900), 1);
        m_env->server->on("GET", QStringLiteral("/media/ok.png"),
                          KScript::raw(200, "image/png", kPng(Qt::red, QSize(80, 60))));
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"content_lang\":\"pt\",\"cards\":["
                     "{\"id\":1,\"title\":\"T\",\"image\":\"/media/ok.png\",\"blocks\":["
                     "{\"lang\":\"pt\",\"title\":\"a\"},{\"lang\":\"ja\",\"title\":\"b\"},"
                     "{\"lang\":\"en\",\"title\":\"c\"},{\"lang\":\"tl\",\"title\":\"d\"}]},"
                     "{\"id\":2,\"title\":\"Broken\",\"image\":\"/media/missing.png\"}]}"));
        // Three translation tiles; the picture and the content split 95 : 125.
        const QList<V2Item *> tiles = inScene<V2Item>(scene(), "tv-pv2-mu-tile");
        QCOMPARE(tiles.size(), 3);
        const QList<PeoplePicture *> pane =
            inScene<PeoplePicture>(scene(), "tv-pv2-mu-feature-picture");
        QCOMPARE(pane.size(), 1);
        QCOMPARE(pane.first()->decodeWidth(), 900);
        V2Item *content = inScene<V2Item>(scene(), "tv-pv2-mu-content").first();
        QVERIFY(std::abs(pane.first()->size().width() / content->size().width() - 95.0 / 125) <
                0.01);
        // k tiles a run for the content's inner width.
        const qreal inner = content->size().width() - 2 * VaduMetrics::clamp(18, 1280 * 0.018, 38);
        const int k = PeopleMuralBoard::tilesPerRun(3, inner);
        QCOMPARE(tiles[0]->pos().y() == tiles[1]->pos().y(), k > 1);
        QVERIFY(std::abs(tiles[0]->size().width() - (inner - 8 * (k - 1)) / k) < 0.5);

        QVERIFY(kSettle());
        const QList<PeoplePicture *> thumbs = under<PeoplePicture>(blockCard("cards"));
        QCOMPARE(thumbs.size(), 2);
        const qreal thumbWidth = VaduMetrics::clamp(46, 1280 * 0.036, 70);
        QCOMPARE(thumbs[0]->decodeWidth(), int(std::lround(2 * thumbWidth)));
        QVERIFY(thumbs[0]->loaded());
        QVERIFY(!thumbs[0]->showsIcon());
        QVERIFY(thumbs[1]->failed());
        QVERIFY(thumbs[1]->showsIcon());
        QCOMPARE(thumbs[1]->icon(), VaduIcon{0xF08D});
        // No credentials go with card pictures.
        const std::optional<KLocalHttpRequest> asked =
            m_env->server->lastTo(QStringLiteral("/media/ok.png"));
        QVERIFY(asked);
        QVERIFY(asked->header("Authorization").isEmpty());
    }

    // ---- stock

    void newMoveMark()
    {
        const auto moves = [](const char *first) {
            return QByteArray("{\"sig\":\"s1\",\"moves\":[") +
                   (first ? QByteArray("{\"id\":\"") + first + "\",\"name\":\"New\"}," : "") +
                   "{\"id\":\"old\",\"name\":\"Old\"}]}";
        };
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), moves("a")));
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 0);
        const auto reload = [this](const QByteArray &payload) {
            serve(payload);
            kAwait(m_view->load());
            m_view->flush();
        };
        m_view->block(QStringLiteral("sk_moves")).page = 1;
        reload(moves("b"));
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_moves"))->page, 0);
        const QList<V2Box *> fresh = inScene<V2Box>(scene(), "tv-pv2-sk-fresh");
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh.first()->border, QColor(0xFF22C55E));
        QCOMPARE(fresh.first()->borderWidth, 3.0);
        // Only the newest row.
        QCOMPARE(texts(under<V2Text>(fresh.first()->parentItem(), "tv-pv2-sk-name")),
                 QStringList{"New"});
        advance(3s);
        // The same id again does not extend the mark; a new one restarts it.
        reload(moves("b"));
        QCOMPARE(m_view->flashMs(), 3000);
        reload(moves("c"));
        QCOMPARE(m_view->flashMs(), 6000);
        advance(5s);
        m_view->flush();
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 1);
        advance(1s);
        m_view->flush();
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 0);
        // No movement, then some: nothing to compare with, no mark. A newest move without an id
        // reads as the empty text: the same again marks nothing, one with an id marks.
        reload("{\"sig\":\"s1\",\"moves\":[]}");
        reload("{\"sig\":\"s1\",\"moves\":[{\"name\":\"No id\"}]}");
        QCOMPARE(m_view->flashMs(), 0);
        QCOMPARE(m_view->lastMoveId(), std::optional<QString>(""));
        reload("{\"sig\":\"s1\",\"moves\":[{\"name\":\"Still none\"}]}");
        QCOMPARE(m_view->flashMs(), 0);
        reload(moves("e"));
        QCOMPARE(m_view->flashMs(), 6000);
    }

    void moveAges_data()
    {
        QTest::addColumn<bool>("today");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 min 59 s") << true << 119 << "now";
        QTest::newRow("2 min") << true << 120 << "2 min ago";
        QTest::newRow("59 min") << true << 59 * 60 << "59 min ago";
        QTest::newRow("60 min") << true << 3600 << "09:30";
        QTest::newRow("in the future") << true << -600 << "now";
        QTest::newRow("another day") << false << 120 << "12/28 09:30";
    }
    void moveAges()
    {
        QFETCH(bool, today);
        QFETCH(int, age);
        QFETCH(QString, text);
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\"}"));
        kjson::Object move;
        move["today"] = today;
        move["ts"] = m_view->nowSec() - age;
        move["md"] = "12/28";
        move["hm"] = "09:30";
        QCOMPARE(PeopleOpsBoards(*m_view).skAgo(move), text);
    }

    void moveRows()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"moves\":["
            "{\"id\":\"1\",\"dir\":\"out\",\"qty\":12,\"unit\":\"pc\",\"today\":true,\"ts\":" +
            now(-30) +
            ",\"who\":{\"name\":\"Ana\"}},"
            "{\"id\":\"2\",\"dir\":\"in\",\"qty\":1234.5,\"today\":false,\"md\":\"12/28\","
            "\"hm\":\"09:30\"}]}";
        for (const int width : {1400, 1401}) {
            QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, QSize(width, 800)));
            const std::array<double, 3> weights =
                PeopleOpsBoards::columnWeights(VaduMetrics(width, 800));
            QCOMPARE(weights, (width <= 1400 ? std::array<double, 3>{1.25, 1.0, 0.95}
                                             : std::array<double, 3>{1.3, 1.0, 1.0}));
            const QList<V2Item *> persons =
                under<V2Item>(blockCard("sk_moves"), "tv-pv2-sk-person");
            QCOMPARE(persons.size(), 2);
            QCOMPARE(under<V2Item>(persons.first(), "tv-pv2-avatar").size(), width > 1400 ? 1 : 0);
            const QList<V2Text *> qty = under<V2Text>(blockCard("sk_moves"), "tv-pv2-sk-qty");
            QCOMPARE(texts(qty), (QStringList{QStringLiteral("\u221212"), "+1,234.5"}));
            QCOMPARE(qty[0]->style().color, QColor(0xFF1468E8));
            QCOMPARE(qty[1]->style().color, QColor(0xFF16A34A));
            // The older movement is veiled at 28 % of the surface; today's is not.
            const QList<V2Box *> veils = under<V2Box>(blockCard("sk_moves"), "tv-pv2-sk-veil");
            QCOMPARE(veils.size(), 1);
            QVERIFY(std::abs(veils.first()->fill.alphaF() - 0.28) < 0.005);
            QCOMPARE(texts(under<V2Text>(blockCard("sk_moves"), "tv-pv2-sk-age")),
                     (QStringList{"now", "12/28 09:30"}));
            m_source.reset();
            m_view.reset();
        }
    }

    void lowStockBlock()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"kpis\":{\"low\":3,\"zero\":\"4\"},\"zero_hidden\":1234,"
            "\"labels\":{\"low\":\"Low\",\"zero\":\"Out\",\"negative\":\"Neg\"},\"alerts\":["
            "{\"level\":\"low\",\"balance\":5,\"minimum\":0},"
            "{\"level\":\"negative\",\"balance\":-3,\"minimum\":10},"
            "{\"level\":\"odd\",\"balance\":2,\"minimum\":4}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload));
        QCOMPARE(badge("sk_low"), QString("7"));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-zero-more")),
                 QStringList{"+ 1,234 more"});
        const QList<V2Item *> bars = under<V2Item>(blockCard("sk_low"), "tv-pv2-bar");
        QCOMPARE(bars.size(), 3);
        // A minimum of 0 counts as 1: full; a negative balance counts as 0: empty.
        QCOMPARE(bars[0]->property("share").toDouble(), 1.0);
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFFF59E0B));
        QCOMPARE(bars[1]->property("share").toDouble(), 0.0);
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFFDC2626));
        QCOMPARE(bars[2]->property("share").toDouble(), 0.5);
        const QList<V2Text *> balances = under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-balance");
        QCOMPARE(texts(balances), (QStringList{"5", "-3", "2"}));
        QCOMPARE(balances[0]->style().color, QColor(0xFFD97706));
        QCOMPARE(balances[1]->style().color, QColor(0xFFDC2626));
        QCOMPARE(balances[2]->style().color, QColor(0xFFDC2626));
        // The level flags: an unknown level is red on the row but its flag is neutral.
        const QList<V2Box *> flags = under<V2Box>(blockCard("sk_low"), "tv-pv2-flag");
        QCOMPARE(flags.size(), 3);
        QCOMPARE(flags[0]->fill, QColor(0xFFFEF3C7));
        QCOMPARE(flags[1]->fill, QColor(0xFFFEE2E2));
        QCOMPARE(flags[2]->fill, PeoplePalette::light().chip);
        QCOMPARE(texts(under<V2Text>(flags[2])), QStringList{"Low"});
        m_source.reset();
        m_view.reset();

        // Portuguese grouping; with no alert the closing line stands alone.
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"zero_hidden\":1234,\"alerts\":[]}", {1280, 720},
                     QStringLiteral("pt")));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-zero-more")),
                 QStringList{"+ 1.234 more"});
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_low"))->lines.size(), 1);
        QCOMPARE(under<V2Text>(blockCard("sk_low"), "tv-pv2-empty").size(), 0);
        m_source.reset();
        m_view.reset();
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\",\"zero_hidden\":0}"));
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_low"))->lines.size(), 0);
    }

    void rowHeights()
    {
        const VaduMetrics m(1280, 720);
        QCOMPARE(PeopleOpsBoards::toRowH(m, 2), m.row());
        QCOMPARE(PeopleOpsBoards::toRowH(m, 3, 12, 40),
                 std::ceil(std::max(m.row(), 40.0 + 12 + 19)));
        QCOMPARE(PeopleOpsBoards::toRowH(m, 3),
                 std::ceil(std::max(m.row(), 1.2 * m.fs() + 1.2 * m.fsS() + 19)));
    }

    void purchasesOrdersZonesAndFilter()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"filter\":{\"zone\":\"\",\"type\":\"Sheets\"},"
            "\"labels\":{\"late\":\"Late\",\"units_check\":\"Check unit\",\"transit\":\"Transit\"},"
            "\"stages\":{\"analysis\":2,\"buying\":\"3\",\"transit\":4,\"partial\":1},"
            "\"purchases\":[{\"name\":\"P\",\"late\":true,\"state\":\"transit\"},"
            "{\"name\":\"Q\",\"state\":\"inspection\",\"eta\":\"2027-01-02\",\"eta_md\":\"01/"
            "02\"}],"
            "\"orders\":[{\"name\":\"O\",\"same_unit\":false,\"qty\":5}],"
            "\"zones\":[{\"id\":\"z1\",\"name\":\"Yard\",\"moves\":1500,\"low\":1500}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload));
        // Late without a date: "—" over the late label, in the red box.
        const QList<V2Text *> dues = under<V2Text>(blockCard("sk_purch"), "tv-pv2-due");
        QCOMPARE(texts(dues).first(), QString("—"));
        QCOMPARE(dues.first()->style().color, QColor(Qt::white));
        const QList<V2Box *> purchFlags = under<V2Box>(blockCard("sk_purch"), "tv-pv2-flag");
        QCOMPARE(texts(under<V2Text>(purchFlags[1])), QStringList{"inspection"});
        QCOMPARE(purchFlags[1]->fill, PeoplePalette::light().chip);
        QCOMPARE(texts(under<V2Text>(blockCard("sk_purch"), "tv-pv2-sk-stage-count")),
                 (QStringList{"2", "3", "5"}));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_orders"), "tv-pv2-sk-order-below")),
                 QStringList{"Check unit"});
        QCOMPARE(texts(under<V2Text>(blockCard("sk_zones"), "tv-pv2-flag-text")),
                 (QStringList{"1500 moves", "1,500 low"}));
        const QList<V2Box *> chip = inScene<V2Box>(scene(), "tv-pv2-sk-filter");
        QCOMPARE(chip.size(), 1);
        QCOMPARE(chip.first()->fill, QColor(0xFFFEF3C7));
        QCOMPARE(chip.first()->border, QColor(0xFFFCD34D));
        QCOMPARE(texts(under<V2Text>(chip.first())), QStringList{"Sheets"});
        m_source.reset();
        m_view.reset();
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\",\"filter\":{}}"));
        const QList<V2Box *> neutral = inScene<V2Box>(scene(), "tv-pv2-sk-filter");
        QCOMPARE(neutral.first()->fill, QColor(Qt::white));
        QCOMPARE(texts(under<V2Text>(neutral.first())), QStringList{"All"});
    }

    void stockSheets()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"labels\":{\"footer\":\"\",\"no_eta\":\"No date\"},"
            "\"zones\":[{\"id\":\"z12\",\"name\":\"Yard\"},{\"id\":\"z13\",\"name\":\"Empty\"}],"
            "\"alerts\":[{\"name\":\"A12\",\"zone_id\":12,\"level\":\"low\",\"item_id\":5},"
            "{\"name\":\"B12\",\"zone_id\":\"12\",\"level\":\"zero\",\"photo\":\"/p.png\"},"
            "{\"name\":\"C9\",\"zone_id\":9}],"
            "\"moves\":[{\"id\":\"m1\",\"name\":\"A12\",\"item_id\":\"5\",\"zone\":\"Yard\","
            "\"who\":{\"name\":\"Rui\"}},"
            "{\"id\":\"m2\",\"name\":\"A12\",\"item_id\":5,\"value\":1234.6},"
            "{\"id\":\"m3\",\"value\":0},{\"id\":\"m4\",\"value\":\"lots\"}],"
            "\"purchases\":[{\"name\":\"P\"}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, {1280, 720}));
        PeopleOpsBoards board(*m_view);
        const QList<kjson::Object> zones = people_v2::listOf(kjson::at(m_view->p(), "zones"));
        const QList<kjson::Object> alerts = people_v2::listOf(kjson::at(m_view->p(), "alerts"));
        const QList<kjson::Object> moves = people_v2::listOf(kjson::at(m_view->p(), "moves"));
        board.openSkZone(zones[0]);
        m_view->modal()->flush();
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 2);
        QVERIFY(sheetTexts().contains("A12") && sheetTexts().contains("B12"));
        // An item line closes the zone sheet and opens the item's.
        items[0]->tap();
        kDrainEvents();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("A12"));
        QVERIFY(!m_view->modalRequest()->infoCard->head.person);
        QCOMPARE(m_view->modalRequest()->infoCard->head.accent, QColor(0xFFF59E0B));
        m_view->modal()->flush();
        // Its movements: both of item 5, whatever the id's form.
        QCOMPARE(under<V2Text>(m_view->modal(), "tv-pv2-sk-move-lead").size(), 2);
        board.openSkAlert(alerts[1]);
        QVERIFY(m_view->modalRequest()->infoCard->head.person);
        QVERIFY(!m_view->modalRequest()->infoCard->head.accent);
        board.openSkZone(zones[1]);
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("—")));

        // The movement's value cell: location without a value, "—" for 0 or a text, yen.
        const auto valueCell = [this, &board](const kjson::Object &move) {
            board.openSkMove(move);
            m_view->modal()->flush();
            return sheetTexts();
        };
        QStringList shown = valueCell(moves[0]);
        QVERIFY(shown.contains("LOCATION") && shown.contains("Yard"));
        QVERIFY(shown.contains("Rui"));
        shown = valueCell(moves[1]);
        QVERIFY(shown.contains("VALUE") && shown.contains(QStringLiteral("¥1,235")));
        QCOMPARE(under<V2Text>(m_view->modal(), "tv-pv2-sk-move-lead").size(), 2);
        QVERIFY(valueCell(moves[2]).contains(QStringLiteral("—")));
        QVERIFY(valueCell(moves[3]).contains(QStringLiteral("—")));
        QVERIFY(!valueCell(moves[3]).contains(QStringLiteral("¥0")));

        // A purchase without order and reference: no info line, "—" under both; the note box
        // is there with an empty footer.
        board.openSkPurch(people_v2::listOf(kjson::at(m_view->p(), "purchases")).first());
        m_view->modal()->flush();
        QVERIFY(m_view->modalRequest()->infoCard->head.lines.isEmpty());
        QCOMPARE(sheetTexts().count(QStringLiteral("—")), 2);
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-sk-note").size(), 1);
        m_view->closeModal();
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, {1280, 720}, "pt"));
        PeopleOpsBoards(*m_view).openSkMove(people_v2::listOf(kjson::at(m_view->p(), "moves"))[1]);
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("¥1.235")));
    }
};

QTEST_MAIN(TstTvPeopleBoards)
#include "tst_tv_people_boards.moc"
