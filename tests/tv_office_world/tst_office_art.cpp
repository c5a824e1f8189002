// The office pixel art's kernel and characters: rectangles, shapes, blending and the outline,
// colour texts and their arithmetic, the key hash and the seeded generator, the pose table,
// how a character's look is decided and what its frames show.
#include "test_support.h"

#include "kits/tv_office_world/model/office_art/contact_sheets.h"
#include "kits/tv_office_world/model/office_art/office_art.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <set>

using namespace office_art;

namespace {

/// The pixels of a buffer that are not transparent, as (x, y) pairs.
std::set<std::pair<int, int>> covered(const Px &px)
{
    // An ordered set is returned, so a comparison catches missing pixels as well as extra ones,
    // and the order in which the buffer is scanned does not matter.
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < px.h; ++y) {
        for (int x = 0; x < px.w; ++x) {
            // The whole word is tested, not just its alpha byte. A pixel whose alpha is zero but
            // whose colour bits are set would still count as covered.
            if (px.at(x, y) != 0)
                points.insert({x, y});
        }
    }
    return points;
}

/// The pixels where two buffers of one size differ.
std::set<std::pair<int, int>> differing(const Px &a, const Px &b)
{
    // Only the size of the first buffer bounds the loops and the second is read at the same
    // coordinates, so callers must pass buffers of equal size.
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            if (a.at(x, y) != b.at(x, y))
                points.insert({x, y});
        }
    }
    return points;
}

// Builds a look from key and value pairs. Entries are assigned in order, so a repeated key keeps
// its last value.
kjson::Object lookOf(std::initializer_list<std::pair<std::string_view, kjson::Value>> entries)
{
    kjson::Object look;
    for (const auto &[key, value] : entries)
        look[key] = value;
    return look;
}

// Shortcut to charSpec for tests that need no accent, shirt tint or uniform colour; those three
// arguments are passed as nullopt. An absent look and an empty look are different inputs:
// agentLooksDecideTheirFlags depends on that distinction, so keep the optional.
CharSpec plain(const QString &name, const QString &kind, const std::optional<kjson::Object> &look,
               std::optional<bool> jacket = std::nullopt, bool uniform = false)
{
    return charSpec(name, kind, std::nullopt, std::nullopt, jacket, look, uniform, std::nullopt);
}

// Takes u"" literals so that calls stay short, and goes through the overload that looks up facing,
// pose, step and alternate. Other tests call the overload that takes the frame index directly.
Px frameOf(const CharSpec &spec, const char16_t *facing, const char16_t *pose, int step, int alt)
{
    return drawCharFrame(spec, QStringView(facing), QStringView(pose), step, alt);
}

// Compared as text, a mismatch is reported in readable ARGB hex. The number is padded to eight
// digits, and because toUpper also changes the prefix, the last step restores it: 0xff80007f
// becomes "0XFF80007F" and then "0xFF80007F".
QString textOf(std::uint32_t word)
{
    return QStringLiteral("0x%1")
        .arg(word, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

} // namespace

// Each test slot builds its own buffers and specs, so the slots can run alone or in any order. A
// slot ending in _data fills the table for the slot of the same name without that ending, which Qt
// Test then runs once per row.
class TstOfficeArt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows pin down that both corners are rounded and the result is then clipped to the 8 by 8
    // buffer. In the first row the right edge is -3 + 5 = 2, so columns 0 and 1 remain, and
    // likewise rows 0 and 1.
    void rectanglesRoundTheirCorners_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<QList<QPoint>>("pixels");
        QTest::newRow("reaching out top left")
            << -3.0 << -3.0 << 5.0 << 5.0 << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        // Left edge 0.5 rounds to 1 and right edge 1.5 rounds to 2, which leaves just column 1.
        QTest::newRow("half rounds up") << 0.5 << 0.0 << 1.0 << 1.0 << QList<QPoint>{{1, 0}};
        QTest::newRow("below half rounds down")
            << 0.4 << 0.0 << 1.0 << 1.0 << QList<QPoint>{{0, 0}};
        // The edges 1.2 and 1.4 both round to 1, so the span is empty although the requested width
        // is positive.
        QTest::newRow("width rounding to nothing") << 1.2 << 1.0 << 0.2 << 1.0 << QList<QPoint>{};
        QTest::newRow("negative size") << 2.0 << 2.0 << -2.0 << -2.0 << QList<QPoint>{};
        QTest::newRow("reaching out bottom right")
            << 6.0 << 7.0 << 9.0 << 9.0 << QList<QPoint>{{6, 7}, {7, 7}};
        // A coordinate that is not a number draws nothing; it must be caught before any conversion
        // to int, which C++ leaves undefined for such a value.
        QTest::newRow("not a number") << qQNaN() << 0.0 << 3.0 << 3.0 << QList<QPoint>{};
        // The edges are about -1e300 and 9e300, so the span covers the entire row. Values this
        // large have to be limited while they are still doubles, because converting them to int is
        // undefined.
        QTest::newRow("beyond every int")
            << -1e300 << 0.0 << 1e301 << 1.0
            << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    }
    void rectanglesRoundTheirCorners()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(QList<QPoint>, pixels);
        // The 8 by 8 size is what the expected pixel lists are clipped against; changing it would
        // invalidate the rows that reach out to the bottom right and beyond every int.
        Px px(8, 8);
        px.rect(x, y, w, h, 0xFF102030u);
        std::set<std::pair<int, int>> expected;
        for (const QPoint &p : pixels)
            expected.insert({p.x(), p.y()});
        // Checks the exact coverage first; the loop after it then checks that each covered pixel
        // holds the colour unchanged.
        QCOMPARE(covered(px), expected);
        for (const auto &[px_, py] : expected)
            QCOMPARE(px.at(px_, py), 0xFF102030u);
    }

    void buffersStartEmpty()
    {
        // A new buffer holds width times height words, here 3 * 2 = 6, all fully transparent.
        const Px px(3, 2);
        QCOMPARE(px.pixels, std::vector<std::uint32_t>(6, 0));
        // If either side is zero or negative, both sides become zero, so QSize(0, 3) does not keep
        // its height of 3. This keeps the sizes in agreement with the empty pixel vector.
        for (const QSize size : {QSize(-1, 4), QSize(4, -1), QSize(0, 3)}) {
            Px none(size.width(), size.height());
            QCOMPARE(none.w, 0);
            QCOMPARE(none.h, 0);
            QVERIFY(none.pixels.empty());
            // With no pixels to write to, the drawing calls have to return without touching the
            // vector, and mirroring has to give another empty buffer.
            none.rect(0, 0, 4, 4, 0xFFFFFFFFu);
            none.ellipse(1, 1, 2, 2, 0xFFFFFFFFu);
            none.draw(Px(2, 2), 0, 0);
            none.outline();
            QVERIFY(none.flipX().pixels.empty());
        }
    }

    void blendingIsSourceOver_data()
    {
        QTest::addColumn<quint32>("under");
        QTest::addColumn<quint32>("over");
        QTest::addColumn<quint32>("result");
        // Alpha 0x80 is 128/255, so red becomes 255 * 128/255 = 128 (0x80) and blue keeps 255 *
        // 127/255 = 127 (0x7F). The opaque pixel underneath keeps the result opaque.
        QTest::newRow("half red on blue") << 0xFF0000FFu << 0x80FF0000u << 0xFF80007Fu;
        // On an empty pixel the source colour arrives undimmed. Colours are therefore stored
        // without being multiplied by their alpha.
        QTest::newRow("half red on nothing") << 0u << 0x80FF0000u << 0x80FF0000u;
        QTest::newRow("transparent source") << 0xFF0000FFu << 0x00FF0000u << 0xFF0000FFu;
        QTest::newRow("opaque source replaces") << 0x40123456u << 0xFFABCDEFu << 0xFFABCDEFu;
        // The resulting alpha is 0.502 + 0.502 * 0.498 = 0.752, or 192 (0xC0). The colours are
        // divided by that alpha: red 0.502 / 0.752 gives 170 (0xAA) and blue 0.25 / 0.752 gives 85
        // (0x55).
        QTest::newRow("half on half") << 0x800000FFu << 0x80FF0000u << 0xC0AA0055u;
    }
    void blendingIsSourceOver()
    {
        QFETCH(quint32, under);
        QFETCH(quint32, over);
        QFETCH(quint32, result);
        // A single pixel is enough because blend takes an index into the pixel vector and not a
        // coordinate pair.
        Px px(1, 1);
        px.pixels[0] = under;
        px.blend(0, over);
        QCOMPARE(textOf(px.pixels[0]), textOf(result));
    }

    void outlineFramesOpaquePixelsOnly()
    {
        // The pixel sits away from the edges so that all of its neighbours lie inside the buffer
        // and the missing diagonals can be seen.
        Px one(5, 5);
        one.rect(2, 2, 1, 1, 0xFF6496C8u);
        one.outline();
        // The outline takes a darkened version of its neighbour's colour, and without an argument
        // the factor is 0.42. For the source (100, 150, 200) this gives 45.6, 55.25 and 97.6,
        // rounded to 46, 55 and 98. The added constants keep the outline of a black pixel from
        // being pure black.
        const std::uint32_t dark = 0xFF000000u |
                                   (std::uint32_t(pxClamp(100 * 0.42 * 0.8 + 12)) << 16) |
                                   (std::uint32_t(pxClamp(150 * 0.42 * 0.75 + 8)) << 8) |
                                   std::uint32_t(pxClamp(200 * 0.42 * 0.9 + 22));
        // Only the four direct neighbours are filled; the diagonal ones stay empty and the source
        // pixel itself is left in place.
        QCOMPARE(covered(one),
                 (std::set<std::pair<int, int>>{{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}));
        for (const auto &[x, y] : std::set<std::pair<int, int>>{{2, 1}, {1, 2}, {3, 2}, {2, 3}})
            QCOMPARE(textOf(one.at(x, y)), textOf(dark));

        // A pixel of alpha 200 (0xC8) is not solid enough to be a source, so it remains the only
        // covered one. This lets translucent parts of a drawing go without a dark rim.
        Px faint(5, 5);
        faint.rect(2, 2, 1, 1, 0xC8FFFFFFu);
        faint.outline();
        QCOMPARE(covered(faint).size(), std::size_t(1));

        // The outline is decided on the buffer before the call: no outline of the outline, and
        // a pixel between two sources takes the one above, else below, else right, else left.
        Px pair(5, 3);
        // Blue stands at the left edge, red above and green below the gap at (2, 1). Each gap
        // pixel can thus be traced to one source by its colour.
        pair.rect(0, 1, 1, 1, 0xFF0000FFu);
        pair.rect(2, 0, 1, 1, 0xFFFF0000u);
        pair.rect(2, 2, 1, 1, 0xFF00FF00u);
        pair.outline(1);
        // Red above wins over green below. With factor 1 the channels are 255 * 0.8 + 12 = 216,
        // then 8 and 22, the last two being the constants alone.
        QCOMPARE(
            textOf(pair.at(2, 1)),
            textOf(0xFF000000u | (std::uint32_t(pxClamp(255 * 0.8 + 12)) << 16) | (8u << 8) | 22u));
        // Its right neighbour (2, 1) was empty when the call began, so the blue pixel on the left
        // is used, although (2, 1) is filled by the same call.
        QCOMPARE(textOf(pair.at(1, 1)),
                 textOf(0xFF0C0800u | std::uint32_t(pxClamp(255 * 0.9 + 22))));
        // An outline that read its own results would creep from (3, 0) down to (3, 1) and on to
        // this pixel, so it must stay empty.
        QCOMPARE(pair.at(4, 1), 0u);
    }

    void glowFadesToTheRim()
    {
        const Px glow = glowPx();
        QCOMPARE(glow.w, 64);
        QCOMPARE(glow.h, 64);
        // The size is even, so the middle falls between four pixels, which must be equal. Their
        // centres lie about 0.707 from it, and 255 * (1 - 0.707 / 32) is about 249.
        for (const auto &[x, y] : {std::pair{31, 31}, {32, 31}, {31, 32}, {32, 32}})
            QCOMPARE(glow.at(x, y) >> 24, 249u);
        // The corners are about 44.5 from the middle, beyond a radius of 32, so their alpha must
        // stop at zero and not wrap below it.
        for (const auto &[x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            QCOMPARE(glow.at(x, y) >> 24, 0u);
        // The centre of this pixel is about 31.5 from the middle, and 255 * (1 - 31.5 / 32) is
        // about 4. The colour bits remain full white, so the fade is carried by alpha alone.
        QCOMPARE(glow.at(32, 0) >> 24, 4u);
        QCOMPARE(glow.at(32, 0) & 0xFFFFFFu, 0xFFFFFFu);
    }

    void shapesTestPixelCentres()
    {
        // A zero radius in either direction draws nothing, which also keeps a division by that
        // radius from deciding the coverage.
        Px zero(8, 8);
        zero.ellipse(4, 4, 0, 3, 0xFFFFFFFFu);
        zero.ellipse(4, 4, 3, 0, 0xFFFFFFFFu);
        QVERIFY(covered(zero).empty());

        // Pixel (2, 3) has its centre at (2.5, 3.5): (1.5 / 2)² + (0.5 / 1)² = 0.8125, which is
        // inside. The centre of (1, 3) gives 1.25² = 1.5625 for its column alone and is outside.
        Px ellipse(8, 8);
        ellipse.ellipse(4, 4, 2, 1, 0xFFFFFFFFu);
        QCOMPARE(covered(ellipse),
                 (std::set<std::pair<int, int>>{
                     {2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}));

        // The corner pixel (2, 2) is left out because its centre gives 1.5² + 1.5² = 4.5, above
        // the squared radius of 4. Its neighbour (3, 2) gives 0.25 + 2.25 = 2.5 and is drawn.
        Px disc(8, 8);
        disc.disc(4, 4, 2, QStringLiteral("#ffffff"));
        QCOMPARE(covered(disc), (std::set<std::pair<int, int>>{{3, 2},
                                                               {4, 2},
                                                               {2, 3},
                                                               {3, 3},
                                                               {4, 3},
                                                               {5, 3},
                                                               {2, 4},
                                                               {3, 4},
                                                               {4, 4},
                                                               {5, 4},
                                                               {3, 5},
                                                               {4, 5}}));
        // The centre is on the corner of the buffer and the radius exceeds its size, so every
        // pixel is covered and everything outside has to be cut off.
        Px clipped(3, 3);
        clipped.disc(0, 0, 10, QStringLiteral("#ffffff"));
        QCOMPARE(covered(clipped).size(), std::size_t(9));
    }

    void composeClearAndMirror()
    {
        // The source has one opaque, one half transparent and two empty pixels, so a single draw
        // shows replacing, blending and leaving alone.
        Px source(2, 2);
        source.rect(0, 0, 1, 1, 0xFF112233u);
        source.rect(1, 1, 1, 1, 0x80FF0000u);
        Px target(4, 4);
        target.rect(0, 0, 4, 4, 0xFF0000FFu);
        // The position rounds to (2, 0). Source pixel (1, 1) therefore lands on (3, 1), where half
        // red over blue gives the same 0xFF80007F as in the blending table.
        target.draw(source, 2.4, 0.4);
        QCOMPARE(target.at(2, 0), 0xFF112233u);
        QCOMPARE(target.at(3, 0), 0xFF0000FFu); // under the transparent source pixel
        QCOMPARE(target.at(3, 1), 0xFF80007Fu);
        // Only source pixel (0, 0) fits at this position; the other three fall outside the 4 by 4
        // target and are cut off.
        target.draw(source, 3, 3);
        QCOMPARE(target.at(3, 3), 0xFF112233u);
        // Corners rounded: columns 0 and 1 of row 0.
        target.clear(-1, -1, 2.5, 2.4);
        // The right edge is -1 + 2.5 = 1.5, rounded to 2, and the bottom edge is -1 + 2.4 = 1.4,
        // rounded to 1. Clearing writes full transparency instead of blending it, which would
        // change nothing.
        QCOMPARE(target.at(0, 0), 0u);
        QCOMPARE(target.at(1, 0), 0u);
        QCOMPARE(target.at(0, 1), 0xFF0000FFu);
        QCOMPARE(target.at(2, 0), 0xFF112233u);

        // Column x moves to width - 1 - x while rows stay put. The mirror is a new buffer, so the
        // source must still hold its first pixel afterwards.
        const Px mirror = source.flipX();
        QCOMPARE(mirror.at(1, 0), 0xFF112233u);
        QCOMPARE(mirror.at(0, 1), 0x80FF0000u);
        QCOMPARE(source.at(0, 0), 0xFF112233u);
    }

    // The table covers the accepted forms and the fallback. A text that cannot be read as a colour
    // gives opaque grey 0xFF999999, so callers get a usable colour for any text instead of having
    // to handle an error.
    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        // Blanks around the text and between the parts are ignored. Alpha is a fraction: 0.5 * 255
        // = 127.5 rounds to 128 (0x80).
        QTest::newRow("rgba with blanks")
            << QStringLiteral(" rgba(10, 20, 30, 0.5) ") << 0x800A141Eu;
        // The channels are clamped and rounded one by one: 300 becomes 255, -5 becomes 0 and 7.5
        // becomes 8.
        QTest::newRow("rgb clamped and rounded")
            << QStringLiteral("rgb(300,-5,7.5)") << 0xFFFF0008u;
        // With three digits each one is doubled, so a, b and c become AA, BB and CC.
        QTest::newRow("three digits") << QStringLiteral("#abc") << 0xFFAABBCCu;
        QTest::newRow("six digits, upper case") << QStringLiteral("#12AB9f") << 0xFF12AB9Fu;
        // With more than six digits the last six give the colour and the leading ones are dropped.
        // The 80 here is not taken as alpha, so the result is opaque.
        QTest::newRow("eight digits keep no alpha") << QStringLiteral("#80ff0000") << 0xFFFF0000u;
        QTest::newRow("beyond eight digits") << QStringLiteral("#1234567890") << 0xFF567890u;
        // The function form is found anywhere within the text, so words around it do no harm.
        QTest::newRow("inside a text") << QStringLiteral("color: rgb(1, 2, 3) !") << 0xFF010203u;
        QTest::newRow("alpha above one") << QStringLiteral("rgba(0,0,0,7)") << 0xFF000000u;
        QTest::newRow("name") << QStringLiteral("red") << 0xFF999999u;
        QTest::newRow("non-hexadecimal digits") << QStringLiteral("#xyz") << 0xFF999999u;
        QTest::newRow("no digits") << QStringLiteral("#") << 0xFF999999u;
        QTest::newRow("a part that is no number") << QStringLiteral("rgb(a,1,2)") << 0xFF999999u;
        QTest::newRow("two parts") << QStringLiteral("rgb(1,2)") << 0xFF999999u;
        // An empty part makes the text unreadable; it neither counts as zero nor is skipped to
        // leave two parts.
        QTest::newRow("empty part") << QStringLiteral("rgb(1,,2)") << 0xFF999999u;
        // Function names are matched in lower case only, whereas hexadecimal digits are accepted
        // in both cases.
        QTest::newRow("upper case function") << QStringLiteral("RGB(1,2,3)") << 0xFF999999u;
        QTest::newRow("empty") << QString() << 0xFF999999u;
        QTest::newRow("a number's text") << QStringLiteral("12") << 0xFF999999u;
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        QCOMPARE(textOf(pxColor(text)), textOf(argb));
        // The cached lookup is asked twice so that the answer is compared both when the text may
        // be new and when it has been seen. Both must match the uncached reading, the grey
        // fallback included.
        QCOMPARE(textOf(pxCached(text)), textOf(argb));
        QCOMPARE(textOf(pxCached(text)), textOf(argb));
    }

    void colourArithmetic()
    {
        // A positive amount moves each channel towards white: 128 + 127 * 0.5 = 191.5, rounded to
        // 192 (c0).
        QCOMPARE(shade(QStringLiteral("#808080"), 0.5), QStringLiteral("#c0c0c0"));
        // Darkening halves red and green to 64 (40), but blue ends slightly lower at 61 (3d). A
        // negative amount is thus not a plain mix with black.
        QCOMPARE(shade(QStringLiteral("#808080"), -0.5), QStringLiteral("#40403d"));
        QCOMPARE(shade(QStringLiteral("#808080"), 0), QStringLiteral("#808080"));
        QCOMPARE(mix(QStringLiteral("#000000"), QStringLiteral("#ffffff"), 0.5),
                 QStringLiteral("#808080"));
        QCOMPARE(mix(QStringLiteral("#102030"), QStringLiteral("#ffffff"), 0),
                 QStringLiteral("#102030"));
        QCOMPARE(mix(QStringLiteral("#102030"), QStringLiteral("#ffffff"), 1),
                 QStringLiteral("#ffffff"));
        // The amount is not limited to 0 to 1; the channels are clamped afterwards. Here 128 + 127
        // * 2 = 382 is cut to 255.
        QCOMPARE(mix(QStringLiteral("#808080"), QStringLiteral("#ffffff"), 2),
                 QStringLiteral("#ffffff"));
        // A negative amount moves away from the second colour: 128 + (0 - 128) * -1 = 256, which
        // is cut to 255.
        QCOMPARE(mix(QStringLiteral("#808080"), QStringLiteral("#000000"), -1),
                 QStringLiteral("#ffffff"));
        // Both texts are unreadable and become the same grey, so mixing them gives that grey
        // again.
        QCOMPARE(mix(QStringLiteral("#xyz"), QStringLiteral("rgb(a,b,c)"), 0.5),
                 QStringLiteral("#999999"));
        QCOMPARE(pxHex(1, 2.5, 300), QStringLiteral("#0103ff"));
        // NaN has to be turned into 0 explicitly, because every ordered comparison with it is
        // false and a clamp built on comparisons could let it through.
        QCOMPARE(pxHex(qQNaN(), -1, 15), QStringLiteral("#00000f"));
        QCOMPARE(pxClamp(qQNaN()), 0);
        QCOMPARE(pxClamp(-0.4), 0);
        // Halves round up here too, so 254.5 reaches the top of the range while -0.4 stays at its
        // bottom.
        QCOMPARE(pxClamp(254.5), 255);
        QCOMPARE(pxClamp(qInf()), 255);
    }

    void colourCacheStartsAfreshWhenFull()
    {
        // More texts than the cache keeps, then the first again: the answers never change.
        for (int i = 0; i < 5000; ++i) {
            // The counter written as six hex digits is itself the RGB value: 4999 gives "#001387"
            // and must be read as 0xFF001387. The texts are all different, so each is a new entry
            // for the cache.
            const QString text = QStringLiteral("#%1").arg(i, 6, 16, QLatin1Char('0'));
            QCOMPARE(pxCached(text), 0xFF000000u | std::uint32_t(i));
        }
        // This text was asked for early in the loop, so it may have been dropped since. It has to
        // be read again correctly whether or not it is still kept.
        QCOMPARE(pxCached(QStringLiteral("#000001")), 0xFF000001u);
    }

    void keyHash()
    {
        // The empty key gives the 32-bit FNV-1a starting value, since no round is run.
        QCOMPARE(ahash(u""), 0x811C9DC5u);
        QCOMPARE(ahash(u"a"), 0xE40C292Cu);
        // An integer key is hashed as its decimal text, sign included, so a numeric key and the
        // same key written as text lead to the same look.
        QCOMPARE(ahash(7), ahash(u"7"));
        QCOMPARE(ahash(-42), ahash(u"-42"));
        // This number is 2^53 + 1, which a double cannot hold. A detour through double would hash
        // the text ending in 992 instead.
        QCOMPARE(ahash(Q_INT64_C(9007199254740993)), ahash(u"9007199254740993"));
        // UTF-16 code units, not UTF-8 bytes.
        std::uint32_t h = 0x811C9DC5u;
        // One FNV-1a round: exclusive or, then multiplication modulo 2^32. The character is one
        // UTF-16 unit and takes one round; its two UTF-8 bytes would take two and give another
        // hash.
        h = (h ^ 0x00E9u) * 16777619u;
        QCOMPARE(ahash(u"\u00e9"), h);
    }

    void seededGenerator()
    {
        // Looks are chosen by comparing and scaling these numbers, so a changed sequence would
        // change existing characters. QCOMPARE allows doubles a small tolerance, hence the plain
        // == below.
        ARng zero = arng(0);
        // Exactly these reals, not merely close to them.
        QVERIFY(zero() == 0.26642920868471265);
        QVERIFY(zero() == 0.0003297457005828619);
        QVERIFY(zero() == 0.2232720274478197);
        // Only the seed's low 32 bits count.
        ARng wide = arng(Q_INT64_C(1) << 32);
        // The seed 2^32 has only zeros in its low 32 bits, so it must start exactly like seed 0.
        QVERIFY(wide() == 0.26642920868471265);
        // Two generators with one seed keep separate state. Each is called once per round, so they
        // stay in step; a generator shared between them would give different numbers.
        ARng a = arng(ahash(u"Ana"));
        ARng b = arng(ahash(u"Ana"));
        for (int i = 0; i < 100; ++i) {
            const double r = a();
            // The upper bound has to stay excluded: floor(r * 6) picks from six skins, and r = 1
            // would give index 6, past the end.
            QVERIFY(r >= 0 && r < 1);
            QVERIFY(r == b());
        }
    }

    // The index is the facing times the 27 entries of one facing, plus the entry. Facings count
    // down 0, up 1, left 2, right 3, so the second type frame to the right is 3 * 27 + 17 = 98.
    void poses_data()
    {
        QTest::addColumn<QString>("facing");
        QTest::addColumn<QString>("pose");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("alt");
        QTest::addColumn<int>("index");
        QTest::newRow("front stand")
            << QStringLiteral("down") << QStringLiteral("stand") << 0 << 0 << 4;
        // Step 5 modulo 4 is 1, and the left facing starts at 2 * 27 = 54, which gives 55.
        QTest::newRow("walk step modulo 4")
            << QStringLiteral("left") << QStringLiteral("walk") << 5 << 0 << 55;
        QTest::newRow("second type frame")
            << QStringLiteral("right") << QStringLiteral("type") << 0 << 1 << 98;
        // An alternate given to a pose that has just one frame is ignored and must not lead to the
        // next entry.
        QTest::newRow("phone has one frame")
            << QStringLiteral("up") << QStringLiteral("phone") << 0 << 1 << 40;
        // An unknown facing counts as down and an unknown pose as stand, giving the same index as
        // the first row.
        QTest::newRow("unknown pose and facing")
            << QStringLiteral("side") << QStringLiteral("nope") << 0 << 0 << 4;
        QTest::newRow("carry step 3")
            << QStringLiteral("up") << QStringLiteral("carry") << 7 << 0 << 35;
        // Step -1 must wrap to 3. The % operator of C++ would give -1 and with it an index before
        // the table.
        QTest::newRow("negative step")
            << QStringLiteral("down") << QStringLiteral("walk") << -1 << 0 << 3;
        QTest::newRow("first cheer frame")
            << QStringLiteral("right") << QStringLiteral("cheer") << 0 << 0 << 106;
        QTest::newRow("any nonzero alternate")
            << QStringLiteral("down") << QStringLiteral("cheer") << 0 << -3 << 26;
        QTest::newRow("walk ignores the alternate")
            << QStringLiteral("down") << QStringLiteral("walk") << 2 << 1 << 2;
    }
    // Looks the index up by text and compares only the number; no frame is drawn here.
    void poses()
    {
        QFETCH(QString, facing);
        QFETCH(QString, pose);
        QFETCH(int, step);
        QFETCH(int, alt);
        QFETCH(int, index);
        QCOMPARE(charPoseIndex(facing, pose, step, alt), index);
    }

    void everyTableEntryIsFound()
    {
        // Splits each index into facing and entry, then looks it up again from the entry's own
        // fields. If two entries had the same pose, step and alternate, the lookup could not
        // return both indices and this would fail.
        for (int n = 0; n < kCharFrames; ++n) {
            const CharPose &entry = charPoseEntry(n % kCharPoses);
            QCOMPARE(charPoseIndex(charFacing(n / kCharPoses), QString::fromLatin1(entry.pose),
                                   entry.step, entry.alt),
                     n);
        }
    }

    void sameNameSameLook()
    {
        // The style is given through the look so that the second comparison covers every argument
        // of charSpec at once.
        const kjson::Object look = lookOf({{"hs", 3}});
        // The empty name is included because it too has to give a repeatable seed, the hash of an
        // empty text.
        for (const QString &name : {QStringLiteral("Ana"), QStringLiteral("Bruno"), QString()}) {
            QCOMPARE(plain(name, QStringLiteral("person"), std::nullopt),
                     plain(name, QStringLiteral("person"), std::nullopt));
            QCOMPARE(
                charSpec(name, QStringLiteral("agent"), QStringLiteral("#ff0000"),
                         QStringLiteral("#00ff00"), true, look, true, QStringLiteral("#123456")),
                charSpec(name, QStringLiteral("agent"), QStringLiteral("#ff0000"),
                         QStringLiteral("#00ff00"), true, look, true, QStringLiteral("#123456")));
        }
        // These two names must give different looks, which shows that the name does reach the
        // generator.
        QVERIFY(plain(QStringLiteral("Ana"), QStringLiteral("person"), std::nullopt) !=
                plain(QStringLiteral("Bruno"), QStringLiteral("person"), std::nullopt));
    }

    void drawsFollowTheirOrder()
    {
        // A person's draws: skin, hair, style, shirt, trousers, shoes, glasses, tie, jacket,
        // female, and for a uniform one more for the cap.
        const QString name = QStringLiteral("Order");
        // Repeats the draws that charSpec is expected to make. Inserting, removing or swapping a
        // draw there would shift every later property and so change the look of existing names.
        ARng rng = arng(ahash(name));
        std::vector<double> r;
        for (int i = 0; i < 11; ++i)
            r.push_back(rng());
        const CharSpec s = plain(name, QStringLiteral("person"), std::nullopt);
        const QStringList skins = {"#f7d7bd", "#f0c29f", "#e0a77c",
                                   "#c98a5c", "#a86b43", "#7c4b2f"};
        // Scaling and rounding down turns a draw into an index: 0.5 * 6 = 3 picks the fourth skin.
        // The order of this list therefore matters as much as its contents.
        QCOMPARE(s.skin, skins[int(std::floor(r[0] * 6))]);
        QCOMPARE(s.hairStyle, int(std::floor(r[2] * 7)));
        QCOMPARE(s.shoes, r[5] >= 0.5 ? QStringLiteral("#5a3b2b") : QStringLiteral("#2a2228"));
        QCOMPARE(s.glasses, r[6] < 0.22);
        QCOMPARE(s.tie, r[7] < 0.3);
        QCOMPARE(s.jacket, r[8] < 0.35);
        QCOMPARE(s.female, r[9] < 0.45);
        // The darker and lighter tones are computed from the final colour and take no draw of
        // their own.
        QCOMPARE(s.shirtDark, shade(s.shirt, -0.24));
        QCOMPARE(s.hairLight, shade(s.hair, 0.25));
        // Jacket and uniform are both set by the request, yet the cap still comes from the
        // eleventh draw. The tie and jacket draws must be made even when their results are not
        // used.
        const CharSpec u = plain(name, QStringLiteral("person"), std::nullopt, true, true);
        QCOMPARE(u.cap, r[10] < 0.55);
        // An agent draws no tie or jacket: its female flag is the eighth draw.
        ARng agentRng = arng(ahash(name));
        std::vector<double> a;
        for (int i = 0; i < 9; ++i)
            a.push_back(agentRng());
        const CharSpec agent = plain(name, QStringLiteral("agent"), std::nullopt, true);
        // The first seven draws are the same as for a person. With tie and jacket left out, female
        // moves from index 9 to 7 and the cap from 10 to 8.
        QCOMPARE(agent.female, a[7] < 0.45);
        QVERIFY(agent.headset);
        QVERIFY(!agent.tie);
        QVERIFY(agent.jacket); // the request's flag
        QCOMPARE(plain(name, QStringLiteral("agent"), std::nullopt, std::nullopt, true).cap,
                 a[8] < 0.55);
    }

    void agentLooksDecideTheirFlags()
    {
        // Counts how often the generator itself sets these flags. If it never did, finding them
        // false under an empty look would prove nothing.
        int drawnFemale = 0;
        int drawnGlasses = 0;
        for (int i = 0; i < 60; ++i) {
            const QString name = QStringLiteral("agent-%1").arg(i);
            const CharSpec drawn = plain(name, QStringLiteral("agent"), std::nullopt, true);
            drawnFemale += drawn.female;
            drawnGlasses += drawn.glasses;
            // An empty look is still a look: flags missing from it are false and replace the drawn
            // ones. It even overrides the jacket asked for in the request.
            const CharSpec looked = plain(name, QStringLiteral("agent"), kjson::Object(), true);
            QVERIFY(!looked.female);
            QVERIFY(!looked.glasses);
            QVERIFY(!looked.jacket);
            QVERIFY(looked.headset);
            QVERIFY(looked.beard.isEmpty());
            // Only the boolean false takes an agent's headset away. The number 0 in the next check
            // leaves it on, as does a missing key.
            QVERIFY(!plain(name, QStringLiteral("agent"), lookOf({{"hp", false}})).headset);
            QVERIFY(plain(name, QStringLiteral("agent"), lookOf({{"hp", 0}})).headset);
            // A look can switch the flags on as well, and a fractional hair style is cut to its
            // whole part, so 5.9 gives 5.
            const CharSpec flagged =
                plain(name, QStringLiteral("agent"),
                      lookOf({{"f", true}, {"gl", true}, {"jk", true}, {"hs", 5.9}}));
            QVERIFY(flagged.female && flagged.glasses && flagged.jacket);
            QCOMPARE(flagged.hairStyle, 5);
            // The text "true" does not count as true; the flag needs a real boolean.
            QVERIFY(
                !plain(name, QStringLiteral("agent"), lookOf({{"f", "true"}, {"gl", 1}})).female);
        }
        // The generator did draw these flags for some of the agents.
        QVERIFY(drawnFemale > 0);
        QVERIFY(drawnGlasses > 0);
    }

    void lookKeysWinInOrder()
    {
        const QString name = QStringLiteral("Kim");
        // With several keys present the dog wins over the robot, and the skin key is then not
        // applied. The three fur tones all derive from the one colour in the look.
        const CharSpec dog =
            plain(name, QStringLiteral("person"),
                  lookOf({{"dog", "#c98a4b"}, {"robot", "#8a94a6"}, {"skin", "#000000"}}));
        QCOMPARE(dog.dog, std::optional<QString>(QStringLiteral("#c98a4b")));
        QVERIFY(!dog.robotColor);
        QCOMPARE(dog.dogBase, QStringLiteral("#c98a4b"));
        QCOMPARE(dog.dogDark, shade(QStringLiteral("#c98a4b"), -0.25));
        QCOMPARE(dog.dogLight, shade(QStringLiteral("#c98a4b"), 0.22));
        QVERIFY(dog.skin != QStringLiteral("#000000"));

        // A null dog counts as absent, so the robot key takes over. It sets the fixed skin and
        // shoes, derives the trousers from its colour, and removes glasses, beard and even an
        // agent's headset, whatever the other keys say.
        const CharSpec robot = plain(name, QStringLiteral("agent"),
                                     lookOf({{"dog", nullptr},
                                             {"robot", "#8a94a6"},
                                             {"skin", "#000000"},
                                             {"gl", true},
                                             {"beard", "full"}}));
        QCOMPARE(robot.robotColor, std::optional<QString>(QStringLiteral("#8a94a6")));
        QVERIFY(!robot.dog);
        QCOMPARE(robot.shirt, QStringLiteral("#8a94a6"));
        QCOMPARE(robot.trousers, shade(QStringLiteral("#8a94a6"), -0.35));
        QCOMPARE(robot.skin, QStringLiteral("#c9d1dc"));
        QCOMPARE(robot.shoes, QStringLiteral("#3a3f4c"));
        QVERIFY(!robot.glasses && !robot.headset && robot.beard.isEmpty());

        // With the robot key null the person's own keys apply. The beard text is kept exactly as
        // written; how it is read is settled when the frame is drawn.
        const CharSpec person = plain(name, QStringLiteral("person"),
                                      lookOf({{"robot", nullptr},
                                              {"skin", "#111111"},
                                              {"hair", "#222222"},
                                              {"shirt", "#333333"},
                                              {"beard", "Full"}}));
        QVERIFY(!person.robotColor && !person.dog);
        QCOMPARE(person.skin, QStringLiteral("#111111"));
        QCOMPARE(person.hair, QStringLiteral("#222222"));
        QCOMPARE(person.shirt, QStringLiteral("#333333"));
        QCOMPARE(person.beard, QStringLiteral("Full"));
        // The darker skin is computed from the skin in the look and not from the drawn one, so it
        // has to be derived after the look is applied.
        QCOMPARE(person.skinDark, shade(QStringLiteral("#111111"), -0.16));
    }

    void hairStyleThatIsNoNumberKeepsTheDrawnOne()
    {
        const QString name = QStringLiteral("Lia");
        // The drawn style serves as the reference, so the test does not depend on which style this
        // name happens to get.
        const int drawn = plain(name, QStringLiteral("person"), std::nullopt).hairStyle;
        // Text, an array, a boolean and null are all refused. In particular true is not taken as
        // the number 1.
        for (const kjson::Value &value : {kjson::Value("x"), kjson::Value(kjson::Array{1}),
                                          kjson::Value(true), kjson::Value(nullptr)}) {
            QCOMPARE(plain(name, QStringLiteral("person"), lookOf({{"hs", value}})).hairStyle,
                     drawn);
        }
        // The fraction is cut towards zero; rounding down would give -3.
        QCOMPARE(plain(name, QStringLiteral("person"), lookOf({{"hs", -2.7}})).hairStyle, -2);
        // A number too large for an int becomes the largest int. Converting it directly would be
        // undefined in C++.
        QCOMPARE(plain(name, QStringLiteral("person"), lookOf({{"hs", 1e300}})).hairStyle,
                 std::numeric_limits<int>::max());
    }

    void uniformsAndTints()
    {
        const QString name = QStringLiteral("Uma");
        // The request asks for a red tint and a jacket, and the uniform overrules both as well as
        // the drawn tie. Without a uniform colour the shirt falls back to a fixed blue.
        const CharSpec uniform =
            charSpec(name, QStringLiteral("person"), std::nullopt, QStringLiteral("#ff0000"), true,
                     std::nullopt, true, std::nullopt);
        QCOMPARE(uniform.shirt, QStringLiteral("#3f5f8c"));
        QCOMPARE(uniform.trousers, QStringLiteral("#34465f"));
        QCOMPARE(uniform.shoes, QStringLiteral("#1f2428"));
        QVERIFY(!uniform.jacket && !uniform.tie && uniform.uniform);
        // A uniform colour in the request replaces only the default shirt colour, and it holds
        // even when a look is present.
        QCOMPARE(charSpec(name, QStringLiteral("person"), std::nullopt, std::nullopt, true,
                          lookOf({{"jk", true}}), true, QStringLiteral("#2f6f4f"))
                     .shirt,
                 QStringLiteral("#2f6f4f"));

        const CharSpec drawn = plain(name, QStringLiteral("person"), std::nullopt);
        const CharSpec tinted =
            charSpec(name, QStringLiteral("person"), QStringLiteral("#abcdef"),
                     QStringLiteral("#ff0000"), std::nullopt, std::nullopt, false, std::nullopt);
        // The tint moves the drawn shirt 55 percent of the way: a channel of 100 with a tint of
        // 255 becomes 100 + 155 * 0.55 = 185.25, so 185. The accent is stored without affecting
        // the shirt.
        QCOMPARE(tinted.shirt, mix(drawn.shirt, QStringLiteral("#ff0000"), 0.55));
        QCOMPARE(tinted.accent, std::optional<QString>(QStringLiteral("#abcdef")));
        // An unreadable tint is not skipped; it is read as the fallback grey and mixed in like any
        // other.
        QCOMPARE(charSpec(name, QStringLiteral("person"), std::nullopt, QStringLiteral("#xyz"),
                          std::nullopt, std::nullopt, false, std::nullopt)
                     .shirt,
                 mix(drawn.shirt, QStringLiteral("#999999"), 0.55));
        // The request's jacket replaces the drawn one.
        QVERIFY(plain(name, QStringLiteral("person"), std::nullopt, true).jacket);
        QVERIFY(!plain(name, QStringLiteral("person"), std::nullopt, false).jacket);
        const CharSpec visitor = plain(name, QStringLiteral("visitor"), std::nullopt);
        QVERIFY(!visitor.tie && !visitor.jacket && !visitor.headset);
    }

    void officeLooks()
    {
        const kjson::Object agentA = lookOf({{"hs", 2}});
        kjson::Object agents;
        // The agents map leads from a key to a look, and uid_key leads from a user number, written
        // as text, to such a key. Entries "b" and "9" are deliberately of the wrong kind.
        agents["a"] = agentA;
        agents["b"] = "not a look";
        kjson::Object uidKey;
        uidKey["7"] = "a";
        uidKey["8"] = "b";
        uidKey["9"] = 12;
        kjson::Object doc;
        doc["agents"] = agents;
        doc["uid_key"] = uidKey;
        // No document at all gives no look, so the pointer is checked before anything is read.
        QCOMPARE(officeLook(nullptr, QStringLiteral("a"), 7), std::nullopt);
        QCOMPARE(officeLook(&doc, QStringLiteral("a"), 0), std::optional(agentA));
        QCOMPARE(officeLook(&doc, std::nullopt, 7), std::optional(agentA));
        // The key "zz" is not in the agents map, so the lookup goes on to user 7, who leads to
        // "a".
        QCOMPARE(officeLook(&doc, QStringLiteral("zz"), 7), std::optional(agentA));
        // The key "b" exists, so it settles the answer even though its value is no look. There is
        // no second attempt through user 7.
        QCOMPARE(officeLook(&doc, QStringLiteral("b"), 7), std::nullopt);
        QCOMPARE(officeLook(&doc, std::nullopt, 8), std::nullopt);
        // The value stored for user 9 is a number, which cannot serve as a key; it is not turned
        // into the text "12".
        QCOMPARE(officeLook(&doc, std::nullopt, 9), std::nullopt);
        QCOMPARE(officeLook(&doc, std::nullopt, 10), std::nullopt);
        // Entries of another kind than a map count as empty.
        kjson::Object odd;
        // Both maps are replaced by values of other kinds. They have to be treated as empty maps,
        // so the lookup ends without a look.
        odd["agents"] = kjson::Array{1, 2};
        odd["uid_key"] = "7";
        QCOMPARE(officeLook(&odd, QStringLiteral("a"), 7), std::nullopt);
        const kjson::Object empty;
        QCOMPARE(officeLook(&empty, QStringLiteral("a"), 7), std::nullopt);
    }

    void rightIsTheMirrorOfLeft()
    {
        for (const ContactSheet &sheet : contactSheets()) {
            for (int entry = 0; entry < kCharPoses; ++entry) {
                // Blocks 2 and 3 of the frame indices hold the left and right facings. Comparing
                // each entry on every contact sheet catches details drawn on one side only, and
                // the message names the sheet and the entry.
                const Px left = drawCharFrame(sheet.spec, 2 * kCharPoses + entry);
                const Px right = drawCharFrame(sheet.spec, 3 * kCharPoses + entry);
                QVERIFY2(right == left.flipX(), qPrintable(sheet.name + QString::number(entry)));
            }
        }
    }

    void repeatedEntriesAreEqual()
    {
        for (const ContactSheet &sheet : contactSheets()) {
            for (int facing = 0; facing < 4; ++facing) {
                // Entries that differ in the table can show the same picture. Carry steps 0 to 3
                // are entries 5 to 8 and look alike, and walk step 2 equals step 0, while step 1
                // must differ so that walking is visible.
                const int base = facing * kCharPoses;
                for (int carry = 6; carry <= 8; ++carry)
                    QVERIFY(drawCharFrame(sheet.spec, base + carry) ==
                            drawCharFrame(sheet.spec, base + 5));
                QVERIFY(drawCharFrame(sheet.spec, base + 2) == drawCharFrame(sheet.spec, base + 0));
                QVERIFY(drawCharFrame(sheet.spec, base + 1) != drawCharFrame(sheet.spec, base + 0));
            }
        }
    }

    void sleepingHeadSitsLower()
    {
        // Hair style and glasses are fixed by the look so that the rows compared do not depend on
        // what the name would draw.
        const CharSpec s = plain(QStringLiteral("Nei"), QStringLiteral("person"),
                                 lookOf({{"hs", 0}, {"gl", true}}));
        const Px sit = frameOf(s, u"down", u"sit", 0, 0);
        const Px sleep = frameOf(s, u"down", u"sleep", 0, 0);
        // Rows 0 to 10 hold the head, which appears three rows further down when asleep: row 10 of
        // the sitting frame is row 13 of the sleeping one.
        for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x < kCharW; ++x)
                QCOMPARE(sleep.at(x, y + 3), sit.at(x, y));
        }
        // From row 17 down the body is the same in both poses. The rows between are not compared,
        // since the lowered head changes what can be seen there.
        for (int y = 17; y < kCharH; ++y) {
            for (int x = 0; x < kCharW; ++x)
                QCOMPARE(sleep.at(x, y), sit.at(x, y));
        }
    }

    void longHairByView()
    {
        // Gives the front, back and left views of one name with only style and female flag
        // varying, so any difference between two results comes from those two.
        const auto frames = [](int style, bool female) {
            const CharSpec s = plain(QStringLiteral("Ola"), QStringLiteral("person"),
                                     lookOf({{"hs", style}, {"f", female}}));
            return std::array<Px, 3>{frameOf(s, u"down", u"stand", 0, 0),
                                     frameOf(s, u"up", u"stand", 0, 0),
                                     frameOf(s, u"left", u"stand", 0, 0)};
        };
        const auto male2 = frames(2, false);
        const auto female2 = frames(2, true);
        // For style 2 the flag shows from behind only; front and side must stay the same.
        QVERIFY(female2[0] == male2[0]);
        QVERIFY(female2[1] != male2[1]);
        QVERIFY(female2[2] == male2[2]);
        // Style 5 ignores the flag in all three views, whereas style 0, checked next, changes in
        // each of them.
        QVERIFY(frames(5, true) == frames(5, false));
        const auto female0 = frames(0, true);
        const auto male0 = frames(0, false);
        for (int view = 0; view < 3; ++view)
            QVERIFY(female0[std::size_t(view)] != male0[std::size_t(view)]);
        // Style 3 is the long hair itself, for both.
        QVERIFY(frames(3, true) == frames(3, false));
    }

    void backViewShowsNoFaceButTheHeadsetBand()
    {
        // Changing fields on a finished spec isolates them: dressed differs from agent in glasses
        // and beard alone.
        CharSpec agent = plain(QStringLiteral("Pia"), QStringLiteral("agent"), lookOf({{"hs", 0}}));
        CharSpec dressed = agent;
        dressed.glasses = true;
        dressed.beard = QStringLiteral("full");
        // Frames kCharPoses + entry are the back views. Glasses and beard must leave no trace in
        // any of them, while the front and side views checked next do have to change.
        for (int entry = 0; entry < kCharPoses; ++entry) {
            QVERIFY(drawCharFrame(dressed, kCharPoses + entry) ==
                    drawCharFrame(agent, kCharPoses + entry));
        }
        QVERIFY(drawCharFrame(dressed, 4) != drawCharFrame(agent, 4));
        QVERIFY(drawCharFrame(dressed, 2 * kCharPoses + 4) !=
                drawCharFrame(agent, 2 * kCharPoses + 4));
        // Seen from behind, the band runs along row 1 from column 3 to column 12 in one fixed
        // colour. At this place it must not be covered by hair or outline.
        const Px back = frameOf(agent, u"up", u"stand", 0, 0);
        for (int x = 3; x < 13; ++x)
            QCOMPARE(textOf(back.at(x, 1)), textOf(0xFF2B2F3Bu));
        agent.headset = false;
        QVERIFY(frameOf(agent, u"up", u"stand", 0, 0).at(3, 1) != 0xFF2B2F3Bu);
        // A beard other than "full" or "mustache" is stubble, whatever its case.
        CharSpec stubble = agent;
        // The capital letter matters: "Full" is not "full", so it has to draw the same face as
        // "stubble".
        stubble.beard = QStringLiteral("Full");
        CharSpec other = agent;
        other.beard = QStringLiteral("stubble");
        QVERIFY(drawCharFrame(stubble, 4) == drawCharFrame(other, 4));
        dressed.glasses = false;
        QVERIFY(drawCharFrame(stubble, 4) != drawCharFrame(dressed, 4));
    }

    void robotsWearNoCap()
    {
        // The uniform is requested so that a cap would be possible; the two copies then differ in
        // the cap flag only.
        CharSpec robot = plain(QStringLiteral("Rex"), QStringLiteral("agent"),
                               lookOf({{"robot", "#8a94a6"}}), std::nullopt, true);
        CharSpec capped = robot;
        capped.cap = true;
        CharSpec bare = robot;
        bare.cap = false;
        // Every frame is compared, since a cap drawn in a single pose or facing would already
        // break the rule.
        for (int n = 0; n < kCharFrames; ++n)
            QVERIFY(drawCharFrame(capped, n) == drawCharFrame(bare, n));
        // The robot's head: its antenna tip stands on top.
        const Px front = frameOf(robot, u"down", u"stand", 0, 0);
        QCOMPARE(textOf(front.at(7, 0)), textOf(0xFFFF5E8Eu));
        // A person's cap does show.
        CharSpec person = plain(QStringLiteral("Rex"), QStringLiteral("person"), std::nullopt,
                                std::nullopt, true);
        // The flag is inverted instead of set to true, so the two specs differ whichever way this
        // name's cap was drawn.
        CharSpec personCap = person;
        personCap.cap = !person.cap;
        QVERIFY(drawCharFrame(person, 4) != drawCharFrame(personCap, 4));
    }

    void dogFrames()
    {
        const CharSpec dog =
            plain(QStringLiteral("Rufus"), QStringLiteral("person"), lookOf({{"dog", "#c98a4b"}}));
        // Entry numbers within one facing; adding a multiple of kCharPoses gives the same pose in
        // another facing.
        const int sit = 14;
        const int sleep = 18;
        // The sleeping dog differs only in its closed eyes.
        QVERIFY(differing(drawCharFrame(dog, sit), drawCharFrame(dog, sleep)) ==
                (std::set<std::pair<int, int>>{{5, 10}, {6, 10}, {9, 10}, {10, 10}}));
        // From behind there are no eyes to close, so both frames are equal. From the side a single
        // eye shows, two pixels wide.
        QVERIFY(drawCharFrame(dog, kCharPoses + sit) == drawCharFrame(dog, kCharPoses + sleep));
        QVERIFY(differing(drawCharFrame(dog, 2 * kCharPoses + sit),
                          drawCharFrame(dog, 2 * kCharPoses + sleep)) ==
                (std::set<std::pair<int, int>>{{2, 14}, {3, 14}}));
        for (int facing = 0; facing < 4; ++facing) {
            const int base = facing * kCharPoses;
            // For a dog these entries repeat the sitting picture, while 17 and 20 must be visibly
            // different from it.
            for (const int entry : {15, 16, 19})
                QVERIFY(drawCharFrame(dog, base + entry) == drawCharFrame(dog, base + sit));
            for (const int entry : {17, 20})
                QVERIFY(drawCharFrame(dog, base + entry) != drawCharFrame(dog, base + sit));
        }
        // The front talk frames move the tail from column 12 to 13; only the tail and the
        // outline beside it change.
        const Px talk = drawCharFrame(dog, 9);
        const Px wag = drawCharFrame(dog, 10);
        for (const auto &[x, y] : differing(talk, wag)) {
            // Columns 12 and 13 are the two tail positions and 14 is the outline beside the moved
            // one; rows 13 and 17 are the outline above and below the tail's rows 14 to 16.
            QVERIFY2(x >= 12 && x <= 14 && y >= 13 && y <= 17,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
        const std::uint32_t base = pxColor(dog.dogBase);
        for (int y = 14; y < 17; ++y) {
            // The loop above only limits where changes may occur. These checks make sure that the
            // tail really stands in column 12 in one frame and column 13 in the other.
            QCOMPARE(talk.at(12, y), base);
            QCOMPARE(wag.at(13, y), base);
        }
        // The dog has no walking bob: a lifted paw is one row shorter.
        QVERIFY(drawCharFrame(dog, 1) != drawCharFrame(dog, 0));
        const Px still = drawCharFrame(dog, 0);
        const Px lifted = drawCharFrame(dog, 1);
        // Rows 0 to 18 must be identical, so the body stays still and the step is shown by the
        // legs below.
        for (int y = 0; y <= 18; ++y) {
            for (int x = 0; x < kCharW; ++x)
                QCOMPARE(lifted.at(x, y), still.at(x, y));
        }
        const std::uint32_t paw = pxColor(dog.dogLight);
        // Standing, the paw at column 5 ends in row 23. Lifted, it ends in row 22, while the paw
        // at column 9 stays on the ground in row 23.
        QCOMPARE(still.at(5, 23), paw);
        QCOMPARE(lifted.at(5, 22), paw);
        QCOMPARE(lifted.at(9, 23), paw);
    }

    void framesAreOutlinedAndSized()
    {
        for (const ContactSheet &sheet : contactSheets()) {
            // Entry 4 is the front standing frame, the same index that the pose table gives for
            // down and stand.
            const Px frame = drawCharFrame(sheet.spec, 4);
            QCOMPARE(frame.w, kCharW);
            QCOMPARE(frame.h, kCharH);
            // Standing, the outline adds the row below the feet (row 24) and nothing reaches
            // the last row.
            bool outlineRow = false;
            for (int x = 0; x < kCharW; ++x) {
                outlineRow = outlineRow || frame.at(x, 24) != 0;
                QCOMPARE(frame.at(x, 25), 0u);
                // Below the feet a pixel is either empty or fully opaque, because the outline is
                // always written with full alpha.
                QVERIFY((frame.at(x, 24) >> 24) == 0 || (frame.at(x, 24) >> 24) == 255);
            }
            QVERIFY2(outlineRow, qPrintable(sheet.name));
        }
    }
};

// Supplies main and runs the slots. The generated code included after it needs the complete class,
// as the class is declared in a source file and not in a header, so that include has to stay below
// the class.
QTEST_MAIN(TstOfficeArt)
#include "tst_office_art.moc"
