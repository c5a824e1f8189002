// The dashboard's key figures and the banner above them: what each tile shows of a snapshot
// (figures, sub-lines, colours, sparklines cut at the current hour, the accounts line and its
// next reset), the rows of tiles at every width, the compact wall's tiles, the tooltip, the
// brake and stale-sources banner, and both on the screen against the loopback server.
#include "dx_board_env.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_kpis.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include <algorithm>
#include <memory>

using namespace area::automation_board;
using namespace dx_palette;

namespace {

constexpr qint64 kNow = KDxBoardEnv::kWall;

kjson::Object object(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// Texts whose placeholders show what was filled in.
DxText texts()
{
    return DxText(QStringLiteral("en"),
                  object(R"({"k_running_sub":"{q}|{w}","k_done_sub":"{f}|{p}",)"
                         R"("k_reports_sub":"{q}|{w}|{r}","k_slots_sub":"{p}|{m}",)"
                         R"("k_machines_sub":"{n}","k_ai_sub":"{n}|{c}","k_crons_sub":"{r}|{t}",)"
                         R"("a_reset":"reset {t}","k_freio":"BRAKE","stale_src":"stale: {s}",)"
                         R"("src_quota":"quotas","motor_contact":"Contact engine",)"
                         R"("k_cost_note":"<b>Costs</b> are estimates"})"));
}

QList<DxKpiFace> faces(const QByteArray &json, qint64 now = kNow)
{
    const DxText t = texts();
    return dxKpiFaces(DxV2Page::fromJson(object(json)), t, DxFmt(QStringLiteral("en"), t), now);
}

/// A snapshot whose day began `hours` hours before now, with `values` per hour started and done.
QByteArray hourly(int hours, int values)
{
    QByteArray list = "[";
    for (int i = 0; i < values; ++i)
        list += (i ? "," : "") + QByteArray::number(i + 1);
    list += "]";
    return R"({"day0":)" + QByteArray::number(kNow - hours * 3600 - 60) +
           R"(,"hours":{"started":)" + list + R"(,"done":)" + list + "}}";
}

} // namespace

class TstDxV2Kpis : public QObject {
    Q_OBJECT

private slots:
    // Every test on the same clock (a screen environment restores the system's when it goes).
    void init()
    {
        DxFmt::setClock([] { return kNow; });
    }
    void cleanup() { DxFmt::setClock({}); }

    void withoutFigures()
    {
        const QList<DxKpiFace> tiles = faces("{}");
        QCOMPARE(tiles.size(), 8);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(tiles[i].figure, QStringLiteral("—"));
        QCOMPARE(tiles[0].sub, QStringLiteral("—|—"));
        QCOMPARE(tiles[1].sub, QStringLiteral("—|—"));
        QCOMPARE(tiles[2].sub, QStringLiteral("—|—|—"));
        QCOMPARE(tiles[3].of, QStringLiteral("—"));
        // Free slots and the motor label.
        QCOMPARE(tiles[3].sub, QStringLiteral("—|—"));
        QCOMPARE(tiles[4].sub, QStringLiteral("0"));
        QCOMPARE(tiles[5].sub, QStringLiteral("0|—"));
        QCOMPARE(tiles[6].sub, QStringLiteral("—|—"));
        // No accounts: none free of none; no brake.
        QCOMPARE(tiles[7].figure, QStringLiteral("0"));
        QCOMPARE(tiles[7].of, QStringLiteral("0"));
        QVERIFY(tiles[7].sub.isEmpty());
        QVERIFY(!tiles[7].bad);
        QCOMPARE(tiles[7].accent(), kAmber);
        // Tiles as the order and colours of the strip.
        const QList<QRgb> colors{kCyan, kGreen, kViolet, kBlue, kGreen, kPink, kAmber, kAmber};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(tiles[i].color, colors[i]);
        QCOMPARE(tiles[5].tip, QStringLiteral("<b>Costs</b> are estimates"));
    }

    void figures_data()
    {
        QTest::addColumn<QByteArray>("kpis");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("sub");
        QTest::newRow("success as a number")
            << QByteArray(R"({"success_pct":97.5})") << 1 << "—|97.5%";
        QTest::newRow("success as a text") << QByteArray(R"({"success_pct":"98"})") << 1 << "—|98%";
        QTest::newRow("success null")
            << QByteArray(R"({"success_pct":null,"failed_today":3})") << 1 << "3|—";
        QTest::newRow("free slots and a known motor")
            << QByteArray(R"({"vagas_pct":"37.5","motor":"contact"})") << 3
            << "37.5%|Contact engine";
        QTest::newRow("a motor without a text")
            << QByteArray(R"({"motor":"orlun"})") << 3 << "—|orlun";
        QTest::newRow("machines without a reading")
            << QByteArray(R"({"machines_total":10,"machines_known":8})") << 4 << "2";
        QTest::newRow("cost rounded") << QByteArray(R"({"ai_cost_equiv_usd":12.6})") << 5 << "0|13";
        QTest::newRow("cost no number")
            << QByteArray(R"({"ai_cost_equiv_usd":"abc","ai_tokens_today":1200})") << 5 << "1.2K|0";
        QTest::newRow("cost null") << QByteArray(R"({"ai_cost_equiv_usd":null})") << 5 << "0|—";
        QTest::newRow("jobs") << QByteArray(R"({"crons_running":1,"crons_total":15})") << 6
                              << "1|15";
    }
    void figures()
    {
        QFETCH(QByteArray, kpis);
        QFETCH(int, tile);
        QFETCH(QString, sub);
        QCOMPARE(faces(R"({"kpis":)" + kpis + "}")[tile].sub, sub);
    }

    void doneTileColour_data()
    {
        QTest::addColumn<QByteArray>("failed");
        QTest::addColumn<uint>("color");
        QTest::newRow("none failed") << QByteArray("0") << uint(kGreen);
        QTest::newRow("one failed") << QByteArray("1") << uint(kAmber);
        QTest::newRow("a text") << QByteArray(R"("2")") << uint(kAmber);
        QTest::newRow("below zero") << QByteArray("-1") << uint(kGreen);
    }
    void doneTileColour()
    {
        QFETCH(QByteArray, failed);
        QFETCH(uint, color);
        QCOMPARE(faces(R"({"kpis":{"failed_today":)" + failed + "}}")[1].color, QRgb(color));
    }

    void sparklinesStopAtTheCurrentHour()
    {
        // At hour 5 with a value for every hour: the first six.
        QList<DxKpiFace> tiles = faces(hourly(5, 24));
        QCOMPARE(tiles[0].spark, (QList<double>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(tiles[1].spark.size(), 6);
        const DxKpiLook look{tiles[0], false, {}, {}};
        const QSizeF size(200, DxKpiLook::kHeight);
        QVERIFY(look.drawsSpark());
        QCOMPARE(look.sparkPoints(size).size(), 6);
        QCOMPARE(look.sparkRect(size), QRectF(200 - 8 - 90, 86 - 6 - 26, 90, 26));
        // A single value draws none; a shorter list is taken whole.
        tiles = faces(hourly(5, 1));
        QCOMPARE(tiles[0].spark.size(), 1);
        QVERIFY(!(DxKpiLook{tiles[0], false, {}, {}}.drawsSpark()));
        QCOMPARE(faces(hourly(9, 3))[1].spark.size(), 3);
        // Tiles without a series have no sparkline.
        QVERIFY(faces(hourly(5, 24))[2].spark.isEmpty());
    }

    void compactWallTiles()
    {
        const DxKpiFace face = faces(hourly(5, 24))[0];
        const DxKpiLook compact{face, true, {}, {}};
        const std::unique_ptr<KKpiTile> compactTile(dxKpiTile(compact));
        QCOMPARE(compactTile->sizeHint().height(), 74);
        QCOMPARE(compact.figureSize(), 20.0);
        QVERIFY(!compact.drawsSpark());
        QVERIFY(compact.sparkPoints(QSizeF(200, 74)).isEmpty());
        const DxKpiLook full{face, false, {}, {}};
        const std::unique_ptr<KKpiTile> fullTile(dxKpiTile(full));
        QCOMPARE(fullTile->sizeHint().height(), 86);
        QCOMPARE(full.figureSize(), 26.0);
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wall");
        QTest::addColumn<int>("most");
        // What the strip lays out: `most`, or fewer where the tiles' words would be cut.
        QTest::addColumn<int>("columns");
        QTest::newRow("1399") << 1399 << false << 4 << 4;
        QTest::newRow("1400") << 1400 << false << 8 << 8;
        QTest::newRow("740") << 740 << false << 4 << 4;
        QTest::newRow("739") << 739 << false << 2 << 2;
        QTest::newRow("wall 1126") << 1126 << true << 8 << 8;
        QTest::newRow("wall 300") << 300 << true << 8 << 2;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(bool, wall);
        QFETCH(int, most);
        QFETCH(int, columns);
        QCOMPARE(dxKpiColumns(width, wall), most);
        QList<DxKpiLook> looks;
        for (const DxKpiFace &face : faces("{}"))
            looks.append(DxKpiLook{face, false, {}, {}});
        DxKpiStrip strip(looks, wall);
        const QList<KKpiTile *> &tiles = strip.tiles();
        strip.resize(width, strip.heightForWidth(width));
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        const int rows = 8 / columns;
        QCOMPARE(strip.height(), rows * 86 + (rows - 1) * 10);
        // The row's tiles share its width, 10 apart; the next row starts 10 below.
        QCOMPARE(tiles[0]->x(), 0);
        QCOMPARE(tiles[columns - 1]->geometry().right(), width - 1);
        QVERIFY(qAbs(tiles[1]->x() - tiles[0]->geometry().right() - 11) <= 1);
        if (columns < 8)
            QCOMPARE(tiles[columns]->pos(), QPoint(0, 96));
    }

    // Off the wall a row holds fewer tiles rather than cut their words: at the width a
    // 1600-pixel window gives the strip the eight English tiles stand whole in two rows of
    // four, and at a phone's width a sub-line that reaches the sparkline's corner moves the
    // sparkline above it. Measured with the tiles' own fonts, so any machine's fonts pass.
    void tilesHoldTheirWordsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wall");
        QTest::addColumn<bool>("compact");
        // The compact wall of a 1600 window with the sidebar (one row of eight would cut), the
        // full wall, a small window, and a phone's width, where the day's figures ("23 today")
        // may not fit two a row: how many a row keep their words whole depends on the machine's
        // fonts, so the test asks for the most that do.
        QTest::newRow("1600 window") << 1290 << true << true;
        QTest::newRow("1920 window") << 1860 << true << false;
        QTest::newRow("1100 window") << 1040 << false << false;
        QTest::newRow("420 window") << 390 << false << false;
    }
    void tilesHoldTheirWordsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, wall);
        QFETCH(bool, compact);
        const DxText t(
            QStringLiteral("en"),
            object(
                R"({"k_running":"Running","k_running_sub":"{q} queued · {w} waiting for quota",)"
                R"("k_done":"Done today","k_done_sub":"{f} failed · {p} success",)"
                R"("k_reports":"Reports","k_reports_sub":"{q} queued · {w} awaiting · {r} today",)"
                R"("k_slots":"Agent slots","k_slots_sub":"{p} free · engine {m}",)"
                R"("k_machines":"Machines","k_machines_sub":"{n} without a reading",)"
                R"("k_ai":"AI use","k_ai_sub":"{n} tokens · ~US$ {c}",)"
                R"("k_crons":"Failing jobs","k_crons_sub":"{r} running · {t} in all",)"
                R"("s_accounts":"Accounts and quotas","a_reset":"resets {t}",)"
                R"("motor_contact":"Contact"})"));
        QByteArray day = hourly(12, 24);
        day.chop(1);
        day += R"(,"kpis":{"running":1,"queue":2,"quota_wait":1,"done_today":95,"failed_today":5,)"
               R"("success_pct":98,"reports_running":2,"reports_queue":6,"reports_awaiting":9,)"
               R"("reports_resolved_today":23,"slots_used":20,"slots_total":32,"vagas_pct":37.5,)"
               R"("motor":"contact","machines_online":3,"machines_known":4,"machines_total":5,)"
               R"("ai_calls_today":5002,"ai_tokens_today":3700000,"ai_cost_equiv_usd":13,)"
               R"("crons_failing":2,"crons_running":1,"crons_total":15}})";
        QList<DxKpiLook> looks;
        for (DxKpiFace &face :
             dxKpiFaces(DxV2Page::fromJson(object(day)), t, DxFmt(QStringLiteral("en"), t), kNow))
            looks.append(DxKpiLook{std::move(face), compact, {}, {}});
        QVERIFY(looks[0].face.sub.contains(QStringLiteral("waiting for quota")));
        DxKpiStrip strip(looks, wall);
        strip.resize(width, strip.heightForWidth(width));
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.height(), strip.heightForWidth(width));
        // As many a row as the width gives, halved only while a tile's words would be cut.
        const auto whole = [&](int cols) {
            const double cell = double(width - (cols - 1) * DxKpiStrip::kGap) / cols;
            return std::all_of(
                strip.looks().begin(), strip.looks().end(),
                [cell](const DxKpiLook &look) { return look.wholeWidth() <= int(cell); });
        };
        const int most = dxKpiColumns(width, wall);
        const int columns = strip.columns();
        QVERIFY(columns >= 1 && columns <= most);
        QVERIFY(columns == 1 || whole(columns));
        QVERIFY(columns == most || !whole(columns * 2));
        for (qsizetype i = 0; i < strip.tiles().size(); ++i) {
            const KKpiTile *tile = strip.tiles()[i];
            const DxKpiLook &look = strip.looks()[i];
            const DxKpiFace &face = look.face;
            // The insets: 13 on the left, 12 on the right (10 and 10 on the compact wall).
            const double room = tile->width() - (compact ? 20 : 25);
            QVERIFY2(QFontMetricsF(look.labelFont()).horizontalAdvance(face.label.toUpper()) <=
                         room,
                     qPrintable(face.label));
            QVERIFY2(QFontMetricsF(look.subFont()).horizontalAdvance(face.sub) <= room,
                     qPrintable(face.sub + QStringLiteral(" in ") + QString::number(room)));
            if (!look.drawsSpark())
                continue;
            // The sparkline crosses neither the sub-line nor the figure.
            const QRectF spark = look.sparkRect(tile->size());
            const double subTop = tile->height() - 8 - QFontMetricsF(look.subFont()).height();
            const double subRight = 13 + QFontMetricsF(look.subFont()).horizontalAdvance(face.sub);
            QVERIFY2(spark.bottom() <= subTop || spark.left() >= subRight, qPrintable(face.sub));
            QVERIFY(spark.left() >=
                    13 + QFontMetricsF(look.figureFont()).horizontalAdvance(face.figure));
            QVERIFY(spark.right() <= tile->width());
        }
    }

    void accountsTile_data()
    {
        QTest::addColumn<QByteArray>("quota");
        QTest::addColumn<bool>("brake");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("of");
        QTest::addColumn<QString>("line");
        const QByteArray allFree = R"("accounts":[{"free":true,"s_reset":900},{"free":1}])";
        QTest::newRow("all free with Codex")
            << QByteArray("{" + allFree + R"(,"codex":{"pct":37.4}})") << false << "2"
            << "2"
            << "Codex 37%";
        QTest::newRow("all free without Codex") << QByteArray("{" + allFree + "}") << false << "2"
                                                << "2"
                                                << "";
        QTest::newRow("all free, braked") << QByteArray("{" + allFree + "}") << true << "2"
                                          << "2"
                                          << "BRAKE · ";
        // The owner counts for neither figure, but its reset is the nearest.
        QTest::newRow("owner's reset")
            << QByteArray(R"({"accounts":[{"owner":true,"w":10,"s_reset":)" +
                          QByteArray::number(kNow + 600) +
                          R"(},{"free":true},{"w":100,"s_reset":1,"w_reset":)" +
                          QByteArray::number(kNow + 7200) + R"(}],"codex":{"pct":5}})")
            << false << "1"
            << "2"
            << "reset 10:10";
        // Blocked at 100 % of the week: the week's reset; resets of 0 are ignored.
        QTest::newRow("week reset")
            << QByteArray(R"({"accounts":[{"w":100,"s_reset":)" + QByteArray::number(kNow + 60) +
                          R"(,"w_reset":)" + QByteArray::number(kNow + 3600) +
                          R"(},{"w":50,"s_reset":0}]})")
            << true << "0"
            << "2"
            << "BRAKE · reset 11:00";
    }
    void accountsTile()
    {
        QFETCH(QByteArray, quota);
        QFETCH(bool, brake);
        QFETCH(QString, figure);
        QFETCH(QString, of);
        QFETCH(QString, line);
        const DxKpiFace tile = faces(R"({"quota":)" + quota + R"(,"kpis":{"freio":)" +
                                     (brake ? "true" : "false") + "}}")[7];
        QCOMPARE(tile.figure, figure);
        QCOMPARE(tile.of, of);
        QCOMPARE(tile.sub, line);
        QCOMPARE(tile.bad, brake);
        QCOMPARE(tile.accent(), brake ? kRed : kAmber);
    }

    void nextReset()
    {
        QCOMPARE(dxNextReset(DxQuotaRecord::fromJson(
                     object(R"({"accounts":[{"free":true,"s_reset":5}]})"))),
                 qint64(0));
        QCOMPARE(dxNextReset(DxQuotaRecord::fromJson(
                     object(R"({"accounts":[{"w":"99","s_reset":50,"w_reset":9},)"
                            R"({"w":120,"s_reset":1,"w_reset":70}]})"))),
                 qint64(50));
        QCOMPARE(dxNextReset(DxQuotaRecord::fromJson(object(R"({"accounts":"x"})"))), qint64(0));
    }

    void banner_data()
    {
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("tone");
        QTest::newRow("nothing") << QByteArray(R"({"stale":{"a":false,"b":1,"c":"1"}})") << ""
                                 << uint(0);
        QTest::newRow("one stale of two")
            << QByteArray(R"({"stale":{"a":true,"b":1}})") << "stale: a" << uint(kAmber);
        QTest::newRow("the server's word for a source")
            << QByteArray(R"({"stale":{"machines":true,"quota":true}})")
            << "stale: machines, quotas" << uint(kAmber);
        QTest::newRow("brake over stale sources")
            << QByteArray(R"({"kpis":{"freio":"1"},"stale":{"a":true}})") << "BRAKE" << uint(kRed);
        QTest::newRow("brake alone")
            << QByteArray(R"({"kpis":{"freio":1},"stale":"x"})") << "BRAKE" << uint(kRed);
    }
    void banner()
    {
        QFETCH(QByteArray, snapshot);
        QFETCH(QString, text);
        QFETCH(uint, tone);
        const std::optional<DxAlertFace> face =
            DxAlertFace::of(DxV2Page::fromJson(object(snapshot)), texts());
        QCOMPARE(face.has_value(), !text.isEmpty());
        if (face) {
            QCOMPARE(face->text, text);
            QCOMPARE(face->tone, QRgb(tone));
        }
    }

    void costNoteTooltipIsPlainText()
    {
        const std::unique_ptr<KKpiTile> tile(dxKpiTile(DxKpiLook{faces("{}")[5], false, {}, {}}));
        tile->resize(200, DxKpiLook::kHeight);
        tile->show();
        QVERIFY(QTest::qWaitForWindowExposed(tile.get()));
        const QPoint at(20, 20);
        QHelpEvent help(QEvent::ToolTip, at, tile->mapToGlobal(at));
        QApplication::sendEvent(tile.get(), &help);
        // Markup of the server's text is shown as it stands.
        QVERIFY(QToolTip::text().contains(QStringLiteral("&lt;b&gt;Costs&lt;/b&gt;")));
        QToolTip::hideText();
        // Another tile has no tooltip.
        const std::unique_ptr<KKpiTile> other(dxKpiTile(DxKpiLook{faces("{}")[0], false, {}, {}}));
        other->resize(200, DxKpiLook::kHeight);
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        QHelpEvent none(QEvent::ToolTip, at, other->mapToGlobal(at));
        QApplication::sendEvent(other.get(), &none);
        QVERIFY(QToolTip::text().isEmpty());
    }

    // --- on the screen -------------------------------------------------------------------

    void brakedWall()
    {
        KDxBoardEnv env(QSize(1920, 1080),
                        kFixture(QStringLiteral("automation_board/braked.json")));
        DxV2Screen *screen = env.open();
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_fixed")));
        auto *alert = screen->findChild<DxAlertBanner *>(QStringLiteral("dx2_alert"));
        QVERIFY(alert);
        // The brake's text, red, although two sources are stale too.
        QCOMPARE(alert->face().tone, kRed);
        QCOMPARE(alert->label()->text(), QStringLiteral("k_freio"));
        QCOMPARE(alert->label()->textFormat(), Qt::PlainText);
        auto *strip = screen->findChild<DxKpiStrip *>(QStringLiteral("dx2_kpis"));
        QVERIFY(strip);
        QCOMPARE(strip->columns(), 8);
        QCOMPARE(strip->tiles().size(), 8);
        QVERIFY(strip->looks()[7].face.bad);
        QCOMPARE(strip->looks()[7].face.sub, QStringLiteral("k_freio · Codex 37%"));
        // The wide wall: full tiles with their sparklines; the banner stands above the strip.
        QCOMPARE(strip->tiles()[0]->height(), 86);
        QVERIFY(strip->looks()[0].drawsSpark());
        QVERIFY(alert->mapTo(screen, QPoint(0, alert->height())).y() <=
                strip->mapTo(screen, QPoint(0, 0)).y());
        // The brake lifted, the stale sources show amber.
        QByteArray next = env.snapshot;
        next.replace(R"("freio":true)", R"("freio":false)");
        QVERIFY(env.reload(next));
        alert = screen->findChild<DxAlertBanner *>(QStringLiteral("dx2_alert"));
        QVERIFY(alert);
        QCOMPARE(alert->face().tone, kAmber);
        QCOMPARE(alert->label()->text(), QStringLiteral("stale_src"));
        QVERIFY(!screen->findChild<DxKpiStrip *>()->looks()[7].face.bad);
    }

    void layoutsOfTheStrip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tileHeight");
        QTest::addColumn<bool>("spark");
        QTest::newRow("compact wall") << QSize(1440, 900) << 8 << 74 << false;
        QTest::newRow("scrolling, wide") << QSize(1100, 900) << 4 << 86 << true;
        QTest::newRow("scrolling, narrow") << QSize(420, 860) << 2 << 86 << true;
    }
    void layoutsOfTheStrip()
    {
        QFETCH(QSize, size);
        QFETCH(int, columns);
        QFETCH(int, tileHeight);
        QFETCH(bool, spark);
        KDxBoardEnv env(size, kFixture(QStringLiteral("automation_board/braked.json")));
        DxV2Screen *screen = env.open();
        auto *strip = screen->findChild<DxKpiStrip *>(QStringLiteral("dx2_kpis"));
        QVERIFY(strip);
        QCOMPARE(strip->columns(), columns);
        QVERIFY(strip->width() <= screen->currentLayout().width);
        QCOMPARE(strip->tiles()[0]->height(), tileHeight);
        QCOMPARE(strip->looks()[0].drawsSpark(), spark);
        QCOMPARE(strip->height(), strip->heightForWidth(strip->width()));
    }

    void noBannerOnAQuietDay()
    {
        KDxBoardEnv env(QSize(1000, 860), R"({"generated_at":1,"kpis":{"running":2}})");
        DxV2Screen *screen = env.open();
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("dx2_alert")));
        auto *strip = screen->findChild<DxKpiStrip *>(QStringLiteral("dx2_kpis"));
        QVERIFY(strip);
        QCOMPARE(strip->looks()[0].face.figure, QStringLiteral("2"));
    }
};

QTEST_MAIN(TstDxV2Kpis)
#include "tst_dx_v2_kpis.moc"
