// The staff multi-board's staff, services and mural boards over pages served by the loopback
// server: live worked and running times on the pulse, the activity pills, the off chips, the
// kind chips, the person, service and card sheets, the service columns and the featured card.
#include "../support/screen_test_env.h"
#include "manual_clock.h"

#include "kits/tv_presentation/chrome.h"
#include "kits/tv_presentation/modal_items.h"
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
                 "\"mu_period\":\"Period\",\"mu_title\":\"Mural\",\"mu_k_week\":\"Week\"},"
                 "\"payload\":" +
                 payload + "}";
    }

    /// Opens the board of `kind` over the served page and waits for it to show.
    PeopleV2View *open(const QString &kind, const QByteArray &payload, QSize size = {1280, 720})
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
        m_view = std::make_unique<PeopleV2View>(m_source.get(), QStringLiteral("en"), host, kind,
                                                false, [] {});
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
};

QTEST_MAIN(TstTvPeopleBoards)
#include "tst_tv_people_boards.moc"
