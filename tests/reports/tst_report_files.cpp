/*
 * Drives the file handling of reports end to end: picking files through a sheet, showing them as
 * chips, listing a report's server files as rows, and opening or uploading them. Each test gets a
 * new window and loopback server from init, and the system picker is replaced by one with fixed
 * answers. Coroutines are started detached, and the test then waits on a flag or on a widget that
 * shows up, so checks come only after the awaited state is reached. Server traffic is judged from
 * the requests the loopback server recorded: path, query, host and Authorization header. Tests
 * that expect nothing to happen first let pending events run, since an early check would pass for
 * the wrong reason.
 */
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "screens/reports/report_files.h"
#include "viewers/file_viewer_screen.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {

// The parse result is dereferenced without a check, so the text must be a valid JSON object. The
// tests pass fixed literals only.
kjson::Object object(const char *text)
{
    return kjson::parse(QByteArray(text))->as_object();
}

/// Hands back fixed answers and remembers what it was asked.
class FixedPicker final : public KFilePicker {
public:
    // Set by a test before it clicks an entry of the sheet; choose() hands it back unchanged, even
    // when it holds addresses the code under test has to drop.
    QStringList answer;
    QList<KPickOptions> asked;
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        // Recorded before the answer is returned, so an empty list proves that the picker was
        // never reached.
        asked.append(options);
        co_return answer;
    }
};

// Runs pickReportFiles as a detached task and leaves the result where the test can see it. The
// list is written before the flag, so a test that waits for done may read out straight after. Both
// pointers refer to locals of the test, which must stay alive until done is set. If the awaited
// call threw, done would stay false and the wait of the test would fail.
QCoro::Task<void> pickInto(QWidget *context, QList<RPickedFile> *out, bool *done)
{
    *out = co_await pickReportFiles(context);
    *done = true;
}

// Keeps the order of the items, so one comparison checks the number, the names and which item
// comes first.
QStringList itemNames(const QList<KViewerItem> &items)
{
    QStringList names;
    for (const KViewerItem &item : items)
        names.append(item.name());
    return names;
}

// The QFile closes when the helper returns, so the bytes are on disk before the caller hands the
// path on. A file of the same name is overwritten.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

/// Picking files for a report, showing them as chips, the rows of a report's server files and
/// opening attachments in the viewer, against a loopback workspace.
class TstReportFiles : public QObject {
    Q_OBJECT
private:
    // Made anew in init and dropped in cleanup, so recorded requests and open screens never carry
    // over from one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Lives as long as the test object because KFilePicker keeps a plain pointer to it. It is
    // shared by the tests, which is why init empties both of its lists.
    FixedPicker m_picker;
    // One directory for the whole class: files written by one test are still there in the next.
    // The name gone.png must stay unwritten, since the upload test relies on it being absent.
    QTemporaryDir m_files;

    // Finds an entry of the sheet by object name anywhere under the window. It gives null while no
    // sheet is open, which is what the tests poll to learn that the sheet has appeared.
    QWidget *sheetEntry(const char *key) const
    {
        return m_env->window->findChild<QWidget *>(QString::fromLatin1(key));
    }

    QList<KLocalHttpRequest> requestsTo(const char *path) const
    {
        return m_env->server->requestsTo(QString::fromLatin1(path));
    }

private Q_SLOTS:
    void init()
    {
        // The extra host is the foreign address used by the rows of whereTheBytesComeFrom. Naming
        // it here lets the loopback server receive those requests too, so their headers can be
        // checked.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{QStringLiteral("cdn.brisel.test")});
        m_picker.answer.clear();
        m_picker.asked.clear();
        KFilePicker::setInstance(&m_picker);
    }
    void cleanup()
    {
        // Runs after a failed test as well, so no pointer to a picker is left registered,
        // including the one that aFailingPickerGivesNothing keeps on its stack.
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // The rows pin three rules: case does not matter (A.PDF, notes.DOC), only the last suffix
    // counts (a.pdf.exe is not a PDF), and pictures, unknown suffixes and names without one share
    // the plain file icon.
    void fileIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("pdf in capitals") << "A.PDF"
                                         << "picture_as_pdf";
        QTest::newRow("sheet") << "costs.xlsx"
                               << "table_chart";
        QTest::newRow("csv") << "list.csv"
                             << "table_chart";
        QTest::newRow("text") << "notes.md"
                              << "description";
        QTest::newRow("word") << "notes.DOC"
                              << "description";
        QTest::newRow("archive") << "photos.7z"
                                 << "archive";
        QTest::newRow("step drawing") << "x.STEP"
                                      << "architecture";
        QTest::newRow("dwg drawing") << "plan.dwg"
                                     << "architecture";
        QTest::newRow("no extension") << "README"
                                      << "insert_drive_file";
        QTest::newRow("picture") << "a.png"
                                 << "insert_drive_file";
        QTest::newRow("pdf only inside") << "a.pdf.exe"
                                         << "insert_drive_file";
    }
    void fileIcons()
    {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(fileIconName(name), icon);
        // The name alone could be right while nothing can be drawn for it, so the rendered icon is
        // checked as well.
        QVERIFY(!fileIcon(name, Qt::blue).isNull());
    }

    void sheetOffersPhotosAndFilesAndDismissingGivesNothing()
    {
        // Starts with a made-up entry, so the empty list at the end proves that the result was
        // really written and not just never touched.
        QList<RPickedFile> picked{{QStringLiteral("/x"), QStringLiteral("x")}};
        bool done = false;
        kDetach(pickInto(m_env->window.get(), &picked, &done), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return sheetEntry("report-pick-gallery") != nullptr; }));
        QCOMPARE(sheetEntry("report-pick-gallery")->accessibleName(),
                 QStringLiteral("Photos / images"));
        QCOMPARE(sheetEntry("report-pick-file")->accessibleName(), QStringLiteral("Files"));
        QStringList texts;
        // Collects the labels of the entry in child order: first its title, then the line of
        // examples below it.
        for (QLabel *label : sheetEntry("report-pick-file")->findChildren<QLabel *>())
            texts.append(label->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("Files"),
                                     QStringLiteral("PDF, Word, Excel, text, drawings…")}));
        // Dismissing has to complete the awaited pick with an empty list. If it left the task
        // hanging, done would never be set.
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kWaitFor([&] { return done; }));
        QVERIFY(picked.isEmpty());
        QVERIFY(m_picker.asked.isEmpty());
    }

    void choicesAskThePickerAndSkipAddressesThatAreNotLocal()
    {
        // The space makes sure that a name survives the way into a file address and back to a
        // path.
        const QString a = m_files.filePath(QStringLiteral("a b.png"));
        const QString c = m_files.filePath(QStringLiteral("c.pdf"));
        // Four answers of different form: a plain path, a web address, a local file given as an
        // address, and a content address. Only the first and the third name a local file, so two
        // of the four are expected back.
        m_picker.answer = {c, QStringLiteral("https://example.test/y.png"),
                           QUrl::fromLocalFile(a).toString(), QStringLiteral("content://media/1")};
        QList<RPickedFile> picked;
        bool done = false;
        kDetach(pickInto(m_env->window.get(), &picked, &done), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return sheetEntry("report-pick-gallery") != nullptr; }));
        QTest::mouseClick(sheetEntry("report-pick-gallery"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return done; }));
        // The order of the picker is kept, the file address is turned back into its path, and the
        // shown name is the last part of that path.
        QCOMPARE(picked, (QList<RPickedFile>{{c, QStringLiteral("c.pdf")},
                                             {a, QStringLiteral("a b.png")}}));
        QCOMPARE(m_picker.asked.size(), 1);
        QCOMPARE(m_picker.asked[0].kind, KPickOptions::Kind::Images);
        QVERIFY(m_picker.asked[0].multiple);
        // The filters are joined first because the pattern may stand in any entry of the list.
        QVERIFY(m_picker.asked[0].filters.join(' ').contains(QStringLiteral("*.png")));

        // pickInto only ever sets the flag to true. Without this reset the second wait would pass
        // at once, on the result of the first round.
        done = false;
        kDetach(pickInto(m_env->window.get(), &picked, &done), QStringLiteral("test"));
        // A count of one means that the first sheet is gone, so the entry found belongs to the new
        // sheet and the click does not land on the old one.
        QVERIFY(kWaitFor(
            [&] { return m_env->overlays()->count() == 1 && sheetEntry("report-pick-file"); }));
        QTest::mouseClick(sheetEntry("report-pick-file"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return done; }));
        QCOMPARE(m_picker.asked.size(), 2);
        QCOMPARE(m_picker.asked[1].kind, KPickOptions::Kind::Files);
        QVERIFY(m_picker.asked[1].multiple);
        // Files are offered through a single catch-all filter, unlike the gallery entry, which
        // narrows the choice to pictures.
        QCOMPARE(m_picker.asked[1].filters, QStringList{QStringLiteral("* (*)")});
    }

    void aFailingPickerGivesNothing()
    {
        class Broken final : public KFilePicker {
        public:
            QCoro::Task<QStringList> choose(KPickOptions) override
            {
                throw std::runtime_error("portal gone");
                // Never reached, but its co_return makes this function a coroutine. The exception
                // is therefore kept in the task and raised where it is awaited, not thrown out of
                // the call to choose() itself.
                co_return QStringList();
            }
        } broken;
        // Replaces the picker set by init for this test only; broken must live until the pick has
        // finished.
        KFilePicker::setInstance(&broken);
        QList<RPickedFile> picked{{QStringLiteral("/x"), QStringLiteral("x")}};
        bool done = false;
        kDetach(pickInto(m_env->window.get(), &picked, &done), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return sheetEntry("report-pick-file") != nullptr; }));
        QTest::mouseClick(sheetEntry("report-pick-file"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return done; }));
        QVERIFY(picked.isEmpty());
    }

    void stripShowsThumbnailsOrIconsAndReportsTheRemovedIndex()
    {
        const QString pdf = m_files.filePath(QStringLiteral("c.PDF"));
        const QString tiff = m_files.filePath(QStringLiteral("b.tiff"));
        const QString png = m_files.filePath(QStringLiteral("a.png"));
        const QString heic = m_files.filePath(QStringLiteral("d.HEIC"));
        writeFile(pdf, "%PDF-1.4");
        // Readable PNG bytes under a .tiff name. The chip is still expected to show the plain file
        // icon and no thumbnail, so decodable contents alone do not earn one.
        writeFile(tiff, kPng(Qt::green, QSize(64, 64)));
        writeFile(png, kPng(Qt::red, QSize(120, 60)));
        // A picture by name whose contents cannot be decoded: the chip has to settle on an icon
        // instead of waiting for a thumbnail for ever.
        writeFile(heic, "ftypheic but not a picture Qt reads");
        QList<int> removed;
        auto *strip = new RPickedStrip({RPickedFile::fromPath(pdf), RPickedFile::fromPath(tiff),
                                        RPickedFile::fromPath(png), RPickedFile::fromPath(heic)},
                                       [&removed](int index) { removed.append(index); });
        m_env->place(strip);
        const QList<RPickedTile *> chips = strip->chips();
        QCOMPARE(chips.size(), 4);
        // Icons and thumbnails are final only once a chip has settled, so all four are awaited
        // before any of them is compared.
        QVERIFY(kWaitFor([&] {
            return std::all_of(chips.begin(), chips.end(),
                               [](RPickedTile *c) { return c->settled(); });
        }));
        QCOMPARE(chips[0]->iconName(), QStringLiteral("picture_as_pdf"));
        QCOMPARE(chips[1]->iconName(), QStringLiteral("insert_drive_file"));
        QVERIFY(chips[1]->thumb().isNull());
        // The picture's own thumbnail, cut square from the middle of the wide picture.
        QCOMPARE(chips[2]->iconName(), QString());
        const QImage thumb = chips[2]->thumb();
        QCOMPARE(thumb.width(), thumb.height());
        // The pixel count may be larger than kThumb on a dense screen. The size divided by the
        // device pixel ratio is what has to match.
        QCOMPARE(thumb.deviceIndependentSize(), QSizeF(RPickedTile::kThumb, RPickedTile::kThumb));
        QCOMPARE(QColor(thumb.pixel(thumb.width() / 2, thumb.height() / 2)), QColor(Qt::red));
        // A picture this build cannot decode shows the plain-file icon.
        QCOMPARE(chips[3]->iconName(), QStringLiteral("insert_drive_file"));
        for (RPickedTile *chip : chips)
            QVERIFY(chip->width() <= RPickedTile::kMaxWidth);

        // The second chip has index 1, and exactly that number must reach the callback, once.
        QTest::mouseClick(chips[1]->removeButton(), Qt::LeftButton);
        QCOMPARE(removed, QList<int>{1});
        QCOMPARE(strip->chips().size(), 4); // the screen owns the list and rebuilds the strip

        // A strip without files takes no room at all, so a screen can keep it in its layout.
        RPickedStrip empty({}, [](int) {});
        QVERIFY(empty.chips().isEmpty());
        QCOMPARE(empty.heightForWidth(400), 0);
    }

    // A numeric size is formatted (2048 / 1024 gives "2.0 KB"), a size given as text is shown as
    // it came, and a missing or zero size gives no line. A row opens with url, native_url or
    // pdf_url, but not with native_pdf_url alone.
    void fileRows_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("sizeLine");
        QTest::addColumn<bool>("opens");
        QTest::newRow("size in bytes")
            << QByteArray("{\"name\":\"plan.STEP\",\"size\":2048,\"url\":\"/u/plan.STEP\"}")
            << QStringLiteral("2.0 KB") << true;
        QTest::newRow("size as text")
            << QByteArray("{\"name\":\"a.pdf\",\"size\":\"3 "
                          "MB\",\"native_url\":\"https://acme.brisel.test/f\"}")
            << QStringLiteral("3 MB") << true;
        QTest::newRow("no size") << QByteArray("{\"name\":\"a.pdf\",\"pdf_url\":\"/a.pdf\"}")
                                 << QString() << true;
        QTest::newRow("only a native rendition")
            << QByteArray("{\"name\":\"a.docx\",\"native_pdf_url\":\"/a.pdf\"}") << QString()
            << false;
        QTest::newRow("no address")
            << QByteArray("{\"name\":\"a.docx\",\"size\":0}") << QString() << false;
    }
    void fileRows()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, sizeLine);
        QFETCH(bool, opens);
        const kjson::Object map = kjson::parse(file)->as_object();
        auto *row = new RFileRow(ReportAttachment::fromJson(map));
        m_env->place(row);
        QCOMPARE(row->sizeLine(), sizeLine);
        QCOMPARE(row->opens(), opens);
        // The row and the attachment must agree, so that a row never looks tappable when its
        // attachment is not available.
        QCOMPARE(ReportAttachment::fromJson(map).available(), opens);
        if (!sizeLine.isEmpty()) {
            // A row with nothing but a name serves as the measure: the size line has to add height
            // to it. It is never placed in the window, so the test deletes it itself.
            auto *bare = new RFileRow(ReportAttachment::fromJson(object("{\"name\":\"a.pdf\"}")));
            QVERIFY(row->heightForWidth(400) > bare->heightForWidth(400));
            delete bare;
        }
    }

    void aRowThatCannotOpenIgnoresTaps()
    {
        auto *row = new RFileRow(ReportAttachment::fromJson(
            object("{\"name\":\"a.docx\",\"native_pdf_url\":\"/api/a.pdf\"}")));
        m_env->place(row);
        QTest::mouseClick(row, Qt::LeftButton);
        // Both calls give a wrongly started request or screen the time to show up before the test
        // claims that there is none.
        kDrainEvents();
        QVERIFY(kSettle());
        QVERIFY(m_env->server->requests().isEmpty());
        QVERIFY(!m_env->top());
    }

    void aRowOpensItsFileInTheViewer()
    {
        m_env->server->on("GET", "/api/mobile/file.php",
                          KScript::raw(200, "application/pdf", "%PDF-1.4"));
        auto *row = new RFileRow(ReportAttachment::fromJson(
            object("{\"name\":\"plan.pdf\",\"size\":2048,\"native_url\":\"/"
                   "api/mobile/file.php?kind=report&id=7&att=2\"}")));
        m_env->place(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(
            kWaitFor([&] { return qobject_cast<KFileViewerScreen *>(m_env->top()) != nullptr; }));
        QVERIFY(kWaitFor([&] { return !requestsTo("/api/mobile/file.php").isEmpty(); }));
        const KLocalHttpRequest request = requestsTo("/api/mobile/file.php").first();
        // The address already has a query, so the tenant is joined to its end and the existing
        // parameters keep their order.
        QCOMPARE(request.rawQuery, QByteArray("kind=report&id=7&att=2&tenant=acme"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
    }

    // Only the last suffix is replaced, so a.b.docx becomes a.b.pdf. A name without a suffix gets
    // one added, and an empty name gives just ".pdf".
    void pdfNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("office file") << "notes.docx"
                                     << "notes.pdf";
        QTest::newRow("no extension") << "notes"
                                      << "notes.pdf";
        QTest::newRow("two dots") << "a.b.docx"
                                  << "a.b.pdf";
        QTest::newRow("empty") << ""
                               << ".pdf";
    }
    void pdfNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, pdf);
        QCOMPARE(reportPdfName(name), pdf);
    }

    void theRenditionComesFirstWithTheBearerOnTheOwnHost()
    {
        m_env->server->on("GET", "/uploads/r/notes.pdf",
                          KScript::raw(200, "application/pdf", "%PDF-1.4 notes"));
        openReportAttachment(m_env->window.get(),
                             ReportAttachment::fromJson(object(
                                 "{\"name\":\"notes.docx\",\"url\":\"/uploads/r/notes.docx\", "
                                 "\"pdf_url\":\"/uploads/r/notes.pdf\",\"size\":\"12\"}")));
        KFileViewerScreen *viewer = nullptr;
        // The cast is assigned inside the condition, so once the wait succeeds viewer points at
        // the screen that was found.
        QVERIFY(
            kWaitFor([&] { return (viewer = qobject_cast<KFileViewerScreen *>(m_env->top())); }));
        QCOMPARE(itemNames(viewer->items()), (QStringList{"notes.pdf", "notes.docx"}));
        QCOMPARE(viewer->index(), 0);
        QCOMPARE(viewer->items()[1].size(), 0); // a size given as text counts as none
        QVERIFY(kWaitFor([&] { return !requestsTo("/uploads/r/notes.pdf").isEmpty(); }));
        const KLocalHttpRequest request = requestsTo("/uploads/r/notes.pdf").first();
        // This address has no query of its own, so the tenant is all there is.
        QCOMPARE(request.rawQuery, QByteArray("tenant=acme"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
    }

    // An empty kind means that the plan is expected to name none. The path column is where the
    // request must arrive, which for a workspace picture is not the address in the attachment.
    void whereTheBytesComeFrom_data()
    {
        QTest::addColumn<QByteArray>("attachment");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<QString>("kind");
        QTest::newRow("native before web")
            << QByteArray("{\"name\":\"a.step\",\"native_url\":\"/api/mobile/"
                          "file.php?att=1\",\"url\":\"/uploads/r/a.step\"}")
            << "/api/mobile/file.php" << QByteArray("acme.brisel.test") << true << "";
        QTest::newRow("another host gets no bearer")
            << QByteArray(
                   "{\"name\":\"x.pdf\",\"url\":\"https://cdn.brisel.test/x.pdf\",\"is_pdf\":true}")
            << "/x.pdf" << QByteArray("cdn.brisel.test") << false << "KFileKind.pdf";
        QTest::newRow("picture of the workspace through the media endpoint")
            << QByteArray("{\"name\":\"shot.png\",\"url\":\"/uploads/r/shot.png\"}")
            << "/api/mobile/brisel/v1/media.php" << QByteArray("acme.brisel.test") << true
            << "KFileKind.image";
        // The name has no suffix here, so the kind can only come from the viewer field.
        QTest::newRow("picture elsewhere as it is")
            << QByteArray("{\"name\":\"shot\",\"url\":\"https://cdn.brisel.test/"
                          "shot\",\"viewer\":\"image\"}")
            << "/shot" << QByteArray("cdn.brisel.test") << false << "KFileKind.image";
    }
    void whereTheBytesComeFrom()
    {
        QFETCH(QByteArray, attachment);
        QFETCH(QString, path);
        QFETCH(QByteArray, host);
        QFETCH(bool, bearer);
        QFETCH(QString, kind);
        m_env->server->on("GET", path, KScript::raw(200, "application/octet-stream", "bytes"));
        const QList<KViewerItem> items = reportAttachmentItems(
            ReportAttachment::fromJson(kjson::parse(attachment)->as_object()));
        QCOMPARE(items.size(), 1);
        QCOMPARE(kAwait(items[0].bytes()), QByteArray("bytes"));
        // One request and no more: the first address chosen has to be the right one, with no
        // second attempt behind it.
        QCOMPARE(m_env->server->requests().size(), 1);
        const KLocalHttpRequest request = m_env->server->requests().first();
        QCOMPARE(request.path, path);
        // Only the start is compared, as the header may carry a port after the host.
        QVERIFY(request.header("Host").startsWith(host));
        QCOMPARE(request.hasHeader("Authorization"), bearer);
        const KViewerPlan plan = kAwait(items[0].plan());
        QCOMPARE(plan.kind ? kFileKindText(*plan.kind) : QString(), kind);
        QVERIFY(!plan.webUrl.isEmpty());
        // The plan never carries headers, not even for the rows whose own request was sent with
        // the bearer.
        QVERIFY(plan.headers.isEmpty());
    }

    void nothingToOpenPushesNothing()
    {
        // An address that is present but empty counts as no address.
        openReportAttachment(
            m_env->window.get(),
            ReportAttachment::fromJson(object("{\"name\":\"a.docx\",\"native_pdf_url\":\"\"}")));
        QVERIFY(reportAttachmentItems(ReportAttachment::fromJson(object("{\"name\":\"a\"}")))
                    .isEmpty());
        kDrainEvents();
        QVERIFY(!m_env->top());
        // A native rendition alone still opens as the PDF.
        QCOMPARE(itemNames(reportAttachmentItems(ReportAttachment::fromJson(
                     object("{\"name\":\"a.docx\",\"native_pdf_url\":\"/p\"}")))),
                 QStringList{"a.pdf"});
    }

    void pickedFilesTravelUnderTheirNameOnly()
    {
        const QString path = m_files.filePath(QStringLiteral("on-disk.png"));
        // The tail looks like a boundary line and holds a zero byte. Its length of 12 is given
        // explicitly because a plain C string would end at that zero.
        const QByteArray bytes = kPng(Qt::blue, QSize(8, 8)) + QByteArray("\r\n--tail\0end", 12);
        writeFile(path, bytes);
        KMultipartForm form;
        form.addField(QStringLiteral("subject"), QStringLiteral("Guard"));
        // The shown name differs from the name on disk and contains a quote and a line break,
        // which would break the part header if written as they are.
        RPickedFile{path, QStringLiteral("a\"b\r\n.png")}.addTo(form, QStringLiteral("photos[]"));
        m_env->server->on("POST", "/api/mobile/brisel/v1/report_submit.php",
                          KScript::json(200, "{\"ok\":true}"));
        kAwait(KApi::instance().postMultipart(KConfig::reportSubmit(), form));
        const KLocalHttpRequest request =
            m_env->server->lastTo(QStringLiteral("/api/mobile/brisel/v1/report_submit.php"))
                .value();
        const QByteArray body = request.body;
        // One part for the subject field and one for the file.
        QCOMPARE(body.count("Content-Disposition"), 2);
        // The quote becomes %22, the carriage return %0D and the line feed %0A, which keeps the
        // header on one line.
        QVERIFY(body.contains("name=\"photos[]\"; filename=\"a%22b%0D%0A.png\"\r\n"));
        QVERIFY(body.contains(bytes));
        // The local directory must not travel with the upload.
        QVERIFY(!body.contains(m_files.path().toUtf8()));

        // A file that went away fails the upload itself, before anything is sent.
        KMultipartForm gone;
        RPickedFile::fromPath(m_files.filePath(QStringLiteral("gone.png"))).addTo(gone, "photos[]");
        // Forgets the upload that worked, so the empty list at the end speaks for the failed one
        // alone.
        m_env->server->clearRequests();
        const std::exception_ptr error =
            kAwaitError(KApi::instance().postMultipart(KConfig::reportSubmit(), gone));
        // Has to come before the rethrow, which needs an exception to be there.
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const KApiError &failure) {
            // Status 0 goes with a failure that has no server answer behind it.
            QCOMPARE(failure.status(), 0);
            QCOMPARE(failure.code(), QStringLiteral("upload_failed"));
        }
        QVERIFY(m_env->server->requests().isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// slots to be found and run.
QTEST_MAIN(TstReportFiles)
#include "tst_report_files.moc"
