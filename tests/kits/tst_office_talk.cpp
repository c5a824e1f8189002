/*
 * Parses small JSON answers with OTalkDoc::fromJson and compares the result, flattened to one line
 * by describe, with an expected line. Each data row pairs one answer with one such line, so a
 * single comparison covers all the members that describe prints. Its field order and separators
 * are part of the expected texts, and a change there means rewriting the rows too.
 */
#include "json_fixture.h"

#include "kits/tv_presentation/model/office_world/office_talk.h"

#include <QTest>

using namespace office_world;

namespace {

/// A conversation answer in one line: capabilities, turn (and whether it runs), messages,
/// live label, subject name, thread, receipt status and the agent lines.
QString describe(const OTalkDoc &doc)
{
    QStringList messages;
    for (const OTalkMessage &m : doc.messages) {
        QStringList files;
        for (const OTalkFile &file : m.files)
            files << file.name + u'=' + file.size;
        // Unset parts stay as empty text so that each position keeps its meaning: a message
        // without a proposal ends in two bare commas.
        messages << QStringList{QString::number(m.id),
                                m.own ? QStringLiteral("own") : QString(),
                                m.text,
                                files.join(u'+'),
                                m.proposal ? QStringLiteral("open") : QString(),
                                m.canNote ? QStringLiteral("note") : QString()}
                        .join(u',');
    }
    // A dash marks an optional that holds nothing, while a present but empty value prints as
    // nothing between the bars.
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
        // Covers lenient reading: size 12.7 is cut to 12, "3k" stays text, the id "8" becomes 8,
        // and the stray "x" entries vanish. The empty receipt object gives an empty status, not a
        // dash.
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
        // Agent lines may be plain text, objects with a text or numbers, hence Um+Dois+3. The
        // numeric thread is not taken over and reads as unset.
        QTest::newRow("note dialect")
            << QByteArray(R"({"turn":{"state":"done"},"agent":{"messages":["Um",{"text":"Dois"},
                3]},"receipt":{"status":"seen"},"thread":5})")
            << QStringLiteral("000 | done/ |  |  |  | - | seen | Um+Dois+3");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("000 | / |  |  |  | - | - | -");
        // Must give the same line as the empty answer: no value of the wrong JSON kind may leak
        // through, not even the lone text under agent messages.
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
};

QTEST_GUILESS_MAIN(TstOfficeTalk)
#include "tst_office_talk.moc"
