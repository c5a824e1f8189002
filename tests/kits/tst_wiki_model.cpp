/*
 * Checks the wiki's model code without a server: folding text, searching cards on the device,
 * reading records from JSON, and choosing languages, texts and labels. Cards are built from short
 * JSON strings through card(), and search results are compared as lists of slugs, so their order
 * counts too. Several inputs mix good members with ones of the wrong kind, since a bad member must
 * be skipped or replaced by a default while the rest of the record is still read. The tests share
 * no state.
 */
#include "test_support.h"

#include "kits/wiki/model/velmar_wiki.h"
#include "kits/wiki/model/wiki_records.h"
#include "kits/wiki/model/wiki_search.h"
#include "kits/wiki/model/wiki_strings.h"
#include "l10n/lang_code.h"

#include <QTest>

namespace {

// For literals only: the text must be a valid JSON object, as the result of the parse is used
// without a check.
WikiTopicCard card(const char *json)
{
    return WikiTopicCard::fromJson(kjson::parse(QByteArray(json))->as_object());
}

QStringList slugs(const QList<WikiTopicCard> &cards)
{
    QStringList out;
    for (const WikiTopicCard &c : cards)
        out.append(c.slug);
    return out;
}

} // namespace

class TestWikiModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("full-width and ideographic space")
            << QStringLiteral("ＡＢＣ　１２３") << QStringLiteral("abc 123");
        QTest::newRow("accents, two blanks")
            << QStringLiteral("Informação  Rápida") << QStringLiteral("informacao rapida");
        // ポ becomes ぽ and keeps its mark. Unicode decomposition splits it into a base letter and a
        // combining mark, so dropping every combining mark, which would do for the accents and
        // macrons of the other rows, would yield ほ.
        QTest::newRow("katakana") << QStringLiteral("ポイント") << QStringLiteral("ぽいんと");
        QTest::newRow("white space runs")
            << QStringLiteral("  Café\t\nÉ ") << QStringLiteral("cafe e");
        QTest::newRow("macrons") << QStringLiteral("Kōjō Ōsaka") << QStringLiteral("kojo osaka");
        // In a QString this character is a surrogate pair, so a fold that goes through the UTF-16
        // units must keep both halves.
        QTest::newRow("outside the BMP kept")
            << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
    }
    void fold()
    {
        QFETCH(QString, text);
        QTEST(wikiFold(text), "folded");
    }

    void localSearchScoresAndFilters()
    {
        const QList<WikiTopicCard> cards{
            card("{\"slug\":\"both\",\"title\":\"Como marcar o Ponto\",\"summary\":\"x\"}"),
            card("{\"slug\":\"split\",\"title\":\"Ponto\",\"summary\":\"Marcar no app\"}"),
            card("{\"slug\":\"only\",\"title\":\"Ponto eletrônico\",\"summary\":\"relógio\"}"),
            card("{\"slug\":\"old\",\"title\":\"Ponto marcar\",\"archived\":true}"),
            card("{\"slug\":\"news\",\"title\":\"Ponto marcar\",\"tab\":\"news\"}"),
            card("{\"slug\":\"boss\",\"title\":\"Ponto marcar\",\"roles\":[\"manager\"]}"),
            card("{\"slug\":\"web\",\"title\":\"x\",\"summary\":\"marcar\",\"screen\":\"ponto\","
                 "\"platforms\":[\"web\"],\"topic\":\"attendance\"}"),
        };
        // This card has one token in its title and the other in its summary. The next one lacks
        // marcar, and a single missing token brings the score to 0, not to a lower sum.
        QCOMPARE(wikiScore(cards[1], {"ponto", "marcar"}), 13);
        QCOMPARE(wikiScore(cards[2], {"ponto", "marcar"}), 0);
        // Every token must occur; historic cards are never found on the device.
        QCOMPARE(slugs(localSearch(cards, "PONTO  marcar", {}, {}, {})),
                 QStringList({"both", "boss", "split", "web"}));
        QCOMPARE(slugs(localSearch(cards, "ponto marcar", {}, "operator", {})),
                 QStringList({"both", "split", "web"}));
        // Roles and platforms limit only the cards that name some, but a topic filter also removes
        // cards without a topic. That leaves web alone, whose platforms do not include android; in
        // the next call it passes, as it names no roles.
        QCOMPARE(slugs(localSearch(cards, "ponto marcar", "android", {}, "attendance")),
                 QStringList());
        QCOMPARE(slugs(localSearch(cards, "ponto marcar", "web", "manager", "attendance")),
                 QStringList({"web"}));
        QCOMPARE(localSearch(cards, "   ", {}, {}, {}).size(), 0);
    }

    // The wiki's members read with the core text reader as they read with the kit's own rule
    // (none or null empty, flags as words, lists and maps as their JSON, else the text form):
    // every kind of value, numbers at and past the limits.
    void membersReadAsTheKitRuleRead()
    {
        const auto own = [](const kjson::Value *value) {
            if (!value || value->is_null())
                return QString();
            if (value->is_bool())
                return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
            if (value->is_object() || value->is_array())
                return QString::fromUtf8(kjson::serialize(*value));
            return kjson::str(value);
        };
        // 1e400 is beyond the range of a double; the two long integers are the largest unsigned
        // and the smallest signed 64-bit value.
        const kjson::Value values = *kjson::parse(
            R"(["a","",12,-7,2.5,12.0,1e400,18446744073709551615,-9223372036854775808,true,)"
            R"(false,null,[1,"x"],{"a":null},"検索"," pad "])");
        for (const kjson::Value &value : values.as_array())
            QCOMPARE(kjson::textOrJson(&value), own(&value));
        QCOMPARE(kjson::textOrJson(nullptr), own(nullptr));
    }

    void cardsReadTolerantly()
    {
        // An id may come as a number or as digits in a text; a fraction or any other text leaves
        // it unset.
        QCOMPARE(card("{\"id\":\"42\"}").id, std::optional<qint64>(42));
        QCOMPARE(card("{\"id\":\"x\"}").id, std::nullopt);
        QCOMPARE(card("{\"id\":7}").id, std::optional<qint64>(7));
        QCOMPARE(card("{\"id\":7.5}").id, std::nullopt);
        const WikiTopicCard empty = card("{\"tab\":\"\",\"title\":12,\"roles\":[\"a\",null,3]}");
        QCOMPARE(empty.tab, QStringLiteral("screens"));
        QCOMPARE(empty.title, QStringLiteral("12"));
        // A null inside the list is kept as the word null, unlike a null read with textOrJson(),
        // which gives an empty text.
        QCOMPARE(empty.roles, QStringList({"a", "null", "3"}));
        QVERIFY(!empty.historic);
        const WikiTopicCard news = card("{\"tab\":\"news\",\"id\":12,\"slug\":\"guide\"}");
        QVERIFY(news.historic);
        // A historic card goes by its id before its slug, and by its slug if it has no id. A live
        // card goes by its slug even when it has an id.
        QCOMPARE(news.ref(), QStringLiteral("12"));
        QCOMPARE(card("{\"archived\":true,\"slug\":\"s\"}").ref(), QStringLiteral("s"));
        QCOMPARE(card("{\"slug\":\"s\",\"id\":3}").ref(), QStringLiteral("s"));
        QVERIFY(!card("{\"thumb\":\"http://x/a.png\"}").thumb);
        QVERIFY(!card("{\"thumb\":5}").thumb);
        QCOMPARE(card("{\"thumb\":\"https://x/a.png\"}").thumb,
                 std::optional<QString>("https://x/a.png"));
    }

    void blocks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("poster");
        QTest::addColumn<int>("level");
        QTest::newRow("75 s") << QByteArray("{\"t\":\"video\",\"duration\":75,\"poster\":\"p\"}")
                              << "1:15" << true << 2;
        QTest::newRow("0 s") << QByteArray("{\"t\":\"video\",\"duration\":0,\"poster\":\"\"}") << ""
                             << false << 2;
        // Labels count minutes and seconds without hours: 3600 gives 60:00, as 75 gives 1:15.
        QTest::newRow("an hour") << QByteArray("{\"duration\":3600,\"l\":3}") << "60:00" << false
                                 << 3;
        // Digits in a text are not taken as numbers here, unlike a card's id: the label stays
        // empty and the level falls back to 2.
        QTest::newRow("text duration")
            << QByteArray("{\"duration\":\"75\",\"l\":\"3\"}") << "" << false << 2;
    }
    void blocks()
    {
        QFETCH(QByteArray, json);
        const WikiBlock block = WikiBlock::fromJson(kjson::parse(json)->as_object());
        QTEST(block.durationLabel(), "duration");
        QTEST(block.poster.has_value(), "poster");
        QTEST(block.level, "level");
    }

    void indexCountsIgnoreFilters()
    {
        const kjson::Value index =
            *kjson::parse("{\"lang_fallback\":\"true\",\"topics\":[{\"tab\":\"news\",\"slug\":"
                          "\"a\"},{\"tab\":\"news\"},"
                          "{\"tab\":\"news\"},{\"tab\":\"faq\",\"roles\":[\"manager\"]},5],"
                          "\"news\":[{\"version\":\"2.4\",\"items\":[{\"type\":\"new\",\"text\":"
                          "\"x\"},3]},{\"version\":\"2.3\"}],"
                          "\"facets\":{\"screens\":[{\"id\":\"tasks\",\"label\":null}],\"roles\":["
                          "\"operator\"]}}");
        const WikiIndex read = WikiIndex::fromJson(index.as_object());
        QVERIFY(!read.langFallback);
        QCOMPARE(read.topics.size(), 4);
        // Three topics in the news tab and two version entries make 5, while history() holds the
        // three topics alone. The faq count includes a card meant for managers.
        QCOMPARE(read.countFor("news"), 5);
        QCOMPARE(read.countFor("faq"), 1);
        QCOMPARE(read.countFor("start"), 0);
        QCOMPARE(read.history().size(), 3);
        QCOMPARE(read.news[0].items.size(), 1);
        QCOMPARE(read.screens[0].label, std::nullopt);
        QCOMPARE(read.roles, QStringList({"operator"}));
        QVERIFY(
            WikiIndex::fromJson(kjson::parse("{\"facets\":[1]}")->as_object()).screens.isEmpty());
    }

    void languages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("texts");
        QTest::newRow("pt-BR") << "PT_br"
                               << "pt"
                               << "pt";
        QTest::newRow("ja-JP blank") << " ja-JP"
                                     << "ja"
                                     << "ja";
        QTest::newRow("jp") << "jp"
                            << "ja"
                            << "ja";
        QTest::newRow("fil-PH") << "fil-PH"
                                << "tl"
                                << "tl";
        // A language without texts of its own keeps its code when normalized; only the choice of
        // texts turns to ja.
        QTest::newRow("de") << "de"
                            << "de"
                            << "ja";
        QTest::newRow("none") << ""
                              << ""
                              << "ja";
    }
    void languages()
    {
        QFETCH(QString, code);
        QTEST(normalizeLang(code), "normal");
        QTEST(WikiStrings(code).lang(), "texts");
    }

    void texts()
    {
        const WikiStrings en("en");
        QCOMPARE(en.t("results", {{"n", "3"}}), QStringLiteral("3 result(s)"));
        // A placeholder without a value stays as it is, and an unknown key comes back as itself.
        // The loop at the end relies on the latter to notice a missing text.
        QCOMPARE(en.t("synced"), QStringLiteral("Last synced: {d}"));
        QCOMPARE(en.t("role_supervisor"), QStringLiteral("role_supervisor"));
        QCOMPARE(en.t("no_results", {{"q", "x"}}), QStringLiteral("Nothing found for \"x\"."));
        QCOMPARE(WikiStrings("ja").t("screen"), QStringLiteral("ガイド・Wiki"));
        QCOMPARE(WikiStrings("ja").t("tile_sub"),
                 QStringLiteral("使い方・よくある質問・トラブル解決"));
        // The client does send fr to the server as ui_lang, yet the kit's own texts for it are the
        // Japanese ones.
        QCOMPARE(WikiStrings("fr").t("tab_faq"), QStringLiteral("よくある質問"));
        QCOMPARE(WikiStrings("pt").tab("news"), QStringLiteral("Novidades"));
        // Every language has every key.
        for (const QString &lang : wikiUiLanguages()) {
            for (const char *key : {"screen", "watch", "version", "news_fixed", "lang_fallback"})
                QVERIFY2(WikiStrings(lang).t(key) != QLatin1String(key), qPrintable(lang));
        }
    }

    void hashAndScreenLabels()
    {
        // The exact value matters because pictures on disk are named by this hash: with another
        // result, files already stored would no longer be found.
        QCOMPARE(VelmarWiki::hash(""), QStringLiteral("811c9dc5050c5d1f"));
        QCOMPARE(VelmarWiki::hash("a").size(), 16);
        KWikiConfig config;
        config.appKey = "brisel";
        config.screenLabels.insert("attendance", {{"pt", "Ponto"}, {"ja", "勤怠"}});
        VelmarWiki wiki(config);
        const WikiIndex index = WikiIndex::fromJson(
            kjson::parse("{\"facets\":{\"screens\":[{\"id\":\"cal\",\"label\":\"Calendário\"},"
                         "{\"id\":\"empty\",\"label\":\"\"}]},\"topics\":["
                         "{\"topic\":\"empty\",\"tab\":\"faq\",\"title\":\"No\"},"
                         "{\"topic\":\"empty\",\"tab\":\"screens\",\"title\":\"Empty page\"}]}")
                ->as_object());
        // No en label is configured, so the Japanese one is taken, not the pt one.
        QCOMPARE(wiki.screenLabel("attendance", "en", &index), QStringLiteral("勤怠"));
        QCOMPARE(wiki.screenLabel("attendance", "pt", nullptr), QStringLiteral("Ponto"));
        QCOMPARE(wiki.screenLabel("cal", "en", &index), QStringLiteral("Calendário"));
        // An empty label counts as none, and the title of a topic in the screens tab takes its
        // place. The faq topic is passed over although it comes first.
        QCOMPARE(wiki.screenLabel("empty", "en", &index), QStringLiteral("Empty page"));
        // Neither the config nor the index knows this id, so the id itself is shown, with _ and -
        // turned into blanks.
        QCOMPARE(wiki.screenLabel("stock_panel", "en", &index), QStringLiteral("stock panel"));
        QCOMPARE(wiki.screenLabel("native-mail", "en", nullptr), QStringLiteral("native mail"));
    }
};

QTEST_GUILESS_MAIN(TestWikiModel)
#include "tst_wiki_model.moc"
