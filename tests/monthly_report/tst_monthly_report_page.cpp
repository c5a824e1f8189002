/*
 * Checks how the JSON answer of the monthly report is read into its plain types. The describe()
 * overloads flatten a parsed page into one string, with '/' mostly between fields and ',' between
 * list entries, so a lost or misplaced value changes the text. Each data row pairs an answer with
 * the text it must give, and readsTheAnswer() sends it through answerOf() and fromJson() before
 * comparing. The texts are compared whole, so a new order or separator in a describe() means new
 * expected texts in the rows that print that part. Links and labels have tests of their own at the
 * end.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/monthly_report_link.h"
#include "screens/monthly_report/model/monthly_report_page.h"

#include <QTest>

#include <algorithm>

using namespace area::monthly_report;

namespace {

// QString::number() writes a double with at most six significant digits: 1234.5 stays "1234.5",
// but 1234567 would come out as "1.23457e+06". Figures in the test data have to fit into that to
// be compared exactly.
QString number(double value)
{
    return QString::number(value);
}

// Without a value the label is dropped and "none" is printed. A value of 0 still counts as one and
// prints as "0~", which keeps null apart from text that merely reads as 0.
QString describe(const MonthlyReportDelta &delta)
{
    return delta.hasValue ? number(delta.value) + u'~' + delta.label : QStringLiteral("none");
}

/// The link's route, or "-" for no link.
QString route(const MonthlyReportLink &link)
{
    // Asks empty() and not the route, because a link can be there without a route; it then prints
    // an empty text instead of "-".
    return link.empty() ? QStringLiteral("-") : link.route;
}

// Serves the department rows and the total line alike. The mark after the prefill has no separator
// before it: "1235T" is the prefill 1235 with a target set, a bare "-" an empty prefill without
// one. A missing achievement prints "none", so it can't be taken for an achievement of 0.
QString describe(const MonthlyReportDeptRow &row)
{
    QString out = row.key + u'/' + row.label + u'/' + row.color + u'/' + row.icon + u'/' +
                  row.targetLabel + u'/' + row.targetPrefill + (row.hasTarget ? u'T' : u'-') +
                  u'/' + row.inLabel + u'>' + route(row.inLink) + u'/' +
                  (row.achievement ? number(*row.achievement) : QStringLiteral("none")) + u'~' +
                  row.achievementLabel + u'/' + row.outLabel + u'>' + route(row.outLink) + u'/' +
                  number(row.balance) + u'~' + row.balanceLabel + u'/' + row.marginLabel;
    return out;
}

// The cost classes and the expenses share this layout. In "C=¥1/10%/10/0>-/none[]" the labels come
// first, then the percentage 10 and the amount 0 as numbers, then no link, no change and no split
// by department.
QString describe(const MonthlyReportCosts &costs)
{
    QStringList rows;
    for (const MonthlyReportCostRow &row : costs.rows) {
        QStringList parts;
        for (const MonthlyReportCostRow::Part &part : row.deptSplit)
            parts << part.label + u'=' + part.amountLabel;
        rows << row.label + u'=' + row.amountLabel + u'/' + row.pctLabel + u'/' + number(row.pct) +
                    u'/' + number(row.amount) + u'>' + route(row.link) + u'/' +
                    describe(row.delta) + u'[' + parts.join(u',') + u']';
    }
    return rows.join(u',') + u'/' + costs.totalLabel + u'/' + costs.splitLabel + u'>' +
           route(costs.link);
}

// Slices, top list and total are divided by ';', so a side with nothing in it gives ";;>-": two
// empty lists, an empty total and no link.
QString describe(const MonthlyReportSide &side)
{
    QStringList slices;
    for (const MonthlyReportSlice &slice : side.slices)
        slices << slice.label + u'=' + number(slice.value) + u'/' + slice.color + u'/' +
                      slice.valueLabel + u'/' + slice.pctLabel + u'>' + route(slice.link);
    QStringList top;
    for (const MonthlyReportTopItem &item : side.top)
        top << item.name + u'/' + item.dept + u'/' + item.date + u'/' + item.amountLabel + u'/' +
                   item.statusLabel + u'/' + item.statusTone;
    return slices.join(u',') + u';' + top.join(u',') + u';' + side.totalLabel + u'>' +
           route(side.link);
}

/// The report's page in one line per section, joined by " | ": the header (month, language,
/// flags, labels sorted, pickers, stamp), cards, override, sides, department summary, labour,
/// cash flow, cost classes, expenses, documents, personnel, alerts and notes.
QString describe(const MonthlyReportPage &page)
{
    QStringList labels;
    for (auto it = page.labels.begin(); it != page.labels.end(); ++it)
        labels << it.key() + u'=' + it.value();
    // Sorting makes the expected text independent of the order in which the label container hands
    // out its keys.
    std::sort(labels.begin(), labels.end());
    const auto choices = [](const QList<MonthlyReportChoice> &list) {
        QStringList out;
        for (const MonthlyReportChoice &choice : list)
            out << choice.value + u'=' + choice.label;
        return out.join(u',');
    };
    // Gives a bare char16_t, and adding two of those is integer arithmetic, not joining text. An
    // expression that starts with a flag therefore has to wrap it in a QString first, as the
    // labour, override, department and cash flow parts do.
    const auto flag = [](bool on) { return on ? u'1' : u'0'; };
    QStringList cards;
    for (const MonthlyReportCard &card : page.cards)
        cards << card.key + u'/' + card.tone + u'/' + card.label + u'/' + card.valueLabel + u'/' +
                     card.splitLabel + u'/' + describe(card.delta) + flag(card.lowerIsBetter);
    const MonthlyReportOverride &ov = page.override;
    QStringList dept;
    for (const MonthlyReportDeptRow &row : page.deptSummary.rows)
        dept << describe(row);
    // Stays for a labour section that is missing or null. A section of the wrong kind counts as
    // present and prints its empty fields, "0;;;///".
    QString labor = QStringLiteral("no labour");
    if (page.labor) {
        QStringList depts;
        for (const MonthlyReportLaborDept &d : page.labor->depts)
            depts << d.key + u'/' + d.label + u'/' + d.color + u'/' + d.icon + u'/' +
                         d.weightLabel + u'/' + d.rateLabel + u'/' + d.amountLabel;
        QStringList members;
        for (const MonthlyReportLaborMember &m : page.labor->members) {
            QStringList weights;
            for (auto it = m.weights.begin(); it != m.weights.end(); ++it)
                weights << it.key() + u'=' + it.value();
            std::sort(weights.begin(), weights.end());
            members << m.key + u'/' + m.name + u'{' + weights.join(u',') + QStringLiteral("}/") +
                           m.sumLabel + u'/' + m.sinceLabel;
        }
        labor = QString(flag(page.labor->active)) + u';' + depts.join(u',') + u';' +
                members.join(u',') + u';' + page.labor->weightSumLabel + u'/' +
                page.labor->rateSumLabel + u'/' + page.labor->amountSumLabel + u'/' +
                page.labor->totalLabel;
    }
    // The carryover is optional: missing or null gives "no carryover", while a value of another
    // kind still makes an empty one, printed as "~".
    const MonthlyReportCashflow &cash = page.cashflow;
    const auto docs = [](const QList<MonthlyReportDoc> &list) {
        QStringList out;
        for (const MonthlyReportDoc &doc : list)
            out << doc.id + u'/' + doc.name + u'/' + doc.date;
        return out.join(u',');
    };
    QString personnel = QStringLiteral("no roster");
    if (page.personnel) {
        QStringList roster;
        for (const MonthlyReportPersonnel::Person &p : page.personnel->roster)
            roster << p.code + u'/' + p.name + u'/' + p.rule + u'/' + p.gross + u'/' + p.social;
        QStringList alloc;
        for (const MonthlyReportPersonnel::Alloc &a : page.personnel->alloc)
            alloc << a.label + u'=' + a.amountLabel;
        // The version is held as a JSON value and printed as JSON, so the text v3 keeps its quotes
        // and a missing version shows as null.
        personnel = roster.join(u',') + u';' +
                    QString::fromUtf8(kjson::serialize(page.personnel->version)) + u';' +
                    alloc.join(u',') + u';' + page.personnel->allocTotalLabel;
    }
    // The three alert lists share one entry type but fill different members, and unused ones leave
    // empty places: "////L/2%>m" has just a label, a margin and a link.
    const auto alerts = [](const QList<MonthlyReportAlert> &list) {
        QStringList out;
        for (const MonthlyReportAlert &a : list)
            out << a.name + u'/' + a.dept + u'/' + a.amountLabel + u'/' + a.date + u'/' + a.label +
                       u'/' + a.marginLabel + u'>' + route(a.link);
        return out.join(u',');
    };
    // The order here is the order of the sections in the expected texts. An empty section keeps
    // its place between two separators, so a value that lands in the wrong section can't match.
    return QStringList{
        page.month + u'/' + page.pdfLang + u'/' + flag(page.canEdit) + flag(page.confirmed),
        labels.join(u','),
        choices(page.months) + u';' + choices(page.pdfLangs),
        page.updatedAt + u'/' + page.updatedBy,
        cards.join(u','),
        QString(flag(ov.current)) + flag(ov.prev) + u'/' + ov.at + u'/' + ov.by + u'/' + ov.source +
            u'/' + ov.sales + u'/' + ov.out,
        describe(page.in),
        describe(page.out),
        QString(flag(page.deptSummary.hasTargets)) + u';' + dept.join(u',') +
            QStringLiteral(";total ") + describe(page.deptSummary.total),
        labor,
        QString(flag(cash.openingSet)) + u'/' + cash.openingDate + u'/' + cash.sourceLine + u'/' +
            cash.openingLabel + u'/' + cash.inLabel + u'/' + cash.outLabel + u'/' +
            cash.closingLabel + u'/' + cash.openingInput + u'/' +
            (cash.carryover ? cash.carryover->value + u'~' + cash.carryover->hint
                            : QStringLiteral("no carryover")),
        describe(page.costClass),
        describe(page.expenses),
        page.docs.outsourcingLabel + u'/' + page.docs.personnelLabel + u';' +
            docs(page.docs.outsourcing) + u';' + docs(page.docs.personnel),
        personnel + u'/' + page.personnelManual,
        alerts(page.alerts.overdue) + u';' + alerts(page.alerts.dueSoon) + u';' +
            alerts(page.alerts.lowMargin),
        page.notes}
        .join(u" | ");
}

/// What an answer with nothing in it reads as.
const QString kEmpty = QStringLiteral(
    "//00 |  | ; | / |  | 00///// | ;;>- | ;;>- | 0;;total /////-/>-/none~/>-/0~/ | no labour | "
    "0////////no carryover | //>- | //>- | /;; | no roster/ | ;; | ");

} // namespace

/// The report's page type reads the answer of the monthly report section by section: a full
/// page, an empty one, a broken one and members of another kind (both read as empty, nothing
/// fails), tolerant figures and hostile texts, without a widget.
class TstMonthlyReportPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Kinds are mixed here. The label 5 reads as text, the change "12.5" and the percentage "
        // 10 " read as numbers, and the entries "x" and "y", which are no maps, drop out of their
        // lists. The 1 in prev is no boolean, so the override starts with "10". The target 1234.5
        // gives the whole-number prefill 1235.
        QTest::newRow("a full page")
            << QByteArray(R"({"month":"2025-03","pdf_lang":"pt","can_edit":true,"confirmed":false,
                "labels":{"total":"Total","empty":"","n":5},
                "months":[{"value":"2025-03","label":"Mar"},"x"],"pdf_langs":[{"value":"pt"}],
                "stamp":{"updated_at":"2025-03-07","updated_by":"Ana"},
                "cards":[{"key":"sales","tone":"blue","label":"Vendas","value_label":"¥10",
                  "split_label":"a+b","delta":{"value":"12.5","label":"+12.5%"},
                  "lower_is_better":true},{"key":"out","delta":{"value":null}}],
                "override":{"current":true,"prev":1,"at":"09:00","by":"Rui","source":"ERP",
                  "sales":1000,"out":"200"},
                "in":{"slices":[{"label":"A","value":3,"color":"\u0023fff","value_label":"¥3",
                  "pct_label":"30%","link":{"route":"lines"}}],
                  "top":[{"name":"N","dept":"D","date":"01","amount_label":"¥1",
                  "status_label":"Pago","status_tone":"success"}],"total_label":"¥3",
                  "link":{"route":"list"}},
                "dept_summary":{"has_targets":true,"rows":[{"key":"1","label":"Prod",
                  "color":"0f0","icon":"factory","target":1234.5,"target_label":"¥1,235",
                  "in_label":"¥9","in_link":{"route":"in"},"achievement":"101",
                  "achievement_label":"101%","out_label":"¥2","balance":-3,
                  "balance_label":"-¥3","margin_label":"5%"}],"total":{"target":null}},
                "labor_alloc":{"active":true,"depts":[{"key":"1","label":"Prod",
                  "weight_label":"2","rate_label":"50%","amount_label":"¥5"}],
                  "members":[{"key":"m1","name":"Eva","w":{"1":2,"2":"x"},"sum_label":"2",
                  "since_label":"2024"}],"weight_sum_label":"2","rate_sum_label":"100%",
                  "amount_sum_label":"¥5","total_label":"¥5"},
                "cashflow":{"opening_set":true,"opening_date":"2025-03-01","source_line":"S",
                  "opening_label":"¥1","in_label":"¥2","out_label":"¥3","closing_label":"¥0",
                  "opening_input":100,"carryover":{"value":50,"hint":"from Feb"}},
                "cost_class":{"rows":[{"label":"C","amount_label":"¥1","pct_label":"10%",
                  "pct":" 10 "}],"total_label":"¥1"},
                "expenses":{"split_label":"split","rows":[{"label":"E","amount":"0",
                  "pct":100,"link":{"route":"x"},"delta":{"value":-1,"label":"-1%"},
                  "dept_split":[{"label":"Prod","amount_label":"¥1"},"y"]}],
                  "total_label":"¥2","link":{"route":"exp"}},
                "expense_docs":{"outsourcing_label":"Out","personnel_label":"Per",
                  "outsourcing":[{"id":7,"name":"a.pdf","date":"03-01"}],"personnel":[]},
                "personnel":{"roster":[{"code":"p1","name":"Li","rule":"r","gross":300,
                  "social":"40"}],"version":"v3","alloc":[{"label":"Prod","amount_label":"¥3"}],
                  "alloc_total_label":"¥3"},
                "personnel_manual":"500",
                "alerts":{"overdue":[{"name":"X","dept":"D","amount_label":"¥1","date":"02"}],
                  "due_soon":[],"low_margin":[{"label":"L","margin_label":"2%",
                  "link":{"route":"m"}}]},
                "notes":"Nota"})")
            << QStringLiteral(
                   "2025-03/pt/10 | empty=,n=5,total=Total | 2025-03=Mar;pt= | 2025-03-07/Ana | "
                   "sales/blue/Vendas/¥10/a+b/12.5~+12.5%1,out/////none0 | "
                   "10/09:00/Rui/ERP/1000/200 | A=3/#fff/¥3/30%>lines;N/D/01/¥1/Pago/success;"
                   "¥3>list | ;;>- | 1;1/Prod/0f0/factory/¥1,235/1235T/¥9>in/101~101%/¥2>-/"
                   "-3~-¥3/5%;total /////-/>-/none~/>-/0~/ | "
                   "1;1/Prod///2/50%/¥5;m1/Eva{1=2,2=x}/2/2024;2/100%/¥5/¥5 | "
                   "1/2025-03-01/S/¥1/¥2/¥3/¥0/100/50~from Feb | "
                   "C=¥1/10%/10/0>-/none[]/¥1/>- | E=//100/0>x/-1~-1%[Prod=¥1]/¥2/split>exp | "
                   "Out/Per;7/a.pdf/03-01; | p1/Li/r/300/40;\"v3\";Prod=¥3;¥3/500 | "
                   "X/D/¥1/02//>-;;////L/2%>m | Nota");
        QTest::newRow("empty answer") << QByteArray("{}") << kEmpty;
        // The text is cut off after the month. Nothing is salvaged from it, so the month stays
        // empty too.
        QTest::newRow("broken answer") << QByteArray(R"({"month":"2025-03",)") << kEmpty;
        // The text "true" and the number 1 are no booleans, a map is no list, and a list holding
        // one map is not unwrapped. Each such member reads as if it were missing.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"can_edit":"true","confirmed":1,"labels":["x"],"months":{"a":1},
                "stamp":"today","cards":{"key":"x"},"override":[true],"in":"none",
                "out":[{"slices":[]}],"dept_summary":{"rows":"x","total":[]},
                "cashflow":{"carryover":null},"cost_class":{"rows":{"label":"C"}},
                "alerts":{"overdue":"x"},"notes":["n"]})")
            << kEmpty;
        // A section exists when its member is not null, whatever its kind. Labour, personnel and
        // carryover are therefore present with empty fields here, where null would give "no
        // labour", "no roster" and "no carryover".
        QTest::newRow("sections there but no maps")
            << QByteArray(R"({"labor_alloc":5,"personnel":"x","cashflow":{"carryover":"y"}})")
            << QStringLiteral("//00 |  | ; | / |  | 00///// | ;;>- | ;;>- | 0;;total "
                              "/////-/>-/none~/>-/0~/ | 0;;;/// | 0////////~ | //>- | //>- | "
                              "/;; | ;null;;/ | ;; | ");
        QTest::newRow("null sections are none")
            << QByteArray(R"({"labor_alloc":null,"personnel":null})") << kEmpty;
        // Text that holds a number is read as one ("-2.5", "7"), and what is no usable number
        // becomes 0, including "1e999", which is beyond the range of a double. Unreadable is not
        // the same as missing: the target "abc" still counts as set with prefill 0, and the
        // achievement "n/a" is 0, while null is "none". The target -2.5 rounds away from zero to
        // -3.
        QTest::newRow("tolerant figures")
            << QByteArray(R"({"cost_class":{"rows":[{"label":"a","pct":"abc"},
                {"label":"b","pct":true},{"label":"c","pct":"1e999"},{"label":"d","pct":[1]},
                {"label":"e","pct":"-2.5","amount":"7"}]},
                "cards":[{"key":"k","delta":{"value":"x"}},{"key":"j","delta":{"value":0}}],
                "dept_summary":{"rows":[{"key":"1","target":"abc","achievement":"n/a",
                  "balance":"12"},{"key":"2","target":-2.5,"achievement":null}]}})")
            << QStringLiteral("//00 |  | ; | / | k/////0~0,j/////0~0 | 00///// | ;;>- | ;;>- | "
                              "0;1/////0T/>-/0~/>-/12~/,2/////-3T/>-/none~/>-/0~/;total "
                              "/////-/>-/none~/>-/0~/ | no labour | 0////////no carryover | "
                              "a=//0/0>-/none[],b=//0/0>-/none[],c=//0/0>-/none[],d=//0/0>-/none[],"
                              "e=//-2.5/7>-/none[]//>- | //>- | /;; | no roster/ | ;; | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"month":"<b>m</b>","labels":{"t":"<script>x</script>"},
                "notes":"<i>n</i>\n\u0022quoted\u0022"})")
            << QStringLiteral("<b>m</b>//00 | t=<script>x</script> | ; | / |  | 00///// | ;;>- "
                              "| ;;>- | 0;;total /////-/>-/none~/>-/0~/ | no labour | "
                              "0////////no carryover | //>- | //>- | /;; | no roster/ | ;; | "
                              "<i>n</i>\n\"quoted\"");
    }

    // A member of the page is covered here only if describe() prints it, so a new one needs a
    // place there as well as in the expected texts.
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MonthlyReportPage::fromJson(answerOf(json))), expected);
    }

    // The expected text is route, id, web address and argument names with one blank between them.
    // An empty link is therefore " 0  ": an empty route, the id 0, then two empty texts.
    void readsALink_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every member")
            << QByteArray(R"({"route":"monthly_report_list","id":12,"web_url":"/m?x=1",
                "args":{"month":"2025-03","side":"out"}})")
            << QStringLiteral("monthly_report_list 12 /m?x=1 month,side");
        QTest::newRow("an id as text with blanks")
            << QByteArray(R"({"id":" 7 "})") << QStringLiteral(" 7  ");
        // The id has to be a whole number from end to end. "7a" gives 0 and not the leading 7, and
        // 7.5 in the next row gives 0 and is not cut to 7.
        QTest::newRow("an id that is no whole number, args that are no map")
            << QByteArray(R"({"id":"7a","args":[1]})") << QStringLiteral(" 0  ");
        QTest::newRow("a fractional id") << QByteArray(R"({"id":7.5})") << QStringLiteral(" 0  ");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral(" 0  ");
    }

    void readsALink()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const MonthlyReportLink link = MonthlyReportLink::fromJson(answerOf(json));
        QStringList args;
        // Compares the names of the arguments; their values are not looked at.
        for (const auto &entry : link.args)
            args << kjson::qstr(entry.key());
        QCOMPARE(link.route + u' ' + QString::number(link.id) + u' ' + link.webUrl + u' ' +
                     args.join(u','),
                 expected);
    }

    /// A link is there while its map has a member, whatever the member; an empty map, null or a
    /// value of another kind is no link (as the map's own emptiness said before the link was
    /// read into its type).
    void aLinkIsThereWhileItsMapHasAMember_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("there");
        QTest::newRow("a route") << QByteArray(R"({"link":{"route":"r"}})") << true;
        // The member is unknown and null, so no field of the link gets a value from it, yet the
        // link counts as there.
        QTest::newRow("an unknown member only") << QByteArray(R"({"link":{"x":null}})") << true;
        QTest::newRow("an empty map") << QByteArray(R"({"link":{}})") << false;
        QTest::newRow("null") << QByteArray(R"({"link":null})") << false;
        QTest::newRow("a list") << QByteArray(R"({"link":[{"route":"r"}]})") << false;
        QTest::newRow("a text") << QByteArray(R"({"link":"r"})") << false;
        QTest::newRow("missing") << QByteArray("{}") << false;
    }
    // The same block is read as a side and as costs, and both must agree with the emptiness of the
    // raw map, which the last check takes straight from the JSON.
    void aLinkIsThereWhileItsMapHasAMember()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, there);
        const kjson::Object block = answerOf(json);
        QCOMPARE(!MonthlyReportSide::fromJson(block).link.empty(), there);
        QCOMPARE(!MonthlyReportCosts::fromJson(block).link.empty(), there);
        QCOMPARE(!kjson::object(block, "link").empty(), there);
    }

    // A missing label must not fail the lookup. QString compares null and empty as equal, so this
    // pins that the text is empty, not which of the two it is.
    void labelsReadEmptyWhenMissing()
    {
        const MonthlyReportPage page =
            MonthlyReportPage::fromJson(answerOf(R"({"labels":{"total":"Total","n":5}})"));
        QCOMPARE(page.t("total"), QStringLiteral("Total"));
        QCOMPARE(page.t("n"), QStringLiteral("5"));
        QCOMPARE(page.t("missing"), QString());
    }
};

// The test class is defined in a .cpp file, so the code moc generates for it has to be included
// after the class; without it the meta-object would be missing at link time.
QTEST_MAIN(TstMonthlyReportPage)
#include "tst_monthly_report_page.moc"
