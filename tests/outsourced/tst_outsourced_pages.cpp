#include "json_fixture.h"
#include "test_support.h"

#include "screens/outsourced/model/outsourced_form_page.h"
#include "screens/outsourced/model/outsourced_page.h"

#include <QTest>

namespace {

template <typename V>
QString describe(const QHash<QString, V> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys) {
        if constexpr (std::is_same_v<V, QString>)
            list << key + u'=' + map.value(key);
        else
            list << key + u'=' + QString::number(qint64(map.value(key)));
    }
    return QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
}

/// A list page in one line: page of pages, the counts, each row (id, name, F for a fallback
/// name, status, photo, department, code), the departments, the kana button ("~" for none), T
/// for the native table, the rights, the web pages, the texts and the texts map.
QString describe(const OutsourcedPage &page)
{
    QStringList parts{QStringLiteral("%1/%2").arg(page.page).arg(page.pages),
                      describe(page.counts)};
    QStringList list;
    for (const OutsourcedRow &r : page.rows)
        list << QStringLiteral("#%1 %2%3 %4 %5 %6 %7")
                    .arg(r.id)
                    .arg(r.name, r.nameFallback ? QStringLiteral("F") : QString(), r.status,
                         r.photo, r.department, r.operationalCode);
    parts << list.join(u',');
    list.clear();
    for (const OutsourcedDepartment &d : page.departments)
        list << QString::number(d.id) + u'=' + d.label;
    parts << list.join(u',');
    parts << (page.kanaMissing ? page.kanaLabel + u' ' + QString::number(page.kanaCount)
                               : QStringLiteral("~"));
    parts << QString(page.tableNative ? u'T' : u'-') + describe(page.rights) + describe(page.web) +
                 describe(page.texts);
    return parts.join(u" | ");
}

/// A field in one line: name:label:kind, the block (pp/section/sub/group), help, placeholder,
/// input mode and the ticked value, R for read-only, the options (value=label), the files
/// (url=name), the suggestions, and the value (a list in brackets).
QString describe(const OutsourcedField &f)
{
    QStringList options;
    for (const OutsourcedOption &o : f.options)
        options << o.value + u'=' + o.label;
    QStringList files;
    for (const OutsourcedFile &file : f.files)
        files << file.url + u'=' + file.name;
    return QStringList{f.name + u':' + f.label + u':' + f.kind,
                       QStringList{f.pp, f.section, f.sectionSub, f.group}.join(u'/'),
                       QStringList{f.help, f.placeholder, f.inputMode, f.onValue}.join(u'/'),
                       f.readonly ? QStringLiteral("R") : QStringLiteral("-"),
                       options.join(u','),
                       files.join(u','),
                       f.suggestions.join(u','),
                       f.isList ? u'[' + f.values.join(u',') + u']' : f.value}
        .join(u' ');
}

/// A tab in one line: id:label, P for a panel, its web page, then its fields.
QString describe(const OutsourcedTab &tab)
{
    QStringList fields;
    for (const OutsourcedField &f : tab.fields)
        fields << u'(' + describe(f) + u')';
    return tab.id + u':' + tab.label + u' ' + (tab.panel ? u'P' : u'-') + u' ' + tab.webUrl + u' ' +
           fields.join(u',');
}

/// A form page in one line: the worker (name, type, code, photo, QR text, L for a linked user),
/// the tabs, the hidden members as they came, the rights, the web pages, the texts.
QString describe(const OutsourcedFormPage &page)
{
    const OutsourcedIdentity &i = page.identity;
    QStringList tabs;
    for (const OutsourcedTab &tab : page.tabs)
        tabs << describe(tab);
    return QStringList{QStringList{i.name, i.employmentType, i.employeeCode, i.photo, i.qrPayload,
                                   i.linkedUser ? QStringLiteral("L") : QStringLiteral("-")}
                           .join(u','),
                       tabs.join(u','), QString::fromUtf8(kjson::serialize(page.hidden)),
                       describe(page.rights) + describe(page.web) + describe(page.texts)}
        .join(u" | ");
}

} // namespace

/// The outsourced area's page types read their answers: whole answers, empty ones and members
/// of another kind, without a widget.
class TstOutsourcedPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"page":"2","pages":3,"counts":{"total":9,"active":"7","filtered":2},
            "rows":[{"id":5,"name":"Ana","name_fallback":1,"status":"active","photo":"/p.png",
            "department":"Corte","operational_code":"OC-5"},{"id":"6","name":"Bea"}],
            "departments":[{"id":1,"label":"Corte"}],
            "kana_missing":{"label":"Sem kana","count":"3"},"table_native":"1",
            "can":{"edit":true,"delete":"1","create":"true"},"web":{"print":"/w","n":1},
            "t":{"results":"Resultados","empty":""}})")
            << QStringLiteral(
                   "2/3 | {active=7,filtered=2,total=9} | #5 AnaF active /p.png Corte OC-5,"
                   "#6 Bea     | 1=Corte | Sem kana 3 | T{create=0,delete=1,edit=1}"
                   "{n=1,print=/w}{results=Resultados}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("0/0 | {} |  |  | ~ | -{}{}{}");
        QTest::newRow("broken answer: members of another kind, entries not maps")
            << QByteArray(R"({"page":[1],"counts":[1],"rows":{"id":1},"departments":[1,"x"],
                "kana_missing":[1],"can":"edit","web":[1],"t":"x"})")
            << QStringLiteral("0/0 | {} |  |  | ~ | -{}{}{}");
    }
    void listReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OutsourcedPage::fromJson(answerOf(json))), expected);
    }

    /// The contact export's directory: ids as whole numbers, the filter's haystack in lower
    /// case, entries that are not maps skipped.
    void contactDirectory_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"items":[{"id":9,"label":"Ana Lima"},{"id":"4","label":"Carla",
                "sub":"Alinhamento"},"x",{"id":"x","label":7}]})")
            << QStringLiteral("9:Ana Lima::ana lima ;4:Carla:Alinhamento:carla alinhamento;"
                              "0:7::7 ");
        QTest::newRow("broken: items of another kind")
            << QByteArray(R"({"items":{"id":9}})") << QString();
    }
    void contactDirectory()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList contacts;
        for (const OutsourcedContact &c : OutsourcedContact::listOf(answerOf(json)))
            contacts << QString::number(c.id) + u':' + c.label + u':' + c.sub + u':' + c.haystack;
        QCOMPARE(contacts.join(u';'), expected);
    }

    /// A text the page lacks shows as its key.
    void textsFallBackToTheKey()
    {
        const OutsourcedPage page = OutsourcedPage::fromJson(answerOf(R"({"t":{"a":"A","b":""}})"));
        QCOMPARE(page.t(QStringLiteral("a")), QStringLiteral("A"));
        QCOMPARE(page.t(QStringLiteral("b")), QStringLiteral("b"));
        QCOMPARE(page.t(QStringLiteral("c")), QStringLiteral("c"));
    }
    void formReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"identity":{"name":"Ana","employment_type":"PJ","employee_code":7,
            "photo":"/p","qr_payload":"Q","linked_user":{"id":1}},
            "tabs":[{"key":"a","fields":[{"name":"x"}]},1],"hidden":{"id":5},
            "can":{"edit":1,"transfer":false},"web":{"card_print":"/c"},"t":{"save":"Salvar"}})")
            << QStringLiteral("Ana,PJ,7,/p,Q,L | : -  (x::text /// /// -    ) | "
                              "{\"id\":5} | {edit=1,transfer=0}{card_print=/c}{save=Salvar}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(",,,,,- |  | {} | {}{}{}");
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"identity":[1],"tabs":{"key":"a"},"hidden":"x",
                "can":["edit"],"web":"x","t":[1]})")
            << QStringLiteral(",,,,,- |  | {} | {}{}{}");
        QTest::newRow("a null linked user is none")
            << QByteArray(R"({"identity":{"linked_user":null}})")
            << QStringLiteral(",,,,,- |  | {} | {}{}{}");
    }
    void formReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OutsourcedFormPage::fromJson(answerOf(json))), expected);
    }

    /// The form's tabs and fields: texts as the server writes them, an unknown kind as
    /// "text", flags by the loose rule, a list value kept as a list, entries that are not maps
    /// skipped.
    void formReadsTheTabs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"tabs":[{"id":"person-rh","label":"RH","web_url":"/w","fields":[
            {"name":"kind","label":"Tipo","kind":"select","pp":"1","section":"S",
            "section_sub":"s","group":"G","help":"h","placeholder":"p","inputmode":"decimal",
            "readonly":"1","options":[{"value":"a","label":"Alfa"},{"value":2},"x"],
            "value":"a"},
            {"name":"days","kind":"checks","value":["mon",3,null]},
            {"name":"doc","kind":"file","files":[{"url":"/f.png","name":"F"},1]},
            {"name":"city","kind":"ticker","suggestions":["Tokyo",5,{"a":1}],"value":12},
            {"name":"night","kind":"check","on_value":"1","value":null}]},
            {"id":"fin","label":"Money","panel":true},3]})")
            << QStringLiteral(
                   "person-rh:RH - /w (kind:Tipo:select 1/S/s/G h/p/decimal/ R a=Alfa,2=   a),"
                   "(days::checks /// /// -    [mon,3,]),(doc::file /// /// -  /f.png=F  ),"
                   "(city::text /// /// -   Tokyo,5, 12),(night::check /// ///1 -    ) | "
                   "fin:Money P  ");
        QTest::newRow("broken: members of another kind")
            << QByteArray(R"({"tabs":[{"id":[1],"panel":"yes","fields":{"name":"x"}},
            {"fields":[{"name":"y","options":"a","files":{"url":"/f"},"suggestions":"Tokyo",
            "value":{"a":1}}]}]})")
            << QStringLiteral(": -   | : -  (y::text /// /// -    )");
    }
    void formReadsTheTabs()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList tabs;
        for (const OutsourcedTab &tab : OutsourcedFormPage::fromJson(answerOf(json)).tabs)
            tabs << describe(tab);
        QCOMPARE(tabs.join(QStringLiteral(" | ")), expected);
    }
};

QTEST_MAIN(TstOutsourcedPages)
#include "tst_outsourced_pages.moc"
