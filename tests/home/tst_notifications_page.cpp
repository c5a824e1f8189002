#include "json_fixture.h"
#include "test_support.h"

#include "screens/home/model/notifications_page.h"

#include <QTest>

using namespace area::home;

namespace {

QString choicesText(const QList<NotificationsChoice> &choices)
{
    QStringList list;
    for (const NotificationsChoice &c : choices)
        list << c.value + u'=' + c.label;
    return list.join(u',');
}

/// A notifications page in one line: title/subtitle, unread, M when more follows, the tabs,
/// types and sorts, and the labels (keys sorted).
QString describe(const NotificationsPage &page)
{
    const NotificationsHead &head = page.head;
    QStringList keys = head.labels.keys();
    keys.sort();
    QStringList labels;
    for (const QString &key : keys)
        labels << key + u'=' + head.labels.value(key);
    return QStringList{head.title + u'/' + head.subtitle,
                       QString::number(head.unread) + (page.hasMore ? u"M"_qs : QString()),
                       choicesText(head.tabs),
                       choicesText(head.types),
                       choicesText(head.sorts),
                       labels.join(u',')}
        .join(u" | ");
}

} // namespace

/// The notifications page type reads its answers: a full page, an empty one, members of another
/// kind (a broken answer reads as empty, it never fails the load) and texts as they come, and
/// tells heads that show the same apart from those that do not, without a widget.
class TstNotificationsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"title":"Avisos","subtitle":"Hoje","unread":"3","has_more":true,
                "tabs":[{"key":"all","label":"Todos"},"x"],"types":[{"value":"","label":"Tipo"}],
                "sorts":[{"value":"new","label":"Novos"}],"labels":{"search":"Buscar","n":2,
                "none":null},"items":[{"id":1}]})")
            << QStringLiteral("Avisos/Hoje | 3M | all=Todos | =Tipo | new=Novos | "
                              "n=2,none=,search=Buscar");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("/ | 0 |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":{"a":1},"unread":"x","has_more":1,"tabs":{"key":"a"},
                "types":"x","sorts":null,"labels":["Buscar"]})")
            << QStringLiteral("/ | 0 |  |  |  | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Avisos</b>","labels":{"empty":"<script>"}})")
            << QStringLiteral("<b>Avisos</b>/ | 0 |  |  |  | empty=<script>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(NotificationsPage::fromJson(answerOf(json))), expected);
    }

    void headsThatShowTheSameAreEqual()
    {
        const NotificationsPage first = NotificationsPage::fromJson(
            answerOf(R"({"title":"Avisos","unread":2,"items":[{"id":1}],"has_more":true})"));
        const NotificationsPage next = NotificationsPage::fromJson(
            answerOf(R"({"title":"Avisos","unread":2.0,"items":[{"id":2}]})"));
        QVERIFY(first.head == next.head);
        const NotificationsPage read =
            NotificationsPage::fromJson(answerOf(R"({"title":"Avisos","unread":1})"));
        QVERIFY(!(first.head == read.head));
    }

    /// A notification as its row draws it: the shown and written texts, the flags only as the
    /// JSON true, the grouped count (1 when it does not read), the actor, the ids that are
    /// numbers and the target; members of another kind read as none.
    void readsARecord()
    {
        const NotificationRecord full = NotificationRecord::fromJson(answerOf(R"({"id":31,
            "title":"New task","title_original":"Nova tarefa","body":"Paint","is_read":true,
            "archived":1,"grouped_count":"3","actor":{"name":"Ana","label":"De",
            "photo_url":"a.jpg"},"ids":[31,"32",33.0],"type":"task","type_label":"Tarefa",
            "target":{"route":" task ","id":"9","args":{"tab":"c"}},"web_url":"w"})"));
        QCOMPARE(full.id, QStringLiteral("31"));
        QCOMPARE(full.title.text(true), QStringLiteral("Nova tarefa"));
        QVERIFY(full.hasOriginal());
        QVERIFY(full.read);
        QVERIFY(!full.archived);
        QCOMPARE(full.grouped, 3);
        QCOMPARE(full.actor->photo, QStringLiteral("a.jpg"));
        QCOMPARE(full.ids, (QList<qint64>{31, 33}));
        QCOMPARE(full.route, QStringLiteral(" task "));
        QCOMPARE(full.targetId, 9);
        QCOMPARE(kjson::str(full.targetArgs, "tab"), QStringLiteral("c"));

        const NotificationRecord broken = NotificationRecord::fromJson(answerOf(R"({
            "grouped_count":"many","actor":"Ana","ids":{"a":1},"target":["task"]})"));
        QCOMPARE(broken.grouped, 1);
        QVERIFY(!broken.actor);
        QVERIFY(broken.ids.isEmpty());
        QVERIFY(broken.route.isEmpty());
        QVERIFY(!broken.hasOriginal());
    }
};

QTEST_MAIN(TstNotificationsPage)
#include "tst_notifications_page.moc"
