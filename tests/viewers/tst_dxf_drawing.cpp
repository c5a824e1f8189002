// The DXF viewer's reader: pairs and sections, blocks, geometry, texts, the file's own
// dimensions, the fit and number texts, and hostile drawings that must stay bounded.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_drawing.h"
#include "viewers/dxf/dxf_fit.h"
#include "viewers/dxf/dxf_worker.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <cmath>

namespace {

using ksamples::DxfWriter;

constexpr double kPi = 3.14159265358979323846;

// For tests that need entities alone. An INSERT in such a body finds no block, so tests with
// insertions use parseFile.
DxfDrawing parseBody(const QByteArray &body)
{
    return DxfDrawing::parse(QString::fromUtf8(ksamples::dxfEntities(body)));
}

DxfDrawing parseFile(const QByteArray &blocks, const QByteArray &body)
{
    return DxfDrawing::parse(QString::fromUtf8(ksamples::dxfFile(blocks, body)));
}

// The tolerance is absolute and applies to each axis separately, so a rounding error of 1e-12
// beside an exact 0 still passes. A NaN coordinate fails, since its comparison is false.
bool near(QPointF a, QPointF b, double tol = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
}

// Looks at vertices alone: a point that lies on an edge between two of them is not found.
bool pathHas(const QPolygonF &path, QPointF p)
{
    return std::any_of(path.cbegin(), path.cend(), [p](QPointF q) { return near(p, q, 1e-9); });
}

/// The cleaning table applied with regular expressions, step by step, as a reference.
QString cleanByTable(QString s)
{
    // Escapes are decoded before anything else because their result can form another code: \U+005C
    // is a backslash, so with a P after it the next step sees a line break.
    static const QRegularExpression unicode(QStringLiteral("\\\\U\\+([0-9A-Fa-f]{4})"));
    QString out;
    qsizetype last = 0;
    for (auto it = unicode.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one. What follows the last match is
        // added after the loop, so text without a match passes through unchanged.
        out += s.mid(last, m.capturedStart() - last);
        // The pattern allows exactly four hex digits, so the value fits the 16 bits of a QChar.
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    s = out + s.mid(last);
    s.replace(QRegularExpression(QStringLiteral("\\\\[Pp]")), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\~"), QStringLiteral(" "));
    // The first part stops at the first ^, / or #, and the closing semicolon is required. Without
    // it there is no match and the text stays as written.
    static const QRegularExpression stack(QStringLiteral("\\\\S([^;^/#]*)[\\^/#]([^;]*);"));
    out.clear();
    last = 0;
    for (auto it = stack.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        // All three separators become a slash and the spaces around both parts go, so " 1 ^ 2 "
        // turns into 1/2.
        out += m.captured(1).trimmed() + u'/' + m.captured(2).trimmed();
        last = m.capturedEnd();
    }
    s = out + s.mid(last);
    // The argument may not contain a backslash, and this step has to run before the switches are
    // removed. With \Hab\L;x it finds nothing, then \L goes and \Hab;x remains; in the other order
    // \Hab; would vanish as well.
    s.remove(QRegularExpression(QStringLiteral("\\\\[ACcFfHhQTtWw][^;\\\\]*;")));
    s.remove(QRegularExpression(QStringLiteral("\\\\[LlOoKk]")));
    s.remove(QRegularExpression(QStringLiteral("[{}]")));
    // The match needs the letter right after two percent signs, so in %%%c the first sign is left
    // over and the result is %Ø.
    s.replace(QRegularExpression(QStringLiteral("%%[cC]")), QStringLiteral("\u00D8"));
    s.replace(QRegularExpression(QStringLiteral("%%[dD]")), QStringLiteral("\u00B0"));
    s.replace(QRegularExpression(QStringLiteral("%%[pP]")), QStringLiteral("\u00B1"));
    s.remove(QRegularExpression(QStringLiteral("%%[uUoOkK]")));
    // The empty set sign and the diameter sign become Ø too, so one character stands for a
    // diameter however it was typed.
    s.replace(QChar(0x2205), QChar(0x00D8));
    s.replace(QChar(0x2300), QChar(0x00D8));
    return s;
}

// A missing sample ends the whole run through qFatal, which names the file, so callers get bytes
// from a file that could be opened.
QByteArray sampleFile(const QString &relative)
{
    QFile file(kSourceDir() + QStringLiteral("/tools/sample_server/data/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing sample %s", qPrintable(file.fileName()));
    return file.readAll();
}

} // namespace

// Besides fixed expectations the tests use two references: the regular expressions above for text
// cleaning, and a parse of decoded text for the reading of raw bytes.
class TstDxfDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairsAndSections()
    {
        // CR LF reads as LF.
        QByteArray crlf = ksamples::bracketDxf();
        // Replacing each LF gives the same drawing with the other line ending, so a carriage
        // return left in a value would show as a difference from the first parse.
        crlf.replace("\n", "\r\n");
        const DxfDrawing lf = DxfDrawing::parse(QString::fromUtf8(ksamples::bracketDxf()));
        const DxfDrawing cr = DxfDrawing::parse(QString::fromUtf8(crlf));
        QVERIFY(!lf.isEmpty());
        QCOMPARE(cr.paths(), lf.paths());
        QCOMPARE(cr.texts().size(), lf.texts().size());
        QCOMPARE(cr.texts().last().text, lf.texts().last().text);
        QCOMPARE(cr.bounds(), lf.bounds());

        // "  0" is a code; a line that is no code shifts the pairing by one.
        const DxfDrawing spaced = parseBody("  0\nLINE\nstray\n10\n1\n 20 \n2\n11\n5\n21\n6\n");
        // The word stray is dropped by itself, so the 10 after it is read as a code with the value
        // 1. Pairing strictly by twos would take 10 as the value of stray and lose the
        // coordinates.
        QCOMPARE(spaced.paths().size(), 1);
        QCOMPARE(spaced.paths().first(), QPolygonF({QPointF(1, 2), QPointF(5, 6)}));

        // Group 1 of a TEXT keeps its outer spaces; other groups lose them (an INSERT's name).
        const DxfDrawing spaces =
            parseFile(ksamples::dxfBlock("B", 0, 0, DxfWriter().line(0, 0, 1, 0).body()),
                      "0\nTEXT\n10\n0\n20\n0\n1\n  AB  \n0\nINSERT\n2\n  B  \n10\n3\n20\n0\n");
        QCOMPARE(spaces.texts().size(), 1);
        QCOMPARE(spaces.texts().first().text, QStringLiteral("  AB  "));
        // The one path comes from the block's line, so the INSERT found B although its name was
        // written with spaces around it.
        QCOMPARE(spaces.paths().size(), 1);

        // Header settings, table records, objects and entities of BLOCKS outside a block never
        // appear; the last line without a partner is ignored.
        const QByteArray stray =
            "0\nSECTION\n2\nHEADER\n0\nLINE\n10\n500\n20\n500\n11\n600\n21\n600\n0\nENDSEC\n"
            "0\nSECTION\n2\nBLOCKS\n0\nLINE\n10\n700\n20\n0\n11\n800\n21\n0\n0\nENDSEC\n"
            "0\nSECTION\n2\nOBJECTS\n0\nCIRCLE\n10\n0\n20\n0\n40\n900\n0\nENDSEC\n";
        // The other sections follow the valid entity, and the final 0 is a code without a value.
        // Reading on to the end must not alter what was kept.
        const DxfDrawing kept = DxfDrawing::parse(QString::fromUtf8(
            ksamples::dxfFile({}, DxfWriter().line(0, 0, 10, 0).body()) + stray + "0"));
        QCOMPARE(kept.paths().size(), 1);
        // The stray lines and the circle lie hundreds of units away, so a leak from another
        // section would also show in the bounds.
        QCOMPARE(kept.bounds(), QRectF(QPointF(0, 0), QPointF(10, 0)));
        QVERIFY(kept.circles().isEmpty());

        // A block without name, or never closed, is not stored: its insertions draw nothing.
        const QByteArray line = DxfWriter().line(0, 0, 1, 1).body();
        const DxfDrawing nameless = DxfDrawing::parse(QString::fromUtf8(
            "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n10\n0\n20\n0\n" + line + "0\nENDBLK\n0\nENDSEC\n" +
            ksamples::dxfEntities("0\nINSERT\n2\n\n10\n0\n20\n0\n")));
        // The INSERT's name is empty as well, so it would match if the block had been stored under
        // an empty name.
        QVERIFY(nameless.isEmpty());
        // Block U has a name but its section ends before an ENDBLK, which is what keeps it from
        // being stored.
        const DxfDrawing open = DxfDrawing::parse(
            QString::fromUtf8("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nU\n" + line + "0\nENDSEC\n" +
                              ksamples::dxfEntities("0\nINSERT\n2\nU\n10\n0\n20\n0\n")));
        QVERIFY(open.isEmpty());
        QVERIFY(DxfDrawing::parse(QString()).isEmpty());
        // Without geometry the bounds are the default rectangle and not one grown from infinite or
        // unset limits.
        QCOMPARE(DxfDrawing::parse(QString()).bounds(), QRectF());
    }

    void blocks()
    {
        // The base point is subtracted, unlike the kit's reader.
        const DxfDrawing based =
            parseFile(ksamples::dxfBlock("B", 10, 10, DxfWriter().line(0, 0, 10, 10).body()),
                      DxfWriter().insert("B", 0, 0).body());
        // Subtracting the base (10, 10) moves the line from (0, 0)–(10, 10) to (-10, -10)–(0, 0),
        // and the insertion at the origin adds nothing.
        QCOMPARE(based.paths().first(), QPolygonF({QPointF(-10, -10), QPointF(0, 0)}));

        // Inserted twice, mirrored and turned, an old polyline keeps the same vertices.
        const QByteArray poly =
            DxfWriter().polyline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, false).body();
        const DxfDrawing twice =
            parseFile(ksamples::dxfBlock("P", 0, 0, poly),
                      DxfWriter().insert("P", 0, 0, 2, -1, 90).insert("P", 0, 0, 2, -1, 90).body());
        QCOMPARE(twice.paths().size(), 2);
        QCOMPARE(twice.paths()[0].size(), 3);
        // Drawing a block must leave its stored vertices untouched, or the second insertion would
        // differ from the first.
        QCOMPARE(twice.paths()[0], twice.paths()[1]);
        // Scaling comes before turning: (3, 0) becomes (6, 0) by the scale and (0, 6) by the
        // quarter turn. In the same way (3, 3) goes to (6, -3) and then to (3, 6).
        QVERIFY(near(twice.paths()[0][1], QPointF(0, 6), 1e-12));
        QVERIFY(near(twice.paths()[0][2], QPointF(3, 6), 1e-12));

        // A block that inserts itself stops seven levels deep.
        const DxfDrawing self = parseFile(
            ksamples::dxfBlock("S", 0, 0, DxfWriter().line(0, 0, 1, 0).insert("S", 1, 0).body()),
            DxfWriter().insert("S", 0, 0).body());
        QCOMPARE(self.paths().size(), 7);
        // Each level draws one line of length 1 and inserts the next level 1 further right, so
        // seven levels end at x = 7.
        QCOMPARE(self.bounds().right(), 7.0);

        // A VERTEX without POLYLINE draws nothing; an entity between vertices ends the
        // polyline early.
        const DxfDrawing cut = parseBody("0\nVERTEX\n10\n1\n20\n1\n0\nPOLYLINE\n70\n0\n"
                                         "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"
                                         "0\nPOINT\n0\nVERTEX\n10\n2\n20\n0\n0\nSEQEND\n");
        // The POINT closes the polyline after two vertices. The vertex at (2, 0) then belongs to
        // no polyline and is dropped like the one at the start.
        QCOMPARE(cut.paths().size(), 1);
        QCOMPARE(cut.paths().first(), QPolygonF({QPointF(0, 0), QPointF(1, 0)}));
    }

    void geometry()
    {
        const DxfDrawing circle = parseBody(DxfWriter().circle(0, 0, 5).body());
        QCOMPARE(circle.paths().size(), 1);
        const QPolygonF &ring = circle.paths().first();
        // The first and last points coincide, so there are 63 edges. That number is not divisible
        // by 4, so evenly spaced points would miss the quadrants checked below, which keep the
        // bounds at exactly 5.
        QCOMPARE(ring.size(), 64);
        QVERIFY(near(ring.first(), QPointF(5, 0)));
        QVERIFY(near(ring.last(), QPointF(5, 0), 1e-12));
        for (QPointF p : {QPointF(0, 5), QPointF(-5, 0), QPointF(0, -5)})
            QVERIFY(pathHas(ring, p));
        QCOMPARE(circle.circles().size(), 1);
        QCOMPARE(circle.circles().first().radius, 5.0);
        // A circle is listed with the circles alone and does not appear as a 360° arc too.
        QVERIFY(circle.arcs().isEmpty());
        QCOMPARE(circle.bounds(), QRectF(QPointF(-5, -5), QPointF(5, 5)));

        // The end angle is smaller than the start, so the arc runs through 0°: the sweep is 20 and
        // not -340, and (5, 0) is on the path.
        const DxfDrawing wrap = parseBody(DxfWriter().arc(0, 0, 5, 350, 10).body());
        QCOMPARE(wrap.paths().first().size(), 10);
        QVERIFY(pathHas(wrap.paths().first(), QPointF(5, 0)));
        QCOMPARE(wrap.arcs().size(), 1);
        QCOMPARE(wrap.arcs().first().sweep, 20.0);
        // Equal start and end angles mean a full turn, not an arc of zero length.
        const DxfDrawing full = parseBody(DxfWriter().arc(0, 0, 5, 30, 30).body());
        QCOMPARE(full.arcs().first().sweep, 360.0);

        // A closed square whose first edge bulges by 1: a half circle of 30 steps.
        const QList<std::array<double, 3>> square{{0, 0, 1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        const DxfDrawing bulged = parseBody(DxfWriter().lwpoly(square, true).body());
        QCOMPARE(bulged.paths().size(), 1);
        // The arc's 30 steps make 31 points including both ends. The three straight edges add (10,
        // 10), (0, 10) and the return to (0, 0).
        QCOMPARE(bulged.paths().first().size(), 31 + 3);
        QVERIFY(near(bulged.paths().first().last(), QPointF(0, 0), 1e-12));
        QCOMPARE(bulged.arcs().size(), 1);
        QVERIFY(std::abs(bulged.arcs().first().sweep - 180) < 1e-9);
        // A positive bulge runs counter-clockwise from (0, 0) to (10, 0), which takes the arc
        // below the edge, through (5, -5).
        QVERIFY(near(bulged.arcs().first().mid, QPointF(5, -5), 1e-9));
        QCOMPARE(bulged.segments().size(), 3);
        QList<std::array<double, 3>> back = square;
        back[0][2] = -1;
        const DxfArc other = parseBody(DxfWriter().lwpoly(back, true).body()).arcs().first();
        // With the sign reversed the curve lies above the edge. Arcs are kept counter-clockwise,
        // so this one starts at (10, 0), where the edge ends, and ends at (0, 0).
        QVERIFY(near(other.start, QPointF(10, 0), 1e-9));
        QVERIFY(near(other.mid, QPointF(5, 5), 1e-9));
        QVERIFY(near(other.end, QPointF(0, 0), 1e-9));

        // Three vertices: closed gives three edges back to the start, open two.
        const QList<std::array<double, 3>> tri{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
        // A closed path repeats its first point, so three vertices give four points. The segments
        // count edges and therefore stay at three.
        QCOMPARE(parseBody(DxfWriter().lwpoly(tri, true).body()).paths().first().size(), 4);
        QCOMPARE(parseBody(DxfWriter().lwpoly(tri, true).body()).segments().size(), 3);
        QCOMPARE(parseBody(DxfWriter().lwpoly(tri, false).body()).paths().first().size(), 3);

        // A spline with one fit point uses its control points; a half ellipse has 73 points.
        const DxfDrawing spline =
            parseBody("0\nSPLINE\n10\n0\n20\n0\n10\n5\n20\n5\n10\n9\n20\n0\n11\n1\n21\n1\n");
        // Three points are the control points; using the fit point would have left a path with a
        // single point.
        QCOMPARE(spline.paths().first().size(), 3);
        // The pieces of a spline are drawn but not offered as straight segments, so they do not
        // pass for real edges.
        QVERIFY(spline.segments().isEmpty());
        const DxfDrawing ellipse =
            parseBody("0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n41\n0\n42\n" +
                      DxfWriter::num(kPi) + "\n");
        QCOMPARE(ellipse.paths().first().size(), 73);
        // 73 points make 72 steps of 2.5°, so index 36 is the parameter 90°. The minor half axis
        // is 10 · 0.5 = 5, which puts that point at (0, 5).
        QVERIFY(near(ellipse.paths().first()[36], QPointF(0, 5), 1e-9));
    }

    void texts()
    {
        const DxfDrawing d =
            parseBody("0\nTEXT\n10\n0\n20\n0\n11\n10\n21\n4\n72\n5\n1\nmid\n"
                      "0\nTEXT\n10\n0\n20\n0\n11\n10\n21\n4\n72\n1\n1\ncentre\n"
                      "0\nTEXT\n10\n0\n20\n0\n11\n10\n21\n4\n72\n2\n73\n3\n40\n0\n1\nright\n"
                      "0\nMTEXT\n10\n1\n20\n1\n71\n5\n1\n{\\fArial;Ab\\U+00D8}\\P%%c10\n"
                      "0\nTEXT\n10\n0\n20\n0\n1\n   \n");
        // Five texts are written and four kept, because the last one holds nothing but spaces.
        QCOMPARE(d.texts().size(), 4);
        // Alignment 5 fits the text between its two points, so its position is their midpoint: (0,
        // 0) and (10, 4) give (5, 2). Centred text takes the second point itself.
        QCOMPARE(d.texts()[0].pos, QPointF(5, 2));
        QCOMPARE(d.texts()[0].alignX, 0.5);
        QCOMPARE(d.texts()[1].pos, QPointF(10, 4));
        QCOMPARE(d.texts()[1].alignX, 0.5);
        QCOMPARE(d.texts()[2].alignX, 1.0);
        // The value 3 in group 73 means top alignment, which is 1 on this scale. The same text has
        // a height of 0, raised to 0.1 in the next check.
        QCOMPARE(d.texts()[2].alignY, 1.0);
        QCOMPARE(d.texts()[2].height, 0.1);
        QCOMPARE(d.texts()[3].alignX, 0.5);
        QCOMPARE(d.texts()[3].alignY, 0.5);
        // The MTEXT goes through the cleaning too: font code and braces go, the escape and %%c
        // become Ø, and \P breaks the line. It has no height group and gets 2.5.
        QCOMPARE(d.texts()[3].text, QStringLiteral("Ab\u00D8\n\u00D810"));
        QCOMPARE(d.texts()[3].height, 2.5);

        // Inside an insertion scaled by 2 and turned, the height doubles and the turn adds.
        const DxfDrawing scaled =
            parseFile(ksamples::dxfBlock("T", 0, 0, DxfWriter().text(1, 0, 3, "x").body()),
                      DxfWriter().insert("T", 0, 0, 2, 2, 90).body());
        // The height 3 is doubled to 6. The INSERT gives its turn in degrees while the text stores
        // radians, so 90 becomes π/2, and (1, 0) moves to (2, 0) and then (0, 2).
        QCOMPARE(scaled.texts().first().height, 6.0);
        QVERIFY(std::abs(scaled.texts().first().rotation - kPi / 2) < 1e-12);
        QVERIFY(near(scaled.texts().first().pos, QPointF(0, 2), 1e-12));
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // The lower-case hex digits are accepted, while the second escape has two digits instead
        // of four and stays as it is.
        QTest::newRow("unicode") << "A\\U+00d8B\\U+12"
                                 << "A\u00D8B\\U+12";
        QTest::newRow("breaks") << "a\\Pb\\pc"
                                << "a\nb\nc";
        QTest::newRow("hard space") << "a\\~b"
                                    << "a b";
        // The three stacks use the three separators. Nothing stands between the last two, so their
        // results 3/4 and 5/6 run together as 3/45/6.
        QTest::newRow("stacks") << "\\S 1 ^ 2 ;x\\S3/4;\\S5#6;"
                                << "1/2x3/45/6";
        QTest::newRow("stack without end") << "\\S1/2 and more"
                                           << "\\S1/2 and more";
        QTest::newRow("codes") << "\\fArial|b1;\\H2.5x;\\C1;ok\\W0.8;"
                               << "ok";
        // The backslash of \L cuts the \H code short, so just the switch is removed and the rest
        // stays visible.
        QTest::newRow("code cut by a backslash") << "\\Hab\\L;x"
                                                 << "\\Hab;x";
        QTest::newRow("switches") << "\\Lu\\l\\Oo\\o\\Kk\\k"
                                  << "uok";
        QTest::newRow("braces") << "{a{b}}"
                                << "ab";
        QTest::newRow("percent") << "%%c10 %%D %%p0.1 %%uU %%%c"
                                 << "\u00D810 \u00B0 \u00B10.1 U %\u00D8";
        QTest::newRow("diameter signs") << "\u2205 8 \u2300 9"
                                        << "\u00D8 8 \u00D8 9";
        // The escape yields a backslash which, with the P after it, becomes a line break. A
        // scanner that treats decoded characters as finished text would fail this row.
        QTest::newRow("escape makes a code") << "\\U+005CP"
                                             << "\n";
        QTest::newRow("plain") << "nothing here"
                               << "nothing here";
    }
    void cleanText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(dxfCleanText(raw), clean);
        // The reference is held to the same rows, so the comparisons further down do not rest on
        // expressions that nothing has checked.
        QCOMPARE(cleanByTable(raw), clean);
    }

    void cleanTextMatchesTheTable()
    {
        // Every text of the samples, through the scanner and through the table's expressions.
        for (const QByteArray &file : {ksamples::bracketDxf(), ksamples::basePilarDxf(),
                                       ksamples::guardBracketDxf(), ksamples::flangeDxf()}) {
            // The lines are taken straight from the files, so codes, numbers and names pass
            // through both ways of cleaning as well as the texts.
            for (const QString &line : QString::fromUtf8(file).split(u'\n'))
                QCOMPARE(dxfCleanText(line), cleanByTable(line));
        }
        // In the reference the first \S opens the stack and the following ones are part of its
        // upper half. Of the 1001 marks 1000 therefore remain, followed by 1/2.
        const QString many = QStringLiteral("\\S").repeated(1000) + QStringLiteral("\\S1/2;");
        QCOMPARE(dxfCleanText(many), cleanByTable(many));
    }

    void fileDimensions()
    {
        const DxfDrawing d = parseBody(DxfWriter()
                                           .linearDim(0, 0, 100, 0, 0, 20)
                                           .linearDim(0, 0, 100, 0, 0, 30, 0, "<> H7")
                                           .linearDim(0, 0, 100, 0, 0, 40, 0, " ")
                                           .radialDim(3, 0, 0, 12, 0)
                                           .radialDim(4, 0, 0, 0, 6)
                                           .body());
        QCOMPARE(d.fileDims().size(), 5);
        const DxfFileDim &h = d.fileDims()[0];
        QCOMPARE(h.kind, 0);
        QCOMPARE(h.label, QStringLiteral("100"));
        QCOMPARE(h.value, 100.0);
        // The points a and b lie on the dimension line at y = 20 and not on the measured points at
        // y = 0. Along the axis the range still runs from 0 to 100.
        QCOMPARE(h.a, QPointF(0, 20));
        QCOMPARE(h.b, QPointF(100, 20));
        QCOMPARE(h.axis, QStringLiteral("x"));
        QCOMPARE(h.lo, 0.0);
        QCOMPARE(h.hi, 100.0);
        QVERIFY(h.isLinear());
        // The <> in the override stands for the measured value. An override of a single space, in
        // the next check, leaves the label empty.
        QCOMPARE(d.fileDims()[1].label, QStringLiteral("100 H7"));
        QCOMPARE(d.fileDims()[2].label, QString());
        // Kind 3 is a diameter between two opposite points and kind 4 a radius from the centre, so
        // distances of 12 and 6 become φ12 and R6.
        QCOMPARE(d.fileDims()[3].label, QStringLiteral("\u03C612"));
        QCOMPARE(d.fileDims()[3].kind, 3);
        QCOMPARE(d.fileDims()[4].label, QStringLiteral("R6"));
        QCOMPARE(d.fileDims()[4].kind, 4);

        // Angular: the label from group 42, the block's geometry drawn as dimension paths.
        const QByteArray arms = DxfWriter().line(0, 0, 20, 0).line(0, 0, 0, 20).body();
        const DxfDrawing angular = parseFile(ksamples::dxfBlock("*D2", 0, 0, arms),
                                             DxfWriter().angularDim("*D2", 0, 0, kPi / 2).body());
        QCOMPARE(angular.fileDims().size(), 1);
        QCOMPARE(angular.fileDims().first().label, QStringLiteral("90\u00B0"));
        QCOMPARE(angular.fileDims().first().kind, 2);
        // The two arms go to dimPaths and not to paths, which keeps the dimension's own lines
        // apart from the part's geometry.
        QCOMPARE(angular.dimPaths().size(), 2);
        QVERIFY(angular.paths().isEmpty());
        const DxfDrawing bare = parseFile(ksamples::dxfBlock("*D2", 0, 0, arms),
                                          DxfWriter().angularDim("*D2", 0, 0, -1).body());
        // With a value of -1 there is no label and no file dimension, but the block is still
        // drawn. isEmpty() does not count such dimension paths, so the drawing is empty while
        // dimPaths() holds two.
        QVERIFY(bare.isEmpty());
        QCOMPARE(bare.dimPaths().size(), 2);
        QVERIFY(bare.fileDims().isEmpty());

        // Inside an insertion scaled by 2 the value stays the block's own length.
        const DxfDrawing scaled = parseFile(
            ksamples::dxfBlock("D", 0, 0, DxfWriter().linearDim(0, 0, 50, 0, 0, 10).body()),
            DxfWriter().insert("D", 0, 0, 2, 2).body());
        QCOMPARE(scaled.fileDims().first().value, 50.0);
        // The points do follow the insertion: the end (50, 10) of the dimension line is doubled to
        // (100, 20).
        QCOMPARE(scaled.fileDims().first().b, QPointF(100, 20));
    }

    void fitAndNumbers()
    {
        const KDxfFit fit = KDxfFit::of(QRectF(0, 0, 100, 50), QSizeF(400, 300), 90);
        // These numbers match a margin of 75, a quarter of the view's height, and not the 90 asked
        // for: (400 - 150) / 100 = 2.5. The height has 150 - 125 = 25 to spare, half of which
        // makes oy 75 + 12.5 = 87.5.
        QCOMPARE(fit.k(), 2.5);
        QCOMPARE(fit.ox(), 75.0);
        QCOMPARE(fit.oy(), 87.5);
        // Drawing y grows upwards and view y downwards, so the vertical offset is taken from the
        // bottom of the view.
        QCOMPARE(fit.map(QPointF(0, 0)), QPointF(75, 300 - 87.5));
        for (QPointF p : {QPointF(0, 0), QPointF(33.5, -7), QPointF(100, 50)})
            QVERIFY(near(fit.unmap(fit.map(p)), p, 1e-9));
        // With a margin of 16 the width decides: (400 - 32) / 100 = 3.68 is smaller than (300 -
        // 32) / 50 = 5.36.
        QVERIFY(std::abs(KDxfFit::of(QRectF(0, 0, 100, 50), QSizeF(400, 300), 16).k() - 3.68) <
                1e-12);
        // One vertical line: centred horizontally, fitted to its height.
        const KDxfFit line = KDxfFit::of(QRectF(5, 0, 0, 100), QSizeF(400, 300), 16);
        // The bounds have no width, so a scale from the width would divide by zero. The height
        // alone sets the scale, and the line sits at half the view's width.
        QCOMPARE(line.ox(), 200.0);
        QCOMPARE(line.k(), (300.0 - 32) / 100);

        // Numbers have at most two decimals without trailing zeros, so 2.999 becomes 3, and a
        // value that rounds to zero loses its minus sign. The null text marks the value that is
        // tested separately.
        const QList<std::pair<double, const char *>> numbers{
            {12, "12"},       {12.5, "12.5"}, {7.5, "7.5"},    {0.125, "0.13"}, {12.25, "12.25"},
            {-3.25, "-3.25"}, {2.999, "3"},   {99.999, "100"}, {-0.004, "0"},   {1e300, nullptr}};
        for (const auto &[value, text] : numbers) {
            if (text)
                QCOMPARE(dxfFormatNumber(value), QString::fromLatin1(text));
        }
        const QString huge = dxfFormatNumber(1e300);
        // The number is written out in full, without an exponent, as 301 digits. Those after the
        // first are not zeros, since a double holds 1e300 approximately, so just the leading 1 is
        // compared.
        QCOMPARE(huge.size(), 301);
        QVERIFY(huge.startsWith(u'1'));
        QVERIFY(!dxfPaintFont().families().isEmpty());
    }

    void hostile()
    {
        // Arcs at absurd angles stay within one circle's points.
        const DxfDrawing far = parseBody(DxfWriter()
                                             .arc(0, 0, 5, 1e300, 1e300 + 1)
                                             .arc(0, 0, 5, 0, 1e9)
                                             .arc(0, 0, 5, -1e300, 1e300)
                                             .body() +
                                         "0\nARC\n10\n0\n20\n0\n40\n5\n50\nnan\n51\ninf\n");
        // The arc with a NaN start and an infinite end still gives a path, so there are four of
        // them for four arcs.
        QCOMPARE(far.paths().size(), 4);
        for (const QPolygonF &path : far.paths())
            QVERIFY2(path.size() <= 65, qPrintable(QString::number(path.size())));
        for (const DxfArc &arc : far.arcs())
            QVERIFY(arc.sweep > 0 && arc.sweep <= 360);

        // 1,000 insertions nested three deep: too big, and nothing of it is kept.
        DxfWriter level1;
        DxfWriter level2;
        DxfWriter top;
        // The three blocks and the top level multiply to 1000 · 1000 · 1000, a billion lines, from
        // a file with just three thousand insertions.
        for (int k = 0; k < 1000; ++k) {
            level1.insert("C", k, 0);
            level2.insert("B", 0, k);
            top.insert("A", k, k);
        }
        const DxfDrawing fan =
            parseFile(ksamples::dxfBlock("C", 0, 0, DxfWriter().line(0, 0, 1, 1).body()) +
                          ksamples::dxfBlock("B", 0, 0, level1.body()) +
                          ksamples::dxfBlock("A", 0, 0, level2.body()),
                      top.body());
        QVERIFY(fan.tooBig());
        QVERIFY(fan.isEmpty());
        QVERIFY(fan.paths().isEmpty());

        // A million "\S" without ';' clean to themselves (the table's result), in linear time.
        const QString stacks = QStringLiteral("\\S").repeated(1'000'000);
        QCOMPARE(dxfCleanText(stacks), stacks);

        // Non-finite coordinates are left out of their paths (as the television kit's reader
        // does): a path left with one point goes, and nothing of it widens the bounds.
        const DxfDrawing nan = parseBody("0\nLINE\n10\nnan\n20\n0\n11\n10\n21\n5\n" +
                                         DxfWriter().line(0, 0, 2, 2).body());
        QCOMPARE(nan.paths().size(), 1);
        QCOMPARE(nan.paths().first().first(), QPointF(0, 0));
        // The line's other end, (10, 5), is finite and would stretch the bounds to 10 by 5 if it
        // were counted before its path is dropped.
        QCOMPARE(nan.bounds(), QRectF(QPointF(0, 0), QPointF(2, 2)));
    }

    // The bytes of a file read as the text a UTF-8 decoder makes of the whole file: the same
    // drawing, with what each case shows.
    void bytesReadAsText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("paths");
        // The head stops right after the code of the text's value, so a row appends just the bytes
        // of that value and whatever follows it.
        const QByteArray head = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n10\n1\n20\n2\n1\n";
        const QPointF at(1, 2);
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF" + head + "A\n0\nENDSEC\n") << QStringList{"A"} << at << 0;
        // An unfinished character at the very end of the file disappears, while the same bytes
        // inside a value, two rows further down, become replacement characters.
        QTest::newRow("character cut short at the end")
            << QByteArray(head + "B\xE2\x82") << QStringList{"B"} << at << 0;
        QTest::newRow("four-byte character cut short at the end")
            << QByteArray(head + "B\xF0\x9F\x98") << QStringList{"B"} << at << 0;
        QTest::newRow("whole character at the end")
            << QByteArray(head + "B\xE2\x82\xAC") << QStringList{QString::fromUtf16(u"B\u20AC")}
            << at << 0;
        // Each invalid byte gives one U+FFFD here. The literal is split after \xFF because D is a
        // hex digit and would otherwise belong to the escape.
        QTest::newRow("no UTF-8 inside a value")
            << QByteArray(head + "C\xE2\x82\n0\nTEXT\n10\n1\n20\n2\n1\n\xFF"
                                 "D\xC0\xAF\n")
            << QStringList{QString::fromUtf16(u"C\uFFFD\uFFFD"),
                           QString::fromUtf16(u"\uFFFDD\uFFFD\uFFFD")}
            << at << 0;
        // The carriage return is dropped from the value but still separates the bytes around it.
        // Removing it before decoding would join them into the valid character U+2000 instead of
        // three replacements.
        QTest::newRow("carriage return inside a character")
            << QByteArray(head + "D\xE2\r\x80\x80\n0\nENDSEC\n")
            << QStringList{QString::fromUtf16(u"D\uFFFD\uFFFD\uFFFD")} << at << 0;
        // The wide, thin and no-break spaces around codes and numbers are ignored, so x reads as
        // 7.5. The text's own leading no-break space stays, since group 1 is not trimmed.
        QTest::newRow("unicode spaces trimmed")
            << QByteArray("0\nSECTION\n2\nENTITIES\n0\nTEXT\n\xE2\x80\x8A"
                          "10\xC2\xA0\n \xC2\xA0"
                          "7.5\xE3\x80\x80\n20\n2\n1\n\xC2\xA0"
                          "E\n0\nENDSEC\n")
            << QStringList{QString::fromUtf16(u"\u00A0E")} << QPointF(7.5, 2) << 0;
        // The bytes FF and FE differ, but both decode to U+FFFD, so the insertion finds that
        // block. With P, whose trailing no-break space is trimmed, this makes two paths.
        QTest::newRow("block names as text")
            << QByteArray(
                   "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n\xFF\n10\n0\n20\n0\n"
                   "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
                   "0\nBLOCK\n2\nP\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n2\n21\n2\n"
                   "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                   "0\nINSERT\n2\n\xFE\n10\n0\n20\n0\n0\nINSERT\n2\nP\xC2\xA0\n10\n0\n20\n0\n"
                   "0\nENDSEC\n")
            << QStringList{} << QPointF() << 2;
    }

    void bytesReadAsText()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(QPointF, at);
        QFETCH(int, paths);
        // The decoder drops a leading byte order mark and holds back a character that is still
        // unfinished at the end, which is why the cut rows expect a plain B.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder.decode(file);
        const DxfDrawing fromText = DxfDrawing::parse(decoded);
        const DxfDrawing fromBytes = DxfDrawing::parse(QByteArrayView(file));
        QStringList read;
        for (const DxfText &text : fromBytes.texts())
            read.append(text.text);
        QCOMPARE(read, texts);
        // A row without texts has no position to compare, and first() on its empty list would be
        // invalid.
        if (!texts.isEmpty())
            QCOMPARE(fromBytes.texts().first().pos, at);
        QCOMPARE(fromBytes.paths().size(), paths);
        // The checks above pin both parses to known results, and from here on they are compared
        // with each other, so an equal mistake in both could not pass unnoticed in the texts.
        QCOMPARE(fromBytes.paths(), fromText.paths());
        QCOMPARE(fromBytes.bounds(), fromText.bounds());
        QCOMPARE(fromBytes.texts().size(), fromText.texts().size());
        for (qsizetype k = 0; k < fromText.texts().size(); ++k) {
            QCOMPARE(fromBytes.texts()[k].text, fromText.texts()[k].text);
            QCOMPARE(fromBytes.texts()[k].pos, fromText.texts()[k].pos);
        }
        // The worker reads the file's bytes the same way.
        QCOMPARE(dxfLoad(file).drawing->paths(), fromBytes.paths());
    }

    void samples()
    {
        for (const char *name :
             {"drawings/base-pilar.dxf", "drawings/guard-bracket.dxf", "drawings/flange-f6.dxf"}) {
            const KDxfLoaded loaded = dxfLoad(sampleFile(QString::fromLatin1(name)));
            QVERIFY2(!loaded.drawing->isEmpty(), name);
            QVERIFY(!loaded.drawing->circles().isEmpty());
            QVERIFY(!loaded.drawing->fileDims().isEmpty());
        }
        const DxfDrawing plate = DxfDrawing::parse(QString::fromUtf8(ksamples::basePilarDxf()));
        // Anchor marks: the block's base point and the insertion's scale place them on the hole.
        QVERIFY(std::any_of(plate.paths().cbegin(), plate.paths().cend(), [](const QPolygonF &p) {
            // The mark is a line of two points, 12 long and centred on (40, 40). Ignoring the base
            // point or the scale would move or resize it.
            return p.size() == 2 && near(p[0], QPointF(34, 40), 1e-9) &&
                   near(p[1], QPointF(46, 40), 1e-9);
        }));
        QCOMPARE(plate.circles().size(), 5);
        QCOMPARE(plate.texts().size(), 2);
        QCOMPARE(plate.texts()[1].text, QStringLiteral("Furos 4x \u00D822 \nA36 1/2 galvanizado"));

        // Invalid UTF-8 is replaced, and the rest still reads.
        const KDxfLoaded broken =
            dxfLoad(ksamples::dxfEntities("0\nTEXT\n10\n0\n20\n0\n1\nA\xFF\xFE"
                                          "B\n"));
        QCOMPARE(broken.drawing->texts().size(), 1);
        // Each of the two invalid bytes becomes one U+FFFD and the B after them is kept. In the
        // literal above, the B is split off because it is a hex digit.
        QCOMPARE(broken.drawing->texts().first().text, QStringLiteral("A\uFFFD\uFFFDB"));
    }
};

// Fonts need a running QGuiApplication, which this macro creates when the test is built with Qt
// Gui, before any of the tests start.
QTEST_MAIN(TstDxfDrawing)
#include "tst_dxf_drawing.moc"
