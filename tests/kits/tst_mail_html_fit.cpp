#include "test_support.h"

#include "kits/mail/html_dom.h"
#include "kits/mail/html_select.h"
#include "kits/mail/mail_html_fit.h"

#include <QTest>

namespace {

QString inlined(const QString &body, double width = 390)
{
    std::unique_ptr<velmail::html::Node> root = velmail::html::parseFragment(body);
    velmail::MailHtmlFit::inlineCss(*root, width);
    return velmail::html::serialize(*root);
}

/// The style the sheet gives the element with id "t".
QString styleOfT(const QString &sheet, const QString &body, double width = 390)
{
    std::unique_ptr<velmail::html::Node> root = velmail::html::parseFragment(
        QStringLiteral("<style>") + sheet + QStringLiteral("</style>") + body);
    velmail::MailHtmlFit::inlineCss(*root, width);
    for (const velmail::html::Node *element : root->descendants()) {
        if (element->attr("id") == u"t")
            return element->attr("style");
    }
    return QStringLiteral("<gone>");
}

QStringList idsOf(const QList<velmail::html::Node *> &nodes)
{
    QStringList out;
    for (const velmail::html::Node *node : nodes)
        out.append(node->attr("id"));
    return out;
}

} // namespace

class TestMailHtmlFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesAndWritesHtml5()
    {
        const auto root = velmail::html::parseFragment(
            "<p class=a title='x\"&amp;y'>1 &lt; 2&nbsp;&amp; 3<br><img src=a.png></p>"
            "<style>p > a { color: red }</style><!-- note -->");
        QCOMPARE(velmail::html::serialize(*root),
                 QString("<p class=\"a\" title=\"x&quot;&amp;y\">1 &lt; 2&nbsp;&amp; 3<br>"
                         "<img src=\"a.png\"></p><style>p > a { color: red }</style>"
                         "<!-- note -->"));
        // Deep nesting neither overflows the stack nor loses a level.
        QString deep;
        for (int i = 0; i < 3000; ++i)
            deep += "<span>";
        deep += "x";
        const auto nested = velmail::html::parseFragment(deep);
        QCOMPARE(nested->descendants().size(), 3000);
        const QString written = velmail::html::serialize(*nested);
        QCOMPARE(written.count("</span>"), 3000);
        QVERIFY(written.contains("<span>x</span></span>"));
    }

    void selectorEngine_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("type") << "b" << QStringList{"b1", "b2"};
        QTest::newRow("universal child") << "#d1 > *" << QStringList{"p1", "p2", "s1"};
        QTest::newRow("class") << ".x.y" << QStringList{"p2"};
        QTest::newRow("descendant") << "div b" << QStringList{"b1", "b2"};
        QTest::newRow("child") << "p > b" << QStringList{"b1"};
        QTest::newRow("adjacent") << "p + p" << QStringList{"p2"};
        QTest::newRow("siblings") << "#p1 ~ span" << QStringList{"s1"};
        QTest::newRow("presence") << "[title]" << QStringList{"s1"};
        QTest::newRow("equals quoted") << "[title=\"a b\"]" << QStringList{"s1"};
        QTest::newRow("word") << "[title~=b]" << QStringList{"s1"};
        QTest::newRow("dash") << "[lang|=en]" << QStringList{"d2"};
        QTest::newRow("prefix") << "[title^=a]" << QStringList{"s1"};
        QTest::newRow("suffix") << "[title$='b']" << QStringList{"s1"};
        QTest::newRow("contains") << "[title*=\" \"]" << QStringList{"s1"};
        QTest::newRow("upper-case type") << "DIV#d2" << QStringList{"d2"};
    }
    void selectorEngine()
    {
        QFETCH(QString, selector);
        QFETCH(QStringList, ids);
        const auto root = velmail::html::parseFragment(
            "<div id=d1><p id=p1 class=x><b id=b1>1</b></p><p id=p2 class='x y'>2</p>"
            "<span id=s1 title='a b'>3</span></div><div id=d2 lang=en-GB><i><b id=b2>4</b></i>"
            "</div>");
        QCOMPARE(idsOf(velmail::html::select(*root, selector)), ids);
    }

    void selectorEngineRejectsTheRest()
    {
        const auto root = velmail::html::parseFragment("<p>x</p>");
        for (const char *bad :
             {"p:hover", "p::before", "a|b", "p >", "[x", "[x!=y]", "p, q", "", "p)"}) {
            QVERIFY_THROWS_EXCEPTION(velmail::html::SelectorError,
                                     (void)velmail::html::select(*root, QString(bad)));
        }
    }

    void mediaQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("matches");
        QTest::newRow("max 600 at 390") << "(max-width:600px)" << 390.0 << true;
        QTest::newRow("max 600 at 800") << "(max-width:600px)" << 800.0 << false;
        QTest::newRow("em") << "only screen and (max-width: 37.5em)" << 600.0 << true;
        QTest::newRow("em beyond") << "(max-width:37.5em)" << 601.0 << false;
        QTest::newRow("min device") << "(min-device-width:480)" << 390.0 << false;
        QTest::newRow("print") << "print" << 390.0 << false;
        QTest::newRow("not print") << "not print" << 390.0 << true;
        QTest::newRow("screen or print") << "screen, print" << 390.0 << true;
        QTest::newRow("orientation") << "(orientation:portrait)" << 390.0 << false;
    }
    void mediaQueries()
    {
        QFETCH(QString, query);
        QFETCH(double, width);
        QFETCH(bool, matches);
        QCOMPARE(velmail::MailHtmlFit::mediaMatches(query, width), matches);
        QCOMPARE(styleOfT("@media " + query + " { p { color:red } }", "<p id=t>x</p>", width),
                 matches ? QString("color:red") : QString());
    }

    void malformedWidthFailsTheFitting()
    {
        QVERIFY_THROWS_EXCEPTION(velmail::BadMediaQuery,
                                 (void)inlined("<style>@media (max-width:6..0px){p{color:red}}"
                                               "</style><p>x</p>"));
    }

    void cascade_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("style");
        const QString nested = "<div><p id=t class='b c'>x</p></div>";
        QTest::newRow("id beats classes")
            << "#t{color:red} .b.c{color:green} div p{color:blue} p{color:gray}" << nested
            << "color:red";
        QTest::newRow("id beats classes, reversed")
            << "p{color:gray} div p{color:blue} .b.c{color:green} #t{color:red}" << nested
            << "color:red";
        QTest::newRow("classes beat types")
            << ".b.c{color:green} div p{color:blue} p{color:gray}" << nested << "color:green";
        QTest::newRow("two types beat one")
            << "div p{color:blue} p{color:gray}" << nested << "color:blue";
        QTest::newRow("equal: the later")
            << ".b{color:red} .c{color:green}" << nested << "color:green";
        QTest::newRow("inline beats a rule") << "p{color:red;margin:0}"
                                             << "<p id=t style='color:blue'>x</p>"
                                             << "color:blue;margin:0";
        QTest::newRow("important beats inline") << "p{color:red !important}"
                                                << "<p id=t style='color:blue'>x</p>"
                                                << "color:red";
        QTest::newRow("inline important stays") << "p{color:red !important}"
                                                << "<p id=t style='color:blue !important'>x</p>"
                                                << "color:blue !important";
        QTest::newRow("hover ignored") << "a:hover{color:red}"
                                       << "<a id=t href=x>x</a>"
                                       << "";
        QTest::newRow("link applies") << "a:link{color:red}"
                                      << "<a id=t>x</a>"
                                      << "color:red";
        QTest::newRow("body block") << "body{margin:0}"
                                    << "<p>x</p>"
                                    << "<gone>";
        QTest::newRow("tables under html body") << "html body table{border:0}"
                                                << "<table id=t><tr><td>x</td></tr></table>"
                                                << "border:0";
        QTest::newRow("rejected part, kept part") << "p::first-line, #t{color:red}"
                                                  << "<p id=t>x</p>"
                                                  << "color:red";
    }
    void cascade()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, body);
        QFETCH(QString, style);
        QCOMPARE(styleOfT(sheet, body), style);
    }

    void rootRulesAndHiddenElements()
    {
        QCOMPARE(inlined("<style>body{margin:0} .pre{display:none}</style><div class=pre>hidden"
                         "<b>too</b></div><p>Hi</p>"),
                 QString("<div data-kbody=\"1\" style=\"margin:0\"><p>Hi</p></div>"));
        QCOMPARE(inlined("<style>/* a */ @import url(x.css); <!-- --></style><p style=x>Hi</p>"),
                 QString("<p style=\"x\">Hi</p>"));
        QCOMPARE(inlined("<p>no sheet</p>"), QString("<p>no sheet</p>"));
        QCOMPARE(inlined("<style>@font-face{font-family:x} @media print{p{color:red}}</style>"
                         "<p>Hi</p>"),
                 QString("<p>Hi</p>"));
    }

    void newsletterFixture()
    {
        const QString body = QString::fromUtf8(kFixture("mail/newsletter.html"));
        const QString narrow = inlined(body, 390);
        QVERIFY(narrow.startsWith("<div data-kbody=\"1\" style=\"margin:0;background:#f4f4f4\">"));
        QVERIFY(!narrow.contains("Preheader"));
        QVERIFY(!narrow.contains("<style"));
        QVERIFY(narrow.contains("<p id=\"hero\" style=\"color:#142a44;font-size:14px\">"));
        QVERIFY(narrow.contains("class=\"col\" style=\"width:100%\""));
        QVERIFY(narrow.contains("<a href=\"https://www.example.com/x\" style=\"color:#007bff\">"));
        QVERIFY(narrow.contains("<table width=\"100%\" align=\"center\" "
                                "style=\"border-collapse:collapse\">"));
        QVERIFY(!inlined(body, 800).contains("width:100%"));
    }

    void hostileSheetsEndThroughTheBudget()
    {
        QString sheet;
        for (int i = 0; i < 10000; ++i)
            sheet += QStringLiteral("div div div p.c%1{color:red}").arg(i);
        QString body;
        for (int i = 0; i < 2000; ++i)
            body += "<div><div><div><p class=c1>x</p></div></div></div>";
        auto root = velmail::html::parseFragment("<style>" + sheet + "</style>" + body);
        // A small budget here; the fitting's own is larger, and ends such a mail the same way.
        velmail::html::WorkBudget budget{200'000};
        QVERIFY_THROWS_EXCEPTION(velmail::html::BudgetExceeded,
                                 velmail::MailHtmlFit::inlineCss(*root, 390, &budget));
    }

    void specificityAndInlineStyle()
    {
        QCOMPARE(velmail::MailHtmlFit::specificity("#a"), 10000);
        QCOMPARE(velmail::MailHtmlFit::specificity("div p.b[x]"), 202);
        auto root =
            velmail::html::parseFragment("<p style='color: red; ;x;:y; COLOR:blue; m:'>x</p>");
        const velmail::MailHtmlFit::Style style =
            velmail::MailHtmlFit::styleOf(*root->descendants().first());
        QCOMPARE(style.size(), 2);
        QCOMPARE(style[0], (std::pair<QString, QString>("color", "blue")));
        QCOMPARE(style[1], (std::pair<QString, QString>("m", "")));
    }
};

QTEST_MAIN(TestMailHtmlFit)
#include "tst_mail_html_fit.moc"
