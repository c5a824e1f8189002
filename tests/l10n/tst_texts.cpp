/*
 * Checks how interface texts are stored, merged, looked up and filled in, using both the tables
 * packed into the program and small tables built in memory from kAreaFiles. For the packed tables,
 * the data files are read again from the source tree and compared with KTextTables::shared(). For
 * the wording checks, readAppRows walks the JSON files, collectRows flattens their layouts into
 * TextRow entries, and wrongLanguage judges one text at a time. Qt Test runs each private slot
 * once for every row of its _data partner. S::setLang changes state that outlives a test row, so
 * the test that calls it ends by setting pt again.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/lang.h"
#include "l10n/extra.h"
#include "l10n/s.h"
#include "l10n/text_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using Files = QList<std::pair<QString, QByteArray>>;
using Texts = QHash<QString, QString>;

namespace {

// Two area files: "a" comes first by name but its table is numbered after "b"'s.
const Files kAreaFiles = {
    {"a.json", R"({
        "tables": [{"table": 2,
                    "pt": {"k": "P", "only_pt": "só pt", "twice": "P2"},
                    "en": {"k": "E", "only_en": "en only"},
                    "tl": {"twice": "second"}}],
        "keys": {"zh": {"k": "Z"}, "tl": {"extra_tl": "T"}},
        "molds": {"es": {"{0} of {1}": "{1} de {0}",
                         "Total (all): {0} of {1}?": "Total {0}/{1} {2}",
                         "{0}": "<{0}>"}}})"},
    {"b.json", R"({
        "tables": [{"table": 1, "tl": {"twice": "first"}, "jp": {"only_jp": "日本"}}]})"},
};

/// The data files the build packs, named by their paths below app/ as the packer names them:
/// the shared catalogue, every layer's and screen area's texts.json and every kit's
/// l10n_texts.json (a kit's texts.json is its own).
Files sourceDataFiles()
{
    const QDir app(kSourceDir() + QStringLiteral("/app"));
    QStringList names;
    for (const QString &name : QDir(app.filePath(QStringLiteral("l10n/data")))
                                   .entryList({QStringLiteral("*.json")}, QDir::Files))
        names.append(QStringLiteral("l10n/data/") + name);
    // Each pair is a parent folder and the file looked for in its direct children, so the search
    // goes one level deep: app/<child>/texts.json, app/screens/<child>/texts.json and
    // app/kits/<child>/l10n_texts.json. A new place for texts needs a new pair here, or the
    // comparison with the packed tables leaves it out.
    const std::pair<QString, QString> places[] = {
        {QString(), QStringLiteral("texts.json")},
        {QStringLiteral("screens/"), QStringLiteral("texts.json")},
        {QStringLiteral("kits/"), QStringLiteral("l10n_texts.json")},
    };
    for (const auto &[parent, fileName] : places) {
        const QDir folder(app.filePath(parent.isEmpty() ? QStringLiteral(".") : parent));
        for (const QString &child : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString name = parent + child + QLatin1Char('/') + fileName;
            // Many folders have no text file, and a missing one is simply passed over. The name
            // kept is relative to app/, with forward slashes, because callers test its prefix.
            if (QFileInfo::exists(app.filePath(name)))
                names.append(name);
        }
    }
    // Sorts by the whole relative path, so the order does not depend on the order of the places
    // above or on how the file system lists folders.
    std::sort(names.begin(), names.end());
    Files files;
    for (const QString &name : std::as_const(names)) {
        QFile file(app.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.append({name, file.readAll()});
    }
    return files;
}

/// One text in every language a data file gives it: where it sits, and language → text.
struct TextRow {
    // A path built while descending: file, then object keys and array positions, then the text's
    // key where there is one. The text "twice" in the first table of b.json would be
    // "b.json/tables/0/twice".
    QString where;
    // Holds just the languages whose value was a string. A language that is absent here reads as a
    // null QString through value().
    QHash<QString, QString> byLang;
};

/// The texts of a data file, whatever its layout: tables of language → (key → text), a
/// language → text map per key, or "columns" with a list per key under "texts".
void collectRows(const kjson::Value &value, const QString &where, QList<TextRow> &rows)
{
    // The codes that mark an object as keyed by language. A table with a code outside this list is
    // not recognized as one, and its texts yield no rows.
    static const QStringList langs = {"pt", "jp", "en", "tl", "zh", "vi", "es"};
    if (const kjson::Object *object = value.if_object()) {
        const kjson::Object *texts = kjson::obj(kjson::at(*object, "texts"));
        // The first entry under "texts" decides the layout: an array there means one cell per
        // column. An empty "texts" object falls through to the general handling below.
        if (texts && !texts->empty() && texts->begin()->value().is_array()) {
            QStringList columns = kjson::strings(kjson::at(*object, "columns"));
            if (columns.isEmpty())
                columns = {"pt", "jp", "en", "tl"};
            for (const auto &entry : *texts) {
                TextRow row{where + u'/' + kjson::qstr(entry.key()), {}};
                const kjson::Array *cells = entry.value().if_array();
                // Stops at the shorter of the two lists, so a row may have fewer cells than there
                // are columns. An entry that is not an array has null cells and gives a row
                // without languages.
                for (qsizetype i = 0; cells && i < columns.size() && i < qsizetype(cells->size());
                     ++i) {
                    if ((*cells)[i].is_string())
                        row.byLang.insert(columns[i], kjson::str(&(*cells)[i]));
                }
                rows << row;
            }
            // The object has been read as a whole; going on would walk "texts" a second time
            // through the recursion at the end.
            return;
        }
        QStringList present;
        bool strings = true;
        bool tables = true;
        for (const auto &entry : *object) {
            const QString key = kjson::qstr(entry.key());
            // These two keys sit beside the language keys in a table. Counting them as present
            // would make the all-languages test below fail and the table would be missed.
            if (key == u"table" || key == u"fallback")
                continue;
            present << key;
            strings = strings && entry.value().is_string();
            tables = tables && entry.value().is_object();
        }
        // Two languages are the minimum, so an object with a single language key is descended into
        // like any other. In a.json, "keys" has zh and tl and counts as a table, while "molds" has
        // es alone and gives no rows.
        const bool byLang =
            present.size() >= 2 && std::all_of(present.cbegin(), present.cend(),
                                               [](const QString &k) { return langs.contains(k); });
        if (byLang && strings) {
            TextRow row{where, {}};
            for (const QString &lang : present)
                row.byLang.insert(lang, kjson::str(*object, lang.toStdString()));
            rows << row;
            return;
        }
        // Turns language → key → text into one row per key. From {"pt": {"k": "P"}, "en": {"k":
        // "E"}} comes a single row for k with pt "P" and en "E", which lets wrongLanguage compare
        // a text with its English one.
        if (byLang && tables) {
            QHash<QString, TextRow> byKey;
            // Remembers the keys as first met, since QHash iterates in no fixed order and the
            // failure lists should follow the file.
            QStringList order;
            for (const QString &lang : present) {
                // The dereference relies on the tables flag: it is true here only if every
                // language's value is an object.
                for (const auto &entry : *kjson::obj(kjson::at(*object, lang.toStdString()))) {
                    if (!entry.value().is_string())
                        continue;
                    const QString key = kjson::qstr(entry.key());
                    if (!byKey.contains(key)) {
                        order << key;
                        byKey.insert(key, TextRow{where + u'/' + key, {}});
                    }
                    byKey[key].byLang.insert(lang, kjson::str(&entry.value()));
                }
            }
            for (const QString &key : std::as_const(order))
                rows << byKey.value(key);
            return;
        }
        // Not a known layout, so look deeper. Numbers, strings and other plain values match
        // neither branch of the next call and end the descent without a row.
        for (const auto &entry : *object)
            collectRows(entry.value(), where + u'/' + kjson::qstr(entry.key()), rows);
    } else if (const kjson::Array *array = value.if_array()) {
        for (std::size_t i = 0; i < array->size(); ++i)
            collectRows((*array)[i], where + u'/' + QString::number(i), rows);
    }
}

/// Why a text looks as if it were in another language than its table's, or "".
QString wrongLanguage(const QString &lang, const QString &text, const QString &english)
{
    // Names the tables use in any language: brands and products, key caps, agents' ids, and
    // the Japanese names of documents, departments and menus that the factory floor says in
    // Japanese whatever its language.
    static const QStringList latinNames = {"Excel", "Enter", "Tab", "velia-background",
                                           "ops-agent"};
    // Compared with the whole text, exactly and with case, and used just for the rule that a
    // Portuguese phrase must differ from the English one.
    static const QStringList sameEverywhere = {"Material / JIS", "VELIA Designer", "VELIA GPU"};
    // Removed one after another in this order, so a long name must come before a shorter one it
    // contains. If "業務" went first, "業務管理 › …" would leave kanji behind and be reported.
    static const QStringList japaneseNames = {
        "部材表", "切断図",  "残業", "注文書", "購買", "業務管理 › 製品・仕様 › 図面・関連資料",
        "業務",   "简体中文"};
    // Takes out {name} and %1 style slots before words are counted. Otherwise the letters of a
    // slot name such as {count} would pass for an English word.
    static const QRegularExpression placeholders(QStringLiteral("\\{[^}]*\\}|%\\d"));
    static const QRegularExpression glosses(QStringLiteral("\\([^)]*\\)|（[^）]*）"));
    // Covers hiragana and katakana, the Chinese characters, and half-width katakana. It cannot
    // tell Japanese from Chinese, which is why zh is not tested with it.
    static const QRegularExpression kanaKanji(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff66}-\\x{ff9f}]"));
    // Runs of at least three unaccented letters. Shorter bits such as "QR" or "No" are not
    // counted, and an accented letter ends a run.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    QString bare = text;
    bare.remove(placeholders);
    const auto words = [&](const QString &of) {
        QStringList found;
        for (auto it = word.globalMatch(of); it.hasNext();)
            found << it.next().captured();
        return found;
    };
    if (lang == u"jp") {
        // One kana or kanji is enough to accept a text, so a Japanese sentence may contain Latin
        // words. The fixed names are matched against the whole trimmed text, not against parts of
        // it.
        if (latinNames.contains(text.trimmed()) || bare.contains(kanaKanji))
            return {};
        const QStringList latin = words(bare);
        // Abbreviations (QR, PDF, CSV) are the same in every language.
        if (std::any_of(latin.cbegin(), latin.cend(),
                        [](const QString &w) { return w != w.toUpper(); }))
            return QStringLiteral("Latin words only");
        return {};
    }
    if (lang == u"en" || lang == u"pt" || lang == u"tl") {
        // A Japanese gloss in brackets ("Stock (在庫)") names what the Japanese screens say.
        QString outside = bare;
        // Brackets go first, then the known names, and what remains must be free of Japanese
        // script. "Stock (在庫)" becomes "Stock " and passes; "Open ファイル" keeps its kana and is
        // reported.
        outside.remove(glosses);
        for (const QString &name : japaneseNames)
            outside.remove(name);
        if (outside.contains(kanaKanji))
            return QStringLiteral("Japanese script");
    }
    // Two counted words are needed because single words are often the same in both languages. "No
    // items found" counts as two, items and found, and is reported when it equals the English;
    // "Status" counts as one and passes. A missing English text is null, which equals just an
    // empty text, and that has no words.
    if (lang == u"pt" && text == english && words(bare).size() >= 2 &&
        !sameEverywhere.contains(text))
        return QStringLiteral("the English text");
    // Also the answer for zh, vi and es, which have no rule here.
    return {};
}

/// Every text row of the program's tables (the shared catalogue, every texts.json); false when
/// a file does not read or parse (the failure names it).
bool readAppRows(QList<TextRow> &rows, int &read)
{
    const QString app = kSourceDir() + QStringLiteral("/app");
    // This search is wider than sourceDataFiles: it goes through every depth below app/ and also
    // matches a kit's own texts.json, since that text is shown to people too.
    QDirIterator files(app,
                       {QStringLiteral("*texts*.json"), QStringLiteral("common.json"),
                        QStringLiteral("foundation.json")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // A file that does not open and one that does not parse both end as nullopt and are
        // handled alike below.
        const std::optional<kjson::Value> parsed =
            file.open(QIODevice::ReadOnly) ? kjson::parse(file.readAll()) : std::nullopt;
        // Stops at the first bad file. Rows of files already read stay in the list, so a caller
        // must check the result before using them.
        if (!parsed) {
            qWarning("unreadable text table %s", qPrintable(path));
            return false;
        }
        collectRows(*parsed, QDir(app).relativeFilePath(path), rows);
        ++read;
    }
    return true;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedLookup_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("tl first table wins") << "tl"
                                             << "common_search"
                                             << "Maghanap";
        QTest::newRow("zh per key") << "zh"
                                    << "common_search"
                                    << "搜索";
        QTest::newRow("vi per key") << "vi"
                                    << "common_search"
                                    << "Tìm kiếm";
        QTest::newRow("es per key") << "es"
                                    << "common_search"
                                    << "Buscar";
        QTest::newRow("jp") << "jp"
                            << "common_search"
                            << "検索";
        QTest::newRow("unknown language shows pt") << "fr"
                                                   << "common_search"
                                                   << "Buscar";
        QTest::newRow("tl per-key row") << "tl"
                                        << "rv_title"
                                        << "Mga na-issue na invoice";
        QTest::newRow("unknown key") << "en"
                                     << "no_such_key"
                                     << "no_such_key";
    }
    void shippedLookup()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Checked before any lookup, so that faulty packed data shows its own messages instead of
        // a puzzling wrong text.
        QVERIFY2(KTextTables::shared().problems().isEmpty(),
                 qPrintable(KTextTables::shared().problems().join('\n')));
        S::setLang(lang);
        // The "fr" row makes this more than a formality: an unknown code is kept as given, and
        // falling back to pt happens at lookup.
        QCOMPARE(S::lang(), lang);
        QCOMPARE(S::t(key), text);
        QCOMPARE(S::tIn(lang, key), text);
        S::setLang("pt");
    }

    // The program's tables are packed by the build: they hold what the data files hold now.
    void theProgramsTablesAreItsDataFiles()
    {
        const Files files = sourceDataFiles();
        // The shared folder supplies two files, so more than two proves that area files were found
        // as well. With an empty list the comparison would say little.
        QVERIFY(files.size() > 2);
        const KTextTables &shipped = KTextTables::shared();
        const auto fresh = KTextTables::fromData(files);
        // The lists must be equal, not empty; shippedLookup is the test that demands no problems.
        QCOMPARE(shipped.problems(), fresh->problems());
        for (const QString &lang : KLang::codes()) {
            const Texts &texts = fresh->resolved(lang);
            // Compares the whole map, so a key that is missing or left over on either side fails,
            // not just a changed text.
            QCOMPARE(shipped.resolved(lang), texts);
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                QCOMPARE(shipped.handText(lang, it.key()), fresh->handText(lang, it.key()));
                QCOMPARE(shipped.extraKey(lang, it.key()), fresh->extraKey(lang, it.key()));
            }
        }
    }

    // app/l10n/data holds the shared catalogue only: an area's texts sit in its own folder.
    void theSharedFolderHoldsTheCatalogueOnly()
    {
        const QDir dir(kSourceDir() + QStringLiteral("/app/l10n/data"));
        // The name filter takes any extension, so a stray file of another type fails this too.
        // Sorting by name makes the list comparable.
        QCOMPARE(dir.entryList({QStringLiteral("*")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("common.json"), QStringLiteral("foundation.json")}));
        int areaTables = 0;
        for (const auto &[name, json] : sourceDataFiles())
            areaTables += name.startsWith(QLatin1String("l10n/")) ? 0 : 1;
        // A lower bound that catches a search looking in the wrong place; it need not follow every
        // new area.
        QVERIFY(areaTables > 30);
    }

    // Every text reads in its table's language: no Japanese table value of English words, no
    // Japanese script in a Latin-script language outside a gloss or a name, no Portuguese
    // phrase that is the English one.
    void everyTextIsInItsTablesLanguage()
    {
        QList<TextRow> rows;
        int read = 0;
        QVERIFY(readAppRows(rows, read));
        // These two lower bounds keep the test from passing because the search or collectRows
        // found almost nothing.
        QVERIFY(read > 40);
        QVERIFY(rows.size() > 1000);
        QStringList wrong;
        for (const TextRow &row : std::as_const(rows)) {
            for (auto it = row.byLang.cbegin(); it != row.byLang.cend(); ++it) {
                const QString why = wrongLanguage(it.key(), it.value(), row.byLang.value("en"));
                // All findings are gathered so that one run lists them together. The four values
                // go to a single arg() call, which fills the slots in one pass; a %1 inside a text
                // is therefore not replaced by a later value.
                if (!why.isEmpty())
                    wrong << QStringLiteral("%1 [%2]: %3 (%4)")
                                 .arg(row.where, it.key(), it.value(), why);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    /// A page's title names the page in the reader's language: outside Japanese it carries no
    /// Japanese name in brackets (the menus may, to match what the Japanese screens say).
    void aTitleOutsideJapaneseCarriesNoJapaneseName()
    {
        QList<TextRow> rows;
        int read = 0;
        QVERIFY(readAppRows(rows, read));
        // Needs one kana or kanji between an opening and a closing bracket, of either width, with
        // no closing bracket in between. An opening bracket of one width may be closed by the
        // other.
        static const QRegularExpression japaneseGloss(
            QStringLiteral("[(\\x{ff08}][^)\\x{ff09}]*[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}][^)"
                           "\\x{ff09}]*[)\\x{ff09}]"));
        // Chinese shares the kanji: there a bracket is Japanese when it holds kana.
        static const QRegularExpression kanaGloss(QStringLiteral(
            "[(\\x{ff08}][^)\\x{ff09}]*[\\x{3040}-\\x{30ff}][^)\\x{ff09}]*[)\\x{ff09}]"));
        QStringList wrong;
        for (const TextRow &row : std::as_const(rows)) {
            // The key is the last part of the path, so the suffix picks titles in every layout
            // collectRows knows.
            if (!row.where.endsWith(QLatin1String("_title")))
                continue;
            // For zh, a bracket with shared characters passes and one with kana is reported; the
            // other languages may have neither.
            for (auto it = row.byLang.cbegin(); it != row.byLang.cend(); ++it)
                if (it.key() != u"jp" &&
                    it.value().contains(it.key() == u"zh" ? kanaGloss : japaneseGloss))
                    wrong << QStringLiteral("%1 [%2]: %3").arg(row.where, it.key(), it.value());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void wrongLanguageRules_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("jp english") << "jp"
                                    << "Clear filters"
                                    << "Clear filters" << true;
        QTest::newRow("jp count in english") << "jp"
                                             << "{n} items"
                                             << "{n} items" << true;
        QTest::newRow("jp japanese") << "jp"
                                     << "絞り込みを解除"
                                     << "Clear filters" << false;
        QTest::newRow("jp abbreviation") << "jp"
                                         << "QR / PDF"
                                         << "QR / PDF" << false;
        QTest::newRow("jp product name") << "jp"
                                         << "Excel"
                                         << "Excel" << false;
        QTest::newRow("en with kana") << "en"
                                      << "Open ファイル"
                                      << "" << true;
        QTest::newRow("en with a gloss") << "en"
                                         << "Stock (在庫)"
                                         << "" << false;
        QTest::newRow("pt with a floor word") << "pt"
                                              << "Controle de 残業"
                                              << "" << false;
        QTest::newRow("pt is the english") << "pt"
                                           << "No items found"
                                           << "No items found" << true;
        QTest::newRow("pt one word like english") << "pt"
                                                  << "Status"
                                                  << "Status" << false;
        QTest::newRow("pt a brand") << "pt"
                                    << "VELIA GPU"
                                    << "VELIA GPU" << false;
    }
    void wrongLanguageRules()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(QString, english);
        QFETCH(bool, wrong);
        // Compares whether a reason was given, not which one, so rewording a reason does not break
        // these rows.
        QCOMPARE(!wrongLanguage(lang, text, english).isEmpty(), wrong);
    }

    // The texts handed out stay whole after the tables that gave them are gone.
    void textsOutliveTheirTables()
    {
        QString text;
        std::optional<QString> hand;
        Texts resolved;
        QString phrase;
        {
            // The tables live just inside this block. The values are read after it ends, so a
            // result that merely pointed into the tables' memory would be dangling by then.
            const auto tables = KTextTables::fromData(kAreaFiles);
            text = tables->text("zh", "k");
            hand = tables->handText("jp", "only_jp");
            resolved = tables->resolved("pt");
            phrase = tables->extraText("es", "3 of 4");
        }
        QCOMPARE(text, "Z");
        QCOMPARE(hand, QStringLiteral("日本"));
        QCOMPARE(resolved.value("only_pt"), "só pt");
        QCOMPARE(phrase, "4 de 3");
    }

    // The rows spell out two fallback chains. For tl, zh, vi and es it is the table text or
    // per-key text, then English, then pt; for the base languages it is their own text, then pt.
    // When the chain runs out, the key itself is returned.
    void fallbackAndMerge_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("extra: per key before English") << "zh"
                                                       << "k"
                                                       << "Z";
        QTest::newRow("extra: English before pt") << "vi"
                                                  << "k"
                                                  << "E";
        QTest::newRow("extra: English") << "es"
                                        << "only_en"
                                        << "en only";
        QTest::newRow("extra: pt last") << "tl"
                                        << "only_pt"
                                        << "só pt";
        QTest::newRow("extra: per-key only") << "tl"
                                             << "extra_tl"
                                             << "T";
        // English has a text for this key, yet jp does not use it: pt has none, so the key comes
        // back.
        QTest::newRow("base: pt, never English") << "jp"
                                                 << "only_en"
                                                 << "only_en";
        QTest::newRow("base: pt") << "en"
                                  << "only_pt"
                                  << "só pt";
        QTest::newRow("unknown code: pt") << "xx"
                                          << "k"
                                          << "P";
        // "twice" is "second" in table 2 of a.json and "first" in table 1 of b.json. a.json is
        // passed in first, so the expected "first" shows that the table number decides.
        QTest::newRow("lower table number wins over file order") << "tl"
                                                                 << "twice"
                                                                 << "first";
        QTest::newRow("own language") << "jp"
                                      << "only_jp"
                                      << "日本";
        QTest::newRow("per-key text is not a pt text") << "pt"
                                                       << "extra_tl"
                                                       << "extra_tl";
    }
    void fallbackAndMerge()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const auto tables = KTextTables::fromData(kAreaFiles);
        // "twice" has a tl text in both tables, and this shows that such an overlap between
        // different table numbers is not reported as a problem.
        QCOMPARE(tables->problems(), QStringList());
        QCOMPARE(tables->text(lang, key), text);
    }

    void brokenDataIsReportedAndTheRestKept()
    {
        const auto tables = KTextTables::fromData({
            {"a.json", "{broken"},
            {"b.json", R"({"tables": [{"table": 1, "fr": {"k": "x"}, "pt": {"k": 1, "j": "J"}},
                                      {"pt": {"k": "no number"}}],
                          "keys": {"pt": {"k": "x"}, "es": []}})"},
            {"c.json", R"({"tables": [{"table": 1, "pt": {"j": "again"}}]})"},
        });
        // Seven fits one problem each for the broken file, the "fr" table, the number given as a
        // text, the table without a number, pt under "keys", the list given for es, and table
        // number 1 used again in c.json.
        QCOMPARE(tables->problems().size(), 7);
        // "J" comes from the first table numbered 1; "again" from the later one must not replace
        // it.
        QCOMPARE(tables->text("pt", "j"), "J");
        // Neither the number, the text of the unnumbered table nor the "keys" entry may be used,
        // so the lookup ends with the key.
        QCOMPARE(tables->text("pt", "k"), "k");
    }

    void extraText_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("es template") << "es"
                                     << "5 waiting to send"
                                     << "5 pendientes de envío";
        QTest::newRow("zh template") << "zh"
                                     << "12 closed on this date · 12 per page"
                                     << "当日完成12项 · 每页12条";
        // A slot must accept line breaks, or a value of several lines would leave the phrase in
        // English.
        QTest::newRow("slot spans lines") << "vi"
                                          << "a\nb waiting to send"
                                          << "a\nb mục đang chờ gửi";
        QTest::newRow("empty slot") << "es"
                                    << " waiting to send"
                                    << " pendientes de envío";
        // A template has to cover the phrase from start to end; the added "!" means no match, and
        // the English is returned unchanged.
        QTest::newRow("whole phrase only") << "es"
                                           << "5 waiting to send!"
                                           << "5 waiting to send!";
        QTest::newRow("vi phrase") << "vi"
                                   << "Next"
                                   << "Tiếp theo";
        QTest::newRow("tl phrase") << "tl"
                                   << "Actions"
                                   << "Mga Aksyon";
        // The row above shows that tl does translate fixed phrases; one with a value in it stays
        // English.
        QTest::newRow("tl has no templates") << "tl"
                                             << "5 waiting to send"
                                             << "5 waiting to send";
        QTest::newRow("base language") << "jp"
                                       << "Next"
                                       << "Next";
        QTest::newRow("unknown phrase") << "es"
                                        << "Unheard of"
                                        << "Unheard of";
    }
    void extraText()
    {
        QFETCH(QString, lang);
        QFETCH(QString, english);
        QFETCH(QString, text);
        QCOMPARE(KExtra::text(lang, english), text);
        QCOMPARE(KExtra::text(lang, english), text); // the remembered result is the same
    }

    void templates_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("slots reordered") << "3 of 4"
                                         << "4 de 3";
        // The phrase also fits "{0} of {1}", which would give "4? de Total (all): 3", so the
        // longer template has to be tried first. {2} has no counterpart in the English template
        // and stays as written.
        QTest::newRow("longest first, literal brackets, unknown slot kept")
            << "Total (all): 3 of 4?"
            << "Total 3/4 {2}";
        // Slot 0 holds the text "{1}" and slot 1 holds "x". Filling one slot after the other would
        // turn the result into "x de x"; filling in one pass keeps the captured "{1}".
        QTest::newRow("slot text is not filled again") << "{1} of x"
                                                       << "x de {1}";
        // "{0}" alone fits every phrase, so it may be tried only after the others have failed.
        QTest::newRow("shortest last") << "plain"
                                       << "<plain>";
    }
    void templates()
    {
        QFETCH(QString, english);
        QFETCH(QString, text);
        const auto tables = KTextTables::fromData(kAreaFiles);
        QCOMPARE(tables->extraText("es", english), text);
    }

    void fill()
    {
        // A name may be used more than once, and one without a value, {x}, stays visible in the
        // result.
        QCOMPARE(S::fill("{n} of {n}, {m} {x}", {{"n", 3}, {"m", 2.5}}), "3 of 3, 2.5 {x}");
        // An unknown key serves as its own text, and its slots are still filled.
        QCOMPARE(S::f("unknown {n}", {{"n", "x"}}), "unknown x");
    }

    void pick_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        // An empty pt text is treated differently by the two groups: zh goes on to the English
        // "Next" and finds it in the phrase dictionary, while jp stops at the empty pt text and
        // shows nothing.
        const Texts emptyPt{{"pt", ""}, {"en", "Next"}};
        QTest::newRow("extra through dictionary") << emptyPt << "zh"
                                                  << "下一个";
        QTest::newRow("base: empty pt still wins") << emptyPt << "jp"
                                                   << "";
        QTest::newRow("extra: English kept") << Texts{{"en", "Open"}} << "es"
                                             << "Open";
        QTest::newRow("own") << Texts{{"jp", "J"}, {"pt", "P"}} << "jp"
                             << "J";
        // An empty text in the reader's own language counts as missing, unlike the empty pt
        // fallback above.
        QTest::newRow("empty own falls back") << Texts{{"jp", ""}, {"pt", "P"}} << "jp"
                                              << "P";
        QTest::newRow("then en") << Texts{{"en", "E"}, {"jp", "J"}} << "pt"
                                 << "E";
        QTest::newRow("then jp") << Texts{{"jp", "J"}} << "en"
                                 << "J";
        QTest::newRow("nothing") << Texts{} << "tl"
                                 << "";
    }
    void pick()
    {
        QFETCH(Texts, texts);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QCOMPARE(kPick(texts, lang), text);
    }

    void fromIso_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("code"); // "" for none
        QTest::newRow("fil_PH") << "fil_PH"
                                << "tl";
        QTest::newRow("ja-JP") << "ja-JP"
                               << "jp";
        QTest::newRow("jp") << " JP "
                            << "jp";
        QTest::newRow("pt_BR") << "pt_BR"
                               << "pt";
        // Script and region are dropped, so a Traditional Chinese locale also gets zh.
        QTest::newRow("zh-Hant") << "zh-Hant-TW"
                                 << "zh";
        QTest::newRow("es") << "es-419"
                            << "es";
        QTest::newRow("de") << "de"
                            << "";
        QTest::newRow("de_DE") << "de_DE"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fromIso()
    {
        QFETCH(QString, iso);
        QFETCH(QString, code);
        // No match and an empty code look the same after value_or, which is how the rows with ""
        // express no match.
        QCOMPARE(KLang::fromIso(iso).value_or(QString()), code);
    }

    void languageHelpers()
    {
        QCOMPARE(KLang::baseCode("jp"), "jp");
        QCOMPARE(KLang::baseCode("zh"), "en");
        // "ja" is the ISO code and not one of the program's own, yet it must not count as an extra
        // language either.
        QVERIFY(KLang::isExtra("tl") && !KLang::isExtra("en") && !KLang::isExtra("ja"));
        QCOMPARE(KLang::casesName("ja"), "業務管理");
        QCOMPARE(KLang::casesName("es"), "Casos");
        QCOMPARE(KLang::casesName("de"), "Cases");
        // Script and territory are checked as well, since zh by itself does not say which Chinese
        // is meant.
        const QLocale zh = KLang::locale("zh");
        QCOMPARE(zh.script(), QLocale::SimplifiedHanScript);
        QCOMPARE(zh.territory(), QLocale::China);
        QCOMPARE(KLang::locale("tl").language(), QLocale::Filipino);
        // An unknown code gets English formats here, whereas a text lookup with an unknown code
        // falls back to pt.
        QCOMPARE(KLang::locale("xx").language(), QLocale::English);
    }
};

// Runs the tests with a QCoreApplication and no GUI, so nothing added to this class may create a
// widget.
QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
