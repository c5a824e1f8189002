// The dashboard's now panel: which tasks it lists and in what order, what a card and a row
// show, the glyph text's marks, the bar, and the wall layout's two lists keeping their places
// across snapshots; against the loopback server.
#include "dx_board_env.h"

#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "ui/theme/chip_style.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace area::automation_board;

namespace {

// The task list goes into the text unparsed, so a row can send a value of the wrong type. Empty
// bytes leave the key out altogether, which is a different case from sending an empty list. The
// one machine, m1, gives the panel an id to resolve to a name.
QByteArray snapshotWith(const QByteArray &tasks)
{
    return "{\"generated_at\":" + QByteArray::number(KDxBoardEnv::kWall) + ",\"day0\":1746975600" +
           (tasks.isEmpty() ? QByteArray() : ",\"tasks\":" + tasks) +
           ",\"machines\":[{\"id\":\"m1\",\"name\":\"Mac Studio 01\"}]}";
}

// The text must parse to a JSON object, because the parse result is dereferenced without a check.
kjson::Object task(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Builds a card's face from records alone, with no window or server. The text table is empty, so
// labels come out as their keys, such as t_eta. The clock is a parameter, so times can be placed
// exactly around now.
DxCardFace cardOf(const QByteArray &json, qint64 now = KDxBoardEnv::kWall)
{
    const DxText t(QStringLiteral("en"), {});
    const kjson::Object snapshot =
        kjson::parse(QByteArray(R"({"machines":[{"id":"m1","name":"Mac Studio 01"}]})"))
            ->as_object();
    return DxCardFace::of(DxTaskRecord::fromJson(task(json)), DxV2Page::fromJson(snapshot).machines,
                          t, DxRules(t), DxFmt(QStringLiteral("en"), t), now);
}

// Drops the colours and keeps the order, so a comparison also fixes the sequence of the chips.
QStringList chipTexts(const DxCardFace &face)
{
    QStringList out;
    for (const auto &[text, color] : face.chips)
        out.append(text);
    return out;
}

// Returns a marker text where a lookup fails, so a failed comparison tells a missing widget from a
// widget without a label, and no null pointer is followed.
QString labelIn(QWidget *root, const char *name)
{
    QWidget *w = root->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        return QStringLiteral("<none>");
    auto *label = w->findChild<QLabel *>();
    return label ? label->text() : QStringLiteral("<no label>");
}

// Unlike labelIn, the named widget is itself the chip, so its text is read directly.
QString chipIn(QWidget *root, const char *name)
{
    auto *chip = root->findChild<KChipLabel *>(QString::fromLatin1(name));
    return chip ? chip->text() : QStringLiteral("<none>");
}

} // namespace

// Some slots check faces and glyph runs as plain values; others open the whole screen and read its
// widgets. Each slot that needs an environment makes its own, so no window or snapshot carries
// over from one test to the next.
class TstDxV2Now : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The board's chips (a run's state, an account's kind) through the chip painter: the same
    // pixels as the pill the board drew itself, outlined and solid, at whole and fractional
    // places, in Latin and Japanese letters.
    void chipsPaintAsTheyDid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("outlined") << QStringLiteral("running") << false << QPointF(2, 2);
        QTest::newRow("solid") << QStringLiteral("failed") << true << QPointF(2, 2);
        // A place off the pixel grid changes the antialiased edges, so a painter that rounded its
        // position would differ here while passing at (2, 2).
        QTest::newRow("fraction") << QStringLiteral("queued") << false << QPointF(3.5, 2.25);
        QTest::newRow("solid fraction") << QStringLiteral("ok") << true << QPointF(2.4, 3.6);
        QTest::newRow("japanese") << QStringLiteral("実行中") << false << QPointF(2.75, 2.5);
        QTest::newRow("wide") << QStringLiteral("waiting for the nightly account sync") << false
                              << QPointF(2.5, 2);
    }
    void chipsPaintAsTheyDid()
    {
        QFETCH(QString, text);
        QFETCH(bool, solid);
        QFETCH(QPointF, at);
        const QStringList families{QStringLiteral("DejaVu Sans")};
        const QRgb color = 0xFF2563EB;
        // Both painters get this same box, so the comparison covers the painting and not the
        // measured size.
        const QRectF box(at, dxChipSize(text, families));
        // The 8 spare pixels hold the offset of the chip; the largest offset used is 3.6, so the
        // right and bottom edges are not cut off.
        QImage before(box.size().toSize() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        // Kept to prove that the reference drew something: two images left white would also
        // compare equal.
        const QImage blank = before;
        QImage after = before;
        {
            // As the board drew it: a pill half a pixel inside, the text 7 from the ends.
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            // A pen 1 wide straddles its path, so the half pixel inset keeps the whole outline
            // within the box.
            const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
            QColor ground = QColor::fromRgba(color);
            // A solid pill has no outline and a full ground; an outlined one has a line in the
            // colour over a ground of the same colour at a tenth of its opacity.
            if (solid) {
                p.setPen(Qt::NoPen);
            } else {
                p.setPen(QPen(QColor::fromRgba(color), 1));
                ground.setAlphaF(0.10f);
            }
            p.setBrush(ground);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            QFont font;
            font.setFamilies(families);
            font.setPixelSize(11);
            font.setWeight(QFont::DemiBold);
            p.setFont(font);
            // On a solid ground the letters are dark, since text in the pill's own colour would
            // vanish.
            p.setPen(solid ? QColor::fromRgba(0xFF04101C) : QColor::fromRgba(color));
            p.drawText(box.adjusted(7, 1, -7, -1), Qt::AlignCenter, text);
        }
        {
            // Each painter lives in its own block, so it has finished with its image before the
            // two are compared.
            QPainter p(&after);
            dxPaintChip(p, box, text, color, families, solid);
        }
        QVERIFY(before != blank);
        QCOMPARE(after, before);
    }

    void emptyPanel_data()
    {
        QTest::addColumn<QByteArray>("tasks");
        QTest::newRow("no tasks") << QByteArray();
        QTest::newRow("tasks not a list") << QByteArray(R"("x")");
        // A finished task belongs to neither list, and the bare 7 is no object, so both lists stay
        // empty.
        QTest::newRow("only finished") << QByteArray(R"([{"name":"a","state":"done"},7])");
    }
    void emptyPanel()
    {
        QFETCH(QByteArray, tasks);
        KDxBoardEnv env(QSize(420, 860), snapshotWith(tasks));
        DxV2Screen *screen = env.open();
        QWidget *panel = screen->findChild<QWidget *>(QStringLiteral("dx2_now"));
        QVERIFY(panel);
        QCOMPARE(labelIn(panel, "dx2_now_empty"), QStringLiteral("empty_running"));
        QCOMPARE(labelIn(panel, "dx2_queue_empty"), QStringLiteral("empty_queue"));
        // An empty list still has its count chip, reading 0.
        QCOMPARE(chipIn(panel, "dx2_now-count"), QStringLiteral("0"));
        QCOMPARE(chipIn(panel, "dx2_queue-count"), QStringLiteral("0"));
    }

    void listsAndOrder()
    {
        // The tasks are sent out of order on purpose of the check: waiting ones come before
        // running ones, position 3 before 1, and the older start before the newer, so passing the
        // list through unchanged would fail.
        KDxBoardEnv env(
            QSize(420, 860),
            snapshotWith(R"([{"name":"q3","state":"queue","queue_pos":3},)"
                         R"({"name":"q0","state":"paused"},)"
                         R"({"name":"q1","state":"quota","queue_pos":1,"priority":true},)"
                         R"({"name":"old","state":"running","started":100},)"
                         R"({"name":"new","state":"stale","started":200},)"
                         R"({"name":"gone","state":"failed"}])"));
        DxV2Screen *screen = env.open();
        QWidget *panel = screen->findChild<QWidget *>(QStringLiteral("dx2_now"));
        QVERIFY(panel);
        auto *cards = panel->findChild<DxNowList *>(QStringLiteral("dx2_now_cards"));
        auto *rows = panel->findChild<DxNowList *>(QStringLiteral("dx2_now_rows"));
        QVERIFY(cards && rows);
        QStringList cardIds;
        for (const DxNowItem &i : cards->items())
            cardIds.append(i.id);
        // The latest start comes first: 200 before 100. A stale task still counts as running, and
        // an id is the task's name behind "task:".
        QCOMPARE(cardIds, (QStringList{"task:new", "task:old"}));
        QStringList positions;
        QStringList ids;
        for (const DxNowItem &i : rows->items()) {
            positions.append(i.pos);
            ids.append(i.id);
        }
        // Positions rise, and the paused task, which has none, comes last with a dot in place of a
        // number.
        QCOMPARE(positions, (QStringList{"1", "3", "·"}));
        QCOMPARE(ids, (QStringList{"task:q1", "task:q3", "task:q0"}));
        QCOMPARE(rows->items().front().text, QStringLiteral("★ q1"));
        // The two counts add up to 5 of the 6 tasks sent, because the failed one is in neither
        // list.
        QCOMPARE(chipIn(panel, "dx2_now-count"), QStringLiteral("2"));
        QCOMPARE(chipIn(panel, "dx2_queue-count"), QStringLiteral("3"));
        // Every item has its tap target, named by its title, and a row opens its task.
        for (const char *id : {"task:new", "task:old", "task:q1", "task:q3", "task:q0"}) {
            auto *tap = panel->findChild<DxTap *>(QStringLiteral("dx2_open_") + id);
            QVERIFY2(tap, id);
            // A target with an empty geometry could be found by name and still not be reachable
            // with a pointer.
            QVERIFY(!tap->geometry().isEmpty());
        }
        QTest::keyClick(panel->findChild<DxTap *>(QStringLiteral("dx2_open_task:q3")),
                        Qt::Key_Space);
        // The key press has to take effect before the drawers are counted, so the test waits here.
        QVERIFY(kSettle());
        QCOMPARE(env.drawers(), 1);
        // The drawer is keyed by the bare task name, without the "task:" that the list item
        // carries.
        QCOMPARE(env.drawer()->key(), QStringLiteral("q3"));
    }

    void cardChips_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<uint>("accent");
        // The account gives both the chip and the accent; a plain running state adds no chip,
        // since being on a card already says it.
        QTest::newRow("running, no chip of its state")
            << QByteArray(R"({"name":"a","state":"running","account":"Contact"})")
            << QStringList{"Contact"} << uint(DxC::acc(QStringLiteral("Contact")));
        QTest::newRow("stale carries its state") << QByteArray(R"({"name":"a","state":"stale"})")
                                                 << QStringList{"stale"} << uint(0xFFFF9A5C);
        // The model name yields two chips here, the runner and the model itself, and the runner
        // decides the accent.
        QTest::newRow("codex by model")
            << QByteArray(R"({"name":"a","state":"running","model":"gpt-5-codex"})")
            << QStringList{"Codex", "gpt-5-codex"} << uint(0xFF3DFFA8);
        QTest::newRow("claude- dropped")
            << QByteArray(R"({"name":"a","state":"running","model":"claude-m3"})")
            << QStringList{"m3"} << uint(0xFF3EE6FF);
        QTest::newRow("Claude- kept")
            << QByteArray(R"({"name":"a","state":"running","model":"Claude-m3"})")
            << QStringList{"Claude-m3"} << uint(0xFF3EE6FF);
        // Dropping the prefix from "claude-" leaves nothing, so the tag stands in for the model.
        QTest::newRow("model tag when no model")
            << QByteArray(R"({"name":"a","state":"running","model":"claude-","model_tag":"x"})")
            << QStringList{"x"} << uint(0xFF3EE6FF);
        // The id m1 resolves to its name and slot 2 is appended. In the next row the id is unknown
        // and is shown as sent, and slot 0 adds no suffix.
        QTest::newRow("machine with slot")
            << QByteArray(R"({"name":"a","state":"running","machine":"m1","slot":2})")
            << QStringList{"Mac Studio 01-2"} << uint(0xFF3EE6FF);
        QTest::newRow("unknown machine, no slot")
            << QByteArray(R"({"name":"a","state":"running","machine":"zz","slot":0})")
            << QStringList{"zz"} << uint(0xFF3EE6FF);
    }
    void cardChips()
    {
        QFETCH(QByteArray, task);
        QFETCH(QStringList, chips);
        QFETCH(uint, accent);
        const DxCardFace face = cardOf(task);
        QCOMPARE(chipTexts(face), chips);
        QCOMPARE(uint(face.accent), accent);
        // The state's chip comes last and has the same colour as the accent of a stale card.
        if (chips.contains(QStringLiteral("stale")))
            QCOMPARE(uint(face.chips.last().second), uint(0xFFFF9A5C));
    }

    void cardTimesAndBar()
    {
        const qint64 now = KDxBoardEnv::kWall;
        const DxText t(QStringLiteral("en"), {});
        const DxFmt f(QStringLiteral("en"), t);
        // Not started, due ahead: the time text starts with the separator.
        DxCardFace face = cardOf("{\"name\":\"a\",\"state\":\"running\",\"eta_at\":" +
                                 QByteArray::number(now + 600) + "}");
        QCOMPARE(face.time, QStringLiteral(" · t_eta"));
        // Past due: only the elapsed part.
        face = cardOf(
            "{\"name\":\"a\",\"state\":\"running\",\"started\":" + QByteArray::number(now - 120) +
            ",\"eta_at\":" + QByteArray::number(now - 1) + "}");
        QCOMPARE(face.time, f.dur(120));
        // The percent and the bar.
        QCOMPARE(cardOf(R"({"name":"a","state":"running","progress_pct":0})").pct.value_or(-1), 0);
        // Zero percent still fills 2% of the bar, so a task that has just begun shows a sliver.
        QCOMPARE(DxNowList::barShare(0), 0.02);
        // The card keeps 150 as sent, and the limit applies only to the bar's share. The fallback
        // of -1 keeps a missing percent from passing as 0.
        QCOMPARE(cardOf(R"({"name":"a","state":"running","progress_pct":150})").pct.value_or(-1),
                 150);
        QCOMPARE(DxNowList::barShare(150), 1.0);
        // With neither a percent nor times to estimate one from, the card has no percent at all,
        // which differs from 0.
        QVERIFY(!cardOf(R"({"name":"a","state":"running"})").pct);
        // The progress line falls back on what the task does now.
        QCOMPARE(cardOf(R"({"name":"a","state":"running","now":"building"})").progress,
                 QStringLiteral("building"));
    }

    void barIsPaintedToItsShare()
    {
        KDxBoardEnv env(QSize(420, 860),
                        snapshotWith(R"([{"name":"z","state":"running","progress_pct":0},)"
                                     R"({"name":"f","state":"running","progress_pct":150}])"));
        DxV2Screen *screen = env.open();
        auto *cards = screen->findChild<DxNowList *>(QStringLiteral("dx2_now_cards"));
        QVERIFY(cards);
        const QImage image = cards->grab().toImage();
        // The item's rectangles are in logical pixels and the grabbed image is in device pixels,
        // so each sample point is scaled by this ratio.
        const qreal dpr = image.devicePixelRatio();
        for (const DxNowItem &item : cards->items()) {
            QVERIFY(item.pct);
            const QRectF bar = item.barRect;
            const double share = DxNowList::barShare(*item.pct);
            const double y = bar.center().y();
            // Samples the middle of the filled part. At a share of 0.02 that is 1% of the width
            // from the left end; at 1.0 it is the centre of the bar.
            const QColor inFill = image.pixelColor(
                QPointF(bar.left() + bar.width() * share * 0.5, y).toPoint() * dpr);
            // The accent (cyan for a running task without account) fills up to the share.
            QVERIFY2(inFill.blue() > 150 && inFill.green() > 150,
                     qPrintable(inFill.name(QColor::HexArgb)));
            // A full bar has no unfilled part to sample. For the share of 0.02 the middle of the
            // bar lies well past the fill and must show the darker track.
            if (share < 1) {
                const QColor beyond =
                    image.pixelColor(QPointF(bar.left() + bar.width() * 0.5, y).toPoint() * dpr);
                QVERIFY2(beyond.green() < 120, qPrintable(beyond.name(QColor::HexArgb)));
            }
        }
    }

    void rows_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chip");
        // Waiting in the queue is what the list itself means, so a plain queue state gives no
        // chip.
        QTest::newRow("queue without reason")
            << QByteArray(R"({"name":"a","state":"queue","queue_pos":2})") << "2"
            << "a"
            << "";
        // The title wins over the name, the reason becomes the chip, and a missing position shows
        // as a dot.
        QTest::newRow("queue with reason")
            << QByteArray(R"({"name":"a","title":"T","state":"queue","reason":"slots"})") << "·"
            << "T"
            << "slots";
        // A priority sent as the number 1 counts as set, and a state other than queue is named in
        // the chip.
        QTest::newRow("quota shows its state")
            << QByteArray(R"({"name":"a","state":"quota","priority":1})") << "·"
            << "★ a"
            << "quota";
    }
    void rows()
    {
        QFETCH(QByteArray, task);
        QFETCH(QString, pos);
        QFETCH(QString, text);
        QFETCH(QString, chip);
        const DxText t(QStringLiteral("en"), {});
        const DxRowFace row =
            DxRowFace::ofTask(DxTaskRecord::fromJson(kjson::parse(task)->as_object()), DxRules(t));
        QCOMPARE(row.pos, pos);
        QCOMPARE(row.text, text);
        // A row without a trailing chip compares as an empty text, matching the empty column in
        // the data.
        QCOMPARE(row.trailing ? row.trailing->first : QString(), chip);
    }

    void glyphRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("plain") << "plain" << QStringList{"t:plain"};
        QTest::newRow("star") << "★ Title" << QStringList{"i:star", "t: Title"};
        // Neighbouring marks become separate icon runs with no empty text runs between them.
        QTest::newRow("all marks")
            << "↻✓✗⚙★" << QStringList{"i:autorenew", "i:check", "i:close", "i:settings", "i:star"};
        // The selector U+FE0F after the gear keeps it as text, joined to the words that follow it.
        QTest::newRow("gear with selector")
            << QStringLiteral("⚙\uFE0F ok") << QStringList{QStringLiteral("t:⚙\uFE0F ok")};
        // A selector after an ordinary letter stays in the text run and does not stop the next
        // mark from becoming an icon.
        QTest::newRow("mixed") << "a✓b\uFE0F✗"
                               << QStringList{"t:a", "i:check", "t:b\uFE0F", "i:close"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void glyphRuns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, runs);
        QStringList got;
        // A run is either an icon or a text; an empty icon name marks it as text.
        for (const DxGlyphRun &r : dxGlyphRuns(text))
            got.append(r.icon.isEmpty() ? QStringLiteral("t:") + r.text
                                        : QStringLiteral("i:") + r.icon);
        QCOMPARE(got, runs);
    }

    void glyphTextDrawsIconsInItsColour()
    {
        QStringList fam{QStringLiteral("DejaVu Sans")};
        const DxStyle style = dxTs(fam, 12, 0xFFFF0000);
        QImage image(80, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            dxPaintGlyphText(p, QRectF(0, 0, 80, 20), QStringLiteral("★"), style);
        }
        // The star is 13 wide at the start of the line, in the style's red.
        int red = 0;
        for (int x = 0; x < 13; ++x) {
            for (int y = 0; y < 20; ++y) {
                const QColor c = image.pixelColor(x, y);
                // The thresholds skip the faint antialiased edge and count only pixels that are
                // clearly red.
                if (c.alpha() > 128 && c.red() > 200 && c.green() < 60)
                    ++red;
            }
        }
        QVERIFY2(red > 10, qPrintable(QString::number(red)));
        // Column 40 is the middle of the 80 wide area, so a star that was centred or stretched
        // would leave paint here.
        for (int y = 0; y < 20; ++y)
            QCOMPARE(image.pixelColor(40, y).alpha(), 0);
    }

    void wallListsKeepTheirPlaces()
    {
        QByteArray tasks = "[";
        for (int i = 0; i < 40; ++i) {
            tasks += "{\"name\":\"r" + QByteArray::number(i) +
                     "\",\"state\":\"running\",\"title\":\"A long running task\",\"started\":" +
                     QByteArray::number(1000 + i) + "},";
            tasks += "{\"name\":\"q" + QByteArray::number(i) + "\",\"state\":\"queue\"},";
        }
        // Removes the comma after the last task, which JSON does not allow.
        tasks.chop(1);
        tasks += "]";
        KDxBoardEnv env(QSize(1440, 900), snapshotWith(tasks));
        DxV2Screen *screen = env.open();
        QVERIFY(screen->currentLayout().fixed);
        for (const char *key : {"now-scroll", "queue-scroll"}) {
            auto *area = screen->findChild<QScrollArea *>(QString::fromLatin1(key));
            QVERIFY2(area, key);
            // The scroll range must exceed 60, or the bar would clamp the value set below and the
            // later comparison would fail for the wrong reason.
            QVERIFY2(area->verticalScrollBar()->maximum() > 60, key);
            area->verticalScrollBar()->setValue(60);
        }
        QVERIFY(env.reload());
        kDrainEvents();
        for (const char *key : {"now-scroll", "queue-scroll"}) {
            // The area is looked up again after the reload, so the check covers whichever widget
            // has the name now.
            auto *area = screen->findChild<QScrollArea *>(QString::fromLatin1(key));
            QVERIFY2(area, key);
            QCOMPARE(area->verticalScrollBar()->value(), 60);
        }
        // Running cards take about twice the height of the queue's list.
        auto *now = screen->findChild<QScrollArea *>(QStringLiteral("now-scroll"));
        auto *queue = screen->findChild<QScrollArea *>(QStringLiteral("queue-scroll"));
        // The 3 pixels allow for rounding: 600 against 299 differs from double by 2 and passes.
        QVERIFY(std::abs(now->height() - 2 * queue->height()) <= 3);
    }
};

// Supplies main with an application object, which the widget tests need. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstDxV2Now)
#include "tst_dx_v2_now.moc"
