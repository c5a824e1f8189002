/*
 * Runs two tables of JSON answers, one through RecordAssistantPage::fromJson and one through
 * RecordAssistantReply::fromJson. Each test joins the fields it read into a single string with
 * fixed separators, so a blank field shows as a gap between them.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/common/model/record_assistant_page.h"

#include <QTest>

/// The record assistant's presentation and its replies are read without a widget: a full
/// presentation, blank and other-kind words (they read as none, the built-in text serves) and
/// the replies with and without content.
class TstRecordAssistantPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePresentation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full presentation")
            << QByteArray(R"({"i18n":{"greeting":" Olá %s ","error":"Falhou"},
                "agent":{"avatar":" a.png ","emoji":"🦊","name":" Vera "},
                "owui_url":"https:\u002F\u002Fchat"})")
            << QStringLiteral("Olá %s/Falhou/ | a.png 🦊 Vera | https://chat");
        // Numbers are taken as their digits, so 7 and 5 appear as text; blank text, a list and
        // null all read as empty.
        QTest::newRow("blank and other-kind words")
            << QByteArray(R"({"i18n":{"greeting":"  ","error":7,"thinking":["x"]},
                "agent":{"name":5},"owui_url":null})")
            << QStringLiteral("/7/ |   5 | ");
        // The four spaces between the bars are the separators around three empty agent fields, so
        // they must stay exact.
        QTest::newRow("maps of another kind")
            << QByteArray(R"({"i18n":["greeting"],"agent":"Vera","owui_url":3})")
            << QStringLiteral("// |    | 3");
        QTest::newRow("an empty answer") << QByteArray("{}") << QStringLiteral("// |    | ");
    }

    void readsThePresentation()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const RecordAssistantPage page = RecordAssistantPage::fromJson(answerOf(json));
        // The words are looked up by key, and one that is missing comes back empty, not as its
        // key.
        const QString seen = page.word(QStringLiteral("greeting")) + u'/' +
                             page.word(QStringLiteral("error")) + u'/' +
                             page.word(QStringLiteral("thinking")) + QStringLiteral(" | ") +
                             page.agentAvatar + u' ' + page.agentEmoji + u' ' + page.agentName +
                             QStringLiteral(" | ") + page.owuiUrl;
        QCOMPARE(seen, expected);
    }

    void readsTheReply_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a reply") << QByteArray(R"({"content":" Sim ","owui_chat_url":" u "})")
                                 << QStringLiteral("Sim|u|");
        // Spaces alone are no content, so a refusal leaves the first field empty and the error in
        // the last.
        QTest::newRow("a refusal")
            << QByteArray(R"({"content":"  ","error":"quota"})") << QStringLiteral("||quota");
        // A numeric error code survives as text, while a list in content is not unpacked.
        QTest::newRow("other kinds")
            << QByteArray(R"({"content":["x"],"error":404})") << QStringLiteral("||404");
    }

    void readsTheReply()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const RecordAssistantReply reply = RecordAssistantReply::fromJson(answerOf(json));
        QCOMPARE(reply.content + u'|' + reply.owuiChatUrl + u'|' + reply.error, expected);
    }
};

QTEST_MAIN(TstRecordAssistantPage)
#include "tst_record_assistant_page.moc"
