/*
 * Checks the fitting of mail HTML to a narrow screen, from the parser and selector engine up to
 * whole mails. The helpers parse text into a tree, let inlineCss rewrite that tree in place for a
 * given width and serialise it again; fit goes through relayout instead, which takes and returns
 * text and deals with failures itself. Expected values are mostly exact strings, so attribute
 * order, quoting and the order of declarations in a style are held fixed too. Tests with a _data
 * twin run once for each of its rows.
 */
#include "test_support.h"

#include "kits/mail/html_dom.h"
#include "kits/mail/html_select.h"
#include "kits/mail/mail_html_fit.h"

#include <QTest>

namespace {

QString inlined(const QString &body, double width = 390)
{
    // inlineCss changes the tree it is given, so the serialised text shows what it removed as well
    // as the styles it wrote.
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
    // The list holds plain pointers into the tree, so root has to stay alive until the loop has
    // read the attribute.
    for (const velmail::html::Node *element : root->descendants()) {
        if (element->attr("id") == u"t")
            return element->attr("style");
    }
    // Tells a missing element apart from one that is present without a style, which gives an empty
    // string.
    return QStringLiteral("<gone>");
}

QString fit(const QString &body, double width = 390)
{
    return velmail::MailHtmlFit::relayout(body, width);
}

// Keeps the order of the nodes, so comparing the result also checks the order in which select
// returns them.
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
        // Unquoted and single-quoted values come back in double quotes, which is why the quote
        // inside the title must turn into an entity. The no-break space is written as an entity
        // again, while the text of the style element stays raw: escaping its ">" would break the
        // selector.
        const auto root = velmail::html::parseFragment(
            "<p class=a title='x\"&amp;y'>1 &lt; 2&nbsp;&amp; 3<br><img src=a.png></p>"
            "<style>p > a { color: red }</style><!-- note -->");
        QCOMPARE(velmail::html::serialize(*root),
                 QString("<p class=\"a\" title=\"x&quot;&amp;y\">1 &lt; 2&nbsp;&amp; 3<br>"
                         "<img src=\"a.png\"></p><style>p > a { color: red }</style>"
                         "<!-- note -->"));
        // Deep nesting neither overflows the stack nor loses a level up to the parse depth;
        // deeper levels are flattened into the deepest one, their text kept.
        for (const int levels : {velmail::html::kMaxParseDepth, 3000}) {
            QString deep;
            for (int i = 0; i < levels; ++i)
                deep += "<span>";
            deep += "x";
            // A "y" precedes every second closing tag, so text also stands between the closing
            // tags on the way out. With 3000 levels that makes 1500 of them, and each must survive
            // even where its own level was flattened away.
            for (int i = 0; i < levels; ++i)
                deep += i % 2 ? "y</span>" : "</span>";
            // The tree can hold no more levels than the parse depth, so the surplus spans vanish
            // from both the node count and the closing tags.
            const int kept = std::min(levels, velmail::html::kMaxParseDepth);
            const auto nested = velmail::html::parseFragment(deep);
            QCOMPARE(nested->descendants().size(), kept);
            const QString written = velmail::html::serialize(*nested);
            QCOMPARE(written.count("</span>"), kept);
            QVERIFY(written.contains("<span>x"));
            QCOMPARE(written.count(u'y'), levels / 2);
            // flattenDeep works on text and must stop exactly at the requested depth, not merely
            // below it.
            QCOMPARE(velmail::html::nestingDepth(velmail::html::flattenDeep(deep, 7)), 7);
        }
    }

    void selectorEngine_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("type") << "b" << QStringList{"b1", "b2"};
        // The b inside p1 is a grandchild of d1 and must stay out; the three children come in
        // document order.
        QTest::newRow("universal child") << "#d1 > *" << QStringList{"p1", "p2", "s1"};
        QTest::newRow("class") << ".x.y" << QStringList{"p2"};
        QTest::newRow("descendant") << "div b" << QStringList{"b1", "b2"};
        // b2 sits in an i element, so it matches "div b" above but not this.
        QTest::newRow("child") << "p > b" << QStringList{"b1"};
        QTest::newRow("adjacent") << "p + p" << QStringList{"p2"};
        QTest::newRow("siblings") << "#p1 ~ span" << QStringList{"s1"};
        QTest::newRow("presence") << "[title]" << QStringList{"s1"};
        QTest::newRow("equals quoted") << "[title=\"a b\"]" << QStringList{"s1"};
        QTest::newRow("word") << "[title~=b]" << QStringList{"s1"};
        // The operator accepts the value itself or the value followed by a hyphen, so "en" finds
        // "en-GB".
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
        // Whatever the engine does not support must throw rather than match nothing. A comma list
        // is refused as well, so the inlining has to take the parts of a rule's selector one by
        // one, as the cascade row with a rejected and a kept part relies on.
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
        // An em counts as 16 pixels: 37.5 × 16 = 600. The limit is inclusive, so 600 still matches
        // and 601 in the next row does not.
        QTest::newRow("em") << "only screen and (max-width: 37.5em)" << 600.0 << true;
        QTest::newRow("em beyond") << "(max-width:37.5em)" << 601.0 << false;
        QTest::newRow("min device") << "(min-device-width:480)" << 390.0 << false;
        QTest::newRow("print") << "print" << 390.0 << false;
        QTest::newRow("not print") << "not print" << 390.0 << true;
        // One matching part of a comma list is enough.
        QTest::newRow("screen or print") << "screen, print" << 390.0 << true;
        // A condition on something other than width gives no match here instead of an error.
        QTest::newRow("orientation") << "(orientation:portrait)" << 390.0 << false;
    }
    void mediaQueries()
    {
        QFETCH(QString, query);
        QFETCH(double, width);
        QFETCH(bool, matches);
        QCOMPARE(velmail::MailHtmlFit::mediaMatches(query, width), matches);
        // The same verdict has to show in the inlined result: a block that does not match leaves
        // the paragraph without a style.
        QCOMPARE(styleOfT("@media " + query + " { p { color:red } }", "<p id=t>x</p>", width),
                 matches ? QString("color:red") : QString());
    }

    void malformedWidthFailsTheFitting()
    {
        // The exception leaves inlineCss unhandled; it is relayout that turns it into a fallback,
        // as failuresGiveTheCleanedText checks.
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
        // By the weights in specificityAndInlineStyle the four rules score 10000, 200, 2 and 1.
        // This row and the next list them in opposite orders, so position in the sheet cannot be
        // what decides.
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
        // The inline colour keeps its value and its place; properties that come from rules alone
        // are appended after it.
        QTest::newRow("inline beats a rule") << "p{color:red;margin:0}"
                                             << "<p id=t style='color:blue'>x</p>"
                                             << "color:blue;margin:0";
        // The winning value replaces the inline one and is written without its "!important" mark.
        QTest::newRow("important beats inline") << "p{color:red !important}"
                                                << "<p id=t style='color:blue'>x</p>"
                                                << "color:red";
        // With both sides important the inline one wins, and here the mark stays in the text.
        QTest::newRow("inline important stays") << "p{color:red !important}"
                                                << "<p id=t style='color:blue !important'>x</p>"
                                                << "color:blue !important";
        QTest::newRow("hover ignored") << "a:hover{color:red}"
                                       << "<a id=t href=x>x</a>"
                                       << "";
        // The link state is met by a plain a element, even one without an href.
        QTest::newRow("link applies") << "a:link{color:red}"
                                      << "<a id=t>x</a>"
                                      << "color:red";
        QTest::newRow("body block") << "body{margin:0}"
                                    << "<p>x</p>"
                                    << "<gone>";
        // The fragment has no html or body element, yet selectors that name them as ancestors must
        // still reach the table.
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
        // Rules for body need an element to land on, so the content is wrapped in a div marked
        // data-kbody. A hidden element goes with everything inside it. The cases below have no
        // body rule and therefore get no wrapper.
        QCOMPARE(inlined("<style>body{margin:0} .pre{display:none}</style><div class=pre>hidden"
                         "<b>too</b></div><p>Hi</p>"),
                 QString("<div data-kbody=\"1\" style=\"margin:0\"><p>Hi</p></div>"));
        // The comment, the import and the HTML comment marks yield no rule, and an inline style
        // that no rule touches stays as it was, even if it is not a valid declaration.
        QCOMPARE(inlined("<style>/* a */ @import url(x.css); <!-- --></style><p style=x>Hi</p>"),
                 QString("<p style=\"x\">Hi</p>"));
        QCOMPARE(inlined("<p>no sheet</p>"), QString("<p>no sheet</p>"));
        QCOMPARE(inlined("<style>@font-face{font-family:x} @media print{p{color:red}}</style>"
                         "<p>Hi</p>"),
                 QString("<p>Hi</p>"));
    }

    void relayoutCleansPlainBodiesWithoutParsing()
    {
        // The title goes together with its text, the meta tag alone. Neither body in this test
        // holds a style sheet or a table.
        QCOMPARE(fit("<title>T</title><meta charset=x><p>Hi</p>"), QString("<p>Hi</p>"));
        // Left exactly as written: no parse, so no serialiser's quoting.
        QCOMPARE(fit("<LINK rel=x><base href=y><p class=a>x &amp; <b>y</p>"),
                 QString("<p class=a>x &amp; <b>y</p>"));
    }

    void layoutTablesBecomeBlocks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("fitted");
        // A one-column table turns into a div with one div per row. The empty cell survives as a
        // gap because it has a height, moved from the attribute into the style.
        QTest::newRow("spacer row") << "<table><tr><td>A</td></tr><tr><td height=\"20\"></td></tr>"
                                       "<tr><td>B</td></tr></table>"
                                    << "<div><div>A</div><div style=\"height:20px\"></div>"
                                       "<div>B</div></div>";
        // Gaps are capped: 120px becomes 40px.
        QTest::newRow("tall spacer") << "<table><tr><td style=\"height:120px\"></td></tr></table>"
                                     << "<div><div style=\"height:40px\"></div></div>";
        QTest::newRow("row without height") << "<table><tr><td></td></tr></table>"
                                            << "<div></div>";
        // The cell with the one-pixel image does not count as a column. The second row is thus
        // left with one real cell, and the table can still become blocks.
        QTest::newRow("1x1 image") << "<table><tr><td>A</td></tr><tr><td><img src=x.png "
                                      "width=1 height=1></td><td>B</td></tr></table>"
                                   << "<div><div>A</div><div>B</div></div>";
        // The file name is recognised whatever its case and despite the query string.
        QTest::newRow("spacer.gif without alt")
            << "<table><tr><td><img src=\"/i/Spacer.GIF?v=2\"></td><td>B</td></tr></table>"
            << "<div><div>B</div></div>";
        // The fixed width is dropped and max-width kept, so the block can shrink. The centring of
        // the table becomes text alignment plus automatic side margins, and the cell's bgcolor is
        // added behind its own declarations.
        QTest::newRow("centred with max-width")
            << "<table align=center style=\"max-width:500px;width:500px\"><tr>"
               "<td bgcolor=\"#eee\" style=\"padding:4px\">A</td></tr></table>"
            << "<div "
               "style=\"max-width:500px;text-align:center;margin-left:auto;margin-right:auto\">"
               "<div style=\"padding:4px;background-color:#eee\">A</div></div>";
        // Two tables with one cell each give four nested divs. The inner cell's alignment is
        // copied into the style while the attribute remains.
        QTest::newRow("nested, inner first met later")
            << "<table><tr><td><table><tr><td align=center>In</td></tr></table></td></tr></table>"
            << "<div><div><div><div style=\"text-align:center\" align=\"center\">In</div></div>"
               "</div></div>";
    }

    void layoutTablesBecomeBlocks()
    {
        QFETCH(QString, body);
        QFETCH(QString, fitted);
        QCOMPARE(fit(body), fitted);
    }

    void keptTablesAreMarked_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("natural");
        // Three columns are enough for the data-kwide mark, but without a pixel width there is no
        // data-kw, and naturalWidth returns 0.
        QTest::newRow("three cells") << "<table><tr><td>a</td><td>b</td><td>c</td></tr></table>"
                                     << "<table data-kwide=\"1\">" << 0.0;
        // The empty fourth cell counts here. Four columns without any width get an assumed 600.
        QTest::newRow("four cells, no width")
            << "<table><tr><td>a</td><td>b</td><td>c</td><td></td></tr></table>"
            << "<table data-kwide=\"1\" data-kw=\"600\">" << 600.0;
        // A percentage is no natural width, so even four columns get no data-kw; the width is
        // repeated in the style instead.
        QTest::newRow("100%") << "<table width=\"100%\"><tr><td>a</td><td>b</td><td>c</td>"
                                 "<td>d</td></tr></table>"
                              << "<table width=\"100%\" style=\"width:100%\" data-kwide=\"1\">"
                              << 0.0;
        QTest::newRow("640") << "<table width=\"640\"><tr><td>a</td><td>b</td></tr></table>"
                             << "<table width=\"640\" data-kwide=\"1\" data-kw=\"640\">" << 640.0;
        // A number of 130 digits is limited to 100000 instead of overflowing or being dropped.
        QTest::newRow("a width past any number")
            << "<table width=\"" + QString(130, QLatin1Char('6')) +
                   "\"><tr><td>a</td><td>b</td></tr></table>"
            << "<table width=\"" + QString(130, QLatin1Char('6')) +
                   "\" data-kwide=\"1\" data-kw=\"100000\">"
            << 100000.0;
        QTest::newRow("narrow two columns")
            << "<table style=\"width:300px\"><tr><td>a</td><td>b</td></tr></table>"
            << "<table style=\"width:300px\">" << 0.0;
        // A header cell keeps the table a table, although a single column would otherwise turn
        // into blocks.
        QTest::newRow("header row of one column")
            << "<table><tr><th>Item</th></tr><tr><td>x</td></tr></table>"
            << "<table>" << 0.0;
        // The alt text makes the image content, so this row has two real columns, unlike the
        // spacer images of the previous test.
        QTest::newRow("image with alt is content")
            << "<table><tr><td><img src=logo.png alt=\"Logo\"></td><td>Text</td></tr></table>"
            << "<table>" << 0.0;
    }

    void keptTablesAreMarked()
    {
        QFETCH(QString, body);
        QFETCH(QString, table);
        QFETCH(double, natural);
        const QString fitted = fit(body);
        QVERIFY2(fitted.startsWith(table), qPrintable(fitted));
        // The data-kkeep attribute must not reach the result.
        QVERIFY(!fitted.contains("data-kkeep"));
        QCOMPARE(velmail::MailHtmlFit::naturalWidth(fitted), natural);
    }

    void rowColoursReachTheirCells()
    {
        // Cell a takes both row colours, b keeps its own background and takes the text colour, and
        // c keeps its own text colour. The trailing semicolon in c must not leave an empty
        // declaration.
        const QString fitted = fit("<table><tr bgcolor=\"#eee\" style=\"color:red\"><td>a</td>"
                                   "<td bgcolor=\"#fff\">b</td><td style=\"color:blue;\">c</td>"
                                   "</tr></table>");
        QVERIFY2(fitted.contains("<td style=\"background-color:#eee;color:red\">a</td>"),
                 qPrintable(fitted));
        QVERIFY(fitted.contains("<td bgcolor=\"#fff\" style=\"color:red\">b</td>"));
        QVERIFY(fitted.contains("<td style=\"color:blue;background-color:#eee\">c</td>"));
        QCOMPARE(velmail::MailHtmlFit::naturalWidth("<p data-kw=\"12\" data-kw='99'>"), 12.0);
    }

    void failuresGiveTheCleanedText()
    {
        // A malformed width in a media query: not fitted, yet without its head tags.
        const QString bad = "<title>x</title><style>@media (max-width:6..0px){p{color:red}}</style>"
                            "<table><tr><td>A</td></tr></table>";
        // "<title>x</title>" is 16 characters long, so the rest must come back untouched, with its
        // style sheet and its table: nothing is half fitted.
        QCOMPARE(fit(bad), bad.mid(16));
        // Nesting too deep to parse in good time is shown as it came.
        QString deep = "<table><tr><td>x</td></tr></table>";
        // The divs stay open, which puts the nesting one level past the limit. The table in front
        // would have become blocks, so its survival shows that no fitting took place.
        for (int i = 0; i < velmail::MailHtmlFit::kMaxNesting + 1; ++i)
            deep += "<div>";
        QCOMPARE(fit(deep), deep);
        // The two levels are the div and the span. Unclosed p tags, br, img and the tag inside the
        // comment add nothing.
        QCOMPARE(
            velmail::html::nestingDepth("<div><p><p><br><img/><span></span><!-- <b> --></div>"), 2);
    }

    void fourHundredTablesAndMore()
    {
        // 401 nested layout tables: the passes stop at 400 and the result still parses whole.
        QString body;
        for (int i = 0; i < 401; ++i)
            body += "<table><tr><td>";
        body += "core";
        for (int i = 0; i < 401; ++i)
            body += "</td></tr></table>";
        const QString fitted = fit(body);
        // 401 tables less 400 passes leaves one, as each pass turns a single table into a block.
        QCOMPARE(fitted.count("<table"), 1);
        QVERIFY(fitted.contains("core"));
        const auto again = velmail::html::parseFragment(fitted);
        // An identical second round shows that the remaining nesting is not deep enough for the
        // parser to flatten.
        QCOMPARE(velmail::html::serialize(*again), fitted);
    }

    void newsletterFixture()
    {
        const QString body = QString::fromUtf8(kFixture("mail/newsletter.html"));
        const QString narrow = inlined(body, 390);
        QVERIFY(narrow.startsWith("<div data-kbody=\"1\" style=\"margin:0;background:#f4f4f4\">"));
        QVERIFY(!narrow.contains("Preheader"));
        QVERIFY(!narrow.contains("<style"));
        QVERIFY(narrow.contains("<p id=\"hero\" style=\"color:#142a44;font-size:14px\">"));
        // This width comes from a rule that applies at 390 but not at 800, which the last check
        // confirms.
        QVERIFY(narrow.contains("class=\"col\" style=\"width:100%\""));
        QVERIFY(narrow.contains("<a href=\"https://www.example.com/x\" style=\"color:#007bff\">"));
        QVERIFY(narrow.contains("<table width=\"100%\" align=\"center\" "
                                "style=\"border-collapse:collapse\">"));
        // The colon matters: the table's width attribute is written with "=" and does not trip
        // this check.
        QVERIFY(!inlined(body, 800).contains("width:100%"));
    }

    void hostileSheetsEndThroughTheBudget()
    {
        QString sheet;
        // Each rule names a different class, so just one of the 10000 matches, yet each would have
        // to be tried. Against the 8000 elements below that is up to 80 million attempts, far
        // above the budget.
        for (int i = 0; i < 10000; ++i)
            sheet += QStringLiteral("div div div p.c%1{color:red}").arg(i);
        QString body;
        for (int i = 0; i < 2000; ++i)
            body += "<div><div><div><p class=c1>x</p></div></div></div>";
        auto root = velmail::html::parseFragment("<style>" + sheet + "</style>" + body);
        // A small budget here; the fitting's own is larger, and ends such a mail the same way.
        velmail::html::WorkBudget budget{200'000};
        // The budget is an optional third argument, and running out leaves inlineCss as an
        // exception, not as a partly styled result reported as success.
        QVERIFY_THROWS_EXCEPTION(velmail::html::BudgetExceeded,
                                 velmail::MailHtmlFit::inlineCss(*root, 390, &budget));
    }

    void specificityAndInlineStyle()
    {
        QCOMPARE(velmail::MailHtmlFit::specificity("#a"), 10000);
        // Two types count 1 each, the class and the attribute 100 each: 202.
        QCOMPARE(velmail::MailHtmlFit::specificity("div p.b[x]"), 202);
        // Names are trimmed and put in lower case, so the second colour replaces the first in its
        // place. The blank piece, "x" without a colon and ":y" without a name are dropped, while
        // "m:" stays with an empty value.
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
