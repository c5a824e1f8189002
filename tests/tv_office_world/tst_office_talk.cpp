/*
 * Parses JSON answers into the conversation document, its subject and its access data, then
 * flattens each result into one string that a table row spells out in full. A row's bytes go
 * through answerOf into the fromJson functions, and the fields are joined with fixed separators.
 * Position carries the meaning in those strings, so adding or reordering a field means rewriting
 * the expected text of the rows. The rows share no state.
 */
#include "json_fixture.h"

#include "kits/tv_office_world/model/office_world/office_talk.h"

#include <QTest>

using namespace office_world;

namespace {

/// A conversation answer in one line: capabilities, turn (and whether it runs), messages,
/// live label, subject name, thread, receipt status and the agent lines.
QString describe(const OTalkDoc &doc)
{
    // Six comma-separated parts per message, left empty where a flag or text is absent:
    // "8,,Posso?,,open,note" is message 8, not own, without files, with an open proposal that can
    // take a note.
    QStringList messages;
    for (const OTalkMessage &m : doc.messages) {
        QStringList files;
        for (const OTalkFile &file : m.files)
            files << file.name + u'=' + file.size;
        messages << QStringList{QString::number(m.id),
                                m.own ? QStringLiteral("own") : QString(),
                                m.text,
                                files.join(u'+'),
                                m.proposal ? QStringLiteral("open") : QString(),
                                m.canNote ? QStringLiteral("note") : QString()}
                        .join(u',');
    }
    // The three flags print as 0 or 1 side by side. A "-" marks an optional without a value, which
    // keeps it apart from one that holds an empty string.
    return QStringList{QString::number(int(doc.canTalk)) + QString::number(int(doc.canDelegate)) +
                           QString::number(int(doc.bridge)),
                       doc.turn.state + u'/' + doc.turn.text +
                           (doc.turn.active() ? QStringLiteral("/runs") : QString()),
                       messages.join(u';'),
                       doc.live,
                       doc.subjectName,
                       doc.thread.value_or(QStringLiteral("-")),
                       doc.receiptStatus.value_or(QStringLiteral("-")),
                       doc.agentLines ? doc.agentLines->join(u'+') : QStringLiteral("-")}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The office conversation's answer read without a widget: both dialects, an empty answer and
/// members of another kind (nothing throws, a broken answer reads as empty).
class TstOfficeTalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A fractional size is cut to its whole part (12.7 reads as 12), a textual one is kept,
        // the id "8" becomes a number, and the bare "x" entries leave no trace. The empty receipt
        // gives a present but empty status, so the seventh part is blank and not "-".
        QTest::newRow("talk version 2")
            << QByteArray(R"({"capabilities":{"can_talk":true,"can_delegate":true,
                "bridge":{"available":true}},"turn":{"state":"thinking","text":"Lendo"},
                "messages":[{"id":7,"role":"user","text":"Oi","files":[{"name":"a.txt",
                "size":12.7},{"name":"b","size":"3k"},"x"]},{"id":"8","role":"agent",
                "text":"Posso?","proposal":{"status":"open","can_note":true}},"x"],
                "live":{"label":"Ao vivo"},"subject":{"name":"Bot"},"thread":"t-1",
                "receipt":{}})")
            << QStringLiteral("111 | thinking/Lendo/runs | 7,own,Oi,a.txt=12+b=3k,,;"
                              "8,,Posso?,,open,note | Ao vivo | Bot | t-1 |  | -");
        // Agent lines may be strings, objects with a text, or numbers, and come out as text. The
        // numeric thread 5 is not converted: it reads as no thread.
        QTest::newRow("note dialect")
            << QByteArray(R"({"turn":{"state":"done"},"agent":{"messages":["Um",{"text":"Dois"},
                3]},"receipt":{"status":"seen"},"thread":5})")
            << QStringLiteral("000 | done/ |  |  |  | - | seen | Um+Dois+3");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("000 | / |  |  |  | - | - | -");
        // Lists, strings and maps stand where another kind is expected, and the expected line is
        // the same as for the empty answer.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"capabilities":["can_talk"],"turn":"thinking","messages":{"id":1},
                "live":"x","subject":"Bot","receipt":"seen","agent":{"messages":"Um"}})")
            << QStringLiteral("000 | / |  |  |  | - | - | -");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OTalkDoc::fromJson(answerOf(json))), expected);
    }

    void readsTheSubjectAndTheAccess_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The key is read twice, as text and as the raw value, so 42 shows up in both places. A
        // null text becomes an empty one.
        QTest::newRow("a task")
            << QByteArray(R"({"title":"Invoices","key":42,"progress":"3 of 9",)"
                          R"("copy":{"ov3_chat_send":"Send","n":7,"x":null},"talk_version":2})")
            << QStringLiteral("Invoices||42|3 of 9|42 || n=7,ov3_chat_send=Send,x= v2");
        QTest::newRow("a thread, talk version in text")
            << QByteArray(R"({"thread":"t-1","key":"k","talk_version":"2","copy":[1]})")
            << QStringLiteral("|t-1|k||\"k\" ||  v2");
        QTest::newRow("nothing") << QByteArray("{}") << QStringLiteral("||||null ||  v1");
        // The map under "key" gives no text, yet it survives as the raw value. Version 2.5 is cut
        // to 2, hence v2.
        QTest::newRow("members of another kind, a version's whole part")
            << QByteArray(R"({"title":["a"],"key":{"a":1},"talk_version":2.5})")
            << QStringLiteral("||||{\"a\":1} ||  v2");
    }
    void readsTheSubjectAndTheAccess()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        const OTalkSubject subject = OTalkSubject::fromJson(answer);
        const OTalkAccess access = OTalkAccess::fromJson(answer);
        QStringList texts;
        for (auto it = access.texts.cbegin(); it != access.texts.cend(); ++it)
            texts << it.key() + u'=' + it.value();
        // Sorted so that the expected text doesn't depend on the order in which the container
        // hands out its entries.
        texts.sort();
        QCOMPARE(QStringList({subject.title, subject.thread, subject.key, subject.progress,
                              QString::fromUtf8(kjson::serialize(subject.keyValue))})
                         .join(u'|') +
                     QStringLiteral(" || ") + texts.join(u',') +
                     (access.talkV2 ? QStringLiteral(" v2") : QStringLiteral(" v1")),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TstOfficeTalk)
#include "tst_office_talk.moc"
