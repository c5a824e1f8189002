#include "json_fixture.h"
#include "test_support.h"

#include "screens/office_workflows/model/pre_registration_portal_page.h"

#include <QTest>

namespace {

QString pairs(const QList<std::pair<QString, QString>> &entries)
{
    QStringList out;
    for (const auto &[key, text] : entries)
        out << key + u'=' + text;
    return out.join(u',');
}

/// A portal page in one line: the record's id and business area, operator, progress and
/// title; a label and a status label; the access query's size; the list sizes (checklist,
/// tabs, tasks, history, suggestions, references, images, visits); the tab keys; the two
/// choice lists; the catalogue's questions of "metal" and a question type's text.
QString describe(const PreRegistrationPortalPage &page)
{
    QStringList metal;
    for (const PortalQuestion &question : page.questionCatalog.value(QStringLiteral("metal")))
        metal << question.typeKey + u':' + question.question;
    const QList<qsizetype> sizes{
        page.checklist.size(),   page.tabs.size(),       page.tasks.size(),  page.history.size(),
        page.suggestions.size(), page.references.size(), page.images.size(), page.visits.size()};
    QStringList counts;
    for (const qsizetype size : sizes)
        counts << QString::number(size);
    return QStringList{kjson::str(page.entry, "id") + u'/' + page.companyType + u'/' +
                           (page.isOperator ? QStringLiteral("op") : QStringLiteral("-")) + u'/' +
                           QString::number(page.progress) + u'/' + page.title,
                       page.labels.value(QStringLiteral("intro")) + u'/' +
                           page.statusLabels.value(QStringLiteral("done")),
                       QString::number(page.access.size()),
                       counts.join(u','),
                       page.tabKeys().join(u','),
                       pairs(page.companyTypes),
                       pairs(page.questionTypes),
                       metal.join(u','),
                       page.questionTypeText(QStringLiteral("safety"))}
        .join(u" | ");
}

} // namespace

/// The pre-registration portal's page type reads its answers: a full page, the empty page,
/// members of another kind (a broken answer reads as empty, it never fails the load), tolerant
/// numbers and hostile texts, without a widget.
class TstPreRegistrationPortalPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"entry":{"id":7,"company_type":"metal"},"operator":true,
                "progress":"40","title":"Ana","labels":{"intro":"Olá"},
                "status_labels":{"done":"Feito"},"access":{"code":"X1"},
                "checklist":[{"id":"a"}],"tabs":[{"key":"logs"},{"key":"prep"},"x"],
                "tasks":[{}],"history":[{},{}],"suggestions":[],"references":[{"path":"/r"}],
                "images":[{}],"visits":[{"id":"v"}],
                "company_types":{"metal":"Metal","other":"Outro"},
                "question_types":{"safety":"Segurança","price":5},
                "question_catalog":{"metal":[{"type_key":"safety","question":"EPI?"},7],
                "other":"x"}})")
            << QStringLiteral("7/metal/op/40/Ana | Olá/Feito | 1 | 1,2,1,2,0,1,1,1 | logs,prep | "
                              "metal=Metal,other=Outro | safety=Segurança,price=5 | "
                              "safety:EPI? | Segurança");
        QTest::newRow("the empty page")
            << QByteArray(R"({"entry":null})")
            << QStringLiteral("//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        QTest::newRow("no JSON") << QByteArray("nope")
                                 << QStringLiteral(
                                        "//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"entry":["x"],"operator":"true","progress":"abc","title":[1],
                "labels":["x"],"access":"code","checklist":{"id":"a"},"tabs":"logs",
                "visits":7,"company_types":["metal"],"question_types":"x",
                "question_catalog":{"metal":{"type_key":"a"}}})")
            << QStringLiteral("//-/0/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        QTest::newRow("operator as one, progress as a double")
            << QByteArray(R"({"operator":1,"progress":62.9,"entry":{"company_type":5}})")
            << QStringLiteral("/5/-/62/ | / | 0 | 0,0,0,0,0,0,0,0 |  |  |  |  | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Ana</b>","labels":{"intro":"<img src=x>"},
                "company_types":{"<i>":"<s>x</s>"}})")
            << QStringLiteral("//-/0/<b>Ana</b> | <img src=x>/ | 0 | 0,0,0,0,0,0,0,0 |  | "
                              "<i>=<s>x</s> |  |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(PreRegistrationPortalPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPreRegistrationPortalPage)
#include "tst_pre_registration_portal_page.moc"
