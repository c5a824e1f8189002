/*
 * Checks how an announcements answer is read into AnnouncementsPage, with no window and no server.
 * describe() flattens a page into one line, so a data row compares many fields with a single
 * expected string, and a value that lands in the wrong field shows up too. The rows run from a
 * complete fixture to answers holding the wrong kinds of value. A second test covers what that
 * line leaves out: the raw reader texts and the lookup by id.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/announcements/model/announcements_page.h"

#include <QTest>

namespace {

/// The page in one line: title, read filter, admin flag, labels, filter options, then each
/// record's id, title, flags, counts and blocks.
QString describe(const AnnouncementsPage &page)
{
    QStringList parts;
    // Admin flag and address share one part with no separator, so an admin page with the address w
    // prints adminw, and a page with neither prints a lone dash.
    parts << page.title << page.read
          << (page.isAdmin ? QStringLiteral("admin") : QStringLiteral("-")) + page.webUrl;
    parts << page.labels.empty + u',' + page.labels.unread + u',' + page.labels.attachment;
    parts << page.searchLabel + u',' + page.scopeLabel + u',' + page.readLabel;
    // The s and r prefixes keep the two option lists apart once they are joined into one part.
    QStringList options;
    for (const AnnouncementFilterOption &o : page.scopes)
        options << u's' + o.value + u'=' + o.label;
    for (const AnnouncementFilterOption &o : page.reads)
        options << u'r' + o.value + u'=' + o.label;
    parts << options.join(u' ');
    for (const AnnouncementRecord &r : page.items) {
        QStringList blocks;
        for (const AnnouncementBlock &b : r.blocks)
            blocks << b.type + u':' + b.url + b.text;
        // The four flags have fixed places with a dash for an unset one: RI-T is read, individual,
        // no native attachment, translated.
        parts << QStringLiteral("#%1 %2 %3%4%5%6 %7 [%8]")
                     .arg(r.id)
                     .arg(r.title)
                     .arg(QChar(r.readByMe ? u'R' : u'-'))
                     .arg(QChar(r.individual ? u'I' : u'-'))
                     .arg(QChar(r.nativeAttachment ? u'N' : u'-'))
                     .arg(QChar(r.translated() ? u'T' : u'-'))
                     .arg(r.readersLine())
                     .arg(blocks.join(u' '));
    }
    parts << (page.translationPending() ? QStringLiteral("pending") : QStringLiteral("settled"));
    return parts.join(u" | ");
}

} // namespace

/// The announcements page answer read into its type: what reads, what reads as empty, and
/// that no answer fails the load.
class TstAnnouncementsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fixture") << kFixture(QStringLiteral("announcements/list.json"))
                                 << "Comunicados | all | - | Nada,Novo,Anexo | Buscar,, | "
                                    "s=Todos rall=Todos runread=Não lidos | "
                                    "#7 Manual --N- 0/0 [] | #8 Lido R--- 0/0 [] | settled";
        // The bare 5 among the blocks is dropped while its neighbours stay. The original title O
        // differs from T, which sets the T flag, and the one pending record makes the page
        // pending.
        QTest::newRow("full record")
            << QByteArray(R"({"title":"A","is_admin":true,"web_url":"w","items":[{"id":3,
                "title":"T","title_original":"O","read_by_me":true,"individual":true,
                "readers":4,"audience":9,"translation_pending":true,
                "blocks":[{"type":"text","text":"x"},{"type":"image","url":"u"},5]}]})")
            << "A |  | adminw | ,, | ,, |  | #3 T RI-T 4/9 [text:x image:u] | pending";
        // Empty values keep their separators, so both label parts print as two bare commas.
        QTest::newRow("empty answer") << QByteArray("{}") << " |  | - | ,, | ,, |  | settled";
        QTest::newRow("broken: items not a list")
            << QByteArray(R"({"title":"A","items":{"id":1}})") << "A |  | - | ,, | ,, |  | settled";
        // A map of the wrong kind costs only its own values: the record is still read, and its
        // empty title leaves two spaces after #1.
        QTest::newRow("broken: maps of the wrong kind")
            << QByteArray(R"({"labels":["x"],"filters":"y","items":[{"id":1}]})")
            << " |  | - | ,, | ,, |  | #1  ---- 0/0 [] | settled";
        // In the read list the 7 is skipped and the object's numbers become text, giving r1=2. The
        // scope is an object instead of a list and yields no option.
        QTest::newRow("broken: filter lists of the wrong kind")
            << QByteArray(
                   R"({"filters":{"labels":[1],"scope":{"value":"a"},"read":[7,{"value":1,"label":2}]}})")
            << " |  | - | ,, | ,, | r1=2 | settled";
        // Ids, titles and counts are converted where possible, flags are not: id "12" gives 12,
        // title 5 gives "5" and audience 2.9 gives 2, while "true", 1 and "yes" leave their flags
        // unset.
        QTest::newRow("hostile kinds") << QByteArray(R"({"items":[{"id":"12","title":5,
                "read_by_me":"true","individual":1,"native_attachment":"1","readers":"x",
                "audience":2.9,"blocks":"none","translation_pending":"yes"}]})")
                                       << " |  | - | ,, | ,, |  | #12 5 ---- 0/2 [] | settled";
        QTest::newRow("original equal to the shown text is no translation")
            << QByteArray(R"({"items":[{"id":1,"title":"T","title_original":"T","body":"b",
                "body_original":""}]})")
            << " |  | - | ,, | ,, |  | #1 T ---- 0/0 [] | settled";
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QCOMPARE(describe(AnnouncementsPage::fromJson(answerOf(answer))), shown);
    }

    /// The reader-translation row gets the texts as sent, so it decides as before.
    void readerTextsKeepTheTextsAsSent()
    {
        const AnnouncementRecord record = AnnouncementRecord::fromJson(answerOf(
            R"({"id":1,"title":"T","title_original":7,"body":"b","body_original":"o","x":1})"));
        // The keys id and x stay out, and title_original is still the number 7 here, although the
        // record's own field holds it as text.
        QCOMPARE(kjson::serialize(record.readerTexts),
                 QByteArray(R"({"title":"T","title_original":7,"body":"b","body_original":"o"})"));
        QCOMPARE(record.titleOriginal, QStringLiteral("7"));
        const AnnouncementsPage page =
            AnnouncementsPage::fromJson(answerOf(R"({"items":[{"id":4},{"id":5}]})"));
        QCOMPARE(page.find(5)->id, 5);
        QVERIFY(!page.find(6));
    }
};

QTEST_GUILESS_MAIN(TstAnnouncementsPage)
#include "tst_announcements_page.moc"
