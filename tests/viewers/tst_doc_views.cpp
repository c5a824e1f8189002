/*
 * Builds spreadsheets, CSV files and office documents in memory, opens them in the file viewer and
 * checks what it shows: sheet tabs, notices, column widths, the cell dialog, fallback messages and
 * extracted text. A viewer test hands open() a list of items and then steps through it with
 * next(), so its checks must stay in the order of that list. Widgets are looked up by type and
 * object name, and only those visible within their window count. The environment is built anew for
 * each test, so no viewer carries over. The last test leaves the viewer out and calls the readers
 * directly on the sample files.
 */
#include "../work_orders/wo_test_env.h"
#include "viewer_fixtures.h"

#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "viewers/viewer_doc_views.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The lambda holds its own copy of the bytes, so the item does not depend on the caller's array.
// The coroutine reads that copy through the lambda object, so a co_await added before the
// co_return would need the lambda to outlive the wait.
KViewerItem fixedItem(QByteArray bytes, const QString &name)
{
    return KViewerItem([bytes]() -> QCoro::Task<QByteArray> { co_return bytes; }, name, {});
}

// The texts of the visible labels `name` under `root`.
QStringList shownTexts(const QWidget *root, const char *name)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name))) {
        // isVisibleTo() asks whether the label would show if the window did, so labels on hidden
        // pages drop out whether or not the window itself is on screen.
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    return texts;
}

// The first visible T under `root`, or null when there is none, which lets tests use it both to
// fetch a widget and to check that it is absent. Without a name, any object name matches.
template <typename T>
T *shown(const QWidget *root, const QString &name = {})
{
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisibleTo(root->window()))
            return child;
    }
    return nullptr;
}

const char *const kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of the fixture's parts whose sheets are `sheets` (name, sheetData), in order.
QByteArray workbookOf(const QList<std::pair<QByteArray, QByteArray>> &sheets,
                      const QByteArray &cols = {})
{
    QByteArray book =
        QByteArray("<workbook xmlns=\"") + kNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
    QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QList<vfix::ZipFile> parts;
    for (int i = 0; i < sheets.size(); ++i) {
        // One number ties the three places together: the first sheet gets rId1 in the workbook,
        // the relationship rId1 with target worksheets/sheet1.xml, and the part
        // xl/worksheets/sheet1.xml. If they differ, the sheet's name no longer leads to its data.
        const QByteArray n = QByteArray::number(i + 1);
        book += "<sheet name=\"" + sheets.at(i).first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n +
                "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        // `cols` goes into every sheet ahead of sheetData, the place the format gives it.
        // sheetFailures() also uses it to pad a sheet with 41 MiB of spaces.
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                      QByteArray("<worksheet xmlns=\"") + kNs + "\">" + cols + "<sheetData>" +
                          sheets.at(i).second + "</sheetData></worksheet>"});
    }
    parts.append({"xl/workbook.xml", book + "</sheets></workbook>"});
    parts.append({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    return vfix::package(QStringLiteral("workbook"), parts);
}

// Rows 1 to `count`, each with a single inline string in column B, so the text needs no shared
// strings part. manyRows(2) gives B1 "cell B1" and B2 "cell B2"; a count of 0 gives no rows at
// all.
QByteArray manyRows(int count)
{
    QByteArray rows;
    for (int r = 1; r <= count; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"B" + QByteArray::number(r) +
                "\" t=\"inlineStr\"><is><t>cell B" + QByteArray::number(r) + "</t></is></c></row>";
    return rows;
}

} // namespace

class TstDocViews : public QObject {
    Q_OBJECT
private:
    // Dialogs and snack bars are looked up under this environment's window, not under the viewer.
    std::unique_ptr<WorkOrderTestEnv> m_env;

    // Returns as soon as the viewer exists, or null if it does not appear in time. The first item
    // may still be loading then, so tests wait for settled() before they look at anything.
    KFileViewerScreen *open(QList<KViewerItem> items)
    {
        kOpenViewer(std::move(items), 0, QStringLiteral("en"), {});
        if (!kWaitFor([&] { return m_env->viewer() != nullptr; }))
            return nullptr;
        return m_env->viewer();
    }
    // Moves to the next item and waits until it shows.
    void next(KFileViewerScreen *viewer)
    {
        // QVERIFY returns from this helper only: a timeout marks the test as failed, but the
        // caller's next lines still run.
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
    }

private Q_SLOTS:
    void init()
    {
        // The fixed size matters to the scrolling check in sheetsChipsAndNotices(), which needs 60
        // rows to be taller than the grid.
        m_env = std::make_unique<WorkOrderTestEnv>();
        m_env->window->resize(720, 860);
        m_env->navigator->resize(720, 860);
    }
    void cleanup() { m_env.reset(); }

    void sheetsChipsAndNotices()
    {
        // Lines numbered 0 to 5000 make 5,001, one over the row limit. Cutting the text at the
        // last "5000," drops the final line and leaves 0 to 4999, exactly 5,000, which must give
        // no notice.
        QByteArray longCsv;
        for (int i = 0; i < 5001; ++i)
            longCsv += QByteArray::number(i) + ",x\n";
        KFileViewerScreen *viewer = open({
            fixedItem(
                workbookOf({{"Jan", manyRows(60)}, {"Feb", manyRows(2)}, {"Mar", manyRows(40)}}),
                "three.xlsx"),
            fixedItem(workbookOf({{"Only", manyRows(3)}}), "one.xlsm"),
            fixedItem("nome;pre\xE7o\nport\xE3o;10\n", "latin1.csv"),
            fixedItem(longCsv, "long.csv"),
            fixedItem(longCsv.left(longCsv.lastIndexOf("5000,")), "exact.tsv"),
            fixedItem(workbookOf({{"Far", "<row r=\"6000\"><c r=\"A6000\"><v>1</v></c></row>"}}),
                      "far.xlsx"),
        });
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QVERIFY(!viewer->failed());
        auto *view = shown<SheetView>(viewer);
        QVERIFY(view);
        for (int i = 0; i < 3; ++i)
            QVERIFY(shown<QPushButton>(viewer, QStringLiteral("sheet-tab-%1").arg(i)));
        QVERIFY(!shown<QPushButton>(viewer, QStringLiteral("sheet-tab-3")));
        QVERIFY(shownTexts(viewer, "vw-hint-text").isEmpty()); // a workbook never says not_utf8
        SheetGrid *first = shown<SheetGrid>(viewer, QStringLiteral("sheet-grid-0"));
        QVERIFY(first);
        // The first grid is moved to its end so that the zero read from the third grid below
        // proves something: the scroll position does not carry over between sheets.
        first->verticalScrollBar()->setValue(first->verticalScrollBar()->maximum());
        QVERIFY(first->verticalScrollBar()->value() > 0);
        QTest::mouseClick(shown<QPushButton>(viewer, QStringLiteral("sheet-tab-2")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor(
            [&] { return shown<SheetGrid>(viewer, QStringLiteral("sheet-grid-2")) != nullptr; }));
        SheetGrid *third = shown<SheetGrid>(viewer, QStringLiteral("sheet-grid-2"));
        QCOMPARE(third->verticalScrollBar()->value(), 0);
        QCOMPARE(third->model()->rowCount(), 40);
        QVERIFY(shown<QPushButton>(viewer, QStringLiteral("sheet-tab-2"))->isChecked());
        // Sheets count from zero, as the tab names do, so Mar is 2.
        QCOMPARE(view->selected(), 2);

        next(viewer); // one sheet: no chips
        QVERIFY(shown<SheetGrid>(viewer, QStringLiteral("sheet-grid-0")));
        QVERIFY(!shown<QPushButton>(viewer, QStringLiteral("sheet-tab-0")));

        next(viewer); // CSV that is not UTF-8
        QCOMPARE(shownTexts(viewer, "vw-hint-text"),
                 QStringList({"The file is not UTF-8 and some characters may look wrong. Download "
                              "it to view correctly"}));
        // The byte E7 would have to be followed by continuation bytes in UTF-8, and "o" is not
        // one, so a replacement character stands in its place. The semicolon splits the line,
        // which puts this text in column 1.
        QCOMPARE(shown<SheetGrid>(viewer)->tab().at(0, 1)->value().text,
                 QStringLiteral("pre\uFFFDo"));

        next(viewer); // 5,001 lines
        QCOMPARE(shownTexts(viewer, "vw-hint-text"),
                 QStringList({"Showing only the first 5000 rows × 200 columns"}));
        next(viewer); // 5,000 lines
        QVERIFY(shownTexts(viewer, "vw-hint-text").isEmpty());
        QCOMPARE(shown<SheetGrid>(viewer)->model()->rowCount(), 5000);

        next(viewer); // only row 6000: the notice over "Empty"
        // Row 6000 lies beyond the rows that are kept, so nothing is left to draw, yet the user
        // must still learn that rows were cut. This is not a failure, and the fallback page stays
        // away.
        QCOMPARE(shownTexts(viewer, "vw-hint-text"),
                 QStringList({"Showing only the first 5000 rows × 200 columns"}));
        QCOMPARE(shownTexts(viewer, "sheet-empty"), QStringList({"Empty"}));
        QVERIFY(!viewer->failed());
    }

    void sheetFailures()
    {
        // The first two items differ in their leading bytes: all eight of them, with padding, are
        // reported as password protected, while seven alone are just a file that cannot be opened.
        // The last item declares 1,024 bytes for a much larger sheet, so the limit has to hold for
        // what is really inflated.
        KFileViewerScreen *viewer = open({
            fixedItem(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'),
                      "locked.xlsx"),
            fixedItem(QByteArray::fromHex("D0CF11E0A1B11A"), "seven.xlsx"),
            fixedItem(QByteArray(30 * 1000 * 1000, 'a'), "huge.csv"),
            fixedItem(vfix::withDeclaredSize(
                          workbookOf({{"Bomb", manyRows(1)}}, QByteArray(41 * 1024 * 1024, ' ')),
                          "xl/worksheets/sheet1.xml", 1024),
                      "bomb.xlsx"),
        });
        // Matched to the items above by position, so a new item needs its message at the same
        // index.
        const char *const messages[] = {
            "Password-protected files cannot be previewed", "Could not open the file",
            "File too large to preview on this device", "File too large to preview on this device"};
        // The bomb's sheet says 1 KB and inflates past 40 MiB.
        for (int i = 0; i < 4; ++i) {
            // The first item loads on opening; only the later ones need a step.
            if (i > 0)
                next(viewer);
            else
                QVERIFY(kWaitFor([&] { return viewer->settled(); }));
            QVERIFY(viewer->failed());
            QCOMPARE(shownTexts(viewer, "viewer-fallback-msg"),
                     QStringList({QString::fromUtf8(messages[i])}));
        }
    }

    void gridCellsAndDialog()
    {
        QByteArray rows;
        // Only rows 12 and 13 are in the file. F13 is there to stretch the grid to a sixth column,
        // one that `cols` does not mention.
        rows += "<row r=\"12\"><c r=\"A12\"><v>1.5</v></c><c r=\"B12\" "
                "t=\"inlineStr\"><is><t>Perfil U 100x50 galvanizado, 24 m</t></is></c></row>";
        const QByteArray cols =
            "<cols><col min=\"1\" max=\"1\" width=\"2\"/><col min=\"2\" max=\"2\" width=\"100\"/>"
            "<col min=\"3\" max=\"5\" width=\"20\"/></cols>";
        KFileViewerScreen *viewer = open({fixedItem(
            workbookOf({{"S", rows + "<row r=\"13\"><c r=\"F13\"><v>2</v></c></row>"}}, cols),
            "cells.xlsx")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        SheetGrid *grid = shown<SheetGrid>(viewer);
        QVERIFY(grid);
        QCOMPARE(grid->horizontalHeader()->sectionSize(0), 40);  // 2 characters, raised
        QCOMPARE(grid->horizontalHeader()->sectionSize(1), 360); // 100 characters, capped
        // One col element covers its whole range: columns 3 to 5 are C to E, indexes 2 to 4. Their
        // 20 characters fall between the two limits.
        for (int c : {2, 3, 4})
            QCOMPARE(grid->horizontalHeader()->sectionSize(c), 150);
        // F has no width in the file and gets the default.
        QCOMPARE(grid->horizontalHeader()->sectionSize(5), 96);
        QCOMPARE(grid->verticalHeader()->sectionSize(0), SheetGrid::kRowHeight);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
        // Indexes start at zero and sheet rows at one, so row 12 is index 11. The rows missing
        // before it still take their places in the grid.
        QCOMPARE(grid->model()->headerData(11, Qt::Vertical).toString(), QStringLiteral("12"));
        // A12 is a number and so sits to the right. The mask drops the vertical bits before the
        // comparison.
        QCOMPARE(Qt::Alignment(grid->model()->index(11, 0).data(Qt::TextAlignmentRole).toInt()) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);

        grid->tapCell(11, 2); // empty: nothing opens
        // Lets pending events run first, so that a dialog opened a moment later would be caught by
        // the check.
        kDrainEvents();
        QVERIFY(!shown<QLabel>(m_env->window.get(), QStringLiteral("sheet-cell-title")));
        // Emptied so that the text found later can only come from the copy button.
        QGuiApplication::clipboard()->clear();
        // visualRect() is in viewport coordinates, so the cell must be scrolled into view before
        // its centre can be clicked.
        grid->scrollTo(grid->model()->index(11, 1));
        const QRect cell = grid->visualRect(grid->model()->index(11, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(kWaitFor([&] {
            return shown<QLabel>(m_env->window.get(), QStringLiteral("sheet-cell-title"));
        }));
        QCOMPARE(shown<QLabel>(m_env->window.get(), QStringLiteral("sheet-cell-title"))->text(),
                 QStringLiteral("B12"));
        QTest::mouseClick(
            shown<QPushButton>(m_env->window.get(), QStringLiteral("sheet-cell-copy")),
            Qt::LeftButton);
        // Copying also closes the dialog; the clipboard is read once it has gone.
        QVERIFY(kWaitFor([&] {
            return !shown<QLabel>(m_env->window.get(), QStringLiteral("sheet-cell-title"));
        }));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Perfil U 100x50 galvanizado, 24 m"));
        QVERIFY(kWaitFor([&] { return KSnackBar::current(m_env->window.get()) != nullptr; }));
        QCOMPARE(KSnackBar::current(m_env->window.get())->text(), QStringLiteral("Copied"));
    }

    void officeText()
    {
        const QByteArray blankSlide =
            "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld/></"
            "p:sld>";
        KFileViewerScreen *viewer = open({
            fixedItem(vfix::package(QStringLiteral("document")), "Proposal.docx"),
            fixedItem(vfix::package(QStringLiteral("slides")), "Review.pptx"),
            fixedItem(vfix::zip({{"ppt/slides/slide1.xml", blankSlide}}), "blank.pptm"),
            fixedItem(vfix::zip({{"word/other.xml", "<x/>"}}), "hollow.docx"),
        });
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(shownTexts(viewer, "vw-hint-text"),
                 QStringList({"Text-only preview (layout differs from the original file)"}));
        QTextEdit *editor = shown<QTextEdit>(viewer, QStringLiteral("viewer-office"));
        QVERIFY(editor && editor->isReadOnly());
        QVERIFY(editor->textInteractionFlags() & Qt::TextSelectableByMouse);
        const QTextDocument *document = editor->document();
        // Finds a paragraph by its whole text, not by a part of it. No match gives an invalid
        // block, so validity is checked before the heading and body fonts are compared.
        const auto blockOf = [document](const QString &text) {
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                if (block.text() == text)
                    return block;
            }
            return QTextBlock();
        };
        const QTextBlock heading = blockOf(QStringLiteral("Scope"));
        const QTextBlock body = blockOf(QStringLiteral("Kept added"));
        QVERIFY(heading.isValid() && body.isValid());
        QVERIFY(heading.charFormat().font().pointSizeF() > body.charFormat().font().pointSizeF());
        QCOMPARE(blockOf(QStringLiteral("Revision B")).charFormat().font().pointSizeF(),
                 body.charFormat().font().pointSizeF());
        // A line break stays inside its paragraph.
        QVERIFY(blockOf(QStringLiteral("first line\u2028second\ttabbed")).isValid());
        QVERIFY(document->toPlainText().contains(QStringLiteral(" | middle | ")));
        // The whole text selects as one.
        editor->selectAll();
        QVERIFY(editor->textCursor().selectedText().contains(QStringLiteral("after control")));

        next(viewer);
        // All slides share one document, so their order is checked by position in its plain text.
        const QString slides =
            shown<QTextEdit>(viewer, QStringLiteral("viewer-office"))->document()->toPlainText();
        QVERIFY(slides.indexOf(QStringLiteral("Slide 1")) <
                slides.indexOf(QStringLiteral("Gate review")));
        QVERIFY(slides.indexOf(QStringLiteral("Slide 2")) <
                slides.indexOf(QStringLiteral("Slide 3")));
        QVERIFY(slides.indexOf(QStringLiteral("Slide 3")) < slides.indexOf(QStringLiteral("Last")));

        next(viewer);
        // A presentation that can be read but holds no text is "Empty", whereas the next item,
        // whose only listed part is word/other.xml, cannot be opened at all.
        QCOMPARE(shownTexts(viewer, "viewer-fallback-msg"), QStringList({"Empty"}));
        next(viewer);
        QCOMPARE(shownTexts(viewer, "viewer-fallback-msg"),
                 QStringList({"Could not open the file"}));
    }

    void sampleLibraryFilesRead()
    {
        // No viewer is involved, so a failure here points to the readers or the sample data rather
        // than to the widgets.
        const QString packages = kSampleDataDir() + QStringLiteral("/project_library/packages/");
        const SheetRead estimate =
            readXlsx(kSampleZipFolder(packages + QStringLiteral("Estimate.xlsx")));
        QVERIFY2(estimate.ok(), qPrintable(estimate.error));
        QCOMPARE(estimate.tabs.size(), 3);
        const OfficeRead proposal = readOfficeText(
            QStringLiteral("docx"), kSampleZipFolder(packages + QStringLiteral("Proposal.docx")));
        // ok() comes first, so a failed read stops the expression before page 0 is asked for.
        QVERIFY(proposal.ok() && !proposal.pages.at(0).blocks.isEmpty());
        const OfficeRead review = readOfficeText(
            QStringLiteral("pptx"), kSampleZipFolder(packages + QStringLiteral("Review.pptx")));
        QCOMPARE(review.pages.size(), 4);
    }
};

// Supplies main() with the application object the widgets need. The .moc include must follow
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstDocViews)
#include "tst_doc_views.moc"
