/*
 * Checks how a feasibility analysis is read from JSON, with no card or server involved. One table
 * sends analyses through FeasibilityPage::fromJson and compares the one-line text that describe()
 * makes of the page. The other goes through FeasibilityPage::fromAnswer, which takes the
 * surrounding answer with its ok flag and data, and looks at whether a page comes back at all.
 */
#include "test_support.h"

#include "screens/common/model/feasibility_page.h"

#include <QTest>

namespace {

/// The answer of a fixture written with ' for " (so the fixtures read as they are sent).
kjson::Object answerOf(const QByteArray &json)
{
    // The replacement works in place, hence the copy of the const fixture. It touches every single
    // quote, so a fixture text cannot contain an apostrophe.
    const std::optional<kjson::Value> value = kjson::parse(QByteArray(json).replace('\'', '"'));
    // A fixture that does not parse becomes an empty object, so a typo in one shows up as the
    // "empty analysis" line, not as a parse error.
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

QString figure(const std::optional<double> &value)
{
    // The tilde keeps "no figure" apart from a real 0, which prints as 0.
    return value ? QString::number(*value) : QStringLiteral("~");
}

/// An analysis in one line: verdict, occupancy, dues, production, money (H when hidden, M when
/// there, ! when the margin is low, P when the price is partial), suggestion, then the items.
QString describe(const FeasibilityPage &page)
{
    // An item with neither title nor detail still prints a lone slash, so blank items can be
    // counted in the expected text.
    const auto items = [](const QList<FeasibilityItem> &list) {
        QStringList out;
        for (const FeasibilityItem &item : list)
            out << item.title + u'/' + item.detail;
        return u'[' + out.join(u',') + u']';
    };
    return QStringList{page.viability + u'(' + page.viabilityLabel + u')',
                       figure(page.occupancyBefore) + u'>' + figure(page.occupancyAfter) + u'@' +
                           page.occupancyUntil,
                       page.requestedDue + u'>' + page.recommendedDue,
                       page.need + u'+' + figure(page.overtimeMinutes),
                       QString(page.moneyHidden ? u'H' : u'-') + (page.hasMoney ? u'M' : u'-') +
                           (page.marginLow ? u'!' : u'-') + (page.pricePartial ? u'P' : u'-'),
                       page.marginRate + u'/' + page.minimumMarginRate,
                       page.suggestedPrice + u'/' + page.minimumPrice,
                       page.suggestion,
                       items(page.scenarios) + items(page.risks) + items(page.missing)}
        .join(u" | ");
}

} // namespace

/// How the feasibility card reads the analysis, from a whole one to broken ones.
class TstFeasibilityPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnalysis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Rates arrive as a fraction or as a percentage: 0.12 reads as 12.0% and 15 as 15.0%, and
        // since 12 is below 15 the margin is flagged with "!". Plain text is treated differently
        // by list: 'x' among the scenarios gives a blank item, while 'Chuva' among the risks
        // becomes a title.
        QTest::newRow("whole")
            << QByteArray("{'viability':' viable ','viability_label':'OK','occupancy':"
                          "{'before_pct':'62.5','after_pct':104,'until':'5/3'},"
                          "'requested_due':'5/1','recommended_due_without_zangyo':'5/4',"
                          "'production':{'need_formatted':'12 h','zangyo_needed_min':90},"
                          "'money':{'margin_rate':0.12,'minimum_margin_rate':15,"
                          "'suggested_price':1000,'minimum_price_no_loss_formatted':'¥ 900',"
                          "'price_complete':true},'suggestion':'Aceitar',"
                          "'scenarios':[{'label':'A','delivery':{'date':'5/4'}},'x',"
                          "{'title':'B','recommended_due':'5/9','note':'n'}],"
                          "'risks':['Chuva',{'message':'M','reason':'R'}],'missing':[]}")
            << QStringLiteral("viable(OK) | 62.5>104@5/3 | 5/1>5/4 | 12 h+90 | -M!- | "
                              "12.0%/15.0% | ¥1,000/¥ 900 | Aceitar | "
                              "[A · 5/4/,/,B · 5/9/n][Chuva/,M/R][]");
        QTest::newRow("empty analysis")
            << QByteArray("{}")
            << QStringLiteral("() | ~>~@ | > | +~ | ---- | —/— | —/— |  | [][][]");
        // The number 1 does not switch money_hidden on, and 0 in price_complete does not mark the
        // price as partial; both need real booleans. The money map still counts as present
        // although its rate is unreadable. Null and 3 stay in the risks as two blank items.
        QTest::newRow("kinds that do not read")
            << QByteArray("{'occupancy':[1],'production':{'zangyo_needed_min':'lots'},"
                          "'money':{'margin_rate':true,'price_complete':0},'money_hidden':1,"
                          "'scenarios':{'a':1},'risks':[null,3]}")
            << QStringLiteral("() | ~>~@ | > | +~ | -M-- | —/— | —/— |  | [][/,/][]");
        // With price_complete false the partial fields are read, so 2000 is shown and the plain
        // suggested_price of 1 is ignored. Hiding is just a flag at this level: the page still
        // carries the price beside H.
        QTest::newRow("a partial price, hidden money")
            << QByteArray("{'money_hidden':true,'money':{'price_complete':false,"
                          "'suggested_price_partial':'2000','suggested_price':1,"
                          "'minimum_price_no_loss_partial':'x'}}")
            << QStringLiteral("() | ~>~@ | > | +~ | HM-P | —/— | ¥2,000/— |  | [][][]");
    }
    void readsTheAnalysis()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FeasibilityPage::fromJson(answerOf(json))), expected);
    }

    void showsOnlyAUsableAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("shown");
        QTest::newRow("usable") << QByteArray("{'ok':true,'data':{'viability':'viable'}}") << true;
        // The flag has to be the boolean true; a 1 is refused even with good data next to it.
        QTest::newRow("not ok") << QByteArray("{'ok':1,'data':{'viability':'viable'}}") << false;
        QTest::newRow("no data") << QByteArray("{'ok':true}") << false;
        QTest::newRow("data no map") << QByteArray("{'ok':true,'data':['viable']}") << false;
        // The verdict is trimmed before the check, so spaces alone count as no verdict.
        QTest::newRow("blank verdict")
            << QByteArray("{'ok':true,'data':{'viability':'  '}}") << false;
    }
    void showsOnlyAUsableAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, shown);
        // Just the presence of a page is compared here; its contents are covered by the table
        // above.
        QCOMPARE(FeasibilityPage::fromAnswer(answerOf(json)).has_value(), shown);
    }
};

QTEST_MAIN(TstFeasibilityPage)
#include "tst_feasibility_page.moc"
