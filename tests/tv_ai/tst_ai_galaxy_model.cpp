// The knowledge galaxy's model build: determinism, galaxy shapes and dust by quality, the core,
// link strengths and buckets, the empty universe, payloads of the wrong shape, and the sample
// company's boot answer.
#include "test_support.h"

#include "handlers/ai_galaxy.h"
#include "kits/tv_ai/ai_galaxy_model.h"
#include "kits/tv_ai/ai_kit.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace aigalaxy;

namespace {

// Positions in these arrays matter: a node names its vault by index into vaults, and a link names
// its two ends by index into nodes, so the order of push_back calls in a test fixes the numbers it
// must use later.
struct Payload {
    kjson::Array vaults;
    kjson::Array nodes;
    kjson::Array links;
};

kjson::Value vault(const QString &key, const QString &color = QStringLiteral("#38bdf8"))
{
    kjson::Object out;
    out["key"] = kjson::jstr(key);
    out["color"] = kjson::jstr(color);
    return out;
}

// A node is a positional list: id, vault index, title, weight, time, level. The vault index is a
// kjson::Value rather than an int so that a test can also put text there.
kjson::Value node(const QString &id, kjson::Value vaultIndex, double weight, int level,
                  double time = 0)
{
    kjson::Array out;
    out.push_back(kjson::jstr(id));
    out.push_back(std::move(vaultIndex));
    out.push_back(kjson::jstr(QStringLiteral("Note ") + id));
    out.push_back(weight);
    out.push_back(time);
    out.push_back(level);
    return out;
}

// Both ends are kjson::Value for the same reason: the failure rows pass text or a negative number
// where a note index belongs.
kjson::Value link(kjson::Value a, kjson::Value b)
{
    kjson::Array out;
    out.push_back(std::move(a));
    out.push_back(std::move(b));
    return out;
}

// Vault "v<g>" gets counts[g] plain notes, ids "g<g>n<k>".
Payload withCounts(const std::vector<int> &counts)
{
    Payload p;
    // Note indices run on across vaults. With counts {3, 2}, vault 0 holds notes 0 to 2 and vault
    // 1 holds notes 3 and 4. Weights restart at 0 in each vault (k % 50), and level 0 leaves every
    // note plain, so no core or hub arises.
    for (std::size_t g = 0; g < counts.size(); ++g) {
        p.vaults.push_back(vault(QStringLiteral("v%1").arg(g)));
        for (int k = 0; k < counts[g]; ++k)
            p.nodes.push_back(node(QStringLiteral("g%1n%2").arg(g).arg(k), int(g), k % 50, 0));
    }
    return p;
}

BuildInput inputOf(const Payload &p, int quality = 2)
{
    // The arrays are copied into shared constant ones, so one Payload can be built several times,
    // or changed between builds, without touching an earlier input.
    BuildInput in;
    in.vaults = std::make_shared<const kjson::Array>(p.vaults);
    in.nodes = std::make_shared<const kjson::Array>(p.nodes);
    in.links = std::make_shared<const kjson::Array>(p.links);
    in.quality = quality;
    return in;
}

Payload samplePayload(const QString &lang)
{
    // The sample passes through JSON text to turn Qt's objects into kjson values. The three lists
    // are copied out by dereferencing, since the parsed object dies with this function; the boot
    // answer must therefore hold all three as lists.
    const QJsonObject boot = kSampleAiGalaxyBoot(lang);
    const kjson::Object parsed =
        kjson::parse(QJsonDocument(boot).toJson(QJsonDocument::Compact))->as_object();
    return {*kjson::arr(kjson::at(parsed, "vaults")), *kjson::arr(kjson::at(parsed, "nodes")),
            *kjson::arr(kjson::at(parsed, "links"))};
}

} // namespace

// QCOMPARE and QVERIFY leave the running slot at the first failure. Size checks placed before a
// loop or an index therefore guard the element accesses after them.
class TstAiGalaxyModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void samePayloadSameUniverse()
    {
        const Payload p = samplePayload(QStringLiteral("en"));
        const Model a = _build(inputOf(p));
        const Model b = _build(inputOf(p));
        QCOMPARE(a.noteCount, 4000);
        QCOMPARE(a.polar, b.polar);
        QCOMPARE(a.colors, b.colors);
        QCOMPARE(a.sizes, b.sizes);
        QCOMPARE(a.linkAlpha, b.linkAlpha);
        QCOMPARE(a.linkOrder, b.linkOrder);
        QCOMPARE(a.bucketKeys, b.bucketKeys);
        QCOMPARE(a.skyPos, b.skyPos);
        QCOMPARE(a.galaxies.size(), b.galaxies.size());
        for (std::size_t g = 0; g < a.galaxies.size(); ++g) {
            QCOMPARE(a.galaxies[g].cx, b.galaxies[g].cx);
            QCOMPARE(a.galaxies[g].rot, b.galaxies[g].rot);
            QCOMPARE(a.galaxies[g].hubs, b.galaxies[g].hubs);
        }
        // A lower quality keeps every note where it was and the first dust of each galaxy.
        const Model low = _build(inputOf(p, 0));
        // Each slot owns three consecutive values in polar, so the first 3 * noteCount entries are
        // exactly the notes. They must match between quality 0 and quality 2.
        for (int j = 0; j < 3 * a.noteCount; ++j)
            QCOMPARE(low.polar[std::size_t(j)], a.polar[std::size_t(j)]);
        // Slots are laid out as notes, then kSpareSlots reserved ones, then dust. This is the
        // offset of the first dust star's first value, the same in both models because quality
        // changes only the dust after it.
        const std::size_t dust = std::size_t(3 * (a.noteCount + kSpareSlots));
        QCOMPARE(low.polar[dust], a.polar[dust]);
        QVERIFY(low.dustCount < a.dustCount);
        QCOMPARE(low.skyCount(), 1100);
    }

    // Qt Test calls the slot with the _data suffix first, then runs its namesake once per row. A
    // dust value of -1 means the row checks only the shape; the 250 and 251 rows pin the exact
    // count at which a galaxy goes from two arms to three.
    void galaxyShapesAndDustByQuality_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("arms");
        QTest::addColumn<int>("dust");
        QTest::newRow("empty low") << 0 << 0 << 2 << 42;
        QTest::newRow("empty mid") << 0 << 1 << 2 << 116;
        QTest::newRow("empty high") << 0 << 2 << 2 << 270;
        QTest::newRow("250") << 250 << 2 << 2 << -1;
        QTest::newRow("251") << 251 << 2 << 3 << -1;
        QTest::newRow("1350 low") << 1350 << 0 << 3 << 110;
        QTest::newRow("1350 mid") << 1350 << 1 << 3 << 300;
        QTest::newRow("1350 high") << 1350 << 2 << 3 << 700;
    }
    void galaxyShapesAndDustByQuality()
    {
        QFETCH(int, count);
        QFETCH(int, quality);
        QFETCH(int, arms);
        QFETCH(int, dust);
        const Model m = _build(inputOf(withCounts({count}), quality));
        QCOMPARE(int(m.galaxies.size()), 1);
        const Gal &g = m.galaxies[0];
        QCOMPARE(g.arms, arms);
        QCOMPARE(g.count, count);
        // An empty vault still gets a galaxy, of radius 70. For 1350 notes the root is about
        // 36.74, giving a radius of about 386.
        QCOMPARE(g.radius, std::sqrt(double(count)) * 8.6 + 70);
        // -1 stands for no core, as expected here because withCounts gives each note level 0.
        QCOMPARE(g.core, -1);
        if (dust >= 0)
            QCOMPARE(m.dustCount, dust);
        QCOMPARE(m.slotCount(), count + kSpareSlots + m.dustCount);
        QCOMPARE(int(m.colors.size()), m.slotCount());
        QCOMPARE(int(m.polar.size()), 3 * m.slotCount());
        // Dust is never pulled in; every dust star belongs to the galaxy.
        for (int s = count + kSpareSlots; s < m.slotCount(); ++s) {
            QCOMPARE(int(m.galaxyOf[std::size_t(s)]), 0);
            // The first of a slot's three values is its distance from the galaxy's centre. Dust
            // may reach slightly past the rim, for example 72.8 in an empty galaxy of radius 70;
            // the 1e-9 absorbs rounding.
            QVERIFY(m.polar[3 * std::size_t(s)] <= 1.04 * g.radius + 1e-9);
        }
    }

    void coreHubsAndNotesOfOneVault()
    {
        // Indices used below: root is 0, hubA 1, hubB 2, and n0 to n7 are 3 to 10. Level 2 makes
        // the core and level 1 a hub.
        Payload p;
        p.vaults.push_back(vault(QStringLiteral("sales")));
        p.nodes.push_back(node("root", 0, 5000, 2));
        p.nodes.push_back(node("hubA", 0, 900, 1));
        p.nodes.push_back(node("hubB", 0, 900, 1));
        for (int k = 0; k < 8; ++k)
            p.nodes.push_back(node(QStringLiteral("n%1").arg(k), 0, 10, 0));
        p.links.push_back(link(1, 2)); // equal weights: neither is the other's parent
        for (int k = 0; k < 8; ++k)
            p.links.push_back(link(3 + k, 1));
        const Model m = _build(inputOf(p));
        const Gal &g = m.galaxies[0];
        QCOMPARE(g.core, 0);
        QCOMPARE(m.polar[0], 0.0);
        QCOMPARE(m.polar[1], 0.0);
        QCOMPARE(m.polar[2], 0.0);
        QCOMPARE(m.sizes[0], 16.0);
        QCOMPARE(m.brightness[0], 1.6);
        QCOMPARE(g.hubs, (std::vector<int>{1, 2}));
        // hubA gathers 8 notes: one cluster of spread min(√8 · 2.7 + 5, 0.3 R).
        QCOMPARE(int(g.clusters.size()), 1);
        QCOMPARE(g.clusters[0].first, 1);
        // The first term is about 7.64 + 5 = 12.64. With 11 notes the radius formula gives about
        // 98.5, so the 0.3 R limit is near 29.6 and does not take effect here.
        QCOMPARE(g.clusters[0].second, std::min(std::sqrt(8.0) * 2.7 + 5, 0.3 * g.radius));
        // Both hubs lie on the arms (no parent), at least 0.2 R out.
        QVERIFY(m.polar[3] >= 0.2 * g.radius - 1e-9);
        QVERIFY(m.polar[6] >= 0.2 * g.radius - 1e-9);
        // Notes of a hub get sizes and brightness from their weight.
        QCOMPARE(m.sizes[3], std::min(std::sqrt(10.0) * 0.9 + 1.9, 10.0));
        // The two formulas are checked on either side of their caps. Weight 10 gives a size of
        // about 4.75, under the cap of 10, while log2(901) / 6 is about 1.64, so hubA's brightness
        // stops at 0.9 + 0.9 = 1.8.
        QCOMPARE(m.brightness[1], 0.9 + std::min(std::log2(901.0) / 6, 0.9));
        // Spare slots stay empty.
        QCOMPARE(m.ids[std::size_t(m.noteCount)], QString());
        QCOMPARE(m.sizes[std::size_t(m.noteCount)], 0.0);
    }

    void crossGalaxyLinkCountsHalf()
    {
        // Notes 0, 1 and 2 have weights 0, 1 and 2; notes 3 and 4 have 0 and 1. The crossing link
        // is added first on purpose of the order check below: its bucket sorts after that of the
        // inner link.
        Payload p = withCounts({3, 2});
        p.links.push_back(link(3, 0)); // galaxy 1 → galaxy 0
        p.links.push_back(link(0, 1)); // inside galaxy 0
        const Model m = _build(inputOf(p));
        const double w = std::max(m.weights[3], m.weights[0]);
        // The heavier end sets the strength. Both ends weigh 0 here, so the logarithm is 0 and the
        // result is 1 * 0.5 = 0.5. The inner link has a heavier end of 1, which gives 1 / (1 + 1 /
        // 2.6), about 0.722.
        const double cross = 1 / (1 + std::log2(w + 1) / 2.6) * 0.5 * 1.0; // √(90/1) ≥ 1
        QCOMPARE(m.linkAlpha[0], float(cross));
        const double inside = 1 / (1 + std::log2(std::max(m.weights[0], m.weights[1]) + 1.0) / 2.6);
        QCOMPARE(m.linkAlpha[1], float(inside));
        // Its bucket is that of its first note's galaxy (1), the inner one galaxy 0's.
        const int crossBucket = 1 * 4 + int(std::floor(std::min(cross * 3, 2.999)));
        const int innerBucket = 0 * 4 + int(std::floor(std::min(inside * 3, 2.999)));
        QCOMPARE(m.bucketKeys, (std::vector<std::int32_t>{innerBucket, crossBucket}));
        QCOMPARE(m.linkOrder, (std::vector<std::int32_t>{1, 0}));
        // bucketStart has one entry more than bucketKeys. Bucket i covers linkOrder from
        // bucketStart[i] up to, but not including, bucketStart[i + 1].
        QCOMPARE(m.bucketStart, (std::vector<std::int32_t>{0, 1, 2}));
        // The phase comes from a hash of both ids joined in the link's own direction, reduced to
        // thousandths below 1. It therefore depends on the ids and not on the link's position in
        // the list.
        const float phase = float((aiHashStr("g1n0g0n0") % 1000) / 1000.0);
        QCOMPARE(m.linkPhase[0], phase);
    }

    void emptyUniverseHasOnlySpareSlotsAndSky()
    {
        const Model m = _build(inputOf(Payload{}));
        QCOMPARE(m.noteCount, 0);
        QCOMPARE(m.dustCount, 0);
        QCOMPARE(m.slotCount(), kSpareSlots);
        QVERIFY(m.galaxies.empty());
        QVERIFY(m.linkOrder.empty());
        QVERIFY(m.bucketKeys.empty());
        // Even with no buckets the closing entry remains, so a reader that takes pairs of
        // neighbouring starts needs no special case.
        QCOMPARE(m.bucketStart, (std::vector<std::int32_t>{0}));
        QCOMPARE(m.skyCount(), 4200);
        for (int k = 0; k < m.skyCount(); ++k) {
            const double x = m.skyPos[std::size_t(3 * k)], y = m.skyPos[std::size_t(3 * k + 1)],
                         z = m.skyPos[std::size_t(3 * k + 2)];
            const double d = std::sqrt(x * x + y * y + z * z);
            // Sky stars lie in a hollow shell between 90,000 and 130,000 units from the origin.
            // One unit of slack on each side allows for rounding of the stored coordinates.
            QVERIFY(d >= 89'999 && d <= 130'001);
        }
    }

    void wrongShapesFailWhole_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("code");
        QTest::newRow("vault index text") << 0 << "node_value";
        QTest::newRow("link to note N") << 1 << "link_index";
        QTest::newRow("vault index beyond V") << 2 << "vault_index";
        QTest::newRow("vault not a map") << 3 << "vault_not_map";
        QTest::newRow("node not a list") << 4 << "node_not_list";
        QTest::newRow("short node") << 5 << "node_not_list";
        QTest::newRow("negative link") << 6 << "link_index";
        QTest::newRow("link value text") << 7 << "link_value";
    }
    void wrongShapesFailWhole()
    {
        QFETCH(int, fault);
        QFETCH(QString, code);
        // Two vaults and four notes form a valid base, and each row adds a single fault to it.
        // Valid vault indices are 0 and 1, valid note indices 0 to 3.
        Payload p = withCounts({2, 2});
        switch (fault) {
        case 0:
            p.nodes.push_back(node("bad", kjson::jstr(QStringLiteral("x")), 1, 0));
            break;
        case 1:
            // Index 4 equals the note count, the first value out of range, so this catches a bound
            // check that is off by one. The vault row does the same with index 2.
            p.links.push_back(link(0, 4));
            break;
        case 2:
            p.nodes.push_back(node("bad", 2, 1, 0));
            break;
        case 3:
            p.vaults.push_back(kjson::jstr(QStringLiteral("v9")));
            break;
        case 4:
            p.nodes.push_back(kjson::jstr(QStringLiteral("n")));
            break;
        // Two of the six fields are present and correct in type, so only the length is at fault.
        // It shares its error code with a node that is no list at all.
        case 5: {
            kjson::Array shortNode;
            shortNode.push_back(kjson::jstr(QStringLiteral("s")));
            shortNode.push_back(0);
            p.nodes.push_back(std::move(shortNode));
            break;
        }
        case 6:
            p.links.push_back(link(-1, 0));
            break;
        case 7:
            p.links.push_back(link(kjson::jstr(QStringLiteral("0")), 1));
            break;
        }
        // Called directly, the build reports a fault by throwing ModelError, and the code must
        // match exactly.
        try {
            (void)_build(inputOf(p));
            QFAIL("the build should have failed");
        } catch (const ModelError &error) {
            QCOMPARE(error.code(), code);
        }
        // Through the worker the failure comes back as text, without a model.
        QFuture<BuildOutcome> future = _buildAsync(inputOf(p));
        future.waitForFinished();
        // The exception does not cross the future: result() can be read normally, and the null
        // model marks the failure. The error text need only contain the code.
        QVERIFY(!future.result().model);
        QVERIFY(future.result().error.contains(code));
    }

    void vaultIndexKeepsItsLowEightBits()
    {
        Payload p = withCounts({1, 1});
        // 257 is 256 + 1, so its low eight bits select vault 1, whereas index 2 in the failure
        // rows stays out of range after the same cut. The weight is clamped rather than wrapped:
        // 70,000 becomes 65,535, not 4,464.
        p.nodes.push_back(node("wrapped", 257, 70'000, 0));
        const Model m = _build(inputOf(p));
        QCOMPARE(int(m.galaxyOf[2]), 1);
        QCOMPARE(int(m.weights[2]), 65'535);
        QCOMPARE(m.galaxies[1].count, 2);
    }

    void colours()
    {
        QCOMPARE(_hsl(0, 1, 0.5), qRgb(255, 0, 0));
        QCOMPARE(_hsl(1.0 / 3, 1, 0.5), qRgb(0, 255, 0));
        // Hue is a fraction of a full turn and wraps, so -1/3 is the same as 2/3, which is blue.
        QCOMPARE(_hsl(-1.0 / 3, 1, 0.5), qRgb(0, 0, 255));
        const auto [h, s, l] = _toHsl(qRgb(0x38, 0xbd, 0xf8));
        QCOMPARE(_hsl(h, s, l), qRgb(0x38, 0xbd, 0xf8));
        // Lightness above 1 is clamped: 2 counts as 1 and gives white.
        QCOMPARE(_hsl(0.3, 0, 2), qRgb(255, 255, 255));
    }

    void sampleBootInEveryLanguage()
    {
        for (const QString lang : {"pt", "ja", "en"}) {
            const QJsonObject boot = kSampleAiGalaxyBoot(lang);
            QCOMPARE(boot.value("vaults").toArray().size(), 6);
            QCOMPARE(boot.value("links").toArray().size(), 6000);
            QVERIFY(boot.value("today").toObject().contains("by_vault"));
            const Model m = _build(inputOf(samplePayload(lang)));
            QCOMPARE(m.noteCount, 4000);
            QCOMPARE(int(m.galaxies.size()), 6);
            for (const Gal &g : m.galaxies)
                QVERIFY(g.core >= 0);
            // "#999" reads as the slate fallback.
            QCOMPARE(m.galaxies[3].color, QRgb(0xFF94A3B8));
        }
        // Element 2 of a node is its title, so this shows that the sample's texts really follow
        // the language.
        QVERIFY(
            kSampleAiGalaxyBoot("ja").value("nodes").toArray().at(0).toArray().at(2).toString() !=
            kSampleAiGalaxyBoot("pt").value("nodes").toArray().at(0).toArray().at(2).toString());
        // The feed: the server time, events newest first (one every 40 s of the working
        // hours, from 08:00), and only those after the cursor.
        const qint64 now = 1'767'139'200'000; // 2025-12-31 00:00 UTC
        // An empty cursor asks for the latest page. The feed's clock runs nine hours ahead of UTC,
        // so midnight UTC reads 09:00. One hour at 40 s apart would be 90 events, yet the page
        // holds 30.
        const QJsonObject feed = kSampleAiGalaxyFeed("en", QString(), now);
        QCOMPARE(feed.value("now").toString(), QString("2025-12-31 09:00:00"));
        const QJsonArray events = feed.value("events").toArray();
        QCOMPARE(events.size(), 30);
        // Comparing the times as text works because year, month, day and time stand in descending
        // order with fixed widths.
        QVERIFY(events.at(0).toObject().value("at").toString() >
                events.at(1).toObject().value("at").toString());
        // Ten minutes lie between the cursor and now: 600 s / 40 s = 15 events, below the page
        // size seen above.
        const QJsonObject later =
            kSampleAiGalaxyFeed("en", QStringLiteral("2025-12-31 08:50:00"), now);
        QCOMPARE(later.value("events").toArray().size(), 15);
        // Before the working day the feed shows the evening before; nothing is learned yet.
        const QJsonObject early = kSampleAiGalaxyFeed("en", QString(), now - 2 * 3'600'000);
        QCOMPARE(early.value("events").toArray().first().toObject().value("at").toString().left(10),
                 QString("2025-12-30"));
        QCOMPARE(early.value("today").toObject().value("total").toInt(), 0);
        // A note's details.
        const QJsonObject note = kSampleAiGalaxyNote("pt", "vendas-0100").value("note").toObject();
        for (const char *key : {"learned_by", "created", "updated", "links", "snippet", "sources"})
            QVERIFY2(note.contains(key), key);
        // An unknown id must give a note that is explicitly null. In Qt a missing key reads as
        // undefined, for which isNull() is false.
        QVERIFY(kSampleAiGalaxyNote("en", "nope").value("note").isNull());
    }
};

QTEST_MAIN(TstAiGalaxyModel)
#include "tst_ai_galaxy_model.moc"
