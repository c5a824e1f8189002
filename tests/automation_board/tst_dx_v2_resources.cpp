// The dashboard's machines, engines and accounts panels: what each card shows of the snapshot
// (faces), the machine grid's columns at every width, the slot marks' tooltip, the blurred
// glows' cache, and the panels as the screen builds them against the loopback server.
#include "dx_board_env.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_accounts.h"
#include "screens/automation_board/dx_v2_engines.h"
#include "screens/automation_board/dx_v2_machines.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"

#include <QHelpEvent>
#include <QPixmapCache>
#include <QToolTip>

using namespace area::automation_board;
using namespace dx_palette;

namespace {

// The frozen wall time, in seconds: later rows add 21600 to it for six hours. The formatter's
// clock, the machine faces and the served snapshots use this one value, so ages and distances in
// the expected texts are exact.
constexpr qint64 kNow = KDxBoardEnv::kWall;

// Takes text that is known to hold a JSON object, since the parse result is dereferenced
// unchecked. The object is returned by value because the parse result is a temporary.
kjson::Object object(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// The texts the tests read placeholders through.
DxText texts()
{
    // A key that is missing from this table comes back as the key itself. That is why many rows
    // expect names such as "a_free" or "mc_nodata", and why adding a key here changes what those
    // rows must expect.
    return DxText(QStringLiteral("en"),
                  object(R"({"mc_seen":"seen {t}","just_now":"just now","mc_agents":"Agents",)"
                         R"("e_exhausted":"out {t}","u_m":"{n} min","u_h":"{n} h",)"
                         R"("u_hm":"{h} h {m} min","u_s":"{n} s","a_rate":"{r}/h",)"
                         R"("a_eta_full":"full ~ {t}","in_t":"in {t}","a_read":"read {t}",)"
                         R"("ago_t":"{t} ago","forecast":"{p} · {w}",)"
                         R"("resolver_on":"on {n}","pool_office":"Office"})"));
}

// The text table, rules and formatter that the faces are built with, sharing the same texts. The
// language is "en", which the caption test relies on.
struct Env {
    DxText t = texts();
    DxRules r{texts()};
    DxFmt f{QStringLiteral("en"), texts()};
};

// Runs the same two steps for each machine row: JSON to record, then record to face, with the
// frozen time passed in explicitly.
DxMachineFace machine(const QByteArray &json)
{
    const Env e;
    return DxMachineFace::of(DxMachineRecord::fromJson(object(json)), e.t, e.r, e.f, kNow);
}

// Builds the expected projection line with the formatter itself, so the test pins how the parts
// are joined and not the clock format or the time zone. The fixed "+2/h" means it fits just the
// rows whose w_rate_h is 2.
QString etaText(qint64 at)
{
    const Env e;
    return QStringLiteral("full ~ ") + e.f.when(at) + QStringLiteral(" (") + e.f.inT(at) +
           QStringLiteral(") · +2/h");
}

// Finds a meter by its label, which here is the untranslated key. The pointer points into the
// face, so the face must be a named object that outlives it; a missing meter gives null.
const DxMeterFace *meter(const DxMachineFace &face, const QString &label)
{
    for (const DxMeterFace &m : face.meters) {
        if (m.label == label)
            return &m;
    }
    return nullptr;
}

} // namespace

class TstDxV2Resources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The clock is static and so reaches formatters created later by the tests and by the
        // screen. It has to be set before the data functions and tests run.
        DxFmt::setClock([] { return kNow; });
    }
    // An empty function takes the frozen clock out again.
    void cleanupTestCase() { DxFmt::setClock({}); }

    // --- machines ------------------------------------------------------------------------

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("card");
        // With a gap of 9, three columns leave (600 - 2 * 9) / 3 = 194 for a card.
        QTest::newRow("600") << 600 << 3 << 194;
        // Narrower than the 190 a card gets at the two-column limit, yet there is still one
        // column, and the card shrinks to the panel.
        QTest::newRow("180") << 180 << 1 << 180;
        QTest::newRow("388") << 388 << 1 << 388;
        // The exact switch to two columns: 2 * 190 + 9 = 389. One pixel less, in the row above,
        // would leave 189.5 for a card, so it stays at one column of the full 388.
        QTest::newRow("389") << 389 << 2 << 190;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, card);
        QCOMPARE(DxMachineGrid::columns(width), columns);
        QCOMPARE(DxMachineGrid::cardWidth(width), card);
    }

    void gridLaysOutAgainAtEveryWidth()
    {
        QList<QWidget *> cards;
        for (int i = 0; i < 4; ++i)
            cards.append(new DxMachineCard(machine(R"({"id":"m","name":"Mac"})"), {}, {}));
        DxMachineGrid grid(cards);
        grid.show();
        // Qt holds back resize events for hidden widgets, so the grid must be on screen before the
        // resizes below can place the cards at once.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The height is asked for the same width that is then set, as a layout with
        // height-for-width would do.
        grid.resize(600, grid.heightForWidth(600));
        QCOMPARE(cards[0]->geometry(), QRect(0, 0, 194, cards[0]->height()));
        // One card plus the gap, 194 + 9 = 203; the third card starts at twice that, 406.
        QCOMPARE(cards[1]->x(), 203);
        QCOMPARE(cards[2]->x(), 406);
        // The fourth card wraps to the second row. The cards come from the same JSON and so share
        // a height, which lets the first card's height stand for the row's.
        QCOMPARE(cards[3]->pos(), QPoint(0, cards[0]->height() + 9));
        // A narrower panel: the same cards, one column, no new ones.
        grid.resize(180, grid.heightForWidth(180));
        // Compares pointers, so it fails if the grid rebuilds its cards on a resize in place of
        // moving them.
        QCOMPARE(grid.cards(), cards);
        QCOMPARE(cards[0]->width(), 180);
        QCOMPARE(cards[1]->pos(), QPoint(0, cards[0]->height() + 9));
    }

    void slotMarks()
    {
        // More agents than marks: the row stops at 16 marks and the used count is cut to the same
        // limit, not scaled. Scaling 18 of 20 onto 16 marks would give about 14. The tooltip keeps
        // the real 18/20.
        const DxMachineFace face =
            machine(R"({"id":"m1","name":"Mac","online":true,"agents":{"total":20,"used":18}})");
        QCOMPARE(face.marks, 16);
        QCOMPARE(face.marksUsed, 16);
        QCOMPARE(face.slotTip, QStringLiteral("Agents 18/20"));
        QVERIFY(face.busy);
        DxMachineCard card(face, {}, {});
        // The card needs its final size before the slot row's rectangle is read, because the event
        // positions below are taken from it.
        card.resize(220, card.heightForWidth(220));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Beside the row nothing; over it the tooltip.
        const QPoint off(card.width() - 5, card.height() - 5);
        QHelpEvent beside(QEvent::ToolTip, off, card.mapToGlobal(off));
        // sendEvent delivers at once, so the tooltip can be checked on the next line. The miss is
        // tested before the hit, while no tooltip text has been set by this card.
        QApplication::sendEvent(&card, &beside);
        QVERIFY(QToolTip::text().isEmpty());
        const QPoint on = card.slotRow().center().toPoint();
        QHelpEvent over(QEvent::ToolTip, on, card.mapToGlobal(on));
        QApplication::sendEvent(&card, &over);
        QCOMPARE(QToolTip::text(), QStringLiteral("Agents 18/20"));
        // The tooltip belongs to the application and not to the card, so it is dismissed here and
        // does not carry over into later tests.
        QToolTip::hideText();
        // No slots, no marks and no tooltip.
        QCOMPARE(machine(R"({"id":"m","agents":{"total":0}})").marks, 0);
        // A machine without an agents object has no tooltip either, just as a total of 0 has no
        // marks.
        QVERIFY(machine(R"({"id":"m"})").slotTip.isEmpty());
    }

    void meters_data()
    {
        // Qt Test requires the streamed type to match the column's type. A bare literal is stored
        // as a QString, which suits the label and text columns but is why the JSON has to be
        // wrapped in QByteArray.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("text");
        // The bar is capped at its full length while the text keeps the reading: 120 gives a share
        // of 1.0 and "120%".
        QTest::newRow("cpu 120") << QByteArray(R"({"cpu_pct":120})") << "mc_cpu" << 1.0 << true
                                 << "120%";
        // The warning looks at the unrounded reading. 89.6 is shown as "90%" but stays below the
        // limit of 90, which the next row meets exactly.
        QTest::newRow("cpu 89.6") << QByteArray(R"({"cpu_pct":89.6})") << "mc_cpu" << 0.896 << false
                                  << "90%";
        QTest::newRow("cpu 90") << QByteArray(R"({"cpu_pct":90})") << "mc_cpu" << 0.9 << true
                                << "90%";
        // A number sent as text counts as a number.
        QTest::newRow("ram text") << QByteArray(R"({"mem_used_pct":"91"})") << "mc_ram" << 0.91
                                  << true << "91%";
        // Free gigabytes are drawn against a full length of 500: 20 / 500 = 0.04. For 800 the
        // result passes 1 and is capped. The warning here is for too little, the reverse of the
        // load meters.
        QTest::newRow("disk 20 GB")
            << QByteArray(R"({"disk_free_gb":20})") << "mc_disk" << 0.04 << true << "20 GB";
        QTest::newRow("disk 800 GB")
            << QByteArray(R"({"disk_free_gb":800})") << "mc_disk" << 1.0 << false << "800 GB";
        // With both readings present the gigabytes win: 120 / 500 = 0.24 and no warning. Taking
        // the 3 percent would show a nearly empty bar.
        QTest::newRow("disk both") << QByteArray(R"({"disk_free_gb":120,"disk_free_pct":3})")
                                   << "mc_disk" << 0.24 << false << "120 GB";
        // Without gigabytes the percentage is used directly; the share keeps 0.146 while the text
        // rounds to 15%.
        QTest::newRow("disk 14.6 %")
            << QByteArray(R"({"disk_free_pct":14.6})") << "mc_disk" << 0.146 << true << "15%";
    }
    void meters()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, label);
        QFETCH(double, share);
        QFETCH(bool, warn);
        QFETCH(QString, text);
        const DxMachineFace face = machine(json.constData());
        const DxMeterFace *m = meter(face, label);
        // Must come before the dereferences below: a failed QVERIFY leaves the test function, so a
        // missing meter is reported and does not crash the run.
        QVERIFY(m);
        // QCOMPARE compares doubles with a relative tolerance, so shares that come from a division
        // need not match to the last bit.
        QCOMPARE(m->share(), share);
        QCOMPARE(m->warn, warn);
        QCOMPARE(m->text, text);
        // One disk meter at most; readings that are missing or no number leave theirs out.
        QVERIFY(face.meters.size() == 1);
        // Text that is no number and an explicit null both count as no reading, so neither draws
        // an empty meter.
        QVERIFY(machine(R"({"cpu_pct":"fast","mem_used_pct":null})").meters.isEmpty());
    }

    void statusAndDot_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("status");
        // Colours travel as uint, and the casts in the rows keep the streamed type equal to the
        // column's. The test turns them back into QRgb to compare.
        QTest::addColumn<uint>("dot");
        QTest::addColumn<bool>("glow");
        QTest::addColumn<bool>("offline");
        // A running build takes the status line from the "seen" text, but the dot, the glow and
        // the offline flag still tell that the machine is offline.
        QTest::newRow("build offline")
            << QByteArray(R"({"online":false,"build":{"used":1,"running":[{"name":"app"}]}})")
            << "⚙ app" << uint(kRed) << true << true;
        // Unknown is a state of its own: without the online key the dot is dim and has no glow,
        // and the card is not treated as offline.
        QTest::newRow("no online key") << QByteArray(R"({"agents":{"blocked":[]}})") << "mc_nodata"
                                       << uint(kDim) << false << false;
        // The online field has to be a real boolean. The number 1 gives the dim dot of an unknown
        // state, yet the key is present, so the no-data text is not shown. Engine flags are looser
        // and accept 1.
        QTest::newRow("online a number")
            << QByteArray(R"({"online":1})") << QString() << uint(kDim) << false << false;
        // An age of 0 is a real age and must not be mistaken for a missing one, which the next row
        // shows as a dash.
        QTest::newRow("seen just now") << QByteArray(R"({"online":false,"age_s":0})")
                                       << "seen just now" << uint(kRed) << true << true;
        QTest::newRow("seen without age")
            << QByteArray(R"({"online":false})") << "seen —" << uint(kRed) << true << true;
        QTest::newRow("blocked") << QByteArray(R"({"online":true,"agents":{"blocked":["disk"]}})")
                                 << "mc_blocked" << uint(kGreen) << true << false;
        // An empty list means nothing is blocked; the presence of the key alone must not raise the
        // status.
        QTest::newRow("blocked empty") << QByteArray(R"({"online":true,"agents":{"blocked":[]}})")
                                       << QString() << uint(kGreen) << true << false;
    }
    void statusAndDot()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, status);
        QFETCH(uint, dot);
        QFETCH(bool, glow);
        QFETCH(bool, offline);
        const DxMachineFace face = machine(json.constData());
        QCOMPARE(face.status, status);
        QCOMPARE(face.dot, QRgb(dot));
        QCOMPARE(face.dotGlow, glow);
        QCOMPARE(face.offline, offline);
        const DxMachineCard card(face, {}, {});
        // Offline cards are faded as a whole. A machine in the unknown state keeps full opacity.
        QCOMPARE(card.opacity(), offline ? 0.62 : 1.0);
    }

    void resourcesAndCaption()
    {
        // The role, a Japanese caption and a borrowed flag sent as text, together with build and
        // emulator counts, to check the order in which the parts are joined.
        const DxMachineFace face = machine(
            R"({"role":"build","ja":"ビルド機","borrowed":"1","build":{"total":2,"used":1,"queue":3},)"
            R"("emu":{"total":2,"used":0}})");
        // A used count of 0 is still shown as "0/2", while a total of 0, checked at the end, drops
        // the part. The queue of 3 is not visible because mc_queue has no text with a placeholder
        // in this table.
        QCOMPARE(face.resources, QStringLiteral("mc_build 1/2 · mc_queue · mc_emu 0/2"));
        // The Japanese caption only in Japanese.
        QCOMPARE(face.caption, QStringLiteral("build · mc_borrowed"));
        QVERIFY(machine(R"({"build":{"total":0}})").resources.isEmpty());
    }

    // --- engines -------------------------------------------------------------------------

    void enginePlaces_data()
    {
        // Kept as raw JSON so that a row can insert null as well as a number.
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("place");
        QTest::newRow("10") << QByteArray("10") << "1";
        // The place is the order divided by ten and rounded, with halves going up: 25 gives 2.5
        // and so 3, while 24 gives 2.
        QTest::newRow("25") << QByteArray("25") << "3";
        QTest::newRow("30") << QByteArray("30") << "3";
        QTest::newRow("24") << QByteArray("24") << "2";
        // A null order falls back to place 0.
        QTest::newRow("missing") << QByteArray("null") << "0";
    }
    void enginePlaces()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, order);
        const Env e;
        const QByteArray json = "{\"order\":" + order + "}";
        QCOMPARE(
            DxEngineFace::of(DxEngineRecord::fromJson(object(json.constData())), e.t, e.f).place,
            place);
    }

    void engineChips_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<bool>("inTurn");
        QTest::addColumn<bool>("off");
        // Together the rows fix which state wins the chip: off comes before in turn, in turn
        // before exhausted, and exhausted before free. The in-turn chip is the solid one.
        QTest::newRow("turn over exhausted")
            << QByteArray(R"({"label":"Contact","active":1,"in_turn":true,"exhausted":true})")
            << "a_in_turn" << uint(kCyan) << true << true << false;
        // 90 seconds are 1.5 minutes and are shown as "2 min". The flags arrive as text and as a
        // number here, and both count as true.
        QTest::newRow("exhausted 90 s")
            << QByteArray(R"({"label":"Orlun","active":"1","exhausted":1,"cooldown_s":90})")
            << "out 2 min" << uint(kRed) << false << false << false;
        QTest::newRow("free") << QByteArray(R"({"label":"Tamsel","active":true})") << "a_free"
                              << uint(kGreen) << false << false << false;
        // An engine without the active flag is off. It still reports being in turn, but its chip
        // and fading follow the off state.
        QTest::newRow("turn while off") << QByteArray(R"({"label":"Codex","in_turn":true})")
                                        << "e_off" << uint(kDim) << false << true << true;
    }
    void engineChips()
    {
        QFETCH(QString, chip);
        QFETCH(uint, color);
        QFETCH(bool, solid);
        QFETCH(bool, inTurn);
        QFETCH(bool, off);
        QFETCH(QByteArray, json);
        const Env e;
        const DxEngineFace face =
            DxEngineFace::of(DxEngineRecord::fromJson(object(json.constData())), e.t, e.f);
        QCOMPARE(face.chip, chip);
        QCOMPARE(face.chipColor, QRgb(color));
        QCOMPARE(face.chipSolid, solid);
        QCOMPARE(face.inTurn, inTurn);
        QCOMPARE(face.off, off);
        // The fading follows the off flag and not the chip, so an exhausted engine stays at full
        // opacity.
        QCOMPARE(DxEngineCard(face, {}, {}).opacity(), face.off ? 0.5 : 1.0);
    }

    void modelRows()
    {
        const Env e;
        QList<kjson::Object> models;
        for (int i = 0; i < 10; ++i) {
            kjson::Object m;
            m["model"] = "m" + std::to_string(i);
            // The second model gets no calls key at all, which must read differently from a count
            // of 0. The ninth gets 400 and the others 100.
            if (i != 1)
                m["calls"] = i == 8 ? 400 : 100;
            models.append(m);
        }
        // Latencies as numeric text, as a number and as plain words. The sixth model gets none, so
        // a missing value and an unusable one can be compared.
        models[2]["lat_ms_1h"] = "1500";
        models[3]["lat_ms_1h"] = 2340;
        models[4]["lat_ms_1h"] = "slow";
        // Records are read only after the latencies are in place; changing the objects later would
        // not be part of this sequence.
        QList<DxModelRecord> records;
        for (const kjson::Object &m : models)
            records.append(DxModelRecord::fromJson(m));
        const QList<DxModelFace> rows = DxModelFace::rows(records, e.f);
        // Ten models go in and the list is cut to eight rows.
        QCOMPARE(rows.size(), 8);
        // The ninth model, not shown, sets the bars' full length.
        QCOMPARE(rows[0].share, 0.25);
        QCOMPARE(rows[0].calls, QStringLiteral("100"));
        // A missing count shows a dash and an empty bar.
        QCOMPARE(rows[1].calls, QStringLiteral("—"));
        QCOMPARE(rows[1].share, 0.0);
        // Milliseconds become seconds with one decimal: 1500 gives 1.5 s and 2340 gives 2.3 s.
        QCOMPARE(rows[2].latency, QStringLiteral("1.5 s"));
        QCOMPARE(rows[3].latency, QStringLiteral("2.3 s"));
        QCOMPARE(rows[4].latency, QStringLiteral("—"));
        QCOMPARE(rows[5].latency, QStringLiteral("—"));
        // Without calls anywhere the scale is 1.
        QCOMPARE(
            DxModelFace::rows({DxModelRecord::fromJson(object(R"({"calls":0})"))}, e.f)[0].share,
            0.0);
    }

    void probes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("color");
        // The response time is added to the text of a probe that is up; the rows below have no
        // time to add.
        QTest::newRow("up") << QByteArray(R"({"label":"API","enabled":1,"up":1,"ms":182})")
                            << "API · p_up 182ms" << uint(kGreen);
        QTest::newRow("down") << QByteArray(R"({"label":"API","enabled":true,"up":0})")
                              << "API · p_down" << uint(kRed);
        // Disabled wins over the reported state, so a probe that is switched off is dim even while
        // it says it is up.
        QTest::newRow("disabled") << QByteArray(R"({"label":"API","enabled":0,"up":1})")
                                  << "API · p_disabled" << uint(kDim);
    }
    void probes()
    {
        QFETCH(QString, text);
        QFETCH(uint, color);
        QFETCH(QByteArray, json);
        const DxProbeFace face =
            DxProbeFace::of(DxProbeRecord::fromJson(object(json.constData())), texts());
        QCOMPARE(face.text, text);
        QCOMPARE(face.color, QRgb(color));
    }

    // --- accounts ------------------------------------------------------------------------

    void accountChips_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("inTurn");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<bool>("solid");
        QTest::newRow("free text") << QByteArray(R"({"name":"Tamsel","free":"1"})") << QString()
                                   << QStringList{"a_free"} << false;
        // The reason is matched to a text key by the rules object. The Codex card takes no rules
        // and shows the same reason unchanged.
        QTest::newRow("out, reason mapped")
            << QByteArray(R"({"name":"Orlun","free":false,"why":"Cota Esgotada"})") << QString()
            << QStringList{"a_out · why_exhausted"} << false;
        // A reason the rules do not map is passed through as it came. The missing free key counts
        // as not free.
        QTest::newRow("out, other reason") << QByteArray(R"({"name":"Orlun","why":"billing"})")
                                           << QString() << QStringList{"a_out · billing"} << false;
        // An empty reason must not leave a separator hanging after the state.
        QTest::newRow("out alone") << QByteArray(R"({"name":"Orlun","why":""})") << QString()
                                   << QStringList{"a_out"} << false;
        // An account is in turn when its name equals the label passed in. The in-turn chip then
        // replaces the free one, and the simulation chip stands before it.
        QTest::newRow("in turn, simulated")
            << QByteArray(R"({"name":"Contact","free":true,"sim":true})") << "Contact"
            << QStringList{"a_sim", "a_in_turn"} << true;
    }
    void accountChips()
    {
        QFETCH(bool, solid);
        QFETCH(QByteArray, json);
        QFETCH(QString, inTurn);
        QFETCH(QStringList, chips);
        const Env e;
        const DxAccountFace face = DxAccountFace::ofAccount(
            DxAccountRecord::fromJson(object(json.constData()), {}), inTurn, e.t, e.r, e.f);
        QStringList texts;
        for (const DxChipFace &c : face.chips)
            texts.append(c.text);
        QCOMPARE(texts, chips);
        // The state chip is the last one, so its solid fill is read there even when a simulation
        // chip precedes it.
        QCOMPARE(face.chips.last().solid, solid);
        // Holds because the rows pass either no label or the account's own name.
        QCOMPARE(face.inTurn, !inTurn.isEmpty());
    }

    void codexCard()
    {
        const Env e;
        // In turn it glows but keeps its own chip; its reason shows as received.
        DxAccountFace face = DxAccountFace::ofCodex(
            DxCodexRecord::fromJson(
                object(R"({"ok":false,"why":"Cota Esgotada","pct":40,"win_min":300})"), {}),
            QStringLiteral("Codex"), e.t, e.f);
        // The Codex card is matched by the label "Codex", which is passed in here as the engine in
        // turn.
        QVERIFY(face.inTurn);
        QCOMPARE(face.chips, (QList<DxChipFace>{{"a_out · Cota Esgotada", kRed, false}}));
        // The window comes in minutes and is formatted from seconds: 300 * 60 = 18000.
        QCOMPARE(face.metaRight, e.f.dur(18000));
        QCOMPARE(face.bars.size(), 1);
        face = DxAccountFace::ofCodex(
            DxCodexRecord::fromJson(object(R"({"ok":1,"win_min":0})"), {}), {}, e.t, e.f);
        // An empty label means that nothing is in turn, and a window of 0 leaves the right-hand
        // text empty.
        QVERIFY(!face.inTurn);
        QCOMPARE(face.chips, (QList<DxChipFace>{{"a_free", kGreen, false}}));
        QVERIFY(face.metaRight.isEmpty());
    }

    void quotaBars_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("hot");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("text");
        // The limit of 85 is inclusive and is compared before rounding: 84.9 in the next row also
        // reads "85%" but is not hot.
        QTest::newRow("85") << QByteArray("85") << true << 0.85 << "85%";
        QTest::newRow("84.9") << QByteArray("84.9") << false << 0.849 << "85%";
        // The bar is held between 0 and 1 while the text keeps the value, so 130 shows a full bar
        // with "130%" and -5 an empty one with "-5%".
        QTest::newRow("130") << QByteArray("130") << true << 1.0 << "130%";
        QTest::newRow("text") << QByteArray("\"40\"") << false << 0.4 << "40%";
        QTest::newRow("negative") << QByteArray("-5") << false << 0.0 << "-5%";
        // A missing value has the same empty bar as 0, so the dash in the text is what tells them
        // apart.
        QTest::newRow("missing") << QByteArray("null") << false << 0.0 << "—";
    }
    void quotaBars()
    {
        QFETCH(bool, hot);
        QFETCH(double, share);
        QFETCH(QString, text);
        QFETCH(QByteArray, value);
        const Env e;
        // The value is kept in a local because strictNum takes a pointer to it.
        const kjson::Value v = *kjson::parse(value);
        const DxQuotaBar bar = DxQuotaBar::of(QStringLiteral("w"), kjson::strictNum(&v), e.f);
        QCOMPARE(bar.hot, hot);
        QCOMPARE(bar.share, share);
        QCOMPARE(bar.text, text);
    }

    void etaLines_data()
    {
        QTest::addColumn<QByteArray>("used");
        QTest::addColumn<qint64>("reset");
        QTest::addColumn<QByteArray>("trend");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("color");
        // The colour changes at six hours, 6 * 3600 = 21600 seconds. A projection at exactly that
        // distance is amber, and one second nearer it is red.
        const QByteArray eta = QByteArray::number(kNow + 21600);
        const QByteArray nearer = QByteArray::number(kNow + 21599);
        // An empty expected text stands for no line at all; the test then returns before the
        // colour is looked at, so the 0 is a filler.
        QTest::newRow("none") << QByteArray("null") << qint64(0) << QByteArray("{}") << QString()
                              << 0u;
        QTest::newRow("full alone")
            << QByteArray("100") << qint64(0) << QByteArray("{}") << "a_full" << uint(kRed);
        // 104 counts as full just like 100. The reset, one hour ahead, adds a second part, whose
        // time is not visible because a_reset has no placeholder text here.
        QTest::newRow("full, reset") << QByteArray("104") << kNow + 3600 << QByteArray("{}")
                                     << "a_full · a_reset" << uint(kRed);
        // Without a usable rate nothing can be projected, so the line says that data is still
        // being collected.
        QTest::newRow("collecting")
            << QByteArray("50") << qint64(0) << QByteArray(R"({"w_rate_h":null})") << "a_collecting"
            << uint(kMuted);
        // A known rate without a projected time reads as safe. A rising rate gets an explicit plus
        // sign.
        QTest::newRow("safe +1.5")
            << QByteArray("50") << qint64(0) << QByteArray(R"({"w_rate_h":1.5})")
            << "a_safe · +1.5/h" << uint(kGreen);
        // A projected time of 0 means none and must not be read as a moment long past. A rate of 0
        // carries no sign.
        QTest::newRow("safe 0") << QByteArray("50") << qint64(0)
                                << QByteArray(R"({"w_rate_h":0,"w_eta_full":0})") << "a_safe · 0/h"
                                << uint(kGreen);
        QTest::newRow("safe -2") << QByteArray("50") << qint64(0)
                                 << QByteArray(R"({"w_rate_h":-2})") << "a_safe · -2/h"
                                 << uint(kGreen);
        QTest::newRow("6 h away") << QByteArray("50") << qint64(0)
                                  << QByteArray(R"({"w_rate_h":2,"w_eta_full":)" + eta + "}")
                                  << etaText(kNow + 21600) << uint(kAmber);
        QTest::newRow("nearer") << QByteArray("50") << qint64(0)
                                << QByteArray(R"({"w_rate_h":2,"w_eta_full":)" + nearer + "}")
                                << etaText(kNow + 21599) << uint(kRed);
    }
    void etaLines()
    {
        QFETCH(uint, color);
        QFETCH(QByteArray, used);
        QFETCH(qint64, reset);
        QFETCH(QByteArray, trend);
        QFETCH(QString, text);
        const Env e;
        const kjson::Value usedValue = *kjson::parse(used);
        const std::optional<DxToneLine> line =
            dxEtaLine(kjson::strictNum(&usedValue), reset,
                      DxQuotaTrendRecord::fromJson(object(trend)), e.t, e.f);
        if (text.isEmpty()) {
            // Here the optional itself has to be empty; a line with empty text would not pass.
            QVERIFY(!line);
            return;
        }
        QVERIFY(line);
        QCOMPARE(line->text, text);
        QCOMPARE(line->color, QRgb(color));
    }

    void accountBody()
    {
        const Env e;
        // An index of 0 is valid and must give the id "acc:0". The s and w values give one bar
        // each, and no reset time is supplied, hence the dash after the arrow below.
        const kjson::Object account =
            object(R"({"idx":0,"name":"Contact","free":true,"s":40,"w":50,"owner":true})");
        const DxAccountFace face = DxAccountFace::ofAccount(
            DxAccountRecord::fromJson(account, object(R"({"s_eta_full":1,"spark":[3]})")), {}, e.t,
            e.r, e.f);
        QCOMPARE(face.id, QStringLiteral("acc:0"));
        QCOMPARE(face.bars.size(), 2);
        QCOMPARE(face.metaLeft, QStringLiteral("a_session ↻ —"));
        QVERIFY(face.sessionEta);
        QCOMPARE(face.owner, QStringLiteral("a_owner"));
        // One spark value draws no sparkline: the card is as tall as without any.
        const DxAccountCard one(face, {}, {});
        // The variants are copies of one face that differ in the spark values alone, so a
        // difference in height can come from nothing else.
        DxAccountFace two = face;
        two.spark = {3, 4};
        const DxAccountCard withTwo(two, {}, {});
        DxAccountFace none = face;
        none.spark.clear();
        QCOMPARE(one.heightForWidth(300), DxAccountCard(none, {}, {}).heightForWidth(300));
        // Two values are enough for a line and make the card taller.
        QVERIFY(withTwo.heightForWidth(300) > one.heightForWidth(300));
        // No session projection at 100, without a projection, or without a value.
        for (const char *json : {R"({"s":100})", R"({"s":20})", R"({})"}) {
            const kjson::Object trend = object(R"({"s_eta_full":5})");
            // The row with s at 20 gets an empty trend, the other two get a projection, so each of
            // the three lacks exactly one condition. The string_view makes the comparison look at
            // characters; comparing the plain pointers would compare addresses.
            const DxAccountFace f = DxAccountFace::ofAccount(
                DxAccountRecord::fromJson(object(json), std::string_view(json) == R"({"s":20})"
                                                            ? kjson::Object()
                                                            : trend),
                {}, e.t, e.r, e.f);
            // The JSON is the failure message, which tells the turns of the loop apart.
            QVERIFY2(!f.sessionEta, json);
        }
    }

    void poolLines()
    {
        const Env e;
        // One chain with each case in it: active though exhausted, configured, not configured, and
        // exhausted but not active. The second pool has text where its chain should be a list.
        const kjson::Object snapshot = object(
            R"({"pools":[{"key":"office","active":"Orlun","chain":[)"
            R"({"name":"Orlun","configured":true,"exhausted":true},)"
            R"({"name":"Contact","configured":1},{"name":"Bexor","configured":false},)"
            R"({"name":"Tamsel","configured":true,"exhausted":"1"}]},)"
            R"({"key":"empty","chain":"no"}],)"
            R"("resolver_account":"Contact","forecast":{"opus_proj":88,"week_frac_pct":null},)"
            R"("quota":{"ts":0}})");
        const QList<QList<DxPoolRun>> lines =
            dxPoolsLines(DxV2Page::fromJson(snapshot), e.t, e.r, e.f);
        // Two pools, the resolver and the forecast. A quota time of 0 counts as no reading and
        // adds no line.
        QCOMPARE(lines.size(), 4);
        // The active account is amber even though it is exhausted, the one not configured is
        // skipped together with its arrow, and the exhausted one is dim with the last flag set.
        const QList<DxPoolRun> office{
            {"Office: ", kText, true}, {"Orlun", kAmber, true}, {" → ", kDim},
            {"Contact", kMuted},       {" → ", kDim},           {"Tamsel", kDim, false, true}};
        QCOMPARE(lines[0], office);
        // A pool without a text of its own is headed by its key, and a chain that is not a list
        // leaves the heading alone.
        QCOMPARE(lines[1], (QList<DxPoolRun>{{"empty: ", kText, true}}));
        QCOMPARE(lines[2], (QList<DxPoolRun>{{"on Contact", kMuted}}));
        // A missing week share becomes a dash, but a missing projection drops the whole line, as
        // the next case shows.
        QCOMPARE(lines[3], (QList<DxPoolRun>{{"88 · —", kMuted}}));
        // The forecast without a projection and the reading's age.
        const QList<QList<DxPoolRun>> other = dxPoolsLines(
            DxV2Page::fromJson(object(R"({"forecast":{"opus_proj":null},"quota":{"ts":)" +
                                      QByteArray::number(kNow) + "}}")),
            e.t, e.r, e.f);
        QCOMPARE(other.size(), 1);
        QCOMPARE(other[0][0].text, QStringLiteral("read just now"));
        // The block shows the runs as plain text.
        const DxPoolsBlock block(lines, {});
        QVERIFY(block.text().startsWith(QStringLiteral("Office: Orlun → Contact → Tamsel\n")));
        // The text wraps, so a narrow block has to ask for more height than a wide one.
        QVERIFY(block.heightForWidth(120) > block.heightForWidth(600));
    }

    void inTurnLabel()
    {
        // The first engine in turn wins when several claim it: B comes before C, and its flag of 1
        // counts as true.
        QCOMPARE(dxInTurnLabel(DxV2Page::fromJson(
                                   object(R"({"engines":[{"label":"A"},{"label":"B","in_turn":1},)"
                                          R"({"label":"C","in_turn":true}]})"))
                                   .engines),
                 QStringLiteral("B"));
        // Engines that are not a list read as none, which gives an empty label.
        QVERIFY(dxInTurnLabel(DxV2Page::fromJson(object(R"({"engines":"x"})")).engines).isEmpty());
    }

    // --- glows ---------------------------------------------------------------------------

    void glowsAreRenderedOncePerSize()
    {
        // The pixmap cache is shared by the whole process. Clearing it makes the first call below
        // render its picture anew.
        QPixmapCache::clear();
        const QColor c = QColor::fromRgba(kCyan);
        QPointF offset;
        const QPixmap first = dxGlowPixmap(QSizeF(100, 40), 12, c, 20, -8, &offset);
        QVERIFY(!first.isNull());
        // The picture is larger than the box because the blur spreads outwards, so it has to be
        // drawn up and to the left of the box's corner.
        QVERIFY(offset.x() < 0 && offset.y() < 0);
        // Blurred: soft at the edge of the box, strong in its middle.
        const QImage image = first.toImage();
        const QPoint middle(image.width() / 2, image.height() / 2);
        const int strong = qAlpha(image.pixel(middle));
        // With a negative offset, -offset.x() is the column in the picture where the box's left
        // edge lies.
        const int edge = qAlpha(image.pixel(int(-offset.x()), middle.y()));
        QVERIFY2(strong > 100 && edge * 3 < strong,
                 qPrintable(QStringLiteral("%1 %2").arg(strong).arg(edge)));
        // Nothing reaches the picture's own border.
        QCOMPARE(qAlpha(image.pixel(0, middle.y())), 0);
        // Equal cache keys mean the same pixmap data, so the second call did not render again. One
        // pixel more in width must give a picture of its own.
        QCOMPARE(dxGlowPixmap(QSizeF(100, 40), 12, c, 20, -8).cacheKey(), first.cacheKey());
        QVERIFY(dxGlowPixmap(QSizeF(101, 40), 12, c, 20, -8).cacheKey() != first.cacheKey());
    }

    // --- panels on the screen ------------------------------------------------------------

    void panelsOnTheScreen()
    {
        // Serves a snapshot stamped with the frozen time, so the screen builds its panels from the
        // same moment as the face tests.
        KDxBoardEnv env(QSize(1440, 900),
                        "{\"generated_at\":" + QByteArray::number(kNow) +
                            R"(,"engines":[{"id":"a","label":"Contact","active":1}],)"
                            R"("velia":{"slots":{"total":0,"chat_reserve":1}},)"
                            R"("probes":[{"label":"API","enabled":1,"up":1,"ms":9}],)"
                            R"("quota":{"accounts":[],"codex":{}},"resolver_account":"Contact",)"
                            R"("machines":[{"id":"m1","name":"Mac"},{"id":"m2","name":"Box"}]})");
        DxV2Screen *screen = env.open();
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_machines")));
        // Cards are counted by type, whereas the buttons below are found by object names that
        // carry the machine's or engine's id. Probes are numbered by position.
        QCOMPARE(screen->findChildren<DxMachineCard *>().size(), 2);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_open_mac:m1")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_open_eng:a")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_probe:0")));
        // Slots of 0: no slots chip.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("dx2_velia_slots")));
        // No accounts and no Codex: the empty line, and the pools block still.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_accounts_empty")));
        auto *pools = screen->findChild<DxPoolsBlock *>();
        QVERIFY(pools);
        // The screen's own text table has no entry for this key, so the bare key appears without
        // the account's name.
        QCOMPARE(pools->text(), QStringLiteral("resolver_on"));

        // Only a Codex quota: one card, no empty line; slots shown once above 0.
        QVERIFY(env.reload("{\"generated_at\":" + QByteArray::number(kNow) +
                           R"(,"quota":{"codex":{"ok":1,"pct":20}},)"
                           R"("velia":{"slots":{"total":2,"chat_reserve":1}}})"));
        // The screen is the same object after the reload, but its children are looked up again,
        // since pointers found before it may no longer be valid.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("dx2_accounts_empty")));
        const QList<DxAccountCard *> cards = screen->findChildren<DxAccountCard *>();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->face().id, QStringLiteral("acc:codex"));
        // A card takes the panel's width, never more.
        QWidget *panel = screen->findChild<QWidget *>(QStringLiteral("dx2_accounts"));
        QVERIFY(cards[0]->width() > 0);
        // Maps the card's right edge into the panel's coordinates, so margins and containers in
        // between are counted too.
        QVERIFY(cards[0]->mapTo(panel, QPoint(cards[0]->width(), 0)).x() <= panel->width());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_open_acc:codex")));
        // The new snapshot replaces the old one and is not merged into it: the resolver account is
        // gone, and with no lines left the pools block goes as well.
        QVERIFY(!screen->findChild<DxPoolsBlock *>());
        auto *veliaChip = screen->findChild<KChipLabel *>(QStringLiteral("dx2_velia_slots"));
        QVERIFY(veliaChip);
        QCOMPARE(veliaChip->text(), QStringLiteral("velia_slots"));
    }
};

// Supplies main with the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstDxV2Resources)
#include "tst_dx_v2_resources.moc"
