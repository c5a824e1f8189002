/*
 * Checks the rich text body of the mail kit, first as a controller without a window, then through
 * a real editor widget. The controller holds the text and one style per character, and the tests
 * compare the two after typing, replacing, list toggles, HTML import and export, linking and
 * clearing. Expected styles are digit strings that line up with the text. Steps inside a test
 * build on one another, so moving one shifts the positions that later ones rely on.
 */
#include "test_support.h"

#include "kits/mail/rich_body.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

using velmail::RichBodyController;

namespace {

/// A body of `text`, then the selection [start, end] (cursor at the end without).
void load(RichBodyController &body, const QString &text, int start = -2, int end = -2)
{
    body.setValue(text, 0, 0);
    // -2 marks a call without a selection. Both ends are then set, so loading "ab" leaves a
    // collapsed cursor at 2.
    if (start == -2)
        start = end = int(text.size());
    body.setSelection(start, end);
}

/// The style word per character as digits ("0110").
QString styleString(const RichBodyController &body)
{
    QString out;
    // The digits line up with the characters as long as a style stays below 10; the values
    // compared in these tests are 0 and 1.
    for (quint8 style : body.styles())
        out += QString::number(style);
    return out;
}

} // namespace

// Qt Test runs the private slots. One ending in _data fills the rows its namesake reads with
// QFETCH, so column names and types have to agree in both.
class TestMailRichBody : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingCarriesStyles()
    {
        RichBodyController body;
        load(body, QStringLiteral("ab"));
        // B with a collapsed cursor: the next text is bold; moving the cursor keeps it.
        body.toggle(velmail::kRichBold);
        // The text is still plain here: the bold waits in the pending style, which goes ahead of
        // the style of the "b" before the cursor.
        QCOMPARE(body.styleAtCursor(), 1);
        body.setSelection(1, 1);
        QCOMPARE(body.pending(), 1);
        body.setValue(QStringLiteral("aXb"), 2, 2);
        // setValue() gets just the new text and the cursor, so the inserted X has to be found by
        // comparing with "ab". X uses up the pending style, and -1 then means that none is
        // waiting.
        QCOMPARE(styleString(body), QStringLiteral("010"));
        QCOMPARE(body.pending(), -1);
        // Typed inside bold text: bold; at the very start: plain.
        body.setValue(QStringLiteral("aXYb"), 3, 3);
        QCOMPARE(styleString(body), QStringLiteral("0110"));
        body.setValue(QStringLiteral("_aXYb"), 1, 1);
        QCOMPARE(styleString(body), QStringLiteral("00110"));
        // Replacing a selection takes the style before it; deleting keeps the rest.
        body.applyChange(3, 2, QStringLiteral("ZZZ"), 6, 6);
        QCOMPARE(body.text(), QStringLiteral("_aXZZZ"));
        // "Yb" was cut at offset 3 and ZZZ put in. The character before is the bold X, so 001 is
        // followed by 111, although the removed "b" was plain.
        QCOMPARE(styleString(body), QStringLiteral("001111"));
        body.applyChange(0, 2, QString(), 0, 0);
        QCOMPARE(styleString(body), QStringLiteral("1111"));

        // A partly bold selection turns all bold, then all plain.
        load(body, QStringLiteral("abc"));
        body.setSelection(0, 1);
        body.toggle(velmail::kRichBold);
        body.setSelection(0, 3);
        // Over a selection the style has to be shared by all characters: "100" gives 0, so the
        // toggle switches bold on, and "111" gives 1, so the next one switches it off.
        QCOMPARE(body.styleAtCursor(), 0);
        body.toggle(velmail::kRichBold);
        QCOMPARE(styleString(body), QStringLiteral("111"));
        QCOMPARE(body.styleAtCursor(), 1);
        body.toggle(velmail::kRichBold);
        QCOMPARE(styleString(body), QStringLiteral("000"));
    }

    void listsToggleAndNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("once");
        QTest::addColumn<QString>("twice");
        const QString b = QStringLiteral("\u2022 ");
        // Offsets count UTF-16 units and a bullet prefix takes two, so this text is 7 long and 0
        // to 7 selects all of it.
        QTest::newRow("bullets on three lines, one had one")
            << (b + "a\nb\nc") << 0 << 7 << false << (b + "a\n" + b + "b\n" + b + "c")
            << QStringLiteral("a\nb\nc");
        // The selection starts at 5, on the "x". The line "3. a" lies outside: it supplies the
        // number to go on from and keeps its prefix through both toggles.
        QTest::newRow("numbers go on after a line numbered 3")
            << QStringLiteral("3. a\nx\ny") << 5 << 8 << true << QStringLiteral("3. a\n4. x\n5. y")
            << QStringLiteral("3. a\nx\ny");
        // Changing the kind forgets the old one: the second toggle leads to plain lines, not back
        // to bullets.
        QTest::newRow("bullets become numbers")
            << (b + "a\n" + b + "b") << 0 << 7 << true << QStringLiteral("1. a\n2. b")
            << QStringLiteral("a\nb");
    }
    void listsToggleAndNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, ordered);
        RichBodyController body;
        load(body, text, from, to);
        QList<std::tuple<int, int, QString>> written;
        // Connected after load(), so the list records what toggleList() emits and not the loading.
        connect(&body, &RichBodyController::written, this,
                [&](int at, int removed, const QString &inserted) {
                    written.append({at, removed, inserted});
                });
        body.toggleList(ordered);
        QTEST(body.text(), "once");
        // Prefixes lengthen the text and the styles must grow with it: the first row goes from 7
        // to 11 characters and needs 11 styles.
        QCOMPARE(body.styles().size(), body.text().size());
        QVERIFY(!written.isEmpty());
        // The selection covers the same lines, so a second toggle switches them off.
        body.toggleList(ordered);
        QTEST(body.text(), "twice");
    }

    void htmlExport_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("exported");
        // A break separates x from the list, but none follows the list, whose closing tag already
        // ends the line.
        QTest::newRow("plain, bullet, plain") << QStringLiteral("x<ul><li>y</li></ul>z")
                                              << QStringLiteral("x<br><ul><li>y</li></ul>z");
        QTest::newRow("a bold linked word with & and <")
            << QStringLiteral("<a href=\"https://x.test/?a=1&b=2\"><b>R&amp;D&lt;</b></a>")
            << QStringLiteral("<a href=\"https://x.test/?a=1&amp;b=2\"><b>R&amp;D&lt;</b></a>");
        QTest::newRow("underline outside italic outside bold")
            << QStringLiteral("<u><i><b>w</b></i></u>") << QStringLiteral("<u><i><b>w</b></i></u>");
        // The typed prefix turns into list markup and its number is dropped; no start value is
        // written.
        QTest::newRow("a line numbered 5 is one ordered item")
            << QStringLiteral("5. five") << QStringLiteral("<ol><li>five</li></ol>");
        QTest::newRow("blank") << QStringLiteral("  <br> ") << QString();
    }
    void htmlExport()
    {
        QFETCH(QString, html);
        RichBodyController body;
        body.setHtml(html);
        QTEST(body.toHtml(), "exported");
    }

    void htmlImport_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        QTest::addColumn<bool>("images");
        // The third closing tag has no partner and must change nothing: a, b and c are bold, d and
        // e plain.
        QTest::newRow("bold in bold stays bold until the outer closes")
            << QStringLiteral("<b>a<b>b</b>c</b>d</b>e") << QStringLiteral("abcde")
            << QStringLiteral("11100") << false;
        // Prefixes and the line break are characters with styles of their own: 4 + 1 + 4 gives
        // nine zeros.
        QTest::newRow("ordered list of two")
            << QStringLiteral("<ol><li>a</li><li>b</li></ol>") << QStringLiteral("1. a\n2. b")
            << QStringLiteral("000000000") << false;
        QTest::newRow("empty paragraphs add no line")
            << QStringLiteral("<p>a</p><p></p><p></p><p>b</p>") << QStringLiteral("a\nb")
            << QStringLiteral("000") << false;
        QTest::newRow("at most one empty line")
            << QStringLiteral("a<br><br><br><br>b<br> ") << QStringLiteral("a\n\nb")
            << QStringLiteral("0000") << false;
        QTest::newRow("an image leaves no character")
            << QStringLiteral("a<img src=\"x.png\">b<script>c</script>") << QStringLiteral("ab")
            << QStringLiteral("00") << true;
        // Decoding happens once: the last entity yields an ampersand followed by "lt;", not a bare
        // "<".
        QTest::newRow("entities, an encoded one stays encoded")
            << QStringLiteral("&lt;x&gt;&nbsp;&amp;lt;") << QStringLiteral("<x> &lt;")
            << QStringLiteral("00000000") << false;
    }
    void htmlImport()
    {
        QFETCH(QString, html);
        RichBodyController body;
        // The result tells whether an image was left out, which the text itself no longer shows.
        const bool dropped = body.setHtml(html);
        QTEST(body.text(), "text");
        QTEST(styleString(body), "styles");
        QTEST(dropped, "images");
        QCOMPARE(body.selectionStart(), int(body.text().size()));
    }

    void linksAndClearing()
    {
        RichBodyController body;
        // A collapsed cursor inserts the target linked, the cursor after it.
        load(body, QStringLiteral("see "));
        body.applyLink(QStringLiteral("https://x.test"));
        QCOMPARE(body.text(), QStringLiteral("see https://x.test"));
        QCOMPARE(body.linkAt(4), QStringLiteral("https://x.test"));
        // "see " fills 0 to 3, so the link starts at 4 and its 14 characters end at 18, where the
        // cursor stands.
        QCOMPARE(body.linkAt(3), QString());
        QCOMPARE(body.selectionStart(), 18);
        // Typed text next to a link is never linked.
        body.setValue(body.text() + QStringLiteral("!"), 19, 19);
        QCOMPARE(body.linkAt(18), QString());

        // Clearing with a collapsed cursor: the whole body, prefixes too.
        body.setHtml(QStringLiteral("<ul><li><b>a</b></li></ul><a href=\"https://y.test\">b</a>"));
        QCOMPARE(body.text(), QStringLiteral("\u2022 a\nb"));
        body.clearFormat();
        QCOMPARE(body.text(), QStringLiteral("a\nb"));
        QCOMPARE(styleString(body), QStringLiteral("000"));
        // No list, bold or anchor tag is left, so the link on "b" went as well.
        QCOMPARE(body.toHtml(), QStringLiteral("a<br>b"));
    }

    void theEditorDrivesTheBody()
    {
        RichBodyController body;
        // The editor holds a pointer to the body; declared second, it is destroyed first.
        velmail::RichBodyEdit edit(&body);
        edit.resize(400, 300);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QTest::keyClick(&edit, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(&edit, QStringLiteral("cd"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("e"));
        QCOMPARE(body.text(), QStringLiteral("abcd\ne"));
        // The "c" takes the pending bold, and "d", the line break and "e" each inherit it from the
        // character before. The export still closes bold ahead of the break and opens it again
        // after.
        QCOMPARE(styleString(body), QStringLiteral("001111"));
        QCOMPARE(body.toHtml(), QStringLiteral("ab<b>cd</b><br><b>e</b>"));
        // Its own undo is off: it would put text back without its styles.
        QVERIFY(!edit.document()->isUndoRedoEnabled());

        // A list switched on goes into the document, the cursor kept on its line.
        body.toggleList(false);
        QCOMPARE(edit.toPlainText(), QStringLiteral("abcd\n\u2022 e"));
        // The cursor stood at 6, after "e"; the two-character prefix in front of it makes that 8.
        QCOMPARE(edit.textCursor().position(), 8);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(body.text(), QStringLiteral("abcd\n\u2022 "));

        // Pasting brings the words only.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b>bold</b> <img src=\"x.png\">"));
        mime->setText(QStringLiteral("bold"));
        // The clipboard takes ownership of the mime object, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(mime);
        edit.paste();
        QCOMPARE(body.text(), QStringLiteral("abcd\n\u2022 bold"));
        QCOMPARE(body.styles().size(), body.text().size());
        QCOMPARE(edit.toPlainText(), body.text());
    }
};

// Supplies main() and the application object that the widget and clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMailRichBody)
#include "tst_mail_rich_body.moc"
