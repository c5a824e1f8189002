/*
 * Feeds small JSON texts and literal values to the mail kit's parsing, colour, language, error and
 * text helpers and compares the results with fixed expectations. Most inputs enter through two
 * local parsers, one yielding an object and one a bare value, and go on to the kit's static
 * factory functions. The slots share no state, so they can run alone or in any order. Several
 * cases pin how bad input is treated: some fields fall back to a default, while others reject the
 * whole record with BadRecord.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/json_read.h"
#include "kits/mail/brand.h"
#include "kits/mail/mail.h"
#include "kits/mail/model.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <QTest>

namespace {

// The parse result is dereferenced unchecked, so the text must be valid JSON with an object at its
// root. Returning by value keeps the object usable after the parsed temporary is gone.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Same precondition as obj, except that the root may be of another kind, such as the list used to
// test a rejected record.
kjson::Value val(const char *json)
{
    return *kjson::parse(QByteArray(json));
}

} // namespace

class TestMailModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs this with readers() by the _data suffix. The column names and types must match
    // the QFETCH lines there, or the test aborts at run time.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<bool>("flag");
        QTest::newRow("text number") << QByteArray("\"42\"") << "42" << qint64(42) << false;
        QTest::newRow("signed") << QByteArray("\"+7\"") << "+7" << qint64(7) << false;
        // A real keeps its written form as text, "3.0" and not "3", and gives 0 as an integer even
        // though its fraction is zero.
        QTest::newRow("real") << QByteArray("3.0") << "3.0" << qint64(0) << false;
        QTest::newRow("real text") << QByteArray("\"3.5\"") << "3.5" << qint64(0) << false;
        QTest::newRow("integer") << QByteArray("17") << "17" << qint64(17) << false;
        // The value is above the qint64 maximum of 9223372036854775807; the reader gives 0,
        // neither a clamped nor a wrapped number.
        QTest::newRow("overflow") << QByteArray("\"99999999999999999999\"")
                                  << "99999999999999999999" << qint64(0) << false;
        QTest::newRow("null") << QByteArray("null") << "" << qint64(0) << false;
        QTest::newRow("true") << QByteArray("true") << "true" << qint64(0) << true;
        // Only the JSON literal true counts as a flag. The text "true" and the number 1 below both
        // read as false.
        QTest::newRow("text true") << QByteArray("\"true\"") << "true" << qint64(0) << false;
        QTest::newRow("one") << QByteArray("1") << "1" << qint64(1) << false;
        QTest::newRow("false") << QByteArray("false") << "false" << qint64(0) << false;
        QTest::newRow("empty text") << QByteArray("\"\"") << "" << qint64(0) << false;
        // Containers come back as compact JSON, without spaces, so the expected text must match
        // the input byte for byte.
        QTest::newRow("list") << QByteArray("[1,\"a\"]") << "[1,\"a\"]" << qint64(0) << false;
        QTest::newRow("map") << QByteArray("{\"a\":true}") << "{\"a\":true}" << qint64(0) << false;
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(bool, flag);
        const kjson::Value value = *kjson::parse(json);
        // The kit reads its texts and flags with the core readers: the rows are what its own
        // readers gave.
        QCOMPARE(kjson::textOrJson(&value), text);
        QCOMPARE(velmail::intOf(&value), integer);
        QCOMPARE(kjson::isTrue(&value), flag);
        // Null stands for an absent field: the readers accept it and give an empty text and false,
        // so callers need no check of their own.
        QCOMPARE(kjson::textOrJson(nullptr), QString());
        QVERIFY(!kjson::isTrue(nullptr));
    }

    void rowsAndConversations()
    {
        const auto row = velmail::MailRow::fromJson(
            obj("{\"uid\":\"17\",\"threadKey\":\"\",\"unread\":\"true\"}"));
        // The uid arrives as text and still reads as 17. With an empty threadKey the row groups
        // under "u" plus its uid, so unrelated messages without a key do not fall into one
        // conversation.
        QCOMPARE(row.uid, 17);
        QCOMPARE(row.groupKey(), QString("u17"));
        // The field holds the text "true", which is not a flag, so the row counts as read.
        QVERIFY(!row.unread);
        QCOMPARE(velmail::MailRow::fromJson(obj("{\"uid\":17.0}")).uid, 0);

        QList<velmail::MailRow> rows;
        for (const char *key : {"A", "B", "A", "C"}) {
            kjson::Object json;
            json["threadKey"] = key;
            // The size is read before the append, so the uids run from 1 to 4: A gets 1 and 3, B
            // gets 2 and C gets 4.
            json["uid"] = rows.size() + 1;
            rows.append(velmail::MailRow::fromJson(json));
        }
        // Four rows make three threads in order of first appearance. Both A rows join although B
        // stands between them, and the head is the first row met, uid 1.
        const QList<velmail::MailThread> threads = velmail::MailThread::group(rows);
        QCOMPARE(threads.size(), 3);
        QCOMPARE(threads[0].count(), 2);
        QCOMPARE(threads[0].head().uid, 1);
        QCOMPARE(threads[1].head().threadKey, QString("B"));
        QCOMPARE(threads[2].head().threadKey, QString("C"));

        const auto zulu = velmail::MailRow::fromJson(obj("{\"date\":\"2025-03-07T12:04:09Z\"}"));
        QVERIFY(zulu.date);
        QCOMPARE(zulu.date->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(12, 4, 9), Qt::UTC));
        // QDateTime equality compares instants whatever the time zone, so the line above would
        // pass for a UTC value too. This one pins the conversion to local time.
        QCOMPARE(zulu.date->timeSpec(), Qt::LocalTime);
        QVERIFY(!velmail::MailRow::fromJson(obj("{\"date\":\"yesterday\"}")).date);
    }

    void profilesAndPages()
    {
        // The two spellings differ in case on both sides of the @, so the read-only lookup must
        // ignore case.
        const auto me = velmail::Me::fromJson(obj("{\"readOnlyAccounts\":[\"Arquivo@Velmar.test\"],"
                                                  "\"activeAccount\":\"arquivo@VELMAR.test\"}"));
        QVERIFY(me.isReadOnly());
        QCOMPARE(me.assistantName, QString("Ilo"));
        QVERIFY(me.assistantIcon.isEmpty() && me.assistantAvatarUrl.isEmpty());
        // A field of the wrong container type rejects the record, whereas an absent one, like the
        // assistant above, takes its default.
        QVERIFY_THROWS_EXCEPTION(velmail::BadRecord,
                                 (void)velmail::Me::fromJson(obj("{\"accounts\":\"x\"}")));
        QVERIFY_THROWS_EXCEPTION(velmail::BadRecord,
                                 (void)velmail::Me::fromJson(obj("{\"assistant\":[1]}")));

        // The stray 7 is dropped from the list and the two objects around it are kept. The second
        // argument marks the page as offline.
        const auto page =
            velmail::MessagesPage::fromJson(obj("{\"messages\":[{\"uid\":1},7,{\"uid\":2}],"
                                                "\"counts\":{\"principal\":3,\"social\":\"2\"}}"),
                                            true);
        QCOMPARE(page.rows.size(), 2);
        QCOMPARE(page.counts.at("principal"), 3);
        // Counts are stricter than intOf: the text "2" gives 0 here, although intOf reads "42" as
        // 42.
        QCOMPARE(page.counts.at("social"), 0);
        QVERIFY(page.offline);
        QVERIFY_THROWS_EXCEPTION(velmail::BadRecord,
                                 (void)velmail::MessagesPage::fromJson(obj("{\"total\":\"3\"}")));
        QCOMPARE(velmail::MailFolder::fromJson(obj("{}")).delimiter, QString("."));

        // A reply without an "ok" field counts as a success; failure has to be stated.
        QVERIFY(velmail::AiResult::fromJson({}).ok);
        const auto failed = velmail::AiResult::fromJson(obj("{\"ok\":false,\"error\":\"x\"}"));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.error, QString("x"));
        const kjson::Value notAnObject = val("[1]");
        // FolderCount reports a value of the wrong kind with an empty result and does not throw.
        QVERIFY(!velmail::FolderCount::from(&notAnObject));
    }

    void brandColours()
    {
        const QColor fallback(1, 2, 3);
        // Each digit of the short form is doubled, so A becomes AA. Spaces around the value and a
        // missing # are accepted, but five digits or a non-hex letter give the fallback.
        QCOMPARE(velmail::Brand::hex("#ABC", fallback), QColor(0xAA, 0xBB, 0xCC));
        QCOMPARE(velmail::Brand::hex("  aabbcc ", fallback), QColor(0xAA, 0xBB, 0xCC));
        QCOMPARE(velmail::Brand::hex("#ABCDE", fallback), fallback);
        QCOMPARE(velmail::Brand::hex("#GGGGGG", fallback), fallback);
        // Halfway between 0 and 255 is 127.5, which has to round up to 128 (0x80); truncating
        // would give 0x7F.
        QCOMPARE(velmail::Brand::mix(Qt::black, Qt::white, 0.5), QColor(0x80, 0x80, 0x80));

        const velmail::Brand empty = velmail::Brand::fromJson({});
        QCOMPARE(empty.accent, QColor(0x14, 0x2A, 0x44));
        // A missing accentWeak is derived from the accent, not copied from the built-in brand,
        // whose own value differs. An unreadable one, as in "nope" below, is derived the same way.
        QCOMPARE(empty.accentWeak, velmail::Brand::mix(empty.accent, Qt::white, 0.88));
        QVERIFY(empty.accentWeak != velmail::Brand::builtIn().accentWeak);
        const velmail::Brand odd = velmail::Brand::fromJson(obj("{\"accentWeak\":\"nope\"}"));
        QCOMPARE(odd.accentWeak, velmail::Brand::mix(odd.accent, Qt::white, 0.88));
        const kjson::Object printed =
            velmail::Brand::fromJson(obj("{\"accent\":\"#ABC\"}")).toJson();
        QCOMPARE(kjson::str(printed, "accent"), QString("#aabbcc"));
        // Key order is part of the printed form, so the object must keep insertion order and
        // appName must be written first.
        QCOMPARE(printed.begin()->key(), "appName");
        QVERIFY_THROWS_EXCEPTION(velmail::BadRecord,
                                 (void)velmail::Brand::fromJson(obj("{\"name\":3}")));

        const velmail::Tokens light = velmail::Tokens::of(empty, false);
        const velmail::Tokens dark = velmail::Tokens::of(empty, true);
        // A flag cannot be blended, so it switches at the midpoint: 0.49 still gives light and 0.5
        // already gives dark.
        QVERIFY(!light.lerp(dark, 0.49).dark);
        QVERIFY(light.lerp(dark, 0.5).dark);
        QVERIFY(velmail::hasIcon("replyAll") && velmail::hasIcon("sparkles"));
        QVERIFY(!velmail::hasIcon("nope"));
        // An unknown name still yields an icon that is not null, so hasIcon is the way to tell
        // whether a name is known.
        QVERIFY(!velmail::icon("nope", Qt::black).isNull());
    }

    void textsAndLanguages()
    {
        QCOMPARE(velmail::L("vi").t("kit_embed_opening"), QString("Đang mở hộp thư của bạn…"));
        QCOMPARE(velmail::L("jp").t("kit_embed_fail"),
                 QString("メールボックスを開けませんでした。"));
        // Machine translations for the three, English where they are silent.
        QCOMPARE(velmail::L("zh").t("acc_add"), QString("添加账户"));
        QCOMPARE(velmail::L("es").t("acct_switch_hint"), QString("switching account…"));
        QCOMPARE(velmail::L("tl").t("app_retry"), QString("Subukang muli"));
        // An unsupported language falls back to English here, while Lang::normalize below returns
        // nothing for the same code and leaves the choice to its caller.
        QCOMPARE(velmail::L("ko").code(), QString("en"));
        // An unknown key is returned as its own text, with the placeholders in it still filled in.
        QCOMPARE(velmail::L("xx").t("no_such_key {n}", {{"n", "2"}}), QString("no_such_key 2"));
        QCOMPARE(velmail::L("en").t("kit_filter_none", {{"n", "50"}}),
                 QString("Nothing matches this filter in the latest 50 messages."));
        // Placeholders are replaced one after another, so a value that itself contains {msgs} is
        // filled in by the next replacement. That is why the word appears twice.
        QCOMPARE(velmail::L("en").t("b_trash", {{"n", "{msgs}"}, {"msgs", "messages"}}),
                 QString("Moved to Trash · messages messages"));

        QCOMPARE(velmail::Lang::normalize("fil-PH"), std::optional<QString>("fil"));
        QCOMPARE(velmail::Lang::normalize("pt-BR"), std::optional<QString>("pt"));
        QCOMPARE(velmail::Lang::normalize("zh-Hans-CN"), std::optional<QString>("zh"));
        QCOMPARE(velmail::Lang::normalize("es_MX"), std::optional<QString>("es"));
        QCOMPARE(velmail::Lang::normalize("ko"), std::nullopt);
        QCOMPARE(velmail::Lang::normalize(""), std::nullopt);
        QCOMPARE(velmail::Lang::saasCode("fil"), QString("en"));
        QCOMPARE(velmail::Lang::saasCode("ja"), QString("ja"));
        // Javanese must not be taken for Japanese, so it ends at the English default.
        QCOMPARE(velmail::Lang::codeOf(QLocale(QLocale::Javanese)), QString("en"));
        QCOMPARE(velmail::L::names().at(1).second, QString("Português (BR)"));
    }

    void errorTexts()
    {
        // errText takes an exception_ptr, so the lambda wraps each error without having to throw
        // and catch it.
        const auto text = [](velmail::ApiError error) {
            return velmail::errText(std::make_exception_ptr(error));
        };
        kjson::Object ref;
        ref["_ref"] = "NET-connectionError";
        // A "_ref" in the details is shown in brackets after the text. Without one the error code
        // takes its place, as in (forbidden) below, and when both exist "_ref" wins, as in (HTTP
        // 500).
        QCOMPARE(
            text(velmail::ApiError(0, "network", "x", ref)),
            QString("No connection. Check your internet and try again. (NET-connectionError)"));
        QCOMPARE(text(velmail::ApiError(403, "forbidden")),
                 QString("Couldn't finish. Please try again. (forbidden)"));
        kjson::Object http;
        http["_ref"] = "HTTP 500";
        QCOMPARE(text(velmail::ApiError(500, "http_500", "", http)),
                 QString("Couldn't finish. Please try again. (HTTP 500)"));
        // This code has a text of its own, shown without a reference. For "busy" below, the
        // message that came with the error is shown.
        QCOMPARE(text(velmail::ApiError(401, "invalid_code")), QString("Invalid input."));
        QCOMPARE(text(velmail::ApiError(409, "busy", "Try later")), QString("Try later"));
        QCOMPARE(text(velmail::ApiError(500, "")),
                 QString("Couldn't finish. Please try again. ()"));
        QCOMPARE(velmail::errText(std::make_exception_ptr(std::runtime_error("boom"))),
                 QString("boom"));
    }

    void helpers()
    {
        QCOMPARE(velmail::htmlToText("<style>p{}</style><p>One</p><p>Two</p>"),
                 QString("One\nTwo"));
        // Four breaks collapse to a single blank line, and the non-breaking space at the end is
        // trimmed like an ordinary one.
        QCOMPARE(velmail::htmlToText("a<br><br><br><br>b &lt; &nbsp;"), QString("a\n\nb <"));
        // An escaped entity stays the text its sender wrote; each entity is decoded once.
        QCOMPARE(velmail::htmlToText("<p>write &amp;lt;b&amp;gt; &amp;amp; &amp;nbsp;</p>"),
                 QString("write &lt;b&gt; &amp; &nbsp;"));
        // Escaping and reading back must return the same text, including a literal "&lt;" that was
        // there from the start.
        QCOMPARE(velmail::htmlToText(velmail::escapeHtml("<b>\"Tom & Jerry's\"</b> &lt;")),
                 QString("<b>\"Tom & Jerry's\"</b> &lt;"));
        QCOMPARE(velmail::htmlToText("<SCRIPT>alert(1)</script>x"), QString("x"));
        QCOMPARE(velmail::escapeHtml("<a href=\"x\">'&'</a>"),
                 QString("&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"));
        // The unit is chosen before rounding: 1048575 bytes is one short of 1 MB, so it stays in
        // KB, and 1023.999 prints as 1024. TB is the largest unit, so 2^50 bytes reads 1024 TB.
        // Negative sizes print as 0 B.
        for (const auto &[bytes, shown] :
             QList<std::pair<qint64, QString>>{{0, "0 B"},
                                               {-5, "0 B"},
                                               {512, "512 B"},
                                               {1023, "1023 B"},
                                               {1536, "1.5 KB"},
                                               {153600, "150 KB"},
                                               {1048575, "1024 KB"},
                                               {1125899906842624, "1024 TB"}})
            QCOMPARE(velmail::humanBytes(bytes), shown);
        QCOMPARE(velmail::hexColor(" #aaBBcc "), std::optional<QColor>(QColor(0xAA, 0xBB, 0xCC)));
        // Unlike Brand::hex, this parser does not accept the three-digit form.
        QCOMPARE(velmail::hexColor("#abc"), std::nullopt);
        QVERIFY(velmail::looksLikeEmail(" ana@velmar.test "));
        // The check is loose on purpose of shape only: a doubled dot later in the domain passes,
        // but a domain without a dot, one starting with a dot, or a space inside the address
        // fails.
        QVERIFY(velmail::looksLikeEmail("a@b.c..d"));
        QVERIFY(!velmail::looksLikeEmail("a@b"));
        QVERIFY(!velmail::looksLikeEmail("a@.b.c"));
        QVERIFY(!velmail::looksLikeEmail("a b@c.d"));
        QCOMPARE(velmail::initialsOf("   "), QString("?"));
        // The part before the @ is split at the dot, giving one initial per name. A single name
        // gives its first two letters, and a blank one gives "?".
        QCOMPARE(velmail::initialsOf("ana.lima@velmar.test"), QString("AL"));
        QCOMPARE(velmail::initialsOf("bob"), QString("BO"));
        QCOMPARE(velmail::initialsOf("x"), QString("X"));
        QCOMPARE(velmail::splitVia("Ana via Forms"),
                 (std::pair<QString, std::optional<QString>>("Ana", QString("Forms"))));
        QCOMPARE(velmail::splitVia("Ana (via Forms)"),
                 (std::pair<QString, std::optional<QString>>("Ana", QString("Forms"))));
        QCOMPARE(velmail::splitVia("Ana（経由 Forms）"),
                 (std::pair<QString, std::optional<QString>>("Ana", QString("Forms"))));
        // The letters "via" occur inside this name, so the separator must stand as a separate word
        // to split it.
        QCOMPARE(velmail::splitVia("Oliviasmith"),
                 (std::pair<QString, std::optional<QString>>("Oliviasmith", std::nullopt)));
    }

    void dates()
    {
        // The reference time is passed in, so the results do not depend on the day the test runs.
        const QDateTime now(QDate(2025, 3, 7), QTime(18, 0));
        QCOMPARE(velmail::shortDate(QDateTime(QDate(2025, 3, 7), QTime(9, 5)), now),
                 QString("09:05"));
        QCOMPARE(velmail::shortDate(QDateTime(QDate(2025, 3, 6), QTime(9, 5)), now),
                 QString("Mar 6"));
        // The calendar year decides, not the age: this date is only 66 days back but falls in
        // 2024, so it is written in full.
        QCOMPARE(velmail::shortDate(QDateTime(QDate(2024, 12, 31), QTime(9, 5)), now),
                 QString("12/31/2024"));
        QCOMPARE(velmail::shortDate(std::nullopt, now), QString());
        QCOMPARE(velmail::formatSkeleton(QDateTime(QDate(2025, 3, 7), QTime(9, 5)), "yMMMEd", "ja"),
                 QString("2025年3月7日(金)"));
        QVERIFY(velmail::longDate(QDateTime(QDate(2025, 3, 7), QTime(9, 5)))
                    .endsWith(QString("09:05")));
    }
};

QTEST_MAIN(TestMailModel)
#include "tst_mail_model.moc"
