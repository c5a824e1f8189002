/*
 * Checks, without a server or any widget, how loosely typed JSON about pieces, drawings and case
 * files becomes display text, colours and groups. A slot ending in `_data` fills a table, and the
 * slot with the same name before the suffix runs once per row, fetching the columns by name.
 * Column names and types must therefore match on both sides. The cases share no state, so their
 * order does not matter. Many rows feed members of the wrong kind, because the readers are
 * expected to take numbers as text, ignore stray entries and fall back to blanks.
 */
#include "test_support.h"

#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "screens/work_orders/model/piece_model.h"

#include <QTest>

namespace {

// The literal must be valid JSON with an object at the top, since the parse result is used without
// a check.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

} // namespace

class TstPieceModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the format: commas between thousands, at most one decimal, and an empty text
    // for whatever is not a finite number.
    void millimetres_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QByteArray("0") << "0";
        QTest::newRow("thousands") << QByteArray("12500") << "12,500";
        // Two decimals are rounded to one, so 1234.56 gives 1,234.6, while whole values such as
        // 12500 get no ".0".
        QTest::newRow("one decimal") << QByteArray("1234.56") << "1,234.6";
        QTest::newRow("text number") << QByteArray(R"("6000")") << "6,000";
        QTest::newRow("millions") << QByteArray("1234567") << "1,234,567";
        QTest::newRow("negative") << QByteArray("-1250") << "-1,250";
        QTest::newRow("not a number") << QByteArray(R"("abc")") << "";
        // A text conversion may well accept "inf" as a double, so this row holds the reader to
        // finite values and not just to readable ones.
        QTest::newRow("infinite text") << QByteArray(R"("inf")") << "";
        QTest::newRow("null") << QByteArray("null") << "";
    }
    void millimetres()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // Kept in a named variable because `finiteNum` takes a pointer, and the value has to live
        // until the call is done.
        const kjson::Value v = *kjson::parse(json);
        QCOMPARE(pieces::millimetres(kjson::finiteNum(&v)), text);
    }

    // Numbers given as text and as JSON numbers sort together by value: 1, 2, 9999, 10001 gives b,
    // a, f, d. Sorting as text would put "10001" before "2". The pieces without a usable number, c
    // and e, follow in the order they came, and the entries 7 and "junk" are dropped because they
    // are not objects. Since 10001 still comes before c, a missing number cannot be treated as a
    // large default such as 9999.
    void sortsNumberedPiecesFirstAndKeepsTheRestInOrder()
    {
        const kjson::Object answer = obj(
            R"({"ok":true,"pieces":[{"material_no":"2","name":"a"},{"material_no":"1","name":"b"},)"
            R"({"name":"c"},{"material_no":"10001","name":"d"},{"material_no":"x","name":"e"},)"
            R"({"material_no":9999,"name":"f"},7,"junk"]})");
        QStringList names;
        for (const kjson::Object &piece : pieces::readAnswer(answer))
            names << kjson::str(piece, "name");
        QCOMPARE(names, QStringList({"b", "a", "f", "d", "c", "e"}));
    }

    // `ok` has to be the boolean true, so the text "true" is refused. A list member of the wrong
    // kind fails the whole answer, even inside a single piece, unlike stray entries within
    // `pieces`, which are only skipped.
    void unusableAnswersFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("ok false") << QByteArray(R"({"ok":false,"pieces":[]})");
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"true","pieces":[]})");
        QTest::newRow("pieces not a list") << QByteArray(R"({"ok":true,"pieces":{}})");
        QTest::newRow("cut not a list") << QByteArray(R"({"ok":true,"pieces":[{"cut":"x"}]})");
        QTest::newRow("drawings not a list")
            << QByteArray(R"({"ok":true,"pieces":[{"drawings":3}]})");
    }
    void unusableAnswersFail()
    {
        QFETCH(QByteArray, json);
        // The result is cast away because only the throw matters. Another exception type would
        // fail the row too.
        QVERIFY_THROWS_EXCEPTION(PieceAnswerError,
                                 (void)pieces::readAnswer(kjson::parse(json)->as_object()));
    }

    // Absent and null both count as an empty list, in contrast to a member of the wrong kind,
    // which throws. The piece whose `cut` is null is still kept, hence the size of 1.
    void missingListsAreEmpty()
    {
        QVERIFY(pieces::readAnswer(obj(R"({"ok":true})")).isEmpty());
        const QList<kjson::Object> list =
            pieces::readAnswer(obj(R"({"ok":true,"pieces":[{"cut":null}]})"));
        QCOMPARE(list.size(), 1);
    }

    void offcutTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("reusable")
            << QByteArray(
                   R"({"bar_no":3,"standard_length_mm":6000,"rest_mm":1250,"reusable":true})")
            << "Bar #3 6,000 mm · left 1,250 mm · reusable";
        // A missing rest shows as a dash instead of dropping the part, and without `reusable`
        // there is no closing word.
        QTest::newRow("no rest") << QByteArray(R"({"bar_no":"2","standard_length_mm":9000})")
                                 << "Bar #2 9,000 mm · left —";
        // With neither number nor length the bar is named just "Bar". 80.25 is exact in binary, so
        // the row also fixes that a half rounds up to 80.3 and not to the even 80.2.
        QTest::newRow("scrap") << QByteArray(R"({"rest_mm":80.25,"reusable":false})")
                               << "Bar · left 80.3 mm · scrap";
        // A blank number counts as missing. `reusable` given as text is neither true nor false, so
        // the line ends without "reusable" or "scrap".
        QTest::newRow("reusable as text")
            << QByteArray(R"({"bar_no":" ","rest_mm":10,"reusable":"true"})") << "Bar · left 10 mm";
    }
    void offcutTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(pieces::offcutText(kjson::parse(json)->as_object(), PieceStrings("en")), text);
    }

    void instructionTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("text and note")
            << QByteArray(R"({"text":"Drill","note":"4 holes"})") << "Drill · 4 holes";
        QTest::newRow("name when no text") << QByteArray(R"({"name":"Chamfer"})") << "Chamfer";
        // Nothing is left of the note once the sync marker is taken out, so the separator must go
        // as well.
        QTest::newRow("marker only")
            << QByteArray(R"({"text":"Cut","note":"VelCAD sync:ABCD"})") << "Cut";
        // Only the marker and its code are cut. The words after it stay, trimmed, and the code may
        // be in lower case.
        QTest::newRow("marker removed")
            << QByteArray(R"({"text":"Cut","note":"VelCAD sync:ab12 keep burr down"})")
            << "Cut · keep burr down";
        // A note that the text already contains is not repeated.
        QTest::newRow("note already in text")
            << QByteArray(R"({"text":"Drill 4 holes","note":"4 holes"})") << "Drill 4 holes";
    }
    void instructionTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(pieces::procText(kjson::parse(json)->as_object()), text);
    }

    // Quantity and unit merge into one fact, so four members give three facts. A cut length of 0
    // is a real value and is shown as "0 mm", whereas "abc" is no number and its fact is left out,
    // which leaves only the grade.
    void factsOfAPiece()
    {
        const PieceStrings en("en");
        QList<pieces::Fact> facts = pieces::facts(
            obj(R"({"quantity":"4","unit":"pcs","size":"12 × 300","cut_length_mm":0})"), en);
        QCOMPARE(facts.size(), 3);
        QCOMPARE(facts.at(0).value, QStringLiteral("4 pcs"));
        QCOMPARE(facts.at(2).label, QStringLiteral("Cut length"));
        QCOMPARE(facts.at(2).value, QStringLiteral("0 mm"));
        facts = pieces::facts(obj(R"({"cut_length_mm":"abc","grade":"SS400"})"), en);
        QCOMPARE(facts.size(), 1);
        QCOMPARE(facts.at(0).label, QStringLiteral("Grade"));
        QCOMPARE(PieceRow::fromJson(obj(R"({"material_no":3,"mark":"B1","name":"Base plate"})"))
                     .drawingTitle,
                 QStringLiteral("No.3 B1 Base plate"));
        // An empty number shows as a dash, the same as a missing one.
        QCOMPARE(PieceRow::fromJson(obj(R"({"material_no":""})")).number, QStringLiteral("—"));
    }

    // The expected text holds number, mark, name, drawing title and material id, joined by bars in
    // that order.
    void readsAPieceRow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole piece")
            << QByteArray(R"({"material_no":" 3 ","mark":" B1 ","name":" Base plate ",
                "specification":"PL-9","material_id":"90"})")
            << QStringLiteral("3|B1|Base plate|No.3 B1 Base plate|90");
        // The name is blank after trimming, so the specification takes its place. The missing mark
        // leaves two spaces inside the title, which is trimmed only at its ends.
        QTest::newRow("a blank name falls back")
            << QByteArray(R"({"material_no":12,"name":"  ","specification":"H-150"})")
            << QStringLiteral("12||H-150|No.12  H-150|0");
        // The dash belongs to the number alone. The title uses the empty number and is trimmed
        // down to "No.".
        QTest::newRow("empty piece") << QByteArray("{}") << QStringLiteral("—|||No.|0");
        // Lists, objects and null read as blank, and a fractional id is cut, not rounded: 2.9
        // gives 2.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"material_no":[3],"mark":{"a":1},"name":null,"material_id":2.9})")
            << QStringLiteral("—|||No.|2");
    }

    void readsAPieceDrawing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a drawing")
            << QByteArray(R"({"name":" Base.pdf ","thumbnail_url":" t.png ","kind":" PDF "})")
            << QStringLiteral("Base.pdf|t.png|PDF");
        QTest::newRow("empty drawing") << QByteArray("{}") << QStringLiteral("||");
        // A number is accepted as a name and turned into text, while null and a list give empty
        // texts.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"name":7,"thumbnail_url":null,"kind":["dxf"]})")
            << QStringLiteral("7||");
    }

    void readsAPieceDrawing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PieceDrawing drawing = PieceDrawing::fromJson(obj(json.constData()));
        // Joining the fields lets one comparison cover them all, and a failure prints the complete
        // drawing.
        QCOMPARE(QStringList({drawing.name, drawing.thumbnailUrl, drawing.kind}).join(u'|'),
                 expected);
    }

    void readsAPieceRow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PieceRow row = PieceRow::fromJson(obj(json.constData()));
        QCOMPARE(QStringList({row.number, row.mark, row.name, row.drawingTitle,
                              QString::number(row.materialId)})
                     .join(u'|'),
                 expected);
    }

    // For "tl" the texts are Tagalog although `uiLang` reports "en", so the two must not be
    // derived from each other. An unknown language falls back to English, and an unknown key comes
    // back as itself.
    void pieceLanguages()
    {
        QCOMPARE(PieceStrings("tl").uiLang(), QStringLiteral("en"));
        QCOMPARE(PieceStrings("tl").t("scanned"), QStringLiteral("Na-scan na piyesa"));
        QCOMPARE(PieceStrings("jp").uiLang(), QStringLiteral("jp"));
        QCOMPARE(PieceStrings("fr").t("error"), QStringLiteral("Could not load"));
        QCOMPARE(PieceStrings("en").t("nope"), QStringLiteral("nope"));
    }

    // Names may be 34 characters long. Over that the extension goes first, and only if the rest is
    // still too long is the middle replaced: 11 characters, an ellipsis and the last 22 make 34
    // again.
    void drawingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortName");
        const QString long36 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        // Without ".pdf" 36 characters remain, still two too many, so L, M and N give way to the
        // ellipsis.
        QTest::newRow("36 + pdf") << long36 + ".pdf"
                                  << long36.left(11) + QStringLiteral("…") + long36.right(22);
        QTest::newRow("34 kept") << long36.left(34) << long36.left(34);
        // 30 characters and the extension make exactly 34, so nothing is dropped.
        QTest::newRow("34 with extension") << long36.left(30) + ".pdf" << long36.left(30) + ".pdf";
        // 37 characters are too many, but the 33 left without the extension fit and need no
        // ellipsis.
        QTest::newRow("extension dropped") << long36.left(33) + ".dxf" << long36.left(33);
        // Code points, not UTF-16 units: 36 emoji lose nothing in the middle of a pair.
        const QString emoji = QString::fromUtf8("😀").repeated(36);
        QTest::newRow("surrogates") << emoji
                                    << QString::fromUtf8("😀").repeated(11) + QStringLiteral("…") +
                                           QString::fromUtf8("😀").repeated(22);
    }
    void drawingNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shortName);
        QCOMPARE(drawingShortName(name), shortName);
    }

    // Both "ja-JP" and "jp" select Japanese, a region suffix as in "pt-BR" is accepted, and a
    // language without texts gets English.
    void drawingTextLanguages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("ja-JP") << "ja-JP" << QString::fromUtf8("図面が添付されていません");
        QTest::newRow("jp") << "jp" << QString::fromUtf8("図面が添付されていません");
        QTest::newRow("pt-BR") << "pt-BR" << QString::fromUtf8("Desenho não anexado");
        QTest::newRow("es") << "es"
                            << "No drawing attached";
    }
    void drawingTextLanguages()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QCOMPARE(DrawingTexts({}, lang).t("empty"), text);
        // A text supplied by the caller wins over the built-in one in each language, and is
        // trimmed.
        QCOMPARE(DrawingTexts(obj(R"({"empty":" Sem anexo "})"), lang).t("empty"),
                 QStringLiteral("Sem anexo"));
        QCOMPARE(DrawingTexts({}, lang).t("unknown_key"), QStringLiteral("unknown_key"));
    }

    // The kind is compared with its case, so "GLB" is not 3D.
    void drawingKinds()
    {
        QVERIFY(DrawingFile::fromJson(obj(R"({"kind":"glb"})")).is3d);
        QVERIFY(DrawingFile::fromJson(obj(R"({"kind":"cad3d"})")).is3d);
        QVERIFY(!DrawingFile::fromJson(obj(R"({"kind":"GLB"})")).is3d);
        // Without a usable list the hero drawing alone becomes the single file.
        QCOMPARE(WorkOrderDrawing::fromJson(obj(R"({"hero":{"id":1},"items":"x"})")).files.size(),
                 1);
        // With a list the hero is not added: the objects 2 and 4 count, and the bare 3 is skipped.
        QCOMPARE(
            WorkOrderDrawing::fromJson(obj(R"({"hero":{"id":1},"items":[{"id":2},3,{"id":4}]})"))
                .files.size(),
            2);
        QVERIFY(WorkOrderDrawing::fromJson(obj(R"({"items":[]})")).files.isEmpty());
    }

    void caseFileTones_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("color");
        QTest::newRow("dwg") << QByteArray(R"({"ext":"DWG"})") << QColor(0x1D, 0x4E, 0xD8);
        // The kind outranks the extension, so this file gets the blue of a drawing and not the red
        // of a PDF.
        QTest::newRow("dxf kind") << QByteArray(R"({"kind":"dxf","ext":"pdf"})")
                                  << QColor(0x1D, 0x4E, 0xD8);
        QTest::newRow("pdf") << QByteArray(R"({"ext":"pdf"})") << QColor(0xDC, 0x26, 0x26);
        QTest::newRow("stp") << QByteArray(R"({"ext":"stp"})") << QColor(0x7C, 0x3A, 0xED);
        QTest::newRow("image") << QByteArray(R"({"kind":"image","ext":"png"})")
                               << QColor(0x15, 0x80, 0x3D);
        QTest::newRow("other") << QByteArray(R"({"ext":"xlsx"})") << QColor(0x47, 0x55, 0x69);
    }
    void caseFileTones()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, color);
        QCOMPARE(gyoumuFileTone(kjson::parse(json)->as_object()).color, color);
    }

    void caseFileTextsAndGroups()
    {
        QCOMPARE(GyoumuFilesStrings("fr").t("none"), QStringLiteral("No files linked"));
        QCOMPARE(GyoumuFilesStrings("ja").t("none"), QString::fromUtf8("紐付けなし"));
        QCOMPARE(GyoumuFilesStrings("en").f("minutes", {{"n", "45"}}), QStringLiteral("45 min"));
        QCOMPARE(GyoumuFilesStrings("en").t("missing"), QStringLiteral("missing"));
        // Labels are compared after trimming, so files 1 and 3 share "Cutting". Groups stand in
        // the order their label is first met, and file 2, which has no label, forms a group with
        // an empty name between the others.
        const QList<kjson::Object> files = {obj(R"({"id":1,"process_label":" Cutting "})"),
                                            obj(R"({"id":2})"),
                                            obj(R"({"id":3,"process_label":"Cutting"})"),
                                            obj(R"({"id":4,"process_label":"Weld"})")};
        const auto groups = gyoumuGroupByProcess(files);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).first, QStringLiteral("Cutting"));
        QCOMPARE(groups.at(0).second.size(), 2);
        // Within a group the files keep their incoming order.
        QCOMPARE(kjson::integer(groups.at(0).second.at(1), "id"), 3);
        QCOMPARE(groups.at(1).first, QString());
        QCOMPARE(groups.at(2).first, QStringLiteral("Weld"));
    }
};

// The class is declared in a .cpp file, so its moc file has to be included after it for the slots
// to be found.
QTEST_MAIN(TstPieceModel)
#include "tst_piece_model.moc"
