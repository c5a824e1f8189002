// The order of the factory views' modal without widgets: the detail answer's card with its
// stages and people, over good and broken answers.
#include "json_fixture.h"

#include "kits/tv_factory/model/factory_order_card.h"

#include <QTest>

using namespace factory_common;

// The tests put small JSON answers through the model's readers and compare the resulting fields.
// The rule they hold is that a missing or unusable value becomes a default and does not spoil the
// rest of the card.
class TstFactoryOrderCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shapes_data()
    {
        QTest::addColumn<QByteArray>("card");
        // flags, stages, active people of the first stage, assigned people of the first stage
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<bool>("owner");
        // -1 means there is no first stage to look at, which keeps that case apart from a stage
        // that has 0 people.
        QTest::newRow("empty") << QByteArray("{}") << QList<int>{0, 0, -1, -1} << false;
        QTest::newRow("no json") << QByteArray("not json") << QList<int>{0, 0, -1, -1} << false;
        // A map or text where a list belongs, and a list or text where a map belongs, all read as
        // if the member were absent.
        QTest::newRow("members of the wrong kind")
            << QByteArray(R"({"flags":{},"stages":"x","owner":[1],"deadline":"soon"})")
            << QList<int>{0, 0, -1, -1} << false;
        // Only maps count as entries: one of two flags, one of three stages, and Ana but not the
        // bare text "Rui". `assigned_people` is a map instead of a list and gives 0, hence 1, 1,
        // 1, 0.
        QTest::newRow("entries that are no maps are left out")
            << QByteArray(R"({"flags":[1,{"label":"A"}],"stages":[null,
                {"active_people":[{"name":"Ana"},"Rui"],"assigned_people":{}},"x"],
                "owner":{"name":"Eva"}})")
            << QList<int>{1, 1, 1, 0} << true;
    }
    void shapes()
    {
        QFETCH(QByteArray, card);
        QFETCH(QList<int>, sizes);
        QFETCH(bool, owner);
        const OrderCard order = OrderCard::fromJson(answerOf(card));
        // value(0) gives a default stage when the list is empty, so the rows without stages do not
        // read out of range.
        const CardStage first = order.stages.value(0);
        QCOMPARE((QList<int>{int(order.flags.size()), int(order.stages.size()),
                             order.stages.isEmpty() ? -1 : int(first.activePeople.size()),
                             order.stages.isEmpty() ? -1 : int(first.assignedPeople.size())}),
                 sizes);
        // An owner counts as present when the map kept in `face` has something in it.
        QCOMPARE(!order.owner.face.empty(), owner);
    }

    void figures_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<qint64>("count");
        QTest::newRow("number") << QByteArray("90") << 90.0 << qint64(90);
        // The same input keeps its fraction as minutes but loses it as a count: 7.5 and 7.
        QTest::newRow("fraction") << QByteArray("7.5") << 7.5 << qint64(7);
        // Text holding a number is converted, while other text, booleans, null and lists all give
        // 0. In particular, `true` does not become 1.
        QTest::newRow("text") << QByteArray(R"("12")") << 12.0 << qint64(12);
        QTest::newRow("word") << QByteArray(R"("many")") << 0.0 << qint64(0);
        QTest::newRow("flag") << QByteArray("true") << 0.0 << qint64(0);
        QTest::newRow("null") << QByteArray("null") << 0.0 << qint64(0);
        QTest::newRow("list") << QByteArray("[4]") << 0.0 << qint64(0);
    }
    void figures()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, minutes);
        QFETCH(qint64, count);
        // The value is pasted in as raw JSON, so rows that mean text must bring their own quotes.
        // It fills two members of the order and two of its first stage, to show that both levels
        // read numbers alike.
        const QByteArray json = "{\"worked_minutes\":" + value + ",\"required\":" + value +
                                ",\"stages\":[{\"planned_minutes\":" + value +
                                ",\"run_since_ms\":" + value + "}]}";
        const OrderCard order = OrderCard::fromJson(answerOf(json));
        QCOMPARE(order.workedMinutes, minutes);
        QCOMPARE(order.required, count);
        QCOMPARE(order.stages.value(0).plannedMinutes, minutes);
        QCOMPARE(order.stages.value(0).runSinceMs, count);
    }

    // Stricter than the figures: only a JSON `true` sets a flag. Neither 1 nor the text "true" is
    // converted.
    void flags_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("text") << QByteArray(R"("true")") << false;
    }
    void flags()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, set);
        const QByteArray json = "{\"missing\":" + value + ",\"stages\":[{\"problem\":" + value +
                                ",\"over\":" + value + ",\"missing\":" + value + "}]}";
        const OrderCard order = OrderCard::fromJson(answerOf(json));
        const CardStage stage = order.stages.value(0);
        QCOMPARE(order.missing, set);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE((QList<bool>{stage.problem, stage.over, stage.missing}),
                 (QList<bool>{set, set, set}));
    }

    void texts()
    {
        const OrderCard order = OrderCard::fromJson(
            answerOf(R"({"id":"41","code":7,"title":null,"client":"Acme","status":"paused",
                "deadline":{"text":"Hoje","date":"07/03","tone":"day"},
                "owner":{"name":"Eva","photo":"p.jpg"},"face":{"name":"Rui"},
                "flags":[{"label":"Sem material","tone":"red"}],
                "stages":[{"key":"cut","label":"Corte","icon":"fa-scissors",
                  "status":"in_progress","problem_note":"lâmina","started_md":"03/07",
                  "done_md":"","active_people":[{"name":"Ana","since_hm":"08:10"}]}]})"));
        // Scalars are converted to the type of their field: the text "41" becomes the number 41,
        // and below, the number 7 becomes the text "7".
        QCOMPARE(order.id, qint64(41));
        QCOMPARE(order.code, QStringLiteral("7"));
        // A null title reads as empty text, not as the word "null". QString compares null and
        // empty strings as equal, so this does not tell the two apart.
        QCOMPARE(order.title, QString());
        QCOMPARE(order.client, QStringLiteral("Acme"));
        QCOMPARE(order.status, QStringLiteral("paused"));
        QCOMPARE(order.deadline.withDate(), QStringLiteral("Hoje (07/03)"));
        QCOMPARE(order.deadline.tone, QStringLiteral("day"));
        QCOMPARE(order.owner.name, QStringLiteral("Eva"));
        // The person's map is kept as it came, so members without a field of their own, such as
        // the photo, are read from it by key. `owner.face` is that map, whereas `order.face` below
        // is a person.
        QCOMPARE(kjson::textOrJson(kjson::at(order.owner.face, "photo")), QStringLiteral("p.jpg"));
        QCOMPARE(order.face.name, QStringLiteral("Rui"));
        QCOMPARE(order.flags.value(0).label, QStringLiteral("Sem material"));
        QCOMPARE(order.flags.value(0).tone, QStringLiteral("red"));
        const CardStage stage = order.stages.value(0);
        // Dates stay the text that was sent, without parsing or reordering, and an empty `done_md`
        // stays empty.
        QCOMPARE(
            (QStringList{stage.key, stage.label, stage.icon, stage.status, stage.problemNote,
                         stage.startedMd, stage.doneMd}),
            (QStringList{"cut", "Corte", "fa-scissors", "in_progress", "lâmina", "03/07", ""}));
        QCOMPARE(stage.activePeople.value(0).name, QStringLiteral("Ana"));
        QCOMPARE(stage.activePeople.value(0).sinceHm, QStringLiteral("08:10"));
    }

    void deadlineText_data()
    {
        QTest::addColumn<QByteArray>("deadline");
        QTest::addColumn<QString>("text");
        QTest::newRow("text and date") << QByteArray(R"({"text":"Amanhã","date":"08/03"})")
                                       << QStringLiteral("Amanhã (08/03)");
        QTest::newRow("text alone")
            << QByteArray(R"({"text":"Amanhã"})") << QStringLiteral("Amanhã");
        // The bracketed date is appended with its space whether or not a text comes before it, so
        // a date alone starts with a blank.
        QTest::newRow("date alone")
            << QByteArray(R"({"date":"08/03"})") << QStringLiteral(" (08/03)");
        // Without a usable map both parts are empty, and no empty brackets appear.
        QTest::newRow("no map") << QByteArray("3") << QString();
    }
    void deadlineText()
    {
        QFETCH(QByteArray, deadline);
        QFETCH(QString, text);
        const OrderCard order = OrderCard::fromJson(answerOf("{\"deadline\":" + deadline + "}"));
        QCOMPARE(order.deadline.withDate(), text);
    }

    void details_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // has card, has detail, web address, stages, materials, history
        QTest::addColumn<QStringList>("facts");
        QTest::newRow("none") << QByteArray("null") << QStringList{"n", "n", "", "0", "0", "0"};
        QTest::newRow("list") << QByteArray("[1]") << QStringList{"n", "n", "", "0", "0", "0"};
        // The two are judged differently: an empty card counts as no card, while an empty detail
        // still counts as a detail because it is a map.
        QTest::newRow("empty card, empty detail")
            << QByteArray(R"({"card":{},"detail":{}})") << QStringList{"n", "y", "", "0", "0", "0"};
        // The 3 among the stages is dropped, leaving 1; empty maps do count, so there are 2
        // materials; a history that is a map instead of a list gives 0.
        QTest::newRow("card and detail")
            << QByteArray(R"({"card":{"code":"A"},"detail":{"web_url":"u","stages":[{},3],
                "materials":[{},{}],"history":{}}})")
            << QStringList{"y", "y", "u", "1", "2", "0"};
        // A broken detail leaves the card readable, and the detail's own members fall back to
        // empty.
        QTest::newRow("detail no map") << QByteArray(R"({"card":{"code":"A"},"detail":"x"})")
                                       << QStringList{"y", "n", "", "0", "0", "0"};
    }
    void details()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, facts);
        // value() is taken without asking whether the parse succeeded, so each row must hold valid
        // JSON. Input that is no JSON is covered by shapes().
        const OrderDetail detail = OrderDetail::fromAnswer(kjson::parse(answer).value());
        // Turns the two booleans into text so that all six facts can be compared as one string
        // list.
        const auto yes = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
        QCOMPARE((QStringList{yes(detail.hasCard), yes(detail.hasDetail), detail.webUrl,
                              QString::number(detail.stages.size()),
                              QString::number(detail.materials.size()),
                              QString::number(detail.history.size())}),
                 facts);
        // The card's own `known` mark must agree with `hasCard` in each row, including those where
        // the card is empty or absent.
        QCOMPARE(detail.card.known, detail.hasCard);
    }
};

// Starts only a QCoreApplication, so the test runs without a display; a model that came to need
// widgets or pixmaps would fail here.
QTEST_GUILESS_MAIN(TstFactoryOrderCard)
#include "tst_factory_order_card.moc"
