/*
 * Checks how release notes are read, compared, merged, written back and worded, with no window or
 * network involved. Most cases start from JSON literals that enter through parse() or fromJson(),
 * and the tests then look at the resulting values. The rules for versions and language codes,
 * tested first, come back later when a release is merged or an image, a text or a string is picked
 * for a language. One test reads the notes packed into the program itself, so it fails when the
 * build version and those notes drift apart.
 */
#include "test_support.h"

#include "brisel_build_config.h"
#include "kits/whats_new/whats_new.h"

namespace {

// The literal has to be a JSON object that fromJson() accepts. value() throws on a dropped
// release, so a bad literal stops the test instead of comparing defaults.
WhatsNewRelease releaseOf(const char *json)
{
    const auto value = kjson::parse(json);
    return WhatsNewRelease::fromJson(value->as_object()).value();
}

WhatsNewItem itemOf(const char *json)
{
    const auto value = kjson::parse(json);
    return WhatsNewItem::fromJson(value->as_object()).value();
}

} // namespace

class TestWhatsNewModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // Pieces are compared as numbers from the left, so 10 beats 9 although "1.9" sorts later
        // as text.
        QTest::newRow("numeric not textual") << "1.10"
                                             << "1.9" << 1;
        QTest::newRow("missing piece is zero") << "2.0"
                                               << "2" << 0;
        // The part from the plus sign on is left out: 3 against 4 decides here, not 40 against 1.
        QTest::newRow("build ignored") << "1.2.3+40"
                                       << "1.2.4+1" << -1;
        QTest::newRow("same core other build") << "1.2.0+7"
                                               << "1.2.0+9" << 0;
        QTest::newRow("non-digits dropped") << "3-beta"
                                            << "3" << 0;
        // Letters are dropped from a piece and its digits kept: rc1 becomes 1, so 1.rc1 ranks
        // above 1.0. A piece with no digits counts as 0, which makes 1..2 equal to 1.0.2.
        QTest::newRow("rc piece") << "1.rc1"
                                  << "1.0" << 1;
        QTest::newRow("empty piece") << "1..2"
                                     << "1.0.2" << 0;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // The leading :: reaches the free function, which this slot of the same name hides.
        QCOMPARE(::compareVersions(a, b), expected);
        // Swapping the arguments must flip the sign, so each row covers both directions.
        QCOMPARE(::compareVersions(b, a), -expected);
    }

    void normalizeLang_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // Underscore and hyphen both end the code, and what stands before them is lower-cased. The
        // codes jp and fil are then mapped to ja and tl, and a blank code becomes empty.
        QTest::newRow("region") << "pt_BR"
                                << "pt";
        QTest::newRow("script") << "ZH-Hans"
                                << "zh";
        QTest::newRow("jp") << "JP"
                            << "ja";
        QTest::newRow("fil") << "fil_PH"
                             << "tl";
        QTest::newRow("blank") << " "
                               << "";
    }
    void normalizeLang()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(::normalizeLang(code), expected);
    }

    void brokenSourcesGiveEmptyData_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not json") << QByteArray("{oops");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("number") << QByteArray("5");
        QTest::newRow("no releases") << QByteArray(R"({"app":"x"})");
    }
    void brokenSourcesGiveEmptyData()
    {
        QFETCH(QByteArray, text);
        // parse() gives no sign of an error here: a caller sees the same empty list for unreadable
        // text and for a valid object with no releases.
        QVERIFY(WhatsNewData::parse(text).releases.isEmpty());
    }

    void releaseFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("important");
        // The word true counts even in upper case, and so does the number 1, while the texts "1"
        // and "yes" do not.
        QTest::newRow("text TRUE")
            << QByteArray(R"({"version":"1","important":"TRUE"})") << "1" << true;
        QTest::newRow("number 1") << QByteArray(R"({"version":2,"important":1})") << "2" << true;
        // The version is kept as trimmed text: " 3 " becomes 3, and the number 2 in the row above
        // becomes the text 2.
        QTest::newRow("bool") << QByteArray(R"({"version":" 3 ","important":true})") << "3" << true;
        QTest::newRow("yes") << QByteArray(R"({"version":"4","important":"yes"})") << "4" << false;
        QTest::newRow("zero") << QByteArray(R"({"version":"5","important":0})") << "5" << false;
        QTest::newRow("text 1") << QByteArray(R"({"version":"6","important":"1"})") << "6" << false;
        QTest::newRow("blank version dropped") << QByteArray(R"({"version":"  "})") << "" << false;
    }
    void releaseFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, version);
        QFETCH(bool, important);
        const WhatsNewData data = WhatsNewData::parse(R"({"releases":[)" + json + "]}");
        // An empty expected version marks the row whose release must be dropped altogether.
        if (version.isEmpty()) {
            QVERIFY(data.releases.isEmpty());
            return;
        }
        QCOMPARE(data.releases.size(), 1);
        QCOMPARE(data.releases[0].version, version);
        QCOMPARE(data.releases[0].important, important);
    }

    void itemsAreTypedSortedAndDroppedWithoutText()
    {
        // Seven entries go in and five come out. "skip me" is not an object and the map holding
        // just blank texts has nothing to show, so both go, while the plain empty text stays. An
        // unknown type such as bugfix, or no type at all, becomes improved.
        const WhatsNewRelease r = releaseOf(R"({"version":"1.0","items":[
            {"type":"bugfix","text":"a"},
            {"type":" Fixed ","text":"b"},
            {"type":"Novo","text":{"JP":"c","pt_BR":"d"}},
            {"text":{"pt":"","en":"  "}},
            {"type":"improved","text":""},
            "skip me",
            {"text":"e"}]})");
        QStringList order;
        for (const WhatsNewItem &item : r.items)
            order << whatsNewTypeName(item.type) + "=" + item.text.resolve("ja");
        // Types are ordered added, improved, fixed, and items of one type keep their source order:
        // a, the empty one, then e.
        QCOMPARE(order, QStringList({"WhatsNewType.added=c", "WhatsNewType.improved=a",
                                     "WhatsNewType.improved=", "WhatsNewType.improved=e",
                                     "WhatsNewType.fixed=b"}));
        // Language keys are normalised while reading: JP is found as ja and pt_BR as pt.
        QCOMPARE(r.items[0].text.languages(), QStringList({"ja", "pt"}));
    }

    void writtenItemsReadBackTheSame()
    {
        // Outer blanks, an empty text and a map with a single language are the cases where a
        // writer that trims or flattens would lose something. Reading back has to give an equal
        // item.
        for (const char *json : {R"({"text":"\t untrimmed "})", R"({"text":""})",
                                 R"({"text":{"ja":" x "}})", R"({"text":{"en":"a","ja":"b"}})"}) {
            const WhatsNewItem item = itemOf(json);
            const auto again = WhatsNewItem::fromJson(item.toJson().as_object());
            QVERIFY2(again && *again == item, json);
        }
    }

    void imagesByLanguage()
    {
        // A blank image counts as absent, so the default is taken from images, and it is the
        // Japanese one although en is listed first.
        const WhatsNewItem both =
            itemOf(R"({"text":"x","image":" ","images":{"en":"en.png","ja":"ja.png"}})");
        QCOMPARE(both.image, QString("ja.png"));
        // The region is cut off to find en. There is no picture for es in the next line, so it
        // gets the default.
        QCOMPARE(both.imageFor("en-US"), QString("en.png"));
        QCOMPARE(both.imageFor("es"), QString("ja.png"));
        const WhatsNewItem onlyEn = itemOf(R"({"text":"x","images":{"en":"en.png"}})");
        QCOMPARE(onlyEn.image, QString("en.png"));
        QVERIFY(!itemOf(R"({"text":"x"})").imageFor("ja").has_value());
    }

    void resolveFallsBackToJapaneseThenFirst()
    {
        const WhatsNewText text = itemOf(R"({"text":{"pt":"olá","en":"hi"}})").text;
        // First means first in the source: pt stands before en here, though en would lead in
        // alphabetical order.
        QCOMPARE(text.resolve("es"), QString("olá"));
        QCOMPARE(text.resolve("en_GB"), QString("hi"));
        QCOMPARE(itemOf(R"({"text":{"en":"hi","ja":"やあ"}})").text.resolve("vi"), QString("やあ"));
        QCOMPARE(WhatsNewText().resolve("en"), QString());
    }

    void mergeKeepsImportantAndSkipsEmptyReleases()
    {
        // The sources share 2.1.0 and 2.0.0 by version text. 1.2 and 1.2.0 are equal to
        // compareVersions() but differ as text, so both survive the merge. 3.0.0 comes from the
        // server alone and is added.
        const WhatsNewData packaged = WhatsNewData::parse(R"({"app":"brisel","releases":[
            {"version":"2.1.0","important":true,"date":"2025-01-01","items":[{"text":"old"}]},
            {"version":"2.0.0","items":[{"text":"packaged"}]},
            {"version":"1.2","items":[{"text":"p"}]}]})");
        const WhatsNewData server = WhatsNewData::parse(R"({"releases":[
            {"version":"2.1.0","date":"2025-02-02","items":[{"text":"new"}]},
            {"version":"2.0.0","items":[]},
            {"version":"1.2.0","items":[{"text":"s"}]},
            {"version":"3.0.0","items":[{"text":"later"}]}]})");
        const WhatsNewData merged = packaged.mergedWith(server);
        QCOMPARE(merged.app, QString("brisel"));
        QStringList versions;
        for (const auto &r : merged.releases)
            versions << r.version;
        QCOMPARE(versions.mid(0, 3), QStringList({"3.0.0", "2.1.0", "2.0.0"}));
        // The last two versions compare as equal, so their order is left open and they are checked
        // as a set.
        QCOMPARE(QSet<QString>(versions.begin() + 3, versions.end()),
                 QSet<QString>({"1.2", "1.2.0"}));
        // The server's 2.1.0 has no important flag, yet the packaged flag carries over. The date
        // and the items are the server's.
        QVERIFY(merged.releases[1].important);
        QCOMPARE(merged.releases[1].date, QString("2025-02-02"));
        QCOMPARE(merged.releases[1].items[0].text.resolve("ja"), QString("new"));
        // The server's 2.0.0 has no items, so the packaged release stays instead of being blanked.
        QCOMPARE(merged.releases[2].items[0].text.resolve("ja"), QString("packaged"));
        // Merging with empty data, which is what a failed parse gives, changes nothing, app
        // included.
        QCOMPARE(packaged.mergedWith(WhatsNewData()), packaged);
    }

    void writerFormReadsBackTheSame()
    {
        const QByteArray source = R"({"app":"brisel","releases":[{"version":"1.0.0",
            "date":"2025-03-10","important":true,"items":[{"type":"fix","title":{"en":"T"},
            "text":{"en":"a","ja":"b"},"image":"x.png","images":{"pt":"p.png"}},
            {"type":"new","text":"c"}]}]})";
        const WhatsNewData data = WhatsNewData::parse(source);
        const boost::json::value written = data.toJson();
        QCOMPARE(kjson::str(written, "format"), QString("velmar-whats-new/1"));
        QCOMPARE(WhatsNewData::fromJson(written), data);
        // Reading sorts the new item to the front, so the fix, first in the source, now stands at
        // index 1.
        const auto &item = written.at("releases").at(0).at("items").at(1).as_object();
        QCOMPARE(kjson::str(&item.at("type")), QString("fixed"));
        QVERIFY(item.contains("title") && item.contains("images"));
        // An item without an image is written with no image key, rather than with a null.
        QVERIFY(!written.at("releases").at(0).at("items").at(0).as_object().contains("image"));
    }

    void packagedNotesCoverTheRunningVersion()
    {
        QFile file(":/assets/whats_new/whats_new.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const WhatsNewData data = WhatsNewData::parse(file.readAll());
        QCOMPARE(data.app, QString("brisel"));
        QVERIFY(!data.releases.isEmpty());
        // Raising the program version without putting a release for it at the top of the packaged
        // notes fails here.
        QCOMPARE(data.releases.first().version, QString(brisel::build::kVersion));
        for (const WhatsNewRelease &release : data.releases) {
            for (const WhatsNewItem &item : release.items) {
                for (const char *lang : {"ja", "pt", "en"})
                    QVERIFY2(item.text.languages().contains(lang), qPrintable(release.version));
                if (item.image)
                    QVERIFY(QFile::exists(":/assets/whats_new/" + *item.image));
            }
        }
    }

    void strings_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("more en") << "en"
                                 << "more"
                                 << "18"
                                 << "Show more (18 versions)";
        QTest::newRow("page en") << "en"
                                 << "page"
                                 << "7"
                                 << "2 of 7";
        QTest::newRow("page ja") << "ja"
                                 << "page"
                                 << "7"
                                 << "2 / 7";
        QTest::newRow("pt_BR serves pt") << "pt_BR"
                                         << "page"
                                         << "7"
                                         << "2 de 7";
        QTest::newRow("fil serves tl") << "fil"
                                       << "page"
                                       << "7"
                                       << "2 sa 7";
        // A language with no texts of its own falls back to Japanese, not to English, and an empty
        // code does the same.
        QTest::newRow("de is Japanese") << "de"
                                        << "close"
                                        << ""
                                        << "閉じる";
        QTest::newRow("empty is Japanese") << ""
                                           << "close"
                                           << ""
                                           << "閉じる";
        QTest::newRow("unknown key") << "vi"
                                     << "nope"
                                     << ""
                                     << "nope";
    }
    void strings()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, n);
        QFETCH(QString, expected);
        // The rows share i = 2, so with n = 7 the page text reads "2 of 7". Texts without these
        // placeholders are unaffected by the values.
        QCOMPARE(WhatsNewStrings(lang).t(key, {{"i", "2"}, {"n", n}}), expected);
    }

    void everyLanguageHasEveryKey()
    {
        // An unknown key comes back as itself, so a result equal to the key counts as a missing
        // text. A new row therefore needs a text for each language, and one that differs from its
        // key.
        for (const auto &row : velmar_whats_new_detail::whatsNewStringRows()) {
            for (const QString &lang : WhatsNewStrings::languages())
                QVERIFY2(WhatsNewStrings(lang).t(row.key) != QString::fromLatin1(row.key),
                         qPrintable(lang + " " + row.key));
        }
    }

    void month_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en"
                            << "2025-03-10"
                            << "March 2025";
        QTest::newRow("pt") << "pt"
                            << "2025-03-10"
                            << "março de 2025";
        QTest::newRow("ja") << "ja"
                            << "2025-03-10"
                            << "2025年3月";
        QTest::newRow("zh") << "zh"
                            << "2025-03-10"
                            << "2025年3月";
        QTest::newRow("vi") << "vi"
                            << "2025-03-10"
                            << "Tháng 3 năm 2025";
        // A date has to start with a four-digit year and then a month that exists. The rows from
        // here on break that rule and give "No date" instead of a wrong month.
        QTest::newRow("month 13") << "en"
                                  << "2025-13-01"
                                  << "No date";
        QTest::newRow("short year") << "en"
                                    << "25-03-01"
                                    << "No date";
        QTest::newRow("day first") << "en"
                                   << "10/03/2025"
                                   << "No date";
        QTest::newRow("none") << "en" << QString() << "No date";
    }
    void month()
    {
        QFETCH(QString, lang);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // A null date in the table stands for a release without a date and is passed as nullopt,
        // not as an empty text.
        const std::optional<QString> d = date.isNull() ? std::nullopt : std::optional(date);
        QCOMPARE(WhatsNewStrings(lang).month(d), expected);
    }
};

QTEST_GUILESS_MAIN(TestWhatsNewModel)
#include "tst_whats_new_model.moc"
