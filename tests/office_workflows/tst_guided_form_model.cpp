/*
 * Checks the guided_form functions without a window or a server: models and answers are written as
 * JSON text, turned into objects by objectOf and passed in, and the result is compared as
 * serialized text, a list or a flag. The table-driven cases come in pairs, a _data slot that fills
 * rows and a slot of the same name that Qt Test runs once per row. Comparing serialized text pins
 * key order as well as values, so a change in the order of insertion fails here too. The slots
 * share no state and do not depend on each other's order.
 */
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/office_workflows/model/guided_form_model.h"

#include <QTest>

namespace {

// The literal must be valid JSON with an object at the top, since the parse result is taken
// without a check.
kjson::Object objectOf(const char *json)
{
    return kjson::parse(QByteArray(json)).value().as_object();
}

} // namespace

class TstGuidedFormModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The two daskel forms gain a protocol key after form and id, under a different name for each.
    // The third row shows that a form name outside those two adds nothing.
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
        QTest::newRow("other form") << "x/y" << QByteArray("{\"form\":\"x/y\",\"id\":5}");
    }
    void protocolKeys()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, query);
        kjson::Object given;
        // form goes in before id because the rows compare the serialized text, order included.
        given["form"] = kjson::jstr(form);
        given["id"] = 5;
        QCOMPARE(kjson::serialize(guided_form::loadQuery(given)), query);
    }

    void seeds()
    {
        // One field per seeding rule: a has a value, m is a multi without one, t is already
        // answered, p is a preview, f is a file with upload off and g is a plain file. The bare 7
        // sits where a section object belongs, and the last section depends on an answer that will
        // not match.
        const kjson::Object model = objectOf(
            "{\"sections\":[{\"fields\":[{\"name\":\"a\",\"value\":\"x\"},{\"name\":\"m\",\"type\":"
            "\"multi\"},"
            "{\"name\":\"c\",\"type\":\"check\"},{\"name\":\"t\"},{\"name\":\"p\",\"type\":\"image_"
            "preview\"},"
            "{\"name\":\"f\",\"type\":\"file\",\"upload\":false},{\"name\":\"g\",\"type\":\"file\"}"
            "]},"
            "7,{\"when\":{\"a\":\"no\"},\"fields\":[{\"name\":\"hidden\",\"value\":3}]}]}");
        kjson::Object answers;
        answers["t"] = "typed";
        guided_form::seedAnswers(answers, model);
        // t keeps its typed text, m becomes an empty list, c false and g an empty string, while p
        // and f get no key. hidden is seeded with 3 although its section wants a = no and a is x,
        // so seeding does not look at visibility.
        QCOMPARE(kjson::serialize(answers),
                 QByteArray(
                     "{\"t\":\"typed\",\"a\":\"x\",\"m\":[],\"c\":false,\"g\":\"\",\"hidden\":3}"));
        // A sections value of the wrong shape throws, whereas a missing key means an empty list.
        QVERIFY_THROWS_EXCEPTION(KShapeError,
                                 (void)guided_form::sectionsOf(objectOf("{\"sections\":{}}")));
        QVERIFY(guided_form::sectionsOf(objectOf("{}")).isEmpty());
    }

    // Wanted value and answer are compared as text: 3 meets "3", true meets "true", and a list
    // meets its bracketed form with a comma and a blank. In the last row x matches and y does not,
    // so a single miss hides the section.
    void visibility_data()
    {
        QTest::addColumn<QByteArray>("when");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("visible");
        QTest::newRow("no condition") << QByteArray("{}") << QByteArray("{}") << true;
        // A missing answer counts as null, which meets a wanted null but not a wanted text.
        QTest::newRow("missing answer, null wanted")
            << QByteArray("{\"when\":{\"x\":null}}") << QByteArray("{}") << true;
        QTest::newRow("missing answer, text wanted")
            << QByteArray("{\"when\":{\"x\":\"a\"}}") << QByteArray("{}") << false;
        QTest::newRow("text form of a number")
            << QByteArray("{\"when\":{\"x\":\"3\"}}") << QByteArray("{\"x\":3}") << true;
        QTest::newRow("flag") << QByteArray("{\"when\":{\"x\":true}}")
                              << QByteArray("{\"x\":\"true\"}") << true;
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

    // The shown position counts visible sections, not model sections, so it has to be translated
    // when an answer changes what is visible. followSection takes the old visible list, the
    // position in it and the new list.
    void sectionFollowsWhatItShowed()
    {
        const QList<kjson::Object> sections{
            objectOf("{\"title\":\"A\"}"), objectOf("{\"title\":\"B\",\"when\":{\"k\":\"yes\"}}"),
            objectOf("{\"title\":\"C\"}"), objectOf("{\"title\":\"D\",\"when\":{\"k\":\"no\"}}")};
        // B wants yes and D wants no, while A and C have no condition. So k = no leaves model
        // indexes 0, 2 and 3, and k = yes leaves 0, 1 and 2.
        kjson::Object answers = objectOf("{\"k\":\"no\"}");
        const QList<int> before = guided_form::visibleSections(sections, answers);
        QCOMPARE(before, (QList<int>{0, 2, 3}));
        // B appears before the shown C: the index moves on, C stays shown.
        answers["k"] = "yes";
        const QList<int> after = guided_form::visibleSections(sections, answers);
        QCOMPARE(after, (QList<int>{0, 1, 2}));
        // Position 1 of the old list is model index 2, which stands at position 2 of the new list.
        QCOMPARE(guided_form::followSection(before, 1, after), 2);
        // Hiding the shown last section (D) goes to the new last one.
        QCOMPARE(guided_form::followSection(before, 2, after), 2);
        // Position 9 lies beyond the three old entries and also ends at the last new position.
        QCOMPARE(guided_form::followSection(before, 9, after), 2);
        // With no section left the result is 0, not a negative index.
        QCOMPARE(guided_form::followSection(before, 0, {}), 0);
    }

    void requestBodies()
    {
        // The step counts from one, so section 2 gives 3. With the second argument true the same
        // section gives 8.
        QCOMPARE(guided_form::stepOf(2, false), 3);
        QCOMPARE(guided_form::stepOf(2, true), 8);
        kjson::Object extra;
        // extra overrides the body's own step, passed as 3 below, but the key keeps its place
        // before draft_id. review is a new key and goes to the end.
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
    // fails is true where the text must be refused. Empty text passes the email and min_length
    // checks, so whether a field may stay empty is left to required and matches.
    void validation_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fails");
        const QByteArray email("{\"type\":\"email\"}");
        QTest::newRow("email without dot") << email << "a@b" << true;
        QTest::newRow("email with a blank") << email << "a b@c.d" << true;
        QTest::newRow("email with two @") << email << "a@@b.c" << true;
        QTest::newRow("email") << email << "a@b.c" << false;
        QTest::newRow("empty optional email") << email << "" << false;
        const QByteArray eight("{\"min_length\":8}");
        QTest::newRow("7 of min 8") << eight << "1234567" << true;
        QTest::newRow("8 of min 8") << eight << "12345678" << false;
        QTest::newRow("empty of min 8") << eight << "" << false;
        const QByteArray number("{\"type\":\"number\"}");
        // Without a min the lower limit is still zero: -1 fails and 0 passes.
        QTest::newRow("negative") << number << "-1" << true;
        QTest::newRow("no number") << number << "x" << true;
        QTest::newRow("zero") << number << "0" << false;
        QTest::newRow("decimal") << number << "12.5" << false;
        // The limit arrives as the text "5" and still bounds the typed 4.
        QTest::newRow("below min")
            << QByteArray("{\"type\":\"number\",\"min\":\"5\"}") << "4" << true;
        const QByteArray required("{\"required\":true}");
        QTest::newRow("required blanks") << required << "  " << true;
        QTest::newRow("required text") << required << "a" << false;
        // matches names another answer, here password, which the test sets to segredo1. Empty text
        // fails although the field is not required, because it differs from that answer.
        const QByteArray repeat("{\"matches\":\"password\"}");
        QTest::newRow("matches") << repeat << "segredo1" << false;
        QTest::newRow("differs") << repeat << "segredo" << true;
        QTest::newRow("empty against a password") << repeat << "" << true;
    }
    void validation()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(bool, fails);
        const kjson::Object answers = objectOf("{\"password\":\"segredo1\"}");
        QCOMPARE(guided_form::textFails(objectOf(field.constData()), text, answers), fails);
    }

    void choicesAndDisplay()
    {
        // require_all covers the enabled options: a, b and c are enough, since d is disabled. c
        // has no label.
        const kjson::Object multi =
            objectOf("{\"type\":\"multi\",\"required\":true,\"require_all\":true,\"options\":"
                     "[{\"value\":\"a\",\"label\":\"Alpha\"},{\"value\":\"b\",\"label\":\"Beta\"},"
                     "{\"value\":\"c\"},{\"value\":\"d\",\"label\":\"Delta\",\"disabled\":true}]}");
        const kjson::Value two = kjson::parse("[\"a\",\"b\"]").value();
        const kjson::Value three = kjson::parse("[\"a\",\"b\",\"c\"]").value();
        QVERIFY(guided_form::choiceFails(multi, &two));
        QVERIFY(!guided_form::choiceFails(multi, &three));
        QVERIFY(guided_form::choiceFails(multi, nullptr));
        QCOMPARE(guided_form::displayText(multi, &two), QStringLiteral("Alpha, Beta"));
        const kjson::Value disabled("d");
        // The label Delta belongs to a disabled option, so the raw value d is shown instead.
        QCOMPARE(guided_form::displayText(multi, &disabled), QStringLiteral("d"));
        const kjson::Object check = objectOf("{\"type\":\"check\",\"required\":true}");
        const kjson::Value ticked(true);
        const kjson::Value unticked(false);
        QVERIFY(guided_form::choiceFails(check, &unticked));
        QVERIFY(!guided_form::choiceFails(check, &ticked));
        QVERIFY(!guided_form::choiceFails(objectOf("{\"type\":\"check\"}"), &unticked));
        QCOMPARE(guided_form::displayText(check, &ticked), QStringLiteral("✓"));
        QCOMPARE(guided_form::displayText(check, &unticked), QStringLiteral("—"));
        // A drop-down shows only an enabled option's value.
        const kjson::Value chosen("b");
        QCOMPARE(guided_form::shownOption(multi, &chosen), QStringLiteral("b"));
        // isNull tells a null string from an empty one, so returning "" here would fail.
        QVERIFY(guided_form::shownOption(multi, &disabled).isNull());
        // The last argument is the number of attached files; with a null answer in both calls it
        // alone decides, 0 failing and 1 passing.
        QVERIFY(guided_form::choiceFails(objectOf("{\"type\":\"file\",\"required\":true}"), nullptr,
                                         0));
        QVERIFY(!guided_form::choiceFails(objectOf("{\"type\":\"file\",\"required\":true}"),
                                          nullptr, 1));
    }

    void filesAndSubmissionParts()
    {
        // An explicit extensions list wins over accept, keeps its spelling and loses the entry 3,
        // which is not text.
        QCOMPARE(guided_form::extensionsOf(objectOf("{\"accept\":\"image\"}")),
                 (QStringList{"jpg", "jpeg", "png", "webp"}));
        QCOMPARE(guided_form::extensionsOf(objectOf("{}")).constLast(), QStringLiteral("pdf"));
        QCOMPARE(guided_form::extensionsOf(
                     objectOf("{\"extensions\":[\"CSV\",3],\"accept\":\"image\"}")),
                 QStringList{"CSV"});
        // The result holds positions in the given list, not names. Case does not matter for a.JPG,
        // and png passes although it has no dot.
        QCOMPARE(guided_form::acceptedDrops(objectOf("{\"accept\":\"image\"}"),
                                            {"SCAN.PDF", "a.JPG", "png", "b.webp"}),
                 (QList<int>{1, 2, 3}));
        // Backslash and slash both end a directory, whatever platform the test runs on.
        QCOMPARE(guided_form::fileNameOf(QStringLiteral("C:\\docs\\a.pdf")),
                 QStringLiteral("a.pdf"));
        QCOMPARE(guided_form::fileNameOf(QStringLiteral("/tmp/x/b.png")), QStringLiteral("b.png"));

        const kjson::Object query =
            objectOf("{\"form\":\"logistics/daskel-route\",\"id\":5,\"a\":\"q\"}");
        const kjson::Object answers =
            objectOf("{\"a\":\"answer\",\"tags\":[\"x\",\"y\"],\"m\":{\"k\":1},\"n\":null}");
        const QList<guided_form::Part> parts = guided_form::submissionParts(
            query, answers, objectOf("{\"form_nonce\":\"n1\",\"draft_token\":\"t\"}"));
        QStringList texts;
        for (const guided_form::Part &part : parts)
            texts << part.name + u'=' + part.value;
        // The key a is in both query and answers; it goes out once, with the answer's value. A
        // list gives a part per element under tags[], an object a part per key as m[k], and null
        // an empty text. The protocol key, the action and the tokens follow the answers.
        QCOMPARE(texts, (QStringList{"form=logistics/daskel-route", "id=5", "a=answer", "tags[]=x",
                                     "tags[]=y", "m[k]=1", "n=", "route_protocol=route-edit-v1",
                                     "action=create", "form_nonce=n1", "draft_token=t"}));
        // form_nonce is sent even when the model has none, and no draft_token comes after it.
        QCOMPARE(guided_form::submissionParts({}, {}, {}).constLast().name,
                 QStringLiteral("form_nonce"));
    }

    void confirmations()
    {
        // A confirmation needs a nonce with text and at least one section; these two calls break
        // one condition each.
        QVERIFY(
            !guided_form::validConfirmation(objectOf("{\"form_nonce\":\"\",\"sections\":[{}]}")));
        QVERIFY(
            !guided_form::validConfirmation(objectOf("{\"form_nonce\":\"c\",\"sections\":[]}")));
        const kjson::Object form = objectOf(
            "{\"form_nonce\":\"c\",\"sections\":[{\"fields\":[{\"name\":\"a\",\"value\":2},"
            "{\"name\":\"b\"}]}]}");
        QVERIFY(guided_form::validConfirmation(form));
        // Values keep their JSON type, so 2 stays a number, and a field without a value answers
        // with an empty string.
        QCOMPARE(kjson::serialize(guided_form::confirmationAnswers(form)),
                 QByteArray("{\"a\":2,\"b\":\"\"}"));
    }
};

// No widget is used, so the main without a GUI application is enough. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstGuidedFormModel)
#include "tst_guided_form_model.moc"
