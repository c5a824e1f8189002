/*
 * Feeds JSON texts to the television modal's record readers and compares what they return with one
 * expected line of text per row. A data slot supplies the JSON and the expected text; the slot of
 * the same name parses it through answerOf, builds the record with fromJson or listOf and flattens
 * it to a string. A field that moves, vanishes or takes a wrong default then shows up as a
 * difference in that string. The helpers and the expected texts share one layout, so a changed
 * order or separator in a helper means rewriting the rows that pass through it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_frame/model/modal_records.h"

#include <QTest>

using namespace vadu_modal;

namespace {

// A person with just a name prints as "Ana,,". When all three texts are empty the join gives ",,",
// and that case becomes "-" so that an absent person stands out in the expected line.
QString face(const VaduPerson &person)
{
    const QString shown = QStringList{person.name, person.photo, person.initial}.join(u',');
    return shown == QLatin1String(",,") ? QStringLiteral("-") : shown;
}

// An empty list gives an empty string, while a stage with five empty fields still gives "////". A
// stage that was read but is blank can so be told from one that was dropped.
QString stages(const QList<Stage> &list)
{
    QStringList out;
    for (const Stage &s : list)
        out << QStringList{s.state, s.label, s.due, s.stateLabel, s.person}.join(u'/');
    return out.join(u'+');
}

// The person appears twice, once through face and once as personName, because the entry holds
// both: "Bo,,/Bo" in the full order.
QString history(const QList<HistoryEntry> &list)
{
    QStringList out;
    for (const HistoryEntry &h : list)
        out << QStringList{h.at, h.what, h.value, h.via, face(h.person), h.personName}.join(u'/');
    return out.join(u'+');
}

// Blank fields leave traces: quantity and unit are joined by a space, state and its label by a
// colon. A material with nothing readable in it therefore prints as "/// /:/held//".
QString materials(const QList<Material> &list)
{
    QStringList out;
    for (const Material &m : list)
        out << QStringList{m.photo,
                           m.name,
                           m.look,
                           m.qty + u' ' + m.unit,
                           m.state + u':' + m.stateLabel,
                           m.released ? QStringLiteral("released") : QStringLiteral("held"),
                           m.eta + (m.etaLate ? QStringLiteral("!") : QString()),
                           m.supplier}
                   .join(u'/');
    return out.join(u'+');
}

// The id is printed as a number, so one that could not be read shows as 0. Addresses in the rows
// start with a slash of their own, hence the doubled slashes in "3/pdf/A.pdf//a//v".
QString files(const QList<File> &list)
{
    QStringList out;
    for (const File &f : list)
        out << QStringList{QString::number(f.id), f.kind, f.label, f.url, f.viewerUrl}.join(u'/');
    return out.join(u'+');
}

/// An order in one line: head, quote, summary, then its lists.
QString describe(const Order &o)
{
    // An approval gets a third part when it is done and none otherwise: "Boss/Di/done" against
    // "CEO/".
    QStringList approvals;
    for (const Approval &a : o.approvals)
        approvals << a.label + u'/' + a.name + (a.done ? QStringLiteral("/done") : QString());
    // Eight sections are joined with " | ". The quote's section starts with "quote:" or "-:",
    // since its texts alone would look the same for a blank quote and for no quote.
    return QStringList{QString::number(o.id) + u'/' + o.kind + u'/' + o.code + u'/' + o.title,
                       o.client + u'/' + face(o.person) + u'/' + o.personName,
                       o.deadlineText + u'/' + o.deadlineDate + u'/' + o.webUrl + u'/' + o.created +
                           u'/' + o.endUser,
                       (o.quote ? QStringLiteral("quote:") : QStringLiteral("-:")) +
                           QStringList{o.statusLabel, o.statusIcon, o.statusBg, o.statusColor,
                                       o.statusBlocked, o.amount}
                               .join(u'/') +
                           u'/' + approvals.join(u'+'),
                       QStringList{QString::number(o.total), QString::number(o.notReleased),
                                   QString::number(o.toOrder), QString::number(o.arriving),
                                   QString::number(o.late), QString::number(o.received)}
                           .join(u'/'),
                       materials(o.materials),
                       history(o.history),
                       stages(o.stages)}
        .join(u" | ");
}

} // namespace

/// The television modal's records read what arrives: an order, its files and a file's
/// description, an event, a client and a host's order row; full records, empty ones, members of
/// another kind (nothing fails, a broken record reads as empty), odd values and hostile texts,
/// without a widget.
class TstTvModalRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Counts may arrive as text: "2" for to_order reads as 2 and "0x1" for arriving as 1,
        // which gives 4/1/2/1/0/1. Dates and addresses hold slashes themselves, so "03/10//os/8"
        // is a date, a separator and "/os/8".
        QTest::newRow("a full order")
            << QByteArray(
                   "{\"id\":8,\"kind\":\"order\",\"code\":\"OS-1\",\"title\":\"Bracket\","
                   "\"client\":\"ACME\",\"person\":{\"name\":\"Ana\"},\"deadline\":{\"text\":"
                   "\"in 2 days\",\"date\":\"03/10\"},\"web_url\":\"/os/8\",\"created\":\"03/01\","
                   "\"end_user\":\"Plant 2\",\"material_summary\":{\"total\":4,\"not_released\":1,"
                   "\"to_order\":\"2\",\"arriving\":\"0x1\",\"late\":0,\"received\":1},"
                   "\"materials\":[{\"photo\":\"/p.png\",\"name\":\"Bolt\",\"look\":\"M8\",\"qty\":"
                   "12,\"unit\":\"pc\",\"state\":\"purchase_wait\",\"state_label\":\"Wait\","
                   "\"released\":true,\"eta\":\"03/05\",\"eta_late\":true,\"supplier\":\"S\"}],"
                   "\"history\":[{\"at\":\"09:00\",\"what\":\"Made\",\"value\":\"OK\",\"via\":"
                   "\"web\",\"person\":{\"name\":\"Bo\"}}],\"stages\":[{\"state\":\"done\","
                   "\"label\":\"Cut\",\"due\":\"03/02\",\"state_label\":\"Done\",\"person\":{"
                   "\"name\":\"Cy\"}}]}")
            << QStringLiteral(
                   "8/order/OS-1/Bracket | ACME/Ana,,/Ana | in 2 days/03/10//os/8/"
                   "03/01/Plant 2 | -:////// | 4/1/2/1/0/1 | /p.png/Bolt/M8/12 pc/purchase_wait:"
                   "Wait/released/03/05!/S | 09:00/Made/OK/web/Bo,,/Bo | "
                   "done/Cut/03/02/Done/Cy");
        // Done needs a JSON true: the number 1 does not count, so the second approval prints as
        // "CEO/". The bare "x" in the list is skipped, and the absent id reads as 0.
        QTest::newRow("a quote")
            << QByteArray("{\"kind\":\"quote\",\"quote\":{\"status\":{\"label\":\"Sent\",\"icon\":"
                          "\"fa-paper-plane\",\"bg\":\"#FFF\",\"color\":\"#000\",\"blocked\":"
                          "\"Price\"},\"amount\":\"R$ 10\",\"approvals\":[{\"label\":\"Boss\","
                          "\"name\":\"Di\",\"done\":true},{\"label\":\"CEO\",\"done\":1},\"x\"]}}")
            << QStringLiteral("0/quote// | /-/ | //// | quote:Sent/fa-paper-plane/#FFF/#000/"
                              "Price/R$ 10/Boss/Di/done+CEO/ | 0/0/0/0/0/0 |  |  | ");
        // A quote object without members must leave the order without a quote, giving the same
        // line as an order that never mentions one.
        QTest::newRow("an empty quote is none")
            << QByteArray("{\"quote\":{}}")
            << QStringLiteral("0/// | /-/ | //// | -:////// | 0/0/0/0/0/0 |  |  | ");
        QTest::newRow("empty record")
            << QByteArray("{}")
            << QStringLiteral("0/// | /-/ | //// | -:////// | 0/0/0/0/0/0 |  |  | ");
        // The text breaks off in the middle of a member, and the result must be the empty order,
        // not a failure.
        QTest::newRow("no JSON at all")
            << QByteArray("{\"id\":")
            << QStringLiteral("0/// | /-/ | //// | -:////// | 0/0/0/0/0/0 |  |  | ");
        // Each member falls back on its own: the id "eight" becomes 0, a person given as text
        // becomes no person, and an object where a list belongs gives an empty list. Of the three
        // stages 1 and null are dropped, and the object is kept although its person is unreadable,
        // hence the single "////".
        QTest::newRow("members of another kind")
            << QByteArray("{\"id\":\"eight\",\"person\":\"Ana\",\"deadline\":[1],\"quote\":[1],"
                          "\"material_summary\":7,\"materials\":{\"a\":{}},\"history\":\"h\","
                          "\"stages\":[1,null,{\"person\":[\"Cy\"]}]}")
            << QStringLiteral("0/// | /-/ | //// | -:////// | 0/0/0/0/0/0 |  |  | ////");
        // Text fields take other kinds by their JSON text: 12 becomes "12", true becomes "true"
        // and an object its compact form. Flags do not bend: released as the text "true" stays
        // held, and eta_late as 1 adds no "!". The id "0x10" is read as hexadecimal, 16.
        QTest::newRow("odd values")
            << QByteArray("{\"id\":\"0x10\",\"code\":12,\"title\":{\"a\":1},\"client\":true,"
                          "\"materials\":[{\"released\":\"true\",\"eta_late\":1,\"qty\":1.5}]}")
            << QStringLiteral("16//12/{\"a\":1} | true/-/ | //// | -:////// | 0/0/0/0/0/0 | "
                              "///1.5 /:/held// |  | ");
        // Markup comes back character for character: the records neither escape it nor strip it.
        QTest::newRow("hostile texts")
            << QByteArray("{\"title\":\"<b>x</b>\",\"client\":\"<script>\"}")
            << QStringLiteral("0///<b>x</b> | <script>/-/ | //// | -:////// | 0/0/0/0/0/0 | "
                              " |  | ");
    }

    void readsAnOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(Order::fromJson(answerOf(json))), expected);
    }

    void readsFilesAndTheirDescriptions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("files");
        QTest::addColumn<QString>("meta");
        // The number 7 between the two drawings is skipped without ending the list. The id "0x4"
        // reads as 4 and the size "2048", given as text, as a number.
        QTest::newRow("files and a description")
            << QByteArray("{\"drawings\":[{\"id\":3,\"kind\":\"pdf\",\"label\":\"A.pdf\",\"url\":"
                          "\"/a\",\"viewer_url\":\"/v\"},7,{\"id\":\"0x4\",\"kind\":\"glb\"}],"
                          "\"pages\":3,\"size\":\"2048\"}")
            << QStringLiteral("3/pdf/A.pdf//a//v+4/glb///") << QStringLiteral("3/2048");
        QTest::newRow("none") << QByteArray("{}") << QString() << QStringLiteral("0/0");
        // A single drawing that is not wrapped in a list gives no files at all, and a page count
        // inside a list or a size that is no number reads as 0.
        QTest::newRow("members of another kind")
            << QByteArray("{\"drawings\":{\"id\":3},\"pages\":[2],\"size\":\"big\"}") << QString()
            << QStringLiteral("0/0");
    }

    // One answer goes through both readers, so neither may depend on members that belong to the
    // other.
    void readsFilesAndTheirDescriptions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, files);
        QFETCH(QString, meta);
        const kjson::Object answer = answerOf(json);
        // The leading :: is needed because the fetched variable files hides the helper of the same
        // name.
        QCOMPARE(::files(File::listOf(answer)), files);
        const FileMeta read = FileMeta::fromJson(answer);
        QCOMPARE(QString::number(read.pages) + u'/' + QString::number(read.size), meta);
    }

    void readsAnEvent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The lead is the first object among the people: "x" is passed over, Ana is taken and Bo
        // is left out. The participant with just an initial stays in the list with an empty name,
        // which is why "Ana+" ends in a plus.
        QTest::newRow("a full event")
            << QByteArray("{\"type_label\":\"Meeting\",\"day_label\":\"Mon\",\"title\":\"Review\","
                          "\"time\":\"10:00\",\"location\":\"Room 1\",\"description\":\"Agenda\","
                          "\"people\":[\"x\",{\"name\":\"Ana\"},{\"name\":\"Bo\"}],"
                          "\"participants\":[{\"name\":\"Ana\"},3,{\"initial\":\"B\"}]}")
            << QStringLiteral("Meeting/Mon/Review/10:00/Room 1/Agenda | Ana,, | "
                              "Ana+");
        QTest::newRow("empty event") << QByteArray("{}") << QStringLiteral("///// | none | ");
        // People given as one object yields no lead, even though that object has a name; the
        // title, being a text field, keeps the JSON text of its list.
        QTest::newRow("members of another kind")
            << QByteArray("{\"title\":[\"a\"],\"people\":{\"name\":\"Ana\"},\"participants\":"
                          "\"Ana\"}")
            << QStringLiteral("//[\"a\"]/// | none | ");
    }

    void readsAnEvent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const Event e = Event::fromJson(answerOf(json));
        // Participants and their names are parallel lists. The expected line shows the names
        // alone, so their equal length is checked here.
        QCOMPARE(e.participants.size(), e.participantNames.size());
        // The lead may be missing, so it is tested before it is dereferenced and prints as "none"
        // when absent.
        QCOMPARE(QStringList({e.typeLabel, e.dayLabel, e.title, e.time, e.location, e.description})
                         .join(u'/') +
                     QStringLiteral(" | ") + (e.lead ? face(*e.lead) : QStringLiteral("none")) +
                     QStringLiteral(" | ") + e.participantNames.join(u'+'),
                 expected);
    }

    void readsAClientAndAnOrderRow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("row");
        // Both records are read from one object and share its id, 5. The texts "3" for orders and
        // "12" for exec read as numbers, and the "x" among the items is dropped.
        QTest::newRow("a full client and row")
            << QByteArray("{\"id\":5,\"name\":\"ACME\",\"quotes\":2,\"orders\":\"3\",\"amount\":"
                          "\"R$ 9\",\"next_due\":\"03/10\",\"items\":[{\"id\":8,\"kind\":\"quote\","
                          "\"code\":\"Q-1\",\"title\":\"Pump\",\"status\":\"Sent\",\"due\":"
                          "\"03/09\"},\"x\"],\"blockers\":[{\"label\":\"Stock\",\"tone\":\"red\","
                          "\"n\":2}],\"stage\":\"purchase\",\"stage_label\":\"Purchase\","
                          "\"sub_status\":\"Waiting\",\"exec\":\"12\"}")
            << QStringLiteral("5/ACME/2/3/R$ 9/03/10 | 8/quote/Q-1/Pump/Sent/03/09")
            << QStringLiteral("5 | Stock/red/2 | purchase/Purchase/Waiting/12");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("0//0/0// | ")
                               << QStringLiteral("0 |  | ///0");
        // An object where items should be a list and a text in place of the blockers both read as
        // empty lists, so the sections between the bars stay blank.
        QTest::newRow("members of another kind")
            << QByteArray("{\"id\":[5],\"items\":{\"id\":8},\"blockers\":\"many\",\"exec\":"
                          "\"x\"}")
            << QStringLiteral("0//0/0// | ") << QStringLiteral("0 |  | ///0");
    }

    void readsAClientAndAnOrderRow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, client);
        QFETCH(QString, row);
        const kjson::Object answer = answerOf(json);
        const Client c = Client::fromJson(answer);
        QStringList items;
        // Items are flattened in the order in which they were read, so a reordered list fails the
        // comparison too.
        for (const ClientItem &i : c.items)
            items << QStringList{QString::number(i.id), i.kind, i.code, i.title, i.status, i.due}
                         .join(u'/');
        QCOMPARE(QStringList({QString::number(c.id), c.name, QString::number(c.quotes),
                              QString::number(c.orders), c.amount, c.nextDue})
                         .join(u'/') +
                     QStringLiteral(" | ") + items.join(u'+'),
                 client);
        const OrderRow r = OrderRow::fromJson(answer);
        QStringList blockers;
        for (const Blocker &b : r.blockers)
            blockers << b.label + u'/' + b.tone + u'/' + QString::number(b.n);
        QCOMPARE(QString::number(r.id) + QStringLiteral(" | ") + blockers.join(u'+') +
                     QStringLiteral(" | ") + r.stage + u'/' + r.stageLabel + u'/' + r.subStatus +
                     u'/' + QString::number(r.exec),
                 row);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it;
// without that the meta-object code of Q_OBJECT would be undefined at link time.
QTEST_MAIN(TstTvModalRecords)
#include "tst_tv_modal_records.moc"
