/*
 * Runs the whole drive screen against a scripted local server: loading, sorting, searching,
 * opening, uploading, renaming and deleting, along with the pure functions behind them and the
 * log's totals. Reads go by GET to one path and writes by POST to another, so a test can count
 * each kind by itself. Most screen tests call openDrive(), start an action as a detached
 * coroutine, answer its dialogs through press() and wait until `writing` is false. They then
 * compare the screen's state, the snack text and the requests. Writes change the shown listing
 * from the server's answer, which is why many checks look at rows after a POST.
 */
#include "core/json_read.h"
#include "screen_test_env.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "desktop/file_drop.h"
#include "screens/pages/drive_log_screen.h"
#include "screens/pages/drive_name_dialog.h"
#include "screens/pages/drive_screen.h"
#include "screens/pages/drive_state.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/search_field.h"
#include "viewers/pdf_preview_page.h"

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/drive_page.php");
const QString kAction = QStringLiteral("/api/mobile/brisel/v1/drive_action.php");

// Dereferences the parse result unchecked, so the text must be valid JSON with an object at the
// top.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// A row of the drive as a listing reads it.
area::pages::DriveEntry entryOf(const QByteArray &json)
{
    return area::pages::DriveEntry::fromJson(obj(json));
}

/// The rows of a listing's `entries`.
QList<area::pages::DriveEntry> entriesOf(const QByteArray &json)
{
    return area::pages::DriveListing::fromJson(obj("{\"entries\":" + json + "}")).entries;
}

/// A label table as the drive's page reads its `labels`.
area::pages::DriveLabels textsOf(const QByteArray &json)
{
    // The value is named because textMap wants its address, which must stay valid during the call.
    const kjson::Value labels = *kjson::parse(json);
    return kjson::textMap(&labels);
}

/// A day's filing log as its page reads it.
area::pages::DriveLogPage logOf(const kjson::Object &log)
{
    return area::pages::DriveLogPage::fromJson(log);
}

// Kept as JSON text because it is used in two ways: uiAnswer() splices it into a page answer and
// textsOf() parses it alone. The `%s` in the delete question is replaced by the file's name.
const QByteArray kLabels =
    "{\"velmar_drive_upload_complete\":\"Uploaded\",\"velmar_drive_failed\":\"Failed\","
    "\"velmar_drive_fs_exists\":\"Name taken\",\"velmar_drive_fs_failed\":\"Could not\","
    "\"velmar_drive_ctx_delete\":\"Delete\",\"velmar_drive_ctx_delete_confirm\":\"Delete %s?\","
    "\"velmar_drive_ctx_rename\":\"Rename\",\"velmar_drive_upload_start\":\"Send\"}";

// `extra` is pasted in after a comma, so it must hold at least one complete member and no comma at
// its end. Passing it replaces the default, so a test that still needs editing has to repeat
// `can_edit` itself.
QByteArray uiAnswer(const QByteArray &extra = "\"can_edit\":true")
{
    return "{\"schema\":\"brisel-drive/1\",\"title\":\"Drive\",\"labels\":" + kLabels + "," +
           extra + "}";
}

/// The query of a request without the client's own parameters.
QString queryOf(const KLocalHttpRequest &request)
{
    return KScreenTestEnv::ownQuery(request);
}

/// Files of `sizes` bytes in a temporary folder, named f0, f1, …
QList<RPickedFile> filesOf(const QTemporaryDir &dir, const QList<qint64> &sizes)
{
    QList<RPickedFile> out;
    for (int i = 0; i < sizes.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(sizes[i], 'x'));
        out.append(RPickedFile::fromPath(path));
    }
    return out;
}

// Gives a real one-page document, since the viewer has to open what the server sends.
QByteArray pdfBytes()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // Leaving the block destroys the painter and then the writer, which completes the PDF
        // before the bytes are returned.
        QPdfWriter writer(&out);
        QPainter painter(&writer);
        painter.drawText(60, 120, QStringLiteral("plan"));
    }
    return bytes;
}

/// An answer that names a file in its content disposition.
KScript attachment(const QByteArray &type, const QByteArray &body)
{
    KScript script = KScript::raw(200, type, body);
    script.headers.append(
        std::pair<QByteArray, QByteArray>("Content-Disposition", "attachment; filename=\"f\""));
    return script;
}

} // namespace

/// The company drive: its loads, rows, opening and saving, uploads, edits and the log's totals.
class TestDriveScreen : public QObject {
    Q_OBJECT
private:
    // Replaced before each test function and each data row, so requests, overlays and handlers
    // never reach the next one.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Answer to requests that are neither the page nor a listing, such as download and preview. It
    // lasts as long as the test object, so a test that replaces it also changes it for those that
    // run later.
    KScript m_file = attachment("application/zip", "PK\x05\x06" + QByteArray(18, '\0'));

    // Registers the answers, places the screen and returns once its first load has ended, whether
    // that load succeeded or failed. The environment takes the screen, and tests use the pointer
    // until cleanup().
    DriveScreen *openDrive(const QByteArray &ui, const QByteArray &listing,
                           const QString &path = QString())
    {
        // `ui` and `listing` are copied because the handler outlives this call. The file answer is
        // read through `this` at each request, so a test may change it after the screen is open.
        m_env->server->on("GET", kPage, [this, ui, listing](const KLocalHttpRequest &request) {
            const QString action = request.queryValue(QStringLiteral("action"));
            if (action == u"ui")
                return KScript::json(200, ui);
            if (action == u"tree" || action == u"search")
                return KScript::json(200, listing);
            return m_file;
        });
        auto *screen = new DriveScreen(QString(), path);
        m_env->place(screen);
        kWaitFor([&] { return !screen->state().loading; });
        kDrainEvents();
        return screen;
    }

    /// Presses the button `name` of the dialog on screen.
    bool press(const QString &name)
    {
        QPushButton *button = nullptr;
        // Dialogs open after an await, so the button may not be there yet. The pointer is reset on
        // each try, because a button found earlier may have been deleted or hidden in the
        // meantime.
        kWaitFor([&] {
            button = nullptr;
            for (QPushButton *one : m_env->window->findChildren<QPushButton *>(name))
                if (one->isVisible())
                    button = one;
            return button != nullptr;
        });
        // Running out of time gives false, so wrapping the call in QVERIFY stops the test here
        // instead of at a null pointer.
        if (!button)
            return false;
        button->click();
        return true;
    }

private Q_SLOTS:
    // At 1200 pixels the screen uses its table layout; the test for the list layout narrows the
    // window first.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 800)); }
    void cleanup()
    {
        // The chooser is set globally and may refer to locals of the test that installed it, so it
        // is removed before the next test can call it.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    // Each value is used both as a size and as a time in seconds. Times are shown nine hours ahead
    // of UTC, so 1023 seconds, or 17 minutes 3 seconds, read 09:17.
    void sizesAndTimes_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("time");
        // Zero is a real size but no real time, hence "0 B" beside a dash.
        QTest::newRow("0") << QByteArray("0") << "0 B"
                           << "—";
        QTest::newRow("1") << QByteArray("1") << "1 B"
                           << "1970-01-01 09:00 JST";
        QTest::newRow("1023") << QByteArray("1023") << "1023 B"
                              << "1970-01-01 09:17 JST";
        // A number sent as text counts for both columns: 1536 bytes are 1.5 KB, and 1536 seconds
        // are 25 minutes 36 seconds.
        QTest::newRow("1536") << QByteArray("\"1536\"") << "1.5 KB"
                              << "1970-01-01 09:25 JST";
        QTest::newRow("64 MiB") << QByteArray("67108864") << "64.0 MB"
                                << "1972-02-17 02:21 JST";
        // TB is the largest unit, so 1024^5 becomes 1024.0 TB instead of moving up once more. As a
        // time it is out of range.
        QTest::newRow("1024^5") << QByteArray("1125899906842624") << "1024.0 TB"
                                << "—";
        // A negative size gives the dash, unlike a text that is no number, which counts as 0 in
        // the two rows below.
        QTest::newRow("negative") << QByteArray("-5") << "—"
                                  << "—";
        QTest::newRow("empty") << QByteArray("\"\"") << "0 B"
                               << "—";
        QTest::newRow("word") << QByteArray("\"x\"") << "0 B"
                              << "—";
        // A fractional size is rounded to whole bytes, while a fractional time is not accepted.
        QTest::newRow("1.5") << QByteArray("1.5") << "2 B"
                             << "—";
        // Still an ordinary size, 7.9 TB, but too large for a time, so the two columns have
        // different upper limits.
        QTest::newRow("past the calendar") << QByteArray("8639999967601") << "7.9 TB"
                                           << "—";
        QTest::newRow("2024-03-05 05:07 UTC") << QByteArray("1709615220") << "1.6 GB"
                                              << "2024-03-05 14:07 JST";
    }
    // A missing time must look the same as an unusable one.
    void sizesAndTimes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, size);
        QFETCH(QString, time);
        const area::pages::DriveEntry entry =
            entryOf("{\"size\":" + value + ",\"mtime\":" + value + "}");
        QCOMPARE(drv::sizeText(entry.size), size);
        QCOMPARE(drv::modifiedText(entry.modified), time);
        QCOMPARE(drv::modifiedText(entryOf("{}").modified), QStringLiteral("—"));
    }

    // Column 0 sorts by name and column 1 by size; the last argument asks for ascending order.
    void sortingAndNames()
    {
        // The data mixes upper and lower case, a size given as text and a folder with an
        // unreadable size, so each of these must be handled by the sorting.
        const QList<area::pages::DriveEntry> entries =
            entriesOf("[{\"name\":\"beta\",\"size\":5},{\"name\":\"Docs\",\"is_dir\":true},{"
                      "\"name\":\"Alpha\",\"size\":9},\n                "
                      "{\"name\":\"Old\",\"is_dir\":true,\"size\":\"x\"},{\"name\":\"alpha2\","
                      "\"size\":\"7\"}]");
        const auto names = [](const QList<area::pages::DriveEntry> &rows) {
            QStringList out;
            for (const area::pages::DriveEntry &row : rows)
                out.append(row.name);
            return out;
        };
        // Case is ignored, which puts alpha2 between Alpha and beta.
        QCOMPARE(names(drv::sorted(entries, 0, true)),
                 (QStringList{"Docs", "Old", "Alpha", "alpha2", "beta"}));
        // Falling sizes are 9, 7 and 5, with "7" read as a number. The two folders stay in front
        // in both directions.
        QCOMPARE(names(drv::sorted(entries, 1, false)),
                 (QStringList{"Docs", "Old", "Alpha", "alpha2", "beta"}));
        QCOMPARE(names(drv::sorted(entries, 1, true)),
                 (QStringList{"Docs", "Old", "beta", "alpha2", "Alpha"}));
        // A slash or colon becomes an underscore, so the name stays a single path part. A name of
        // dots and a missing name have different replacements.
        QCOMPARE(drv::fileName(entryOf("{\"name\":\"a/b:c.PDF\"}")), QStringLiteral("a_b_c.PDF"));
        QCOMPARE(drv::fileName(entryOf("{\"name\":\"..\"}")), QStringLiteral("brisel-file"));
        QCOMPARE(drv::fileName(entryOf("{}")), QStringLiteral("BRISEL"));
        // The ending is compared without regard to case. A name without an ending cannot be
        // previewed, nor can a folder, even one called p.png.
        QVERIFY(drv::previewable(entryOf("{\"name\":\"a/b:c.PDF\"}")));
        QVERIFY(drv::isPdf(entryOf("{\"name\":\"a/b:c.PDF\"}")));
        QVERIFY(drv::previewable(entryOf("{\"name\":\"x.JPeG\"}")));
        QVERIFY(!drv::previewable(entryOf("{\"name\":\"README\"}")));
        QVERIFY(!drv::previewable(entryOf("{\"name\":\"p.png\",\"is_dir\":true}")));
    }

    // 67108864 bytes are 64 MiB, which serves both as the default and as the upper bound: the page
    // can lower the limit but not raise it. Fractions are cut off and negative numbers become 0.
    void uploadLimit_data()
    {
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<qint64>("cap");
        QTest::newRow("absent") << QByteArray("{}") << qint64(67108864);
        QTest::newRow("larger") << QByteArray("{\"upload_max_bytes\":100000000}")
                                << qint64(67108864);
        QTest::newRow("truncated") << QByteArray("{\"upload_max_bytes\":1000.9}") << qint64(1000);
        QTest::newRow("negative") << QByteArray("{\"upload_max_bytes\":-3}") << qint64(0);
        // A limit of the wrong type yields no value at all, which differs from a missing one. The
        // -1 is this test's own mark for that and cannot clash, since negative limits become 0.
        QTest::newRow("a text") << QByteArray("{\"upload_max_bytes\":\"10\"}") << qint64(-1);
    }
    void uploadLimit()
    {
        QFETCH(QByteArray, ui);
        QFETCH(qint64, cap);
        const kjson::Object model = obj(ui);
        QCOMPARE(drv::uploadCap(&model).value_or(-1), cap);
    }

    // Shows which words win: a label for the error code, then the general label for failed writes,
    // then the app's common text.
    void writeErrors()
    {
        const area::pages::DriveLabels labels = textsOf(kLabels);
        const auto text = [&](std::exception_ptr error) {
            return drv::writeError(error, labels, 0);
        };
        // The code in the answer's body picks `velmar_drive_fs_exists`; the server's own message
        // is not shown.
        QCOMPARE(text(std::make_exception_ptr(KApiError(QStringLiteral("server words"), 409,
                                                        QStringLiteral("erro_409"), {},
                                                        obj("{\"error\":\"fs_exists\"}")))),
                 QStringLiteral("Name taken"));
        // Without a code in the body the general `fs_failed` label is used, again in place of the
        // server's words.
        QCOMPARE(text(std::make_exception_ptr(
                     KApiError(QStringLiteral("server words"), 500, QStringLiteral("x")))),
                 QStringLiteral("Could not"));
        QCOMPARE(text(std::make_exception_ptr(drv::WriteFailure("write_failed"))),
                 QStringLiteral("Could not"));
        // With an empty label table the common error text is left as the last resort.
        QCOMPARE(drv::writeError(std::make_exception_ptr(drv::WriteFailure("write_failed")), {}, 0),
                 S::t(QStringLiteral("common_error")));
        // The size message is built from the limit in the third argument, which is 0 here and so
        // reads "0 B".
        QCOMPARE(text(std::make_exception_ptr(drv::WriteFailure("file_too_large"))),
                 QStringLiteral("Each file can be up to 0 B."));
    }

    // afterEdit() works on a listing and returns a new one, so the starting rows serve for all the
    // cases here.
    void editsPatchTheListing()
    {
        const QList<area::pages::DriveEntry> listing = entriesOf(
            "[{\"name\":\"a.txt\",\"path\":\"docs/a.txt\",\"size\":12,\"mtime\":99},\n             "
            "   {\"name\":\"c.txt\",\"path\":\"docs/c.txt\"}]");
        // The old row is taken out and the renamed one added at the end, which is why index 0 is
        // now c.txt. Size and time come from the old row, while name and path come from the
        // server's answer.
        QList<area::pages::DriveEntry> renamed =
            drv::afterEdit(listing, QStringLiteral("fs_rename"), QStringLiteral("docs/a.txt"),
                           listing[0], QStringLiteral("docs/b.txt"), QString());
        QCOMPARE(renamed.size(), 2);
        QCOMPARE(renamed[0].path, QStringLiteral("docs/c.txt"));
        QCOMPARE(renamed[1].name, QStringLiteral("b.txt"));
        QCOMPARE(renamed[1].path, QStringLiteral("docs/b.txt"));
        QCOMPARE(renamed[1].size, 12.0);
        QCOMPARE(renamed[1].modified, 99);
        // The flag marks a change that the server has confirmed but the listing may not show yet;
        // open() treats such rows differently.
        QVERIFY(renamed[1].awaitingMirror);

        // A new folder has no earlier row to copy, so it starts with size 0 and no time.
        const QList<area::pages::DriveEntry> made =
            drv::afterEdit(listing, QStringLiteral("fs_mkdir"), QStringLiteral("docs"),
                           std::nullopt, QStringLiteral("docs/2025"), QString());
        QCOMPARE(made.size(), 3);
        QVERIFY(made[2].folder);
        QCOMPARE(drv::sizeText(made[2].size), QStringLiteral("0 B"));
        QCOMPARE(drv::modifiedText(made[2].modified), QStringLiteral("—"));
        // The last argument is the active search. "2025" does not contain "inv", so the new folder
        // must not appear among the hits and the count stays at 2.
        QCOMPARE(drv::afterEdit(listing, QStringLiteral("fs_mkdir"), QStringLiteral("docs"),
                                std::nullopt, QStringLiteral("docs/2025"), QStringLiteral("inv"))
                     .size(),
                 2);
        // The match ignores case: "INVoices" contains "inv", so this folder is added and the count
        // becomes 3.
        QCOMPARE(drv::afterEdit(listing, QStringLiteral("fs_mkdir"), QStringLiteral("docs"),
                                std::nullopt, QStringLiteral("docs/INVoices"),
                                QStringLiteral("inv"))
                     .size(),
                 3);
        // A delete removes the row and never adds one, whatever path the answer names.
        const QList<area::pages::DriveEntry> deleted =
            drv::afterEdit(listing, QStringLiteral("fs_delete"), QStringLiteral("docs/a.txt"),
                           listing[0], QStringLiteral("docs/a.txt"), QString());
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted[0].path, QStringLiteral("docs/c.txt"));
    }

    // Opens a drive whose right to edit is the text "true". Only a JSON true grants it, so the
    // editing controls stay hidden.
    void loadsThePageThenTheFolder()
    {
        DriveScreen *screen =
            openDrive(uiAnswer("\"can_edit\":\"true\""),
                      "{\"entries\":[{\"name\":\"Docs\",\"path\":\"Docs\",\n                       "
                      "                     \"is_dir\":true},\"junk\"]}");
        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kPage);
        // The page comes first and the folder second, with an empty path for the top of the drive.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(queryOf(sent[0]), QStringLiteral("workspace=drive&action=ui"));
        QCOMPARE(queryOf(sent[1]), QStringLiteral("workspace=drive&action=tree&path="));
        // The listing also holds a bare string, which is skipped without failing the rows around
        // it.
        QCOMPARE(screen->state().entries.size(), 1);
        QVERIFY(!screen->canEdit());
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("drive-new-folder"))->isHidden());
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("drive-upload"))->isHidden());
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("drive-menu-0")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("drive-table")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("drive-hero")));
        // A drop on a drive that may not be written to is refused with a word.
        const QTemporaryDir dir;
        // deliver() returns true because the screen does accept the drop; the refusal comes
        // afterwards as a snack.
        QVERIFY(KFileDrop::instance().deliver(filesOf(dir, {3})));
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("drive_upload_denied")));
        // Waits for things to calm down, so an upload started by mistake would show up in the
        // count that follows.
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAction).size(), 0);
    }

    // Below a certain width the rows become a list and the hero area disappears, while the section
    // tabs remain.
    void narrowWindowsShowAList()
    {
        // Both sizes are set before the screen is made, so its first layout already sees the
        // narrow width.
        m_env->window->resize(600, 800);
        m_env->navigator->resize(600, 800);
        DriveScreen *screen = openDrive(
            uiAnswer("\"sections\":[{\"key\":\"inbox\",\"label\":\"In\"},{\"key\":\"structure\"}]"),
            "{\"entries\":[{\"name\":\"a.pdf\",\"path\":\"a.pdf\",\"size\":2048,\"mtime\":1}]}");
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("drive-list")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("drive-hero")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("drive-tabs")));
        // After the replacement the expected text is "2.0 KB  1970-01-01 09:00 JST": 2048 bytes
        // with one decimal, and second 1 shown nine hours ahead of UTC.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("drive-row-sub"))->text(),
                 QStringLiteral("2 KB  1970-01-01 09:00 JST").replace("2 KB", "2.0 KB"));
    }

    // The answer arrives with status 200 but names another schema version, so it counts as a
    // failed load.
    void anotherSchemaFailsTheLoad()
    {
        DriveScreen *screen =
            openDrive("{\"schema\":\"brisel-drive/2\",\"can_edit\":true}", "{\"entries\":[]}");
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->state().ui);
        QCOMPARE(screen->state().errorText.value_or(QString()),
                 S::t(QStringLiteral("common_error")));
        // The folder is not requested after a rejected page, and `can_edit` from that answer has
        // no effect because `ui` stays unset.
        QCOMPARE(m_env->server->requestsTo(kPage).size(), 1);
    }

    // The earlier request is answered last. Its rows must not replace those of the folder opened
    // after it.
    void onlyTheLastNavigationIsShown()
    {
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("action")) == u"ui")
                return KScript::json(200, uiAnswer());
            const QString path = request.queryValue(QStringLiteral("path"));
            // The row is named after the requested path, so the rows themselves tell which answer
            // is on screen.
            const QByteArray listing = "{\"entries\":[{\"name\":\"" + path.toUtf8() + "\"}]}";
            return path == u"slow" ? KScript::json(200, listing).withDelay(300)
                                   : KScript::json(200, listing);
        });
        auto *screen = new DriveScreen(QString(), QString());
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return !screen->state().loading; }));
        screen->navigate(QStringLiteral("slow"));
        screen->navigate(QStringLiteral("fast"));
        QVERIFY(kWaitFor([&] { return !screen->state().loading; }));
        // The fast answer has already ended the loading, so this wait is needed for the 300 ms
        // answer to arrive and be ignored.
        QVERIFY(kSettle());
        // value(0) gives an empty entry when there are no rows, so a failure shows as a wrong name
        // and not as a crash.
        QCOMPARE(screen->state().entries.value(0).name, QStringLiteral("fast"));
    }

    // A search covers the whole drive even when started inside a folder, and clearing it returns
    // to that folder.
    void searchAsksTheWholeDrive()
    {
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            const QString action = request.queryValue(QStringLiteral("action"));
            if (action == u"ui")
                return KScript::json(200, uiAnswer());
            if (action == u"tree")
                return KScript::json(200, "{\"entries\":[{\"name\":\"x\",\"path\":\"Docs/x\"}]}");
            QByteArray hits = "[";
            // Builds 500 identical hits, with a comma before each except the first, to match the
            // full page announced by `limited`.
            for (int i = 0; i < 500; ++i)
                hits += (i ? "," : "") + QByteArray("{\"name\":\"inv\",\"path\":\"A/inv\"}");
            return KScript::json(200, "{\"limited\":true,\"entries\":" + hits + "]}");
        });
        auto *screen = new DriveScreen(QString(), QStringLiteral("Docs"));
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return !screen->state().loading; }));
        m_env->server->clearRequests();
        screen->searchField()->setText(QStringLiteral(" inv "));
        // Setting the text does not start a search, so the signal is sent by hand as the field
        // would send it on submit.
        Q_EMIT screen->searchField()->submitted(screen->searchField()->text());
        QVERIFY(kWaitFor([&] { return screen->state().entries.size() == 500; }));
        kDrainEvents();
        // The blanks around the word are gone, and the query carries no path although the screen
        // stands in Docs.
        QCOMPARE(queryOf(m_env->server->requestsTo(kPage).last()),
                 QStringLiteral("workspace=drive&action=search&q=inv"));
        // `limited` means that there may be more hits than were sent, so the count is shown as a
        // lower bound.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("drive-limited"))->text(),
                 QStringLiteral("≥ 500"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("drive-row-path")));
        QCOMPARE(screen->findChild<QToolButton *>(QStringLiteral("drive-path-0"))->text(),
                 QStringLiteral("› Docs"));
        m_env->server->clearRequests();
        // Clearing the field loads the folder again from the server instead of bringing back old
        // rows.
        screen->searchField()->clearAction()->trigger();
        QVERIFY(kWaitFor([&] { return screen->state().entries.size() == 1; }));
        QCOMPARE(queryOf(m_env->server->requestsTo(kPage).last()),
                 QStringLiteral("workspace=drive&action=tree&path=Docs"));
    }

    // Covers the outcomes of open(): saving a file, saving a folder as an archive, a notice for a
    // pending row and walking into a folder.
    void openingPreviewsSavesOrWalksIn()
    {
        DriveScreen *screen = openDrive(uiAnswer(), "{\"entries\":[]}");
        QStringList suggested;
        // Stands in for the save dialog, notes the suggested name and answers with an empty path,
        // so the test can go on without writing a file.
        kSetSaveTargetChooser([&](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            suggested.append(name);
            co_return QString();
        });
        m_env->server->clearRequests();
        // README has no ending that can be previewed, so opening it turns into a download.
        kAwait(screen->open(entryOf("{\"name\":\"README\",\"path\":\"README\"}"), false));
        QCOMPARE(queryOf(m_env->server->requestsTo(kPage).last()),
                 QStringLiteral("workspace=drive&action=download&path=README"));
        // The second argument asks for saving, so the folder is fetched as an archive and offered
        // as Docs.zip instead of being entered.
        kAwait(
            screen->open(entryOf("{\"name\":\"Docs\",\"path\":\"Docs\",\"is_dir\":true}"), true));
        // A save without a chosen path ends quietly: there is no message, and `writing` is lowered
        // again so that later actions are not blocked.
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(suggested, (QStringList{"README", "Docs.zip"}));
        QVERIFY(!screen->state().writing);

        // A pending row only says the change is confirmed.
        m_env->server->clearRequests();
        // `_awaitingMirror` is the JSON form of the pending mark. Such a row is not requested from
        // the server at all.
        kAwait(screen->open(entryOf("{\"name\":\"n\",\"path\":\"n\",\"_awaitingMirror\":true}"),
                            false));
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("drive_write_confirmed")));
        QCOMPARE(m_env->server->requestsTo(kPage).size(), 0);

        // A folder walks in.
        kAwait(
            screen->open(entryOf("{\"name\":\"Docs\",\"path\":\"Docs\",\"is_dir\":true}"), false));
        QVERIFY(kWaitFor([&] { return !screen->state().loading; }));
        QCOMPARE(screen->state().path, QStringLiteral("Docs"));
    }

    // The row's name and path differ, which shows which one is used where.
    void aPdfIsPreviewedUnderItsSafeName()
    {
        DriveScreen *screen = openDrive(uiAnswer(), "{\"entries\":[]}");
        // Replaced after openDrive(), which works because the handler reads this member at each
        // request.
        m_file = attachment("application/pdf", pdfBytes());
        m_env->server->clearRequests();
        kDetach(screen->open(entryOf("{\"name\":\"a/b:c.PDF\",\"path\":\"x/a.pdf\"}"), false),
                QStringLiteral("test"));
        KPdfPreviewPage *page = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (page = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        // The request uses the row's path unchanged, and the action is preview, not download.
        QCOMPARE(queryOf(m_env->server->requestsTo(kPage).first()),
                 QStringLiteral("workspace=drive&action=preview&path=x/a.pdf"));
        // The viewer gets the row's name with its separators replaced, not the "f" from the
        // answer's header.
        QCOMPARE(page->fileName(), QStringLiteral("a_b_c.PDF"));
    }

    // A section with the key `log` that is marked native opens as a screen of the app, although it
    // also carries a web address.
    void theLogSectionOpensTheLogOnlyInTheDriveWorkspace()
    {
        const QByteArray sections =
            "\"sections\":[{\"key\":\"log\",\"label\":\"Log\",\"native\":true,"
            "\"url\":\"https://acme.brisel.test/modules/velmar_drive/log.php\"}]";
        DriveScreen *screen = openDrive(uiAnswer(sections), "{\"entries\":[]}");
        kDetach(screen->openSection(QStringLiteral("log")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return qobject_cast<DriveLogScreen *>(m_env->top()); }));
    }

    // Sends three files and lets the third fail, then checks the rows, the count in the snack and
    // the form that was sent.
    void uploadStoresShowsAndReportsFailures()
    {
        DriveScreen *screen = openDrive(uiAnswer(), "{\"entries\":[]}");
        int posts = 0;
        // Each file has its own request, so the counter tells which file is being answered. It is
        // raised first, so `posts - 1` gives f0 for the first request.
        m_env->server->on("POST", kAction, [&posts](const KLocalHttpRequest &) {
            ++posts;
            if (posts == 3)
                return KScript::json(
                    200, "{\"ok\":true,\"stored\":[],\"failed\":[{\"reason\":\"muito_grande\"}]}");
            return KScript::json(
                200, "{\"ok\":true,\"dir\":\"INBOX/2026-12-19\",\"stored\":[{\"name\":\"f" +
                         QByteArray::number(posts - 1) + "\",\"size\":3}],\"failed\":[]}");
        });
        const QTemporaryDir dir;
        kDetach(screen->upload(filesOf(dir, {3, 3, 3})), QStringLiteral("test"));
        // The upload waits at two dialogs, first for consent and at the end for the list of
        // failures, and goes on when each is pressed.
        QVERIFY(press(QStringLiteral("drive-upload-confirm-ok")));
        QVERIFY(press(QStringLiteral("drive-upload-failures-ok")));
        QVERIFY(kWaitFor([&] { return !screen->state().writing; }));
        QCOMPARE(posts, 3);
        // The screen moves to the folder named by the server, which was not the one that was open.
        QCOMPARE(screen->state().path, QStringLiteral("INBOX/2026-12-19"));
        QCOMPARE(screen->state().entries.size(), 2);
        QCOMPARE(drv::modifiedText(screen->state().entries[0].modified), QStringLiteral("—"));
        QVERIFY(screen->state().confirmed);
        QCOMPARE(m_env->snack(), QStringLiteral("Uploaded: 2 · Failed: 1"));
        const QByteArray body = m_env->server->requestsTo(kAction).first().body;
        // The files travel as a multipart form, so the body is searched for the field name, the
        // file's own name and the action.
        QVERIFY(body.contains("name=\"files[]\"; filename=\"f0\""));
        QVERIFY(body.contains("name=\"action\"\r\n\r\nupload"));
    }

    // The size check comes after consent but before the first request. One file over the limit
    // holds back the whole batch, including the one that would fit.
    void uploadsOverTheLimitStopBeforeSending()
    {
        DriveScreen *screen =
            openDrive(uiAnswer("\"can_edit\":true,\"upload_max_bytes\":10"), "{\"entries\":[]}");
        int posts = 0;
        m_env->server->on("POST", kAction, [&posts](const KLocalHttpRequest &) {
            ++posts;
            return KScript::json(200, "{\"ok\":true,\"dir\":\"D\",\"stored\":[{\"name\":\"a\"}]}");
        });
        const QTemporaryDir dir;
        kDetach(screen->upload(filesOf(dir, {10, 11})), QStringLiteral("test"));
        QVERIFY(press(QStringLiteral("drive-upload-confirm-ok")));
        QVERIFY(kWaitFor([&] { return !screen->state().writing; }));
        // Gives a stray request time to arrive, so that zero posts is a real result.
        QVERIFY(kSettle());
        QCOMPARE(posts, 0);
        QCOMPARE(m_env->snack(), QStringLiteral("Each file can be up to 10 B."));
        // Exactly the limit is sent.
        kDetach(screen->upload(filesOf(dir, {10})), QStringLiteral("test"));
        QVERIFY(press(QStringLiteral("drive-upload-confirm-ok")));
        QVERIFY(kWaitFor([&] { return posts == 1 && !screen->state().writing; }));
    }

    // Treats an upload as done only when the answer proves it, then checks how files stored in
    // several folders are shown.
    void unconfirmedUploadsFailAndSeveralFoldersShowTheInbox()
    {
        DriveScreen *screen = openDrive(uiAnswer(), "{\"entries\":[]}");
        int posts = 0;
        m_env->server->on("POST", kAction, [&posts](const KLocalHttpRequest &) {
            ++posts;
            // Three answers that prove nothing: no stored file, a stored file without its folder,
            // and `ok` false. All three must count as failed.
            return KScript::json(200, posts == 1   ? "{\"ok\":true,\"stored\":[],\"failed\":[]}"
                                      : posts == 2 ? "{\"ok\":true,\"stored\":[{\"name\":\"a\"}]}"
                                                   : "{\"ok\":false}");
        });
        const QTemporaryDir dir;
        kDetach(screen->upload(filesOf(dir, {1, 1, 1})), QStringLiteral("test"));
        QVERIFY(press(QStringLiteral("drive-upload-confirm-ok")));
        QVERIFY(press(QStringLiteral("drive-upload-failures-ok")));
        QVERIFY(kWaitFor([&] { return posts == 3 && !screen->state().writing; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Uploaded: 0 · Failed: 3"));
        // With nothing stored, the screen must not claim a confirmed change.
        QVERIFY(!screen->state().confirmed);

        QString path;
        // The targets share just the part INBOX, so that becomes the path, and each target turns
        // into a folder row named after its last part: INBOX/a/2024 becomes "2024".
        const QList<area::pages::DriveEntry> rows =
            drv::uploadedEntries({{QStringLiteral("INBOX/a/2024"), {entryOf("{\"name\":\"x\"}")}},
                                  {QStringLiteral("INBOX/b"), {entryOf("{\"name\":\"y\"}")}}},
                                 &path);
        QCOMPARE(path, QStringLiteral("INBOX"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QStringLiteral("2024"));
        QVERIFY(rows[1].folder);
    }

    // A refusal for lack of rights would meet each further file too, so sending stops after the
    // first request.
    void aForbiddenUploadWithdrawsTheRight()
    {
        DriveScreen *screen = openDrive(uiAnswer(), "{\"entries\":[]}");
        m_env->server->on("POST", kAction, KScript::json(403, "{\"error\":\"forbidden\"}"));
        const QTemporaryDir dir;
        kDetach(screen->upload(filesOf(dir, {1, 1, 1})), QStringLiteral("test"));
        QVERIFY(press(QStringLiteral("drive-upload-confirm-ok")));
        QVERIFY(press(QStringLiteral("drive-upload-failures-ok")));
        QVERIFY(kWaitFor([&] { return !screen->state().writing; }));
        QCOMPARE(m_env->server->requestsTo(kAction).size(), 1);
        // The two files that were never sent are counted as failed as well, so the totals still
        // add up to three.
        QCOMPARE(m_env->snack(), QStringLiteral("Uploaded: 0 · Failed: 3"));
        // The right is withdrawn on the screen at once, without loading the page again, and the
        // upload button goes with it.
        QVERIFY(!screen->canEdit());
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("drive-upload"))->isHidden());
    }

    // A rename that succeeds, followed by a new folder that the server refuses, on the same
    // screen.
    void renameAndItsRefusal()
    {
        DriveScreen *screen = openDrive(
            uiAnswer(), "{\"entries\":[{\"name\":\"a.txt\",\"path\":\"docs/a.txt\",\"size\":12}]}",
            QStringLiteral("docs"));
        // Captured by reference below, so assigning a new answer later changes what the second
        // edit receives.
        KScript answer = KScript::json(200, "{\"ok\":true,\"path\":\"docs/b.txt\"}");
        m_env->server->on("POST", kAction, [&answer](const KLocalHttpRequest &) { return answer; });
        kDetach(screen->edit(QStringLiteral("fs_rename"), screen->state().entries[0]),
                QStringLiteral("test"));
        DriveNameDialog *dialog = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (dialog = m_env->window->findChild<DriveNameDialog *>()) != nullptr; }));
        QCOMPARE(dialog->field()->text(), QStringLiteral("a.txt"));
        dialog->field()->setText(QStringLiteral(" b.txt "));
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return screen->state().confirmed && !screen->state().writing; }));
        // The body is compared in full, including the order of its members. The name is sent
        // without the blanks typed around it.
        QCOMPARE(
            kBodyOf(m_env->server->requestsTo(kAction).first()),
            QByteArray("{\"workspace\":\"drive\",\"action\":\"fs_rename\",\"path\":\"docs/a.txt\","
                       "\"name\":\"b.txt\"}"));
        // The renamed row takes the place of the old one, so the count stays at 1.
        QCOMPARE(screen->state().entries.size(), 1);
        QCOMPARE(screen->state().entries[0].name, QStringLiteral("b.txt"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("drive-confirmed")));
        // The first dialog must be gone before the next edit starts, or findChild would return the
        // old one and the text would go to the wrong field.
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<DriveNameDialog *>(); }));

        answer = KScript::json(409, "{\"error\":\"fs_exists\"}");
        // A new folder has no row of its own, so no entry is passed; the screen's current path
        // says where it goes.
        kDetach(screen->edit(QStringLiteral("fs_mkdir"), std::nullopt), QStringLiteral("test"));
        QVERIFY(kWaitFor(
            [&] { return (dialog = m_env->window->findChild<DriveNameDialog *>()) != nullptr; }));
        dialog->field()->setText(QStringLiteral("2025"));
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        // The second argument prints the actual snack on failure, which a plain QVERIFY would not
        // show.
        QVERIFY2(kWaitFor([&] { return m_env->snack() == u"Name taken"; }),
                 qPrintable(m_env->snack()));
        QVERIFY(kWaitFor([&] { return !screen->state().writing; }));
        // A refused edit must leave the rows untouched.
        QCOMPARE(screen->state().entries.size(), 1);
    }

    // Deletes the same row twice, cancelling first and confirming afterwards, so both ways out
    // start from the same state.
    void deleteAsksByNameAndCancelSendsNothing()
    {
        DriveScreen *screen =
            openDrive(uiAnswer(), "{\"entries\":[{\"name\":\"a.txt\",\"path\":\"docs/a.txt\"}]}");
        m_env->server->on("POST", kAction,
                          KScript::json(200, "{\"ok\":true,\"path\":\"docs/a.txt\"}"));
        kDetach(screen->edit(QStringLiteral("fs_delete"), screen->state().entries[0]),
                QStringLiteral("test"));
        QLabel *question = nullptr;
        QVERIFY(kWaitFor([&] {
            return (question = m_env->window->findChild<QLabel *>(
                        QStringLiteral("drive-delete-confirm-text"))) != nullptr;
        }));
        // The label "Delete %s?" is filled with the row's name, not its path.
        QCOMPARE(question->text(), QStringLiteral("Delete a.txt?"));
        QVERIFY(press(QStringLiteral("drive-delete-confirm-cancel")));
        // Waits before counting, so that a request sent in spite of the cancel would be seen.
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAction).size(), 0);
        // The row is still listed after the cancel, so entries[0] remains valid for the second
        // attempt.
        kDetach(screen->edit(QStringLiteral("fs_delete"), screen->state().entries[0]),
                QStringLiteral("test"));
        QVERIFY(press(QStringLiteral("drive-delete-confirm-ok")));
        QVERIFY(kWaitFor([&] { return screen->state().confirmed && !screen->state().writing; }));
        // The row disappears on the confirmed answer alone; the scripted listing still contains
        // it.
        QVERIFY(screen->state().entries.isEmpty());
    }

    // The four totals come in a fixed order: files, original size, stored size and percentage
    // saved.
    void logTotalsAndRuns()
    {
        const area::pages::DriveLabels labels = textsOf("{\"velmar_drive_res_filed\":\"filed\"}");
        const auto values = [&](const QByteArray &log) {
            QStringList out;
            for (const KStat &stat : DriveLogScreen::logTotals(logOf(obj(log)), labels))
                out.append(stat.value);
            return out;
        };
        // With an original size of 0 there is nothing to compare with, so the stored size and the
        // percentage become dashes too, although the log contains both.
        QCOMPARE(values("{\"totals\":{\"files\":3,\"original_bytes\":0,\"stored_bytes\":5,"
                        "\"saved_pct\":10}}"),
                 (QStringList{"3", "—", "—", "—"}));
        // The percentage is taken from `saved_pct` and not worked out: 2048 bytes stored as 0
        // would otherwise be 100%, but the missing field gives 0%.
        QCOMPARE(values("{\"totals\":{\"original_bytes\":2048,\"stored_bytes\":0}}"),
                 (QStringList{"0", "2.0 KB", "0 B", "0%"}));
        // A list where an object is expected is read like empty totals and does not fail.
        QCOMPARE(values("{\"totals\":[]}"), (QStringList{"0", "—", "—", "—"}));
        QVERIFY(DriveLogScreen::runRows(logOf(obj("{}")), labels).isEmpty());
        // The count "7" is a text and still read as a number, while "x" counts as 0.
        const QList<KRecordRowData> runs = DriveLogScreen::runRows(
            logOf(obj("{\"runs\":[{\"run_type\":\"auto\",\"filed\":\"7\",\"errors\":\"x\"}]}")),
            labels);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].title, QStringLiteral("auto"));
        QCOMPARE(runs[0].chips[0].label, QStringLiteral("7 filed"));
        // The fourth chip is the error count. Its label is missing from this table, so the number
        // is followed by the joining space and nothing else.
        QCOMPARE(runs[0].chips[3].label, QStringLiteral("0 "));
    }
};

// Creates the application and runs the slots above. The .moc include has to come after the class,
// as it holds the generated code for its Q_OBJECT.
QTEST_MAIN(TestDriveScreen)
#include "tst_drive_screen.moc"
