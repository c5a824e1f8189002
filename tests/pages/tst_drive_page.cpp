/*
 * Checks how JSON answers turn into the drive's page, upload answer, listing, edit answer and
 * single rows. Pages and answers are flattened into one line of text and compared as a whole,
 * while a row is compared member by member because its numbers need exact types. Qt Test fills a
 * table from each _data slot and runs the slot of the same name once per row. Only the page
 * insists on its schema and throws without it; the other types turn unusable input into empty
 * values.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_read.h"
#include "screens/pages/model/drive_page.h"

#include <QTest>

#include <limits>
#include <stdexcept>

using namespace area::pages;

namespace {

/// A drive page in one line: the title ("-" for none), can_edit, the upload limit ("none" when
/// every upload fails), the sections (key, label, url, native) and the label keys (sorted).
QString describe(const DrivePage &page)
{
    // A missing title prints as - and an empty one as nothing. A limit of 0 prints as 0, which
    // differs from none, the empty optional.
    QStringList parts{page.title.value_or(QStringLiteral("-")),
                      page.canEdit ? QStringLiteral("edit") : QStringLiteral("read"),
                      page.uploadCap ? QString::number(*page.uploadCap) : QStringLiteral("none")};
    QStringList list;
    for (const DriveSection &s : page.sections)
        list << QStringList{s.key, s.label, s.url, s.native ? QStringLiteral("native") : QString()}
                    .join(u',');
    parts << list.join(u';');
    // Sorting keeps the line independent of the order in which the labels give their keys. Only
    // the keys are printed, so the label texts go unchecked here.
    QStringList keys = page.labels.keys();
    keys.sort();
    parts << keys.join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The drive's page model reads its answer without a widget: another schema fails the load,
/// everything else reads as empty or with its defaults, numbers show as the drive writes them,
/// a row's size and time read from their text and the upload limit keeps within 0 and 64 MiB.
class TstDrivePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The limit 1048576.9 loses its fraction, the entry "x" is skipped, and a label with an
        // empty text still keeps its key.
        QTest::newRow("a full page")
            << QByteArray(R"({"schema":"brisel-drive/1","title":"Velmar <Drive>","can_edit":true,
                "upload_max_bytes":1048576.9,"sections":[{"key":"inbox","label":"Inbox",
                "url":"/d/inbox"},{"key":"log","label":"Log","url":"/d/log","native":true},"x"],
                "labels":{"velmar_drive_files":"files","velmar_drive_x":""}})")
            << QStringLiteral("Velmar <Drive> | edit | 1048576 | inbox,Inbox,/d/inbox,;log,Log,"
                              "/d/log,native | velmar_drive_files,velmar_drive_x");
        // An absent limit gives the full 64 MiB: 64 * 1024 * 1024 = 67108864 bytes.
        QTest::newRow("only the schema") << QByteArray(R"({"schema":"brisel-drive/1"})")
                                         << QStringLiteral("- | read | 67108864 |  | ");
        // A limit that is present but not a number gives none, unlike an absent one. The text
        // "true" does not allow editing either, as the flag needs a real JSON true.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"schema":"brisel-drive/1","title":null,"can_edit":"true",
                "upload_max_bytes":"1024","sections":{"key":"log"},"labels":["a"]})")
            << QStringLiteral("- | read | none |  | ");
        // Texts accept other kinds here: 12.0 shows as 12, 1.5 as it is and a list as its JSON.
        // The limit -5 is raised to 0, and a native of 1 does not count as true.
        QTest::newRow("numbers as the drive writes them")
            << QByteArray(R"({"schema":"brisel-drive/1","title":12.0,"upload_max_bytes":-5,
                "sections":[{"key":7,"label":1.5,"url":["u"],"native":1}]})")
            << QStringLiteral("12 | read | 0 | 7,1.5,[\"u\"], | ");
        QTest::newRow("a limit above 64 MiB")
            << QByteArray(R"({"schema":"brisel-drive/1","upload_max_bytes":1e12,"title":""})")
            << QStringLiteral(" | read | 67108864 |  | ");
    }
    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DrivePage::fromJson(answerOf(json))), expected);
    }

    void anotherSchemaFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty answer") << QByteArray("{}");
        // The right schema text is there, but the map is never closed, so nothing of it is used
        // and the load fails like that of an empty answer.
        QTest::newRow("broken answer") << QByteArray(R"({"schema":"brisel-drive/1")");
        QTest::newRow("another schema") << QByteArray(R"({"schema":"brisel-drive/2"})");
        QTest::newRow("schema of another kind") << QByteArray(R"({"schema":["brisel-drive/1"]})");
    }
    void anotherSchemaFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        // Passes for runtime_error or a type derived from it; the cast to void marks the unused
        // page as intended.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)DrivePage::fromJson(answerOf(json)));
    }

    void readsAnUploadAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A refusal without a name stays in the list and prints -, for a null name as for a
        // missing one. Entries that are not maps, such as "x" and 3, drop out, and the reason 7
        // becomes its text.
        QTest::newRow("stored and refused")
            << QByteArray(R"({"ok":true,"dir":"INBOX/2024-05-01","stored":[{"name":"a.pdf",
                "size":12},"x"],"failed":[{"name":"b.pdf","reason":"muito_grande"},{"name":null,
                "reason":"other"},{"reason":7},3]})")
            << QStringLiteral("ok | INBOX/2024-05-01 | a.pdf | b.pdf:muito_grande,-:other,-:7");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("no |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":"true","dir":12.0,"stored":{"name":"a"},"failed":"b"})")
            << QStringLiteral("no | 12 |  | ");
        QTest::newRow("broken answer")
            << QByteArray(R"({"ok":true,)") << QStringLiteral("no |  |  | ");
    }
    void readsAnUploadAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DriveUploadAnswer answer = DriveUploadAnswer::fromJson(answerOf(json));
        QStringList stored;
        for (const DriveEntry &one : answer.stored)
            stored << one.name;
        QStringList failed;
        for (const DriveUploadRefusal &one : answer.failed)
            failed << one.name.value_or(QStringLiteral("-")) + u':' + one.reason;
        QCOMPARE(QStringList({answer.ok ? QStringLiteral("ok") : QStringLiteral("no"), answer.dir,
                              stored.join(u','), failed.join(u',')})
                     .join(u" | "),
                 expected);
    }

    void readsListingsAndEdits_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a listing and a done edit")
            << QByteArray(R"({"ok":true,"path":"Docs/a.pdf","limited":true,"entries":[
                {"name":"a.pdf"},"x",{"name":"b"}]})")
            << QStringLiteral("a.pdf,b limited | ok Docs/a.pdf");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | no ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":1,"path":12.0,"limited":"true","entries":{"name":"a"}})")
            << QStringLiteral(" | no 12");
        QTest::newRow("broken answer") << QByteArray(R"({"entries":[)") << QStringLiteral(" | no ");
    }
    void readsListingsAndEdits()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // One JSON text feeds both types: the listing takes entries and limited, the edit takes ok
        // and path, and neither minds the other's members.
        const DriveListing listing = DriveListing::fromJson(answerOf(json));
        const DriveEditAnswer edit = DriveEditAnswer::fromJson(answerOf(json));
        QStringList names;
        for (const DriveEntry &one : listing.entries)
            names << one.name;
        QCOMPARE(names.join(u',') + (listing.limited ? QStringLiteral(" limited") : QString()) +
                     QStringLiteral(" | ") +
                     (edit.ok ? QStringLiteral("ok ") : QStringLiteral("no ")) + edit.path,
                 expected);
    }

    void readsARow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<double>("size");
        QTest::addColumn<qint64>("modified");
        QTest::addColumn<double>("order");
        // The parameter types turn plain literals such as 2048 and "a.pdf" into the exact column
        // types, since Qt Test rejects an int streamed into a double column. The values have to be
        // streamed in the order of the addColumn calls.
        const auto row = [](const char *tag, const QByteArray &json, const QString &name,
                            const QString &path, bool folder, double size, qint64 modified,
                            double order) {
            QTest::newRow(tag) << json << name << path << folder << size << modified << order;
        };
        const double inf = std::numeric_limits<double>::infinity();
        row("texts and numbers",
            "{\"name\":\"a.pdf\",\"path\":\"Docs/a.pdf\",\"size\":2048,\"mtime\":1709615220}",
            "a.pdf", "Docs/a.pdf", false, 2048, 1709615220, 1709615220);
        row("numeric texts", "{\"size\":\" 1536 \",\"mtime\":\"1709615220\",\"is_dir\":true}", "",
            "", true, 1536, 1709615220, 1709615220);
        row("name and path as numbers", "{\"name\":12,\"path\":12.0}", "12", "12", false, 0, 0, 0);
        // Reals are written with up to 17 significant digits, enough to restore a double exactly,
        // so 0.1 shows its stored value while 1.5 stays short.
        row("name and path as reals", "{\"name\":1.5,\"path\":0.1}", "1.5", "0.10000000000000001",
            false, 0, 0, 0);
        row("name and path as flags, lists and maps",
            "{\"name\":true,\"path\":[\"a\",{\"b\":1}],\"is_dir\":\"true\"}", "true",
            "[\"a\",{\"b\":1}]", false, 0, 0, 0);
        row("null", "{\"name\":null,\"path\":null,\"size\":null,\"mtime\":null,\"is_dir\":null}",
            "", "", false, 0, 0, 0);
        row("missing", "{}", "", "", false, 0, 0, 0);
        row("words and containers as numbers", "{\"size\":\"x\",\"mtime\":[1]}", "", "", false, 0,
            0, 0);
        // The time is read twice: modified takes whole numbers only and falls to 0 for 1.5, while
        // modifiedOrder keeps the fraction.
        row("a time with a fraction", "{\"size\":1.5,\"mtime\":1.5}", "", "", false, 1.5, 0, 1.5);
        row("a whole real time", "{\"mtime\":1709615220.0}", "", "", false, 0, 1709615220,
            1709615220);
        // A text must be plain digits to count as whole, so "12.0" leaves modified at 0 although
        // the real number 1709615220.0 above passed. The double reading takes it as 12, and "1e3"
        // as 1000.
        row("a time not in whole digits", "{\"size\":\"1e3\",\"mtime\":\"12.0\"}", "", "", false,
            1000, 0, 12);
        row("a negative size", "{\"size\":-5,\"mtime\":\"-5\"}", "", "", false, -5, -5, -5);
        row("a huge size", "{\"size\":1e300,\"mtime\":1e300}", "", "", false, 1e300, 0, 1e300);
        // This number is 2^64 - 1, beyond the range of qint64, so modified falls to 0 while the
        // doubles keep the nearest value.
        row("past 64 bits", "{\"size\":18446744073709551615,\"mtime\":18446744073709551615}", "",
            "", false, 18446744073709551615.0, 0, 18446744073709551615.0);
        // Infinity is kept as a size, but an infinite time leaves both time members at 0.
        row("an infinite size", "{\"size\":\"inf\",\"mtime\":\"-inf\"}", "", "", false, inf, 0, 0);
        // The text 1e400 overflows a double and reads as 0, not as infinity.
        row("past a double", "{\"size\":\"1e400\",\"mtime\":\"1e400\"}", "", "", false, 0, 0, 0);
    }
    void readsARow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(bool, folder);
        QFETCH(double, size);
        QFETCH(qint64, modified);
        QFETCH(double, order);
        const DriveEntry entry = DriveEntry::fromJson(answerOf(json));
        QCOMPARE(entry.name, name);
        QCOMPARE(entry.path, path);
        QCOMPARE(entry.folder, folder);
        QCOMPARE(entry.size, size);
        QCOMPARE(entry.modified, modified);
        QCOMPARE(entry.modifiedOrder, order);
        // None of the rows sends anything for this flag, and reading an answer leaves it false.
        QVERIFY(!entry.awaitingMirror);
    }

    void findsASection()
    {
        const DrivePage page = DrivePage::fromJson(answerOf(R"({"schema":"brisel-drive/1",
            "sections":[{"key":"log","url":"/a"},{"key":"log","url":"/b"}]})"));
        // Ends the test before the next line follows an empty result. When two sections share a
        // key the first one wins, so the url is /a and not /b.
        QVERIFY(page.section(QStringLiteral("log")));
        QCOMPARE(page.section(QStringLiteral("log"))->url, QStringLiteral("/a"));
        QVERIFY(!page.section(QStringLiteral("inbox")));
    }
};

// The generated main runs the slots in the order they are declared; the moc include below has to
// carry this file's base name.
QTEST_MAIN(TstDrivePage)
#include "tst_drive_page.moc"
