#include "json_fixture.h"
#include "test_support.h"

#include "screens/mfg_docs/model/md_templates_page.h"

#include <QTest>

namespace {

QString describe(const MdTemplateFile &file)
{
    return QStringLiteral("%1#%2(%3) %4 %5%6")
        .arg(file.name, file.id ? *file.id : QStringLiteral("~"))
        .arg(file.idNumber)
        .arg(file.created, file.layout, file.hasFile ? QStringLiteral(" F") : QString());
}

/// A templates page in one line: M for manage, the active workbook ("~" for none) with R for a
/// readable scan and its keys and unknown keys, the draft ("~" for none) with its message and
/// missing keys, the sample ("~" for none), the history, the placeholders, the item slots and
/// the labels.
QString describe(const MdTemplatesPage &page)
{
    QStringList parts{page.canManage ? QStringLiteral("M") : QStringLiteral("-")};
    parts << (page.hasActive ? describe(page.active) : QStringLiteral("~")) + u' ' +
                 (page.scanReadable ? u'R' : u'-') + u' ' + page.scanKeys.join(u',') + u'/' +
                 page.scanUnknown.join(u',');
    parts << (page.hasDraft ? describe(page.draft) : QStringLiteral("~")) + u' ' +
                 page.draftMessage + u' ' + page.draftMissing.join(u',');
    parts << (page.hasSample ? describe(page.sample) : QStringLiteral("~"));
    QStringList list;
    for (const MdTemplateFile &f : page.history)
        list << describe(f);
    parts << list.join(u',');
    list.clear();
    for (const MdTemplateField &f : page.fields)
        list << f.key + u':' + f.label + u'/' + f.source;
    parts << list.join(u',') << QString::number(page.itemSlots);
    QStringList keys = page.labels.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
    return parts.join(u" | ");
}

} // namespace

/// The delivery notes and invoices area's page types read their answers: whole answers, empty
/// ones and members of another kind, without a widget.
class TstMfgDocsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templatesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"can_manage":1,"active":{"id":4,"name":"dn.xlsx","layout":"A4",
            "has_file":true,"created":"c","scan":{"readable":"1","keys":["a",1,"b"],
            "unknown":["b"]}},"draft":{"id":"9","name":"draft.xlsx","created":"d",
            "message":"m","has_file":0,"missing":["x"]},"sample":{"name":"s.xlsx","id":null},
            "history":[{"id":2,"name":"old.xlsx","created":"e","layout":"A5"},1],
            "fields":[{"key":"k","label":"L","source":"S"}],"item_slots":"12",
            "labels":{"upload":"Enviar","none":""}})")
            << QStringLiteral("M | dn.xlsx#4(4) c A4 F R a,b/b | draft.xlsx#9(9) d  m x | "
                              "s.xlsx#~(0)   | old.xlsx#2(2) e A5 | k:L/S | 12 | {upload=Enviar}");
        QTest::newRow("empty answer: no template")
            << QByteArray("{}") << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"can_manage":"true","active":[1],"draft":"x","sample":[],
                "history":{"id":1},"fields":"x","labels":["a"],
                "item_slots":"many"})")
            << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        QTest::newRow("a scan of another kind in an active workbook")
            << QByteArray(R"({"active":{"name":"a","scan":{"keys":"a","unknown":{}}}})")
            << QStringLiteral("- | a#~(0)   - / | ~   | ~ |  |  | 0 | {}");
    }
    void templatesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MdTemplatesPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstMfgDocsPages)
#include "tst_mfg_docs_pages.moc"
