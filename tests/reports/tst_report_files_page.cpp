/*
 * Runs the report files page in a full window against a loopback server that knows the files of
 * one report. The tests open the page by its registered name, wait for its list to load, and then
 * follow a row into the viewer or add local files through the sheet. What is picked lives in the
 * page, and the strip of chips is rebuilt from it after each change. The server answers by query
 * value, so a wrong report or attachment number shows up as an empty list or a 404.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_files_page.h"
#include "viewers/file_viewer_screen.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {

class FixedPicker final : public KFilePicker {
public:
    // Handed back for any options; this picker does not record what it was asked.
    QStringList answer;
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return answer; }
};

// The bytes the workspace keeps for report 7's check notes: the document and its rendition.
const QByteArray kNotesDocx = QByteArrayLiteral("PK\x03\x04 guard check notes");
// Differs from the document's bytes, so comparing what arrives tells which of the two addresses
// was fetched.
const QByteArray kNotesPdf = QByteArrayLiteral("%PDF-1.4 guard check notes");

} // namespace

/// The report files page against a workspace that keeps five files of report 7 and none of
/// report 8.
class TstReportFilesPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    FixedPicker m_picker;

    // Makes the page through the registry, the way navigation by name does, with the report id as
    // its only value. The result is null if the name yields another class. The push is detached,
    // so the page is returned before its files have loaded and callers have to wait for rows, for
    // the empty state or for the end of loading.
    ReportFilesPage *open(qint64 id)
    {
        kjson::Object values;
        values["id"] = id;
        auto *page = qobject_cast<ReportFilesPage *>(
            KScreenRegistry::make(QStringLiteral("ReportFilesPage"), values));
        kDetach(KNav::instance().push(page), QStringLiteral("test"));
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        KLoopbackServer &server = *m_env->server;
        server.on(
            "GET", QStringLiteral("/api/mobile/files.php"), [](const KLocalHttpRequest &request) {
                // Only report 7 has files. Any other id gets a valid answer with an empty list,
                // which the page must not treat as a failure.
                if (request.queryValue(QStringLiteral("id")) != u"7")
                    return KScript::json(200, R"({"ok":true,"items":[]})");
                return KScript::json(200, kFixture(QStringLiteral("reports/report_files_7.json")));
            });
        server.on("GET", QStringLiteral("/api/mobile/file.php"),
                  [](const KLocalHttpRequest &request) {
                      // Only attachment 1 has contents here, so a wrong number in the address
                      // fails the byte comparison.
                      if (request.queryValue(QStringLiteral("att")) != u"1")
                          return KScript::json(404, R"({"error":"not_found"})");
                      return KScript::raw(200, "application/octet-stream", kNotesDocx);
                  });
        server.on("GET", QStringLiteral("/uploads/r/guard-check-notes.pdf"),
                  KScript::raw(200, "application/pdf", kNotesPdf));
        KFilePicker::setInstance(&m_picker);
    }
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    void reportFilesOpenInTheViewerRenditionFirst()
    {
        ReportFilesPage *page = open(7);
        QVERIFY(page);
        QVERIFY(kWaitFor([&] { return page->findChildren<RFileRow *>().size() == 5; }));
        QStringList names;
        for (RFileRow *row : page->findChildren<RFileRow *>()) {
            names.append(row->name());
            QVERIFY(row->opens());
            // Each row must show a formatted size; the unit depends on how large the file is.
            QVERIFY(row->sizeLine().endsWith(QStringLiteral(" B")) ||
                    row->sizeLine().endsWith(QStringLiteral(" KB")));
        }
        // The rows keep one fixed order, which the next step relies on when it takes the notes by
        // position.
        QCOMPARE(names,
                 (QStringList{"guard-crack.png", "guard-check-notes.docx", "guard-bracket-v2.step",
                              "guard-crack-close.png", "guard-after-fix.png"}));

        RFileRow *notes = page->findChildren<RFileRow *>().at(1);
        QTest::mouseClick(notes, Qt::LeftButton);
        KFileViewerScreen *viewer = nullptr;
        QVERIFY(
            kWaitFor([&] { return (viewer = qobject_cast<KFileViewerScreen *>(m_env->top())); }));
        // One attachment gives two items: the rendition, shown first, and the document itself.
        QCOMPARE(viewer->count(), 2);
        QCOMPARE(viewer->items()[0].name(), QStringLiteral("guard-check-notes.pdf"));
        QCOMPARE(viewer->items()[1].name(), QStringLiteral("guard-check-notes.docx"));
        // The rendition by its web address, the file itself through the report file endpoint.
        QCOMPARE(kAwait(viewer->items()[0].bytes()), kNotesPdf);
        QCOMPARE(kAwait(viewer->items()[1].bytes()), kNotesDocx);
        QCOMPARE(
            page->fileUrl(page->files().at(1)),
            QStringLiteral(
                "https://acme.brisel.test/api/mobile/file.php?kind=report&id=7&att=1&tenant=acme"));
    }

    void anotherReportHasNoFiles()
    {
        ReportFilesPage *page = open(8);
        QVERIFY(kWaitFor([&] {
            return page->findChild<QWidget *>(QStringLiteral("report-files-empty")) != nullptr;
        }));
        QVERIFY(page->findChildren<RFileRow *>().isEmpty());
        // An empty report has its own state, apart from that of a failed load.
        QVERIFY(!page->showsFailure());
    }

    void pickedFilesShowAsChipsUntilRemoved()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.png"));
        const QString second = dir.filePath(QStringLiteral("second.pdf"));
        // Both files hold picture bytes, also the one named .pdf. The checks below look only at
        // paths, names and counts.
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kPng(Qt::gray));
        }
        m_picker.answer = {first, second};
        ReportFilesPage *page = open(7);
        // The add button is pressed only after loading has ended, so the page is no longer being
        // filled while the sheet opens.
        QVERIFY(kWaitFor([&] { return !page->loadCycle().isLoading(); }));
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("report-files-add")),
                          Qt::LeftButton);
        QWidget *gallery = nullptr;
        // The sheet belongs to the window and not to the page, so the entry is searched from
        // there.
        QVERIFY(kWaitFor([&] {
            return (gallery =
                        m_env->window->findChild<QWidget *>(QStringLiteral("report-pick-gallery")));
        }));
        QTest::mouseClick(gallery, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return page->picked().size() == 2; }));
        // The strip follows the picked list with a delay, and there is none before the first pick;
        // hence the null check inside the wait.
        QVERIFY(kWaitFor([&] {
            auto *strip = page->findChild<RPickedStrip *>();
            return strip && strip->chips().size() == 2;
        }));
        QTest::mouseClick(page->findChild<RPickedStrip *>()->chips().at(0)->removeButton(),
                          Qt::LeftButton);
        // The list is compared without waiting: removal takes effect within the click. Removing
        // index 0 leaves the second file.
        QCOMPARE(page->picked(), (QList<RPickedFile>{RPickedFile::fromPath(second)}));
        // The old strip can linger for a moment after the rebuild, so the wait asks for exactly
        // one strip and for the right file on its only chip.
        QVERIFY(kWaitFor([&] {
            const QList<RPickedStrip *> strips = page->findChildren<RPickedStrip *>();
            return strips.size() == 1 && strips[0]->chips().size() == 1 &&
                   strips[0]->chips()[0]->file().name == u"second.pdf";
        }));
    }
};

QTEST_MAIN(TstReportFilesPage)
#include "tst_report_files_page.moc"
