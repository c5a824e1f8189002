/*
 * Checks the words that separate areas of the interface show for a language and key, and the
 * fallback rules of the tables behind such texts. The first test is table-driven: its data
 * function lists area, language, key and expected text, and the test body picks the lookup that
 * belongs to the area. The other two build small tables from JSON held in memory, so their results
 * do not depend on the program's own texts.
 */
#include "test_support.h"

#include "kits/qr_scanner/qr_scanner.h"
#include "l10n/s.h"
#include "l10n/text_tables.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/common/common.h"
#include "screens/menus/company_plan_card.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "ui/clock/clock_modal_text.h"
#include "viewers/viewer_strings.h"

using Files = QList<std::pair<QString, QByteArray>>;

// The areas with texts of their own read them through the interface tables: a few keys per area
// show as they did when each area kept its own table, and a key no table holds falls back as
// it did.
class TestAreaTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Areas differ in the codes they accept and in what they return for an unknown key, so a row
    // holds for its own area only and cannot be carried over to another.
    void areaTexts_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The row name joins area, key and language, such as "feasibility close pt", so a failure
        // points to one lookup and each combination should appear once. Area and text are read as
        // UTF-8 because the expected texts contain Japanese and accented letters.
        const auto row = [](const char *area, const char *lang, const char *key, const char *text) {
            QTest::newRow(qPrintable(QString::fromUtf8(area) + u' ' + QString::fromLatin1(key) +
                                     u' ' + QString::fromLatin1(lang)))
                << QString::fromUtf8(area) << QString::fromLatin1(lang) << QString::fromLatin1(key)
                << QString::fromUtf8(text);
        };
        // Each area in Portuguese, Japanese and English; how it reads the ISO "ja" or an extra
        // language; a code it does not know; a key no table holds.
        row("feasibility", "pt", "close", "Fechar");
        row("feasibility", "jp", "close", "閉じる");
        row("feasibility", "ja", "close", "閉じる");
        row("feasibility", "en", "details", "View details");
        // Chinese gives the same text as English here, whereas the clock area has a Chinese text
        // of its own.
        row("feasibility", "zh", "details", "View details");
        row("feasibility", "fr", "close", "Close");
        row("feasibility", "pt", "no_such_text", "no_such_text");
        row("case files", "pt", "cancel", "Cancelar");
        row("case files", "jp", "error", "図面・資料を読み込めませんでした");
        row("case files", "ja", "cancel", "キャンセル");
        row("case files", "en", "error", "Could not load the files");
        row("case files", "fr", "cancel", "Cancel");
        row("case files", "jp", "no_such_text", "no_such_text");
        row("viewer", "pt", "download", "Baixar");
        row("viewer", "jp", "prev", "前へ");
        row("viewer", "ja", "download", "ダウンロード");
        row("viewer", "en", "prev", "Previous");
        row("viewer", "fr", "download", "Download");
        row("viewer", "en", "no_such_text", "no_such_text");
        row("calendar filters", "pt", "filters", "Filtros");
        row("calendar filters", "jp", "filters", "絞り込み");
        row("calendar filters", "en", "filters", "Filters");
        row("calendar filters", "zh", "filters", "Filters");
        row("calendar filters", "fr", "filters", "Filters");
        row("calendar filters", "pt", "no_such_text", "no_such_text");
        row("calendar", "pt", "rooms", "Salas e equipamentos livres");
        row("calendar", "jp", "rooms", "部屋・設備の空き状況");
        row("calendar", "en", "rooms", "Room & equipment availability");
        row("calendar", "vi", "rooms", "Room & equipment availability");
        // This lookup answers an unknown key with an empty text, while the calendar filters above
        // return the key itself. The availability and resources lookups below also return an empty
        // text.
        row("calendar", "jp", "no_such_text", "");
        row("calendar availability", "pt", "self", "eu");
        row("calendar availability", "jp", "self", "自分");
        row("calendar availability", "en", "self", "me");
        row("calendar availability", "tl", "self", "ako");
        row("calendar availability", "en", "no_such_text", "");
        row("calendar resources", "pt", "today", "Hoje");
        row("calendar resources", "jp", "today", "今日");
        row("calendar resources", "en", "today", "Today");
        row("calendar resources", "pt", "no_such_text", "");
        row("clock", "pt", "confirm", "Confirmar");
        row("clock", "jp", "confirm", "確認");
        row("clock", "en", "confirm", "Confirm");
        row("clock", "zh", "confirm", "确认");
        // The clock knows Japanese as "jp" only: "ja" falls through to English, unlike in the
        // feasibility, case files, viewer and plan card areas.
        row("clock", "ja", "confirm", "Confirm");
        row("clock", "pt", "no_such_text", "no_such_text");
        row("qr", "pt", "title", "Ler QR code");
        row("qr", "jp", "title", "QRコードを読み取る");
        // A code with a region is accepted here, so "ja-JP" reads the same text as "jp".
        row("qr", "ja-JP", "title", "QRコードを読み取る");
        row("qr", "en", "title", "Scan QR code");
        row("qr", "fil", "title", "I-scan ang QR code");
        row("qr", "de", "title", "Scan QR code");
        row("plan card", "pt", "title", "Plano da empresa");
        row("plan card", "jp", "title", "会社のプラン");
        row("plan card", "ja", "title", "会社のプラン");
        row("plan card", "en", "title", "Company plan");
        row("plan card", "fil", "title", "Plan ng kumpanya");
        row("plan card", "fr", "title", "Company plan");
        row("plan card", "pt", "no_such_text", "no_such_text");
    }
    void areaTexts()
    {
        // QFETCH finds a column by the variable's name and type, so these four must match the
        // columns added in areaTexts_data().
        QFETCH(QString, area);
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QString shown;
        // The parameter order varies: the calendar functions take the language first, the clock
        // and plan card take the key first. Both are QString, so a swapped call would still
        // compile. The QR branch ignores the key and reads the title, so its rows must use
        // "title". The last branch takes any other area name, which means a misspelled area is
        // looked up as the plan card.
        if (area == u"feasibility")
            shown = FeasibilityStrings(lang).t(key);
        else if (area == u"case files")
            shown = GyoumuFilesStrings(lang).t(key);
        else if (area == u"viewer")
            shown = ViewerStrings(lang).t(key);
        else if (area == u"calendar filters")
            shown = kCalFilterText(lang, key);
        else if (area == u"calendar")
            shown = kCalendarText(lang, key);
        else if (area == u"calendar availability")
            shown = kCalAvailabilityText(lang, key);
        else if (area == u"calendar resources")
            shown = kCalResourcesText(lang, key);
        else if (area == u"clock")
            shown = kClockModalText(key, lang);
        else if (area == u"qr")
            shown = VelmarQrStrings::forLanguage(lang).title();
        else
            shown = CompanyPlanCard::text(key, lang);
        // A null QString equals an empty one, so the rows expecting "" accept either.
        QCOMPARE(shown, text);
    }

    // A table's declared fallback language comes after the asked language and Portuguese, for
    // that table's keys only; an undeclared key shows as itself.
    void declaredFallbackComesAfterPortuguese()
    {
        // Table 5 declares a fallback and table 6 does not; both hold a key with Japanese text
        // only, so the two can be compared.
        const Files files = {
            {"area.json", "{\"tables\": [{\"table\": 5, \"fallback\": \"jp\","
                          " \"pt\": {\"a_both\": \"P\"},"
                          " \"jp\": {\"a_both\": \"J\", \"a_jp\": \"日本\"},"
                          " \"en\": {\"a_en\": \"E\"}}]}"},
            {"other.json", "{\"tables\": [{\"table\": 6, \"jp\": {\"o_jp\": \"他\"}}]}"},
        };
        const auto tables = KTextTables::fromData(files);
        QVERIFY(tables->problems().isEmpty());
        // No English text exists for this key. Portuguese is tried before the declared fallback,
        // giving "P" and not "J".
        QCOMPARE(tables->text("en", "a_both"), QStringLiteral("P"));
        QCOMPARE(tables->text("pt", "a_jp"), QStringLiteral("日本"));
        QCOMPARE(tables->text("en", "a_jp"), QStringLiteral("日本"));
        // The table has no Chinese section at all, and the fallback still applies.
        QCOMPARE(tables->text("zh", "a_jp"), QStringLiteral("日本"));
        // English is not a silent last resort: the key has only an English text, the asked
        // language, Portuguese and the fallback all lack it, and so the key itself comes back.
        QCOMPARE(tables->text("jp", "a_en"), QStringLiteral("a_en"));
        // The Japanese text exists, but table 6 declares no fallback and does not borrow the one
        // from table 5.
        QCOMPARE(tables->text("pt", "o_jp"), QStringLiteral("o_jp"));
        // The resolved map of a language already includes fallback texts, so reading it agrees
        // with text() for this key.
        QCOMPARE(tables->resolved("pt").value("a_jp"), QStringLiteral("日本"));
    }

    void aFallbackOutsideTheSevenIsAProblem()
    {
        const auto tables =
            KTextTables::fromData({{"bad.json", "{\"tables\": [{\"table\": 5, \"fallback\": \"ja\","
                                                " \"jp\": {\"b_jp\": \"日本\"}}]}"}});
        // The tables call Japanese "jp", so "ja" is reported as a problem when given as a
        // fallback.
        QCOMPARE(tables->problems().size(), 1);
        // The rejected fallback has no effect, so Portuguese gets the bare key. The rest of the
        // table is still loaded, as the Japanese lookup after this shows.
        QCOMPARE(tables->text("pt", "b_jp"), QStringLiteral("b_jp"));
        QCOMPARE(tables->text("jp", "b_jp"), QStringLiteral("日本"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// after it.
QTEST_MAIN(TestAreaTexts)
#include "tst_area_texts.moc"
