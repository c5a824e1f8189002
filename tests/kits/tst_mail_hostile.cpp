// Hostile mail bodies at the sizes that once took gigabytes or minutes (the recipes of
// tests/fixtures/hostile/make_hostile_mail.py, whose smaller siblings sit in the fuzz corpora):
// the fitting, the cleaner and the view's preparation each answer within the hostile bounds,
// and what they give stays bounded for the layout on the UI thread.
#include "hostile_meter.h"
#include "test_support.h"

#include "kits/mail/html_dom.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_html_fit.h"

#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Text parts of a body are built from repeats; a count below one gives an empty string.
QString times(const QString &piece, int n)
{
    return piece.repeated(n);
}

/// The full sizes of the generator's recipes.
struct Recipe {
    // The name becomes the row name in the test output, so a failing body can be run alone by it.
    const char *name;
    // Kept as a function so that the list itself stays small; a body of up to 1.35 million letters
    // is built only when its row is added.
    std::function<QString()> make;
};

// Most bodies repeat one piece, so work done once per piece over the whole rest grows with the
// square of the count. In stray_end_tags, for instance, 250,000 end tags match none of the 999
// open divs, and a full walk of the open elements for each would take about 250 million steps.
QList<Recipe> recipes()
{
    return {
        {"nested_bold", [] { return times("<b>", 100'000) + "x"; }},
        {"unclosed_pre", [] { return times("<pre>", 20'000) + "x"; }},
        {"stray_end_tags", [] { return times("<div>", 999) + times("</i>", 250'000) + "x"; }},
        {"nested_inline", [] { return "<blockquote>" + times("<b>", 1'000) + "x"; }},
        {"nested_div", [] { return "<blockquote>" + times("<div>", 1'000) + "x"; }},
        {"nested_media",
         [] {
             // The braces balance, so the p rule is well formed but sits 50,000 media blocks deep.
             // The table after the sheet gives the fitting something to lay out.
             return "<style>" + times("@media all{", 50'000) + "p{color:red}" + times("}", 50'000) +
                    "</style><table><tr><td>x</td></tr></table>";
         }},
        {"open_meta", [] { return "<p>x</p>" + times("<meta a", 150'000); }},
        {"long_word", [] { return "<p>" + times("a", 1'350'000) + "</p>"; }},
        {"open_css_comments",
         [] {
             return "<style>p{color:red}" + times("/*", 300'000) +
                    "</style><table><tr><td>x</td></tr></table>";
         }},
        {"open_css_urls",
         [] { return "<p style=\"background:" + times("url(https:", 100'000) + "\">x</p>"; }},
        {"open_images", [] { return "<p>x</p>" + times("<img a", 150'000); }},
        {"many_spans", [] { return times("<span>x</span>", 100'000); }},
    };
}

} // namespace

// Qt Test runs each private slot here as a test; a slot with a partner ending in _data runs once
// for each row the partner adds. A failed QVERIFY or QCOMPARE returns from the slot, so the checks
// after it are not reached for that row.
class TestMailHostile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Building the bodies here keeps their cost out of the meters, which start only inside the
    // test itself.
    void eachBodyIsAnsweredWithinTheBounds_data()
    {
        QTest::addColumn<QString>("html");
        for (const Recipe &recipe : recipes())
            QTest::newRow(recipe.name) << recipe.make();
    }
    // Each stage gets its own meter in its own block, so a slow one is named in the message and
    // does not use up the bound of the next. The results of the first three stages are dropped, as
    // only their cost matters; the prepared body is also checked for size.
    void eachBodyIsAnsweredWithinTheBounds()
    {
        QFETCH(QString, html);
        QString why;
        {
            const KHostileMeter meter;
            (void)velmail::MailHtmlFit::relayout(html, 600);
            QVERIFY2(meter.withinBounds(&why), qPrintable("fitting: " + why));
        }
        {
            const KHostileMeter meter;
            (void)velmail::sanitizeMailHtml(html);
            QVERIFY2(meter.withinBounds(&why), qPrintable("cleaning: " + why));
        }
        {
            // Both calls run under one meter, so together they must fit the bounds that a single
            // stage gets.
            const KHostileMeter meter;
            (void)velmail::MailBodyView::hasRemote(html);
            (void)velmail::MailBodyView::blockRemote(html);
            QVERIFY2(meter.withinBounds(&why), qPrintable("remote checks: " + why));
        }
        const KHostileMeter meter;
        // This meter lives to the end of the function, but it is asked right after the preparing,
        // so the parse and the counts below are not measured.
        const velmail::MailBodyFit fit = velmail::prepareMailBody(html, 600, "cut");
        QVERIFY2(meter.withinBounds(&why), qPrintable("preparing: " + why));
        // What the UI thread then lays out: bounded depth, letters and elements.
        const auto root = velmail::html::parseFragment(fit.html);
        // Depth matters apart from size: a body of few letters can still nest deeply enough to
        // burden a recursive layout.
        QVERIFY(velmail::html::nestingDepth(fit.html) <= velmail::MailBodyView::kMaxViewDepth);
        // The zero width spaces put into long words are not letters of the mail, so they are taken
        // out before counting. The 3 is the length of the note "cut" passed above and must change
        // with it.
        QVERIFY(root->textContent().remove(QChar(0x200B)).size() <=
                velmail::MailBodyView::kMaxShownText + 3);
        // The 2 leaves room for the note's own elements, a p with an i inside, which come on top
        // of the limit.
        QVERIFY(root->descendants().size() <= velmail::MailBodyView::kMaxShownElements + 2);
    }

    void aLongBodyIsCutWithANote()
    {
        // Eight letters 30,000 times make 240,000, which has to stay above kMaxShownText for the
        // cut to happen.
        const QString words = times("palavra ", 30'000);
        const velmail::MailBodyFit fit =
            velmail::prepareMailBody("<p>" + words + "</p><p>fim</p>", 600, "(cut)");
        QVERIFY(fit.cut);
        QVERIFY(fit.html.endsWith("<p data-kcut=\"1\"><i>(cut)</i></p>"));
        // Once the text is cut, what follows is dropped too, even a paragraph that is short
        // itself.
        QVERIFY(!fit.html.contains("fim"));
        const auto root = velmail::html::parseFragment(fit.html);
        // An exact match: the kept text fills the limit to the letter, and the 5 is the length of
        // "(cut)". It holds because the words have seven letters, too short to be given zero width
        // spaces, which would count here.
        QCOMPARE(root->textContent().size(), velmail::MailBodyView::kMaxShownText + 5);

        // Past the elements: the first ones stay, the rest goes with the note after them.
        const velmail::MailBodyFit spans = velmail::prepareMailBody(
            "<div>" + times("<span>x</span>", 30'000) + "</div>", 600, "(cut)");
        QVERIFY(spans.cut);
        // The outer div takes one place of the element limit, so one span fewer than the limit is
        // left.
        QCOMPARE(spans.html.count("<span>"), velmail::MailBodyView::kMaxShownElements - 1);

        const velmail::MailBodyFit shortOne = velmail::prepareMailBody("<p>Oi</p>", 600, "(cut)");
        QVERIFY(!shortOne.cut);
        // A body within the limits comes back unchanged, with no note.
        QCOMPARE(shortOne.html, QStringLiteral("<p>Oi</p>"));
    }

    void deepElementsAreFlattenedForTheView()
    {
        // Past the view's depth the texts stay in order, blocks leaving a line break.
        const int deep = velmail::MailBodyView::kMaxViewDepth;
        // The divs use up the whole depth, so the paragraphs would lie one level too deep and the
        // b two. The last paragraph comes after the closing tags, back at the top level.
        const QString html = times("<div>", deep) + "<p>a<b>b</b></p><p>c<br>d</p><img>" +
                             times("</div>", deep) + "<p>e</p>";
        const velmail::MailBodyFit fit = velmail::prepareMailBody(html, 600, {});
        // The b leaves just its text, giving "ab", while the end of each p leaves a br. The br
        // already between c and d stays, and so does the img, which has no text to stand for it.
        QVERIFY2(fit.html.contains("<div>ab<br>c<br>d<br><img></div>"), qPrintable(fit.html));
        QVERIFY(fit.html.endsWith("</div><p>e</p>"));
        // Equal and not just below: nothing is flattened sooner than needed, and the br and img
        // inside the innermost div do not add to the depth.
        QCOMPARE(velmail::html::nestingDepth(fit.html), deep);
    }

    void longWordsGetPlacesToBreak()
    {
        const velmail::MailBodyFit fit =
            velmail::prepareMailBody("<p>" + times("a", 1000) + " b</p>", 600, {});
        const QChar soft(0x200B);
        // A break place comes after every 400 letters of an unbroken word: 1000 letters get them
        // after 400 and 800, and the last 200 need none.
        QCOMPARE(fit.html.count(soft), 2);
        QVERIFY(fit.html.contains(times("a", 400) + soft + times("a", 400) + soft +
                                  times("a", 200) + " b"));
    }

    void quotesAreMarkedOnTheirElements()
    {
        // Each element of a quote carries its depth (up to four); a table cell in a quote -1; a
        // body's own marks are gone.
        const velmail::MailBodyFit fit = velmail::prepareMailBody(
            "<p style=\"-qt-user-state: 3\">a</p><blockquote><p>b</p><blockquote><div>c</div>"
            "</blockquote><table><tr><td>d</td><td>e</td></tr></table></blockquote>",
            600, {});
        // The mail's own 3 must go, or a paragraph outside any quote would pass for one at depth
        // three. Only the declaration is removed; the emptied style attribute stays.
        QVERIFY2(fit.html.startsWith("<p style=\"\">a</p>"), qPrintable(fit.html));
        QVERIFY(fit.html.contains("<blockquote style=\"-qt-user-state:1\"><p "
                                  "style=\"-qt-user-state:1\">b</p>"));
        // The div lies in two blockquotes, hence 2, while the p before it lies in the outer one
        // alone and gets 1.
        QVERIFY(fit.html.contains("<div style=\"-qt-user-state:2\">c</div>"));
        // The cell is inside one quote, yet it carries -1 and not that depth.
        QVERIFY2(fit.html.contains("<td style=\"-qt-user-state:-1\">d</td>"), qPrintable(fit.html));
    }

    // A mail may hold any number of pictures as data addresses: they leave the prepared body
    // as short keys, up to as many and as many bytes as the view keeps.
    void embeddedPicturesAreKeyedWithinBounds()
    {
        // 400 base64 letters stand for 300 bytes, so 130 of these stay far from the byte bound and
        // only the count limit comes into play.
        const QString small = QStringLiteral("<img src=\"data:image/png;base64,") +
                              QString::fromLatin1(QByteArray(400, 'A')) + QStringLiteral("\">");
        QString many;
        for (int i = 0; i < 130; ++i)
            many += small;
        velmail::MailBodyFit fit = velmail::prepareMailBody(many, 600, {});
        // Equal pictures are counted one by one and not merged. With 130 put in and 30 left
        // without a key, 100 are kept, numbered from 0, so the last key is kimg:99.
        QCOMPARE(fit.pictures.size(), velmail::MailBodyFit::kMaxDataPictures);
        QVERIFY(!fit.html.contains(u"data:"));
        QCOMPARE(fit.html.count(u"kimg:none"), 30);
        QVERIFY(fit.html.contains(u"kimg:99\""));

        // Forty photos of 1 MiB each, generated here: only what fits the byte bound is kept.
        const KHostileMeter meter;
        // Base64 spends four letters on three bytes, so this many letters come to a photo right at
        // the size bound for one picture and not over it.
        const QString photo = QStringLiteral("<p>x</p><img src=\"data:image/jpeg;base64,") +
                              QString(velmail::MailBodyDocument::kMaxDataImage * 4 / 3, u'Q') +
                              QStringLiteral("\">");
        // The meter is already running, so building this body of about 56 million characters
        // counts towards the bounds as well.
        QString heavy;
        for (int i = 0; i < 40; ++i)
            heavy += photo;
        fit = velmail::prepareMailBody(heavy, 600, {});
        qint64 kept = 0;
        // The pictures are held as base64 text, so three quarters of the length gives the bytes
        // they stand for.
        for (const QByteArray &picture : std::as_const(fit.pictures))
            kept += picture.size() * 3 / 4;
        QVERIFY(kept <= velmail::MailBodyFit::kMaxDataPictureBytes);
        QCOMPARE(fit.pictures.size(), 32);
        // A single photo left in place would add about 1.4 million characters, so this also shows
        // that the eight photos not kept are gone from the body.
        QVERIFY(fit.html.size() < 100'000);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));

        // Over the picture bound, not base64 or no picture: nothing to show.
        const QString odd = QStringLiteral("<img src=\"data:image/png;base64,") +
                            QString(velmail::MailBodyDocument::kMaxDataImage * 4 / 3 + 8, u'Q') +
                            QStringLiteral("\"><img src=\"data:text/html;base64,PGI+\">") +
                            QStringLiteral("<img src=\"DATA:image/gif,GIF89a\">");
        fit = velmail::prepareMailBody(odd, 600, {});
        QVERIFY(fit.pictures.isEmpty());
        // All three are replaced, so the scheme is recognised in capitals too.
        QCOMPARE(fit.html.count(u"kimg:none"), 3);
    }

    void hiddenTextIsLeftOut_data()
    {
        // Each body shows "seen" and never "gone".
        QTest::addColumn<QString>("html");
        QTest::newRow("display none, no sheet")
            << "<p>seen</p><div style=\"display:none\">gone</div>";
        QTest::newRow("important") << "<p>seen</p><p style=\"DISPLAY: none !important\">gone</p>";
        QTest::newRow("hidden attribute") << "<p>seen</p><div hidden>gone</div>";
        // Visibility is inherited but a child may turn it on again, so the p stays inside a hidden
        // div. The picture has to go with the hidden text.
        QTest::newRow("visibility") << "<div style=\"visibility:hidden\">gone<img src=\"a.png\">"
                                       "<p style=\"visibility:visible\">seen</p></div>";
        QTest::newRow("sheet") << "<style>.x{visibility:hidden}</style><p class=\"x\">gone</p>"
                                  "<p>seen</p>";
        // The span sets a size of its own and shows; 200% of nothing is still nothing, so the b
        // stays hidden.
        QTest::newRow("no font") << "<div style=\"font-size:0\">gone<span "
                                    "style=\"font-size:14px\">seen</span><b "
                                    "style=\"font-size:200%\">gone</b></div>";
        QTest::newRow("one pixel font") << "<p>seen</p><p style=\"font-size:1px\">gone</p>";
        QTest::newRow("transparent") << "<p>seen</p><p style=\"color:transparent\">gone</p>";
        QTest::newRow("clear rgba") << "<p>seen</p><p style=\"color:rgba(0, 0, 0, 0)\">gone</p>";
        QTest::newRow("clear hex") << "<p>seen</p><p style=\"color:#ffffff00\">gone</p>";
        // The colours need not be equal: fefefe is one step from ffffff in each channel and cannot
        // be read on it. The link, with no colour given, stays.
        QTest::newRow("ground colour")
            << "<div style=\"background:#ffffff\"><p style=\"color:#fefefe\">gone</p>"
               "<p style=\"color:#333\">seen</p><a href=\"https://a.test\">seen</a></div>";
        QTest::newRow("ground attribute")
            << "<div bgcolor=\"#000000\"><font color=\"black\">gone</font></div><p>seen</p>";
        QTest::newRow("opacity") << "<p>seen</p><p style=\"opacity:0.0\">gone</p>";
        // No height hides text only together with the clipping; without it the text runs over the
        // box and shows, as a row of visibleTextStays checks.
        QTest::newRow("no height")
            << "<p>seen</p><div style=\"max-height:0;overflow:hidden\">gone</div>";
        QTest::newRow("zero height") << "<p>seen</p><div style=\"height:0px; overflow-y: "
                                        "hidden\">gone</div>";
        QTest::newRow("off the page left")
            << "<p>seen</p><div style=\"position:absolute;left:-9999px\">gone</div>";
        QTest::newRow("off the page top")
            << "<p>seen</p><div style=\"position:fixed;top:-100em\">gone</div>";
        QTest::newRow("indent") << "<p>seen</p><p style=\"text-indent:-9999px\">gone</p>";
        QTest::newRow("clipped away")
            << "<p>seen</p><div style=\"clip-path:inset(100%)\">gone</div>";
        // Half cut from the top and half from the bottom leaves no height, although the sides are
        // not cut at all.
        QTest::newRow("clipped from two sides")
            << "<p>seen</p><div style=\"clip-path: INSET(50% 0 50% 0 round 4px)\">gone</div>";
        QTest::newRow("clipped to no circle")
            << "<p>seen</p><div style=\"clip-path:circle(0 at 50% 50%)\">gone</div>";
        QTest::newRow("a comment in the value")
            << "<p>seen</p><div style=\"display:/**/none\">gone</div>";
        QTest::newRow("a comment before the name")
            << "<p>seen</p><div style=\"/* x;y */display : none\">gone</div>";
        QTest::newRow("a comment in a sheet")
            << "<style>.x{display:/**/none}</style><p class=\"x\">gone</p><p>seen</p>";
        QTest::newRow("a one pixel box")
            << "<p>seen</p><div style=\"width:1px;height:1px;overflow:hidden\">gone</div>";
        // The span needs display:block here, since a maximum height has no effect on an inline
        // element.
        QTest::newRow("a one pixel line")
            << "<p>seen</p><span "
               "style=\"display:block;max-height:1px;overflow:hidden\">gone</span>";
        QTest::newRow("visually hidden")
            << "<p>seen</p><span style=\"position:absolute;width:1px;height:1px;overflow:hidden;"
               "clip:rect(1px,1px,1px,1px)\">gone</span>";
    }
    void hiddenTextIsLeftOut()
    {
        QFETCH(QString, html);
        const velmail::MailBodyFit fit = velmail::prepareMailBody(html, 600, {});
        // Checked first, because an empty result would pass the two checks below.
        QVERIFY2(fit.html.contains("seen"), qPrintable(fit.html));
        QVERIFY2(!fit.html.contains("gone"), qPrintable(fit.html));
        QVERIFY2(!fit.html.contains("a.png"), qPrintable(fit.html));
    }
    // The near misses of the hidden rows: each is close to a rule that hides text but must not set
    // it off, since losing real text is as wrong as showing hidden text.
    void visibleTextStays_data()
    {
        QTest::addColumn<QString>("html");
        // With no ground given, nothing tells that white text is unreadable, so it is kept.
        QTest::newRow("white on an unknown ground") << "<p style=\"color:#ffffff\">seen</p>";
        QTest::newRow("white on dark") << "<div style=\"background-color:#111\"><p "
                                          "style=\"color:#fff\">seen</p></div>";
        // The picture may cover the white ground, so equal colours do not prove that the text is
        // invisible.
        QTest::newRow("ground picture")
            << "<div style=\"background:#fff url(data:image/png;base64,AA)\"><p "
               "style=\"color:#fff\">seen</p></div>";
        QTest::newRow("height without clipping") << "<div style=\"height:0\">seen</div>";
        QTest::newRow("small font") << "<p style=\"font-size:10px\">seen</p>";
        QTest::newRow("half opacity") << "<p style=\"opacity:.5\">seen</p>";
        QTest::newRow("near left") << "<p style=\"position:relative;left:-20px\">seen</p>";
        QTest::newRow("clipped in part") << "<div style=\"clip-path:inset(10% 20%)\">seen</div>";
        QTest::newRow("a circle") << "<div style=\"clip-path:circle(40%)\">seen</div>";
        QTest::newRow("a two pixel box")
            << "<div style=\"width:2px;height:2px;overflow:hidden\">seen</div>";
        QTest::newRow("a comment that hides nothing")
            << "<p style=\"color:/* display:none */#333\">seen</p>";
        // Inside quotes the comment sign is plain text; taken for a comment, it would swallow the
        // declarations after it.
        QTest::newRow("a comment sign in a string")
            << "<p style=\"font-family:'a/*b';display:block\">seen</p>";
    }
    void visibleTextStays()
    {
        QFETCH(QString, html);
        const velmail::MailBodyFit fit = velmail::prepareMailBody(html, 600, {});
        QVERIFY2(fit.html.contains("seen"), qPrintable(fit.html));
    }

    void linksShowTheSiteTheyOpen_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named"); // "" when the text names no other site
        QTest::addColumn<QString>("shown");
        QTest::newRow("address of another site") << "https://evil.example/login"
                                                 << "https://www.bank.example/login"
                                                 << "www.bank.example"
                                                 << "evil.example";
        QTest::newRow("bare name") << "http://login.evil.example"
                                   << "bank.example"
                                   << "bank.example"
                                   << "login.evil.example";
        // The second letter of the address is the Cyrillic a, which looks like the Latin one. The
        // site is therefore shown in its ASCII form, where the difference can be seen.
        QTest::newRow("letters of another script")
            << "https://b\u0430nk.example/"
            << "bank.example"
            << "bank.example" << QString::fromLatin1(QUrl::toAce("b\u0430nk.example"));
        QTest::newRow("same site") << "https://www.bank.example/x"
                                   << "bank.example"
                                   << ""
                                   << "";
        // The two hosts differ only below bank.example, so the text does not mislead.
        QTest::newRow("a subdomain") << "https://mail.bank.example/x"
                                     << "www.bank.example"
                                     << ""
                                     << "";
        QTest::newRow("words") << "https://evil.example"
                               << "Click here"
                               << ""
                               << "";
        // The text has the shape of a host name, but a file name must not be taken for a site.
        QTest::newRow("a file name") << "https://files.example/r.pdf"
                                     << "report.pdf"
                                     << ""
                                     << "";
    }
    void linksShowTheSiteTheyOpen()
    {
        QFETCH(QString, href);
        QFETCH(QString, text);
        QFETCH(QString, named);
        QFETCH(QString, shown);
        // The word after the link shows where the added site goes: between the link and the text
        // that follows.
        const velmail::MailBodyFit fit = velmail::prepareMailBody(
            "<p><a href=\"" + href + "\">" + text + "</a> fim</p>", 600, {});
        if (named.isEmpty()) {
            QVERIFY(fit.misleading.isEmpty());
            QVERIFY2(!fit.html.contains("["), qPrintable(fit.html));
            return;
        }
        // The key is the address just as the mail wrote it; a missing entry would give an empty
        // string and fail against the name.
        QCOMPARE(fit.misleading.value(href), named);
        // The real site follows the link as plain text, outside it.
        QVERIFY2(fit.html.contains("</a><span data-ktarget=\"1\"> [" + shown + "]</span> fim"),
                 qPrintable(fit.html));
    }

    void headTagsAndSheets()
    {
        // The head tags go in one pass, the same as before for closed ones.
        QCOMPARE(velmail::MailHtmlFit::relayout(
                     "<TITLE>t</title><meta charset=utf-8><p>x</p><link rel=a><base href=b>", 600),
                 QStringLiteral("<p>x</p>"));
        // A tag that never closes is no tag to remove and stays as text; the open_meta recipe
        // repeats this case 150,000 times.
        QCOMPARE(velmail::MailHtmlFit::relayout("<p>x</p><meta a", 600),
                 QStringLiteral("<p>x</p><meta a"));
        // Media blocks nested past the bound are skipped; those within it apply.
        QList<velmail::MailHtmlFit::Rule> rules;
        // The p rule lies right at the bound and applies, the i rule one level deeper does not.
        // The b and u rules after each group show that the reading finds its way back out of the
        // nested braces, and the open comment at the end does no harm to the rules before it.
        velmail::MailHtmlFit::parseCss(
            times("@media all{", velmail::MailHtmlFit::kMaxMediaDepth) + "p{color:red}" +
                times("}", velmail::MailHtmlFit::kMaxMediaDepth) + "/* x */ b{color:blue}" +
                times("@media all{", velmail::MailHtmlFit::kMaxMediaDepth + 1) + "i{color:red}" +
                times("}", velmail::MailHtmlFit::kMaxMediaDepth + 1) + "u{color:red} /* open",
            true, rules, 600);
        QStringList selectors;
        for (const auto &rule : rules)
            selectors.append(rule.selector);
        // The rules come in the order of the sheet, and a comment before a selector stays part of
        // its text here.
        QCOMPARE(selectors, (QStringList{"p", "/* x */ b", "u"}));
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
QTEST_MAIN(TestMailHostile)
#include "tst_mail_hostile.moc"
