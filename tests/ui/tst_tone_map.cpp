/*
 * Checks how a tone word becomes a kind, how a kind becomes a set of text, ground and line
 * colours, and how chips are measured and painted with them. Words go through kToneKindOf first
 * and colours through a KToneMap second, so a map with changed colours still understands the same
 * words. The chip tests then take a tone by its word and compare sizes, shortened text and painted
 * pixels. A last pair of slots covers the palette table, a separate lookup from words to looks.
 */
#include "ui/theme/chip_style.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/tone_map.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Has to stand at global scope before the first use, since addColumn and QFETCH carry the kind
// through Qt's meta-type system.
Q_DECLARE_METATYPE(KToneKind)

// Answers are read with the key at compile time.
static_assert(kToneKey(KToneKind::Danger) == "danger");

class TstToneMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyToneWordHasItsKind_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<KToneKind>("kind");
        const std::pair<const char *, KToneKind> words[] = {
            {"success", KToneKind::Success},   {"ok", KToneKind::Success},
            {"good", KToneKind::Success},      {"done", KToneKind::Success},
            {"positive", KToneKind::Success},  {"warning", KToneKind::Warning},
            {"warn", KToneKind::Warning},      {"caution", KToneKind::Warning},
            {"attention", KToneKind::Warning}, {"pending", KToneKind::Warning},
            {"danger", KToneKind::Danger},     {"error", KToneKind::Danger},
            {"critical", KToneKind::Danger},   {"urgent", KToneKind::Danger},
            {"bad", KToneKind::Danger},        {"alert", KToneKind::Danger},
            {"negative", KToneKind::Danger},   {"failed", KToneKind::Danger},
            {"info", KToneKind::Info},         {"notice", KToneKind::Info},
            {"primary", KToneKind::Accent},    {"accent", KToneKind::Accent},
            {"brand", KToneKind::Accent},      {"neutral", KToneKind::Neutral},
            {"muted", KToneKind::Neutral},     {"secondary", KToneKind::Neutral},
            {"default", KToneKind::Neutral},   {"light", KToneKind::Neutral},
            {"idle", KToneKind::Neutral},
        };
        for (const auto &[word, kind] : words)
            QTest::newRow(word) << QString::fromLatin1(word) << kind;
        // Words match whole and exactly as written: nothing is trimmed, case counts, and "danger"
        // inside "dangerous" is no match. Whatever doesn't match reads as neutral.
        QTest::newRow("another case is another word") << QString("Danger") << KToneKind::Neutral;
        QTest::newRow("blanks around") << QString(" success") << KToneKind::Neutral;
        QTest::newRow("unknown word") << QString("sparkly") << KToneKind::Neutral;
        QTest::newRow("a word inside another") << QString("dangerous") << KToneKind::Neutral;
        QTest::newRow("empty") << QString() << KToneKind::Neutral;
        QTest::newRow("blank") << QString("   ") << KToneKind::Neutral;
    }
    void everyToneWordHasItsKind()
    {
        QFETCH(QString, word);
        QFETCH(KToneKind, kind);
        QCOMPARE(kToneKindOf(word), kind);
        // Neutral is both a real answer and the fallback, and only kToneKindIfKnown tells them
        // apart: "muted" gives a value, "sparkly" gives none. The list repeats the neutral words
        // of the rows above apart from the kind's own, so a new neutral word has to be added in
        // both places or its row fails.
        const bool unknown =
            kind == KToneKind::Neutral && kToneWord(kind) != word &&
            !QStringList{"muted", "secondary", "default", "light", "idle"}.contains(word);
        QCOMPARE(kToneKindIfKnown(word).has_value(), !unknown);
        QCOMPARE(kToneOf(word), kToneMap.of(kind));
        // The kind's own word reads back as the kind, and an answer's member named for the
        // kind is spelled as that word.
        QCOMPARE(kToneKindOf(kToneWord(kind)), kind);
        const std::string_view key = kToneKey(kind);
        QCOMPARE(QString::fromLatin1(key.data(), qsizetype(key.size())), kToneWord(kind));
    }

    void kindsLookApart()
    {
        // Severe is left out on purpose: kToneMap answers it with the danger colours, so the
        // pairwise check on text colours would fail.
        const KToneKind kinds[] = {KToneKind::Neutral, KToneKind::Accent,  KToneKind::Info,
                                   KToneKind::Success, KToneKind::Warning, KToneKind::Danger};
        for (KToneKind a : kinds) {
            const KToneColors colors = kToneMap.of(a);
            QVERIFY(colors.fg.isValid() && colors.bg.isValid() && colors.line.isValid());
            // Text stays readable on its ground.
            QVERIFY(qAbs(colors.fg.lightness() - colors.bg.lightness()) > 80);
            for (KToneKind b : kinds) {
                if (a != b)
                    QVERIFY(kToneMap.of(a).fg != kToneMap.of(b).fg);
            }
        }
    }

    void areaVariantKeepsTheWords()
    {
        // The entries are positional, in the order neutral, accent, info, success, warning,
        // danger. Swapping two of them would still compile and give kinds each other's colours.
        constexpr KToneMap variant{
            kToneMap.neutral, kToneMap.accent,
            kToneMap.info,    {KRole::kSuccess, KRole::kSuccessTint, KRole::kSuccess},
            kToneMap.warning, kToneMap.danger,
        };
        QCOMPARE(variant.of(u"ok").fg, KRole::kSuccess);
        // The fallback for an unknown word is the neutral entry of the map that is asked, here the
        // one copied from kToneMap.
        QCOMPARE(variant.of(u"sparkly"), kToneMap.neutral);
    }

    void variantChangesOnlyItsKind_data()
    {
        QTest::addColumn<KToneKind>("kind");
        QTest::newRow("neutral") << KToneKind::Neutral;
        QTest::newRow("accent") << KToneKind::Accent;
        QTest::newRow("info") << KToneKind::Info;
        QTest::newRow("success") << KToneKind::Success;
        QTest::newRow("warning") << KToneKind::Warning;
        QTest::newRow("danger") << KToneKind::Danger;
    }
    void variantChangesOnlyItsKind()
    {
        QFETCH(KToneKind, kind);
        constexpr KToneColors violet = kToneSolid(KTone::kViolet600);
        // with() hands back a changed map and leaves kToneMap as it was, which the loop relies on
        // when it compares the other kinds. With Warning as the kind, variant gives violet for
        // Warning and the usual colours for Info.
        const KToneMap variant = kToneMap.with(kind, violet);
        const KToneKind kinds[] = {KToneKind::Neutral, KToneKind::Accent,  KToneKind::Info,
                                   KToneKind::Success, KToneKind::Warning, KToneKind::Danger};
        for (KToneKind other : kinds)
            QCOMPARE(variant.of(other), other == kind ? violet : kToneMap.of(other));
        // The words follow: every word of the kind, and an unknown word only when the neutral
        // kind changed.
        QCOMPARE(variant.of(kToneWord(kind)), violet);
        QCOMPARE(variant.of(u"sparkly") == violet, kind == KToneKind::Neutral);
    }

    void severeIsTheDangerUnlessAMapGivesIt()
    {
        // A map of six kinds reads the seventh as its danger; no server word reaches it.
        QCOMPARE(kToneMap.of(KToneKind::Severe), kToneMap.danger);
        QCOMPARE(kToneKindOf(u"severe"), KToneKind::Neutral);
        constexpr KToneColors orange = kToneSolid(KTone::kOrange500);
        // The seventh entry is optional. Once it is given, Severe reads it and Danger keeps its
        // own colours; with() reaches the same result from a map of six.
        constexpr KToneMap seven{kToneMap.neutral, kToneMap.accent, kToneMap.info, kToneMap.success,
                                 kToneMap.warning, kToneMap.danger, orange};
        QCOMPARE(seven.of(KToneKind::Severe), orange);
        QCOMPARE(seven.of(KToneKind::Danger), kToneMap.danger);
        const KToneMap given = kToneMap.with(KToneKind::Severe, orange);
        QCOMPARE(given.of(KToneKind::Severe), orange);
        QCOMPARE(given.of(u"danger"), kToneMap.danger);
    }

    void argbKeepsEveryChannel()
    {
        // The digits run alpha, red, green, blue: 0xDC is 220 and 0x26 is 38. QColor's QRgb
        // constructor ignores alpha, so it serves only for the opaque value; the translucent one,
        // with alpha 0x66 or 102, is compared through fromRgba.
        QCOMPARE(kArgb(0xFFDC2626), QColor(220, 38, 38));
        QCOMPARE(kArgb(0xFFDC2626), QColor(QRgb(0xFFDC2626)));
        QCOMPARE(kArgb(0x66808A99), QColor::fromRgba(0x66808A99));
        QCOMPARE(kArgb(0x66808A99).rgba(), QRgb(0x66808A99));
    }

    void oneColourAndTextOnGround()
    {
        constexpr KToneColors solid = kToneSolid(KRole::kDanger);
        QCOMPARE(solid.fg, KRole::kDanger);
        QCOMPARE(solid.bg, KRole::kDanger);
        QCOMPARE(solid.line, KRole::kDanger);
        // The text colour comes first and the ground second, and the line takes the ground's
        // colour. Exchanging the arguments compiles just as well.
        constexpr KToneColors on = kToneOn(KRole::kSurface, KRole::kSuccess);
        QCOMPARE(on.fg, KRole::kSurface);
        QCOMPARE(on.bg, KRole::kSuccess);
        QCOMPARE(on.line, KRole::kSuccess);
    }

    void chipSizesFollowTextAndStyle()
    {
        const KChipStyle style = kChip.withTone(u"success");
        QCOMPARE(style.tone, kToneMap.success);
        // Both heights come from the font and the style, not from the text, so chips side by side
        // line up whatever they say.
        const QSize shortChip = style.sizeFor(QStringLiteral("OK"));
        const QSize longChip = style.sizeFor(QStringLiteral("Aguardando aprovação"));
        QCOMPARE(shortChip.height(), longChip.height());
        QVERIFY(longChip.width() > shortChip.width());
        QVERIFY(style.minimumSize().width() < shortChip.width() + 20);
        // The icon takes its side and gap; a fixed height wins over the font's.
        const KChipStyle withIcon = style.withIcon(14, 6);
        // The icon adds 14 for its side and 6 for the gap, 20 in all, to the width of the same
        // text without it.
        QCOMPARE(withIcon.sizeFor(QStringLiteral("OK")).width(), shortChip.width() + 20);
        KChipStyle fixed = style;
        fixed.height = 28;
        QCOMPARE(fixed.sizeFor(QStringLiteral("OK")).height(), 28);
    }

    void chipCutsItsTextAndPaintsItsTone()
    {
        const KChipStyle style = kChip.withTone(u"danger");
        const QString text = QStringLiteral("Uma etiqueta longa demais para o espaço");
        const QSize full = style.sizeFor(text);
        // sizeFor and shownText have to agree on the space around the text. If sizeFor came out
        // even slightly too narrow, a chip at its own preferred width would already cut its text.
        QCOMPARE(style.shownText(text, full.width()), text);
        const QString cut = style.shownText(text, full.width() / 2);
        QVERIFY(cut.endsWith(QStringLiteral("…")));
        QVERIFY(cut.size() < text.size());

        KChipLabel chip(text, style);
        chip.resize(full.width() / 2, full.height());
        QCOMPARE(chip.shownText(), cut);
        // The label shows the shortened text but still offers the full one to assistive tools.
        QCOMPARE(chip.accessibleName(), text);

        QImage image(full, QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent is what makes the corner check below meaningful. The chip is
        // painted without text, so no glyph can cover the pixel sampled in the middle.
        image.fill(Qt::transparent);
        QPainter p(&image);
        kPaintChip(p, QRect(QPoint(0, 0), full), style, QString());
        p.end();
        // The middle of an empty chip is its ground.
        QCOMPARE(image.pixelColor(full.width() / 2, full.height() / 2), kToneMap.danger.bg);
        // A pill leaves its corners open.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void tintedChipUsesOneColour()
    {
        // The ground is the same colour with its alpha lowered: 255 × 0.12 = 30.6, which rounds to
        // 31. The text stays at full strength.
        const KChipStyle style = kChip.tinted(KRole::kAccent, 0.12);
        QCOMPARE(style.tone.fg, KRole::kAccent);
        QCOMPARE(style.tone.bg.rgb(), KRole::kAccent.rgb());
        QCOMPARE(style.tone.bg.alpha(), qRound(255 * 0.12));
    }
    void aPaletteTableGivesACategorysLookOrItsFallback_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("look");
        QTest::newRow("first row") << "pdf" << QColor(0xFF, 0, 0);
        QTest::newRow("a later row") << "cad" << QColor(0, 0, 0xFF);
        // The table below holds "image" twice, green and then black. Green is expected because the
        // earlier row wins, so the order of rows matters.
        QTest::newRow("the first of two rows of one word") << "image" << QColor(0, 0xFF, 0);
        QTest::newRow("unknown word") << "sheet" << QColor(Qt::gray);
        QTest::newRow("empty word") << "" << QColor(Qt::gray);
        QTest::newRow("words as written: case") << "PDF" << QColor(Qt::gray);
        QTest::newRow("words as written: blanks") << " pdf" << QColor(Qt::gray);
        QTest::newRow("a word's start is not the word") << "pd" << QColor(Qt::gray);
    }
    void aPaletteTableGivesACategorysLookOrItsFallback()
    {
        QFETCH(QString, word);
        QFETCH(QColor, look);
        // Gray appears in none of these rows, so a gray result can only be the fallback passed to
        // kPaletteOf.
        static constexpr KPaletteRow<QColor> kinds[] = {
            {u"pdf", QColor(0xFF, 0, 0)},
            {u"cad", QColor(0, 0, 0xFF)},
            {u"image", QColor(0, 0xFF, 0)},
            {u"image", QColor(0, 0, 0)},
        };
        QCOMPARE(kPaletteOf(kinds, word, QColor(Qt::gray)), look);
    }
};

QTEST_MAIN(TstToneMap)
#include "tst_tone_map.moc"
