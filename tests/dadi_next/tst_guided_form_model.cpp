/*
 * Exercises the guided_form functions as data transformations: small JSON literals go in, and
 * serialized bytes, index lists or booleans come out. Where a body or the answers are compared in
 * serialized form, member order is checked along with content, so reordering insertions in the
 * tested code fails these tests. No state is shared between the tests; each builds its own model
 * and answers.
 */
#include "test_support.h"

#include "screens/dadi18/model/field_values.h"
#include "screens/dadi_next/guided_form_model.h"

#include <QTest>

namespace {

// The literal must be valid JSON with an object at the top level, since the parse result is
// unwrapped here without a check.
kjson::Object objectOf(const char *json)
{
    return kjson::parse(QByteArray(json)).value().as_object();
}

} // namespace

// QtTest runs the private slots as tests and feeds a slot from the one with the same name plus
// _data. Rename such a pair together, or QFETCH finds no columns.
class TstGuidedFormModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protocolKeys_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("route") << "logistics/daskel-route"
                               << QByteArray("{\"form\":\"logistics/daskel-route\",\"id\":5,"
                                             "\"route_protocol\":\"route-edit-v1\"}");
        QTest::newRow("receipt") << "logistics/daskel-receipt-ocr"
                                 << QByteArray(
                                        "{\"form\":\"logistics/daskel-receipt-ocr\",\"id\":5,"
                                        "\"confirmation_protocol\":\"receipt-ocr-confirm-v1\"}");
        // Pins that a form other than the two above gets its keys back with no protocol key added.
        QTest::newRow("other form") << "x/y" << QByteArray("{\"form\":\"x/y\",\"id\":5}");
    }
    void protocolKeys()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, query);
        kjson::Object given;
        given["form"] = kjson::jstr(form);
        given["id"] = 5;
        QCOMPARE(kjson::serialize(guided_form::loadQuery(given)), query);
    }

    void seeds()
    {
        // Covers one case per field kind. The bare 7 among the sections must be skipped, and the
        // last section must be seeded although its condition wants a to be "no" while a becomes
        // "x".
        const kjson::Object model = objectOf(
            "{\"sections\":[{\"fields\":[{\"name\":\"a\",\"value\":\"x\"},{\"name\":\"m\",\"type\":"
            "\"multi\"},"
            "{\"name\":\"c\",\"type\":\"check\"},{\"name\":\"t\"},{\"name\":\"p\",\"type\":\"image_"
            "preview\"},"
            "{\"name\":\"f\",\"type\":\"file\",\"upload\":false},{\"name\":\"g\",\"type\":\"file\"}"
            "]},"
            "7,{\"when\":{\"a\":\"no\"},\"fields\":[{\"name\":\"hidden\",\"value\":3}]}]}");
        kjson::Object answers;
        // An answer present before seeding must survive and keep its place, so t comes first in
        // the expected bytes. The image preview p and the file field f with upload false get no
        // key, while the plain file field g gets an empty string.
        answers["t"] = "typed";
        guided_form::seedAnswers(answers, model);
        QCOMPARE(kjson::serialize(answers),
                 QByteArray(
                     "{\"t\":\"typed\",\"a\":\"x\",\"m\":[],\"c\":false,\"g\":\"\",\"hidden\":3}"));
        // A sections member of the wrong type throws, whereas an absent one counts as an empty
        // list.
        QVERIFY_THROWS_EXCEPTION(V18TypeError,
                                 (void)guided_form::sectionsOf(objectOf("{\"sections\":{}}")));
        QVERIFY(guided_form::sectionsOf(objectOf("{}")).isEmpty());
    }

    void visibility_data()
    {
        QTest::addColumn<QByteArray>("when");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no condition") << QByteArray("{}") << QByteArray("{}") << true;
        // A missing answer compares as null, so it satisfies a wanted null but not a wanted text.
        QTest::newRow("missing answer, null wanted")
            << QByteArray("{\"when\":{\"x\":null}}") << QByteArray("{}") << true;
        QTest::newRow("missing answer, text wanted")
            << QByteArray("{\"when\":{\"x\":\"a\"}}") << QByteArray("{}") << false;
        QTest::newRow("text form of a number")
            << QByteArray("{\"when\":{\"x\":\"3\"}}") << QByteArray("{\"x\":3}") << true;
        QTest::newRow("flag") << QByteArray("{\"when\":{\"x\":true}}")
                              << QByteArray("{\"x\":\"true\"}") << true;
        // A list is matched through its text form, with brackets and a comma plus space between
        // items.
        QTest::newRow("list") << QByteArray("{\"when\":{\"x\":\"[a, b]\"}}")
                              << QByteArray("{\"x\":[\"a\",\"b\"]}") << true;
        QTest::newRow("every entry") << QByteArray("{\"when\":{\"x\":\"1\",\"y\":\"2\"}}")
                                     << QByteArray("{\"x\":\"1\",\"y\":\"3\"}") << false;
    }
    void visibility()
    {
        QFETCH(QByteArray, when);
        QFETCH(QByteArray, answers);
        QFETCH(bool, visible);
        QCOMPARE(guided_form::isVisible(objectOf(when.constData()), objectOf(answers.constData())),
                 visible);
    }

    void sectionFollowsWhatItShowed()
    {
        const QList<kjson::Object> sections{
            objectOf("{\"title\":\"A\"}"), objectOf("{\"title\":\"B\",\"when\":{\"k\":\"yes\"}}"),
            objectOf("{\"title\":\"C\"}"), objectOf("{\"title\":\"D\",\"when\":{\"k\":\"no\"}}")};
        kjson::Object answers = objectOf("{\"k\":\"no\"}");
        // The result holds indices into sections, while followSection takes and returns positions
        // within such a result. Position 1 in {0, 2, 3} is section 2, which sits at position 2 in
        // {0, 1, 2}.
        const QList<int> before = guided_form::visibleSections(sections, answers);
        QCOMPARE(before, (QList<int>{0, 2, 3}));
        // B appears before the shown C: the index moves on, C stays shown.
        answers["k"] = "yes";
        const QList<int> after = guided_form::visibleSections(sections, answers);
        QCOMPARE(after, (QList<int>{0, 1, 2}));
        QCOMPARE(guided_form::followSection(before, 1, after), 2);
        // Hiding the shown last section (D) goes to the new last one.
        QCOMPARE(guided_form::followSection(before, 2, after), 2);
        // A position past the end of the old list lands on the last visible section.
        QCOMPARE(guided_form::followSection(before, 9, after), 2);
        // With nothing visible the position falls back to 0, so a caller can't index the list with
        // it unchecked.
        QCOMPARE(guided_form::followSection(before, 0, {}), 0);
    }

    void requestBodies()
    {
        QCOMPARE(guided_form::stepOf(2, false), 3);
        QCOMPARE(guided_form::stepOf(2, true), 8);
        kjson::Object extra;
        // The extra step replaces the 3 passed as an argument but keeps its slot before draft_id,
        // while review, being a new key, goes to the end.
        extra["step"] = 8;
        extra["review"] = kjson::Object();
        kjson::Array conversation;
        conversation.push_back(kjson::Object{{"role", "user"}});
        QCOMPARE(
            kjson::serialize(guided_form::discoveryBody(
                QStringLiteral("analyze"), objectOf("{\"a\":1}"), 3, 4, conversation, extra)),
            QByteArray("{\"action\":\"analyze\",\"answers\":{\"a\":1},\"step\":8,\"draft_id\":4,"
                       "\"conversation\":[{\"role\":\"user\"}],\"review\":{}}"));
        QCOMPARE(
            kjson::serialize(guided_form::deleteAttachmentBody(QStringLiteral("n1"), 12)),
            QByteArray(
                "{\"action\":\"delete_attachment\",\"form_nonce\":\"n1\",\"attachment_id\":12}"));
    }
};

// Runs without a GUI application, so tests added here can't create widgets. The moc include below
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstGuidedFormModel)
#include "tst_guided_form_model.moc"
